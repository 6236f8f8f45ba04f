#!/usr/bin/env python3
"""The desktop program in the language its environment asks for, in a real window (run inside an X
server of its own): with LANG=en_XA.UTF-8 the window's title is the pseudo-language's, in its brackets;
with LANGUAGE listing it but a C locale, the English title, as gettext does. Each program is closed as a
window manager's close button closes it and must exit with code 0.

Usage: desktop_language_test.py PROGRAM ENGLISH_TITLE CLOSE_HELPER
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from real_window import (  # noqa: E402
    STARTUP_TIMEOUT_SECONDS, Program, exit_code, find_window, run, wait_until)


def pseudo_language_window(program):
    """The visible window whose title opens with the pseudo-language's bracket."""
    def search():
        program.check_alive("before its window showed")
        found = run("xdotool", "search", "--onlyvisible", "--name", r"^\[", check=False).stdout.split()
        return found[0].decode() if len(found) == 1 else None
    return wait_until("a window titled in the pseudo-language", search, timeout=STARTUP_TIMEOUT_SECONDS)


def check_language(program_path, environment, find, close_helper):
    # Only the variables given choose: the test's own environment's language must not.
    cleared = {name: "" for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")}
    program = Program(program_path, dict(cleared, **environment))
    try:
        program.close_window(close_helper, find(program))
    finally:
        program.kill()
    print(f"{environment}: its window found and closed")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program_path, english, close_helper = sys.argv[1:]

    def check():
        check_language(program_path, {"LANG": "en_XA.UTF-8"}, pseudo_language_window, close_helper)
        check_language(program_path, {"LANG": "C", "LANGUAGE": "en_XA"},
                       lambda program: find_window(english, program), close_helper)

    return exit_code(check)


if __name__ == "__main__":
    sys.exit(main())
