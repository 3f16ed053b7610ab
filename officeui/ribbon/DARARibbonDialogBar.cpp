#include "officeui/ribbon/DARARibbonDialogBar.h"

IMPLEMENT_SERIAL(CDARARibbonDialogBar, CDARADockingControlBar, 0xFFFF)

BEGIN_MESSAGE_MAP(CDARARibbonDialogBar, CDARADockingControlBar)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDARARibbonDialogBar::CDARARibbonDialogBar() : m_wndRibbon(FALSE)
{
    // The ribbon fills the pane with its one category: no tabs, caption or
    // application button.
    m_wndRibbon.m_bInDialogBar = TRUE;
}

CDARARibbonDialogBar::~CDARARibbonDialogBar() = default;

int CDARARibbonDialogBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARADockingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndRibbon.Create(this, WS_CHILD | WS_VISIBLE, 0))
        return -1;
    m_pCategory = m_wndRibbon.AddCategory(L"Main", m_uiSmallImagesResID, m_uiLargeImagesResID, CSize(16, 16),
                                          CSize(32, 32), -1, nullptr);
    if (!m_pCategory)
        return -1;
    // A pane is narrow and tall: its panels stack, each as wide as the pane.
    m_pCategory->m_bIsVerticalLayout = TRUE;
    return 0;
}

void CDARARibbonDialogBar::OnSize(UINT nType, int cx, int cy)
{
    CDARADockingControlBar::OnSize(nType, cx, cy);
    if (!m_wndRibbon.GetSafeHwnd())
        return;
    m_wndRibbon.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndRibbon.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}
