/*
 * Decrypts and verifies PKCS #7 messages through CryptoAPI, and maps provider names to the
 * provider types that CryptoAPI wants. Decryption tries the one-call CryptDecryptMessage over two
 * certificate stores, then falls back to a CryptMsg sequence that looks up the recipient's
 * certificate and key itself and works on a copy of the message with the IV added as an extra
 * cipher block. Verification takes an optional named provider, runs the platform's check and then
 * has the content digests compared as well. Without _WIN32 the same entry points log one reason
 * and fail.
 */
#include "pki/MsCryptoRoutes.h"

#include <cstring>
#include <new>

#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "pki/Certificate.h"
#include "pki/Pkcs7Signed.h"
#include "pki/UnwrapInfo.h"

namespace {

// One row of the lookup tables below. The type is handed unchanged to CryptAcquireContextA, which
// needs it beside the name.
struct ProviderName {
    const char* name;
    unsigned type;
};

// Names compared without regard to case.
const ProviderName kKnownProviders[] = {
    {"Microsoft Base Cryptographic Provider v1.0", 1},
    {"Microsoft Enhanced Cryptographic Provider v1.0", 1},
    {"Microsoft RSA SChannel Cryptographic Provider", 12},
    {"Microsoft Strong Cryptographic Provider", 1},
    {"Microsoft RSA Signature Cryptographic Provider", 2},
    {"Microsoft Base DSS Cryptographic Provider", 3},
    {"Microsoft Enhanced RSA and AES Cryptographic Provider", 24},
    {"Microsoft DH SChannel Cryptographic Provider", 18},
    {"Microsoft Enhanced DSS and Diffie-Hellman Cryptographic Provider", 13},
    {"Microsoft Base DSS and Diffie-Hellman Cryptographic Provider", 13},
    {"Crypto-Pro GOST R 34.10-2001 Cryptographic Service Provider", 75},
    {"Crypto-Pro Cryptographic Service Provider", 2},
    {"Crypto-Pro GOST R 34.10-94 Cryptographic Service Provider", 71},
};
// Names compared exactly.
const ProviderName kExactProviders[] = {
    {"Gemplus GemSAFE Card CSP v1.0", 1},
    {"Infineon SICRYPT Base Smart Card CSP", 1},
    {"Schlumberger Cryptographic Service Provider", 1},
    {"Microsoft Enhanced RSA and AES Cryptographic Provider (Prototype)", 24},
    {"Microsoft Exchange Cryptographic Provider v1.0", 5},
};

// Declared ahead because providerType serves both builds, while the definition sits in whichever
// platform branch gets compiled.
bool installedProviderType(const char* name, unsigned& type);

} // namespace

// Asks the surest source first: the two tables, then the providers registered on the machine, then
// words inside the name. It has no failure result: a null, empty or unknown name ends as 1.
// Surrounding blanks are trimmed first, so " microsoft strong cryptographic provider " still
// matches its table row.
unsigned CryptoSP::providerType(const char* providerName)
{
    StringBuffer name(providerName ? providerName : "");
    name.trim2();
    for (const ProviderName& p : kKnownProviders)
        if (name.equalsIgnoreCase(p.name))
            return p.type;
    for (const ProviderName& p : kExactProviders)
        if (name.equals(p.name))
            return p.type;
    unsigned type = 0;
    // A registered provider states its own type, which is better than a guess from its name, so
    // this comes before the word search.
    if (installedProviderType(name.getString(), type))
        return type;
    // The searched words are lower case, so the copy has to be too. The order of the tests decides
    // for names that hold two of the words: "Some AES SChannel Provider" gives 12, not 24.
    StringBuffer lower(name);
    lower.toLowerCase();
    if (lower.containsSubstring("fortezza"))
        return 4;
    if (lower.containsSubstring("schannel"))
        return 12;
    if (lower.containsSubstring("aes"))
        return 24;
    return 1;
}

