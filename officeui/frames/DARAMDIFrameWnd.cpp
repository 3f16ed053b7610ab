/*
 * Implements an MDI main frame that splits its work between m_Impl for shared frame behaviour,
 * m_dockManager for the docked bars and m_wndClientArea for the subclassed MDI client with its
 * tabs. A layout lets the dock manager place its bars first, then AdjustClientArea hands the MDI
 * client the rectangle that is left. Window messages reach m_Impl in WindowProc before the message
 * map, so it can consume them there. m_bClosing, m_bInRecalcLayout and the print preview state
 * choose which layout and close paths run. The window list, the tab menus and the panes shown as
 * tabbed documents build on these same members.
 */
#include "officeui/frames/DARAMDIFrameWnd.h"

#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"
#include "officeui/toolbars/DARARegistryPath.h"

#include "classlib/OleDocument.h"

IMPLEMENT_DYNCREATE(CDARAMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CDARAMDIFrameWnd, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_EXITSIZEMOVE()
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnViewBar)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnViewBar)
    ON_COMMAND_EX(ID_VIEW_REBAR, OnViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateViewBar)
END_MESSAGE_MAP()

namespace {

// Styles a child gives up for the tabbed look.
constexpr DWORD kMDIFrameWndCaptionStyles = WS_SYSMENU | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// MFC's entries for the children in the Window menu start here; the
// "more windows" entry is the tenth.
constexpr UINT kFirstChildEntry = 0xFF00;
// 0xFF00 to 0xFF08 are left for nine listed children. GetWindowListItems treats this ID apart only
// while m_uiWindowsDlgMenuId is set; otherwise it is copied like a child's entry.
constexpr UINT kMoreWindowsEntry = 0xFF09;

// The tab context menu's item that turns a tabbed document back into a
// docking pane, and its text; the tab menus' tabbed-document permission.
constexpr UINT kTabbedDocumentCommand = static_cast<UINT>(-106);
constexpr UINT kTabbedDocumentText = 17088;
// A bit tested in the dwAllowedItems that OnShowMDITabContextMenu receives; without it no tab menu
// opens.
constexpr DWORD kTabMenuTabbedDocument = 0x10;

}  // namespace

UINT CDARAMDIFrameWnd::GetMoveToTabGroupMessage()
{
    // Registered on the first call and kept. Windows gives the same number for the same string
    // throughout the session, so the text must match in whatever code registers it too.
    static const UINT message = ::RegisterWindowMessageW(L"VUZU_ON_MOVETOTABGROUP");
    return message;
}

BOOL CDARAMDIFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // MFC can call PreCreateWindow more than once for one frame, and before a window exists, so
    // nothing here may need a window handle. The position goes into cs ahead of the base call so
    // that the base works on the restored values.
    m_Impl.m_pDockManager = &m_dockManager;
    m_Impl.RestorePosition(cs);
    return CMDIFrameWnd::PreCreateWindow(cs);
}

BOOL CDARAMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (!CMDIFrameWnd::OnCreateClient(lpcs, pContext))
        return FALSE;
    // The base call has created m_hWndMDIClient by now. With m_bSubclassMDIClient off this still
    // succeeds, but m_wndClientArea stays without a handle and AdjustClientArea then returns at
    // once.
    return !m_bSubclassMDIClient || m_wndClientArea.SubclassWindow(m_hWndMDIClient);
}

int CDARAMDIFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    m_captionLook.m_bHasBorder = (lpCreateStruct->style & WS_BORDER) != 0;
    // The base handler calls OnCreateClient, so the MDI client exists, and is subclassed if
    // wanted, once this returns. Returning -1 makes Windows abandon the frame's creation.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Called for its effect: it binds m_dockManager to this frame before m_Impl.OnCreateFrame
    // runs.
    GetDockManager();
    m_Impl.OnCreateFrame(*lpCreateStruct);
    UpdateFrameRegion();
    return 0;
}

void CDARAMDIFrameWnd::OnDestroy()
{
    // From here OnSize takes its short path and leaves the docking layout alone while the frame is
    // taken down.
    m_bClosing = TRUE;
    // A parent gets WM_DESTROY before its children are destroyed, so the MDI client's handle can
    // still be used here.
    m_Impl.DestroyMainFrame(m_dockManager, m_hWndMDIClient);
    CMDIFrameWnd::OnDestroy();
}

