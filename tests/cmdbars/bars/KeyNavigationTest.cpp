// Keys on a tracking bar: the navigation codes, what ProcessKey answers,
// access letters, and a button press that must be released over the button.
#include "BarsTestApp.h"
#include "TestWindows.h"
#include "UiHarness.h"
#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/ShortcutTable.h"
#include "cmdbars/bars/ToolBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A horizontal bar with a window, its controls in one row of 20 x 20 cells.
struct TrackingBar {
    explicit TrackingBar(const std::vector<const wchar_t*>& captions, int position = TKPBAR_TOP)
    {
        bar = new CTKPToolBar;
        bar->SetFlags(0);  // a dock context: not a toolbar of a dialog, which tracks once focused
        bar->Position = position;
        bar->m_pSite = &site;
        bar->m_bHideCaret = FALSE;
        bar->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"bar", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 30),
                      nullptr, 0);
        int id = 100;
        for (const wchar_t* caption : captions) {
            auto* control = new CTKPControlButton;
            control->SetCaption(caption);
            control->Id = id++;
            control->Style = TKPSTYLE_CAPTION;
            bar->GetControls()->AddControl(control);
            const int i = control->m_nIndex;
            control->SetRect(CRect(i * 20, 0, i * 20 + 20, 20));
            control->m_rcRow = CRect(0, 0, 300, 20);
        }
    }
    ~TrackingBar()
    {
        bar->SetTrackingMode(0, TRUE, FALSE);
        bar->InternalRelease();
    }
    CTKPControl* At(int i) const { return bar->GetControls()->GetAt(i); }

    CCommandSite site;
    CTKPToolBar* bar;
};

TEST(KeyNavigation, CodesMoveTheSelectionPastHiddenAndSkippedControls)
{
    TrackingBar t({L"A", L"B", L"C", L"D", L"E"});
    t.At(2)->HideFlags = TKPHIDE_GENERIC;
    t.At(3)->Flags = 0x2;  // not reached by the keyboard
    t.bar->SetTrackingMode(1, FALSE, TRUE);
    struct Step {
        int code;
        int selected;
    };
    const Step steps[] = {
        {TKPNAV_PREVIOUS, 4},  // from no selection: the last reachable control
        {TKPNAV_NEXT, 0},      // wraps to the first
        {TKPNAV_NEXT, 1},
        {TKPNAV_NEXT, 4},  // past the hidden and the skipped one
        {TKPNAV_PREVIOUS, 1},
        {TKPNAV_LAST, 4},
        {TKPNAV_FIRST, 0},
        {TKPNAV_PREVIOUS, 4},
    };
    for (const Step& step : steps) {
        t.bar->OnKeyNavigate(step.code);
        EXPECT_EQ(t.bar->GetSelected(), step.selected) << "code " << step.code;
    }
    EXPECT_EQ(t.At(4)->GetSelected(), 2) << "selected by the keyboard";
}

TEST(KeyNavigation, NothingToSelectOnABarOfHiddenControls)
{
    TrackingBar t({L"A", L"B"});
    for (int i = 0; i < 2; ++i)
        t.At(i)->HideFlags = TKPHIDE_CUSTOMIZE;
    t.bar->SetTrackingMode(1, TRUE, TRUE);
    EXPECT_EQ(t.bar->GetControls()->GetNext(-1, 1), -1);
    t.bar->OnKeyNavigate(TKPNAV_NEXT);
    EXPECT_EQ(t.bar->GetSelected(), -1);
}

