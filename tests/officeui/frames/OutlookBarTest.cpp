// The Outlook bar and its window: page buttons stacked in the classic look
// and in the 2003 look (caption, splitter, the buttons that do not fit),
// clicks on page buttons, the splitter, which bars the bar accepts, and its
// custom pages in the registry, damaged values included.
#include "ArchiveBytes.h"
#include "DockingFixture.h"
#include "SolidImages.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/frames/DARAOutlookWnd.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "tests/uisupport/UiHarness.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A key of this process's own: copies of the program running at the same time
// share HKEY_CURRENT_USER.
const std::wstring g_outlookRoot = uitest::ProcessKey(L"Software\\gwmigrate-tests\\outlookbar");

// The root with a closing backslash: the form in which the profile is passed to SaveState and
// LoadState, while the cleanup deletes the root itself.
const std::wstring kOutlookProfileKey = g_outlookRoot + L"\\";
// Points into the string above, so it must stay below it: objects of one source file are
// initialised in the order they are written.
const wchar_t* const kOutlookProfile = kOutlookProfileKey.c_str();

// Fixture for an Outlook bar with plain docking panes as pages. The registry key is removed before
// and after a test, so that neither an interrupted run nor the test before it can supply state
// that LoadState would find.
class OutlookBarTest : public docktest::DockingFrameTest {
protected:
    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, g_outlookRoot.c_str());
    }
    void TearDown() override
    {
        // The bars are torn down before the key goes, so that anything written on their way out
        // would be removed as well.
        docktest::DockingFrameTest::TearDown();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, g_outlookRoot.c_str());
    }
    // A bar that cannot float (its pages stay), 200 x 300, with n pages.
    CDARAOutlookBar* MakeBar(int pages, BOOL mode2003 = FALSE, UINT id = 700, CDARAOutlookBar* made = nullptr)
    {
        // A test may pass in a bar of a derived class to listen in on it. This function takes it
        // over in either case: it is deleted if Create fails and otherwise put in the fixture's
        // list.
        CDARAOutlookBar* bar = made ? made : new CDARAOutlookBar;
        // The look is chosen before the window exists, so the bar is created in it instead of
        // being switched afterwards.
        bar->SetMode2003(mode2003);
        if (!bar->Create(L"Shortcuts", frame, CRect(0, 0, 200, 300), id, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                         DARA_CBRS_RESIZE)) {
            delete bar;
            return nullptr;
        }
        bars.emplace_back(bar);
        bar->SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        for (int i = 0; i < pages; ++i) {
            CString title;
            title.Format(L"Page %d", i);
            // Page ids follow from the bar's id: bar 700 gets pages 1500, 1501 and so on.
            CDARADockingControlBar* pane = MakePane(800 + id + i, CSize(100, 100), DARA_CBRS_FULL, title);
            // The third argument is TRUE for the first page alone, and the tests count on starting
            // with page 0 active.
            bar->InsertBarAsTab(pane, TRUE, i == 0, FALSE);
        }
        // Replaced by each call. After a second MakeBar the helpers Button and Click work on the
        // new bar's window, and the earlier one has to be reached through its own bar.
        window = bar->OutlookWindow();
        // Sizes the inner window itself and lays it out at once, so that the rectangles the tests
        // read belong to 200 x 300.
        window->SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        window->RecalcLayout();
        return bar;
    }
    CRect Button(int i)
    {
        // A copy in the window's client coordinates. Activating a page or moving the splitter
        // shifts the buttons, so it is asked for again after such a step.
        return window->GetTabInfo(i)->m_rect;
    }
    void Click(CPoint point)
    {
        // Sent, not posted: both messages have been handled when Click returns, and the tests can
        // look at the result without pumping.
        window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    // Borrowed from the bar made last, which owns it.
    CDARAOutlookWnd* window = nullptr;
};

}  // namespace

// Buttons up to the active page stand on top, the others at the bottom, and the page fills what is
// between. For a client of 200 x 300 and H = 22, page 0 lies from 23 to 255 with two buttons below
// it; with page 2 active it lies from 67 to 299.
TEST_F(OutlookBarTest, ClassicLookStacksButtonsAroundTheActivePage)
{
    CDARAOutlookBar* bar = MakeBar(3);
    ASSERT_NE(nullptr, bar);
    const int H = window->GetTabRowHeight();
    ASSERT_GT(H, 0);
    CRect client;
    window->GetClientRect(&client);
    // Leaves out the one-pixel edge of the window, inside which the layout is done.
    client.DeflateRect(1, 1);
    // Active first page: its button on top, the page under it, the others at the bottom.
    EXPECT_EQ(CRect(client.left, client.top, client.right + 1, client.top + H), Button(0));
    const CRect page = window->GetPageArea();
    EXPECT_EQ(client.top + H, page.top);
    EXPECT_EQ(client.bottom - 2 * H, page.bottom);
    // One row stays free between the page and the first button of the lower group.
    EXPECT_EQ(page.bottom + 1, Button(1).top);
    EXPECT_EQ(Button(1).bottom, Button(2).top);

    // A click on the last button activates it on release; every button goes on top.
    Click(Button(2).CenterPoint());
    EXPECT_EQ(2, window->GetActiveTab());
    EXPECT_EQ(client.top + 2 * H, Button(2).top);
    EXPECT_EQ(client.top + 3 * H, window->GetPageArea().top);
    EXPECT_EQ(client.bottom, window->GetPageArea().bottom);
    // Beyond the calculated area, the page's real window must have been moved there. Its rectangle
    // comes in screen coordinates and is converted before the comparison.
    CRect pageRect;
    window->GetActiveWnd()->GetWindowRect(&pageRect);
    window->ScreenToClient(&pageRect);
    EXPECT_EQ(window->GetPageArea(), pageRect);
    EXPECT_FALSE(window->GetTabWnd(0)->IsWindowVisible());
}

namespace {
// A bar that says which page switches slid, and may refuse the slide.
class SlidingBar : public CDARAOutlookBar {
public:
    // Lets a test refuse the slide for any page by clearing the flag below.
    BOOL AllowPageAnimation(int) const override { return allow; }
    void OnPageAnimated(int iPage) override { slid.push_back(iPage); }
    BOOL allow = TRUE;
    // Pages in the order in which they slid in; a switch without a slide leaves no entry.
    std::vector<int> slid;
};
// Turns page sliding on for one test and off again at its end, also when an ASSERT leaves the test
// early. These are settings of the class, shared by all Outlook windows.
struct AnimationScope {
    AnimationScope()
    {
        CDARAOutlookWnd::s_bEnableAnimation = TRUE;
        // No waiting between the steps, so a slide costs the test next to no time.
        CDARAOutlookWnd::s_nAnimationStepMs = 0;
    }
    ~AnimationScope()
    {
        // The destructor sets fixed values, FALSE and 10, and does not remember what stood there
        // before.
        CDARAOutlookWnd::s_bEnableAnimation = FALSE;
        CDARAOutlookWnd::s_nAnimationStepMs = 10;
    }
};
}  // namespace

