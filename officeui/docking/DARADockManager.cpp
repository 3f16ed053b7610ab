/*
 * Keeps a frame window's bars in three lists (docked bars, auto-hide bars, floating mini frames)
 * and shares the client area out among them. The order of the docked list is the layout:
 * ArrangeDockedBars walks it head to tail and cuts each bar off what is left, so bars nearer the
 * head lie further out. That pass leaves two client rectangles, m_rectOuterEdgeBounds and
 * m_rectInPlace, which the hit tests and drop previews read later. TrackMiniFrameMove turns a
 * floating frame's movement into docking. The bars menu and the hide/show modes remember window
 * handles, so that windows destroyed meanwhile can be skipped.
 */
#include "officeui/docking/DARADockManager.h"

#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARABarThickness.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARAReBar.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARASmartDocking.h"
#include "officeui/docking/DARAStatusBar.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARADockBar.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/frames/DARAOutlookWnd.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <ctime>

BOOL CDARADockManager::s_bRestoringDockState = FALSE;
// While this is set, ArrangeDockedBars and RecalcAll return at once. ShowAllBars sets it around
// its loops and puts the former value back, so that many changes cost one layout pass.
BOOL CDARADockManager::s_bLayoutSuspended = FALSE;
// Reach of the edge hit tests in IsPointNearDockSite, also handed to IsChangeState during a drag.
int CDARADockManager::s_nDockSensitivity = 15;
// Milliseconds a dragged frame must stay over a dock bar before it docks. The next value does the
// same for panes, group frames and the frame's edges. Neither wait applies while the smart-docking
// markers show.
int CDARADockManager::s_nHoverDelayDockBar = 200;
int CDARADockManager::s_nHoverDelayBar = 220;
int CDARADockManager::s_nSmartDockingStyle = 0;
CString CDARADockManager::s_strRegSection = L"DARADockManagers";
namespace {

// The C run-time clock, in milliseconds (its ticks are milliseconds here).
DWORD WINAPI RuntimeClockTicks()
{
    // The product is formed in 64 bits, because a 32-bit clock_t times 1000 would overflow after
    // little more than 2000 seconds. The result may wrap as a DWORD; TrackMiniFrameMove subtracts
    // unsigned values, so a difference stays right across the wrap.
    return static_cast<DWORD>(static_cast<long long>(::clock()) * 1000 / CLOCKS_PER_SEC);
}

}  // namespace

// A pointer, so that another clock can be put in. TrackMiniFrameMove reads the time through it
// alone, and a replacement must also count in milliseconds.
DWORD(WINAPI* CDARADockManager::s_pfnTickCount)() = RuntimeClockTicks;
CRuntimeClass* CDARADockManager::s_pAutoHideToolbarRTC = RUNTIME_CLASS(CDARAAutoHideToolBar);

namespace {

bool IsSideBar(const CObject* object)
{
    return object && object->IsKindOf(RUNTIME_CLASS(CDARADockBar));
}

}  // namespace

CDARADockManager::CDARADockManager() = default;

CDARADockManager::~CDARADockManager()
{
    ClearLoadedLayout();
    // The manager owns the marker manager. Deleting null, when no markers were made, does nothing.
    delete m_pSDManager;
}

// Makes the marker manager at the first call that finds a parent window and keeps it for later
// calls. Returns null without a parent window or when creation fails; a failed creation leaves the
// member null, so the next call tries again.
CDARASmartDockingManager* CDARADockManager::GetSmartDockingManager()
{
    // Markers made in another look, or before the bars' colours changed (a
    // new visual manager, new system colours), are made again; never while
    // a drag shows them.
    if (m_pSDManager && !m_pSDManager->IsStarted() &&
        (g_bBarColorsChanged || m_pSDManager->GetCreatedTheme() != CDARASmartDockingManager::GetTheme())) {
        delete m_pSDManager;
        m_pSDManager = nullptr;
        g_bBarColorsChanged = FALSE;
    }
    if (!m_pSDManager && m_pParentWnd && m_pParentWnd->GetSafeHwnd()) {
        m_pSDManager = new CDARASmartDockingManager;
        if (!m_pSDManager->Create(m_pParentWnd)) {
            delete m_pSDManager;
            m_pSDManager = nullptr;
        }
    }
    return m_pSDManager;
}

// Unlike GetSmartDockingManager this creates nothing. A non-null answer means that the markers are
// on screen now, and the drag code uses it as that test.
CDARASmartDockingManager* CDARADockManager::GetActiveSmartDocking() const
{
    return m_pSDManager && m_pSDManager->IsStarted() && m_pSDManager->IsShown() ? m_pSDManager : nullptr;
}

// Translates the highlighted marker into a side and tells whether it stands for the frame's edge
// or for the inner area. Both outputs stay untouched when the answer is FALSE.
BOOL CDARADockManager::SmartDockingTarget(DWORD& dwSide, BOOL& bFrameEdge) const
{
    CDARASmartDockingManager* sd = GetActiveSmartDocking();
    const int marker = sd ? sd->GetHighlightedMarker() : sdNONE;
    static const DWORD sides[4] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    if (marker < sdLEFT || marker > sdCBOTTOM)
        return FALSE;
    // The remainder works as an index only while the markers run left, right, top, bottom in two
    // groups of four, the frame-edge group first, and sdLEFT is a multiple of four. Changing the
    // order of the enumeration breaks this table.
    dwSide = sides[marker % 4];
    bFrameEdge = marker <= sdBOTTOM;
    return TRUE;
}

BOOL CDARADockManager::Create(CFrameWnd* pFrame)
{
    m_pParentWnd = pFrame;
    return TRUE;
}

BOOL CDARADockManager::IsRegistered(const CDARABaseControlBar* pBar) const
{
    // CObList::Find takes a non-const pointer, hence the casts; nothing is changed through them.
    return m_lstControlBars.Find(const_cast<CDARABaseControlBar*>(pBar)) ||
           m_lstAutoHideBars.Find(const_cast<CDARABaseControlBar*>(pBar));
}

// Registers a bar in one of the two lists and refuses null or a bar already in that list. The
// place matters: the head is laid out first and so lies outermost, the tail innermost.
BOOL CDARADockManager::AddControlBar(CDARABaseControlBar* pWnd, BOOL bTail, BOOL bAutoHide, BOOL bInsertForOuterEdge)
{
    if (!pWnd)
        return FALSE;
    CObList& list = bAutoHide ? m_lstAutoHideBars : m_lstControlBars;
    if (list.Find(pWnd))
        return FALSE;
    // The bar goes in front of the first outer-edge-ordered bar that is not a dock bar, and so is
    // laid out just outside it. With no such bar it goes to the tail.
    if (bInsertForOuterEdge) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            POSITION at = pos;
            auto* bar = static_cast<CDARABaseControlBar*>(list.GetNext(pos));
            if (bar->IsOuterEdgeOrdered() && !IsSideBar(bar)) {
                list.InsertBefore(at, pWnd);
                return TRUE;
            }
        }
        list.AddTail(pWnd);
        return TRUE;
    }
    // The status bar keeps the frame's bottom row whenever it is registered: outside every
    // dock bar, so that bars docked at the bottom stand above it, as at the other sides.
    if (bTail && !bAutoHide && pWnd->IsKindOf(RUNTIME_CLASS(CDARAStatusBar)))
        bTail = FALSE;
    if (bTail)
        list.AddTail(pWnd);
    else
        list.AddHead(pWnd);
    pWnd->SetDockSite(m_pParentWnd);
    return TRUE;
}

// Places a bar directly outside (before) or inside (after) a registered one in the layout order.
// Fails when the bar is already listed or the target is not; it looks at the docked list alone.
BOOL CDARADockManager::InsertControlBar(CDARABaseControlBar* pControlBar, CDARABaseControlBar* pTarget, BOOL bAfter)
{
    if (!pControlBar || m_lstControlBars.Find(pControlBar))
        return FALSE;
    POSITION at = m_lstControlBars.Find(pTarget);
    if (!at)
        return FALSE;
    if (bAfter)
        m_lstControlBars.InsertAfter(at, pControlBar);
    else
        m_lstControlBars.InsertBefore(at, pControlBar);
    pControlBar->SetDockSite(m_pParentWnd);
    return TRUE;
}

// Takes a bar out of the chosen list, optionally putting another in its place, destroying its
// window and laying out again, in that order.
void CDARADockManager::RemoveControlBar(CDARABaseControlBar* pWnd, BOOL bDestroy, BOOL bAdjustLayout, BOOL bAutoHide,
                                        CDARABaseControlBar* pBarReplacement)
{
    CObList& list = bAutoHide ? m_lstAutoHideBars : m_lstControlBars;
    POSITION at = list.Find(pWnd);
    // The replacement is inserted while the old bar still marks the place, so it inherits that
    // position in the layout. If the old bar is not listed, the replacement goes to the tail and
    // the method ends below without a layout pass.
    if (pBarReplacement && !list.Find(pBarReplacement)) {
        if (at)
            list.InsertAfter(at, pBarReplacement);
        else
            list.AddTail(pBarReplacement);
    }
    if (!at)
        return;
    // The pointer leaves the list before the window is destroyed, since an MFC window object may
    // delete itself with its window. For the same reason pWnd is not used after DestroyWindow.
    list.RemoveAt(at);
    if (bDestroy && pWnd->GetSafeHwnd())
        pWnd->DestroyWindow();
    if (bAdjustLayout)
        ArrangeDockedBars(nullptr);
}

