#!/usr/bin/env python3
"""The menu entries, the metainfo and the Windows installer's words in another language, from a PO file.

A small catalogue (German, with an empty, a fuzzy and a broken entry beside good ones) goes through what
the build does with the real ones: msgfmt --desktop and --xml over the build's English desktop entry and
metainfo, and packaging/windows/installer_strings.py. The results must carry the translations where the
catalogue has good ones and the English elsewhere, and pass the checks the packages must pass
(desktop-file-validate, appstreamcli validate). Usage: translated_files_test.py <build folder>
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
INSTALLER_STRINGS = os.path.join(ROOT, "packaging", "windows", "installer_strings.py")
NEWER_INSTALLED = ("Modulation Lab {installed} is installed, which is newer than this installer's {version}.\\n\\n"
                   "To install {version}, uninstall Modulation Lab {installed} first.")

CATALOGUE = r'''msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Language: de\n"

msgid "Phase Modulation"
msgstr "Phasenmodulation"

msgid "Bessel Spectrum and Phasors"
msgstr ""

#, fuzzy
msgid "See the Bessel-function spectrum and the phasor chain of a phase-modulated carrier"
msgstr "Falsch"

msgid "modulation;phase;PM;Bessel;spectrum;phasor;sideband;radio;"
msgstr "Modulation;Phase;PM;Bessel;Spektrum;Zeiger;Seitenband;Funk;"

msgid "Interactive teaching programs about radio-frequency modulation"
msgstr "Interaktive Lehrprogramme zur \"Hochfrequenz\"-Modulation"

msgid "spectrum"
msgstr "Spektrum"

msgid "%s"
msgstr "%s"

msgid "''' + NEWER_INSTALLED + r'''"
msgstr "Modulation Lab {installed} ist installiert, neuer als {version} (100 $)."
'''


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True)


class TranslatedFiles(unittest.TestCase):
    build = None

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="modlab-translated-")
        self.po = os.path.join(self.folder, "po")
        os.mkdir(self.po)
        with open(os.path.join(self.po, "LINGUAS"), "w", encoding="utf-8") as linguas:
            linguas.write("de\n")
        with open(os.path.join(self.po, "de.po"), "w", encoding="utf-8") as catalogue:
            catalogue.write(CATALOGUE)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def translated(self, kind, english):
        output = os.path.join(self.folder, os.path.basename(english))
        run("msgfmt", kind, "--template=" + english, "-d", self.po, "-o", output)
        with open(output, encoding="utf-8") as translated:
            return output, translated.read()

    def test_desktop_entry(self):
        english = glob.glob(os.path.join(self.build, "packaging", "english", "*.PhaseModulation.desktop"))[0]
        output, text = self.translated("--desktop", english)
        self.assertIn("\nName[de]=Phasenmodulation\n", text)
        self.assertIn("\nKeywords[de]=Modulation;Phase;PM;Bessel;Spektrum;Zeiger;Seitenband;Funk;\n", text)
        self.assertNotIn("GenericName[de]", text, "an empty entry is the English alone")
        self.assertNotIn("Comment[de]", text, "a fuzzy entry is the English alone")
        if shutil.which("desktop-file-validate"):
            run("desktop-file-validate", output)

    def test_metainfo(self):
        english = glob.glob(os.path.join(self.build, "packaging", "english", "*.metainfo.xml"))[0]
        output, text = self.translated("--xml", english)
        self.assertIn('<summary xml:lang="de">Interaktive Lehrprogramme zur "Hochfrequenz"-Modulation</summary>', text)
        self.assertIn('<keyword xml:lang="de">Spektrum</keyword>', text)
        if shutil.which("appstreamcli"):
            run("appstreamcli", "validate", "--no-net", output)

    def installer_strings(self):
        output = os.path.join(self.folder, "strings.nsh")
        warnings = run(sys.executable, INSTALLER_STRINGS, self.po, output).stderr
        with open(output, encoding="utf-8") as strings:
            return {line.split()[2]: line.split(" ", 3)[3] for line in strings if line.startswith("LangString")}, warnings

    def test_installer_strings(self):
        strings, warnings = self.installer_strings()
        self.assertEqual(strings["${LANG_ENGLISH}"].rstrip("\n"),
                         '"Modulation Lab $0 is installed, which is newer than this installer\'s ${VERSION}.'
                         '$\\r$\\n$\\r$\\nTo install ${VERSION}, uninstall Modulation Lab $0 first."')
        self.assertEqual(strings["${LANG_GERMAN}"].rstrip("\n"),
                         '"Modulation Lab $0 ist installiert, neuer als ${VERSION} (100 $$)."')
        self.assertEqual(warnings, "")

    def test_installer_strings_broken_placeholder(self):
        path = os.path.join(self.po, "de.po")
        with open(path, encoding="utf-8") as catalogue:
            text = catalogue.read().replace("neuer als {version}", "neuer als {versión}")
        with open(path, "w", encoding="utf-8") as catalogue:
            catalogue.write(text)
        strings, warnings = self.installer_strings()
        self.assertEqual(strings["${LANG_GERMAN}"], strings["${LANG_ENGLISH}"], "the English instead")
        self.assertIn("NEWER_INSTALLED", warnings)


if __name__ == "__main__":
    TranslatedFiles.build = sys.argv.pop(1)
    unittest.main()
