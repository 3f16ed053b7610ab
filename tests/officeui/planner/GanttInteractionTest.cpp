// The Gantt chart driven by real mouse, wheel and key messages inside an
// owner window that records what the chart tells it and may refuse:
// selection, moving and resizing bars by whole grid units, Escape, the time
// axis dragged by its header, zoom and scrolling; and the arithmetic behind
// them.
#include "officeui/planner/DARAGanttChart.h"
#include "officeui/planner/DARAGanttEditing.h"
#include "GanttTestSupport.h"
#include "PlannerTestSupport.h"

#include "UiHarness.h"
#include "classlib/ControlsCommon.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

// nAction is copied out while the message is being handled, because the structure behind lParam
// belongs to the sender and need not exist once the call returns. The stored lParam is therefore
// good for comparing, not for following.
struct Notice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int nAction;  // of a storage notification, else 0
};

// The chart's owner: records every Gantt notification and answers with the
// reply set for it (0 when none).
class GanttOwner : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Messages registered by name get numbers from 0xC000 up, and the chart's notifications
        // are in that range. Everything there is recorded and answered here without reaching CWnd;
        // lower numbers take the default path.
        if (message >= 0xC000) {
            Notice notice{message, wParam, lParam, 0};
            if (message == VUZU_NM_GANTT_STORAGECHANGED && lParam)
                notice.nAction = reinterpret_cast<const CDARAGanttStorageUpdateInfo*>(lParam)->nAction;
            // Recorded before the reply runs, so a refused request is counted too, and so is one
            // whose reply empties the storage.
            notices.push_back(notice);
            auto reply = replies.find(message);
            return reply == replies.end() ? 0 : reply->second(wParam, lParam);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // The comparison adds 1 for each match. A test that is interested in one gesture clears
    // notices first, or the clicks that set it up are counted as well.
    int Count(UINT message) const
    {
        int n = 0;
        for (const Notice& notice : notices)
            n += notice.message == message;
        return n;
    }
    std::vector<Notice> notices;
    // Keyed by message number. A reply stays in force until it is replaced or the map is cleared;
    // the tests answer 1 to refuse a request or to take over a click.
    std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> replies;
};

// Each test gets a new owner and chart with the same scale and origin, so the pixel positions in
// the tests can be worked out by hand.
class GanttInteraction : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A popup without a border has a client area as large as its window, so the chart fills
        // the owner exactly.
        ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, CRect(0, 0, 640, 240), nullptr, 0));
        ASSERT_TRUE(m_chart.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 240), &m_owner, 1));
        // 72 pixels a day is 20 minutes a pixel: 4 March starts at x 72, 5 March at 144, 6 March
        // at 216. Rows are 23 pixels high, so their middles lie near y 53, 76, 99 and 122.
        // Changing the origin or the scale breaks nearly every coordinate below.
        m_chart.SetLeftMostTime(D(2024, 3, 3));  // a Sunday; 72 pixels a day, task area from y = 42
        m_storage = m_chart.GetStorage();
        ASSERT_NE(m_storage, nullptr);
    }
    void TearDown() override
    {
        // The child goes before its parent. The handle checks matter when SetUp failed half way,
        // since TearDown runs then too.
        if (m_chart.GetSafeHwnd())
            m_chart.DestroyWindow();
        if (m_owner.GetSafeHwnd())
            m_owner.DestroyWindow();
    }
    CDARAGanttItem* Add(const COleDateTime& s, const COleDateTime& f, double progress = 0.0)
    {
        return AddGanttTask(m_storage, s, f, progress);
    }
    // Needed after tasks are added and again after a drag has changed their dates, so that the
    // next press finds the bar where it is now.
    void Layout()
    {
        m_chart.RefreshAll();
        m_chart.AdjustLayout();
    }
    // Sent straight to the chart in client coordinates, so the handler has finished when this
    // returns. The real pointer does not move. The default key state has the left button down;
    // hovers and releases must pass 0.
    LRESULT Mouse(UINT message, int x, int y, WPARAM keys = MK_LBUTTON)
    {
        return m_chart.SendMessage(message, keys, MAKELPARAM(x, y));
    }
    // Press, cross the drag threshold sideways, move to (x1, y1) and
    // release there.
    void Drag(int x0, int y0, int x1, int y1)
    {
        const WPARAM keys = 0;
        Mouse(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON | keys);
        // Three pixels is the smallest move that starts a drag. The chart measures from the press,
        // so this first step adds nothing to the distance: Drag(100, 53, 172, 53) moves by 72
        // pixels, not 75.
        const int stepX = x1 > x0 ? 3 : -3;
        Mouse(WM_MOUSEMOVE, x0 + stepX, y0, MK_LBUTTON | keys);
        Mouse(WM_MOUSEMOVE, x1, y1, MK_LBUTTON | keys);
        Mouse(WM_LBUTTONUP, x1, y1, keys);
    }
    void Wheel(short delta, WPARAM keys)
    {
        // The wheel delta is the high word and the key flags the low word. Going through WORD
        // keeps the 16 bits of a negative delta from spilling over.
        m_chart.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(delta)), MAKELPARAM(100, 100));
    }
    void Key(UINT vk, bool shift = false)
    {
        // A sent key message does not change the thread's key state, so Shift is set by hand.
        // Starting from the current state keeps other keys as the caller left them, such as a Ctrl
        // set beforehand.
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        // The high bit of a key's byte means it is down.
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        m_chart.SendMessage(WM_KEYDOWN, vk, 0);
        // Shift is let go again, or later clicks and keys on this thread would see it held.
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
    }
    // One flag per task in storage order, so a whole selection can be compared in a single
    // expectation.
    std::vector<bool> Selection() const
    {
        std::vector<bool> selected;
        for (int i = 0; i < m_storage->GetCount(); ++i)
            selected.push_back(m_storage->GetItem(i)->m_bSelected != FALSE);
        return selected;
    }

    // Declared before the chart so that it is destroyed after it: members go in reverse order, and
    // the chart has the owner as its parent.
    GanttOwner m_owner;
    CDARAGanttChart m_chart;
    // Borrowed from the chart in SetUp; the fixture never deletes it.
    CDARAGanttItemStorageBase* m_storage = nullptr;
};

}  // namespace

