// Loads each .eml file given on the command line into a part tree and prints
// the tree as JSON (headers decoded, bodies in hex, the Date in UTC), for a
// checker that compares it with an independent reader.
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "mime/DateTime.h"
#include "mime/MimeMessage2.h"
#include "mime/Rfc822Address.h"

#include <stdio.h>
#include <string>

namespace {

std::string jsonString(const char* s)
{
    std::string out = "\"";
    for (const unsigned char* p = (const unsigned char*)s; *p; ++p) {
        unsigned char c = *p;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c < 0x20) {
            char buf[8];
            snprintf(buf, sizeof(buf), "\\u%04x", c);
            out += buf;
        } else {
            out += (char)c;
        }
    }
    return out + "\"";
}

// Two lower-case digits per byte, high half first, so 0x4A gives "4a". Going by size rather than
// by a terminator keeps NUL bytes in binary bodies.
std::string hex(const DataBuffer& b)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(b.getSize() * 2);
    for (unsigned i = 0; i < b.getSize(); ++i) {
        out += digits[b.getData()[i] >> 4];
        out += digits[b.getData()[i] & 15];
    }
    return out;
}

// Appends one JSON object for the part and, through recursion, its subparts in order. It only ever
// adds to out, so the caller writes the commas between objects.
void dumpPart(MimeMessage2* m, std::string& out)
{
    StringBuffer v;
    out += "{\"type\":" + jsonString(m->getContentType());
    out += ",\"charset\":" + jsonString(m->getCharset().getName());
    out += ",\"disposition\":" + jsonString(m->m_disposition.getString());
    out += ",\"filename\":" + jsonString(m->m_filename.getString());
    out += ",\"name\":" + jsonString(m->m_name.getString());
    out += ",\"headers\":[";
    MimeHeader& h = m->getHeader();
    for (int i = 0; i < h.getNumFields(); ++i) {
        MimeField* f = h.getField(i);
        out += (i ? ",[" : "[") + jsonString(f->getName()) + "," + jsonString(f->getValue()) + "]";
    }
    out += "],\"addresses\":{";
    const char* const lists[] = {"From", "To", "Cc"};
    // The index cannot decide the comma here, because absent fields are skipped: in a message
    // without From, To comes first and must have none.
    bool firstList = true;
    for (const char* name : lists) {
        if (!h.hasField(name))
            continue;
        // A new list for each field keeps the addresses of From out of To. The list owns its
        // elements, so the pointer taken from it below must not be deleted.
        ExtPtrArray list;
        list.setOwnsObjects(true);
        m->getAddressList(name, list);
        out += std::string(firstList ? "" : ",") + jsonString(name) + ":[";
        firstList = false;
        for (int i = 0; i < list.getSize(); ++i) {
            Rfc822Address* a = list.elementAtAs<Rfc822Address>(i);
            StringBuffer display;
            a->appendDecodedName(display);
            out += (i ? ",[" : "[") + jsonString(display.getString()) + "," + jsonString(a->getAddress()) + "]";
        }
        out += "]";
    }
    out += "}";
    v.clear();
    if (h.getFieldValue("Date", v)) {
        SystemTimeValue t;
        DateParser p;
        // A Date that is missing or does not parse leaves the date_utc key out altogether, rather
        // than giving an empty value.
        if (p.parseRfc822Date(v.getString(), t)) {
            char buf[40];
            snprintf(buf, sizeof(buf), "%04d-%02d-%02dT%02d:%02d:%02d", t.m_year, t.m_month, t.m_day, t.m_hour,
                     t.m_minute, t.m_second);
            out += ",\"date_utc\":" + jsonString(buf);
        }
    }
    // Hex digits need no escaping, so the body goes between the quotes directly.
    out += ",\"body\":\"" + hex(*m->getBody()) + "\",\"parts\":[";
    for (int i = 0; i < m->getNumParts(); ++i) {
        if (i)
            out += ",";
        dumpPart(m->getPart(i), out);
    }
    out += "]}";
}

}  // namespace

// Returns 2 if a file cannot be read and 3 if it cannot be parsed. The whole array is gathered in
// memory and written at the end, so a failure on a later file leaves standard output empty instead
// of holding half a JSON text. Without arguments it prints an empty array.
int main(int argc, char** argv)
{
    std::string out = "[";
    for (int i = 1; i < argc; ++i) {
        DataBuffer bytes;
        LogNull log;
        if (!bytes.loadFileUtf8(argv[i], &log)) {
            fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        MimeMessage2 m;
        if (!m.loadMimeDb(bytes, log, false)) {
            fprintf(stderr, "cannot parse %s\n", argv[i]);
            return 3;
        }
        if (i > 1)
            out += ",";
        out += "{\"file\":" + jsonString(argv[i]) + ",\"tree\":";
        dumpPart(&m, out);
        out += "}";
    }
    out += "]\n";
    fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
