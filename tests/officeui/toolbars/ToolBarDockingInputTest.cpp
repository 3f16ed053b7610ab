// Toolbars docked, floated and sized with the real mouse (SendInput under
// Xvfb), as a person does it in an application's frame: a double click on
// the gripper floats a bar where it last floated (or over its docked place),
// a double click on the floating caption docks it back, and a floating bar's
// edges re-wrap its buttons.
#include "RealInputFixture.h"
#include "RealMouse.h"

#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAStatusBar.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/frames/DARADockBar.h"
#include "officeui/frames/DARADockBarRow.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "toolbar_tests_res.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class ToolBarDockingInput : public docktest::RealInputFrameTest {
protected:
    void SetUp() override
    {
        docktest::RealInputFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        frame->SetForegroundWindow();
        uitest::PumpUntil([&] { return ::GetForegroundWindow() == frame->GetSafeHwnd(); }, 2000);
    }
    void TearDown() override
    {
        if (!realmouse::ButtonIs(false))
            realmouse::Button(false);
        if (frame)
            docktest::DockingFrameTest::TearDown();
    }
    // A bar of `count` buttons showing the test images (a button with
    // neither image nor text takes no room), docked on the frame's side.
    CDARAToolBar* DockedBar(UINT id, UINT side, int count = 8)
    {
        auto* bar = new CDARAToolBar;
        bars.emplace_back(bar);
        if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id) || !bar->LoadImages(IDR_TEST_TOOLBAR))
            return nullptr;
        for (int i = 0; i < count; ++i)
            bar->InsertButton(CDARAToolbarButton(id * 16 + i, i % 4, L""));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        Manager()->DockControlBar(bar, side);
        frame->RecalcLayout();
        uitest::PumpPending();
        return bar;
    }
    // A point on the gripper of a docked bar, in screen coordinates.
    static CPoint Gripper(CDARAToolBar* bar)
    {
        CRect window;
        bar->GetWindowRect(&window);
        return (bar->GetCurrentAlignment() & CBRS_ORIENT_HORZ) ? CPoint(window.left + 4, window.CenterPoint().y)
                                                                : CPoint(window.CenterPoint().x, window.top + 4);
    }
    static CPoint Caption(CDARAMiniFrameWnd* mini)
    {
        CRect caption, window;
        mini->GetCaptionRect(caption);
        mini->GetWindowRect(&window);
        return window.TopLeft() + CPoint(caption.left + 6, caption.CenterPoint().y);
    }
    // Drags a bar by its gripper in the docking mode from the left side to
    // the bottom and back, and from the top to the right and back: each time
    // it docks against the edge it is dropped at, and the view gets the band
    // it left back at once (no empty row stays).
    void DragToOtherSides(int mode);
    // Whether the bar shows on the screen inside the frame's client area.
    bool ShowsInFrame(CDARAToolBar* bar)
    {
        if (!bar->IsWindowVisible() || bar->IsFloating())
            return false;
        const CRect rect = InFrame(bar);
        return !rect.IsRectEmpty() && rect.left >= 0 && rect.top >= 0 && rect.right <= kWidth &&
               rect.bottom <= kHeight;
    }
};

