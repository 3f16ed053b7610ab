/*
 * Carries the behaviour that a frame window shares with other kinds of frame: placement, menu and
 * ribbon upkeep, user toolbars, full screen, and the routing of keys, clicks and messages. The
 * routing functions offer an event to an open popup first, as a rule, then to the ribbon, menu bar
 * or toolbars, and answer TRUE when the event must go no further. HandleSharedMessage is the
 * central dispatcher; it fills in a result that counts only when it returns TRUE. Some steps take
 * the frame's base behaviour as a callback, so that work can be placed before and after it. The
 * frame list, the active popup and the customizing flag are static and therefore shared by all
 * frames, while bars, toolbar lists and flags belong to one instance.
 */
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/controls/DARADialogLook.h"
#include "officeui/controls/DARADropDownList.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARASmartDocking.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARADockBar.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/frames/DARAPrintPreviewView.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonFloaty.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/ribbon/DARARibbonStatusBar.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"
#include "officeui/toolbars/DARAUserTools.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "classlib/OleDocument.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

CFrameWnd* CDARAFrameImpl::s_pMainFrame = nullptr;
CFrameWnd* CDARAFrameImpl::s_pTopLevelFrameOverride = nullptr;
// Read by OnMenuChar in print preview: only toolbars of this class are then offered mnemonics, and
// while it is null no toolbar is.
CRuntimeClass* CDARAFrameImpl::s_pPrintPreviewToolBarClass = nullptr;

// Windows returns the same id for the same string throughout a session, so separately built
// modules agree on these messages. The ids are known only at run time, which is why
// HandleSharedMessage compares them with if statements and not in its switch.
CDARAFrameMessages::CDARAFrameMessages()
    : m_uiCreateToolbar(::RegisterWindowMessageW(L"VIVOVADODE_CREATE")),
      m_uiDeleteToolbar(::RegisterWindowMessageW(L"VIVOVADODE_DELETE")),
      m_uiPostSetPreviewFrame(::RegisterWindowMessageW(L"VUZU_POSTSETPREVIEWFRAME")),
      m_uiAfterUpdateCaption(::RegisterWindowMessageW(L"VUZU_ONAFTERUPDATECAPTION"))
{
}

const CDARAFrameMessages& DARAFrameMessages()
{
    // A local static, so the messages are registered once, at the first call, and not during
    // static initialization.
    static const CDARAFrameMessages messages;
    return messages;
}

namespace {

// Told when the user-toolbar ids are all taken: a format of one integer,
// the number of ids in the range.
constexpr UINT kNoMoreToolbarsFormat = 16243;

// The default target of s_pfnNotifyUser. It does not return until the user dismisses the box; a
// null owner gives a box without an owner window.
void ShowNotice(CWnd* pOwner, LPCTSTR lpszText)
{
    ::MessageBoxW(pOwner ? pOwner->GetSafeHwnd() : nullptr, lpszText, AfxGetAppName(), MB_OK | MB_ICONINFORMATION);
}

// Answers the work area of the monitor nearest to a screen point, so a point on a monitor since
// unplugged still yields usable space. If the monitor cannot be queried, the primary monitor's
// work area is used.
CRect WorkAreaNear(const CPoint& point)
{
    MONITORINFO info = {};
    // GetMonitorInfo fails unless cbSize is filled in first.
    info.cbSize = sizeof(info);
    if (HMONITOR monitor = ::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST))
        if (::GetMonitorInfoW(monitor, &info))
            return CRect(info.rcWork);
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

// Creates the manager at the first call only: once it has a dock site, the pFrame of later calls
// is ignored. The result is the address of the caller's own object, so nothing is to be freed.
CDARADockManager* DARABindDockManager(CDARADockManager& manager, CFrameWnd* pFrame)
{
    if (!manager.GetDockSite())
        manager.Create(pFrame);
    return &manager;
}

// Kept as a pointer so that another function can be put in place of the message box. It must never
// be null, since CreateNewToolBar calls it without a test.
void (*CDARAFrameImpl::s_pfnNotifyUser)(CWnd*, LPCTSTR) = ShowNotice;

// User toolbars are made as plain CDARAToolBar objects until another run-time class is set.
CDARAFrameImpl::CDARAFrameImpl(CFrameWnd* pFrame)
    : m_pFrame(pFrame), m_FullScreenMgr(this), m_pCustomUserToolBarRTC(RUNTIME_CLASS(CDARAToolBar))
{
    m_rectRedraw.SetRectEmpty();
    // Settled once, from the run-time class of the frame. HandleSharedMessage relies on it to
    // leave caption messages and toolbar requests alone for MDI children.
    m_bIsMDIChildFrame = pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd));
}

// The three lists own what is still in them at this point. An object deleted elsewhere must
// therefore leave its list first, as DeleteToolBar sees to, or it would be deleted twice.
CDARAFrameImpl::~CDARAFrameImpl()
{
    for (CObList* list : {&m_lstUserDefinedToolbars, &m_lstTearOffToolbars, &m_lstCaptionSysButtons}) {
        // GetNext moves the position on before the object is deleted. The list holds dead pointers
        // until RemoveAll, so nothing may read it in between.
        for (POSITION pos = list->GetHeadPosition(); pos;)
            delete list->GetNext(pos);
        list->RemoveAll();
    }
}

// ---- frame list ----

CList<CFrameWnd*, CFrameWnd*>& CDARAFrameImpl::GetFrameList()
{
    // One list for all instances, built at first use so that it does not depend on the order in
    // which static objects are constructed.
    static CList<CFrameWnd*, CFrameWnd*> frames;
    return frames;
}

// Keeps each frame in the list at most once, recognising it by its object or by its window handle.
// A null frame is ignored.
void CDARAFrameImpl::AddFrame(CFrameWnd* pFrame)
{
    if (!pFrame)
        return;
    auto& frames = GetFrameList();
    const HWND hwnd = pFrame->GetSafeHwnd();
    for (POSITION pos = frames.GetHeadPosition(); pos;) {
        CFrameWnd* listed = frames.GetNext(pos);
        // The handle counts only when there is one: two frames without windows both have a null
        // handle and would otherwise pass for the same frame.
        if (listed == pFrame || (hwnd && listed->GetSafeHwnd() == hwnd))
            return;
    }
    frames.AddTail(pFrame);
}

// Takes out the first match and stops, which is enough because AddFrame admits no duplicates. A
// frame that is not listed changes nothing in the list.
void CDARAFrameImpl::RemoveFrame(CFrameWnd* pFrame)
{
    auto& frames = GetFrameList();
    const HWND hwnd = pFrame ? pFrame->GetSafeHwnd() : nullptr;
    for (POSITION pos = frames.GetHeadPosition(); pos;) {
        // GetNext advances pos, so the position of the entry being looked at is kept for RemoveAt.
        POSITION at = pos;
        CFrameWnd* listed = frames.GetNext(pos);
        if (listed == pFrame || (hwnd && listed->GetSafeHwnd() == hwnd)) {
            frames.RemoveAt(at);
            break;
        }
    }
    // The last frame gone: the list gives its blocks back.
    if (frames.IsEmpty())
        frames.RemoveAll();
    // Done whether or not the frame was listed, so that the static pointer does not outlive the
    // frame it names.
    if (s_pMainFrame == pFrame)
        s_pMainFrame = nullptr;
}

void CDARAFrameImpl::OnCreateFrame(const CREATESTRUCT& cs)
{
    // The border is noted from the style the frame was created with; later style changes do not
    // alter this flag.
    m_bHasBorder = (cs.style & WS_BORDER) != 0;
    AddFrame(m_pFrame);
}

void CDARAFrameImpl::OnDestroyFrame()
{
    RemoveFrame(m_pFrame);
}

// Takes the main frame apart in a fixed order: accelerators, layout, child windows, and last the
// entry in the frame list. hwndKeep is the one child left standing; null keeps none. A frame
// without a window is left as it is, list entry included.
void CDARAFrameImpl::DestroyMainFrame(CDARADockManager& manager, HWND hwndKeep)
{
    if (!m_pFrame || !m_pFrame->GetSafeHwnd())
        return;
    if (m_pFrame->m_hAccelTable) {
        ::DestroyAcceleratorTable(m_pFrame->m_hAccelTable);
        // Cleared at once, since messages sent while the children go could otherwise lead to a
        // lookup in the destroyed table.
        m_pFrame->m_hAccelTable = nullptr;
    }
    // No more layout while the bars go.
    manager.EnableLayout(FALSE);
    const HWND frame = m_pFrame->GetSafeHwnd();
    // The handles are collected before anything is destroyed: destroying a child takes it out of
    // the sibling chain, and GetWindow could not step on from it.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(frame, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (child != hwndKeep)
            children.push_back(child);
    // Checked again just before the call, because destroying one child may already have destroyed
    // another or moved it to a different parent.
    for (HWND child : children)
        if (::IsWindow(child) && ::GetParent(child) == frame)
            ::DestroyWindow(child);
    OnDestroyFrame();
}

