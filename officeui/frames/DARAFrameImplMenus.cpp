// CDARAFrameImpl: the toolbar-buttons menu, the list a toolbar's customize
// button offers of the toolbar's buttons to show or hide, with the buttons
// of its original set that it lacks now and the reset item.
#include "officeui/frames/DARAFrameImpl.h"

#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARADockBarRow.h"
#include "officeui/toolbars/DARACustomizeMenuButton.h"
#include "officeui/toolbars/DARADropDownToolBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

namespace {

constexpr UINT kAddRemoveText = 17018;
constexpr UINT kResetText = 16300;

// The toolbar whose customize button opened the popup, or null.
CDARAToolBar* CustomizeButtonToolbar(CDARAPopupMenu* pPopup)
{
    CDARAToolbarMenuButton* parentButton = pPopup ? pPopup->GetParentButton() : nullptr;
    auto* toolbar = parentButton ? DYNAMIC_DOWNCAST(CDARAToolBar, parentButton->GetParentWnd()) : nullptr;
    CDARACustomizeButton* chevron = toolbar ? toolbar->GetCustomizeButton() : nullptr;
    return chevron && chevron->GetMenuButton() == parentButton ? toolbar : nullptr;
}

BOOL SameRow(CDARAToolBar* pToolBar, CDARAToolBar* pOther)
{
    if (pToolBar == pOther)
        return TRUE;
    CDARADockBarRow* row = pOther ? pOther->GetDockBarRow() : nullptr;
    return row && row == pToolBar->GetDockBarRow();
}

BOOL MenuHasCommand(const CObList& commands, UINT uiCmd)
{
    for (POSITION pos = commands.GetHeadPosition(); pos;) {
        auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, commands.GetNext(pos));
        if (item && (item->m_nID == uiCmd || MenuHasCommand(item->GetCommands(), uiCmd)))
            return TRUE;
    }
    return FALSE;
}

// The command is reached through one of the toolbar's drop-down toolbars
// or menu buttons, so listing it again would show it twice.
BOOL IsInsideButton(CDARAToolBar& toolbar, UINT uiCmd)
{
    for (int i = 0; i < toolbar.GetCount(); ++i) {
        CDARAToolbarButton* button = toolbar.GetButton(i);
        if (auto* dropDown = DYNAMIC_DOWNCAST(CDARADropDownToolbarButton, button)) {
            if (dropDown->m_pToolBar && dropDown->m_pToolBar->CommandToIndex(uiCmd) >= 0)
                return TRUE;
        } else if (auto* menu = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, button)) {
            if (MenuHasCommand(menu->GetCommands(), uiCmd))
                return TRUE;
        }
    }
    return FALSE;
}

// The text an item lists for a button: its own, else its command's name
// among the frame's menus.
CString ListedButtonText(const CDARAToolbarCustomize& names, const CDARAToolbarButton& button)
{
    if (!button.m_strText.IsEmpty() || button.m_nID == 0 || button.m_nID == static_cast<UINT>(-1))
        return button.m_strText;
    LPCTSTR name = names.GetCommandName(button.m_nID);
    return name ? CString(name) : button.m_strText;
}

}  // namespace

BOOL CDARAFrameImpl::IsToolbarButtonsMenu(CDARAPopupMenu* pPopup)
{
    CDARAPopupMenu* parent = pPopup ? pPopup->GetParentPopupMenu() : nullptr;
    if (!parent)
        return FALSE;
    if (CDARAToolbarMenuButton* parentButton = parent->GetParentButton()) {
        CString item = parentButton->m_strText;
        item.Remove(L'&');
        CString addRemove = CDARAToolbarCustomize::LoadLibraryString(kAddRemoveText);
        addRemove.Remove(L'&');
        if (addRemove.IsEmpty() || item.Find(addRemove) < 0)
            return FALSE;
    }
    CDARAPopupMenu* grandParent = parent->GetParentPopupMenu();
    return grandParent && grandParent->m_nMenuKind == 1;
}

