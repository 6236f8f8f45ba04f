// Fuzz target: the read-only edit control of the supporting-text dialog. The bytes choose a text (empty,
// 64 KB, only line breaks, mixed CR and LF, any bytes including 0x80-0xFF) and a sequence of keys with
// modifiers, clicks, drags and wheel turns (and device contexts of its windows released twice, once or
// never), given to the control in a real dialog on the headless backend;
// then the same text goes to a bare model under layouts of any width and height. Checks after every
// event: the caret, the selection and the first visible line stay within the text and its lines, every
// position and line end lies on a boundary between UTF-8 characters (malformed bytes included), and
// Ctrl+C puts exactly the selection on the clipboard. The dialog leaves no window or object behind.
#include <algorithm>
#include <cstdint>
#include <string>

#include "backends/headless/headless.h"
#include "fuzz_support.h"
#include "gdi/gdi.h"
#include "gdi/text/utf8.h"
#include "user/dialog/controls.h"
#include "user/dialog/edit_model.h"
#include "user/user.h"
#include "user/window.h"
#include "win32.h"

namespace modlab::fuzz {
namespace {

constexpr int editId = 1000;  // the edit control of template 101
constexpr char clipboardUntouched[] = "\x01 nothing copied";

void checkModel(const dialog::EditModel& model) {
    const std::string& text = model.text();
    const std::size_t size = text.size();
    FUZZ_CHECK(model.caret() <= size && model.anchor() <= size, "caret and anchor lie within the text");
    for (const std::size_t position : {model.caret(), model.anchor()}) {
        FUZZ_CHECK(position == 0 || position == size || text[position - 1] != '\r' || text[position] != '\n',
                   "no position falls between the CR and the LF of a line break");
        FUZZ_CHECK(gdi::text::characterStartAt(text, position) == position,
                   "the caret and the anchor lie between characters");
    }
    const auto& lines = model.lines();
    FUZZ_CHECK(!lines.empty() && lines.front().start == 0 && lines.back().next == size,
               "the lines cover the text from its start to its end");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        FUZZ_CHECK(line.start <= line.end && line.end <= line.next && line.next <= size, "a line is ordered");
        FUZZ_CHECK(i + 1 == lines.size() || lines[i + 1].start == line.next,
                   "each line starts where the last ended");
        FUZZ_CHECK(gdi::text::characterStartAt(text, line.start) == line.start &&
                       gdi::text::characterStartAt(text, line.end) == line.end,
                   "a line starts and ends between characters");
    }
    FUZZ_CHECK(model.maxFirstVisibleLine() >= 0 && model.maxFirstVisibleLine() < model.lineCount(),
               "the scroll range lies within the lines");
    FUZZ_CHECK(model.firstVisibleLine() >= 0 && model.firstVisibleLine() <= model.maxFirstVisibleLine(),
               "the first visible line lies within the scroll range");
    const int caretLine = model.lineOf(model.caret());
    FUZZ_CHECK(caretLine >= 0 && caretLine < model.lineCount(), "the caret lies on a line");
}

std::string makeText(FuzzInput& in) {
    switch (in.choice(5)) {
        case 0:
            return std::string();
        case 1: {
            // 64 KB: a run of the input repeated.
            std::string unit = in.bytes(64);
            if (unit.empty()) {
                unit = "word ";
            }
            std::string text;
            while (text.size() < 65536) {
                text += unit;
            }
            text.resize(65536);
            return text;
        }
        case 2: {
            static const char* const breaks[] = {"\r\n", "\r", "\n", "\n\r"};
            std::string text;
            for (std::size_t count = in.choice(200); count > 0; --count) {
                text += breaks[in.choice(4)];
            }
            return text;
        }
        default:
            return in.bytes(in.flag() ? 64 : 2048);
    }
}

// The text for the dialog's WM_INITDIALOG and the dialog's owner; a fuzz input runs one dialog at a time.
std::string dialogText;
HWND ownerWindow = nullptr;

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        SetWindowTextA(GetDlgItem(dialog, editId), dialogText.c_str());
        SetFocus(GetDlgItem(dialog, editId));
    }
    return FALSE;  // commands (Enter, Escape, the OK button) leave the dialog open; the script ends it
}

