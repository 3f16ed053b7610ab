// The date and time field: parts and separators from an injected locale,
// SetState, GetDate, stepping the parts (month ends, wrapping, limits),
// typed digits (two-digit years, numeric months, refused days, 12-hour
// hours), letters (months, AM/PM, and function keys that are not letters),
// and the drop-down calendar keeping the field's time.
#include "officeui/controls/DARADateTimeCtrl.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <vector>
#include <map>
#include <string>

namespace {

// A field whose locale answers come from the test.
class LocaleField : public CDARADateTimeCtrl {
public:
    // The defaults describe a month-first date and a 12-hour clock. Tests overwrite single entries
    // and call AdjustControl to have the parts built from them.
    std::map<LCTYPE, CString> locale = {{LOCALE_SDATE, L"/"},  {LOCALE_STIME, L":"}, {LOCALE_IDATE, L"0"},
                                        {LOCALE_ITIME, L"0"}, {LOCALE_S1159, L"am"}, {LOCALE_S2359, L"pm"}};
    // Counts the change notifications. Tests set it back to 0 after preparing a value, so that
    // only the action under test is counted.
    int changes = 0;
    CWnd* calendar = nullptr;

    // Counts first and then lets the base class run, so the field behaves just as it would without
    // the counter.
    void OnDateChanged() override
    {
        ++changes;
        CDARADateTimeCtrl::OnDateChanged();
    }
    using CDARADateTimeCtrl::OnKeyDown;
    // The message is sent straight to the field, so neither keyboard focus nor a message loop is
    // needed, and no WM_CHAR follows.
    void Key(UINT vk) { SendMessage(WM_KEYDOWN, vk, 0); }
    // Works for digits and capital letters, whose character codes equal their virtual key codes.
    // Small letters would arrive as other keys: 'p' is 0x70, which is VK_F1.
    void Keys(const char* text)
    {
        for (const char* p = text; *p; ++p)
            Key(static_cast<UINT>(*p));
    }
    void Set(int y, int m, int d, int h, int min) { SetDate(COleDateTime(y, m, d, h, min, 0)); }
    // Reads GetValue rather than GetDate, because GetDate gives 0 for an unchecked field and drops
    // the half that is not shown. The text form lets the tables state their expected values as
    // plain strings.
    std::string Value() const
    {
        char text[40];
        const COleDateTime& v = GetValue();
        std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d", v.GetYear(), v.GetMonth(), v.GetDay(),
                      v.GetHour(), v.GetMinute());
        return text;
    }
    // Makes the part of this type the active one.
    void Activate(int type)
    {
        // A type that is not among the current parts leaves the active part as it was, without an
        // error, so a test must first set a state and locale that include the part it wants.
        for (int i = 0; i < GetPartCount(); ++i)
            if (GetPartType(i) == type)
                SetActivePart(i);
    }

protected:
    // A type missing from the map gives an empty string, never the answer of the machine the test
    // runs on.
    CString GetLocaleString(LCTYPE type) const override
    {
        auto found = locale.find(type);
        return found == locale.end() ? CString() : found->second;
    }
    // Hands out the window the test put into calendar, or null by default. The test creates that
    // window and destroys it.
    CWnd* CreateDropCalendar(CPoint) override { return calendar; }
};

// Every test starts from the same checked field on 31 January 2024, 09:30, with date and time
// shown and no spin button.
class DateTimeField : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the month names and the AM/PM text that the expected strings contain, such as
        // "Jan" and "AM", whatever locale an earlier test left behind.
        std::setlocale(LC_ALL, "C");
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, CRect(0, 0, 400, 100), nullptr, 0));
        ASSERT_TRUE(m_field.Create(L"", WS_CHILD | WS_VISIBLE, CRect(5, 5, 300, 30), &m_parent, 1));
        // The second argument is the mask of flags to change and the first holds their new values,
        // so this clears DTM_SPIN and leaves the other flags alone.
        m_field.SetState(0, CDARADateTimeCtrl::DTM_SPIN);  // no spin: keys only
        m_field.Set(2024, 1, 31, 9, 30);
        // The preparation above must not count as a change made by the test.
        m_field.changes = 0;
    }
    // The field is destroyed before its parent, so it is taken down through its own object and not
    // as a side effect of the host's end.
    void TearDown() override
    {
        m_field.DestroyWindow();
        m_parent.DestroyWindow();
    }
    CWnd m_parent;
    LocaleField m_field;
};