// Walks the signers from index 0 and stops with false at the first one that does not hold. With
// signerCount 2 and answers 0, 0 the result is true; with 0 and then an error it is false. With
// signerCount 0 and answers 0, 0, CRYPT_E_NO_SIGNER the walk ends at index 2 with two verified
// signers, which is true; CRYPT_E_NO_SIGNER at index 0 is a failure, as nothing was verified.
bool verifyEachSigner(unsigned signerCount, const std::function<unsigned long(unsigned index)>& verifyOne,
                      LogBase& log)
{
    const unsigned long kNoMoreSigners = 0x8009200EUL; // CRYPT_E_NO_SIGNER
    // Bounded: a message is not expected to carry thousands of signers.
    const unsigned limit = signerCount ? signerCount : 4096;
    unsigned verified = 0;
    for (unsigned index = 0; index < limit; ++index) {
        LogContextExitor signerCtx(log, "CryptVerifyDetachedMessageSignature");
        log.LogDataLong("signerIndex", (int)index);
        unsigned long err = verifyOne(index);
        if (err == 0) {
            log.LogInfo("Signature verified (2)");
            ++verified;
            continue;
        }
        // The end-of-list answer is accepted only when the count is unknown. If the message states
        // 3 signers and index 2 answers CRYPT_E_NO_SIGNER, a promised signer is missing and the
        // walk fails below.
        if (verified && !signerCount && err == kNoMoreSigners)
            break;
        // Any other answer, after a verified signer too, is a signer that
        // does not hold: one forged signer beside a good one is a forgery.
        log.LogWindowsError((unsigned)err);
        log.LogError("Failed to verify signature;");
        return false;
    }
    if (!verified)
        return false;
    log.LogInfo("No more signers...");
    return true;
}

#ifndef _WIN32

namespace {
// Nothing can be enumerated here, so providerType goes straight from its tables to the word
// search.
bool installedProviderType(const char*, unsigned&) { return false; }
// Returns false so that a stub can log the reason and fail in one return statement.
bool noCryptoApi(LogBase& log)
{
    log.LogError("CryptoAPI is not available on this platform.");
    return false;
}
} // namespace

// Nothing to release: both acquiring functions of this branch return null.
CryptoSP::~CryptoSP() {}
CryptoSP* CryptoSP::acquire(const char*, const char*, bool, LogBase& log)
{
    noCryptoApi(log);
    return nullptr;
}
CryptoSP* AcquireCSP(const char*, const char*, bool, bool, LogBase& log)
{
    noCryptoApi(log);
    return nullptr;
}
bool platformHasMessageDecrypt() { return false; }
bool msDecrypt1(const DataBuffer&, DataBuffer& out, Certificate** recipientCertOut, LogBase& log)
{
    // The outputs are reset before failing, so the caller never reads a stale pointer or old
    // bytes.
    if (recipientCertOut)
        *recipientCertOut = nullptr;
    out.clear();
    return noCryptoApi(log);
}
bool LowLevelMsCryptoAlternative(const DataBuffer&, DataBuffer& out, Certificate**, LogBase& log)
{
    out.clear();
    return noCryptoApi(log);
}
bool msVerifySignature(const CryptoSettings2&, const DataBuffer&, DataBuffer& contentOut, ExtPtrArray&, LogBase& log)
{
    contentOut.clear();
    return noCryptoApi(log);
}
bool msVerifyDetachedSignature(const CryptoSettings2&, const DataBuffer&, const unsigned char*, unsigned, ExtPtrArray&,
                               LogBase& log)
{
    return noCryptoApi(log);
}

#else

#include <windows.h>
#include <wincrypt.h>

#include <memory>
#include <vector>

#include "pki/CertificateStore.h"
#include "pki/Asn1.h"
#include "pki/MsCertificate.h"

