// Smart docking: where the markers sit, which one the cursor picks (the
// higher number where they overlap), the sides a pane may not use, and a
// floating pane docked by dropping it on a marker.
#include "officeui/docking/DARASmartDocking.h"

#include "DockingFixture.h"
#include "officeui/foundation/DARAGlobals.h"

#include "UiHarness.h"

#include "officeui/docking/DARATabbedBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Collects the visible windows whose client area still waits for a paint.
BOOL CALLBACK CollectUnpainted(HWND child, LPARAM list)
{
    RECT area;
    if (::IsWindowVisible(child) && ::GetUpdateRect(child, &area, FALSE) && !::IsRectEmpty(&area))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

class SmartDockingTest : public docktest::DockingFrameTest {
protected:
    void TearDown() override
    {
        CDARADockManager::SetDockingMode(DT_STANDARD);
        docktest::DockingFrameTest::TearDown();
    }
    CDARASmartDockingManager* Markers()
    {
        CDARASmartDockingManager* sd = Manager()->GetSmartDockingManager();
        EXPECT_NE(nullptr, sd);
        return sd;
    }
    // A pane floating in its mini frame in the middle of the frame.
    CDARAMiniFrameWnd* FloatingPane(UINT id, DWORD sides = CBRS_ALIGN_ANY)
    {
        CDARADockingControlBar* pane = MakePane(id, CSize(120, 100));
        pane->EnableDocking(sides);
        Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_TOP);
        pane->FloatControlBar(CRect(Screen(240, 150), CSize(130, 110)), DM_UNKNOWN, true);
        frame->RecalcLayout();
        floating = pane;
        return pane->GetParentMiniFrame();
    }
    // In smart mode, a pane docked at the left and another one's frame
    // taken by its caption: the moving frame.
    CDARAMiniFrameWnd* GrabBesideDocked(UINT id, CDARADockingControlBar*& docked)
    {
        CDARADockManager::SetDockingMode(DT_SMART);
        docked = MakePane(id, CSize(150, 200));
        Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_LEFT);
        frame->RecalcLayout();
        CDARAMiniFrameWnd* mini = FloatingPane(id + 1);
        if (mini)
            docktest::GrabCaption(mini);
        return mini && mini->IsMoving() ? mini : nullptr;
    }
    // A moving frame held over the tab row of a docked group of two panes,
    // where it shows as a placeholder tab: the group, or null.
    CDARABaseTabbedBar* HoldOverGroupsTabRow(UINT id, CDARAMiniFrameWnd*& mini)
    {
        CDARADockingControlBar* docked = nullptr;
        mini = GrabBesideDocked(id, docked);
        if (!mini)
            return nullptr;
        CDARADockingControlBar* other = MakePane(id + 2, CSize(150, 200));
        other->ShowWindow(SW_SHOWNOACTIVATE);
        if (!other->AttachToTabWnd(docked, DM_UNKNOWN, FALSE))
            return nullptr;
        frame->RecalcLayout();
        CDARABaseTabbedBar* group = docked->GetParentTabbedBar();
        if (!group)
            return nullptr;
        CRect top, tabRow;
        group->GetResizeRects(top, tabRow);
        if (tabRow.IsRectEmpty())
            return nullptr;
        MoveTo(mini, tabRow.CenterPoint(), CPoint(0, -40));
        return group;
    }
    // Moves the cursor to the point by way of another one nearby.
    static void MoveTo(CDARAMiniFrameWnd* mini, CPoint point, CPoint approach)
    {
        for (CPoint at : {point + approach, point}) {
            docktest::SetCursor(at.x, at.y);
            mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
        }
    }
    // Drops the frame: the floating pane and the docked one are the two
    // tabs of one docked group, and the markers are gone.
    void DropJoins(CDARAMiniFrameWnd* mini, CDARADockingControlBar* docked)
    {
        const HWND handle = mini->GetSafeHwnd();
        mini->SendMessage(WM_LBUTTONUP, 0, 0);
        // Nothing of the drag is left for later: the emptied frame is off
        // the screen and the frame and its bars are painted already.
        EXPECT_FALSE(::IsWindow(handle) && ::IsWindowVisible(handle));
        std::vector<HWND> unpainted;
        CollectUnpainted(frame->GetSafeHwnd(), reinterpret_cast<LPARAM>(&unpainted));
        ::EnumChildWindows(frame->GetSafeHwnd(), CollectUnpainted, reinterpret_cast<LPARAM>(&unpainted));
        EXPECT_EQ(0u, unpainted.size()) << "windows left to paint after the drop";
        EXPECT_FALSE(Markers()->IsStarted());
        EXPECT_EQ(nullptr, ::GetCapture());
        CDARABaseTabbedBar* group = docked->GetParentTabbedBar();
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(group, floating->GetParentTabbedBar());
        EXPECT_EQ(2, group->TabCount());
        EXPECT_FALSE(group->IsFloating());
    }
    CDARADockingControlBar* floating = nullptr;
};

}  // namespace