BOOL CDARADockManager::RegisterMiniFrame(CDARAMiniFrameWnd* pWnd)
{
    if (!pWnd || m_lstMiniFrames.Find(pWnd))
        return FALSE;
    // New frames go to the tail, although MiniFrameAtPoint takes the first match in list order.
    // SortMiniFramesByZOrder brings the list into line with what is in front on screen.
    m_lstMiniFrames.AddTail(pWnd);
    return TRUE;
}

BOOL CDARADockManager::UnregisterMiniFrame(CDARAMiniFrameWnd* pWnd)
{
    POSITION at = m_lstMiniFrames.Find(pWnd);
    if (!at)
        return FALSE;
    m_lstMiniFrames.RemoveAt(at);
    return TRUE;
}

// Searches in a fixed order and returns the first match: the first pane of each auto-hide slider,
// then the docked bars with the contents of dock bars, tab groups and rebars, then the floating
// frames. If an id occurs twice, the earlier group wins.
CDARABaseControlBar* CDARADockManager::FindBarWithId(UINT uBarID, BOOL bSearchMiniFrames)
{
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos;) {
        auto* slider = DYNAMIC_DOWNCAST(CDARASlider, m_lstAutoHideBars.GetNext(pos));
        CDARABaseControlBar* first = slider ? slider->FirstBar() : nullptr;
        // GetDlgCtrlID needs a window, so the handle is tested first. The cast to UINT makes ids
        // with the top bit set compare equal.
        if (first && first->GetSafeHwnd() && static_cast<UINT>(first->GetDlgCtrlID()) == uBarID)
            return first;
    }
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CDARABaseControlBar*>(m_lstControlBars.GetNext(pos));
        if (bar->GetSafeHwnd() && static_cast<UINT>(bar->GetDlgCtrlID()) == uBarID)
            return bar;
        if (auto* dockBar = DYNAMIC_DOWNCAST(CDARADockBar, bar)) {
            if (CDARAControlBar* inside = dockBar->FindBarById(uBarID))
                return inside;
            continue;
        }
        // A tab of a group answers by its own id.
        if (auto* group = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, bar))
            if (auto* tab = DYNAMIC_DOWNCAST(CDARABaseControlBar, group->TabBarById(uBarID)))
                return tab;
        if (auto* reBar = DYNAMIC_DOWNCAST(CDARAReBar, bar))
            if (CDARAControlBar* inside = reBar->FindChildBar(uBarID))
                return inside;
    }
    // Without bSearchMiniFrames the answer covers auto-hide and docked bars alone; both this loop
    // and the final lookup by id are skipped.
    if (!bSearchMiniFrames)
        return nullptr;
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;) {
        auto* mini = static_cast<CDARAMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        CDARABaseControlBar* bar = mini->GetFirstControlBar();
        if (bar && static_cast<UINT>(bar->GetDlgCtrlID()) == uBarID)
            return bar;
    }
    return CDARAMiniFrameWnd::FindFloatingBarByID(uBarID);
}

// Returns the first dock bar on a side, counted from the head (outermost) or from the tail
// (innermost). Border and other style bits are masked off first; what remains must equal the dock
// bar's alignment, so two sides combined match no dock bar that lies on one side.
CDARADockBar* CDARADockManager::DockBarOfSide(DWORD dwSide, BOOL bFromHead) const
{
    dwSide &= CBRS_ALIGN_ANY;
    POSITION pos = bFromHead ? m_lstControlBars.GetHeadPosition() : m_lstControlBars.GetTailPosition();
    while (pos) {
        CObject* object = bFromHead ? m_lstControlBars.GetNext(pos) : m_lstControlBars.GetPrev(pos);
        auto* dockBar = DYNAMIC_DOWNCAST(CDARADockBar, object);
        if (dockBar && dockBar->GetCurrentAlignment() == dwSide)
            return dockBar;
    }
    return nullptr;
}

CDARADockBar* CDARADockManager::DockBarHoldingBar(CDARABaseControlBar* pBar) const
{
    if (!pBar || !pBar->GetSafeHwnd())
        return nullptr;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        auto* dockBar = DYNAMIC_DOWNCAST(CDARADockBar, m_lstControlBars.GetNext(pos));
        // The lookup goes by id, but the pointer must match as well, so another bar that happens
        // to carry the same id does not count.
        if (dockBar && dockBar->FindBarById(static_cast<UINT>(pBar->GetDlgCtrlID())) == pBar)
            return dockBar;
    }
    return nullptr;
}

// Calls back for the registered docked bars, then for the bars of the floating frames. Bars inside
// a dock bar are not visited, only the dock bar itself. The list position moves on before the
// callback runs, so the callback may take the visited bar out of the list.
void CDARADockManager::VisitBars(const std::function<void(CWnd* pBar, BOOL bFloating)>& visit) const
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;)
        visit(static_cast<CWnd*>(m_lstControlBars.GetNext(pos)), FALSE);
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;) {
        auto* mini = static_cast<CDARAMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, mini)) {
            std::vector<CDARADockingControlBar*> bars;
            group->CollectBars(bars, FALSE);
            for (CDARADockingControlBar* bar : bars)
                visit(bar, TRUE);
        } else {
            // Other methods here test GetFirstControlBar for null, and its result is passed on as
            // it is, so the callback has to cope with null.
            visit(mini->GetFirstControlBar(), TRUE);
        }
    }
}

void CDARADockManager::CollectBars(CObList& lstBars, BOOL bIncludeAutohide, CRuntimeClass* pRTCFilter,
                                   BOOL bExpandTabbedBars) const
{
    auto take = [&](CObject* object) {
        // The class must match exactly; a bar of a derived class is left out, unlike with the
        // IsKindOf tests used elsewhere.
        if (!pRTCFilter || object->GetRuntimeClass() == pRTCFilter)
            lstBars.AddTail(object);
    };
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        CObject* object = m_lstControlBars.GetNext(pos);
        // The contents of a dock bar are listed ahead of the dock bar itself.
        if (auto* dockBar = DYNAMIC_DOWNCAST(CDARADockBar, object)) {
            CObList inside;
            dockBar->CollectBars(inside);
            for (POSITION p = inside.GetHeadPosition(); p;)
                take(inside.GetNext(p));
        }
        take(object);
        // With its tabs, a group lists the bars it holds.
        if (bExpandTabbedBars && object->IsKindOf(RUNTIME_CLASS(CDARATabbedControlBar))) {
            CObList tabs;
            static_cast<CDARATabbedControlBar*>(object)->CollectTabBars(tabs);
            for (POSITION p = tabs.GetHeadPosition(); p;)
                take(tabs.GetNext(p));
        }
    }
    if (bIncludeAutohide) {
        for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos;) {
            auto* slider = DYNAMIC_DOWNCAST(CDARASlider, m_lstAutoHideBars.GetNext(pos));
            if (slider && slider->FirstBar())
                take(slider->FirstBar());
        }
    }
    // Every floating bar, those of group frames included.
    CObList floating;
    CDARAMiniFrameWnd::GetControlBarList(floating, pRTCFilter, FALSE);
    for (POSITION pos = floating.GetHeadPosition(); pos;) {
        CObject* bar = floating.GetNext(pos);
        // A bar taken in one of the steps above keeps its first place and is not listed a second
        // time.
        if (!lstBars.Find(bar))
            lstBars.AddTail(bar);
    }
}

// ---- docking by program ----

BOOL CDARADockManager::EnableDocking(DWORD dwDockStyle)
{
    // Create must have set the frame before dock bars can be made.
    if (!m_pParentWnd)
        return FALSE;
    // Made top, bottom, left, right; each takes its side's standard id.
    static const DWORD sides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    for (const DWORD side : sides) {
        // Sides that were not asked for, or that have a dock bar already, are passed over, so a
        // later call adds just what is missing.
        if (!(dwDockStyle & side) || DockBarOfSide(side))
            continue;
        auto* dockBar = new CDARADockBar;
        if (!dockBar->Create(side | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                             m_pParentWnd)) {
            delete dockBar;
            return FALSE;
        }
        AddControlBar(dockBar, TRUE);
    }
    // Dock bars go before every other bar, in the order made.
    CObList dockBars;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        // The position is kept before GetNext moves on, because RemoveAt needs the element just
        // read and makes its position invalid.
        POSITION at = pos;
        CObject* object = m_lstControlBars.GetNext(pos);
        if (IsSideBar(object)) {
            dockBars.AddTail(object);
            m_lstControlBars.RemoveAt(at);
        }
    }
    // Going from tail to head while adding at the head keeps the order. With toolbar X and dock
    // bars T and B, the list X, T, B becomes T, B, X.
    for (POSITION pos = dockBars.GetTailPosition(); pos;)
        m_lstControlBars.AddHead(dockBars.GetPrev(pos));
    // IsPointNearDockSite offers just the sides recorded here.
    m_dwEnabledDockBars |= dwDockStyle & CBRS_ALIGN_ANY;
    return TRUE;
}

