// The CryptoAPI message routes under Wine: opaque and detached signatures
// verified by CryptVerify*MessageSignature, provider acquisition by name,
// decryption through CryptMsg* where the message-level call is missing (Wine
// has no CryptDecryptMessage), the unwrapping roads into these routes, and
// the export of a private key as PKCS #1 DER compared with openssl's key.
#include <windows.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/Logger.h"
#include "mime/Email2.h"
#include "mime/EmailSecurity.h"
#include "pki/Certificate.h"
#include "pki/CertificateStore.h"
#include "pki/MsCertificate.h"
#include "pki/MsCryptoRoutes.h"
#include "pki/SystemCerts.h"
#include "pki/UnwrapInfo.h"

namespace {

std::string path(const char* name) { return std::string(GW_PKI_DATA) + name; }

bool fixture(const char* name, DataBuffer& b)
{
    LogNull log;
    b.clear();
    return b.loadFileUtf8(path(name).c_str(), &log);
}

std::string textOf(Logger& log)
{
    StringBuffer sb;
    log.getLogText(sb);
    return sb.getString();
}

int count(const std::string& hay, const char* needle)
{
    int n = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1))
        ++n;
    return n;
}

// The DER body of an S/MIME message file.
void smimeDer(const char* name, DataBuffer& der)
{
    DataBuffer eml;
    ASSERT_TRUE(fixture(name, eml));
    std::string t((const char*)eml.getData(), eml.getSize());
    size_t at = t.find("\r\n\r\n");
    ASSERT_NE(at, std::string::npos);
    std::string b64 = t.substr(at + 4);
    der.clear();
    ASSERT_TRUE(ContentCoding::decodeBase64ToDb(b64.c_str(), (unsigned)b64.size(), der));
}

// Wine's crypt32 differs from Windows' in the places the tests name.
bool underWine()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::string subjectCn(const ExtPtrArray& certs, int i)
{
    StringBuffer cn;
    Certificate* c = certs.elementAtAs<Certificate>(i);
    if (c)
        c->getSubjectPart("CN", cn);
    return cn.getString();
}

} // namespace

TEST(MsRoutes, OpaqueSignatureVerifiesAndGivesTheContent)
{
    DataBuffer der, body;
    smimeDer("signed-opaque.eml", der);
    ASSERT_TRUE(fixture("body.txt", body));
    CryptoSettings2 settings;
    ExtPtrArray signers;
    signers.setOwnsObjects(true);
    DataBuffer content;
    Logger log;
    ASSERT_TRUE(msVerifySignature(settings, der, content, signers, log)) << textOf(log);
    EXPECT_TRUE(content.equals(body));
    EXPECT_NE(textOf(log).find("Opaque signature verified."), std::string::npos);
    ASSERT_EQ(signers.getSize(), 1);
    EXPECT_EQ(subjectCn(signers, 0), "Alice M\xC3\xBCller");

    // One byte of the signature changed: no content comes back.
    DataBuffer bad;
    bad.appendBuffer(der);
    bad.pointerAt(bad.getSize() - 5)[0] ^= 0x01;
    Logger log2;
    DataBuffer none;
    EXPECT_FALSE(msVerifySignature(settings, bad, none, signers, log2));
    EXPECT_EQ(none.getSize(), 0u);
    EXPECT_NE(textOf(log2).find("CryptVerifyMessageSignature failed (1)"), std::string::npos) << textOf(log2);
    // An empty message is refused without a word.
    Logger log3;
    EXPECT_FALSE(msVerifySignature(settings, DataBuffer(), none, signers, log3));
}

