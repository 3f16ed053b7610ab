/*
 * Counts command runs and judges from a command's share of the total whether it is used often.
 * AddCommand raises the command's count and the total together, IsFrequentlyUsed compares the two,
 * and Serialize saves and restores both.
 */
#include "officeui/toolbars/DARACommandUsage.h"

#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAUserTools.h"

UINT CDARACommandUsageStatistics::s_nFrequencyPercent = 5;
UINT CDARACommandUsageStatistics::s_nMinUsageTotal = 0;

namespace {

BOOL InRange(UINT id, UINT first, UINT last)
{
    return id >= first && id <= last;
}

}  // namespace

void CDARACommandUsageStatistics::AddCommand(UINT uiCommand)
{
    if (CDARAToolBar::s_bCustomizing || uiCommand == 0 || uiCommand == static_cast<UINT>(-1))
        return;
    // InRange includes both ends: 0xE11F is skipped, while 0xE120 goes on to the remaining tests.
    if (CDARAToolBar::IsBasicCommand(uiCommand) || InRange(uiCommand, 0xE110, 0xE11F) ||
        InRange(uiCommand, 0xE210, 0xE21F) || InRange(uiCommand, 0xF000, 0xF1EF) || uiCommand > 0xFEFF)
        return;
    if (CDARAUserToolsManager* tools = DARAGetUserToolsManager()) {
        if (tools->m_uiPlaceholderID == uiCommand)
            return;
    }
    ++m_counts[uiCommand];
    ++m_nTotalUsage;
}

void CDARACommandUsageStatistics::Reset()
{
    m_counts.clear();
    m_nTotalUsage = 0;
}

UINT CDARACommandUsageStatistics::GetCount(UINT uiCommand) const
{
    auto it = m_counts.find(uiCommand);
    return it == m_counts.end() ? 0 : it->second;
}

BOOL CDARACommandUsageStatistics::IsFrequentlyUsed(UINT uiCommand) const
{
    // Also keeps the division below from dividing by zero.
    if (m_nTotalUsage == 0)
        return FALSE;
    const UINT count = GetCount(uiCommand);
    // Threshold 0 needs its own test because the percentage is rounded down: 1 run of 200 gives 0,
    // which is not above 0. For the same reason 59 of 1000 gives 5 and does not pass a threshold
    // of 5, while 60 gives 6 and does.
    if (s_nFrequencyPercent == 0)
        return count > 0;
    // 64 bits: a count near the top of the range must not wrap when scaled.
    return static_cast<unsigned long long>(count) * 100 / m_nTotalUsage > s_nFrequencyPercent;
}

void CDARACommandUsageStatistics::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_nTotalUsage);
        ar.WriteCount(m_counts.size());
        for (const auto& entry : m_counts)
            ar << static_cast<DWORD>(entry.first) << static_cast<DWORD>(entry.second);
        return;
    }
    DWORD total = 0;
    ar >> total;
    const DWORD_PTR count = ar.ReadCount();
    std::map<UINT, UINT> counts;
    for (DWORD_PTR i = 0; i < count; ++i) {
        DWORD id = 0, uses = 0;
        ar >> id >> uses;
        counts[id] = uses;
    }
    // Replaced only once the whole archive has been read.
    m_counts.swap(counts);
    m_nTotalUsage = total;
}
