// The browser backend: each window a canvas of the page, the page's input and clock, one wait that
// yields to the browser, and a message box drawn with our own pixels. A program runs on it through the
// paced run (paced_run.h), which main.cpp sets up.
#pragma once

#include <memory>

#include "paced_run.h"

namespace modlab::web {

// The page's backend; it starts the page's side of the program (its canvas, its input).
std::unique_ptr<PageBackend> createWebBackend();

}  // namespace modlab::web
