// The multi-resource view: the day view with every day split into one
// column per resource, each column holding its resource's appointments, and
// the resource names under the date captions.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/visualmanagers/DARALookObjects.h"

#include <algorithm>

// Splits the day view's days into one column per resource. OnUpdate copies ids, names and working
// hours from the planner's storage into m_arResources, AdjustDayRects gives the columns a
// rectangle for each day, and placing, painting and hit testing then run over those rectangles.
// Most of the work stays with CDARAPlannerViewDay, which is called once per resource with that
// resource's columns and id. m_nCurrentResourceID marks the resource whose column shows the
// selection. The view owns the column objects and deletes them itself.
IMPLEMENT_DYNCREATE(CDARAPlannerViewMulti, CDARAPlannerViewDay)

const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_RESOURCEID_CHANGED =
    ::RegisterWindowMessageW(L"DARA_PLANNER_RESOURCEID_CHANGED");

CDARAPlannerViewMulti::CDARAPlannerViewMulti()
{
    // One day, less its last second.
    m_DateEnd = m_DateStart + COleDateTimeSpan(0, 23, 59, 59);
}

CDARAPlannerViewMulti::~CDARAPlannerViewMulti()
{
    StopTimeMarkerTimer(FALSE);
    ClearResources();
}

// The array holds plain pointers, so the columns are deleted before it is emptied.
void CDARAPlannerViewMulti::ClearResources()
{
    for (INT_PTR i = 0; i < m_arResources.GetSize(); ++i)
        delete m_arResources[i];
    m_arResources.RemoveAll();
}

// Setting the id already in force neither redraws nor notifies. The id is not checked against the
// columns, and the result is TRUE either way.
BOOL CDARAPlannerViewMulti::SetCurrentResourceID(UINT id, BOOL bRedraw, BOOL bNotify)
{
    if (id == m_nCurrentResourceID)
        return TRUE;
    // Stored before the redraw, which picks the highlighted column by it.
    m_nCurrentResourceID = id;
    if (bRedraw)
        Redraw();
    // Only a window that tells its parent of changes tells of this one.
    if (bNotify && m_pPlanner)
        m_pPlanner->NotifyParent(CDARAPlannerManagerCtrl::DARA_PLANNER_RESOURCEID_CHANGED);
    return TRUE;
}

