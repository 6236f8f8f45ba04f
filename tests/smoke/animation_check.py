#!/usr/bin/env python3
"""An animated program in a real window, inside its own X server (run under xvfb-run -a).

Starts the program and waits for its first paint (the red key legend). With --wait-for-enter it checks
that nothing of the animation's colour is drawn in the animation's area, then presses ENTER; otherwise the
program must start by itself. Then it waits for the animation to appear in its area and to change, and
saves a screenshot to look at. Every wait polls with a time-out; nothing sleeps for a fixed time.
The area is given as fractions of the client size: --area LEFT,RIGHT,TOP,BOTTOM.
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from real_window import CheckFailure, Program, find_window, run, wait_until, window_pixels  # noqa: E402

COLOURS = {"red": lambda r, g, b: r > 200 and g < 80 and b < 80, "blue": lambda r, g, b: b > 200 and r < 80 and g < 80}
MIN_PIXELS = 100


def area_pixels(picture, area):
    """The RGB bytes of the area, row by row."""
    width, height, raw = picture
    left, right, top, bottom = area
    x0, x1, y0, y1 = int(left * width), int(right * width), int(top * height), int(bottom * height)
    return b"".join(raw[(y * width + x0) * 3 : (y * width + x1) * 3] for y in range(y0, y1))


def count(pixels, colour):
    test = COLOURS[colour]
    return sum(1 for r, g, b in zip(pixels[0::3], pixels[1::3], pixels[2::3]) if test(r, g, b))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--title", required=True)
    parser.add_argument("--area", required=True, type=lambda s: tuple(float(v) for v in s.split(",")))
    parser.add_argument("--colour", choices=COLOURS, required=True)
    parser.add_argument("--screenshot", required=True)
    parser.add_argument("--wait-for-enter", action="store_true")
    args = parser.parse_args()

    program = Program(args.program)
    try:
        window = find_window(args.title, program)
        whole = (0.0, 1.0, 0.0, 1.0)
        first = wait_until("the first paint", lambda: (lambda p: p if p and count(area_pixels(p, whole), "red") > 200 else None)(window_pixels(window)))
        if args.wait_for_enter:
            if count(area_pixels(first, args.area), args.colour) != 0:
                raise CheckFailure("the animation is drawn before ENTER")
            run("xdotool", "key", "--window", window, "Return")
        shown = wait_until("the animation", lambda: (lambda p: p if p and count(area_pixels(p, args.area), args.colour) >= MIN_PIXELS else None)(window_pixels(window)))
        before = area_pixels(shown, args.area)
        wait_until("the animation to move", lambda: (lambda p: p and area_pixels(p, args.area) != before)(window_pixels(window)))
        program.check_alive("while animating")
        run("import", "-window", window, args.screenshot)
        print(f"screenshot: {args.screenshot}")
    except (CheckFailure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        program.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
