// PKCS #7 work handed to the platform's CryptoAPI instead of the library's
// own code: decrypting a message whose recipient key the platform will not
// give out, and verifying signatures the own code cannot (GOST) or that the
// settings send to a named provider. Off Windows every route fails with a
// logged reason.
#pragma once
#include <cstdint>
#include <functional>

#include "core/StringBuffer.h"

class Certificate;
class CryptoSettings2;
class DataBuffer;
class ExtPtrArray;
class LogBase;

// recipientCertOut (may be null) receives a new certificate owned by the
// caller, or null.
bool msDecrypt1(const DataBuffer& pkcs7, DataBuffer& out, Certificate** recipientCertOut, LogBase& log);
// The low-level fallback (CryptMsg*): the first recipient, the current
// user's MY store. Never sets certOut.
bool LowLevelMsCryptoAlternative(const DataBuffer& pkcs7, DataBuffer& out, Certificate** certOut, LogBase& log);
// signerCerts takes ownership of the Certificate objects appended.
bool msVerifySignature(const CryptoSettings2& settings, const DataBuffer& signedMessage, DataBuffer& contentOut,
                       ExtPtrArray& signerCerts, LogBase& log);
bool msVerifyDetachedSignature(const CryptoSettings2& settings, const DataBuffer& signature,
                               const unsigned char* content, unsigned contentLength, ExtPtrArray& signerCerts,
                               LogBase& log);

// The verdict over a detached signature's signers, asked one index at a
// time (verifyOne gives 0 for a verified signer, else the platform's error):
// every signer must verify. Only the end of the list ends the walk with
// success: the signer count the message states (0 when unknown), or "no
// more signers" (CRYPT_E_NO_SIGNER) after at least one verified signer.
bool verifyEachSigner(unsigned signerCount, const std::function<unsigned long(unsigned index)>& verifyOne,
                      LogBase& log);

// A cryptographic service provider acquired by name.
class CryptoSP {
public:
    CryptoSP(uintptr_t handle, unsigned type) : m_handle(handle), m_type(type) {}
    virtual ~CryptoSP();
    CryptoSP(const CryptoSP&) = delete;
    CryptoSP& operator=(const CryptoSP&) = delete;

    uintptr_t handle() const { return m_handle; }
    unsigned type() const { return m_type; }

    // The user key set first, then the machine key set.
    static CryptoSP* acquire(const char* providerName, const char* keyContainer, bool verifyContext, LogBase& log);
    // The provider type that belongs to a provider name.
    static unsigned providerType(const char* providerName);

private:
    uintptr_t m_handle;
    unsigned m_type;
};

CryptoSP* AcquireCSP(const char* providerName, const char* keyContainer, bool verifyContext, bool machineKeyset,
                     LogBase& log);

// Whether the platform's message-level decryption (CryptDecryptMessage) can
// be called at all: Wine exports it as a stub that ends the process.
bool platformHasMessageDecrypt();
