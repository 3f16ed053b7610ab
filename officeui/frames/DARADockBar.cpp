#include "officeui/frames/DARADockBar.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAReBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARADockBarRow.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CDARADockBar, CDARABaseControlBar)

BEGIN_MESSAGE_MAP(CDARADockBar, CDARABaseControlBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDARADockBar::CDARADockBar() = default;

CDARADockBar::~CDARADockBar()
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;)
        delete m_lstRows.GetNext(pos);
    m_lstRows.RemoveAll();
    m_dockedBars.RemoveAll();
}

BOOL CDARADockBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, DWORD dwControlBarStyle,
                          CCreateContext* pContext)
{
    return CreateEx(0, dwStyle, rect, pParentWnd, dwControlBarStyle, pContext);
}

BOOL CDARADockBar::CreateEx(DWORD /*dwIgnored*/, DWORD dwStyle, const RECT& /*rect*/, CWnd* pParentWnd,
                            DWORD dwControlBarStyle, CCreateContext* pContext)
{
    // Its own side is always one it may take.
    EnableDocking(GetEnabledAlignment() | (dwStyle & CBRS_ALIGN_ANY));
    const DWORD side = dwStyle & CBRS_ALIGN_ANY;
    SetCurrentAlignment(side);
    // Born as a line along its side of the parent's client area; rows
    // widen it toward the inside.
    CRect area(0, 0, 0, 0);
    if (pParentWnd && pParentWnd->GetSafeHwnd())
        pParentWnd->GetClientRect(&area);
    switch (side) {
    case CBRS_ALIGN_LEFT:
        area.right = 0;
        m_nSideId = AFX_IDW_DOCKBAR_LEFT;
        break;
    case CBRS_ALIGN_TOP:
        area.bottom = area.top;
        m_nSideId = AFX_IDW_DOCKBAR_TOP;
        break;
    case CBRS_ALIGN_RIGHT:
        area.left = area.right;
        m_nSideId = AFX_IDW_DOCKBAR_RIGHT;
        break;
    default:
        area.top = area.bottom;
        m_nSideId = AFX_IDW_DOCKBAR_BOTTOM;
        break;
    }
    m_dwControlBarStyle = dwControlBarStyle;
    if (pParentWnd && pParentWnd->IsFrameWnd())
        m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
    const DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CWnd::CreateEx(0, DARAGlobals().RegisterWindowClass(L"DARADockBar"), nullptr, windowStyle, area,
                          pParentWnd, m_nSideId, pContext);
}

BOOL CDARADockBar::CanAcceptBar(const CDARABaseControlBar* pBar) const
{
    // Toolbars and other bars that are not docking panes.
    return pBar && !pBar->IsDockingPane();
}

CSize CDARADockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        CDARADockBarRow* row = m_lstRows.GetNext(pos);
        if (!row->IsShown())
            continue;
        const CSize size = row->CalcRowSize(bStretch, bHorz);
        const int wanted = bHorz ? size.cy : size.cx;
        if (wanted > 0 && wanted != row->GetRowThickness())
            ResizeRow(row, wanted, FALSE);
    }
    // The rows have moved the window's inner edge: its size is the answer.
    CRect window(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetWindowRect(&window);
    return window.Size();
}

void CDARADockBar::AdjustLayout()
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        const auto& bars = m_lstRows.GetNext(pos)->GetBars();
        for (POSITION p = bars.GetHeadPosition(); p;)
            bars.GetNext(p)->AdjustLayout();
    }
}

CDARADockBarRow* CDARADockBar::GetRow(int nIndex) const
{
    POSITION pos = m_lstRows.FindIndex(nIndex);
    return pos ? m_lstRows.GetAt(pos) : nullptr;
}

int CDARADockBar::FindRowIndex(CDARADockBarRow* pRow) const
{
    // A bar in no row of this dock bar counts as in the first.
    int index = 0;
    for (POSITION pos = m_lstRows.GetHeadPosition(); pRow && pos; ++index)
        if (m_lstRows.GetNext(pos) == pRow)
            return index;
    return 0;
}

