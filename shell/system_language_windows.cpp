// The start-up language on Windows: the user's display language, as its ISO 639 language and
// ISO 3166 territory names ("pt" and "BR"), matched as a locale name is.
#include "catalogue_source.h"
#include "translation.h"
#include "win32.h"

std::string systemLanguage() {
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    char language[16] = "";
    char territory[16] = "";
    if (GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, language, sizeof language) == 0) {
        return "en";
    }
    GetLocaleInfoA(locale, LOCALE_SISO3166CTRYNAME, territory, sizeof territory);
    const std::string found = languageOfLocale(std::string(language) + "_" + territory);
    return found.empty() ? "en" : found;
}
