#!/usr/bin/env python3
"""angle-modulation (either build) in a real window, inside its own X server (run under xvfb-run -a).

Starts the program and waits for its first paint. With --wait-for-enter (angle-modulation-b) it checks that
no trace is drawn at the first paint, then presses ENTER; angle-modulation runs by itself. Then it waits
for the red traces to appear and to grow to the right, and saves a screenshot of the run to look at.
Every wait polls with a time-out; nothing sleeps for a fixed time.
Usage: real_window_test.py <executable> <screenshot.png> [--wait-for-enter]
"""

import subprocess
import sys
import time

TIMEOUT_SECONDS = 15
TITLE = "Angle Modulation"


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
    """(width, height, RGB bytes) of the window's contents, or None while it cannot be read whole."""
    geometry = run("xdotool", "getwindowgeometry", window).decode()
    width, height = (int(v) for v in geometry.split("Geometry:")[1].split()[0].split("x"))
    raw = run("import", "-window", window, "-depth", "8", "rgb:-")
    if len(raw) < width * height * 3:
        return None
    return width, height, raw


def is_red(raw, index):
    return raw[index] > 200 and raw[index + 1] < 80 and raw[index + 2] < 80


def shows_legend(picture):
    """Whether the red key legend shows in the bottom quarter, that is whether the first paint is there."""
    if not picture:
        return False
    width, height, raw = picture
    return sum(1 for y in range(3 * height // 4, height) for x in range(width) if is_red(raw, (y * width + x) * 3)) > 200


def trace_end(picture):
    """The rightmost column of red in the two trace rows, right of the row labels, or -1."""
    width, height, raw = picture
    for x in range(width - 1, width // 4 - 1, -1):
        if any(is_red(raw, (y * width + x) * 3) for y in range(height // 8, 3 * height // 4 - 20)):
            return x
    return -1


def main():
    program_path, screenshot_path = sys.argv[1], sys.argv[2]
    waits_for_enter = "--wait-for-enter" in sys.argv[3:]
    program = subprocess.Popen([program_path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        window = run("xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{TITLE}$").split()[0].decode()
        first = wait_until("the first paint", lambda: (lambda p: p if shows_legend(p) else None)(window_pixels(window)))
        if waits_for_enter:
            if trace_end(first) != -1:
                raise Failure("a trace is drawn before ENTER")
            run("xdotool", "key", "--window", window, "Return")
        start = wait_until("the traces", lambda: trace_end(window_pixels(window)) + 1) - 1
        wait_until("the traces to grow", lambda: trace_end(window_pixels(window)) > start + 20)
        if program.poll() is not None:
            raise Failure(f"the program ended with {program.returncode}")
        run("import", "-window", window, screenshot_path)
        print(f"screenshot of the run: {screenshot_path}")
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
