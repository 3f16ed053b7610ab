// The calendar menu button and its popup: the popup opens on the button's
// date with one date and no week numbers, a day picked in it reaches every
// button and calendar bar of the command and runs the command once, a second
// press closes it, no popup opens while toolbars are customized, a torn-off
// bar keeps the date with week numbers, and the stored fields.
#include "officeui/controls/DARACalendarMenuButton.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"

#include "MessageRecorder.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

namespace {

// Two neighbouring identifiers: the fixture gives the first to two buttons and the second to one,
// which shows where a date must not spread.
constexpr UINT kDateCommand = 0x9120;
constexpr UINT kOtherCommand = 0x9121;

// The frame of the test's toolbar, which lives in the test.
class CommandOwner : public CMessageRecorder<CFrameWnd, WM_COMMAND> {
public:
    // CFrameWnd deletes itself here. The frame is a member of the fixture, so that would free
    // memory that was never allocated on its own.
    void PostNcDestroy() override {}
};

COleDateTime Day(int year, int month, int day)
{
    return COleDateTime(year, month, day, 0, 0, 0);
}

// Ignores the time of day, which lets a button's date be compared with the current time.
bool SameDay(const COleDateTime& a, const COleDateTime& b)
{
    return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

class CalendarMenuButton : public ::testing::Test {
protected:
    // Builds a frame, a toolbar and three buttons: 0 and 1 share kDateCommand, 2 has
    // kOtherCommand. The tests refer to the buttons by these positions.
    void SetUp() override
    {
        std::setlocale(LC_ALL, "C");
        ASSERT_TRUE(m_frame.Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 640, 440)));
        ASSERT_TRUE(m_toolbar.Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE810));
        m_toolbar.SetWindowPos(nullptr, 0, 0, 500, 30, SWP_NOZORDER | SWP_NOACTIVATE);
        CDARACalendarMenuButton button;
        button.m_nID = kDateCommand;
        // One local button serves as the pattern for all three, with its identifier changed before
        // the last. The tests later give buttons 0 and 2 different dates, so they rely on the
        // toolbar holding separate buttons.
        m_toolbar.InsertButton(button);
        m_toolbar.InsertButton(button);
        button.m_nID = kOtherCommand;
        m_toolbar.InsertButton(button);
        m_toolbar.AdjustLayout();
        m_savedWorkArea = CDARAPopupMenu::s_rectWorkAreaOverride;
        // A fixed work area keeps the popup's position independent of the monitor the test runs
        // on. The setting is static, so TearDown restores it.
        CDARAPopupMenu::s_rectWorkAreaOverride = CRect(0, 0, 1000, 800);
    }
    // Popups go first, while the toolbar and its buttons still exist to be asked for them. Some
    // tests end with a popup open, so this is a normal path and not only one for failures.
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i)
            if (CDARAPopupMenu* popup = Button(i)->GetPopupMenu(); popup && popup->GetSafeHwnd())
                popup->DestroyWindow();
        CDARAPopupMenu::s_rectWorkAreaOverride = m_savedWorkArea;
        m_toolbar.DestroyWindow();
        m_frame.DestroyWindow();
    }
    CDARACalendarMenuButton* Button(int index)
    {
        return DYNAMIC_DOWNCAST(CDARACalendarMenuButton, m_toolbar.GetButton(index));
    }
    // Returns null both when the click is refused and when no calendar popup is open afterwards. A
    // test that must tell a closing press from a refused one calls OnClick itself.
    CDARACalendarPopup* Press(int index)
    {
        if (!Button(index)->OnClick(&m_toolbar, FALSE))
            return nullptr;
        return DYNAMIC_DOWNCAST(CDARACalendarPopup, Button(index)->GetPopupMenu());
    }

    CommandOwner m_frame;
    CDARAToolBar m_toolbar;
    CRect m_savedWorkArea;
};

}  // namespace

