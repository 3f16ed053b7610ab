#include "officeui/frames/DARAFrameWnd.h"

IMPLEMENT_DYNCREATE(CDARAFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CDARAMDIFrameWnd, CMDIFrameWnd)
IMPLEMENT_DYNAMIC(CDARABaseTabWnd, CDARAWnd)
IMPLEMENT_DYNCREATE(CDARATabWnd, CDARABaseTabWnd)
IMPLEMENT_DYNAMIC(CDARATasksPane, CDARADockingControlBar)
IMPLEMENT_DYNAMIC(CDARAToolBoxEx, CDARATasksPane)

BEGIN_MESSAGE_MAP(CDARAFrameWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

BOOL CDARAFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    m_Impl.m_pDockManager = &m_dockManager;
    m_Impl.RestorePosition(cs);
    return CFrameWnd::PreCreateWindow(cs);
}

int CDARAFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    m_Impl.m_bHasBorder = (lpCreateStruct->style & WS_BORDER) != 0;
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CDARAFrameImpl::AddFrame(this);
    return 0;
}

void CDARAFrameWnd::OnDestroy()
{
    CDARAFrameImpl::RemoveFrame(this);
    CFrameWnd::OnDestroy();
}

void CDARAFrameWnd::OnClose()
{
    // The state is saved while the bars still exist.
    m_Impl.OnCloseFrame();
    CFrameWnd::OnClose();
}

void CDARAFrameWnd::OnGetMinMaxInfo(MINMAXINFO* pMMI)
{
    if (!m_Impl.m_FullScreenMgr.GetMinMaxInfo(pMMI))
        Default();
}

void CDARAFrameWnd::RecalcLayout(BOOL bNotify)
{
    if (m_bInRecalcLayout)
        return;
    if (!GetDockManager()->GetBarList().IsEmpty()) {
        m_bInRecalcLayout = TRUE;
        CDARADockManager* manager = GetDockManager();
        manager->ArrangeDockedBars(nullptr);
        // The view takes what the bars leave.
        if (CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST)) {
            const CRect inner = manager->GetInnerRect();
            view->SetWindowPos(nullptr, inner.left, inner.top, inner.Width(), inner.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        }
        m_bInRecalcLayout = FALSE;
        return;
    }
    CFrameWnd::RecalcLayout(bNotify);
}
