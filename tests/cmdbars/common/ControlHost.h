// A top-level class-library window for hosting the toolkit's controls in
// tests: it reflects owner-draw and control notifications to them, as
// every class-library parent does, and records the commands it is sent.
#pragma once

#include "classlib/Afx.h"

#include <vector>

class ControlHost : public CWnd {
public:
    explicit ControlHost(const RECT& rect = CRect(100, 100, 500, 400))
    {
        // Never activated: programs tested beside this one keep their focus.
        CreateEx(WS_EX_NOACTIVATE, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                 L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr, 0);
    }
    ~ControlHost() override
    {
        if (GetSafeHwnd())
            DestroyWindow();
    }

    struct Command {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Command> m_commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || (message >= 10046 && message <= 10047))
            m_commands.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
