/*
 * Provides two small topmost popups for dragging grid columns: one paints a picture of the dragged
 * column, the other shows a pair of red arrows at a drop position. Both are created hidden and
 * disabled. The picture is drawn from the grid's own column list and font, while the arrows come
 * from a window region that clips a plain red fill. The marker must be created before it can be
 * placed.
 */
#include "officeui/grid/DARAGridDragWindows.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/grid/DARAGridCtrl.h"

namespace {

CString DragWindowClass()
{
    // MFC returns the same class name for identical arguments, so both windows can call this
    // repeatedly.
    return AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDARAGridHeaderDragWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CDARAGridHeaderDragWnd::Create(const CRect& rectScreen)
{
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, DragWindowClass(), L"", WS_POPUP | WS_DISABLED, rectScreen,
                    nullptr, 0);
}

void CDARAGridHeaderDragWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(rect);
    Draw(&dc, rect);
}

BOOL CDARAGridHeaderDragWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (!m_bOverZone) {
        ::SetCursor(nullptr);
        // TRUE halts further processing, so the default handler cannot put a cursor back.
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CDARAGridHeaderDragWnd::Draw(CDC* pDC, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(rect, &g.m_brFace);
    if (!m_pGrid)
        return;
    HGDIOBJ old = ::SelectObject(pDC->GetSafeHdc(), m_pGrid->GetGridFont());
    CDARAGridColumnList& columns = m_pGrid->GetColumnsInfo();
    if (m_pGrid->IsDragFromGroupBox() || m_pGrid->IsDragFromChooser()) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(g.m_clrButtonText);
        CRect text = rect;
        text.DeflateRect(5, 0);
        pDC->DrawText(columns.GetColumnName(m_nColumn), text,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        pDC->Draw3dRect(rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    } else {
        // The whole header cell, its image and caption together; greyed
        // where a drop would do nothing.
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(m_bOverZone ? g.m_clrButtonText : g.m_clrGrayText);
        // The column list belongs to the grid, so the flag is raised only for this call and
        // ordinary header painting doesn't see it.
        columns.m_drawingDragImage = TRUE;
        columns.DrawColumn(pDC, m_nColumn, rect, 5, 5, FALSE, TRUE, TRUE);
        columns.m_drawingDragImage = FALSE;
    }
    ::SelectObject(pDC->GetSafeHdc(), old);
}

BEGIN_MESSAGE_MAP(CDARAGridDropMarkerWnd, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CDARAGridDropMarkerWnd::Create(int nHeaderHeight)
{
    const int h = nHeaderHeight;
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, DragWindowClass(), L"", WS_POPUP | WS_DISABLED,
                  CRect(0, 0, 9, h + 18), nullptr, 0))
        return FALSE;
    // With a header height of 20 the window is 38 high: the upper arrow points down to y = 9 and
    // the lower one up to y = 28, leaving the header's height between them.
    const POINT arrows[16] = {{3, 0}, {3, 4}, {0, 4}, {5, 9}, {5, 8}, {9, 4}, {6, 4}, {6, 0},
                              {3, h + 18}, {3, h + 14}, {-1, h + 14}, {5, h + 8}, {5, h + 9}, {9, h + 14}, {6, h + 14}, {6, h + 18}};
    const INT counts[2] = {8, 8};
    HRGN region = ::CreatePolyPolygonRgn(arrows, counts, 2, WINDING);
    // On success the system owns the region, so it is deleted only when the call fails.
    if (region && !::SetWindowRgn(m_hWnd, region, FALSE))
        ::DeleteObject(region);
    return TRUE;
}

void CDARAGridDropMarkerWnd::ShowAt(CPoint ptScreen)
{
    if (!GetSafeHwnd())
        return;
    CRect rect;
    GetWindowRect(rect);
    // Centres the marker on the point without taking activation; a 9 by 38 window moves 4 left and
    // 19 up.
    SetWindowPos(&CWnd::wndTopMost, ptScreen.x - rect.Width() / 2, ptScreen.y - rect.Height() / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

BOOL CDARAGridDropMarkerWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(rect);
    pDC->FillSolidRect(rect, RGB(255, 0, 0));
    return TRUE;
}
