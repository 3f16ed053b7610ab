// The MDI child's own layout: its docked bars, the view or the pane it
// shows as a tabbed document, and docking through its dock manager.
#include "officeui/frames/DARAMDIChildWnd.h"

#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/frames/DARAFrameWnd.h"

#include "classlib/OleDocument.h"

// Picks one of four layouts. Normally the bars are arranged first, then the view or hosted pane. A
// print preview view fills what the bars leave, and an object active in place in the front child
// keeps the view at full client size. In the remaining cases only the pane is placed again. A
// minimised child lays out nothing.
void CDARAMDIChildWnd::RecalcLayout(BOOL bNotify)
{
    // Moving child windows can lead back here. A nested call returns at once and is not repeated
    // later.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    if (!m_bIsMinimized) {
        CView* view = GetActiveView();
        if (!m_dockManager.IsPrintPreviewValid() && !m_pNotifyHook) {
            ArrangeBars(bNotify);
            AdjustClientArea();
        } else if (view && view->IsKindOf(RUNTIME_CLASS(CPreviewView))) {
            // The preview takes what the bars leave; no border of a server
            // in place applies to it.
            ArrangeBars(bNotify);
            CRect rect;
            GetClientRect(&rect);
            if (HasDockedBars())
                rect = m_dockManager.GetInnerRect();
            view->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (view && IsInPlaceFront()) {
            // The server's bars go where its frame hook puts them; the view
            // stays under them at full size.
            if (bNotify)
                if (COleClientItem* item = InPlaceActiveItem(view))
                    if (item->m_pInPlaceFrame)
                        item->m_pInPlaceFrame->OnRecalcLayout();
            // The size comes from the frame that directly holds the view, or from this child when
            // the view has no parent frame.
            CFrameWnd* viewFrame = view->GetParentFrame();
            CRect client;
            (viewFrame ? static_cast<CWnd*>(viewFrame) : this)->GetClientRect(&client);
            view->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            // Reached without a view, or when this child is not in front. The bars stay as they
            // were last arranged.
            AdjustClientArea();
        }
    }
    m_bInRecalcLayout = FALSE;
}

BOOL CDARAMDIChildWnd::HasDockedBars() const
{
    // GetInnerRect is used only when this is true; otherwise callers take the whole client
    // rectangle.
    return m_dockManager.GetDockSite() && !m_dockManager.GetBarList().IsEmpty();
}

void CDARAMDIChildWnd::ArrangeBars(BOOL bNotify)
{
    if (HasDockedBars())
        m_dockManager.RecalcAll(bNotify);
}

BOOL CDARAMDIChildWnd::IsInPlaceFront()
{
    CFrameWnd* parent = GetParentFrame();
    // OnMDIActivate sets m_bActive, so the parent frame's record and the child's own must agree.
    return parent && parent->GetActiveFrame() == this && m_bActive;
}

COleClientItem* CDARAMDIChildWnd::InPlaceActiveItem(CView* view)
{
    // A document that is not a COleDocument gives null, and RecalcLayout then notifies no server.
    auto* document = DYNAMIC_DOWNCAST(COleDocument, view->GetDocument());
    return document ? document->GetInPlaceActiveItem(view) : nullptr;
}

void CDARAMDIChildWnd::AdjustDockingLayout(HDWP hdwp)
{
    if (CDARADockManager::s_bLayoutSuspended)
        return;
    // Bars go first because the pane takes the rectangle they leave.
    if (m_dockManager.GetDockSite())
        m_dockManager.ArrangeDockedBars(hdwp);
    AdjustClientArea();
}

void CDARAMDIChildWnd::AdjustClientArea()
{
    CWnd* pane = nullptr;
    // A hosted pane replaces the view only while it is marked as tabbed.
    if (CDARADockingControlBar* hosted = GetHostedBar(); hosted && hosted->IsMDITabbed())
        pane = hosted;
    else
        pane = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (!pane)
        return;
    DWORD add = WS_CLIPSIBLINGS;
    if (!pane->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) && !pane->IsKindOf(RUNTIME_CLASS(CFormView)))
        add |= WS_CLIPCHILDREN;
    // The clipping styles are set even while layout is suspended; only the move below is skipped.
    pane->ModifyStyle(0, add);
    if (CDARADockManager::s_bLayoutSuspended)
        return;
    CRect rect;
    if (HasDockedBars())
        rect = m_dockManager.GetInnerRect();
    else
        GetClientRect(&rect);
    // m_rectBorder holds a width for each side, not a position. An inner rectangle of (0, 30, 400,
    // 300) with borders 2, 24, 2, 0 becomes (2, 54, 398, 300), which is 396 by 246.
    rect.left += m_rectBorder.left;
    rect.top += m_rectBorder.top;
    rect.right -= m_rectBorder.right;
    rect.bottom -= m_rectBorder.bottom;
    // The pane goes to the bottom of the z-order, so with WS_CLIPSIBLINGS it does not paint over
    // the bars.
    pane->SetWindowPos(&CWnd::wndBottom, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
}

