// The headless backend: windows that exist only as sizes and flags, a virtual clock, the script of input
// and actions, message-box answers and fault injection. It never sleeps and never touches a display;
// time moves only when the program waits (or reads the clock).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>

#include "backends/headless/headless.h"
#include "backends/virtual_clock.h"
#include "win32.h"

namespace modlab::headless {

namespace {

// Runs a program's window and message calls against scripted input instead of a display. Scripted
// events and actions wait in a map keyed by virtual nanoseconds; pollEvent() turns due events into
// queued ones and runs due actions. When nothing is ready, waitForEvent() moves the clock to the
// next item or to the caller's deadline. Windows register themselves in the shared HostState and
// put their own events in its queue, so they must be destroyed before the backend. Message boxes,
// timers and the clipboard are answered from the same state.
constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;

}  // namespace

// Everything the backend and its windows share.
struct HeadlessBackend::State {
    // Who a scripted event goes to, decided when it is delivered (the window may not exist yet).
    enum class Target { Keyboard, MainWindow };
    // Holds either an event (from addEvent()) or an action (from at()), not both. pollEvent()
    // tells them apart by whether `action` is set, and `target` matters only for events.
    struct ScriptItem {
        std::optional<BackendEvent> event;
        Target target = Target::MainWindow;
        std::function<void()> action;
    };

    Options options;
    VirtualClock clock;
    std::multimap<std::int64_t, ScriptItem> script;  // equal times keep the order they were added in
    std::deque<BackendEvent> pending;
    bool eventHandedOut = false;
    std::vector<Window*> windows;  // live, in creation order
    int windowsCreated = 0;
    const gdi::Surface* presented = nullptr;
    const Window* presentedBy = nullptr;
    std::vector<int> answers;
    std::size_t answersUsed = 0;
    std::vector<ShownMessageBox> shownMessageBoxes;
    // Refusals given so far. It is not reset, so the refusals in Options are spent once in the
    // backend's life.
    int timersRefused = 0;
    bool closeWhenScriptEnds = true;
    // Set after the one round of automatic close requests. If the program ignores them and waits
    // idle again, waitForEvent() aborts instead of asking for ever.
    bool closeRequestsSent = false;
    std::string clipboard;

    Window* mainWindow() const;
    Window* keyboardWindow() const;
    void addEvent(std::int64_t atMilliseconds, BackendEvent::Kind kind, Target target,
                  BackendEvent event = BackendEvent{}) {
        event.kind = kind;
        ScriptItem item;
        item.event = event;
        item.target = target;
        script.emplace(atMilliseconds * nanosecondsPerMillisecond, std::move(item));
    }
    bool deliverScriptedEvent(ScriptItem& item);
};

class HeadlessBackend::Window final : public NativeWindow {
  public:
    Window(State& state, const NativeWindowSpec& request) : state_(state), isDialog_(request.isDialog) {
        const Options& o = state.options;
        width_ = request.isDialog ? request.width : std::max(request.width - o.frameLeft - o.frameRight, 0);
        height_ =
            request.isDialog ? request.height : std::max(request.height - o.frameTop - o.frameBottom, 0);
        state.windows.push_back(this);
    }
    ~Window() override {
        std::erase(state_.windows, this);
        std::erase_if(state_.pending, [this](const BackendEvent& e) { return e.window == this; });
        if (state_.presentedBy == this) {
            state_.presented = nullptr;
            state_.presentedBy = nullptr;
        }
    }

    int clientWidth() const override { return width_; }
    int clientHeight() const override { return height_; }
    void show(bool visible) override { visible_ = visible; }
    void minimize() override {
        minimized_ = true;
        queue(BackendEvent::Kind::Minimized);
    }
    void restore() override {
        minimized_ = false;
        queue(BackendEvent::Kind::Restored);
    }
    void setTitle(const std::string&) override {}
    void surfaceChanged(const gdi::Surface& surface) override {
        if (this == state_.mainWindow()) {
            state_.presented = &surface;
            state_.presentedBy = this;
        }
    }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    void showControls(const std::vector<DialogControl>& controls) override { controls_ = controls; }

