// Docking driven by the real mouse (SendInput under Xvfb), as a person
// drags: a pane pulled out of its side floats, its frame dropped at a frame
// edge docks there, a frame thrown off the work area stays within reach, a
// floating toolbar snaps to its layout while its edge is dragged, a group
// dropped on another group's pane caption joins it as tabs, and the layout
// made that way survives saving and loading; a double-click on a floating
// frame's caption docks it back; under smart docking a frame held over a
// marker stays put with the hint under the markers, a group dropped on a
// docked pane's caption or centre marker joins it as tabs, a frame held on
// another floating frame's caption joins it as a tab, and over a docked
// group's tab row a placeholder tab stands for the hidden frame.
#include "RealInputFixture.h"
#include "tests/officeui/toolbars/RealMouse.h"

#include "UiHarness.h"

#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARASmartDocking.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <gtest/gtest.h>

namespace {

class DockingInputTest : public docktest::RealInputFrameTest {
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
        Button(false);
        CDARADockManager::SetDockingMode(DT_STANDARD);
        if (frame)
            docktest::DockingFrameTest::TearDown();
    }

    static void Send(DWORD flags, CPoint at = CPoint()) { realmouse::Send(flags, at); }
    // The cursor goes to the screen point; what it caused is handled.
    static bool MoveTo(CPoint to) { return realmouse::MoveTo(to); }
    // The button goes down or up, once the system has taken it.
    static void Button(bool down) { realmouse::Button(down); }
    // Presses at one screen point, moves in steps to the other, lets go.
    static void Drag(CPoint from, CPoint to, int steps = 6)
    {
        ASSERT_TRUE(MoveTo(from));
        Button(true);
        for (int i = 1; i <= steps; ++i)
            ASSERT_TRUE(MoveTo(from + CPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps)));
        Button(false);
        uitest::PumpPending();
    }
    static CPoint CaptionOf(CDARAMiniFrameWnd* mini)
    {
        CRect caption, window;
        mini->GetCaptionRect(caption);
        mini->GetWindowRect(&window);
        // Left of the buttons, on the title.
        return window.TopLeft() + CPoint(caption.left + 12, caption.CenterPoint().y);
    }
    // The same, all queued at once: a press on a frame's border starts the
    // system's own sizing loop, which must find the moves and the release
    // waiting for it.
    static void DragQueued(CPoint from, CPoint to, int steps = 6)
    {
        ASSERT_TRUE(MoveTo(from));
        Send(MOUSEEVENTF_LEFTDOWN);
        for (int i = 1; i <= steps; ++i)
            Send(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
                 from + CPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps));
        Send(MOUSEEVENTF_LEFTUP);
        uitest::PumpUntil([] { return ::GetAsyncKeyState(VK_LBUTTON) >= 0 && ::GetCapture() == nullptr; }, 3000);
        uitest::PumpUntil([] { return false; }, 200);
        uitest::PumpPending();
    }
    // Presses on a frame's caption and moves a little: the smart-docking
    // markers come up. Null, with a failure, when they did not.
    CDARASmartDockingManager* GrabUnderSmartDocking(CDARAMiniFrameWnd* mini, CPoint step)
    {
        const CPoint grab = CaptionOf(mini);
        const bool moved = MoveTo(grab);
        Button(true);
        if (!moved || !MoveTo(grab + step)) {
            ADD_FAILURE() << "the cursor did not reach the caption or move off it";
            return nullptr;
        }
        CDARASmartDockingManager* sd = Manager()->GetSmartDockingManager();
        if (!sd || !sd->IsStarted()) {
            ADD_FAILURE() << "the markers did not come up";
            return nullptr;
        }
        return sd;
    }
    // A docked pane pulled out by its caption into the frame's middle.
    CDARAMiniFrameWnd* PullOut(CDARADockingControlBar* pane, CPoint toClient)
    {
        CRect window;
        pane->GetWindowRect(&window);
        Drag(CPoint(window.left + 10, window.top + 5), Screen(toClient.x, toClient.y));
        return pane->GetParentMiniFrame(TRUE);
    }
};

}  // namespace

