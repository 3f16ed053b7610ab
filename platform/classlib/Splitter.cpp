#include "classlib/Splitter.h"

#include "classlib/Document.h"
#include "classlib/LayerResources.h"
#include "classlib/View.h"
#include "classlib/WndClasses.h"

#include <climits>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMessage)
    ON_MESSAGE(WM_LBUTTONUP, OnLButtonUpMessage)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMessage)
    ON_MESSAGE(WM_SETCURSOR, OnSetCursorMessage)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDownMessage)
    ON_MESSAGE(WM_CANCELMODE, OnCancelModeMessage)
END_MESSAGE_MAP()

namespace {

const int kBorder2 = 2;

// Sizes of the rows (or columns) in `size` pixels with `gap` between them:
// each takes its ideal size in turn, the last one the rest; one that would
// be smaller than its minimum is not shown and its room goes to the one
// before it.
void LayoutRowCol(CSplitterWnd::CRowColInfo* info, int count, int size, int gap)
{
    if (size < 0)
        size = 0;
    for (int i = 0; i < count - 1; ++i) {
        if (info[i].nIdealSize < info[i].nMinSize)
            info[i].nIdealSize = 0;
        info[i].nCurSize = info[i].nIdealSize;
    }
    info[count - 1].nCurSize = INT_MAX;
    for (int i = 0; i < count; ++i) {
        if (size == 0) {
            info[i].nCurSize = 0;
            continue;
        }
        if (size < info[i].nMinSize && i != 0) {
            info[i].nCurSize = 0;
            info[i - 1].nCurSize += size + kBorder2;
            size = 0;
        } else if (info[i].nCurSize == 0) {
            // Too small to see: takes nothing.
        } else if (size < info[i].nCurSize) {
            info[i].nCurSize = size;
            size = 0;
        } else {
            size -= info[i].nCurSize;
        }
        if (i != count - 1) {
            if (size > gap) {
                size -= gap;
            } else {
                // No room for the bar: the pane takes what is left.
                info[i].nCurSize += size;
                if (info[i].nCurSize > gap - kBorder2)
                    info[i].nCurSize -= gap - kBorder2;
                size = 0;
            }
        }
    }
}

}  // namespace

CSplitterWnd::CSplitterWnd()
{
    // Bars with 3D edges: three pixels of face between two-pixel edges.
    m_cxSplitter = m_cySplitter = 3 + 2 + 2;
    m_cxBorderShare = m_cyBorderShare = 0;
    m_cxSplitterGap = m_cySplitterGap = 3 + 2 + 2;
    m_cxBorder = m_cyBorder = 2;
}

CSplitterWnd::~CSplitterWnd()
{
    delete[] m_pRowInfo;
    delete[] m_pColInfo;
}

BOOL CSplitterWnd::CreateCommon(CWnd* parent, SIZE minPane, DWORD style, UINT id)
{
    m_sizeMin = minPane;
    m_pColInfo = new CRowColInfo[static_cast<size_t>(m_nMaxCols)];
    for (int i = 0; i < m_nMaxCols; ++i)
        m_pColInfo[i] = { minPane.cx, minPane.cx, -1 };
    m_pRowInfo = new CRowColInfo[static_cast<size_t>(m_nMaxRows)];
    for (int i = 0; i < m_nMaxRows; ++i)
        m_pRowInfo[i] = { minPane.cy, minPane.cy, -1 };
    AfxDeferRegisterClass(AFX_WND_REG);
    CRect rect(0, 0, 0, 0);
    if (parent) {
        // The parent's layout sizes it; start with the parent's area.
        parent->GetClientRect(&rect);
    }
    return CWnd::CreateEx(0, AFX_WND, nullptr, (style & ~(WS_HSCROLL | WS_VSCROLL)) | WS_CHILD | WS_CLIPCHILDREN,
                          rect, parent, id);
}

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id)
{
    if (rows < 1 || rows > 16 || cols < 1 || cols > 16 || m_hWnd)
        return FALSE;
    m_nRows = m_nMaxRows = rows;
    m_nCols = m_nMaxCols = cols;
    if (!CreateCommon(parent, CSize(0, 0), style & ~SPLS_DYNAMIC_SPLIT, id))
        return FALSE;
    return TRUE;
}

