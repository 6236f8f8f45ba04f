// The storm driver (see storm.h): makes the random script from a seed, checks after every event that the
// program answered in bounded virtual time, that its state is in range and well described (and a
// backend reads that description, not an earlier one) and that objects and windows are back at their
// baseline whenever no dialog is open; afterwards F1 at the first size must give the picture of a fresh
// start.
#include "storm.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "gdi/gdi.h"
#include "picture_description.h"
#include "program_run.h"
#include "user/backend.h"
#include "user/user.h"
#include "win32.h"

namespace storm {
namespace {

using modlab::BackendEvent;
using modlab::headless::HeadlessBackend;

// An event is handled in time when the check scheduled with it runs within this much virtual time.
constexpr std::int64_t responseLimitMilliseconds = 1000;

struct Run {
    HeadlessBackend* host = nullptr;
    std::int64_t eventTime = 0;
    int eventNumber = 0;
    std::string eventName;
    std::size_t baselineWindows = 0;
    std::size_t baselineObjects = 0;
    std::optional<modlab::gdi::Surface> freshPicture;
    int eventsWithDialogOpen = 0;
};
Run run;

// Words in every part and a value for every column, whatever the state.
void checkDescription(const PictureDescription& description) {
    stormCheck(!description.summary.empty() && !description.status.empty() &&
                   description.quantities.rows.size() == 1,
               "the description has a summary, a status and one row of quantities");
    for (const DescribedTable* table : {&description.quantities, &description.table}) {
        for (const auto& row : table->rows) {
            stormCheck(row.size() == table->columns.size(), "each row of the description has every column");
            for (const DescribedValue& value : row) {
                stormCheck(!value.shown.empty() && !(value.isNumber && std::isnan(value.number)),
                           "each value of the description has words and no NaN");
            }
        }
    }
}

class Storm {
  public:
    Storm(std::uint64_t seed, const Program& program, bool huge)
        : random_(seed), program_(program), huge_(huge) {}

    // Schedules `events` random events from `start`; returns the time after the last.
    std::int64_t schedule(std::int64_t start, int events) {
        std::int64_t time = start;
        const int hugeAt = huge_ ? static_cast<int>(below(static_cast<std::uint64_t>(events))) : -1;
        for (int i = 0; i < events; ++i) {
            time = nextTime(time);
            std::string name = i == hugeAt ? resize(time, 16384, 16384) : randomEvent(time);
            run.host->at(time, [i, time, name] {
                run.eventNumber = i;
                run.eventName = name;
                run.eventTime = time;
            });
            run.host->at(time + 1, [this] { checkAfterEvent(); });
        }
        return time;
    }

  private:
    std::uint64_t below(std::uint64_t n) { return random_() % n; }
    bool chance(std::uint64_t n) { return below(n) == 0; }

