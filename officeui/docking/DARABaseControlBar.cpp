/*
 * Supplies the default behaviour bars share: whether a bar counts as docked, floating, tabbed or
 * visible, and how it is created, shown, moved, painted and saved. The docking answers are worked
 * out at the moment of the call from the windows above the bar: a mini frame, a tab window, or
 * else the dock site frame that CreateEx records. Docking requests pass to that frame through
 * WithDockFrame. Moves can join a deferred batch, whose handle travels from one call to the next
 * through the return value. Notifications from child controls go to the bar's own handlers first,
 * then to its owner or parent.
 */
#include "officeui/docking/DARABaseControlBar.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARADockBarRow.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/frames/DARAAppBarWnd.h"
#include "officeui/frames/DARADockingCBWrapper.h"
#include "officeui/docking/DARADockingMessages.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CDARABaseControlBar, CDARAWnd)

CString CDARABaseControlBar::s_strBaseRegSection = L"DARABaseControlBars";
// Read by GetDockingMode at each call, so a change here reaches at once the bars whose own mode is
// still DT_UNDEFINED.
int CDARABaseControlBar::s_nDefaultDockMode = DT_STANDARD;
BOOL CDARABaseControlBar::s_bPaintLocked = FALSE;

// The section is initialized on the first call, through a static whose initializer runs once even
// when two threads arrive together. It is not deleted, so the pointer stays valid for later
// painting.
CRITICAL_SECTION* CDARABaseControlBar::PaintLock()
{
    static CRITICAL_SECTION lock;
    static bool made = [] {
        ::InitializeCriticalSection(&lock);
        return true;
    }();
    (void)made;
    return &lock;
}

BEGIN_MESSAGE_MAP(CDARABaseControlBar, CDARAWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_INITDIALOG, OnInitDialog)
    ON_MESSAGE(WM_SETICON, OnSetIcon)
END_MESSAGE_MAP()

CDARABaseControlBar::CDARABaseControlBar() = default;
CDARABaseControlBar::~CDARABaseControlBar() = default;

// Asks the virtual GetCurrentAlignment rather than m_dwStyle, so a bar that overrides the
// alignment gets a matching answer. A bar with no alignment bits counts as not horizontal.
BOOL CDARABaseControlBar::IsHorizontal() const
{
    return (GetCurrentAlignment() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
}

// Docked means "not alone in a mini frame". A mini frame with one bar makes that bar floating;
// with two bars, both count as docked inside it. A bar with no mini frame above it also answers
// TRUE, wherever it sits.
BOOL CDARABaseControlBar::IsDocked() const
{
    CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE);
    return !(mini && mini->GetControlBarCount() == 1);
}

BOOL CDARABaseControlBar::IsTabbed() const
{
    CWnd* parent = GetParent();
    return parent && parent->IsKindOf(RUNTIME_CLASS(CDARABaseTabWnd));
}

BOOL CDARABaseControlBar::IsFloating() const
{
    return !IsDocked();
}

BOOL CDARABaseControlBar::IsVisible() const
{
    if (!IsTabbed()) {
        // While the dock state is being restored, the windows may not yet show what was loaded, so
        // the remembered state answers instead of the window style.
        if (CDARADockManager::s_bRestoringDockState)
            return GetRecentVisibleState();
        // The bar's own WS_VISIBLE bit is tested, not IsWindowVisible: a bar inside a hidden
        // parent still counts as visible here.
        return GetSafeHwnd() && (GetStyle() & WS_VISIBLE) != 0;
    }
    HWND hwndTab = nullptr;
    CDARABaseTabWnd* tabs = GetParentTabWnd(hwndTab);
    if (!tabs || !tabs->IsWindowVisible())
        return FALSE;
    // Only the active tab's window shows: a tab is visible while it is in the strip.
    const int tab = tabs->TabFromWindow(hwndTab);
    return tab >= 0 && tab < tabs->GetTabCount() && tabs->IsTabVisible(tab);
}

