/*
 * Keeps one appointment's data and carries it through layout, painting, hit testing, in-place
 * editing and archiving. A layout has two forms: a single rectangle held in the appointment, or,
 * for spans of several days, a list of pieces keyed by date; the accessors look for a piece first
 * and fall back on the single fields. Views reset the layout, give rectangles day by day, then
 * draw, and drawing leaves the edit and text rectangles that hit testing and editing read later. A
 * recurring pattern owns its recurrence object, while its occurrences are separate appointments
 * that share only the series id.
 */
#include "officeui/planner/DARAAppointment.h"
#include "officeui/foundation/DARARegistry.h"

#include "classlib/Archive.h"
#include "officeui/planner/DARAPlannerEdit.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerPrint.h"
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/planner/DARARecurrence.h"
#include "officeui/planner/DARARecurrenceRule.h"

IMPLEMENT_SERIAL(CDARAAppointment, CObject, VERSIONABLE_SCHEMA | 1)

static const COleDateTimeSpan kOneDay(1, 0, 0, 0);

// The null date is a valid value of exactly 0.0, which is what a default-constructed COleDateTime
// holds and what the layout methods take as their default argument. A date with invalid status is
// not null here.
static BOOL IsNullDate(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && date.m_dt == 0.0;
}

// Compares status and raw value exactly, with no tolerance for rounding.
static BOOL SameValue(const COleDateTime& a, const COleDateTime& b)
{
    return a.GetStatus() == b.GetStatus() && a.m_dt == b.m_dt;
}

// Calls visit(piece) for each visible piece of a multi-day layout until it
// answers TRUE; FALSE when the layout has no pieces (it is one piece then).
template <class Part, class Visit>
static BOOL VisitVisibleParts(const CDARAAppointmentPartList& parts, Visit visit)
{
    if (parts.IsEmpty())
        return FALSE;
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        // The cast holds only if the list's CreatePart makes objects of type Part, so the caller
        // must name the type that belongs to its list.
        auto* part = static_cast<Part*>(parts.GetPart(i));
        if (part->m_bVisible && visit(part))
            break;
    }
    // TRUE also when all the pieces were hidden or the visit accepted none, so callers do not fall
    // back on the single rectangle while pieces exist.
    return TRUE;
}

// Paints each visible piece of a multi-day layout, or, without pieces, the
// appointment as one piece in `whole` (given its rectangle and visibility);
// TRUE when that one piece was painted.
template <class Part, class Paint>
static BOOL PaintParts(const CDARAAppointmentPartList& parts, const CRect& rect, BOOL visible, Part& whole,
                       Paint paint)
{
    // The visitor answers FALSE each time so that the walk goes on through all visible pieces.
    if (VisitVisibleParts<Part>(parts, [&](Part* part) {
            paint(part);
            return FALSE;
        }))
        return FALSE;
    // An empty rectangle means the appointment has not been laid out, so there is nothing to
    // paint.
    if (rect.IsRectEmpty() || !visible)
        return FALSE;
    whole.m_Rect = rect;
    // One undivided piece shows both ends of the appointment.
    whole.m_Edges = CDARAAppointmentDrawPart::EdgeStart | CDARAAppointmentDrawPart::EdgeFinish;
    whole.m_bVisible = TRUE;
    paint(&whole);
    return TRUE;
}

void CDARAAppointmentDrawPart::Reset()
{
    m_Rect.SetRectEmpty();
    m_Edges = 0;
    m_bVisible = FALSE;
}

void CDARAAppointmentDrawPartEx::Reset()
{
    CDARAAppointmentDrawPart::Reset();
    m_DrawFlags = 0;
    m_RectEdit.SetRectEmpty();
    m_RectText.SetRectEmpty();
}

// Adds a day to the layout, by one of four ways: the first piece, a new rectangle for a day
// already covered, an extension of the last piece, or a new last piece. Only the last entry is
// considered for merging, so days are expected in ascending order.
void CDARAAppointmentPartList::AddPart(const COleDateTime& date, const CRect& rect)
{
    if (m_Entries.GetSize() == 0) {
        CDARAAppointmentDrawPart* part = CreatePart();
        part->m_Edges = CDARAAppointmentDrawPart::EdgeStart;
        part->m_Rect = rect;
        m_Entries.Add(Entry{date, date, part});
        return;
    }
    // A covered day only gets its rectangle replaced; the edges and the entry's date range stay.
    if (CDARAAppointmentDrawPart* found = FindPart(date)) {
        found->m_Rect = rect;
        return;
    }
    Entry& last = m_Entries[m_Entries.GetSize() - 1];
    // Merging needs neighbouring days in the same band. With the last entry ending on 5 May, 6 May
    // gives a gap of 1.0 and may join; 7 May gives 2.0 and starts a new piece, as does a day with
    // another top or bottom, such as the next week's line.
    const double gap = (date - last.last).GetTotalDays();
    if (m_bMerge && last.last < date && gap <= 1.0 && last.part->m_Rect.top == rect.top &&
        last.part->m_Rect.bottom == rect.bottom) {
        last.part->m_Rect.UnionRect(&last.part->m_Rect, &rect);
        last.part->m_Edges |= CDARAAppointmentDrawPart::EdgeFinish;
        last.last = date;
        return;
    }
    // The finish edge moves to the newest piece. Three unmerged days end up with start, no edge
    // and finish: the second had the finish edge until the third arrived.
    last.part->m_Edges &= ~CDARAAppointmentDrawPart::EdgeFinish;
    CDARAAppointmentDrawPart* part = CreatePart();
    part->m_Edges = CDARAAppointmentDrawPart::EdgeFinish;
    part->m_Rect = rect;
    m_Entries.Add(Entry{date, date, part});
}

