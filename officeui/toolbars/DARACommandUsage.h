// How often each command was run from toolbars and menus, for the
// personalised menus that show only what the user uses.
#pragma once

#include "classlib/Afx.h"

#include <map>

class CDARACommandUsageStatistics : public CObject {
public:
    CDARACommandUsageStatistics() = default;
    ~CDARACommandUsageStatistics() override = default;

    // Counts one run; commands that say nothing about the user's habits
    // (basic, recent-file, OLE-verb, system, window-list commands, the
    // user-tools placeholder, anything run while customizing) are not.
    void AddCommand(UINT uiCommand);
    void Reset();
    // More than the threshold percent of all runs (any run at threshold 0).
    BOOL IsFrequentlyUsed(UINT uiCommand) const;
    BOOL HasEnoughInformation() const { return m_nTotalUsage >= s_nMinUsageTotal; }
    UINT GetCount(UINT uiCommand) const;
    UINT GetTotal() const { return m_nTotalUsage; }

    // The total, then the map: element count and (id, count) pairs, all 32 bits.
    void Serialize(CArchive& ar) override;

    static UINT s_nFrequencyPercent;  // 5
    static UINT s_nMinUsageTotal;     // 0

private:
    std::map<UINT, UINT> m_counts;
    UINT m_nTotalUsage = 0;
};

// The toolbar's name for the process-wide usage counts it keeps.
using CDARACmdUsageCount = CDARACommandUsageStatistics;
