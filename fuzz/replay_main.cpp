// The main() of a fuzz target built without libFuzzer (the g++ builds of the ordinary suite): replays the
// files named on the command line (every file of a named directory), then a bounded number of inputs
// made from a seed: copies of corpus files with bytes changed, cut or repeated, and purely random ones.
// Deterministic for a given seed, so a failure it reports can be run again.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Present when the sanitizers are linked in: called before they end the process with a report.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using Bytes = std::vector<std::uint8_t>;

// The input being run, written to crash-input in the working directory when the process dies on it (a
// failed check, a sanitizer report or a fault), so that the failure can be replayed by naming that file.
const Bytes* currentInput = nullptr;

void saveCurrentInput() {
    if (currentInput == nullptr) {
        return;
    }
    const int file = ::open("crash-input", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file >= 0) {
        ssize_t written = ::write(file, currentInput->data(), currentInput->size());
        static_cast<void>(written);
        ::close(file);
        static const char note[] = "the input that failed is in ./crash-input\n";
        written = ::write(2, note, sizeof note - 1);
        static_cast<void>(written);
    }
    currentInput = nullptr;
}

void onFatalSignal(int signal) {
    saveCurrentInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void run(const Bytes& input) {
    currentInput = &input;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    currentInput = nullptr;
}

// A variation of `base`: a few bytes replaced, a cut, a repeated run, or random bytes appended.
Bytes mutate(Bytes input, std::mt19937_64& random) {
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < edits; ++i) {
        const std::size_t size = input.size();
        switch (random() % 4) {
            case 0:
                if (size > 0) {
                    input[random() % size] = static_cast<std::uint8_t>(random());
                }
                break;
            case 1:
                if (size > 0) {
                    input.resize(random() % size);
                }
                break;
            case 2:
                if (size > 0) {
                    const std::size_t from = random() % size;
                    const std::size_t length = 1 + random() % std::min<std::size_t>(size - from, 64);
                    const Bytes run(input.begin() + static_cast<std::ptrdiff_t>(from),
                                    input.begin() + static_cast<std::ptrdiff_t>(from + length));
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(random() % (size + 1)),
                                 run.begin(), run.end());
                }
                break;
            default:
                for (int n = static_cast<int>(random() % 32); n > 0; --n) {
                    input.push_back(static_cast<std::uint8_t>(random()));
                }
                break;
        }
    }
    return input;
}

int usage() {
    std::fputs("usage: <fuzz target> [--seed N] [--runs N] [file or directory...]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        std::signal(signal, onFatalSignal);
    }
    if (__sanitizer_set_death_callback != nullptr) {
        __sanitizer_set_death_callback(saveCurrentInput);
    }
    std::uint64_t seed = 1;
    std::uint64_t runs = 0;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--seed" || argument == "--runs") && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long long value = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0') {
                return usage();
            }
            (argument == "--seed" ? seed : runs) = value;
        } else if (std::filesystem::is_directory(argument)) {
            for (const auto& entry : std::filesystem::directory_iterator(argument)) {
                if (entry.is_regular_file()) {
                    corpus.push_back(readFile(entry.path()));
                }
            }
        } else if (std::filesystem::is_regular_file(argument)) {
            corpus.push_back(readFile(argument));
        } else {
            std::fprintf(stderr, "no such file or directory: %s\n", argument.c_str());
            return usage();
        }
    }
    for (const Bytes& input : corpus) {
        run(input);
    }
    std::mt19937_64 random(seed);
    for (std::uint64_t i = 0; i < runs; ++i) {
        if (!corpus.empty() && random() % 4 != 0) {
            run(mutate(corpus[random() % corpus.size()], random));
        } else {
            Bytes input(random() % 2048);
            for (std::uint8_t& byte : input) {
                byte = static_cast<std::uint8_t>(random());
            }
            run(input);
        }
    }
    std::printf("%zu corpus inputs and %llu generated inputs ran\n", corpus.size(),
                static_cast<unsigned long long>(runs));
    return 0;
}
