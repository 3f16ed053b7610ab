// The tab manager, its painter and the tab control window: the model with a
// stub host, layouts as geometry, the window through real messages, and
// tab shapes probed by pixel at fixed sizes.
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/taskpanel/TabManager.h"
#include "classlib/OleDataSource.h"

#include "CanvasDC.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using uitest::DibCanvas;

// A manager without a window: counts layouts, lays out through a painter.
class StubManager : public CTKPTabManager {
public:
    StubManager() { m_painter.m_bHotTracking = TRUE; }
    // The stub only counts, so item rectangles stay exactly as a test sets them and a test can
    // tell whether a call asked for a layout.
    void Reposition() override { repositions++; }
    // The base signature is const but hands out a mutable painter, so the cast drops the const
    // that m_painter has here. The stubs are not const objects, so changing the painter through
    // the result, as the key test does with SetPosition, is well defined.
    CTKPTabPainter* GetPaintManager() const override { return const_cast<CTKPTabPainter*>(&m_painter); }
    void RedrawControl() override { redraws++; }
    BOOL DrawIcon(CDC*, CPoint, CTKPTabManagerItem*, BOOL, CSize*) override { return FALSE; }
    int repositions = 0;
    int redraws = 0;

private:
    CTKPTabPainter m_painter;
};

void AddItems(CTKPTabManager& manager, int count)
{
    for (int i = 0; i < count; i++)
        manager.AddItem(-1);
}

TEST(TabManager, DeletingKeepsASelection)
{
    // With three items, deleting index 2 leaves 0 and 1, so the selection has to fall back to 1.
    // Deleting index 0 then leaves a single item, which becomes index 0 and takes the selection.
    StubManager manager;
    AddItems(manager, 3);
    manager.SetCurSel(2);
    EXPECT_TRUE(manager.DeleteItem(2));
    EXPECT_EQ(manager.GetSelectedItem(), manager.GetItem(1));  // the new last item
    manager.SetCurSel(0);
    EXPECT_TRUE(manager.DeleteItem(0));
    EXPECT_EQ(manager.GetSelectedItem(), manager.GetItem(0));  // the item that moved up
    EXPECT_TRUE(manager.DeleteItem(0));
    EXPECT_EQ(manager.GetSelectedItem(), nullptr);
    // Nothing is left to delete, and DeleteItem reports that with FALSE.
    EXPECT_FALSE(manager.DeleteItem(0));
    for (int i = 0; i < manager.GetItemCount(); i++)
        EXPECT_EQ(manager.GetItem(i)->m_nIndex, i);
}

TEST(TabManager, DeletingTheHotItemClearsIt)
{
    StubManager manager;
    AddItems(manager, 2);
    manager.GetItem(1)->m_rcItem.SetRect(50, 0, 100, 20);
    manager.m_rcControl.SetRect(0, 0, 200, 20);
    // The highlight is set directly, since no mouse messages reach a manager without a window.
    // DeleteItem has to drop this pointer, or GetHighlightedItem would go on returning an item
    // that the manager no longer holds.
    manager.m_pHighlighted = manager.GetItem(1);
    manager.DeleteItem(1);
    EXPECT_EQ(manager.GetHighlightedItem(), nullptr);
}

TEST(TabManager, SelectionAndScrollOffsetAreClamped)
{
    StubManager manager;
    AddItems(manager, 4);
    // Four items have indexes 0 to 3, so -5 is raised to 0 and 7 is lowered to 3.
    manager.SetCurSel(-5);
    EXPECT_EQ(manager.GetSelectedItem(), manager.GetItem(0));
    manager.SetCurSel(7);
    EXPECT_EQ(manager.GetSelectedItem(), manager.GetItem(3));
    const int before = manager.repositions;
    // Scroll offsets are zero or negative. 15 is clamped to 0, which is already the current
    // offset, so the call must end without a Reposition.
    manager.SetScrollOffset(15);
    EXPECT_EQ(manager.GetScrollOffset(), 0);
    EXPECT_EQ(manager.repositions, before);  // unchanged: no layout
    manager.SetScrollOffset(-30);
    EXPECT_EQ(manager.GetScrollOffset(), -30);
}

