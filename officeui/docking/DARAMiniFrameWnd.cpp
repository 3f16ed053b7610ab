/*
 * Runs a floating popup frame that hosts one control bar: it paints its own border and caption,
 * tracks the caption buttons, and carries the bar about until it is docked or dropped. The bar is
 * kept as a window handle, and the methods reach it mostly through GetFirstControlBar. HitTest
 * reports the caption as client area, so a drag starts in OnLButtonDown, goes through
 * EnterDragMode and OnMouseMove, and ends in OnLButtonUp with EndMove and DockMiniFrame. Two
 * process-wide lists are shared by the frames: the frame handles, and a map from bar id to bar
 * window. Docking can destroy the frame, so DockMiniFrame keeps its HWND and tests that before
 * going on.
 */
#include "officeui/docking/DARAMiniFrameWnd.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARASmartDocking.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

#include <map>
#include <memory>

#include <windowsx.h>

IMPLEMENT_SERIAL(CDARAMiniFrameWnd, CWnd, VERSIONABLE_SCHEMA | 2)

namespace {

// Control id of every floating bar to the bar's window.
std::map<UINT, HWND>& FloatingBars()
{
    // Being local to the function, the map is built on the first call, so a caller that runs
    // during static initialisation still finds it ready.
    static std::map<UINT, HWND> bars;
    return bars;
}

// Border widths in pixels, used on all four sides by CalcBorderSize. Layout, hit testing and
// painting take them from there, so a change here moves all three together.
const int kToolBarBorder = 3;
const int kBarBorder = 4;

// A toolbar frame snaps to its bar's layout while an edge is dragged. The
// system's sizing loop may add each move to the snapped rectangle rather than
// follow the cursor, and small moves would then snap back again and again:
// the dragged edges keep the distance from the cursor they had at the first
// move, so the frame follows the pointer as a person drags it.
struct SizingGrab {
    // The frame the offsets were measured for. Null, or a handle other than the one being sized,
    // means that the next move starts a new grab.
    HWND frame = nullptr;
    CPoint offsetTopLeft, offsetBottomRight;  // edge minus cursor
};

// One record serves all frames, because the handle in it tells whose drag it holds. OnExitSizeMove
// resets it, so that the next drag of the same frame measures its offsets afresh.
SizingGrab& CurrentGrab()
{
    static SizingGrab grab;
    return grab;
}

// Replaces the rectangle proposed by the system with one computed from the cursor. If the right
// edge is at 500 and the cursor at 497 on the first move, the offset is 3; with the cursor at 520
// later, the right edge becomes 523, whatever the system had added up.
void FollowCursor(HWND frame, UINT nSide, CRect& rect)
{
    // The position belongs to the message last taken from the queue, not to where the cursor has
    // gone since. The signed extraction keeps coordinates negative on a monitor left of or above
    // the primary one.
    const DWORD pos = ::GetMessagePos();
    const CPoint cursor(GET_X_LPARAM(pos), GET_Y_LPARAM(pos));
    SizingGrab& grab = CurrentGrab();
    // The first move only records the offsets and leaves the rectangle as the system gave it;
    // there is nothing to correct yet.
    if (grab.frame != frame) {
        grab.frame = frame;
        grab.offsetTopLeft = rect.TopLeft() - cursor;
        grab.offsetBottomRight = rect.BottomRight() - cursor;
        return;
    }
    // A corner appears in one horizontal and one vertical test, so dragging it moves two edges,
    // while a plain side moves only its own.
    if (nSide == WMSZ_LEFT || nSide == WMSZ_TOPLEFT || nSide == WMSZ_BOTTOMLEFT)
        rect.left = cursor.x + grab.offsetTopLeft.x;
    if (nSide == WMSZ_RIGHT || nSide == WMSZ_TOPRIGHT || nSide == WMSZ_BOTTOMRIGHT)
        rect.right = cursor.x + grab.offsetBottomRight.x;
    if (nSide == WMSZ_TOP || nSide == WMSZ_TOPLEFT || nSide == WMSZ_TOPRIGHT)
        rect.top = cursor.y + grab.offsetTopLeft.y;
    if (nSide == WMSZ_BOTTOM || nSide == WMSZ_BOTTOMLEFT || nSide == WMSZ_BOTTOMRIGHT)
        rect.bottom = cursor.y + grab.offsetBottomRight.y;
}

}  // namespace

// The tooltip entry takes the whole range of ids, and OnNeedTipText itself turns away requests
// that are not from this frame's tip. The two registered messages get their numbers at run time,
// which is why they use a different macro from WM_IDLEUPDATECMDUI.
BEGIN_MESSAGE_MAP(CDARAMiniFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_CLOSE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_MESSAGE(WM_PRINT, OnPrint)
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_ERASEBKGND()
    ON_WM_CHAR()
    ON_WM_SIZE()
    ON_WM_NCACTIVATE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_GETMINMAXINFO()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEACTIVATE()
    ON_WM_MOVING()
    ON_WM_SIZING()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_SETFOCUS()
    ON_WM_EXITSIZEMOVE()
    ON_WM_SETTINGCHANGE()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedTipText)
    ON_REGISTERED_MESSAGE(DARAMessages().m_uiCheckEmptyMiniFrame, OnCheckEmptyMiniFrame)
    ON_REGISTERED_MESSAGE(DARAMessages().m_uiUpdateToolTips, OnUpdateToolTips)
END_MESSAGE_MAP()

CDARAMiniFrameWnd::CDARAMiniFrameWnd()
{
    // The height has to be known before the window exists: WM_NCCALCSIZE arrives during creation
    // and already reserves room for the caption.
    RecalcCaptionHeight();
}

// Derives the caption height and the smallest tracking size from the system metrics and the
// current look. It only changes fields; once the window exists, the caller must make it
// recalculate its non-client area, as OnSettingChange does.
void CDARAMiniFrameWnd::RecalcCaptionHeight()
{
    // A look with larger caption buttons makes the caption taller by as much.
    CSize extra(0, 0);
    CDARAVisualManager::GetInstance()->GetCaptionButtonExtraSize(&extra);
    m_nCaptionHeight = ::GetSystemMetrics(SM_CYSMCAPTION) + extra.cy;
    // With a small caption of 23 pixels and 4 extra, the caption is 27 high and the frame can't be
    // dragged below 42 either way. AdjustMinMaxInfo raises this floor when the bar or the buttons
    // need more.
    m_nMinTrackX = m_nMinTrackY = m_nCaptionHeight + 15;
}

// The list owns its buttons, so whatever takes one out of it has to delete it as well.
CDARAMiniFrameWnd::~CDARAMiniFrameWnd()
{
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos;)
        delete m_lstCaptionButtons.GetNext(pos);
    m_lstCaptionButtons.RemoveAll();
}

// Handles of the live frames, added in OnCreate and removed in OnDestroy. RedrawAll walks the
// list.
CList<HWND, HWND>& CDARAMiniFrameWnd::GetFrameList()
{
    static CList<HWND, HWND> frames;
    return frames;
}

BOOL CDARAMiniFrameWnd::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                               CCreateContext* pContext)
{
    return CreateEx(0, lpszWindowName, dwStyle, rect, pParentWnd, pContext);
}

BOOL CDARAMiniFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // The owner's activation decides how the caption looks (WM_FLOATSTATUS).
    cs.style |= MFS_SYNCACTIVE;
    return CWnd::PreCreateWindow(cs);
}

// Makes the popup and ties it to the parent's dock manager. A parent that is not a frame, or has
// no manager, gives FALSE before any window is made; with no parent at all the frame is still
// created, only unregistered. WS_CHILD is masked out because it can't be combined with WS_POPUP.
BOOL CDARAMiniFrameWnd::CreateEx(DWORD dwStyleEx, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                 CWnd* pParentWnd, CCreateContext* /*pContext*/)
{
    // A parent laid out right to left passes its mirroring on to the frame.
    if (pParentWnd && (pParentWnd->GetExStyle() & WS_EX_LAYOUTRTL))
        dwStyleEx |= WS_EX_LAYOUTRTL;
    // This must be set before the call to GetDockManager below, which finds the manager through
    // this handle. A handle is kept rather than a pointer, so a parent destroyed later simply no
    // longer resolves.
    m_hParentWnd = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    // Without a frame to dock to, no window is made: an orphan popup would
    // outlive the caller's failure, and a window taken down again would
    // delete this object under the caller, who still owns it.
    CDARADockManager* manager = nullptr;
    if (pParentWnd) {
        manager = pParentWnd->IsFrameWnd() ? GetDockManager() : nullptr;
        if (!manager)
            return FALSE;
    }
    const CString className = DARAGlobals().RegisterWindowClass(L"DARAMiniFrame");
    // A tool window: it has no button of its own on the task bar.
    if (!CWnd::CreateEx(dwStyleEx | WS_EX_TOOLWINDOW, className, lpszWindowName, (dwStyle & ~WS_CHILD) | WS_POPUP,
                        rect, pParentWnd, 0))
        return FALSE;
    // Registered only once the window exists; OnDestroy takes the registration back.
    if (manager)
        manager->RegisterMiniFrame(this);
    m_dragFrameImpl.Init(this);
    return TRUE;
}

// A manager set on the frame itself wins; otherwise it is looked up from the parent on each call.
// The permanent lookup makes no temporary CWnd and gives null for a parent that is gone, so
// callers have to be ready for a null manager.
CDARADockManager* CDARAMiniFrameWnd::GetDockManager() const
{
    if (m_pDockManager)
        return m_pDockManager;
    return CDARAGlobalUtils::GetDockManager(CWnd::FromHandlePermanent(m_hParentWnd));
}

// The target decides, given the hosted bar. An empty frame or a null target answers no.
BOOL CDARAMiniFrameWnd::CanBeDockedToBar(const CDARADockingControlBar* pDockingBar) const
{
    CDARABaseControlBar* bar = GetFirstControlBar();
    return pDockingBar && bar && pDockingBar->CanAcceptBar(bar);
}

BOOL CDARAMiniFrameWnd::CanBeAttached() const
{
    CDARABaseControlBar* bar = GetFirstControlBar();
    return bar ? bar->CanBeAttached() : FALSE;
}

// An empty frame may be closed, whereas CanBeAttached answers FALSE for one: there is nothing to
// protect, but also nothing to attach.
BOOL CDARAMiniFrameWnd::CanBeClosed() const
{
    CDARABaseControlBar* bar = GetFirstControlBar();
    return bar ? bar->CanBeClosed() : TRUE;
}

// The one way from the stored handle to the bar object. IsWindow catches a bar destroyed behind
// the frame's back, and the downcast gives null for a window of another class, so callers need
// only test for null.
CDARABaseControlBar* CDARAMiniFrameWnd::GetFirstControlBar() const
{
    if (!m_hEmbeddedBar || !::IsWindow(m_hEmbeddedBar))
        return nullptr;
    return DYNAMIC_DOWNCAST(CDARABaseControlBar, CWnd::FromHandlePermanent(m_hEmbeddedBar));
}

// Takes the bar in: the frame copies its title and icons, enters it in the floating-bar map, and
// picks caption buttons to suit it. It does not reparent or size the bar.
void CDARAMiniFrameWnd::AddControlBar(CDARABaseControlBar* pWnd)
{
    if (!pWnd)
        return;
    // Set ahead of the early return, so that adding the same bar again still refreshes the flag
    // that the border width, sizing and focus handling depend on.
    m_bHostsToolbar = pWnd->IsKindOf(RUNTIME_CLASS(CDARAToolBar));
    if (m_hEmbeddedBar == pWnd->GetSafeHwnd())
        return;
    m_hEmbeddedBar = pWnd->GetSafeHwnd();
    SetWindowText(pWnd->GetWindowText());
    SetIcon(pWnd->GetIcon(FALSE), FALSE);
    SetIcon(pWnd->GetIcon(TRUE), TRUE);
    AddRemoveBarFromGlobalList(pWnd, TRUE);
    // A toolbar with a working customize button gets the menu button too;
    // a menu bar only that.
    auto* toolbar = DYNAMIC_DOWNCAST(CDARAToolBar, pWnd);
    CDARACustomizeButton* chevron = toolbar ? toolbar->GetCustomizeButton() : nullptr;
    const BOOL menu = chevron && !(chevron->m_nStyle & DARA_TBBS_DISABLED);
    // Bit 0x02 asks for the close button and 0x10 for the menu button. A closable pane gets 0x02,
    // a closable toolbar with an enabled customize button 0x12, and a menu bar that has a
    // customize button 0x10 whatever else holds. A zero mask leaves the present buttons alone.
    DWORD buttons = 0;
    if (pWnd->CanBeClosed())
        buttons = menu ? 0x12 : 0x02;
    if (chevron && pWnd->IsKindOf(RUNTIME_CLASS(CDARAMenuBar)))
        buttons = 0x10;
    if (buttons)
        SetCaptionButtons(buttons);
    // This comes after the buttons are set, because starting the roll-up timer adds the pin bit to
    // the stored mask: 0x12 becomes 0x13. In the other order SetCaptionButtons would overwrite the
    // mask and drop the pin.
    CheckRollUpStyle();
}

