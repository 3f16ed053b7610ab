#include "officeui/frames/DARAMDIChildWnd.h"

#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDITabStrip.h"

IMPLEMENT_DYNCREATE(CDARAMDIChildWnd, CMDIChildWnd)

BOOL CDARAMDIChildWnd::s_bEnableFloatingBars = FALSE;
BOOL CDARAMDIChildWnd::s_bInMDIActivate = FALSE;
BOOL CDARAMDIChildWnd::s_bNoRedrawFreeze = TRUE;

BEGIN_MESSAGE_MAP(CDARAMDIChildWnd, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_STYLECHANGED()
    ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivate)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kCaptionStyles = WS_SYSMENU | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

}  // namespace

CDARAMDIChildWnd::CDARAMDIChildWnd() : m_Impl(this), m_captionLook(*this)
{
    m_rectOriginal.SetRectEmpty();
    // The caption is the look's whenever it draws captions. A child keeps
    // its border style (m_bHasBorder stays clear): the MDI client sizes it
    // by its system frame.
    m_captionLook.m_bVisualManagerStyle = TRUE;
    m_captionLook.m_bVisualManagerNCArea = TRUE;
    m_Impl.m_pCaptionLook = &m_captionLook;
}

CDARADockManager* CDARAMDIChildWnd::GetDockManager()
{
    return DARABindDockManager(m_dockManager, this);
}

BOOL CDARAMDIChildWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    GetDockManager();
    return CMDIChildWnd::PreCreateWindow(cs);
}

BOOL CDARAMDIChildWnd::GroupsOn() const
{
    return m_pMDIFrame && m_pMDIFrame->IsMDITabbedGroup();
}

BOOL CDARAMDIChildWnd::TabsOn() const
{
    return m_pMDIFrame && (m_pMDIFrame->AreMDITabs() || m_pMDIFrame->IsMDITabbedGroup());
}

CString CDARAMDIChildWnd::GetFrameText() const
{
    CString text;
    GetWindowText(text);
    return text;
}

HICON CDARAMDIChildWnd::GetFrameIcon() const
{
    auto icon = reinterpret_cast<HICON>(const_cast<CDARAMDIChildWnd*>(this)->SendMessage(WM_GETICON, ICON_SMALL, 0));
    return icon ? icon : reinterpret_cast<HICON>(::GetClassLongPtrW(m_hWnd, GCLP_HICONSM));
}

CString CDARAMDIChildWnd::GetDocumentName(CObject** /*ppObj*/)
{
    CDocument* document = const_cast<CDARAMDIChildWnd*>(this)->GetActiveDocument();
    return document ? document->GetTitle() : CString();
}

CRect CDARAMDIChildWnd::RectCoveringClient() const
{
    CRect rect(0, 0, 0, 0);
    HWND client = ::GetParent(m_hWnd);
    if (!client)
        return rect;
    ::GetClientRect(client, &rect);
    ::AdjustWindowRectEx(&rect, GetStyle(), FALSE, GetExStyle());
    return rect;
}

void CDARAMDIChildWnd::RefreshTab()
{
    if (m_pMDIFrame && !m_bToBeDestroyed)
        m_pMDIFrame->GetClientArea().SyncTabs(FALSE);
}

int CDARAMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    m_pMDIFrame = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, GetMDIFrame());
    m_Impl.m_bHasBorder = (lpCreateStruct->style & WS_BORDER) != 0;
    // Children made while the frame shows tabs take the tabbed look at once.
    if (TabsOn() && (GetStyle() & WS_SYSMENU)) {
        ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() & ~kCaptionStyles));
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (!(GetStyle() & WS_SYSMENU)) {
        // The client shows the child only where it ends up. Redrawing off
        // hides a window: one that is hidden already (or frozen by someone
        // else) is left as it is, not shown when redrawing goes back on.
        const HWND client = ::GetParent(m_hWnd);
        const BOOL freeze = client && (::GetWindowLongW(client, GWL_STYLE) & WS_VISIBLE);
        if (freeze)
            ::SendMessageW(client, WM_SETREDRAW, FALSE, 0);
        m_rectOriginal.SetRect(lpCreateStruct->x, lpCreateStruct->y, lpCreateStruct->x + lpCreateStruct->cx,
                               lpCreateStruct->y + lpCreateStruct->cy);
        if (m_pMDIFrame && !GroupsOn()) {
            const CRect rect = RectCoveringClient();
            SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (freeze)
            ::SendMessageW(client, WM_SETREDRAW, TRUE, 0);
    }
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_pMDIFrame && m_pMDIFrame->GetFrameImpl().IsPrintPreview())
        m_pMDIFrame->SendMessage(WM_CLOSE);
    CDARAFrameImpl::AddFrame(this);
    // The caption follows the look once the MDI frame has placed the child.
    PostMessage(CDARAVisualManager::GetChangeMessage());
    return 0;
}

