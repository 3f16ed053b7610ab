// uudecoding and the compressed blob reader take any bytes without fault.
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/MailBzip2.h"
#include "core/StringBuffer.h"
#include "core/Uu.h"

#include <stddef.h>
#include <stdint.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 100000)
        return 0;
    DataBuffer db;
    db.append(data + 1, (unsigned)size - 1);
    // The lowest bit of the first byte picks the reader: odd for the bzip2 blob, even for
    // uudecoding. The remaining bytes are the input in both cases.
    if (data[0] & 1) {
        DataBuffer out;
        MailBzip2().unwrapBzip2Blob(db, out);
        return 0;
    }
    Uu uu;
    StringBuffer text;
    text.appendN(reinterpret_cast<const char*>(data + 1), (int)size - 1);
    DataBuffer one;
    uu.uudecodeSb(text, one);
    ExtPtrArray files, names;
    // The arrays own the objects put into them, so these are freed on return.
    files.setOwnsObjects(true);
    names.setOwnsObjects(true);
    uu.uudecodeFiles(db, files, names);
    return 0;
}
