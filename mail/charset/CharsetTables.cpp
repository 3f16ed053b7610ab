// Decoding of the stored code-page tables into lookup arrays.
#include "charset/CharsetTables.h"

#include <bzlib.h>
#include <cstring>

using namespace charset_tables;

uint16_t CodePageTable::s_emptyPage[256];

CodePageTable::CodePageTable() : m_doubleByte(false), m_asciiIdentity(false), m_valid(false) {
    std::memset(m_single, 0, sizeof(m_single));
    for (int i = 0; i < 256; ++i) {
        m_trail[i] = nullptr;
        m_from[i] = s_emptyPage;
    }
}

CodePageTable::~CodePageTable() {
    for (int i = 0; i < 256; ++i) {
        delete[] m_trail[i];
        if (m_from[i] != s_emptyPage) delete[] m_from[i];
    }
}

void CodePageTable::setFrom(uint16_t unit, uint16_t code) {
    uint16_t*& page = m_from[unit >> 8];
    if (page == s_emptyPage) {
        if (code == 0) return;
        page = new uint16_t[256];
        std::memset(page, 0, 256 * sizeof(uint16_t));
    }
    page[unit & 0xFF] = code;
}

namespace {

struct Reader {
    const unsigned char* p;
    const unsigned char* end;
    bool ok = true;
    unsigned u8() {
        if (p + 1 > end) { ok = false; return 0; }
        return *p++;
    }
    unsigned u16() {
        if (p + 2 > end) { ok = false; return 0; }
        unsigned v = p[0] | (p[1] << 8);
        p += 2;
        return v;
    }
    unsigned u32() {
        if (p + 4 > end) { ok = false; return 0; }
        unsigned v = p[0] | (p[1] << 8) | (p[2] << 16) | ((unsigned)p[3] << 24);
        p += 4;
        return v;
    }
};

}  // namespace

// Payload: identity flag, 'v', then the single-byte entries and the
// double-byte entries as running deltas, then the from-Unicode overrides.
bool CodePageTable::loadPayload(const unsigned char* payload, unsigned size) {
    Reader r{payload, payload + size};
    m_asciiIdentity = r.u8() == 'a';
    if (r.u8() != 'v' || !r.ok) return false;

    // Units seen: the first sequence decoding to a unit is its default encoding.
    unsigned count = r.u32();
    unsigned b = 0, unit = 0;
    for (unsigned i = 0; i < count && r.ok; ++i) {
        b = (b + r.u8()) & 0xFF;
        unit = (unit + r.u16()) & 0xFFFF;
        if (!r.ok) break;
        m_single[b] = (uint16_t)unit;
        if (bytesOfUnit((uint16_t)unit) == 0) setFrom((uint16_t)unit, (uint16_t)b);
    }
    count = r.u32();
    unsigned seq = 0;
    unit = 0;
    for (unsigned i = 0; i < count && r.ok; ++i) {
        seq = (seq + r.u16()) & 0xFFFF;
        unit = (unit + r.u16()) & 0xFFFF;
        if (!r.ok) break;
        unsigned lead = seq >> 8;
        if (!m_trail[lead]) {
            m_trail[lead] = new uint16_t[256];
            std::memset(m_trail[lead], 0, 256 * sizeof(uint16_t));
            m_doubleByte = true;
        }
        m_trail[lead][seq & 0xFF] = (uint16_t)unit;
        if (bytesOfUnit((uint16_t)unit) == 0) setFrom((uint16_t)unit, (uint16_t)seq);
    }
    count = r.u32();
    for (unsigned i = 0; i < count && r.ok; ++i) {
        unsigned u = r.u16();
        unsigned len = r.u8();
        unsigned code = 0;
        for (unsigned k = 0; k < len; ++k) code = (code << 8) | r.u8();
        if (!r.ok || len > 2) return false;
        setFrom((uint16_t)u, (uint16_t)code);
    }
    return r.ok;
}

