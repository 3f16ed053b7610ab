// The day view's answers to the mouse and keys through the planner window's
// own messages: the in-place edit a release on a selected appointment's text
// arms (and a double click stops), its text filed when a scroll ends it (the
// parent may refuse), the rows following the keyboard selection, and the
// all-day area's bars stretched by their left and right edges.
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

using planner_test::ClickCatcher;
using planner_test::PlannerWindow;

using planner_test::kNineOClockRow;

// Drives a real planner window by sending it mouse, key, timer and scroll messages, then reads the
// result back from the appointment, the current view and the notifications caught at the host
// window. Messages are sent, not posted, so each effect can be checked on the next line and timers
// fire when a test says so. Two fixtures share this scheme: one shows a single day scrolled to the
// morning with an appointment from 10:00 to 11:00, the other three days with an all-day bar.
// Points come from the rectangles of the last layout or paint, so a test that scrolls or adds
// something paints again before aiming at text.
class PlannerDayInteraction : public PlannerWindow {
protected:
    // The paint has to come last: the text rectangle follows the date, the appointment and the
    // scroll position set before it.
    void SetUp() override
    {
        Make(400, 420);
        m_planner->SetTimeDelta(1, FALSE);  // 30-minute rows
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        m_app = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11), FALSE, L"Review");
        View()->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
        // The text rectangles come from painting.
        m_planner->SendMessage(WM_PAINT);
    }
    CDARAPlannerView* View() const { return m_planner->GetCurrentView(); }
    void Click(CPoint point) const
    {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, point);
        Send(WM_LBUTTONUP, 0, point);
    }
    // Read anew at each call, so it follows the appointment after a scroll, provided a paint has
    // come in between.
    CPoint Text() const { return m_app->GetRectText(D(2023, 5, 8)).CenterPoint(); }
    // Delivers the timer message whether or not the timer is running, so a test can also show that
    // a stray tick opens nothing.
    void FireEditTimer() const
    {
        ::SendMessageW(m_planner->GetSafeHwnd(), WM_TIMER, CDARAPlannerView::EditTimerID, 0);
    }
    // The in-place edit is found as the planner's child with control id 2; null means no edit is
    // open.
    HWND Edit() const { return ::GetDlgItem(m_planner->GetSafeHwnd(), 2); }

    CDARAAppointment* m_app = nullptr;
};

}  // namespace

TEST_F(PlannerDayInteraction, AReleaseOnTheTextOpensTheEditWhenTheTimerFires)
{
    // An empty rectangle would send the click to a meaningless point, so the test stops here if
    // painting left none.
    ASSERT_FALSE(m_app->GetRectText(D(2023, 5, 8)).IsRectEmpty());
    Click(Text());
    ASSERT_TRUE(m_app->IsSelected());
    EXPECT_TRUE(View()->IsEditTimerRunning());
    // The release has merely armed the timer; the edit window appears with the tick.
    EXPECT_EQ(Edit(), nullptr);
    FireEditTimer();
    EXPECT_FALSE(View()->IsEditTimerRunning());
    const HWND edit = Edit();
    ASSERT_NE(edit, nullptr);
    wchar_t text[64] = {};
    ::GetWindowTextW(edit, text, 64);
    EXPECT_STREQ(text, L"Review");
    // Over the appointment's text.
    CRect rect;
    ::GetWindowRect(edit, &rect);
    // The window rectangle is in screen coordinates while Text() is in the planner's client
    // coordinates, so it is converted before the two are compared.
    m_planner->ScreenToClient(&rect);
    EXPECT_TRUE(rect.PtInRect(Text())) << Str(rect);

    // A scroll applies what was typed and files it.
    ClickCatcher updates(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_UPDATE_APPOINTMENT, -1, 0);
    ::SetWindowTextW(edit, L"Budget review");
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Edit(), nullptr);
    EXPECT_EQ(m_app->GetDescription(), CString(L"Budget review"));
    EXPECT_EQ(updates.Count(), 1);
}

