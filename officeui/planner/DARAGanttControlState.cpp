// The Gantt control's layout and the chart's view settings in the registry.
#include "officeui/planner/DARAGanttControl.h"

#include "classlib/WinApp.h"
#include "officeui/foundation/DARARegistry.h"

#include <cstring>

namespace {

// A double is kept as a raw block of its eight bytes. value is written only when the stored block
// has exactly that size, so a missing or odd-sized entry returns FALSE and leaves the caller's
// number as it was.
BOOL ReadDouble(CDARARegistry& reg, LPCTSTR name, double& value)
{
    BYTE* data = nullptr;
    UINT size = 0;
    const BOOL ok = reg.Read(name, data, size) && data && size == sizeof(double);
    if (ok)
        std::memcpy(&value, data, sizeof(double));
    // The buffer from Read belongs to this function and is freed on both paths, also when its size
    // was wrong; deleting null does nothing.
    delete[] data;
    return ok;
}

BOOL WriteDouble(CDARARegistry& reg, LPCTSTR name, double value)
{
    BYTE data[sizeof(double)];
    std::memcpy(data, &value, sizeof(double));
    return reg.Write(name, data, sizeof(data));
}

}  // namespace

// SaveState and LoadState both build their key here, so the same profile name and index lead back
// to the same state. An empty result tells them to give up before touching the registry.
CString CDARAGanttControl::GetStateKey(LPCTSTR lpszProfileName, int nIndex) const
{
    CDARAWorkspaceState* workspace = DARAGetWorkspaceState();
    CWinApp* app = AfxGetApp();
    if (!workspace || !app || !app->m_pszRegistryKey || !*app->m_pszRegistryKey)
        return CString();
    CString prefix = workspace->GetRegSectionPath(L"DARAGanttControls");
    // The name is joined on without a separator: "Plan" with index 2 ends the key in
    // "PlanDARAGantt-2", and the default index of -1 gives "DARAGantt--1".
    if (lpszProfileName && *lpszProfileName)
        prefix += lpszProfileName;
    CString key;
    key.Format(L"%sDARAGantt-%d", static_cast<LPCWSTR>(prefix), nIndex);
    return key;
}

BOOL CDARAGanttControl::SaveState(LPCTSTR lpszProfileName, int nIndex)
{
    const CString key = GetStateKey(lpszProfileName, nIndex);
    if (key.IsEmpty())
        return FALSE;  // nowhere to keep it
    CDARARegistryHolder regHolder;
    CDARARegistry& reg = *regHolder.Create(FALSE, FALSE);
    if (!reg.CreateKey(key))
        return FALSE;
    // The width stays 0 while the splitter has no window. The minimum is fetched but not stored,
    // since LoadState sets kMinGridWidth itself.
    int width = 0, minimum = 0;
    if (m_wndSplitter.GetSafeHwnd())
        m_wndSplitter.GetColumnInfo(0, width, minimum);
    reg.Write(L"SplitterPos", static_cast<DWORD>(width));
    if (m_pChart) {
        // Both times are stored as days: a time delta of six hours is written as 0.25.
        WriteDouble(reg, L"ChartTimeDelta", m_pChart->GetTimeDelta().GetTotalDays());
        WriteDouble(reg, L"ChartLeftMostTime", static_cast<DATE>(m_pChart->GetLeftMostTime()));
        reg.Write(L"ChartShowHeader0", static_cast<DWORD>(m_pChart->IsHeaderRowVisible(0)));
        reg.Write(L"ChartShowHeader1", static_cast<DWORD>(m_pChart->IsHeaderRowVisible(1)));
        reg.Write(L"ChartShowEmptyRows", static_cast<DWORD>(m_pChart->IsShowEmptyRows()));
        reg.Write(L"ChartShowTooltip", static_cast<DWORD>(m_pChart->IsShowToolTips()));
        reg.Write(L"ChartColorScheme", static_cast<DWORD>(m_pChart->GetBaseColor()));
    }
    // A column index of -1 is written as 0xFFFFFFFF, which is -1 again once held in an int.
    reg.Write(L"GridNameColumnIndex", static_cast<DWORD>(m_nGridNameColumn));
    reg.Write(L"GridStartColumnIndex", static_cast<DWORD>(m_nGridStartColumn));
    reg.Write(L"GridFinishColumnIndex", static_cast<DWORD>(m_nGridFinishColumn));
    reg.Write(L"GridProgressColumnIndex", static_cast<DWORD>(m_nGridProgressColumn));
    return TRUE;
}

// Each value is optional: one that is absent leaves the current setting alone. TRUE therefore
// means that the key was opened, not that every value was found.
BOOL CDARAGanttControl::LoadState(LPCTSTR lpszProfileName, int nIndex)
{
    const CString key = GetStateKey(lpszProfileName, nIndex);
    if (key.IsEmpty())
        return FALSE;
    CDARARegistryHolder regHolder;
    CDARARegistry& reg = *regHolder.Create(FALSE, TRUE);
    if (!reg.Open(key))
        return FALSE;
    DWORD value = 0;
    if (reg.Read(L"SplitterPos", value) && m_wndSplitter.GetSafeHwnd()) {
        // The width has to be set before RecalcLayout, which lays out the panes from it.
        m_wndSplitter.SetColumnInfo(0, static_cast<int>(value), kMinGridWidth);
        m_wndSplitter.RecalcLayout();
    }
    if (m_pChart) {
        double number = 0.0;
        // A zoom of less than a second, or a date out of range, is not a
        // saved state but damage: keep the current one.
        if (ReadDouble(reg, L"ChartTimeDelta", number) && number * 86400.0 >= 1.0 && number <= 366.0)
            m_pChart->SetTimeDelta(COleDateTimeSpan(number), FALSE);
        // The bounds lie just outside the days COleDateTime can hold, -657434 (year 100) to
        // 2958465 (end of 9999). A NaN fails both comparisons and is refused too.
        if (ReadDouble(reg, L"ChartLeftMostTime", number) && number > -657435.0 && number < 2958466.0)
            m_pChart->SetLeftMostTime(COleDateTime(number));
        if (reg.Read(L"ChartShowHeader0", value))
            m_pChart->SetHeaderRowVisible(0, value != 0);
        if (reg.Read(L"ChartShowHeader1", value))
            m_pChart->SetHeaderRowVisible(1, value != 0);
        if (reg.Read(L"ChartShowEmptyRows", value))
            m_pChart->SetShowEmptyRows(value != 0);
        if (reg.Read(L"ChartShowTooltip", value))
            m_pChart->SetShowToolTips(value != 0);
        if (reg.Read(L"ChartColorScheme", value))
            m_pChart->SetBaseColor(static_cast<COLORREF>(value));
    }
    // Read as an int, unlike the flags above, because -1 is a legal index here.
    int index = 0;
    if (reg.Read(L"GridNameColumnIndex", index))
        m_nGridNameColumn = index;
    if (reg.Read(L"GridStartColumnIndex", index))
        m_nGridStartColumn = index;
    if (reg.Read(L"GridFinishColumnIndex", index))
        m_nGridFinishColumn = index;
    if (reg.Read(L"GridProgressColumnIndex", index))
        m_nGridProgressColumn = index;
    return TRUE;
}
