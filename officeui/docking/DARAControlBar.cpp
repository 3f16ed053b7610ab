/*
 * Lets a bar sit in a row of a dock bar, be a tab or float in a mini frame, and moves it between
 * these by changing its parent window. The mouse handlers run the drag; its release docks the bar
 * through DockControlBarStandard or floats it through FloatControlBar. m_pParentDockBar and
 * m_pDockBarRow tell where it is docked, m_rectVirtual holds the place and size it wants in parent
 * coordinates, and m_recentDockInfo holds the places to go back to. SaveState and LoadState keep
 * those records in the registry, and SetDockState then moves the bar to match them.
 */
#include "officeui/docking/DARAControlBar.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAReBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/frames/DARADockBarRow.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/docking/DARASmartDocking.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARADockingCBWrapper.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/frames/DARAOleFrames.h"

IMPLEMENT_DYNCREATE(CDARAControlBar, CDARABaseControlBar)

CString CDARAControlBar::s_strControlBarRegSection = L"VAVControlBars";
// Shows the bar menu and returns the chosen command. While it is null OnShowControlBarMenu answers
// FALSE and OnContextMenu turns to the frame's menu.
UINT (*CDARAControlBar::s_pfnTrackBarMenu)(CMenu&, CPoint, CWnd*) = nullptr;

BEGIN_MESSAGE_MAP(CDARAControlBar, CDARABaseControlBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_NCDESTROY()
    ON_WM_CONTEXTMENU()
    ON_WM_CANCELMODE()
    ON_WM_CHAR()
    ON_WM_DESTROY()
    ON_WM_STYLECHANGED()
END_MESSAGE_MAP()

CDARAControlBar::CDARAControlBar()
    : m_pMiniFrameRTC(RUNTIME_CLASS(CDARAMiniFrameWnd)), m_recentDockInfo(this)
{
}

CDARAControlBar::~CDARAControlBar()
{
    // The block is given back with free, so whatever sets m_pData has to allocate it with malloc
    // or its kin.
    if (m_pData)
        free(m_pData);
    m_recentDockInfo.m_recentSliderInfo.ReleaseContainers();
    m_recentDockInfo.m_recentMiniFrameInfo.ReleaseContainers();
}

// Decided from the window chain alone: the parent must be a tab window inside a tabbed bar or
// tabbed toolbar, or a wrapper whose own parent is a tab window. No flag is stored, so the answer
// follows each parent change at once.
BOOL CDARAControlBar::IsTabbed() const
{
    CWnd* parent = GetParent();
    if (!parent)
        return FALSE;
    if (parent->IsKindOf(RUNTIME_CLASS(CDARABaseTabWnd))) {
        CWnd* grand = parent->GetParent();
        return grand && (grand->IsKindOf(RUNTIME_CLASS(CDARABaseTabbedBar)) ||
                         grand->IsKindOf(RUNTIME_CLASS(CDARATabbedToolbar)));
    }
    // A wrapped bar is a tab through its wrapper.
    if (parent->IsKindOf(RUNTIME_CLASS(CDARADockingCBWrapper))) {
        CWnd* grand = parent->GetParent();
        return grand && grand->IsKindOf(RUNTIME_CLASS(CDARABaseTabWnd));
    }
    return FALSE;
}

BOOL CDARAControlBar::CanBeDocked(CDARABaseControlBar* pDockBar) const
{
    // Alignments are bit masks and one shared bit is enough: a bar that allows top and bottom may
    // enter a top dock bar but not a left one. A bar with no enabled alignment can dock nowhere.
    return pDockBar && (pDockBar->GetCurrentAlignment() & GetEnabledAlignment()) != 0;
}

BOOL CDARAControlBar::CanBeTabbedDocument() const
{
    auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, GetDockSite());
    return !IsAutoHideMode() && mdi && mdi->AreMDITabs();
}

// How much the bar may still grow along its length before it reaches the size it wants. A
// horizontal bar 200 wide with a virtual width of 260 answers 60; one already at or above its
// wanted size answers 0.
int CDARAControlBar::GetAvailableExpandSize() const
{
    CRect window;
    GetWindowRect(&window);
    const int wanted = IsHorizontal() ? m_rectVirtual.Width() : m_rectVirtual.Height();
    const int current = IsHorizontal() ? window.Width() : window.Height();
    return wanted > current ? wanted - current : 0;
}

int CDARAControlBar::GetAvailableStretchSize() const
{
    CRect window;
    GetWindowRect(&window);
    CSize minimum;
    GetMinSize(minimum);
    return IsHorizontal() ? window.Width() - minimum.cx : window.Height() - minimum.cy;
}

void CDARAControlBar::CopyState(CDARAControlBar* pOrgBar)
{
    if (!pOrgBar)
        return;
    CDARABaseControlBar::CopyState(pOrgBar);
    m_bBarFlag1 = pOrgBar->m_bBarFlag1;
    m_bBarFlag2 = pOrgBar->m_bBarFlag2;
    m_bBarFlag3 = pOrgBar->m_bBarFlag3;
    pOrgBar->GetMinSize(m_sizeMin);
    m_recentDockInfo = pOrgBar->m_recentDockInfo;
    m_rectSavedDockedRect = pOrgBar->m_rectSavedDockedRect;
    m_bRecentFloatingState = pOrgBar->m_bRecentFloatingState;
}

void CDARAControlBar::GetPaneName(CString& strName) const
{
    if (GetSafeHwnd())
        strName = GetWindowText();
}

void CDARAControlBar::PrepareToDock(CDARABaseControlBar* pDockBar, DARA_DOCK_METHOD dockMethod)
{
    // The dock bar it leaves gives up its row first: the parent change
    // below only asks the new one, and the old row would keep its band.
    if (m_pParentDockBar && m_pParentDockBar != pDockBar)
        m_pParentDockBar->UndockBar(this);
    m_pParentDockBar = DYNAMIC_DOWNCAST(CDARADockBar, pDockBar);
    ChangeParentForDock(pDockBar, dockMethod);
    // Docking clears CBRS_FLOATING and sets all four border bits. CalcInsideRect reads both: the
    // borders each take a pixel, and a bar with CBRS_GRIPPER gets its gripper strip back.
    m_dwStyle = (m_dwStyle & ~(CBRS_BORDER_ANY | CBRS_FLOATING)) | CBRS_BORDER_ANY;
    if (pDockBar)
        SetCurrentAlignment(pDockBar->GetCurrentAlignment());
}

BOOL CDARAControlBar::DockByMouse(CDARABaseControlBar* pDockBar)
{
    if (!OnBeforeDock(&pDockBar, nullptr, DM_MOUSE))
        return FALSE;
    if (!Dock(pDockBar, nullptr, DM_MOUSE))
        return FALSE;
    OnAfterDock(pDockBar, nullptr, DM_MOUSE);
    return TRUE;
}