BOOL CSplitterWnd::Create(CWnd* parent, int maxRows, int maxCols, SIZE minPane, CCreateContext* context, DWORD style,
                          UINT id)
{
    if (maxRows < 1 || maxRows > 2 || maxCols < 1 || maxCols > 2 || !context || !context->m_pNewViewClass || m_hWnd)
        return FALSE;
    m_nMaxRows = maxRows;
    m_nMaxCols = maxCols;
    m_nRows = m_nCols = 1;
    m_pDynamicViewClass = context->m_pNewViewClass;
    if (!CreateCommon(parent, minPane, style | SPLS_DYNAMIC_SPLIT, id))
        return FALSE;
    if (!CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), context)) {
        DestroyWindow();
        return FALSE;
    }
    m_pColInfo[0].nIdealSize = m_pRowInfo[0].nIdealSize = -1;
    RecalcLayout();
    return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context)
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || GetPane(row, col) || !viewClass)
        return FALSE;
    CCreateContext fromActive;
    if (!context) {
        // Same document and frame as the pane that is active now.
        CView* old = dynamic_cast<CView*>(GetActivePane());
        if (old) {
            fromActive.m_pCurrentFrame = old->GetParentFrame();
            fromActive.m_pCurrentDoc = old->GetDocument();
            if (fromActive.m_pCurrentDoc)
                fromActive.m_pNewDocTemplate = fromActive.m_pCurrentDoc->GetDocTemplate();
        }
        context = &fromActive;
    }
    auto* pane = dynamic_cast<CWnd*>(viewClass->CreateObject());
    if (!pane)
        return FALSE;
    m_pColInfo[col].nIdealSize = initialSize.cx;
    m_pRowInfo[row].nIdealSize = initialSize.cy;
    // Views delete themselves when their creation fails.
    return pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(CPoint(0, 0), initialSize), this,
                        static_cast<UINT>(IdFromRowCol(row, col)), context);
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const
{
    current = m_pRowInfo[row].nCurSize;
    minimum = m_pRowInfo[row].nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    m_pRowInfo[row].nIdealSize = ideal;
    m_pRowInfo[row].nMinSize = minimum;
}

void CSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const
{
    current = m_pColInfo[col].nCurSize;
    minimum = m_pColInfo[col].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum)
{
    m_pColInfo[col].nIdealSize = ideal;
    m_pColInfo[col].nMinSize = minimum;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return pane ? CWnd::FromHandlePermanent(pane) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd* wnd, int* row, int* col)
{
    if (!wnd || ::GetParent(wnd->m_hWnd) != m_hWnd)
        return FALSE;
    int id = wnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    if (id < 0 || id >= 16 * 16 || id / 16 >= m_nRows || id % 16 >= m_nCols)
        return FALSE;
    if (row)
        *row = id / 16;
    if (col)
        *col = id % 16;
    return TRUE;
}

void CSplitterWnd::GetInsideRect(CRect& rect) const
{
    ::GetClientRect(m_hWnd, &rect);
    // The outer border of the panes.
    rect.InflateRect(-m_cxBorder, -m_cyBorder);
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd || !m_pColInfo)
        return;
    CRect inside;
    GetInsideRect(inside);
    LayoutRowCol(m_pColInfo, m_nCols, inside.Width(), m_cxSplitterGap);
    LayoutRowCol(m_pRowInfo, m_nRows, inside.Height(), m_cySplitterGap);
    HDWP positions = ::BeginDeferWindowPos(m_nRows * m_nCols);
    int y = inside.top;
    for (int row = 0; row < m_nRows; ++row) {
        int cy = m_pRowInfo[row].nCurSize;
        int x = inside.left;
        for (int col = 0; col < m_nCols; ++col) {
            int cx = m_pColInfo[col].nCurSize;
            if (CWnd* pane = GetPane(row, col)) {
                // Panes too small to see are hidden, not squeezed.
                bool show = cx > 0 && cy > 0;
                positions = ::DeferWindowPos(positions, pane->m_hWnd, nullptr, x, y, cx > 0 ? cx : 0, cy > 0 ? cy : 0,
                                             SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
            }
            x += cx + m_cxSplitterGap;
        }
        y += cy + m_cySplitterGap;
    }
    ::EndDeferWindowPos(positions);
    Invalidate();
}

int CSplitterWnd::ColumnLeft(int col) const
{
    CRect inside;
    GetInsideRect(inside);
    int x = inside.left;
    for (int i = 0; i < col; ++i)
        x += m_pColInfo[i].nCurSize + m_cxSplitterGap;
    return x;
}