TEST(TabManager, AutomaticColoursComeFromThePalette)
{
    StubManager manager;
    AddItems(manager, 9);
    // A COLORREF is laid out as 0x00BBGGRR, so 0xE4A88A means red 8A, green A8 and blue E4. Item 8
    // has the colour of item 0 again, because the automatic colours start over after eight items.
    EXPECT_EQ(manager.GetItem(0)->GetColor(), static_cast<COLORREF>(0xE4A88A));
    EXPECT_EQ(manager.GetItem(7)->GetColor(), static_cast<COLORREF>(0xC0ABD8));
    EXPECT_EQ(manager.GetItem(8)->GetColor(), static_cast<COLORREF>(0xE4A88A));
    // A colour set on the item itself wins over the automatic one.
    manager.GetItem(3)->m_clrItem = RGB(1, 2, 3);
    EXPECT_EQ(manager.GetItem(3)->GetColor(), RGB(1, 2, 3));
}

TEST(TabManager, KeysFollowTheStripsOrientation)
{
    StubManager manager;
    AddItems(manager, 4);
    manager.GetItem(2)->m_bEnabled = FALSE;
    manager.SetCurSel(1);
    // For a strip at the top, the left and right keys move the selection. From item 1 the step
    // passes over disabled item 2 and lands on 3.
    EXPECT_TRUE(manager.PerformKeyDown(nullptr, VK_RIGHT));
    EXPECT_EQ(manager.GetSelectedItem(), manager.GetItem(3));  // the disabled one is skipped
    EXPECT_TRUE(manager.PerformKeyDown(nullptr, VK_HOME));
    EXPECT_EQ(manager.GetSelectedItem(), manager.GetItem(0));
    EXPECT_TRUE(manager.PerformKeyDown(nullptr, VK_DOWN));  // the other orientation: handled, no move
    EXPECT_EQ(manager.GetSelectedItem(), manager.GetItem(0));
    // FALSE marks a key that the manager does not use, in contrast to an arrow of the other
    // orientation, which is consumed without effect.
    EXPECT_FALSE(manager.PerformKeyDown(nullptr, 'A'));
    // From here the roles are swapped: VK_DOWN moves the selection and VK_LEFT is consumed without
    // moving it. The selection is still item 0 from VK_HOME, so the checks below start from there.
    manager.GetPaintManager()->SetPosition(1);  // strip at the left
    EXPECT_TRUE(manager.PerformKeyDown(nullptr, VK_LEFT));
    EXPECT_EQ(manager.GetSelectedItem(), manager.GetItem(0));
    EXPECT_TRUE(manager.PerformKeyDown(nullptr, VK_DOWN));
    EXPECT_EQ(manager.GetSelectedItem(), manager.GetItem(1));
    EXPECT_TRUE(manager.PerformKeyDown(nullptr, VK_END));
    EXPECT_EQ(manager.GetSelectedItem(), manager.GetItem(3));
}

