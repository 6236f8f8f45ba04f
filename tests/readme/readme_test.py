#!/usr/bin/env python3
"""Runs the commands a reader copies from README.md, as they stand there, from the repository's root.

- "Run a program": the command starts every program (the README names one, the others take its place);
  each window shows under this X server and the program exits with 0 when the window is closed. An
  unknown name and a missing display each give one line on stderr and a non-zero exit.
- "Capture figures": the set-up command and the examples (with the build's bin folder on the PATH, as the
  package puts the tool on it) write the pictures they name.
- "Run in the browser": the command serves the page at the address it prints; a taken port gives one line
  and a non-zero exit.
(The package command is run by scripts/test-packages.sh, which builds the packages anyway.)

Run it inside an X server of its own: scripts/test-readme.sh. The first command builds everything on a
clean clone, so the first waits are long.
"""
import os
import re
import select
import shlex
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import urllib.request

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from programs import programs  # noqa: E402
from readme_commands import section_commands  # noqa: E402
from real_window import CheckFailure, visible_windows, wait_until  # noqa: E402

FIRST_BUILD_SECONDS = 1800  # set-up and the whole build on a clean clone
SECONDS = 120


def start(command, environment=None):
    """The command in a shell of its own process group, from the root, with stdout and stderr captured."""
    return subprocess.Popen(["bash", "-c", command], cwd=ROOT, env=environment, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, start_new_session=True)


def stop(process):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
    return process.communicate(timeout=30)


def run(command, environment=None, timeout=FIRST_BUILD_SECONDS):
    process = start(command, environment)
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        stop(process)
        raise CheckFailure(f"'{command}' did not end within {timeout} s")
    return process.returncode, out, err


def expect_one_line(command, result, wanted):
    code, _, err = result
    lines = err.strip().splitlines()
    if code == 0 or len(lines) != 1 or wanted not in lines[0]:
        raise CheckFailure(f"'{command}': expected a non-zero exit and one line with '{wanted}' on stderr, "
                            f"got exit {code} and {lines!r}")


def compile_close_helper():
    """The smoke tests' window closer (tests/smoke/close_window.cpp), compiled in build/readme: the README's
    run command builds the programs without the tests."""
    helper = os.path.join(ROOT, "build", "readme", "close_window")
    os.makedirs(os.path.dirname(helper), exist_ok=True)
    subprocess.run(["g++", "-O1", "-o", helper, os.path.join(ROOT, "tests", "smoke", "close_window.cpp"), "-lX11"],
                   check=True, timeout=SECONDS)
    return helper


def with_program(command, name):
    """The README's run command with its program replaced by name."""
    words = shlex.split(command)
    if len(words) != 2 or not words[0].endswith("run.sh"):
        raise CheckFailure(f"the README's run command is not 'scripts/run.sh <program>': '{command}'")
    return shlex.join([words[0], name])


def check_run_section():
    commands = section_commands("Run a program")
    if len(commands) != 1:
        raise CheckFailure(f"'Run a program' should show one command, shows {commands!r}")
    close_helper = compile_close_helper()
    first = True
    for program in programs():
        command = with_program(commands[0], program.name)
        process = start(command)
        try:
            windows = wait_until(f"'{command}': the window '{program.title}'",
                                 lambda: visible_windows(program.title) or process.poll() is not None,
                                 FIRST_BUILD_SECONDS if first else SECONDS)
            if process.poll() is not None:
                _, err = process.communicate()
                raise CheckFailure(f"'{command}' ended with {process.returncode} before its window showed: "
                                    f"{err.strip()[-2000:]}")
            subprocess.run([close_helper, windows[0]], check=True)
            process.wait(timeout=SECONDS)
        except (CheckFailure, subprocess.TimeoutExpired):
            stop(process)
            raise
        if process.returncode != 0:
            raise CheckFailure(f"'{command}' exited with {process.returncode} after its window was closed")
        wait_until(f"'{command}': the window gone", lambda: not visible_windows(program.title), SECONDS)
        print(f"readme: '{command}' showed its window and exited with 0")
        first = False

    command = with_program(commands[0], "no-such-program")
    expect_one_line(command, run(command), "unknown program")
    without_display = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    expect_one_line(commands[0] + " (no display)", run(commands[0], without_display), "xvfb-run -a")
    print("readme: an unknown program and a missing display each give one line")


