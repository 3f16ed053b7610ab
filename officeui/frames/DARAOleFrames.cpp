/*
 * Lets the docking bars of an OLE server live in its container's window during in-place editing.
 * OnCreateControlBars swaps the platform's wrapper of the container's frame for a
 * CDARAOleCntrFrameWnd, which owns a dock manager and turns bar changes into border-space requests
 * made through the in-place frame's active document. The in-place frames share one template that
 * passes messages, keys and commands to m_Impl before the platform base sees them. Activation
 * makes such a frame the top-level one for popup menus, and deactivation or destruction hands that
 * role back.
 */
#include "officeui/frames/DARAOleFrames.h"

#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/frames/DARAPrintPreviewView.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>
#include <vector>

// The DYNAMIC_DOWNCAST checks below use this class information to tell an already wrapped
// container frame from the platform's own.
IMPLEMENT_DYNAMIC(CDARAOleCntrFrameWnd, COleCntrFrameWnd)
IMPLEMENT_DYNCREATE(CDARAOleIPFrameWnd, COleIPFrameWnd)
IMPLEMENT_DYNCREATE(CDARAOleDocIPFrameWnd, COleDocIPFrameWnd)

BEGIN_MESSAGE_MAP(CDARAOleIPFrameWnd, COleIPFrameWnd)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnViewBar)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnViewBar)
    ON_COMMAND_EX(ID_VIEW_REBAR, OnViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateViewBar)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDARAOleDocIPFrameWnd, COleDocIPFrameWnd)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnViewBar)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnViewBar)
    ON_COMMAND_EX(ID_VIEW_REBAR, OnViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateViewBar)
END_MESSAGE_MAP()