bool charsetBase64Decode(const char* text, std::vector<unsigned char>& out) {
    static signed char values[256];
    static bool ready = false;
    if (!ready) {
        std::memset(values, -1, sizeof(values));
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) values[(unsigned char)alphabet[i]] = (signed char)i;
        ready = true;
    }
    out.clear();
    out.reserve(std::strlen(text) * 3 / 4 + 3);
    unsigned acc = 0;
    int bits = 0;
    for (const unsigned char* p = (const unsigned char*)text; *p && *p != '='; ++p) {
        int v = values[*p];
        if (v < 0) continue;
        acc = (acc << 6) | (unsigned)v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back((unsigned char)(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    return !out.empty();
}

bool charsetUnwrapBlob(const unsigned char* blob, unsigned size, std::vector<unsigned char>& payload) {
    payload.clear();
    if (size < 8) return false;
    unsigned magic = blob[0] | (blob[1] << 8) | (blob[2] << 16) | ((unsigned)blob[3] << 24);
    if (magic != 0xB394A7E1u) return false;
    unsigned length = blob[4] | (blob[5] << 8) | (blob[6] << 16) | ((unsigned)blob[7] << 24);
    if (length > (64u << 20)) return false;
    payload.resize(length + 20);
    unsigned produced = length + 20;
    int rc = BZ2_bzBuffToBuffDecompress((char*)payload.data(), &produced, (char*)(blob + 8), size - 8, 0, 0);
    if (rc != BZ_OK) {
        payload.clear();
        return false;
    }
    payload.resize(produced);
    return true;
}

bool charsetDecodeTableText(const char* text, std::vector<unsigned char>& payload) {
    payload.clear();
    if (!text || !*text) return false;
    std::vector<unsigned char> decoded;
    if (!charsetBase64Decode(text + 1, decoded)) return false;
    if (text[0] == 'x') {
        payload.swap(decoded);
        return true;
    }
    return charsetUnwrapBlob(decoded.data(), (unsigned)decoded.size(), payload);
}

namespace {

const StoredTable* findStored(int codePage) {
    for (unsigned i = 0; i < kSharedTableCount; ++i)
        if (kSharedTables[i].codePage == codePage) codePage = kSharedTables[i].tableOf;
    for (unsigned i = 0; i < kStoredTableCount; ++i)
        if (kStoredTables[i].codePage == codePage) return &kStoredTables[i];
    return nullptr;
}

// Process-wide slots, filled on first use (the library converts on one thread).
struct Slot {
    int codePage;
    CodePageTable* table;
};
Slot g_slots[128];
unsigned g_slotCount = 0;

}  // namespace

bool charsetHasTable(int codePage) { return codePage > 0 && findStored(codePage) != nullptr; }

const CodePageTable* charsetTable(int codePage) {
    for (unsigned i = 0; i < g_slotCount; ++i)
        if (g_slots[i].codePage == codePage) return g_slots[i].table;
    const StoredTable* stored = codePage > 0 ? findStored(codePage) : nullptr;
    if (!stored || g_slotCount >= sizeof(g_slots) / sizeof(g_slots[0])) return nullptr;
    CodePageTable* table = new CodePageTable();
    std::vector<unsigned char> payload;
    if (charsetDecodeTableText(stored->text, payload) &&
        !(table->m_valid = table->loadPayload(payload.data(), (unsigned)payload.size()))) {
        delete table;               // a damaged table maps nothing rather than part of it
        table = new CodePageTable();
    }
    g_slots[g_slotCount].codePage = codePage;
    g_slots[g_slotCount].table = table;
    ++g_slotCount;
    return table;
}

bool charsetIsDoubleByteTable(int codePage) {
    switch (codePage) {
    case 932: case 936: case 949: case 950: case 1361: case 10001: case 51932: case 51936: case 51949:
        return true;
    default:
        return false;
    }
}