CDARADockBarRow* CDARADockBar::FindRowOfBar(const CDARAControlBar* pBar) const
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        CDARADockBarRow* row = m_lstRows.GetNext(pos);
        if (row->HasBar(pBar))
            return row;
    }
    return nullptr;
}

BOOL CDARADockBar::IsAnyBarDragging() const
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        const auto& bars = m_lstRows.GetNext(pos)->GetBars();
        for (POSITION p = bars.GetHeadPosition(); p;)
            if (bars.GetNext(p)->IsDragMode())
                return TRUE;
    }
    return FALSE;
}

int CDARADockBar::GetRowLength() const
{
    if (!GetSafeHwnd())
        return 0;
    CRect client;
    GetClientRect(&client);
    return IsHorizontal() ? client.Width() : client.Height();
}

// ---- rows ----

CDARADockBarRow* CDARADockBar::NewRow(int nOffset, int nThickness)
{
    auto* row = new CDARADockBarRow(this, nOffset, nThickness);
    if (!row->Create()) {
        delete row;
        return nullptr;
    }
    return row;
}

void CDARADockBar::ShiftRowsAfter(POSITION pos, int nDelta)
{
    if (!pos || nDelta == 0)
        return;
    m_lstRows.GetNext(pos);
    while (pos)
        m_lstRows.GetNext(pos)->MoveAcross(nDelta);
}

void CDARADockBar::ShiftRowsAfterInsert(POSITION pos)
{
    if (pos)
        ShiftRowsAfter(pos, m_lstRows.GetAt(pos)->GetRowThickness());
}

int CDARADockBar::ShiftRowsAfterRemove(POSITION pos, BOOL bForce)
{
    CDARADockBarRow* row = pos ? m_lstRows.GetAt(pos) : nullptr;
    if (!row || (!row->IsShown() && !bForce))
        return 0;
    ShiftRowsAfter(pos, -row->GetRowThickness());
    return row->GetRowThickness();
}

int CDARADockBar::ApplyRowResize(CDARADockBarRow* pRow, int nDelta)
{
    POSITION pos = m_lstRows.Find(pRow);
    if (!pos)
        return 0;
    pRow->ChangeThickness(nDelta);
    if (!pRow->IsShown())
        return 0;
    ShiftRowsAfter(pos, nDelta);
    return nDelta;
}

void CDARADockBar::ApplyRowVisibility(POSITION pos, BOOL bShow)
{
    if (bShow)
        ShiftRowsAfterInsert(pos);
    else
        ShiftRowsAfterRemove(pos, TRUE);
}

CDARADockBarRow* CDARADockBar::AddRow(POSITION posBefore, int nThickness)
{
    int offset = 0;
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos && pos != posBefore;)
        offset += m_lstRows.GetNext(pos)->GetThickness();
    ResizeDockBar(nThickness, TRUE);
    CDARADockBarRow* row = NewRow(offset, nThickness);
    if (!row) {
        // The dock bar grew for a row that does not exist: give it back.
        ResizeDockBar(-nThickness, TRUE);
        return nullptr;
    }
    if (posBefore) {
        ShiftRowsAfterInsert(m_lstRows.InsertBefore(posBefore, row));
        StoreRowIndexes();
    } else {
        m_lstRows.AddTail(row);
    }
    return row;
}

void CDARADockBar::StoreRowIndexes()
{
    int index = 0;
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos; ++index) {
        const auto& bars = m_lstRows.GetNext(pos)->GetBars();
        for (POSITION p = bars.GetHeadPosition(); p;)
            bars.GetNext(p)->StoreDockValue(index);
    }
}

void CDARADockBar::RemoveRow(CDARADockBarRow* pRow)
{
    // A row that is not here takes no room here.
    POSITION pos = m_lstRows.Find(pRow);
    if (!pos)
        return;
    if (pRow->IsShown())
        ResizeDockBar(-pRow->GetRowThickness(), TRUE);
    ShiftRowsAfterRemove(pos, FALSE);
    m_lstRows.RemoveAt(pos);
    delete pRow;
    StoreRowIndexes();
}

