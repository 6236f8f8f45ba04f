"""Writes the pseudo-language en_XA from the message template: every letter accented, every text about
40 % longer, in brackets, with printf directives, the pages' {placeholders}, line breaks and the white
space around a text kept, so that a text the programs forgot to mark shows up plain and a layout too
tight for longer words shows.

Usage: pseudo_language.py TEMPLATE.pot OUTPUT.po
"""
import re
import sys

import po_file

ACCENTED = dict(zip('abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ',
                    'áƀçðéƒĝĥîĵķļḿñöþǫŕšţûṽŵẋýžÅƁÇÐÉƑĜĤÎĴĶĻḾÑÖÞǪŔŠŢÛṼŴẊÝŽ'))
# The padding that makes a text longer, accented words of their own.
FILLER = 'ŀöŕéḿ îþšûḿ ðöŀöŕ šîţ åḿéţ çöñšéçţéţûŕ åðîþîšçîñĝ éļîţ '
DIRECTIVE = re.compile(r'%(?:%|[-+ #0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|q|j|z|t)?[diouxXeEfFgGaAcspn])')


# The pages' placeholders ({title}, {key}), which the page fills in, stay as they are.
PLACEHOLDER = re.compile(r'(\{\w+\})')


def accent_letters(text):
    return ''.join(piece if PLACEHOLDER.fullmatch(piece) else ''.join(ACCENTED.get(c, c) for c in piece)
                   for piece in PLACEHOLDER.split(text))


def accent(text, is_format):
    pieces = DIRECTIVE.split(text) if is_format else [text]
    directives = DIRECTIVE.findall(text) if is_format else []
    out = accent_letters(pieces[0])
    for directive, piece in zip(directives, pieces[1:]):
        out += directive + accent_letters(piece)
    return out


def pseudo(text, is_format):
    # White space and line breaks at either end stay outside the brackets, where the layout needs them.
    body = text.strip()
    if not body:
        return text
    lead = text[:len(text) - len(text.lstrip())]
    trail = text[len(text.rstrip()):]
    padding = round(len(body) * 0.4)
    filler = (FILLER * (padding // len(FILLER) + 1))[:padding].rstrip()
    return lead + '[' + accent(body, is_format) + (' ' + filler if filler else '') + ']' + trail


def main(template, output):
    lines = ['# The pseudo-language, made from the template at build time; do not edit.',
             'msgid ""', 'msgstr ""',
             '"Project-Id-Version: Modulation Lab\\n"', '"PO-Revision-Date: 2026-01-01 00:00+0000\\n"',
             '"Last-Translator: the build\\n"', '"Language-Team: none\\n"',
             '"Language: en_XA\\n"', '"MIME-Version: 1.0\\n"',
             '"Content-Type: text/plain; charset=UTF-8\\n"', '"Content-Transfer-Encoding: 8bit\\n"', '']
    for entry in po_file.read_entries(template):
        if entry.english == '':
            continue
        flags = [line for line in entry.comments if line.startswith('#,')]
        is_format = any('c-format' in line and 'no-c-format' not in line for line in flags)
        lines += flags
        if entry.context is not None:
            lines.append('msgctxt ' + po_file.quote(entry.context))
        lines.append('msgid ' + po_file.quote(entry.english))
        lines.append('msgstr ' + po_file.quote(pseudo(entry.english, is_format)))
        lines.append('')
    with open(output, 'w', encoding='utf-8') as out:
        out.write('\n'.join(lines))


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
