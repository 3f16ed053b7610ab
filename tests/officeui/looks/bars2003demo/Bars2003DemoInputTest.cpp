// The 2003-look demo's toolbar dragged with the real mouse (SendInput under
// Xvfb) to each side of the frame: every time the view's pane and chart
// fill the view the bars leave, neither cut off nor leaving a strip.
#include "Bars2003DemoFrame.h"
#include "RealMouse.h"
#include "UiHarness.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CRect ClientOf(CWnd* wnd)
{
    CRect rect;
    wnd->GetClientRect(&rect);
    wnd->ClientToScreen(&rect);
    return rect;
}

CRect WindowOf(CWnd* wnd)
{
    CRect rect;
    wnd->GetWindowRect(&rect);
    return rect;
}

// A point on the docked bar's gripper, on the screen.
CPoint Gripper(CDARAToolBar* bar)
{
    const CRect window = WindowOf(bar);
    return (bar->GetCurrentAlignment() & CBRS_ORIENT_HORZ) ? CPoint(window.left + 4, window.CenterPoint().y)
                                                            : CPoint(window.CenterPoint().x, window.top + 4);
}

// The frame as the screen shows it, for people to look at.
void Shoot(CWnd* frame, const wchar_t* name)
{
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const CRect shown = WindowOf(frame);
    uitest::DibCanvas canvas(shown.Width(), shown.Height());
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas.Dc(), 0, 0, shown.Width(), shown.Height(), screen, shown.left, shown.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    canvas.SavePng(name);
}

// The showcase's frame, brought to the front as a person starts it; null when not made.
CDARAFrameWnd* FrameInFront(CDARAToolBar*& bar)
{
    CDARAFrameWnd* frame = bars2003demo::MakeFrame(&bar);
    if (!frame || !bar)
        return nullptr;
    frame->SetForegroundWindow();
    uitest::PumpUntil([&] { return ::GetForegroundWindow() == frame->GetSafeHwnd(); }, 2000);
    return frame;
}

// A second toolbar, "Second", docked at the top in a row of its own below the
// showcase's; null when it could not be made.
CDARAToolBar* DockSecondToolbar(CDARAFrameWnd* frame)
{
    auto* second = new CDARAToolBar;
    if (!second->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, bars2003demo::kToolBarId + 10) ||
        !second->LoadToolBar(IDR_TEST_TOOLBAR))
        return nullptr;
    second->SetWindowText(L"Second");
    second->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(second, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    uitest::PumpPending();
    return second;
}

// The toolbar dragged by its gripper into the frame's middle: its floating frame, or null.
CDARAMiniFrameWnd* FloatByGripper(CDARAFrameWnd* frame, CDARAToolBar* bar)
{
    if (!realmouse::Drag(Gripper(bar), ClientOf(frame).CenterPoint()) || !bar->IsFloating())
        return nullptr;
    return bar->GetParentMiniFrame(TRUE);
}

}  // namespace

