// Keys handed to the tracking bars by a timer while a menu runs its own
// loop, as the thread's keyboard hook hands them over; a last tick ends
// every menu so that no loop can hang.
#pragma once

#include "cmdbars/common/Hooks.h"
#include "cmdbars/common/MouseTracker.h"

#include <utility>
#include <vector>

struct LoopDriver {
    static std::vector<UINT>& Keys()
    {
        static std::vector<UINT> keys;
        return keys;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        if (Keys().empty()) {
            ::KillTimer(nullptr, id);
            CTKPMouseTracker::Get()->CloseAllTracking();
            ::EndMenu();  // a system menu would not hear the keys
            return;
        }
        UINT key = Keys().front();
        Keys().erase(Keys().begin());
        CTKPHookList::Get().Dispatch(WM_KEYDOWN, key, 0);
    }
    explicit LoopDriver(std::vector<UINT> keys)
    {
        Keys() = std::move(keys);
        m_timer = ::SetTimer(nullptr, 0, 10, &Tick);
    }
    ~LoopDriver() { ::KillTimer(nullptr, m_timer); }
    UINT_PTR m_timer;
};