// Goes from the active frame to its active view and on to that view's document, and asks it for
// the item active in this very view. A missing link, a document that is not a COleDocument or a
// print preview view gives null.
COleClientItem* CDARAFrameImpl::GetInPlaceActiveItem(CFrameWnd* pFrame)
{
    CFrameWnd* active = pFrame ? pFrame->GetActiveFrame() : nullptr;
    CView* view = active ? active->GetActiveView() : nullptr;
    if (!view || view->IsKindOf(RUNTIME_CLASS(CDARAPrintPreviewView)))
        return nullptr;
    auto* document = DYNAMIC_DOWNCAST(COleDocument, view->GetDocument());
    return document ? document->GetInPlaceActiveItem(view) : nullptr;
}

// Records whether an embedded item now has its user interface active and returns the previous
// answer. That return value is what OnInPlaceStateChanged expects as bWasActive, so the two are
// called in this order.
BOOL CDARAFrameImpl::TrackInPlaceItem(COleClientItem* pItem)
{
    const BOOL wasActive = m_bIsOleInPlaceActive;
    m_bIsOleInPlaceActive = FALSE;
    if (pItem && pItem->m_pInPlaceFrame && pItem->GetItemState() == COleClientItem::activeUIState) {
        m_bIsOleInPlaceActive = TRUE;
        // Noted on activation only. When the item is deactivated the flag keeps its value, and
        // OnInPlaceStateChanged can tell from it whether the caption was merely lent.
        m_bHadCaption = m_pFrame && (m_pFrame->GetStyle() & WS_CAPTION) != 0;
    }
    return wasActive;
}

// Acts on a change of state only. A frame that had no caption style gets WS_CAPTION while an item
// is active in place and loses it afterwards; a frame that had one keeps its style throughout.
void CDARAFrameImpl::OnInPlaceStateChanged(BOOL bWasActive)
{
    if (bWasActive == m_bIsOleInPlaceActive || !m_pFrame || !m_pFrame->GetSafeHwnd())
        return;
    if (!m_bHadCaption) {
        if (m_bIsOleInPlaceActive)
            m_pFrame->ModifyStyle(0, WS_CAPTION);
        else
            m_pFrame->ModifyStyle(WS_CAPTION, 0);
    }
    UpdateFrameRegion();
    // Position, size and order stay as they are; SWP_FRAMECHANGED makes the system recalculate the
    // non-client area, without which the changed caption style would not take effect.
    m_pFrame->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Wraps the frame's own context help. bInContextHelp is TRUE just while baseHelp runs, and the
// toolbar hook is set around it, but only when the frame was not in help mode already.
void CDARAFrameImpl::RunContextHelp(CFrameWnd* pFrame, BOOL& bInContextHelp, const std::function<void()>& baseHelp)
{
    bInContextHelp = TRUE;
    // Read before baseHelp, which can change m_bHelpMode. The hook is released on this remembered
    // value, even if CanEnterHelpMode refused and it was never set.
    const BOOL wasHelpMode = pFrame->m_bHelpMode;
    if (!wasHelpMode && pFrame->CanEnterHelpMode())
        CDARAToolBar::SetHook(TRUE);
    baseHelp();
    if (!wasHelpMode)
        CDARAToolBar::SetHook(FALSE);
    bInContextHelp = FALSE;
}

// ---- placement ----

void CDARAFrameImpl::RestorePosition(CREATESTRUCT& cs)
{
    // Changes the creation parameters before the window exists. Without a workspace, an instance
    // handle or a stored placement, cs stays as the caller filled it.
    CDARAWorkspaceState* workspace = DARAGetWorkspaceState();
    if (!workspace || !cs.hInstance)
        return;
    // CREATESTRUCT holds a position and a size, a rectangle holds edges: x = 100 and cx = 800
    // become left = 100 and right = 900.
    CRect rect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy);
    int flags = 0;
    int show = SW_SHOWNORMAL;
    if (!workspace->LoadWindowPlacement(rect, flags, show))
        return;
    // Anything but maximised counts as normal, so a frame is not brought back minimised.
    if (show != SW_SHOWMAXIMIZED)
        show = SW_SHOWNORMAL;
    if (CWinApp* app = AfxGetApp()) {
        const int asked = app->m_nCmdShow;
        // A start explicitly asked to be minimised or maximised keeps its show command; only the
        // other commands give way to the stored state.
        if (asked != SW_SHOWMINIMIZED && asked != SW_SHOWMAXIMIZED && asked != SW_MINIMIZE &&
            asked != SW_SHOWMINNOACTIVE)
            app->m_nCmdShow = show;
    }
    const CRect work = WorkAreaNear(rect.TopLeft());
    if (show == SW_SHOWMAXIMIZED) {
        // A maximised frame is created over the whole work area of the monitor that held its top
        // left corner.
        cs.x = work.left;
        cs.y = work.top;
        cs.cx = work.Width();
        cs.cy = work.Height();
        return;
    }
    CRect visible;
    // The corner is moved into view but the full size is kept. With a work area starting at 0,0, a
    // stored rectangle from -50,100 to 750,700 gives x = 0, y = 100, cx = 800 and cy = 600. If
    // nothing of it would be visible, cs is not touched.
    if (visible.IntersectRect(&rect, &work)) {
        cs.x = visible.left;
        cs.y = visible.top;
        cs.cx = rect.Width();
        cs.cy = rect.Height();
    }
}

// The counterpart of RestorePosition: it stores the normal rectangle even while the frame is
// maximised or minimised, with the show state beside it.
void CDARAFrameImpl::StoreWindowPlacement()
{
    CDARAWorkspaceState* workspace = DARAGetWorkspaceState();
    if (!workspace || !m_pFrame || !m_pFrame->GetSafeHwnd())
        return;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (!::GetWindowPlacement(m_pFrame->GetSafeHwnd(), &placement))
        return;
    // A minimised frame is recorded as normal, in keeping with what RestorePosition accepts.
    const int show = placement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // Placement coordinates are relative to the work area.
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Turned into screen coordinates, which RestorePosition works in. With a taskbar 40 pixels
    // high at the top, a placement top of 100 is stored as 140.
    CRect rect(placement.rcNormalPosition);
    rect.OffsetRect(work.left, work.top);
    workspace->StoreWindowPlacement(rect, static_cast<int>(placement.flags), show);
}

// Saves on closing, and only if there is a workspace. Full screen has to end first, as the
// rectangle read by StoreWindowPlacement would otherwise be the full-screen one.
void CDARAFrameImpl::OnCloseFrame()
{
    CDARAWorkspaceState* workspace = DARAGetWorkspaceState();
    if (!workspace)
        return;
    // The normal layout is the one to save.
    if (m_FullScreenMgr.IsFullScreen() && m_pFrame && m_pFrame->GetSafeHwnd())
        m_FullScreenMgr.RestoreState(m_pFrame);
    workspace->OnClosingFrame(this);
    StoreWindowPlacement();
}

// The part of loading that needs the finished window. The stored state is loaded first, so the
// refresh of border or caption after it already sees the restored bars.
void CDARAFrameImpl::OnLoadFrame()
{
    if (CDARAWorkspaceState* workspace = DARAGetWorkspaceState())
        workspace->LoadState(nullptr, this);
    if (!m_pFrame || !m_pFrame->GetSafeHwnd())
        return;
    // A ribbon status bar changes the frame's border, a ribbon its caption.
    if (m_pRibbonStatusBar && m_pRibbonStatusBar->GetSafeHwnd())
        m_pFrame->SetWindowPos(nullptr, 0, 0, 0, 0,
                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    else if (CDARARibbonBar* ribbon = GetRibbonBar(); ribbon && ribbon->GetSafeHwnd())
        ribbon->ForceRecalcLayout();
    // This setting is global, so the frame loaded last decides it.
    DARAGlobals().m_bIsRTL = (m_pFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

BOOL CDARAFrameImpl::LoadToolbarParameters()
{
    CDARAWorkspaceState* workspace = DARAGetWorkspaceState();
    if (!workspace)
        return FALSE;
    return CDARAToolBar::ReadToolbarParameters(workspace->GetRegSectionPath(L""));
}

// Leaving full screen and aborting a smart docking drag do not count as handling the key: the
// function goes on after them. It returns TRUE only when a slider, a control bar in a drag or a
// moving floating frame holds the mouse.
BOOL CDARAFrameImpl::OnEscapeKey()
{
    if (m_FullScreenMgr.IsFullScreen() && m_pFrame)
        m_FullScreenMgr.RestoreState(m_pFrame);
    // A pane dragged under smart docking goes back where the drag began,
    // wherever the keyboard focus is.
    if (m_pDockManager)
        if (CDARASmartDockingManager* sd = m_pDockManager->GetActiveSmartDocking())
            sd->AbortDrag();
    // A slider drag is cancelled by Escape.
    CWnd* capture = CWnd::GetCapture();
    // GetCapture gives null when no window of this thread has the mouse, hence the test here;
    // DYNAMIC_DOWNCAST below accepts null by itself.
    if (capture && capture->IsKindOf(RUNTIME_CLASS(CDARASlider))) {
        capture->SendMessage(WM_CANCELMODE);
        return TRUE;
    }
    // So is a bar's drag: the key goes to the focus, never to the bar that holds the mouse.
    if (auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, capture); bar && bar->IsDragMode()) {
        bar->SendMessage(WM_CANCELMODE);
        return TRUE;
    }
    // And a floating frame moved by its caption: it ends the move as it does
    // for an Escape typed to it.
    if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, capture); mini && mini->IsMoving()) {
        mini->SendMessage(WM_CHAR, VK_ESCAPE, 0);
        return TRUE;
    }
    return FALSE;
}

