/*
 * Steps through the days of a recurring series and decides where it ends. GetSiblingEventDay walks
 * from the start date by calling the concrete rule's GetNextEventDay, which works out a candidate
 * day and hands it to ApplyLimit; that in turn asks the rule's IsPastCount whether the count is
 * used up. A default COleDateTime stands for "no such day" throughout. Stepping and counting both
 * build on the start date, so CorrectStart has to put the start on an event day before the walk
 * gives the series' dates. Copying and comparing go through property lists, storing through
 * archives.
 */
#include "officeui/planner/DARARecurrenceRule.h"

#include "classlib/Archive.h"
#include "classlib/OleVariant.h"

#include <cmath>

// VERSIONABLE_SCHEMA lets archives written under an older schema number load; without it the
// archive would refuse them before Serialize could tell the schemas apart.
IMPLEMENT_SERIAL(CDARARecurrenceBaseRule, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CDARARecurrenceRuleDaily, CDARARecurrenceBaseRule, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CDARARecurrenceRuleWeekly, CDARARecurrenceBaseRule, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CDARARecurrenceRuleMonthly, CDARARecurrenceBaseRule, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CDARARecurrenceRuleYearly, CDARARecurrenceBaseRule, VERSIONABLE_SCHEMA | 2)

namespace {

COleDateTime Days(const COleDateTime& date, int days)
{
    return date + COleDateTimeSpan(days, 0, 0, 0);
}

// Whole days from a to b (both at 00:00).
int DaysBetween(const COleDateTime& a, const COleDateTime& b)
{
    // Dates are doubles, so a difference may come out slightly under a whole number; adding a half
    // before floor rounds it to the nearest day, for negative differences too.
    return static_cast<int>(std::floor((b - a).GetTotalDays() + 0.5));
}

// Monday 1 .. Sunday 7.
int MondayBased(const COleDateTime& date)
{
    // GetDayOfWeek counts Sunday 1 to Saturday 7. Sunday gives (1 + 5) % 7 + 1 = 7 and Monday
    // gives (2 + 5) % 7 + 1 = 1.
    return (date.GetDayOfWeek() + 5) % 7 + 1;
}

COleDateTime MondayOf(const COleDateTime& date)
{
    // A Wednesday is 3, so it moves by 1 - 3 = -2 days; a Monday moves by 0.
    return Days(date, 1 - MondayBased(date));
}

// Clamps the day into the month, so day 31 becomes 30 in April, and the 32 that
// DARADayPattern::DayOf gives for the last day becomes the month's real last day.
COleDateTime DayInMonth(int year, int month, int day)
{
    const int last = DARADaysInMonth(month, year);
    return COleDateTime(year, month, day < 1 ? 1 : (day > last ? last : day), 0, 0, 0);
}

// Monday 1 .. Sunday 7 of a weekly mask bit.
int BitIndex(int bit)
{
    int index = 1;
    // Friday's bit 16 is shifted four times before it reaches 1, which gives 5. The mask must hold
    // a single bit, since only the highest one decides the result.
    while (bit > 1) {
        bit >>= 1;
        ++index;
    }
    return index;
}

int MondayBasedOf(int year, int month, int day)
{
    return MondayBased(COleDateTime(year, month, day, 0, 0, 0));
}

// Reads an int property when present and convertible; FALSE otherwise.
bool RecurrenceRuleReadInt(const CDARAAppointmentPropertyList& props, UINT id, int& value)
{
    const CDARAAppointmentProperty* p = props.GetValue(id);
    BOOL ok = FALSE;
    if (p)
        value = p->GetInt(&ok);
    return p && ok;
}

}  // namespace

void CDARARecurrenceBaseRule::Check(bool ok)
{
    if (!ok)
        AfxThrowArchiveException(CArchiveException::genericException);
}

