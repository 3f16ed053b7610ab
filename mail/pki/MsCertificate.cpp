/*
 * Turns an RSA private key blob into PKCS #1 DER with portable code, and then defines the
 * certificate and key container classes twice: as stubs off Windows, and over CryptoAPI on
 * Windows. A key export there first looks for a key supplied by setPrivateKeyDer. Failing that, it
 * reads the key provider information, opens a container on the acquired provider, exports the key
 * as a blob and hands that to the portable converter. The provider information is read at most
 * once with success and kept in the certificate, and a failure is remembered too.
 */
#include "pki/MsCertificate.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/LogBase.h"
#include "pki/Asn1.h"

namespace {

// The top byte is made unsigned before the shift, because a byte of 0x80 or more would not fit a
// signed int there. The bytes 52 53 41 32 give 0x32415352.
uint32_t readLe32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }

// A little-endian number of the blob as an INTEGER. Leading zero octets
// are dropped (DER wants the shortest form; the sign octet comes back in
// newInteger).
Asn1* blobInteger(const unsigned char* le, unsigned n)
{
    DataBuffer be;
    unsigned top = n;
    // Stopping at one octet keeps a zero as a single 00 instead of an empty number.
    while (top > 1 && le[top - 1] == 0)
        --top;
    // The bytes are turned round to most significant first: 01 02 00 00 has top 2 and becomes 02
    // 01.
    for (unsigned i = top; i > 0; --i)
        be.appendChar(le[i - 1]);
    return Asn1::newInteger(be.getData(), be.getSize());
}

} // namespace

bool privateKeyBlobToDer(const unsigned char* blob, unsigned n, DataBuffer& out, LogBase& log)
{
    // BLOBHEADER (8) + RSAPUBKEY (magic, bit length, exponent).
    if (!blob || n < 20 || readLe32(blob + 8) != 0x32415352 /* "RSA2" */) {
        log.LogError("Not an RSA private key blob.");
        return false;
    }
    uint32_t bits = readLe32(blob + 12);
    uint32_t pubExp = readLe32(blob + 16);
    // Both lengths round up. A 2048-bit key has len8 256 and len16 128, so the blob needs at least
    // 20 + 512 + 640 = 1172 bytes.
    unsigned len8 = (bits + 7) / 8, len16 = (bits + 15) / 16;
    // The upper limit on bits is tested before the size sum, which keeps that sum far from
    // overflowing. A zero bit length is refused, so the numbers read below have at least one byte
    // each.
    if (bits == 0 || bits > 65536 || n < 20 + 2 * len8 + 5 * len16) {
        log.LogError("RSA private key blob is truncated.");
        return false;
    }
    const unsigned char* p = blob + 20;
    std::unique_ptr<Asn1> seq(Asn1::newSequence());
    if (!seq)
        return false;
    unsigned char zero = 0;
    // The exponent is laid out most significant byte first and loses its leading zeros: 65537 is
    // 00 01 00 01, eStart becomes 1 and the octets 01 00 01 remain. The loop ends at 3, so one
    // octet is left even for zero.
    unsigned char e[4] = {(unsigned char)(pubExp >> 24), (unsigned char)(pubExp >> 16), (unsigned char)(pubExp >> 8),
                          (unsigned char)pubExp};
    unsigned eStart = 0;
    while (eStart < 3 && e[eStart] == 0)
        ++eStart;
    // The blob stores the private exponent last, after the five half-length numbers. These offsets
    // stay inside the blob because of the size test above.
    const unsigned char* modulus = p;
    const unsigned char* prime1 = modulus + len8;
    const unsigned char* prime2 = prime1 + len16;
    const unsigned char* exp1 = prime2 + len16;
    const unsigned char* exp2 = exp1 + len16;
    const unsigned char* coeff = exp2 + len16;
    const unsigned char* priv = coeff + len16;
    // The order is fixed by RSAPrivateKey: version 0, modulus, public exponent, private exponent,
    // the two primes, their two exponents and the coefficient. The private exponent therefore
    // moves from last place in the blob to fourth here.
    Asn1* parts[9] = {Asn1::newInteger(&zero, 1),      blobInteger(modulus, len8), Asn1::newInteger(e + eStart, 4 - eStart),
                      blobInteger(priv, len8),         blobInteger(prime1, len16), blobInteger(prime2, len16),
                      blobInteger(exp1, len16),        blobInteger(exp2, len16),   blobInteger(coeff, len16)};
    bool ok = true;
    // An accepted part belongs to the sequence, and a refused one is deleted here. The loop
    // carries on after a failure so that the remaining parts also find an owner or are freed.
    for (Asn1* a : parts)
        if (!seq->appendChild(a)) {
            delete a;
            ok = false;
        }
    return ok && seq->encode(out, false, log);
}

