/*
 * Keeps the system version from the first request on, and fills a fresh metrics record for each
 * object constructed.
 */
#include "cmdbars/common/OSVersionInfo.h"

#include <cstring>

const OSVERSIONINFOW& CTKOSVersionInfo::Get()
{
    static const OSVERSIONINFOW info = [] {
        OSVERSIONINFOW v = {};
        // GetVersionExW tells the record's layout by this size, so it must be set before the call.
        v.dwOSVersionInfoSize = sizeof(v);
        ::GetVersionExW(&v);
        return v;
    }();
    return info;
}

// Read before the program's main code runs, as the record is a start-up fact.
[[maybe_unused]] static const OSVERSIONINFOW& s_versionRead = CTKOSVersionInfo::Get();

BOOL CTKOSVersionInfo::IsWin2KOrGreater(const OSVERSIONINFOW& info)
{
    return info.dwPlatformId >= VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 5;
}

BOOL CTKOSVersionInfo::IsWin2KOrGreater()
{
    return IsWin2KOrGreater(Get());
}

CTKNonClientInfo::CTKNonClientInfo()
{
    // Zeroed first, so members beyond RECORD_SIZE hold no garbage.
    std::memset(static_cast<NONCLIENTMETRICSW*>(this), 0, sizeof(NONCLIENTMETRICSW));
    cbSize = RECORD_SIZE;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, RECORD_SIZE, static_cast<NONCLIENTMETRICSW*>(this), 0);
}
