/*
 * Runs block decryption for the cipher classes derived from it, which supply the key schedule and
 * the block functions. Settings are stored first; start() then checks the mode, builds the
 * schedule and copies m_iv to m_chain, and runBlocks() decrypts while advancing m_chain. finish()
 * removes padding and applies the byte swap. decryptInto() does this for a whole message, while
 * chunk() spreads it over several calls and keeps undecrypted bytes in m_pending. An engine holds
 * the state of one run, so a new start() discards a chunked run in progress.
 */
#include "crypto/CipherEngine.h"

#include <cstring>
#include <new>

#include "core/LogBase.h"
#include "crypto/CipherAlg.h"
#include "crypto/WipeSecret.h"

CipherEngine::CipherEngine()
    : m_keyLen(0), m_keyBits(128), m_mode(kModeCbc), m_padding(0), m_byteSwap(false), m_scheduled(false)
{
    memset(m_key, 0, sizeof m_key);
    memset(m_iv, 0, sizeof m_iv);
    memset(m_chain, 0, sizeof m_chain);
}

CipherEngine::~CipherEngine()
{
    // Key material does not outlive the engine.
    wipeSecret(m_key, sizeof m_key);
    m_pending.secureClear();
}

int CipherEngine::setKeyLength(int bits)
{
    // The derived class decides the limits; the returned value is the length in force, which may
    // differ from bits.
    m_keyBits = clampKeyLength(bits);
    return m_keyBits;
}

void CipherEngine::setSecretKey(const DataBuffer& key) { setSecretKey(key.getData(), key.getSize()); }

void CipherEngine::setSecretKey(const void* key, unsigned n)
{
    // Clearing first removes the tail of a longer earlier key; a shorter key is thereby filled up
    // with zeros.
    memset(m_key, 0, sizeof m_key);
    m_keyLen = n < kMaxKeyBytes ? n : kMaxKeyBytes;
    if (key && m_keyLen)
        memcpy(m_key, key, m_keyLen);
}

void CipherEngine::getSecretKey(DataBuffer& out) const
{
    out.clear();
    out.append(m_key, m_keyLen);
}

void CipherEngine::logPartialInput(unsigned size, LogBase& log) const
{
    log.LogError("Ciphertext is not a whole number of cipher blocks.");
    log.LogData("cipher", engineName());
    log.LogDataLong("inputSizeInBytes", (int)size);
}

void CipherEngine::setIV(const void* iv, unsigned n)
{
    unsigned bs = blockSize();
    // A short IV is either ignored or filled up with zeros, as the engine chooses. The new IV
    // takes effect at the next start().
    if (!iv || (n < bs && ignoresShortIv()))
        return;
    memset(m_iv, 0, sizeof m_iv);
    memcpy(m_iv, iv, n < bs ? n : bs);
}

void CipherEngine::clearIV() { memset(m_iv, 0, sizeof m_iv); }

// CFB decrypts with this direction, so an engine that offers CFB must override it.
void CipherEngine::encryptBlock(const uint8_t*, uint8_t*) const {}

// False sends runBlocks() to its block-by-block loop. An override that returns true must have
// written all blocks and, in CBC, advanced the chain it was given.
bool CipherEngine::decryptBlocks(const uint8_t*, uint8_t*, unsigned, uint8_t*) const { return false; }

bool CipherEngine::start(LogBase& log)
{
    if (!hasMode(m_mode)) {
        log.LogError("The cipher does not have this mode.");
        log.LogData("cipher", engineName());
        log.LogDataLong("cipherMode", m_mode);
        return false;
    }
    if (!buildSchedule(log))
        return false;
    m_scheduled = true;
    memcpy(m_chain, m_iv, sizeof m_chain);
    m_pending.clear();
    return true;
}

// Decrypts n bytes (whole blocks, or any length in CFB) onto out, advancing the chain.
bool CipherEngine::runBlocks(const uint8_t* in, unsigned n, DataBuffer& out)
{
    const unsigned bs = blockSize();
    unsigned start = out.getSize();
    if (n == 0)
        return true;
    // Every byte is written below, so the room is taken without zeroing it first.
    if (n > ~0u - start || !out.ensureCapacity(start + n))
        return false;
    out.setSizeClamped(start + n);
    uint8_t* dst = out.pointerAt(start);
    if (m_mode != kModeCfb && n % bs == 0 &&
        decryptBlocks(in, dst, n / bs, m_mode == kModeCbc ? m_chain : nullptr))
        return true;
    uint8_t tmp[kMaxBlock];
    for (unsigned off = 0; off < n; off += bs) {
        const uint8_t* c = in + off;
        // Only a final CFB piece can be short: 20 bytes with blocks of 8 give 8, 8 and 4.
        unsigned len = n - off < bs ? n - off : bs;
        if (m_mode == kModeEcb) {
            decryptBlock(c, dst + off);
        } else if (m_mode == kModeCbc) {
            decryptBlock(c, tmp);
            for (unsigned i = 0; i < bs; ++i)
                dst[off + i] = tmp[i] ^ m_chain[i];
            memcpy(m_chain, c, bs);
        } else {
            encryptBlock(m_chain, tmp);
            for (unsigned i = 0; i < len; ++i)
                dst[off + i] = tmp[i] ^ c[i];
            memcpy(m_chain, c, len);
        }
    }
    memset(tmp, 0, sizeof tmp);
    return true;
}

