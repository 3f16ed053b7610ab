// Decoding of the stored code-page tables into their maps and lookups.
#include "charset/CharsetTables.h"

#include "charset/EncodingConvert.h"
#include "charset/HashConvert.h"

#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/MailBzip2.h"

#include <cstring>

using namespace charset_tables;

UnicodeLookup::UnicodeLookup() {
    for (unsigned i = 0; i < 128; ++i) m_units[i] = 0;
}

UnicodeLookup::~UnicodeLookup() {}

CodePageTable::CodePageTable(int codePage)
    : m_codePage(codePage), m_doubleByte(charsetIsDoubleByteTable(codePage)), m_fromUnicode(nullptr),
      m_byteLookup(nullptr), m_toUnicode(nullptr), m_toUnicodeAscii(false) {
    std::memset(m_leadBytes, 0, sizeof(m_leadBytes));
}

uint16_t CodePageTable::singleUnit(unsigned char b) const {
    if (m_byteLookup) return m_byteLookup->m_units[b];
    if (!m_toUnicode) return 0;
    unsigned char value[2];
    unsigned length = 0;
    m_toUnicode->lookup(&b, 1, value, &length);
    return length == 2 ? (uint16_t)(value[0] | value[1] << 8) : 0;
}

uint16_t CodePageTable::pairUnit(unsigned char lead, unsigned char trail) const {
    if (!m_toUnicode || !m_leadBytes[lead]) return 0;
    const unsigned char key[2] = {lead, trail};
    unsigned char value[2];
    unsigned length = 0;
    m_toUnicode->lookup(key, 2, value, &length);
    return length == 2 ? (uint16_t)(value[0] | value[1] << 8) : 0;
}

bool CodePageTable::asciiToUnicode() const {
    return m_toUnicode ? m_toUnicode->asciiIdentity() : m_toUnicodeAscii;
}

uint16_t CodePageTable::bytesOfUnit(uint16_t unit) const {
    if (!m_fromUnicode) return 0;
    const unsigned char key[2] = {(unsigned char)unit, (unsigned char)(unit >> 8)};
    unsigned char value[2];
    unsigned length = 0;
    m_fromUnicode->lookup(key, 2, value, &length);
    if (length == 1) return value[0];
    if (length == 2) return (uint16_t)(value[0] << 8 | value[1]);
    return 0;
}

bool CodePageTable::asciiFromUnicode() const { return m_fromUnicode && m_fromUnicode->asciiIdentity(); }

