// More of the popup window: the animation's steps by elapsed time, a
// right-to-left chain, resizing limits and hit codes, tearing a menu off
// into a toolbar, and pressing the button of an open menu.
#include "MenuFixture.h"

#include "officeui/docking/DARACaptionButton.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"
#include "officeui/toolbars/DARAMenuStateStore.h"
#include "officeui/toolbars/DARAShadowWnd.h"
#include "officeui/toolbars/DARATearOffMenuManager.h"
#include "tests/uisupport/UiHarness.h"
#include "tests/officeui/LookRestorer.h"
#include "FreedMemoryWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace menutest;

namespace {

// A command with a status prompt (menu_tests.rc).
constexpr UINT ID_PROMPTED = ID_FIRST + 0x50;

// The time FakeClock reports, in milliseconds. It outlives a test, so a test that installs the
// clock sets it before opening its popup.
DWORD g_now = 0;
// Time stands still until a test moves g_now, which makes the number of elapsed periods exact. It
// is a plain function because s_pfnClock is a bare function pointer.
DWORD FakeClock()
{
    return g_now;
}

// Puts the popup's static clock and right-to-left switch back after each test, before the base
// fixture cleans up, so that a test that stops at a failed ASSERT leaves neither behind.
class PopupBehaviourTest : public MenuTest {
protected:
    void TearDown() override
    {
        CDARAPopupMenu::s_pfnClock = savedClock;
        CDARAPopupMenu::s_bForceRTL = FALSE;
        MenuTest::TearDown();
    }
    // Initialised while the fixture is constructed, thus before the test body can replace the
    // clock. TearDown relies on that to have the real one.
    DWORD (*savedClock)() = CDARAPopupMenu::s_pfnClock;
};

// Makes a popup menu whose items have the ids first, first + 1 and so on, all with the same text.
// The tests hand it to a popup and do not destroy it themselves.
HMENU Numbered(int count, UINT first = ID_FIRST)
{
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < count; ++i)
        ::AppendMenuW(menu, MF_STRING, first + i, L"Item");
    return menu;
}

// A period is 15 ms and adds one row. With row height r the popup is r high at 1000, 2r at 1015
// and 5r at 1060. Ten items keep the full height above 5r, so the growth is not cut short before
// the last step.
TEST_F(PopupBehaviourTest, SlideGrowsByTheElapsedPeriods)
{
    CDARAPopupMenu::s_pfnClock = FakeClock;
    g_now = 1000;
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_SLIDE);
    CDARAPopupMenu* popup = Open(Numbered(10), 100, 100);
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(popup->IsAnimationDone());
    const int row = popup->GetMenuBar()->GetRowHeight();
    const int start = popup->GetAnimationSize().cy;
    EXPECT_EQ(start, row);
    // One tick on time: one row; a late tick that missed two periods: three rows.
    g_now += 15;
    popup->OnAnimationTimer();
    EXPECT_EQ(popup->GetAnimationSize().cy, start + row);
    // 45 ms are three periods of 15. Counted from the start it comes to the same: 60 / 15 = 4 rows
    // on top of the first.
    g_now += 45;
    popup->OnAnimationTimer();
    EXPECT_EQ(popup->GetAnimationSize().cy, start + 4 * row);
    // A very late tick finishes it: the bar shows and the popup paints normally.
    g_now += 1000;
    popup->OnAnimationTimer();
    EXPECT_TRUE(popup->IsAnimationDone());
    EXPECT_TRUE(popup->GetMenuBar()->IsWindowVisible());
    CRect window;
    // The finished size is the whole window, borders included, and not a multiple of the row
    // height: 1000 ms would be 66 periods, far more than ten items need, so the size has to be
    // capped.
    popup->GetWindowRect(&window);
    EXPECT_EQ(popup->GetAnimationSize(), window.Size());
    popup->DestroyWindow();
}

// A popup whose layout the test can run again.
class RelaidPopup : public CDARAPopupMenu {
public:
    using CDARAPopupMenu::RecalcLayout;
};

// A layout run with animation switched off must not take a slide that is still going for a
// finished one. In the middle of a slide the window keeps its height although an item was added;
// once the slide has ended, the same layout makes the window taller.
TEST_F(PopupBehaviourTest, ALayoutWhileAnimationIsSwitchedOffMidSlideLeavesTheWindowAlone)
{
    struct Case {
        bool finishFirst;  // the slide has ended before the layout
        bool grows;
    };
    const Case cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finishFirst);
        CDARAPopupMenu::s_pfnClock = FakeClock;
        g_now = 1000;
        CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_SLIDE);
        auto* popup = new RelaidPopup;
        ASSERT_TRUE(popup->Create(frame, 100, 100, Numbered(5), FALSE, TRUE));
        ASSERT_FALSE(popup->IsAnimationDone());
        if (c.finishFirst) {
            g_now += 1000;
            popup->OnAnimationTimer();
            ASSERT_TRUE(popup->IsAnimationDone());
        }
        // Measured after the optional finishing tick, so the comparison shows the effect of the
        // layout alone.
        CRect before;
        popup->GetWindowRect(&before);
        // As while Right opens the next menu: animation off for a moment.
        CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
        // One more item needs one more row, so a layout that sizes the window shows up in its
        // height.
        popup->InsertItem(CDARAToolbarMenuButton(ID_FIRST + 9, nullptr, -1, L"More"));
        popup->RecalcLayout();
        CRect after;
        popup->GetWindowRect(&after);
        EXPECT_EQ(after.Height() > before.Height(), c.grows);
        popup->DestroyWindow();
    }
}

// The level rises by 10 with each 15 ms tick. After ten ticks it is 100, which is not yet the end;
// the eleventh takes it past 100 and finishes the fade, hence 11 ticks.
TEST_F(PopupBehaviourTest, FadeEndsAfterTenTicks)
{
    CDARAPopupMenu::s_pfnClock = FakeClock;
    g_now = 0;
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_FADE);
    CDARAPopupMenu* popup = Open(Numbered(3), 100, 100);
    ASSERT_NE(popup, nullptr);
    int ticks = 0;
    // The limit of 50 keeps a fade that never ends from hanging the run: the loop stops and the
    // count below fails.
    while (!popup->IsAnimationDone() && ticks < 50) {
        g_now += 15;
        popup->OnAnimationTimer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 11);  // 10, 20 ... 100, then above 100
    popup->DestroyWindow();
}

TEST_F(PopupBehaviourTest, RightToLeftChainOpensToTheLeft)
{
    // Set before the popup is created, so that it opens mirrored. TearDown clears it again.
    CDARAPopupMenu::s_bForceRTL = TRUE;
    HMENU menu = MakeMenu({{L"&More", kSub}, {L"Inner", ID_FIRST + 9}, {nullptr, kEnd}});
    // Opened at x = 400 to leave the sub-menu room on the left side.
    CDARAPopupMenu* popup = Open(menu, 400, 100);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsRightToLeft());
    EXPECT_TRUE(popup->IsAnimationDone());  // a mirrored popup does not animate
    // Home highlights the first item, the one that holds the sub-menu, so that the arrow key has
    // something to open.
    popup->SendMessage(WM_KEYDOWN, VK_HOME);
    // Left opens the sub-menu in a right-to-left popup.
    popup->SendMessage(WM_KEYDOWN, VK_LEFT);
    CDARAPopupMenu* sub = Deepest(popup);
    ASSERT_NE(sub, popup);
    EXPECT_EQ(sub->GetDirection(), DARA_POPUP_LEFT);
    CRect outer, inner;
    popup->GetWindowRect(&outer);
    sub->GetWindowRect(&inner);
    // The sub-menu may cover at most one pixel of its parent's left edge: with the parent at 400,
    // its right edge is 401 or less.
    EXPECT_LE(inner.right, outer.left + 1);
    popup->DestroyWindow();
}

