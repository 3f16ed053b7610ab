// RSA with PKCS #1 v1.5 and OAEP decoding, over ciphertexts made by openssl
// for the fixture key, and the decodings' checks on malformed blocks.
#include <gtest/gtest.h>

#include "PkiTestHelp.h"
#include "crypto/Rsa.h"

namespace {

struct RsaFixture : ::testing::Test {
    RsaKey key;
    DataBuffer message;
    void SetUp() override
    {
        DataBuffer der;
        ASSERT_TRUE(loadFixture("alice-key.der", der));
        Logger log;
        ASSERT_TRUE(key.loadPrivateDer(der, log)) << logText(log);
        ASSERT_TRUE(loadFixture("msg.bin", message));
    }
    // The key's own public operation on a chosen block (m^e mod n, then the
    // private operation undoes it): builds test blocks of any padding.
    bool encryptRaw(const DataBuffer& em, DataBuffer& c)
    {
        RsaKey pub;
        DataBuffer n, e;
        n.appendCharN(0, key.modulusBytes());
        size_t w = 0;
        if (mp_to_ubin(&key.m_n, n.getData(), n.getSize(), &w) != MP_OKAY)
            return false;
        e.appendCharN(0, 8);
        if (mp_to_ubin(&key.m_e, e.getData(), 8, &w) != MP_OKAY)
            return false;
        e.shorten(8 - (unsigned)w);
        LogNull log;
        return pub.setPublic(n, e) && Rsa::exptmod(em.getData(), em.getSize(), 0, pub, true, c, log);
    }
};

TEST_F(RsaFixture, DecryptsOpensslPkcs1AndOaepBlocks)
{
    EXPECT_EQ(key.modulusBits(), 2048u);
    struct {
        const char* file;
        int padding;
        int hashId;
        const char* label;
    } cases[] = {
        {"rsa-pkcs1.bin", Rsa::kPadPkcs15, 1, nullptr},
        {"rsa-oaep.bin", Rsa::kPadOaep, 1, nullptr},
        {"rsa-oaep256-label.bin", Rsa::kPadOaep, 7, "label"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DataBuffer in, out;
        ASSERT_TRUE(loadFixture(c.file, in));
        Logger log;
        unsigned labelLen = c.label ? 5 : 0;
        ASSERT_TRUE(Rsa::decrypt(in.getData(), in.getSize(), (const uint8_t*)c.label, labelLen, c.hashId, c.padding,
                                 false, key, 1, out, false, log))
            << logText(log);
        EXPECT_TRUE(out.equals(message));
    }
    // A wrong label is an OAEP failure, not a wrong message.
    DataBuffer in, out;
    loadFixture("rsa-oaep256-label.bin", in);
    LogNull log;
    EXPECT_FALSE(Rsa::decrypt(in.getData(), in.getSize(), (const uint8_t*)"lapel", 5, 7, Rsa::kPadOaep, false, key, 1,
                              out, false, log));
    // The PKCS #1 v1.5 block read as OAEP fails too.
    loadFixture("rsa-pkcs1.bin", in);
    EXPECT_FALSE(Rsa::decrypt(in.getData(), in.getSize(), nullptr, 0, 1, Rsa::kPadOaep, false, key, 1, out, false, log));
}

TEST_F(RsaFixture, KeyFormsAndInputChecks)
{
    // PKCS #8 gives the same key.
    DataBuffer pk8, in, a, b;
    ASSERT_TRUE(loadFixture("alice-key-pk8.der", pk8));
    ASSERT_TRUE(loadFixture("rsa-pkcs1.bin", in));
    Logger log;
    ASSERT_TRUE(Rsa::DecryptWithDerKey(pk8, in, a, log, false)) << logText(log);
    EXPECT_TRUE(a.equals(message));

    // A public key cannot do the private operation.
    RsaKey pub;
    {
        DataBuffer n, e;
        n.appendCharN(0, 256);
        size_t w = 0;
        ASSERT_EQ(mp_to_ubin(&key.m_n, n.getData(), 256, &w), MP_OKAY);
        e.appendCharN(0, 3);
        ASSERT_EQ(mp_to_ubin(&key.m_e, e.getData(), 3, &w), MP_OKAY);
        ASSERT_TRUE(pub.setPublic(n, e));
    }
    Logger l2;
    EXPECT_FALSE(Rsa::exptmod(in.getData(), in.getSize(), 1, pub, false, b, l2));
    EXPECT_NE(logText(l2).find("Private key required, but not provided"), std::string::npos);

    // Inputs of the wrong length, or not below the modulus, are refused.
    Logger l3;
    EXPECT_FALSE(Rsa::decrypt(in.getData(), 250, nullptr, 0, 1, Rsa::kPadPkcs15, false, key, 1, b, false, l3));
    EXPECT_NE(logText(l3).find("Input length not equal to modulus length"), std::string::npos);
    DataBuffer big;
    big.appendCharN(0xFF, 256);
    Logger l4;
    EXPECT_FALSE(Rsa::exptmod(big.getData(), 256, 1, key, false, b, l4));
    EXPECT_NE(logText(l4).find("Invalid RSA input value"), std::string::npos);

    // A ciphertext one byte short (its leading zero dropped) still decrypts.
    DataBuffer c;
    DataBuffer em;
    em.appendChar(0);
    em.appendChar(2);
    em.appendCharN(0x5A, 256 - 3 - 16);
    em.appendChar(0);
    em.appendBuffer(message);
    ASSERT_TRUE(encryptRaw(em, c));
    if (c.getSize() == 256 && c.getData()[0] == 0) {
        DataBuffer shortC, out;
        shortC.append(c.getData() + 1, 255);
        EXPECT_TRUE(Rsa::decrypt(shortC.getData(), 255, nullptr, 0, 1, Rsa::kPadPkcs15, false, key, 1, out, false, log));
        EXPECT_TRUE(out.equals(message));
    }
}

TEST_F(RsaFixture, MalformedPkcs1BlocksFail)
{
    struct {
        const char* what;
        int blockType;
        int psLen;
        unsigned char psByte;
        bool separator;
        bool ok;
    } cases[] = {
        {"type 2, 8-byte PS", 2, 8, 0x33, true, true},
        {"type 2, 7-byte PS", 2, 7, 0x33, true, false},
        {"type 2, no separator", 2, 253, 0x33, false, false},
        {"type 1, 8 bytes of FF", 1, 8, 0xFF, true, true},
        {"type 1, FE in the run", 1, 8, 0xFE, true, false},
        {"type 1, 6 bytes of FF", 1, 6, 0xFF, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataBuffer em, out;
        em.appendChar(0);
        em.appendChar((unsigned char)c.blockType);
        em.appendCharN(c.psByte, (unsigned)c.psLen);
        if (c.separator)
            em.appendChar(0);
        while (em.getSize() < 256)
            em.appendChar('m');
        LogNull log;
        EXPECT_EQ(Pkcs1_5_decode(em.getData(), em.getSize(), c.blockType, 2048, out, log), c.ok);
    }
    // A block of one type is not accepted as the other.
    DataBuffer em, out;
    em.appendChar(0);
    em.appendChar(1);
    em.appendCharN(0xFF, 20);
    em.appendChar(0);
    em.appendCharN('m', 256 - 23);
    LogNull log;
    EXPECT_FALSE(Pkcs1_5_decode(em.getData(), em.getSize(), 2, 2048, out, log));
    // Tiny moduli are refused outright.
    EXPECT_FALSE(Pkcs1_5_decode(em.getData(), 10, 2, 80, out, log));
}

} // namespace