namespace {

// CryptoAPI takes the certificate encoding and the message encoding combined in one value; the
// calls below need both.
const DWORD kMsgEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

// Walks the registered providers by index. A failing CryptEnumProvidersA is also how the end of
// the list shows, and the bound of 256 keeps the loop finite in any case. The comparison is exact,
// and type is written only on a match.
bool installedProviderType(const char* name, unsigned& type)
{
    if (!name || !*name)
        return false;
    for (DWORD i = 0; i < 256; ++i) {
        char buf[1200];
        // n is the buffer's capacity on entry and the name's length on return, so it has to be set
        // afresh for each index.
        DWORD n = sizeof buf, t = 0;
        if (!CryptEnumProvidersA(i, nullptr, 0, &t, buf, &n))
            return false;
        if (strcmp(buf, name) == 0) {
            type = t;
            return true;
        }
    }
    return false;
}

// A certificate of the library from a context CryptoAPI handed back; the
// key stays where it is, so that no prompt can appear.
Certificate* certFromContext(PCCERT_CONTEXT ctx, LogBase& log) { return createCertFromMsContext(ctx, true, log); }

// The provider the settings name, as a verification context; a failure is a warning.
std::unique_ptr<CryptoSP> settingsProvider(const CryptoSettings2& settings, LogBase& log)
{
    // Null covers two cases, no provider named and a named one that could not be acquired. Both
    // let verification go on with the platform's default provider.
    std::unique_ptr<CryptoSP> sp;
    if (settings.m_cspName.isEmpty())
        return sp;
    log.LogData("csp_provider", settings.m_cspName.getString());
    // As a verification context is asked for, AcquireCSP logs the container name but does not open
    // that container.
    sp.reset(CryptoSP::acquire(settings.m_cspName.getString(), settings.m_keyContainer.getString(), true, log));
    if (!sp)
        log.LogError("(warning) Unable to acquire requested CSP.");
    return sp;
}


// Makes two calls, one for the size and one for the data, with both stores offered to CryptoAPI so
// that it finds a recipient certificate with a key by itself. The result is true only when the
// second call succeeded and its bytes were appended.
bool messageDecrypt(const DataBuffer& pkcs7, DataBuffer& out, Certificate** recipientCertOut, LogBase& log)
{
    if (recipientCertOut)
        *recipientCertOut = nullptr;
    out.clear();
    // The current user's MY store first, then the machine's; each is closed on return.
    std::unique_ptr<CertificateStore> user(CertificateStore::openCurrentUserMy(true, &log));
    std::unique_ptr<CertificateStore> machine(CertificateStore::openLocalMachineMy(true, &log));
    // Filled from the front, so n is both the count and the next free slot: if only the machine's
    // store opens, it becomes stores[0]. The handles stay valid because user and machine live
    // until the function returns.
    HCERTSTORE stores[2];
    DWORD n = 0;
    for (CertificateStore* s : {user.get(), machine.get()})
        if (s)
            stores[n++] = (HCERTSTORE)s->handle();
    if (n == 0) {
        log.LogLastWindowsError();
        log.LogError("Failed to open Windows certificate stores.");
        return false;
    }
    bool ok = false;
    CRYPT_DECRYPT_MESSAGE_PARA para;
    // Zeroing leaves the optional fields unset, and cbSize tells CryptoAPI which layout of the
    // structure it is given.
    memset(&para, 0, sizeof para);
    para.cbSize = sizeof para;
    para.dwMsgAndCertEncodingType = kMsgEncoding;
    para.cCertStore = n;
    para.rghCertStore = stores;
    DWORD size = 0;
    // On Wine this branch leaves ok false without touching the message, which sends msDecrypt1 on
    // to the low-level route.
    if (!platformHasMessageDecrypt()) {
        // Calling the stub would end the process: report it as the call's failure.
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        log.LogLastWindowsError();
        log.LogError("cryptoAPI decrypt failed (1)");
    } else if (!CryptDecryptMessage(&para, pkcs7.getData(), pkcs7.getSize(), nullptr, &size, nullptr)) {
        log.LogLastWindowsError();
        log.LogError("cryptoAPI decrypt failed (1)");
    } else {
        // The size from the first call can be larger than the final length, and 32 spare bytes are
        // added to it. The second call takes the capacity in size and returns the bytes really
        // written there: a first answer of 100 gives a buffer of 132, and if 93 bytes are then
        // written, only those 93 are appended.
        std::vector<BYTE> buf(size + 32);
        size = (DWORD)buf.size();
        PCCERT_CONTEXT cert = nullptr;
        if (!CryptDecryptMessage(&para, pkcs7.getData(), pkcs7.getSize(), buf.data(), &size,
                                 recipientCertOut ? &cert : nullptr)) {
            log.LogLastWindowsError();
            log.LogError("cryptoAPI decrypt failed (2)");
        } else {
            ok = out.append(buf.data(), size);
            if (cert && recipientCertOut)
                *recipientCertOut = certFromContext(cert, log);
        }
        // The context is released here whether or not a Certificate was made from it.
        if (cert)
            CertFreeCertificateContext(cert);
        // The buffer held plaintext. SecureZeroMemory is used because a plain memset just before
        // the memory is freed may be optimized away.
        SecureZeroMemory(buf.data(), buf.size());
    }
    return ok;
}

// Holds what the low-level route opens, so that every exit releases it.
struct LowLevelState {
    HCRYPTMSG msg = nullptr;
    std::unique_ptr<CertificateStore> store;
    HCRYPTPROV prov = 0;
    // The body runs before the members are destroyed, so the provider context and the message go
    // first and the store is closed last.
    ~LowLevelState()
    {
        if (prov)
            CryptReleaseContext(prov, 0);
        if (msg)
            CryptMsgClose(msg);
    }
};

// Logs and returns false, so that a caller can fail in one expression. Pass windowsError as false
// when no Windows call failed, or an unrelated earlier error code would be logged. The last error
// is taken before the text is logged, since logging could change it.
bool routeFailWith(LogBase& log, const char* text, bool windowsError = true)
{
    if (windowsError)
        log.LogLastWindowsError();
    log.LogError(text);
    return false;
}

// No callback: CryptoAPI finds the signer certificate in the message.
void verifyPara(CRYPT_VERIFY_MESSAGE_PARA& para, const CryptoSP* sp)
{
    // A zeroed callback pointer is what makes CryptoAPI look for the certificate itself.
    memset(&para, 0, sizeof para);
    para.cbSize = sizeof para;
    para.dwMsgAndCertEncodingType = kMsgEncoding;
    // Only the raw handle is copied, so the CryptoSP has to outlive each use of para; both callers
    // keep it in the same scope. A handle of 0 selects the default provider.
    para.hCryptProv = sp ? (HCRYPTPROV_LEGACY)sp->handle() : 0;
}

// The second step of a parameter read: room for the size the first step
// gave, then the value.
bool readMsgParam(HCRYPTMSG msg, DWORD type, DWORD n, std::vector<BYTE>& buf, const char* memoryError,
                  const char* readError, LogBase& log)
{
    // n derives from the message, and a size that cannot be met makes resize throw. The exception
    // is turned into a logged failure here.
    try {
        buf.resize(n);
    } catch (...) {
        return routeFailWith(log, memoryError, false);
    }
    // n is a local copy, so the caller does not learn of a shorter final length; buf keeps the
    // size first asked for.
    return CryptMsgGetParam(msg, type, 0, buf.data(), &n) || routeFailWith(log, readError);
}

// The EnvelopedData's EncryptedContentInfo, and the content-encryption IV in
// its algorithm's parameters: an OCTET STRING (DES, triple DES, AES) or the
// one inside RC2's parameter SEQUENCE. iv stays null for a cipher whose
// parameters are absent, NULL or an empty OCTET STRING (RC4): it takes no IV.
Asn1* findEncryptedContentInfo(Asn1* top, const Asn1*& iv)
{
    // The result and iv are read together: a null result means the structure could not be
    // understood, while a result with iv null means a cipher that takes no IV. Both pointers lead
    // into the tree of top and are valid only as long as it is.
    iv = nullptr;
    // ContentInfo is a content type followed by an explicit [0] wrapper, and the EnvelopedData is
    // the first child of that wrapper.
    Asn1* explicit0 = top ? top->childAt(1) : nullptr;
    Asn1* env = explicit0 ? explicit0->childAt(0) : nullptr;
    // Optional fields make the position vary, so the EncryptedContentInfo is recognized by its
    // shape: a SEQUENCE that starts with an OID and an algorithm SEQUENCE.
    for (int i = 0; env && i < env->numChildren(); ++i) {
        Asn1* eci = env->childAt(i);
        const Asn1* alg = eci && eci->isUniversal(kAsnSequence) ? eci->child(1) : nullptr;
        if (!eci->child(0) || !eci->child(0)->isOid() || !alg || !alg->isUniversal(kAsnSequence))
            continue;
        const Asn1* params = alg->child(1);
        if (!params || params->isUniversal(kAsnNull))
            return eci;
        if (params->isUniversal(kAsnSequence))
            params = params->findChild(kAsnUniversal, kAsnOctetString);
        // Parameters of another form fail the lookup instead of passing as "no IV", because the
        // caller would then accept a wrongly decrypted first block. A constructed OCTET STRING is
        // refused as well: its content is nested encodings, not the IV bytes themselves.
        if (!params || !params->isUniversal(kAsnOctetString) || params->isConstructed())
            return nullptr;
        if (params->contentLength() > 0)
            iv = params;
        return eci;
    }
    return nullptr;
}

// Tells the caller which message to use: the rewritten one, the original one, or neither because
// the IV could not be found or put in place.
enum class IvBlock { kPrepended, kNoIv, kUnreadable };

// The message as the low-level route hands it to CryptoAPI: the content's IV
// put in front of the encrypted content as one more cipher block. Decrypted in
// CBC, that block comes out as garbage, and the real first block comes out
// right whatever IV the platform applies (Wine applies a zero IV whatever the
// message states). The padding stays in the last block, which no IV touches,
// also when the whole content is one block. The caller drops the first block
// (blockSize bytes) of what comes out. A cipher without an IV is left as it is.
IvBlock prependIvBlock(const DataBuffer& pkcs7, DataBuffer& out, size_t& blockSize)
{
    // Decoding problems are not logged here; the caller picks its own message from the result.
    LogNull quiet;
    std::unique_ptr<Asn1> top(Asn1::decodeDb(pkcs7, quiet));
    const Asn1* iv = nullptr;
    Asn1* eci = findEncryptedContentInfo(top.get(), iv);
    Asn1* content = eci ? eci->childAt(2) : nullptr;
    if (!content || !content->isContext(0))
        return IvBlock::kUnreadable;
    if (!iv)
        return IvBlock::kNoIv;
    DataBuffer shifted;
    // In CBC each plaintext block is the decrypted cipher block XORed with the cipher block before
    // it. With the IV standing as that earlier block, the real first block is XORed with the right
    // value. An 8-byte IV before 24 bytes of content gives 32 bytes.
    if (!appendSized(shifted, iv->content(), iv->contentLength()) || !content->getOctets(shifted))
        return IvBlock::kUnreadable;
    Asn1* replaced = Asn1::newPrimitive(kAsnContext, 0, shifted.getData(), shifted.getSize());
    // Once replaced, the node belongs to the tree; if that fails it is still owned here and has to
    // be deleted.
    if (!replaced || !eci->replaceChild(2, replaced)) {
        delete replaced;
        return IvBlock::kUnreadable;
    }
    // iv lies in the algorithm, child 1, which replacing child 2 leaves in place, so it can still
    // be read. For a cipher without an IV, blockSize keeps the 0 that the caller set.
    blockSize = iv->contentLength();
    out.clear();
    return top->encode(out, false, quiet) ? IvBlock::kPrepended : IvBlock::kUnreadable;
}

} // namespace

