#!/usr/bin/python3
"""check_sample_mailbox.py STORE USER DEST: compares a migration's output with the mailbox of
the GroupWise stand-in's store that it came from.

The output tree must mirror the folder tree (the root's component left out, names made safe);
every mail item's subject, sender, recipients, attachments and first body line must be found
in its folder's .mbox (read with mailbox/email), which holds exactly one message per item (tasks
are messages there, nothing else). Every appointment must be an event of an .ics file (icalendar)
with the item's start and end, all-day flag, location and description; each folder holds no other
events and no to-dos. Every address-book entry must be a card (vobject) with its name, e-mail
addresses, phones, company and every other field value, and each book's folder holds exactly the
cards the engine's walk of the book gives: one per contact, again for each group it belongs to,
and one per group that another group holds.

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

from content_compare import card_problems, event_problems, mime_problems, parse_moment

UNSAFE = re.compile(r'[<>:"/\\|?*\x00-\x1f]')
problems = []


def fail(text):
    problems.append(text)


def safe(name):
    name = UNSAFE.sub("_", name).rstrip(". ").lstrip(" ")
    return name or "_"


def read_item(path):
    item = {"attach": [], "attach_files": [], "to": [], "cc": [], "body": "", "inner": []}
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
            name, _, file = value.partition("|")
            item["attach"].append(name)
            if file:
                item["attach_files"].append((name, os.path.join(os.path.dirname(path), file)))
        elif key == "attach-message":
            item["inner"].append(read_item(os.path.join(os.path.dirname(path), value)))
        else:
            item[key] = value
    return item


FOLDER_INI = {}  # path of names -> the folder's folder.ini


def walk(folder, path, out):
    ini = read_ini(folder)
    name = ini.get("name", os.path.basename(folder))
    path = path + [name]
    FOLDER_INI[tuple(path)] = ini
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
             "inner_subjects": [], "attachment_data": []}
    box = mailbox.mbox(path, create=False)
    for key in box.keys():
        found["count"] += 1
        msg = email.message_from_bytes(unquote(box.get_bytes(key)), policy=email.policy.default)
        found["subjects"].append(str(msg["Subject"] or ""))
        found["senders"].append(str(msg["From"] or ""))
        for problem in mime_problems(msg):
            fail("%s: %r: %s" % (path, str(msg["Subject"] or ""), problem))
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
                data = part.get_payload(decode=True) or b""
                if str(part.get("Content-Transfer-Encoding", "")).strip().lower() != "base64":
                    data = data.replace(b"\r\n", b"\n")  # line ends of a text part are the mail's
                found["attachment_data"].append((part.get_filename(), data))
            if part.get_content_maintype() == "text":
                try:
                    found["bodies"].append(part.get_content())
                except Exception as error:  # noqa: BLE001
                    fail("%s: undecodable text part: %s" % (path, error))
    return found


def calendar_want(item):
    task = item.get("class", "").startswith("GW.MESSAGE.TASK")
    return {"task": task, "start": parse_moment(item.get("start")), "end": parse_moment(item.get("end")),
            "due": parse_moment(item.get("due")), "all_day": item.get("allday") == "1",
            "location": item.get("place", ""), "description": item["body"],
            "completed": item.get("completed") == "1" if task else None}


def compare_calendar(out_dir, items):
    """Each appointment against the one component with its subject; no others."""
    components = []
    for name in sorted(os.listdir(out_dir)):
        if name.endswith(".ics"):
            cal = icalendar.Calendar.from_ical(open(os.path.join(out_dir, name), "rb").read())
            components += [(name, c) for c in cal.walk() if c.name in ("VEVENT", "VTODO")]
    if len(components) != len(items):
        fail("%s: %d events and to-dos for %d appointments" % (out_dir, len(components), len(items)))
    for item in items:
        subject = item.get("subject", "")
        found = [(n, c) for n, c in components if str(c.get("SUMMARY", "")) == subject]
        if not found:
            fail("%s: no event or to-do %r" % (out_dir, subject))
            continue
        want = calendar_want(item)
        results = [(n, event_problems(c, want)) for n, c in found]
        if all(problems for _n, problems in results):
            for name, problems in results:
                fail("%s/%s: %s" % (out_dir, name, "; ".join(problems)))


def read_book(path):
    """An address book of the store: its name and its entries in order."""
    book = {"name": "", "entries": []}
    entry = None
    for line in open(path, encoding="utf-8-sig").read().splitlines():
        if line in ("[contact]", "[group]"):
            entry = {"kind": line[1:-1], "name": "", "email": "", "fields": [], "members": []}
            book["entries"].append(entry)
            continue
        key, _, value = line.partition("=")
        if entry is None:
            book[key] = value
        elif key == "field":
            field, _, text = value.partition("=")
            entry["fields"].append((field, text))
        elif key == "member":
            entry["members"].append(value)
        elif key in ("name", "email"):
            entry[key] = value
    return book


PHONE = re.compile(r"phone|fax|pager|mobile|cellular", re.I)


# The field names of the contact field table; other fields reach no card.
CARD_FIELDS = {
    "Name", "Namn", "E-Mail Address", "E-postadress", "Comments", "LastModificationDate", "First Name",
    "F\u00f6rnamn", "Office Phone Number", "Home Phone Number", "Cellular Phone Number", "Last Name", "Efternamn",
    "Organization", "Title", "Department", "Phone Number", "Pager Number", "Fax Number", "Country", "City",
    "State", "Address", "ZIP Code", "Birthday", "Middle Name", "Prefix", "Personal Web Site", "Office Web Site",
    "Home City", "Home Country", "Home ZIP", "Home State", "Home Address", "Generation"}


def card_want(entry):
    fields = {f: v for f, v in entry["fields"] if f in CARD_FIELDS}
    want = {"name": entry["name"], "first": fields.get("First Name", ""), "last": fields.get("Last Name", ""),
            "emails": [e for e in {entry["email"], fields.get("E-Mail Address", "")} if e],
            "phones": {f: v for f, v in fields.items() if PHONE.search(f)},
            "company": fields.get("Organization", ""),
            "fields": fields, "group": entry["kind"] == "group"}
    return want


def book_cards(book):
    """What the engine's walk of a book exports, one card each: every contact; for a group, each
    of its contacts again, and for each of its member groups that group's contacts likewise, then
    the member group itself. A group that no group holds has no card of its own."""
    by_name = {e["name"]: e for e in book["entries"]}
    wants = []

    def walk(group, depth):
        if depth >= 16:
            return
        for member in group["members"]:
            entry = by_name.get(member)
            if entry is None:
                continue
            if entry["kind"] == "group":
                walk(entry, depth + 1)
                wants.append(card_want(entry))
            else:
                wants.append(card_want(entry))

    for entry in book["entries"]:
        if entry["kind"] == "group":
            walk(entry, 0)
        elif entry["fields"] or entry["name"] or entry["email"]:
            wants.append(card_want(entry))
    return wants


def compare_cards(out_dir, wants, label):
    """Exactly one card per export of the book, each matching its entry."""
    cards = []
    if os.path.isdir(out_dir):
        for name in sorted(os.listdir(out_dir)):
            if name.lower().endswith(".vcf"):
                text = open(os.path.join(out_dir, name), encoding="utf-8").read()
                cards += [(name, c) for c in vobject.readComponents(text)]
    if len(cards) != len(wants):
        fail("%s: %d cards for %d exported entries of %s" % (out_dir, len(cards), len(wants), label))
    free = list(cards)
    for want in wants:
        match = next((i for i, (_n, c) in enumerate(free) if not card_problems(c, want)), None)
        if match is not None:
            del free[match]
            continue
        closest = [(n, card_problems(c, want)) for n, c in free]
        closest.sort(key=lambda nc: len(nc[1]))
        detail = "%s: %s" % (closest[0][0], "; ".join(closest[0][1])) if closest else "no card left"
        fail("%s: no card for %s %r (closest %s)" % (out_dir, "group" if want["group"] else "entry", want["name"],
                                                     detail))


def compare_address_books(mailbox_dir, dest, folders):
    books_dir = os.path.join(mailbox_dir, "addressbooks")
    index = os.path.join(books_dir, "index.txt")
    books = []
    for line in (open(index, encoding="utf-8-sig").read().splitlines() if os.path.exists(index) else []):
        kind, _, name = line.partition(" ")
        if kind == "book":
            books.append(read_book(os.path.join(books_dir, name)))
    for book in books:
        # An address book is filed under its name upper-cased.
        compare_cards(os.path.join(dest, "All AddressBook Contacts", safe(book["name"].upper())), book_cards(book),
                      "book %r" % book["name"])
    # A contacts folder holds the cards of the book it stands for.
    for path, _items, ftype in folders:
        if ftype != "14":
            continue
        ini = FOLDER_INI.get(tuple(path), {})
        book = next((b for b in books if b["name"] == ini.get("addressbook")), None)
        rel = path[1:] if len(path) > 1 else path
        if "CONTACTS\\FREQUENT CONTACTS\\" in "\\".join(path).upper() + "\\":
            rel = [p.upper() for p in rel]  # frequent contacts are filed upper-cased too
        compare_cards(os.path.join(dest, *[safe(p) for p in rel]), book_cards(book) if book else [],
                      "the contacts folder %s" % "\\".join(path))


def read_ini(folder):
    ini = {}
    path = os.path.join(folder, "folder.ini")
    if os.path.exists(path):
        for line in open(path, encoding="utf-8-sig").read().splitlines():
            key, _, value = line.partition("=")
            ini[key] = value
    return ini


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
                # The content of each attachment arrives byte for byte, through whatever encoding it took.
                for name, file in item["attach_files"]:
                    data = open(file, "rb").read()
                    if not any(take_attachment(name, [got]) and got_data in (data, data.replace(b"\r\n", b"\n"))
                               for got, got_data in found["attachment_data"]):
                        fail("%s: attachment %r does not hold the content of %s" % (mbox_path, name, file))
                for inner in item["inner"]:
                    if inner.get("subject", "") not in found["inner_subjects"]:
                        fail("%s: attached message %r not kept inside its message" % (mbox_path, inner.get("subject")))
                first = item["body"].strip().splitlines()[0] if item["body"].strip() else ""
                if first and not any(first in b for b in found["bodies"]):
                    fail("%s: body %r not found" % (mbox_path, first))
        compare_calendar(out_dir, events)
    compare_address_books(mailbox_dir, dest, folders)
    for text in problems:
        print("FAIL:", text)
    print("compared %s with mailbox %s: %d folders, %d problems" % (dest, user, len(folders), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
