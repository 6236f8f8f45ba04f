// The message catalogue of the current language and the lookups into it. A catalogue is a compiled
// gettext .mo file, read once into a table from English (with its context) to the translation; an
// entry goes into the table only when it is whole: within the file, terminated, valid UTF-8, not
// empty, and with the same printf conversions as its English. Every other entry stays English.
#include "translation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue_source.h"
#include "languages.h"

namespace {

// The arguments a printf format asks for, one letter each (the length modifier and the conversion; '*'
// for a width or precision given as an argument). Only whole directives count: "%%", a '%' followed by a
// space ("10 % of the time", which no format of ours writes with the space flag) and a '%' that ends no
// conversion are text, so that a message that never goes to printf compares as having none.
std::string conversionsOf(std::string_view format) {
    std::string conversions;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        std::size_t at = i + 1;
        std::string directive;
        while (at < format.size() && std::strchr("-+#0", format[at]) != nullptr) {
            ++at;
        }
        for (; at < format.size() && std::strchr("0123456789.*", format[at]) != nullptr; ++at) {
            if (format[at] == '*') {
                directive += '*';
            }
        }
        while (at < format.size() && std::strchr("hlLqjzt", format[at]) != nullptr) {
            directive += format[at++];
        }
        if (at < format.size() && std::strchr("diouxXeEfFgGaAcspn", format[at]) != nullptr) {
            conversions += directive + format[at] + ' ';
            i = at;
        } else if (at < format.size() && format[at] == '%' && at == i + 1) {
            i = at;
        }
    }
    return conversions;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t continuation = 0;
        if (lead >= 0xF0 && lead <= 0xF4) {
            continuation = 3;
        } else if (lead >= 0xE0) {
            continuation = lead <= 0xEF ? 2 : 4;
        } else if (lead >= 0xC2) {
            continuation = 1;
        } else if (lead >= 0x80) {
            return false;
        }
        if (continuation > 3 || i + continuation >= text.size() + (continuation == 0)) {
            return false;
        }
        for (std::size_t k = 1; k <= continuation; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += continuation + 1;
    }
    return true;
}

// One language's translations: the catalogue's bytes and, for each usable entry, its key (the
// English, after its context and a 0x04 byte when it has one) pointing at its translation.
class Catalogue {
  public:
    // False when the bytes have no catalogue's header; entries that are not whole are left out.
    bool load(const unsigned char* bytes, std::size_t size) {
        bytes_.assign(bytes, bytes + size);
        table_.clear();
        std::uint32_t count = 0, originals = 0, translations = 0;
        if (!readWord(0, magic_) || (magic_ != 0x950412de && magic_ != 0xde120495) || !word(8, count) ||
            !word(12, originals) || !word(16, translations)) {
            bytes_.clear();
            return false;
        }
        // A count larger than the tables the file holds reads only the entries that are there.
        const std::uint64_t tableEnd = std::max<std::uint64_t>(originals, translations);
        const std::uint64_t present = tableEnd < bytes_.size() ? (bytes_.size() - tableEnd) / 8 : 0;
        for (std::uint64_t n = 0; n < std::min<std::uint64_t>(count, present); ++n) {
            std::string_view key, translation;
            if (!string(originals + 8 * n, key) || !string(translations + 8 * n, translation)) {
                continue;
            }
            const std::size_t contextEnd = key.find('\x04');
            const std::string_view english =
                contextEnd == std::string_view::npos ? key : key.substr(contextEnd + 1);
            // The header (the empty key) and plural entries (a NUL inside) are not texts of ours.
            if (english.empty() || translation.empty() || key.find('\0') != std::string_view::npos ||
                translation.find('\0') != std::string_view::npos || !isValidUtf8(translation) ||
                conversionsOf(english) != conversionsOf(translation)) {
                continue;
            }
            table_.emplace(key, translation.data());
        }
        return true;
    }

    void clear() {
        bytes_.clear();
        table_.clear();
    }

