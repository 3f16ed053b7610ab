// Key tips and keyboard navigation: the directional search over element
// rectangles, key tips of one and two characters and the Esc levels.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonKeyTip.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "tests/officeui/LookRestorer.h"

#include <memory>
#include <vector>

using ribbontest::FixedElement;
using ribbontest::RibbonFrameTest;

namespace {

// Elements at fixed rectangles:   A(10..40)  B(50..80)  C(90..120) on row
// 10..30, D(50..80) on row 40..60 and a separator-like non-tab-stop at
// 130..140.
class NavigationTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        const CRect rects[] = {{10, 10, 40, 30}, {50, 10, 80, 30}, {90, 10, 120, 30}, {50, 40, 80, 60}};
        // m_list takes plain pointers in the order of m_owned, so index 0 is A and index 3 is D.
        // Tab follows this order in the cases below.
        for (const CRect& r : rects) {
            m_owned.emplace_back(new FixedElement(CSize(30, 20), CSize(30, 20), CSize(30, 20)));
            m_owned.back()->m_rect = r;
            m_owned.back()->m_bCompactMode = TRUE;
            m_list.Add(m_owned.back().get());
        }
    }
    CDARABaseRibbonElement* E(int i) { return m_owned[i].get(); }
    // The defaults describe a row with no scroll buttons and a client area of 150 x 70, which
    // encloses the four rectangles.
    CDARABaseRibbonElement* Next(UINT key, int from, BOOL shift = FALSE, BOOL left = FALSE, BOOL right = FALSE,
                                 int* scroll = nullptr, CRect client = CRect(0, 0, 150, 70))
    {
        return CDARARibbonBar::FindNextElement(key, shift, m_list, client, E(from), left, right, scroll);
    }
    // Owns the elements. It is declared before m_list, so the list of plain pointers is destroyed
    // first.
    std::vector<std::unique_ptr<FixedElement>> m_owned;
    CDARARibbonElementArray m_list;
};

}  // namespace

TEST_F(NavigationTable, ArrowsAndTabMoveToTheNeighbour)
{
    // Left and Right wrap along the row: Right from C at index 2 returns to A, and Left from A
    // goes to C, not D. Down from B finds D because both span 50..80. Tab runs through the list
    // and wraps at its ends, so Shift+Tab from A gives D.
    struct Case {
        UINT key;
        int from, to;
        BOOL shift;
    } cases[] = {
        {VK_RIGHT, 0, 1, FALSE}, {VK_RIGHT, 1, 2, FALSE}, {VK_LEFT, 2, 1, FALSE}, {VK_DOWN, 1, 3, FALSE},
        {VK_UP, 3, 1, FALSE},    {VK_TAB, 0, 1, FALSE},   {VK_TAB, 0, 3, TRUE},   {VK_RIGHT, 2, 0, FALSE},
        {VK_LEFT, 0, 2, FALSE},  {VK_TAB, 3, 0, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(E(c.to), Next(c.key, c.from, c.shift)) << "key " << c.key << " from " << c.from;
    // Unlike Left and Right, Down does not wrap round to the top.
    EXPECT_EQ(nullptr, Next(VK_DOWN, 3));  // nothing below
}

TEST_F(NavigationTable, ScrollButtonsAnswerInsteadOfWrapping)
{
    // One variable serves the four calls. The expected values 1, -1, -2 and 2 differ from one call
    // to the next, so a call that left it untouched would be noticed.
    int scroll = 0;
    // When the right scroll button is there, the search returns the starting element and reports a
    // scroll step instead of wrapping to A.
    EXPECT_EQ(E(2), Next(VK_RIGHT, 2, FALSE, FALSE, TRUE, &scroll));
    EXPECT_EQ(1, scroll);
    EXPECT_EQ(E(0), Next(VK_LEFT, 0, FALSE, TRUE, FALSE, &scroll));
    EXPECT_EQ(-1, scroll);
    // Tab past the last element would wrap to the start, so it is the left button that matters
    // here, and the result is -2 rather than the single step of an arrow key. Shift+Tab from the
    // first element mirrors this with the right button and 2.
    EXPECT_EQ(E(3), Next(VK_TAB, 3, FALSE, TRUE, FALSE, &scroll));
    EXPECT_EQ(-2, scroll);
    EXPECT_EQ(E(0), Next(VK_TAB, 0, TRUE, FALSE, TRUE, &scroll));
    EXPECT_EQ(2, scroll);
}

TEST_F(NavigationTable, ACurrentElementOutsideTheClientAreaEndsTheSearch)
{
    // Alone on its row and outside the client area: the sweep can never
    // come back to it, and must still end.
    E(0)->m_rect = CRect(500, 100, 530, 120);
    // The others move to 210..260, off the row 100..120 and below the client area's bottom at 70.
    // Down therefore finds nothing either, although they lie lower than the current element.
    for (int i = 1; i < 4; ++i)
        E(i)->m_rect.OffsetRect(0, 200);
    EXPECT_EQ(nullptr, Next(VK_RIGHT, 0));
    EXPECT_EQ(nullptr, Next(VK_LEFT, 0));
    EXPECT_EQ(nullptr, Next(VK_DOWN, 0));
}

namespace {

class KeyTipTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        home = bar->AddCategory(L"&Home", 0, 0);
        view = bar->AddCategory(L"&View", 0, 0);
        // The buttons go on View while the key tips start at the tabs, so reaching them takes a
        // change of category first.
        CDARARibbonPanel* panel = view->AddPanel(L"Show");
        first = new CDARARibbonButton(801, L"Ruler");
        second = new CDARARibbonButton(802, L"Grid");
        // Both keys begin with Z, so a single character cannot decide between the buttons.
        first->SetKeys(L"ZA");
        second->SetKeys(L"ZB");
        panel->Add(first);
        panel->Add(second);
        // SW_SHOWNA shows the window without activating it, which is why the focus is set
        // explicitly at the end.
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
        // Key tips show in the frame the user works in.
        frame->SetFocus();
    }
    // Counts windows on the screen rather than array entries, since a key tip can be in the array
    // while its window is hidden or not created.
    int VisibleTips()
    {
        int count = 0;
        for (INT_PTR i = 0; i < bar->GetKeyTips().GetSize(); ++i)
            if (bar->GetKeyTips()[i]->GetSafeHwnd() && bar->GetKeyTips()[i]->IsWindowVisible())
                ++count;
        return count;
    }
    CDARARibbonCategory* home = nullptr;
    CDARARibbonCategory* view = nullptr;
    CDARARibbonButton* first = nullptr;
    CDARARibbonButton* second = nullptr;
};

}  // namespace