// Docks by program in one of three ways: a fixed bar is simply registered with the frame, an
// ordinary bar goes into a dock bar, and a docking pane attaches to the frame itself. An id of 0
// leaves the side open.
void CDARADockManager::DockControlBar(CDARABaseControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    if (!pBar || m_lstControlBars.IsEmpty())
        return;
    pBar->UndockControlBar(TRUE);
    if (!pBar->CanFloat() && !pBar->CanBeResized()) {
        // A fixed bar along the bottom (the status bar) is the frame's
        // outermost: laid out before the dock bars, it stays outside the
        // area that auto-hidden panes slide over.
        AddControlBar(pBar, nDockBarID != AFX_IDW_DOCKBAR_BOTTOM);
        return;
    }
    if (!pBar->IsDockingPane()) {
        // Dock bars are tried in list order, and the first that passes both checks and really
        // takes the bar ends the search. An id other than 0 narrows this to the dock bars with
        // that id; if none accepts, nothing more is done.
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
            auto* dockBar = DYNAMIC_DOWNCAST(CDARADockBar, m_lstControlBars.GetNext(pos));
            if (!dockBar || (nDockBarID != 0 && static_cast<UINT>(dockBar->GetDlgCtrlID()) != nDockBarID))
                continue;
            if (pBar->CanBeDocked(dockBar) && dockBar->CanAcceptBar(pBar) &&
                pBar->DockControlBar(dockBar, lpRect, DM_RECT)) {
                pBar->Invalidate();
                return;
            }
        }
        return;
    }
    DWORD side = 0;
    switch (nDockBarID) {
    // Without an id the pane goes to the side it is aligned to already, and the check of enabled
    // sides below is passed over.
    case 0:
        side = pBar->GetCurrentAlignment();
        break;
    // Each side with the border that faces the frame's inside.
    case AFX_IDW_DOCKBAR_TOP:
        side = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        side = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        side = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        side = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
        break;
    default:
        return;
    }
    // CBRS_ALIGN_ANY strips the border bits added above, leaving the side to be compared. A pane
    // enabled for the left alone, asked to the top, gives 0 here and is not docked.
    if (nDockBarID != 0 && !(pBar->GetEnabledAlignment() & side & CBRS_ALIGN_ANY))
        return;
    if (side)
        pBar->DockToFrameWindow(side, lpRect, 1, nullptr, -1, FALSE);
}

BOOL CDARADockManager::DockControlBarLeftOf(CDARAControlBar* pBar, CDARAControlBar* pLeftOf)
{
    CDARADockBar* dockBar = pLeftOf ? pLeftOf->GetParentDockBar() : nullptr;
    // All conditions are checked, and the dock bar is looked up, before the bar is undocked, so a
    // refusal leaves it where it was.
    if (!pBar || pBar == pLeftOf || !dockBar || !pBar->CanBeDocked(dockBar) || !dockBar->CanAcceptBar(pBar))
        return FALSE;
    pBar->UndockControlBar(TRUE);
    return dockBar->DockBarBefore(pBar, pLeftOf);
}

// ---- layout ----

void CDARADockManager::FitToEdge(const CRect& rectReference, CRect& rect, DWORD dwAlignment, BOOL bHorizontal,
                                 BOOL bResizable)
{
    // Of the incoming rectangle only the thickness across the side survives; the other edges come
    // from the reference. With a reference of 0,0 to 800,600 and a bar 200 wide, left gives 0,0 to
    // 200,600 and right gives 600,0 to 800,600. An alignment without exactly one side leaves the
    // rectangle as it is.
    const int width = rect.Width(), height = rect.Height();
    switch (dwAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_RIGHT:
        rect.right = rectReference.right;
        rect.left = rect.right - width;
        rect.top = rectReference.top;
        rect.bottom = rectReference.bottom;
        break;
    case CBRS_ALIGN_LEFT:
        rect.left = rectReference.left;
        rect.right = rect.left + width;
        rect.top = rectReference.top;
        rect.bottom = rectReference.bottom;
        break;
    case CBRS_ALIGN_TOP:
        rect.left = rectReference.left;
        rect.right = rectReference.right;
        rect.top = rectReference.top;
        rect.bottom = rect.top + height;
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.left = rectReference.left;
        rect.right = rectReference.right;
        rect.bottom = rectReference.bottom;
        rect.top = rect.bottom - height;
        break;
    default:
        return;
    }
    // Bars that cannot be resized keep their thickness even when it exceeds the room left.
    if (!bResizable)
        return;
    // A pane thicker than the remaining area is cut down from its inner edge. With 150 left, a
    // left pane 200 wide loses 50 at its right edge and stays attached to the left.
    if (!bHorizontal && rect.Width() > rectReference.Width()) {
        const int excess = rect.Width() - rectReference.Width();
        if (dwAlignment & CBRS_ALIGN_LEFT)
            rect.right -= excess;
        else if (dwAlignment & CBRS_ALIGN_RIGHT)
            rect.left += excess;
    } else if (bHorizontal && rect.Height() > rectReference.Height()) {
        const int excess = rect.Height() - rectReference.Height();
        if (dwAlignment & CBRS_ALIGN_TOP)
            rect.bottom -= excess;
        else if (dwAlignment & CBRS_ALIGN_BOTTOM)
            rect.top += excess;
    }
}

// The layout pass. It starts from the whole client area, places each bar at its side of what
// remains, subtracts it and goes on to the next. A caller that passes its own hdwp gets the moves
// added to that batch and must end the batch itself.
void CDARADockManager::ArrangeDockedBars(HDWP hdwp)
{
    if (s_bLayoutSuspended || m_bAdjustingBarLayout || !m_pParentWnd || !m_pParentWnd->GetSafeHwnd())
        return;
    CRect client;
    m_pParentWnd->GetClientRect(&client);
    // A bounds rectangle that is not empty replaces the real client area as the space to share
    // out.
    if (!m_rectClientAreaBounds.IsRectEmpty())
        client = m_rectClientAreaBounds;
    // Stored before the early returns below, so that the hit tests have a current area even when
    // no bar is laid out.
    m_rectInPlace = client;
    if (!m_bEnableAdjustLayout || m_lstControlBars.IsEmpty())
        return;
    CFrameWnd* top = CDARAFrameImpl::GetTopLevelFrameOverride();
    if (!top)
        top = m_pParentWnd->GetTopLevelFrame();
    if (!top)
        top = m_pParentWnd;
    // A minimised frame offers no real client area; laying out now would squeeze the bars to
    // nothing.
    if (top->IsIconic())
        return;

    // Moving bars and the frame's RecalcLayout can lead back into this method; the flag makes such
    // nested calls return. There must be no return between here and the line that clears it, or
    // the layout would stay blocked.
    m_bAdjustingBarLayout = TRUE;
    // An in-place OLE frame's container places the side bars itself.
    const BOOL oleHooked = IsOleHooked();
    // The batch is opened and closed here only if the caller brought none. In print preview none
    // is opened, so hdwp stays null and is passed on as null.
    const BOOL ownDefer = hdwp == nullptr && !m_bIsPrintPreviewMode;
    if (ownDefer)
        hdwp = ::BeginDeferWindowPos(static_cast<int>(m_lstControlBars.GetCount()));

    CRect work = client;
    // Bar rectangles come from GetWindowRect in screen coordinates, so the working area has to be
    // in the same system.
    m_pParentWnd->ClientToScreen(&work);

    // The outer rectangle is what is left after the last dock bar.
    POSITION marker = nullptr;
    // Finds the position just behind the last dock bar. In the list T, B, pane the marker is the
    // pane: once B is handled, pos equals the marker and the area left is saved as outer, while
    // the pane goes on to reduce inner. A null marker matches after the last bar, which makes both
    // areas equal.
    for (POSITION pos = m_lstControlBars.GetTailPosition(); pos;) {
        POSITION at = pos;
        CObject* object = m_lstControlBars.GetPrev(pos);
        if (IsSideBar(object)) {
            if (at != m_lstControlBars.GetHeadPosition()) {
                marker = at;
                m_lstControlBars.GetNext(marker);
            }
            break;
        }
    }
    CRect outer;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CDARABaseControlBar*>(m_lstControlBars.GetNext(pos));
        const BOOL hidden = !bar->GetSafeHwnd() || !(bar->GetStyle() & WS_VISIBLE);
        // Hidden control bars, sliders and dock bars give up their space. Dock bars are passed
        // over even when visible during print preview, under an in-place OLE container, or while
        // ShowAllBars has hidden the bars.
        const BOOL skip = (hidden && (bar->IsKindOf(RUNTIME_CLASS(CDARAControlBar)) ||
                                      bar->IsKindOf(RUNTIME_CLASS(CDARASlider)))) ||
                          (hidden && IsSideBar(bar)) ||
                          (IsSideBar(bar) && (m_bIsPrintPreviewMode || oleHooked || m_bBarsHidden));
        auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, bar);
        // A pane that has a slider is left to that slider and does not take space a second time.
        if (!skip && !(pane && pane->GetDefaultSlider())) {
            CRect rect;
            bar->GetWindowRect(&rect);
            const DWORD side = bar->GetCurrentAlignment();
            const BOOL horizontal = bar->IsHorizontal();
            // The order matters: the bar's wanted thickness is set first, because FitToEdge keeps
            // just the thickness it finds and stretches the rest along the side.
            CutToBarThickness(rect, side, bar->CalcFixedLayout(FALSE, horizontal));
            FitToEdge(work, rect, side, horizontal, bar->IsDockingPane());
            if (auto* dockBar = DYNAMIC_DOWNCAST(CDARADockBar, bar)) {
                // The rows are laid out again only when there is some length to lay them along.
                if ((horizontal && rect.Width() > 0) || (!horizontal && rect.Height() > 0))
                    dockBar->RelayoutAfterResize(rect);
            }
            if (auto* slider = DYNAMIC_DOWNCAST(CDARASlider, bar)) {
                slider->PlaceWithBars(rect, hdwp);
            } else {
                CRect local = rect;
                if (CWnd* parent = bar->GetParent())
                    parent->ScreenToClient(&local);
                // Deferring a move can return a new batch handle, so the result has to replace
                // hdwp; going on with the old one would lose moves.
                hdwp = bar->SetWindowPos(nullptr, local.left, local.top, local.Width(), local.Height(),
                                         SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
            }
            switch (side) {
            case CBRS_ALIGN_TOP:
                // The limits keep the area from turning inside out. With top 0, bottom 100 and a
                // bar 150 high, the top stops at 100 and later bars get a height of zero.
                work.top = std::min<int>(work.bottom, work.top + rect.Height());
                break;
            case CBRS_ALIGN_BOTTOM:
                work.bottom = std::max<int>(work.top, work.bottom - rect.Height());
                break;
            case CBRS_ALIGN_LEFT:
                work.left = std::min<int>(work.right, work.left + rect.Width());
                break;
            case CBRS_ALIGN_RIGHT:
                work.right = std::max<int>(work.left, work.right - rect.Width());
                break;
            default:
                break;
            }
        }
        // Tested outside the skip condition, so a hidden last dock bar still marks where the outer
        // area ends.
        if (pos == marker)
            outer = work;
    }
    CRect inner = work;
    // With nothing left outside, or with an OLE container in charge, the two areas are treated as
    // one.
    if (outer.IsRectEmpty() || oleHooked)
        outer = inner;
    m_pParentWnd->ScreenToClient(&inner);
    m_pParentWnd->ScreenToClient(&outer);
    // Both rectangles are kept in client coordinates. The previous outer area is saved first, to
    // tell whether panes that slid out over it must go back.
    const CRect oldOuter = m_rectOuterEdgeBounds;
    m_rectInPlace = inner;
    m_rectOuterEdgeBounds = outer;
    // Panes slid out over the old area go back behind their strips.
    if (oldOuter != outer)
        RetractAutoHideBars(nullptr, TRUE);

    // The collected moves take effect here, so the steps on the auto-hide strips have to come
    // after it.
    if (ownDefer && hdwp)
        ::EndDeferWindowPos(hdwp);
    // With the strips in place, each learns which of its corners another
    // strip covers.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        if (auto* strip = DYNAMIC_DOWNCAST(CDARAAutoHideDockBar, m_lstControlBars.GetNext(pos))) {
            // Old offsets are cleared before new ones are worked out. The strips are arranged in a
            // second loop, when the offsets of all of them are up to date.
            strip->m_nCornerStart = strip->m_nCornerEnd = 0;
            UpdateCornerOffsets(strip);
        }
    }
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;)
        if (auto* strip = DYNAMIC_DOWNCAST(CDARAAutoHideDockBar, m_lstControlBars.GetNext(pos)))
            strip->ArrangeStrips();
    // The right dock bar's rows are painted afresh with the area beside them.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        auto* dockBar = DYNAMIC_DOWNCAST(CDARADockBar, m_lstControlBars.GetNext(pos));
        if (dockBar && dockBar->GetSafeHwnd() && dockBar->GetCurrentAlignment() == CBRS_ALIGN_RIGHT)
            dockBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    }
    // The busy flag is still set, so a layout call that comes back from the frame does nothing.
    if (oleHooked)
        m_pParentWnd->RecalcLayout();
    m_bAdjustingBarLayout = FALSE;
}

