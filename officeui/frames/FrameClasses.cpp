/*
 * The code is the frame window's side of docking: it turns window messages into calls on the dock
 * manager and on m_Impl, and fits the view into what the bars leave free. RecalcLayout is the full
 * pass and AdjustDockingLayout the lighter one; both come to AdjustClientArea, which must run
 * after the bars are placed because it reads the manager's inner rectangle. In many handlers
 * m_Impl is asked first and the CFrameWnd base runs only if the message was not taken. Where
 * m_Impl has to work around the base call, it receives that call as a lambda.
 */
#include "officeui/frames/DARAFrameWnd.h"

#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolBar.h"

#include "classlib/OleDocument.h"



IMPLEMENT_DYNCREATE(CDARAFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CDARAFrameWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_GETMINMAXINFO()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_EXITSIZEMOVE()
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnViewBar)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnViewBar)
    ON_COMMAND_EX(ID_VIEW_REBAR, OnViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateViewBar)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
END_MESSAGE_MAP()

void CDARAFrameWnd::RecalcLayout(BOOL bNotify)
{
    // Placing windows can send messages that lead back here, so a nested call returns at once and
    // the outer pass finishes the work.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    const BOOL wasInPlaceActive = m_Impl.TrackInPlaceItem(GetInPlaceActiveItem());
    if (!m_bIsMinimized) {
        CDARADockManager* manager = GetDockManager();
        CView* view = GetActiveView();
        // The cases are tried in order. Without a preview or hook the manager places the bars;
        // otherwise the preview is tried, then the hook if bNotify is set. A hook with bNotify
        // FALSE and no preview laid out ends in the base layout.
        if (!manager->IsPrintPreviewValid() && !m_pNotifyHook) {
            manager->RecalcAll(bNotify);
            AdjustClientArea();
        } else if (CDARAFrameImpl::LayoutPrintPreview(*manager, this, view, bNotify)) {
            // The preview is laid out.
        } else if (bNotify && m_pNotifyHook) {
            m_pNotifyHook->OnRecalcLayout();
            AdjustClientArea();
        } else {
            // The guard is lifted before the base runs, so a RecalcLayout that arrives during the
            // base's own pass is carried out instead of dropped.
            m_bInRecalcLayout = FALSE;
            CFrameWnd::RecalcLayout(bNotify);
            AdjustClientArea();
        }
    }
    m_bInRecalcLayout = FALSE;
    m_Impl.OnInPlaceStateChanged(wasInPlaceActive);
}

void CDARAFrameWnd::AdjustDockingLayout(HDWP hdwp)
{
    if (CDARADockManager::s_bLayoutSuspended)
        return;
    GetDockManager()->ArrangeDockedBars(hdwp);
    AdjustClientArea();
    // With a hook the full pass follows, so that OnRecalcLayout can be reached. When this is
    // itself called from inside RecalcLayout, the guard there stops the recursion.
    if (GetSafeHwnd() && m_pNotifyHook)
        RecalcLayout();
}

void CDARAFrameWnd::AdjustClientArea()
{
    CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (!view)
        return;
    CRect rect;
    // With no bars the whole client area is free. The border is then taken off each side: an inner
    // rectangle of (0, 50, 800, 600) with borders of 2 gives (2, 52, 798, 598).
    if (GetDockManager()->GetBarList().IsEmpty())
        GetClientRect(&rect);
    else
        rect = GetDockManager()->GetInnerRect();
    rect.left += m_rectBorder.left;
    rect.top += m_rectBorder.top;
    rect.right -= m_rectBorder.right;
    rect.bottom -= m_rectBorder.bottom;
    view->CalcWindowRect(&rect, CWnd::adjustBorder);
    // Styles are only added here. Splitters and form views do not get WS_CLIPCHILDREN, but keep it
    // if they already have it.
    DWORD add = WS_CLIPSIBLINGS;
    if (!view->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) && !view->IsKindOf(RUNTIME_CLASS(CFormView)))
        add |= WS_CLIPCHILDREN;
    view->ModifyStyle(0, add);
    // The view goes to the bottom of the Z order so that sibling bars stay above it, and the focus
    // does not move.
    view->SetWindowPos(&CWnd::wndBottom, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
}

