// The desktop application bar against a fake shell: docking to a side,
// the drag's choice of edge, one auto-hide bar per edge, following the
// taskbar's state, its non-client layout and its saved placement.
#include "officeui/frames/DARAAppBarWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The shell as far as the bar uses it: positions are granted as asked.
struct FakeShell {
    std::map<UINT, HWND> autoHideBars;
    UINT state = 0;
    std::vector<DWORD> calls;
    BOOL refuseNew = FALSE;
};
FakeShell* g_shell = nullptr;

UINT_PTR WINAPI FakeAppBarMessage(DWORD message, PAPPBARDATA data)
{
    g_shell->calls.push_back(message);
    switch (message) {
    case ABM_NEW: return !g_shell->refuseNew;
    case ABM_GETAUTOHIDEBAR: {
        auto it = g_shell->autoHideBars.find(data->uEdge);
        return reinterpret_cast<UINT_PTR>(it == g_shell->autoHideBars.end() ? nullptr : it->second);
    }
    case ABM_SETAUTOHIDEBAR:
        if (data->lParam)
            g_shell->autoHideBars[data->uEdge] = data->hWnd;
        else
            g_shell->autoHideBars.erase(data->uEdge);
        return TRUE;
    case ABM_GETSTATE: return g_shell->state;
    default: return TRUE;
    }
}

class AppBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_shell = &shell;
        saved = CDARAAppBarWnd::s_pfnAppBarMessage;
        CDARAAppBarWnd::s_pfnAppBarMessage = FakeAppBarMessage;
        screen.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    }
    void TearDown() override
    {
        for (CDARAAppBarWnd* bar : bars) {
            if (bar->GetSafeHwnd())
                bar->DestroyWindow();
            delete bar;
        }
        CDARAAppBarWnd::s_pfnAppBarMessage = saved;
        g_shell = nullptr;
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\GwTests\\AppBar");
    }
    CDARAAppBarWnd* MakeBar()
    {
        auto* bar = new CDARAAppBarWnd;
        bars.push_back(bar);
        EXPECT_TRUE(bar->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"bar", WS_POPUP | WS_VISIBLE,
                                  CRect(300, 300, 500, 400), nullptr, 0));
        bar->m_bNoSlideAnimation = TRUE;
        return bar;
    }
    static CRect WindowOf(CWnd* wnd)
    {
        CRect rect;
        wnd->GetWindowRect(&rect);
        return rect;
    }

    FakeShell shell;
    UINT_PTR(WINAPI* saved)(DWORD, PAPPBARDATA) = nullptr;
    CRect screen;
    std::vector<CDARAAppBarWnd*> bars;
};

}  // namespace

