// Docking panes in a frame of fixed size: each side, two panes sharing a
// side, the slider resizing the group, hiding and closing, the group class a
// pane makes and its caption buttons' tooltips.
#include "DockingFixture.h"

#include "officeui/docking/DARATabbedBar.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/frames/DARADockingCBWrapper.h"
#include "officeui/frames/DARAOutlookWnd.h"
#include "officeui/toolbars/DARAContextMenuManager.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Puts panes into a 600 by 400 frame, drives them through the docking manager or their own
// methods, and compares the resulting pixel rectangles with numbers worked out by hand. The
// fixture base supplies the shared state: the frame, its manager, the pane factory and the list of
// windows made directly by a test. Tests mostly follow one path: make a pane, dock it, call
// RecalcLayout, then read rectangles in frame coordinates, as positions are only expected to be
// settled after that layout. Two small helper classes replace the menu manager and the tooltip
// class, so the calls that reach them can be observed.
class PaneLayoutTest : public docktest::DockingFrameTest {};

}  // namespace

// The same 150 by 120 pane gives its width to the left and right sides and its height to the top
// and bottom ones. A 4-pixel slider follows on the inner side: docked right, the pane covers 450
// to 600, the slider 446 to 450, and 446 pixels remain.
TEST_F(PaneLayoutTest, APaneDockedToEachSideTakesItsThicknessThere)
{
    const struct {
        UINT dockBarId;
        CRect pane, slider, inner;
    } cases[] = {
        {AFX_IDW_DOCKBAR_LEFT, CRect(0, 0, 150, 400), CRect(150, 0, 154, 400), CRect(154, 0, 600, 400)},
        {AFX_IDW_DOCKBAR_RIGHT, CRect(450, 0, 600, 400), CRect(446, 0, 450, 400), CRect(0, 0, 446, 400)},
        {AFX_IDW_DOCKBAR_TOP, CRect(0, 0, 600, 120), CRect(0, 120, 600, 124), CRect(0, 124, 600, 400)},
        {AFX_IDW_DOCKBAR_BOTTOM, CRect(0, 280, 600, 400), CRect(0, 276, 600, 280), CRect(0, 0, 600, 276)},
    };
    UINT id = 300;
    for (const auto& c : cases) {
        CDARADockingControlBar* pane = MakePane(++id, CSize(150, 120));
        ASSERT_NE(nullptr, pane);
        Manager()->DockControlBar(pane, c.dockBarId);
        frame->RecalcLayout();
        CDARASlider* slider = pane->GetDefaultSlider();
        ASSERT_NE(nullptr, slider) << c.dockBarId;
        EXPECT_EQ(c.pane, InFrame(pane)) << c.dockBarId;
        EXPECT_EQ(c.slider, InFrame(slider)) << c.dockBarId;
        EXPECT_EQ(c.inner, Manager()->GetInnerRect()) << c.dockBarId;
        EXPECT_TRUE(pane->IsDocked());
        EXPECT_GT(pane->GetCaptionHeight(), 0);
        // All four cases share one frame, so the pane has to give its side back before the next
        // round. A slider left behind would shrink the inner rectangle of the following case.
        pane->UndockControlBar(FALSE);
        EXPECT_EQ(nullptr, pane->GetDefaultSlider());
        frame->RecalcLayout();
        EXPECT_EQ(CRect(0, 0, 600, 400), Manager()->GetInnerRect()) << c.dockBarId;
    }
}

