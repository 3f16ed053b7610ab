// The customize button's menu: the toolbar's hidden buttons as menu items
// (and the customize command), each item remembering the hidden button it
// shows, so that a choice runs that button and no other. A toolbar that
// offers it adds the add-or-remove-buttons menu for itself and the bars of
// its dock row, and the switch between one row and two with its sibling.
#include "officeui/frames/DARADockBarRow.h"
#include "officeui/toolbars/DARACommandText.h"
#include "officeui/toolbars/DARACustomizeMenuButton.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"
#include "officeui/toolbars/DARAUserTools.h"

namespace {

constexpr UINT kCustomizeButtonMenuAddRemoveText = 17018;
constexpr UINT kOneRowText = 17027;
constexpr UINT kTwoRowsText = 17028;
constexpr UINT kUnnamedToolbarText = 16104;

CDARAToolBar* ToolbarOf(HWND hwnd)
{
    return hwnd && ::IsWindow(hwnd) ? DYNAMIC_DOWNCAST(CDARAToolBar, CWnd::FromHandlePermanent(hwnd)) : nullptr;
}

// A sub-menu item whose popup is made when it opens (it has no items of
// its own); the toolbar it is for is kept by window.
class CDARAToolbarSubMenuItem : public CDARAToolbarMenuButton {
    DECLARE_DYNCREATE(CDARAToolbarSubMenuItem)
public:
    CDARAToolbarSubMenuItem() = default;
    CDARAToolbarSubMenuItem(CDARAToolBar& toolbar, LPCTSTR lpszText)
        : CDARAToolbarMenuButton(DARA_MENU_SUBMENU_ID, nullptr, -1, lpszText), m_hwndToolbar(toolbar.GetSafeHwnd())
    {
    }
    void CopyFrom(const CDARAToolbarButton& src) override
    {
        CDARAToolbarMenuButton::CopyFrom(src);
        if (const auto* other = DYNAMIC_DOWNCAST(CDARAToolbarSubMenuItem, const_cast<CDARAToolbarButton*>(&src)))
            m_hwndToolbar = other->m_hwndToolbar;
    }
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }
    // One placeholder item (command 1, the toolbar's control id as its
    // text), which the frame replaces with the toolbar's add-or-remove list
    // when the menu opens; the toolbar becomes the one that list is for.
    CDARAPopupMenu* CreatePopupMenu() override
    {
        auto* popup = new CDARAPopupMenu;
        if (CDARAToolBar* toolbar = ToolbarOf(m_hwndToolbar)) {
            CString id;
            id.Format(L"%d", toolbar->GetDlgCtrlID());
            popup->InsertItem(CDARAToolbarMenuButton(kPlaceholderCommand, nullptr, -1, id));
            CDARACustomizeMenuButton::SetCustomizedToolbar(toolbar);
        }
        return popup;
    }
    static constexpr UINT kPlaceholderCommand = 1;
    BOOL CanBeSaved() const override { return FALSE; }

protected:
    HWND m_hwndToolbar = nullptr;
};
IMPLEMENT_DYNCREATE(CDARAToolbarSubMenuItem, CDARAToolbarMenuButton)

// "Add or Remove Buttons": an item per toolbar of the dock row that has a
// customize button, each opening that toolbar's list, then the customize
// command.
class CDARAAddRemoveItem : public CDARAToolbarSubMenuItem {
    DECLARE_DYNCREATE(CDARAAddRemoveItem)
public:
    CDARAAddRemoveItem() = default;
    CDARAAddRemoveItem(CDARAToolBar& toolbar, const CDARACustomizeButton& chevron)
        : CDARAToolbarSubMenuItem(toolbar, CDARAToolbarCustomize::LoadLibraryString(kCustomizeButtonMenuAddRemoveText)),
          m_uiCustomizeCmdId(chevron.m_uiCustomizeCmdId), m_strCustomizeText(chevron.m_strCustomizeText)
    {
    }
    void CopyFrom(const CDARAToolbarButton& src) override
    {
        CDARAToolbarSubMenuItem::CopyFrom(src);
        if (const auto* other = DYNAMIC_DOWNCAST(CDARAAddRemoveItem, const_cast<CDARAToolbarButton*>(&src))) {
            m_uiCustomizeCmdId = other->m_uiCustomizeCmdId;
            m_strCustomizeText = other->m_strCustomizeText;
        }
    }
    CDARAPopupMenu* CreatePopupMenu() override
    {
        auto* popup = new CDARAPopupMenu;
        CDARAToolBar* toolbar = ToolbarOf(m_hwndToolbar);
        if (!toolbar)
            return popup;
        std::vector<CDARAToolBar*> bars;
        if (CDARADockBarRow* row = toolbar->GetDockBarRow()) {
            const auto& list = row->GetBars();
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                auto* bar = DYNAMIC_DOWNCAST(CDARAToolBar, list.GetNext(pos));
                if (bar && bar->GetSafeHwnd() && bar->IsWindowVisible() && bar->GetCustomizeButton())
                    bars.push_back(bar);
            }
        }
        if (bars.empty())
            bars.push_back(toolbar);
        for (CDARAToolBar* bar : bars) {
            CString name;
            bar->GetWindowText(name);
            name.Trim();
            if (name.IsEmpty())
                name = CDARAToolbarCustomize::LoadLibraryString(kUnnamedToolbarText);
            popup->InsertItem(CDARAToolbarSubMenuItem(*bar, name));
        }
        popup->InsertItem(CDARAToolbarMenuButton(m_uiCustomizeCmdId, nullptr, -1, m_strCustomizeText));
        return popup;
    }