// Rebuilds the date from year, month and day to drop the time of day, because the walk compares
// whole days. If the rebuilt day is not valid, the date is kept as it was given.
void CDARARecurrenceBaseRule::SetDateStart(const COleDateTime& date)
{
    COleDateTime day(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
    m_dtStart = day.GetStatus() == COleDateTime::valid ? day : date;
}

BOOL CDARARecurrenceBaseRule::SetLimitType(int type)
{
    if (type < RuleLimitNone || type > RuleLimitDate)
        return FALSE;
    m_LimitType = type;
    return TRUE;
}

BOOL CDARARecurrenceBaseRule::SetLimitCount(int count)
{
    if (count < 1)
        return FALSE;
    m_LimitCount = count;
    return TRUE;
}

// Empties the list first, so an overriding method must call this one before it adds its own
// values. The ID is not part of the list; IsEqual and CreateCopy deal with it separately.
void CDARARecurrenceBaseRule::GetProperties(CDARAAppointmentPropertyList& props) const
{
    props.RemoveAll();
    props.Add(DARA_PROP_RULE_DATE_START, new CDARAAppointmentProperty(m_dtStart));
    props.Add(DARA_PROP_RULE_TIME_START, new CDARAAppointmentProperty(m_spanStart.GetTotalDays()));
    props.Add(DARA_PROP_RULE_TIME_FINISH, new CDARAAppointmentProperty(m_spanFinish.GetTotalDays()));
    props.Add(DARA_PROP_RULE_LIMIT_TYPE, new CDARAAppointmentProperty(m_LimitType));
    props.Add(DARA_PROP_RULE_LIMIT_COUNT, new CDARAAppointmentProperty(m_LimitCount));
    props.Add(DARA_PROP_RULE_LIMIT_DATE, new CDARAAppointmentProperty(m_dtLimit));
}

// A value that is absent or cannot be converted leaves the field as it was, so a partial list
// changes only what it names.
void CDARARecurrenceBaseRule::SetProperties(const CDARAAppointmentPropertyList& props)
{
    BOOL ok = FALSE;
    if (auto* p = props.GetValue(DARA_PROP_RULE_DATE_START)) {
        const COleDateTime v = p->GetDate(&ok);
        if (ok)
            SetDateStart(v);
    }
    // The times of day were written as fractions of a day, so they are read back through the
    // date's raw number: 0.375 is 09:00.
    if (auto* p = props.GetValue(DARA_PROP_RULE_TIME_START)) {
        const COleDateTime v = p->GetDate(&ok);
        if (ok)
            m_spanStart = COleDateTimeSpan(v.m_dt);
    }
    if (auto* p = props.GetValue(DARA_PROP_RULE_TIME_FINISH)) {
        const COleDateTime v = p->GetDate(&ok);
        if (ok)
            m_spanFinish = COleDateTimeSpan(v.m_dt);
    }
    int value = 0;
    if (RecurrenceRuleReadInt(props, DARA_PROP_RULE_LIMIT_TYPE, value))
        SetLimitType(value);
    if (RecurrenceRuleReadInt(props, DARA_PROP_RULE_LIMIT_COUNT, value))
        SetLimitCount(value);
    if (auto* p = props.GetValue(DARA_PROP_RULE_LIMIT_DATE)) {
        const COleDateTime v = p->GetDate(&ok);
        if (ok)
            m_dtLimit = v;
    }
}

// Finds the first event day on or after the date by stepping from the start, so the cost grows
// with the number of occurrences in between. The start is taken as an event day as it stands. A
// date before the start, or one after the series has ended, gives the default date.
COleDateTime CDARARecurrenceBaseRule::GetSiblingEventDay(const COleDateTime& date) const
{
    if (m_dtStart > date)
        return COleDateTime();
    COleDateTime d = m_dtStart;
    while (d < date) {
        // When a limit has ended the series, this is the default date; the loop relies on it not
        // comparing later than d to stop.
        const COleDateTime next = GetNextEventDay(d);
        // A walk that does not move forward has ended (a guard: every rule
        // with valid values always advances).
        if (next <= d)
            return COleDateTime();
        d = next;
    }
    return d;
}

// The base rule has no step of its own, so its series consists of the start date alone.
COleDateTime CDARARecurrenceBaseRule::GetNextEventDay(const COleDateTime&) const
{
    return COleDateTime();
}

COleDateTime CDARARecurrenceBaseRule::ApplyLimit(const COleDateTime& candidate) const
{
    // The limit date itself still belongs to the series; only later candidates are dropped.
    if (m_LimitType == RuleLimitDate && candidate > m_dtLimit)
        return COleDateTime();
    if (m_LimitType == RuleLimitCount && IsPastCount(candidate))
        return COleDateTime();
    return candidate;
}

BOOL CDARARecurrenceBaseRule::IsEqual(const CDARARecurrenceBaseRule& other) const
{
    // The ID has to be compared here because the property lists leave it out. The same property
    // numbers also mean different things per class: DARA_PROP_RULE_1 is the type of a daily rule
    // but the span of a weekly one.
    if (m_ID != other.m_ID)
        return FALSE;
    CDARAAppointmentPropertyList mine, theirs;
    GetProperties(mine);
    other.GetProperties(theirs);
    return mine.IsEqual(theirs);
}

// Creates an object of the actual class through its runtime class and fills it through the virtual
// property methods. A field added to a rule therefore reaches the copy only if both GetProperties
// and SetProperties handle it. Null is returned when no rule object can be created.
CDARARecurrenceBaseRule* CDARARecurrenceBaseRule::CreateCopy() const
{
    CObject* made = GetRuntimeClass()->CreateObject();
    auto* copy = made ? DYNAMIC_DOWNCAST(CDARARecurrenceBaseRule, made) : nullptr;
    if (!copy) {
        delete made;
        return nullptr;
    }
    CDARAAppointmentPropertyList props;
    GetProperties(props);
    copy->SetProperties(props);
    copy->SetID(m_ID);
    return copy;
}

void CDARARecurrenceBaseRule::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Loading below reads in exactly this order, and the ID must stay last because older
        // schemas end before it.
        ar << m_dtStart << m_spanStart << m_spanFinish << m_LimitType << m_dtLimit << m_LimitCount << m_ID;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    int limitType = 0, limitCount = 0;
    ar >> m_dtStart >> m_spanStart >> m_spanFinish >> limitType >> m_dtLimit >> limitCount;
    Check(SetLimitType(limitType) != FALSE);
    // A count is only used with the count limit; older archives may hold 0
    // in the other forms.
    Check(limitType != RuleLimitCount || limitCount >= 1);
    // Assigned directly, since SetLimitCount would refuse the 0 that was just allowed for the
    // other limit types.
    m_LimitCount = limitCount;
    // Schemas 0 and 1 carry no ID. It then stays 0 in a newly made rule, and the derived loaders
    // replace it with their default.
    if (schema != 0 && schema != 1)
        ar >> m_ID;
    Check(m_dtStart.GetStatus() == COleDateTime::valid);
}