TEST(TabManager, FindNextItemStepsToTheNextShownEnabledTab)
{
    StubManager manager;
    AddItems(manager, 4);
    manager.GetItem(1)->m_bEnabled = FALSE;
    manager.GetItem(2)->SetVisible(FALSE);
    // With item 1 disabled and item 2 hidden, only 0 and 3 can be found. Starting at -1 or 4
    // searches inward from just outside either end, and stepping past the last item gives null. A
    // step of 0 tests the index itself: 0 returns its own item, 1 gives null because it is
    // disabled, and 9 gives null because it is out of range.
    struct Case {
        int index, step;
        CTKPTabManagerItem* expected;
    } cases[] = {
        {0, 1, manager.GetItem(3)},  {3, -1, manager.GetItem(0)}, {-1, 1, manager.GetItem(0)},
        {4, -1, manager.GetItem(3)}, {3, 1, nullptr},             {0, 0, manager.GetItem(0)},
        {1, 0, nullptr},             {9, 0, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.FindNextItem(c.index, c.step), c.expected) << c.index << " by " << c.step;
}

TEST(TabManager, HitTestSkipsHiddenAndDisabledTabs)
{
    StubManager manager;
    AddItems(manager, 3);
    // HitTest needs both the control's rectangle and those of the items. The tabs cover x from 0
    // to 50, 50 to 100 and 100 to 150, so 75 falls in item 1 and 125 in item 2.
    manager.m_rcControl.SetRect(0, 0, 300, 20);
    for (int i = 0; i < 3; i++)
        manager.GetItem(i)->m_rcItem.SetRect(i * 50, 0, i * 50 + 50, 20);
    EXPECT_EQ(manager.HitTest(CPoint(75, 10)), manager.GetItem(1));
    manager.GetItem(1)->SetVisible(FALSE);
    EXPECT_EQ(manager.HitTest(CPoint(75, 10)), nullptr);
    manager.GetItem(2)->m_bEnabled = FALSE;
    EXPECT_EQ(manager.HitTest(CPoint(125, 10)), nullptr);
    EXPECT_EQ(manager.HitTest(CPoint(310, 10)), nullptr);  // outside the control
}

TEST(TabPainter, SizeToFitShortensTheLongestTabsFirst)
{
    // In the first case the lengths add up to 240, which is 60 too many. Cutting 100 to 80 saves
    // 20, and cutting both 80s to 60 saves the other 40, so the tab of 60 is never touched. Three
    // tabs of 50 in a space of 100 get 100 / 3 = 33 each. In the last case 70 already fits into
    // 100, and nothing changes.
    struct Case {
        std::vector<int> lengths;
        int available;
        std::vector<int> expected;
    } cases[] = {
        {{100, 80, 60}, 180, {60, 60, 60}},
        {{50, 50, 50}, 100, {33, 33, 33}},
        // A hidden tab (length 0) is one of the items: the three of 50 are cut by the excess / 3.
        {{50, 0, 50, 50}, 100, {34, 0, 34, 34}},
        {{120}, 90, {90}},
        {{40, 30}, 100, {40, 30}},
    };
    for (const Case& c : cases) {
        StubManager manager;
        AddItems(manager, static_cast<int>(c.lengths.size()));
        // Lengths are filled in by hand in place of a measuring pass. ShrinkItemsToFit then
        // rewrites m_nLength in the items themselves, so the results are read back from there.
        for (size_t i = 0; i < c.lengths.size(); i++)
            manager.GetItem(static_cast<int>(i))->m_nLength = c.lengths[i];
        CTKPTabPainter::ShrinkItemsToFit(&manager, c.available);
        std::vector<int> got;
        for (int i = 0; i < manager.GetItemCount(); i++)
            got.push_back(manager.GetItem(i)->m_nLength);
        EXPECT_EQ(got, c.expected) << c.available;
    }
}

TEST(TabPainter, VerticalFontsAreAtLeastElevenHigh)
{
    // A negative lfHeight gives the character height, so the smaller font is the one nearer to
    // zero. -8 is raised to -11 for vertical text, while -14 is already large enough and is kept.
    for (int height : {-8, -14}) {
        CTKPTabPainter painter;
        LOGFONTW lf{};
        lf.lfHeight = height;
        lstrcpyW(lf.lfFaceName, L"Tahoma");
        painter.SetFontIndirect(&lf, FALSE);
        LOGFONTW vertical{};
        painter.m_fontVertical.GetLogFont(&vertical);
        EXPECT_EQ(vertical.lfHeight, height == -8 ? -11 : -14);
        // lfEscapement counts tenths of a degree counterclockwise, so 2700 is 270 degrees and the
        // text runs from top to bottom.
        EXPECT_EQ(vertical.lfEscapement, 2700);
    }
}

TEST(TabPainter, AppearanceCodesInstallTheirColourSets)
{
    CTKPTabPainter painter;
    // Choosing an appearance also replaces the colour set: code 7 brings colour 2 with it, and
    // code 0 further down brings colour 1. A colour chosen before SetAppearance would therefore
    // not survive these calls.
    painter.SetAppearance(7);
    EXPECT_NE(dynamic_cast<CTKPTabAppearanceTrapezoid*>(painter.GetAppearanceSet()), nullptr);
    EXPECT_EQ(painter.GetColor(), 2);
    EXPECT_NE(dynamic_cast<CTKPTabColorSetFlat*>(painter.GetColorSet()), nullptr);
    // Half the tab height on both sides of the strip.
    const int half = painter.GetAppearanceSet()->m_nButtonHeight / 2;
    // The order is left, top, right, bottom. The expected margin is computed from m_nButtonHeight
    // because it follows the tab height; the plain margins of code 0 below are fixed numbers.
    EXPECT_EQ(painter.GetAppearanceSet()->GetHeaderMargin(), CRect(2 + half, 3, 2 + half, 0));
    painter.SetAppearance(0);
    EXPECT_EQ(painter.GetColor(), 1);
    EXPECT_EQ(painter.GetAppearanceSet()->GetHeaderMargin(), CRect(2, 3, 6, 0));
}

// --- The tab control window ------------------------------------------------------------

// A parent that records TCN_SELCHANGE and holds two page windows.
class TabHost {
public:
    TabHost()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &TabHost::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        // Each host registers the same class name again. After the first time the call fails
        // without harm, because the class stays registered with the same procedure for the life of
        // the process.
        wc.lpszClassName = L"TabTestHost";
        ::RegisterClassW(&wc);
        // Passing this as the creation parameter lets Proc find the object. WS_CLIPCHILDREN keeps
        // the host's own painting off the tab control and the pages.
        hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"tabs", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 400,
                                 300, nullptr, nullptr, wc.hInstance, this);
        ::ShowWindow(hwnd, SW_SHOW);
        ::SetForegroundWindow(hwnd);
        // The pages start out visible, so a test that finds one hidden knows that the tab control
        // hid it.
        for (HWND& page : pages)
            page = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwnd, nullptr,
                                     wc.hInstance, nullptr);
    }
    // Destroying the host also destroys any child windows that still exist, the pages among them.
    ~TabHost() { ::DestroyWindow(hwnd); }
    // FromHandle may return a temporary wrapper that MFC deletes in idle time, so the result is
    // fetched anew for each use and not stored.
    CWnd* Wnd() const { return CWnd::FromHandle(hwnd); }
    HWND hwnd;
    HWND pages[2];
    int selChanges = 0;
    int appMessages = 0;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The object pointer is stored at WM_NCCREATE. Top-level windows can receive messages
        // before that one, and for those self is still null, hence the checks below.
        if (message == WM_NCCREATE)
            ::SetWindowLongPtrW(h, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<TabHost*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
        if (self && message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE))
            self->selChanges++;
        if (self && message == WM_APP)
            self->appMessages++;
        // Counted messages go on to the default procedure too. WM_NCCREATE in particular needs its
        // TRUE result, or the window would not be created.
        return ::DefWindowProcW(h, message, wParam, lParam);
    }
};