// Two more ways for an edit to end with its text kept: a wheel notch, and the destruction of the
// planner window while the edit is still open.
TEST_F(PlannerDayInteraction, AWheelTurnOrTheWindowsEndAppliesTheText)
{
    Click(Text());
    FireEditTimer();
    ASSERT_NE(Edit(), nullptr);
    ::SetWindowTextW(Edit(), L"Review moved");
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(Edit(), nullptr);
    EXPECT_EQ(m_app->GetDescription(), CString(L"Review moved"));

    m_planner->SendMessage(WM_PAINT);  // the text's new place
    Click(Text());
    FireEditTimer();
    ASSERT_NE(Edit(), nullptr);
    ::SetWindowTextW(Edit(), L"Review kept");
    // The window's end files the text first; then its appointments go with it.
    ClickCatcher updated(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_UPDATE_APPOINTMENT, -1, 0);
    m_planner->DestroyWindow();
    // One update caught shows that the text was filed while the host could still be told, before
    // the appointments were dropped.
    EXPECT_EQ(updated.Count(), 1);
    CDARAAppointmentArray all;
    // The planner object outlives its window, so its storage can still be asked. It is empty now,
    // and m_app is not used past this point.
    m_planner->GetStorage()->QueryAll(all);
    EXPECT_EQ(all.GetSize(), 0);
}

// Refusal does not keep the edit open: it closes as usual, the parent is asked once, and the typed
// text is dropped in favour of the old description.
TEST_F(PlannerDayInteraction, TheParentMayRefuseTheEditedText)
{
    Click(Text());
    FireEditTimer();
    ASSERT_NE(Edit(), nullptr);
    ClickCatcher before(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT, -1, -1);
    ::SetWindowTextW(Edit(), L"Cancelled");
    // A layout ends the edit as a scroll does.
    m_planner->AdjustLayout(FALSE);
    EXPECT_EQ(Edit(), nullptr);
    EXPECT_EQ(before.Count(), 1);
    EXPECT_EQ(m_app->GetDescription(), CString(L"Review"));
}

