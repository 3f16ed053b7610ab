/*
 * Shows where a dragged bar or mini frame would land while the mouse moves. MoveDragFrame asks the
 * dock manager for the expected place and shows it as a placeholder tab, a tab-shaped outline or a
 * plain rectangle, with smart docking's hint replacing the drawn outlines when it is running. Init
 * must name the dragged window first, and EndDrawDragFrame takes the preview away and keeps the
 * final target for the drop. Outlines are inverted onto the screen, so each must be erased with
 * the same rectangle and thickness it was drawn with.
 */
#include "officeui/docking/DARADragFrameImpl.h"

#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARASmartDocking.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/foundation/DARAGlobals.h"

#include <cstdlib>

namespace {

// The desktop's DC, drawn on while the frame's updates are locked.
struct DesktopDC : CDC {
    DesktopDC()
    {
        // DCX_LOCKWINDOWUPDATE lets the outline be drawn while LockWindowUpdate holds back other
        // painting. The call can fail, so users of this type test m_hDC before drawing.
        Attach(::GetDCEx(::GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE));
    }
    ~DesktopDC()
    {
        // The handle is detached first, so the CDC base has none left to delete: a DC obtained
        // from GetDCEx has to be released instead.
        if (HDC dc = Detach())
            ::ReleaseDC(::GetDesktopWindow(), dc);
    }
};

// The bar a placeholder tab shows: a plain docking bar that leaves its
// background unerased.
class CPlaceholderBar : public CDARADockingControlBar {
protected:
    BOOL OnEraseBkgnd(CDC* /*pDC*/) { return FALSE; }
    DECLARE_MESSAGE_MAP()
};

// The map is what routes WM_ERASEBKGND to the handler above; without the entry the base class
// would deal with the message.
BEGIN_MESSAGE_MAP(CPlaceholderBar, CDARADockingControlBar)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// The placeholder bar's home while no tab holds it: the frame of the item
// active in place when there is one, else the dragged window's top-level
// frame.
CWnd* PlaceholderSite(CWnd* pDraggedWnd)
{
    if (CFrameWnd* inPlace = CDARAFrameImpl::GetTopLevelFrameOverride())
        return inPlace;
    CFrameWnd* frame = pDraggedWnd ? DARAGlobals().GetTopLevelFrame(pDraggedWnd) : nullptr;
    CFrameWnd* top = frame ? frame->GetTopLevelFrame() : nullptr;
    // When the frame has no top-level frame to offer, the frame itself serves; the result is null
    // if neither was found.
    return top ? top : frame;
}

// Made once per drag frame, hidden, for the tab a hovering window shows.
CDARADockingControlBar* MakePlaceholder(CWnd* pDraggedWnd)
{
    CWnd* site = PlaceholderSite(pDraggedWnd);
    if (!site || !site->GetSafeHwnd())
        return nullptr;
    auto* placeholder = new CPlaceholderBar;
    // Created without WS_VISIBLE and with an empty rectangle, so nothing shows until a tab takes
    // it. The caller owns the object, which the drag frame deletes in its destructor.
    if (!placeholder->Create(L"", site, CRect(0, 0, 0, 0), FALSE, static_cast<UINT>(-2), WS_CHILD, 0x20, 15)) {
        delete placeholder;
        return nullptr;
    }
    return placeholder;
}

}  // namespace

// MoveDragFrame and the pane's auto-hide check read the mouse through this pointer, so setting
// another function redirects both.
BOOL(WINAPI* CDARADragFrameImpl::s_pfnGetCursorPos)(LPPOINT) = ::GetCursorPos;

// Finds the dock manager of the dragged window: a mini frame's own, that of the mini frame a
// floating bar sits in, or the bar's. For any other kind of window it stays null, and
// MoveDragFrame then does nothing.
void CDARADragFrameImpl::Init(CWnd* pDraggedWnd)
{
    m_pDraggedWnd = pDraggedWnd;
    m_pDockManager = nullptr;
    if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, pDraggedWnd)) {
        m_pDockManager = CDARAGlobalUtils::GetDockManager(mini);
    } else if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, pDraggedWnd)) {
        CDARAMiniFrameWnd* mini2 = bar->GetParentMiniFrame(TRUE);
        m_pDockManager = mini2 ? CDARAGlobalUtils::GetDockManager(mini2) : bar->GetDockManager();
    }
}