int CDARADockBar::ResizeRow(CDARADockBarRow* pRow, int nNewThickness, BOOL bAdjustLayout)
{
    if (!pRow)
        return 0;
    const int delta = nNewThickness - pRow->GetRowThickness();
    // A row holding bars, shown or not, is never made thinner than they need.
    if (delta < 0 && !pRow->IsEmpty()) {
        const BOOL horz = IsHorizontal();
        const CSize least = pRow->CalcRowSize(TRUE, horz);
        if (nNewThickness < (horz ? least.cy : least.cx))
            return 0;
    }
    // The frame is laid out again when asked, even when the dock bar's
    // thickness stays (a hidden row, or no change).
    const int applied = ApplyRowResize(pRow, delta);
    ResizeDockBar(applied, bAdjustLayout);
    return applied;
}

void CDARADockBar::ShowRow(CDARADockBarRow* pRow, BOOL bShow, BOOL bAdjustLayout)
{
    POSITION pos = m_lstRows.Find(pRow);
    if (!pos)
        return;
    // The row's shown state has changed already; its own thickness moves
    // the rows after it and the dock bar's edge.
    ApplyRowVisibility(pos, bShow);
    const int thickness = pRow->GetRowThickness();
    ResizeDockBar(bShow ? thickness : -thickness, bAdjustLayout);
}

void CDARADockBar::SwapRows(CDARADockBarRow* pFirst, CDARADockBarRow* pSecond)
{
    POSITION posFirst = m_lstRows.Find(pFirst);
    POSITION posSecond = m_lstRows.Find(pSecond);
    if (!posFirst || !posSecond || pFirst == pSecond)
        return;
    POSITION walk = posFirst;
    const BOOL secondAfter = GetNextVisibleRow(walk, TRUE) == pSecond;
    walk = posFirst;
    const BOOL secondBefore = !secondAfter && GetNextVisibleRow(walk, FALSE) == pSecond;
    if (!secondAfter && !secondBefore)
        return;
    m_lstRows.SetAt(posFirst, pSecond);
    m_lstRows.SetAt(posSecond, pFirst);
    const int sign = secondAfter ? 1 : -1;
    pSecond->MoveAcross(-sign * pFirst->GetThickness());
    pFirst->MoveAcross(sign * pSecond->GetThickness());
    StoreRowIndexes();
    UpdateVirtualRects();
}

CDARADockBarRow* CDARADockBar::GetNextVisibleRow(POSITION& pos, BOOL bForward) const
{
    if (pos) {
        if (bForward)
            m_lstRows.GetNext(pos);
        else
            m_lstRows.GetPrev(pos);
    } else {
        pos = bForward ? m_lstRows.GetHeadPosition() : m_lstRows.GetTailPosition();
    }
    while (pos) {
        POSITION at = pos;
        CDARADockBarRow* row = bForward ? m_lstRows.GetNext(pos) : m_lstRows.GetPrev(pos);
        if (row->IsShown()) {
            pos = at;
            return row;
        }
    }
    pos = nullptr;
    return nullptr;
}

CDARADockBarRow* CDARADockBar::RowFromPoint(CPoint ptScreen, BOOL& bBefore) const
{
    bBefore = FALSE;
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        CDARADockBarRow* row = m_lstRows.GetNext(pos);
        if (!row->IsShown())
            continue;
        CRect rect;
        row->GetScreenRect(rect);
        if (rect.PtInRect(ptScreen))
            return row;
    }
    CRect window;
    GetWindowRect(&window);
    bBefore = IsHorizontal() ? ptScreen.y < window.top : ptScreen.x < window.left;
    return nullptr;
}

CDARADockBarRow* CDARADockBar::RowFromClientPoint(CPoint ptClient, BOOL& bBefore) const
{
    ClientToScreen(&ptClient);
    return RowFromPoint(ptClient, bBefore);
}