// Follows one left column, 400 pixels high, through two splits, a hide and a show. At every stage
// the heights and the 4-pixel sliders between the panes must add up to 400.
TEST_F(PaneLayoutTest, APaneDockedBesideAnotherSplitsItsPart)
{
    CDARADockingControlBar* first = MakePane(301, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(302, CSize(100, 100));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    // Both panes report the same default slider: it belongs to the group as a whole, and the
    // divider between the panes is a different one.
    EXPECT_EQ(first->GetDefaultSlider(), second->GetDefaultSlider());
    // The new pane takes at most half of the target, past a slider of its own.
    EXPECT_EQ(CRect(0, 0, 150, 296), InFrame(first));
    // The pane asked for 100 pixels, below half of 400, so it gets them in full: 400 - 100 - 4
    // leaves 296 for the first pane.
    EXPECT_EQ(CRect(0, 300, 150, 400), InFrame(second));

    CDARADockingControlBar* third = MakePane(303, CSize(100, 100));
    ASSERT_TRUE(third->DockToWindow(first, CBRS_ALIGN_TOP));
    frame->RecalcLayout();
    // The new pane goes before the target and splits the target's part only.
    EXPECT_EQ(CRect(0, 0, 150, 100), InFrame(third));
    // Only the 296 pixels of the target are divided: 100 for the new pane, 4 for the divider and
    // 192 for the target. The second pane must not move.
    EXPECT_EQ(CRect(0, 104, 150, 296), InFrame(first));
    EXPECT_EQ(CRect(0, 300, 150, 400), InFrame(second));

    // Hiding one gives its part to the pane it shared it with; the group stays.
    third->ShowControlBar(FALSE, FALSE, FALSE);
    frame->RecalcLayout();
    // The hidden pane's 100 pixels and its 4-pixel divider both go back to the neighbour: 100 + 4
    // + 192 = 296.
    EXPECT_EQ(CRect(0, 0, 150, 296), InFrame(first));
    EXPECT_EQ(CRect(0, 300, 150, 400), InFrame(second));
    // Shown again, it gets its part back.
    third->ShowControlBar(TRUE, FALSE, FALSE);
    frame->RecalcLayout();
    // The part that comes back is close to the old one but not equal: 103 and 189 pixels instead
    // of 100 and 192. With the divider they still fill the same 296.
    EXPECT_EQ(CRect(0, 0, 150, 103), InFrame(third));
    EXPECT_EQ(CRect(0, 107, 150, 296), InFrame(first));

    // Without a slider to join, docking beside is refused.
    CDARADockingControlBar* loose = MakePane(304, CSize(100, 100));
    // The target was never docked, so it belongs to no group that the loose pane could enter.
    EXPECT_FALSE(loose->DockToWindow(MakePane(305, CSize(10, 10)), CBRS_ALIGN_BOTTOM));
}

// The cases run on one pane and build on each other: each drag starts from the width the previous
// one left, so reordering them changes the expected numbers.
TEST_F(PaneLayoutTest, DraggingTheSliderResizesTheGroupWithinLimits)
{
    CDARADockingControlBar* pane = MakePane(301, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    CDARASlider* slider = pane->GetDefaultSlider();
    ASSERT_NE(nullptr, slider);

    const struct {
        const char* name;
        int cursorX;
        bool cancel;
        int width;
    } cases[] = {
        {"drag right", 200, false, 198},
        {"cancelled", 400, true, 198},
        {"drag left", 100, false, 98},
        // The pane's minimum is 1 pixel: the group keeps it and a pixel.
        {"not below the group's minimum and a pixel", -300, false, 2},
    };
    for (const auto& c : cases) {
        // The drag starts at the slider's centre, so the width changes by the cursor's travel. At
        // width 150 the centre is 152; moving to 200 adds 48 and gives 198. From there the centre
        // is 200, and moving to 100 gives 98.
        const CPoint start = Screen(InFrame(slider).CenterPoint().x, 200);
        docktest::SetCursor(start.x, start.y);
        // The message coordinates stay at (1, 10) throughout, while the expected widths follow the
        // cursor position. The cursor must therefore be set before each message is sent.
        slider->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
        ASSERT_TRUE(slider->IsTracking()) << c.name;
        const CPoint to = Screen(c.cursorX, 200);
        docktest::SetCursor(to.x, to.y);
        slider->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1, 10));
        // Either ending must stop the tracking, but only the button release applies the move.
        // After the cancel the width is still 198, although the cursor had reached 400.
        if (c.cancel)
            slider->SendMessage(WM_CANCELMODE);
        else
            slider->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 10));
        EXPECT_FALSE(slider->IsTracking()) << c.name;
        // A slider that kept the mouse capture would go on receiving mouse input meant for other
        // windows of the thread.
        EXPECT_NE(slider->GetSafeHwnd(), ::GetCapture()) << c.name;
        frame->RecalcLayout();
        EXPECT_EQ(CRect(0, 0, c.width, 400), InFrame(pane)) << c.name;
        EXPECT_EQ(c.width + 4, Manager()->GetInnerRect().left) << c.name;
    }
}

