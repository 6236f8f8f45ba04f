// The browser backend. Each window is a canvas that web_windows.js keeps; this file decides what the
// window layer sees: input records drained from web_library.js's queue with the times they arrived, one
// wait that sleeps until an animation frame, the clock, and a message box drawn with our own pixels. The
// JavaScript it calls is declared in web_imports.h; nothing here touches the DOM.
#include <emscripten.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/changed_areas.h"
#include "backends/visible_texts_json.h"
#include "description_hand_over.h"
#include "dialog_controls_json.h"
#include "gdi/surface.h"
#include "message_box.h"
#include "paced_run.h"
#include "user/backend.h"
#include "web_backend.h"
#include "web_imports.h"
#include "win32.h"

// The two waits of web_imports.h.
EM_ASYNC_JS(void, web_js_wait, (double deadline), { await webHost.wait(deadline); });
EM_ASYNC_JS(void, web_js_yield, (), { await webHost.yieldTurn(); });

namespace modlab::web {

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;
// A COLORREF 0x00BBGGRR lies in memory as the bytes R, G, B, 0: the canvas's RGBA order once the alpha
// byte is set, so the copy of what was shown, kept with these bits, is what the canvas draws.
constexpr gdi::Color opaque = 0xFF000000;
static_assert(std::endian::native == std::endian::little,
              "the canvas's byte order needs little-endian memory");

// The fields of an input record, as web_library.js writes them.
enum RecordField {
    Kind,
    Window,
    VirtualKey,
    Repeat,
    Modifiers,
    Character,
    X,
    Y,
    Width,
    Height,
    Button,
    Wheel,
    RecordSize
};
// Record kinds, as web_library.js names them.
enum RecordKind {
    KeyDown = 1,
    KeyUp,
    Text,
    Resized,
    MouseDown,
    MouseUp,
    MouseMove,
    MouseWheel,
    LinkWanted,
    TextScrolled
};

}  // namespace

class WebBackend;

class WebWindow final : public NativeWindow {
  public:
    WebWindow(WebBackend& backend, const NativeWindowSpec& request);
    ~WebWindow() override;
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    int id() const { return id_; }
    bool isDialog() const { return isDialog_; }
    bool enabled() const { return enabled_; }
    bool shown() const { return shown_; }
    // Takes a new client size from the page; false when it is the size the window already has.
    bool takeSize(int width, int height) {
        if (width == width_ && height == height_) {
            return false;
        }
        width_ = width;
        height_ = height;
        return true;
    }
    // Hands the areas that changed since the last present to the page, already in the canvas's byte
    // order: a sweep step changes a few short runs, and converting and drawing the whole picture at every
    // animation frame would cost the page's thread several milliseconds. Finding them costs a pass over
    // the picture, so it is done once per frame, when the work due by it is done; a repaint that changed
    // no pixel (and no text) hands over nothing, and the page draws nothing. What the picture means may
    // change with no pixel changed (a pause): it is looked at in every frame.
    void presentIfChanged() {
        if (surface_ == nullptr || !shown_) {
            return;
        }
        if (!isDialog_) {
            description_.handOver(id_, currentDescription());
        }
        if (!dirty_) {
            return;
        }
        dirty_ = false;
        const bool textsChanged = presentTexts();
        const bool controlsChanged = presentControls();
        const std::vector<ChangedArea> areas = changes_.take(*surface_);
        // An empty surface has no areas, but the canvas still takes its size.
        if (areas.empty() && !textsChanged && !controlsChanged && surface_->width() > 0 &&
            surface_->height() > 0) {
            return;
        }
        std::vector<int> quadruples;
        quadruples.reserve(areas.size() * 4);
        for (const ChangedArea& area : areas) {
            quadruples.insert(quadruples.end(), {area.x, area.y, area.width, area.height});
        }
        web_js_present(id_, changes_.shown().data(), surface_->width(), surface_->height(), quadruples.data(),
                       static_cast<int>(areas.size()));
    }

