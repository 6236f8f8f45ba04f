#!/usr/bin/env python3
"""Each program's keys in programs.tsv are the keys its window procedure acts on, and keys.tsv has them.

The check reads the sources: a program's window procedure (main.cpp) passes the keys of its WM_KEYDOWN
case to the controller and swallows every other one, and the controller's handleKey has a case for each
key it acts on. Both lists must be the program's keys in programs.tsv, as keys.tsv names their virtual
keys; so a page never shows a button the program ignores, nor lacks one for a key it reads, and a link
presses only keys the program reads. (Sending each key to each program instead would need a state for
every key in which it shows: F1 changes nothing at the start, the arrows of amplitude-modulation-long
only count before its sweep's first step, and a key sent while a dialog is open reaches the dialog.)
"""
import os
import re
import sys
import unittest

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from programs import programs  # noqa: E402


def virtual_keys_by_script_name():
    """keys.tsv: each script name with the win32.h name of its virtual key."""
    keys = {}
    with open(os.path.join(ROOT, "keys.tsv"), encoding="utf-8") as table:
        for line in table:
            if line.strip() and not line.startswith("#"):
                fields = line.rstrip("\n").split("\t")
                keys[fields[0]] = fields[1]
    return keys


def read(folder, file):
    with open(os.path.join(ROOT, folder, file), encoding="utf-8") as source:
        return source.read()


def window_procedure_keys(folder):
    """The virtual keys named in the WM_KEYDOWN case of the program's window procedure."""
    found = re.search(r"case WM_KEYDOWN:(.*?)(?:case WM_\w+:|\n}\n)", read(folder, "main.cpp"), re.S)
    return set(re.findall(r"\bVK_\w+", found.group(1))) if found else set()


def controller_keys(folder):
    """The virtual keys the controller's handleKey has a case for."""
    found = re.search(r"\nvoid handleKey\(.*?\n}\n", read(folder, "controller.cpp"), re.S)
    return set(re.findall(r"case (VK_\w+):", found.group(0))) if found else set()


class ProgramKeys(unittest.TestCase):
    def test_each_program_reads_the_keys_programs_tsv_gives_it(self):
        table = virtual_keys_by_script_name()
        names = {virtual_key: name for name, virtual_key in table.items()}
        for program in programs():
            with self.subTest(program=program.name):
                missing = [key for key in program.keys if key not in table]
                self.assertEqual(missing, [], f"programs.tsv gives {program.name} keys that keys.tsv lacks")
                listed = {table[key] for key in program.keys}
                for where, read_keys in (("the WM_KEYDOWN case of main.cpp", window_procedure_keys),
                                         ("handleKey in controller.cpp", controller_keys)):
                    acted_on = read_keys(program.folder)
                    self.assertTrue(acted_on, f"{program.folder}: found no keys in {where}")
                    self.assertEqual(
                        sorted(names.get(key, key) for key in acted_on), sorted(program.keys),
                        f"{program.name}: {where} acts on other keys than programs.tsv lists "
                        "(a key there that keys.tsv lacks is shown by its VK_ name)")


if __name__ == "__main__":
    unittest.main()