void CDARAMDIFrameWnd::OnClose()
{
    // Closing while a child shows a preview closes the preview only.
    if (m_pPrintPreviewFrame) {
        CFrameWnd* preview = m_pPrintPreviewFrame;
        // Cleared before the send, so a WM_CLOSE that reaches the frame again meanwhile does not
        // go to the same preview twice.
        m_pPrintPreviewFrame = nullptr;
        preview->SendMessage(WM_CLOSE);
        return;
    }
    // During print preview the base OnClose can end the preview and keep the frame, so the closing
    // flag, the in-place item and m_Impl's close step are left alone in that case.
    if (!GetDockManager()->IsPrintPreviewValid()) {
        m_bClosing = TRUE;
        if (COleClientItem* item = GetInPlaceActiveItem())
            item->Deactivate();
        m_Impl.OnCloseFrame();
    }
    CMDIFrameWnd::OnClose();
    // The close was refused (a document kept it open).
    if (GetSafeHwnd())
        m_bClosing = FALSE;
}

void CDARAMDIFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    // A frame on its way out gets MFC's handling without any docking work of its own.
    if (m_bClosing) {
        CMDIFrameWnd::OnSize(nType, cx, cy);
        return;
    }
    m_Impl.OnFrameSize();
    if (OnSizeOfKind(nType, cx, cy))
        return;
    CDARADockManager* manager = GetDockManager();
    // Both calls inside the freeze reach the dock manager: AdjustDockingLayout arranges the bars,
    // and the base OnSize calls RecalcLayout unless the frame is minimised. The freeze must be
    // lifted on the same path, so no return may be put between the two FreezeRecalc calls.
    manager->FreezeRecalc(TRUE);
    AdjustDockingLayout();
    CMDIFrameWnd::OnSize(nType, cx, cy);
    manager->FreezeRecalc(FALSE);
    // Without full-window dragging the layout waits for the size to settle.
    BOOL fullDrag = FALSE;
    ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    // fullDrag starts as FALSE, so a failed query also ends in a layout here.
    if (!fullDrag)
        RecalcLayout();
}

void CDARAMDIFrameWnd::OnGetMinMaxInfo(MINMAXINFO* pMMI)
{
    // m_Impl chooses when the default handling runs. Default() works on the message being handled
    // at the time, so the callback must not be kept for later.
    m_Impl.GetMinMaxInfo(pMMI, [this] { Default(); });
}

BOOL CDARAMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // The base LoadFrame runs inside the callback and creates the window, so OnCreate has finished
    // when this returns. The lambda holds its arguments by reference and is valid during this call
    // only.
    if (!m_Impl.LoadFrame(nIDResource, [&] {
            return CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
        }))
        return FALSE;
    // The menu bar shows the frame's default menu when no child has one.
    if (m_Impl.m_pMenuBar)
        m_Impl.m_hDefaultMenu = m_hMenuDefault;
    return TRUE;
}

void CDARAMDIFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // The tabs give way to the preview and come back without activation;
    // the client area's layouts leave them hidden meanwhile.
    if (CDARAMDITabStrip* strip = m_wndClientArea.GetTabStrip())
        if (strip->GetSafeHwnd() && AreMDITabs()) {
            m_wndClientArea.SetTabsShown(!bPreview);
            strip->ShowWindow(bPreview ? SW_HIDE : SW_SHOWNOACTIVATE);
        }
    GetDockManager();
    m_Impl.SetPreviewMode(bPreview, pState, [&] { CMDIFrameWnd::OnSetPreviewMode(bPreview, pState); });
    AdjustDockingLayout();
    // AdjustDockingLayout calls RecalcLayout itself only when a notify hook is set, so the full
    // layout is asked for here as well.
    RecalcLayout();
    // Posted rather than sent, so the message is handled after the switch to or from preview has
    // finished.
    if (m_Impl.IsRibbonInCaption())
        PostMessage(DARAFrameMessages().m_uiPostSetPreviewFrame, bPreview ? 1 : 0, 0);
}

