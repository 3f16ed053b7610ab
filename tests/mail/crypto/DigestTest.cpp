/*
 * Checks digest, HMAC and password-derivation code against known answers and against itself. Most
 * messages pass through streamed(), which runs one algorithm's start, update and final steps at a
 * chosen piece size and returns hex, so one expected string tests the buffering between updates as
 * well as the rounds. ShaHardware::setAllowed is shared state that picks the processor's SHA
 * instructions or the portable rounds; ShaPaths sets it for a scope and allows the hardware again
 * on leaving. The later tests call the one-shot, by-id, HMAC and key-derivation entry points and
 * pin down which of them append to the output, which replace it, and how they refuse input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DataBuffer.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"
#include "crypto/DigestAlg.h"
#include "crypto/Md2.h"
#include "crypto/Md5.h"
#include "crypto/Sha1.h"
#include "crypto/Sha2.h"
#include "crypto/ShaHardware.h"
#include "HexText.h"

namespace {

// Round parentheses select the count-and-character constructor. The string is built once and the
// vector table points to it, so its rows don't each carry a megabyte.
const std::string kMillionA(1000000, 'a');
// 56 bytes, or 448 bits: with the padding byte and the 8-byte length that makes 65, one more than
// a 64-byte block, so the padding spills into a second block.
const std::string k448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// 112 bytes, or 896 bits, the same edge for the 128-byte blocks of SHA-384 and SHA-512: 112 + 1 +
// 16 = 129, which forces an extra padding block.
const std::string k896 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

// streamed() sends the last three values to its default branch, where whatever is neither kSha256
// nor kSha384 becomes SHA-512. A new algorithm therefore needs its own case there.
enum Alg { kMd2, kMd5, kSha1, kSha256, kSha384, kSha512 };

// Streams the message through the object in pieces of the given size (0: whole).
std::string streamed(Alg alg, const std::string& msg, size_t piece) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(msg.data());
    size_t n = msg.size();
    // A generic lambda, so the hash classes need no common base: an update() taking a pointer and
    // a 32-bit length is enough.
    auto feed = [&](auto& obj) {
        // Zero needs its own path because the loop below would never advance with a step of 0. It
        // also means an empty message gets one update of length 0 here, while with other piece
        // sizes it gets no update at all.
        if (piece == 0) {
            obj.update(p, static_cast<uint32_t>(n));
            return;
        }
        // The last piece is cut to what is left: 200 bytes in pieces of 65 go in as 65, 65, 65 and
        // 5. Since off < n inside the loop, the unsigned n - off can't wrap.
        for (size_t off = 0; off < n; off += piece)
            obj.update(p + off, static_cast<uint32_t>(n - off < piece ? n - off : piece));
    };
    switch (alg) {
        case kMd2: {
            Md2 md;
            md.init();
            feed(md);
            // MD2 hands its digest over in a DataBuffer, unlike the other branches, which fill a
            // raw array that must be large enough beforehand.
            DataBuffer out;
            md.final(out);
            return hex(out);
        }
        case kMd5: {
            Md5 md;
            md.init();
            feed(md);
            unsigned char d[16];
            md.final(d);
            return hex(d, 16);
        }
        case kSha1: {
            Sha1 sha;
            sha.init();
            feed(sha);
            unsigned char d[20];
            sha.finalRaw(d);
            return hex(d, 20);
        }
        default: {
            // The factories return a raw pointer that the unique_ptr takes over. No init() is
            // called on this branch: the object can be fed as soon as it is created.
            std::unique_ptr<Sha2> sha(alg == kSha256 ? Sha2::createSha256()
                                      : alg == kSha384 ? Sha2::createSha384()
                                                       : Sha2::createSha512());
            feed(*sha);
            // Sized for the longest of the three digests, SHA-512. digestLength() then limits the
            // hex to the 32, 48 or 64 bytes that belong to the algorithm, so the unfilled tail is
            // not read.
            unsigned char d[64];
            sha->final(d);
            return hex(d, sha->digestLength());
        }
    }
}

// One known answer. A row sets either message or literal and leaves the other null; the reader
// tests message first.
struct DigestVector {
    Alg alg;
    // Points at one of the long strings above, which must outlive the table.
    const std::string* message;
    // Read when message is null, so it must be non-null in such a row, even for the empty message.
    const char* literal;
    // Lower-case hex, because it is compared as text with what hex() returns.
    const char* digest;
};

// k448 is paired with the hashes that use 64-byte blocks and k896 with those that use 128-byte
// blocks, so each meets its own padding edge. The million-byte rows add long runs of whole blocks.
const DigestVector kDigestVectors[] = {
    {kMd2, nullptr, "", "8350e5a3e24c153df2275c9f80692773"},
    {kMd2, nullptr, "a", "32ec01ec4a6dac72c0ab96fb34c0b5d1"},
    {kMd2, nullptr, "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
    {kMd2, nullptr, "message digest", "ab4f496bfb2a530b219ff33031fe06b0"},
    {kMd2, nullptr, "abcdefghijklmnopqrstuvwxyz", "4e8ddff3650292ab5a4108c3aa47940b"},
    {kMd2, nullptr, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "da33def2a42df13975352846c30338cd"},
    {kMd2, nullptr, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "d5976f79d83d3a0dc9806c3c66f3efd8"},
    {kMd5, nullptr, "", "d41d8cd98f00b204e9800998ecf8427e"},
    {kMd5, nullptr, "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {kMd5, nullptr, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {kMd5, nullptr, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {kMd5, &kMillionA, nullptr, "7707d6ae4e027c70eea2a935c2296f21"},
    {kSha1, nullptr, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {kSha1, nullptr, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {kSha1, &k448, nullptr, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {kSha1, &kMillionA, nullptr, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {kSha256, nullptr, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {kSha256, nullptr, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {kSha256, &k448, nullptr, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {kSha256, &kMillionA, nullptr, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {kSha384, nullptr, "",
     "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
    {kSha384, nullptr, "abc",
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {kSha384, &k896, nullptr,
     "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
    {kSha384, &kMillionA, nullptr,
     "9d0e1809716474cb086e834e310a4a1ced149e9c00f248527972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985"},
    {kSha512, nullptr, "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce8"
     "0e2a9ac94fa54ca49f"},
    {kSha512, &k896, nullptr,
     "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd2654"
     "5e96e55b874be909"},
    {kSha512, &kMillionA, nullptr,
     "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e"
     "4eadb217ad8cc09b"},
};
}  // namespace

// SHA-1 and SHA-256 run on the processor's SHA instructions where it has them; the portable
// rounds are checked too, switched on by hand, whatever the processor.
class ShaPaths {
public:
    // Changes the switch for the whole program, not just for objects made in this scope, so the
    // object has to live as long as the hashing it is meant to steer.
    explicit ShaPaths(bool hardware) { ShaHardware::setAllowed(hardware); }
    // Goes back to allowed rather than to the earlier setting. Nested objects would therefore not
    // restore the outer one's choice: after an inner one ends, the hardware is allowed even if the
    // outer asked for false.
    ~ShaPaths() { ShaHardware::setAllowed(true); }
};

TEST(Digests, PublishedVectorsWholeAndInPieces) {
    // The portable rounds go first, then the instructions. On a processor without them the second
    // pass runs the portable rounds again and still has to match.
    for (bool hardware : {false, true}) {
        ShaPaths paths(hardware);
        // Being usable takes both permission and presence, so false is expected in the first pass
        // on any machine.
        EXPECT_EQ(ShaHardware::usable(), hardware && ShaHardware::available());
        for (const DigestVector& v : kDigestVectors) {
            std::string msg = v.message ? *v.message : std::string(v.literal);
            bool big = msg.size() > 100000;
            // 63, 64 and 65 sit just below, on and just above a 64-byte block; 200 covers more
            // than one block of either size and leaves a remainder; 1 fills the buffer byte by
            // byte.
            const size_t pieces[] = {0, 1, 63, 64, 65, 200};
            for (size_t piece : pieces) {
                if (big && piece == 1) continue;  // a million one-byte updates prove nothing more
                EXPECT_EQ(streamed(v.alg, msg, piece), v.digest)
                    << "alg " << v.alg << " len " << msg.size() << " piece " << piece << " hardware " << hardware;
            }
        }
    }
}

// Every length around the block and padding edges, fed whole and in uneven pieces, gives the
// same digest on both paths (the hardware one only where the processor has it).
TEST(Digests, ShaInstructionsAndPortableRoundsAgree) {
    std::string msg;
    // 37 is odd, so i * 37 alone would run through all 256 byte values and then repeat. The i >> 3
    // term shifts each later run of 256 by 32, so blocks at different offsets hold different data.
    for (int i = 0; i < 700; ++i) msg += static_cast<char>(i * 37 + (i >> 3));
    int compared = 0;
    // Steps by one up to 200, past three 64-byte blocks, then by 61: 261, 322 and so on to 688. As
    // 61 is no divisor of 64, the longer lengths end at varying places in a block.
    for (size_t len = 0; len <= msg.size(); len += (len < 200 ? 1 : 61)) {
        std::string part = msg.substr(0, len);
        for (Alg alg : {kSha1, kSha256}) {
            std::string portable, fast;
            {
                // The inner scope matters: when it closes, the destructor allows the hardware
                // again, and the digests after it run on the fast path where there is one.
                ShaPaths paths(false);
                portable = streamed(alg, part, 0);
                // 7 does not divide 64, so pieces straddle the block ends and the partial-block
                // buffer is in constant use.
                EXPECT_EQ(streamed(alg, part, 7), portable);
            }
            fast = streamed(alg, part, 0);
            EXPECT_EQ(fast, portable) << "alg " << alg << " len " << len;
            // 130 is two whole blocks and two bytes over, so one update both processes several
            // blocks and leaves a remainder for the next.
            EXPECT_EQ(streamed(alg, part, 130), portable) << "alg " << alg << " len " << len;
            ++compared;
        }
    }
    // Guards against a loop that silently compares little: 201 lengths from 0 to 200 plus 8 longer
    // ones, times two algorithms, gives 418.
    EXPECT_GT(compared, 400);
}

TEST(Digests, OneShotFormsAppend) {
    DataBuffer out;
    out.append("x", 1);
    ASSERT_TRUE(Sha1::digestBytes("abc", 3, out));
    // The one byte already there plus 20 of SHA-1: the digest is added after existing content.
    EXPECT_EQ(out.getSize(), 21u);
    DataBuffer in;
    in.append("abc", 3);
    DataBuffer s256, s384, s512, md2;
    Sha2::sha256Db(in, s256);
    Sha2::sha384Db(in, s384);
    Sha2::sha512Db(in, s512);
    Md2::digestDb(in, md2);
    EXPECT_EQ(hex(s256), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(s384.getSize(), 48u);
    EXPECT_EQ(s512.getSize(), 64u);
    EXPECT_EQ(hex(md2), "da853b0d3f88d99b30283a69e6ded6bb");
    unsigned char d[16];
    Md5::digestSb(StringBuffer("abc"), d);
    EXPECT_EQ(hex(d, 16), "900150983cd24fb0d6963f7d28e17f72");
    Md5::digestDb(in, d);
    EXPECT_EQ(hex(d, 16), "900150983cd24fb0d6963f7d28e17f72");
    // Sha2::final resets, so the object is ready for the next message.
    std::unique_ptr<Sha2> sha(Sha2::createSha256());
    unsigned char d32[32];
    sha->update("abc", 3);
    sha->final(d32);
    sha->update("abc", 3);
    sha->final(d32);
    EXPECT_EQ(hex(d32, 32), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(DigestAlgTest, DigestByIdReplacesTheOutput) {
    // Ids and digest sizes in bytes. 4 and 5 share a length because they are MD2 and MD5.
    struct { int id; unsigned length; } cases[] = {{1, 20}, {2, 48}, {3, 64}, {4, 16}, {5, 16}, {7, 32}};
    for (auto& c : cases) {
        DataBuffer out;
        // Makes replacing visible: if id 1 appended, the size would be 28 instead of 20.
        out.append("previous", 8);
        ASSERT_TRUE(DigestAlg::digest("abc", 3, c.id, out));
        EXPECT_EQ(out.getSize(), c.length) << c.id;
        EXPECT_EQ(DigestAlg::digestLength(c.id), c.length) << c.id;
    }
    // Hashes without an implementation fail instead of becoming SHA-1.
    for (int id : {0, 6, 8, 10, 13, 99}) {
        // digestLength() answers 0 for the same ids that digest() and hmac() refuse, so a length
        // of 0 can be read as "not supported".
        DataBuffer none;
        EXPECT_FALSE(DigestAlg::digest("abc", 3, id, none)) << id;
        EXPECT_EQ(DigestAlg::digestLength(id), 0u) << id;
        EXPECT_FALSE(DigestAlg::hmac("abc", 3, "k", 1, id, none)) << id;
    }
    LogNull log;
    DataBuffer salt, dk;
    salt.append("salt", 4);
    // Count and length are small here, so it is the hash name that makes these calls fail. Both
    // names map to id 0 in idFromName().
    EXPECT_FALSE(Pkcs5::Pbkdf2("pw", "ripemd160", salt, 1, 20, dk, log));
    EXPECT_FALSE(Pkcs5::Pbkdf1("pw", "md4", salt, 1, 16, dk, log));
}

TEST(DigestAlgTest, NamesAndIds) {
    // Lookup ignores case, hyphens and spaces and accepts text after the name, as in
    // "sha1WithRSA". Unknown or empty names give 0. Id 13 is a known name although digest()
    // refuses it.
    struct { const char* name; int id; } cases[] = {
        {"SHA-256", 7}, {"sha 256", 7}, {"SHA256 digest", 7}, {"sha1WithRSA", 1}, {"md4", 0}, {"ripemd160", 0},
        {"", 0},        {"GOST R 34.11-94", 13}, {"MD5", 5}, {"md2", 4}, {"SHA-384", 2}, {"sha512", 3},
    };
    for (auto& c : cases) EXPECT_EQ(DigestAlg::idFromName(c.name), c.id) << c.name;
    // The prefix shows that nameFromId() appends.
    StringBuffer sb("x:");
    EXPECT_TRUE(DigestAlg::nameFromId(13, sb));
    EXPECT_STREQ(sb.getString(), "x:GOST R 34.11-94");
    StringBuffer other;
    // An unknown id returns false yet still writes "sha1", so the return value has to be checked
    // before the text is used.
    EXPECT_FALSE(DigestAlg::nameFromId(0, other));
    EXPECT_STREQ(other.getString(), "sha1");
    StringBuffer h;
    hashAlgorithmName(7, h);
    EXPECT_STREQ(h.getString(), "sha256");
}

TEST(Hmac, PublishedVectors) {
    // Key sizes choose the path. Keys of 16 and 20 bytes are shorter than a block and get padded;
    // 131 bytes exceeds even the 128-byte block of SHA-384 and SHA-512, and 200 exceeds the
    // 64-byte one, so those keys are hashed first.
    struct Case { int id; std::string key; std::string data; const char* mac; } cases[] = {
        {5, std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {1, std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {7, std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {2, std::string(20, '\x0b'), "Hi There",
         "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
        {3, std::string(20, '\x0b'), "Hi There",
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f17"
         "02e696c203a126854"},
        {7, std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {2, std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163f44952"},
        {3, std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0aec"
         "8b915a985d786598"},
        {1, std::string(200, '\xaa'), "data", "ef3bf9fdcf50aab677a1a754504f7f3a8d2cfb3a"},
        {5, std::string(200, '\xaa'), "data", "8ca8ec299d0712ed6b8dfdcdede5f460"},
    };
    for (const Case& c : cases) {
        DataBuffer out;
        // Leftover content has to vanish: the comparison below is with the bare MAC.
        out.append("junk", 4);
        ASSERT_TRUE(DigestAlg::hmac(c.data.data(), static_cast<uint32_t>(c.data.size()), c.key.data(),
                                    static_cast<uint32_t>(c.key.size()), c.id, out));
        EXPECT_EQ(hex(out), c.mac) << "id " << c.id << " key " << c.key.size();
    }
}

TEST(Pbkdf, Pbkdf2Vectors) {
    // The lengths exercise how output blocks are joined and cut: 25 bytes from SHA-1 is 20 + 5, 40
    // from SHA-256 is 32 + 8, 70 from SHA-512 is 64 + 6, and 16 from SHA-1 is the start of the
    // first row's key.
    struct Case { const char* pw; const char* salt; const char* hash; int iters; int dkLen; const char* dk; } cases[] = {
        {"password", "salt", "sha1", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", "sha1", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", "SHA-1", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", "sha1", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"password", "salt", "sha1", 1, 16, "0c11cdaab8fcfbcbab7245b3d2962834"},
        {"password", "salt", "sha256", 2, 40,
         "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43830651afcb5c862f"},
        {"password", "salt", "sha512", 3, 70,
         "b6b07cb2cebf4ad84468391a543824fccffe0e0769dbe6bddf10a65673c4b648e612d44918f9ce9a19a1294cf5140628084ba994c3b21a4e"
         "f4741220b811c633cfc0641fccbc"},
        // From Python's hashlib.pbkdf2_hmac: a password longer than the hash block (hashed
        // first), MD5, and SHA-384 with an empty salt.
        {"ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppassword!!", "salt", "sha256", 3, 32,
         "c09b01eb5e8415c048c6535553d47505987b76d88d61131d6552cbaa5e673b04"},
        {"password", "salt", "md5", 5, 20, "f55010afeecc1f692f51a0211c628a88c2502735"},
        {"ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppassword!!"
         "ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppassword!!",
         "", "sha384", 2, 48,
         "0eb4d2b4c7e4e4c1361a7df4ffd734fec0e7323b12ddef074140dc9dfe57fe6f86abc11f7188720f9874bfdf8201c3ec"},
    };
    for (const auto& c : cases) {
        DataBuffer salt;
        salt.appendStr(c.salt);
        DataBuffer out;
        LogNull log;
        ASSERT_TRUE(Pkcs5::Pbkdf2(c.pw, c.hash, salt, c.iters, c.dkLen, out, log));
        EXPECT_EQ(hex(out), c.dk) << c.hash << " " << c.iters << " " << c.dkLen;
    }
}

TEST(Pbkdf, Pbkdf1) {
    DataBuffer salt;
    salt.appendStr("saltsalt");
    DataBuffer out;
    LogNull log;
    ASSERT_TRUE(Pkcs5::Pbkdf1("password", "sha1", salt, 1000, 16, out, log));
    EXPECT_EQ(hex(out), "f8833429b112582447bc66f433497f75");
    // PBKDF1 yields at most one digest, so asking for 32 bytes succeeds with 20. A caller must
    // look at the output's size, not at the length it requested. The first 16 bytes equal the key
    // above, and the reused buffer holds just the new result.
    ASSERT_TRUE(Pkcs5::Pbkdf1("password", "sha1", salt, 1000, 32, out, log));
    EXPECT_EQ(hex(out), "f8833429b112582447bc66f433497f756e1840b5");  // no more than the digest
}

TEST(Pbkdf, UntrustedParametersAreBounded) {
    DataBuffer salt;
    salt.appendStr("salt");
    DataBuffer out;
    // Something to lose: a refused call must leave the buffer empty, not holding old bytes that
    // could pass for a key.
    out.append("x", 1);
    // A real Logger instead of LogNull, because its text is searched after the four calls.
    Logger log;
    EXPECT_FALSE(Pkcs5::Pbkdf2("pw", "sha1", salt, 2000000000, 20, out, log));
    EXPECT_EQ(out.getSize(), 0u);
    EXPECT_FALSE(Pkcs5::Pbkdf2("pw", "sha1", salt, 1, 1 << 30, out, log));
    EXPECT_FALSE(Pkcs5::Pbkdf1("pw", "sha1", salt, 2000000000, 16, out, log));
    EXPECT_FALSE(Pkcs5::Pbkdf2("pw", "sha1", salt, 1, -5, out, log));
    StringBuffer text;
    log.getLogText(text);
    EXPECT_TRUE(text.containsSubstring("Iteration count is too large."));
    EXPECT_TRUE(text.containsSubstring("Derived key length is out of range."));
}

TEST(PasswordKey, Md5OfPasswordThenOfItsBase64) {
    DataBuffer key;
    ASSERT_TRUE(passwordToAesKey("secret", key));
    // 32 bytes, the size of an AES-256 key: the MD5 of the password, then the MD5 of the
    // password's base64 text.
    EXPECT_EQ(hex(key), "5ebe2294ecd0e0f08eab7690d2a6ee699e9962d184ac052cd8cc4bac9633c848");
    ASSERT_TRUE(passwordToAesKey("", key));
    // Base64 of nothing is nothing, so both halves are the MD5 of the empty string. The key from
    // the call before is replaced.
    EXPECT_EQ(hex(key), "d41d8cd98f00b204e9800998ecf8427ed41d8cd98f00b204e9800998ecf8427e");
    DataBuffer pw;
    pw.appendStr("secret");
    DataBuffer key2;
    passwordToAesKey(pw, key2);
    EXPECT_EQ(hex(key2), "5ebe2294ecd0e0f08eab7690d2a6ee699e9962d184ac052cd8cc4bac9633c848");
}
