#!/usr/bin/python3
"""Reads every message that CdoMessageTest composed with Python's email package
and checks it against the manifest written beside it."""
import email
import email.policy
import glob
import json
import os
import sys
import re
from email.utils import getaddresses, parseaddr

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def split_input_addresses(text):
    # The composer takes ',' and ';' outside quotes and angle brackets as separators.
    items, cur, quoted, angle = [], '', False, 0
    for c in text:
        if c == '"':
            quoted = not quoted
        if not quoted and c == '<':
            angle += 1
        if not quoted and c == '>' and angle:
            angle -= 1
        if not quoted and not angle and c in ',;':
            items.append(cur)
            cur = ''
        else:
            cur += c
    items.append(cur)
    return [parseaddr(i) for i in items if i.strip()]


def one_line(text):
    return re.sub('[\r\n]', ' ', text)


def normalise(text):
    return text.replace('\r\n', '\n').replace('\r', '\n')


def check_case(outdir, manifest):
    name = manifest['eml']
    raw = open(os.path.join(outdir, name), 'rb').read()
    for lineno, line in enumerate(raw.split(b'\r\n')):
        check(len(line) <= 998, f'{name}: line {lineno} longer than 998 bytes')
    check(b'\n' not in raw.replace(b'\r\n', b''), f'{name}: bare LF in output')
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    check(not msg.defects, f'{name}: defects {msg.defects}')
    inp = manifest['input']

    check(str(msg.get('Subject', '')) == one_line(inp['subject']),
          f"{name}: subject {msg.get('Subject')!r} != {inp['subject']!r}")
    for field, key in (('From', 'from'), ('To', 'to'), ('Cc', 'cc'), ('Bcc', 'bcc')):
        want = [(n, a) for n, a in split_input_addresses(inp[key])]
        got = getaddresses(msg.get_all(field, []))
        check([a for _, a in got] == [a for _, a in want], f'{name}: {field} addresses {got} != {want}')
        check([n for n, _ in got] == [n for n, _ in want], f'{name}: {field} names {got} != {want}')
    for hdr in msg.keys():
        check(hdr.lower() in ('from', 'to', 'cc', 'bcc', 'subject', 'date', 'mime-version', 'content-type',
                              'content-transfer-encoding'), f'{name}: unexpected header {hdr}')
    check(msg['MIME-Version'] == '1.0', f'{name}: MIME-Version')
    check(msg['Date'] is not None and msg['Date'].datetime is not None, f'{name}: Date')

    body_type = 'text/html' if inp['html'] else 'text/plain'
    body = msg.get_body(preferencelist=('html',) if inp['html'] else ('plain',))
    check(body is not None and body.get_content_type() == body_type, f'{name}: body type')
    if body is not None:
        check(normalise(body.get_content()) == normalise(inp['body']),
              f'{name}: body {body.get_content()!r} != {inp["body"]!r}')

    atts = list(msg.iter_attachments())
    check(len(atts) == len(inp['attachments']), f'{name}: {len(atts)} attachments, want {len(inp["attachments"])}')
    for part, fname in zip(atts, inp['attachments']):
        check(part.get_filename() == fname, f'{name}: filename {part.get_filename()!r} != {fname!r}')
        data = open(os.path.join(outdir, fname), 'rb').read()
        if fname.lower().endswith('.eml'):
            check(part.get_content_type() == 'message/rfc822', f'{name}: {fname} not message/rfc822')
            inner = part.get_content()
            want = email.message_from_bytes(data, policy=email.policy.default)
            check(inner['Subject'] == want['Subject'], f'{name}: inner subject {inner["Subject"]!r}')
            check(normalise(inner.get_content()) == normalise(want.get_content()), f'{name}: inner body')
        else:
            check(part.get_payload(decode=True) == data, f'{name}: {fname} content differs')

    exp = manifest.get('expect')
    if exp:
        check(exp['subject'] == str(msg['Subject']), f'{name}: expected subject')
        for key, field in (('from', 'From'), ('to', 'To'), ('cc', 'Cc'), ('bcc', 'Bcc')):
            got = [list(x) for x in getaddresses(msg.get_all(field, []))]
            check(got == exp[key], f'{name}: expected {field} {exp[key]}, got {got}')
        check(msg.get_body().get_content_type() == exp['body_type'], f'{name}: expected body type')
        check(normalise(msg.get_body().get_content()) == exp['body'], f'{name}: expected body')


def main():
    outdir = sys.argv[1]
    manifests = sorted(glob.glob(os.path.join(outdir, '*.json')))
    check(len(manifests) >= 6, f'only {len(manifests)} manifests in {outdir}')
    for path in manifests:
        check_case(outdir, json.load(open(path, encoding='utf-8')))
    # Header injection: the subject's line breaks must not create fields.
    inj = email.message_from_bytes(open(os.path.join(outdir, 'injection.eml'), 'rb').read(),
                                   policy=email.policy.default)
    check(inj.get_all('Bcc') is None and inj.get('X') is None, 'injection: a field was injected')
    for f in failures:
        print('FAIL:', f)
    print(f'{len(manifests)} messages checked, {len(failures)} failures')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
