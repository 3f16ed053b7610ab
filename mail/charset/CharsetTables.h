// Code-page mapping tables: stored compressed in the library, decoded into
// flat lookup arrays the first time a code page is used, then kept for the
// life of the process. Internal to the charset folder.
#pragma once

#include <cstdint>
#include <vector>

class DataBuffer;

namespace charset_tables {

struct StoredTable {
    int codePage;
    const char* text;     // tag 'c' + base64 of a compressed blob, or 'x' + base64 payload
};
struct SharedTable {
    int codePage;
    int tableOf;          // uses that code page's table
};
extern const StoredTable kStoredTables[];
extern const unsigned kStoredTableCount;
extern const SharedTable kSharedTables[];
extern const unsigned kSharedTableCount;
extern const char kIbmExtensionText[];
extern const unsigned short kGb18030Ranges[][2];
extern const unsigned kGb18030RangeCount;

}  // namespace charset_tables

// One code page's mappings in both directions.
class CodePageTable {
public:
    CodePageTable();
    ~CodePageTable();

    // To UTF-16: unit of a single byte (0: none), of a lead+trail pair (0: none).
    uint16_t singleUnit(unsigned char b) const { return m_single[b]; }
    uint16_t pairUnit(unsigned char lead, unsigned char trail) const {
        const uint16_t* t = m_trail[lead];
        return t ? t[trail] : 0;
    }
    bool isLeadByte(unsigned char b) const { return m_trail[b] != nullptr; }

    // From UTF-16: 0 none; below 0x100 one byte; else lead << 8 | trail.
    uint16_t bytesOfUnit(uint16_t unit) const { return m_from[unit >> 8][unit & 0xFF]; }

    bool m_doubleByte;
    bool m_asciiIdentity;
    bool m_valid;          // false when the stored text did not decode

    bool loadPayload(const unsigned char* payload, unsigned size);

private:
    void setFrom(uint16_t unit, uint16_t code);
    uint16_t m_single[256];
    uint16_t* m_trail[256];
    uint16_t* m_from[256];
    static uint16_t s_emptyPage[256];
};

// The code point of a four-byte GB18030 sequence at p (text labelled
// gb18030 is read with the 936 table), or 0 when p holds none.
unsigned charsetGb18030FourByte(const unsigned char* p, unsigned left);
inline bool charsetReadsGb18030(int codePage) { return codePage == 936 || codePage == 51936; }

// True for the code pages that have a stored table (shared ones included).
bool charsetHasTable(int codePage);
bool charsetIsDoubleByteTable(int codePage);
// The table of a code page, decoded on first use; null when it has none.
// A table whose stored text fails to decode is returned empty (m_valid false).
const CodePageTable* charsetTable(int codePage);

// Table text -> payload bytes: base64, then the compressed blob unwrapped
// (tag 'c'), or the payload itself (tag 'x').
bool charsetDecodeTableText(const char* text, DataBuffer& payload);
