/*
 * Reads BER into a tree of Asn1 elements, gives typed access to their contents and writes trees
 * back out. decodeBer copies the input once and parse walks that copy recursively; the elements
 * hold pointers into it, and the top element's m_bytes keeps it alive. decode and decodeFirst wrap
 * this for a single element, decode insisting that nothing follows. The getters test the element
 * before reading it and return false on a mismatch. Elements can also be built with the new
 * functions and appendChild, and encode writes both kinds.
 */
#include "pki/Asn1.h"

#include "crypto/Montgomery.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/LogBase.h"
#include "core/StringBuffer.h"

// parse fills m_start, m_totalLen and the raw fields. In a built element m_totalLen stays 0, and
// encode then picks a default buffer size.
Asn1::Asn1()
    : m_class(0), m_constructed(false), m_tag(0), m_start(nullptr), m_totalLen(0), m_content(nullptr),
      m_contentLen(0), m_indefinite(false), m_hasRaw(false), m_raw(nullptr), m_rawLen(0)
{
}

// An element owns its children, so deleting the root frees the whole tree, and pointers obtained
// from child or findChild die with it.
Asn1::~Asn1()
{
    for (Asn1* c : m_children)
        delete c;
}

// Out of range gives null, so optional fields can be asked for by position.
const Asn1* Asn1::child(int i) const { return i >= 0 && i < (int)m_children.size() ? m_children[(size_t)i] : nullptr; }

// The first match in encoding order, among direct children only.
const Asn1* Asn1::findChild(int cls, uint32_t tag) const
{
    for (const Asn1* c : m_children)
        if (c->is(cls, tag))
            return c;
    return nullptr;
}

// Appends top-level elements to out, at most maximum of them; zero or less means no limit.
// consumed counts the octets taken, an end marker included. Elements added before a failure stay
// in out, so the result has to be checked before they are used.
bool Asn1::decodeBer(const void* bytes, size_t n, ExtPtrArray& out, int maximum, bool recurse, size_t& consumed,
                     LogBase& log)
{
    consumed = 0;
    if (!bytes) {
        log.LogError("null reference passed to BER decoder");
        return false;
    }
    if (n < 2) {
        log.LogError("invalid length passed to BER decoder");
        return false;
    }
    // One copy for the elements of this call: they point into it and keep it alive.
    std::shared_ptr<DataBuffer> copy;
    try {
        copy = std::make_shared<DataBuffer>();
    } catch (...) {
        return false;
    }
    if (!appendSized(*copy, bytes, n))
        return false;
    const uint8_t* p = copy->getData();
    size_t pos = 0;
    int added = 0;
    // Another element needs at least a tag and a length octet. A single octet left over ends the
    // loop without an error but is not in consumed, which is how decode notices it.
    while (n - pos > 1) {
        if (p[pos] == 0) {
            if (p[pos + 1] == 0) {
                // An end marker at this level closes the run. If it comes first, the call succeeds
                // with an empty list, hence the size tests in decodeFirst and decode.
                consumed += 2;
                return true;
            }
            log.LogError("error in BER encoding: tag is zero but length is not.");
            return false;
        }
        size_t used = 0;
        bool ok = false;
        Asn1* e = parse(p + pos, n - pos, used, 0, recurse, ok, log);
        if (!e || !ok) {
            delete e;
            return false;
        }
        // Only the top element gets this reference. Its descendants point into the same bytes, so
        // they must not outlive it.
        e->m_bytes = copy;
        if (!out.appendPtr(e)) {
            delete e;
            return false;
        }
        pos += used;
        consumed += used;
        if (maximum > 0 && ++added >= maximum)
            break;
    }
    return true;
}

// Data after the first element is ignored, unlike in decode. The caller owns the result; null
// means failure.
Asn1* Asn1::decodeFirst(const void* bytes, size_t n, LogBase& log)
{
    ExtPtrArray list;
    list.setOwnsObjects(true);
    size_t consumed = 0;
    if (!decodeBer(bytes, n, list, 1, true, consumed, log) || list.getSize() == 0)
        return nullptr;
    // Taken out of the owning list, which would otherwise delete the element on return.
    return static_cast<Asn1*>(list.removeAt(0));
}

