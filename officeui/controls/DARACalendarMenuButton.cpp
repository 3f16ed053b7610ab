#include "officeui/controls/DARACalendarMenuButton.h"

#include "officeui/toolbars/DARAMenuBar.h"

IMPLEMENT_SERIAL(CDARACalendarMenuButton, CDARAToolbarMenuButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNAMIC(CDARACalendarPopup, CDARAControlPopup)

CDARACalendarMenuButton::CDARACalendarMenuButton() : m_Date(COleDateTime::GetCurrentTime())
{
}

void CDARACalendarMenuButton::SetDate(const COleDateTime& date, BOOL bNotify)
{
    m_Date = date;
    CDARACalendarBar::SetLastDate(m_nID, date);
    if (CWnd* parent = GetParentWnd(); parent && parent->GetSafeHwnd())
        parent->InvalidateRect(&m_rect, TRUE);
    if (!bNotify)
        return;
    CObList buttons;
    CDARAToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* other = DYNAMIC_DOWNCAST(CDARACalendarMenuButton, buttons.GetNext(pos));
        if (other && other != this)
            other->SetDate(date, FALSE);
    }
    for (POSITION pos = CDARAToolBar::GetAllToolbars().GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARACalendarBar, CDARAToolBar::GetAllToolbars().GetNext(pos));
        if (bar && bar->m_nCommandID == m_nID)
            bar->GetCalendar().SetDate(date);
    }
}

void CDARACalendarMenuButton::Serialize(CArchive& ar)
{
    CDARAToolbarMenuButton::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nReserved1 << m_nReserved2 << m_nReserved3 << m_nReserved4;
        return;
    }
    ar >> m_nReserved1 >> m_nReserved2 >> m_nReserved3 >> m_nReserved4;
    // The date is not stored: the command's other calendar buttons give it.
    CObList buttons;
    CDARAToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* other = DYNAMIC_DOWNCAST(CDARACalendarMenuButton, buttons.GetNext(pos));
        if (other && other != this)
            m_Date = other->m_Date;
    }
}

void CDARACalendarMenuButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarMenuButton::CopyFrom(src);
    if (!src.IsKindOf(RUNTIME_CLASS(CDARACalendarMenuButton)))
        return;
    const auto* other = static_cast<const CDARACalendarMenuButton*>(&src);
    m_Date = other->m_Date;
    CDARACalendarBar::SetLastDate(m_nID, m_Date);
    m_nReserved1 = other->m_nReserved1;
    m_nReserved2 = other->m_nReserved2;
    m_nReserved3 = other->m_nReserved3;
    m_nReserved4 = other->m_nReserved4;
}

void CDARACalendarMenuButton::OnChangeParentWnd(CWnd* pWndParent)
{
    ChangeParentKeepingImage(pWndParent);
    m_bImage = TRUE;
}

void CDARACalendarMenuButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz,
                                     BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    if (m_bMenuMode) {
        DrawMenuItem(pDC, rect, pImages, bCustomizeMode, bHighlight, bGrayDisabledButtons);
        return;
    }
    CDARAToolbarMenuButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                   bGrayDisabledButtons);
}

int CDARACalendarMenuButton::DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    // Drawn as a command of no id, so that the list shows no shortcut or image of it.
    const UINT id = m_nID;
    m_nID = 0;
    const int width = CDARAToolbarMenuButton::DrawInCommandList(pDC, rect, bSelected);
    m_nID = id;
    return width;
}

CDARAPopupMenu* CDARACalendarMenuButton::CreatePopupMenu()
{
    return new CDARACalendarPopup(m_Date, m_nID);
}

BOOL CDARACalendarMenuButton::OnClick(CWnd* pWnd, BOOL bDelay)
{
    m_bClickedOnMenu = FALSE;
    auto* menuBar = DYNAMIC_DOWNCAST(CDARAMenuBar, pWnd);
    if (m_pPopupMenu) {
        // A press while the popup is open closes it.
        CDARAPopupMenu* popup = m_pPopupMenu;
        popup->SetParentButton(nullptr);
        m_pPopupMenu = nullptr;
        if (popup->GetSafeHwnd())
            popup->DestroyWindow();
    } else if (bDelay && DYNAMIC_DOWNCAST(CDARAPopupMenuBar, pWnd) && !CDARAToolBar::s_bCustomizing) {
        static_cast<CDARAPopupMenuBar*>(pWnd)->StartPopupMenuTimer(this, 1);
    } else {
        if (menuBar)
            if (CDARAToolbarMenuButton* open = menuBar->GetDroppedDownMenu(); open && open != this)
                open->OnCancelMode();
        if (!OpenPopupMenu(pWnd))
            return FALSE;
    }
    if (menuBar)
        menuBar->SetHotButton(m_pPopupMenu ? this : nullptr);
    if (!pWnd || !pWnd->GetSafeHwnd())
        return TRUE;
    CRect rect = m_rect;
    rect.InflateRect(4, 4);
    pWnd->InvalidateRect(&rect, TRUE);
    return TRUE;
}

// ---------------------------------------------------------------- the popup

BEGIN_MESSAGE_MAP(CDARACalendarPopup, CDARAControlPopup)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CDARACalendarPopup::CDARACalendarPopup(const COleDateTime& date, UINT nCommandID) : m_wndCalendarBar(date, nCommandID)
{
}

BOOL CDARACalendarPopup::Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL, BOOL bOwnMessage)
{
    return CDARAControlPopup::Create(pWndParent, x, y, hMenu, TRUE, bOwnMessage);
}

int CDARACalendarPopup::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAToolBar::s_bCustomizing && !m_bEnabledInCustomizeMode)
        return -1;
    if (CDARAControlPopup::OnCreate(lpCreateStruct) == -1)
        return -1;
    // One date at a time, no week numbers.
    m_wndCalendarBar.SetCalendarStyle(0x18, 0xFFFFFFFF);
    if (!m_wndCalendarBar.CreateCalendarBar(this, GetBarStyle(), 1, FALSE))
        return -1;
    m_wndCalendarBar.SetOwner(GetParent());
    m_wndCalendarBar.m_dwBarStyle |= CBRS_TOOLTIPS;
    FinishCreate();
    return 0;
}

CDARAToolBar* CDARACalendarPopup::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName)
{
    auto* button = DYNAMIC_DOWNCAST(CDARACalendarMenuButton, GetParentButton());
    if (!button || !pWndMain)
        return nullptr;
    auto* bar = new CDARACalendarBar(m_wndCalendarBar, button->m_nID, FALSE);
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_HIDE_INPLACE;
    if (!bar->CreateCalendarBar(pWndMain, style, uiID, FALSE)) {
        delete bar;
        return nullptr;
    }
    bar->SetWindowText(lpszName);
    bar->m_dwBarStyle |= CBRS_TOOLTIPS | CBRS_FLYBY;
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
}
