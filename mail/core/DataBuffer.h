// The library's byte buffer: a growable block with a size and a capacity,
// owning its memory unless it borrows the caller's block.
#pragma once
#include "core/MailObject.h"

// Forward declarations are enough here because both types appear only as pointers or references.
class StringBuffer;
class LogBase;

class DataBuffer : public MailObject {
public:
    DataBuffer();
    explicit DataBuffer(unsigned n);
    DataBuffer(void* block, unsigned n);
    ~DataBuffer() override;

    // A memberwise copy would leave two buffers owning one block, so contents move through an
    // explicit append or a hand-over of the block.
    DataBuffer(const DataBuffer&) = delete;
    DataBuffer& operator=(const DataBuffer&) = delete;

    // Direct access for readers.
    const unsigned char* getData() const { return m_data; }
    // Writing through this pointer changes the bytes but not m_size. A call that grows, replaces
    // or frees the block makes the pointer stale, so fetch it again afterwards.
    unsigned char* getData() { return m_data; }
    unsigned getSize() const { return m_size; }
    unsigned getCapacity() const { return m_capacity; }
    bool isBorrowed() const { return m_borrowed; }
    bool isValid() const { return m_marker == 0xDB; }

    // Construction, ownership and memory.
    bool ensureCapacity(unsigned n);
    void minimizeMemory();
    void clear();
    void secureClear();
    // The file loader uses this to set the size to the bytes really read: a 100-byte file is
    // handed over as a 104-byte block and ends with a size of 100.
    void setSizeClamped(unsigned n);
    void shorten(unsigned n);
    void* releaseData();
    void resetNoFree();
    void takeOwnership(DataBuffer& other);
    void takeData(DataBuffer* other);
    void borrowData(void* block, unsigned n);
    // The file loader passes memory from calloc here and does not free it itself. It also passes
    // null and 0 to drop the earlier contents.
    void takeMemory(void* block, unsigned n);

    // Appending; false when memory could not be obtained (size unchanged).
    bool append(const void* p, unsigned n);
    bool appendChar(unsigned char c);
    bool appendCharN(unsigned char c, unsigned n);
    bool appendStr(const char* s);
    bool appendSb(const StringBuffer& sb);
    bool appendBuffer(const DataBuffer& other);
    bool appendRange(const DataBuffer& src, unsigned offset, unsigned n);
    bool appendUtf16WithNull(const wchar_t* s);
    int appendUtf8Char(unsigned short codePoint);
    bool appendEncoded(const char* text, const char* encoding);

    // Reading, comparing and searching.
    const unsigned char* getDataAt(int i) const;
    // There is no check against m_size or a null block, so the caller must keep the offset in
    // range.
    unsigned char* pointerAt(unsigned offset) { return m_data + offset; }
    const unsigned char* pointerAt(unsigned offset) const { return m_data + offset; }
    unsigned char firstByte() const;
    bool equals(const DataBuffer& other) const;
    bool equalsBytes(const void* p, unsigned n) const;
    bool containsByte(unsigned char b) const;
    bool containsSubstring(const char* s, unsigned window) const;
    bool is7bit() const;
    bool looksLikeUtf8Latin1(int codePage) const;
    void toHexSb(StringBuffer& out) const;
    void encodeToSb(const char* encoding, StringBuffer& out) const;
    void toStringConverted(StringBuffer& out) const;

    // Editing in place.
    void removeRange(int pos, int n);
    void removeFromStart(unsigned n);
    void reverseBytes();
    void byteSwap4();
    bool xorOf(const DataBuffer& a, const DataBuffer& b);
    // Strips block-cipher padding; false (buffer unchanged) when the pad is malformed.
    bool removeTrailingPad(int scheme, unsigned blockSize, LogBase* log);
    void replaceUtf16Char(unsigned short a, unsigned short b);
    void toLowerUtf16();

    // Files.
    bool loadFileUtf8(const char* utf8Name, LogBase* log);
    bool loadFileAnsi(const char* ansiName, LogBase* log);
    bool loadFileWide(const wchar_t* name, LogBase* log);

private:
    bool reallocExact(unsigned m);
    bool appendGrow(unsigned n);
    void freeBlock();

    unsigned char m_marker;
    bool m_borrowed;
    unsigned char* m_data;
    unsigned m_size;
    unsigned m_capacity;
};