TEST_F(KeyTipTest, TypedKeysWalkTheLevelsAndSendTheCommand)
{
    // A null category starts at level 0, the tabs; a category passed here starts at level 1 with
    // its elements.
    bar->ShowKeyTips(nullptr, FALSE);
    EXPECT_EQ(0, bar->GetKeyboardNavLevel());
    EXPECT_EQ(2, (int)bar->GetKeyTips().GetSize());  // the two tabs
    EXPECT_TRUE(home->m_Tab.IsFocused());             // the active tab has the mark
    // V belongs to the View tab. Typing it switches the category and replaces the tab tips by
    // those of its panel.
    ASSERT_TRUE(bar->ProcessKey('V'));
    EXPECT_EQ(view, bar->GetActiveCategory());
    EXPECT_EQ(1, bar->GetKeyboardNavLevel());
    EXPECT_EQ(2, VisibleTips());
    // The first of two keys filters; the second one runs the command.
    ASSERT_TRUE(bar->ProcessKey('Z'));
    // ZA and ZB both still match after Z, so neither tip goes away.
    EXPECT_EQ(2, VisibleTips());
    // A key that matches nothing is refused without losing the Z typed before it: B still
    // completes ZB on the next line.
    EXPECT_FALSE(bar->ProcessKey('Q'));
    ASSERT_TRUE(bar->ProcessKey('B'));
    // Level -1 means that key-tip mode is over; running a command ends it.
    EXPECT_EQ(-1, bar->GetKeyboardNavLevel());
    // The command may need the message loop to arrive. The result of the wait is not tested
    // because the comparison below fails anyway when nothing came.
    uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000);
    EXPECT_EQ(std::vector<UINT>{802}, frame->m_commands);
}

