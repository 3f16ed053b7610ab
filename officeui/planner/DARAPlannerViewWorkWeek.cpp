// The work week view: the day view over Monday to Friday, stepping by weeks.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/planner/DARAPlannerHelpers.h"

namespace {

const COleDateTimeSpan kFiveDays(4, 23, 59, 59);

}  // namespace

CDARAPlannerViewWorkWeek::CDARAPlannerViewWorkWeek()
{
    m_DateEnd = m_DateStart + kFiveDays;
}

COleDateTime CDARAPlannerViewWorkWeek::CalculateDateStart(const COleDateTime& date) const
{
    // Weeks run Monday to Sunday here, whatever the window's first day is.
    return DARADayOf(GetFirstDayOfWeekDate(DARADayOf(date), 2));
}

COleDateTime CDARAPlannerViewWorkWeek::GetNextDateStart() const
{
    return DARADayOf(m_DateStart) + COleDateTimeSpan(7.0);
}

COleDateTime CDARAPlannerViewWorkWeek::GetPrevDateStart() const
{
    return DARADayOf(m_DateStart) - COleDateTimeSpan(7.0);
}

void CDARAPlannerViewWorkWeek::SetDate(const COleDateTime& date)
{
    m_DateStart = CalculateDateStart(date);
    m_DateEnd = m_DateStart + kFiveDays;
    CDARAPlannerView::SetDate(date);
}

void CDARAPlannerViewWorkWeek::Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious)
{
    if (pPrevious)
        m_Date = pPrevious->GetDate();
    m_DateStart = CalculateDateStart(m_Date);
    m_DateEnd = m_DateStart + kFiveDays;
    AttachAtFirstWorkingRow(pPlanner);
}
IMPLEMENT_DYNCREATE(CDARAPlannerViewWorkWeek, CDARAPlannerViewDay)