#ifndef _WIN32

// The context is only stored: no reference is taken, and the destructor releases none. Starting
// with m_infoFailed true keeps the provider queries at false.
MsCertificate::MsCertificate(const void* ctx, bool)
    : m_ctx(ctx), m_providerType(0), m_machineKeySet(false), m_silent(false), m_keyExchange(true),
      m_infoFetched(false), m_infoFailed(true)
{
}
MsCertificate::~MsCertificate() { m_privateKeyDer.secureClear(); }
MsCertificate* MsCertificate::createFromDer(const DataBuffer&, LogBase& log)
{
    log.LogError("createFromBinary: CryptoAPI is not available on this platform.");
    return nullptr;
}
// There is no context to share here, so callers must be ready for null, as with createFromDer.
MsCertificate* MsCertificate::clone() const { return nullptr; }
bool MsCertificate::getDer(DataBuffer&, LogBase& log) const
{
    log.LogError("Failed to get DER encoded certificate: no cert context found");
    return false;
}
void MsCertificate::setPrivateKeyDer(const DataBuffer& der)
{
    m_privateKeyDer.secureClear();
    m_privateKeyDer.appendBuffer(der);
}
// No context ever exists here, so the information is never fetched.
bool MsCertificate::getKeyProviderInfo(int, LogBase&) { return m_infoFetched && !m_infoFailed; }
// Nothing fills the name in this branch, so it is an empty string.
const StringBuffer& MsCertificate::getKeyContainerName(LogBase&) { return m_keyContainer; }
bool MsCertificate::isMachineKeySet(LogBase& log) { return getKeyProviderInfo(4, log) && m_machineKeySet; }
void MsCertificate::logKeyProviderInfo(LogBase& log)
{
    if (!getKeyProviderInfo(7, log)) {
        log.LogInfo("MsCertificate key provider info not available.");
        return;
    }
    log.LogDataLong("providerType", (int)m_providerType);
    log.LogData("silent", m_silent ? "yes" : "no");
}
// Here a private key can only come from setPrivateKeyDer.
bool MsCertificate::hasPrivateKey(LogBase&) { return m_privateKeyDer.getSize() != 0; }
// A key supplied by setPrivateKeyDer is returned whatever the first argument says; without one the
// call fails and notExportable stays false, since no key was found to be locked in.
bool MsCertificate::exportPrivateKeyToDer(bool, DataBuffer& out, bool& notExportable, LogBase& log)
{
    out.clear();
    notExportable = false;
    if (m_privateKeyDer.getSize())
        return out.appendBuffer(m_privateKeyDer);
    log.LogError("No certificate context");
    return false;
}
// The static helpers still empty their output, so a caller does not go on with a value from an
// earlier call.
void MsCertificate::serialHex(const void*, StringBuffer& out) { out.clear(); }
void MsCertificate::issuerX500(const void*, StringBuffer& out) { out.clear(); }
bool MsCertificate::subjectKeyId(const void*, DataBuffer& out)
{
    out.clear();
    return false;
}
bool checkPrivateKey(MsCertificate& cert, LogBase& log) { return cert.hasPrivateKey(log); }
bool MsCertificate::acquirePrivateKey(uintptr_t&, unsigned&, bool&, LogBase&) { return false; }
KeyContainer::KeyContainer()
    : m_exchangeKey(0), m_signatureKey(0), m_provider(0), m_machineKeySet(false), m_acquired(false),
      m_releaseProvider(false), m_cngKey(false)
{
}
KeyContainer::~KeyContainer() {}
bool KeyContainer::getExchangeKey(LogBase&) { return false; }
bool KeyContainer::getSignatureKey(LogBase&) { return false; }
bool KeyContainer::GetPrivateKeyToDER(bool, DataBuffer& out, bool& notExportable, LogBase& log)
{
    out.clear();
    notExportable = false;
    log.LogError("No key");
    return false;
}
KeyContainer* openCertKeyContainer(MsCertificate&, LogBase&) { return nullptr; }

