#!/usr/bin/python3
"""check_fault_migration.py DEST: reads the migrated fault store (user fx) with Python's mailbox and
email packages: every item is there, hostile attachment names are kept as the attachments' names,
a NUL does not cut the body, attached messages 40 deep survive, and no date is invented."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from mailchecks import attached_chain, check, finish, mbox_messages  # noqa: E402


def main():
    path = os.path.join(sys.argv[1], 'Mailbox', 'Mailbox.mbox')
    raw = open(path, 'rb').read()
    msgs = mbox_messages(path)
    subjects = [str(m['Subject']) for m in msgs]
    check(len(msgs) == 5, f'{len(msgs)} messages: {subjects}')
    # Dates stand in Date fields (of attached messages too) and in the separator lines.
    dated = [line for line in raw.split(b'\n') if line.startswith((b'Date:', b'From '))]
    invented = [line for line in dated if b' 1899' in line or b' 1999' in line]
    check(len(dated) > 40 and not invented, f'invented dates: {invented[:3]}')
    by_subject = dict(zip(subjects, msgs))
    missing = by_subject.get('Missing attachment')
    check(missing is not None and [p.get_filename() for p in missing.iter_attachments()] == ['present.txt'],
          'the item with a missing attachment keeps the rest')
    hostile = by_subject.get('Hostilenames')
    if hostile is None:
        check(False, f'no hostile-names message: {subjects}')
    else:
        names = [p.get_filename() for p in hostile.iter_attachments()]
        check(names[:4] == ['..\\..\\planted-up.txt', '..\\..\\..\\planted-up3.txt', '../../planted-slash.txt',
                            'C:\\gw-planted-abs.txt'] and 'empty.txt' in names and len(names) == 13,
              f'hostile names {names}')
        empty = [p for p in hostile.iter_attachments() if p.get_filename() == 'empty.txt']
        check(empty and empty[0].get_payload(decode=True) == b'', 'the empty attachment')
        body = hostile.get_body(preferencelist=('plain',)).get_content()
        check(body.startswith('Before the NUL') and 'after the NUL.' in body, f'body cut at its NUL: {body!r}')
    deep = by_subject.get('Deeply nested')
    if deep is None:
        check(False, f'no nested message: {subjects}')
    else:
        check(deep['Date'] is None, f'a date was invented: {deep["Date"]!r}')
        chain = attached_chain(deep)
        check(len(chain) == 40 and str(chain[-1]['Subject']) == 'Level 40', f'attached messages {len(chain)} deep')
    return finish(lambda n: f'fault store migration: {n} failures')


if __name__ == '__main__':
    sys.exit(main())