// Runs the frame's own loading between two steps of this class. The resource id is set first
// because SetMenuBar passes it on, and the toolbar parameters are read before baseLoad creates
// anything. If baseLoad fails, OnLoadFrame is skipped and FALSE returned.
BOOL CDARAFrameImpl::LoadFrame(UINT nIDResource, const std::function<BOOL()>& baseLoad)
{
    m_nIDDefaultResource = nIDResource;
    LoadToolbarParameters();
    if (!baseLoad())
        return FALSE;
    OnLoadFrame();
    return TRUE;
}

// The dock manager switches its bars before the base runs. The base's change to dwStates, the bit
// map of visible bars, is undone afterwards; a null pState simply has nothing to put back.
void CDARAFrameImpl::SetPreviewMode(BOOL bPreview, CPrintPreviewState* pState, const std::function<void()>& baseSet)
{
    if (m_pDockManager)
        m_pDockManager->SetPrintPreviewMode(bPreview);
    // The library's bars are hidden and restored by the dock manager; the
    // base must not record them as its own.
    const DWORD states = pState ? pState->dwStates : 0;
    baseSet();
    if (pState)
        pState->dwStates = states;
}

// Full screen decides alone when it is on. Otherwise the default processing goes first, because
// OnGetMinMaxInfo corrects some of the values it leaves.
void CDARAFrameImpl::GetMinMaxInfo(MINMAXINFO* pMMI, const std::function<void()>& defaultProcessing)
{
    if (m_FullScreenMgr.GetMinMaxInfo(pMMI))
        return;
    defaultProcessing();
    OnGetMinMaxInfo(pMMI);
}

// Limits a maximised frame to the work area, since the system would let a borderless one cover the
// taskbar. WS_CAPTION contains the WS_BORDER bit, so a frame with an ordinary caption returns at
// once and keeps the system's values.
void CDARAFrameImpl::OnGetMinMaxInfo(MINMAXINFO* pMMI)
{
    if (!pMMI || !m_pFrame || !m_pFrame->GetSafeHwnd() || (m_pFrame->GetStyle() & WS_BORDER))
        return;
    CRect window;
    m_pFrame->GetWindowRect(&window);
    // The rectangle of a minimised window lies off the screen and would pick the wrong monitor, so
    // its normal position is used instead.
    if (m_pFrame->IsIconic()) {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        if (::GetWindowPlacement(m_pFrame->GetSafeHwnd(), &placement))
            window = placement.rcNormalPosition;
    }
    CRect work;
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromPoint(window.CenterPoint(), MONITOR_DEFAULTTONEAREST);
    if (monitor && ::GetMonitorInfoW(monitor, &info)) {
        work = info.rcWork;
        // The maximised position is relative to the monitor, not to the whole desktop. On a
        // monitor whose left edge is at 1920, a work area starting at 1920 becomes 0.
        work.OffsetRect(-info.rcMonitor.left, -info.rcMonitor.top);
    } else {
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    }
    // An auto-hide taskbar must still be reachable by the mouse.
    const int edges = DARAGlobals().m_nAutoHideTaskbarEdges;
    if (edges & 0x1)
        work.left += 2;
    if (edges & 0x2)
        work.right -= 2;
    if (edges & 0x4)
        work.top += 2;
    if (edges & 0x8)
        work.bottom -= 2;
    pMMI->ptMaxPosition = work.TopLeft();
    pMMI->ptMaxSize.x = work.Width();
    pMMI->ptMaxSize.y = work.Height();
    // Without its caption the system would let the frame shrink to its
    // borders; the ribbon drawing it needs a frame's usual least size.
    CDARARibbonBar* ribbon = GetRibbonBar();
    if (ribbon && ribbon->GetSafeHwnd() && ribbon->IsReplaceFrameCaption() && !DARAGlobals().IsDwmCompositionEnabled()) {
        pMMI->ptMinTrackSize.x = ::GetSystemMetrics(SM_CXMINTRACK);
        pMMI->ptMinTrackSize.y = ::GetSystemMetrics(SM_CYMINTRACK);
    }
}

BOOL CDARAFrameImpl::IsPrintPreview() const
{
    return m_pDockManager && m_pDockManager->IsPrintPreviewValid();
}

// ---- menu bar ----

void CDARAFrameImpl::SetMenuBar(CDARAMenuBar* pMenuBar)
{
    // The pointer is recorded even when it is null; the menu is handed over only if there are both
    // a bar and a frame.
    m_pMenuBar = pMenuBar;
    if (!pMenuBar || !m_pFrame)
        return;
    HMENU menu = ::GetMenu(m_pFrame->GetSafeHwnd());
    // A window that shows no menu may still have one remembered as its default.
    if (!menu)
        menu = m_pFrame->m_hMenuDefault;
    m_hDefaultMenu = menu;
    if (!menu)
        return;
    // The bar sees the menu and builds its buttons from it while the menu is still on the window;
    // only then is the system's own menu line taken away.
    pMenuBar->OnDefaultMenuLoaded(menu);
    pMenuBar->BuildFromMenu(menu, TRUE, TRUE);
    ::SetMenu(m_pFrame->GetSafeHwnd(), nullptr);
    // SetMenu detaches the menu without destroying it, so the handle stays valid and the frame
    // keeps it as its default.
    m_pFrame->m_hMenuDefault = menu;
    pMenuBar->SetDefaultMenuResourceId(m_nIDDefaultResource);
}

// Keeps the system's menu line away while a menu bar or ribbon stands in for it, except that an
// active in-place item gets hMenuAlt. With neither bar shown, the window's menu is left alone.
void CDARAFrameImpl::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    if (!m_pFrame || !m_pFrame->GetSafeHwnd())
        return;
    // The style bit is tested, not IsWindowVisible, so a bar counts as shown even while the frame
    // itself is still hidden.
    const BOOL menuBarShown = m_pMenuBar && m_pMenuBar->GetSafeHwnd() && (m_pMenuBar->GetStyle() & WS_VISIBLE);
    CDARARibbonBar* ribbon = GetRibbonBar();
    const BOOL ribbonShown = ribbon && ribbon->GetSafeHwnd() && (ribbon->GetStyle() & WS_VISIBLE);
    if (menuBarShown || ribbonShown)
        ::SetMenu(m_pFrame->GetSafeHwnd(), m_bIsOleInPlaceActive ? hMenuAlt : nullptr);
}

// Remembers the ribbon and the ribbon status bar as they are added; other bars are ignored. The
// pointers are borrowed, and the destructor does not delete them.
void CDARAFrameImpl::OnAddControlBar(CWnd* pBar)
{
    auto* ribbon = pBar ? DYNAMIC_DOWNCAST(CDARARibbonBar, pBar) : nullptr;
    if (!ribbon)
        return;
    // A ribbon status bar is a ribbon bar too, so this class is tested before the bar can be taken
    // for the main ribbon.
    if (auto* statusBar = DYNAMIC_DOWNCAST(CDARARibbonStatusBar, ribbon))
        m_pRibbonStatusBar = statusBar;
    else if (ribbon->IsMainRibbonBar())
        m_pRibbonBar = ribbon;
}

void CDARAFrameImpl::OnDWMCompositionChanged()
{
    CDARARibbonBar* ribbon = GetShownRibbonBar();
    if (ribbon && ribbon->IsReplaceFrameCaption())
        ribbon->OnCompositionChanged();
    UpdateFrameRegion();
}

// ---- user-defined and torn-off toolbars ----

BOOL CDARAFrameImpl::SetUserToolbarRange(int nFirstID, int nLastID)
{
    // The range includes both ends, and -1 stands for a range not set. Bad limits are refused and
    // leave the previous range in force.
    if (nFirstID < 0 || nLastID < nFirstID)
        return FALSE;
    m_nIDToolbarFirst = nFirstID;
    m_nIDToolbarLast = nLastID;
    return TRUE;
}