// More than a getter: when no site is recorded and the parent is a dialog or an app bar window, it
// raises the application-wide m_bDialogApp flag. IsPointNearDockSite and InsertControlBar fall
// back on that flag, and both call this method before they read it.
CFrameWnd* CDARABaseControlBar::GetDockSite() const
{
    if (!m_pDockSite && GetSafeHwnd()) {
        CWnd* parent = GetParent();
        if (parent && (parent->IsKindOf(RUNTIME_CLASS(CDialog)) || parent->IsKindOf(RUNTIME_CLASS(CDARAAppBarWnd))))
            CDARAGlobalUtils::Instance().m_bDialogApp = TRUE;
    }
    return m_pDockSite;
}

int CDARABaseControlBar::GetDockingMode() const
{
    return m_dockMode != DT_UNDEFINED ? m_dockMode : s_nDefaultDockMode;
}

// The icon is asked of the window by message, not kept in the bar, so OnSetIcon can read back what
// was just set.
HICON CDARABaseControlBar::GetIcon(BOOL bBig)
{
    return GetSafeHwnd() ? reinterpret_cast<HICON>(SendMessage(WM_GETICON, bBig ? ICON_BIG : ICON_SMALL, 0)) : nullptr;
}

BOOL CDARABaseControlBar::CanFloat() const
{
    // A tab floats when its tab may be detached, whatever the bar's own flag
    // (a tab already taken out of the strip goes by the flag).
    if (IsTabbed()) {
        HWND hwndTab = nullptr;
        if (CDARABaseTabWnd* tabs = GetParentTabWnd(hwndTab)) {
            const int tab = tabs->TabFromWindow(hwndTab);
            // A negative index means the strip no longer knows the window; the bar's own float
            // flag below then decides.
            if (tab >= 0)
                return tabs->IsTabDetachable(tab);
        }
    }
    return (m_dwControlBarStyle & DARA_CBRS_FLOAT) != 0;
}

// Replaces the alignment bits alone. A style of CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM set to
// CBRS_ALIGN_LEFT becomes CBRS_ALIGN_LEFT | CBRS_BORDER_BOTTOM; other bits passed in dwAlignment
// are dropped.
void CDARABaseControlBar::SetCurrentAlignment(DWORD dwAlignment)
{
    m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | (dwAlignment & CBRS_ALIGN_ANY);
}

