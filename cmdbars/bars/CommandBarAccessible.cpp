// Bars and controls as accessible objects: a bar is the parent of its
// controls (children 1 to n), a control with a popup bar has that bar as its
// only child, and a popup bar's parent is the control that opened it.
#include "cmdbars/bars/CommandBar.h"

#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"

namespace {

// Hands out an object's accessibility interface with a reference added, since the caller of an
// accessibility method releases what it receives.
HRESULT Dispatch(CTKPAccessible* object, IDispatch** dispatch)
{
    IAccessible* accessible = object->GetAccessible();
    accessible->AddRef();
    *dispatch = accessible;
    return S_OK;
}

// Initializes the variant without clearing it first: an out argument arrives with undefined
// contents, so there is nothing in it to release.
void SetI4(VARIANT* value, long number)
{
    ::VariantInit(value);
    value->vt = VT_I4;
    value->lVal = number;
}

// Turns a caption into the text that is read out: "&Save && E&xit" becomes "Save & Exit". An
// ampersand that ends the text marks nothing and is dropped.
CString WithoutMnemonics(const CString& text)
{
    CString result;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != L'&') {
            result += text[i];
        } else if (i + 1 < text.GetLength() && text[i + 1] == L'&') {
            result += L'&';  // "&&" stands for one ampersand
            ++i;
        }
    }
    return result;
}

// A text answered for the object itself; a child id the object does not
// have gets an empty value.
HRESULT SelfText(VARIANT child, const CString& text, BSTR* out)
{
    *out = nullptr;
    if (CTKPAccessible::GetChildId(child) == CHILDID_SELF)
        *out = ::SysAllocString(text.GetString());
    return S_OK;
}

// A number answered for the object itself; an empty value for any child id.
HRESULT SelfValue(VARIANT child, long value, VARIANT* out)
{
    ::VariantInit(out);
    if (CTKPAccessible::GetChildId(child) == CHILDID_SELF)
        SetI4(out, value);
    return S_OK;
}

}  // namespace

// The caption without its mnemonic marks and, when there is a shortcut, a tab and the shortcut
// text. The bar uses it to name a child and the control to name itself, so both give the same
// answer.
CString CTKPControl::GetAccessibleName() const
{
    CString name = WithoutMnemonics(GetDisplayCaption());
    CString shortcut = GetShortcutText();
    if (!shortcut.IsEmpty())
        name += L"\t" + shortcut;
    return name;
}

LRESULT CTKPCommandBar::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    // Object ids are negative 32-bit numbers, while lParam is 64 bits wide in a 64-bit process and
    // may arrive without sign extension. The cast keeps the low half, so 0xFFFFFFFC compares equal
    // to OBJID_CLIENT (-4) either way.
    const LONG object = static_cast<LONG>(lParam);
    if (object == OBJID_CLIENT || object == OBJID_MENU)
        return LresultFromObject(IID_IAccessible, wParam, GetAccessible());
    // Other object ids, such as the one for the window itself, go on to the default handling.
    return Default();
}

HRESULT CTKPCommandBar::AccGetParent(IDispatch** parent)
{
    *parent = nullptr;
    // A popup bar without an opening control falls through and is treated as an ordinary window.
    if (auto* popup = DYNAMIC_DOWNCAST(CTKPPopupBar, this); popup && popup->m_pControlPopup)
        return Dispatch(popup->m_pControlPopup, parent);
    if (!m_hWnd)
        return E_FAIL;
    // The parent is the system's object for the bar's own window, because the bar stands for the
    // client area inside it.
    return AccessibleObjectFromWindow(m_hWnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(parent));
}

HRESULT CTKPCommandBar::AccGetChildCount(long* count)
{
    *count = Controls->GetCount();
    return S_OK;
}

HRESULT CTKPCommandBar::AccGetChild(VARIANT child, IDispatch** dispatch)
{
    *dispatch = nullptr;
    // A child id the bar does not have gets an empty value.
    CTKPControl* control = GetControl(GetChildId(child) - 1);
    return control ? Dispatch(control, dispatch) : S_OK;
}

