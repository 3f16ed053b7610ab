// The calendar bar: its default style, switching multiple selection off
// (cleared, announced once), a picked day reported as the bar's command and
// kept as the command's last date, its size, and its stored fields.
#include "officeui/controls/DARACalendarBar.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>

namespace {

// Records what the calendar bar tells its owner. Both messages are noted before CWnd handles them,
// so the tests see them whether or not anything answers them.
class Owner : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VUZU_CALENDAR_ON_SELCHANGED)
            ++selectionChanges;
        // The whole wParam is kept. WM_COMMAND carries the identifier in its low word and a
        // notification code in its high word, so an entry equals the plain command only when that
        // code is 0.
        if (message == WM_COMMAND)
            commands.push_back(static_cast<UINT>(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int selectionChanges = 0;
    std::vector<UINT> commands;
};

class CalendarBarFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::setlocale(LC_ALL, "C");
        ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400),
                                     nullptr, 0));
    }
    void TearDown() override { m_owner.DestroyWindow(); }
    Owner m_owner;
};

}  // namespace

TEST_F(CalendarBarFixture, DefaultStyleAndSwitchingMultipleSelectionOff)
{
    CDARACalendarBar bar;
    // 0x1B is 0x10 + 0x08 + 0x02 + 0x01, read before the bar has a window, so the style comes from
    // the constructor alone.
    EXPECT_EQ(0x1Bu, bar.GetCalendarStyle());
    ASSERT_TRUE(bar.CreateControl(&m_owner, CRect(10, 10, 250, 250), 700, TRUE));
    CDARACalendar& calendar = bar.GetCalendar();
    EXPECT_TRUE(calendar.m_bShowWeekNumbers);
    EXPECT_TRUE(calendar.m_bMultipleSelection);
    EXPECT_TRUE(calendar.m_bFitSingleMonth);

    calendar.SetFirstMonth(2024, 3);
    // Three days, so that more than one is selected when the mode is switched off below.
    for (int day = 4; day <= 6; ++day)
        calendar.SelectDate(COleDateTime(2024, 3, day, 0, 0, 0), TRUE, FALSE, FALSE);
    m_owner.selectionChanges = 0;
    // The second argument names the flag to take away; the 0 in front adds none. The reset above
    // keeps notices from the selecting loop out of the count.
    bar.SetCalendarStyle(0, CDARACalendarBar::CBR_MULTISELECTION);
    EXPECT_FALSE(calendar.m_bMultipleSelection);
    CList<DATE, DATE&> days;
    bar.GetSelectedDays(days);
    EXPECT_TRUE(days.IsEmpty());
    EXPECT_EQ(1, m_owner.selectionChanges);
    bar.SetCalendarStyle(0, CDARACalendarBar::CBR_WEEKNUMBER);
    EXPECT_FALSE(calendar.m_bShowWeekNumbers);
    bar.DestroyWindow();
}

TEST_F(CalendarBarFixture, PickedDayRunsTheCommandAndIsRemembered)
{
    CDARACalendarBar bar;
    ASSERT_TRUE(bar.CreateControl(&m_owner, CRect(10, 10, 250, 250), 701, FALSE));
    CDARACalendar& calendar = bar.GetCalendar();
    calendar.SetFirstMonth(2024, 3);
    CRect cell;
    // The cell is asked for after SetFirstMonth because its place depends on the month shown.
    ASSERT_TRUE(calendar.GetDayCellRect(2024, 3, 14, &cell));
    const CPoint p = cell.CenterPoint();
    m_owner.commands.clear();
    calendar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    calendar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    // Fatal on purpose: the next line indexes the first entry, which an empty list does not have.
    ASSERT_EQ(1u, m_owner.commands.size());
    EXPECT_EQ(701u, m_owner.commands[0]);
    COleDateTime last;
    ASSERT_TRUE(CDARACalendarBar::GetLastDate(701, last));
    EXPECT_EQ(COleDateTime(2024, 3, 14, 0, 0, 0), last);
    EXPECT_FALSE(CDARACalendarBar::GetLastDate(99999, last));

    const CSize size = bar.CalcSize();
    EXPECT_EQ(calendar.m_nMonthWidth + 2 * calendar.m_nMarginX, size.cx);
    bar.DestroyWindow();
}

TEST(CalendarBarStore, NotifyFlagAndCommandRoundTrip)
{
    CDARACalendarBar stored(COleDateTime(2024, 1, 2, 0, 0, 0), 812);
    EXPECT_FALSE(stored.m_bNotifyOwner);
    CMemFile file;
    {
        // The inner block ends the archive's life before the file is measured; its destructor
        // flushes the buffered bytes into the file.
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
    }
    // The bar's own two fields come last, after the popup menu bar's.
    ASSERT_GE(file.GetLength(), 8u);
    // Eight bytes back from the end are two ints of four bytes each.
    file.Seek(-8, CFile::end);
    int fields[2] = {};
    file.Read(fields, sizeof(fields));
    EXPECT_EQ(0, fields[0]);
    EXPECT_EQ(812, fields[1]);
    file.SeekToBegin();
    CDARACalendarBar loaded;
    // A default bar starts with TRUE, the opposite of the stored value, so the FALSE after loading
    // can only have come from the archive.
    EXPECT_TRUE(loaded.m_bNotifyOwner);
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_FALSE(loaded.m_bNotifyOwner);
    EXPECT_EQ(812u, loaded.m_nCommandID);
}

TEST(CalendarBarTips, EveryConstructorSwitchesTheToolbarsTipsOn)
{
    // The flag is shared by all toolbars, so it is put back at the end for the tests that follow.
    const BOOL saved = CDARAToolBar::s_bShowTooltips;
    CDARACalendarBar source;
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // Cleared in each round, after the source bar and the previous round's bar were built, so
        // only the constructor under test can set it.
        CDARAToolBar::s_bShowTooltips = FALSE;
        std::unique_ptr<CDARACalendarBar> bar;
        if (kind == 0)
            bar = std::make_unique<CDARACalendarBar>();
        else if (kind == 1)
            bar = std::make_unique<CDARACalendarBar>(COleDateTime(2026, 3, 4, 0, 0, 0), 7u);
        else
            bar = std::make_unique<CDARACalendarBar>(source, 7u, TRUE);
        EXPECT_TRUE(CDARAToolBar::s_bShowTooltips);
    }
    CDARAToolBar::s_bShowTooltips = saved;
}
