#!/usr/bin/env python3
"""The six programs' screens under Wine and in our headless build, compared outside their text.

Each state is a program and the keys that lead to it. The Windows executable runs under Wine on the X
display given (an X server with a 1280 x 1024 screen and no window manager); once its picture has stopped
changing, its client area is read back. The capture tool then draws the same state at that client size.
Text is left out through a mask made from our side: the state is drawn a second time with an italic face
of the same metrics, and every cluster where the two drawings differ, grown by a few pixels, is text.
Prints a table of the pixels that differ outside text and writes, per state, Wine's picture, ours, the
text mask and a side-by-side picture with the differences marked. Outside its output folder it writes
only a stand-in font into the Wine prefix (see STAND_IN_SOURCE).

Run it through compare_screens.sh, which gives it an X server and a Wine prefix.
"""

import argparse
import os
import subprocess
import sys
import time
from dataclasses import dataclass, field

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from programs import programs  # noqa: E402
from real_window import CheckFailure, visible_windows, wait_until, window_pixels  # noqa: E402

# Wine has no Arial: it draws the programs' "Arial Bold" in Liberation Sans Regular, and takes the
# average character width from the font's own table, which in Liberation Sans averages every glyph (30 %
# wider than Arial's). The programs place some figures at multiples of that width (ccdf's legend symbols
# and labels), so with Wine's own choice those would move. So the Wine prefix gets a stand-in: Liberation
# Sans Bold under the face name the programs ask for, with the average width defined as Arial's table
# defines it (the advances of a-z and the space weighted by their frequency in English), which is what
# ours computes. Then both sides draw the same glyphs at the same places.
STAND_IN_SOURCE = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
STAND_IN_FACE = "Arial Bold"
LETTER_WEIGHTS = [64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56, 56, 17, 4, 49, 56, 71, 31, 10, 18, 3, 18, 2]
SPACE_WEIGHT = 166  # with the letters, 1000

# The mask's second drawing slants the programs' face: the italic has the same advance widths and
# heights, so nothing moves but the glyphs.
SLANTED_CONFIGURATION = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <match target="pattern">
    <test name="family"><string>Arial</string></test>
    <edit name="slant" mode="assign"><const>italic</const></edit>
  </match>