TEST_F(SmartDockingTest, SideMarkersSitSixteenPixelsInsideTheDockArea)
{
    CDARASmartDockingManager* sd = Markers();
    sd->SetDockArea(CRect(0, 0, kWidth, kHeight));
    sd->Start(frame);
    const CPoint origin = Screen(0, 0);
    const struct {
        int marker;
        CPoint topLeft;
    } cases[] = {
        {sdLEFT, CPoint(16, 200 - 14)},
        {sdRIGHT, CPoint(600 - 29 - 16, 200 - 14)},
        {sdTOP, CPoint(300 - 14, 16)},
        {sdBOTTOM, CPoint(300 - 14, 400 - 29 - 16)},
    };
    for (const auto& c : cases) {
        CDARASmartDockingMarker* marker = sd->GetMarker(c.marker);
        ASSERT_NE(nullptr, marker);
        EXPECT_TRUE(marker->IsShown()) << c.marker;
        EXPECT_EQ(CRect(origin + c.topLeft, CSize(29, 29)), marker->GetScreenRect()) << c.marker;
    }
    sd->Stop();
    EXPECT_FALSE(sd->IsStarted());
    EXPECT_FALSE(sd->GetMarker(sdLEFT)->IsShown());
}

TEST_F(SmartDockingTest, TheCursorPicksTheHighestMarkerUnderIt)
{
    CDARASmartDockingManager* sd = Markers();
    sd->SetDockArea(CRect(0, 0, kWidth, kHeight));
    sd->Start(frame);
    // The group centred on the area: its arms 29 pixels, 88 in all.
    const CRect area(Screen(0, 0), CSize(kWidth, kHeight));
    sd->PlaceDiamond(area, TRUE, CBRS_ALIGN_ANY);
    sd->ShowDiamond(TRUE, CBRS_ALIGN_ANY);
    const CPoint centre = area.CenterPoint();
    const struct {
        const char* name;
        CPoint point;
        int marker;
    } cases[] = {
        {"centre", centre, sdCMIDDLE},
        {"left arm", centre + CPoint(-35, 0), sdCLEFT},
        {"right arm", centre + CPoint(35, 0), sdCRIGHT},
        {"top arm", centre + CPoint(0, -35), sdCTOP},
        {"bottom arm", centre + CPoint(0, 35), sdCBOTTOM},
        {"left edge marker", Screen(20, 200), sdLEFT},
        {"bottom edge marker", Screen(300, 380), sdBOTTOM},
        {"nothing", Screen(100, 100), sdNONE},
    };
    for (const auto& c : cases) {
        sd->TrackPoint(c.point);
        EXPECT_EQ(c.marker, sd->GetHighlightedMarker()) << c.name;
        for (int n = sdLEFT; n <= sdCMIDDLE; ++n)
            EXPECT_EQ(n == c.marker, sd->GetMarker(n)->IsHot() != FALSE) << c.name << " " << n;
    }
    // With the centre off, its place picks nothing.
    sd->PlaceDiamond(area, FALSE, CBRS_ALIGN_ANY);
    sd->TrackPoint(centre);
    EXPECT_EQ(sdNONE, sd->GetHighlightedMarker());

    // A group whose left arm covers the left edge marker: the arm wins.
    sd->PlaceDiamond(CRect(Screen(0, 150), CSize(120, 100)), TRUE, CBRS_ALIGN_ANY);
    ASSERT_TRUE(sd->GetMarker(sdLEFT)->Contains(Screen(30, 200)));
    sd->TrackPoint(Screen(30, 200));
    EXPECT_EQ(sdCLEFT, sd->GetHighlightedMarker());
}