BOOL CDARADockBar::SetWindowPosRect(const CWnd* pWndInsertAfter, const CRect& rect, UINT nFlags)
{
    return CWnd::SetWindowPos(pWndInsertAfter, rect.left, rect.top, rect.Width(), rect.Height(),
                              nFlags | SWP_NOACTIVATE);
}

void CDARADockBar::MoveInnerEdge(CRect& rect, DWORD dwSide, int nDelta)
{
    switch (dwSide) {
    case CBRS_ALIGN_LEFT:
        rect.right += nDelta;
        break;
    case CBRS_ALIGN_TOP:
        rect.bottom += nDelta;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left -= nDelta;
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top -= nDelta;
        break;
    default:
        break;
    }
}

void CDARADockBar::ResizeDockBar(int nDelta, BOOL bAdjustLayout)
{
    if (nDelta != 0 && GetSafeHwnd()) {
        CRect rect;
        GetWindowRect(&rect);
        if (CWnd* parent = GetParent())
            parent->ScreenToClient(&rect);
        MoveInnerEdge(rect, GetCurrentAlignment() & CBRS_ALIGN_ANY, nDelta);
        MoveWindow(rect, TRUE, nullptr);
    }
    if (bAdjustLayout)
        RecalcFrameLayout();
}

void CDARADockBar::RecalcFrameLayout()
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // A dialog lays out nothing of its own: the library learns that its
    // bars live in a dialog.
    if (parent->IsKindOf(RUNTIME_CLASS(CDialog))) {
        CDARAGlobalUtils::Instance().m_bDialogApp = TRUE;
        return;
    }
    // Each kind of frame places its docked bars its own way.
    if (auto* frame = DYNAMIC_DOWNCAST(CDARAFrameWnd, parent))
        frame->AdjustDockingLayout();
    else if (auto* mdiFrame = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, parent))
        mdiFrame->AdjustDockingLayout();
    else if (auto* inPlace = DYNAMIC_DOWNCAST(CDARAOleIPFrameWnd, parent))
        inPlace->AdjustDockingLayout();
    else if (auto* docInPlace = DYNAMIC_DOWNCAST(CDARAOleDocIPFrameWnd, parent))
        docInPlace->AdjustDockingLayout();
    else if (auto* container = DYNAMIC_DOWNCAST(CDARAOleCntrFrameWnd, parent))
        container->AdjustDockingLayout();
    else if (auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, parent))
        child->AdjustDockingLayout();
    else if (parent->IsFrameWnd())
        static_cast<CFrameWnd*>(parent)->RecalcLayout();
    else
        AdjustDockingLayout();
}

// ---- docking ----

CDARADockBarRow* CDARADockBar::RecentRowOf(CDARAControlBar* pBar, DARA_DOCK_METHOD dockMethod, LPCRECT lpRect,
                                          int nThickness, BOOL& bBefore, CRect& rectTarget)
{
    CDARARecentDockInfo& recent = pBar->GetRecentDockInfo();
    CRect recentRect = recent.RecentRect(TRUE);
    CDARADockBarRow* row = nullptr;
    if (dockMethod == DM_DBL_CLICK && recent.m_pRecentDockBarRow && m_lstRows.Find(recent.m_pRecentDockBarRow))
        row = recent.m_pRecentDockBarRow;
    const int index = std::max(0, recent.m_nRecentRowIndex);
    const int count = GetRowCount();
    if (row) {
        // Still here: that row, and the bar goes where the caller says (the
        // row's start when it says nothing).
        if (lpRect)
            rectTarget = *lpRect;
        else
            rectTarget.SetRectEmpty();
        return row;
    }
    if (CDARADockManager::s_bRestoringDockState) {
        // A saved index past any sane count is not followed.
        if (index <= kMaxRestoredRowIndex) {
            for (int i = count; i <= index; ++i)
                if (!AddRow(nullptr, nThickness))
                    break;
            row = GetRow(index);
        }
    } else if (dockMethod == DM_DBL_CLICK) {
        if (index < count) {
            row = GetRow(index);
            bBefore = TRUE;
        } else if (!recentRect.IsRectEmpty()) {
            row = RowFromClientPoint(recentRect.TopLeft(), bBefore);
        }
    } else if (lpRect) {
        // The corner of the given rectangle, in this dock bar's client
        // coordinates, picks the row; the bar then takes its recent place.
        row = RowFromClientPoint(CRect(*lpRect).TopLeft(), bBefore);
    }
    if (!row)
        row = AddRow(nullptr, nThickness);
    rectTarget = recentRect;
    ClientToScreen(&rectTarget);
    return row;
}

