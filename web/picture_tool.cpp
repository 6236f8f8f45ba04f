// Renders one program on the headless backend for the browser site: the distinct pictures it goes
// through from its first frame on (the index's pictures, the browser tests' first-frame references) or
// from just after a key sequence (the browser tests' references). It only drives the program and writes
// files.
//
//   <program>-picture --out FILE [--keys KEYS] [--frames N] [--screen-width W]
//
// FILE ending in .png is written as PNG, anything else as binary PPM; with more than one frame, FILE holds
// a %d that counts the pictures from 0. KEYS is a comma-separated list of key names (Up, Down, Enter,
// F1, F2, F3), each optionally followed by *count. The first picture is what the program shows when it
// first waits (or first waits after the keys); later ones follow each change (a tick, a sweep step).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "win32.h"

namespace {

// Virtual milliseconds: the program has started and waits before the first key, and keys come this far
// apart, never at a multiple of 50 ms, so that no tick of the timer programs falls on a key.
constexpr std::int64_t firstKeyAt = 1'003;
constexpr std::int64_t keySpacing = 7;
// After the keys, the pictures are sampled this often; sweep steps and ticks are further apart.
constexpr std::int64_t sampleEvery = 1;
// Sampling also ends when the picture has not changed for this long (the program has come to rest).
constexpr std::int64_t restAfter = 2'000;

struct Options {
    std::string out;
    std::vector<int> keys;
    int frames = 1;
    int screenWidth = 1280;
};

std::optional<int> virtualKeyNamed(const std::string& name) {
    static const struct {
        const char* name;
        int key;
    } names[] = {{"Up", VK_UP}, {"Down", VK_DOWN}, {"Enter", VK_RETURN},
                 {"F1", VK_F1}, {"F2", VK_F2},     {"F3", VK_F3}};
    for (const auto& entry : names) {
        if (name == entry.name) {
            return entry.key;
        }
    }
    return std::nullopt;
}

bool parseKeys(const std::string& text, std::vector<int>& keys) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string item = text.substr(start, end - start);
        int count = 1;
        if (const std::size_t star = item.find('*'); star != std::string::npos) {
            count = std::atoi(item.c_str() + star + 1);
            item.resize(star);
        }
        const std::optional<int> key = virtualKeyNamed(item);
        if (!key || count < 1 || count > 1000) {
            return false;
        }
        keys.insert(keys.end(), static_cast<std::size_t>(count), *key);
        start = end + 1;
    }
    return true;
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (arg == "--keys" && hasValue) {
            if (!parseKeys(argv[++i], options.keys)) {
                return std::nullopt;
            }
        } else if (arg == "--frames" && hasValue) {
            options.frames = std::atoi(argv[++i]);
        } else if (arg == "--screen-width" && hasValue) {
            options.screenWidth = std::atoi(argv[++i]);
        } else {
            return std::nullopt;
        }
    }
    const bool framesNamed = options.out.find("%d") != std::string::npos;
    if (options.out.empty() || options.frames < 1 || framesNamed != (options.frames > 1)) {
        return std::nullopt;
    }
    return options;
}

bool writePpm(const modlab::gdi::Surface& surface, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << surface.width() << ' ' << surface.height() << "\n255\n";
    for (const modlab::gdi::Color color : surface.pixels()) {
        const char rgb[3] = {static_cast<char>(color & 0xFF), static_cast<char>((color >> 8) & 0xFF),
                             static_cast<char>((color >> 16) & 0xFF)};
        file.write(rgb, 3);
    }
    return static_cast<bool>(file);
}

bool write(const modlab::gdi::Surface& surface, const std::string& path) {
    const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    return png ? modlab::headless::writePng(surface, path) : writePpm(surface, path);
}

std::string numbered(const std::string& pattern, int n) {
    std::string path = pattern;
    if (const std::size_t at = path.find("%d"); at != std::string::npos) {
        path.replace(at, 2, std::to_string(n));
    }
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: %s --out FILE [--keys KEYS] [--frames N (FILE with %%d)] [--screen-width W]\n",
                     argc > 0 ? argv[0] : "picture");
        return 2;
    }
    modlab::headless::Options hostOptions;
    hostOptions.fullScreenClientWidth = options->screenWidth;
    modlab::headless::HeadlessBackend& host = modlab::headless::installHeadlessBackend(hostOptions);

    bool failed = false;
    int written = 0;
    std::vector<modlab::gdi::Color> last;
    std::int64_t when = 0;
    for (const int key : options->keys) {
        when = when == 0 ? firstKeyAt : when + keySpacing;
        host.pressKey(when, key);
    }
    // The first moment the virtual clock moves is when the program first waits (after the keys, the first
    // wait after the last one); from then on, every distinct picture until there are enough.
    const std::int64_t start = when + sampleEvery;
    std::int64_t lastChange = start;
    std::function<void()> sample = [&] {
        const modlab::gdi::Surface* surface = host.presentedSurface();
        if (surface == nullptr) {
            failed = true;
            host.requestQuit(host.nowMilliseconds());
            return;
        }
        if (surface->pixels() != last) {
            last = surface->pixels();
            lastChange = host.nowMilliseconds();
            failed = failed || !write(*surface, numbered(options->out, written));
            ++written;
        }
        if (written < options->frames && !failed && host.nowMilliseconds() - lastChange < restAfter) {
            host.at(host.nowMilliseconds() + sampleEvery, sample);
        } else {
            host.requestQuit(host.nowMilliseconds());
        }
    };
    host.at(start, sample);
    modlab::runWinMain();
    if (failed || written == 0) {
        std::fprintf(stderr, "%s: could not write %s\n", argv[0], options->out.c_str());
        return 1;
    }
    return 0;
}
