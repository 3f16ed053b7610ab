// Fuzzes the MIME part-tree loader (and the rendering of what it read), the
// address-list parser and the date parser. The first byte picks the target.
#include "charset/MkCharset.h"
#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "mime/DateTime.h"
#include "mime/MimeMessage2.h"
#include "mime/Rfc822Address.h"

#include <stddef.h>
#include <stdint.h>
#include <string>

namespace {

// Renders headers from the root at depth 0 down to depth 8; deeper parts are skipped, which bounds
// the recursion. The text itself is dropped.
void renderTree(MimeMessage2& m, const _mkCharset& cs, LogBase& log, int depth)
{
    StringBuffer out;
    m.getHeader().AssembleMimeHeader(out, nullptr, cs, false, log, false);
    for (int i = 0; i < m.getNumParts() && depth < 8; ++i)
        renderTree(*m.getPart(i), cs, log, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 200000)
        return 0;
    LogNull log;
    const char* text = reinterpret_cast<const char*>(data + 1);
    size_t n = size - 1;
    // Remainders 0 and 1 both load a message, so half of the first-byte values go there.
    switch (data[0] % 4) {
    case 0:
    case 1: {
        MimeMessage2 m;
        m.LoadMimeComplete2(text, (unsigned)n, data[0] & 4, log, false, false);
        static const char* const charsets[] = {"utf-8", "us-ascii", "iso-8859-1", "windows-1252", "shift_jis",
                                               "iso-2022-jp", "utf-16"};
        _mkCharset cs;
        // The first byte also sets the options. For example 28 has remainder 0, has bit 4 set for
        // the load flag above, and 28 >> 3 = 3 picks windows-1252.
        cs.setByName(charsets[(data[0] >> 3) % 7]);
        renderTree(m, cs, log, 0);
        break;
    }
    case 2: {
        // The copy adds the terminating 0 that the input lacks; a 0 byte inside the input ends the
        // C string early.
        std::string s(text, n);
        ExtPtrArray list;
        list.setOwnsObjects(true);
        parseAddressList(s.c_str(), true, list, data[0] & 8);
        for (int i = 0; i < list.getSize(); ++i) {
            StringBuffer out;
            list.elementAtAs<Rfc822Address>(i)->emitDecoded(out);
            list.elementAtAs<Rfc822Address>(i)->emitRaw(out);
        }
        break;
    }
    default: {
        std::string s(text, n);
        SystemTimeValue v;
        DateParser p;
        // Only a date that parsed is formatted again, and the text is not compared with the input.
        if (p.parseRfc822Date(s.c_str(), v)) {
            StringBuffer out;
            p.formatRfc822Date(v, out);
        }
        break;
    }
    }
    return 0;
}
