// Automatic group rows: the headings the grid puts above its data rows when
// it groups them by columns.
#include "classlib/Afx.h"
#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

CDARAGridRow* CDARAGridRow::BuildGroupRows(std::vector<CDARAGridRow*>& displayRows,
                                           std::vector<CDARAGridRow*>& levelGroups, int sharedDepth)
{
    CDARAGridCtrl* grid = m_pGrid;
    const int levels = static_cast<int>(levelGroups.size());
    if (!grid || levels == 0)
        return nullptr;
    // The groups this row shares with the previous one stay; a new chain
    // starts below the deepest of them (from the top when it shares none).
    if (sharedDepth >= levels)
        sharedDepth = levels - 1;
    if (sharedDepth >= 0 && !levelGroups[static_cast<size_t>(sharedDepth)])
        sharedDepth = -1;
    for (int level = sharedDepth + 1; level < levels; ++level) {
        const int column = grid->m_compareColumns[static_cast<size_t>(level)];
        const int sortNumber = grid->GetRowSortNumber(this, column);
        const CString caption = sortNumber != -1 ? grid->GetRowGroupText(sortNumber, column)
                                                 : grid->GetGroupRowCaption(column, GetItem(column));
        CDARAGridRow* group = grid->CreateGroupRow(caption);
        group->m_dwFlags |= DARAGRID_AUTOGROUP;
        group->m_bExpanded = IsGroupExpandedSaved(this, levels - 1 - level);
        grid->m_groupRows.push_back(group);
        displayRows.push_back(group);
        group->SetOwnerGrid(grid);
        if (level > 0) {
            group->m_pParent = levelGroups[static_cast<size_t>(level - 1)];
            group->m_pParent->m_subRows.push_back(group);
        }
        levelGroups[static_cast<size_t>(level)] = group;
    }
    return levelGroups[static_cast<size_t>(levels - 1)];
}

BOOL CDARAGridRow::IsGroupExpandedSaved(const CDARAGridRow* row, int levels) const
{
    if (!m_pGrid)
        return TRUE;
    const auto& saved = m_pGrid->m_savedGroupOf;
    const auto it = saved.find(row);
    if (it == saved.end())
        return TRUE;
    const CDARAGridRow* group = it->second;
    for (int i = 0; i < levels; ++i) {
        if (!group->m_pParent || !group->m_pParent->IsAutoGroup())
            return TRUE;
        group = group->m_pParent;
    }
    return group->m_bExpanded;
}
