// The checks every signer of a SignedData must pass: the message digest of
// each signer against the content in one pass, a forged signer beside a good
// one, the check that follows a platform's verdict, and the walk over the
// signers that the platform verifies one index at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PkiTestHelp.h"
#include "pki/MsCryptoRoutes.h"
#include "pki/Pkcs7.h"
#include "pki/Pkcs7Signed.h"

namespace {

void flipByte(DataBuffer& b, unsigned fromEnd) { b.pointerAt(b.getSize() - fromEnd)[0] ^= 0x01; }

// openssl's signatures over body.txt (one signer, two signers) and the body
// with one byte changed.
struct SignerChecks : ::testing::Test {
    DataBuffer one, two, body, tampered;
    void SetUp() override
    {
        ASSERT_TRUE(loadFixture("alice-detached.p7s", one));
        ASSERT_TRUE(loadFixture("two-signers.p7s", two));
        ASSERT_TRUE(loadFixture("body.txt", body));
        tampered.appendBuffer(body);
        flipByte(tampered, 3);
    }
};

} // namespace

TEST_F(SignerChecks, EachSignerMustHoldAndTheContentMustMatch)
{
    // The SignerInfos end the DER, and the last one ends with its signature.
    DataBuffer forgedSecond;
    forgedSecond.appendBuffer(two);
    flipByte(forgedSecond, 1);
    struct {
        const char* name;
        const DataBuffer* signature;
        const DataBuffer* content;
        bool valid;
        const char* logLine;
        int signerCerts; // the certificates found, whether or not their signatures held
    } cases[] = {
        {"two good signers", &two, &body, true, "Digest of authenticated attributes DER matches.", 2},
        {"one good signer", &one, &body, true, "Signature verified.", 1},
        {"second signer forged", &forgedSecond, &body, false, "A signer's signature does not hold.", 2},
        {"content changed", &one, &tampered, false, "SHA256 message digest does not match.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pkcs7 p7;
        bool ms = false;
        Logger log;
        ASSERT_TRUE(p7.loadPkcs7Der(*c.signature, nullptr, ms, log, false)) << logText(log);
        Logger vlog;
        EXPECT_EQ(p7.verifyDetachedSignature(*c.content, nullptr, vlog, true), c.valid) << logText(vlog);
        std::string t = logText(vlog);
        EXPECT_NE(t.find(c.logLine), std::string::npos) << t;
        // One pass over the content, whatever the number of signers.
        EXPECT_EQ(t.find("Computing SHA256 message digest."), t.rfind("Computing SHA256 message digest.")) << t;
        EXPECT_NE(t.find("NumBytesDigested: " + std::to_string(c.content->getSize())), std::string::npos) << t;
        EXPECT_NE(t.find("sha256_hash"), std::string::npos) << t;
        EXPECT_EQ(p7.getNumSignerCerts(), c.signerCerts);
    }
}

// After CryptoAPI's verdict: Wine's checks only the signature over the
// signed attributes, so the digest they carry is compared here.
TEST_F(SignerChecks, APlatformVerdictStillNeedsTheContentsDigest)
{
    DataBuffer cut;
    cut.append(one.getData(), one.getSize() - 40);
    struct {
        const char* name;
        const DataBuffer* signature;
        const DataBuffer* content;
        bool matches;
    } cases[] = {
        {"as signed", &one, &body, true},
        {"two signers as signed", &two, &body, true},
        {"content changed", &one, &tampered, false},
        {"two signers, content changed", &two, &tampered, false},
        {"signature cut short", &cut, &body, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Logger log;
        EXPECT_EQ(signedContentDigestsMatch(*c.signature, c.content->getData(), c.content->getSize(), log), c.matches)
            << logText(log);
    }
}

TEST(SignerWalk, OnlyTheEndOfTheListEndsItWithSuccess)
{
    const unsigned long kNoSigner = 0x8009200EUL, kBadSignature = 0x80090006UL, kInvalidArg = 0x80070057UL;
    struct {
        const char* name;
        unsigned count;
        std::vector<unsigned long> answers;
        bool valid;
        size_t asked;
    } cases[] = {
        {"one signer, count known", 1, {0, kInvalidArg}, true, 1},
        {"two signers, both good", 2, {0, 0}, true, 2},
        {"good first, forged second", 2, {0, kBadSignature}, false, 2},
        {"count unknown, no more signers", 0, {0, kNoSigner}, true, 2},
        {"count unknown, another error after a good one", 0, {0, kInvalidArg}, false, 2},
        {"no signer at all", 0, {kNoSigner}, false, 1},
        {"first forged", 2, {kBadSignature, 0}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t asked = 0;
        Logger log;
        bool ok = verifyEachSigner(c.count, [&](unsigned index) {
            ++asked;
            return index < c.answers.size() ? c.answers[index] : kNoSigner;
        }, log);
        EXPECT_EQ(ok, c.valid) << logText(log);
        EXPECT_EQ(asked, c.asked);
    }
}