struct TabWindow : ::testing::Test {
    TabWindow()
    {
        tabs.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 360, 240), host.Wnd(), 7);
        tabs.SetAppearance(7);
    }
    // The host is declared before the tabs, so it is constructed first and destroyed last. The tab
    // window thus has a living parent from creation to destruction.
    TabHost host;
    CTKPTabCtrlWnd tabs;
};

TEST_F(TabWindow, InsertingAtZeroSelectsAndShowsThePage)
{
    // Index 1 lies past the end of an empty control, so the tab becomes item 0 for now. The
    // insertion at 0 that follows moves it to index 1.
    tabs.InsertItem(1, L"Text", host.pages[1], -1);
    EXPECT_EQ(tabs.GetSelectedItem(), nullptr);  // appended, not selected
    EXPECT_FALSE(::IsWindowVisible(host.pages[1]));
    tabs.InsertItem(0, L"HTML", host.pages[0], -1);
    ASSERT_EQ(tabs.GetSelectedItem(), tabs.GetItem(0));
    EXPECT_TRUE(::IsWindowVisible(host.pages[0]));
    EXPECT_FALSE(::IsWindowVisible(host.pages[1]));
    // The single notification comes from the insertion at 0. Appending the first tab sent none, as
    // it selected nothing.
    EXPECT_EQ(host.selChanges, 1);
    // The page sits below the strip, inside the control.
    CRect page;
    ::GetWindowRect(host.pages[0], &page);
    tabs.ScreenToClient(page);
    // The page may overlap the strip by up to two pixels, which lets the selected tab join it
    // without a line between them.
    EXPECT_GT(page.top, tabs.GetItem(0)->m_rcItem.bottom - 3);
    EXPECT_LE(page.bottom, 240);
    // Reselecting still notifies.
    tabs.SetCurSel(0);
    EXPECT_EQ(host.selChanges, 2);
}

TEST_F(TabWindow, ClicksAndKeysSelectTabs)
{
    tabs.InsertItem(0, L"HTML", host.pages[0], -1);
    tabs.InsertItem(1, L"Text", host.pages[1], -1);
    // Read after both insertions, because each of them can change the layout. Mouse messages carry
    // client coordinates, the same system as m_rcItem.
    CPoint second = tabs.GetItem(1)->m_rcItem.CenterPoint();
    tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.x, second.y));
    EXPECT_EQ(tabs.GetSelectedItem(), tabs.GetItem(1));
    EXPECT_TRUE(::IsWindowVisible(host.pages[1]));
    EXPECT_FALSE(::IsWindowVisible(host.pages[0]));
    tabs.SetFocus();
    // Without DLGC_WANTARROWS a dialog would use the arrow keys to move the focus between
    // controls, and the tabs would not see them.
    EXPECT_EQ(tabs.SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS);
    tabs.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(tabs.GetSelectedItem(), tabs.GetItem(0));
    // One notification each for the insertion at 0, the click and the key.
    EXPECT_GE(host.selChanges, 3);
}