TEST_F(GanttInteraction, PressWithinThresholdOnlySelects)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 6));  // bar 72 .. 216, y 47 .. 59
    Layout();
    Mouse(WM_LBUTTONDOWN, 100, 53);
    EXPECT_EQ(m_chart.GetDragMode(), DARA_GANTT_DRAG_PRESSED);
    // Two pixels off in both directions is still a click.
    Mouse(WM_MOUSEMOVE, 102, 51);
    EXPECT_EQ(m_chart.GetDragMode(), DARA_GANTT_DRAG_PRESSED);
    Mouse(WM_LBUTTONUP, 102, 51, 0);
    EXPECT_EQ(m_chart.GetDragMode(), DARA_GANTT_DRAG_NONE);
    EXPECT_TRUE(a->m_bSelected);
    EXPECT_EQ(a->m_dtStart, D(2024, 3, 4));
    EXPECT_EQ(m_chart.GetFocusItem(), a);

    Mouse(WM_LBUTTONDOWN, 100, 53);
    // The third pixel turns the press into a move, and from there the chart must hold the mouse to
    // follow it outside its window.
    Mouse(WM_MOUSEMOVE, 103, 53);
    EXPECT_EQ(m_chart.GetDragMode(), DARA_GANTT_DRAG_MOVE);
    EXPECT_EQ(::GetCapture(), m_chart.GetSafeHwnd());
    // Ends the drag without a release, and must give the capture back too.
    m_chart.SendMessage(WM_CANCELMODE);
    EXPECT_NE(::GetCapture(), m_chart.GetSafeHwnd());
}

TEST_F(GanttInteraction, DragMovesSelectedTasksByWholeDays)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 6));
    CDARAGanttItem* b = Add(D(2024, 3, 5), D(2024, 3, 6, 12));
    CDARAGanttItem* c = Add(D(2024, 3, 4, 6), D(2024, 3, 5));
    Layout();
    Mouse(WM_LBUTTONDOWN, 100, 53);
    Mouse(WM_LBUTTONUP, 100, 53, 0);
    Mouse(WM_LBUTTONDOWN, 100, 99, MK_LBUTTON | MK_SHIFT);  // c, the range a .. c
    Mouse(WM_LBUTTONUP, 100, 99, MK_SHIFT);
    // The next press lands on a bar that is already selected and without a modifier. It must leave
    // the group whole, or only b would move.
    ASSERT_EQ(Selection(), (std::vector<bool>{true, true, true}));
    m_owner.notices.clear();

    // 75 pixels are a day and an hour: each task lands on a day boundary
    // with its duration kept.
    Drag(160, 76, 235, 76);  // pressed on b, one of the three
    // At 20 minutes a pixel the offset is 25 hours. b would run from 6 March 01:00 to 7 March
    // 13:00; its start is 1 hour from a boundary and its finish 11, so the start snaps to 6 March
    // and the finish follows 36 hours later. For c the finish, 6 March 01:00, is the nearer end,
    // and the start is counted back 18 hours from it.
    EXPECT_EQ(a->m_dtStart, D(2024, 3, 5));
    EXPECT_EQ(a->m_dtFinish, D(2024, 3, 7));
    EXPECT_EQ(b->m_dtStart, D(2024, 3, 6));
    EXPECT_EQ(b->m_dtFinish, D(2024, 3, 7, 12));
    EXPECT_EQ(c->m_dtStart, D(2024, 3, 5, 6));  // its finish was nearer a boundary
    EXPECT_EQ(c->m_dtFinish, D(2024, 3, 6));
    EXPECT_EQ(Selection(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(m_chart.GetDragMode(), DARA_GANTT_DRAG_NONE);
    // The owner is asked once for each selected task, not once for the drag.
    EXPECT_EQ(m_owner.Count(VUZU_GANTT_ITEM_MOVING), 3);
    int changes = 0;
    for (const Notice& notice : m_owner.notices)
        changes += notice.message == VUZU_NM_GANTT_STORAGECHANGED && notice.nAction == 4;
    EXPECT_EQ(changes, 3);  // the storage's notices reach the owner too
}

TEST_F(GanttInteraction, OwnerRefusesOrAdjustsAMove)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 6));
    CDARAGanttItem* b = Add(D(2024, 3, 5), D(2024, 3, 7));
    a->SetSelected(TRUE);
    b->SetSelected(TRUE);
    Layout();
    // The reply is called for each task in turn. Returning 1 leaves that task where it was;
    // returning 0 accepts the dates in the structure, including any the owner has just changed.
    m_owner.replies[VUZU_GANTT_ITEM_MOVING] = [a](WPARAM, LPARAM lParam) -> LRESULT {
        auto* info = reinterpret_cast<CDARAGanttItemMoveInfo*>(lParam);
        if (info->pItem == a)
            return 1;
        info->dtNewFinish = info->dtNewFinish + COleDateTimeSpan(0, 6, 0, 0);
        return 0;
    };
    Drag(100, 53, 172, 53);
    // 72 pixels are exactly one day. Refusing a, the very bar that was pressed, does not hold b
    // back.
    EXPECT_EQ(a->m_dtStart, D(2024, 3, 4));
    EXPECT_EQ(a->m_dtFinish, D(2024, 3, 6));
    EXPECT_EQ(b->m_dtStart, D(2024, 3, 6));
    // The move alone gives 8 March 00:00 and the owner adds six hours. The chart takes the owner's
    // date as it is and does not snap it again.
    EXPECT_EQ(b->m_dtFinish, D(2024, 3, 8, 6));
}