// The range is inclusive but compares full date values. An entry made for 5 May 00:00 is not found
// with 5 May 10:00, so callers must pass the same day values that were used for the layout.
CDARAAppointmentDrawPart* CDARAAppointmentPartList::FindPart(const COleDateTime& date) const
{
    for (INT_PTR i = 0; i < m_Entries.GetSize(); ++i)
        if (m_Entries[i].first <= date && date <= m_Entries[i].last)
            return m_Entries[i].part;
    return nullptr;
}

// The first visible piece wins when pieces overlap. PtInRect leaves out the right and bottom
// borders.
CDARAAppointmentDrawPart* CDARAAppointmentPartList::FindPartAt(CPoint point) const
{
    for (INT_PTR i = 0; i < m_Entries.GetSize(); ++i)
        if (m_Entries[i].part->m_bVisible && m_Entries[i].part->m_Rect.PtInRect(point))
            return m_Entries[i].part;
    return nullptr;
}

CDARAAppointmentDrawPart* CDARAAppointmentPartList::GetPart(INT_PTR index) const
{
    return index >= 0 && index < m_Entries.GetSize() ? m_Entries[index].part : nullptr;
}

// The entries hold plain pointers to parts owned by the list, so the parts are deleted before the
// entries go. Pointers obtained from FindPart or GetPart are dead afterwards.
void CDARAAppointmentPartList::RemoveAll()
{
    for (INT_PTR i = 0; i < m_Entries.GetSize(); ++i)
        delete m_Entries[i].part;
    m_Entries.RemoveAll();
}

CDARAAppointment::CDARAAppointment()
{
    // Reset deletes m_pRecurrence, which works here only because the member's initializer has
    // already made it null.
    Reset();
}

CDARAAppointment::~CDARAAppointment()
{
    // The edit control was created with a pointer to this appointment, so it is taken down before
    // the rest. A virtual call in a destructor reaches this class's version, not an override.
    DestroyEditControl();
    delete m_pRecurrence;
}

// Drops state, recurrence and images, but leaves the interval, description, colours, piece lists
// and edit control alone. Serialize relies on the images being emptied, because it appends the
// ones it reads.
void CDARAAppointment::Reset()
{
    m_bAllDay = FALSE;
    m_rectDraw.SetRectEmpty();
    m_rectPrint.SetRectEmpty();
    m_rectEdit.SetRectEmpty();
    m_rectText.SetRectEmpty();
    m_DrawFlags = 0;
    m_bVisibleDraw = TRUE;
    m_bVisiblePrint = TRUE;
    m_bSelected = FALSE;
    m_lstImages.RemoveAll();
    m_bRecurrence = FALSE;
    m_RecurrenceID = 0;
    m_bRecurrenceClone = FALSE;
    m_dtRecurrenceClone = COleDateTime();
    m_bExceptionChanged = FALSE;
    delete m_pRecurrence;
    m_pRecurrence = nullptr;
    m_ResourceID = 0;
    m_pPrinter = nullptr;
}

void CDARAAppointment::SetInterval(const COleDateTime& start, const COleDateTime& finish)
{
    // An unchanged interval returns early and so does not rebuild the time texts.
    if (SameValue(start, m_dtStart) && SameValue(finish, m_dtFinish))
        return;
    m_dtStart = start;
    m_dtFinish = finish;
    // All-day appointments store whole days, with the finish naming the last day itself;
    // GetDuration depends on that.
    if (m_bAllDay) {
        m_dtStart = DARADayOf(m_dtStart);
        m_dtFinish = DARADayOf(m_dtFinish);
    }
    UpdateTimeStrings();
}

void CDARAAppointment::SetDescription(const CString& text)
{
    if (text != m_strDescription)
        m_strDescription = text;
}

