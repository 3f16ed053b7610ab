#!/usr/bin/python3
"""Checks a migration's output tree with independent readers.

usage: check_outputs.py DEST [EXPECT.json]

Every .mbox is read with Python's mailbox module (mboxrd quoting undone) and every
message parsed with the email package; every .ics with icalendar and every .vcf with
vobject. The optional JSON file names what must be found:
  {"mbox": {"rel/path.mbox": {"count": n, "subjects": [...], "senders": [...],
            "recipients": [...], "bodies": [...], "attachments": [...],
            "recipient_counts": {"address": n}, "subject_counts": {"subject": n},
            "messages": {"subject": {"fields": {"Name": "exact value" | "~part" | "*" | "!"},
                                     "raw": [...], "html": [...], "charsets": {"file name": "charset"}}}}},
   "ics": {"count": n, "summaries": [...], "todos": n,
           "events": [{"summary": s, "task": bool, "start"/"end"/"due": "YYYY-MM-DD[ HH:MM:SS]",
                       "all_day": bool, "location": s, "description": s or [[piece, times], ...],
                       "completed": bool}]},
   "vcf": {"count": n, "names": [...],
           "cards": [{"name": s, "first": s, "last": s, "emails": [...], "phones": {field: number},
                      "company": s, "fields": {field: value}, "group": bool}]},
   "dirs": ["rel/dir", ...], "absent": ["rel/path", ...]}
"""
import email
import email.policy
import json
import mailbox
import os
import re
import sys

import icalendar
import vobject

from content_compare import card_problems, event_problems, mime_problems, parse_moment

SEPARATOR = re.compile(rb"^From \S+ (Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)"
                       rb" [ \d]\d \d\d:\d\d:\d\d \d{4}$")
errors = []


def fail(text):
    errors.append(text)


def unquote(raw):
    return re.sub(rb"(?m)^>(>*From )", rb"\1", raw)


def message_texts(msg):
    bodies, attachments = [], []
    for part in msg.walk():
        if part.is_multipart():
            continue
        name = part.get_filename()
        if name:
            attachments.append(name)
        elif part.get_content_maintype() == "text":
            try:
                bodies.append(part.get_content())
            except Exception as error:  # noqa: BLE001
                fail("undecodable text part: %s" % error)
    return bodies, attachments


def check_message(path, subject, msg, raw, want):
    """The fields, raw text, HTML bodies and attachment charsets of one message."""
    where = "%s: %r" % (path, subject)
    for name, value in want.get("fields", {}).items():
        got = msg.get_all(name)
        text = " ".join(re.sub(r"\s*\r?\n\s+", " ", str(v)) for v in got) if got else None
        if value == "*":
            ok = got is not None
        elif value == "!":
            ok = got is None
        elif value.startswith("~"):
            ok = got is not None and value[1:] in text
        else:
            ok = text == value
        if not ok:
            fail("%s: field %s is %r, expected %r" % (where, name, text, value))
    for want_raw in want.get("raw", []):
        if want_raw.encode("utf-8") not in raw:
            fail("%s: %r not in the message as stored" % (where, want_raw))
    htmls = [p.get_content() for p in msg.walk() if p.get_content_type() == "text/html"]
    for text in want.get("html", []):
        if not any(text in h for h in htmls):
            fail("%s: HTML body with %r not found in %r" % (where, text, htmls))
    for name, charset in want.get("charsets", {}).items():
        parts = [p for p in msg.walk() if p.get_filename() == name]
        got = parts[0].get_content_charset() if parts else None
        if got != charset:
            fail("%s: attachment %s has charset %r, expected %r" % (where, name, got, charset))