namespace {

// Lays the bar out again whenever it takes the focus, as activating its
// frame can; the layout takes every key tip down. The blocks the tips
// leave are then taken and zeroed, so that whatever still reads a tip
// reads nothing.
CDARARibbonBar* s_layOutOnFocus = nullptr;
// The blocks are kept, not freed in turn, because otherwise the allocator could hand back the same
// block 64 times and leave the freed tips untouched.
std::vector<std::unique_ptr<char[]>> s_reusedBlocks;
LRESULT CALLBACK LayOutOnFocus(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    // A WH_CALLWNDPROCRET hook runs after the window procedure has dealt with the message, so the
    // layout comes after the bar's own handling of WM_SETFOCUS. The pointer is read only once the
    // code is known to be HC_ACTION.
    if (code == HC_ACTION && s_layOutOnFocus && call->message == WM_SETFOCUS &&
        call->hwnd == s_layOutOnFocus->GetSafeHwnd()) {
        s_layOutOnFocus->UpdatePositionRecord();
        for (int i = 0; i < 64; ++i)
            s_reusedBlocks.emplace_back(new char[sizeof(CDARARibbonKeyTip)]());
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST_F(KeyTipTest, ATipWhoseFocusChangeTakesTheTipsDownStillRuns)
{
    // The tips have to open while the frame has the focus. It is taken away afterwards so that
    // ProcessKey must move it to the bar, which is what sets off the hook.
    bar->ShowKeyTips(nullptr, FALSE);
    ::SetFocus(nullptr);
    s_layOutOnFocus = bar;
    // The hook is limited to this thread, and with the procedure in the same process it needs no
    // module handle.
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, LayOutOnFocus, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    // The result is kept and checked after the hook is removed, so the hook covers just this one
    // call.
    const BOOL handled = bar->ProcessKey('V');
    ::UnhookWindowsHookEx(hook);
    s_layOutOnFocus = nullptr;
    EXPECT_FALSE(s_reusedBlocks.empty());  // the bar did take the focus
    s_reusedBlocks.clear();
    EXPECT_TRUE(handled);
    EXPECT_EQ(view, bar->GetActiveCategory());
    EXPECT_EQ(1, bar->GetKeyboardNavLevel());
}

TEST_F(KeyTipTest, EscapeGoesUpOneLevelThenLeaves)
{
    bar->ShowKeyTips(view, FALSE);
    ASSERT_EQ(1, bar->GetKeyboardNavLevel());
    MSG esc{bar->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    // The message goes straight to the handler without passing through the queue, so the level can
    // be read at once: 1 to 0, then 0 to -1.
    bar->PreTranslateMessage(&esc);
    EXPECT_EQ(0, bar->GetKeyboardNavLevel());
    bar->PreTranslateMessage(&esc);
    EXPECT_EQ(-1, bar->GetKeyboardNavLevel());
    EXPECT_EQ(0, (int)bar->GetKeyTips().GetSize());
}

TEST_F(KeyTipTest, AltAndF10AreTheBarsEvenWithKeyTipsOff)
{
    // The switch stops ShowKeyTips from leaving level -1, but the bar goes on claiming Alt and
    // F10. An ordinary letter such as A is not claimed either way.
    bar->m_bKeyTips = FALSE;
    EXPECT_TRUE(bar->OnSysKeyDown(frame, VK_MENU, 0));
    EXPECT_TRUE(bar->OnSysKeyDown(frame, VK_F10, 0));
    EXPECT_FALSE(bar->OnSysKeyDown(frame, 'A', 0));
    bar->ShowKeyTips(nullptr, FALSE);
    EXPECT_EQ(-1, bar->GetKeyboardNavLevel());
}

TEST_F(KeyTipTest, WithAPopupMenuOpenAltIsTheMenusAndClosesIt)
{
    auto* more = new CDARARibbonButton(803, L"More");
    more->AddSubItem(new CDARARibbonButton(804, L"First"));
    view->GetPanel(0)->Add(more);
    bar->SetActiveCategory(view);
    frame->RecalcLayout();
    bar->ForceRecalcLayout();
    bar->SetFocus();
    bar->DeactivateKeyboardFocus(FALSE);
    more->OnShowPopupMenu();
    CWnd* popup = CDARAFrameImpl::GetActivePopupMenu();
    ASSERT_NE(nullptr, popup);
    // The handle is copied while the menu is open, because IsWindow can be asked about a handle
    // after the popup object has gone.
    const HWND popupWnd = popup->GetSafeHwnd();

    // Alt let go with the bar focused and the menu open: the focus stays.
    const HWND focus = ::GetFocus();
    EXPECT_TRUE(bar->OnSysKeyUp(frame, VK_MENU, 0));
    EXPECT_EQ(focus, ::GetFocus());

    // FALSE leaves both keys to the menu, whereas without a popup the bar answers TRUE to them.
    EXPECT_FALSE(bar->OnSysKeyDown(frame, VK_MENU, 0));
    EXPECT_FALSE(bar->OnSysKeyDown(frame, VK_F10, 0));
    MSG alt{frame->GetSafeHwnd(), WM_SYSKEYDOWN, VK_MENU, 0};
    // The closing is done by the frame's message filter, not by the bar's key handler.
    EXPECT_TRUE(frame->PreTranslateMessage(&alt));
    EXPECT_FALSE(::IsWindow(popupWnd)) << "Alt closed the menu";
}

// A look that shows disabled elements' key tips half transparent.
class LayeredTipsLook : public CDARAVisualManager {
    // ChangeVisualManager is given a runtime class, not an object, so a look must support dynamic
    // creation.
    DECLARE_DYNCREATE(LayeredTipsLook)
public:
    BOOL IsLayeredRibbonKeyTip() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(LayeredTipsLook, CDARAVisualManager)

TEST_F(KeyTipTest, DisabledElementsTipIsHalfTransparentWhenTheLookAsks)
{
    const LookRestorer restoreLook;
    // The two conditions have to hold together: an enabled element stays opaque in the layered
    // look, and a disabled one stays opaque in the default look.
    struct Case {
        bool layeredLook, disabled, layered;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        // The trace number encodes the case: 3 for both flags, 2 for the look alone, 1 for
        // disabled alone.
        SCOPED_TRACE(c.layeredLook * 2 + c.disabled);
        CDARAVisualManager::ChangeVisualManager(c.layeredLook ? RUNTIME_CLASS(LayeredTipsLook) : nullptr);
        bar->SetActiveCategory(view);
        frame->RecalcLayout();
        // The state is set before the tip is made and shown, since the window style is checked
        // right after Show.
        first->m_bIsDisabled = c.disabled;
        CDARARibbonKeyTip tip(first, FALSE);
        ASSERT_TRUE(tip.Show(FALSE));
        const LONG exStyle = ::GetWindowLongW(tip.GetSafeHwnd(), GWL_EXSTYLE);
        EXPECT_EQ(c.layered, (exStyle & WS_EX_LAYERED) != 0);
        if (c.layered) {
            BYTE alpha = 0;
            DWORD flags = 0;
            ASSERT_TRUE(::GetLayeredWindowAttributes(tip.GetSafeHwnd(), nullptr, &alpha, &flags));
            // 128 of 255 is about half. The LWA_ALPHA flag matters as well, as it tells that the
            // alpha value is in use.
            EXPECT_EQ(128, alpha);
            EXPECT_TRUE(flags & LWA_ALPHA);
        }
        tip.DestroyWindow();
        first->m_bIsDisabled = FALSE;
    }
}

TEST(RibbonKeyTip, StaysInsideTheWorkArea)
{
    const CRect work(0, 0, 800, 600);
    // The rectangle is shifted, not cut: 790..810 overshoots the right edge by 10 and becomes
    // 780..800, still 20 wide. The next one moves on both axes, right by 5 and up by 10.
    EXPECT_EQ(CRect(780, 10, 800, 30), CDARARibbonKeyTip::KeepInWorkArea(CRect(790, 10, 810, 30), work));
    EXPECT_EQ(CRect(0, 580, 20, 600), CDARARibbonKeyTip::KeepInWorkArea(CRect(-5, 590, 15, 610), work));
    EXPECT_EQ(CRect(5, 5, 25, 25), CDARARibbonKeyTip::KeepInWorkArea(CRect(5, 5, 25, 25), work));
}

TEST_F(KeyTipTest, ATypedCharacterOpensTheKeyTipsAndRunsTheOneItNames)
{
    // A key that types nothing leaves the key tips closed.
    EXPECT_FALSE(bar->TranslateChar(VK_F5));
    EXPECT_EQ(-1, bar->GetKeyboardNavLevel());
    // A single character does two steps here: it opens the tips at the tabs and then runs the View
    // tab, ending at level 1.
    ASSERT_TRUE(bar->TranslateChar('V'));
    EXPECT_EQ(view, bar->GetActiveCategory());
    EXPECT_EQ(1, bar->GetKeyboardNavLevel());
    // A character that names no key tip ends key-tip mode.
    EXPECT_FALSE(bar->TranslateChar('Q'));
    // This differs from ProcessKey, which refused Q after a Z in the test above and stayed at its
    // level.
    EXPECT_EQ(-1, bar->GetKeyboardNavLevel());
    EXPECT_EQ(0, (int)bar->GetKeyTips().GetSize());
}

TEST_F(KeyTipTest, AnItemScrolledOutOfItsMenuShowsNoKeyTip)
{
    // More items than a screen holds: the menu scrolls, its last items
    // below the popup's client area.
    auto* owner = new CDARARibbonButton(0, L"Many");
    for (int i = 0; i < 80; ++i) {
        auto* item = new CDARARibbonButton(900 + i, L"Item");
        item->SetKeys(L"Q");
        owner->AddSubItem(item);
    }
    home->AddPanel(L"Long")->Add(owner);
    bar->SetActiveCategory(home);
    bar->ForceRecalcLayout();
    owner->OnKey(TRUE);
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    // The items are looked up in the popup's own panel, because their scroll state belongs to the
    // menu that is shown.
    CDARARibbonPanel* panel = popup->GetRibbonMenuBar()->GetPanel();
    ASSERT_NE(nullptr, panel);
    CDARABaseRibbonElement* firstItem = panel->GetElement(0);
    CDARABaseRibbonElement* lastItem = panel->GetElement(panel->GetCount() - 1);
    // Guards the premise: on a screen tall enough for 80 items the rest of the test would prove
    // nothing.
    ASSERT_TRUE(lastItem->IsScrolledOut());
    CDARARibbonKeyTip inSight(firstItem, FALSE), outOfSight(lastItem, FALSE);
    ASSERT_TRUE(inSight.Show(FALSE));
    EXPECT_TRUE(inSight.IsWindowVisible());
    // Show reports success for a hidden item too, so visibility has to be read from the window.
    // The next check accepts a tip without a window as well as a hidden one.
    EXPECT_TRUE(outOfSight.Show(FALSE));
    EXPECT_FALSE(outOfSight.GetSafeHwnd() && outOfSight.IsWindowVisible());
    popup->CloseMenu();
}

TEST_F(KeyTipTest, KeyTipsShowOnlyWhileTheFrameHasTheFocus)
{
    struct Case {
        bool frameFocused;
        int level;
    } cases[] = {{false, -1}, {true, 0}};
    for (const Case& c : cases) {
        // Each case starts from closed key tips, so that a level left over from the case before
        // cannot pass for a result.
        bar->DeactivateKeyboardFocus(FALSE);
        ::SetFocus(c.frameFocused ? frame->GetSafeHwnd() : nullptr);
        bar->ShowKeyTips(nullptr, FALSE);
        EXPECT_EQ(c.level, bar->GetKeyboardNavLevel()) << c.frameFocused;
        EXPECT_EQ(c.frameFocused ? 2 : 0, VisibleTips()) << c.frameFocused;  // the two tabs
    }
    bar->DeactivateKeyboardFocus(FALSE);
}

TEST_F(RibbonFrameTest, DownFromATabScrollsThePanelsBackAndMarksTheFirstElement)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
    std::vector<ribbontest::FixedElement*> elements;
    for (int i = 0; i < 6; ++i) {
        elements.push_back(new ribbontest::FixedElement);
        home->AddPanel(L"Panel")->Add(elements.back());
    }
    frame->ShowWindow(SW_SHOWNA);
    // Six panels do not fit in 120 pixels, which gives the right scroll button a rectangle.
    SetLayoutWidth(120);
    ASSERT_FALSE(home->m_ScrollRight.m_rect.IsRectEmpty());
    home->OnScrollHorz(FALSE);
    ASSERT_GT(home->m_nScrollOffset, 0);
    // The mark is put on the tab directly, making it the place from which Down starts.
    home->m_Tab.m_bIsFocused = TRUE;
    EXPECT_TRUE(bar->NavigateByKey(VK_DOWN));
    EXPECT_EQ(0, home->m_nScrollOffset);
    // The first panel's first element, or its button while it is collapsed.
    CDARARibbonPanel* firstPanel = home->GetPanel(0);
    // The cast gives both branches one pointer type, as the panel's button and a FixedElement are
    // different classes.
    CDARABaseRibbonElement* expected =
        firstPanel->IsCollapsed() ? static_cast<CDARABaseRibbonElement*>(&firstPanel->GetDefaultButton()) : elements[0];
    EXPECT_TRUE(expected->IsFocused());
    EXPECT_FALSE(home->m_Tab.IsFocused());
    EXPECT_EQ(expected, bar->GetFocused());
}