void CDARAMDIChildWnd::AttachBar(CDARADockingControlBar* pBar)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    m_pHostedBar = pBar;
    // Called before SetParent, while the pane still has its old parent.
    pBar->OnBeforeChangeParent(this);
    pBar->EnableGripper(FALSE);
    pBar->SetParent(this);
    pBar->ShowWindow(SW_SHOW);
    pBar->SetMDITabbed(TRUE);
    if (m_pMDIFrame)
        m_pMDIFrame->GetDockManager()->ForgetHiddenBar(pBar);
    // Needed last: until SetMDITabbed has run, AdjustClientArea would choose the view instead of
    // this pane.
    AdjustClientArea();
}

CDARADockingControlBar* CDARAMDIChildWnd::GetHostedBar() const
{
    if (!m_pHostedBar || !m_hWnd)
        return nullptr;
    // The stored pointer may outlive its pane, so it is only compared with the direct children's
    // permanent objects and not dereferenced.
    for (HWND hwnd = ::GetWindow(m_hWnd, GW_CHILD); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT))
        if (CWnd::FromHandlePermanent(hwnd) == m_pHostedBar)
            return m_pHostedBar;
    return nullptr;
}

CDARADockingControlBar* CDARAMDIChildWnd::DetachBar()
{
    // Looked up before the pointer is cleared, since GetHostedBar reads it. The pane keeps its
    // parent window and its tabbed mark; changing them is left to the caller.
    CDARADockingControlBar* bar = GetHostedBar();
    m_pHostedBar = nullptr;
    return bar;
}

BOOL CDARAMDIChildWnd::AddControlBar(CDARABaseControlBar* pBar, BOOL bTail)
{
    return GetDockManager()->AddControlBar(pBar, bTail);
}

void CDARAMDIChildWnd::DockControlBar(CDARABaseControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    if (!pBar)
        return;
    DWORD style = pBar->GetControlBarStyle();
    // The style is reduced before CanFloat is asked below.
    if ((style & DARA_CBRS_FLOAT) && !s_bEnableFloatingBars) {
        style &= ~DARA_CBRS_FLOAT;
        pBar->SetControlBarStyle(style);
    }
    if (pBar->CanBeResized() || pBar->CanFloat()) {
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        GetDockManager()->DockControlBar(pBar, nDockBarID, lpRect);
    } else {
        // The requested dock bar and rectangle are not used here.
        AddControlBar(pBar, TRUE);
    }
}


BOOL CDARAMDIChildWnd::InsertControlBar(CDARABaseControlBar* pControlBar, CDARABaseControlBar* pTarget, BOOL bAfter)
{
    return GetDockManager()->InsertControlBar(pControlBar, pTarget, bAfter);
}

void CDARAMDIChildWnd::RemoveControlBarFromDockManager(CDARABaseControlBar* pBar, BOOL bDestroy, BOOL bAdjustLayout,
                                                       BOOL bAutoHide, CDARABaseControlBar* pBarReplacement)
{
    GetDockManager()->RemoveControlBar(pBar, bDestroy, bAdjustLayout, bAutoHide, pBarReplacement);
}

CDARABaseControlBar* CDARAMDIChildWnd::ControlBarFromPoint(CPoint point, int nSensitivity, bool bExactBar,
                                                           CRuntimeClass* pRTCBarType) const
{
    return m_dockManager.GetDockSite() ? m_dockManager.BarFromPoint(point, nSensitivity, bExactBar, pRTCBarType)
                                       : nullptr;
}

BOOL CDARAMDIChildWnd::IsPointNearDockBar(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const
{
    return m_dockManager.GetDockSite() && m_dockManager.IsPointNearDockSite(point, dwBarAlignment, bOuterEdge);
}

BOOL CDARAMDIChildWnd::OnMoveMiniFrame(CDARAMiniFrameWnd* pFrame)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    return pFrame && GetDockManager()->TrackMiniFrameMove(pFrame, cursor);
}

void CDARAMDIChildWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // WM_CLOSE to the MDI frame closes this preview first.
    auto* frame = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, AfxGetMainWnd());
    // The main window may not be an MDI frame of this library. OnDestroy clears the pointer in
    // both candidates for the same reason.
    if (!frame)
        frame = m_pMDIFrame;
    if (frame)
        frame->m_pPrintPreviewFrame = bPreview ? this : nullptr;
    // The frame implementation has no dock manager in a child: the child's
    // own hides and restores its bars.
    GetDockManager()->SetPrintPreviewMode(bPreview);
    m_Impl.SetPreviewMode(bPreview, pState, [&] { CMDIChildWnd::OnSetPreviewMode(bPreview, pState); });
    // This arranges the bars and the ordinary pane; RecalcLayout then places the preview view, if
    // one is active.
    AdjustDockingLayout();
    RecalcLayout();
}
