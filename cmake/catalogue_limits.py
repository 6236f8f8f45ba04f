"""Refuses a translation longer than the buffer its text is copied into. The source says the limit
beside the buffer, in a comment for translators ("Translators: at most N bytes"); the lines a program
draws with drawTextLine, whose buffer holds 1024 bytes, have that limit without a comment. The
supporting texts and the descriptions, which go into strings, have none.

Usage: catalogue_limits.py TEMPLATE.pot LANGUAGE.po   (exit 1 with a line per text too long)
"""
import re
import sys

import po_file

LIMIT = re.compile(r'Translators:.*\bat most (\d+) bytes')
LINE_BUFFER = 1024
UNLIMITED = ('supporting_text.cpp', 'description.cpp', 'describing.cpp', 'supporting_text_dialog.cpp')


def limit_of(entry):
    for comment in entry.extracted_comments():
        found = LIMIT.search(comment)
        if found:
            return int(found.group(1))
    places = [word for line in entry.comments if line.startswith('#:') for word in line[2:].split()]
    if places and all(place.split(':')[0].endswith(UNLIMITED) for place in places):
        return None
    return LINE_BUFFER


def main(template, catalogue):
    limits = {(e.context, e.english): limit_of(e) for e in po_file.read_entries(template)}
    problems = []
    for entry in po_file.read_entries(catalogue):
        limit = limits.get((entry.context, entry.english))
        size = len(entry.translation.encode('utf-8'))
        if limit is not None and size > limit:
            problems.append(f'{catalogue}: the translation of "{entry.english}" has {size} bytes; its '
                            f'buffer holds {limit}')
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