// Takes a screen rectangle, moves the window there and answers the change in size. Unless
// bForceMove is set, the rectangle is first widened to the bar's minimum size.
CSize CDARAControlBar::MoveControlBar(CRect rectNew, BOOL bForceMove)
{
    CRect window;
    GetWindowRect(&window);
    if (!bForceMove) {
        CSize minimum;
        GetMinSize(minimum);
        if (rectNew.Width() < minimum.cx) {
            // When only the left edge was moved, the right edge stays put and the left one gives
            // way. With the window at 100 to 300, a minimum of 80 and a request of 250 to 300,
            // left becomes 220. The height is handled likewise with top and bottom.
            if (rectNew.left == window.left || rectNew.right != window.right)
                rectNew.right = window.left + minimum.cx;
            else
                rectNew.left = window.right - minimum.cx;
        }
        if (rectNew.Height() < minimum.cy) {
            if (rectNew.top == window.top || rectNew.bottom != window.bottom)
                rectNew.bottom = window.top + minimum.cy;
            else
                rectNew.top = window.bottom - minimum.cy;
        }
    }
    CRect local = rectNew;
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&local);
    MoveWindow(local, TRUE, nullptr);
    return CSize(rectNew.Width() - window.Width(), rectNew.Height() - window.Height());
}

// Grows the bar at most to its virtual size, shrinks it at most to its minimum, and answers the
// amount really applied. A request of 50 with 30 available gives 30; a request of -50 with 20 to
// spare gives -20. The limits are measured along the bar's orientation, so bVert has to agree with
// it.
int CDARAControlBar::StretchControlBar(int nStretchSize, BOOL bVert)
{
    if (nStretchSize > 0) {
        const int available = GetAvailableExpandSize();
        if (available == 0)
            return 0;
        nStretchSize = std::min(nStretchSize, available);
    } else if (nStretchSize < 0) {
        nStretchSize = std::max(nStretchSize, -GetAvailableStretchSize());
    }
    if (nStretchSize == 0)
        return 0;
    CRect rect;
    GetWindowRect(&rect);
    if (bVert)
        rect.bottom += nStretchSize;
    else
        rect.right += nStretchSize;
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    OnBeforeStretch(nStretchSize);
    MoveWindow(rect, TRUE, nullptr);
    OnAfterStretch(nStretchSize);
    return nStretchSize;
}

// The result and bWasDocked together tell OnLButtonUp one of three outcomes. The bar with FALSE
// means it stays where it is, the bar with TRUE means it has docked elsewhere, and null means the
// caller should float it. Holding Ctrl gives null at once, so a drop then never docks.
CDARABaseControlBar* CDARAControlBar::DockControlBarStandard(BOOL& bWasDocked)
{
    bWasDocked = FALSE;
    // Answering the bar itself would tell the outline drag that the bar
    // docked where it was, so a toolbar dragged out of its dock bar could
    // never float. Dropped inside its own dock bar it stays; over another
    // dock bar that takes it, it docks there; anywhere else nothing docked
    // it and the caller floats it where the outline was.
    if (::GetKeyState(VK_CONTROL) < 0)
        return nullptr;
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    if (m_pParentDockBar) {
        CRect dock;
        m_pParentDockBar->GetWindowRect(&dock);
        if (dock.PtInRect(cursor))
            return this;
    }
    CDARABaseControlBar* target =
        ControlBarFromPoint(cursor, CDARADockManager::s_nDockSensitivity, false, RUNTIME_CLASS(CDARADockBar));
    // The search reaches s_nDockSensitivity beyond a dock bar, so the bar's own dock bar can be
    // found although the cursor has left it. That counts as dragged out, hence the comparison.
    if (!target || target == m_pParentDockBar || !CanBeDocked(target))
        return nullptr;
    bWasDocked = DockControlBar(target, nullptr, DM_STANDARD);
    return bWasDocked ? this : nullptr;
}

// Answers whether the drag has gone far enough to change the bar's state: a docked bar should
// leave its dock bar, an undocked one should enter the dock bar found near the cursor. That dock
// bar is handed out through ppTargetBar even when the answer is FALSE.
BOOL CDARAControlBar::IsChangeState(int nOffset, CDARABaseControlBar** ppTargetBar) const
{
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    CDARABaseControlBar* target =
        ControlBarFromPoint(cursor, nOffset, false, RUNTIME_CLASS(CDARADockBar));
    if (ppTargetBar)
        *ppTargetBar = target;

    if (m_pParentDockBar) {
        CRect dock;
        m_pParentDockBar->GetWindowRect(&dock);
        CRect virt;
        GetVirtualRect(virt);
        CRect overlap;
        if (!overlap.IntersectRect(&virt, &dock))
            return TRUE;
        if (dock.PtInRect(cursor))
            return FALSE;
        const BOOL horizontal = m_pParentDockBar->IsHorizontal();
        const int before = horizontal ? dock.left - virt.left : dock.top - virt.top;
        const int after = horizontal ? virt.right - dock.right : virt.bottom - dock.bottom;
        // A docked bar may stick out by twice nOffset at either end before it comes loose. With
        // nOffset 8 an overhang of 12 still holds and one of 20 lets go. This test is reached only
        // when the cursor is outside the dock bar but the rectangles still overlap.
        if (before <= 2 * nOffset && after <= 2 * nOffset)
            return FALSE;
        return TRUE;
    }

    if (!target || !CanBeDocked(target))
        return FALSE;
    CRect rectTarget;
    target->GetWindowRect(&rectTarget);
    if (rectTarget.PtInRect(cursor))
        return TRUE;
    CRect window;
    GetWindowRect(&window);
    // A bar without extent cannot say how far in the cursor holds it.
    if (window.Width() <= 0 || window.Height() <= 0)
        return FALSE;
    // d is the distance from the cursor to the target, and f the share of the bar that lies
    // between the cursor and the bar's edge facing the target.
    double d = 0, f = 0;
    if (cursor.x < rectTarget.left) {
        d = rectTarget.left - cursor.x;
        f = double(window.right - cursor.x) / window.Width();
    } else if (cursor.x > rectTarget.right) {
        d = cursor.x - rectTarget.right;
        f = double(cursor.x - window.left) / window.Width();
    } else if (cursor.y < rectTarget.top) {
        d = rectTarget.top - cursor.y;
        f = double(window.bottom - cursor.y) / window.Height();
    } else if (cursor.y > rectTarget.bottom) {
        d = cursor.y - rectTarget.bottom;
        f = double(cursor.y - window.top) / window.Height();
    } else {
        return FALSE;
    }
    // The factors 100 and 0.01 cancel, so the limit is nOffset times f. A bar 200 wide, held 50
    // from its left edge, with the target to the right has f = 0.75; with nOffset 8 it docks
    // within 6 pixels.
    return d <= nOffset * (100.0 * f) * 0.01;
}