namespace {

// A print preview inside the frame takes what the frame's bars leave.
void PlacePreviewView(CFrameWnd& frame, CDARADockManager& manager)
{
    // Other kinds of view are left where the base layout put them, and so is a preview while the
    // manager has no valid preview state.
    CView* view = frame.GetActiveView();
    if (!view || !view->IsKindOf(RUNTIME_CLASS(CDARAPrintPreviewView)) || !manager.IsPrintPreviewValid())
        return;
    const CRect rect = manager.GetInnerRect();
    view->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// ---- the container's frame ----

CDARAOleCntrFrameWnd::~CDARAOleCntrFrameWnd()
{
    // The server's floating bars and the windows it left in the container
    // go with the wrapper; the container's own window stays.
    if (m_dockManager.GetDockSite()) {
        // The walk uses a copy, so a mini frame that leaves the manager's list while it is
        // destroyed cannot spoil the position.
        CObList frames;
        frames.AddTail(const_cast<CObList*>(&m_dockManager.GetMiniFrames()));
        for (POSITION pos = frames.GetHeadPosition(); pos;) {
            auto* mini = static_cast<CWnd*>(frames.GetNext(pos));
            if (mini->GetSafeHwnd())
                mini->DestroyWindow();
        }
    }
    if (m_hWnd) {
        // The server's bars left in the container's frame go too; the
        // container's own windows are not the server's to destroy.
        std::vector<HWND> children;
        // Handles are gathered first because destroying a window inside the walk would break the
        // GW_HWNDNEXT chain. FromHandlePermanent gives null for a window without a permanent
        // object in this module's map, which keeps the container's own children out.
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (DYNAMIC_DOWNCAST(CDARABaseControlBar, CWnd::FromHandlePermanent(child)))
                children.push_back(child);
        // Destroying one bar can take another with it or move it to a new parent, so each handle
        // is checked again just before use.
        for (HWND child : children)
            if (::IsWindow(child) && ::GetParent(child) == m_hWnd)
                ::DestroyWindow(child);
    }
    // Toolbars whose windows went are no longer listed.
    CObList& toolbars = CDARAToolBar::GetAllToolbars();
    for (POSITION pos = toolbars.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the entry is removed, so RemoveAt frees a node the loop has
        // already left.
        POSITION at = pos;
        auto* toolbar = static_cast<CWnd*>(toolbars.GetNext(pos));
        if (!toolbar->GetSafeHwnd() || !::IsWindow(toolbar->GetSafeHwnd()))
            toolbars.RemoveAt(at);
    }
    // With the handle detached, the base destructors have no container window left to destroy.
    if (m_hWnd)
        Detach();
}

BOOL CDARAOleCntrFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    GetDockManager();
    return COleCntrFrameWnd::PreCreateWindow(cs);
}

// The border is negotiated whatever the flags say, and after the removal, so that the request no
// longer counts the bar that left.
void CDARAOleCntrFrameWnd::RemoveControlBarFromDockManager(CDARABaseControlBar* pBar, BOOL bDestroy,
                                                           BOOL bAdjustLayout, BOOL bAutoHide,
                                                           CDARABaseControlBar* pBarReplacement)
{
    CDARADockingFrameOps<COleCntrFrameWnd>::RemoveControlBarFromDockManager(pBar, bDestroy, bAdjustLayout, bAutoHide,
                                                                           pBarReplacement);
    AdjustDockingLayout();
}

void CDARAOleCntrFrameWnd::DockControlBar(CDARABaseControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    CDARADockingFrameOps<COleCntrFrameWnd>::DockControlBar(pBar, nDockBarID, lpRect);
    AdjustDockingLayout();
}

void CDARAOleCntrFrameWnd::RecalcLayout(BOOL bNotify)
{
    if (!m_hWnd)
        return;
    GetDockManager()->ArrangeDockedBars(nullptr);
    GetDockManager()->RecalcAll(bNotify);
    // Negotiated once the bars are placed: asked first, the border space
    // would be the last layout's, and a bar just docked would get none.
    AdjustDockingLayout();
    PlacePreviewView(*this, m_dockManager);
    // The in-place frame comes last, once the container's bars and border have settled.
    if (m_pInPlaceFrame && m_pInPlaceFrame->GetSafeHwnd())
        m_pInPlaceFrame->RecalcLayout(bNotify);
}

BOOL CDARAOleCntrFrameWnd::ShowControlBars(BOOL bShow)
{
    const int shown = GetDockManager()->ShowAllBars(bShow);
    AdjustDockingLayout();
    return shown != 0;
}

// Does nothing without a live in-place frame whose active document is a COleServerDoc. The final
// TRUE says that the border belongs to the frame window and not to a document window. The
// deferred-position handle is not used, since no bar is moved here.
void CDARAOleCntrFrameWnd::AdjustDockingLayout(HDWP /*hdwp*/)
{
    if (!m_pInPlaceFrame || !m_pInPlaceFrame->GetSafeHwnd())
        return;
    if (auto* document = DYNAMIC_DOWNCAST(COleServerDoc, m_pInPlaceFrame->GetActiveDocument()))
        document->OnResizeBorder(nullptr, m_pInPlaceFrame->m_lpFrame, TRUE);
}

// Example: a client area of 800 by 600 with an inner rectangle of (0, 50, 800, 580) gives top 50
// and bottom 20. Against a border 60 high, top stays 50 and bottom is cut to the 10 that remain.
CRect CDARAOleCntrFrameWnd::GetBarBorderWidths(const CRect& border)
{
    if (!m_hWnd || !m_dockManager.GetDockSite())
        return CRect(0, 0, 0, 0);
    // The docked bars lie between the client edges and the inner rectangle
    // the dock manager leaves; only what falls inside the border counts.
    CRect client;
    GetClientRect(&client);
    // An empty inner rectangle counts as no docked bars, so all four widths come out as zero.
    CRect inner = m_dockManager.GetInnerRect();
    if (inner.IsRectEmpty())
        inner = client;
    CRect widths(inner.left - client.left, inner.top - client.top, client.right - inner.right,
                 client.bottom - inner.bottom);
    // The floor of zero matters to std::clamp, whose upper bound must not lie below its lower one.
    const LONG width = std::max(0L, static_cast<LONG>(border.Width()));
    const LONG height = std::max(0L, static_cast<LONG>(border.Height()));
    // Left and top claim their space first and the opposite sides get at most the rest, so two
    // facing widths never add up to more than the border.
    widths.left = std::clamp(widths.left, 0L, width);
    widths.right = std::clamp(widths.right, 0L, width - widths.left);
    widths.top = std::clamp(widths.top, 0L, height);
    widths.bottom = std::clamp(widths.bottom, 0L, height - widths.top);
    return widths;
}

LRESULT CDARAOleCntrFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base handles the new size first, so the negotiation sees the finished layout. A
    // minimized frame has no client area to share out.
    if (message == WM_SIZE) {
        const LRESULT result = COleCntrFrameWnd::WindowProc(message, wParam, lParam);
        if (wParam != SIZE_MINIMIZED)
            AdjustDockingLayout();
        return result;
    }
    // During WM_SIZING the window still has its old size and lParam holds the proposed one. The
    // rectangle is read after the base call, which may have changed it. Going from 800 by 600 to
    // 810 by 600 negotiates; an unchanged size does not.
    if (message == WM_SIZING) {
        CRect before;
        GetWindowRect(&before);
        const LRESULT result = COleCntrFrameWnd::WindowProc(message, wParam, lParam);
        const auto* rect = reinterpret_cast<const RECT*>(lParam);
        if (rect && (rect->right - rect->left != before.Width() || rect->bottom - rect->top != before.Height()))
            AdjustDockingLayout();
        return result;
    }
    // In-place frames send this message here from their own idle update, which is how bars docked
    // in the container's window get theirs.
    if (message == WM_IDLEUPDATECMDUI && m_dockManager.GetDockSite()) {
        const LRESULT result = COleCntrFrameWnd::WindowProc(message, wParam, lParam);
        m_dockManager.SendMessageToMiniFrames(WM_IDLEUPDATECMDUI);
        // The server's docked bars update their buttons too.
        for (POSITION pos = m_dockManager.GetBarList().GetHeadPosition(); pos;) {
            auto* bar = static_cast<CWnd*>(m_dockManager.GetBarList().GetNext(pos));
            if (bar->GetSafeHwnd())
                bar->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return result;
    }
    return COleCntrFrameWnd::WindowProc(message, wParam, lParam);
}

// ---- the in-place frames ----

template <class TBase>
BOOL CDARAOleIPFrameImpl<TBase>::OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* /*pWndDoc*/)
{
    // A frame that is already wrapped is kept, so repeated calls do not stack wrappers or lose the
    // dock manager.
    if (!pWndFrame || DYNAMIC_DOWNCAST(CDARAOleCntrFrameWnd, pWndFrame))
        return TRUE;
    auto* old = DYNAMIC_DOWNCAST(COleCntrFrameWnd, pWndFrame);
    if (!old)
        return TRUE;
    // The container's window changes wrapper: the platform's goes, the
    // library's (with its dock manager) takes the window.
    const HWND hwnd = old->Detach();
    // One wrapper replaces the old object in both roles when the container uses a single frame as
    // main and document frame. Both pointers are changed before the delete, so neither is left
    // dangling. The object passed in is gone afterwards: callers must take the frame from
    // m_pMainFrame.
    auto* wrapper = new CDARAOleCntrFrameWnd(this);
    if (this->m_pMainFrame == old)
        this->m_pMainFrame = wrapper;
    if (this->m_pDocFrame == old)
        this->m_pDocFrame = wrapper;
    delete old;
    if (hwnd)
        wrapper->Attach(hwnd);
    // Bound after Attach, so that the manager meets a wrapper that already has its window.
    wrapper->GetDockManager();
    return TRUE;
}