// Lists the parts from left to right as words. The part type is used directly as the index into
// names, so the order of that table must match the values of the Part constants; a new part type
// needs an entry here too.
std::string Types(const CDARADateTimeCtrl& field)
{
    static const char* names[] = {"-", "check", "day", "month", "year", "hour", "minute", "ampm"};
    std::string out;
    for (int i = 0; i < field.GetPartCount(); ++i)
        out += std::string(out.empty() ? "" : " ") + names[field.GetPartType(i)];
    return out;
}

}  // namespace

TEST_F(DateTimeField, PartsAndSeparatorsFollowTheLocale)
{
    struct Case {
        const wchar_t* order;
        const wchar_t* time;
        const wchar_t* dateSep;
        std::string parts;
        std::wstring text;
    };
    // The date order string moves day, month and year, and the separator goes between them. A time
    // string of "0" adds the AM/PM part, while "1" leaves it out and makes Is24HourTime true.
    const Case cases[] = {
        {L"0", L"0", L"/", "check month day year hour minute ampm", L"Jan/31/2024 09:30 AM"},
        {L"1", L"0", L".", "check day month year hour minute ampm", L"31.Jan.2024 09:30 AM"},
        {L"2", L"1", L"-", "check year month day hour minute", L"2024-Jan-31 09:30"},
    };
    for (const Case& c : cases) {
        m_field.locale[LOCALE_IDATE] = c.order;
        m_field.locale[LOCALE_ITIME] = c.time;
        m_field.locale[LOCALE_SDATE] = c.dateSep;
        // Changing the map alone does not rebuild anything that is already laid out; this call has
        // the field arrange its parts from the new answers.
        m_field.AdjustControl();
        EXPECT_EQ(c.parts, Types(m_field));
        EXPECT_EQ(c.text, std::wstring(m_field.GetDisplayText()));
        EXPECT_EQ(c.time[0] == L'1', m_field.Is24HourTime());
    }
    // Parts lie left to right without overlapping, after the check box.
    for (int i = 1; i + 1 < m_field.GetPartCount(); ++i)
        EXPECT_LE(m_field.GetPartRect(i).right, m_field.GetPartRect(i + 1).left);
}

TEST_F(DateTimeField, AmPmPartIsFormattedWithPercentP)
{
    // The locale's designators only serve the typed letters; the part shows
    // what the date's own "%p" format gives.
    m_field.locale[LOCALE_S1159] = L"vorm.";
    // Both designators differ from the expected "AM" and "PM", so a part that showed the locale's
    // text would fail the comparisons below.
    m_field.locale[LOCALE_S2359] = L"nachm.";
    m_field.AdjustControl();
    EXPECT_EQ(std::wstring(L"Jan/31/2024 09:30 AM"), std::wstring(m_field.GetDisplayText()));
    // Only the half of the day changes: 21:30 is still shown as 09:30, now with PM.
    m_field.Set(2024, 1, 31, 21, 30);
    EXPECT_EQ(std::wstring(L"Jan/31/2024 09:30 PM"), std::wstring(m_field.GetDisplayText()));
}