TEST_F(OutlookBarTest, ClickedPagesSlideInWhenTheApplicationAsksAndEndLaidOutAsEver)
{
    auto* bar = new SlidingBar;
    // MakeBar hands back the very object it was given, which it now owns together with the
    // fixture's list.
    ASSERT_EQ(bar, MakeBar(3, FALSE, 700, bar));
    AnimationScope scope;
    Click(Button(2).CenterPoint());
    ASSERT_EQ(2, window->GetActiveTab());
    // One entry per slide: a notification repeated for the single steps would make this list
    // longer.
    EXPECT_EQ(std::vector<int>{2}, bar->slid);
    // Both pages end on the page area, the old one hidden.
    for (int page : {0, 2}) {
        // Both windows are moved during a slide. The hidden one is checked too, because it must
        // lie in the right place when it is shown again.
        CRect rect;
        window->GetTabWnd(page)->GetWindowRect(&rect);
        window->ScreenToClient(&rect);
        EXPECT_EQ(window->GetPageArea(), rect) << page;
    }
    EXPECT_FALSE(window->GetTabWnd(0)->IsWindowVisible());
    EXPECT_TRUE(window->GetTabWnd(2)->IsWindowVisible());
    // The style has to be in place once the slide is over, whatever the window does with it
    // meanwhile.
    EXPECT_EQ(WS_CLIPCHILDREN, window->GetStyle() & WS_CLIPCHILDREN);

    Click(Button(0).CenterPoint());  // back up
    EXPECT_EQ(0, window->GetActiveTab());
    EXPECT_EQ((std::vector<int>{2, 0}), bar->slid);
    // Refused by the bar, asked in code, or off for the class: no slide.
    bar->allow = FALSE;
    // From here to the end the page changes five times, each time with one reason not to slide.
    // The pages must still change, while the list keeps its two entries.
    Click(Button(1).CenterPoint());
    EXPECT_EQ(1, window->GetActiveTab());
    bar->allow = TRUE;
    // The bar allows slides again here, so it is the call from code, in place of a click, that
    // keeps this switch from sliding.
    window->SetActiveTab(2);
    // The library's animations switched off.
    DARAGlobals().m_bNoAnimation = TRUE;
    Click(Button(0).CenterPoint());
    DARAGlobals().m_bNoAnimation = FALSE;
    EXPECT_EQ(0, window->GetActiveTab());
    window->SetActiveTab(2);
    // The scope object writes the same value again when the test ends, so clearing it early does
    // no harm.
    CDARAOutlookWnd::s_bEnableAnimation = FALSE;
    Click(Button(0).CenterPoint());
    EXPECT_EQ(0, window->GetActiveTab());
    EXPECT_EQ((std::vector<int>{2, 0}), bar->slid);
}

TEST_F(OutlookBarTest, PressAndReleaseOnDifferentButtonsActivatesNothing)
{
    MakeBar(3);
    // Both points are taken before the press, and page 0 is active, so an activation by either the
    // press or the release would change the active tab.
    const CPoint first = Button(1).CenterPoint();
    const CPoint second = Button(2).CenterPoint();
    window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(second.x, second.y));
    EXPECT_EQ(0, window->GetActiveTab());
}

TEST_F(OutlookBarTest, WindowHidesWithoutVisiblePages)
{
    MakeBar(2);
    window->ShowTab(0, FALSE);
    // Reads the window's own style bit. IsWindowVisible would also depend on the parents and could
    // be FALSE for a reason that has nothing to do with the pages.
    EXPECT_TRUE(window->GetStyle() & WS_VISIBLE);
    window->ShowTab(1, FALSE);
    EXPECT_FALSE(window->GetStyle() & WS_VISIBLE);
}

TEST_F(OutlookBarTest, Look2003HasCaptionSplitterAndAStackAtTheBottom)
{
    MakeBar(6, TRUE);
    const int H = window->GetTabRowHeight();
    CRect client;
    window->GetClientRect(&client);
    client.DeflateRect(1, 1);
    const int toolbar = 28;
    // The stack may use about half the height: for H = 22 and a client from 1 to 299 this is (299
    // - 22 - 1 - 28) / 44 = 5 whole buttons, never more than there are pages.
    const int fit = (std::min)(6, static_cast<int>((client.bottom - H - client.top - toolbar) / (2 * H)));
    ASSERT_GT(fit, 0);
    // Together with the check above, this makes sure there are pages in the stack and pages left
    // over, so both halves of the test have something to look at.
    ASSERT_LT(fit, 6);
    EXPECT_EQ(fit, window->GetMaxVisiblePageButtons());
    EXPECT_FALSE(window->GetCaptionArea().IsRectEmpty());
    const CRect splitter = window->GetSplitterArea();
    EXPECT_EQ(8, splitter.Height());
    // Measured from the bottom: the toolbar's 28 pixels, then the stack, then the splitter. With H
    // = 22 and five buttons it ends at 299 - 110 - 28 = 161, where the first button begins.
    EXPECT_EQ(client.bottom - H * fit - toolbar, splitter.bottom);
    EXPECT_EQ(window->GetCaptionArea().bottom, window->GetPageArea().top);
    EXPECT_EQ(splitter.top, window->GetPageArea().bottom);
    EXPECT_EQ(splitter.bottom, Button(0).top);
    // The pages beyond the stack have no button there, in page order.
    CArray<int, int> overflow;
    window->GetOverflowPages(overflow);
    // Pages that do not fit are neither lost nor reordered: with five of six in the stack, page 5
    // is the one listed here.
    ASSERT_EQ(6 - fit, overflow.GetSize());
    for (int i = 0; i < overflow.GetSize(); ++i)
        EXPECT_EQ(fit + i, overflow[i]);
    // They are the toolbar's buttons, before its customize button, and a
    // click on one activates its page.
    CDARAToolBar& pageBar = window->GetPageToolbar();
    // One button for each page left over, and the customize button after them.
    ASSERT_EQ(6 - fit + 1, pageBar.GetCount());
    ASSERT_NE(nullptr, pageBar.GetCustomizeButton());
    EXPECT_EQ(pageBar.GetCustomizeButton(), pageBar.GetButton(pageBar.GetCount() - 1));
    const int pages = pageBar.GetCount() - 1;
    for (int i = 0; i < pages; ++i)
        EXPECT_EQ(static_cast<UINT>(CDARAOutlookWnd::kFirstPageButtonId + i), pageBar.GetButton(i)->m_nID);
    // Toolbar ids count from the first button shown there, not from page 0. The command for button
    // 'last' must therefore activate page fit + last, which is also the page whose label the
    // button carries.
    const int last = pages - 1;
    CString label;
    window->GetTabLabel(fit + last, label);
    EXPECT_STREQ(label, pageBar.GetButton(last)->m_strText);
    window->SendMessage(WM_COMMAND, CDARAOutlookWnd::kFirstPageButtonId + last);
    EXPECT_EQ(fit + last, window->GetActiveTab());
    CRect bar;
    pageBar.GetWindowRect(&bar);
    window->ScreenToClient(&bar);
    // Along the bottom edge, in the toolbar's strip below the stack.
    EXPECT_EQ(client.bottom - toolbar, bar.top);
    EXPECT_LE(bar.bottom, client.bottom);
    EXPECT_TRUE(pageBar.IsWindowVisible());
    // Pages cannot be torn off in this look.
    EXPECT_FALSE(window->IsTabDetachable(0));
}