int CSplitterWnd::RowTop(int row) const
{
    CRect inside;
    GetInsideRect(inside);
    int y = inside.top;
    for (int i = 0; i < row; ++i)
        y += m_pRowInfo[i].nCurSize + m_cySplitterGap;
    return y;
}

int CSplitterWnd::HitTest(CPoint point) const
{
    CRect inside;
    GetInsideRect(inside);
    if (!inside.PtInRect(point))
        return noHit;
    // Is the point in the gap after a row, or after a column?
    int row = -1, col = -1;
    for (int i = 0; i < m_nRows - 1; ++i) {
        int top = RowTop(i) + m_pRowInfo[i].nCurSize;
        if (point.y >= top && point.y < top + m_cySplitterGap)
            row = i;
    }
    for (int i = 0; i < m_nCols - 1; ++i) {
        int left = ColumnLeft(i) + m_pColInfo[i].nCurSize;
        if (point.x >= left && point.x < left + m_cxSplitterGap)
            col = i;
    }
    if (row >= 0 && col >= 0)
        return splitterIntersection1 + row * 15 + col;
    if (row >= 0)
        return vSplitterBar1 + row;
    if (col >= 0)
        return hSplitterBar1 + col;
    return noHit;
}

void CSplitterWnd::GetHitRect(int hit, CRect& rect)
{
    CRect inside;
    GetInsideRect(inside);
    if (hit >= vSplitterBar1 && hit <= vSplitterBar15) {
        int row = hit - vSplitterBar1;
        int top = RowTop(row) + m_pRowInfo[row].nCurSize;
        rect.SetRect(inside.left, top, inside.right, top + m_cySplitterGap);
        m_rectLimit.SetRect(inside.left, RowTop(row), inside.right, RowTop(row + 1) + m_pRowInfo[row + 1].nCurSize);
    } else if (hit >= hSplitterBar1 && hit <= hSplitterBar15) {
        int col = hit - hSplitterBar1;
        int left = ColumnLeft(col) + m_pColInfo[col].nCurSize;
        rect.SetRect(left, inside.top, left + m_cxSplitterGap, inside.bottom);
        m_rectLimit.SetRect(ColumnLeft(col), inside.top, ColumnLeft(col + 1) + m_pColInfo[col + 1].nCurSize,
                            inside.bottom);
    } else if (hit >= splitterIntersection1 && hit <= splitterIntersection225) {
        int row = (hit - splitterIntersection1) / 15, col = (hit - splitterIntersection1) % 15;
        int top = RowTop(row) + m_pRowInfo[row].nCurSize, left = ColumnLeft(col) + m_pColInfo[col].nCurSize;
        rect.SetRect(left, top, left + m_cxSplitterGap, top + m_cySplitterGap);
        m_rectLimit = inside;
    } else {
        rect.SetRectEmpty();
    }
}

void CSplitterWnd::SetSplitCursor(int hit)
{
    UINT id = 0;
    if (hit >= vSplitterBar1 && hit <= vSplitterBar15)
        id = AFX_IDC_VSPLITBAR;
    else if (hit >= hSplitterBar1 && hit <= hSplitterBar15)
        id = AFX_IDC_HSPLITBAR;
    else if (hit >= splitterIntersection1 && hit <= splitterIntersection225)
        id = AFX_IDC_SMALLARROWS;
    HCURSOR cursor = id ? AfxLoadFrameworkCursor(id) : ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    ::SetCursor(cursor);
}

void CSplitterWnd::StartTracking(int hit)
{
    if (hit == noHit)
        return;
    GetHitRect(hit, m_rectTracker);
    m_htTrack = hit;
    if (hit >= splitterIntersection1 && hit <= splitterIntersection225) {
        // Both bars move: the row bar is the second tracker.
        int row = (hit - splitterIntersection1) / 15, col = (hit - splitterIntersection1) % 15;
        CRect colBar, rowBar;
        GetHitRect(hSplitterBar1 + col, colBar);
        CRect colLimit = m_rectLimit;
        GetHitRect(vSplitterBar1 + row, rowBar);
        m_rectLimit.left = colLimit.left;
        m_rectLimit.right = colLimit.right;
        m_rectTracker = colBar;
        m_rectTracker2 = rowBar;
        m_bTracking2 = TRUE;
    }
    SetCapture();
    m_bTracking = TRUE;
    OnInvertTracker(m_rectTracker);
    if (m_bTracking2)
        OnInvertTracker(m_rectTracker2);
    SetSplitCursor(hit);
}