TEST_F(DockingInputTest, APanePulledOutFloatsAndItsFrameDroppedAtAnEdgeDocksThere)
{
    CDARADockingControlBar* pane = MakePane(801, CSize(150, 120));
    ASSERT_NE(nullptr, pane);
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();

    CDARAMiniFrameWnd* mini = PullOut(pane, CPoint(320, 200));
    ASSERT_NE(nullptr, mini) << "the pane did not float";
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_EQ(nullptr, ::GetCapture());
    CRect floating;
    mini->GetWindowRect(&floating);
    EXPECT_TRUE(floating.PtInRect(Screen(320, 200)));

    // Each edge in turn: the frame's caption dragged to the edge docks the
    // pane on that side.
    const struct {
        const char* name;
        CPoint at;
        DWORD side;
    } edges[] = {
        {"right", CPoint(kWidth - 6, 200), CBRS_ALIGN_RIGHT},
        {"bottom", CPoint(300, kHeight - 6), CBRS_ALIGN_BOTTOM},
        {"top", CPoint(300, 6), CBRS_ALIGN_TOP},
        {"left", CPoint(6, 200), CBRS_ALIGN_LEFT},
    };
    for (const auto& e : edges) {
        if (!pane->GetParentMiniFrame(TRUE))
            mini = PullOut(pane, CPoint(320, 200));
        ASSERT_NE(nullptr, mini) << e.name;
        const HWND handle = mini->GetSafeHwnd();
        Drag(CaptionOf(mini), Screen(e.at.x, e.at.y), 8);
        EXPECT_EQ(nullptr, ::GetCapture()) << e.name;
        ASSERT_FALSE(pane->IsFloating()) << e.name;
        EXPECT_EQ(e.side, pane->GetCurrentAlignment()) << e.name;
        EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(handle); }, 2000)) << e.name;
        frame->RecalcLayout();
    }
    EXPECT_EQ(0, InFrame(pane).left);
}

TEST_F(DockingInputTest, AFrameThrownOffTheWorkAreaStaysWithinReach)
{
    CDARADockingControlBar* pane = MakePane(802, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    CDARAMiniFrameWnd* mini = PullOut(pane, CPoint(320, 200));
    ASSERT_NE(nullptr, mini);
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // As far right and down as the mouse goes.
    Drag(CaptionOf(mini), CPoint(work.right - 1, work.bottom - 1), 8);
    ASSERT_EQ(mini, pane->GetParentMiniFrame(TRUE));
    CRect placed, seen;
    mini->GetWindowRect(&placed);
    ASSERT_TRUE(seen.IntersectRect(&placed, &work));
    EXPECT_GE(std::min(seen.Width(), seen.Height()), mini->GetCaptionHeight());
    // Moved further by the program, it is still kept there.
    mini->SetWindowPos(nullptr, work.right + 300, work.bottom + 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    mini->GetWindowRect(&placed);
    ASSERT_TRUE(seen.IntersectRect(&placed, &work));
    EXPECT_EQ(mini->GetCaptionHeight(), seen.Width());
    // And its caption can be taken again and brought back.
    Drag(CPoint(placed.left + 4, placed.top + mini->GetCaptionHeight() / 2 + 2), Screen(300, 150), 8);
    mini->GetWindowRect(&placed);
    EXPECT_TRUE(placed.PtInRect(Screen(300, 150)));
}

TEST_F(DockingInputTest, AFloatingToolbarSnapsToItsRowsWhileItsEdgeIsDragged)
{
    auto* bar = new CDARAToolBar;
    bars.emplace_back(bar);
    ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC, 803));
    for (UINT i = 0; i < 8; ++i)
        bar->InsertButton(CDARAToolbarButton(803 * 16 + i, -1, L""));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(bar->FloatControlBar(CRect(Screen(150, 150), CSize(200, 60)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    uitest::PumpPending();
    CRect before;
    mini->GetWindowRect(&before);
    // The left edge dragged to the middle: the right edge where it was, the
    // frame exactly around the toolbar's layout, not where the mouse let go.
    DragQueued(CPoint(before.left + 1, before.CenterPoint().y), CPoint(before.CenterPoint().x, before.CenterPoint().y),
               6);
    CRect after;
    mini->GetWindowRect(&after);
    EXPECT_EQ(before.right, after.right);
    EXPECT_EQ(before.top, after.top);
    EXPECT_NE(before.CenterPoint().x, after.left);
    CRect client;
    mini->GetClientRect(&client);
    EXPECT_EQ(bar->CalcFixedLayout(FALSE, TRUE), client.Size());
}

TEST_F(DockingInputTest, AGroupDroppedOnAnotherGroupsPaneCaptionJoinsItAsTabs)
{
    CDARADockingControlBar* first = FloatingGroupPane(804, CSize(200, 150), CPoint(40, 40), L"first");
    CDARADockingControlBar* second = FloatingGroupPane(805, CSize(150, 120), CPoint(360, 220), L"second");
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    CDARAMiniFrameWnd* secondFrame = second->GetParentMiniFrame(TRUE);
    const HWND secondHandle = secondFrame->GetSafeHwnd();
    // The first frame's caption is the pane's own title strip while it
    // holds one pane: drop the second frame there.
    CDARAMiniFrameWnd* firstFrame = first->GetParentMiniFrame(TRUE);
    Drag(CaptionOf(secondFrame), CaptionOf(firstFrame), 8);
    EXPECT_EQ(nullptr, ::GetCapture());
    CDARABaseTabbedBar* tabs = first->GetParentTabbedBar();
    ASSERT_NE(nullptr, tabs) << "the panes did not become tabs";
    EXPECT_EQ(tabs, second->GetParentTabbedBar());
    EXPECT_EQ(firstFrame, tabs->GetParentMiniFrame(TRUE));
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(secondHandle); }, 2000));
}