TEST_F(SmartDockingTest, SidesThePaneCannotUseShowNoMarker)
{
    CDARAMiniFrameWnd* mini = FloatingPane(901, CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP);
    ASSERT_NE(nullptr, mini);
    CDARASmartDockingManager* sd = Markers();
    sd->SetDockArea(CRect(0, 0, kWidth, kHeight));
    sd->Start(mini);
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP), sd->GetEnabledAlignment());
    EXPECT_TRUE(sd->GetMarker(sdLEFT)->IsShown());
    EXPECT_FALSE(sd->GetMarker(sdRIGHT)->IsShown());
    EXPECT_TRUE(sd->GetMarker(sdTOP)->IsShown());
    EXPECT_FALSE(sd->GetMarker(sdBOTTOM)->IsShown());
    sd->TrackPoint(sd->GetMarker(sdRIGHT)->GetScreenRect().CenterPoint());
    EXPECT_EQ(sdNONE, sd->GetHighlightedMarker());
    // Hiding and showing again keeps the sides.
    sd->Show(FALSE);
    EXPECT_FALSE(sd->GetMarker(sdLEFT)->IsShown());
    sd->Show(TRUE);
    EXPECT_TRUE(sd->GetMarker(sdLEFT)->IsShown());
    EXPECT_FALSE(sd->GetMarker(sdRIGHT)->IsShown());
    sd->Stop();
}

TEST_F(SmartDockingTest, DroppingAFrameOnAnEdgeMarkerDocksThePaneThere)
{
    CDARADockManager::SetDockingMode(DT_SMART);
    CDARAMiniFrameWnd* mini = FloatingPane(902);
    ASSERT_NE(nullptr, mini);
    const HWND miniHandle = mini->GetSafeHwnd();
    CRect window;
    mini->GetWindowRect(&window);
    const CPoint grab(window.left + 20, window.top + 5);
    docktest::SetCursor(grab.x, grab.y);
    mini->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    ASSERT_TRUE(mini->IsMoving());

    // Onto the right edge marker.
    CDARASmartDockingManager* sd = Markers();
    const CPoint first = Screen(300, 300);
    docktest::SetCursor(first.x, first.y);
    mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    ASSERT_TRUE(sd->IsStarted());
    const CPoint marker = sd->GetMarker(sdRIGHT)->GetScreenRect().CenterPoint();
    docktest::SetCursor(marker.x, marker.y);
    mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    EXPECT_EQ(sdRIGHT, sd->GetHighlightedMarker());
    EXPECT_TRUE(sd->GetHint().IsShown());
    // The hint shows the strip of the right edge the pane would take.
    const CRect hint = sd->GetHint().GetRect();
    EXPECT_EQ(Screen(kWidth, 0).x, hint.right);
    EXPECT_EQ(Screen(0, 0).y, hint.top);
    EXPECT_EQ(Screen(0, kHeight).y, hint.bottom);

    mini->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(sd->IsStarted());
    EXPECT_EQ(nullptr, ::GetCapture());
    ASSERT_FALSE(floating->IsFloating());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_RIGHT), floating->GetCurrentAlignment());
    frame->RecalcLayout();
    EXPECT_EQ(kWidth, InFrame(floating).right);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(miniHandle); }, 2000));
}

