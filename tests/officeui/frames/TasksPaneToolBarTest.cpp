// The tasks pane's navigation toolbar: its buttons and sizes, back, forward
// and home clicked on it, the history drop-downs, the pages button (its
// drop-down of pages) and the close button at the right edge however narrow
// the pane.
#include "DockingFixture.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/frames/DARATasksPaneToolBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Drives a tasks pane's navigation toolbar with window messages and checks the pane's active page,
// history and layout afterwards. MakePane builds the pane, and most tests then find buttons by
// command id and send mouse messages to the centre of an item's rectangle. Button states are
// refreshed by WM_IDLEUPDATECMDUI, so that message goes out before a test reads a state or clicks
// a button whose state has just changed. The colour depth is a global value that one test
// overwrites; the fixture keeps the earlier value and puts it back.
class TasksPaneToolBarTest : public docktest::DockingFrameTest {
protected:
    void TearDown() override
    {
        // Restored here rather than at the end of a test, because TearDown also runs when a failed
        // ASSERT has left the test body early.
        DARAGlobals().m_nBitsPerPixel = m_nSavedBits;
        docktest::DockingFrameTest::TearDown();
    }
    // A pane navigating with its toolbar, with the pages "Tasks", "Page 1"
    // and up to count - 1.
    CDARATasksPane* MakePane(int count, BOOL bHistoryButtons = FALSE, DWORD dwControlBarStyle = DARA_CBRS_FULL,
                             int width = 220)
    {
        auto* pane = new CDARATasksPane;
        // Both options are in place before Create runs, so the pane is created with them already
        // set.
        pane->m_bNavToolbar = TRUE;
        pane->m_bHistoryButtons = bHistoryButtons;
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(pane->Create(L"Tasks", frame, CRect(0, 0, width, 300), TRUE, 951, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                                 0x20, dwControlBarStyle));
        // From here the fixture's list owns the pane; the returned pointer only refers to it.
        bars.emplace_back(pane);
        pane->SetWindowPos(nullptr, 0, 0, width, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        // Starts at 1 because Create already gave the pane its page 0, "Tasks". MakePane(3)
        // appends "Page 1" and "Page 2" for pages 0 to 2, and MakePane(1) appends nothing.
        for (int i = 1; i < count; ++i) {
            CString name;
            name.Format(L"Page %d", i);
            pane->AppendPage(name);
        }
        // Lays the pane out again with all its pages, as the tests read item rectangles straight
        // afterwards.
        pane->RecalcPaneLayout();
        return pane;
    }
    // Lists the ids in button order, with 0 standing for a separator, so one comparison checks
    // both which buttons there are and where the separator sits.
    static std::vector<UINT> Commands(CDARATasksPaneToolBar* bar)
    {
        std::vector<UINT> ids;
        for (int i = 0; i < bar->GetCount(); ++i)
            ids.push_back(bar->GetButton(i)->IsSeparator() ? 0u : bar->GetItemID(i));
        return ids;
    }
    // Looks the button up by id and plays move, press and release at its centre, in the toolbar's
    // client coordinates. A missing id fails the ASSERT, which ends this helper but not the test
    // that called it.
    static void ClickButton(CDARATasksPaneToolBar* bar, UINT id)
    {
        const int index = bar->CommandToIndex(id);
        ASSERT_GE(index, 0);
        CRect rect;
        bar->GetItemRect(index, &rect);
        const CPoint point = rect.CenterPoint();
        bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    // A click on the pages button drops the list of pages down: its popup.
    static CDARAPopupMenu* DropPagesDown(CDARATasksPane* pane)
    {
        // Returns null when there is no pages button or no popup opened, so callers assert on the
        // result. The popup is left open; the caller closes it.
        CDARATasksPaneMenuButton* pages = pane->GetNavigationBar()->GetPagesButton();
        if (!pages)
            return nullptr;
        const CPoint at = pages->m_rect.CenterPoint();
        pane->GetNavigationBar()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        pane->GetNavigationBar()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        return pages->GetPopupMenu();
    }
    // Reads the style as the last update left it, so WM_IDLEUPDATECMDUI has to be sent first. The
    // id must be on the toolbar, as the index found is not checked.
    static BOOL Enabled(CDARATasksPaneToolBar* bar, UINT id)
    {
        return (bar->GetButtonStyle(bar->CommandToIndex(id)) & DARA_TBBS_DISABLED) == 0;
    }
    // Read when the fixture object is constructed. Each test gets a new object, so this is the
    // value from before the test body changes it.
    int m_nSavedBits = DARAGlobals().m_nBitsPerPixel;
};

}  // namespace

TEST_F(TasksPaneToolBarTest, ButtonsStandAtTheTopOnceThereAreTwoPages)
{
    CDARATasksPane* pane = MakePane(1);
    CDARATasksPaneToolBar* bar = pane->GetNavigationBar();
    ASSERT_NE(nullptr, bar);
    // The whole row in order: back, forward, home, a separator at index 3, the pages button under
    // the id -1, and close. The layout test below uses the same index 3.
    EXPECT_EQ((std::vector<UINT>{CDARATasksPane::kBackId, CDARATasksPane::kForwardId, CDARATasksPane::kHomeId, 0u,
                                 static_cast<UINT>(-1), CDARATasksPane::kCloseId}),
              Commands(bar));
    // The toolbar and its buttons exist even with one page; only the window is hidden, and the
    // tasks then start at the pane's very top.
    EXPECT_FALSE(bar->IsWindowVisible()) << "one page: nothing to navigate";
    EXPECT_EQ(0, pane->GetTasksRect().top);

    // Adding the second page must by itself show the toolbar and move the tasks down; the test
    // asks for no layout here.
    pane->AppendPage(L"Page 1");
    ASSERT_TRUE(bar->IsWindowVisible());
    const CRect rect = pane->GetNavigationBarRect();
    EXPECT_EQ(0, rect.top);
    EXPECT_GT(rect.Height(), 0);
    EXPECT_EQ(rect.bottom, pane->GetTasksRect().top) << "the tasks start below the toolbar";
    EXPECT_EQ(bar->GetOwner(), pane);
    EXPECT_EQ(0u, bar->GetBarStyle() & CBRS_GRIPPER);
}

TEST_F(TasksPaneToolBarTest, ImagesFollowTheScreensColours)
{
    // In both cases the button is the image plus 4 each way: 16 gives 20, and 12 gives 16.
    const struct {
        int bits;
        CSize image, button;
    } cases[] = {{32, CSize(16, 16), CSize(20, 20)}, {8, CSize(12, 12), CSize(16, 16)}};
    for (const auto& c : cases) {
        // Set before the pane is made, so that the new toolbar picks its sizes for this depth.
        DARAGlobals().m_nBitsPerPixel = c.bits;
        CDARATasksPaneToolBar* bar = MakePane(2)->GetNavigationBar();
        EXPECT_EQ(c.image, bar->GetImageSize()) << c.bits;
        EXPECT_EQ(c.button, bar->GetButtonSize()) << c.bits;
        CRect home;
        // The button size is only a setting; the home button's rectangle shows that the layout
        // really uses it.
        bar->GetItemRect(bar->CommandToIndex(CDARATasksPane::kHomeId), &home);
        EXPECT_EQ(c.button.cx, home.Width()) << c.bits;
    }
    // The application's own images keep their size, and the shared
    // toolbars keep theirs.
    auto* pane = new CDARATasksPane;
    pane->m_bNavToolbar = TRUE;
    pane->SetNavigationImages(4242, CSize(24, 24));
    ASSERT_TRUE(pane->Create(L"Own", frame, CRect(0, 0, 220, 300), TRUE, 952, WS_CHILD | CBRS_LEFT));
    bars.emplace_back(pane);
    EXPECT_EQ(CSize(24, 24), pane->GetNavigationBar()->GetImageSize());
    EXPECT_EQ(CSize(28, 28), pane->GetNavigationBar()->GetButtonSize());
    // Never created as a window. It shows that the navigation toolbars above set their sizes for
    // themselves and left the size shared by other toolbars alone.
    CDARAToolBar plain;
    EXPECT_EQ(CDARAToolBar::s_sizeButton, plain.GetButtonSize());
}

TEST_F(TasksPaneToolBarTest, BackForwardAndHomeAreClickedOnTheToolBar)
{
    CDARATasksPane* pane = MakePane(3);
    CDARATasksPaneToolBar* bar = pane->GetNavigationBar();
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(Enabled(bar, CDARATasksPane::kBackId)) << "at the start of the history";
    EXPECT_FALSE(Enabled(bar, CDARATasksPane::kForwardId));
    EXPECT_TRUE(Enabled(bar, CDARATasksPane::kHomeId));
    // The click goes to a button known to be disabled, so the active page has to stay 0.
    ClickButton(bar, CDARATasksPane::kBackId);
    EXPECT_EQ(0, pane->GetActivePage()) << "a disabled button does nothing";

    pane->ActivatePage(1);
    pane->ActivatePage(2);
    EXPECT_STREQ(L"Page 2", bar->GetPagesButton()->m_strText) << "the pages button names the active page";
    // The page changes made back possible, but the button learns of it only through this update;
    // without it the click could still meet the disabled state from before.
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    ClickButton(bar, CDARATasksPane::kBackId);
    EXPECT_EQ(1, pane->GetActivePage());
    EXPECT_STREQ(L"Page 1", bar->GetPagesButton()->m_strText);
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(Enabled(bar, CDARATasksPane::kForwardId));
    ClickButton(bar, CDARATasksPane::kForwardId);
    EXPECT_EQ(2, pane->GetActivePage());
    ClickButton(bar, CDARATasksPane::kHomeId);
    EXPECT_EQ(0, pane->GetActivePage());
    // Back and forward only move the position within {0, 1, 2}, from 2 to 1 and to 2 again. Home
    // is a new visit, so it appends page 0.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), pane->GetHistory());
}

TEST_F(TasksPaneToolBarTest, CloseIsDisabledForAPaneThatCannotClose)
{
    for (const DWORD style : {DARA_CBRS_FULL, DARA_CBRS_FLOAT | DARA_CBRS_RESIZE}) {
        CDARATasksPaneToolBar* bar = MakePane(2, FALSE, style)->GetNavigationBar();
        bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        // The expected value comes from the close bit of the style itself. Both sides are turned
        // into bool, because Enabled returns a BOOL.
        EXPECT_EQ((style & DARA_CBRS_CLOSE) != 0, Enabled(bar, CDARATasksPane::kCloseId) != FALSE) << style;
    }
}

TEST_F(TasksPaneToolBarTest, HistoryButtonsDropDownThePagesOnTheirSide)
{
    CDARATasksPane* pane = MakePane(3, TRUE);
    CDARATasksPaneToolBar* bar = pane->GetNavigationBar();
    ASSERT_NE(nullptr, bar->m_pBackButton);
    ASSERT_NE(nullptr, bar->m_pForwardButton);
    // The button with the history drop-down takes the plain back button's place at index 0.
    EXPECT_EQ(bar->m_pBackButton, bar->GetButton(0));
    EXPECT_TRUE(bar->m_pBackButton->GetHistoryNames().IsEmpty());
    pane->ActivatePage(1);
    pane->ActivatePage(2);
    // The nearest entry comes first. With the history 0, 1, 2 and page 2 active, the head is "Page
    // 1", one step back, and the tail is "Tasks", two steps back.
    const CStringList& back = bar->m_pBackButton->GetHistoryNames();
    ASSERT_EQ(2, back.GetCount());
    EXPECT_STREQ(L"Page 1", back.GetHead());
    EXPECT_STREQ(L"Tasks", back.GetTail());
    EXPECT_EQ(2, bar->m_pBackButton->GetCommands().GetCount()) << "the drop-down's items";
    EXPECT_TRUE(bar->m_pForwardButton->GetHistoryNames().IsEmpty());

    // The second item goes back two entries; forward then lists both.
    EXPECT_EQ(-2, bar->m_pBackButton->GetHistorySteps(1));
    // The list has items 0 and 1 only, so index 2 gives 0 steps, which means no move.
    EXPECT_EQ(0, bar->m_pBackButton->GetHistorySteps(2)) << "past the list";
    pane->NavigateHistory(bar->m_pBackButton->GetHistorySteps(1));
    EXPECT_EQ(0, pane->GetActivePage());
    EXPECT_EQ(2, bar->m_pForwardButton->GetHistoryNames().GetCount());
    // Forward counts upwards: item 0 is one step and item 1 is two, where the back button gives -1
    // and -2.
    EXPECT_EQ(2, bar->m_pForwardButton->GetHistorySteps(1));
    EXPECT_TRUE(bar->m_pBackButton->GetHistoryNames().IsEmpty());
    // From position 0 a request for 99 steps stops at the last entry, position 2.
    pane->NavigateHistory(99);
    EXPECT_EQ(2, pane->GetActivePage()) << "as far as the history reaches";
}

TEST_F(TasksPaneToolBarTest, PagesButtonFillsTheRowAndCloseKeepsToTheRightEdge)
{
    // One width with room to spare and one too small for the whole row.
    for (const int width : {260, 70}) {
        CDARATasksPane* pane = MakePane(2, FALSE, DARA_CBRS_FULL, width);
        CDARATasksPaneToolBar* bar = pane->GetNavigationBar();
        CRect client;
        bar->GetClientRect(&client);
        CRect close, pages, separator;
        bar->GetItemRect(bar->CommandToIndex(CDARATasksPane::kCloseId), &close);
        bar->GetItemRect(bar->CommandToIndex(static_cast<UINT>(-1)), &pages);
        bar->GetItemRect(3, &separator);
        EXPECT_EQ(client.right, close.right) << width;
        EXPECT_FALSE(close.IsRectEmpty()) << width;
        EXPECT_FALSE(bar->GetButton(bar->CommandToIndex(CDARATasksPane::kCloseId))->IsHidden()) << width;
        // The maximum covers the narrow pane. With buttons 20 wide, back, forward and home take 60
        // of the 70 while close starts near 50, so the pages button begins to the right of
        // close.left. Its right edge may then not pass its own left edge, which means it has no
        // width.
        EXPECT_LE(pages.right, std::max(close.left, pages.left)) << width << ": never over close";
        // Only the wide pane has room for the exact chain of separator, pages button and close,
        // each touching the next.
        if (width > 200) {
            EXPECT_EQ(close.left, pages.right);
            EXPECT_EQ(separator.right, pages.left);
            EXPECT_GT(pages.Width(), 3 * pages.Height()) << "the room between the separator and close";
        }
    }
}

TEST_F(TasksPaneToolBarTest, ThePagesButtonDropsDownThePagesAndAClickActivatesOne)
{
    CDARATasksPane* pane = MakePane(3);
    // Page 2 is made active so that the checked item is neither the first one nor the one clicked
    // below.
    pane->ActivatePage(2);
    CDARATasksPaneToolBar* bar = pane->GetNavigationBar();
    CDARATasksPaneMenuButton* pages = bar->GetPagesButton();
    ASSERT_NE(nullptr, pages);
    const CPoint at = pages->m_rect.CenterPoint();
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    CDARAPopupMenu* popup = pages->GetPopupMenu();
    ASSERT_NE(nullptr, popup) << "the pages dropped down";
    CDARAPopupMenuBar* menuBar = popup->GetMenuBar();
    ASSERT_EQ(3, menuBar->GetCount());
    EXPECT_STREQ(L"Tasks", menuBar->GetButton(0)->m_strText);
    EXPECT_STREQ(L"Page 2", menuBar->GetButton(2)->m_strText);
    EXPECT_TRUE(menuBar->GetButton(2)->m_nStyle & DARA_TBBS_CHECKED) << "the active page";
    EXPECT_FALSE(menuBar->GetButton(0)->m_nStyle & DARA_TBBS_CHECKED);
    CRect item;
    // Item 1 is "Page 1". The popup is not used after this click, because the choice closes it.
    menuBar->GetItemRect(1, &item);
    menuBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
    menuBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
    menuBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
    EXPECT_EQ(1, pane->GetActivePage());
    EXPECT_STREQ(L"Page 1", pages->m_strText);
    EXPECT_EQ(nullptr, pages->GetPopupMenu()) << "the choice closed the menu";
}

TEST_F(TasksPaneToolBarTest, TheBackArrowListsTheHistoryAndItsSecondItemGoesBackTwo)
{
    CDARATasksPane* pane = MakePane(3, TRUE);
    pane->ActivatePage(1);
    pane->ActivatePage(2);
    CDARATasksPaneToolBar* bar = pane->GetNavigationBar();
    CDARATasksPaneHistoryButton* back = bar->m_pBackButton;
    ASSERT_NE(nullptr, back);
    // The back button has to be enabled before it can open anything. RDW_UPDATENOW then paints
    // before the call returns, so the arrow's rectangle is read after a finished paint.
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(back->m_rectArrow.IsRectEmpty()) << "the button shows its drop-down arrow";
    // The press lands on the arrow, where the cursor is.
    const CPoint at = back->m_rectArrow.CenterPoint();
    // ClientToScreen converts in place, so a copy is used: the mouse messages need client
    // coordinates and SetCursorPos needs screen ones.
    CPoint screen = at;
    bar->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    CDARAPopupMenu* popup = back->GetPopupMenu();
    ASSERT_NE(nullptr, popup) << "the arrow opened the history";
    CDARAPopupMenuBar* menuBar = popup->GetMenuBar();
    ASSERT_EQ(2, menuBar->GetCount());
    EXPECT_STREQ(L"Page 1", menuBar->GetButton(0)->m_strText);
    EXPECT_STREQ(L"Tasks", menuBar->GetButton(1)->m_strText);
    CRect item;
    // Item 1 is "Tasks", two steps back, which takes the position from 2 to 0 while the history
    // keeps its three entries.
    menuBar->GetItemRect(1, &item);
    menuBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
    menuBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
    menuBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
    EXPECT_EQ(0, pane->GetActivePage());
    EXPECT_EQ(0, pane->GetHistoryPos()) << "two entries back, the history kept";
    EXPECT_EQ((std::vector<int>{0, 1, 2}), pane->GetHistory());
}

TEST_F(TasksPaneToolBarTest, CaptionButtonsStayDarkWhileThePagesAreDroppedDown)
{
    CDARATasksPane* pane = MakePane(3);
    // This is the button in the pane's caption, not the close button on the navigation toolbar.
    CDARACaptionButton* close = pane->FindButtonByHit(DARA_HTCLOSE);
    ASSERT_NE(nullptr, close);
    ASSERT_FALSE(close->m_rect.IsRectEmpty());
    CRect window;
    pane->GetWindowRect(&window);
    // The button's rectangle is relative to the window's corner, while WM_NCMOUSEMOVE carries
    // screen coordinates, so the corner is added.
    const CPoint over = window.TopLeft() + close->m_rect.CenterPoint();
    const CPoint away = window.BottomRight() + CPoint(50, 50);
    // The hit code is the same for both places, so only the point decides whether the button
    // lights up.
    auto moveTo = [&](CPoint screen) { pane->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(screen.x, screen.y)); };

