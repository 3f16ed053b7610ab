// The crypt object: algorithm choice by name and by AlgorithmIdentifier,
// its IV and key handling, and its refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "PkiTestHelp.h"
#include "core/ContentCoding.h"
#include "crypto/CipherAlg.h"
#include "mime/ClsCrypt.h"
#include "pki/AlgorithmIdentifier.h"
#include "pki/Asn1.h"
#include "pki/SystemCerts.h"

namespace {

void hexTo(const char* h, DataBuffer& out)
{
    out.clear();
    for (const char* p = h; p[0] && p[1]; p += 2)
        out.appendChar((unsigned char)std::stoi(std::string(p, 2), nullptr, 16));
}

TEST(ClsCrypt, DecryptsWithTheChosenCipherAndKeepsAtMost16IvBytes)
{
    // FIPS-197 C.1 in CBC: with IV = x, the plaintext is P XOR x.
    ClsCrypt crypt;
    crypt.put_CryptAlgorithm("AES");
    EXPECT_EQ(crypt.get_AlgorithmId(), kCipherAes);
    DataBuffer key, iv, in, out;
    hexTo("000102030405060708090a0b0c0d0e0f", key);
    hexTo("ffffffffffffffffffffffffffffffff01020304", iv); // 20 bytes: the first 16 count
    hexTo("69c4e0d86a7b0430d8cdb78070b4c55a", in);
    crypt.put_KeyLength(128);
    crypt.setSecretKey(key);
    crypt.setIV(iv);
    crypt.put_PaddingScheme(2);
    Logger log;
    ASSERT_TRUE(crypt.decryptBytes(in, out, log)) << logText(log);
    DataBuffer expected;
    hexTo("ffeeddccbbaa99887766554433221100", expected);
    EXPECT_TRUE(out.equals(expected));

    // A name that names no cipher fails, and leaves out as it was.
    crypt.put_CryptAlgorithm("serpent");
    EXPECT_EQ(crypt.get_AlgorithmId(), kCipherUnknown);
    Logger bad;
    EXPECT_FALSE(crypt.decryptBytes(in, out, bad));
    EXPECT_TRUE(out.equals(expected));
    EXPECT_NE(logText(bad).find("Algorithm ID is unrecognized"), std::string::npos);

    // AES has no CFB: asking for it fails instead of decrypting as CBC.
    crypt.put_CryptAlgorithm("aes");
    crypt.put_CipherMode(kModeCfb);
    EXPECT_FALSE(crypt.decryptBytes(in, out, bad));
}

TEST(ClsCrypt, AlgorithmIdentifiersChooseCipherKeyLengthAndIv)
{
    struct {
        const char* oid;
        bool ok;
        int id;
        int bits;
    } cases[] = {
        {"2.16.840.1.101.3.4.1.2", true, kCipherAes, 128},  {"2.16.840.1.101.3.4.1.42", true, kCipherAes, 256},
        {"1.2.840.113549.3.7", true, kCipherDes, 192},      {"1.3.14.3.2.7", true, kCipherDes, 40},
        {"1.2.840.113549.3.4", true, kCipherArc4, 128},     {"1.2.840.113549.1.1.1", false, kCipherAes, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oid);
        ClsCrypt crypt;
        AlgorithmIdentifier alg;
        alg.m_oid.setString(c.oid);
        alg.m_keyLengthBits = 128;
        hexTo("0001020304050607", alg.m_iv);
        Logger log;
        EXPECT_EQ(crypt.setFromAlgorithmIdentifier(alg, log), c.ok);
        EXPECT_EQ(crypt.get_AlgorithmId(), c.id);
        EXPECT_EQ(crypt.get_KeyLength(), c.bits);
        if (!c.ok)
            EXPECT_NE(logText(log).find("Unrecognized OID for symmetric encryption algorithm."), std::string::npos);
    }
}

TEST(ClsCrypt, Rc2ParametersGiveTheEffectiveKeyLength)
{
    // AlgorithmIdentifier { rc2-cbc, parameters } with an 8-byte IV.
    const char* kOid = "06082a864886f70d0302";
    const char* kIv = "04080102030405060708";
    struct {
        const char* params;
        bool ok;
        int bits;
    } cases[] = {
        {"300c020200a0", true, 40},    // version 160
        {"300b020134", true, 56},      // 52
        {"300b020178", true, 64},      // 120
        {"300b02013a", true, 128},     // 58
        {"300c02020100", true, 256},   // versions from 256 on are the bit count itself
        {"", true, 32},                // the old form: the IV alone stands for 32 bits
        {"300b020120", false, 0},      // 32 is no version RFC 2268 gives
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        std::string params = std::string(c.params) + kIv;
        std::string inner = std::string(kOid) + params;
        char len[8];
        snprintf(len, sizeof len, "%02x", (unsigned)(inner.size() / 2));
        DataBuffer der;
        hexTo((std::string("30") + len + inner).c_str(), der);
        // The SEQUENCE form holds the IV inside it: fix up its length byte.
        if (*c.params) {
            unsigned seqAt = 2 + 10;  // after the outer header and the OID
            der.getData()[seqAt + 1] = (unsigned char)(der.getSize() - seqAt - 2);
        }
        Logger log;
        std::unique_ptr<Asn1> node(Asn1::decodeDb(der, log));
        ASSERT_TRUE(node) << logText(log);
        AlgorithmIdentifier alg;
        EXPECT_EQ(alg.load(*node, log), c.ok) << logText(log);
        if (c.ok) {
            EXPECT_EQ(alg.m_keyLengthBits, c.bits);
            DataBuffer iv;
            hexTo("0102030405060708", iv);
            EXPECT_TRUE(alg.m_iv.equals(iv));
        }
    }
}

} // namespace

namespace {

TEST(ClsCrypt, PublicKeyAlgorithmOpensEnvelopedDataWithASuppliedKey)
{
    std::string text;
    {
        DataBuffer b;
        ASSERT_TRUE(loadFixture("enc-des3.eml", b));
        text.assign((const char*)b.getData(), b.getSize());
    }
    std::string b64 = text.substr(text.find("\r\n\r\n") + 4);
    DataBuffer der, out;
    ASSERT_TRUE(ContentCoding::decodeBase64ToDb(b64.data(), (unsigned)b64.size(), der));
    ClsCrypt crypt;
    crypt.put_CryptAlgorithm("pki");
    crypt.systemCerts().setUseSystemStores(false);
    Logger log;
    EXPECT_FALSE(crypt.decryptBytes(der, out, log)); // no key yet
    DataBuffer pfx;
    loadFixture("alice.p12", pfx);
    ASSERT_TRUE(crypt.systemCerts().addPfx(pfx, "secret", log));
    ASSERT_TRUE(crypt.decryptBytes(der, out, log)) << logText(log);
    EXPECT_NE(std::string((const char*)out.getData(), out.getSize()).find("The signed quarterly figures."),
              std::string::npos);
}

} // namespace
