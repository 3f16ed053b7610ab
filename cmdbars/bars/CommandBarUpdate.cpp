// The controls' command states (enabled, checked, caption) brought up to
// date from the owner site's update handlers at idle time.
#include "cmdbars/bars/CommandBar.h"

#include "classlib/CmdUI.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"

namespace {

// The update of one control: what a handler says changes the control and
// asks its bar for a repaint.
class CTKPControlCmdUI : public CCmdUI {
public:
    CTKPControlCmdUI(CTKPCommandBar* bar, CTKPControl* control) : m_pBar(bar), m_pControl(control)
    {
        m_nID = static_cast<UINT>(control->GetID());
        m_nIndex = static_cast<UINT>(control->m_nIndex);
        m_nIndexMax = static_cast<UINT>(bar->GetControls()->GetCount());
    }

    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        const BOOL wasEnabled = m_pControl->m_bEnabled;
        const int wasChecked = m_pControl->m_bChecked;
        // The control's own operation: a field's or a hosted window follows.
        m_pControl->SetEnabled(on);
        if (!on)
            m_pControl->SetChecked(0);
        if (m_pControl->m_bEnabled != wasEnabled || m_pControl->m_bChecked != wasChecked)
            m_pBar->DelayRedraw();
    }
    void SetCheck(int check) override
    {
        if (m_pControl->m_bChecked != check) {
            m_pControl->SetChecked(check);
            m_pBar->DelayRedraw();
        }
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(LPCWSTR text) override
    {
        CString old = m_pControl->GetCaption(), oldShortcut = m_pControl->m_strShortcutTextAuto;
        m_pControl->SetCaption(text);
        if (old != m_pControl->GetCaption() || oldShortcut != m_pControl->m_strShortcutTextAuto)
            m_pBar->DelayRedraw();
    }

private:
    CTKPCommandBar* m_pBar;
    CTKPControl* m_pControl;
};

}  // namespace

void CTKPCommandBar::OnUpdateCmdUI(BOOL disableIfNoHandler)
{
    if (!m_hWnd || !(GetStyle() & WS_VISIBLE))
        return;
    // Controls shown only for some documents come and go with the active one.
    if (CTKPCommandBars* commandBars = GetCommandBars()) {
        const int templateId = static_cast<int>(commandBars->GetActiveDocTemplate());
        for (int i = 0; i < Controls->GetCount(); ++i)
            Controls->GetAt(i)->UpdateDocTemplateVisibility(templateId);
    }
    CWnd* target = GetOwnerSite();
    const BOOL noNotify = GetTopLevelBar()->m_bNoNotify;
    const BOOL customize = IsCustomizeMode();
    for (int i = 0; i < Controls->GetCount(); ++i) {
        CTKPControl* control = Controls->GetAt(i);
        if (control->m_nPressed == 2) {
            control->m_nPressed = 0;
            DelayRedraw();
        }
        if (noNotify || (control->Flags & 0x8))
            continue;
        CTKPControlCmdUI state(this, control);
        const UINT id = static_cast<UINT>(control->GetID());
        // The bar's own handlers come first: its reflected one, then the one for the id.
        if (CCmdTarget::OnCmdMsg(0, MAKELONG(CN_UPDATE_COMMAND_UI, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr))
            continue;
        if (CCmdTarget::OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        if (customize) {
            state.Enable(TRUE);
            continue;
        }
        if (target)
            state.DoUpdate(target, disableIfNoHandler);
    }
    if (m_dwUpdateFlags & 2) {
        m_dwUpdateFlags &= ~2u;
        Invalidate(FALSE);
    }
    if (m_dwUpdateFlags & 1) {
        m_dwUpdateFlags &= ~1u;
        OnRecalcLayout();
    }
    if (target)
        UpdateDialogControls(target, disableIfNoHandler);
}

LRESULT CTKPCommandBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    OnUpdateCmdUI(static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CTKPCommandBar::OnInitialUpdate(WPARAM, LPARAM)
{
    OnUpdateCmdUI(TRUE);
    return 0;
}