TEST_F(CalendarMenuButton, PopupOpensOnTheButtonsDateWithOneDateAndNoWeekNumbers)
{
    ASSERT_NE(nullptr, Button(0));
    EXPECT_TRUE(SameDay(COleDateTime::GetCurrentTime(), Button(0)->GetDate()));
    Button(0)->SetDate(Day(2024, 5, 10), FALSE);
    CDARACalendarPopup* popup = Press(0);
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(::IsWindow(popup->GetSafeHwnd()));
    CDARACalendarBar& bar = popup->GetCalendarBar();
    EXPECT_EQ(&bar, popup->GetMenuBar());
    // 0x18 is the plain bar's default 0x1B without the bits 0x02 and 0x01.
    EXPECT_EQ(0x18u, bar.GetCalendarStyle());
    CDARACalendar& calendar = bar.GetCalendar();
    EXPECT_FALSE(calendar.m_bShowWeekNumbers);
    EXPECT_FALSE(calendar.m_bMultipleSelection);
    EXPECT_TRUE(SameDay(Day(2024, 5, 10), calendar.GetDate()));
    EXPECT_TRUE(calendar.IsWindowVisible());
    // Below the button, the bar inside the popup's border at its own size.
    CRect button = Button(0)->m_rect, window, barRect;
    // The button's rectangle is in the toolbar's client coordinates, while GetWindowRect answers
    // in screen coordinates.
    m_toolbar.ClientToScreen(&button);
    popup->GetWindowRect(&window);
    bar.GetWindowRect(&barRect);
    EXPECT_EQ(button.left, window.left);
    // A rectangle's bottom lies one past its last row, so bottom - 1 makes the popup cover the
    // button's lowest pixel row.
    EXPECT_EQ(button.bottom - 1, window.top);
    EXPECT_EQ(bar.CalcSize(), barRect.Size());
    EXPECT_EQ(window.TopLeft() + CSize(popup->GetBorderSize(), popup->GetBorderSize()), barRect.TopLeft());
}

TEST_F(CalendarMenuButton, PickedDayReachesEveryButtonAndBarOfTheCommandAndRunsItOnce)
{
    // A date of its own for the button of the other command, so the check at the end can see that
    // it was left alone.
    Button(2)->SetDate(Day(2023, 1, 1), FALSE);
    CDARACalendarBar control;
    ASSERT_TRUE(control.CreateControl(&m_frame, CRect(10, 60, 250, 300), kDateCommand));
    CDARACalendarPopup* popup = Press(0);
    ASSERT_NE(nullptr, popup);
    // The handle is kept because the click closes the popup; afterwards only the handle is asked
    // about, not the popup object.
    const HWND hwnd = popup->GetSafeHwnd();
    CDARACalendar& calendar = popup->GetCalendarBar().GetCalendar();
    calendar.SetFirstMonth(2024, 3);
    CRect cell;
    ASSERT_TRUE(calendar.GetDayCellRect(2024, 3, 14, &cell));
    // Whatever opening the popup sent is dropped, so the list holds only what the picked day
    // causes.
    m_frame.m_received.clear();
    calendar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
    calendar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
    // The menus close with the click; the command arrives posted.
    EXPECT_FALSE(::IsWindow(hwnd));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !m_frame.m_received.empty(); }, 3000));
    // Waiting stops at the first command. Draining the queue once more lets a second, unwanted one
    // arrive before the list is compared.
    uitest::PumpPending();
    // Comparing the whole list checks the count and the identifier together, and a missing entry
    // fails without being indexed.
    EXPECT_EQ(std::vector<WPARAM>{kDateCommand}, m_frame.m_received);
    EXPECT_EQ(nullptr, Button(0)->GetPopupMenu());
    EXPECT_TRUE(SameDay(Day(2024, 3, 14), Button(0)->GetDate()));
    EXPECT_TRUE(SameDay(Day(2024, 3, 14), Button(1)->GetDate()));
    EXPECT_TRUE(SameDay(Day(2023, 1, 1), Button(2)->GetDate()));
    EXPECT_TRUE(SameDay(Day(2024, 3, 14), control.GetCalendar().GetDate()));
    COleDateTime last;
    ASSERT_TRUE(CDARACalendarBar::GetLastDate(kDateCommand, last));
    EXPECT_TRUE(SameDay(Day(2024, 3, 14), last));
    // The second button now opens on that day.
    CDARACalendarPopup* second = Press(1);
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(SameDay(Day(2024, 3, 14), second->GetCalendarBar().GetDate()));
    control.DestroyWindow();
}