template <class TBase>
BOOL CDARAOleIPFrameImpl<TBase>::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                                            CCreateContext* pContext)
{
    m_Impl.m_nIDDefaultResource = nIDResource;
    m_Impl.LoadToolbarParameters();
    return TBase::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

template <class TBase>
void CDARAOleIPFrameImpl<TBase>::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    GetDockManager();
    // The base call is handed over as a callback, so m_Impl decides when it runs relative to its
    // own work on the bars. The layout follows once both are done.
    m_Impl.SetPreviewMode(bPreview, pState, [&] { TBase::OnSetPreviewMode(bPreview, pState); });
    RecalcLayout();
}

template <class TBase>
void CDARAOleIPFrameImpl<TBase>::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    if (dwData == 0 && m_bContextHelp) {
        CDARAFrameImpl::RunContextHelp(this, m_bContextHelp, [this] { this->OnContextHelp(); });
        return;
    }
    TBase::WinHelp(dwData, nCmd);
}

template <class TBase>
BOOL CDARAOleIPFrameImpl<TBase>::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Set before the window exists, so messages that arrive during creation already find the
    // manager through m_Impl.
    m_Impl.m_pDockManager = &m_dockManager;
    return TBase::PreCreateWindow(cs);
}

template <class TBase>
BOOL CDARAOleIPFrameImpl<TBase>::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_KEYDOWN:
        // Help keys skip the keyboard handling and go on to the base.
        if (!CDARAFrameImpl::IsHelpKey(pMsg) && m_Impl.ProcessKeyboard(static_cast<int>(pMsg->wParam)))
            return TRUE;
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        // Double clicks are clicks too while a popup menu is open here.
        CPoint point(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
        // The casts to short keep negative coordinates, which occur left of or above the client
        // area: a low word of 0xFFF6 is -10, not 65526.
        if (pMsg->hwnd)
            ::ClientToScreen(pMsg->hwnd, &point);
        // Handling the click can destroy the window it was meant for. The message then counts as
        // consumed, so it is not passed on with a dead handle.
        if (m_Impl.ProcessMouseClick(pMsg->message, point, pMsg->hwnd) || (pMsg->hwnd && !::IsWindow(pMsg->hwnd)))
            return TRUE;
        break;
    }
    case WM_MOUSEWHEEL:
        break;
    default:
        if (m_Impl.PreTranslateMouse(pMsg))
            return TRUE;
        break;
    }
    return TBase::PreTranslateMessage(pMsg);
}

