// The desktop application bar against a fake shell: docking to a side,
// the drag's choice of edge, one auto-hide bar per edge, following the
// taskbar's state, its non-client layout and its saved placement.
#include "officeui/frames/DARAAppBarWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"
#include "tests/officeui/controls/MessageRecorder.h"

#include <gtest/gtest.h>


#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A key of this process's own: copies of the program running at the same time
// share HKEY_CURRENT_USER.
const std::wstring g_appBarRoot = uitest::ProcessKey(L"Software\\GwTests\\AppBar");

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

// The system's shell, with every call and its answer noted.
struct ShellCall {
    DWORD message;
    UINT_PTR answer;
    CRect rect;
};
std::vector<ShellCall>* g_systemCalls = nullptr;

UINT_PTR WINAPI RecordedSystemAppBarMessage(DWORD message, PAPPBARDATA data)
{
    const UINT_PTR answer = ::SHAppBarMessage(message, data);
    if (g_systemCalls)
        g_systemCalls->push_back({message, answer, CRect(data->rc)});
    return answer;
}

// The process that holds the desktop window (the desktop's shell), and whether it runs.
DWORD DesktopShellProcess(bool& running)
{
    DWORD owner = 0;
    ::GetWindowThreadProcessId(::GetDesktopWindow(), &owner);
    const HANDLE process = owner ? ::OpenProcess(SYNCHRONIZE, FALSE, owner) : nullptr;
    running = process && ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    if (process)
        ::CloseHandle(process);
    return owner;
}

// Where the shell was looked for, for a test that found none: the thread's desktop, its
// desktop window and the process behind it (Wine's explorer, when it started).
std::string DescribeShellSearch()
{
    wchar_t desktopName[128] = L"?";
    ::GetUserObjectInformationW(::GetThreadDesktop(::GetCurrentThreadId()), UOI_NAME, desktopName,
                                sizeof desktopName, nullptr);
    const HWND desktopWindow = ::GetDesktopWindow();
    wchar_t className[64] = L"";
    ::GetClassNameW(desktopWindow, className, 64);
    bool alive = false;
    const DWORD owner = DesktopShellProcess(alive);
    char text[400];
    snprintf(text, sizeof text,
             "no WineAppBar window on desktop \"%ls\": its desktop window %p (class \"%ls\") belongs to process "
             "%lu, %s",
             desktopName, static_cast<void*>(desktopWindow), className, owner,
             alive ? "running" : "not running");
    return text;
}

