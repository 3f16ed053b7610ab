// The multi-resource view: the day view with every day split into one
// column per resource, each column holding its resource's appointments, and
// the resource names under the date captions.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARAPlannerViewMulti, CDARAPlannerViewDay)

const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_RESOURCEID_CHANGED =
    ::RegisterWindowMessageW(L"DARA_PLANNER_RESOURCEID_CHANGED");

CDARAPlannerViewMulti::CDARAPlannerViewMulti()
{
    m_DateEnd = m_DateStart + COleDateTimeSpan(0, 23, 59, 59);
}

CDARAPlannerViewMulti::~CDARAPlannerViewMulti()
{
    StopTimeMarkerTimer(FALSE);
    ClearResources();
}

void CDARAPlannerViewMulti::ClearResources()
{
    for (INT_PTR i = 0; i < m_arResources.GetSize(); ++i)
        delete m_arResources[i];
    m_arResources.RemoveAll();
}

BOOL CDARAPlannerViewMulti::SetCurrentResourceID(UINT id, BOOL bRedraw, BOOL bNotify)
{
    if (id == m_nCurrentResourceID)
        return TRUE;
    m_nCurrentResourceID = id;
    if (bRedraw)
        Redraw();
    // Only a window that tells its parent of changes tells of this one.
    if (bNotify && m_pPlanner)
        m_pPlanner->NotifyParent(CDARAPlannerManagerCtrl::DARA_PLANNER_RESOURCEID_CHANGED);
    return TRUE;
}

BOOL CDARAPlannerViewMulti::OnUpdate()
{
    auto* storage = m_pPlanner ? dynamic_cast<CDARAAppointmentBaseMultiStorage*>(m_pPlanner->GetStorage()) : nullptr;
    if (!storage)
        return FALSE;
    CArray<UINT, UINT> ids;
    storage->GetResourceIDs(ids);
    // The storage's current resource is where the selection shows at first.
    if (m_nCurrentResourceID == 0)
        m_nCurrentResourceID = storage->GetCurrentResourceID();
    BOOL changed = ids.GetSize() != m_arResources.GetSize();
    while (m_arResources.GetSize() > ids.GetSize()) {
        delete m_arResources[m_arResources.GetSize() - 1];
        m_arResources.RemoveAt(m_arResources.GetSize() - 1);
    }
    while (m_arResources.GetSize() < ids.GetSize())
        m_arResources.Add(new CDARAPlannerResourceColumn);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CDARAPlannerResourceColumn& column = *m_arResources[i];
        if (column.m_nResourceID != ids[i]) {
            column.m_nResourceID = ids[i];
            changed = TRUE;
        }
        const CDARAAppointmentBaseResourceInfo* info = storage->GetResourceInfo(ids[i]);
        if (!info)
            continue;
        if (column.m_strName != info->GetDescription()) {
            column.m_strName = info->GetDescription();
            changed = TRUE;
        }
        if (column.m_dtWorkStart != info->GetWorkStart()) {
            column.m_dtWorkStart = info->GetWorkStart();
            changed = TRUE;
        }
        if (column.m_dtWorkEnd != info->GetWorkEnd()) {
            column.m_dtWorkEnd = info->GetWorkEnd();
            changed = TRUE;
        }
    }
    return changed;
}

int CDARAPlannerViewMulti::GetResourceIndex(UINT id) const
{
    for (INT_PTR i = 0; i < m_arResources.GetSize(); ++i)
        if (m_arResources[i]->m_nResourceID == id)
            return static_cast<int>(i);
    return -1;
}

UINT CDARAPlannerViewMulti::GetResourceIDFromPoint(CPoint point) const
{
    if (point.y >= m_nHeaderHeight / 2)
        for (INT_PTR i = 0; i < m_arResources.GetSize(); ++i) {
            const CArray<CRect, const CRect&>& columns = m_arResources[i]->m_arDayRects;
            for (INT_PTR d = 0; d < columns.GetSize(); ++d)
                if (columns[d].left <= point.x && point.x < columns[d].right)
                    return m_arResources[i]->m_nResourceID;
        }
    return GetCurrentResourceID();
}

void CDARAPlannerViewMulti::Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious)
{
    if (m_bActive)
        return;
    // The base takes the window's resources (OnUpdate) once attached.
    CDARAPlannerViewDay::Attach(pPlanner, pPrevious);
}

int CDARAPlannerViewMulti::CountAllDayRows() const
{
    // Each resource stacks its own long appointments.
    int rows = 0;
    for (INT_PTR i = 0; i < m_arResources.GetSize(); ++i)
        rows = std::max(rows, CDARAPlannerViewDay::CountAllDayRows(m_arResources[i]->m_nResourceID));
    return rows;
}

void CDARAPlannerViewMulti::AdjustDayRects()
{
    CDARAPlannerViewDay::AdjustDayRects();
    if (m_arResources.GetSize() == 0)
        OnUpdate();
    const INT_PTR count = m_arResources.GetSize();
    for (INT_PTR r = 0; r < count; ++r) {
        m_arResources[r]->m_arDayRects.SetSize(m_ViewRects.GetSize());
        m_arResources[r]->m_bNameCut = FALSE;
    }
    if (count == 0)
        return;
    for (INT_PTR d = 0; d < m_ViewRects.GetSize(); ++d) {
        const CRect& day = m_ViewRects[d];
        const int width = Round(static_cast<double>(day.Width()) / count);
        CRect column(day.left, day.top, day.left + width, day.bottom);
        for (INT_PTR r = 0; r < count; ++r) {
            if (r == count - 1)
                column.right = day.right;
            m_arResources[r]->m_arDayRects[d] = column;
            column.OffsetRect(width, 0);
        }
    }
}