TEST(MsRoutes, DetachedSignatureVerifiesEachSigner)
{
    DataBuffer sig, body;
    ASSERT_TRUE(fixture("alice-detached.p7s", sig));
    ASSERT_TRUE(fixture("body.txt", body));
    CryptoSettings2 settings;
    ExtPtrArray signers;
    signers.setOwnsObjects(true);
    Logger log;
    ASSERT_TRUE(msVerifyDetachedSignature(settings, sig, body.getData(), body.getSize(), signers, log)) << textOf(log);
    std::string t = textOf(log);
    EXPECT_EQ(count(t, "Signature verified (2)"), 1) << t;
    // The walk ends at the signer count the message states.
    EXPECT_NE(t.find("numSigners: 1"), std::string::npos) << t;
    EXPECT_NE(t.find("No more signers..."), std::string::npos) << t;
    ASSERT_EQ(signers.getSize(), 1);
    EXPECT_EQ(subjectCn(signers, 0), "Alice M\xC3\xBCller");

    // A signature of someone else's content: the first signer already fails.
    DataBuffer bobSig;
    ASSERT_TRUE(fixture("two-signers.p7s", bobSig));
    ExtPtrArray none;
    none.setOwnsObjects(true);
    Logger log2;
    DataBuffer noise;
    noise.append("x", 1);
    EXPECT_FALSE(msVerifyDetachedSignature(settings, sig, noise.getData(), 0, none, log2));
    struct {
        const unsigned char* content;
        unsigned length;
        bool emptySignature;
        const char* message;
    } refused[] = {
        {nullptr, 0, false, "signed data is null"},
        {body.getData(), 0, false, "length of signed data is 0"},
        {body.getData(), body.getSize(), true, "signature is empty"},
    };
    for (const auto& r : refused) {
        Logger l;
        DataBuffer empty;
        EXPECT_FALSE(msVerifyDetachedSignature(settings, r.emptySignature ? empty : sig, r.content, r.length, none, l));
        EXPECT_NE(textOf(l).find(r.message), std::string::npos) << r.message;
    }
}

// Windows compares the signed message digest with the content; Wine's
// crypt32 checks only the signature over the signed attributes, so the route
// compares the digest itself after the platform's verdict.
TEST(MsRoutes, SignatureOverOtherContentFails)
{
    DataBuffer sig, body;
    ASSERT_TRUE(fixture("alice-detached.p7s", sig));
    ASSERT_TRUE(fixture("body.txt", body));
    body.pointerAt(0)[0] ^= 0x20;
    CryptoSettings2 settings;
    ExtPtrArray none;
    none.setOwnsObjects(true);
    Logger log;
    EXPECT_FALSE(msVerifyDetachedSignature(settings, sig, body.getData(), body.getSize(), none, log));
    std::string t = textOf(log);
    EXPECT_TRUE(t.find("Failed to verify signature;") != std::string::npos ||
                t.find("SHA256 message digest does not match.") != std::string::npos)
        << t;

    // The opaque form: a changed content inside the message.
    DataBuffer der, original;
    smimeDer("signed-opaque.eml", der);
    ASSERT_TRUE(fixture("body.txt", original));
    std::string bytes((const char*)der.getData(), der.getSize());
    std::string text((const char*)original.getData(), original.getSize());
    size_t at = bytes.find(text.substr(0, 16));
    ASSERT_NE(at, std::string::npos);
    bytes[at] ^= 0x20;
    DataBuffer changed, content;
    changed.append(bytes.data(), (unsigned)bytes.size());
    Logger log2;
    EXPECT_FALSE(msVerifySignature(settings, changed, content, none, log2));
    EXPECT_EQ(content.getSize(), 0u);
}