TEST_F(ToolBarDockingInput, ADoubleClickOnTheGripperFloatsTheBarAndOneOnItsCaptionDocksItBack)
{
    CDARAToolBar* bar = DockedBar(820, AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, bar);
    const CRect docked = InFrame(bar);

    // Never floated yet: it floats over its docked place, inside the frame.
    ASSERT_TRUE(realmouse::DoubleClick(Gripper(bar)));
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(bar->IsWindowVisible());
    CRect floating, client;
    mini->GetWindowRect(&floating);
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    CRect overlap;
    EXPECT_TRUE(overlap.IntersectRect(&floating, &client)) << "floated at " << floating.left << "," << floating.top;
    EXPECT_LE(std::abs(floating.left - Screen(docked.left, 0).x), 16);
    EXPECT_LE(std::abs(floating.top - Screen(0, docked.top).y), mini->GetCaptionHeight() + 16);

    // Its caption double-clicked: docked again where it was, shown.
    ASSERT_TRUE(realmouse::DoubleClick(Caption(mini)));
    uitest::PumpUntil([&] { return !bar->IsFloating(); }, 3000);
    ASSERT_FALSE(bar->IsFloating());
    EXPECT_EQ(DWORD(CBRS_ALIGN_TOP), bar->GetCurrentAlignment());
    EXPECT_TRUE(ShowsInFrame(bar));
    EXPECT_EQ(docked.TopLeft(), InFrame(bar).TopLeft());

    // Moved while floating, then docked: the next double click floats it
    // where it was last left.
    ASSERT_TRUE(realmouse::DoubleClick(Gripper(bar)));
    mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    ASSERT_TRUE(realmouse::Drag(Caption(mini), Screen(250, 220)));
    CRect left;
    mini->GetWindowRect(&left);
    ASSERT_TRUE(realmouse::DoubleClick(Caption(mini)));
    uitest::PumpUntil([&] { return !bar->IsFloating(); }, 3000);
    ASSERT_FALSE(bar->IsFloating());
    ASSERT_TRUE(realmouse::DoubleClick(Gripper(bar)));
    mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    mini->GetWindowRect(&floating);
    EXPECT_EQ(left.TopLeft(), floating.TopLeft());
    EXPECT_TRUE(bar->IsWindowVisible());
}

void ToolBarDockingInput::DragToOtherSides(int mode)
{
    // The view the frame lays out in the room the dock bars leave.
    auto* view = new CWnd;
    bars.emplace_back(view);
    ASSERT_TRUE(view->CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                               AFX_IDW_PANE_FIRST));
    // The view's edge on a side moved in by a band (out when negative).
    const auto narrow = [](CRect& rect, DWORD side, int band) {
        if (side == CBRS_ALIGN_LEFT)
            rect.left += band;
        else if (side == CBRS_ALIGN_TOP)
            rect.top += band;
        else if (side == CBRS_ALIGN_RIGHT)
            rect.right -= band;
        else
            rect.bottom -= band;
    };
    const auto bandOf = [](const CRect& rect, DWORD side) {
        return (side & CBRS_ORIENT_HORZ) ? rect.Height() : rect.Width();
    };
    struct Drop {
        const char* name;
        CPoint at;  // in the frame's client area
        DWORD side;
    };
    const struct {
        UINT start;
        Drop drops[2];
    } runs[] = {
        {AFX_IDW_DOCKBAR_LEFT,
         {{"left to bottom", CPoint(kWidth / 2, kHeight - 4), CBRS_ALIGN_BOTTOM},
          {"bottom back to left", CPoint(4, kHeight / 2), CBRS_ALIGN_LEFT}}},
        {AFX_IDW_DOCKBAR_TOP,
         {{"top to right", CPoint(kWidth - 4, kHeight / 2), CBRS_ALIGN_RIGHT},
          // Held by its floating caption, the bar lies below the cursor: an
          // empty top side is reached just above the client area.
          {"right back to top", CPoint(kWidth / 2, -6), CBRS_ALIGN_TOP}}},
    };
    UINT id = 850;
    for (const auto& run : runs) {
        CDARAToolBar* bar = DockedBar(id++, run.start);
        ASSERT_NE(nullptr, bar);
        bar->SetDockingMode(mode);
        for (const Drop& d : run.drops) {
            SCOPED_TRACE(d.name);
            const DWORD oldSide = bar->GetCurrentAlignment();
            const CRect oldPlace = InFrame(bar), oldView = InFrame(view);
            // Let go at the edge (held there until it docks when dragged live).
            const CPoint from = Gripper(bar), to = Screen(d.at.x, d.at.y);
            ASSERT_TRUE(realmouse::MoveTo(from));
            ASSERT_TRUE(realmouse::Button(true));
            for (int i = 1; i <= 8; ++i)
                ASSERT_TRUE(realmouse::MoveTo(from + CPoint((to.x - from.x) * i / 8, (to.y - from.y) * i / 8)));
            if (mode == DT_IMMEDIATE)
                uitest::PumpUntil([&] { return !bar->IsFloating() && bar->GetCurrentAlignment() == d.side; }, 3000);
            ASSERT_TRUE(realmouse::Button(false));
            uitest::PumpUntil([] { return ::GetCapture() == nullptr; }, 3000);
            uitest::PumpPending();

            ASSERT_FALSE(bar->IsFloating());
            EXPECT_EQ(d.side, bar->GetCurrentAlignment());
            const CRect docked = InFrame(bar);
            EXPECT_TRUE(ShowsInFrame(bar)) << "the bar lies at " << docked.left << "," << docked.top;
            // Against the edge it was dropped on.
            CRect client(0, 0, kWidth, kHeight), edge = client;
            narrow(edge, d.side, bandOf(docked, d.side));
            CRect band;
            band.SubtractRect(&client, &edge);
            CRect within;
            within.IntersectRect(&band, &docked);
            EXPECT_EQ(docked, within) << "not against the edge";
            // Only the dock bar of its new side keeps it.
            for (const DWORD side : {CBRS_ALIGN_LEFT, CBRS_ALIGN_TOP, CBRS_ALIGN_RIGHT, CBRS_ALIGN_BOTTOM}) {
                CDARADockBar* dockBar = Manager()->DockBarOfSide(side);
                ASSERT_NE(nullptr, dockBar);
                EXPECT_EQ(side == d.side, dockBar->FindRowOfBar(bar) != nullptr) << side;
                EXPECT_EQ(side == d.side, dockBar->GetDockedBars().Find(bar) != nullptr) << side;
            }
            // The view gets the old band back at once and gives up the new
            // one: no empty row stays on the side the bar left.
            CRect expected = oldView;
            narrow(expected, oldSide, -bandOf(oldPlace, oldSide));
            narrow(expected, d.side, bandOf(docked, d.side));
            EXPECT_EQ(expected, InFrame(view));
            EXPECT_EQ(expected, Manager()->GetInnerRect());
        }
    }
}