// Left closes the sub-menu and moves the parent's highlight up from the opener. In the first case
// it goes from 2 past the disabled 1 to 0. In the second it wraps from 0 to the bottom, passes the
// disabled 3 and the separator 2, and stops at 1.
TEST_F(PopupBehaviourTest, LeftInASubMenuHighlightsTheNearestEnabledItemAbove)
{
    struct Case {
        const wchar_t* name;
        // A function rather than a finished menu, so each menu is made only when its case runs and
        // none is left over if an earlier case stops the test.
        HMENU (*make)();  // the sub-menu's opener is "&Sub"
        int expected;     // hot index of the parent menu after Left
    };
    const Case cases[] = {
        {L"a disabled item is passed over",
         [] {
             return MakeMenu({{L"&Above", ID_FIRST},
                              {L"&Grey", ID_FIRST + 0x200, MF_GRAYED},
                              {L"&Sub", kSub},
                              {L"Inner", ID_FIRST + 9},
                              {nullptr, kEnd}});
         },
         0},
        {L"wrapping round to the bottom",
         [] {
             return MakeMenu({{L"&Sub", kSub},
                              {L"Inner", ID_FIRST + 9},
                              {nullptr, kEnd},
                              {L"&Below", ID_FIRST},
                              {nullptr, 0},
                              {L"&Grey", ID_FIRST + 0x200, MF_GRAYED}});
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAPopupMenu* popup = Open(c.make(), 100, 100);
        ASSERT_NE(popup, nullptr);
        CDARAPopupMenuBar* bar = popup->GetMenuBar();
        // The opener's index differs between the cases, so it is looked up by the id that sub-menu
        // items carry. Each menu has just one such item.
        int sub = -1;
        for (int i = 0; i < bar->GetCount(); ++i) {
            if (bar->GetButton(i)->m_nID == DARA_MENU_SUBMENU_ID)
                sub = i;
        }
        ASSERT_GE(sub, 0);
        bar->HighlightItem(sub);
        popup->SendMessage(WM_KEYDOWN, VK_RIGHT);
        CDARAPopupMenu* opened = Deepest(popup);
        ASSERT_NE(opened, popup);
        // The handle is taken while the popup is open. After Left the object must not be used any
        // more, but IsWindow can still be asked about the handle.
        const HWND openedWnd = opened->GetSafeHwnd();
        opened->SendMessage(WM_KEYDOWN, VK_LEFT);
        EXPECT_FALSE(::IsWindow(openedWnd));
        EXPECT_EQ(bar->GetHotIndex(), c.expected);
        EXPECT_FALSE(bar->GetButton(bar->GetHotIndex())->m_nStyle & DARA_TBBS_DISABLED);
        popup->DestroyWindow();
    }
}

// A minimum width above 0 lets the user size both ways: the bar's right end is then a corner grip
// and the rest is plain client area. A minimum width of 0 means height only, and the whole bar
// answers as a bottom edge.
TEST_F(PopupBehaviourTest, ResizeBarAndItsHitCodes)
{
    struct Case {
        CSize minimum;
        BOOL resizable;
        LRESULT corner;  // at the bar's right end
        LRESULT middle;  // in the middle of the bar
    };
    const Case cases[] = {
        {CSize(100, 50), TRUE, HTBOTTOMRIGHT, HTCLIENT},
        {CSize(0, 50), TRUE, HTBOTTOM, HTBOTTOM},
    };
    for (const Case& c : cases) {
        auto* popup = new CDARAPopupMenu;
        // Enabled before Create, so that the window is laid out with its resize bar from the
        // start.
        popup->EnableResize(c.minimum);
        ASSERT_TRUE(popup->Create(frame, 100, 100, Numbered(4), FALSE, TRUE));
        CRect window;
        popup->GetWindowRect(&window);
        const int b = popup->GetBorderSize();
        // Two pixels inside the border on both sides, which lies within the bar at the bottom of
        // the window. WM_NCHITTEST takes screen coordinates, so the window rectangle can be used
        // as it is.
        const CPoint corner(window.right - b - 2, window.bottom - b - 2);
        const CPoint middle(window.CenterPoint().x, window.bottom - b - 2);
        EXPECT_EQ(popup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), c.corner) << c.minimum.cx;
        EXPECT_EQ(popup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(middle.x, middle.y)), c.middle) << c.minimum.cx;
        popup->DestroyWindow();
    }
}

// Records what the popup asks of the look for its resize bar.
class ResizeBarLook : public CDARAVisualManager {
    // The test picks the look by its runtime class, so the class must be one that can be created
    // dynamically.
    DECLARE_DYNCREATE(ResizeBarLook)
public:
    void OnDrawMenuResizeBar(CDC* pDC, CRect rect, int nResizeFlags) override
    {
        s_rect = rect;
        s_flags = nResizeFlags;
        // The base look still has to paint, because the test reads the bar's colour back from the
        // bitmap.
        CDARAVisualManager::OnDrawMenuResizeBar(pDC, rect, nResizeFlags);
    }
    // Static because the test names only the class of the look and never holds the object that
    // does the drawing.
    static CRect s_rect;
    static int s_flags;
};
IMPLEMENT_DYNCREATE(ResizeBarLook, CDARAVisualManager)
CRect ResizeBarLook::s_rect;
// Outside the range 0 to 3 that the test expects, so a look that was never asked is told apart
// from a bar of kind 0.
int ResizeBarLook::s_flags = -1;

// The flags are a sum: 1 when the width can change too, 2 when the bar is at the top. A minimum of
// (100, 50) near the bottom gives 1 + 2 = 3, and (0, 50) with room below gives 0.
TEST_F(PopupBehaviourTest, ResizeBarIsTheLooksWithItsKind)
{
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    struct Case {
        CSize minimum;
        bool nearBottom;  // no room below: the bar moves to the top
        int flags;
    };
    const Case cases[] = {
        {CSize(100, 50), false, 1},
        {CSize(0, 50), false, 0},
        {CSize(100, 50), true, 3},
        {CSize(0, 50), true, 2},
    };
    const LookRestorer restoreLook(RUNTIME_CLASS(ResizeBarLook));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto* popup = new CDARAPopupMenu;
        popup->EnableResize(c.minimum);
        // Five pixels above the end of the work area cannot hold four items, so the popup has to
        // open upwards. With the area ending at 1040, y is 1035.
        const int y = c.nearBottom ? work.bottom - 5 : work.top + 10;
        ASSERT_TRUE(popup->Create(frame, work.left + 100, y, Numbered(4), FALSE, TRUE));
        CRect client;
        popup->GetClientRect(&client);
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        // A new memory DC holds a single monochrome pixel. Without a colour bitmap of the client's
        // size selected, GetPixel could not read the bar's colour.
        CBitmap bitmap;
        bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr);
        CBitmap* old = memory.SelectObject(&bitmap);
        // Reset after Create, so the value checked comes from the DrawMenu call below and not from
        // a paint while the window was opening.
        ResizeBarLook::s_flags = -1;
        popup->DrawMenu(&memory);
        EXPECT_EQ(c.flags, ResizeBarLook::s_flags);
        const int b = popup->GetBorderSize();
        const CRect bar = ResizeBarLook::s_rect;
        EXPECT_GT(bar.Height(), 0);
        if (c.nearBottom) {
            EXPECT_EQ(b, bar.top);
        } else {
            EXPECT_GT(bar.top, client.top + b);
        }
        // The base look paints it in the bar face.
        EXPECT_EQ(DARAGlobals().m_clrBarFace, memory.GetPixel(bar.CenterPoint()));
        // The bitmap must be out of the DC before its object is destroyed, as GDI does not delete
        // a bitmap that is still selected.
        memory.SelectObject(old);
        popup->DestroyWindow();
    }
}

// Seven menu entries become five buttons: the recent file and the system command drop out, and the
// separators left over still stand between Cut, Copy and the sub-menu.
TEST_F(PopupBehaviourTest, TearOffBarHasTheMenusCommands)
{
    // The popup reaches the manager through the installed pointer. The id range given here holds
    // the 0xE900 passed to CreateTearOffBar below.
    CDARATearOffMenuManager manager(0xE900, 0xE90F);
    DARASetTearOffMenuManager(&manager);
    HMENU sub = MakeMenu({{L"Deep", ID_FIRST + 5}});
    HMENU menu = MakeMenu({{L"&Cut", ID_FIRST},
                           {nullptr, 0},
                           {L"&1 recent.txt", 57616},
                           {L"&Close", SC_CLOSE},
                           {L"&Copy\tCtrl+C", ID_FIRST + 1},
                           {nullptr, 0}});
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"&More\tx");
    auto* popup = new CDARAPopupMenu;
    ASSERT_TRUE(popup->Create(frame, 100, 100, menu, FALSE, TRUE));
    CDARAToolBar* bar = popup->CreateTearOffBar(frame, 0xE900, L"Edit");
    ASSERT_NE(bar, nullptr);
    std::vector<UINT> ids;
    for (int i = 0; i < bar->GetCount(); ++i)
        ids.push_back(bar->GetButton(i)->IsSeparator() ? 0 : bar->GetButton(i)->m_nID);
    // No recent-file or system command; the last separator stays out; the sub-menu comes along.
    EXPECT_EQ(ids, (std::vector<UINT>{ID_FIRST, 0, ID_FIRST + 1, 0, DARA_MENU_SUBMENU_ID}));
    // The text after the tab, where a menu shows the shortcut, is cut off: "&More\tx" becomes
    // "&More".
    EXPECT_EQ(bar->GetButton(4)->m_strText, L"&More");
    CString name;
    bar->GetWindowText(name);
    EXPECT_EQ(name, L"Edit");
    // The bar belongs to the caller. DestroyWindow ends only its window, and the delete that
    // follows frees the object.
    bar->DestroyWindow();
    delete bar;
    popup->DestroyWindow();
    // The manager is a local variable, so it has to be uninstalled before the test returns or the
    // global pointer would outlive it.
    DARASetTearOffMenuManager(nullptr);
}

