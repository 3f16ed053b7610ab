// The crypt object: algorithm choice by name and by AlgorithmIdentifier,
// its IV and key handling, and its refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <thread>
#include <vector>
#include <atomic>
#include <chrono>
#include <functional>

#include "PkiTestHelp.h"
#include "core/ContentCoding.h"
#include "core/SystemCalls.h"
#include "crypto/CipherAlg.h"
#include "crypto/DigestAlg.h"
#include "mime/ClsCrypt.h"
#include "mime/AesCrypt.h"
#include "mime/ClsCert.h"
#include "mime/ClsXml.h"
#include "pki/AlgorithmIdentifier.h"
#include "pki/Certificate.h"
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

    // AES has no CFB: cipher mode 2 decrypts as CBC.
    crypt.put_CryptAlgorithm("aes");
    crypt.put_CipherMode(kModeCfb);
    DataBuffer asCbc;
    Logger cfb;
    ASSERT_TRUE(crypt.decryptBytes(in, asCbc, cfb)) << logText(cfb);
    EXPECT_TRUE(asCbc.equals(expected));
}

TEST(ClsCrypt, EachEngineTakesTheModesItHas)
{
    // The older Blowfish has ECB alone: it decrypts whatever the crypt object's mode.
    // Key 0x00 * 8, plaintext 0x00 * 8 (Schneier's test vector 4EF99745 6198DD78, each half
    // read little-endian by this engine).
    DataBuffer key, in, out, zeros;
    hexTo("0000000000000000", key);
    hexTo("4597f94e78dd9861", in);
    hexTo("0000000000000000", zeros);
    for (int mode : {kModeCbc, kModeEcb, kModeCfb}) {
        SCOPED_TRACE(mode);
        ClsCrypt crypt;
        crypt.put_CryptAlgorithm("blowfish");
        ASSERT_EQ(crypt.get_AlgorithmId(), kCipherBlowfishOld);
        crypt.put_KeyLength(64);
        crypt.setSecretKey(key);
        crypt.put_CipherMode(mode);
        crypt.put_PaddingScheme(3);
        Logger log;
        ASSERT_TRUE(crypt.decryptBytes(in, out, log)) << logText(log);
        EXPECT_TRUE(out.equals(zeros));
    }
}

// Each engine's decryption logs the engine under its own name, then the key length.
TEST(ClsCrypt, EachEngineIsLoggedUnderItsName)
{
    const struct {
        int id;
        const char* logged;
    } cases[] = {{kCipherAes, "aes"},  {kCipherBlowfishOld, "blowfishOld"}, {kCipherTwofish, "twofish"},
                 {kCipherBlowfish2, "blowfish"}, {kCipherDes, "des"}, {kCipherRc2, "rc2"},
                 {kCipherArc4, "arc4"}};
    DataBuffer key, in, out;
    hexTo("000102030405060708090a0b0c0d0e0f", key);
    in.appendCharN(0, 16);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        ClsCrypt crypt;
        crypt.put_AlgorithmId(c.id);
        crypt.put_KeyLength(128);
        crypt.setSecretKey(key);
        Logger log;
        crypt.decryptBytes(in, out, log);
        std::string t = logText(log);
        EXPECT_NE(t.find(std::string("algorithm: ") + c.logged + "\r\n"), std::string::npos) << t;
        EXPECT_NE(t.find("keyLength: 128"), std::string::npos) << t;
    }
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
        EXPECT_EQ(crypt.setAlgorithmFromOid(alg, log), c.ok);
        EXPECT_EQ(crypt.get_AlgorithmId(), c.id);
        EXPECT_EQ(crypt.get_KeyLength(), c.bits);
        if (!c.ok) {
            EXPECT_NE(logText(log).find("Unrecognized OID for symmetric encryption algorithm."), std::string::npos);
        }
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