// Climbs the parent chain and returns the nearest mini frame, or null when there is none or the
// bar has no window. IsDocked, MoveWindow, AdjustDockingLayout and InsertControlBar all depend on
// this answer.
CDARAMiniFrameWnd* CDARABaseControlBar::GetParentMiniFrame(BOOL /*bNoAssert*/) const
{
    if (!GetSafeHwnd())
        return nullptr;
    for (HWND hwnd = ::GetParent(GetSafeHwnd()); hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
        if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, wnd))
            return mini;
        // For a window that is not a child, ::GetParent can return its owner, and the climb would
        // leave the bar's own window tree. The test comes after the mini frame check because a
        // mini frame may itself be such a top-level window.
        if (!(::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

// Picks one route by where the bar lives: alone in a mini frame, in a dock bar, in a tab strip, or
// on its own. The order counts, since a bar with a parent dock bar goes through it even if it is
// also tabbed. Without a window nothing happens.
void CDARABaseControlBar::ShowControlBar(BOOL bShow, BOOL bDelay, BOOL bActivate)
{
    if (!GetSafeHwnd())
        return;
    if (IsFloating() && !IsTabbed()) {
        ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
        if (CDARAMiniFrameWnd* mini = GetParentMiniFrame()) {
            mini->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
            // Posted, not sent, so the frame checks whether it is empty only after this call has
            // finished with the bar and the frame.
            mini->PostMessage(DARAMessages().m_uiCheckEmptyMiniFrame, 0, 0);
        }
    } else if (m_pParentDockBar) {
        m_pParentDockBar->ShowControlBar(this, bShow, bDelay, bActivate);
    } else if (IsTabbed()) {
        // A tab shows or hides in its strip; its group follows its tabs.
        HWND hwndTab = nullptr;
        CDARABaseTabWnd* tabs = GetParentTabWnd(hwndTab);
        if (CDARABaseTabbedBar* group = tabs ? DYNAMIC_DOWNCAST(CDARABaseTabbedBar, tabs->GetParent()) : nullptr) {
            if (bShow && !(group->GetStyle() & WS_VISIBLE) && group->TabCount() > 1) {
                // A hidden group of several tabs shows again with this tab.
                group->ShowTabBar(this, TRUE, bDelay, bActivate);
            } else {
                group->ShowTabBar(this, bShow, bDelay, bActivate);
                // Once the strip has no visible tab left, the group gets the same request: hiding
                // the last visible tab hides the whole group with it.
                if (tabs->GetSafeHwnd() && tabs->GetVisibleTabCount() == 0)
                    group->ShowControlBar(bShow, bDelay, bActivate);
            }
        } else if (tabs) {
            // The tab window sits in something other than a tabbed bar, so there is no group to
            // keep in step and the tab is switched directly.
            tabs->ShowTab(tabs->TabFromWindow(hwndTab), bShow, !bDelay, FALSE);
        }
    } else {
        // With bDelay the layout is left as it is, and the caller has to run AdjustDockingLayout
        // later, for instance once after showing several bars.
        ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
        if (!bDelay)
            AdjustDockingLayout(nullptr);
    }
    // Whichever route was taken, the row closes or opens the gap the bar left or needs.
    if (m_pDockBarRow)
        m_pDockBarRow->ArrangeBars();
}

// With kDARABaseControlBarKeys, index 5 and no id, the key ends in "DARABaseControlBar-5"; with id
// 31 it ends in "DARABaseControlBar-51f", the id following the index in hexadecimal.
CString CDARABaseControlBar::FormatStateKey(LPCTSTR lpszPath, const DARAStateKeyFormats& keys, int nIndex, UINT uiID)
{
    CString key;
    if (uiID == (UINT)-1)
        key.Format(keys.plain, lpszPath, nIndex);
    else
        key.Format(keys.withId, lpszPath, nIndex, uiID);
    return key;
}

CString CDARABaseControlBar::StateKeyFor(LPCTSTR lpszSection, const DARAStateKeyFormats& keys, LPCTSTR lpszProfileName,
                                         int nIndex, UINT uiID) const
{
    CString path;
    DARABuildRegistryPath(path, lpszSection, lpszProfileName);
    // The control id exists only with the window: before creation, index -1 becomes 0. To meet the
    // same key, saving and loading with -1 must both happen while the window exists.
    if (nIndex == -1)
        nIndex = GetSafeHwnd() ? GetDlgCtrlID() : 0;
    return FormatStateKey(path, keys, nIndex, uiID);
}

// Fills the remembered visibility only and shows or hides nothing. When the key cannot be opened
// it returns FALSE and leaves the bar unchanged.
BOOL CDARABaseControlBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    CDARARegistryHolder holder;
    CDARARegistry* reg = holder.Create(FALSE, TRUE);
    if (!reg->Open(StateKeyFor(s_strBaseRegSection, kDARABaseControlBarKeys, lpszProfileName, nIndex, uiID)))
        return FALSE;
    // Starts from the present state, so a key without the IsVisible value keeps it; the bar still
    // counts as restored.
    int visible = m_bRecentVisibleState;
    if (reg->Read(L"IsVisible", visible))
        m_bRecentVisibleState = visible != 0;
    m_bRestoredFromRegistry = TRUE;
    return TRUE;
}

// Stores what IsVisible answers now, not m_bRecentVisibleState. For a tabbed bar that means
// whether its tab is in a visible strip, so an inactive tab is saved as visible.
BOOL CDARABaseControlBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    CDARARegistryHolder holder;
    CDARARegistry* reg = holder.Create(FALSE, FALSE);
    if (reg->CreateKey(StateKeyFor(s_strBaseRegSection, kDARABaseControlBarKeys, lpszProfileName, nIndex, uiID)))
        reg->Write(L"IsVisible", static_cast<int>(IsVisible() ? 1 : 0));
    return TRUE;
}