TEST(MsRoutes, DetachedSignatureWithTwoSigners)
{
    DataBuffer sig, body;
    ASSERT_TRUE(fixture("two-signers.p7s", sig));
    ASSERT_TRUE(fixture("body.txt", body));
    CryptoSettings2 settings;
    ExtPtrArray signers;
    signers.setOwnsObjects(true);
    Logger log;
    bool ok = msVerifyDetachedSignature(settings, sig, body.getData(), body.getSize(), signers, log);
    std::string t = textOf(log);
    EXPECT_NE(t.find("numSigners: 2"), std::string::npos) << t;
    if (underWine()) {
        // Wine's CryptVerifyDetachedMessageSignature refuses a message with
        // two signers (ERROR_INVALID_PARAMETER at every index): the route
        // then says "not verified", never "verified".
        EXPECT_FALSE(ok) << t;
        EXPECT_NE(t.find("Failed to verify signature;"), std::string::npos) << t;
        return;
    }
    ASSERT_TRUE(ok) << t;
    EXPECT_EQ(count(t, "Signature verified (2)"), 2) << t;
    EXPECT_NE(t.find("No more signers..."), std::string::npos);
    ASSERT_EQ(signers.getSize(), 2);
    EXPECT_EQ(subjectCn(signers, 0), "Alice M\xC3\xBCller");
    EXPECT_EQ(subjectCn(signers, 1), "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81 Bob");
}