TEST_F(SmartDockingTest, EscapeTypedInTheFrameCancelsTheDragAndTheReleaseDocksNothing)
{
    CDARADockManager::SetDockingMode(DT_SMART);
    CDARAMiniFrameWnd* mini = FloatingPane(912);
    ASSERT_NE(nullptr, mini);
    docktest::GrabCaption(mini);
    ASSERT_TRUE(mini->IsMoving());
    CDARASmartDockingManager* sd = Markers();
    const CPoint first = Screen(300, 300);
    docktest::SetCursor(first.x, first.y);
    mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    ASSERT_TRUE(sd->IsStarted());
    const CPoint marker = sd->GetMarker(sdRIGHT)->GetScreenRect().CenterPoint();
    docktest::SetCursor(marker.x, marker.y);
    mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    ASSERT_EQ(sdRIGHT, sd->GetHighlightedMarker());

    // The keyboard stays with the frame while the pane is dragged.
    MSG escape{frame->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 1};
    frame->PreTranslateMessage(&escape);
    EXPECT_FALSE(sd->IsStarted());
    EXPECT_FALSE(sd->GetMarker(sdRIGHT)->IsShown());
    EXPECT_FALSE(mini->IsMoving());
    EXPECT_EQ(nullptr, ::GetCapture());
    mini->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(floating->IsFloating());
    EXPECT_EQ(mini, floating->GetParentMiniFrame(TRUE));
    EXPECT_TRUE(mini->IsWindowVisible());
}

TEST_F(SmartDockingTest, AFrameEdgeMarkerHidesTheBarBelowIt)
{
    CDARADockingControlBar* pane = MakePane(903, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    CDARASmartDockingManager* sd = Markers();
    sd->SetDockArea(CRect(0, 0, kWidth, kHeight));
    sd->Start(frame);
    const CPoint onMarker = sd->GetMarker(sdLEFT)->GetScreenRect().CenterPoint();
    const CPoint offMarker = Screen(100, 60);
    const struct {
        CPoint point;
        CDARABaseControlBar* expected;
    } cases[] = {{offMarker, pane}, {onMarker, nullptr}};
    for (const auto& c : cases) {
        sd->TrackPoint(c.point);
        EXPECT_EQ(c.expected, Manager()->BarFromPoint(c.point, 0, true)) << c.point.x << "," << c.point.y;
    }
    sd->Stop();
    EXPECT_EQ(pane, Manager()->BarFromPoint(onMarker, 0, true));
}

TEST_F(SmartDockingTest, DroppingAFrameOnTheCentreMarkerOverAPaneJoinsItAsATab)
{
    CDARADockingControlBar* docked = nullptr;
    CDARAMiniFrameWnd* mini = GrabBesideDocked(904, docked);
    ASSERT_NE(nullptr, mini);
    const HWND miniHandle = mini->GetSafeHwnd();
    CRect window;
    docked->GetWindowRect(&window);
    MoveTo(mini, window.CenterPoint(), CPoint(30, 30));
    ASSERT_EQ(sdCMIDDLE, Markers()->GetHighlightedMarker());
    // The hint covers the whole pane it would join.
    EXPECT_TRUE(Markers()->GetHint().IsShown());
    EXPECT_EQ(window, Markers()->GetHint().GetRect());

    DropJoins(mini, docked);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(miniHandle); }, 2000));
}

TEST_F(SmartDockingTest, OverADockedPanesCaptionTheMarkersStepAsideAndADropJoinsItAsATab)
{
    CDARADockingControlBar* docked = nullptr;
    CDARAMiniFrameWnd* mini = GrabBesideDocked(906, docked);
    ASSERT_NE(nullptr, mini);
    CRect window;
    docked->GetWindowRect(&window);
    const CPoint caption(window.CenterPoint().x, window.top + docked->GetCaptionHeight() / 2);
    MoveTo(mini, caption + CPoint(0, 60), CPoint(30, 0));
    EXPECT_TRUE(Markers()->IsShown());
    MoveTo(mini, caption, CPoint(0, 1));
    EXPECT_FALSE(Markers()->IsShown());
    // The hint takes the shape of the pane with the tab it would be.
    EXPECT_TRUE(Markers()->GetHint().IsShown());
    EXPECT_TRUE(Markers()->GetHint().IsShaped());
    EXPECT_EQ(window, Markers()->GetHint().GetRect());

    DropJoins(mini, docked);
}

