// PKCS #12 (RFC 7292): the key derivation, password-based decryption of
// shrouded keys and encrypted content, and reading a PFX file's
// certificates and private keys.
#pragma once
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"

class AlgorithmIdentifier;
class LogBase;

class Pkcs12 {
public:
    enum Purpose { kKeyMaterial = 1, kIv = 2, kMacKey = 3 };

    // RFC 7292 B.2 with the password as a UTF-8 text (null: no password).
    static bool deriveKey(const char* password, int hashId, int purpose, const DataBuffer& salt, int iterations,
                          unsigned nBytes, DataBuffer& out, LogBase& log);
    // Decrypts with a PKCS #12 PBE scheme or with PBES2.
    static bool pbeDecrypt(const AlgorithmIdentifier& alg, const DataBuffer& in, DataBuffer& out,
                           const char* password, LogBase& log);
};

// The certificates and private keys of one PFX, after its MAC has proved
// the password. Keys are PKCS #8 PrivateKeyInfo DER; SystemCerts pairs each
// with the certificate whose public key it fits.
class Pkcs12File {
public:
    Pkcs12File();
    ~Pkcs12File();

    bool load(const DataBuffer& pfx, const char* password, LogBase& log);
    int numCerts() const { return m_certs.getSize(); }
    const DataBuffer* certDer(int i) const { return m_certs.elementAtAs<DataBuffer>(i); }
    int numKeys() const { return m_keys.getSize(); }
    const DataBuffer* keyDer(int i) const { return m_keys.elementAtAs<DataBuffer>(i); }

private:
    bool loadSafeContents(const DataBuffer& der, const char* password, int depth, LogBase& log);

    ExtPtrArray m_certs;
    ExtPtrArray m_keys;
};
