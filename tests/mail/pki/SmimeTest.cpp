// S/MIME unwrapping while a message loads, over messages made by openssl:
// signed (multipart/signed, opaque, without signed attributes, without
// certificates), encrypted with AES, 3DES and RC2 for a key from a PFX,
// nested, for another recipient, and tampered copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PkiTestHelp.h"
#include "core/ContentCoding.h"
#include "core/XString.h"
#include "mime/ClsEmail.h"
#include "mime/Email2.h"
#include "pki/Certificate.h"
#include "pki/SystemCerts.h"
#include "pki/UnwrapInfo.h"

namespace {

const char kBodyText[] = "The signed quarterly figures.";

std::string readText(const char* name)
{
    DataBuffer b;
    EXPECT_TRUE(loadFixture(name, b)) << name;
    return std::string((const char*)b.getData(), b.getSize());
}

struct Loaded {
    std::unique_ptr<Email2> email;
    std::string log;
    std::string mime;
};

// Loads the text as the e-mail object's load does, with alice's PFX (and
// optionally her certificate only) as the key source.
Loaded load(const std::string& text, bool withKey = true, bool withCertOnly = false)
{
    SystemCerts certs;
    certs.setUseSystemStores(false);
    Logger setup;
    if (withKey) {
        DataBuffer pfx;
        loadFixture("alice.p12", pfx);
        EXPECT_TRUE(certs.addPfx(pfx, "secret", setup)) << logText(setup);
    }
    if (withCertOnly) {
        DataBuffer der;
        loadFixture("alice.der", der);
        EXPECT_TRUE(certs.addCertificate(der, nullptr, setup));
    }
    CryptoSettings2 settings;
    LoadSecurity sec = {&certs, &settings, true};
    DataBuffer bytes;
    bytes.append(text.data(), (unsigned)text.size());
    Logger log;
    Loaded r;
    r.email.reset(Email2::createFromMimeBytes(bytes, false, log, &sec));
    r.log = logText(log);
    if (r.email) {
        StringBuffer out;
        r.email->AssembleMime(r.email.get(), out, nullptr, nullptr, nullptr, log, 0, false, false);
        r.mime = out.getString();
    }
    return r;
}

bool showsBody(const Loaded& r) { return r.mime.find(kBodyText) != std::string::npos; }

// The message with its base64 body decoded, edited by f and encoded again.
template <class F> std::string editBase64Body(const std::string& text, F f)
{
    size_t at = text.find("\n\n");
    size_t skip = 2;
    size_t crlf = text.find("\r\n\r\n");
    if (crlf != std::string::npos && (at == std::string::npos || crlf < at)) {
        at = crlf;
        skip = 4;
    }
    std::string head = text.substr(0, at + skip);
    std::string b64 = text.substr(at + skip);
    DataBuffer der;
    ContentCoding::decodeBase64ToDb(b64.data(), (unsigned)b64.size(), der);
    std::string bytes((const char*)der.getData(), der.getSize());
    f(bytes);
    StringBuffer enc;
    encodeBase64NoCrlf(bytes.data(), (unsigned)bytes.size(), enc);
    return head + enc.getString() + "\n";
}

void replaceOnce(std::string& s, const std::string& from, const std::string& to)
{
    size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
}

TEST(SmimeUnwrap, TheSenderAndTheMessageIdAreLoggedWhenSecurityIsFound)
{
    std::string fixture = readText("signed-opaque.eml");
    const char* eol = fixture.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    Loaded r = load(std::string("Message-ID: < abc.123@example.com >") + eol + fixture, false);
    ASSERT_TRUE(r.email);
    EXPECT_NE(r.log.find("from: alice@example.com"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("message_id: abc.123@example.com"), std::string::npos) << r.log;
    // A message without security logs neither.
    Loaded plain = load("From: Alice <alice@example.com>\r\nMessage-ID: <x@example.com>\r\n\r\nbody\r\n", false);
    ASSERT_TRUE(plain.email);
    EXPECT_EQ(plain.log.find("message_id"), std::string::npos) << plain.log;
}

TEST(SmimeUnwrap, EachConvertedPartIsUnwrappedInItsOwnSecurityStep)
{
    // The message is converted first (its context opens), and each part's unwrapping is a
    // step of converting that part: the top part's finds the signature, and a part of its
    // own with a From field logs that sender in its own step.
    std::string fixture = readText("signed-opaque.eml");
    Loaded r = load(fixture, false);
    ASSERT_TRUE(r.email);
    size_t convert = r.log.find("createFromMimeObject1");
    size_t found = r.log.find("A digitally signed email was received");
    ASSERT_NE(convert, std::string::npos) << r.log;
    ASSERT_NE(found, std::string::npos) << r.log;
    EXPECT_LT(convert, found) << r.log;

    Loaded parts = load("From: Alice <alice@example.com>\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n"
                        "--B\r\nContent-Type: text/plain\r\n\r\nbody\r\n"
                        "--B\r\nFrom: Bob <bob@example.com>\r\nContent-Type: text/plain\r\n\r\nnote\r\n--B--\r\n",
                        false);
    ASSERT_TRUE(parts.email);
    size_t sub = parts.log.find("createFromMimeObject4");
    ASSERT_NE(sub, std::string::npos) << parts.log;
    EXPECT_NE(parts.log.find("FromHeader: Bob <bob@example.com>", sub), std::string::npos) << parts.log;

    // A signed part whose signature fails stays wrapped, and its own step tries it again,
    // quietly: the verbose entry is the top part's only, and the message counts it once.
    std::string broken = editBase64Body(readText("signed-opaque.eml"), [](std::string& der) {
        replaceOnce(der, "quarterly", "quarterlY");
    });
    Loaded inner = load("Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
                        "Content-Type: text/plain\r\n\r\nbody\r\n--B\r\n" +
                            broken + "\r\n--B--\r\n",
                        false);
    ASSERT_TRUE(inner.email);
    size_t first = inner.log.find("Verifying Signed Data...");
    ASSERT_NE(first, std::string::npos) << inner.log;
    EXPECT_EQ(inner.log.find("Verifying Signed Data...", first + 1), std::string::npos) << inner.log;
    EXPECT_EQ(inner.email->m_security.m_numSigned, 1);
    EXPECT_FALSE(inner.email->m_security.m_allSigsValid);
}

TEST(SmimeUnwrap, SignedMessagesVerifyAndShowTheirContent)
{
    struct {
        const char* file;
        bool certOnly;
        bool valid;
    } cases[] = {
        {"signed-multipart.eml", false, true},
        {"signed-opaque.eml", false, true},
        {"signed-noattr.eml", false, true},
        // No certificate in the message: found among the supplied ones, or not at all.
        {"signed-nocerts.eml", true, true},
        {"signed-nocerts.eml", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.certOnly ? " with cert" : ""));
        Loaded r = load(readText(c.file), false, c.certOnly);
        ASSERT_TRUE(r.email);
        const EmailSecurity& s = r.email->m_security;
        EXPECT_TRUE(s.m_wrapped) << r.log;
        EXPECT_EQ(s.m_numSigned, 1);
        EXPECT_EQ(s.m_numEncrypted, 0);
        EXPECT_EQ(s.m_allSigsValid, c.valid) << r.log;
        EXPECT_NE(r.log.find("A digitally signed email was received"), std::string::npos);
        if (c.valid) {
            EXPECT_TRUE(showsBody(r)) << r.mime;
            EXPECT_NE(r.log.find("All signatures are valid"), std::string::npos);
            ASSERT_EQ(s.m_signerCerts.getSize(), 1);
            StringBuffer cn;
            s.m_signerCerts.elementAtAs<Certificate>(0)->getSubjectPart("CN", cn);
            EXPECT_STREQ(cn.getString(), "Alice M\xC3\xBCller");
            // Subject and sender survive the unwrapping.
            EXPECT_NE(r.mime.find("Subject: Signed"), std::string::npos);
            EXPECT_EQ(r.mime.find("pkcs7"), std::string::npos) << r.mime;
        } else {
            EXPECT_NE(r.log.find("Not all signatures were valid"), std::string::npos);
        }
    }
}

TEST(SmimeUnwrap, TamperedSignedMessagesFail)
{
    // Detached: the content changes; the part is still unwrapped but reported invalid.
    for (const char* file : {"signed-multipart.eml", "signed-noattr.eml"}) {
        SCOPED_TRACE(file);
        std::string text = readText(file);
        replaceOnce(text, "quarterly", "quarterlY");
        Loaded r = load(text, false);
        ASSERT_TRUE(r.email);
        EXPECT_TRUE(r.email->m_security.m_wrapped);
        EXPECT_FALSE(r.email->m_security.m_allSigsValid) << r.log;
        EXPECT_NE(r.log.find("Failed to verify detached digital signature"), std::string::npos);
        EXPECT_NE(r.mime.find("quarterlY"), std::string::npos);
    }
    // Opaque: the embedded content changes; the message stays wrapped.
    std::string text = editBase64Body(readText("signed-opaque.eml"), [](std::string& der) {
        replaceOnce(der, "quarterly", "quarterlY");
    });
    Loaded r = load(text, false);
    ASSERT_TRUE(r.email);
    EXPECT_FALSE(r.email->m_security.m_allSigsValid);
    EXPECT_NE(r.log.find("Failed to verify signature (Unwrap Signed Data)"), std::string::npos);
    EXPECT_FALSE(showsBody(r));
    EXPECT_NE(r.mime.find("pkcs7-mime"), std::string::npos);
}

TEST(SmimeUnwrap, SignaturePartFirstIsCheckedAgainstTheContentPart)
{
    // Swap the two parts of the multipart/signed body.
    std::string text = readText("signed-multipart.eml");
    size_t b = text.find("boundary=\"");
    ASSERT_NE(b, std::string::npos);
    size_t e = text.find('"', b + 10);
    std::string delim = "--" + text.substr(b + 10, e - b - 10);
    size_t p1 = text.find(delim);
    size_t p2 = text.find(delim, p1 + 1);
    size_t p3 = text.find(delim + "--", p2 + 1);
    ASSERT_TRUE(p1 != std::string::npos && p2 != std::string::npos && p3 != std::string::npos);
    std::string first = text.substr(p1, p2 - p1), second = text.substr(p2, p3 - p2);
    // Keep each part's own line end before the next delimiter.
    std::string swapped = text.substr(0, p1) + second + first + text.substr(p3);
    Loaded r = load(swapped, false);
    ASSERT_TRUE(r.email);
    EXPECT_TRUE(r.email->m_security.m_allSigsValid) << r.log;
    EXPECT_TRUE(showsBody(r));
}

TEST(SmimeUnwrap, EncryptedMessagesDecryptWithTheKeyFromThePfx)
{
    for (const char* file : {"enc-aes128.eml", "enc-aes256.eml", "enc-des3.eml", "enc-rc2-40.eml", "enc-rc2-128.eml",
                             "enc-both.eml", "enc-keyid.eml"}) {
        SCOPED_TRACE(file);
        Loaded r = load(readText(file));
        ASSERT_TRUE(r.email);
        const EmailSecurity& s = r.email->m_security;
        EXPECT_TRUE(s.m_wrapped);
        EXPECT_EQ(s.m_numEncrypted, 1);
        EXPECT_TRUE(s.m_allDecrypted) << r.log;
        EXPECT_NE(r.log.find("All data successfully decrypted"), std::string::npos);
        EXPECT_TRUE(showsBody(r)) << r.mime;
        EXPECT_NE(r.mime.find("Gr\xC3\xBC\xC3\x9F" "e"), std::string::npos);
        EXPECT_EQ(s.m_decryptCerts.getSize(), 1);
        EXPECT_NE(r.mime.find("From: Alice <alice@example.com>"), std::string::npos);
    }
}

TEST(SmimeUnwrap, SignedInsideEncryptedUnwrapsBothLayers)
{
    Loaded r = load(readText("signed-encrypted.eml"));
    ASSERT_TRUE(r.email);
    const EmailSecurity& s = r.email->m_security;
    EXPECT_EQ(s.m_numEncrypted, 1);
    EXPECT_EQ(s.m_numSigned, 1);
    EXPECT_TRUE(s.m_allDecrypted);
    EXPECT_TRUE(s.m_allSigsValid) << r.log;
    EXPECT_NE(r.log.find("A signed and encrypted email was received"), std::string::npos);
    EXPECT_TRUE(showsBody(r));
    EXPECT_EQ(r.mime.find("pkcs7"), std::string::npos);
}

// A verbose load names each unwrapping step in the log inside its pass: the multipart/signed
// and the opaque signed-data steps, and the decryption of an enveloped part with the content
// key's decryption.
TEST(SmimeUnwrap, AVerboseLoadNamesEveryStep)
{
    auto count = [](const std::string& log, const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + what.size()))
            ++n;
        return n;
    };
    Loaded multipart = load(readText("signed-multipart.eml"), false);
    ASSERT_TRUE(multipart.email);
    EXPECT_GE(count(multipart.log, "unwrapMultipartSigned"), 2u) << multipart.log;
    // A signed layer inside the multipart/signed one is unwrapped verbosely too: its own step
    // opens its verbose context beside the pass's (the outer signature no longer holds over it).
    std::string twoLayers = readText("signed-multipart.eml");
    const std::string opaqueText = readText("signed-opaque.eml");
    const std::string opaquePart = opaqueText.substr(opaqueText.find("Content-Disposition:"));
    const size_t from = twoLayers.find("Content-Type: text/plain");
    const size_t to = twoLayers.find("\r\n------", from);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    twoLayers.replace(from, to - from, opaquePart.substr(0, opaquePart.find_last_not_of("\r\n") + 1));
    Loaded inner = load(twoLayers, false);
    ASSERT_TRUE(inner.email);
    EXPECT_EQ(count(inner.log, "unwrapSignedData"), 2u) << inner.log;
    Loaded opaque = load(readText("signed-opaque.eml"), false);
    ASSERT_TRUE(opaque.email);
    EXPECT_EQ(count(opaque.log, "unwrapSignedData"), 2u) << opaque.log;
    Loaded nested = load(readText("signed-encrypted.eml"));
    ASSERT_TRUE(nested.email);
    EXPECT_EQ(count(nested.log, "unenvelopeMime"), 1u) << nested.log;
    EXPECT_EQ(count(nested.log, "Decrypting symmetric key...(1)"), 1u) << nested.log;
}