#else

#include <windows.h>
#include <wincrypt.h>

#include <vector>

namespace {

// The calling convention has to match the library's function, because the address is cast to this
// type without a check by the compiler.
typedef BOOL(WINAPI* AcquireKeyFn)(PCCERT_CONTEXT, DWORD, void*, HCRYPTPROV_OR_NCRYPT_KEY_HANDLE*, DWORD*, BOOL*);

// The library handle is kept and not freed, since g_acquireKey points into that library.
HMODULE g_crypt32 = nullptr;
bool g_crypt32Failed = false;
AcquireKeyFn g_acquireKey = nullptr;

// Gives the cached address, or looks it up on first use. Callers have to test for null. A failed
// load is remembered and not tried again, while a missing function is looked up anew on the next
// call.
AcquireKeyFn bindAcquireKey(LogBase& log)
{
    if (g_acquireKey)
        return g_acquireKey;
    if (g_crypt32Failed)
        return nullptr;
    if (!g_crypt32) {
        g_crypt32 = LoadLibraryA("crypt32.dll");
        if (!g_crypt32) {
            // The Windows error is logged first, before another call can replace it.
            log.LogLastWindowsError();
            log.LogError("Failed to load crypt32.dll");
            g_crypt32Failed = true;
            return nullptr;
        }
    }
    g_acquireKey = (AcquireKeyFn)(void*)GetProcAddress(g_crypt32, "CryptAcquireCertificatePrivateKey");
    if (!g_acquireKey) {
        log.LogLastWindowsError();
        log.LogError("Failed to find CryptAcquireCertificatePrivateKey function in crypt32.dll");
    }
    return g_acquireKey;
}

// The header keeps the context as a plain pointer so that it needs no platform types; the cast
// back is made here.
PCCERT_CONTEXT ctxOf(const void* p) { return (PCCERT_CONTEXT)p; }

void utf16ToUtf8(const wchar_t* w, StringBuffer& out)
{
    out.clear();
    if (!w)
        return;
    // The length -1 makes the count include the terminating zero: "ab" gives 3, an empty string 1
    // and a failure 0. Both of the last two leave out empty, and the terminator lets the buffer be
    // appended as a C string.
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return;
    std::vector<char> buf((size_t)n);
    WideCharToMultiByte(CP_UTF8, 0, w, -1, buf.data(), n, nullptr, nullptr);
    out.append(buf.data());
}

} // namespace

// Duplicating raises the context's reference count and does not copy the certificate. Either way
// the object ends up with one reference of its own, which the destructor gives back. A null
// context is accepted and stays null.
MsCertificate::MsCertificate(const void* ctx, bool duplicate)
    : m_ctx(ctx && duplicate ? CertDuplicateCertificateContext(ctxOf(ctx)) : ctx), m_providerType(0),
      m_machineKeySet(false), m_silent(false), m_keyExchange(true), m_infoFetched(false), m_infoFailed(false)
{
}

MsCertificate::~MsCertificate()
{
    m_privateKeyDer.secureClear();
    if (m_ctx)
        CertFreeCertificateContext(ctxOf(m_ctx));
}