</fontconfig>
"""
# How far a text mask reaches beyond the pixels where the two faces differ: Wine places the glyphs of
# the same face a pixel or two apart from ours, and a line of text it measures differently ends there.
TEXT_MARGIN = 4


@dataclass
class State:
    name: str
    program: str
    keys: list = field(default_factory=list)  # X key names, pressed in order once the window is painted
    script: str = ""  # the same keys for the capture tool, with a wait that lets any animation end
    # An animation cannot end sooner than this (its count of timer ticks or steps at their interval, in
    # seconds): a still picture before then is a pause, not the end.
    animation_seconds: float = 0.0


STATES = [
    State("phase-modulation", "phase-modulation"),
    State("phase-modulation-index-0.70", "phase-modulation", ["Up"] * 10, "Up*10"),
    # Every sideband has height 0: a row of wide-pen dots on the centre line.
    State("phase-modulation-index-0", "phase-modulation", ["Down"] * 4, "Down*4"),
    State("phase-modulation-index-3.00", "phase-modulation", ["Up"] * 60, "Up*60"),
    State("phase-modulation-run-ended", "phase-modulation", ["Up"] * 10 + ["Return"], "Up*10 Enter wait 100s", 86),
    State("ccdf", "ccdf"),
    State("ccdf-criterion-2.0", "ccdf", ["Up"] * 10, "Up*10"),
    State("ccdf-criterion-0.5", "ccdf", ["Down"] * 5, "Down*5"),
    # F1 paints again, with the next trace of the random sequence.
    State("ccdf-restarted", "ccdf", ["F1"], "F1"),
    State("amplitude-modulation", "amplitude-modulation"),
    State("amplitude-modulation-70-percent", "amplitude-modulation", ["Up"] * 4, "Up*4"),
    State("amplitude-modulation-30-percent", "amplitude-modulation", ["Down"] * 4, "Down*4"),
    State("amplitude-modulation-200-percent", "amplitude-modulation", ["Up"] * 30, "Up*30"),
    State("amplitude-modulation-sweep-ended", "amplitude-modulation", ["Return"], "Enter wait 20s", 9),
    State("amplitude-modulation-long-sweep-ended", "amplitude-modulation-long", [], "wait 30s", 15),
    State("angle-modulation-run-ended", "angle-modulation", [], "wait 20s", 12),
    State("angle-modulation-b", "angle-modulation-b"),
    State("angle-modulation-b-run-ended", "angle-modulation-b", ["Return"], "Enter wait 20s", 12),
]

TITLES = {program.name: program.title for program in programs()}


def run(*command, check=True, **options):
    return subprocess.run(command, capture_output=True, timeout=60, check=check, **options)


@dataclass
class Picture:
    width: int
    height: int
    pixels: bytes  # RGB, row by row


def read_png(path):
    size = run("identify", "-format", "%w %h", path).stdout.decode().split()
    width, height = int(size[0]), int(size[1])
    return Picture(width, height, run("convert", path, "-depth", "8", "rgb:-").stdout)


def write_png(picture, path):
    run("convert", "-size", f"{picture.width}x{picture.height}", "-depth", "8", "rgb:-", path, input=picture.pixels)


class WineProgram:
    """One Windows executable under Wine, its window found by its title."""

    def __init__(self, executable, title):
        self.process = subprocess.Popen(["wine", executable], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.title = title
        self.window = wait_until(f'the "{title}" window', self._find_window, timeout=120)

    def _find_window(self):
        if self.process.poll() is not None:
            raise CheckFailure(f"the program ended with code {self.process.returncode} before its window appeared")
        ids = visible_windows(self.title)
        return ids[0] if ids else None

    def client_area(self):
        """The window's client area as it is on the screen: Wine gives the X window exactly that area
        when no window manager frames it. None while it cannot be read whole."""
        read = window_pixels(self.window)
        if read is None or len(read[2]) != read[0] * read[1] * 3:
            return None
        return Picture(*read)

    def settled_picture(self, seconds, not_before=0.0):
        """The client area once two readings at least a second apart agree (the animations change the
        picture every 50 ms or faster while they run), the second taken no sooner than `not_before` (a
        time.monotonic() value)."""
        previous = {"picture": None, "at": 0.0}

        def unchanged():
            if time.monotonic() - previous["at"] < 1.0 or time.monotonic() < not_before:
                return None
            picture = self.client_area()
            earlier = previous["picture"]
            same = picture is not None and earlier is not None and picture.pixels == earlier.pixels
            previous.update(picture=picture, at=time.monotonic())
            return picture if same else None

        return wait_until("a still picture", unchanged, timeout=seconds)

    def press(self, keys):
        run("xdotool", "windowfocus", "--sync", self.window)
        run("xdotool", "key", "--clearmodifiers", "--delay", "50", *keys)

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=30)


def wine_picture(state, windows_build):
    program = WineProgram(os.path.join(windows_build, state.program + ".exe"), TITLES[state.program])
    try:
        if state.keys:
            program.settled_picture(60)  # the first paint is done
            program.press(state.keys)
        return program.settled_picture(
            60 + 2 * state.animation_seconds, not_before=time.monotonic() + state.animation_seconds
        )
    finally:
        program.end()


def our_picture(state, capture_tool, width, height, path, font_configuration=None):
    environment = dict(os.environ)
    if font_configuration:
        environment["FONTCONFIG_FILE"] = font_configuration
    command = [capture_tool, state.program, "-o", path, "--size", f"{width}x{height}"]
    if state.script:
        command += ["--script", state.script]
    subprocess.run(command, check=True, env=environment, timeout=300)
    return read_png(path)


def differing(first, second, outside=None):
    """The positions where the two pictures differ, optionally only those not in `outside` (a set)."""
    width = first.width
    stride = width * 3
    found = set()
    for y in range(first.height):
        row_a = first.pixels[y * stride : (y + 1) * stride]
        row_b = second.pixels[y * stride : (y + 1) * stride]
        if row_a == row_b:
            continue
        for x in range(width):
            if row_a[x * 3 : x * 3 + 3] != row_b[x * 3 : x * 3 + 3] and (outside is None or (x, y) not in outside):
                found.add((x, y))
    return found


def clusters(points, across, down):
    """Groups points that lie within `across` columns and `down` rows of another of the group; returns
    their bounding boxes (left, top, right, bottom), inclusive."""
    remaining = set(points)
    boxes = []
    while remaining:
        stack = [remaining.pop()]
        left, top = right, bottom = stack[0]
        while stack:
            x, y = stack.pop()
            left, right, top, bottom = min(left, x), max(right, x), min(top, y), max(bottom, y)
            for dy in range(-down, down + 1):
                for dx in range(-across, across + 1):
                    neighbour = (x + dx, y + dy)
                    if neighbour in remaining:
                        remaining.remove(neighbour)
                        stack.append(neighbour)
        boxes.append((left, top, right, bottom))
    return sorted(boxes, key=lambda box: (box[1], box[0]))


def text_mask(upright, slanted):
    """The text areas: each cluster of pixels where the two faces' drawings differ, as its bounding box
    grown by TEXT_MARGIN, clipped to the picture. Clusters reach further along a line of text than
    across it: a long stroke, such as the arm of a large F, can leave a stretch where both drawings
    agree between the parts where they differ."""
    mask = set()
    for left, top, right, bottom in clusters(differing(upright, slanted), 4 * TEXT_MARGIN, TEXT_MARGIN):
        for y in range(max(0, top - TEXT_MARGIN), min(upright.height, bottom + TEXT_MARGIN + 1)):
            for x in range(max(0, left - TEXT_MARGIN), min(upright.width, right + TEXT_MARGIN + 1)):
                mask.add((x, y))
    return mask


def marked_differences(ours, mask, differences):
    """Our picture faded, the text mask tinted blue and the pixels that differ outside it in red."""
    out = bytearray(ours.pixels)
    for i in range(0, len(out), 3):
        out[i : i + 3] = bytes(255 - (255 - v) // 4 for v in out[i : i + 3])
    for x, y in mask:
        i = (y * ours.width + x) * 3
        out[i] = out[i] * 3 // 4
        out[i + 1] = out[i + 1] * 7 // 8
    for x, y in differences:
        i = (y * ours.width + x) * 3
        out[i : i + 3] = b"\xff\x00\x00"
    return Picture(ours.width, ours.height, bytes(out))


def compare_state(state, args, slanted_configuration):
    folder = os.path.join(args.out, state.name)
    os.makedirs(folder, exist_ok=True)
    wine = wine_picture(state, args.windows_build)
    write_png(wine, os.path.join(folder, "wine.png"))
    ours = our_picture(state, args.capture, wine.width, wine.height, os.path.join(folder, "ours.png"))
    slanted = our_picture(
        state, args.capture, wine.width, wine.height, os.path.join(folder, "ours-italic.png"), slanted_configuration
    )
    mask = text_mask(ours, slanted)
    differences = differing(wine, ours, outside=mask)
    marked = marked_differences(ours, mask, differences)
    write_png(marked, os.path.join(folder, "differences.png"))
    pictures = [os.path.join(folder, name + ".png") for name in ("wine", "ours", "differences")]
    side_by_side = os.path.join(folder, "side-by-side.png")
    run("convert", *pictures, "-bordercolor", "gray50", "-border", "2", "+append", side_by_side)
    return wine, mask, differences


def write_slanted_configuration(folder):
    # fontconfig reads a relative path from its own folder
    path = os.path.abspath(os.path.join(folder, "fonts-italic.conf"))
    with open(path, "w", encoding="utf-8") as file:
        file.write(SLANTED_CONFIGURATION)
    return path


def install_stand_in_font(prefix):
    """Writes the stand-in for "Arial Bold" into the prefix's font folder (see STAND_IN_SOURCE)."""
    from fontTools.ttLib import TTFont  # Debian's python3-fonttools

    font = TTFont(STAND_IN_SOURCE)
    advances, characters = font["hmtx"], font.getBestCmap()
    weighted = sum(weight * advances[characters[ord("a") + i]][0] for i, weight in enumerate(LETTER_WEIGHTS))
    weighted += SPACE_WEIGHT * advances[characters[ord(" ")]][0]
    font["OS/2"].xAvgCharWidth = weighted // 1000
    names = font["name"]
    # Family, style, full name, PostScript name, and the typographic and legacy family names.
    names.names = [n for n in names.names if n.nameID not in (1, 2, 4, 6, 16, 17, 21, 22)]
    for name_id, text in ((1, STAND_IN_FACE), (2, "Regular"), (4, STAND_IN_FACE), (6, STAND_IN_FACE.replace(" ", "-"))):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    folder = os.path.join(prefix, "drive_c", "windows", "Fonts")
    os.makedirs(folder, exist_ok=True)
    font.save(os.path.join(folder, "modulation-lab-arial-bold-stand-in.ttf"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--windows-build", required=True, help="the folder with the six .exe files")
    parser.add_argument("--capture", required=True, help="our modulation-lab-capture")
    parser.add_argument("--out", required=True, help="where the pictures go, one folder per state")
    parser.add_argument("--only", nargs="*", help="compare only these states, or these programs' states")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") or not os.environ.get("WINEPREFIX"):
        print("compare_screens: no X display or Wine prefix; run it through compare_screens.sh", file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    slanted_configuration = write_slanted_configuration(args.out)
    install_stand_in_font(os.environ["WINEPREFIX"])
    states = [s for s in STATES if not args.only or s.name in args.only or s.program in args.only]
    if not states:
        print(f"compare_screens: no state or program named {' '.join(args.only)}", file=sys.stderr)
        return 2
    print(f"{'state':40} {'client':>9} {'text px':>8} {'differing outside text':>23}  where")
    failed = []
    for state in states:
        started = time.monotonic()
        try:
            wine, mask, differences = compare_state(state, args, slanted_configuration)
        except (CheckFailure, subprocess.SubprocessError) as failure:
            print(f"{state.name:40} FAILED: {failure}")
            failed.append(state.name)
            continue
        boxes = clusters(differences, 2, 2)
        where = "; ".join(f"{l},{t}-{r},{b}" for l, t, r, b in boxes[:4]) + (" ..." if len(boxes) > 4 else "")
        if differences:
            failed.append(state.name)
        print(
            f"{state.name:40} {wine.width:>4}x{wine.height:<4} {len(mask):>8} {len(differences):>23}"
            f"  ({time.monotonic() - started:.0f} s)  {where}",
            flush=True,
        )
    if failed:
        print(
            f"compare_screens: {len(failed)} of {len(states)} states differ from Wine outside text or could not be"
            f" compared: {', '.join(failed)}; see side-by-side.png in their folders under {args.out}",
            file=sys.stderr,
        )
        return 1
    print(f"compare_screens: {len(states)} states compared; none differs outside text")
    return 0


if __name__ == "__main__":
    sys.exit(main())