// Lets go of a bar and, once none is left, of the frame. With bDestroy the window goes at once;
// otherwise a message is posted, so that the caller's work is finished before
// OnCheckEmptyMiniFrame decides. bNoDelayedDestroy is remembered for that moment and makes the
// frame hide instead of being destroyed.
void CDARAMiniFrameWnd::RemoveControlBar(CDARABaseControlBar* pWnd, BOOL bDestroy, BOOL bNoDelayedDestroy)
{
    m_bKeepWhenEmpty = bNoDelayedDestroy;
    if (pWnd)
        AddRemoveBarFromGlobalList(pWnd, FALSE);
    // A bar other than the hosted one only leaves the map; the frame keeps its own bar and the
    // count below stays at one.
    if (pWnd && pWnd->GetSafeHwnd() == m_hEmbeddedBar)
        m_hEmbeddedBar = nullptr;
    CheckRollUpStyleOff();
    if (GetControlBarCount() > 0)
        return;
    // Nothing may use the object after this call, since taking the window down can delete it.
    if (bDestroy)
        DestroyWindow();
    else if (GetSafeHwnd())
        PostMessage(DARAMessages().m_uiCheckEmptyMiniFrame, 0, 0);
}

// Swaps one bar for another in the map and in the stored handle. The handle changes only if the
// original is the hosted bar and a replacement is given. Title, icons and m_bHostsToolbar stay as
// AddControlBar set them.
void CDARAMiniFrameWnd::ReplaceControlBar(CDARABaseControlBar* pBarOrg, CDARABaseControlBar* pBarReplaceWith)
{
    if (pBarOrg)
        AddRemoveBarFromGlobalList(pBarOrg, FALSE);
    if (pBarOrg && pBarOrg->GetSafeHwnd() == m_hEmbeddedBar && pBarReplaceWith)
        m_hEmbeddedBar = pBarReplaceWith->GetSafeHwnd();
    if (pBarReplaceWith)
        AddRemoveBarFromGlobalList(pBarReplaceWith, TRUE);
    // The new bar decides whether the frame rolls up.
    CheckRollUpStyle();
}

// Passes the request to the hosted bar. With no bar of the right class there is nothing to store,
// and that counts as success; LoadState answers the same way.
BOOL CDARAMiniFrameWnd::SaveState(LPCTSTR lpszProfileName, int nIndex)
{
    auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, GetFirstControlBar());
    return bar ? bar->SaveState(lpszProfileName, nIndex, static_cast<UINT>(-1)) : TRUE;
}

BOOL CDARAMiniFrameWnd::LoadState(LPCTSTR lpszProfileName, int nIndex)
{
    auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, GetFirstControlBar());
    return bar ? bar->LoadState(lpszProfileName, nIndex, static_cast<UINT>(-1)) : TRUE;
}

// Drops the stored handle when it no longer stands for a usable bar. It clears only the handle:
// the floating-bar map and the window itself are not touched.
void CDARAMiniFrameWnd::ValidateBar()
{
    if (!m_hEmbeddedBar)
        return;
    // The bar's window was destroyed without RemoveControlBar being called, so just the dead
    // handle is left to forget.
    if (!::IsWindow(m_hEmbeddedBar)) {
        m_hEmbeddedBar = nullptr;
        return;
    }
    // A bar without an id stands for nothing unless it is a tab group
    // with tabs.
    CWnd* bar = CWnd::FromHandlePermanent(m_hEmbeddedBar);
    if (::GetDlgCtrlID(m_hEmbeddedBar) != -1)
        return;
    auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, bar);
    if (!tabbed || tabbed->TabCount() == 0)
        m_hEmbeddedBar = nullptr;
}

void CDARAMiniFrameWnd::MoveDragFrame()
{
    m_dragFrameImpl.MoveDragFrame(FALSE);
}

// Leaves the decision to the top-level frame. Close paths ask this before calling CloseMiniFrame.
// The casts are needed because the frame functions take a non-const window.
BOOL CDARAMiniFrameWnd::CanClose() const
{
    // The in-place frame active now stands for every top-level frame.
    CFrameWnd* frame = CDARAFrameImpl::GetTopLevelFrameOverride();
    if (!frame || !frame->GetSafeHwnd())
        frame = DARAGlobals().GetTopLevelFrame(const_cast<CDARAMiniFrameWnd*>(this));
    return DARAFrameCloseMiniFrame(frame, const_cast<CDARAMiniFrameWnd*>(this));
}

LRESULT CDARAMiniFrameWnd::OnCheckEmptyMiniFrame(WPARAM, LPARAM)
{
    // Counted again, because a bar may have been added between the posting of the message and its
    // arrival; the frame then stays.
    if (GetControlBarCount() > 0)
        return 0;
    if (m_bKeepWhenEmpty)
        ShowWindow(SW_HIDE);
    else
        DestroyWindow();
    return 0;
}

int CDARAMiniFrameWnd::GetControlBarCount() const
{
    return GetFirstControlBar() ? 1 : 0;
}

// Reads the bar's own WS_VISIBLE bit, not IsWindowVisible, which would be false for a shown bar in
// a hidden frame. DockMiniFrame relies on this: a hidden frame with a count of 1 is one that has
// to be shown again.
int CDARAMiniFrameWnd::GetVisibleBarCount() const
{
    CDARABaseControlBar* bar = GetFirstControlBar();
    return bar && (bar->GetStyle() & WS_VISIBLE) ? 1 : 0;
}

CWnd* CDARAMiniFrameWnd::GetControlBar() const
{
    return GetFirstControlBar();
}

CWnd* CDARAMiniFrameWnd::GetFirstVisibleBar() const
{
    return GetVisibleBarCount() == 1 ? GetFirstControlBar() : nullptr;
}

// Without a bar the library-wide default mode applies, so the result can be tested for its DT_
// bits in either case.
int CDARAMiniFrameWnd::GetDockingMode() const
{
    CDARABaseControlBar* bar = GetFirstControlBar();
    return bar ? bar->GetDockingMode() : CDARABaseControlBar::s_nDefaultDockMode;
}

// The rectangle carries four widths, not a place: right is the thickness of the right border. A
// toolbar frame gives 3, 3, 3, 3 and others 4, 4, 4, 4. The flag is tested first, so the answer
// holds even when the bar's handle no longer resolves.
void CDARAMiniFrameWnd::CalcBorderSize(CRect& rectBorderSize) const
{
    const int border = (m_bHostsToolbar || (GetFirstControlBar() && GetFirstControlBar()->IsKindOf(RUNTIME_CLASS(CDARAToolBar))))
                           ? kToolBarBorder
                           : kBarBorder;
    rectBorderSize.SetRect(border, border, border, border);
}

// Fits the frame to the size the bar asks for when it floats horizontally stretched by nothing:
// position, z-order and activation stay as they are. It does nothing without a window or a
// suitable bar.
void CDARAMiniFrameWnd::SizeToContent()
{
    auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, GetFirstControlBar());
    if (!bar || !GetSafeHwnd())
        return;
    const CSize size = bar->CalcFixedLayout(FALSE, TRUE);
    CRect border;
    CalcBorderSize(border);
    // A toolbar of 200 by 60 with borders of 3 and a caption of 23 gives 200 + 6 = 206 wide and 60
    // + 6 + 23 = 89 high. OnNcCalcSize takes the same amounts off again, so the client area comes
    // out at the bar's size.
    const int width = size.cx + border.left + border.right;
    const int height = size.cy + border.top + border.bottom + m_nCaptionHeight;
    CWnd::SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Called directly because SetWindowPos sends no WM_SIZE when the size is unchanged, and the
    // bar would then not be laid out.
    RecalcLayout();
}

void CDARAMiniFrameWnd::GetCaptionText(CString& strCaption) const
{
    CDARABaseControlBar* bar = GetFirstControlBar();
    strCaption = bar ? bar->GetWindowText() : CString();
}

// The point is in screen coordinates. Only the bar's window counts, so a point on the frame's
// caption or border gives null.
CDARABaseControlBar* CDARAMiniFrameWnd::ControlBarFromPoint(CPoint point, int /*nSensitivity*/,
                                                            BOOL bCheckVisibility) const
{
    CDARABaseControlBar* bar = GetFirstControlBar();
    if (!bar)
        return nullptr;
    CRect rect;
    bar->GetWindowRect(&rect);
    if (!rect.PtInRect(point))
        return nullptr;
    return (!bCheckVisibility || bar->IsWindowVisible()) ? bar : nullptr;
}

// The result is relative to the window's top left corner, which suits a window DC; callers testing
// screen points offset it first. A frame 206 wide with borders of 3 and a caption of 23 gives left
// 3, top 3, right 203, bottom 26.
void CDARAMiniFrameWnd::GetCaptionRect(CRect& rectCaption) const
{
    CRect border;
    CalcBorderSize(border);
    CRect window;
    GetWindowRect(&window);
    rectCaption.SetRect(border.left, border.top, window.Width() - border.right, border.top + m_nCaptionHeight);
}

// The bar's position record is refreshed before the frame is resized around it.
void CDARAMiniFrameWnd::AdjustLayout()
{
    if (CDARABaseControlBar* bar = GetFirstControlBar())
        bar->UpdatePositionRecord();
    SizeToContent();
}