void CDARADragFrameImpl::Reset()
{
    // The point (-1, -1) stands for no grab point yet. Only the state is forgotten here and
    // nothing is erased, so a preview still on the screen has to be ended first.
    m_ptHot = CPoint(-1, -1);
    m_rectDrag.SetRectEmpty();
    m_rectExpectedDocked.SetRectEmpty();
    m_nInsertedTabID = -1;
    m_pFinalTargetBar = nullptr;
    m_bFinalTabShown = FALSE;
    m_pOldTargetBar = nullptr;
    m_bTabErased = FALSE;
    m_bDragStarted = FALSE;
}

// Runs for each mouse move of a drag. It waits until the mouse has moved far enough, unless bForce
// is set, then works out the expected place and replaces the previous preview with the new one.
void CDARADragFrameImpl::MoveDragFrame(BOOL bForce)
{
    m_pFinalTargetBar = nullptr;
    if (!m_pDraggedWnd || !m_pDockManager)
        return;
    if (!m_pPlaceholder)
        m_pPlaceholder = MakePlaceholder(m_pDraggedWnd);
    CPoint cursor;
    s_pfnGetCursorPos(&cursor);
    if (!m_bDragStarted) {
        const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
        // The drag begins when either distance reaches the system's limit. With a limit of 4, a
        // move of 3 both ways is still a click, while 4 in one direction starts it. With no grab
        // point recorded it starts at once.
        if (!bForce && m_ptHot != CPoint(-1, -1) && std::abs(cursor.x - m_ptHot.x) < cx &&
            std::abs(cursor.y - m_ptHot.y) < cy)
            return;
        m_bDragStarted = TRUE;
        // The outline is drawn over the frame with its updates locked;
        // the smart-docking hint is a window of its own and needs no lock.
        if (!SmartDockingShown())
            m_pDockManager->LockUpdate(TRUE);
    }

    // This is the outline now on the screen, so it has to be read before the rectangles below
    // change; erasing needs exactly these coordinates.
    const CRect previous = m_rectExpectedDocked.IsRectEmpty() ? m_rectDrag : m_rectExpectedDocked;
    BOOL firstTime = FALSE;
    if (m_rectDrag.IsRectEmpty()) {
        firstTime = TRUE;
        m_pDraggedWnd->GetWindowRect(&m_rectDrag);
        if (auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, m_pDraggedWnd)) {
            if (!bar->IsFloating()) {
                // Docked, it shows the size it last floated at.
                const CSize size = bar->GetRecentFloatingRect().Size();
                m_rectDrag.right = m_rectDrag.left + size.cx;
                m_rectDrag.bottom = m_rectDrag.top + size.cy;
            }
        }
        // The floating size may be narrower than the docked bar, leaving the grab point outside.
        // The rectangle then moves sideways until the point lies 5 pixels from its left edge:
        // grabbed at 600, one spanning 0 to 200 becomes 595 to 795.
        if (m_ptHot != CPoint(-1, -1) && !m_rectDrag.PtInRect(m_ptHot))
            m_rectDrag.OffsetRect(m_ptHot.x - 5 - m_rectDrag.left, 0);
        if (m_ptHot == CPoint(-1, -1))
            m_ptHot = cursor;
    }

    CRect expected;
    BOOL drawTab = FALSE;
    CDARABaseControlBar* target = nullptr;
    m_pDockManager->CalcDockPreviewRect(m_pDraggedWnd, cursor, expected, drawTab, &target);
    m_pTargetBar = target;

    // The rectangle follows by the distance since the last move, so the mouse keeps its place
    // within it.
    m_rectDrag.OffsetRect(cursor - m_ptHot);
    m_ptHot = cursor;
    // Over a pane it would join as a tab, the outline is tab-shaped over
    // that pane; the rectangle outline drawn before goes. A mini frame may
    // always join as a tab, a bar only when it can be attached.
    auto* draggedBar = DYNAMIC_DOWNCAST(CDARABaseControlBar, m_pDraggedWnd);
    const BOOL mayBeTabbed = !draggedBar || draggedBar->CanBeAttached();
    if (drawTab && target && mayBeTabbed) {
        // A tabbed bar showing its tab row takes a placeholder tab.
        auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, target);
        if (!tabbed)
            tabbed = target->GetParentTabbedBar();
        if (tabbed && ShowsTabRow(tabbed)) {
            // The old placeholder has to go first, because InsertTabPlaceholder does nothing while
            // one is in place.
            if (ShowsTab() && m_pOldTargetBar != tabbed) {
                RemoveTabPlaceholder();
                firstTime = TRUE;
            }
            if (m_nInsertedTabID < 0)
                InsertTabPlaceholder(tabbed, firstTime || previous.IsRectEmpty());
            // Stored only after the insertion, which uses the earlier value to erase the rectangle
            // outline.
            m_rectExpectedDocked = expected;
            return;
        }
        if (m_nInsertedTabID >= 0) {
            // The placeholder tab stood for the outline: none is on the screen.
            RemoveTabPlaceholder();
            firstTime = TRUE;
        }
        if (!m_bOutDockFrame && !firstTime && !previous.IsRectEmpty() && !SmartDockingShown())
            DrawFrame(previous, CRect(), FALSE, 0, m_nOldThickness);
        if (m_bOutDockFrame && m_pOldTargetBar != target)
            RemoveTabPreDocking();
        // Drawn once and then left alone: the outline is inverted, so drawing it again on the same
        // bar would wipe it out.
        if (!m_bOutDockFrame) {
            OutlineTab(target, FALSE);
            m_pOldTargetBar = target;
        }
        m_rectExpectedDocked = expected;
        return;
    }
    if (ShowsTab()) {
        RemoveTabPlaceholder();
        firstTime = TRUE;  // no rectangle is on the screen to erase
    }
    m_rectExpectedDocked = expected;
    const int floatWidth = DARAGlobals().m_nDragFrameThicknessFloat;
    const int dockWidth = DARAGlobals().m_nDragFrameThicknessDock;
    const int width = expected.IsRectEmpty() ? floatWidth : dockWidth;
    // A floating outline that has lost the mouse is centred under it with its top edge 5 pixels
    // above. For a size of 200 by 100 and the mouse at (500, 300), it runs from (400, 295) to
    // (600, 395).
    if (expected.IsRectEmpty() && !m_rectDrag.PtInRect(cursor)) {
        const int w = m_rectDrag.Width(), h = m_rectDrag.Height();
        m_rectDrag.SetRect(cursor.x - w / 2, cursor.y - 5, cursor.x - w / 2 + w, cursor.y - 5 + h);
    }
    const CRect next = expected.IsRectEmpty() ? m_rectDrag : expected;
    if (CDARASmartDockingManager* sd = SmartDockingShown()) {
        // The hint shows where the window would dock; a floating window
        // shows itself, so nothing is drawn for it.
        if (expected.IsRectEmpty())
            sd->HidePreview();
        else
            sd->Hint().ShowRect(next);
    } else {
        DrawFrame(previous, next, firstTime, width, m_nOldThickness);
    }
    // The next erase must use this thickness, which differs between floating and docked outlines.
    m_nOldThickness = width;
}

