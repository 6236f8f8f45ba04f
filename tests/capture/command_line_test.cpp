// The capture command line: where the script's keys fall on the virtual clock, and every kind of bad
// input given to the real command: one line on the error stream, exit status 2, no file left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "capture_run.h"
#include "backends/scripted/script.h"
#include "win32.h"

namespace {

using modlab::scripted::Script;

// Checks the script parser by calling it directly, then the real command by running it as a child
// process. The parser cases compare the virtual time of each key and of the script's end. The
// bad-input cases share one scratch folder, whose listing must be back to the two fixtures after
// each run, so a stray file is reported with the command that left it. The remaining tests cover
// the texts output, alone and beside a picture, and the help and version replies.
struct TimingCase {
    const char* script;
    std::vector<std::pair<std::int64_t, int>> keys;
    std::int64_t end;
};

TEST(CaptureScript, KeysInARowAre100MillisecondsApartAndWaitsMoveTheClock) {
    const TimingCase cases[] = {
        {"", {}, 0},
        {"Up*3 wait 1s; Enter", {{0, VK_UP}, {100, VK_UP}, {200, VK_UP}, {1200, VK_RETURN}}, 1200},
        {"wait 40ms F2;F2", {{40, VK_F2}, {140, VK_F2}}, 140},
        {"  enter;;DOWN\tf1 f3 ", {{0, VK_RETURN}, {100, VK_DOWN}, {200, VK_F1}, {300, VK_F3}}, 300},
        {"wait 2.5s wait 0.001s", {}, 2501},
        {"Up wait 0ms Up", {{0, VK_UP}, {0, VK_UP}}, 0},
    };
    for (const TimingCase& c : cases) {
        Script script;
        std::string error;
        ASSERT_TRUE(modlab::scripted::parseScript(c.script, script, error)) << c.script << ": " << error;
        std::vector<std::pair<std::int64_t, int>> keys;
        for (const auto& key : script.keys) {
            keys.emplace_back(key.atMilliseconds, key.virtualKey);
        }
        EXPECT_EQ(keys, c.keys) << c.script;
        EXPECT_EQ(script.endMilliseconds, c.end) << c.script;
    }
}

TEST(CaptureCommand, BadInputSaysWhatIsWrongInOneLineExitsWith2AndWritesNothing) {
    capturetest::ScratchFolder folder;
    std::filesystem::create_directory(folder.path("folder.png"));
    std::ofstream(folder.path("plain")) << "a file, not a folder";
    const std::set<std::string> fixtures{"folder.png", "plain"};
    const std::string png = folder.path("out.png"), gif = folder.path("out.gif");

    struct BadCase {
        std::vector<std::string> arguments;
        std::string says;
    };
    const BadCase cases[] = {
        {{}, "no program given"},
        {{"fm-radio", "-o", png}, "unknown program 'fm-radio'"},
        {{"ccdf", "--lang", "xx", "-o", png}, "unknown language 'xx' (languages: en, de, es, fr, it, pt-BR"},
        {{"ccdf", "--lang", "pt_PT", "-o", png}, "unknown language 'pt_PT'"},
        {{"ccdf", "ccdf", "-o", png}, "unexpected argument 'ccdf'"},
        {{"ccdf", "-o", png, "--frobnicate"}, "unknown option '--frobnicate'"},
        {{"ccdf", "-o"}, "--output needs a value"},
        {{"ccdf"}, "no output file"},
        {{"ccdf", "-o", folder.path("out.jpg")}, "must end in .png"},
        {{"ccdf", "-o", png, "--script", "Up Left"}, "unknown key 'Left'"},
        {{"ccdf", "-o", png, "--script", "Up*0"}, "repeat count in 'Up*0'"},
        {{"ccdf", "-o", png, "--script", "Up*x"}, "repeat count in 'Up*x'"},
        {{"ccdf", "-o", png, "--script", "Up wait"}, "'wait' at the end"},
        {{"ccdf", "-o", png, "--script", "wait 2"}, "'wait 2' needs a time"},
        {{"ccdf", "-o", png, "--script", "wait 0.0005s"}, "'wait 0.0005s' needs a time"},
        {{"ccdf", "-o", png, "--script", "wait 3601s"}, "'wait 3601s' needs a time"},
        {{"ccdf", "-o", png, "--script", "Up Left"}, "(keys: Up, Down, Enter, F1, F2, F3)"},
        {{"ccdf", "-o", png, "--script", "wait 3601s"}, "at most one hour"},
        {{"ccdf", "-o", png, "--script", "wait 1800s wait 1800.1s"},
         "runs longer than one hour of program time"},
        {{"ccdf", "-o", png, "--size", "0x600"}, "--size '0x600'"},
        {{"ccdf", "-o", png, "--size", "16385x10"}, "--size '16385x10'"},
        {{"ccdf", "-o", png, "--size", "800"}, "--size '800'"},
        {{"ccdf", "-o", png, "--size=-5x5"}, "--size '-5x5'"},
        {{"ccdf", "-o", png, "--scale", "0"}, "--scale '0'"},
        {{"ccdf", "-o", png, "--scale", "17"}, "makes the picture 16728 x 11237 pixels"},
        {{"ccdf", "-o", png, "--size", "16384x1", "--scale", "2"}, "makes the picture 32768 x 2 pixels"},
        {{"ccdf", "-o", png, "--fps", "10"}, "--duration and --fps are for animations"},
        {{"ccdf", "-o", gif, "--fps", "51"}, "--fps '51'"},
        {{"ccdf", "-o", gif, "--duration", "0s"}, "--duration '0s'"},
        {{"ccdf", "-o", png, "--changes", "3"}, "--changes writes numbered pictures"},
        {{"ccdf", "-o", folder.path("out-%d.gif"), "--changes", "3"}, "--changes writes numbered pictures"},
        {{"ccdf", "-o", folder.path("out-%d.png"), "--changes", "0"}, "--changes '0'"},
        {{"ccdf", "-o", folder.path("out-%d.png"), "--changes", "1001"}, "--changes '1001'"},
        {{"ccdf", "-o", folder.path("out-%d.png"), "--changes", "2", "--fps", "5"},
         "--fps is for animations"},
        {{"ccdf", "-o", folder.path("missing/out.png")}, "cannot write"},
        {{"ccdf", "-o", folder.path("plain/out.png")}, "cannot write"},
        {{"ccdf", "-o", folder.path("folder.png")}, "it is a folder"},
        {{"ccdf", "--texts", folder.path("texts.txt")},
         "--texts '" + folder.path("texts.txt") + "' must name"},
        {{"ccdf", "--texts", ".json"}, "--texts '.json' must name a file ending in .json"},
        {{"ccdf", "--texts", folder.path("t.json"), "--fps", "5"}, "--duration and --fps are for animations"},
        {{"ccdf", "-o", png, "--texts", folder.path("missing/t.json")}, "cannot write"},
        {{"ccdf", "--texts", folder.path("plain/t.json")}, "cannot write"},
        {{"ccdf", "--data", folder.path("data.txt")}, "--data '" + folder.path("data.txt") + "' must name"},
        {{"ccdf", "--data", ".csv"}, "--data '.csv' must name a file ending in .csv or .json"},
        {{"ccdf", "--data", folder.path("d.csv"), "--duration", "2s"},
         "--duration and --fps are for animations"},
        // A place the data cannot go stops the whole capture: the picture beside it is not written either.
        {{"ccdf", "-o", png, "--data", folder.path("missing/d.csv")}, "cannot write"},
        {{"ccdf", "-o", png, "--texts", folder.path("t.json"), "--data", folder.path("plain/d.json")},
         "cannot write"},
        {{"ccdf", "--data", folder.path("folder.png")}, "must name a file ending in .csv or .json"},
        // What the user gave is quoted with its control bytes escaped, so it cannot drive the terminal.
        {{"ccdf", "-o", png, "--script", "\x1b]0;TITLE\a"}, "unknown key '\\x1b]0' in the script"},
        {{"ccdf", "-o", folder.path("\x1b[31mred.jpg")}, "\\x1b[31mred.jpg' must end in .png"},
        {{"ccdf\a"}, "unknown program 'ccdf\\x07'"},
    };
    for (const BadCase& c : cases) {
        const auto run = capturetest::runCapture(c.arguments);
        std::string command;
        for (const std::string& argument : c.arguments) {
            command += " " + argument;
        }
        EXPECT_EQ(run.exitStatus, 2) << command;
        EXPECT_TRUE(run.out.empty()) << command;
        EXPECT_EQ(run.err.rfind("modulation-lab-capture: ", 0), 0u) << command << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << command << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << command << ": " << run.err;
        EXPECT_TRUE(std::all_of(run.err.begin(), run.err.end(),
                                [](char b) { return b == '\n' || (b >= ' ' && b <= '~'); }))
            << command << ": " << run.err;
        const auto left = folder.entries();
        EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), fixtures) << command;
    }
}