bool platformHasMessageDecrypt()
{
    // Wine's crypt32 exports CryptDecryptMessage as an unimplemented stub.
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    // Wine's ntdll exports wine_get_version and that of Windows does not, so finding the export
    // identifies Wine.
    return !(ntdll && GetProcAddress(ntdll, "wine_get_version"));
}

CryptoSP::~CryptoSP()
{
    // The class cannot be copied, so one object owns the handle and it is released once.
    if (m_handle)
        CryptReleaseContext((HCRYPTPROV)m_handle, 0);
}

// Opens one provider context in either the user's or the machine's key set and wraps it in a new
// CryptoSP, which the caller must delete; null means failure. Empty names become null pointers,
// which CryptoAPI reads as the default provider of the type and the default container.
CryptoSP* AcquireCSP(const char* providerName, const char* keyContainer, bool verifyContext, bool machineKeyset,
                     LogBase& log)
{
    LogContextExitor ctx(log, "AcquireCSP");
    log.LogData("providerName", providerName ? providerName : "");
    log.LogData("keyContainer", keyContainer ? keyContainer : "");
    log.LogDataLong("verifyContext", verifyContext ? 1 : 0);
    log.LogDataLong("machineKeyset", machineKeyset ? 1 : 0);
    StringBuffer provider(providerName ? providerName : ""), container(keyContainer ? keyContainer : "");
    provider.trim2();
    container.trim2();
    // The type has to fit the named provider, or CryptAcquireContextA refuses the pair.
    unsigned type = provider.isEmpty() ? 1 : CryptoSP::providerType(provider.getString());
    log.LogDataLong("providerType", (int)type);
    DWORD flags = machineKeyset ? CRYPT_MACHINE_KEYSET : 0;
    const char* cont = container.isEmpty() ? nullptr : container.getString();
    // A verification context gives no access to stored private keys and goes with a null container
    // name, so a given container is dropped.
    if (verifyContext) {
        flags |= CRYPT_VERIFYCONTEXT;
        cont = nullptr;
    }
    const char* prov = provider.isEmpty() ? nullptr : provider.getString();
    HCRYPTPROV h = 0;
    BOOL ok = CryptAcquireContextA(&h, cont, prov, type, flags);
    if (!ok) {
        // Read at once, before a logging call can replace the error code.
        DWORD err = GetLastError();
        log.LogWindowsError(err);
        // Only these two errors say that the key set is missing, which creating it can cure. The
        // retry has a lasting effect: the new key set stays on the machine after the process ends.
        if (err == (DWORD)NTE_BAD_KEYSET || err == (DWORD)NTE_KEYSET_NOT_DEF) {
            log.LogInfo("Retry with new keyset...");
            ok = CryptAcquireContextA(&h, cont, prov, type, flags | CRYPT_NEWKEYSET);
        }
        if (!ok) {
            log.LogError("Failed");
            return nullptr;
        }
    }
    if (!h) {
        log.LogError("Failed.");
        return nullptr;
    }
    // The nothrow form returns null instead of throwing, which leaves a chance to release the
    // handle that no object owns yet.
    CryptoSP* sp = new (std::nothrow) CryptoSP((uintptr_t)h, type);
    if (!sp) {
        CryptReleaseContext(h, 0);
        return nullptr;
    }
    log.LogInfo("Success");
    return sp;
}

