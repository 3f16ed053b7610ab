// The toolbar layer's part in personalised menus: the usage counts and the
// basic commands.
#include "officeui/toolbars/DARACommandUsage.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAUserTools.h"

#include <algorithm>

std::vector<UINT> CDARAToolBar::s_basicCommands;

CDARACmdUsageCount& CDARAToolBar::GetCommandUsage()
{
    static CDARACmdUsageCount s_commandUsage;
    return s_commandUsage;
}

void CDARAToolBar::AddCommandUsage(UINT uiCommand)
{
    GetCommandUsage().AddCommand(uiCommand);
}

BOOL CDARAToolBar::IsBasicCommand(UINT uiCommand)
{
    return std::find(s_basicCommands.begin(), s_basicCommands.end(), uiCommand) != s_basicCommands.end();
}

BOOL CDARAToolBar::IsCommandBarred(UINT uiCommand)
{
    const auto& barred = s_barredCommands;
    return std::find(barred.begin(), barred.end(), uiCommand) != barred.end();
}

BOOL CDARAToolBar::IsCommandRarelyUsed(UINT uiCommand)
{
    // Commands a personalised menu never hides: none at all, recent files,
    // system commands, the window list (0xFF00 on), the object verbs
    // (0xE210-0xE21F), and the placeholder the user tools stand in for.
    if (s_bCustomizing || uiCommand == 0 || uiCommand == static_cast<UINT>(-1) ||
        (uiCommand >= 0xE110 && uiCommand <= 0xE11F) || (uiCommand >= 0xF000 && uiCommand <= 0xF1EF) ||
        uiCommand >= 0xFF00 || (uiCommand >= 0xE210 && uiCommand <= 0xE21F))
        return FALSE;
    if (const CDARAUserToolsManager* tools = DARAGetUserToolsManager()) {
        if (uiCommand == tools->m_uiPlaceholderID)
            return FALSE;
    }
    // Without basic commands nothing marks what a fresh user needs: every
    // command would count as rare and the menus would open empty.
    if (s_basicCommands.empty())
        return FALSE;
    // The task pane's Back, Forward and pages menu are always shown.
    if (uiCommand == 17020 || uiCommand == 17021 || uiCommand == 17024)
        return FALSE;
    const CDARACommandUsageStatistics& usage = GetCommandUsage();
    return usage.HasEnoughInformation() && !IsBasicCommand(uiCommand) && !usage.IsFrequentlyUsed(uiCommand);
}