CDARAToolBar* CDARAFrameImpl::GetToolbarButtonsMenuToolbar(CDARAPopupMenu* pPopup)
{
    CDARAPopupMenu* parent = pPopup ? pPopup->GetParentPopupMenu() : nullptr;
    CDARAPopupMenu* grandParent = parent ? parent->GetParentPopupMenu() : nullptr;
    if (!grandParent)
        return nullptr;
    if (!grandParent->HasParentButton()) {
        // A menu of a floating toolbar's mini frame: the bar it holds.
        CWnd* owner = grandParent->GetOwner() ? grandParent->GetOwner() : grandParent->GetParent();
        auto* mini = owner ? DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, owner) : nullptr;
        return mini ? DYNAMIC_DOWNCAST(CDARAToolBar, mini->GetControlBar()) : nullptr;
    }
    CDARAToolBar* toolbar = CustomizeButtonToolbar(grandParent);
    if (!toolbar)
        return nullptr;
    // The item that opened the list chose one of the toolbars of the row;
    // it made that toolbar the customized one when it filled the list.
    CDARAToolBar* chosen = CDARACustomizeMenuButton::GetCustomizedToolbar();
    return chosen && SameRow(toolbar, chosen) ? chosen : toolbar;
}

void CDARAFrameImpl::BuildToolbarButtonsMenu(CDARAPopupMenu* pPopup, CDARAToolBar* pToolBar)
{
    if (!pPopup || !pToolBar || !pToolBar->GetSafeHwnd())
        return;
    pPopup->RemoveAllItems();
    {
        const CDARAToolbarCustomize names(m_pFrame, TRUE);
        std::set<UINT>& listed = CDARACustomizeMenuButton::ListedCommands();
        listed.clear();
        CDARACustomizeMenuButton::SetCustomizedToolbar(pToolBar);
        for (int i = 0; i < pToolBar->GetCount(); ++i) {
            CDARAToolbarButton* button = pToolBar->GetButton(i);
            if (button->IsSeparator() || button == pToolBar->GetCustomizeButton())
                continue;
            listed.insert(button->m_nID);
            CDARACustomizeMenuButton::InsertListItem(*pPopup, button->m_nID, button->GetImage(),
                                                     ListedButtonText(names, *button), i, TRUE);
        }
    }
    // The items only toggle buttons: no command goes anywhere.
    pPopup->SetMessageWnd(nullptr);
    // The application may list more, or less, of what the toolbar lacks.
    DARAFrameShowCustomizePane(m_pFrame, pPopup, pToolBar->m_nResourceId);
    if (pPopup->GetMenuItemCount() > 0)
        pPopup->InsertSeparator();
    CDARACustomizeMenuButton reset(CDARACustomizeMenuButton::kNoCommand, nullptr, -1,
                                   CDARAToolbarCustomize::LoadLibraryString(kResetText));
    reset.SetItem(CDARACustomizeMenuButton::kResetTarget, TRUE, FALSE);
    pPopup->InsertItem(reset);
    // A popup already on the screen takes the new items' size.
    if (pPopup->GetSafeHwnd())
        static_cast<CFrameWnd*>(pPopup)->RecalcLayout();
}

void CDARAFrameImpl::OnShowCustomizePane(CDARAPopupMenu* pPopup)
{
    CDARAToolBar* toolbar = CDARACustomizeMenuButton::GetCustomizedToolbar();
    if (!pPopup || !toolbar)
        return;
    std::set<UINT>& listed = CDARACustomizeMenuButton::ListedCommands();
    const CDARAToolbarCustomize names(m_pFrame, TRUE);
    int index = 0;
    for (POSITION pos = toolbar->GetOriginalButtons().GetHeadPosition(); pos; ++index) {
        const auto* original = static_cast<const CDARAToolbarButton*>(toolbar->GetOriginalButtons().GetNext(pos));
        if (!original || original->IsSeparator() || original->IsKindOf(RUNTIME_CLASS(CDARACustomizeButton)))
            continue;
        const UINT id = original->m_nID;
        if (listed.count(id) || IsInsideButton(*toolbar, id))
            continue;
        listed.insert(id);
        const int image = original->GetImage() >= 0 ? original->GetImage() : CDARAToolBar::GetDefaultImage(id);
        const CString text = ListedButtonText(names, *original);
        if (CDARACustomizeMenuButton::InsertListItem(*pPopup, id, image, text, index, FALSE, FALSE, index) < 0)
            CDARACustomizeMenuButton::InsertListItem(*pPopup, id, image, text, index, FALSE);
    }
}
