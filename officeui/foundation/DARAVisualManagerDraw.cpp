/*
 * Answers yes-or-no questions about windows and does small geometry and line work for drawing
 * code. The functions share no state and can be called in any order. The window tests accept null
 * and answer false, while FitTabOutline and ShrinkByBorders change the caller's data in place.
 */
#include "officeui/foundation/DARAVisualManagerDraw.h"

#include "officeui/frames/DARABaseTabWnd.h"

#include "officeui/docking/DARABaseControlBar.h"

namespace DARADraw {

bool UsesButtonColors(const CWnd* pWnd)
{
    auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, const_cast<CWnd*>(pWnd));
    return bar && bar->IsDialogControl() && !bar->m_bVisualManagerStyle;
}

bool IsRebarWindow(HWND hwnd)
{
    if (!hwnd)
        return false;
    // Starts empty, so a failed name lookup compares unequal and answers false.
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    return lstrcmpiW(name, REBARCLASSNAMEW) == 0;
}

bool FitTabOutline(POINT* points, int count, int right, bool flip, int flipSum)
{
    bool pulled = false;
    for (int i = 0; i < count; ++i) {
        // With right 100, flip set and flipSum 40, the point (105, 10) becomes (100, 30) and the
        // answer is true.
        if (points[i].x > right) {
            points[i].x = right;
            pulled = true;
        }
        if (flip)
            points[i].y = flipSum - points[i].y;
    }
    return pulled;
}

void LeadingEdgeLine(CDC* pDC, const CRect& rect, CPen* pPen, BOOL bVert)
{
    CPen* old = pDC->SelectObject(pPen);
    // LineTo leaves out its end point, so the line stays inside the rectangle.
    pDC->MoveTo(rect.left, rect.top);
    if (bVert)
        pDC->LineTo(rect.left, rect.bottom);
    else
        pDC->LineTo(rect.right, rect.top);
    pDC->SelectObject(old);
}

void ShrinkByBorders(CRect& rect, DWORD dwBarStyle)
{
    if (dwBarStyle & CBRS_BORDER_LEFT)
        ++rect.left;
    if (dwBarStyle & CBRS_BORDER_TOP)
        ++rect.top;
    if (dwBarStyle & CBRS_BORDER_RIGHT)
        --rect.right;
    if (dwBarStyle & CBRS_BORDER_BOTTOM)
        --rect.bottom;
}

bool IsTabStyle4(const CDARABaseTabWnd* pTabWnd) { return pTabWnd && pTabWnd->IsVS2005Style(); }

bool IsTabStyle5(const CDARABaseTabWnd* pTabWnd) { return pTabWnd && pTabWnd->IsOneNoteStyle(); }

}  // namespace DARADraw
