"""Hostile S/MIME messages, made here with openssl: each is judged by this
library (smime_verdict, under Wine for a Windows build) and by openssl, and
the verdicts must agree.

  check_hostile_smime.py SMIME_VERDICT_PROGRAM
"""
import base64
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
TOOLS = os.path.join(HERE, "..", "..", "..", "tools")
GOST_DIGEST = bytes.fromhex("06062a8503020209")  # OID 1.2.643.2.2.9

# DER, just enough to take SignedData apart and put it back together.
def tlv(buf, pos):
    tag = buf[pos]
    n = buf[pos + 1]
    head = 2
    if n & 0x80:
        count = n & 0x7F
        n = int.from_bytes(buf[pos + 2:pos + 2 + count], "big")
        head += count
    return tag, buf[pos + head:pos + head + n], pos + head + n

def children(content):
    out, pos = [], 0
    while pos < len(content):
        tag, body, end = tlv(content, pos)
        out.append((tag, body))
        pos = end
    return out

def encode(tag, body):
    n = len(body)
    if n < 0x80:
        length = bytes([n])
    else:
        raw = n.to_bytes((n.bit_length() + 7) // 8, "big")
        length = bytes([0x80 | len(raw)]) + raw
    return bytes([tag]) + length + body

def rebuild_signed_data(der, edit):
    """edit(list of SignedData children) -> list; the ContentInfo around it re-encoded."""
    _, top, _ = tlv(der, 0)
    oid, explicit0 = children(top)
    _, sd_body = children(explicit0[1])[0]
    parts = edit(children(sd_body))
    sd = encode(0x30, b"".join(encode(t, b) for t, b in parts))
    return encode(0x30, encode(*oid) + encode(0xA0, sd))

def with_gost_digest_listed(der):
    def edit(parts):
        tag, algs = parts[1]
        parts[1] = (tag, encode(0x30, GOST_DIGEST + b"\x05\x00") + algs)
        return parts
    return rebuild_signed_data(der, edit)

def with_second_signer_forged(der):
    def edit(parts):
        tag, infos = parts[-1]
        signers = children(infos)
        assert len(signers) == 2, "two signers expected"
        fields = children(signers[1][1])
        sig_tag, sig = fields[-1]
        fields[-1] = (sig_tag, sig[:-1] + bytes([sig[-1] ^ 0x01]))
        signers[1] = (signers[1][0], b"".join(encode(t, b) for t, b in fields))
        parts[-1] = (tag, b"".join(encode(t, b) for t, b in signers))
        return parts
    return rebuild_signed_data(der, edit)

ENTITY = (b"Content-Type: text/plain; charset=us-ascii\r\n\r\n"
          b"Pay the bearer one hundred pounds.\r\n")

def multipart_signed(entity, signature):
    b64 = base64.encodebytes(signature).replace(b"\n", b"\r\n")
    return (b"MIME-Version: 1.0\r\nSubject: signed\r\n"
            b"Content-Type: multipart/signed; protocol=\"application/pkcs7-signature\"; micalg=sha-256; "
            b"boundary=\"sig-boundary\"\r\n\r\n"
            b"--sig-boundary\r\n" + entity + b"\r\n--sig-boundary\r\n"
            b"Content-Type: application/pkcs7-signature; name=smime.p7s\r\n"
            b"Content-Transfer-Encoding: base64\r\n"
            b"Content-Disposition: attachment; filename=smime.p7s\r\n\r\n" + b64 +
            b"\r\n--sig-boundary--\r\n")

def openssl(*args, data=None):
    return subprocess.run(["openssl", *args], input=data, capture_output=True)

def sign(work, signers):
    entity = os.path.join(work, "entity.txt")
    with open(entity, "wb") as f:
        f.write(ENTITY)
    args = ["cms", "-sign", "-binary", "-md", "sha256", "-outform", "DER", "-in", entity]
    for who in signers:
        args += ["-signer", os.path.join(DATA, who + ".crt"), "-inkey", os.path.join(DATA, who + ".key")]
    r = openssl(*args)
    if r.returncode != 0:
        sys.exit("openssl could not sign: " + r.stderr.decode())
    return r.stdout

def openssl_verdict(path):
    if path.endswith(".der"):
        return int(openssl("asn1parse", "-inform", "DER", "-in", path).returncode == 0)
    return int(openssl("smime", "-verify", "-noverify", "-in", path, "-out", os.devnull).returncode == 0)

def main():
    program = sys.argv[1]
    work = tempfile.mkdtemp()
    one = sign(work, ["alice"])
    two = sign(work, ["alice", "bob"])
    tampered = ENTITY.replace(b"one hundred", b"nine hundred")
    cases = {
        "good.eml": multipart_signed(ENTITY, one),
        "tampered.eml": multipart_signed(tampered, one),
        # The digest list outside the signature names GOST: the signer's own
        # SHA-256 still decides, and the content still has to match.
        "gost-listed.eml": multipart_signed(tampered, with_gost_digest_listed(one)),
        "two-signers.eml": multipart_signed(ENTITY, two),
        "forged-second.eml": multipart_signed(ENTITY, with_second_signer_forged(two)),
        "cut-short.eml": multipart_signed(ENTITY, one[:len(one) - 40]),
        "good-tree.der": one,
        "cut-tree.der": one[:len(one) - 40],
    }
    # Wine's CryptVerifyDetachedMessageSignature refuses every message with
    # two signers: a false "not valid" there, never a false "valid".
    wine_refuses = {("two-signers", "unwrap-gost-csp")}
    paths = []
    for name, data in cases.items():
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(data)
        paths.append(path)
    expected = {os.path.splitext(os.path.basename(p))[0]: openssl_verdict(p) for p in paths}
    if program.endswith(".exe"):
        cmd = [os.path.join(TOOLS, "wine-run.sh"), program] + ["Z:" + p.replace("/", "\\") for p in paths]
    else:
        cmd = [program] + paths
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit("smime_verdict failed: " + r.stderr)
    seen, failures = set(), []
    for line in r.stdout.split("\n"):
        line = line.strip()
        if not line:
            continue
        name, route, verdict = line.split()
        seen.add(name)
        if (name, route) in wine_refuses and program.endswith(".exe") and verdict == "0":
            continue
        if int(verdict) != expected[name]:
            failures.append(f"{name} ({route}): ours {verdict}, openssl {expected[name]}")
        print(f"{name:15} {route:16} ours {verdict} openssl {expected[name]}")
    missing = set(expected) - seen
    if missing:
        failures.append("no verdict for " + ", ".join(sorted(missing)))
    # The cases must mean something: openssl accepts the good ones and refuses the rest.
    meant = {"good": 1, "tampered": 0, "gost-listed": 0, "two-signers": 1, "forged-second": 0, "cut-short": 0,
             "good-tree": 1, "cut-tree": 0}
    if expected != meant:
        failures.append("openssl's verdicts are not the ones the cases were made for: " + str(expected))
    for f in failures:
        print("MISMATCH " + f)
    sys.exit(1 if failures else 0)

if __name__ == "__main__":
    main()
