// What edit and combo-box controls share about their edit window: its
// text with the hint, the shell's completion, and making and placing it.
#include "cmdbars/bars/ControlEdit.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/ShellAutoComplete.h"
#include "cmdbars/common/MouseTracker.h"

CTKPEditHost::~CTKPEditHost()
{
    // Does nothing if the derived destructor has already destroyed the window, since m_pEdit is
    // then null.
    DestroyEditWindow();
    delete m_pAutoComplete;
}

void CTKPEditHost::DestroyEditWindow()
{
    if (!m_pEdit)
        return;
    // The window goes while its object is still whole, so its last messages reach the derived
    // class and m_pEdit is still valid for the host.
    if (m_pEdit->GetSafeHwnd())
        m_pEdit->DestroyWindow();
    delete m_pEdit;
    m_pEdit = nullptr;
}

CString CTKPEditHost::GetEditText()
{
    // m_strText is a cache: the window is read only after MarkTextStale, and without a window the
    // last known text is answered.
    if (m_pEdit && m_pEdit->GetSafeHwnd() && m_bTextStale) {
        m_pEdit->GetWindowText(m_strText);
        m_bTextStale = FALSE;
    }
    // The hint is recognised by its text, not by a flag, so content equal to the hint reads as
    // empty.
    return !m_strEditHint.IsEmpty() && m_strText == m_strEditHint ? CString() : m_strText;
}

void CTKPEditHost::SetEditText(const CString& text)
{
    CString shown = text.IsEmpty() ? m_strEditHint : text;
    if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        CString current;
        m_pEdit->GetWindowText(current);
        if (current != shown) {
            // Cleared first so that rich edit takes the new text as a change.
            m_pEdit->SetWindowText(nullptr);
            m_pEdit->SetWindowText(shown);
        }
    }
    // Written after the window calls, which may mark the text stale, so that the cache ends up
    // current. It can hold the hint itself, which is why readers go through GetEditText.
    m_strText = shown;
    m_bTextStale = FALSE;
}

void CTKPEditHost::SetEditHint(const CString& hint)
{
    CString shown = m_strText;
    if (m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->GetWindowText(shown);
    // An old hint on show is cleared before m_strEditHint changes, or it would afterwards pass for
    // typed text. Going from "Find" to "Search" empties the field and then shows "Search", while a
    // typed "abc" stays.
    if (!m_strEditHint.IsEmpty() && shown == m_strEditHint) {
        if (m_pEdit && m_pEdit->GetSafeHwnd())
            m_pEdit->SetWindowText(L"");
        m_strText.Empty();
        m_bTextStale = FALSE;
        shown.Empty();
    }
    m_strEditHint = hint;
    if (shown.IsEmpty() && !hint.IsEmpty())
        SetEditText(CString());
    // A drop-down list draws its hint itself.
    GetHostControl()->RedrawParent();
}

BOOL CTKPEditHost::IsHintShown() const
{
    if (!m_pEdit || !m_pEdit->GetSafeHwnd() || m_strEditHint.IsEmpty())
        return FALSE;
    CString current;
    m_pEdit->GetWindowText(current);
    return current == m_strEditHint;
}

void CTKPEditHost::GetCharFormat(CHARFORMAT2W* format)
{
    TKPFillEditCharFormat(format, GetHostControl()->GetEnabled(), IsHintShown());
}

void CTKPEditHost::EnableShellAutoComplete(DWORD flags)
{
    // Kept even when there is no window yet; PrepareEditWindow calls this again with the same
    // flags after making one.
    m_dwShellAutoCompleteFlags = flags;
    delete m_pAutoComplete;
    m_pAutoComplete = nullptr;
    if (!flags || !m_pEdit || !m_pEdit->GetSafeHwnd())
        return;
    m_pAutoComplete = new CTKPShellAutoComplete;
    // A failed attachment leaves the pointer null, which users of m_pAutoComplete test for.
    if (FAILED(m_pAutoComplete->Attach(m_pEdit->GetSafeHwnd(), flags))) {
        delete m_pAutoComplete;
        m_pAutoComplete = nullptr;
    }
}

void CTKPEditHost::BeginEditing(HWND oldFocus)
{
    if (IsHintShown()) {
        m_pEdit->SetWindowText(L"");
        m_strText.Empty();
    }
    // Taken after the hint is cleared, so Esc brings back real text or an empty field.
    m_strLastText = GetEditText();
    // The bar remembers where the focus came from until its tracking ends.
    CTKPCommandBar* bar = GetHostControl()->GetParent();
    // A window already remembered is kept, so going from one field to another in the same bar does
    // not replace the original one.
    if (bar && !bar->m_hwndFocus) {
        CWnd* site = bar->GetSite();
        bar->m_hwndFocus = oldFocus ? oldFocus : site ? site->GetSafeHwnd() : nullptr;
    }
}

void CTKPEditHost::EndEditing()
{
    // Setting empty text is what puts the hint into the window.
    if (!m_strEditHint.IsEmpty() && GetEditText().IsEmpty())
        SetEditText(CString());
}

BOOL CTKPEditHost::PrepareEditWindow(const CRect& rect, BOOL relayoutPending)
{
    CTKPControl* control = GetHostControl();
    CTKPCommandBar* bar = control->GetParent();
    // Read before the window may be destroyed below, so that the new one can be given the same
    // text.
    CString text = GetEditText();
    HWND hwnd = m_pEdit->GetSafeHwnd();
    HWND barHwnd = bar ? bar->GetSafeHwnd() : nullptr;
    // A window of another bar, or laid out right to left, is made again.
    if (hwnd && ((m_pEdit->GetExStyle() & WS_EX_LAYOUTRTL) || ::GetParent(hwnd) != barHwnd)) {
        m_pEdit->DestroyWindow();
        hwnd = nullptr;
    }
    // A window object without its window (made again below) goes on even
    // for the same rectangle.
    if (rect == control->m_rcControl && !relayoutPending && (!m_pEdit || (hwnd && ::IsChild(barHwnd, hwnd))))
        return FALSE;
    // Stored even if the bar has no window yet; a later call with this rectangle still goes on,
    // because the edit window is missing.
    control->m_rcControl = rect;
    if (!barHwnd)
        return FALSE;
    // A new window starts empty, enabled and without completion, so each of these is set again
    // from the host's values. It is created without WS_VISIBLE and appears only when the caller
    // places it.
    if (!hwnd) {
        if (!m_pEdit->CreateEdit(WS_CHILD | ES_AUTOHSCROLL, bar))
            return FALSE;
        m_strText.Empty();
        SetEditText(text);
        if (!control->GetEnabled())
            m_pEdit->EnableWindow(FALSE);
        if (m_dwShellAutoCompleteFlags)
            EnableShellAutoComplete(m_dwShellAutoCompleteFlags);
    }
    // Sent to existing windows too, so a changed font or colour is picked up at the next
    // placement.
    m_pEdit->SendMessage(WM_SETFONT,
                         reinterpret_cast<WPARAM>(control->GetPaintManager()->GetRegularFont()->GetSafeHandle()));
    m_pEdit->SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    static_cast<CTKPControlEditWnd*>(m_pEdit)->ApplyCharFormat();
    return TRUE;
}

void CTKPEditHost::SetHostEnabled(BOOL enabled)
{
    CTKPControl* control = GetHostControl();
    if (control->m_bEnabled == enabled)
        return;
    // Changed before ApplyCharFormat, because GetCharFormat asks the control whether it is enabled
    // when choosing the colours.
    control->m_bEnabled = enabled;
    if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        m_pEdit->EnableWindow(enabled);
        static_cast<CTKPControlEditWnd*>(m_pEdit)->ApplyCharFormat();
    }
    control->RedrawParent();
}