// Finds the lowest id in the range that no user toolbar has. With the range 100 to 102 and
// toolbars 100 and 102, it gives 101. The answer is -1 when no range is set or the range is used
// up.
int CDARAFrameImpl::FindFreeToolbarId() const
{
    if (m_nIDToolbarFirst == -1 || m_nIDToolbarLast == -1)
        return -1;
    // As many toolbars as ids means the range is full, and the search can be spared.
    if (m_lstUserDefinedToolbars.GetCount() >= m_nIDToolbarLast - m_nIDToolbarFirst + 1)
        return -1;
    for (int id = m_nIDToolbarFirst; id <= m_nIDToolbarLast; ++id) {
        BOOL taken = FALSE;
        for (POSITION pos = m_lstUserDefinedToolbars.GetHeadPosition(); pos && !taken;) {
            auto* bar = static_cast<CWnd*>(m_lstUserDefinedToolbars.GetNext(pos));
            // A toolbar without a window has no control id and so blocks none.
            taken = bar->GetSafeHwnd() && bar->GetDlgCtrlID() == id;
        }
        if (!taken)
            return id;
    }
    return -1;
}

// Decides by the id alone and does not look in the list, so a window with an id in the range
// counts however it was made.
BOOL CDARAFrameImpl::IsUserDefinedToolbar(const CWnd* pToolBar) const
{
    if (!pToolBar || !pToolBar->GetSafeHwnd() || m_nIDToolbarFirst == -1)
        return FALSE;
    const int id = pToolBar->GetDlgCtrlID();
    return id >= m_nIDToolbarFirst && id <= m_nIDToolbarLast;
}

// Creates a floating user toolbar and returns it, or null if no id is free or creation fails. The
// toolbar joins the owning list only at the end, so the earlier failures have to delete it
// themselves.
CDARAToolBar* CDARAFrameImpl::CreateNewToolBar(LPCTSTR lpszName)
{
    if (!m_pFrame)
        return nullptr;
    const int id = FindFreeToolbarId();
    if (id == -1) {
        CString text;
        // With no range set the notice reports 0 ids; a range from 100 to 109 reports 10.
        const int range = m_nIDToolbarFirst == -1 ? 0 : m_nIDToolbarLast - m_nIDToolbarFirst + 1;
        text.Format(CDARAToolbarCustomize::LoadLibraryString(kNoMoreToolbarsFormat), range);
        s_pfnNotifyUser(m_pFrame, text);
        return nullptr;
    }
    // The toolbar class is the application's choice, made by its run-time record.
    CObject* object = m_pCustomUserToolBarRTC ? m_pCustomUserToolBarRTC->CreateObject() : nullptr;
    auto* toolbar = object ? DYNAMIC_DOWNCAST(CDARAToolBar, object) : nullptr;
    if (!toolbar) {
        // The class may produce an object that is no toolbar, which is then deleted here. If there
        // was no object at all, deleting null does nothing.
        delete object;
        return nullptr;
    }
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE;
    if (!toolbar->Create(nullptr, style, CRect(0, 0, 100, 26), m_pFrame, static_cast<UINT>(id), DARA_CBRS_FULL)) {
        delete toolbar;
        return nullptr;
    }
    toolbar->SetWindowText(lpszName ? lpszName : L"");
    toolbar->SetBarStyle(toolbar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    toolbar->EnableDocking(CBRS_ALIGN_ANY);
    CRect window;
    toolbar->GetWindowRect(&window);
    // The top left corner goes to the middle of the primary screen, while the size is the one the
    // window got on creation.
    const CPoint at(::GetSystemMetrics(SM_CXFULLSCREEN) / 2, ::GetSystemMetrics(SM_CYFULLSCREEN) / 2);
    toolbar->FloatControlBar(CRect(at, window.Size()), DM_SHOW);
    toolbar->m_nMRUWidth = 32767;
    m_pFrame->RecalcLayout();
    m_lstUserDefinedToolbars.AddTail(toolbar);
    return toolbar;
}

// Only toolbars in the user list can be deleted. The pointer is compared before it is used, so one
// that is not in the list, such as a toolbar deleted before, gives FALSE without being followed.
BOOL CDARAFrameImpl::DeleteToolBar(CDARAToolBar* pToolBar)
{
    POSITION pos = pToolBar ? m_lstUserDefinedToolbars.Find(pToolBar) : nullptr;
    if (!pos)
        return FALSE;
    // Leaves the list first, or the destructor of this object would delete the toolbar a second
    // time.
    m_lstUserDefinedToolbars.RemoveAt(pos);
    // A deleted toolbar leaves no saved state to come back from.
    pToolBar->DeleteSavedState(m_strControlBarRegEntry.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strControlBarRegEntry),
                               -1, static_cast<UINT>(-1));
    // The toolbar is released from whatever holds it, a dock bar or a floating frame, while its
    // window still exists.
    if (CDARADockBar* dockBar = pToolBar->GetParentDockBar())
        dockBar->UndockBar(pToolBar);
    else if (CDARAMiniFrameWnd* mini = pToolBar->GetParentMiniFrame(TRUE))
        mini->RemoveControlBar(pToolBar, FALSE, TRUE);
    if (pToolBar->GetSafeHwnd())
        pToolBar->DestroyWindow();
    // The object is deleted here after its window, so a toolbar class used for user toolbars must
    // not delete itself when its window is destroyed.
    delete pToolBar;
    if (m_pFrame && m_pFrame->GetSafeHwnd())
        m_pFrame->RecalcLayout();
    return TRUE;
}

// A toolbar is listed once only, since the destructor deletes every entry.
void CDARAFrameImpl::AddTearOffToolbar(CDARAToolBar* pToolBar)
{
    if (pToolBar && !m_lstTearOffToolbars.Find(pToolBar))
        m_lstTearOffToolbars.AddTail(pToolBar);
}

// Takes the toolbar off the list without deleting it; from then on it is the caller's to free.
void CDARAFrameImpl::RemoveTearOffToolbar(CDARAToolBar* pToolBar)
{
    if (POSITION pos = m_lstTearOffToolbars.Find(pToolBar))
        m_lstTearOffToolbars.RemoveAt(pos);
}

// ---- keyboard and mouse routing ----

CWnd* CDARAFrameImpl::GetActivePopupMenu()
{
    CWnd* popup = CDARAPopupMenu::s_pActivePopup;
    // The popup counts only while its window exists. A popup whose window has gone reads as none,
    // though the static pointer itself is not cleared here.
    return popup && ::IsWindow(popup->GetSafeHwnd()) ? popup : nullptr;
}

void CDARAFrameImpl::SetActivePopupMenu(CWnd* pPopup)
{
    CDARAPopupMenu::s_pActivePopup = pPopup;
}

// A plain F1, first press only: KF_REPEAT is set when the key was already down, and a negative
// GetKeyState means that a modifier is held.
BOOL CDARAFrameImpl::IsHelpKey(const MSG* pMsg)
{
    return pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 && !(HIWORD(pMsg->lParam) & KF_REPEAT) &&
           ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0;
}

// The same test for Shift+F1, with Ctrl and Alt up.
BOOL CDARAFrameImpl::IsContextHelpKey(const MSG* pMsg)
{
    return pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 && !(HIWORD(pMsg->lParam) & KF_REPEAT) &&
           ::GetKeyState(VK_SHIFT) < 0 && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0;
}

// Turns the system keys into menu handling. A press goes to the ribbon, then to an open popup,
// then to ProcessKeyboard; a release of Alt or F10 moves the focus into the menu bar or back out
// of it. TRUE means that the message is used up.
BOOL CDARAFrameImpl::PreTranslateMenuKeys(const MSG* pMsg)
{
    if (!pMsg || !m_pFrame || !m_pFrame->GetSafeHwnd())
        return FALSE;
    if (IsContextHelpKey(pMsg)) {
        // Context help is not started over an open popup or during customizing; the key is then
        // left to normal processing.
        if (GetActivePopupMenu() || CDARAToolBar::s_bCustomizing)
            return FALSE;
        m_pFrame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
        return TRUE;
    }
    if (pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_CONTEXTMENU) {
        CDARARibbonBar* ribbon = GetShownRibbonBar();
        if (pMsg->message == WM_SYSKEYDOWN && ribbon &&
            ribbon->OnSysKeyDown(m_pFrame, static_cast<UINT>(pMsg->wParam), HIWORD(pMsg->lParam)))
            return TRUE;
        // A system key shows the keyboard cues the system hides otherwise.
        CDARAGlobals& g = DARAGlobals();
        if (!g.m_bSysKeyboardCues && !g.m_bShowKeyboardCues) {
            g.m_bShowKeyboardCues = TRUE;
            CDARAToolBar::RedrawMnemonicButtons();
        }
        // Alt pressed with a popup open only closes that popup and does not go on to activate the
        // menu bar.
        if (CWnd* popup = GetActivePopupMenu(); popup && pMsg->wParam == VK_MENU) {
            popup->SendMessage(WM_CLOSE);
            return TRUE;
        }
        return ProcessKeyboard(static_cast<int>(pMsg->wParam));
    }
    if (pMsg->message != WM_SYSKEYUP)
        return FALSE;
    if (CDARARibbonBar* ribbon = GetShownRibbonBar(); ribbon &&
                                               ribbon->OnSysKeyUp(m_pFrame, static_cast<UINT>(pMsg->wParam),
                                                                  HIWORD(pMsg->lParam)))
        return TRUE;
    // F10 works like Alt, but not with Ctrl or Shift.
    const BOOL menuKey = pMsg->wParam == VK_MENU ||
                         (pMsg->wParam == VK_F10 && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_SHIFT) >= 0);
    CDARAMenuBar* menuBar = m_pMenuBar;
    // With no menu bar to enter, the release is still used up while a popup is open, so that the
    // system does not start its own menu mode beneath it.
    if (!menuKey || !menuBar || !menuBar->GetSafeHwnd() || !menuBar->IsWindowVisible())
        return GetActivePopupMenu() != nullptr;
    if (::GetFocus() != menuBar->GetSafeHwnd()) {
        // Alt still held down (the release of another key): nothing yet.
        if (pMsg->lParam & (1 << 29))
            return TRUE;
        menuBar->SetFocus();
        return TRUE;
    }
    // Again: the bar lets its menus go and the frame takes the keyboard.
    menuBar->LeaveKeyboardMode();
    m_pFrame->SetFocus();
    return TRUE;
}