// Daily.

BOOL CDARARecurrenceRuleDaily::SetType(int type)
{
    if (type != DailyEveryDays && type != DailyEveryWeekday)
        return FALSE;
    m_Type = type;
    return TRUE;
}

BOOL CDARARecurrenceRuleDaily::SetSpan(int span)
{
    if (span < 1)
        return FALSE;
    m_Span = span;
    return TRUE;
}

void CDARARecurrenceRuleDaily::GetProperties(CDARAAppointmentPropertyList& props) const
{
    CDARARecurrenceBaseRule::GetProperties(props);
    props.Add(DARA_PROP_RULE_1, new CDARAAppointmentProperty(m_Type));
    props.Add(DARA_PROP_RULE_2, new CDARAAppointmentProperty(m_Span));
}

void CDARARecurrenceRuleDaily::SetProperties(const CDARAAppointmentPropertyList& props)
{
    if (props.GetCount() == 0)
        return;
    CDARARecurrenceBaseRule::SetProperties(props);
    int v = 0;
    if (RecurrenceRuleReadInt(props, DARA_PROP_RULE_1, v))
        SetType(v);
    if (RecurrenceRuleReadInt(props, DARA_PROP_RULE_2, v))
        SetSpan(v);
}

// Only the weekday form needs this: a Saturday start moves two days and a Sunday start one day,
// both to Monday. IsPastCount relies on the start being a weekday.
void CDARARecurrenceRuleDaily::CorrectStart()
{
    if (m_Type != DailyEveryWeekday)
        return;
    const int dow = m_dtStart.GetDayOfWeek();
    if (dow == 7)
        m_dtStart = Days(m_dtStart, 2);
    else if (dow == 1)
        m_dtStart = Days(m_dtStart, 1);
}

// The step is taken from the date passed in, not from the start. With a span of 3, a date that is
// not an event day therefore leads to another day outside the series.
COleDateTime CDARARecurrenceRuleDaily::GetNextEventDay(const COleDateTime& date) const
{
    if (date < m_dtStart)
        return COleDateTime();
    COleDateTime next;
    if (m_Type == DailyEveryDays) {
        next = Days(date, m_Span);
    } else {
        // From Friday the next day is Saturday, which moves two more days to Monday.
        next = Days(date, 1);
        if (next.GetDayOfWeek() == 1)
            next = Days(next, 1);
        else if (next.GetDayOfWeek() == 7)
            next = Days(next, 2);
    }
    return ApplyLimit(next);
}

