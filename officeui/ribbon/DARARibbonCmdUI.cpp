/*
 * Passes the state set by command update handlers on to the element in m_pUpdated. A setter
 * stores, notifies and invalidates only when the value differs, and does nothing to an element
 * while the pointer is null.
 */
#include "officeui/ribbon/DARARibbonCmdUI.h"

#include "officeui/ribbon/DARARibbonBaseElement.h"

void CDARARibbonCmdUI::InvalidateUpdated() const
{
    if (m_pUpdated && m_pOther && m_pOther->GetSafeHwnd() && !m_pUpdated->m_rect.IsRectEmpty())
        m_pOther->RedrawWindow(&m_pUpdated->m_rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDARARibbonCmdUI::Enable(BOOL bOn)
{
    // Set before the null test, so the call is recorded even without an element.
    m_bEnableChanged = TRUE;
    CDARABaseRibbonElement* element = m_pUpdated;
    if (!element)
        return;
    const BOOL disabled = !bOn;
    // Repaint only on a change: the update runs at every idle moment.
    if (element->m_bIsDisabled != disabled) {
        element->m_bIsDisabled = disabled;
        element->OnEnable(bOn);
        InvalidateUpdated();
    }
}

void CDARARibbonCmdUI::SetCheck(int nCheck)
{
    CDARABaseRibbonElement* element = m_pUpdated;
    if (!element)
        return;
    // Any nonzero value, the indeterminate 2 included, counts as checked.
    const BOOL checked = nCheck != 0;
    if (element->m_bIsChecked != checked) {
        element->m_bIsChecked = checked;
        element->OnCheck(checked);
        InvalidateUpdated();
    }
}

void CDARARibbonCmdUI::SetRadio(BOOL bOn)
{
    // The flag goes in first, so OnCheck already sees it.
    if (m_pUpdated)
        m_pUpdated->m_bIsRadio = bOn;
    SetCheck(bOn ? 1 : 0);
}

void CDARARibbonCmdUI::SetText(LPCWSTR lpszText)
{
    CDARABaseRibbonElement* element = m_pUpdated;
    if (!element || element->m_strText == (lpszText ? lpszText : L""))
        return;
    element->SetText(lpszText);
    InvalidateUpdated();
}
