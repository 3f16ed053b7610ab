/*
 * Applies the answers of command targets to the menu item or control that shows a command.
 * DoUpdate sends the object itself through OnCmdMsg, and the update handler calls Enable,
 * SetCheck, SetRadio or SetText on it. These act on m_pMenu if it is set and otherwise on
 * m_pOther. m_bEnableChanged tells DoUpdate whether a handler has settled the enabled state.
 */
#include "classlib/CmdUI.h"

#include "classlib/Menu.h"
#include "classlib/Wnd.h"

#include <string>

void CCmdUI::Enable(BOOL on)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;  // a popup's item follows its own items
        ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther && m_pOther->m_hWnd) {
        HWND control = m_pOther->m_hWnd;
        // Keyboard focus must not stay on a control that is being disabled.
        if (!on && ::GetFocus() == control) {
            // Must run before EnableWindow, while the control still has its place in the tab
            // order. Without another tab stop the focus stays where it is.
            HWND parent = ::GetParent(control);
            HWND next = parent ? ::GetNextDlgTabItem(parent, control, FALSE) : nullptr;
            if (next && next != control)
                ::SetFocus(next);
        }
        ::EnableWindow(control, on);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
    // A menu item knows two states, so a check of 2 shows as checked; a button gets the value as
    // it is.
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && m_pOther->m_hWnd) {
        // Asks first whether the window is a button, since BM_SETCHECK means nothing to other
        // controls.
        if (::SendMessageW(m_pOther->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
            ::SendMessageW(m_pOther->m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0);
    }
}

void CCmdUI::SetRadio(BOOL on)
{
    SetCheck(on ? 1 : 0);
    if (m_pMenu && !m_pSubMenu) {
        // Show the check as a bullet.
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        // Reads the type first so that changing the bullet bit keeps the item's other type bits.
        if (::GetMenuItemInfoW(m_pMenu->m_hMenu, m_nIndex, TRUE, &info)) {
            info.fType = on ? (info.fType | MFT_RADIOCHECK) : (info.fType & ~MFT_RADIOCHECK);
            ::SetMenuItemInfoW(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
        }
    }
}

void CCmdUI::SetText(LPCWSTR text)
{
    if (!text)
        text = L"";
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        // Only the text: the item keeps its state and its check style.
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<LPWSTR>(text);
        ::SetMenuItemInfoW(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
    } else if (m_pOther && m_pOther->m_hWnd) {
        // Only when it changes: setting a window's text redraws it.
        int length = ::GetWindowTextLengthW(m_pOther->m_hWnd);
        // One more character than the text, for the terminator that GetWindowTextW writes; the
        // resize below drops it again.
        std::wstring current(static_cast<size_t>(length) + 1, L'\0');
        ::GetWindowTextW(m_pOther->m_hWnd, &current[0], length + 1);
        current.resize(static_cast<size_t>(length));
        if (current != text)
            ::SetWindowTextW(m_pOther->m_hWnd, text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF || !target)
        return TRUE;  // separators and the like
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{};
        // With info given, OnCmdMsg just looks for a handler, so the command itself doesn't run.
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
