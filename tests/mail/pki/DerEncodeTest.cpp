// The DER encoder of the element tree: built elements, lengths and tags,
// indefinite lengths, re-encoding of every openssl fixture byte for byte,
// and the CryptoAPI private key blob rendered as PKCS #1.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "PkiTestHelp.h"
#include "crypto/Rsa.h"
#include "pki/Asn1.h"
#include "pki/MsCertificate.h"

namespace {

std::string hexOf(const DataBuffer& b)
{
    StringBuffer s;
    b.toHexSb(s);
    return s.getString();
}

void setBytes(DataBuffer& b, std::initializer_list<int> v)
{
    b.clear();
    for (int x : v)
        b.appendChar((unsigned char)x);
}

} // namespace

TEST(DerEncode, BuiltElements)
{
    Logger log;
    DataBuffer out;
    std::unique_ptr<Asn1> empty(Asn1::newSequence());
    ASSERT_TRUE(empty && empty->encode(out, false, log));
    EXPECT_EQ(hexOf(out), "3000");

    std::unique_ptr<Asn1> seq(Asn1::newSequence());
    unsigned char high = 0x80;
    ASSERT_TRUE(seq->appendChild(Asn1::newInteger(&high, 1)));
    out.clear();
    ASSERT_TRUE(seq->encode(out, false, log));
    EXPECT_EQ(hexOf(out), "30040202" "0080");

    // A primitive element takes no children; an empty magnitude makes no INTEGER.
    std::unique_ptr<Asn1> prim(Asn1::newPrimitive(kAsnUniversal, kAsnNull, nullptr, 0));
    std::unique_ptr<Asn1> child(Asn1::newSequence());
    EXPECT_FALSE(prim->appendChild(child.get()));
    EXPECT_FALSE(seq->appendChild(nullptr));
    EXPECT_EQ(Asn1::newInteger(&high, 0), nullptr);

    // Lengths above 127 take the long form with the fewest octets.
    std::string big(300, 'x');
    std::unique_ptr<Asn1> octets(Asn1::newPrimitive(kAsnUniversal, kAsnOctetString, big.data(), big.size()));
    out.clear();
    ASSERT_TRUE(octets->encode(out, false, log));
    ASSERT_EQ(out.getSize(), 304u);
    EXPECT_EQ(hexOf(out).substr(0, 8), "0482012C");

    // Tag numbers above 30 use the base-128 form.
    std::unique_ptr<Asn1> ctx(Asn1::newPrimitive(kAsnContext, 200, "x", 1));
    out.clear();
    ASSERT_TRUE(ctx->encode(out, false, log));
    EXPECT_EQ(hexOf(out), "9F81480178");
}

TEST(DerEncode, IndefiniteLengthOnlyWhenAllowed)
{
    {
        // An empty SEQUENCE read from DER writes back as it came.
        Logger log;
        DataBuffer empty, out;
        setBytes(empty, {0x30, 0x00});
        std::unique_ptr<Asn1> e(Asn1::decodeDb(empty, log));
        ASSERT_TRUE(e && e->encode(out, false, log));
        EXPECT_EQ(hexOf(out), "3000");
    }
    Logger log;
    DataBuffer ber;
    setBytes(ber, {0x30, 0x80, 0x02, 0x01, 0x05, 0x00, 0x00});
    std::unique_ptr<Asn1> e(Asn1::decodeDb(ber, log));
    ASSERT_TRUE(e) << logText(log);
    EXPECT_TRUE(e->isIndefinite());
    DataBuffer out;
    ASSERT_TRUE(e->encode(out, true, log));
    EXPECT_EQ(hexOf(out), "30800201050000");
    out.clear();
    ASSERT_TRUE(e->encode(out, false, log));
    EXPECT_EQ(hexOf(out), "3003020105");
}

