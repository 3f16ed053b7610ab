// A view of one colour for the demos, so that their screenshots can be
// checked by probing pixels. It deletes itself when its window goes.
#pragma once

#include "classlib/Afx.h"

class SolidView : public CWnd {
public:
    explicit SolidView(COLORREF colour) : m_colour(colour) {}
    void PostNcDestroy() override { delete this; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) {
            CRect rect;
            GetClientRect(&rect);
            HBRUSH brush = ::CreateSolidBrush(m_colour);
            ::FillRect(reinterpret_cast<HDC>(wParam), &rect, brush);
            ::DeleteObject(brush);
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    COLORREF m_colour;
};
