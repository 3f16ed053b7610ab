// The MDI child frame: the client edge follows the tabbed look, a pane shown
// as a document offers its own menu on the caption, full-screen limits,
// docking in a child and print preview of a child.
#include "MDIFixture.h"
#include "PoisonedObject.h"

#include "classlib/AfxOle.h"
#include "officeui/docking/DARADockingControlBar.h"

using mditest::DocChild;
using mditest::MDIFrameFixture;

namespace {

class MDIChild : public MDIFrameFixture {
protected:
    // Asks the window itself, so the answer is the style in force and not a flag kept by the
    // frame.
    BOOL ClientHasEdge() const { return (::GetWindowLongW(frame->m_hWndMDIClient, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0; }
    // Creates the pane but does not dock it, since the tests dock it in the frame or in a child.
    // The control bar style decides whether it is a resizable pane or a fixed bar.
    CDARADockingControlBar* MakePane(CWnd* parent, UINT id, DWORD controlBarStyle)
    {
        auto* pane = new CDARADockingControlBar;
        panes.emplace_back(pane);
        EXPECT_TRUE(pane->Create(L"Folders", parent, CRect(0, 0, 150, 200), TRUE, id, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                                 0x20, controlBarStyle));
        pane->EnableDocking(CBRS_ALIGN_ANY);
        return pane;
    }
    void TearDown() override
    {
        MDIFrameFixture::TearDown();
        panes.clear();
    }
    std::vector<std::unique_ptr<CDARADockingControlBar>> panes;
};

// What the pane's menu was asked to show.
struct MenuSpy {
    // Takes the place of the function that tracks a bar's menu. It returns at once, as a real
    // popup menu would run its own message loop and hold up the test. The 0 names no command.
    static UINT Track(CMenu&, CPoint point, CWnd* owner)
    {
        s_calls.push_back({point, owner});
        return 0;
    }
    struct Call {
        CPoint point;
        CWnd* owner;
    };
    // Static because the function pointer carries no object. The calls outlive a test, so a test
    // clears the list before it clicks.
    static std::vector<Call> s_calls;
};
std::vector<MenuSpy::Call> MenuSpy::s_calls;

}  // namespace

TEST_F(MDIChild, TheTabbedLookTakesTheClientEdgeAndGivesItBack)
{
    DocChild* child = MakeChild(L"plain");
    ASSERT_TRUE(ClientHasEdge()) << "classic MDI shows a sunken client";
    const CRect before = WindowIn(child->GetSafeHwnd(), frame->m_hWndMDIClient);

    // The loss of the system menu is what marks the child as tabbed here. The flag makes
    // ModifyStyle go on to call SetWindowPos, so the child hears of the new style and can act on
    // it.
    child->ModifyStyle(WS_SYSMENU, 0, SWP_FRAMECHANGED);
    EXPECT_FALSE(ClientHasEdge());
    EXPECT_EQ(ClientOnScreen(frame->m_hWndMDIClient), ClientOnScreen(child->GetSafeHwnd()))
        << "the child fills the client without the edge";

    child->ModifyStyle(0, WS_SYSMENU, SWP_FRAMECHANGED);
    EXPECT_TRUE(ClientHasEdge());
    // The position is compared as well as the edge: going to the tabbed look and back must put the
    // child where it was, not leave it spread over the client.
    EXPECT_EQ(before, WindowIn(child->GetSafeHwnd(), frame->m_hWndMDIClient));
}

TEST_F(MDIChild, WithTabGroupsTheClientStaysWithoutAnEdge)
{
    DocChild* child = MakeChild(L"grouped");
    frame->EnableMDITabbedGroups(TRUE);
    ASSERT_FALSE(ClientHasEdge());
    const CRect placed = WindowIn(child->GetSafeHwnd(), frame->m_hWndMDIClient);
    // The same change brings the edge back in plain MDI. With tab groups on, it must alter neither
    // the edge nor the child's place.
    child->ModifyStyle(0, WS_SYSMENU, SWP_FRAMECHANGED);
    EXPECT_FALSE(ClientHasEdge());
    EXPECT_EQ(placed, WindowIn(child->GetSafeHwnd(), frame->m_hWndMDIClient)) << "the group places its children";
}

TEST_F(MDIChild, RightClickOnTheCaptionOfAPaneDocumentOffersThePanesMenu)
{
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    CDARADockingControlBar* pane = MakePane(frame, 0x7401, DARA_CBRS_FULL);
    frame->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    CDARAMDIChildWnd* hosting = frame->ControlBarToTabbedDocument(pane);
    ASSERT_NE(nullptr, hosting);
    // Without a caption the HTCAPTION click below would not stand for anything a user could do.
    ASSERT_TRUE(hosting->GetStyle() & WS_CAPTION);
    DocChild* plain = MakeChild(L"plain");

    // The pointer is static and shared by the bars, so the former function is kept and put back
    // after the clicks.
    auto* saved = CDARAControlBar::s_pfnTrackBarMenu;
    CDARAControlBar::s_pfnTrackBarMenu = &MenuSpy::Track;
    const struct {
        const char* name;
        CWnd* child;
        UINT hit;
        bool menu;
    } cases[] = {
        {"caption of the pane's document: the pane's menu", hosting, HTCAPTION, true},
        {"its client area: no menu", hosting, HTCLIENT, false},
        {"client area of a plain child: no menu", plain, HTCLIENT, false},
    };
    for (const auto& c : cases) {
        MenuSpy::s_calls.clear();
        CRect window;
        c.child->GetWindowRect(&window);
        const CPoint at(window.left + 30, window.top + 5);
        // The hit code travels in wParam and the screen position in lParam. The hosting child gets
        // the same point twice, so it is the code and not the place that decides whether a menu
        // comes.
        c.child->SendMessage(WM_NCRBUTTONUP, c.hit, MAKELPARAM(at.x, at.y));
        // An assertion, not an expectation, because the lines below read the first call and there
        // must be one.
        ASSERT_EQ(c.menu ? 1u : 0u, MenuSpy::s_calls.size()) << c.name;
        if (c.menu) {
            EXPECT_EQ(at, MenuSpy::s_calls[0].point) << c.name;
            // The menu belongs to the pane although the child was clicked.
            EXPECT_EQ(pane, MenuSpy::s_calls[0].owner) << c.name;
        }
    }
    CDARAControlBar::s_pfnTrackBarMenu = saved;
    frame->DestroyWindow();
    // A frame object deletes itself with its window, so the pointer is cleared before the
    // fixture's teardown can look at it.
    frame = nullptr;
}

TEST_F(MDIChild, FullScreenLimitsApplyOnlyToClassicChildren)
{
    DocChild* child = MakeChild(L"doc");
    CDARAFullScreenImpl& full = frame->GetFrameImpl().m_FullScreenMgr;
    // The size is the difference of the edges: 3000 - (-4) = 3004 wide and 2000 - (-30) = 2030
    // high, the numbers looked for below.
    full.m_rectFullScreen = CRect(-4, -30, 3000, 2000);
    const struct {
        const char* name;
        BOOL fullScreen;
        BOOL tabs;
        bool limited;
    } cases[] = {
        {"full screen, classic MDI: the full-screen size", TRUE, FALSE, true},
        {"full screen with MDI tabs: the system's limits", TRUE, TRUE, false},
        {"not full screen: the system's limits", FALSE, FALSE, false},
    };
    for (const auto& c : cases) {
        full.m_bFullScreen = c.fullScreen;
        frame->EnableMDITabs(c.tabs);
        // Starts from zeros, so the full-screen numbers can only come from the child's answer to
        // the message.
        MINMAXINFO info = {};
        child->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        // The tracking size and the maximised size must both match. Tracking alone would still
        // leave a maximised child at the system's size.
        const bool limited = info.ptMaxTrackSize.x == 3004 && info.ptMaxTrackSize.y == 2030 &&
                             info.ptMaxSize.x == 3004 && info.ptMaxSize.y == 2030;
        EXPECT_EQ(c.limited, limited) << c.name << ": " << info.ptMaxTrackSize.x << "x" << info.ptMaxTrackSize.y;
    }
    // The flag was set by hand and full screen never entered, so it is taken back before the
    // teardown.
    full.m_bFullScreen = FALSE;
}

TEST_F(MDIChild, BarsDockedInAChildMayNotFloatUnlessTheLibraryAllowsIt)
{
    const struct {
        const char* name;
        BOOL allowFloating;
        DWORD style;
        bool floats;
        bool docked;
    } cases[] = {
        {"resizable pane: docked at the side, no longer floats", FALSE, DARA_CBRS_FULL, false, true},
        {"floating allowed: docked and still floats", TRUE, DARA_CBRS_FULL, true, true},
        {"fixed bar: only registered", FALSE, DARA_CBRS_CLOSE, false, false},
    };
    UINT id = 0x7410;
    for (const auto& c : cases) {
        DocChild* child = MakeChild(L"doc");
        child->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        // Set before the pane is made and docked, because docking in a child is where a pane loses
        // its ability to float.
        CDARAMDIChildWnd::s_bEnableFloatingBars = c.allowFloating;
        CDARADockingControlBar* pane = MakePane(child, id++, c.style);
        child->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
        child->RecalcLayout();
        EXPECT_EQ(c.floats, pane->CanFloat() != FALSE) << c.name;
        // The fixed bar is not docked at a side, so it has no place to check. It must still be
        // known to the child's manager, or the layout would pass it by.
        if (c.docked) {
            CRect client;
            child->GetClientRect(&client);
            const CRect placed = WindowIn(pane->GetSafeHwnd(), child->GetSafeHwnd());
            EXPECT_EQ(0, placed.left) << c.name;
            EXPECT_EQ(client.Height(), placed.Height()) << c.name << ": along the whole left side";
        } else {
            EXPECT_TRUE(child->GetDockManager()->IsRegistered(pane)) << c.name;
        }
    }
    CDARAMDIChildWnd::s_bEnableFloatingBars = FALSE;
    frame->DestroyWindow();
    frame = nullptr;
}

TEST_F(MDIChild, PreviewInAChildHidesItsBarsAndTheFrameClosesThePreviewFirst)
{
    DocChild* child = MakeChild(L"doc");
    child->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    // A bar of the child's own layout.
    CDARADockingControlBar* pane = MakePane(child, 0x7420, DARA_CBRS_CLOSE);
    // A bar with this style is only registered with the manager, not docked at a side, and preview
    // has to hide it all the same.
    child->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    child->RecalcLayout();
    ASSERT_TRUE(pane->IsWindowVisible());

    CPrintPreviewState state;
    child->OnSetPreviewMode(TRUE, &state);
    EXPECT_EQ(child, frame->m_pPrintPreviewFrame);
    EXPECT_FALSE(pane->IsWindowVisible());
    // Gets the same state object as the call that entered preview, since that is where a frame
    // keeps what it needs to bring its bars back.
    child->OnSetPreviewMode(FALSE, &state);
    EXPECT_EQ(nullptr, frame->m_pPrintPreviewFrame);
    EXPECT_TRUE(pane->IsWindowVisible());
    frame->DestroyWindow();
    frame = nullptr;
}

namespace {

// Sizes the frame is given while the hook is installed.
HWND g_sizedWindow = nullptr;
int g_sizes = 0;
// Counts only sizes sent to the one window in g_sizedWindow. The children and bars laid out along
// with the frame get WM_SIZE too and must not be added.
LRESULT CALLBACK CountSizes(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->hwnd == g_sizedWindow && message->message == WM_SIZE)
        ++g_sizes;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST_F(MDIChild, ActivatingAChildBesideAnObjectActiveInPlaceLaysOutTheFrameOnce)
{
    DocChild* first = MakeChild(L"first");
    DocChild* second = MakeChild(L"second");
    COleFrameHook hook(frame, nullptr);
    const CRect before = WindowIn(frame->GetSafeHwnd(), nullptr);
    const struct {
        const char* name;
        COleFrameHook* frameHook;
        COleFrameHook* childHook;
        // Growing by a pixel gives one WM_SIZE and shrinking back another, so one relayout counts
        // as 2. A second relayout would make it 4.
        int sizes;
    } cases[] = {
        {"no object in place: no relayout", nullptr, nullptr, 0},
        {"an object in place in the frame: grown by a pixel and back", &hook, nullptr, 2},
        {"an object in place in the child", nullptr, &hook, 2},
    };
    g_sizedWindow = frame->GetSafeHwnd();
    HHOOK counter = ::SetWindowsHookExW(WH_CALLWNDPROC, CountSizes, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, counter);
    for (const auto& c : cases) {
        // Puts the other child in front before the hooks are set and the count is cleared, so the
        // activation below is a real change in every case and the only one counted.
        Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(second->GetSafeHwnd()), 0);
        frame->m_pNotifyHook = c.frameHook;
        first->m_pNotifyHook = c.childHook;
        g_sizes = 0;
        Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first->GetSafeHwnd()), 0);
        EXPECT_EQ(c.sizes, g_sizes) << c.name;
        // The extra pixel must be gone again, or the frame would grow a little with each
        // activation.
        EXPECT_EQ(before, WindowIn(frame->GetSafeHwnd(), nullptr)) << c.name;
    }
    ::UnhookWindowsHookEx(counter);
    // The hook is destroyed at the end of this body, before the fixture tears the windows down, so
    // neither frame may still point to it.
    frame->m_pNotifyHook = nullptr;
    first->m_pNotifyHook = nullptr;
}

