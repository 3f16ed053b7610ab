#!/usr/bin/env python3
"""Reads the grid's HTML export with Python's own html.parser (an
independent reader) and checks the table: one header row with the column
captions, one row per grid row with each cell's text, entities decoded back
to the original characters, an empty cell as a no-break space, and CR LF
line ends.

    check_html_export.py GRID_HTML_EXPORT_EXE
"""
import os
import subprocess
import sys
import tempfile
from html.parser import HTMLParser

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests'))
from loadscale import LOAD_SCALE  # noqa: E402


class TableReader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = []
        self.rows = []
        self.cell = None

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        if tag == 'tr':
            self.rows.append([])
        elif tag in ('td', 'th'):
            self.cell = ''

    def handle_endtag(self, tag):
        if tag in ('td', 'th'):
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def export(exe, *args):
    source = os.environ['GW_SOURCE_DIR']
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'grid.html')
        run = subprocess.run([os.path.join(source, 'tools', 'wine-run.sh'), exe, 'Z:' + path, *args],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120 * LOAD_SCALE)
        if run.returncode != 0:
            raise SystemExit(f'export failed ({run.returncode}): {run.stdout.decode(errors="replace")}')
        with open(path, 'rb') as f:
            return f.read().decode('utf-8')


def main():
    exe = sys.argv[1]
    failures = []
    header = ['Name <first> & "last"', 'Count', 'Note']
    cases = [
        ((), [['a<b', '3', 'Tom & "Jerry"'], ['plain', '12', '\xa0'], ['x > y', '7', "it's <b>bold</b>"]]),
        (('sorted',), [['plain', '12', '\xa0'], ['x > y', '7', "it's <b>bold</b>"], ['a<b', '3', 'Tom & "Jerry"']]),
    ]
    for args, rows in cases:
        text = export(exe, *args)
        reader = TableReader()
        reader.feed(text)
        reader.close()
        if not text.startswith('<TABLE BORDER=1>\r\n') or not text.endswith('</TABLE>\r\n'):
            failures.append(f'{args}: table tags or line ends: {text[:20]!r}...{text[-12:]!r}')
        if '\n' in text.replace('\r\n', ''):
            failures.append(f'{args}: a bare line feed')
        # Markup in the data must stay data: only the table's own tags.
        unexpected = sorted(set(reader.tags) - {'table', 'tr', 'th', 'td'})
        if unexpected:
            failures.append(f'{args}: tags from cell texts: {unexpected}')
        expected = [header] + rows
        if reader.rows != expected:
            failures.append(f'{args}: rows {reader.rows!r}, expected {expected!r}')
    for f in failures:
        print('FAIL:', f)
    print('ok' if not failures else f'{len(failures)} failure(s)')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