void CSplitterWnd::StopTracking(BOOL accept)
{
    if (!m_bTracking)
        return;
    ::ReleaseCapture();
    OnInvertTracker(m_rectTracker);
    if (m_bTracking2)
        OnInvertTracker(m_rectTracker2);
    m_bTracking = m_bTracking2 = FALSE;
    if (!accept)
        return;
    int hit = m_htTrack;
    if (hit >= vSplitterBar1 && hit <= vSplitterBar15) {
        TrackRowSize(m_rectTracker.top, hit - vSplitterBar1);
    } else if (hit >= hSplitterBar1 && hit <= hSplitterBar15) {
        TrackColumnSize(m_rectTracker.left, hit - hSplitterBar1);
    } else if (hit >= splitterIntersection1 && hit <= splitterIntersection225) {
        int row = (hit - splitterIntersection1) / 15, col = (hit - splitterIntersection1) % 15;
        TrackColumnSize(m_rectTracker.left, col);
        TrackRowSize(m_rectTracker2.top, row);
    }
    RecalcLayout();
}

void CSplitterWnd::TrackRowSize(int y, int row)
{
    int size = y - RowTop(row);
    m_pRowInfo[row].nIdealSize = size;
    if (size < m_pRowInfo[row].nMinSize) {
        // Too small: the row goes away (a dynamic splitter joins it).
        m_pRowInfo[row].nIdealSize = 0;
        if (GetStyle() & SPLS_DYNAMIC_SPLIT)
            DeleteRow(row);
    } else if (row + 1 < m_nRows &&
               m_pRowInfo[row].nCurSize + m_pRowInfo[row + 1].nCurSize < size + m_pRowInfo[row + 1].nMinSize) {
        if (GetStyle() & SPLS_DYNAMIC_SPLIT)
            DeleteRow(row + 1);
    }
}

void CSplitterWnd::TrackColumnSize(int x, int col)
{
    int size = x - ColumnLeft(col);
    m_pColInfo[col].nIdealSize = size;
    if (size < m_pColInfo[col].nMinSize) {
        m_pColInfo[col].nIdealSize = 0;
        if (GetStyle() & SPLS_DYNAMIC_SPLIT)
            DeleteColumn(col);
    } else if (col + 1 < m_nCols &&
               m_pColInfo[col].nCurSize + m_pColInfo[col + 1].nCurSize < size + m_pColInfo[col + 1].nMinSize) {
        if (GetStyle() & SPLS_DYNAMIC_SPLIT)
            DeleteColumn(col + 1);
    }
}

void CSplitterWnd::OnInvertTracker(const CRect& rect)
{
    CDC* dc = GetDC();
    CBrush* old = dc->SelectObject(GwGetHalftoneBrush());
    dc->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    dc->SelectObject(old);
    ReleaseDC(dc);
}

void CSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect)
{
    if (!dc) {
        RedrawWindow(rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    COLORREF face = ::GetSysColor(COLOR_BTNFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW),
             light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_3DDKSHADOW);
    CRect r = rect;
    switch (type) {
    case splitBorder:
        // Sunken: shadow outside, dark inside.
        dc->Draw3dRect(&r, shadow, light);
        r.InflateRect(-1, -1);
        dc->Draw3dRect(&r, dark, face);
        return;
    case splitBox:
        dc->Draw3dRect(&r, face, dark);
        r.InflateRect(-1, -1);
        dc->Draw3dRect(&r, light, shadow);
        r.InflateRect(-1, -1);
        break;
    case splitIntersection:
    case splitBar:
        break;
    }
    dc->FillSolidRect(&r, face);
}

void CSplitterWnd::DrawAllSplitBars(CDC* dc, int cxInside, int cyInside)
{
    CRect inside;
    GetInsideRect(inside);
    (void)cxInside;
    (void)cyInside;
    for (int row = 0; row < m_nRows - 1; ++row) {
        int top = RowTop(row) + m_pRowInfo[row].nCurSize;
        OnDrawSplitter(dc, splitBar, CRect(inside.left, top, inside.right, top + m_cySplitterGap));
    }
    for (int col = 0; col < m_nCols - 1; ++col) {
        int left = ColumnLeft(col) + m_pColInfo[col].nCurSize;
        OnDrawSplitter(dc, splitBar, CRect(left, inside.top, left + m_cxSplitterGap, inside.bottom));
    }
    for (int row = 0; row < m_nRows - 1; ++row)
        for (int col = 0; col < m_nCols - 1; ++col) {
            int top = RowTop(row) + m_pRowInfo[row].nCurSize, left = ColumnLeft(col) + m_pColInfo[col].nCurSize;
            OnDrawSplitter(dc, splitIntersection, CRect(left, top, left + m_cxSplitterGap, top + m_cySplitterGap));
        }
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The outer border around all panes, then the bars, then a border
    // around each pane.
    OnDrawSplitter(&dc, splitBorder, client);
    CRect inside;
    GetInsideRect(inside);
    DrawAllSplitBars(&dc, inside.Width(), inside.Height());
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED && cx > 0 && cy > 0)
        RecalcLayout();
}