TEST_F(PopupBehaviourTest, TearOffBarHasItsTooltip)
{
    CDARAToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE814));
    toolbar.SetWindowPos(nullptr, 0, 0, 300, 26, SWP_NOZORDER);
    CDARAToolbarMenuButton* button =
        AddMenuButton(toolbar, MakeMenu({{L"&One", ID_FIRST}, {L"&Two", ID_FIRST + 1}}), L"&Menu", 0xE901);
    ASSERT_TRUE(button->OpenPopupMenu(&toolbar));
    CDARAPopupMenu* popup = button->GetPopupMenu();
    // The tooltip that has a tool of the popup window itself (the items'
    // tooltips belong to its bar).
    struct Find {
        // Carries data into and out of the enumeration callback, which is a plain function pointer
        // and can capture nothing. The popup handle goes in; the tooltip window and a copy of its
        // tool come out.
        HWND popup, tip = nullptr;
        wchar_t text[128] = {};
        TOOLINFOW info = {};
    } find{popup->GetSafeHwnd()};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* f = reinterpret_cast<Find*>(lp);
            wchar_t cls[64] = {};
            ::GetClassNameW(hwnd, cls, 64);
            if (::lstrcmpiW(cls, TOOLTIPS_CLASSW) != 0)
                return TRUE;
            const int count = static_cast<int>(::SendMessageW(hwnd, TTM_GETTOOLCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                TOOLINFOW info = {};
                info.cbSize = sizeof(info);
                // The control copies the tool's text into this buffer. It lies in the Find object,
                // so the pointer in the saved copy of the tool stays valid after the callback
                // returns.
                info.lpszText = f->text;
                if (::SendMessageW(hwnd, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info)) && info.hwnd == f->popup) {
                    // A second matching tool is reported here rather than silently replacing the
                    // first.
                    EXPECT_EQ(f->tip, nullptr) << "one tool over the tear-off bar";
                    f->tip = hwnd;
                    f->info = info;
                }
            }
            // The search goes on after a match, since only a look at all the thread's windows can
            // show that there is no second tool.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    ASSERT_NE(find.tip, nullptr) << "the tear-off bar has a tooltip";
    const TOOLINFOW& info = find.info;
    EXPECT_EQ(info.uId, 1u);
    // The tool lies over the tear-off bar and nothing else.
    CRect tool(info.rect);
    // The tool's rectangle is in the popup's client coordinates and HitTest wants screen points,
    // hence the conversions. For a tool from y = 2 to 12 the points are at 7, inside it, and at
    // 14, two pixels under it.
    CPoint inside = tool.CenterPoint(), below(tool.CenterPoint().x, tool.bottom + 2);
    popup->ClientToScreen(&inside);
    popup->ClientToScreen(&below);
    EXPECT_EQ(popup->HitTest(inside), 5);
    EXPECT_NE(popup->HitTest(below), 5);
    EXPECT_EQ(tool.Height(), 10);
    wchar_t shown[128] = {};
    // The text is asked for again by owner window and id, the pair by which a tooltip control
    // knows a tool. This gets what it would show for that tool.
    TOOLINFOW query = {};
    query.cbSize = sizeof(query);
    query.hwnd = info.hwnd;
    query.uId = info.uId;
    query.lpszText = shown;
    ::SendMessageW(find.tip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&query));
    EXPECT_STREQ(shown, L"Drag to make this menu float");
    popup->DestroyWindow();
    toolbar.DestroyWindow();
}

// OnClick returns TRUE both when it opens the menu and when a second press closes it. FALSE means
// the press was not used for a menu, as on the command part of the split button.
TEST_F(PopupBehaviourTest, PressingAnOpenMenuButtonClosesIt)
{
    CDARAToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE806));
    HMENU menu = MakeMenu({{L"A", ID_FIRST}});
    // The button must take over the menu's items in its constructor, because the handle is
    // destroyed in the next statement.
    auto* button = new CDARAToolbarMenuButton(0, menu, -1, L"&Menu");
    ::DestroyMenu(menu);
    toolbar.InsertButton(button);
    toolbar.AdjustLocations();
    ASSERT_TRUE(button->OnClick(&toolbar, FALSE));
    ASSERT_TRUE(button->IsPopupOpen());
    const HWND popup = button->GetPopupMenu()->GetSafeHwnd();
    EXPECT_TRUE(button->OnClick(&toolbar, FALSE));
    EXPECT_FALSE(button->IsPopupOpen());
    EXPECT_FALSE(::IsWindow(popup));
    // A split button: a press on its command part runs the command, no menu.
    HMENU more = MakeMenu({{L"B", ID_FIRST + 1}});
    // Unlike the first button, whose id is 0, this one has a command of its own as well as a menu,
    // which is what makes it a split button.
    auto* split = new CDARAToolbarMenuButton(ID_FIRST + 2, more, -1, L"&Split");
    ::DestroyMenu(more);
    toolbar.InsertButton(split);
    toolbar.AdjustLocations();
    ::SetCursorPos(-1000, -1000);  // nowhere near the arrow
    EXPECT_FALSE(split->OnClick(&toolbar, FALSE));
    EXPECT_FALSE(split->IsPopupOpen());
    toolbar.DestroyWindow();
}

}  // namespace

namespace {

class LayeredPopup : public CDARAPopupMenu {
public:
    // Forces the shadow that is a window of its own, in place of one drawn inside the popup.
    BOOL UsesLayeredShadow() const override { return TRUE; }
};

TEST_F(PopupBehaviourTest, LayeredShadowFollowsThePopup)
{
    // Shadows are switched on before the popup is created, since it makes its shadow window as it
    // opens.
    CDARAMenuBar::EnableMenuShadows(TRUE);
    if (!DARAGlobals().m_bIsLayeredSupported)
        GTEST_SKIP() << "no layered windows";
    auto* popup = new LayeredPopup;
    ASSERT_TRUE(popup->Create(frame, 100, 100, Numbered(3), FALSE, TRUE));
    CDARAShadowWnd* shadow = popup->GetShadowWnd();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(popup->GetShadowDepth(), 0);  // the window draws it instead
    CRect owner, rect;
    popup->GetWindowRect(&owner);
    shadow->GetWindowRect(&rect);
    const int depth = shadow->GetDepth();
    // The shadow is as large as the popup and lies moved right and down by its depth. With a depth
    // of 4, a popup at (100, 100, 200, 180) has its shadow at (104, 104, 204, 184).
    EXPECT_EQ(rect, CRect(owner.left + depth, owner.top + depth, owner.right + depth, owner.bottom + depth));
    EXPECT_TRUE(shadow->IsWindowVisible());
    popup->SetShadowTransparency(100);
    EXPECT_EQ(shadow->GetTransparency(), 100);
    // Only the handle can be tested afterwards, because the shadow goes away together with the
    // popup that owns it.
    const HWND shadowWnd = shadow->GetSafeHwnd();
    popup->DestroyWindow();
    EXPECT_FALSE(::IsWindow(shadowWnd));
}

// Records what the shadow shows while the resize loop dispatches its message.
class ShadowWitness : public CWnd {
public:
    CDARAShadowWnd* shadow = nullptr;
    // -1 until the message arrives, then 0 for hidden or 1 for visible. A message that was never
    // dispatched can thus not pass for a hidden shadow.
    int seen = -1;
    static constexpr UINT kLook = WM_APP + 7;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kLook)
            seen = shadow->IsWindowVisible() ? 1 : 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(PopupBehaviourTest, ShadowStepsAsideWhileTheUserResizes)
{
    CDARAMenuBar::EnableMenuShadows(TRUE);
    if (!DARAGlobals().m_bIsLayeredSupported)
        GTEST_SKIP() << "no layered windows";
    auto* popup = new LayeredPopup;
    popup->EnableVertResize(40);
    ASSERT_TRUE(popup->Create(frame, 100, 100, Numbered(3), FALSE, TRUE));
    CDARAShadowWnd* shadow = popup->GetShadowWnd();
    ASSERT_NE(shadow, nullptr);
    ASSERT_TRUE(shadow->IsWindowVisible());
    ShadowWitness witness;
    witness.shadow = shadow;
    ASSERT_TRUE(witness.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    // The loop dispatches the witness's message, then the button comes up.
    witness.PostMessage(ShadowWitness::kLook);
    // Both messages are queued before TrackResize starts, because it runs its own loop and comes
    // back only when the button is up. Posted messages keep their order, so the witness looks
    // while the resize is still going on.
    popup->PostMessage(WM_LBUTTONUP);
    EXPECT_TRUE(popup->TrackResize());
    EXPECT_EQ(witness.seen, 0) << "hidden while resizing";
    EXPECT_TRUE(shadow->IsWindowVisible()) << "back when the button is up";
    CRect owner, rect;
    popup->GetWindowRect(&owner);
    shadow->GetWindowRect(&rect);
    const int depth = shadow->GetDepth();
    // The shadow must fit the popup as it is after the resize, so the rectangle is read anew and
    // not taken from before.
    EXPECT_EQ(rect, CRect(owner.left + depth, owner.top + depth, owner.right + depth, owner.bottom + depth));
    witness.DestroyWindow();
    popup->DestroyWindow();
}

// The user drags the popup's resize bar to the point; the loop sees the
// move, then the button coming up.
void DragResizeBarTo(CDARAPopupMenu* popup, CPoint screen)
{
    ::SetCursorPos(screen.x, screen.y);
    // The message carries no position, so the new size can only come from the cursor, which has to
    // be moved first.
    popup->PostMessage(WM_MOUSEMOVE);
    popup->PostMessage(WM_LBUTTONUP);
    EXPECT_TRUE(popup->TrackResize());
}

// With a border of 2 and the popup's top at 500, the cursor goes to 470 and the new top is 470 - 9
// - 2 - 1 = 458. The bottom moves from 595 to 592, so the window grows upwards by 39 pixels.
TEST_F(PopupBehaviourTest, DraggingTheTopResizeBarKeepsTheBottomEdge)
{
    // No room below the point: the popup opens above it, its bar on top.
    auto* popup = new CDARAPopupMenu;
    popup->EnableVertResize(40);
    ASSERT_TRUE(popup->Create(frame, 100, 595, Numbered(3), FALSE, TRUE));
    CRect before;
    popup->GetWindowRect(&before);
    ASSERT_EQ(before.bottom, 595);
    const int b = popup->GetBorderSize();
    const int cursorY = before.top - 30;
    DragResizeBarTo(popup, CPoint(before.CenterPoint().x, cursorY));
    CRect after;
    popup->GetWindowRect(&after);
    // The 9-pixel bar stays above the cursor; the bottom barely moves.
    EXPECT_EQ(after.top, cursorY - 9 - b - 1);
    EXPECT_EQ(after.bottom, before.bottom - b - 1);
    // EnableVertResize allows height changes only, so the width stays whatever the cursor's x is.
    EXPECT_EQ(after.Width(), before.Width());
    popup->DestroyWindow();
}

TEST_F(PopupBehaviourTest, AMenuOverItsMaximumHeightStillScrollsAfterTheUserResizesIt)
{
    auto* popup = new CDARAPopupMenu;
    // Set before Create, as the first layout already has to cut the twenty items down to 100
    // pixels and show the scroll buttons.
    popup->m_nMaxHeight = 100;
    popup->EnableVertResize(40);
    ASSERT_TRUE(popup->Create(frame, 100, 50, Numbered(20), FALSE, TRUE));
    ASSERT_TRUE(popup->IsTooTall());
    CRect before;
    popup->GetWindowRect(&before);
    DragResizeBarTo(popup, CPoint(before.CenterPoint().x, before.top + 150));
    CRect after;
    popup->GetWindowRect(&after);
    // The cursor marks the upper edge of the bar, whose 9 pixels are added: 150 + 9 = 159. The
    // user may thus go beyond m_nMaxHeight, yet 159 pixels still cannot hold twenty rows.
    EXPECT_EQ(after.Height(), 150 + 9);
    EXPECT_TRUE(popup->IsTooTall());
    // The items end above the down scroll button, which sits on the resize bar.
    CRect client, items;
    popup->GetClientRect(&client);
    popup->ClientToScreen(&client);
    popup->GetMenuBar()->GetWindowRect(&items);
    const int b = popup->GetBorderSize();
    // Strictly less, because the down button needs room between the items and the bar. With the
    // client ending at 209 and a border of 2, the bar begins at 198 and the items must stop above
    // that.
    EXPECT_LT(items.bottom, client.bottom - b - 9);
    EXPECT_TRUE(popup->CanScrollDown());
    popup->DestroyWindow();
}

}  // namespace

#include "officeui/toolbars/DARAUserTools.h"

namespace {

TEST_F(PopupBehaviourTest, ToolsTakeThePlaceholdersPlace)
{
    constexpr UINT kPlaceholder = ID_FIRST + 0x40;
    // The first argument is the menu command the tools replace; the other two bound the ids handed
    // to new tools, here 16 of them.
    CDARAUserToolsManager tools(kPlaceholder, ID_FIRST + 0x50, ID_FIRST + 0x5F);
    tools.m_bSeparators = TRUE;
    DARASetUserToolsManager(&tools);
    // Lists the popup's items in order, with 0 for a separator, so one comparison covers tools,
    // separators and places.
    auto ids = [](CDARAPopupMenu* popup) {
        std::vector<UINT> list;
        for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
            CDARAToolbarButton* b = popup->GetMenuBar()->GetButton(i);
            list.push_back(b->IsSeparator() ? 0 : b->m_nID);
        }
        return list;
    };
    // Builds a fresh menu on each call, so the popup shows the tools that exist at that moment.
    auto open = [&]() {
        return Open(MakeMenu({{L"&Before", ID_FIRST}, {nullptr, 0}, {L"Tools", kPlaceholder}, {L"&After", ID_FIRST + 1}}),
                    100, 100);
    };
    // No tools: the placeholder goes, and no separator is left doubled or trailing.
    CDARAPopupMenu* none = open();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(ids(none), (std::vector<UINT>{ID_FIRST, 0, ID_FIRST + 1}));
    none->DestroyWindow();

