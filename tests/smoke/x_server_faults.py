#!/usr/bin/env python3
"""A running program survives faults of the X server around it, and ends cleanly on those it cannot survive
(run under xvfb-run -a).

Starts an animated program under openbox and keeps its run going; with --screen-sizes, changes the
screen's size with xrandr to each size in turn (on a server that can: resizable_x_server.py); then
replaces the window manager (openbox --replace) and kills the replacement. After each fault
the program must still be alive and its window must still change (it keeps drawing); at the end closing
the window (as a close button does) ends it with exit code 0. Then, for each window in WINDOWS_DESTROYED,
a new run under a window manager has that window destroyed by another client (xdotool windowclose): it
must end with exit code 2 and one line saying so, as when the display is lost, not abort on the X errors
that follow. Every wait polls with a time-out; nothing sleeps for a fixed time.
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from real_window import (  # noqa: E402
    CheckFailure, Program, find_window, press_keys, run, start_window_manager, visible_windows, wait_until)

# The windows another client may destroy under a running program: which, and the key that opens it (none
# for the main window).
WINDOWS_DESTROYED = [("the main window", None), ("the supporting-text dialog", "F3")]


def window_picture(window):
    result = run("import", "-window", window, "-depth", "8", "rgb:-", check=False)
    return result.stdout if result.returncode == 0 and result.stdout else None


def expect_drawing(program, window, step):
    """The run is restarted and the window's picture must change while the program stays alive."""
    program.check_alive(step)
    run("xdotool", "key", "--window", window, "F1", "Return")
    first = wait_until(f"a picture of the window {step}", lambda: window_picture(window))

    def changed():
        program.check_alive(step)
        picture = window_picture(window)
        return picture is not None and picture != first

    wait_until(f"the animation to move {step}", changed)


def screen_size():
    out = run("xdpyinfo", check=False).stdout.decode()
    return next((line.split()[1] for line in out.splitlines() if line.strip().startswith("dimensions:")), None)


def change_screen_size(program, window, size):
    run("xrandr", "-s", size)
    wait_until(f"the screen to become {size}", lambda: screen_size() == size)
    expect_drawing(program, window, f"after the screen became {size}")


def managing_window():
    out = run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False).stdout.decode()
    return out.split()[-1] if "window id" in out else None


def expect_end_on_destroyed_window(path, title, which, opening_key):
    """A fresh run under a window manager; the window named is destroyed by another client, and the program
    must end with exit code 2 and its one line."""
    manager = start_window_manager()
    program = Program(path)
    try:
        window = find_window(title, program)
        expect_drawing(program, window, f"before {which} is destroyed")
        if opening_key:
            press_keys(window, opening_key)
            window = wait_until(which, lambda: next((w for w in visible_windows(title) if w != window), None))
        run("xdotool", "windowclose", window)
        code, err = program.wait_exit()
        name = os.path.basename(path)
        if code != 2 or err.splitlines() != [f"{name}: its window was destroyed by another program; exiting"]:
            raise CheckFailure(f"expected exit code 2 and one line when {which} is destroyed, got {code}: {err!r}")
        print(f"{which} destroyed by another client: exit code 2, {err.strip()!r}")
    finally:
        program.kill()
        manager.kill()
        manager.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--title", required=True)
    parser.add_argument("--close-helper", required=True, help="closes a window as a window manager's button does")
    parser.add_argument("--screen-sizes", default="", help="comma-separated WxH sizes to change the screen to")
    args = parser.parse_args()

    manager = start_window_manager()
    program = Program(args.program)
    replacement = None
    try:
        window = find_window(args.title, program)
        expect_drawing(program, window, "under the first window manager")
        for size in filter(None, args.screen_sizes.split(",")):
            change_screen_size(program, window, size)

        old_check = managing_window()
        replacement = subprocess.Popen(["openbox", "--replace", "--sm-disable"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        wait_until("the first window manager to give way", lambda: manager.poll() is not None)
        wait_until("the replacement to manage the screen", lambda: managing_window() not in (None, old_check))
        expect_drawing(program, window, "after the window manager was replaced")

        replacement.kill()
        replacement.wait()
        expect_drawing(program, window, "after the window manager was killed")

        program.close_window(args.close_helper, window)
        print("the program kept running and drawing through every fault")

        for which, opening_key in WINDOWS_DESTROYED:
            expect_end_on_destroyed_window(args.program, args.title, which, opening_key)
    except CheckFailure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        program.kill()
        for process in (manager, replacement):
            if process is not None and process.poll() is None:
                process.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
