// What the frames share: the frame list, the saved placement through the
// workspace state, user-defined toolbars and full-screen sizing.
#include "FrameBars.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <gtest/gtest.h>

#include <string>

using frametest::FrameBarsTest;

namespace {

// A workspace that hands out one placement and records what is stored.
class FakeWorkspace : public CDARAWorkspaceState {
public:
    BOOL LoadWindowPlacement(CRect& rect, int& flags, int& show) override
    {
        // On failure the output arguments stay untouched, so the caller has to go by the result
        // alone.
        if (!m_bHasPlacement)
            return FALSE;
        rect = m_rectLoad;
        flags = 0;
        show = m_nShowLoad;
        return TRUE;
    }
    BOOL StoreWindowPlacement(const CRect& rect, int, int show) override
    {
        m_rectStored = rect;
        m_nShowStored = show;
        ++m_nStores;
        return TRUE;
    }
    void OnClosingFrame(CDARAFrameImpl*) override { ++m_nClosings; }

    BOOL m_bHasPlacement = TRUE;
    CRect m_rectLoad;
    int m_nShowLoad = SW_SHOWNORMAL;
    CRect m_rectStored;
    // No SW_ value is -1, whereas 0 is SW_HIDE; a store that never happened can't pass for a real
    // one.
    int m_nShowStored = -1;
    int m_nStores = 0;
    int m_nClosings = 0;
};

// Installs a workspace for the length of a test and takes it out again, even when an ASSERT leaves
// early. Declare it after the workspace it points to: locals are destroyed in reverse order, so
// the global pointer is cleared before the object goes.
class WorkspaceScope {
public:
    explicit WorkspaceScope(CDARAWorkspaceState* state) { DARASetWorkspaceState(state, FALSE); }
    ~WorkspaceScope() { DARASetWorkspaceState(nullptr, FALSE); }
};

// The frame's notification hook is a plain function pointer that carries no context, so the text
// reaches the test through this global. Clear it before the step under test, or an earlier message
// could satisfy the check.
std::wstring g_notice;
void RecordNotice(CWnd*, LPCTSTR text)
{
    g_notice = text;
}

CRect WorkArea()
{
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

TEST(FrameList, FramesAreListedOnceWhileTheirWindowsExist)
{
    // The list is shared by the whole process, so the test compares against the count it starts
    // from and not against zero.
    const INT_PTR before = CDARAFrameImpl::GetFrameList().GetCount();
    auto* first = new CDARAFrameWnd;
    auto* second = new CDARAFrameWnd;
    ASSERT_TRUE(first->Create(nullptr, L"first", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    ASSERT_TRUE(second->Create(nullptr, L"second", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    auto& frames = CDARAFrameImpl::GetFrameList();
    EXPECT_EQ(before + 2, frames.GetCount());
    // Creating the window has already listed the frame; adding it a second time must not lengthen
    // the list.
    CDARAFrameImpl::AddFrame(first);
    EXPECT_EQ(before + 2, frames.GetCount());
    // Destroying the window also deletes the frame object, so the pointer must not be used after
    // this.
    first->DestroyWindow();
    EXPECT_EQ(before + 1, frames.GetCount());
    EXPECT_NE(nullptr, frames.Find(second));
    second->DestroyWindow();
    EXPECT_EQ(before, frames.GetCount());
}

TEST(FramePlacement, RestoredPlacementIsKeptOnTheWorkArea)
{
    FakeWorkspace workspace;
    WorkspaceScope scope(&workspace);
    const CRect work = WorkArea();
    CDARAFrameImpl impl(nullptr);
    // Each row starts from a creation record of 10, 20 with size 300 x 200, which is why an
    // untouched record reads back as (10, 20, 310, 220). The rectangle hanging off the top left is
    // 400 x 300 and is shifted by 100 and 30 onto the work area without shrinking. The one off
    // every monitor is dropped, leaving the record as it was.
    const struct {
        const char* name;
        BOOL has;
        CRect load;
        int show;
        CRect expected;  // x, y, x + cx, y + cy of the creation record
    } cases[] = {
        {"nothing saved", FALSE, CRect(), SW_SHOWNORMAL, CRect(10, 20, 310, 220)},
        {"saved inside", TRUE, CRect(40, 50, 440, 350), SW_SHOWNORMAL, CRect(40, 50, 440, 350)},
        {"hanging off the top left keeps its size",
         TRUE,
         CRect(work.left - 100, work.top - 30, work.left + 300, work.top + 270),
         SW_SHOWNORMAL,
         CRect(work.left, work.top, work.left + 400, work.top + 300)},
        {"entirely off every monitor", TRUE, CRect(-30000, -30000, -29600, -29700), SW_SHOWNORMAL,
         CRect(10, 20, 310, 220)},
        {"maximised fills the work area", TRUE, CRect(40, 50, 440, 350), SW_SHOWMAXIMIZED, work},
    };
    for (const auto& c : cases) {
        workspace.m_bHasPlacement = c.has;
        workspace.m_rectLoad = c.load;
        workspace.m_nShowLoad = c.show;
        CREATESTRUCT cs = {};
        // RestorePosition ignores a record without an instance handle, as the end of this test
        // checks, so every case has to supply one.
        cs.hInstance = ::GetModuleHandleW(nullptr);
        cs.x = 10;
        cs.y = 20;
        cs.cx = 300;
        cs.cy = 200;
        impl.RestorePosition(cs);
        EXPECT_EQ(c.expected, CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy)) << c.name;
    }

    // Without an instance handle the record is left alone.
    CREATESTRUCT cs = {};
    // The workspace still offers the maximised placement of the last case, so an unchanged x shows
    // that the missing handle stopped the restore, not a lack of saved data.
    cs.x = 1;
    impl.RestorePosition(cs);
    EXPECT_EQ(1, cs.x);
}

TEST_F(FrameBarsTest, ClosingTheFrameStoresItsPlacement)
{
    FakeWorkspace workspace;
    WorkspaceScope scope(&workspace);
    CRect window;
    // The rectangle has to be read now, because closing destroys the window and the frame with it.
    frame->GetWindowRect(&window);
    frame->SendMessage(WM_CLOSE);
    frame = nullptr;  // the frame deleted itself
    EXPECT_EQ(1, workspace.m_nClosings);
    EXPECT_EQ(1, workspace.m_nStores);
    EXPECT_EQ(window, workspace.m_rectStored);
    EXPECT_EQ(SW_SHOWNORMAL, workspace.m_nShowStored);
}

TEST_F(FrameBarsTest, FullScreenLetsTheFrameGrowToItsRectangle)
{
    CDARAFullScreenImpl& full = frame->GetFrameImpl().m_FullScreenMgr;
    MINMAXINFO info = {};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The system's own limit is kept for comparison once full screen is switched off again.
    const POINT systemMax = info.ptMaxTrackSize;
    // The rectangle starts at negative coordinates so that width and right edge differ: 3000 + 4
    // gives 3004 and 2000 + 30 gives 2030. The fields are set directly, so the frame itself is
    // never resized.
    full.m_rectFullScreen = CRect(-4, -30, 3000, 2000);
    full.m_bFullScreen = TRUE;
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(3004, info.ptMaxTrackSize.x);
    EXPECT_EQ(2030, info.ptMaxTrackSize.y);
    EXPECT_EQ(3004, info.ptMaxSize.x);
    full.m_bFullScreen = FALSE;
    // Clearing the record keeps the full-screen answer from being mistaken for a fresh one.
    info = {};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(systemMax.x, info.ptMaxTrackSize.x);
}

TEST_F(FrameBarsTest, UserToolbarsTakeFreeIdsFromTheirRange)
{
    CDARAFrameImpl& impl = frame->GetFrameImpl();
    g_notice.clear();
    // The hook is static and outlives this test, so the previous one is remembered and put back at
    // the end.
    auto* previous = CDARAFrameImpl::s_pfnNotifyUser;
    CDARAFrameImpl::s_pfnNotifyUser = RecordNotice;
    // Until a range is set there are no ids to give out, so creation fails and the notice reports
    // a capacity of 0.
    EXPECT_EQ(nullptr, impl.CreateNewToolBar(L"no range"));
    EXPECT_EQ(L"You cannot create more than 0 toolbars.", g_notice);
    EXPECT_FALSE(impl.SetUserToolbarRange(300, 299));
    // Both ends belong to the range: 300 to 301 holds two toolbars, the number the later notice
    // quotes.
    ASSERT_TRUE(impl.SetUserToolbarRange(300, 301));

    CDARAToolBar* first = impl.CreateNewToolBar(L"First");
    CDARAToolBar* second = impl.CreateNewToolBar(L"Second");
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(300, first->GetDlgCtrlID());
    EXPECT_EQ(301, second->GetDlgCtrlID());
    CString text;
    second->GetWindowText(text);
    EXPECT_EQ(CString(L"Second"), text);
    EXPECT_TRUE(second->IsFloating());
    EXPECT_TRUE(impl.IsUserDefinedToolbar(first));
    EXPECT_FALSE(impl.IsUserDefinedToolbar(frame));

    g_notice.clear();
    EXPECT_EQ(nullptr, impl.CreateNewToolBar(L"Third"));
    EXPECT_EQ(L"You cannot create more than 2 toolbars.", g_notice);

    // The freed id is the one the next toolbar gets.
    EXPECT_TRUE(impl.DeleteToolBar(first));
    EXPECT_FALSE(impl.DeleteToolBar(first));
    EXPECT_EQ(1, impl.GetUserToolbars().GetCount());
    CDARAToolBar* again = impl.CreateNewToolBar(L"Again");
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(300, again->GetDlgCtrlID());
    CDARAFrameImpl::s_pfnNotifyUser = previous;
}

TEST_F(FrameBarsTest, MaximisedBorderlessFrameKeepsToTheWorkArea)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(frame->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &info));
    CRect work(info.rcWork);
    // The maximised position is expected relative to the frame's monitor, so the monitor's origin
    // is subtracted. On a monitor starting at x = 1920 with no taskbar at its left, the expected
    // left is 0, not 1920.
    work.OffsetRect(-info.rcMonitor.left, -info.rcMonitor.top);
    // A reference into the library's globals: assigning to it changes what the frame sees. The
    // saved value must be put back, or later tests would run with a pretended taskbar.
    int& edges = DARAGlobals().m_nAutoHideTaskbarEdges;
    const int savedEdges = edges;
    // Every edge marked in the mask costs the frame 2 pixels on that side. With 0x8 a work area
    // 1040 high leaves 1038 and the position stays; with 0x5 the top left also moves by 2 in both
    // directions.
    const struct {
        const char* name;
        int edges;
        CRect expected;
    } cases[] = {
        {"no auto-hide taskbar", 0, work},
        {"auto-hide taskbar at the bottom", 0x8, CRect(work.left, work.top, work.right, work.bottom - 2)},
        {"auto-hide taskbars left and top", 0x5, CRect(work.left + 2, work.top + 2, work.right, work.bottom)},
    };
    // As when the look draws the caption.
    const DWORD border = frame->GetStyle() & WS_BORDER;
    frame->ModifyStyle(WS_BORDER, 0);
    for (const auto& c : cases) {
        edges = c.edges;
        MINMAXINFO mmi = {};
        frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        EXPECT_EQ(c.expected.TopLeft(), CPoint(mmi.ptMaxPosition)) << c.name;
        EXPECT_EQ(c.expected.Size(), CSize(mmi.ptMaxSize)) << c.name;
    }
    // A frame with a system border keeps the system's answer.
    frame->ModifyStyle(0, WS_BORDER);
    edges = 0x8;
    MINMAXINFO mmi = {};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // The bottom edge is still marked, so a height 2 pixels short of the work area would mean that
    // the borderless rule had been applied to a bordered frame.
    EXPECT_NE(work.bottom - 2 - work.top, mmi.ptMaxSize.y);
    // ModifyStyle removes before it adds, so this ends with the border the frame had at first,
    // whether that was set or not.
    frame->ModifyStyle(WS_BORDER, border);
    edges = savedEdges;
}

TEST_F(FrameBarsTest, ADeletedUserToolbarLeavesNoSavedState)
{
    CDARAFrameImpl& impl = frame->GetFrameImpl();
    impl.m_strControlBarRegEntry = L"FrameImplTest";
    ASSERT_TRUE(impl.SetUserToolbarRange(310, 311));
    CDARAToolBar* toolbar = impl.CreateNewToolBar(L"Mine");
    ASSERT_NE(nullptr, toolbar);
    // The key name is worked out while the toolbar exists, since DeleteToolBar leaves nothing to
    // ask afterwards.
    const CString key = toolbar->GetStateKey(impl.m_strControlBarRegEntry, -1, static_cast<UINT>(-1));
    ASSERT_TRUE(toolbar->SaveState(impl.m_strControlBarRegEntry));
    // The key is opened afresh on each call, so the same check serves before and after the
    // deletion. The first call proves that there was something to remove.
    auto keyExists = [&key] { return CDARARegistryHolder().Create(FALSE, TRUE)->Open(key); };
    EXPECT_TRUE(keyExists());
    ASSERT_TRUE(impl.DeleteToolBar(toolbar));
    EXPECT_FALSE(keyExists()) << "a later toolbar of the same id would load it";
}

TEST_F(FrameBarsTest, LeavingFullScreenShowsTheMenuBarItHid)
{
    HMENU menu = ::CreateMenu();
    ::AppendMenuW(menu, MF_STRING, 0x8C00, L"&Help");
    // The menu must be in place before the menu bar is created: Create picks it up as the default
    // menu, detaches it from the window and builds one button from its single item.
    frame->m_hMenuDefault = menu;
    auto menuBar = std::make_unique<CDARAMenuBar>();
    ASSERT_TRUE(menuBar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81A));
    // A plain pointer is kept because ownership moves to the bars list on the next line.
    CDARAMenuBar* bar = menuBar.get();
    bars.push_back(std::move(menuBar));
    CDARAFrameImpl& impl = frame->GetFrameImpl();
    ASSERT_EQ(bar, impl.m_pMenuBar);
    EXPECT_EQ(menu, impl.m_hDefaultMenu);
    EXPECT_EQ(nullptr, ::GetMenu(frame->GetSafeHwnd())) << "the menu bar takes the window menu's place";
    EXPECT_EQ(1, bar->GetCount());
    bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();

    // Full screen without the menu, as an application sets it up.
    CDARAFullScreenImpl& full = impl.m_FullScreenMgr;
    // RestoreState brings the frame back to this rectangle, so it has to be recorded before the
    // full-screen flag is set.
    frame->GetWindowRect(&full.m_rectFramePrev);
    full.m_uiFullScreenID = 0x8C10;
    full.m_bFullScreen = TRUE;
    full.m_bShowMenu = FALSE;
    bar->ShowControlBar(FALSE, FALSE, FALSE);
    // If the bar were still visible here, the check after RestoreState would prove nothing, so the
    // test stops.
    ASSERT_FALSE(bar->IsWindowVisible());

    full.RestoreState(frame);
    EXPECT_FALSE(full.IsFullScreen());
    EXPECT_TRUE(bar->IsWindowVisible());
    CRect window;
    frame->GetWindowRect(&window);
    EXPECT_EQ(full.m_rectFramePrev, window);
}

// A toolbar answers whether the user made it by the frame's range of ids,
// however it was made: the sheet lets the user rename and delete it.
TEST_F(FrameBarsTest, AToolbarIsUserDefinedWhenItsIdIsInTheFramesRange)
{
    ASSERT_TRUE(frame->GetFrameImpl().SetUserToolbarRange(300, 301));
    // The ids just outside and on both ends of the range show that the bounds are inclusive. These
    // toolbars are created directly, not through CreateNewToolBar, so the id alone decides the
    // answer.
    const struct {
        UINT id;
        BOOL user;
    } cases[] = {{299, FALSE}, {300, TRUE}, {301, TRUE}, {302, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CDARAToolBar toolbar;
        ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | CBRS_TOP, c.id));
        EXPECT_EQ(c.user, toolbar.IsUserDefined());
        // The window is destroyed while the toolbar object is still whole, before the end of the
        // iteration runs its destructor.
        toolbar.DestroyWindow();
    }
}
