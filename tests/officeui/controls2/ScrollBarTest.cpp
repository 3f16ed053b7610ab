// The owner-drawn scroll bar: thumb and position arithmetic, layout and
// painting order, hit testing, pressing, dragging and value changes, on a
// real child scroll bar under a look that draws scroll bars.
#include "officeui/controls/DARAScrollBar.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

using controls_test::CScrollDrawingLook;
using controls_test::DrawnPart;
using controls_test::RecordingHost;
using controls_test::ScrollLookScope;

namespace {

SCROLLINFO Info(int nMin, int nMax, UINT nPage, int nPos)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = nMin;
    si.nMax = nMax;
    si.nPage = nPage;
    si.nPos = nPos;
    return si;
}

struct ThumbCase {
    const char* name;
    int length;  // of the bar along its axis
    int nMin, nMax;
    UINT nPage;
    int nPos;
    int start, end;  // expected thumb along the axis; 0, 0 for none
};

// For a bar of 200 the track is 200 - 2 * 17 = 166. A page of 10 out of 100 values gives a thumb
// of 16.6, rounded to 17, and leaves 149 to travel over 99 - 0 - 10 + 1 = 90 positions. Position
// 45 is then 74.5, rounded up to 75, so the thumb runs from 17 + 75 = 92 to 109. One value in the
// range and a page of 1 fill the track, 17 to 183.
TEST(ScrollBarArithmetic, ThumbRectangleTable)
{
    // Arrows of 17 pixels.
    const ThumbCase cases[] = {
        {"at the start", 200, 0, 99, 10, 0, 17, 34},
        {"at the end", 200, 0, 99, 10, 90, 166, 183},
        {"in the middle", 200, 0, 99, 10, 45, 92, 109},
        {"page 0 is an arrow-long thumb", 200, 0, 99, 0, 100, 166, 183},
        {"a tiny page is raised to 8", 200, 0, 99, 1, 0, 17, 25},
        {"an offset range", 200, 50, 149, 10, 95, 92, 109},
        {"travel of 4 pixels", 38, 0, 99, 10, 0, 0, 0},
        {"a page longer than the travel", 200, 0, 99, 200, 0, 0, 0},
        {"an empty range with a page", 200, 5, 5, 1, 5, 17, 183},
    };
    for (const ThumbCase& c : cases) {
        for (BOOL horz : {TRUE, FALSE}) {
            SCOPED_TRACE(std::string(c.name) + (horz ? " (horizontal)" : " (vertical)"));
            const CRect bar = horz ? CRect(0, 0, c.length, 17) : CRect(0, 0, 17, c.length);
            const CRect thumb = CDARAScrollBar::CalcThumbRect(bar, horz, 17, Info(c.nMin, c.nMax, c.nPage, c.nPos));
            // No row has a thumb at 0, since the first arrow lies there, so 0, 0 can stand for
            // none.
            if (c.start == 0 && c.end == 0) {
                EXPECT_TRUE(thumb.IsRectEmpty());
                continue;
            }
            EXPECT_EQ(c.start, horz ? thumb.left : thumb.top);
            EXPECT_EQ(c.end, horz ? thumb.right : thumb.bottom);
            EXPECT_EQ(0, horz ? thumb.top : thumb.left);  // fills the bar across
            EXPECT_EQ(17, horz ? thumb.bottom : thumb.right);
        }
    }
}

// The reverse calculation: the offset runs over high - low = 149 pixels and the position over 90
// steps, so 74 gives 74 * 90 / 149 = 44.7, rounded to 45. An offset outside the travel is clamped
// to it, which is why -20 yields the minimum 10. For a range 3 to 5 with a page of 10 the span is
// 5 - 3 - 10 + 1 = -7, and the answer is 0 rather than the minimum 3.
TEST(ScrollBarArithmetic, PositionFromThumbTable)
{
    struct Case {
        const char* name;
        int offset, low, high;
        SCROLLINFO si;
        int pos;
    } const cases[] = {
        {"start", 0, 17, 166, Info(0, 99, 10, 0), 0},
        {"end", 149, 17, 166, Info(0, 99, 10, 0), 90},
        {"rounds to nearest", 74, 17, 166, Info(0, 99, 10, 0), 45},
        {"beyond the end is clamped", 200, 17, 166, Info(0, 99, 10, 0), 90},
        {"before the start is clamped", -20, 17, 166, Info(10, 99, 10, 0), 10},
        {"zero travel gives the minimum", 5, 40, 40, Info(7, 99, 10, 0), 7},
        {"a negative span gives 0", 5, 17, 166, Info(3, 5, 10, 0), 0},
        {"page 0", 149, 17, 166, Info(0, 99, 0, 0), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pos, CDARAScrollBar::CalcPosFromThumb(c.offset, c.low, c.high, c.si));
    }
}

