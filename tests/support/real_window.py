"""What the tests that drive real windows share (run inside an X server of their own): running a command,
polling with a time-out, a started program, its window found by title, a window's geometry and pixels,
and a window manager. Import it; it runs nothing itself.
"""

import os
import re
import subprocess
import sys
import time

# Long enough for a machine at load 10 (a 15 s wait once ran out there); a passing run never waits it out.
TIMEOUT_SECONDS = 30
STARTUP_TIMEOUT_SECONDS = 60
# The programs draw their key legend in red: this many clearly red pixels show that it is drawn.
MIN_RED_PIXELS = 200


class CheckFailure(Exception):
    pass


def run(*command, timeout=TIMEOUT_SECONDS, check=True):
    result = subprocess.run(command, capture_output=True, timeout=timeout)
    if check and result.returncode != 0:
        raise CheckFailure(f"{' '.join(command)} failed ({result.returncode}): {result.stderr.decode(errors='replace')}")
    return result


def wait_until(what, condition, timeout=TIMEOUT_SECONDS):
    """Polls condition() until it returns a true value, which is returned; fails after the time-out."""
    deadline = time.monotonic() + timeout
    delay = 0.005
    last = None
    while True:
        last = condition()
        if last:
            return last
        if time.monotonic() > deadline:
            raise CheckFailure(f"timed out after {timeout} s waiting for {what} (last: {last!r})")
        time.sleep(delay)  # a polling interval, not a wait for an outcome
        delay = min(delay * 2, 0.1)


def exit_code(check):
    """Runs check(): 0 when it passes, 1 with one line on stderr when it fails. For a script's main()."""
    try:
        check()
    except (CheckFailure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    return 0


class Program:
    def __init__(self, path, environment=None):
        """environment: variables to set for the program on top of this process's own."""
        self.process = subprocess.Popen([path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env=dict(os.environ, **(environment or {})))

    def check_alive(self, step):
        if self.process.poll() is not None:
            _, err = self.process.communicate()
            raise CheckFailure(f"the program ended with {self.process.returncode} {step}: {err.decode(errors='replace')}")

    def wait_exit(self):
        try:
            _, err = self.process.communicate(timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise CheckFailure("the program did not end after its window was closed")
        return self.process.returncode, err.decode(errors="replace")

    def close_window(self, close_helper, window):
        """Closes the window as a window manager's close button does; the program must end with exit code 0."""
        run(close_helper, window)
        code, err = self.wait_exit()
        if code != 0:
            raise CheckFailure(f"exit code {code} after closing the window, expected 0: {err}")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def press_keys(window, *keys):
    """Gives the window the keyboard focus, then presses and releases each key as a keyboard does (XTEST).
    `xdotool key --window` chooses for each event between XTEST and a synthetic event sent to the window,
    by whether that window has the focus at that moment. A key that opens a dialog moves the focus, so its
    press would go through XTEST and its release to the old window, and the server would hold the key
    down and repeat it for good into whichever window has the focus next."""
    run("xdotool", "windowfocus", "--sync", window)
    run("xdotool", "key", *keys)


def visible_windows(title):
    """The ids of the visible windows with exactly this title; none when the search fails (it can while
    other windows, a window manager's or one being destroyed, come and go during it)."""
    result = run("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(title) + "$", check=False)
    return [window_id.decode() for window_id in result.stdout.split()] if result.returncode == 0 else []


def find_window(title, program):
    """The id of the visible window with exactly this title. Polls, since a search can fail; fails at once
    if the program ends."""

    def search():
        program.check_alive(f"before its window {title!r} appeared")
        ids = visible_windows(title)
        return ids[0] if ids else None

    # Start-up is the slowest step, many times slower under the sanitizers: allow it more time.
    return wait_until(f"a window titled {title!r}", search, timeout=STARTUP_TIMEOUT_SECONDS)


def window_info(window):
    out = run("xwininfo", *(["-root"] if window == "root" else ["-id", window])).stdout.decode()
    fields = dict(re.findall(r"^\s*([^:\n]+):\s+(.*)$", out, re.MULTILINE))
    return {
        "x": int(fields["Absolute upper-left X"]),
        "y": int(fields["Absolute upper-left Y"]),
        "width": int(fields["Width"]),
        "height": int(fields["Height"]),
        "viewable": fields["Map State"] == "IsViewable",
    }


def frame_extents(window):
    """left, right, top, bottom of the window manager's frame, or None where none is reported."""
    out = run("xprop", "-id", window, "_NET_FRAME_EXTENTS", check=False).stdout.decode()
    numbers = re.findall(r"\d+", out.partition("=")[2])
    return tuple(int(n) for n in numbers) if len(numbers) == 4 else None


def window_pixels(window):
    """(width, height, RGB bytes) of the window's contents, or None while it cannot be read whole (a read
    can fail while the window is being redrawn or resized; the callers poll)."""
    geometry = run("xdotool", "getwindowgeometry", window, check=False)
    if geometry.returncode != 0 or b"Geometry:" not in geometry.stdout:
        return None
    width, height = (int(v) for v in geometry.stdout.decode().split("Geometry:")[1].split()[0].split("x"))
    raw = run("import", "-window", window, "-depth", "8", "rgb:-", check=False)
    if raw.returncode != 0 or len(raw.stdout) < width * height * 3:
        return None
    return width, height, raw.stdout


def red_count(pixels):
    """Counts the clearly red pixels (red > 200, green and blue < 80) in RGB bytes."""
    return sum(1 for r, g, b in zip(pixels[0::3], pixels[1::3], pixels[2::3]) if r > 200 and g < 80 and b < 80)


def start_window_manager():
    """Starts openbox and waits until it manages the screen; starts it again if it gave up while starting."""
    manager = None

    def managing():
        nonlocal manager
        if manager is None or manager.poll() is not None:
            manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False).stdout.decode()

    wait_until("the window manager", managing, timeout=2 * TIMEOUT_SECONDS)
    return manager