TEST_F(DateTimeField, StateFlagsAndTheValueHandedOut)
{
    // Neither date nor time asked for: both are shown.
    m_field.SetState(0, 0xFF);
    EXPECT_NE(std::string::npos, Types(m_field).find("day"));
    EXPECT_NE(std::string::npos, Types(m_field).find("minute"));
    EXPECT_EQ(std::string::npos, Types(m_field).find("check"));

    // The full mask also takes the check state from the flags.
    EXPECT_FALSE(m_field.IsChecked());
    // An unchecked field hands out 0 although it still holds a date and time inside.
    EXPECT_EQ(0.0, m_field.GetDate());
    m_field.SetState(CDARADateTimeCtrl::DTM_CHECKED, CDARADateTimeCtrl::DTM_CHECKED);
    m_field.Set(2024, 3, 5, 14, 35);
    // 0xBF is 0xFF without bit 0x40, the check state, so the mark set two lines above survives.
    // With the full mask the field would be unchecked and GetDate would give 0.
    m_field.SetState(CDARADateTimeCtrl::DTM_DATE, 0xBF);  // date only, as the grid asks
    EXPECT_EQ("month day year", Types(m_field));
    // The time 14:35 is cut off: a date-only field hands out midnight of its day.
    EXPECT_EQ(COleDateTime(2024, 3, 5, 0, 0, 0), COleDateTime(m_field.GetDate()));
    m_field.SetState(CDARADateTimeCtrl::DTM_TIME | CDARADateTimeCtrl::DTM_TIME24H, 0xBF);  // 24-hour time only
    EXPECT_EQ("hour minute", Types(m_field));
    // A time-only field keeps 14:35 but puts it on today's date, not on the 5 March that was set.
    const COleDateTime timeOnly(m_field.GetDate());
    EXPECT_EQ(14, timeOnly.GetHour());
    EXPECT_EQ(35, timeOnly.GetMinute());
    EXPECT_EQ(COleDateTime::GetCurrentTime().GetDay(), timeOnly.GetDay());

    m_field.SetState(CDARADateTimeCtrl::DTM_DATE | CDARADateTimeCtrl::DTM_TIME | CDARADateTimeCtrl::DTM_CHECKBOX, 0xBF);
    // A date of 0 stands for "no date" and clears the check mark.
    m_field.SetDate(0.0);
    EXPECT_FALSE(m_field.IsChecked());
    EXPECT_EQ(0.0, m_field.GetDate());
    // Unchecked: part selection does nothing.
    const int active = m_field.GetActivePart();
    // With the box unchecked the arrow key must not move to another part, so the index read before
    // the key still holds.
    m_field.Key(VK_RIGHT);
    EXPECT_EQ(active, m_field.GetActivePart());
}

// Each row sets a value, selects one part, sends one key and compares the whole value, so a step
// that spilled over into another part would show up.
TEST_F(DateTimeField, SteppingParts)
{
    struct Case {
        const char* start;
        int part;
        UINT key;
        const char* after;
    };
    // A month step clamps the day (31 January to 29 February, or to 28 in 2023) and keeps a last
    // day last (29 February to 31 March), while 30 March, not a last day, goes to 30 April. Parts
    // wrap without a carry: December goes to January of the same year, 23:59 to 23:00, and 23:10
    // to 00:10 of the same day. Home and End jump to the lowest and highest value of the part.
    const Case cases[] = {
        {"2024-01-31 09:30", CDARADateTimeCtrl::PartMonth, VK_UP, "2024-02-29 09:30"},
        {"2023-01-31 09:30", CDARADateTimeCtrl::PartMonth, VK_UP, "2023-02-28 09:30"},
        {"2024-02-29 09:30", CDARADateTimeCtrl::PartMonth, VK_UP, "2024-03-31 09:30"},
        {"2024-03-30 09:30", CDARADateTimeCtrl::PartMonth, VK_UP, "2024-04-30 09:30"},
        {"2024-12-15 09:30", CDARADateTimeCtrl::PartMonth, VK_UP, "2024-01-15 09:30"},
        {"2024-05-01 09:30", CDARADateTimeCtrl::PartDay, VK_DOWN, "2024-05-31 09:30"},
        {"2024-05-31 09:30", CDARADateTimeCtrl::PartDay, VK_UP, "2024-05-01 09:30"},
        {"2024-02-29 09:30", CDARADateTimeCtrl::PartYear, VK_UP, "2025-02-28 09:30"},
        {"2024-05-01 23:59", CDARADateTimeCtrl::PartMinute, VK_UP, "2024-05-01 23:00"},
        {"2024-05-01 23:10", CDARADateTimeCtrl::PartHour, VK_UP, "2024-05-01 00:10"},
        {"2024-05-01 09:10", CDARADateTimeCtrl::PartAmPm, VK_SPACE, "2024-05-01 21:10"},
        {"2024-05-17 09:10", CDARADateTimeCtrl::PartDay, VK_END, "2024-05-31 09:10"},
        {"2024-05-17 09:10", CDARADateTimeCtrl::PartMonth, VK_HOME, "2024-01-17 09:10"},
        {"2024-05-17 09:10", CDARADateTimeCtrl::PartMinute, VK_END, "2024-05-17 09:59"},
    };
    for (const Case& c : cases) {
        int y, m, d, h, min;
        std::sscanf(c.start, "%d-%d-%d %d:%d", &y, &m, &d, &h, &min);
        m_field.Set(y, m, d, h, min);
        m_field.Activate(c.part);
        // Set and Activate are preparation; from here on the single key must report exactly one
        // change.
        m_field.changes = 0;
        m_field.Key(c.key);
        EXPECT_EQ(c.after, m_field.Value()) << c.start << " part " << c.part;
        EXPECT_EQ(1, m_field.changes) << c.start;
    }
}

