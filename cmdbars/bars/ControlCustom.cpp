/*
 * Keeps an application's window in step with the control that stands for it in a bar. SetControl
 * takes the handle and hooks its messages, and SetRect later moves the window into the bar and
 * places it inside the borders. Whether it shows depends on two shared fields, m_bControlVisible
 * and HideFlags, which the layout and hiding methods change before calling ShowHostedWindow.
 * GetSize and Draw each test for the window themselves and otherwise fall back to the button base
 * class.
 */
#include "cmdbars/bars/ControlCustom.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/ToolBar.h"

#include "classlib/MouseParams.h"

IMPLEMENT_SERIAL(CTKPControlCustom, CTKPControlButton, VERSIONABLE_SCHEMA | 16)

CTKPControlCustom::CTKPControlCustom()
{
    Type = TKPCONTROL_CUSTOM;
    Flags = 0x10;
}

CTKPControlCustom::~CTKPControlCustom()
{
    // The hook part is a member of this object, so it must leave the subclass manager before its
    // memory goes. The hosted window itself is not destroyed.
    CTKPSubclassManager::RemoveAll(&m_hookPart);
}

void CTKPControlCustom::SetControl(HWND hwnd)
{
    // The old window is unhooked while its handle is still known; otherwise its mouse moves would
    // go on reaching this control's bar. Passing null just detaches and sets the id to 0.
    if (m_hwndControl)
        CTKPSubclassManager::RemoveHook(m_hwndControl, &m_hookPart);
    m_hwndControl = hwnd;
    m_nControlId = hwnd ? ::GetDlgCtrlID(hwnd) : 0;
    if (hwnd)
        CTKPSubclassManager::SetHook(hwnd, &m_hookPart);
    DelayLayout();
}

void CTKPControlCustom::SetBorders(int left, int top, int right, int bottom)
{
    m_rcBorders.SetRect(left, top, right, bottom);
    DelayLayout();
}

BOOL CTKPControlCustom::IsWindowShown() const
{
    // The application owns the window and may destroy it at any time, so the handle is tested as
    // well as the pointer.
    return m_hwndControl && ::IsWindow(m_hwndControl) && m_bControlVisible;
}

namespace {

// Without its window the control stands in as a plain button: the paint
// manager measures and draws it as one (it sizes no other type as a button).
class CAsButton {
public:
    explicit CAsButton(CTKPControl* control) : m_control(control), m_type(control->Type)
    {
        control->Type = TKPCONTROL_BUTTON;
    }
    // Restoring in the destructor covers each way out of the scope, and a return expression is
    // still evaluated with the button type in force.
    ~CAsButton() { m_control->Type = m_type; }
    CAsButton(const CAsButton&) = delete;
    CAsButton& operator=(const CAsButton&) = delete;

private:
    CTKPControl* m_control;
    int m_type;
};

}  // namespace

CSize CTKPControlCustom::GetSize(CDC* dc)
{
    if (!IsWindowShown()) {
        CAsButton button(this);
        return CTKPControlButton::GetSize(dc);
    }
    // The borders are added here and taken off again in SetRect: a 100 by 20 window with borders
    // 2, 1, 2, 1 asks for 104 by 22 and is placed at 100 by 20.
    return CSize(m_szControl.cx + m_rcBorders.left + m_rcBorders.right,
                 m_szControl.cy + m_rcBorders.top + m_rcBorders.bottom);
}

void CTKPControlCustom::Draw(CDC* dc)
{
    if (m_hwndControl && ::IsWindowVisible(m_hwndControl))
        return;
    CAsButton button(this);
    CTKPControlButton::Draw(dc);
}

void CTKPControlCustom::ShowHostedWindow()
{
    TKPShowHostedWindow(m_hwndControl, m_bControlVisible && HideFlags == 0);
}

void CTKPControlCustom::SetRect(const CRect& rect)
{
    HWND barHwnd = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
    BOOL hosted = m_hwndControl && ::IsWindow(m_hwndControl);
    // An equal rectangle is not enough to stop: a control moved to another bar at the same
    // position must still bring its window along.
    if (rect == m_rcControl && hosted && barHwnd && ::GetParent(m_hwndControl) == barHwnd)
        return;
    m_rcControl = rect;
    if (!hosted || !barHwnd)
        return;
    ::SetParent(m_hwndControl, barHwnd);
    // SetParent leaves the style bits alone, so a former popup is made a child here.
    LONG style = ::GetWindowLongW(m_hwndControl, GWL_STYLE);
    ::SetWindowLongW(m_hwndControl, GWL_STYLE, (style & ~WS_POPUP) | WS_CHILD);
    CRect inside(rect);
    inside.DeflateRect(m_rcBorders.left, m_rcBorders.top, m_rcBorders.right, m_rcBorders.bottom);
    // The last argument means hidden, the reverse of the show flag in ShowHostedWindow.
    TKPPlaceHostedWindow(m_hwndControl, inside, !m_bControlVisible || HideFlags != 0);
}