// Ends the drag when bClearInternalRects is set; otherwise it only pauses it, keeping the
// rectangles and the target so that a later move can go on from them.
void CDARADragFrameImpl::EndDrawDragFrame(BOOL bClearInternalRects)
{
    const CRect current = m_rectExpectedDocked.IsRectEmpty() ? m_rectDrag : m_rectExpectedDocked;
    // Read before the tab shape is removed, because the drop still needs to know whether one was
    // showing.
    const BOOL tabShown = ShowsTab();
    if (tabShown) {
        // Only a finished drag takes the tab shape away; a pause keeps it.
        if (bClearInternalRects)
            RemoveTabPlaceholder();
        else
            m_bTabErased = TRUE;
    } else if (CDARASmartDockingManager* sd = SmartDockingShown())
        sd->HidePreview();
    else if (m_bDragStarted && !current.IsRectEmpty())
        DrawFrame(current, CRect(), FALSE, 0, m_nOldThickness);
    if (bClearInternalRects) {
        m_rectDrag.SetRectEmpty();
        m_rectExpectedDocked.SetRectEmpty();
        // The target is handed over to the final fields, where it remains after the working one is
        // cleared, until the next move or Reset.
        m_pFinalTargetBar = m_pTargetBar;
        m_bFinalTabShown = tabShown && m_pTargetBar;
        m_pTargetBar = nullptr;
    }
    // Updates are released only after the outline is erased. The other way round, windows could
    // repaint beneath it and the erasing would invert fresh pixels.
    if (m_bDragStarted && m_pDockManager)
        m_pDockManager->LockUpdate(FALSE);
    m_bDragStarted = FALSE;
}

