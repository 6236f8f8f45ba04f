// The languages the programs have catalogues for, and how a tag, a locale name or the desktop's
// environment names one. Plain functions over a fixed table, written against the standard library only,
// so that the capture tool's command line checks --lang with them too.
#pragma once

#include <string>

struct Language {
    const char* tag;      // BCP 47, as pages and the command line spell it
    const char* gettext;  // the PO file's name
    char decimalSeparator;
};

// The language `name` names, as a BCP 47 tag ("pt-BR") or gettext's name ("pt_BR"); NULL for none of ours.
const Language* findLanguage(const std::string& name);

// The languages that have catalogues, as BCP 47 tags ("de", "pt-BR", "zh-CN", the pseudo-language
// "en-XA"), and English, "en", which needs none.
bool isKnownLanguage(const std::string& tag);
// The tags isKnownLanguage takes, English first, comma-separated.
std::string listOfLanguages();
// What the desktop's environment asks for, as gettext reads it: the locale is the first set of LC_ALL,
// LC_MESSAGES and LANG; with none, C or POSIX the texts stay English; otherwise the colon-separated
// LANGUAGE list, when set, is the choice (its first language of ours, else English), and without it the
// locale's language. Returns a BCP 47 tag of ours or "en". `variable` reads one variable (NULL when
// unset), so that tests can give their own environment.
std::string languageFromEnvironment(const char* (*variable)(const char* name));
// A locale name ("de_DE.UTF-8", "pt_BR", "zh-CN", "fr_CA@euro") as one of our tags: the name with its
// territory if we have that, else its language alone; "" when neither is ours.
std::string languageOfLocale(const std::string& locale);
