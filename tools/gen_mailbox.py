#!/usr/bin/env python3
"""Writes a large synthetic mailbox store for the GroupWise stand-in.

The store has the format of platform/groupwise/README.md: one user whose
mailbox holds a nested folder tree filled with mail (some with MIME source,
HTML body and attachments), appointments (some all day), tasks (some
completed), notes, phone messages and
document references, a trash, sent items and address books with groups.
Everything is derived from --seed, so the same arguments give the same store.

  gen_mailbox.py --out DIR [--items 50000] [--folders 40] [--contacts 2000]
                 [--user bench] [--password bench] [--seed 1] [--one-folder]
"""
import argparse
import datetime
import os
import random
import shutil
import sys
import time

WORDS = ("budget plan review meeting report invoice draft status project team offer contract "
         "schedule travel lunch update agenda minutes quarter figures release design test "
         "Müller Ærø naïve café Привет 会議 Συνάντηση").split()
KINDS = (["GW.MESSAGE.MAIL"] * 70 + ["GW.MESSAGE.APPOINTMENT"] * 10 + ["GW.MESSAGE.TASK"] * 8 +
         ["GW.MESSAGE.NOTE"] * 4 + ["GW.MESSAGE.PHONE"] * 4 + ["GW.MESSAGE.DOCUMENTREFERENCE"] * 4)


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def words(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n))


def stamp(dt):
    return dt.strftime("%Y-%m-%d %H:%M:%S")


def person(rng, i=None):
    i = rng.randrange(10000) if i is None else i
    return "Person %05d" % i, "person%05d@example.test" % i


def mime_source(subject, name, email, date, body):
    return ("From: %s <%s>\r\nTo: Bench User <bench@example.test>\r\nSubject: %s\r\n"
            "Date: %s\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
            "Content-Transfer-Encoding: 8bit\r\n\r\n%s\r\n") % (
                name, email, subject, date.strftime("%a, %d %b %Y %H:%M:%S +0000"),
                body.replace("\n", "\r\n"))


def item_text(rng, n, kind, created, box, shared):
    """One item file's text, and the extra files it needs (name -> text)."""
    subject = "%s %d" % (words(rng, rng.randint(2, 6)), n)
    name, email = person(rng)
    lines = ["class=" + kind, "id=G-%06d" % n, "created=" + stamp(created), "box=%d" % box,
             "read=%d" % rng.randint(0, 1), "subject=" + subject, "from=" + name,
             "sender=%s <%s>" % (name, email), "to=Bench User <bench@example.test>"]
    for _ in range(rng.randint(0, 3)):
        lines.append(rng.choice(("to", "cc", "bc")) + "=%s <%s>" % person(rng))
    extra = {}
    body = "\n".join(words(rng, rng.randint(5, 15)) for _ in range(rng.randint(1, 8)))
    if kind == "GW.MESSAGE.APPOINTMENT":
        start = created + datetime.timedelta(days=rng.randint(0, 30), hours=rng.randint(0, 8))
        if rng.random() < 0.2:  # all day: midnight to midnight, as the client gives it
            start = start.replace(hour=0, minute=0, second=0)
            lines += ["start=" + stamp(start), "end=" + stamp(start + datetime.timedelta(days=rng.randint(1, 3))),
                      "allday=1"]
        else:
            lines += ["start=" + stamp(start),
                      "end=" + stamp(start + datetime.timedelta(minutes=30 * rng.randint(1, 6))),
                      "place=Room %d" % rng.randint(1, 99)]
        if rng.random() < 0.1:  # an add-on's part appended to the class name
            lines[0] += ".ROOMBOOKER"
    elif kind == "GW.MESSAGE.TASK":
        start = created.replace(hour=0, minute=0, second=0)
        lines += ["start=" + stamp(start), "due=" + stamp(start + datetime.timedelta(days=rng.randint(1, 20))),
                  "priority=%d" % rng.randint(1, 3)]
        if rng.random() < 0.4:
            lines += ["completed=1", "completed-date=" + stamp(start + datetime.timedelta(days=rng.randint(0, 20)))]
    elif kind == "GW.MESSAGE.NOTE":
        lines.append("start=" + stamp(created.replace(hour=0, minute=0, second=0)))
    elif kind == "GW.MESSAGE.PHONE":
        lines += ["caller=" + name, "company=Company %d" % rng.randint(1, 50), "phone=+1 555 %04d" % (n % 10000)]
    elif kind == "GW.MESSAGE.DOCUMENTREFERENCE":
        lines += ["document=%s|doc|Document %d" % (shared["doc"], n), "document-number=%d" % n]
    else:
        r = rng.random()
        if r < 0.5:
            fname = "m%06d.eml" % n
            extra[fname] = mime_source(subject, name, email, created, body)
            lines.append("attach-hidden=Mime.822|" + fname)
        if r < 0.3:
            fname = "m%06d.htm" % n
            extra[fname] = "<html><body><p>%s</p></body></html>\n" % body.replace("\n", "<br>")
            lines.append("attach-hidden=TEXT.htm|" + fname)
        # A message with MIME source carries its attachments inside it, as the client keeps them.
        if rng.random() < 0.25 and r >= 0.5:
            lines.append("attach=%s.txt|%s" % (words(rng, 1), shared["txt"]))
        if rng.random() < 0.1 and r >= 0.5:
            lines.append("attach=report %d.pdf|%s" % (n, shared["pdf"]))
    return "\n".join(lines) + "\nbody:\n" + body + "\n", extra