HRESULT CTKPCommandBar::AccGetName(VARIANT child, BSTR* name)
{
    *name = nullptr;
    const int id = GetChildId(child);
    if (id == CHILDID_SELF) {
        *name = ::SysAllocString(Title.GetString());
        return S_OK;
    }
    if (CTKPControl* control = GetControl(id - 1))
        *name = ::SysAllocString(control->GetAccessibleName().GetString());
    return S_OK;
}

HRESULT CTKPCommandBar::AccGetRole(VARIANT child, VARIANT* role)
{
    const int id = GetChildId(child);
    if (id == CHILDID_SELF) {
        // Any type other than the menu bar and the normal toolbar is reported as a popup menu.
        SetI4(role, Type == TKPBARTYPE_MENUBAR  ? ROLE_SYSTEM_MENUBAR
                    : Type == TKPBARTYPE_NORMAL ? ROLE_SYSTEM_TOOLBAR
                                                : ROLE_SYSTEM_MENUPOPUP);
        return S_OK;
    }
    ::VariantInit(role);
    if (GetControl(id - 1))
        SetI4(role, ROLE_SYSTEM_MENUITEM);
    return S_OK;
}

HRESULT CTKPCommandBar::AccGetState(VARIANT child, VARIANT* state)
{
    const int id = GetChildId(child);
    // The bar's visibility goes into the state of its children as well as its own.
    long value = IsVisible() ? 0 : STATE_SYSTEM_INVISIBLE;
    if (id != CHILDID_SELF) {
        if (!GetControl(id - 1)) {
            ::VariantInit(state);
            return S_OK;
        }
        value |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
        // With nothing selected m_nSelected is -1, which would need child id 0; that is the bar
        // itself and never gets here.
        if (id - 1 == m_nSelected)
            value |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED | STATE_SYSTEM_HOTTRACKED;
    }
    SetI4(state, value);
    return S_OK;
}

// Answers in screen coordinates. A bar without a window and an unknown child id both succeed with
// an all-zero rectangle.
HRESULT CTKPCommandBar::AccLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    *left = *top = *width = *height = 0;
    if (!m_hWnd)
        return S_OK;
    CRect window;
    GetWindowRect(&window);
    const int id = GetChildId(child);
    CRect rect = window;
    if (id != CHILDID_SELF) {
        CTKPControl* control = GetControl(id - 1);
        if (!control)
            return S_OK;
        rect = control->GetRect();
        // The window's corner is added to the control's rectangle: a left edge of 10 in a bar at
        // screen x 200 is answered as 210.
        rect.OffsetRect(window.TopLeft());
    }
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

// The answer is one of three: S_FALSE with an empty value outside the window, the control's own
// object when one is hit, or the bar itself for the space between controls.
HRESULT CTKPCommandBar::AccHitTest(long left, long top, VARIANT* child)
{
    ::VariantInit(child);
    if (!m_hWnd)
        return S_FALSE;
    CRect window;
    GetWindowRect(&window);
    CPoint point(left, top);
    if (!window.PtInRect(point))
        return S_FALSE;
    // The reverse of the step in AccLocation: screen x 210 over a bar at 200 is looked up as 10.
    point.Offset(-window.left, -window.top);
    if (CTKPControl* control = Controls->HitTest(point)) {
        // The control is returned as an object, not as a child number, so the caller goes on to
        // ask the control itself. The reference added by Dispatch is released when the caller
        // clears the variant.
        child->vt = VT_DISPATCH;
        return Dispatch(control, &child->pdispVal);
    }
    SetI4(child, CHILDID_SELF);
    return S_OK;
}

// Controls.

HRESULT CTKPControl::AccGetParent(IDispatch** parent)
{
    *parent = nullptr;
    if (!m_pParent)
        return E_FAIL;
    return Dispatch(m_pParent, parent);
}

// The popup bar is the only possible child, so the count is 1 or 0 and AccGetChild accepts only id
// 1.
HRESULT CTKPControl::AccGetChildCount(long* count)
{
    *count = GetCommandBar() ? 1 : 0;
    return S_OK;
}

HRESULT CTKPControl::AccGetChild(VARIANT child, IDispatch** dispatch)
{
    *dispatch = nullptr;
    CTKPCommandBar* popup = GetCommandBar();
    return popup && GetChildId(child) == 1 ? Dispatch(popup, dispatch) : S_OK;
}