// Drags the splitter with mouse messages sent to the window, then changes the stack by the two
// menu commands. The stack starts at one of three buttons, so there is room to go both ways.
TEST_F(OutlookBarTest, SplitterMovesByWholeButtonsOnly)
{
    MakeBar(3, TRUE);
    const int H = window->GetTabRowHeight();
    window->SetVisiblePageButtons(1);
    window->RecalcLayout();
    // The window must have room for a second button, or the drag could not add it.
    ASSERT_GE(window->GetMaxVisiblePageButtons(), 2);
    CPoint grip = window->GetSplitterArea().CenterPoint();
    window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
    // The press has to capture the mouse, so that the drag goes on when the pointer leaves the
    // narrow splitter.
    ASSERT_EQ(window, CWnd::GetCapture());
    // Kept from before the drag, as the position that whole buttons are measured from: with top =
    // 150 and H = 22, a pointer at 130 changes nothing and one at 128 adds a button.
    const int top = window->GetSplitterArea().top;
    // Less than a button's height above the splitter: nothing.
    window->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grip.x, top - H + 2));
    EXPECT_EQ(1, window->GetVisiblePageButtons());
    // A whole button: one more in the stack, and the cursor back on the
    // splitter that moved up by that button.
    window->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grip.x, top - H));
    EXPECT_EQ(2, window->GetVisiblePageButtons());
    // The moves were sent as messages, so the real cursor is where it is because the window put it
    // there. Its height alone is compared.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    window->ScreenToClient(&cursor);
    EXPECT_EQ(window->GetSplitterArea().CenterPoint().y, cursor.y);
    EXPECT_EQ(top - H, window->GetSplitterArea().top);
    window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(grip.x, top - H));
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    // The commands of the customize menu.
    window->SendMessage(WM_COMMAND, CDARAOutlookWnd::kShowFewerId);
    EXPECT_EQ(1, window->GetVisiblePageButtons());
    window->SendMessage(WM_COMMAND, CDARAOutlookWnd::kShowMoreId);
    EXPECT_EQ(2, window->GetVisiblePageButtons());
}

TEST_F(OutlookBarTest, WhatTheBarAccepts)
{
    CDARAOutlookBar* bar = MakeBar(1);
    EXPECT_FALSE(bar->CanFloat());
    EXPECT_FALSE(bar->DiesWhenEmpty());
    EXPECT_FALSE(bar->CanAcceptBar(nullptr));
    CDARADockingControlBar* pane = MakePane(990, CSize(50, 50));
    EXPECT_FALSE(bar->CanAcceptBar(pane));  // a fixed bar takes pages and other Outlook bars only
    // A page object without a window: the answer depends on what kind of bar it is.
    CDARAOutlookBarPane page;
    EXPECT_TRUE(bar->CanAcceptBar(&page));
    // The same page that was just accepted is refused once the look changes, so the answer depends
    // on the look as well.
    bar->SetMode2003(TRUE);
    EXPECT_FALSE(bar->CanAcceptBar(&page));
    EXPECT_TRUE(bar->TitleFollowsTab());
    // The only page cannot be floated off.
    EXPECT_FALSE(bar->FloatTabBar(bar->TabBarAt(0), 0, DM_SHOW));
    EXPECT_EQ(1, bar->TabCount());
    CString name;
    bar->GetPaneName(name);
    EXPECT_STREQ(L"Shortcuts", name);
}

TEST_F(OutlookBarTest, RegistryKeysOfTheTwoForms)
{
    // The id -1 stands for no id and gives the shorter form with the index alone.
    const CString plain = CDARAOutlookBar::StateKey(kOutlookProfile, 3, (UINT)-1);
    // With an id, the key takes another prefix and has the id in hexadecimal behind the decimal
    // index: 3 and 0x2A become "32a".
    const CString withId = CDARAOutlookBar::StateKey(kOutlookProfile, 3, 0x2A);
    EXPECT_EQ(0, plain.Find(kOutlookProfile));
    EXPECT_TRUE(plain.Right(17) == L"\\DARAOutlookBar-3") << static_cast<LPCTSTR>(plain);
    EXPECT_TRUE(withId.Right(20) == L"\\sDARAOutlookBar-32a") << static_cast<LPCTSTR>(withId);
}

TEST_F(OutlookBarTest, CustomPagesComeBackAndDamagedValuesCreateNone)
{
    CDARAOutlookBar* bar = MakeBar(1, FALSE, 700);
    ASSERT_NE(nullptr, bar->CreateCustomPage(L"Mine"));
    ASSERT_NE(nullptr, bar->CreateCustomPage(L"Yours"));
    EXPECT_EQ(3, bar->TabCount());
    // The bytes begin with the number of pages as an int, followed at offset 4 by the first page's
    // id. The damaged copies below change just these two values or cut the data short.
    const std::vector<BYTE> good = docktest::ArchiveBytes([&](CArchive& ar) { bar->WriteCustomPages(ar); });
    EXPECT_EQ(2, *reinterpret_cast<const int*>(good.data()));
    // The first id given out to custom pages. Ids up to 0xF063 are accepted, which makes one
    // hundred.
    EXPECT_EQ(0xF000, *reinterpret_cast<const int*>(good.data() + 4));

    // Takes the bytes by value, so 'good' stays as it is for the cases that follow and for the
    // repeated read at the end.
    auto read = [](CDARAOutlookBar* target, std::vector<BYTE> bytes) {
        return docktest::ReadArchiveBytes(std::move(bytes), [&](CArchive& ar) { return target->ReadCustomPages(ar); });
    };
    CDARAOutlookBar* other = MakeBar(1, FALSE, 701);
    ASSERT_TRUE(read(other, good));
    ASSERT_EQ(2, other->GetCustomPageCount());
    // The bar's own page and the two that were read.
    EXPECT_EQ(3, other->TabCount());
    CString label;
    other->OutlookWindow()->GetTabLabel(2, label);
    EXPECT_STREQ(L"Yours", label);

    // Makes a damaged copy by overwriting the four bytes at the offset, leaving everything else
    // valid, so that a refusal can be put down to that one value.
    auto patched = [&](size_t offset, int value) {
        std::vector<BYTE> bytes = good;
        *reinterpret_cast<int*>(bytes.data() + offset) = value;
        return bytes;
    };
    // The limits are tried one step outside: 101 pages for a hundred ids, 0xEFFF just below the
    // first id and 0xF064 just after the last. Six bytes hold the count but just half of the first
    // id.
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"negative count", patched(0, -1)},
        {"count beyond the id range", patched(0, 101)},
        {"id below the range", patched(4, 0xEFFF)},
        {"id beyond the range", patched(4, 0xF064)},
        {"cut short", std::vector<BYTE>(good.begin(), good.begin() + 6)},
    };
    for (const auto& c : cases) {
        // A new bar for each case, with ids 702 to 706, so that a page left behind by one case
        // cannot influence the next.
        CDARAOutlookBar* fresh = MakeBar(1, FALSE, 702 + static_cast<UINT>(&c - cases));
        EXPECT_FALSE(read(fresh, c.bytes)) << c.name;
        EXPECT_EQ(0, fresh->GetCustomPageCount()) << c.name;
        // A refused read must leave no half-made page: the bar keeps the one page it was made
        // with.
        EXPECT_EQ(1, fresh->TabCount()) << c.name;
    }
    // Ids a bar already uses are refused too.
    EXPECT_FALSE(read(other, good));
    EXPECT_EQ(2, other->GetCustomPageCount());
}