TEST_F(TabWindow, DeletingTheSelectedTabHidesItsPage)
{
    tabs.InsertItem(0, L"HTML", host.pages[0], -1);
    tabs.InsertItem(1, L"Text", host.pages[1], -1);
    ASSERT_TRUE(::IsWindowVisible(host.pages[0]));
    // The tab that moves into its place is selected and shows its page.
    EXPECT_TRUE(tabs.DeleteItem(0));
    EXPECT_EQ(tabs.GetSelectedItem(), tabs.GetItem(0));
    EXPECT_FALSE(::IsWindowVisible(host.pages[0]));
    EXPECT_TRUE(::IsWindowVisible(host.pages[1]));
    // The last tab goes: nothing is selected and no page stays up.
    EXPECT_TRUE(tabs.DeleteItem(0));
    EXPECT_EQ(tabs.GetSelectedItem(), nullptr);
    EXPECT_FALSE(::IsWindowVisible(host.pages[1]));
}

// Ends a held navigation button once the strip has scrolled, or when the
// wait is over.
struct HoldRelease {
    // A timer procedure receives no user pointer, so the control and the deadline are static and
    // must be set before the timer starts.
    static CTKPTabCtrlWnd* tabs;
    static ULONGLONG deadline;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        // Scrolling forward makes the offset negative. The deadline ends the hold even if no
        // scrolling happens, so a failure shows up in the checks and not as a test that hangs.
        if (tabs->GetScrollOffset() < 0 || ::GetTickCount64() > deadline) {
            ::KillTimer(nullptr, id);
            // The release is posted, not sent, because the button's loop takes its messages from
            // the queue. The timer is stopped first so that only one release is posted.
            tabs->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
        }
    }
};
CTKPTabCtrlWnd* HoldRelease::tabs = nullptr;
ULONGLONG HoldRelease::deadline = 0;

TEST_F(TabWindow, AHeldScrollButtonRepeatsWhileThePointerIsOffIt)
{
    // Twelve long captions need far more than the control's 360 pixels, so there is something to
    // scroll and the forward button is enabled.
    for (int i = 0; i < 12; i++)
        tabs.InsertItem(i, L"A tab with a long caption", nullptr, -1);
    CTKPTabNavigateButton* forward = tabs.m_arrNavigateButtons[1];
    ASSERT_TRUE(forward->IsPlaced());
    ASSERT_TRUE(forward->m_bEnabled);
    ASSERT_EQ(tabs.GetScrollOffset(), 0);
    // Pressed on the button, then the pointer moves off it while held.
    const CPoint at = forward->m_rcButton.CenterPoint();
    // Queued before the press, so the move is already waiting when the button's loop begins to
    // read. A point 100 pixels lower is well off the button.
    tabs.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y + 100));
    HoldRelease::tabs = &tabs;
    HoldRelease::deadline = ::GetTickCount64() + uitest::ScaledWait(5000);
    // A timer without a window gets its id from SetTimer, and its callback runs when a message
    // loop dispatches WM_TIMER. Here that is the loop of the held button.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &HoldRelease::Tick);
    // This call returns only when the hold is over, so everything that has to happen during the
    // hold is set up above.
    tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::KillTimer(nullptr, timer);
    EXPECT_LT(tabs.GetScrollOffset(), 0);
    // However the loop ends, the button must not stay drawn as pressed, and the mouse capture must
    // be given back.
    EXPECT_FALSE(forward->m_bPressed);
    EXPECT_NE(::GetCapture(), tabs.GetSafeHwnd());
}

// Takes the capture away from a held navigation button and posts the host a
// message that the button's loop then reads.
struct StealCapture {
    // Static for the same reason as in HoldRelease. The capture is released before the message is
    // posted, so by the time the loop reads WM_APP the capture is already gone.
    static HWND host;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        ::KillTimer(nullptr, id);
        ::ReleaseCapture();
        ::PostMessageW(host, WM_APP, 0, 0);
    }
};
HWND StealCapture::host = nullptr;

TEST_F(TabWindow, AHeldButtonThatLosesTheCaptureHandsOnTheMessageAndDoesNotClick)
{
    tabs.InsertItem(0, L"HTML", host.pages[0], -1);
    CTKPTabNavigateButton* close = tabs.m_arrNavigateButtons[2];
    close->m_nDisplayMode = 2;
    // The display mode was written straight into the field, so a layout has to follow before the
    // button has a place in the strip.
    tabs.Reposition();
    ASSERT_TRUE(close->IsPlaced());
    StealCapture::host = host.hwnd;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &StealCapture::Tick);
    const CPoint at = close->m_rcButton.CenterPoint();
    tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::KillTimer(nullptr, timer);
    // The loop took this message out of the queue, so it has to dispatch it; otherwise the host
    // would never see it.
    EXPECT_EQ(host.appMessages, 1);
    // The tab is still there, which shows that the interrupted press did not count as a click on
    // the button.
    EXPECT_EQ(tabs.GetItemCount(), 1);
    EXPECT_FALSE(close->m_bPressed);
}

