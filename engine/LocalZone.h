// The machine's time zone, read once per process.
//
// Converting a local time with no zone given has the platform look the zone up again on every
// call; every item of a run converts one or more dates, so the zone the run started in is kept
// and handed over instead.
#pragma once

#include <windows.h>

// The zone as the process first asked for it; null when it cannot be read (the platform is
// then asked itself each time).
inline const TIME_ZONE_INFORMATION* ProcessTimeZone()
{
    struct Zone {
        TIME_ZONE_INFORMATION info = {};
        bool known = false;
        Zone() { known = GetTimeZoneInformation(&info) != TIME_ZONE_ID_INVALID; }
    };
    static const Zone zone;
    return zone.known ? &zone.info : nullptr;
}

// TzSpecificLocalTimeToSystemTime in the machine's zone.
inline bool LocalTimeToUtc(const SYSTEMTIME& local, SYSTEMTIME& utc)
{
    return TzSpecificLocalTimeToSystemTime(ProcessTimeZone(), &local, &utc) != FALSE;
}