BOOL CDARAFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder)
{
    switch (nBorderCmd) {
    case BORDER_GET:
        // The base answers first, but its rectangle is then replaced by the area inside the docked
        // bars. A border request is granted without looking at its size.
        CFrameWnd::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
        if (lpRectBorder)
            *lpRectBorder = GetDockManager()->GetInnerRect();
        return TRUE;
    case BORDER_REQUEST:
        return TRUE;
    default:
        return CFrameWnd::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
    }
}

BOOL CDARAFrameWnd::ShowControlBars(BOOL bShow)
{
    const int shown = GetDockManager()->ShowAllBars(bShow);
    AdjustDockingLayout();
    return shown != 0;
}

BOOL CDARAFrameWnd::AddControlBar(CDARABaseControlBar* pBar, BOOL bTail)
{
    m_Impl.OnAddControlBar(pBar);
    return GetDockManager()->AddControlBar(pBar, bTail);
}

void CDARAFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    m_Impl.OnFrameSize();
    if (OnSizeOfKind(nType, cx, cy))
        return;
    // An ordinary resize places the bars once, after the base.
    CDARADockManager* manager = GetDockManager();
    // The base's OnSize leads to RecalcLayout, which would place the bars a first time. The freeze
    // must be released on every path, so put no return between the two calls.
    manager->FreezeRecalc(TRUE);
    CFrameWnd::OnSize(nType, cx, cy);
    AdjustDockingLayout();
    manager->FreezeRecalc(FALSE);
}

BOOL CDARAFrameWnd::OnViewBar(UINT nID)
{
    return OnViewBarCmdMsg(nID, CN_COMMAND, nullptr, FALSE);
}

void CDARAFrameWnd::OnUpdateViewBar(CCmdUI* pCmdUI)
{
    // If no bar answers to the identifier, routing goes on so that another handler can update the
    // item.
    if (!OnViewBarCmdMsg(pCmdUI->m_nID, CN_UPDATE_COMMAND_UI, pCmdUI, FALSE))
        pCmdUI->ContinueRouting();
}

BOOL CDARAFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // The manager is handed over before RestorePosition, which gets cs while the window does not
    // exist yet and so can still change where it is created.
    m_Impl.m_pDockManager = GetDockManager();
    m_Impl.RestorePosition(cs);
    return CFrameWnd::PreCreateWindow(cs);
}

int CDARAFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    m_captionLook.m_bHasBorder = (lpCreateStruct->style & WS_BORDER) != 0;
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_Impl.OnCreateFrame(*lpCreateStruct);
    UpdateFrameRegion();
    return 0;
}

void CDARAFrameWnd::OnDestroy()
{
    m_Impl.DestroyMainFrame(m_dockManager);
    CFrameWnd::OnDestroy();
}

void CDARAFrameWnd::OnClose()
{
    // Closing while a preview shows closes the preview only.
    if (m_pPrintPreviewFrame) {
        CFrameWnd* preview = m_pPrintPreviewFrame;
        // The pointer is cleared before the synchronous SendMessage, so a close arriving meanwhile
        // does not send the command again, and the next WM_CLOSE closes the frame itself.
        m_pPrintPreviewFrame = nullptr;
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        return;
    }
    if (!GetDockManager()->IsPrintPreviewValid())
        m_bClosing = TRUE;
    if (COleClientItem* item = GetInPlaceActiveItem())
        item->Deactivate();
    // The state is saved while the bars still exist.
    m_Impl.OnCloseFrame();
    CFrameWnd::OnClose();
}

void CDARAFrameWnd::OnGetMinMaxInfo(MINMAXINFO* pMMI)
{
    m_Impl.GetMinMaxInfo(pMMI, [this] { Default(); });
}

void CDARAFrameWnd::OnSizing(UINT nSide, LPRECT lpRect)
{
    CFrameWnd::OnSizing(nSide, lpRect);
    AdjustDockingLayout();
}

void CDARAFrameWnd::OnExitSizeMove()
{
    RecalcLayout();
}

void CDARAFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    if (!look || !look->IsOwnerDrawCaption() || m_Impl.m_bIsOleInPlaceActive || !IsWindowVisible() ||
        m_Impl.IsRibbonInCaption()) {
        CFrameWnd::OnUpdateFrameTitle(bAddToTitle);
        return;
    }
    CDARAFrameImpl::UpdateTitleRepaintingCaption(*this, [&] { CFrameWnd::OnUpdateFrameTitle(bAddToTitle); });
}

BOOL CDARAFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    return m_Impl.LoadFrame(nIDResource, [&] {
        return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
    });
}

void CDARAFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // The top-level frame closes the preview instead of itself meanwhile.
    CFrameWnd* top = CDARAFrameImpl::GetTopLevelFrameOverride();
    // An override set in CDARAFrameImpl wins over the real top-level frame. If the frame found is
    // not a CDARAFrameWnd, no preview frame is recorded.
    if (!top)
        top = GetTopLevelFrame();
    if (auto* frame = DYNAMIC_DOWNCAST(CDARAFrameWnd, top))
        frame->SetPrintPreviewFrame(bPreview ? this : nullptr);
    GetDockManager();
    m_Impl.SetPreviewMode(bPreview, pState, [&] { CFrameWnd::OnSetPreviewMode(bPreview, pState); });
    AdjustDockingLayout();
    RecalcLayout();
    // Posted rather than sent, so it is handled only after this switch of mode has returned.
    if (m_Impl.IsRibbonInCaption())
        PostMessage(DARAFrameMessages().m_uiPostSetPreviewFrame, bPreview ? 1 : 0, 0);
}

BOOL CDARAFrameWnd::ShowPopupMenu(CWnd* pPopup)
{
    if (!m_Impl.OnShowPopupMenu(pPopup))
        return FALSE;
    // A popup that already counts as shown succeeds without OnShowPopupMenu being asked.
    return CDARAFrameImpl::IsPopupMenuShown(pPopup) || OnShowPopupMenu(pPopup);
}

void CDARAFrameWnd::OnClosePopupMenu(CWnd* pPopup)
{
    m_Impl.OnClosePopupMenu(pPopup, TRUE);
}

BOOL CDARAFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_Impl.PreTranslateMenuKeys(pMsg))
        return TRUE;
    switch (pMsg->message) {
    case WM_KEYDOWN: {
        // Stays TRUE unless ProcessKeyboard clears it. Returning FALSE then skips the base's
        // accelerators but still lets the key be dispatched to the focused control.
        BOOL keepTranslating = TRUE;
        if (!CDARAFrameImpl::IsHelpKey(pMsg) &&
            m_Impl.ProcessKeyboard(static_cast<int>(pMsg->wParam), &keepTranslating))
            return TRUE;
        if (pMsg->wParam == VK_ESCAPE && m_Impl.OnEscapeKey())
            return TRUE;
        // With a toolbar control focused, accelerators are not translated.
        return keepTranslating ? CFrameWnd::PreTranslateMessage(pMsg) : FALSE;
    }
    default:
        if (m_Impl.PreTranslateMouse(pMsg))
            return TRUE;
        break;
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CDARAFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_Impl.OnFrameCommand(wParam))
        return TRUE;
    // While toolbars are being customized, a command that m_Impl did not take is not carried out.
    if (CDARAToolBar::s_bCustomizing)
        return FALSE;
    return CFrameWnd::OnCommand(wParam, lParam);
}


LRESULT CDARAFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message is not used up here; it still goes through the shared handling and the base
    // below.
    if (message == CDARAVisualManager::GetChangeMessage())
        UpdateFrameRegion();
    LRESULT result = 0;
    if (m_Impl.HandleSharedMessage(message, wParam, lParam, result))
        return result;
    // The base runs first, so the caption is redrawn with the new text or icon already set.
    result = CFrameWnd::WindowProc(message, wParam, lParam);
    if (message == WM_SETTEXT || message == WM_SETICON)
        m_Impl.RedrawCaptionMenuBar();
    // Losing activation closes menu mode, except during customizing. Activation by a click paints
    // pending areas at once; activation by other means does nothing more.
    if (message == WM_ACTIVATE) {
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (!CDARAToolBar::s_bCustomizing)
                m_Impl.DeactivateMenu();
        }
        else if (LOWORD(wParam) == WA_CLICKACTIVE)
            UpdateWindow();
    }
    return result;
}