void CDARAMDIFrameWnd::RecalcLayout(BOOL bNotify)
{
    // Moving bars or the client can ask for a layout again; the flag turns such nested calls into
    // no-ops. A minimised frame has no room to lay out.
    if (m_bInRecalcLayout || m_bIsMinimized)
        return;
    // Before the MDI client exists there is no inner rectangle to fill, so MFC's own layout does
    // the work.
    if (!m_hWndMDIClient) {
        CMDIFrameWnd::RecalcLayout(bNotify);
        return;
    }
    m_bInRecalcLayout = TRUE;
    // The state found here is passed to OnInPlaceStateChanged after the layout, so the two calls
    // belong together on this path.
    const BOOL wasInPlaceActive = m_Impl.TrackInPlaceItem(GetInPlaceActiveItem());
    CDARADockManager* manager = GetDockManager();
    CView* view = GetActiveView();
    // The normal case has neither print preview nor a notify hook: bars first, then the client.
    // Otherwise LayoutPrintPreview gets the first chance, then the hook if bNotify is set, and
    // MFC's layout comes last.
    if (!manager->IsPrintPreviewValid() && !m_pNotifyHook) {
        manager->RecalcAll(bNotify);
        AdjustClientArea();
    } else if (CDARAFrameImpl::LayoutPrintPreview(*manager, this, view, bNotify)) {
        // The preview is laid out.
    } else if (bNotify && m_pNotifyHook) {
        m_pNotifyHook->OnRecalcLayout();
        AdjustClientArea();
    } else {
        // MFC's RecalcLayout tests this same flag and would return without doing anything if it
        // were still set.
        m_bInRecalcLayout = FALSE;
        CMDIFrameWnd::RecalcLayout(bNotify);
        AdjustClientArea();
    }
    m_bInRecalcLayout = FALSE;
    m_Impl.OnInPlaceStateChanged(wasInPlaceActive);
}

void CDARAMDIFrameWnd::AdjustDockingLayout(HDWP hdwp)
{
    // A static flag, so it holds back this step for every frame of this class at once.
    if (CDARADockManager::s_bLayoutSuspended)
        return;
    GetDockManager()->ArrangeDockedBars(hdwp);
    AdjustClientArea();
    // With a hook set, RecalcLayout lets the hook or the preview take part. If a layout is already
    // running, its guard makes this call do nothing.
    if (GetSafeHwnd() && m_pNotifyHook)
        RecalcLayout();
}

void CDARAMDIFrameWnd::AdjustClientArea()
{
    // No handle means the MDI client was not subclassed or is not created yet.
    if (!m_wndClientArea.GetSafeHwnd())
        return;
    CRect rect;
    if (GetDockManager()->GetBarList().IsEmpty())
        GetClientRect(&rect);
    else
        rect = GetDockManager()->GetInnerRect();
    // m_rectBorder is the border space MFC keeps for an in-place server's tools. An inner
    // rectangle of (0, 60, 800, 600) with borders (0, 25, 0, 0) becomes (0, 85, 800, 600).
    rect.left += m_rectBorder.left;
    rect.top += m_rectBorder.top;
    rect.right -= m_rectBorder.right;
    rect.bottom -= m_rectBorder.bottom;
    m_wndClientArea.CalcWindowRect(&rect);
}

BOOL CDARAMDIFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder)
{
    switch (nBorderCmd) {
    case BORDER_GET:
        // The base answer is replaced below by the inner rectangle, measured after the bars have
        // been arranged, so a server is offered the space the docked bars leave.
        CMDIFrameWnd::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
        GetDockManager()->ArrangeDockedBars(nullptr);
        if (lpRectBorder)
            *lpRectBorder = GetDockManager()->GetInnerRect();
        return TRUE;
    // Any requested border is accepted without looking at its size.
    case BORDER_REQUEST:
        return TRUE;
    // BORDER_SET ends up here; the base stores the border in m_rectBorder, which AdjustClientArea
    // takes off at the next layout.
    default:
        return CMDIFrameWnd::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
    }
}

BOOL CDARAMDIFrameWnd::ShowControlBars(BOOL bShow)
{
    // The result says whether ShowAllBars reported a nonzero count; the layout is redone either
    // way.
    const int shown = GetDockManager()->ShowAllBars(bShow);
    AdjustDockingLayout();
    return shown != 0;
}