// Splits a bar's rectangle into a tab, a body and a strip joining them. For a bar from (0, 0) to
// (300, 200), a text height of 20 and tabs below, the tab is (10, 180) to (50, 200), the body ends
// at 180 and the joint is (13, 177) to (47, 183).
void CDARADragFrameImpl::CalcTabOutline(const CRect& rectBar, int nTextHeight, BOOL bTabsOnTop, CRect& rectTab,
                                        CRect& rectBody, CRect& rectJoint)
{
    const int w = 3;
    int tabRight = rectBar.left + 50;
    // On a narrow bar the tab stops short of the right edge: at a width of 40 it ends at 33
    // instead of 50.
    if (tabRight >= rectBar.right)
        tabRight = rectBar.right - w - 4;
    rectBody = rectBar;
    if (bTabsOnTop) {
        rectTab.SetRect(rectBar.left + 10, rectBar.top, tabRight, rectBar.top + nTextHeight);
        rectBody.top = rectTab.bottom;
    } else {
        rectTab.SetRect(rectBar.left + 10, rectBar.bottom - nTextHeight, tabRight, rectBar.bottom);
        rectBody.bottom = rectTab.top;
    }
    const int line = bTabsOnTop ? rectTab.bottom : rectTab.top;
    // The joint is 6 pixels high, so its 3-pixel frame fills it entirely. Inverted last, it
    // cancels the edges where tab and body meet and leaves one open shape; the 3 pixels left out
    // at each end keep the tab's side walls.
    rectJoint.SetRect(rectTab.left + 3, line - 3, rectTab.right - 3, line + 3);
}

// Drawing and erasing invert the same three rectangles, so the bar must not move between the two
// calls. When smart docking runs, its hint is shown or hidden instead.
void CDARADragFrameImpl::OutlineTab(CDARABaseControlBar* pBar, BOOL bErase)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    CRect rect, tab, body, joint;
    pBar->GetWindowRect(&rect);
    CalcTabOutline(rect, DARAGlobals().m_nTextHeight, CDARATabbedControlBar::s_bTabsOnTop, tab, body, joint);
    if (CDARASmartDockingManager* sd = SmartDockingShown()) {
        // The hint takes the tab's shape; nothing is drawn on the screen.
        if (bErase)
            sd->HidePreview();
        else
            sd->PreviewTabbedRect(body, tab.left - body.left, tab.Width(), tab.Height());
        m_bOutDockFrame = !bErase;
        return;
    }
    DesktopDC dc;
    // Without a DC nothing was drawn or erased, so m_bOutDockFrame keeps its value.
    if (!dc.m_hDC)
        return;
    const CSize size(3, 3);
    dc.DrawDragRect(&tab, size, nullptr, size);
    dc.DrawDragRect(&body, size, nullptr, size);
    dc.DrawDragRect(&joint, size, nullptr, size);
    m_bOutDockFrame = !bErase;
}