TEST_F(DateTimeField, LimitsClampStepsAndRefuseJumps)
{
    // The limit has a time as well as a day, and the clamped value takes over both.
    m_field.SetMaxDate(COleDateTime(2024, 6, 15, 12, 0, 0));
    m_field.Set(2024, 5, 20, 9, 0);
    m_field.Activate(CDARADateTimeCtrl::PartMonth);
    // One month on would be 20 June 09:00, which lies past the limit, so the step stops at the
    // limit itself: 15 June 12:00.
    m_field.Key(VK_UP);
    EXPECT_EQ("2024-06-15 12:00", m_field.Value());
    m_field.Activate(CDARADateTimeCtrl::PartMonth);
    m_field.changes = 0;
    m_field.Key(VK_END);  // December is past the limit: refused
    EXPECT_EQ("2024-06-15 12:00", m_field.Value());
    // A refused jump must not notify either; the value alone could not tell a refusal from a
    // change back to the same date.
    EXPECT_EQ(0, m_field.changes);

    // A month number typed past the limit is refused, yet its entry is
    // complete: the next digit starts a month of its own and moves on.
    m_field.m_nMonthFormat = 2;
    m_field.Set(2024, 5, 20, 9, 0);
    m_field.Activate(CDARADateTimeCtrl::PartMonth);
    // September would give 20 September, past 15 June, so the value stays in May.
    m_field.Keys("9");
    EXPECT_EQ("2024-05-20 09:00", m_field.Value());
    // If the 9 were still pending, this digit would make 91 and no month at all. Taken on its own
    // it gives January, which is within the limit.
    m_field.Keys("1");
    EXPECT_EQ("2024-01-20 09:00", m_field.Value());
    EXPECT_EQ(CDARADateTimeCtrl::PartDay, m_field.GetPartType(m_field.GetActivePart()));
    // The active part is now the day, so the digit sets the 5th and leaves the month alone.
    m_field.Keys("5");
    EXPECT_EQ("2024-01-05 09:00", m_field.Value());
    m_field.m_nMonthFormat = 0;
}

