// EnvelopedData read through the XML form of its DER: recipients as openssl
// names them, the rules that match a given serial number and issuer, and
// recipients of kinds (key agreement, OAEP) beside the usual one. Where the
// tests run natively, openssl's own reading and decryption are the check.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <string>

#include "PkiTestHelp.h"
#include "core/ContentCoding.h"
#include "mime/ClsXml.h"
#include "pki/Certificate.h"
#include "pki/Pkcs7.h"
#include "pki/Pkcs7Enveloped.h"
#include "pki/SystemCerts.h"

namespace {

// Takes everything after the first blank line as one base64 text, so it fits only messages whose
// whole body is the envelope; the headers are not looked at. Returns false when the fixture is
// missing or has no blank line.
bool envelopeOfMessage(const char* eml, DataBuffer& der)
{
    DataBuffer b;
    if (!loadFixture(eml, b))
        return false;
    std::string text((const char*)b.getData(), b.getSize());
    size_t at = text.find("\r\n\r\n");
    if (at == std::string::npos)
        return false;
    // The four characters of the separator are skipped, so the base64 starts right at the first
    // body line.
    std::string b64 = text.substr(at + 4);
    return ContentCoding::decodeBase64ToDb(b64.data(), (unsigned)b64.size(), der);
}

// Leaves Alice's key from the fixture as the one key these tests add, with the system stores off
// so that the machine's own certificates cannot change a result. An ASSERT in here ends just this
// helper: the calling test is marked failed but runs on with whatever certs holds by then.
void withAlicesPfx(SystemCerts& certs)
{
    certs.setUseSystemStores(false);
    DataBuffer pfx;
    Logger setup;
    ASSERT_TRUE(loadFixture("alice.p12", pfx));
    ASSERT_TRUE(certs.addPfx(pfx, "secret", setup)) << logText(setup);
}

} // namespace

