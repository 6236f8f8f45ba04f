#!/usr/bin/env python3
"""A program on a dense X11 screen, inside its own X server (run under xvfb-run -a with a screen large
enough for a window three times the size, and -noreset so that the resources stay loaded).

Under a window manager, it first records the program at factor 1: its client area, a screenshot, where
its supporting-text dialog opens, and a screenshot after a resize. Then it loads `Xft.dpi: 192` with xrdb
and expects: the client area twice the size at the same place (the frame counted once); every client
pixel shown as a 2 x 2 block, so that the screenshot scaled down by 2 equals the factor-1 screenshot
exactly; the dialog at twice its offset and size, closed by a click on its OK button; after a resize to
an odd size, the factor-1 picture of half that size in blocks. MODLAB_SCALE=3 must win over the
resource, and a bad MODLAB_SCALE must be ignored with one line on stderr, the program running at 2.
Every wait polls with a time-out; nothing sleeps for a fixed time.
"""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from real_window import (  # noqa: E402
    MIN_RED_PIXELS, TIMEOUT_SECONDS, CheckFailure, Program, find_window, frame_extents, press_keys, red_count,
    run, start_window_manager, visible_windows, wait_until, window_info, window_pixels)

BAD_SCALES = ["0", "-1", "large", "100"]
RESIZED = (700, 500)  # a client size at factor 1


def blown_up(picture, factor):
    """The RGB bytes of a picture with each pixel repeated as a factor x factor block."""
    width, height, raw = picture
    rows = []
    for y in range(height):
        row = raw[y * width * 3 : (y + 1) * width * 3]
        wide = bytearray(len(row) * factor)
        for copy in range(factor):
            for channel in range(3):
                wide[copy * 3 + channel :: factor * 3] = row[channel::3]
        rows.extend([bytes(wide)] * factor)
    return b"".join(rows)


def blocks_differing(expected, actual, factor):
    """The client pixels not shown as a block of exactly their colour: how many, and the first."""
    width, height, raw = expected
    shown_width, shown_height, shown = actual
    if (shown_width, shown_height) != (width * factor, height * factor):
        return width * height, None

    def block_matches(x, y):
        colour = raw[(y * width + x) * 3 : (y * width + x + 1) * 3]
        for row in range(y * factor, (y + 1) * factor):
            start = (row * shown_width + x * factor) * 3
            if shown[start : start + factor * 3] != colour * factor:
                return False
        return True

    differing = [(x, y) for y in range(height) for x in range(width) if not block_matches(x, y)]
    return len(differing), differing[0] if differing else None


def top_left(picture, width, height):
    """The top-left width x height pixels of a picture, or None when it is smaller."""
    if picture is None or picture[0] < width or picture[1] < height:
        return None
    full_width, _, raw = picture
    return width, height, b"".join(raw[y * full_width * 3 : (y * full_width + width) * 3] for y in range(height))


def expect_blocks(window, reference, factor):
    """Waits for the window to show every pixel of the factor-1 screenshot as a factor x factor block: the
    screenshot scaled down (one pixel of each block) equals the factor-1 one, and every block is sharp.
    Pixels of the window beyond the last whole block are not the program's and are not compared."""
    width, height, _ = reference
    expected = blown_up(reference, factor)
    last = None

    def shows_blocks():
        nonlocal last
        last = top_left(window_pixels(window), width * factor, height * factor)
        return last and last[2] == expected

    try:
        wait_until(f"each pixel shown as a {factor} x {factor} block", shows_blocks)
    except CheckFailure:
        if last:
            count, first = blocks_differing(reference, last, factor)
            raise CheckFailure(f"{count} client pixels are not shown as blocks of their colour, the first at {first}")
        raise


def ok_button_centre(dialog_script):
    """The centre of the OK button as fractions of the dialog's client size, from the dialog template."""
    text = open(dialog_script, encoding="latin-1").read()
    dialog = re.search(r"^\s*101\s+DIALOG\s+\d+\s*,\s*\d+\s*,\s*(\d+)\s*,\s*(\d+)", text, re.MULTILINE)
    button = re.search(r'CONTROL\s+"OK"\s*,\s*1\s*,\s*"BUTTON"\s*,\s*\w+\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)', text)
    if not dialog or not button:
        raise CheckFailure(f"no dialog 101 with an OK button in {dialog_script}")
    width, height = (int(v) for v in dialog.groups())
    x, y, w, h = (int(v) for v in button.groups())
    return (x + w / 2) / width, (y + h / 2) / height


