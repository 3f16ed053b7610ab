// The ribbon bar and the mouse: tooltips asked for by the tooltip control,
// the wheel switching categories, auto-repeat of a held scroll button and
// the accessibility record of the element under a screen point.
#include "RibbonFixtures.h"

#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include "UiHarness.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "tests/officeui/LookRestorer.h"

using ribbontest::FixedElement;
using ribbontest::RibbonFrameTest;

namespace {

class MouseTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        home = bar->AddCategory(L"Home", 0, 0);
        paste = new CDARARibbonButton(4001, L"Paste");
        paste->SetToolTipText(L"Paste the clipboard");
        paste->m_bAutoLoadTooltip = FALSE;
        home->AddPanel(L"Clipboard")->Add(paste);
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
    }
    // What the tooltip control would show with the cursor at a client point.
    CString TipAt(CPoint client)
    {
        // The notification carries no point, so the real cursor is moved there before the bar is
        // asked.
        CPoint screen = client;
        bar->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        // Zeroed so that lpszText stays null unless the handler fills it in; null is turned into
        // an empty string on return.
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = bar->GetToolTip()->GetSafeHwnd();
        info.hdr.idFrom = 1;
        info.hdr.code = TTN_NEEDTEXTW;
        bar->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&info));
        return info.lpszText ? CString(info.lpszText) : CString();
    }
    CDARARibbonCategory* home = nullptr;
    CDARARibbonButton* paste = nullptr;
};

}  // namespace

TEST_F(MouseTest, TheTooltipIsTheTextOfTheElementUnderTheCursor)
{
    ASSERT_NE(nullptr, bar->GetToolTip());
    CPoint cursor;
    const CPoint over = paste->m_rect.CenterPoint();
    CPoint screen = over;
    bar->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    ::GetCursorPos(&cursor);
    // Some sessions do not let a program place the cursor. The lookup depends on its real
    // position, so the test is skipped instead of failing.
    if (cursor != screen)
        GTEST_SKIP() << "the display cannot place the cursor";
    EXPECT_STREQ(L"Paste the clipboard", (LPCTSTR)TipAt(over));
    EXPECT_STREQ(L"", (LPCTSTR)TipAt(CPoint(over.x, 2)));  // the tab row: no tip for an untruncated tab
    bar->m_bToolTip = FALSE;
    EXPECT_STREQ(L"", (LPCTSTR)TipAt(over));
}

