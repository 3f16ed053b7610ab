// ISO-2022-JP <-> Shift_JIS and ISO-2022-KR <-> 8-bit Korean (code page 949)
// re-framing. No character tables beyond the IBM extension rows.
#pragma once

class DataBuffer;

class Japanese {
public:
    virtual ~Japanese() {}
    void iso2022jpToShiftJis(const unsigned char* bytes, unsigned count, DataBuffer& out);
    void shiftJisToIso2022jp(const unsigned char* bytes, unsigned count, DataBuffer& out);
    // Widens half-width katakana byte *kana (kind 5: Shift_JIS, 4: EUC-JP);
    // *kana becomes the first byte of the full-width Shift_JIS code, *second
    // the second. Returns how many following bytes were consumed (a combined
    // voiced/semi-voiced sound mark).
    int halfWidthKanaToFullWidth(const unsigned char* following, unsigned count, unsigned char* kana,
                                 unsigned char* second, int kind);
};

class Korean {
public:
    virtual ~Korean() {}
    void iso2022krToEucKr(const unsigned char* bytes, unsigned count, DataBuffer& out);
    void eucKrToIso2022kr(const unsigned char* bytes, unsigned count, DataBuffer& out);
};

// The Shift_JIS codes of the IBM extension cells (JIS rows 0x79-0x7C, 94 cells
// each, lead byte first): 376 entries, 752 bytes.
const unsigned char* ibmExtensionTable();
enum { kIbmExtensionEntries = 376 };