TEST_F(OutlookBarTest, CustomPagesRoundTripThroughTheRegistry)
{
    CDARAOutlookBar* bar = MakeBar(1, FALSE, 700);
    bar->CreateCustomPage(L"Mine");
    // Saved under index 5 without an id. Loading has to name the same pair, as the attempt with
    // index 6 shows.
    ASSERT_TRUE(bar->SaveState(kOutlookProfile, 5, (UINT)-1));
    CDARAOutlookBar* other = MakeBar(1, FALSE, 701);
    EXPECT_FALSE(other->LoadState(kOutlookProfile, 6, (UINT)-1));  // nothing under that index
    ASSERT_TRUE(other->LoadState(kOutlookProfile, 5, (UINT)-1));
    EXPECT_EQ(1, other->GetCustomPageCount());
}

TEST_F(OutlookBarTest, CustomPagesComeBackWithTheButtonsTheyHad)
{
    CDARAOutlookBar* bar = MakeBar(1, FALSE, 700);
    auto* page = DYNAMIC_DOWNCAST(CDARAOutlookBarPane, bar->CreateCustomPage(L"Mine"));
    ASSERT_NE(nullptr, page);
    // The cast chooses the overload for bitmaps. Without a bitmap the button has just its label
    // and id, and those are what is compared after loading.
    ASSERT_TRUE(page->AddButton(static_cast<HBITMAP>(nullptr), L"Reports", 40100));
    ASSERT_TRUE(page->AddButton(static_cast<HBITMAP>(nullptr), L"Archive", 40101));
    ASSERT_TRUE(bar->SaveState(kOutlookProfile, 5, (UINT)-1));
    CDARAOutlookBar* other = MakeBar(1, FALSE, 701);
    ASSERT_TRUE(other->LoadState(kOutlookProfile, 5, (UINT)-1));
    ASSERT_EQ(1, other->GetCustomPageCount());
    // The list holds the pages themselves, not the wrappers that stand around them as tabs, so
    // this cast needs no unwrapping.
    auto* back = static_cast<CDARAOutlookBarPane*>(other->m_lstCustomPages.GetHead());
    ASSERT_EQ(2, back->GetCount());
    EXPECT_EQ(40100u, back->GetButton(0)->m_nID);
    EXPECT_STREQ(L"Archive", back->GetButton(1)->m_strText);
    // The class must survive the registry too, or the page would come back with ordinary toolbar
    // buttons.
    EXPECT_TRUE(back->GetButton(1)->IsKindOf(RUNTIME_CLASS(CDARAOutlookButton)));
}

// The tab's window is a docking pane put around the custom page. Callers still deal with the page
// they were given, so the window has to translate between the two in both directions.
TEST_F(OutlookBarTest, ACustomPageIsWrappedSoThatItCanBeTornOffAndKeepsItsCaption)
{
    CDARAOutlookBar* bar = MakeBar(1, FALSE, 700);
    CWnd* page = bar->CreateCustomPage(L"Mine");
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(2, window->GetTabCount());
    auto* wrapper = DYNAMIC_DOWNCAST(CDARAOutlookBarDockingPane, window->GetTabWnd(1));
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(page, wrapper->GetWrappedWnd());
    EXPECT_EQ(page, window->GetUnwrappedTabWnd(1));
    // Looking up the inner page's handle must find the tab of the wrapper around it.
    EXPECT_EQ(1, window->TabFromWindow(page->GetSafeHwnd()));
    EXPECT_TRUE(window->IsTabDetachable(1));
    // The wrapper makes an Outlook bar of its own when attached to, and an
    // Outlook bar that cannot float takes it back.
    EXPECT_EQ(RUNTIME_CLASS(CDARAOutlookBar), wrapper->m_pTabbedControlBarRTC);
    EXPECT_TRUE(bar->CanAcceptBar(wrapper));
    CString label;
    window->GetTabLabel(1, label);
    EXPECT_STREQ(L"Mine", label);

    // Saved, its caption comes from the wrapper around it.
    ASSERT_TRUE(bar->SaveState(kOutlookProfile, 5, (UINT)-1));
    // MakeBar points 'window' at the new bar, so the tab count and the label below are those of
    // the loaded pages and not of the saved ones.
    CDARAOutlookBar* other = MakeBar(1, FALSE, 701);
    ASSERT_TRUE(other->LoadState(kOutlookProfile, 5, (UINT)-1));
    ASSERT_EQ(2, window->GetTabCount());
    window->GetTabLabel(1, label);
    EXPECT_STREQ(L"Mine", label);
}