TEST(MsRoutes, ProviderNamedBySettings)
{
    EXPECT_EQ(CryptoSP::providerType("  Microsoft Strong Cryptographic Provider  "), 1u);
    EXPECT_EQ(CryptoSP::providerType("microsoft enhanced rsa and aes cryptographic provider"), 24u);
    EXPECT_EQ(CryptoSP::providerType("Crypto-Pro GOST R 34.10-2001 Cryptographic Service Provider"), 75u);
    EXPECT_EQ(CryptoSP::providerType("Some Fortezza Card"), 4u);
    EXPECT_EQ(CryptoSP::providerType("unknown"), 1u);

    DataBuffer der, content;
    smimeDer("signed-opaque.eml", der);
    struct {
        const char* provider;
        bool acquired;
    } cases[] = {{"  Microsoft Enhanced RSA and AES Cryptographic Provider ", true}, {"No Such Provider", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        CryptoSettings2 settings;
        settings.m_cspName.setString(c.provider);
        ExtPtrArray signers;
        signers.setOwnsObjects(true);
        Logger log;
        // A provider that cannot be had is only a warning. Windows verifies
        // with the acquired one (SHA-256 is the AES provider's); Wine's
        // CryptVerifyMessageSignature refuses any provider handle
        // (ERROR_INVALID_PARAMETER).
        bool ok = msVerifySignature(settings, der, content, signers, log);
        std::string t = textOf(log);
        if (!(c.acquired && underWine())) {
            EXPECT_TRUE(ok) << t;
        }
        if (c.acquired) {
            EXPECT_NE(t.find("providerType: 24"), std::string::npos) << t;
        }
        EXPECT_EQ(t.find("(warning) Unable to acquire requested CSP.") != std::string::npos, !c.acquired && *c.provider)
            << t;
        EXPECT_EQ(t.find("AcquireCSP") != std::string::npos, *c.provider != 0) << t;
    }
}

TEST(MsRoutes, DecryptFallsBackToTheLowLevelRoute)
{
    // Triple DES: the provider that Wine's PFX import records for the key
    // (RSA full) has no AES, and CryptMsgControl decrypts with that provider.
    DataBuffer der, body;
    smimeDer("enc-des3.eml", der);
    ASSERT_TRUE(fixture("body.txt", body));
    DataBuffer out;
    Certificate* cert = nullptr;
    Logger log;
    ASSERT_TRUE(msDecrypt1(der, out, &cert, log)) << textOf(log);
    std::unique_ptr<Certificate> owned(cert);
    std::string t = textOf(log);
    // Every byte, the first cipher block too (Wine's CMSG_CTRL_DECRYPT
    // decrypts it with a zero IV; the route applies the message's).
    ASSERT_EQ(out.getSize(), body.getSize());
    EXPECT_EQ(memcmp(out.getData(), body.getData(), body.getSize()), 0)
        << std::string((const char*)out.getData(), out.getSize() < 16 ? out.getSize() : 16);
    if (!platformHasMessageDecrypt()) {
        // Wine: the message-level call is missing, the low-level route decrypts.
        EXPECT_NE(t.find("cryptoAPI decrypt failed (1)"), std::string::npos) << t;
        EXPECT_NE(t.find("LowLevelMsCryptoAlternative"), std::string::npos) << t;
        EXPECT_EQ(cert, nullptr);
    }

    // Signed, not enveloped.
    DataBuffer signedDer;
    smimeDer("signed-opaque.eml", signedDer);
    Logger log2;
    EXPECT_FALSE(LowLevelMsCryptoAlternative(signedDer, out, nullptr, log2));
    EXPECT_NE(textOf(log2).find("Not a PKCS7 enveloped message."), std::string::npos) << textOf(log2);
    EXPECT_EQ(out.getSize(), 0u);

    // Addressed to Bob, whose certificate is not in the MY store.
    DataBuffer bobDer;
    smimeDer("enc-bob.eml", bobDer);
    Logger log3;
    EXPECT_FALSE(msDecrypt1(bobDer, out, nullptr, log3));
    EXPECT_NE(textOf(log3).find("CertGetSubjectCertificateFromStore failed."), std::string::npos) << textOf(log3);
}

// Content that fits in one cipher block, or fills one exactly, decrypts whole by the low-level
// route: the block that holds the padding is also the one the IV applies to.
TEST(MsRoutes, ContentOfOneBlockDecryptsThroughTheLowLevelRoute)
{
    const std::string text = "Shortest";
    for (const char* cipher : {"des3", "rc2-128"})
        for (size_t n : {1u, 7u, 8u}) {
            const std::string name = std::string("env-short-") + cipher + "-" + std::to_string(n) + ".p7m";
            SCOPED_TRACE(name);
            DataBuffer der, out;
            ASSERT_TRUE(fixture(name.c_str(), der));
            Logger log;
            ASSERT_TRUE(msDecrypt1(der, out, nullptr, log)) << textOf(log);
            EXPECT_EQ(std::string((const char*)out.getData(), out.getSize()), text.substr(0, n));
        }
    // RC4 takes no IV: the route decrypts it as it stands.
    DataBuffer der, out;
    ASSERT_TRUE(fixture("env-short-rc4.p7m", der));
    Logger log;
    ASSERT_TRUE(msDecrypt1(der, out, nullptr, log)) << textOf(log);
    EXPECT_EQ(std::string((const char*)out.getData(), out.getSize()), text);
}

// Settings that name a GOST provider send signatures to CryptoAPI during
// unwrapping; the signer certificates come back from there.
TEST(MsRoutes, GostSettingsVerifyThroughCryptoApi)
{
    for (const char* file : {"signed-multipart.eml", "signed-opaque.eml"}) {
        SCOPED_TRACE(file);
        DataBuffer eml;
        ASSERT_TRUE(fixture(file, eml));
        SystemCerts certs;
        CryptoSettings2 settings;
        settings.m_cspName.setString("Crypto-Pro GOST R 34.10-2001 Cryptographic Service Provider");
        LoadSecurity sec = {&certs, &settings, true};
        Logger log;
        std::unique_ptr<Email2> email(Email2::createFromMimeBytes(eml, false, log, &sec));
        ASSERT_TRUE(email);
        std::string t = textOf(log);
        EXPECT_TRUE(email->m_security.m_allSigsValid) << t;
        EXPECT_EQ(email->m_security.m_signerCerts.getSize(), 1);
        EXPECT_NE(t.find("(warning) Unable to acquire requested CSP."), std::string::npos);
        EXPECT_NE(t.find(std::string(file) == "signed-opaque.eml" ? "Opaque signature verified."
                                                                   : "Signature verified (2)"),
                  std::string::npos)
            << t;
    }
}

// A recipient certificate in MY whose key the own route cannot reach sends
// the message to CryptoAPI; here the key container does not exist either.
TEST(MsRoutes, UnusableKeyTriesCryptoApi)
{
    DataBuffer bobDer;
    ASSERT_TRUE(fixture("bob.der", bobDer));
    PCCERT_CONTEXT bob = CertCreateCertificateContext(X509_ASN_ENCODING, bobDer.getData(), bobDer.getSize());
    ASSERT_TRUE(bob);
    CRYPT_KEY_PROV_INFO info = {};
    info.pwszContainerName = const_cast<wchar_t*>(L"no-such-container");
    info.pwszProvName = const_cast<wchar_t*>(MS_ENHANCED_PROV_W);
    info.dwProvType = PROV_RSA_FULL;
    info.dwKeySpec = AT_KEYEXCHANGE;
    ASSERT_TRUE(CertSetCertificateContextProperty(bob, CERT_KEY_PROV_INFO_PROP_ID, 0, &info));
    HCERTSTORE my = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"MY");
    ASSERT_TRUE(my);
    ASSERT_TRUE(CertAddCertificateContextToStore(my, bob, CERT_STORE_ADD_REPLACE_EXISTING, nullptr));
    CertCloseStore(my, 0);

    DataBuffer eml;
    ASSERT_TRUE(fixture("enc-bob.eml", eml));
    SystemCerts certs;
    CryptoSettings2 settings;
    LoadSecurity sec = {&certs, &settings, false};
    Logger log;
    std::unique_ptr<Email2> email(Email2::createFromMimeBytes(eml, false, log, &sec));
    std::string t = textOf(log);
    StringBuffer xml;
    log.getLogXml(xml);

    // Wine keeps system-store certificates in the registry; removing the key
    // is what removes the certificate.
    BYTE hash[20];
    DWORD n = sizeof hash;
    ASSERT_TRUE(CertGetCertificateContextProperty(bob, CERT_SHA1_HASH_PROP_ID, hash, &n));
    wchar_t hex[41];
    for (int i = 0; i < 20; ++i)
        swprintf(hex + 2 * i, 3, L"%02X", hash[i]);
    RegDeleteKeyW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Microsoft\\SystemCertificates\\MY\\Certificates\\") + hex).c_str());
    CertFreeCertificateContext(bob);

    ASSERT_TRUE(email);
    EXPECT_FALSE(email->m_security.m_allDecrypted);
    EXPECT_NE(t.find("Found matching certificate, but no private key accessible."), std::string::npos) << t;
    // A key the search cannot reach is no error of its own: the message routes are tried next.
    EXPECT_NE(std::string(xml.getString()).find("<info>Found matching certificate, but no private key accessible.</info>"),
              std::string::npos)
        << xml.getString();
    EXPECT_NE(t.find("Decrypting using CryptoAPI to avoid private key export"), std::string::npos) << t;
    EXPECT_NE(t.find("CryptAcquireContext failed."), std::string::npos) << t;
    EXPECT_NE(t.find("Failed to unenvelope message"), std::string::npos) << t;
}

