// Questions the global data answers about windows: the frame a window
// belongs to (through a floating mini frame's owner), and the parent's
// background painted under a child.
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

TEST(GlobalsWindows, TopLevelFrameFollowsTheMiniFramesOwner)
{
    CDARAGlobals& g = DARAGlobals();
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    // A child of a child of the frame.
    CWnd outer, inner;
    ASSERT_TRUE(outer.Create(nullptr, L"outer", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 1));
    ASSERT_TRUE(inner.Create(nullptr, L"inner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &outer, 2));
    EXPECT_EQ(frame, g.GetTopLevelFrame(&inner));

    // A window in a mini frame belongs to the frame the mini frame keeps,
    // not to the mini frame (a plain window, no frame window) nor to the
    // desktop.
    auto* mini = new CDARAMiniFrameWnd;
    ASSERT_TRUE(mini->CreateEx(0, L"floating", WS_POPUP | WS_CAPTION, CRect(10, 10, 110, 90), nullptr));
    EXPECT_FALSE(mini->IsFrameWnd());
    mini->SetOwnerFrameHandle(frame->GetSafeHwnd());
    CWnd bar;
    ASSERT_TRUE(bar.Create(nullptr, L"bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), mini, 3));
    EXPECT_EQ(frame, g.GetTopLevelFrame(&bar));
    EXPECT_EQ(frame, g.GetTopLevelFrame(mini));

    CWnd detached;
    EXPECT_EQ(nullptr, g.GetTopLevelFrame(&detached));
    bar.DestroyWindow();
    mini->DestroyWindow();
    inner.DestroyWindow();
    outer.DestroyWindow();
    frame->DestroyWindow();
}

namespace {

LRESULT CALLBACK PaintingParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        // Paints its client in blue: the child's area shows where it lies.
        RECT client;
        ::GetClientRect(hwnd, &client);
        HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, blue);
        ::DeleteObject(blue);
        RECT mark = {20, 10, 30, 20};
        HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
        ::FillRect(reinterpret_cast<HDC>(wParam), &mark, red);
        ::DeleteObject(red);
        return 1;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

TEST(GlobalsWindows, ParentBackgroundUnderAChild)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PaintingParent;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DaraPaintingParent";
    ::RegisterClassW(&wc);
    HWND parent = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                    wc.hInstance, nullptr);
    ASSERT_NE(nullptr, parent);
    HWND child = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 15, 5, 40, 40, parent, nullptr,
                                   wc.hInstance, nullptr);
    CWnd wnd;
    wnd.Attach(child);
    CDARAGlobals& g = DARAGlobals();
    auto themed = g.m_pfnDrawThemeParentBackground;
    g.m_pfnDrawThemeParentBackground = nullptr;  // the message path
    uitest::DibCanvas canvas(40, 40, RGB(0, 255, 0));
    CDC dc;
    dc.Attach(canvas.Dc());
    EXPECT_TRUE(g.PaintParentBackground(&wnd, &dc, CRect(0, 0, 30, 30)));
    dc.Detach();
    g.m_pfnDrawThemeParentBackground = themed;
    // The parent's mark at (20, 10) lies at (5, 5) in the child; the clip
    // rectangle kept the rest of the canvas.
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(5, 5));
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(20, 20));
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(35, 35));
    wnd.Detach();
    ::DestroyWindow(parent);
}