private:
    UINT m_uiCustomizeCmdId = 0;
    CString m_strCustomizeText;
};
IMPLEMENT_DYNCREATE(CDARAAddRemoveItem, CDARAToolbarSubMenuItem)

}  // namespace

CDARACustomizeButton::~CDARACustomizeButton() = default;

CDARAPopupMenu* CDARACustomizeButton::CreatePopupMenu()
{
    auto* popup = new CDARAPopupMenu;
    popup->m_nMenuKind = 1;
    auto* toolbar = DYNAMIC_DOWNCAST(CDARAToolBar, m_pWndParent);
    // Right-aligned to the button unless turned off or laid out right to left.
    popup->m_bRightAlign = m_bAlignRight && !(toolbar && (toolbar->GetExStyle() & WS_EX_LAYOUTRTL));
    // The menu of a locked bar keeps to that bar's image size.
    if (toolbar && toolbar->m_bPrivate)
        popup->GetMenuBar()->m_pRelatedToolbar = toolbar;
    // The add-or-remove-buttons menu lists every button: while it is open,
    // menus are not personalized.
    if (toolbar && toolbar->m_bChevronAddRemove && m_uiCustomizeCmdId != 0)
        popup->ForceShowAllCommands();
    CObList items;
    BuildHiddenMenu(items);
    while (!items.IsEmpty()) {
        auto* item = static_cast<CDARAToolbarButton*>(items.RemoveHead());
        if (item->IsSeparator())
            popup->InsertSeparator();
        else
            popup->InsertItem(*static_cast<CDARAToolbarMenuButton*>(item));
        delete item;
    }
    // The commands go to the toolbar's owner (its parent when it has none).
    if (toolbar)
        SetMessageWnd(toolbar->GetOwner() ? toolbar->GetOwner() : toolbar->GetParent());
    return popup;
}

void CDARACustomizeButton::OnCancelMode()
{
    CDARAToolbarMenuButton::OnCancelMode();
    auto* toolbar = DYNAMIC_DOWNCAST(CDARAToolBar, m_pWndParent);
    if (toolbar && toolbar->GetSafeHwnd() && m_sizeExtra != CSize(0, 0))
        toolbar->InvalidateButton(toolbar->ButtonToIndex(this));
}

