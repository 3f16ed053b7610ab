// What every control does when its bar drives it: state changes, the press
// of a button that follows the mouse, the notifications to the owner site.
#include "cmdbars/bars/Control.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Controls.h"

#include <windowsx.h>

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

void CTKPControl::RedrawParent()
{
    if (m_pParent && m_pParent->GetSafeHwnd())
        m_pParent->Invalidate(FALSE);
}

BOOL CTKPControl::IsCustomizeMode() const
{
    return m_pParent && m_pParent->IsCustomizeMode();
}

BOOL CTKPControl::IsCursorOver() const
{
    if (!m_pParent || !m_pParent->GetSafeHwnd())
        return FALSE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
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

BOOL CTKPControl::OnLButtonDblClk(CPoint point)
{
    OnClick(FALSE, point);
    return TRUE;
}

void CTKPControl::OnMouseHover()
{
    if (!m_pParent || m_pParent->m_nPopuped < 0)
        return;
    CTKPControl* open = m_pParent->GetControls()->GetAt(m_pParent->m_nPopuped);
    if (open && open != this)
        open->OnSetPopup(FALSE);
}

BOOL CTKPControl::OnSetSelected(int state)
{
    if (state == m_nSelected)
        return FALSE;
    if (state == 2 && m_pParent && m_pParent->m_nPopuped >= 0) {
        if (CTKPControl* open = m_pParent->GetControls()->GetAt(m_pParent->m_nPopuped))
            open->OnSetPopup(FALSE);
    }
    m_nSelected = state;
    RedrawParent();
    return TRUE;
}

void CTKPControl::OnCustomizeDragOver(CTKPControl*, CPoint)
{
    if (!m_pParent)
        return;
    if (m_pParent->m_nPopuped >= 0) {
        if (CTKPControl* open = m_pParent->GetControls()->GetAt(m_pParent->m_nPopuped))
            open->OnSetPopup(FALSE);
    }
    m_pParent->SetSelected(-1);
}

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

void CTKPControl::TrackPress(CRect rect)
{
    CTKPCommandBar* bar = m_pParent;
    if (!bar || !bar->GetSafeHwnd())
        return;
    if (rect.IsRectEmpty())
        rect = m_rcControl;
    HWND hwnd = bar->GetSafeHwnd();
    bar->SetSelected(m_nIndex);
    m_nPressed = 1;
    RedrawParent();
    ::SetCapture(hwnd);
    BOOL run = FALSE;
    while (::GetCapture() == hwnd) {
        MSG msg;
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            if (msg.hwnd != hwnd)
                ::MapWindowPoints(msg.hwnd, hwnd, &point, 1);
            if (msg.message == WM_MOUSEMOVE) {
                int state = rect.PtInRect(point) ? 1 : 0;
                if (state != m_nSelected) {
                    m_nSelected = state;
                    RedrawParent();
                }
                continue;
            }
            // The release point decides: a press dragged off the button
            // and let go elsewhere runs nothing, even without moves between.
            run = m_nSelected != 0 && IsReleaseInside(rect, point);
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (::GetCapture() == hwnd)
        ::ReleaseCapture();
    if (m_pParent == bar && bar->m_nSelected == m_nIndex)
        bar->SetSelected(-1);
    m_nSelected = 0;
    m_nPressed = 0;
    RedrawParent();
    if (run)
        OnExecute();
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
    if (!DocTemplatesAssigned.empty())
        hideIf(DocTemplatesAssigned.count(templateId) == 0);
    if (!DocTemplatesExcluded.empty())
        hideIf(DocTemplatesExcluded.count(templateId) != 0);
    if (HideFlags == before)
        return FALSE;
    DelayLayout();
    return TRUE;
}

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

CTKPControlPopup* CTKPControlPopup::CreateControlPopup(int type)
{
    auto* popup = new CTKPControlPopup;
    popup->Type = type;
    return popup;
}
