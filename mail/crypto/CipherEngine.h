// The common frame of the block-cipher engines: settings, the chaining
// modes, one-shot and chunked decryption and padding removal. Engines
// supply only their key schedule and block transform.
//
// Sound-input rules every engine keeps: keys and IVs are copied into
// zero-filled fixed arrays and never read past their length; the caller's
// buffers are never written; ECB and CBC accept whole blocks only; a bad
// pad fails the decryption instead of returning garbage.
#pragma once
#include <cstdint>

#include "core/DataBuffer.h"

class LogBase;

class CipherEngine {
public:
    static const unsigned kMaxBlock = 16;
    static const unsigned kMaxKeyBytes = 128;

    CipherEngine();
    virtual ~CipherEngine();
    CipherEngine(const CipherEngine&) = delete;
    CipherEngine& operator=(const CipherEngine&) = delete;

    // Stores the length the engine supports nearest to bits and returns it.
    int setKeyLength(int bits);
    int getKeyLength() const { return m_keyBits; }
    void setSecretKey(const DataBuffer& key);
    void setSecretKey(const void* key, unsigned n);
    // Clears out and appends the key bytes as they were given.
    void getSecretKey(DataBuffer& out) const;
    // Up to one block is kept; missing bytes are zero, except in the engines
    // that ignore an IV shorter than their block.
    void setIV(const void* iv, unsigned n);
    void setIV(const DataBuffer& iv) { setIV(iv.getData(), iv.getSize()); }
    void clearIV();
    // The crypt object's numbers: 0 CBC, 1 ECB, 2 CFB.
    void setMode(int mode) { m_mode = mode; }
    int getMode() const { return m_mode; }
    void setCbcMode() { m_mode = 0; }
    void setEcbMode() { m_mode = 1; }
    void setCfbMode() { m_mode = 2; }
    void setPaddingScheme(int scheme) { m_padding = scheme; }
    void setByteSwap(bool on) { m_byteSwap = on; }

    // One-shot decryption: a new buffer owned by the caller, or null on
    // failure (reasons in the log). An empty input gives an empty buffer.
    DataBuffer* decryptAll(const DataBuffer& in, LogBase& log);
    bool decryptInto(const DataBuffer& in, DataBuffer& out, LogBase& log);

    // Chunked decryption. Chunks may have any length: a partial block waits
    // for the next chunk, and the final block is held back until the last
    // chunk so that only the last chunk removes the padding.
    DataBuffer* decryptFirstChunk(const DataBuffer& in, LogBase& log);
    DataBuffer* decryptMiddleChunk(const DataBuffer& in, LogBase& log);
    DataBuffer* decryptLastChunk(const DataBuffer& in, LogBase& log);

    virtual unsigned blockSize() const = 0;

protected:
    // Builds the key schedule from m_key (zero-filled to kMaxKeyBytes) and m_keyBits.
    virtual bool buildSchedule(LogBase& log) = 0;
    virtual void decryptBlock(const uint8_t* in, uint8_t* out) const = 0;
    // The forward cipher, needed by CFB; engines without CFB leave it.
    virtual void encryptBlock(const uint8_t* in, uint8_t* out) const;
    // A faster path for whole blocks in ECB or CBC (chain updated in CBC);
    // false when the engine has none and the blocks go one at a time.
    virtual bool decryptBlocks(const uint8_t* in, uint8_t* out, unsigned blocks, uint8_t* chain) const;
    virtual bool hasMode(int mode) const = 0;
    virtual int clampKeyLength(int bits) const = 0;
    // AES and the older Blowfish swap before removing the pad, Twofish after.
    virtual bool swapBeforePadding() const { return true; }
    // DES and RC2 take an IV only when it fills a block.
    virtual bool ignoresShortIv() const { return false; }
    // DES and RC2 leave the last ciphertext block of a one-shot decryption as
    // their IV, so that a second one goes on from there.
    virtual bool keepsChainAsIv() const { return false; }
    // DES completes a partial CFB block with zeros and keeps the completed
    // length; the other engines refuse a partial block in every mode.
    virtual bool completesPartialCfb() const { return false; }
    virtual const char* engineName() const = 0;
    // What a ciphertext that is no whole number of blocks (ECB, CBC) logs.
    virtual void logPartialInput(unsigned size, LogBase& log) const;
    // What decryptAll logs for an empty input (nothing by default).
    virtual void logEmptyInput(LogBase&) const {}
    // What decryptAll logs when its result cannot be allocated (nothing by default).
    virtual void logNoOutput(LogBase&) const {}

    uint8_t m_key[kMaxKeyBytes];
    unsigned m_keyLen;
    int m_keyBits;

private:
    bool start(LogBase& log);
    bool runBlocks(const uint8_t* in, unsigned n, DataBuffer& out);
    bool finish(DataBuffer& out, LogBase& log);
    DataBuffer* chunk(const DataBuffer& in, bool first, bool last, LogBase& log);

    uint8_t m_iv[kMaxBlock];
    uint8_t m_chain[kMaxBlock];
    int m_mode;
    int m_padding;
    bool m_byteSwap;
    bool m_scheduled;
    DataBuffer m_pending;
};