void CDARAAppointment::SetAllDay(BOOL allDay)
{
    // Brought to TRUE or FALSE first, since another nonzero value would compare as a change
    // against a stored TRUE.
    allDay = allDay ? TRUE : FALSE;
    if (allDay == m_bAllDay)
        return;
    // The flag must be set before SetInterval is called, which reads it. Turning all-day off
    // leaves the dates as they stand; earlier times of day do not come back.
    m_bAllDay = allDay;
    if (allDay)
        SetInterval(DARADayOf(m_dtStart), DARADayOf(m_dtFinish));
}

COleDateTimeSpan CDARAAppointment::GetDuration() const
{
    COleDateTimeSpan span = m_dtFinish - m_dtStart;
    // The finish is an inclusive day, so one day is added: 5 May to 7 May is 2 + 1 = 3 days.
    if (m_bAllDay)
        span = COleDateTimeSpan(span.GetTotalDays() + 1.0);
    return span;
}

void CDARAAppointment::SetImages(const CList<int, int>& images)
{
    // The target is emptied before copying, so the argument must be a list other than this
    // appointment's own.
    m_lstImages.RemoveAll();
    for (POSITION pos = images.GetHeadPosition(); pos;)
        m_lstImages.AddTail(images.GetNext(pos));
}

// Refreshes the cached lower-case texts. Code that writes m_dtStart or m_dtFinish directly, as
// SetProperties and Serialize do, has to call this afterwards.
void CDARAAppointment::UpdateTimeStrings()
{
    m_strStart = DARAFormatTime(m_dtStart, DARA_TIME_NOSECONDS, FALSE);
    m_strStart.MakeLower();
    m_strFinish = DARAFormatTime(m_dtFinish, DARA_TIME_NOSECONDS, FALSE);
    m_strFinish.MakeLower();
}

// Puts the times on the first line and the description below. An appointment that starts and
// finishes at the same moment shows one time, an all-day one shows none, and the description is
// cut at 256 characters.
CString CDARAAppointment::GetToolTipText() const
{
    CString text;
    if (!m_bAllDay) {
        text = m_strStart;
        if (!SameValue(m_dtStart, m_dtFinish))
            text += L"-" + m_strFinish;
    }
    if (!m_strDescription.IsEmpty()) {
        if (!text.IsEmpty())
            text += L"\r\n";
        text += m_strDescription.GetLength() > 256 ? m_strDescription.Left(256) : m_strDescription;
    }
    return text;
}

// Covers the interval, text, colours, images and all-day flag. Resource and recurrence are not
// among them, which is why CreateOccurrence copies those itself.
void CDARAAppointment::GetProperties(CDARAAppointmentPropertyList& props) const
{
    props.RemoveAll();
    props.Add(DARA_PROP_START, new CDARAAppointmentProperty(m_dtStart));
    props.Add(DARA_PROP_FINISH, new CDARAAppointmentProperty(m_dtFinish));
    props.Add(DARA_PROP_DESCRIPTION, new CDARAAppointmentProperty(m_strDescription));
    props.Add(DARA_PROP_CLR_BACKGROUND, new CDARAAppointmentProperty(static_cast<int>(m_clrBackground)));
    props.Add(DARA_PROP_CLR_DURATION, new CDARAAppointmentProperty(static_cast<int>(m_clrDuration)));
    props.Add(DARA_PROP_CLR_FOREGROUND, new CDARAAppointmentProperty(static_cast<int>(m_clrForeground)));
    props.Add(DARA_PROP_IMAGES, new CDARAAppointmentPropertyImages(m_lstImages));
    props.Add(DARA_PROP_ALLDAY, new CDARAAppointmentProperty(m_bAllDay != FALSE));
}

// The result does not report success: it is TRUE only when this appointment is an occurrence,
// which is then marked as a changed exception. An empty list changes nothing and gives FALSE.
BOOL CDARAAppointment::SetProperties(const CDARAAppointmentPropertyList& props)
{
    if (props.GetCount() == 0)
        return FALSE;
    // Each value is converted without throwing; one of a type that does not
    // convert (a hostile archive, a wrong caller) is skipped.
    BOOL ok = FALSE;
    BOOL times = FALSE;
    if (auto* p = props.GetValue(DARA_PROP_START)) {
        const COleDateTime v = p->GetDate(&ok);
        if (ok) {
            m_dtStart = v;
            times = TRUE;
        }
    }
    if (auto* p = props.GetValue(DARA_PROP_FINISH)) {
        const COleDateTime v = p->GetDate(&ok);
        if (ok) {
            m_dtFinish = v;
            times = TRUE;
        }
    }
    // Handled after the two dates, so that switching all-day on trims the new dates rather than
    // the old ones.
    if (auto* p = props.GetValue(DARA_PROP_ALLDAY)) {
        const BOOL v = p->GetBool(&ok);
        if (ok)
            SetAllDay(v);
    }
    // The dates were written past SetInterval, so the cached texts are rebuilt here, once for
    // both.
    if (times)
        UpdateTimeStrings();
    if (auto* p = props.GetValue(DARA_PROP_DESCRIPTION)) {
        const CString v = p->GetString(&ok);
        if (ok)
            SetDescription(v);
    }
    COLORREF* colours[] = {&m_clrBackground, &m_clrDuration, &m_clrForeground};
    // Needs the three colour ids to be consecutive, in the same order as the array above.
    for (int i = 0; i < 3; ++i)
        if (auto* p = props.GetValue(DARA_PROP_CLR_BACKGROUND + i)) {
            const int v = p->GetInt(&ok);
            if (ok)
                *colours[i] = static_cast<COLORREF>(v);
        }
    if (CDARAAppointmentBaseProperty* p = props.Get(DARA_PROP_IMAGES))
        if (auto* images = DYNAMIC_DOWNCAST(CDARAAppointmentPropertyImages, p))
            images->GetImages(m_lstImages);
    if (m_bRecurrenceClone)
        m_bExceptionChanged = TRUE;
    return m_bRecurrenceClone;
}