    CDARAUserTool* notepad = tools.CreateNewTool();
    ASSERT_NE(notepad, nullptr);
    notepad->m_strLabel = L"&Notepad";
    CDARAUserTool* calc = tools.CreateNewTool();
    calc->m_strLabel = L"&Calculator";
    CDARAPopupMenu* two = open();
    ASSERT_NE(two, nullptr);
    // Separators round the tools, the one before them merged with the menu's own.
    EXPECT_EQ(ids(two), (std::vector<UINT>{ID_FIRST, 0, notepad->m_uiCmdId, calc->m_uiCmdId, 0, ID_FIRST + 1}));
    EXPECT_EQ(two->GetMenuItem(2)->m_strText, L"&Notepad");
    two->DestroyWindow();
    // The manager is local to the test, so the global pointer is cleared before it goes.
    DARASetUserToolsManager(nullptr);
}

}  // namespace

#include "officeui/toolbars/DARACommandImageMap.h"

namespace {

// The half of an item the point is in decides the index: the upper half inserts before the item,
// the lower half after it. Three items thus give the positions 0 to 3, and points above or below
// the items take the nearest end.
TEST_F(PopupBehaviourTest, DropPositionsBetweenItems)
{
    CDARAPopupMenu* popup = Open(Numbered(3), 100, 100);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    const CRect first = bar->GetButton(0)->m_rect;
    const CRect last = bar->GetButton(2)->m_rect;
    struct Case {
        int y;
        int index;
        // 0 stands for the bottom of the client area, which is filled in when the case is checked.
        int markerMiddle;
    };
    const Case cases[] = {
        {-5, 0, first.top},                       // above: the first item's top
        {first.top + 2, 0, first.top},            // nearer the top
        {first.bottom - 2, 1, first.bottom},      // nearer the bottom
        {last.bottom - 1, 3, last.bottom},        // the last item's lower half
        {last.bottom + 30, 3, 0},                 // past the items: the client bottom
    };
    CRect client;
    bar->GetClientRect(&client);
    for (const Case& c : cases) {
        CRect mark;
        EXPECT_EQ(bar->FindDropIndex(CPoint(5, c.y), mark), c.index) << c.y;
        // The mark is six pixels high and centred on the boundary: for a boundary at y = 24 it
        // reaches from 21 to 27.
        EXPECT_EQ(mark.Height(), 6) << c.y;
        EXPECT_EQ(mark.CenterPoint().y, c.markerMiddle ? c.markerMiddle : client.bottom) << c.y;
    }
    popup->DestroyWindow();
}

// Cancels the dialog a modal loop of this thread shows (run from a thread
// timer), counting it.
int s_dialogsCancelled = 0;
// Called for each window of the thread. Returning FALSE after the first visible dialog stops the
// enumeration, so a timer tick counts one dialog at most. The cancel is posted, so the dialog's
// own loop handles it once this callback has returned.
BOOL CALLBACK CancelDialog(HWND hwnd, LPARAM)
{
    wchar_t name[16] = {};
    ::GetClassNameW(hwnd, name, 16);
    if (::IsWindowVisible(hwnd) && wcscmp(name, L"#32770") == 0) {
        ::PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
        ++s_dialogsCancelled;
        return FALSE;
    }
    return TRUE;
}
// A timer without a window is served by whatever message loop the thread is running, so it also
// fires inside the dialog's modal loop while the test is blocked.
void CALLBACK CancelDialogTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), CancelDialog, 0);
}

TEST_F(PopupBehaviourTest, TextOnlyAndImageAndTextInMenus)
{
    // Gives the second item an image before the menu opens. The third has none, and that
    // difference decides later whether the dialog appears.
    GetCommandImageMap().SetImage(ID_FIRST + 1, 2, FALSE);
    CDARAPopupMenu* popup = Open(Numbered(3), 100, 100);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    // The customizing commands act on the highlighted item, so the highlight chooses which
    // command's style changes.
    bar->HighlightItem(1);
    bar->SendMessage(WM_COMMAND, CDARAPopupMenuBar::kCmdTextOnly);
    EXPECT_TRUE(GetCommandImageMap().IsMenuTextOnly(ID_FIRST + 1));
    // A menu holding the three style commands, for the bar to set their states by the highlighted
    // item, which is text-only at this point.
    CMenu menu;
    menu.CreatePopupMenu();
    for (UINT id : {CDARAPopupMenuBar::kCmdDefaultStyle, CDARAPopupMenuBar::kCmdTextOnly,
                    CDARAPopupMenuBar::kCmdImageAndText})
        menu.AppendMenu(MF_STRING, id, L"x");
    bar->EnableCustomizeMenuItems(&menu);
    EXPECT_TRUE(menu.GetMenuState(CDARAPopupMenuBar::kCmdDefaultStyle, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(CDARAPopupMenuBar::kCmdTextOnly, MF_BYCOMMAND) & MF_CHECKED);
    bar->SendMessage(WM_COMMAND, CDARAPopupMenuBar::kCmdImageAndText);
    EXPECT_FALSE(GetCommandImageMap().IsMenuTextOnly(ID_FIRST + 1));
    // An item without any image gets the dialog that chooses one first;
    // cancelled, it keeps its text-only style.
    bar->HighlightItem(2);
    bar->SendMessage(WM_COMMAND, CDARAPopupMenuBar::kCmdTextOnly);
    s_dialogsCancelled = 0;
    // The timer has to run before the command is sent: SendMessage returns only after the dialog
    // has closed, so nothing later in the test could cancel it.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, CancelDialogTimer);
    bar->SendMessage(WM_COMMAND, CDARAPopupMenuBar::kCmdImageAndText);
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(s_dialogsCancelled, 1) << "the appearance dialog was shown";
    EXPECT_TRUE(GetCommandImageMap().IsMenuTextOnly(ID_FIRST + 2));
    popup->DestroyWindow();
    // The image map is shared by the whole program, so the styles and the image set here must not
    // reach other tests.
    GetCommandImageMap().RemoveAll();
}

}  // namespace