TEST_F(SmartDockingTest, TheDragFramesDockedOutlineIsTheHintAndAFloatingOneShowsNothing)
{
    CDARADockManager::SetDockingMode(DT_SMART);
    CDARAMiniFrameWnd* mini = FloatingPane(907);
    ASSERT_NE(nullptr, mini);
    docktest::GrabCaption(mini);
    ASSERT_TRUE(mini->IsMoving());
    MoveTo(mini, Screen(300, 200), CPoint(10, 10));
    ASSERT_TRUE(Markers()->IsStarted());
    const CDARASmartDockingHintWnd& hint = Markers()->GetHint();
    CDARADragFrameImpl& drag = mini->m_dragFrameImpl;

    // On the frame's right edge marker: the place the pane would take at
    // that edge shows as the hint, not as an outline.
    const CPoint onMarker = Markers()->GetMarker(sdRIGHT)->GetScreenRect().CenterPoint();
    const auto moveTo = [&](CPoint point) {
        docktest::SetCursor(point.x, point.y);
        Markers()->TrackPoint(point);
        drag.MoveDragFrame(TRUE);
    };
    moveTo(onMarker);
    ASSERT_EQ(sdRIGHT, Markers()->GetHighlightedMarker());
    ASSERT_FALSE(drag.m_rectExpectedDocked.IsRectEmpty());
    EXPECT_EQ(Screen(kWidth, 0).x, drag.m_rectExpectedDocked.right);
    EXPECT_TRUE(hint.IsShown());
    EXPECT_FALSE(hint.IsShaped());
    EXPECT_EQ(drag.m_rectExpectedDocked, hint.GetRect());
    // Floating, the frame shows itself: no hint; with the markers shown
    // they decide, so nearer the edge but off its marker floats as well.
    for (const CPoint off : {Screen(300, 200), Screen(kWidth - 5, 60)}) {
        moveTo(off);
        EXPECT_TRUE(drag.m_rectExpectedDocked.IsRectEmpty()) << off.x << "," << off.y;
        EXPECT_FALSE(hint.IsShown()) << off.x << "," << off.y;
    }
    // Back on the marker and ended: the hint goes.
    moveTo(onMarker);
    EXPECT_TRUE(hint.IsShown());
    drag.EndDrawDragFrame(TRUE);
    EXPECT_FALSE(hint.IsShown());
    // The frame paints again once the drag frame is done.
    EXPECT_FALSE(Manager()->IsUpdateLocked());
    mini->SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(Markers()->IsStarted());
}

TEST_F(SmartDockingTest, TheFirstDragStepMakesAHiddenPlaceholderBarThatLeavesItsBackgroundUnerased)
{
    CDARADockManager::SetDockingMode(DT_SMART);
    CDARAMiniFrameWnd* mini = FloatingPane(913);
    ASSERT_NE(nullptr, mini);
    docktest::GrabCaption(mini);
    ASSERT_TRUE(mini->IsMoving());
    CDARADragFrameImpl& drag = mini->m_dragFrameImpl;
    // Away from every pane: no tab is wanted, the bar is made all the same.
    const CPoint middle = Screen(300, 200);
    docktest::SetCursor(middle.x, middle.y);
    drag.MoveDragFrame(TRUE);
    CDARADockingControlBar* placeholder = drag.m_pPlaceholder;
    ASSERT_NE(nullptr, placeholder);
    ASSERT_TRUE(::IsWindow(placeholder->GetSafeHwnd()));
    EXPECT_EQ(frame->GetSafeHwnd(), ::GetParent(placeholder->GetSafeHwnd()));
    EXPECT_FALSE(placeholder->IsWindowVisible());
    EXPECT_EQ(-2, ::GetDlgCtrlID(placeholder->GetSafeHwnd()));
    HDC dc = ::GetDC(placeholder->GetSafeHwnd());
    EXPECT_EQ(0, placeholder->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)));
    ::ReleaseDC(placeholder->GetSafeHwnd(), dc);
    mini->SendMessage(WM_CANCELMODE);
}