// Takes ownership of the recurrence. The previous one is deleted first, so the object already held
// must not be passed in again; null just ends the recurrence.
void CDARAAppointment::SetRecurrence(CDARARecurrence* recurrence)
{
    RemoveRecurrence();
    if (!recurrence)
        return;
    m_bRecurrence = TRUE;
    m_pRecurrence = recurrence;
    recurrence->SetPattern(this);
    UpdateFromRecurrence();
}

// Derives the pattern's interval from its rule: a first day of 5 May with times 09:00 and 10:30
// gives 5 May 09:00 to 10:30. Occurrences and appointments without a rule are left alone.
void CDARAAppointment::UpdateFromRecurrence()
{
    if (!m_bRecurrence || m_bRecurrenceClone || !m_pRecurrence)
        return;
    CDARARecurrenceBaseRule* rule = m_pRecurrence->GetRule();
    if (!rule)
        return;
    // Corrects the rule before its start date is read below.
    rule->CorrectStart();
    // Cleared before SetInterval, which would otherwise reduce the rule's times to whole days.
    m_bAllDay = FALSE;
    const COleDateTime day = rule->GetDateStart();
    SetInterval(day + rule->GetTimeStart(), day + rule->GetTimeFinish());
}

// Turns a pattern or an occurrence into a plain appointment. The id is cleared too, but the
// interval stays as it was.
void CDARAAppointment::RemoveRecurrence()
{
    m_bRecurrence = FALSE;
    m_RecurrenceID = 0;
    m_bRecurrenceClone = FALSE;
    m_dtRecurrenceClone = COleDateTime();
    m_bExceptionChanged = FALSE;
    delete m_pRecurrence;
    m_pRecurrence = nullptr;
}

// Builds the series' appointment for one day; the caller owns the result. Null comes back for an
// occurrence, for a series id of 0, and when the object cannot be created.
CDARAAppointment* CDARAAppointment::CreateOccurrence(const COleDateTime& date) const
{
    if (m_bRecurrenceClone || m_RecurrenceID == 0)
        return nullptr;
    // Created through the runtime class, so a derived appointment yields occurrences of its own
    // type.
    CObject* made = GetRuntimeClass()->CreateObject();
    auto* occurrence = made ? DYNAMIC_DOWNCAST(CDARAAppointment, made) : nullptr;
    if (!occurrence) {
        delete made;
        return nullptr;
    }
    CDARAAppointmentPropertyList props;
    GetProperties(props);
    occurrence->SetProperties(props);
    occurrence->m_ResourceID = m_ResourceID;
    // The day comes from the argument, the time of day from the pattern, and the length is kept. A
    // pattern from 22:00 to 01:00 the next day, asked for 8 May, gives 8 May 22:00 to 9 May 01:00.
    const COleDateTime start(date.GetYear(), date.GetMonth(), date.GetDay(), m_dtStart.GetHour(),
                             m_dtStart.GetMinute(), m_dtStart.GetSecond());
    occurrence->SetInterval(start, start + (m_dtFinish - m_dtStart));
    occurrence->m_bRecurrence = TRUE;
    occurrence->m_RecurrenceID = m_RecurrenceID;
    occurrence->m_bRecurrenceClone = TRUE;
    // Remembers which day of the series this stands for, even if its interval is moved later.
    occurrence->m_dtRecurrenceClone = date;
    occurrence->m_bExceptionChanged = FALSE;
    return occurrence;
}