// A horizontal bar of 200 x 17 at (10, 10) of a recording host, drawn by
// the scroll-drawing look.
class ScrollBarWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The arrow length is a system setting, so the window tests calculate with it instead of
        // the 17 of the tables.
        m_arrow = ::GetSystemMetrics(SM_CXHSCROLL);
        ASSERT_TRUE(m_bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 10, 210, 27), m_host.Wnd(), 77));
        SCROLLINFO si = Info(0, 99, 10, 0);
        m_bar.SetScrollInfo(&si, FALSE);
        m_bar.UpdateWindow();
        // Creation and the first paint can leave records in both lists. They have to be finished
        // before the lists are cleared, or they would show up in the test.
        uitest::PumpPending();
        Parts().clear();
        m_host.Log().clear();
    }
    static std::vector<DrawnPart>& Parts() { return CScrollDrawingLook::Parts(); }
    void Repaint()
    {
        Parts().clear();
        m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    // A client point's screen coordinates.
    CPoint Screen(int x, int y)
    {
        CPoint pt(x, y);
        m_bar.ClientToScreen(&pt);
        return pt;
    }
    void Send(UINT msg, UINT flags, int x, int y) { m_bar.SendMessage(msg, flags, MAKELPARAM(x, y)); }
    // Lists the scroll codes of the whole test so far, so the counts grow from check to check. The
    // parent finds out which bar scrolled from the handle in lParam, which is checked along the
    // way.
    std::vector<int> ScrollCodes()
    {
        std::vector<int> codes;
        for (const auto& m : m_host.Of(WM_HSCROLL)) {
            EXPECT_EQ(reinterpret_cast<LPARAM>(m_bar.GetSafeHwnd()), m.lParam);
            codes.push_back(LOWORD(m.wParam));
        }
        return codes;
    }

    // First among the members: the look is in place before the bar is created and outlasts it.
    ScrollLookScope m_look;
    RecordingHost m_host;
    CDARAScrollBar m_bar;
    int m_arrow = 17;
};

TEST_F(ScrollBarWindow, PaintsArrowsThumbAndPageAreasInOrder)
{
    SCROLLINFO si = Info(0, 99, 10, 45);
    m_bar.SetScrollInfo(&si, FALSE);
    Repaint();
    ASSERT_EQ(5u, Parts().size());
    // Kind 1 is an arrow, 2 the thumb and 0 a page area. The flag tells the one at the low end of
    // a pair from the other and stays FALSE for the thumb.
    const int kinds[] = {1, 1, 2, 0, 0};
    const BOOL firsts[] = {TRUE, FALSE, FALSE, TRUE, FALSE};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(kinds[i], Parts()[i].kind) << i;
        EXPECT_EQ(firsts[i], Parts()[i].first) << i;
        EXPECT_FALSE(Parts()[i].disabled) << i;
    }
    EXPECT_EQ(CRect(0, 0, m_arrow, 17), Parts()[0].rect);
    EXPECT_EQ(CRect(200 - m_arrow, 0, 200, 17), Parts()[1].rect);
    const CRect thumb = Parts()[2].rect;
    EXPECT_EQ(CRect(m_arrow, 0, thumb.left, 17), Parts()[3].rect);
    EXPECT_EQ(CRect(thumb.right, 0, 200 - m_arrow, 17), Parts()[4].rect);
}

TEST_F(ScrollBarWindow, OwnerDrawStyleSendsFiveRecordsToTheOwner)
{
    std::vector<std::pair<int, BOOL>> records;
    m_host.m_handler = [&](UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
        if (msg != DARAGetDrawScrollBarMessage())
            return FALSE;
        auto* info = reinterpret_cast<CDARAScrollBarDrawInfo*>(lp);
        EXPECT_EQ(77u, wp);
        EXPECT_EQ(&m_bar, info->pBar);
        EXPECT_TRUE(info->bHorz);
        records.emplace_back(info->nKind, info->bFirst);
        *result = 0;
        return TRUE;
    };
    m_bar.SetVisualStyle(CDARAScrollBar::StyleOwnerDraw);
    SCROLLINFO si = Info(0, 99, 10, 45);
    m_bar.SetScrollInfo(&si, FALSE);
    Repaint();
    EXPECT_TRUE(Parts().empty());  // the look draws nothing
    const std::vector<std::pair<int, BOOL>> expected = {{1, TRUE}, {1, FALSE}, {2, FALSE}, {0, TRUE}, {0, FALSE}};
    EXPECT_EQ(expected, records);
}