template <class TBase>
BOOL CDARAOleIPFrameImpl<TBase>::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_Impl.OnFrameCommand(wParam))
        return TRUE;
    // FALSE reports the command as not handled, and the base never gets to route it.
    if (CDARAToolBar::s_bCustomizing)
        return FALSE;
    return TBase::OnCommand(wParam, lParam);
}

template <class TBase>
void CDARAOleIPFrameImpl<TBase>::RecalcLayout(BOOL bNotify)
{
    TBase::RecalcLayout(bNotify);
    // A flag still set after the base call means an outer layout is running, and that one will
    // finish the work.
    if (this->m_bInRecalcLayout || !m_dockManager.GetDockSite())
        return;
    // Moving bars can ask for another layout; the flag makes such a nested request stop at the
    // test above.
    this->m_bInRecalcLayout = TRUE;
    if (ArrangesOwnBars())
        m_dockManager.ArrangeDockedBars(nullptr);
    m_dockManager.RecalcAll(bNotify);
    PlacePreviewView(*this, m_dockManager);
    this->m_bInRecalcLayout = FALSE;
}

template <class TBase>
BOOL CDARAOleIPFrameImpl<TBase>::ShowControlBars(BOOL bShow)
{
    const int shown = GetDockManager()->ShowAllBars(bShow);
    AdjustDockingLayout();
    return shown != 0;
}

template <class TBase>
void CDARAOleIPFrameImpl<TBase>::AdjustDockingLayout(HDWP hdwp)
{
    // Unlike the container's wrapper, this frame negotiates nothing and places the bars directly,
    // within the caller's deferred positioning if there is one.
    GetDockManager()->ArrangeDockedBars(hdwp);
}

