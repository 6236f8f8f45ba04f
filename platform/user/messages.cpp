// The Win32 message functions: getting, peeking, waiting for, dispatching, posting and sending
// messages, the quit request and timers (waits that include waitable timers: waitable_timer.cpp). The
// queue decides the order; this file only keeps the platform's signatures and return values.
#include "message_queue.h"
#include "window.h"

using namespace modlab::user;

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    MessageFilter filter{hwnd, filterMin, filterMax};
    auto& queue = messageQueue();
    for (;;) {
        if (msg == nullptr || (hwnd != nullptr && windowTable().find(hwnd) == nullptr)) {
            return -1;
        }
        if (queue.take(*msg, filter, true)) {
            return msg->message != WM_QUIT ? TRUE : FALSE;
        }
        queue.waitForMessage(filter);
    }
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (msg == nullptr) {
        return FALSE;
    }
    return messageQueue().take(*msg, MessageFilter{hwnd, filterMin, filterMax},
                               (removeFlags & PM_REMOVE) != 0)
               ? TRUE
               : FALSE;
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
    // Characters reach the focus window as WM_CHAR from the backend's text input, so nothing is posted
    // here; the result says whether the message was a key message, as on the platform.
    if (msg == nullptr) {
        return FALSE;
    }
    return msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_SYSKEYDOWN ||
                   msg->message == WM_SYSKEYUP
               ? TRUE
               : FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (msg == nullptr) {
        return 0;
    }
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only a callback that a live timer was set with is called, never an arbitrary lParam.
        auto callback = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (messageQueue().isTimerCallback(msg->hwnd, msg->wParam, callback)) {
            callback(msg->hwnd, WM_TIMER, msg->wParam, messageTime());
        }
        return 0;
    }
    return sendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != nullptr && windowTable().find(hwnd) == nullptr) {
        return FALSE;
    }
    messageQueue().post(MSG{hwnd, message, wParam, lParam, messageTime(), POINT{0, 0}});
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return sendMessage(hwnd, message, wParam, lParam);
}

void WINAPI PostQuitMessage(int exitCode) {
    messageQueue().postQuit(exitCode);
}

BOOL WINAPI WaitMessage(void) {
    auto& queue = messageQueue();
    MSG msg;
    while (!queue.take(msg, MessageFilter{}, false)) {
        queue.waitForMessage(MessageFilter{});
    }
    return TRUE;
}

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC callback) {
    return messageQueue().setTimer(hwnd, id, elapse, callback);
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    return messageQueue().killTimer(hwnd, id) ? TRUE : FALSE;
}