BOOL CDARARecurrenceRuleDaily::IsPastCount(const COleDateTime& candidate) const
{
    // The product is the distance to the first day beyond the count. With count 3 and span 2 the
    // events fall on days 0, 2 and 4, and day 6 is the first one past.
    if (m_Type == DailyEveryDays)
        return Days(m_dtStart, m_LimitCount * m_Span) <= candidate;
    // Numbers the candidate among the weekdays: days since the start, less two for each weekend
    // crossed, plus one. w / 7 counts the weekends because w starts at the Monday of the first
    // week. For a Thursday start and count 3, the next Tuesday has x = 5 and w = 8, so its number
    // is 5 - 2 + 1 = 4 and it is past.
    const int x = DaysBetween(m_dtStart, candidate);
    const int w = DaysBetween(MondayOf(m_dtStart), candidate);
    return m_LimitCount < x - 2 * (w / 7) + 1;
}

void CDARARecurrenceRuleDaily::Serialize(CArchive& ar)
{
    // The base part comes first in both directions, so the daily values follow it in the archive.
    CDARARecurrenceBaseRule::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_Type << m_Span;
        return;
    }
    int type = 0, span = 0;
    ar >> type >> span;
    Check(SetType(type) && SetSpan(span));
    if (m_ID == 0)
        m_ID = GetDefaultID();
}

// Weekly.

BOOL CDARARecurrenceRuleWeekly::SetSpan(int span)
{
    if (span < 1)
        return FALSE;
    m_Span = span;
    return TRUE;
}

// Also keeps the first day, last day and day count in step with the mask; the stepping and
// counting use those instead of scanning it again. Mask 21 (Monday, Wednesday, Friday) gives first
// 1, last 16 and count 3. As an empty mask is refused, the count never reaches 0 and can be
// divided by.
BOOL CDARARecurrenceRuleWeekly::SetDays(int mask)
{
    if (mask < 1 || mask > 127 || mask == m_Days)
        return FALSE;
    m_Days = mask;
    m_FirstDay = 0;
    m_DaysCount = 0;
    // Bits run upwards in week order, so the first hit is the first day and the latest hit
    // overwrites the last day.
    for (int bit = 1; bit <= Sunday; bit <<= 1)
        if (mask & bit) {
            if (!m_FirstDay)
                m_FirstDay = bit;
            m_LastDay = bit;
            ++m_DaysCount;
        }
    return TRUE;
}

// Gives the next chosen day later in the same week. Monday is the fallback when there is none,
// whether or not Monday is chosen, so GetNextEventDay calls this only for days before the last
// chosen one.
int CDARARecurrenceRuleWeekly::GetNextDay(int bit) const
{
    if (bit >= Sunday || bit < 1)
        return Monday;
    for (int b = bit << 1; b <= Sunday; b <<= 1)
        if (m_Days & b)
            return b;
    return Monday;
}

// Converts to the numbering of COleDateTime, where Sunday is 1. A value that is not exactly one
// day bit gives 0, which CorrectStart takes as "do not move".
int CDARARecurrenceRuleWeekly::DayToDayOfWeek(int bit)
{
    switch (bit) {
    case Monday: return 2;
    case Tuesday: return 3;
    case Wednesday: return 4;
    case Thursday: return 5;
    case Friday: return 6;
    case Saturday: return 7;
    case Sunday: return 1;
    default: return 0;
    }
}

int CDARARecurrenceRuleWeekly::DayOfWeekToDay(int dayOfWeek)
{
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return Monday;
    // Monday is 2 and gives 1 << 0, Saturday is 7 and gives 1 << 5 = 32; Sunday comes first in
    // that numbering but last in the mask, so it is handled apart.
    return dayOfWeek == 1 ? Sunday : 1 << (dayOfWeek - 2);
}

void CDARARecurrenceRuleWeekly::GetProperties(CDARAAppointmentPropertyList& props) const
{
    CDARARecurrenceBaseRule::GetProperties(props);
    props.Add(DARA_PROP_RULE_1, new CDARAAppointmentProperty(m_Span));
    props.Add(DARA_PROP_RULE_2, new CDARAAppointmentProperty(m_Days));
}

