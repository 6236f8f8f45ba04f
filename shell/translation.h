// The programs' words in the user's language: tr() looks an English text up in the current language's
// catalogue and gives the English itself when the catalogue has no usable entry for it, so a missing,
// empty or broken entry shows English, never an empty string. Numbers drawn or described take the
// language's decimal separator. Written against the standard library only; the language is chosen
// once, at the first lookup, unless the entry point chose it before (see chooseLanguage).
#pragma once

#include <cstddef>
#include <string>

#include "languages.h"

// Marks a literal in a static table for the message template; the caller translates it with tr().
constexpr const char* trNoop(const char* english) {
    return english;
}

// The current language's text for `english` (UTF-8), else `english` itself, the same pointer.
const char* tr(const char* english);
// The same for an English text that means different things in different places; `context` tells them
// apart in the catalogue (gettext's msgctxt).
const char* trContext(const char* context, const char* english);

// Makes `tag` the current language (a BCP 47 tag, or a gettext name such as "pt_BR"); false, and
// English, for a tag that is not one of ours. Later lookups use it.
bool chooseLanguage(const std::string& tag);
// Makes a catalogue handed over at run time (the bytes of a compiled .mo file) the current language's,
// for the browser, whose module carries none. False, and English, for a tag not of ours or bytes with
// no catalogue's header; a catalogue whose entries are cut short or broken is used for the rest.
bool useCatalogue(const std::string& tag, const unsigned char* bytes, std::size_t size);
// The current language's BCP 47 tag; "en" for English.
const std::string& currentLanguage();

// The current language's decimal separator: ',' for de es fr it pt-BR ru, '.' otherwise.
char decimalSeparator();
// Replaces each decimal point between two digits of `text` by the current language's separator, for a
// number formatted with printf's %f, %g or %e. Data files keep their dot; this is for what is shown.
void useDecimalSeparator(char* text);
std::string withDecimalSeparator(std::string text);
