#include "officeui/controls/DARAControlPopup.h"

IMPLEMENT_DYNAMIC(CDARAControlPopup, CDARAPopupMenu)

DWORD CDARAControlPopup::GetBarStyle() const
{
    // A popup that does not animate (right to left, customizing, or no
    // animation type) shows its bar at once.
    return WS_CHILD | (m_bAnimates ? 0 : WS_VISIBLE) | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM |
           CBRS_HIDE_INPLACE | CBRS_TOOLTIPS | CBRS_FLYBY;
}

BOOL CDARAControlPopup::InitMenuBar()
{
    if (m_wndMenuBar.GetSafeHwnd())
        m_wndMenuBar.ShowWindow(SW_HIDE);
    return TRUE;
}

void CDARAControlPopup::FinishCreate()
{
    ActivatePopupMenu(GetMenuFrame(this), this);
    RecalcLayout();
}

void CDARAControlPopup::RecalcLayout(BOOL)
{
    CDARAPopupMenuBar* bar = GetMenuBar();
    if (!GetSafeHwnd() || !bar || !bar->GetSafeHwnd() || bar == &m_wndMenuBar)
        return;
    const int b = GetBorderSize();
    CSize size = bar->CalcSize(TRUE);
    size.cx += 2 * b;
    size.cy += 2 * b;
    // From the point asked for each time: the bar's size may change after
    // the popup was placed.
    const CRect work = GetWorkArea(m_ptLocationInitial);
    int x = m_ptLocationInitial.x, y = m_ptLocationInitial.y;
    if (x + size.cx > work.right)
        x = work.right - size.cx;
    if (x < work.left)
        x = work.left;
    if (y + size.cy > work.bottom) {
        // Above the button (or the edit) that opened it when it does not fit below.
        CWnd* parentWnd = nullptr;
        CRect parentArea;
        int top = y - size.cy;
        if (GetParentArea(parentWnd, parentArea))
            top = parentArea.top - size.cy;
        else if (m_pMessageWnd && m_pMessageWnd->GetSafeHwnd()) {
            m_pMessageWnd->GetWindowRect(&parentArea);
            top = parentArea.top - size.cy;
        }
        y = top < work.top ? work.bottom - size.cy : top;
        m_nDirection = DARA_POPUP_ABOVE;
    }
    if (y < work.top)
        y = work.top;
    m_ptLocation = CPoint(x, y);
    m_FinalSize = size;
    const int shadow = CDARAToolBar::s_bCustomizing ? 0 : m_iShadowSize;
    SetWindowPos(nullptr, x, y, size.cx + shadow, size.cy + shadow, SWP_NOZORDER | SWP_NOACTIVATE);
    bar->SetWindowPos(nullptr, b, b, size.cx - 2 * b, size.cy - 2 * b, SWP_NOZORDER | SWP_NOACTIVATE);
}