// Fills the client area with the bar. In minimum-size mode a client area that is too small makes
// the frame grow to the bar's fixed layout.
void CDARAMiniFrameWnd::RecalcLayout()
{
    CDARABaseControlBar* bar = GetFirstControlBar();
    if (!bar || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    // The qualified call goes straight to the window function, past any override in the bar class.
    // SWP_NOMOVE is left out on purpose here: the bar has to sit at 0, 0 of the client area.
    bar->CWnd::SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    bar->RedrawWindow();
    if (!CDARADockingControlBar::s_bMinSizeMode)
        return;
    // The frame grows rather than squeeze its bar below the bar's minimum.
    CSize minimum(0, 0);
    if (auto* sized = DYNAMIC_DOWNCAST(CDARAControlBar, bar))
        sized->GetMinSize(minimum);
    if (client.Width() >= minimum.cx && client.Height() >= minimum.cy)
        return;
    bar->CWnd::SetWindowPos(nullptr, 0, 0, std::max<int>(client.Width(), minimum.cx),
                            std::max<int>(client.Height(), minimum.cy), SWP_NOZORDER | SWP_NOACTIVATE);
    // Sizing to the content lays the frame out again: once is enough.
    static bool s_sizing = false;
    if (s_sizing)
        return;
    // SizeToContent ends in RecalcLayout and may also cause WM_SIZE, which calls it too. Without
    // the flag, a layout smaller than the minimum would recurse without end.
    s_sizing = true;
    SizeToContent();
    s_sizing = false;
}

// Only hides the frame and its bar; both windows live on and can be shown again.
void CDARAMiniFrameWnd::CloseMiniFrame()
{
    ShowWindow(SW_HIDE);
    if (CDARABaseControlBar* bar = GetFirstControlBar())
        bar->ShowWindow(SW_HIDE);
}

BOOL CDARAMiniFrameWnd::InsertControlBar(CDARABaseControlBar* pControlBar, CDARABaseControlBar* /*pTarget*/,
                                         BOOL /*bAfter*/)
{
    // One bar per frame: inserting beside another needs a multi-bar frame.
    return pControlBar && pControlBar->GetSafeHwnd() == m_hEmbeddedBar;
}

// Passes a margin of one caption height for each side to the shared helper, and at least 1 should
// the height be zero. OnWindowPosChanging and the drop in DockMiniFrame both correct their
// rectangles here.
void CDARAMiniFrameWnd::KeepOnWorkArea(CRect& rect) const
{
    const int margin = std::max(m_nCaptionHeight, 1);
    CRect margins(margin, margin, margin, margin);
    CDARAGlobalUtils::Instance().AdjustRectToWorkArea(rect, &margins);
}

// A frame with one bar offers no place inside itself, so the outputs are set to empty rather than
// left for the caller to find uninitialised.
void CDARAMiniFrameWnd::CalcExpectedDockedRect(CWnd* /*pWnd*/, CPoint /*point*/, CRect& rect, BOOL& bDrawTab,
                                               CDARADockingControlBar*& pTarget)
{
    rect.SetRectEmpty();
    bDrawTab = FALSE;
    pTarget = nullptr;
}

void CDARAMiniFrameWnd::OnShowControlBar(CDARABaseControlBar* /*pBar*/, BOOL /*bShow*/)
{
    // A frame of one bar is shown and hidden with its bar; a group frame
    // follows its panes.
}

// Shifts the frame by a distance in screen pixels. The move passes through OnWindowPosChanging, so
// the frame may end up short of the full distance at the edge of the work area.
void CDARAMiniFrameWnd::MoveBy(int dx, int dy)
{
    CRect rect;
    GetWindowRect(&rect);
    rect.OffsetRect(dx, dy);
    CWnd::MoveWindow(&rect, TRUE);
}

// Holding Ctrl refuses docking. Otherwise the manager is asked for a preview at the cursor, and
// either a rectangle or a target bar counts as a yes. Without a manager the answer is TRUE, and
// whoever docks has to cope with the missing manager.
BOOL CDARAMiniFrameWnd::IsDockingAllowedAtCursor() const
{
    if (::GetKeyState(VK_CONTROL) < 0)
        return FALSE;
    CDARADockManager* manager = GetDockManager();
    if (!manager)
        return TRUE;
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    CRect rect;
    BOOL drawTab = FALSE;
    CDARABaseControlBar* target = nullptr;
    manager->CalcDockPreviewRect(const_cast<CDARAMiniFrameWnd*>(this), cursor, rect, drawTab, &target);
    return !rect.IsRectEmpty() || target != nullptr;
}

// ---- moving and docking ----

void CDARAMiniFrameWnd::EnterDragMode(HWND hWndToDestroyOnRelease)
{
    // A move already under way is left alone, so its start point and remembered rectangle are not
    // overwritten halfway.
    if (m_bCaptured)
        return;
    SetCapture();
    // The first window handed over is kept; OnCapture destroys it when the move ends. It must
    // outlive the drag until then.
    if (!m_hWndToDestroyOnRelease)
        m_hWndToDestroyOnRelease = hWndToDestroyOnRelease;
    m_bCaptured = TRUE;
    m_bMoved = FALSE;
    OnCapture(TRUE);
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    m_dragFrameImpl.Reset();
    m_dragFrameImpl.m_ptHot = cursor;
    // Docking as soon as it touches a place, the frame shows it moves.
    const int mode = GetDockingMode();
    if ((mode & DT_IMMEDIATE) && !(mode & DT_SMART))
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    // m_ptLast moves along with the cursor and gives the step between two moves, while
    // m_ptDragStart stays put and tells OnMouseMove whether the cursor has left its starting
    // point.
    m_ptLast = cursor;
    m_ptDragStart = cursor;
    // OnChar uses this rectangle when Escape ends the drag, so the bar remembers where it floated
    // before the drag rather than where it was given up.
    GetWindowRect(&m_rectRecentFloatingRect);
    // The frames under the cursor are asked about top one first.
    if (CDARADockManager* manager = GetDockManager())
        manager->SortMiniFramesByZOrder();
}

// Stores the frame's place in the bar too, since the bar outlives the frame when it docks. The
// cursor is stored in the bar's client coordinates as its hot spot.
void CDARAMiniFrameWnd::SaveRecentFloatingState()
{
    GetWindowRect(&m_rectRecentFloatingRect);
    if (auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, GetFirstControlBar())) {
        bar->m_recentDockInfo.m_rectRecentFloatingRect = m_rectRecentFloatingRect;
        CPoint cursor;
        CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
        bar->ScreenToClient(&cursor);
        bar->m_ptClientHotSpot = cursor;
    }
}

// Told TRUE at the start of a move and FALSE at its end. The end is when windows left over from
// the drag are destroyed; doing it earlier would take them away while the move is still using
// them.
void CDARAMiniFrameWnd::OnCapture(BOOL bOnOff)
{
    auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, GetFirstControlBar());
    if (bar)
        bar->SetDragMode(bOnOff);
    if (bOnOff)
        return;
    if (m_hWndToDestroyOnRelease) {
        if (::IsWindow(m_hWndToDestroyOnRelease))
            ::DestroyWindow(m_hWndToDestroyOnRelease);
        m_hWndToDestroyOnRelease = nullptr;
    }
    // The frame itself is excluded, or ending the move would destroy the window this method runs
    // in.
    if (bar && bar->m_hwndMiniFrameToDelete && bar->m_hwndMiniFrameToDelete != GetSafeHwnd()) {
        if (::IsWindow(bar->m_hwndMiniFrameToDelete))
            ::DestroyWindow(bar->m_hwndMiniFrameToDelete);
        bar->m_hwndMiniFrameToDelete = nullptr;
    }
}

// Ends a move, and does no harm when none is on. The flag is cleared before the capture is
// released and its old value kept, so a nested call sees the move as over and OnCapture(FALSE)
// runs once per move.
void CDARAMiniFrameWnd::EndMove()
{
    const BOOL wasMoving = m_bCaptured;
    m_bCaptured = FALSE;
    KillDockTimer();
    // Another window may have taken the capture in the meantime; releasing it then would break
    // that window's tracking.
    if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    if (wasMoving)
        OnCapture(FALSE);
}

namespace {

// The library popup menu open now, null when none.
CWnd* OpenPopupMenu()
{
    CWnd* popup = CDARAPopupMenu::s_pActivePopup;
    return popup && ::IsWindow(popup->GetSafeHwnd()) ? popup : nullptr;
}

}  // namespace

// HitTest gives resize codes in the border, and the matching system cursor is set for them here.
// Other codes go to the default, which covers the client area and the caption buttons.
BOOL CDARAMiniFrameWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    LPCTSTR cursor = nullptr;
    switch (nHitTest) {
    case HTLEFT:
    case HTRIGHT:
        cursor = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        cursor = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        cursor = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        cursor = IDC_SIZENESW;
        break;
    default:
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    }
    ::SetCursor(::LoadCursor(nullptr, cursor));
    return TRUE;
}

int CDARAMiniFrameWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    // A floating toolbar comes to the front without taking the activation
    // from the frame the user works in, whether its caption, its border or
    // one of its buttons is clicked: the frame keeps the keyboard (Alt+F4
    // closes the program, not the toolbar). A control of the bar that takes
    // the focus itself (an edit box) still activates the frame it is in.
    if (DYNAMIC_DOWNCAST(CDARAToolBar, CWnd::FromHandlePermanent(m_hEmbeddedBar))) {
        CWnd::SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The click itself still arrives as a mouse message; this value stops only the activation,
        // so buttons and caption go on working.
        return MA_NOACTIVATE;
    }
    return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

void CDARAMiniFrameWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // With the mouse captured while a caption button is hot, the press
    // comes here rather than to the non-client handler.
    CPoint screen = point;
    ClientToScreen(&screen);
    // The plain test finds buttons but reports the rest of the caption as client. The second call
    // below, with caption detection on, is what separates a caption press from one in the real
    // client area.
    const UINT hit = static_cast<UINT>(HitTest(screen, FALSE));
    if (FindButton(hit)) {
        OnNcLButtonDown(hit, screen);
        return;
    }
    if (HitTest(screen, TRUE) == HTCAPTION) {
        // A hot button may hold the capture. It is released before the move starts, because
        // releasing it afterwards would take the capture away from the move.
        StopCaptionButtonsTracking();
        OnNcLButtonDown(HTCAPTION, screen);
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

// Both caption gestures start here: a button is marked pressed and waits for OnLButtonUp, while
// the bare caption starts a move. Other hits, such as the sizing borders, go to the default
// handler. The point is in screen coordinates.
void CDARAMiniFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // A press on the frame ends an open menu before anything else.
    if ((FindButton(nHitTest) || nHitTest == HTCAPTION) && OpenPopupMenu())
        OpenPopupMenu()->SendMessage(WM_CLOSE);
    if (FindButton(nHitTest)) {
        // Only a hot button is pressed: a disabled one never becomes hot.
        OnTrackCaptionButtons(point);
        if (m_nHotButton != nHitTest)
            return;
        m_nPressedButton = nHitTest;
        if (CDARACaptionButton* button = FindButton(nHitTest))
            button->m_bPushed = button->m_bFocused = TRUE;
        // Capture brings the release to OnLButtonUp even if the cursor has left the button or the
        // frame by then.
        if (!m_bButtonsCaptured) {
            SetCapture();
            m_bButtonsCaptured = TRUE;
        }
        RedrawCaption();
        return;
    }
    if (nHitTest == HTCAPTION) {
        m_bMoved = FALSE;
        EnterDragMode(static_cast<HWND>(nullptr));
        SaveRecentFloatingState();
        if (auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, GetFirstControlBar()))
            bar->m_bDragPassedToMiniFrame = TRUE;
        // A toolbar frame was already brought to the front in OnMouseActivate. For other bars it
        // happens here, and OnWindowPosChanging adds the flag that keeps activation out of it.
        if (!m_bHostsToolbar)
            CWnd::SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    CWnd::OnNcLButtonDown(nHitTest, point);
}

// Tracks buttons while no move is on, and otherwise carries the move on. The docking mode bits are
// tested in the order smart, standard, immediate, and the first that is set takes the whole move.
void CDARAMiniFrameWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bCaptured) {
        // The caption's buttons answer as client area too.
        CPoint screen = point;
        ClientToScreen(&screen);
        OnTrackCaptionButtons(screen);
        CWnd::OnMouseMove(nFlags, point);
        return;
    }
    // A request to ignore exactly one mouse move; the flag clears itself, so the move after it
    // counts again.
    if (m_bSkipNextMove) {
        m_bSkipNextMove = FALSE;
        return;
    }
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    // Windows can send a mouse move with the cursor standing still. Until the position really
    // differs from the start, the press counts as a click, and OnLButtonUp then docks nothing.
    if (!m_bMoved) {
        if (cursor == m_ptDragStart)
            return;
        m_bMoved = TRUE;
    }
    CDARAGlobalUtils& utils = CDARAGlobalUtils::Instance();
    // Marks a drag for the shared helpers while this one message is handled. Each way out below
    // has to clear it again.
    utils.m_bIsDragging = TRUE;
    const int mode = GetDockingMode();
    if (mode & DT_SMART) {
        TrackSmartDocking(cursor);
        utils.m_bIsDragging = FALSE;
        return;
    }
    if (mode & DT_STANDARD) {
        m_dragFrameImpl.MoveDragFrame(FALSE);
        utils.m_bIsDragging = FALSE;
        return;
    }
    if (mode & DT_IMMEDIATE) {
        // With the last point at 100, 100 and the cursor at 108, 97 the step is 8, -3, so a window
        // at 300, 200 goes to 308, 197. The last point advances even when the owner keeps the
        // frame from moving.
        const CPoint delta = cursor - m_ptLast;
        m_ptLast = cursor;
        // The owner frame sees the move first. FALSE means the frame must not be moved here, for
        // instance because there is no owner that handles it.
        if (OnMoveMiniFrame()) {
            CRect rect;
            GetWindowRect(&rect);
            rect.OffsetRect(delta);
            CWnd::SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        }
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    }
    utils.m_bIsDragging = FALSE;
}

// Docks the frame at a chosen target: action 1 beside a bar or at the frame edge, action 2 as a
// tab in the target. It returns 1 when nothing was done and 0 once docking was tried, whether or
// not the bar ended up docked.
int CDARAMiniFrameWnd::SetDockingTarget(int nAction, CDARABaseControlBar* pTarget)
{
    if (nAction == 0)
        return 1;
    // A tab target must exist, accept attachments and not be floating in a mini frame itself.
    if (nAction == 2 && (!pTarget || !pTarget->CanBeAttached() || pTarget->GetParentMiniFrame(TRUE)))
        return 1;
    const BOOL wasMoving = m_bCaptured;
    // The move is ended while the frame surely exists; docking its last bar may destroy it, and
    // the capture with it.
    if (wasMoving)
        EndMove();
    m_nDockAction = nAction;
    m_pDockTarget = pTarget;
    BOOL docked = FALSE;
    // The frame may be destroyed by docking its last bar: keep the bar.
    CDARABaseControlBar* bar = DockMiniFrame(docked);
    if (bar && docked) {
        bar->AdjustDockingLayout();
        // A new tab has no place of its own to be dragged on in.
        if (wasMoving && nAction == 1)
            if (auto* control = DYNAMIC_DOWNCAST(CDARAControlBar, bar))
                control->EnterDragMode(FALSE);
    }
    return 0;
}