TEST_F(DockingInputTest, ALayoutMadeByDraggingIsSavedAndLoaded)
{
    CDARADockingControlBar* left = MakePane(806, CSize(150, 120), DARA_CBRS_FULL, L"left");
    CDARADockingControlBar* moved = MakePane(807, CSize(130, 100), DARA_CBRS_FULL, L"moved");
    left->ShowWindow(SW_SHOWNOACTIVATE);
    moved->ShowWindow(SW_SHOWNOACTIVATE);
    Manager()->DockControlBar(left, AFX_IDW_DOCKBAR_LEFT);
    Manager()->DockControlBar(moved, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    // The second pane dragged out and dropped at the right edge.
    CDARAMiniFrameWnd* mini = PullOut(moved, CPoint(320, 200));
    ASSERT_NE(nullptr, mini);
    Drag(CaptionOf(mini), Screen(kWidth - 6, 200), 8);
    ASSERT_EQ(static_cast<DWORD>(CBRS_ALIGN_RIGHT), moved->GetCurrentAlignment());
    frame->RecalcLayout();
    const CRect leftPlace = InFrame(left), movedPlace = InFrame(moved);

    const std::wstring root = uitest::ProcessKey(L"Software\\gwmigrate-tests\\dockinput");
    const std::wstring profile = root + L"\\";
    ASSERT_TRUE(Manager()->SaveLayout(profile.c_str(), 0));
    // Moved again by hand, then the saved layout brings it back.
    mini = PullOut(moved, CPoint(300, 150));
    ASSERT_NE(nullptr, mini);
    ASSERT_TRUE(Manager()->LoadLayout(profile.c_str(), 0));
    Manager()->ApplyLoadedLayout();
    frame->RecalcLayout();
    EXPECT_FALSE(moved->IsFloating());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_RIGHT), moved->GetCurrentAlignment());
    EXPECT_EQ(movedPlace, InFrame(moved));
    EXPECT_EQ(leftPlace, InFrame(left));
    ::RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
}

TEST_F(DockingInputTest, AFrameDroppedOnASmartDockingMarkerDocksOnItsSide)
{
    CDARADockManager::SetDockingMode(DT_SMART);
    CDARADockingControlBar* pane = MakePane(808, CSize(120, 100));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(pane->FloatControlBar(CRect(Screen(240, 150), CSize(130, 110)), DM_UNKNOWN, true));
    frame->RecalcLayout();
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    const HWND handle = mini->GetSafeHwnd();

    // The caption taken and moved a little: the markers come up.
    const CPoint grab = CaptionOf(mini);
    ASSERT_TRUE(MoveTo(grab));
    Button(true);
    ASSERT_TRUE(MoveTo(grab + CPoint(20, 20)));
    CDARASmartDockingManager* sd = Manager()->GetSmartDockingManager();
    ASSERT_NE(nullptr, sd);
    ASSERT_TRUE(sd->IsStarted());
    CDARASmartDockingMarker* left = sd->GetMarker(sdLEFT);
    ASSERT_NE(nullptr, left);
    const CRect marker = left->GetScreenRect();
    EXPECT_EQ(Screen(16, 0).x, marker.left);

    // On the screen the marker shows its image, the arrow blue in its
    // middle and the frame round it; with the cursor on it, it is the one
    // highlighted.
    auto markerColour = [&](CPoint at) {
        uitest::DibCanvas canvas(1, 1, RGB(1, 2, 3));
        HDC screen = ::GetDC(nullptr);
        ::BitBlt(canvas.Dc(), 0, 0, 1, 1, screen, at.x, at.y, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
        return canvas.Pixel(0, 0);
    };
    const CPoint probe = marker.CenterPoint();
    EXPECT_TRUE(uitest::ColorNear(RGB(47, 103, 190), markerColour(probe), 8))
        << uitest::DescribeColor(markerColour(probe));
    EXPECT_TRUE(uitest::ColorNear(::GetSysColor(COLOR_3DSHADOW), markerColour(marker.TopLeft()), 8))
        << uitest::DescribeColor(markerColour(marker.TopLeft()));
    CRect before;
    mini->GetWindowRect(&before);
    ASSERT_TRUE(MoveTo(marker.CenterPoint()));
    EXPECT_EQ(sdLEFT, sd->GetHighlightedMarker());
    ASSERT_TRUE(sd->GetHint().IsShown());
    // Held over the marker, the frame stays where it was while the hint
    // shows the place; the hint lies under the marker, which stays in
    // sight whole.
    ASSERT_TRUE(MoveTo(marker.CenterPoint() + CPoint(2, 1)));
    CRect held;
    mini->GetWindowRect(&held);
    EXPECT_EQ(before, held);
    CRect covered;
    const CRect hint = sd->GetHint().GetRect();
    EXPECT_TRUE(covered.IntersectRect(&hint, &marker)) << "the hint does not reach the marker";
    EXPECT_NE(sd->GetHint().GetSafeHwnd(), ::WindowFromPoint(marker.CenterPoint()));
    // Its highlight frame, not the hint's colour.
    EXPECT_TRUE(uitest::ColorNear(RGB(65, 113, 202), markerColour(marker.TopLeft()), 4))
        << "over the hint: " << uitest::DescribeColor(markerColour(marker.TopLeft()));

    Button(false);
    // Once stopped the markers may be made anew (the look's colours), so
    // they are asked for again rather than through the old pointer.
    sd = Manager()->GetSmartDockingManager();
    EXPECT_FALSE(sd && sd->IsStarted()) << "the markers stay up";
    ASSERT_FALSE(pane->IsFloating());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), pane->GetCurrentAlignment());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(handle); }, 2000));
    CDARADockManager::SetDockingMode(DT_STANDARD);
}

