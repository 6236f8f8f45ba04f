// Dialog templates: the four programs' resource scripts read into the expected templates, the reader's
// refusals with their lines, and the build-time tool's generated registration and failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "user/dialog/dialog_template.h"
#include "user/dialog/resource_script.h"

namespace {

using modlab::dialog::ControlTemplate;
using modlab::dialog::DialogTemplate;
using modlab::dialog::DialogUnitRect;
using modlab::dialog::parseResourceScript;

// Tests the reading of dialog templates at three levels: script text through the parser, templates
// that generated code has registered in this program, and the command-line tool run as a separate
// process. Successful results are compared as whole templates, so a difference in a single field
// fails the test. Bad scripts must give the line and part of the message, and yield no templates
// at all.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Holds what differs between the programs' scripts; everything they share is filled in by
// expectedTemplate.
struct ProgramTemplate {
    const char* script;
    const char* caption;
    DialogUnitRect dialog;
    DialogUnitRect okButton;
    int editId;
    DialogUnitRect edit;
};

// The control list follows the script's order, OK before the edit control, and the comparison
// depends on it.
DialogTemplate expectedTemplate(const ProgramTemplate& p) {
    return DialogTemplate{101,
                          0x09,
                          0x01,
                          0x80C800C0u,
                          p.caption,
                          10,
                          "Photina Casual Black",
                          p.dialog,
                          {ControlTemplate{"OK", 1, "BUTTON", 0x50010001u, p.okButton},
                           ControlTemplate{"", p.editId, "EDIT", 0x50A10804u, p.edit}}};
}

TEST(ResourceScript, EachProgramsScriptHoldsItsTemplate101) {
    const ProgramTemplate programs[] = {
        {"phase_modulation/phase_modulation.rc",
         "Phase Modulation",
         {80, 60, 282, 164},
         {116, 134, 50, 14},
         1000,
         {18, 18, 247, 109}},
        {"ccdf/ccdf.rc", "CCDF", {80, 60, 250, 163}, {100, 133, 50, 14}, 1001, {15, 14, 220, 108}},
        {"amplitude_modulation/amplitude_modulation.rc",
         "Dialog",
         {100, 70, 284, 197},
         {117, 168, 50, 14},
         1000,
         {19, 18, 245, 137}},
        {"angle_modulation/angle_modulation.rc",
         "Angle Modulation",
         {80, 60, 261, 162},
         {105, 135, 50, 14},
         1000,
         {14, 15, 232, 113}},
    };
    for (const ProgramTemplate& program : programs) {
        SCOPED_TRACE(program.script);
        const auto result =
            parseResourceScript(readFile(std::filesystem::path(MODLAB_SOURCE_DIR) / program.script));
        ASSERT_TRUE(result.ok()) << result.errorLine << ": " << result.errorMessage;
        // An ASSERT, since the next line would read past the end of an empty list.
        ASSERT_EQ(result.dialogs.size(), 1u);
        EXPECT_EQ(result.dialogs[0], expectedTemplate(program));
    }
}

TEST(ResourceScript, RefusesWhatItDoesNotUnderstandWithTheLine) {
    const char* const head = "101 DIALOG 0, 0, 10, 10\nFONT 8, \"X\"\n";
    struct Case {
        std::string script;
        int line;
        // A part of the message is enough; the rest of the wording may change.
        const char* message;
    } cases[] = {
        {"#include <windows.h>\n", 1, "expected LANGUAGE or '<id> DIALOG'"},
        {"\n1 STRINGTABLE\n", 2, "only dialog templates"},
        {"101 DIALOGEX 0, 0, 10, 10\n", 1, "expected DIALOG"},
        {"101 DIALOG 0, 0, 10\nFONT 8, \"X\"\n", 2, "',' after the width of the dialog"},
        {"101 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n", 2, "needs a FONT"},
        {"101 DIALOG 0, 0, 10, 10\nFONT 8, \"X\"\nSTYLE 1\nSTYLE 2\nBEGIN\nEND\n", 4, "STYLE is given twice"},
        {"101 DIALOG 0, 0, 10, 10\nFONT 0, \"X\"\nBEGIN\nEND\n", 2, "point size must be positive"},
        {"101 DIALOG 0, 0, 10, 10\nCAPTION \"open\nFONT 8, \"X\"\n", 2, "string is not closed"},
        {"101 DIALOG 0, 0, 10, 10\nCAPTION \"a\\\"b\"\n", 2, "backslash escapes"},
        {"101 DIALOG 0, 0, 10, 10\nSTYLE 0x100000000\n", 2, "32 bits"},
        {"101 DIALOG 0, 0, 10, 10\nSTYLE 12ab\n", 2, "malformed number"},
        {std::string(head) + "BEGIN\n  CONTROL \"\", 5, \"STATIC\", 0, 1, 2, 3, 4\nEND\n", 4,
         "\"STATIC\" is not supported"},
        {std::string(head) + "BEGIN\n  CONTROL \"\", 5, \"EDIT\", 0, 1, 2, 3, 4, 0x200\nEND\n", 4,
         "extended"},
        {std::string(head) + "BEGIN\n  PUSHBUTTON \"OK\", 1, 1, 2, 3, 4\nEND\n", 4,
         "expected CONTROL or END"},
        {std::string(head) + "BEGIN\n  CONTROL \"\", 5, \"EDIT\", 0, 1, 2, 3, 4\n", 5, "BEGIN has no END"},
        {std::string(head) + "BEGIN\nEND\n/* never closed\n\n", 5, "never closed"},
        {std::string(head) + "BEGIN\nEND\n101 DIALOG 0, 0, 1, 1\nFONT 8, \"X\"\nBEGIN\nEND\n", 5,
         "defined twice"},
        {"0 DIALOG 0, 0, 10, 10\n", 1, "between 1 and 65535"},
        {"LANGUAGE 9 1\n", 1, "',' between the primary and the sub-language"},
        {"101 DIALOG 0, 0, 10, 10 @\n", 1, "unexpected character '@'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto result = parseResourceScript(c.script);
        EXPECT_FALSE(result.ok());
        // Holds even for the script whose second 101 is refused: the complete first one is not
        // handed out.
        EXPECT_TRUE(result.dialogs.empty());
        EXPECT_EQ(result.errorLine, c.line);
        EXPECT_NE(result.errorMessage.find(c.message), std::string::npos) << result.errorMessage;
    }
}

// The fixture reaches this executable only as a static library's resource script, so finding its
// templates proves both the generated source and that the linker kept it.
TEST(ResourceScript, GeneratedSourceRegistersExactlyWhatTheReaderReads) {
    const auto parsed = parseResourceScript(
        readFile(std::filesystem::path(MODLAB_SOURCE_DIR) / "tests/platform/user/dialog/fixture.rc"));
    ASSERT_TRUE(parsed.ok()) << parsed.errorLine << ": " << parsed.errorMessage;
    ASSERT_EQ(parsed.dialogs.size(), 2u);

    const DialogTemplate* first = modlab::dialog::findDialogTemplate(101);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, parsed.dialogs[0]);
    EXPECT_EQ(first->caption, "Caf\xC3\xA9 100%");
    EXPECT_EQ(first->fontFace, "Face \"Quoted\"");
    EXPECT_EQ(first->style, 0x80C00040u);
    EXPECT_EQ(first->rect, (DialogUnitRect{1, -2, 30, 40}));
    EXPECT_EQ(first->controls[0].className, "BUTTON");
    EXPECT_EQ(first->controls[1].className, "EDIT");

    const DialogTemplate* second = modlab::dialog::findDialogTemplate(102);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second, parsed.dialogs[1]);
    EXPECT_EQ(modlab::dialog::findDialogTemplate(103), nullptr);
}

TEST(ResourceCompiler, ABadScriptFailsWithFileAndLineAndLeavesNoOutput) {
    const auto directory =
        std::filesystem::temp_directory_path() /
        ("modlab_rc_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(directory);
    const auto script = directory / "bad.rc";
    const auto output = directory / "bad_rc.cpp";
    const auto errors = directory / "errors.txt";
    std::ofstream(script) << "101 DIALOG 0, 0, 10, 10\nFONT 8, \"X\"\nMENU 5\n";

    // Quotes keep a path with spaces in one piece; the tool's error output goes to a file that the
    // test can read.
    const std::string command = std::string("\"") + MODLAB_RC_TOOL + "\" \"" + script.string() + "\" \"" +
                                output.string() + "\" 2> \"" + errors.string() + "\"";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_NE(readFile(errors).find("bad.rc:3: error: expected STYLE, CAPTION, FONT or BEGIN, found 'MENU'"),
              std::string::npos)
        << readFile(errors);
    // A half-written output could be taken by a build for a finished one.
    EXPECT_FALSE(std::filesystem::exists(output));
    // Reached even after a failed check, since EXPECT does not end the test.
    std::filesystem::remove_all(directory);
}

}  // namespace
