/*
 * Collects cleanup functions in one list shared by all threads and runs them on the calling thread
 * to free temporary wrappers. A count kept per thread suspends this while it is above zero, so
 * locks and unlocks must pair up.
 */
#include "classlib/HandleMap.h"

#include "classlib/Afx.h"

#include <vector>

namespace {

std::mutex& CleanerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<void (*)()>& Cleaners()
{
    static std::vector<void (*)()> cleaners;
    return cleaners;
}

}  // namespace

void gw_detail::RegisterTempMapCleaner(void (*cleaner)())
{
    std::lock_guard<std::mutex> lock(CleanerMutex());
    Cleaners().push_back(cleaner);
}

namespace {

thread_local int t_tempMapLocks = 0;

}  // namespace

void AfxLockTempMaps()
{
    ++t_tempMapLocks;
}

BOOL AfxUnlockTempMaps()
{
    if (t_tempMapLocks > 0)
        --t_tempMapLocks;
    return t_tempMapLocks == 0;
}

void GwDeleteTempMaps()
{
    if (t_tempMapLocks > 0)
        return;
    // Run from a copy, so that no cleaner executes while the mutex is held.
    std::vector<void (*)()> cleaners;
    {
        std::lock_guard<std::mutex> lock(CleanerMutex());
        cleaners = Cleaners();
    }
    for (auto cleaner : cleaners)
        cleaner();
}