TEST_F(TabWindow, TheTooltipControllerRegistersTheTabUnderThePointer)
{
    tabs.InsertItem(0, L"HTML", host.pages[0], -1);
    tabs.InsertItem(1, L"Text", host.pages[1], -1);
    tabs.GetItem(1)->m_strTooltip = L"The plain text";
    tabs.GetPaintManager()->m_nToolTipMode = 1;
    CPoint second = tabs.GetItem(1)->m_rcItem.CenterPoint();
    tabs.ClientToScreen(&second);
    ::SetCursorPos(second.x, second.y);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // Some sessions do not let a program move the pointer. The test needs the real cursor over the
    // tab, so it is skipped there and does not fail.
    if (cursor.x != second.x || cursor.y != second.y)
        GTEST_SKIP() << "the pointer cannot be placed here";
    tabs.ScreenToClient(&second);
    // Sent directly, so the result does not depend on when the system delivers its own mouse move.
    // SetCursorPos needed screen coordinates, while this message needs client ones.
    tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(second.x, second.y));
    ASSERT_NE(tabs.GetToolTipContext(), nullptr);
    // The tool is registered under the tab's index, with the tab's own rectangle in client
    // coordinates.
    EXPECT_EQ(tabs.GetToolTipContext()->GetLastInfo().uId, 1u);
    EXPECT_EQ(CRect(tabs.GetToolTipContext()->GetLastInfo().rect), tabs.GetItem(1)->m_rcItem);
}

// Two tabs in a window made once OLE runs on the test's thread, so that
// the window can take drops.
struct DropTabs : ::testing::Test {
    // SUCCEEDED also accepts S_FALSE, returned when OLE was already initialised on this thread.
    // That call must be balanced by OleUninitialize as well.
    DropTabs() : ole(SUCCEEDED(::OleInitialize(nullptr)))
    {
        created = tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 240), host.Wnd(), 7);
        tabs.InsertItem(0, L"HTML", host.pages[0], -1);
        tabs.InsertItem(1, L"Text", host.pages[1], -1);
    }
    // The window is destroyed here and not left to the member destructors, since those run after
    // this body and by then OLE would be shut down. The handle is checked because a test may
    // already have destroyed the window.
    ~DropTabs() override
    {
        if (tabs.GetSafeHwnd())
            tabs.DestroyWindow();
        if (ole)
            ::OleUninitialize();
    }
    // Declared first so that OleInitialize runs before the host and the tabs are constructed.
    bool ole;
    TabHost host;
    CTKPTabCtrlWnd tabs;
    bool created = false;
};

TEST_F(DropTabs, DraggingOverATabBringsItsPageForwardAndDropsNothing)
{
    ASSERT_TRUE(ole);
    ASSERT_TRUE(created);
    ASSERT_EQ(tabs.GetSelectedItem(), tabs.GetItem(0));
    // The window is registered for drops: a second registration is refused.
    COleDropTarget other;
    // OLE allows one drop target per window, so this failure proves that the control registered
    // its own.
    EXPECT_FALSE(other.Register(&tabs));

    // GetInterface does not add a reference, so there is no matching Release.
    auto* target = reinterpret_cast<IDropTarget*>(tabs.GetDropTarget()->GetInterface(&IID_IDropTarget));
    ASSERT_NE(target, nullptr);
    // OLE passes drag positions in screen coordinates.
    auto screen = [&](CPoint client) {
        tabs.ClientToScreen(&client);
        return POINTL{client.x, client.y};
    };
    CPoint second = tabs.GetItem(1)->m_rcItem.CenterPoint();
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target->DragEnter(nullptr, MK_LBUTTON, screen(second), &effect), S_OK);
    const int before = host.selChanges;
    // The effect goes in as what the source allows and comes back as what the target chose, so it
    // is set again before each call.
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target->DragOver(MK_LBUTTON, screen(second), &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(tabs.GetSelectedItem(), tabs.GetItem(1));
    EXPECT_TRUE(::IsWindowVisible(host.pages[1]));
    EXPECT_FALSE(::IsWindowVisible(host.pages[0]));
    // The count was taken after DragEnter, so the new notification belongs to DragOver.
    EXPECT_GT(host.selChanges, before);
    // Over the page, away from the tabs, the selection stays.
    effect = DROPEFFECT_COPY;
    target->DragOver(MK_LBUTTON, screen(CPoint(180, 200)), &effect);
    EXPECT_EQ(tabs.GetSelectedItem(), tabs.GetItem(1));
    // With the painter's option off, dragging over a tab changes nothing.
    tabs.GetPaintManager()->m_bSelectOnDragOver = FALSE;
    effect = DROPEFFECT_COPY;
    target->DragOver(MK_LBUTTON, screen(tabs.GetItem(0)->m_rcItem.CenterPoint()), &effect);
    EXPECT_EQ(tabs.GetSelectedItem(), tabs.GetItem(1));
    target->DragLeave();

    // Once the window is gone its registration is too.
    EXPECT_EQ(tabs.GetDropTarget()->m_hWnd, tabs.GetSafeHwnd());
    tabs.DestroyWindow();
    // The drop target object outlives the window; only its registration and window handle are
    // cleared.
    EXPECT_EQ(tabs.GetDropTarget()->m_hWnd, nullptr);
}

