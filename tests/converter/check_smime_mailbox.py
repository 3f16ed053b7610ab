#!/usr/bin/python3
"""Reads the migrated S/MIME mailbox with Python's mailbox/email: the signed
and the decrypted message carry their inner attachments and no PKCS #7
parts; the message for somebody else still carries its enveloped data and
none of its secret; the migration log reports each outcome."""
import base64
import email
import email.policy
import mailbox
import os
import sys

problems = []


def fail(text):
    problems.append(text)


def main():
    dest, log_path = sys.argv[1:3]
    mbox_path = None
    for root, _dirs, files in os.walk(dest):
        for name in files:
            if name.endswith(".mbox"):
                mbox_path = os.path.join(root, name)
    if not mbox_path:
        print("FAIL: no .mbox in", dest)
        return 1
    messages = {}
    for key in mailbox.mbox(mbox_path, create=False).keys():
        raw = mailbox.mbox(mbox_path, create=False).get_bytes(key)
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        messages[str(msg["Subject"])] = (msg, raw)
    if len(messages) != 3:
        fail("%d messages in %s, expected 3: %r" % (len(messages), mbox_path, list(messages)))

    def parts(msg):
        return [p for p in msg.walk() if not p.is_multipart()]

    def pkcs7(msg):
        return [p for p in msg.walk() if "pkcs7" in p.get_content_type()]

    def attachment(msg, name):
        for p in parts(msg):
            if p.get_filename() == name:
                return p.get_content()
        return None

    for subject, name, text in (("Signed budget", "signed-note.txt", "Figures signed by Dieter."),
                                ("Encrypted plan", "secret-plan.txt", "Meet at the old mill.")):
        if subject not in messages:
            fail("no message %r" % subject)
            continue
        msg, _raw = messages[subject]
        if pkcs7(msg):
            fail("%r still has PKCS #7 parts" % subject)
        if msg.get_content_type() == "multipart/signed":
            fail("%r is still multipart/signed" % subject)
        content = attachment(msg, name)
        if content is None or text not in content:
            fail("%r: attachment %r with %r not found" % (subject, name, text))
        if str(msg["From"]) != "Dieter Kern <dkern@example.test>":
            fail("%r: sender %r" % (subject, str(msg["From"])))

    if "Sealed for Olga" in messages:
        msg, raw = messages["Sealed for Olga"]
        sealed = pkcs7(msg)
        if not sealed:
            fail("the message for Olga lost its enveloped data")
        else:
            der = sealed[0].get_payload(decode=True)
            if not der or der[0] != 0x30 or len(der) < 200:
                fail("the enveloped data of the message for Olga is damaged")
        if b"Only Olga reads this." in raw:
            fail("the message for Olga was decrypted")
    else:
        fail("no message 'Sealed for Olga'")

    log = open(log_path, "rb").read().decode("utf-8", "replace")
    # The signer's CA is in no ROOT store here: the signature holds, its signer is not trusted.
    for line in ("S/MIME: signed, signature valid, signer NOT trusted (issuer certificate not found: "
                 "CN=Example Test Mail CA, O=Example)", "S/MIME: encrypted, decrypted",
                 "S/MIME: encrypted, NOT decrypted"):
        if line not in log:
            fail("log lacks %r" % line)
    for text in problems:
        print("FAIL:", text)
    print("S/MIME mailbox checked: %d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