def make_tree(rng, count):
    """Folder specs (relative dir, name, type, parent index) below the root."""
    fixed = [("Mailbox", 1), ("Sent Items", 12), ("Calendar", 6), ("Checklist", 13), ("Cabinet", 5)]
    folders = [(name, name, ftype, -1) for name, ftype in fixed]
    while len(folders) < count:
        parent = rng.choice([0, 4] + list(range(len(folders))))
        pdir = folders[parent][0]
        name = "%s %d" % (words(rng, 1).capitalize(), len(folders))
        folders.append((pdir + "/" + name, name, 4, parent))
    return folders


def generate(out, items, folder_count, contacts, user, password, seed, one_folder=False):
    rng = random.Random(seed)
    if os.path.exists(out):
        shutil.rmtree(out)
    box = os.path.join(out, "mailboxes", user)
    root = os.path.join(box, "root")
    os.makedirs(root)
    write(os.path.join(out, "store.ini"),
          "[postoffice]\naddress=bench.example.test\nport=1677\ndefault-user=%s\n\n[user %s]\npassword=%s\n"
          "mailbox=mailboxes/%s\ncaching-path=C:\\GroupWise\\Caching\\%s\n" % (user, user, password, user, user))
    write(os.path.join(box, "mailbox.ini"), "owner=Bench User\nemail=bench@example.test\n")
    write(os.path.join(root, "folder.ini"), "name=Bench User\nid=B-ROOT\ntype=2\n")

    shared_dir = os.path.join(box, "shared")
    os.makedirs(shared_dir)
    write(os.path.join(shared_dir, "a.txt"), "shared text attachment\n")
    with open(os.path.join(shared_dir, "a.pdf"), "wb") as f:
        f.write(b"%PDF-1.4\n% synthetic\n%%EOF\n")
    with open(os.path.join(shared_dir, "a.doc"), "wb") as f:
        f.write(b"synthetic document\r\n")

    folders = make_tree(rng, max(folder_count, 5))
    entries = {-1: []}
    for i, (rel, name, ftype, parent) in enumerate(folders):
        d = os.path.join(root, *rel.split("/"))
        os.makedirs(d, exist_ok=True)
        write(os.path.join(d, "folder.ini"), "name=%s\nid=B-F%04d\ntype=%d\n" % (name, i, ftype))
        entries[i] = []
        entries[parent].append("folder " + name)

    depth = {i: rel.count("/") + 1 for i, (rel, _, _, _) in enumerate(folders)}
    start = datetime.datetime(2005, 1, 1)
    span = (datetime.datetime(2012, 12, 31) - start).total_seconds()
    trash = []
    for n in range(1, items + 1):
        fi = 0 if one_folder else rng.randrange(len(folders))
        ftype = folders[fi][2]
        kind = "GW.MESSAGE.MAIL" if ftype in (1, 12) else rng.choice(KINDS)
        if ftype == 6:
            kind = rng.choice(("GW.MESSAGE.APPOINTMENT", "GW.MESSAGE.NOTE", "GW.MESSAGE.TASK"))
        created = start + datetime.timedelta(seconds=rng.randrange(int(span)))
        d = os.path.join(root, *folders[fi][0].split("/"))
        up = "../" * (depth[fi] + 1)
        shared = {k: up + "shared/a." + k for k in ("txt", "pdf", "doc")}
        text, extra = item_text(rng, n, kind, created, 2 if ftype == 12 else 1, shared)
        fname = "%06d.item" % n
        write(os.path.join(d, fname), text)
        for ename, etext in extra.items():
            write(os.path.join(d, ename), etext)
        entries[fi].append("item " + fname)
        if rng.random() < 0.01:
            trash.append("item ../root/%s/%s|B-F%04d" % (folders[fi][0], fname, fi))

    write(os.path.join(root, "index.txt"), "\n".join(entries[-1]) + "\n")
    for i, (rel, _, _, _) in enumerate(folders):
        write(os.path.join(root, *rel.split("/"), "index.txt"), "\n".join(entries[i]) + "\n")

    os.makedirs(os.path.join(box, "trash"))
    write(os.path.join(box, "trash", "index.txt"), "\n".join(trash) + "\n")

    books = os.path.join(box, "addressbooks")
    os.makedirs(books)
    write(os.path.join(books, "index.txt"), "book system.txt\nbook personal.txt\n")
    lines = ["name=Novell GroupWise Address Book", "type=1", ""]
    for i in range(contacts):
        name, email = person(rng, i)
        lines += ["[contact]", "name=" + name, "email=" + email, "field=E-Mail Address=" + email,
                  "field=Office Phone Number=+1 555 %04d" % (i % 10000), ""]
    write(os.path.join(books, "system.txt"), "\n".join(lines))
    lines = ["name=Personal", "default=1", "type=2", ""]
    for i in range(min(contacts, 200)):
        name, email = person(rng, i)
        lines += ["[contact]", "name=" + name, "email=" + email, "field=E-Mail Address=" + email, ""]
    for g in range(min(contacts // 20, 10)):
        lines += ["[group]", "name=Group %d" % g] + ["member=" + person(rng, g * 20 + k)[0] for k in range(10)] + [""]
    write(os.path.join(books, "personal.txt"), "\n".join(lines))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, help="store folder to (re)create")
    ap.add_argument("--items", type=int, default=50000)
    ap.add_argument("--folders", type=int, default=40)
    ap.add_argument("--contacts", type=int, default=2000)
    ap.add_argument("--user", default="bench")
    ap.add_argument("--password", default="bench")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--one-folder", action="store_true", help="every item in the Mailbox folder")
    args = ap.parse_args()
    began = time.time()
    generate(args.out, args.items, args.folders, args.contacts, args.user, args.password, args.seed,
             args.one_folder)
    print("wrote %d items in %d folders to %s in %.1f s" % (args.items, max(args.folders, 5), args.out,
                                                            time.time() - began), file=sys.stderr)


if __name__ == "__main__":
    main()
