// Inflate: any input must decode or fail cleanly; whenever zlib decodes the
// same raw stream to its end, the output must be identical.
#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/MailDeflate.h"

#include <zlib.h>

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <string>

namespace {
// The reference result: true only when zlib reached the end of the stream. On false, out still
// holds what was decoded up to then.
bool zlibInflate(const uint8_t* data, size_t size, std::string& out)
{
    z_stream zs;
    memset(&zs, 0, sizeof(zs));
    // Negative window bits select raw deflate, without zlib header or checksum; 15 is the largest
    // window, 32 KB.
    if (inflateInit2(&zs, -15) != Z_OK)
        return false;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = (uInt)size;
    unsigned char buf[16384];
    int rc;
    // A full buffer may hide output still pending, so the loop goes on then even with no input
    // left.
    do {
        zs.next_out = buf;
        zs.avail_out = sizeof(buf);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append((const char*)buf, sizeof(buf) - zs.avail_out);
        if (out.size() > 8000000)
            break;
    } while (rc == Z_OK && (zs.avail_in > 0 || zs.avail_out == 0));
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 100000)
        return 0;
    std::string expected;
    bool zlibOk = zlibInflate(data, size, expected);
    // Past this limit zlibInflate stopped early, so there is no complete output to compare with.
    if (expected.size() > 8000000)
        return 0;
    DataBuffer in, out;
    in.append(data, (unsigned)size);
    LogNull log;
    bool ok = MailDeflate().inflateBuffer(in, out, log);
    // Checked one way only: a stream that zlib rejects may end either way here.
    if (zlibOk) {
        if (!ok || out.getSize() != expected.size() ||
            (!expected.empty() && memcmp(out.getData(), expected.data(), expected.size()) != 0))
            abort();
    }
    return 0;
}