void CDARARecurrenceRuleWeekly::SetProperties(const CDARAAppointmentPropertyList& props)
{
    if (props.GetCount() == 0)
        return;
    CDARARecurrenceBaseRule::SetProperties(props);
    int v = 0;
    if (RecurrenceRuleReadInt(props, DARA_PROP_RULE_1, v))
        SetSpan(v);
    if (RecurrenceRuleReadInt(props, DARA_PROP_RULE_2, v))
        SetDays(v);
}

// Moves the start forward to the first chosen day of a week, not merely to the nearest chosen day.
// With Monday and Wednesday chosen, a Tuesday start moves (2 - 3 + 7) % 7 = 6 days to the next
// Monday. IsPastCount needs this, as it counts the first week as a full one.
void CDARARecurrenceRuleWeekly::CorrectStart()
{
    const int target = DayToDayOfWeek(m_FirstDay);
    const int dow = m_dtStart.GetDayOfWeek();
    if (target != 0 && dow != target)
        m_dtStart = Days(m_dtStart, (target - dow + 7) % 7);
}

COleDateTime CDARARecurrenceRuleWeekly::GetNextEventDay(const COleDateTime& date) const
{
    if (date < m_dtStart)
        return COleDateTime();
    const int bit = DayOfWeekToDay(date.GetDayOfWeek());
    COleDateTime next;
    if (bit >= m_LastDay) {
        // On or past the week's last chosen day: the first chosen day of the
        // week span weeks on.
        next = Days(MondayOf(date), m_Span * 7 + BitIndex(m_FirstDay) - 1);
    } else {
        // A chosen day remains in this week, so the step stays inside it and the span plays no
        // part. From Tuesday with Monday and Thursday chosen, the step is 4 - 2 = 2 days.
        int delta = BitIndex(GetNextDay(bit)) - MondayBased(date);
        if (delta < 0)
            delta += 7;
        next = Days(date, delta);
    }
    return ApplyLimit(next);
}

BOOL CDARARecurrenceRuleWeekly::IsPastCount(const COleDateTime& candidate) const
{
    // Turns the count into days from the Monday of the start week to the first day beyond the
    // series. With Monday, Wednesday and Friday chosen, span 1 and count 4, there is one full
    // cycle and a rest of 1, so total is 7 + 1 = 8. The second Monday lies at 7 and is kept; the
    // second Wednesday lies at 9 and is past.
    const int cycles = m_LimitCount / m_DaysCount;
    const int rest = m_LimitCount % m_DaysCount;
    int total = cycles * m_Span * 7;
    if (rest > 0) {
        int seen = 0;
        for (int index = 0; index < 7; ++index)
            if (m_Days & (1 << index))
                if (++seen == rest) {
                    // The series ends on the day after the rest-th chosen day of the last, partly
                    // used week.
                    total += index + 1;
                    break;
                }
    }
    return DaysBetween(MondayOf(m_dtStart), candidate) >= total;
}

void CDARARecurrenceRuleWeekly::Serialize(CArchive& ar)
{
    CDARARecurrenceBaseRule::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_Span << m_Days;
        return;
    }
    int span = 0, mask = 0;
    ar >> span >> mask;
    // The mask is checked here rather than through SetDays, which also answers FALSE for an
    // unchanged mask: a stored Monday-only mask equals the default of a new rule and would be
    // taken for a bad archive.
    Check(SetSpan(span) && mask >= 1 && mask <= 127);
    SetDays(mask);
    if (m_ID == 0)
        m_ID = GetDefaultID();
}

// The pattern day of a month.

