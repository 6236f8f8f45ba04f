#!/usr/bin/env python3
"""Real-window check of ccdf, run inside its own X server (xvfb-run).

It starts the program, waits for the first picture, walks the criterion up to its top with forty Up
presses on the real keyboard and waits for the dots of the CCDF curve to appear, saves a screenshot for
review, presses F1 and waits for the fresh picture with its single dot, then closes the window as a window
manager's close button does and expects exit code 0. Every wait polls with a time-out. The waiting and
window helpers are those of every real-window test (tests/support/real_window.py).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from real_window import CheckFailure, Program, exit_code, find_window, run, wait_until  # noqa: E402


def client_pixels(window):
    """The window's client area: width, height and its RGB bytes, row by row (from a PPM screenshot)."""
    ppm = run("import", "-window", window, "-depth", "8", "ppm:-").stdout
    # The header: "P6", width, height, maximum value, each followed by one whitespace character.
    fields = ppm.split(maxsplit=4)
    if len(fields) < 5 or fields[0] != b"P6":
        return 0, 0, None
    width, height = int(fields[1]), int(fields[2])
    raw = ppm[len(ppm) - width * height * 3 :]
    return width, height, raw


def count(window, colour, columns=None):
    """Pixels of exactly `colour` in the graticules' rows, within columns(width) = (left, right) if given."""
    width, height, raw = client_pixels(window)
    if raw is None:
        return 0
    top, bottom = height // 4, height // 4 + int(10 * height * 0.05)
    left, right = columns(width) if columns else (0, width)
    found = 0
    for y in range(top, bottom + 1):
        row = raw[y * width * 3 : (y + 1) * width * 3]
        for x in range(max(left, 0), min(right, width)):
            if tuple(row[3 * x : 3 * x + 3]) == colour:
                found += 1
    return found


def ccdf_graticule(width):
    """Right of the 0 dB line of the CCDF graticule."""
    return (3 * width) // 4 + 3, width


def last_dot(width):
    """The right part of the dot at the top criterion, 4.9, which no dot of a lower criterion reaches."""
    x = (3 * width) // 4 + int(width * 0.018750000000000003 * 4.9 * 2)
    return x, x + 3


RED, MAGENTA = (255, 0, 0), (255, 0, 255)


def check(program_path, screenshot, close_helper):
    program = Program(program_path)
    try:
        window = find_window("CCDF", program)
        # The first picture: the 0 dB line and the average line are magenta.
        wait_until("the first picture", lambda: count(window, MAGENTA) > 500)
        # Red on the CCDF graticule: the dot of the criterion 1.0.
        first = count(window, RED, ccdf_graticule)
        print(f"red on the CCDF graticule at start: {first} pixels")

        run("xdotool", "windowfocus", "--sync", window)
        run("xdotool", "key", "--delay", "10", *(["Up"] * 40))
        wait_until("the dot of the fortieth Up press", lambda: count(window, RED, last_dot) > 0)
        walked = count(window, RED, ccdf_graticule)
        print(f"after forty Up presses: {walked} pixels")
        if walked < first + 100:
            raise CheckFailure(f"only {walked} red pixels on the CCDF graticule after the walk")
        run("import", "-window", window, screenshot)
        program.check_alive("after the walk")

        run("xdotool", "key", "F1")
        wait_until("the fresh picture after F1", lambda: 0 < count(window, RED, ccdf_graticule) < first + 20)
        program.check_alive("after F1")

        program.close_window(close_helper, window)
    finally:
        program.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("program")
    parser.add_argument("--screenshot", required=True)
    parser.add_argument("--close-helper", required=True)
    args = parser.parse_args()
    return exit_code(lambda: check(args.program, args.screenshot, args.close_helper))


if __name__ == "__main__":
    sys.exit(main())