// Dragged as an outline, the bar docks where it is let go.
TEST_F(ToolBarDockingInput, AnOutlineDraggedBarDocksOnTheSideItIsDroppedOnAndLeavesNoEmptyRow)
{
    DragToOtherSides(DT_STANDARD);
}

// Dragged live, the bar floats at once and docks while held at the edge.
TEST_F(ToolBarDockingInput, ALiveDraggedBarDocksOnTheSideItIsHeldAtAndLeavesNoEmptyRow)
{
    DragToOtherSides(DT_IMMEDIATE);
}

TEST_F(ToolBarDockingInput, AFloatingBarsEdgesAndCornersReWrapItsButtons)
{
    CDARAToolBar* bar = DockedBar(830, AFX_IDW_DOCKBAR_TOP, 12);
    ASSERT_NE(nullptr, bar);
    // A bar whose length follows its frame is a dynamic-size bar.
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_SIZE_DYNAMIC);
    ASSERT_TRUE(bar->FloatControlBar(CRect(Screen(100, 120), CSize(300, 60)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    uitest::PumpPending();
    const CSize button = bar->GetButtonSize();

    struct Case {
        const char* name;
        int edge;  // 0 right, 1 bottom, 2 left, 3 bottom-right corner
        int rowsAtLeast;
    } const cases[] = {{"right edge in", 0, 2}, {"bottom edge down", 1, 3}, {"left edge out", 2, 1},
                       {"corner in and down", 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRect before;
        mini->GetWindowRect(&before);
        CPoint from, to;
        switch (c.edge) {
        case 0:
            from = CPoint(before.right - 1, before.CenterPoint().y);
            to = from - CPoint(before.Width() / 2, 0);
            break;
        case 1:
            from = CPoint(before.CenterPoint().x, before.bottom - 1);
            to = from + CPoint(0, 3 * button.cy);
            break;
        case 2:
            from = CPoint(before.left, before.CenterPoint().y);
            to = from - CPoint(4 * button.cx, 0);
            break;
        default:
            from = CPoint(before.right - 1, before.bottom - 1);
            to = from + CPoint(-2 * button.cx, 2 * button.cy);
            break;
        }
        ASSERT_TRUE(realmouse::DragQueued(from, to));
        uitest::PumpUntil([&] {
            CRect now;
            mini->GetWindowRect(&now);
            return now.Size() != before.Size();
        }, 3000);
        CRect after, inside;
        mini->GetWindowRect(&after);
        mini->GetClientRect(&inside);
        EXPECT_NE(before.Size(), after.Size()) << "the frame kept its size";
        // The frame holds the bar's layout for its new length exactly.
        EXPECT_EQ(bar->CalcFixedLayout(FALSE, TRUE), inside.Size());
        // All buttons shown, in as many rows as the frame's height takes.
        int rows = 0, last = -1;
        for (int i = 0; i < bar->GetCount(); ++i) {
            CRect item;
            bar->GetItemRect(i, &item);
            EXPECT_FALSE(item.IsRectEmpty()) << i;
            if (item.top != last)
                ++rows, last = item.top;
        }
        EXPECT_GE(rows, c.rowsAtLeast);
    }
}

// The user's complaint: in a frame with a menu bar, two toolbars, a view and a status bar,
// every drop at the bottom left the toolbar floating. Dropped just above the status bar,
// from the top, from the left or from floating, it docks at the bottom above the status
// bar, as at the other sides.
TEST_F(ToolBarDockingInput, ABarDroppedAtTheBottomDocksAboveTheStatusBar)
{
    auto* menuBar = new CDARAMenuBar;
    bars.emplace_back(menuBar);
    ASSERT_TRUE(menuBar->Create(frame));
    HMENU menu = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuW(file, MF_STRING, 57600, L"&New");
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    menuBar->CreateFromMenu(menu, TRUE);
    menuBar->EnableDocking(CBRS_ALIGN_ANY);
    Manager()->DockControlBar(menuBar, AFX_IDW_DOCKBAR_TOP);
    auto* view = new CWnd;
    bars.emplace_back(view);
    ASSERT_TRUE(view->CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                               AFX_IDW_PANE_FIRST));
    auto* status = new CDARAStatusBar;
    bars.emplace_back(status);
    ASSERT_TRUE(status->Create(frame));
    const UINT indicators[] = {0, ID_INDICATOR_CAPS};
    ASSERT_TRUE(status->SetIndicators(indicators, 2));
    ASSERT_TRUE(frame->AddControlBar(status));
    CDARAToolBar* standard = DockedBar(860, AFX_IDW_DOCKBAR_TOP, 6);
    ASSERT_NE(nullptr, standard);
    frame->RecalcLayout();
    uitest::PumpPending();
    const CRect statusPlace = InFrame(status);
    ASSERT_FALSE(statusPlace.IsRectEmpty());
    ASSERT_EQ(kHeight, statusPlace.bottom);

    enum Start { kTop, kLeft, kFloating };
    const struct {
        const char* name;
        Start start;
    } cases[] = {{"top to bottom", kTop}, {"left to bottom", kLeft}, {"floating to bottom", kFloating}};
    UINT id = 870;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAToolBar* bar = DockedBar(id++, c.start == kLeft ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_TOP, 5);
        ASSERT_NE(nullptr, bar);
        CPoint from = Gripper(bar);
        if (c.start == kFloating) {
            ASSERT_TRUE(bar->FloatControlBar(CRect(Screen(150, 120), CSize(200, 60)), DM_UNKNOWN, true));
            uitest::PumpPending();
            CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
            ASSERT_NE(nullptr, mini);
            from = Caption(mini);
        }
        // Let go just above the status bar, in the middle of the frame.
        const CPoint to = Screen(kWidth / 2, statusPlace.top - 3);
        ASSERT_TRUE(realmouse::Drag(from, to));
        uitest::PumpPending();
        ASSERT_FALSE(bar->IsFloating()) << "left floating";
        EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_BOTTOM), bar->GetCurrentAlignment());
        EXPECT_TRUE(ShowsInFrame(bar));
        // Above the status bar, which keeps the frame's bottom row.
        const CRect docked = InFrame(bar), statusNow = InFrame(status);
        EXPECT_EQ(statusNow.top, docked.bottom) << docked.top << " " << statusNow.top;
        EXPECT_EQ(kHeight, statusNow.bottom);
        EXPECT_LE(InFrame(view).bottom, docked.top);
        // Out of the way for the next case.
        bar->ShowControlBar(FALSE, FALSE, FALSE);
        frame->RecalcLayout();
        uitest::PumpPending();
    }
}