// Moves the bar at once or as part of a batch. The caller must replace its handle with the
// returned one: it may differ from the handle passed in, and null means there is no batch to go on
// with.
HDWP CDARABaseControlBar::MoveWindow(CRect& rect, BOOL bRepaint, HDWP hdwp)
{
    if (!GetSafeHwnd())
        return hdwp;
    CRect current;
    GetWindowRect(&current);
    // A bar in a mini frame (floating alone, or docked in a group frame)
    // is placed in the frame's coordinates.
    CWnd* reference = GetParentMiniFrame(TRUE);
    // The reference window is the mini frame, else the dock site, else the parent; rect is
    // compared in its client coordinates.
    if (!reference)
        reference = GetDockSite();
    if (!reference)
        reference = GetParent();
    // GetWindowRect gives screen coordinates. With the reference's client origin at (100, 200), a
    // bar at screen (110, 220) becomes (10, 20), which can be compared with rect.
    if (reference)
        reference->ScreenToClient(&current);
    // A bar already in place adds nothing to the batch, which goes back untouched; this also
    // spares a needless resize and repaint.
    if (current == rect)
        return hdwp;
    if (hdwp) {
        if (HDWP next = ::DeferWindowPos(hdwp, GetSafeHwnd(), nullptr, rect.left, rect.top, rect.Width(),
                                         rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE))
            return next;
        // A failed deferral frees the whole batch: move now, and tell the
        // caller there is no batch left to add to or end.
    }
    CWnd::MoveWindow(&rect, bRepaint);
    return nullptr;
}

// Follows the same handle contract as MoveWindow, but does not compare with the present position:
// even an unchanged rectangle is passed on, because nFlags may ask for something else, such as
// showing the window.
HDWP CDARABaseControlBar::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags,
                                       HDWP hdwp)
{
    if (!hdwp) {
        CWnd::SetWindowPos(pWndInsertAfter, x, y, cx, cy, nFlags);
        return nullptr;
    }
    HWND after = pWndInsertAfter ? pWndInsertAfter->GetSafeHwnd() : nullptr;
    if (HDWP next = ::DeferWindowPos(hdwp, GetSafeHwnd(), after, x, y, cx, cy, nFlags))
        return next;
    // The failed deferral abandoned the batch: move now, and hand back no
    // handle (the caller must not add to or end a batch that is gone).
    SetWindowPos(nullptr, x, y, cx, cy, nFlags, nullptr);
    return nullptr;
}

// Takes over settings, not place: the parent dock bar, the row and the window are not copied, so
// the new bar still has to be docked. A null source changes nothing.
void CDARABaseControlBar::CopyState(CDARABaseControlBar* pOrgBar)
{
    if (!pOrgBar)
        return;
    m_dwEnabledAlignment = pOrgBar->GetEnabledAlignment();
    m_bRecentVisibleState = pOrgBar->GetRecentVisibleState();
    m_bRestoredFromRegistry = pOrgBar->IsRestoredFromRegistry();
    // Both bars now point at the same frame.
    m_pDockSite = pOrgBar->m_pDockSite;
    m_rectRowPosition = pOrgBar->m_rectRowPosition;
    m_dwStyle = pOrgBar->m_dwStyle;
    m_dwControlBarStyle = pOrgBar->m_dwControlBarStyle;
    m_bIsDlgControl = pOrgBar->m_bIsDlgControl && !pOrgBar->m_bVisualManagerStyle;
}

BOOL CDARABaseControlBar::OnShowFrameContextMenu(CWnd* pFrame, CPoint point)
{
    if (!pFrame || !pFrame->GetSafeHwnd() || !GetSafeHwnd())
        return FALSE;
    // Each coordinate keeps its low 16 bits, so a negative one survives when read back as signed:
    // x = -5 is packed as 0xFFFB. Negative values occur on monitors left of or above the primary
    // one.
    const LPARAM packed = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    // The frame is asked first, and a zero answer ends the matter without a menu. After a nonzero
    // answer the result is TRUE even when there is no dock manager to show one.
    if (!pFrame->SendMessage(DARAMessages().m_uiPopupMenu, reinterpret_cast<WPARAM>(GetSafeHwnd()), packed))
        return FALSE;
    CFrameWnd* parentFrame = GetParentFrame();
    if (CDARADockManager* manager = CDARAGlobalUtils::GetDockManager(parentFrame))
        manager->ShowBarsMenu(point);
    return TRUE;
}

