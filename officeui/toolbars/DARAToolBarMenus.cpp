// The toolbar's part in the menu chain: which of its menu buttons is open,
// the highlight while a menu is open, and moving to the neighbouring menu.
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"

CDARAToolbarMenuButton* CDARAToolBar::GetDroppedDownMenu(int* pIndex) const
{
    if (pIndex)
        *pIndex = -1;
    for (int i = 0; i < GetCount(); ++i) {
        auto* menu = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, GetButton(i));
        if (menu && menu->IsPopupOpen()) {
            if (pIndex)
                *pIndex = i;
            return menu;
        }
    }
    return nullptr;
}

BOOL CDARAToolBar::SetHotButton(CDARAToolbarButton* pButton)
{
    // An open menu that keeps the input keeps the highlight too.
    if (const CDARAToolbarMenuButton* open = GetDroppedDownMenu(); open && open->IsExclusive())
        return TRUE;
    if (!pButton) {
        m_nKeyboardIndex = -1;
        return TRUE;
    }
    const int index = ButtonToIndex(pButton);
    if (index < 0)
        return FALSE;
    if (index != m_nKeyboardIndex)
        SetKeyboardHot(index);
    return TRUE;
}

BOOL CDARAToolBar::DropDownMenu(CDARAToolbarButton* pButton)
{
    auto* menu = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, pButton);
    if (!menu || !menu->OpenPopupMenu(this))
        return FALSE;
    // Opened from the keyboard: its first item is the highlighted one.
    if (CDARAPopupMenu* popup = menu->GetPopupMenu())
        popup->SendMessage(WM_KEYDOWN, VK_HOME);
    SetHotButton(menu);
    return TRUE;
}

BOOL CDARAToolBar::StepMenu(int nStep)
{
    int current = -1;
    CDARAToolbarMenuButton* open = GetDroppedDownMenu(&current);
    if (!open || open->IsExclusive())
        return FALSE;
    const int count = GetCount();
    int index = current;
    for (int tries = 0; tries < count; ++tries) {
        index = (index + nStep + count) % count;
        if (index == current)
            return TRUE;
        auto* candidate = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, GetButton(index));
        if (!candidate || (candidate->m_nStyle & DARA_TBBS_DISABLED) || candidate->m_rect.IsRectEmpty())
            continue;
        // The next menu comes up at once, without animation; the setting
        // keeps the type it was read as.
        const int animation = CDARAPopupMenu::GetAnimationType(TRUE);
        CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
        if (index == m_nKeyboardIndex)
            m_nKeyboardIndex = -1;  // not "the same index again"
        SetKeyboardHot(index);
        if (candidate->IsPopupOpen()) {
            if (CDARAPopupMenu* popup = candidate->GetPopupMenu())
                popup->SendMessage(WM_KEYDOWN, VK_HOME);
        }
        CDARAPopupMenu::SetAnimationType(animation);
        return TRUE;
    }
    return TRUE;
}
