"""Writes the Windows installer's own words in English and in every language of po/LINGUAS as NSIS
language strings (LangString), from the PO files: an untranslated, fuzzy or broken entry is the English.
NSIS's own pages (licence, folder, progress, finish) come in the same languages from NSIS's language
files (MUI_LANGUAGE in NSIS.template.in), and the installer takes the one of the user's display language.

Usage: installer_strings.py PO_FOLDER OUTPUT.nsh
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'cmake'))
import po_file  # noqa: E402


def trNoop(english):
    """Marks a text for the message template (scripts/update-po.sh)."""
    return english


# Each string's name, its English, and what each {placeholder} is in the installer's script.
STRINGS = [
    ('NEWER_INSTALLED',
     # Translators: {installed} and {version} are version numbers, such as 1.2.0.
     trNoop("Modulation Lab {installed} is installed, which is newer than this installer's {version}.\n\n"
            "To install {version}, uninstall Modulation Lab {installed} first."),
     {'installed': '$0', 'version': '${VERSION}'}),
]

# NSIS's name of each language of ours.
NSIS_LANGUAGES = {'de': 'GERMAN', 'es': 'SPANISH', 'fr': 'FRENCH', 'it': 'ITALIAN', 'pt_BR': 'PORTUGUESEBR',
                  'ru': 'RUSSIAN', 'zh_CN': 'SIMPCHINESE', 'ja': 'JAPANESE'}
PLACEHOLDER = re.compile(r'\{\w+\}')


def translations(po):
    found = {}
    for entry in po_file.read_entries(po):
        fuzzy = any(line.startswith('#,') and 'fuzzy' in line for line in entry.comments)
        if entry.context is None and entry.translation and not fuzzy:
            found[entry.english] = entry.translation
    return found


def nsis_string(text, values):
    """`text` as an NSIS string between double quotes, each {placeholder} as the script's variable."""
    escaped = text.replace('$', '$$').replace('"', '$\\"').replace('\r', '').replace('\n', '$\\r$\\n')
    return '"' + PLACEHOLDER.sub(lambda match: values[match.group(0)[1:-1]], escaped) + '"'


def lang_strings(language, translated):
    lines = []
    for name, english, values in STRINGS:
        text = translated.get(english, english)
        if set(PLACEHOLDER.findall(text)) != set(PLACEHOLDER.findall(english)):
            print(f'installer_strings: the {language} text of {name} does not hold the placeholders of the '
                  'English: the installer shows the English', file=sys.stderr)
            text = english
        lines.append(f'LangString {name} ${{LANG_{language}}} {nsis_string(text, values)}')
    return lines


def main(po_folder, output):
    lines = ['; The installer\'s own words in each language, written by packaging/windows/installer_strings.py.']
    lines += lang_strings('ENGLISH', {})
    with open(os.path.join(po_folder, 'LINGUAS'), encoding='utf-8') as linguas:
        languages = [line.strip() for line in linguas if re.fullmatch(r'[A-Za-z_]+', line.strip())]
    for language in languages:
        if language not in NSIS_LANGUAGES:
            sys.exit(f'installer_strings: po/LINGUAS names {language}, which has no NSIS language here')
        lines += lang_strings(NSIS_LANGUAGES[language], translations(os.path.join(po_folder, language + '.po')))
    with open(output, 'w', encoding='utf-8') as out:
        out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