BOOL CDARAMDIFrameWnd::AddControlBar(CDARABaseControlBar* pBar, BOOL bTail)
{
    // m_Impl sees the bar before the dock manager takes it, so it is told even about a bar the
    // manager then refuses.
    m_Impl.OnAddControlBar(pBar);
    return GetDockManager()->AddControlBar(pBar, bTail);
}

BOOL CDARAMDIFrameWnd::OnViewBar(UINT nID)
{
    // The handler is mapped with ON_COMMAND_EX, so a FALSE result lets the command go on to other
    // handlers.
    return OnViewBarCmdMsg(nID, CN_COMMAND, nullptr, TRUE);
}

void CDARAMDIFrameWnd::OnUpdateViewBar(CCmdUI* pCmdUI)
{
    // Without ContinueRouting MFC would count the update as handled and no other handler would be
    // asked.
    if (!OnViewBarCmdMsg(pCmdUI->m_nID, CN_UPDATE_COMMAND_UI, pCmdUI, TRUE))
        pCmdUI->ContinueRouting();
}

BOOL CDARAMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The order sets priority: menu keys, then keyboard shortcuts, then Escape, then MFC. The help
    // key skips the shortcuts so that it stays available for help.
    if (m_Impl.PreTranslateMenuKeys(pMsg))
        return TRUE;
    if (pMsg->message == WM_KEYDOWN) {
        if (!CDARAFrameImpl::IsHelpKey(pMsg) && m_Impl.ProcessKeyboard(static_cast<int>(pMsg->wParam)))
            return TRUE;
        if (pMsg->wParam == VK_ESCAPE && m_Impl.OnEscapeKey())
            return TRUE;
    } else if (m_Impl.PreTranslateMouse(pMsg)) {
        return TRUE;
    }
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CDARAMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_Impl.OnFrameCommand(wParam))
        return TRUE;
    // While toolbars are being customised a command is reported as unhandled and its handlers do
    // not run.
    if (CDARAToolBar::s_bCustomizing)
        return FALSE;
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

HMENU CDARAMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    // The handle is kept because the window list is read from this menu. A null result turns the
    // list off in AppendWindowList and GetWindowListItems.
    m_hmenuWindow = CMDIFrameWnd::GetWindowMenuPopup(hMenuBar);
    return m_hmenuWindow;
}

LRESULT CDARAMDIFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // There is no return here: the message goes on to m_Impl and the base after the frame has been
    // updated.
    if (message == CDARAVisualManager::GetChangeMessage())
        UpdateFrameRegion();
    LRESULT result = 0;
    if (m_Impl.HandleSharedMessage(message, wParam, lParam, result)) {
        // The look took the frame's activation from the default frame
        // procedure, which would tell the active child too.
        if (message == WM_NCACTIVATE && m_hWndMDIClient)
            ::SendMessageW(m_hWndMDIClient, WM_NCACTIVATE, wParam, lParam);
        return result;
    }
    // The coordinates are signed 16-bit values. On a monitor left of the primary one a low word of
    // 0xFFF6 must be read as -10, not 65526, hence the casts to short.
    if (message == WM_CONTEXTMENU && OnClientContextMenu(reinterpret_cast<HWND>(wParam),
                                                         CPoint(static_cast<short>(LOWORD(lParam)),
                                                                static_cast<short>(HIWORD(lParam)))))
        return 0;
    result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
    // Done after the base call, when the new text or icon is already in place.
    if (message == WM_SETTEXT || message == WM_SETICON)
        m_Impl.RedrawCaptionMenuBar();
    if (message == WM_ACTIVATE) {
        // Losing activation closes an open menu, except during customising, when focus moves
        // between windows. Activation by a click paints at once instead of waiting for WM_PAINT.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (!CDARAToolBar::s_bCustomizing)
                m_Impl.DeactivateMenu();
        }
        else if (LOWORD(wParam) == WA_CLICKACTIVE)
            UpdateWindow();
    }
    if (message == WM_WINDOWPOSCHANGED && m_hWndMDIClient) {
        // The menu bar and the ribbon show a maximised child's buttons.
        BOOL maximized = FALSE;
        // child is null when no child is open, and both bars are still told, so that a closed
        // child's buttons can go.
        CMDIChildWnd* child = MDIGetActive(&maximized);
        if (m_Impl.m_pMenuBar && m_Impl.m_pMenuBar->GetSafeHwnd())
            m_Impl.m_pMenuBar->SetMaximizeMode(maximized, child);
        if (CDARARibbonBar* ribbon = m_Impl.GetRibbonBar(); ribbon && ribbon->GetSafeHwnd())
            ribbon->SetMaximizeMode(maximized, child);
    }
    return result;
}