namespace {

BOOL WINAPI TestsCursor(LPPOINT point)
{
    *point = docktest::g_cursor;
    return TRUE;
}

// A floating group of two panes and a pane docked at the frame's left: the
// group's frame dragged by its caption onto the docked pane.
class GroupOntoDockedPaneTest : public DockingInputTest {
protected:
    void SetUp() override
    {
        DockingInputTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        docked = MakePane(810, CSize(180, 300), DARA_CBRS_FULL, L"docked");
        ASSERT_NE(nullptr, docked);
        docked->ShowWindow(SW_SHOWNOACTIVATE);
        Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_LEFT);
        frame->RecalcLayout();
        // The pair is put together with the tests' own cursor.
        auto real = CDARADragFrameImpl::s_pfnGetCursorPos;
        CDARADragFrameImpl::s_pfnGetCursorPos = TestsCursor;
        group = FloatingGroupPair(first, second);
        CDARADragFrameImpl::s_pfnGetCursorPos = real;
        ASSERT_NE(nullptr, group);
        group->CWnd::SetWindowPos(&CWnd::wndTop, Screen(300, 60).x, Screen(300, 60).y, 200, 150,
                                  SWP_NOACTIVATE | SWP_SHOWWINDOW);
        group->RecalcLayout();
        uitest::PumpPending();
    }
    void TearDown() override
    {
        CDARADockManager::SetDockingMode(DT_STANDARD);
        DockingInputTest::TearDown();
    }
    // Both panes of the group are tabs of the docked pane's tab group, docked
    // where the pane was, and the group's frame is gone from the screen.
    void ExpectJoinedAsTabs(HWND groupHandle)
    {
        CDARABaseTabbedBar* tabs = docked->GetParentTabbedBar();
        ASSERT_NE(nullptr, tabs) << "the panes did not become tabs";
        EXPECT_EQ(tabs, first->GetParentTabbedBar());
        EXPECT_EQ(tabs, second->GetParentTabbedBar());
        EXPECT_EQ(3, tabs->TabCount());
        EXPECT_FALSE(tabs->IsFloating());
        EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), tabs->GetCurrentAlignment());
        // The emptied frame is off the screen (kept, hidden, while the panes
        // remember their places in it).
        EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindowVisible(groupHandle); }, 2000));
    }
    CDARADockingControlBar* docked = nullptr;
    CDARADockingControlBar* first = nullptr;
    CDARADockingControlBar* second = nullptr;
    CDARAMultiMiniFrameWnd* group = nullptr;
};

}  // namespace

TEST_F(GroupOntoDockedPaneTest, DroppedOnThePanesCaptionTheGroupJoinsItAsTabs)
{
    const HWND handle = group->GetSafeHwnd();
    CRect window;
    docked->GetWindowRect(&window);
    Drag(CaptionOf(group), CPoint(window.CenterPoint().x, window.top + docked->GetCaptionHeight() / 2), 8);
    EXPECT_EQ(nullptr, ::GetCapture());
    ExpectJoinedAsTabs(handle);
}