    // Hands the visible texts to the page with the pixels they belong to, when they differ from what
    // the page has: a repaint that draws the same texts again, or a step that draws none, sends nothing.
    // Whether they were handed over.
    bool presentTexts() {
        const std::vector<gdi::VisibleText>& texts = surface_->texts().texts();
        if (texts == textsShown_) {
            return false;
        }
        textsShown_ = texts;
        const std::string json = visibleTextsJson(surface_->texts(), surface_->width(), surface_->height());
        web_js_set_texts(id_, json.data(), static_cast<int>(json.size()));
        return true;
    }

    // Hands a dialog's controls to the page with the picture they belong to, once each time they change.
    // Whether they were handed over.
    bool presentControls() {
        if (controlsJson_.empty()) {
            return false;
        }
        web_js_set_controls(id_, controlsJson_.data(), static_cast<int>(controlsJson_.size()));
        controlsJson_.clear();
        return true;
    }

    int clientWidth() const override { return width_; }
    int clientHeight() const override { return height_; }
    void show(bool visible) override {
        shown_ = visible;
        web_js_show_window(id_, visible ? 1 : 0);
        dirty_ = dirty_ || visible;
    }
    // A page cannot be minimised by the program; the browser keeps the tab as it is.
    void minimize() override {}
    void restore() override {}
    void setTitle(const std::string& title) override {
        web_js_set_title(id_, title.data(), static_cast<int>(title.size()));
    }
    void surfaceChanged(const gdi::Surface& surface) override;
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    // The page offers the controls as its own over the dialog's picture; they go with the next picture.
    void showControls(const std::vector<DialogControl>& controls) override {
        controlsJson_ = dialogControlsJson(controls);
        dirty_ = true;
    }

  private:
    WebBackend& backend_;
    int id_ = 0;
    bool isDialog_ = false;
    bool enabled_ = true;
    bool shown_ = false;
    bool dirty_ = false;
    int width_ = 0;
    int height_ = 0;
    const gdi::Surface* surface_ = nullptr;
    ChangedAreas changes_{opaque};              // what the page was last given, as the canvas draws it
    std::vector<gdi::VisibleText> textsShown_;  // the texts the page was last given
    std::string controlsJson_;                  // controls not yet given to the page
    DescriptionHandOver description_;
};

class WebBackend final : public PageBackend {
  public:
    WebBackend() { web_js_start(); }

    std::unique_ptr<NativeWindow> createWindow(const NativeWindowSpec& request) override {
        auto window = std::make_unique<WebWindow>(*this, request);
        windows_.push_back(window.get());
        return window;
    }
    void forget(const WebWindow& window) {
        std::erase(windows_, &window);
        std::erase_if(pending_, [&window](const Arrived& input) { return input.event.window == &window; });
    }

    bool pollEvent(BackendEvent& event) override {
        Arrived input;
        if (!takeInput(input)) {
            return false;
        }
        event = input.event;
        return true;
    }

    // Hands what changed to the page, which draws it at once, then sleeps until the first animation
    // frame by which input has arrived or the deadline has passed: the work due by a frame is done at
    // it, and drawn once.
    void waitForEvent(std::int64_t deadlineNanoseconds) override {
        drainRecords();
        if (!pending_.empty()) {
            return;
        }
        for (WebWindow* window : windows_) {
            window->presentIfChanged();
        }
        web_js_wait(deadlineNanoseconds >= 0
                        ? static_cast<double>(deadlineNanoseconds) / nanosecondsPerMillisecond
                        : -1);
    }