// The texts on the screen when the script ends, as UTF-8 JSON, with the picture or alone; asking for
// them changes no byte of the picture, and nothing else is left in the folder.
TEST(CaptureCommand, TextsAreWrittenWithThePictureOrAlone) {
    capturetest::ScratchFolder folder;
    const std::vector<std::string> state{"phase-modulation", "--script", "Up*3"};
    // `options` is a copy, so the shared program and script can be put in front of it. The three
    // runs then differ only in what they are asked to write.
    auto with = [&](std::vector<std::string> options) {
        options.insert(options.begin(), state.begin(), state.end());
        return capturetest::runCapture(options);
    };
    ASSERT_EQ(with({"-o", folder.path("alone.png")}).exitStatus, 0);
    const auto both = with({"-o", folder.path("both.png"), "--texts", folder.path("both.json")});
    ASSERT_EQ(both.exitStatus, 0) << both.err;
    const auto textsOnly = with({"--texts", folder.path("only.json")});
    ASSERT_EQ(textsOnly.exitStatus, 0) << textsOnly.err;

    EXPECT_EQ(capturetest::readBytes(folder.path("both.png")),
              capturetest::readBytes(folder.path("alone.png")));
    const std::string texts = capturetest::readBytes(folder.path("only.json"));
    EXPECT_EQ(capturetest::readBytes(folder.path("both.json")), texts);
    for (const char* expected :
         {"{\"width\": 984, \"height\": 661, \"texts\": [\n",
          "{\"text\": \"\xC2\xA9 2026 Modulation Lab\", \"x\": ",
          "{\"text\": \" Modulation Index = m = 0.35  \", \"x\": ", "\"color\": \"#ff0000\", \"size\": "}) {
        EXPECT_NE(texts.find(expected), std::string::npos) << expected << " in\n" << texts;
    }
    // This listing also backs the byte comparisons above: readBytes returns an empty string for a
    // missing file, so two missing files would compare equal.
    const auto left = folder.entries();
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()),
              (std::set<std::string>{"alone.png", "both.png", "both.json", "only.json"}));
}