int DARADayPattern::DayOf(int year, int month, int n, int kind)
{
    const int L = DARADaysInMonth(month, year);
    if (L == 0)
        return 1;
    const int e = MondayBasedOf(year, month, 1);
    const int eL = MondayBasedOf(year, month, L);
    // 32 is beyond every month, so clamping turns it into the last day; otherwise First is day 1
    // and Fourth is day 4.
    if (kind == Day)
        return n == Last ? 32 : n + 1;
    if (kind == Weekday) {
        // A month ending on Saturday gives L - 1 and one ending on Sunday gives L - 2, the Friday
        // before.
        if (n == Last)
            return eL <= 5 ? L : L - eL + 5;
        // b is the month's first weekday and e2 its place in the week. At most three more weekdays
        // follow, so at most one weekend is crossed, adding 2. If the month starts on Thursday,
        // the third weekday is 1 + 2 + 2 = 5, a Monday.
        const int b = e <= 5 ? 1 : (e == 6 ? 3 : 2);
        const int e2 = e <= 5 ? e : 1;
        return b + n + (n + e2 >= 6 ? 2 : 0);
    }
    if (kind == WeekendDay) {
        if (n == Last)
            return eL >= 6 ? L : L - eL;
        // These are offsets from the month's first Saturday, while the second table holds day
        // numbers for a month that starts on Sunday, whose first weekend has no Saturday.
        static const int kFromSaturday[] = {0, 1, 7, 8};
        static const int kFromSunday[] = {1, 7, 8, 14};
        if (e == 7)
            return kFromSunday[n];
        return 1 + (6 - e) + kFromSaturday[n];
    }
    const int f = kind - MondayKind + 1;  // Monday 1 .. Sunday 7
    // Goes back from the last day to the wanted weekday, with 7 more when that weekday falls later
    // in the week than the last day. If day 30 is a Wednesday, the last Friday is 30 + 2 - 7 = 25.
    if (n == Last)
        return eL >= f ? L - (eL - f) : L - (eL - f) - 7;
    // If the month starts on Thursday, the second Tuesday is 1 + (2 - 4) + 7 + 7 = 13. The fourth
    // is at most day 28, so it exists in every month.
    return 1 + (f - e) + (f < e ? 7 : 0) + 7 * n;
}

// Monthly.

BOOL CDARARecurrenceRuleMonthly::SetType(int type)
{
    if (type != MonthlyDay && type != MonthlyPattern)
        return FALSE;
    m_Type = type;
    return TRUE;
}

BOOL CDARARecurrenceRuleMonthly::SetDay(int day)
{
    if (day < 1 || day > 31)
        return FALSE;
    m_Day = day;
    return TRUE;
}

BOOL CDARARecurrenceRuleMonthly::SetSpan(int span)
{
    if (span < 1)
        return FALSE;
    m_Span = span;
    return TRUE;
}

BOOL CDARARecurrenceRuleMonthly::SetWeekNumber(int week)
{
    // The 0 is merely a valid day kind, so that this call tests the week number alone; SetDayKind
    // does the reverse.
    if (!DARADayPattern::IsValid(week, 0))
        return FALSE;
    m_WeekNumber = week;
    return TRUE;
}

BOOL CDARARecurrenceRuleMonthly::SetDayKind(int kind)
{
    if (!DARADayPattern::IsValid(0, kind))
        return FALSE;
    m_DayKind = kind;
    return TRUE;
}

BOOL CDARARecurrenceRuleMonthly::SetPatternSpan(int span)
{
    if (span < 1)
        return FALSE;
    m_PatternSpan = span;
    return TRUE;
}

int CDARARecurrenceRuleMonthly::GetDayInMonth(int month, int year) const
{
    return m_Type == MonthlyDay ? m_Day : DARADayPattern::DayOf(year, month, m_WeekNumber, m_DayKind);
}

void CDARARecurrenceRuleMonthly::GetProperties(CDARAAppointmentPropertyList& props) const
{
    CDARARecurrenceBaseRule::GetProperties(props);
    // The order of this array fixes which property number each value gets; the setters in
    // SetProperties must be listed in the same order.
    const int values[] = {m_Type, m_Day, m_Span, m_WeekNumber, m_DayKind, m_PatternSpan};
    for (int i = 0; i < 6; ++i)
        props.Add(DARA_PROP_RULE_1 + i, new CDARAAppointmentProperty(values[i]));
}

void CDARARecurrenceRuleMonthly::SetProperties(const CDARAAppointmentPropertyList& props)
{
    if (props.GetCount() == 0)
        return;
    CDARARecurrenceBaseRule::SetProperties(props);
    BOOL (CDARARecurrenceRuleMonthly::*setters[])(int) = {
        &CDARARecurrenceRuleMonthly::SetType, &CDARARecurrenceRuleMonthly::SetDay,
        &CDARARecurrenceRuleMonthly::SetSpan, &CDARARecurrenceRuleMonthly::SetWeekNumber,
        &CDARARecurrenceRuleMonthly::SetDayKind, &CDARARecurrenceRuleMonthly::SetPatternSpan};
    // Each value goes through its own setter, so one out of range is skipped while the others
    // still take effect.
    for (int i = 0; i < 6; ++i) {
        int v = 0;
        if (RecurrenceRuleReadInt(props, DARA_PROP_RULE_1 + i, v))
            (this->*setters[i])(v);
    }
}