LRESULT CSplitterWnd::OnLButtonDownMessage(WPARAM, LPARAM lParam)
{
    if (!m_bTracking)
        StartTracking(HitTest(CPoint(lParam)));
    return 0;
}

LRESULT CSplitterWnd::OnMouseMoveMessage(WPARAM, LPARAM lParam)
{
    CPoint point(lParam);
    if (!m_bTracking) {
        SetSplitCursor(HitTest(point));
        return 0;
    }
    // The tracker follows the mouse inside its limits.
    CRect moved = m_rectTracker;
    CRect moved2 = m_rectTracker2;
    if (m_htTrack >= vSplitterBar1 && m_htTrack <= vSplitterBar15) {
        int top = point.y - m_rectTracker.Height() / 2;
        top = top < m_rectLimit.top ? m_rectLimit.top : top;
        top = top > m_rectLimit.bottom - m_rectTracker.Height() ? m_rectLimit.bottom - m_rectTracker.Height() : top;
        moved.OffsetRect(0, top - m_rectTracker.top);
    } else {
        int left = point.x - m_rectTracker.Width() / 2;
        left = left < m_rectLimit.left ? m_rectLimit.left : left;
        left = left > m_rectLimit.right - m_rectTracker.Width() ? m_rectLimit.right - m_rectTracker.Width() : left;
        moved.OffsetRect(left - m_rectTracker.left, 0);
        if (m_bTracking2) {
            int top = point.y - m_rectTracker2.Height() / 2;
            top = top < m_rectLimit.top ? m_rectLimit.top : top;
            top = top > m_rectLimit.bottom - m_rectTracker2.Height() ? m_rectLimit.bottom - m_rectTracker2.Height() : top;
            moved2.OffsetRect(0, top - m_rectTracker2.top);
        }
    }
    if (moved != m_rectTracker) {
        OnInvertTracker(m_rectTracker);
        m_rectTracker = moved;
        OnInvertTracker(m_rectTracker);
    }
    if (m_bTracking2 && moved2 != m_rectTracker2) {
        OnInvertTracker(m_rectTracker2);
        m_rectTracker2 = moved2;
        OnInvertTracker(m_rectTracker2);
    }
    return 0;
}

LRESULT CSplitterWnd::OnLButtonUpMessage(WPARAM, LPARAM)
{
    StopTracking(TRUE);
    return 0;
}

LRESULT CSplitterWnd::OnSetCursorMessage(WPARAM wParam, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(wParam) == m_hWnd && LOWORD(lParam) == HTCLIENT)
        return TRUE;  // set by the mouse-move handler
    return DefWindowProc(WM_SETCURSOR, wParam, lParam);
}

LRESULT CSplitterWnd::OnKeyDownMessage(WPARAM wParam, LPARAM lParam)
{
    if (m_bTracking && wParam == VK_ESCAPE) {
        StopTracking(FALSE);
        return 0;
    }
    if (m_bTracking && wParam == VK_RETURN) {
        StopTracking(TRUE);
        return 0;
    }
    return DefWindowProc(WM_KEYDOWN, wParam, lParam);
}

LRESULT CSplitterWnd::OnCancelModeMessage(WPARAM wParam, LPARAM lParam)
{
    StopTracking(FALSE);
    return DefWindowProc(WM_CANCELMODE, wParam, lParam);
}

CWnd* CSplitterWnd::GetActivePane(int* row, int* col)
{
    CWnd* view = nullptr;
    CFrameWnd* frame = GetParentFrame();
    if (frame)
        view = frame->GetActiveView();
    if (!view)
        view = CWnd::FromHandlePermanent(::GetFocus());
    if (view && !IsChildPane(view, row, col))
        view = nullptr;
    return view;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* wnd)
{
    CWnd* pane = wnd ? wnd : GetPane(row, col);
    if (!pane)
        return;
    CFrameWnd* frame = GetParentFrame();
    CView* view = dynamic_cast<CView*>(pane);
    if (frame && view)
        frame->SetActiveView(view);
    else
        pane->SetFocus();
}