TEST(SmimeUnwrap, MessagesWithoutAKeyStayAsTheyWere)
{
    struct {
        const char* file;
        bool withKey;
    } cases[] = {{"enc-bob.eml", true}, {"enc-aes128.eml", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string text = readText(c.file);
        Loaded r = load(text, c.withKey);
        ASSERT_TRUE(r.email);
        EXPECT_TRUE(r.email->m_security.m_wrapped);
        EXPECT_FALSE(r.email->m_security.m_allDecrypted);
        EXPECT_EQ(r.email->m_security.m_numEncrypted, 1);
        EXPECT_NE(r.log.find("Not all data was decrypted"), std::string::npos);
        EXPECT_FALSE(showsBody(r));
        // The encrypted body is still there, byte for byte.
        std::string b64 = text.substr(text.find("\n\n") + 2, 60);
        EXPECT_NE(r.mime.find(b64.substr(0, 40)), std::string::npos) << r.mime;
    }
    // A corrupted enveloped body is "not PKCS7" and left alone as well.
    std::string broken = editBase64Body(readText("enc-aes128.eml"), [](std::string& der) { der.resize(der.size() / 2); });
    Loaded r = load(broken);
    ASSERT_TRUE(r.email);
    EXPECT_FALSE(r.email->m_security.m_allDecrypted);
    EXPECT_NE(r.log.find("Not PKCS7 DER"), std::string::npos);
}

TEST(SmimeUnwrap, PlainMessagesAreNotTouched)
{
    std::string text = readText("body.txt");
    text = "From: a@example.com\r\nSubject: plain\r\n" + text;
    Loaded r = load(text);
    ASSERT_TRUE(r.email);
    const EmailSecurity& s = r.email->m_security;
    EXPECT_FALSE(s.m_wrapped);
    EXPECT_TRUE(s.m_allSigsValid);
    EXPECT_TRUE(s.m_allDecrypted);
    EXPECT_EQ(s.m_numSigned + s.m_numEncrypted, 0);
    EXPECT_TRUE(showsBody(r));
}

TEST(SmimeUnwrap, TheEmailObjectLoadUnwrapsWithItsPfxSources)
{
    ClsEmail email;
    XString pfx, password, path;
    pfx.appendUtf8(pkiPath("alice-legacy.p12").c_str());
    password.appendUtf8("secret");
    ASSERT_TRUE(email.AddPfxSourceFile(pfx, password)) << logText(email.callLog());
    path.appendUtf8(pkiPath("signed-encrypted.eml").c_str());
    ASSERT_TRUE(email.LoadEml(path));
    EXPECT_TRUE(email.get_ReceivedSecurity());
    EXPECT_TRUE(email.get_Decrypted());
    EXPECT_TRUE(email.get_SignaturesValid());
    EXPECT_EQ(email.get_NumPartsSigned(), 1);
    EXPECT_EQ(email.get_NumPartsEncrypted(), 1);
    // A wrong PFX password is refused at once.
    ClsEmail other;
    XString bad;
    bad.appendUtf8("wrong");
    EXPECT_FALSE(other.AddPfxSourceFile(pfx, bad));
}

} // namespace

