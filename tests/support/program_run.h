// Runs a program's own WinMain on the headless backend, as the platform's main() would, and reads what
// its window shows. Install the headless backend and schedule the test's input before runProgram().
#pragma once

#include "gdi/surface.h"
#include "user/user.h"
#include "win32.h"

// Returns the program's exit code once its loop has ended.
inline int runProgram() {
    char commandLine[] = "";
    return WinMain(nullptr, nullptr, commandLine, SW_SHOWDEFAULT);
}

// The program's main window (NULL before it is created and after it is gone).
inline HWND programWindow() {
    return modlab::user::mainWindow();
}

// A copy of the main window's client-area pixels; an empty surface when there is no window.
inline modlab::gdi::Surface screen() {
    const modlab::gdi::Surface* surface = modlab::user::windowSurface(programWindow());
    return surface != nullptr ? *surface : modlab::gdi::Surface();
}
