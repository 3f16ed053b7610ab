#include "core/MailDeflate.h"

#include "core/DataBuffer.h"
#include "core/InflateState2.h"
#include "core/LogBase.h"

#include <new>

namespace {

bool appendToDataBuffer(void* context, const unsigned char* bytes, unsigned n)
{
    return static_cast<DataBuffer*>(context)->append(bytes, n);
}

} // namespace

bool MailDeflate::inflateBuffer(const DataBuffer& in, DataBuffer& out, LogBase& log)
{
    if (in.getSize() == 0) {
        log.LogError("Deflated data ended prematurely.");
        return false;
    }
    // The decoder carries its tables and window: too large for the stack.
    InflateState2* state = new (std::nothrow) InflateState2();
    if (!state) {
        log.LogDataLong("deflateError", InflateState2::kOutOfMemory);
        return false;
    }
    state->reset(32768);
    int err = state->inflateAll(in.getData(), in.getSize(), appendToDataBuffer, &out);
    bool finished = state->finished();
    delete state;
    if (err != InflateState2::kOk) {
        log.LogDataLong("deflateError", err);
        return false;
    }
    if (!finished) {
        log.LogError("Deflated data ended prematurely.");
        return false;
    }
    return true;
}