BOOL CDARADockManager::IsOleHooked() const
{
    // MFC keeps its OLE frame hook in m_pNotifyHook while the frame takes part in in-place
    // activation.
    return m_pParentWnd && m_pParentWnd->m_pNotifyHook != nullptr;
}

// Lets the bars and floating frames settle their own insides first and then shares out the frame's
// area, since their inner layout can affect the size they ask for. The progress flag stops calls
// that come back through AdjustLayout.
void CDARADockManager::RecalcAll(BOOL /*bNotify*/)
{
    if (s_bLayoutSuspended || m_bRecalcLayoutInProgress || m_bDisableRecalcLayout || !m_bEnableAdjustLayout)
        return;
    m_bRecalcLayoutInProgress = TRUE;
    const BOOL oleHooked = IsOleHooked();
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CDARABaseControlBar*>(m_lstControlBars.GetNext(pos));
        // Under an OLE hook only visible bars are adjusted.
        if (!oleHooked || (bar->GetSafeHwnd() && bar->IsWindowVisible()))
            bar->AdjustLayout();
    }
    // The condition is null from the start under an OLE hook, so no floating frame is adjusted
    // then.
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); oleHooked ? nullptr : pos;)
        static_cast<CDARAMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos))->AdjustLayout();
    ArrangeDockedBars(nullptr);
    m_bRecalcLayoutInProgress = FALSE;
}

// The rectangles that bars would like in their rows are renewed before the pass, which lays the
// rows out from them.
void CDARADockManager::RelayoutDockBars()
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;)
        if (auto* dockBar = DYNAMIC_DOWNCAST(CDARADockBar, m_lstControlBars.GetNext(pos)))
            dockBar->UpdateVirtualRects();
    ArrangeDockedBars(nullptr);
}

void CDARADockManager::RefreshFrames()
{
    // Nothing moves or changes size; SWP_FRAMECHANGED makes Windows work out the non-client area
    // again, so changed borders and captions show.
    const UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    // The CWnd version is named outright, bypassing the bars' own SetWindowPos that takes a batch
    // handle.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;)
        static_cast<CWnd*>(m_lstControlBars.GetNext(pos))->CWnd::SetWindowPos(nullptr, 0, 0, 0, 0, flags);
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;) {
        auto* mini = static_cast<CDARAMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        mini->CWnd::SetWindowPos(nullptr, 0, 0, 0, 0, flags);
        mini->RefreshBarFrames();
    }
}

void CDARADockManager::LockUpdate(BOOL bLock)
{
    // Each floating frame and bar is painted up to date as the lock changes.
    auto settle = [this](BOOL lock) {
        auto each = [lock](CWnd* wnd) {
            if (!wnd || !wnd->GetSafeHwnd())
                return;
            wnd->ValidateRect(nullptr);
            wnd->UpdateWindow();
            ::LockWindowUpdate(lock ? wnd->GetSafeHwnd() : nullptr);
        };
        for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;)
            each(static_cast<CWnd*>(m_lstMiniFrames.GetNext(pos)));
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;)
            each(static_cast<CWnd*>(m_lstControlBars.GetNext(pos)));
    };
    if (bLock) {
        // A second lock is ignored, and none is taken while the smart-docking markers are on
        // screen.
        if (m_bLockUpdate || GetActiveSmartDocking() || !m_pParentWnd || !m_pParentWnd->GetSafeHwnd())
            return;
        // Windows lets one window be locked at a time and answers 0 if another holds the lock. The
        // result is kept, so that the unlock below releases the lock only if it was obtained here.
        m_bLockUpdate = m_pParentWnd->LockWindowUpdate();
        settle(TRUE);
        return;
    }
    if (!m_bLockUpdate)
        return;
    ::LockWindowUpdate(nullptr);
    m_bLockUpdate = FALSE;
    settle(FALSE);
}

BOOL CDARADockManager::SendMessageToMiniFrames(UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    // GetNext moves on before the message is sent, so a frame may unregister itself while handling
    // it.
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;)
        static_cast<CWnd*>(m_lstMiniFrames.GetNext(pos))->SendMessage(uMessage, wParam, lParam);
    return TRUE;
}

// Reorders the floating frames from front to back, so that searches which stop at the first match
// find the frame the user sees on top.
void CDARADockManager::SortMiniFramesByZOrder()
{
    if (m_lstMiniFrames.IsEmpty())
        return;
    const HWND first = static_cast<CDARAMiniFrameWnd*>(m_lstMiniFrames.GetHead())->GetSafeHwnd();
    const HWND owner = first ? ::GetParent(first) : nullptr;
    // Without an owner window there is no starting point for the walk, and the order stays as it
    // was.
    if (!owner)
        return;
    CObList sorted;
    // The walk starts at the topmost sibling of the owner and goes down. A frame that matches is
    // appended, so the new list begins with the one in front.
    for (HWND hwnd = ::GetWindow(owner, GW_HWNDFIRST); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
        for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;) {
            CObject* frame = m_lstMiniFrames.GetNext(pos);
            if (static_cast<CDARAMiniFrameWnd*>(frame)->GetSafeHwnd() == hwnd) {
                sorted.AddTail(frame);
                break;
            }
        }
    }
    // A frame the walk did not meet is kept, after the others.
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;) {
        CObject* frame = m_lstMiniFrames.GetNext(pos);
        if (!sorted.Find(frame))
            sorted.AddTail(frame);
    }
    m_lstMiniFrames.RemoveAll();
    for (POSITION pos = sorted.GetHeadPosition(); pos;)
        m_lstMiniFrames.AddTail(sorted.GetNext(pos));
}