void CDARAMDIChildWnd::OnDestroy()
{
    if (m_pMDIFrame && m_pMDIFrame->GetFrameImpl().IsPrintPreview())
        m_pMDIFrame->SendMessage(WM_CLOSE);
    // A preview shown here goes with the child: the frame must not close it
    // later instead of closing itself.
    for (auto* frame : {m_pMDIFrame, DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, AfxGetMainWnd())})
        if (frame && frame->m_pPrintPreviewFrame == this)
            frame->m_pPrintPreviewFrame = nullptr;
    // A hosted pane goes back to its frame hidden, unless the frame is closing.
    if (CDARADockingControlBar* hosted = GetHostedBar(); hosted && m_pMDIFrame && !m_pMDIFrame->IsClosing()) {
        hosted->ShowWindow(SW_HIDE);
        hosted->SetParent(hosted->GetDockSite() ? hosted->GetDockSite() : m_pMDIFrame);
        hosted->SetMDITabbed(FALSE);
        m_pMDIFrame->GetDockManager()->RememberHiddenBar(hosted);
    }
    m_pHostedBar = nullptr;
    CDARAFrameImpl::RemoveFrame(this);
    // The child's floating bars are top-level windows that would outlive it.
    CObList miniFrames;
    miniFrames.AddTail(const_cast<CObList*>(&m_dockManager.GetMiniFrames()));
    for (POSITION pos = miniFrames.GetHeadPosition(); pos;) {
        auto* mini = static_cast<CDARAMiniFrameWnd*>(miniFrames.GetNext(pos));
        if (mini->GetSafeHwnd())
            mini->DestroyWindow();
    }
    // The bars and the view go while the child's dock manager still knows them.
    for (HWND hwnd = ::GetWindow(m_hWnd, GW_CHILD); hwnd;) {
        const HWND next = ::GetWindow(hwnd, GW_HWNDNEXT);
        if (::GetParent(hwnd) == m_hWnd)
            ::DestroyWindow(hwnd);
        hwnd = next;
    }
    m_pRelatedTabGroup = nullptr;
    CMDIChildWnd::OnDestroy();
}

void CDARAMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    if (m_bToBeDestroyed)
        return;
    m_bIsMinimized = nType == SIZE_MINIMIZED;
    if (IsLookCaption())
        UpdateWindowRegion();
    const BOOL restoredFromMaximized = nType == SIZE_RESTORED && m_bWasMaximized;
    if (nType == SIZE_MINIMIZED || nType == SIZE_MAXIMIZED || restoredFromMaximized) {
        CMDIChildWnd::OnSize(nType, cx, cy);
        if (nType != SIZE_MINIMIZED)
            RecalcLayout();
        // A server active in place takes the caption of a maximised child;
        // the restored child needs it back to be moved or closed. With tabs
        // the child never shows a caption.
        if (restoredFromMaximized && m_pNotifyHook && !TabsOn() && (GetStyle() & kCaptionStyles) != kCaptionStyles)
            ModifyStyle(0, kCaptionStyles, SWP_FRAMECHANGED);
        m_bWasMaximized = nType == SIZE_MAXIMIZED;
    } else {
        // One layout of the bars, after the base has sized the frame.
        m_dockManager.FreezeRecalc(TRUE);
        CMDIChildWnd::OnSize(nType, cx, cy);
        AdjustDockingLayout();
        m_dockManager.FreezeRecalc(FALSE);
    }
    m_captionLook.UpdateCaptionButtons();
}

