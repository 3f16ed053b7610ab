// RC2 (RFC 2268) decryption in ECB and CBC. The key length is in bits
// (whole bytes, 8 to 1024) and the effective key length separate.
#pragma once
#include "crypto/CipherEngine.h"

class MailRc2 : public CipherEngine {
public:
    MailRc2();
    ~MailRc2() override;
    unsigned blockSize() const override { return 8; }
    // Key bytes above 128 become 128 and 0 becomes 1; an effective key length of 0 or above 1024
    // becomes 1024. The key is copied.
    void SetKey(const DataBuffer& key, unsigned keyBytes, unsigned effectiveBits);
    // An IV shorter than 8 bytes is ignored.
    void SetIv(const DataBuffer& iv) { setIV(iv); }
    // ECB when set, otherwise CBC.
    void SetEcb(bool ecb) { setMode(ecb ? 1 : 0); }
    void SetPaddingScheme(int scheme) { setPaddingScheme(scheme); }
    DataBuffer* DecryptAll(const DataBuffer& in, LogBase& log) { return decryptAll(in, log); }
    DataBuffer* DecryptFirstChunk(const DataBuffer& in, LogBase& log) { return decryptFirstChunk(in, log); }
    DataBuffer* DecryptMiddleChunk(const DataBuffer& in, LogBase& log) { return decryptMiddleChunk(in, log); }
    DataBuffer* DecryptLastChunk(const DataBuffer& in, LogBase& log) { return decryptLastChunk(in, log); }

protected:
    bool buildSchedule(LogBase& log) override;
    void decryptBlock(const uint8_t* in, uint8_t* out) const override;
    bool hasMode(int mode) const override;
    int clampKeyLength(int bits) const override;
    const char* engineName() const override { return "rc2"; }
    bool ignoresShortIv() const override { return true; }
    bool keepsChainAsIv() const override { return true; }

private:
    // The engine's own names above stand for these.
    using CipherEngine::setKeyLength;
    using CipherEngine::setSecretKey;
    using CipherEngine::setPaddingScheme;
    using CipherEngine::setIV;
    using CipherEngine::clearIV;
    using CipherEngine::setMode;
    using CipherEngine::setCbcMode;
    using CipherEngine::setEcbMode;
    using CipherEngine::setCfbMode;
    using CipherEngine::setByteSwap;
    using CipherEngine::decryptAll;
    using CipherEngine::decryptFirstChunk;
    using CipherEngine::decryptMiddleChunk;
    using CipherEngine::decryptLastChunk;
    void setEffectiveKeyLength(int bits);

    uint16_t m_k[64];
    int m_effectiveBits;
};