TEST_F(GroupOntoDockedPaneTest, UnderSmartDockingDroppedOnThePanesCaptionTheGroupJoinsItAsTabs)
{
    CDARADockManager::SetDockingMode(DT_SMART);
    const HWND handle = group->GetSafeHwnd();
    CRect window;
    docked->GetWindowRect(&window);
    Drag(CaptionOf(group), CPoint(window.CenterPoint().x, window.top + docked->GetCaptionHeight() / 2), 8);
    EXPECT_EQ(nullptr, ::GetCapture());
    ExpectJoinedAsTabs(handle);
}

TEST_F(GroupOntoDockedPaneTest, HeldOnTheCentreMarkerTheFrameStaysAndTheHintShowsATabThenTheGroupJoinsAsTabs)
{
    CDARADockManager::SetDockingMode(DT_SMART);
    const HWND handle = group->GetSafeHwnd();
    CRect target;
    docked->GetWindowRect(&target);
    CDARASmartDockingManager* sd = GrabUnderSmartDocking(group, CPoint(-20, 20));
    ASSERT_NE(nullptr, sd);
    // Over the pane the diamond comes up on it; its centre is the tab marker.
    ASSERT_TRUE(MoveTo(target.CenterPoint() + CPoint(0, 30)));
    ASSERT_TRUE(MoveTo(target.CenterPoint()));
    EXPECT_EQ(sdCMIDDLE, sd->GetHighlightedMarker());
    CRect held;
    group->GetWindowRect(&held);
    ASSERT_TRUE(MoveTo(target.CenterPoint() + CPoint(1, 2)));
    CRect still;
    group->GetWindowRect(&still);
    EXPECT_EQ(held, still) << "the frame moved over the marker";
    // The hint: the pane's place with a tab below it.
    const CDARASmartDockingHintWnd& hint = sd->GetHint();
    ASSERT_TRUE(hint.IsShown());
    EXPECT_TRUE(hint.IsShaped());
    EXPECT_EQ(target, hint.GetRect());
    const CRect tab = hint.GetTabRect();
    EXPECT_FALSE(tab.IsRectEmpty());
    EXPECT_LT(tab.Width(), target.Width());
    EXPECT_EQ(target.Height(), tab.bottom);
    // The centre marker stays over the hint.
    EXPECT_NE(hint.GetSafeHwnd(), ::WindowFromPoint(target.CenterPoint()));
    Button(false);
    sd = Manager()->GetSmartDockingManager();  // may be made anew once stopped
    EXPECT_FALSE(sd && sd->IsStarted());
    EXPECT_FALSE(hint.IsShown());
    ExpectJoinedAsTabs(handle);
}

TEST_F(DockingInputTest, UnderSmartDockingAFrameHeldOnAnotherFloatingFramesCaptionJoinsItAsATab)
{
    CDARADockManager::SetDockingMode(DT_SMART);
    CDARADockingControlBar* resting = FloatingGroupPane(821, CSize(220, 150), CPoint(40, 40), L"resting");
    CDARADockingControlBar* moving = FloatingGroupPane(822, CSize(150, 110), CPoint(330, 230), L"moving");
    ASSERT_NE(nullptr, resting);
    ASSERT_NE(nullptr, moving);
    CDARAMiniFrameWnd* restingFrame = resting->GetParentMiniFrame(TRUE);
    CDARAMiniFrameWnd* mini = moving->GetParentMiniFrame(TRUE);
    ASSERT_NE(restingFrame, mini);
    const HWND handle = mini->GetSafeHwnd();
    const CPoint onCaption = CaptionOf(restingFrame);
    CDARASmartDockingManager* sd = GrabUnderSmartDocking(mini, CPoint(-20, 10));
    ASSERT_NE(nullptr, sd);
    // Over the other frame's pane the markers show.
    ASSERT_TRUE(MoveTo(onCaption + CPoint(20, 60)));
    EXPECT_TRUE(sd->IsShown());
    // On its caption they step aside and the hint takes the pane's place
    // with a tab; the frame stays where it is.
    ASSERT_TRUE(MoveTo(onCaption));
    EXPECT_FALSE(sd->IsShown());
    const CDARASmartDockingHintWnd& hint = sd->GetHint();
    EXPECT_TRUE(hint.IsShown());
    EXPECT_TRUE(hint.IsShaped());
    CRect place;
    resting->GetWindowRect(&place);
    EXPECT_EQ(place, hint.GetRect());
    CRect held;
    mini->GetWindowRect(&held);
    ASSERT_TRUE(MoveTo(onCaption + CPoint(3, 1)));
    CRect still;
    mini->GetWindowRect(&still);
    EXPECT_EQ(held, still) << "the frame moved over the caption";

    Button(false);
    EXPECT_EQ(nullptr, ::GetCapture());
    sd = Manager()->GetSmartDockingManager();  // may be made anew once stopped
    EXPECT_FALSE(sd && sd->IsStarted());
    EXPECT_FALSE(hint.IsShown());
    CDARABaseTabbedBar* tabs = resting->GetParentTabbedBar();
    ASSERT_NE(nullptr, tabs) << "the panes did not become tabs";
    EXPECT_EQ(tabs, moving->GetParentTabbedBar());
    EXPECT_EQ(2, tabs->TabCount());
    EXPECT_TRUE(tabs->IsFloating());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(handle) || !::IsWindowVisible(handle); }, 2000));
}

