/*
 * Turns the user's locale settings into time, date and caption texts, and supplies the day
 * arithmetic, appointment order and small drawing and font work the planner needs. Locale values
 * are read afresh at each call, so nothing is cached, and a failed lookup gives an empty string.
 * Picture strings built from those values go to the Windows formatting calls, which produce the
 * final text. The sort rests on one comparison, which in turn uses the same-day test.
 */
#include "officeui/planner/DARAPlannerHelpers.h"
#include "classlib/Dc.h"

#include "officeui/planner/DARAAppointment.h"

#include <cmath>
#include <cwctype>
#include <utility>
#include <vector>

int GetTimeDeltaInMinutes(int step)
{
    // The step is an index, not a number of minutes: 0 gives 60, 3 gives 15, and an index outside
    // the table falls back to 60.
    static const int kMinutes[] = {60, 30, 20, 15, 10, 6, 5, 4, 3, 2, 1};
    if (step < 0 || step >= static_cast<int>(sizeof(kMinutes) / sizeof(kMinutes[0])))
        return 60;
    return kMinutes[step];
}

COleDateTime GetFirstDayOfWeekDate(const COleDateTime& date, int firstDay)
{
    // firstDay uses the numbering of GetDayOfWeek, 1 for Sunday to 7 for Saturday. The second
    // modulo keeps the count from going negative: for a Sunday with firstDay 2, -1 becomes 6, so
    // the result is the Monday six days earlier. The time of day is kept.
    const int back = ((date.GetDayOfWeek() - firstDay) % 7 + 7) % 7;
    return date - COleDateTimeSpan(back, 0, 0, 0);
}

CString DARAGetLocaleString(LCTYPE type)
{
    // Asked with no buffer, the call returns the length needed, terminator included; 0 means
    // failure.
    const int size = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, nullptr, 0);
    if (size <= 0)
        return CString();
    std::vector<wchar_t> buffer(static_cast<size_t>(size) + 1, L'\0');
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer.data(), size) <= 0)
        return CString();
    return CString(buffer.data());
}

int DARAFirstDayFromLocaleValue(const CString& value)
{
    // The locale says 0 Monday .. 6 Sunday; the planner counts from Sunday.
    if (value.GetLength() != 1 || value[0] < L'0' || value[0] > L'6')
        return 1;
    // "0" (Monday) gives 1 and "6" (Sunday) gives 0, so results are one lower than those of
    // GetDayOfWeek. Unusable values were answered above with 1, Monday.
    return (value[0] - L'0' + 1) % 7;
}

int GetLocaleFirstDayOfWeek()
{
    return DARAFirstDayFromLocaleValue(DARAGetLocaleString(LOCALE_IFIRSTDAYOFWEEK));
}

// Suits settings stored as a digit. For LOCALE_IDATE only "1" means day first, so a year-first
// locale ("2") is treated like a month-first one.
static BOOL FirstCharIsOne(LCTYPE type)
{
    const CString value = DARAGetLocaleString(type);
    return !value.IsEmpty() && value[0] == L'1';
}

BOOL IsTimeFormat24Hours() { return FirstCharIsOne(LOCALE_ITIME); }
CString GetTimeDesignator(BOOL bAM) { return DARAGetLocaleString(bAM ? LOCALE_S1159 : LOCALE_S2359); }
CString GetTimeSeparator() { return DARAGetLocaleString(LOCALE_STIME); }
BOOL IsDayFirstInDateFormat() { return FirstCharIsOne(LOCALE_IDATE); }
CString GetDateSeparator() { return DARAGetLocaleString(LOCALE_SDATE); }

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int Round(double x) { return static_cast<int>(std::floor(x + 0.5)); }

// Truncation rather than floor matters for negative values: -1.25 is 06:00 on day -1, which floor
// would move to day -2.
BOOL IsOneDay(const COleDateTime& a, const COleDateTime& b)
{
    // The whole part of an OLE date is its day, also before 1899 (the
    // fraction counts forward from that day's midnight): no calendar split
    // is needed, and the sort calls this for every comparison.
    if (a.GetStatus() == COleDateTime::valid && b.GetStatus() == COleDateTime::valid)
        return std::trunc(a.m_dt) == std::trunc(b.m_dt);
    return a.GetYear() == b.GetYear() && a.GetDayOfYear() == b.GetDayOfYear();
}