TEST_F(GanttInteraction, OwnerRemovingTasksDuringAMove)
{
    for (int i = 0; i < 3; ++i)
        Add(D(2024, 3, 4), D(2024, 3, 6))->SetSelected(TRUE);
    Layout();
    // Asked about the last task, the owner removes all three.
    m_owner.replies[VUZU_GANTT_ITEM_MOVING] = [this](WPARAM, LPARAM) -> LRESULT {
        // This runs inside the chart's own loop over the selected tasks, so the tasks it was about
        // to handle disappear under it.
        m_storage->RemoveAll();
        return 1;
    };
    Drag(100, 53, 172, 53);
    EXPECT_EQ(m_storage->GetCount(), 0);
    // A single question shows that the loop notices the emptied storage and does not go on to the
    // other two tasks.
    EXPECT_EQ(m_owner.Count(VUZU_GANTT_ITEM_MOVING), 1);
}

// A removed task's bar is gone for the mouse at once, not at the next
// paint: a press there is a press on the empty chart, and the tasks left
// keep their bars.
TEST_F(GanttInteraction, RemovedTaskIsNoLongerUnderThePointer)
{
    Add(D(2024, 3, 4), D(2024, 3, 6));  // bar 72 .. 216, y 47 .. 59
    CDARAGanttItem* kept = Add(D(2024, 3, 5), D(2024, 3, 7));  // the next row, from x 144
    Layout();
    ASSERT_NE(m_chart.HitTestItem(100, 53), nullptr);
    // There is deliberately no Layout after this: the bar has to vanish from hit testing through
    // the removal alone.
    m_storage->RemoveItems(0, 0);
    EXPECT_EQ(m_chart.HitTestItem(100, 53), nullptr);
    Mouse(WM_MOUSEMOVE, 100, 53, 0);
    EXPECT_EQ(m_chart.GetHotItem(), nullptr);
    Mouse(WM_LBUTTONDOWN, 100, 53);
    Mouse(WM_LBUTTONUP, 100, 53, 0);
    EXPECT_EQ(m_owner.Count(VUZU_GANTT_ITEM_CLICK), 0);
    // With no bar under it, the same point counts as a click on the chart, and the owner is told
    // that instead of an item click.
    EXPECT_EQ(m_owner.Count(VUZU_GANTT_CHART_CLICK), 1);
    EXPECT_FALSE(kept->m_bSelected);
    m_chart.SendMessage(WM_PAINT);
    // The kept task has moved up from the second row, y 65 .. 88, to the first. Its bar starts at
    // x 144, hence the probe at 150 and no longer at 100.
    EXPECT_EQ(m_chart.HitTestItem(150, 53), kept);  // laid out again in the first row
}

TEST_F(GanttInteraction, ResizeByTheRightEdge)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 6));  // bar 72 .. 216
    Layout();
    CDARAGanttItem* hit = nullptr;
    // The edge is the last four pixels of the bar: with the right side at 216, x 212 is in and 211
    // is not. The out parameter is set apart from the result: inside the bar it names the task
    // although the answer is no, and off the bars it becomes null.
    EXPECT_FALSE(m_chart.IsOverResizeEdge(211, 53, &hit));
    EXPECT_EQ(hit, a);
    EXPECT_TRUE(m_chart.IsOverResizeEdge(212, 53, &hit));
    EXPECT_FALSE(m_chart.IsOverResizeEdge(400, 53, &hit));
    EXPECT_EQ(hit, nullptr);

    Drag(214, 53, 291, 53);  // a day and 1:40 more, snapped to the day
    EXPECT_EQ(a->m_dtStart, D(2024, 3, 4));
    EXPECT_EQ(a->m_dtFinish, D(2024, 3, 7));
    // Resizing does not put the question that moving puts to the owner.
    EXPECT_EQ(m_owner.Count(VUZU_GANTT_ITEM_MOVING), 0);

    // The bar now ends at x 288, so the press at 284 is on the first pixel of its new edge.
    Layout();
    // 264 pixels to the left are 3 days and 16 hours, which would put the finish at 3 March 08:00,
    // before the start.
    Drag(284, 53, 20, 53);  // past the start: nothing changes
    EXPECT_EQ(a->m_dtStart, D(2024, 3, 4));
    EXPECT_EQ(a->m_dtFinish, D(2024, 3, 7));
}

