#!/usr/bin/python3
"""Round trips of the e-mail object checked with Python's email package.

  check_email_roundtrip.py prepare INDIR   -> writes the inputs, prints the case names
  check_email_roundtrip.py verify INDIR OUTDIR -> reads every saved message and compares
The edits themselves are in email_roundtrip.cpp, keyed by the same names.
"""
import base64
import email
import email.policy
import email.utils
import os
import sys

CRLF = "\r\n"


def msg(*lines, body=b""):
    return (CRLF.join(lines) + CRLF + CRLF).encode("ascii") + body


PDF = b"%PDF-1.4\n\x00\x01\x02\xff binary \xfe\n%%EOF"
INNER = msg("From: inner@example.com", "Subject: =?utf-8?Q?Inner_=C3=A9?=",
            "Content-Type: text/plain; charset=utf-8", "Content-Transfer-Encoding: 8bit",
            body="inner body \u00e9".encode("utf-8"))

MIXED_WITH_MESSAGE = msg(
    "From: old@example.com", "Subject: with message", "MIME-Version: 1.0",
    'Content-Type: multipart/mixed; boundary="B1"',
    body=b"--B1\r\nContent-Type: text/plain\r\n\r\nouter text\r\n--B1\r\n"
         b"Content-Type: message/rfc822\r\nContent-Disposition: attachment; filename=\"inner.eml\"\r\n\r\n"
         + INNER + b"\r\n--B1--\r\n")

CASES = {
    "plain_converter": msg("From: old@example.com", "X-Original: keep", "Subject: old",
                           "Content-Type: text/plain", body=b"old body"),
    "plain_plus_html": msg("Subject: s", "Content-Type: text/plain", body=b"x"),
    "mixed_attachment": msg(
        "Subject: with file", "MIME-Version: 1.0", 'Content-Type: multipart/mixed; boundary="B0"',
        body=b"--B0\r\nContent-Type: text/plain\r\n\r\nbody\r\n--B0\r\n"
             b"Content-Type: application/pdf; name=\"a.pdf\"\r\n"
             b"Content-Disposition: attachment; filename=\"a.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
             + base64.encodebytes(PDF).replace(b"\n", b"\r\n") + b"--B0--\r\n"),
    "attached_kept": MIXED_WITH_MESSAGE,
    "attached_removed": MIXED_WITH_MESSAGE,
    "alternative_replaced": msg(
        "Subject: both", "MIME-Version: 1.0", 'Content-Type: multipart/alternative; boundary="A0"',
        body=b"--A0\r\nContent-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
             b"old plain caf=E9\r\n--A0\r\nContent-Type: text/html; charset=iso-8859-1\r\n"
             b"Content-Transfer-Encoding: quoted-printable\r\n\r\n<html><body>old html caf=E9</body></html>\r\n--A0--\r\n"),
    "related_html": msg(
        "Subject: picture", "MIME-Version: 1.0", 'Content-Type: multipart/related; boundary="R0"; type="text/html"',
        body=b"--R0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<html><body><img src=\"cid:pic1\"></body></html>\r\n"
             b"--R0\r\nContent-Type: image/png; name=\"p.png\"\r\nContent-ID: <pic1>\r\nContent-Transfer-Encoding: base64\r\n\r\n"
             + base64.encodebytes(PDF).replace(b"\n", b"\r\n") + b"--R0--\r\n"),
    "field_order": msg("Subject: s", "X-Keep: k", "X-Gone: soon", "Content-Type: text/plain", body=b"b"),
    "single_attachment": msg("Subject: lone", 'Content-Type: application/pdf; name="r.pdf"',
                             'Content-Disposition: attachment; filename="r.pdf"',
                             "Content-Transfer-Encoding: base64",
                             body=base64.encodebytes(PDF).replace(b"\n", b"\r\n")),
}

