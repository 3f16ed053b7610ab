// A window that notes where it was painted while a watched popup was on
// the screen: what the popup's shadow captures of it. The screen itself
// cannot be read back here, so this is how a test sees a shadow taken again.
#pragma once

#include "classlib/Afx.h"

#include <vector>

namespace menutest {

class ShadowWitness : public CWnd {
public:
    HWND m_hwndWatched = nullptr;
    std::vector<CRect> m_paintedWhileShown;  // screen rectangles

    // Whether one paint covered the whole of the screen rectangle.
    bool Covered(const CRect& rect) const
    {
        for (const CRect& painted : m_paintedWhileShown) {
            CRect both;
            if (both.IntersectRect(painted, rect) && both == rect)
                return true;
        }
        return false;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND)
            return TRUE;
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(m_hWnd, &ps);
            ::FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            if (m_hwndWatched && ::IsWindowVisible(m_hwndWatched)) {
                CRect painted = ps.rcPaint;
                ClientToScreen(&painted);
                m_paintedWhileShown.push_back(painted);
            }
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace menutest
