// The toolbar layer's part in personalised menus: the usage counts and the
// basic commands.
#include "officeui/toolbars/DARACommandUsage.h"
#include "officeui/toolbars/DARAToolBar.h"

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
    if (s_bCustomizing || uiCommand == static_cast<UINT>(-1) || (uiCommand >= 0xE110 && uiCommand <= 0xE11F) ||
        (uiCommand >= 0xF000 && uiCommand <= 0xF1EF))
        return FALSE;
    // Without basic commands nothing marks what a fresh user needs: every
    // command would count as rare and the menus would open empty.
    if (s_basicCommands.empty())
        return FALSE;
    const CDARACommandUsageStatistics& usage = GetCommandUsage();
    return usage.HasEnoughInformation() && !IsBasicCommand(uiCommand) && !usage.IsFrequentlyUsed(uiCommand);
}