// The DER under a fixture message's base64 body (the text after its header).
bool LoadMessageBodyDer(const char* name, DataBuffer& der)
{
    DataBuffer file;
    if (!loadFixture(name, file))
        return false;
    const std::string text((const char*)file.getData(), file.getSize());
    const size_t header = text.find("\r\n\r\n");
    if (header == std::string::npos)
        return false;
    const std::string b64 = text.substr(header + 4);
    return ContentCoding::decodeBase64ToDb(b64.data(), (unsigned)b64.size(), der);
}

TEST(ClsCrypt, PublicKeyAlgorithmOpensEnvelopedDataWithASuppliedKey)
{
    DataBuffer der, out;
    ASSERT_TRUE(LoadMessageBodyDer("enc-des3.eml", der));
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
    // The certificate whose key opened it is kept.
    ASSERT_TRUE(crypt.lastDecryptCert() && crypt.lastDecryptCert()->certificate());
    StringBuffer cn;
    crypt.lastDecryptCert()->certificate()->getSubjectPart("CN", cn);
    EXPECT_STREQ(cn.getString(), "Alice M\xC3\xBCller");
}

// A signed message handed to the public-key algorithm in place of an enveloped one comes out
// as its content, as the PKCS #7 unenvelope gives it.
TEST(ClsCrypt, PublicKeyAlgorithmGivesTheContentOfSignedData)
{
    DataBuffer der, out;
    ASSERT_TRUE(LoadMessageBodyDer("signed-opaque.eml", der));
    ClsCrypt crypt;
    crypt.put_CryptAlgorithm("pki");
    crypt.systemCerts().setUseSystemStores(false);
    Logger log;
    ASSERT_TRUE(crypt.decryptBytes(der, out, log)) << logText(log);
    EXPECT_NE(std::string((const char*)out.getData(), out.getSize()).find("The signed quarterly figures."),
              std::string::npos);
    EXPECT_EQ(logText(log).find("Failed to unenvelope PKCS7 message"), std::string::npos) << logText(log);
}

// A decrypt certificate with its key: the recipient is found by serial
// number and issuer name, the key is the one given.
TEST(ClsCrypt, PublicKeyAlgorithmWithADecryptCertificate)
{
    DataBuffer der, body, aliceDer, aliceKey, bobDer;
    ASSERT_TRUE(LoadMessageBodyDer("enc-both.eml", der));
    ASSERT_TRUE(loadFixture("body.txt", body));
    ASSERT_TRUE(loadFixture("alice.der", aliceDer));
    ASSERT_TRUE(loadFixture("alice-key.der", aliceKey));
    ASSERT_TRUE(loadFixture("bob.der", bobDer));
    Logger setup;
    std::unique_ptr<Certificate> alice(Certificate::fromDer(aliceDer, setup));
    std::unique_ptr<Certificate> bob(Certificate::fromDer(bobDer, setup));
    ASSERT_TRUE(alice && bob);

    ClsCrypt crypt;
    crypt.put_CryptAlgorithm("pki");
    crypt.setDecryptCertWithKey(*alice, aliceKey);
    DataBuffer out;
    Logger log;
    ASSERT_TRUE(crypt.decryptBytes(der, out, log)) << logText(log);
    EXPECT_TRUE(out.equals(body));
    std::string t = logText(log);
    for (const char* line : {"Using specific decrypt certificate.", "Using pre-specified private key.",
                             "Using pre-specified certificate for PKCS7 unenvelope.", "certSerialNumber: 00A1B2C3D4"})
        EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;
    ASSERT_TRUE(crypt.lastDecryptCert());
    DataBuffer used;
    EXPECT_TRUE(crypt.lastDecryptCert()->certificate()->getDer(used));
    EXPECT_TRUE(used.equals(aliceDer));

    // Bob's certificate without a key: nothing to decrypt with.
    ClsCrypt other;
    other.put_CryptAlgorithm("pki");
    other.setDecryptCert(*bob);
    Logger log2;
    EXPECT_FALSE(other.decryptBytes(der, out, log2));
    EXPECT_NE(logText(log2).find("Certificate does not have a private key installed."), std::string::npos)
        << logText(log2);
    EXPECT_EQ(other.lastDecryptCert(), nullptr);

    // Alice's key given with Bob's certificate: Bob's entry is found, his
    // content key does not come out with Alice's key.
    ClsCrypt wrong;
    wrong.put_CryptAlgorithm("pki");
    wrong.setDecryptCertWithKey(*bob, aliceKey);
    Logger log3;
    EXPECT_FALSE(wrong.decryptBytes(der, out, log3));
    EXPECT_NE(logText(log3).find("Failed to unenvelope PKCS7 message"), std::string::npos);
}

