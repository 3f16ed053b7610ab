// RC2 (RFC 2268) decryption in ECB and CBC. The key length is in bits
// (whole bytes, 8 to 1024) and the effective key length separate.
#pragma once
#include "crypto/CipherEngine.h"

class MailRc2 : public CipherEngine {
public:
    MailRc2();
    ~MailRc2() override;
    unsigned blockSize() const override { return 8; }
    // 0 or more than 1024 gives 1024.
    void setEffectiveKeyLength(int bits);

protected:
    bool buildSchedule(LogBase& log) override;
    void decryptBlock(const uint8_t* in, uint8_t* out) const override;
    bool hasMode(int mode) const override;
    int clampKeyLength(int bits) const override;
    const char* engineName() const override { return "rc2"; }
    bool ignoresShortIv() const override { return true; }
    bool keepsChainAsIv() const override { return true; }

private:
    uint16_t m_k[64];
    int m_effectiveBits;
};