TEST_F(OutlookBarTest, PageToolbarIsLaidOutFromTheRightEdgeWithOverlappingButtons)
{
    MakeBar(8, TRUE);
    // An empty stack sends all eight pages to the toolbar, which with the customize button makes
    // nine.
    window->SetVisiblePageButtons(0);
    window->RecalcLayout();
    CDARAOutlookBarToolBar& pageBar = window->GetPageToolbar();
    CDARACustomizeButton* customize = pageBar.GetCustomizeButton();
    ASSERT_NE(nullptr, customize);
    ASSERT_EQ(9, pageBar.GetCount()) << "every page is on the toolbar";
    // The pixel numbers in this test hold for an unscaled display only.
    ASSERT_EQ(1.0, DARAGlobals().m_dblScale);
    // 16 x 16 icons make 26 x 30 buttons, 24 pixels apart (113 pixels hold
    // four beside the customize button, 112 only three); the customize
    // button is the 9-pixel glyph + 10 wide.
    const int customizeWidth = 19, step = 24;
    struct Case {
        int width;
        int overflow;  // first pages left to the customize button's menu
    };
    // The buttons overhang the bar's edges: it has no frame of its own.
    const CSize borders = pageBar.BorderSize(TRUE);
    ASSERT_EQ(CSize(0, 0), borders) << "no border and no gripper round the page toolbar";
    // The customize button starts at width - 17, and the pages share what is left of it. At 100
    // pixels, 83 / 24 gives three buttons and leaves five over; at 40, the remaining 23 are one
    // short of a single button.
    const Case cases[] = {{300, 0}, {100, 5}, {112, 5}, {113, 4}, {40, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The borders are added so that the client area, which the layout works with, gets exactly
        // the width of the case.
        pageBar.SetWindowPos(nullptr, 0, 0, c.width + borders.cx, 28 + borders.cy,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        pageBar.GetClientRect(&client);
        ASSERT_EQ(c.width, client.Width());
        pageBar.AdjustLocations();
        // It hangs 2 pixels over the right edge and 1 over the top and the bottom of the 28-pixel
        // strip.
        EXPECT_EQ(CRect(c.width - customizeWidth + 2, -1, c.width + 2, 29), customize->m_rect);
        std::vector<CDARAToolbarButton*> expectedMenu;
        for (int i = 0; i < 8; ++i) {
            CDARAToolbarButton* button = pageBar.GetButton(i);
            SCOPED_TRACE(i);
            if (i < c.overflow) {
                EXPECT_TRUE(button->m_rect.IsRectEmpty());
                // Put in front each time, because the menu lists the hidden pages in reverse: at
                // 113 pixels pages 3, 2, 1, 0.
                expectedMenu.insert(expectedMenu.begin(), button);
                continue;
            }
            // In list order from the customize button leftwards: the first
            // page shown touches it, each next one overlaps its right
            // neighbour by 2 pixels.
            const int left = c.width - customizeWidth + 2 - (i - c.overflow + 1) * step;
            EXPECT_EQ(CRect(left, -1, left + 26, 29), button->m_rect);
            EXPECT_GE(left, 0);
        }
        EXPECT_EQ(expectedMenu, customize->GetHiddenButtons());
    }
}

TEST_F(OutlookBarTest, PageToolbarShowsEachPageByItsIconOrElseByItsLabel)
{
    MakeBar(4, TRUE);
    // Destroyed right after it is set, before anything is painted, so the icon can appear later
    // only if the window does not depend on this handle.
    HICON red = SolidIcon(RGB(220, 0, 0));
    window->SetTabIconHandle(2, red);
    ::DestroyIcon(red);
    window->SetVisiblePageButtons(0);
    window->RecalcLayout();
    CDARAOutlookBarToolBar& pageBar = window->GetPageToolbar();
    ASSERT_EQ(5, pageBar.GetCount());
    // Wide enough for all four: the customize button starts at 183 and the pages take 96 pixels to
    // the left of it.
    pageBar.SetWindowPos(nullptr, 0, 0, 200, 28, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pageBar.AdjustLocations();

    uitest::DibCanvas canvas(200, 28, RGB(0, 0, 0));
    pageBar.DoPaint(CDC::FromHandle(canvas.Dc()));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CDARAToolbarButton* button = pageBar.GetButton(i);
        const CRect r = button->m_rect;
        ASSERT_FALSE(r.IsRectEmpty());
        // Asked of the current look instead of written down, since the label's colour is up to the
        // visual manager.
        const COLORREF text = CDARAVisualManager::GetInstance()->GetToolbarButtonTextColor(button, 0);
        int red = 0, label = 0;
        // Inside the button, clear of the 2 pixels its neighbours overlap.
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 2; x < r.right - 2; ++x) {
                const COLORREF pixel = canvas.Pixel(x, y);
                red += uitest::ColorNear(RGB(220, 0, 0), pixel, 30) ? 1 : 0;
                label += uitest::ColorNear(text, pixel, 100) ? 1 : 0;
            }
        if (i == 2) {
            // The page's own icon, in the middle of its button.
            EXPECT_GE(red, 16 * 16 - 8);
            const COLORREF centre = canvas.Pixel(r.CenterPoint().x, r.CenterPoint().y);
            EXPECT_TRUE(uitest::ColorNear(RGB(220, 0, 0), centre, 30)) << uitest::DescribeColor(centre);
        } else {
            // No icon: the label stands in for it (more of it than the dots
            // of an ellipsis), and no other page's image.
            EXPECT_EQ(0, red);
            // Three dots alone would colour about this many pixels, so more of them means that
            // some letters are there.
            EXPECT_GT(label, 6);
        }
    }

    // The active page's button is checked, the others not; none is greyed.
    window->SetActiveTab(1);
    // TRUE asks for buttons without a command handler to be disabled, and no target is given. The
    // page buttons must stay enabled all the same.
    pageBar.OnUpdateCmdUI(nullptr, TRUE);
    for (int i = 0; i < 4; ++i) {
        const UINT style = pageBar.GetButton(i)->m_nStyle;
        EXPECT_EQ(i == 1, (style & DARA_TBBS_CHECKED) != 0) << i;
        EXPECT_NE(0u, style & TBBS_CHECKBOX) << i;
        EXPECT_EQ(0u, style & DARA_TBBS_DISABLED) << i;
    }
}

TEST(OutlookPageButtonLabel, WhatOfALabelFitsAWidth)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // Widths depend on the font, so the lambda and FitLabel have to measure on the same DC with
    // the same font selected. The old font goes back in before the DC is destroyed.
    CFont* old = dc.SelectObject(&DARAGlobals().m_fontRegular);
    auto width = [&dc](LPCWSTR text) { return static_cast<int>(dc.GetTextExtent(CString(text)).cx); };
    // Makes the fourth case meaningful: a width that holds one letter but not the letter with its
    // dots.
    ASSERT_LT(width(L"C"), width(L"C..."));
    struct Case {
        int width;
        LPCWSTR shown;
    };
    // One pixel short of the whole word already costs letters, because the dots need room too.
    // When not even a letter with dots fits, the first letter stands alone, and it does so even at
    // width 0.
    const Case cases[] = {
        {width(L"Contacts"), L"Contacts"},
        {width(L"Contacts") - 1, L"Conta..."},
        {width(L"Co..."), L"Co..."},
        {width(L"C"), L"C"},
        {0, L"C"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.shown, CDARAOutlookPageButton::FitLabel(&dc, L"Contacts", c.width)) << c.width;
    // An empty label has no first letter to fall back on and must stay empty.
    EXPECT_STREQ(L"", CDARAOutlookPageButton::FitLabel(&dc, L"", 0));
    dc.SelectObject(old);
}

TEST_F(OutlookBarTest, PageToolbarRestsDuringCustomisationAndItsCustomizeButtonShowsTwoGlyphs)
{
    MakeBar(4, TRUE);
    window->SetVisiblePageButtons(0);
    window->RecalcLayout();
    CDARAOutlookBarToolBar& pageBar = window->GetPageToolbar();
    ASSERT_EQ(5, pageBar.GetCount());
    EXPECT_FALSE(pageBar.IsListedInCustomization());

    // A page button's tooltip is its page's label.
    CString tip, label;
    ASSERT_TRUE(pageBar.GetOwnButtonTip(pageBar.GetButton(1), tip));
    window->GetTabLabel(1, label);
    EXPECT_STREQ(label, tip);

    CDARAToolBar::SwitchCustomizeMode(TRUE);
    // The switch acts on all toolbars at once, so the mode is left again straight away and the bar
    // has to come back enabled.
    EXPECT_FALSE(pageBar.IsWindowEnabled());
    CDARAToolBar::SwitchCustomizeMode(FALSE);
    EXPECT_TRUE(pageBar.IsWindowEnabled());

    // The customize button: glyphs in its upper and its lower half.
    auto* customize = static_cast<CDARAOutlookCustomizeButton*>(pageBar.GetCustomizeButton());
    ASSERT_NE(nullptr, customize);
    // The size that the toolbar's layout gives this button: 19 wide and 30 high.
    const CRect r(0, 0, 19, 30);
    uitest::DibCanvas canvas(r.Width(), r.Height(), RGB(255, 255, 255));
    customize->OnDraw(CDC::FromHandle(canvas.Dc()), r, nullptr, TRUE, FALSE, FALSE, TRUE, TRUE);
    // A pixel near the corner stands for the button's face; whatever differs from it by more than
    // the tolerance counts as glyph. Rows 0 to 14 go to the upper half and 15 to 29 to the lower.
    const COLORREF face = canvas.Pixel(1, 1);
    int upper = 0, lower = 0;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            if (!uitest::ColorNear(face, canvas.Pixel(x, y), 40))
                ++(y < r.Height() / 2 ? upper : lower);
    EXPECT_GT(upper, 0);
    EXPECT_GT(lower, 0);

    // White glyphs only on light button text while the button is idle.
    CDARAGlobals& g = DARAGlobals();
    // A global colour changed for each case. The checks in the loop are not fatal, so the line
    // that restores it is reached even if one fails.
    const COLORREF text = g.m_clrButtonText;
    struct Case {
        COLORREF text;
        BOOL highlight;
        int variant;
    };
    // The last case has a dark green channel between two light ones: a colour counts as light only
    // if all three channels are.
    const Case cases[] = {{RGB(0, 0, 0), FALSE, CDARAMenuGlyphs::kNormal},
                          {RGB(200, 200, 200), FALSE, CDARAMenuGlyphs::kWhite},
                          {RGB(200, 200, 200), TRUE, CDARAMenuGlyphs::kNormal},
                          {RGB(200, 100, 200), FALSE, CDARAMenuGlyphs::kNormal}};
    for (const Case& c : cases) {
        g.m_clrButtonText = c.text;
        EXPECT_EQ(c.variant, customize->GlyphVariant(c.highlight)) << c.text << " " << c.highlight;
    }
    g.m_clrButtonText = text;
}

TEST_F(OutlookBarTest, PageToolbarTakesIconsFromTheWindowsOwnImageList)
{
    MakeBar(4, TRUE);
    // The library's navigation images: four of 12 x 12.
    ASSERT_TRUE(window->SetToolbarImageList(17019, 12));
    EXPECT_EQ(CSize(12, 12), window->GetToolbarImageSize());
    window->SetVisiblePageButtons(0);
    window->RecalcLayout();
    CDARAOutlookBarToolBar& pageBar = window->GetPageToolbar();
    ASSERT_EQ(5, pageBar.GetCount());
    EXPECT_EQ(4, pageBar.GetLockedImages().GetCount());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pageBar.GetButton(i)->HasImage()) << i;
        // Page i takes image i of the list, so the order of the images is the order of the pages.
        EXPECT_EQ(i, pageBar.GetButton(i)->GetImage()) << i;
    }
    // Its strip along the bottom: the image height and 12.
    CRect strip;
    pageBar.GetWindowRect(&strip);
    // The strip follows the image size: 24 pixels for images of 12, and 28 for the default images
    // of 16 further down.
    EXPECT_EQ(12 + 12, strip.Height());

    // A bitmap that is not there: no list, the default size, labels again.
    EXPECT_FALSE(window->SetToolbarImageList(1, 12));
    EXPECT_EQ(CSize(16, 16), window->GetToolbarImageSize());
    ASSERT_EQ(5, pageBar.GetCount());
    EXPECT_FALSE(pageBar.GetButton(0)->HasImage());
    pageBar.GetWindowRect(&strip);
    EXPECT_EQ(16 + 12, strip.Height());
}