void CDARAMDIFrameWnd::OnExitSizeMove()
{
    // One full layout at the end of a move or size drag, for the final size.
    RecalcLayout();
}

BOOL CDARAMDIFrameWnd::OnClientContextMenu(HWND hwnd, CPoint ptScreen)
{
    // Tabs come first; a click they do not claim may still be on the client's background.
    if (OnTabContextMenu(hwnd, ptScreen))
        return TRUE;
    // The MDI client's own background, with tabs shown: the bars menu.
    if (!m_hWndMDIClient || hwnd != m_hWndMDIClient || !m_wndClientArea.GetTabStrip() ||
        !m_wndClientArea.GetTabStrip()->GetSafeHwnd())
        return FALSE;
    // GetAsyncKeyState reports physical buttons, so with swapped buttons the primary one is
    // VK_RBUTTON.
    const int button = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    // The 0x8000 bit means the button is down now. TRUE swallows the click without a menu.
    if (CDARAFrameImpl::GetActivePopupMenu() || (::GetAsyncKeyState(button) & 0x8000))
        return TRUE;
    // The bars menu opens only if this message is answered with a nonzero value.
    if (SendMessage(DARAMessages().m_uiPopupMenu, reinterpret_cast<WPARAM>(m_hWnd),
                    MAKELPARAM(ptScreen.x, ptScreen.y)))
        GetDockManager()->ShowBarsMenu(ptScreen);
    return TRUE;
}

BOOL CDARAMDIFrameWnd::OnTabContextMenu(HWND hwnd, CPoint ptScreen)
{
    // The MDI tabs' strip hosts the tab window that the click landed on.
    auto* strip = DYNAMIC_DOWNCAST(CDARAMDITabStrip, CWnd::FromHandlePermanent(hwnd));
    // The click may land on a window inside the strip, but just one level of parent is tried.
    if (!strip && hwnd)
        strip = DYNAMIC_DOWNCAST(CDARAMDITabStrip, CWnd::FromHandlePermanent(::GetParent(hwnd)));
    // The strip must belong to this frame's client area; tab strips elsewhere are not handled
    // here.
    if (!strip || (strip != m_wndClientArea.GetTabStrip() && !m_wndClientArea.IsGroupWindow(strip)))
        return FALSE;
    // Not while a menu is open or a drag may be starting.
    const int button = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    if (CDARAFrameImpl::GetActivePopupMenu() || (::GetAsyncKeyState(button) & 0x8000))
        return TRUE;
    CPoint point = ptScreen;
    strip->ScreenToClient(&point);
    const int tab = strip->TabFromPoint(point);
    // A click beside the tabs gives a negative index. The active child then stays, and the menu
    // applies to it.
    if (tab >= 0) {
        const HWND child = strip->GetTabWnd(tab);
        ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        m_wndClientArea.ActivateChildTab(child);
    }
    // The result is ignored, so a click on the strip is consumed even when no menu could be shown.
    OnShowMDITabContextMenu(ptScreen, m_wndClientArea.GetTabMenuPermissions(), FALSE);
    return TRUE;
}

// ---- tab modes ----

void CDARAMDIFrameWnd::SetTabbedLook(BOOL bTabbed)
{
    if (!m_hWndMDIClient)
        return;
    // This reaches the children that exist at the time of the call; SetTabbedLook does nothing for
    // those created later.
    for (HWND hwnd = ::GetWindow(m_hWndMDIClient, GW_CHILD); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
        auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(hwnd));
        if (!child)
            continue;
        // Restored while it still has its caption and border, before the styles are taken off.
        if (bTabbed && ::IsZoomed(hwnd))
            ::ShowWindow(hwnd, SW_RESTORE);
        // The arguments are styles to remove, then styles to add. TRUE removes the five caption
        // styles and adds none; FALSE does the reverse. SWP_FRAMECHANGED makes Windows work out
        // the non-client area again.
        child->ModifyStyle(bTabbed ? kMDIFrameWndCaptionStyles : 0, bTabbed ? 0 : kMDIFrameWndCaptionStyles, SWP_FRAMECHANGED);
    }
}

