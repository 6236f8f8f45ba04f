#!/usr/bin/env python3
"""Runs a command on an X server of its own whose screen can change size, then stops the server.

Xvfb's screen keeps the size it started with; Xorg with the dummy video driver offers the modes listed
below, so `xrandr -s WxH` changes the screen size as plugging in a projector does. Access is limited by an
authorization cookie, as xvfb-run does. Usage: resizable_x_server.py command [argument...]
The command's exit code is this script's.
"""

import os
import secrets
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from real_window import CheckFailure, run, wait_until  # noqa: E402

CONFIGURATION = """
Section "Device"
    Identifier "device"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "1280x1024" 108.00 1280 1328 1440 1688 1024 1025 1028 1066
    Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628
    Modeline "640x480" 25.18 640 656 752 800 480 490 492 525
EndSection
Section "Screen"
    Identifier "screen"
    Device "device"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x1024" "800x600" "640x480"
        Virtual 1280 1024
    EndSubSection
EndSection
"""


def free_display_number():
    """The first display number with neither a lock file nor a socket, as xvfb-run -a looks for one."""
    for number in range(200, 400):
        if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            return number
    raise CheckFailure("no free X display number between 200 and 399")


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="modlab-xorg-") as folder:
        configuration = os.path.join(folder, "xorg.conf")
        with open(configuration, "w") as file:
            file.write(CONFIGURATION)
        empty = os.path.join(folder, "conf.d")  # keeps the machine's own configuration snippets out
        os.mkdir(empty)
        authority = os.path.join(folder, "Xauthority")
        display = f":{free_display_number()}"
        run("xauth", "-f", authority, "add", display, ".", secrets.token_hex(16))
        log = os.path.join(folder, "Xorg.log")
        server = subprocess.Popen(["Xorg", display, "-config", configuration, "-configdir", empty, "-auth", authority,
                                   "-logfile", log, "-noreset", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        environment = dict(os.environ, DISPLAY=display, XAUTHORITY=authority)
        try:
            def ready():
                if server.poll() is not None:
                    raise CheckFailure(f"Xorg ended with {server.returncode}; its log: {open(log).read()[-2000:]}")
                return subprocess.run(["xdpyinfo"], env=environment, capture_output=True).returncode == 0

            wait_until("the X server to accept connections", ready, timeout=60)
            return subprocess.run(sys.argv[1:], env=environment).returncode
        except CheckFailure as failure:
            print(f"FAIL: {failure}", file=sys.stderr)
            return 1
        finally:
            server.terminate()
            try:
                server.wait(timeout=15)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()


if __name__ == "__main__":
    sys.exit(main())
