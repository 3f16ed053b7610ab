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
    "names_rebuilt": msg("From: old@example.com", "To: Team:;", "Subject: old", "Content-Type: text/plain",
                         body=b"names"),
    "field_order": msg("Subject: s", "X-Keep: k", "X-Gone: soon", "Content-Type: text/plain", body=b"b"),
    "single_attachment": msg("Subject: lone", 'Content-Type: application/pdf; name="r.pdf"',
                             'Content-Disposition: attachment; filename="r.pdf"',
                             "Content-Transfer-Encoding: base64",
                             body=base64.encodebytes(PDF).replace(b"\n", b"\r\n")),
}

# ---------------------------------------------------------------- fidelity
# Real-world message shapes, loaded and saved with no edit ("fid_") or with
# the converter's header edits ("fidc_"): every part must come back as it went
# in, field by field and body by body.

def raw(*lines):
    return "\r\n".join(lines).encode("ascii")


DKIM = ("DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=example.com; s=sel;\r\n"
        "\th=from:to:subject:date; bh=47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=;\r\n"
        "\tb=dzdVyOfAKCdLXdJOc9G2q8LoXSlEniSbav+yuU4zGeeruD00lszZVoG4ZHRNiYzR")
FIDELITY = {
    # A boundary full of tspecials, parameters that only quotes keep whole.
    "fid_tspecials": raw(
        "From: a@example.com", "Subject: tspecials", "MIME-Version: 1.0",
        'Content-Type: multipart/mixed; boundary="Boundary_(ID_x/y+z)"', "", "This is a multi-part message.",
        "--Boundary_(ID_x/y+z)", "Content-Type: text/plain; charset=us-ascii", "", "body",
        "--Boundary_(ID_x/y+z)",
        'Content-Type: image/bmp; name="a.bmp,69c"', "Content-Transfer-Encoding: base64",
        'Content-Disposition: attachment; filename="a.bmp,69c"', "",
        "Qk0eAAAAAAAAABoAAAAMAAAAAQABAAEAGAAAAP8A",
        "--Boundary_(ID_x/y+z)", 'Content-Type: message/external-body; access-type=local-file; name="/x/y"',
        "", "Content-Type: text/plain", 'Content-ID: <x@y>', "", "--Boundary_(ID_x/y+z)--", ""),
    # Trace and signature fields keep their folding and spacing.
    "fid_dkim_received": raw(
        "Received: from mx.example.com (mx.example.com [192.0.2.1])\r\n\tby in.example.org with ESMTPS id 4F3k;\r\n"
        "        Mon, 5 Feb 2024 10:00:00 +0100 (CET)",
        DKIM,
        "DomainKey-Signature: a=rsa-sha1; q=dns; c=nofws;\r\n  s=sel; d=example.com; b=AbC  dEf==",
        "List-Unsubscribe: <mailto:leave@example.com>,\r\n <https://example.com/leave?id=1>",
        "X-Unknown-Field:   spaced   value  ",
        "From: \"Doe, John \\\"JD\\\"\" <jd@example.com>", "To: undisclosed-recipients:;",
        "Subject: =?utf-8?Q?Gr=C3=BC=C3=9Fe_aus_M=C3=BCnchen_und_eine_sehr_lange_Zeile_d?=\r\n"
        " =?utf-8?Q?ie_gefaltet_wird?=",
        "Date: Mon, 05 Feb 2024 10:00:00 +0000", "Content-Type: text/plain; charset=utf-8",
        "Content-Transfer-Encoding: quoted-printable", "", "Gr=C3=BC=C3=9Fe=20", "second line", ""),
    # A digest whose parts have no header fields of their own.
    "fid_digest": raw(
        "From: list@example.com", "Subject: digest", "MIME-Version: 1.0",
        'Content-Type: multipart/digest; boundary="D"', "", "Preamble of the digest.", "",
        "--D", "", "From: one@example.com", "Subject: first", "", "first body",
        "--D", "", "From: two@example.com", "Subject: second", "", "second body",
        "--D--", "", "Epilogue text.", ""),
    # Preamble and epilogue around nested multiparts.
    "fid_preamble": raw(
        "Subject: nested", "MIME-Version: 1.0", "Content-Type: multipart/mixed; boundary=outer", "",
        "This is the outer preamble.", "It has two lines.",
        "--outer", "Content-Type: multipart/alternative; boundary=inner", "", "inner preamble",
        "--inner", "Content-Type: text/plain", "", "plain",
        "--inner", "Content-Type: text/html", "", "<p>html</p>",
        "--inner--", "inner epilogue",
        "--outer", "Content-Type: application/octet-stream", "Content-Transfer-Encoding: base64", "",
        "AAECAwQFBgcICQ==",
        "--outer--", "outer epilogue", ""),
    # No blank line after the header: the stray line starts the body.
    "fid_no_separator": raw(
        "From: a@example.com", "Subject: no separator", "This line is body text", "and so is this", ""),
    # The very first line is no header field at all.
    "fid_no_header": raw("Hello, this is just text", "Subject: looks like a field", "", "more", ""),
    # Groups, quoted names and unknown fields.
    "fid_groups": raw(
        "From: \"Smith, Anne (Sales)\" <anne@example.com>", "To: Team:;", "Cc: friends: a@example.com, b@example.com;",
        "Subject: groups", "X-Odd: =?iso-8859-1?q?caf=E9?= and more", "", "body", ""),
    # Non-text leaves in 7bit and 8bit whose lines end in bare LFs: their
    # bytes are their content, so the LFs stay.
    "fid_pgp_lf": raw(
        "From: a@example.com", "Subject: encrypted", "MIME-Version: 1.0",
        'Content-Type: multipart/encrypted; protocol="application/pgp-encrypted"; boundary="P"', "",
        "This is an OpenPGP/MIME encrypted message.", "--P", "Content-Type: application/pgp-encrypted", "Content-Transfer-Encoding: 7bit", "",
        "Version: 1\n", "--P", 'Content-Type: application/octet-stream; name="encrypted.asc"',
        "Content-Transfer-Encoding: 7bit", "",
        "-----BEGIN PGP MESSAGE-----\n\nhQEMA3x1\nabc=\n-----END PGP MESSAGE-----\n",
        "--P", 'Content-Type: application/json', "Content-Transfer-Encoding: 8bit", "",
        '{"a": "cafe",\n "b": 1}\n', "--P--", ""),
    # Text and HTML side by side in a multipart/mixed (and an empty HTML part)
    # stay where and as they were: no alternative is made of them.
    "fid_mixed_siblings": raw(
        "From: a@example.com", "Subject: siblings", "MIME-Version: 1.0",
        'Content-Type: multipart/mixed; boundary="M"', "", "Two bodies.",
        "--M", "Content-Type: text/plain; charset=us-ascii", "", "plain text",
        "--M", "Content-Type: text/html; charset=us-ascii", "", "<p>html text</p>",
        "--M", "Content-Type: text/html; charset=us-ascii", "", "",
        "--M--", ""),
    # Repeated address fields become one field each, holding every recipient in order; the
    # rest of the message stays as it came.
    "fid_repeated_to": raw(
        "From: a@example.com", "To: one@example.com", "To: two@example.com", "Cc: c1@example.com",
        "Subject: repeated", "Cc: c2@example.com", "Content-Type: text/plain", "", "body", ""),
}
FIDELITY.update({"fidc_" + k[4:]: v for k, v in FIDELITY.items()
                 if k in ("fid_dkim_received", "fid_preamble", "fid_pgp_lf", "fid_mixed_siblings")})