    bool isDialog() const { return isDialog_; }
    const std::vector<DialogControl>& controls() const { return controls_; }
    bool isEnabled() const { return enabled_; }
    // Applies a scripted change of size or state and fills in the event the window layer gets.
    void apply(BackendEvent& event) {
        event.window = this;
        if (event.kind == BackendEvent::Kind::Resized) {
            width_ = std::max(event.width, 0);
            height_ = std::max(event.height, 0);
            minimized_ = false;
        } else if (event.kind == BackendEvent::Kind::Minimized) {
            minimized_ = true;
        } else if (event.kind == BackendEvent::Kind::Restored) {
            minimized_ = false;
        }
        event.width = width_;
        event.height = height_;
    }

  private:
    // Goes through apply() so that an event caused by the program carries the same fields as a
    // scripted one.
    void queue(BackendEvent::Kind kind) {
        BackendEvent event;
        event.kind = kind;
        apply(event);
        state_.pending.push_back(event);
    }

    State& state_;
    bool isDialog_ = false;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = false;
    bool minimized_ = false;
    bool enabled_ = true;
    std::vector<DialogControl> controls_;
};

HeadlessBackend::Window* HeadlessBackend::State::mainWindow() const {
    for (Window* window : windows) {
        if (!window->isDialog()) {
            return window;
        }
    }
    return nullptr;
}

HeadlessBackend::Window* HeadlessBackend::State::keyboardWindow() const {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->isDialog() && (*it)->isEnabled()) {
            return *it;
        }
    }
    return mainWindow();
}

bool HeadlessBackend::State::deliverScriptedEvent(ScriptItem& item) {
    Window* window = item.target == Target::Keyboard ? keyboardWindow() : mainWindow();
    if (window == nullptr) {
        return false;  // nobody to receive it
    }
    BackendEvent event = *item.event;
    if (event.kind == BackendEvent::Kind::Resized || event.kind == BackendEvent::Kind::Minimized ||
        event.kind == BackendEvent::Kind::Restored) {
        window->apply(event);
    } else {
        event.window = window;
    }
    pending.push_back(event);
    return true;
}

HeadlessBackend::HeadlessBackend(Options options) : state_(std::make_unique<State>()) {
    state_->options = options;
}

HeadlessBackend::~HeadlessBackend() = default;

// ---- The script ----

void HeadlessBackend::pressKey(std::int64_t atMilliseconds, int virtualKey, unsigned modifiers) {
    keyDown(atMilliseconds, virtualKey, false, modifiers);
    keyUp(atMilliseconds, virtualKey, modifiers);
}

void HeadlessBackend::keyDown(std::int64_t atMilliseconds, int virtualKey, bool repeat, unsigned modifiers) {
    BackendEvent event;
    event.virtualKey = virtualKey;
    event.repeat = repeat;
    event.modifiers = modifiers;
    state_->addEvent(atMilliseconds, BackendEvent::Kind::KeyDown, State::Target::Keyboard, event);
}

void HeadlessBackend::keyUp(std::int64_t atMilliseconds, int virtualKey, unsigned modifiers) {
    BackendEvent event;
    event.virtualKey = virtualKey;
    event.modifiers = modifiers;
    state_->addEvent(atMilliseconds, BackendEvent::Kind::KeyUp, State::Target::Keyboard, event);
}

void HeadlessBackend::resize(std::int64_t atMilliseconds, int clientWidth, int clientHeight) {
    BackendEvent event;
    event.width = clientWidth;
    event.height = clientHeight;
    state_->addEvent(atMilliseconds, BackendEvent::Kind::Resized, State::Target::MainWindow, event);
}

void HeadlessBackend::minimize(std::int64_t atMilliseconds) {
    state_->addEvent(atMilliseconds, BackendEvent::Kind::Minimized, State::Target::MainWindow);
}

void HeadlessBackend::restore(std::int64_t atMilliseconds) {
    state_->addEvent(atMilliseconds, BackendEvent::Kind::Restored, State::Target::MainWindow);
}

void HeadlessBackend::requestClose(std::int64_t atMilliseconds) {
    state_->addEvent(atMilliseconds, BackendEvent::Kind::CloseRequested, State::Target::MainWindow);
}