TEST_F(OutlookBarTest, APageButtonShowsItsWholeImageOnlyWhenWideEnoughForIt)
{
    MakeBar(2);
    HICON red = SolidIcon(RGB(220, 0, 0));
    window->SetTabIconHandle(0, red);
    ::DestroyIcon(red);
    window->RecalcLayout();
    const CSize image = window->GetImageSize();
    ASSERT_EQ(CSize(16, 16), image) << "the icon's own size";
    // Kept because the cases narrow the rectangle, and each starts from this one again.
    const CRect full = Button(0);
    ASSERT_GE(full.Width(), image.cx + 4);
    struct Case {
        const char* what;
        int width;
        BOOL withImage;
    };
    const Case cases[] = {
        {"the whole width", full.Width(), TRUE},
        {"exactly the image and 4 pixels", image.cx + 4, TRUE},
        {"a pixel narrower", image.cx + 3, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A reference into the window's own tab data: changing it narrows the button without a new
        // layout, which would put the full width back.
        CRect& rect = window->GetTabInfo(0)->m_rect;
        rect = full;
        rect.right = full.left + c.width;
        // The button is drawn at its place in the window, so the canvas reaches from the origin to
        // the button's far corner.
        uitest::DibCanvas canvas(full.right + 1, full.bottom + 1, RGB(0, 0, 0));
        // As the window paints: the regular font, transparent text.
        CDC* dc = CDC::FromHandle(canvas.Dc());
        CFont* oldFont = dc->SelectObject(&DARAGlobals().m_fontRegular);
        dc->SetBkMode(TRANSPARENT);
        window->DrawPageButton(dc, 0, FALSE);
        dc->SelectObject(oldFont);
        int redPixels = 0;
        // Searches the full width and not the narrowed one, so that an image running over the
        // button's edge would be counted as well.
        for (int y = full.top; y < full.bottom; ++y)
            for (int x = full.left; x < full.right; ++x)
                redPixels += uitest::ColorNear(RGB(220, 0, 0), canvas.Pixel(x, y), 30) ? 1 : 0;
        if (c.withImage) {
            // Whole (a label with no room left is not drawn over it), four
            // pixels in from the left, centred up and down.
            EXPECT_EQ(image.cx * image.cy, redPixels);
            const COLORREF first = canvas.Pixel(rect.left + 4, rect.top + rect.Height() / 2);
            EXPECT_TRUE(uitest::ColorNear(RGB(220, 0, 0), first, 30)) << uitest::DescribeColor(first);
            // The column just before the image, which fixes its left edge at exactly 4 pixels.
            const COLORREF before = canvas.Pixel(rect.left + 3, rect.top + rect.Height() / 2);
            EXPECT_FALSE(uitest::ColorNear(RGB(220, 0, 0), before, 30)) << uitest::DescribeColor(before);
        } else {
            // One pixel too narrow drops the image altogether; no part of it may be drawn.
            EXPECT_EQ(0, redPixels);
        }
    }
    window->GetTabInfo(0)->m_rect = full;
}

namespace {
// A bar that says which pages it heard were activated.
class ListeningBar : public CDARAOutlookBar {
public:
    void OnTabActivated(int iTab) override { activated.push_back(iTab); }
    // Tab indexes in the order heard, repeats included, so that a second notice for the same page
    // would show.
    std::vector<int> activated;
};
}  // namespace

TEST_F(OutlookBarTest, ADragHoveringOverAPageButtonOpensThePageAndTheBarHearsOfIt)
{
    auto* bar = new ListeningBar;
    ASSERT_EQ(bar, MakeBar(3, FALSE, 700, bar));
    ASSERT_EQ(0, window->GetActiveTab());
    // Building the bar may already have activated pages; just what the drag causes is of interest.
    bar->activated.clear();
    COleDataObject data;  // no toolbar button in it: any other drag
    // The window refuses the drop and yet opens the page, so that the drag can go on into it.
    EXPECT_EQ(DROPEFFECT_NONE, window->m_DropTarget.OnDragOver(window, &data, 0, Button(2).CenterPoint()));
    EXPECT_EQ(2, window->GetActiveTab());
    EXPECT_EQ(std::vector<int>{2}, bar->activated);
    // Over the active page's button or off the buttons, nothing more.
    window->m_DropTarget.OnDragOver(window, &data, 0, Button(2).CenterPoint());
    window->m_DropTarget.OnDragOver(window, &data, 0, window->GetPageArea().CenterPoint());
    EXPECT_EQ(2, window->GetActiveTab());
    EXPECT_EQ(std::vector<int>{2}, bar->activated);
}

// Paints the same button twice, first as a fixed page and then as a detachable one, and compares
// the pictures inside and outside the gripper's strip.
TEST_F(OutlookBarTest, ADetachablePageShowsAGripperStripInTheClassicLookOnly)
{
    for (BOOL mode2003 : {FALSE, TRUE}) {
        SCOPED_TRACE(mode2003 ? "2003 look" : "classic look");
        MakeBar(2, mode2003, mode2003 ? 701 : 700);
        const CRect button = Button(0);
        ASSERT_FALSE(button.IsRectEmpty());
        // The button drawn as it is, then as a detachable page.
        auto draw = [&](BOOL detachable, uitest::DibCanvas& canvas) {
            // Set before painting within the same call, so the two canvases differ by this flag
            // alone.
            window->SetTabDetachable(0, detachable);
            CDC* dc = CDC::FromHandle(canvas.Dc());
            CFont* oldFont = dc->SelectObject(&DARAGlobals().m_fontRegular);
            dc->SetBkMode(TRANSPARENT);
            window->DrawPageButton(dc, 0, FALSE);
            dc->SelectObject(oldFont);
        };
        uitest::DibCanvas plain(button.right + 1, button.bottom + 1, RGB(0, 0, 0));
        uitest::DibCanvas gripped(button.right + 1, button.bottom + 1, RGB(0, 0, 0));
        draw(FALSE, plain);
        draw(TRUE, gripped);
        int changedInStrip = 0, changedElsewhere = 0;
        for (int y = button.top; y < button.bottom; ++y)
            for (int x = button.left; x < button.right; ++x) {
                const BOOL changed = plain.Pixel(x, y) != gripped.Pixel(x, y);
                // An 11-pixel strip at the right end, 4 pixels in on either side, leaves three
                // columns: right - 7 to right - 5. Two rows are left out at the top and at the
                // bottom.
                const BOOL inStrip = x >= button.right - 11 + 4 && x < button.right - 4 && y >= button.top + 2 &&
                                     y < button.bottom - 2;
                (inStrip ? changedInStrip : changedElsewhere) += changed ? 1 : 0;
            }
        if (mode2003) {
            // Drawn exactly as before.
            EXPECT_EQ(0, changedInStrip);
            EXPECT_EQ(0, changedElsewhere);
        } else {
            // The gripper in the strip; the label centres in what is left.
            EXPECT_GT(changedInStrip, 0);
        }
        window->SetTabDetachable(0, FALSE);
    }
}

TEST_F(OutlookBarTest, CustomPagesOfOlderDataVersionsCarryNoCountOfShownButtons)
{
    CDARAOutlookBar* bar = MakeBar(1, TRUE, 700);
    ASSERT_NE(nullptr, bar->CreateCustomPage(L"Mine"));
    bar->OutlookWindow()->SetVisiblePageButtons(1);
    const std::vector<BYTE> withCount = docktest::ArchiveBytes([&](CArchive& ar) { bar->WriteCustomPages(ar); });
    // Makes sure that the last four bytes really are the count of shown buttons, since the older
    // form is made by cutting them off.
    ASSERT_EQ(1, *reinterpret_cast<const int*>(withCount.data() + withCount.size() - 4));
    const std::vector<BYTE> withoutCount(withCount.begin(), withCount.end() - 4);

    struct Case {
        const char* what;
        int major, minor;  // data version (major << 16) + minor's digits
        BOOL countWritten;
    };
    // The minor version's digits fill the hexadecimal places from the left: 7 gives 0x700 and 71
    // gives 0x710. Version 7.0 has no count although 0x70000 is above 0x6070F, so a single
    // comparison would not do.
    const Case cases[] = {
        {"6.7: 0x60700, not above 0x6070F", 6, 7, FALSE},
        {"7.0: exactly 0x70000", 7, 0, FALSE},
        {"6.71: 0x60710, above 0x6070F", 6, 71, TRUE},
        {"8.0", 8, 0, TRUE},
    };
    UINT id = 701;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDARAWorkspaceState state;
        state.m_nVerMajor = c.major;
        state.m_nVerMinor = c.minor;
        // ReadCustomPages takes no version, so the version is set as the library's workspace state
        // for the length of the read.
        DARASetWorkspaceState(&state, FALSE);
        CDARAOutlookBar* other = MakeBar(1, TRUE, id++);
        const BOOL read = docktest::ReadArchiveBytes(c.countWritten ? withCount : withoutCount,
                                                     [&](CArchive& ar) { return other->ReadCustomPages(ar); });
        // Must be cleared in each round: 'state' is a local of the loop body, and the library
        // would be left with a pointer to it.
        DARASetWorkspaceState(nullptr, FALSE);
        EXPECT_TRUE(read);
        EXPECT_EQ(1, other->GetCustomPageCount());
        // The count read sets the stack; without one it stays as the pages left it.
        if (c.countWritten)
            EXPECT_EQ(1, other->OutlookWindow()->GetVisiblePageButtons());
        else
            EXPECT_NE(1, other->OutlookWindow()->GetVisiblePageButtons());
    }
}

