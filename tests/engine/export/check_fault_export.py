#!/usr/bin/python3
"""Reads the two items that ExportFaultStore captured from faultstore/ with
Python's email package and checks how the export treated each awkward part."""
import email
import email.policy
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
from mailchecks import attached_chain, attached_messages, check, finish  # noqa: E402


def load(capture, n):
    d = os.path.join(capture, str(n))
    name = open(os.path.join(d, 'eml-name.txt'), encoding='utf-8').read()
    raw = open(os.path.join(d, name), 'rb').read()
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    check(not msg.defects, f'item {n}: defects {msg.defects}')
    return d, msg


def main():
    capture, files = sys.argv[1], sys.argv[2]
    d, msg = load(capture, 1)
    check(msg['Subject'] == 'Names\twith a tab', f'subject {msg["Subject"]!r}')
    check([a.addr_spec for a in msg['To'].addresses] == ['john@example.test'], f'To {msg["To"]}')
    text = open(os.path.join(d, 'item.t'), 'rb').read().decode('utf-16-le').split('\r\n')
    check(text[4] == 'To : Smith  John <john@example.test>;', f'item text To line {text[4]!r}')
    body = next((line for line in text[8:] if line.startswith('Body : ')), None)
    check(body == 'Body : Outer body line one.', f'body line {body!r}')

    parts = {p.get_filename(): p for p in msg.iter_attachments()}
    def data(name):
        return open(os.path.join(files, name), 'rb').read()
    for name, source in (('TEXTBOOK.PDF', 'textbook.pdf'), ('ctrlz.bin', 'ctrlz.bin'), ('breaks.txt', 'breaks.txt'),
                         ('Mimesis.txt', 'mimesis.txt')):
        check(name in parts and parts[name].get_payload(decode=True) == data(source), f'attachment {name}')
    # Names that cannot be file names are saved under GUID names and keep their own names in the message.
    info = open(os.path.join(d, 'AttachmentNamesInfo.txt'), 'rb').read().decode('utf-8').split('\r\n')
    pairs = dict(zip(info[0::2], info[1::2]))
    long_name = 'L' * 130 + '.txt'
    for own, source in (('a<b>.txt', 'plain.txt'), ('отчёт?.txt', 'plain2.txt'), (long_name, 'plain3.txt')):
        check(own in pairs.values(), f'AttachmentNamesInfo.txt lacks {own!r}: {pairs}')
        check(own in parts and parts[own].get_payload(decode=True) == data(source), f'attachment {own!r}')
    check(not any(n and re.fullmatch(r'\{[0-9A-F-]{36}\}\.dat', n) for n in parts), f'GUID names shown: {list(parts)}')
    inner = attached_messages(msg)
    # The same message attached twice: two parts, each read from its copy when it was attached (the
    # second copy, of the same name, replaced the first afterwards).
    check(len(inner) == 2, 'attached messages')
    check(len({p.get_filename() for p in inner}) == 1, f'attached message names {[p.get_filename() for p in inner]}')
    for n, part in enumerate(inner):
        check(part.get_filename().lstrip('(0123456789)').startswith('Minutes;'), f'copy {n} {part.get_filename()!r}')
    if inner:
        name = inner[0].get_filename()
        check(name.endswith('.eml') and '\t' not in name and len(name) <= 124, f'attached message name {name!r}')
        check(name.startswith('Minutes; very long subject'), f'attached message name {name!r}')
        m = inner[0].get_content()
        html = m.get_body(preferencelist=('html',))
        check(html is not None, 'inner HTML body')
        if html is not None:
            content = html.get_content()
            check('Привет, мир!' in content and 'Вторая строка' in content, f'inner HTML text {content!r}')
            check(content.count('\n') >= 6, 'inner HTML lost its line breaks')
            check('charset=windows-1251' not in content.lower(), 'inner HTML still declares windows-1251')
    check(len(list(msg.iter_attachments())) == 9, f'attachments: {sorted(map(str, parts))}')

    d, msg = load(capture, 2)
    names = [p.get_filename() for p in msg.iter_attachments()]
    check(names == ['present.txt'], f'item 2 attachments {names}')
    check(msg.get_body(preferencelist=('plain',)).get_content().startswith('The second file is gone.'), 'item 2 body')
    report = open(os.path.join(d, 'report.t'), 'rb').read().decode('utf-16-le').split('\r\n')
    check(report[0] == 'Id : FX-02', f'item 2 report {report}')
    check(any(line.startswith('Missing : attachment "missing.txt" could not be saved: ') and
              line.endswith('\\files\\not-in-the-store.txt of the attachment is missing') for line in report),
          f'item 2 report {report}')

    # Hostile names: every attachment is there under its own name (control characters as blanks),
    # with its content; the empty one is an empty attachment; names equal but for case stay two.
    d, msg = load(capture, 4)
    parts = [(p.get_filename(), p.get_payload(decode=True)) for p in msg.iter_attachments()]
    expected = [('..\\..\\planted-up.txt', 'plain.txt'), ('..\\..\\..\\planted-up3.txt', 'plain2.txt'),
                ('../../planted-slash.txt', 'plain3.txt'), ('C:\\gw-planted-abs.txt', 'plain.txt'),
                ('\\\\server\\share\\unc.txt', 'plain2.txt'), ('nul ..\\..\\planted-nul.txt', 'plain3.txt'),
                ('CON', 'plain.txt'), ('NUL.txt', 'plain2.txt'), ('..', 'plain3.txt'), ('N' * 296 + '.txt', 'plain.txt'),
                ('empty.txt', 'empty.txt'), ('same.txt', 'plain.txt'), ('SAME.txt', 'plain2.txt')]
    check([n for n, _ in parts] == [n for n, _ in expected], f'item 4 attachment names {[n for n, _ in parts]}')
    for (name, payload), (_, source) in zip(parts, expected):
        check(payload == data(source), f'item 4 content of {name!r}: {payload!r}')
    report = open(os.path.join(d, 'report.t'), 'rb').read().decode('utf-16-le').split('\r\n')
    check(report[0] == 'Id : FX-04' and not any(r.startswith('Missing') for r in report), f'item 4 report {report}')
    text = open(os.path.join(d, 'item.t'), 'rb').read().decode('utf-16-le')
    check('Before the NUL\0after the NUL.' in text, 'item 4: the body was cut at its NUL')

    # Attached messages 40 deep are kept, the one below is cut and reported; no date is invented.
    d, msg = load(capture, 5)
    chain = attached_chain(msg)
    for depth, part in enumerate(chain, 1):
        check(str(part['Subject']) == f'Level {depth}', f'level {depth}: subject {part["Subject"]!r}')
    check(len(chain) == 40, f'attached messages kept {len(chain)} deep')
    report = open(os.path.join(d, 'report.t'), 'rb').read().decode('utf-16-le').split('\r\n')
    check('Missing : an attached message nested more than 40 levels deep was left out' in report, f'item 5 report {report}')
    text = open(os.path.join(d, 'item.t'), 'rb').read().decode('utf-16-le').split('\r\n')
    check(text[1] == 'Creation Date : ', f'item 5 date line {text[1]!r}')
    check(msg['Date'] is None, f'item 5 has no date and got one: {msg["Date"]!r}')
    part = msg
    for level in range(1, 4):
        part = attached_messages(part)[0].get_content()
        check(part['Date'] is not None and part['Date'].datetime.day == 1 + level % 28 and part['Date'].datetime.month == 6,
              f'level {level}: date {part["Date"]!r}')

    return finish(lambda n: f'fault store: {n} failures')


if __name__ == '__main__':
    sys.exit(main())
