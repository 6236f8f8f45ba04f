"""The layout of every language: for each language, program and state (the first screen, after keys,
mid-animation, the supporting-text dialog open), at the default size and at 800 x 560, the visible
texts the capture tool lists must not overlap one another nor run past the client area's edge. Prints
a table of language x program x state with the texts that collide, for translators.

Usage: layout_test.py [--report] CAPTURE_TOOL PO_FOLDER [LANGUAGE...]
With no languages: each language whose PO file has a translation (the pseudo-language only when named).
English is always measured first: it is the layout the others are compared with. --report prints the
table and succeeds whatever it shows (the pseudo-language's run in CI, whose texts are longer than any
translation should be).
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
import programs  # noqa: E402

SIZES = [None, (800, 560)]  # None: the capture tool's default, the desktop window's client area


def states(program):
    """The scripts of the states the table covers, by name; a state the program has not is left out. The
    dialog opens on the first screen, the last key of its script."""
    keys = program.keys
    found = {'first screen': ''}
    found['after keys'] = 'Up*10 Down*3' if 'Up' in keys else 'Enter wait 1s Enter'
    if 'Enter' in keys:
        found['mid-animation'] = 'Enter wait 1.5s'
    found['dialog open'] = 'F3' if 'F3' in keys else 'F2'
    return found


def translated_languages(po_folder):
    languages = []
    with open(os.path.join(po_folder, 'LINGUAS'), encoding='utf-8') as linguas:
        for name in linguas.read().split():
            statistics = subprocess.run(['msgfmt', '--statistics', '-o', os.devnull,
                                         os.path.join(po_folder, name + '.po')],
                                        capture_output=True, text=True).stderr
            if not statistics.startswith('0 translated'):
                languages.append(name.replace('_', '-'))
    return languages


def ink(text):
    """The part of a text's cell that its letters cover: a cell's top holds the internal leading, its
    bottom the descent, which the lines the programs stack closely share with their neighbours."""
    top = text['y'] + text['size'] // 4
    return text['x'], top, text['x'] + text['width'], max(top, text['y'] + text['height'] - text['size'] // 5)


def overlap(a, b):
    ax0, ay0, ax1, ay1 = ink(a)
    bx0, by0, bx1, by1 = ink(b)
    return ax0 < bx1 and bx0 < ax1 and ay0 < by1 and by0 < ay1


def named(texts):
    """Each text with a name that stays the same in every language: its group (by the order the groups
    first appear in, since their names are translated too), colour and size, and its place among the
    texts that share them."""
    groups = {}
    counts = {}
    for text in texts:
        group = groups.setdefault(text.get('group', ''), len(groups))
        key = (group, text['color'], text['size'])
        counts[key] = counts.get(key, 0) + 1
        yield key + (counts[key],), text


def problems_of(listing, behind=None):
    """The texts that collide with another or reach the client area's edge (where the list cuts them),
    by the texts' names (see named) with the words to show. With `behind`, the list of the same moment
    without the dialog, the texts it lacks are the dialog's: they lie over the window's texts, which is
    no collision, but must not collide with one another."""
    width, height = listing['width'], listing['height']
    texts = list(named(t for t in listing['texts'] if t['width'] > 0 and t['height'] > 0 and t['text'].strip()))
    window_texts = {(t['text'], t['x'], t['y']) for t in behind['texts']} if behind else None

    def in_dialog(text):
        return window_texts is not None and (text['text'], text['x'], text['y']) not in window_texts

    problems = {}
    for i, (name, a) in enumerate(texts):
        if a['x'] <= 0 or a['x'] + a['width'] >= width or a['y'] + a['height'] > height:
            problems[(name,)] = f"'{a['text'][:30]}' leaves the client area"
        for other, b in texts[i + 1:]:
            if in_dialog(a) == in_dialog(b) and overlap(a, b):
                problems[(name, other)] = f"'{a['text'][:30]}' overlaps '{b['text'][:30]}'"
    return problems


def unmarked(listing):
    """The texts of the pseudo-language that are plain English words: texts the programs do not mark."""
    return {('unmarked', t['text']): f"'{t['text'][:30]}' is not marked for translation"
            for t in listing['texts'] if re.search('[A-Za-z]{2}', t['text']) and t['text'].isascii()}


def texts_of(tool, language, program, script, size, folder):
    out = os.path.join(folder, f'{language}-{program}-{abs(hash((script, size)))}.json')
    command = [tool, program, '--lang', language, '--texts', out, '--script', script]
    if size:
        command += ['--size', f'{size[0]}x{size[1]}']
    subprocess.run(command, check=True, capture_output=True)
    with open(out, encoding='utf-8') as listing:
        return json.load(listing)


def capture(tool, language, program, state, script, size, folder):
    texts = texts_of(tool, language, program, script, size, folder)
    behind = texts_of(tool, language, program, '', size, folder) if state == 'dialog open' else None
    return {**problems_of(texts, behind), **(unmarked(texts) if language == 'en-XA' else {})}


def main():
    arguments = sys.argv[1:]
    report = arguments[:1] == ['--report']
    arguments = arguments[1:] if report else arguments
    if len(arguments) < 2:
        sys.exit(__doc__)
    tool, po_folder = arguments[0], arguments[1]
    asked = arguments[2:] or translated_languages(po_folder)
    languages = ['en'] + [language for language in asked if language != 'en']
    cases = [(language, program.name, state, script, size)
             for language in languages for program in programs.programs()
             for state, script in states(program).items() for size in SIZES]
    with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = list(pool.map(lambda case: capture(tool, *case, folder), cases))
    # English is the layout the programs were drawn for: what it has already (the angle program's row
    # label wider than its room at 800 x 560) is the design, and only what a language adds counts.
    english = {(program, state, size): problems
               for (language, program, state, _, size), problems in zip(cases, results) if language == 'en'}
    failed = 0
    print(f"{'language':9} {'program':26} {'state':14} {'size':8} result")
    for (language, program, state, _, size), problems in zip(cases, results):
        size_name = f'{size[0]}x{size[1]}' if size else 'default'
        added = [words for key, words in problems.items() if key not in english[(program, state, size)]]
        print(f"{language:9} {program:26} {state:14} {size_name:8} {'pass' if not added else 'FAIL'}")
        for words in added:
            print(' ' * 10 + words)
        failed += bool(added)
    print(f'{failed} of {len(cases)} cases with texts that collide')
    return 1 if failed and not report else 0


if __name__ == '__main__':
    sys.exit(main())