TEST_F(OutlookBarTest, ScrollButtonsHaveNoIdsOfTheirOwnScrollTheBarAndLookLikePageButtons)
{
    // Counts the calls by direction, so a button that scrolled the wrong way would show in the
    // totals.
    struct ScrollingBar : CDARAOutlookBar {
        void OnScroll(BOOL bDown) override { (bDown ? downs : ups)++; }
        int ups = 0, downs = 0;
    };
    auto* bar = new ScrollingBar;
    ASSERT_NE(nullptr, MakeBar(3, FALSE, 700, bar));
    window->ShowScrollButtons(TRUE);
    CDARAButton& up = window->GetScrollUpButton();
    CDARAButton& down = window->GetScrollDownButton();
    ASSERT_TRUE(up.IsWindowVisible());
    EXPECT_EQ(-1, up.GetDlgCtrlID());
    EXPECT_EQ(-1, down.GetDlgCtrlID());
    // A click on each scrolls the bar its way.
    for (CDARAButton* button : {&down, &down, &up}) {
        button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    EXPECT_EQ(2, bar->downs);
    EXPECT_EQ(1, bar->ups);
    // Drawn, its face and edges are those of a page button in the classic
    // look; only its glyph in the middle is its own.
    CRect rect;
    down.GetClientRect(&rect);
    // The glyph's square is 10 pixels wide, so this leaves something beside it to compare.
    ASSERT_GE(rect.Width(), 12);
    // Both canvases start in the same unusual colour, so a pixel that one drawing leaves out and
    // the other paints counts as a difference.
    uitest::DibCanvas drawn(rect.Width(), rect.Height(), RGB(1, 2, 3));
    uitest::DibCanvas page(rect.Width(), rect.Height(), RGB(1, 2, 3));
    down.OnDraw(CDC::FromHandle(drawn.Dc()), rect, 0);
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    CRect pageRect = rect;
    // The reference picture: the look's own fill and border for a page button, called directly and
    // without asking for a text colour.
    vm->OnFillOutlookPageButton(window, CDC::FromHandle(page.Dc()), pageRect, TRUE, FALSE, FALSE, nullptr);
    vm->OnDrawOutlookPageButtonBorder(window, CDC::FromHandle(page.Dc()), pageRect, FALSE, TRUE);
    // The square around the middle where the arrow may differ: 5 pixels to each side of the
    // centre.
    CRect glyph(rect.CenterPoint(), CSize(0, 0));
    glyph.InflateRect(5, 5);
    int differ = 0;
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x)
            if (!glyph.PtInRect(CPoint(x, y)) && drawn.Pixel(x, y) != page.Pixel(x, y))
                ++differ;
    EXPECT_EQ(0, differ) << "pixels away from the glyph that a page button would not have";
}