void CDARADockBar::DockBar(CDARAControlBar* pBar, DARA_DOCK_METHOD dockMethod, LPCRECT lpRect)
{
    if (!pBar || m_dockedBars.Find(pBar) || FindRowOfBar(pBar))
        return;
    const BOOL horz = IsHorizontal();
    const CSize size = pBar->CalcFixedLayout(FALSE, horz);
    const int thickness = horz ? size.cy : size.cx;

    CDARADockBarRow* row = nullptr;
    BOOL before = FALSE;
    CRect target;
    target.SetRectEmpty();
    pBar->SetParentDockBar(this);
    if (dockMethod == DM_MOUSE) {
        CPoint cursor;
        CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
        if (lpRect)
            target = *lpRect;
        row = RowFromPoint(cursor, before);
    } else if (dockMethod == DM_DBL_CLICK || dockMethod == DM_RECT) {
        row = RecentRowOf(pBar, dockMethod, lpRect, thickness, before, target);
    }
    // A bar that keeps a row to itself, or a row that is kept so, takes a
    // new row next to the chosen one.
    if (row && (row->HasExclusiveBar() || (!pBar->CanShareRow() && !row->IsEmpty()))) {
        POSITION at = m_lstRows.Find(row);
        if (!before)
            m_lstRows.GetNext(at);
        row = AddRow(at, thickness);
    } else if (!row) {
        row = AddRow(before ? m_lstRows.GetHeadPosition() : nullptr, thickness);
    }
    if (!row) {
        pBar->SetParentDockBar(nullptr);
        return;
    }
    row->PlaceBar(pBar, dockMethod, target.IsRectEmpty() ? nullptr : &target, FALSE);
    StoreRowIndexes();
    // A bar that laid itself out anew once in the row sets the row's
    // thickness by its new size.
    const CSize placed = pBar->CalcFixedLayout(FALSE, horz);
    if (placed != size)
        ResizeRow(row, horz ? placed.cy : placed.cx, TRUE);
    m_dockedBars.AddTail(pBar);
    // Shown first: the frame's layout passes over a hidden dock bar.
    ShowWindow(SW_SHOW);
    RecalcFrameLayout();
}

BOOL CDARADockBar::DockBarBefore(CDARAControlBar* pBar, CDARAControlBar* pReference)
{
    CDARADockBarRow* row = pReference ? FindRowOfBar(pReference) : nullptr;
    if (!pBar || !row || pBar == pReference || !GetSafeHwnd())
        return FALSE;
    if (pBar->GetParentDockBar())
        pBar->UndockControlBar(TRUE);
    const BOOL horz = IsHorizontal();
    const CSize size = pBar->CalcFixedLayout(FALSE, horz);
    // Just before the reference with the library's gap; the row then pushes
    // the two apart and back inside.
    CRect reference;
    pReference->GetWindowRect(&reference);
    ScreenToClient(&reference);
    CRect target = horz ? CRect(reference.left - size.cx - 10, reference.top, reference.left - 10, reference.bottom)
                        : CRect(reference.left, reference.top - size.cy - 10, reference.right, reference.top - 10);
    ClientToScreen(&target);
    pBar->PrepareToDock(this, DM_RECT);
    // Taking the new parent drops the dock bar the bar was told; it must
    // know it, or it could never leave its row again.
    pBar->SetParentDockBar(this);
    row->m_bLayoutHiddenBars = TRUE;
    row->PlaceBar(pBar, DM_RECT, &target, FALSE);
    StoreRowIndexes();
    if (POSITION at = m_dockedBars.Find(pReference))
        m_dockedBars.InsertBefore(at, pBar);
    else
        m_dockedBars.AddTail(pBar);
    RecalcFrameLayout();
    UpdateVirtualRects();
    row->m_bLayoutHiddenBars = FALSE;
    return TRUE;
}

