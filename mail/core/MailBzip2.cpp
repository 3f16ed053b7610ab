/*
 * Checks the header of a compressed blob, reads the announced length from it and lets libbz2
 * unpack the rest into a buffer of that size plus some slack.
 */
#include "core/MailBzip2.h"

#include "core/DataBuffer.h"

#include <bzlib.h>

namespace {
const unsigned char kBlobMagic[4] = {0xE1, 0xA7, 0x94, 0xB3};  // 0xB394A7E1, little-endian
const unsigned kSlack = 20;
} // namespace

bool MailBzip2::unwrapBzip2Blob(const DataBuffer& in, DataBuffer& out)
{
    if (in.getSize() == 0) {
        out.clear();
        return true;
    }
    if (in.getSize() < 8)
        return false;
    const unsigned char* p = in.getData();
    for (int i = 0; i < 4; ++i)
        if (p[i] != kBlobMagic[i])
            return false;
    // Put together byte by byte, lowest first, so the host's byte order does not matter: 00 01 00
    // 00 gives 256.
    unsigned length = (unsigned)p[4] | ((unsigned)p[5] << 8) | ((unsigned)p[6] << 16) | ((unsigned)p[7] << 24);
    // Keeps the addition below from wrapping round to a tiny buffer.
    if (length > 0xFFFFFFFFu - kSlack)
        return false;
    out.clear();
    unsigned room = length + kSlack;
    if (!out.ensureCapacity(room))
        return false;
    // On input the space available, on return the bytes written.
    unsigned produced = room;
    int rc = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(out.getData()), &produced,
                                        const_cast<char*>(reinterpret_cast<const char*>(p + 8)), in.getSize() - 8, 0, 0);
    if (rc != BZ_OK) {
        out.clear();
        return false;
    }
    out.setSizeClamped(produced);
    return true;
}