template <class TBase>
void CDARAOleIPFrameImpl<TBase>::ClosePopup()
{
    // SendMessage returns only after the popup has processed the close, so callers can go on with
    // teardown.
    if (CWnd* popup = CDARAFrameImpl::GetActivePopupMenu())
        popup->SendMessage(WM_CLOSE);
}

template <class TBase>
void CDARAOleIPFrameImpl<TBase>::RestorePreviousTopLevel()
{
    // If another frame has taken the role meanwhile, it keeps it.
    if (CDARAFrameImpl::GetTopLevelFrameOverride() != this)
        return;
    // The previous frame is remembered by handle, not by pointer: once it is destroyed the lookup
    // gives null, and the override is cleared.
    CFrameWnd* previous = m_hwndPrevTopLevel ? DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(m_hwndPrevTopLevel))
                                             : nullptr;
    CDARAFrameImpl::SetTopLevelFrameOverride(previous);
}

template <class TBase>
void CDARAOleIPFrameImpl<TBase>::OnActivated(UINT nState)
{
    if (nState == WA_INACTIVE) {
        // The plain in-place frame leaves the menu alone while toolbars are customized.
        if (!CDARAToolBar::s_bCustomizing || !this->IsKindOf(RUNTIME_CLASS(CDARAOleIPFrameWnd)))
            m_Impl.DeactivateMenu();
        ClosePopup();
        RestorePreviousTopLevel();
        return;
    }
    if (nState == WA_CLICKACTIVE)
        this->UpdateWindow();
    // Popup menus and toolbars now address this frame.
    CFrameWnd* current = CDARAFrameImpl::GetTopLevelFrameOverride();
    // Without this test, a second activation would record the frame as its own predecessor, and
    // the role could not be handed back.
    if (current != this) {
        m_hwndPrevTopLevel = current ? current->GetSafeHwnd() : nullptr;
        CDARAFrameImpl::SetTopLevelFrameOverride(this);
    }
}

template <class TBase>
LRESULT CDARAOleIPFrameImpl<TBase>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A message the shared handling takes ends here, so the cases below and the base do not see
    // it.
    if (m_Impl.HandleSharedMessage(message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_ACTIVATE:
        result = TBase::WindowProc(message, wParam, lParam);
        OnActivated(LOWORD(wParam));
        return result;
    case WM_CLOSE:
        m_Impl.OnCloseFrame();
        break;
    case WM_COMMAND:
        // A zero lParam means a menu or accelerator; a control's notification with the same id
        // goes to the base.
        if (LOWORD(wParam) == ID_CONTEXT_HELP && lParam == 0) {
            CDARAFrameImpl::RunContextHelp(this, m_bContextHelp, [this] { this->OnContextHelp(); });
            return 0;
        }
        break;
    case WM_IDLEUPDATECMDUI: {
        // After the frame's own update (the shared handling told the mini
        // frames), the container's wrapper updates the bars docked there.
        result = TBase::WindowProc(message, wParam, lParam);
        if (auto* wrapper = DYNAMIC_DOWNCAST(CDARAOleCntrFrameWnd, this->m_pMainFrame); wrapper && wrapper->GetSafeHwnd())
            wrapper->SendMessage(WM_IDLEUPDATECMDUI);
        return result;
    }
    // The popup and the top-level role are dealt with while the handle is still valid, and the
    // bars go before the base finishes the destruction.
    case WM_DESTROY:
        ClosePopup();
        RestorePreviousTopLevel();
        m_Impl.DeactivateMenu();
        m_Impl.DestroyMainFrame(m_dockManager);
        break;
    default:
        break;
    }
    return TBase::WindowProc(message, wParam, lParam);
}

// The template's bodies are in this source file, so each platform base needs an explicit
// instantiation here to link.
template class CDARAOleIPFrameImpl<COleIPFrameWnd>;
template class CDARAOleIPFrameImpl<COleDocIPFrameWnd>;
