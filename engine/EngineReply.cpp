/*
 * Both reply functions go through one blocking send to the shared reply window, which is skipped
 * once a stop is requested.
 */
#include "engine/EngineReply.h"

#include "engine/EngineState.h"

namespace {

LRESULT SendCopyData(UINT code, const void* record, DWORD size)
{
    CEngineState& state = EngineState();
    if (state.m_stopRequested)
        return 0;
    COPYDATASTRUCT data;
    data.dwData = code;
    data.cbData = record ? size : 0;
    data.lpData = const_cast<void*>(record);
    LRESULT answer = ::SendMessageW(state.m_replyWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    // The converter may have closed the engine while it handled this reply.
    return state.m_stopRequested ? 0 : answer;
}

}  // namespace

void SendReply(UINT code)
{
    SendCopyData(code, nullptr, 0);
}

LRESULT SendReplyData(UINT code, const void* record, DWORD size)
{
    return SendCopyData(code, record, size);
}

int ProgressPercent(long place, long total)
{
    // The + 1 keeps the last reply below 100 and the divisor nonzero when total is 0: 5 of 5 gives
    // 500 / 6 = 83.
    return static_cast<int>(static_cast<long long>(place) * 100 / (static_cast<long long>(total) + 1));
}