// Returns TRUE when the columns differ from before, FALSE also when the storage knows no
// resources; in that case the present columns stay. Column objects are matched by position and
// reused, so a changed order of ids rewrites them in place.
BOOL CDARAPlannerViewMulti::OnUpdate()
{
    auto* storage = m_pPlanner ? dynamic_cast<CDARAAppointmentBaseMultiStorage*>(m_pPlanner->GetStorage()) : nullptr;
    if (!storage)
        return FALSE;
    CArray<UINT, UINT> ids;
    storage->GetResourceIDs(ids);
    // Compared before the loops below make the two counts equal.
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

// Position of the column with this id, or -1 when there is none.
int CDARAPlannerViewMulti::GetResourceIndex(UINT id) const
{
    for (INT_PTR i = 0; i < m_arResources.GetSize(); ++i)
        if (m_arResources[i]->m_nResourceID == id)
            return static_cast<int>(i);
    return -1;
}

UINT CDARAPlannerViewMulti::GetResourceIDFromPoint(CPoint point) const
{
    // The upper half of the header holds the dates, which belong to no single resource, so a point
    // there gives the current one. Below it only x decides, whatever the height, and a point
    // beside the columns falls back to the current resource as well.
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
    // The largest count is wanted, not the sum, because the stacks stand side by side: resources
    // with three and one rows need three.
    for (INT_PTR i = 0; i < m_arResources.GetSize(); ++i)
        rows = std::max(rows, CDARAPlannerViewDay::CountAllDayRows(m_arResources[i]->m_nResourceID));
    return rows;
}

void CDARAPlannerViewMulti::AdjustDayRects()
{
    // The base must run first: the columns are cut out of the day rectangles it leaves in
    // m_ViewRects.
    CDARAPlannerViewDay::AdjustDayRects();
    if (m_arResources.GetSize() == 0)
        OnUpdate();
    const INT_PTR count = m_arResources.GetSize();
    for (INT_PTR r = 0; r < count; ++r) {
        m_arResources[r]->m_arDayRects.SetSize(m_ViewRects.GetSize());
        // Widths are about to change, so the flag starts again from not cut until
        // CheckCaptionFormat measures the name.
        m_arResources[r]->m_bNameCut = FALSE;
    }
    // No resources, no columns; the division by count below relies on this return.
    if (count == 0)
        return;
    for (INT_PTR d = 0; d < m_ViewRects.GetSize(); ++d) {
        const CRect& day = m_ViewRects[d];
        const int width = Round(static_cast<double>(day.Width()) / count);
        CRect column(day.left, day.top, day.left + width, day.bottom);
        for (INT_PTR r = 0; r < count; ++r) {
            // The last column takes the rounding remainder. A day 100 wide with three resources
            // gives a width of 33, so the columns run 0 to 33, 33 to 66 and 66 to 100.
            if (r == count - 1)
                column.right = day.right;
            m_arResources[r]->m_arDayRects[d] = column;
            column.OffsetRect(width, 0);
        }
    }
}

void CDARAPlannerViewMulti::PlaceAllAppointments()
{
    // A resource's columns on two days are not side by side: each day's
    // piece stays its own.
    if (const CDARAAppointmentArray* apps = GetQueryApps())
        for (INT_PTR a = 0; a < apps->GetSize(); ++a)
            apps->GetAt(a)->GetDrawParts().m_bMerge = FALSE;
    // Comes after merging is switched off for every appointment above. Each pass places one
    // resource's appointments in that resource's columns only.
    for (INT_PTR r = 0; r < m_arResources.GetSize(); ++r)
        PlaceAppointments(m_arResources[r]->m_arDayRects, m_arResources[r]->m_nResourceID, TRUE);
}

void CDARAPlannerViewMulti::DrawTimeColumns(CDC* pDC)
{
    // Without resources there is no column: the rows stay as the fill left them.
    for (INT_PTR r = 0; r < m_arResources.GetSize(); ++r) {
        const CDARAPlannerResourceColumn& column = *m_arResources[r];
        // A resource without its own working day keeps the window's.
        const BOOL own = column.m_dtWorkStart < column.m_dtWorkEnd;
        // Minutes since midnight, so 8:30 gives 510. Equal or reversed times do not count as a
        // working day and lead to the window's hours.
        const int from = own ? column.m_dtWorkStart.GetHour() * 60 + column.m_dtWorkStart.GetMinute() : GetWorkingMinute(FALSE);
        const int to = own ? column.m_dtWorkEnd.GetHour() * 60 + column.m_dtWorkEnd.GetMinute() : GetWorkingMinute(TRUE);
        for (INT_PTR d = 0; d < column.m_arDayRects.GetSize(); ++d)
            DrawTimeRows(pDC, column.m_arDayRects[d], DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d)),
                         from, to, column.m_nResourceID == m_nCurrentResourceID);
    }
    // A line left of every column but the very first.
    const COLORREF separator = GetSeparatorColor();
    // A separate pass after the rows, because a line lies on the first pixels of its column and
    // would be painted over by rows drawn later.
    for (INT_PTR d = 0; d < m_ViewRects.GetSize(); ++d)
        for (INT_PTR r = 0; r < m_arResources.GetSize(); ++r) {
            if (d == 0 && r == 0)
                continue;
            const CRect& col = m_arResources[r]->m_arDayRects[d];
            DARALook::Line(pDC, separator, col.left, col.top, col.left, col.bottom);
        }
}

// Draw flag 0x100 turns the strips off. Otherwise they are drawn resource by resource, so a strip
// covers only that resource's appointments.
void CDARAPlannerViewMulti::DrawDurationStrips(CDC* pDC)
{
    if (m_pPlanner && (m_pPlanner->GetDrawFlags() & 0x100))
        return;
    for (INT_PTR r = 0; r < m_arResources.GetSize(); ++r)
        DrawDurationStripsIn(pDC, m_arResources[r]->m_arDayRects, m_arResources[r]->m_nResourceID);
}

int CDARAPlannerViewMulti::HitTestArea(CPoint point) const
{
    const int code = CDARAPlannerViewDay::HitTestArea(point);
    // The day view knows a single header; its lower half is told apart here, at the same height
    // where OnPaint splits it and GetResourceIDFromPoint begins to look at columns.
    if (code == HT_Header && point.y >= m_nHeaderHeight / 2 && point.y < m_nHeaderHeight)
        return HT_HeaderResource;
    return code;
}

void CDARAPlannerViewMulti::OnPaint(CDC* pDC, const CRect& client)
{
    if (!pDC || !pDC->GetSafeHdc() || !m_bActive)
        return;
    // Draws the body first; the two header rows follow in their own strips.
    PaintBelowHeader(pDC);
    if (m_nHeaderHeight > 0) {
        // The dates above, the resources below.
        const int half = client.top + m_nHeaderHeight / 2;
        DrawHeader(pDC, CRect(m_rectView.left, client.top, client.right, half));
        DrawResourceHeader(pDC, CRect(m_rectView.left, half, client.right, half + m_nHeaderHeight / 2));
    }
    // Kept to the end, so that an update CheckCaptionFormat asks for during the painting is dealt
    // with in the same pass.
    UpdateToolTipsIfNeeded();
}

