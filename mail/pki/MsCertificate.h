// A certificate as the platform's CryptoAPI holds it: the context, the
// provider that keeps its private key, and the export of that key as a
// PKCS #1 RSAPrivateKey. Off Windows there are no contexts: createFromDer
// gives null and nothing else is reached.
#pragma once
#include <cstdint>

#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

class LogBase;

// A CryptoAPI PRIVATEKEYBLOB (BLOBHEADER, RSAPUBKEY and the numbers least
// significant byte first) rendered as PKCS #1 RSAPrivateKey DER. Portable:
// the blob is plain bytes.
bool privateKeyBlobToDer(const unsigned char* blob, unsigned n, DataBuffer& out, LogBase& log);

class MsCertificate {
public:
    // ctx is a PCCERT_CONTEXT; duplicate false takes it over (a context a
    // store enumeration handed out), true keeps a duplicate.
    MsCertificate(const void* ctx, bool duplicate);
    virtual ~MsCertificate();
    MsCertificate(const MsCertificate&) = delete;
    MsCertificate& operator=(const MsCertificate&) = delete;

    static MsCertificate* createFromDer(const DataBuffer& der, LogBase& log);
    MsCertificate* clone() const;
    const void* context() const { return m_ctx; }

    bool getDer(DataBuffer& out, LogBase& log) const;
    void setPrivateKeyDer(const DataBuffer& der);
    // Which key of the container is meant: the exchange key (decryption) or
    // the signature key. Reading the key provider information replaces the
    // choice by the certificate's own key spec.
    void setKeyExchange(bool exchange) { m_keyExchange = exchange; }
    bool keyExchange() const { return m_keyExchange; }

    bool getKeyProviderInfo(int calledFrom, LogBase& log);
    const StringBuffer& getKeyContainerName(LogBase& log);
    bool isMachineKeySet(LogBase& log);
    void logKeyProviderInfo(LogBase& log);
    bool hasPrivateKey(LogBase& log);
    // skip: never touch the key itself (no chance of a security prompt);
    // the result then says whether the key provider information could be read.
    bool exportPrivateKeyToDer(bool skip, DataBuffer& out, bool& notExportable, LogBase& log);

    // On a raw context (used by the store search).
    static void serialHex(const void* ctx, StringBuffer& out);
    static void issuerX500(const void* ctx, StringBuffer& out);
    // The key identifier of the subject key identifier extension (2.5.29.14); false when the
    // certificate has none.
    static bool subjectKeyId(const void* ctx, DataBuffer& out);

    // The private key provider of the context (no prompt may appear).
    bool acquirePrivateKey(uintptr_t& provider, unsigned& keySpec, bool& mustFree, LogBase& log);

private:
    const void* m_ctx;
    DataBuffer m_privateKeyDer;
    StringBuffer m_keyContainer;
    StringBuffer m_providerName;
    unsigned m_providerType;
    bool m_machineKeySet;
    bool m_silent;
    bool m_keyExchange;
    bool m_infoFetched;
    bool m_infoFailed;
};

// Bound with GetProcAddress on first use (crypt32 is loaded once per process).
bool checkPrivateKey(MsCertificate& cert, LogBase& log);

// The CryptoAPI provider that holds a certificate's private key, with the
// keys fetched from it. Handles are kept as integers so that the header
// needs no platform types; off Windows no container is ever opened.
class KeyContainer {
public:
    KeyContainer();
    virtual ~KeyContainer();
    KeyContainer(const KeyContainer&) = delete;
    KeyContainer& operator=(const KeyContainer&) = delete;

    bool getExchangeKey(LogBase& log);
    bool getSignatureKey(LogBase& log);
    // The chosen key exported as PKCS #1 RSAPrivateKey DER; notExportable is
    // set when the key exists but may not leave the provider.
    bool GetPrivateKeyToDER(bool exchangeKey, DataBuffer& out, bool& notExportable, LogBase& log);

    uintptr_t m_exchangeKey;
    uintptr_t m_signatureKey;
    uintptr_t m_provider;
    StringBuffer m_containerName;
    bool m_machineKeySet;
    bool m_acquired;
    bool m_releaseProvider; // the acquisition asked for the provider to be released
    bool m_cngKey;          // a CNG key: not a CryptoAPI provider
};

// Null when the certificate's private key cannot be acquired.
KeyContainer* openCertKeyContainer(MsCertificate& cert, LogBase& log);