// Each case breaks one condition for arming the timer, or stops it afterwards, while the
// appointment is selected before the press, as an edit requires.
TEST_F(PlannerDayInteraction, NoEditWithoutASingleTimelyRelease)
{
    struct Case {
        const char* name;
        bool readOnly;
        bool doubleClick;
        WPARAM releaseKeys;
        bool onText;
    } const cases[] = {
        {"a double click stops the timer", false, true, 0, true},
        {"read only", true, false, 0, true},
        {"a release with Control held", false, false, MK_CONTROL, true},
        {"a release on the empty rows", false, false, 0, false},
    };
    for (const Case& c : cases) {
        // The cases share one window, so selection and read-only state are set afresh each time;
        // otherwise the read-only case would decide the ones after it.
        m_planner->ClearAppointmentSelection(FALSE);
        m_app->SetSelected(FALSE);
        m_planner->m_bReadOnly = c.readOnly;
        const CRect rows = View()->GetRect();
        // Five pixels in from the bottom right corner lies far below the appointment, which fills
        // the third and fourth rows from nine o'clock.
        const CPoint at = c.onText ? Text() : CPoint(rows.right - 5, rows.bottom - 5);
        m_planner->SelectAppointment(m_app, TRUE, FALSE);
        Send(WM_LBUTTONDOWN, MK_LBUTTON | c.releaseKeys, at);
        Send(WM_LBUTTONUP, c.releaseKeys, at);
        if (c.doubleClick) {
            // Shows that the first release did arm the timer, so that the double click is what
            // stops it.
            ASSERT_TRUE(View()->IsEditTimerRunning()) << c.name;
            Send(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        }
        EXPECT_FALSE(View()->IsEditTimerRunning()) << c.name;
        // The tick is sent although no timer runs: even then no edit may open.
        FireEditTimer();
        EXPECT_EQ(Edit(), nullptr) << c.name;
    }
}

TEST_F(PlannerDayInteraction, TheTimerOpensNothingWhenTheSelectionChanged)
{
    CDARAAppointment* other = Add(D(2023, 5, 8, 13), D(2023, 5, 8, 14), FALSE, L"Lunch");
    // The added appointment may change the layout, so the text rectangle is refreshed before the
    // click.
    m_planner->SendMessage(WM_PAINT);
    Click(Text());
    ASSERT_TRUE(View()->IsEditTimerRunning());
    // Two selected by the time it fires: which one to edit is unclear.
    m_planner->SelectAppointment(other, TRUE, FALSE);
    FireEditTimer();
    EXPECT_EQ(Edit(), nullptr);
}

TEST_F(PlannerDayInteraction, TheRowsFollowTheKeyboardSelection)
{
    const CRect rows = View()->GetRect();
    const int height = View()->GetRowHeight();
    // Whole rows only; a row cut by the bottom edge does not count as shown.
    const int shown = rows.Height() / height;
    // With more than two rows, the row above the last whole one is not also the first, so the four
    // cases stay distinct.
    ASSERT_GT(shown, 2);
    struct Case {
        const char* name;
        int row;  // the row clicked, of those shown
        UINT key;
        int scrolled;
    } const cases[] = {
        {"down from the last whole row", shown - 1, VK_DOWN, 1},
        {"down above it", shown - 2, VK_DOWN, 0},
        {"up from the first row", 0, VK_UP, -1},
        {"up below it", 1, VK_UP, 0},
    };
    for (const Case& c : cases) {
        // Every case starts from the same offset, since the one before may have scrolled by a
        // line.
        View()->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
        const int offset = View()->GetScrollOffset();
        Click(CPoint(rows.left + rows.Width() / 2, rows.top + c.row * height + height / 2));
        // Rows count from midnight: with an offset of 18, the first row shown is 18 * 30 minutes,
        // or 9:00, and the one below it 9:30.
        ASSERT_EQ(View()->GetSelectionStart(), D(2023, 5, 8) + COleDateTimeSpan(0, 0, 30 * (offset + c.row), 0))
            << c.name;
        ::SendMessageW(m_planner->GetSafeHwnd(), WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(View()->GetScrollOffset(), offset + c.scrolled) << c.name;
        const COleDateTime at = View()->GetSelectionStart();
        // The way back from time to row: 9:30 is 570 minutes, row 19. The two checks below need it
        // within the rows shown, from the offset up to but not including offset + shown.
        const int row = (at.GetHour() * 60 + at.GetMinute()) / 30;
        EXPECT_GE(row, View()->GetScrollOffset()) << c.name;
        EXPECT_LT(row, View()->GetScrollOffset() + shown) << c.name;
    }
}

// Up with Shift scrolls one line while the selection's start lies above the
// rows shown, wherever its moving end stands.
TEST_F(PlannerDayInteraction, UpWithShiftScrollsOneLineWhileTheStartIsAboveTheRows)
{
    const CRect rows = View()->GetRect();
    const int height = View()->GetRowHeight();
    View()->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
    const int offset = View()->GetScrollOffset();
    Click(CPoint(rows.left + rows.Width() / 2, rows.top + 3 * height + height / 2));
    View()->OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(offset + 5));  // the start is two rows above
    ASSERT_EQ(View()->GetScrollOffset(), offset + 5);
    // The whole key table is read and written back with just the Shift entry changed, leaving the
    // thread's other keys as they were.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit marks a key as down. It is cleared again right after the key message, or later
    // tests would run with Shift held.
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_KEYDOWN, VK_UP, 0);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    // One line up, not the two that would bring the start's row, offset + 3, to the top.
    EXPECT_EQ(View()->GetScrollOffset(), offset + 4);
}

namespace {

// Three days, their long appointments in the all-day area.
class PlannerAllDayResize : public PlannerWindow {
protected:
    void SetUp() override
    {
        Make(560, 420);
        m_planner->SetDateInterval(D(2023, 5, 8), D(2023, 5, 10), FALSE);
        m_app = Add(D(2023, 5, 8), D(2023, 5, 8), TRUE, L"Offsite");
    }
    // The cast holds as long as the interval shown keeps the planner in its day view, as these
    // three days do.
    CDARAPlannerViewDay* View() const { return static_cast<CDARAPlannerViewDay*>(m_planner->GetCurrentView()); }

    CDARAAppointment* m_app = nullptr;
};

}  // namespace