// Drops after the drag has gone on for a few rounds, wherever the mouse is.
class CFewRoundsSource : public COleDropSource {
public:
    // The first three calls let the drag go on and the fourth drops. Key state and Escape are
    // ignored, so no mouse button has to be held.
    SCODE QueryContinueDrag(BOOL, DWORD) override { return ++m_rounds < 4 ? S_OK : DRAGDROP_S_DROP; }
    int m_rounds = 0;
};

TEST_F(DropTabs, AnOleDragResolvedOverATabShowsItsPage)
{
    ASSERT_TRUE(ole);
    ASSERT_TRUE(created);
    CPoint second = tabs.GetItem(1)->m_rcItem.CenterPoint();
    tabs.ClientToScreen(&second);
    ::SetCursorPos(second.x, second.y);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // Another window may cover the tab even when the pointer is in the right place. OLE would then
    // offer the drag to that window.
    if (cursor.x != second.x || cursor.y != second.y || ::WindowFromPoint(cursor) != tabs.GetSafeHwnd())
        GTEST_SKIP() << "the pointer cannot be placed over the tab here";
    COleDataSource data;
    const wchar_t text[] = L"dragged";
    // OLE data transfer expects moveable global memory. sizeof includes the terminating null,
    // which CF_UNICODETEXT needs.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(text));
    memcpy(::GlobalLock(memory), text, sizeof(text));
    ::GlobalUnlock(memory);
    // The data source takes over the memory block from here, so the test does not free it.
    data.CacheGlobalData(CF_UNICODETEXT, memory);
    CFewRoundsSource source;
    // An all-zero rectangle starts the drag at once. Otherwise DoDragDrop would first wait for the
    // pointer to leave a start rectangle or for a delay to pass.
    CRect noWait(0, 0, 0, 0);
    DROPEFFECT effect = data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &noWait, &source);
    EXPECT_EQ(effect, static_cast<DROPEFFECT>(DROPEFFECT_NONE));  // nothing lands on the tabs
    EXPECT_EQ(tabs.GetSelectedItem(), tabs.GetItem(1));
    EXPECT_TRUE(::IsWindowVisible(host.pages[1]));
    EXPECT_FALSE(::IsWindowVisible(host.pages[0]));
}

TEST_F(TabWindow, CaptionChangesLayOutAgain)
{
    tabs.InsertItem(0, L"HTML", host.pages[0], -1);
    tabs.InsertItem(1, L"Text", host.pages[1], -1);
    const int before = tabs.GetItem(1)->m_rcItem.left;
    // No Reposition call follows, so the new position of the second tab shows that SetCaption
    // itself leads to a layout.
    tabs.GetItem(0)->SetCaption(L"A much longer caption");
    EXPECT_GT(tabs.GetItem(1)->m_rcItem.left, before);
    EXPECT_EQ(tabs.GetItem(0)->GetCaption(), L"A much longer caption");
}

TEST(TabWindowPainter, ASharedPainterOutlivesOneOfItsWindows)
{
    TabHost host;
    CTKPTabPainter* painter = new CTKPTabPainter;  // one reference, for the first window
    painter->SetAppearance(7);
    CTKPTabCtrlWnd second;
    second.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 200), host.Wnd(), 2);
    // Each window gives up one reference when it goes. The second window needs its own in addition
    // to the one from new, which makes two.
    painter->InternalAddRef();
    second.SetPaintManager(painter);
    {
        CTKPTabCtrlWnd first;
        first.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), host.Wnd(), 1);
        first.SetPaintManager(painter);
        first.InsertItem(0, L"one", nullptr, -1);
        EXPECT_EQ(first.GetPaintManager(), second.GetPaintManager());
    }
    // The first window has released its reference at the end of the block. Reading the count is
    // valid because the second window still holds the painter.
    EXPECT_EQ(painter->m_dwRef, 1);
    second.InsertItem(0, L"two", nullptr, -1);
    second.InsertItem(1, L"three", nullptr, -1);  // the painter still lays out the other window
    EXPECT_GT(second.GetItem(1)->m_rcItem.Width(), 0);
}