// Besides the value, each row checks which part is active afterwards, because a finished entry
// moves on to the next part and an unfinished one stays.
TEST_F(DateTimeField, TypedDigits)
{
    struct Case {
        const char* start;
        int part;
        int monthFormat;
        const char* digits;
        const char* after;
        int nextType;  // the active part afterwards
    };
    const int day = CDARADateTimeCtrl::PartDay, month = CDARADateTimeCtrl::PartMonth,
              year = CDARADateTimeCtrl::PartYear, hour = CDARADateTimeCtrl::PartHour,
              minute = CDARADateTimeCtrl::PartMinute;
    // Two year digits pick the century by themselves: 95 gives 1995 and 05 gives 2005, even from
    // 2150. Day "35" takes the 3, leaves out the 5 and stays on the day. With month format 2 a
    // lone 3 is complete, but with format 0 it waits for a second digit. Hours keep their half of
    // the day: from 15:30, 7 means 19 and 12 means 12, while from 09:30, 12 means 0.
    const Case cases[] = {
        {"2024-01-31 09:30", year, 0, "95", "1995-01-31 09:30", hour},
        {"2024-01-31 09:30", year, 0, "05", "2005-01-31 09:30", hour},
        {"2150-01-31 09:30", year, 0, "05", "2005-01-31 09:30", hour},
        {"2024-01-10 09:30", day, 0, "35", "2024-01-03 09:30", day},
        {"2024-01-10 09:30", day, 0, "25", "2024-01-25 09:30", year},
        {"2024-01-10 09:30", month, 2, "3", "2024-03-10 09:30", day},
        {"2024-01-10 09:30", month, 2, "12", "2024-12-10 09:30", day},
        {"2024-01-10 09:30", month, 0, "3", "2024-01-10 09:30", month},
        // A number that is no month leaves it; the entry is done all the same.
        {"2024-01-10 09:30", month, 2, "13", "2024-01-10 09:30", day},
        {"2024-01-10 09:30", month, 0, "35", "2024-01-10 09:30", day},
        {"2024-01-10 09:30", minute, 0, "45", "2024-01-10 09:45", CDARADateTimeCtrl::PartAmPm},
        {"2024-01-10 15:30", hour, 0, "7", "2024-01-10 19:30", hour},
        {"2024-01-10 15:30", hour, 0, "12", "2024-01-10 12:30", minute},
        {"2024-01-10 09:30", hour, 0, "12", "2024-01-10 00:30", minute},
    };
    for (const Case& c : cases) {
        int y, m, d, h, min;
        std::sscanf(c.start, "%d-%d-%d %d:%d", &y, &m, &d, &h, &min);
        m_field.m_nMonthFormat = c.monthFormat;
        m_field.Set(y, m, d, h, min);
        m_field.Activate(c.part);
        m_field.SendMessage(WM_KILLFOCUS);  // no pending digit from the case before
        m_field.Keys(c.digits);
        EXPECT_EQ(c.after, m_field.Value()) << c.start << " typing " << c.digits;
        // The part is compared by type, not index, since the index depends on the date order of
        // the locale.
        EXPECT_EQ(c.nextType, m_field.GetPartType(m_field.GetActivePart())) << c.start << " typing " << c.digits;
    }
    m_field.m_nMonthFormat = 0;
}

TEST_F(DateTimeField, LettersAndKeysThatAreNotLetters)
{
    m_field.Set(2024, 1, 31, 9, 30);
    m_field.Activate(CDARADateTimeCtrl::PartMonth);
    // A letter picks the next month whose name starts with it, so M goes from January to March
    // and, typed again, on to May. The day 31 exists in all three and stays.
    m_field.Key('M');
    EXPECT_EQ("2024-03-31 09:30", m_field.Value());
    m_field.Key('M');
    EXPECT_EQ("2024-05-31 09:30", m_field.Value());

    m_field.Activate(CDARADateTimeCtrl::PartAmPm);
    // F1 is 0x70, 'p' as a character: it must not switch to the afternoon.
    m_field.changes = 0;
    // The other codes also match small letters: VK_F11 is 'z', VK_ADD is 'k' and VK_SUBTRACT is
    // 'm'. None of them may be taken for typed text.
    for (UINT key : {UINT(VK_F1), UINT(VK_F11), UINT(VK_ADD), UINT(VK_SUBTRACT)})
        m_field.Key(key);
    EXPECT_EQ("2024-05-31 09:30", m_field.Value());
    EXPECT_EQ(0, m_field.changes);
    // P selects the afternoon rather than toggling: the first press adds 12 hours, 09:30 to 21:30,
    // and the second leaves the value alone. A goes back the same way.
    m_field.Key('P');
    EXPECT_EQ("2024-05-31 21:30", m_field.Value());
    m_field.Key('P');
    EXPECT_EQ("2024-05-31 21:30", m_field.Value());
    m_field.Key('A');
    EXPECT_EQ("2024-05-31 09:30", m_field.Value());
}