COleDateTime DARADayOf(const COleDateTime& date)
{
    COleDateTime day(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
    // A date that cannot be rebuilt from its fields comes back unchanged, so callers can't rely on
    // midnight for an invalid one.
    return day.GetStatus() == COleDateTime::valid ? day : date;
}

// An all-day appointment includes its finish day. A timed one ends before its finish: from 22:00
// on the 10th to midnight on the 11th, it is on the 10th only.
BOOL IsAppointmentInDate(const CDARAAppointment& app, const COleDateTime& date)
{
    const COleDateTime d = DARADayOf(date);
    const COleDateTime s = DARADayOf(app.GetStart());
    COleDateTime f = app.GetFinish();
    if (app.IsAllDay()) {
        f = DARADayOf(f);
        return s <= d && d <= f;
    }
    if (s <= d && d < f)
        return TRUE;
    // Catches an appointment of no length at midnight, which the half-open test above misses.
    return s == d && d == f;
}

CString DARABuildTimePicture(DWORD flags, int hour)
{
    const BOOL is24 = (flags & DARA_TIME_24H) != 0 || FirstCharIsOne(LOCALE_ITIME);
    CString picture = is24 ? L"H" : L"h";
    if (FirstCharIsOne(LOCALE_ITLZERO))
        picture += picture;
    // Quoted so that the formatting call copies the separator literally instead of reading letters
    // in it as picture codes.
    const CString sep = L"'" + GetTimeSeparator() + L"'";
    if ((flags & DARA_TIME_NOMINUTES) == 0) {
        picture += sep + L"mm";
        if ((flags & DARA_TIME_NOSECONDS) == 0)
            picture += sep + L"ss";
    }
    // The designator goes in as literal text, so the picture holds only for times in the same half
    // of the day. With separator ":", no leading zero, position "0" and no seconds, hour 9 gives
    // h':'mm'AM'. A position other than "0" or "1" leaves the marker out.
    if (!is24 || (flags & DARA_TIME_MARKER) != 0) {
        const CString marker = L"'" + GetTimeDesignator(hour >= 0 && hour < 12) + L"'";
        const CString pos = DARAGetLocaleString(LOCALE_ITIMEMARKPOSN);
        if (pos == L"0")
            picture += marker;
        else if (pos == L"1")
            picture = marker + picture;
    }
    return picture;
}

CString DARAFormatTime(const COleDateTime& date, DWORD flags, BOOL bSystemFormat)
{
    SYSTEMTIME st = {};
    if (!date.GetAsSystemTime(st))
        return CString();
    const CString picture = bSystemFormat ? CString() : DARABuildTimePicture(flags, date.GetHour());
    // Only the GetTimeFormatW flags among ours are passed on.
    const DWORD apiFlags = flags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT);
    // A null picture makes Windows use the locale's own time format.
    LPCWSTR pic = bSystemFormat ? nullptr : static_cast<LPCWSTR>(picture);
    const int size = ::GetTimeFormatW(LOCALE_USER_DEFAULT, apiFlags, &st, pic, nullptr, 0);
    if (size <= 0)
        return CString();
    std::vector<wchar_t> buffer(static_cast<size_t>(size) + 1, L'\0');
    if (::GetTimeFormatW(LOCALE_USER_DEFAULT, apiFlags, &st, pic, buffer.data(), size) <= 0)
        return CString();
    return CString(buffer.data());
}

static BOOL IsLong(const CDARAAppointment* a)
{
    return a->IsAllDay() || (a->GetFinish() - a->GetStart()).GetTotalDays() >= 1.0;
}