TEST_F(ScrollBarWindow, PageZeroIsDrawnDisabledWithTheWholeTrack)
{
    SCROLLINFO si = Info(0, 99, 0, 50);
    m_bar.SetScrollInfo(&si, FALSE);
    Repaint();
    ASSERT_EQ(3u, Parts().size());
    EXPECT_TRUE(Parts()[0].disabled);
    EXPECT_TRUE(Parts()[1].disabled);
    EXPECT_EQ(0, Parts()[2].kind);
    EXPECT_TRUE(Parts()[2].disabled);
    EXPECT_EQ(CRect(m_arrow, 0, 200 - m_arrow, 17), Parts()[2].rect);
    // The hit test still finds the arrow-long thumb.
    const int thumbStart = m_arrow + ::MulDiv(200 - 2 * m_arrow - m_arrow, 50, 100);
    EXPECT_EQ(CDARAScrollBar::PartThumb, m_bar.HitTest(Screen(thumbStart + 2, 8)));
}

TEST_F(ScrollBarWindow, ShortBarGetsHalfLengthArrowsAndNoThumb)
{
    // Two full arrows would need more than 30 pixels (34 at 17 each), so they share the length, 15
    // each.
    m_bar.MoveWindow(10, 10, 30, 17);
    Repaint();
    // Two arrows and nothing between them: the track is empty.
    ASSERT_EQ(2u, Parts().size());
    EXPECT_EQ(CRect(0, 0, 15, 17), Parts()[0].rect);
    EXPECT_EQ(CRect(15, 0, 30, 17), Parts()[1].rect);
    EXPECT_EQ(1, Parts()[1].kind);
}

TEST_F(ScrollBarWindow, HitTestFindsEveryPart)
{
    SCROLLINFO si = Info(0, 99, 10, 45);
    m_bar.SetScrollInfo(&si, FALSE);
    const CRect thumb = CDARAScrollBar::CalcThumbRect(CRect(0, 0, 200, 17), TRUE, m_arrow, si);
    // A rectangle's right edge is exclusive: thumb.left is still the thumb, thumb.right already
    // the page area behind it. The last two points lie outside the bar, below it and to its left.
    struct Case {
        int x, y, part;
    } const cases[] = {
        {2, 8, CDARAScrollBar::PartFirstArrow},
        {198, 8, CDARAScrollBar::PartSecondArrow},
        {thumb.left, 8, CDARAScrollBar::PartThumb},
        {thumb.left - 1, 8, CDARAScrollBar::PartPageBefore},
        {thumb.right, 8, CDARAScrollBar::PartPageAfter},
        {100, 30, CDARAScrollBar::PartNone},
        {-3, 8, CDARAScrollBar::PartNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.part, m_bar.HitTest(Screen(c.x, c.y))) << c.x << "," << c.y;
    // With both arrows disabled the bar is not divided any more, so a point that lay on the thumb
    // now reports the track as a whole.
    m_bar.EnableScrollBar(ESB_DISABLE_BOTH);
    EXPECT_EQ(CDARAScrollBar::PartTrack, m_bar.HitTest(Screen(100, 8)));
}

TEST_F(ScrollBarWindow, HoldingAnArrowScrollsAtOnceThenOnTheTimers)
{
    Send(WM_MOUSEMOVE, 0, 2, 8);
    EXPECT_EQ(CDARAScrollBar::PartFirstArrow, m_bar.GetHotPart());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 2, 8);
    EXPECT_EQ(CDARAScrollBar::PartFirstArrow, m_bar.GetPressedPart());
    EXPECT_EQ(m_bar.GetSafeHwnd(), ::GetCapture());
    EXPECT_EQ(std::vector<int>{SB_LINEUP}, ScrollCodes());
    // The first delay gives way to the repeat timer, which scrolls.
    m_bar.SendMessage(WM_TIMER, CDARAScrollBar::kFirstDelayTimer);
    EXPECT_EQ(1u, ScrollCodes().size());
    m_bar.SendMessage(WM_TIMER, CDARAScrollBar::kRepeatTimer);
    m_bar.SendMessage(WM_TIMER, CDARAScrollBar::kRepeatTimer);
    EXPECT_EQ(3u, ScrollCodes().size());
    // Off the arrow it pauses.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 100, 8);
    m_bar.SendMessage(WM_TIMER, CDARAScrollBar::kRepeatTimer);
    EXPECT_EQ(3u, ScrollCodes().size());
    Send(WM_LBUTTONUP, 0, 100, 8);
    EXPECT_EQ(CDARAScrollBar::PartNone, m_bar.GetPressedPart());
    EXPECT_NE(m_bar.GetSafeHwnd(), ::GetCapture());
    // The repeat timer no longer runs: a stray tick scrolls nothing.
    m_bar.SendMessage(WM_TIMER, CDARAScrollBar::kRepeatTimer);
    EXPECT_EQ(3u, ScrollCodes().size());
}