TEST(ClsCrypt, EncodingModeNames)
{
    ClsCrypt crypt;
    EXPECT_STREQ(crypt.get_EncodingMode(), "base64");
    EXPECT_STREQ(crypt.uuMode().getString(), "644");
    EXPECT_STREQ(crypt.uuFilename().getUtf8(), "file.dat");
    for (const char* name : {"qp", "hex", "url", "html", "ansi", "base32", "uu", "modBase64"}) {
        crypt.put_EncodingMode(name);
        EXPECT_STREQ(crypt.get_EncodingMode(), name);
    }
    crypt.put_EncodingMode("rot13");
    EXPECT_STREQ(crypt.get_EncodingMode(), "base64");
}

} // namespace

namespace {

// Ciphertexts of kChunkText made by openssl, for example:
//   printf '%s' "$text" | openssl enc -aes-128-cbc -K 000102030405060708090a0b0c0d0e0f
//     -iv f0e0d0c0b0a090807060504030201000 | xxd -p
// (des-ede3-cbc with the 24-byte key 00..17, rc2-cbc, bf-cbc with the 8-byte IV f0e0d0c0b0a09080,
// rc4 without IV; rc2 and rc4 with -provider legacy -provider default).
const char kChunkText[] = "Chunks of any length, one message: 44 bytes.";

struct ChunkCase {
    const char* algorithm;
    const char* key;
    const char* iv;
    const char* cipher;
};
const ChunkCase kChunkCases[] = {
    {"aes", "000102030405060708090a0b0c0d0e0f", "f0e0d0c0b0a090807060504030201000",
     "823d367cad40576a168f49add8a346a43c9ed094955e6d1334da9a719ae57936876c3d57c35d9d569d6668ab5719e8bb"},
    {"3des", "000102030405060708090a0b0c0d0e0f1011121314151617", "f0e0d0c0b0a09080",
     "88000a5bb611f95e8b35ad7221ee48f522c9b78a6b5db574242a3f1934ce79cc784539d7f0c7e9e71942f4076c7301c8"},
    {"rc2", "000102030405060708090a0b0c0d0e0f", "f0e0d0c0b0a09080",
     "68abe2bba6c734031cfbc3869411e66463a21492ea25376f249cf17992371492302bdca553bd04272ab6cf67596f1758"},
    {"blowfish2", "000102030405060708090a0b0c0d0e0f", "f0e0d0c0b0a09080",
     "567f8afff1c5229701590d2ff74b39eaf6550fcb735f112647323f56e9d4c9c28b2b73d910680075d9bdc6828d32c28a"},
    {"arc4", "000102030405060708090a0b0c0d0e0f", "",
     "aaf435972c9139a360fbf6a877fd462abd16f537de972d80eabec8bc8a4482653e006b2b04238061f5324ef5"},
};

void setUp(ClsCrypt& crypt, const ChunkCase& c)
{
    DataBuffer key, iv;
    hexTo(c.key, key);
    crypt.put_CryptAlgorithm(c.algorithm);
    crypt.put_KeyLength((int)key.getSize() * 8);
    crypt.put_Rc2EffectiveKeyLength(128);
    crypt.setSecretKey(key);
    if (*c.iv) {
        hexTo(c.iv, iv);
        crypt.setIV(iv);
    }
}

// Decrypts the ciphertext in pieces of the given sizes (the rest in the last piece).
std::string decryptInChunks(ClsCrypt& crypt, const DataBuffer& in, std::initializer_list<unsigned> sizes,
                            bool& ok)
{
    std::string text;
    unsigned at = 0;
    size_t n = 0;
    ok = true;
    for (unsigned size : sizes) {
        crypt.put_FirstChunk(n == 0);
        crypt.put_LastChunk(n + 1 == sizes.size());
        unsigned take = n + 1 == sizes.size() ? in.getSize() - at : size;
        DataBuffer piece, out;
        piece.append(in.getData() + at, take);
        Logger log;
        ok = crypt.decryptBytes(piece, out, log) && ok;
        text.append((const char*)out.getData(), out.getSize());
        at += take;
        ++n;
    }
    return text;
}

TEST(ClsCrypt, ChunkedDecryptionEqualsOneShot)
{
    for (const ChunkCase& c : kChunkCases) {
        SCOPED_TRACE(c.algorithm);
        DataBuffer in, out;
        hexTo(c.cipher, in);
        ClsCrypt crypt;
        setUp(crypt, c);
        Logger log;
        ASSERT_TRUE(crypt.decryptBytes(in, out, log)) << logText(log);
        EXPECT_EQ(std::string((const char*)out.getData(), out.getSize()), kChunkText);
        // Splits inside blocks, a chunk shorter than a block, an empty one, and whole blocks.
        for (auto sizes : {std::initializer_list<unsigned>{5, 0, 13, 3, 0}, std::initializer_list<unsigned>{1, 40, 0},
                           std::initializer_list<unsigned>{16, 16, 0}}) {
            bool ok = false;
            EXPECT_EQ(decryptInChunks(crypt, in, sizes, ok), kChunkText);
            EXPECT_TRUE(ok);
        }
    }
}

TEST(ClsCrypt, ChunkRunsStartWithAFirstChunkAndEndWithTheLast)
{
    const ChunkCase& aes = kChunkCases[0];
    DataBuffer in, piece, out;
    hexTo(aes.cipher, in);
    ClsCrypt crypt;
    setUp(crypt, aes);
    // A middle chunk with no run started fails.
    crypt.put_FirstChunk(false);
    crypt.put_LastChunk(false);
    piece.append(in.getData(), 16);
    Logger log;
    EXPECT_FALSE(crypt.decryptBytes(piece, out, log));
    EXPECT_NE(logText(log).find("No chunked decryption is in progress."), std::string::npos);
    // A last chunk that leaves a partial block, or a bad pad, fails, and ends the run.
    bool ok = true;
    DataBuffer cut;
    cut.append(in.getData(), in.getSize() - 3);
    decryptInChunks(crypt, cut, {20, 0}, ok);
    EXPECT_FALSE(ok);
    crypt.put_FirstChunk(false);
    crypt.put_LastChunk(true);
    EXPECT_FALSE(crypt.decryptBytes(piece, out, log));
    // A wrong key never passes for plaintext.
    DataBuffer wrong;
    hexTo("ff0102030405060708090a0b0c0d0e0f", wrong);
    crypt.setSecretKey(wrong);
    decryptInChunks(crypt, in, {7, 0}, ok);
    EXPECT_FALSE(ok);
    // Public-key and password decryption come whole only.
    crypt.put_CryptAlgorithm("pki");
    crypt.put_FirstChunk(true);
    crypt.put_LastChunk(false);
    Logger pki;
    EXPECT_FALSE(crypt.decryptBytes(in, out, pki));
    EXPECT_NE(logText(pki).find("Chunked decryption needs a block cipher or ARC4."), std::string::npos);
}

// A setting given between chunks reaches the engines that take the settings before every chunk
// (here the padding scheme of the last chunk); DES and RC2 keep what the first chunk gave them.
TEST(ClsCrypt, SettingsGivenBetweenChunksReachTheEnginesThatTakeThemEveryChunk)
{
    const std::string text = kChunkText;
    const std::string padded = text + "\x04\x04\x04\x04";
    struct Case {
        const ChunkCase& chunk;
        const std::string& expected;
    } cases[] = {{kChunkCases[0], padded}, {kChunkCases[1], text}, {kChunkCases[2], text}, {kChunkCases[3], padded}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk.algorithm);
        DataBuffer in, piece, rest, out;
        hexTo(c.chunk.cipher, in);
        piece.append(in.getData(), 16);
        rest.append(in.getData() + 16, in.getSize() - 16);
        ClsCrypt crypt;
        setUp(crypt, c.chunk);
        Logger log;
        crypt.put_FirstChunk(true);
        crypt.put_LastChunk(false);
        ASSERT_TRUE(crypt.decryptBytes(piece, out, log)) << logText(log);
        std::string got((const char*)out.getData(), out.getSize());
        crypt.put_PaddingScheme(2);
        crypt.put_FirstChunk(false);
        crypt.put_LastChunk(true);
        ASSERT_TRUE(crypt.decryptBytes(rest, out, log)) << logText(log);
        got.append((const char*)out.getData(), out.getSize());
        EXPECT_EQ(got, c.expected);
    }
}