// Goes from tail to head, so the bars nearest the head are raised last and end up on top.
void CDARADockManager::RaiseBars(DWORD dwSide, BOOL bExcludeSliders)
{
    // Passes over the control bars and sliders at the tail until the first bar of neither kind
    // turns up. From then on nothing is passed over, so a slider nearer the head is still raised.
    BOOL skipping = bExcludeSliders;
    for (POSITION pos = m_lstControlBars.GetTailPosition(); pos;) {
        auto* bar = static_cast<CDARABaseControlBar*>(m_lstControlBars.GetPrev(pos));
        if (skipping && (bar->IsKindOf(RUNTIME_CLASS(CDARAControlBar)) || bar->IsKindOf(RUNTIME_CLASS(CDARASlider))))
            continue;
        skipping = FALSE;
        // A value below CBRS_ALIGN_LEFT holds no side bit and stands for all sides.
        if (dwSide < CBRS_ALIGN_LEFT || bar->GetCurrentAlignment() == (dwSide & CBRS_ALIGN_ANY))
            bar->BringWindowToTop();
    }
}

// ---- hit tests ----

CDARAMiniFrameWnd* CDARADockManager::MiniFrameAtPoint(CPoint point, const CDARAMiniFrameWnd* pFrameToIgnore,
                                                      BOOL bMultiOnly) const
{
    // Takes the first match in list order. The ignored frame is normally the dragged one, which
    // lies under the cursor itself and would hide the frames below.
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;) {
        auto* mini = static_cast<CDARAMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (mini == pFrameToIgnore || !mini->IsWindowVisible() ||
            (bMultiOnly && !mini->IsKindOf(RUNTIME_CLASS(CDARAMultiMiniFrameWnd))))
            continue;
        CRect rect;
        mini->GetWindowRect(&rect);
        if (rect.PtInRect(point))
            return mini;
    }
    return nullptr;
}

CDARABaseControlBar* CDARADockManager::BarFromPoint(CPoint point, int nSensitivity, bool bExactBar,
                                                    CRuntimeClass* pRTCBarType, BOOL bCheckVisibility,
                                                    const CDARABaseControlBar* pBarToIgnore) const
{
    // A frame edge's marker under the cursor stands for the frame, not for
    // the bar below it.
    if (CDARASmartDockingManager* sd = GetActiveSmartDocking()) {
        const int marker = sd->GetHighlightedMarker();
        if (marker >= sdLEFT && marker <= sdBOTTOM)
            return nullptr;
    }
    // The whole frame around the ignored bar is left out, not just the bar, for it travels with
    // the cursor.
    const CDARAMiniFrameWnd* ignoreFrame = pBarToIgnore ? pBarToIgnore->GetParentMiniFrame(TRUE) : nullptr;
    // Floating frames lie above docked bars and are asked first. If the frame yields no suitable
    // bar, the search goes on to the docked bars below.
    if (CDARAMiniFrameWnd* mini = MiniFrameAtPoint(point, ignoreFrame)) {
        CDARABaseControlBar* bar = mini->ControlBarFromPoint(point, nSensitivity, bCheckVisibility);
        if (bar && bar != pBarToIgnore && (!pRTCBarType || bar->IsKindOf(pRTCBarType)))
            return bar;
    }
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CDARABaseControlBar*>(m_lstControlBars.GetNext(pos));
        if (bar == pBarToIgnore || (pRTCBarType && !bar->IsKindOf(pRTCBarType)))
            continue;
        if (!bar->GetSafeHwnd() || (bCheckVisibility && !bar->IsWindowVisible()))
            continue;
        CRect rect;
        bar->GetWindowRect(&rect);
        // Only an inexact search widens the docked bars' rectangles. With a sensitivity of 15, a
        // bar from x 100 to 200 is hit from 85 up to 214, since the right edge does not count.
        if (!bExactBar)
            rect.InflateRect(nSensitivity, nSensitivity);
        if (rect.PtInRect(point))
            return bar;
    }
    return nullptr;
}

CDARABaseControlBar* CDARADockManager::FindDockTargetBar(CPoint point, int nSensitivity, DWORD& dwSide,
                                                        CRuntimeClass* pRTCBarType,
                                                        const CDARABaseControlBar* pBarToIgnore) const
{
    dwSide = 0;
    // The class is not passed on but checked afterwards. A bar of another class at the point
    // therefore ends the search, instead of being looked through to one behind it.
    CDARABaseControlBar* bar = BarFromPoint(point, nSensitivity, true, nullptr, FALSE, pBarToIgnore);
    if (!bar || (pRTCBarType && !bar->IsKindOf(pRTCBarType)))
        return nullptr;
    if (!CDARAGlobalUtils::Instance().CheckAlignment(point, bar, nSensitivity, nullptr, FALSE, dwSide,
                                                     CBRS_ALIGN_ANY))
        return nullptr;
    return bar;
}

BOOL CDARADockManager::IsPointNearDockSite(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const
{
    if (!m_pParentWnd || !m_pParentWnd->GetSafeHwnd())
        return FALSE;
    CDARAGlobalUtils& utils = CDARAGlobalUtils::Instance();
    // The stored areas are in client coordinates and the point is in screen coordinates, so copies
    // are converted.
    CRect outer = m_rectOuterEdgeBounds, inner = m_rectInPlace;
    m_pParentWnd->ClientToScreen(&outer);
    m_pParentWnd->ClientToScreen(&inner);
    // The bands just outside the area left by the outer bars dock at the
    // frame's outer edge; the bands across the inner area's edges dock
    // beside the panes already there. While smart docking is shown, the
    // frame-edge or inner markers decide instead.
    if (utils.CheckAlignment(point, nullptr, s_nDockSensitivity, this, TRUE, dwBarAlignment, m_dwEnabledDockBars,
                             &outer)) {
        bOuterEdge = TRUE;
        return TRUE;
    }
    if (utils.CheckAlignment(point, nullptr, s_nDockSensitivity, this, FALSE, dwBarAlignment, m_dwEnabledDockBars,
                             &inner)) {
        bOuterEdge = FALSE;
        return TRUE;
    }
    return FALSE;
}

CDARADockingControlBar* CDARADockManager::LonePaneByCaption(CPoint point, const CDARABaseControlBar* pDragged) const
{
    // The caption of a group frame showing a single pane: a pane dropped
    // there joins that pane as a tab.
    const CDARAMiniFrameWnd* own = pDragged ? pDragged->GetParentMiniFrame(TRUE) : nullptr;
    CDARAMiniFrameWnd* over = MiniFrameAtPoint(point, own, TRUE);
    // With a second visible pane the caption would not say which one to join, so the frame must
    // show exactly one.
    if (!over || !over->IsWindowVisible() || over->GetVisibleBarCount() != 1 ||
        over->HitTest(point, TRUE) != HTCAPTION)
        return nullptr;
    auto* only = DYNAMIC_DOWNCAST(CDARADockingControlBar, over->GetFirstVisibleBar());
    // The dragged pane is never offered as its own target.
    return only != pDragged ? only : nullptr;
}

// Decides what a drop at the point would do. A pane under the cursor is asked first, then the
// caption of a group showing one pane, then the frame's edges. For an edge the target stays null
// while the status is DS_DOCK_BESIDE.
DARA_DOCK_STATUS CDARADockManager::DetermineDockTarget(CPoint point, int nSensitivity, DWORD dwEnabledAlignment,
                                                       const CDARABaseControlBar* pBarToIgnore,
                                                       CDARABaseControlBar** ppTargetBar) const
{
    if (ppTargetBar)
        *ppTargetBar = nullptr;
    auto* target = DYNAMIC_DOWNCAST(CDARADockingControlBar,
                                    BarFromPoint(point, nSensitivity, true, RUNTIME_CLASS(CDARADockingControlBar),
                                                 TRUE, pBarToIgnore));
    if (!target) {
        if (CDARADockingControlBar* only = LonePaneByCaption(point, pBarToIgnore)) {
            if (ppTargetBar)
                *ppTargetBar = only;
            return DS_ATTACH_TAB;
        }
    }
    // A floating pane takes only panes that float in groups, as it does.
    const BOOL intoGroup = target && pBarToIgnore && (target->GetBarStyle() & CBRS_FLOAT_MULTI) &&
                           (pBarToIgnore->GetBarStyle() & CBRS_FLOAT_MULTI);
    // A floating pane that may not take the dragged one is treated as if nothing were there, and
    // the frame's edges are tried instead.
    if (target && (!target->GetParentMiniFrame(TRUE) || intoGroup)) {
        if (ppTargetBar)
            *ppTargetBar = target;
        // A docked target passes the dragged pane its own side, so that side must be enabled. The
        // target is already reported to the caller even when the answer is DS_NONE.
        if (!target->IsFloating() && !(target->GetCurrentAlignment() & dwEnabledAlignment))
            return DS_NONE;
        return target->GetDockingStatus(point, nSensitivity);
    }
    DWORD side = 0;
    BOOL outer = FALSE;
    if (IsPointNearDockSite(point, side, outer) && (side & dwEnabledAlignment))
        return DS_DOCK_BESIDE;
    return DS_NONE;
}

// Cuts a preview down to a percentage of the inner area, keeping the edge at the docking side. If
// the share is 50 and the area 400 high, a top preview of 300 ends 200 below its top. FALSE means
// it was thinner than the limit and is unchanged.
BOOL CDARADockManager::LimitToClientShare(CRect& rect, DWORD dwAlignment) const
{
    const int percent = DARAGlobals().m_nCoveredMainWndClientAreaPercent;
    if (dwAlignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) {
        const int limit = percent * m_rectInPlace.Height() / 100;
        if (rect.Height() < limit)
            return FALSE;
        if (dwAlignment & CBRS_ALIGN_TOP)
            rect.bottom = rect.top + limit;
        else
            rect.top = rect.bottom - limit;
        return TRUE;
    }
    if (!(dwAlignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)))
        return FALSE;
    const int limit = m_rectInPlace.Width() * percent / 100;
    if (rect.Width() < limit)
        return FALSE;
    BOOL left = (dwAlignment & CBRS_ALIGN_LEFT) != 0;
    // In a mirrored frame client x runs from the right, so the edge to keep is the opposite one.
    if (m_pParentWnd && m_pParentWnd->GetSafeHwnd() && (m_pParentWnd->GetExStyle() & WS_EX_LAYOUTRTL))
        left = !left;
    if (left)
        rect.right = rect.left + limit;
    else
        rect.left = rect.right - limit;
    return TRUE;
}