TEST(Bars2003DemoInput, TheViewsPaneAndChartFillTheViewAfterTheToolbarMovesToAnySide)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    CDARAToolBar* bar = nullptr;
    CDARAFrameWnd* frame = bars2003demo::MakeFrame(&bar);
    ASSERT_NE(nullptr, frame);
    frame->SetForegroundWindow();
    uitest::PumpUntil([&] { return ::GetForegroundWindow() == frame->GetSafeHwnd(); }, 2000);
    CWnd* view = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_NE(nullptr, bar);
    ASSERT_NE(nullptr, view);
    CWnd* pane = view->GetDlgItem(bars2003demo::kPaneId);
    CWnd* chart = view->GetDlgItem(bars2003demo::kChartId);
    ASSERT_NE(nullptr, pane);
    ASSERT_NE(nullptr, chart);

    struct Drop {
        const char* name;
        DWORD side;
        const wchar_t* shot;
    };
    for (const Drop& d : {Drop{"to the left", CBRS_ALIGN_LEFT, L"bars2003-docked-left"},
                          Drop{"to the bottom", CBRS_ALIGN_BOTTOM, L"bars2003-docked-bottom"},
                          Drop{"to the right", CBRS_ALIGN_RIGHT, L"bars2003-docked-right"},
                          Drop{"back to the top", CBRS_ALIGN_TOP, L"bars2003-docked-top"}}) {
        SCOPED_TRACE(d.name);
        const CRect client = ClientOf(frame);
        const CPoint mid = client.CenterPoint();
        // Held by its floating caption, the bar lies below the cursor: an
        // empty top side is reached just above the client area.
        const CPoint to = d.side == CBRS_ALIGN_LEFT     ? CPoint(client.left + 4, mid.y)
                          : d.side == CBRS_ALIGN_RIGHT  ? CPoint(client.right - 4, mid.y)
                          : d.side == CBRS_ALIGN_BOTTOM ? CPoint(mid.x, client.bottom - 4)
                                                        : CPoint(mid.x, client.top - 6);
        ASSERT_TRUE(realmouse::Drag(Gripper(bar), to));
        uitest::PumpUntil([] { return ::GetCapture() == nullptr; }, 3000);
        uitest::PumpPending();
        ASSERT_FALSE(bar->IsFloating());
        ASSERT_EQ(d.side, bar->GetCurrentAlignment());

        // The view gave the bar its band; its pane and chart share the rest.
        const CRect area = ClientOf(view), bandOfBar = WindowOf(bar);
        CRect overlap;
        EXPECT_FALSE(overlap.IntersectRect(&area, &bandOfBar)) << "the view runs under the bar";
        const CRect paneRect = WindowOf(pane), chartRect = WindowOf(chart);
        EXPECT_EQ(CRect(area.left, area.top, area.left + bars2003demo::kPaneWidth, area.bottom), paneRect);
        EXPECT_EQ(CRect(area.left + bars2003demo::kPaneWidth, area.top, area.right, area.bottom), chartRect);

        Shoot(frame, d.shot);
    }

    // Dragged into the view it floats, titled with its name.
    ASSERT_TRUE(realmouse::Drag(Gripper(bar), ClientOf(view).CenterPoint()));
    uitest::PumpUntil([] { return ::GetCapture() == nullptr; }, 3000);
    uitest::PumpPending();
    ASSERT_TRUE(bar->IsFloating());
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    CString caption;
    mini->GetCaptionText(caption);
    EXPECT_EQ(CString(L"Standard"), caption);
    mini->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Shoot(frame, L"bars2003-floating");
    frame->DestroyWindow();
}

