// The decrypting cipher engines against published vectors, their modes,
// padding checks and chunked feeds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"
#include "crypto/Blowfish.h"
#include "crypto/CipherAlg.h"
#include "crypto/MailArc4.h"
#include "crypto/MailDes.h"
#include "crypto/MailRc2.h"
#include "crypto/Rijndael.h"
#include "crypto/TwoFish.h"
#include "HexText.h"

namespace {

// Turns two hex digits at a time into one byte. An odd last digit is dropped, because the loop
// needs a full pair, and an empty string gives an empty vector.
std::vector<uint8_t> unhex(const std::string& h)
{
    std::vector<uint8_t> v;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        v.push_back((uint8_t)std::stoi(h.substr(i, 2), nullptr, 16));
    return v;
}

// Replaces the content instead of adding to it, so a buffer can be filled again without keeping
// old bytes.
void fill(DataBuffer& db, const std::string& h)
{
    db.clear();
    auto v = unhex(h);
    db.append(v.data(), (unsigned)v.size());
}

// Gives the caller a new engine with no key, mode or padding chosen yet. An id without a case,
// such as kCipherArc4, gives null. The callers use the result unchecked, so a new table row with
// another algorithm needs a case here first.
std::unique_ptr<CipherEngine> makeEngine(int alg)
{
    switch (alg) {
    case kCipherAes: return std::unique_ptr<CipherEngine>(new Rijndael);
    case kCipherTwofish: return std::unique_ptr<CipherEngine>(new TwoFish);
    case kCipherDes: return std::unique_ptr<CipherEngine>(new MailDes);
    case kCipherRc2: return std::unique_ptr<CipherEngine>(new MailRc2);
    case kCipherBlowfish2: return std::unique_ptr<CipherEngine>(new Blowfish2);
    case kCipherBlowfishOld: return std::unique_ptr<CipherEngine>(new Blowfish);
    }
    return nullptr;
}

// One row of the table below. The key, plain and cipher texts are hex, and the plain text must be
// lower case without separators, as it is compared directly with the output of hex().
struct CipherVector {
    const char* what;
    int alg;
    int keyBits;
    // Zero means that the key set through the common interface is used as it is. Any other value
    // makes the test set the key a second time through MailRc2, with this limit.
    int effectiveBits; // RC2 only
    const char* key;
    const char* plain;
    const char* cipher;
};

// For most rows keyBits is eight times the number of key bytes. DES is the exception, because its
// parity bits are not counted: 56 goes with an 8-byte key and 168 with a 24-byte key. Inputs are
// whole blocks, since they are decrypted without padding.
const CipherVector kCipherVectors[] = {
    {"FIPS-197 C.1", kCipherAes, 128, 0, "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"FIPS-197 C.2", kCipherAes, 192, 0, "000102030405060708090a0b0c0d0e0f1011121314151617",
     "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"FIPS-197 C.3", kCipherAes, 256, 0, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"DES", kCipherDes, 56, 0, "133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
    {"SP 800-67 TDEA", kCipherDes, 168, 0, "0123456789abcdef23456789abcdef01456789abcdef0123",
     "54686520717566636b2062726f776e20666f78206a756d70",
     "a826fd8ce53b855fcce21c8112256fe668d5c05dd9b6b900"},
    {"RFC 2268 #1", kCipherRc2, 64, 63, "0000000000000000", "0000000000000000", "ebb773f993278eff"},
    {"RFC 2268 #2", kCipherRc2, 64, 64, "ffffffffffffffff", "ffffffffffffffff", "278b27e42e2f0d49"},
    {"RFC 2268 #3", kCipherRc2, 64, 64, "3000000000000000", "1000000000000001", "30649edf9be7d2c2"},
    {"RFC 2268 #4", kCipherRc2, 8, 64, "88", "0000000000000000", "61a8a244adacccf0"},
    {"RFC 2268 #5", kCipherRc2, 56, 64, "88bca90e90875a", "0000000000000000", "6ccf4308974c267f"},
    {"RFC 2268 #6", kCipherRc2, 128, 64, "88bca90e90875a7f0f79c384627bafb2", "0000000000000000", "1a807d272bbe5db1"},
    {"RFC 2268 #7", kCipherRc2, 128, 128, "88bca90e90875a7f0f79c384627bafb2", "0000000000000000", "2269552ab0f85ca6"},
    {"RFC 2268 #8", kCipherRc2, 264, 129, "88bca90e90875a7f0f79c384627bafb216f80a6f85920584c42fceb0be255daf1e",
     "0000000000000000", "5b78d3a43dfff1f1"},
    {"Blowfish zero", kCipherBlowfish2, 64, 0, "0000000000000000", "0000000000000000", "4ef997456198dd78"},
    {"Blowfish ones", kCipherBlowfish2, 64, 0, "ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
    {"Blowfish 0123", kCipherBlowfish2, 64, 0, "0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
    {"Twofish 128", kCipherTwofish, 128, 0, "00000000000000000000000000000000", "00000000000000000000000000000000",
     "9f589f5cf6122c32b6bfec2f2ae8c35a"},
    {"Twofish 192", kCipherTwofish, 192, 0, "0123456789abcdeffedcba98765432100011223344556677",
     "00000000000000000000000000000000", "cfd1d2e5a9be9cdf501f13b892bd2248"},
    {"Twofish 256", kCipherTwofish, 256, 0, "0123456789abcdeffedcba987654321000112233445566778899aabbccddeeff",
     "00000000000000000000000000000000", "37527be0052334b89f0cfccae87cfa20"},
};

TEST(CipherVectors, EcbDecryptionMatchesPublishedValues)
{
    for (const CipherVector& v : kCipherVectors) {
        SCOPED_TRACE(v.what);
        auto e = makeEngine(v.alg);
        e->setKeyLength(v.keyBits);
        DataBuffer key, in;
        fill(key, v.key);
        fill(in, v.cipher);
        e->setSecretKey(key);
        // RC2 has a limit on the effective key bits that is separate from the number of key bytes,
        // and the common interface has no argument for it. Row #8, for example, passes 264 / 8 =
        // 33 bytes with a limit of 129 bits. This call must come after setSecretKey, whose key
        // setup it replaces.
        if (v.effectiveBits)
            static_cast<MailRc2*>(e.get())->SetKey(key, (unsigned)v.keyBits / 8, (unsigned)v.effectiveBits);
        e->setMode(kModeEcb);
        e->setPaddingScheme(2); // no padding
        LogNull log;
        // The engine hands over a new buffer that the caller must delete, or null on failure. That
        // is why each result goes straight into a unique_ptr and is tested before it is read.
        std::unique_ptr<DataBuffer> out(e->decryptAll(in, log));
        ASSERT_TRUE(out);
        EXPECT_EQ(hex(*out), v.plain);
    }
}

TEST(CipherVectors, OlderBlowfishReadsHalvesLittleEndian)
{
    // The same vector with every 4-byte half reversed.
    Blowfish e;
    e.setKeyLength(64);
    DataBuffer key, in;
    fill(key, "0123456789abcdef");
    // Derived from the "Blowfish 0123" row: 61f9c380 2281b096 becomes 80c3f961 96b08122. The
    // plaintext consists of equal bytes, so reversing its halves does not change it and the
    // expected value stays the same.
    fill(in, "80c3f96196b08122");
    e.setSecretKey(key);
    e.setPaddingScheme(2);
    LogNull log;
    std::unique_ptr<DataBuffer> out(e.decryptAll(in, log));
    ASSERT_TRUE(out);
    EXPECT_EQ(hex(*out), "1111111111111111");
    // It has no chaining modes.
    static_cast<CipherEngine&>(e).setMode(kModeCbc);
    EXPECT_EQ(e.decryptAll(in, log), nullptr);
}

TEST(CipherVectors, Arc4StreamAndChunks)
{
    struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
    };
    for (const auto& c : cases) {
        DataBuffer key, in;
        key.appendStr(c.key);
        fill(in, c.cipher);
        MailArc4 whole;
        // Decryption is the same XOR with the keystream as encryption, so there is one call for
        // both directions. Setting the key also fixes the start of the keystream, which is why the
        // split run below uses an object of its own.
        whole.SetKey(key, key.getSize());
        std::unique_ptr<DataBuffer> out(whole.cryptBytes(in));
        EXPECT_EQ(std::string((const char*)out->getData(), out->getSize()), c.plain);

        // Two chunks continue the keystream.
        MailArc4 split;
        split.SetKey(key, key.getSize());
        DataBuffer a, b;
        // Each ciphertext must be longer than 4 bytes for the second chunk to hold anything; the
        // shortest, "pedia", leaves one byte.
        a.appendRange(in, 0, 4);
        b.appendRange(in, 4, in.getSize() - 4);
        // The two initialisers run from left to right, so the first chunk takes keystream bytes 0
        // to 3 and the second goes on from byte 4. Swapping them would decrypt both chunks with
        // the wrong bytes.
        std::unique_ptr<DataBuffer> o1(split.cryptBytes(a)), o2(split.cryptBytes(b));
        o1->appendBuffer(*o2);
        EXPECT_TRUE(o1->equals(*out));
    }
}

TEST(CipherVectors, Arc4DropSkipsTheFirst1536KeystreamBytes)
{
    DataBuffer key, zeros;
    key.appendStr("Key");
    // Zero bytes XORed with the keystream give the keystream itself. 1537 of them reach index
    // 1536, the first byte left after the drop, and that must equal the first byte the other
    // object produces.
    zeros.appendCharN(0, 1537);
    MailArc4 plain;
    plain.SetKey(key, 3);
    std::unique_ptr<DataBuffer> stream(plain.cryptBytes(zeros));
    MailArc4 dropped;
    dropped.SetKey(key, 3);
    dropped.DropInitialKeystream();
    DataBuffer one;
    one.appendChar(0);
    std::unique_ptr<DataBuffer> b(dropped.cryptBytes(one));
    EXPECT_EQ(b->getData()[0], stream->getData()[1536]);
}


// Encrypts with the engine's own inverse where there is one: for the mode
// tests the AES forward direction is not needed; Blowfish2 and DES have one.
TEST(CipherModes, CbcAndCfbRoundTripThroughChunkedFeeds)
{
    // The 24-byte key below serves both algorithms, and both work on 8-byte blocks, so one set of
    // steps builds the ciphertext for either.
    for (int alg : {kCipherDes, kCipherBlowfish2}) {
        for (int mode : {kModeCbc, kModeCfb}) {
            SCOPED_TRACE(alg * 10 + mode);
            // Ciphertext made by running the forward direction by hand.
            DataBuffer key, iv;
            fill(key, "0123456789abcdeffedcba98765432100011223344556677");
            fill(iv, "a1a2a3a4a5a6a7a8");
            std::string msg = "The quick brown fox jumps over the lazy dog.";
            // Each padding byte holds the number of padding bytes. The message has 44 characters,
            // so 8 - 44 % 8 = 4 bytes of value 4 make 48, or six blocks. A message that already
            // filled its last block would get a whole block of eights.
            unsigned padLen = 8 - msg.size() % 8;
            std::string plain = msg + std::string(padLen, (char)padLen);
            // A helper engine encrypting single blocks via CFB-decrypt identity:
            // in CFB, c_i = p_i XOR E(c_{i-1}); decrypting all-zero ciphertext
            // yields the keystream for a zero chain, so build it block by block.
            auto enc = makeEngine(alg);
            enc->setKeyLength(192);
            enc->setSecretKey(key);
            // The helper must return its output untouched: with a padding check, the keystream's
            // last byte would be taken for a pad length.
            enc->setPaddingScheme(2);
            enc->setMode(kModeCfb);
            DataBuffer cipher;
            // Holds the previous ciphertext block in both modes and starts as the IV. It has to be
            // updated after each block, or the next one would be chained to the wrong value.
            std::vector<uint8_t> chain(iv.getData(), iv.getData() + 8);
            for (size_t off = 0; off < plain.size(); off += 8) {
                // The padded text is a multiple of 8 long, so this comes out as 8 on each pass
                // here.
                size_t len = plain.size() - off < 8 ? plain.size() - off : 8;
                uint8_t block[8];
                if (mode == kModeCfb) {
                    // E(chain) = CFB-decrypt of a zero block with IV = chain.
                    enc->setIV(chain.data(), 8);
                    DataBuffer z;
                    z.appendCharN(0, 8);
                    LogNull l;
                    std::unique_ptr<DataBuffer> ks(enc->decryptAll(z, l));
                    for (size_t i = 0; i < len; ++i)
                        block[i] = (uint8_t)plain[off + i] ^ ks->getData()[i];
                    chain.assign(block, block + 8);
                } else {
                    // CBC: c_i = E(p_i XOR c_{i-1}) = CFB keystream with IV = p_i XOR c_{i-1}.
                    uint8_t x[8];
                    for (int i = 0; i < 8; ++i)
                        x[i] = (uint8_t)plain[off + i] ^ chain[i];
                    enc->setIV(x, 8);
                    DataBuffer z;
                    z.appendCharN(0, 8);
                    LogNull l;
                    std::unique_ptr<DataBuffer> ks(enc->decryptAll(z, l));
                    memcpy(block, ks->getData(), 8);
                    chain.assign(block, block + 8);
                }
                cipher.append(block, (unsigned)len);
            }

            auto dec = makeEngine(alg);
            dec->setKeyLength(192);
            dec->setSecretKey(key);
            // The decrypting engine is separate from the helper, whose IV changes with each block.
            // It gets the message's IV, and padding scheme 0, which checks and removes the four
            // padding bytes.
            dec->setIV(iv);
            dec->setMode(mode);
            dec->setPaddingScheme(0);
            LogNull log;
            std::unique_ptr<DataBuffer> whole(dec->decryptAll(cipher, log));
            ASSERT_TRUE(whole);
            EXPECT_EQ(std::string((const char*)whole->getData(), whole->getSize()), msg);

            // Any split of the input gives the same plaintext (DES left the last block as its
            // IV: the chunks start from the message's IV again).
            for (unsigned first : {1u, 5u, 8u, 16u, 20u}) {
                dec->setIV(iv);
                DataBuffer a, b, c;
                unsigned n = cipher.getSize();
                // The middle chunk has 9 bytes, one more than a block, so it cannot fit the block
                // grid at both ends. With first = 1 the chunks cover bytes 0, 1 to 9 and 10 to 47,
                // and the engine has to carry partial blocks across both joins.
                unsigned second = first + 9 < n ? first + 9 : n;
                a.appendRange(cipher, 0, first);
                b.appendRange(cipher, first, second - first);
                c.appendRange(cipher, second, n - second);
                std::unique_ptr<DataBuffer> o1(dec->decryptFirstChunk(a, log));
                std::unique_ptr<DataBuffer> o2(dec->decryptMiddleChunk(b, log));
                std::unique_ptr<DataBuffer> o3(dec->decryptLastChunk(c, log));
                // A chunk too short to complete a block, like the one of a single byte, must still
                // give a buffer; null is kept for failure.
                ASSERT_TRUE(o1 && o2 && o3);
                // Only the joined output is compared, so the engine is free to hold bytes back and
                // deliver them with a later chunk.
                o1->appendBuffer(*o2);
                o1->appendBuffer(*o3);
                EXPECT_TRUE(o1->equals(*whole)) << first;
            }
        }
    }
}

TEST(CipherModes, BadInputFailsInsteadOfReturningGarbage)
{
    DataBuffer key, in;
    fill(key, "000102030405060708090a0b0c0d0e0f");
    // FIPS-197 C.1 ciphertext: its plaintext ends in 0xff, not a valid pad.
    fill(in, "69c4e0d86a7b0430d8cdb78070b4c55a");
    Rijndael aes;
    aes.setKeyLength(128);
    aes.setSecretKey(key);
    aes.setMode(kModeEcb);
    aes.setPaddingScheme(0);
    LogNull log;
    EXPECT_EQ(aes.decryptAll(in, log), nullptr);

    // A partial trailing block is rejected, in one piece and in chunks.
    DataBuffer partial;
    partial.appendBuffer(in);
    partial.appendStr("abcd");
    // Without a padding check, the only thing left to fail is the length: 16 bytes and the four of
    // "abcd".
    aes.setPaddingScheme(2);
    EXPECT_EQ(aes.decryptAll(partial, log), nullptr);
    // The first chunk succeeds with 20 bytes because more input could still complete the second
    // block. The error can be known only at the last chunk, which adds nothing and leaves four
    // bytes over.
    std::unique_ptr<DataBuffer> first(aes.decryptFirstChunk(partial, log));
    ASSERT_TRUE(first);
    DataBuffer none;
    EXPECT_EQ(aes.decryptLastChunk(none, log), nullptr);
    // A middle chunk without a first is refused.
    EXPECT_EQ(aes.decryptMiddleChunk(in, log), nullptr);

    // AES has no CFB mode: asking for it fails rather than running CBC.
    aes.setMode(kModeCfb);
    EXPECT_EQ(aes.decryptAll(in, log), nullptr);

    // An empty input is an empty plaintext.
    aes.setMode(kModeCbc);
    std::unique_ptr<DataBuffer> empty(aes.decryptAll(none, log));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getSize(), 0u);
}

TEST(CipherModes, ShortKeysAndIvsAreZeroFilledAndCallerBuffersUntouched)
{
    // A 5-byte DES key is the key followed by three zero bytes.
    DataBuffer shortKey, longKey, in;
    fill(shortKey, "0102030405");
    fill(longKey, "0102030405000000");
    fill(in, "85e813540f0ab405");
    LogNull log;
    std::string results[2];
    // The two passes differ in the key alone: five bytes in the first, the same five and three
    // zeros in the second. Each uses a new engine, so no key or chain is carried over.
    for (int i = 0; i < 2; ++i) {
        MailDes des;
        des.SetKey(i ? longKey : shortKey, 56, log);
        des.SetCipherMode(kModeCbc);
        DataBuffer shortIv;
        fill(shortIv, "0102");
        des.SetIv(shortIv); // shorter than a block: ignored
        des.SetPaddingScheme(2);
        std::unique_ptr<DataBuffer> out(des.DecryptAll(in, log));
        ASSERT_TRUE(out);
        results[i] = hex(*out);
    }
    EXPECT_EQ(results[0], results[1]);
    // The engine must extend a short key in storage of its own; the caller's key still has its
    // five bytes and the input is unchanged.
    EXPECT_EQ(shortKey.getSize(), 5u);
    EXPECT_EQ(hex(in), "85e813540f0ab405");

    // Two-key triple DES with K1 = K2 is single DES with K1.
    DataBuffer k2, k1;
    fill(k2, "133457799bbcdff1133457799bbcdff1");
    fill(k1, "133457799bbcdff1");
    MailDes tdes, des;
    // Two-key decryption is D(K1), then E(K2), then D(K1). With equal keys the first two steps
    // cancel out and one D(K1) remains. The other engine is given 40 bits with an 8-byte key and
    // still has to act as ordinary single DES.
    tdes.SetKey(k2, 128, log);
    des.SetKey(k1, 40, log);
    for (MailDes* e : {&tdes, &des}) {
        e->SetCipherMode(kModeEcb);
        e->SetPaddingScheme(2);
    }
    std::unique_ptr<DataBuffer> a(tdes.DecryptAll(in, log)), b(des.DecryptAll(in, log));
    EXPECT_EQ(hex(*a), "0123456789abcdef");
    EXPECT_EQ(hex(*b), "0123456789abcdef");
}

// DES and RC2 take an IV only when it fills a block, and a one-shot decryption leaves its last
// ciphertext block as their IV; Blowfish2 and AES keep the IV they were given.
TEST(CipherModes, WhichEnginesTakeShortIvsAndCarryTheChainIntoTheirIv)
{
    struct Case {
        int alg;
        int keyBits;
        const char* key;
        const char* plain;
        const char* cipher;
        // The two flags state what is expected of the engine: the first, that a 2-byte IV leaves
        // the earlier one in place; the second, that a second one-shot call starts from the last
        // ciphertext block.
        bool ignoresShortIv;
        bool chainBecomesIv;
    } cases[] = {
        {kCipherDes, 56, "133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405", true, true},
        {kCipherRc2, 64, "3000000000000000", "1000000000000001", "30649edf9be7d2c2", true, true},
        {kCipherBlowfish2, 64, "0123456789abcdef", "1111111111111111", "61f9c3802281b096", false, false},
        {kCipherAes, 128, "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a", false, false},
    };
    // Gives the expected CBC result for a single block, which is its ECB plaintext XORed with the
    // IV. The result is as long as the first argument, so of a 16-byte IV an 8-byte block uses the
    // first eight bytes. The second argument must not be empty, as its size is the divisor.
    auto xorHex = [](const std::string& a, const std::string& b) {
        auto x = unhex(a), y = unhex(b);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] ^= y[i % y.size()];
        return hex(x.data(), x.size());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alg);
        DataBuffer key, in;
        fill(key, c.key);
        fill(in, c.cipher);
        auto e = makeEngine(c.alg);
        e->setKeyLength(c.keyBits);
        e->setSecretKey(key);
        if (c.alg == kCipherRc2)
            static_cast<MailRc2&>(*e).SetKey(key, (unsigned)c.keyBits / 8, 64);
        e->setMode(kModeCbc);
        e->setPaddingScheme(2);
        const std::string iv = "a1a2a3a4a5a6a7a8a9aaabacadaeafa0";
        const std::vector<uint8_t> ivBytes = unhex(iv);
        e->setIV(ivBytes.data(), 16);
        // An engine that accepts this fills it up with zeros to 01 02 00 and so on, while one that
        // ignores it keeps the IV from the line above. The first result tells the two apart.
        e->setIV("\x01\x02", 2);
        LogNull log;
        std::unique_ptr<DataBuffer> first(e->decryptAll(in, log));
        ASSERT_TRUE(first);
        EXPECT_EQ(hex(*first), xorHex(c.plain, c.ignoresShortIv ? iv : "01020000000000000000000000000000"));
        // The same input again, with no new IV. Where the chain becomes the IV, that IV is the
        // input itself, being a single block, so the expected result is plaintext XOR ciphertext:
        // for DES the first byte is 01 XOR 85 = 84. The other engines repeat the first result.
        std::unique_ptr<DataBuffer> second(e->decryptAll(in, log));
        ASSERT_TRUE(second);
        EXPECT_EQ(hex(*second), c.chainBecomesIv ? xorHex(c.plain, c.cipher) : hex(*first));
    }
}