def check_mbox(path, expect):
    data = open(path, "rb").read()
    lines = data.split(b"\n")
    if b"\n" in data and any(not line.endswith(b"\r") for line in lines[:-1]):
        fail("%s: mixed line endings" % path)
    prev_blank = True
    separators = 0
    for index, line in enumerate(lines):
        text = line.rstrip(b"\r")
        if text.startswith(b"From "):
            if not prev_blank:
                fail("%s: unquoted From line %d inside a message" % (path, index + 1))
            elif not SEPARATOR.match(text):
                fail("%s: bad separator %r" % (path, text))
            else:
                separators += 1
                following = lines[index + 1].rstrip(b"\r") if index + 1 < len(lines) else b""
                if not re.match(rb"^[!-9;-~]+:", following):
                    fail("%s: separator not followed by a header: %r" % (path, following))
        prev_blank = text == b""
    box = mailbox.mbox(path, create=False)
    keys = list(box.keys())
    if separators != len(keys):
        fail("%s: %d separators but mailbox reads %d messages" % (path, separators, len(keys)))
    subjects, senders, recipients, bodies, attachments = [], [], [], [], []
    stored = {}
    for key in keys:
        raw = unquote(box.get_bytes(key))
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        stored[str(msg["Subject"] or "")] = (msg, box.get_bytes(key))
        if msg["Content-Length"] is not None:
            fail("%s: message carries a Content-Length header" % path)
        for problem in mime_problems(msg):
            fail("%s: %r: %s" % (path, str(msg["Subject"] or ""), problem))
        subjects.append(str(msg["Subject"] or ""))
        senders.append(str(msg["From"] or ""))
        for field in ("To", "Cc"):
            if msg[field]:
                recipients.append(str(msg[field]))
        b, a = message_texts(msg)
        bodies.extend(b)
        attachments.extend(a)
    if expect is None:
        return len(keys)
    if "count" in expect and expect["count"] != len(keys):
        fail("%s: %d messages, expected %d" % (path, len(keys), expect["count"]))
    for want in expect.get("subjects", []):
        if want not in subjects:
            fail("%s: subject %r not found in %r" % (path, want, subjects))
    for want in expect.get("senders", []):
        if not any(want in s for s in senders):
            fail("%s: sender %r not found in %r" % (path, want, senders))
    for want in expect.get("recipients", []):
        if not any(want in r for r in recipients):
            fail("%s: recipient %r not found in %r" % (path, want, recipients))
    for want, n in expect.get("subject_counts", {}).items():
        if subjects.count(want) != n:
            fail("%s: subject %r found %d times, expected %d" % (path, want, subjects.count(want), n))
    for want, n in expect.get("recipient_counts", {}).items():
        got = sum(r.count(want) for r in recipients)
        if got != n:
            fail("%s: recipient %r named %d times, expected %d" % (path, want, got, n))
    for want in expect.get("bodies", []):
        if not any(want in b for b in bodies):
            fail("%s: body text %r not found" % (path, want))
    for want in expect.get("attachments", []):
        if want not in attachments:
            fail("%s: attachment %r not found in %r" % (path, want, attachments))
    for subject, want in expect.get("messages", {}).items():
        if subject not in stored:
            fail("%s: no message %r" % (path, subject))
            continue
        check_message(path, subject, stored[subject][0], stored[subject][1], want)
    return len(keys)


def check_ics(path):
    data = open(path, "rb").read()
    for line in data.split(b"\r\n"):
        if len(line) > 75:
            fail("%s: line longer than 75 octets" % path)
    if b"\n" in data.replace(b"\r\n", b""):
        fail("%s: bare line feed" % path)
    data.decode("utf-8")
    cal = icalendar.Calendar.from_ical(data)
    for prop in ("VERSION", "PRODID"):
        if prop not in cal:
            fail("%s: no %s" % (path, prop))
    items = [c for c in cal.walk() if c.name in ("VEVENT", "VTODO")]
    if len(items) != 1:
        fail("%s: %d components" % (path, len(items)))
    for item in items:
        for prop in ("UID", "DTSTAMP"):
            if prop not in item:
                fail("%s: no %s" % (path, prop))
        if "DTSTART" in item:
            item.decoded("DTSTART")
    return items


def check_vcf(path):
    data = open(path, "rb").read()
    text = data.decode("utf-8")
    if "\r\n\r\n" in text:
        fail("%s: empty line" % path)
    cards = list(vobject.readComponents(text))
    if len(cards) != 1:
        fail("%s: %d cards" % (path, len(cards)))
    for card in cards:
        if card.version.value != "3.0":
            fail("%s: version %s" % (path, card.version.value))
        if not hasattr(card, "n") or not hasattr(card, "fn"):
            fail("%s: N or FN missing" % path)
        elif not str(card.fn.value).strip():
            fail("%s: empty FN" % path)
    return cards


