// What the programs' descriptions of their pictures share (picture_description.h): values with the
// words they are given in, numbers to three significant figures, words made with printf's formats.
// Plain functions with no state, written against the standard library only, like the rest of the shell.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "picture_description.h"
#include "translation.h"

// printf's formatting into a string.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A clause as a sentence of its own: its first letter a capital (an ASCII, Latin-1 or Cyrillic letter;
// other scripts' clauses start as they are), the language's full stop after it.
std::string sentence(std::string clause);

// A number to three significant figures, in fixed notation from 0.0001 to below a million ("0.765",
// "-2.33", "12.0"; whole numbers from 100 on: "278", "1001"), in scientific notation beyond
// ("1.23e-14"); "0" for zero, "-infinity" and "infinity" for the infinities.
std::string threeFigures(double value);

// A table's columns from their words: {name, unit}, the unit "" where there is none.
struct ColumnWords {
    const char* name;
    const char* unit;
};
std::vector<DescribedColumn> columnsOf(std::initializer_list<ColumnWords> words);

// A value that a readout of the picture shows: the number, given in the readout's own words.
DescribedValue shownValue(double number, std::string readout);
// A value that the picture only draws: the number, given to three significant figures.
DescribedValue drawnValue(double number);
// A whole number, given as it is.
DescribedValue countValue(int count);
// A constant of the program's model that is a short number (4, 10, 0.05), given as it is.
DescribedValue exactValue(double number);
// Words alone, such as a state.
DescribedValue wordsValue(std::string words);