// Carries out the docking in one of two ways. Standard mode, or smart mode with active markers,
// docks by the drag rectangle through DockBarStandard; immediate mode uses the action and target
// left by SetDockingTarget. It returns the bar concerned, or null, and bWasDocked tells whether it
// was docked.
CDARABaseControlBar* CDARAMiniFrameWnd::DockMiniFrame(BOOL& bWasDocked)
{
    bWasDocked = FALSE;
    CDARADockManager* manager = GetDockManager();
    if (!manager)
        return nullptr;
    const int mode = GetDockingMode();
    CDARASmartDockingManager* sd = manager->GetActiveSmartDocking();
    if (!(mode & DT_IMMEDIATE) || ((mode & DT_SMART) && sd)) {
        if (!(mode & (DT_STANDARD | DT_SMART)))
            return nullptr;
        // Taken before the drag drawing ends, because the frame is moved to this rectangle further
        // down if nothing was docked.
        CRect remembered = m_dragFrameImpl.m_rectDrag;
        if (!remembered.IsRectEmpty())
            KeepOnWorkArea(remembered);
        m_dragFrameImpl.EndDrawDragFrame(TRUE);
        // Docking may destroy this window. The plain handle can still be tested afterwards, which
        // has to come before any use of the frame's own window.
        const HWND self = GetSafeHwnd();
        CDARAGlobalUtils& utils = CDARAGlobalUtils::Instance();
        // The former value is put back afterwards rather than FALSE, so that an enclosing docking
        // operation stays marked.
        const BOOL wasDocking = utils.m_bDockingInProgress;
        utils.m_bDockingInProgress = TRUE;
        CDARABaseControlBar* docked = DockBarStandard(bWasDocked);
        utils.m_bDockingInProgress = wasDocking;
        if (CDARASmartDockingManager* markers = manager->GetActiveSmartDocking())
            markers->Stop();
        CFrameWnd* top = ::IsWindow(self) ? DARAGlobals().GetTopLevelFrame(this) : manager->GetDockSite();
        if (top)
            top->RecalcLayout();
        manager->ArrangeDockedBars(nullptr);
        if (bWasDocked)
            ClearAfterDock(self, manager);
        // Nothing docked, so the frame goes where the drag rectangle was dropped. This needs the
        // window to be alive and the bar, if one came back, still to be in this frame.
        if (::IsWindow(self) && !remembered.IsRectEmpty() && !bWasDocked &&
            (!docked || docked->GetParentMiniFrame(TRUE) == this)) {
            CWnd::SetWindowPos(nullptr, remembered.left, remembered.top, remembered.Width(), remembered.Height(),
                               SWP_NOZORDER | SWP_NOCOPYBITS);
            // A frame that stayed hidden during the drag appears now that it has its place,
            // provided its bar is marked visible.
            if (!IsWindowVisible() && GetVisibleBarCount() > 0)
                ShowWindow(SW_SHOWNOACTIVATE);
        }
        return docked;
    }
    auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, GetFirstControlBar());
    // Markers hidden (Ctrl, or a pane's caption under the cursor) are
    // still up: they go as the move ends.
    auto stopMarkers = [&] {
        CDARASmartDockingManager* markers = (mode & DT_SMART) ? manager->GetSmartDockingManager() : nullptr;
        if (markers && markers->IsStarted())
            markers->Stop();
    };
    // Docking beside a bar, or at the frame edge under the cursor (no
    // target); the action is cleared first, as docking may take the frame
    // down.
    if (m_nDockAction == 1 && bar) {
        CDARABaseControlBar* target = m_pDockTarget;
        m_nDockAction = 0;
        m_pDockTarget = nullptr;
        bWasDocked = bar->DockByMouse(target);
        stopMarkers();
        return bar;
    }
    auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, bar);
    auto* tabTarget = DYNAMIC_DOWNCAST(CDARADockingControlBar, m_pDockTarget);
    if (m_nDockAction == 2 && pane && tabTarget) {
        m_nDockAction = 0;
        m_pDockTarget = nullptr;
        // Set to TRUE before the join and not taken from its result, so a caller that needs to
        // know whether the tab was made should look at the returned bar as well.
        bWasDocked = TRUE;
        m_dragFrameImpl.RemoveTabPlaceholder();
        stopMarkers();
        const HWND self = GetSafeHwnd();
        CDARABaseControlBar* joined = JoinAsTabs(tabTarget);
        ClearAfterDock(self, manager);
        return joined;
    }
    // No target: in immediate mode the frame already stands where it was dragged, so only the
    // markers and the recorded action are cleared. The bar comes back with bWasDocked still FALSE,
    // which OnLButtonUp takes as a plain drop.
    stopMarkers();
    m_nDockAction = 0;
    m_pDockTarget = nullptr;
    return bar;
}

// Gives null when the hosted bar is not a docking pane. The pane's own attach call does the work,
// so the bar returned may differ from the one that was hosted.
CDARABaseControlBar* CDARAMiniFrameWnd::JoinAsTabs(CDARADockingControlBar* pTarget)
{
    auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, GetFirstControlBar());
    return pane ? pane->AttachToTabWnd(pTarget, DM_MOUSE, TRUE) : nullptr;
}

void CDARAMiniFrameWnd::ClearAfterDock(HWND hSelf, CDARADockManager* pManager)
{
    // An emptied frame goes from the screen now, not when its destruction
    // comes round, and the frame the panes docked into is painted at once:
    // no smears of the drag stay behind.
    if (::IsWindow(hSelf) && GetVisibleBarCount() == 0)
        ShowWindow(SW_HIDE);
    CDARAGlobalUtils::RepaintDockSite(pManager);
}

// Null means that docking was not tried: there is no suitable bar, Ctrl is held, or there is no
// place under the cursor. Otherwise the bar docks itself and reports the outcome through
// bWasDocked.
CDARABaseControlBar* CDARAMiniFrameWnd::DockBarStandard(BOOL& bWasDocked)
{
    bWasDocked = FALSE;
    auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, GetFirstControlBar());
    if (!bar || !IsDockingAllowedAtCursor())
        return nullptr;
    if (!bar->IsWindowVisible() && (bar->GetDockingMode() & DT_STANDARD))
        bar->ShowWindow(SW_SHOWNOACTIVATE);
    return bar->DockControlBarStandard(bWasDocked);
}

// Sends the bar back to its last docked place, as a double click on the caption does. An enabled
// alignment of zero means that the bar may not be docked at any side, so the frame stays.
BOOL CDARAMiniFrameWnd::DockToRecentPos()
{
    auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, GetFirstControlBar());
    if (!bar || bar->GetEnabledAlignment() == 0)
        return FALSE;
    SaveRecentFloatingState();
    // Fetched before docking, since the frame may be gone afterwards; the remaining steps use only
    // this pointer and the shared helpers.
    CDARADockManager* manager = GetDockManager();
    if (!bar->DockControlBar(nullptr, nullptr, DM_DBL_CLICK))
        return FALSE;
    CDARAGlobalUtils::Instance().ForceAdjustLayout(manager, FALSE, FALSE);
    if (manager)
        manager->ArrangeDockedBars(nullptr);
    CDARAGlobalUtils::RepaintDockSite(manager);
    return TRUE;
}

// Three cases in turn: the release of a caption button, a release with no move on, and the end of
// a move. In the last the frame is docked if it was moved, and just freed from its capture if it
// was not.
void CDARAMiniFrameWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nPressedButton) {
        // Copied first because StopCaptionButtonsTracking sets the member to zero.
        const UINT pressed = m_nPressedButton;
        CPoint screen = point;
        ClientToScreen(&screen);
        const UINT under = static_cast<UINT>(HitTest(screen, FALSE));
        StopCaptionButtonsTracking();
        // Let go away from the button that was pressed, the click is off, as with ordinary push
        // buttons.
        if (under != pressed)
            return;
        if (pressed == DARA_HTPIN) {
            m_bPinned = !m_bPinned;
            RedrawCaption();
        } else if (pressed == DARA_HTMINFRAME_CLOSE) {
            if (CanClose())
                CloseMiniFrame();
        } else if (!CDARAToolBar::s_bCustomizing) {
            OnPressButton(pressed);
        }
        return;
    }
    if (!m_bCaptured) {
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    const BOOL moved = m_bMoved;
    EndMove();
    // A click on the caption without movement must not dock the frame, even where a docking place
    // lies under the cursor.
    if (!moved) {
        m_dragFrameImpl.EndDrawDragFrame(TRUE);
        return;
    }
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    // Tried before ordinary docking; when the drop is accepted as a tabbed document, the docking
    // below must not run as well.
    if (DropAsTabbedDocument(cursor))
        return;
    CDARADockManager* manager = GetDockManager();
    BOOL docked = FALSE;
    const HWND self = GetSafeHwnd();
    CDARABaseControlBar* bar = DockMiniFrame(docked);
    if (docked) {
        CDARAGlobalUtils::Instance().ForceAdjustLayout(manager, FALSE, FALSE);
    } else if (!bar) {
        m_dragFrameImpl.Reset();
        if (::IsWindow(self))
            CWnd::OnLButtonUp(nFlags, point);
    }
}

// Breaks off whatever the mouse was doing, buttons and move alike. Besides the system message it
// serves as a plain call from OnChar and OnNcDestroy, so it has to cope with no move being on.
void CDARAMiniFrameWnd::OnCancelMode()
{
    StopCaptionButtonsTracking();
    if (m_bCaptured) {
        // A frame hidden behind its placeholder tab comes back first: it
        // was not pulled out of a dock.
        if (m_dragFrameImpl.ShowsTab())
            m_dragFrameImpl.RemoveTabPlaceholder();
        if (GetDockingMode() & DT_STANDARD)
            m_dragFrameImpl.EndDrawDragFrame(TRUE);
        auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, GetFirstControlBar());
        if (!IsWindowVisible() && bar && bar->GetParent() == this) {
            // The bar was pulled out of a dock and the frame never shown:
            // put it back. Whether or not that works, the move ends here.
            const BOOL dockedBack = bar->DockControlBar(nullptr, nullptr, DM_DBL_CLICK);
            bar->ShowControlBar(TRUE, FALSE, TRUE);
            (void)dockedBack;
        }
    }
    // Markers stepped aside for a tab (or hidden by Ctrl) are still up:
    // they go with the move as well.
    CDARADockManager* manager = (GetDockingMode() & DT_SMART) ? GetDockManager() : nullptr;
    CDARASmartDockingManager* sd = manager ? manager->GetSmartDockingManager() : nullptr;
    if (sd && sd->IsStarted()) {
        m_dragFrameImpl.RemoveTabPlaceholder();
        sd->Stop();
    }
    // Last of the steps, because the code above asks m_bCaptured whether a move is on. Docking the
    // bar back may have taken the window away, so the base handler is called only if there still
    // is one.
    EndMove();
    if (GetSafeHwnd())
        CWnd::OnCancelMode();
}

// Escape during a move gives it up. Standard mode goes through OnCancelMode, which also removes
// the drawn rectangle; the other modes end the move here and send the bar back to its last docked
// place. Without a move the key passes on.
void CDARAMiniFrameWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE && m_bCaptured) {
        if (GetDockingMode() & DT_STANDARD) {
            OnCancelMode();
            return;
        }
        EndMove();
        // The markers and a tab shown for the drag go with it.
        m_dragFrameImpl.RemoveTabPlaceholder();
        CDARADockManager* manager = (GetDockingMode() & DT_SMART) ? GetDockManager() : nullptr;
        if (CDARASmartDockingManager* sd = manager ? manager->GetSmartDockingManager() : nullptr)
            sd->Stop();
        auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, GetFirstControlBar());
        if (bar && bar->GetEnabledAlignment() != 0) {
            // This is the rectangle saved in EnterDragMode. Storing it before the bar docks makes
            // the next undocking float the bar where it was before the drag.
            bar->m_recentDockInfo.m_rectRecentFloatingRect = m_rectRecentFloatingRect;
            bar->DockControlBar(nullptr, nullptr, DM_DBL_CLICK);
        }
        return;
    }
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CDARAMiniFrameWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Anywhere but on a caption button, as on the caption: the bar goes
    // back where it was docked.
    CPoint screen = point;
    ClientToScreen(&screen);
    // A fast second click on a button must not dock the bar, so it goes to the default handler.
    if (FindButton(static_cast<UINT>(HitTest(screen, FALSE)))) {
        CWnd::OnLButtonDblClk(nFlags, point);
        return;
    }
    DockToRecentPos();
}