# (charset label, Python codec, transfer encoding, text)
CHARSETS = [
    ("iso-8859-1", "latin-1", "8bit", "Caf\u00e9 cr\u00e8me, gar\u00e7on \u00e0 Z\u00fcrich"),
    ("iso-8859-2", "iso8859_2", "quoted-printable", "Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144"),
    ("windows-1251", "cp1251", "8bit", "\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440"),
    ("koi8-r", "koi8_r", "base64", "\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451"),
    ("iso-8859-7", "iso8859_7", "quoted-printable", "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \u03ba\u03cc\u03c3\u03bc\u03b5"),
    ("windows-1256", "cp1256", "base64", "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"),
    ("iso-8859-8", "iso8859_8", "base64", "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd"),
    ("shift_jis", "shift_jis", "base64", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8"),
    ("euc-jp", "euc_jp", "8bit", "\u3053\u3093\u306b\u3061\u306f\u4e16\u754c"),
    ("iso-2022-jp", "iso2022_jp", "7bit", "\u4f1a\u8b70\u306e\u8cc7\u6599\u3067\u3059"),
    ("euc-kr", "euc_kr", "base64", "\uc548\ub155\ud558\uc138\uc694 \uc138\uacc4"),
    ("gb2312", "gb2312", "base64", "\u4f60\u597d\uff0c\u4e16\u754c"),
    ("big5", "big5", "base64", "\u7e41\u9ad4\u4e2d\u6587\u6e2c\u8a66"),
    ("windows-874", "cp874", "base64", "\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35\u0e04\u0e23\u0e31\u0e1a"),
    ("utf-8", "utf-8", "quoted-printable", "Mixed \u00e9 \u4e2d \u0416 \U0001F600"),
]


def encode_body(raw, cte):
    if cte == "base64":
        return base64.encodebytes(raw).replace(b"\n", b"\r\n")
    if cte == "quoted-printable":
        import quopri
        return quopri.encodestring(raw).replace(b"\n", b"\r\n")
    return raw


def charset_cases():
    out = {}
    for label, codec, cte, text in CHARSETS:
        raw = text.encode(codec)
        for prefix in ("cs_", "csbody_"):
            name = prefix + label.replace("-", "_")
            out[name] = (msg("Subject: charset test", "MIME-Version: 1.0",
                             'Content-Type: text/plain; charset="%s"' % label,
                             "Content-Transfer-Encoding: " + cte, body=encode_body(raw, cte)), text)
    return out


def prepare(indir):
    os.makedirs(indir, exist_ok=True)
    for name, data in CASES.items():
        with open(os.path.join(indir, name + ".eml"), "wb") as f:
            f.write(data)
    for name, (data, text) in charset_cases().items():
        with open(os.path.join(indir, name + ".eml"), "wb") as f:
            f.write(data)
        with open(os.path.join(indir, name + ".txt"), "wb") as f:
            f.write(text.encode("utf-8"))
    print(" ".join(list(CASES) + list(charset_cases())))


# ---------------------------------------------------------------- checks

class Checker:
    def __init__(self):
        self.failures = []

    def expect(self, case, cond, what):
        if not cond:
            self.failures.append("%s: %s" % (case, what))


def structure(part):
    if part.is_multipart():
        return [part.get_content_type(), [structure(p) for p in part.get_payload()]]
    return part.get_content_type()


# Names Python's codecs do not know under the IANA spelling.
CODEC_ALIASES = {"windows-874": "cp874"}


def text_of(part):
    raw = part.get_payload(decode=True) or b""
    charset = part.get_content_charset() or "us-ascii"
    return raw.decode(CODEC_ALIASES.get(charset, charset)).replace("\r\n", "\n")


def header_text(m, name):
    """The header decoded word by word (with the codec aliases above)."""
    import email.header
    raw = m.get(name)
    if raw is None:
        return None
    raw = m._headers[[k.lower() for k, _ in m._headers].index(name.lower())][1]
    parts = []
    for chunk, cs in email.header.decode_header(str(raw)):
        if isinstance(chunk, bytes):
            chunk = chunk.decode(CODEC_ALIASES.get(cs or "us-ascii", cs or "us-ascii"))
        parts.append(chunk)
    return "".join(parts)


def names(m):
    return [k.lower() for k in m.keys()]


def in_order(seq, wanted):
    pos = -1
    for w in wanted:
        if w not in seq[pos + 1:]:
            return False
        pos = seq.index(w, pos + 1)
    return True


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    return data, email.message_from_bytes(data, policy=email.policy.default)


def check_converter_headers(c, case, m):
    c.expect(case, in_order(names(m), ["date", "received", "from", "return-path", "to", "cc", "subject"]),
             "set fields in the order set: %s" % names(m))
    c.expect(case, email.utils.parseaddr(str(m["From"])) == ("Doe, J\u00e1ne", "jane@example.com"),
             "From %r" % str(m["From"]))
    tos = email.utils.getaddresses([str(m["To"])])
    c.expect(case, tos == [("Bob", "bob@example.com")], "To %r" % str(m["To"]))
    ccs = email.utils.getaddresses([str(m["Cc"])])
    c.expect(case, [a for _, a in ccs] == ["c1@example.com", "c2@example.com"], "Cc %r" % str(m["Cc"]))
    c.expect(case, m["Bcc"] is None, "Bcc must not be written")
    c.expect(case, str(m["Subject"]) == "Quarterly figures \u2013 r\u00e9sum\u00e9", "Subject %r" % str(m["Subject"]))
    c.expect(case, m["Date"] is not None and m["Date"].datetime.year == 2011, "Date %r" % m["Date"])
    c.expect(case, len(m.get_all("From", [])) == 1, "one From")


def verify(indir, outdir):
    c = Checker()
    results = {}
    for name in list(CASES) + list(charset_cases()):
        path = os.path.join(outdir, name + ".eml")
        if not os.path.exists(path):
            c.expect(name, False, "no output")
            continue
        data, m = load(path)
        results[name] = m
        c.expect(name, not m.defects, "defects %r" % m.defects)
        for p in m.walk():
            c.expect(name, not p.defects, "part defects %r" % p.defects)
        c.expect(name, all(len(line) <= 998 for line in data.split(b"\r\n")), "line longer than 998")
        c.expect(name, b"\n" not in data.replace(b"\r\n", b""), "bare LF")

    m = results.get("plain_converter")
    if m:
        c.expect("plain_converter", structure(m) == "text/plain", structure(m))
        c.expect("plain_converter", m.get_content_charset() == "utf-8", m.get_content_charset())
        c.expect("plain_converter", text_of(m) == "Hello J\u00e1ne,\nthe figures \u20ac 12.\n", repr(text_of(m)))
        c.expect("plain_converter", m["X-Original"] == "keep" and names(m).index("x-original") < names(m).index("date"),
                 "loaded field kept first")
        check_converter_headers(c, "plain_converter", m)

    m = results.get("plain_plus_html")
    if m:
        c.expect("plain_plus_html", structure(m) == ["multipart/alternative", ["text/plain", "text/html"]], structure(m))
        if m.is_multipart():
            plain, html = m.get_payload()
            c.expect("plain_plus_html", text_of(plain) == "Caf\u00e9 plain", repr(text_of(plain)))
            c.expect("plain_plus_html", "Caf\u00e9 \u4e2d\u6587" in text_of(html), repr(text_of(html)))
            c.expect("plain_plus_html", "charset=utf-8" in text_of(html).replace('"', "").lower(), "meta charset")

    m = results.get("mixed_attachment")
    if m:
        want = ["multipart/mixed", [["multipart/alternative", ["text/plain", "text/html"]], "application/pdf"]]
        c.expect("mixed_attachment", structure(m) == want, structure(m))
        if structure(m) == want:
            alt, pdf = m.get_payload()
            c.expect("mixed_attachment", text_of(alt.get_payload()[0]) == "See attached \u2014 thanks",
                     repr(text_of(alt.get_payload()[0])))
            c.expect("mixed_attachment", pdf.get_payload(decode=True) == PDF, "attachment bytes")
            c.expect("mixed_attachment", pdf.get_filename() == "a.pdf", pdf.get_filename())
        check_converter_headers(c, "mixed_attachment", m)

    m = results.get("attached_kept")
    if m:
        c.expect("attached_kept", structure(m) == ["multipart/mixed", ["text/plain", ["message/rfc822", ["text/plain"]]]],
                 structure(m))
        if m.is_multipart() and len(m.get_payload()) == 2:
            inner = m.get_payload()[1].get_payload()[0]
            c.expect("attached_kept", str(inner["Subject"]) == "Inner \u00e9", repr(str(inner["Subject"])))
            c.expect("attached_kept", text_of(inner) == "inner body \u00e9", repr(text_of(inner)))
            c.expect("attached_kept", m.get_payload()[1].get_filename() == "inner.eml", "inner file name")
        check_converter_headers(c, "attached_kept", m)

    m = results.get("attached_removed")
    if m:
        c.expect("attached_removed", structure(m) == ["multipart/mixed", ["text/plain"]], structure(m))

    m = results.get("alternative_replaced")
    if m:
        c.expect("alternative_replaced", structure(m) == ["multipart/alternative", ["text/plain", "text/html"]], structure(m))
        if m.is_multipart() and len(m.get_payload()) == 2:
            plain, html = m.get_payload()
            c.expect("alternative_replaced", text_of(plain) == "New plain \u041f\u0440\u0438\u0432\u0435\u0442",
                     repr(text_of(plain)))
            c.expect("alternative_replaced", "Caf\u00e9 \u4e2d\u6587" in text_of(html) and "old" not in text_of(html),
                     repr(text_of(html)))

    m = results.get("related_html")
    if m:
        s = structure(m)
        flat = str(s)
        c.expect("related_html", "text/plain" in flat and "text/html" in flat and "image/png" in flat, s)
        pics = [p for p in m.walk() if p.get_content_type() == "image/png"]
        htmls = [p for p in m.walk() if p.get_content_type() == "text/html"]
        plains = [p for p in m.walk() if p.get_content_type() == "text/plain"]
        c.expect("related_html", len(pics) == 1 and pics[0].get_payload(decode=True) == PDF, "picture bytes")
        c.expect("related_html", len(pics) == 1 and pics[0]["Content-ID"] == "<pic1>", "picture id")
        c.expect("related_html", len(htmls) == 1 and "Caf\u00e9" in text_of(htmls[0]), "html text")
        c.expect("related_html", len(plains) == 1 and text_of(plains[0]) == "Plain beside the picture", "plain text")

    m = results.get("field_order")
    if m:
        c.expect("field_order", in_order(names(m), ["x-keep", "subject", "x-first"]), names(m))
        c.expect("field_order", m.get_all("X-First") == ["2"], m.get_all("X-First"))
        c.expect("field_order", m["X-Gone"] is None, "X-Gone removed")
        c.expect("field_order", str(m["Subject"]) == "new subject", str(m["Subject"]))
        c.expect("field_order", text_of(m) == "b", repr(text_of(m)))

    m = results.get("single_attachment")
    if m:
        c.expect("single_attachment", structure(m) == ["multipart/mixed", ["text/plain", "application/pdf"]], structure(m))
        if m.is_multipart():
            c.expect("single_attachment", m.get_payload()[1].get_payload(decode=True) == PDF, "attachment bytes")
            c.expect("single_attachment", m.get_payload()[1].get_filename() == "r.pdf", "file name")
            c.expect("single_attachment", text_of(m.get_payload()[0]) == "", "empty body")

    for name, (_, text) in charset_cases().items():
        m = results.get(name)
        if not m:
            continue
        c.expect(name, structure(m) == "text/plain", structure(m))
        c.expect(name, header_text(m, "Subject") == text, "Subject %r" % header_text(m, "Subject"))
        body = text_of(m)
        c.expect(name, body == text, "body %r (charset %s)" % (body, m.get_content_charset()))

    for f in c.failures:
        print("FAIL", f)
    print("%d messages checked, %d failures" % (len(results), len(c.failures)))
    return 1 if c.failures else 0


if __name__ == "__main__":
    if sys.argv[1] == "prepare":
        prepare(sys.argv[2])
        sys.exit(0)
    sys.exit(verify(sys.argv[2], sys.argv[3]))