// Places one day's rectangle for either the screen or the print layout. A null date or a one-day
// interval uses the single rectangle; otherwise a piece is added or extended and its edges are
// corrected, so that an edge marks a real start or finish and not just the border of the view.
void CDARAAppointment::LayoutDay(CDARAAppointmentPartList& parts, CRect& single, const CRect& rect,
                                 const COleDateTime& date, const COleDateTime& start, const COleDateTime& finish,
                                 BOOL allDay)
{
    if (IsNullDate(date) || IsOneDay(start, finish)) {
        single = rect;
        return;
    }
    // Read before AddPart, which makes the list non-empty.
    const BOOL first = parts.IsEmpty();
    const BOOL isStart = IsOneDay(date, start);
    BOOL isFinish = IsOneDay(date, finish);
    CDARAAppointmentDrawPart* p = nullptr;
    const BOOL midnight = !allDay && finish.GetHour() == 0 && finish.GetMinute() == 0;
    // For 5 May 10:00 to 7 May 00:00, laying out 6 May matches because 6 May plus one day is the
    // finish. It adds 6 May, registers 7 May with the same rectangle and marks the finish edge. If
    // 7 May is laid out as well, its own rectangle is ignored in favour of that of 6 May.
    if (midnight && !first && (isFinish || SameValue(date + kOneDay, finish))) {
        // The finishing midnight belongs to the day before.
        COleDateTime d = date;
        if (isFinish)
            d = date - kOneDay;
        else
            parts.AddPart(date, rect);
        p = parts.FindPart(d);
        if (!p)
            return;  // no piece for the day before: nothing to fold into
        const CRect prev = p->m_Rect;
        // Adding may grow the entry array, but parts are allocated separately, so p stays valid.
        // In an unmerged layout this call takes the finish edge from p, which is why it is set
        // again below.
        parts.AddPart(d + kOneDay, prev);
        p->m_Edges |= CDARAAppointmentDrawPart::EdgeFinish;
        return;
    }
    // The view begins on the last real day, so its first piece is also the finishing one.
    if (midnight && first && (isFinish || SameValue(date + kOneDay, finish)))
        isFinish = TRUE;
    parts.AddPart(date, rect);
    p = parts.FindPart(date);
    if (!p)
        return;
    // AddPart marks a first piece as the start. If the appointment began before the visible days,
    // that edge is removed again.
    if (first) {
        if (!isStart)
            p->m_Edges &= ~CDARAAppointmentDrawPart::EdgeStart;
        if (isFinish)
            p->m_Edges |= CDARAAppointmentDrawPart::EdgeFinish;
    } else if (isFinish) {
        p->m_Edges |= CDARAAppointmentDrawPart::EdgeFinish;
    } else {
        // AddPart gives each newly added last piece the finish edge, which is wrong while the
        // appointment runs on.
        p->m_Edges &= ~CDARAAppointmentDrawPart::EdgeFinish;
    }
}

void CDARAAppointment::SetRectDraw(const CRect& rect, const COleDateTime& date)
{
    LayoutDay(m_lstDraw, m_rectDraw, rect, date, m_dtStart, m_dtFinish, m_bAllDay);
}

void CDARAAppointment::SetRectPrint(const CRect& rect, const COleDateTime& date)
{
    LayoutDay(m_lstPrint, m_rectPrint, rect, date, m_dtStart, m_dtFinish, m_bAllDay);
}

// Null tells the accessors to use the single fields; that happens for a null date, for a layout
// without pieces, and for a day that has no piece. The cast is valid because m_lstDraw creates
// extended parts.
CDARAAppointmentDrawPartEx* CDARAAppointment::FindDrawPart(const COleDateTime& date) const
{
    if (IsNullDate(date) || m_lstDraw.IsEmpty())
        return nullptr;
    return static_cast<CDARAAppointmentDrawPartEx*>(m_lstDraw.FindPart(date));
}

CDARAAppointmentDrawPart* CDARAAppointment::FindPrintPart(const COleDateTime& date) const
{
    if (IsNullDate(date) || m_lstPrint.IsEmpty())
        return nullptr;
    return m_lstPrint.FindPart(date);
}

CRect CDARAAppointment::GetRectDraw(const COleDateTime& date) const
{
    const auto* p = FindDrawPart(date);
    return p ? p->m_Rect : m_rectDraw;
}

CRect CDARAAppointment::GetRectEdit(const COleDateTime& date) const
{
    const auto* p = FindDrawPart(date);
    return p ? p->m_RectEdit : m_rectEdit;
}

CRect CDARAAppointment::GetRectText(const COleDateTime& date) const
{
    const auto* p = FindDrawPart(date);
    return p ? p->m_RectText : m_rectText;
}

void CDARAAppointment::SetRectEditText(const CRect& edit, const CRect& text)
{
    m_rectEdit = edit;
    m_rectText = text;
}

BOOL CDARAAppointment::IsVisibleDraw(const COleDateTime& date) const
{
    const auto* p = FindDrawPart(date);
    return p ? p->m_bVisible : m_bVisibleDraw;
}

