// The whole factor by which the desktop backend enlarges its windows on a high-density X11 screen: which
// of the user's settings names it, and the arithmetic between client pixels and the window's pixels.
// Pure functions: the caller reads the settings, and the window does the drawing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace modlab::sdl {

// The largest factor a setting may ask for. A factor of 4 shows the 1000 x 700 window at 4000 x 2800,
// which still fits the largest screens made (8K, 7680 x 4320, commonly run as a 1920 x 1080 desktop at
// exactly 4); no desktop offers more, so a larger value is a slip (100 for "100 per cent") and would open
// a window far larger than any screen, with surfaces of hundreds of megabytes.
inline constexpr int maxDisplayScale = 4;

// The X server resource that toolkits read for the screen's density, in dots per inch; 96 is factor 1.
inline constexpr const char* xftDpiResource = "Xft.dpi";
inline constexpr int dotsPerInchAtFactorOne = 96;

// A setting's value by name ("MODLAB_SCALE", "GDK_SCALE", xftDpiResource), or nothing when it is unset.
using SettingLookup = std::function<std::optional<std::string>(const char* name)>;

// The factor from the first usable setting of: MODLAB_SCALE, GDK_SCALE (whole numbers from 1 to
// maxDisplayScale), Xft.dpi (96 dots per inch per unit, rounded down, at least 1); 1 when none is set.
// An unusable value (not a number, out of range) is passed over with one line added to `complaints`.
// A setting is looked up only when the ones before it decided nothing; an empty value counts as unset.
int chooseDisplayScale(const SettingLookup& lookup, std::vector<std::string>& complaints);

// Client pixels as window or screen pixels: origin + clientPixels × scale, saturating at the ends of int.
// A length has origin 0; a position has the screen position of what it is relative to.
int windowPixels(int origin, int clientPixels, int scale);
// The client length for a window length: whole units of the factor (the rest of the window stays
// unused), at least 1 for a window that is not empty, 0 for one that is.
int clientLength(int windowLength, int scale);
// The client coordinate of a pointer position in the window, rounded toward minus infinity, so that
// positions left of or above the window stay negative.
int clientCoordinate(int windowCoordinate, int scale);

}  // namespace modlab::sdl
