// The XML form of DER and BER: a tree of AsnItem decoded leniently (what
// decodes before an error is kept) and rendered as the XML text that the
// certificate and PKCS #7 code walks with the XML object's path language.
#pragma once
#include <cstdint>
#include <vector>

#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/MailObject.h"

class LogBase;
class StringBuffer;

class AsnItem : public MailObject {
public:
    AsnItem();
    ~AsnItem() override;
    AsnItem(const AsnItem&) = delete;
    AsnItem& operator=(const AsnItem&) = delete;

    // Decodes consecutive items into a new owning list (null only for no
    // input). singleItem stops this level after its first constructed item.
    // abort is set by the length errors and ends every enclosing level.
    static ExtPtrArray* decodeBer(const unsigned char* p, unsigned n, int depth, bool singleItem, bool& abort,
                                  unsigned& consumed, LogBase& log, bool verbose);
    // Renders the whole buffer. OCTET STRINGs longer than 256 bytes go to
    // ext (when given) as new DataBuffers, referred to by index.
    static bool derToXml(const DataBuffer& der, bool singleItem, StringBuffer& out, ExtPtrArray* ext, LogBase& log,
                         bool verbose);
    void toXml(StringBuffer& out, ExtPtrArray* ext) const;
    void oidToString(StringBuffer& out) const;

    // Nesting beyond this is refused (each level costs a stack frame).
    static const int kMaxDepth = 64;

    bool m_constructed;
    uint8_t m_class;
    uint32_t m_tag;
    bool m_bool;
    int m_bitCount;
    DataBuffer m_octets;          // INTEGER, OCTET STRING, BIT STRING bits, strings, other classes
    std::vector<uint32_t> m_arcs; // OBJECT IDENTIFIER, RELATIVE-OID
    std::vector<uint16_t> m_utf16; // UTF8String
    ExtPtrArray* m_children;      // constructed items
};