void CDARAPlannerViewMulti::PlaceAllAppointments()
{
    for (INT_PTR r = 0; r < m_arResources.GetSize(); ++r)
        PlaceAppointments(m_arResources[r]->m_arDayRects, m_arResources[r]->m_nResourceID);
}

void CDARAPlannerViewMulti::DrawTimeColumns(CDC* pDC)
{
    if (m_arResources.GetSize() == 0) {
        CDARAPlannerViewDay::DrawTimeColumns(pDC);
        return;
    }
    for (INT_PTR r = 0; r < m_arResources.GetSize(); ++r) {
        const CDARAPlannerResourceColumn& column = *m_arResources[r];
        // A resource without its own working day keeps the window's.
        const BOOL own = column.m_dtWorkStart < column.m_dtWorkEnd;
        const int from = own ? column.m_dtWorkStart.GetHour() * 60 + column.m_dtWorkStart.GetMinute() : GetWorkingMinute(FALSE);
        const int to = own ? column.m_dtWorkEnd.GetHour() * 60 + column.m_dtWorkEnd.GetMinute() : GetWorkingMinute(TRUE);
        for (INT_PTR d = 0; d < column.m_arDayRects.GetSize(); ++d)
            DrawTimeRows(pDC, column.m_arDayRects[d], DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d)),
                         from, to, column.m_nResourceID == m_nCurrentResourceID);
    }
}

void CDARAPlannerViewMulti::DrawDurationStrips(CDC* pDC)
{
    if (m_arResources.GetSize() == 0) {
        CDARAPlannerViewDay::DrawDurationStrips(pDC);
        return;
    }
    for (INT_PTR r = 0; r < m_arResources.GetSize(); ++r)
        DrawDurationStripsIn(pDC, m_arResources[r]->m_arDayRects, m_arResources[r]->m_nResourceID);
}

int CDARAPlannerViewMulti::HitTestArea(CPoint point) const
{
    const int code = CDARAPlannerViewDay::HitTestArea(point);
    if (code == HT_Header && point.y >= m_nHeaderHeight / 2 && point.y < m_nHeaderHeight)
        return HT_HeaderResource;
    return code;
}

void CDARAPlannerViewMulti::OnPaint(CDC* pDC, const CRect& client)
{
    CDARAPlannerViewDay::OnPaint(pDC, client);
    if (!pDC || !pDC->GetSafeHdc() || !m_bActive || m_nHeaderHeight == 0)
        return;
    const COLORREF separator = GetSeparatorColor();
    CPen pen(PS_SOLID, 1, separator);
    CPen* oldPen = pDC->SelectObject(&pen);
    const int half = m_nHeaderHeight / 2;
    // The separators between the resources of a day, from the names down.
    for (INT_PTR r = 1; r < m_arResources.GetSize(); ++r)
        for (INT_PTR d = 0; d < m_arResources[r]->m_arDayRects.GetSize(); ++d) {
            const int x = m_arResources[r]->m_arDayRects[d].left;
            pDC->MoveTo(x, client.top + half);
            pDC->LineTo(x, m_rectView.bottom);
        }
    pDC->SelectObject(oldPen);

    // The names under the date captions.
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    for (INT_PTR r = 0; r < m_arResources.GetSize(); ++r) {
        CDARAPlannerResourceColumn& column = *m_arResources[r];
        for (INT_PTR d = 0; d < column.m_arDayRects.GetSize(); ++d) {
            const CRect cell(column.m_arDayRects[d].left, client.top + half, column.m_arDayRects[d].right,
                             client.top + m_nHeaderHeight);
            const BOOL cut = pDC->GetTextExtent(column.m_strName).cx + 2 >= cell.Width();
            if (cut != column.m_bNameCut) {
                column.m_bNameCut = cut;
                m_bUpdateToolTipInfo = TRUE;
            }
            const COLORREF text =
                DrawCaptionCell(pDC, cell, FALSE, column.m_nResourceID == m_nCurrentResourceID);
            DrawCaptionText(pDC, cell, column.m_strName, text, column.m_bNameCut ? 0 : 1,
                                         FALSE);
        }
    }
    pDC->RestoreDC(saved);
}

CRect CDARAPlannerViewMulti::GetWholeDayHighlight(int day, const CRect& allDay) const
{
    // Whole days are selected for the current resource only.
    const int index = GetResourceIndex(GetCurrentResourceID());
    if (index < 0 || day >= m_arResources[index]->m_arDayRects.GetSize())
        return CRect();
    const CRect& column = m_arResources[index]->m_arDayRects[day];
    return CRect(column.left, allDay.top, column.right, allDay.bottom - 1);
}

CString CDARAPlannerViewMulti::GetToolTipText(CPoint point) const
{
    if (HitTestArea(point) == HT_HeaderResource) {
        const UINT id = GetResourceIDFromPoint(point);
        const int index = id != 0 ? GetResourceIndex(id) : -1;
        if (index >= 0)
            return m_arResources[index]->m_strName;
    }
    return CDARAPlannerViewDay::GetToolTipText(point);
}

void CDARAPlannerViewMulti::ClearToolTips()
{
    const int half = m_nHeaderHeight / 2;
    for (INT_PTR r = 0; r < m_arResources.GetSize(); ++r) {
        const CDARAPlannerResourceColumn& column = *m_arResources[r];
        if (!column.m_bNameCut)
            continue;
        for (INT_PTR d = 0; d < column.m_arDayRects.GetSize(); ++d)
            AddToolTipRect(CRect(column.m_arDayRects[d].left, half, column.m_arDayRects[d].right, m_nHeaderHeight));
    }
}