TEST_F(GanttInteraction, NarrowBarHasNoResizeEdge)
{
    // 11 pixels wide (3 h 40 min), then 12 (4 h).
    CDARAGanttItem* narrow = Add(D(2024, 3, 4), D(2024, 3, 4, 3, 40));
    CDARAGanttItem* wide = Add(D(2024, 3, 4), D(2024, 3, 4, 4));
    Layout();
    // 220 minutes at 20 a pixel give 11 pixels, 240 minutes give 12. The widths are asserted first
    // because the edge checks below mean nothing at any other scale.
    ASSERT_EQ(m_chart.GetItemBarRect(narrow).Width(), 11);
    ASSERT_EQ(m_chart.GetItemBarRect(wide).Width(), 12);
    // x 82 is the last pixel of the narrow bar, 72 .. 83, and still no edge: a bar under 12 pixels
    // can only be moved. The wide bar ends at 84, so its edge starts at 80.
    EXPECT_FALSE(m_chart.IsOverResizeEdge(82, 53, nullptr));
    EXPECT_TRUE(m_chart.IsOverResizeEdge(80, 76, nullptr));
    EXPECT_FALSE(m_chart.IsOverResizeEdge(79, 76, nullptr));
}

// Every drag from a bar past the threshold moves the selected tasks:
// whether it starts on the line between done and not done, or goes up or
// down onto another bar.
TEST_F(GanttInteraction, EveryDragFromABarMovesIt)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 6), 0.5);  // done part ends at x 144, row y 42 .. 65
    CDARAGanttItem* b = Add(D(2024, 3, 5), D(2024, 3, 8));       // row y 65 .. 88, bar x 144 ..
    Layout();
    // Pressed exactly on the progress line and moved by one day: the dates change and the progress
    // does not.
    Drag(144, 53, 216, 53);
    EXPECT_EQ(a->m_dtStart, D(2024, 3, 5));
    EXPECT_EQ(a->m_dtFinish, D(2024, 3, 7));
    EXPECT_DOUBLE_EQ(a->m_dProgress, 0.5);

    Layout();
    Mouse(WM_LBUTTONDOWN, 200, 53);
    // Three pixels straight down cross the threshold as well; it is not only the sideways distance
    // that counts.
    Mouse(WM_MOUSEMOVE, 200, 56);
    EXPECT_EQ(m_chart.GetDragMode(), DARA_GANTT_DRAG_MOVE);
    // The release is over b's bar, 72 pixels right of the press. Only the sideways part matters: a
    // moves one more day, b stays, and no link is made between them.
    Mouse(WM_MOUSEMOVE, 272, 76);
    Mouse(WM_LBUTTONUP, 272, 76, 0);
    EXPECT_EQ(a->m_dtStart, D(2024, 3, 6));
    EXPECT_EQ(b->m_dtStart, D(2024, 3, 5));
    EXPECT_EQ(m_storage->FindLink(a, b), nullptr);
    EXPECT_EQ(m_owner.Count(VUZU_NM_GANTT_LINKADDED), 0);
    // One question for each of the two drags, since only a was selected.
    EXPECT_EQ(m_owner.Count(VUZU_GANTT_ITEM_MOVING), 2);
}

TEST_F(GanttInteraction, EscapeCancelsADrag)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 6));
    Layout();
    Mouse(WM_LBUTTONDOWN, 100, 53);
    Mouse(WM_MOUSEMOVE, 140, 53);
    Mouse(WM_MOUSEMOVE, 200, 53);
    ASSERT_EQ(m_chart.GetDragMode(), DARA_GANTT_DRAG_MOVE);
    // Counted from the press at x 100, not from x 140, where the drag was first recognised.
    EXPECT_EQ(m_chart.GetDragOffsetX(), 100);
    // Handed to PreTranslateMessage directly, because the message loop calls it and a sent message
    // would pass it by. TRUE means the key was used up.
    MSG escape{m_chart.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(m_chart.PreTranslateMessage(&escape));
    EXPECT_EQ(m_chart.GetDragMode(), DARA_GANTT_DRAG_NONE);
    EXPECT_EQ(m_chart.GetDragOffsetX(), 0);
    // The button is still down after Escape, so its release must find no drag left to apply.
    Mouse(WM_LBUTTONUP, 200, 53, 0);
    EXPECT_EQ(a->m_dtStart, D(2024, 3, 4));

    // The same while resizing.
    Mouse(WM_LBUTTONDOWN, 214, 53);
    Mouse(WM_MOUSEMOVE, 230, 53);
    ASSERT_EQ(m_chart.GetDragMode(), DARA_GANTT_DRAG_RESIZE);
    MSG msg{m_chart.GetSafeHwnd(), WM_SYSKEYDOWN, VK_MENU, 0};
    EXPECT_TRUE(m_chart.PreTranslateMessage(&msg));  // Alt opens no menu mid-drag
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    EXPECT_TRUE(m_chart.PreTranslateMessage(&msg));
    EXPECT_EQ(m_chart.GetDragMode(), DARA_GANTT_DRAG_NONE);
    Mouse(WM_LBUTTONUP, 230, 53, 0);
    EXPECT_EQ(a->m_dtFinish, D(2024, 3, 6));
}

