// What every control does when its bar drives it: state changes, the press
// of a button that follows the mouse, the notifications to the owner site.
#include "cmdbars/bars/Control.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Controls.h"


// Only sets a bit in the bar's update flags, so several changes leave one pending request. Without
// a bar the request is dropped.
void CTKPControl::DelayLayout()
{
    if (m_pParent)
        m_pParent->m_dwUpdateFlags |= 1;
}

void CTKPControl::DelayRedraw()
{
    if (m_pParent && m_pParent->GetSafeHwnd())
        m_pParent->DelayRedraw();
}

BOOL CTKPControl::IsCursorOver() const
{
    if (!m_pParent || !m_pParent->GetSafeHwnd())
        return FALSE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // m_rcControl is in the bar's client coordinates, so the screen position has to be converted
    // before the test.
    m_pParent->ScreenToClient(&cursor);
    return m_rcControl.PtInRect(cursor);
}

void CTKPControl::SetBeginGroup(BOOL beginGroup)
{
    BeginGroup = beginGroup;
    DelayLayout();
}

void CTKPControl::SetEnabled(BOOL enabled)
{
    if (m_bEnabled == enabled)
        return;
    m_bEnabled = enabled;
    RedrawParent();
}

// The state is a number, so going from 1 to 2 is a change too. Unlike a new style, it asks for a
// redraw and not for a layout.
void CTKPControl::SetChecked(int checked)
{
    if (m_bChecked == checked)
        return;
    m_bChecked = checked;
    RedrawParent();
}

void CTKPControl::SetStyle(int style)
{
    if (Style == style)
        return;
    Style = style;
    DelayLayout();
}

void CTKPControl::SetDefaultItem(BOOL defaultItem)
{
    if (DefaultItem == defaultItem)
        return;
    DefaultItem = defaultItem;
    DelayLayout();
}

void CTKPControl::OnCustomizeDragOver(CTKPControl*, CPoint)
{
    if (!m_pParent)
        return;
    m_pParent->SetPopuped(-1);
    m_pParent->SetSelected(-1);
}

// Sends at once and returns the owner's answer, or 0 when neither the bar nor the collection's
// command bars lead to a live window. The notification lives on the stack, so the receiver must
// not keep its address.
LRESULT CTKPControl::NotifyExecute(UINT code)
{
    CWnd* site = m_pParent ? m_pParent->GetOwnerSite() : nullptr;
    if (!site && m_pControls && m_pControls->GetCommandBars())
        site = m_pControls->GetCommandBars()->GetSite();
    if (!site || !site->GetSafeHwnd())
        return 0;
    TKPEXECUTENOTIFY notify{{nullptr, static_cast<UINT_PTR>(Id), code}, this};
    return site->SendMessage(TKPM_EXECUTE, static_cast<WPARAM>(Id), reinterpret_cast<LPARAM>(&notify));
}

BOOL CTKPControl::UpdateDocTemplateVisibility(int templateId)
{
    const DWORD before = HideFlags;
    auto hideIf = [this](bool hide) {
        if (hide)
            HideFlags |= TKPHIDE_DOCTEMPLATE;
        else
            HideFlags &= ~static_cast<DWORD>(TKPHIDE_DOCTEMPLATE);
    };
    // An empty set decides nothing. With only 5 assigned, template 7 sets the hide bit and
    // template 5 clears it; the other hide bits stay as they are.
    if (!DocTemplatesAssigned.empty())
        hideIf(DocTemplatesAssigned.count(templateId) == 0);
    if (!DocTemplatesExcluded.empty())
        hideIf(DocTemplatesExcluded.count(templateId) != 0);
    if (HideFlags == before)
        return FALSE;
    DelayLayout();
    return TRUE;
}

// Compares popup bars rather than controls and searches nested popups to the end, so it is also
// TRUE for the popup's own bar.
BOOL CTKPControlPopup::IsContainPopup(CTKPControlPopup* other) const
{
    if (!other || !other->m_pCommandBar || !m_pCommandBar)
        return FALSE;
    if (other->m_pCommandBar == m_pCommandBar)
        return TRUE;
    CTKPControls* controls = m_pCommandBar->GetControls();
    for (int i = 0; i < controls->GetCount(); ++i) {
        auto* popup = DYNAMIC_DOWNCAST(CTKPControlPopup, controls->GetAt(i));
        if (popup && popup != this && popup->IsContainPopup(other))
            return TRUE;
    }
    return FALSE;
}

void CTKPControlPopup::OnCustomizeDragOver(CTKPControl* dragged, CPoint)
{
    if (!m_pParent || !m_pCommandBar || !m_pCommandBar->IsCustomizable())
        return;
    auto* draggedPopup = dynamic_cast<CTKPControlPopup*>(dragged);
    // Opening a popup that lies inside the dragged one would allow a menu to be dropped into
    // itself.
    if (draggedPopup && draggedPopup->IsContainPopup(this)) {
        m_pParent->SetPopuped(-1);
        m_pParent->SetSelected(-1);
        return;
    }
    m_pParent->SetPopuped(m_nIndex);
}

CTKPControlPopup* CTKPControlPopup::CreateControlPopup(int type)
{
    auto* popup = new CTKPControlPopup;
    popup->Type = type;
    return popup;
}