CDARADragFrameImpl::~CDARADragFrameImpl()
{
    if (m_pPlaceholder) {
        // The window may already have gone along with its parent, while the object itself still
        // has to be deleted here.
        if (::IsWindow(m_pPlaceholder->GetSafeHwnd()))
            m_pPlaceholder->DestroyWindow();
        delete m_pPlaceholder;
        m_pPlaceholder = nullptr;
    }
}

BOOL CDARADragFrameImpl::ShowsTabRow(const CDARABaseTabbedBar* pTabbedBar)
{
    if (!pTabbedBar || !pTabbedBar->TabWindow())
        return FALSE;
    const int tabs = pTabbedBar->TabCount();
    // A single tab may be hidden by its bar; such a bar has no row to put a placeholder in, so it
    // gets the tab-shaped outline.
    return tabs > 1 || (tabs == 1 && !pTabbedBar->HidesLoneTab());
}

void CDARADragFrameImpl::InsertTabPlaceholder(CDARABaseTabbedBar* pTabbedBar, BOOL bFirstTime)
{
    if (m_nInsertedTabID >= 0 || !pTabbedBar || !pTabbedBar->TabWindow() || !m_pDraggedWnd)
        return;
    CDARASmartDockingManager* sd = SmartDockingShown();
    // bFirstTime means that no rectangle is on the screen; inverting one then would draw it
    // instead of erasing it.
    if (!bFirstTime && !sd) {
        const CRect current = m_rectExpectedDocked.IsRectEmpty() ? m_rectDrag : m_rectExpectedDocked;
        if (!current.IsRectEmpty())
            DrawFrame(current, CRect(), FALSE, 0, m_nOldThickness);
    }
    // The tab reads what the window being dragged is called.
    CString label;
    CWnd* named = m_pDraggedWnd;
    // A mini frame is represented by its first visible bar and uses its own title only when it has
    // none.
    if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, m_pDraggedWnd))
        if (CWnd* first = mini->GetFirstVisibleBar())
            named = first;
    named->GetWindowText(label);
    if (!m_pPlaceholder)
        m_pPlaceholder = MakePlaceholder(m_pDraggedWnd);
    if (!m_pPlaceholder)
        return;
    // The tab row must paint while the outline keeps the frame locked.
    const BOOL locked = m_pDockManager && m_pDockManager->IsUpdateLocked();
    if (locked)
        m_pDockManager->LockUpdate(FALSE);
    CDARABaseTabWnd* tabs = pTabbedBar->TabWindow();
    tabs->AddTab(m_pPlaceholder, label, static_cast<UINT>(-1), TRUE);
    // The new tab is taken to be the last one. RemoveTabPlaceholder checks which window the tab
    // holds before it removes anything.
    m_nInsertedTabID = tabs->GetTabCount() - 1;
    tabs->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (locked)
        m_pDockManager->LockUpdate(TRUE);
    m_pOldTargetBar = pTabbedBar;
    // The placeholder tab stands for the window: under smart docking the
    // window itself steps out of sight meanwhile.
    if (sd && m_pDraggedWnd->IsWindowVisible()) {
        // Noted only for a window that was visible, so that RemoveTabPlaceholder does not show one
        // that was hidden before.
        m_pDraggedWnd->ShowWindow(SW_HIDE);
        m_bDraggedHidden = TRUE;
    }
}

