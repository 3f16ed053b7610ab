#!/usr/bin/python3
"""check_items_once.py STORE USER DEST: every message of the destination's .mbox files (read
with Python's mailbox and email) is an item of this mailbox of the stand-in's store, found by
the GroupWise id it carries ("X-GroupWise-Id"), no .mbox holds an item twice, and every mail,
task, note, phone message and document reference of the mailbox is in one of them. Calendar
items and contacts are held against the store by check_calendar_contacts.py and
check_sample_mailbox.py, which also count every folder's messages."""
import email
import email.policy
import mailbox
import os
import sys
from collections import Counter

IN_MBOX = ("GW.MESSAGE.MAIL", "GW.MESSAGE.TASK", "GW.MESSAGE.NOTE", "GW.MESSAGE.PHONE",
           "GW.MESSAGE.DOCUMENTREFERENCE")


def store_items(store, user):
    """{id: class} of every item file of the user's mailbox (trash and nested folders too)."""
    items = {}
    for folder, _dirs, files in os.walk(os.path.join(store, "mailboxes", user)):
        for name in files:
            if not name.endswith(".item"):
                continue
            fields = {}
            with open(os.path.join(folder, name), encoding="utf-8-sig") as f:
                for line in f:
                    line = line.rstrip("\r\n")
                    if line == "body:":
                        break
                    key, _, value = line.partition("=")
                    fields.setdefault(key, value)
            if "id" in fields:
                items[fields["id"]] = fields.get("class", "")
    return items


def main():
    store, user, dest = sys.argv[1:4]
    items = store_items(store, user)
    # A class may carry parts of its own after the kind ("GW.MESSAGE.MAIL.X").
    wanted = {i for i, kind in items.items() if ".".join(kind.split(".")[:3]) in IN_MBOX}
    problems = []
    seen = set()
    for folder, _dirs, files in os.walk(dest):
        for name in files:
            if not name.endswith(".mbox"):
                continue
            path = os.path.join(folder, name)
            ids = Counter()
            box = mailbox.mbox(path, create=False)
            for key in box.keys():
                msg = email.message_from_bytes(box.get_bytes(key), policy=email.policy.default)
                ids[str(msg.get("X-GroupWise-Id", "")).strip()] += 1
            for item_id, count in ids.items():
                if not item_id:
                    problems.append("%s: %d message(s) without a GroupWise id" % (path, count))
                elif item_id not in items:
                    problems.append("%s: %s is no item of mailbox %s" % (path, item_id, user))
                elif count > 1:
                    problems.append("%s: %s written %d times" % (path, item_id, count))
            seen.update(ids)
    missing = sorted(wanted - seen)
    if missing:
        problems.append("%d item(s) of %s in no .mbox: %s" % (len(missing), user, ", ".join(missing[:10])))
    for problem in problems[:40]:
        print("FAIL: " + problem)
    if not problems:
        print("%s: %d items, each in the destination once" % (user, len(wanted)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