BOOL CDARAMiniFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    // What the bar leaves uncovered shows the button face.
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CDARAMiniFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    // HitTest reports the caption to Windows as client area, so its double clicks normally come
    // through OnLButtonDblClk. A message that does carry HTCAPTION is treated the same.
    if (nHitTest == HTCAPTION) {
        DockToRecentPos();
        return;
    }
    CWnd::OnNcLButtonDblClk(nHitTest, point);
}

// ---- window ----

int CDARAMiniFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Entered only after the base class has accepted the creation, so a window that failed does
    // not get into the list.
    GetFrameList().AddTail(GetSafeHwnd());
    CreateToolTip();
    return 0;
}

// Undoes what creation and the move set up while the handle is still valid: capture, timers, the
// manager's registration, the frame list and the map entry. The base class comes last.
void CDARAMiniFrameWnd::OnDestroy()
{
    if (m_bCaptured)
        EndMove();
    StopCaptionButtonsTracking();
    if (m_nRollTimerID)
        KillTimer(m_nRollTimerID);
    m_nRollTimerID = 0;
    KillDockTimer();
    if (CDARADockManager* manager = GetDockManager())
        manager->UnregisterMiniFrame(this);
    if (POSITION pos = GetFrameList().Find(GetSafeHwnd()))
        GetFrameList().RemoveAt(pos);
    // A parent gets WM_DESTROY before its children are destroyed, so the bar can still be found
    // here and its id read.
    if (CDARABaseControlBar* bar = GetFirstControlBar())
        AddRemoveBarFromGlobalList(bar, FALSE);
    CDARATooltipManager::DropTip(m_pToolTip);
    CWnd::OnDestroy();
}

void CDARAMiniFrameWnd::OnNcDestroy()
{
    // The cancel has to run before the base class, which detaches the handle and may lead to the
    // object being deleted.
    OnCancelMode();
    CWnd::OnNcDestroy();
}

void CDARAMiniFrameWnd::OnClose()
{
    // As the caption's close button, which a bar that may not close lacks:
    // such a bar keeps its frame.
    CDARABaseControlBar* bar = GetFirstControlBar();
    if (bar && !bar->CanBeClosed())
        return;
    if (CanClose())
        CloseMiniFrame();
}

// Cuts borders and caption off the proposed window rectangle; what is left becomes the client
// area. A toolbar frame from 300, 200 to 506, 289 with a caption of 23 keeps 303, 226 to 503, 286,
// which is 200 by 60.
void CDARAMiniFrameWnd::OnNcCalcSize(BOOL /*bCalcValidRects*/, NCCALCSIZE_PARAMS* lpncsp)
{
    CRect border;
    CalcBorderSize(border);
    RECT& rect = lpncsp->rgrc[0];
    rect.left += border.left;
    rect.top += border.top + m_nCaptionHeight;
    rect.right -= border.right;
    rect.bottom -= border.bottom;
    // A frame smaller than its borders and caption would give a rectangle turned inside out. An
    // empty client area is used in its place.
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
}

// Sorts a screen point into client, caption button, caption or sizing zone, in that order.
// bDetectCaption asks for HTCAPTION anywhere in the caption, buttons included; Windows is answered
// without it, which sends caption presses to the client handlers.
int CDARAMiniFrameWnd::HitTest(CPoint point, BOOL bDetectCaption) const
{
    const BOOL toolbar = DYNAMIC_DOWNCAST(CDARAToolBar, CWnd::FromHandlePermanent(m_hEmbeddedBar)) != nullptr;
    // While toolbars are customized only a floating toolbar's frame answers.
    if (CDARAToolBar::s_bCustomizing && !toolbar)
        return HTNOWHERE;
    CRect window;
    GetWindowRect(&window);
    if (!window.PtInRect(point))
        return HTNOWHERE;
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    if (client.PtInRect(point))
        return HTCLIENT;
    CRect caption;
    GetCaptionRect(caption);
    caption.OffsetRect(window.TopLeft());
    if (caption.PtInRect(point)) {
        if (bDetectCaption)
            return HTCAPTION;
        for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos;) {
            auto* button = static_cast<CDARACaptionButton*>(m_lstCaptionButtons.GetNext(pos));
            // Button rectangles are kept relative to the window corner, as GetCaptionRect gives
            // them, so they need the same offset before a screen point is tested.
            CRect rect = button->m_rect;
            rect.OffsetRect(window.TopLeft());
            if (!button->m_bHidden && rect.PtInRect(point))
                return static_cast<int>(button->m_nHit);
        }
        // The rest of the caption is client: the press that starts a move
        // comes as a client message.
        return HTCLIENT;
    }
    CRect borders;
    CalcBorderSize(borders);
    const auto inside = [&point](const CRect& rect) { return rect.PtInRect(point) != FALSE; };
    if (toolbar) {
        // A toolbar's frame resizes by its edges only.
        const struct {
            CRect rect;
            int hit;
        } edges[] = {
            {CRect(window.left, window.top, window.right, window.top + borders.top), HTTOP},
            {CRect(window.left, window.top, window.left + borders.left, window.bottom), HTLEFT},
            {CRect(window.left, window.bottom - borders.bottom, window.right, window.bottom), HTBOTTOM},
            {CRect(window.right - borders.right, window.top, window.right, window.bottom), HTRIGHT},
        };
        // The strips overlap at the corners and the first match wins: the top left corner point
        // lies in both the top and the left strip and gives HTTOP.
        for (const auto& edge : edges)
            if (inside(edge.rect))
                return edge.hit;
    } else {
        // Corners as large as half the cursor are easier to catch than the
        // thin border.
        const int cx = ::GetSystemMetrics(SM_CXCURSOR) / 2, cy = ::GetSystemMetrics(SM_CYCURSOR) / 2;
        // With a cursor of 32 pixels the corners are 16 by 16, and the side zones run between
        // them. Client and caption points have already returned above, so of each corner square
        // only what lies outside those two areas takes effect.
        const struct {
            CRect rect;
            int hit;
        } zones[] = {
            {CRect(window.left, window.top, window.left + cx, window.top + cy), HTTOPLEFT},
            {CRect(window.left + cx, window.top, window.right - cx, window.top + borders.top), HTTOP},
            {CRect(window.right - cx, window.top, window.right, window.top + cy), HTTOPRIGHT},
            {CRect(window.right - borders.right, window.top + cy, window.right, window.bottom - cy), HTRIGHT},
            {CRect(window.right - cx, window.bottom - cy, window.right, window.bottom), HTBOTTOMRIGHT},
            {CRect(window.left + cx, window.bottom - borders.bottom, window.right - cx, window.bottom), HTBOTTOM},
            {CRect(window.left, window.bottom - cy, window.left + cx, window.bottom), HTBOTTOMLEFT},
            {CRect(window.left, window.top + cy, window.left + borders.left, window.bottom - cy), HTLEFT},
        };
        for (const auto& zone : zones)
            if (inside(zone.rect))
                return zone.hit;
    }
    // Points that match no zone go to the system. The casts to SHORT keep negative screen
    // coordinates intact when they are packed into one value.
    return static_cast<int>(const_cast<CDARAMiniFrameWnd*>(this)->DefWindowProc(
        WM_NCHITTEST, 0, MAKELPARAM(static_cast<SHORT>(point.x), static_cast<SHORT>(point.y))));
}

LRESULT CDARAMiniFrameWnd::OnNcHitTest(CPoint point)
{
    return HitTest(point, FALSE);
}

// Paints caption and border into a bitmap and copies the result. Nothing is drawn without a
// manager or while it has locked updates, so whoever lifts the lock has to see to a repaint.
void CDARAMiniFrameWnd::OnNcPaint()
{
    CDARADockManager* manager = GetDockManager();
    if (!manager || manager->IsUpdateLocked())
        return;
    CWindowDC dc(this);
    CRect window;
    GetWindowRect(&window);
    window.OffsetRect(-window.left, -window.top);
    // Painted off screen first, the caption does not flicker while the
    // buttons are tracked.
    CDC memory;
    CBitmap bitmap;
    // If the bitmap can't be had, the frame is painted straight to the window: it may flicker, but
    // it is not left blank.
    if (!memory.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, window.Width(), window.Height())) {
        PaintNonClient(&dc);
        return;
    }
    CBitmap* old = memory.SelectObject(&bitmap);
    PaintNonClient(&memory);
    CRect copied;
    // The clip box limits the copy to what needs it. For a region of several parts, or an empty
    // one, the whole window is copied, since a single box would not describe it.
    if (dc.GetClipBox(&copied) == COMPLEXREGION || copied.IsRectEmpty())
        copied = window;
    const int saved = dc.SaveDC();
    ExcludeClient(&dc);
    // Set only while RedrawButton runs. The copy has to be limited as the painting was: the rest
    // of the bitmap was not drawn and would overwrite the caption.
    if (!m_rectRedraw.IsRectEmpty())
        dc.IntersectClipRect(&m_rectRedraw);
    dc.BitBlt(copied.left, copied.top, copied.Width(), copied.Height(), &memory, copied.left, copied.top, SRCCOPY);
    dc.RestoreDC(saved);
    // A bitmap can't be deleted while it is selected into a DC, so the old one goes back before
    // the locals are destroyed.
    memory.SelectObject(old);
}

// Takes the client area out of the clip region, so that painting the frame does not draw over the
// bar. The rectangle is moved to window coordinates, which is what a window DC uses.
void CDARAMiniFrameWnd::ExcludeClient(CDC* pDC) const
{
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    CRect frame;
    GetWindowRect(&frame);
    client.OffsetRect(-frame.left, -frame.top);
    pDC->ExcludeClipRect(&client);
}

LRESULT CDARAMiniFrameWnd::OnPrint(WPARAM wParam, LPARAM lParam)
{
    // The frame and caption are ours: the default would draw a system one.
    const HDC hdc = reinterpret_cast<HDC>(wParam);
    if (!hdc)
        return 0;
    if (lParam & PRF_NONCLIENT)
        PaintNonClient(CDC::FromHandle(hdc));
    // The client part is printed at its place inside the frame, and no
    // further than it.
    CRect client, window;
    GetClientRect(&client);
    ClientToScreen(&client);
    GetWindowRect(&window);
    client.OffsetRect(-window.left, -window.top);
    const int saved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, client.left, client.top, client.right, client.bottom);
    ::OffsetViewportOrgEx(hdc, client.left, client.top, nullptr);
    // The non-client flag is removed because that part has been drawn above. The shifted origin
    // puts client point 0, 0 at its place inside the frame.
    const LRESULT result = DefWindowProc(WM_PRINT, wParam, lParam & ~static_cast<LPARAM>(PRF_NONCLIENT));
    ::RestoreDC(hdc, saved);
    return result;
}

// Draws in an order in which the steps need each other: the caption fill yields the text colour,
// arranging the buttons yields their rectangles, those narrow the title, and the buttons go on
// top. The DC is restored at the end, whatever clipping was set.
void CDARAMiniFrameWnd::PaintNonClient(CDC* pDC)
{
    const int saved = pDC->SaveDC();
    ExcludeClient(pDC);
    // One button repainted alone leaves the rest of the caption untouched.
    if (!m_rectRedraw.IsRectEmpty())
        pDC->IntersectClipRect(&m_rectRedraw);

    DrawBorder(pDC);
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    CRect caption;
    GetCaptionRect(caption);
    m_clrCaptionText = look->OnFillMiniFrameCaption(pDC, caption, this, m_bActive);
    ArrangeCaptionButtons();
    // The title gets what the buttons leave. In a caption from 3 to 203, a button 18 wide on the
    // right starts at 185, so the text ends there, and the deflation below makes it run from 5 to
    // 183.
    CRect textRect = caption;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARACaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (button->m_bHidden)
            continue;
        if (button->m_bLeftAlign)
            textRect.left = std::max<int>(textRect.left, button->m_rect.right + 2);
        else
            textRect.right = std::min<int>(textRect.right, button->m_rect.left);
    }
    CString title;
    GetCaptionText(title);
    if (!title.IsEmpty()) {
        CFont* old = pDC->SelectObject(&DARAGlobals().m_fontBold);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(m_clrCaptionText);
        textRect.DeflateRect(2, 0);
        pDC->DrawText(title, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        pDC->SelectObject(old);
    }
    DrawCaptionButtons(pDC);
    pDC->RestoreDC(saved);
}