TEST_F(DateTimeField, PickedDayKeepsTheTimeAndReportsOnlyADayChange)
{
    CWnd calendar;
    // A plain window is enough here, because the field gets it from CreateDropCalendar and the
    // test reports the picked day itself through CloseDropCalendar.
    ASSERT_TRUE(calendar.CreateEx(0, AfxRegisterWndClass(0), L"calendar", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    m_field.calendar = &calendar;
    m_field.Set(2024, 4, 10, 14, 35);
    m_field.changes = 0;

    m_field.ToggleDropCalendar();
    ASSERT_EQ(&calendar, m_field.GetDropCalendar());
    // The picked date comes with midnight as its time; only its day is taken over, and the field's
    // 14:35 stays.
    m_field.CloseDropCalendar(COleDateTime(2024, 4, 12, 0, 0, 0));
    EXPECT_EQ("2024-04-12 14:35", m_field.Value());
    EXPECT_EQ(1, m_field.changes);
    EXPECT_EQ(nullptr, m_field.GetDropCalendar());

    // The same day again: no notification.
    m_field.ToggleDropCalendar();
    m_field.CloseDropCalendar(COleDateTime(2024, 4, 12, 0, 0, 0));
    EXPECT_EQ(1, m_field.changes);

    // Opening while open closes without a change.
    m_field.ToggleDropCalendar();
    // The second call finds the calendar open and closes it with no day picked, so value and
    // counter stay as they were.
    m_field.ToggleDropCalendar();
    EXPECT_EQ(nullptr, m_field.GetDropCalendar());
    EXPECT_EQ("2024-04-12 14:35", m_field.Value());
    EXPECT_EQ(1, m_field.changes);
    calendar.DestroyWindow();
}

// A year divisible by 4 is a leap year unless it is a full century not divisible by 400, hence 28
// days in February 1900 and 29 in 2000. Months outside 1 to 12 give 0 rather than a wrong length.
TEST(DaysInMonth, GregorianRule)
{
    struct Case {
        int month, year, days;
    } cases[] = {{1, 2023, 31}, {2, 2023, 28}, {2, 2024, 29}, {2, 1900, 28}, {2, 2000, 29},
                 {4, 2024, 30}, {12, 2024, 31}, {0, 2024, 0},  {13, 2024, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.days, DARADaysInMonth(c.month, c.year)) << c.month << "/" << c.year;
}

TEST_F(DateTimeField, SpinStepsTheActivePart)
{
    // The fixture turned the spin off, so it has to be switched on before its window can be found
    // below.
    m_field.SetState(CDARADateTimeCtrl::DTM_SPIN, CDARADateTimeCtrl::DTM_SPIN);
    m_field.Set(2024, 5, 10, 9, 30);
    m_field.Activate(CDARADateTimeCtrl::PartDay);
    // The spin is a child of the field with control ID 1, the same ID the notification below
    // carries.
    HWND spin = ::GetDlgItem(m_field.m_hWnd, 1);
    ASSERT_NE(nullptr, spin);
    struct Case {
        int delta;
        // A negative delta steps the day up and a positive one down. The rows build on each other:
        // 10 to 11, back to 10, then 9.
        int day;
    } cases[] = {{-1, 11}, {1, 10}, {1, 9}};
    for (const Case& c : cases) {
        NMUPDOWN updown = {};
        updown.hdr.hwndFrom = spin;
        updown.hdr.idFrom = 1;
        updown.hdr.code = UDN_DELTAPOS;
        updown.iDelta = c.delta;
        // The spin is not clicked; the field gets the UDN_DELTAPOS notification that the spin
        // would send to its parent.
        m_field.SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&updown));
        EXPECT_EQ(c.day, m_field.GetValue().GetDay()) << c.delta;
    }
}

TEST(LocaleScope, RestoresTheRunTimeLocale)
{
    std::setlocale(LC_ALL, "C");
    // A null locale only asks for the current setting. The result is copied into a string because
    // the runtime may overwrite its buffer at the next locale call.
    const std::wstring before = ::_wsetlocale(LC_ALL, nullptr);
    {
        // The inner block ends the scope object's life before the final comparison, since the old
        // locale comes back when the object is destroyed.
        CDARALocaleScope scope;
        // Month names come out in the user's language inside the scope.
        EXPECT_FALSE(COleDateTime(2024, 1, 1, 0, 0, 0).Format(L"%B").IsEmpty());
    }
    EXPECT_EQ(before, std::wstring(::_wsetlocale(LC_ALL, nullptr)));
}

TEST(DateTimeAttached, AnExistingButtonBecomesAnOwnerDrawnFieldWithABorder)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, CRect(0, 0, 300, 100), nullptr, 0));
    // The button is made with the plain Windows API, like one from a dialog template, so the field
    // first meets it in SubclassWindow and not in its own Create.
    HWND existing = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 5, 5, 200, 24,
                                      host.m_hWnd, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    CDARADateTimeCtrl field;
    ASSERT_TRUE(field.SubclassWindow(existing));
    // The button type is a number held in the low style bits, not a set of flags, so the mask is
    // needed to show that BS_DEFPUSHBUTTON was replaced and not merely combined with the new type.
    EXPECT_EQ(DWORD(BS_OWNERDRAW), field.GetStyle() & BS_TYPEMASK);
    EXPECT_TRUE(field.GetStyle() & WS_BORDER);
    // Made by the field itself: no border added.
    CDARADateTimeCtrl made;
    ASSERT_TRUE(made.Create(L"", WS_CHILD | WS_VISIBLE, CRect(5, 40, 200, 64), &host, 8));
    EXPECT_EQ(DWORD(BS_OWNERDRAW), made.GetStyle() & BS_TYPEMASK);
    EXPECT_FALSE(made.GetStyle() & WS_BORDER);
    field.DestroyWindow();
    made.DestroyWindow();
    host.DestroyWindow();
}