// Stays in the start month if its event day has not yet gone by, otherwise moves on one month,
// whatever the span. For day 10, a start on 15 March becomes 10 April. For day 31, a start on 30
// April stays, since 31 is clamped to 30.
void CDARARecurrenceRuleMonthly::CorrectStart()
{
    int year = m_dtStart.GetYear(), month = m_dtStart.GetMonth();
    if (GetDayInMonth(month, year) < m_dtStart.GetDay()) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    m_dtStart = DayInMonth(year, month, GetDayInMonth(month, year));
}

COleDateTime CDARARecurrenceRuleMonthly::GetNextEventDay(const COleDateTime& date) const
{
    if (date < m_dtStart)
        return COleDateTime();
    // Counts months from year 0, so that the year carries over by itself: December 2023 plus 1 is
    // 24288, which splits into year 2024 and month 1.
    const int months = date.GetYear() * 12 + date.GetMonth() - 1 + ActiveSpan();
    const int year = months / 12, month = months % 12 + 1;
    if (year > 9999)
        return COleDateTime();
    // The day comes from the rule again, not from the date, so a short month leaves no trace: day
    // 31 gives 31 January, 28 or 29 February, then 31 March.
    return ApplyLimit(DayInMonth(year, month, GetDayInMonth(month, year)));
}

BOOL CDARARecurrenceRuleMonthly::IsPastCount(const COleDateTime& candidate) const
{
    // Both forms step a fixed number of months from the start, so the
    // occurrence's number follows from the months elapsed.
    const int span = ActiveSpan();
    const int elapsed = 12 * (candidate.GetYear() - m_dtStart.GetYear()) + candidate.GetMonth() - m_dtStart.GetMonth();
    // With span 3 and count 4, nine months after the start give (9 + 3) / 3 = 4 and are kept;
    // twelve months give 5 and are past.
    return (elapsed + span) / span > m_LimitCount;
}

void CDARARecurrenceRuleMonthly::Serialize(CArchive& ar)
{
    CDARARecurrenceBaseRule::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_Type << m_Day << m_Span << m_WeekNumber << m_DayKind << m_PatternSpan;
        return;
    }
    int v[6] = {};
    for (int& x : v)
        ar >> x;
    // The values of both forms are checked, even those the stored type does not use, because a
    // later SetType could bring them into play.
    Check(SetType(v[0]) && SetDay(v[1]) && SetSpan(v[2]) && SetWeekNumber(v[3]) && SetDayKind(v[4]) &&
          SetPatternSpan(v[5]));
    if (m_ID == 0)
        m_ID = GetDefaultID();
}

// Yearly.

BOOL CDARARecurrenceRuleYearly::SetType(int type)
{
    if (type != YearlyDay && type != YearlyPattern)
        return FALSE;
    m_Type = type;
    return TRUE;
}

BOOL CDARARecurrenceRuleYearly::SetMonth(int month)
{
    if (month < 1 || month > 12)
        return FALSE;
    m_Month = month;
    return TRUE;
}

BOOL CDARARecurrenceRuleYearly::SetDay(int day)
{
    if (day < 1 || day > 31)
        return FALSE;
    m_Day = day;
    return TRUE;
}

BOOL CDARARecurrenceRuleYearly::SetWeekNumber(int week)
{
    if (!DARADayPattern::IsValid(week, 0))
        return FALSE;
    m_WeekNumber = week;
    return TRUE;
}

BOOL CDARARecurrenceRuleYearly::SetDayKind(int kind)
{
    if (!DARADayPattern::IsValid(0, kind))
        return FALSE;
    m_DayKind = kind;
    return TRUE;
}

BOOL CDARARecurrenceRuleYearly::SetPatternMonth(int month)
{
    if (month < 1 || month > 12)
        return FALSE;
    m_PatternMonth = month;
    return TRUE;
}

int CDARARecurrenceRuleYearly::GetDayInYear(int year) const
{
    return m_Type == YearlyDay ? m_Day : DARADayPattern::DayOf(year, m_PatternMonth, m_WeekNumber, m_DayKind);
}

