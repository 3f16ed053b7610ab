/*
 * Decrypts data under a key derived from a password, in the two PKCS #5 schemes. Both functions
 * run the matching key derivation, set up a local ClsCrypt for CBC with padding scheme 0, give it
 * key and IV, and return the result of its decryptBytes. In the first scheme the IV comes out of
 * the derivation together with the key; in the second the caller supplies it. The output is
 * cleared on entry, so a failed derivation leaves it empty.
 */
#include "crypto/PasswordDecrypt.h"

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "crypto/CipherAlg.h"
#include "mime/ClsCrypt.h"

bool Pkcs5::Pbes1Decrypt(const char* password, const char* hashName, const char* cipherName, int keyLengthBits,
                         const DataBuffer& salt, int iterations, const DataBuffer& in, DataBuffer& out, LogBase& log)
{
    (void)keyLengthBits;
    out.clear();
    DataBuffer dk;
    // Sixteen bytes are needed because they are split below: bytes 0 to 7 become the key and bytes
    // 8 to 15 the IV.
    if (!Pkcs5::Pbkdf1(password, hashName, salt, iterations, 16, dk, log) || dk.getSize() < 16) {
        log.LogError("PBES1 key derivation failed.");
        return false;
    }
    ClsCrypt crypt;
    crypt.put_CryptAlgorithm(cipherName);
    if (crypt.get_AlgorithmId() == kCipherDes) {
        crypt.put_KeyLength(56);
    } else {
        // A name that gives neither DES nor RC2 is logged and overridden with RC2 instead of being
        // refused.
        if (crypt.get_AlgorithmId() != kCipherRc2) {
            log.LogInfo("Using RC2.  Underlying decryption algorithm for PBES1 must be either DES or RC2.");
            crypt.put_AlgorithmId(kCipherRc2);
        }
        crypt.put_KeyLength(64);
    }
    crypt.put_CipherMode(kModeCbc);
    crypt.put_PaddingScheme(0);
    crypt.put_Rc2EffectiveKeyLength(64);
    DataBuffer key, iv;
    key.append(dk.getData(), 8);
    iv.append(dk.getData() + 8, 8);
    crypt.setSecretKey(key);
    crypt.setIV(iv);
    key.secureClear();
    dk.secureClear();
    return crypt.decryptBytes(in, out, log);
}

bool Pkcs5::Pbes2Decrypt(const char* password, const char* hashName, const char* cipherName, int keyLengthBits,
                         int rc2EffectiveBits, const DataBuffer& salt, int iterations, const DataBuffer& iv,
                         const DataBuffer& in, DataBuffer& out, LogBase& log)
{
    out.clear();
    DataBuffer dk;
    // The derivation counts in bytes, so 256 bits ask for 32; a negative length is stopped before
    // it gets there.
    if (keyLengthBits < 0 || !Pkcs5::Pbkdf2(password, hashName, salt, iterations, keyLengthBits / 8, dk, log)) {
        log.LogError("PBES2 key derivation failed.");
        return false;
    }
    ClsCrypt crypt;
    crypt.put_CryptAlgorithm(cipherName);
    crypt.put_KeyLength(keyLengthBits);
    crypt.put_CipherMode(kModeCbc);
    crypt.put_PaddingScheme(0);
    crypt.put_Rc2EffectiveKeyLength(rc2EffectiveBits);
    crypt.setSecretKey(dk);
    crypt.setIV(iv);
    dk.secureClear();
    return crypt.decryptBytes(in, out, log);
}
