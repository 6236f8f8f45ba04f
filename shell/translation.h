// The programs' words in the user's language: tr() looks an English text up in the current language's
// catalogue and gives the English itself when the catalogue has no usable entry for it, so a missing,
// empty or broken entry shows English, never an empty string. Numbers drawn or described take the
// language's decimal separator. Written against the standard library only; the language is chosen
// once, at the first lookup, unless the entry point chose it before (see chooseLanguage).
#pragma once

#include <cstddef>
#include <string>

// Marks a literal in a static table for the message template; the caller translates it with tr().
constexpr const char* trNoop(const char* english) {
    return english;
}

// The current language's text for `english` (UTF-8), else `english` itself, the same pointer.
const char* tr(const char* english);
// The same for an English text that means different things in different places; `context` tells them
// apart in the catalogue (gettext's msgctxt).
const char* trContext(const char* context, const char* english);

// The languages that have catalogues, as BCP 47 tags ("de", "pt-BR", "zh-CN", the pseudo-language
// "en-XA"), and English, "en", which needs none.
bool isKnownLanguage(const std::string& tag);
// Makes `tag` the current language (a BCP 47 tag, or a gettext name such as "pt_BR"); false, and
// English, for a tag that is not one of ours. Later lookups use it.
bool chooseLanguage(const std::string& tag);
// Makes a catalogue handed over at run time (the bytes of a compiled .mo file) the current language's,
// for the browser, whose module carries none. False, and English, when the bytes are no catalogue.
bool useCatalogue(const std::string& tag, const unsigned char* bytes, std::size_t size);
// The current language's BCP 47 tag; "en" for English.
const std::string& currentLanguage();

// What the desktop's environment asks for, as gettext reads it: the locale is the first set of LC_ALL,
// LC_MESSAGES and LANG; with none, C or POSIX the texts stay English; otherwise the colon-separated
// LANGUAGE list, when set, is the choice (its first language of ours, else English), and without it the
// locale's language. Returns a BCP 47 tag of ours or "en". `variable` reads one variable (NULL when
// unset), so that tests can give their own environment.
std::string languageFromEnvironment(const char* (*variable)(const char* name));
// A locale name ("de_DE.UTF-8", "pt_BR", "zh-CN", "fr_CA@euro") as one of our tags: the name with its
// territory if we have that, else its language alone; "" when neither is ours.
std::string languageOfLocale(const std::string& locale);

// The current language's decimal separator: ',' for de es fr it pt-BR ru, '.' otherwise.
char decimalSeparator();
// Replaces each decimal point between two digits of `text` by the current language's separator, for a
// number formatted with printf's %f, %g or %e. Data files keep their dot; this is for what is shown.
void useDecimalSeparator(char* text);
std::string withDecimalSeparator(std::string text);
