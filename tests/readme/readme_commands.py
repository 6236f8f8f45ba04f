#!/usr/bin/env python3
"""The commands of README.md's fenced shell blocks, as a reader copies them.

A section is named by the start of its heading ("Run a program"); its commands are the lines of its
```sh blocks, with trailing comments dropped and continued lines joined. Used by the README test and by
scripts/test-packages.sh:  tests/readme/readme_commands.py "Packages"   prints the section's commands.
"""
import os
import re
import sys

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")


def section_commands(heading_start, readme=README):
    """The commands of every sh block under the first `## ` heading that starts with heading_start."""
    with open(readme, encoding="utf-8") as file:
        text = file.read()
    sections = re.split(r"^## ", text, flags=re.MULTILINE)
    section = next((s for s in sections[1:] if s.startswith(heading_start)), None)
    if section is None:
        raise LookupError(f"README.md has no section whose heading starts with '{heading_start}'")
    commands = []
    for block in re.findall(r"^```sh\n(.*?)^```", section, flags=re.MULTILINE | re.DOTALL):
        pending = ""
        for line in block.splitlines():
            line = pending + without_comment(line).strip()
            if line.endswith("\\"):
                pending = line[:-1].rstrip() + " "
                continue
            pending = ""
            if line:
                commands.append(line)
    return commands


def without_comment(line):
    """The line up to a `#` that starts a shell comment: outside quotes, at the start or after white space."""
    quote = None
    for index, character in enumerate(line):
        if quote:
            quote = None if character == quote else quote
        elif character in "'\"":
            quote = character
        elif character == "#" and (index == 0 or line[index - 1].isspace()):
            return line[:index]
    return line


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: tests/readme/readme_commands.py <start of a README heading>")
    try:
        print("\n".join(section_commands(sys.argv[1])))
    except LookupError as error:
        sys.exit(f"readme_commands: {error}")