// Another window taking the mouse ends a drag unapplied: a release that
// comes later changes nothing.
TEST_F(GanttInteraction, LostCaptureCancelsADrag)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 6));  // bar 72 .. 216, y 47 .. 59
    CDARAGanttItem* b = Add(D(2024, 3, 4), D(2024, 3, 6));  // y 70 .. 82
    Layout();
    // In each row, first crosses the threshold and last gives the distance. The time axis comes
    // last because dragging it shifts the bars, and the x positions of the other two cases would
    // no longer hit them.
    const struct {
        const char* name;
        CPoint press, first, last;
        int mode;
    } cases[] = {
        {"move", {100, 53}, {103, 53}, {200, 53}, DARA_GANTT_DRAG_MOVE},
        {"resize", {214, 53}, {217, 53}, {300, 53}, DARA_GANTT_DRAG_RESIZE},
        {"time axis", {100, 10}, {130, 10}, {160, 10}, DARA_GANTT_DRAG_TIMEAXIS},
    };
    for (const auto& c : cases) {
        const COleDateTime leftMost = m_chart.GetLeftMostTime();
        Mouse(WM_LBUTTONDOWN, c.press.x, c.press.y);
        Mouse(WM_MOUSEMOVE, c.first.x, c.first.y);
        Mouse(WM_MOUSEMOVE, c.last.x, c.last.y);
        ASSERT_EQ(m_chart.GetDragMode(), c.mode) << c.name;
        ASSERT_EQ(::GetCapture(), m_chart.GetSafeHwnd()) << c.name;
        // Taking the capture makes Windows send the chart WM_CAPTURECHANGED, which is what ends
        // the drag here.
        m_owner.SetCapture();
        EXPECT_EQ(m_chart.GetDragMode(), DARA_GANTT_DRAG_NONE) << c.name;
        ::ReleaseCapture();
        Mouse(WM_LBUTTONUP, c.last.x, c.last.y, 0);
        EXPECT_EQ(a->m_dtStart, D(2024, 3, 4)) << c.name;
        EXPECT_EQ(a->m_dtFinish, D(2024, 3, 6)) << c.name;
        EXPECT_EQ(m_storage->FindLink(a, b), nullptr) << c.name;
        // Moving and resizing change the task only on release, so losing the mouse leaves nothing
        // behind. The time axis scrolls while it is dragged, and that is not taken back.
        if (c.mode == DARA_GANTT_DRAG_TIMEAXIS) {
            EXPECT_NE(m_chart.GetLeftMostTime(), leftMost);  // what was dragged stays
        }
    }
}

TEST_F(GanttInteraction, DragFeedbackIsPaintedAndGoesWithEscape)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 6));  // bar 72 .. 216
    a->m_clrPrimary = RGB(0, 0, 200);
    Layout();
    uitest::DibCanvas canvas(640, 240);
    // Paints the client area into the canvas on request, so the pixels can be read without the
    // window being on screen.
    auto paint = [&] { m_chart.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT); };

    Mouse(WM_LBUTTONDOWN, 100, 53);
    Mouse(WM_MOUSEMOVE, 103, 53);
    Mouse(WM_MOUSEMOVE, 200, 53);  // the bar's shadow 100 pixels on
    paint();
    // The shadow covers x 172 .. 316 and the task's own bar ends at 216, so x 290 shows the shadow
    // alone.
    const COLORREF ghost = canvas.Pixel(290, 53);
    EXPECT_GT(GetBValue(ghost), GetRValue(ghost) + 60) << uitest::DescribeColor(ghost);  // see-through blue
    // The task's colour has no red in it, so red above 100 must come from the white background
    // shining through.
    EXPECT_GT(GetRValue(ghost), 100) << uitest::DescribeColor(ghost);
    // The task itself stays put (selected, so tinted by the selection).
    const COLORREF bar = canvas.Pixel(190, 53);
    EXPECT_GT(GetBValue(bar), GetGValue(bar) + 30) << uitest::DescribeColor(bar);
    MSG escape{m_chart.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    m_chart.PreTranslateMessage(&escape);
    paint();
    EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(290, 53), RGB(255, 255, 255), 4))
        << uitest::DescribeColor(canvas.Pixel(290, 53));
    Mouse(WM_LBUTTONUP, 200, 53, 0);
    EXPECT_EQ(a->m_dtStart, D(2024, 3, 4));
}

TEST_F(GanttInteraction, ReadOnlyChartDragsNothing)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 6));
    m_chart.SetReadOnly(TRUE);
    Layout();
    Drag(100, 53, 200, 53);
    EXPECT_EQ(a->m_dtStart, D(2024, 3, 4));
    // Read-only stops the move but not the selection that the press makes.
    EXPECT_TRUE(a->m_bSelected);
}

