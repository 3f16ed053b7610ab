#!/usr/bin/python3
"""Checks every item that ExportEngineTest captured from the engine against the
sample mailbox it came from: the item text file's lines, the .eml read with
Python's email package (headers, body, attachments, attached messages), the
HTML body file and AttachmentNamesInfo.txt."""
import datetime
import email
import email.policy
import json
import os
import re
import sys
from email.utils import getaddresses, parseaddr

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "..", "tools"))
sys.path.insert(0, os.path.join(here, "..", ".."))
from gwstore import address_books, store_address  # noqa: E402
from mailchecks import check, finish  # noqa: E402


def parse_item(path):
    fields, body, in_body = [], [], False
    with open(path, encoding='utf-8-sig') as f:
        for line in f.read().split('\n'):
            if in_body:
                body.append(line.rstrip('\r'))
            elif line.rstrip('\r') == 'body:':
                in_body = True
            elif '=' in line and not line.startswith('#'):
                k, v = line.rstrip('\r').split('=', 1)
                fields.append((k, v))
    item = {'fields': fields, 'body': '\n'.join(body), 'dir': os.path.dirname(path), 'path': path}
    item['get'] = lambda k, d='': next((v for kk, v in fields if kk == k), d)
    item['all'] = lambda k: [v for kk, v in fields if kk == k]
    return item


def folder_items(store):
    """Folder id -> list of items (in index order); the trash under TRASH_FOLDER."""
    result = {}

    def walk(folder, rel):
        ini = {}
        if os.path.exists(os.path.join(folder, 'folder.ini')):
            for line in open(os.path.join(folder, 'folder.ini'), encoding='utf-8-sig'):
                if '=' in line:
                    k, v = line.rstrip('\r\n').split('=', 1)
                    ini[k] = v
        fid = ini.get('id', rel)
        items = []
        index = os.path.join(folder, 'index.txt')
        if os.path.exists(index):
            for line in open(index, encoding='utf-8-sig'):
                line = line.strip()
                if line.startswith('item '):
                    items.append(parse_item(os.path.join(folder, line[5:].split('|')[0])))
                elif line.startswith('folder '):
                    sub = line[7:]
                    walk(os.path.join(folder, sub), (rel + '/' if rel else '') + sub)
        result[fid] = items

    walk(os.path.join(store, 'root'), '')
    trash = []
    for line in open(os.path.join(store, 'trash', 'index.txt'), encoding='utf-8-sig'):
        if line.startswith('item '):
            trash.append(parse_item(os.path.join(store, 'trash', line.strip()[5:].split('|')[0])))
    result['TRASH_FOLDER'] = trash
    return result


def hidden(item, name):
    for v in item['all']('attach-hidden'):
        display, path = v.split('|', 1)
        if display.lower() == name.lower():
            return os.path.join(item['dir'], path)
    return None


def usable(name):
    return (name and len(name) <= 120 and not re.search(r'[/:*?\\<>|"\x00-\x1f]', name)
            and not name.endswith(('.', ' ')))


def safe_name(subject):
    for a, b in (('/', ' '), ('\\', ' '), (':', ';'), ('*', '#'), ('?', ' '), ('"', ' '), ('<', ' '),
                 ('>', ' '), ('|', ' ')):
        subject = subject.replace(a, b)
    return re.sub(r'[\x00-\x1f\x7f]', ' ', subject)[:120]


def norm(text):
    return text.replace('\r\n', '\n').rstrip('\n')


def addresses(values):
    return sorted(a.lower() for _, a in getaddresses(values) if a)


def engine_date(text):
    for fmt in ('%m/%d/%Y %I:%M:%S %p', '%m/%d/%Y'):
        try:
            return datetime.datetime.strptime(text, fmt)
        except ValueError:
            pass
    return None


def store_date(text):
    for fmt in ('%Y-%m-%d %H:%M:%S', '%Y-%m-%d %H:%M'):
        try:
            return datetime.datetime.strptime(text, fmt)
        except ValueError:
            pass
    return None