// Puts the bar back where the recent records say, normally after LoadState has filled them. A bar
// that was floating takes the first branch and never reaches the dock bar part.
void CDARAControlBar::SetDockState(CDARADockManager* pDockManager)
{
    if (m_bRecentFloatingState) {
        // The layout keeps no frames for control bars: one saved floating
        // floats again where it was, on the screen.
        CRect rect = m_recentDockInfo.m_rectRecentFloatingRect;
        if (pDockManager && !rect.IsRectEmpty()) {
            CRect reachable(16, 16, 16, 16);
            CDARAGlobalUtils::Instance().AdjustRectToWorkArea(rect, &reachable);
            // A bar already in a frame of its own only has that frame moved. A frame shared with
            // other bars is left where it is, since moving it would carry the others along.
            CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE);
            if (!mini)
                FloatControlBar(rect, DM_SHOW, m_bRecentVisibleState != FALSE);
            else if (mini->GetControlBarCount() == 1)
                mini->CWnd::SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        ShowControlBar(m_bRecentVisibleState, TRUE, FALSE);
        return;
    }
    // A side without a dock bar, or one the bar may not dock to, leaves it
    // where it is rather than taking it out of its row for nothing.
    if (CDARADockBar* dockBar = RecentDockBar(pDockManager)) {
        // The recorded rectangle is relative to the dock bar, as StoreDockedRect wrote it, and
        // tells the dock bar where in its rows the bar belongs.
        CRect rect = m_recentDockInfo.RecentRect(TRUE);
        pDockManager->DockControlBar(this, dockBar->GetDlgCtrlID(), &rect);
    }
    // Visibility goes through the dock bar, and the row is arranged afterwards because showing or
    // hiding a bar changes the room its neighbours have.
    if (m_pParentDockBar) {
        m_pParentDockBar->ShowControlBar(this, m_bRecentVisibleState, TRUE, FALSE);
        if (m_pDockBarRow)
            m_pDockBarRow->ArrangeBars();
    }
}

// Finds the dock bar on the side the bar was last docked to. Null means the bar should not be
// docked from its records: it was floating, that side has no dock bar, or one of the two refuses
// the other.
CDARADockBar* CDARAControlBar::RecentDockBar(CDARADockManager* pDockManager)
{
    if (m_bRecentFloatingState || !pDockManager)
        return nullptr;
    CDARADockBar* dockBar = pDockManager->DockBarOfSide(m_recentDockInfo.m_dwRecentAlignmentToFrame, TRUE);
    return dockBar && CanBeDocked(dockBar) && dockBar->CanAcceptBar(this) ? dockBar : nullptr;
}

// Ends a drag without docking or floating the bar. The outline must go first, because both that
// step and the capture release depend on m_bCaptured still being set.
void CDARAControlBar::EndDrag(BOOL bDestroyMiniFrame)
{
    if ((GetDockingMode() & DT_STANDARD) && m_bCaptured)
        m_dragFrameImpl.EndDrawDragFrame(TRUE);
    if (m_bCaptured) {
        ::ReleaseCapture();
        m_bCaptured = 0;
    }
    SetDragMode(FALSE);
    // This is the frame ChangeParentForDock emptied but kept alive during the drag. The handle is
    // cleared after use so that it is not destroyed twice.
    if (bDestroyMiniFrame && m_hwndMiniFrameToDelete) {
        if (::IsWindow(m_hwndMiniFrameToDelete))
            ::DestroyWindow(m_hwndMiniFrameToDelete);
        m_hwndMiniFrameToDelete = nullptr;
    }
}

// Called on a double click. The flag makes OnLButtonUp handle the release that still follows by
// itself instead of passing it to the mini frame. The dock place is stored before anything moves,
// so that it can be found again.
void CDARAControlBar::LeaveDragMode()
{
    m_bDblClickPending = 1;
    StoreRecentDockInfo();
    if (m_bCaptured)
        EndDrag(TRUE);
}

BOOL CDARAControlBar::OnBeforeFloat(CRect& /*rectFloat*/, DARA_DOCK_METHOD /*dockMethod*/)
{
    return TRUE;
}

// Whatever side the bar came from, it floats with top alignment. The mini frame takes over the
// bar's pin state, and SWP_FRAMECHANGED makes Windows work out its non-client area again.
void CDARAControlBar::OnAfterFloat()
{
    SetCurrentAlignment(CBRS_ALIGN_TOP);
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE)) {
        mini->m_nPinState = m_nPinState;
        mini->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (CDARADockingControlBar::s_bMinSizeMode)
        SetWindowRgn(nullptr, TRUE);
}

BOOL CDARAControlBar::Create(LPCTSTR lpszClassName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                             DWORD dwControlBarStyle, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, dwStyle, rect, pParentWnd, nID, dwControlBarStyle, pContext);
}

BOOL CDARAControlBar::CreateEx(DWORD dwStyleEx, LPCTSTR lpszClassName, DWORD dwStyle, const RECT& rect,
                               CWnd* pParentWnd, UINT nID, DWORD dwControlBarStyle, CCreateContext* pContext)
{
    return CreateEx(dwStyleEx, lpszClassName, nullptr, dwStyle, rect, pParentWnd, nID, dwControlBarStyle, pContext);
}

BOOL CDARAControlBar::CreateEx(DWORD dwStyleEx, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                               const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwControlBarStyle,
                               CCreateContext* pContext)
{
    CString className = lpszClassName ? CString(lpszClassName) : DARAGlobals().RegisterWindowClass(L"DARAControlBar");
    // Set before the window exists, so that messages handled during creation already see the right
    // ID.
    m_nID = nID;
    if (!CDARABaseControlBar::CreateEx(dwStyleEx, className, lpszWindowName, dwStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                       rect, pParentWnd, nID, dwControlBarStyle, pContext))
        return FALSE;
    CRect screen = rect;
    // The rectangle comes in the parent's client coordinates, while the records below are seeded
    // with screen ones.
    if (pParentWnd)
        pParentWnd->ClientToScreen(&screen);
    CRect& floatRecord = m_recentDockInfo.RecentRect(FALSE);
    // A record that already has a value is kept; only an empty one is seeded from the creation
    // rectangle. The last floating rectangle differs: each non-empty creation rectangle replaces
    // it.
    if (floatRecord.IsRectEmpty())
        floatRecord = screen;
    CRect& dockedRecord = m_recentDockInfo.RecentRect(TRUE);
    if (dockedRecord.IsRectEmpty())
        dockedRecord = screen;
    if (!screen.IsRectEmpty())
        m_recentDockInfo.m_rectRecentFloatingRect = screen;
    SetOwner(pParentWnd);
    UpdateVirtualRect();
    if (CanFloat() && (m_dwControlBarStyle & DARA_CBRS_FLOAT))
        m_dragFrameImpl.Init(this);
    return TRUE;
}

// Answers how much the size would change if the bar took rect, with the minimum size applied
// first. For a window of 200 by 30, a minimum of 50 by 30 and a rect of 20 by 40, the result is
// (-150, 10).
CSize CDARAControlBar::CalcSizeChange(const CRect& rect) const
{
    CRect window;
    GetWindowRect(&window);
    CSize minimum;
    GetMinSize(minimum);
    return CSize(std::max<int>(rect.Width(), minimum.cx) - window.Width(),
                 std::max<int>(rect.Height(), minimum.cy) - window.Height());
}

void CDARAControlBar::RecalcFixedSize(BOOL bRecalcLayout)
{
    // The rebar control sizes the bars in its bands.
    CWnd* parent = GetParent();
    if (parent && (parent->IsKindOf(RUNTIME_CLASS(CReBar)) || parent->IsKindOf(RUNTIME_CLASS(CDARAReBar))))
        return;
    const CSize wanted = CalcFixedLayout(FALSE, IsHorizontal());
    CRect window;
    GetWindowRect(&window);
    // Resized only when the size differs, which avoids needless size messages. The CWnd call is
    // named outright so that no override in the bar classes takes part.
    if (window.Size() != wanted)
        CWnd::SetWindowPos(nullptr, 0, 0, wanted.cx, wanted.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pParentDockBar) {
        UpdateVirtualRect();
        // Without bRecalcLayout a docked bar gets only its virtual rectangle refreshed, and the
        // caller has to arrange the row. With it, the frame is laid out too, since a row may have
        // changed its thickness.
        if (bRecalcLayout) {
            if (m_pDockBarRow)
                m_pDockBarRow->ArrangeBars();
            if (CFrameWnd* top = GetTopLevelFrame())
                top->RecalcLayout();
        }
    }
}

