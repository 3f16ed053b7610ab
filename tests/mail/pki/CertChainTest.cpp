// Whether a signer can be trusted: chains from signer certificates made by
// openssl (make_chain_fixtures.sh) to a trusted root, each case checked
// against openssl's own verdict when the fixtures were made; and signed or
// encrypted messages attached inside a message, unwrapped with it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "PkiTestHelp.h"
#include "core/XString.h"
#include "mime/ClsEmail.h"
#include "mime/Email2.h"
#include "pki/CertChain.h"
#include "pki/Certificate.h"
#include "pki/SystemCerts.h"
#include "pki/UnwrapInfo.h"

namespace {

struct Verdict {
    bool loaded = false;
    bool valid = false;
    bool trusted = false;
    std::string problem;
    std::string log;
};

// Loads a chain fixture with the given certificates as trusted roots and as
// further certificates; the platform's stores are left out.
Verdict loadSigned(const char* name, std::initializer_list<const char*> roots,
                   std::initializer_list<const char*> others = {})
{
    SystemCerts certs;
    certs.setUseSystemStores(false);
    Logger setup;
    for (const char* r : roots) {
        DataBuffer der;
        EXPECT_TRUE(loadFixture(r, der)) << r;
        EXPECT_TRUE(certs.addTrustedRoot(der, setup)) << r;
    }
    for (const char* o : others) {
        DataBuffer der;
        EXPECT_TRUE(loadFixture(o, der)) << o;
        EXPECT_TRUE(certs.addCertificate(der, nullptr, setup)) << o;
    }
    DataBuffer bytes;
    EXPECT_TRUE(loadFixture(name, bytes)) << name;
    CryptoSettings2 settings;
    LoadSecurity sec = {&certs, &settings, false};
    Logger log;
    std::unique_ptr<Email2> email(Email2::createFromMimeBytes(bytes, false, log, &sec));
    Verdict v;
    v.log = logText(log);
    if (!email)
        return v;
    v.loaded = email->m_security.m_numSigned == 1;
    v.valid = email->m_security.m_allSigsValid;
    v.trusted = email->m_security.m_allSignersTrusted;
    v.problem = email->m_security.m_trustProblem.getString();
    return v;
}

TEST(SignerTrust, ChainsAreFollowedToATrustedRoot)
{
    struct Case {
        const char* message;
        std::initializer_list<const char*> roots;
        std::initializer_list<const char*> others;
        bool trusted;
        const char* problem;  // the start of the reason
    };
    const Case cases[] = {
        // The intermediate travels with the signature.
        {"chain/with-inter.eml", {"chain/root.der"}, {}, true, ""},
        // ... or comes from the certificate source.
        {"chain/without-inter.eml", {"chain/root.der"}, {"chain/inter.der"}, true, ""},
        {"chain/without-inter.eml", {"chain/root.der"}, {}, false,
         "issuer certificate not found: CN=Chain Intermediate CA, O=Trust Tests"},
        // No root trusted: the chain ends at a root nobody vouches for.
        {"chain/with-inter.eml", {}, {"chain/root.der"}, false,
         "root certificate not in the trusted root store: CN=Chain Root CA"},
        {"chain/with-inter.eml", {}, {}, false, "issuer certificate not found: CN=Chain Root CA"},
        // A root is trusted by its exact certificate, not by its name.
        {"chain/without-inter.eml", {"chain/root.der"}, {"chain/impostor.der"}, false,
         "issuer certificate's signature does not match: CN=Chain Intermediate CA"},
        {"chain/self-signed.eml", {"chain/root.der"}, {}, false,
         "self-signed certificate not in the trusted root store"},
        {"chain/not-a-ca.eml", {"chain/root.der"}, {}, false, "issuer CN=Nora Not-a-CA, O=Trust Tests is not a"},
        {"chain/expired.eml", {"chain/root.der"}, {}, false, "certificate of CN=Olaf Old, O=Trust Tests not valid at"},
        // The older fixtures: alice's CA travels with the multipart/signed message.
        {"signed-multipart.eml", {"ca.der"}, {}, true, ""},
        // The opaque one carries alice's certificate alone: the trusted root is found as her issuer.
        {"signed-opaque.eml", {"ca.der"}, {}, true, ""},
        {"signed-opaque.eml", {}, {}, false, "issuer certificate not found: CN=Test Mail CA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Verdict v = loadSigned(c.message, c.roots, c.others);
        ASSERT_TRUE(v.loaded) << v.log;
        // Trust is its own question: the signature holds either way.
        EXPECT_TRUE(v.valid) << v.log;
        EXPECT_EQ(v.trusted, c.trusted) << v.problem << "\n" << v.log;
        EXPECT_EQ(v.problem.substr(0, strlen(c.problem)), c.problem) << v.log;
        if (c.trusted) {
            EXPECT_NE(v.log.find("All signer certificates are trusted"), std::string::npos) << v.log;
        } else {
            EXPECT_NE(v.log.find("Not all signer certificates are trusted"), std::string::npos) << v.log;
        }
    }
}

TEST(SignerTrust, CertificateSignaturesAreChecked)
{
    LogNull log;
    DataBuffer rootDer, interDer, impostorDer;
    ASSERT_TRUE(loadFixture("chain/root.der", rootDer));
    ASSERT_TRUE(loadFixture("chain/inter.der", interDer));
    ASSERT_TRUE(loadFixture("chain/impostor.der", impostorDer));
    std::unique_ptr<Certificate> root(Certificate::fromDer(rootDer, log));
    std::unique_ptr<Certificate> inter(Certificate::fromDer(interDer, log));
    std::unique_ptr<Certificate> impostor(Certificate::fromDer(impostorDer, log));
    ASSERT_TRUE(root && inter && impostor);
    EXPECT_TRUE(certificateSignedBy(*inter, *root, log));
    EXPECT_TRUE(certificateSignedBy(*root, *root, log));
    EXPECT_FALSE(certificateSignedBy(*inter, *impostor, log));
    EXPECT_FALSE(certificateSignedBy(*root, *inter, log));
    EXPECT_EQ(root->caFlag(), 1);
    EXPECT_EQ(std::string(root->notBefore().getString()).size(), 14u);
    EXPECT_LT(strcmp(root->notBefore().getString(), root->notAfter().getString()), 0);
    // A signature with one bit changed no longer verifies.
    DataBuffer bad;
    bad.appendBuffer(interDer);
    bad.getData()[bad.getSize() - 5] ^= 0x01;
    std::unique_ptr<Certificate> tampered(Certificate::fromDer(bad, log));
    ASSERT_TRUE(tampered);
    EXPECT_FALSE(certificateSignedBy(*tampered, *root, log));
}

// A message that forwards another one as a message/rfc822 attachment.
std::string forwarding(const std::string& inner)
{
    return "From: Carl <carl@example.com>\r\nTo: Bob <bob@example.com>\r\nSubject: Fwd: sealed\r\n"
           "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"fwd\"\r\n\r\n"
           "--fwd\r\nContent-Type: text/plain\r\n\r\nSee the attached message.\r\n"
           "--fwd\r\nContent-Type: message/rfc822\r\nContent-Disposition: attachment; filename=\"sealed.eml\"\r\n\r\n" +
           inner + "\r\n--fwd--\r\n";
}

std::string fixtureText(const char* name)
{
    DataBuffer b;
    EXPECT_TRUE(loadFixture(name, b)) << name;
    return std::string((const char*)b.getData(), b.getSize());
}

ClsEmail* loadWithAlice(const std::string& text)
{
    ClsEmail* email = new ClsEmail;
    email->systemCerts().setUseSystemStores(false);
    XString pfx, password;
    pfx.appendUtf8(pkiPath("alice.p12").c_str());
    password.appendUtf8("secret");
    EXPECT_TRUE(email->AddPfxSourceFile(pfx, password));
    DataBuffer ca;
    Logger setup;
    EXPECT_TRUE(loadFixture("ca.der", ca));
    EXPECT_TRUE(email->systemCerts().addTrustedRoot(ca, setup));
    EXPECT_TRUE(email->LoadEmlBytes(text.data(), (unsigned)text.size(), nullptr));
    return email;
}

std::string mimeOf(ClsEmail& email)
{
    DataBuffer out;
    EXPECT_TRUE(email.GetMimeBytes(out));
    return std::string((const char*)out.getData(), out.getSize());
}

TEST(AttachedMessageUnwrap, SealedAndSignedAttachedMessagesAreUnwrappedWithTheirMessage)
{
    const char kBody[] = "The signed quarterly figures.";
    struct Case {
        const char* inner;
        int signedParts, encryptedParts;
    };
    const Case cases[] = {
        {"enc-aes128.eml", 0, 1},
        {"signed-opaque.eml", 1, 0},
        {"signed-encrypted.eml", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        std::string text = forwarding(fixtureText(c.inner));
        std::unique_ptr<ClsEmail> email(loadWithAlice(text));
        EXPECT_TRUE(email->get_ReceivedSecurity());
        EXPECT_EQ(email->get_NumPartsSigned(), c.signedParts);
        EXPECT_EQ(email->get_NumPartsEncrypted(), c.encryptedParts);
        EXPECT_TRUE(email->get_Decrypted());
        EXPECT_TRUE(email->get_SignaturesValid());
        std::string mime = mimeOf(*email);
        EXPECT_NE(mime.find(kBody), std::string::npos) << mime;
        EXPECT_EQ(mime.find("pkcs7-mime"), std::string::npos) << mime;
        // The attached message stays an attached message, with its own header.
        ASSERT_EQ(email->NumAttachedMessages(), 1);
        std::unique_ptr<ClsEmail> inner(email->GetAttachedMessage(0));
        ASSERT_TRUE(inner);
        EXPECT_NE(mimeOf(*inner).find(kBody), std::string::npos);
        EXPECT_NE(mime.find("Subject: Fwd: sealed"), std::string::npos);
    }
}

TEST(AttachedMessageUnwrap, OneForSomebodyElseStaysSealedAndIsReported)
{
    std::string text = forwarding(fixtureText("enc-bob.eml"));
    std::unique_ptr<ClsEmail> email(loadWithAlice(text));
    EXPECT_TRUE(email->get_ReceivedSecurity());
    EXPECT_EQ(email->get_NumPartsEncrypted(), 1);
    EXPECT_FALSE(email->get_Decrypted());
    std::string mime = mimeOf(*email);
    // Kept as it came, not dropped.
    EXPECT_NE(mime.find(fixtureText("enc-bob.eml")), std::string::npos) << mime;
    EXPECT_NE(mime.find("See the attached message."), std::string::npos);
}

TEST(AttachedMessageUnwrap, GetAttachedMessageReadsTheMessageWithCertificatesOfItsOwn)
{
    // Loaded without the key, the attached message stays sealed; a key supplied to the outer
    // object afterwards does not open it when it is handed out: it is read with fresh settings.
    std::string text = forwarding(fixtureText("enc-aes256.eml"));
    ClsEmail email;
    email.systemCerts().setUseSystemStores(false);
    ASSERT_TRUE(email.LoadEmlBytes(text.data(), (unsigned)text.size(), "fwd.eml"));
    EXPECT_FALSE(email.get_Decrypted());
    XString pfx, password;
    pfx.appendUtf8(pkiPath("alice.p12").c_str());
    password.appendUtf8("secret");
    ASSERT_TRUE(email.AddPfxSourceFile(pfx, password));
    std::unique_ptr<ClsEmail> inner(email.GetAttachedMessage(0));
    ASSERT_TRUE(inner);
    EXPECT_TRUE(inner->get_ReceivedSecurity());
    EXPECT_FALSE(inner->get_Decrypted());
    EXPECT_EQ(mimeOf(*inner).find("The signed quarterly figures."), std::string::npos);
}

} // namespace