// For a day without a piece this changes the flag of the single layout instead.
void CDARAAppointment::SetVisibleDraw(BOOL visible, const COleDateTime& date)
{
    if (auto* p = FindDrawPart(date))
        p->m_bVisible = visible;
    else
        m_bVisibleDraw = visible;
}

int CDARAAppointment::GetDrawFlags(const COleDateTime& date) const
{
    const auto* p = FindDrawPart(date);
    return p ? p->m_DrawFlags : m_DrawFlags;
}

// Starts a new screen layout. The appointment stays hidden until SetVisibleDraw is called, and
// merging is switched on again in case a caller had turned it off for the last layout.
void CDARAAppointment::ResetDraw()
{
    m_rectDraw.SetRectEmpty();
    m_rectEdit.SetRectEmpty();
    m_rectText.SetRectEmpty();
    m_bVisibleDraw = FALSE;
    m_DrawFlags = 0;
    m_lstDraw.RemoveAll();
    m_lstDraw.m_bMerge = TRUE;
}

CRect CDARAAppointment::GetRectPrint(const COleDateTime& date) const
{
    const auto* p = FindPrintPart(date);
    return p ? p->m_Rect : m_rectPrint;
}

BOOL CDARAAppointment::IsVisiblePrint(const COleDateTime& date) const
{
    const auto* p = FindPrintPart(date);
    return p ? p->m_bVisible : m_bVisiblePrint;
}

void CDARAAppointment::SetVisiblePrint(BOOL visible, const COleDateTime& date)
{
    if (auto* p = FindPrintPart(date))
        p->m_bVisible = visible;
    else
        m_bVisiblePrint = visible;
}

void CDARAAppointment::ResetPrint()
{
    m_rectPrint.SetRectEmpty();
    m_bVisiblePrint = FALSE;
    m_lstPrint.RemoveAll();
}

// Once there are pieces, the single rectangle no longer counts.
BOOL CDARAAppointment::PointInRectDraw(CPoint point) const
{
    if (!m_lstDraw.IsEmpty())
        return m_lstDraw.FindPartAt(point) != nullptr;
    return m_bVisibleDraw && m_rectDraw.PtInRect(point);
}

BOOL CDARAAppointment::PointInRectText(CPoint point) const
{
    BOOL hit = FALSE;
    if (VisitVisibleParts<CDARAAppointmentDrawPartEx>(m_lstDraw, [&](CDARAAppointmentDrawPartEx* p) {
            // The assignment both records the result and stops the walk at the first hit.
            return hit = p->m_RectText.PtInRect(point);
        }))
        return hit;
    return m_bVisibleDraw && m_rectText.PtInRect(point);
}

// Copies the edit rectangle of the piece under the point to m_rectEdit, where CreateEditControl
// reads it. For a layout in pieces this belongs before BeginEdit; a point outside the pieces
// changes nothing.
void CDARAAppointment::SelectEditPart(CPoint point)
{
    if (const auto* p = static_cast<const CDARAAppointmentDrawPartEx*>(m_lstDraw.FindPartAt(point)))
        m_rectEdit = p->m_RectEdit;
}

// Timed appointments under a day shrink by 4 at top and bottom, and only in a vertical layout: 100
// to 200 becomes 104 to 196. Longer and all-day ones shrink by 4 at left and right whatever the
// layout.
void CDARAAppointment::AdjustRectDraw(CRect& rect, BOOL vertical) const
{
    if (!m_bAllDay && (m_dtFinish - m_dtStart).GetTotalDays() < 1.0) {
        if (vertical)
            rect.DeflateRect(0, 4);
    } else {
        rect.DeflateRect(4, 0);
    }
}