// Creates the bar's window either from a window class or, when m_lpszTemplateName is set, from a
// dialog template. The dock site is recorded only afterwards, so handlers that run during creation
// do not see it yet.
BOOL CDARABaseControlBar::CreateEx(DWORD dwStyleEx, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                                   const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwControlBarStyle,
                                   CCreateContext* pContext)
{
    // This flag and the style words are set before the window exists, because messages sent during
    // creation may already need them.
    m_bIsDlgControl = pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CDialog));
    m_dwVisibleStyle &= WS_VISIBLE;
    // Added to the bits already there, so styles set before creation remain.
    m_dwStyle |= dwStyle;
    m_dwControlBarStyle = dwControlBarStyle;

    if (!m_lpszTemplateName) {
        if (!CWnd::CreateEx(dwStyleEx, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
            return FALSE;
    } else {
        // The structure only gives PreCreateWindow its chance to refuse. The window is built by
        // CreateDlg from the template, so changes made to cs do not reach it.
        CREATESTRUCTW cs = {};
        cs.lpszClass = lpszClassName;
        cs.lpszName = lpszWindowName;
        cs.style = dwStyle | WS_CHILD;
        cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID));
        cs.hInstance = AfxGetInstanceHandle();
        cs.hwndParent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
        if (!PreCreateWindow(cs))
            return FALSE;
        if (!CreateDlg(m_lpszTemplateName, pParentWnd))
            return FALSE;
        ::SetClassLongPtrW(GetSafeHwnd(), GCLP_HBRBACKGROUND,
                           reinterpret_cast<LONG_PTR>(::GetSysColorBrush(COLOR_BTNFACE)));
        // CreateDlg takes no control id, so it is given here; StateKeyFor and OnHelpHitTest rely
        // on it.
        SetDlgCtrlID(nID);
        CRect outer;
        GetWindowRect(&outer);
        // The size of the whole window as the template made it, borders included.
        m_sizeDialog = outer.Size();
    }

    // The parent itself when it is a frame, else the top-level frame found from it; null without a
    // parent.
    CFrameWnd* site = nullptr;
    if (pParentWnd && pParentWnd->IsFrameWnd())
        site = static_cast<CFrameWnd*>(pParentWnd);
    else if (pParentWnd)
        site = DARAGlobals().GetTopLevelFrame(pParentWnd);
    m_pDockSite = site;
    m_bIsDlgControl = pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CDialog));
    return TRUE;
}

// The default has no content to measure: it stretches along the requested direction and has no
// thickness. A horizontal stretch gives (32767, 0), a vertical one (0, 32767), and no stretch (0,
// 0).
CSize CDARABaseControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size(0, 0);
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

void CDARABaseControlBar::DoPaint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    CDARAVisualManager::GetInstance()->OnFillBarBackground(pDC, this, client, clip, FALSE);
}

namespace {

// Runs fn on the dock site as the kind of library frame it is: each kind
// keeps its own docking operations (the SDI and MDI frames also place the
// view, the OLE container frame negotiates its borders). False when the
// site is none of them.
template <class Fn>
bool WithDockFrame(CFrameWnd* site, Fn&& fn)
{
    if (!site)
        return false;
    // The casts are tried in turn and the first match wins. fn is compiled once for each of the
    // six frame classes, so an operation called through it must exist, with fitting parameters, in
    // all of them.
    if (auto* frame = DYNAMIC_DOWNCAST(CDARAFrameWnd, site))
        fn(frame);
    else if (auto* mdiFrame = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, site))
        fn(mdiFrame);
    else if (auto* inPlace = DYNAMIC_DOWNCAST(CDARAOleIPFrameWnd, site))
        fn(inPlace);
    else if (auto* docInPlace = DYNAMIC_DOWNCAST(CDARAOleDocIPFrameWnd, site))
        fn(docInPlace);
    else if (auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, site))
        fn(child);
    else if (auto* container = DYNAMIC_DOWNCAST(CDARAOleCntrFrameWnd, site))
        fn(container);
    else
        return false;
    return true;
}

}  // namespace

// A mini frame lays out its own bars, so it comes before the dock site and hdwp is not used there.
// When the site is null or not a library frame, nothing happens.
void CDARABaseControlBar::AdjustDockingLayout(HDWP hdwp)
{
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE)) {
        mini->AdjustLayout();
        return;
    }
    WithDockFrame(GetDockSite(), [&](auto* frame) { frame->AdjustDockingLayout(hdwp); });
}