// Works out the rectangle a drop would fill, in screen coordinates. It tries the group frame under
// the point, then the pane under it, then the frame's edges. An empty rectangle with bDrawTab
// FALSE means that there is no place.
void CDARADockManager::CalcDockPreviewRect(CWnd* pWnd, CPoint point, CRect& rectResult, BOOL& bDrawTab,
                                           CDARABaseControlBar** ppTargetBar)
{
    rectResult.SetRectEmpty();
    bDrawTab = FALSE;
    if (ppTargetBar)
        *ppTargetBar = nullptr;
    // Holding Ctrl suppresses docking, here as in TrackMiniFrameMove, so no preview is offered.
    if (::GetKeyState(VK_CONTROL) < 0 || !m_pParentWnd || !pWnd)
        return;
    auto* draggedFrame = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, pWnd);
    CDARABaseControlBar* dragged =
        draggedFrame ? draggedFrame->GetFirstControlBar() : DYNAMIC_DOWNCAST(CDARABaseControlBar, pWnd);

    // A group frame under the point places the window among its panes. Its
    // answer is final when it holds a place, or a pane to join as a tab (the
    // caption of a group showing one pane): a drop there joins that pane.
    if (CDARAMiniFrameWnd* group = MiniFrameAtPoint(point, draggedFrame, TRUE)) {
        CDARADockingControlBar* target = nullptr;
        group->CalcExpectedDockedRect(pWnd, point, rectResult, bDrawTab, target);
        if (!rectResult.IsRectEmpty() || (bDrawTab && target)) {
            if (ppTargetBar)
                *ppTargetBar = target;
            return;
        }
        // The group may have set the tab flag without naming a pane; it is cleared before the
        // other places are tried.
        bDrawTab = FALSE;
    }

    // The pane under the point places the window in its group. While the
    // smart-docking markers show, a dragged frame's own pane sits under
    // the markers and is no target.
    const CDARABaseControlBar* ignored = draggedFrame && GetActiveSmartDocking() ? dragged : nullptr;
    auto* target = DYNAMIC_DOWNCAST(
        CDARADockingControlBar, BarFromPoint(point, 0, true, RUNTIME_CLASS(CDARADockingControlBar), TRUE, ignored));
    // A pane under the point settles the matter. If it refuses the frame or has no slider, the
    // result stays empty and the frame's edges are not tried.
    if (target) {
        if (draggedFrame && !target->CanAcceptMiniFrame(draggedFrame))
            return;
        if (CDARASlider* slider = target->GetDefaultSlider()) {
            CDARADockingControlBar* found = nullptr;
            slider->CalcDockPreviewRect(pWnd, point, rectResult, bDrawTab, found);
            if (ppTargetBar)
                *ppTargetBar = found;
        }
        return;
    }

    DWORD side = 0;
    BOOL outer = FALSE;
    if (!IsPointNearDockSite(point, side, outer))
        return;
    if ((draggedFrame ? dragged : DYNAMIC_DOWNCAST(CDARADockingControlBar, pWnd)) &&
        !(dragged->GetEnabledAlignment() & side))
        return;
    CRect area = outer ? m_rectOuterEdgeBounds : m_rectInPlace;
    // As thick as the dragged window is now, from the side's edge; client
    // coordinates run from the right in a right-to-left frame.
    CRect window;
    pWnd->GetWindowRect(&window);
    // With an area from 0 to 800 and a dragged window 250 wide, a right placement moves the left
    // edge to 550.
    switch (CDARABarContainerManager::PlacementSide(m_pParentWnd, side)) {
    case CBRS_ALIGN_LEFT:
        area.right = area.left + window.Width();
        break;
    case CBRS_ALIGN_RIGHT:
        area.left = area.right - window.Width();
        break;
    case CBRS_ALIGN_TOP:
        area.bottom = area.top + window.Height();
        break;
    case CBRS_ALIGN_BOTTOM:
        area.top = area.bottom - window.Height();
        break;
    default:
        break;
    }
    // The limit works in client coordinates, the same system as the stored areas, so it has to
    // come before the conversion to screen.
    LimitToClientShare(area, side);
    m_pParentWnd->ClientToScreen(&area);
    rectResult = area;
}

// Runs for each step of a floating frame's move: keeps the frame on the work area, then waits for
// a steady target and docks there. State kept between calls measures how long the target has
// stayed the same.
int CDARADockManager::TrackMiniFrameMove(CDARAMiniFrameWnd* pFrame, CPoint cursor)
{
    // 1 keeps the frame moving; anything else says docking was decided.
    if (!pFrame || ::GetKeyState(VK_CONTROL) < 0)
        return 1;
    const BOOL smart = GetActiveSmartDocking() != nullptr;
    CRect rect, before;
    pFrame->GetWindowRect(&before);
    rect = before;
    pFrame->KeepOnWorkArea(rect);
    // Only the position is applied, through the CWnd version of the call.
    pFrame->CWnd::SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    CWnd* barWnd = pFrame->GetFirstControlBar();
    auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, barWnd);
    if (!barWnd || (!smart && pane && (pane->GetBarStyle() & CBRS_FLOAT_MULTI))) {
        // Held over a group frame, the frame's bars join that group.
        auto* over = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, MiniFrameAtPoint(cursor, pFrame, TRUE));
        // Frames join groups only if both have the same owner window.
        if (over && over->GetOwnerFrameHandle() == pFrame->GetOwnerFrameHandle()) {
            const DWORD now = s_pfnTickCount();
            if (!m_hPendingMultiFrame) {
                m_dwHoverStart = now;
                m_hPendingMultiFrame = over->GetSafeHwnd();
            }
            // Both values are unsigned, so the difference survives a wrap of the clock: from
            // 4294967290 to 10 gives 16. With a delay of 220, a frame that arrived at 1000 is
            // taken at 1221 at the earliest, because the wait must be exceeded.
            if (over->GetSafeHwnd() != m_hPendingMultiFrame ||
                static_cast<int>(now - m_dwHoverStart) <= s_nHoverDelayBar)
                return 1;
            const int result = over->DockFrame(pFrame, DM_MOUSE);
            m_dwHoverStart = s_pfnTickCount();
            m_hPendingMultiFrame = nullptr;
            return result;
        }
        // Leaving the group ends the wait, so coming back starts it anew.
        m_hPendingMultiFrame = nullptr;
    }
    auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, barWnd);
    if (!bar || !(bar->GetEnabledAlignment() & CBRS_ALIGN_ANY))
        return 1;
    CDARABaseControlBar* target = nullptr;
    int status = bar->IsChangeState(s_nDockSensitivity, &target);
    // The bar cannot dock into itself; such a hit counts as no change.
    if (target == bar)
        status = 0;

    // Without markers, a frame passing over a target must not dock at once. Dock bars have their
    // own delay; panes and frame edges share the other. A target of another kind gets no delay.
    if ((target || status == DS_DOCK_BESIDE) && !smart) {
        int delay = 0;
        if (target && target->IsKindOf(RUNTIME_CLASS(CDARADockBar)))
            delay = s_nHoverDelayDockBar;
        else if (status == DS_DOCK_BESIDE || (target && target->IsKindOf(RUNTIME_CLASS(CDARADockingControlBar))))
            delay = s_nHoverDelayBar;
        if (delay > 0) {
            const DWORD now = s_pfnTickCount();
            // A new target or a new status starts the wait over, so only a steady position leads
            // to docking.
            const BOOL restart = !m_bHovering || target != m_pLastTargetBar || status != m_nLastStatus;
            if (restart) {
                m_bHovering = TRUE;
                m_dwHoverStart = now;
                m_pLastTargetBar = target;
                m_nLastStatus = status;
                // A frame held still gets no further mouse moves; the timer brings control back
                // here when the wait has run out.
                pFrame->SetDockTimer(static_cast<UINT>(delay));
            }
            const int elapsed = static_cast<int>(now - m_dwHoverStart);
            // With a delay of 200 begun at 1000, a call at 1190 finds 190 elapsed and sets the
            // timer for the remaining 10.
            if (elapsed < delay) {
                // A timer that came a little early is set again for the rest:
                // the frame held still must dock in the end.
                if (!restart)
                    pFrame->SetDockTimer(static_cast<UINT>(delay - elapsed));
                return 1;
            }
        }
    }

    // The wait is cleared before anything docks, so the next target starts from nothing.
    m_bHovering = FALSE;
    m_pLastTargetBar = nullptr;
    m_nLastStatus = 0;
    m_dwHoverStart = s_pfnTickCount();
    pFrame->KillDockTimer();
    // SetDockingTarget is told 1 for docking beside, 2 for joining as a tab and 0 for neither.
    // With markers on screen the first two cases are passed over here.
    if (status == DS_DOCK_BESIDE && !smart)
        return pFrame->SetDockingTarget(1, target);
    if (status == DS_ATTACH_TAB && !smart) {
        const int result = pFrame->SetDockingTarget(2, target);
        ArrangeDockedBars();
        return result;
    }
    if (status == 1 && target) {
        // A target announced earlier is withdrawn before the bar docks by mouse. When that
        // succeeds, 0 tells the caller that the frame no longer moves.
        pFrame->SetDockingTarget(0, nullptr);
        if (bar->DockByMouse(target))
            return 0;
    }
    return pFrame->SetDockingTarget(0, target);
}

