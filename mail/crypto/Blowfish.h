// Blowfish decryption. Blowfish2 is standard Blowfish in ECB, CBC and
// 64-bit CFB; Blowfish is the older engine: ECB only, each 32-bit half of
// a block read and written little-endian, with an optional byte swap.
#pragma once
#include "crypto/CipherEngine.h"

class BlowfishCore : public CipherEngine {
public:
    BlowfishCore();
    ~BlowfishCore() override;
    unsigned blockSize() const override { return 8; }

protected:
    bool buildSchedule(LogBase& log) override;
    void decryptBlock(const uint8_t* in, uint8_t* out) const override;
    void encryptBlock(const uint8_t* in, uint8_t* out) const override;
    void encryptHalves(uint32_t& l, uint32_t& r) const;
    void decryptHalves(uint32_t& l, uint32_t& r) const;
    virtual bool littleEndianHalves() const = 0;

private:
    uint32_t m_p[18];
    uint32_t m_s[4][256];
};

class Blowfish2 : public BlowfishCore {
public:
    Blowfish2() { setEcbMode(); }
    // The first 8 bytes (missing ones zero).
    void SetIv(const DataBuffer& iv) { setIV(iv); }

protected:
    bool hasMode(int) const override { return true; }
    int clampKeyLength(int bits) const override;
    bool littleEndianHalves() const override { return false; }
    const char* engineName() const override { return "blowfish2"; }
    void logPartialInput(unsigned size, LogBase& log) const override;
    void logNoOutput(LogBase& log) const override;

private:
    // The mode has a setter of its own each; there is no byte swap.
    using CipherEngine::setIV;
    using CipherEngine::clearIV;
    using CipherEngine::setMode;
    using CipherEngine::setByteSwap;
};

class Blowfish : public BlowfishCore {
public:
    // The older engine has ECB only.
    Blowfish() { setEcbMode(); }

protected:
    bool hasMode(int mode) const override;
    int clampKeyLength(int bits) const override;
    bool littleEndianHalves() const override { return true; }
    const char* engineName() const override { return "blowfishOld"; }

private:
    // ECB only, without an IV.
    using CipherEngine::setIV;
    using CipherEngine::clearIV;
    using CipherEngine::setMode;
    using CipherEngine::setCbcMode;
    using CipherEngine::setEcbMode;
    using CipherEngine::setCfbMode;
};
