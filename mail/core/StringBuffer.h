// The library's 8-bit text: a growable, always null-terminated byte string
// (ASCII, ANSI, UTF-8 or any other encoding, without knowing which).
#pragma once
#include "core/MailObject.h"

class DataBuffer;
class ExtPtrArray;

class StringBuffer : public MailObject {
public:
    StringBuffer();
    explicit StringBuffer(const char* s);
    StringBuffer(const StringBuffer& other);
    StringBuffer(const char* bytes, int n, int growth);
    explicit StringBuffer(int initialCapacity);
    ~StringBuffer() override;

    StringBuffer& operator=(const StringBuffer& other) { setSb(other); return *this; }

    // Direct access for readers.
    const char* getString() const { return m_data; }
    int getSize() const { return m_length; }
    int getCapacity() const { return m_capacity; }
    int getGrowthStep() const { return m_growth; }
    bool isEmpty() const { return m_length == 0; }

    // Appending and setting; on memory exhaustion the text is left unchanged
    // and the bool result (where there is one) is false.
    bool append(const char* s);
    bool appendN(const char* p, int n);
    bool appendSb(const StringBuffer& other);
    bool appendBytesFromDb(const DataBuffer& db);
    bool appendChar(char c);
    bool appendCharN(char c, int n);
    // One code point as UTF-8 (one to four bytes).
    bool appendUtf8CodePoint(unsigned cp);
    bool appendInt(int v);
    bool appendUInt(unsigned v);
    bool appendInt64(long long v);
    bool appendHex(const unsigned char* p, int n);
    bool appendHexDump(const unsigned char* p, int n);
    void appendLastWindowsError();
    void appendWindowsErrorText(unsigned code);
    bool prepend(const char* s);
    void padToEvenLength();
    bool setString(const char* s);
    bool setSb(const StringBuffer& other);
    bool expectNumBytes(int n);
    void clear();
    void minimizeMemory();
    void takeDataBuffer(DataBuffer& db);
    char* releaseString(int* lengthOut);

    // Reading and testing.
    bool isValid() const { return m_marker == 0xAA; }
    char charAt(int i) const;
    char lastChar() const;
    int intValue() const;
    bool containsChar(char c) const;
    int countChar(char c) const;
    bool containsSubstring(const char* s) const;
    bool containsSubstringNoCase(const char* s) const;
    bool beginsWith(const char* s) const;
    bool beginsWithIgnoreCase(const char* s) const;
    bool endsWith(const char* s) const;
    bool endsWithIgnoreCase(const char* s) const;
    bool equals(const char* s) const;
    bool equalsSb(const StringBuffer& other) const;
    bool equalsIgnoreCase(const char* s) const;
    bool equalsIgnoreCaseSb(const StringBuffer& other) const;
    int compare(const char* s) const;
    bool is7bit(int n) const;

    // Changing the text in place.
    void trim2();
    void trimSpacesAndTabs();
    void collapseWhitespace();
    void shortenBy(int n);
    void chopAtChar(char c);
    void chopAtLastChar(char c, bool removeIt);
    void chopAtSubstring(const char* s, bool keepIt);
    void removeBeforeChar(char c, bool alsoIt);
    void removeChunk(int pos, int n);
    void removeCharOccurances(char c);
    void removeCharFrom(char c, int pos);
    void keepNameChars();
    void replaceCharInPlace(char a, char b);
    void replaceCharsInPlace(const char* set, char c);
    void replaceChar(char a, char b);
    bool replaceFirst(const char* find, const char* repl);
    int replaceAllOccurances(const char* find, const char* repl);
    void encodeXmlSpecial();
    void toCrlf();
    void crlfToLf();
    void toLowerCase();
    void toUpperCase();

    // Code-page conversions through the conversion engine.
    void convertEncoding(int fromCodePage, int toCodePage);
    void toCodePageFromAnsi(int toCodePage);
    void utf8ToAnsi();

    // Reversible scrambling of the byte order, keyed by the text itself.
    void permuteByMd5();

    // Producing other objects (new StringBuffers appended to out, owned by the caller).
    void split(ExtPtrArray& out, char sep, bool quoteAware, bool escapeAware) const;
    void splitOnString(const StringBuffer& sep, ExtPtrArray& out, int maxParts) const;
    void splitNameValue(StringBuffer& name, StringBuffer& value) const;
    bool decodeHexInto(DataBuffer& out) const;

private:
    bool growTo(long long newCapacity, bool adjustStep);
    void resetToEmpty();
    bool checkMarker() const;

    unsigned char m_marker;
    char* m_data;
    int m_capacity;
    int m_length;
    int m_growth;
};