namespace {

// A look that records the spins it is asked to draw.
class SpinLook : public CDARAVisualManager {
    // The visual manager is chosen by its runtime class and created from it, which requires the
    // dynamic creation support declared here.
    DECLARE_DYNCREATE(SpinLook)
public:
    void OnDrawSpinButtons(CDC* pDC, CRect rect, int nState, BOOL bHorz, CWnd* pSpin) override
    {
        // The window handle is recorded before the base class draws, with null standing for a call
        // that names no spin.
        spins.push_back(pSpin ? pSpin->GetSafeHwnd() : nullptr);
        CDARAVisualManager::OnDrawSpinButtons(pDC, rect, nState, bHorz, pSpin);
    }
    // The record is static because the test passes only the class to ChangeVisualManager and holds
    // no pointer to the object made from it.
    static std::vector<HWND> spins;
};
IMPLEMENT_DYNCREATE(SpinLook, CDARAVisualManager)
std::vector<HWND> SpinLook::spins;

}  // namespace

namespace {

// A look that records the kind of button each drop-down button stands for,
// whether it is drawn pressed, and the check boxes of date fields.
class DropButtonLook : public CDARAVisualManager {
    // As with SpinLook, the class must be creatable by its runtime class, and its records are
    // static so that tests can read them without the object.
    DECLARE_DYNCREATE(DropButtonLook)
public:
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
                               CObject* pButton) override
    {
        // The class name comes from MFC's runtime class information, so the test can tell which
        // kind of button was passed without knowing its type.
        kinds.push_back(pButton ? pButton->GetRuntimeClass()->m_lpszClassName : "none");
        pressed.push_back(bIsDropped);
        CDARAVisualManager::OnDrawComboDropButton(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
    }
    void OnDrawDateTimeCheckBox(CDC* pDC, CRect rect, BOOL bFocused, BOOL bChecked, BOOL bEnabled) override
    {
        // Keeps the arguments of the call as they came, so that a test can compare place and state
        // with the field's own.
        checks.push_back({rect, bFocused, bChecked, bEnabled});
        CDARAVisualManager::OnDrawDateTimeCheckBox(pDC, rect, bFocused, bChecked, bEnabled);
    }
    struct Check {
        CRect rect;
        BOOL focused, checked, enabled;
    };
    static std::vector<std::string> kinds;
    static std::vector<BOOL> pressed;
    static std::vector<Check> checks;
};
IMPLEMENT_DYNCREATE(DropButtonLook, CDARAVisualManager)
std::vector<std::string> DropButtonLook::kinds;
std::vector<BOOL> DropButtonLook::pressed;
std::vector<DropButtonLook::Check> DropButtonLook::checks;

}  // namespace

TEST_F(DateTimeField, TheDropButtonIsDrawnAsAComboBoxButtonOfABar)
{
    m_field.SetState(CDARADateTimeCtrl::DTM_DROPCALENDAR | CDARADateTimeCtrl::DTM_DATE,
                     CDARADateTimeCtrl::DTM_DROPCALENDAR | CDARADateTimeCtrl::DTM_DATE);
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(DropButtonLook));
    // Cleared after the new look is in place, so that drawing caused by the switch itself is not
    // mistaken for the repaint below.
    DropButtonLook::kinds.clear();
    // The host is created hidden, and a child of a hidden window is not painted, so it must be
    // shown first. It is shown without taking the activation.
    m_parent.ShowWindow(SW_SHOWNOACTIVATE);
    // RDW_UPDATENOW makes the field paint before the call returns, so the record is complete when
    // the look is switched back.
    m_field.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The look applies to the whole program, and a failing ASSERT leaves the test at once.
    // Restoring it before the checks keeps the recording look from staying on for later tests.
    CDARAVisualManager::ChangeVisualManager(nullptr);
    ASSERT_FALSE(DropButtonLook::kinds.empty());
    EXPECT_EQ("CDARAToolbarComboBoxButton", DropButtonLook::kinds.back());
}