CDARADockManager* CDARABaseControlBar::GetDockManager() const
{
    return CDARAGlobalUtils::GetDockManager(GetDockSite());
}

void CDARABaseControlBar::AddControlBar(CDARABaseControlBar* pBar)
{
    WithDockFrame(GetDockSite(), [&](auto* frame) { frame->AddControlBar(pBar, TRUE); });
}

void CDARABaseControlBar::RemoveControlBarFromDockManager(CDARABaseControlBar* pBar, BOOL bDestroy,
                                                          BOOL bAdjustLayout, BOOL bAutoHide,
                                                          CDARABaseControlBar* pBarReplacement)
{
    WithDockFrame(GetDockSite(), [&](auto* frame) {
        frame->RemoveControlBarFromDockManager(pBar, bDestroy, bAdjustLayout, bAutoHide, pBarReplacement);
    });
}

// Without a library frame as site, the two output arguments stay as the caller set them, and the
// answer is whether this is a dialog application.
BOOL CDARABaseControlBar::IsPointNearDockSite(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const
{
    BOOL answer = FALSE;
    if (!WithDockFrame(GetDockSite(), [&](auto* frame) {
            answer = frame->IsPointNearDockBar(point, dwBarAlignment, bOuterEdge);
        }))
        return CDARAGlobalUtils::Instance().m_bDialogApp;
    return answer;
}

CDARABaseControlBar* CDARABaseControlBar::ControlBarFromPoint(CPoint point, int nSensitivity, bool bExactBar,
                                                              CRuntimeClass* pRTCBarType) const
{
    // Stays null when the site is not a library frame, so callers cannot tell that case from a
    // point with no bar.
    CDARABaseControlBar* bar = nullptr;
    WithDockFrame(GetDockSite(), [&](auto* frame) {
        bar = frame->ControlBarFromPoint(point, nSensitivity, bExactBar, pRTCBarType);
    });
    return bar;
}

BOOL CDARABaseControlBar::InsertControlBar(CDARABaseControlBar* pControlBar, CDARABaseControlBar* pTarget,
                                           BOOL bAfter)
{
    // A bar inside a mini frame inserts its neighbour there, even though it may also have a dock
    // site.
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
        return mini->InsertControlBar(pControlBar, pTarget, bAfter);
    BOOL inserted = FALSE;
    if (!WithDockFrame(GetDockSite(), [&](auto* frame) {
            inserted = frame->InsertControlBar(pControlBar, pTarget, bAfter);
        }))
        return CDARAGlobalUtils::Instance().m_bDialogApp;
    return inserted;
}

void CDARABaseControlBar::DockControlBarToFrame(BOOL bUseDockSite)
{
    CFrameWnd* frame = bUseDockSite ? GetDockSite() : DARAGlobals().GetTopLevelFrame(const_cast<CDARABaseControlBar*>(this));
    WithDockFrame(frame, [&](auto* site) { site->DockControlBar(this, 0, nullptr); });
}

// Finds the tab window holding the bar and sets hWndTab to the window that is the tab: the bar
// itself, or its wrapper. Callers need that handle for TabFromWindow, which would not find a
// wrapped bar by its own handle. hWndTab is set even when the result is null.
CDARABaseTabWnd* CDARABaseControlBar::GetParentTabWnd(HWND& hWndTab) const
{
    hWndTab = GetSafeHwnd();
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    // A wrapped window is a tab through its wrapper.
    if (auto* wrapper = DYNAMIC_DOWNCAST(CDARADockingCBWrapper, parent)) {
        hWndTab = wrapper->GetSafeHwnd();
        parent = wrapper->GetParent();
    }
    if (!parent)
        return nullptr;
    if (auto* tabs = DYNAMIC_DOWNCAST(CDARABaseTabWnd, parent))
        return tabs;
    // A bar placed directly in a tabbed bar, not in its strip, is answered with that group's tab
    // window.
    if (auto* group = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, parent))
        return group->TabWindow();
    return nullptr;
}

