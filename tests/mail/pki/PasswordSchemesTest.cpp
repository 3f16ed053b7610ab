// Password-based decryption checked against openssl: PKCS #5 PBES1 and
// PBES2 over Alice's key as openssl encrypted it (the plaintext must be
// openssl's own unencrypted PKCS #8), PKCS #7 EncryptedData inside openssl's
// PFX files, .p7b input and decryption for a named recipient and key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PkiTestHelp.h"
#include "core/ContentCoding.h"
#include "crypto/PasswordDecrypt.h"
#include "mime/ClsCrypt.h"
#include "pki/Asn1.h"
#include "pki/Certificate.h"
#include "pki/Pkcs7.h"

namespace {

struct EncryptedKey {
    std::unique_ptr<Asn1> root;
    const Asn1* params = nullptr;
    DataBuffer encrypted;
};

bool readEncryptedKey(const char* file, EncryptedKey& k)
{
    DataBuffer der;
    Logger log;
    if (!loadFixture(file, der))
        return false;
    k.root.reset(Asn1::decodeDb(der, log));
    const Asn1* alg = k.root ? k.root->child(0) : nullptr;
    k.params = alg ? alg->child(1) : nullptr;
    return k.params && k.root->child(1)->getOctets(k.encrypted);
}

const DataBuffer& expectedKey()
{
    static DataBuffer pk8;
    if (pk8.getSize() == 0)
        loadFixture("alice-key-pk8.der", pk8);
    return pk8;
}

// The ContentInfo of the first EncryptedData in a PFX's AuthenticatedSafe.
bool encryptedDataOfPfx(const char* file, DataBuffer& out)
{
    DataBuffer pfx;
    Logger log;
    if (!loadFixture(file, pfx))
        return false;
    std::unique_ptr<Asn1> root(Asn1::decodeDb(pfx, log));
    // PFX { version, authSafe ContentInfo { data, [0] OCTET STRING (AuthenticatedSafe) }, macData }
    DataBuffer safe;
    if (!root || !root->child(1) || !root->child(1)->child(1) || !root->child(1)->child(1)->child(0) ||
        !root->child(1)->child(1)->child(0)->getOctets(safe))
        return false;
    std::unique_ptr<Asn1> infos(Asn1::decodeDb(safe, log));
    for (int i = 0; infos && i < infos->numChildren(); ++i)
        if (infos->child(i)->child(0)->oidEquals("1.2.840.113549.1.7.6"))
            return infos->child(i)->appendEncoding(out);
    return false;
}

bool contains(const DataBuffer& hay, const DataBuffer& needle)
{
    std::string h((const char*)hay.getData(), hay.getSize()), n((const char*)needle.getData(), needle.getSize());
    return !n.empty() && h.find(n) != std::string::npos;
}

} // namespace

TEST(PasswordSchemes, Pbes1DecryptsOpensslKeys)
{
    struct {
        const char* file;
        const char* hash;
        const char* cipher;
        const char* info; // expected info line, if any
    } cases[] = {
        {"key-pbes1-md5-des.p8", "md5", "des", nullptr},
        {"key-pbes1-sha1-rc2.p8", "sha1", "rc2", nullptr},
        // Any other cipher name is read as RC2, with a note in the log.
        {"key-pbes1-sha1-rc2.p8", "sha1", "aes",
         "Using RC2.  Underlying decryption algorithm for PBES1 must be either DES or RC2."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.cipher);
        EncryptedKey k;
        ASSERT_TRUE(readEncryptedKey(c.file, k));
        DataBuffer salt;
        long iterations = 0;
        ASSERT_TRUE(k.params->child(0)->getOctets(salt));
        ASSERT_TRUE(k.params->child(1)->getSmallInteger(iterations));
        Logger log;
        DataBuffer out;
        ASSERT_TRUE(Pkcs5::Pbes1Decrypt("secret", c.hash, c.cipher, 0, salt, (int)iterations, k.encrypted, out, log))
            << logText(log);
        EXPECT_TRUE(out.equals(expectedKey()));
        if (c.info) {
            EXPECT_NE(logText(log).find(c.info), std::string::npos);
        }
        // A wrong password never gives the key back.
        DataBuffer wrong;
        Pkcs5::Pbes1Decrypt("Secret", c.hash, c.cipher, 0, salt, (int)iterations, k.encrypted, wrong, log);
        EXPECT_FALSE(wrong.equals(expectedKey()));
    }
}

