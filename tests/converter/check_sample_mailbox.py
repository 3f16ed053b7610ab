#!/usr/bin/python3
"""check_sample_mailbox.py STORE USER DEST: compares a migration's output with the mailbox of
the GroupWise stand-in's store that it came from.

The output tree must mirror the folder tree (the root's component left out, names made safe);
every mail item's subject, sender, recipients, attachments and first body line must be found
in its folder's .mbox (read with mailbox/email), which holds exactly one message per item, every
appointment as an event and every task as a to-do of an .ics file (icalendar), every contact as a
card (vobject).

The engine's export rules are taken into account: an outgoing item (box type 2) of the mailbox
folder is left to Sent Items; an attachment of an item without MIME source is saved under its
upper-cased name, "(n)" + that name when the name is taken, or a GUID name ending in ".dat" when
the name holds a character that no file name may hold."""
import email
import email.policy
import mailbox
import os
import re
import sys

import icalendar
import vobject

UNSAFE = re.compile(r'[<>:"/\\|?*\x00-\x1f]')
problems = []


def fail(text):
    problems.append(text)


def safe(name):
    name = UNSAFE.sub("_", name).rstrip(". ").lstrip(" ")
    return name or "_"


def read_item(path):
    item = {"attach": [], "to": [], "cc": [], "body": "", "inner": []}
    with open(path, encoding="utf-8-sig") as f:
        lines = f.read().splitlines()
    for i, line in enumerate(lines):
        if line == "body:":
            item["body"] = "\n".join(lines[i + 1:])
            break
        key, _, value = line.partition("=")
        if key in ("to", "cc"):
            item[key].append(value)
        elif key == "attach":
            item["attach"].append(value.split("|")[0])
        elif key == "attach-message":
            item["inner"].append(read_item(os.path.join(os.path.dirname(path), value)))
        else:
            item[key] = value
    return item


def walk(folder, path, out):
    ini = {}
    ini_path = os.path.join(folder, "folder.ini")
    if os.path.exists(ini_path):
        for line in open(ini_path, encoding="utf-8-sig").read().splitlines():
            key, _, value = line.partition("=")
            ini[key] = value
    name = ini.get("name", os.path.basename(folder))
    path = path + [name]
    items = []
    subfolders = []
    for line in open(os.path.join(folder, "index.txt"), encoding="utf-8-sig").read().splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "item":
            items.append(read_item(os.path.join(folder, rest)))
        elif kind == "folder":
            subfolders.append(os.path.join(folder, rest))
    out.append((path, items, ini.get("type")))
    for sub in subfolders:
        walk(sub, path, out)


def address(text):
    m = re.search(r"<([^>]+)>", text)
    return m.group(1) if m else text.strip()


GUID_NAME = re.compile(r"^\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}\.dat$", re.I)
UNUSABLE = re.compile(r'[/:*?\\<>|]')


def take_attachment(name, pool):
    """Removes from pool the attachment that the item's attachment 'name' became; False when none."""
    wanted = name.upper()
    for i, got in enumerate(pool):
        plain = got.upper()
        numbered = re.sub(r"^\(\d+\)", "", plain)
        if plain == wanted or numbered == wanted or (UNUSABLE.search(name) and GUID_NAME.match(got)):
            del pool[i]
            return True
    return False


def unquote(raw):
    return re.sub(rb"(?m)^>(>*From )", rb"\1", raw)


def mbox_contents(path):
    found = {"subjects": [], "senders": [], "recipients": [], "attachments": [], "bodies": [], "count": 0,
             "inner_subjects": []}
    box = mailbox.mbox(path, create=False)
    for key in box.keys():
        found["count"] += 1
        msg = email.message_from_bytes(unquote(box.get_bytes(key)), policy=email.policy.default)
        found["subjects"].append(str(msg["Subject"] or ""))
        found["senders"].append(str(msg["From"] or ""))
        for field in ("To", "Cc"):
            if msg[field]:
                found["recipients"].append(str(msg[field]))
        for part in msg.walk():
            if part.get_content_type() == "message/rfc822" and part.is_multipart():
                found["inner_subjects"].append(str(part.get_payload(0)["Subject"] or ""))
            if part.is_multipart():
                continue
            if part.get_filename():
                found["attachments"].append(part.get_filename())
            if part.get_content_maintype() == "text":
                try:
                    found["bodies"].append(part.get_content())
                except Exception as error:  # noqa: BLE001
                    fail("%s: undecodable text part: %s" % (path, error))
    return found