TEST_F(MouseTest, AToolTipUpdateOfTheRibbonsTypeMakesANewTipOverTheSameTools)
{
    ASSERT_NE(nullptr, bar->GetToolTip());
    // The old handle is kept for two checks: that an update for another kind leaves the window
    // alone, and that the right kind destroys it.
    const HWND before = bar->GetToolTip()->GetSafeHwnd();
    bar->SendMessage(DARAMessages().m_uiUpdateToolTips, 0x1);  // another kind of tip
    EXPECT_EQ(before, bar->GetToolTip()->GetSafeHwnd());
    bar->SendMessage(DARAMessages().m_uiUpdateToolTips, 0x200);
    ASSERT_NE(nullptr, bar->GetToolTip());
    const HWND after = bar->GetToolTip()->GetSafeHwnd();
    EXPECT_NE(before, after);
    EXPECT_FALSE(::IsWindow(before));
    EXPECT_EQ(2, (int)::SendMessageW(after, TTM_GETTOOLCOUNT, 0, 0));
    // A tool is looked up by its window and its ID together, so both are filled in before the
    // query.
    TOOLINFOW tool{sizeof(tool)};
    tool.hwnd = bar->GetSafeHwnd();
    tool.uId = 1;
    ASSERT_TRUE(::SendMessageW(after, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
    CRect client;
    bar->GetClientRect(&client);
    // The tool found in the new control spans the whole client area, so the new tip still covers
    // the bar.
    EXPECT_EQ(client, CRect(tool.rect));
}

TEST_F(MouseTest, APressAndReleaseWithNoMoveBeforeThemRunTheCommand)
{
    // The pointer rests where a menu just closed: no move reached the bar.
    const CPoint at = paste->m_rect.CenterPoint();
    // Makes sure no earlier move has lit the button, as the press itself must find the element.
    ASSERT_FALSE(paste->IsHighlighted());
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // The command is awaited through the message loop, for up to two seconds.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_EQ(std::vector<UINT>{4001}, frame->m_commands);
    EXPECT_FALSE(paste->IsPressed());
}

TEST_F(MouseTest, APressTheButtonNoLongerHoldsRunsNothingOnALaterRelease)
{
    // Pressed, then the button let go outside the bar: the next move comes
    // back with no button down, and a release alone is no click.
    const CPoint at = paste->m_rect.CenterPoint();
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ASSERT_TRUE(paste->IsPressed());
    // A wParam of 0 says that no mouse button is down, which tells the bar that the press was
    // lost.
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(paste->IsPressed());
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // The condition is never true, so this pumps for the full 200 ms and gives an unwanted command
    // time to show up.
    uitest::PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(frame->m_commands.empty());
}

TEST_F(MouseTest, TheWheelSkipsHiddenCategoriesAndStopsAtTheEnds)
{
    CDARARibbonCategory* hidden = bar->AddCategory(L"Hidden", 0, 0);
    CDARARibbonCategory* last = bar->AddCategory(L"Last", 0, 0);
    // Hiding the middle one of three leaves Home and Last as the stops for the wheel.
    hidden->m_bIsVisible = FALSE;
    EXPECT_EQ(last, bar->WheelTarget(-120));  // towards the user: the next visible one
    EXPECT_EQ(home, bar->WheelTarget(120));   // already the first
    CPoint inside(10, 10);
    bar->ClientToScreen(&inside);
    // The wheel message takes screen coordinates, unlike the button and move messages, and carries
    // its signed distance in the high word of wParam.
    bar->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(last, bar->GetActiveCategory());
    EXPECT_EQ(home, bar->WheelTarget(120));   // the hidden one gives way to the one before it
    // Two notches from Last would run past the end.
    EXPECT_EQ(last, bar->WheelTarget(-240));  // clamped to the last
}

TEST_F(MouseTest, TheWheelLeavesTheCategoryWhileAPopupMenuIsOpen)
{
    CDARARibbonCategory* next = bar->AddCategory(L"Next", 0, 0);
    frame->RecalcLayout();
    CPoint inside(10, 10);
    bar->ClientToScreen(&inside);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x9401, L"Item");
    auto* popup = new CDARAPopupMenu;
    // Detach hands the menu handle over, so that the CMenu destructor does not destroy a menu the
    // popup is showing.
    ASSERT_TRUE(popup->Create(frame, 100, 100, menu.Detach(), FALSE, TRUE));
    ASSERT_NE(nullptr, CDARAFrameImpl::GetActivePopupMenu());
    bar->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(home, bar->GetActiveCategory());
    popup->SendMessage(WM_CLOSE);
    uitest::PumpUntil([] { return CDARAFrameImpl::GetActivePopupMenu() == nullptr; }, 2000);
    ASSERT_EQ(nullptr, CDARAFrameImpl::GetActivePopupMenu());
    bar->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), MAKELPARAM(inside.x, inside.y));
    // The same message works once the popup has gone, which shows that the popup was what held it
    // back.
    EXPECT_EQ(next, bar->GetActiveCategory());
}