namespace {

class ListPopup : public CDARAPopupMenu {
public:
    // List mode is set in the constructor, so that Create already lays the popup out as a list
    // with a scroll bar.
    ListPopup() { m_bListMode = TRUE; }
    void OnItemChosen(UINT uiCmd) override { m_chosen.push_back(uiCmd); }
    void OnHighlightChanged(int iIndex) override { m_highlights.push_back(iIndex); }
    // A reference to the static list, so the handler writes straight into the record that outlives
    // the popup.
    std::vector<UINT>& m_chosen = s_chosen;
    std::vector<int> m_highlights;
    // Choosing an item closes the popup, so the choice is kept outside the object, where the test
    // can still read it.
    static std::vector<UINT> s_chosen;
};
std::vector<UINT> ListPopup::s_chosen;

// The first Down highlights item 0, and Page Down moves on by a full page: with 8 rows a page the
// hot index becomes 8. The arrow keys stop at the ends, while the scroll bar moves only the
// offset, one item for each line.
TEST_F(PopupBehaviourTest, ListModePagesWithAScrollBar)
{
    // A work area 200 pixels high cannot hold thirty rows, so the list has to scroll whatever the
    // size of the real screen.
    CDARAPopupMenu::s_rectWorkAreaOverride = CRect(0, 0, 800, 200);
    ListPopup::s_chosen.clear();
    auto* popup = new ListPopup;
    ASSERT_TRUE(popup->Create(frame, 100, 0, Numbered(30), FALSE, TRUE));
    ASSERT_TRUE(popup->IsTooTall());
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    ASSERT_GT(bar->m_nRowsPerPage, 1);
    const HWND scrollWnd = ::FindWindowExW(popup->GetSafeHwnd(), nullptr, L"ScrollBar", nullptr);
    ASSERT_NE(scrollWnd, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(scrollWnd), 1);
    popup->SendMessage(WM_KEYDOWN, VK_DOWN);
    popup->SendMessage(WM_KEYDOWN, VK_NEXT);
    EXPECT_EQ(bar->GetHotIndex(), bar->m_nRowsPerPage);
    // The list does not wrap: Up on the first item stays there.
    popup->SendMessage(WM_KEYDOWN, VK_HOME);
    popup->SendMessage(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(bar->GetHotIndex(), 0);
    // The scroll bar moves the list.
    popup->SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(scrollWnd));
    EXPECT_EQ(bar->GetOffset(), 1);
    popup->SendMessage(WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(scrollWnd));
    EXPECT_EQ(bar->GetOffset(), 0);
    // A chosen item goes to the popup, not to the frame.
    popup->SendMessage(WM_KEYDOWN, VK_RETURN);
    // The choice reaches the popup through the message queue, so pending messages have to run
    // before the record is read.
    uitest::PumpPending();
    EXPECT_EQ(ListPopup::s_chosen, std::vector<UINT>{ID_FIRST});
    EXPECT_TRUE(frame->m_commands.empty());
}

}  // namespace

// A look that draws scroll bars itself and records the bars whose thumb it drew.
class ScrollBarLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(ScrollBarLook)
public:
    // Makes the scroll bar hand its drawing to the look, so that the thumb function below is
    // called at all.
    BOOL DrawsScrollBars() const override { return TRUE; }
    void OnDrawScrollBarThumb(CDC*, CDARAScrollBar* pBar, CRect, BOOL, BOOL, BOOL, BOOL) override
    {
        // Only the handle is noted and nothing is painted. A handle can still be compared when the
        // scroll bar object no longer exists.
        s_thumbsOf.push_back(pBar->GetSafeHwnd());
    }
    static std::vector<HWND> s_thumbsOf;
};
IMPLEMENT_DYNCREATE(ScrollBarLook, CDARAVisualManager)
std::vector<HWND> ScrollBarLook::s_thumbsOf;

namespace {

TEST_F(PopupBehaviourTest, ListModeScrollBarIsDrawnByTheLook)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(ScrollBarLook));
    CDARAPopupMenu::s_rectWorkAreaOverride = CRect(0, 0, 800, 200);
    auto* popup = new ListPopup;
    ASSERT_TRUE(popup->Create(frame, 100, 0, Numbered(30), FALSE, TRUE));
    const HWND scrollWnd = ::FindWindowExW(popup->GetSafeHwnd(), nullptr, L"ScrollBar", nullptr);
    ASSERT_NE(scrollWnd, nullptr);
    // Forgets what was drawn while the popup opened. RDW_UPDATENOW then paints before the call
    // returns, so an entry found afterwards comes from this redraw.
    ScrollBarLook::s_thumbsOf.clear();
    ::RedrawWindow(scrollWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_NE(std::find(ScrollBarLook::s_thumbsOf.begin(), ScrollBarLook::s_thumbsOf.end(), scrollWnd),
              ScrollBarLook::s_thumbsOf.end());
    popup->DestroyWindow();
}

}  // namespace

#include "officeui/controls/DARADialog.h"
#include "officeui/controls/DARADialogLook.h"

#include "DialogTemplates.h"

namespace {

// A popup created with a dialog as its owner registers as the active menu, and must take itself
// out again when it closes, or the look would keep a pointer to a menu that is gone.
TEST_F(PopupBehaviourTest, OwnerDialogKnowsItsOpenMenu)
{
    std::vector<WORD> dialogTemplate = BuildTemplate(WS_POPUP | WS_VISIBLE, 120, 80, {});
    CDARADialog dialog(0u);
    ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()), nullptr));
    auto* popup = new CDARAPopupMenu;
    ASSERT_TRUE(popup->Create(&dialog, 100, 100, Numbered(2), FALSE, TRUE));
    EXPECT_EQ(CDARADialogLook::GetActiveMenu(), popup);
    popup->DestroyWindow();
    EXPECT_EQ(CDARADialogLook::GetActiveMenu(), nullptr);
    dialog.DestroyWindow();
}

}  // namespace

namespace {

// Here the shadow is part of the popup's own window. When something under it changes, the popup
// has to repaint that strip, and must then be exactly where it was, with the shadow still counted
// in its size.
TEST_F(PopupBehaviourTest, RepaintedShadowKeepsThePopupsPlaceAndSize)
{
    CDARAMenuBar::EnableMenuShadows(TRUE);
    CDARAPopupMenu* popup = Open(Numbered(3), 100, 100);
    ASSERT_NE(popup, nullptr);
    const int depth = popup->GetShadowDepth();
    if (depth == 0)
        GTEST_SKIP() << "no shadows on this display";
    CRect before;
    popup->GetWindowRect(&before);
    // A change far from the shadow: nothing happens.
    const CRect away(0, 0, 5, 5);
    popup->RepaintShadow(&away);
    CRect after;
    popup->GetWindowRect(&after);
    EXPECT_EQ(after, before);
    // A change under the right strip: the popup comes back to its place and size.
    const CRect under(before.right - 2, before.top + 5, before.right + 5, before.top + 10);
    popup->RepaintShadow(&under);
    popup->GetWindowRect(&after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(popup->GetShadowDepth(), depth);
    // One pixel inside the right and bottom edges is still shadow, which shows that the strips lie
    // within the window rectangle.
    EXPECT_EQ(popup->HitTest(CPoint(before.right - 1, before.top + 5)), DARA_POPUP_HIT_SHADOW_RIGHT);
    EXPECT_EQ(popup->HitTest(CPoint(before.left + 5, before.bottom - 1)), DARA_POPUP_HIT_SHADOW_BOTTOM);
    popup->DestroyWindow();
}

}  // namespace

namespace {

// Timer 1 opens the sub-menu of the highlighted item and timer 2 closes one that is marked. The
// messages are sent by hand, so the test does not wait and sets the order itself.
TEST_F(PopupBehaviourTest, SubMenusOpenAndCloseAfterTheDelay)
{
    ::SetCursorPos(0, 0);  // away from every item
    HMENU menu = MakeMenu({{L"&Sub", kSub}, {L"Inner", ID_FIRST + 9}, {nullptr, kEnd}, {L"&Plain", ID_FIRST}});
    CDARAPopupMenu* popup = Open(menu, 300, 300);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    auto* sub = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(0));
    ASSERT_NE(sub, nullptr);
    // The pointer comes to the sub-menu item: it opens when the open timer fires.
    bar->HighlightItem(0);
    EXPECT_FALSE(sub->IsPopupOpen());
    bar->SendMessage(WM_TIMER, 1);
    ASSERT_TRUE(sub->IsPopupOpen());
    // On to another item: the sub-menu waits to close...
    bar->HighlightItem(1);
    EXPECT_TRUE(sub->IsPopupOpen());
    EXPECT_TRUE(sub->m_bToBeClosed);
    // ...and back in time it stays open.
    bar->HighlightItem(0);
    EXPECT_FALSE(sub->m_bToBeClosed);
    // The close timer may still fire after the pointer has come back. It closes only a sub-menu
    // whose mark is still set, so here nothing happens.
    bar->SendMessage(WM_TIMER, 2);
    EXPECT_TRUE(sub->IsPopupOpen());
    // Away again, and the close timer fires: closed.
    bar->HighlightItem(1);
    bar->SendMessage(WM_TIMER, 2);
    EXPECT_FALSE(sub->IsPopupOpen());
    popup->DestroyWindow();
}

// On the way into a sub-menu the pointer often crosses a neighbour of its opener, which marks the
// sub-menu for closing. A highlight inside the sub-menu has to go up to the opener and clear that
// mark before the close timer fires.
TEST_F(PopupBehaviourTest, EnteringASubMenuKeepsItsOpenerFromClosing)
{
    ::SetCursorPos(0, 0);  // away from every item
    HMENU menu = MakeMenu({{L"&Sub", kSub}, {L"Inner", ID_FIRST + 9}, {nullptr, kEnd}, {L"&Plain", ID_FIRST}});
    CDARAPopupMenu* popup = Open(menu, 300, 300);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    auto* sub = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(0));
    ASSERT_NE(sub, nullptr);
    bar->HighlightItem(0);
    bar->SendMessage(WM_TIMER, 1);
    ASSERT_TRUE(sub->IsPopupOpen());
    // The pointer crosses the next item on its way into the sub-menu...
    bar->HighlightItem(1);
    ASSERT_TRUE(sub->m_bToBeClosed);
    // ...and reaches an item of the sub-menu: its opener stays open.
    sub->GetPopupMenu()->GetMenuBar()->HighlightItem(0);
    EXPECT_FALSE(sub->m_bToBeClosed);
    bar->SendMessage(WM_TIMER, 2);
    EXPECT_TRUE(sub->IsPopupOpen());
    popup->DestroyWindow();
}