bool CipherEngine::finish(DataBuffer& out, LogBase& log)
{
    // The order matters because padding is read from the end of the output, whose bytes the swap
    // moves.
    if (m_byteSwap && swapBeforePadding())
        out.byteSwap4();
    if (!out.removeTrailingPad(m_padding, blockSize(), &log)) {
        out.secureClear();
        return false;
    }
    if (m_byteSwap && !swapBeforePadding())
        out.byteSwap4();
    return true;
}

bool CipherEngine::decryptInto(const DataBuffer& in, DataBuffer& out, LogBase& log)
{
    // in and out must be different buffers, since out is emptied before in is read.
    out.clear();
    if (in.getSize() == 0)
        return true;
    const unsigned bs = blockSize();
    const unsigned partial = in.getSize() % bs;
    if (partial != 0 && !(m_mode == kModeCfb && completesPartialCfb())) {
        logPartialInput(in.getSize(), log);
        return false;
    }
    if (!start(log))
        return false;
    bool ok;
    if (partial != 0) {
        // The caller's input stays as it came: the zeros go on a copy.
        DataBuffer whole;
        // With blocks of 8, 13 bytes get 3 zeros and decrypt to 16; only finish() can shorten the
        // result.
        ok = whole.appendBuffer(in) && whole.appendCharN(0, bs - partial) &&
             runBlocks(whole.getData(), whole.getSize(), out);
        whole.secureClear();
    } else {
        ok = runBlocks(in.getData(), in.getSize(), out);
    }
    // Lets the next message go on from the last cipher block. It is done before finish(), so a
    // padding error does not undo it.
    if (ok && keepsChainAsIv() && m_mode != kModeEcb)
        memcpy(m_iv, m_chain, sizeof m_iv);
    if (!ok || !finish(out, log)) {
        out.secureClear();
        log.LogError("Decryption failed");
        return false;
    }
    return true;
}

DataBuffer* CipherEngine::decryptAll(const DataBuffer& in, LogBase& log)
{
    DataBuffer* out = new (std::nothrow) DataBuffer;
    if (!out) {
        logNoOutput(log);
        return nullptr;
    }
    if (in.getSize() == 0)
        logEmptyInput(log);
    if (!decryptInto(in, *out, log)) {
        delete out;
        return nullptr;
    }
    return out;
}

DataBuffer* CipherEngine::chunk(const DataBuffer& in, bool first, bool last, LogBase& log)
{
    if (first && !start(log))
        return nullptr;
    if (!m_scheduled) {
        log.LogError("A chunk was given before the first chunk.");
        return nullptr;
    }
    // Settings given between chunks apply to the rest of the run; a mode the
    // engine lacks ends it.
    if (!first && !hasMode(m_mode)) {
        log.LogError("The cipher does not have this mode.");
        log.LogData("cipher", engineName());
        log.LogDataLong("cipherMode", m_mode);
        m_pending.secureClear();
        m_scheduled = false;
        return nullptr;
    }
    DataBuffer* out = new (std::nothrow) DataBuffer;
    if (!out || !m_pending.appendBuffer(in)) {
        delete out;
        return nullptr;
    }
    const unsigned bs = blockSize();
    unsigned n = m_pending.getSize();
    unsigned take;
    if (last) {
        take = n;
        // Chunks must add up to whole blocks in every mode; nothing is filled up with zeros here.
        if (n % bs != 0) {
            logPartialInput(n, log);
            m_pending.secureClear();
            m_scheduled = false;
            delete out;
            return nullptr;
        }
    } else {
        // Keep the final (possibly padded) block for the last chunk.
        take = n / bs * bs;
        // With blocks of 8, 20 pending bytes release 16, but 16 release only 8, because the final
        // block may carry the padding that finish() removes.
        if (take == n && take >= bs)
            take -= bs;
    }
    bool ok = runBlocks(m_pending.getData(), take, *out);
    m_pending.removeFromStart(take);
    // Earlier chunks are whole blocks, so swapping them alone equals swapping the whole.
    if (ok && !last && m_byteSwap)
        out->byteSwap4();
    if (ok && last)
        ok = finish(*out, log);
    // The run ends here even when the padding was bad, so the next call must be a first chunk.
    if (last) {
        m_pending.secureClear();
        m_scheduled = false;
    }
    if (!ok) {
        log.LogError("Decryption failed");
        delete out;
        return nullptr;
    }
    return out;
}

// A message that came in one piece needs an empty last chunk to release the held block. Each
// returned buffer belongs to the caller.
DataBuffer* CipherEngine::decryptFirstChunk(const DataBuffer& in, LogBase& log) { return chunk(in, true, false, log); }
DataBuffer* CipherEngine::decryptMiddleChunk(const DataBuffer& in, LogBase& log) { return chunk(in, false, false, log); }
DataBuffer* CipherEngine::decryptLastChunk(const DataBuffer& in, LogBase& log) { return chunk(in, false, true, log); }