def sign_cases(work):
    """Messages signed by openssl: a text and a multipart/mixed with an attachment."""
    import subprocess
    key, cert = os.path.join(work, "key.pem"), os.path.join(work, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-subj", "/CN=Signer/emailAddress=signer@example.com", "-days", "2"],
                   check=True, capture_output=True)
    contents = {
        "text": raw("Content-Type: text/plain; charset=utf-8", "Content-Transfer-Encoding: quoted-printable", "",
                    "Signed text caf=C3=A9 with a =", "soft break and trailing  ", ""),
        "mixed": raw("Content-Type: multipart/mixed;", ' boundary="(mix/ed)"', "", "preamble",
                     "--(mix/ed)", "Content-Type: text/plain; charset=us-ascii", "", "Body  with  spaces",
                     "--(mix/ed)", 'Content-Type: application/pdf; name="r,1.pdf"',
                     "Content-Transfer-Encoding: base64", 'Content-Disposition: attachment; filename="r,1.pdf"', "",
                     base64.encodebytes(PDF).decode().strip().replace("\n", "\r\n"),
                     "--(mix/ed)--", ""),
    }
    out = {}
    for name, body in contents.items():
        src = os.path.join(work, name + ".txt")
        with open(src, "wb") as f:
            f.write(body)
        signed = subprocess.run(["openssl", "smime", "-sign", "-binary", "-in", src, "-signer", cert, "-inkey", key],
                                check=True, capture_output=True).stdout
        signed = signed.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        msg_bytes = raw("From: signer@example.com", "To: r@example.com", "Subject: signed " + name,
                        "Date: Mon, 05 Feb 2024 10:00:00 +0000") + b"\r\n" + signed
        out["sig_" + name] = msg_bytes
        out["sigc_" + name] = msg_bytes
    return out, cert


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
    signed, _ = sign_cases(indir)
    for name, data in list(CASES.items()) + list(FIDELITY.items()) + list(signed.items()):
        with open(os.path.join(indir, name + ".eml"), "wb") as f:
            f.write(data)
    for name, (data, text) in charset_cases().items():
        with open(os.path.join(indir, name + ".eml"), "wb") as f:
            f.write(data)
        with open(os.path.join(indir, name + ".txt"), "wb") as f:
            f.write(text.encode("utf-8"))
    print(" ".join(list(CASES) + list(charset_cases()) + list(FIDELITY) + list(signed)))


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