// The user's complaint: the floating toolbar of the 2003 look had no way to
// close it. Its frame shows the close glyph at the caption's right end,
// answers its hit code there, and a real click on it hides frame and bar.
TEST(Bars2003DemoInput, AFloatingToolbarClosesByItsCaptionsCloseButton)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    CDARAToolBar* bar = nullptr;
    CDARAFrameWnd* frame = bars2003demo::MakeFrame(&bar);
    ASSERT_NE(nullptr, frame);
    ASSERT_NE(nullptr, bar);
    frame->SetForegroundWindow();
    uitest::PumpUntil([&] { return ::GetForegroundWindow() == frame->GetSafeHwnd(); }, 2000);
    const CRect client = ClientOf(frame);
    ASSERT_TRUE(bar->FloatControlBar(CRect(client.CenterPoint(), CSize(160, 60)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    ASSERT_TRUE(uitest::PumpUntil([&] { return mini->IsWindowVisible() != FALSE; }, 3000));

    CDARACaptionButton* close = mini->FindButton(DARA_HTMINFRAME_CLOSE);
    ASSERT_NE(nullptr, close) << "the floating toolbar has no close button";
    CRect caption;
    mini->GetCaptionRect(caption);
    EXPECT_EQ(caption.right, close->m_rect.right);
    const CRect window = WindowOf(mini);
    const CPoint on = window.TopLeft() + close->m_rect.CenterPoint();
    EXPECT_EQ(static_cast<LRESULT>(DARA_HTMINFRAME_CLOSE), mini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(on.x, on.y)));

    // The glyph crosses the button's middle in the caption's text colour:
    // it stands out from the button's own corner.
    mini->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    uitest::DibCanvas canvas(window.Width(), window.Height());
    ASSERT_TRUE(uitest::CaptureWindow(mini->GetSafeHwnd(), canvas));
    const COLORREF corner = canvas.Pixel(close->m_rect.left + 1, close->m_rect.top + 1);
    bool glyph = false;
    for (int dx = -1; dx <= 1 && !glyph; ++dx)
        for (int dy = -1; dy <= 1 && !glyph; ++dy)
            glyph = !uitest::ColorNear(canvas.Pixel(close->m_rect.CenterPoint().x + dx,
                                                    close->m_rect.CenterPoint().y + dy),
                                       corner, 60);
    EXPECT_TRUE(glyph) << "no glyph on the close button over " << uitest::DescribeColor(corner);
    canvas.SavePng(L"bars2003-floating-close");

    ASSERT_TRUE(realmouse::MoveTo(on));
    ASSERT_TRUE(realmouse::Button(true));
    ASSERT_TRUE(realmouse::Button(false));
    EXPECT_TRUE(uitest::PumpUntil([&] { return !mini->IsWindowVisible() && !bar->IsWindowVisible(); }, 3000))
        << "the click left the toolbar shown";
    frame->DestroyWindow();
}

namespace {

// The rows and the columns the bar's shown buttons stand in (distinct tops and lefts).
CSize ButtonGrid(CDARAToolBar* bar)
{
    std::vector<int> tops, lefts;
    for (int i = 0; i < bar->GetCount(); ++i) {
        CRect item;
        bar->GetItemRect(i, &item);
        if (item.IsRectEmpty() || (bar->GetButtonStyle(i) & TBBS_SEPARATOR) ||
            bar->GetButton(i) == bar->GetCustomizeButton())
            continue;
        if (std::find(tops.begin(), tops.end(), item.top) == tops.end())
            tops.push_back(item.top);
        if (std::find(lefts.begin(), lefts.end(), item.left) == lefts.end())
            lefts.push_back(item.left);
    }
    return CSize((int)lefts.size(), (int)tops.size());
}

}  // namespace

// The user's complaint: the floating toolbar kept its size (109 x 46) whatever
// edge was dragged, in the 2003 look and the base look alike. Each edge,
// dragged with the real mouse, re-wraps the buttons into rows or one column,
// and the frame takes the new layout's size, its opposite edge staying put.
TEST(Bars2003DemoInput, AFloatingToolbarsEdgesReWrapItsButtonsIntoRowsOrAColumn)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    for (bool baseLook : {false, true}) {
        SCOPED_TRACE(baseLook ? "base look" : "2003 look");
        CDARAToolBar* bar = nullptr;
        CDARAFrameWnd* frame = FrameInFront(bar);
        ASSERT_NE(nullptr, frame);
        if (baseLook)
            CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager));
        CDARAMiniFrameWnd* mini = FloatByGripper(frame, bar);
        ASSERT_NE(nullptr, mini);
        const CRect first = WindowOf(mini);
        const CSize oneRow = ButtonGrid(bar);
        ASSERT_EQ(1, oneRow.cy);
        ASSERT_GE(oneRow.cx, 3);

        // The pointer stays over the program's windows (the X server tells Wine of no move
        // over the bare root window): the pulls end inside the main frame.
        const CRect main = WindowOf(frame);
        enum Edge { kRight, kBottom, kLeft, kTop };
        struct Case {
            const char* name;
            Edge edge;
            int to;  // where the edge is dragged to (x for left and right, y for top and bottom)
            bool column;  // one column of buttons, else several rows of several
        } const cases[] = {
            {"right edge in by half", kRight, first.right - first.Width() / 2, false},
            {"left edge out to one row", kLeft, main.left + 10, false},
            {"bottom edge down to a column", kBottom, main.bottom - 10, true},
            {"right edge out to one row again", kRight, main.right - 10, false},
            {"top edge up", kTop, main.top + 40, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const CRect before = WindowOf(mini);
            CPoint from, to;
            switch (c.edge) {
            case kRight: from = CPoint(before.right - 1, before.CenterPoint().y), to = CPoint(c.to, from.y); break;
            case kLeft: from = CPoint(before.left, before.CenterPoint().y), to = CPoint(c.to, from.y); break;
            case kBottom: from = CPoint(before.CenterPoint().x, before.bottom - 1), to = CPoint(from.x, c.to); break;
            case kTop: from = CPoint(before.CenterPoint().x, before.top), to = CPoint(from.x, c.to); break;
            }
            ASSERT_TRUE(realmouse::DragQueued(from, to));
            uitest::PumpUntil([&] { return WindowOf(mini).Size() != before.Size(); }, 3000);
            uitest::PumpPending();
            const CRect after = WindowOf(mini);
            const CSize grid = ButtonGrid(bar);
            CRect inside;
            mini->GetClientRect(&inside);
            CRect barRect;
            bar->GetClientRect(&barRect);
            // The frame is just the bar's new layout.
            EXPECT_EQ(inside.Size(), WindowOf(bar).Size());
            if (c.name == cases[0].name) {
                EXPECT_LT(after.Width(), before.Width());
                EXPECT_GT(after.Height(), before.Height());
                EXPECT_GE(grid.cy, 2);
                EXPECT_GE(grid.cx, 2);
            } else if (c.edge == kTop) {
                EXPECT_GT(after.Height(), before.Height());
                EXPECT_GE(grid.cy, 2);
            } else if (c.column) {
                EXPECT_EQ(1, grid.cx);
                EXPECT_EQ(oneRow.cx, grid.cy);
            } else {
                EXPECT_EQ(first.Size(), after.Size());
                EXPECT_EQ(oneRow, grid);
            }
            // The edge opposite the dragged one stays.
            switch (c.edge) {
            case kRight: EXPECT_EQ(before.left, after.left); break;
            case kLeft: EXPECT_EQ(before.right, after.right); break;
            case kBottom: EXPECT_EQ(before.top, after.top); break;
            case kTop: EXPECT_EQ(before.bottom, after.bottom); break;
            }
            // Every button shows inside the frame (a floating bar's customize button takes no room).
            for (int i = 0; i < bar->GetCount(); ++i) {
                CRect item;
                bar->GetItemRect(i, &item);
                if (!(bar->GetButtonStyle(i) & TBBS_SEPARATOR) && bar->GetButton(i) != bar->GetCustomizeButton()) {
                    EXPECT_FALSE(item.IsRectEmpty()) << i;
                    EXPECT_TRUE(barRect.PtInRect(item.TopLeft()) && item.right <= barRect.right &&
                                item.bottom <= barRect.bottom)
                        << i;
                }
            }
        }
        Shoot(mini, baseLook ? L"bars2003-floating-resized-base" : L"bars2003-floating-resized");
        frame->DestroyWindow();
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2003));
    }
}