// Mode numbers: 1 ECB, 2 CFB, anything else CBC; the older Blowfish takes no mode (ECB only).
TEST(ClsCrypt, ModeNumbersOtherThanEcbAndCfbAreCbcAndTheOlderBlowfishNeedsNone)
{
    for (const ChunkCase& c : {kChunkCases[0], kChunkCases[1], kChunkCases[3]}) {
        SCOPED_TRACE(c.algorithm);
        DataBuffer in, out;
        hexTo(c.cipher, in);
        ClsCrypt crypt;
        setUp(crypt, c);
        crypt.put_CipherMode(3);
        Logger log;
        ASSERT_TRUE(crypt.decryptBytes(in, out, log)) << logText(log);
        EXPECT_EQ(std::string((const char*)out.getData(), out.getSize()), kChunkText);
    }
    // Blowfish's zero-key vector with every 4-byte half reversed, under the crypt object's
    // default mode (CBC), which the older engine does not have.
    ClsCrypt crypt;
    crypt.put_CryptAlgorithm("blowfish");
    crypt.put_KeyLength(64);
    crypt.put_PaddingScheme(2);
    DataBuffer key, in, out;
    key.appendCharN(0, 8);
    crypt.setSecretKey(key);
    hexTo("4597f94e78dd9861", in);
    Logger log;
    ASSERT_TRUE(crypt.decryptBytes(in, out, log)) << logText(log);
    EXPECT_EQ(out.getSize(), 8u);
    EXPECT_EQ(std::string((const char*)out.getData(), out.getSize()), std::string(8, '\0'));
}

} // namespace