void CDARAPlannerViewMulti::DrawResourceHeader(CDC* pDC, CRect rect)
{
    // One saved state covers background mode, font and whatever the cells change, so the loops
    // need not restore anything themselves.
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    SelectCaptionFont(pDC);  // the saved state puts the font back
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const INT_PTR count = m_arResources.GetSize();
    for (INT_PTR d = 0; d < m_ViewRects.GetSize(); ++d) {
        const CRect& day = m_ViewRects[d];
        // The first resource's column sets the spacing of the marks; the last one may differ by
        // the rounding remainder. Without resources the whole day counts as one column.
        const int step = count > 0 ? m_arResources[0]->m_arDayRects[d].Width() : day.Width();
        DrawHeaderBackground(pDC, CRect(day.left, rect.top, day.right, rect.bottom), step);
        for (INT_PTR r = 0; r < count; ++r) {
            const CDARAPlannerResourceColumn& column = *m_arResources[r];
            const CRect cell(column.m_arDayRects[d].left, rect.top, column.m_arDayRects[d].right, rect.bottom);
            vm->SetPlannerMode(1);
            const COLORREF text = DrawCaptionCell(pDC, cell, FALSE, FALSE, FALSE);
            DrawCaptionText(pDC, cell, column.m_strName, text, column.m_bNameCut ? 0 : 1, FALSE);
        }
    }
    pDC->RestoreDC(saved);
}

void CDARAPlannerViewMulti::CheckCaptionFormat(CDC* pDC)
{
    CDARAPlannerViewDay::CheckCaptionFormat(pDC);
    for (INT_PTR r = 0; r < m_arResources.GetSize(); ++r) {
        CDARAPlannerResourceColumn& column = *m_arResources[r];
        // A column that has not been laid out has no rectangle to measure against.
        if (column.m_arDayRects.GetSize() == 0)
            continue;
        // The first day stands for the others. Two pixels are kept free: in a column 60 wide a
        // name of 57 fits and one of 58 counts as cut.
        const BOOL cut = pDC->GetTextExtent(column.m_strName).cx + 2 >= column.m_arDayRects[0].Width();
        // Tool tips depend on which names are cut, so they are renewed only when that changes and
        // not at each paint.
        if (cut != column.m_bNameCut) {
            column.m_bNameCut = cut;
            m_bUpdateToolTipInfo = TRUE;
        }
    }
}

void CDARAPlannerViewMulti::DrawAllDayArea(CDC* pDC, CRect rect)
{
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    vm->OnFillPlannerHeaderAllDay(pDC, this, rect);
    // Before a new layout the range and the rectangles can disagree; the smaller count keeps the
    // indexes inside m_ViewRects.
    const INT_PTR days = std::min<INT_PTR>(GetViewDays(), m_ViewRects.GetSize());
    const INT_PTR count = m_arResources.GetSize();
    const COLORREF separator = GetSeparatorColor();
    // A single column has no neighbour to be parted from.
    if (days * count > 1)
        for (INT_PTR d = 0; d < days; ++d)
            for (INT_PTR r = 0; r < count; ++r)
                if (d > 0 || r > 0) {
                    const int x = m_arResources[r]->m_arDayRects[d].left;
                    DARALook::Line(pDC, separator, x, rect.top, x, rect.bottom - 1);
                }
    for (INT_PTR d = 0; d < days; ++d)
        for (INT_PTR r = 0; r < count; ++r) {
            const CRect& col = m_arResources[r]->m_arDayRects[d];
            // The selection is kept as days without a resource, so the current id decides which of
            // a day's columns shows it.
            const BOOL selected = IsWholeDaySelected(static_cast<int>(d)) &&
                                  m_arResources[r]->m_nResourceID == m_nCurrentResourceID;
            vm->OnDrawPlannerDayCell(pDC, this, CRect(col.left, rect.top, col.right, rect.bottom - 1), FALSE, selected);
        }
    // Today over the whole day.
    const COleDateTime today = DARADayOf(COleDateTime::GetCurrentTime());
    for (INT_PTR d = 0; d < days; ++d)
        if (DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d)) == today) {
            const CRect& day = m_ViewRects[d];
            // Spans the whole day, not one column, and comes last so that the resource cells do
            // not cover it.
            vm->OnDrawPlannerDayCell(pDC, this, CRect(day.left, rect.top, day.right, rect.bottom - 1), TRUE, FALSE);
        }
}

CString CDARAPlannerViewMulti::GetToolTipText(CPoint point) const
{
    // Over the resource names the answer is the full name. An id of 0 or one without a column goes
    // on to the day view's text, as does any other place.
    if (HitTestArea(point) == HT_HeaderResource) {
        const UINT id = GetResourceIDFromPoint(point);
        const int index = id != 0 ? GetResourceIndex(id) : -1;
        if (index >= 0)
            return m_arResources[index]->m_strName;
    }
    return CDARAPlannerViewDay::GetToolTipText(point);
}

// Registers a rectangle over the lower half of the header for each day of a resource whose name is
// cut; names that fit need no tip. It relies on m_bNameCut, so CheckCaptionFormat has to have
// measured the names before.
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