// The user's complaint: a toolbar closed by its floating caption's button could not be shown
// again. A right click on the frame's Outlook pane offers the bars menu, whose entry for the
// toolbar, clicked, brings it back where it floated.
TEST(Bars2003DemoInput, AToolbarClosedByItsCaptionButtonComesBackFromTheBarsMenu)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    CDARAToolBar* bar = nullptr;
    CDARAFrameWnd* frame = FrameInFront(bar);
    ASSERT_NE(nullptr, frame);
    CDARAMiniFrameWnd* mini = FloatByGripper(frame, bar);
    ASSERT_NE(nullptr, mini);
    CDARACaptionButton* close = mini->FindButton(DARA_HTMINFRAME_CLOSE);
    ASSERT_NE(nullptr, close);
    ASSERT_TRUE(realmouse::MoveTo(WindowOf(mini).TopLeft() + close->m_rect.CenterPoint()));
    ASSERT_TRUE(realmouse::Button(true));
    ASSERT_TRUE(realmouse::Button(false));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !bar->IsWindowVisible(); }, 3000));

    CWnd* pane = frame->GetDescendantWindow(bars2003demo::kPaneId);
    ASSERT_NE(nullptr, pane);
    uitest::SendMouseClick(ClientOf(pane).CenterPoint(), true);
    CDARAPopupMenu* menu = nullptr;
    ASSERT_TRUE(uitest::PumpUntil([&] {
        menu = DYNAMIC_DOWNCAST(CDARAPopupMenu, CDARAFrameImpl::GetActivePopupMenu());
        return menu && menu->IsWindowVisible();
    }, 3000)) << "no bars menu";
    CDARAPopupMenuBar* items = menu->GetMenuBar();
    ASSERT_NE(nullptr, items);
    int entry = -1;
    for (int i = 0; i < items->GetCount(); ++i)
        if (items->GetButton(i)->m_strText == L"Standard")
            entry = i;
    ASSERT_GE(entry, 0) << "the closed toolbar is not listed";
    CRect item;
    items->GetItemRect(entry, &item);
    items->ClientToScreen(&item);
    uitest::SendMouseClick(item.CenterPoint());
    EXPECT_TRUE(uitest::PumpUntil([&] { return bar->IsWindowVisible() && mini->IsWindowVisible(); }, 3000))
        << "the toolbar stays closed";
    frame->DestroyWindow();
}