Asn1* Asn1::decode(const void* bytes, size_t n, LogBase& log)
{
    if (!bytes || n == 0) {
        log.LogError("No ASN.1 data.");
        return nullptr;
    }
    ExtPtrArray list;
    list.setOwnsObjects(true);
    size_t consumed = 0;
    if (!decodeBer(bytes, n, list, 1, true, consumed, log) || list.getSize() == 0) {
        log.LogError("Invalid ASN.1 encoding.");
        return nullptr;
    }
    // The list still owns the element here, so this return frees it.
    if (consumed != n) {
        log.LogError("Data follows the ASN.1 element.");
        return nullptr;
    }
    return static_cast<Asn1*>(list.removeAt(0));
}

// One element at p (at most avail bytes). used receives its full length.
// Each way the header or the content can be cut short or overlong is named
// in the log before the element is refused.
Asn1* Asn1::parse(const uint8_t* p, size_t avail, size_t& used, int depth, bool recurse, bool& ok, LogBase& log)
{
    // ok becomes true only together with a returned element; a refusal returns null and does not
    // set used.
    ok = false;
    // Bounds the recursion: nested headers cost only two octets a level, so a small input could
    // otherwise use up the stack.
    if (depth > kMaxDepth) {
        log.LogError("ASN.1 nesting is too deep.");
        return nullptr;
    }
    if (avail == 0) {
        log.LogError("premature end of BER encoding (A)");
        return nullptr;
    }
    size_t pos = 0;
    uint8_t first = p[pos++];
    if (first == 0 && avail > 1) {
        // 00 00 ends an indefinite length (the callers take it there); anywhere else it is no element.
        log.LogError(p[1] != 0 ? "error in BER encoding: tag is zero but length is not."
                               : "end-of-contents marker where an ASN.1 element was expected.");
        return nullptr;
    }
    // Two class bits, the constructed bit and five tag bits: 0x30 is class 0, constructed, tag 16,
    // a SEQUENCE.
    int cls = first >> 6;
    bool constructed = (first & 0x20) != 0;
    uint32_t tag = first & 0x1F;
    if (tag == 0x1F) {
        // High tag number: at most four octets of 7 bits, the last with bit 8 clear.
        tag = 0;
        for (int i = 0;; ++i) {
            if (pos >= avail) {
                log.LogError(i == 0 ? "premature end of BER encoding (A)" : "premature end of BER encoding (B)");
                return nullptr;
            }
            uint8_t b = p[pos++];
            if (i == 3 && (b & 0x80)) {
                log.LogError("cannot parse BER tag > 4 octets");
                return nullptr;
            }
            // Seven bits per octet, highest first: 81 49 gives (1 << 7) | 0x49 = 201.
            tag = (tag << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
    }
    if (pos >= avail) {
        log.LogError("premature end of BER encoding (C)");
        return nullptr;
    }
    uint8_t lb = p[pos++];
    bool indefinite = false;
    size_t len = 0;
    if (lb == 0x80) {
        if (!constructed) {
            log.LogError("Indefinite length on a primitive ASN.1 element.");
            return nullptr;
        }
        indefinite = true;
    } else if (lb & 0x80) {
        // Long form: the low seven bits count the length octets that follow, so 82 01 00 means
        // 256. With four at most, len stays within 32 bits.
        int nb = lb & 0x7F;
        if (nb > 4) {
            log.LogError("ASN.1 length cannot be more than 4 bytes in definite long-form.");
            log.LogError("This error typically occurs when trying to decode data that is not ASN.1");
            log.LogError("A common cause is when decrypting ASN.1 data with an invalid password,");
            log.LogError("which results in garbage data. An attempt is made to decode the garbage bytes");
            log.LogError("as ASN.1, and this error occurs...");
            return nullptr;
        }
        for (int i = 0; i < nb; ++i) {
            if (pos >= avail) {
                log.LogError("premature end of BER encoding (D)");
                return nullptr;
            }
            len = (len << 8) | p[pos++];
        }
    } else {
        len = lb;
    }
    if (!indefinite && len != 0 && pos >= avail) {
        log.LogError("premature end of BER encoding (E)");
        return nullptr;
    }
    // pos is never above avail here, so the subtraction cannot wrap, whereas pos + len could
    // overflow where size_t has 32 bits.
    if (!indefinite && len > avail - pos) {
        log.LogError("premature end of BER encoding (F2)");
        log.LogDataInt64("length", (int64_t)len);
        log.LogDataInt64("numBytesLeft", (int64_t)(avail - pos));
        return nullptr;
    }

    Asn1* e = new (std::nothrow) Asn1;
    if (!e)
        return nullptr;
    e->m_class = cls;
    e->m_constructed = constructed;
    e->m_tag = tag;
    e->m_start = p;
    e->m_indefinite = indefinite;
    if (!constructed) {
        e->m_content = p + pos;
        e->m_contentLen = len;
        used = pos + len;
        e->m_totalLen = used;
        ok = true;
        return e;
    }
    // An indefinite length gets no such shortcut even without recurse, because its end is found
    // only by walking the children to the 00 00. Constructed children of definite length are then
    // kept raw in their turn.
    if (!indefinite && !recurse) {
        // Kept as it stands, to be read or handed on later.
        e->m_hasRaw = len > 0;
        e->m_raw = len > 0 ? p + pos : nullptr;
        e->m_rawLen = len;
        used = pos + len;
        e->m_totalLen = used;
        ok = true;
        return e;
    }
    size_t end = indefinite ? avail : pos + len;
    while (true) {
        if (indefinite) {
            // Tested before a child is parsed, since parse refuses a zero tag.
            if (pos + 2 <= end && p[pos] == 0 && p[pos + 1] == 0) {
                pos += 2;
                break;
            }
        } else if (pos == end) {
            break;
        }
        if (pos >= end) {
            log.LogError("premature end of BER encoding: no end-of-contents marker.");
            delete e;
            return nullptr;
        }
        size_t childUsed = 0;
        bool childOk = false;
        // The child is given only the octets up to end, so it cannot reach beyond its parent and
        // pos cannot pass end.
        Asn1* c = parse(p + pos, end - pos, childUsed, depth + 1, recurse, childOk, log);
        if (!c || !childOk) {
            // Deleting e also frees the children already added; c is not among them yet and needs
            // its own delete.
            delete c;
            delete e;
            return nullptr;
        }
        e->m_children.push_back(c);
        pos += childUsed;
    }
    used = pos;
    e->m_totalLen = pos;
    ok = true;
    return e;
}

// Each arc is a base-128 number with bit 8 set on all octets but its last. 2A 86 48 gives
// "1.2.840": 0x2A is 42, which splits into 1 and 2, and 6 * 128 + 72 is 840. On false out may hold
// the arcs finished so far.
bool Asn1::getOid(StringBuffer& out) const
{
    out.clear();
    if (!isUniversal(kAsnOid) || m_contentLen == 0)
        return false;
    unsigned long long v = 0;
    bool firstArc = true;
    for (size_t i = 0; i < m_contentLen; ++i) {
        uint8_t b = m_content[i];
        // Tested before the shift so that no bits are lost: at most 56 bits pass, and seven more
        // still fit in 64.
        if (v > (~0ULL >> 8))
            return false;
        v = (v << 7) | (b & 0x7F);
        if (b & 0x80) {
            // The last octet announces another one, so the arc is cut off.
            if (i + 1 == m_contentLen)
                return false;
            continue;
        }
        // Digits by hand: a formatted print per arc cost more than the rest.
        char tmp[48];
        char* end = tmp + sizeof tmp;
        char* p = end;
        unsigned long long arc = v;
        if (firstArc) {
            // The first two arcs share one number, 40 * a + b. b may exceed 39 only under a = 2,
            // so everything from 80 up belongs there: 120 is 2.40.
            unsigned long long a = v < 40 ? 0 : v < 80 ? 1 : 2;
            arc = v - 40 * a;
        }
        // Digits come out lowest first, so tmp is filled backwards from its end. The do loop
        // writes a "0" even for a zero arc.
        do {
            *--p = (char)('0' + arc % 10);
            arc /= 10;
        } while (arc);
        if (firstArc) {
            *--p = '.';
            *--p = (char)('0' + (v < 40 ? 0 : v < 80 ? 1 : 2));
            firstArc = false;
        } else {
            *--p = '.';
        }
        out.appendN(p, (int)(end - p));
        v = 0;
    }
    return true;
}

// An element that is no OID, or a malformed one, simply compares unequal.
bool Asn1::oidEquals(const char* dotted) const
{
    StringBuffer s;
    return getOid(s) && s.equals(dotted);
}

bool Asn1::getUnsignedInteger(DataBuffer& out) const
{
    out.clear();
    if (!isUniversal(kAsnInteger) || m_contentLen == 0)
        return false;
    size_t i = 0;
    // Drops leading zero octets but keeps the last octet: 00 80 gives 80, and a lone 00 stays 00.
    while (i + 1 < m_contentLen && m_content[i] == 0)
        ++i;
    return appendSized(out, m_content + i, m_contentLen - i);
}

bool Asn1::getSmallInteger(long& out) const
{
    if (!isUniversal(kAsnInteger) || m_contentLen == 0 || m_contentLen > 4)
        return false;
    // Starting from -1 extends the sign: FF gives -1, while 00 FF gives 255. The shift is done
    // unsigned because left-shifting a negative value is not well defined in older C++ standards.
    long v = (m_content[0] & 0x80) ? -1 : 0;
    for (size_t i = 0; i < m_contentLen; ++i)
        v = (long)(((unsigned long)v << 8) | m_content[i]);
    out = v;
    return true;
}

// Appends without clearing out, since the recursion joins the pieces of a constructed string this
// way; a caller wanting only this value clears out first. Elements of a non-universal class pass
// whatever their tag number, which admits implicitly tagged strings.
bool Asn1::getOctets(DataBuffer& out) const
{
    if (m_tag != kAsnOctetString && m_class == kAsnUniversal)
        return false;
    if (!m_constructed)
        return appendSized(out, m_content, m_contentLen);
    // Room for every piece at once (the whole encoding is more than enough),
    // so that the pieces do not enlarge the buffer one by one.
    if (!out.ensureCapacity(out.getSize() + (unsigned)m_totalLen))
        return false;
    for (const Asn1* c : m_children)
        if (!c->isUniversal(kAsnOctetString) || !c->getOctets(out))
            return false;
    return true;
}

// The first content octet gives the number of unused bits at the end, 0 to 7. It is checked and
// left out, but the unused bits remain in the last octet.
bool Asn1::getBitStringBytes(DataBuffer& out) const
{
    if (!isUniversal(kAsnBitString) || m_constructed || m_contentLen == 0 || m_content[0] > 7)
        return false;
    return appendSized(out, m_content + 1, m_contentLen - 1);
}

bool Asn1::isStringType() const
{
    // Constructed strings are refused because getStringUtf8 reads m_content, which parse sets only
    // for primitive elements.
    if (m_class != kAsnUniversal || m_constructed)
        return false;
    switch (m_tag) {
    case kAsnUtf8String: case kAsnPrintableString: case kAsnT61String: case kAsnIa5String:
    case kAsnBmpString: case kAsnUniversalString: case 18: case 21: case 25: case 26: case 27:
        return true;
    }
    return false;
}

bool Asn1::getStringUtf8(StringBuffer& out) const
{
    out.clear();
    if (!isStringType())
        return false;
    if (m_tag == kAsnBmpString) {
        if (m_contentLen % 2)
            return false;
        for (size_t i = 0; i < m_contentLen; i += 2) {
            uint32_t u = ((uint32_t)m_content[i] << 8) | m_content[i + 1];
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The extra step of i skips the second half. A high surrogate without its partner is
            // passed on as it is.
            if (u >= 0xD800 && u < 0xDC00 && i + 3 < m_contentLen) {
                uint32_t lo = ((uint32_t)m_content[i + 2] << 8) | m_content[i + 3];
                if (lo >= 0xDC00 && lo < 0xE000) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                    i += 2;
                }
            }
            out.appendUtf8CodePoint(u);
        }
        return true;
    }
    if (m_tag == kAsnUniversalString) {
        if (m_contentLen % 4)
            return false;
        for (size_t i = 0; i < m_contentLen; i += 4)
            out.appendUtf8CodePoint(((uint32_t)m_content[i] << 24) | ((uint32_t)m_content[i + 1] << 16) |
                                    ((uint32_t)m_content[i + 2] << 8) | m_content[i + 3]);
        return true;
    }
    if (m_tag == kAsnT61String) {
        // Read as Latin-1, which is what T61 names carry in practice.
        for (size_t i = 0; i < m_contentLen; ++i)
            out.appendUtf8CodePoint(m_content[i]);
        return true;
    }
    return out.appendN((const char*)m_content, (int)m_contentLen);
}

// The caller owns the new element until appendChild or replaceChild takes it. Only the two class
// bits of cls are kept.
Asn1* Asn1::newConstructed(int cls, uint32_t tag)
{
    Asn1* e = new (std::nothrow) Asn1;
    if (!e)
        return nullptr;
    e->m_class = cls & 3;
    e->m_constructed = true;
    e->m_tag = tag;
    return e;
}

Asn1* Asn1::newSequence() { return newConstructed(kAsnUniversal, kAsnSequence); }

// Copies content into a buffer of the element's own, so the caller's memory may go afterwards.
// m_content points into that buffer.
Asn1* Asn1::newPrimitive(int cls, uint32_t tag, const void* content, size_t n)
{
    Asn1* e = new (std::nothrow) Asn1;
    if (!e)
        return nullptr;
    e->m_class = cls & 3;
    e->m_tag = tag;
    try {
        e->m_bytes = std::make_shared<DataBuffer>();
    } catch (...) {
        delete e;
        return nullptr;
    }
    if (!appendSized(*e->m_bytes, content, n)) {
        delete e;
        return nullptr;
    }
    e->m_content = e->m_bytes->getData();
    e->m_contentLen = n;
    return e;
}

Asn1* Asn1::newInteger(const void* magnitude, size_t n)
{
    if (!magnitude || n == 0)
        return nullptr;
    const uint8_t* p = (const uint8_t*)magnitude;
    // An INTEGER is signed, so a magnitude whose top bit is set gets a zero octet in front: 80
    // becomes 00 80 and does not read as -128.
    if (!(p[0] & 0x80))
        return newPrimitive(kAsnUniversal, kAsnInteger, p, n);
    DataBuffer padded;
    if (!padded.appendChar(0) || !padded.append(p, (unsigned)n))
        return nullptr;
    return newPrimitive(kAsnUniversal, kAsnInteger, padded.getData(), padded.getSize());
}

// On true the child belongs to this element. On false, as with a primitive parent, the caller
// still owns it.
bool Asn1::appendChild(Asn1* child)
{
    if (!child || !m_constructed)
        return false;
    try {
        m_children.push_back(child);
    } catch (...) {
        return false;
    }
    return true;
}

// Deletes the old child, so pointers to it become invalid. On false nothing changes and the caller
// keeps the new one.
bool Asn1::replaceChild(int i, Asn1* child)
{
    if (!child || i < 0 || i >= (int)m_children.size())
        return false;
    delete m_children[(size_t)i];
    m_children[(size_t)i] = child;
    return true;
}

// Changes only the header fields. encode chooses by m_constructed between m_content and the
// children, so the flag has to match what the element holds.
void Asn1::setIdentifier(int cls, bool constructed, uint32_t tag)
{
    m_class = cls & 3;
    m_constructed = constructed;
    m_tag = tag;
}

namespace {

// Uses the shortest form: one octet below 128, otherwise a count with bit 8 set and the length,
// highest octet first. 300 becomes 82 01 2C.
bool appendAsnLength(DataBuffer& out, size_t len)
{
    if (len < 0x80)
        return out.appendChar((unsigned char)len);
    unsigned char b[8];
    int n = 0;
    for (size_t v = len; v; v >>= 8)
        b[n++] = (unsigned char)(v & 0xFF);
    if (!out.appendChar((unsigned char)(0x80 | n)))
        return false;
    while (n)
        if (!out.appendChar(b[--n]))
            return false;
    return true;
}

} // namespace

// Appends to out. On false out may already hold the identifier octets, so it should be discarded.
bool Asn1::encode(DataBuffer& out, bool allowIndefinite, LogBase& log) const
{
    unsigned char id = (unsigned char)((m_class << 6) | (m_constructed ? 0x20 : 0));
    if (m_tag < 31) {
        if (!out.appendChar((unsigned char)(id | m_tag)))
            return false;
    } else {
        // A 32-bit tag needs up to five groups of seven bits. They are collected lowest first and
        // written in reverse, with bit 8 set on all but the last: 201 becomes 81 49.
        unsigned char groups[5];
        int n = 0;
        for (uint32_t v = m_tag; v || n == 0; v >>= 7)
            groups[n++] = (unsigned char)(v & 0x7F);
        if (!out.appendChar((unsigned char)(id | 0x1F)))
            return false;
        while (n > 1)
            if (!out.appendChar((unsigned char)(groups[--n] | 0x80)))
                return false;
        if (!out.appendChar(groups[0]))
            return false;
    }
    if (!m_constructed) {
        if (m_contentLen && !m_content) {
            log.LogError("No content for primitive!");
            return false;
        }
        return appendAsnLength(out, m_contentLen) && (m_contentLen == 0 || out.append(m_content, (unsigned)m_contentLen));
    }
    // An element that parse kept raw has no child objects, so its content is written back octet
    // for octet.
    if (m_hasRaw)
        return appendAsnLength(out, m_rawLen) && out.append(m_raw, (unsigned)m_rawLen);
    // Children first into a buffer of their own: the length comes before them.
    // Its room: the element's size as read, or a small start for a built one.
    DataBuffer inner;
    inner.ensureCapacity(m_totalLen ? (unsigned)m_totalLen : 256);
    bool ok = true;
    // A failing child does not stop the loop, so the others can still log their own errors.
    for (const Asn1* c : m_children)
        if (!c || !c->encode(inner, allowIndefinite, log))
            ok = false;
    if (!ok)
        return false;
    // Without allowIndefinite an element read with indefinite length is written with a definite
    // one, and its encoding then differs from the input.
    if (m_indefinite && allowIndefinite)
        return out.appendChar(0x80) && out.appendBuffer(inner) && out.appendChar(0) && out.appendChar(0);
    return appendAsnLength(out, inner.getSize()) && out.appendBuffer(inner);
}

// Differs from getOid in testing the tag number but not the class, so an element of another class
// with the same number is also read. Empty content gives false through the last line.
bool Asn1::oidToString(StringBuffer& out) const
{
    out.clear();
    if (m_tag != kAsnOid || m_constructed)
        return false;
    uint32_t v = 0;
    bool firstArc = true;
    for (size_t i = 0; i < m_contentLen; ++i) {
        uint8_t b = m_content[i];
        v = (v << 7) | (b & 0x7F);
        if (b & 0x80)
            continue;
        char tmp[32];
        if (firstArc) {
            uint32_t a = v < 40 ? 0 : v < 80 ? 1 : 2;
            snprintf(tmp, sizeof tmp, "%u.%u", a, v - 40 * a);
            firstArc = false;
        } else {
            snprintf(tmp, sizeof tmp, ".%u", v);
        }
        out.append(tmp);
        v = 0;
    }
    return !out.isEmpty();
}

bool Asn1::integerBytes(DataBuffer& out) const
{
    if (m_constructed || m_contentLen == 0)
        return false;
    // Removes at most one leading zero, the sign octet, and none from a lone 00. The tag is not
    // tested, so implicitly tagged integers can be read too.
    size_t skip = (m_contentLen > 1 && m_content[0] == 0) ? 1 : 0;
    return appendSized(out, m_content + skip, m_contentLen - skip);
}

// The content goes over whole, a leading sign octet included; being zero, it does not change a
// big-endian value.
bool Asn1::integerToMpInt(mp_int* mp) const
{
    if (!mp || m_constructed || m_contentLen == 0)
        return false;
    return mpFromBigEndian(mp, m_content, m_contentLen);
}
