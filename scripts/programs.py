"""The list of the programs (programs.tsv) for the Python tests and tools: import it and call programs()."""
import os
from typing import NamedTuple

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "programs.tsv")


class Program(NamedTuple):
    name: str  # the executable
    folder: str  # the source folder
    title: str  # the window title
    keys: tuple  # the keys it reads, as scripts name them
    page_title: str  # the title of its web page
    index_line: str  # its line in the web index
    gallery: str  # the README's picture: the capture tool's arguments after the name, quoted as in a shell


def programs():
    """The rows of the table, in its order."""
    rows = []
    with open(TABLE, encoding="utf-8") as table:
        for line in table:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                name, folder, title, keys, page_title, index_line, gallery = line.split("\t")
                rows.append(Program(name, folder, title, tuple(keys.split()), page_title, index_line, gallery))
    return rows