def is_class(cls, kind):
    return cls == kind or cls.startswith(kind + '.')


def check_details(tag, details, item, cls):
    """The detail lines between the header and the body against the store item."""
    def one(label):
        values = [v for k, v in details if k == label]
        return values[0] if len(values) == 1 else None
    check(one('Item Class') == item['get']('class', 'GW.MESSAGE.MAIL'), f'{tag}: class line')
    default_id = os.path.splitext(os.path.basename(item['path']))[0]
    check(one('Item ID') == item['get']('id', default_id), f'{tag}: item id line {one("Item ID")!r}')
    delivered = store_date(item['get']('delivered') or item['get']('created'))
    check(delivered is None or engine_date(one('Delivered Date') or '') == delivered,
          f'{tag}: delivered date {one("Delivered Date")!r}')
    name, address = store_address(item['get']('sender'))
    check((one('Sender Name') or '') == name and (one('Sender Address') or '') == address,
          f'{tag}: sender {one("Sender Name")!r} {one("Sender Address")!r}')
    if address:
        kind = 'internal' if item['get']('sender-type', 'SMTP').upper() == 'NGW' else 'external'
        check(one('Sender Address Kind') == kind, f'{tag}: sender address kind')
    want = []
    for key, target in (('to', 'To'), ('cc', 'CC'), ('bc', 'Bcc')):
        for v in item['all'](key):
            rname, raddr = store_address(v)
            want.append((target, 'external' if '@' in raddr else 'internal', rname or raddr, raddr))
    got = sorted(tuple(v.split('\t')) for k, v in details if k == 'Recipient')
    check(got == sorted(want), f'{tag}: recipients {got} != {sorted(want)}')
    for key, label in (('caller', 'Caller'), ('company', 'Company'), ('phone', 'Phone Number')):
        expected = item['get'](key) if is_class(cls, 'GW.MESSAGE.PHONE') else ''
        check((one(label) or '') == expected, f'{tag}: {label} {one(label)!r}')


def check_item_text(tag, text, item):
    lines = text.split('\r\n')
    cls = item['get']('class', 'GW.MESSAGE.MAIL').upper()
    kind = 'CALENDAR' if is_class(cls, 'GW.MESSAGE.APPOINTMENT') else 'TASK' if is_class(cls, 'GW.MESSAGE.TASK') \
        else 'EMAIL'
    check(lines[0] == 'ITEM TYPE - ' + kind, f'{tag}: type line {lines[0]!r}')
    first = {'EMAIL': 8, 'TASK': 10, 'CALENDAR': 11}[kind]
    body_line = next((i for i in range(first, len(lines)) if lines[i].startswith('Body : ')), len(lines))
    check(body_line < len(lines), f'{tag}: no "Body : " line')
    details = [tuple(line.split(' : ', 1)) for line in lines[first:body_line]]
    check(all(len(d) == 2 for d in details), f'{tag}: detail lines {lines[first:body_line]}')
    check_details(tag, [d for d in details if len(d) == 2], item, cls)
    check(lines[7] == 'Subject : ' + item['get']('subject').replace('\r', ' ').replace('\n', ' '),
          f'{tag}: subject line {lines[7]!r}')
    read = item['get']('read', '0') == '1'
    check(lines[2] == 'Read Status : ' + (' READ' if read else ' UNREAD'), f'{tag}: read line {lines[2]!r}')
    body = '\r\n'.join(lines[body_line:])[len('Body : '):]
    check(norm(body) == norm(item['body']), f'{tag}: body in item text {body!r}')
    to_line = lines[4][len('To : '):]
    check(addresses(to_line.split(';')) == addresses(item['all']('to')), f'{tag}: To line {to_line!r}')