def compat(data):
    return email.message_from_bytes(data, policy=email.policy.compat32)


def same_parts(c, case, want, got, converter):
    """Part by part, field by field: what Python reads in the input and the output."""
    wparts, gparts = list(want.walk()), list(got.walk())
    c.expect(case, len(wparts) == len(gparts), "%d parts, want %d" % (len(gparts), len(wparts)))
    for i, (w, g) in enumerate(zip(wparts, gparts)):
        wf, gf = w.items(), g.items()
        if i == 0 and converter:
            # The converter's edits replace some top fields; the others stay as they were.
            set_names = {"date", "received", "from", "return-path", "to", "cc", "bcc", "subject",
                         "content-type", "mime-version", "message-id", "x-priority", "content-transfer-encoding"}
            wf = [f for f in wf if f[0].lower() not in set_names]
            gf = [f for f in gf if f[0].lower() not in set_names]
        c.expect(case, wf == gf, "part %d fields %r, want %r" % (i, gf, wf))
        c.expect(case, w.get_content_type() == g.get_content_type(),
                 "part %d type %s, want %s" % (i, g.get_content_type(), w.get_content_type()))
        if w.is_multipart():
            c.expect(case, not w.preamble or w.preamble == g.preamble,
                     "part %d preamble %r, want %r" % (i, g.preamble, w.preamble))
            c.expect(case, (w.epilogue or "").strip() == (g.epilogue or "").strip(),
                     "part %d epilogue %r, want %r" % (i, g.epilogue, w.epilogue))
        elif not g.is_multipart():
            c.expect(case, w.get_payload(decode=True) == g.get_payload(decode=True),
                     "part %d body %r, want %r" % (i, g.get_payload(decode=True), w.get_payload(decode=True)))