// Acts only on a bar inside a mini frame, by closing that frame, and only if the frame allows it.
// A docked bar is left alone here.
void CDARAControlBar::OnPressCloseButton()
{
    CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE);
    if (mini && mini->CanBeClosed())
        mini->CloseMiniFrame();
}

// Works in three passes: what the bar can do, then the states that overrule it, then the check
// marks. An auto-hidden bar ends with float, dock and hide greyed and auto-hide checked.
// MF_ENABLED is 0, so MF_CHECKED can simply be added to either state. The caller must destroy the
// menu.
void CDARAControlBar::BuildControlBarMenu(CMenu& menu) const
{
    menu.CreatePopupMenu();
    const BOOL autoHidden = IsAutoHideMode();
    const BOOL mdiTabbed = IsMDITabbed();
    const BOOL inMiniFrame = GetParentMiniFrame(TRUE) != nullptr;
    UINT floatFlags = CanFloat() ? MF_ENABLED : MF_GRAYED;
    UINT dockFlags = GetEnabledAlignment() ? MF_ENABLED : MF_GRAYED;
    auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, GetDockSite());
    UINT tabbedFlags = CanBeTabbedDocument() && mdi && mdi->AreTabbedDocumentsOn() ? MF_ENABLED : MF_GRAYED;
    UINT autoHideFlags = (CanAutoHide() && !inMiniFrame) ? MF_ENABLED : MF_GRAYED;
    UINT hideFlags = CanBeClosed() ? MF_ENABLED : MF_GRAYED;
    if (autoHidden) {
        floatFlags = dockFlags = hideFlags = MF_GRAYED;
        autoHideFlags |= MF_CHECKED;
    }
    if (mdiTabbed) {
        floatFlags = dockFlags = MF_GRAYED;
        tabbedFlags |= MF_CHECKED;
    }
    if (IsFloating())
        floatFlags |= MF_CHECKED;
    else if (!autoHidden && !mdiTabbed)
        dockFlags |= MF_CHECKED;
    menu.AppendMenu(MF_STRING | floatFlags, ID_DARA_BAR_FLOAT, LoadMenuText(17039));
    menu.AppendMenu(MF_STRING | dockFlags, ID_DARA_BAR_DOCK, LoadMenuText(17040));
    menu.AppendMenu(MF_STRING | tabbedFlags, ID_DARA_BAR_TABBED_DOCUMENT, LoadMenuText(17088));
    menu.AppendMenu(MF_STRING | autoHideFlags, ID_DARA_BAR_AUTOHIDE, LoadMenuText(17041));
    menu.AppendMenu(MF_STRING | hideFlags, ID_DARA_BAR_HIDE, LoadMenuText(17042));
}

// A text from the program's resources wins, so a translated one is used if present; the literals
// below serve when the string is missing. An ID without a literal gives an empty text.
CString CDARAControlBar::LoadMenuText(UINT nID)
{
    wchar_t buffer[128] = {};
    if (::LoadStringW(AfxGetResourceHandle(), nID, buffer, 128) > 0)
        return CString(buffer);
    switch (nID) {
    case 17039:
        return L"&Floating";
    case 17040:
        return L"&Docking";
    case 17088:
        return L"Tabbed &Document";
    case 17041:
        return L"&Auto Hide";
    case 17042:
        return L"&Hide";
    default:
        return L"";
    }
}

// FALSE means no menu was shown, and OnContextMenu then offers the frame's menu. TRUE means the
// click is used up, even when no command was chosen or the hook refused it.
BOOL CDARAControlBar::OnShowControlBarMenu(CPoint point)
{
    if (!s_pfnTrackBarMenu)
        return FALSE;
    if (GetEnabledAlignment() == 0 && !CanFloat())
        return FALSE;
    CMenu menu;
    BuildControlBarMenu(menu);
    if (!OnBeforeShowControlBarMenu(menu)) {
        menu.DestroyMenu();
        return FALSE;
    }
    // Messages keep running while the menu is open and may destroy this window. The handle is kept
    // so that it can be tested before the command is carried out.
    const HWND self = GetSafeHwnd();
    const UINT command = s_pfnTrackBarMenu(menu, point, this);
    if (::IsWindow(self) && OnAfterShowControlBarMenu(static_cast<int>(command))) {
        switch (command) {
        case ID_DARA_BAR_TABBED_DOCUMENT:
            if (!IsMDITabbed()) {
                ConvertToTabbedDocument(TRUE);
            } else if (auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, GetDockSite())) {
                // Back from a tabbed document to a docking bar.
                if (auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, GetParent()))
                    mdi->TabbedDocumentToControlBar(child);
            }
            break;
        case ID_DARA_BAR_HIDE:
            OnPressCloseButton();
            break;
        case ID_DARA_BAR_AUTOHIDE:
            ToggleAutoHide();
            break;
        case ID_DARA_BAR_DOCK:
            if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
                mini->DockBarsBack();
            break;
        case ID_DARA_BAR_FLOAT:
            if (IsTabbed()) {
                // The active tab floats by leaving its group; an emptied group hides.
                HWND hwndTab = nullptr;
                // What is detached is the group's active tab. The group is looked up before the
                // detaching, because afterwards this bar may have another parent and
                // GetParentTabbedBar could no longer find it.
                CDARABaseTabWnd* tabs = GetParentTabWnd(hwndTab);
                const int tab = tabs ? tabs->GetActiveTab() : -1;
                if (tabs && tab >= 0 && tabs->IsTabDetachable(tab)) {
                    CDARABaseTabbedBar* group = GetParentTabbedBar();
                    tabs->DetachTab(DM_UNKNOWN, tab, FALSE);
                    if (group && group->GetSafeHwnd() && group->TabCount() == 0)
                        group->ShowControlBar(FALSE, FALSE, FALSE);
                }
            } else {
                // A bar that already floats is not affected, since FloatControlBar does nothing
                // unless the bar is docked or a tab.
                FloatControlBar(m_recentDockInfo.m_rectRecentFloatingRect, DM_UNKNOWN, true);
            }
            break;
        default:
            break;
        }
    }
    menu.DestroyMenu();
    return TRUE;
}

// Picks up the pin state from the mini frame while the bar is still in it; OnAfterFloat hands it
// to the next frame. It agrees to every dock, and a FALSE from here would stop DockControlBar and
// DockByMouse before anything has changed.
BOOL CDARAControlBar::OnBeforeDock(CDARABaseControlBar** /*ppDockBar*/, LPCRECT /*lpRect*/,
                                   DARA_DOCK_METHOD /*dockMethod*/)
{
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
        m_nPinState = mini->m_nPinState;
    return TRUE;
}