TEST_F(OutlookBarTest, TheWindowsEdgesAsPaintedAroundABorderAndUnderALoneDownButton)
{
    CDARAGlobals& g = DARAGlobals();
    LOGBRUSH faceBrush{};
    // The colour is read from the brush itself, so the test compares with what a fill with that
    // brush would give.
    ASSERT_TRUE(::GetObjectW(static_cast<HBRUSH>(g.m_brFace.GetSafeHandle()), sizeof(faceBrush), &faceBrush));
    const COLORREF face = faceBrush.lbColor;
    // Each case decides between these two colours; if they were alike, either answer would pass.
    ASSERT_FALSE(uitest::ColorNear(face, g.m_clrShadow));
    struct Case {
        const char* name;
        int border;
        BOOL scrollButtons;
        int activePage;
        // The point depends on the client size and the button height, which are known only after
        // the layout, so a case carries a function for it. The lambdas capture nothing and so
        // convert to this plain pointer.
        CPoint (*at)(const CRect& client, int H);
        BOOL face;  // else the shadow of the window's edge
    };
    // With a client 200 wide and a border of 2, the edge is at column 196 and the border's face
    // begins at 197. In the next cases the bottom row loses the edge just when scroll buttons are
    // shown and the last page is active.
    const Case cases[] = {
        {"the edge's right column lies one pixel further in than the border", 2, FALSE, 0,
         [](const CRect& c, int) { return CPoint(c.right - 4, 2); }, FALSE},
        {"right of it, the border", 2, FALSE, 0, [](const CRect& c, int) { return CPoint(c.right - 3, 2); }, TRUE},
        {"scroll buttons, last page active: the bottom row is plain face", 0, TRUE, 2,
         [](const CRect& c, int) { return CPoint(c.left, c.bottom - 1); }, TRUE},
        {"above that row the edge stays", 0, TRUE, 2,
         [](const CRect& c, int H) { return CPoint(c.left, c.bottom - H - 2); }, FALSE},
        {"another page active: the edge runs to the bottom", 0, TRUE, 0,
         [](const CRect& c, int) { return CPoint(c.left, c.bottom - 1); }, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, MakeBar(3));
        // Plain state that the layout has to take up, which is why RecalcLayout is called before
        // painting.
        window->m_nBorderSize = c.border;
        window->ShowScrollButtons(c.scrollButtons);
        ASSERT_TRUE(window->SetActiveTab(c.activePage));
        window->RecalcLayout();
        CRect client;
        window->GetClientRect(&client);
        uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
        window->DrawWindow(CDC::FromHandle(canvas.Dc()));
        const CPoint at = c.at(client, window->GetTabRowHeight());
        const COLORREF seen = canvas.Pixel(at.x, at.y);
        EXPECT_TRUE(uitest::ColorNear(seen, c.face ? face : g.m_clrShadow))
            << uitest::DescribeColor(seen) << " at " << at.x << "," << at.y;
        // Each case makes a bar of its own, so the window of this one goes before the next is
        // created in the same frame.
        bars.back()->DestroyWindow();
    }
}

namespace {
// A look whose page buttons are white with red labels.
class RedLabelsLook : public CDARAVisualManager {
    // The visual manager is switched by runtime class, so the library has to be able to create
    // this one by itself.
    DECLARE_DYNCREATE(RedLabelsLook)
public:
    void OnFillOutlookPageButton(CWnd*, CDC* pDC, CRect rect, BOOL, BOOL, BOOL, COLORREF* pClrText) override
    {
        // Covers the whole button in white, so that the red found later can come from the label
        // only.
        pDC->FillSolidRect(rect, RGB(255, 255, 255));
        // The caller may pass null when it wants no text colour, as the test of the scroll buttons
        // does.
        if (pClrText)
            *pClrText = RGB(255, 0, 0);
    }
    // Draws no border, which keeps other colours out of the button.
    void OnDrawOutlookPageButtonBorder(CWnd*, CDC*, CRect&, BOOL, BOOL) override {}
};
IMPLEMENT_DYNCREATE(RedLabelsLook, CDARAVisualManager)
}  // namespace

// The look that fills a page button gives its label's colour.
TEST_F(OutlookBarTest, PageButtonLabelsTakeTheLooksTextColour)
{
    ASSERT_NE(nullptr, MakeBar(2));
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(RedLabelsLook));
    CRect client;
    window->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    window->DrawWindow(CDC::FromHandle(canvas.Dc()));
    // Taken back right after painting and ahead of the checks, so that the red look does not reach
    // other tests. The picture is already in the canvas.
    CDARAVisualManager::ChangeVisualManager(nullptr);
    // Page 0 is active, so this is the button of an inactive page.
    const CRect button = Button(1);
    int red = 0;
    for (int y = button.top; y < button.bottom; ++y)
        for (int x = button.left; x < button.right - 1; ++x)
            if (uitest::ColorNear(canvas.Pixel(x, y), RGB(255, 0, 0), 60))
                ++red;
    EXPECT_GT(red, 0) << "the label is drawn in the look's colour";
}

// A page chosen in code (after the first) gets the focus, as one clicked.
TEST_F(OutlookBarTest, APageChosenInCodeGetsTheFocus)
{
    ASSERT_NE(nullptr, MakeBar(3));
    ASSERT_TRUE(window->SetActiveTab(2));
    const HWND page = window->GetTabWnd(2)->GetSafeHwnd();
    // A page may hand the focus on to a window inside it, so a child of the page is accepted too.
    const HWND focus = ::GetFocus();
    EXPECT_TRUE(focus == page || ::IsChild(page, focus));
}
