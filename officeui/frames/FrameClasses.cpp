#include "officeui/frames/DARAFrameWnd.h"

IMPLEMENT_DYNCREATE(CDARAFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CDARAMDIFrameWnd, CMDIFrameWnd)
IMPLEMENT_DYNAMIC(CDARABaseTabWnd, CDARAWnd)
IMPLEMENT_DYNCREATE(CDARATabWnd, CDARABaseTabWnd)
IMPLEMENT_DYNAMIC(CDARATasksPane, CDARADockingControlBar)
IMPLEMENT_DYNAMIC(CDARAToolBoxEx, CDARATasksPane)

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