TEST_F(MouseTest, AHeldScrollButtonRepeatsUntilReleased)
{
    for (int i = 0; i < 6; ++i)
        home->AddPanel(L"More")->Add(new FixedElement);
    SetLayoutWidth(120);
    ASSERT_FALSE(home->m_ScrollRight.m_rect.IsRectEmpty());
    const CPoint at = home->m_ScrollRight.m_rect.CenterPoint();
    CPoint screen = at;
    bar->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Messages sent to the bar carry their own point but do not move the cursor. Both have to
    // agree for a button that is held down.
    if (cursor != screen)
        GTEST_SKIP() << "the display cannot place the cursor";
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    // The press itself scrolls by 50 at once; the repeats come later and need the message loop.
    EXPECT_EQ(50, home->m_nScrollOffset);
    EXPECT_TRUE(bar->m_bAutoCommandTimer);
    EXPECT_TRUE(uitest::PumpUntil([&] { return home->m_nScrollOffset > 50; }, 3000));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // Releasing the button must end the timer, or the row would go on scrolling.
    EXPECT_FALSE(bar->m_bAutoCommandTimer);
}

TEST_F(MouseTest, AHeldScrollButtonInAMinimisedRibbonsPopupRepeatsUntilReleased)
{
    for (int i = 0; i < 12; ++i)
        home->AddPanel(L"More")->Add(new FixedElement);
    SetClientWidth(400);
    bar->ToggleMinimizeState();
    ASSERT_TRUE(bar->IsMinimized());
    frame->RecalcLayout();
    CDARARibbonTab& tab = home->GetTab();
    // On a minimised ribbon, pressing a tab opens its page in a popup instead of showing it in the
    // bar.
    tab.OnLButtonDown(tab.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    // The popup shows a category object of its own, so the scroll button and the offset are read
    // from it and not from home.
    CDARARibbonCategory* copy = menuBar.GetCategory();
    ASSERT_NE(nullptr, copy);
    // The page is wider than the popup: its right scroll button shows.
    ASSERT_FALSE(copy->m_ScrollRight.m_rect.IsRectEmpty());
    const CPoint at = copy->m_ScrollRight.m_rect.CenterPoint();
    CPoint screen = at;
    // Points inside the popup are relative to its menu bar, so that window does the conversion and
    // gets the messages.
    menuBar.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if (cursor != screen)
        GTEST_SKIP() << "the display cannot place the cursor";
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(50, copy->m_nScrollOffset);
    // Held, the button goes on scrolling the page in the popup.
    EXPECT_TRUE(uitest::PumpUntil([&] { return copy->m_nScrollOffset > 50; }, 3000));
    menuBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(menuBar.IsAutoRepeating());
    popup->CloseMenu();
}

TEST_F(MouseTest, AccessibilityPointsLeftOfThePrimaryMonitorAreRead)
{
    // The frame goes to negative screen coordinates. SWP_NOSIZE makes the two zero sizes count for
    // nothing.
    frame->SetWindowPos(nullptr, -600, -300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CPoint screen = paste->m_rect.CenterPoint();
    bar->ClientToScreen(&screen);
    ASSERT_LT(screen.x, 0);
    // The point travels as one packed value, and a negative x or y has to come out of it with its
    // sign.
    ASSERT_TRUE(bar->OnSetAccData(CDARAWnd::PackAccChild(screen.x, screen.y)));
    EXPECT_STREQ(L"Paste", (LPCTSTR)bar->m_AccData.m_strAccName);
    EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, bar->m_AccData.m_nAccRole);
    CRect expected = paste->m_rect;
    bar->ClientToScreen(&expected);
    // The recorded location is in screen coordinates, so the element's client rectangle is
    // converted before comparing.
    EXPECT_EQ(expected, bar->m_AccData.m_rectAccLocation);
    // The tab says which page it switches to.
    CPoint tab = home->m_Tab.m_rect.CenterPoint();
    bar->ClientToScreen(&tab);
    ASSERT_TRUE(bar->OnSetAccData(CDARAWnd::PackAccChild(tab.x, tab.y)));
    EXPECT_EQ(ROLE_SYSTEM_PAGETAB, bar->m_AccData.m_nAccRole);
    EXPECT_STREQ(L"Switch", (LPCTSTR)bar->m_AccData.m_strAccDefAction);
    // The state is a set of bits, so the selected bit is tested alone; Home is the active
    // category.
    EXPECT_TRUE(bar->m_AccData.m_bAccState & STATE_SYSTEM_SELECTED);
}

namespace {

// A look that hot-tracks tabs or not, as the test says.
class HotTabsLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(HotTabsLook)
public:
    BOOL IsHotTrackTabs() override { return s_bHot; }
    // A static flag lets the test change the look's answer without installing another visual
    // manager.
    static BOOL s_bHot;
};
IMPLEMENT_DYNCREATE(HotTabsLook, CDARAVisualManager)
BOOL HotTabsLook::s_bHot = FALSE;

}  // namespace