    moveTo(over);
    ASSERT_TRUE(close->m_bFocused) << "the mouse lights the close button";
    EXPECT_EQ(pane->GetSafeHwnd(), ::GetCapture());
    moveTo(away);
    ASSERT_FALSE(close->m_bFocused);

    // The mouse is moved away first, so the button starts out dark and any light seen below would
    // come from a move made while the list is open.
    CDARAPopupMenu* popup = DropPagesDown(pane);
    ASSERT_NE(nullptr, popup);
    moveTo(over);
    EXPECT_FALSE(close->m_bFocused) << "the open list has the mouse";
    EXPECT_NE(pane->GetSafeHwnd(), ::GetCapture());

    // SendMessage returns only once the close has been handled, so the next move already meets a
    // pane without an open list.
    popup->SendMessage(WM_CLOSE);
    moveTo(over);
    EXPECT_TRUE(close->m_bFocused) << "tracking again once the list is gone";
    moveTo(away);
}

TEST_F(TasksPaneToolBarTest, TheWheelLeavesThePaneWhereItIsWhileThePagesAreDroppedDown)
{
    CDARATasksPane* pane = MakePane(3);
    const int group = pane->AddGroup(0, L"Many");
    for (int i = 0; i < 40; ++i)
        pane->AddTask(group, L"Task", -1, 700 + i);
    pane->RelayoutAndRedraw(FALSE);
    // Forty tasks must overflow the 300 high pane. Without a scroll range the position would stay
    // 0 anyway and the check below would prove nothing.
    ASSERT_GT(pane->GetScrollMax(), 0);
    // The high word holds the wheel's turn: -240 is two notches of 120, and negative means towards
    // the user, so down. The cast keeps the 16-bit pattern of the negative number.
    const WPARAM twoLinesDown = MAKEWPARAM(0, static_cast<WORD>(-240));

    CDARAPopupMenu* popup = DropPagesDown(pane);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(1, pane->SendMessage(WM_MOUSEWHEEL, twoLinesDown, 0)) << "taken, and ignored";
    EXPECT_EQ(0, pane->GetScrollPos()) << "the open list stays by its button";
    EXPECT_EQ(popup, pane->GetNavigationBar()->GetPagesButton()->GetPopupMenu());

    popup->SendMessage(WM_CLOSE);
    pane->SendMessage(WM_MOUSEWHEEL, twoLinesDown, 0);
    // The same message now scrolls from 0 to 2, one line for each notch.
    EXPECT_EQ(2, pane->GetScrollPos()) << "scrolling again once the list is gone";
}