CDARABaseTabbedBar* CDARABaseControlBar::GetParentTabbedBar() const
{
    // A tab's tab window (through its wrapper, when wrapped) sits in the
    // tabbed bar.
    if (!IsTabbed())
        return nullptr;
    HWND hwndTab = nullptr;
    CDARABaseTabWnd* tabs = GetParentTabWnd(hwndTab);
    return tabs ? DYNAMIC_DOWNCAST(CDARABaseTabbedBar, tabs->GetParent()) : nullptr;
}

// Writes two DWORDs, the alignment bits and then the visibility; reading must keep this order and
// width or later objects in the archive go out of step. Loading sets only the remembered
// visibility and does not show the window.
void CDARABaseControlBar::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_dwStyle & CBRS_ALIGN_ANY);
        ar << static_cast<DWORD>(IsVisible() ? 1 : 0);
    } else {
        DWORD alignment = 0, visible = 0;
        ar >> alignment;
        ar >> visible;
        m_dwStyle |= alignment & CBRS_ALIGN_ANY;
        m_bRecentVisibleState = visible != 0;
    }
}

// A child window has no owner, so it falls through to its parent; a popup is answered with its
// owner. FromHandle can return a temporary object, so the pointer must not be kept beyond the
// current message.
CWnd* CDARABaseControlBar::GetOwnerOrParent() const
{
    HWND owner = ::GetWindow(GetSafeHwnd(), GW_OWNER);
    if (!owner)
        owner = ::GetParent(GetSafeHwnd());
    return owner ? CWnd::FromHandle(owner) : nullptr;
}

LRESULT CDARABaseControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM: {
        LRESULT result = 0;
        // The bar's own message map comes first; only what it leaves unhandled goes to the owner.
        if (OnWndMsg(message, wParam, lParam, &result))
            return result;
        CWnd* owner = GetOwnerOrParent();
        if (!owner)
            break;
        if (message == WM_NOTIFY) {
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            // A tooltip asks for its text through this notification. The owner's answer counts
            // only if it supplied some text, since its return value alone does not show that.
            if (hdr && (hdr->code == TTN_NEEDTEXTW || hdr->code == TTN_NEEDTEXTA)) {
                auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
                const LRESULT answer = owner->SendMessage(message, wParam, lParam);
                const bool filled = tip->hinst || (tip->lpszText && tip->lpszText != LPSTR_TEXTCALLBACKW &&
                                                   (hdr->code == TTN_NEEDTEXTW ? tip->lpszText[0] != 0
                                                                               : reinterpret_cast<LPCSTR>(tip->lpszText)[0] != 0)) ||
                                    tip->szText[0] != 0;
                if (filled)
                    return answer;
                // No text came from the owner, so default handling gets its turn.
                break;
            }
        }
        return owner->SendMessage(message, wParam, lParam);
    }
    default:
        break;
    }
    return CDARAWnd::WindowProc(message, wParam, lParam);
}

// Offers the message to the base class, then to the owner and the frames above it, and last to
// dialog navigation. TRUE means the message is used up and must not be dispatched.
BOOL CDARABaseControlBar::PreTranslateMessage(MSG* pMsg)
{
    if (CDARAWnd::PreTranslateMessage(pMsg))
        return TRUE;
    CFrameWnd* top = GetTopLevelFrame();
    // In help mode neither the frames nor the navigation below are given the message here.
    if (top && top->m_bHelpMode)
        return FALSE;
    // The dialog navigation below would eat the frames' accelerators: the
    // owner and each frame above it have the message first.
    for (CWnd* wnd = GetOwnerOrParent(); wnd;) {
        // The handle is kept apart from the object because the handler called below may destroy
        // the window; it is tested again before wnd is used to climb further.
        const HWND hwnd = wnd->GetSafeHwnd();
        if (!hwnd || !::IsWindow(hwnd))
            return FALSE;
        // Only a permanent object carries the window's real class and its override; a temporary
        // one would run the plain CWnd version.
        if (CWnd* permanent = CWnd::FromHandlePermanent(hwnd); permanent && permanent->PreTranslateMessage(pMsg))
            return TRUE;
        if (!::IsWindow(hwnd))
            return FALSE;
        wnd = wnd->GetParentFrame();
    }
    // Tab and arrow keys move between the controls of the bar. Keys of the
    // bar's own window stay the bar's (a toolbar's arrows move between its
    // buttons).
    const bool keyboard = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    const bool mouse = pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST;
    // IsChild is false for the bar itself, so this leaves through only messages meant for windows
    // inside it.
    if ((!keyboard && !mouse) || !::IsChild(GetSafeHwnd(), pMsg->hwnd))
        return FALSE;
    // IsDialogMessageW translates and dispatches what it accepts, so its TRUE must be returned or
    // the message would be handled twice.
    return ::IsDialogMessageW(GetSafeHwnd(), pMsg);
}