TEST_F(MouseTest, ATabLightsUpUnderTheMouseInLooksWithAndWithoutHotTabs)
{
    CDARARibbonCategory* view = bar->AddCategory(L"View", 0, 0);
    // The application button is the second target: moving onto it must put the tab out.
    CDARARibbonMainButton* application = ribbontest::AddApplicationButton(*bar);
    frame->RecalcLayout();
    const LookRestorer restoreLook(RUNTIME_CLASS(HotTabsLook));
    const CRect tab = view->GetTabRect();
    ASSERT_FALSE(tab.IsRectEmpty());
    ASSERT_FALSE(application->m_rect.IsRectEmpty());
    auto moveTo = [&](CPoint point) { bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y)); };
    // The expectations are the same in both rounds, so the highlight must not depend on the look's
    // answer.
    for (BOOL hot : {FALSE, TRUE}) {
        SCOPED_TRACE(hot ? "hot-tracking look" : "look without hot tabs");
        HotTabsLook::s_bHot = hot;
        moveTo(tab.CenterPoint());
        EXPECT_TRUE(view->GetTab().IsHighlighted());
        // The next element lights up; the tab goes out.
        moveTo(application->m_rect.CenterPoint());
        EXPECT_TRUE(application->IsHighlighted());
        EXPECT_FALSE(view->GetTab().IsHighlighted());
        // A point outside the client area leaves no element under the mouse, so the highlight must
        // go.
        moveTo(CPoint(-1, -1));
        EXPECT_FALSE(application->IsHighlighted());
    }
}

TEST_F(MouseTest, AClickedElementRunsItsCommandAtOnceAndIsNoLongerHot)
{
    // The command goes to the owner window if the bar has one, otherwise to the frame, and not to
    // both. The IDs 0 and -1 send nothing, yet the button must still lose its pressed and lit
    // state.
    const struct {
        UINT id;
        BOOL owner;  // the bar has an owner window of its own
        std::vector<UINT> frameGets, ownerGets;
    } cases[] = {
        {4001, FALSE, {4001}, {}},
        {4001, TRUE, {}, {4001}},
        {0, FALSE, {}, {}},
        {(UINT)-1, FALSE, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.owner ? " owned" : ""));
        ribbontest::RecordingFrame* owner = nullptr;
        if (c.owner) {
            owner = new ribbontest::RecordingFrame;
            ASSERT_TRUE(owner->Create(nullptr, L"Owner", WS_POPUP, CRect(0, 0, 200, 100)));
            bar->SetOwner(owner);
        }
        // The frame is shared by the cases, so commands recorded earlier are dropped first.
        frame->m_commands.clear();
        paste->m_nID = c.id;
        paste->m_bIsPressed = paste->m_bIsHighlighted = TRUE;
        bar->OnClickElement(paste);
        // Sent, not posted: the command has run when the call returns.
        EXPECT_EQ(c.frameGets, frame->m_commands);
        if (owner) {
            EXPECT_EQ(c.ownerGets, owner->m_commands);
        }
        EXPECT_FALSE(paste->m_bIsPressed);
        EXPECT_FALSE(paste->m_bIsHighlighted);
        if (owner) {
            // The bar lets go of the owner before the window is destroyed, so it does not keep
            // pointing at a window that has gone.
            bar->SetOwner(nullptr);
            owner->DestroyWindow();
        }
    }
}