def verify_fidelity(c, indir, outdir):
    import subprocess
    names = list(FIDELITY) + ["sig_text", "sigc_text", "sig_mixed", "sigc_mixed"]
    for name in names:
        src, dst = os.path.join(indir, name + ".eml"), os.path.join(outdir, name + ".eml")
        if not os.path.exists(dst):
            c.expect(name, False, "no output")
            continue
        with open(src, "rb") as f:
            want = f.read()
        with open(dst, "rb") as f:
            got = f.read()
        converter = name.startswith(("fidc_", "sigc_"))
        merged = name == "fid_repeated_to"
        if not converter and not merged and name not in ("fid_no_separator", "fid_no_header"):
            c.expect(name, got == want, "bytes differ:\n%r\n%r" % (got, want))
        same_parts(c, name, compat(want), compat(got), converter or merged)
        if merged:
            m = compat(got)
            for field, addresses in (("To", ["one@example.com", "two@example.com"]),
                                     ("Cc", ["c1@example.com", "c2@example.com"])):
                values = m.get_all(field, [])
                c.expect(name, len(values) == 1 and [a for _, a in email.utils.getaddresses(values)] == addresses,
                         "%s fields %r" % (field, values))
        if name.startswith("sig"):
            cert = os.path.join(indir, "cert.pem")
            for tool in ("smime", "cms"):
                r = subprocess.run(["openssl", tool, "-verify", "-in", dst, "-CAfile", cert, "-out", os.devnull],
                                   capture_output=True)
                c.expect(name, r.returncode == 0, "openssl %s -verify: %s" % (tool, r.stderr.decode(errors="replace")))
    for name in ("fid_no_separator", "fid_no_header"):
        path = os.path.join(outdir, name + ".eml")
        if os.path.exists(path):
            with open(path, "rb") as f:
                m = compat(f.read())
            text = m.get_payload(decode=True) or b""
            want = b"This line is body text\r\nand so is this\r\n" if name == "fid_no_separator" else \
                b"Hello, this is just text\r\nSubject: looks like a field\r\n\r\nmore\r\n"
            c.expect(name, text == want, "body %r" % text)


def verify(indir, outdir):
    c = Checker()
    results = {}
    verify_fidelity(c, indir, outdir)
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
            # The HTML named no charset of its own: it is stored naming the one it is held in.
            c.expect("plain_plus_html", text_of(html) ==
                     '<html><head><META http-equiv="Content-Type" content="text/html;charset=utf-8"></head>'
                     "<body><p>Caf\u00e9 \u4e2d\u6587</p></body></html>", repr(text_of(html)))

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

    m = results.get("names_rebuilt")
    if m:
        case = "names_rebuilt"
        c.expect(case, email.utils.parseaddr(str(m["From"])) == ('Doe, John "JD"', "jd@example.com"),
                 "From %r" % str(m["From"]))
        to = m["To"]
        c.expect(case, [g.display_name for g in to.groups] == ["Team", None] and
                 [a.addr_spec for a in to.addresses] == ["bob@example.com"], "To %r" % str(to))
        c.expect(case, [(a.display_name, a.addr_spec) for a in m["Cc"].addresses] ==
                 [("Smith, Anne (Sales)", "anne@example.com")], "Cc %r" % str(m["Cc"]))
        want = ("Gr\u00fc\u00dfe aus M\u00fcnchen: eine sehr lange Betreffzeile, die \u00fcber mehrere Zeilen "
                "gefaltet werden muss \u2013 \u4e2d\u6587 \u4e2d\u6587\u4e2d\u6587 und noch mehr Text am Ende")
        c.expect(case, str(m["Subject"]) == want, "Subject %r" % str(m["Subject"]))
        import re
        raw_subject = m._headers[names(m).index("subject")][1]
        for word in re.findall(r"=\?[^?]*\?[BbQq]\?[^?]*\?=", raw_subject):
            c.expect(case, not re.search(r"\s", word), "folding inside an encoded word: %r" % word)
        c.expect(case, all(len(line) <= 78 for line in raw_subject.split("\r\n")), "Subject lines too long")
        tsp = email.message_from_string("Content-Type: " + str(m["X-Tspecials"]) + "\n\n", policy=email.policy.default)
        c.expect(case, tsp.get_boundary() == "Boundary_(ID_x/y+z)", "boundary %r" % tsp.get_boundary())
        c.expect(case, tsp.get_param("name") == "a.bmp,69c" and tsp.get_param("id") == "x@y" and
                 tsp.get_param("empty") == "", "params %r" % str(m["X-Tspecials"]))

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