void CDARAMiniFrameWnd::DrawBorder(CDC* pDC)
{
    CRect window;
    GetWindowRect(&window);
    window.OffsetRect(-window.left, -window.top);
    CRect border;
    CalcBorderSize(border);
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    if (auto* toolbar = DYNAMIC_DOWNCAST(CDARAToolBar, CWnd::FromHandlePermanent(m_hEmbeddedBar))) {
        // A floating toolbar's border is the toolbar's own look.
        CRect inner = window;
        inner.DeflateRect(&border);
        const int saved = pDC->SaveDC();
        // Leaves only the ring between the outer and inner rectangles to be filled, so the caption
        // is not painted over with the face brush.
        pDC->ExcludeClipRect(&inner);
        pDC->FillRect(&window, &DARAGlobals().m_brFace);
        pDC->RestoreDC(saved);
        look->OnDrawFloatingToolbarBorder(pDC, toolbar, window, border);
        return;
    }
    look->OnDrawMiniFrameBorder(pDC, this, window, border);
}

// Gives the visible buttons the caption's text colour for this one painting and then puts the
// value -1 back, so a later painting elsewhere is not tied to this caption.
void CDARAMiniFrameWnd::DrawCaptionButtons(CDC* pDC)
{
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARACaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (!button->m_bHidden)
            button->m_clrForeground = m_clrCaptionText;
    }
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARACaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        // Customizing toolbars leaves the caption's buttons usable.
        if (CDARAToolBar::s_bCustomizing)
            button->m_bEnabled = TRUE;
        // The state flag off selects the pinned glyph.
        const BOOL state = !(button->m_nHit == DARA_HTPIN && m_bPinned);
        button->Paint(pDC, TRUE, FALSE, state, FALSE);
        button->m_clrForeground = (COLORREF)-1;
    }
}

// ---- caption buttons ----

void CDARAMiniFrameWnd::MakeStandardCaptionButtons(DWORD dwButtons)
{
    // Rebuilds the list from a mask: 0x02 close, 0x01 pin, 0x04 menu. Deleting the old buttons
    // makes any pointer to them held by a caller invalid.
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos;)
        delete m_lstCaptionButtons.GetNext(pos);
    m_lstCaptionButtons.RemoveAll();
    // These name buttons that have just been deleted. Left set, a later release could act on a
    // button that was never pressed in its new form.
    m_nHotButton = m_nPressedButton = 0;
    CDARABaseControlBar* bar = GetFirstControlBar();
    // Added in this order, the close button ends right-most.
    if ((dwButtons & 0x02) && (!bar || bar->CanBeClosed()))
        AddButton(DARA_HTMINFRAME_CLOSE);
    if (dwButtons & 0x01)
        AddButton(DARA_HTPIN);
    if (dwButtons & 0x04)
        AddButton(DARA_HTMENU);
}

// Replaces the whole set of buttons; it does not add to it. To change a single one, pass the
// stored mask with that bit altered, as the roll-up timer does for the pin.
void CDARAMiniFrameWnd::SetCaptionButtons(DWORD dwButtons)
{
    MakeStandardCaptionButtons(dwButtons);
    if (dwButtons & 0x10)
        AddButton(DARA_HTMINFRAME_MENU);
    m_dwCaptionButtons = dwButtons;
    // The tools are matched to the new number of buttons before ArrangeCaptionButtons places their
    // rectangles, which it does by tool id.
    UpdateTooltips();
    ArrangeCaptionButtons();
    RedrawCaption();
}

CDARACaptionButton* CDARAMiniFrameWnd::FindButton(UINT nHit) const
{
    // Zero stands for no button in m_nHotButton and m_nPressedButton, and HTNOWHERE has that value
    // too, so neither can match an entry.
    if (nHit == 0)
        return nullptr;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARACaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (button->m_nHit == nHit)
            return button;
    }
    return nullptr;
}

// Gives each visible button its place in the caption, centred vertically, with a gap of 4. In a
// caption ending at 203, two right-aligned buttons 18 wide take 185 to 203 and 163 to 181.
// Painting relies on it, and so does hit testing.
void CDARAMiniFrameWnd::ArrangeCaptionButtons()
{
    if (!GetSafeHwnd())
        return;
    CRect caption;
    GetCaptionRect(caption);
    int right = caption.right, left = caption.left;
    // New buttons go to the head: from the tail, the first added is placed
    // first.
    for (POSITION pos = m_lstCaptionButtons.GetTailPosition(); pos;) {
        auto* button = static_cast<CDARACaptionButton*>(m_lstCaptionButtons.GetPrev(pos));
        if (button->m_bHidden)
            continue;
        // A temporary button with the same hit code supplies the size, so the layout does not
        // depend on the rectangle or state the real one has at the moment.
        const CSize size = CDARACaptionButton(button->m_nHit, FALSE).GetSize();
        const int top = caption.top + (caption.Height() - size.cy) / 2;
        if (button->m_bLeftAlign) {
            button->Move(CPoint(left, top));
            left += size.cx + 4;
        } else {
            // In a caption too narrow for its buttons, they stop at the left edge and overlap
            // there rather than run out over the border.
            button->Move(CPoint(std::max<int>(caption.left, right - size.cx), top));
            right -= size.cx + 4;
        }
    }
    UpdateTooltipRects();
}

void CDARAMiniFrameWnd::RedrawCaption()
{
    // Sent directly rather than invalidated, so the caption is repainted before this returns.
    // OnNcPaint works out its own area and needs no region from the message.
    if (GetSafeHwnd())
        SendMessage(WM_NCPAINT);
}

void CDARAMiniFrameWnd::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    OnTrackCaptionButtons(point);
    CWnd::OnNcMouseMove(nHitTest, point);
}

// Keeps m_nHotButton in step with the cursor. A hot button takes the capture because otherwise no
// message would tell the frame that the cursor has left it. The point is in screen coordinates.
void CDARAMiniFrameWnd::OnTrackCaptionButtons(CPoint point)
{
    // An open menu keeps the mouse; the caption stays as it is.
    if (OpenPopupMenu())
        return;
    const UINT nHitTest = static_cast<UINT>(HitTest(point, FALSE));
    CDARACaptionButton* button = FindButton(nHitTest);
    // A disabled button counts as none. OnNcLButtonDown relies on this: a press is accepted only
    // where the hot code equals the hit code.
    const UINT hot = button && button->m_bEnabled ? nHitTest : 0;
    if (hot != m_nHotButton) {
        if (CDARACaptionButton* old = FindButton(m_nHotButton))
            old->m_bFocused = FALSE;
        if (button && hot)
            button->m_bFocused = TRUE;
        m_nHotButton = hot;
        RedrawCaption();
    }
    // During a press the capture stays even when the cursor slides off the button, so that the
    // release still reaches this frame.
    if (!m_nPressedButton) {
        if (hot && !m_bButtonsCaptured) {
            SetCapture();
            m_bButtonsCaptured = TRUE;
        } else if (!hot && m_bButtonsCaptured) {
            m_bButtonsCaptured = FALSE;
            if (::GetCapture() == GetSafeHwnd())
                ::ReleaseCapture();
        }
    }
}

// Returns the buttons to rest. It releases only a capture taken for the buttons, so a move that
// holds the mouse is not disturbed, and it repaints only if something was hot or pressed.
void CDARAMiniFrameWnd::StopCaptionButtonsTracking()
{
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARACaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        button->m_bPushed = button->m_bFocused = FALSE;
    }
    const BOOL had = m_nPressedButton || m_nHotButton;
    m_nPressedButton = m_nHotButton = 0;
    if (m_bButtonsCaptured && ::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    m_bButtonsCaptured = FALSE;
    if (had)
        RedrawCaption();
}

// Works out the smallest size a user can drag the frame to. With a bar minimum of 50 by 20, two
// buttons of 18 (44 with gaps), borders of 4 and a caption of 23, the width is 50 + 8 = 58 and the
// height 20 + 23 + 8 = 51, both above the floor of 38.
void CDARAMiniFrameWnd::AdjustMinMaxInfo(const CSize& sizeBarMin, MINMAXINFO* lpMMI) const
{
    CRect border;
    CalcBorderSize(border);
    int buttons = 0;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARACaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (!button->m_bHidden)
            buttons += CDARACaptionButton(button->m_nHit).GetSize().cx + 4;
    }
    lpMMI->ptMinTrackSize.x =
        std::max<LONG>(m_nMinTrackX, std::max<LONG>(sizeBarMin.cx, buttons) + border.left + border.right);
    lpMMI->ptMinTrackSize.y =
        std::max<LONG>(m_nMinTrackY, sizeBarMin.cy + m_nCaptionHeight + border.top + border.bottom);
}

void CDARAMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CWnd::OnGetMinMaxInfo(lpMMI);
    // The base call has filled in the defaults; without a suitable bar they stay in force.
    if (auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, GetFirstControlBar())) {
        CSize minimum;
        bar->GetMinSize(minimum);
        AdjustMinMaxInfo(minimum, lpMMI);
    }
}

// ---- rolling up ----

void CDARAMiniFrameWnd::CheckRollUpStyle()
{
    // Brings the timer into line with the bar's auto-roll-up style. Starting a running timer or
    // stopping a stopped one does nothing, so this can be called after any change of bar.
    CDARABaseControlBar* bar = GetFirstControlBar();
    if (bar && (bar->GetControlBarStyle() & DARA_CBRS_AUTO_ROLLUP))
        StartRollUpTimer();
    else
        StopRollUpTimer();
}

void CDARAMiniFrameWnd::SetDockTimer(UINT nInterval)
{
    // Killing the old timer first starts the interval again, so repeated calls put the check off.
    // OnTimer kills the timer as it fires, which makes it a single shot.
    KillDockTimer();
    if (GetSafeHwnd())
        m_nDockTimerID = SetTimer(kDockTimer, nInterval);
}

void CDARAMiniFrameWnd::KillDockTimer()
{
    if (m_nDockTimerID && GetSafeHwnd())
        KillTimer(m_nDockTimerID);
    m_nDockTimerID = 0;
}

void CDARAMiniFrameWnd::StartRollUpTimer()
{
    // The timer id doubles as the on flag, so a second start neither adds a timer nor rebuilds the
    // caption buttons.
    if (m_nRollTimerID || !GetSafeHwnd())
        return;
    m_nRollTimerID = SetTimer(kRollUpTimer, kRollUpPeriod);
    SetCaptionButtons(m_dwCaptionButtons | 0x01);
}

void CDARAMiniFrameWnd::StopRollUpTimer()
{
    if (m_nRollTimerID && GetSafeHwnd())
        KillTimer(m_nRollTimerID);
    // Remembered before the id is cleared: the pin button is taken away only if the timer had put
    // it there.
    const BOOL had = m_nRollTimerID != 0;
    m_nRollTimerID = 0;
    if (had)
        SetCaptionButtons(m_dwCaptionButtons & ~0x01u);
}

// True only where the frame's own window is on top at the cursor; a window covering it, or the bar
// inside it, gives false. For a rolled-up frame, which has no client area left, this amounts to
// its caption and border.
BOOL CDARAMiniFrameWnd::IsCursorOver() const
{
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    return window.PtInRect(cursor) && ::WindowFromPoint(cursor) == GetSafeHwnd();
}

// Compares the cursor with the whole window, bar included, so the frame stays open while the user
// works in the bar. A pinned frame does not roll up at all.
BOOL CDARAMiniFrameWnd::IsRollUpNeeded() const
{
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    return !window.PtInRect(cursor) && !m_bPinned;
}