TEST(PasswordSchemes, Pbes2DecryptsOpensslKeys)
{
    struct {
        const char* file;
        const char* hash;
        const char* cipher;
        int keyBits;
    } cases[] = {{"key-pbes2-aes256.p8", "sha256", "aes", 256}, {"key-pbes2-des3.p8", "sha1", "3des", 192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EncryptedKey k;
        ASSERT_TRUE(readEncryptedKey(c.file, k));
        // PBES2-params { keyDerivationFunc { pbkdf2, { salt, iterations, prf } }, encryptionScheme { oid, iv } }
        const Asn1* kdf = k.params->child(0)->child(1);
        DataBuffer salt, iv;
        long iterations = 0;
        ASSERT_TRUE(kdf->child(0)->getOctets(salt));
        ASSERT_TRUE(kdf->child(1)->getSmallInteger(iterations));
        ASSERT_TRUE(k.params->child(1)->child(1)->getOctets(iv));
        if (c.keyBits == 256) {
            EXPECT_EQ(iterations, 2048);
        }
        Logger log;
        DataBuffer out;
        ASSERT_TRUE(Pkcs5::Pbes2Decrypt("secret", c.hash, c.cipher, c.keyBits, 0, salt, (int)iterations, iv,
                                        k.encrypted, out, log))
            << logText(log);
        EXPECT_TRUE(out.equals(expectedKey()));
        DataBuffer wrong;
        Pkcs5::Pbes2Decrypt("secreT", c.hash, c.cipher, c.keyBits, 0, salt, (int)iterations, iv, k.encrypted, wrong,
                            log);
        EXPECT_FALSE(wrong.equals(expectedKey()));
    }
}

// A key length of 0 derives no key bytes; the cipher then runs on its own zero-filled key
// of its shortest length, as a crypt object given that key would.
TEST(PasswordSchemes, Pbes2WithAZeroKeyLengthDecryptsWithTheCiphersEmptyKey)
{
    DataBuffer salt, zeros, noIv, keyStream, direct, empty;
    salt.append("saltsalt", 8);
    zeros.appendCharN(0, 16);
    Logger log;
    ASSERT_TRUE(Pkcs5::Pbes2Decrypt("secret", "sha1", "arc4", 0, 0, salt, 1000, noIv, zeros, keyStream, log))
        << logText(log);
    ClsCrypt crypt;
    crypt.put_CryptAlgorithm("arc4");
    crypt.put_KeyLength(8);
    crypt.setSecretKey(empty);
    ASSERT_TRUE(crypt.decryptBytes(zeros, direct, log)) << logText(log);
    EXPECT_EQ(keyStream.getSize(), 16u);
    EXPECT_TRUE(keyStream.equals(direct));
    // Another password gives the same stream: no password byte reaches an empty key.
    DataBuffer other;
    ASSERT_TRUE(Pkcs5::Pbes2Decrypt("other", "sha1", "arc4", 0, 0, salt, 1000, noIv, zeros, other, log));
    EXPECT_TRUE(other.equals(keyStream));
}

// The crypt object reaches the same schemes as algorithm "pbes1" / "pbes2".
TEST(PasswordSchemes, CryptObjectRunsPbes1)
{
    EncryptedKey k;
    ASSERT_TRUE(readEncryptedKey("key-pbes1-md5-des.p8", k));
    DataBuffer salt;
    long iterations = 0;
    ASSERT_TRUE(k.params->child(0)->getOctets(salt) && k.params->child(1)->getSmallInteger(iterations));
    ClsCrypt crypt;
    crypt.put_CryptAlgorithm("pbes1");
    crypt.put_HashAlgorithm(DigestAlg::idFromName("md5"));
    crypt.put_PbesAlgorithm("des");
    crypt.put_PbesPassword("secret");
    crypt.put_IterationCount((int)iterations);
    crypt.setSalt(salt);
    Logger log;
    DataBuffer out;
    ASSERT_TRUE(crypt.decryptBytes(k.encrypted, out, log)) << logText(log);
    EXPECT_TRUE(out.equals(expectedKey()));
}

TEST(Pkcs7EncryptedData, PfxCertificateBagsDecryptWithThePassword)
{
    DataBuffer cert;
    ASSERT_TRUE(loadFixture("alice.der", cert));
    // RC2-40 and triple DES (PKCS #12 PBE), and openssl's default PBES2 with AES-256.
    for (const char* file : {"alice-legacy.p12", "alice-3des.p12", "alice.p12"}) {
        SCOPED_TRACE(file);
        DataBuffer ed;
        ASSERT_TRUE(encryptedDataOfPfx(file, ed));
        Pkcs7 p7;
        bool useMs = true;
        Logger log;
        ASSERT_TRUE(p7.loadPkcs7Der(ed, "secret", useMs, log, false)) << logText(log);
        EXPECT_FALSE(useMs);
        EXPECT_EQ(p7.contentType(), Pkcs7::kEncryptedData);
        // The SafeContents hold openssl's certificate, byte for byte.
        EXPECT_TRUE(contains(p7.contentBytes(), cert));

        // Without a password the empty one is tried: no certificate comes out.
        Pkcs7 none;
        Logger log2;
        bool loaded = none.loadPkcs7Der(ed, nullptr, useMs, log2, false);
        EXPECT_FALSE(loaded && contains(none.contentBytes(), cert));
    }
}

TEST(Pkcs7EncryptedData, OtherContentTypesLoadAsTheyShould)
{
    // DigestedData and SignedAndEnvelopedData are recognised but not read:
    // the load fails without naming an unexpected type.
    struct {
        int last;
        bool unexpected;
    } cases[] = {{4, false}, {5, false}, {9, true}};
    for (const auto& c : cases) {
        DataBuffer der;
        const unsigned char head[] = {0x30, 0x0F, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07};
        der.append(head, sizeof head);
        der.appendChar((unsigned char)c.last);
        const unsigned char tail[] = {0xA0, 0x02, 0x30, 0x00};
        der.append(tail, sizeof tail);
        Pkcs7 p7;
        bool useMs = false;
        Logger log;
        EXPECT_FALSE(p7.loadPkcs7Der(der, nullptr, useMs, log, false));
        EXPECT_EQ(p7.contentType(), Pkcs7::kNone);
        EXPECT_EQ(logText(log).find("UnexpectedOid") != std::string::npos, c.unexpected) << logText(log);
    }
}

TEST(Pkcs7EncryptedData, P7bGivesItsFirstCertificate)
{
    DataBuffer p7b, alice;
    ASSERT_TRUE(loadFixture("certs.p7b", p7b));
    ASSERT_TRUE(loadFixture("alice.der", alice));
    Logger log;
    std::unique_ptr<Certificate> c(Certificate::fromDer(p7b, log));
    ASSERT_TRUE(c) << logText(log);
    DataBuffer der;
    EXPECT_TRUE(c->getDer(der));
    EXPECT_TRUE(der.equals(alice));
    EXPECT_NE(logText(log).find("Loading PKCS7 (p7b) certificate..."), std::string::npos);
    // Its copy is the same certificate.
    std::unique_ptr<Certificate> copy(c->clone());
    ASSERT_TRUE(copy);
    DataBuffer copied;
    EXPECT_TRUE(copy->getDer(copied));
    EXPECT_TRUE(copied.equals(alice));
    // A plain certificate loads as it is.
    std::unique_ptr<Certificate> plain(Certificate::fromDer(alice, log));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->getDer(der));
    EXPECT_TRUE(der.equals(alice));
}

