// The program libraries in their namespaces, all linked into this one executable as the browser's module
// links them: each entry of the table starts its own program, which registers its dialog templates only
// when asked, opens its window, draws, describes its picture, and ends when the window is closed.
#include <algorithm>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "backends/headless/headless.h"
#include "namespaced_programs.h"
#include "user/backend.h"
#include "user/dialog/dialog_template.h"
#include "user/user.h"
#include "user/window.h"

// Names a program in the test's output.
static void PrintTo(const NamespacedProgram& program, std::ostream* out) {
    *out << program.name;
}

namespace {

constexpr int supportingTextTemplate = 101;  // every program's dialog

class NamespacedProgramTest : public testing::TestWithParam<NamespacedProgram> {};

TEST_P(NamespacedProgramTest, StartsItsOwnProgram) {
    const NamespacedProgram& program = GetParam();
    // Every program's dialog is template 101: registered at start-up, the last would win for all.
    EXPECT_EQ(modlab::dialog::findDialogTemplate(supportingTextTemplate), nullptr);
    program.registerDialogTemplates();
    EXPECT_NE(modlab::dialog::findDialogTemplate(supportingTextTemplate), nullptr);

    auto& host = modlab::headless::installHeadlessBackend();
    modlab::installDescriber(program.describePicture);
    std::string title;
    std::string summary;
    bool drawn = false;
    host.at(500, [&] {
        const modlab::user::Window* window = modlab::user::windowTable().find(modlab::user::mainWindow());
        title = window != nullptr ? window->title : "";
        summary = modlab::currentDescription().summary;
        const modlab::gdi::Surface* picture = host.presentedSurface();
        drawn = picture != nullptr && std::any_of(picture->pixels().begin(), picture->pixels().end(),
                                                  [](modlab::gdi::Color pixel) { return pixel != 0xFFFFFF; });
    });
    host.requestClose(600);
    char commandLine[] = "";

    EXPECT_EQ(program.winMain(nullptr, nullptr, commandLine, SW_SHOWDEFAULT), 0);
    EXPECT_EQ(title, program.title);
    EXPECT_TRUE(drawn);
    // Described by the program's own describePicture, in its namespace.
    EXPECT_FALSE(summary.empty());
}

INSTANTIATE_TEST_SUITE_P(Module, NamespacedProgramTest, testing::ValuesIn(namespacedPrograms),
                         [](const testing::TestParamInfo<NamespacedProgram>& entry) {
                             std::string name = entry.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