BOOL CSplitterWnd::SplitRow(int cyBefore)
{
    if (!(GetStyle() & SPLS_DYNAMIC_SPLIT) || m_nRows >= m_nMaxRows || !m_pDynamicViewClass)
        return FALSE;
    cyBefore -= m_cyBorder;
    int old = m_pRowInfo[m_nRows - 1].nCurSize;
    int newSize = old - cyBefore - m_cySplitterGap;
    if (cyBefore < m_pRowInfo[0].nMinSize || newSize < m_pRowInfo[m_nRows - 1].nMinSize)
        return FALSE;
    int row = m_nRows++;
    m_pRowInfo[row - 1].nIdealSize = cyBefore;
    m_pRowInfo[row].nIdealSize = newSize;
    for (int col = 0; col < m_nCols; ++col) {
        if (!CreateView(row, col, m_pDynamicViewClass, CSize(m_pColInfo[col].nCurSize, newSize), nullptr)) {
            for (int c = 0; c < col; ++c)
                if (CWnd* pane = GetPane(row, c))
                    pane->DestroyWindow();
            m_nRows--;
            return FALSE;
        }
    }
    RecalcLayout();
    return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int cxBefore)
{
    if (!(GetStyle() & SPLS_DYNAMIC_SPLIT) || m_nCols >= m_nMaxCols || !m_pDynamicViewClass)
        return FALSE;
    cxBefore -= m_cxBorder;
    int old = m_pColInfo[m_nCols - 1].nCurSize;
    int newSize = old - cxBefore - m_cxSplitterGap;
    if (cxBefore < m_pColInfo[0].nMinSize || newSize < m_pColInfo[m_nCols - 1].nMinSize)
        return FALSE;
    int col = m_nCols++;
    m_pColInfo[col - 1].nIdealSize = cxBefore;
    m_pColInfo[col].nIdealSize = newSize;
    for (int row = 0; row < m_nRows; ++row) {
        if (!CreateView(row, col, m_pDynamicViewClass, CSize(newSize, m_pRowInfo[row].nCurSize), nullptr)) {
            for (int r = 0; r < row; ++r)
                if (CWnd* pane = GetPane(r, col))
                    pane->DestroyWindow();
            m_nCols--;
            return FALSE;
        }
    }
    RecalcLayout();
    return TRUE;
}

void CSplitterWnd::DeleteRow(int row)
{
    if (m_nRows <= 1 || row < 0 || row >= m_nRows)
        return;
    // The active pane moves out of the row first.
    int activeRow = -1, activeCol = 0;
    if (GetActivePane(&activeRow, &activeCol) && activeRow == row)
        SetActivePane(row == 0 ? 1 : 0, activeCol);
    for (int col = 0; col < m_nCols; ++col) {
        if (CWnd* pane = GetPane(row, col))
            pane->DestroyWindow();
        // Panes below move up one row.
        for (int r = row + 1; r < m_nRows; ++r)
            if (CWnd* below = GetPane(r, col))
                below->SetDlgCtrlID(IdFromRowCol(r - 1, col));
    }
    for (int r = row; r < m_nRows - 1; ++r)
        m_pRowInfo[r] = m_pRowInfo[r + 1];
    m_nRows--;
    RecalcLayout();
}

void CSplitterWnd::DeleteColumn(int col)
{
    if (m_nCols <= 1 || col < 0 || col >= m_nCols)
        return;
    int activeRow = 0, activeCol = -1;
    if (GetActivePane(&activeRow, &activeCol) && activeCol == col)
        SetActivePane(activeRow, col == 0 ? 1 : 0);
    for (int row = 0; row < m_nRows; ++row) {
        if (CWnd* pane = GetPane(row, col))
            pane->DestroyWindow();
        for (int c = col + 1; c < m_nCols; ++c)
            if (CWnd* right = GetPane(row, c))
                right->SetDlgCtrlID(IdFromRowCol(row, c - 1));
    }
    for (int c = col; c < m_nCols - 1; ++c)
        m_pColInfo[c] = m_pColInfo[c + 1];
    m_nCols--;
    RecalcLayout();
}