TEST(Pkcs7EncryptedData, UnEnvelope2FindsTheRecipientBySerialAndIssuer)
{
    // The body of openssl's message for Bob and Alice.
    DataBuffer eml, key, body;
    ASSERT_TRUE(loadFixture("enc-both.eml", eml));
    ASSERT_TRUE(loadFixture("alice-key.der", key));
    ASSERT_TRUE(loadFixture("body.txt", body));
    std::string text((const char*)eml.getData(), eml.getSize());
    size_t at = text.find("\r\n\r\n");
    ASSERT_NE(at, std::string::npos);
    std::string b64 = text.substr(at + 4);
    DataBuffer der;
    ASSERT_TRUE(ContentCoding::decodeBase64ToDb(b64.c_str(), (unsigned)b64.size(), der));

    struct {
        const char* serial;
        const char* cn;
        bool ok;
        const char* message;
    } cases[] = {
        {"A1B2C3D4", "Test Mail CA", true, "Found matching RecipientInfo"},
        {"00a1b2c3d4", "Test Mail CA", true, "Found matching RecipientInfo"},
        {"A1B2C3D4", "Test Mail", false, "No matching RecipientInfo found."},
        {"A1B2C3D5", "Test Mail CA", false, "No matching RecipientInfo found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        Pkcs7 p7;
        bool useMs = false;
        Logger log;
        ASSERT_TRUE(p7.loadPkcs7Der(der, nullptr, useMs, log, false));
        DataBuffer out;
        EXPECT_EQ(p7.unEnvelope2(StringBuffer(c.serial), StringBuffer(c.cn), key, out, log, false), c.ok);
        EXPECT_NE(logText(log).find(c.message), std::string::npos) << logText(log);
        if (c.ok) {
            EXPECT_TRUE(out.equals(body));
        }
    }
    // Bob's key for Alice's entry: the content key does not come out.
    DataBuffer bobKey;
    ASSERT_TRUE(loadFixture("bob.key", bobKey));
    Pkcs7 p7;
    bool useMs = false;
    Logger log;
    ASSERT_TRUE(p7.loadPkcs7Der(der, nullptr, useMs, log, false));
    DataBuffer out;
    EXPECT_FALSE(p7.unEnvelope2(StringBuffer("A1B2C3D4"), StringBuffer("Test Mail CA"), bobKey, out, log, false));
}

// Data read through the XML form: a short content inline, a long one
// through the external list, and a BER content in pieces.
TEST(Pkcs7EncryptedData, DataContentThroughTheXmlForm)
{
    const unsigned char dataOid[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x01};
    for (unsigned size : {20u, 1000u}) {
        SCOPED_TRACE(size);
        std::string content(size, 'x');
        for (unsigned i = 0; i < size; ++i)
            content[i] = (char)('a' + i % 26);
        std::unique_ptr<Asn1> info(Asn1::newSequence());
        info->appendChild(Asn1::newPrimitive(kAsnUniversal, kAsnOid, dataOid, sizeof dataOid));
        Asn1* explicit0 = Asn1::newConstructed(kAsnContext, 0);
        explicit0->appendChild(Asn1::newPrimitive(kAsnUniversal, kAsnOctetString, content.data(), size));
        info->appendChild(explicit0);
        DataBuffer der;
        Logger log;
        ASSERT_TRUE(info->encode(der, false, log));
        Pkcs7 p7;
        bool useMs = false;
        ASSERT_TRUE(p7.loadPkcs7Der(der, nullptr, useMs, log, false)) << logText(log);
        EXPECT_EQ(p7.contentType(), Pkcs7::kData);
        EXPECT_TRUE(p7.contentBytes().equalsBytes(content.data(), size));
        EXPECT_NE(logText(log).find("dataSize"), std::string::npos);
    }
    // 30 80 06 09 <data> A0 80 24 80 04 02 "ab" 04 01 "c" 00 00 00 00 00 00
    DataBuffer ber;
    const unsigned char head[] = {0x30, 0x80, 0x06, 0x09};
    ber.append(head, sizeof head);
    ber.append(dataOid, sizeof dataOid);
    const unsigned char tail[] = {0xA0, 0x80, 0x24, 0x80, 0x04, 0x02, 'a', 'b', 0x04, 0x01, 'c',
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    ber.append(tail, sizeof tail);
    Pkcs7 p7;
    bool useMs = false;
    Logger log;
    ASSERT_TRUE(p7.loadPkcs7Der(ber, nullptr, useMs, log, false)) << logText(log);
    EXPECT_TRUE(p7.contentBytes().equalsBytes("abc", 3));
}