TEST_F(DockingInputTest, ADoubleClickOnAFloatingFramesCaptionDocksItBack)
{
    CDARADockingControlBar* pane = MakePane(823, CSize(140, 120), DARA_CBRS_FULL, L"back");
    ASSERT_NE(nullptr, pane);
    pane->ShowWindow(SW_SHOWNOACTIVATE);
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    ASSERT_TRUE(pane->FloatControlBar(CRect(Screen(260, 140), CSize(150, 120)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    const HWND handle = mini->GetSafeHwnd();

    // Two clicks queued together, as a person double-clicks.
    ASSERT_TRUE(MoveTo(CaptionOf(mini)));
    for (int i = 0; i < 2; ++i) {
        Send(MOUSEEVENTF_LEFTDOWN);
        Send(MOUSEEVENTF_LEFTUP);
    }
    EXPECT_TRUE(uitest::PumpUntil([&] { return !pane->IsFloating(); }, 3000)) << "the pane still floats";
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), pane->GetCurrentAlignment());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(handle) || !::IsWindowVisible(handle); }, 2000));
}

namespace {

// Under smart docking, a pane floating in the frame's middle and a group of
// two tabs docked at its left.
class SmartTabRowTest : public DockingInputTest {
protected:
    void SetUp() override
    {
        DockingInputTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        onTop = CDARATabbedControlBar::s_bTabsOnTop;
        CDARATabbedControlBar::s_bTabsOnTop = FALSE;
        CDARADockManager::SetDockingMode(DT_SMART);
        CDARADockingControlBar* left = MakePane(831, CSize(170, 300), DARA_CBRS_FULL, L"left");
        CDARADockingControlBar* right = MakePane(832, CSize(170, 300), DARA_CBRS_FULL, L"right");
        ASSERT_TRUE(left && right);
        left->ShowWindow(SW_SHOWNOACTIVATE);
        right->ShowWindow(SW_SHOWNOACTIVATE);
        Manager()->DockControlBar(left, AFX_IDW_DOCKBAR_LEFT);
        ASSERT_NE(nullptr, right->AttachToTabWnd(left, DM_UNKNOWN, FALSE));
        frame->RecalcLayout();
        group = left->GetParentTabbedBar();
        ASSERT_NE(nullptr, group);
        ASSERT_EQ(2, group->TabCount());
        pane = MakePane(833, CSize(130, 100), DARA_CBRS_FULL, L"moving");
        ASSERT_NE(nullptr, pane);
        pane->ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_TRUE(pane->FloatControlBar(CRect(Screen(330, 200), CSize(130, 100)), DM_UNKNOWN, true));
        uitest::PumpPending();
    }
    void TearDown() override
    {
        CDARATabbedControlBar::s_bTabsOnTop = onTop;
        CDARADockManager::SetDockingMode(DT_STANDARD);
        DockingInputTest::TearDown();
    }
    BOOL onTop = FALSE;
    CDARABaseTabbedBar* group = nullptr;
    CDARADockingControlBar* pane = nullptr;
};

}  // namespace

