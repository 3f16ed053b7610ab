"""Reading the GroupWise stand-in's store (platform/groupwise/README.md) from Python: what the
checkers that hold migrated output against a store share."""
import os
import re


def store_address(text):
    """(name, address) of a store address as the stand-in reads it: "Name <address>", an address, or a name."""
    m = re.fullmatch(r"(.*)<([^<>]*)>\s*", text)
    if m:
        return m.group(1).strip(), m.group(2)
    return ("", text.strip()) if "@" in text else (text.strip(), "")


def address_books(mailbox_dir):
    """Book name -> its entries in order: dicts with "kind" (contact, group, resource), "members" (names),
    "fields" (every field as a (name, value) pair) and the entry's first value of every other key (name,
    email, email-type, ...)."""
    books = {}
    folder = os.path.join(mailbox_dir, "addressbooks")
    index = os.path.join(folder, "index.txt")
    if not os.path.exists(index):
        return books
    for line in open(index, encoding="utf-8-sig").read().splitlines():
        if not line.startswith("book "):
            continue
        name, entries, entry = "", [], None
        for raw in open(os.path.join(folder, line[5:]), encoding="utf-8-sig").read().splitlines():
            if raw in ("[contact]", "[group]", "[resource]"):
                entry = {"kind": raw[1:-1], "members": [], "fields": []}
                entries.append(entry)
            elif "=" in raw and not raw.startswith("#"):
                k, v = raw.split("=", 1)
                if entry is None:
                    name = v if k == "name" else name
                elif k == "member":
                    entry["members"].append(v)
                else:
                    if k == "field":
                        entry["fields"].append(tuple(v.split("=", 1)) if "=" in v else (v, ""))
                    entry.setdefault(k, v)
        books[name] = entries
    return books