void HeadlessBackend::requestQuit(std::int64_t atMilliseconds) {
    state_->addEvent(atMilliseconds, BackendEvent::Kind::QuitRequested, State::Target::MainWindow);
}

void HeadlessBackend::expose(std::int64_t atMilliseconds) {
    state_->addEvent(atMilliseconds, BackendEvent::Kind::Exposed, State::Target::MainWindow);
}

void HeadlessBackend::mouse(std::int64_t atMilliseconds, BackendEvent event) {
    state_->addEvent(atMilliseconds, event.kind, State::Target::MainWindow, event);
}

void HeadlessBackend::scrollText(std::int64_t atMilliseconds, int line) {
    BackendEvent event;
    event.line = line;
    state_->addEvent(atMilliseconds, BackendEvent::Kind::TextScrolled, State::Target::Keyboard, event);
}

// The leap is itself a scripted action. Times already in the script are not shifted: after
// jumpClock(100, 5000) the clock passes 5100 ms, and an item set for 2000 ms is due at once.
// Capturing the raw state pointer works because the script holding the action is part of that
// state.
void HeadlessBackend::jumpClock(std::int64_t atMilliseconds, std::int64_t milliseconds) {
    at(atMilliseconds,
       [state = state_.get(), milliseconds] { state->clock.leap(milliseconds * nanosecondsPerMillisecond); });
}

// pollEvent() recognizes an action by its function being set, so `action` must not be empty.
void HeadlessBackend::at(std::int64_t atMilliseconds, std::function<void()> action) {
    State::ScriptItem item;
    item.action = std::move(action);
    state_->script.emplace(atMilliseconds * nanosecondsPerMillisecond, std::move(item));
}

// Replaces the list and starts again at its first entry; answers left over from an earlier call
// are discarded.
void HeadlessBackend::answerMessageBoxes(std::vector<int> answers) {
    state_->answers = std::move(answers);
    state_->answersUsed = 0;
}

void HeadlessBackend::closeWhenScriptEnds(bool close) {
    state_->closeWhenScriptEnds = close;
}

// ---- What happened ----

std::int64_t HeadlessBackend::nowMilliseconds() const {
    return state_->clock.now() / nanosecondsPerMillisecond;
}

std::int64_t HeadlessBackend::clockNanoseconds() const {
    return state_->clock.now();
}

NativeWindow* HeadlessBackend::keyboardWindow() const {
    return state_->keyboardWindow();
}

std::int64_t HeadlessBackend::nextEventNanoseconds() const {
    const State& s = *state_;
    if (!s.pending.empty()) {
        return 0;
    }
    if (s.script.empty()) {
        return -1;
    }
    return s.script.begin()->first <= s.clock.now() ? 0 : s.script.begin()->first;
}

const std::vector<ShownMessageBox>& HeadlessBackend::shownMessageBoxes() const {
    return state_->shownMessageBoxes;
}

int HeadlessBackend::windowsCreated() const {
    return state_->windowsCreated;
}

const gdi::Surface* HeadlessBackend::presentedSurface() const {
    return state_->presented;
}

std::vector<DialogControl> HeadlessBackend::dialogControls() const {
    const Window* window = state_->keyboardWindow();
    return window != nullptr && window->isDialog() ? window->controls() : std::vector<DialogControl>{};
}

const std::string& HeadlessBackend::clipboardText() const {
    return state_->clipboard;
}

// ---- Backend ----

std::unique_ptr<NativeWindow> HeadlessBackend::createWindow(const NativeWindowSpec& request) {
    ++state_->windowsCreated;
    return std::make_unique<Window>(*state_, request);
}

