// RSA private- and public-key operations over LibTomMath, with the
// PKCS #1 v1.5 (block types 1 and 2) and OAEP decodings that follow them.
#pragma once
#include <cstdint>

#include <tommath.h>

#include "crypto/Montgomery.h"

class Asn1;
class DataBuffer;
class LogBase;

class RsaKey {
public:
    RsaKey();
    ~RsaKey();
    RsaKey(const RsaKey&) = delete;
    RsaKey& operator=(const RsaKey&) = delete;

    // A PKCS #1 RSAPrivateKey, or a PKCS #8 PrivateKeyInfo holding one.
    bool loadPrivateDer(const DataBuffer& der, LogBase& log);
    // A PKCS #1 RSAPublicKey, or a SubjectPublicKeyInfo holding one.
    bool loadPublicDer(const DataBuffer& der, LogBase& log);
    // A PKCS #1 key already decoded: the RSAPrivateKey or RSAPublicKey SEQUENCE.
    bool readPrivateKey(const Asn1& seq, LogBase& log);
    bool readPublicKey(const Asn1& seq, LogBase& log);
    // Components as unsigned big-endian bytes (CRT values optional: when
    // absent the private operation runs without them).
    bool setPublic(const DataBuffer& n, const DataBuffer& e);

    bool isPrivate() const { return m_type == 1; }
    unsigned modulusBits() const;
    unsigned modulusBytes() const { return (modulusBits() + 7) / 8; }

    int m_type; // 1 private, 0 public
    mp_int m_e, m_d, m_n, m_p, m_q, m_qP, m_dP, m_dQ;
    bool m_valid;

private:
    friend class Rsa;
    void clear();
    // Montgomery constants of p and q, made once when the private key is read.
    MontgomeryModulus m_montP, m_montQ;
};

// PKCS #1 RSAPrivateKey and RSAPublicKey DER (no wrapper) into key.
bool loadRsaPrivateKeyDer(const DataBuffer& der, RsaKey& key, LogBase& log);
bool loadRsaPublicKeyDer(const DataBuffer& der, RsaKey& key, LogBase& log);

class Rsa {
public:
    enum { kPadPkcs15 = 1, kPadOaep = 2 };

    // which: 1 private key, 0 public key. Appends the result to out.
    static bool exptmod(const uint8_t* in, unsigned len, int which, const RsaKey& key, bool zeroExtend,
                        DataBuffer& out, LogBase& log);
    // Decrypts one block and removes the padding (or none when raw). Without
    // littleEndian the block's bytes are swapped in groups of four first.
    static bool decrypt(const uint8_t* in, unsigned len, const uint8_t* label, unsigned labelLen, int hashId,
                        int padding, bool raw, const RsaKey& key, int which, bool littleEndian, DataBuffer& out,
                        bool verbose, LogBase& log);
    // The content-encryption key of a key-transport recipient: PKCS #1 v1.5.
    static bool DecryptWithDerKey(const DataBuffer& derPrivateKey, const DataBuffer& in, DataBuffer& out,
                                  LogBase& log, bool verbose);
    // The DigestInfo of a signature (block type 1 removed).
    static bool UnsignRsa(const uint8_t* in, unsigned len, const RsaKey& key, DataBuffer& out, LogBase& log);
};

bool Pkcs1_5_decode(const uint8_t* in, unsigned len, int blockType, unsigned modulusBits, DataBuffer& out,
                    LogBase& log);

class Pkcs1 {
public:
    static bool oaepDecode(const uint8_t* em, unsigned len, const uint8_t* label, unsigned labelLen,
                           unsigned modulusBits, int hashId, DataBuffer& out, LogBase& log);
    static bool mgf1(int errorTag, int hashId, const uint8_t* seed, unsigned seedLen, unsigned maskLen,
                     DataBuffer& out, LogBase& log);
};