TEST(ClsCrypt, PbesPasswordsReachTheKeyInTheObjectsCharset)
{
    // ARC4 inside PBES2: zeros decrypt to the key stream, so the output
    // shows which bytes of the password made the key.
    DataBuffer salt, zeros, noIv;
    hexTo("0102030405060708", salt);
    zeros.appendCharN(0, 16);
    auto direct = [&](const char* password, DataBuffer& out) {
        Logger log;
        return Pkcs5::Pbes2Decrypt(password, "sha1", "arc4", 128, 128, salt, 1000, noIv, zeros, out, log);
    };
    DataBuffer ansi, utf8;
    ASSERT_TRUE(direct("\xE9t\xE9", ansi));
    ASSERT_TRUE(direct("\xC3\xA9t\xC3\xA9", utf8));
    ASSERT_FALSE(ansi.equals(utf8));

    ClsCrypt fresh;
    EXPECT_EQ(fresh.get_Charset(), sys::ansiCodePage());
    struct Case {
        int codePage;
        const DataBuffer* expected;
    } cases[] = {{1252, &ansi}, {65001, &utf8}};
    for (const Case& c : cases) {
        ClsCrypt crypt;
        crypt.put_CryptAlgorithm("PBES2");
        crypt.put_PbesAlgorithm("arc4");
        crypt.put_KeyLength(128);
        crypt.put_HashAlgorithm(1);
        crypt.setSalt(salt);
        crypt.put_IterationCount(1000);
        crypt.put_PbesPassword("\xC3\xA9t\xC3\xA9");  // "été"
        crypt.put_Charset(c.codePage);
        DataBuffer out;
        Logger log;
        ASSERT_TRUE(crypt.decryptBytes(zeros, out, log)) << c.codePage << logText(log);
        EXPECT_TRUE(out.equals(*c.expected)) << c.codePage;
        EXPECT_NE(logText(log).find("pbes2"), std::string::npos);
    }

    // A character the charset does not have is left out of the password, and the rest still
    // makes the key: "é中" in ISO-8859-1 is the key of "é".
    DataBuffer eAcute;
    ASSERT_TRUE(direct("\xE9", eAcute));
    ClsCrypt latin1;
    latin1.put_CryptAlgorithm("pbes2");
    latin1.put_PbesAlgorithm("arc4");
    latin1.put_KeyLength(128);
    latin1.put_HashAlgorithm(1);
    latin1.setSalt(salt);
    latin1.put_IterationCount(1000);
    latin1.put_PbesPassword("\xC3\xA9\xE4\xB8\xAD");
    latin1.put_Charset(28591);
    DataBuffer out;
    Logger log;
    ASSERT_TRUE(latin1.decryptBytes(zeros, out, log)) << logText(log);
    EXPECT_TRUE(out.equals(eAcute));
}

