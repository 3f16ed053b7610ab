// System facts read once or on the spot: the operating-system version and
// the non-client metrics (caption, menu, status and message fonts).
#pragma once

#include "classlib/Afx.h"

class CTKOSVersionInfo {
public:
    static const OSVERSIONINFOW& Get();
    // NT platform, major version 5 or later.
    static BOOL IsWin2KOrGreater();
    static BOOL IsWin2KOrGreater(const OSVERSIONINFOW& info);
};

// Filled on construction. The record is asked for at the size of the
// systems before the padded border was added, which every system answers.
class CTKNonClientInfo : public NONCLIENTMETRICSW {
public:
    static constexpr UINT RECORD_SIZE = 500;
    CTKNonClientInfo();
};
static_assert(sizeof(NONCLIENTMETRICSW) >= CTKNonClientInfo::RECORD_SIZE, "NONCLIENTMETRICSW shrank");