LRESULT CALLBACK ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND editControl() {
    return GetDlgItem(user::activeDialog(), editId);
}

const dialog::EditModel& editModel() {
    const dialog::EditModel* model = dialog::editModelOf(editControl());
    FUZZ_CHECK(model != nullptr, "the edit control is alive while the dialog is open");
    return *model;
}

// Keys the control and the dialog act on, and now and then any code at all.
int anyKey(FuzzInput& in) {
    static const int keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR,  VK_NEXT,  VK_HOME,
                               VK_END,  'C',      'A',   VK_TAB,  VK_INSERT, VK_SPACE, VK_RETURN};
    return in.byte() % 8 == 0 ? static_cast<int>(in.inRange(0, 255))
                              : keys[in.choice(sizeof keys / sizeof keys[0])];
}

void scheduleDialogEvents(FuzzInput& in, headless::HeadlessBackend& host) {
    std::int64_t time = 10;
    for (int events = 0; events < 200 && !in.empty(); ++events, time += 10) {
        const std::size_t kind = in.choice(5);
        if (kind == 4) {
            // A device context of the dialog, the control or the owner, released twice, once, never, or
            // with the wrong window; whatever is left open goes with its window.
            const int window = static_cast<int>(in.choice(3));
            const int releases = static_cast<int>(in.choice(4));
            host.at(time, [window, releases] {
                const HWND windows[] = {user::activeDialog(), editControl(), ownerWindow};
                const HWND hwnd = windows[window];
                const HDC hdc = GetDC(hwnd);
                LineTo(hdc, 1000, 1000);
                for (int i = 0; i < releases; ++i) {
                    ReleaseDC(i == 2 ? windows[(window + 1) % 3] : hwnd, hdc);
                }
            });
        } else if (kind <= 1) {
            const int key = anyKey(in);
            const unsigned modifiers = static_cast<unsigned>(in.choice(8));
            const bool copies = (modifiers & static_cast<unsigned>(KeyModifier::Control)) != 0 &&
                                (key == 'C' || key == VK_INSERT);
            if (copies) {
                host.at(time - 1, [] { backend().setClipboardText(clipboardUntouched); });
            }
            host.keyDown(time, key, in.flag(), modifiers);
            if (in.flag()) {
                host.keyUp(time, key, modifiers);
            }
            if (copies) {
                host.at(time + 1, [&host] {
                    const dialog::EditModel& model = editModel();
                    // The focus may have moved to the button, which copies nothing.
                    if (user::windowTable().focus != editControl()) {
                        return;
                    }
                    const std::string expected =
                        model.hasSelection()
                            ? model.text().substr(model.selectionStart(),
                                                  model.selectionEnd() - model.selectionStart())
                            : std::string(clipboardUntouched);
                    FUZZ_CHECK(host.clipboardText() == expected, "Ctrl+C copies exactly the selection");
                });
            }
        } else {
            const UINT message = kind == 2 ? (in.flag() ? WM_LBUTTONDOWN : WM_MOUSEMOVE) : WM_MOUSEWHEEL;
            const int x = static_cast<int>(in.inRange(-40, 600)), y = static_cast<int>(in.inRange(-40, 400));
            const WPARAM wParam = message == WM_MOUSEWHEEL
                                      ? static_cast<WPARAM>(static_cast<WORD>(in.inRange(-32768, 32767)))
                                            << 16
                                      : static_cast<WPARAM>(in.flag() ? 1 : 0);  // MK_LBUTTON
            host.at(time, [=] { SendMessageA(editControl(), message, wParam, MAKELPARAM(x, y)); });
        }
        host.at(time + 2, [] { checkModel(editModel()); });
    }
    host.at(time, [] { EndDialog(user::activeDialog(), IDOK); });
}