TEST_F(ScrollBarWindow, PageAreasScrollByPages)
{
    SCROLLINFO si = Info(0, 99, 10, 45);
    m_bar.SetScrollInfo(&si, FALSE);
    // At position 45 the thumb sits in the middle of the bar, so 30 is before it and 170 behind
    // it.
    for (int x : {30, 170}) {
        Send(WM_MOUSEMOVE, 0, x, 8);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, x, 8);
        Send(WM_LBUTTONUP, 0, x, 8);
    }
    EXPECT_EQ((std::vector<int>{SB_PAGEUP, SB_PAGEDOWN}), ScrollCodes());
}

TEST_F(ScrollBarWindow, DraggingTheThumbReportsPositionsAndSnapsBackFarAway)
{
    SCROLLINFO si = Info(0, 99, 10, 0);
    m_bar.SetScrollInfo(&si, FALSE);
    const CRect thumb = CDARAScrollBar::CalcThumbRect(CRect(0, 0, 200, 17), TRUE, m_arrow, si);
    // The grip is 3 pixels inside the thumb. Moves are measured from there, so x0 plus an offset
    // moves the thumb by that offset.
    const int x0 = thumb.left + 3;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, x0, 8);
    ASSERT_EQ(CDARAScrollBar::PartThumb, m_bar.GetPressedPart());
    ASSERT_EQ(1u, m_host.Of(WM_HSCROLL).size());
    EXPECT_EQ(SB_THUMBTRACK, LOWORD(m_host.Of(WM_HSCROLL)[0].wParam));
    EXPECT_EQ(0, HIWORD(m_host.Of(WM_HSCROLL)[0].wParam));

    // Half-way along the travel.
    const int travel = 200 - 2 * m_arrow - thumb.Width();
    Send(WM_MOUSEMOVE, MK_LBUTTON, x0 + travel / 2, 8);
    auto moves = m_host.Of(WM_HSCROLL);
    ASSERT_EQ(2u, moves.size());
    const int half = HIWORD(moves[1].wParam);
    EXPECT_EQ(CDARAScrollBar::CalcPosFromThumb(travel / 2, 0, travel, si), half);
    // The parent reads the dragged position as the track position.
    SCROLLINFO read{};
    // The message has 16 bits for the position; a parent that needs the full value asks the bar
    // for it during the drag.
    read.cbSize = sizeof(read);
    read.fMask = SIF_TRACKPOS;
    ASSERT_TRUE(::GetScrollInfo(m_bar.GetSafeHwnd(), SB_CTL, &read));
    EXPECT_EQ(half, read.nTrackPos);

    // Beyond the end the thumb stops at the last place.
    Send(WM_MOUSEMOVE, MK_LBUTTON, x0 + 500, 8);
    EXPECT_EQ(90, HIWORD(m_host.Of(WM_HSCROLL).back().wParam));
    // 150 pixels across the bar: back at the start.
    Send(WM_MOUSEMOVE, MK_LBUTTON, x0 + 500, 8 + 150);
    EXPECT_EQ(0, HIWORD(m_host.Of(WM_HSCROLL).back().wParam));
    // Nearer again: it follows the cursor.
    Send(WM_MOUSEMOVE, MK_LBUTTON, x0 + travel / 2, 8 + 149);
    EXPECT_EQ(half, HIWORD(m_host.Of(WM_HSCROLL).back().wParam));
    Send(WM_LBUTTONUP, 0, x0, 8);
    EXPECT_EQ(CDARAScrollBar::PartNone, m_bar.GetPressedPart());
}

