// The platform's certificate stores under Wine: the search order over
// stores seeded by the test, and decryption with a key the CSP holds
// (never exported). The test removes what it added.
#include <windows.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/DataBuffer.h"
#include "core/Logger.h"
#include "core/XString.h"
#include "mime/ClsEmail.h"
#include "pki/Certificate.h"
#include "pki/SystemCerts.h"

namespace {

const DWORD kEnc = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

std::string dataPath(const char* name) { return std::string(GW_PKI_DATA) + name; }

void fileBytes(const char* name, DataBuffer& b)
{
    LogNull log;
    b.loadFileUtf8(dataPath(name).c_str(), &log);
}

std::string text(Logger& log)
{
    StringBuffer sb;
    log.getLogText(sb);
    return sb.getString();
}

void idOf(const char* derFile, CertId& id)
{
    DataBuffer der;
    fileBytes(derFile, der);
    LogNull log;
    std::unique_ptr<Certificate> c(Certificate::fromDer(der, log));
    if (c) {
        id.issuerDer.appendBuffer(c->issuerNameDer());
        id.serial.appendBuffer(c->serialBytes());
    }
}

// Adds a certificate (and for a PFX its key) to a system store; removes it again at the end.
class SeededStores : public ::testing::Environment {
public:
    void SetUp() override
    {
        DataBuffer pfx;
        fileBytes("alice-legacy.p12", pfx);
        CRYPT_DATA_BLOB blob = {pfx.getSize(), const_cast<BYTE*>(pfx.getData())};
        HCERTSTORE imported = PFXImportCertStore(&blob, L"secret", CRYPT_USER_KEYSET);
        ASSERT_TRUE(imported);
        PCCERT_CONTEXT alice = CertEnumCertificatesInStore(imported, nullptr);
        ASSERT_TRUE(alice);
        add(L"MY", CERT_SYSTEM_STORE_CURRENT_USER, alice);
        CertFreeCertificateContext(alice);
        CertCloseStore(imported, 0);
        addDer(L"CA", CERT_SYSTEM_STORE_LOCAL_MACHINE, "ca.der");
        addDer(L"AddressBook", CERT_SYSTEM_STORE_CURRENT_USER, "bob.der");
        // A root the user trusts and an intermediate below it, for the signer-trust checks.
        addDer(L"ROOT", CERT_SYSTEM_STORE_CURRENT_USER, "chain/root.der");
        addDer(L"CA", CERT_SYSTEM_STORE_CURRENT_USER, "chain/inter.der");
    }
    // Wine does not persist deletions made through an opened system store,
    // so the certificates' registry keys are removed directly.
    void TearDown() override
    {
        for (auto& a : m_added) {
            wchar_t hex[41];
            for (size_t i = 0; i < a.sha1.size() && i < 20; ++i)
                swprintf(hex + 2 * i, 3, L"%02X", a.sha1[i]);
            std::wstring key = L"Software\\Microsoft\\SystemCertificates\\" + a.store + L"\\Certificates\\" + hex;
            HKEY root = a.location == CERT_SYSTEM_STORE_LOCAL_MACHINE ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
            RegDeleteKeyW(root, key.c_str());
        }
    }

private:
    struct Added {
        std::wstring store;
        DWORD location;
        std::vector<BYTE> sha1;
    };
    void add(const wchar_t* store, DWORD location, PCCERT_CONTEXT c)
    {
        HCERTSTORE s = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, location, store);
        ASSERT_TRUE(s);
        ASSERT_TRUE(CertAddCertificateContextToStore(s, c, CERT_STORE_ADD_REPLACE_EXISTING, nullptr));
        CertCloseStore(s, 0);
        BYTE hash[20];
        DWORD n = sizeof hash;
        ASSERT_TRUE(CertGetCertificateContextProperty(c, CERT_SHA1_HASH_PROP_ID, hash, &n));
        m_added.push_back({store, location, std::vector<BYTE>(hash, hash + n)});
    }
    void addDer(const wchar_t* store, DWORD location, const char* file)
    {
        DataBuffer der;
        fileBytes(file, der);
        PCCERT_CONTEXT c = CertCreateCertificateContext(kEnc, der.getData(), der.getSize());
        ASSERT_TRUE(c);
        add(store, location, c);
        CertFreeCertificateContext(c);
    }
    std::vector<Added> m_added;
};

::testing::Environment* const g_stores = ::testing::AddGlobalTestEnvironment(new SeededStores);

