// The program tests of a picture's description (picture_description.h): a table of states reached by
// keys on the headless backend, each run in a process of its own with the program's describer installed;
// a value by its column's header as the data file names it ("Level (dB relative to the unmodulated
// carrier)"); the description the program gives now, and the shape that every description keeps.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless.h"
#include "picture_description.h"
#include "program_run.h"
#include "user/backend.h"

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

// A state of the program: the keys that reach it (and what else the window goes through), when it is
// described, and what its description says.
struct DescribedState {
    const char* name;
    std::vector<std::pair<int, int>> keys;  // virtual milliseconds, key
    int at;                                 // when the description is read
    std::function<void(const PictureDescription&)> check;
    std::function<void(modlab::headless::HeadlessBackend&)> otherInput = {};  // resizes, minimising
};

inline void PrintTo(const DescribedState& state, std::ostream* out) {
    *out << state.name;
}

// The state's name as the name of its test case.
inline std::string stateName(const testing::TestParamInfo<DescribedState>& described) {
    return described.param.name;
}

// `key` pressed `count` times, 10 ms apart from `start`.
inline std::vector<std::pair<int, int>> presses(int key, int count, int start = 100) {
    std::vector<std::pair<int, int>> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back({start + 10 * i, key});
    }
    return keys;
}

inline std::vector<std::pair<int, int>> operator+(std::vector<std::pair<int, int>> first,
                                                  const std::vector<std::pair<int, int>>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Runs the program through the state's keys and checks, at the state's time, the description a backend
// reads: the program's own of that moment, well formed, and as the state says.
inline void expectDescribedState(const DescribedState& state) {
    auto& host = modlab::headless::installHeadlessBackend();
    modlab::installDescriber(describePicture);
    for (const auto& [time, key] : state.keys) {
        host.pressKey(time, key);
    }
    if (state.otherInput) {
        state.otherInput(host);
    }
    host.at(state.at, [&] {
        const PictureDescription carried = modlab::currentDescription();
        EXPECT_EQ(carried, describedNow()) << "a backend reads the description of the state now";
        expectWellFormed(carried);
        state.check(carried);
    });
    host.requestClose(state.at + 10);
    EXPECT_EQ(runProgram(), 0);
}

// Whether the picture shows `text` as one of its texts: where a readout is quoted.
inline bool pictureShows(const std::string& text) {
    const modlab::gdi::Surface picture = screen();
    for (const auto& shown : picture.texts().texts()) {
        if (shown.text == text) {
            return true;
        }
    }
    return false;
}