// Takes away whichever tab shape is showing, outline or placeholder tab. Without an argument it
// works on the bar last used, which is the one an outline must be erased from.
void CDARADragFrameImpl::RemoveTabPlaceholder(CDARABaseControlBar* pBar)
{
    CDARABaseControlBar* target = pBar ? pBar : m_pOldTargetBar;
    if (m_bOutDockFrame) {
        OutlineTab(target, TRUE);
    } else if (m_nInsertedTabID >= 0) {
        auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, target);
        CDARABaseTabWnd* tabs = tabbed ? tabbed->TabWindow() : nullptr;
        const BOOL locked = m_pDockManager && m_pDockManager->IsUpdateLocked();
        if (locked)
            m_pDockManager->LockUpdate(FALSE);
        if (m_pPlaceholder && m_pPlaceholder->GetSafeHwnd())
            m_pPlaceholder->ShowWindow(SW_HIDE);
        // The tabs may have changed since the insertion, so the index must still be in range and
        // still lead to the placeholder; otherwise another pane's tab would be removed.
        if (tabs && tabs->GetSafeHwnd() && m_nInsertedTabID < tabs->GetTabCount() &&
            tabs->GetTabWnd(m_nInsertedTabID) == m_pPlaceholder) {
            tabs->RemoveTab(m_nInsertedTabID, TRUE);
            tabs->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        // Kept out of the tab window, which may go before this object.
        if (m_pPlaceholder && m_pPlaceholder->GetSafeHwnd())
            if (CWnd* site = PlaceholderSite(m_pDraggedWnd))
                m_pPlaceholder->SetParent(site);
        if (locked)
            m_pDockManager->LockUpdate(TRUE);
    }
    m_nInsertedTabID = -1;
    m_pOldTargetBar = nullptr;
    if (m_bDraggedHidden) {
        m_bDraggedHidden = FALSE;
        if (m_pDraggedWnd && m_pDraggedWnd->GetSafeHwnd())
            m_pDraggedWnd->ShowWindow(SW_SHOWNOACTIVATE);
    }
}

// Makes a given bar the target without asking the dock manager where the mouse is. A bar with a
// visible tab row gets the placeholder; another docking pane gets the outline, provided no tab
// shape is showing already.
void CDARADragFrameImpl::TargetForTab(CDARABaseControlBar* pBar)
{
    auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, pBar);
    if (!tabbed && pBar)
        tabbed = pBar->GetParentTabbedBar();
    if (tabbed && ShowsTabRow(tabbed)) {
        if (m_pOldTargetBar != tabbed)
            RemoveTabPlaceholder();
        InsertTabPlaceholder(tabbed, TRUE);
        m_pTargetBar = tabbed;
        return;
    }
    if (m_bOutDockFrame && m_pOldTargetBar != pBar)
        RemoveTabPlaceholder();
    if (!ShowsTab() && DYNAMIC_DOWNCAST(CDARADockingControlBar, pBar)) {
        OutlineTab(pBar, FALSE);
        m_pTargetBar = pBar;
        m_pOldTargetBar = pBar;
    }
}

// Returns the running smart-docking manager, or null when the outlines have to be drawn by hand.
// The dragged window's own docking mode decides, and the default mode counts only for a window
// that is neither a mini frame nor a bar.
CDARASmartDockingManager* CDARADragFrameImpl::SmartDockingShown() const
{
    int mode = CDARABaseControlBar::s_nDefaultDockMode;
    if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, m_pDraggedWnd))
        mode = mini->GetDockingMode();
    else if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, m_pDraggedWnd))
        mode = bar->GetDockingMode();
    if (!m_pDockManager || !(mode & DT_SMART))
        return nullptr;
    CDARASmartDockingManager* sd = m_pDockManager->GetSmartDockingManager();
    return sd && sd->IsStarted() ? sd : nullptr;
}

// Replaces one outline with another. An empty rectNew only erases the old one, and with both empty
// nothing is drawn.
void CDARADragFrameImpl::DrawFrame(const CRect& rectOld, const CRect& rectNew, BOOL bFirstTime, int nNewThickness,
                                   int nOldThickness)
{
    DesktopDC dcHolder;
    if (!dcHolder.m_hDC)
        return;
    CDC* dc = &dcHolder;
    const CSize sizeNew(nNewThickness, nNewThickness), sizeOld(nOldThickness, nOldThickness);
    if (rectNew.IsRectEmpty()) {
        if (!rectOld.IsRectEmpty())
            dc->DrawDragRect(&rectOld, sizeOld, nullptr, sizeOld);
    } else {
        // The old rectangle is left out the first time, because erasing one that was never drawn
        // would leave it on the screen.
        dc->DrawDragRect(&rectNew, sizeNew, bFirstTime ? nullptr : &rectOld, sizeOld);
    }
}