TEST(EnvelopedData, RecipientsReadAsOpensslNamesThem)
{
    DataBuffer der;
    ASSERT_TRUE(envelopeOfMessage("enc-both.eml", der));
    Pkcs7 p7;
    // Starts as true so that the false expected below must have been written by the load.
    bool ms = true;
    Logger log;
    ASSERT_TRUE(p7.loadPkcs7Der(der, nullptr, ms, log, false)) << logText(log);
    EXPECT_FALSE(ms);
    EXPECT_EQ(p7.contentType(), Pkcs7::kEnvelopedData);
    Pkcs7_EnvelopedData* ed = p7.envelopedData();
    ASSERT_TRUE(ed);
    // openssl writes the recipients in the order they were given: Bob, then Alice.
    const char* certNames[] = {"bob.der", "alice.der"};
    // An ASSERT, since the loop indexes both entries and must not run on a shorter list.
    ASSERT_EQ(ed->m_recipientInfos.getSize(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(certNames[i]);
        RecipientInfo* ri = ed->m_recipientInfos.elementAtAs<RecipientInfo>(i);
        DataBuffer certDer;
        ASSERT_TRUE(loadFixture(certNames[i], certDer));
        std::unique_ptr<Certificate> cert(Certificate::fromDer(certDer, log));
        ASSERT_TRUE(cert);
        // Issuers are compared as encoded DER, which is stricter than comparing the printed names:
        // string types and order of the parts must agree too.
        EXPECT_TRUE(ri->m_issuerAndSerial.m_issuerDer.equals(cert->issuerNameDer()));
        // The serial is hex text with two digits per byte, so its length is even, also when a
        // leading zero octet is kept.
        EXPECT_EQ(ri->serialNumber().getSize() % 2, 0);
        EXPECT_TRUE(ri->m_keyEncryptionAlg.m_oid.equals("1.2.840.113549.1.1.1"));
        EXPECT_EQ(ri->m_encryptedKey.getSize(), 256u); // 2048-bit keys
        EXPECT_TRUE(ri->m_subjectKeyIdentifier.isEmpty());
#ifndef _WIN32
        std::string path = pkiPath(certNames[i]);
        std::string serial = opensslOutput("x509 -inform DER -noout -serial -in " + path);
        // openssl prints the value of the serial without the sign octet that DER puts before a
        // high first byte. Ours keeps it, so 00A1B2C3D4 loses its first pair here, while Bob's 7B
        // stays as it is.
        StringBuffer ours(ri->serialNumber());
        if (ours.beginsWith("00"))
            ours.removeChunk(0, 2);
        EXPECT_EQ(serial, "serial=" + std::string(ours.getString()) + "\n");
        // The RFC2253 form prints the name parts in reverse of their encoded order, which is why
        // the country comes first in the expected text.
        std::string issuer = opensslOutput("x509 -inform DER -noout -issuer -nameopt RFC2253 -in " + path);
        const IssuerAndSerialNumber& is = ri->m_issuerAndSerial;
        EXPECT_EQ(issuer, std::string("issuer=C=") + is.m_issuerC.getString() + ",O=" + is.m_issuerO.getString() +
                              ",CN=" + is.m_issuerCN.getString() + "\n");
#endif
    }
    EXPECT_TRUE(ed->m_contentEncryptionAlg.m_oid.equals("2.16.840.1.101.3.4.1.2"));
    // AES in CBC mode takes an IV of one block, 16 bytes, and pads the content to whole blocks,
    // hence the remainder of 0 below.
    EXPECT_EQ(ed->m_contentEncryptionAlg.m_iv.getSize(), 16u);
    EXPECT_EQ(ed->m_encryptedContent.getSize() % 16, 0u);
}

// The matching rules are tried twice: first on the lookup alone, with the recipient index as the
// result, then through unEnvelope2, where a wrong match would show as a failed decryption or a
// different log line.
TEST(EnvelopedData, TheRecipientForASerialAndIssuerIgnoresALeadingZeroPairAndCase)
{
    DataBuffer der, aliceDer, aliceKey, body;
    ASSERT_TRUE(envelopeOfMessage("enc-both.eml", der));
    ASSERT_TRUE(loadFixture("alice.der", aliceDer));
    ASSERT_TRUE(loadFixture("alice-key.der", aliceKey));
    ASSERT_TRUE(loadFixture("body.txt", body));
    Logger log;
    std::unique_ptr<Certificate> alice(Certificate::fromDer(aliceDer, log));
    ASSERT_TRUE(alice);
    // A1B2C3D4: the serial's value; its DER INTEGER has a 00 in front.
    std::string serial;
    for (unsigned i = 0; i < alice->serialBytes().getSize(); ++i) {
        // Two hex digits and the terminating zero.
        char h[3];
        snprintf(h, sizeof h, "%02X", alice->serialBytes().getData()[i]);
        serial += h;
    }
    std::string lower = serial;
    for (char& c : lower)
        c = (char)tolower((unsigned char)c);
    Pkcs7 p7;
    bool ms = false;
    ASSERT_TRUE(p7.loadPkcs7Der(der, nullptr, ms, log, false)) << logText(log);
    // Only a leading 00 pair is ignored. A1B2C3D4 with 00 added at the end is another number and
    // must match nobody.
    struct {
        std::string serial;
        const char* cn;
        int recipient; // index, or -1 for none
    } cases[] = {
        {serial, "Test Mail CA", 1},
        {"00" + serial, "Test Mail CA", 1},
        {lower, "Test Mail CA", 1},
        {"7B", "Test Mail CA", 0}, // Bob's serial 123
        {"007B", "Test Mail CA", 0},
        {serial, "test mail ca", -1}, // the common name is compared exactly
        {serial + "00", "Test Mail CA", -1},
        {"", "Test Mail CA", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial + " / " + c.cn);
        Logger l;
        RecipientInfo* ri = p7.envelopedData()->FindMatchingRecipientInfo(StringBuffer(c.serial.c_str()),
                                                                          StringBuffer(c.cn), l);
        if (c.recipient < 0) {
            EXPECT_EQ(ri, nullptr);
        } else {
            // Compared by address: the lookup returns the envelope's own list element, not a copy,
            // so nothing is freed here.
            EXPECT_EQ(ri, p7.envelopedData()->m_recipientInfos.elementAtAs<RecipientInfo>(c.recipient));
        }
    }
    DataBuffer out;
    Logger l2;
    // Both tolerances at once: 00a1b2c3d4 has the extra pair and small letters, and still has to
    // lead to Alice's recipient and the original body.
    ASSERT_TRUE(p7.unEnvelope2(StringBuffer(("00" + lower).c_str()), StringBuffer("Test Mail CA"), aliceKey, out, l2,
                               false))
        << logText(l2);
    EXPECT_TRUE(out.equals(body));
    // Bob's recipient with Alice's key: found, but his content key does not come out.
    Logger l3;
    EXPECT_FALSE(p7.unEnvelope2(StringBuffer("7B"), StringBuffer("Test Mail CA"), aliceKey, out, l3, false));
    EXPECT_NE(logText(l3).find("Failed to decrypt symmetric key."), std::string::npos) << logText(l3);
    Logger l4;
    // This serial belongs to neither recipient, so the call stops at the lookup, before the key is
    // tried, and logs a different reason than the case above.
    EXPECT_FALSE(p7.unEnvelope2(StringBuffer("0102"), StringBuffer("Test Mail CA"), aliceKey, out, l4, false));
    EXPECT_NE(logText(l4).find("No matching RecipientInfo found."), std::string::npos) << logText(l4);
}

// One recipient that can't be used must not spoil the rest: the load fails only if none is left.
// The count in each row is of recipients kept after loading, not of those in the file.
TEST(EnvelopedData, RecipientsOfOtherKinds)
{
    DataBuffer body;
    ASSERT_TRUE(loadFixture("body.txt", body));
    struct {
        const char* file;
        bool loads;
        int usableRecipients;
        const char* logLine;
    } cases[] = {
        // Key agreement only: nobody this code can decrypt for.
        {"env-kari-only.p7m", false, 0, "Not a key transport RecipientInfo."},
        // Key agreement beside Alice's key transport: Alice still reads it.
        {"env-kari-alice.p7m", true, 1, "Skipping a recipient that cannot be decrypted for."},
        {"env-oaep.p7m", true, 1, "encryptedKeyNumBytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DataBuffer der;
        ASSERT_TRUE(loadFixture(c.file, der));
        Pkcs7 p7;
        bool ms = false;
        Logger log;
        EXPECT_EQ(p7.loadPkcs7Der(der, nullptr, ms, log, false), c.loads) << logText(log);
        EXPECT_NE(logText(log).find(c.logLine), std::string::npos) << logText(log);
        if (!c.loads) {
            // A refused load leaves the object as if nothing had been loaded, with no half-filled
            // envelope to reach.
            EXPECT_EQ(p7.contentType(), Pkcs7::kNone);
            EXPECT_EQ(p7.envelopedData(), nullptr);
            continue;
        }
        ASSERT_TRUE(p7.envelopedData());
        EXPECT_EQ(p7.envelopedData()->m_recipientInfos.getSize(), c.usableRecipients);
        SystemCerts certs;
        withAlicesPfx(certs);
        DataBuffer out;
        Certificate* used = nullptr;
        // Both flags start with the opposite of what is expected, so a call that left them
        // untouched would fail the checks below.
        bool wasSigned = true, notExportable = true;
        Logger dlog;
        ASSERT_TRUE(p7.unEnvelope3(certs, out, &used, wasSigned, dlog, false, &notExportable)) << logText(dlog);
        // The certificate handed back belongs to the caller. It is taken over before the checks,
        // so an ASSERT that returns early does not leak it.
        std::unique_ptr<Certificate> usedOwner(used);
        EXPECT_FALSE(wasSigned);
        EXPECT_FALSE(notExportable);
        EXPECT_TRUE(out.equals(body));
        ASSERT_TRUE(used);
        EXPECT_EQ(serialOf(*used), "00A1B2C3D4");
#ifndef _WIN32
        // openssl decrypts the same bytes for Alice.
        std::string theirs = opensslOutput("cms -decrypt -binary -inform DER -in " + pkiPath(c.file) + " -recip " +
                                     pkiPath("alice.crt") + " -inkey " + pkiPath("alice.key"));
        // The length is passed explicitly, so a zero byte in the content would not cut the
        // comparison short.
        EXPECT_EQ(theirs, std::string((const char*)out.getData(), out.getSize()));
#endif
    }
}

// The envelope is for Bob while the store holds Alice's key, so the log has to tell the user which
// certificate is needed.
TEST(EnvelopedData, WithoutAKeyTheRecipientsAreNamed)
{
    DataBuffer der;
    ASSERT_TRUE(envelopeOfMessage("enc-bob.eml", der));
    Pkcs7 p7;
    bool ms = false;
    Logger log;
    ASSERT_TRUE(p7.loadPkcs7Der(der, nullptr, ms, log, false)) << logText(log);
    SystemCerts certs;
    withAlicesPfx(certs);
    DataBuffer out;
    bool wasSigned = false;
    Logger dlog;
    // The certificate pointer may be null when the caller has no use for it.
    EXPECT_FALSE(p7.unEnvelope3(certs, out, nullptr, wasSigned, dlog, true));
    std::string t = logText(dlog);
    EXPECT_NE(t.find("No certificate with private key found."), std::string::npos) << t;
    // 7B is Bob's serial 123 in hex: 7 * 16 + 11.
    EXPECT_NE(t.find("certSerialNum: 7B"), std::string::npos) << t;
    EXPECT_NE(t.find("certIssuerCN: Test Mail CA"), std::string::npos) << t;
    EXPECT_TRUE(out.getSize() == 0);
}

// The certificate whose key opened the content key is given back also when the content
// itself then fails to decrypt (its last block damaged, so its padding is wrong).
TEST(EnvelopedData, AContentThatFailsStillGivesTheCertificateOfTheKeyUsed)
{
    DataBuffer der;
    ASSERT_TRUE(envelopeOfMessage("enc-aes128.eml", der));
    // A non-zero mask is sure to change the byte. No tag or length is touched, so the load below
    // still succeeds and the damage shows only when the content is decrypted.
    der.getData()[der.getSize() - 1] ^= 0x5A;
    Pkcs7 p7;
    bool ms = false;
    Logger log;
    ASSERT_TRUE(p7.loadPkcs7Der(der, nullptr, ms, log, false)) << logText(log);
    SystemCerts certs;
    withAlicesPfx(certs);
    DataBuffer out;
    Certificate* used = nullptr;
    bool wasSigned = false;
    Logger dlog;
    EXPECT_FALSE(p7.unEnvelope3(certs, out, &used, wasSigned, dlog, false)) << logText(dlog);
    // Ownership passes to the caller even though the call returned false, so a caller must free
    // the certificate on the failure path as well.
    std::unique_ptr<Certificate> usedOwner(used);
    ASSERT_TRUE(used);
    EXPECT_EQ(serialOf(*used), "00A1B2C3D4");
}

// RC4 content: the key length comes from the content key (16 bytes: 128
// bits), not from parameters, which RC4 has none of.
TEST(EnvelopedData, Rc4ContentTakesItsKeyLengthFromTheKey)
{
    DataBuffer body;
    ASSERT_TRUE(loadFixture("body.txt", body));
    const unsigned char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The keystream, written out here from the cipher's definition.
    unsigned char S[256];
    for (int i = 0; i < 256; ++i)
        S[i] = (unsigned char)i;
    // Key setup: each step swaps two entries, so S stays a permutation of 0 to 255. With this key
    // the first step gives j = 0 + 0 + 1 = 1 and swaps S[0] and S[1]; the second gives j = 1 + 0 +
    // 2 = 3.
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + S[i] + key[i % 16]) & 255;
        std::swap(S[i], S[j]);
    }
    DataBuffer encrypted;
    // The indices start again at 0 but S carries on from the key setup. Since i is raised before
    // use, the first byte works with S[1], not S[0].
    for (unsigned n = 0, i = 0, j = 0; n < body.getSize(); ++n) {
        i = (i + 1) & 255;
        j = (j + S[i]) & 255;
        std::swap(S[i], S[j]);
        // XOR with the keystream is its own inverse, so decrypting with the same key must give the
        // body back.
        encrypted.appendChar(body.getData()[n] ^ S[(S[i] + S[j]) & 255]);
    }
    // Built by hand without loading any DER. The key length is left unset, so the 128 checked
    // below can only come from the 16 bytes of the content key.
    Pkcs7_EnvelopedData ed;
    ed.m_contentEncryptionAlg.m_oid.setString("1.2.840.113549.3.4");
    ed.m_encryptedContent.appendBuffer(encrypted);
    DataBuffer contentKey, out;
    // A copy of the key, because decryptContent empties the buffer it is given.
    contentKey.append(key, sizeof key);
    Logger log;
    ASSERT_TRUE(ed.decryptContent(contentKey, out, log, false)) << logText(log);
    EXPECT_EQ(ed.m_contentEncryptionAlg.m_keyLengthBits, 128);
    EXPECT_TRUE(out.equals(body));
    EXPECT_EQ(contentKey.getSize(), 0u); // the key does not outlive its use
}

