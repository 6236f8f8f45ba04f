"""Reads the entries of a gettext PO file or template: comments, flags, context, English and translation.

Enough of the format for the build's own checks and for the pseudo-language; msgfmt stays the judge of
a file's syntax.
"""
import ast


class Entry:
    def __init__(self):
        self.comments = []  # the lines before the keywords, '#' included
        self.context = None
        self.english = None
        self.translation = None
        self.obsolete = False

    def extracted_comments(self):
        return [line[3:] for line in self.comments if line.startswith('#. ')]


def _unquote(text):
    # A PO string is a C string; the escapes PO uses (\\ \" \n \r \t) are Python's too.
    return ast.literal_eval(text)


def read_entries(path):
    entries = []
    entry = Entry()
    field = None
    with open(path, encoding='utf-8') as source:
        for raw in source:
            line = raw.rstrip('\n')
            if line.startswith('#~'):
                entry.obsolete = True
                continue
            if not line.strip():
                if entry.english is not None:
                    entries.append(entry)
                entry, field = Entry(), None
                continue
            if line.startswith('#'):
                if entry.english is not None:
                    entries.append(entry)
                    entry, field = Entry(), None
                entry.comments.append(line)
                continue
            keyword, _, rest = line.partition(' ')
            if line.startswith('"'):
                setattr(entry, field, getattr(entry, field) + _unquote(line))
                continue
            field = {'msgctxt': 'context', 'msgid': 'english', 'msgstr': 'translation'}.get(keyword)
            if field is None:
                raise SystemExit(f'{path}: cannot read "{line}"')
            setattr(entry, field, _unquote(rest))
    if entry.english is not None:
        entries.append(entry)
    return [e for e in entries if not e.obsolete]


def quote(text):
    escaped = (text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n')
               .replace('\r', '\\r').replace('\t', '\\t'))
    return '"' + escaped + '"'