TEST_F(AppBarTest, DocksToTheSidesItAllows)
{
    CDARAAppBarWnd* bar = MakeBar();
    const struct {
        const char* name;
        int side;
        CRect expected;
    } cases[] = {
        {"left", ABE_LEFT, CRect(0, 0, 80, screen.bottom)},
        {"top", ABE_TOP, CRect(0, 0, screen.right, 60)},
        {"right", ABE_RIGHT, CRect(screen.right - 80, 0, screen.right, screen.bottom)},
        {"bottom", ABE_BOTTOM, CRect(0, screen.bottom - 60, screen.right, screen.bottom)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(bar->SetSide(c.side)) << c.name;
        EXPECT_TRUE(bar->IsRegistered());
        EXPECT_EQ(c.side, bar->GetSide());
        EXPECT_EQ(c.expected, WindowOf(bar)) << c.name;
    }
    // Floating goes back to the floating rectangle and leaves the shell.
    bar->m_rectFloat.SetRect(100, 100, 300, 200);
    ASSERT_TRUE(bar->Float());
    EXPECT_FALSE(bar->IsRegistered());
    EXPECT_EQ(CRect(100, 100, 300, 200), WindowOf(bar));

    bar->m_dwAllowedStates = CDARAAppBarWnd::kAllowLeftRight;
    EXPECT_FALSE(bar->SetSide(ABE_TOP)) << "top and bottom not allowed";
    EXPECT_FALSE(bar->Float()) << "floating not allowed";
    shell.refuseNew = TRUE;
    EXPECT_FALSE(bar->SetSide(ABE_LEFT)) << "the shell refuses the bar";
}

TEST_F(AppBarTest, DragDocksOnTheNearerEdgeOrFloats)
{
    CDARAAppBarWnd* bar = MakeBar();
    const int w = screen.Width();
    const int h = screen.Height();
    const struct {
        const char* name;
        CPoint point;
        BOOL ctrl;
        int side;
    } cases[] = {
        {"middle of the screen", CPoint(w / 2, h / 2), FALSE, CDARAAppBarWnd::kFloating},
        {"at the left edge", CPoint(2, h / 2), FALSE, ABE_LEFT},
        {"at the top edge", CPoint(w / 2, 2), FALSE, ABE_TOP},
        {"at the right edge", CPoint(w - 2, h / 3), FALSE, ABE_RIGHT},
        {"at the bottom edge", CPoint(w / 3, h - 2), FALSE, ABE_BOTTOM},
        {"Ctrl held", CPoint(2, h / 2), TRUE, CDARAAppBarWnd::kFloating},
        {"corner: the edge nearer for the screen's shape", CPoint(3, 2), FALSE, ABE_TOP},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.side, bar->SideForPoint(c.point, c.ctrl)) << c.name;
    bar->m_dwAllowedStates = CDARAAppBarWnd::kAllowTopBottom | CDARAAppBarWnd::kAllowFloating;
    EXPECT_EQ(ABE_TOP, bar->SideForPoint(CPoint(2, h / 3), FALSE)) << "left and right not allowed";
}

TEST_F(AppBarTest, OnlyOneBarAutoHidesOnAnEdge)
{
    CDARAAppBarWnd* first = MakeBar();
    CDARAAppBarWnd* second = MakeBar();
    ASSERT_TRUE(first->SetSide(ABE_TOP));
    ASSERT_TRUE(first->SetAutoHide(TRUE));
    EXPECT_TRUE(first->IsAutoHidden());
    EXPECT_EQ(CDARAAppBarWnd::kHiddenThickness, WindowOf(first).Height());

    // The second bar on that edge docks without auto-hide.
    ASSERT_TRUE(second->SetSide(ABE_TOP));
    EXPECT_FALSE(second->SetAutoHide(TRUE));
    EXPECT_FALSE(second->IsAutoHidden());
    EXPECT_EQ(60, WindowOf(second).Height());

    // Sliding in shows the bar at its docked thickness, out leaves the strip.
    first->SlideIn();
    EXPECT_EQ(60, WindowOf(first).Height());
    first->SlideOut();
    EXPECT_TRUE(first->IsSlidOut());
    EXPECT_EQ(CDARAAppBarWnd::kHiddenThickness, WindowOf(first).Height());

    ASSERT_TRUE(first->SetAutoHide(FALSE));
    EXPECT_FALSE(first->IsAutoHidden());
    EXPECT_EQ(60, WindowOf(first).Height());
    EXPECT_EQ(0u, shell.autoHideBars.count(ABE_TOP));
}

TEST_F(AppBarTest, FollowsTheTaskbarsStateAndPlacesItsCaption)
{
    CDARAAppBarWnd* bar = MakeBar();
    ASSERT_TRUE(bar->SetSide(ABE_TOP));
    shell.state = ABS_AUTOHIDE | ABS_ALWAYSONTOP;
    bar->SendMessage(CDARAAppBarWnd::GetCallbackMessage(), ABN_STATECHANGE, 0);
    EXPECT_TRUE(bar->IsAutoHidden());
    EXPECT_TRUE(bar->m_bAlwaysOnTop);
    EXPECT_NE(0u, bar->GetExStyle() & WS_EX_TOPMOST);

    shell.state = 0;
    bar->SendMessage(CDARAAppBarWnd::GetCallbackMessage(), ABN_STATECHANGE, 0);
    EXPECT_FALSE(bar->IsAutoHidden());
    EXPECT_EQ(0u, bar->GetExStyle() & WS_EX_TOPMOST);

    // Docked at the top: a sizing border at the bottom only, the caption above.
    CRect window = WindowOf(bar);
    CRect client;
    bar->GetClientRect(&client);
    bar->ClientToScreen(&client);
    const int frame = ::GetSystemMetrics(SM_CYFRAME);
    EXPECT_EQ(CRect(window.left, window.top + bar->m_nCaptionHeight, window.right, window.bottom - frame), client);
    const struct {
        const char* name;
        CPoint point;
        LRESULT hit;
    } hits[] = {
        {"inner edge sizes", CPoint(window.left + 40, window.bottom - 1), HTBOTTOM},
        {"outer edge does not", CPoint(window.left + 40, window.top), HTCLIENT},
        {"off the bar", CPoint(window.left + 40, window.bottom + 10), HTNOWHERE},
    };
    for (const auto& c : hits)
        EXPECT_EQ(c.hit, bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.point.x, c.point.y))) << c.name;
}

TEST_F(AppBarTest, SavedPlacementComesBack)
{
    CDARAAppBarWnd* bar = MakeBar();
    bar->m_nDockDims[ABE_LEFT] = 120;
    bar->m_rectFloat.SetRect(10, 20, 210, 120);
    ASSERT_TRUE(bar->SetSide(ABE_LEFT));
    ASSERT_TRUE(bar->SaveState(L"Software\\GwTests\\AppBar\\", 3));

    CDARAAppBarWnd* restored = MakeBar();
    EXPECT_FALSE(restored->LoadState(L"Software\\GwTests\\AppBar\\", 4)) << "never saved";
    EXPECT_EQ(ABE_TOP, restored->GetSide());
    ASSERT_TRUE(restored->LoadState(L"Software\\GwTests\\AppBar\\", 3));
    EXPECT_EQ(ABE_LEFT, restored->GetSide());
    EXPECT_EQ(120, restored->m_nDockDims[ABE_LEFT]);
    EXPECT_EQ(CRect(0, 0, 120, screen.bottom), WindowOf(restored));
    EXPECT_EQ(CRect(10, 20, 210, 120), restored->m_rectFloat);

    // A floating side restores the floating rectangle.
    ASSERT_TRUE(bar->Float());
    ASSERT_TRUE(bar->SaveState(L"Software\\GwTests\\AppBar\\", 3));
    ASSERT_TRUE(restored->LoadState(L"Software\\GwTests\\AppBar\\", 3));
    EXPECT_FALSE(restored->IsRegistered());
    EXPECT_EQ(CRect(10, 20, 210, 120), WindowOf(restored));
}