MsCertificate* MsCertificate::createFromDer(const DataBuffer& der, LogBase& log)
{
    PCCERT_CONTEXT c = CertCreateCertificateContext(X509_ASN_ENCODING, der.getData(), der.getSize());
    if (!c) {
        StringBuffer msg("createFromBinary: ");
        char text[512] = "";
        // Inserts are ignored because no arguments are passed for them. The buffer starts empty,
        // so it is still a valid string if no message is found.
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0, text,
                       sizeof text, nullptr);
        msg.append(text);
        msg.trim2();
        log.LogError(msg.getString());
        return nullptr;
    }
    // The new context already carries one reference, so it is taken over and not duplicated. If
    // the object cannot be allocated, nobody else would release that reference, hence the free
    // below.
    MsCertificate* m = new (std::nothrow) MsCertificate(c, false);
    if (!m)
        CertFreeCertificateContext(c);
    return m;
}

// The clone shares the certificate context through its own reference and gets its own copy of a
// supplied key. The provider information is not carried over; the clone reads it when first asked.
// Null means that memory ran out.
MsCertificate* MsCertificate::clone() const
{
    MsCertificate* m = new (std::nothrow) MsCertificate(m_ctx, true);
    if (m)
        m->m_privateKeyDer.appendBuffer(m_privateKeyDer);
    return m;
}

bool MsCertificate::getDer(DataBuffer& out, LogBase& log) const
{
    out.clear();
    if (!m_ctx) {
        log.LogError("Failed to get DER encoded certificate: no cert context found");
        return false;
    }
    if (!ctxOf(m_ctx)->pbCertEncoded || !ctxOf(m_ctx)->cbCertEncoded) {
        log.LogError("Failed to get DER encoded certificate: no encoded data found within cert context");
        return false;
    }
    return out.append(ctxOf(m_ctx)->pbCertEncoded, ctxOf(m_ctx)->cbCertEncoded);
}

// The old key is wiped before the new one is stored. A non-empty key set here takes precedence
// over the context: hasPrivateKey and exportPrivateKeyToDer then do not turn to CryptoAPI.
void MsCertificate::setPrivateKeyDer(const DataBuffer& der)
{
    m_privateKeyDer.secureClear();
    m_privateKeyDer.appendBuffer(der);
}

// After one success the stored fields are used, and after one failed read later calls fail at once
// without asking CryptoAPI again. calledFrom is only logged, to tell the callers apart: 1 is the
// key export, 2 the container name, 4 the machine key set test and 7 the logging.
bool MsCertificate::getKeyProviderInfo(int calledFrom, LogBase& log)
{
    if (m_infoFetched)
        return true;
    if (m_infoFailed || !m_ctx) {
        log.LogError("No key provider info is available.");
        log.LogDataLong("calledFrom", calledFrom);
        return false;
    }
    log.LogInfo("Fetching key provider info...");
    log.LogDataLong("calledFrom", calledFrom);
    DWORD n = 0;
    // The first call, without a buffer, only asks for the size; the second fills a buffer of that
    // size.
    if (!CertGetCertificateContextProperty(ctxOf(m_ctx), CERT_KEY_PROV_INFO_PROP_ID, nullptr, &n)) {
        log.LogLastWindowsError();
        log.LogError("CertGetCertificateContextProperty - CERT_KEY_PROV_INFO_PROP_ID failed.");
        log.LogDataLong("calledFrom", calledFrom);
        m_infoFailed = true;
        return false;
    }
    std::vector<BYTE> buf(n);
    if (!CertGetCertificateContextProperty(ctxOf(m_ctx), CERT_KEY_PROV_INFO_PROP_ID, buf.data(), &n)) {
        log.LogLastWindowsError();
        log.LogError("CertGetCertificateContextProperty - CERT_KEY_PROV_INFO_PROP_ID (2) failed.");
        m_infoFailed = true;
        return false;
    }
    // The name pointers in this structure point into buf, so the strings must be converted while
    // buf is alive.
    const CRYPT_KEY_PROV_INFO* info = (const CRYPT_KEY_PROV_INFO*)buf.data();
    utf16ToUtf8(info->pwszContainerName, m_keyContainer);
    utf16ToUtf8(info->pwszProvName, m_providerName);
    m_providerType = info->dwProvType;
    m_machineKeySet = (info->dwFlags & CRYPT_MACHINE_KEYSET) != 0;
    m_silent = (info->dwFlags & CRYPT_SILENT) != 0;
    // Key spec 1 is the exchange key and 2 the signature key, so 1 gives true while 2 or 0 gives
    // false. exportPrivateKeyToDer picks the key to export by this field.
    m_keyExchange = (info->dwKeySpec & 1) != 0;
    char hex[16];
    snprintf(hex, sizeof hex, "%lx", (unsigned long)info->dwKeySpec);
    log.LogData("dwKeySpec", hex);
    log.LogDataLong("forKeyExchange", m_keyExchange ? 1 : 0);
    log.LogDataLong("forSignature", (info->dwKeySpec & 2) ? 1 : 0);
    log.LogDataLong("silent", m_silent ? 1 : 0);
    // Set last, so that a true flag means that all the fields above are filled.
    m_infoFetched = true;
    return true;
}

