// A test window whose procedure records every message it gets, on the headless backend. It paints by
// validating, quits when destroyed and leaves everything else to DefWindowProcA.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/headless.h"
#include "win32.h"

namespace modlab::user::testing {

struct Recorded {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Each test case runs in a process of its own, so this starts empty in every test.
inline std::vector<Recorded> recorded;

inline LRESULT CALLBACK recordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    recorded.push_back(Recorded{hwnd, message, wParam, lParam});
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(hwnd, &paint);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

inline std::vector<UINT> recordedMessages() {
    std::vector<UINT> messages;
    for (const Recorded& r : recorded) {
        messages.push_back(r.message);
    }
    return messages;
}

class RecordingWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { host = &headless::installHeadlessBackend(options()); }
    virtual headless::Options options() const { return {}; }

    // Registers the recording class once and creates a framed 1000 x 700 window at (0, 0).
    HWND createWindow(HBRUSH background = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                      WNDPROC procedure = recordingProcedure) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = procedure;
        windowClass.hbrBackground = background;
        windowClass.lpszClassName = "Recording";
        RegisterClassExA(&windowClass);
        return CreateWindowExA(0, "Recording", "Recording", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 700, nullptr,
                               nullptr, nullptr, nullptr);
    }

    // GetMessageA / DispatchMessageA until WM_QUIT; returns its wParam.
    static int runLoop() {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return static_cast<int>(msg.wParam);
    }

    headless::HeadlessBackend* host = nullptr;
};

}  // namespace modlab::user::testing
