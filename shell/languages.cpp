// The table of the languages and the reading of locale names and of the environment (languages.h).
#include "languages.h"

#include <string_view>

namespace {

const Language languages[] = {
    {"de", "de", ','},       {"es", "es", ','},       {"fr", "fr", ','},
    {"it", "it", ','},       {"pt-BR", "pt_BR", ','}, {"ru", "ru", ','},
    {"zh-CN", "zh_CN", '.'}, {"ja", "ja", '.'},       {"en-XA", "en_XA", '.'},
};

}  // namespace

const Language* findLanguage(const std::string& name) {
    for (const Language& language : languages) {
        if (name == language.tag || name == language.gettext) {
            return &language;
        }
    }
    return nullptr;
}

bool isKnownLanguage(const std::string& tag) {
    return tag == "en" || findLanguage(tag) != nullptr;
}

std::string listOfLanguages() {
    std::string list = "en";
    for (const Language& language : languages) {
        list += ", ";
        list += language.tag;
    }
    return list;
}

std::string languageOfLocale(const std::string& locale) {
    // "ll_TT.codeset@modifier": the codeset and the modifier never choose a catalogue.
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    for (char& c : name) {
        if (c == '-') {
            c = '_';
        }
    }
    if (const Language* language = findLanguage(name)) {
        return language->tag;
    }
    if (const Language* language = findLanguage(name.substr(0, name.find('_')))) {
        return language->tag;
    }
    return "";
}

std::string languageFromEnvironment(const char* (*variable)(const char* name)) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = variable(name);
        if (value != nullptr && value[0] != '\0') {
            locale = value;
            break;
        }
    }
    // As gettext: with the C locale (or none) LANGUAGE is not consulted and the texts stay English.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
        return "en";
    }
    // A LANGUAGE list, when set, is the whole choice: a language of its own or English.
    const char* list = variable("LANGUAGE");
    if (list != nullptr && list[0] != '\0') {
        std::string_view remaining = list;
        while (!remaining.empty()) {
            const std::size_t colon = remaining.find(':');
            const std::string found = languageOfLocale(std::string(remaining.substr(0, colon)));
            if (!found.empty()) {
                return found;
            }
            remaining = colon == std::string_view::npos ? std::string_view() : remaining.substr(colon + 1);
        }
        return "en";
    }
    const std::string found = languageOfLocale(locale);
    return found.empty() ? "en" : found;
}
