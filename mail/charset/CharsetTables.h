// Code-page mapping tables: stored compressed in the library, decoded into
// byte-sequence maps the first time a code page is used, then kept for the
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

class HashConvert;

// The to-Unicode table of a single-byte code page: the unit of each byte
// value, 0 for none (the entry of byte 0 is never read: it gives U+0000).
class UnicodeLookup {
public:
    UnicodeLookup();
    virtual ~UnicodeLookup();
    uint16_t m_units[256];
};

// The two process-wide slots of one table code page: the from-Unicode map
// (UTF-16 unit -> the page's bytes) and the to-Unicode table (a
// UnicodeLookup for a single-byte page, a map of byte sequences -> unit for a
// double-byte page). Each is filled on first use by
// EncodingConvert::loadFromUnicodeTable / loadToUnicodeTable and kept until
// the process ends.
class CodePageTable {
public:
    explicit CodePageTable(int codePage);

    // To UTF-16 (to-Unicode table loaded): unit of a single byte, of a
    // lead+trail pair (0: none).
    uint16_t singleUnit(unsigned char b) const;
    uint16_t pairUnit(unsigned char lead, unsigned char trail) const;
    // The to-Unicode table's ASCII identity flag.
    bool asciiToUnicode() const;

    // From UTF-16 (from-Unicode map loaded): 0 none; below 0x100 one byte;
    // else lead << 8 | trail.
    uint16_t bytesOfUnit(uint16_t unit) const;
    // The from-Unicode map's ASCII identity flag.
    bool asciiFromUnicode() const;

    int m_codePage;
    bool m_doubleByte;
    HashConvert* m_fromUnicode;
    UnicodeLookup* m_byteLookup;     // single-byte pages
    HashConvert* m_toUnicode;        // double-byte pages
    bool m_toUnicodeAscii;           // single-byte pages: the flag of the map the lookup was filled from
    bool m_leadBytes[256];           // some pair of the to-Unicode map begins with this byte
};

// The code point of a four-byte GB18030 sequence at p (text labelled
// gb18030 is read with the 936 table), or 0 when p holds none.
unsigned charsetGb18030FourByte(const unsigned char* p, unsigned left);
inline bool charsetReadsGb18030(int codePage) { return codePage == 936 || codePage == 51936; }

// True for the code pages that have a stored table (shared ones included).
bool charsetHasTable(int codePage);
bool charsetIsDoubleByteTable(int codePage);
// The slots of a table code page (null when it has none). Its directions are
// filled by EncodingConvert::loadToUnicodeTable / loadFromUnicodeTable.
CodePageTable* charsetTable(int codePage);
// The stored table text of a table code page (the shared one for 28591,
// 20269 and 51936), or null.
const char* charsetTableText(int codePage);

// Table text -> payload bytes: base64, then the compressed blob unwrapped
// (tag 'c'), or the payload itself (tag 'x').
bool charsetDecodeTableText(const char* text, DataBuffer& payload);