void CDARAMiniFrameWnd::OnRollUpTimer()
{
    CDARADockManager* manager = GetDockManager();
    // Skipped while updates are locked; the timer goes on, so the state is caught up at a later
    // tick.
    if (manager && manager->IsUpdateLocked())
        return;
    CRect window;
    GetWindowRect(&window);
    if (m_bRolledUp && IsCursorOver()) {
        CWnd::SetWindowPos(nullptr, 0, 0, window.Width(), m_nHeightBeforeRollUp,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bRolledUp = FALSE;
    } else if (!m_bRolledUp && IsRollUpNeeded()) {
        CRect client;
        GetClientRect(&client);
        m_nHeightBeforeRollUp = window.Height();
        // Taking off the client height leaves caption and borders: a toolbar frame of 89 with a
        // client of 60 shrinks to 29, that is 3 + 23 + 3. The full height was saved just before,
        // and unrolling restores it.
        CWnd::SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - client.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bRolledUp = TRUE;
    }
}

void CDARAMiniFrameWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRollUpTimer) {
        OnRollUpTimer();
        return;
    }
    if (nIDEvent == kDockTimer) {
        // Killed before anything else, so a check that was put off runs once. The move may have
        // ended while the timer was pending, in which case there is nothing to track.
        KillDockTimer();
        CDARADockManager* manager = GetDockManager();
        if (!m_bCaptured || !manager)
            return;
        CPoint cursor;
        CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
        manager->TrackMiniFrameMove(this, cursor);
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

// Keeps the caption's active look. OnFloatStatus removes the sync style for the length of one
// message, and that is how an activation gets past the first test to the focus check.
BOOL CDARAMiniFrameWnd::OnNcActivate(BOOL bActive)
{
    // With the sync style the system's notice changes nothing: the owner's
    // activation reaches the frame through WM_FLOATSTATUS.
    if (GetStyle() & MFS_SYNCACTIVE)
        return !(m_nFlags & WF_KEEPMINIACTIVE);
    // The caption is active while the focus is on the frame itself; the
    // idle update extends that to the frame's children.
    (void)bActive;
    const BOOL active = ::GetFocus() == GetSafeHwnd();
    if (active != m_bActive) {
        m_bActive = active;
        if (GetDockManager())
            RedrawCaption();
    }
    return TRUE;
}

void CDARAMiniFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The bar is laid out before its position is recorded, so the record holds the new size.
    RecalcLayout();
    if (CDARABaseControlBar* bar = GetFirstControlBar())
        bar->UpdatePositionRecord();
    // A frame grown past the work area's edge comes back within reach.
    if (nType != SIZE_MINIMIZED) {
        CRect window, kept;
        GetWindowRect(&window);
        kept = window;
        CDARAGlobalUtils::Instance().AdjustRectToWorkArea(kept, nullptr);
        // Moves without resizing, so this does not bring on another WM_SIZE and the handler does
        // not re-enter itself.
        if (kept != window)
            CWnd::SetWindowPos(nullptr, kept.left, kept.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ArrangeCaptionButtons();
    RedrawCaption();
}

// ---- floating-bar registry ----

CDARABaseControlBar* CDARAMiniFrameWnd::FindFloatingBarByID(UINT nID)
{
    // A window destroyed without leaving the map is no longer among the permanent windows, so its
    // entry gives null and not a stale pointer.
    auto it = FloatingBars().find(nID);
    if (it == FloatingBars().end())
        return nullptr;
    return DYNAMIC_DOWNCAST(CDARABaseControlBar, CWnd::FromHandlePermanent(it->second));
}

// Enters or removes a floating bar by its control id. A tab group with the id -1 is replaced by
// its tabs; tabs whose id is -1 as well are skipped, so the call goes one level deep. FALSE means
// nothing could be registered for the bar.
BOOL CDARAMiniFrameWnd::AddRemoveBarFromGlobalList(CDARABaseControlBar* pBar, BOOL bAdd)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return FALSE;
    const UINT id = static_cast<UINT>(pBar->GetDlgCtrlID());
    if (id == static_cast<UINT>(-1)) {
        // A tab group without an id of its own stands for its tabs.
        auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, pBar);
        if (!tabbed)
            return FALSE;
        for (int n = 0; n < tabbed->TabCount(); ++n)
            if (auto* tab = DYNAMIC_DOWNCAST(CDARABaseControlBar, tabbed->TabBarAt(n)))
                if (tab->GetSafeHwnd() && tab->GetDlgCtrlID() != -1)
                    AddRemoveBarFromGlobalList(tab, bAdd);
        return TRUE;
    }
    // The map holds one window per id, so adding a second bar with the same id takes the entry
    // over from the first.
    if (bAdd)
        FloatingBars()[id] = pBar->GetSafeHwnd();
    else
        RemoveFloatingBar(id, pBar);
    return TRUE;
}

// Appends the floating bars to the caller's list without emptying it first. With bGetTabbedBars a
// tab group is replaced by its tabs. The class must match exactly: a bar of a class derived from
// pRTC is not listed.
void CDARAMiniFrameWnd::GetControlBarList(CObList& lstBars, CRuntimeClass* pRTC, BOOL bGetTabbedBars)
{
    for (const auto& entry : FloatingBars()) {
        CWnd* wnd = CWnd::FromHandlePermanent(entry.second);
        auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, wnd);
        if (bGetTabbedBars && tabbed) {
            for (int n = 0; n < tabbed->TabCount(); ++n)
                if (auto* tab = DYNAMIC_DOWNCAST(CDARABaseControlBar, tabbed->TabBarAt(n)))
                    if (!pRTC || tab->GetRuntimeClass() == pRTC)
                        lstBars.AddTail(tab);
            continue;
        }
        auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, wnd);
        if (bar && (!pRTC || bar->GetRuntimeClass() == pRTC))
            lstBars.AddTail(bar);
    }
}

void CDARAMiniFrameWnd::RemoveFloatingBar(UINT nID, CDARABaseControlBar* pBar)
{
    auto it = FloatingBars().find(nID);
    // The handle is compared so that a bar on its way out does not remove an entry that another
    // bar with the same id has taken over. A null bar removes the entry whoever holds it.
    if (it != FloatingBars().end() && (!pBar || it->second == pBar->GetSafeHwnd()))
        FloatingBars().erase(it);
}

void CDARAMiniFrameWnd::RedrawAll()
{
    // GetNext moves the position on before the window is redrawn, so the loop no longer depends on
    // the current entry while painting runs.
    for (POSITION pos = GetFrameList().GetHeadPosition(); pos;) {
        HWND hwnd = GetFrameList().GetNext(pos);
        if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd))
            wnd->RedrawWindow(nullptr, nullptr,
                              RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

// ---- moving, sizing and the work area ----

BOOL CDARAMiniFrameWnd::OnMoveMiniFrame()
{
    // Finds the kind of owner and asks it about the move, because each of these frame classes has
    // its own handler. FALSE, also for an owner that is gone or of another class, makes
    // OnMouseMove leave the frame where it is.
    CWnd* owner = CWnd::FromHandlePermanent(m_hParentWnd);
    if (!owner || !::IsWindow(m_hParentWnd))
        return FALSE;
    if (auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, owner))
        return child->OnMoveMiniFrame(this);
    if (auto* frame = DYNAMIC_DOWNCAST(CDARAFrameWnd, owner))
        return frame->OnMoveMiniFrame(this);
    if (auto* mdiFrame = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, owner))
        return mdiFrame->OnMoveMiniFrame(this);
    if (auto* inPlace = DYNAMIC_DOWNCAST(CDARAOleIPFrameWnd, owner))
        return inPlace->OnMoveMiniFrame(this);
    if (auto* docInPlace = DYNAMIC_DOWNCAST(CDARAOleDocIPFrameWnd, owner))
        return docInPlace->OnMoveMiniFrame(this);
    if (auto* container = DYNAMIC_DOWNCAST(CDARAOleCntrFrameWnd, owner))
        return container->OnMoveMiniFrame(this);
    return FALSE;
}

void CDARAMiniFrameWnd::OnMoving(UINT nSide, LPRECT lpRect)
{
    CWnd::OnMoving(nSide, lpRect);
    // A move by the system (the keyboard's move loop) docks as the mouse does.
    OnMoveMiniFrame();
}

// Turns a proposed sizing rectangle into one that fits a layout of the toolbar. The bar wraps for
// the dragged length, and the frame changes by as much as the bar does. Bars that are not toolbars
// leave the rectangle alone.
void CDARAMiniFrameWnd::SnapToToolBar(UINT nSide, CRect& rect)
{
    auto* toolbar = DYNAMIC_DOWNCAST(CDARAToolBar, GetFirstControlBar());
    if (!toolbar)
        return;
    CRect current;
    GetWindowRect(&current);
    // A tabbed toolbar keeps its size, so the drag is answered with the present rectangle.
    if (toolbar->IsKindOf(RUNTIME_CLASS(CDARATabbedToolbar))) {
        rect = current;
        return;
    }
    // Only the plain left and right sides lay the bar out by width. Top, bottom and the corners go
    // by height.
    const BOOL horizontalEdge = nSide == WMSZ_LEFT || nSide == WMSZ_RIGHT;
    if (horizontalEdge ? rect.Width() == current.Width() : rect.Height() == current.Height())
        return;
    CRect border;
    CalcBorderSize(border);
    CRect barRect;
    toolbar->GetWindowRect(&barRect);
    const CSize before = barRect.Size();
    // The bar wraps for the new length whether or not it sizes itself when docked.
    const CSize barBorders = toolbar->BorderSize(toolbar->IsHorizontal());
    // The frame's borders, the bar's own and, for the height, the caption are taken off to get the
    // length for the buttons. A proposed width of 160 with frame borders of 3 and bar borders of 4
    // in all leaves 150.
    const CSize after =
        (horizontalEdge
             ? toolbar->CalcSizeForLength(rect.Width() - border.left - border.right - barBorders.cx, FALSE)
             : toolbar->CalcSizeForLength(
                   rect.Height() - m_nCaptionHeight - border.top - border.bottom - barBorders.cy, TRUE)) +
        barBorders;
    const int dx = after.cx - before.cx, dy = after.cy - before.cy;
    if (dx == 0 && dy == 0) {
        if (toolbar->IsKindOf(RUNTIME_CLASS(CDARABaseToolBar)))
            rect = current;
        return;
    }
    // The edge opposite the dragged one stays; a left drag keeps the right.
    if (dx != 0) {
        if (nSide == WMSZ_LEFT || nSide == WMSZ_TOPLEFT || nSide == WMSZ_BOTTOMLEFT) {
            rect.right = current.right;
            rect.left = current.right - (current.Width() + dx);
        } else {
            rect.left = current.left;
            rect.right = current.left + current.Width() + dx;
        }
    } else {
        rect.left = current.left;
        rect.right = current.right;
    }
    if (dy != 0) {
        if (nSide == WMSZ_TOP || nSide == WMSZ_TOPLEFT || nSide == WMSZ_TOPRIGHT) {
            rect.bottom = current.bottom;
            rect.top = current.bottom - (current.Height() + dy);
        } else {
            rect.top = current.top;
            rect.bottom = current.top + current.Height() + dy;
        }
    } else {
        rect.top = current.top;
        rect.bottom = current.bottom;
    }
    toolbar->UpdatePositionRecord();
    BOOL fullDrag = TRUE;
    ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    // With full-window dragging off, the system shows only an outline and resizes at the end. The
    // frame is sized here, so the toolbar's new layout can be seen during the drag.
    if (!fullDrag)
        CWnd::SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDARAMiniFrameWnd::OnSizing(UINT nSide, LPRECT lpRect)
{
    // A rolled-up frame has no client area, and its full height is kept for unrolling, so sizing
    // is not passed to a toolbar or the default handler.
    if (m_bRolledUp)
        return;
    if (lpRect && m_bHostsToolbar) {
        CRect rect(lpRect);
        // The cursor correction must come before the snap, which compares the rectangle with the
        // present frame: the system's proposal may build on the last snapped result.
        FollowCursor(GetSafeHwnd(), nSide, rect);
        SnapToToolBar(nSide, rect);
        *lpRect = rect;
        return;
    }
    CWnd::OnSizing(nSide, lpRect);
}

void CDARAMiniFrameWnd::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    // A floating frame never takes the activation from the frame the user
    // works in, and never leaves the work area beyond reach.
    lpwndpos->flags |= SWP_NOACTIVATE;
    if (!(lpwndpos->flags & SWP_NOMOVE)) {
        CRect window;
        GetWindowRect(&window);
        // With SWP_NOSIZE the size in the structure has no meaning, so the present one is used to
        // judge where the frame would end.
        const int cx = (lpwndpos->flags & SWP_NOSIZE) ? window.Width() : lpwndpos->cx;
        const int cy = (lpwndpos->flags & SWP_NOSIZE) ? window.Height() : lpwndpos->cy;
        CRect rect(CPoint(lpwndpos->x, lpwndpos->y), CSize(cx, cy));
        KeepOnWorkArea(rect);
        lpwndpos->x = rect.left;
        lpwndpos->y = rect.top;
    }
    CWnd::OnWindowPosChanging(lpwndpos);
}

