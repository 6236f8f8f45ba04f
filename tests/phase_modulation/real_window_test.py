#!/usr/bin/env python3
"""phase-modulation in a real window, inside its own X server (run under xvfb-run -a).

Starts the program, waits for its window, checks that the Ready screen has no phasor diagram, presses
ENTER, waits for the blue carrier phasor to appear and for the diagram to move, and saves a screenshot of
the running diagram to look at. Every wait polls with a time-out; nothing sleeps for a fixed time.
Usage: real_window_test.py <phase-modulation executable> <screenshot.png>
"""

import subprocess
import sys
import time

TIMEOUT_SECONDS = 15
TITLE = "Phase Modulation"


class Failure(Exception):
    pass


def run(*command):
    result = subprocess.run(command, capture_output=True, timeout=TIMEOUT_SECONDS)
    if result.returncode != 0:
        raise Failure(f"{' '.join(command)} failed ({result.returncode}): {result.stderr.decode(errors='replace')}")
    return result.stdout


def wait_until(what, condition):
    """Polls condition() until it returns a true value, which is returned; fails after the time-out."""
    deadline = time.monotonic() + TIMEOUT_SECONDS
    delay = 0.005
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {TIMEOUT_SECONDS} s waiting for {what}")
        time.sleep(delay)  # a polling interval, not a wait for an outcome
        delay = min(delay * 2, 0.1)


def window_pixels(window):
    """(width, height, RGB bytes) of the window's contents."""
    geometry = run("xdotool", "getwindowgeometry", window).decode()
    width, height = (int(v) for v in geometry.split("Geometry:")[1].split()[0].split("x"))
    raw = run("import", "-window", window, "-depth", "8", "rgb:-")
    if len(raw) < width * height * 3:
        return None
    return width, height, raw


def diagram_area(picture):
    """The left part of the client area above the index readout, where only the phasor diagram is drawn
    in colour; returns its pixels as one bytes object."""
    width, height, raw = picture
    right, bottom = (6 * width) // 10, (4 * height) // 5 - 40
    return b"".join(raw[(row * width) * 3 : (row * width + right) * 3] for row in range(bottom))


def blue_pixels(area):
    reds, greens, blues = area[0::3], area[1::3], area[2::3]
    return sum(1 for r, g, b in zip(reds, greens, blues) if b > 200 and r < 80 and g < 80)


def shows_legend(picture):
    """Whether the red key legend shows, that is whether the first paint has been presented."""
    if not picture:
        return False
    raw = picture[2]
    reds, greens, blues = raw[0::3], raw[1::3], raw[2::3]
    return sum(1 for r, g, b in zip(reds, greens, blues) if r > 200 and g < 80 and b < 80) > 200


def main():
    program_path, screenshot_path = sys.argv[1], sys.argv[2]
    program = subprocess.Popen([program_path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        window = run("xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{TITLE}$").split()[0].decode()
        wait_until("the first paint", lambda: shows_legend(window_pixels(window)))
        ready = window_pixels(window)
        if blue_pixels(diagram_area(ready)) != 0:
            raise Failure("the Ready screen already shows a phasor diagram")

        run("xdotool", "key", "--window", window, "Return")
        wait_until("the carrier phasor", lambda: blue_pixels(diagram_area(window_pixels(window))) > 100)
        first = diagram_area(window_pixels(window))
        wait_until("the diagram to move", lambda: diagram_area(window_pixels(window)) != first)
        if program.poll() is not None:
            raise Failure(f"the program ended with {program.returncode}")
        run("import", "-window", window, screenshot_path)
        print(f"screenshot of the running diagram: {screenshot_path}")
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        if program.poll() is None:
            program.terminate()
            program.wait(timeout=TIMEOUT_SECONDS)
    return 0


if __name__ == "__main__":
    sys.exit(main())