// An exportable key comes out as openssl's own PKCS #1 DER; a key imported
// as not exportable stays where it is and says so.
TEST(MsRoutes, PrivateKeyExportAsPkcs1)
{
    DataBuffer pfx, expected;
    ASSERT_TRUE(fixture("alice-legacy.p12", pfx));
    ASSERT_TRUE(fixture("alice-key.der", expected));
    struct {
        DWORD flags;
        bool exportable;
    } cases[] = {{CRYPT_USER_KEYSET | CRYPT_EXPORTABLE, true}, {CRYPT_USER_KEYSET, false}};
    // The second import leaves the key as the seeded stores expect it: not exportable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exportable);
        CRYPT_DATA_BLOB blob = {pfx.getSize(), const_cast<BYTE*>(pfx.getData())};
        HCERTSTORE imported = PFXImportCertStore(&blob, L"secret", c.flags);
        ASSERT_TRUE(imported);
        PCCERT_CONTEXT ctx = CertEnumCertificatesInStore(imported, nullptr);
        ASSERT_TRUE(ctx);
        Logger log;
        std::unique_ptr<Certificate> cert(Certificate::fromMsCertificate(new MsCertificate(ctx, true), true, log));
        ASSERT_TRUE(cert) << textOf(log);
        // Created with the skip flag: the key was not touched.
        EXPECT_FALSE(cert->hasPrivateKeyDer());
        EXPECT_NE(textOf(log).find("Skipping private key access"), std::string::npos);

        DataBuffer key;
        bool notExportable = false;
        Logger log2;
        EXPECT_EQ(cert->getPrivateKeyDer(key, notExportable, log2), c.exportable) << textOf(log2);
        if (c.exportable) {
            EXPECT_TRUE(key.equals(expected));
            // Later calls answer from the stored copy.
            Logger log3;
            DataBuffer again;
            EXPECT_TRUE(cert->getPrivateKeyDer(again, notExportable, log3));
            EXPECT_TRUE(again.equals(expected));
            EXPECT_EQ(textOf(log3).find("Getting private key via Crypto API..."), std::string::npos);
        } else {
            EXPECT_TRUE(notExportable);
            EXPECT_NE(textOf(log2).find("it was not marked as exportable."), std::string::npos) << textOf(log2);
        }
        CertFreeCertificateContext(ctx);
        CertCloseStore(imported, 0);
    }
}