TEST_F(MouseTest, NoTipComesFromUnderAnOpenMenu)
{
    const CPoint over = paste->m_rect.CenterPoint();
    CPoint screen = over, cursor;
    bar->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    ::GetCursorPos(&cursor);
    if (cursor != screen)
        GTEST_SKIP() << "the display cannot place the cursor";
    auto* menu = new CDARARibbonButton(0, L"Menu");
    menu->AddSubItem(new CDARARibbonButton(4002, L"Item"));
    home->AddPanel(L"More")->Add(menu);
    // The new panel changes the layout, so the centre of paste is read again below instead of
    // reusing the earlier point.
    bar->ForceRecalcLayout();
    // The same query gives the tip before the menu opens, so the empty answer afterwards is due to
    // the menu.
    EXPECT_STREQ(L"Paste the clipboard", (LPCTSTR)TipAt(paste->m_rect.CenterPoint()));
    menu->OnShowPopupMenu();
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    EXPECT_STREQ(L"", (LPCTSTR)TipAt(paste->m_rect.CenterPoint()));
    popup->CloseMenu();
}

TEST_F(MouseTest, ARowThatStopsScrollingRepaintsOnlyWhereItsRightButtonWas)
{
    for (int i = 0; i < 2; ++i)
        home->AddPanel(L"More")->Add(new FixedElement);
    frame->RecalcLayout();
    // Lays out the category alone, with the bar's font selected because the layout measures text
    // in this DC. The old font is put back before the DC is released.
    auto layOut = [&](const CRect& rect) {
        home->m_rect = rect;
        CClientDC dc(bar);
        CFont* old = dc.SelectObject(bar->GetRibbonFont());
        home->RecalcLayout(&dc);
        dc.SelectObject(old);
    };
    const CRect wide = home->m_rect;
    layOut(wide);
    // A minimum above 80 leaves the narrow rectangle more than 60 wide, room for a mark 20 pixels
    // in from its left edge.
    ASSERT_GT(home->m_nMinWidth, 80);
    ASSERT_LT(home->m_nMinWidth, wide.Width());
    // Narrower than its row: the right button shows.
    CRect narrow = wide;
    // For a minimum of 300 the row gets 280, 20 too few, so it has to scroll.
    narrow.right = narrow.left + home->m_nMinWidth - 20;
    layOut(narrow);
    const CRect oldRight = home->m_ScrollRight.m_rect;
    ASSERT_FALSE(oldRight.IsRectEmpty());
    ASSERT_TRUE(home->m_ScrollLeft.m_rect.IsRectEmpty());
    // Pending painting is finished first; done later, it could cover the marks and look like a
    // repaint.
    bar->UpdateWindow();
    // Marks on the screen: one on the right button, one on the row well
    // left of it; a repaint of either area paints its mark over.
    const COLORREF mark = RGB(255, 0, 255);
    const CPoint onButton = oldRight.CenterPoint();
    const CPoint onRow(narrow.left + 20, narrow.CenterPoint().y);
    ASSERT_FALSE(oldRight.PtInRect(onRow));
    {
        CClientDC screen(bar);
        screen.SetPixel(onButton, mark);
        screen.SetPixel(onRow, mark);
        // Reading the marks back proves that the pixels can be written and read here, without
        // which the final checks would say nothing.
        ASSERT_EQ(mark, screen.GetPixel(onButton));
        ASSERT_EQ(mark, screen.GetPixel(onRow));
    }
    // Wide again: the right button goes and the row is laid out anew, with
    // no scroll button left to repaint the row for.
    layOut(wide);
    EXPECT_TRUE(home->m_ScrollRight.m_rect.IsRectEmpty());
    CClientDC screen(bar);
    // No message is pumped between the layout and this read, so the button's area must have been
    // repainted within the layout call.
    EXPECT_NE(mark, screen.GetPixel(onButton));
    // The mark on the row survives, which shows that the repaint did not spread to the whole row.
    EXPECT_EQ(mark, screen.GetPixel(onRow));
}
