/*
 * Rebuilds an Asn1 tree from the XML form and encodes it as DER, while the opposite direction is
 * passed straight to AsnItem. One recursive function maps the element under the cursor to a node,
 * and containers move that same cursor through their children and back up. A failure below a
 * container deletes the partly built node and travels up as null, so a caller gets a whole tree or
 * nothing.
 */
#include "pki/AsnXml.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "core/XString.h"
#include "mime/ClsXml.h"
#include "pki/Asn1.h"
#include "pki/AsnItem.h"

bool derToXml(const DataBuffer& der, StringBuffer& out, LogBase& log)
{
    return AsnItem::derToXml(der, true, out, nullptr, log, false);
}

namespace {

// Dotted arcs as base-128 subidentifiers; the first two share one unless
// the identifier is relative.
bool xmlArcsToBytes(const char* p, bool relative, DataBuffer& b)
{
    // For example, "1.2.840" gives the arcs 1, 2 and 840. The first two become 1 * 40 + 2 = 42,
    // written 2A, and 840 = 6 * 128 + 72 becomes 86 48.
    std::vector<unsigned long> arcs;
    while (*p) {
        char* end = nullptr;
        arcs.push_back(strtoul(p, &end, 10));
        if (end == p)
            return false;
        p = end;
        if (*p == '.')
            ++p;
        else if (*p)
            return false;
    }
    if (!relative && arcs.size() < 2)
        return false;
    // Starting at 1 skips the first arc, which is folded into the value written for the second.
    for (size_t i = relative ? 0 : 1; i < arcs.size(); ++i) {
        unsigned long v = (!relative && i == 1) ? arcs[0] * 40 + arcs[1] : arcs[i];
        // Ten groups of seven bits hold 70 bits, enough for a 64-bit unsigned long.
        unsigned char groups[10];
        int k = 0;
        do {
            groups[k++] = v & 0x7F;
            v >>= 7;
        } while (v);
        // The groups were collected lowest first, so they go out backwards. Every byte but the
        // last carries the high bit, which tells a reader that more follow.
        while (k > 1)
            b.appendChar(groups[--k] | 0x80);
        b.appendChar(groups[0]);
    }
    return true;
}

// The cursor is left where it was: children are visited by moving it down
// and back, since a cursor of its own per element costs more than the element.
Asn1* xmlNodeToTree(ClsXml& x, ExtPtrArray* ext, int depth)
{
    if (depth > AsnItem::kMaxDepth)
        return nullptr;
    // Takes ownership of e: it comes back with its children attached, or is deleted and null
    // returned. An element without children is valid and gives an empty container.
    auto constructed = [&](Asn1* e) -> Asn1* {
        if (!e || !x.moveToFirstChild())
            return e;
        bool ok = true;
        do {
            Asn1* child = xmlNodeToTree(x, ext, depth + 1);
            if (!child || !e->appendChild(child)) {
                delete child;
                ok = false;
                break;
            }
        } while (x.moveToNextSibling());
        // Runs after a failed child too, so the cursor is back on the container in either case.
        x.moveToParent();
        if (!ok) {
            delete e;
            return nullptr;
        }
        return e;
    };
    if (x.tagEquals("sequence"))
        return constructed(Asn1::newSequence());
    if (x.tagEquals("set"))
        return constructed(Asn1::newConstructed(kAsnUniversal, kAsnSet));

    StringBuffer content;
    x.get_Content(content);
    DataBuffer b;
    // Reads b at the time of the call, so each branch below has to fill b first; "null" leaves it
    // empty on purpose.
    auto primitive = [&](int cls, uint32_t tag) { return Asn1::newPrimitive(cls, tag, b.getData(), b.getSize()); };
    auto base64 = [&]() { return ContentCoding::decodeBase64ToDb(content.getString(), content.getSize(), b); };

    if (x.tagEquals("int"))
        return content.decodeHexInto(b) ? primitive(kAsnUniversal, kAsnInteger) : nullptr;
    if (x.tagEquals("bool")) {
        b.appendChar(content.equals("1") ? 0xFF : 0x00);
        return primitive(kAsnUniversal, kAsnBoolean);
    }
    if (x.tagEquals("null"))
        return primitive(kAsnUniversal, kAsnNull);
    if (x.tagEquals("bits")) {
        XString n;
        LogNull quiet;
        x.pathCommand("(n)", n, quiet);
        DataBuffer bits;
        content.decodeHexInto(bits);
        // The "n" attribute counts the bits in use. Two bytes with n = 12 leave 16 - 12 = 4
        // unused; a result outside 0 to 7 means the count and the data disagree. This number
        // becomes the first content byte, ahead of the bits.
        long unused = (long)bits.getSize() * 8 - atol(n.getUtf8());
        if (unused < 0 || unused > 7)
            return nullptr;
        b.appendChar((unsigned char)unused);
        b.appendBuffer(bits);
        return primitive(kAsnUniversal, kAsnBitString);
    }
    if (x.tagEquals("octets")) {
        // Here the content is not data but a short decimal index into ext. The blob is copied, so
        // ext keeps its own.
        if (ext && content.getSize() <= 5 && x.hasAttrWithValue("src", "ext")) {
            DataBuffer* blob = ext->elementAtAs<DataBuffer>(atoi(content.getString()));
            if (!blob)
                return nullptr;
            b.appendBuffer(*blob);
        } else if (!base64()) {
            return nullptr;
        }
        return primitive(kAsnUniversal, kAsnOctetString);
    }
    if (x.tagEquals("oid") || x.tagEquals("relativeOid")) {
        bool relative = x.tagEquals("relativeOid");
        return xmlArcsToBytes(content.getString(), relative, b) ? primitive(kAsnUniversal, relative ? 13 : kAsnOid)
                                                                 : nullptr;
    }
    const struct {
        const char* name;
        uint32_t tag;
    } strings[] = {{"utf8", kAsnUtf8String}, {"printable", kAsnPrintableString}, {"ia5", kAsnIa5String},
                   {"utctime", kAsnUtcTime},  {"t61", kAsnT61String}};
    for (const auto& st : strings)
        if (x.tagEquals(st.name)) {
            b.append(content.getString(), content.getSize());
            return primitive(kAsnUniversal, st.tag);
        }
    // The position in this array is the class number handed to Asn1, so the order must stay as it
    // is.
    const char* classes[] = {"universal", "application", "contextSpecific", "private"};
    for (int cls = 0; cls < 4; ++cls) {
        if (!x.tagEquals(classes[cls]))
            continue;
        XString tag;
        LogNull quiet;
        if (!x.pathCommand("(tag)", tag, quiet))
            return nullptr;
        uint32_t t = (uint32_t)strtoul(tag.getUtf8(), nullptr, 10);
        // A constructed element takes its content from child elements; otherwise its text is
        // base64.
        if (x.hasAttrWithValue("constructed", "1"))
            return constructed(Asn1::newConstructed(cls, t));
        return base64() ? primitive(cls, t) : nullptr;
    }
    return nullptr;
}

} // namespace

Asn1* asnXmlToTree(ClsXml& node, ExtPtrArray* ext) { return xmlNodeToTree(node, ext, 0); }

bool asnXmlToDer(ClsXml& node, ExtPtrArray* ext, DataBuffer& out, LogBase& log)
{
    // The tree is only needed for the encoding and is freed on return, whether or not that
    // succeeds.
    std::unique_ptr<Asn1> tree(asnXmlToTree(node, ext));
    return tree && tree->encode(out, false, log);
}