CryptoSP* CryptoSP::acquire(const char* providerName, const char* keyContainer, bool verifyContext, LogBase& log)
{
    // The machine key set is tried only when the user attempt returned null, and that attempt
    // already includes the retry that creates a key set.
    CryptoSP* sp = AcquireCSP(providerName, keyContainer, verifyContext, false, log);
    return sp ? sp : AcquireCSP(providerName, keyContainer, verifyContext, true, log);
}

// The fallback gets no place to put the recipient's certificate, so a true result can come with
// *recipientCertOut null.
bool msDecrypt1(const DataBuffer& pkcs7, DataBuffer& out, Certificate** recipientCertOut, LogBase& log)
{
    LogContextExitor ctx(log, "msDecrypt1");
    if (messageDecrypt(pkcs7, out, recipientCertOut, log))
        return true;
    // Drops whatever the failed route may have appended, so the fallback starts from an empty
    // buffer.
    out.clear();
    LogContextExitor inner(log, "LowLevelMsCryptoAlternative");
    return LowLevelMsCryptoAlternative(pkcs7, out, nullptr, log);
}

// The steps depend on each other: the message is fed in and its type checked, the recipient info
// leads to the certificate, the certificate to the key's provider and container, and only after
// the decrypt control does the content parameter give plaintext. LowLevelState releases the
// handles on each return, and out is filled only at the very end, so it is empty after a failure.
bool LowLevelMsCryptoAlternative(const DataBuffer& pkcs7, DataBuffer& out, Certificate** certOut, LogBase& log)
{
    (void)certOut;
    out.clear();
    size_t blockSize = 0;
    DataBuffer shifted;
    const IvBlock ivBlock = prependIvBlock(pkcs7, shifted, blockSize);
    const DataBuffer& message = ivBlock == IvBlock::kPrepended ? shifted : pkcs7;
    LowLevelState st;
    st.msg = CryptMsgOpenToDecode(kMsgEncoding, 0, 0, 0, nullptr, nullptr);
    // TRUE marks the final piece: the whole message goes in at once, and its parameters can be
    // read afterwards.
    if (!st.msg || !CryptMsgUpdate(st.msg, message.getData(), message.getSize(), TRUE))
        return routeFailWith(log, "CryptMsgOpenToDecode failed.");
    DWORD type = 0, n = sizeof type;
    if (!CryptMsgGetParam(st.msg, CMSG_TYPE_PARAM, 0, &type, &n))
        return routeFailWith(log, "CryptMsgGetParam CMSG_TYPE_PARAM failed.");
    // Tested before the IV result, so that a signed message, for instance, is reported as the
    // wrong type and not as an IV problem.
    if (type != CMSG_ENVELOPED)
        return routeFailWith(log, "Not a PKCS7 enveloped message.", false);
    // A cipher that takes an IV the route could not read would decrypt its
    // first block under whatever IV the platform applies.
    if (ivBlock == IvBlock::kUnreadable)
        return routeFailWith(log, "Failed to get the IV of the encrypted content.", false);
    n = 0;
    if (!CryptMsgGetParam(st.msg, CMSG_INNER_CONTENT_TYPE_PARAM, 0, nullptr, &n)) {
        // Wine answers this only for signed and hashed messages; the type is
        // read for its emptiness check alone, so the decryption goes on.
        if (GetLastError() != (DWORD)CRYPT_E_INVALID_MSG_TYPE)
            return routeFailWith(log, "CryptMsgGetParam CMSG_INNER_CONTENT_TYPE_PARAM failed.");
        log.LogInfo("Inner content type not available for an enveloped message.");
        n = 1;
    } else if (n == 0) {
        log.LogInfo("Inner content is 0-length.");
        return true;
    } else {
        std::vector<BYTE> inner;
        if (!readMsgParam(st.msg, CMSG_INNER_CONTENT_TYPE_PARAM, n, inner,
                          "Failed to allocated memory for inner content.",
                          "CryptMsgGetParam CMSG_INNER_CONTENT_TYPE_PARAM(2) failed.", log))
            return false;
    }
    n = 0;
    if (!CryptMsgGetParam(st.msg, CMSG_RECIPIENT_INFO_PARAM, 0, nullptr, &n))
        return routeFailWith(log, "CryptMsgGetParam CMSG_RECIPIENT_INFO_PARAM failed.");
    log.LogDataLong("CertRecipientInfoSize", (int)n);
    // Receives a CERT_INFO whose issuer and serial number point into this same buffer, so it must
    // stay alive and keep its size until the store lookup is done.
    std::vector<BYTE> info;
    if (!readMsgParam(st.msg, CMSG_RECIPIENT_INFO_PARAM, n, info, "Failed to allocated memory for X509 cert.",
                      "CryptMsgGetParam CMSG_RECIPIENT_INFO_PARAM(2) failed.", log))
        return false;
    st.store.reset(CertificateStore::openCurrentUserMy(true, nullptr));
    if (!st.store)
        return routeFailWith(log, "Failed to open current-user cert store.", false);
    // The lookup goes by issuer and serial number, the two fields that the recipient info
    // supplies.
    PCCERT_CONTEXT cert =
        CertGetSubjectCertificateFromStore((HCERTSTORE)st.store->handle(), kMsgEncoding, (PCERT_INFO)info.data());
    if (!cert)
        return routeFailWith(log, "CertGetSubjectCertificateFromStore failed.");
    n = 0;
    std::vector<BYTE> provInfo;
    // This property names the provider and container of the private key. A certificate in the
    // store without a linked key does not have it, and the route ends here.
    bool gotInfo = CertGetCertificateContextProperty(cert, CERT_KEY_PROV_INFO_PROP_ID, nullptr, &n) != 0;
    if (gotInfo) {
        provInfo.resize(n);
        gotInfo = CertGetCertificateContextProperty(cert, CERT_KEY_PROV_INFO_PROP_ID, provInfo.data(), &n) != 0;
    }
    if (!gotInfo) {
        // Logged before the context is freed, since freeing could change the last error.
        routeFailWith(log, "CertGetCertificateContextProperty failed.");
        CertFreeCertificateContext(cert);
        return false;
    }
    // The property was copied into provInfo, and the strings kp points to lie in that buffer, so
    // the certificate is no longer needed.
    CertFreeCertificateContext(cert);
    const CRYPT_KEY_PROV_INFO* kp = (const CRYPT_KEY_PROV_INFO*)provInfo.data();
    if (!CryptAcquireContextW(&st.prov, kp->pwszContainerName, kp->pwszProvName, kp->dwProvType, kp->dwFlags)) {
        // Makes sure that the destructor does not release a value left behind by the failed call.
        st.prov = 0;
        return routeFailWith(log, "CryptAcquireContext failed.");
    }
    CMSG_CTRL_DECRYPT_PARA dp;
    memset(&dp, 0, sizeof dp);
    dp.cbSize = sizeof dp;
    dp.hCryptProv = st.prov;
    // Decryption needs the exchange key; Wine's PFX import records a key
    // spec of 3 (both), which its own decryption cannot look up.
    dp.dwKeySpec = kp->dwKeySpec == AT_SIGNATURE ? AT_SIGNATURE : AT_KEYEXCHANGE;
    // Has to name the same recipient as the index 0 with which readMsgParam fetched the recipient
    // info, because the key was found through that entry.
    dp.dwRecipientIndex = 0;
    if (!CryptMsgControl(st.msg, 0, CMSG_CTRL_DECRYPT, &dp))
        return routeFailWith(log, "CryptMsgControl failed.");
    n = 0;
    if (!CryptMsgGetParam(st.msg, CMSG_CONTENT_PARAM, 0, nullptr, &n))
        return routeFailWith(log, "CryptMsgControl failed.");
    std::vector<BYTE> content(n);
    // Empty content needs no second call. Otherwise n now holds the bytes really written, which is
    // why the code below counts with n and not with content.size().
    bool ok = n == 0 || CryptMsgGetParam(st.msg, CMSG_CONTENT_PARAM, 0, content.data(), &n);
    // The block put in front of the content is not the message's.
    if (!ok || n < blockSize)
        return routeFailWith(log, "CryptMsgControl failed.");
    // With an 8-byte block in front and n = 28, the first 8 bytes are skipped and the 20 bytes of
    // the message are appended. With blockSize 0 all of it is taken.
    out.append(content.data() + blockSize, (unsigned)(n - blockSize));
    SecureZeroMemory(content.data(), content.size());
    return true;
}