void CDARAControlBar::ChangeParentForDock(CWnd* pNewParent, DARA_DOCK_METHOD dockMethod)
{
    OnBeforeChangeParent(pNewParent, FALSE);
    CWnd* oldParent = GetParent();
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE)) {
        // When a mouse drag docks the bar, the frame being dragged is not given up yet. Its handle
        // is kept for OnLButtonUp or EndDrag to destroy, and the button-up sent to it ends the
        // frame's own drag. Only one such frame is held at a time.
        const BOOL keepDragging = dockMethod == DM_MOUSE && !m_hwndMiniFrameToDelete;
        mini->RemoveControlBar(this, FALSE, keepDragging);
        if (keepDragging) {
            m_hwndMiniFrameToDelete = mini->GetSafeHwnd();
            mini->SendMessage(WM_LBUTTONUP, 0, 0);
        }
    }
    SetParent(pNewParent);
    OnAfterChangeParent(oldParent);
}

// The two hooks enclose the real work in Dock. OnBeforeDock gets the address of the target
// pointer, so it can name another dock bar as well as refuse; OnAfterDock runs only when Dock
// succeeded.
BOOL CDARAControlBar::DockControlBar(CDARABaseControlBar* pDockBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod)
{
    if (!OnBeforeDock(&pDockBar, lpRect, dockMethod))
        return FALSE;
    if (!Dock(pDockBar, lpRect, dockMethod))
        return FALSE;
    OnAfterDock(pDockBar, lpRect, dockMethod);
    return TRUE;
}

BOOL CDARAControlBar::Dock(CDARABaseControlBar* pDockBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod)
{
    // A double click names no target, so the bar returns to the dock bar stored by
    // StoreRecentDockInfo. Without one, the dock manager chooses the place.
    if (dockMethod == DM_DBL_CLICK && !pDockBar) {
        pDockBar = m_recentDockInfo.m_pRecentDockBar;
        if (!pDockBar) {
            if (CDARADockManager* manager = GetDockManager())
                manager->DockControlBar(this, 0, nullptr);
            return TRUE;
        }
    }
    auto* dockBar = DYNAMIC_DOWNCAST(CDARADockBar, pDockBar);
    if (!dockBar || !CanBeDocked(dockBar) || !dockBar->CanAcceptBar(this))
        return FALSE;
    // Drawing is held back while the bar changes parent and row. A return added between here and
    // SetRedraw(TRUE) would leave the dock bar without repainting.
    dockBar->SetRedraw(FALSE);
    // Has to be asked before PrepareToDock, which takes the bar out of its mini frame.
    const BOOL fromDraggingMiniFrame = GetParentMiniFrame(TRUE) && dockMethod == DM_MOUSE;
    PrepareToDock(dockBar, dockMethod);
    if (dockMethod == DM_MOUSE) {
        CRect window;
        GetWindowRect(&window);
        // A mouse dock places the bar by its own window rectangle and ignores lpRect.
        dockBar->DockBar(this, dockMethod, &window);
        if (fromDraggingMiniFrame)
            OnContinueMoving();
    } else {
        dockBar->DockBar(this, dockMethod, lpRect);
    }
    dockBar->SetRedraw(TRUE);
    return TRUE;
}

// Takes the bar out of its dock bar or tab group into a new mini frame. TRUE also covers a bar
// that floats already, may not float or is held back by OnBeforeFloat; FALSE means only that the
// mini frame could not be made.
BOOL CDARAControlBar::FloatControlBar(CRect rectFloat, DARA_DOCK_METHOD dockMethod, bool bShow)
{
    if (!(IsDocked() || IsTabbed()) || !CanFloat())
        return TRUE;
    // The place the bar leaves, in the dock site's coordinates.
    CRect before;
    GetWindowRect(&before);
    if (CFrameWnd* site = GetDockSite(); site && site->GetSafeHwnd())
        site->ScreenToClient(&before);
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    if (!OnBeforeFloat(rectFloat, dockMethod))
        return TRUE;

    CRect margins(16, 16, 16, 16);
    CDARAGlobalUtils::Instance().AdjustRectToWorkArea(rectFloat, &margins);

    CDARAMiniFrameWnd* mini = CreateDefaultMiniframe(rectFloat);
    if (!mini)
        return FALSE;
    // Stored before the parent changes, while the docked place can still be measured. A mouse drag
    // is left out, because OnLButtonDown stores the place when an immediate drag starts. A layout
    // being restored is left out so that the loaded records are not overwritten.
    if (dockMethod != DM_MOUSE && !CDARADockManager::s_bRestoringDockState)
        StoreRecentDockInfo();
    mini->m_rectRecentFloatingRect = m_recentDockInfo.m_rectRecentFloatingRect;

    // A tab dragged out of a group that floats: the group's frame ends its own drag.
    CDARAMiniFrameWnd* oldMini = dockMethod == DM_MOUSE && IsTabbed() ? GetParentMiniFrame(TRUE) : nullptr;
    OnBeforeChangeParent(mini, FALSE);
    if (dockMethod == DM_MOUSE) {
        // The 0xFFFF marks a made-up release: OnLButtonUp then gives up the capture but neither
        // docks or floats the bar a second time nor destroys a waiting mini frame.
        SendMessage(WM_LBUTTONUP, 0xFFFF, MAKELPARAM(cursor.x, cursor.y));
        if (oldMini && oldMini->GetSafeHwnd()) {
            CPoint inFrame = cursor;
            oldMini->ScreenToClient(&inFrame);
            oldMini->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inFrame.x, inFrame.y));
        }
    }

    // Read before SetParent, after which GetParent would answer the mini frame.
    CWnd* oldParent = m_pParentDockBar ? static_cast<CWnd*>(m_pParentDockBar) : GetParent();
    SetParent(mini);
    OnAfterChangeParent(oldParent);
    m_pParentDockBar = nullptr;
    mini->AddControlBar(this);
    CWnd::SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);

    // In immediate mode the drag goes on without a break, now carried by the frame instead of the
    // bar.
    if (dockMethod == DM_MOUSE && (GetDockingMode() & DT_IMMEDIATE))
        mini->EnterDragMode(cursor);

    OnAfterFloat();
    // Set before the layout calls that follow, because CalcInsideRect leaves out the gripper and
    // the border pixels of a floating bar.
    m_dwStyle |= CBRS_FLOATING;
    UpdatePositionRecord();

    if (bShow) {
        mini->SizeToContent();
        if (dockMethod == DM_MOUSE) {
            CRect frame;
            mini->GetWindowRect(&frame);
            // Keeps the grabbed point under the cursor. A long docked bar may have been held at
            // 350, while its frame is only 200 wide; the hot spot then moves to the middle, 100.
            // Vertically it falls back to the middle of the caption.
            CPoint hot = m_ptClientHotSpot;
            if (hot.x < 0 || hot.x > frame.Width())
                hot.x = frame.Width() / 2;
            if (hot.y < 0 || hot.y > frame.Height())
                hot.y = mini->GetCaptionHeight() / 2;
            mini->CWnd::SetWindowPos(nullptr, cursor.x - hot.x, cursor.y - hot.y, 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            mini->m_ptDragStart = cursor;
        }
        mini->ShowWindow(SW_SHOWNOACTIVATE);
        if (CFrameWnd* site = GetDockSite()) {
            // The site repaints the area the bar has left, measured at the start while the bar was
            // still there.
            site->RedrawWindow(&before, nullptr, 0x5B1);
            // An OLE container frame lays its bars out itself.
            if (site->IsKindOf(RUNTIME_CLASS(COleCntrFrameWnd)))
                site->RecalcLayout();
        }
        if (CanFocus())
            mini->SetFocus();
    }
    return TRUE;
}