TEST(DerEncode, DecodeFirstAndReaders)
{
    Logger log;
    unsigned char one = 0x05;
    EXPECT_EQ(Asn1::decodeFirst(&one, 1, log), nullptr);
    EXPECT_NE(logText(log).find("invalid length passed to BER decoder"), std::string::npos);
    Logger log2;
    EXPECT_EQ(Asn1::decodeFirst(nullptr, 4, log2), nullptr);
    EXPECT_NE(logText(log2).find("null reference passed to BER decoder"), std::string::npos);

    DataBuffer twoNulls;
    setBytes(twoNulls, {0x05, 0x00, 0x05});
    std::unique_ptr<Asn1> n(Asn1::decodeFirst(twoNulls.getData(), twoNulls.getSize(), log));
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->isUniversal(kAsnNull));

    struct {
        std::initializer_list<int> der;
        const char* integerBytes;
    } ints[] = {{{0x02, 0x02, 0x00, 0xFF}, "FF"}, {{0x02, 0x01, 0x00}, "00"}, {{0x02, 0x02, 0x01, 0x00}, "0100"}};
    for (const auto& c : ints) {
        DataBuffer der;
        setBytes(der, c.der);
        std::unique_ptr<Asn1> i(Asn1::decodeDb(der, log));
        ASSERT_TRUE(i);
        DataBuffer v;
        ASSERT_TRUE(i->integerBytes(v));
        EXPECT_EQ(hexOf(v), c.integerBytes);
    }
    DataBuffer oidDer;
    setBytes(oidDer, {0x06, 0x03, 0x55, 0x04, 0x03});
    std::unique_ptr<Asn1> oid(Asn1::decodeDb(oidDer, log));
    StringBuffer dotted;
    ASSERT_TRUE(oid && oid->isOid() && oid->oidToString(dotted));
    EXPECT_STREQ(dotted.getString(), "2.5.4.3");
}

// The list decoder: elements one after another up to a maximum or an end-of-contents marker,
// and constructed elements kept unparsed when recursion is off (encoded back as they came).
TEST(DerEncode, DecodeBerListsElementsAndKeepsRawContentWithoutRecursion)
{
    struct {
        std::initializer_list<int> der;
        int maximum;
        bool recurse;
        int elements;
        size_t consumed;
    } cases[] = {
        {{0x02, 0x01, 0x01, 0x02, 0x01, 0x02}, 0, true, 2, 6},
        {{0x02, 0x01, 0x01, 0x02, 0x01, 0x02}, 1, true, 1, 3},
        {{0x05, 0x00, 0x00, 0x00, 0x05, 0x00}, 0, true, 1, 4}, // the marker ends the list
        {{0x05, 0x00, 0x05}, 0, true, 1, 2},                   // a single trailing byte is ignored
        {{0x30, 0x03, 0x02, 0x01, 0x05, 0x05, 0x00}, 0, false, 2, 7},
    };
    for (const auto& c : cases) {
        DataBuffer der;
        setBytes(der, c.der);
        SCOPED_TRACE(hexOf(der));
        ExtPtrArray list;
        list.setOwnsObjects(true);
        size_t consumed = 0;
        Logger log;
        ASSERT_TRUE(Asn1::decodeBer(der.getData(), der.getSize(), list, c.maximum, c.recurse, consumed, log))
            << logText(log);
        EXPECT_EQ(list.getSize(), c.elements);
        EXPECT_EQ(consumed, c.consumed);
    }
    // Without recursion the SEQUENCE holds its content unparsed, and encodes to the same bytes.
    DataBuffer der;
    setBytes(der, {0x30, 0x03, 0x02, 0x01, 0x05});
    ExtPtrArray list;
    list.setOwnsObjects(true);
    size_t consumed = 0;
    Logger log;
    ASSERT_TRUE(Asn1::decodeBer(der.getData(), der.getSize(), list, 1, false, consumed, log));
    ASSERT_EQ(list.getSize(), 1);
    const Asn1* seq = list.elementAtAs<Asn1>(0);
    EXPECT_EQ(seq->numChildren(), 0);
    ASSERT_TRUE(seq->hasRawContent());
    EXPECT_EQ(seq->rawContentLength(), 3u);
    DataBuffer again;
    ASSERT_TRUE(seq->encode(again, false, log));
    EXPECT_EQ(hexOf(again), "3003020105");
    // A zero identifier before a non-zero length fails the call.
    setBytes(der, {0x00, 0x01, 0x05});
    Logger bad;
    EXPECT_FALSE(Asn1::decodeBer(der.getData(), der.getSize(), list, 0, true, consumed, bad));
    EXPECT_NE(logText(bad).find("error in BER encoding: tag is zero but length is not."), std::string::npos);
}

