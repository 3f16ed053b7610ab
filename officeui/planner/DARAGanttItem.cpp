/*
 * Changes, archives and copies the data of Gantt tasks and links. A task's setters bring the value
 * into range, return early when nothing changes, and otherwise store it and pass a change mask
 * through NotifyStorage to the storage. Serialize sets the fields directly and sends no
 * notification, so whoever loads tasks has to announce them.
 */
#include "officeui/planner/DARAGanttItem.h"

#include "classlib/Archive.h"
#include "classlib/OleVariant.h"
#include "officeui/planner/DARAGanttItemStorage.h"

#include <cmath>

IMPLEMENT_SERIAL(CDARAGanttItem, CObject, 1)

CDARAGanttItem::CDARAGanttItem()
    : m_dtStart(COleDateTime::GetCurrentTime()),
      m_dtFinish(m_dtStart + COleDateTimeSpan(1, 0, 0, 0))
{
}

void CDARAGanttItem::SetName(const CString& name)
{
    if (m_strName == name)
        return;
    m_strName = name;
    NotifyStorage(DARA_GANTT_CHANGED_NAME);
}

// The status is compared too, since an invalid or null date can hold the same number as a valid
// one.
static bool SameDate(const COleDateTime& a, const COleDateTime& b)
{
    return a.GetStatus() == b.GetStatus() && static_cast<DATE>(a) == static_cast<DATE>(b);
}

void CDARAGanttItem::SetInterval(const COleDateTime& start, const COleDateTime& finish)
{
    const COleDateTime& end = finish < start ? start : finish;
    if (SameDate(start, m_dtStart) && SameDate(end, m_dtFinish))
        return;
    m_dtStart = start;
    m_dtFinish = end;
    NotifyStorage(DARA_GANTT_CHANGED_INTERVAL);
}

void CDARAGanttItem::SetProgress(double progress)
{
    // NaN needs its own test because its comparisons are false. For example, 1.7 becomes 1.0 and
    // -0.2 becomes 0.0.
    if (std::isnan(progress) || progress < 0.0)
        progress = 0.0;
    else if (progress > 1.0)
        progress = 1.0;
    if (progress == m_dProgress)
        return;
    m_dProgress = progress;
    NotifyStorage(DARA_GANTT_CHANGED_PROGRESS);
}

void CDARAGanttItem::SetSelected(BOOL selected)
{
    // Compares truth values, so 5 and TRUE count as the same state.
    if (!m_bSelected == !selected)
        return;
    m_bSelected = selected ? TRUE : FALSE;
    NotifyStorage(DARA_GANTT_CHANGED_SELECTION);
}

void CDARAGanttItem::SetVisible(BOOL visible)
{
    if (!m_bVisible == !visible)
        return;
    m_bVisible = visible ? TRUE : FALSE;
    NotifyStorage(DARA_GANTT_CHANGED_VISIBILITY);
}

void CDARAGanttItem::NotifyStorage(DWORD mask)
{
    // A task without a storage changes silently.
    if (m_pStorage)
        m_pStorage->OnItemChanged(this, mask);
}

void CDARAGanttItem::Serialize(CArchive& ar)
{
    // Both branches must keep the same fields in the same order, or saved plans become unreadable.
    // The selection and the storage pointer are not archived.
    if (ar.IsStoring()) {
        ar << m_strName << m_dtStart << m_dtFinish << m_dProgress;
        ar << m_nValue2 << m_bVisible << m_bFlag2 << m_nValue1 << m_strDescription;
        ar << static_cast<DWORD>(m_clrPrimary) << static_cast<DWORD>(m_clrComplete);
        ar << m_bGroup << m_nLevel << static_cast<DWORD>(m_dwID);
    } else {
        DWORD primary = 0, complete = 0, id = 0;
        ar >> m_strName >> m_dtStart >> m_dtFinish >> m_dProgress;
        ar >> m_nValue2 >> m_bVisible >> m_bFlag2 >> m_nValue1 >> m_strDescription;
        ar >> primary >> complete;
        ar >> m_bGroup >> m_nLevel >> id;
        m_clrPrimary = primary;
        m_clrComplete = complete;
        m_dwID = id;
        // A damaged file must not give a task that ends before it starts or
        // a progress the bar cannot draw.
        if (m_dtFinish < m_dtStart)
            m_dtFinish = m_dtStart;
        if (std::isnan(m_dProgress) || m_dProgress < 0.0)
            m_dProgress = 0.0;
        else if (m_dProgress > 1.0)
            m_dProgress = 1.0;
    }
}

CDARAGanttLink& CDARAGanttLink::operator=(const CDARAGanttLink& other)
{
    // Without this test, RemoveAll would empty the very list that is to be copied.
    if (this == &other)
        return *this;
    // The tasks are shared, not copied: a link does not own its two ends.
    pSourceItem = other.pSourceItem;
    pTargetItem = other.pTargetItem;
    nType = other.nType;
    points.RemoveAll();
    for (POSITION pos = other.points.GetHeadPosition(); pos;)
        points.AddTail(other.points.GetNext(pos));
    return *this;
}
