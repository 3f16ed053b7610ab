// The PKCS #12 key derivation, PFX files written by openssl (current and
// legacy algorithms), and X.509 names in UTF8String and BMPString.
#include <gtest/gtest.h>

#include <memory>

#include "PkiTestHelp.h"
#include "crypto/DigestAlg.h"
#include "crypto/Rsa.h"
#include "pki/Certificate.h"
#include "pki/Pkcs12.h"

namespace {

std::string hex(const DataBuffer& b)
{
    StringBuffer sb;
    b.toHexSb(sb);
    std::string s = sb.getString();
    for (auto& c : s)
        c = (char)tolower((unsigned char)c);
    return s;
}

DataBuffer* fromHex(const char* h, DataBuffer& out)
{
    out.clear();
    for (const char* p = h; p[0] && p[1]; p += 2)
        out.appendChar((unsigned char)std::stoi(std::string(p, 2), nullptr, 16));
    return &out;
}

TEST(Pkcs12Kdf, MatchesOpensslPkcs12Kdf)
{
    // The first three are the classic published PKCS #12 KDF test values; the
    // last two come from openssl kdf ... PKCS12KDF, given the password as its
    // BMPString with the two zero bytes (-kdfopt hexpass:...).
    struct {
        const char* password;
        int hashId;
        int purpose;
        const char* salt;
        int iterations;
        unsigned n;
        const char* expected;
    } cases[] = {
        {"smeg", 1, 1, "0a58cf64530d823f", 1, 24, "8aaae6297b6cb04642ab5b077851284eb7128f1a2a7fbca3"},
        {"smeg", 1, 2, "0a58cf64530d823f", 1, 8, "79993dfe048d3b76"},
        // An iteration count of 0 hashes once, as 1 does.
        {"smeg", 1, 2, "0a58cf64530d823f", 0, 8, "79993dfe048d3b76"},
        {"queeg", 1, 1, "05dec959acff72f7", 1000, 24, "ed2034e36328830ff09df1e1a07dd357185dac0d4f9eb3d4"},
        // A password longer than the 64-byte block, and output longer than one hash.
        {"0123456789012345678901234567890123456789012345678901234567890123456789", 7, 3, "0102030405060708", 3, 100,
         "b8599c6901e63d5f8c17842140aa543674e8a218ffe9a526398904440475262cfc49601a3c6970571644988c8f12b0a9af7538af"
         "91213ef5f0cb3d6e96a2428aeeacaf75db587f769496b19b061ceca2fedd09d115b5eaa695aa347ace64f34674fef382"},
        // SHA-512 works with its 128-byte block.
        {"ab", 3, 1, "01020304", 2, 40,
         "ad00a35ec4cf70fa7e5bfd00d0c6ed85c96f2beddb21d2887e64bf0d0ea93fbb84cc8fea409ca350"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        DataBuffer salt, out;
        fromHex(c.salt, salt);
        Logger log;
        ASSERT_TRUE(Pkcs12::deriveKey(c.password, c.hashId, c.purpose, salt, c.iterations, c.n, out, log))
            << logText(log);
        EXPECT_EQ(hex(out), c.expected);
    }
}

TEST(Pkcs12File, ReadsCurrentAndLegacyFilesAndRefusesAWrongPassword)
{
    DataBuffer keyDer;
    ASSERT_TRUE(loadFixture("alice-key-pk8.der", keyDer));
    for (const char* name : {"alice.p12", "alice-legacy.p12"}) {
        SCOPED_TRACE(name);
        DataBuffer pfx;
        ASSERT_TRUE(loadFixture(name, pfx));
        Pkcs12File file;
        Logger log;
        ASSERT_TRUE(file.load(pfx, "secret", log)) << logText(log);
        ASSERT_EQ(file.numCerts(), 1);
        ASSERT_EQ(file.numKeys(), 1);
        DataBuffer certDer;
        loadFixture("alice.der", certDer);
        EXPECT_TRUE(file.certDer(0)->equals(certDer));
        // The key decrypted from the file is the key openssl exported.
        RsaKey a, b;
        LogNull quiet;
        ASSERT_TRUE(a.loadPrivateDer(*file.keyDer(0), quiet));
        ASSERT_TRUE(b.loadPrivateDer(keyDer, quiet));
        EXPECT_EQ(mp_cmp(&a.m_d, &b.m_d), MP_EQ);

        Pkcs12File wrong;
        Logger wlog;
        EXPECT_FALSE(wrong.load(pfx, "Secret", wlog));
        EXPECT_EQ(wrong.numKeys(), 0);
    }
}

TEST(X509, NamesSerialsAndKeyIdentifiers)
{
    struct {
        const char* file;
        const char* subjectCn;
        const char* serial;
    } cases[] = {
        {"alice.der", "Alice M\xC3\xBCller", "00A1B2C3D4"},
        {"bob.der", "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81 Bob", "7B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DataBuffer der;
        ASSERT_TRUE(loadFixture(c.file, der));
        Logger log;
        std::unique_ptr<Certificate> cert(Certificate::fromDer(der, log));
        ASSERT_TRUE(cert) << logText(log);
        StringBuffer cn;
        XString issuerCn;
        EXPECT_TRUE(cert->getSubjectPart("CN", cn));
        EXPECT_STREQ(cn.getString(), c.subjectCn);
        EXPECT_TRUE(cert->getIssuerPart("CN", issuerCn, log));
        EXPECT_STREQ(issuerCn.getUtf8(), "Test Mail CA");
        EXPECT_EQ(serialOf(*cert), c.serial);
        EXPECT_EQ(cert->subjectKeyId().getSize(), 20u);
        RsaKey key;
        EXPECT_TRUE(cert->loadPublicKey(key, log));
        EXPECT_EQ(key.modulusBits(), 2048u);
    }
    // Truncated and trailing-garbage DER are refused, not half-read.
    DataBuffer der, cut;
    loadFixture("alice.der", der);
    cut.append(der.getData(), der.getSize() - 1);
    LogNull log;
    EXPECT_EQ(Certificate::fromDer(cut, log), nullptr);
    der.appendChar(0);
    EXPECT_EQ(Certificate::fromDer(der, log), nullptr);
}

} // namespace