TEST_F(GanttInteraction, CtrlAndShiftClicks)
{
    Add(D(2024, 3, 4), D(2024, 3, 6));
    Add(D(2024, 3, 4), D(2024, 3, 6));
    Add(D(2024, 3, 4), D(2024, 3, 6));
    Add(D(2024, 3, 4), D(2024, 3, 6));
    Layout();
    const int y[] = {53, 76, 99, 122};
    auto click = [&](int row, WPARAM keys) {
        Mouse(WM_LBUTTONDOWN, 100, y[row], MK_LBUTTON | keys);
        Mouse(WM_LBUTTONUP, 100, y[row], keys);
    };
    click(1, 0);
    click(3, MK_CONTROL);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false, true}));
    // Ctrl on a selected task takes it out of the selection but still makes it the focus task. The
    // Shift click that follows depends on this: counted from row 3 it would select all four rows,
    // not just 0 and 1.
    click(1, MK_CONTROL);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false, true}));
    click(0, MK_SHIFT);  // from the focus task, row 1
    EXPECT_EQ(Selection(), (std::vector<bool>{true, true, false, false}));
    click(2, 0);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, true, false}));
    // The fourth row ends at y 134, so y 200 is below all tasks.
    Mouse(WM_LBUTTONDOWN, 600, 200);  // empty area clears
    Mouse(WM_LBUTTONUP, 600, 200, 0);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(GanttInteraction, ClicksReachTheOwnerWhichMayTakeThem)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 6));
    Layout();
    m_owner.replies[VUZU_GANTT_ITEM_CLICK] = [](WPARAM, LPARAM) -> LRESULT { return 1; };
    Mouse(WM_LBUTTONDOWN, 100, 53);
    Mouse(WM_LBUTTONUP, 100, 53, 0);
    EXPECT_FALSE(a->m_bSelected);  // the owner handled it
    // Press and release make one click. Its wParam below holds MK_LBUTTON, the key state of the
    // press, as the release was sent with 0.
    ASSERT_EQ(m_owner.Count(VUZU_GANTT_ITEM_CLICK), 1);
    EXPECT_EQ(m_owner.notices.front().lParam, reinterpret_cast<LPARAM>(a));
    EXPECT_EQ(m_owner.notices.front().wParam, static_cast<WPARAM>(MK_LBUTTON));

    m_owner.notices.clear();
    Mouse(WM_LBUTTONDBLCLK, 400, 150);
    Mouse(WM_LBUTTONDOWN, 300, 30);
    Mouse(WM_LBUTTONUP, 300, 30, 0);
    Mouse(WM_RBUTTONDOWN, 100, 53, MK_RBUTTON);
    // The header's press and release again count once. Asserted, not just expected, because the
    // lines below index into the vector.
    ASSERT_EQ(m_owner.notices.size(), 3u);
    EXPECT_EQ(m_owner.notices[0].message, VUZU_GANTT_CHART_DBLCLICK);
    // For the chart and the header lParam is the point in client coordinates; for a task it is the
    // task's pointer.
    EXPECT_EQ(m_owner.notices[0].lParam, MAKELPARAM(400, 150));
    EXPECT_EQ(m_owner.notices[1].message, VUZU_GANTT_HEADER_CLICK);
    EXPECT_EQ(m_owner.notices[1].lParam, MAKELPARAM(300, 30));
    EXPECT_EQ(m_owner.notices[2].message, VUZU_GANTT_ITEM_CLICK);
    EXPECT_EQ(m_owner.notices[2].wParam, static_cast<WPARAM>(MK_RBUTTON));
    EXPECT_TRUE(m_chart.IsNotificationMessage(VUZU_GANTT_SCALE_CHANGED, 0, 0));
    EXPECT_TRUE(m_chart.IsNotificationMessage(VUZU_NM_GANTT_LINKREMOVED, 0, 0));
    EXPECT_FALSE(m_chart.IsNotificationMessage(WM_USER + 5, 0, 0));
}

TEST_F(GanttInteraction, HeaderDragScrollsTheTimeAxis)
{
    Layout();
    Mouse(WM_LBUTTONDOWN, 300, 30);
    // The header needs no threshold: the press alone starts the drag.
    EXPECT_EQ(m_chart.GetDragMode(), DARA_GANTT_DRAG_TIMEAXIS);
    Mouse(WM_MOUSEMOVE, 264, 30);
    Mouse(WM_MOUSEMOVE, 228, 30);
    Mouse(WM_LBUTTONUP, 228, 30, 0);
    EXPECT_EQ(m_chart.GetDragMode(), DARA_GANTT_DRAG_NONE);
    // 72 pixels to the left bring a later day to the edge, from 3 to 4 March. Times are fractions
    // of a day in a double and the drag came in two steps, so a tolerance of about a tenth of a
    // second is allowed.
    EXPECT_NEAR(static_cast<DATE>(m_chart.GetLeftMostTime()), static_cast<DATE>(D(2024, 3, 4)), 1e-6);
}

TEST_F(GanttInteraction, CtrlWheelZoomsUnlessRefused)
{
    Layout();
    Wheel(120, MK_CONTROL);
    // One notch up goes from 20 to 15 minutes a pixel, one notch down goes back. The owner is
    // asked before the change and told after it.
    EXPECT_EQ(m_chart.GetTimeDelta(), COleDateTimeSpan(0, 0, 15, 0));
    ASSERT_EQ(m_owner.Count(VUZU_GANTT_SCALE_CHANGING), 1);
    EXPECT_EQ(m_owner.notices.front().wParam, static_cast<WPARAM>(1));
    EXPECT_EQ(m_owner.Count(VUZU_GANTT_SCALE_CHANGED), 1);
    Wheel(-120, MK_CONTROL);
    EXPECT_EQ(m_chart.GetTimeDelta(), COleDateTimeSpan(0, 0, 20, 0));

    m_owner.replies[VUZU_GANTT_SCALE_CHANGING] = [](WPARAM, LPARAM) -> LRESULT { return 1; };
    Wheel(-120, MK_CONTROL);
    EXPECT_EQ(m_chart.GetTimeDelta(), COleDateTimeSpan(0, 0, 20, 0));
    m_owner.replies.clear();

    m_chart.SetTimeDelta(COleDateTimeSpan(0, 0, 0, 30), TRUE);
    // Cleared so that the count of zero below speaks for the wheel alone.
    m_owner.notices.clear();
    Wheel(120, MK_CONTROL);
    // 30 seconds a pixel is the finest step and 12 hours the coarsest. At either end the wheel
    // leaves the scale alone, and at the fine end no change is reported.
    EXPECT_EQ(m_chart.GetTimeDelta(), COleDateTimeSpan(0, 0, 0, 30));
    EXPECT_EQ(m_owner.Count(VUZU_GANTT_SCALE_CHANGED), 0);
    m_chart.SetTimeDelta(COleDateTimeSpan(0, 12, 0, 0), TRUE);
    Wheel(-120, MK_CONTROL);
    EXPECT_EQ(m_chart.GetTimeDelta(), COleDateTimeSpan(0, 12, 0, 0));
}