    std::int64_t nowNanoseconds() override {
        return static_cast<std::int64_t>(std::llround(web_js_now() * nanosecondsPerMillisecond));
    }
    std::int64_t performanceFrequency() override { return 1'000'000'000; }
    std::int64_t performanceCount() override { return nowNanoseconds(); }
    bool grantTimer() override { return true; }
    int fullScreenClientWidth() override {
        return std::max(0, web_js_screen_width() - nominalFrame.left - nominalFrame.right);
    }

    int messageBox(NativeWindow* owner, const std::string& text, const std::string& caption,
                   unsigned type) override;

    void setClipboardText(const std::string& text) override {
        web_js_set_clipboard(text.data(), static_cast<int>(text.size()));
    }

    // Every window's changed picture handed to the page now. The newest first, so that an open dialog
    // is drawn before the window under it, and the page's first frame holds both.
    void presentNow() override {
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
            (*it)->presentIfChanged();
        }
    }
    // The keyboard belongs to the newest open dialog, else to the main window.
    WebWindow* keyboardWindow() const override {
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
            if ((*it)->isDialog() && (*it)->shown() && (*it)->enabled()) {
                return *it;
            }
        }
        return mainWindow();
    }

    std::optional<std::int64_t> nextInputArrival() override {
        drainRecords();
        if (pending_.empty()) {
            return std::nullopt;
        }
        return pending_.front().arrival;
    }
    void yieldToPage() override {
        for (WebWindow* window : windows_) {
            window->presentIfChanged();
        }
        web_js_yield();
    }
    void deadlineReached() override { web_js_deadline_reached(); }
    bool takePictureChanged() override { return std::exchange(pictureChanged_, false); }
    void notePictureChanged() { pictureChanged_ = true; }
    bool takeHidden() override { return web_js_take_hidden() != 0; }
    bool takeLinkRequest() override {
        drainRecords();
        return std::exchange(linkWanted_, false);
    }
    void showLink(const PageLink& link) override {
        web_js_show_link(link.script.data(), static_cast<int>(link.script.size()), link.keptPace ? 1 : 0,
                         link.clicked ? 1 : 0, link.fits ? 1 : 0);
    }

  private:
    WebWindow* withId(int id) const {
        const auto found =
            std::find_if(windows_.begin(), windows_.end(), [id](WebWindow* w) { return w->id() == id; });
        return found == windows_.end() ? nullptr : *found;
    }
    WebWindow* mainWindow() const {
        const auto found =
            std::find_if(windows_.begin(), windows_.end(), [](WebWindow* w) { return !w->isDialog(); });
        return found == windows_.end() ? nullptr : *found;
    }

    // An input event and when it arrived, on the page's clock.
    struct Arrived {
        BackendEvent event;
        std::int64_t arrival = 0;
    };

    bool takeInput(Arrived& input) {
        drainRecords();
        if (pending_.empty()) {
            return false;
        }
        input = pending_.front();
        pending_.pop_front();
        return true;
    }

    void drainRecords() {
        int record[RecordSize];
        for (double arrived = web_js_next_event(record); arrived >= 0; arrived = web_js_next_event(record)) {
            translate(record, std::llround(arrived * nanosecondsPerMillisecond));
        }
    }

    void translate(const int* record, std::int64_t arrival) {
        BackendEvent event;
        event.modifiers = static_cast<unsigned>(record[Modifiers]);
        switch (record[Kind]) {
            case KeyDown:
            case KeyUp:
                event.kind =
                    record[Kind] == KeyDown ? BackendEvent::Kind::KeyDown : BackendEvent::Kind::KeyUp;
                event.window = keyboardWindow();
                event.virtualKey = record[VirtualKey];
                event.repeat = record[Repeat] != 0;
                break;
            case Text:
                event.kind = BackendEvent::Kind::Text;
                event.window = keyboardWindow();
                event.character = static_cast<char32_t>(record[Character]);
                break;
            case Resized: {
                WebWindow* window = withId(record[Window]);
                if (window == nullptr || !window->takeSize(record[Width], record[Height])) {
                    return;
                }
                event.kind = BackendEvent::Kind::Resized;
                event.window = window;
                event.width = record[Width];
                event.height = record[Height];
                break;
            }
            case MouseDown:
            case MouseUp:
            case MouseMove:
            case MouseWheel: {
                constexpr BackendEvent::Kind kinds[] = {
                    BackendEvent::Kind::MouseDown, BackendEvent::Kind::MouseUp, BackendEvent::Kind::MouseMove,
                    BackendEvent::Kind::MouseWheel};
                event.kind = kinds[record[Kind] - MouseDown];
                event.window = withId(record[Window]);
                event.x = record[X];
                event.y = record[Y];
                event.button = record[Button];
                event.wheelDelta = record[Wheel];
                break;
            }
            case LinkWanted:
                linkWanted_ = true;
                return;
            case TextScrolled:
                event.kind = BackendEvent::Kind::TextScrolled;
                event.window = withId(record[Window]);
                event.line = record[Y];
                break;
            default:
                return;
        }
        auto* window = static_cast<WebWindow*>(event.window);
        if (window != nullptr && (window->enabled() || event.kind == BackendEvent::Kind::Resized)) {
            pending_.push_back({event, arrival});
        }
    }

    std::vector<WebWindow*> windows_;  // not owned: the window layer owns them
    std::deque<Arrived> pending_;
    bool linkWanted_ = false;      // the page's "Link to this picture" was pressed
    bool pictureChanged_ = false;  // a window has drawn since the paced run last asked
};