// The key container of an imported certificate: its exchange key exports
// as the PKCS #1 key openssl wrote; it has no signature key.
TEST(MsRoutes, KeyContainerOfAnImportedCertificate)
{
    DataBuffer pfx, expected;
    ASSERT_TRUE(fixture("alice-legacy.p12", pfx));
    ASSERT_TRUE(fixture("alice-key.der", expected));
    CRYPT_DATA_BLOB blob = {pfx.getSize(), const_cast<BYTE*>(pfx.getData())};
    HCERTSTORE imported = PFXImportCertStore(&blob, L"secret", CRYPT_USER_KEYSET | CRYPT_EXPORTABLE);
    ASSERT_TRUE(imported);
    PCCERT_CONTEXT ctx = CertEnumCertificatesInStore(imported, nullptr);
    ASSERT_TRUE(ctx);
    MsCertificate ms(ctx, true);
    Logger log;
    std::unique_ptr<KeyContainer> kc(openCertKeyContainer(ms, log));
    ASSERT_TRUE(kc) << textOf(log);
    EXPECT_TRUE(kc->m_acquired);
    EXPECT_FALSE(kc->m_containerName.isEmpty());
    EXPECT_TRUE(kc->m_containerName.equals(ms.getKeyContainerName(log).getString()));
    EXPECT_TRUE(kc->getExchangeKey(log)) << textOf(log);
    EXPECT_NE(kc->m_exchangeKey, 0u);
    DataBuffer der;
    bool notExportable = true;
    ASSERT_TRUE(kc->GetPrivateKeyToDER(true, der, notExportable, log)) << textOf(log);
    EXPECT_FALSE(notExportable);
    EXPECT_TRUE(der.equals(expected));
    Logger log2;
    EXPECT_FALSE(kc->GetPrivateKeyToDER(false, der, notExportable, log2));
    EXPECT_EQ(der.getSize(), 0u);
    EXPECT_NE(textOf(log2).find("CryptGetUserKey(AT_SIGNATURE) failed."), std::string::npos) << textOf(log2);
    EXPECT_NE(textOf(log2).find("Failed to access private key (2)"), std::string::npos) << textOf(log2);
    kc.reset();
    // The certificate's export reads the key from CryptoAPI every time; no copy stays behind.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Logger each;
        DataBuffer key;
        ASSERT_TRUE(ms.exportPrivateKeyToDer(false, key, notExportable, each)) << textOf(each);
        EXPECT_TRUE(key.equals(expected));
        EXPECT_NE(textOf(each).find("bExchangeKey"), std::string::npos) << textOf(each);
    }
    CertFreeCertificateContext(ctx);
    CertCloseStore(imported, 0);
}