// contentOut is filled only after both the platform's check and the digest comparison have passed.
// A signer certificate, by contrast, is added to signerCerts even when the verification fails, so
// its presence there proves nothing.
bool msVerifySignature(const CryptoSettings2& settings, const DataBuffer& signedMessage, DataBuffer& contentOut,
                       ExtPtrArray& signerCerts, LogBase& log)
{
    if (signedMessage.getSize() == 0)
        return false;
    contentOut.clear();
    std::unique_ptr<CryptoSP> sp = settingsProvider(settings, log);
    CRYPT_VERIFY_MESSAGE_PARA para;
    verifyPara(para, sp.get());
    DWORD size = 0;
    if (!CryptVerifyMessageSignature(&para, 0, signedMessage.getData(), signedMessage.getSize(), nullptr, &size,
                                     nullptr)) {
        log.LogLastWindowsError();
        log.LogError("CryptVerifyMessageSignature failed (1)");
        return false;
    }
    // At least one byte, because an empty vector may give a null pointer, and a null buffer would
    // turn the second call into another size query.
    std::vector<BYTE> buf(size ? size : 1);
    PCCERT_CONTEXT signer = nullptr;
    bool ok = CryptVerifyMessageSignature(&para, 0, signedMessage.getData(), signedMessage.getSize(), buf.data(),
                                          &size, &signer) != 0;
    if (ok) {
        log.LogInfo("Opaque signature verified.");
        log.LogDataLong("decodedMsgSize", (int)size);
    } else {
        log.LogLastWindowsError();
        log.LogError("CryptVerifyMessageSignature failed (1)");
    }
    if (signer) {
        if (Certificate* c = certFromContext(signer, log))
            signerCerts.appendPtr(c);
        CertFreeCertificateContext(signer);
    }
    // Runs only after the platform accepted the message, when the first size bytes of buf are the
    // content.
    if (ok && !signedContentDigestsMatch(signedMessage, buf.data(), size, log)) {
        log.LogError("CryptVerifyMessageSignature failed (1)");
        ok = false;
    }
    if (ok)
        contentOut.append(buf.data(), size);
    return ok;
}

