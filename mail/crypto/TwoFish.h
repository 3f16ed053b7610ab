// Twofish decryption (128-, 192- and 256-bit keys) in ECB and CBC.
#pragma once
#include "crypto/CipherEngine.h"

class TwoFish : public CipherEngine {
public:
    TwoFish();
    ~TwoFish() override;
    unsigned blockSize() const override { return 16; }

protected:
    bool buildSchedule(LogBase& log) override;
    void decryptBlock(const uint8_t* in, uint8_t* out) const override;
    bool hasMode(int mode) const override;
    int clampKeyLength(int bits) const override;
    bool swapBeforePadding() const override { return false; }
    const char* engineName() const override { return "twofish"; }

private:
    uint32_t g(uint32_t x) const;

    uint32_t m_subkeys[40];
    // The key-dependent S-boxes with the MDS matrix folded in.
    uint32_t m_sbox[4][256];
};