// RecipientInfo elements of the XML form, usable or not.
TEST(EnvelopedData, RecipientInfoShapes)
{
    const char* rsa = "<sequence><oid>1.2.840.113549.1.1.1</oid><null /></sequence>";
    // The serial 00C1 has a sign octet, since C1 alone would read as a negative INTEGER.
    const char* issuerSerial = "<sequence><sequence><set><sequence><oid>2.5.4.3</oid><utf8>Test CA</utf8></sequence>"
                               "</set></sequence><int>00C1</int></sequence>";
    struct {
        std::string xml;
        bool ok;
        const char* logLine;
        const char* serial;
    } cases[] = {
        {std::string("<sequence><int>00</int>") + issuerSerial + rsa + "<octets>AQID</octets></sequence>", true,
         "encryptedKeyNumBytes", "00C1"},
        // Version 2 naming the certificate by its subject key identifier.
        {std::string("<sequence><int>02</int><contextSpecific tag=\"0\" constructed=\"0\">q80=</contextSpecific>") +
             rsa + "<octets>AQID</octets></sequence>",
         true, "subjectKeyIdentifier: q80=", ""},
        {std::string("<sequence><int>00</int>") + issuerSerial + rsa + "</sequence>", false,
         "Expected 4 parts in RecipientInfo", ""},
        {std::string("<contextSpecific tag=\"1\" constructed=\"1\"><int>03</int>") + issuerSerial + rsa +
             "<octets>AQID</octets></contextSpecific>",
         false, "Not a key transport RecipientInfo.", ""},
        // An empty encrypted key decrypts nothing.
        {std::string("<sequence><int>00</int>") + issuerSerial + rsa + "<octets></octets></sequence>", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        ClsXml x;
        ASSERT_TRUE(x.LoadXml(c.xml.c_str(), true));
        Logger log;
        // Set to the opposite of the expected result, so the constructor has to write it in every
        // row.
        bool ok = !c.ok;
        RecipientInfo ri(&x, nullptr, log, false, ok);
        EXPECT_EQ(ok, c.ok) << logText(log);
        EXPECT_NE(logText(log).find(c.logLine), std::string::npos) << logText(log);
        if (c.ok) {
            EXPECT_TRUE(ri.serialNumber().equals(c.serial));
            // AQID is base64 for the three bytes 01 02 03.
            EXPECT_EQ(ri.m_encryptedKey.getSize(), 3u);
            CertId id;
            ASSERT_TRUE(ri.certId(id));
            // A recipient is identified one way or the other: the row that expects no serial is
            // the one that names a subject key identifier.
            EXPECT_EQ(id.bySubjectKeyId(), *c.serial == 0);
            if (*c.serial) {
                EXPECT_EQ(id.serial.getSize(), 1u); // the sign octet is not part of the serial
                // The issuer as DER: the OID takes 5 bytes and the string 2 + 7, together 14; the
                // inner SEQUENCE, the SET and the outer SEQUENCE add 2 bytes each, which makes 20.
                EXPECT_EQ(id.issuerDer.getSize(), 20u);
            }
        }
    }
    Logger log;
    bool ok = true;
    // A missing element must be reported through ok, which starts as true here, and not be
    // dereferenced.
    RecipientInfo none(nullptr, nullptr, log, false, ok);
    EXPECT_FALSE(ok);
}