def main():
    store, user, dest = sys.argv[1:4]
    mailbox_dir = os.path.join(store, "mailboxes", user)
    folders = []
    walk(os.path.join(mailbox_dir, "root"), [], folders)
    trash_index = os.path.join(mailbox_dir, "trash", "index.txt")
    if os.path.exists(trash_index):  # the trash comes out as the folder "Trash" below the root
        trash = [read_item(os.path.join(mailbox_dir, "trash", line.split(" ", 1)[1].split("|")[0]))
                 for line in open(trash_index, encoding="utf-8-sig").read().splitlines() if line.startswith("item ")]
        folders.append((folders[0][0] + ["Trash"], trash, None))
    for path, items, ftype in folders:
        rel = path[1:] if len(path) > 1 else path
        out_dir = os.path.join(dest, *[safe(p) for p in rel])
        if ftype == "14":
            continue  # the Contacts folder is an address book: its cards are checked below
        if not os.path.isdir(out_dir):
            fail("folder %s has no output folder %s" % ("\\".join(path), out_dir))
            continue
        # Everything but appointments becomes a message: mail, tasks, notes, phone messages, document references.
        mails = [i for i in items if i.get("class", "").startswith("GW.MESSAGE.")
                 and not i.get("class", "").startswith("GW.MESSAGE.APPOINTMENT")
                 and not (ftype == "1" and i.get("box") == "2")]
        events = [i for i in items if i.get("class", "").startswith("GW.MESSAGE.APPOINTMENT")]
        tasks = [i for i in items if i.get("class", "").startswith("GW.MESSAGE.TASK")]
        mbox_path = os.path.join(out_dir, "".join(safe(p) for p in rel) + ".mbox")
        if mails:
            if not os.path.exists(mbox_path):
                fail("no %s for %d items" % (mbox_path, len(mails)))
                continue
            found = mbox_contents(mbox_path)
            if found["count"] != len(mails):
                fail("%s: %d messages for %d items" % (mbox_path, found["count"], len(mails)))
            pool = list(found["attachments"])
            for item in mails:
                subject = item.get("subject", "")
                if subject not in found["subjects"]:
                    fail("%s: subject %r not found in %r" % (mbox_path, subject, found["subjects"]))
                sender = address(item.get("sender", ""))
                if sender and not any(sender in s for s in found["senders"]):
                    fail("%s: sender %r not found" % (mbox_path, sender))
                for to in item["to"] + item["cc"]:
                    if not any(address(to) in r for r in found["recipients"]):
                        fail("%s: recipient %r not found" % (mbox_path, to))
                for name in item["attach"]:
                    if not take_attachment(name, pool):
                        fail("%s: attachment %r not found in %r" % (mbox_path, name, found["attachments"]))
                for inner in item["inner"]:
                    if inner.get("subject", "") not in found["inner_subjects"]:
                        fail("%s: attached message %r not kept inside its message" % (mbox_path, inner.get("subject")))
                first = item["body"].strip().splitlines()[0] if item["body"].strip() else ""
                if first and not any(first in b for b in found["bodies"]):
                    fail("%s: body %r not found" % (mbox_path, first))
        summaries, todos = [], []
        for name in os.listdir(out_dir):
            if name.endswith(".ics"):
                cal = icalendar.Calendar.from_ical(open(os.path.join(out_dir, name), "rb").read())
                for component in cal.walk():
                    if component.name == "VEVENT":
                        summaries.append(str(component.get("SUMMARY")))
                    elif component.name == "VTODO":
                        todos.append(str(component.get("SUMMARY")))
        for item in events:
            if item.get("subject", "") not in summaries:
                fail("%s: event %r not found in %r" % (out_dir, item.get("subject"), summaries))
        for item in tasks:
            if item.get("subject", "") not in todos:
                fail("%s: to-do %r not found in %r" % (out_dir, item.get("subject"), todos))
    contacts = 0
    books = os.path.join(mailbox_dir, "addressbooks")
    index = os.path.join(books, "index.txt")
    for line in (open(index, encoding="utf-8-sig").read().splitlines() if os.path.exists(index) else []):
        kind, _, name = line.partition(" ")
        if kind == "book":
            contacts += open(os.path.join(books, name), encoding="utf-8-sig").read().count("[contact]")
    cards = 0
    for root, _dirs, files in os.walk(dest):
        for name in files:
            if name.lower().endswith(".vcf"):
                cards += len(list(vobject.readComponents(open(os.path.join(root, name), encoding="utf-8").read())))
    if cards < contacts:
        fail("%d cards for %d contacts" % (cards, contacts))
    for text in problems:
        print("FAIL:", text)
    print("compared %s with mailbox %s: %d folders, %d problems" % (dest, user, len(folders), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