// The wheel scrolls the rows; the keys are the window's default handling:
// they neither select tasks nor scroll nor zoom.
TEST_F(GanttInteraction, WheelScrollsTheRowsAndKeysChangeNothing)
{
    std::vector<CDARAGanttItem*> items;
    // Twenty rows of 23 pixels are 460 high, while only 198 pixels are left below the header, so
    // there is something to scroll.
    for (int i = 0; i < 20; ++i)
        items.push_back(Add(D(2024, 3, 4), D(2024, 3, 6)));
    Layout();
    Wheel(-240, 0);  // two lines down
    // The delta of one notch is 120, and each notch scrolls 20 pixels.
    EXPECT_EQ(m_chart.GetVerticalScrollPosition(), 40);
    Wheel(120, 0);
    EXPECT_EQ(m_chart.GetVerticalScrollPosition(), 20);
    Layout();

    const COleDateTime leftMost = m_chart.GetLeftMostTime();
    const COleDateTimeSpan delta = m_chart.GetTimeDelta();
    for (UINT vk : {VK_HOME, VK_DOWN, VK_END, VK_NEXT, VK_RIGHT})
        Key(vk);
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // Key sets only Shift, so Ctrl is put into the thread's state here, and Key carries it along.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    Key(VK_ADD);
    // Let go again so that no later test on this thread runs with Ctrl held.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(Selection(), std::vector<bool>(20, false));
    EXPECT_EQ(m_chart.GetVerticalScrollPosition(), 20);
    EXPECT_EQ(m_chart.GetLeftMostTime(), leftMost);
    EXPECT_EQ(m_chart.GetTimeDelta(), delta);
}

TEST_F(GanttInteraction, TooltipTextOfATask)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 6), 0.255);
    a->m_strName = L"Export";
    CString text, description;
    ASSERT_TRUE(m_chart.GetItemTooltipText(a, text, description));
    // 25.5 percent is rounded up. With a name the percentage stands in brackets after it; without
    // one it stands alone, as checked below.
    EXPECT_STREQ(text, L"Export (26%)");
    const CString start = DARAGanttFormatDate(D(2024, 3, 4), L"Short");
    EXPECT_STREQ(description, start + L" - " + DARAGanttFormatDate(D(2024, 3, 6), L"Short"));
    a->m_strName.Empty();
    a->m_dtFinish = a->m_dtStart;  // a milestone
    ASSERT_TRUE(m_chart.GetItemTooltipText(a, text, description));
    EXPECT_STREQ(text, L"26%");
    // Start and finish are the same, so the date is given once and not as a range.
    EXPECT_STREQ(description, start);
}

// The tooltip asks for its text with the pointer over a bar, then over a
// day of the lower header.
TEST_F(GanttInteraction, TooltipTextUnderThePointer)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 6), 0.5);
    a->m_strName = L"Export";
    Layout();
    ASSERT_NE(m_chart.GetToolTip(), nullptr);
    // The request for text carries no position, so the real pointer is moved to the point before
    // asking.
    auto ask = [&](int x, int y) {
        CPoint screen(x, y);
        m_chart.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = m_chart.GetToolTip()->GetSafeHwnd();
        info.hdr.idFrom = 3;
        info.hdr.code = TTN_NEEDTEXTW;
        m_chart.SendMessage(WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&info));
        // The structure starts zeroed, so a null text pointer reads as an empty string. The text
        // is copied at once because its buffer is not the test's own.
        return CString(info.lpszText ? info.lpszText : L"");
    };
    CPoint probe;
    m_chart.ClientToScreen(&probe);
    ::SetCursorPos(probe.x + 100, probe.y + 53);
    ::GetCursorPos(&probe);
    m_chart.ScreenToClient(&probe);
    // Some sessions do not let a program place the pointer. Reading the position back finds that
    // out, and the test is skipped rather than failed.
    if (probe != CPoint(100, 53))
        GTEST_SKIP() << "the pointer cannot be placed here";
    EXPECT_STREQ(ask(100, 53), L"Export (50%)");
    // 5 March covers x 144 .. 216, and y 30 is in the lower header line, above the rows that start
    // at 42.
    EXPECT_STREQ(ask(150, 30), DARAGanttFormatDate(D(2024, 3, 5), L"Long"));
    EXPECT_STREQ(ask(400, 150), L"");
}

TEST_F(GanttInteraction, CursorAndHotTaskFollowThePointer)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 6));  // bar 72 .. 216
    Layout();
    Mouse(WM_MOUSEMOVE, 100, 53, 0);
    EXPECT_EQ(m_chart.GetHotItem(), a);
    Mouse(WM_MOUSEMOVE, 100, 150, 0);
    EXPECT_EQ(m_chart.GetHotItem(), nullptr);
    Mouse(WM_MOUSEMOVE, 100, 53, 0);
    // Without this message the task would stay hot after the pointer has left the window, as no
    // further move arrives.
    m_chart.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(m_chart.GetHotItem(), nullptr);

    // The cursor is cleared before WM_SETCURSOR is sent, so one left over from an earlier call
    // cannot pass for the chart's answer.
    auto cursorAt = [&](int x, int y) -> HCURSOR {
        CPoint screen(x, y);
        m_chart.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        ::SetCursor(nullptr);
        m_chart.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_chart.GetSafeHwnd()),
                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    };
    CPoint probe(0, 0);
    m_chart.ClientToScreen(&probe);
    ::SetCursorPos(probe.x + 214, probe.y + 53);
    ::GetCursorPos(&probe);
    m_chart.ScreenToClient(&probe);
    if (probe != CPoint(214, 53))
        GTEST_SKIP() << "the pointer cannot be placed here";
    // x 214 is within the four edge pixels of the bar, 212 .. 216, and x 100 is in its body.
    EXPECT_EQ(cursorAt(214, 53), ::LoadCursorW(nullptr, IDC_SIZEWE));
    EXPECT_EQ(cursorAt(100, 53), ::LoadCursorW(nullptr, IDC_SIZEALL));
    m_chart.SetReadOnly(TRUE);
    EXPECT_NE(cursorAt(100, 53), ::LoadCursorW(nullptr, IDC_SIZEALL));
}