// The user's complaint: a floating toolbar took the activation from its frame. Floated, and
// then clicked on one of its buttons, it leaves the frame active; Alt+F4 then closes the frame
// (the program), not the toolbar.
TEST(Bars2003DemoInput, AFloatingToolbarLeavesTheFrameActiveAndAltF4ClosesTheFrame)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    CDARAToolBar* bar = nullptr;
    CDARAFrameWnd* frame = FrameInFront(bar);
    ASSERT_NE(nullptr, frame);
    const HWND frameWnd = frame->GetSafeHwnd();
    // Floated by the program (as showcases start) and then by the mouse.
    const CRect client = ClientOf(frame);
    ASSERT_TRUE(bar->FloatControlBar(CRect(client.CenterPoint(), CSize(160, 60)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    ASSERT_TRUE(uitest::PumpUntil([&] { return mini->IsWindowVisible() != FALSE; }, 3000));
    uitest::PumpPending();
    EXPECT_EQ(frameWnd, ::GetActiveWindow()) << "the floating toolbar took the activation as it showed";
    // A click on one of its buttons.
    CRect first;
    bar->GetItemRect(0, &first);
    bar->ClientToScreen(&first);
    uitest::SendMouseClick(first.CenterPoint());
    uitest::PumpPending();
    EXPECT_EQ(frameWnd, ::GetActiveWindow()) << "the click activated the floating toolbar";
    // A click on the frame's view keeps (or gives) the frame the activation.
    uitest::SendMouseClick(CPoint(client.right - 20, client.bottom - 20));
    uitest::PumpUntil([&] { return ::GetActiveWindow() == frameWnd; }, 2000);
    EXPECT_EQ(frameWnd, ::GetActiveWindow());
    // Once more on the toolbar, then Alt+F4: the frame closes, not the toolbar.
    uitest::SendMouseClick(first.CenterPoint());
    uitest::PumpPending();
    INPUT keys[4] = {};
    const WORD vks[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = vks[i];
        keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    ::SendInput(4, keys, sizeof(INPUT));
    const bool closed = uitest::PumpUntil([&] { return !::IsWindow(frameWnd); }, 3000);
    EXPECT_TRUE(closed) << "Alt+F4 left the frame open (toolbar shown: " << (::IsWindow(frameWnd) && bar->IsWindowVisible()) << ")";
    if (!closed)
        frame->DestroyWindow();
}

// Two toolbars in two top rows. "Standard" floated into the view, docked
// back by a double click on its caption (now beside "Second" in one row) and
// floated again: "Second" stays shown in its row.
TEST(Bars2003DemoInput, AToolbarFloatedAgainLeavesTheOtherShownInItsRow)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    CDARAToolBar* bar = nullptr;
    CDARAFrameWnd* frame = FrameInFront(bar);
    ASSERT_NE(nullptr, frame);
    CDARAToolBar* second = DockSecondToolbar(frame);
    ASSERT_NE(nullptr, second);
    ASSERT_GT(WindowOf(second).top, WindowOf(bar).top);
    const CSize secondSize = WindowOf(second).Size();

    CDARAMiniFrameWnd* mini = FloatByGripper(frame, bar);
    ASSERT_NE(nullptr, mini);
    const CRect floating = WindowOf(mini);
    ASSERT_TRUE(realmouse::DoubleClick(CPoint(floating.left + 20, floating.top + 6)));
    uitest::PumpPending();
    ASSERT_FALSE(bar->IsFloating());
    ASSERT_EQ(bar->GetDockBarRow(), second->GetDockBarRow());
    ASSERT_NE(nullptr, FloatByGripper(frame, bar));
    uitest::PumpUntil([] { return ::GetCapture() == nullptr; }, 3000);
    uitest::PumpPending();
    EXPECT_TRUE(second->IsWindowVisible());
    CWnd* dock = second->GetParent();
    ASSERT_NE(nullptr, dock);
    const CRect shown = WindowOf(second), band = WindowOf(dock);
    EXPECT_EQ(secondSize, shown.Size());
    CRect inside;
    EXPECT_TRUE(inside.IntersectRect(shown, band) && inside == shown)
        << "at " << shown.left << "," << shown.top << " outside its dock bar at " << band.left << "," << band.top;
    EXPECT_EQ(secondSize.cy, band.Height()) << "no empty band";
    frame->DestroyWindow();
}

// The frame as the screen shows it now, into the canvas.
void CopyShown(CWnd* frame, uitest::DibCanvas& canvas)
{
    const CRect shown = WindowOf(frame);
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas.Dc(), 0, 0, shown.Width(), shown.Height(), screen, shown.left, shown.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
}

// Two toolbars in two top rows. "Standard" dragged by its gripper across its
// own buttons onto the second row, right of "Second", and released inside
// its dock bar: it stays where it was, and no piece of the dragged outline
// is left on the screen (the frame shows what it shows once repainted).
TEST(Bars2003DemoInput, AToolbarDroppedInItsOwnDockBarLeavesNoOutlineBehind)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    CDARAToolBar* bar = nullptr;
    CDARAFrameWnd* frame = FrameInFront(bar);
    ASSERT_NE(nullptr, frame);
    CDARAToolBar* second = DockSecondToolbar(frame);
    ASSERT_NE(nullptr, second);
    const CRect before = WindowOf(bar), secondRect = WindowOf(second);
    ASSERT_GT(secondRect.top, before.top);

    ASSERT_TRUE(realmouse::Drag(Gripper(bar), CPoint(secondRect.right + 60, secondRect.CenterPoint().y)));
    uitest::PumpUntil([] { return ::GetCapture() == nullptr; }, 3000);
    uitest::PumpPending();
    EXPECT_FALSE(bar->IsFloating());
    EXPECT_EQ(before, WindowOf(bar));

    const CRect shown = WindowOf(frame);
    uitest::DibCanvas dropped(shown.Width(), shown.Height()), repainted(shown.Width(), shown.Height());
    CopyShown(frame, dropped);
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    CopyShown(frame, repainted);
    const CRect barInFrame(before - shown.TopLeft());
    int differing = 0;
    for (int y = barInFrame.top; y < barInFrame.bottom; ++y)
        for (int x = barInFrame.left; x < barInFrame.right; ++x)
            differing += dropped.Pixel(x, y) != repainted.Pixel(x, y);
    EXPECT_EQ(0, differing) << "pixels of the bar left changed by the drag";
    if (differing)
        dropped.SavePng(L"bars2003-outline-left");
    frame->DestroyWindow();
}