// A loop as the application's: the frame pre-translates the keys first.
bool PumpAsApplication(const std::function<bool()>& done, DWORD timeoutMs = 5000)
{
    const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(timeoutMs);
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (AfxPreTranslateMessage(&msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (done())
            return true;
        if (::GetTickCount64() >= deadline)
            return done();
        ::MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// The frame's window as the screen shows it.
std::vector<COLORREF> ShotOf(CWnd* wnd)
{
    CRect rect;
    wnd->GetWindowRect(&rect);
    uitest::DibCanvas canvas(rect.Width(), rect.Height());
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas.Dc(), 0, 0, rect.Width(), rect.Height(), screen, rect.left, rect.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x)
            pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}

// Escape while a docked bar is dragged by its gripper ends the drag: the outline goes and the
// bar stays in its place, wherever the button is let go afterwards.
TEST_F(ToolBarDockingInput, EscapeEndsAGripperDragWithTheBarInItsPlace)
{
    CDARAToolBar* bar = DockedBar(880, AFX_IDW_DOCKBAR_TOP, 6);
    ASSERT_NE(nullptr, bar);
    bar->SetDockingMode(DT_STANDARD);
    const CRect place = InFrame(bar);
    const DWORD side = bar->GetCurrentAlignment();
    const CPoint from = Gripper(bar), to = Screen(kWidth / 2, kHeight / 2);
    ASSERT_TRUE(realmouse::MoveTo(from));
    ASSERT_TRUE(realmouse::Button(true));
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(realmouse::MoveTo(from + CPoint((to.x - from.x) * i / 8, (to.y - from.y) * i / 8)));
    ASSERT_EQ(bar->GetSafeHwnd(), ::GetCapture()) << "no drag";

    uitest::SendKeyPress(VK_ESCAPE);
    EXPECT_TRUE(PumpAsApplication([&] { return ::GetCapture() != bar->GetSafeHwnd(); }, 3000))
        << "the drag goes on after Escape";
    ASSERT_TRUE(realmouse::MoveTo(to + CPoint(40, 30)));
    ASSERT_TRUE(realmouse::Button(false));
    PumpAsApplication([] { return ::GetCapture() == nullptr; }, 3000);
    uitest::PumpPending();

    EXPECT_FALSE(bar->IsFloating());
    EXPECT_EQ(side, bar->GetCurrentAlignment());
    EXPECT_EQ(place, InFrame(bar));
    // No piece of the outline stays on the screen: the frame looks as it paints itself afresh.
    const std::vector<COLORREF> shown = ShotOf(frame);
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    uitest::PumpPending();
    const std::vector<COLORREF> fresh = ShotOf(frame);
    ASSERT_EQ(shown.size(), fresh.size());
    int stale = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (!uitest::ColorNear(shown[i], fresh[i], 8))
            ++stale;
    EXPECT_EQ(0, stale) << "pixels of the outline stay";
}

// Escape while a floating bar is moved by its caption ends the move: with an
// outline the frame stays where it was; moved live, the bar docks back where
// it last was docked.
TEST_F(ToolBarDockingInput, EscapeEndsACaptionMoveOfAFloatingBar)
{
    for (int mode : {DT_STANDARD, DT_IMMEDIATE}) {
        SCOPED_TRACE(mode == DT_STANDARD ? "outline" : "live");
        CDARAToolBar* bar = DockedBar(mode == DT_STANDARD ? 890 : 891, AFX_IDW_DOCKBAR_TOP, 6);
        ASSERT_NE(nullptr, bar);
        bar->SetDockingMode(mode);
        ASSERT_TRUE(bar->FloatControlBar(CRect(Screen(kWidth / 3, kHeight / 2), CSize(200, 60)), DM_UNKNOWN, true));
        CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, mini);
        uitest::PumpPending();
        CRect before;
        mini->GetWindowRect(&before);
        const CPoint from = Caption(mini), to = from + CPoint(60, 30);
        ASSERT_TRUE(realmouse::MoveTo(from));
        ASSERT_TRUE(realmouse::Button(true));
        for (int i = 1; i <= 6; ++i)
            ASSERT_TRUE(realmouse::MoveTo(from + CPoint((to.x - from.x) * i / 6, (to.y - from.y) * i / 6)));
        ASSERT_TRUE(PumpAsApplication([&] { return mini->IsMoving() != FALSE; }, 3000)) << "no move";

        uitest::SendKeyPress(VK_ESCAPE);
        EXPECT_TRUE(PumpAsApplication([&] { return !::IsWindow(mini->GetSafeHwnd()) || !mini->IsMoving(); }, 3000))
            << "the move goes on after Escape";
        ASSERT_TRUE(realmouse::MoveTo(to + CPoint(40, 30)));
        ASSERT_TRUE(realmouse::Button(false));
        PumpAsApplication([] { return ::GetCapture() == nullptr; }, 3000);
        uitest::PumpPending();

        if (mode == DT_STANDARD) {
            ASSERT_TRUE(bar->IsFloating());
            CRect after;
            bar->GetParentMiniFrame(TRUE)->GetWindowRect(&after);
            EXPECT_EQ(before, after) << "the frame moved";
        } else {
            EXPECT_FALSE(bar->IsFloating()) << "the bar did not dock back";
            EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_TOP), bar->GetCurrentAlignment());
        }
    }
}

}  // namespace

