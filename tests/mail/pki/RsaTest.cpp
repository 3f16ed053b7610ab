// RSA with PKCS #1 v1.5 and OAEP decoding, over ciphertexts made by openssl
// for the fixture key, and the decodings' checks on malformed blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "PkiTestHelp.h"
#include "crypto/DigestAlg.h"
#include "crypto/Montgomery.h"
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
                                 false, key, 1, true, out, false, log))
            << logText(log);
        EXPECT_TRUE(out.equals(message));
    }
    // A wrong label is an OAEP failure, not a wrong message.
    DataBuffer in, out;
    loadFixture("rsa-oaep256-label.bin", in);
    LogNull log;
    EXPECT_FALSE(Rsa::decrypt(in.getData(), in.getSize(), (const uint8_t*)"lapel", 5, 7, Rsa::kPadOaep, false, key, 1,
                              true, out, false, log));
    // The PKCS #1 v1.5 block read as OAEP fails too.
    loadFixture("rsa-pkcs1.bin", in);
    EXPECT_FALSE(Rsa::decrypt(in.getData(), in.getSize(), nullptr, 0, 1, Rsa::kPadOaep, false, key, 1, true, out, false, log));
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
    EXPECT_FALSE(Rsa::decrypt(in.getData(), 250, nullptr, 0, 1, Rsa::kPadPkcs15, false, key, 1, true, b, false, l3));
    EXPECT_NE(logText(l3).find("Input length not equal to modulus length"), std::string::npos);
    DataBuffer big;
    big.appendCharN(0xFF, 256);
    Logger l4;
    EXPECT_FALSE(Rsa::exptmod(big.getData(), 256, 1, key, false, b, l4));
    EXPECT_NE(logText(l4).find("Invalid RSA input value"), std::string::npos);
    // N itself is taken (it gives 0); N + 1 is not.
    DataBuffer modulus;
    {
        modulus.appendCharN(0, 256);
        size_t w = 0;
        ASSERT_EQ(mp_to_ubin(&key.m_n, modulus.getData(), 256, &w), MP_OKAY);
    }
    Logger l5;
    EXPECT_TRUE(Rsa::exptmod(modulus.getData(), 256, 0, key, false, b, l5)) << logText(l5);
    DataBuffer above;
    {
        mp_int n1;
        ASSERT_EQ(mp_init(&n1), MP_OKAY);
        ASSERT_EQ(mp_add_d(&key.m_n, 1, &n1), MP_OKAY);
        above.appendCharN(0, 256);
        size_t w = 0;
        EXPECT_EQ(mp_to_ubin(&n1, above.getData(), 256, &w), MP_OKAY);
        mp_clear(&n1);
    }
    Logger l6;
    EXPECT_FALSE(Rsa::exptmod(above.getData(), 256, 0, key, false, b, l6));
    EXPECT_NE(logText(l6).find("Invalid RSA input value"), std::string::npos);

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
        EXPECT_TRUE(Rsa::decrypt(shortC.getData(), 255, nullptr, 0, 1, Rsa::kPadPkcs15, false, key, 1, true, out, false, log));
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
        const char* error; // null: decoded
    } cases[] = {
        {"type 2, 8-byte PS", 2, 8, 0x33, true, nullptr},
        {"type 2, 7-byte PS", 2, 7, 0x33, true, "Invalid PKCS v1.5 PS length"},
        {"type 2, no separator", 2, 253, 0x33, false, "Invalid PKCS v1.5 PS length"},
        {"type 2, separator only in the last byte", 2, 253, 0x33, true, "Invalid PKCS v1.5 PS length"},
        {"type 1, 8 bytes of FF", 1, 8, 0xFF, true, nullptr},
        {"type 1, 7 bytes of FF", 1, 7, 0xFF, true, nullptr},
        {"type 1, FE in the run", 1, 8, 0xFE, true, "Invalid PKCS v1.5 PS separator"},
        {"type 1, 6 bytes of FF", 1, 6, 0xFF, true, "ps_len is too short for PKCS1.5 padding."},
        {"type 1 ending in its separator", 1, 253, 0xFF, true, nullptr},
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
        Logger log;
        EXPECT_EQ(Pkcs1_5_decode(em.getData(), em.getSize(), c.blockType, 2048, out, log), c.error == nullptr);
        if (c.error)
            EXPECT_NE(logText(log).find(c.error), std::string::npos) << logText(log);
        else
            EXPECT_EQ(out.getSize(), 256u - 3 - (unsigned)c.psLen);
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
    Logger tiny;
    EXPECT_FALSE(Pkcs1_5_decode(em.getData(), 10, 2, 80, out, tiny));
    EXPECT_NE(logText(tiny).find("Invalid PKCS v1.5 decode length"), std::string::npos);
}

