// The symmetric decryption object: chooses a cipher by name or by the OID
// of an AlgorithmIdentifier, holds the key, IV, mode and padding settings,
// and decrypts a whole buffer with a fresh engine.
#pragma once
#include "charset/MkCharset.h"
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/MailCritSec.h"
#include "core/StringBuffer.h"
#include "core/XString.h"
#include "crypto/CryptoPtr.h"
#include "mime/ClsBase.h"
#include "mime/ClsEncode.h"
#include "pki/UnwrapInfo.h"

class AlgorithmIdentifier;
class Certificate;
class CipherEngine;
class ClsCert;
class LogBase;
class MailObject;
class SystemCerts;

// The object's lock (MailCritSec) guards the setters that replace buffers,
// so that a setting is never read half-replaced.
class ClsCrypt : public ClsEncode, public MailCritSec, public ClsBase {
public:
    ClsCrypt();
    ~ClsCrypt() override;

    // The name without '-', trimmed and lower-cased; the id 0 when the name
    // names no cipher (decryption then fails).
    void put_CryptAlgorithm(const char* name);
    const char* get_CryptAlgorithm() const { return m_algName.getString(); }
    void put_AlgorithmId(int id) { m_algId = id; }
    int get_AlgorithmId() const { return m_algId; }
    void put_KeyLength(int bits) { m_keyLength = bits; }
    int get_KeyLength() const { return m_keyLength; }
    void put_Rc2EffectiveKeyLength(int bits) { m_rc2EffectiveKeyLength = bits; }
    void put_CipherMode(int mode) { m_cipherMode = mode; }
    void put_PaddingScheme(int scheme) { m_paddingScheme = scheme; }
    int get_PaddingScheme() const { return m_paddingScheme; }
    void put_HashAlgorithm(int id) { m_hashId = id; }
    void put_ByteSwap(bool on) { m_byteSwap = on; }
    void put_DropKeystream(bool on) { m_dropKeystream = on; }
    void setSecretKey(const DataBuffer& key);
    void setIV(const DataBuffer& iv);
    // PBES settings. The password reaches the key derivation in the
    // object's charset (the system's ANSI code page unless set).
    void put_PbesPassword(const char* utf8) { m_pbesPassword.setFromUtf8(utf8 ? utf8 : ""); }
    void put_Charset(int codePage) { m_charset.setByCodePage(codePage); }
    int get_Charset() const { return static_cast<int>(m_charset.m_codePage); }
    void put_PbesAlgorithm(const char* name) { m_pbesAlgorithm.setFromUtf8(name ? name : ""); }
    void setSalt(const DataBuffer& salt);
    void put_IterationCount(int n) { m_iterations = n; }

    int getBlockSize() const;
    bool isBlockCipher() const;

    // Cipher, key length and IV from the OID of an AlgorithmIdentifier;
    // false (nothing changed) for an OID that names no symmetric cipher.
    bool setAlgorithmFromOid(const AlgorithmIdentifier& alg, LogBase& log);
    bool setFromAlgorithmIdentifier(const AlgorithmIdentifier& alg, LogBase& log)
    {
        return setAlgorithmFromOid(alg, log);
    }
    // Decrypts the whole input; out receives the plaintext in place of its
    // content. False (out untouched) when decryption fails.
    bool decryptBytes(const DataBuffer& in, DataBuffer& out, LogBase& log);
    // Chunked decryption: with both flags set (the start) every call is one
    // whole message. Otherwise a call with the first-chunk flag starts a run
    // on a held engine, calls without either flag continue it, and the call
    // with the last-chunk flag ends it (only it removes the padding). Block
    // ciphers and ARC4 only.
    void put_FirstChunk(bool on) { m_firstChunk = on; }
    void put_LastChunk(bool on) { m_lastChunk = on; }
    bool get_FirstChunk() const { return m_firstChunk; }
    bool get_LastChunk() const { return m_lastChunk; }

    // Where the public-key algorithm ("pki": PKCS #7 enveloped data) finds
    // its recipient's key: supplied PFX files, then the system's stores.
    SystemCerts& systemCerts();
    // The public-key algorithm for this certificate only (a copy is kept),
    // with its private key (PKCS #1 or PKCS #8 DER) when the caller has it;
    // otherwise the key is taken from the certificate or the platform.
    void setDecryptCert(const Certificate& cert);
    void setDecryptCertWithKey(const Certificate& cert, const DataBuffer& privateKeyDer);
    // The certificate whose key opened the last message decrypted with the
    // public-key algorithm (owned by this object), or null.
    ClsCert* lastDecryptCert() const { return m_lastDecryptCert; }

private:
    DataBuffer* decryptWithEngine(const DataBuffer& in, LogBase& log);
    DataBuffer* decryptChunk(const DataBuffer& in, LogBase& log);
    void logEngine(LogBase& log) const;
    // Gives the engine this object's settings for its algorithm; the IV only when asked.
    void configure(CipherEngine& e, bool withIv, LogBase& log);
    enum EnginePart { kWhole, kFirstChunk, kMiddleChunk, kLastChunk };
    // Runs the engine's one-shot or chunk decryption under the name that engine gives it.
    DataBuffer* runEngine(CipherEngine& e, EnginePart part, const DataBuffer& in, LogBase& log);
    DataBuffer* decryptPkcs7(const DataBuffer& in, LogBase& log);

    StringBuffer m_algName;
    int m_algId;
    int m_keyLength;
    int m_rc2EffectiveKeyLength;
    int m_cipherMode;
    int m_paddingScheme;
    int m_hashId;
    bool m_byteSwap;
    bool m_dropKeystream;
    bool m_ivSet;
    DataBuffer m_iv;
    DataBuffer m_secretKey;
    _mkCharset m_charset;
    XString m_pbesPassword;
    XString m_pbesAlgorithm;
    DataBuffer m_salt;
    int m_iterations;
    SystemCerts* m_systemCerts;
    ClsCert* m_decryptCert;
    DataBuffer m_prespecifiedKey;
    ClsCert* m_lastDecryptCert;
    bool m_firstChunk;
    bool m_lastChunk;
    bool m_chunkInProgress;
    CryptoPtr m_engines;
    DataBuffer m_pendingChunkBytes;

    // Carried by the object but read or changed by none of its operations: S/MIME settings,
    // object lists, byte buffers, objects (owned: deleted with the object), a verbose switch,
    // a flag, numbers and texts.
    CryptoSettings2 m_smimeSettings;
    ExtPtrArray m_objectLists[3];
    DataBuffer m_moreBytes[2];
    MailObject* m_ownedObjects[12];
    [[maybe_unused]] bool m_verboseLogging;
    [[maybe_unused]] bool m_flag;
    [[maybe_unused]] int m_numbers[3];
    StringBuffer m_texts[4];
};