void CDARACustomizeButton::BuildHiddenMenu(CObList& items)
{
    m_itemButtons.clear();
    auto* toolbar = DYNAMIC_DOWNCAST(CDARAToolBar, m_pWndParent);
    auto separator = [&] {
        auto* sep = new CDARAToolbarMenuButton;
        sep->m_nStyle = DARA_TBBS_SEPARATOR;
        items.AddTail(sep);
        m_itemButtons.push_back(nullptr);
    };
    // Separators go at the start, after another separator and at the end.
    std::vector<CDARAToolbarButton*> shown;
    for (CDARAToolbarButton* button : m_hidden) {
        if (button->IsSeparator() && (shown.empty() || shown.back()->IsSeparator()))
            continue;
        shown.push_back(button);
    }
    while (!shown.empty() && shown.back()->IsSeparator())
        shown.pop_back();
    for (CDARAToolbarButton* button : shown) {
        CDARAToolbarMenuButton* item = nullptr;
        const BOOL menuButton = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, button) != nullptr;
        // A button without a command (a separator among them) is a separator.
        if (!menuButton && (button->m_nID == 0 || button->m_nID == static_cast<UINT>(-1))) {
            separator();
            continue;
        }
        if (menuButton) {
            // A menu button goes in as it is, of its own class: its own
            // popup opens from the menu.
            item = static_cast<CDARAToolbarMenuButton*>(button->GetRuntimeClass()->CreateObject());
            if (!item)
                continue;
            item->CopyFrom(*button);
        } else {
            // A plain menu item with the button's command: the menu bar
            // hands the choice back to this button (RunHiddenButtonCommand).
            // A locked bar's image indices are into its own images, which
            // the menus' shared images do not hold.
            item = new CDARAToolbarMenuButton;
            item->m_nID = button->m_nID;
            item->m_strText = button->m_strText;
            item->m_iImage = toolbar && !toolbar->m_bPrivate ? button->GetImage() : -1;
        }
        if (item->m_strText.IsEmpty() || DYNAMIC_DOWNCAST(CDARAToolbarComboBoxButton, button))
            item->m_strText = DARAGetCommandMenuText(button->m_nID);
        item->m_bText = TRUE;
        items.AddTail(item);
        m_itemButtons.push_back(button);
    }
    if (m_uiCustomizeCmdId == 0)
        return;
    if (!shown.empty())
        separator();
    if (!toolbar || !toolbar->m_bChevronAddRemove) {
        items.AddTail(new CDARAToolbarMenuButton(m_uiCustomizeCmdId, nullptr, -1, m_strCustomizeText));
        m_itemButtons.push_back(nullptr);
        return;
    }
    if (toolbar->GetSiblingToolBar()) {
        const UINT text = toolbar->IsPairOnOneRow() ? kTwoRowsText : kOneRowText;
        auto* toggle = new CDARACustomizeMenuButton(CDARACustomizeMenuButton::kNoCommand, nullptr, -1,
                                                    CDARAToolbarCustomize::LoadLibraryString(text));
        toggle->m_bRowToggle = TRUE;
        CDARACustomizeMenuButton::SetCustomizedToolbar(toolbar);
        items.AddTail(toggle);
        m_itemButtons.push_back(nullptr);
    }
    items.AddTail(new CDARAAddRemoveItem(*toolbar, *this));
    m_itemButtons.push_back(nullptr);
}

BOOL CDARACustomizeButton::OnClick(CWnd* pWnd, BOOL /*bDelay*/)
{
    if (CDARAToolBar::s_bCustomizing || CDARAToolBar::s_bAltDragging)
        return TRUE;
    if (m_pPopupMenu)
        return TRUE;
    OpenPopupMenu(pWnd);
    return TRUE;
}

CDARAToolbarMenuButton* CDARACustomizeButton::CreateAddRemoveItem(CDARAToolBar& toolbar) const
{
    return new CDARAAddRemoveItem(toolbar, *this);
}

BOOL CDARACustomizeButton::RunHiddenButtonCommand(CDARAToolBar* pToolBar, const CDARAToolbarButton* pItem)
{
    auto* bar = pItem ? DYNAMIC_DOWNCAST(CDARAPopupMenuBar, pItem->GetParentWnd()) : nullptr;
    return bar && RunHiddenButtonCommand(pToolBar, bar->ButtonToIndex(pItem));
}

BOOL CDARACustomizeButton::RunHiddenButtonCommand(CDARAToolBar* pToolBar, int iItem)
{
    if (iItem < 0 || iItem >= static_cast<int>(m_itemButtons.size()) || !m_itemButtons[iItem])
        return FALSE;
    CDARAToolbarButton* button = m_itemButtons[static_cast<size_t>(iItem)];
    const UINT command = button->m_nID;
    // A bar that runs its buttons itself runs this one too.
    if ((pToolBar && pToolBar->OnSendCommand(button)) || command == 0 || command == static_cast<UINT>(-1))
        return TRUE;
    CDARAToolBar::AddCommandUsage(command);
    if (auto* menu = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, button); menu && menu->OnClickMenuItem())
        return TRUE;
    if (CDARAUserToolsManager* tools = DARAGetUserToolsManager(); tools && tools->InvokeTool(command))
        return TRUE;
    CWnd* target = pToolBar ? (pToolBar->GetOwner() ? pToolBar->GetOwner() : pToolBar->GetParent()) : nullptr;
    if (target && target->GetSafeHwnd())
        target->PostMessage(WM_COMMAND, command);
    return TRUE;
}