def picture_size(path):
    """(width, height) of a PNG or GIF file from its header, of an SVG figure from its root element (in
    CSS px), of a PDF figure from its page's MediaBox (in pt)."""
    with open(path, "rb") as file:
        whole = file.read()
    head = whole[:32]
    if head.startswith(b"\x89PNG\r\n\x1a\n"):
        return struct.unpack(">II", head[16:24])
    if head.startswith((b"GIF87a", b"GIF89a")):
        return struct.unpack("<HH", head[6:10])
    svg = re.search(rb'<svg [^>]*\bwidth="(\d+)" height="(\d+)"', whole)
    if head.startswith(b"<?xml") and svg:
        return int(svg.group(1)), int(svg.group(2))
    media = re.search(rb"/MediaBox \[ *0 0 ([\d.]+) ([\d.]+) *\]", whole)
    if head.startswith(b"%PDF-") and media:
        return round(float(media.group(1))), round(float(media.group(2)))
    raise CheckFailure(f"{path} is neither a PNG, a GIF, an SVG nor a PDF figure")


def output_of(command):
    words = shlex.split(command)
    return words[words.index("-o") + 1]


def check_capture_section():
    commands = section_commands("Capture figures")
    setup = commands[0]
    picture = os.path.join(ROOT, output_of(setup))
    if os.path.exists(picture):
        raise CheckFailure(f"{picture} is in the way of the README's capture example")
    try:
        code, _, err = run(setup)
        if code != 0:
            raise CheckFailure(f"'{setup}' exited with {code}: {err.strip()}")
        if picture_size(picture) != (984, 661):
            raise CheckFailure(f"'{setup}' wrote a picture of {picture_size(picture)}, not 984 x 661")
    finally:
        if os.path.exists(picture):
            os.remove(picture)
    print(f"readme: '{setup}' wrote its picture")

    # The examples, run where the package would have put the tool: on the PATH. Synopsis lines (in
    # capitals) are not commands.
    environment = dict(os.environ, PATH=os.path.join(ROOT, "build", "default", "bin") + os.pathsep + os.environ["PATH"])
    with tempfile.TemporaryDirectory() as folder:
        for command in commands[1:]:
            if "PROGRAM" in command:
                continue
            result = subprocess.run(["bash", "-c", command], cwd=folder, env=environment, capture_output=True,
                                    text=True, timeout=SECONDS)
            if result.returncode != 0:
                raise CheckFailure(f"'{command}' exited with {result.returncode}: {result.stderr.strip()}")
            # A numbered output (--changes) names its first picture with 0.
            picture_size(os.path.join(folder, output_of(command).replace("%d", "0")))
            print(f"readme: '{command}' wrote its picture")


def first_line(process, timeout):
    """The first line the process prints on stdout ('' when it ends first), waiting at most timeout."""
    ready, _, _ = select.select([process.stdout], [], [], timeout)
    if not ready:
        raise CheckFailure(f"nothing printed within {timeout} s")
    return process.stdout.readline()


def check_browser_section():
    commands = section_commands("Run in the browser")
    command = commands[0]
    process = start(command)
    try:
        line = first_line(process, FIRST_BUILD_SECONDS)
        if not line:
            process.wait(timeout=SECONDS)
            raise CheckFailure(f"'{command}' ended with {process.returncode}: {process.stderr.read().strip()}")
        address = re.search(r"https?://\S+", line)
        if not address:
            raise CheckFailure(f"'{command}' printed no address: {line!r}")
        with urllib.request.urlopen(address.group(0), timeout=30) as response:
            page = response.read().decode("utf-8")
        if "<canvas" not in page:
            raise CheckFailure(f"{address.group(0)} served no page with a canvas")
        print(f"readme: '{command}' served {address.group(0)}")
    finally:
        stop(process)

    with socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port = taken.getsockname()[1]
        busy = f"{command} {port}"
        expect_one_line(busy, run(busy, timeout=SECONDS), str(port))
    print("readme: a taken port gives one line")


def main():
    if not os.environ.get("DISPLAY"):
        sys.exit("readme_test: needs an X server; run scripts/test-readme.sh")
    try:
        check_run_section()
        check_capture_section()
        check_browser_section()
    except (CheckFailure, subprocess.CalledProcessError, subprocess.TimeoutExpired, OSError) as failure:
        print(f"readme: FAILED: {failure}", file=sys.stderr)
        return 1
    print("readme: every command passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
