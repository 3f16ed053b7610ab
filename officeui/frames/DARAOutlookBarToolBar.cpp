#include "officeui/frames/DARAOutlookBarToolBar.h"

#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARAOutlookWnd.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

IMPLEMENT_SERIAL(CDARAOutlookCustomizeButton, CDARACustomizeButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CDARAOutlookBarToolBar, CDARAToolBar, VERSIONABLE_SCHEMA | 1)

void CDARAOutlookCustomizeButton::BuildHiddenMenu(CObList& items)
{
    // The commands go to the window that owns the page toolbar.
    if (CDARAToolbarMenuButton* menu = GetMenuButton())
        if (CWnd* toolbar = GetParentWnd())
            menu->SetMessageWnd(toolbar->GetOwner());
    const UINT ownCommand = m_uiCustomizeCmdId;
    m_uiCustomizeCmdId = 0;
    CDARACustomizeButton::BuildHiddenMenu(items);
    m_uiCustomizeCmdId = ownCommand;
    if (!items.IsEmpty()) {
        auto* separator = new CDARAToolbarMenuButton;
        separator->m_nStyle = DARA_TBBS_SEPARATOR;
        items.AddTail(separator);
    }
    const struct {
        UINT id;
        UINT text;
        LPCTSTR fallback;
    } commands[] = {
        {CDARAOutlookWnd::kShowMoreId, 17029, L"Show &More Buttons"},
        {CDARAOutlookWnd::kShowFewerId, 17030, L"Show &Fewer Buttons"},
        {CDARAOutlookWnd::kOptionsId, 17031, L"Navigation Pane &Options..."},
    };
    for (const auto& command : commands)
        items.AddTail(new CDARAToolbarMenuButton(command.id, nullptr, -1, DARALoadTabString(command.text, command.fallback)));
}

CDARACustomizeButton* CDARAOutlookBarToolBar::NewCustomizeButton(UINT uiCustomizeCmd, const CString& strText)
{
    auto* button = new CDARAOutlookCustomizeButton;
    button->m_uiCustomizeCmdId = uiCustomizeCmd;
    button->m_strCustomizeText = strText;
    return button;
}