void CDARARecurrenceRuleYearly::GetProperties(CDARAAppointmentPropertyList& props) const
{
    CDARARecurrenceBaseRule::GetProperties(props);
    // This order differs from the monthly rule's and must match the setters in the yearly
    // SetProperties.
    const int values[] = {m_Type, m_Month, m_Day, m_WeekNumber, m_DayKind, m_PatternMonth};
    for (int i = 0; i < 6; ++i)
        props.Add(DARA_PROP_RULE_1 + i, new CDARAAppointmentProperty(values[i]));
}

void CDARARecurrenceRuleYearly::SetProperties(const CDARAAppointmentPropertyList& props)
{
    if (props.GetCount() == 0)
        return;
    CDARARecurrenceBaseRule::SetProperties(props);
    BOOL (CDARARecurrenceRuleYearly::*setters[])(int) = {
        &CDARARecurrenceRuleYearly::SetType, &CDARARecurrenceRuleYearly::SetMonth,
        &CDARARecurrenceRuleYearly::SetDay, &CDARARecurrenceRuleYearly::SetWeekNumber,
        &CDARARecurrenceRuleYearly::SetDayKind, &CDARARecurrenceRuleYearly::SetPatternMonth};
    for (int i = 0; i < 6; ++i) {
        int v = 0;
        if (RecurrenceRuleReadInt(props, DARA_PROP_RULE_1 + i, v))
            (this->*setters[i])(v);
    }
}

// Takes this year's event day, or next year's if that one lies before the start: for 1 March, a
// start on 15 June 2023 becomes 1 March 2024. The day is worked out again for the new year, as
// patterns and the length of February change with it.
void CDARARecurrenceRuleYearly::CorrectStart()
{
    int year = m_dtStart.GetYear();
    COleDateTime d = DayInMonth(year, ActiveMonth(), GetDayInYear(year));
    if (d < m_dtStart) {
        ++year;
        d = DayInMonth(year, ActiveMonth(), GetDayInYear(year));
    }
    m_dtStart = d;
}

COleDateTime CDARARecurrenceRuleYearly::GetNextEventDay(const COleDateTime& date) const
{
    if (date < m_dtStart)
        return COleDateTime();
    const int year = date.GetYear() + 1;
    if (year > 9999)
        return COleDateTime();
    // Day 29 of February is clamped to 28 in common years and returns to 29 in leap years, because
    // it is derived from the rule for each year.
    return ApplyLimit(DayInMonth(year, ActiveMonth(), GetDayInYear(year)));
}

BOOL CDARARecurrenceRuleYearly::IsPastCount(const COleDateTime& candidate) const
{
    // There is one event per calendar year, so the years alone give the number: from 2020 with
    // count 3, 2022 is the third and 2023 is past.
    return m_LimitCount < candidate.GetYear() - m_dtStart.GetYear() + 1;
}

void CDARARecurrenceRuleYearly::Serialize(CArchive& ar)
{
    CDARARecurrenceBaseRule::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_Type << m_Month << m_Day << m_WeekNumber << m_DayKind << m_PatternMonth;
        return;
    }
    int v[6] = {};
    for (int& x : v)
        ar >> x;
    Check(SetType(v[0]) && SetMonth(v[1]) && SetDay(v[2]) && SetWeekNumber(v[3]) && SetDayKind(v[4]) &&
          SetPatternMonth(v[5]));
    if (m_ID == 0)
        m_ID = GetDefaultID();
}

CArray<CRuntimeClass*, CRuntimeClass*>& CDARARecurrenceRuleRegistrator::Rules()
{
    // Being local to the function, the list is built on first use, so registration works even from
    // the initialisation of other static objects.
    static CArray<CRuntimeClass*, CRuntimeClass*> rules;
    return rules;
}

// FALSE also answers a class that is already in the list, so it does not always mean that the
// class is unusable.
BOOL CDARARecurrenceRuleRegistrator::Register(CRuntimeClass* rtClass)
{
    if (!rtClass || !rtClass->IsDerivedFrom(RUNTIME_CLASS(CDARARecurrenceBaseRule)))
        return FALSE;
    auto& rules = Rules();
    for (INT_PTR i = 0; i < rules.GetSize(); ++i)
        if (rules[i] == rtClass)
            return FALSE;  // each control registers the same classes again
    rules.Add(rtClass);
    return TRUE;
}