TEST(KeyNavigation, ArrowKeysFollowTheBarsDirection)
{
    struct Case {
        const char* name;
        int position;
        bool rtl;
        UINT key;
        int selected;  // from control 1
    };
    const Case cases[] = {
        {"top bar, right", TKPBAR_TOP, false, VK_RIGHT, 2},
        {"top bar, left", TKPBAR_TOP, false, VK_LEFT, 0},
        {"right-to-left top bar, right", TKPBAR_TOP, true, VK_RIGHT, 0},
        {"right-to-left top bar, left", TKPBAR_TOP, true, VK_LEFT, 2},
        {"floating bar, end", TKPBAR_FLOATING, false, VK_END, 3},
        {"floating bar, home", TKPBAR_FLOATING, false, VK_HOME, 0},
        {"left bar, down", TKPBAR_LEFT, false, VK_DOWN, 2},
        {"left bar, up", TKPBAR_LEFT, false, VK_UP, 0},
        {"bottom bar, tab", TKPBAR_BOTTOM, false, VK_TAB, 2},
    };
    for (const Case& c : cases) {
        TrackingBar t({L"A", L"B", L"C", L"D"}, c.position);
        if (c.rtl)
            t.bar->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        t.bar->SetTrackingMode(1, FALSE, TRUE);
        t.bar->SetSelected(1, TRUE);
        EXPECT_EQ(t.bar->ProcessKey(c.key, 0), TKPHOOK_HANDLED) << c.name;
        EXPECT_EQ(t.bar->GetSelected(), c.selected) << c.name;
    }
}

TEST(KeyNavigation, ProcessKeyAnswers)
{
    TrackingBar t({L"&File", L"F&ormat", L"&Edit", L"Fonts"});
    t.bar->SetTrackingMode(1, FALSE, TRUE);

    // A key that gives no character is swallowed silently.
    EXPECT_EQ(t.bar->ProcessKey(VK_F13, 0), TKPHOOK_HANDLED);
    EXPECT_EQ(t.bar->GetSelected(), -1);

    // While the menu loop is locked every key is swallowed unseen.
    t.bar->m_nMenuLoopLock = 1;
    EXPECT_EQ(t.bar->ProcessKey(VK_RIGHT, 0), TKPHOOK_HANDLED);
    EXPECT_EQ(t.bar->GetSelected(), -1);
    t.bar->m_nMenuLoopLock = 0;

    // "F" is File's access letter only ("Fonts" starts with F but has none):
    // selected and run. "O" is Format's.
    EXPECT_EQ(t.bar->ProcessKey('O', 0), TKPHOOK_HANDLED);
    ASSERT_EQ(t.site.commands.size(), 1u);
    EXPECT_EQ(t.site.commands.back(), 101u);
    t.bar->SetTrackingMode(1, FALSE, TRUE);
    EXPECT_EQ(t.bar->ProcessKey('E', 0), TKPHOOK_HANDLED);
    EXPECT_EQ(t.site.commands.back(), 102u);

    // Keys go on to a child window of the bar that has the focus.
    t.bar->SetTrackingMode(1, FALSE, TRUE);
    CWnd edit;
    edit.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), t.bar, 1);
    edit.SetFocus();
    if (::GetFocus() == edit.GetSafeHwnd()) {
        EXPECT_EQ(t.bar->ProcessKey(VK_RIGHT, 0), TKPHOOK_STOP);
    }
    edit.DestroyWindow();

    // A bar whose window is gone swallows every key and changes nothing.
    t.bar->DestroyWindow();
    EXPECT_EQ(t.bar->ProcessKey(VK_RIGHT, 0), TKPHOOK_HANDLED);
}

TEST(KeyNavigation, AccessLettersAndFirstLetters)
{
    struct Case {
        std::vector<const wchar_t*> captions;
        UINT key;
        int found;
        bool ambiguous;
    };
    const Case cases[] = {
        {{L"&File", L"&Format"}, 'F', 0, true},         // two access letters: the first, not run
        {{L"&File", L"&Edit"}, 'E', 1, false},          // one: selected and run
        {{L"Open", L"&Close", L"Other"}, 'O', 0, true},  // first letters only without access letters
        {{L"Open", L"&Options"}, 'O', 1, false},        // an access letter wins over a first letter
        {{L"&New", L"Save"}, 'Q', -1, false},
        {{L"Last&"}, 'L', 0, false},  // a trailing "&" marks nothing
    };
    for (const Case& c : cases) {
        TrackingBar t(c.captions);
        BOOL ambiguous = !c.ambiguous;
        EXPECT_EQ(t.bar->FindAccelerator(c.key, ambiguous), c.found) << static_cast<char>(c.key);
        EXPECT_EQ(ambiguous != FALSE, c.ambiguous) << static_cast<char>(c.key);
    }
}