int CDARAAppointment::HitTest(CPoint pt) const
{
    CRect rect, edit, text;
    int edges = 0;
    const BOOL pieces = !m_lstDraw.IsEmpty();
    if (pieces) {
        const auto* p = static_cast<const CDARAAppointmentDrawPartEx*>(m_lstDraw.FindPartAt(pt));
        if (!p)
            return HitNowhere;
        rect = p->m_Rect;
        edges = p->m_Edges;
        edit = p->m_RectEdit;
        text = p->m_RectText;
    } else {
        if (!m_bVisibleDraw || !m_rectDraw.PtInRect(pt))
            return HitNowhere;
        rect = m_rectDraw;
        // 1 and 2 are EdgeStart and EdgeFinish; an undivided appointment has both ends.
        edges = 3;
        edit = m_rectEdit;
        text = m_rectText;
    }
    int hit = HitInside;
    CRect r = rect;
    // The left grip is measured from the edit rectangle, so the space before it does not count as
    // an edge.
    r.left = edit.left;
    const BOOL vertical = !m_bAllDay && (m_dtFinish - m_dtStart).GetTotalDays() < 1.0;
    // Only a piece that holds the real start or finish can be gripped there. With top 100 and
    // bottom 160, y from 100 to 104 is the top edge and from 156 the bottom edge.
    const BOOL startMatch = vertical ? (edges & 1) && r.top <= pt.y && pt.y <= r.top + 4
                                     : (edges & 1) && r.left <= pt.x && pt.x <= r.left + 4;
    const BOOL finishMatch = vertical ? (edges & 2) && r.bottom - 4 <= pt.y && pt.y <= r.bottom
                                      : (edges & 2) && r.right - 4 <= pt.x && pt.x <= r.right;
    if (startMatch)
        hit = vertical ? HitTopEdge : HitLeftEdge;
    // On a piece so small that both bands overlap, the finish wins in a layout of pieces and the
    // start wins in a single one.
    if (finishMatch && (pieces || !startMatch))
        hit = vertical ? HitBottomEdge : HitRightEdge;
    // The strip left of the text is tested last, so an edge takes precedence over it.
    if (hit == HitInside) {
        const CRect lead(rect.left, rect.top, text.left, rect.bottom);
        if (lead.PtInRect(pt))
            hit = HitLeadArea;
    }
    return hit;
}

// The reading half must follow the order of the writing half exactly, as the archive holds plain
// values without names.
void CDARAAppointment::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_dtStart << m_dtFinish << m_strDescription;
        ar << static_cast<int>(m_bAllDay) << static_cast<DWORD>(m_clrBackground) << static_cast<DWORD>(m_clrDuration)
           << static_cast<DWORD>(m_clrForeground) << static_cast<int>(m_bRecurrence);
        if (m_bRecurrence) {
            ar << static_cast<DWORD>(m_RecurrenceID) << m_dtRecurrenceClone << static_cast<int>(m_bRecurrenceClone);
            // An occurrence stores only its changed flag; the recurrence object is written with
            // the pattern that owns it.
            if (m_bRecurrenceClone)
                ar << static_cast<int>(m_bExceptionChanged);
            else
                ar.WriteObject(m_pRecurrence);
        }
        ar << static_cast<int>(m_ResourceID);
        ar.WriteCount(static_cast<DWORD_PTR>(m_lstImages.GetCount()));
        for (POSITION pos = m_lstImages.GetHeadPosition(); pos;)
            ar << m_lstImages.GetNext(pos);
        return;
    }
    // Clears what an earlier load or use left behind, including an owned recurrence and the
    // images.
    Reset();
    ar >> m_dtStart >> m_dtFinish >> m_strDescription;
    int allDay = 0;
    ar >> allDay;
    // Called after the dates are read, since a stored all-day flag trims them.
    SetAllDay(allDay != 0);
    DWORD bg = 0, dur = 0, fg = 0;
    int recurrence = 0;
    ar >> bg >> dur >> fg >> recurrence;
    m_clrBackground = bg;
    m_clrDuration = dur;
    m_clrForeground = fg;
    m_bRecurrence = recurrence != 0;
    if (m_bRecurrence) {
        DWORD id = 0;
        int occurrence = 0;
        ar >> id >> m_dtRecurrenceClone >> occurrence;
        m_RecurrenceID = id;
        m_bRecurrenceClone = occurrence != 0;
        if (m_bRecurrenceClone) {
            int changed = 0;
            ar >> changed;
            m_bExceptionChanged = changed != 0;
        } else {
            CObject* read = ar.ReadObject(RUNTIME_CLASS(CDARARecurrence));
            // A pattern without its recurrence object is kept as a plain
            // appointment rather than a series nothing can expand.
            if (read)
                SetRecurrence(static_cast<CDARARecurrence*>(read));
            else
                RemoveRecurrence();
        }
    }
    // Archives of data versions before 0xA0000 hold no resource.
    const CDARAWorkspaceState* state = DARAGetWorkspaceState();
    // When no workspace state is available, the archive is taken to hold a resource.
    if (!state || state->GetDataVersion() >= 0xA0000) {
        int resource = 0;
        ar >> resource;
        m_ResourceID = static_cast<UINT>(resource);
    }
    // The dates were read straight into the members, so the texts are still those of the old
    // interval.
    UpdateTimeStrings();
    const DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i) {
        int index = 0;
        ar >> index;
        m_lstImages.AddTail(index);
    }
}

void CDARAAppointment::OnDraw(CDC* pDC, CDARAPlannerView* pView)
{
    if (!pDC || !pDC->GetSafeHdc() || !pView)
        return;
    CDARAAppointmentDrawPartEx whole;
    // The single layout is drawn through a temporary piece, which starts with the flags the
    // appointment already has.
    whole.m_DrawFlags = m_DrawFlags;
    if (!PaintParts(m_lstDraw, m_rectDraw, m_bVisibleDraw, whole,
                    [&](CDARAAppointmentDrawPartEx* part) { pView->DrawAppointment(pDC, this, part); }))
        return;
    // Brings the results of drawing back from the temporary piece, for hit testing and editing to
    // use. Real pieces keep their own and need no copy.
    m_DrawFlags = whole.m_DrawFlags;
    m_rectEdit = whole.m_RectEdit;
    m_rectText = whole.m_RectText;
}