void runDialog(FuzzInput& in) {
    static const bool registered = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ownerProc;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = "EditFuzzOwner";
        return RegisterClassExA(&windowClass) != 0;
    }();
    FUZZ_CHECK(registered, "the owner's class is registered");
    headless::HeadlessBackend& host = headless::installHeadlessBackend();
    const std::size_t windowsBefore = user::liveWindowCount();
    const std::size_t objectsBefore = gdi::liveObjectCount();
    const std::size_t contextsBefore = gdi::liveDeviceContextCount();
    const HWND owner = CreateWindowExA(0, "EditFuzzOwner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 700,
                                       nullptr, nullptr, nullptr, nullptr);
    ownerWindow = owner;
    FUZZ_CHECK(owner != nullptr, "the owner window opens");
    host.at(5, [] { checkModel(editModel()); });
    scheduleDialogEvents(in, host);
    FUZZ_CHECK(DialogBoxParamA(nullptr, MAKEINTRESOURCE(101), owner, dialogProc, 0) == IDOK,
               "the dialog ran");
    DestroyWindow(owner);
    FUZZ_CHECK(user::liveWindowCount() == windowsBefore, "the dialog and its owner leave no window behind");
    FUZZ_CHECK(gdi::liveObjectCount() == objectsBefore, "the dialog leaves no object behind");
    FUZZ_CHECK(gdi::liveDeviceContextCount() == contextsBefore, "contexts left open go with their windows");
}

// The bare model: the same text under layouts the dialog never makes (zero, negative, huge).
void runModel(FuzzInput& in) {
    // A proportional measure: every byte its own width, as a real font gives.
    dialog::EditModel model(
        [](std::string_view run) {
            int width = 0;
            for (const char c : run) {
                width += 1 + static_cast<unsigned char>(c) % 9;
            }
            return width;
        },
        static_cast<int>(in.inRange(-8, 64)));
    model.setText(dialogText);
    const int firstWidth = static_cast<int>(in.inRange(-10, 400));
    model.setLayout(firstWidth, static_cast<int>(in.inRange(-2, 40)));
    checkModel(model);
    for (int steps = 0; steps < 200 && !in.empty(); ++steps) {
        switch (in.choice(6)) {
            case 0: {
                const auto move = static_cast<dialog::EditModel::Move>(in.choice(10));
                model.move(move, in.flag());
                break;
            }
            case 1: {
                const int x = in.edgyInt(), y = in.edgyInt();
                model.click(x, y, in.flag());
                break;
            }
            case 2: {
                const int x = in.edgyInt(), y = in.edgyInt();
                model.drag(x, y);
                break;
            }
            case 3:
                model.scrollBy(in.flag() ? static_cast<int>(in.inRange(-5, 5)) : in.edgyInt());
                break;
            case 4:
                model.scrollTo(in.edgyInt());
                break;
            default: {
                const int width = in.flag() ? static_cast<int>(in.inRange(-10, 400)) : in.edgyInt();
                model.setLayout(width, in.flag() ? static_cast<int>(in.inRange(-2, 40)) : in.edgyInt());
                break;
            }
        }
        checkModel(model);
    }
}

}  // namespace
}  // namespace modlab::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    modlab::fuzz::FuzzInput input(data, size);
    modlab::fuzz::dialogText = modlab::fuzz::makeText(input);
    // The first byte after the text says how the rest is split between the dialog and the bare model.
    const std::size_t dialogShare = input.choice(256) * input.remaining() / 256;
    const std::string dialogBytes = input.bytes(dialogShare);
    modlab::fuzz::FuzzInput dialogInput(reinterpret_cast<const std::uint8_t*>(dialogBytes.data()),
                                        dialogBytes.size());
    modlab::fuzz::runDialog(dialogInput);
    modlab::fuzz::runModel(input);
    return 0;
}
