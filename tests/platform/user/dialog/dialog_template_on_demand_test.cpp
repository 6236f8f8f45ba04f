// The build-time tool given a namespace, as for the browser's module of all six programs: the templates
// of the script are registered when <namespace>::registerDialogTemplates() is called, not before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "user/dialog/dialog_template.h"
#include "user/dialog/resource_script.h"

namespace on_demand_fixture {
void registerDialogTemplates();
}

namespace {

TEST(ResourceCompiler, WithANamespaceRegistersTheTemplatesOnlyWhenAsked) {
    std::ifstream in(std::filesystem::path(MODLAB_SOURCE_DIR) / "tests/platform/user/dialog/fixture.rc",
                     std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    const auto parsed = modlab::dialog::parseResourceScript(contents.str());
    ASSERT_TRUE(parsed.ok()) << parsed.errorLine << ": " << parsed.errorMessage;
    ASSERT_EQ(parsed.dialogs.size(), 2u);

    EXPECT_EQ(modlab::dialog::findDialogTemplate(101), nullptr);
    EXPECT_EQ(modlab::dialog::findDialogTemplate(102), nullptr);
    on_demand_fixture::registerDialogTemplates();
    for (const auto& dialog : parsed.dialogs) {
        const modlab::dialog::DialogTemplate* registered = modlab::dialog::findDialogTemplate(dialog.id);
        ASSERT_NE(registered, nullptr) << dialog.id;
        EXPECT_EQ(*registered, dialog);
    }
}

}  // namespace