// --- Shapes ------------------------------------------------------------------------------------

TEST(TabShapes, TrapezoidsJoinTheirPageAtTopAndBottom)
{
    TabHost host;
    for (int position : {0, 2}) {
        CTKPTabCtrlWnd tabs;
        tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 120), host.Wnd(), 3);
        tabs.SetAppearance(7);
        tabs.SetPosition(position);
        tabs.InsertItem(0, L"HTML", nullptr, -1);
        tabs.InsertItem(1, L"Text", nullptr, -1);
        // A pixel that the drawing missed keeps this odd fill colour and fails the comparison.
        DibCanvas canvas(300, 120, RGB(1, 2, 3));
        {
            CanvasDC dc(canvas);
            // Drawing goes into the bitmap, so the pixels do not depend on what covers the window
            // on the screen.
            tabs.GetPaintManager()->DrawTabControl(&tabs, &dc, CRect(0, 0, 300, 120));
        }
        canvas.SavePng(position == 0 ? L"tabs-trapezoid-top" : L"tabs-trapezoid-bottom");
        CTKPTabColorSet* colors = tabs.GetPaintManager()->GetColorSet();
        // Item 0 is the selected tab, as it was inserted at index 0, and the page shares its
        // colour.
        const COLORREF page = colors->GetItemBackColor(tabs.GetItem(0));
        const CRect selected = tabs.GetItem(0)->m_rcItem;
        const CRect other = tabs.GetItem(1)->m_rcItem;
        // The bottom of a rectangle is exclusive, so its last row is bottom - 1, while top is
        // itself the first row.
        const int pageSide = position == 0 ? selected.bottom - 1 : selected.top;
        // The selected tab's line toward the page is in the page's colour...
        EXPECT_EQ(canvas.Pixel(selected.CenterPoint().x, pageSide), page) << position;
        // ...and the other tab's outer long side in its outline colour (its
        // own colour for strips at the bottom).
        const int outer = position == 0 ? other.top : other.bottom - 1;
        const COLORREF outline = colors->m_clrSlantNormal[position == 0 ? 0 : 1];
        EXPECT_EQ(canvas.Pixel(other.CenterPoint().x, outer), outline) << position;
        // The page below (or above) the strip has the selected tab's colour.
        const int pageY = position == 0 ? 100 : 20;
        EXPECT_EQ(canvas.Pixel(150, pageY), page) << position;
    }
}

TEST(TabShapes, PropertyPageTabsAreRaised)
{
    TabHost host;
    CTKPTabCtrlWnd tabs;
    tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 120), host.Wnd(), 3);
    tabs.SetAppearance(0);
    tabs.InsertItem(0, L"One", nullptr, -1);
    tabs.InsertItem(1, L"Two", nullptr, -1);
    DibCanvas canvas(300, 120, RGB(1, 2, 3));
    {
        CanvasDC dc(canvas);
        tabs.GetPaintManager()->DrawTabControl(&tabs, &dc, CRect(0, 0, 300, 120));
    }
    canvas.SavePng(L"tabs-property-page");
    CTKPTabColorSet* colors = tabs.GetPaintManager()->GetColorSet();
    const CRect other = tabs.GetItem(1)->m_rcItem;
    // The raised look comes from a light line along the top and a dark one in the last column,
    // right - 1.
    EXPECT_EQ(canvas.Pixel(other.CenterPoint().x, other.top), static_cast<COLORREF>(colors->m_clrEdgeHighlight));
    EXPECT_EQ(canvas.Pixel(other.right - 1, other.CenterPoint().y),
              static_cast<COLORREF>(colors->m_clrEdgeDarkShadow));
    // The selected tab is two pixels taller than the other.
    const CRect selected = tabs.GetItem(0)->m_rcItem;
    // The selected tab is drawn beyond its own rectangle: its light left edge lies two pixels
    // outside m_rcItem. Probing four pixels down stays clear of the corner.
    EXPECT_EQ(canvas.Pixel(selected.left - 2, selected.top + 4), static_cast<COLORREF>(colors->m_clrEdgeHighlight));
}

}  // namespace