class Session:
    """One run of the program: its main window, found and painted."""

    def __init__(self, path, title, environment=None):
        self.title = title
        self.program = Program(path, environment)
        self.window = find_window(title, self.program)

    def geometry(self):
        info = window_info(self.window)
        return info["x"], info["y"], info["width"], info["height"]

    def painted(self, width, height):
        """A screenshot of a width x height client area with the red key legend, once two in a row are the
        same (painting has settled)."""
        previous = None

        def settled():
            nonlocal previous
            picture = window_pixels(self.window)
            if picture is None or picture[:2] != (width, height) or red_count(picture[2]) < MIN_RED_PIXELS:
                return None
            same, previous = picture == previous, picture
            return picture if same else None

        return wait_until(f"a settled paint of {width} x {height} pixels", settled)

    def resize(self, width, height):
        run("xdotool", "windowsize", self.window, str(width), str(height))
        wait_for_value("the resized window", lambda: self.geometry()[2:], (width, height))

    def open_dialog(self):
        """Opens the supporting-text dialog (F2; its caption is the window's title) and returns its id."""
        press_keys(self.window, "F2")
        ids = wait_until("the supporting-text dialog", lambda: [w for w in visible_windows(self.title) if w != self.window])
        return ids[0]

    def click_ok(self, dialog, centre):
        # The window manager may still move the new dialog into place, and a click computed from a place
        # it is about to leave misses OK: click only once its place and its picture read the same twice.
        previous = None

        def settled():
            nonlocal previous
            seen = (window_info(dialog), window_pixels(dialog))
            same, previous = seen == previous and seen[1] is not None, seen
            return seen[0] if same else None

        info = wait_until("the dialog to settle in its place", settled)
        x, y = int(centre[0] * info["width"]), int(centre[1] * info["height"])
        run("xdotool", "mousemove", "--window", dialog, str(x), str(y), "click", "1")
        wait_until("the dialog to close after a click on OK", lambda: visible_windows(self.title) == [self.window])
        self.program.check_alive("after the dialog closed")

    def close(self, close_helper):
        """Closes the window like a close button; returns the program's stderr. It must exit with 0."""
        run(close_helper, self.window)
        code, err = self.program.wait_exit()
        if code != 0:
            raise CheckFailure(f"exit code {code} after closing the window, expected 0: {err}")
        return err

    def kill(self):
        self.program.kill()


def wait_for_value(what, read, expected):
    """Waits until read() gives the expected value; a time-out names the value last read."""
    seen = []
    try:
        wait_until(f"{what} to be {expected}", lambda: seen.append(read()) or seen[-1] == expected)
    except CheckFailure as failure:
        raise CheckFailure(f"{failure}; it was {seen[-1] if seen else 'never read'}") from None


def dialog_place(session, dialog):
    """Where the program placed the dialog: the offset of its outer top-left corner (the window manager
    puts its frame there, counted once at any factor) from the main window's client area, and its client
    size."""
    main_x, main_y, _, _ = session.geometry()
    info = window_info(dialog)
    left, _, top, _ = frame_extents(dialog) or (0, 0, 0, 0)
    return info["x"] - left - main_x, info["y"] - top - main_y, info["width"], info["height"]


def expect_client(session, reference, factor, what):
    """The client area at the factor-1 place, factor times the factor-1 size."""
    x, y, width, height = reference
    wait_for_value(f"the client area ({what})", session.geometry, (x, y, width * factor, height * factor))


def check(program_path, title, close_helper, dialog_script):
    centre = ok_button_centre(dialog_script)
    sessions = []

    def start(environment=None):
        sessions.append(Session(program_path, title, environment))
        return sessions[-1]

    try:
        plain = start()
        wait_until("the window's first size", lambda: plain.geometry()[2] > 0)
        reference = plain.geometry()
        reference_picture = plain.painted(*reference[2:])
        dialog = plain.open_dialog()
        reference_dialog = dialog_place(plain, dialog)
        plain.click_ok(dialog, centre)
        # Shrunk, the window loses the right-hand displays and the old legend: red shows only once the
        # program has painted for the new size.
        plain.resize(*RESIZED)
        resized_picture = plain.painted(*RESIZED)
        plain.close(close_helper)
        print(f"factor 1: client area {reference}, dialog {reference_dialog}")

        subprocess.run(["xrdb", "-nocpp", "-merge"], input=b"Xft.dpi: 192\n", check=True, timeout=TIMEOUT_SECONDS)

        scaled = start()
        expect_client(scaled, reference, 2, "Xft.dpi 192")
        expect_blocks(scaled.window, reference_picture, 2)
        print(f"factor 2: client area {scaled.geometry()}, each pixel of factor 1 a sharp 2 x 2 block")
        dialog = scaled.open_dialog()
        x, y, width, height = reference_dialog
        expected_dialog = (2 * x, 2 * y, 2 * width, 2 * height)  # in the owner's client pixels, scaled
        wait_for_value("the dialog's place", lambda: dialog_place(scaled, dialog), expected_dialog)
        scaled.click_ok(dialog, centre)
        # The user resizes in window pixels; the program gets whole client pixels, the odd ones unused.
        scaled.resize(2 * RESIZED[0] + 1, 2 * RESIZED[1] + 1)
        expect_blocks(scaled.window, resized_picture, 2)
        print(f"factor 2: resized to {scaled.geometry()[2:]}, each pixel of {RESIZED} at factor 1 a 2 x 2 block")
        if err := scaled.close(close_helper):
            raise CheckFailure(f"unexpected output at factor 2: {err!r}")

        chosen = start({"MODLAB_SCALE": "3"})
        expect_client(chosen, reference, 3, "MODLAB_SCALE=3 over Xft.dpi 192")
        chosen.close(close_helper)

        for value in BAD_SCALES:
            ignored = start({"MODLAB_SCALE": value})
            expect_client(ignored, reference, 2, f"MODLAB_SCALE={value} ignored")
            lines = ignored.close(close_helper).splitlines()
            name = program_path.rsplit("/", 1)[-1]
            if len(lines) != 1 or not lines[0].startswith(f'{name}: MODLAB_SCALE="{value}"'):
                raise CheckFailure(f"expected one line naming MODLAB_SCALE={value}, got {lines!r}")
            print(f"MODLAB_SCALE={value}: {lines[0]}")
    finally:
        for session in sessions:
            session.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("program")
    parser.add_argument("--title", required=True)
    parser.add_argument("--close-helper", required=True)
    parser.add_argument("--dialog-script", required=True, help="the program's resource script (.rc)")
    args = parser.parse_args()
    manager = None
    try:
        manager = start_window_manager()
        check(args.program, args.title, args.close_helper, args.dialog_script)
    except (CheckFailure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        if manager:
            manager.terminate()
            manager.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