// A sub-menu item the highlight reaches opens when the open timer fires, by
// the pointer or by the keys; a disabled one stays shut, so that none of its
// commands can be chosen.
TEST_F(PopupBehaviourTest, AHighlightedSubMenuOpensAfterTheDelayUnlessItIsDisabled)
{
    ::SetCursorPos(0, 0);  // away from every item
    struct Case {
        const char* what;
        UINT flags;  // of the sub-menu item
        bool byKey;  // reached with Down from the item above
        bool opens;
    } const cases[] = {
        {"enabled, highlighted by the pointer", 0, false, true},
        {"enabled, reached with the keys", 0, true, true},
        {"disabled, highlighted by the pointer", MF_GRAYED, false, false},
        {"disabled, reached with the keys", MF_GRAYED, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HMENU menu = MakeMenu({{L"&Plain", ID_FIRST},
                               {L"&Sub", kSub, c.flags},
                               {L"Inner", ID_FIRST + 9},
                               {nullptr, kEnd},
                               {L"&Last", ID_FIRST + 1}});
        CDARAPopupMenu* popup = Open(menu, 300, 300);
        ASSERT_NE(popup, nullptr);
        CDARAPopupMenuBar* bar = popup->GetMenuBar();
        auto* sub = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(1));
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(sub->m_nID, DARA_MENU_SUBMENU_ID);
        ASSERT_EQ((sub->m_nStyle & DARA_TBBS_DISABLED) != 0, c.flags == MF_GRAYED);
        if (c.byKey) {
            // Down is pressed from the item above. The keys stop at a disabled sub-menu item as
            // well, which the hot index of 1 confirms for all four cases.
            bar->HighlightItem(0);
            popup->SendMessage(WM_KEYDOWN, VK_DOWN);
        } else {
            bar->HighlightItem(1);
        }
        ASSERT_EQ(bar->GetHotIndex(), 1);
        EXPECT_FALSE(sub->IsPopupOpen()) << "not before the delay";
        bar->SendMessage(WM_TIMER, 1);
        // IsPopupOpen gives a BOOL, so it is turned into a bool before it is compared with the
        // expected one.
        EXPECT_EQ(sub->IsPopupOpen() != FALSE, c.opens);
        popup->DestroyWindow();
    }
}

// The highlight passes over a sub-menu item to a plain one: the open timer
// started for the sub-menu still fires, and opens nothing, as the item is no
// longer the highlighted one.
TEST_F(PopupBehaviourTest, ASubMenuPassedOverStaysShutWhenItsOpenTimerFires)
{
    ::SetCursorPos(0, 0);  // away from every item
    HMENU menu = MakeMenu({{L"&Sub", kSub}, {L"Inner", ID_FIRST + 9}, {nullptr, kEnd}, {L"&Plain", ID_FIRST}});
    CDARAPopupMenu* popup = Open(menu, 300, 300);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    auto* sub = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(0));
    ASSERT_NE(sub, nullptr);
    bar->HighlightItem(0);
    // The second highlight follows before the delay is over, so the timer started for item 0 is
    // still running when the hot index is already 1.
    bar->HighlightItem(1);
    // The timer's message reaches the menu bar.
    const HWND barWnd = bar->GetSafeHwnd();
    bool fired = false;
    const DWORD until = ::GetTickCount() + uitest::ScaledWait(5000);
    // The difference is taken as a signed number, so the loop also ends correctly when the tick
    // count wraps: until = 0x10 and now = 0xFFFFFFF0 leave 0x20, 32 ms to go.
    while (!fired && static_cast<LONG>(until - ::GetTickCount()) > 0) {
        MSG msg;
        // Takes only the bar's timer messages and leaves the others queued, so no stray mouse
        // message can move the highlight while the test waits.
        if (::PeekMessageW(&msg, barWnd, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            // Other timers of the bar are dispatched too, but only number 1, the open timer, ends
            // the wait.
            fired = msg.wParam == 1;
            ::DispatchMessageW(&msg);
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_TIMER);
        }
    }
    EXPECT_TRUE(fired) << "the open timer was cancelled";
    EXPECT_FALSE(sub->IsPopupOpen());
    EXPECT_EQ(bar->GetHotIndex(), 1);
    popup->DestroyWindow();
}