TEST_F(SmartDockingTest, ACancelledMoveGivesBackTheFrameHiddenBehindItsPlaceholderTab)
{
    CDARAMiniFrameWnd* mini = nullptr;
    CDARABaseTabbedBar* group = HoldOverGroupsTabRow(908, mini);
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(3, group->TabCount());
    ASSERT_FALSE(mini->IsWindowVisible());

    // Cancelled there, the pane keeps floating in its frame, shown again.
    mini->SendMessage(WM_CANCELMODE);
    EXPECT_EQ(2, group->TabCount());
    EXPECT_TRUE(floating->IsFloating());
    EXPECT_EQ(mini, floating->GetParentMiniFrame(TRUE));
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_FALSE(Markers()->IsStarted());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(SmartDockingTest, AnOutlineEndedWithoutClearingKeepsThePlaceholderTab)
{
    CDARAMiniFrameWnd* mini = nullptr;
    CDARABaseTabbedBar* group = HoldOverGroupsTabRow(911, mini);
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(3, group->TabCount());

    CDARADragFrameImpl& drag = mini->m_dragFrameImpl;
    drag.EndDrawDragFrame(FALSE);
    EXPECT_EQ(3, group->TabCount());
    EXPECT_TRUE(drag.m_bTabErased);
    drag.EndDrawDragFrame(TRUE);
    EXPECT_EQ(2, group->TabCount());
    mini->SendMessage(WM_CANCELMODE);
    EXPECT_EQ(2, group->TabCount());
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(SmartDockingTest, NewBarColoursMakeTheMarkersAgain)
{
    CDARASmartDockingManager* sd = Manager()->GetSmartDockingManager();
    ASSERT_NE(nullptr, sd);
    ASSERT_NE(nullptr, sd->GetMarker(0));
    const HWND before = sd->GetMarker(0)->GetMarkerWindow()->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(before));
    // Asked again with nothing changed, the same markers.
    sd = Manager()->GetSmartDockingManager();
    EXPECT_EQ(before, sd->GetMarker(0)->GetMarkerWindow()->GetSafeHwnd());
    // New system colours: markers drawn in the old ones are made again.
    DARAGlobals().UpdateSysColors();
    sd = Manager()->GetSmartDockingManager();
    ASSERT_NE(nullptr, sd);
    EXPECT_FALSE(::IsWindow(before));
    EXPECT_TRUE(::IsWindow(sd->GetMarker(0)->GetMarkerWindow()->GetSafeHwnd()));
}

TEST_F(SmartDockingTest, TheHighlightedCentreMarkerMakesAPaneAnswerAsATab)
{
    CDARADockingControlBar* docked = MakePane(960, CSize(150, 200));
    Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    CRect window;
    docked->GetWindowRect(&window);
    const CPoint inside = window.CenterPoint();
    ASSERT_EQ(DS_NONE, docked->GetDockingStatus(inside, 15));
    CDARASmartDockingManager* sd = Markers();
    sd->SetDockArea(CRect(0, 0, kWidth, kHeight));
    sd->Start(frame);
    sd->PlaceDiamond(window, TRUE, CBRS_ALIGN_ANY);
    sd->ShowDiamond(TRUE, CBRS_ALIGN_ANY);
    sd->Show(TRUE);
    sd->TrackPoint(window.CenterPoint());
    ASSERT_EQ(sdCMIDDLE, sd->GetHighlightedMarker());
    EXPECT_EQ(DS_ATTACH_TAB, docked->GetDockingStatus(inside, 15));
    sd->Stop();
}