// ---- bars menu ----

namespace {

// What a bar stands for in the bars menu: a tab group its tabs (the Outlook
// bar's pages are not bars of their own), any other bar itself.
void BarsMenuEntriesOf(CDARAControlBar* bar, std::vector<CDARAControlBar*>& entries)
{
    // The caller has checked the group as a whole only, so its tabs are checked here one by one. A
    // group without suitable tabs adds no entry.
    auto* group = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, bar);
    if (!group || bar->IsKindOf(RUNTIME_CLASS(CDARAOutlookBar))) {
        entries.push_back(bar);
        return;
    }
    CObList tabs;
    group->CollectTabBars(tabs);
    for (POSITION pos = tabs.GetHeadPosition(); pos;) {
        auto* tab = DYNAMIC_DOWNCAST(CDARAControlBar, tabs.GetNext(pos));
        if (tab && tab->GetSafeHwnd() && tab->IsShownInBarsMenu())
            entries.push_back(tab);
    }
}

}  // namespace

void CDARADockManager::AppendBarsMenuItem(CMenu& menu, CDARABaseControlBar* pBar, BOOL bReplace)
{
    const UINT id = static_cast<UINT>(pBar->GetDlgCtrlID());
    CDARABaseControlBar* existing = nullptr;
    // Without bReplace the first bar with an id keeps it and later ones are left out. With it, the
    // map entry passes to the later bar, and a command with that id goes there.
    if (!bReplace && m_mapBarsMenu.Lookup(id, existing))
        return;
    CString name;
    if (auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, pBar))
        bar->GetPaneName(name);
    else
        pBar->GetWindowText(name);
    menu.AppendMenu(MF_STRING | (pBar->IsVisible() ? MF_CHECKED : MF_UNCHECKED), id, name);
    m_mapBarsMenu.SetAt(id, pBar);
    // The handle is kept beside the pointer, so that BarsMenuBar can find out later whether the
    // bar still exists.
    m_mapBarsMenuWnds.SetAt(id, pBar->GetSafeHwnd());
}

void CDARADockManager::AppendDocumentAndHiddenPanes(CMenu& menu)
{
    auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, m_pParentWnd);
    if (!mdi || !mdi->m_hWndMDIClient)
        return;
    for (HWND child = ::GetWindow(mdi->m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // FromHandlePermanent gives null for windows without an MFC object of their own, and the
        // cast passes null on, so foreign child windows drop out.
        auto* document = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(child));
        CDARADockingControlBar* pane = document ? document->GetHostedBar() : nullptr;
        if (pane && pane->GetSafeHwnd())
            AppendBarsMenuItem(menu, pane, TRUE);
    }
    for (POSITION pos = m_lstHiddenByState.GetHeadPosition(); pos;) {
        auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, CWnd::FromHandlePermanent(m_lstHiddenByState.GetNext(pos)));
        if (pane && pane->GetSafeHwnd())
            AppendBarsMenuItem(menu, pane, TRUE);
    }
}

// Fills the menu and, alongside it, the maps from command id to bar that ProcessBarsMenuCommand
// reads. Toolbars come first, other bars after a separator, then document and hidden panes, and at
// the end the customize command if one is set.
void CDARADockManager::BuildBarsMenu(CMenu& menu, BOOL bToolbarsOnly)
{
    // The maps must describe the menu built last; entries left from an earlier one would answer
    // for bars that are not shown in it.
    m_mapBarsMenu.RemoveAll();
    m_mapBarsMenuWnds.RemoveAll();
    CObList bars;
    CollectBars(bars, TRUE);
    for (int pass = 0; pass < (bToolbarsOnly ? 1 : 2); ++pass) {
        BOOL first = TRUE;
        // A rebar stands for the bars of its bands.
        CObList candidates;
        for (POSITION pos = bars.GetHeadPosition(); pos;) {
            CObject* bar = bars.GetNext(pos);
            auto* reBar = DYNAMIC_DOWNCAST(CDARAReBar, bar);
            if (!reBar) {
                candidates.AddTail(bar);
                continue;
            }
            for (HWND child : reBar->GetBandChildren()) {
                auto* inBand = child ? DYNAMIC_DOWNCAST(CDARAControlBar, CWnd::FromHandlePermanent(child)) : nullptr;
                if (inBand && inBand->IsShownInBarsMenu())
                    candidates.AddTail(inBand);
            }
        }
        for (POSITION pos = candidates.GetHeadPosition(); pos;) {
            auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, candidates.GetNext(pos));
            if (!bar || !bar->GetSafeHwnd() || !bar->IsShownInBarsMenu())
                continue;
            // The bars of rebar bands are listed whether or not they close.
            if (!bar->CanBeClosed() && !DYNAMIC_DOWNCAST(CDARAReBar, bar->GetParent()))
                continue;
            const bool isToolbar = bar->IsKindOf(RUNTIME_CLASS(CDARAToolBar));
            // The first pass takes toolbars alone, the second the rest.
            if ((pass == 0) != isToolbar)
                continue;
            std::vector<CDARAControlBar*> entries;
            BarsMenuEntriesOf(bar, entries);
            for (CDARAControlBar* entry : entries) {
                CDARABaseControlBar* existing = nullptr;
                if (m_mapBarsMenu.Lookup(static_cast<UINT>(entry->GetDlgCtrlID()), existing))
                    continue;
                // The separator comes with the first entry of the second pass and only if
                // something stands above it, so the menu does not begin with a line or hold an
                // empty section.
                if (pass == 1 && first && menu.GetMenuItemCount() > 0)
                    menu.AppendMenu(MF_SEPARATOR);
                first = FALSE;
                AppendBarsMenuItem(menu, entry);
            }
        }
    }
    if (!bToolbarsOnly)
        AppendDocumentAndHiddenPanes(menu);
    if (m_uiBarsMenuCustomizeCmd != 0) {
        if (menu.GetMenuItemCount() > 0)
            menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, m_uiBarsMenuCustomizeCmd, m_strBarsMenuCustomizeText);
    }
}

void CDARADockManager::ShowBarsMenu(CPoint point)
{
    if (!m_bBarsMenuEnabled || !m_pParentWnd)
        return;
    // The frame that stands for the top level (an active in-place frame's),
    // as in the layout pass.
    CFrameWnd* top = CDARAFrameImpl::GetTopLevelFrameOverride();
    if (!top)
        top = m_pParentWnd->GetTopLevelFrame();
    if (!top)
        top = m_pParentWnd;
    CMenu menu;
    menu.CreatePopupMenu();
    BuildBarsMenu(menu);
    // The library's own menu: its choice comes back as a command through
    // the frame, which hands it to ProcessBarsMenuCommand.
    const HMENU hMenu = menu.Detach();
    auto* popup = new CDARAPopupMenu;  // goes with its window
    if (!popup->Create(top, point.x, point.y, hMenu, FALSE, TRUE)) {
        // If the popup could not be created, the menu is destroyed here, provided the handle is
        // still valid.
        if (::IsMenu(hMenu))
            ::DestroyMenu(hMenu);
        return;
    }
    m_bBarsMenuShown = TRUE;
}

CDARABaseControlBar* CDARADockManager::BarsMenuBar(UINT nID) const
{
    CDARABaseControlBar* bar = nullptr;
    HWND wnd = nullptr;
    // The stored pointer may be stale, so it is not dereferenced here. It is only compared with
    // the object that MFC now has for the stored handle.
    if (!m_mapBarsMenu.Lookup(nID, bar) || !bar || !m_mapBarsMenuWnds.Lookup(nID, wnd))
        return nullptr;
    // The list is kept after its menu closed: a bar may have gone since.
    return ::IsWindow(wnd) && CWnd::FromHandlePermanent(wnd) == bar ? bar : nullptr;
}