// Grabs a bar by the edge of its piece on one day and drops it on another day. The dragged end
// takes the day dropped on, the other end stays, and the bar remains all-day or timed as it was.
TEST_F(PlannerAllDayResize, TheSideEdgesMoveByWholeDays)
{
    struct Case {
        const char* name;
        BOOL allDay;
        COleDateTime start, finish;  // before
        BOOL right;
        COleDateTime pieceDay, toDay;
        COleDateTime newStart, newFinish;
    } const cases[] = {
        {"all-day right edge to Wednesday", TRUE, D(2023, 5, 8), D(2023, 5, 8), TRUE, D(2023, 5, 8), D(2023, 5, 10),
         D(2023, 5, 8), D(2023, 5, 10)},
        {"all-day left edge back to Monday", TRUE, D(2023, 5, 9), D(2023, 5, 10), FALSE, D(2023, 5, 9),
         D(2023, 5, 8), D(2023, 5, 8), D(2023, 5, 10)},
        {"all-day left edge past the right stops at it", TRUE, D(2023, 5, 8), D(2023, 5, 9), FALSE, D(2023, 5, 8),
         D(2023, 5, 10), D(2023, 5, 9), D(2023, 5, 9)},
        // A timed bar of a day ends after the day dropped on.
        {"timed right edge to Wednesday", FALSE, D(2023, 5, 8, 9), D(2023, 5, 9, 9), TRUE, D(2023, 5, 9),
         D(2023, 5, 10), D(2023, 5, 8, 9), D(2023, 5, 11)},
    };
    for (const Case& c : cases) {
        // Read before SetInterval overwrites it, because UpdateAppointment is handed the start the
        // appointment was filed under.
        const COleDateTime filed = m_app->GetStart();
        m_app->SetAllDay(c.allDay);
        m_app->SetInterval(c.start, c.finish);
        ASSERT_TRUE(m_planner->UpdateAppointment(m_app, filed, TRUE, FALSE)) << c.name;
        m_planner->AdjustLayout(FALSE);
        m_planner->SendMessage(WM_PAINT);  // the edge zones lie inside the edit rectangle
        // Created after the case's own UpdateAppointment call, so that the count covers the drag
        // alone.
        ClickCatcher updates(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_UPDATE_APPOINTMENT, -1, 0);
        const CRect piece = m_app->GetRectDraw(c.pieceDay);
        ASSERT_FALSE(piece.IsRectEmpty()) << c.name;
        // Two pixels inside the edge. The left zone is measured from the edit rectangle, the right
        // one from the drawn piece.
        const CPoint from(c.right ? piece.right - 2 : m_app->GetRectEdit(c.pieceDay).left + 2, piece.CenterPoint().y);
        ASSERT_EQ(View()->HitTestArea(from), CDARAPlannerView::HT_AllDay) << c.name;
        ASSERT_EQ(View()->HitTest(from), c.right ? CDARAPlannerView::HT_EdgeRight : CDARAPlannerView::HT_EdgeLeft)
            << c.name;
        // Moving by the distance between day centres keeps the pointer at the same place within
        // the target day: from Monday to Wednesday it travels two day widths.
        const CPoint to(from.x + DayCentre(c.toDay).x - DayCentre(c.pieceDay).x, from.y);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, from);
        Send(WM_MOUSEMOVE, MK_LBUTTON, to);
        Send(WM_LBUTTONUP, 0, to);
        EXPECT_EQ(m_app->GetStart(), c.newStart) << c.name;
        EXPECT_EQ(m_app->GetFinish(), c.newFinish) << c.name;
        EXPECT_EQ(m_app->IsAllDay(), c.allDay) << c.name;
        // One update for a changed interval, none for an unchanged one. All four cases change one
        // end, so each expects 1.
        EXPECT_EQ(updates.Count(), c.newStart != c.start || c.newFinish != c.finish ? 1 : 0) << c.name;
    }
}

TEST_F(PlannerAllDayResize, EscapePutsTheDaysBack)
{
    const CRect piece = m_app->GetRectDraw(D(2023, 5, 8));
    const CPoint from(piece.right - 2, piece.CenterPoint().y);
    ASSERT_EQ(View()->HitTest(from), CDARAPlannerView::HT_EdgeRight);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, from);
    Send(WM_MOUSEMOVE, MK_LBUTTON, CPoint(from.x + DayCentre(D(2023, 5, 10)).x - DayCentre(D(2023, 5, 8)).x, from.y));
    // The move alone has already stretched the appointment, before any release, so Escape has
    // something to undo.
    ASSERT_EQ(m_app->GetFinish(), D(2023, 5, 10));
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8));
    EXPECT_EQ(View()->GetCapturedAppointment(), nullptr);
}