// Tells whether the focus is in a window hosted by a toolbar, such as a combo box. A toolbar that
// has the focus itself does not count.
BOOL CDARAFrameImpl::IsToolbarControlFocused()
{
    const HWND focus = ::GetFocus();
    if (!focus)
        return FALSE;
    CObList& toolbars = CDARAToolBar::GetAllToolbars();
    for (POSITION pos = toolbars.GetHeadPosition(); pos;) {
        auto* toolbar = static_cast<CWnd*>(toolbars.GetNext(pos));
        const HWND bar = toolbar->GetSafeHwnd();
        if (bar && focus != bar && ::IsChild(bar, focus))
            return TRUE;
    }
    return FALSE;
}

// The held modifiers have to match as well as the key: with Ctrl down, S is looked up as a virtual
// key with FCONTROL. The caller makes sure that m_pFrame is not null, as it is used here without a
// test.
BOOL CDARAFrameImpl::IsAccelerator(int nKey) const
{
    // The keyboard manager answers from the frame's default table, then
    // from the table of the frame's active frame.
    const BYTE flags = FVIRTKEY | DARAHeldModifierFlags();
    if (CDARAKeyboardManager::IsKeyInAccelerators(static_cast<WORD>(nKey), flags, m_pFrame, TRUE))
        return TRUE;
    CFrameWnd* active = m_pFrame->GetActiveFrame();
    return active && CDARAKeyboardManager::IsKeyInAccelerators(static_cast<WORD>(nKey), flags, active, FALSE);
}

namespace {

// The popup that keys and the wheel concern: the active popup menu, else the
// ribbon's floating mini toolbar when one shows (it lets clicks and moves
// through to the windows under it, so it never becomes the active popup).
CWnd* KeyboardPopup()
{
    if (CWnd* popup = CDARAFrameImpl::GetActivePopupMenu())
        return popup;
    CDARARibbonFloaty* floaty = CDARARibbonFloaty::GetCurrent();
    return floaty && ::IsWindow(floaty->GetSafeHwnd()) ? floaty : nullptr;
}

}  // namespace

// Decides who gets a key: an open popup first, then accelerators, the ribbon and the Alt
// mnemonics. TRUE means the key is used up. pbKeepTranslating becomes FALSE only when a toolbar
// control has the focus and nothing here took the key; it is not written at all when the frame has
// no window or is disabled, so the caller must initialise it.
BOOL CDARAFrameImpl::ProcessKeyboard(int nKey, BOOL* pbKeepTranslating)
{
    if (!m_pFrame || !m_pFrame->GetSafeHwnd() || !m_pFrame->IsWindowEnabled())
        return FALSE;
    if (pbKeepTranslating)
        *pbKeepTranslating = TRUE;
    if (CWnd* popup = KeyboardPopup()) {
        const HWND focus = ::GetFocus();
        const BOOL focusInside = focus && (focus == popup->GetSafeHwnd() || ::IsChild(popup->GetSafeHwnd(), focus));
        auto* menu = DYNAMIC_DOWNCAST(CDARAPopupMenu, popup);
        // The mini toolbar never takes the keyboard: a key typed elsewhere
        // closes it and goes where it was typed.
        if (menu && menu->IsFloaty()) {
            if (!focusInside)
                popup->SendMessage(WM_CLOSE);
            return FALSE;
        }
        // The popup's own controls handle their keys.
        if (focusInside)
            return FALSE;
        // Typing goes on in the edit box of a drop-down list's combo box.
        // Asked first: the key may close the popup, which deletes itself.
        auto* list = DYNAMIC_DOWNCAST(CDARADropDownList, popup);
        CWnd* edit = list ? list->GetEditWnd() : nullptr;
        const BOOL typing = edit && focus && focus == edit->GetSafeHwnd();
        // The popup gets the key though the focus is elsewhere. While the user types in the list's
        // edit box the answer is FALSE, so the edit box receives the same key too.
        popup->SendMessage(WM_KEYDOWN, static_cast<WPARAM>(nKey), 0);
        return !typing;
    }
    // A minimised frame uses up the key, so it reaches neither menus nor toolbars.
    if (m_pFrame->IsIconic())
        return TRUE;
    if (CDARAToolBar::s_bCustomizing)
        return FALSE;
    const BOOL toolbarFocus = IsToolbarControlFocused();
    // An accelerator is left to the frame's own translation, ahead of any mnemonic with the same
    // key. This is not checked while a toolbar control has the focus.
    if (!toolbarFocus && IsAccelerator(nKey))
        return FALSE;
    const BYTE held = DARAHeldModifierFlags();
    // Ctrl+F1 minimises the ribbon or brings it back.
    if (held == FCONTROL && nKey == VK_F1)
        if (CDARARibbonBar* ribbon = GetShownRibbonBar()) {
            ribbon->ToggleMinimizeState();
            return TRUE;
        }
    // Alt has to be the only modifier. Ctrl+Alt, which is how AltGr arrives, therefore types its
    // character and opens no menu.
    if (held == FALT && OnMenuChar(static_cast<UINT>(nKey)))
        return TRUE;
    if (toolbarFocus && pbKeepTranslating)
        *pbKeepTranslating = FALSE;
    return FALSE;
}

// TRUE swallows the click, FALSE lets it go on to its window. The point is in screen coordinates.
// During customizing an open popup is not closed by clicks.
BOOL CDARAFrameImpl::ProcessMouseClick(UINT message, CPoint ptScreen, HWND hwndTarget)
{
    // A click elsewhere ends the ribbon's keyboard navigation.
    if (CDARARibbonBar* ribbon = GetShownRibbonBar()) {
        CRect ribbonRect;
        ribbon->GetWindowRect(&ribbonRect);
        if (!ribbonRect.PtInRect(ptScreen))
            ribbon->DeactivateKeyboardFocus();
    }
    if (message == WM_LBUTTONDOWN && (CDARAToolBar::s_bCustomizing || ::GetAsyncKeyState(VK_MENU) < 0) &&
        PassClickToHostingToolbar(ptScreen, hwndTarget))
        return TRUE;
    if (CWnd* popup = GetActivePopupMenu(); popup && !CDARAToolBar::s_bCustomizing) {
        // Asked before the popup is given the click: the mini toolbar lies outside the menu, and
        // the click would count as one beside it. FALSE then lets the click reach the toolbar's
        // button.
        if (TakeClickToMiniToolbar(ptScreen))
            return FALSE;
        if (auto* ribbonMenu = DYNAMIC_DOWNCAST(CDARARibbonPanelMenu, popup);
            ribbonMenu && message == WM_LBUTTONDOWN && ribbonMenu->GetRibbonMenuBar()->PassDoubleClickToTab(ptScreen))
            return TRUE;
        if (auto* menu = DYNAMIC_DOWNCAST(CDARAPopupMenu, popup))
            return menu->ProcessClick(message, ptScreen, m_pFrame);
        CRect rect;
        popup->GetWindowRect(&rect);
        if (rect.PtInRect(ptScreen))
            return FALSE;
        // Outside the open popup: it closes, and the click still reaches the
        // window under it.
        popup->SendMessage(WM_CLOSE);
        // Only the pointer's value is compared, since the popup may have deleted itself on
        // WM_CLOSE.
        if (CDARAPopupMenu::s_pActivePopup == popup)
            SetActivePopupMenu(nullptr);
        const HWND focus = ::GetFocus();
        // A toolbar left with the focus after its popup closed would go on taking the keys, so the
        // focus returns to the frame.
        if (focus && DYNAMIC_DOWNCAST(CDARAToolBar, CWnd::FromHandlePermanent(focus)) && m_pFrame)
            m_pFrame->SetFocus();
        return FALSE;
    }
    if (message == WM_NCRBUTTONUP && m_pFrame && hwndTarget == m_pFrame->GetSafeHwnd())
        return ShowCaptionSystemMenu(ptScreen);
    return FALSE;
}

