// SignedData read through the XML form of its DER: signers as openssl reads
// them, the certificates and authenticated attributes taken from the DER,
// a signer whose attributes lost their message digest, and a digest only
// CryptoAPI knows. Where the tests run natively, openssl's own reading is
// the check.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "PkiTestHelp.h"
#include "pki/Asn1.h"
#include "pki/Certificate.h"
#include "pki/Pkcs7.h"
#include "pki/Pkcs7Signed.h"

namespace {

#ifndef _WIN32
// "261213140928Z" as openssl prints a UTCTime: "Dec 13 14:09:28 2026 GMT".
std::string utcTimeAsOpensslPrintsIt(const std::string& t)
{
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A UTCTime in the form YYMMDDHHMMSSZ is exactly 13 characters. The fixed offsets below rely
    // on that, so a time of another length gives an empty string.
    if (t.size() != 13)
        return "";
    int month = std::stoi(t.substr(2, 2));
    int year = std::stoi(t.substr(0, 2));
    char out[64];
    // The %2d pads a one-digit day with a space, so day 05 prints as "Dec  5", the way openssl
    // does. Two-digit years pivot at 50: 49 becomes 2049 and 50 becomes 1950.
    snprintf(out, sizeof out, "%s %2d %s:%s:%s %d GMT", months[(month - 1) % 12], std::stoi(t.substr(4, 2)),
             t.substr(6, 2).c_str(), t.substr(8, 2).c_str(), t.substr(10, 2).c_str(),
             year < 50 ? 2000 + year : 1900 + year);
    return out;
}
#endif

// Loads the DER verbosely and reads the SignedData out of p7, so callers keep p7 alive while they
// use the result. It returns null when the load fails, and logOut is filled in either case so that
// the caller can print it.
Pkcs7_SignedData* loadSignedData(Pkcs7& p7, const DataBuffer& der, std::string& logOut)
{
    // Starts as true so that the expectation below proves the load cleared the flag rather than
    // left it alone.
    bool ms = true;
    Logger log;
    bool ok = p7.loadPkcs7Der(der, nullptr, ms, log, true);
    logOut = logText(log);
    EXPECT_FALSE(ms);
    return ok ? p7.signedData() : nullptr;
}

} // namespace

