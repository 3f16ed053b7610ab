#!/usr/bin/python3
"""Reads the edge store's migration back with Python's mailbox and email modules:
    check_road_edges.py OUTPUT_DIR"""
import email
import email.policy
import mailbox
import os
import sys

out = sys.argv[1]
failures = []


def messages(relative):
    path = os.path.join(out, relative)
    if not os.path.exists(path):
        failures.append(f"{relative}: missing")
        return []
    return [email.message_from_bytes(m.as_bytes(), policy=email.policy.default) for m in mailbox.mbox(path)]


mail = {m["Subject"]: m for m in messages("Mailbox/Mailbox.mbox")}
for n in range(1, 6):
    m = mail.get(f"Bad date {n}")
    if m is None:
        failures.append(f"Bad date {n}: not migrated")
    elif m["Date"] is not None:
        failures.append(f"Bad date {n}: Date {m['Date']!r} was invented")

pgp = mail.get("Encrypted with PGP")
if pgp is None:
    failures.append("Encrypted with PGP: not migrated")
else:
    leaves = {p.get_content_type(): p.get_payload(decode=True) for p in pgp.walk() if not p.is_multipart()}
    want = {
        "application/pgp-encrypted": b"Version: 1\n",
        "application/octet-stream": b"-----BEGIN PGP MESSAGE-----\n\n"
                                    b"hQEMA1n2q0c7bE5xAQf/ZmFrZSBjaXBoZXJ0ZXh0IGZvciB0aGUgdGVzdA==\n"
                                    b"=abcd\n-----END PGP MESSAGE-----\n",
    }
    if pgp.get_content_type() != "multipart/encrypted" or leaves != want:
        failures.append(f"Encrypted with PGP: {pgp.get_content_type()} {leaves!r}")

# The Content folder: messages whose content is no text, or whose text the item must not
# replace, against their MIME sources read by the same independent reader.
source_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "edgestore", "mailboxes", "edge", "root",
                          "Content", "files")


def source(name):
    with open(os.path.join(source_dir, name), "rb") as f:
        return email.message_from_bytes(f.read(), policy=email.policy.default)


def leaves(msg, content_type):
    """The parts of msg of the content type, not looking inside enclosed messages."""
    if msg.get_content_type() == content_type:
        return [msg]
    if not msg.get_content_maintype() == "multipart":
        return []
    return [p for part in msg.get_payload() for p in leaves(part, content_type)]


def lf(data):
    """The bytes with LF line ends, less the line ends that end the mbox entry (the blank line
    before the next "From " line, which the mailbox module leaves with the message)."""
    return data.replace(b"\r\n", b"\n").rstrip(b"\r\n")


content = {m["Subject"]: m for m in messages(os.path.join("Content", "Content.mbox"))}


def migrated(subject):
    m = content.get(subject)
    if m is None:
        failures.append(f"{subject}: not migrated")
    return m


def same_leaf(subject, eml, content_type):
    """The one leaf of the content type holds the source's decoded bytes; returns it."""
    m = migrated(subject)
    if m is None:
        return None
    found = leaves(m, content_type)
    want = source(eml).get_payload(decode=True)
    # Text is compared by its lines: the mailbox module gives them LF line ends.
    same = (lambda a, b: lf(a) == lf(b)) if content_type.startswith("text/") else (lambda a, b: a == b)
    if len(found) != 1 or not same(found[0].get_payload(decode=True), want):
        failures.append(f"{subject}: {content_type} {[p.get_payload(decode=True)[:40] for p in found]!r}")
        return None
    return found[0]


# A single-part image and PDF keep their bytes; the item's text goes beside the image, which has
# no text of its own, and no text is made up for the PDF, whose item has none.
same_leaf("Just a picture", "image.eml", "image/png")
picture = content.get("Just a picture")
if picture is not None and [p.get_content().strip() for p in leaves(picture, "text/plain")] != ["Photo from the trip."]:
    failures.append(f"Just a picture: the item's text beside it: {picture.as_string()[:400]!r}")
same_leaf("Just a document", "pdf.eml", "application/pdf")
document = content.get("Just a document")
if document is not None and leaves(document, "text/plain"):
    failures.append("Just a document: a text part was made up")

