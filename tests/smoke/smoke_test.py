#!/usr/bin/env python3
"""Real-window checks of one executable, run inside its own X server (xvfb-run).

It starts the program, waits for its titled window, checks the window's size and the red key legend on a
screenshot, resizes, minimises and restores it (with a window manager), closes it the way a window
manager's close button does and expects exit code 0. With --terminate-with-dialog it opens the dialog and
expects SIGTERM to end the program with exit code 0; with --lose-display it has the X server drop the
program's connection and expects one line and exit code 2. Every wait polls with a time-out; nothing sleeps for
a fixed time. With --no-display it instead checks the one-line message and the exit code given when there
is no display at all.
"""

import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from real_window import (  # noqa: E402
    MIN_RED_PIXELS, TIMEOUT_SECONDS, CheckFailure, Program, exit_code, find_window, frame_extents, press_keys,
    red_count, run, start_window_manager, visible_windows, wait_until, window_info)

OUTER_WIDTH, OUTER_HEIGHT = 1000, 700
NOMINAL_FRAME = (8, 8, 31, 8)  # left, right, top, bottom, taken off where no window manager reports one


def red_pixels(info):
    """Counts clearly red pixels (red > 200, green and blue < 80) inside the window on a screenshot."""
    raw = run("import", "-window", "root", "-depth", "8", "rgb:-").stdout
    screen_width = window_info("root")["width"]
    count = 0
    for row in range(max(info["y"], 0), info["y"] + info["height"]):
        start = (row * screen_width + max(info["x"], 0)) * 3
        count += red_count(raw[start : start + info["width"] * 3])
    return count


def expect_outer_size(window, with_window_manager):
    def size_fits():
        info = window_info(window)
        frame = frame_extents(window) if with_window_manager else None
        left, right, top, bottom = frame if frame else NOMINAL_FRAME
        outer = (info["width"] + left + right, info["height"] + top + bottom)
        return outer == (OUTER_WIDTH, OUTER_HEIGHT) and (info["width"], info["height"], frame)

    return wait_until(f"an outer size of {OUTER_WIDTH} x {OUTER_HEIGHT}", size_fits)


def expect_legend(window, step):
    return wait_until(f"the red key legend {step}", lambda: red_pixels(window_info(window)) >= MIN_RED_PIXELS)


def smoke(program_path, title, close_helper, with_window_manager):
    manager = start_window_manager() if with_window_manager else None
    program = Program(program_path)
    try:
        started = time.monotonic()
        window = find_window(title, program)
        expect_legend(window, "after start")
        print(f"first frame with the legend seen after {1000 * (time.monotonic() - started):.0f} ms (polling included)")
        width, height, frame = expect_outer_size(window, with_window_manager)
        print(f"client area {width} x {height}, frame {frame or 'nominal'}")

        run("xdotool", "windowsize", window, "700", "500")
        wait_until("the resize", lambda: (window_info(window)["width"], window_info(window)["height"]) == (700, 500))
        program.check_alive("after a resize")
        expect_legend(window, "after a resize")

        if with_window_manager:
            run("xdotool", "windowminimize", window)
            wait_until("the minimised window to go", lambda: not window_info(window)["viewable"])
            program.check_alive("after minimising")
            run("xdotool", "windowactivate", window)
            wait_until("the restored window", lambda: window_info(window)["viewable"])
            program.check_alive("after restoring")
            expect_legend(window, "after a restore")

        program.close_window(close_helper, window)
    finally:
        program.kill()
        if manager:
            manager.terminate()
            manager.wait()


def terminate_with_dialog_open(program_path, title, dialog_key):
    """Opens the supporting-text dialog (its caption is the window's title) and sends SIGTERM: the program
    must still end, with exit code 0."""
    program = Program(program_path)
    try:
        window = find_window(title, program)
        expect_legend(window, "after start")
        press_keys(window, dialog_key)
        wait_until("the supporting-text dialog", lambda: len(visible_windows(title)) >= 2)
        program.process.send_signal(signal.SIGTERM)
        code, err = program.wait_exit()
        if code != 0:
            raise CheckFailure(f"exit code {code} after SIGTERM with the dialog open, expected 0: {err}")
    finally:
        program.kill()


def lose_display(program_path, title):
    """Has the X server drop the program's connection (as when the server goes away): the program must say
    so in one line and end with exit code 2, neither hanging nor spinning on the dead connection."""
    program = Program(program_path)
    try:
        window = find_window(title, program)
        expect_legend(window, "after start")
        run("xkill", "-id", window)
        code, err = program.wait_exit()
        name = os.path.basename(program_path)
        if code != 2 or f"{name}: lost the connection to the display" not in err:
            raise CheckFailure(f"expected exit code 2 and one line on the lost display, got {code}: {err!r}")
    finally:
        program.kill()


def no_display(program_path):
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    result = subprocess.run([program_path], capture_output=True, timeout=TIMEOUT_SECONDS, env=environment)
    lines = result.stderr.decode(errors="replace").splitlines()
    name = os.path.basename(program_path)
    if result.returncode == 0:
        raise CheckFailure("exit code 0 with no display")
    if len(lines) != 1 or not lines[0].startswith(name + ": no display found") or "xvfb-run -a" not in lines[0]:
        raise CheckFailure(f"expected one line naming the program and xvfb-run, got: {lines!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("program")
    parser.add_argument("--title")
    parser.add_argument("--close-helper")
    parser.add_argument("--window-manager", action="store_true", help="run openbox first")
    parser.add_argument("--no-display", action="store_true")
    parser.add_argument("--lose-display", action="store_true", help="drop the program's X connection")
    parser.add_argument("--terminate-with-dialog", metavar="KEY",
                        help="open the dialog with this key, then expect SIGTERM to end the program")
    args = parser.parse_args()

    def check():
        if args.no_display:
            no_display(args.program)
        elif args.lose_display:
            lose_display(args.program, args.title)
        elif args.terminate_with_dialog:
            terminate_with_dialog_open(args.program, args.title, args.terminate_with_dialog)
        else:
            smoke(args.program, args.title, args.close_helper, args.window_manager)

    return exit_code(check)


if __name__ == "__main__":
    sys.exit(main())
