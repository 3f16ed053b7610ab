/*
 * Joins a bar control to the edit window that CTKPEditHost manages for it. SetRect creates the
 * window object on first use, lets PrepareEditWindow make the real window, then places it after
 * the label. Focus and text changes arrive through the OnEdit methods and go out as EN_ codes
 * through NotifyExecute. SetFocused is the one place that changes m_bFocused, which keeps taking
 * and returning the focus in pairs.
 */
#include "cmdbars/bars/ControlEdit.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeDrag.h"
#include "cmdbars/bars/ShellAutoComplete.h"
#include "cmdbars/bars/ToolBar.h"

IMPLEMENT_SERIAL(CTKPControlEdit, CTKPControl, VERSIONABLE_SCHEMA | 16)

CTKPControlEdit::CTKPControlEdit()
{
    Type = TKPCONTROL_EDIT;
}

CTKPControlEdit::~CTKPControlEdit()
{
    // While this control still answers its window's calls.
    DestroyEditWindow();
}

CTKPEdit* CTKPControlEdit::CreateEditWindow()
{
    // The object must be a CTKPControlEditWnd or derive from it, because the host code casts
    // m_pEdit to that class.
    return new CTKPControlEditWnd(this);
}

void CTKPControlEdit::SetReadOnly(BOOL readOnly)
{
    // The flag is kept even without a window; SetRect sends it once there is one.
    m_bReadOnly = readOnly;
    if (m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->SendMessage(EM_SETREADONLY, readOnly);
}

void CTKPControlEdit::SetRect(const CRect& rect)
{
    if (!m_pEdit)
        m_pEdit = CreateEditWindow();
    if (!PrepareEditWindow(rect, m_bDelayReposition))
        return;
    m_pEdit->SendMessage(EM_SETREADONLY, m_bReadOnly);
    CRect inside(rect);
    // With a label of 40, the rectangle (0, 0, 150, 22) leaves (44, 3, 147, 19) for the window.
    inside.DeflateRect(m_nLabelWidth + 4, 3, 3, 3);
    TKPPlaceHostedWindow(m_pEdit->GetSafeHwnd(), inside, HideFlags != 0);
    // Cleared only after the window is placed, so an early return above leaves the request
    // pending.
    m_bDelayReposition = FALSE;
}

void CTKPControlEdit::SetEnabled(BOOL enabled)
{
    SetHostEnabled(enabled);
}

void CTKPControlEdit::SetFocused(BOOL focused)
{
    if (m_bFocused == focused)
        return;
    // Set before the focus moves, so a nested call from OnEditSetFocus or OnEditKillFocus stops at
    // the test above and the capture loop is counted once.
    m_bFocused = focused;
    if (focused) {
        TakeHostFocus();
        NotifyExecute(EN_SETFOCUS);
    } else {
        ReturnHostFocus();
        NotifyExecute(EN_KILLFOCUS);
    }
    RedrawParent();
}

void CTKPControlEdit::OnEditSetFocus(HWND oldFocus)
{
    // Comes before SetFocused so that the text for Esc and the bar's m_hwndFocus are recorded
    // before EN_SETFOCUS goes out.
    BeginEditing(oldFocus);
    if (m_pParent)
        m_pParent->SetPopuped(-1);
    SetFocused(TRUE);
    if (m_pAutoComplete)
        m_pAutoComplete->Activate(TRUE);
}

void CTKPControlEdit::OnEditKillFocus()
{
    EndEditing();
    SetFocused(FALSE);
    if (m_pAutoComplete)
        m_pAutoComplete->Activate(FALSE);
}

void CTKPControlEdit::OnEditChanged()
{
    NotifyExecute(EN_CHANGE);
}

BOOL CTKPControlEdit::Compare(CTKPControl* other)
{
    auto* edit = DYNAMIC_DOWNCAST(CTKPControlEdit, other);
    return CTKPControl::Compare(other) && edit && edit->m_nWidth == m_nWidth;
}

void CTKPControlEdit::SetHideFlags(DWORD flags)
{
    SetHostHideFlags(flags);
}

void CTKPControlEdit::OnCalcDynamicSize(DWORD layoutFlags)
{
    SetHiddenVertical((layoutFlags & TKPLM_VERTDOCK) != 0);
}

int CTKPControlEdit::OnHookKeyDown(UINT key, LPARAM keyData)
{
    // The answer is 0 without the focus or for Tab and Return, 1 once something here took the key,
    // and 2 when the field has the focus but nothing here took it.
    if (!m_bFocused || !m_pEdit || !m_pEdit->GetSafeHwnd())
        return 0;
    // Tested before the switch, so Esc during composition does not revert the text.
    if (m_pEdit->m_bComposing)
        return 2;
    switch (key) {
    case VK_TAB:
    case VK_RETURN:
        return 0;
    case VK_ESCAPE:
        // If editing began with "abc" and the field now holds "abcd", "abc" is put back before the
        // focus leaves.
        SetEditText(m_strLastText);
        SetFocused(FALSE);
        return 1;
    default:
        break;
    }
    if (m_pAutoComplete && m_pAutoComplete->FilterKey(key, keyData))
        return 1;
    return m_pEdit->ProcessKey(key, keyData) ? 1 : 2;
}

void CTKPControlEdit::SetParent(CTKPCommandBar* bar)
{
    m_pParent = bar;
    if (!bar && m_pEdit && m_pEdit->GetSafeHwnd()) {
        // Only the window goes. The object stays in m_pEdit, and PrepareEditWindow makes a new
        // window for it under the next bar.
        m_pEdit->DestroyWindow();
    }
}

void CTKPControlEdit::Copy(CTKPControl* source, BOOL recursive)
{
    if (auto* edit = DYNAMIC_DOWNCAST(CTKPControlEdit, source)) {
        m_nWidth = edit->m_nWidth;
        SetEditText(edit->GetEditText());
        m_bShowLabel = edit->m_bShowLabel;
        m_bReadOnly = edit->m_bReadOnly;
        m_strEditHint = edit->m_strEditHint;
        m_dwShellAutoCompleteFlags = edit->m_dwShellAutoCompleteFlags;
    }
    CTKPControl::Copy(source, recursive);
}

void CTKPControlEdit::OnClick(BOOL keyboard, CPoint point)
{
    if (IsCustomizeMode()) {
        if (m_pParent) {
            m_pParent->SetPopuped(-1);
            m_pParent->SetSelected(-1);
            CustomizeStartDrag(point);
        }
        return;
    }
    HWND hwnd = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
    // A keyboard click on the field that already has the focus executes the command; any other
    // click only moves the focus there.
    if (keyboard && hwnd && ::GetFocus() == hwnd) {
        OnExecute();
        return;
    }
    if (hwnd)
        ::SetFocus(hwnd);
}

void CTKPControlEdit::OnMouseHover()
{
    OnHostMouseHover();
}

BOOL CTKPControlEdit::OnSetSelected(int state)
{
    return OnHostSetSelected(state);
}

void CTKPControlEdit::SetWidth(int width)
{
    if (m_nWidth == width)
        return;
    m_nWidth = width;
    DelayLayout();
}
