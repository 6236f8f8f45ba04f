// Where a program's catalogues and its start-up language come from, one implementation per kind of
// build: compiled into the program (desktop, Windows, the capture tool, tests), or handed over at run
// time by the page (the browser, whose module carries none). translation.cpp is their only user.
#pragma once

#include <cstddef>
#include <string>

struct CompiledCatalogue {
    const unsigned char* bytes;  // a .mo file's bytes; nullptr when the program has none for the tag
    std::size_t size;
};

// The catalogue of `tag` (a BCP 47 tag of ours) built into the program.
CompiledCatalogue compiledCatalogue(const std::string& tag);

// The language the system asks for, as a tag of ours or "en", when the entry point chose none.
std::string systemLanguage();