def compare_event(components, want):
    """The event or to-do with the summary must carry the item's dates, place, text and state."""
    want = dict(want)
    for key in ("start", "end", "due"):
        want[key] = parse_moment(want.get(key))
    if isinstance(want.get("description"), list):
        want["description"] = "".join(piece * times for piece, times in want["description"])
    found = [(rel, c) for rel, c in components if str(c.get("SUMMARY", "")) == want["summary"]]
    if not found:
        fail("no event or to-do %r" % want["summary"])
        return
    results = [(rel, event_problems(c, want)) for rel, c in found]
    if all(problems for _rel, problems in results):
        for rel, problems in results:
            fail("%s: %s" % (rel, "; ".join(problems)))


def main():
    dest = sys.argv[1]
    expect = json.load(open(sys.argv[2], encoding="utf-8")) if len(sys.argv) > 2 else {}
    mbox_expect = expect.get("mbox", {})
    seen_mbox = set()
    summaries, todos, names = [], 0, []
    components, cards = [], []
    ics_count = vcf_count = 0
    for root, _dirs, files in os.walk(dest):
        for name in files:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, dest).replace(os.sep, "/")
            try:
                if name.endswith(".mbox"):
                    seen_mbox.add(rel)
                    check_mbox(path, mbox_expect.get(rel))
                elif name.endswith(".ics"):
                    ics_count += 1
                    for item in check_ics(path):
                        components.append((rel, item))
                        summaries.append(str(item.get("SUMMARY", "")))
                        todos += item.name == "VTODO"
                elif name.lower().endswith(".vcf"):
                    vcf_count += 1
                    for card in check_vcf(path):
                        cards.append((rel, card))
                        names.append(card.fn.value)
            except Exception as error:  # noqa: BLE001
                fail("%s: %s: %s" % (rel, type(error).__name__, error))
    if not os.path.isdir(dest):
        fail("no output folder %s" % dest)
    elif not (seen_mbox or ics_count or vcf_count):
        fail("no .mbox, .ics or .vcf file under %s" % dest)
    for rel in mbox_expect:
        if rel not in seen_mbox:
            fail("missing %s (have %s)" % (rel, sorted(seen_mbox)))
    ics = expect.get("ics", {})
    if "count" in ics and ics["count"] != ics_count:
        fail("%d .ics files, expected %d" % (ics_count, ics["count"]))
    if "todos" in ics and ics["todos"] != todos:
        fail("%d to-dos, expected %d" % (todos, ics["todos"]))
    for want in ics.get("summaries", []):
        if want not in summaries:
            fail("event %r not found in %r" % (want, summaries))
    for want in ics.get("events", []):
        compare_event(components, want)
    vcf = expect.get("vcf", {})
    if "count" in vcf and vcf["count"] != vcf_count:
        fail("%d .vcf files, expected %d" % (vcf_count, vcf["count"]))
    for want in vcf.get("names", []):
        if want not in names:
            fail("card %r not found in %r" % (want, names))
    for want in vcf.get("cards", []):
        found = [(rel, card_problems(card, want)) for rel, card in cards]
        if not any(not problems for _rel, problems in found):
            found.sort(key=lambda rp: len(rp[1]))
            fail("no card for %r%s" % (want.get("name"), " (closest %s: %s)" % (found[0][0], "; ".join(found[0][1]))
                                       if found else ""))
    for rel in expect.get("dirs", []):
        if not os.path.isdir(os.path.join(dest, rel)):
            fail("missing folder %s" % rel)
    for rel in expect.get("absent", []):
        if os.path.exists(os.path.join(dest, rel)):
            fail("unexpected %s" % rel)
    for error in errors:
        print("FAIL:", error)
    print("checked %s: %d mbox, %d ics, %d vcf, %d problems" % (dest, len(seen_mbox), ics_count, vcf_count, len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