BOOL CDARADockBar::ReplaceDockedBar(CDARABaseControlBar* pOld, CDARABaseControlBar* pNew)
{
    POSITION at = m_dockedBars.Find(pOld);
    if (!at || !pNew)
        return FALSE;
    if (pNew == pOld)
        return TRUE;
    if (POSITION already = m_dockedBars.Find(pNew))
        m_dockedBars.RemoveAt(already);
    m_dockedBars.SetAt(at, pNew);
    return TRUE;
}

void CDARADockBar::UndockBar(CDARAControlBar* pBar, BOOL /*bUnused*/)
{
    if (POSITION pos = m_dockedBars.Find(pBar))
        m_dockedBars.RemoveAt(pos);
    if (CDARADockBarRow* row = FindRowOfBar(pBar))
        row->TakeOutBar(pBar);
    if (pBar && pBar->GetParentDockBar() == this) {
        pBar->SetParentDockBar(nullptr);
        pBar->SetDockBarRow(nullptr);
    }
}

BOOL CDARADockBar::ShowDockedBar(CDARABaseControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, pBar);
    CDARADockBarRow* row = bar ? FindRowOfBar(bar) : nullptr;
    return row && row->ShowBarInRow(bar, bShow, bDelay);
}

void CDARADockBar::ShowControlBar(CDARABaseControlBar* pBar, BOOL bShow, BOOL bDelay, BOOL /*bActivate*/)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    if (!ShowDockedBar(pBar, bShow, bDelay))
        pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    // The rows' thickness follows the bars left shown.
    if (!bDelay)
        RecalcFrameLayout();
}

BOOL CDARADockBar::DragBar(CDARAControlBar* pBar, int dx, int dy)
{
    CDARADockBarRow* row = FindRowOfBar(pBar);
    if (!row)
        return FALSE;
    CRect rect;
    pBar->GetVirtualRect(rect);
    if (pBar->CanFloat() && pBar->IsChangeState(kFloatSensitivity, nullptr)) {
        pBar->FloatControlBar(rect, DM_MOUSE, true);
        return TRUE;
    }
    CRect band;
    row->GetScreenRect(band);
    const BOOL horz = IsHorizontal();
    BOOL before = FALSE;
    CDARADockBarRow* target = RowFromPoint(rect.CenterPoint(), before);
    const int across = horz ? std::min(band.bottom - rect.bottom, band.top - rect.top)
                            : std::min(band.right - rect.right, band.left - rect.left);
    const int barThickness = horz ? rect.Height() : rect.Width();
    if (std::abs(across) <= barThickness * 2 / 3) {
        // Along the row: the bars that move go in one batch.
        HDWP hdwp = ::BeginDeferWindowPos(static_cast<int>(row->GetBars().GetCount()));
        hdwp = row->DragInRow(pBar, dx, dy, TRUE, hdwp);
        if (hdwp)
            ::EndDeferWindowPos(hdwp);
        return FALSE;
    }
    if (row->GetBars().GetCount() > 1 && across < row->GetThickness()) {
        // Pulled out of a shared row: a row of its own on that side.
        POSITION rowPos = m_lstRows.Find(row);
        row->TakeOutBar(pBar);
        // Up (left): before its row; down (right): before the next visible
        // row, or last.
        POSITION at = rowPos;
        if (across < 0)
            GetNextVisibleRow(at, TRUE);
        CDARADockBarRow* newRow = AddRow(at, barThickness);
        (newRow ? newRow : row)->PlaceBarFromOtherRow(pBar, DM_MOUSE);
        StoreRowIndexes();
        // The frame laid the dock bar out before the row existed.
        AdjustDockingLayout();
        return FALSE;
    }
    if (!target || target == row)
        return FALSE;
    SetRedraw(FALSE);
    if (row->HasExclusiveBar()) {
        SwapRows(target, row);
    } else if (target->HasExclusiveBar()) {
        SwapRows(row, target);
    } else {
        row->TakeOutBar(pBar);  // may delete the row
        target->PlaceBarFromOtherRow(pBar, DM_MOUSE);
        StoreRowIndexes();
    }
    pBar->m_bFlagA = 1;
    AdjustDockingLayout();
    SetRedraw(TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return FALSE;
}

void CDARADockBar::RelayoutAfterResize(const CRect& rectNew)
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    if (rectNew.Width() == client.Width() && rectNew.Height() == client.Height()) {
        for (POSITION pos = m_lstRows.GetHeadPosition(); pos;)
            m_lstRows.GetNext(pos)->RelayoutBars();
        return;
    }
    // Each row adapts to the change of either extent: a change of the
    // width from the right edge, one of the height from the bottom.
    const int dx = rectNew.Width() - client.Width();
    const int dy = rectNew.Height() - client.Height();
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        CDARADockBarRow* row = m_lstRows.GetNext(pos);
        if (dx != 0)
            row->AdaptToLength(rectNew, WMSZ_RIGHT, dx > 0, std::abs(dx));
        if (dy != 0)
            row->AdaptToLength(rectNew, WMSZ_BOTTOM, dy > 0, std::abs(dy));
    }
}