// Every fixture openssl wrote as DER comes back byte for byte.
TEST(DerEncode, OpensslFixturesReencodeExactly)
{
    for (const char* name : {"alice.der", "bob.der", "ca.der", "alice-key.der", "alice-key-pk8.der", "alice.p12",
                             "alice-legacy.p12", "alice-3des.p12", "two-signers.p7s", "certs.p7b",
                             "key-pbes1-md5-des.p8", "key-pbes2-aes256.p8"}) {
        SCOPED_TRACE(name);
        DataBuffer der;
        ASSERT_TRUE(loadFixture(name, der));
        Logger log;
        std::unique_ptr<Asn1> root(Asn1::decodeDb(der, log));
        ASSERT_TRUE(root) << logText(log);
        DataBuffer out;
        ASSERT_TRUE(root->encode(out, false, log)) << logText(log);
        EXPECT_TRUE(out.equals(der));
    }
}

TEST(DerEncode, IntegerToMpIntMatchesTheRsaKeyReader)
{
    DataBuffer der;
    ASSERT_TRUE(loadFixture("alice-key.der", der));
    Logger log;
    std::unique_ptr<Asn1> key(Asn1::decodeDb(der, log));
    RsaKey rsa;
    ASSERT_TRUE(key && rsa.loadPrivateDer(der, log));
    mp_int n;
    ASSERT_EQ(mp_init(&n), MP_OKAY);
    EXPECT_TRUE(key->child(1)->integerToMpInt(&n));
    EXPECT_EQ(mp_cmp(&n, &rsa.m_n), MP_EQ);
    mp_clear(&n);
}

// A PRIVATEKEYBLOB as CryptoAPI exports it, made from openssl's PKCS #1
// key, turns back into exactly that key.
TEST(DerEncode, PrivateKeyBlobBecomesPkcs1Der)
{
    DataBuffer der;
    ASSERT_TRUE(loadFixture("alice-key.der", der));
    Logger log;
    std::unique_ptr<Asn1> key(Asn1::decodeDb(der, log));
    ASSERT_TRUE(key);
    auto number = [&](int child, DataBuffer& v) {
        v.clear();
        key->child(child)->integerBytes(v);
    };
    DataBuffer modulus;
    number(1, modulus);
    unsigned bits = modulus.getSize() * 8;
    DataBuffer blob;
    setBytes(blob, {0x07, 0x02, 0x00, 0x00, 0x00, 0xA4, 0x00, 0x00, 'R', 'S', 'A', '2'});
    for (unsigned v : {bits, 65537u})
        for (int i = 0; i < 4; ++i)
            blob.appendChar((unsigned char)(v >> (8 * i)));
    // modulus, prime1, prime2, exponent1, exponent2, coefficient, private exponent.
    const int order[] = {1, 4, 5, 6, 7, 8, 3};
    for (int k = 0; k < 7; ++k) {
        DataBuffer v;
        number(order[k], v);
        unsigned width = (k == 0 || k == 6) ? bits / 8 : bits / 16;
        ASSERT_LE(v.getSize(), width);
        for (unsigned i = 0; i < width; ++i)
            blob.appendChar(i < v.getSize() ? v.getData()[v.getSize() - 1 - i] : 0);
    }
    DataBuffer out;
    ASSERT_TRUE(privateKeyBlobToDer(blob.getData(), blob.getSize(), out, log)) << logText(log);
    EXPECT_EQ(hexOf(out).substr(0, 20), hexOf(der).substr(0, 20));
    EXPECT_TRUE(out.equals(der));
    // A truncated blob is refused.
    DataBuffer none;
    EXPECT_FALSE(privateKeyBlobToDer(blob.getData(), blob.getSize() - 1, none, log));
}

