// For tests that steer a stand-in loaded in their own process: sets one of its environment
// switches and makes the stand-in read its kept switches again.
#pragma once

#include <windows.h>

inline void SetStandInSwitch(const wchar_t* name, const wchar_t* value)
{
    SetEnvironmentVariableW(name, value);
    if (HMODULE standIn = GetModuleHandleW(L"gwstandin.dll")) {
        using Changed = void(WINAPI*)();
        if (auto changed = reinterpret_cast<Changed>(reinterpret_cast<void*>(GetProcAddress(standIn, "StandInSwitchesChanged"))))
            changed();
    }
}