// Gives the context menu whose mini toolbar lies under the point, or null. IsWindow is false for a
// null handle, which also covers the case that no such menu is open.
CDARAPopupMenu* CDARAFrameImpl::PopupWithMiniToolbarAt(CPoint ptScreen)
{
    CDARAPopupMenu* withMini = CDARAPopupMenu::FindPopupWithMiniToolbar();
    const HWND mini = withMini ? withMini->GetConnectedWnd() : nullptr;
    CRect miniRect;
    if (!::IsWindow(mini) || !::GetWindowRect(mini, &miniRect) || !miniRect.PtInRect(ptScreen))
        return nullptr;
    return withMini;
}

BOOL CDARAFrameImpl::TakeClickToMiniToolbar(CPoint ptScreen)
{
    // A click on the mini toolbar shown beside a context menu closes the
    // menu but keeps the mini toolbar, which becomes the open popup.
    CDARAPopupMenu* withMini = PopupWithMiniToolbarAt(ptScreen);
    if (!withMini)
        return FALSE;
    const HWND mini = withMini->GetConnectedWnd();
    // The link is cut before the menu closes, so that the menu has no mini toolbar to take with
    // it; the handle was read first because it is lost with the link.
    withMini->SetConnectedWnd(nullptr);
    withMini->SendMessage(WM_CLOSE);
    // FromHandlePermanent gives an existing object only. If the handle has none, the active popup
    // becomes null.
    SetActivePopupMenu(CWnd::FromHandlePermanent(mini));
    return TRUE;
}

BOOL CDARAFrameImpl::PassClickToHostingToolbar(CPoint ptScreen, HWND hwndTarget)
{
    // A control on a toolbar takes its own clicks; customizing, or with Alt,
    // the click goes to the toolbar instead, which picks up the button.
    CObList& toolbars = CDARAToolBar::GetAllToolbars();
    // The first toolbar with a button under the point decides, and no later one is tried. The
    // click is passed on only if that button's own control is the window that was clicked.
    for (POSITION pos = toolbars.GetHeadPosition(); pos;) {
        auto* toolbar = static_cast<CDARAToolBar*>(toolbars.GetNext(pos));
        if (!toolbar || !toolbar->GetSafeHwnd())
            continue;
        CPoint client = ptScreen;
        toolbar->ScreenToClient(&client);
        CDARAToolbarButton* button = toolbar->GetButton(toolbar->HitTest(client));
        if (!button)
            continue;
        const HWND hosted = button->GetHwnd();
        if (!hosted || hosted != hwndTarget || !button->m_rect.PtInRect(client))
            return FALSE;
        // The message is made up here, so its key flags have to be rebuilt from the keyboard and
        // its point given in the toolbar's client coordinates.
        WPARAM keys = MK_LBUTTON;
        if (::GetKeyState(VK_CONTROL) < 0)
            keys |= MK_CONTROL;
        if (::GetKeyState(VK_SHIFT) < 0)
            keys |= MK_SHIFT;
        toolbar->SendMessage(WM_LBUTTONDOWN, keys, MAKELPARAM(client.x, client.y));
        return TRUE;
    }
    return FALSE;
}

// Shows the system menu for a right click on a caption that the look draws. Once the menu has been
// up the answer is TRUE, even if the user chose nothing.
BOOL CDARAFrameImpl::ShowCaptionSystemMenu(CPoint ptScreen)
{
    if (!m_pCaptionLook || !m_pCaptionLook->IsOwnerDrawCaption() || m_bIsOleInPlaceActive)
        return FALSE;
    // The frame's own hit test is used, because it knows where the drawn caption and its buttons
    // are.
    switch (OnNcHitTest(ptScreen)) {
    case HTCAPTION:
    case HTSYSMENU:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
        break;
    default:
        return FALSE;
    }
    CMenu* menu = m_pFrame->GetSystemMenu(FALSE);
    if (!menu || !menu->GetSafeHmenu())
        return FALSE;
    // Both items are enabled first, as the menu keeps its state from the last time. Then Maximize
    // is greyed for a maximised frame and Restore for a normal one; a minimised frame keeps both.
    menu->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | MF_ENABLED);
    menu->EnableMenuItem(SC_RESTORE, MF_BYCOMMAND | MF_ENABLED);
    if (m_pFrame->IsZoomed())
        menu->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    else if (!m_pFrame->IsIconic())
        menu->EnableMenuItem(SC_RESTORE, MF_BYCOMMAND | MF_GRAYED);
    // With TPM_RETURNCMD the choice is returned and not posted, so it has to be sent on as
    // WM_SYSCOMMAND; 0 means that nothing was chosen.
    const UINT command = static_cast<UINT>(::TrackPopupMenu(menu->GetSafeHmenu(), TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                                            ptScreen.x, ptScreen.y, 0, m_pFrame->GetSafeHwnd(),
                                                            nullptr));
    if (command)
        m_pFrame->SendMessage(WM_SYSCOMMAND, command, MAKELPARAM(ptScreen.x, ptScreen.y));
    return TRUE;
}

