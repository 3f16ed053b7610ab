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
    // Whether the processor's AES instructions may be used where present
    // (on by default; tests compare both paths).
    static void setHardwareAllowed(bool on);
    static bool hardwareAvailable();

protected:
    bool buildSchedule(LogBase& log) override;
    void decryptBlock(const uint8_t* in, uint8_t* out) const override;
    bool decryptBlocks(const uint8_t* in, uint8_t* out, unsigned blocks, uint8_t* chain) const override;
    bool hasMode(int mode) const override;
    int clampKeyLength(int bits) const override;
    const char* engineName() const override { return "aes"; }
    void logPartialInput(unsigned size, LogBase& log) const override;
    void logEmptyInput(LogBase& log) const override;

private:
    uint32_t m_rk[60];
    uint8_t m_rkBytes[15][16]; // the same round keys as bytes, for the AES instructions
    int m_rounds;
};