// OAEP blocks built here (lHash || PS || 01 || M masked with MGF1-SHA-1): a wrong label and
// a missing 0x01 separator fail, each with its own message.
TEST(RsaOaep, DecodingFailuresSayWhatFailed)
{
    const unsigned k = 128, hLen = 20;
    auto build = [&](unsigned char separator, DataBuffer& em) {
        DataBuffer lHash, db, seed, mask;
        DigestAlg::digest("", 0, 1, lHash);
        db.appendBuffer(lHash);
        db.appendCharN(0, k - hLen - 1 - hLen - 1 - 5);
        db.appendChar(separator);
        db.append("hello", 5);
        seed.appendCharN(0x42, hLen);
        LogNull quiet;
        Pkcs1::mgf1(1, 1, seed.getData(), hLen, db.getSize(), mask, quiet);
        for (unsigned i = 0; i < db.getSize(); ++i)
            db.getData()[i] ^= mask.getData()[i];
        Pkcs1::mgf1(2, 1, db.getData(), db.getSize(), hLen, mask, quiet);
        for (unsigned i = 0; i < hLen; ++i)
            seed.getData()[i] ^= mask.getData()[i];
        em.appendChar(0);
        em.appendBuffer(seed);
        em.appendBuffer(db);
    };
    DataBuffer good, noSeparator, out;
    build(0x01, good);
    build(0x02, noSeparator);
    Logger ok;
    ASSERT_TRUE(Pkcs1::oaepDecode(good.getData(), good.getSize(), nullptr, 0, 1024, 1, out, ok)) << logText(ok);
    DataBuffer hello;
    hello.append("hello", 5);
    EXPECT_TRUE(out.equals(hello));
    Logger wrongLabel;
    EXPECT_FALSE(Pkcs1::oaepDecode(good.getData(), good.getSize(), (const uint8_t*)"x", 1, 1024, 1, out, wrongLabel));
    EXPECT_NE(logText(wrongLabel).find("OAEP padding hash mismatch"), std::string::npos) << logText(wrongLabel);
    Logger missing;
    EXPECT_FALSE(Pkcs1::oaepDecode(noSeparator.getData(), noSeparator.getSize(), nullptr, 0, 1024, 1, out, missing));
    EXPECT_NE(logText(missing).find("0x01 byte not found in OAEP padding"), std::string::npos) << logText(missing);
}

// The modulus must be longer than the two hashes, their separator bytes and one byte more:
// with SHA-1 (20 bytes) a 42-byte modulus is refused whatever the block holds, a 43-byte one
// decodes its empty message.
TEST(RsaOaep, ModulusTooShortForTheHashIsRefused)
{
    const unsigned hLen = 20;
    struct {
        unsigned k;
        bool decodes;
    } cases[] = {{42, false}, {43, true}, {44, true}};
    for (const auto& c : cases) {
        // 00 || maskedSeed || maskedDB, DB = lHash || zeros || 01 (no message).
        DataBuffer lHash, db, seed, mask, em, out;
        DigestAlg::digest("", 0, 1, lHash);
        db.appendBuffer(lHash);
        db.appendCharN(0, c.k - 2 * hLen - 2);
        db.appendChar(1);
        seed.appendCharN(0x5A, hLen);
        LogNull quiet;
        Pkcs1::mgf1(1, 1, seed.getData(), hLen, db.getSize(), mask, quiet);
        for (unsigned i = 0; i < db.getSize(); ++i)
            db.getData()[i] ^= mask.getData()[i];
        Pkcs1::mgf1(2, 1, db.getData(), db.getSize(), hLen, mask, quiet);
        for (unsigned i = 0; i < hLen; ++i)
            seed.getData()[i] ^= mask.getData()[i];
        em.appendChar(0);
        em.appendBuffer(seed);
        em.appendBuffer(db);
        ASSERT_EQ(em.getSize(), c.k);
        Logger log;
        out.appendChar('x');
        EXPECT_EQ(Pkcs1::oaepDecode(em.getData(), em.getSize(), nullptr, 0, 8 * c.k, 1, out, log), c.decodes)
            << c.k << logText(log);
        if (c.decodes) {
            EXPECT_EQ(out.getSize(), 1u) << c.k; // nothing appended to what was there
        } else {
            EXPECT_NE(logText(log).find("Invalid OAEP hash / message size"), std::string::npos) << logText(log);
            EXPECT_NE(logText(log).find("ModulusLen"), std::string::npos) << logText(log);
        }
    }
}

