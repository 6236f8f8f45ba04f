// The desktop backend's scale factor: which setting wins, which values are passed over with one line,
// and the conversions between client and window pixels at the edges (empty windows, negative positions,
// lengths that would overflow).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "display_scale.h"

namespace modlab::sdl {
namespace {

// One row of the table: the settings in force, the factor they must give and the complaints
// expected on the way.
struct ScaleCase {
    const char* what;
    // Environment variables and the X resource share one map because the chooser reads both
    // through the same lookup. A name missing here is unset.
    std::map<std::string, std::string> settings;
    int factor;
    // The setting each complaint names, in order.
    std::vector<std::string> complaintsAbout;
    // Whether the X server's resources are asked for: they cost a connection, so only when the environment
    // decides nothing.
    bool serverAsked = true;
};

// The instantiated cases run under the suite name Settings/ChooseDisplayScale, so the plain TEST
// of the same name further down does not clash with this fixture.
class ChooseDisplayScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(ChooseDisplayScale, TakesTheFirstUsableSettingAndNamesEachUnusableOne) {
    const ScaleCase& c = GetParam();
    std::vector<std::string> looked;
    // An empty value is handed over as an empty string, not as a missing one, so treating it as
    // unset is left to the chooser. Each name asked for is noted for the check at the end.
    const SettingLookup lookup = [&](const char* name) -> std::optional<std::string> {
        looked.emplace_back(name);
        const auto found = c.settings.find(name);
        return found == c.settings.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    std::vector<std::string> complaints;
    EXPECT_EQ(chooseDisplayScale(lookup, complaints), c.factor) << c.what;
    // A mismatch must stop the test here, since the loop indexes both lists by the same position.
    ASSERT_EQ(complaints.size(), c.complaintsAbout.size()) << c.what;
    for (std::size_t i = 0; i < complaints.size(); ++i) {
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // complaint begins with the setting's name.
        EXPECT_EQ(complaints[i].rfind(c.complaintsAbout[i], 0), 0U) << c.what << ": " << complaints[i];
        EXPECT_EQ(complaints[i].find('\n'), std::string::npos) << c.what;
    }
    // The resource is asked for once or not at all. Unusable variables count as deciding nothing:
    // with MODLAB_SCALE 0 and GDK_SCALE x the server is still asked, and 192 gives 2.
    EXPECT_EQ(std::count(looked.begin(), looked.end(), xftDpiResource), c.serverAsked ? 1 : 0) << c.what;
}

// A density is divided by 96 and rounded down, but not below 1: 191.9 gives 1, 479 gives 4 and 72
// gives 1 without complaint. A result above 4 is refused, not cut down to 4, so 480 gives a
// complaint and the default 1. A refused variable passes the choice on to the next setting.
INSTANTIATE_TEST_SUITE_P(
    Settings, ChooseDisplayScale,
    testing::Values(
        ScaleCase{"nothing set", {}, 1, {}},
        ScaleCase{"MODLAB_SCALE wins",
                  {{"MODLAB_SCALE", "3"}, {"GDK_SCALE", "2"}, {"Xft.dpi", "192"}},
                  3,
                  {},
                  false},
        ScaleCase{"GDK_SCALE before the resource", {{"GDK_SCALE", "2"}, {"Xft.dpi", "384"}}, 2, {}, false},
        ScaleCase{"Xft.dpi 96", {{"Xft.dpi", "96"}}, 1, {}},
        ScaleCase{"Xft.dpi 192", {{"Xft.dpi", "192"}}, 2, {}},
        ScaleCase{"Xft.dpi rounds down", {{"Xft.dpi", "191.9"}}, 1, {}},
        ScaleCase{"Xft.dpi 288", {{"Xft.dpi", "288"}}, 3, {}},
        ScaleCase{"a low density is still 1", {{"Xft.dpi", "72"}}, 1, {}},
        ScaleCase{"Xft.dpi at the largest factor", {{"Xft.dpi", "479"}}, 4, {}},
        ScaleCase{"blanks around a value", {{"MODLAB_SCALE", " 2\n"}}, 2, {}, false},
        ScaleCase{"an empty variable is unset", {{"MODLAB_SCALE", ""}, {"Xft.dpi", "192"}}, 2, {}},
        ScaleCase{"MODLAB_SCALE 0", {{"MODLAB_SCALE", "0"}, {"Xft.dpi", "192"}}, 2, {"MODLAB_SCALE="}},
        ScaleCase{"MODLAB_SCALE -1", {{"MODLAB_SCALE", "-1"}, {"Xft.dpi", "192"}}, 2, {"MODLAB_SCALE="}},
        ScaleCase{
            "MODLAB_SCALE text", {{"MODLAB_SCALE", "big"}, {"GDK_SCALE", "3"}}, 3, {"MODLAB_SCALE="}, false},
        ScaleCase{"MODLAB_SCALE 100", {{"MODLAB_SCALE", "100"}}, 1, {"MODLAB_SCALE="}},
        ScaleCase{"MODLAB_SCALE 5", {{"MODLAB_SCALE", "5"}}, 1, {"MODLAB_SCALE="}},
        ScaleCase{"MODLAB_SCALE 2.5", {{"MODLAB_SCALE", "2.5"}}, 1, {"MODLAB_SCALE="}},
        ScaleCase{"MODLAB_SCALE 2x", {{"MODLAB_SCALE", "2x"}}, 1, {"MODLAB_SCALE="}},
        ScaleCase{"MODLAB_SCALE too long for an int",
                  {{"MODLAB_SCALE", "99999999999999999999"}},
                  1,
                  {"MODLAB_SCALE="}},
        ScaleCase{"both variables bad",
                  {{"MODLAB_SCALE", "0"}, {"GDK_SCALE", "x"}, {"Xft.dpi", "192"}},
                  2,
                  {"MODLAB_SCALE=", "GDK_SCALE="}},
        ScaleCase{"Xft.dpi text", {{"Xft.dpi", "dense"}}, 1, {"Xft.dpi"}},
        ScaleCase{"Xft.dpi 0", {{"Xft.dpi", "0"}}, 1, {"Xft.dpi"}},
        ScaleCase{"Xft.dpi negative", {{"Xft.dpi", "-192"}}, 1, {"Xft.dpi"}},
        ScaleCase{"Xft.dpi not finite", {{"Xft.dpi", "inf"}}, 1, {"Xft.dpi"}},
        ScaleCase{"Xft.dpi above the largest factor", {{"Xft.dpi", "480"}}, 1, {"Xft.dpi"}}));

TEST(ChooseDisplayScale, QuotesABadValueShortAndWithoutControlCharacters) {
    // The value opens with a terminal control sequence that sets the window title and is 210
    // characters long, so a complaint quoting it unchanged would fail both the character check and
    // the length check.
    const std::string hostile = "\x1b]0;title\x07" + std::string(200, '9');
    std::vector<std::string> complaints;
    const SettingLookup lookup = [&](const char* name) -> std::optional<std::string> {
        return std::string(name) == "MODLAB_SCALE" ? std::optional<std::string>(hostile) : std::nullopt;
    };
    EXPECT_EQ(chooseDisplayScale(lookup, complaints), 1);
    ASSERT_EQ(complaints.size(), 1U);
    // Space to tilde is the printable ASCII range, so this rules out escape, bell and line breaks,
    // and also bytes above 127, whether char is signed or not.
    for (const char c : complaints[0]) {
        EXPECT_TRUE(c >= ' ' && c <= '~') << static_cast<int>(c);
    }
    EXPECT_LT(complaints[0].size(), 120U) << complaints[0];
}

TEST(ScaleArithmetic, LengthsGoUpByTheFactorAndComeBackInWholeUnits) {
    // The first argument is a window position added unscaled, and only the length is multiplied: 8
    // + 80 * 3 = 248.
    EXPECT_EQ(windowPixels(0, 984, 2), 1968);
    EXPECT_EQ(windowPixels(8, 80, 3), 248);
    // With a 32-bit int the product is 2^32, which would wrap to 0; the result has to stop at the
    // nearest int limit instead, in both directions.
    EXPECT_EQ(windowPixels(0, INT_MAX / 2 + 1, 4), INT_MAX);
    EXPECT_EQ(windowPixels(-5, INT_MIN / 2 - 1, 4), INT_MIN);
    EXPECT_EQ(windowPixels(100, -30, 1), 70);

    // Lengths divide rounding down, except that a positive length never becomes 0: 1 / 3 gives 1.
    // Zero and negative lengths give 0.
    EXPECT_EQ(clientLength(1968, 2), 984);
    EXPECT_EQ(clientLength(1969, 2), 984);  // the odd column stays unused
    EXPECT_EQ(clientLength(1, 3), 1);       // a window that is not empty keeps a client pixel
    EXPECT_EQ(clientLength(0, 2), 0);
    EXPECT_EQ(clientLength(-4, 2), 0);

    // Coordinates round towards minus infinity, unlike C++ division, which would turn -1 / 2 into
    // 0 and place a point outside the window on the first client column.
    EXPECT_EQ(clientCoordinate(5, 2), 2);
    EXPECT_EQ(clientCoordinate(-1, 2), -1);  // left of the window stays left of the client area
    EXPECT_EQ(clientCoordinate(-2, 2), -1);
    EXPECT_EQ(clientCoordinate(-3, 2), -2);
    // The quotient is about -715,827,882.67; division truncates it to -715,827,882, so the
    // rounded-down result is one less.
    EXPECT_EQ(clientCoordinate(INT_MIN, 3), INT_MIN / 3 - 1);
    EXPECT_EQ(clientCoordinate(7, 1), 7);
}

}  // namespace
}  // namespace modlab::sdl