// The shell answers the protocol from a message window that the desktop's
// shell process makes once it runs, which on a new desktop (or in a new
// prefix) is a while after the first window: wait for it rather than race it.
bool ShellTakesAppBarMessages()
{
    ::GetDesktopWindow();  // starts the desktop's shell when nothing did yet
    return uitest::PumpUntil(
        [] { return ::FindWindowExW(HWND_MESSAGE, nullptr, L"WineAppBar", nullptr) != nullptr; }, 60000);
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
        ::RegDeleteTreeW(HKEY_CURRENT_USER, g_appBarRoot.c_str());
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
    // Sends a mouse message with a screen point in the bar's client
    // coordinates as they are at that moment (the bar moves while dragged).
    static void Mouse(CDARAAppBarWnd* bar, UINT message, CPoint screenPoint)
    {
        bar->ScreenToClient(&screenPoint);
        bar->SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(screenPoint.x, screenPoint.y));
    }
    // Floats the bar for side -2, else docks it on the side.
    static BOOL Place(CDARAAppBarWnd* bar, int side)
    {
        return side == CDARAAppBarWnd::kFloating ? bar->Float() : bar->SetSide(side);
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

// The current look, noting what the bar asks it to frame and caption.
class RecordingLook : public CDARAVisualManager {
public:
    RecordingLook() : CDARAVisualManager(FALSE) {}
    void OnDrawAppBarBorder(CDC*, CDARAAppBarWnd* pAppBarWnd, CRect rectBorder, CRect rectBorderSize) override
    {
        bars.push_back(pAppBarWnd);
        borders.push_back(rectBorder);
        widths.push_back(rectBorderSize);
    }
    void OnDrawAppBarCaption(CDC*, CDARAAppBarWnd* pAppBarWnd, CRect rectCaption, const CString& strCaption) override
    {
        captionBars.push_back(pAppBarWnd);
        captions.push_back(rectCaption);
        texts.push_back(strCaption);
    }
    // Repaints the bar's non-client area with only that painting noted.
    void Repaint(CDARAAppBarWnd* bar)
    {
        bars.clear();
        borders.clear();
        widths.clear();
        captionBars.clear();
        captions.clear();
        texts.clear();
        bar->SendMessage(WM_NCPAINT, 1, 0);
    }
    std::vector<CDARAAppBarWnd*> bars, captionBars;
    std::vector<CRect> borders, widths, captions;
    std::vector<CString> texts;
};

TEST_F(AppBarTest, TheLookFramesTheBarInWindowCoordinates)
{
    CDARAAppBarWnd* bar = MakeBar();
    ClearLook();
    RecordingLook look;
    ASSERT_EQ(&look, CDARAVisualManager::GetInstance());
    const int cx = ::GetSystemMetrics(SM_CXFRAME), cy = ::GetSystemMetrics(SM_CYFRAME);
    const struct {
        const char* name;
        int side;
        CRect widths;
    } cases[] = {
        {"floating", -2, CRect(cx, cy, cx, cy)},
        {"docked left", ABE_LEFT, CRect(0, 0, cx, 0)},
        {"docked top", ABE_TOP, CRect(0, 0, 0, cy)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Place(bar, c.side));
        look.Repaint(bar);
        ASSERT_EQ(1u, look.bars.size());
        EXPECT_EQ(bar, look.bars[0]);
        const CRect window = WindowOf(bar);
        EXPECT_EQ(CRect(0, 0, window.Width(), window.Height()), look.borders[0]);
        EXPECT_EQ(c.widths, look.widths[0]);
    }
}

TEST_F(AppBarTest, TheLookPaintsTheCaptionWithTheTitleWindowsText)
{
    CDARAAppBarWnd* bar = MakeBar();
    CWnd title;
    ASSERT_TRUE(title.CreateEx(0, AfxRegisterWndClass(0), L"Mailboxes", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CWnd gone;
    ASSERT_TRUE(gone.CreateEx(0, AfxRegisterWndClass(0), L"Closed", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const HWND goneTitle = gone.GetSafeHwnd();
    gone.DestroyWindow();
    ClearLook();
    RecordingLook look;
    ASSERT_EQ(&look, CDARAVisualManager::GetInstance());
    const int cy = ::GetSystemMetrics(SM_CYFRAME);
    const struct {
        const char* name;
        int side;
        HWND title;
        int top;
        const wchar_t* text;
    } cases[] = {
        {"floating, untitled", -2, nullptr, cy, L"SideBar"},
        {"docked top, titled", ABE_TOP, title.GetSafeHwnd(), 0, L"Mailboxes"},
        {"docked bottom, title gone", ABE_BOTTOM, goneTitle, cy, L"SideBar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar->m_rectFloat.SetRect(300, 300, 500, 400);
        ASSERT_TRUE(Place(bar, c.side));
        bar->m_hwndTitle = c.title;
        look.Repaint(bar);
        ASSERT_EQ(1u, look.captionBars.size());
        EXPECT_EQ(bar, look.captionBars[0]);
        const CRect window = WindowOf(bar);
        CRect border;
        bar->CalcBorderSize(border);
        EXPECT_EQ(CRect(border.left, c.top, window.Width() - border.right, c.top + bar->m_nCaptionHeight),
                  look.captions[0]);
        EXPECT_STREQ(c.text, look.texts[0].GetString());
    }
    bar->m_hwndTitle = nullptr;
    title.DestroyWindow();
}

// The caption as the base and the XP looks paint it, probed in a memory DC
// of the bar's window size.
TEST_F(AppBarTest, TheCaptionTakesTheCurrentLooksColours)
{
    CDARAAppBarWnd* bar = MakeBar();
    CWnd title;
    ASSERT_TRUE(title.CreateEx(0, AfxRegisterWndClass(0), L"Migrating the mailboxes of the whole post office",
                               WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const COLORREF back = RGB(10, 200, 10);
    for (const bool xp : {false, true}) {
        SCOPED_TRACE(xp ? "XP" : "base");
        ClearLook();
        std::unique_ptr<CDARAVisualManager> look(xp ? new CDARAVisualManagerXP(FALSE)
                                                    : new CDARAVisualManager(FALSE));
        ASSERT_EQ(look.get(), CDARAVisualManager::GetInstance());
        // Caption colours of our own, after the look has read the system's.
        CDARAGlobals& g = DARAGlobals();
        g.m_clrActiveCaption = RGB(20, 40, 160);
        g.m_brActiveCaption.DeleteObject();
        g.m_brActiveCaption.CreateSolidBrush(g.m_clrActiveCaption);
        g.m_clrCaptionText = RGB(250, 240, 5);
        LOGBRUSH toolbarBorder = {};
        if (xp)
            ::GetObject(static_cast<CDARAVisualManagerXP*>(look.get())->m_brFloatingToolbarBorder.GetSafeHandle(),
                        sizeof(toolbarBorder), &toolbarBorder);
        const COLORREF fill = xp ? toolbarBorder.lbColor : g.m_clrActiveCaption;
        ASSERT_NE(fill, g.m_clrCaptionText);

        const CRect window = WindowOf(bar);
        CRect caption;
        bar->GetCaptionRect(caption);
        int textRight[2] = {};
        for (int titled = 0; titled < 2; ++titled) {
            bar->m_hwndTitle = titled ? title.GetSafeHwnd() : nullptr;
            uitest::DibCanvas canvas(window.Width(), window.Height(), back);
            CDC dc;
            dc.Attach(canvas.Dc());
            bar->DrawCaption(&dc);
            dc.Detach();
            const int h = caption.Height();
            // The strip is filled, with a clear margin before the text.
            EXPECT_EQ(4 * h, canvas.CountColor(CRect(caption.left, caption.top, caption.left + 4, caption.bottom), fill));
            EXPECT_EQ(fill, canvas.Pixel(caption.right - 1, caption.top));
            EXPECT_EQ(fill, canvas.Pixel(caption.right - 1, caption.bottom - 1));
            // The text, in the caption text colour, stays inside the margins.
            const CRect text = canvas.BoundsOfColor(g.m_clrCaptionText);
            ASSERT_FALSE(text.IsRectEmpty());
            EXPECT_GE(text.left, caption.left + 4);
            EXPECT_LE(text.right, caption.right - 4);
            EXPECT_GE(text.top, caption.top);
            EXPECT_LE(text.bottom, caption.bottom);
            textRight[titled] = text.right;
            // Nothing outside the strip: the border and the client are left alone.
            EXPECT_EQ(back, canvas.Pixel(caption.left - 1, caption.top + h / 2));
            EXPECT_EQ(back, canvas.Pixel(caption.right, caption.top + h / 2));
            EXPECT_EQ(back, canvas.Pixel(caption.left + 4, caption.top - 1));
            EXPECT_EQ(back, canvas.Pixel(caption.left + 4, caption.bottom));
        }
        // The long title runs on to the right margin, "SideBar" does not.
        EXPECT_GT(textRight[1], textRight[0] + 40);
        bar->m_hwndTitle = nullptr;
        look.reset();
        g.UpdateSysColors();
    }
    title.DestroyWindow();
}

TEST_F(AppBarTest, SavedPlacementComesBack)
{
    CDARAAppBarWnd* bar = MakeBar();
    bar->m_nDockDims[ABE_LEFT] = 120;
    bar->m_rectFloat.SetRect(10, 20, 210, 120);
    ASSERT_TRUE(bar->SetSide(ABE_LEFT));
    ASSERT_TRUE(bar->SaveState((g_appBarRoot + L"\\").c_str(), 3));

    CDARAAppBarWnd* restored = MakeBar();
    EXPECT_FALSE(restored->LoadState((g_appBarRoot + L"\\").c_str(), 4)) << "never saved";
    EXPECT_EQ(ABE_TOP, restored->GetSide());
    ASSERT_TRUE(restored->LoadState((g_appBarRoot + L"\\").c_str(), 3));
    EXPECT_EQ(ABE_LEFT, restored->GetSide());
    EXPECT_EQ(120, restored->m_nDockDims[ABE_LEFT]);
    EXPECT_EQ(CRect(0, 0, 120, screen.bottom), WindowOf(restored));
    EXPECT_EQ(CRect(10, 20, 210, 120), restored->m_rectFloat);

    // A floating side restores the floating rectangle.
    ASSERT_TRUE(bar->Float());
    ASSERT_TRUE(bar->SaveState((g_appBarRoot + L"\\").c_str(), 3));
    ASSERT_TRUE(restored->LoadState((g_appBarRoot + L"\\").c_str(), 3));
    EXPECT_FALSE(restored->IsRegistered());
    EXPECT_EQ(CRect(10, 20, 210, 120), WindowOf(restored));
}

TEST_F(AppBarTest, DraggedByTheMouseItDocksFloatsAndCancels)
{
    CDARAAppBarWnd* bar = MakeBar();
    bar->m_rectFloat.SetRect(300, 300, 500, 400);
    const int w = screen.Width();
    const int h = screen.Height();
    const CPoint press(310, 310);

    // To the left edge: docked there as the mouse moves, and kept on release.
    Mouse(bar, WM_LBUTTONDOWN, press);
    EXPECT_EQ(bar->GetSafeHwnd(), ::GetCapture());
    Mouse(bar, WM_MOUSEMOVE, CPoint(2, h / 2));
    EXPECT_TRUE(bar->IsRegistered());
    EXPECT_EQ(ABE_LEFT, bar->GetSide());
    EXPECT_EQ(CRect(0, 0, 80, h), WindowOf(bar));
    Mouse(bar, WM_LBUTTONUP, CPoint(2, h / 2));
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(ABE_LEFT, bar->GetSide());
    EXPECT_EQ(CRect(0, 0, 80, h), WindowOf(bar));

    // To the middle of the screen: it leaves the shell and floats.
    Mouse(bar, WM_LBUTTONDOWN, CPoint(10, h / 2));
    Mouse(bar, WM_MOUSEMOVE, CPoint(w / 2, h / 2));
    Mouse(bar, WM_LBUTTONUP, CPoint(w / 2, h / 2));
    EXPECT_FALSE(bar->IsRegistered());
    EXPECT_EQ(CDARAAppBarWnd::kFloating, bar->GetSide());
    const CRect floating = WindowOf(bar);
    EXPECT_TRUE(floating.PtInRect(CPoint(w / 2, h / 2)));
    EXPECT_EQ(bar->m_rectFloat, floating);

    // Toward the bottom edge, then cancelled: back where it floated.
    Mouse(bar, WM_LBUTTONDOWN, floating.TopLeft() + CSize(10, 5));
    Mouse(bar, WM_MOUSEMOVE, CPoint(w / 3, h - 2));
    EXPECT_EQ(ABE_BOTTOM, bar->GetSide());
    EXPECT_TRUE(bar->IsRegistered());
    bar->SendMessage(WM_CANCELMODE);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(floating, WindowOf(bar));
    EXPECT_FALSE(bar->IsRegistered()) << "the strip it took during the drag is given back";
    EXPECT_EQ(CDARAAppBarWnd::kFloating, bar->GetSide());

    // Docked at the press, a cancelled drag leaves it docked where it was.
    ASSERT_TRUE(bar->SetSide(ABE_RIGHT));
    const CRect docked = WindowOf(bar);
    Mouse(bar, WM_LBUTTONDOWN, docked.TopLeft() + CSize(10, 40));
    Mouse(bar, WM_MOUSEMOVE, CPoint(w / 2, h / 2));
    Mouse(bar, WM_MOUSEMOVE, CPoint(w / 2, 2));
    EXPECT_EQ(ABE_TOP, bar->GetSide());
    bar->SendMessage(WM_CANCELMODE);
    EXPECT_TRUE(bar->IsRegistered());
    EXPECT_EQ(ABE_RIGHT, bar->GetSide());
    EXPECT_EQ(docked, WindowOf(bar));
    EXPECT_EQ(floating, bar->m_rectFloat) << "the floating rectangle the drag passed through is not kept";
}

// A press and release without a move keeps a docked bar where it is; the
// slide-in timer brings a slid-out bar back once; a change of the system
// settings puts the bar on its side again, a floating one on its floating
// rectangle.
TEST_F(AppBarTest, AClickKeepsTheSideAndTheSystemsMessagesPlaceTheBar)
{
    CDARAAppBarWnd* bar = MakeBar();
    ASSERT_TRUE(bar->SetSide(ABE_LEFT));
    const CRect docked = WindowOf(bar);
    Mouse(bar, WM_LBUTTONDOWN, docked.TopLeft() + CSize(10, 40));
    Mouse(bar, WM_LBUTTONUP, docked.TopLeft() + CSize(10, 40));
    EXPECT_TRUE(bar->IsRegistered());
    EXPECT_EQ(ABE_LEFT, bar->GetSide());
    EXPECT_EQ(docked, WindowOf(bar));

    ASSERT_TRUE(bar->SetAutoHide(TRUE));
    bar->SlideOut();
    ASSERT_TRUE(bar->IsSlidOut());
    bar->SendMessage(WM_TIMER, 2, 0);
    EXPECT_FALSE(bar->IsSlidOut());
    EXPECT_EQ(80, WindowOf(bar).Width());

    ASSERT_TRUE(bar->SetAutoHide(FALSE));
    bar->m_rectFloat.SetRect(120, 130, 320, 230);
    ASSERT_TRUE(bar->Float());
    bar->SetWindowPos(nullptr, 10, 20, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    bar->SendMessage(WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(CDARAAppBarWnd::kFloating, bar->GetSide());
    EXPECT_EQ(CRect(120, 130, 320, 230), WindowOf(bar));
}

// The application-bar protocol against the system's own shell, as far as
// Wine answers it. Wine takes the bar in, grants the strip asked for as it
// is (it reserves nothing of the work area), reports the taskbar as
// auto-hidden and always on top, accepts an auto-hide bar without keeping
// it (the edge's auto-hide bar stays unknown) and lets the bar go. A
// change in any of these answers shows here.
TEST_F(AppBarTest, TheSystemShellAnswersAsWineDoes)
{
    if (!ShellTakesAppBarMessages()) {
        // On a heavily loaded machine Wine's shell now and then never comes up on the desktop
        // (its desktop window is left without a process): there is then no shell to ask. A
        // shell that runs and takes no app-bar messages is a failure.
        bool running = false;
        DesktopShellProcess(running);
        if (!running)
            GTEST_SKIP() << "no system shell to ask: " << DescribeShellSearch();
        FAIL() << DescribeShellSearch();
    }
    std::vector<ShellCall> calls;
    g_systemCalls = &calls;
    CDARAAppBarWnd::s_pfnAppBarMessage = RecordedSystemAppBarMessage;
    CDARAAppBarWnd* bar = MakeBar();
    auto answerOf = [&](DWORD message) -> const ShellCall* {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->message == message)
                return &*it;
        return nullptr;
    };
    CRect workBefore;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workBefore, 0);

    ASSERT_TRUE(bar->SetSide(ABE_TOP));
    EXPECT_TRUE(bar->IsRegistered());
    ASSERT_NE(nullptr, answerOf(ABM_NEW));
    ASSERT_NE(nullptr, answerOf(ABM_QUERYPOS));
    ASSERT_NE(nullptr, answerOf(ABM_SETPOS));
    EXPECT_EQ(CRect(0, 0, screen.right, 60), answerOf(ABM_QUERYPOS)->rect);
    EXPECT_EQ(CRect(0, 0, screen.right, 60), answerOf(ABM_SETPOS)->rect);
    EXPECT_EQ(CRect(0, 0, screen.right, 60), WindowOf(bar));
    EXPECT_NE(nullptr, answerOf(ABM_WINDOWPOSCHANGED)) << "the move is told the shell";
    CRect workAfter;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workAfter, 0);
    EXPECT_EQ(workBefore, workAfter) << "Wine reserves no strip of the work area";

    EXPECT_EQ(UINT(ABS_AUTOHIDE | ABS_ALWAYSONTOP), bar->GetTaskbarState());

    calls.clear();
    ASSERT_TRUE(bar->SetAutoHide(TRUE));
    EXPECT_TRUE(bar->IsAutoHidden());
    ASSERT_NE(nullptr, answerOf(ABM_GETAUTOHIDEBAR));
    EXPECT_EQ(0u, answerOf(ABM_GETAUTOHIDEBAR)->answer);
    ASSERT_NE(nullptr, answerOf(ABM_SETAUTOHIDEBAR));
    EXPECT_NE(0u, answerOf(ABM_SETAUTOHIDEBAR)->answer);
    EXPECT_EQ(CDARAAppBarWnd::kHiddenThickness, WindowOf(bar).Height());
    EXPECT_EQ(nullptr, bar->GetAutoHideBar(ABE_TOP)) << "Wine keeps no auto-hide bar";

    bar->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    ASSERT_NE(nullptr, answerOf(ABM_ACTIVATE));
    EXPECT_NE(0u, answerOf(ABM_ACTIVATE)->answer);

    calls.clear();
    bar->DestroyWindow();
    ASSERT_NE(nullptr, answerOf(ABM_REMOVE));
    EXPECT_NE(0u, answerOf(ABM_REMOVE)->answer);
    g_systemCalls = nullptr;
}

namespace {

// A child window that keeps the idle updates it is asked for.
using IdleCounter = CMessageRecorder<CWnd, WM_IDLEUPDATECMDUI>;

}  // namespace

TEST_F(AppBarTest, TheWindowsInsideUpdateTheirCommandsAtIdle)
{
    CDARAAppBarWnd* bar = MakeBar();
    IdleCounter child, grandChild;
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), bar, 1));
    ASSERT_TRUE(grandChild.Create(nullptr, L"inner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &child, 2));
    bar->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
    EXPECT_EQ(std::vector<WPARAM>{TRUE}, child.m_received);
    EXPECT_EQ(std::vector<WPARAM>{TRUE}, grandChild.m_received);
    grandChild.DestroyWindow();
    child.DestroyWindow();
}