void CDARAAppointment::OnDraw(CDC* pDC, CDARAPlannerView* pView, const COleDateTime& date)
{
    // With pieces present, a day that has no visible piece draws nothing; it does not fall back on
    // the whole appointment.
    if (!m_lstDraw.IsEmpty() && !IsNullDate(date)) {
        auto* part = static_cast<CDARAAppointmentDrawPartEx*>(m_lstDraw.FindPart(date));
        if (part && part->m_bVisible && pDC && pDC->GetSafeHdc() && pView)
            pView->DrawAppointment(pDC, this, part);
        return;
    }
    OnDraw(pDC, pView);
}

// Refuses without a parent, when the appointment is not selected, or when an edit is already open.
// The control is filled with the description only after its creation has succeeded.
BOOL CDARAAppointment::BeginEdit(CWnd* pParent)
{
    if (!pParent || !m_bSelected || m_pWndEdit)
        return FALSE;
    m_pWndEdit = CreateEditControl(pParent);
    if (!m_pWndEdit)
        return FALSE;
    m_pWndEdit->SetWindowText(m_strDescription);
    return TRUE;
}

CDARAPlannerEdit* CDARAAppointment::CreateEditControl(CWnd* pParent)
{
    if (m_pWndEdit || !pParent)
        return nullptr;
    // One line by default. If the edit rectangle is higher than the host's row, say 60 against 20,
    // the control wraps over several lines.
    DWORD style = ES_AUTOHSCROLL;
    if (auto* host = dynamic_cast<CDARAPlannerEditHost*>(pParent))
        if (host->GetEditRowHeight() < m_rectEdit.Height())
            style = ES_MULTILINE | ES_AUTOVSCROLL;
    auto* edit = new CDARAPlannerEdit(this);
    // A failed creation ends the window's object itself (PostNcDestroy).
    if (!edit->Create(style | WS_CHILD | WS_VISIBLE, m_rectEdit, pParent, 2))
        return nullptr;
    edit->SendMessage(WM_SETFONT, static_cast<WPARAM>(pParent->SendMessage(WM_GETFONT)), TRUE);
    edit->SetFocus();
    return edit;
}

// TRUE means that an edit was open and is now closed, not that the text was taken: it is also the
// answer after a cancel or a refusal by the host.
BOOL CDARAAppointment::EndEdit(BOOL bCancel)
{
    if (!m_pWndEdit)
        return FALSE;
    CString text;
    m_pWndEdit->GetWindowText(text);
    // Fetched now, because the edit window is gone by the time the parent is redrawn.
    CWnd* parent = m_pWndEdit->GetParent();
    if (!bCancel && text != m_strDescription) {
        // The host judges the appointment with the new text already in it, so text and exception
        // flag are kept for restoring if it refuses.
        const CString oldText = m_strDescription;
        const BOOL oldChanged = m_bExceptionChanged;
        SetDescription(text);
        if (m_bRecurrenceClone)
            m_bExceptionChanged = TRUE;
        auto* host = dynamic_cast<CDARAPlannerEditHost*>(parent);
        if (host && !host->AcceptEditedAppointment(this, m_dtStart)) {
            m_strDescription = oldText;
            m_bExceptionChanged = oldChanged;
        }
    }
    DestroyEditControl();
    if (parent && parent->GetSafeHwnd()) {
        parent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        parent->SetFocus();
    }
    return TRUE;
}

// The member is cleared before the window goes, so a second call arriving during the destruction
// finds no control and returns.
void CDARAAppointment::DestroyEditControl()
{
    CDARAPlannerEdit* edit = m_pWndEdit;
    m_pWndEdit = nullptr;
    if (!edit)
        return;
    edit->Detach();
    if (edit->GetSafeHwnd())
        edit->DestroyWindow();  // deletes the object
    else
        delete edit;
}

// Needs a printer set with SetPrinter, otherwise nothing is printed. Unlike OnDraw, nothing is
// copied back from the temporary piece.
void CDARAAppointment::OnPrint(CDC* pDC, COLORREF, COLORREF, const CSize&, int)
{
    if (!pDC || !pDC->GetSafeHdc() || !m_pPrinter)
        return;
    CDARAAppointmentDrawPart whole;
    PaintParts(m_lstPrint, m_rectPrint, m_bVisiblePrint, whole,
               [&](CDARAAppointmentDrawPart* part) { m_pPrinter->DrawAppointment(pDC, this, part); });
}
