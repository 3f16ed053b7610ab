#!/usr/bin/python3
"""Holds the .ics and .vcf files of a migrated mailbox against the stand-in's store, read back with
icalendar and vobject: every event is its store appointment (UID from the item id, start and end
times as local times without a zone; no organizer, attendees or creation date), no task is a to-do, every card
has a formatted name, every contact of an address book its name and address, and every group that
another group holds a group card. With a second output folder of the same mailbox, the UIDs of both runs must be equal.

usage: check_calendar_contacts.py STORE USER DEST [DEST2]
The store's times are local times of the runs' zone: GW_TZ as tools/wine-run.sh takes it, else UTC."""
import datetime
import os
import sys
from zoneinfo import ZoneInfo

import icalendar
import vobject

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from gwstore import address_books  # noqa: E402

problems = []
UTC = datetime.timezone.utc
LOCAL = ZoneInfo(os.environ.get("GW_TZ") or "UTC")


def fail(text):
    problems.append(text)


def read_item(path):
    fields, body, in_body = [], [], False
    for line in open(path, encoding="utf-8-sig").read().split("\n"):
        line = line.rstrip("\r")
        if in_body:
            body.append(line)
        elif line == "body:":
            in_body = True
        elif "=" in line and not line.startswith("#"):
            fields.append(tuple(line.split("=", 1)))
    item = dict(fields)
    item["_all"] = fields
    item.setdefault("id", os.path.splitext(os.path.basename(path))[0])
    return item


def store_items(mailbox_dir):
    items = []
    for root, _dirs, files in os.walk(mailbox_dir):
        for name in files:
            if name.endswith(".item"):
                items.append(read_item(os.path.join(root, name)))
    return items


def store_time(text):
    for fmt in ("%Y-%m-%d %H:%M:%S", "%Y-%m-%d %H:%M"):
        try:
            return datetime.datetime.strptime(text, fmt).replace(tzinfo=LOCAL).astimezone(UTC)
        except ValueError:
            pass
    return None


def is_class(item, kind):
    cls = item.get("class", "GW.MESSAGE.MAIL")
    return cls == kind or cls.startswith(kind + ".")


def as_utc(value, what):
    if not isinstance(value, datetime.datetime) or value.tzinfo is None:
        fail("%s: %r is no time in UTC" % (what, value))
        return None
    return value.astimezone(UTC)


def as_local(value, what):
    """A start, end or due time: the item's own local time, written without a zone mark."""
    if not isinstance(value, datetime.datetime) or value.tzinfo is not None:
        fail("%s: %r is no local time without a zone" % (what, value))
        return None
    return value.replace(tzinfo=LOCAL).astimezone(UTC)


def check_calendar_item(tag, comp, item):
    if "DTSTAMP" in comp:
        as_utc(comp.decoded("DTSTAMP"), "%s DTSTAMP" % tag)
    start = store_time(item.get("start", ""))
    if start:
        if "DTSTART" not in comp or as_local(comp.decoded("DTSTART"), tag + " DTSTART") != start:
            fail("%s: DTSTART %r, store %s" % (tag, comp.get("DTSTART"), start))
    finish = store_time(item.get("end", ""))
    if finish and ("DTEND" not in comp or as_local(comp.decoded("DTEND"), tag + " DTEND") != finish):
        fail("%s: DTEND %r, store %s" % (tag, comp.get("DTEND"), finish))
    # The entry is made of the item's dates, place, text and subject alone.
    for name in ("ORGANIZER", "ATTENDEE", "CREATED"):
        if name in comp:
            fail("%s: %s %r" % (tag, name, comp.get(name)))