// An algorithm id outside the table gives no result and says so in the one error entry.
TEST(ClsCrypt, AnUnknownAlgorithmIdIsReportedByItsOneError)
{
    ClsCrypt crypt;
    crypt.put_AlgorithmId(42);
    DataBuffer in, out;
    in.appendCharN(0, 16);
    Logger log;
    EXPECT_FALSE(crypt.decryptBytes(in, out, log));
    std::string t = logText(log);
    EXPECT_NE(t.find("Algorithm ID is unrecognized"), std::string::npos) << t;
    EXPECT_EQ(t.find("algorithmId"), std::string::npos) << t;
    EXPECT_EQ(t.find("keyLength"), std::string::npos) << t;
}

TEST(ClsCrypt, OnlyCbcWarnsOfAnIvOfTheWrongLength)
{
    DataBuffer key, shortIv, in;
    hexTo("000102030405060708090a0b0c0d0e0f", key);
    hexTo("01020304", shortIv);
    in.appendCharN(0, 16);
    struct Case {
        int mode;
        bool warns;
    } cases[] = {{kModeCbc, true}, {kModeEcb, false}, {kModeCfb, false}};
    for (const Case& c : cases) {
        ClsCrypt crypt;
        crypt.put_CryptAlgorithm("blowfish2");
        crypt.put_KeyLength(128);
        crypt.setSecretKey(key);
        crypt.setIV(shortIv);
        crypt.put_CipherMode(c.mode);
        DataBuffer out;
        Logger log;
        crypt.decryptBytes(in, out, log);
        EXPECT_EQ(logText(log).find("IV length is not equal") != std::string::npos, c.warns) << c.mode;
    }
}