// DES and Blowfish2 start in ECB; DES completes a partial CFB block with zeros on a copy of the
// input and keeps the completed length.
TEST(CipherModes, DesAndBlowfish2StartInEcbAndDesCompletesAPartialCfbBlock)
{
    LogNull log;
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
        std::unique_ptr<CipherEngine> engine;
    } cases[] = {{"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405", makeEngine(kCipherDes)},
                 {"0123456789abcdef", "1111111111111111", "61f9c3802281b096", makeEngine(kCipherBlowfish2)}};
    // The loop variable has to be a reference, because each case owns its engine through a
    // unique_ptr and cannot be copied.
    for (Case& c : cases) {
        DataBuffer key, in;
        fill(key, c.key);
        // Two equal blocks show the mode, which is left unset on purpose: ECB decrypts both to the
        // same plaintext, whereas CBC would XOR the second with the first ciphertext block.
        fill(in, std::string(c.cipher) + c.cipher);
        c.engine->setKeyLength(64);
        c.engine->setSecretKey(key);
        c.engine->setPaddingScheme(2);
        std::unique_ptr<DataBuffer> out(c.engine->decryptAll(in, log));
        ASSERT_TRUE(out) << c.key;
        EXPECT_EQ(hex(*out), std::string(c.plain) + c.plain) << c.key;
    }

    MailDes des;
    DataBuffer key, in;
    fill(key, "133457799bbcdff1");
    // 20 bytes are two blocks and a half. The output has the 24 bytes of three blocks, while the
    // caller's buffer must stay at 20.
    fill(in, "000102030405060708090a0b0c0d0e0f10111213");
    des.SetKey(key, 56, log);
    des.SetCipherMode(kModeCfb);
    des.SetPaddingScheme(2);
    std::unique_ptr<DataBuffer> out(des.DecryptAll(in, log));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->getSize(), 24u);
    EXPECT_EQ(in.getSize(), 20u);
}