WebWindow::WebWindow(WebBackend& backend, const NativeWindowSpec& request)
    : backend_(backend), isDialog_(request.isDialog) {
    // The page tells no frame: a framed window's client area is what the nominal frame leaves.
    width_ = request.isDialog ? request.width : request.width - nominalFrame.left - nominalFrame.right;
    height_ = request.isDialog ? request.height : request.height - nominalFrame.top - nominalFrame.bottom;
    width_ = std::clamp(width_, 0, gdi::Surface::maxSide);
    height_ = std::clamp(height_, 0, gdi::Surface::maxSide);
    const auto* owner = static_cast<const WebWindow*>(request.owner);
    id_ = web_js_open_window(owner != nullptr ? owner->id() : 0, request.x, request.y, width_, height_,
                             isDialog_ ? 1 : 0, request.title.data(), static_cast<int>(request.title.size()));
}

void WebWindow::surfaceChanged(const gdi::Surface& surface) {
    surface_ = &surface;
    dirty_ = true;
    backend_.notePictureChanged();
}

WebWindow::~WebWindow() {
    backend_.forget(*this);
    web_js_close_window(id_);
}

// A modal box of our own pixels, centred on its owner: its own small loop takes the keys and clicks
// meant for it and leaves every other record unanswered, as the desktop's box does while it is open.
int WebBackend::messageBox(NativeWindow* owner, const std::string& text, const std::string& caption,
                           unsigned type) {
    MessageBoxPicture box(text, type);
    gdi::Surface pixels(box.width(), box.height());
    NativeWindowSpec request;
    request.title = caption;
    request.isDialog = true;
    request.owner = owner != nullptr ? owner : mainWindow();
    request.width = box.width();
    request.height = box.height();
    if (request.owner != nullptr) {
        request.x = (request.owner->clientWidth() - box.width()) / 2;
        request.y = (request.owner->clientHeight() - box.height()) / 2;
    }
    WebWindow window(*this, request);
    windows_.push_back(&window);
    window.show(true);
    int answer = 0;
    std::deque<Arrived> sizes;  // the page's resizes are the window layer's to hear afterwards
    while (answer == 0) {
        box.draw(pixels);
        window.surfaceChanged(pixels);
        waitForEvent(-1);
        Arrived input;
        while (answer == 0 && takeInput(input)) {
            const BackendEvent& event = input.event;
            if (event.kind == BackendEvent::Kind::Resized) {
                sizes.push_back(input);
            }
            if (event.window != &window) {
                continue;
            }
            const bool shift = (event.modifiers & static_cast<unsigned>(KeyModifier::Shift)) != 0;
            if (event.kind == BackendEvent::Kind::KeyDown) {
                answer = box.keyDown(event.virtualKey, shift);
            } else if (event.kind == BackendEvent::Kind::MouseUp && event.button == 1) {
                answer = box.click(event.x, event.y);
            }
        }
    }
    pending_.insert(pending_.begin(), sizes.begin(), sizes.end());
    return answer;
}

std::unique_ptr<PageBackend> createWebBackend() {
    return std::make_unique<WebBackend>();
}

}  // namespace modlab::web
