// A document window of the frames demos: an MDI child whose view is a solid
// colour, so that a screenshot can be checked by probing pixels.
#pragma once

#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "SolidView.h"

inline void DemoDocument(CDARAMDIFrameWnd* frame, LPCWSTR title, const CRect& rect, COLORREF colour)
{
    auto* child = new CDARAMDIChildWnd;  // deletes itself with its window
    if (!child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, rect, frame))
        return;
    auto* view = new SolidView(colour);
    view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), child, AFX_IDW_PANE_FIRST);
    child->RecalcLayout();
}