# An enclosed message at the top stays whole, header and all, and is never transfer-encoded.
for subject, eml, kind in (("Fwd: Minutes of Monday", "message.eml", "message/rfc822"),
                           ("Big file (part 1/2)", "partial.eml", "message/partial")):
    m = migrated(subject)
    if m is None:
        continue
    found = [p for p in m.walk() if p.get_content_type() == kind]
    want = source(eml)
    if len(found) != 1:
        failures.append(f"{subject}: {kind} parts: {[p.get_content_type() for p in m.walk()]}")
        continue
    part = found[0]
    if part.get("Content-Transfer-Encoding", "7bit").lower() not in ("7bit", "8bit", "binary"):
        failures.append(f"{subject}: {kind} sent as {part['Content-Transfer-Encoding']}")
    if dict(part.get_params()) != dict(want.get_params()):
        failures.append(f"{subject}: parameters {part.get_params()!r}")
    inner, want_inner = part.get_payload(0), want.get_payload(0)
    if [(k, str(v)) for k, v in inner.items()] != [(k, str(v)) for k, v in want_inner.items()]:
        failures.append(f"{subject}: enclosed header {inner.items()!r}")
    if lf(inner.get_payload(decode=True)) != lf(want_inner.get_payload(decode=True)):
        failures.append(f"{subject}: enclosed body {inner.get_payload(decode=True)!r}")

# A message without any Content-Type is the sender's US-ASCII text: its bytes and charset stay.
old = migrated("Plain old mail")
if old is not None:
    if old.get_content_type() != "text/plain" or old.get_content_charset() not in (None, "us-ascii") or \
            lf(old.get_payload(decode=True)) != lf(source("plain-old.eml").get_payload(decode=True)):
        failures.append(f"Plain old mail: {old.get_content_type()} {old.get_content_charset()} "
                        f"{old.get_payload(decode=True)!r}")

# Undeclared GB2312 bytes keep their bytes and no charset they are not in (no label at all).
html = same_leaf("Undeclared Chinese", "gb2312.eml", "text/html")
if html is not None and html.get_content_charset() is not None:
    failures.append(f"Undeclared Chinese: labelled {html.get_content_charset()}")

# Undeclared text with Windows punctuation (euro sign, en dash, curly quotes in 0x80-0x9F) is
# labelled windows-1252, and reads as the sender wrote it.
cp1252 = same_leaf("Undeclared Windows text", "cp1252.eml", "text/plain")
if cp1252 is not None and (cp1252.get_content_charset() != "windows-1252" or
                           cp1252.get_content().rstrip() != "Price: 5 \u20ac \u2013 \u201cquoted\u201d caf\u00e9"):
    failures.append(f"Undeclared Windows text: labelled {cp1252.get_content_charset()}, "
                    f"{cp1252.get_payload(decode=True)!r}")


def raw_body(data):
    data = data.replace(b"\r\n", b"\n")
    return data[data.index(b"\n\n") + 2:].rstrip(b"\n")


# A multipart no reader can split (no boundary, or none of its lines the boundary's) keeps the
# source's body bytes; the item's copy of the text does not replace them.
raw_content = {}
content_box = os.path.join(out, "Content", "Content.mbox")
if os.path.exists(content_box):
    for m in mailbox.mbox(content_box):
        raw_content[m["Subject"]] = m.as_bytes()
for subject, eml in (("Multipart without a boundary", "no-boundary.eml"),
                     ("Multipart with a wrong boundary", "wrong-boundary.eml")):
    if migrated(subject) is None:
        continue
    with open(os.path.join(source_dir, eml), "rb") as f:
        want = raw_body(f.read())
    got = raw_body(raw_content.get(subject, b""))
    if got != want:
        failures.append(f"{subject}: body {got[:300]!r}")

# A lone calendar attachment, made the attachment of a message, keeps method= and its raw UTF-8 name.
invite = same_leaf("Invitation", "invite.eml", "text/calendar")
if invite is not None and (invite.get_param("method") != "REQUEST" or
                           invite.get_filename() != "\u0412\u0441\u0442\u0440\u0435\u0447\u0430.ics"):
    failures.append(f"Invitation: {invite.get_params()!r} {invite.get_filename()!r}")

# The text parts of a delivery report and of a multipart kind unknown to the converter are the
# sender's, not the item's copy.
for subject, eml in (("Undelivered Mail", "report.eml"), ("Unknown multipart", "bundle.eml")):
    m = migrated(subject)
    if m is None:
        continue
    want = source(eml)
    got = [lf(p.get_payload(decode=True)) for p in leaves(m, "text/plain")]
    if m.get_content_type() != want.get_content_type() or dict(m.get_params()).get("report-type") != \
            dict(want.get_params()).get("report-type") or \
            got != [lf(leaves(want, "text/plain")[0].get_payload(decode=True))]:
        failures.append(f"{subject}: {m.get_content_type()} {got!r}")

odd = "Odd\ufffdName"
subjects = [m["Subject"] for m in messages(os.path.join(odd, odd + ".mbox"))]
if subjects != ["Filed under an odd name"]:
    failures.append(f"{odd}: {subjects!r}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