void CTKPEditHost::SetHostHideFlags(DWORD flags)
{
    CTKPControl* control = GetHostControl();
    control->HideFlags = flags;
    if (m_pEdit)
        TKPShowHostedWindow(m_pEdit->GetSafeHwnd(), flags == 0);
    control->DelayLayout();
}

void CTKPEditHost::OnHostMouseHover()
{
    CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny();
    // TakeHostFocus raises this count and ReturnHostFocus lowers it. No tracker at all means that
    // no loop is held.
    if (!tracker || tracker->m_nCaptureLoop < 1)
        GetHostControl()->CTKPControl::OnMouseHover();
}

BOOL CTKPEditHost::OnHostSetSelected(int state)
{
    CTKPControl* control = GetHostControl();
    // The qualified call skips the control's override, which calls this method and would otherwise
    // recurse without end.
    BOOL changed = control->CTKPControl::OnSetSelected(state);
    if (state == 0)
        control->SetFocused(FALSE);
    return changed;
}

void CTKPEditHost::TakeHostFocus()
{
    CTKPControl* control = GetHostControl();
    CTKPMouseTracker* tracker = CTKPMouseTracker::Get();
    HWND hwnd = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
    // Skipped when the window already has the focus, as when the user clicked straight into it.
    if (hwnd && ::GetFocus() != hwnd)
        ::SetFocus(hwnd);
    if (CTKPCommandBar* bar = control->m_pParent) {
        bar->SetTrackingMode(1, FALSE, TRUE);
        bar->SetSelected(control->m_nIndex, TRUE);
    }
    // Each increment needs one ReturnHostFocus; a count left above 0 would keep OnHostMouseHover
    // from highlighting.
    ++tracker->m_nCaptureLoop;
}

void CTKPEditHost::ReturnHostFocus()
{
    CTKPMouseTracker* tracker = CTKPMouseTracker::Get();
    HWND hwnd = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
    CTKPCommandBar* bar = GetHostControl()->GetParent();
    HWND back = bar ? bar->m_hwndFocus : nullptr;
    // The focus is handed back only if the edit still holds it, so a window the user has just
    // moved to keeps it. The remembered window may be gone by now; then no window gets the focus.
    if (hwnd && ::GetFocus() == hwnd)
        ::SetFocus(back && ::IsWindow(back) ? back : nullptr);
    --tracker->m_nCaptureLoop;
}