CDARAMiniFrameWnd* CDARAControlBar::CreateDefaultMiniframe(CRect rectInitial)
{
    // The frame's class comes from m_pMiniFrameRTC, so a bar can have a frame class of its own. An
    // object that is not a CDARAMiniFrameWnd is deleted and null is answered, which makes
    // FloatControlBar return FALSE.
    CObject* object = m_pMiniFrameRTC ? m_pMiniFrameRTC->CreateObject() : nullptr;
    auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, object);
    if (!mini) {
        delete object;
        return nullptr;
    }
    mini->SetDockManager(GetDockManager());
    CWnd* top = GetDockSite();
    if (!top)
        top = GetTopLevelFrame();
    if (!mini->Create(GetWindowText(), WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_SYNCACTIVE, rectInitial, top)) {
        delete mini;
        return nullptr;
    }
    return mini;
}

void CDARAControlBar::OnBeforeChangeParent(CWnd* /*pWndNewParent*/, BOOL /*bDelay*/)
{
    if (m_pParentDockBar)
        m_pParentDockBar->UndockBar(this);
}

// m_rectVirtual is in parent coordinates, so it is worked out again for the new parent. Under a
// parent other than a dock bar the dock bar and row pointers are dropped, lest they point at
// places the bar has left.
void CDARAControlBar::OnAfterChangeParent(CWnd* /*pWndOldParent*/)
{
    UpdateVirtualRect();
    CWnd* parent = GetParent();
    if (!parent || !parent->IsKindOf(RUNTIME_CLASS(CDARADockBar))) {
        m_pParentDockBar = nullptr;
        m_pDockBarRow = nullptr;
    }
}

void CDARAControlBar::UndockControlBar(BOOL bDelay)
{
    if (m_pParentDockBar)
        m_pParentDockBar->UndockBar(this);
    // With bDelay the layout is left to the caller, which spares a pass when several bars change
    // together.
    if (!bDelay)
        AdjustDockingLayout();
}

// A bar in a row only refreshes its virtual rectangle; a floating one has its mini frame laid out
// again. A bar directly in a tab window causes neither.
void CDARAControlBar::UpdatePositionRecord()
{
    if (m_pDockBarRow) {
        UpdateVirtualRect();
        return;
    }
    CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE);
    CWnd* parent = GetParent();
    if (mini && !(parent && parent->IsKindOf(RUNTIME_CLASS(CDARATabWnd))))
        mini->RecalcLayout();
}

void CDARAControlBar::StoreRecentDockInfo()
{
    m_recentDockInfo.m_pRecentDockBar = m_pParentDockBar;
    m_recentDockInfo.m_pRecentDockBarRow = m_pDockBarRow;
    // The row index is changed only while the bar is in a row. Storing from a floating state
    // therefore keeps the last row it had, although the two pointers above become null.
    if (m_pParentDockBar && m_pDockBarRow)
        m_recentDockInfo.m_nRecentRowIndex = RowIndexInDockBar();
    StoreDockedRect();
}

int CDARAControlBar::RowIndexInDockBar() const
{
    int index = 0;
    if (GetRowIndex(index))
        return index;
    return m_pParentDockBar ? m_pParentDockBar->FindRowIndex(m_pDockBarRow) : 0;
}

void CDARAControlBar::StoreDockedRect()
{
    if (!GetSafeHwnd())
        return;
    CRect rect;
    GetWindowRect(&rect);
    // The rectangle is stored relative to the dock bar, or to the dock site when there is none, so
    // it stays right when the frame moves on the screen.
    CWnd* reference = m_pParentDockBar ? static_cast<CWnd*>(m_pParentDockBar) : GetDockSite();
    if (reference && reference->GetSafeHwnd())
        reference->ScreenToClient(&rect);
    m_recentDockInfo.RecentRect(TRUE) = rect;
}

// Starts a drag of a docked bar. OnLButtonDown passes FALSE because it has already set the hot
// spot from the click. TRUE means the bar holds the capture, also when it did before the call; a
// bar that is not docked gets FALSE.
BOOL CDARAControlBar::EnterDragMode(BOOL bChangeHotPoint)
{
    UpdateVirtualRect();
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    if (bChangeHotPoint) {
        m_ptClientHotSpot = cursor;
        ScreenToClient(&m_ptClientHotSpot);
    }
    if (m_bCaptured)
        return TRUE;
    if (!IsDocked())
        return FALSE;
    SetCapture();
    m_dragFrameImpl.Init(this);
    m_dragFrameImpl.Reset();
    // The last cursor position in screen coordinates, from which OnMouseMove takes each step.
    m_dragFrameImpl.m_ptHot = cursor;
    m_bCaptured = 1;
    SetDragMode(TRUE);
    GetWindowRect(&m_rectDragImmediate);
    return TRUE;
}

void CDARAControlBar::OnRTLChanged(BOOL bIsRTL)
{
    // The flag belongs to the whole library, not to this bar. A docked horizontal bar is then
    // placed again from its virtual rectangle, since a mirrored parent counts x from its other
    // side.
    DARAGlobals().m_bIsRTL = bIsRTL;
    if (IsHorizontal() && m_pParentDockBar) {
        CRect rect = m_rectVirtual;
        CWnd::SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CDARAControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

void CDARAControlBar::SetBorders(LPCRECT lpRect)
{
    if (lpRect)
        SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// Shrinks rect to the room for the content: first one pixel for each border bit, then the bar's
// own margins, then the gripper. Floating and tabbed bars skip the border pixels.
void CDARAControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    if (!IsFloating() && !IsTabbed()) {
        if (m_dwStyle & CBRS_BORDER_LEFT)
            ++rect.left;
        if (m_dwStyle & CBRS_BORDER_TOP)
            ++rect.top;
        if (m_dwStyle & CBRS_BORDER_RIGHT)
            --rect.right;
        if (m_dwStyle & CBRS_BORDER_BOTTOM)
            --rect.bottom;
    }
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        // The margins are given for a horizontal bar and turn with it. With left 4, top 2, right 4
        // and bottom 2, a vertical bar loses 2 at the left and right and 4 at the top and bottom.
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
    // In a rebar band the control draws the gripper.
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    const bool inReBar = parent && parent->IsKindOf(RUNTIME_CLASS(CDARAReBar));
    // The gripper takes 7 units at the bar's leading end: left, or right in a mirrored window, and
    // top for a vertical bar. A docked horizontal bar with all border bits and no margins thus
    // starts its content at 1 + 7 = 8.
    if ((m_dwStyle & CBRS_GRIPPER) && !(m_dwStyle & CBRS_FLOATING) && !inReBar) {
        const int gripper = 7;
        if (bHorz) {
            if (GetSafeHwnd() && (GetExStyle() & WS_EX_LAYOUTRTL))
                rect.right -= gripper;
            else
                rect.left += gripper;
        } else {
            rect.top += gripper;
        }
    }
}

// Combines the window's present corner with the size the bar wants, so the result can differ from
// the real window. That difference is what GetAvailableExpandSize reports. Without a window the
// old rectangle stays.
void CDARAControlBar::UpdateVirtualRect()
{
    if (!GetSafeHwnd())
        return;
    GetWindowRect(&m_rectVirtual);
    const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    m_rectVirtual.right = m_rectVirtual.left + size.cx;
    m_rectVirtual.bottom = m_rectVirtual.top + size.cy;
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&m_rectVirtual);
}

void CDARAControlBar::UpdateVirtualRect(CSize sizeNew)
{
    if (!GetSafeHwnd())
        return;
    GetWindowRect(&m_rectVirtual);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&m_rectVirtual);
    m_rectVirtual.right = m_rectVirtual.left + sizeNew.cx;
    m_rectVirtual.bottom = m_rectVirtual.top + sizeNew.cy;
}

