// A decoded ASN.1 element tree over BER or DER bytes. The tree keeps its
// own copy of the bytes; every element remembers where its encoding lies
// so that a subtree can be handed on (re-encoded) exactly as it came.
//
// Decoding is strict: nesting is capped, every length must fit its
// parent, and input left over after the first element (when a single
// element is asked for) is a failure, never a partial tree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <tommath.h>

#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/MailObject.h"

class LogBase;
class StringBuffer;

enum Asn1Class { kAsnUniversal = 0, kAsnApplication = 1, kAsnContext = 2, kAsnPrivate = 3 };

enum Asn1Tag {
    kAsnBoolean = 1,
    kAsnInteger = 2,
    kAsnBitString = 3,
    kAsnOctetString = 4,
    kAsnNull = 5,
    kAsnOid = 6,
    kAsnUtf8String = 12,
    kAsnSequence = 16,
    kAsnSet = 17,
    kAsnPrintableString = 19,
    kAsnT61String = 20,
    kAsnIa5String = 22,
    kAsnUtcTime = 23,
    kAsnGeneralizedTime = 24,
    kAsnUniversalString = 28,
    kAsnBmpString = 30,
};

// Appends n bytes with room for them alone. A DataBuffer grows by 20,000
// bytes at least, and a certificate or signer read into a dozen small
// buffers would otherwise hold a quarter megabyte for a few kilobytes.
inline bool appendSized(DataBuffer& out, const void* p, size_t n)
{
    return n == 0 || (out.ensureCapacity(out.getSize() + (unsigned)n) && out.append(p, (unsigned)n));
}

class Asn1 : public MailObject {
public:
    static const int kMaxDepth = 64;

    Asn1();
    ~Asn1() override;
    Asn1(const Asn1&) = delete;
    Asn1& operator=(const Asn1&) = delete;

    // Decodes the elements that follow one another in the bytes, appending them to out (which
    // takes them over), at most 'maximum' of them (0: no limit); an end-of-contents marker (00 00)
    // ends the list, a single trailing byte is ignored. Without 'recurse' a constructed element
    // keeps its content unparsed (rawContent). consumed: the bytes the elements (and a marker) took.
    static bool decodeBer(const void* bytes, size_t n, ExtPtrArray& out, int maximum, bool recurse, size_t& consumed,
                          LogBase& log);
    // Decodes one element that must span all n bytes.
    static Asn1* decode(const void* bytes, size_t n, LogBase& log);
    static Asn1* decodeDb(const DataBuffer& der, LogBase& log) { return decode(der.getData(), der.getSize(), log); }
    // Decodes the first element and ignores whatever follows it (a single
    // trailing byte included); null when there is no complete element.
    static Asn1* decodeFirst(const void* bytes, size_t n, LogBase& log);

    // Elements built in memory, to be encoded as DER. They own their content.
    static Asn1* newSequence();
    static Asn1* newConstructed(int cls, uint32_t tag);
    static Asn1* newPrimitive(int cls, uint32_t tag, const void* content, size_t n);
    // An INTEGER from an unsigned big-endian magnitude: a zero octet goes in
    // front of a high first byte. Null for an empty magnitude.
    static Asn1* newInteger(const void* magnitude, size_t n);
    // Takes ownership of the child; false (child not taken) for a primitive
    // element or a null child.
    bool appendChild(Asn1* child);
    // Puts the element (taken over) in place of child i, which is deleted;
    // false (element not taken) for a bad index or a null element.
    bool replaceChild(int i, Asn1* child);
    Asn1* childAt(int i) { return i >= 0 && i < (int)m_children.size() ? m_children[(size_t)i] : nullptr; }
    // Appends the DER of the element and its subtree. An element read with an
    // indefinite length keeps that form only when allowIndefinite is set.
    bool encode(DataBuffer& out, bool allowIndefinite, LogBase& log) const;
    bool isIndefinite() const { return m_indefinite; }
    void setIndefinite(bool on) { m_indefinite = on; }
    // Changes the identifier (as when [0] IMPLICIT attributes are re-tagged as a SET).
    void setIdentifier(int cls, bool constructed, uint32_t tag);

    bool isSequence() const { return m_tag == kAsnSequence; }
    bool isOid() const { return m_tag == kAsnOid; }
    bool oidToString(StringBuffer& out) const;
    // INTEGER content without one leading zero octet (a single octet unchanged).
    bool integerBytes(DataBuffer& out) const;
    bool integerToMpInt(mp_int* mp) const;

    int tagClass() const { return m_class; }
    uint32_t tag() const { return m_tag; }
    bool isConstructed() const { return m_constructed; }
    bool is(int cls, uint32_t tag) const { return m_class == cls && m_tag == tag; }
    bool isUniversal(uint32_t tag) const { return is(kAsnUniversal, tag); }
    bool isContext(uint32_t tag) const { return is(kAsnContext, tag); }

    int numChildren() const { return (int)m_children.size(); }
    // Null when out of range.
    const Asn1* child(int i) const;
    // The first child with that class and tag, or null.
    const Asn1* findChild(int cls, uint32_t tag) const;

    // Primitive content (empty for constructed elements).
    const uint8_t* content() const { return m_content; }
    size_t contentLength() const { return m_contentLen; }
    // The unparsed content of a constructed element decoded without recursion.
    bool hasRawContent() const { return m_hasRaw; }
    const uint8_t* rawContent() const { return m_raw; }
    size_t rawContentLength() const { return m_rawLen; }

    // The element's whole encoding as it stood in the input.
    const uint8_t* encoding() const { return m_start; }
    size_t encodingLength() const { return m_totalLen; }
    bool appendEncoding(DataBuffer& out) const { return appendSized(out, m_start, m_totalLen); }

    // Readers; false when the element is not of the kind.
    bool getOid(StringBuffer& out) const;
    bool oidEquals(const char* dotted) const;
    // INTEGER magnitude without sign-padding zero bytes (0 gives one zero byte).
    bool getUnsignedInteger(DataBuffer& out) const;
    bool getSmallInteger(long& out) const;
    // OCTET STRING bytes, joining the pieces of a constructed (BER) string.
    bool getOctets(DataBuffer& out) const;
    // BIT STRING bytes after the unused-bits count.
    bool getBitStringBytes(DataBuffer& out) const;
    // Any character string as UTF-8 (BMPString and UniversalString converted).
    bool getStringUtf8(StringBuffer& out) const;
    bool isStringType() const;

private:
    static Asn1* parse(const uint8_t* p, size_t avail, size_t& used, int depth, bool recurse, bool& ok, LogBase& log);

    int m_class;
    bool m_constructed;
    uint32_t m_tag;
    const uint8_t* m_start;
    size_t m_totalLen;
    const uint8_t* m_content;
    size_t m_contentLen;
    std::vector<Asn1*> m_children;
    bool m_indefinite;
    bool m_hasRaw;
    const uint8_t* m_raw;
    size_t m_rawLen;
    // The top-level elements of one decode share the bytes every element points into; a built
    // element owns its content.
    std::shared_ptr<DataBuffer> m_bytes;
};
