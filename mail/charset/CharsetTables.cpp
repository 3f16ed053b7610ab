// Decoding of the stored code-page tables into lookup arrays.
#include "charset/CharsetTables.h"

#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/MailBzip2.h"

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
        if (p >= end) {
            ok = false;
            return 0;
        }
        return *p++;
    }
    unsigned varint() {
        unsigned value = 0;
        for (int shift = 0; shift < 32; shift += 7) {
            unsigned b = u8();
            value |= (b & 0x7F) << shift;
            if (!(b & 0x80)) return value;
        }
        ok = false;
        return 0;
    }
    // A 16-bit step stored small in either direction.
    unsigned step16() {
        unsigned z = varint();
        return (z & 1) ? (0x10000u - ((z + 1) >> 1)) & 0xFFFF : (z >> 1) & 0xFFFF;
    }
};

}  // namespace

// Payload: identity flag, 'w', then the single-byte and the double-byte
// entries as runs (a step of the sequence, a step of the unit, and how many
// entries follow with both one higher), then the from-Unicode overrides.
bool CodePageTable::loadPayload(const unsigned char* payload, unsigned size) {
    Reader r{payload, payload + size};
    m_asciiIdentity = r.u8() == 'a';
    if (r.u8() != 'w' || !r.ok) return false;

    for (int section = 0; section < 2 && r.ok; ++section) {
        unsigned runs = r.varint();
        unsigned seq = 0, unit = 0;
        for (unsigned i = 0; i < runs && r.ok; ++i) {
            seq += r.varint();
            unit = (unit + r.step16()) & 0xFFFF;
            unsigned more = r.varint();
            if (!r.ok || seq + more > (section ? 0xFFFFu : 0xFFu)) return false;
            for (unsigned k = 0; k <= more; ++k, ++seq, unit = (unit + 1) & 0xFFFF) {
                if (section == 0) {
                    m_single[seq] = (uint16_t)unit;
                } else {
                    unsigned lead = seq >> 8;
                    if (!m_trail[lead]) {
                        m_trail[lead] = new uint16_t[256];
                        std::memset(m_trail[lead], 0, 256 * sizeof(uint16_t));
                        m_doubleByte = true;
                    }
                    m_trail[lead][seq & 0xFF] = (uint16_t)unit;
                }
                // The first sequence met for a unit is the one it is written as.
                if (bytesOfUnit((uint16_t)unit) == 0) setFrom((uint16_t)unit, (uint16_t)seq);
            }
            // The loop leaves both one past the run; the next step starts at its last entry.
            --seq;
            unit = (unit + 0xFFFF) & 0xFFFF;
        }
    }
    unsigned overrides = r.varint();
    unsigned unit = 0;
    for (unsigned i = 0; i < overrides && r.ok; ++i) {
        unit += r.varint();
        unsigned len = r.u8();
        unsigned code = 0;
        for (unsigned k = 0; k < len; ++k) code = (code << 8) | r.u8();
        if (!r.ok || len > 2 || unit > 0xFFFF) return false;
        setFrom((uint16_t)unit, (uint16_t)code);
    }
    return r.ok;
}

bool charsetDecodeTableText(const char* text, DataBuffer& payload) {
    payload.clear();
    if (!text || !*text) return false;
    DataBuffer decoded;
    if (!ContentCoding::decodeBase64ToDb(text + 1, (unsigned)std::strlen(text + 1), decoded) ||
        decoded.getSize() == 0)
        return false;
    if (text[0] == 'x') {
        payload.takeOwnership(decoded);
        return true;
    }
    MailBzip2 reader;
    return reader.unwrapBzip2Blob(decoded, payload) && payload.getSize() > 0;
}

namespace {

const StoredTable* findStored(int codePage) {
    for (unsigned i = 0; i < kSharedTableCount; ++i)
        if (kSharedTables[i].codePage == codePage) codePage = kSharedTables[i].tableOf;
    for (unsigned i = 0; i < kStoredTableCount; ++i)
        if (kStoredTables[i].codePage == codePage) return &kStoredTables[i];
    return nullptr;
}

// Process-wide slots, filled on first use without a lock: every conversion
// of the library runs on the converter's user-interface thread.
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
    DataBuffer payload;
    if (charsetDecodeTableText(stored->text, payload) &&
        !(table->m_valid = table->loadPayload(payload.getData(), payload.getSize()))) {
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

unsigned charsetGb18030FourByte(const unsigned char* p, unsigned left) {
    if (left < 4 || p[0] < 0x81 || p[0] > 0xFE || p[1] < 0x30 || p[1] > 0x39 || p[2] < 0x81 || p[2] > 0xFE ||
        p[3] < 0x30 || p[3] > 0x39)
        return 0;
    unsigned linear = (((p[0] - 0x81u) * 10 + (p[1] - 0x30u)) * 126 + (p[2] - 0x81u)) * 10 + (p[3] - 0x30u);
    if (p[0] >= 0x90) {
        unsigned cp = 0x10000 + linear - 0x2E248;      // 0x2E248: the linear index of 90 30 81 30
        return linear >= 0x2E248 && cp <= 0x10FFFF ? cp : 0;
    }
    if (linear >= 39420) return 0;
    unsigned lo = 0, hi = kGb18030RangeCount;           // last range starting at or before linear
    while (hi - lo > 1) {
        unsigned mid = (lo + hi) / 2;
        if (kGb18030Ranges[mid][0] <= linear)
            lo = mid;
        else
            hi = mid;
    }
    return kGb18030Ranges[lo][1] + (linear - kGb18030Ranges[lo][0]);
}