// ---- focus and activation ----

void CDARAMiniFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // A floating toolbar gives the focus back where it came from once the
    // user is done sizing or moving it.
    const HWND old = pOldWnd ? pOldWnd->GetSafeHwnd() : nullptr;
    // Focus coming from the frame itself or one of its children is not remembered, as giving it
    // back would only return it to the toolbar. OnExitSizeMove uses and clears the handle.
    if (m_bHostsToolbar && old && old != GetSafeHwnd() && !::IsChild(GetSafeHwnd(), old))
        m_hwndLastFocus = old;
    if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, GetFirstVisibleBar()))
        if (bar->CanFocus())
            bar->SetFocus();
    // The owner is raised too, without being activated, so the frame the bar belongs to comes
    // forward with it.
    if (CWnd* owner = CWnd::FromHandlePermanent(m_hParentWnd))
        if (owner->GetSafeHwnd())
            owner->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CDARAMiniFrameWnd::OnExitSizeMove()
{
    CWnd::OnExitSizeMove();
    // Forgets the offsets of this drag only; a grab that belongs to another frame is left as it
    // is.
    if (CurrentGrab().frame == GetSafeHwnd())
        CurrentGrab() = SizingGrab();
    const HWND previous = m_hwndLastFocus;
    // Cleared before the focus is moved, because that sends messages which may come back to this
    // frame, and the handle is meant to be used once.
    m_hwndLastFocus = nullptr;
    if (previous && ::IsWindow(previous)) {
        // The window's own frame is made active first: activating it
        // afterwards would give the focus to whatever that frame kept.
        const HWND top = ::GetAncestor(previous, GA_ROOT);
        if (top && top != ::GetActiveWindow())
            ::SetActiveWindow(top);
        ::SetFocus(previous);
    }
}

// Runs when the program is idle and marks the caption active if the focus is on the frame or
// anywhere inside it. The message then goes on to the descendants, so that the bar's buttons
// refresh their state.
LRESULT CDARAMiniFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    const HWND focus = ::GetFocus();
    const BOOL active = focus && (focus == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), focus));
    if (active != m_bActive) {
        m_bActive = active;
        RedrawCaption();
    }
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    return 0;
}

// Handles the owner's requests to show, enable or activate the frame; the groups of bits are
// independent and can come together. The result is nonzero only if the frame has the sync style
// and was asked about it with FS_SYNCACTIVE.
LRESULT CDARAMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM)
{
    const DWORD style = GetStyle();
    if (wParam & (FS_SHOW | FS_HIDE))
        CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                           ((wParam & FS_SHOW) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOZORDER | SWP_NOMOVE |
                               SWP_NOSIZE | SWP_NOACTIVATE);
    if (wParam & (FS_ENABLE | FS_DISABLE))
        EnableWindow((wParam & FS_ENABLE) != 0);
    if ((wParam & (FS_ACTIVATE | FS_DEACTIVATE)) && (style & MFS_SYNCACTIVE)) {
        // Without the sync style the caption follows the message's own
        // answer, not the owner's state.
        ModifyStyle(MFS_SYNCACTIVE, 0);
        SendMessage(WM_NCACTIVATE, (wParam & FS_ACTIVATE) != 0);
        ModifyStyle(0, MFS_SYNCACTIVE);
    }
    return (style & MFS_SYNCACTIVE) && (wParam & FS_SYNCACTIVE);
}

void CDARAMiniFrameWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CWnd::OnSettingChange(uFlags, lpszSection);
    const int before = m_nCaptionHeight;
    RecalcCaptionHeight();
    // Only a changed height needs work. SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again,
    // which moves the client area to suit the new caption; the buttons are placed afterwards.
    if (before != m_nCaptionHeight && GetSafeHwnd()) {
        CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ArrangeCaptionButtons();
    }
}

// ---- caption-button tooltips ----

void CDARAMiniFrameWnd::CreateToolTip()
{
    // Also run again from OnUpdateToolTips, so the new tip needs its tools and rectangles set up
    // just as the first one did.
    if (!CDARATooltipManager::MakeTip(m_pToolTip, this, kToolTipType))
        return;
    UpdateTooltips();
    UpdateTooltipRects();
}

// Keeps one tool per caption button, numbered from 1. The texts are asked for at display time, so
// a set with the same number of buttons needs no change here even if the buttons differ.
void CDARAMiniFrameWnd::UpdateTooltips()
{
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd())
        return;
    const int buttons = GetCaptionButtonCount();
    const int tools = m_pToolTip->GetToolCount();
    if (tools == buttons)
        return;
    for (int i = 1; i <= tools; ++i)
        m_pToolTip->DelTool(this, static_cast<UINT_PTR>(i));
    for (int i = 1; i <= buttons; ++i)
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKW, CRect(0, 0, 0, 0), static_cast<UINT_PTR>(i));
}

void CDARAMiniFrameWnd::UpdateTooltipRects()
{
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd() || !GetSafeHwnd())
        return;
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    // Tools are in client coordinates; the buttons lie above the client.
    const CPoint offset = window.TopLeft() - client.TopLeft();
    UINT_PTR id = 1;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos; ++id) {
        auto* button = static_cast<CDARACaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        // A hidden button gets an empty rectangle but keeps its number. Tool ids and list
        // positions must stay in step, because OnNeedTipText finds the button by its place in the
        // list.
        CRect rect = button->m_bHidden ? CRect() : button->m_rect;
        if (!rect.IsRectEmpty())
            rect.OffsetRect(offset);
        m_pToolTip->SetToolRect(this, id, &rect);
    }
}

// Looks for a text in three steps: the button's own, the library's string, then a fixed English
// word. An unknown hit code gives an empty string, and OnNeedTipText then shows nothing.
CString CDARAMiniFrameWnd::CaptionButtonTipText(const CDARACaptionButton* pButton) const
{
    if (!pButton)
        return CString();
    if (!pButton->m_strToolTip.IsEmpty())
        return pButton->m_strToolTip;
    UINT id = 0;
    switch (pButton->m_nHit) {
    case DARA_HTMENU:
    case DARA_HTPIN:
        id = 16033;
        break;
    case DARA_HTMINFRAME_CLOSE:
        id = 16105;
        break;
    case DARA_HTMINFRAME_MENU:
        id = 17017;
        break;
    default:
        return CString();
    }
    CString text = CDARAToolbarCustomize::LoadLibraryString(id);
    // A program built without the library's strings still says something.
    if (text.IsEmpty())
        text = id == 16105 ? L"Close" : id == 17017 ? L"Toolbar Options" : L"Pin";
    return text;
}

BOOL CDARAMiniFrameWnd::OnNeedTipText(UINT /*nID*/, NMHDR* pNMH, LRESULT* pResult)
{
    // The message map sends requests for any id here, so those of other tooltips are refused, as
    // are those made while a menu is open.
    if (!m_pToolTip || pNMH->hwndFrom != m_pToolTip->GetSafeHwnd() || OpenPopupMenu())
        return FALSE;
    const UINT_PTR id = pNMH->idFrom;
    if (id < 1 || id > static_cast<UINT_PTR>(GetCaptionButtonCount()))
        return FALSE;
    // Tool ids start at 1 and list positions at 0, so tool 1 is the button at the head of the
    // list.
    POSITION pos = m_lstCaptionButtons.FindIndex(static_cast<INT_PTR>(id - 1));
    auto* button = pos ? static_cast<CDARACaptionButton*>(m_lstCaptionButtons.GetAt(pos)) : nullptr;
    // One buffer serves every request; the tooltip copies the text at once.
    static CString s_text;
    s_text = CaptionButtonTipText(button);
    if (s_text.IsEmpty())
        return FALSE;
    reinterpret_cast<NMTTDISPINFOW*>(pNMH)->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(s_text));
    if (pResult)
        *pResult = 0;
    return TRUE;
}

LRESULT CDARAMiniFrameWnd::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    if (wParam & kToolTipType)
        CreateToolTip();
    return 0;
}

BOOL CDARAMiniFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The caption's buttons lie in the non-client area: its button messages
    // go to the tooltip too.
    CDARATooltipManager::RelayCaptionKeyAndMouse(m_pToolTip, pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- caption buttons: one repainted alone, the menu button ----

void CDARAMiniFrameWnd::RedrawButton(const CDARACaptionButton* pButton)
{
    if (!pButton || !GetSafeHwnd())
        return;
    // The rectangle limits both the painting and the final copy in OnNcPaint to this button. It
    // has to be emptied right after, or later repaints of the caption would stay confined to it.
    m_rectRedraw = pButton->m_rect;
    SendMessage(WM_NCPAINT);
    m_rectRedraw.SetRectEmpty();
    UpdateWindow();
}

// Asking for a button that is already there returns it unchanged, so the list holds no hit code
// twice through this method. A new one goes to the head and is owned by the list from then on.
CDARACaptionButton* CDARAMiniFrameWnd::AddButton(UINT nHit)
{
    if (CDARACaptionButton* existing = FindButton(nHit))
        return existing;
    CDARACaptionButton* button = nHit == DARA_HTMINFRAME_MENU ? new CDARADropCaptionButton(nHit, FALSE)
                                                              : new CDARACaptionButton(nHit, FALSE);
    button->m_bHidden = FALSE;
    m_lstCaptionButtons.AddHead(button);
    return button;
}

// Opens the toolbar's menu from the caption; other hit codes are ignored, as OnLButtonUp deals
// with close and pin itself. A disabled customize button opens nothing.
void CDARAMiniFrameWnd::OnPressButton(UINT nHit)
{
    if (nHit != DARA_HTMINFRAME_MENU || CDARAToolBar::s_bCustomizing)
        return;
    auto* toolbar = DYNAMIC_DOWNCAST(CDARAToolBar, GetFirstControlBar());
    CDARACustomizeButton* chevron = toolbar ? toolbar->GetCustomizeButton() : nullptr;
    CDARACaptionButton* button = FindButton(nHit);
    if (!chevron || (chevron->m_nStyle & DARA_TBBS_DISABLED) || !button)
        return;
    button->m_bPushed = TRUE;
    RedrawButton(button);
    // One item opens the toolbar's add-or-remove list (under its trimmed
    // title, or the unnamed toolbar's) and the customize command.
    std::unique_ptr<CDARAToolbarMenuButton> item(chevron->CreateAddRemoveItem(*toolbar));
    CRect rect = button->m_rect;
    CRect window;
    GetWindowRect(&window);
    rect.OffsetRect(window.TopLeft());
    auto* popup = new CDARAPopupMenu;
    popup->m_nMenuKind = 1;
    popup->SetMessageWnd(this);
    popup->InsertItem(*item);
    // A popup that could not be created has no window to end its life, so it is deleted here. One
    // that was created is not touched again.
    if (!popup->Create(this, rect.left - 2, rect.top - 9, nullptr, FALSE, TRUE))
        delete popup;
    button->m_bPushed = FALSE;
    RedrawButton(button);
}

// Unlike CheckRollUpStyle this can only stop the timer, never start it, which suits the removal of
// a bar.
void CDARAMiniFrameWnd::CheckRollUpStyleOff()
{
    CDARABaseControlBar* bar = GetFirstControlBar();
    if (!bar || !(bar->GetControlBarStyle() & DARA_CBRS_AUTO_ROLLUP))
        StopRollUpTimer();
}

void CDARAMiniFrameWnd::OnContextMenu(CWnd* /*pWnd*/, CPoint point)
{
    if (CDARAToolBar::s_bCustomizing || m_bCaptured || OpenPopupMenu())
        return;
    // Tracking ends first, so the menu does not open with a button still hot and the mouse
    // captured by the frame.
    StopCaptionButtonsTracking();
    // A control bar offers its own menu first; any bar shows the frame's.
    auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, GetFirstVisibleBar());
    if (!bar)
        return;
    if (auto* control = DYNAMIC_DOWNCAST(CDARAControlBar, bar); control && control->OnShowControlBarMenu(point))
        return;
    CRect caption;
    GetCaptionRect(caption);
    CRect window;
    GetWindowRect(&window);
    caption.OffsetRect(window.TopLeft());
    CWnd* owner = CWnd::FromHandlePermanent(m_hParentWnd);
    // The frame's own menu appears only for a point in the caption, and only while the owner still
    // exists.
    if (caption.PtInRect(point) && owner)
        bar->OnShowFrameContextMenu(this, point);
}
