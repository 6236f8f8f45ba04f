// Reading a picture's description (picture_description.h) in the program tests: a value by its column's
// header as the data file names it ("Level (dB relative to the unmodulated carrier)"), the description
// the program gives now, and the shape that every description keeps, whatever the state.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "picture_description.h"

// "name (unit)", or the name alone for a column without a unit.
inline std::string headerOf(const DescribedColumn& column) {
    return column.unit.empty() ? column.name : column.name + " (" + column.unit + ")";
}

// The value under `header` in row `row`; a test that asks for a column or row there is not fails, and
// gets an empty value.
inline const DescribedValue& valueOf(const DescribedTable& table, const std::string& header,
                                     std::size_t row = 0) {
    static const DescribedValue none;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (headerOf(table.columns[i]) == header) {
            if (row < table.rows.size() && i < table.rows[row].size()) {
                return table.rows[row][i];
            }
            ADD_FAILURE() << "no row " << row << " in \"" << table.caption << "\"";
            return none;
        }
    }
    ADD_FAILURE() << "no column \"" << header << "\" in \"" << table.caption << "\"";
    return none;
}

inline PictureDescription describedNow() {
    PictureDescription description;
    describePicture(description);
    return description;
}

// Words in every part, one row of quantities, a value for every column, numbers that are not NaN and
// words for every value.
inline void expectWellFormed(const PictureDescription& description) {
    EXPECT_FALSE(description.summary.empty());
    EXPECT_FALSE(description.status.empty());
    EXPECT_FALSE(description.quantities.caption.empty());
    EXPECT_EQ(description.quantities.rows.size(), 1u);
    for (const DescribedTable* table : {&description.quantities, &description.table}) {
        for (const auto& row : table->rows) {
            EXPECT_EQ(row.size(), table->columns.size()) << table->caption;
            for (const DescribedValue& value : row) {
                EXPECT_FALSE(value.shown.empty()) << table->caption;
                EXPECT_FALSE(value.isNumber && std::isnan(value.number)) << table->caption;
            }
        }
    }
}