def check_eml(tag, capdir, eml_name, item):
    raw = open(os.path.join(capdir, eml_name), 'rb').read()
    mime = hidden(item, 'Mime.822')
    if mime:
        check(raw == open(mime, 'rb').read(), f'{tag}: .eml differs from the MIME source')
        return
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    check(not msg.defects, f'{tag}: defects {msg.defects}')
    check(str(msg['Subject'] or '') == item['get']('subject'), f'{tag}: Subject {msg["Subject"]!r}')
    sender = item['get']('sender')
    if sender:
        check(addresses(msg.get_all('From', [])) == addresses([sender]) or
              parseaddr(sender)[1] == '' , f'{tag}: From {msg.get_all("From")}')
    for field, key in (('To', 'to'), ('Cc', 'cc'), ('Bcc', 'bc')):
        check(addresses(msg.get_all(field, [])) == addresses(item['all'](key)),
              f'{tag}: {field} {msg.get_all(field, [])} != {item["all"](key)}')
    body = msg.get_body(preferencelist=('plain',))
    check(body is not None and norm(body.get_content()) == norm(item['body']), f'{tag}: body')

    parts = list(msg.iter_attachments())
    names_info = {}
    info_path = os.path.join(capdir, 'AttachmentNamesInfo.txt')
    if os.path.exists(info_path):
        info = open(info_path, 'rb').read().decode('utf-8').split('\r\n')
        names_info = dict(zip(info[0::2], info[1::2]))
    want = 0
    for v in item['all']('attach'):
        display, path = v.split('|', 1)
        data = open(os.path.join(item['dir'], path), 'rb').read()
        want += 1
        # Every attachment keeps its own name in the message, also where its file took another
        # (equal names in one item, names that cannot be file names).
        match = [p for p in parts if p.get_content_type() != 'message/rfc822' and p.get_payload(decode=True) == data
                 and p.get_filename() == display]
        check(match, f'{tag}: attachment {display!r} missing, changed or renamed')
        if not usable(display):
            check(display in names_info.values(), f'{tag}: {display!r} not in AttachmentNamesInfo.txt')
    for v in item['all']('attach-message'):
        inner = parse_item(os.path.join(item['dir'], v.split('|')[0]))
        want += 1
        subject = inner['get']('subject')
        rfc = [p for p in parts if p.get_content_type() == 'message/rfc822']
        check(any(p.get_content()['Subject'] == subject for p in rfc), f'{tag}: attached message {subject!r}')
        check(any(p.get_filename() == safe_name(subject) + '.eml' for p in rfc),
              f'{tag}: attached message name {[p.get_filename() for p in rfc]}')
    doc = item['get']('document')
    if doc:
        path = doc.split('|')[0]
        want += 1
        data = open(os.path.join(item['dir'], path), 'rb').read()
        check(any(p.get_filename() == 'budget.doc' and p.get_payload(decode=True) == data for p in parts),
              f'{tag}: referenced document')
    check(len(parts) == want, f'{tag}: {len(parts)} attachments, want {want}')


def elements(lines):
    """The leading entry elements of a contact item text (after the group line)."""
    out = []
    for line in lines[10:]:
        key, _, value = line[len('<ITEM>'):-len('</ITEM>')].partition(' : ')
        if key not in ('Child Group Name', 'Entry Display Name', 'Entry E-mail Address', 'Entry Address Kind'):
            break
        out.append((key, value))
    return out