// A failed read is not reported to the caller other than by an empty name. The reference points
// into this object and must not outlive it.
const StringBuffer& MsCertificate::getKeyContainerName(LogBase& log)
{
    getKeyProviderInfo(2, log);
    return m_keyContainer;
}

// False can mean a user key set or that the information could not be read.
bool MsCertificate::isMachineKeySet(LogBase& log) { return getKeyProviderInfo(4, log) && m_machineKeySet; }

void MsCertificate::logKeyProviderInfo(LogBase& log)
{
    if (!getKeyProviderInfo(7, log)) {
        log.LogInfo("MsCertificate key provider info not available.");
        return;
    }
    LogContextExitor ctx(log, "CertKeyProvider");
    log.LogData("keyContainer", m_keyContainer.getString());
    log.LogDataLong("providerType", (int)m_providerType);
    log.LogData("keyset", m_machineKeySet ? "machine" : "user");
    log.LogData("silent", m_silent ? "yes" : "no");
    log.LogData("keyUsage", m_keyExchange ? "key exchange" : "signature");
}

// Without a supplied key, the test is to acquire the provider and let it go again. The compare
// flag makes CryptoAPI check that the provider's key belongs to this certificate's public key, so
// an unrelated key in the container does not count.
bool MsCertificate::hasPrivateKey(LogBase& log)
{
    if (m_privateKeyDer.getSize())
        return true;
    AcquireKeyFn acquire = bindAcquireKey(log);
    if (!acquire || !m_ctx)
        return false;
    HCRYPTPROV_OR_NCRYPT_KEY_HANDLE prov = 0;
    DWORD spec = 0;
    BOOL mustFree = FALSE;
    BOOL ok = acquire(ctxOf(m_ctx), CRYPT_ACQUIRE_COMPARE_KEY_FLAG, nullptr, &prov, &spec, &mustFree);
    // CryptReleaseContext accepts only CryptoAPI providers, so a handle with the CNG key spec must
    // not reach it. A handle that CryptoAPI caches itself comes with mustFree false and is left
    // alone.
    if (ok && mustFree && spec != CERT_NCRYPT_KEY_SPEC)
        CryptReleaseContext((HCRYPTPROV)prov, 0);
    return ok != 0;
}

bool checkPrivateKey(MsCertificate& cert, LogBase& log)
{
    LogContextExitor ctx(log, "checkPrivateKey");
    if (cert.hasPrivateKey(log))
        return true;
    log.LogLastWindowsError();
    log.LogError("Cannot acquire private key via CryptoAPI");
    return false;
}