void CDARAMDIFrameWnd::EnableMDITabs(BOOL bEnable, const CDARAMDITabParams& params)
{
    // The children lose their captions before the tabs fit them, and get
    // them back once the client area has its edge again.
    if (bEnable)
        SetTabbedLook(TRUE);
    m_wndClientArea.SetSingleTabMode(bEnable, params);
    if (!bEnable)
        SetTabbedLook(FALSE);
}

void CDARAMDIFrameWnd::EnableMDITabbedGroups(BOOL bEnable, const CDARAMDITabParams& params)
{
    // The children lose their captions before the tabs fit them, and get
    // them back once the client area has its edge again.
    if (bEnable)
        SetTabbedLook(TRUE);
    m_wndClientArea.SetGroupMode(bEnable, params);
    if (!bEnable)
        SetTabbedLook(FALSE);
}

BOOL CDARAMDIFrameWnd::OnSetMenu(HMENU hMenu)
{
    // A server active in place shows its own menu.
    if (COleClientItem* item = GetInPlaceActiveItem(); item && item->IsInPlaceActive() && item->m_pInPlaceFrame)
        return FALSE;
    CDARARibbonBar* ribbon = m_Impl.GetRibbonBar();
    // A shown ribbon or full-screen mode replaces the system menu, and hMenu is not used on this
    // path. The ribbon is told the active child instead.
    if (m_Impl.GetShownRibbonBar() || m_Impl.m_FullScreenMgr.IsFullScreen()) {
        ::SetMenu(m_hWnd, nullptr);
        if (ribbon && ribbon->GetSafeHwnd())
            ribbon->SetActiveMDIChild(MDIGetActive());
        return TRUE;
    }
    CDARAMenuBar* menuBar = m_Impl.m_pMenuBar;
    if (!menuBar || !menuBar->GetSafeHwnd())
        return FALSE;
    ::SetMenu(m_hWnd, nullptr);
    // A null hMenu falls back to the default menu that LoadFrame stored.
    menuBar->CreateFromMenu(hMenu ? hMenu : m_Impl.m_hDefaultMenu, FALSE, FALSE);
    return TRUE;
}

BOOL CDARAMDIFrameWnd::OnShowMDITabContextMenu(CPoint point, DWORD dwAllowedItems, BOOL /*bTabDrop*/)
{
    CDARAContextMenuManager* manager = DARAGetContextMenuManager();
    if (!(dwAllowedItems & kTabMenuTabbedDocument) || !manager)
        return FALSE;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return FALSE;
    ::AppendMenuW(menu, MF_STRING | MF_CHECKED, kTabbedDocumentCommand,
                  CDARAToolbarCustomize::LoadLibraryString(kTabbedDocumentText));
    // The menu runs its own message loop, during which the frame can be destroyed. The handle is
    // copied so that the check below need not touch a member first.
    const HWND self = m_hWnd;
    const UINT chosen = manager->TrackContextMenu(menu, point.x, point.y, this);
    ::DestroyMenu(menu);
    if (::IsWindow(self) && chosen == kTabbedDocumentCommand)
        if (auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, MDIGetActive()))
            TabbedDocumentToControlBar(child);
    return TRUE;
}

// ---- popup menus ----

BOOL CDARAMDIFrameWnd::ShowPopupMenu(CWnd* pPopup)
{
    // Both m_Impl and the OnShowPopupMenu hook can refuse the popup by answering FALSE.
    if (!m_Impl.OnShowPopupMenu(pPopup))
        return FALSE;
    // A popup active again after its sub-menu closed has its list already.
    if (CDARAFrameImpl::IsPopupMenuShown(pPopup))
        return TRUE;
    // The list is added before the hook is called, so an override sees the popup with its window
    // entries.
    if (auto* popup = pPopup ? DYNAMIC_DOWNCAST(CDARAPopupMenu, pPopup) : nullptr)
        AppendWindowList(*popup);
    return OnShowPopupMenu(pPopup);
}