def check_contacts(contacts, store):
    """Each contact of the books reached the item text with its name and address, and each group
    held by another group has one item naming the two groups and nothing else."""
    books = address_books(store)
    seen = set()
    for lines in contacts:
        book = lines[8][len('<ITEM>Address Book Name : '):-len('</ITEM>')]
        group = lines[9][len('<ITEM>Group Name : '):-len('</ITEM>')]
        els = elements(lines)
        get = lambda k: next((v for kk, v in els if kk == k), '')
        entries = books.get(book.strip() if book == ' ' else book, [])
        if get('Child Group Name'):
            name = get('Child Group Name')
            check(els == [('Child Group Name', name)] and [l for l in lines[11:] if l] == [],
                  f'group {name!r}: more than the two group lines: {lines[10:]!r}')
            holder = next((e for e in entries if e['kind'] == 'group' and e.get('name', '') == group), None)
            check(holder is not None and name in holder['members'],
                  f'group {name!r}: not a member of a group {group!r} of book {book!r}')
            check(any(e['kind'] == 'group' and e.get('name', '') == name for e in entries),
                  f'group {name!r}: no such group in book {book!r}')
            seen.add((book, name))
            continue
        entry = next((e for e in entries if e.get('name', '') == get('Entry Display Name')), None)
        check(entry is not None and entry['kind'] != 'group',
              f'contact {get("Entry Display Name")!r}: no such contact in book {book!r}')
        if entry is None:
            continue
        seen.add((book, entry.get('name', '')))
        check(get('Entry E-mail Address') == entry.get('email', ''), f'contact {entry.get("name")!r}: address')
        if entry.get('email'):
            internal = entry.get('email-type', 'SMTP' if '@' in entry['email'] else 'NGW').upper() == 'NGW'
            check(get('Entry Address Kind') == ('internal' if internal else 'external'),
                  f'contact {entry.get("name")!r}: address kind')
    for book in {b for b, _ in seen}:
        held = {m for e in books[book] if e['kind'] == 'group' for m in e['members']}
        for e in books[book]:
            if e['kind'] == 'group' and e.get('name') not in held:
                check((book, e.get('name', '')) not in seen, f'group {e.get("name")!r} of {book!r} has an item')
            elif e['kind'] == 'group' or e.get('name') or e.get('email'):
                check((book, e.get('name', '')) in seen, f'entry {e.get("name")!r} of {book!r} not exported')


def main():
    capture, store = sys.argv[1], sys.argv[2]
    folders = folder_items(store)
    entries = [json.loads(line) for line in open(os.path.join(capture, 'manifest.jsonl'), encoding='utf-8')]
    check(len(entries) > 20, f'only {len(entries)} items captured')
    emls = 0
    contacts = []
    for e in entries:
        tag = e['dir']
        capdir = os.path.join(capture, tag)
        text = open(os.path.join(capdir, 'item.t'), 'rb').read().decode('utf-16-le')
        if text.startswith('ITEM TYPE - CONTACT\r\n'):
            check(e['eml'] == '', f'{tag}: contact with .eml')
            lines = text.split('\r\n')
            check(lines[8].startswith('<ITEM>Address Book Name : '), f'{tag}: book line {lines[8]!r}')
            check(lines[9].startswith('<ITEM>Group Name : '), f'{tag}: group line {lines[9]!r}')
            check(all(l.startswith('<ITEM>') and l.endswith('</ITEM>') for l in lines[8:] if l),
                  f'{tag}: untagged contact line')
            contacts.append(lines)
            continue
        subject = next((l[len('Subject : '):] for l in text.split('\r\n') if l.startswith('Subject : ')), None)
        candidates = [i for i in folders.get(e['folder'], []) if i['get']('subject') == subject]
        check(len(candidates) == 1, f'{tag}: no single store item with subject {subject!r}')
        if not candidates:
            continue
        item = candidates[0]
        check_item_text(tag, text, item)
        check(e['eml'] != '', f'{tag}: no .eml')
        if e['eml']:
            emls += 1
            check_eml(tag, capdir, e['eml'], item)
        htm = hidden(item, 'TEXT.htm')
        if htm and e['folder'] != 'TRASH_FOLDER':
            check(e['html'] != '' and open(os.path.join(capdir, e['html']), 'rb').read() == open(htm, 'rb').read(),
                  f'{tag}: HTML body file')
        else:
            check(e['html'] == '', f'{tag}: unexpected HTML file {e["html"]}')
    if contacts:
        check_contacts(contacts, store)
    return finish(lambda n: f'{len(entries)} items checked, {emls} messages read, {n} failures')


if __name__ == '__main__':
    sys.exit(main())