HRESULT CTKPControl::AccGetName(VARIANT child, BSTR* name)
{
    *name = nullptr;
    // A child id is refused here with an error, whereas the description, role and state answer it
    // with an empty value and S_OK.
    if (GetChildId(child) != CHILDID_SELF)
        return E_INVALIDARG;
    return SelfText(child, GetAccessibleName(), name);
}

HRESULT CTKPControl::AccGetDescription(VARIANT child, BSTR* description)
{
    return SelfText(child, DescriptionText, description);
}

HRESULT CTKPControl::AccGetRole(VARIANT child, VARIANT* role)
{
    // On a normal toolbar a control is a push button, or a menu button when it has a popup bar. On
    // any other bar, or without a parent, it stays a menu item.
    long value = ROLE_SYSTEM_MENUITEM;
    if (m_pParent && m_pParent->GetType() == TKPBARTYPE_NORMAL)
        value = GetCommandBar() ? ROLE_SYSTEM_BUTTONMENU : ROLE_SYSTEM_PUSHBUTTON;
    return SelfValue(child, value, role);
}

HRESULT CTKPControl::AccGetState(VARIANT child, VARIANT* state)
{
    long value = STATE_SYSTEM_FOCUSABLE;
    if (m_nSelected)
        value |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED | STATE_SYSTEM_HOTTRACKED;
    // One hide flag of any kind is enough to make the control invisible, as is a hidden bar or
    // having no parent.
    if (!m_pParent || !m_pParent->IsVisible() || HideFlags != 0)
        value |= STATE_SYSTEM_INVISIBLE;
    if (!m_bEnabled)
        value |= STATE_SYSTEM_UNAVAILABLE;
    if (m_bChecked)
        value |= STATE_SYSTEM_CHECKED;
    if (m_nPressed)
        value |= STATE_SYSTEM_PRESSED;
    if (GetCommandBar())
        value |= STATE_SYSTEM_HASPOPUP;
    return SelfValue(child, value, state);
}

HRESULT CTKPControl::AccGetDefaultAction(VARIANT child, BSTR* action)
{
    // This names the action that AccDoDefaultAction carries out through OnClick.
    return SelfText(child, L"Click", action);
}

// An action asked of a child the control does not have is refused: nothing
// is done, so nothing is reported done.
HRESULT CTKPControl::AccDoDefaultAction(VARIANT child)
{
    if (GetChildId(child) != CHILDID_SELF)
        return E_INVALIDARG;
    OnClick(TRUE, CPoint(0, 0));
    return S_OK;
}

// The selection flags are ignored: whatever kind of selection is asked for, the control becomes
// the bar's selected one.
HRESULT CTKPControl::AccSelect(long, VARIANT child)
{
    if (GetChildId(child) != CHILDID_SELF || !m_pParent)
        return E_INVALIDARG;
    // Tracking starts first, with selectFirst FALSE so that the bar does not pick its first
    // control before this one is selected. Both calls are marked as coming from the keyboard.
    m_pParent->SetTrackingMode(1, FALSE, TRUE);
    m_pParent->SetSelected(m_nIndex, TRUE);
    return S_OK;
}

HRESULT CTKPControl::AccLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    *left = *top = *width = *height = 0;
    if (GetChildId(child) != CHILDID_SELF)
        return S_OK;
    CRect rect = m_rcControl;
    // m_rcControl is in client coordinates of the parent bar. Without a bar window there is
    // nothing to convert by, and the rectangle is answered as stored.
    if (m_pParent && m_pParent->GetSafeHwnd())
        m_pParent->ClientToScreen(&rect);
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

HRESULT CTKPControl::AccHitTest(long left, long top, VARIANT* child)
{
    ::VariantInit(child);
    if (!m_pParent || !m_pParent->GetSafeHwnd())
        return S_FALSE;
    CRect window;
    m_pParent->GetWindowRect(&window);
    CPoint point(left, top);
    if (!window.PtInRect(point))
        return S_FALSE;
    SetI4(child, CHILDID_SELF);
    // The window test above uses screen coordinates, but m_rcControl is relative to the bar's
    // client area, so the point is converted between the two tests.
    m_pParent->ScreenToClient(&point);
    return m_rcControl.PtInRect(point) ? S_OK : S_FALSE;
}
