// PKCS #5 (RFC 2898) password-based decryption: PBES1 and PBES2.
#pragma once
#include "crypto/DigestAlg.h"

class DataBuffer;
class LogBase;

namespace Pkcs5Decrypt {
// PBES1: PBKDF1 derives 16 bytes, DES or RC2 (64 bits) key then IV, CBC.
bool pbes1(const char* password, const char* hashName, const char* cipherName, const DataBuffer& salt,
           int iterations, const DataBuffer& in, DataBuffer& out, LogBase& log);
// PBES2: PBKDF2 derives keyLengthBits/8 bytes for the named cipher in CBC.
bool pbes2(const char* password, const char* hashName, const char* cipherName, int keyLengthBits,
           int rc2EffectiveBits, const DataBuffer& salt, int iterations, const DataBuffer& iv, const DataBuffer& in,
           DataBuffer& out, LogBase& log);
} // namespace Pkcs5Decrypt