namespace {

struct Reader {
    const unsigned char*& p;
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

// One mapping into a map: from-Unicode unit -> bytes (direction 1), or
// bytes -> unit (direction 0). Double-byte sequences are written lead byte
// first, units low byte first.
void addMapping(HashConvert& map, int direction, unsigned seq, bool pair, unsigned unit) {
    const unsigned char bytes[2] = {pair ? (unsigned char)(seq >> 8) : (unsigned char)seq, (unsigned char)seq};
    const unsigned char unitBytes[2] = {(unsigned char)unit, (unsigned char)(unit >> 8)};
    if (direction == 1)
        map.insert(unitBytes, 2, bytes, pair ? 2 : 1);
    else
        map.insert(bytes, pair ? 2 : 1, unitBytes, 2);
}

}  // namespace

// The list of mappings: the single-byte and then the double-byte entries as
// runs (a step of the sequence, a step of the unit, and how many entries
// follow with both one higher). Where several sequences give one unit, the
// first one met is the unit's form (a lookup finds the entry added first).
bool EncodingConvert::readDeltaList(const unsigned char*& p, const unsigned char* end, HashConvert& map,
                                    int direction) {
    Reader r{p, end};
    for (int section = 0; section < 2 && r.ok; ++section) {
        unsigned runs = r.varint();
        unsigned seq = 0, unit = 0;
        for (unsigned i = 0; i < runs && r.ok; ++i) {
            seq += r.varint();
            unit = (unit + r.step16()) & 0xFFFF;
            unsigned more = r.varint();
            if (!r.ok || seq + more > (section ? 0xFFFFu : 0xFFu)) return false;
            for (unsigned k = 0; k <= more; ++k, ++seq, unit = (unit + 1) & 0xFFFF)
                addMapping(map, direction, seq, section == 1, unit);
            // The loop leaves both one past the run; the next step starts at its last entry.
            --seq;
            unit = (unit + 0xFFFF) & 0xFFFF;
        }
    }
    return r.ok;
}

// The differences of the from-Unicode direction: each unit's entries are
// removed and its own form (none for a length of 0) added.
bool EncodingConvert::applyDifferenceList(const unsigned char*& p, const unsigned char* end, HashConvert& map) {
    Reader r{p, end};
    unsigned count = r.varint();
    unsigned unit = 0;
    for (unsigned i = 0; i < count && r.ok; ++i) {
        unit += r.varint();
        unsigned length = r.u8();
        unsigned char bytes[2] = {0, 0};
        for (unsigned k = 0; k < length && k < 2; ++k) bytes[k] = (unsigned char)r.u8();
        if (!r.ok || length > 2 || unit > 0xFFFF) return false;
        const unsigned char key[2] = {(unsigned char)unit, (unsigned char)(unit >> 8)};
        map.remove(key, 2);
        if (length) map.insert(key, 2, bytes, length);
    }
    return r.ok;
}

void EncodingConvert::decodeTable(const char* text, HashConvert& map, int direction) {
    DataBuffer payload;
    if (!charsetDecodeTableText(text, payload)) return;
    const unsigned char* p = payload.getData();
    const unsigned char* end = p + payload.getSize();
    map.setAsciiIdentity(p[0] == 'a');
    if (payload.getSize() < 2 || p[1] != 'w') return;
    p += 2;
    bool ok = readDeltaList(p, end, map, direction);
    if (ok && direction == 1) ok = applyDifferenceList(p, end, map);
    if (!ok) {
        // A damaged table maps nothing rather than part of it.
        bool ascii = map.asciiIdentity();
        map.setNumBuckets(map.numBuckets());
        map.setAsciiIdentity(ascii);
    }
}

void EncodingConvert::fillByteLookup(const HashConvert& map, UnicodeLookup& lookup) {
    for (unsigned b = 1; b < 256; ++b) {
        if (map.asciiIdentity() && b < 0x80) {
            lookup.m_units[b] = (uint16_t)b;
            continue;
        }
        const unsigned char key = (unsigned char)b;
        unsigned char value[2];
        unsigned length = 0;
        map.lookup(&key, 1, value, &length);
        lookup.m_units[b] = length == 2 ? (uint16_t)(value[0] | value[1] << 8) : 0;
    }
}

namespace {

// Bucket counts of the maps of the double-byte pages: to-Unicode, from-Unicode.
void doubleByteBuckets(int codePage, int& toUnicode, int& fromUnicode) {
    switch (codePage) {
    case 932: toUnicode = 4919; fromUnicode = 7669; break;
    case 936: case 51936: case 950: toUnicode = fromUnicode = 7649; break;
    case 949: case 51949: case 1361: toUnicode = fromUnicode = 7669; break;
    default: toUnicode = fromUnicode = 4919; break;   // 51932, 10001
    }
}

}  // namespace

void EncodingConvert::loadFromUnicodeTable(int codePage) {
    CodePageTable* slots = charsetTable(codePage);
    if (!slots || slots->m_fromUnicode) return;
    HashConvert* map = new HashConvert();
    int toBuckets = 0, fromBuckets = 269;
    if (slots->m_doubleByte) doubleByteBuckets(codePage, toBuckets, fromBuckets);
    map->setNumBuckets(fromBuckets);
    decodeTable(charsetTableText(codePage), *map, 1);
    slots->m_fromUnicode = map;
}

void EncodingConvert::loadToUnicodeTable(int codePage) {
    CodePageTable* slots = charsetTable(codePage);
    if (!slots || slots->m_byteLookup || slots->m_toUnicode) return;
    if (!slots->m_doubleByte) {
        UnicodeLookup* lookup = new UnicodeLookup();
        HashConvert temporary;
        temporary.setNumBuckets(283);
        decodeTable(charsetTableText(codePage), temporary, 0);
        fillByteLookup(temporary, *lookup);
        slots->m_toUnicodeAscii = temporary.asciiIdentity();
        slots->m_byteLookup = lookup;
        return;
    }
    int toBuckets = 0, fromBuckets = 0;
    doubleByteBuckets(codePage, toBuckets, fromBuckets);
    HashConvert* map = new HashConvert();
    map->setNumBuckets(toBuckets);
    if (codePage == 10001) {
        // The to-Unicode map of 10001 is its from-Unicode map turned round;
        // its ASCII identity flag stays clear.
        loadFromUnicodeTable(codePage);
        slots->m_fromUnicode->addReversed(*map);
    } else {
        decodeTable(charsetTableText(codePage), *map, 0);
    }
    // The lead bytes, so that a byte no pair begins with is read alone at once.
    for (unsigned lead = 0; lead < 256; ++lead) {
        for (unsigned trail = 0; trail < 256 && !slots->m_leadBytes[lead]; ++trail) {
            const unsigned char key[2] = {(unsigned char)lead, (unsigned char)trail};
            unsigned char value[2];
            unsigned length = 0;
            map->lookup(key, 2, value, &length);
            slots->m_leadBytes[lead] = length != 0;
        }
    }
    slots->m_toUnicode = map;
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
CodePageTable* g_slots[128];
unsigned g_slotCount = 0;

}  // namespace

bool charsetHasTable(int codePage) { return codePage > 0 && findStored(codePage) != nullptr; }

const char* charsetTableText(int codePage) {
    const StoredTable* stored = codePage > 0 ? findStored(codePage) : nullptr;
    return stored ? stored->text : nullptr;
}

CodePageTable* charsetTable(int codePage) {
    for (unsigned i = 0; i < g_slotCount; ++i)
        if (g_slots[i]->m_codePage == codePage) return g_slots[i];
    if (!charsetHasTable(codePage) || g_slotCount >= sizeof(g_slots) / sizeof(g_slots[0])) return nullptr;
    g_slots[g_slotCount] = new CodePageTable(codePage);
    return g_slots[g_slotCount++];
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