TEST(CipherNames, NamesChooseAlgorithmsAndUnknownNamesFail)
{
    // The rows fix the matching rules: case and surrounding spaces do not matter, a key size may
    // follow the name as in "aes-128", and the spelling "rjindael" counts as AES. Names with a
    // mode, such as "rc2-cbc", are not taken apart. "none" is a valid choice with an id of its
    // own, distinct from an unknown name.
    struct {
        const char* name;
        int id;
    } cases[] = {
        {"AES", kCipherAes},          {" Rijndael ", kCipherAes},  {"rjindael", kCipherAes},
        {"aes-128", kCipherAes},      {"Triple-DES", kCipherDes},  {"3DES", kCipherDes},
        {"RC4-40", kCipherArc4},      {"ARCFOUR", kCipherArc4},    {"blowfish2", kCipherBlowfish2},
        {"Blowfish", kCipherBlowfishOld}, {"twofish", kCipherTwofish}, {"rc2", kCipherRc2},
        {"pbes2", kCipherPbes2},      {"none", kCipherNone},
        {"rc2-cbc", kCipherUnknown},  {"des-ede3-cbc", kCipherUnknown}, {"", kCipherUnknown},
        {"serpent", kCipherUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CipherAlg::idFromName(c.name), c.id) << c.name;
}

// What the engines log for inputs they cannot decrypt: AES an input shorter than a block or
// empty, Blowfish2 a length that is no multiple of 8.
TEST(CipherModes, ShortInputsAreReportedInTheEnginesOwnWords)
{
    // Returns a std::string copy, since the StringBuffer it reads from ends with the call.
    auto logged = [](Logger& log) {
        StringBuffer sb;
        log.getLogText(sb);
        return std::string(sb.getString());
    };
    DataBuffer key, five, twelve, none;
    fill(key, "000102030405060708090a0b0c0d0e0f");
    fill(five, "0102030405");
    fill(twelve, "000102030405060708090a0b");
    Rijndael aes;
    aes.setKeyLength(128);
    aes.setSecretKey(key);
    // Each call below logs into a logger of its own, so a text found there cannot come from an
    // earlier failure.
    Logger shortLog;
    EXPECT_EQ(aes.decryptAll(five, shortLog), nullptr);
    EXPECT_NE(logged(shortLog).find("Decryption failed"), std::string::npos) << logged(shortLog);
    EXPECT_NE(logged(shortLog).find("error_code"), std::string::npos) << logged(shortLog);
    Logger emptyLog;
    // Empty input is a success with an empty result, yet it leaves a note in the log. A caller
    // therefore has to judge by the returned pointer and not by whether something was logged.
    std::unique_ptr<DataBuffer> empty(aes.decryptAll(none, emptyLog));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getSize(), 0u);
    EXPECT_NE(logged(emptyLog).find("Input data size is 0."), std::string::npos) << logged(emptyLog);

    Blowfish2 bf;
    bf.setKeyLength(128);
    bf.setSecretKey(key);
    bf.setEcbMode();
    Logger bfLog;
    EXPECT_EQ(bf.decryptAll(twelve, bfLog), nullptr);
    EXPECT_NE(logged(bfLog).find("Blowfish2 input size not a multiple of 8 (the blowfish block size)"),
              std::string::npos)
        << logged(bfLog);
    EXPECT_NE(logged(bfLog).find("inputSizeInBytes"), std::string::npos);
    // CFB takes whole blocks too.
    bf.setCfbMode();
    Logger cfbLog;
    // The same 12 bytes fail here although DES in CFB mode completes a partial block with zeros.
    EXPECT_EQ(bf.decryptAll(twelve, cfbLog), nullptr);
    EXPECT_NE(logged(cfbLog).find("inputSizeInBytes"), std::string::npos) << logged(cfbLog);
}