def check_calendars(dest, items, uids):
    by_id = {item["id"]: item for item in items}
    seen = set()
    for root, _dirs, files in os.walk(dest):
        for name in files:
            if not name.endswith(".ics"):
                continue
            path = os.path.join(root, name)
            cal = icalendar.Calendar.from_ical(open(path, "rb").read())
            for comp in cal.walk():
                if comp.name not in ("VEVENT", "VTODO"):
                    continue
                uid = str(comp.get("UID", ""))
                uids[os.path.relpath(path, dest)] = uid
                item = by_id.get(uid[:-len("@gwmbox")] if uid.endswith("@gwmbox") else None)
                if item is None:
                    fail("%s: UID %r names no store item" % (path, uid))
                    continue
                if comp.name != "VEVENT" or not is_class(item, "GW.MESSAGE.APPOINTMENT"):
                    fail("%s: %s for store item %s (%r): only appointments become calendar entries"
                         % (path, comp.name, item["id"], item.get("subject")))
                seen.add(item["id"])
                if str(comp.get("SUMMARY")) != item.get("subject", ""):
                    fail("%s: SUMMARY %r, store %r" % (path, comp.get("SUMMARY"), item.get("subject")))
                check_calendar_item(path, comp, item)
    for item in items:
        if is_class(item, "GW.MESSAGE.APPOINTMENT") and item["id"] not in seen:
            fail("store item %s (%r) has no .ics" % (item["id"], item.get("subject")))


def values(card, name):
    return [c.value for c in card.contents.get(name, [])]


def check_cards(dest, books, uids):
    cards = []
    for root, _dirs, files in os.walk(dest):
        for name in files:
            if name.lower().endswith(".vcf"):
                path = os.path.join(root, name)
                for card in vobject.readComponents(open(path, encoding="utf-8").read()):
                    cards.append((path, card))
                    uids[os.path.relpath(path, dest)] = tuple(values(card, "uid"))
    by_name = {}
    for path, card in cards:
        fn = values(card, "fn")
        if not fn or not fn[0].strip():
            fail("%s: a card without a formatted name" % path)
            continue
        by_name.setdefault(fn[0], []).append(card)
    entries = [e for es in books.values() for e in es]
    groups = {e["name"] for e in entries if e["kind"] == "group"}
    held = {m for e in entries if e["kind"] == "group" for m in e["members"]}
    for e in entries:
        if not (e.get("name") or e.get("email")):
            continue
        # A group has a card only as another group's child group, and that card names the group
        # alone: no address, no members.
        if e["kind"] == "group" and e.get("name") not in held:
            continue
        # A first-name field is the card's formatted name; without one, the entry's own name.
        first = [v for k, v in e.get("fields", []) if k in ("First Name", "F\u00f6rnamn") and v]
        found = by_name.get(first[0] if first else e.get("name") or e.get("email"), [])
        if not found:
            fail("entry %r has no card" % e.get("name"))
            continue
        if e["kind"] == "group":
            if not any(values(card, "x-addressbookserver-kind") == ["group"] for card in found):
                fail("group %r: no group card" % e["name"])
        else:
            for card in found:
                if "@" in e.get("email", "") and e["email"].lower() not in [v.lower() for v in values(card, "email")]:
                    fail("card %r lacks the address %r" % (e.get("name"), e["email"]))
        for g in groups:
            holding = [x for x in entries if x.get("name") == g]
            if holding and e.get("name") in holding[0]["members"] and not any(
                    g in v for card in found for v in values(card, "categories")):
                fail("card %r: no category for its group %r" % (e.get("name"), g))


def main():
    store, user, dest = sys.argv[1:4]
    second = sys.argv[4] if len(sys.argv) > 4 else None
    mailbox_dir = os.path.join(store, "mailboxes", user)
    items = store_items(mailbox_dir)
    uids = {}
    check_calendars(dest, items, uids)
    check_cards(dest, address_books(mailbox_dir), uids)
    if second:
        again = {}
        check_calendars(second, items, again)
        check_cards(second, address_books(mailbox_dir), again)
        if again != uids:
            fail("the UIDs of the second run differ: %r" % sorted(set(again.items()) ^ set(uids.items()), key=str)[:6])
    for text in problems:
        print("FAIL:", text)
    print("calendar and contacts of %s: %d files, %d problems" % (dest, len(uids), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