// Loops until it has an event to return or nothing more can be done now. A due scripted event is
// moved to `pending` and picked up on the next turn; one without a window just disappears and the
// loop goes on. Returning false therefore means either that nothing is due or that a due action is
// waiting for one more call.
bool HeadlessBackend::pollEvent(BackendEvent& event) {
    State& s = *state_;
    for (;;) {
        if (!s.pending.empty()) {
            event = s.pending.front();
            s.pending.pop_front();
            s.eventHandedOut = true;
            return true;
        }
        auto next = s.script.begin();
        if (next == s.script.end() || next->first > s.clock.now()) {
            s.eventHandedOut = false;
            return false;
        }
        if (next->second.action) {
            // An action waits until the messages of the events handed out before it have been taken,
            // so that it runs between messages.
            if (s.eventHandedOut) {
                // Clearing the flag makes this a single pause: the next call finds it false and
                // runs the action, unless new events were queued meanwhile, which go first.
                s.eventHandedOut = false;
                return false;
            }
            // The item leaves the script before the action runs, since the action may add items or
            // lead back into pollEvent(), which would otherwise find and run it again.
            auto action = std::move(next->second.action);
            s.script.erase(next);
            action();
        } else {
            State::ScriptItem item = std::move(next->second);
            s.script.erase(next);
            s.deliverScriptedEvent(item);
        }
    }
}

void HeadlessBackend::waitForEvent(std::int64_t deadlineNanoseconds) {
    State& s = *state_;
    if (!s.pending.empty()) {
        return;
    }
    std::int64_t nextItem = s.script.empty() ? -1 : s.script.begin()->first;
    if (nextItem >= 0 && nextItem <= s.clock.now()) {
        return;
    }
    if (deadlineNanoseconds >= 0 && (nextItem < 0 || deadlineNanoseconds <= nextItem)) {
        s.clock.moveTo(deadlineNanoseconds);
        return;
    }
    if (nextItem >= 0) {
        s.clock.moveTo(nextItem);
        return;
    }
    // Nothing is scripted and nothing is due: without help the program would wait for ever.
    if (!s.closeWhenScriptEnds || s.closeRequestsSent || s.windows.empty()) {
        std::fputs(
            "modlab headless: the program waits for input with nothing left in the script and no timer, so "
            "it "
            "would wait for ever. Script the input that ends it (requestClose, pressKey) or leave "
            "closeWhenScriptEnds(true).\n",
            stderr);
        std::abort();
    }
    s.closeRequestsSent = true;
    for (Window* window : s.windows) {
        BackendEvent event;
        event.kind = BackendEvent::Kind::CloseRequested;
        event.window = window;
        s.pending.push_back(event);
    }
}

std::int64_t HeadlessBackend::nowNanoseconds() {
    return state_->clock.read();
}

// Returns 0 for "no counter", both when the option turns it off and when the configured frequency
// is not positive.
std::int64_t HeadlessBackend::performanceFrequency() {
    const Options& o = state_->options;
    return o.hasPerformanceCounter && o.performanceFrequency > 0 ? o.performanceFrequency : 0;
}

// Derived from the same virtual clock as nowNanoseconds(), so the two time sources stay in step.
// Each call is also a clock read and moves time on.
std::int64_t HeadlessBackend::performanceCount() {
    return VirtualClock::performanceCountAt(nowNanoseconds(), performanceFrequency());
}

// With refusedTimers = 2 the calls give false, false, then true from there on.
bool HeadlessBackend::grantTimer() {
    if (state_->timersRefused < state_->options.refusedTimers) {
        ++state_->timersRefused;
        return false;
    }
    return true;
}

int HeadlessBackend::fullScreenClientWidth() {
    return state_->options.fullScreenClientWidth;
}

// Returns at once without running a message loop. With answers {IDYES}, the first box returns
// IDYES and the second IDCANCEL; both are recorded with the answer they got. The answer is not
// checked against the buttons that `type` asks for.
int HeadlessBackend::messageBox(NativeWindow*, const std::string& text, const std::string& caption,
                                unsigned type) {
    State& s = *state_;
    int answer = s.answersUsed < s.answers.size() ? s.answers[s.answersUsed++] : IDCANCEL;
    s.shownMessageBoxes.push_back(ShownMessageBox{text, caption, type, answer});
    return answer;
}

void HeadlessBackend::setClipboardText(const std::string& text) {
    state_->clipboard = text;
}

HeadlessBackend& installHeadlessBackend(Options options) {
    auto created = std::make_unique<HeadlessBackend>(options);
    // Taken before the pointer is moved away. The object itself stays where it is, so the
    // reference holds for as long as the installed backend lives.
    HeadlessBackend& installed = *created;
    installBackend(std::move(created));
    return installed;
}

}  // namespace modlab::headless
