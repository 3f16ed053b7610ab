// Toolbars of a fixed size for layout tests: a width and height, and for
// bars that may hide controls the smallest width they accept.
#pragma once

#include "TestWindows.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/ToolBar.h"

#include <algorithm>

class CFixedBar : public CTKPToolBar {
    DECLARE_DYNCREATE(CFixedBar)
public:
    CFixedBar() = default;
    CFixedBar(int width, int height, int minWidth = -1) : m_width(width), m_height(height), m_minWidth(minWidth) {}

    CSize CalcDockingLayout(int length, DWORD flags, int minimum) override
    {
        bool vertical = (flags & TKPLM_VERTDOCK) != 0;
        int along = m_width, across = m_height;
        if ((flags & TKPLM_HIDEWRAP) && m_minWidth >= 0 && length < along)
            along = std::max(length, m_minWidth);
        if (flags & TKPLM_STRETCH)
            along = std::max(along, length);
        across = std::max(across, minimum);
        return vertical ? CSize(across, along) : CSize(along, across);
    }

    int m_width = 100, m_height = 24, m_minWidth = -1;
};

// A frame with a collection, its dock bars and helpers to add fixed bars.
class CBarsHost {
public:
    CBarsHost();
    ~CBarsHost();

    // A fixed bar in the collection, docked at the side (a screen
    // rectangle, or a new last row).
    CFixedBar* Add(int side, int width, int height, int id, LPCRECT rect = nullptr, DWORD flags = 0x3F,
                   int minWidth = -1);
    // The bar's rectangle in its dock bar's client coordinates.
    CRect BarRect(CTKPToolBar* bar) const;
    CRect DockRect(int side) const;
    // A screen rectangle at a dock bar's client position.
    CRect ScreenAt(int side, CRect client) const;
    void Layout() { frame.RecalcLayout(); }

    CTestFrame frame;
    CTKPCommandBars* bars;
};
