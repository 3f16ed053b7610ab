// Certificates read through the XML form of their DER: serial numbers,
// issuer parts and distinguished names as openssl prints them, BMPString
// values, a value with a comma, and a .p7b whose first certificate is read.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "PkiTestHelp.h"
#include "core/XString.h"
#include "pki/Certificate.h"
#include "pki/MailX509.h"

namespace {

std::string text(XString& x) { return x.getUtf8(); }

} // namespace

TEST(MailX509, NamesAndSerialsAsOpensslPrintsThem)
{
    struct {
        const char* file;
        const char* serial;
        const char* issuerWithNames;
        const char* subjectValues;
        const char* issuerCn;
    } cases[] = {
        {"alice.der", "00A1B2C3D4", "CN=Test Mail CA, O=Migration Tests, C=DE",
         "Alice M\xC3\xBCller, Migration Tests, alice@example.com", "Test Mail CA"},
        {"ca.der", nullptr, "CN=Test Mail CA, O=Migration Tests, C=DE", "Test Mail CA, Migration Tests, DE",
         "Test Mail CA"},
        // O and CN are BMPStrings; the organization holds a comma.
        {"bmp-names.der", "0A1B", "C=US, O=\"Example, Inc.\", CN=Test BMP CA", "US, \"Example, Inc.\", Test BMP CA",
         "Test BMP CA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DataBuffer der;
        ASSERT_TRUE(loadFixture(c.file, der));
        MailX509 x;
        Logger log;
        ASSERT_TRUE(x.loadDer(der, log, false)) << logText(log);
        XString serial, issuer, subject, cn;
        ASSERT_TRUE(x.getSerial(serial));
        if (c.serial) {
            EXPECT_EQ(text(serial), c.serial);
        }
        EXPECT_EQ(text(serial).size() % 2, 0u);
        ASSERT_TRUE(x.getDistinguishedName(false, true, issuer, log));
        EXPECT_EQ(text(issuer), c.issuerWithNames);
        ASSERT_TRUE(x.getDistinguishedName(true, false, subject, log));
        EXPECT_EQ(text(subject), c.subjectValues);
        ASSERT_TRUE(x.getIssuerPart("2.5.4.3", cn, log));
        EXPECT_EQ(text(cn), c.issuerCn);
        EXPECT_TRUE(x.matchesSerialAndIssuerCn(text(serial).c_str(), c.issuerCn, log));
        EXPECT_FALSE(x.matchesSerialAndIssuerCn(text(serial).c_str(), "test mail ca", log));
        DataBuffer back, key;
        x.getDer(back);
        EXPECT_TRUE(back.equals(der));
        ASSERT_TRUE(x.getPublicKey(key));
#ifndef _WIN32
        std::string path = pkiPath(c.file);
        // openssl prints the serial without the sign octet, and escapes
        // commas in values.
        StringBuffer s(text(serial).c_str());
        while (s.beginsWith("0") && s.getSize() > 1)
            s.removeChunk(0, 1);
        std::string theirs = opensslOutput("x509 -inform DER -noout -serial -in " + path);
        StringBuffer t(theirs.c_str());
        t.trim2();
        while (t.beginsWith("serial=0") && t.getSize() > 8)
            t.removeChunk(7, 1);
        EXPECT_EQ(std::string(t.getString()), "serial=" + std::string(s.getString()));
        std::string oneline = opensslOutput("x509 -inform DER -noout -issuer -nameopt sep_comma_plus_space,sname,esc_2253,"
                                          "utf8 -in " + path);
        std::string ours = "issuer=" + text(issuer) + "\n";
        // openssl escapes a comma where we quote the value.
        for (size_t at; (at = oneline.find("\\,")) != std::string::npos;)
            oneline.replace(at, 2, ",");
        for (size_t at; (at = ours.find('"')) != std::string::npos;)
            ours.erase(at, 1);
        EXPECT_EQ(oneline, ours);
        // The public key is the RSAPublicKey openssl reads from the certificate.
        std::string pub = opensslOutput("x509 -inform DER -noout -pubkey -in " + path +
                                      " | openssl rsa -pubin -RSAPublicKey_out -outform DER");
        EXPECT_EQ(pub, std::string((const char*)key.getData(), key.getSize()));
#endif
    }
}

TEST(MailX509, SerialMatchingAndP7bInput)
{
    DataBuffer der, p7b, alice;
    ASSERT_TRUE(loadFixture("bmp-names.der", der));
    MailX509 x;
    Logger log;
    ASSERT_TRUE(x.loadDer(der, log, false));
    for (const char* s : {"0A1B", "0a1b", "a1b", "A1B"})
        EXPECT_TRUE(x.matchesSerialAndIssuerCn(s, "Test BMP CA", log)) << s;
    for (const char* s : {"A1B0", "00A1B", "", "1B"})
        EXPECT_FALSE(x.matchesSerialAndIssuerCn(s, "Test BMP CA", log)) << s;

    // A .p7b: its first certificate (Alice's) answers; the bytes stay the .p7b's.
    ASSERT_TRUE(loadFixture("certs.p7b", p7b));
    ASSERT_TRUE(loadFixture("alice.der", alice));
    MailX509 fromP7b;
    Logger plog;
    ASSERT_TRUE(fromP7b.loadDerOrP7b(p7b.getData(), p7b.getSize(), plog, false)) << logText(plog);
    EXPECT_NE(logText(plog).find("Loading PKCS7 (p7b) certificate..."), std::string::npos);
    XString serial;
    ASSERT_TRUE(fromP7b.getSerial(serial));
    EXPECT_EQ(text(serial), "00A1B2C3D4");
    DataBuffer back;
    fromP7b.getDer(back);
    EXPECT_TRUE(back.equals(p7b));
    // loadDer refuses what is no certificate, and is then empty.
    MailX509 strict;
    EXPECT_FALSE(strict.loadDer(p7b, log, false));
    strict.getDer(back);
    EXPECT_EQ(back.getSize(), 0u);
    XString none;
    EXPECT_FALSE(strict.getSerial(none));
}

// The certificate object's name values (without attribute names), its copy
// from a parsed certificate, and a context that is not there.
TEST(MailX509, CertificateNameValuesAndCopies)
{
    DataBuffer der;
    ASSERT_TRUE(loadFixture("alice.der", der));
    Logger log;
    std::unique_ptr<Certificate> cert(Certificate::fromDer(der, log));
    ASSERT_TRUE(cert);
    XString issuer, subject;
    issuer.appendUtf8("left over");
    ASSERT_TRUE(cert->getIssuerDnValues(issuer, log)) << logText(log);
    ASSERT_TRUE(cert->getSubjectDnValues(subject, log)) << logText(log);
    // In the order of the DER, as openssl -nameopt sep_comma_plus_space prints them.
    EXPECT_EQ(text(issuer), "Test Mail CA, Migration Tests, DE");
    EXPECT_EQ(text(subject), "Alice M\xC3\xBCller, Migration Tests, alice@example.com");
    // The issuer's parts by their short names; a name outside them is an error of its own.
    struct {
        const char* part;
        bool found;
        const char* value;
    } parts[] = {{"CN", true, "Test Mail CA"}, {"O", true, "Migration Tests"}, {"C", true, "DE"},
                 {"S", false, ""},              {"OU", false, ""}};
    for (const auto& p : parts) {
        XString value;
        Logger quiet;
        EXPECT_EQ(cert->getIssuerPart(p.part, value, quiet), p.found) << p.part;
        EXPECT_STREQ(value.getUtf8(), p.value) << p.part;
        EXPECT_EQ(logText(quiet).find("Unrecognized certificate issuer part"), std::string::npos) << p.part;
    }
    XString value;
    Logger unknown;
    EXPECT_FALSE(cert->getIssuerPart("ST", value, unknown));
    EXPECT_NE(logText(unknown).find("Unrecognized certificate issuer part"), std::string::npos) << logText(unknown);

    // Every short name reads its own attribute, the state or province ("S") among them.
    DataBuffer partsDer;
    ASSERT_TRUE(loadFixture("issuer-parts.der", partsDer));
    std::unique_ptr<Certificate> full(Certificate::fromDer(partsDer, log));
    ASSERT_TRUE(full);
    struct {
        const char* part;
        const char* value;
    } every[] = {{"C", "DE"},          {"S", "Bayern"},    {"L", "Regensburg"},         {"O", "Example Mail"},
                 {"OU", "Migration"}, {"CN", "Parts CA"}, {"E", "ca@example.org"}};
    for (const auto& p : every) {
        XString value;
        Logger quiet;
        EXPECT_TRUE(full->getIssuerPart(p.part, value, quiet)) << p.part << logText(quiet);
        EXPECT_STREQ(value.getUtf8(), p.value) << p.part;
    }

    MailX509 x;
    ASSERT_TRUE(x.loadDer(der, log, false));
    std::unique_ptr<Certificate> copy(Certificate::fromX509(x, log));
    ASSERT_TRUE(copy);
    DataBuffer copied;
    EXPECT_TRUE(copy->getDer(copied));
    EXPECT_TRUE(copied.equals(der));
    EXPECT_EQ(serialOf(*copy), serialOf(*cert));
    // A certificate with nothing loaded gives no DER, and no stale bytes either.
    Certificate empty;
    copied.appendChar('x');
    EXPECT_FALSE(empty.getDer(copied));
    EXPECT_EQ(copied.getSize(), 0u);

    EXPECT_EQ(createCertFromMsContext(nullptr, true, log), nullptr);
}