// On success the caller takes on the duty to release the provider when mustFree is true;
// openCertKeyContainer passes that duty to the container. The outputs are reset first, so a
// failure leaves zeros and false. No key comparison is asked for here, unlike in hasPrivateKey.
bool MsCertificate::acquirePrivateKey(uintptr_t& provider, unsigned& keySpec, bool& mustFree, LogBase& log)
{
    provider = 0;
    keySpec = 0;
    mustFree = false;
    AcquireKeyFn acquire = bindAcquireKey(log);
    HCRYPTPROV_OR_NCRYPT_KEY_HANDLE prov = 0;
    DWORD spec = 0;
    BOOL free = FALSE;
    if (!acquire || !m_ctx || !acquire(ctxOf(m_ctx), 0, nullptr, &prov, &spec, &free)) {
        // When the function could not be bound, bindAcquireKey has already logged why.
        if (acquire)
            log.LogLastWindowsError();
        return false;
    }
    provider = (uintptr_t)prov;
    keySpec = spec;
    mustFree = free != FALSE;
    return true;
}

// A fresh container owns nothing, and destroying it releases nothing; openCertKeyContainer fills
// in the provider and the flags.
KeyContainer::KeyContainer()
    : m_exchangeKey(0), m_signatureKey(0), m_provider(0), m_machineKeySet(false), m_acquired(false),
      m_releaseProvider(false), m_cngKey(false)
{
}

// The keys go before the provider, because their handles are valid only as long as it is. The
// provider is released only if one was acquired, the acquisition asked for it and it is not a CNG
// key.
KeyContainer::~KeyContainer()
{
    if (m_exchangeKey)
        CryptDestroyKey((HCRYPTKEY)m_exchangeKey);
    if (m_signatureKey)
        CryptDestroyKey((HCRYPTKEY)m_signatureKey);
    if (m_acquired && m_releaseProvider && !m_cngKey)
        CryptReleaseContext((HCRYPTPROV)m_provider, 0);
}

namespace {

// Replaces the handle in key. The old one is destroyed and set to zero first, so repeated calls do
// not pile up handles, and after a failure the destructor finds nothing to destroy twice.
bool fetchUserKey(uintptr_t provider, bool cng, DWORD spec, uintptr_t& key, LogBase& log)
{
    if (key) {
        CryptDestroyKey((HCRYPTKEY)key);
        key = 0;
    }
    HCRYPTKEY k = 0;
    // A CNG handle is not a provider that CryptGetUserKey could use, so it fails here before the
    // call.
    if (cng || !CryptGetUserKey((HCRYPTPROV)provider, spec, &k)) {
        log.LogLastWindowsError();
        log.LogError(spec == AT_KEYEXCHANGE ? "CryptGetUserKey(AT_KEYEXCHANGE) failed."
                                            : "CryptGetUserKey(AT_SIGNATURE) failed.");
        return false;
    }
    key = (uintptr_t)k;
    return true;
}

} // namespace

bool KeyContainer::getExchangeKey(LogBase& log) { return fetchUserKey(m_provider, m_cngKey, AT_KEYEXCHANGE, m_exchangeKey, log); }

bool KeyContainer::getSignatureKey(LogBase& log)
{
    return fetchUserKey(m_provider, m_cngKey, AT_SIGNATURE, m_signatureKey, log);
}