BOOL CDARAFrameImpl::PreTranslateMouse(const MSG* pMsg)
{
    // The casts to short keep the sign: on a monitor left of the primary one a low word of 0xFFF6
    // means -10, not 65526.
    CPoint point(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
    switch (pMsg->message) {
    case WM_MOUSEMOVE:
        // Client messages carry a point relative to their window, which is converted because the
        // functions called here work in screen coordinates.
        if (pMsg->hwnd)
            ::ClientToScreen(pMsg->hwnd, &point);
        return ProcessMouseMove(point);
    case WM_MOUSEWHEEL:
        // Passed on unconverted, since the wheel message already carries a screen point.
        return ProcessMouseWheel(pMsg->wParam, pMsg->lParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        // Non-client points are on the screen already.
        return ProcessMouseClick(pMsg->message, point, pMsg->hwnd);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (pMsg->hwnd)
            ::ClientToScreen(pMsg->hwnd, &point);
        // A click for a window that has gone is dropped.
        return ProcessMouseClick(pMsg->message, point, pMsg->hwnd) || (pMsg->hwnd && !::IsWindow(pMsg->hwnd));
    default:
        return FALSE;
    }
}

// Does nothing while an item is active in place. On activation only the look is told; on
// deactivation the key tips, the ribbon's pending mouse action and the keyboard cues are dropped
// too.
void CDARAFrameImpl::OnActivateApp(BOOL bActive)
{
    if (m_bIsOleInPlaceActive || !m_pFrame)
        return;
    // The look draws the caption of an inactive application as inactive.
    if (auto* look = DYNAMIC_DOWNCAST(CDARAVisualManager2007, CDARAVisualManager::GetCurrent()))
        look->SetFrameActive(m_pFrame->GetSafeHwnd(), bActive);
    if (bActive)
        return;
    if (CDARARibbonBar* ribbon = GetShownRibbonBar()) {
        ribbon->HideKeyTips();
        ribbon->OnCancelMode();
    }
    // Cues shown for a system key go with the activation.
    CDARAGlobals& g = DARAGlobals();
    // Skipped when the system shows cues permanently, for then they are not ours to hide.
    // PreTranslateMenuKeys is where they were turned on.
    if (g.m_bShowKeyboardCues && !g.m_bSysKeyboardCues) {
        g.m_bShowKeyboardCues = FALSE;
        CDARAToolBar::RedrawMnemonicButtons();
    }
}

// Looks at a command before the frame does; TRUE means that it goes no further. A high word of 1
// marks a command from an accelerator, and only those count here as command usage.
BOOL CDARAFrameImpl::OnFrameCommand(WPARAM wParam)
{
    const UINT command = LOWORD(wParam);
    if (HIWORD(wParam) == 1)
        CDARAToolBar::AddCommandUsage(command);
    // An accelerator pressed while a popup menu is open escapes the popup.
    if (HIWORD(wParam) == 1 && ProcessKeyboard(VK_ESCAPE))
        return TRUE;
    // Commands that belong to a user tool are run by the tools manager; others are left to the
    // frame.
    if (CDARAUserToolsManager* tools = DARAGetUserToolsManager(); tools && tools->InvokeTool(command))
        return TRUE;
    return FALSE;
}

// Offers a mnemonic to the ribbon, the menu bar and then the toolbars until one takes it. Both
// ProcessKeyboard, for Alt keys, and WM_MENUCHAR end up here.
BOOL CDARAFrameImpl::OnMenuChar(UINT nChar)
{
    if (!m_pFrame || !m_pFrame->GetSafeHwnd())
        return FALSE;
    if (CDARARibbonBar* ribbon = GetRibbonBar();
        ribbon && ribbon->GetSafeHwnd() && (ribbon->GetStyle() & WS_VISIBLE) && ribbon->TranslateChar(nChar))
        return TRUE;
    const BOOL preview = IsPrintPreview();
    // The menu bar's mnemonics come before any toolbar's.
    if (!preview && m_pMenuBar && m_pMenuBar->GetSafeHwnd() && m_pMenuBar->IsWindowVisible() &&
        m_pMenuBar->ProcessMnemonicKey(nChar))
        return TRUE;
    CObList& toolbars = CDARAToolBar::GetAllToolbars();
    for (POSITION pos = toolbars.GetHeadPosition(); pos;) {
        auto* toolbar = static_cast<CDARAToolBar*>(toolbars.GetNext(pos));
        // The menu bar may be among the toolbars; it is passed over because it has had its turn
        // above, or is barred in preview.
        if (!toolbar->GetSafeHwnd() || !toolbar->IsWindowVisible() || toolbar == m_pMenuBar)
            continue;
        if (preview && (!s_pPrintPreviewToolBarClass || !toolbar->IsKindOf(s_pPrintPreviewToolBarClass)))
            continue;
        // The list holds the toolbars of every frame, so those belonging to another top-level
        // frame are left out.
        if (DARAGlobals().GetTopLevelFrame(toolbar) != m_pFrame)
            continue;
        if (toolbar->ProcessMnemonicKey(nChar))
            return TRUE;
    }
    return FALSE;
}

// The common part of the frames' window procedures. TRUE means that result is the answer; FALSE
// means that the default processing must still run, even where work was done here, as for
// WM_NCDESTROY and WM_ACTIVATEAPP.
BOOL CDARAFrameImpl::HandleSharedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_MENUCHAR) {
        if (!OnMenuChar(LOWORD(wParam)))
            return FALSE;
        // Handled: close any menu, nothing to execute.
        result = static_cast<LRESULT>(0xFFFF0002u);
        return TRUE;
    }
    if (message == WM_NCDESTROY) {
        OnNcDestroyFrame();
        return FALSE;
    }
    if (message == WM_ACTIVATEAPP) {
        // Floating bars hide while another application is active.
        if (m_pDockManager && m_pDockManager->GetDockSite())
            m_pDockManager->ShowFloatingFrames(wParam != 0);
        OnActivateApp(wParam != 0);
        return FALSE;
    }
    if (message == WM_IDLEUPDATECMDUI) {
        // An MDI child's pass is its frame's too: the popups once.
        if (!m_bIsMDIChildFrame)
            UpdateOpenPopupMenus();
        if (m_pDockManager && m_pDockManager->GetDockSite())
            m_pDockManager->SendMessageToMiniFrames(WM_IDLEUPDATECMDUI);
        // The main frames answer it here; the in-place frames run their
        // base's idle update as well.
        if (m_pFrame && (m_pFrame->IsKindOf(RUNTIME_CLASS(CDARAFrameWnd)) ||
                         m_pFrame->IsKindOf(RUNTIME_CLASS(CDARAMDIFrameWnd)))) {
            result = 0;
            return TRUE;
        }
        return FALSE;
    }
    // MDI children answer their caption's messages themselves (the MDI
    // client's activation and the tab modes take part).
    if (m_pCaptionLook && !m_bIsMDIChildFrame) {
        // Meaningful for the mouse messages only; the other cases do not use it.
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        switch (message) {
        case WM_NCACTIVATE:
            // Answering TRUE to WM_NCACTIVATE lets the change of activation go ahead without the
            // system drawing its own caption.
            if (!OnNcActivate(wParam != 0))
                return FALSE;
            result = TRUE;
            return TRUE;
        case WM_NCPAINT:
            result = 0;
            return OnNcPaint();
        case WM_NCCALCSIZE:
            result = 0;
            return OnNcCalcSize(wParam != 0, reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        case WM_NCHITTEST:
            result = OnNcHitTest(point);
            // 0 is HTNOWHERE, taken to mean that the look has no opinion; the default hit test
            // then decides.
            return result != 0;
        case WM_WINDOWPOSCHANGED:
            // A size change comes back as WM_SIZE, which gives the region.
            if (lParam && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_FRAMECHANGED))
                OnWindowPosChanged(reinterpret_cast<const WINDOWPOS*>(lParam));
            return FALSE;
        case WM_NCMOUSEMOVE:
            // The caption buttons do not light up under an open popup menu.
            if (!GetActivePopupMenu() && IsOwnerDrawCaption())
                m_pCaptionLook->OnNcMouseMove(static_cast<UINT>(wParam), point);
            // Over the caption of a maximised frame the system would draw
            // its own caption buttons.
            if (wParam == HTCAPTION && m_pFrame && m_pFrame->IsKindOf(RUNTIME_CLASS(CDARAFrameWnd)) &&
                (m_pFrame->GetStyle() & WS_MAXIMIZE) && CDARAVisualManager::GetInstance()->IsOwnerDrawCaption()) {
                CDARARibbonBar* ribbon = GetShownRibbonBar();
                if (!ribbon || !ribbon->IsReplaceFrameCaption()) {
                    result = 0;
                    return TRUE;
                }
            }
            return FALSE;
        case WM_MOUSEMOVE:
            if (!GetActivePopupMenu() && IsOwnerDrawCaption())
                m_pCaptionLook->OnMouseMove(point);
            return FALSE;
        case WM_LBUTTONDOWN:
            // The look only takes note of the press; the message goes on so that the frame gets it
            // as well.
            m_pCaptionLook->OnLButtonDown(point);
            return FALSE;
        case WM_LBUTTONUP:
            m_pCaptionLook->OnLButtonUp(point);
            return FALSE;
        case WM_GETMINMAXINFO:
        case WM_SIZE:
            // The frame's own handlers (OnGetMinMaxInfo, OnFrameSize).
            return FALSE;
        default:
            break;
        }
        // Reached only by messages without a case above, because each of those cases returns.
        if (m_pCaptionLook->HandleCaptionMessage(message, wParam, lParam, result))
            return TRUE;
    }
    // User toolbars and the composition change are the business of the outer frames, not of an MDI
    // child.
    if (m_bIsMDIChildFrame)
        return FALSE;
    const CDARAFrameMessages& messages = DARAFrameMessages();
    if (message == messages.m_uiCreateToolbar) {
        // lParam is a pointer to the name and the answer a pointer to the toolbar, so the sender
        // must be in the same process and has to send, not post.
        result = reinterpret_cast<LRESULT>(CreateNewToolBar(reinterpret_cast<LPCTSTR>(lParam)));
        return TRUE;
    }
    if (message == messages.m_uiDeleteToolbar) {
        // The pointer comes from the sender, and DeleteToolBar looks it up in the list before
        // using it.
        result = DeleteToolBar(reinterpret_cast<CDARAToolBar*>(lParam));
        return TRUE;
    }
    if (message == DARAMessages().m_uiPopupMenu) {
        result = 1;
        return TRUE;
    }
    if (message == messages.m_uiPostSetPreviewFrame) {
        result = 0;
        return TRUE;
    }
    if (message == WM_DWMCOMPOSITIONCHANGED) {
        OnDWMCompositionChanged();
        result = 0;
        return TRUE;
    }
    // Back from standby the optional theme entry points are bound anew.
    if (message == WM_POWERBROADCAST && wParam == PBT_APMRESUMESUSPEND)
        DARAGlobals().Resume();
    return FALSE;
}

// Only the two main frame classes can be asked for a ribbon; for another window, or null, the
// answer is null.
CDARARibbonBar* CDARAFrameImpl::GetFrameRibbonBar(CWnd* pFrame)
{
    if (auto* frame = pFrame ? DYNAMIC_DOWNCAST(CDARAFrameWnd, pFrame) : nullptr)
        return frame->GetRibbonBar();
    if (auto* mdiFrame = pFrame ? DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, pFrame) : nullptr)
        return mdiFrame->GetRibbonBar();
    return nullptr;
}

// The ribbon noted by OnAddControlBar comes first, and the frame is asked only when there is none.
// The ribbon may be hidden or without a window; GetShownRibbonBar rules that out.
CDARARibbonBar* CDARAFrameImpl::GetRibbonBar() const
{
    return m_pRibbonBar ? m_pRibbonBar : GetFrameRibbonBar(m_pFrame);
}

BOOL CDARAFrameImpl::DrawMenuImage(CDC* pDC, const CDARAToolbarMenuButton* pMenuButton, const CRect& rectImage) const
{
    CDARARibbonBar* ribbon = GetRibbonBar();
    return ribbon ? ribbon->DrawMenuImage(pDC, pMenuButton, rectImage) : FALSE;
}

CDARARibbonBar* CDARAFrameImpl::GetShownRibbonBar() const
{
    CDARARibbonBar* ribbon = GetRibbonBar();
    // IsWindowVisible also requires the parent windows to be visible, so the ribbon of a hidden
    // frame does not count as shown.
    return ribbon && ribbon->GetSafeHwnd() && ribbon->IsWindowVisible() ? ribbon : nullptr;
}

// Repaints a caption at once, whichever way it is drawn: by a ribbon that replaces it, by the
// look, or by both.
void CDARAFrameImpl::RedrawCaptionMenuBar()
{
    if (!m_pFrame || !m_pFrame->GetSafeHwnd())
        return;
    CDARARibbonBar* ribbon = GetShownRibbonBar();
    if (ribbon && ribbon->IsReplaceFrameCaption())
        ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (m_pCaptionLook && m_pCaptionLook->IsOwnerDrawCaption() && !m_bIsOleInPlaceActive)
        m_pFrame->SendMessage(WM_NCPAINT, 1);
}

