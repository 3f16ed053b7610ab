// EnvelopedData read through the XML form of its DER: recipients as openssl
// names them, the rules that match a given serial number and issuer, and
// recipients of kinds (key agreement, OAEP) beside the usual one. Where the
// tests run natively, openssl's own reading and decryption are the check.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "PkiTestHelp.h"
#include "core/ContentCoding.h"
#include "pki/Certificate.h"
#include "pki/Pkcs7.h"
#include "pki/Pkcs7Enveloped.h"
#include "pki/SystemCerts.h"

namespace {

bool envelopeOfMessage(const char* eml, DataBuffer& der)
{
    DataBuffer b;
    if (!loadFixture(eml, b))
        return false;
    std::string text((const char*)b.getData(), b.getSize());
    size_t at = text.find("\r\n\r\n");
    if (at == std::string::npos)
        return false;
    std::string b64 = text.substr(at + 4);
    return ContentCoding::decodeBase64ToDb(b64.data(), (unsigned)b64.size(), der);
}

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
    bool ms = true;
    Logger log;
    ASSERT_TRUE(p7.loadPkcs7Der(der, nullptr, ms, log, false)) << logText(log);
    EXPECT_FALSE(ms);
    EXPECT_EQ(p7.contentType(), Pkcs7::kEnvelopedData);
    Pkcs7_EnvelopedData* ed = p7.envelopedData();
    ASSERT_TRUE(ed);
    // openssl writes the recipients in the order they were given: Bob, then Alice.
    const char* certNames[] = {"bob.der", "alice.der"};
    ASSERT_EQ(ed->m_recipientInfos.getSize(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(certNames[i]);
        RecipientInfo* ri = ed->m_recipientInfos.elementAtAs<RecipientInfo>(i);
        DataBuffer certDer;
        ASSERT_TRUE(loadFixture(certNames[i], certDer));
        std::unique_ptr<Certificate> cert(Certificate::fromDer(certDer, log));
        ASSERT_TRUE(cert);
        EXPECT_TRUE(ri->m_issuerAndSerial.m_issuerDer.equals(cert->issuerNameDer()));
        EXPECT_EQ(ri->serialNumber().getSize() % 2, 0);
        EXPECT_TRUE(ri->m_keyEncryptionAlg.m_oid.equals("1.2.840.113549.1.1.1"));
        EXPECT_EQ(ri->m_encryptedKey.getSize(), 256u); // 2048-bit keys
        EXPECT_TRUE(ri->m_subjectKeyIdentifier.isEmpty());
#ifndef _WIN32
        std::string path = pkiPath(certNames[i]);
        std::string serial = opensslOutput("x509 -inform DER -noout -serial -in " + path);
        StringBuffer ours(ri->serialNumber());
        if (ours.beginsWith("00"))
            ours.removeChunk(0, 2);
        EXPECT_EQ(serial, "serial=" + std::string(ours.getString()) + "\n");
        std::string issuer = opensslOutput("x509 -inform DER -noout -issuer -nameopt RFC2253 -in " + path);
        const IssuerAndSerialNumber& is = ri->m_issuerAndSerial;
        EXPECT_EQ(issuer, std::string("issuer=C=") + is.m_issuerC.getString() + ",O=" + is.m_issuerO.getString() +
                              ",CN=" + is.m_issuerCN.getString() + "\n");
#endif
    }
    EXPECT_TRUE(ed->m_contentEncryptionAlg.m_oid.equals("2.16.840.1.101.3.4.1.2"));
    EXPECT_EQ(ed->m_contentEncryptionAlg.m_iv.getSize(), 16u);
    EXPECT_EQ(ed->m_encryptedContent.getSize() % 16, 0u);
}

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
    std::string serial = alice->serialHex().getString(); // A1B2C3D4: the DER INTEGER has a 00 in front
    std::string lower = serial;
    for (char& c : lower)
        c = (char)tolower((unsigned char)c);
    Pkcs7 p7;
    bool ms = false;
    ASSERT_TRUE(p7.loadPkcs7Der(der, nullptr, ms, log, false)) << logText(log);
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
            EXPECT_EQ(ri, p7.envelopedData()->m_recipientInfos.elementAtAs<RecipientInfo>(c.recipient));
        }
    }
    DataBuffer out;
    Logger l2;
    ASSERT_TRUE(p7.unEnvelope2(StringBuffer(("00" + lower).c_str()), StringBuffer("Test Mail CA"), aliceKey, out, l2,
                               false))
        << logText(l2);
    EXPECT_TRUE(out.equals(body));
    // Bob's recipient with Alice's key: found, but his content key does not come out.
    Logger l3;
    EXPECT_FALSE(p7.unEnvelope2(StringBuffer("7B"), StringBuffer("Test Mail CA"), aliceKey, out, l3, false));
    EXPECT_NE(logText(l3).find("Failed to decrypt symmetric key."), std::string::npos) << logText(l3);
    Logger l4;
    EXPECT_FALSE(p7.unEnvelope2(StringBuffer("0102"), StringBuffer("Test Mail CA"), aliceKey, out, l4, false));
    EXPECT_NE(logText(l4).find("No matching RecipientInfo found."), std::string::npos) << logText(l4);
}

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
        bool wasSigned = true, notExportable = true;
        Logger dlog;
        ASSERT_TRUE(p7.unEnvelope3(certs, out, &used, wasSigned, dlog, false, &notExportable)) << logText(dlog);
        std::unique_ptr<Certificate> usedOwner(used);
        EXPECT_FALSE(wasSigned);
        EXPECT_FALSE(notExportable);
        EXPECT_TRUE(out.equals(body));
        ASSERT_TRUE(used);
        EXPECT_STREQ(used->serialHex().getString(), "A1B2C3D4");
#ifndef _WIN32
        // openssl decrypts the same bytes for Alice.
        std::string theirs = opensslOutput("cms -decrypt -binary -inform DER -in " + pkiPath(c.file) + " -recip " +
                                     pkiPath("alice.crt") + " -inkey " + pkiPath("alice.key"));
        EXPECT_EQ(theirs, std::string((const char*)out.getData(), out.getSize()));
#endif
    }
}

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
    EXPECT_FALSE(p7.unEnvelope3(certs, out, nullptr, wasSigned, dlog, true));
    std::string t = logText(dlog);
    EXPECT_NE(t.find("No certificate with private key found."), std::string::npos) << t;
    EXPECT_NE(t.find("certSerialNum: 7B"), std::string::npos) << t;
    EXPECT_NE(t.find("certIssuerCN: Test Mail CA"), std::string::npos) << t;
    EXPECT_TRUE(out.getSize() == 0);
}