TEST(SignedData, SignersReadAsOpensslReadsThem)
{
    DataBuffer der, body;
    ASSERT_TRUE(loadFixture("two-signers.p7s", der));
    ASSERT_TRUE(loadFixture("body.txt", body));
    Pkcs7 p7;
    std::string log;
    Pkcs7_SignedData* sd = loadSignedData(p7, der, log);
    ASSERT_TRUE(sd) << log;
    EXPECT_FALSE(sd->m_hasContent); // detached
    EXPECT_EQ(p7.numCertificates(), 2);
    // The certificates come from the DER itself, after the XML form was read.
    for (const char* line : {"DerParseTimeMs", "Pkcs7XmlLoadTimeMs", "ExtractCertsFromSignedData2", "numCerts: 2",
                             "Adding cert to internal list...", "IssuerCN: Test Mail CA", "ExtractCertsTimeMs"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // An ASSERT, because the loop below reads elements 0 and 1.
    ASSERT_EQ(sd->m_signerInfos.getSize(), 2);
    // Both signers use SHA-256, so the set of digest algorithms may hold a single entry for the
    // two of them.
    ASSERT_GE(sd->m_digestAlgorithms.getSize(), 1);
    // The SignerInfos are a SET OF: openssl sorts them by their encoding, Bob's first.
    const char* certNames[] = {"bob", "alice"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(certNames[i]);
        const SignerInfo* si = sd->m_signerInfos.elementAtAs<SignerInfo>(i);
        EXPECT_TRUE(si->m_loaded);
        EXPECT_TRUE(si->m_hasAuthAttrs);
        EXPECT_TRUE(si->m_issuerCN.equals("Test Mail CA"));
        EXPECT_TRUE(si->m_digestAlgOid.equals("2.16.840.1.101.3.4.2.1"));
        EXPECT_TRUE(si->m_contentType.equals("1.2.840.113549.1.7.1"));
        // Only the PKCS #1 prefix is checked, so plain rsaEncryption and a combined form such as
        // sha256WithRSAEncryption both pass.
        EXPECT_TRUE(si->m_digestEncryptionAlgOid.beginsWith("1.2.840.113549.1.1."));
        // An RSA signature is as long as the modulus: 256 bytes for a 2048-bit key.
        EXPECT_EQ(si->m_encryptedDigest.getSize(), 256u);
        EXPECT_EQ(si->m_signingTime.getSize(), 13);
        EXPECT_FALSE(si->m_signingTimeText.isEmpty());
        DataBuffer certDer;
        ASSERT_TRUE(loadFixture((std::string(certNames[i]) + ".der").c_str(), certDer));
        Logger clog;
        std::unique_ptr<Certificate> cert(Certificate::fromDer(certDer, clog));
        ASSERT_TRUE(cert);
        // Compares the issuer's raw DER, not its text. A SignerInfo names its certificate by
        // issuer and serial number, so these bytes have to agree with the certificate's own.
        EXPECT_TRUE(si->m_issuerDer.equals(cert->issuerNameDer()));
#ifndef _WIN32
        std::string serial = opensslOutput("x509 -inform DER -noout -serial -in " + pkiPath((std::string(certNames[i]) +
                                                                                         ".der").c_str()));
        // A copy, because the sign byte is cut off before comparing. DER puts 00 before a positive
        // integer whose top bit is set, and openssl does not print it: 00A1B2C3D4 becomes
        // A1B2C3D4, while 7B stays as it is.
        StringBuffer ours(si->m_serial);
        if (ours.beginsWith("00"))
            ours.removeChunk(0, 2);
        EXPECT_EQ(serial, "serial=" + std::string(ours.getString()) + "\n");
        // The content is detached, so the messageDigest attribute must equal the plain SHA-256 of
        // body.txt. The string is built with an explicit length because a raw digest may contain
        // zero bytes.
        std::string digest = opensslOutput("dgst -sha256 -binary " + pkiPath("body.txt"));
        EXPECT_EQ(digest, std::string((const char*)si->m_messageDigest.getData(), si->m_messageDigest.getSize()));
        std::string printed = opensslOutput("cms -cmsout -print -inform DER -in " + pkiPath("two-signers.p7s"));
        EXPECT_NE(printed.find("UTCTIME:" + utcTimeAsOpensslPrintsIt(si->m_signingTime.getString())),
                  std::string::npos)
            << si->m_signingTime.getString();
#endif
    }
    // The certificates are named in the log whether or not the load is verbose.
    {
        // A fresh object, so that nothing from the verbose load above can supply the lines looked
        // for here.
        Pkcs7 quiet;
        bool ms = true;
        Logger qlog;
        ASSERT_TRUE(quiet.loadPkcs7Der(der, nullptr, ms, qlog, false)) << logText(qlog);
        for (const char* line : {"Adding cert to internal list...", "IssuerCN: Test Mail CA", "SubjectDN"})
            EXPECT_NE(logText(qlog).find(line), std::string::npos) << line << "\n" << logText(qlog);
    }
    Logger vlog;
    // The same p7 that was loaded above. The body is passed in here because the signature is
    // detached and the DER carries no content.
    EXPECT_TRUE(p7.verifyDetachedSignature(body, nullptr, vlog, false)) << logText(vlog);
    EXPECT_EQ(p7.getNumSignerCerts(), 2);
    ASSERT_TRUE(p7.getSignerCert(0));
    EXPECT_EQ(serialOf(*p7.getSignerCert(0)), "7B");
    ASSERT_TRUE(p7.getSignerCert(1));
    EXPECT_EQ(serialOf(*p7.getSignerCert(1)), "00A1B2C3D4");
    // Two signer certificates have the indexes 0 and 1, so index 2 is just past the end and gives
    // null.
    EXPECT_EQ(p7.getSignerCert(2), nullptr);
    EXPECT_NE(logText(vlog).find("Signature verified."), std::string::npos);
}

// Authenticated attributes without a message digest tie the signature to
// nothing: such a signer must not count as verified.
TEST(SignedData, AttributesWithoutAMessageDigestDoNotVerify)
{
    DataBuffer der, body;
    ASSERT_TRUE(loadFixture("alice-detached.p7s", der));
    ASSERT_TRUE(loadFixture("body.txt", body));
    // The messageDigest attribute's type becomes 1.2.840.113549.1.9.7 (same length).
    const unsigned char md[] = {0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x04};
    // Held as a string with an explicit length, so that the search runs past zero bytes in the
    // DER.
    std::string bytes((const char*)der.getData(), der.getSize());
    size_t at = bytes.find(std::string((const char*)md, sizeof md));
    ASSERT_NE(at, std::string::npos);
    // The last byte of the pattern is the final arc of the OID. Changing it in place leaves each
    // enclosing DER length correct, so the edited copy still loads.
    bytes[at + sizeof md - 1] = 0x07;
    DataBuffer edited;
    edited.append(bytes.data(), (unsigned)bytes.size());
    // The unedited DER runs through the same steps as a control: each expectation that compares
    // with isEdited must turn out the opposite way for the two copies.
    for (const DataBuffer* d : {&der, &edited}) {
        Pkcs7 p7;
        std::string log;
        Pkcs7_SignedData* sd = loadSignedData(p7, *d, log);
        ASSERT_TRUE(sd) << log;
        bool isEdited = d == &edited;
        SCOPED_TRACE(isEdited ? "edited" : "as made");
        const SignerInfo* si = sd->m_signerInfos.elementAtAs<SignerInfo>(0);
        ASSERT_TRUE(si);
        EXPECT_EQ(si->m_messageDigest.getSize() == 0, isEdited);
        EXPECT_EQ(log.find("No SignerInfo message digest found.") != std::string::npos, isEdited) << log;
        Logger vlog;
        EXPECT_EQ(p7.verifyDetachedSignature(body, nullptr, vlog, false), !isEdited) << logText(vlog);
        // The edit also breaks the signature over the attributes, so a failed verification alone
        // would not show why. This log line ties the refusal to the missing digest.
        EXPECT_EQ(logText(vlog).find("SignerInfo message digest is empty.") != std::string::npos, isEdited);
        EXPECT_EQ(p7.getNumSignerCerts(), isEdited ? 0 : 1);
    }
}

namespace {

// Contents octets only: the tag is supplied in oidNode. Both lists have static lifetime, so
// passing them by value, which does not copy their elements, is fine.
const std::initializer_list<unsigned char> kGost = {0x2A, 0x85, 0x03, 0x02, 0x02, 0x09};
const std::initializer_list<unsigned char> kSha256 = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};

Asn1* oidNode(std::initializer_list<unsigned char> b)
{
    std::string s(b.begin(), b.end());
    return Asn1::newPrimitive(kAsnUniversal, kAsnOid, s.data(), s.size());
}

// An AlgorithmIdentifier with its OID alone; the parameters are optional and left out.
Asn1* algorithmNode(std::initializer_list<unsigned char> b)
{
    Asn1* alg = Asn1::newSequence();
    alg->appendChild(oidNode(b));
    return alg;
}

// ContentInfo { signedData, [0] { 1, { GOST, SHA-256 }, { data }, { SignerInfo } } } with one
// SignerInfo { 1, { issuer { { { CN, name } } }, 123 }, digest, rsaEncryption, signature }, the
// issuer's common name of the given string type.
bool signedDataDer(bool signerGost, int cnType, const std::string& cn, DataBuffer& der, LogBase& log)
{
    // Only the root is held by a smart pointer. Each other node is linked below it, directly or
    // through its parent, before the encoding.
    std::unique_ptr<Asn1> ci(Asn1::newSequence());
    Asn1* sd = Asn1::newSequence();
    Asn1* algs = Asn1::newConstructed(kAsnUniversal, kAsnSet);
    Asn1* encap = Asn1::newSequence();
    Asn1* explicit0 = Asn1::newConstructed(kAsnContext, 0);
    // 0x7B is 123. Its top bit is clear, so one byte is enough for a positive INTEGER.
    const unsigned char one = 1, serial = 0x7B;
    // GOST is listed in both cases, so the signer's own algorithm is the only thing signerGost
    // changes.
    algs->appendChild(algorithmNode(kGost));
    algs->appendChild(algorithmNode(kSha256));
    // Only the content type is given, with no content after it, as in a detached signature.
    encap->appendChild(oidNode({0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x01}));
    Asn1* attr = Asn1::newSequence();
    attr->appendChild(oidNode({0x55, 0x04, 0x03}));
    // The tag and the bytes are passed separately, so the caller must supply cn already encoded
    // for cnType.
    attr->appendChild(Asn1::newPrimitive(kAsnUniversal, cnType, cn.data(), cn.size()));
    Asn1* rdn = Asn1::newConstructed(kAsnUniversal, kAsnSet);
    rdn->appendChild(attr);
    Asn1* issuer = Asn1::newSequence();
    issuer->appendChild(rdn);
    Asn1* sid = Asn1::newSequence();
    sid->appendChild(issuer);
    sid->appendChild(Asn1::newInteger(&serial, 1));
    Asn1* si = Asn1::newSequence();
    si->appendChild(Asn1::newInteger(&one, 1));
    si->appendChild(sid);
    si->appendChild(algorithmNode(signerGost ? kGost : kSha256));
    si->appendChild(algorithmNode({0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01}));
    // Three bytes in place of a real signature are enough, since the tests load these messages but
    // never verify them.
    si->appendChild(Asn1::newPrimitive(kAsnUniversal, kAsnOctetString, "sig", 3));
    Asn1* infos = Asn1::newConstructed(kAsnUniversal, kAsnSet);
    infos->appendChild(si);
    // Children are encoded in the order they are appended, so version, digest algorithms, content
    // and signers must keep this sequence.
    sd->appendChild(Asn1::newInteger(&one, 1));
    sd->appendChild(algs);
    sd->appendChild(encap);
    sd->appendChild(infos);
    explicit0->appendChild(sd);
    ci->appendChild(oidNode({0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x02}));
    ci->appendChild(explicit0);
    return ci->encode(der, false, log);
}

} // namespace

// Only a signer's own digest algorithm asks for CryptoAPI: the list of digest
// algorithms is covered by no signature, so anyone could name GOST there.
TEST(SignedData, AGostSignerDigestAsksForCryptoApiAListedOneDoesNot)
{
    struct {
        const char* name;
        bool signerGost;
        bool asksForCryptoApi;
    } cases[] = {{"GOST listed, signer SHA-256", false, false}, {"signer GOST", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataBuffer der;
        Logger log;
        ASSERT_TRUE(signedDataDer(c.signerGost, kAsnUtf8String, "CA", der, log)) << logText(log);
        Pkcs7 p7;
        // Starts as the opposite of the expected value, so a load that leaves the flag untouched
        // fails in both cases.
        bool ms = !c.asksForCryptoApi;
        // Asking for CryptoAPI shows in three ways together: the load returns false, ms becomes
        // true and the content type stays kNone.
        EXPECT_EQ(p7.loadPkcs7Der(der, nullptr, ms, log, false), !c.asksForCryptoApi) << logText(log);
        EXPECT_EQ(ms, c.asksForCryptoApi);
        EXPECT_EQ(p7.contentType(), c.asksForCryptoApi ? Pkcs7::kNone : Pkcs7::kSignedData);
        EXPECT_EQ(logText(log).find("Reverting to MS Crypto API for GOST...") != std::string::npos,
                  c.asksForCryptoApi)
            << logText(log);
        if (!c.asksForCryptoApi) {
            // No certificates: the fourth child is the SignerInfos, counted and skipped.
            EXPECT_NE(logText(log).find("numCerts: 1"), std::string::npos) << logText(log);
            EXPECT_EQ(p7.numCertificates(), 0);
        }
    }
}

// The signer's issuer common name is read from any of the string types a Name carries, a
// BMPString from UTF-16 big-endian.
TEST(SignedData, TheSignersIssuerNameIsReadFromEveryStringType)
{
    struct {
        int type;
        // The BMPString case gives its length, 4, because a plain literal would end at its first
        // zero byte. Its bytes 00 43 00 41 are "C" and "A" in UTF-16 big-endian.
        std::string bytes;
        bool bmp;
    } cases[] = {{kAsnPrintableString, "CA", false},
                 {kAsnUtf8String, "CA", false},
                 {kAsnIa5String, "CA", false},
                 {kAsnBmpString, std::string("\0C\0A", 4), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        DataBuffer der;
        Logger log;
        ASSERT_TRUE(signedDataDer(false, c.type, c.bytes, der, log)) << logText(log);
        Pkcs7 p7;
        bool ms = false;
        ASSERT_TRUE(p7.loadPkcs7Der(der, nullptr, ms, log, true)) << logText(log);
        ASSERT_TRUE(p7.signedData());
        ASSERT_EQ(p7.signedData()->m_signerInfos.getSize(), 1);
        const SignerInfo* si = p7.signedData()->m_signerInfos.elementAtAs<SignerInfo>(0);
        // The four encodings must all end as the same two characters, the BMPString's four bytes
        // included.
        EXPECT_STREQ(si->m_issuerCN.getString(), "CA");
        EXPECT_EQ(logText(log).find("The IssuerCN is not present"), std::string::npos) << logText(log);
        // Checked in both directions: the line must appear for the BMPString and must be absent
        // for the other three types.
        EXPECT_EQ(logText(log).find("bmpStr2: CA") != std::string::npos, c.bmp) << logText(log);
    }
}
