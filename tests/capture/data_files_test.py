#!/usr/bin/env python3
"""modulation-lab-capture --data, read back as a spreadsheet or a script would read it.

For a state of each program, the CSV goes through Python's csv module and the JSON through its json
module: the CSV's header names each column of the JSON with its unit, each of its rows holds the JSON's
values, every number reads as a float (a dot for the decimal point, all its digits: the same double as
the JSON's) and words stay words; ccdf has one row per criterion plotted. Usage: data_files_test.py
CAPTURE_COMMAND.
"""
import csv
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

CAPTURE = sys.argv.pop(1) if len(sys.argv) > 1 else "build/default/bin/modulation-lab-capture"

STATES = [
    ("phase-modulation", "Up*16 Enter wait 1.3s Enter"),
    ("phase-modulation", "Down*5"),
    ("ccdf", "Down*2 Up*7"),
    ("amplitude-modulation", "Down*4 Enter wait 2s Enter"),
    ("amplitude-modulation-long", "wait 1s"),
    ("angle-modulation", "wait 2.05s Enter"),
    ("angle-modulation-b", ""),
]


def capture(program, script, file):
    subprocess.run([CAPTURE, program, "--data", file, "--script", script], check=True)


def header(column):
    return f"{column['name']} ({column['unit']})" if column["unit"] else column["name"]


class DataFiles(unittest.TestCase):
    def test_the_csv_holds_the_json_values_as_numbers_and_words(self):
        with tempfile.TemporaryDirectory() as folder:
            for program, script in STATES:
                with self.subTest(program=program, script=script):
                    csv_file = os.path.join(folder, "data.csv")
                    json_file = os.path.join(folder, "data.json")
                    capture(program, script, csv_file)
                    capture(program, script, json_file)
                    with open(json_file, encoding="utf-8") as file:
                        data = json.load(file)
                    with open(csv_file, newline="", encoding="utf-8") as file:
                        rows = list(csv.reader(file))
                    self.check(data, rows)

    def check(self, data, rows):
        quantities, table = data["quantities"], data["table"]
        self.assertEqual(rows[0], [header(c) for c in quantities["columns"] + table["columns"]])
        self.assertEqual(len(rows) - 1, max(len(table["rows"]), 1))
        for n, row in enumerate(rows[1:]):
            values = quantities["rows"][0] + (table["rows"][n] if table["rows"] else [])
            self.assertEqual(len(row), len(values))
            for field, value in zip(row, values):
                if isinstance(value["value"], str):
                    self.assertEqual(field, value["value"])
                elif value["value"] is None:
                    self.assertEqual(field, "")
                    self.assertTrue(math.isinf(float(value["shown"].replace("infinity", "inf"))))
                else:
                    self.assertNotIn(",", field)
                    self.assertEqual(float(field), value["value"], field)

    def test_ccdf_has_a_row_for_each_criterion_plotted(self):
        with tempfile.TemporaryDirectory() as folder:
            file = os.path.join(folder, "ccdf.csv")
            # From 3 dB down to 2.4 dB and up to 4.5 dB: the criteria 0.8 to 1.5, each once.
            capture("ccdf", "Down*2 Up*7", file)
            with open(file, newline="", encoding="utf-8") as data:
                rows = list(csv.DictReader(data))
            criteria = [float(row["Peak criterion (divisions above the average line)"]) for row in rows]
            self.assertEqual([round(c, 9) for c in criteria], [0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5])
            self.assertEqual({row["Points plotted"] for row in rows}, {"8"})
            self.assertEqual(float(rows[2]["Time at or above the criterion (%)"]), 28.6)
            self.assertEqual(rows[2]["Samples at or above the criterion (of 1001)"], "286")


if __name__ == "__main__":
    unittest.main()
