// Compares two pictures pixel for pixel. On a difference it writes both as PNGs into the build folder,
// named after the running test and the case, so a failure can be looked at.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "backends/headless/headless.h"
#include "gdi/surface.h"

// Writes both pictures as PNGs named after the running test and `name`; returns where to look.
inline std::string writeDifferingPictures(const modlab::gdi::Surface& actual,
                                          const modlab::gdi::Surface& expected, const std::string& name) {
    std::string stem = std::string(MODLAB_BINARY_DIR) + "/";
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        stem += std::string(test->test_suite_name()) + "_" + test->name() + "_";
    }
    stem += name;
    modlab::headless::writePng(actual, stem + "_actual.png");
    modlab::headless::writePng(expected, stem + "_expected.png");
    return "see " + stem + "_actual.png and _expected.png";
}

inline void expectSamePicture(const modlab::gdi::Surface& actual, const modlab::gdi::Surface& expected,
                              const std::string& name) {
    if (actual.width() == expected.width() && actual.height() == expected.height() &&
        actual.pixels() == expected.pixels()) {
        return;
    }
    ADD_FAILURE() << name << ": the pictures differ; " << writeDifferingPictures(actual, expected, name);
}
