// The customize button's menu: the toolbar's hidden buttons as menu items
// (and the customize command), each item remembering the hidden button it
// shows, so that a choice runs that button and no other.
#include "officeui/toolbars/DARACommandText.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"
#include "officeui/toolbars/DARAUserTools.h"

namespace {

// An item of the menu: choosing it runs its hidden button through the
// customize button.
class CDARAHiddenButtonItem : public CDARAToolbarMenuButton {
    DECLARE_DYNCREATE(CDARAHiddenButtonItem)
public:
    CDARAHiddenButtonItem() = default;
    void CopyFrom(const CDARAToolbarButton& src) override
    {
        CDARAToolbarMenuButton::CopyFrom(src);
        if (const auto* other = DYNAMIC_DOWNCAST(CDARAHiddenButtonItem, const_cast<CDARAToolbarButton*>(&src)))
            m_pChevron = other->m_pChevron;
    }
    BOOL OnClickMenuItem() override
    {
        auto* bar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, GetParentWnd());
        if (!bar || !m_pChevron)
            return FALSE;
        auto* toolbar = DYNAMIC_DOWNCAST(CDARAToolBar, m_pChevron->GetParentWnd());
        if (!m_pChevron->RunHiddenButtonCommand(toolbar, bar->ButtonToIndex(this)))
            return FALSE;
        bar->InvokeCommand(0, nullptr);  // closes the menu; this item goes with it
        return TRUE;
    }
    CDARACustomizeButton* m_pChevron = nullptr;
};
IMPLEMENT_DYNCREATE(CDARAHiddenButtonItem, CDARAToolbarMenuButton)

// The parent item of the open menu: its popup takes the prepared items.
class CDARAHiddenButtonsMenu : public CDARAToolbarMenuButton {
public:
    explicit CDARAHiddenButtonsMenu(CDARACustomizeButton* pChevron) : m_pChevron(pChevron) {}
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }
    CDARAPopupMenu* CreatePopupMenu() override
    {
        auto* popup = new CDARAPopupMenu;
        CObList items;
        m_pChevron->BuildHiddenMenu(items);
        while (!items.IsEmpty()) {
            auto* item = static_cast<CDARAToolbarButton*>(items.RemoveHead());
            if (item->IsSeparator())
                popup->InsertSeparator();
            else
                popup->InsertItem(*static_cast<CDARAToolbarMenuButton*>(item));
            delete item;
        }
        return popup;
    }

private:
    CDARACustomizeButton* m_pChevron;
};

}  // namespace

CDARACustomizeButton::~CDARACustomizeButton()
{
    if (m_pMenu) {
        if (CDARAPopupMenu* popup = m_pMenu->GetPopupMenu()) {
            popup->SetParentButton(nullptr);
            if (popup->GetSafeHwnd())
                popup->DestroyWindow();
        }
        delete m_pMenu;
    }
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
        if (button->IsSeparator()) {
            separator();
            continue;
        }
        auto* item = new CDARAHiddenButtonItem;
        item->m_pChevron = this;
        if (auto* menu = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, button)) {
            item->CDARAToolbarMenuButton::CopyFrom(*menu);
        } else {
            item->m_nID = button->m_nID;
            item->m_strText = button->m_strText;
            item->m_iImage = toolbar ? button->GetImage() : -1;
        }
        if (item->m_strText.IsEmpty() || DYNAMIC_DOWNCAST(CDARAToolbarComboBoxButton, button))
            item->m_strText = DARAGetCommandMenuText(button->m_nID);
        item->m_bText = TRUE;
        items.AddTail(item);
        m_itemButtons.push_back(button);
    }
    if (m_uiCustomizeCmdId != 0) {
        if (!shown.empty())
            separator();
        items.AddTail(new CDARAToolbarMenuButton(m_uiCustomizeCmdId, nullptr, -1, m_strCustomizeText));
        m_itemButtons.push_back(nullptr);
    }
}

BOOL CDARACustomizeButton::OnClick(CWnd* pWnd, BOOL /*bDelay*/)
{
    if (CDARAToolBar::s_bCustomizeMode || CDARAToolBar::s_bAltDragging)
        return TRUE;
    if (!m_pMenu)
        m_pMenu = new CDARAHiddenButtonsMenu(this);
    if (m_pMenu->GetPopupMenu())
        return TRUE;
    m_pMenu->OnChangeParentWnd(m_pWndParent);
    m_pMenu->m_rect = m_rect;
    m_pMenu->m_bMenuRightAlign = !(m_pWndParent && (m_pWndParent->GetExStyle() & WS_EX_LAYOUTRTL));
    m_pMenu->OpenPopupMenu(pWnd);
    return TRUE;
}

BOOL CDARACustomizeButton::RunHiddenButtonCommand(CDARAToolBar* pToolBar, int iItem)
{
    if (iItem < 0 || iItem >= static_cast<int>(m_itemButtons.size()) || !m_itemButtons[iItem])
        return FALSE;
    CDARAToolbarButton* button = m_itemButtons[static_cast<size_t>(iItem)];
    const UINT command = button->m_nID;
    if (command == 0 || command == static_cast<UINT>(-1))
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