LRESULT CDARAMDIChildWnd::OnMDIActivate(WPARAM wParam, LPARAM lParam)
{
    const BOOL activate = reinterpret_cast<HWND>(lParam) == m_hWnd;
    if (m_dockManager.GetDockSite())
        m_dockManager.ShowFloatingFrames(activate);
    m_bActive = activate;
    LRESULT result = 0;
    // Activating a tab activates its child, which must not come back here.
    if (!s_bInMDIActivate) {
        s_bInMDIActivate = TRUE;
        result = CMDIChildWnd::OnMDIActivateMessage(wParam, lParam);
        if (activate && m_pMDIFrame)
            m_pMDIFrame->GetClientArea().ActivateChildTab(m_hWnd);
        s_bInMDIActivate = FALSE;
    }
    // An object active in place lays out the frame's bars around itself:
    // the MDI frame lays them out again for the child now in front.
    if (activate && m_pMDIFrame && (m_pMDIFrame->m_pNotifyHook || m_pNotifyHook))
        CDARAGlobalUtils::Instance().ForceAdjustLayout(m_pMDIFrame->GetDockManager(), TRUE);
    return result;
}

void CDARAMDIChildWnd::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct)
{
    CMDIChildWnd::OnStyleChanged(nStyleType, lpStyleStruct);
    if (nStyleType != GWL_STYLE || !((lpStyleStruct->styleOld ^ lpStyleStruct->styleNew) & WS_SYSMENU))
        return;
    CWnd* client = GetParent();
    if (!client)
        return;
    if (!(lpStyleStruct->styleNew & WS_SYSMENU)) {
        // The tabbed look: remember where it was, then cover the client.
        if (!(lpStyleStruct->styleOld & (WS_MINIMIZE | WS_MAXIMIZE))) {
            GetWindowRect(&m_rectOriginal);
            client->ScreenToClient(&m_rectOriginal);
        }
        // Without a caption the look's rounded corners would cut the view.
        RemoveWindowRegion();
        // A child filling the client shows no sunken edge around it.
        if (client->GetExStyle() & WS_EX_CLIENTEDGE)
            client->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        if (!GroupsOn()) {
            const CRect rect = RectCoveringClient();
            if (!rect.IsRectNull())
                SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    if (!GroupsOn() && !(client->GetExStyle() & WS_EX_CLIENTEDGE))
        client->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    if (!GroupsOn() && !m_rectOriginal.IsRectNull())
        SetWindowPos(nullptr, m_rectOriginal.left, m_rectOriginal.top, m_rectOriginal.Width(),
                     m_rectOriginal.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // The caption is back: its buttons, and the look's borders and region.
    m_captionLook.UpdateCaptionButtons();
    UpdateWindowRegion();
}

void CDARAMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CWnd* client = GetParent();
    if (!s_bNoRedrawFreeze && client) {
        // The client shows the change once, not each step of it.
        client->SetRedraw(FALSE);
        CMDIChildWnd::ActivateFrame(nCmdShow);
        client->SetRedraw(TRUE);
        client->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return;
    }
    // A child with the tabbed look fills the client; tab groups size theirs.
    if (!(GetStyle() & WS_SYSMENU))
        nCmdShow = SW_SHOWMAXIMIZED;
    if (GroupsOn())
        nCmdShow = SW_SHOWNORMAL;
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

BOOL CDARAMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_pMDIFrame &&
        CDARAFrameImpl::GetActivePopupMenu())
        return FALSE;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_pRelatedTabGroup &&
        m_pRelatedTabGroup->GetSafeHwnd() && ::GetCapture() == m_pRelatedTabGroup->GetSafeHwnd())
        m_pRelatedTabGroup->PostMessage(WM_CANCELMODE);
    return CMDIChildWnd::PreTranslateMessage(pMsg);
}

void CDARAMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (IsLookCaption() && IsWindowVisible() && !IsZoomed()) {
        CDARAFrameImpl::UpdateTitleRepaintingCaption(*this, [&] { CMDIChildWnd::OnUpdateFrameTitle(bAddToTitle); });
    } else {
        CMDIChildWnd::OnUpdateFrameTitle(bAddToTitle);
    }
    RefreshTab();
}

BOOL CDARAMDIChildWnd::OnGetMinMaxInfo(MINMAXINFO* pMMI)
{
    // With tabs the client area, not the screen, sizes the children.
    return m_pMDIFrame && !TabsOn() && m_pMDIFrame->GetFrameImpl().m_FullScreenMgr.GetMinMaxInfo(pMMI);
}

BOOL CDARAMDIChildWnd::OnNcRButtonUp(UINT nHitTest, CPoint point)
{
    CDARADockingControlBar* hosted = GetHostedBar();
    if (nHitTest != HTCAPTION || !hosted || IsZoomed())
        return FALSE;
    hosted->OnShowControlBarMenu(point);
    return TRUE;
}