TEST_F(SmartTabRowTest, OverTheGroupsTabRowAPlaceholderTabStandsForTheHiddenFrameUntilItLeaves)
{
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    const HWND handle = mini->GetSafeHwnd();
    CRect tabRowTop, tabRow;
    group->GetResizeRects(tabRowTop, tabRow);
    ASSERT_FALSE(tabRow.IsRectEmpty());
    CRect window;
    group->GetWindowRect(&window);
    CDARASmartDockingManager* sd = GrabUnderSmartDocking(mini, CPoint(-20, 10));
    ASSERT_NE(nullptr, sd);
    // Over the tab row the markers step aside and a tab of the frame's
    // pane joins the row; the frame itself is out of sight meanwhile and
    // still follows the mouse.
    ASSERT_TRUE(MoveTo(CPoint(tabRow.CenterPoint().x, tabRow.top - 30)));
    ASSERT_TRUE(MoveTo(tabRow.CenterPoint()));
    EXPECT_FALSE(sd->IsShown());
    EXPECT_EQ(3, group->TabCount());
    EXPECT_FALSE(::IsWindowVisible(handle));
    EXPECT_EQ(handle, ::GetCapture());
    // Back over the view the tab goes and the frame shows again.
    ASSERT_TRUE(MoveTo(Screen(420, 220)));
    EXPECT_EQ(2, group->TabCount());
    EXPECT_TRUE(::IsWindowVisible(handle));
    EXPECT_EQ(handle, ::GetCapture());
    // On the group's caption the tab comes again; dropped there the pane
    // joins the group.
    const CPoint caption(window.CenterPoint().x, window.top + group->GetCaptionHeight() / 2);
    ASSERT_TRUE(MoveTo(caption + CPoint(0, 40)));
    ASSERT_TRUE(MoveTo(caption));
    EXPECT_EQ(3, group->TabCount());
    EXPECT_FALSE(::IsWindowVisible(handle));
    Button(false);
    EXPECT_EQ(nullptr, ::GetCapture());
    sd = Manager()->GetSmartDockingManager();  // may be made anew once stopped
    EXPECT_FALSE(sd && sd->IsStarted());
    EXPECT_EQ(group, pane->GetParentTabbedBar());
    EXPECT_EQ(3, group->TabCount());
    EXPECT_FALSE(group->IsFloating());
}