TEST(SystemStores, SearchOrderIsMyAddressBookCaRootEachUserThenMachine)
{
    struct {
        const char* file;
        int misses;
        const char* foundIn;
        const char* orFoundIn;
    } cases[] = {
        {"alice.der", 0, "Found match in MY current-user certificate store.", nullptr},
        {"bob.der", 2, "Found match in AddressBook current-user certificate store.", nullptr},
        // Seeded into the machine's CA store. Wine's user stores may also show
        // the machine's certificates (as Windows' logical stores do), so it is
        // met either in the user's CA store or, one store later, in the machine's.
        {"ca.der", 4, "Found match in CA local-machine certificate store.",
         "Found match in CA current-user certificate store."},
    };
    const char* kOrder[] = {"MY current-user", "MY local-machine", "AddressBook current-user",
                            "AddressBook local-machine", "CA current-user", "CA local-machine"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SystemCerts certs;
        Logger log;
        CertId id;
        idOf(c.file, id);
        std::unique_ptr<Certificate> found(certs.findCertificate(id, log, true));
        ASSERT_TRUE(found) << text(log);
        std::string t = text(log);
        bool where = t.find(c.foundIn) != std::string::npos || (c.orFoundIn && t.find(c.orFoundIn) != std::string::npos);
        EXPECT_TRUE(where) << t;
        size_t at = 0;
        for (int i = 0; i < c.misses; ++i) {
            std::string miss = std::string("No match found in ") + kOrder[i] + " certificate store.";
            size_t next = t.find(miss, at);
            EXPECT_NE(next, std::string::npos) << miss;
            at = next;
        }
        // The search ends at the first match: the later stores are not searched.
        EXPECT_EQ(t.find("No match found in ROOT"), std::string::npos) << t;
        EXPECT_EQ(t.find("No match found in CA local-machine"), std::string::npos) << t;
        // A quiet search says nothing of its stores.
        Logger quiet;
        std::unique_ptr<Certificate> again(certs.findCertificate(id, quiet, false));
        ASSERT_TRUE(again);
        EXPECT_EQ(text(quiet).find("SearchRegistryCertificateStores"), std::string::npos) << text(quiet);
        EXPECT_EQ(text(quiet).find("Found match in"), std::string::npos) << text(quiet);
    }
    // Nothing anywhere: all eight stores are searched, in order.
    CertId nobody;
    idOf("alice.der", nobody);
    nobody.serial.appendChar(0x55);
    SystemCerts certs;
    Logger log;
    EXPECT_EQ(certs.findCertificate(nobody, log, true), nullptr);
    std::string t = text(log);
    EXPECT_NE(t.find("No match found in ROOT local-machine certificate store."), std::string::npos) << t;
}

// A store that cannot be opened is passed over with the platform's reason in the log, and it
// is tried again by the next search: the machine's AddressBook store, removed for the test,
// is searched once it exists again. Stores are opened in pairs as the search reaches them.
TEST(SystemStores, AStoreThatCannotBeOpenedIsLoggedAndTriedAgain)
{
    const wchar_t* kMachineAddressBook = L"Software\\Microsoft\\SystemCertificates\\AddressBook";
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMachineAddressBook);
    CertId nobody;
    idOf("alice.der", nobody);
    nobody.serial.appendChar(0x55);
    SystemCerts certs;
    Logger first;
    EXPECT_EQ(certs.findCertificate(nobody, first, true), nullptr);
    HKEY created = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kMachineAddressBook, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(created);
    std::string t = text(first);
    size_t reason = t.find("WindowsError");
    EXPECT_NE(reason, std::string::npos) << t;
    // The AddressBook pair is opened when the search reaches it, before either is searched.
    EXPECT_GT(reason, t.find("No match found in MY local-machine certificate store.")) << t;
    EXPECT_LT(reason, t.find("No match found in AddressBook current-user certificate store.")) << t;
    // A store that is not open is passed over: nothing was searched there.
    EXPECT_EQ(t.find("No match found in AddressBook local-machine"), std::string::npos) << t;

    Logger second;
    EXPECT_EQ(certs.findCertificate(nobody, second, true), nullptr);
    EXPECT_EQ(text(second).find("WindowsError"), std::string::npos) << text(second);
    EXPECT_NE(text(second).find("No match found in AddressBook local-machine certificate store."), std::string::npos)
        << text(second);
}

TEST(SystemStores, DecryptsWithTheKeyTheProviderHolds)
{
    ClsEmail email;
    XString path;
    path.appendUtf8(dataPath("enc-aes256.eml").c_str());
    ASSERT_TRUE(email.LoadEml(path));
    std::string t = text(email.callLog());
    EXPECT_TRUE(email.get_ReceivedSecurity());
    EXPECT_TRUE(email.get_Decrypted()) << t;
    // The key's provider is named when the certificate that holds it is found.
    EXPECT_NE(t.find("CertKeyProvider"), std::string::npos) << t;

    // Bob's certificate is known, but not his key: the message stays encrypted.
    ClsEmail other;
    XString bob;
    bob.appendUtf8(dataPath("enc-bob.eml").c_str());
    ASSERT_TRUE(other.LoadEml(bob));
    EXPECT_FALSE(other.get_Decrypted());
    EXPECT_NE(text(other.callLog()).find("Found matching certificate, but no private key is available."),
              std::string::npos);
}

TEST(SystemStores, SignersAreTrustedThroughTheStoresRoots)
{
    struct {
        const char* file;
        bool trusted;
        const char* problem;
    } cases[] = {
        // The intermediate comes from the CA store, the root from the ROOT store.
        {"chain/without-inter.eml", true, ""},
        {"chain/with-inter.eml", true, ""},
        {"chain/self-signed.eml", false, "self-signed certificate not in the trusted root store"},
        // The same name in another store does not make a certificate a trusted root.
        {"signed-opaque.eml", false, "root certificate not in the trusted root store: CN=Test Mail CA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ClsEmail email;
        XString path;
        path.appendUtf8(dataPath(c.file).c_str());
        ASSERT_TRUE(email.LoadEml(path));
        std::string t = text(email.callLog());
        EXPECT_TRUE(email.get_SignaturesValid()) << t;
        EXPECT_EQ(email.get_SignersTrusted(), c.trusted) << t;
        XString why;
        email.GetTrustProblem(why);
        EXPECT_EQ(std::string(why.getUtf8()).substr(0, strlen(c.problem)), c.problem) << t;
    }
}

} // namespace
