#!/usr/bin/python3
"""Reads the edge store's migration back with Python's mailbox and email modules:
    check_road_edges.py OUTPUT_DIR"""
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
    return list(mailbox.mbox(path))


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

odd = "Odd\ufffdName"
subjects = [m["Subject"] for m in messages(os.path.join(odd, odd + ".mbox"))]
if subjects != ["Filed under an odd name"]:
    failures.append(f"{odd}: {subjects!r}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