void CDARADockBar::UpdateVirtualRects()
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;)
        m_lstRows.GetNext(pos)->UpdateVirtualRects();
}

CDARAControlBar* CDARADockBar::FindBarById(UINT nID) const
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        const auto& bars = m_lstRows.GetNext(pos)->GetBars();
        for (POSITION p = bars.GetHeadPosition(); p;) {
            CDARAControlBar* bar = bars.GetNext(p);
            if (bar->GetSafeHwnd() && static_cast<UINT>(bar->GetDlgCtrlID()) == nID)
                return bar;
            if (auto* reBar = DYNAMIC_DOWNCAST(CDARAReBar, bar))
                if (CDARAControlBar* inside = reBar->FindChildBar(nID))
                    return inside;
        }
    }
    return nullptr;
}

CDARABaseControlBar* CDARADockBar::BarFromPoint(CPoint ptScreen) const
{
    for (POSITION pos = m_dockedBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CDARABaseControlBar*>(m_dockedBars.GetNext(pos));
        CRect rect;
        if (bar->GetSafeHwnd()) {
            bar->GetWindowRect(&rect);
            if (rect.PtInRect(ptScreen))
                return bar;
        }
    }
    return nullptr;
}

void CDARADockBar::CollectBars(CObList& list) const
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        const auto& bars = m_lstRows.GetNext(pos)->GetBars();
        for (POSITION p = bars.GetHeadPosition(); p;)
            list.AddTail(bars.GetNext(p));
    }
}

void CDARADockBar::OnContextMenu(CWnd* /*pWnd*/, CPoint point)
{
    // Not while the toolbars are customized, a menu is open or a bar is
    // being dragged.
    if (CDARAToolBar::s_bCustomizing || CDARAFrameImpl::GetActivePopupMenu() || IsAnyBarDragging())
        return;
    CWnd* frame = CDARAFrameImpl::GetTopLevelFrameOverride();
    if (!frame)
        frame = GetTopLevelFrame();
    OnShowFrameContextMenu(frame, point);
}

void CDARADockBar::OnDestroy()
{
    // The dock manager must not keep a dock bar whose window is gone.
    RemoveControlBarFromDockManager(this, FALSE, FALSE);
    CDARABaseControlBar::OnDestroy();
}

void CDARADockBar::OnPaint()
{
    // Nothing is drawn on the dock bar itself; the background is erased.
    PAINTSTRUCT ps;
    BeginPaint(&ps);
    EndPaint(&ps);
}

BOOL CDARADockBar::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CDARAVisualManager::GetInstance()->OnFillBarBackground(pDC, this, client, client, FALSE);
    return TRUE;
}