    const char* find(std::string_view key) const {
        const auto found = table_.find(key);
        return found == table_.end() ? nullptr : found->second;
    }

  private:
    // The word at `offset` in the file's byte order, which the magic number tells.
    bool word(std::uint64_t offset, std::uint32_t& value) const {
        if (!readWord(offset, value)) {
            return false;
        }
        if (magic_ == 0xde120495) {
            value = (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
        }
        return true;
    }
    bool readWord(std::uint64_t offset, std::uint32_t& value) const {
        if (offset + 4 > bytes_.size()) {
            return false;
        }
        value = 0;
        for (int k = 3; k >= 0; --k) {
            value = (value << 8) | bytes_[offset + k];
        }
        return true;
    }
    // The string whose length and offset stand at `entry`; it must lie within the file with its NUL.
    bool string(std::uint64_t entry, std::string_view& text) const {
        std::uint32_t length = 0, offset = 0;
        if (!word(entry, length) || !word(entry + 4, offset) ||
            std::uint64_t{offset} + length >= bytes_.size() || bytes_[offset + length] != 0) {
            return false;
        }
        text = std::string_view(reinterpret_cast<const char*>(bytes_.data()) + offset, length);
        return true;
    }

    std::vector<unsigned char> bytes_;
    std::uint32_t magic_ = 0;
    std::unordered_map<std::string_view, const char*> table_;
};

struct Translation {
    bool chosen = false;
    std::string tag = "en";
    char decimalSeparator = '.';
    Catalogue catalogue;
};

Translation& translation() {
    static Translation current;
    return current;
}

// The current language, chosen from the system's at the first lookup when no entry point chose one.
Translation& chosenTranslation() {
    Translation& current = translation();
    if (!current.chosen) {
        chooseLanguage(systemLanguage());
    }
    return current;
}

}  // namespace

const char* tr(const char* english) {
    const char* found = chosenTranslation().catalogue.find(english);
    return found != nullptr ? found : english;
}

const char* trContext(const char* context, const char* english) {
    std::string key = context;
    key += '\x04';
    key += english;
    const char* found = chosenTranslation().catalogue.find(key);
    return found != nullptr ? found : english;
}

static void setLanguage(const Language* language) {
    Translation& current = translation();
    current.chosen = true;
    current.tag = language != nullptr ? language->tag : "en";
    current.decimalSeparator = language != nullptr ? language->decimalSeparator : '.';
}

bool chooseLanguage(const std::string& tag) {
    const Language* language = findLanguage(tag);
    setLanguage(language);
    Translation& current = translation();
    current.catalogue.clear();
    if (language != nullptr) {
        const CompiledCatalogue compiled = compiledCatalogue(language->tag);
        if (compiled.bytes != nullptr) {
            current.catalogue.load(compiled.bytes, compiled.size);
        }
    }
    return language != nullptr || tag == "en";
}

bool useCatalogue(const std::string& tag, const unsigned char* bytes, std::size_t size) {
    const Language* language = findLanguage(tag);
    Catalogue& catalogue = translation().catalogue;
    catalogue.clear();
    if (language == nullptr || bytes == nullptr || !catalogue.load(bytes, size)) {
        setLanguage(nullptr);
        return false;
    }
    setLanguage(language);
    return true;
}

const std::string& currentLanguage() {
    return chosenTranslation().tag;
}

char decimalSeparator() {
    return chosenTranslation().decimalSeparator;
}

void useDecimalSeparator(char* text) {
    const char separator = decimalSeparator();
    if (separator == '.' || text == nullptr) {
        return;
    }
    for (char* c = text; *c != '\0'; ++c) {
        if (*c == '.' && c > text && c[-1] >= '0' && c[-1] <= '9' && c[1] >= '0' && c[1] <= '9') {
            *c = separator;
        }
    }
}

std::string withDecimalSeparator(std::string text) {
    useDecimalSeparator(text.data());
    return text;
}