// Twofish in CBC without an IV of the caller's starts from its own preset IV, not from zeros:
// only the first block differs from a decryption with a zero IV.
TEST(CipherModes, TwofishCbcWithoutAnIvUsesItsPresetIv)
{
    DataBuffer key, in, zeroIv;
    fill(key, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    for (int i = 0; i < 48; ++i)
        in.appendChar((unsigned char)(i * 13 + 7));
    zeroIv.appendCharN(0, 16);
    std::string plain[2];
    // The first pass leaves the IV alone and the second sets 16 zero bytes; key, mode, padding and
    // input are the same, so a difference in the output comes from the IV.
    for (int withIv = 0; withIv < 2; ++withIv) {
        TwoFish tf;
        tf.setKeyLength(256);
        tf.setSecretKey(key);
        tf.setCbcMode();
        tf.setPaddingScheme(2);
        if (withIv)
            tf.setIV(zeroIv);
        LogNull log;
        std::unique_ptr<DataBuffer> out(tf.decryptAll(in, log));
        ASSERT_TRUE(out);
        plain[withIv] = hex(*out);
    }
    // The three 16-byte blocks make 48 bytes, or 96 hex digits, so the first 32 digits are block
    // one. In CBC the IV enters only that block; later ones are XORed with the ciphertext before
    // them, which is the same in both passes.
    ASSERT_EQ(plain[0].size(), 96u);
    EXPECT_NE(plain[0].substr(0, 32), plain[1].substr(0, 32));
    EXPECT_EQ(plain[0].substr(32), plain[1].substr(32));
}

TEST(CipherModes, KeyLengthsAreClampedAsEachEngineSupports)
{
    Rijndael aes;
    // AES and Twofish go up to the next length they support, so 129 becomes 192. Blowfish2 goes
    // down to whole bytes, 129 to 128, and keeps within 32 to 448. The older Blowfish starts at
    // 40.
    EXPECT_EQ(aes.setKeyLength(0), 128);
    EXPECT_EQ(aes.setKeyLength(129), 192);
    EXPECT_EQ(aes.setKeyLength(193), 256);
    TwoFish tf;
    EXPECT_EQ(tf.setKeyLength(128), 128);
    EXPECT_EQ(tf.setKeyLength(129), 192);
    Blowfish2 bf2;
    EXPECT_EQ(bf2.setKeyLength(8), 32);
    EXPECT_EQ(bf2.setKeyLength(129), 128);
    EXPECT_EQ(bf2.setKeyLength(1000), 448);
    Blowfish bf;
    EXPECT_EQ(bf.setKeyLength(8), 40);
    MailDes des;
    DataBuffer desKey;
    LogNull log;
    // DES takes the largest of 56, 112 and 168 that the request reaches, which is why the pairs
    // sit on both sides of each step. The key is left empty, as the length follows from the bit
    // count alone.
    for (const auto& c : {std::make_pair(111, 56), std::make_pair(112, 112), std::make_pair(167, 112),
                          std::make_pair(168, 168)}) {
        des.SetKey(desKey, c.first, log);
        EXPECT_EQ(des.getKeyLength(), c.second) << c.first;
    }
}

} // namespace

