// The tabbed toolbar: a toolbar whose only content is a tab window holding
// other toolbars, sized to the largest of them.
#include "officeui/docking/DARATabbedBar.h"

#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "classlib/WndClasses.h"

// Gathers several toolbars as tabs inside one docking toolbar. OnCreate makes the tab window as a
// child, so the bar must have been created before AddToolbarTab can move a toolbar into it. Each
// added tab ends in UpdatePositionRecord, which fits the tab window to its largest toolbar and has
// the surrounding frame lay itself out again. CalcFixedLayout then takes the bar's size from that
// tab window.
IMPLEMENT_SERIAL(CDARATabbedToolbar, CDARAToolBar, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CDARATabbedToolbar, CDARAToolBar)
    ON_WM_CREATE()
    ON_WM_NCDESTROY()
    ON_REGISTERED_MESSAGE(DARATabMessages().m_uiChangeActiveTab, OnChangeActiveTab)
END_MESSAGE_MAP()

CDARATabbedToolbar::CDARATabbedToolbar()
{
    // The tab window fills the bar: no inner border around it.
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CDARATabbedToolbar::~CDARATabbedToolbar()
{
    delete m_pTabWnd;
}

// The bits of dwStyle within 0x0040FFFF are control bar style and go to m_dwStyle; only the rest
// reaches CreateEx as window style. CBRS_GRIPPER lies within that mask.
BOOL CDARATabbedToolbar::CreateTabbed(CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwControlBarStyle)
{
    if (dwControlBarStyle & 1)
        dwStyle |= CBRS_GRIPPER;
    // Docks to the top or bottom only.
    dwStyle &= 0xFFFFAAFF;
    m_dwStyle = dwStyle & 0x0040FFFF;
    // The tabs' toolbars are common controls.
    AfxEndDeferRegisterClass(AFX_WNDCOMMCTLS_REG);
    const CString className = DARAGlobals().RegisterWindowClass(L"DARATabbedToolBar");
    if (!CDARAControlBar::CreateEx(0, className, dwStyle & ~0x0040FFFFu, CRect(0, 0, 0, 0), pParentWnd, nID,
                                   dwControlBarStyle))
        return FALSE;
    SetBarStyle(dwStyle & 0x0040FFFF);
    m_dwEnabledAlignment &= CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
    return TRUE;
}

int CDARATabbedToolbar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (Default() == -1)
        return -1;
    m_pTabWnd = new CDARATabWnd;
    const CRect rect(0, 0, lpCreateStruct->cx, lpCreateStruct->cy);
    if (!m_pTabWnd->Create(CDARATabWnd::STYLE_3D, rect, this, 101, CDARATabWnd::LOCATION_TOP)) {
        // Returning -1 makes CreateTabbed fail; the pointer is cleared so that later cleanup does
        // not delete the tab window twice.
        delete m_pTabWnd;
        m_pTabWnd = nullptr;
        return -1;
    }
    m_pTabWnd->m_bAutoDestroyWindow = FALSE;
    m_pTabWnd->HideSingleTab(FALSE);
    m_pTabWnd->m_bWrapDetachable = FALSE;
    m_pTabWnd->m_bReorderByDrag = FALSE;
    GetAllToolbars().AddTail(this);
    return 0;
}

void CDARATabbedToolbar::OnNcDestroy()
{
    // OnCreate lists the bar as its last step, so a bar whose creation failed is not found here.
    if (POSITION pos = GetAllToolbars().Find(this))
        GetAllToolbars().RemoveAt(pos);
    CDARAToolBar::OnNcDestroy();
    delete m_pTabWnd;
    m_pTabWnd = nullptr;
}

LRESULT CDARATabbedToolbar::OnChangeActiveTab(WPARAM, LPARAM)
{
    return 0;
}

BOOL CDARATabbedToolbar::AddToolbarTab(CWnd* pNewBar, BOOL bVisible, BOOL bSetActive, BOOL bDetachable)
{
    if (!m_pTabWnd || !m_pTabWnd->GetSafeHwnd() || !pNewBar || !pNewBar->GetSafeHwnd())
        return FALSE;
    // The tab window becomes the parent, but the owner is the top-level frame, because MFC
    // toolbars send their commands to their owner.
    pNewBar->SetParent(m_pTabWnd);
    if (CFrameWnd* frame = DARAGlobals().GetTopLevelFrame(this))
        pNewBar->SetOwner(frame);
    if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, pNewBar))
        bar->SetBarStyle(bar->GetBarStyle() & ~CBRS_GRIPPER);
    CString label;
    pNewBar->GetWindowText(label);
    m_pTabWnd->AddTab(pNewBar, label, (UINT)-1, bDetachable);
    const int last = m_pTabWnd->GetTabCount() - 1;
    if (bSetActive)
        m_pTabWnd->SetActiveTab(last);
    m_pTabWnd->ShowTab(last, bVisible, TRUE, FALSE);
    UpdatePositionRecord();
    return TRUE;
}

void CDARATabbedToolbar::UpdatePositionRecord()
{
    if (m_pTabWnd && m_pTabWnd->GetSafeHwnd()) {
        const CSize largest = m_pTabWnd->GetLargestWindowSize();
        // Without a tab strip the border is dropped too. With a largest toolbar of 200 by 24, tabs
        // 20 high and a border of 1, the window becomes 202 by 48; with no strip it is 200 by 26.
        const int b = m_pTabWnd->GetTabsHeight() < 1 ? 0 : m_pTabWnd->m_nTabBorderSize;
        const int t = m_pTabWnd->GetTabsHeight();
        CRect before;
        m_pTabWnd->GetWindowRect(&before);
        m_pTabWnd->SetWindowPos(nullptr, 0, 0, largest.cx + 2 * b, largest.cy + t + 2 * b + 2,
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_pTabWnd->RecalcLayout();
        CRect after;
        m_pTabWnd->GetWindowRect(&after);
        if (after.Width() != before.Width())
            StretchControlBar(after.Width() - before.Width(), FALSE);
        UpdateVirtualRect();
        if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
            mini->SizeToContent();
        else if (CFrameWnd* frame = DARAGlobals().GetTopLevelFrame(this))
            frame->RecalcLayout();
    }
    CDARAToolBar::UpdatePositionRecord();
}

CSize CDARATabbedToolbar::CalcFixedLayout(BOOL, BOOL)
{
    CRect window(0, 0, 0, 0);
    if (m_pTabWnd && m_pTabWnd->GetSafeHwnd())
        m_pTabWnd->GetWindowRect(&window);
    CRect insets(0, 0, 0, 0);
    // Insetting an empty rectangle leaves negative extents, so the subtraction below adds the
    // insets: 4 pixels taken off the left give a width of -4, and a 202 wide tab window makes a
    // 206 wide bar.
    CalcInsideRect(insets, TRUE);
    return CSize(window.Width() - insets.Width(), window.Height() - insets.Height());
}