    // The time of the next event: mostly a few milliseconds on, sometimes at once; now and then the
    // machine sleeps for a minute to a day first, and the clock leaps over it.
    std::int64_t nextTime(std::int64_t time) {
        if (chance(500)) {
            const auto sleep = static_cast<std::int64_t>(60'000 + below(86'400'000));
            run.host->jumpClock(time + 1, sleep);
            time += sleep;
        }
        return time + (chance(8) ? 2 : 2 + static_cast<std::int64_t>(below(120)));
    }

    int anyKey() {
        static const int programKeys[] = {VK_RETURN, VK_UP,    VK_DOWN, VK_F1,  VK_F2,   VK_F3,
                                          VK_ESCAPE, VK_SPACE, VK_TAB,  VK_F4,  VK_LEFT, VK_RIGHT,
                                          VK_PRIOR,  VK_NEXT,  VK_HOME, VK_END, 'C',     VK_MENU};
        if (chance(3)) {
            return static_cast<int>(below(256));
        }
        if (chance(30)) {
            return program_.dialogKey;
        }
        if (chance(6)) {
            return VK_RETURN;  // closes the dialog, or starts and stops a run
        }
        return programKeys[below(sizeof programKeys / sizeof programKeys[0])];
    }

    std::string resize(std::int64_t time, int width, int height) {
        run.host->resize(time, width, height);
        return "resize " + std::to_string(width) + " x " + std::to_string(height);
    }

    // Sizes: mostly ordinary, sometimes empty, one pixel or of an extreme aspect ratio.
    std::string randomResize(std::int64_t time) {
        switch (below(10)) {
            case 0:
                return resize(time, 0, 0);
            case 1:
                return resize(time, 1, 1);
            case 2:
                return resize(time, 16384, 1 + static_cast<int>(below(3)));
            case 3:
                return resize(time, 1 + static_cast<int>(below(3)), 16384);
            case 4:
                return resize(time, static_cast<int>(below(40)), static_cast<int>(below(40)));
            default:
                return resize(time, 100 + static_cast<int>(below(1800)), 80 + static_cast<int>(below(1200)));
        }
    }

    std::string randomEvent(std::int64_t time) {
        const std::uint64_t kind = below(100);
        if (kind < 45) {
            const int key = anyKey();
            const unsigned modifiers = chance(4) ? static_cast<unsigned>(below(8)) : 0;
            const bool repeat = chance(4);
            run.host->keyDown(time, key, repeat, modifiers);
            if (!chance(5)) {
                run.host->keyUp(time, key, modifiers);
            }
            return "key " + std::to_string(key) + (repeat ? " repeated" : "") + " modifiers " +
                   std::to_string(modifiers);
        }
        if (kind < 55) {
            BackendEvent typed;
            typed.kind = BackendEvent::Kind::Text;
            // Any value a backend might hand over, characters of every length and values that are none.
            typed.character = static_cast<char32_t>(chance(2) ? below(256) : below(0x110010));
            run.host->mouse(time, typed);
            return "character " + std::to_string(static_cast<std::uint32_t>(typed.character));
        }
        if (kind < 70) {
            static const BackendEvent::Kind kinds[] = {
                BackendEvent::Kind::MouseDown, BackendEvent::Kind::MouseUp, BackendEvent::Kind::MouseMove,
                BackendEvent::Kind::MouseWheel};
            BackendEvent pointer;
            pointer.kind = kinds[below(4)];
            pointer.x = static_cast<int>(below(2400)) - 200;
            pointer.y = static_cast<int>(below(1600)) - 200;
            pointer.button = 1 + static_cast<int>(below(3));
            pointer.wheelDelta = static_cast<int>(below(961)) - 480;
            run.host->mouse(time, pointer);
            return "pointer " + std::to_string(static_cast<int>(pointer.kind));
        }
        if (kind < 85) {
            return randomResize(time);
        }
        if (kind < 91) {
            run.host->minimize(time);
            return "minimise";
        }
        if (kind < 97) {
            run.host->restore(time);
            return "restore";
        }
        run.host->expose(time);
        return "expose";
    }

    void checkAfterEvent() {
        stormCheck(run.host->nowMilliseconds() - run.eventTime <= responseLimitMilliseconds,
                   "the program answers each event within a second of virtual time");
        program_.checkState();
        PictureDescription now;
        describePicture(now);
        checkDescription(now);
        stormCheck(modlab::currentDescription() == now, "a backend reads the description of the state now");
        if (modlab::user::activeDialog() != nullptr) {
            ++run.eventsWithDialogOpen;
        } else {
            stormCheck(modlab::user::liveWindowCount() == run.baselineWindows,
                       "with the dialog closed the windows are back to the baseline");
            stormCheck(modlab::gdi::liveObjectCount() == run.baselineObjects,
                       "with the dialog closed the GDI objects are back to the baseline");
            stormCheck(modlab::gdi::liveDeviceContextCount() == 0,
                       "no device context is left open between messages");
        }
    }

    std::mt19937_64 random_;
    const Program& program_;
    bool huge_;
};

int usage() {
    std::fputs("usage: storm_<program> [--seed N] [--events N] [--huge]\n", stderr);
    return 2;
}

}  // namespace

void stormCheck(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "storm check failed: %s\n  after event %d (%s) at %lld ms\n", what,
                     run.eventNumber, run.eventName.c_str(), static_cast<long long>(run.eventTime));
        std::exit(1);
    }
}

