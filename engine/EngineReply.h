// Replies to the converter: one synchronous WM_COPYDATA per result, sent to
// the reply window with wParam 0.
#pragma once

#include "classlib/AfxCore.h"

#include <cstring>

// A reply without data (1134, 1136, 1139, 1144); the answer is ignored.
void SendReply(UINT code);

// A reply with a record, which only needs to live for the call. Returns the
// converter's answer; 0 (stop) also when the reply window is gone or the
// engine has been asked to stop, so item loops end on a 0 answer.
LRESULT SendReplyData(UINT code, const void* record, DWORD size);

// Progress of the reply at place (from 1) of total, as records carry it: never 100.
int ProgressPercent(long place, long total);

// The record of a reply sent once per item (a listing's summaries are 142 KB): one block per
// record type, cleared for each item. A fresh block per item cost more than filling it, as
// the heap gave its pages back and faulted them in again. One loop runs at a time, and a
// record only lives until its send returns.
template <class Record>
Record& ClearedReplyRecord()
{
    static Record* const record = new Record();
    std::memset(record, 0, sizeof(Record));
    return *record;
}
