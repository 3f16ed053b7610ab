#include "classlib/HandleMap.h"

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

void GwDeleteTempMaps()
{
    std::vector<void (*)()> cleaners;
    {
        std::lock_guard<std::mutex> lock(CleanerMutex());
        cleaners = Cleaners();
    }
    for (auto cleaner : cleaners)
        cleaner();
}