// The caption is repainted only if baseUpdate really changed the text, which avoids flicker when
// the title is updated again and again with the same words.
void CDARAFrameImpl::UpdateTitleRepaintingCaption(CWnd& frame, const std::function<void()>& baseUpdate)
{
    CString before;
    frame.GetWindowText(before);
    baseUpdate();
    CString after;
    frame.GetWindowText(after);
    if (after != before)
        frame.SendMessage(WM_NCPAINT);
}

// The menu bar drops its highlighted button only while a popup is open and nothing is being
// customized; the ribbon leaves keyboard navigation in either case.
void CDARAFrameImpl::DeactivateMenu()
{
    if (!CDARAToolBar::s_bCustomizing && GetActivePopupMenu() && m_pMenuBar && m_pMenuBar->GetSafeHwnd())
        m_pMenuBar->DropHighlightedButton();
    CDARARibbonBar* ribbon = GetShownRibbonBar();
    if (ribbon)
        ribbon->DeactivateKeyboardFocus(FALSE);
}

// Lets the look forget what it keeps for this window handle. This has to happen during
// WM_NCDESTROY, before the default processing detaches the handle from the frame object.
void CDARAFrameImpl::OnNcDestroyFrame()
{
    if (!m_pFrame)
        return;
    if (auto* look = DYNAMIC_DOWNCAST(CDARAVisualManager2007, CDARAVisualManager::GetCurrent()))
        look->OnFrameDestroyed(m_pFrame->GetSafeHwnd());
}

// TRUE swallows the move, so windows under an open popup do not react to the mouse. Over the popup
// itself, its mini toolbar or a bar of its menu chain the move passes.
BOOL CDARAFrameImpl::ProcessMouseMove(CPoint ptScreen)
{
    CWnd* popup = GetActivePopupMenu();
    if (CDARAToolBar::s_bCustomizing || !popup)
        return FALSE;
    // The mini toolbar shown beside a context menu takes the mouse as the
    // menu does.
    if (PopupWithMiniToolbarAt(ptScreen))
        return FALSE;
    CRect rect;
    popup->GetWindowRect(&rect);
    if (rect.PtInRect(ptScreen))
        return FALSE;
    // The bars of the menu's chain (its parent menus, the bar that opened
    // it) still follow the mouse, so that it can move to another menu;
    // elsewhere the windows under the open menu do not light up.
    auto* menu = DYNAMIC_DOWNCAST(CDARAPopupMenu, popup);
    CDARAPopupMenuBar* bar = menu ? menu->GetMenuBar() : nullptr;
    return !(bar && bar->GetSafeHwnd() && bar->FindMenuBarAtPoint(ptScreen));
}

BOOL CDARAFrameImpl::ProcessMouseWheel(WPARAM wParam, LPARAM lParam)
{
    // An open popup menu takes the wheel (it scrolls when too tall), and
    // what lies beneath does not scroll.
    CWnd* popup = KeyboardPopup();
    if (!popup) {
        // The wheel over the frame turns the ribbon's tabs.
        CDARARibbonBar* ribbon = GetShownRibbonBar();
        if (ribbon)
            return static_cast<BOOL>(ribbon->SendMessage(WM_MOUSEWHEEL, wParam, lParam));
        return FALSE;
    }
    auto* menu = DYNAMIC_DOWNCAST(CDARAPopupMenu, popup);
    const BOOL floaty = menu && menu->IsFloaty();
    // The handle and the floaty flag are taken before the wheel message is sent, because the popup
    // may be destroyed while handling it and must not be touched afterwards.
    const HWND window = popup->GetSafeHwnd();
    // A menu that fits on the screen has nothing to scroll and is not sent the wheel; the message
    // is used up all the same.
    if (!menu || menu->IsTooTall())
        popup->SendMessage(WM_MOUSEWHEEL, wParam, lParam);
    // The wheel turned away from the mini toolbar closes it.
    if (floaty && ::IsWindow(window)) {
        const HWND focus = ::GetFocus();
        if (!focus || (focus != window && !::IsChild(window, focus)))
            ::SendMessageW(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

// ---- full screen ----

BOOL CDARAWorkspaceState::LoadMDIFrameState(LPCTSTR pszValue, CDARAMDIFrameWnd* pFrame)
{
    // This and LoadFrameState differ only in the frame's class: both load the state through the
    // frame's implementation object.
    return LoadState(pszValue, &pFrame->GetFrameImpl());
}

BOOL CDARAWorkspaceState::LoadFrameState(LPCTSTR pszValue, CDARAFrameWnd* pFrame)
{
    return LoadState(pszValue, &pFrame->GetFrameImpl());
}

// Leaves full screen: removes the floating bar, puts the old rectangle back, reloads the bars from
// the section named by m_strRegSection and brings back a hidden menu bar. It does nothing while
// m_uiFullScreenID is -1.
void CDARAFullScreenImpl::RestoreState(CFrameWnd* pFrame)
{
    if (m_uiFullScreenID == -1)
        return;
    // Destroying the floating frame destroys the bar's window inside it, so the bar's own window
    // is destroyed only when it has no such frame. The object is deleted in both cases.
    if (m_pwndFullScreenBar) {
        if (CDARAMiniFrameWnd* mini = m_pwndFullScreenBar->GetParentMiniFrame(TRUE))
            mini->DestroyWindow();
        else if (m_pwndFullScreenBar->GetSafeHwnd())
            m_pwndFullScreenBar->DestroyWindow();
        delete m_pwndFullScreenBar;
        m_pwndFullScreenBar = nullptr;
    }
    // Cleared before the window is resized: while it is set, GetMinMaxInfo would go on imposing
    // the full-screen size.
    m_bFullScreen = FALSE;
    if (!pFrame || !pFrame->GetSafeHwnd())
        return;
    pFrame->SetWindowPos(nullptr, m_rectFramePrev.left, m_rectFramePrev.top, m_rectFramePrev.Width(),
                         m_rectFramePrev.Height(), SWP_NOZORDER);
    // Drawing is held back while the bars are laid out anew, so the steps in between are not seen.
    pFrame->SendMessage(WM_SETREDRAW, FALSE);
    auto* mdiFrame = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, pFrame);
    auto* sdiFrame = DYNAMIC_DOWNCAST(CDARAFrameWnd, pFrame);
    if (CDARAWorkspaceState* workspace = DARAGetWorkspaceState(); workspace && (mdiFrame || sdiFrame)) {
        workspace->m_bRestoringFrame = FALSE;
        if (mdiFrame)
            workspace->LoadMDIFrameState(m_strRegSection, mdiFrame);
        else
            workspace->LoadFrameState(m_strRegSection, sdiFrame);
    }
    pFrame->SendMessage(WM_SETREDRAW, TRUE);
    // Switching drawing on again does not repaint what changed meanwhile, so the frame and all its
    // children are redrawn here.
    pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // A menu hidden for full screen comes back.
    CDARAMenuBar* menuBar = (mdiFrame || sdiFrame) && m_pImpl ? m_pImpl->m_pMenuBar : nullptr;
    if (!m_bShowMenu && menuBar && menuBar->GetSafeHwnd()) {
        menuBar->ShowControlBar(TRUE, FALSE, FALSE);
        // Showing a floating menu bar can leave the focus on it, so the frame takes the focus
        // back.
        if (menuBar->IsFloating())
            pFrame->SetFocus();
    }
    if (mdiFrame && mdiFrame->IsMDITabbedGroup())
        mdiFrame->AdjustClientArea();
    if (m_pImpl) {
        CDARARibbonBar* ribbon = m_pImpl->GetShownRibbonBar();
        if (ribbon && ribbon->IsReplaceFrameCaption())
            m_pImpl->UpdateFrameRegion();
    }
}

// Answers only while full screen is on. The tracking limit is raised along with the maximised
// size, as the system would otherwise hold the window to its usual largest size.
BOOL CDARAFullScreenImpl::GetMinMaxInfo(MINMAXINFO* pMMI) const
{
    if (!m_bFullScreen || !pMMI)
        return FALSE;
    pMMI->ptMaxSize.x = pMMI->ptMaxTrackSize.x = m_rectFullScreen.Width();
    pMMI->ptMaxSize.y = pMMI->ptMaxTrackSize.y = m_rectFullScreen.Height();
    return TRUE;
}

// Lays out a print preview view in place of the normal view. FALSE tells the caller that the view
// is of another kind and nothing was done.
BOOL CDARAFrameImpl::LayoutPrintPreview(CDARADockManager& manager, CFrameWnd* pFrame, CView* pView, BOOL bNotify)
{
    if (!pView || !pView->IsKindOf(RUNTIME_CLASS(CDARAPrintPreviewView)))
        return FALSE;
    // Comes first because the inner rectangle read below is what remains after the bars have been
    // laid out. Without any bars the view gets the whole client area.
    manager.RecalcAll(bNotify);
    CRect rect;
    if (manager.GetBarList().IsEmpty())
        pFrame->GetClientRect(&rect);
    else
        rect = manager.GetInnerRect();
    pView->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}
