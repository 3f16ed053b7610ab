// Tooltips of the Gantt chart: the header cells tell their period, the task
// bars their name, progress and dates.
#include "officeui/planner/DARAGanttChart.h"

#include "classlib/ControlsCommon.h"
#include "officeui/controls/DARADialogLook.h"
#include "officeui/controls/DARAToolTipCtrl.h"
#include "officeui/docking/DARATooltipManager.h"

#include <commctrl.h>

// Supplies tooltip text on demand instead of storing it with each cell or bar. RegisterTools gives
// the control up to three rectangles, the two header rows and the chart, with callback text; when
// a tip is due, OnToolTipText finds what lies under the pointer and builds its text. m_pToolTip is
// null when the control could not be made, and the methods check it before use.
const UINT VUZU_UPDATETOOLTIPS = ::RegisterWindowMessageW(L"VUZU_UPDATETOOLTIPS");

namespace {

// The same bit is passed when the control is created and tested in the update message, so both
// uses must stay in step.
const UINT kTooltipType = 0x1000;

CString DateTimeLabel(const COleDateTime& t)
{
    const CString date = CDARAGanttChart::FormatDate(t, L"Short");
    // A time at a day's boundary is shown as the bare date.
    if (CDARAGanttChart::IsWholeDay(t))
        return date;
    return date + L" " + DARAGanttFormatTime(t, 3);
}

}  // namespace

BOOL CDARAGanttChart::GetItemTooltipText(CDARAGanttItem* item, CString& text, CString& description)
{
    if (!item)
        return FALSE;
    // Rounded to the nearest whole percent: 0.456 gives 46.1 and is cut to 46.
    const int percent = static_cast<int>(item->m_dProgress * 100.0 + 0.5);
    CString progress;
    progress.Format(item->m_strName.IsEmpty() ? L"%d%%" : L" (%d%%)", percent);
    // The name is joined on, not passed through Format, so a percent sign in it stays plain text.
    // A task without a name shows just the number.
    text = item->m_strName + progress;
    const bool wholeDays = IsWholeDay(item->m_dtStart) && IsWholeDay(item->m_dtFinish);
    const CString start = wholeDays ? FormatDate(item->m_dtStart, L"Short") : DateTimeLabel(item->m_dtStart);
    const CString finish =
        wholeDays ? FormatDate(item->m_dtFinish, L"Short") : DateTimeLabel(item->m_dtFinish);
    if (item->IsMilestone())
        description = start;
    else
        description.Format(L"%s - %s", static_cast<LPCWSTR>(start), static_cast<LPCWSTR>(finish));
    return TRUE;
}

void CDARAGanttChart::CreateToolTip()
{
    if (!CDARATooltipManager::CreateToolTip(m_pToolTip, this, kTooltipType))
        m_pToolTip = nullptr;
}

void CDARAGanttChart::RegisterTools()
{
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd())
        return;
    // Index 0 is asked for each time because the remaining tools move down after a deletion.
    // Leaving on a failed query keeps the loop from running forever.
    while (m_pToolTip->GetToolCount() > 0) {
        TOOLINFOW ti{};
        ti.cbSize = sizeof(ti);
        if (!::SendMessageW(m_pToolTip->GetSafeHwnd(), TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti)))
            break;
        m_pToolTip->DelTool(&ti);
    }
    if (!m_bShowToolTips)
        return;
    UINT_PTR id = 1;
    // The tooltip keeps its own copy of each rectangle, so the tools must be registered again when
    // the layout changes. Empty areas get no tool and use up no identifier.
    for (const CRect* rect : {&m_rectHeaderUpper, &m_rectHeaderLower, &m_rectChart})
        if (!rect->IsRectEmpty())
            m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKW, rect, id++);
}

LRESULT CDARAGanttChart::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    if (!(wParam & kTooltipType))
        return 0;
    CreateToolTip();
    if (m_pToolTip) {
        CDARAGanttUpdateInfo info;
        info.bLayout = info.bRows = TRUE;
        RequestUpdate(info);
    }
    return 0;
}

BOOL CDARAGanttChart::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    // One text for all charts: the tooltip reads it after this returns.
    static CString s_text;
    static CString s_description;
    // Other tooltips' requests are left for someone else to answer, and no tip appears over an
    // open menu.
    if (!m_pToolTip || pNMHDR->hwndFrom != m_pToolTip->GetSafeHwnd() || CDARADialogLook::GetActiveMenu())
        return FALSE;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // Both texts outlive the call, so without this the previous tip would show again where nothing
    // is hit.
    s_text.Empty();
    s_description.Empty();
    CDARAGanttHeaderCellInfo cell;
    if (HitTestHeader(point.x, point.y, cell)) {
        switch (GetTimeUnit(cell.spanLength)) {
        case DARA_GANTT_UNIT_YEAR: s_text = FormatDate(cell.dtStart, L"yyyy"); break;
        case DARA_GANTT_UNIT_QUARTER:
        case DARA_GANTT_UNIT_MONTH: s_text = FormatDate(cell.dtStart, L"MMMM yyyy"); break;
        case DARA_GANTT_UNIT_WEEK:
            s_text = FormatDate(cell.dtStart, L"Long") + L" - " +
                     FormatDate(cell.dtStart + cell.spanLength, L"Long");
            break;
        case DARA_GANTT_UNIT_DAY: s_text = FormatDate(cell.dtStart, L"Long"); break;
        case DARA_GANTT_UNIT_THIRTY_SECONDS:
        case DARA_GANTT_UNIT_SECOND: s_text = DARAGanttFormatTime(cell.dtStart, 3); break;
        default:
            s_text = FormatDate(cell.dtStart, L"Long") + L" " + DARAGanttFormatTime(cell.dtStart, 3);
            break;
        }
    } else if (CDARAGanttItem* item = HitTestItem(point.x, point.y)) {
        if (GetItemTooltipText(item, s_text, s_description) && s_text.IsEmpty())
            s_text = item->m_strName;
    }
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    info->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(s_text));
    // Set for header cells too, where the empty text removes the dates left from the last task.
    if (auto* tip = DYNAMIC_DOWNCAST(CDARAToolTipCtrl, m_pToolTip))
        tip->SetDescription(s_description);
    *pResult = 0;
    return TRUE;
}