TEST_F(PlannerDayInteraction, AHeldSelectionOrEdgeScrollsTheRowsAtTheirEdges)
{
    const CRect rows = View()->GetRect();
    const int height = View()->GetRowHeight();
    // The fifth row from nine o'clock is 11:00, just below the appointment, so the press starts a
    // time selection and does not take hold of the appointment.
    const CPoint middle(rows.left + rows.Width() / 2, rows.top + 4 * height + height / 2);
    auto tick = [this] {
        ::SendMessageW(m_planner->GetSafeHwnd(), WM_TIMER, CDARAPlannerManagerCtrl::DragScrollTimerID, 0);
    };
    // A time selection dragged to the bottom goes on down the day.
    const int offset = View()->GetScrollOffset();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, middle);
    const COleDateTime start = View()->GetSelectionStart();
    Send(WM_MOUSEMOVE, MK_LBUTTON, CPoint(middle.x, rows.bottom - 3));
    EXPECT_EQ(m_planner->GetDragScrollCode(), static_cast<UINT>(SB_LINEDOWN));
    // Taken after the move, since the move itself stretches the selection to the bottom row; the
    // tick must then add exactly one 30-minute row.
    const COleDateTime before = View()->GetSelectionEnd();
    tick();
    EXPECT_EQ(View()->GetScrollOffset(), offset + 1);
    EXPECT_EQ(View()->GetSelectionStart(), start);
    EXPECT_EQ(View()->GetSelectionEnd(), before + COleDateTimeSpan(0, 0, 30, 0));
    // Back inside the rows it stops; and so does a release.
    Send(WM_MOUSEMOVE, MK_LBUTTON, middle);
    EXPECT_FALSE(m_planner->IsDragScrolling());
    Send(WM_MOUSEMOVE, MK_LBUTTON, CPoint(middle.x, rows.top + 2));
    EXPECT_EQ(m_planner->GetDragScrollCode(), static_cast<UINT>(SB_LINEUP));
    Send(WM_LBUTTONUP, 0, CPoint(middle.x, rows.top + 2));
    EXPECT_FALSE(m_planner->IsDragScrolling());

    // A held bottom edge dragged below the window lengthens the appointment
    // by the rows that scroll in.
    View()->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
    // The thumb scroll moved the appointment back, so it is painted again before its bottom edge
    // is aimed at.
    m_planner->SendMessage(WM_PAINT);
    const CRect app = m_app->GetRectDraw(D(2023, 5, 8));
    const CPoint edge(app.CenterPoint().x, app.bottom - 2);
    ASSERT_EQ(View()->HitTest(edge), CDARAPlannerView::HT_EdgeBottom);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, edge);
    Send(WM_MOUSEMOVE, MK_LBUTTON, CPoint(edge.x, rows.bottom + 40));
    ASSERT_TRUE(m_planner->IsDragScrolling());
    tick();
    tick();
    // For example, an offset of 20 with 22 whole rows gives 42, and 42 * 30 minutes is 21:00. The
    // finish stops there although the pointer is 40 pixels below the rows.
    const int last = View()->GetScrollOffset() + rows.Height() / height;  // the row cut by the bottom, or below it
    EXPECT_EQ(View()->GetScrollOffset(), kNineOClockRow + 2);
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8) + COleDateTimeSpan(0, 0, 30 * last, 0));
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(m_planner->IsDragScrolling());
    // Escape undoes the whole drag, including the rows gained by scrolling, and stops the
    // scrolling too.
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8, 11));
}

