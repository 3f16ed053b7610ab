// The ribbon bar's tooltips, the wheel that switches categories and the
// accessibility record of the element under a point.
#include "officeui/ribbon/DARARibbonBar.h"

#include "officeui/controls/DARAToolTipCtrl.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAPopupMenu.h"

// Tool 1 covers the client area and tool 2 the caption strip. Without a transparent caption the
// second rectangle stays empty, so that tool catches nothing.
void CDARARibbonBar::UpdateToolTipsRect()
{
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    CRect caption;
    if (m_bIsTransparentCaption) {
        // On glass the caption strip has a tool of its own, short of the
        // frame's buttons.
        client.top = m_rectCaption.bottom + 1;
        caption = m_rectCaption;
        caption.right = m_rectSysButtons.left - 1;
    }
    m_pToolTip->SetToolRect(this, 1, &client);
    m_pToolTip->SetToolRect(this, 2, &caption);
}

void CDARARibbonBar::PopTooltip()
{
    if (m_pToolTip && m_pToolTip->GetSafeHwnd())
        m_pToolTip->Pop();
}

// The element is looked up from the cursor's position at the time of the call. Returning before
// lpszText is set supplies no text.
BOOL CDARARibbonBar::OnNeedToolTipText(UINT, NMHDR* pNMH, LRESULT* pResult)
{
    *pResult = 0;
    static CString s_strTip;  // the control reads the text after the call returns
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(pNMH);
    if (!m_bToolTip)
        return TRUE;
    if (!m_pToolTip || pNMH->hwndFrom != m_pToolTip->GetSafeHwnd() || CDARAFrameImpl::GetActivePopupMenu())
        return FALSE;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CDARABaseRibbonElement* element = HitTest(point, TRUE, FALSE);
    if (!element)
        return TRUE;
    s_strTip = element->GetToolTipText();
    if (s_strTip.IsEmpty())
        return TRUE;
    if (auto* tip = DYNAMIC_DOWNCAST(CDARAToolTipCtrl, m_pToolTip)) {
        if (m_bToolTipDescr)
            tip->SetDescription(element->GetDescription());
        tip->SetRibbonElement(DYNAMIC_DOWNCAST(CDARARibbonButton, element));
        // The tip of a standalone element goes below the whole bar: x comes from the element's
        // left edge and y from the bottom of the window.
        if (element->IsStandalone() && !m_bInDialogBar) {
            CRect window;
            GetWindowRect(&window);
            CPoint at(element->m_rect.left, 0);
            ClientToScreen(&at);
            tip->SetLocation(CPoint(at.x, window.bottom));
        }
        tip->m_nFixedWidthRegular = m_nTooltipWidthRegular;
        tip->m_nFixedWidthWithImage = m_nTooltipWidthLargeImage;
    }
    // Over the key tips while they show.
    if (m_nKeyboardNavLevel >= 0)
        m_pToolTip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    info->lpszText = const_cast<LPWSTR>((LPCWSTR)s_strTip);
    return TRUE;
}

// One notch of the wheel is 120, and a negative delta moves to higher indexes. From index 2 a
// delta of -240 aims at 4, which is cut to 3 when there are four categories. Less than a whole
// notch aims at the active category itself.
CDARARibbonCategory* CDARARibbonBar::WheelTarget(int nDelta) const
{
    const int count = (int)m_arCategories.GetSize();
    const int active = GetCategoryIndex(m_pActiveCategory);
    if (active < 0 || count == 0)
        return m_pActiveCategory;
    int target = active + nDelta / -120;
    target = target < 0 ? 0 : (target >= count ? count - 1 : target);
    if (m_arCategories[target]->m_bIsVisible)
        return m_arCategories[target];
    // A hidden target gives way to the nearest visible one in the direction
    // of the turn.
    if (nDelta / 120 < 1) {
        for (int i = target + 1; i < count; ++i)
            if (m_arCategories[i]->m_bIsVisible)
                return m_arCategories[i];
    } else {
        for (int i = target - 1; i >= 0; --i)
            if (m_arCategories[i]->m_bIsVisible)
                return m_arCategories[i];
    }
    // No visible category lies in that direction, so the active one stays.
    return m_pActiveCategory;
}

// The wheel is ignored while the keyboard, a drop-down or a popup menu is in use, and while a
// window inside the bar has the focus. Over the bar the result is TRUE even when the category does
// not change.
BOOL CDARARibbonBar::OnMouseWheel(UINT, short zDelta, CPoint pt)
{
    if (!m_pActiveCategory || IsMinimized() || m_nKeyboardNavLevel >= 0 || GetDroppedDown() ||
        CDARAFrameImpl::GetActivePopupMenu())
        return FALSE;
    const HWND focus = ::GetFocus();
    if (focus && ::IsChild(m_hWnd, focus))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    ScreenToClient(&pt);
    if (!client.PtInRect(pt))
        return FALSE;
    CDARARibbonCategory* target = WheelTarget(zDelta);
    if (target && target != m_pActiveCategory) {
        // The tooltip describes an element of the category that is about to be replaced.
        PopTooltip();
        SetActiveCategory(target, FALSE);
    }
    return TRUE;
}

BOOL CDARARibbonBar::OnSetAccData(long lVal)
{
    // The point comes packed in 16-bit halves: read them signed, so that
    // monitors left of or above the primary one work.
    CPoint point = CDARAWnd::UnpackAccChild(lVal);
    ScreenToClient(&point);
    // Cleared before the hit test, so that a miss leaves nothing of the previous element behind.
    m_AccData.Clear();
    CDARABaseRibbonElement* element = HitTest(point, TRUE, TRUE);
    return element ? element->SetACCData(this, m_AccData) : FALSE;
}

// Takes away the pressed look and then sends the element's command to the bar's owner, or to its
// parent when there is no owner.
void CDARARibbonBar::OnClickElement(CDARABaseRibbonElement* pElement)
{
    if (!pElement)
        return;
    pElement->m_bIsPressed = FALSE;
    pElement->m_bIsHighlighted = FALSE;
    // RDW_UPDATENOW paints the released look before the command runs, which may take long.
    if (GetSafeHwnd() && !pElement->m_rect.IsRectEmpty())
        RedrawWindow(pElement->m_rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (!DARAIsRibbonCommand(pElement->m_nID) || !GetSafeHwnd())
        return;
    CWnd* target = GetOwner();
    if (!target)
        target = GetParent();
    // SendMessage returns only after the handler has run. The handler may destroy the element or
    // the bar, so nothing may use them after this call.
    if (target && target->GetSafeHwnd())
        target->SendMessage(WM_COMMAND, pElement->m_nID, 0);
}