void CDARAMDIFrameWnd::AppendWindowList(CDARAPopupMenu& popup)
{
    if (!popup.GetHMenu() || !m_hmenuWindow || CDARAToolBar::s_bCustomizing)
        return;
    // The client brings the frame's window menu up to date first.
    if (m_hWndMDIClient)
        ::SendMessageW(m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    std::vector<CDARAWindowListItem> items;
    GetWindowListItems(popup.GetHMenu(), items);
    for (const CDARAWindowListItem& item : items) {
        if (item.m_bSeparator) {
            popup.InsertSeparator();
            continue;
        }
        // The nullptr and -1 arguments give the entry no submenu and no image.
        CDARAToolbarMenuButton button(item.m_nID, nullptr, -1, item.m_strText);
        if (item.m_bChecked)
            button.SetStyle(button.m_nStyle | DARA_TBBS_CHECKED);
        popup.InsertItem(button);
        // Personalised menus never hide the windows dialog.
        if (item.m_nID == m_uiWindowsDlgMenuId && !CDARAToolBar::s_basicCommands.empty() &&
            !CDARAToolBar::IsBasicCommand(item.m_nID))
            CDARAToolBar::s_basicCommands.push_back(item.m_nID);
    }
}

void CDARAMDIFrameWnd::OnClosePopupMenu(CWnd* pPopup)
{
    m_Impl.OnClosePopupMenu(pPopup, TRUE);
}

void CDARAMDIFrameWnd::GetWindowListItems(HMENU hWindowMenu, std::vector<CDARAWindowListItem>& items)
{
    items.clear();
    if (!hWindowMenu || !m_hmenuWindow || CDARAToolBar::s_bCustomizing)
        return;
    // Only the Window menu (it holds the new-window command) gets the list.
    BOOL isWindowMenu = FALSE;
    for (int i = 0; i < ::GetMenuItemCount(hWindowMenu) && !isWindowMenu; ++i) {
        const UINT id = ::GetMenuItemID(hWindowMenu, i);
        // Sixteen IDs starting at ID_WINDOW_NEW count. An item that opens a submenu yields
        // (UINT)-1 and falls outside the range.
        isWindowMenu = id >= ID_WINDOW_NEW && id <= ID_WINDOW_NEW + 15;
    }
    if (!isWindowMenu)
        return;
    BOOL moreWindows = FALSE;
    for (int i = 0; i < ::GetMenuItemCount(m_hmenuWindow); ++i) {
        const UINT id = ::GetMenuItemID(m_hmenuWindow, i);
        // Lower IDs are the menu's own commands. Submenus yield (UINT)-1, which is above 0xFF00
        // and so needs its own test.
        if (id < kFirstChildEntry || id == static_cast<UINT>(-1))
            continue;
        // With the dialog item set, MFC's own entry is dropped and remembered. Ten children then
        // give a separator, nine child entries and the dialog item.
        if (m_uiWindowsDlgMenuId != 0 && id == kMoreWindowsEntry) {
            moreWindows = TRUE;
            continue;
        }
        // The separator is added with the first child entry, so a menu without any gets none.
        if (items.empty()) {
            CDARAWindowListItem separator;
            separator.m_bSeparator = TRUE;
            items.push_back(separator);
        }
        CDARAWindowListItem item;
        item.m_nID = id;
        wchar_t text[256] = {};
        ::GetMenuStringW(m_hmenuWindow, static_cast<UINT>(i), text, 255, MF_BYPOSITION);
        item.m_strText = text;
        item.m_bChecked = (::GetMenuState(m_hmenuWindow, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
        items.push_back(item);
    }
    // m_bShowWindowsDlgAlways offers the dialog even for a short list. With no children the item
    // then stands there without a separator.
    if (m_uiWindowsDlgMenuId != 0 && (moreWindows || m_bShowWindowsDlgAlways)) {
        CDARAWindowListItem item;
        item.m_nID = m_uiWindowsDlgMenuId;
        item.m_strText = m_strWindowsDlgMenuText;
        items.push_back(item);
    }
}

// ---- tabbed documents ----

CDARAMDIChildWnd* CDARAMDIFrameWnd::ControlBarToTabbedDocument(CDARADockingControlBar* pBar)
{
    if (!pBar || !pBar->GetSafeHwnd() || !m_hWndMDIClient)
        return nullptr;
    auto* child = new CDARAMDIChildWnd;  // deletes itself with its window
    const HICON icon = reinterpret_cast<HICON>(pBar->SendMessage(WM_GETICON, ICON_SMALL, 0));
    // MFC builds the class name from these values, so panes with the same icon share one window
    // class. The icon may be null.
    const CString cls =
        AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon);
    CString title;
    pBar->GetWindowText(title);
    if (!child->Create(cls, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, rectDefault, this))
        return nullptr;
    child->SetTitle(title);
    child->SetWindowText(title);
    // The bar is attached after Create, when the child has a window to host it.
    child->AttachBar(pBar);
    GetDockManager()->ForgetHiddenBar(pBar);
    return child;
}

BOOL CDARAMDIFrameWnd::TabbedDocumentToControlBar(CDARAMDIChildWnd* pChild)
{
    CDARADockingControlBar* bar = pChild ? pChild->DetachBar() : nullptr;
    // A null child and a child that holds no bar both end here, and the child stays open.
    if (!bar)
        return FALSE;
    if (bar->GetSafeHwnd()) {
        bar->ShowWindow(SW_HIDE);
        // The bar must leave the child before the WM_CLOSE below, since destroying a window
        // destroys its child windows too. It is hidden first so that it does not appear at a stale
        // place in the frame.
        bar->SetParent(this);
        bar->SetMDITabbed(FALSE);
        bar->DockToRecentPos();
    }
    pChild->SendMessage(WM_CLOSE);
    return TRUE;
}

// ---- documents and the saved tab layout ----

void CDARAMDIFrameWnd::OnWindowNew()
{
    BOOL maximised = FALSE;
    CMDIChildWnd* active = MDIGetActive(&maximised);
    if (!active)
        return;
    // The active child is restored before the new window is made and is not maximised again
    // itself; the child active afterwards is. If none was created, that is the old child once
    // more.
    if (maximised)
        MDIRestore(active);
    CMDIFrameWnd::OnWindowNew();
    active->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    if (maximised)
        if (CMDIChildWnd* made = MDIGetActive())
            MDIMaximize(made);
}

CDARAMDIChildWnd* CDARAMDIFrameWnd::CreateDocumentWindow(LPCTSTR lpszDocument, CObject* /*pObj*/)
{
    if (!lpszDocument || !*lpszDocument)
        return nullptr;
    // A document already on a tab gets a new window of its own.
    if (AreMDITabs() || IsMDITabbedGroup()) {
        for (HWND hwnd = ::GetWindow(m_hWndMDIClient, GW_CHILD); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
            auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(hwnd));
            CObject* object = nullptr;
            const BOOL same = child && child->GetDocumentName(&object) == lpszDocument;
            // The name query can hand back an object that this loop owns. It is freed on every
            // pass, match or not, and deleting null does nothing.
            delete object;
            if (!same)
                continue;
            // OnWindowNew works on the active child, so the matching one must be activated first.
            MDIActivate(child);
            OnWindowNew();
            return DYNAMIC_DOWNCAST(CDARAMDIChildWnd, MDIGetActive());
        }
    }
    CWinApp* app = AfxGetApp();
    // Reached when no tab shows the document or the tab modes are off.
    CDocument* document = app ? app->OpenDocumentFile(lpszDocument) : nullptr;
    if (!document)
        return nullptr;
    POSITION pos = document->GetFirstViewPosition();
    CView* view = pos ? document->GetNextView(pos) : nullptr;
    // The result is the frame around the document's first view. It is null if there is no view or
    // the frame is of another class, although the document is open by then.
    return view ? DYNAMIC_DOWNCAST(CDARAMDIChildWnd, view->GetParentFrame()) : nullptr;
}

BOOL CDARAMDIFrameWnd::LoadMDIState(LPCTSTR lpszProfile)
{
    // m_nMDIStateId must have the same value here as in SaveMDIState, or the saved layout is not
    // found.
    return m_wndClientArea.LoadState(lpszProfile, m_nMDIStateId);
}

BOOL CDARAMDIFrameWnd::SaveMDIState(LPCTSTR lpszProfile)
{
    return m_wndClientArea.SaveState(lpszProfile, m_nMDIStateId);
}