// A ciphertext handed over with every group of four bytes reversed decrypts when the caller
// says it is not little-endian; a failed PKCS #1 v1.5 removal logs the block it met.
TEST_F(RsaFixture, ByteSwappedInputAndTheFailedPacket)
{
    DataBuffer in, swapped, out;
    ASSERT_TRUE(loadFixture("rsa-pkcs1.bin", in));
    swapped.appendBuffer(in);
    swapped.byteSwap4();
    Logger log;
    ASSERT_TRUE(Rsa::decrypt(swapped.getData(), swapped.getSize(), nullptr, 0, 1, Rsa::kPadPkcs15, false, key, 1,
                             false, out, true, log))
        << logText(log);
    EXPECT_TRUE(out.equals(message));
    EXPECT_NE(logText(log).find("Byte swapping from big-endian to little-endian"), std::string::npos);
    EXPECT_NE(logText(log).find("Zero-extending to match modulus byte length"), std::string::npos);

    DataBuffer oaep;
    ASSERT_TRUE(loadFixture("rsa-oaep.bin", oaep));
    Logger failed;
    out.clear();
    EXPECT_FALSE(Rsa::decrypt(oaep.getData(), oaep.getSize(), nullptr, 0, 1, Rsa::kPadPkcs15, false, key, 1, true,
                              out, false, failed));
    EXPECT_NE(logText(failed).find("Packet"), std::string::npos) << logText(failed);
}

} // namespace

// Big numbers read from and written to bytes in one pass agree with the
// library's own reading, for lengths on and around the digit and limb boundaries; and the
// public operation through Montgomery words agrees with the general routine
// on inputs up to the modulus, with odd and even moduli.
TEST(RsaNumbers, OnePassReadingAndPublicOperationAgreeWithTheLibrary)
{
    unsigned seed = 12345;
    auto next = [&] { return (unsigned char)((seed = seed * 1103515245u + 12345u) >> 16); };
    for (size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 60u, 64u, 127u, 128u, 129u, 255u, 256u, 257u, 513u}) {
        SCOPED_TRACE(n);
        for (int round = 0; round < 4; ++round) {
            std::vector<unsigned char> bytes(n);
            for (auto& b : bytes)
                b = next();
            if (round == 1 && n)
                bytes[0] = 0; // a leading zero byte
            if (round == 2)
                std::fill(bytes.begin(), bytes.end(), 0xFF);
            mp_int ours, theirs;
            ASSERT_EQ(mp_init_multi(&ours, &theirs, nullptr), MP_OKAY);
            ASSERT_TRUE(mpFromBigEndian(&ours, bytes.data(), n));
            ASSERT_EQ(mp_from_ubin(&theirs, bytes.data(), n), MP_OKAY);
            EXPECT_EQ(mp_cmp(&ours, &theirs), MP_EQ);
            EXPECT_EQ(ours.used, theirs.used);
            // And back to bytes: the same n bytes, leading zeros kept.
            std::vector<unsigned char> back(n + 1, 0xAA);
            ASSERT_TRUE(mpToBigEndian(&ours, back.data(), n));
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), back.begin()));
            EXPECT_EQ(back[n], 0xAA);
            if (mp_ubin_size(&ours) > 0) {
                EXPECT_FALSE(mpToBigEndian(&ours, back.data(), mp_ubin_size(&ours) - 1));
            }
            mp_clear_multi(&ours, &theirs, nullptr);
        }
    }

    for (bool odd : {true, false}) {
        SCOPED_TRACE(odd ? "odd modulus" : "even modulus");
        DataBuffer n, e;
        for (int i = 0; i < 256; ++i)
            n.appendChar(next());
        n.getData()[0] |= 0x80;
        n.getData()[255] = (unsigned char)((n.getData()[255] & 0xFE) | (odd ? 1 : 0));
        e.appendChar(0x01);
        e.appendChar(0x00);
        e.appendChar(0x01);
        RsaKey key;
        ASSERT_TRUE(key.setPublic(n, e));
        for (int round = 0; round < 6; ++round) {
            DataBuffer in;
            for (int i = 0; i < 256; ++i)
                in.appendChar(next());
            in.getData()[0] &= 0x7F; // below the modulus
            if (round == 1)
                in.getData()[255] = 1, memset(in.getData(), 0, 255); // one
            DataBuffer ours;
            Logger log;
            ASSERT_TRUE(Rsa::exptmod(in.getData(), in.getSize(), 0, key, true, ours, log)) << logText(log);
            mp_int x, y;
            ASSERT_EQ(mp_init_multi(&x, &y, nullptr), MP_OKAY);
            ASSERT_EQ(mp_from_ubin(&x, in.getData(), in.getSize()), MP_OKAY);
            ASSERT_EQ(mp_exptmod(&x, &key.m_e, &key.m_n, &y), MP_OKAY);
            DataBuffer expected;
            expected.appendCharN(0, 256 - (unsigned)mp_ubin_size(&y));
            size_t at = expected.getSize(), w = 0;
            expected.appendCharN(0, (unsigned)mp_ubin_size(&y));
            if (mp_ubin_size(&y)) {
                ASSERT_EQ(mp_to_ubin(&y, expected.pointerAt((unsigned)at), mp_ubin_size(&y), &w), MP_OKAY);
            }
            EXPECT_TRUE(ours.equals(expected)) << "round " << round;
            mp_clear_multi(&x, &y, nullptr);
        }
    }
}