TEST(KeyNavigation, BarsWithoutACollectionCompareLettersByTheShortcutTablesTest)
{
    // A key whose character is no letter: the table's test decides, as in a
    // collection (it knows the key only by its code or by another layout).
    TrackingBar t({L"Zoom &-", L"&A"});
    BOOL ambiguous = TRUE;
    const int expected = CTKPShortcutTable::IsKeyForChar(L'-', VK_OEM_MINUS) ? 0 : -1;
    EXPECT_EQ(t.bar->FindAccelerator(VK_OEM_MINUS, ambiguous), expected);
    EXPECT_EQ(t.bar->FindAccelerator('A', ambiguous), 1);
    EXPECT_FALSE(ambiguous);
}

TEST(KeyNavigation, APopupLosesItsSelectionWhenTheMouseLeaves)
{
    // Chosen with the keyboard or not, a popup with nothing open lets its
    // selection go; a bar of the frame keeps it while it tracks.
    for (int position : {TKPBAR_POPUP, TKPBAR_TOP}) {
        TrackingBar t({L"A", L"B"}, position);
        t.bar->SetTrackingMode(1, TRUE, TRUE);
        ASSERT_EQ(t.bar->GetSelected(), 0) << position;
        t.bar->SendMessage(WM_MOUSELEAVE);
        EXPECT_EQ(t.bar->GetSelected(), position == TKPBAR_POPUP ? -1 : 0) << position;
    }
}

TEST(KeyNavigation, DisabledControlsHaveNoAccessLetter)
{
    TrackingBar t({L"&Edit", L"&Exit"});
    t.At(0)->m_bEnabled = FALSE;
    BOOL ambiguous = TRUE;
    EXPECT_EQ(t.bar->FindAccelerator('E', ambiguous), 1);
    EXPECT_FALSE(ambiguous);
}

TEST(KeyNavigation, WheelIsSwallowedOnlyWhileTracking)
{
    TrackingBar t({L"A"});
    WPARAM w = 0;
    LPARAM l = 0;
    LRESULT r = 0;
    EXPECT_EQ(t.bar->OnHookMessage(nullptr, WM_MOUSEWHEEL, w, l, r), TKPHOOK_PASS);
    t.bar->SetTrackingMode(1, FALSE, TRUE);
    EXPECT_EQ(t.bar->OnHookMessage(nullptr, WM_MOUSEWHEEL, w, l, r), TKPHOOK_HANDLED);
    EXPECT_EQ(t.bar->OnHookMessage(nullptr, WM_CHAR, w, l, r), TKPHOOK_PASS);
}

// A button pressed with the mouse runs its command only when the button is
// released over it, whatever moves came before the release.
TEST(ButtonPress, ReleaseOverTheButtonRunsTheCommand)
{
    struct Case {
        const char* name;
        std::vector<CPoint> moves;
        CPoint release;
        bool runs;
    };
    const Case cases[] = {
        {"released inside without moves", {}, {25, 5}, true},
        {"moved out and back in", {{100, 5}, {25, 5}}, {25, 5}, true},
        {"released outside right after a move inside", {{25, 5}}, {150, 5}, false},
        {"released outside without moves", {}, {150, 5}, false},
        {"moved out, released outside", {{100, 5}}, {100, 5}, false},
    };
    for (const Case& c : cases) {
        TrackingBar t({L"A", L"B"});
        HWND hwnd = t.bar->GetSafeHwnd();
        for (CPoint move : c.moves)
            ::PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(move.x, move.y));
        ::PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(c.release.x, c.release.y));
        t.At(1)->TrackPress();
        EXPECT_EQ(t.site.commands.size(), c.runs ? 1u : 0u) << c.name;
        EXPECT_EQ(t.At(1)->GetPressed(), c.runs ? 2 : 0) << c.name;
        EXPECT_EQ(::GetCapture(), nullptr) << c.name;
    }
}

}  // namespace
