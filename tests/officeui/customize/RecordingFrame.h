// A library frame for the customization sheet's tests: it records the
// registered messages that the sheet and its pages send their frame.
#pragma once

#include "officeui/frames/DARAFrameWnd.h"

#include <utility>
#include <vector>

class RecordingFrame : public CDARAFrameWnd {
public:
    std::vector<WPARAM> m_customize;                          // entering (TRUE) and leaving customize mode
    std::vector<WPARAM> m_helpPages;                          // help asked for on this page
    std::vector<WPARAM> m_resetMenus;                         // menu resources reset
    std::vector<std::pair<WPARAM, LPARAM>> m_resetContextMenus;  // context menu resource and preview

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        static const UINT s_customize = ::RegisterWindowMessageW(L"VIVOVADODE_CUSTOMIZE");
        static const UINT s_help = ::RegisterWindowMessageW(L"VIVOVADODE_CUSTOMIZEHELP");
        static const UINT s_resetMenu = ::RegisterWindowMessageW(L"VIVOVADODE_RESETMENU");
        static const UINT s_resetContext = ::RegisterWindowMessageW(L"VIVOVADODE_RESETCONTEXTMENU");
        if (message == s_customize)
            m_customize.push_back(wParam);
        else if (message == s_help)
            m_helpPages.push_back(wParam);
        else if (message == s_resetMenu)
            m_resetMenus.push_back(wParam);
        else if (message == s_resetContext)
            m_resetContextMenus.emplace_back(wParam, lParam);
        return CDARAFrameWnd::WindowProc(message, wParam, lParam);
    }
};