// Two encrypted attachments: the first for Bob (no key here), the second
// signed and encrypted for Alice. The failure of the first does not stop the
// second from being unwrapped layer by layer, and the record still says that
// not everything was decrypted.
TEST(SmimeUnwrap, AFailedPartNeitherStopsNorHidesTheOthers)
{
    auto part = [](const std::string& eml) {
        // The message's own header (Content-Type and all) becomes the part's.
        return "--XYZ\r\n" + eml.substr(eml.find("MIME-Version")) + "\r\n";
    };
    std::string text = "From: a@example.com\r\nSubject: two\r\nMIME-Version: 1.0\r\n"
                       "Content-Type: multipart/mixed; boundary=\"XYZ\"\r\n\r\n" +
                       part(readText("enc-bob.eml")) + part(readText("signed-encrypted.eml")) + "--XYZ--\r\n";
    Loaded r = load(text);
    ASSERT_TRUE(r.email);
    const EmailSecurity& s = r.email->m_security;
    EXPECT_EQ(s.m_numEncrypted, 2);
    EXPECT_FALSE(s.m_allDecrypted) << r.log;
    // The second part's decrypted content is multipart/signed: a later pass
    // on the same part verifies it.
    EXPECT_EQ(s.m_numSigned, 1) << r.log;
    EXPECT_TRUE(s.m_allSigsValid) << r.log;
    EXPECT_TRUE(showsBody(r)) << r.mime;
    EXPECT_EQ(r.mime.find("multipart/signed"), std::string::npos);
}
