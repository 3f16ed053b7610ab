#include "core/MailDeflate.h"

#include "core/DataBuffer.h"
#include "core/InflateState2.h"
#include "core/LogBase.h"
#include "core/Output.h"

#include <new>

namespace {

// The decoded bytes leave the window through an output stream over the caller's buffer.
struct InflateOutput {
    Output* m_out;
    LogBase* m_log;
};

bool writeToOutput(void* context, const unsigned char* bytes, unsigned n)
{
    InflateOutput* target = static_cast<InflateOutput*>(context);
    return n == 0 || target->m_out->writeBytes(bytes, n, nullptr, target->m_log) != 0;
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
    OutputDataBuffer output(&out);
    InflateOutput target = {&output, &log};
    int err = state->inflateAll(in.getData(), in.getSize(), writeToOutput, &target);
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