LRESULT CDARAMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (m_Impl.HandleSharedMessage(message, wParam, lParam, result))
        return result;
    if (HandleCaptionMessage(message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;
    case WM_GETMINMAXINFO:
        if (OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)))
            return 0;
        break;
    case WM_NCRBUTTONUP:
        if (OnNcRButtonUp(static_cast<UINT>(wParam),
                          CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
            return 0;
        break;
    case WM_SIZING: {
        result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        CRect window;
        GetWindowRect(&window);
        const auto* proposed = reinterpret_cast<const RECT*>(lParam);
        if (proposed && (proposed->right - proposed->left != window.Width() ||
                         proposed->bottom - proposed->top != window.Height()))
            AdjustDockingLayout();
        return result;
    }
    case WM_IDLEUPDATECMDUI:
        // The child's floating bars are not its descendants: they are told here.
        m_dockManager.SendMessageToMiniFrames(WM_IDLEUPDATECMDUI);
        return 0;
    case WM_SETTEXT:
    case WM_SETICON:
        result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        RefreshTab();
        m_Impl.RedrawCaptionMenuBar();
        return result;
    case WM_WINDOWPOSCHANGED:
        result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        // The tab follows whether the child shows.
        if (reinterpret_cast<WINDOWPOS*>(lParam)->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))
            RefreshTab();
        return result;
    default:
        break;
    }
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

// ---- the caption drawn by the look ----

BOOL CDARAMDIChildWnd::IsLookCaption() const
{
    return m_captionLook.IsOwnerDrawCaption() && !m_Impl.m_bIsOleInPlaceActive;
}

BOOL CDARAMDIChildWnd::IsLookNonClient() const
{
    return GetSafeHwnd() && !GroupsOn() && !IsZoomed() && (GetStyle() & WS_CAPTION) == WS_CAPTION &&
           IsLookCaption();
}

void CDARAMDIChildWnd::RemoveWindowRegion()
{
    if (!m_captionLook.m_bIsWindowRgn)
        return;
    m_captionLook.m_bIsWindowRgn = FALSE;
    SetWindowRgn(nullptr, TRUE);
}

void CDARAMDIChildWnd::UpdateWindowRegion()
{
    if (!m_pMDIFrame || !IsLookNonClient()) {
        RemoveWindowRegion();
        return;
    }
    // The size the window has now: a frame change may come without one.
    CRect window;
    GetWindowRect(&window);
    WINDOWPOS pos = {m_hWnd, nullptr, window.left, window.top, window.Width(), window.Height(), SWP_FRAMECHANGED};
    m_captionLook.OnWindowPosChanged(&pos);
}

void CDARAMDIChildWnd::OnChangeVisualManager()
{
    if (!m_pMDIFrame || GroupsOn())
        return;
    if (!IsLookCaption()) {
        // The system's caption: a child's border style never changed, so
        // only the region goes and the system paints its frame again.
        RemoveWindowRegion();
        if (IsWindowVisible())
            RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    m_captionLook.OnChangeVisualManager();
    if (!IsLookNonClient()) {
        RemoveWindowRegion();
        return;
    }
    if (!DARAGlobals().IsDwmCompositionEnabled())
        CDARAVisualManager::GetInstance()->OnNcActivate(this, m_pMDIFrame->MDIGetActive() == this);
}

BOOL CDARAMDIChildWnd::HandleCaptionMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    if (message == CDARAVisualManager::GetChangeMessage()) {
        OnChangeVisualManager();
        return TRUE;
    }
    switch (message) {
    case WM_NCPAINT:
        return IsLookNonClient() && m_captionLook.OnNcPaint();
    case WM_NCACTIVATE:
        if (!m_Impl.OnNcActivate(wParam != 0))
            return FALSE;
        // The MDI client's bookkeeping still runs, without the system
        // painting its caption over the look's.
        SendMessage(WM_SETREDRAW, FALSE);
        result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        SendMessage(WM_SETREDRAW, TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        return TRUE;
    case WM_NCCALCSIZE:
        if (!GroupsOn() && !IsZoomed() && IsLookCaption() && !(GetStyle() & WS_BORDER))
            reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0].top += ::GetSystemMetrics(SM_CYCAPTION);
        return FALSE;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (pos && (pos->flags & SWP_FRAMECHANGED))
            UpdateWindowRegion();
        return FALSE;
    }
    case WM_NCHITTEST:
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return IsLookNonClient() && m_captionLook.HandleCaptionMessage(message, wParam, lParam, result);
    default:
        return FALSE;
    }
}