// The decoder says what is wrong with an element it refuses.
TEST(DerEncode, MalformedElementsAreNamed)
{
    struct {
        const char* name;
        std::initializer_list<int> bytes;
        const char* message;
    } cases[] = {
        {"tag zero with a length", {0x00, 0x03, 0x01, 0x02, 0x03}, "error in BER encoding: tag is zero but length is not."},
        {"five length octets", {0x04, 0x85, 0x00, 0x00, 0x00, 0x00, 0x01, 0xAA},
         "ASN.1 length cannot be more than 4 bytes in definite long-form."},
        {"content cut short", {0x30, 0x06, 0x04, 0x05, 0x01, 0x02}, "premature end of BER encoding (F2)"},
        // A high tag number with none of its octets, then cut inside them.
        {"no tag octet", {0x30, 0x01, 0x1F}, "premature end of BER encoding (A)"},
        {"tag cut short", {0x1F, 0x81}, "premature end of BER encoding (B)"},
        {"tag cut short inside", {0x30, 0x03, 0x1F, 0x81, 0x82}, "premature end of BER encoding (B)"},
        {"five tag octets", {0x9F, 0x81, 0x80, 0x80, 0x80, 0x00, 0x00}, "cannot parse BER tag > 4 octets"},
        // The length: missing, its long form cut, or nothing after it.
        {"no length octet", {0x1F, 0x05}, "premature end of BER encoding (C)"},
        {"no length octet inside", {0x30, 0x01, 0x05}, "premature end of BER encoding (C)"},
        {"length octets cut short", {0x04, 0x82, 0x01}, "premature end of BER encoding (D)"},
        {"no content at all", {0x04, 0x05}, "premature end of BER encoding (E)"},
        {"no content inside", {0x30, 0x02, 0x04, 0x01}, "premature end of BER encoding (E)"},
        {"end-of-contents in a definite length", {0x30, 0x02, 0x00, 0x00},
         "end-of-contents marker where an ASN.1 element was expected."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataBuffer der;
        setBytes(der, c.bytes);
        Logger log;
        std::unique_ptr<Asn1> tree(Asn1::decodeFirst(der.getData(), der.getSize(), log));
        EXPECT_FALSE(tree);
        EXPECT_NE(logText(log).find(c.message), std::string::npos) << logText(log);
    }
    // A length of five octets says what such bytes usually are.
    {
        DataBuffer der;
        setBytes(der, {0x04, 0x85, 0x00, 0x00, 0x00, 0x00, 0x01, 0xAA});
        Logger log;
        EXPECT_FALSE(std::unique_ptr<Asn1>(Asn1::decodeDb(der, log)));
        const std::string text = logText(log);
        size_t at = 0;
        for (const char* line : {"ASN.1 length cannot be more than 4 bytes in definite long-form.",
                                 "This error typically occurs when trying to decode data that is not ASN.1",
                                 "A common cause is when decrypting ASN.1 data with an invalid password,",
                                 "which results in garbage data. An attempt is made to decode the garbage bytes",
                                 "as ASN.1, and this error occurs..."}) {
            const size_t found = text.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << "\n" << text;
            if (found != std::string::npos)
                at = found;
        }
    }
    // Four tag octets are the most, and are read: tag 1 << 21, primitive, empty.
    {
        DataBuffer der;
        setBytes(der, {0x9F, 0x81, 0x80, 0x80, 0x00, 0x00});
        Logger log;
        std::unique_ptr<Asn1> e(Asn1::decodeDb(der, log));
        ASSERT_TRUE(e) << logText(log);
        EXPECT_EQ(e->tag(), 1u << 21);
        EXPECT_EQ(e->tagClass(), kAsnContext);
        DataBuffer again;
        ASSERT_TRUE(e->encode(again, false, log));
        EXPECT_EQ(hexOf(again), "9F8180800000");
    }
    // The numbers of a cut: the SEQUENCE states 6 bytes, 4 are left.
    DataBuffer cut;
    setBytes(cut, {0x30, 0x06, 0x04, 0x05, 0x01, 0x02});
    Logger log;
    std::unique_ptr<Asn1> none(Asn1::decodeDb(cut, log));
    EXPECT_NE(logText(log).find("length: 6"), std::string::npos) << logText(log);
    EXPECT_NE(logText(log).find("numBytesLeft: 4"), std::string::npos) << logText(log);
}

// The PKCS #1 key readers name the part of the key that is wrong.
TEST(DerEncode, RsaKeyReadersNameWhatIsWrong)
{
    DataBuffer keyDer;
    ASSERT_TRUE(loadFixture("alice-key.der", keyDer));
    RsaKey key;
    Logger okLog;
    ASSERT_TRUE(loadRsaPrivateKeyDer(keyDer, key, okLog)) << logText(okLog);
    EXPECT_TRUE(key.isPrivate());
    // Its public half, written as an RSAPublicKey, reads back with the same modulus.
    std::unique_ptr<Asn1> tree(Asn1::decodeDb(keyDer, okLog));
    ASSERT_TRUE(tree);
    std::unique_ptr<Asn1> pub(Asn1::newSequence());
    DataBuffer n, e;
    ASSERT_TRUE(tree->child(1)->getUnsignedInteger(n));
    ASSERT_TRUE(tree->child(2)->getUnsignedInteger(e));
    pub->appendChild(Asn1::newInteger(n.getData(), n.getSize()));
    pub->appendChild(Asn1::newInteger(e.getData(), e.getSize()));
    DataBuffer pubDer;
    ASSERT_TRUE(pub->encode(pubDer, false, okLog));
    RsaKey publicKey;
    ASSERT_TRUE(loadRsaPublicKeyDer(pubDer, publicKey, okLog)) << logText(okLog);
    EXPECT_FALSE(publicKey.isPrivate());
    EXPECT_EQ(mp_cmp(&publicKey.m_n, &key.m_n), MP_EQ);

    // Eight INTEGERs: the key as it stands without its last one.
    std::unique_ptr<Asn1> eight(Asn1::newSequence());
    for (int i = 0; i < 8; ++i) {
        DataBuffer v;
        ASSERT_TRUE(tree->child(i)->getUnsignedInteger(v));
        eight->appendChild(Asn1::newInteger(v.getData(), v.getSize()));
    }
    DataBuffer eightDer;
    ASSERT_TRUE(eight->encode(eightDer, false, okLog));
    DataBuffer notSequence, emptySequence, oneInteger, stringModulus;
    setBytes(notSequence, {0x31, 0x03, 0x02, 0x01, 0x01});
    setBytes(emptySequence, {0x30, 0x00});
    setBytes(oneInteger, {0x30, 0x03, 0x02, 0x01, 0x05});
    setBytes(stringModulus, {0x30, 0x06, 0x04, 0x01, 0x05, 0x02, 0x01, 0x03});
    struct {
        const char* name;
        const DataBuffer* der;
        bool privateKey;
        const char* message;
    } cases[] = {
        {"private: a SET", &notSequence, true, "Invalid ASN.1 for RSA Private Key"},
        {"private: empty", &emptySequence, true, "Invalid ASN.1 for RSA Private Key."},
        {"private: eight integers", &eightDer, true, "Invalid ASN.1 for RSA Private Key (2)"},
        {"public: a SET", &notSequence, false, "Invalid ASN.1 for RSA Public Key"},
        {"public: empty", &emptySequence, false, "Invalid ASN.1 for RSA Public Key."},
        {"public: one integer", &oneInteger, false, "Invalid ASN.1 for RSA Public Key.."},
        {"public: modulus not an integer", &stringModulus, false, "Failed to get RSA modulus from ASN.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RsaKey k;
        Logger log;
        EXPECT_FALSE(c.privateKey ? loadRsaPrivateKeyDer(*c.der, k, log) : loadRsaPublicKeyDer(*c.der, k, log));
        // The exact line, not one that merely begins the same.
        std::string t = logText(log);
        size_t at = t.find(c.message);
        ASSERT_NE(at, std::string::npos) << t;
        size_t end = at + strlen(c.message);
        EXPECT_TRUE(end == t.size() || t[end] == '\r' || t[end] == '\n') << t;
    }
}
