// Cipher algorithm ids, mode and padding numbers shared by the crypt object
// and the decrypting cipher engines.
#pragma once

enum CipherAlgId {
    kCipherUnknown = 0,
    kCipherPki = 1,       // public-key enveloping (PKCS #7 enveloped data)
    kCipherAes = 2,
    kCipherBlowfishOld = 3,
    kCipherTwofish = 4,
    kCipherNone = 5,      // the result is a copy of the input
    kCipherBlowfish2 = 6,
    kCipherDes = 7,       // DES and triple DES
    kCipherRc2 = 8,
    kCipherArc4 = 9,
    kCipherPbes1 = 10,
    kCipherPbes2 = 11,
};

// The crypt object's mode numbers.
enum CipherMode { kModeCbc = 0, kModeEcb = 1, kModeCfb = 2 };

class CipherAlg {
public:
    // The id for an algorithm name ("aes", "3des", "arcfour" ...); 0 for a
    // name that names no cipher here, so that a typo never selects AES.
    static int idFromName(const char* name);
    // The normalised name of an id ("aes", "des", "rc2" ...); "" for 0.
    static const char* nameFromId(int id);
};