namespace {

// The AES instructions (where the processor has them) and the table code
// give the same plaintext, in ECB and CBC, whole and in chunks.
TEST(CipherModes, AesHardwareAndTablePathsAgree)
{
    DataBuffer key, iv, in;
    for (int i = 0; i < 32; ++i)
        key.appendChar((unsigned char)(i * 7 + 1));
    for (int i = 0; i < 16; ++i)
        iv.appendChar((unsigned char)(200 - i));
    // 37 blocks are two runs of sixteen and five more, so the input has both full runs and a
    // remainder.
    for (int i = 0; i < 16 * 37; ++i)
        in.appendChar((unsigned char)(i * 31 + 5));
    for (int bits : {128, 192, 256}) {
        for (int mode : {kModeCbc, kModeEcb}) {
            SCOPED_TRACE(bits * 10 + mode);
            std::string results[2];
            for (int hw = 0; hw < 2; ++hw) {
                // The switch is static and applies to the class, not to one object, so it is set
                // before the engine is created. Where the processor lacks the instructions, both
                // passes use the table code and agree trivially.
                Rijndael::setHardwareAllowed(hw == 1);
                Rijndael aes;
                aes.setKeyLength(bits);
                aes.setSecretKey(key);
                aes.setIV(iv);
                aes.setMode(mode);
                aes.setPaddingScheme(2);
                LogNull log;
                std::unique_ptr<DataBuffer> whole(aes.decryptAll(in, log));
                ASSERT_TRUE(whole);
                // Splits before and after the first run of sixteen blocks: the chain must pass
                // from whichever path decrypted the first chunk to the second.
                for (unsigned split : {16u * 5 + 3, 16u * 20 + 3}) {
                    DataBuffer a, b;
                    // The splits fall at bytes 83 and 323, three bytes into a block, so the second
                    // call must first complete the block the first one left open.
                    a.appendRange(in, 0, split);
                    b.appendRange(in, split, in.getSize() - split);
                    // No IV is set again between the runs. This relies on AES keeping the IV it
                    // was given after a decryption; with DES each run would need it anew. The
                    // initialisers run in order, first chunk before last.
                    std::unique_ptr<DataBuffer> o1(aes.decryptFirstChunk(a, log)), o2(aes.decryptLastChunk(b, log));
                    ASSERT_TRUE(o1 && o2);
                    o1->appendBuffer(*o2);
                    EXPECT_TRUE(o1->equals(*whole)) << split;
                }
                results[hw] = hex(*whole);
            }
            EXPECT_EQ(results[0], results[1]);
        }
    }
    // Later tests in the same process share the static switch, so it is left on.
    Rijndael::setHardwareAllowed(true);
}

} // namespace
