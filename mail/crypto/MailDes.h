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

    // The key length in bits chooses the variant (56, 112 or 168); the key is copied.
    void SetKey(const DataBuffer& key, int bits, LogBase& log);
    void SetPaddingScheme(int scheme) { setPaddingScheme(scheme); }
    // An IV shorter than 8 bytes is ignored.
    void SetIv(const DataBuffer& iv) { setIV(iv); }
    void ClearIv() { clearIV(); }
    // 0 CBC, 1 ECB, 2 CFB.
    void SetCipherMode(int mode) { setMode(mode); }
    DataBuffer* DecryptAll(const DataBuffer& in, LogBase& log) { return decryptAll(in, log); }
    DataBuffer* DecryptFirstChunk(const DataBuffer& in, LogBase& log) { return decryptFirstChunk(in, log); }
    DataBuffer* DecryptMiddleChunk(const DataBuffer& in, LogBase& log) { return decryptMiddleChunk(in, log); }
    DataBuffer* DecryptLastChunk(const DataBuffer& in, LogBase& log) { return decryptLastChunk(in, log); }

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

    // The round keys (two words each) of every pass in the order the rounds
    // take them: encryption (CFB) and decryption.
    uint32_t m_enc[48][2];
    uint32_t m_dec[48][2];
    int m_keys;
};
