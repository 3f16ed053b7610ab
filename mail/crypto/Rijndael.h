// AES (FIPS 197) decryption with 128-, 192- and 256-bit keys, ECB and CBC.
#pragma once
#include "crypto/CipherEngine.h"

class Rijndael : public CipherEngine {
public:
    Rijndael();
    ~Rijndael() override;
    unsigned blockSize() const override { return 16; }
    // The key of password-protected content: MD5(P) || MD5(base64(P)).
    bool setKeyFromPassword(const char* password);

protected:
    bool buildSchedule(LogBase& log) override;
    void decryptBlock(const uint8_t* in, uint8_t* out) const override;
    bool hasMode(int mode) const override;
    int clampKeyLength(int bits) const override;
    const char* engineName() const override { return "aes"; }

private:
    uint32_t m_rk[60];
    int m_rounds;
};