void CDARAControlBar::OffsetVirtualRect(int dx, int dy)
{
    // A horizontal bar in a mirrored parent moves the other way.
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    if (IsHorizontal() && parent && (parent->GetExStyle() & WS_EX_LAYOUTRTL))
        dx = -dx;
    m_rectVirtual.OffsetRect(dx, dy);
}

// Answers in screen coordinates, which lets IsChangeState compare it with window rectangles;
// m_rectVirtual itself is relative to the parent.
void CDARAControlBar::GetVirtualRect(CRect& rectVirtual) const
{
    rectVirtual = m_rectVirtual;
    if (CWnd* parent = GetParent())
        parent->ClientToScreen(&rectVirtual);
}

// Tells whether a point lies ahead of the bar in its row, by x in a horizontal dock bar and by y
// in a vertical one. With bScreen FALSE the point is in the parent's client coordinates. A bar
// that has no dock bar answers TRUE.
BOOL CDARAControlBar::IsPointBefore(CPoint point, BOOL bScreen) const
{
    if (!m_pParentDockBar)
        return TRUE;
    CRect rect;
    GetWindowRect(&rect);
    if (!bScreen && GetParent())
        GetParent()->ScreenToClient(&rect);
    return m_pParentDockBar->IsHorizontal() ? point.x < rect.left : point.y < rect.top;
}

// Shifts the bar across its rows: sideways for a left or right alignment, otherwise up or down. An
// offset of 26 with top alignment moves it 26 down. The virtual rectangle moves by the same
// amount, or it would no longer match the window.
BOOL CDARAControlBar::MoveByAlignment(DWORD dwAlignment, int nOffset)
{
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    if (dwAlignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) {
        rect.OffsetRect(nOffset, 0);
        m_rectVirtual.OffsetRect(nOffset, 0);
    } else {
        rect.OffsetRect(0, nOffset);
        m_rectVirtual.OffsetRect(0, nOffset);
    }
    return CWnd::SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- registry state ----

namespace {

void ControlBarWriteRect(CDARARegistry* reg, LPCTSTR name, const CRect& rect)
{
    reg->Write(name, rect);
}

}  // namespace

// Brings the records up to date and then writes them, so SaveState changes m_recentDockInfo as
// well. A floating bar refreshes only its floating rectangle and keeps the docked one from before,
// so both places survive. The inner block lets go of the registry holder before the base class
// saves its part.
BOOL CDARAControlBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    {
        CDARARegistryHolder holder;
        CDARARegistry* reg = holder.Create(FALSE, FALSE);
        if (reg->CreateKey(StateKeyFor(s_strControlBarRegSection, kDARAControlBarKeys, lpszProfileName, nIndex, uiID))) {
            if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE)) {
                if (IsFloating())
                    mini->GetWindowRect(&m_recentDockInfo.m_rectRecentFloatingRect);
            } else {
                StoreDockedRect();
                if (m_pParentDockBar) {
                    // The side is saved because a dock bar pointer means nothing in the next run.
                    // RecentDockBar finds the dock bar again from it.
                    m_recentDockInfo.m_dwRecentAlignmentToFrame = m_pParentDockBar->GetCurrentAlignment();
                    if (m_pDockBarRow)
                        m_recentDockInfo.m_nRecentRowIndex = RowIndexInDockBar();
                }
            }
            reg->Write(L"ID", static_cast<int>(m_nID));
            ControlBarWriteRect(reg, L"RectRecentFloat", m_recentDockInfo.m_rectRecentFloatingRect);
            ControlBarWriteRect(reg, L"RectRecentDocked", m_recentDockInfo.RecentRect(TRUE));
            reg->Write(L"RecentFrameAlignment", static_cast<int>(m_recentDockInfo.m_dwRecentAlignmentToFrame));
            reg->Write(L"RecentRowIndex", m_recentDockInfo.m_nRecentRowIndex);
            reg->Write(L"IsFloating", static_cast<int>(IsFloating() ? 1 : 0));
            reg->Write(L"MRUWidth", m_nMRUWidth);
            reg->Write(L"PinState", m_nPinState);
        }
    }
    return CDARABaseControlBar::SaveState(lpszProfileName, nIndex, uiID);
}

// Only fills the records; the bar moves when SetDockState is called later. Each value is optional
// and a missing one leaves its field as it was. If the key cannot be opened, the result is FALSE
// and the base class loads nothing.
BOOL CDARAControlBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    {
        CDARARegistryHolder holder;
        CDARARegistry* reg = holder.Create(FALSE, TRUE);
        if (!reg->Open(StateKeyFor(s_strControlBarRegSection, kDARAControlBarKeys, lpszProfileName, nIndex, uiID)))
            return FALSE;
        int value = 0;
        if (reg->Read(L"ID", value))
            m_nID = static_cast<UINT>(value);
        CRect rect;
        if (reg->Read(L"RectRecentFloat", rect))
            m_recentDockInfo.m_rectRecentFloatingRect = rect;
        if (reg->Read(L"RectRecentDocked", rect)) {
            m_rectSavedDockedRect = rect;
            m_recentDockInfo.RecentRect(TRUE) = rect;
        }
        if (reg->Read(L"RecentFrameAlignment", value))
            m_recentDockInfo.m_dwRecentAlignmentToFrame = static_cast<DWORD>(value);
        if (reg->Read(L"RecentRowIndex", value))
            m_recentDockInfo.m_nRecentRowIndex = value;
        if (reg->Read(L"IsFloating", value))
            m_bRecentFloatingState = value != 0;
        if (reg->Read(L"MRUWidth", value))
            m_nMRUWidth = value;
        if (reg->Read(L"PinState", value))
            m_nPinState = value;
    }
    return CDARABaseControlBar::LoadState(lpszProfileName, nIndex, uiID);
}

// ---- mouse ----

void CDARAControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bCaptured && CanFloat()) {
        CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE);
        if ((GetDockingMode() & DT_IMMEDIATE) || mini)
            StoreRecentDockInfo();
        // A bar alone in its mini frame hands the click to the frame, in the frame's coordinates,
        // so that the whole frame is dragged. A bar that is docked or shares its frame tries to
        // start a drag of its own.
        if (mini && mini->GetControlBarCount() == 1) {
            CPoint inFrame = point;
            MapWindowPoints(mini, &inFrame, 1);
            mini->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(inFrame.x, inFrame.y));
            m_bDragPassedToMiniFrame = TRUE;
        } else {
            m_ptClientHotSpot = point;
            EnterDragMode(FALSE);
            m_bDragPassedToMiniFrame = FALSE;
        }
    }
    CDARABaseControlBar::OnLButtonDown(nFlags, point);
}

void CDARAControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bCaptured) {
        CDARABaseControlBar::OnMouseMove(nFlags, point);
        return;
    }
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    if (GetDockingMode() & DT_IMMEDIATE) {
        // Each move applies only the step since the last one and then resets m_ptHot. A cursor
        // going from 100 to 108 shifts both rectangles by 8. In standard mode the bar itself stays
        // and only the outline follows.
        const CPoint delta = cursor - m_dragFrameImpl.m_ptHot;
        m_rectDragImmediate.OffsetRect(delta);
        m_rectVirtual.OffsetRect(delta);
        if (m_pParentDockBar)
            m_pParentDockBar->MoveControlBar(this, delta);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        m_dragFrameImpl.m_ptHot = cursor;
    } else {
        m_dragFrameImpl.MoveDragFrame();
    }
}

void CDARAControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bCaptured) {
        const BOOL standard = (GetDockingMode() & DT_STANDARD) != 0;
        // The rectangle where the bar would dock goes before the plain outline. It and hadTarget
        // are read before EndDrawDragFrame closes the drag.
        CRect rect = m_dragFrameImpl.m_rectExpectedDocked.IsRectEmpty() ? m_dragFrameImpl.m_rectDrag
                                                                       : m_dragFrameImpl.m_rectExpectedDocked;
        // An outline dropped on open space floats the bar there, as well as
        // one dropped on a target docks it.
        const BOOL hadTarget = m_dragFrameImpl.m_pTargetBar != nullptr || m_dragFrameImpl.m_nInsertedTabID >= 0 ||
                               !rect.IsRectEmpty();
        if (standard)
            m_dragFrameImpl.EndDrawDragFrame(TRUE);
        ::ReleaseCapture();
        m_bCaptured = 0;
        if (nFlags != 0xFFFF && m_hwndMiniFrameToDelete) {
            if (::IsWindow(m_hwndMiniFrameToDelete))
                ::DestroyWindow(m_hwndMiniFrameToDelete);
            m_hwndMiniFrameToDelete = nullptr;
        }
        SetDragMode(FALSE);
        if (CDARADockManager* manager = CDARAGlobalUtils::GetDockManager(GetParentFrame())) {
            if (CDARASmartDockingManager* markers = manager->GetActiveSmartDocking())
                markers->Stop();
        }
        if (standard && hadTarget && nFlags != 0xFFFF) {
            StoreRecentDockInfo();
            BOOL wasDocked = FALSE;
            CDARABaseControlBar* docked = DockControlBarStandard(wasDocked);
            // Floats the bar only if it neither docked nor was dropped inside its own dock bar,
            // the case in which DockControlBarStandard answers the bar with wasDocked FALSE.
            if (!wasDocked && !rect.IsRectEmpty() && docked != this)
                FloatControlBar(rect, DM_STANDARD, true);
        }
        return;
    }
    CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE);
    // Without a capture of its own, the bar passes the release to its mini frame, which got the
    // matching button-down. After a double click it is kept here instead, and the flag is cleared
    // below.
    if (mini && mini->IsWindowVisible() && !m_bDblClickPending) {
        CPoint inFrame = point;
        MapWindowPoints(mini, &inFrame, 1);
        mini->SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(inFrame.x, inFrame.y));
        return;
    }
    m_bDblClickPending = 0;
    if (m_pDockBarRow)
        m_pDockBarRow->ArrangeBars();
    CDARABaseControlBar::OnLButtonUp(nFlags, point);
}

void CDARAControlBar::OnCancelMode()
{
    CDARABaseControlBar::OnCancelMode();
    if (m_bCaptured)
        EndDrag(TRUE);
}

void CDARAControlBar::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CDARABaseControlBar::OnChar(nChar, nRepCnt, nFlags);
    // Escape drops the drag: the outline goes and the bar is neither docked nor floated.
    if (nChar == VK_ESCAPE && m_bCaptured)
        EndDrag(TRUE);
}

void CDARAControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The first press of the double click may have started a drag, so that is ended, and the
    // docked place stored, before the bar floats. Dock can later return it there.
    LeaveDragMode();
    if (CanFloat())
        FloatControlBar(m_recentDockInfo.m_rectRecentFloatingRect, DM_DBL_CLICK, true);
    CDARABaseControlBar::OnLButtonDblClk(nFlags, point);
}

void CDARAControlBar::OnContextMenu(CWnd* /*pWnd*/, CPoint point)
{
    // While toolbars are being customized or a popup is open, a right click brings up no second
    // menu.
    if (CDARAToolBar::s_bCustomizing || CDARAPopupMenu::s_pActivePopup)
        return;
    if (OnShowControlBarMenu(point))
        return;
    CWnd* frame = GetDockSite();
    if (!frame)
        frame = CDARAFrameImpl::GetTopLevelFrameOverride();
    if (!frame)
        frame = GetTopLevelFrame();
    OnShowFrameContextMenu(frame, point);
}

void CDARAControlBar::OnDestroy()
{
    // FALSE leaves a waiting mini frame alone while this window is being destroyed.
    if (m_bCaptured)
        EndDrag(FALSE);
    // A tab leaves its group first; an emptied group goes, and this window with it.
    if (CDARABaseTabbedBar* group = IsTabbed() ? GetParentTabbedBar() : nullptr) {
        const HWND self = GetSafeHwnd();
        // A group that is itself being destroyed is not asked to drop its tab. The handle is taken
        // beforehand, because dropping the last tab can destroy this window too, and then nothing
        // is left for the base class to do.
        if (!group->m_bDestroying && group->DropTabBar(this) == FALSE && !::IsWindow(self))
            return;
    }
    CDARABaseControlBar::OnDestroy();
}

// The floating bar list, the mini frame and the dock bar must forget the bar while it still
// exists. The base class comes last, since this is the window's final message and the object may
// be deleted in it.
void CDARAControlBar::OnNcDestroy()
{
    CDARAMiniFrameWnd::RemoveFloatingBar(GetDlgCtrlID(), this);
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
        mini->RemoveControlBar(this, FALSE, FALSE);
    if (m_pParentDockBar)
        m_pParentDockBar->UndockBar(this);
    CDARABaseControlBar::OnNcDestroy();
}

void CDARAControlBar::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct)
{
    CDARABaseControlBar::OnStyleChanged(nStyleType, lpStyleStruct);
    // The exclusive or leaves only the bits that changed, so other changes of the extended style
    // do not disturb the layout.
    if (nStyleType == GWL_EXSTYLE && lpStyleStruct &&
        ((lpStyleStruct->styleOld ^ lpStyleStruct->styleNew) & WS_EX_LAYOUTRTL))
        OnRTLChanged((lpStyleStruct->styleNew & WS_EX_LAYOUTRTL) != 0);
}