TEST_F(DockingInputTest, ASliderDraggedWithTheMouseMovesBothNeighboursAndStopsAtTheirMinimums)
{
    // Two panes one above the other at the frame's left: the plain slider
    // between them (at 296..300) moves the lower edge of the upper pane and
    // the upper edge of the lower pane together; the group's own slider at
    // its right edge (150..154) widens or narrows both.
    CDARADockingControlBar* upper = MakePane(811, CSize(150, 120));
    CDARADockingControlBar* lower = MakePane(812, CSize(100, 100));
    ASSERT_NE(nullptr, upper);
    ASSERT_NE(nullptr, lower);
    upper->SetMinSize(CSize(30, 50));
    lower->SetMinSize(CSize(30, 50));
    Manager()->DockControlBar(upper, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(lower->DockToWindow(upper, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    ASSERT_EQ(CRect(0, 0, 150, 296), InFrame(upper));
    ASSERT_EQ(CRect(0, 300, 150, 400), InFrame(lower));
    CDARASlider* group = upper->GetDefaultSlider();
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(1, group->GetContainerManager()->Sliders().GetCount());
    CDARASlider* split = group->GetContainerManager()->Sliders().GetHead();
    ASSERT_TRUE(split->IsWindowVisible());

    const struct {
        const char* name;
        CDARASlider* slider;
        CPoint to;          // frame client point the cursor is dragged to
        int right, split;   // the panes' right edge and where the upper one ends
    } cases[] = {
        // The outline, and so the slider, centres on the cursor.
        {"split up", split, CPoint(75, 200), 150, 198},
        {"split down", split, CPoint(75, 250), 150, 248},
        // The upper pane keeps its minimum height and a pixel.
        {"split far up", split, CPoint(75, 5), 150, 51},
        // The lower pane keeps its minimum height and a pixel.
        {"split far down", split, CPoint(75, 398), 150, 345},
        {"group wider", group, CPoint(252, 200), 250, 345},
        // The view keeps 5 pixels: 4 of margin and the limit's own.
        {"group far wider", group, CPoint(kWidth - 2, 200), kWidth - 5 - 4, 345},
        // The panes keep their minimum width and a pixel.
        {"group far narrower", group, CPoint(2, 200), 31, 345},
    };
    for (const auto& c : cases) {
        const CRect from = InFrame(c.slider);
        const CPoint grab = Screen(from.CenterPoint().x, from.CenterPoint().y);
        const CPoint to = Screen(c.to.x, c.to.y);
        ASSERT_TRUE(realmouse::Drag(grab, to)) << c.name;
        EXPECT_FALSE(c.slider->IsTracking()) << c.name;
        EXPECT_EQ(nullptr, ::GetCapture()) << c.name;
        frame->RecalcLayout();
        EXPECT_EQ(CRect(0, 0, c.right, c.split), InFrame(upper)) << c.name;
        EXPECT_EQ(CRect(0, c.split, c.right, c.split + 4), InFrame(split)) << c.name;
        EXPECT_EQ(CRect(0, c.split + 4, c.right, 400), InFrame(lower)) << c.name;
        EXPECT_EQ(CRect(c.right, 0, c.right + 4, 400), InFrame(group)) << c.name;
    }
}

TEST_F(DockingInputTest, UnderSmartDockingTheHintShowsThePlaceEachMarkerGivesThePane)
{
    // A pane docked at the frame's left and a smaller one floating in the
    // frame's middle: held on a marker, the hint shows where the drop will
    // put the pane, to the pixel, for each arm over the docked pane, and at
    // each edge of the frame the strip the dragged frame's thickness takes.
    const struct {
        const char* name;
        int marker;
        DWORD side;
    } markers[] = {
        {"left arm", sdCLEFT, CBRS_ALIGN_LEFT},      {"right arm", sdCRIGHT, CBRS_ALIGN_RIGHT},
        {"top arm", sdCTOP, CBRS_ALIGN_TOP},         {"bottom arm", sdCBOTTOM, CBRS_ALIGN_BOTTOM},
        {"frame's left", sdLEFT, CBRS_ALIGN_LEFT},   {"frame's right", sdRIGHT, CBRS_ALIGN_RIGHT},
        {"frame's top", sdTOP, CBRS_ALIGN_TOP},      {"frame's bottom", sdBOTTOM, CBRS_ALIGN_BOTTOM},
    };
    for (const auto& m : markers) {
        SCOPED_TRACE(m.name);
        CDARADockManager::SetDockingMode(DT_SMART);
        CDARADockingControlBar* docked = MakePane(841, CSize(260, 300), DARA_CBRS_FULL, L"docked");
        CDARADockingControlBar* pane = MakePane(842, CSize(100, 80), DARA_CBRS_FULL, L"moving");
        ASSERT_TRUE(docked && pane);
        docked->ShowWindow(SW_SHOWNOACTIVATE);
        Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_LEFT);
        pane->ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_TRUE(pane->FloatControlBar(CRect(Screen(400, 240), CSize(100, 80)), DM_UNKNOWN, true));
        frame->RecalcLayout();
        uitest::PumpPending();
        CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, mini);
        CRect target;
        docked->GetWindowRect(&target);
        CRect floating;
        mini->GetWindowRect(&floating);

        CDARASmartDockingManager* sd = GrabUnderSmartDocking(mini, CPoint(-20, 10));
        ASSERT_NE(nullptr, sd);
        // An arm's group comes up over the docked pane the cursor crosses.
        if (m.marker >= sdCLEFT) {
            ASSERT_TRUE(MoveTo(CPoint(target.CenterPoint().x, target.bottom - 20)));
        }
        const CPoint on = sd->GetMarker(m.marker)->GetScreenRect().CenterPoint();
        ASSERT_TRUE(MoveTo(on));
        ASSERT_TRUE(MoveTo(on + CPoint(1, 1)));
        ASSERT_EQ(m.marker, sd->GetHighlightedMarker());
        ASSERT_TRUE(sd->GetHint().IsShown());
        EXPECT_FALSE(sd->GetHint().IsShaped());
        const CRect hint = sd->GetHint().GetRect();

        Button(false);
        EXPECT_EQ(nullptr, ::GetCapture());
        ASSERT_FALSE(pane->IsFloating());
        uitest::PumpPending();
        CRect placed, beside;
        pane->GetWindowRect(&placed);
        docked->GetWindowRect(&beside);
        if (m.marker >= sdCLEFT) {
            EXPECT_EQ(hint, placed);
        } else {
            // At a frame edge the hint is as thick as the dragged frame, on
            // the place the pane then takes at its own docked size.
            CRect expected = placed;
            if (m.side == CBRS_ALIGN_LEFT)
                expected.right = expected.left + floating.Width();
            else if (m.side == CBRS_ALIGN_RIGHT)
                expected.left = expected.right - floating.Width();
            else if (m.side == CBRS_ALIGN_TOP)
                expected.bottom = expected.top + floating.Height();
            else
                expected.top = expected.bottom - floating.Height();
            EXPECT_EQ(expected, hint);
        }
        if (m.marker >= sdCLEFT) {
            // Beside the docked pane on the arm's side, in its group.
            EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), pane->GetCurrentAlignment());
            EXPECT_EQ(docked->GetDefaultSlider(), pane->GetDefaultSlider());
            const BOOL across = (m.side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
            const BOOL before = (m.side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) != 0;
            const LONG gap = before ? (across ? beside.left - placed.right : beside.top - placed.bottom)
                                    : (across ? placed.left - beside.right : placed.top - beside.bottom);
            EXPECT_EQ(CDARASlider::s_nDefaultThickness, gap);
        } else {
            EXPECT_EQ(m.side, pane->GetCurrentAlignment());
        }
        TearDown();
        SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
    }
}