namespace {

// Idle updates a window is told while the hook is installed.
HWND g_idleWindow = nullptr;
int g_idleUpdates = 0;
// This kind of hook sees sent messages and not posted ones, so the count rises only when the
// update is sent straight to the floating frame.
LRESULT CALLBACK CountIdleUpdates(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->hwnd == g_idleWindow && message->message == WM_IDLEUPDATECMDUI)
        ++g_idleUpdates;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST_F(MDIChild, AChildsFloatingPaneHearsItsIdleUpdatesAndGoesWithIt)
{
    DocChild* child = MakeChild(L"doc");
    child->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    CDARAMDIChildWnd::s_bEnableFloatingBars = TRUE;
    CDARADockingControlBar* pane = MakePane(child, 0x7430, DARA_CBRS_FULL);
    child->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    // Back to FALSE before the pane is floated, and the float must still succeed: the permission
    // is settled by the time the pane is docked and not asked for again.
    CDARAMDIChildWnd::s_bEnableFloatingBars = FALSE;
    CRect window;
    child->GetWindowRect(&window);
    ASSERT_TRUE(pane->FloatControlBar(CRect(window.TopLeft() + CSize(20, 20), CSize(120, 120)), DM_UNKNOWN, true));
    ASSERT_EQ(1, child->GetDockManager()->GetMiniFrames().GetCount());
    auto* mini = static_cast<CWnd*>(child->GetDockManager()->GetMiniFrames().GetHead());
    // The handle is kept because the object behind it may be gone once the child closes, while
    // IsWindow needs only the handle.
    const HWND miniHwnd = mini->GetSafeHwnd();
    ASSERT_NE(child->GetSafeHwnd(), ::GetParent(miniHwnd)) << "a floating frame is not the child's descendant";

    g_idleWindow = miniHwnd;
    g_idleUpdates = 0;
    HHOOK counter = ::SetWindowsHookExW(WH_CALLWNDPROC, CountIdleUpdates, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, counter);
    child->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    ::UnhookWindowsHookEx(counter);
    // Exactly one: none would leave the buttons of the floating pane without updates, and two
    // would mean it was told twice.
    EXPECT_EQ(1, g_idleUpdates);

    child->MDIDestroy();
    EXPECT_FALSE(::IsWindow(miniHwnd)) << "the floating frame went with its child";
    frame->DestroyWindow();
    frame = nullptr;
}

TEST_F(MDIChild, ADocumentWhosePaneTheApplicationDestroyedNoLongerUsesIt)
{
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    // Not put into panes, because the test deletes it itself and the vector would delete it again.
    auto* pane = new uitest::Poisoned<CDARADockingControlBar>;  // poisoned when deleted
    ASSERT_TRUE(pane->Create(L"Folders", frame, CRect(0, 0, 150, 200), TRUE, 0x7440, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                             0x20, DARA_CBRS_FULL));
    pane->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    CDARAMDIChildWnd* hosting = frame->ControlBarToTabbedDocument(pane);
    ASSERT_NE(nullptr, hosting);
    ASSERT_EQ(pane, hosting->GetHostedBar());
    const HWND hostingHwnd = hosting->GetSafeHwnd();

    pane->DestroyWindow();
    delete pane;
    // The child must let go of the pane by itself, as nothing here tells it. The steps that follow
    // take the paths that would use the pane: the caption click, the layout, the turn back into a
    // bar and the closing.
    EXPECT_EQ(nullptr, hosting->GetHostedBar());
    // Its caption offers no pane's menu, it is laid out without the pane,
    // it does not turn back into a bar, and it closes.
    auto* saved = CDARAControlBar::s_pfnTrackBarMenu;
    CDARAControlBar::s_pfnTrackBarMenu = &MenuSpy::Track;
    MenuSpy::s_calls.clear();
    CRect window;
    hosting->GetWindowRect(&window);
    hosting->SendMessage(WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(window.left + 30, window.top + 5));
    CDARAControlBar::s_pfnTrackBarMenu = saved;
    EXPECT_TRUE(MenuSpy::s_calls.empty());
    hosting->SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // There is no bar left to turn back into, so the call must refuse and leave the child open for
    // the close below.
    EXPECT_FALSE(frame->TabbedDocumentToControlBar(hosting));
    hosting->MDIDestroy();
    EXPECT_FALSE(::IsWindow(hostingHwnd));
}

TEST_F(MDIChild, AChildClosedDuringItsPreviewLeavesTheFrameFreeToClose)
{
    DocChild* child = MakeChild(L"doc");
    // A second child stays open, so closing the previewed one does not leave the frame empty.
    MakeChild(L"other");
    CPrintPreviewState state;
    child->OnSetPreviewMode(TRUE, &state);
    ASSERT_EQ(child, frame->m_pPrintPreviewFrame);
    // Closed without OnSetPreviewMode(FALSE), so the child's own destruction has to clear the
    // frame's pointer. A pointer left behind would name a deleted child.
    child->MDIDestroy();
    EXPECT_EQ(nullptr, frame->m_pPrintPreviewFrame) << "no preview shows now";
    const HWND hwnd = frame->GetSafeHwnd();
    // Sent and not posted, so the close is over when the call returns and the window can be
    // checked at once.
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hwnd)) << "the first close closes the frame";
    frame = nullptr;
}