// Fetches the chosen key handle afresh, exports it as a PRIVATEKEYBLOB and has privateKeyBlobToDer
// rewrite that as DER. The container keeps the key handle afterwards and destroys it later.
bool KeyContainer::GetPrivateKeyToDER(bool exchangeKey, DataBuffer& out, bool& notExportable, LogBase& log)
{
    LogContextExitor ctx(log, "GetPrivateKeyToDER");
    out.clear();
    notExportable = false;
    log.LogDataLong("bExchangeKey", exchangeKey ? 1 : 0);
    if (m_cngKey) {
        log.LogError("CNG keys are not supported.");
        return false;
    }
    if (!(exchangeKey ? getExchangeKey(log) : getSignatureKey(log))) {
        log.LogError(exchangeKey ? "Failed to access private key (1)" : "Failed to access private key (2)");
        return false;
    }
    HCRYPTKEY key = (HCRYPTKEY)(exchangeKey ? m_exchangeKey : m_signatureKey);
    if (!key) {
        log.LogError("No key");
        return false;
    }
    DWORD n = 0;
    bool ok = false;
    if (!CryptExportKey(key, 0, PRIVATEKEYBLOB, 0, nullptr, &n)) {
        // The error code is saved before any logging, which could change it, because the branches
        // below depend on it.
        DWORD err = GetLastError();
        // This error means the provider holds the key but will not give it out. It and the invalid
        // parameter case set notExportable, while other errors leave it false, so a caller can
        // tell a locked key from a general failure.
        if (err == (DWORD)NTE_BAD_KEY_STATE) {
            log.LogError("(warning) Cannot access private key because when installed, it was not marked as exportable.");
            log.LogError("(optional) Re-install the certificate and private key from a PFX.");
            log.LogError("(optional) Make sure to mark the key as exportable.");
            notExportable = true;
        } else if (err == ERROR_INVALID_PARAMETER) {
            log.LogWindowsError(err);
            log.LogError("(warning) Cannot export private key blob (10)");
            notExportable = true;
        } else {
            log.LogWindowsError(err);
            log.LogError("Failed to access private key blob (7)");
        }
    } else {
        std::vector<BYTE> blob(n);
        // The call sets n to the number of bytes written, and that count, not the buffer's size,
        // goes to the converter.
        if (!CryptExportKey(key, 0, PRIVATEKEYBLOB, 0, blob.data(), &n)) {
            log.LogLastWindowsError();
            log.LogError("Failed to access private key blob (8)");
        } else {
            ok = privateKeyBlobToDer(blob.data(), n, out, log);
        }
        // The blob holds the private key in the clear, so it is wiped before the vector frees its
        // memory, whether or not the export worked. SecureZeroMemory is used because a plain
        // memset just before a free may be optimised away.
        SecureZeroMemory(blob.data(), blob.size());
    }
    if (!ok)
        log.LogError("(warning) Cannot export private key.");
    return ok;
}

// The caller owns the container returned, and with it the provider handle.
KeyContainer* openCertKeyContainer(MsCertificate& cert, LogBase& log)
{
    uintptr_t provider = 0;
    unsigned spec = 0;
    bool mustFree = false;
    if (!cert.acquirePrivateKey(provider, spec, mustFree, log))
        return nullptr;
    KeyContainer* kc = new (std::nothrow) KeyContainer;
    if (!kc) {
        // No container exists to take over the provider, so it has to be released here under the
        // same conditions as in the destructor.
        if (mustFree && spec != CERT_NCRYPT_KEY_SPEC)
            CryptReleaseContext((HCRYPTPROV)provider, 0);
        return nullptr;
    }
    kc->m_provider = provider;
    kc->m_acquired = true;
    kc->m_releaseProvider = mustFree;
    kc->m_cngKey = spec == CERT_NCRYPT_KEY_SPEC;
    // These two calls may read the provider information. If that fails the container is still
    // usable, with an empty name and the machine flag false.
    kc->m_machineKeySet = cert.isMachineKeySet(log);
    kc->m_containerName.setSb(cert.getKeyContainerName(log));
    return kc;
}