void CDARABaseControlBar::OnPaint()
{
    PAINTSTRUCT ps;
    CDC* dc = BeginPaint(&ps);
    // The switch is read once, so entering and leaving the lock stay paired even if it changes
    // while the bar paints.
    const bool locked = s_bPaintLocked != FALSE;
    if (locked)
        ::EnterCriticalSection(PaintLock());
    // A hidden bar draws nothing, but BeginPaint and EndPaint still run: they validate the update
    // region, without which WM_PAINT would keep coming.
    if (dc && (GetStyle() & WS_VISIBLE))
        DoPaint(dc);
    if (locked)
        ::LeaveCriticalSection(PaintLock());
    EndPaint(&ps);
}

// Claims the background as erased, because DoPaint fills it; erasing here as well would cause
// flicker.
BOOL CDARABaseControlBar::OnEraseBkgnd(CDC* /*pDC*/)
{
    return TRUE;
}

void CDARABaseControlBar::OnSize(UINT nType, int cx, int cy)
{
    CDARAWnd::OnSize(nType, cx, cy);
    // Told after the base class has handled the size, so the row works with a bar that is up to
    // date.
    if (m_pDockBarRow)
        m_pDockBarRow->OnBarResized(this);
}

void CDARABaseControlBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CDARAWnd::OnSettingChange(uFlags, lpszSection);
    DARAGlobals().UpdateWorkAreaAndTaskbar();
}

LRESULT CDARABaseControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Hidden bars, and those in a hidden dock bar, skip the update, which saves work at each idle
    // pass.
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    if (m_pParentDockBar && !m_pParentDockBar->IsWindowVisible())
        return 0;
    CWnd* target = GetOwnerOrParent();
    // Commands are updated against the owner or parent when it is a frame, else against the
    // top-level frame. wParam carries the flag for disabling items that have no handler.
    CFrameWnd* frame = (target && target->IsFrameWnd()) ? static_cast<CFrameWnd*>(target) : GetTopLevelFrame();
    if (frame)
        OnUpdateCmdUI(frame, static_cast<BOOL>(wParam));
    return 0;
}

// A control id of 0x10 gives 0x50010; an id that is not positive gives 0.
LRESULT CDARABaseControlBar::OnHelpHitTest(WPARAM, LPARAM)
{
    return GetDlgCtrlID() > 0 ? GetDlgCtrlID() + 0x50000 : 0;
}

LRESULT CDARABaseControlBar::OnInitDialog(WPARAM, LPARAM)
{
    // A bar made without a template has no initial control data to load and goes straight to
    // UpdateData, which copies member values into the controls.
    if (m_lpszTemplateName && !ExecuteDlgInit(m_lpszTemplateName))
        return FALSE;
    return UpdateData(FALSE);
}

LRESULT CDARABaseControlBar::OnSetIcon(WPARAM, LPARAM)
{
    // Default handling must run first: it stores the new icon in the window, and GetIcon below
    // reads it back from there. In the other order the tab would get the old one.
    const LRESULT result = Default();
    // A tab shows its bar's small icon.
    if (IsTabbed()) {
        HWND hwndTab = nullptr;
        if (CDARABaseTabWnd* tabs = GetParentTabWnd(hwndTab)) {
            const int tab = tabs->TabFromWindow(hwndTab);
            if (tab >= 0 && tab < tabs->GetTabCount())
                tabs->SetTabIconHandle(tab, GetIcon(FALSE));
        }
    }
    return result;
}
