// Digests chosen by hash id, HMAC, and password key derivations.
#pragma once
#include <cstdint>

class DataBuffer;
class StringBuffer;
class LogBase;

// Hash ids: 1 sha1, 2 sha384, 3 sha512, 4 md2, 5 md5, 6 haval, 7 sha256,
// 8 md4, 9-12 ripemd128/160/256/320, 13 GOST R 34.11-94. Ids without an
// implementation here (and 0, an unknown name) have digest length 0 and
// their digest fails.
class DigestAlg {
public:
    static int idFromName(const char* name);
    static bool nameFromId(int id, StringBuffer& out);
    static unsigned digestLength(int id);
    static bool digest(const void* data, uint32_t len, int hashId, DataBuffer& out);
    static bool hmac(const void* data, uint32_t len, const void* key, uint32_t keyLen, int hashId, DataBuffer& out);
};

// Appends the hash name of id (the table above) to out.
void hashAlgorithmName(int id, StringBuffer& out);

// The 32-byte key of password-protected content: MD5(P) || MD5(base64(P)).
bool passwordToAesKey(const char* password, DataBuffer& key);
bool passwordToAesKey(const DataBuffer& password, DataBuffer& key);

class Pkcs5 {
public:
    // Bounds on parameters that arrive inside untrusted data.
    static const int kMaxIterations = 10000000;
    static const int kMaxDerivedKeyLength = 65536;

    static bool Pbkdf1(const char* password, const char* hashName, const DataBuffer& salt, int iterations,
                       int dkLen, DataBuffer& out, LogBase& log);
    static bool Pbkdf2(const char* password, const char* hashName, const DataBuffer& salt, int iterations,
                       int dkLen, DataBuffer& out, LogBase& log);

    // PBES1: PBKDF1 derives 16 bytes, key (8) then IV (8), DES or RC2 (64
    // bits) in CBC; any other cipher is read as RC2. keyLengthBits is not used.
    static bool Pbes1Decrypt(const char* password, const char* hashName, const char* cipherName, int keyLengthBits,
                             const DataBuffer& salt, int iterations, const DataBuffer& in, DataBuffer& out,
                             LogBase& log);
    // PBES2: PBKDF2 derives keyLengthBits/8 bytes for the named cipher in CBC.
    static bool Pbes2Decrypt(const char* password, const char* hashName, const char* cipherName, int keyLengthBits,
                             int rc2EffectiveBits, const DataBuffer& salt, int iterations, const DataBuffer& iv,
                             const DataBuffer& in, DataBuffer& out, LogBase& log);
};