// Turns away null or empty input before CryptoAPI sees it, then lets verifyEachSigner drive the
// lambda, one platform call for each signer index. signerCerts may have grown even when the result
// is false.
bool msVerifyDetachedSignature(const CryptoSettings2& settings, const DataBuffer& signature,
                               const unsigned char* content, unsigned contentLength, ExtPtrArray& signerCerts,
                               LogBase& log)
{
    LogContextExitor ctx(log, "msVerifyDetachedSignature");
    if (!content) {
        log.LogError("signed data is null");
        if (contentLength == 0)
            log.LogError("length of signed data is 0");
        return false;
    }
    if (contentLength == 0) {
        log.LogError("length of signed data is 0");
        return false;
    }
    if (signature.getSize() == 0) {
        log.LogError("signature is empty");
        return false;
    }
    std::unique_ptr<CryptoSP> sp = settingsProvider(settings, log);
    CRYPT_VERIFY_MESSAGE_PARA para;
    verifyPara(para, sp.get());
    // CryptoAPI takes detached content as an array of pieces; here the whole content is the single
    // piece.
    const BYTE* pieces[1] = {content};
    DWORD sizes[1] = {contentLength};
    // The call answers -1 on an error. That and 0 are both passed on as 0, "count unknown", so the
    // signers are then probed until CRYPT_E_NO_SIGNER.
    LONG count = CryptGetMessageSignerCount(kMsgEncoding, signature.getData(), signature.getSize());
    log.LogDataLong("numSigners", (int)count);
    bool ok = verifyEachSigner(count > 0 ? (unsigned)count : 0, [&](unsigned index) -> unsigned long {
        PCCERT_CONTEXT signer = nullptr;
        BOOL verified = CryptVerifyDetachedMessageSignature(&para, index, signature.getData(), signature.getSize(), 1,
                                                            pieces, sizes, &signer);
        // Fetched directly after the call, before the certificate functions can overwrite it.
        DWORD err = verified ? 0 : GetLastError();
        Certificate* cert = signer ? certFromContext(signer, log) : nullptr;
        if (signer)
            CertFreeCertificateContext(signer);
        // The certificate of a signer whose signature failed is kept too; one that came with "no
        // such signer" is not. The list takes ownership, so the other branch has to delete.
        if (cert && (verified || err != (DWORD)CRYPT_E_NO_SIGNER))
            signerCerts.appendPtr(cert);
        else
            delete cert;
        // verifyEachSigner reads 0 as verified. A failure that left no error code must therefore
        // not return 0, and E_FAIL takes its place.
        return verified ? 0UL : (unsigned long)(err ? err : (DWORD)E_FAIL);
    }, log);
    // The platform may check only the signature over the signed attributes:
    // the digest they carry must be the content's.
    return ok && signedContentDigestsMatch(signature, content, contentLength, log);
}

#endif
