#!/usr/bin/python3
"""check_extra_attachments.py STORE DEST: reads the migrated store of extrastore/ with Python's mailbox and
email packages. An attachment that an item has beside its MIME source and that the source lacks is in
the migrated message with its content; one the source already carries (same name in any case, or an
attached message of the same subject) is there once."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from mailchecks import check, finish, mbox_messages  # noqa: E402


def read(store, rel):
    return open(os.path.join(store, 'mailboxes', 'xa', 'root', 'Mailbox', rel), 'rb').read()


def attachments(msg):
    """(name, content) of every attachment; an attached message is named by its subject."""
    found = []
    for part in msg.iter_attachments():
        if part.get_content_type() == 'message/rfc822':
            inner = part.get_content()
            found.append(('message:' + str(inner['Subject']), inner))
        else:
            found.append((part.get_filename(), part.get_payload(decode=True)))
    return found


def names(found):
    return sorted(n for n, _ in found)


def main():
    store, dest = sys.argv[1], sys.argv[2]
    box = mbox_messages(os.path.join(dest, 'Mailbox', 'Mailbox.mbox'))
    by_subject = {str(m['Subject']): m for m in box}
    check(len(box) == 2, 'messages in Mailbox: %s' % sorted(by_subject))

    late = by_subject.get('Report with late additions')
    if late is None:
        check(False, 'no "Report with late additions"')
    else:
        found = attachments(late)
        check(names(found) == ['message:Inner memo', 'notes.txt', 'report.pdf'],
              'attachments of XA-01: %s' % names(found))
        got = dict(found)
        check(got.get('notes.txt') == read(store, 'files/notes.txt'), 'content of notes.txt')
        check(got.get('report.pdf') == read(store, 'files/report.pdf'), 'content of report.pdf')
        check(late.get_body(preferencelist=('plain',)).get_content().startswith('The report is attached.'),
              'body of XA-01')
        inner = got.get('message:Inner memo')
        if inner is not None:
            inner_found = attachments(inner)
            check(names(inner_found) == ['extra.csv', 'table.csv'],
                  'attachments of the embedded message: %s' % names(inner_found))
            check(dict(inner_found).get('extra.csv') == read(store, 'files/extra.csv'), 'content of extra.csv')
            check(str(inner['Message-ID']) == '<xa01inner@example.test>', 'embedded message is its MIME source')

    forward = by_subject.get('Fwd: Original question')
    if forward is None:
        check(False, 'no "Fwd: Original question"')
    else:
        found = attachments(forward)
        check(names(found) == ['Report.pdf', 'message:Original question'], 'attachments of XA-02: %s' % names(found))

    trash = mbox_messages(os.path.join(dest, 'Trash', 'Trash.mbox')) if os.path.exists(
        os.path.join(dest, 'Trash', 'Trash.mbox')) else []
    deleted = [m for m in trash if str(m['Subject']) == 'Deleted with a late file']
    check(len(deleted) == 1, 'trash holds %s' % [str(m['Subject']) for m in trash])
    if deleted:
        found = attachments(deleted[0])
        check(names(found) == ['late.txt'] and dict(found)['late.txt'] == read(store, 'files/late.txt'),
              'attachments of the trash item: %s' % names(found))
        check(deleted[0].get_body(preferencelist=('plain',)).get_content().startswith('Deleted, but with a file.'),
              'body of the trash item')

    check_fidelity(store, dest)
    return finish()


def fidelity_file(store, rel):
    return open(os.path.join(store, 'mailboxes', 'xa', 'root', 'Fidelity', rel), 'rb').read()


def check_fidelity(store, dest):
    """The Fidelity folder: a MIME source's own text is migrated, not the item's copy of it, and
    attachments without a name are named after their type, never after a temporary file."""
    path = os.path.join(dest, 'Fidelity', 'Fidelity.mbox')
    if not os.path.exists(path):
        check(False, 'no Fidelity.mbox: %s' % sorted(os.listdir(dest)))
        return
    by_subject = {str(m['Subject']): m for m in mbox_messages(path)}
    check(sorted(by_subject) == ['Attachments without names', 'Source text wins: Привет',
                                 'Source with an unnamed file beside it'], 'messages in Fidelity: %s' % sorted(by_subject))
    source = by_subject.get('Source text wins: Привет')
    if source is not None:
        text = source.get_body(preferencelist=('plain',)).get_content()
        want = 'Grüße aus der Quelle,\nzweite Zeile mit été.\n\n-- \nSofia\n'
        check(text.replace('\r\n', '\n').rstrip('\n') == want.rstrip('\n'), 'body of the MIME source replaced: %r' % text)
        check('shortened copy' not in source.as_string(), 'the item body is in the message')
        # Kept as it came: its charset and its encoded lines, the signature separator's blank too;
        # and its HTML rather than the item's HTML file.
        plain = source.get_body(preferencelist=('plain',))
        check(plain.get_content_charset() == 'iso-8859-1', 'charset of the source: %s' % plain.get_content_charset())
        raw = plain.get_payload(decode=False).replace('\r\n', '\n')
        check('Gr=FC=DFe aus der Quelle,' in raw and '\n-- \n' in raw, 'encoded text of the source: %r' % raw)
        html = source.get_body(preferencelist=('html',))
        html = html.get_content() if html is not None else ''
        check('<b>Quelle</b>' in html and 'HTML copy' not in html, 'HTML of the source replaced: %r' % html)
    unnamed = by_subject.get('Attachments without names')
    if unnamed is not None:
        found = attachments(unnamed)
        check(names(found) == ['attachment.bin', 'attachment.pdf'], 'unnamed attachments: %s' % names(found))
        got = dict(found)
        check(got.get('attachment.pdf') == fidelity_file(store, 'files/plan.pdf'), 'content of attachment.pdf')
        check(got.get('attachment.bin') == fidelity_file(store, 'files/blob.dat'), 'content of attachment.bin')
    beside = by_subject.get('Source with an unnamed file beside it')
    if beside is not None:
        found = attachments(beside)
        check(names(found) == ['attachment.png'], 'unnamed file beside the source: %s' % names(found))
        check(dict(found).get('attachment.png') == fidelity_file(store, 'files/picture.png'), 'content of attachment.png')
    for msg in by_subject.values():
        for part in msg.walk():
            name = part.get_filename() or ''
            check(not name.lower().endswith('.dat') and '{' not in name, 'a temporary name: %r' % name)


if __name__ == '__main__':
    sys.exit(main())