void CTKPControlCustom::SetEnabled(BOOL enabled)
{
    if (m_bEnabled == enabled)
        return;
    m_bEnabled = enabled;
    if (m_hwndControl)
        ::EnableWindow(m_hwndControl, enabled);
    RedrawParent();
}

void CTKPControlCustom::SetHideFlags(DWORD flags)
{
    if (HideFlags == flags)
        return;
    HideFlags = flags;
    ShowHostedWindow();
    DelayLayout();
}

void CTKPControlCustom::OnCalcDynamicSize(DWORD layoutFlags)
{
    const BOOL vertical = (layoutFlags & TKPLM_VERTDOCK) != 0;
    switch (m_nVerticalOptions) {
    case TKPCUSTOM_VERT_HIDE:
        SetHiddenVertical(vertical);
        break;
    case TKPCUSTOM_VERT_BUTTON:
        // When docked vertically this becomes FALSE, so GetSize measures a button; a later
        // horizontal layout sets it back to TRUE and the window returns.
        m_bControlVisible = !vertical;
        ShowHostedWindow();
        break;
    default:
        break;
    }
}

void CTKPControlCustom::OnClick(BOOL keyboard, CPoint point)
{
    // A visible window handles its own clicks, so the button reacts only when it stands in for the
    // window or during customization.
    if (!m_hwndControl || !::IsWindowVisible(m_hwndControl) || IsCustomizeMode())
        CTKPControlButton::OnClick(keyboard, point);
}

void CTKPControlCustom::Copy(CTKPControl* source, BOOL recursive)
{
    if (auto* custom = DYNAMIC_DOWNCAST(CTKPControlCustom, source)) {
        m_rcBorders = custom->m_rcBorders;
        m_nVerticalOptions = custom->m_nVerticalOptions;
        m_szControl = custom->m_szControl;
        // Both controls now name the same window; the window is not duplicated.
        m_hwndControl = custom->m_hwndControl;
        m_nControlId = custom->m_nControlId;
    }
    CTKPControlButton::Copy(source, recursive);
}

BOOL CTKPControlCustom::FindControlById(CTKPCommandBars* commandBars)
{
    if (m_nControlId == 0)
        return FALSE;
    if (!commandBars)
        commandBars = m_pParent ? m_pParent->GetCommandBars() : m_pControls ? m_pControls->GetCommandBars() : nullptr;
    if (!commandBars)
        return FALSE;
    HWND found = nullptr;
    if (CWnd* site = commandBars->GetSite(); site && site->GetSafeHwnd())
        found = ::GetDlgItem(site->GetSafeHwnd(), m_nControlId);
    // The bars are searched only while the site has given no match, and the first match ends the
    // loop.
    for (int i = 0; !found && i < commandBars->GetCount(); ++i) {
        CTKPToolBar* bar = commandBars->GetAt(i);
        if (bar && bar->GetSafeHwnd())
            found = ::GetDlgItem(bar->GetSafeHwnd(), m_nControlId);
    }
    if (!found)
        return FALSE;
    // SetControl overwrites the id with the one the window reports, so the id searched for is put
    // back afterwards.
    int id = m_nControlId;
    SetControl(found);
    m_nControlId = id;
    return TRUE;
}

int CTKPControlCustom::CHookPart::OnHookMessage(HWND hwnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT&)
{
    CTKPCommandBar* bar = m_pOwner->GetParent();
    if (message == WM_MOUSEMOVE && bar && bar->GetSafeHwnd()) {
        // The position is relative to the hosted window. With that window at (40, 3) in the bar, a
        // move at (5, 5) is sent on as (45, 8), while the original parameters stay unchanged.
        CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        ::MapWindowPoints(hwnd, bar->GetSafeHwnd(), &point, 1);
        bar->SendMessage(WM_MOUSEMOVE, wParam, MAKELPARAM(point.x, point.y));
    }
    return TKPHOOK_PASS;
}