namespace {

// A bar reset to its resource changes size with its buttons: its dock row
// and the frame follow at once, and a floating bar's frame fits it again.
class ToolBarResetPlace : public docktest::DockingFrameTest {
protected:
    // A bar loaded from the test resource, docked on the frame's side (or
    // only dockable, side 0), owned by the fixture; null when it failed.
    CDARAToolBar* LoadedBar(UINT id, UINT side)
    {
        auto* bar = new CDARAToolBar;
        bars.emplace_back(bar);
        if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id) || !bar->LoadToolBar(IDR_TEST_TOOLBAR))
            return nullptr;
        bar->EnableDocking(CBRS_ALIGN_ANY);
        if (side) {
            Manager()->DockControlBar(bar, side);
            frame->RecalcLayout();
        }
        return bar;
    }
    // Every button but the separators shows the text beside its image.
    static void Caption(CDARAToolBar* bar, LPCWSTR text)
    {
        for (int i = 0; i < bar->GetCount(); ++i) {
            if (!bar->GetButton(i)->IsSeparator())
                bar->SetButtonTextAndImage(i, text, TRUE, TRUE);
        }
    }
};

TEST_F(ToolBarResetPlace, AResetBarsRowFrameAndFloatingFrameFollowItsNewSize)
{
    CDARAToolBar* bar = LoadedBar(840, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_NE(nullptr, bar);
    // Three buttons more than the resource has: a longer bar.
    for (int i = 0; i < 3; ++i)
        bar->InsertButton(CDARAToolbarButton(ID_TEST_NEW, 0, L""));
    bar->AdjustLayout();
    frame->RecalcLayout();

    ASSERT_TRUE(bar->ResetToResource());
    EXPECT_EQ(5, bar->GetCount());
    const CRect reset = InFrame(bar);
    EXPECT_EQ(bar->CalcFixedLayout(FALSE, FALSE), reset.Size()) << "the window takes the bar's new size";
    EXPECT_EQ(reset.Width(), Manager()->GetInnerRect().left) << "the frame laid out around the row";

    // Floating: the frame is sized to the bar again.
    for (int i = 0; i < 3; ++i)
        bar->InsertButton(CDARAToolbarButton(ID_TEST_NEW, 0, L""));
    ASSERT_TRUE(bar->FloatControlBar(CRect(Screen(100, 100), CSize(300, 60)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    ASSERT_TRUE(bar->ResetToResource());
    CRect client;
    mini->GetClientRect(&client);
    EXPECT_EQ(bar->CalcFixedLayout(FALSE, TRUE), client.Size());
}

// A docked bar whose saved state shows text labels: its row is as thick as
// the restored bar at once, before the frame lays itself out again.
TEST_F(ToolBarResetPlace, ARestoredBarsRowTakesItsThickness)
{
    const std::wstring profile = uitest::ProcessKey(L"Software\\GwMigrateTests\\ToolbarRows\\");
    CDARAToolBar* bar = LoadedBar(844, AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, bar);
    CDARADockBarRow* row = bar->GetDockBarRow();
    ASSERT_NE(nullptr, row);
    const int plain = row->GetRowThickness();
    Caption(bar, L"Caption");
    bar->m_bTextUnderImages = TRUE;
    ASSERT_TRUE(bar->SaveState(profile.c_str()));
    bar->m_bTextUnderImages = FALSE;
    bar->AdjustLayout();
    frame->RecalcLayout();
    ASSERT_EQ(plain, row->GetRowThickness());

    bar->LoadState(profile.c_str());
    EXPECT_TRUE(bar->m_bTextUnderImages);
    const int tall = bar->CalcFixedLayout(TRUE, TRUE).cy;
    EXPECT_GT(tall, plain);
    EXPECT_EQ(tall, row->GetRowThickness());
    CDARARegistryHolder().Create(FALSE, FALSE)->DeleteKey(CString(profile.c_str()), FALSE);
}

// A docked bar laid out anew (text labels switched on by the user): its
// row and the frame's inner area make room for the taller bar at once.
TEST_F(ToolBarResetPlace, ATallerDockedBarWidensItsRowAndTheFrameMakesRoom)
{
    CDARAToolBar* bar = LoadedBar(845, AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, bar);
    CDARADockBarRow* row = bar->GetDockBarRow();
    ASSERT_NE(nullptr, row);
    const int plain = row->GetRowThickness();
    const int innerTop = Manager()->GetInnerRect().top;
    Caption(bar, L"Caption");
    bar->SetLayoutParameter(TRUE);
    const CRect placed = InFrame(bar);
    EXPECT_GT(placed.Height(), plain);
    EXPECT_EQ(placed.Height(), row->GetRowThickness()) << "the row is as thick as the bar";
    EXPECT_EQ(innerTop + placed.Height() - plain, Manager()->GetInnerRect().top)
        << "the frame laid itself out round the thicker row";
    // Switched off again, row and frame shrink back.
    bar->SetLayoutParameter(FALSE);
    EXPECT_EQ(plain, row->GetRowThickness());
    EXPECT_EQ(innerTop, Manager()->GetInnerRect().top);
}

// A floating bar laid out anew (text labels switched on) has its frame fit
// round it at once, and that frame's system menu offers neither restore,
// minimize nor maximize.
TEST_F(ToolBarResetPlace, AFloatingBarsFrameFitsItsNewLayoutAndOnlyMovesOrCloses)
{
    CDARAToolBar* bar = LoadedBar(843, AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, bar);
    ASSERT_TRUE(bar->FloatControlBar(CRect(Screen(100, 100), CSize(300, 60)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    uitest::PumpPending();
    CRect before;
    mini->GetClientRect(&before);
    Caption(bar, L"A long caption");
    bar->SetLayoutParameter(TRUE);
    CRect client;
    mini->GetClientRect(&client);
    EXPECT_NE(before.Size(), client.Size());
    CRect window;
    bar->GetWindowRect(&window);
    EXPECT_EQ(window.Size(), client.Size()) << "the frame holds the bar exactly";

    bar->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    HMENU system = ::GetSystemMenu(mini->GetSafeHwnd(), FALSE);
    ASSERT_NE(nullptr, system);
    for (UINT command : {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE})
        EXPECT_EQ(::GetMenuState(system, command, MF_BYCOMMAND), static_cast<UINT>(-1)) << std::hex << command;
    const UINT close = ::GetMenuState(system, SC_CLOSE, MF_BYCOMMAND);
    ASSERT_NE(close, static_cast<UINT>(-1));
    EXPECT_FALSE(close & MF_GRAYED) << "a toolbar may be closed";
}

// A new look that changes a docked bar's size: the bar's window takes it
// and the next bar of its row moves out of its way.
TEST_F(ToolBarResetPlace, ALookChangeFitsTheDockedBarAndItsRow)
{
    CDARAToolBar* first = LoadedBar(841, 0);
    CDARAToolBar* next = LoadedBar(842, 0);
    ASSERT_TRUE(first && next);
    Manager()->DockControlBar(next, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    CDARADockBar* top = Manager()->DockBarOfSide(CBRS_ALIGN_TOP);
    ASSERT_NE(nullptr, top);
    ASSERT_TRUE(top->DockBarBefore(first, next));
    frame->RecalcLayout();
    ASSERT_EQ(first->GetDockBarRow(), next->GetDockBarRow());
    const CRect placed = InFrame(first);
    // Three more buttons: the bar's layout is longer than its window.
    for (int i = 0; i < 3; ++i)
        first->InsertButton(CDARAToolbarButton(ID_TEST_NEW, 0, L""));
    const CSize wanted = first->CalcFixedLayout(FALSE, TRUE);
    ASSERT_NE(placed.Size(), wanted);

    first->OnLookChanged();
    const CRect fitted = InFrame(first);
    EXPECT_EQ(wanted, fitted.Size()) << "the window takes the bar's size";
    EXPECT_GE(InFrame(next).left, fitted.right) << "the row's next bar lies under the grown one";
}

// A docked bar told to dock on another side's dock bar leaves its old row:
// no empty row stays, and only the new dock bar keeps the bar.
TEST_F(ToolBarResetPlace, ABarDockedOnAnotherSideLeavesItsOldRow)
{
    const struct {
        const char* name;
        UINT from;
        DWORD to;
    } moves[] = {{"left to bottom", AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_BOTTOM},
                 {"top to right", AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_RIGHT},
                 {"bottom to left", AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_LEFT},
                 {"right to top", AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_TOP}};
    UINT id = 860;
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        CDARAToolBar* bar = LoadedBar(id++, m.from);
        ASSERT_NE(nullptr, bar);
        CDARADockBar* old = bar->GetParentDockBar();
        ASSERT_NE(nullptr, old);
        const int rowsBefore = old->GetRowCount();
        CDARADockBar* target = Manager()->DockBarOfSide(m.to);
        ASSERT_NE(nullptr, target);

        ASSERT_TRUE(bar->DockControlBar(target, nullptr, DM_STANDARD));
        EXPECT_EQ(target, bar->GetParentDockBar());
        EXPECT_NE(nullptr, target->FindRowOfBar(bar));
        EXPECT_EQ(nullptr, old->FindRowOfBar(bar));
        EXPECT_EQ(nullptr, old->GetDockedBars().Find(bar));
        EXPECT_EQ(rowsBefore - 1, old->GetRowCount()) << "the emptied row stays";
        // The frame lays out around what is docked now: nothing on the old
        // side, the bar's band on the new one.
        const CRect inner = Manager()->GetInnerRect();
        const CRect placed = InFrame(bar);
        const int left = m.to == CBRS_ALIGN_LEFT ? placed.Width() : 0;
        const int top = m.to == CBRS_ALIGN_TOP ? placed.Height() : 0;
        const int right = m.to == CBRS_ALIGN_RIGHT ? placed.Width() : 0;
        const int bottom = m.to == CBRS_ALIGN_BOTTOM ? placed.Height() : 0;
        EXPECT_EQ(CRect(left, top, kWidth - right, kHeight - bottom), inner);
        // Out of the way of the next move.
        bar->UndockControlBar(FALSE);
        bar->ShowWindow(SW_HIDE);
    }
}

}  // namespace