// Tries a key supplied by setPrivateKeyDer first, then the provider. The caller must look at out
// as well as the result: with skip set, true can come with an empty out.
bool MsCertificate::exportPrivateKeyToDer(bool skip, DataBuffer& out, bool& notExportable, LogBase& log)
{
    out.clear();
    notExportable = false;
    if (m_privateKeyDer.getSize())
        return out.appendBuffer(m_privateKeyDer);
    if (!m_ctx) {
        log.LogError("No certificate context");
        return false;
    }
    bool haveInfo;
    {
        LogContextExitor ctx(log, "getKeyProviderInfo");
        // Read before the export because it sets m_keyExchange from the certificate's key spec. If
        // it fails, the export still goes ahead with the choice already in that field.
        haveInfo = getKeyProviderInfo(1, log);
    }
    std::unique_ptr<KeyContainer> container;
    {
        LogContextExitor ctx(log, "openCertKeyContainer");
        // The smart pointer closes the container, with its key and provider handles, on every way
        // out of this method.
        container.reset(openCertKeyContainer(*this, log));
        if (!container) {
            log.LogError("Failed to open key container for certificate.");
            return false;
        }
    }
    // The provider has been acquired by now, but no key handle is fetched and nothing is exported.
    // notExportable is set without having been tested.
    if (skip) {
        log.LogInfo("Skipping private key access to avoid chance of interactive security dialog from appearing...");
        notExportable = true;
        return haveInfo;
    }
    LogContextExitor ctx(log, "ExportPrivateKeyToDER");
    return container->GetPrivateKeyToDER(m_keyExchange, out, notExportable, log);
}


void MsCertificate::serialHex(const void* ctx, StringBuffer& out)
{
    out.clear();
    if (!ctx)
        return;
    const CRYPT_INTEGER_BLOB& s = ctxOf(ctx)->pCertInfo->SerialNumber;
    static const char hex[] = "0123456789abcdef";
    // CryptoAPI stores the serial number least significant byte first, so the bytes are read from
    // the end: 34 12 gives "1234". The digits are lower case, so a comparison with the upper-case
    // form used by MailX509 must ignore case.
    for (DWORD i = s.cbData; i > 0; --i) {
        out.appendChar(hex[s.pbData[i - 1] >> 4]);
        out.appendChar(hex[s.pbData[i - 1] & 15]);
    }
}

bool MsCertificate::subjectKeyId(const void* ctx, DataBuffer& out)
{
    out.clear();
    if (!ctx)
        return false;
    const CERT_INFO* info = ctxOf(ctx)->pCertInfo;
    for (DWORD i = 0; i < info->cExtension; ++i) {
        const CERT_EXTENSION& ext = info->rgExtension[i];
        if (!ext.pszObjId || strcmp(ext.pszObjId, szOID_SUBJECT_KEY_IDENTIFIER) != 0)
            continue;
        DWORD n = 0;
        // The extension value is itself a DER OCTET STRING, and decoding removes its header: 04 14
        // followed by 20 bytes yields those 20 bytes. The first call asks for the size only. The
        // first extension with this OID decides, so a decoding failure ends the search.
        if (!CryptDecodeObject(X509_ASN_ENCODING, szOID_SUBJECT_KEY_IDENTIFIER, ext.Value.pbData, ext.Value.cbData, 0,
                               nullptr, &n))
            return false;
        std::vector<BYTE> buf(n);
        if (!CryptDecodeObject(X509_ASN_ENCODING, szOID_SUBJECT_KEY_IDENTIFIER, ext.Value.pbData, ext.Value.cbData, 0,
                               buf.data(), &n))
            return false;
        // The decoded structure points into buf, so the identifier is copied to out before buf
        // goes away.
        const CRYPT_DATA_BLOB* id = reinterpret_cast<const CRYPT_DATA_BLOB*>(buf.data());
        return out.append(id->pbData, id->cbData);
    }
    return false;
}

void MsCertificate::issuerX500(const void* ctx, StringBuffer& out)
{
    out.clear();
    if (!ctx)
        return;
    CERT_NAME_BLOB* name = &ctxOf(ctx)->pCertInfo->Issuer;
    DWORD enc = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
    // The count includes the terminating zero, so 1 stands for an empty name; below 2 there is
    // nothing to convert and out stays empty.
    DWORD n = CertNameToStrW(enc, name, CERT_X500_NAME_STR, nullptr, 0);
    if (n < 2)
        return;
    std::vector<wchar_t> w(n);
    CertNameToStrW(enc, name, CERT_X500_NAME_STR, w.data(), n);
    utf16ToUtf8(w.data(), out);
}

#endif