TEST(MsRoutes, CertificateStoreFindsBySerialAndIssuerCn)
{
    std::unique_ptr<CertificateStore> my(CertificateStore::openCurrentUserMy(true, nullptr));
    ASSERT_TRUE(my);
    StringBuffer where;
    my->describe(where);
    EXPECT_STREQ(where.getString(), "(registry) HKEY_CURRENT_USER/[Current User Certificate Store]");
    DataBuffer alice;
    ASSERT_TRUE(fixture("alice.der", alice));
    struct {
        const char* serial;
        const char* cn;
        bool found;
    } cases[] = {
        {"00A1B2C3D4", "Test Mail CA", true},
        {"00a1b2c3d4", "Test Mail CA", true},
        // Only the whole common name matches.
        {"00A1B2C3D4", "Test Mail", false},
        {"00A1B2C3D5", "Test Mail CA", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.serial) + " " + c.cn);
        Logger log;
        std::unique_ptr<MsCertificate> m(my->FindCertBySerialAndIssuerCN(c.serial, c.cn, log, true));
        EXPECT_EQ(m != nullptr, c.found) << textOf(log);
        std::string t = textOf(log);
        EXPECT_NE(t.find(c.found ? "Found matching certificate." : "Did not find matching certificate."),
                  std::string::npos)
            << t;
        if (m) {
            DataBuffer der;
            ASSERT_TRUE(m->getDer(der, log));
            EXPECT_TRUE(der.equals(alice));
        }
    }
    Logger log;
    std::unique_ptr<Certificate> parsed(Certificate::fromDer(alice, log));
    ASSERT_TRUE(parsed);
    StringBuffer ski;
    encodeBase64NoCrlf(parsed->subjectKeyId().getData(), parsed->subjectKeyId().getSize(), ski);
    std::unique_ptr<MsCertificate> byKey(my->findBySubjectKeyId(ski.getString(), log));
    ASSERT_TRUE(byKey) << textOf(log);
    DataBuffer der;
    ASSERT_TRUE(byKey->getDer(der, log));
    EXPECT_TRUE(der.equals(alice));
}

// A key container that does not exist yet is made on the second try; a
// provider that does not exist is not.
TEST(MsRoutes, AcquireCspRetriesWithANewKeySet)
{
    const char* container = "gwmigrate-test-container";
    HCRYPTPROV gone = 0;
    CryptAcquireContextA(&gone, container, MS_ENHANCED_PROV_A, PROV_RSA_FULL, CRYPT_DELETEKEYSET);
    Logger log;
    std::unique_ptr<CryptoSP> sp(AcquireCSP(" Microsoft Enhanced Cryptographic Provider v1.0 ", container, false,
                                            false, log));
    std::string t = textOf(log);
    ASSERT_TRUE(sp) << t;
    EXPECT_EQ(sp->type(), 1u);
    EXPECT_NE(t.find("Retry with new keyset..."), std::string::npos) << t;
    EXPECT_NE(t.find("Success"), std::string::npos) << t;
    sp.reset();
    // Now it exists: no retry.
    Logger log2;
    sp.reset(AcquireCSP("Microsoft Enhanced Cryptographic Provider v1.0", container, false, false, log2));
    EXPECT_TRUE(sp);
    EXPECT_EQ(textOf(log2).find("Retry with new keyset..."), std::string::npos);
    sp.reset();
    CryptAcquireContextA(&gone, container, MS_ENHANCED_PROV_A, PROV_RSA_FULL, CRYPT_DELETEKEYSET);

    Logger log3;
    EXPECT_EQ(CryptoSP::acquire("No Such Provider", "", true, log3), nullptr);
    // Both key sets were tried.
    EXPECT_EQ(count(textOf(log3), "AcquireCSP"), 2) << textOf(log3);
    EXPECT_NE(textOf(log3).find("Failed"), std::string::npos);
}