// The values of the state when the script ends, as CSV or JSON, with the picture or alone: asking for
// them changes no byte of the picture; a data file in place of a folder's name is refused.
TEST(CaptureCommand, DataIsWrittenWithThePictureOrAlone) {
    capturetest::ScratchFolder folder;
    std::filesystem::create_directory(folder.path("folder.csv"));
    const std::vector<std::string> state{"phase-modulation", "--script", "Up*16"};
    auto with = [&](std::vector<std::string> options) {
        options.insert(options.begin(), state.begin(), state.end());
        return capturetest::runCapture(options);
    };
    ASSERT_EQ(with({"-o", folder.path("alone.png")}).exitStatus, 0);
    const auto both = with({"-o", folder.path("both.png"), "--data", folder.path("both.csv")});
    ASSERT_EQ(both.exitStatus, 0) << both.err;
    ASSERT_EQ(with({"--data", folder.path("only.csv")}).exitStatus, 0);
    ASSERT_EQ(with({"--data", folder.path("only.json")}).exitStatus, 0);
    const auto intoFolder = with({"--data", folder.path("folder.csv")});
    EXPECT_EQ(intoFolder.exitStatus, 2);
    EXPECT_NE(intoFolder.err.find("it is a folder"), std::string::npos) << intoFolder.err;

    EXPECT_EQ(capturetest::readBytes(folder.path("both.png")),
              capturetest::readBytes(folder.path("alone.png")));
    const std::string csv = capturetest::readBytes(folder.path("only.csv"));
    EXPECT_EQ(capturetest::readBytes(folder.path("both.csv")), csv);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "Modulation index m,Phasors,Tone phase (turns),Order n,"
              "Amplitude Jn(m) (relative to the unmodulated carrier),"
              "Level (dB relative to the unmodulated carrier)");
    // Order 1 at the index the keys reach, 1.0000000000000002, in full precision with a dot.
    EXPECT_NE(csv.find("\r\n1.0000000000000002,not started,0,1,0.44005058574493"), std::string::npos) << csv;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 9);
    const std::string json = capturetest::readBytes(folder.path("only.json"));
    EXPECT_EQ(json.rfind("{\"summary\": \"Modulation index m = 1.00: the carrier is 0.765 ", 0), 0u) << json;
    const auto left = folder.entries();
    EXPECT_EQ(
        std::set<std::string>(left.begin(), left.end()),
        (std::set<std::string>{"alone.png", "both.png", "both.csv", "only.csv", "only.json", "folder.csv"}));
}

TEST(CaptureCommand, HelpAndVersionGoToStandardOutputWithExitStatus0) {
    const auto help = capturetest::runCapture({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.out.rfind("Usage: modulation-lab-capture PROGRAM -o FILE.png", 0), 0u) << help.out;
    EXPECT_TRUE(help.err.empty());
    // The same command line without --version is refused for having no output file, so the option
    // has to take effect before that check.
    const auto version = capturetest::runCapture({"ccdf", "--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "modulation-lab-capture " MODLAB_VERSION "\n");
}

}  // namespace