TEST_F(PlannerDayInteraction, ARightClickSelectsAnUnselectedAppointmentAlone)
{
    CDARAAppointment* lunch = Add(D(2023, 5, 8, 13), D(2023, 5, 8, 14), FALSE, L"Lunch");
    m_planner->SendMessage(WM_PAINT);
    const CPoint review = m_app->GetRectDraw(D(2023, 5, 8)).CenterPoint();
    const CPoint atLunch = lunch->GetRectDraw(D(2023, 5, 8)).CenterPoint();
    // Review selected; a right click on lunch takes its place and its time.
    Click(review);
    ASSERT_TRUE(m_app->IsSelected());
    Send(WM_RBUTTONDOWN, MK_RBUTTON, atLunch);
    EXPECT_FALSE(m_app->IsSelected());
    EXPECT_TRUE(lunch->IsSelected());
    // A drawn rectangle begins one pixel above its first row, so the centre of this two-row
    // appointment is the last pixel of the 13:00 row, not the first of 13:30.
    EXPECT_EQ(View()->GetSelectionStart(), D(2023, 5, 8, 13));
    // With both selected a right click on one keeps both.
    m_planner->SelectAppointment(m_app, TRUE, FALSE);
    Send(WM_RBUTTONDOWN, MK_RBUTTON, review);
    EXPECT_TRUE(m_app->IsSelected());
    EXPECT_TRUE(lunch->IsSelected());
    // On the empty rows nothing changes.
    const CRect rows = View()->GetRect();
    const COleDateTime start = View()->GetSelectionStart();
    Send(WM_RBUTTONDOWN, MK_RBUTTON, CPoint(rows.right - 5, rows.bottom - 5));
    EXPECT_TRUE(m_app->IsSelected());
    EXPECT_TRUE(lunch->IsSelected());
    EXPECT_EQ(View()->GetSelectionStart(), start);
}

TEST_F(PlannerDayInteraction, ACaptionClickOnAScrolledViewSelectsTheDayFromMidnight)
{
    // Without a scrolled view the first row shown would be midnight anyway, and the test could not
    // tell the two apart.
    ASSERT_GT(View()->GetScrollOffset(), 0);
    auto* day = static_cast<CDARAPlannerViewDay*>(View());
    const int x = day->GetViewRects()[0].CenterPoint().x;
    const CPoint caption(x, day->GetTimeScaleRect().top + day->GetHeaderHeight() / 2);
    const CPoint allDay(x, day->GetTimeScaleRect().top + day->GetHeaderHeight() + day->GetAllDayHeight() / 2);
    for (const CPoint at : {caption, allDay}) {
        // Puts the selection back to a single row, so the second point cannot pass on what the
        // first one selected.
        View()->SetSelection(D(2023, 5, 8, 10), D(2023, 5, 8, 10, 29), FALSE);
        ASSERT_GE(View()->HitTestArea(at), CDARAPlannerView::HT_Header);
        ASSERT_LE(View()->HitTestArea(at), CDARAPlannerView::HT_AllDay);
        Click(at);
        EXPECT_EQ(View()->GetSelectionStart(), D(2023, 5, 8)) << at.y;
        EXPECT_EQ(View()->GetSelectionEnd(), COleDateTime(2023, 5, 8, 23, 59, 59)) << at.y;
        EXPECT_TRUE(day->IsWholeDaySelected(0)) << at.y;
    }
}

// A window of the thread that held the mouse before a press on the planner
// holds it again after the release; without one the mouse is free.
TEST_F(PlannerDayInteraction, TheMouseGoesBackToTheWindowThatHeldItBefore)
{
    const CRect rows = View()->GetRect();
    // Near the bottom left corner, clear of the appointment, so the press tracks a time selection.
    const CPoint empty(rows.left + 20, rows.bottom - 20);
    uitest::ScopedWindow holder(RECT{500, 0, 600, 100}, WS_POPUP);
    ::SetCapture(holder.Get());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, empty);
    EXPECT_EQ(m_planner->GetSafeHwnd(), ::GetCapture()) << "tracked by the planner";
    Send(WM_LBUTTONUP, 0, empty);
    EXPECT_EQ(holder.Get(), ::GetCapture());
    ::ReleaseCapture();

    // The second press comes with no holder. A null capture after it shows that the earlier holder
    // was not remembered from the first press.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, empty);
    Send(WM_LBUTTONUP, 0, empty);
    EXPECT_EQ(nullptr, ::GetCapture());
}