// Toggles the bar behind a menu command and lays the frame out again. FALSE means that the id
// belongs to no living bar in the list.
BOOL CDARADockManager::ProcessBarsMenuCommand(UINT nID)
{
    if (!m_bBarsMenuEnabled || m_mapBarsMenu.IsEmpty())
        return FALSE;
    CDARABaseControlBar* bar = BarsMenuBar(nID);
    if (!bar) {
        // The bar has gone since the menu was built; its entry is dropped so the id is free for
        // other handlers.
        m_mapBarsMenu.RemoveKey(nID);
        m_mapBarsMenuWnds.RemoveKey(nID);
        return FALSE;
    }
    bar->ShowControlBar(!bar->IsVisible(), FALSE, TRUE);
    // The whole top-level frame is laid out if there is one, otherwise only this manager's bars.
    CFrameWnd* top = CDARAFrameImpl::GetTopLevelFrameOverride();
    if (!top && bar->GetSafeHwnd())
        top = bar->GetTopLevelFrame();
    if (top)
        top->RecalcLayout(TRUE);
    else
        RecalcAll(TRUE);
    // One choice uses the list up; later commands with these ids are not taken until a menu is
    // built again.
    m_mapBarsMenu.RemoveAll();
    m_mapBarsMenuWnds.RemoveAll();
    return TRUE;
}

// The form for MFC command routing. It answers update requests for the menu's items and passes
// real commands to the overload above.
BOOL CDARADockManager::ProcessBarsMenuCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CDARABaseControlBar* bar = nullptr;
    if (!m_bBarsMenuEnabled || !m_mapBarsMenu.Lookup(nID, bar) || !bar)
        return FALSE;
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        // Only the list that shows now; the ids may mean other commands elsewhere.
        if (!m_bBarsMenuShown)
            return FALSE;
        if (auto* cmdUI = static_cast<CCmdUI*>(pExtra)) {
            CDARABaseControlBar* live = BarsMenuBar(nID);
            cmdUI->Enable(live != nullptr);
            cmdUI->SetCheck(live && live->IsVisible());
        }
        return TRUE;
    }
    // With handler info the router only asks whether someone handles the command, so nothing may
    // be carried out.
    if (pHandlerInfo)
        return TRUE;
    // MFC packs the message into the high word and the notification code into the low word. A high
    // word of 0 or WM_COMMAND without extra data marks a command to carry out; other notifications
    // are swallowed.
    const UINT code = static_cast<UINT>(nCode);
    if ((HIWORD(code) == 0 || HIWORD(code) == WM_COMMAND) && !pExtra)
        ProcessBarsMenuCommand(nID);
    return TRUE;
}

void CDARADockManager::SetDockingMode(int nMode, int nSmartDockingStyle)
{
    // Smart docking is combined with immediate dragging; other modes are stored as given. Both
    // values are static and so are shared by all managers.
    CDARABaseControlBar::s_nDefaultDockMode = nMode == DT_SMART ? (DT_SMART | DT_IMMEDIATE) : nMode;
    s_nSmartDockingStyle = nSmartDockingStyle;
}

// ---- bar visibility ----

void CDARADockManager::SetPrintPreviewMode(BOOL bPreview)
{
    // An in-place OLE frame's container shows its own bars.
    const BOOL oleHooked = IsOleHooked();
    // Comparing with the mode in force makes a repeated call harmless; a second hide would
    // otherwise clear the list of windows to bring back.
    if (bPreview && !m_bIsPrintPreviewMode && !oleHooked) {
        m_lstHiddenForPreview.RemoveAll();
        auto hideFrames = [this] {
            for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;) {
                auto* mini = static_cast<CWnd*>(m_lstMiniFrames.GetNext(pos));
                // This runs again after each bar, and the visibility test keeps a frame already
                // hidden from being recorded twice.
                if (mini->IsWindowVisible()) {
                    mini->ShowWindow(SW_HIDE);
                    m_lstHiddenForPreview.AddTail(mini->GetSafeHwnd());
                }
            }
        };
        for (const CObList* list : {&m_lstAutoHideBars, &m_lstControlBars}) {
            for (POSITION pos = list->GetHeadPosition(); pos;) {
                auto* bar = static_cast<CDARABaseControlBar*>(list->GetNext(pos));
                if (bar->GetSafeHwnd() && bar->IsWindowVisible() && bar->HideInPrintPreviewMode()) {
                    bar->ShowControlBar(FALSE, TRUE, FALSE);
                    m_lstHiddenForPreview.AddTail(bar->GetSafeHwnd());
                }
                hideFrames();
            }
        }
    } else if (!bPreview && m_bIsPrintPreviewMode && !oleHooked) {
        for (POSITION pos = m_lstHiddenForPreview.GetHeadPosition(); pos;) {
            HWND hwnd = m_lstHiddenForPreview.GetNext(pos);
            if (!::IsWindow(hwnd))
                continue;
            // Bars come back through their own method, floating frames by a plain show that does
            // not take the focus.
            if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, CWnd::FromHandlePermanent(hwnd)))
                bar->ShowControlBar(TRUE, TRUE, FALSE);
            else
                ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        }
        m_lstHiddenForPreview.RemoveAll();
    }
    // Set last, because the conditions above compare the new mode with the old one.
    m_bIsPrintPreviewMode = bPreview;
}

// Hides the bars marked with CBRS_HIDE_INPLACE, or brings back just those it hid, followed by one
// layout pass. Asking for the state already in force changes no bar and only lays out.
int CDARADockManager::ShowAllBars(BOOL bShow)
{
    // Pinned panes hide with their buttons, and nothing is laid out on the way.
    const BOOL hideSwitch = CDARADockingControlBar::s_bHideInAutoHideMode;
    const BOOL suspended = s_bLayoutSuspended;
    if (!bShow && !m_bBarsHidden) {
        m_lstHiddenByShowAll.RemoveAll();
        CObList bars;
        CollectBars(bars, TRUE, nullptr, TRUE);
        CDARADockingControlBar::s_bHideInAutoHideMode = TRUE;
        s_bLayoutSuspended = TRUE;
        for (POSITION pos = bars.GetHeadPosition(); pos;) {
            auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, bars.GetNext(pos));
            if (!bar || !bar->GetSafeHwnd() || !(bar->GetBarStyle() & CBRS_HIDE_INPLACE))
                continue;
            // An auto-hide pane may be out of sight while its button shows, so it counts as shown
            // too.
            if (bar->IsWindowVisible() || bar->IsAutoHideMode()) {
                bar->ShowControlBar(FALSE, TRUE, FALSE);
                m_lstHiddenByShowAll.AddTail(bar->GetSafeHwnd());
            }
        }
        // The former values are put back, not FALSE, since the caller may have suspended the
        // layout itself.
        CDARADockingControlBar::s_bHideInAutoHideMode = hideSwitch;
        s_bLayoutSuspended = suspended;
        m_bBarsHidden = TRUE;
    } else if (bShow && m_bBarsHidden) {
        m_bBarsHidden = FALSE;
        CDARADockingControlBar::s_bHideInAutoHideMode = TRUE;
        s_bLayoutSuspended = TRUE;
        for (POSITION pos = m_lstHiddenByShowAll.GetHeadPosition(); pos;) {
            HWND hwnd = m_lstHiddenByShowAll.GetNext(pos);
            // A handle whose window has gone has no MFC object any more, so the bar is left out.
            if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, CWnd::FromHandlePermanent(hwnd)))
                bar->ShowControlBar(TRUE, TRUE, FALSE);
        }
        CDARADockingControlBar::s_bHideInAutoHideMode = hideSwitch;
        s_bLayoutSuspended = suspended;
        m_lstHiddenByShowAll.RemoveAll();
    }
    // Runs after the switches are restored, or it would return at once. While m_bBarsHidden is
    // set, it gives the dock bars no space.
    ArrangeDockedBars(nullptr);
    return 0;
}

void CDARADockManager::ShowFloatingFrames(BOOL bShow)
{
    if (!bShow) {
        for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;) {
            auto* mini = static_cast<CDARAMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
            // An MDI child's floating frames all go; a main frame's only its toolbars'.
            if (!mini->IsWindowVisible() || (!m_pParentWnd->IsKindOf(RUNTIME_CLASS(CDARAMDIChildWnd)) &&
                                             !mini->HoldsToolBar()))
                continue;
            mini->ShowWindow(SW_HIDE);
            // Repeated hide calls add up without listing a frame twice, and the frames hidden
            // earlier stay remembered until the next show.
            if (!m_lstHiddenMiniFrames.Find(mini->GetSafeHwnd()))
                m_lstHiddenMiniFrames.AddTail(mini->GetSafeHwnd());
        }
        return;
    }
    for (POSITION pos = m_lstHiddenMiniFrames.GetHeadPosition(); pos;) {
        HWND hwnd = m_lstHiddenMiniFrames.GetNext(pos);
        auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, CWnd::FromHandlePermanent(hwnd));
        // A frame that has lost its last bar meanwhile stays hidden. The others are shown without
        // being activated, so the focus stays where it is.
        if (mini && ::IsWindow(hwnd) && mini->GetControlBarCount() > 0)
            mini->ShowWindow(SW_SHOWNOACTIVATE);
    }
    m_lstHiddenMiniFrames.RemoveAll();
}