TEST_F(ScrollBarWindow, ValueChangesRepaintOnlyWhenSomethingVisibleChanged)
{
    // The steps share one bar and build on each other, so their order matters: "same info" repeats
    // the range 0 to 60, page 10 and position 41 that the steps before it left. Position 41
    // survives the range 0 to 50 because the last position there is 50 - 10 + 1 = 41.
    struct Step {
        const char* name;
        std::function<void()> act;
        bool repaints;
    } const steps[] = {
        {"same position", [&] { m_bar.SetScrollPos(0, TRUE); }, false},
        {"new position", [&] { m_bar.SetScrollPos(40, TRUE); }, true},
        {"new position without redraw", [&] { m_bar.SetScrollPos(41, FALSE); }, false},
        {"range, never", [&] { m_bar.SendMessage(SBM_SETRANGE, 0, 50); }, false},
        {"same range with redraw", [&] { m_bar.SendMessage(SBM_SETRANGEREDRAW, 0, 50); }, false},
        {"new range with redraw", [&] { m_bar.SendMessage(SBM_SETRANGEREDRAW, 0, 60); }, true},
        {"same info", [&] { SCROLLINFO si = Info(0, 60, 10, 41); m_bar.SetScrollInfo(&si, TRUE); }, false},
        {"new page", [&] { SCROLLINFO si = Info(0, 60, 12, 41); m_bar.SetScrollInfo(&si, TRUE); }, true},
        {"arrows disabled", [&] { m_bar.EnableScrollBar(ESB_DISABLE_LTUP); }, true},
        {"same arrows", [&] { m_bar.EnableScrollBar(ESB_DISABLE_LTUP); }, false},
    };
    for (const Step& s : steps) {
        Parts().clear();
        s.act();
        // The list is read right after the call, so a due repaint must be done inside it; an area
        // merely marked for painting would count as none.
        EXPECT_EQ(s.repaints, !Parts().empty()) << s.name;
    }
    EXPECT_EQ(41, m_bar.GetScrollPos());
}

TEST_F(ScrollBarWindow, StandardStyleLeavesEverythingToTheStandardControl)
{
    m_bar.SetVisualStyle(CDARAScrollBar::StyleStandard);
    EXPECT_FALSE(m_bar.IsCustom());
    Repaint();
    EXPECT_TRUE(Parts().empty());
    m_bar.SendMessage(WM_TIMER, CDARAScrollBar::kRepeatTimer);
    EXPECT_TRUE(m_host.Of(WM_HSCROLL).empty());
}

TEST(ScrollBarLook, BaseLookKeepsTheStandardScrollBar)
{
    // The style still asks for the look, but the base look draws no scroll bars; IsCustom
    // therefore depends on both.
    CDARAVisualManager::ChangeVisualManager(nullptr);
    RecordingHost host;
    CDARAScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 17, 200), host.Wnd(), 5));
    EXPECT_FALSE(bar.IsCustom());
    EXPECT_EQ(CDARAScrollBar::StyleVisualManager, bar.GetVisualStyle());
}

TEST(ScrollBarLifetime, AutoDeleteFreesTheObjectWithItsWindow)
{
    RecordingHost host;
    auto* bar = new CDARAScrollBar;
    bar->SetAutoDelete(TRUE);
    ASSERT_TRUE(bar->Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 100, 17), host.Wnd(), 6));
    // The handle is kept because the object is gone once its window is destroyed and may not be
    // touched after that.
    const HWND hwnd = bar->GetSafeHwnd();
    ::DestroyWindow(hwnd);
    // The handle map no longer knows the object.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hwnd));
}

}  // namespace

TEST_F(ScrollBarWindow, AStandardBarLeavesCancelModeToTheSystem)
{
    m_bar.SetVisualStyle(CDARAScrollBar::StyleStandard);
    // The pointer over the middle of the bar, where the custom bar's thumb
    // or page area lies.
    const CPoint over = Screen(100, 8);
    // WM_CANCELMODE carries no point, so the real pointer has to be moved over the bar.
    ASSERT_TRUE(::SetCursorPos(over.x, over.y));
    m_bar.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(CDARAScrollBar::PartNone, m_bar.GetHotPart());
    m_bar.SetVisualStyle(CDARAScrollBar::StyleVisualManager);
    // The custom bar takes the part under the pointer as its hot part.
    m_bar.SendMessage(WM_CANCELMODE);
    // Position 0 puts the thumb at the left, so x 100 lies in the page area behind it.
    EXPECT_NE(CDARAScrollBar::PartNone, m_bar.GetHotPart());
}
