#!/usr/bin/python3
"""Compares our MIME part trees (as dumped by mime_dump) with Python's email
package reading the same files: structure, content types, file names, header
values, addresses, dates and decoded bodies."""
import datetime
import email
import email.policy
import email.utils
import json
import re
import sys

failures = []


def fail(where, what, ours, theirs):
    failures.append("%s: %s\n    ours:   %r\n    python: %r" % (where, what, ours, theirs))


def norm(text):
    return re.sub(r"\s+", " ", text).strip()


def check_headers(where, node, msg):
    ours = {}
    for name, value in node["headers"]:
        ours.setdefault(name.lower(), []).append(value)
    for name, values in ours.items():
        if name in ("from", "to", "cc", "date"):
            continue
        if name.startswith("content-"):
            # Structured values are re-rendered by Python; compare the text as written.
            theirs = [v for k, v in msg.raw_items() if k.lower() == name]
        else:
            theirs = [str(v) for v in msg.get_all(name, [])]
        if [norm(v) for v in values] != [norm(v) for v in theirs]:
            fail(where, "header " + name, values, theirs)
    # Every header Python sees is ours too.
    for name in set(k.lower() for k in msg.keys()):
        if name not in ours:
            fail(where, "missing header " + name, None, msg.get_all(name))
    for name in ("From", "To", "Cc"):
        if msg[name] is None:
            continue
        theirs = [(a.display_name, a.addr_spec) for a in msg[name].addresses]
        mine = [tuple(x) for x in node["addresses"].get(name, [])]
        if mine != theirs:
            fail(where, "addresses " + name, mine, theirs)
    if msg["Date"] is not None:
        dt = email.utils.parsedate_to_datetime(str(msg["Date"]))
        theirs = dt.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S")
        if node.get("date_utc") != theirs:
            fail(where, "date", node.get("date_utc"), theirs)


def expected_filename(msg):
    # An RFC 2231 form wins over the plain parameter (Python takes the first).
    raw = "".join("%s: %s\n" % (k, v) for k, v in msg.raw_items() if k.lower().startswith("content-"))
    legacy = email.message_from_string(raw + "\n", policy=email.policy.compat32)
    for header, param in (("content-disposition", "filename"), ("content-type", "name")):
        extended = [v for k, v in (legacy.get_params(header=header) or []) if k == param and isinstance(v, tuple)]
        if extended:
            return email.utils.collapse_rfc2231_value(extended[-1])
        plain = legacy.get_param(param, header=header)
        if plain is not None:
            return email.utils.collapse_rfc2231_value(plain)
    return None


def check(where, node, msg):
    ctype = node["type"] or "text/plain"
    if ctype != msg.get_content_type():
        fail(where, "content type", ctype, msg.get_content_type())
    check_headers(where, node, msg)
    filename = node["filename"] or node["name"] or None
    if filename != expected_filename(msg):
        fail(where, "file name", filename, expected_filename(msg))
    body = bytes.fromhex(node["body"])
    if msg.is_multipart() and ctype.startswith("multipart/"):
        theirs = msg.get_payload()
        if len(node["parts"]) != len(theirs):
            fail(where, "number of parts", len(node["parts"]), len(theirs))
            return
        for i, (sub, part) in enumerate(zip(node["parts"], theirs)):
            check("%s/%d" % (where, i), sub, part)
    elif ctype == "message/rfc822":
        inner = email.message_from_bytes(body, policy=email.policy.default)
        theirs = msg.get_payload()[0]
        if str(inner["Subject"]) != str(theirs["Subject"]):
            fail(where, "attached message", str(inner["Subject"]), str(theirs["Subject"]))
        if inner.get_content() != theirs.get_content():
            fail(where, "attached message body", inner.get_content(), theirs.get_content())
    elif ctype.startswith("text/"):
        ours = body.decode("utf-8", "replace").replace("\r\n", "\n")
        theirs = msg.get_content().replace("\r\n", "\n")
        if ours != theirs:
            fail(where, "text body", ours, theirs)
    else:
        theirs = msg.get_payload(decode=True)
        if body != theirs:
            fail(where, "body bytes", body[:40], theirs[:40])


def main():
    dump = json.loads(sys.stdin.buffer.read().decode("utf-8", "surrogateescape"))
    files = sys.argv[1:]
    if len(dump) != len(files):
        print("dump holds %d messages for %d files" % (len(dump), len(files)))
        return 1
    for entry, path in zip(dump, files):
        with open(path, "rb") as f:
            msg = email.message_from_bytes(f.read(), policy=email.policy.default)
        check(path.rsplit("/", 1)[-1], entry["tree"], msg)
    for f in failures:
        print("FAIL " + f)
    print("%d messages compared, %d differences" % (len(files), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