// Password-protected content, encrypted by openssl (make_route_fixtures.sh).
TEST(AesCrypt, DecryptsWithTheKeyOfThePasswordOrTheZeroKey)
{
    DataBuffer body;
    ASSERT_TRUE(loadFixture("body.txt", body));
    struct {
        const char* fixture;
        const char* password;
        bool opens;
    } cases[] = {
        {"aes-password.bin", "secret", true},
        {"aes-password.bin", "Secret", false},
        {"aes-zero-key.bin", "", true},
        {"aes-zero-key.bin", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " / " + (c.password ? c.password : "(null)"));
        DataBuffer in, out;
        ASSERT_TRUE(loadFixture(c.fixture, in));
        AesCrypt aes;
        aes.setPassword(c.password);
        bool ok = aes.decrypt(in, out);
        EXPECT_EQ(ok && out.equals(body), c.opens);
        // The XML element's binary content goes the same way.
        StringBuffer xml("<root>");
        encodeBase64NoCrlf(in.getData(), in.getSize(), xml);
        xml.append("</root>");
        ClsXml x;
        ASSERT_TRUE(x.LoadXml(xml.getString(), false));
        DataBuffer content;
        EXPECT_EQ(x.GetBinaryContent(content, false, true, c.password), c.opens);
        EXPECT_EQ(content.equals(body), c.opens);
    }
}

// The setters take the object's lock: while another caller holds it (as the object's own work
// does), a setter on another thread waits, and the algorithm, key and IV stay as the holder has
// them; once it is let go, each setter goes through. The lock is re-entrant for its holder.
TEST(ClsCrypt, SettersTakeTheObjectsLock)
{
    static_assert(std::is_base_of<MailCritSec, ClsCrypt>::value, "the crypt object is its own lock");
    // FIPS-197 C.1 in CBC: with IV = x, the plaintext is P XOR x.
    DataBuffer key, iv, in, expected;
    hexTo("000102030405060708090a0b0c0d0e0f", key);
    hexTo("ffffffffffffffffffffffffffffffff", iv);
    hexTo("69c4e0d86a7b0430d8cdb78070b4c55a", in);
    hexTo("ffeeddccbbaa99887766554433221100", expected);
    ClsCrypt crypt;
    crypt.put_KeyLength(128);
    crypt.put_PaddingScheme(2);
    crypt.put_CryptAlgorithm("blowfish2");

    crypt.enterCriticalSection();
    std::atomic<int> started{0}, finished{0};
    std::vector<std::thread> setters;
    const std::function<void()> sets[] = {[&] { crypt.put_CryptAlgorithm(" A-E-S "); },
                                          [&] { crypt.setSecretKey(key); }, [&] { crypt.setIV(iv); }};
    for (const auto& set : sets)
        setters.emplace_back([&started, &finished, set] {
            ++started;
            set();
            ++finished;
        });
    while (started.load() < 3)
        std::this_thread::yield();
    // Room for the setters to run through, as they would without the lock. (A machine too busy
    // to run them in that time lets this pass; with the lock nothing can finish at all.)
    for (int i = 0; i < 250 && finished.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(finished.load(), 0) << "a setter changed the object while another caller held its lock";
    EXPECT_STREQ(crypt.get_CryptAlgorithm(), "blowfish2");
    EXPECT_EQ(crypt.get_AlgorithmId(), kCipherBlowfish2);
    crypt.leaveCriticalSection();
    for (std::thread& t : setters)
        t.join();
    EXPECT_EQ(finished.load(), 3);
    EXPECT_STREQ(crypt.get_CryptAlgorithm(), "aes");
    DataBuffer out;
    Logger log;
    ASSERT_TRUE(crypt.decryptBytes(in, out, log)) << logText(log);
    EXPECT_TRUE(out.equals(expected)) << "the key or IV set on the other threads did not arrive";

    // Its holder's own calls go through.
    crypt.enterCriticalSection();
    crypt.put_CryptAlgorithm(" Two-Fish ");
    crypt.leaveCriticalSection();
    EXPECT_STREQ(crypt.get_CryptAlgorithm(), "twofish");
    EXPECT_EQ(crypt.get_AlgorithmId(), kCipherTwofish);
}