TEST_F(CalendarMenuButton, DayPickedInAPlainCalendarBarReachesTheButtons)
{
    CDARACalendarBar control;
    ASSERT_TRUE(control.CreateControl(&m_frame, CRect(10, 60, 250, 300), kDateCommand));
    control.GetCalendar().SetFirstMonth(2025, 7);
    CRect cell;
    ASSERT_TRUE(control.GetCalendar().GetDayCellRect(2025, 7, 4, &cell));
    control.GetCalendar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
    control.GetCalendar().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
    // No message loop runs between the release and these checks, so the buttons must have the new
    // date by the time SendMessage returns.
    EXPECT_TRUE(SameDay(Day(2025, 7, 4), Button(0)->GetDate()));
    EXPECT_TRUE(SameDay(Day(2025, 7, 4), Button(1)->GetDate()));
    EXPECT_FALSE(SameDay(Day(2025, 7, 4), Button(2)->GetDate()));
    control.DestroyWindow();
}

TEST_F(CalendarMenuButton, SecondPressClosesAndCustomizingOpensNothing)
{
    CDARACalendarPopup* popup = Press(0);
    ASSERT_NE(nullptr, popup);
    const HWND hwnd = popup->GetSafeHwnd();
    // OnClick reports TRUE for the press that closes the popup as well as for the one that opens
    // it.
    EXPECT_TRUE(Button(0)->OnClick(&m_toolbar, FALSE));
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(nullptr, Button(0)->GetPopupMenu());

    const BOOL saved = CDARAToolBar::s_bCustomizing;
    // The flag is shared by all toolbars. It is set only around the press and restored, since a
    // later test would otherwise open no popup either.
    CDARAToolBar::s_bCustomizing = TRUE;
    EXPECT_EQ(nullptr, Press(0));
    EXPECT_EQ(nullptr, Button(0)->GetPopupMenu());
    CDARAToolBar::s_bCustomizing = saved;
}

TEST_F(CalendarMenuButton, TornOffBarKeepsTheDateWithWeekNumbers)
{
    Button(0)->SetDate(Day(2024, 11, 5), FALSE);
    CDARACalendarPopup* popup = Press(0);
    ASSERT_NE(nullptr, popup);
    CDARAToolBar* torn = popup->CreateTearOffBar(&m_frame, 0xE820, L"Dates");
    auto* bar = DYNAMIC_DOWNCAST(CDARACalendarBar, torn);
    ASSERT_NE(nullptr, bar);
    // 0x1B is also the default of a plain bar, which starts with multiple selection. The
    // calendar's own mode is therefore checked apart from the style: here it must stay single.
    EXPECT_EQ(0x1Bu, bar->GetCalendarStyle());
    EXPECT_TRUE(bar->GetCalendar().m_bShowWeekNumbers);
    EXPECT_FALSE(bar->GetCalendar().m_bMultipleSelection);
    EXPECT_TRUE(bar->m_bNotifyOwner);
    EXPECT_EQ(kDateCommand, bar->m_nCommandID);
    EXPECT_TRUE(SameDay(Day(2024, 11, 5), bar->GetDate()));
    CString title;
    bar->GetWindowText(title);
    EXPECT_EQ(L"Dates", std::wstring(title));
    bar->DestroyWindow();
    // The caller owns the torn-off bar: destroying its window leaves the object, which is deleted
    // here.
    delete bar;

    // A popup of no calendar button gives no bar.
    CDARACalendarPopup loose(Day(2024, 1, 1), kDateCommand);
    EXPECT_EQ(nullptr, loose.CreateTearOffBar(&m_frame, 0xE821, L"x"));
}

TEST_F(CalendarMenuButton, StoredFieldsAndTheDateOfTheCommandsButtons)
{
    Button(0)->SetDate(Day(2022, 8, 9), TRUE);
    CDARACalendarMenuButton stored;
    stored.m_nID = kDateCommand;
    // Only the first and last of the four stored fields are given values; the two between must
    // come out as their starting value of -1.
    stored.m_nReserved1 = 7;
    stored.m_nReserved4 = 9;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
    }
    ASSERT_GE(file.GetLength(), 16u);
    // The button's own fields are the last 16 bytes, four ints of four bytes, after whatever its
    // base classes write.
    file.Seek(-16, CFile::end);
    int fields[4] = {};
    file.Read(fields, sizeof(fields));
    EXPECT_EQ(7, fields[0]);
    EXPECT_EQ(-1, fields[1]);
    EXPECT_EQ(-1, fields[2]);
    EXPECT_EQ(9, fields[3]);
    file.SeekToBegin();
    CDARACalendarMenuButton loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    // The identifier has to survive loading, because the date below is looked up through it.
    EXPECT_EQ(kDateCommand, loaded.m_nID);
    EXPECT_EQ(7, loaded.m_nReserved1);
    EXPECT_EQ(9, loaded.m_nReserved4);
    // The date is not stored: it comes from the command's buttons on the bars.
    EXPECT_TRUE(SameDay(Day(2022, 8, 9), loaded.GetDate()));

    CDARACalendarMenuButton copy;
    // The copy takes the date and the reserved field from a button that is on no toolbar itself.
    copy.CopyFrom(loaded);
    EXPECT_TRUE(SameDay(Day(2022, 8, 9), copy.GetDate()));
    EXPECT_EQ(7, copy.m_nReserved1);
    EXPECT_TRUE(copy.IsEmptyMenuAllowed());
}