TEST_F(PaneLayoutTest, ClosingAPaneHidesItAndFreesItsSide)
{
    CDARADockingControlBar* pane = MakePane(301, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();
    // No RecalcLayout follows here or after the pane is shown again: both calls have to update the
    // frame's layout themselves.
    pane->OnPressCloseButton();
    EXPECT_FALSE(pane->IsVisible());
    // The slider is hidden but not removed. The closed pane keeps its place in the group, which is
    // why showing it again restores the side without another docking call.
    EXPECT_FALSE(pane->GetDefaultSlider()->IsWindowVisible());
    EXPECT_EQ(CRect(0, 0, 600, 400), Manager()->GetInnerRect());
    pane->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_EQ(CRect(0, 0, 446, 400), Manager()->GetInnerRect());
}

TEST_F(PaneLayoutTest, CaptionButtonsFollowWhatThePaneAllows)
{
    CDARADockingControlBar* pane = MakePane(301, CSize(150, 120));
    Manager()->SetAutoHideSides(CBRS_ALIGN_ANY);
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    CDARACaptionButton* close = pane->FindButtonByHit(DARA_HTCLOSE);
    CDARACaptionButton* pin = pane->FindButtonByHit(DARA_HTPIN);
    CDARACaptionButton* menu = pane->FindButtonByHit(DARA_HTMENU);
    ASSERT_TRUE(close && pin && menu);
    EXPECT_FALSE(close->m_bHidden);
    EXPECT_FALSE(pin->m_bHidden);
    EXPECT_TRUE(menu->m_bHidden);  // the menu button is off by default
    ASSERT_NE(nullptr, pane->m_pToolTip);
    // One tool for each of the three buttons found above, although only two of them are showing.
    EXPECT_EQ(3, pane->m_pToolTip->GetToolCount());
    EXPECT_STREQ(L"Close", CDARADockingControlBar::ButtonTipText(1, FALSE));
    // Button rectangles count from the pane window's corner, not the screen's. The rightmost
    // visible button ends 2 pixels before the 150-pixel edge, at 148.
    EXPECT_EQ(150 - 2, close->m_rect.right);
    EXPECT_LT(pin->m_rect.right, close->m_rect.left);

    // A pane that cannot close hides that button; the pin moves to the edge.
    pane->SetControlBarStyle(DARA_CBRS_FLOAT | DARA_CBRS_RESIZE | DARA_CBRS_AUTOHIDE);
    // The size does not change, so SWP_FRAMECHANGED is needed to make Windows recalculate the
    // non-client area. The checks below expect the buttons to be arranged again by then.
    pane->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(close->m_bHidden);
    EXPECT_EQ(150 - 2, pin->m_rect.right);

    // Hit tests: a button, the caption band, the client area.
    CRect window;
    pane->GetWindowRect(&window);
    // HitTest takes screen points, so the window's corner is added to the button's own
    // coordinates.
    EXPECT_EQ(static_cast<int>(DARA_HTPIN), pane->HitTest(window.TopLeft() + pin->m_rect.CenterPoint()));
    // The second argument decides whether the caption band is reported: the same point gives
    // HTCAPTION with TRUE and HTCLIENT with FALSE.
    EXPECT_EQ(HTCAPTION, pane->HitTest(window.TopLeft() + CPoint(10, 5), TRUE));
    EXPECT_EQ(HTCLIENT, pane->HitTest(window.TopLeft() + CPoint(10, 5), FALSE));
    EXPECT_EQ(HTCLIENT, pane->HitTest(window.TopLeft() + CPoint(10, 100)));
    // Five pixels left of the window the answer is 0, the value of HTNOWHERE.
    EXPECT_EQ(0, pane->HitTest(window.TopLeft() + CPoint(-5, 100)));
}

TEST_F(PaneLayoutTest, ACaptionStyleBecomesTheCaptionStrip)
{
    auto* pane = new CDARADockingControlBar;
    // Stored before Create, because a failed ASSERT returns from the test at once and would
    // otherwise lose the only pointer.
    bars.emplace_back(pane);
    ASSERT_TRUE(pane->Create(L"styled", frame, CRect(0, 0, 100, 100), FALSE, 310, WS_CHILD | WS_CAPTION | CBRS_LEFT));
    // WS_CAPTION consists of two style bits, and zero means that both were removed. The pane draws
    // its own strip instead, and the window text survives the change.
    EXPECT_EQ(0u, pane->GetStyle() & WS_CAPTION);
    EXPECT_TRUE(pane->m_bHasGripper);
    EXPECT_GT(pane->GetCaptionHeight(), 0);
    EXPECT_STREQ(L"styled", pane->GetWindowText());
}

TEST(CaptionButtons, SizeAndGlyphs)
{
    CDARACaptionButton close(DARA_HTCLOSE, FALSE);
    EXPECT_EQ(CSize(15, 17), close.GetSize());
    close.m_bHidden = TRUE;
    // A hidden button still takes the position but has no extent: moved to (30, 4), its bounds are
    // empty at that point, so it uses no room in the row.
    close.Move(CPoint(30, 4));
    EXPECT_EQ(CRect(30, 4, 30, 4), close.Bounds());

    // The state goes to both button kinds, the orientation only to the drop button. For
    // DARA_HTMENU with state FALSE, the plain button gives 7 either way, while the drop button
    // gives 1 when horizontal and 7 when not. The unknown code 77 must give -1 in both.
    const struct {
        UINT hit;
        BOOL horizontal, state;
        int glyph, dropGlyph;
    } cases[] = {
        {DARA_HTMENU, TRUE, TRUE, 13, 9},  {DARA_HTMENU, FALSE, FALSE, 7, 7}, {DARA_HTMENU, TRUE, FALSE, 7, 1},
        {DARA_HTPIN, TRUE, TRUE, 15, 15},  {DARA_HTPIN, FALSE, FALSE, 16, 16}, {DARA_HTCLOSE, TRUE, FALSE, 5, 5},
        {DARA_HTMINFRAME_MENU, FALSE, FALSE, 13, 13}, {77, FALSE, FALSE, -1, -1},
    };
    for (const auto& c : cases) {
        CDARACaptionButton plain(c.hit, FALSE);
        CDARADropCaptionButton drop(c.hit, FALSE);
        // The plain button is drawn without regard to the orientation.
        EXPECT_EQ(c.glyph, plain.GlyphIndex(FALSE, c.state)) << c.hit;
        EXPECT_EQ(c.dropGlyph, drop.GlyphIndex(c.horizontal, c.state)) << c.hit;
    }
}

namespace {

// Records the menu it is asked to run and answers a chosen command.
class RecordingMenuManager : public CDARAContextMenuManager {
public:
    // Returns at once without opening a menu, so the test needs no user. The answer is the
    // identifier of the one item the test appends.
    UINT TrackContextMenu(HMENU hMenu, int x, int y, CWnd* pWndOwner, BOOL bRightAlign) override
    {
        menu = hMenu;
        at = CPoint(x, y);
        owner = pWndOwner;
        rightAlign = bRightAlign;
        return 0x9701;
    }
    // The initial values mean "not called yet". The handle is only noted for comparison; the
    // test's CMenu keeps ownership.
    HMENU menu = nullptr;
    CPoint at;
    CWnd* owner = nullptr;
    BOOL rightAlign = FALSE;
};

}  // namespace

TEST_F(PaneLayoutTest, ADropCaptionButtonRunsItsMenuThroughTheProgramsMenuManager)
{
    // The button is never told about this object. Constructing it has to be enough for RunMenu to
    // find it, so it must exist before the menu is run.
    RecordingMenuManager manager;
    CDARADropCaptionButton drop(DARA_HTMENU, FALSE);
    drop.m_bPlainMenu = FALSE;
    drop.Move(CPoint(10, 5));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x9701, L"Chosen");
    // A menu run by the system instead would wait for the user: it ends on
    // its own after a while.
    const UINT_PTR guard =
        ::SetTimer(nullptr, 0, uitest::ScaledWait(3000), [](HWND, UINT, UINT_PTR, DWORD) { ::EndMenu(); });
    const UINT chosen = drop.RunMenu(menu.GetSafeHmenu(), frame);
    ::KillTimer(nullptr, guard);
    EXPECT_EQ(0x9701u, chosen);
    EXPECT_EQ(0x9701u, drop.m_nLastCommand);
    EXPECT_EQ(menu.GetSafeHmenu(), manager.menu);
    EXPECT_EQ(frame, manager.owner);
    EXPECT_TRUE(manager.rightAlign);
    CRect window;
    frame->GetWindowRect(&window);
    // The menu opens at the button's lower right corner: window corner, plus the button's
    // position, plus its size. Being right-aligned, it extends to the left from there.
    EXPECT_EQ(window.TopLeft() + CPoint(10, 5) + CPoint(drop.GetSize().cx, drop.GetSize().cy), manager.at);
    // Both flags must be cleared once the menu has ended, or the button would stay in its pressed
    // state.
    EXPECT_FALSE(drop.m_bPushed);
    EXPECT_FALSE(drop.m_bMenuOpen);
}