// Orders by resource, then start, then longer duration first, then description. Among those
// starting on the same day, long ones come first whatever their hour: a 24-hour one from 15:00
// precedes a meeting at 09:00. Different appointments that match in all of this compare as 0.
int DARACompareAppointments(const CDARAAppointment* a, const CDARAAppointment* b)
{
    if (a == b)
        return 0;
    if (a->GetResourceID() != b->GetResourceID())
        return a->GetResourceID() < b->GetResourceID() ? -1 : 1;
    if (IsOneDay(a->GetStart(), b->GetStart())) {
        const BOOL la = IsLong(a), lb = IsLong(b);
        if (la != lb)
            return la ? -1 : 1;
    }
    if (a->GetStart() < b->GetStart())
        return -1;
    if (b->GetStart() < a->GetStart())
        return 1;
    const double da = a->GetDuration().GetTotalDays(), db = b->GetDuration().GetTotalDays();
    if (da != db)
        return da > db ? -1 : 1;
    const CString ta = a->GetDescription(), tb = b->GetDescription();
    int r;
    // Case counts only between texts with the same first letter: "Anna" precedes "apple" by its
    // capital, while "apple" still precedes "Bob", which a plain wcscmp would reverse.
    if (!ta.IsEmpty() && !tb.IsEmpty() && std::towupper(ta[0]) == std::towupper(tb[0]))
        r = wcscmp(ta, tb);
    else
        r = _wcsicmp(ta, tb);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Reorders the pointers in place; none may be null. Appointments that compare equal may change
// places.
void DARASortAppointments(CDARAAppointment** items, INT_PTR count)
{
    if (!items || count < 2)
        return;
    // Quicksort on an explicit stack; the larger range is pushed first so the
    // stack stays logarithmic.
    std::vector<std::pair<INT_PTR, INT_PTR>> stack;
    stack.emplace_back(0, count - 1);
    while (!stack.empty()) {
        const auto [lo, hi] = stack.back();
        stack.pop_back();
        if (lo >= hi)
            continue;
        // Kept as a pointer, not an index, because the swaps below may move the pivot.
        CDARAAppointment* pivot = items[lo + (hi - lo) / 2];
        INT_PTR i = lo, j = hi;
        // Both scans stop at items equal to the pivot, which keeps them inside the range.
        // Afterwards lo..j holds nothing greater than the pivot and i..hi nothing smaller; an item
        // left between them is already in place.
        while (i <= j) {
            while (DARACompareAppointments(items[i], pivot) < 0)
                ++i;
            while (DARACompareAppointments(items[j], pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(items[i], items[j]);
                ++i;
                --j;
            }
        }
        const std::pair<INT_PTR, INT_PTR> left(lo, j), right(i, hi);
        if (j - lo > hi - i) {
            stack.push_back(left);
            stack.push_back(right);
        } else {
            stack.push_back(right);
            stack.push_back(left);
        }
    }
}

CString DARAFormatDate(const COleDateTime& date, const CString& picture)
{
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(date.GetYear());
    st.wMonth = static_cast<WORD>(date.GetMonth());
    st.wDay = static_cast<WORD>(date.GetDay());
    // SYSTEMTIME counts weekdays from 0 for Sunday, GetDayOfWeek from 1.
    st.wDayOfWeek = static_cast<WORD>(date.GetDayOfWeek() - 1);
    // Text that does not fit in 128 characters with its terminator makes the call fail, and the
    // caption is then empty.
    wchar_t text[128] = {};
    if (!::GetDateFormatW(LOCALE_USER_DEFAULT, 0, &st, picture, text, 128))
        return CString();
    return CString(text);
}

void DARAGetDayCaptionFormats(DWORD drawFlags, CArray<CString, const CString&>& pictures)
{
    DARAGetWeekCaptionFormats(drawFlags, pictures);
    if (drawFlags & 0x800)
        return;
    const CString separator = GetDateSeparator();
    // Only the shortest form changes: "ddd d" becomes "d/M" in a day-first locale with separator
    // "/".
    pictures.SetAt(pictures.GetSize() - 1, IsDayFirstInDateFormat() ? L"d" + separator + L"M" : L"M" + separator + L"d");
}

// Replaces the array's contents with forms ordered from longest to shortest. The compact ones put
// the day number and the weekday on separate lines.
void DARAGetWeekCaptionFormats(DWORD drawFlags, CArray<CString, const CString&>& pictures)
{
    pictures.RemoveAll();
    const LPCWSTR compact[] = {L"d\ndddd", L"d\nddd", L"d"};
    const LPCWSTR before[] = {L"dddd d MMMM", L"dddd d MMM", L"ddd d MMM", L"ddd d"};
    const LPCWSTR after[] = {L"dddd MMMM d", L"dddd MMM d", L"ddd MMM d", L"ddd d"};
    if (drawFlags & 0x800) {
        for (LPCWSTR p : compact)
            pictures.Add(p);
        return;
    }
    // Both tables must keep the same length: arrays of different sizes would decay to pointers
    // here and the loop would not compile.
    for (LPCWSTR p : IsDayFirstInDateFormat() ? before : after)
        pictures.Add(p);
}

// Names the month on the first cell and on each 1st, and adds the year on 1 January. Without a
// device context nothing is measured and the full form is returned.
CString DARAGetMonthCellCaption(CDC* pDC, const COleDateTime& day, BOOL bFirst, int width, BOOL compact)
{
    const BOOL dayFirst = IsDayFirstInDateFormat();
    const CString shortMonth = dayFirst ? L"d MMM" : L"MMM d";
    CString picture = L"d";
    BOOL year = FALSE;
    if (bFirst || day.GetDay() == 1) {
        picture = compact ? shortMonth : (dayFirst ? L"d MMMM" : L"MMMM d");
        if (day.GetMonth() == 1 && day.GetDay() == 1) {
            picture += compact ? L" yy" : L" yyyy";
            year = TRUE;
        }
    }
    CString text = DARAFormatDate(day, picture);
    if (!pDC || pDC->GetTextExtent(text).cx <= width - 4)
        return text;
    // This form is not measured again. In a day-first English locale, "1 January 2024" shortens to
    // "1 Jan 24".
    if (!compact)
        return DARAFormatDate(day, year ? shortMonth + L" yy" : shortMonth);
    // Compact captions lose the year first, then the month: "1 Jan 24", "1 Jan", "1".
    if (year) {
        text = DARAFormatDate(day, shortMonth);
        if (pDC->GetTextExtent(text).cx <= width - 4)
            return text;
    }
    return DARAFormatDate(day, L"d");
}

// Moves day on past what it named, so repeated calls walk the week. With the weekend compressed,
// Saturday yields a joint name such as "Sat/Sun" and skips two days, making six calls from Monday
// a full week; picture is not used for that pair.
CString DARANextWeekdayName(COleDateTime& day, BOOL compressWeekend, const CString& picture)
{
    CString name;
    if (compressWeekend && day.GetDayOfWeek() == 7) {
        name = DARAFormatDate(day, L"ddd") + L"/" + DARAFormatDate(day + COleDateTimeSpan(1.0), L"ddd");
        day = day + COleDateTimeSpan(2.0);
    } else {
        name = DARAFormatDate(day, picture);
        day = day + COleDateTimeSpan(1.0);
    }
    return name;
}

void DARADrawPointMarker(CDC* pDC, const CRect& box, COLORREF fill, COLORREF outline)
{
    // The right angle sits at the top right and both legs are as long as the box is wide, so the
    // box's height plays no part.
    const POINT corner[3] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.top + box.Width()}};
    CBrush brush(fill);
    CPen pen(PS_SOLID, 0, outline);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->Polygon(corner, 3);
    // The old objects go back before the brush and pen are destroyed, since GDI objects must not
    // be deleted while selected.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

CString DARAGetHourLabel(int hour, BOOL is24, BOOL hourRows, const CString& separator, const CString& am,
                         const CString& pm, CString* minutes, BOOL bDesignator)
{
    // Any hour is wrapped into 0..23: 24 becomes 0 and -1 becomes 23.
    hour = ((hour % 24) + 24) % 24;
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    const CString& designator = hour < 12 ? am : pm;
    const BOOL atTwelve = !is24 && twelve == 12;
    CString label;
    // Hour rows carry everything in the label, "12 AM" or " 9:00", and leave minutes untouched.
    if (hourRows) {
        if (atTwelve)
            label.Format(L"12 %s", static_cast<LPCWSTR>(designator));
        else
            label.Format(L"%2d%s00", is24 ? hour : twelve, static_cast<LPCWSTR>(separator));
        return label;
    }
    // In 12-hour form the designator takes the place of "00" at twelve, or at every hour when
    // bDesignator is set.
    if (minutes)
        *minutes = !is24 && (atTwelve || bDesignator) ? designator : CString(L"00");
    label.Format(L"%d", is24 ? hour : twelve);
    return label;
}

void DARAMakeFontForms(const LOGFONT& lf, CFont& bold, CFont& vertical)
{
    // A font object must be free of its old handle before a new one is created in it.
    bold.DeleteObject();
    vertical.DeleteObject();
    LOGFONT heavy = lf;
    heavy.lfWeight = FW_BOLD;
    bold.CreateFontIndirect(&heavy);
    LOGFONT turned = lf;
    // Angles are in tenths of a degree, so 900 makes the text run upwards.
    turned.lfEscapement = turned.lfOrientation = 900;
    vertical.CreateFontIndirect(&turned);
}

CObject* DARACreateObjectOf(CRuntimeClass* pClass, CRuntimeClass* pBase)
{
    // Gives null unless pClass is pBase or derives from it, so a result can be cast to the base;
    // the caller owns the object.
    return pClass && pBase && pClass->IsDerivedFrom(pBase) ? pClass->CreateObject() : nullptr;
}