TEST_F(CalendarMenuButton, AnimatedPopupShowsItsOneCalendarBarWhenTheAnimationEnds)
{
    const int saved = CDARAPopupMenu::GetAnimationType();
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_SLIDE);
    CDARACalendarPopup* popup = Press(0);
    // The animation type is static and matters only while the popup opens. It is restored before
    // the first assertion, so a failure cannot leave it set for other tests.
    CDARAPopupMenu::SetAnimationType(saved);
    ASSERT_NE(nullptr, popup);
    CDARACalendarBar& bar = popup->GetCalendarBar();
    ASSERT_TRUE(bar.GetSafeHwnd());
    int listed = 0;
    for (POSITION pos = CDARAToolBar::GetAllToolbars().GetHeadPosition(); pos;)
        listed += CDARAToolBar::GetAllToolbars().GetNext(pos) == &bar;
    EXPECT_EQ(1, listed);
    // GW_CHILD gives the topmost child, and a null GW_HWNDNEXT after it means that there is no
    // sibling below.
    EXPECT_EQ(bar.GetSafeHwnd(), ::GetWindow(popup->GetSafeHwnd(), GW_CHILD));
    EXPECT_EQ(nullptr, ::GetWindow(bar.GetSafeHwnd(), GW_HWNDNEXT)) << "no other bar window in the popup";
    EXPECT_FALSE(popup->IsAnimationDone());
    // The style bit is read because IsWindowVisible would also be false for a bar whose parent is
    // hidden.
    EXPECT_FALSE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(uitest::PumpUntil([&] { return popup->IsAnimationDone(); }, 5000));
    EXPECT_TRUE(bar.IsWindowVisible());
}

TEST_F(CalendarMenuButton, ArrowSitsLeftOfTheImageMarginInItsOwnBand)
{
    CDARACalendarMenuButton* button = Button(0);
    // With image and text off, the arrow should be the only black on the white canvas, so the
    // bounds of black are the arrow's.
    button->m_bDrawDownArrow = TRUE;
    button->m_bImage = FALSE;
    button->m_bText = FALSE;
    const CRect rect(0, 0, 40, 22);
    uitest::DibCanvas canvas(rect.Width(), rect.Height(), RGB(255, 255, 255));
    button->OnDraw(CDC::FromHandle(canvas.Dc()), rect, nullptr, TRUE, FALSE, FALSE, FALSE, TRUE);
    // The arrow band: the glyph's width plus 2, ending one pixel short of
    // the content's right edge (the button less the image margin).
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    CSize extra(0, 0);
    int contentRight = rect.right;
    if (button->UsesExtraMargin()) {
        look->GetButtonExtraSize(&extra);
        // Half the extra size and one pixel more come off the right: an extra width of 6 moves the
        // edge from 40 to 40 - (3 + 1) = 36.
        contentRight -= extra.cx / 2 + 1;
    }
    contentRight -= look->GetMenuImageMargin();
    // The band moves back by half the extra size.
    CRect band(contentRight - glyph.cx - 3, rect.top, contentRight, rect.bottom);
    band.OffsetRect(-extra.cx / 2, 0);
    // The band is the glyph's width plus 3, so the space to share out is 3 for any glyph size.
    const int left = band.left + CDARAMenuGlyphs::CentreOffset(band.Width() - glyph.cx);
    const RECT drawn = canvas.BoundsOfColor(RGB(0, 0, 0));
    // The bounds must not be empty before their edges are compared, or the edge checks would say
    // nothing about the arrow.
    ASSERT_LT(drawn.left, drawn.right) << "no arrow drawn";
    EXPECT_EQ(left + 1, drawn.left);  // the down arrow's first column is empty
    EXPECT_LE(drawn.right, band.right);
}
