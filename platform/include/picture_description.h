// What a program's picture means, in words and numbers: a summary, a short status sentence, the state's
// single values and a table, all from the program's own variables. Plain data, the same on every
// platform; each program fills it in describePicture (its description.cpp), and the platform hands it
// to whatever reads it (the browser page's panel, the capture tool's --data). Strings are UTF-8.
#pragma once

#include <string>
#include <vector>

// One value: a number with the words it is given in (a readout as the picture shows it, a value the
// picture only draws to three significant figures), or words alone (a state such as "paused").
struct DescribedValue {
    std::string shown;
    double number = 0.0;  // in full precision, when isNumber; never NaN, an infinity where one is meant
    bool isNumber = false;
    friend bool operator==(const DescribedValue&, const DescribedValue&) = default;
};

struct DescribedColumn {
    std::string name;
    std::string unit;  // empty for a count, a pure number or words
    friend bool operator==(const DescribedColumn&, const DescribedColumn&) = default;
};

// Rows of values under named columns; each row has a value for every column.
struct DescribedTable {
    std::string caption;
    std::vector<DescribedColumn> columns;
    std::vector<std::vector<DescribedValue>> rows;
    friend bool operator==(const DescribedTable&, const DescribedTable&) = default;
};

struct PictureDescription {
    std::string summary;  // what the picture shows now, in a sentence or two
    // One short sentence that changes only when something the picture gives no text for changes (a
    // run starting, pausing or ending, a new dot), never with each step of an animation.
    std::string status;
    DescribedTable quantities;  // the state's single values: one row
    DescribedTable table;       // the state's rows (spectral lines, plotted points); no columns if none
    friend bool operator==(const PictureDescription&, const PictureDescription&) = default;
};

// Each program defines it: its picture's description from its state now, whatever the window's size.
void describePicture(PictureDescription& description);