TEST_F(DateTimeField, TheCheckBoxIsDrawnByTheLooksDateFieldHook)
{
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(DropButtonLook));
    m_parent.ShowWindow(SW_SHOWNOACTIVATE);
    // Empties the record and repaints at once, so the vector holds the calls of exactly one paint
    // and its size can be checked.
    auto paint = [&] {
        DropButtonLook::checks.clear();
        m_field.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    };
    paint();
    ASSERT_EQ(1u, DropButtonLook::checks.size());
    // The check box is the field's first part, so the hook must get the rectangle of part 0.
    EXPECT_EQ(m_field.GetPartRect(0), DropButtonLook::checks[0].rect);
    EXPECT_TRUE(DropButtonLook::checks[0].checked);
    EXPECT_TRUE(DropButtonLook::checks[0].enabled);
    // The second paint reverses both states: the date 0 clears the mark and the disabled window
    // clears the enabled flag.
    m_field.SetDate(0.0);
    m_field.EnableWindow(FALSE);
    paint();
    CDARAVisualManager::ChangeVisualManager(nullptr);
    ASSERT_EQ(1u, DropButtonLook::checks.size());
    EXPECT_FALSE(DropButtonLook::checks[0].checked);
    EXPECT_FALSE(DropButtonLook::checks[0].enabled);
}

TEST_F(DateTimeField, TheDropButtonStaysPressedWhileTheMouseButtonIsHeld)
{
    CWnd calendar;
    ASSERT_TRUE(calendar.CreateEx(0, AfxRegisterWndClass(0), L"calendar", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    m_field.calendar = &calendar;
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(DropButtonLook));
    m_parent.ShowWindow(SW_SHOWNOACTIVATE);
    // Repaints and returns the pressed state of the last drop button drawn; it gives false when no
    // drop button was drawn at all.
    auto pressedNow = [&] {
        DropButtonLook::pressed.clear();
        m_field.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return !DropButtonLook::pressed.empty() && DropButtonLook::pressed.back();
    };
    const CPoint button = m_field.GetDropButtonRect().CenterPoint();
    // The press alone opens the calendar; the button does not have to be released first.
    m_field.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
    ASSERT_EQ(&calendar, m_field.GetDropCalendar());
    EXPECT_TRUE(pressedNow());
    // The calendar closes (Escape) while the mouse button is still down.
    m_field.CloseDropCalendar(COleDateTime(0.0));
    // The pressed look follows the mouse button and not the calendar: it outlasts the closing
    // above and ends only with the release below.
    EXPECT_TRUE(pressedNow());
    m_field.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(button.x, button.y));
    EXPECT_FALSE(pressedNow());
    CDARAVisualManager::ChangeVisualManager(nullptr);
    calendar.DestroyWindow();
}

TEST_F(DateTimeField, SpinIsDrawnByTheLook)
{
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(SpinLook));
    m_field.SetState(CDARADateTimeCtrl::DTM_SPIN, CDARADateTimeCtrl::DTM_SPIN);
    HWND spin = ::GetDlgItem(m_field.m_hWnd, 1);
    ASSERT_NE(nullptr, spin);
    // Calls made while the spin was being created do not count; only the forced repaint below may
    // supply the handle.
    SpinLook::spins.clear();
    m_parent.ShowWindow(SW_SHOWNOACTIVATE);
    ::RedrawWindow(spin, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CDARAVisualManager::ChangeVisualManager(nullptr);
    // Searches for the handle instead of comparing the whole record, because the spin may be drawn
    // more than once.
    EXPECT_NE(SpinLook::spins.end(), std::find(SpinLook::spins.begin(), SpinLook::spins.end(), spin));
}