int runStorm(int argc, char** argv, const Program& program) {
    std::uint64_t seed = 1;
    std::uint64_t events = 1000;
    bool huge = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--seed" || argument == "--events") && i + 1 < argc) {
            char* end = nullptr;
            (argument == "--seed" ? seed : events) = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0') {
                return usage();
            }
        } else if (argument == "--huge") {
            huge = true;
        } else {
            return usage();
        }
    }

    // Refused timers: the retry box is answered Retry, or (in one storm of eight) Cancel, which ends a
    // program with an animation timer before its window shows. The other programs ask for no timer.
    std::mt19937_64 setup(seed ^ 0x5eed);
    modlab::headless::Options options;
    options.refusedTimers = static_cast<int>(setup() % 3);
    const bool cancelAtLastRefusal = options.refusedTimers > 0 && setup() % 8 == 0;
    HeadlessBackend& host = modlab::headless::installHeadlessBackend(options);
    modlab::installDescriber(describePicture);
    run.host = &host;
    std::vector<int> answers(static_cast<std::size_t>(options.refusedTimers), IDRETRY);
    if (cancelAtLastRefusal) {
        answers.back() = IDCANCEL;
    }
    host.answerMessageBoxes(answers);

    run.eventName = "start";
    host.at(10, [&program] {
        run.baselineWindows = modlab::user::liveWindowCount();
        run.baselineObjects = modlab::gdi::liveObjectCount();
        if (program.prepareRestart != nullptr && programWindow() != NULL) {
            run.freshPicture = screen();
        }
    });
    Storm storm(seed, program, huge);
    std::int64_t end = storm.schedule(100, static_cast<int>(events));

    // Closes the dialog if the storm left it open, brings the window back to its first size and restarts.
    host.at(end + 10, [] {
        if (const HWND dialog = modlab::user::activeDialog()) {
            EndDialog(dialog, IDOK);
        }
    });
    host.resize(end + 20, 984, 661);
    if (program.prepareRestart != nullptr) {
        host.at(end + 30, program.prepareRestart);
        host.pressKey(end + 40, VK_F1);
        host.at(end + 45, [] {
            run.eventName = "F1 after the storm";
            const modlab::gdi::Surface picture = screen();
            stormCheck(programWindow() != NULL && run.freshPicture.has_value(),
                       "the window is there after the storm");
            if (picture.pixels() != run.freshPicture->pixels()) {
                modlab::headless::writePng(picture, "storm_restart_actual.png");
                modlab::headless::writePng(*run.freshPicture, "storm_restart_expected.png");
                stormCheck(false, "F1 gives the picture of a fresh start (see storm_restart_*.png)");
            }
        });
    }
    host.requestClose(end + 60);

    runProgram();
    run.eventName = "the end";
    const auto& boxes = host.shownMessageBoxes();
    stormCheck(boxes.empty() || boxes.size() == answers.size(),
               "the retry box shows once for every refused timer (never in a program without a timer)");
    const bool cancelled = !boxes.empty() && boxes.back().answer == IDCANCEL;
    // A cancelled program ends at once, leaving its window to the system as the platform does.
    if (!cancelled) {
        stormCheck(modlab::user::liveWindowCount() == 0, "every window is gone at the end");
        stormCheck(modlab::gdi::liveObjectCount() == 0, "every GDI object is deleted at the end");
    }
    std::printf("%s: seed %llu, %llu events (%d with the dialog open)%s\n", program.name,
                static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(cancelled ? 0 : events), run.eventsWithDialogOpen,
                cancelled ? "; the timer was refused and the retry box cancelled" : "");
    return 0;
}

}  // namespace storm