TEST(GanttEditing, SnapTimeTakesTheNearestBoundary)
{
    // A month is given as a span of 28 days, yet it snaps to calendar months: the fourth case
    // lands on 1 April.
    const COleDateTimeSpan month(28, 0, 0, 0), day(1, 0, 0, 0), hour(0, 1, 0, 0);
    struct Case {
        COleDateTime t;
        COleDateTimeSpan major, minor;
        COleDateTime expected;
    } cases[] = {
        {D(2024, 3, 5, 1), month, day, D(2024, 3, 5)},
        {D(2024, 3, 5, 13), month, day, D(2024, 3, 6)},
        {D(2024, 3, 5, 12), month, day, D(2024, 3, 5)},  // a tie: the earlier candidate
        {D(2024, 3, 31, 20), month, day, D(2024, 4, 1)},  // the month's end comes first
        {D(2024, 3, 5, 10, 20), day, hour, D(2024, 3, 5, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DARAGanttSnapTime(c.t, c.major, c.minor), c.expected) << c.t.Format();
}

TEST(GanttEditing, MovedAndResizedIntervals)
{
    const COleDateTimeSpan month(28, 0, 0, 0), day(1, 0, 0, 0);
    COleDateTime s, f;
    DARAGanttMovedInterval(D(2024, 3, 4, 6), D(2024, 3, 5), COleDateTimeSpan(0, 5, 0, 0), FALSE, month, day, s, f);
    EXPECT_EQ(s, D(2024, 3, 4, 11));  // no snapping: the exact offset
    EXPECT_EQ(f, D(2024, 3, 5, 5));
    // The moved start, 4 March 11:00, is 11 hours from midnight and the finish, 5 March 05:00,
    // only 5. The finish snaps back to 5 March, the start keeps 18 hours before it, and the move
    // comes to nothing.
    DARAGanttMovedInterval(D(2024, 3, 4, 6), D(2024, 3, 5), COleDateTimeSpan(0, 5, 0, 0), TRUE, month, day, s, f);
    EXPECT_EQ(s, D(2024, 3, 4, 6));  // the finish was nearer: back on midnight
    EXPECT_EQ(f, D(2024, 3, 5));

    // A date that no case could produce, to show that a refused resize leaves the output
    // untouched.
    COleDateTime finish = D(2000, 1, 1);
    // One day back puts the finish exactly on the start, and a length of zero is refused.
    EXPECT_FALSE(DARAGanttResizedFinish(D(2024, 3, 4), D(2024, 3, 5), COleDateTimeSpan(-1, 0, 0, 0), FALSE, month,
                                        day, finish));
    EXPECT_EQ(finish, D(2000, 1, 1));
    // Unsnapped, the finish would be 4 March 09:00, three hours after the start and valid.
    // Snapped, it is midnight, before the 06:00 start. The check has to come after the snapping.
    EXPECT_FALSE(DARAGanttResizedFinish(D(2024, 3, 4, 6), D(2024, 3, 5), COleDateTimeSpan(0, -15, 0, 0), TRUE,
                                        month, day, finish));  // snaps back onto the start's day
    // 30 hours on is 6 March 06:00, which snaps to 6 March.
    EXPECT_TRUE(DARAGanttResizedFinish(D(2024, 3, 4), D(2024, 3, 5), COleDateTimeSpan(0, 30, 0, 0), TRUE, month, day,
                                       finish));
    EXPECT_EQ(finish, D(2024, 3, 6));
}

TEST(GanttEditing, ZoomSteps)
{
    EXPECT_EQ(DARAGanttZoomStep(DARAGanttZoomInStep(COleDateTimeSpan(0, 0, 20, 0))), COleDateTimeSpan(0, 0, 15, 0));
    // The two ends differ: zooming in at the finest step returns that step again, while zooming
    // out at the coarsest returns -1.
    EXPECT_EQ(DARAGanttZoomStep(DARAGanttZoomInStep(COleDateTimeSpan(0, 0, 0, 30))), COleDateTimeSpan(0, 0, 0, 30));
    // A scale between two steps goes to the next finer one, here from 25 to 20 minutes.
    EXPECT_EQ(DARAGanttZoomStep(DARAGanttZoomInStep(COleDateTimeSpan(0, 0, 25, 0))), COleDateTimeSpan(0, 0, 20, 0));
    // Two days a pixel is beyond the coarsest step, and zooming in from there finds no step
    // either. A caller has to check for -1 before asking for the span.
    EXPECT_EQ(DARAGanttZoomInStep(COleDateTimeSpan(2, 0, 0, 0)), -1);
    EXPECT_EQ(DARAGanttZoomStep(DARAGanttZoomOutStep(COleDateTimeSpan(0, 0, 20, 0))), COleDateTimeSpan(0, 0, 30, 0));
    EXPECT_EQ(DARAGanttZoomOutStep(COleDateTimeSpan(0, 12, 0, 0)), -1);
}
