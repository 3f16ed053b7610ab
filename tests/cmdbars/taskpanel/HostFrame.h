// A plain top-level window that the panel tests put their panels in.
#pragma once

#include <windows.h>

namespace taskpaneltest {

struct Frame {
    Frame()
    {
        hwnd = ::CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    }
    ~Frame() { ::DestroyWindow(hwnd); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    HWND hwnd;
};

}  // namespace taskpaneltest