TEST_F(PaneLayoutTest, DockingStatusAndRefusedDockRequests)
{
    CDARADockingControlBar* pane = MakePane(320, CSize(150, 200));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    CRect window;
    pane->GetWindowRect(&window);
    const CPoint caption(window.left + 30, window.top + 4);
    const CPoint middle = window.CenterPoint();
    // The docked pane is 150 wide and 400 high. This point is 5 pixels from the left edge, inside
    // a sensitivity of 15, while the centre is 75 pixels away and outside it. With -1 there is no
    // such border zone, and the centre docks beside as well. The caption means a tab in both
    // modes.
    const CPoint nearEdge(window.left + 5, window.CenterPoint().y);
    const struct {
        const char* name;
        CPoint point;
        int sensitivity;
        DARA_DOCK_STATUS status;
    } cases[] = {
        {"caption, with sensitivity", caption, 15, DS_ATTACH_TAB},
        {"caption, without", caption, -1, DS_ATTACH_TAB},
        {"middle, with sensitivity", middle, 15, DS_NONE},
        {"near the edge, with sensitivity", nearEdge, 15, DS_DOCK_BESIDE},
        {"middle, without", middle, -1, DS_DOCK_BESIDE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.status, pane->GetDockingStatus(c.point, c.sensitivity)) << c.name;

    // A rectangle dock without a rectangle changes nothing.
    CDARADockingControlBar* other = MakePane(321, CSize(100, 100));
    EXPECT_FALSE(other->DockControlBar(pane, nullptr, DM_RECT));
    // Having no slider shows that the refused request did not put the pane into a group.
    EXPECT_EQ(nullptr, other->GetDefaultSlider());
}

// 0x60 combines 0x20 and 0x40 and still gives the Outlook group, so 0x40 decides whenever it is
// set.
TEST_F(PaneLayoutTest, TheTabbedStyleChoosesTheGroupAPaneMakes)
{
    const struct {
        DWORD tabbedStyle;
        CRuntimeClass* expected;
    } cases[] = {
        {0x20, RUNTIME_CLASS(CDARATabbedControlBar)},
        {0x40, RUNTIME_CLASS(CDARAOutlookBar)},
        {0x60, RUNTIME_CLASS(CDARAOutlookBar)},
    };
    UINT id = 320;
    for (const auto& c : cases) {
        auto* pane = new CDARADockingControlBar;
        bars.emplace_back(pane);
        ASSERT_TRUE(pane->Create(L"p", frame, CRect(0, 0, 100, 100), TRUE, id++, WS_CHILD | CBRS_LEFT, c.tabbedStyle));
        CDARADockingControlBar* group = pane->CreateTabbedControlBar();
        ASSERT_NE(nullptr, group);
        // Compares the exact runtime class, because IsKindOf would also accept a derived one.
        EXPECT_EQ(c.expected, group->GetRuntimeClass()) << c.tabbedStyle;
        // The group was not added to bars, so the test destroys its window here, before the next
        // case.
        group->DestroyWindow();
    }
}

namespace {
// Adds no behaviour. It exists for its runtime class, from which a tooltip can be created
// dynamically and by which the test recognises the result.
class RebuiltTip : public CToolTipCtrl {
    DECLARE_DYNCREATE(RebuiltTip)
};
IMPLEMENT_DYNCREATE(RebuiltTip, CToolTipCtrl)
}  // namespace

TEST_F(PaneLayoutTest, RebuiltTooltipsComeBackForEveryCaptionButton)
{
    CDARATooltipManager manager;
    // The static pointer refers to a local object, so it is cleared at the end, after the pane's
    // window has been destroyed with the manager still in place.
    CDARATooltipManager::s_pInstalled = &manager;
    CDARADockingControlBar* pane = MakePane(330, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    ASSERT_NE(nullptr, pane->GetCaptionToolTip());
    // A new class for the caption buttons' tooltips: every owner makes its tooltip again.
    manager.SetTooltipClass(CDARATooltipManager::TypeIndex(0x10), RUNTIME_CLASS(RebuiltTip), FALSE);
    manager.RebuildAll();
    // Fetched again, since the rebuild replaces the tooltip object. The new one must also have
    // received the three tools of the old one.
    CToolTipCtrl* tip = pane->GetCaptionToolTip();
    ASSERT_NE(nullptr, tip);
    EXPECT_TRUE(tip->IsKindOf(RUNTIME_CLASS(RebuiltTip)));
    EXPECT_EQ(3, tip->GetToolCount());
    pane->DestroyWindow();
    CDARATooltipManager::s_pInstalled = nullptr;
}

TEST_F(PaneLayoutTest, APaneDockedToASideKeepsTheViewsShare)
{
    frame->RecalcLayout();
    // Asks for 400 of the 600 pixels, more than half, so that the limit decides the width and not
    // the pane's own size.
    CDARADockingControlBar* pane = MakePane(340, CSize(400, 120));
    ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
    frame->RecalcLayout();
    // Half of the 600 pixels at most.
    EXPECT_EQ(300, InFrame(pane).Width());
}

TEST_F(PaneLayoutTest, ATabRecordsItsGroupsPlace)
{
    CDARADockingControlBar* a = MakePane(341, CSize(150, 120), DARA_CBRS_FULL, L"a");
    CDARADockingControlBar* b = MakePane(342, CSize(150, 120), DARA_CBRS_FULL, L"b");
    Manager()->DockControlBar(a, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    CDARADockingControlBar* group = nullptr;
    ASSERT_NE(nullptr, b->AttachToTabWnd(a, DM_SHOW, TRUE, &group));
    ASSERT_NE(nullptr, group);
    frame->RecalcLayout();
    // A recognisable wrong value, so that a rectangle already stored by the docking above cannot
    // make the check pass.
    group->m_recentDockInfo.RecentRect(TRUE).SetRect(1, 2, 3, 4);
    // Called on the tab, but the record examined is the group's: a tab has to pass the request on
    // to the group it sits in.
    b->StoreRecentDockInfo();
    EXPECT_EQ(InFrame(group), group->m_recentDockInfo.RecentRect(TRUE));
}

// A pane lays out its own content: the wrapper and a tab group keep their
// one window as large as their client area, while a plain pane leaves a
// window put inside it at the size it was given.
TEST_F(PaneLayoutTest, APaneSizesItsOwnContentAndAPlainPaneLeavesAChildAsItIs)
{
    const struct {
        const char* name;
        // Makes the pane and the window inside it.
        std::function<std::pair<CDARADockingControlBar*, CWnd*>()> make;
        bool fills;
    } cases[] = {
        {"plain pane with one child",
         [this] {
             CDARADockingControlBar* pane = MakePane(0x7601, CSize(120, 150));
             auto* child = new CWnd;
             bars.emplace_back(child);
             // These lambdas return a value, so ASSERT macros, which use a plain return, cannot be
             // used in them. EXPECT only notes a failure and carries on.
             EXPECT_TRUE(child->Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 30, 20), pane, 1));
             return std::make_pair(pane, child);
         },
         false},
        {"wrapper",
         [this] {
             auto* wrapper = new CDARADockingCBWrapper;
             bars.emplace_back(wrapper);
             EXPECT_TRUE(wrapper->Create(L"wrapper", frame, CRect(0, 0, 120, 150), TRUE, 0x7602,
                                         WS_CHILD | CBRS_LEFT, 0x20, DARA_CBRS_FULL));
             auto* wrapped = new CWnd;
             bars.emplace_back(wrapped);
             // Created as a child of the frame on purpose: SetWrappedWnd has to bring it into the
             // wrapper.
             EXPECT_TRUE(wrapped->Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 30, 20), frame, 1));
             EXPECT_TRUE(wrapper->SetWrappedWnd(wrapped));
             return std::make_pair(static_cast<CDARADockingControlBar*>(wrapper), wrapped);
         },
         true},
        {"tab group",
         [this] {
             CDARADockingControlBar* pane = MakePane(0x7603, CSize(120, 150));
             auto* group = static_cast<CDARABaseTabbedBar*>(pane->CreateTabbedControlBar());
             EXPECT_NE(nullptr, group);
             // Execution goes on after a failed EXPECT, so a null group is passed out as null
             // content, and the loop's ASSERT stops there.
             return std::make_pair(static_cast<CDARADockingControlBar*>(group),
                                   static_cast<CWnd*>(group ? group->TabWindow() : nullptr));
         },
         true},
    };
    for (const auto& c : cases) {
        const auto [pane, content] = c.make();
        ASSERT_NE(nullptr, pane) << c.name;
        ASSERT_NE(nullptr, content) << c.name;
        CRect before;
        content->GetWindowRect(&before);
        // Differs from the starting size in both directions, so content that kept its old size or
        // followed in only one direction would be noticed.
        pane->SetWindowPos(nullptr, 0, 0, 180, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client, inside;
        pane->GetClientRect(&client);
        content->GetWindowRect(&inside);
        // Converts both corners of the rectangle, which makes it directly comparable with the
        // client rectangle.
        pane->ScreenToClient(&inside);
        if (c.fills)
            EXPECT_EQ(client, inside) << c.name;
        else
            EXPECT_EQ(before.Size(), inside.Size()) << c.name;
        // The tab group is the one pane here that bars does not hold, so its window is destroyed
        // by hand.
        if (pane->IsKindOf(RUNTIME_CLASS(CDARABaseTabbedBar)))
            pane->DestroyWindow();
    }
}
