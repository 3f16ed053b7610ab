// The one conversion engine of the mail library: converts bytes between any
// two supported code pages (Windows numbers) through UTF-16LE, appending the
// result to a DataBuffer. Never throws, never logs; false means something was
// not converted (unmapped character, odd UTF-16, code page without tables).
#pragma once

#include <cstdint>

class CharsetSink;
class DataBuffer;
class HashConvert;
class UnicodeLookup;

// Code page numbers with a special meaning to the engine.
enum CharsetCodePage : int {
    kCpNone = 0,
    kCpUtf16Le = 1200,
    kCpUtf16Be = 1201,
    kCpUtf7 = 65000,
    kCpUtf8 = 65001,
    kCpUtf32Le = 65005,
    kCpUtf32Be = 65006,
    kCpIso2022Jp = 50220,
    kCpIso2022Jp1 = 50221,
    kCpIso2022Jp2 = 50222,
    kCpIso2022Kr = 50225,
    kCpShiftJis = 932,
    kCpKorean = 949,
    kCpMacArabic = 10004,
};

class EncodingConvert {
public:
    EncodingConvert();
    virtual ~EncodingConvert();

    // All conversions append to out and never empty it.
    bool convert(int fromCodePage, int toCodePage, const void* bytes, unsigned count, DataBuffer& out);
    bool convertByNames(const char* fromCharset, const char* toCharset, const void* bytes, unsigned count,
                        DataBuffer& out);
    bool convertFromName(const char* fromCharset, int toCodePage, const void* bytes, unsigned count,
                         DataBuffer& out);
    bool convertFromAnsi(int toCodePage, const void* bytes, unsigned count, DataBuffer& out);
    bool convertToAnsi(int fromCodePage, const void* bytes, unsigned count, DataBuffer& out);

    // True when the engine can convert from/to this code page at all.
    static bool isConvertibleCodePage(int codePage);
    // Fill the to-Unicode or from-Unicode slot of a table code page when it
    // is empty; no effect for any other number.
    static void loadToUnicodeTable(int codePage);
    static void loadFromUnicodeTable(int codePage);

    // Settings for characters that cannot be converted; see errorActions below.
    // 0 drops them (the default).
    int m_errorAction;
    int m_alternateCodePage;                 // used by action 6 (0: the target)
    int m_substitutionLength;                // used by action 1
    unsigned char m_substitution[100];

    // The conversion under way (read by the error actions).
    int m_sourceCodePage;
    int m_targetCodePage;
    unsigned char m_writeMarkers;            // first stage of a two-stage conversion
    unsigned char m_markersInInput;          // second stage of a two-stage conversion

    // Error actions: 0 drop, 1 substitution bytes, 2 hexadecimal reference
    // "&#x..;" of the input bytes, 6 convert the input bytes to the alternate
    // code page, 7 keep the input bytes, 8 a single byte as a UTF-16 unit.
    enum { kDrop = 0, kSubstitute = 1, kHexReference = 2, kAlternate = 6, kKeepBytes = 7, kByteAsUnit = 8 };

private:
    class Impl;
    friend class Impl;
    friend bool charsetConvertToSink(EncodingConvert& engine, int fromCodePage, int toCodePage, const void* bytes,
                                     unsigned count, CharsetSink& out);

    // The stored tables: a table text into a map (direction 1 from-Unicode,
    // 0 to-Unicode), its list of mappings and its differences, and the
    // single-byte lookup filled from a to-Unicode map.
    static void decodeTable(const char* text, HashConvert& map, int direction);
    static bool readDeltaList(const unsigned char*& p, const unsigned char* end, HashConvert& map, int direction);
    static bool applyDifferenceList(const unsigned char*& p, const unsigned char* end, HashConvert& map);
    static void fillByteLookup(const HashConvert& map, UnicodeLookup& lookup);
};

// System code pages (GetACP / GetOEMCP on Windows; 1252 / 437 elsewhere).
// Tests pin them with the override; 0 returns to the system's values.
int charsetAnsiCodePage();
int charsetOemCodePage();
void charsetOverrideSystemCodePages(int ansiCodePage, int oemCodePage);