// A window that records the status prompts it is asked to show.
class PromptWindow : public CWnd {
public:
    PromptWindow() { CreateEx(0, L"Static", L"prompts", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
    ~PromptWindow() override { DestroyWindow(); }
    std::vector<WPARAM> m_prompts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message's first parameter is the id of the prompt string, so recording it shows
        // which prompt was asked for without loading any text.
        if (message == WM_SETMESSAGESTRING)
            m_prompts.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(PopupBehaviourTest, ListEntriesKeepTheIdlePrompt)
{
    CDARAPopupMenu* popup = Open(Numbered(3), 300, 300);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    PromptWindow prompts;
    // The bar sends its prompts to its owner. The popup is destroyed at the end of the test body,
    // before this window leaves scope, so the bar never has an owner that is gone.
    bar->SetOwner(&prompts);
    bar->HighlightItem(1);
    ASSERT_FALSE(prompts.m_prompts.empty());
    EXPECT_EQ(prompts.m_prompts.back(), static_cast<WPARAM>(ID_FIRST + 1)) << "a menu shows the command's prompt";
    // Switched on while the menu is open, so the same bar shows both behaviours; the next
    // highlight already follows the new mode.
    bar->m_bListMode = TRUE;
    bar->HighlightItem(2);
    EXPECT_EQ(prompts.m_prompts.back(), static_cast<WPARAM>(AFX_IDS_IDLEMESSAGE)) << "a list's entries are no commands";
    popup->DestroyWindow();
}

TEST_F(PopupBehaviourTest, EveryItemHandsItsPromptToTheTooltipManager)
{
    // A manager that shows menu tooltips with their description.
    CDARATooltipManager manager;
    manager.SetTooltipClass(1, nullptr, TRUE);
    // The installed manager is shared by all popups. It is put back after the popup has closed, as
    // the one installed here is local.
    CDARATooltipManager* const saved = CDARATooltipManager::s_pInstalled;
    CDARATooltipManager::s_pInstalled = &manager;
    CDARAPopupMenu* popup = Open(
        MakeMenu({{L"&Print", ID_PROMPTED}, {L"&More", kSub}, {L"&Inner", ID_FIRST + 1}, {nullptr, kEnd}}), 300, 300);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    const CPoint centre = bar->GetButton(0)->m_rect.CenterPoint();
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // Called through CWnd, as a tooltip control's owner would be; virtual dispatch still runs the
    // bar's own version.
    const INT_PTR hit = static_cast<CWnd*>(bar)->OnToolHitTest(centre, &tool);
    EXPECT_EQ(hit, static_cast<INT_PTR>(ID_PROMPTED)) << "the command id: the item has no text of its own";
    EXPECT_EQ(tool.uId, static_cast<UINT_PTR>(ID_PROMPTED));
    EXPECT_EQ(tool.hwnd, bar->GetSafeHwnd());
    ASSERT_NE(tool.lpszText, nullptr);
    EXPECT_STREQ(tool.lpszText, L"Prints the page");
    EXPECT_EQ(CRect(tool.rect), bar->GetButton(0)->m_rect);
    // By the MFC convention OnToolHitTest allocates the text with malloc and the caller frees it.
    free(tool.lpszText);
    // A sub-menu item answers with its id, -1: no tool, so no tip shows
    // over it.
    ASSERT_EQ(bar->GetButton(1)->m_nID, kSub);
    TOOLINFOW sub{};
    sub.cbSize = sizeof(sub);
    EXPECT_EQ(static_cast<CWnd*>(bar)->OnToolHitTest(bar->GetButton(1)->m_rect.CenterPoint(), &sub), -1);
    EXPECT_EQ(sub.uId, static_cast<UINT_PTR>(kSub));
    EXPECT_EQ(CRect(sub.rect), bar->GetButton(1)->m_rect);
    // Freed whether or not a text was given, as free accepts a null pointer.
    free(sub.lpszText);
    popup->DestroyWindow();
    CDARATooltipManager::s_pInstalled = saved;
}

// A window that takes a menu's commands: it records each, notes what the
// menu looked like at that moment and may then run an action of the test.
class CommandWindow : public CWnd {
public:
    CommandWindow() { CreateEx(0, L"Static", L"commands", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
    ~CommandWindow() override { DestroyWindow(); }
    struct Seen {
        UINT message;
        UINT id;
        BOOL menuOpen;   // the popup watched was still a window
        BOOL inCommand;  // its bar and the bar of its parent popup were executing a command
    };
    std::vector<Seen> m_seen;
    HWND m_watched = nullptr;
    CDARAPopupMenu* m_parent = nullptr;
    // Run after the command has been recorded, so that whatever it does to the menus cannot change
    // what was noted.
    std::function<void()> m_action;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message == WM_SYSCOMMAND) {
            // The permanent map is asked for the handle, so a popup that is already destroyed
            // gives null instead of a pointer to freed memory.
            auto* popup = DYNAMIC_DOWNCAST(CDARAPopupMenu, CWnd::FromHandlePermanent(m_watched));
            const BOOL open = popup && ::IsWindow(m_watched);
            m_seen.push_back({message, static_cast<UINT>(wParam), open,
                              open && popup->IsInCommand() && m_parent && m_parent->IsInCommand()});
            if (m_action)
                m_action();
            // The command ends here. Passing a system command on would make this window carry it
            // out itself.
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The chosen command reaches the menu's own message window at once, with the
// menu open and its chain executing a command (so that a dialog the command
// shows does not close it); a command that closes the menu itself leaves
// nothing freed written to, and the menus still open leave the command.
TEST_F(PopupBehaviourTest, AChosenCommandRunsAtOnceWithTheMenuOpenAndMayCloseIt)
{
    ::SetCursorPos(0, 0);  // away from every item
    struct Case {
        const char* name;
        UINT id;
        UINT message;
        BOOL closeInside;  // the command closes the menu that holds the item
    } const cases[] = {
        {"a command", ID_FIRST + 9, WM_COMMAND, FALSE},
        {"a system command", SC_RESTORE, WM_SYSCOMMAND, FALSE},
        {"a command that closes its menu", ID_FIRST + 9, WM_COMMAND, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the popup in each round, so it has a fresh record and outlives the menus
        // that send to it.
        CommandWindow messages;
        auto* popup = new CDARAPopupMenu;
        HMENU menu = MakeMenu({{L"&Sub", kSub}, {L"Inner", c.id}, {nullptr, kEnd}, {L"&Plain", ID_FIRST}});
        ASSERT_TRUE(popup->Create(&messages, 300, 300, menu, FALSE, TRUE));
        const HWND outer = popup->GetSafeHwnd();
        CDARAPopupMenuBar* bar = popup->GetMenuBar();
        auto* sub = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(0));
        ASSERT_NE(sub, nullptr);
        bar->HighlightItem(0);
        bar->SendMessage(WM_TIMER, 1);
        ASSERT_TRUE(sub->IsPopupOpen());
        CDARAPopupMenu* inner = sub->GetPopupMenu();
        ASSERT_EQ(inner->GetMessageWnd(), &messages) << "the sub-menu's commands go where its parent's go";
        const HWND innerHwnd = inner->GetSafeHwnd();
        CDARAPopupMenuBar* innerBar = inner->GetMenuBar();
        messages.m_watched = innerHwnd;
        messages.m_parent = popup;
        // The action closes the inner menu while InvokeCommand of that menu's bar is still on the
        // stack, the moment when a write to a freed member would happen.
        if (c.closeInside)
            messages.m_action = [innerHwnd] { ::DestroyWindow(innerHwnd); };
        {
            // Watches the blocks freed during the call. Kept being above zero proves that the case
            // with the early close really freed something, so that finding nothing overwritten
            // means something.
            uitest::FreedMemoryWatch watch;
            innerBar->InvokeCommand(c.id, innerBar->GetButton(0));
            // No message is pumped: the command ran inside the call.
            ASSERT_EQ(messages.m_seen.size(), 1u);
            EXPECT_EQ(messages.m_seen[0].message, c.message);
            EXPECT_EQ(messages.m_seen[0].id, c.id);
            EXPECT_TRUE(messages.m_seen[0].menuOpen);
            EXPECT_TRUE(messages.m_seen[0].inCommand);
            // The sub-menu is closed in all three cases, by the command itself or once the command
            // has returned.
            EXPECT_FALSE(::IsWindow(innerHwnd));
            if (c.closeInside) {
                EXPECT_GT(watch.Kept(), 0u);
            }
            EXPECT_EQ(watch.Overwritten(), 0u) << "nothing freed is written to";
        }
        // The outer menu may have closed along with the inner one, so its object is used only if
        // its window still exists.
        if (::IsWindow(outer)) {
            EXPECT_FALSE(popup->IsInCommand()) << "the parent menu left the command";
            popup->DestroyWindow();
        }
        // Runs whatever is still queued: a command posted as well as sent would arrive now and
        // raise the count to 2.
        uitest::PumpPending();
        EXPECT_EQ(messages.m_seen.size(), 1u) << "nothing more is posted";
    }
}

// A window that keeps the menu-select notifications a menu sends it.
class MenuSelectWindow : public CWnd {
public:
    MenuSelectWindow() { CreateEx(0, L"Static", L"menu select", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
    ~MenuSelectWindow() override { DestroyWindow(); }
    std::vector<WPARAM> m_selects;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MENUSELECT)
            m_selects.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// When the hover timer fires with the pointer resting on the item the bar
// was waiting for, the hot-item notification runs for that item, also when
// it is the hot item already; over another item nothing happens.
TEST_F(PopupBehaviourTest, TheHoverTimerRunsTheHotItemNotificationForTheItemUnderThePointer)
{
    // A static switch shared by all menu bars, saved here and put back at the end.
    const BOOL savedNotify = CDARAPopupMenuBar::s_bMenuSelectNotify;
    CDARAPopupMenuBar::s_bMenuSelectNotify = TRUE;
    MenuSelectWindow messages;
    auto* popup = new CDARAPopupMenu;
    HMENU menu = MakeMenu({{L"&One", ID_FIRST}, {L"&Two", ID_FIRST + 1}, {L"T&hree", ID_FIRST + 2}});
    ASSERT_TRUE(popup->Create(&messages, 300, 300, menu, FALSE, TRUE));
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    bar->HighlightItem(1);
    // Cursor positions are in screen coordinates, so the item's rectangle is converted before the
    // pointer is put in its middle.
    CRect item = bar->GetButton(1)->m_rect;
    bar->ClientToScreen(&item);
    ::SetCursorPos(item.CenterPoint().x, item.CenterPoint().y);
    struct Case {
        const char* what;
        int waitingFor;
        // The notification packs the command id in the low word and the highlight flag in the high
        // word.
        std::vector<WPARAM> sent;
    } const cases[] = {
        {"the hot item under the pointer", 1, {MAKEWPARAM(ID_FIRST + 1, MF_HILITE)}},
        {"another item than the one under the pointer", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.m_selects.clear();
        // Set by hand in place of a pointer movement. The pointer rests on item 1, so waiting for
        // 1 sends a single notification and waiting for 2 sends none, and the hot item stays 1
        // either way.
        bar->m_nHoverTimerIndex = c.waitingFor;
        bar->SendMessage(WM_TIMER, 20);
        EXPECT_EQ(messages.m_selects, c.sent);
        EXPECT_EQ(bar->GetHotIndex(), 1);
    }
    CDARAPopupMenuBar::s_bMenuSelectNotify = savedNotify;
    ::SetCursorPos(0, 0);
    popup->DestroyWindow();
}

TEST_F(PopupBehaviourTest, CheckingAnItemRedrawsItsImageColumnOnly)
{
    CDARAPopupMenu* popup = Open(Numbered(3), 300, 300);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    // Paints what is still pending from the opening, so that the later update areas come from the
    // style changes.
    bar->UpdateWindow();
    auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(1));
    ASSERT_NE(item, nullptr);
    struct Case {
        UINT style;
        BOOL column;  // FALSE: the whole item
        // Checking touches only the mark beside the text, disabling changes the look of the whole
        // row, and the style bit 0x0002 alters nothing that is drawn.
        BOOL nothing;
    } const cases[] = {{DARA_TBBS_CHECKED, TRUE, FALSE}, {0x0002, FALSE, TRUE}, {DARA_TBBS_DISABLED, FALSE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        bar->ValidateRect(nullptr);
        // Each case flips just its own bit. The styles are not set back, so the later cases start
        // from the changed ones, which does not matter as only the difference calls for a redraw.
        bar->SetButtonStyle(1, item->m_nStyle ^ c.style);
        CRect update;
        const BOOL dirty = bar->GetUpdateRect(&update);
        if (c.nothing) {
            EXPECT_FALSE(dirty);
            continue;
        }
        ASSERT_TRUE(dirty);
        if (c.column)
            EXPECT_LT(update.Width(), item->m_rect.Width() / 2) << "the image column, not the row";
        else
            EXPECT_TRUE(update.PtInRect(CPoint(item->m_rect.right - 2, item->m_rect.top + 1)));
    }
    popup->DestroyWindow();
}

// Menus normally share one image size. When the bar is tied to a toolbar with locked sizes it
// takes that toolbar's image size, 32 by 30, and not its button size of 40 by 38.
TEST_F(PopupBehaviourTest, PaletteOfAToolbarWithItsOwnImagesUsesTheirSize)
{
    CDARAToolBar locked;
    ASSERT_TRUE(locked.Create(frame, WS_CHILD | CBRS_TOP, 0xE811));
    locked.SetLockedSizes(CSize(40, 38), CSize(32, 30));
    CDARAPopupMenu* popup = Open(Numbered(2), 300, 300);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    EXPECT_EQ(bar->GetCurrentMenuImageSize(), CDARAToolBar::GetMenuImageSize());
    bar->m_pRelatedToolbar = &locked;
    EXPECT_EQ(bar->GetCurrentMenuImageSize(), CSize(32, 30));
    // The toolbar is a local object, so the tie is undone before the popup closes.
    bar->m_pRelatedToolbar = nullptr;
    popup->DestroyWindow();
    locked.DestroyWindow();
}

// A bar whose insertion mark a test can place.
class MarkedBar : public CDARAPopupMenuBar {
public:
    // Places the mark directly, since no drag is going on in the test.
    void Mark(const CRect& rect)
    {
        m_rectInsertMark = rect;
        m_nInsertIndex = 0;
    }
};

// The strip from y = 20 to 26 has its middle at 23, and the marker's two lines fill rows 22 and
// 23. Rows 20 and 25 stay clear in the middle of the strip, while at its left end, x = 10, row 21
// is inked as well.
TEST_F(PopupBehaviourTest, InsertionMarkIsTheDragMarkerNotABlock)
{
    MarkedBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | CBRS_TOP, 0xE812));
    bar.SetWindowPos(nullptr, 0, 0, 120, 60, SWP_NOZORDER | SWP_NOACTIVATE);
    bar.Mark(CRect(10, 20, 100, 26));
    uitest::DibCanvas canvas(120, 60, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    const BOOL customizing = CDARAToolBar::s_bCustomizing;
    // The mark is drawn only while customizing, so the static switch is on just for this one
    // paint.
    CDARAToolBar::s_bCustomizing = TRUE;
    bar.DoPaint(&dc);
    CDARAToolBar::s_bCustomizing = customizing;
    // The canvas owns the DC. Without Detach the CDC destructor would delete it as well.
    dc.Detach();
    const COLORREF ink = DARAGlobals().m_clrButtonText;
    // Two lines through the middle...
    EXPECT_EQ(canvas.Pixel(50, 22), ink);
    EXPECT_EQ(canvas.Pixel(50, 23), ink);
    // ...not the whole strip.
    EXPECT_NE(canvas.Pixel(50, 20), ink);
    EXPECT_NE(canvas.Pixel(50, 25), ink);
    // Ends: short vertical lines.
    EXPECT_EQ(canvas.Pixel(10, 21), ink);
    bar.DestroyWindow();
}

TEST_F(PopupBehaviourTest, BorderIsTheLooksPopupBorder)
{
    struct Case {
        CRuntimeClass* look;
        int border;
    } const cases[] = {{RUNTIME_CLASS(CDARAVisualManager), 2}, {RUNTIME_CLASS(CDARAVisualManagerXP), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.border);
        // Made anew in each round, so one look is taken off again before the next is put on.
        const LookRestorer restoreLook(c.look);
        CDARAPopupMenu* popup = Open(Numbered(3), 300, 300);
        ASSERT_NE(popup, nullptr);
        CRect window, bar;
        popup->GetWindowRect(&window);
        popup->GetMenuBar()->GetWindowRect(&bar);
        EXPECT_EQ(bar.left - window.left, c.border);
        EXPECT_EQ(bar.top - window.top, c.border);
        popup->DestroyWindow();
    }
}

// The unfold grows both ways at once: from one column c by one row r at 1000 to 2c by 2r at 1015,
// after a single 15 ms period.
TEST_F(PopupBehaviourTest, UnfoldStartsAtOneColumnByOneRow)
{
    CDARAPopupMenu::s_pfnClock = FakeClock;
    g_now = 1000;
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_UNFOLD);
    CDARAPopupMenu* popup = Open(Numbered(5), 100, 100);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    EXPECT_EQ(popup->GetAnimationSize(), CSize(bar->GetColumnWidth(), bar->GetRowHeight()));
    // Each period grows it by one column and one row.
    g_now += 15;
    popup->OnAnimationTimer();
    EXPECT_EQ(popup->GetAnimationSize(), CSize(2 * bar->GetColumnWidth(), 2 * bar->GetRowHeight()));
    popup->DestroyWindow();
}

// A mini frame with the caption button of a pages menu.
class PagesFrame : public CDARAMiniFrameWnd {
public:
    CDARACaptionButton* AddPagesButton() { return AddButton(25); }
};

TEST_F(PopupBehaviourTest, PagesMenuReleasesItsCaptionButton)
{
    PagesFrame pages;
    ASSERT_TRUE(pages.Create(L"pages", WS_POPUP | WS_CAPTION, CRect(400, 100, 600, 300), frame));
    CDARACaptionButton* button = pages.AddPagesButton();
    ASSERT_NE(button, nullptr);
    // Pushed by hand, as if the user had clicked it to open the menu. The popup finds the button
    // through the frame that owns it and lets it up on closing.
    button->m_bPushed = TRUE;
    auto* popup = new CDARAPopupMenu;
    popup->ForceShowAllCommands();
    ASSERT_TRUE(popup->Create(&pages, 420, 150, Numbered(2), FALSE, TRUE));
    EXPECT_TRUE(button->m_bPushed) << "pushed while its menu is open";
    popup->DestroyWindow();
    EXPECT_FALSE(button->m_bPushed);
    pages.DestroyWindow();
}

// Three commands less the dragged one leave two, "One" and "Three". The button's own command list
// has to lose the item as well, not only the closing popup, or the menu would show it again the
// next time.
TEST_F(PopupBehaviourTest, ItemDraggedOutOfAClosingMenuLeavesIt)
{
    CDARAToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE813));
    toolbar.SetWindowPos(nullptr, 0, 0, 300, 26, SWP_NOZORDER);
    CDARAToolbarMenuButton* button =
        AddMenuButton(toolbar, MakeMenu({{L"&One", ID_FIRST}, {L"&Two", ID_FIRST + 1}, {L"T&hree", ID_FIRST + 2}}),
                      L"&Menu");
    // Customizing for this test only, whatever way it ends.
    struct Customizing {
        // Done in a constructor and destructor because a failed ASSERT returns from the middle of
        // the test, and both the customizing mode and the drag source are static.
        Customizing() { CDARAToolBar::s_bCustomizing = TRUE; }
        ~Customizing()
        {
            CDARAToolBar::s_bCustomizing = FALSE;
            CDARAToolBar::ForgetDragSource();
        }
    } customizing;
    ASSERT_TRUE(button->OpenPopupMenu(&toolbar));
    CDARAPopupMenuBar* bar = button->GetPopupMenu()->GetMenuBar();
    COleDataSource* source = new COleDataSource;
    const BOOL began = bar->BeginButtonDrag(1, *source);
    // The data source is reference counted and must not be deleted directly. It is released before
    // the result is checked, so a failed check does not leak it.
    source->InternalRelease();
    ASSERT_TRUE(began);
    // The menu closes while its item is still the one being dragged, so the drag must let go of a
    // bar that is about to disappear.
    button->GetPopupMenu()->SendMessage(WM_CLOSE);
    EXPECT_EQ(CDARAToolBar::GetDragSourceBar(), nullptr) << "the closed menu is out of the drag";
    ASSERT_EQ(button->GetCommands().GetCount(), 2);
    EXPECT_EQ(static_cast<CDARAToolbarButton*>(button->GetCommands().GetTail())->m_nID, ID_FIRST + 2);
    toolbar.DestroyWindow();
}

// With one menu of the bar open, moving the pointer over another button is enough to change menus:
// no click is sent, and the hot index follows to 1.
TEST_F(PopupBehaviourTest, MenuBarSwitchesMenusUnderThePointer)
{
    CDARAMenuBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    bar.SetWindowPos(nullptr, 0, 0, 400, 24, SWP_NOZORDER);
    HMENU main = MakeMenu({{L"&File", kSub}, {L"A", ID_FIRST}, {nullptr, kEnd}, {L"&Edit", kSub}, {L"B", ID_FIRST + 1},
                           {nullptr, kEnd}},
                          FALSE);
    bar.BuildFromMenu(main, TRUE, TRUE);
    bar.AdjustLocations();
    auto* file = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar.GetButton(0));
    auto* edit = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar.GetButton(1));
    ASSERT_TRUE(file && edit);
    ASSERT_TRUE(file->OnClick(&bar, FALSE));
    const CPoint over = edit->m_rect.CenterPoint();
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    EXPECT_FALSE(file->IsPopupOpen());
    EXPECT_TRUE(edit->IsPopupOpen());
    EXPECT_EQ(bar.GetHotIndex(), 1);
    // Closes the second menu before the bar's window goes, since nothing else in the test would.
    edit->OnCancelMode();
    bar.DestroyWindow();
    // Clears what the closing menus may have put in the shared store, so that no temporary file is
    // left behind.
    DARAGetMenuStateStore().DiscardAll();
    ::DestroyMenu(main);
}

}  // namespace

namespace {

// A window that counts the WM_CLOSE it is sent and stays.
class ClosingCounter : public CWnd {
public:
    int m_nClosed = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE) {
            // Counted and not passed on, because the default handling would destroy the window and
            // the test could not see whether a further WM_CLOSE came.
            ++m_nClosed;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The search starts at the innermost tracked popup and goes up through its parents, so a mini
// toolbar tied to the outer menu is found from the sub-menu. It needs both the active flag and a
// connected window.
TEST_F(PopupBehaviourTest, MiniToolbarIsFoundUpTheTrackedChainAndClosedWithItsPopup)
{
    ClosingCounter mini;
    ASSERT_TRUE(mini.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 40, 20), nullptr, 0));
    HMENU menu = MakeMenu({{L"&More", kSub}, {L"Inner", ID_FIRST + 9}, {nullptr, kEnd}});
    auto* popup = new CDARAPopupMenu;
    popup->m_bTrackMode = TRUE;  // as a tracked context menu
    popup->SetConnectedWnd(mini.GetSafeHwnd());
    ASSERT_TRUE(popup->Create(frame, 100, 100, menu, FALSE, TRUE));
    popup->SendMessage(WM_KEYDOWN, VK_HOME);
    popup->SendMessage(WM_KEYDOWN, VK_RIGHT);  // the sub-menu opens, tracked as well
    CDARAPopupMenu* sub = Deepest(popup);
    ASSERT_NE(sub, popup);
    // The sub-menu takes over as the active tracked popup, so the search in the cases below really
    // has to climb one level.
    ASSERT_EQ(CDARAPopupMenu::GetActiveTrackedPopup(), sub);
    struct Case {
        const char* name;
        BOOL miniShown;
        HWND connected;
        CDARAPopupMenu* expected;
    } const cases[] = {
        {"no mini toolbar shown", FALSE, mini.GetSafeHwnd(), nullptr},
        {"found above the sub-menu", TRUE, mini.GetSafeHwnd(), popup},
        {"no popup has one", TRUE, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAPopupMenu::s_bMiniToolbarActive = c.miniShown;
        popup->SetConnectedWnd(c.connected);
        EXPECT_EQ(CDARAPopupMenu::FindPopupWithMiniToolbar(), c.expected);
    }
    CDARAPopupMenu::s_bMiniToolbarActive = FALSE;
    // Connected again, because the last case left the popup without a window.
    popup->SetConnectedWnd(mini.GetSafeHwnd());
    sub->DestroyWindow();
    EXPECT_EQ(mini.m_nClosed, 0) << "the sub-menu has no connected window";
    popup->DestroyWindow();
    EXPECT_EQ(mini.m_nClosed, 1);
    mini.DestroyWindow();
}

}  // namespace
