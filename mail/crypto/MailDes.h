// DES and triple DES (FIPS 46-3, SP 800-67) decryption in ECB, CBC and
// 64-bit CFB. The key length chooses the variant: up to 111 bits single
// DES, up to 167 two-key and above that three-key triple DES.
#pragma once
#include "crypto/CipherEngine.h"

class MailDes : public CipherEngine {
public:
    MailDes();
    ~MailDes() override;
    unsigned blockSize() const override { return 8; }

protected:
    bool buildSchedule(LogBase& log) override;
    void decryptBlock(const uint8_t* in, uint8_t* out) const override;
    void encryptBlock(const uint8_t* in, uint8_t* out) const override;
    bool decryptBlocks(const uint8_t* in, uint8_t* out, unsigned blocks, uint8_t* chain) const override;
    bool hasMode(int) const override { return true; }
    int clampKeyLength(int bits) const override;
    const char* engineName() const override { return "des"; }
    bool ignoresShortIv() const override { return true; }
    bool keepsChainAsIv() const override { return true; }
    bool completesPartialCfb() const override { return true; }

private:
    // The round keys (two words each) of every pass in the order the rounds
    // take them: encryption (CFB) and decryption.
    uint32_t m_enc[48][2];
    uint32_t m_dec[48][2];
    int m_keys;
};
