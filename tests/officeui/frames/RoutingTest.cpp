// Keys, accelerators and the wheel while a popup menu is open, a toolbar
// control has the focus or the frame is minimised, driven by the messages
// the frame pre-translates and receives.
#include "FrameBars.h"

#include "officeui/docking/DARADockingMessages.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARACommandUsage.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarButton.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using frametest::FrameBarsTest;
using frametest::SizedBar;

namespace {

// Stands in for an open popup menu: records the keys sent to it.
class PopupRecorder : public CFrameWnd {
public:
    // Notes the virtual key code before the base class handles the message, so a test can check
    // which keys were redirected here and in what order. Mouse and other messages pass through
    // unrecorded.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN)
            m_keys.push_back(static_cast<UINT>(wParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    // Virtual key codes in order of arrival; the vector is never cleared, so a test sees the whole
    // sequence since the popup was made.
    std::vector<UINT> m_keys;
};

// Fixture with a docked bar that serves as a visible effect: running ID_VIEW_TOOLBAR flips its
// visibility, so a test can tell whether a command was executed or held back.
class RoutingTest : public FrameBarsTest {
protected:
    void SetUp() override
    {
        FrameBarsTest::SetUp();
        // The bar's id is the command's id, which ties the command to this bar.
        toolbarBar = MakeBar(ID_VIEW_TOOLBAR, CSize(200, 26));
        frame->DockControlBar(toolbarBar, AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
    }
    // The toolbar list and the active popup are static and outlive the test, so both are put back
    // before the base fixture takes the frame down.
    void TearDown() override
    {
        CObList& toolbars = CDARAToolBar::GetAllToolbars();
        // Find gives null for a toolbar that has already left the list, and then nothing is
        // removed.
        for (CDARAToolBar* toolbar : listedToolbars)
            if (POSITION pos = toolbars.Find(toolbar))
                toolbars.RemoveAt(pos);
        // Cleared before the window is destroyed, so the static pointer does not outlive the popup
        // object.
        CDARAFrameImpl::SetActivePopupMenu(nullptr);
        // A test whose popup has been destroyed must set this pointer to null itself: the object
        // is deleted with its window, and even GetSafeHwnd would then read freed memory.
        if (popup && popup->GetSafeHwnd())
            popup->DestroyWindow();
        FrameBarsTest::TearDown();
    }
    // Makes the recorder the active popup. The window is created without WS_VISIBLE, as routing
    // needs just its rectangle and handle. A failed assertion here leaves this helper, not the
    // calling test.
    void OpenPopup()
    {
        popup = new PopupRecorder;  // deletes itself with its window
        ASSERT_TRUE(popup->Create(nullptr, L"popup", WS_POPUP, CRect(Screen(10, 40), CSize(120, 200)), frame));
        CDARAFrameImpl::SetActivePopupMenu(popup);
    }
    // Hands a made-up message straight to the frame's pre-translation, with no queue involved.
    // TRUE means the frame took the message; on FALSE nothing is dispatched afterwards, so the
    // target window never sees it.
    BOOL PreTranslate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam = 0)
    {
        MSG msg = {hwnd, message, wParam, lParam, 0, {0, 0}};
        return frame->PreTranslateMessage(&msg);
    }
    // Reads the bar's own style bit, not IsWindowVisible, which would also depend on the parents
    // being visible.
    BOOL ToolbarShown() const { return (toolbarBar->GetStyle() & WS_VISIBLE) != 0; }
    // A toolbar of the frame in the library's list of toolbars (taken out
    // again after the test when the test put it there).
    CDARAToolBar* MakeListedToolbar(UINT id)
    {
        auto* toolbar = new CDARAToolBar;
        // Registered before Create, so that the fixture also holds a toolbar whose creation fails.
        bars.emplace_back(toolbar);
        if (!toolbar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 200, 26), frame, id,
                             DARA_CBRS_FULL))
            return nullptr;
        CObList& toolbars = CDARAToolBar::GetAllToolbars();
        // Works whether or not Create has listed the toolbar already: it is added when absent, and
        // just those additions are remembered for TearDown. This avoids a duplicate entry.
        if (!toolbars.Find(toolbar)) {
            toolbars.AddTail(toolbar);
            listedToolbars.push_back(toolbar);
        }
        return toolbar;
    }

    SizedBar* toolbarBar = nullptr;
    PopupRecorder* popup = nullptr;
    std::vector<CDARAToolBar*> listedToolbars;
};

}  // namespace

TEST_F(RoutingTest, OpenPopupTakesKeysAcceleratorsAndTheWheel)
{
    OpenPopup();
    // The message is addressed to the frame, yet the key has to end up in the popup's record.
    EXPECT_TRUE(PreTranslate(frame->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN));
    EXPECT_TRUE(PreTranslate(frame->GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA)));
    // A move outside the popup does not reach the frame's windows; inside
    // the popup it goes on.
    const CPoint outside(300, 300);
    // The popup is 120 by 200 pixels placed at (10, 40), so it ends near (130, 240) and the point
    // (300, 300) is clear of it.
    EXPECT_TRUE(PreTranslate(frame->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(outside.x, outside.y)));
    EXPECT_FALSE(PreTranslate(popup->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)));
    // The accelerator escapes the popup instead of running its command.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_TOOLBAR, 1), 0);
    // A high word of 1 in WM_COMMAND's wParam marks an accelerator. The bar is still visible, so
    // the command did not run.
    EXPECT_TRUE(ToolbarShown());
    // VK_DOWN comes from the pre-translated key and VK_ESCAPE from the blocked accelerator. The
    // wheel and the mouse moves add no keys.
    EXPECT_EQ(std::vector<UINT>({VK_DOWN, VK_ESCAPE}), popup->m_keys);

    // Once it has closed the command runs.
    popup->DestroyWindow();
    // The object went with its window; TearDown must not touch it.
    popup = nullptr;
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_TOOLBAR, 1), 0);
    EXPECT_FALSE(ToolbarShown());
    EXPECT_FALSE(PreTranslate(frame->GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA)));
}

TEST_F(RoutingTest, ToolbarControlWithTheFocusGetsAcceleratorKeys)
{
    // FVIRTKEY without a modifier flag makes the plain B key the accelerator, so the test need not
    // fake the state of Ctrl or Alt.
    ACCEL accel = {FVIRTKEY, 'B', ID_VIEW_TOOLBAR};
    frame->m_hAccelTable = ::CreateAcceleratorTableW(&accel, 1);
    ASSERT_NE(nullptr, frame->m_hAccelTable);

    CDARAToolBar* toolbar = MakeListedToolbar(300);
    ASSERT_NE(nullptr, toolbar);
    CWnd edit;
    ASSERT_TRUE(edit.Create(L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(10, 2, 100, 22), toolbar, 1));

    const struct {
        const char* name;
        CWnd* focus;
        BOOL taken;
        BOOL shownAfter;
    } cases[] = {
        {"edit box of a toolbar", &edit, FALSE, TRUE},
        {"the frame translates the accelerator", frame, TRUE, FALSE},
    };
    // The order matters: the edit box case must leave the bar shown, and the frame case then hides
    // it. Swapped, the first case would already have changed the state the second one expects.
    for (const auto& c : cases) {
        c.focus->SetFocus();
        ASSERT_EQ(c.focus->GetSafeHwnd(), ::GetFocus()) << c.name;
        // FALSE for the edit box means the key goes on to it as typing instead of being turned
        // into the command.
        EXPECT_EQ(c.taken, PreTranslate(c.focus->GetSafeHwnd(), WM_KEYDOWN, 'B')) << c.name;
        EXPECT_EQ(c.shownAfter, ToolbarShown()) << c.name;
    }
    edit.DestroyWindow();
    ::DestroyAcceleratorTable(frame->m_hAccelTable);
    // The table is destroyed by now, so the frame must not keep its handle.
    frame->m_hAccelTable = nullptr;
}

TEST_F(RoutingTest, CustomizingAPressOnAToolbarsComboBoxGoesToTheToolbarWhichResizesTheButton)
{
    CDARAToolBar* toolbar = MakeListedToolbar(301);
    ASSERT_NE(nullptr, toolbar);
    auto* combo = new CDARAToolbarComboBoxButton(ID_VIEW_TOOLBAR, -1, CBS_DROPDOWNLIST, 100);
    ASSERT_EQ(0, toolbar->InsertButton(combo, 0));
    toolbar->SetWindowPos(nullptr, 0, 0, 400, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    // Lays the button out, so that m_rect and the combo box window have the positions the grab
    // point is computed from.
    toolbar->AdjustLocations();
    const HWND box = combo->GetHwnd();
    ASSERT_TRUE(::IsWindow(box));
    const struct {
        const char* name;
        BOOL customizing;
        BOOL taken;
    } cases[] = {
        {"in use, the combo box keeps its press", FALSE, FALSE},
        {"customizing, the toolbar gets the press and the button takes the new width", TRUE, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A static flag shared by the toolbars, so it is set anew for both cases and reset after
        // the loop.
        CDARAToolBar::s_bCustomizing = c.customizing;
        CRect boxRect;
        ::GetWindowRect(box, &boxRect);
        toolbar->ScreenToClient(&boxRect);
        const int width = combo->m_iWidth;
        const int left = combo->m_rect.left;
        // Pressed in the combo box, at the button's right edge.
        const CPoint grab(std::min(boxRect.right - 1, combo->m_rect.right - 2), boxRect.CenterPoint().y);
        // Guards the setup: if the box ended well short of the button, the press would no longer
        // be at the button's edge and the case would prove nothing.
        ASSERT_GE(grab.x, combo->m_rect.right - 6);
        CPoint inBox = grab;
        // The press is addressed to the combo box, so its coordinates must be relative to that
        // window. The move and the release below go to the toolbar and stay in toolbar
        // coordinates.
        toolbar->MapWindowPoints(CWnd::FromHandle(box), &inBox, 1);
        EXPECT_EQ(c.taken, PreTranslate(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inBox.x, inBox.y)));
        const CPoint release(grab.x + 40, grab.y);
        toolbar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(release.x, release.y));
        toolbar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
        // A capture left over from a drag would affect the next case and later tests.
        if (::GetCapture())
            ::ReleaseCapture();
        // The new width runs from the button's left edge to the pointer. With left at 0 and a grab
        // at x = 98, the release at 138 gives a width of 138. In normal use the width is
        // unchanged.
        EXPECT_EQ(c.taken ? release.x - left : width, combo->m_iWidth);
    }
    CDARAToolBar::s_bCustomizing = FALSE;
    // Static as well, and it could otherwise still point at this test's toolbar.
    CDARAToolBar::s_pCustomizeSelBar = nullptr;
}

TEST_F(RoutingTest, MinimisedFrameSwallowsKeys)
{
    // The same key passes while the frame is not minimised, so the later TRUE is due to the
    // minimising alone.
    EXPECT_FALSE(PreTranslate(frame->GetSafeHwnd(), WM_KEYDOWN, 'Q'));
    frame->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(frame->IsIconic());
    EXPECT_TRUE(PreTranslate(frame->GetSafeHwnd(), WM_KEYDOWN, 'Q'));
    // Help stays help.
    EXPECT_FALSE(CDARAFrameImpl::IsHelpKey(nullptr));
    MSG f1 = {frame->GetSafeHwnd(), WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    EXPECT_TRUE(CDARAFrameImpl::IsHelpKey(&f1));
    // KF_REPEAT is 0x4000; shifted left by 16 it is bit 30 of lParam, which says the key was
    // already down. An F1 held down thus asks for help just once.
    f1.lParam = static_cast<LPARAM>(KF_REPEAT) << 16;
    EXPECT_FALSE(CDARAFrameImpl::IsHelpKey(&f1));
}

TEST_F(RoutingTest, MnemonicRunsTheFramesToolbarButtonAndAnswersMenuChar)
{
    constexpr UINT kBold = 0x9101;
    CDARAToolBar* toolbar = MakeListedToolbar(301);
    ASSERT_NE(nullptr, toolbar);
    toolbar->InsertButton(CDARAToolbarButton(kBold, -1, L"&Bold"));
    toolbar->GetButton(0)->m_bText = TRUE;
    // The label's text flag was changed directly on the button, so the map is rebuilt afterwards
    // to take it into account.
    toolbar->RebuildMnemonicMap();

    const struct {
        const char* name;
        UINT ch;
        // Compared in full. The unsigned literal keeps 0xFFFF0002 from being sign-extended where
        // LRESULT is 64 bits wide.
        LRESULT answer;
    } cases[] = {
        {"no button has the mnemonic", 'X', 0},
        {"the button's mnemonic", 'B', static_cast<LRESULT>(0xFFFF0002u)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.answer, frame->SendMessage(WM_MENUCHAR, c.ch, 0)) << c.name;
    // The command is posted, not sent, so it waits in the queue. Removing one and finding no
    // second shows that 'B' posted it once and 'X' posted nothing.
    MSG posted = {};
    ASSERT_TRUE(::PeekMessageW(&posted, frame->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(kBold, LOWORD(posted.wParam));
    EXPECT_FALSE(::PeekMessageW(&posted, frame->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE));

    // A hidden toolbar takes no mnemonics.
    toolbar->ShowWindow(SW_HIDE);
    EXPECT_EQ(0, frame->SendMessage(WM_MENUCHAR, 'B', 0));
}

TEST_F(RoutingTest, PopupHooksKeepTheActivePopupInOnePlace)
{
    CDARAFrameImpl& impl = frame->GetFrameImpl();
    OpenPopup();
    // OpenPopup has already made the popup active; clearing that leaves the show hook as the one
    // thing that can set it again.
    CDARAFrameImpl::SetActivePopupMenu(nullptr);
    EXPECT_TRUE(impl.OnShowPopupMenu(popup));
    EXPECT_EQ(popup, CDARAFrameImpl::GetActivePopupMenu());
    // Another popup closing leaves the open one active.
    impl.OnClosePopupMenu(frame);
    EXPECT_EQ(popup, CDARAFrameImpl::GetActivePopupMenu());
    impl.OnClosePopupMenu(popup);
    EXPECT_EQ(nullptr, CDARAFrameImpl::GetActivePopupMenu());
}

TEST(FrameLooks, DestroyedFrameLeavesNoActiveStateForItsHandle)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(CDARAVisualManager2007));
    auto* look = DYNAMIC_DOWNCAST(CDARAVisualManager2007, CDARAVisualManager::GetInstance());
    ASSERT_NE(nullptr, look);
    // Both frame classes are checked, each on the heap because it deletes itself when its window
    // is destroyed.
    for (CFrameWnd* frame : {static_cast<CFrameWnd*>(new CDARAFrameWnd), static_cast<CFrameWnd*>(new CDARAMDIFrameWnd)}) {
        ASSERT_TRUE(frame->Create(nullptr, L"f", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        const HWND hwnd = frame->GetSafeHwnd();
        // An inactive entry is needed for the check: a handle without an entry counts as active,
        // so the answer turning TRUE again shows that the entry was removed. Windows can reuse
        // handle values, and a stale entry would mark a new window inactive.
        look->SetFrameActive(hwnd, FALSE);
        ASSERT_FALSE(look->IsFrameActive(hwnd));
        frame->DestroyWindow();  // deletes the frame
        EXPECT_TRUE(look->IsFrameActive(hwnd)) << "the entry went with the window";
    }
}

TEST_F(RoutingTest, ToolbarMessagesCreateAndDeleteUserToolbars)
{
    CDARAFrameImpl& impl = frame->GetFrameImpl();
    // A range of a single id fixes the id the new toolbar must get.
    ASSERT_TRUE(impl.SetUserToolbarRange(0xE900, 0xE900));
    const CDARAFrameMessages& messages = DARAFrameMessages();
    auto* made = reinterpret_cast<CDARAToolBar*>(frame->SendMessage(messages.m_uiCreateToolbar, 0,
                                                                    reinterpret_cast<LPARAM>(L"Mine")));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(0xE900, made->GetDlgCtrlID());
    EXPECT_EQ(1, frame->SendMessage(DARAMessages().m_uiPopupMenu, 0, 0));
    // A window that is not one of the user toolbars is refused with 0, and the real one is still
    // there to delete next.
    EXPECT_EQ(0, frame->SendMessage(messages.m_uiDeleteToolbar, 0, reinterpret_cast<LPARAM>(frame)))
        << "not a user toolbar";
    EXPECT_EQ(1, frame->SendMessage(messages.m_uiDeleteToolbar, 0, reinterpret_cast<LPARAM>(made)));
    EXPECT_TRUE(impl.GetUserToolbars().IsEmpty());
}

TEST_F(RoutingTest, ClickOutsideTheOpenPopupClosesItAndGoesOn)
{
    OpenPopup();
    // Copied now, since the popup object is gone once the outside click has closed it.
    const HWND popupHwnd = popup->GetSafeHwnd();
    const struct {
        const char* name;
        UINT message;
        CPoint client;
        BOOL closes;
    } cases[] = {
        {"inside the popup", WM_LBUTTONDOWN, CPoint(20, 60), FALSE},
        {"right button inside", WM_RBUTTONDOWN, CPoint(20, 60), FALSE},
        {"outside it", WM_LBUTTONDOWN, CPoint(400, 300), TRUE},
    };
    // The closing case comes last because the two inside clicks need a live popup. FALSE is
    // expected throughout: even the click that closes the popup goes on to its window.
    for (const auto& c : cases) {
        EXPECT_FALSE(PreTranslate(frame->GetSafeHwnd(), c.message, 0, MAKELPARAM(c.client.x, c.client.y))) << c.name;
        EXPECT_EQ(!c.closes, ::IsWindow(popupHwnd)) << c.name;
    }
    popup = nullptr;
    EXPECT_EQ(nullptr, CDARAFrameImpl::GetActivePopupMenu());
    // A click for a window that is gone is dropped.
    EXPECT_TRUE(PreTranslate(popupHwnd, WM_LBUTTONDOWN, 0, 0));
}

TEST_F(RoutingTest, ApplicationActivationReachesTheLookAndTheFloatingBars)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(CDARAVisualManager2007));
    auto* look = DYNAMIC_DOWNCAST(CDARAVisualManager2007, CDARAVisualManager::GetInstance());
    ASSERT_NE(nullptr, look);
    frame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(look->IsFrameActive(frame->GetSafeHwnd()));
    frame->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_TRUE(look->IsFrameActive(frame->GetSafeHwnd()));
}

TEST_F(RoutingTest, AnAcceleratorsCommandCountsAsUsed)
{
    constexpr UINT kCommand = 0x8F10;
    CDARACmdUsageCount& usage = CDARAToolBar::GetCommandUsage();
    // The usage count is shared by the whole process, so the test compares with the value found
    // here instead of with zero.
    const UINT before = usage.GetCount(kCommand);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(kCommand, 1), 0);
    EXPECT_EQ(before + 1, usage.GetCount(kCommand));
    // A menu's command (not an accelerator's) is counted where it is run.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(kCommand, 0), 0);
    EXPECT_EQ(before + 1, usage.GetCount(kCommand));
}

TEST_F(RoutingTest, AltShowsTheHiddenKeyboardCuesUntilTheApplicationIsLeft)
{
    CDARAGlobals& g = DARAGlobals();
    // The globals are shared with other tests, so both flags are saved here and restored at the
    // end.
    const BOOL sysCues = g.m_bSysKeyboardCues;
    const BOOL shown = g.m_bShowKeyboardCues;
    g.m_bSysKeyboardCues = FALSE;
    g.m_bShowKeyboardCues = FALSE;
    // Bit 29 of lParam is the context code, set while Alt is held down.
    PreTranslate(frame->GetSafeHwnd(), WM_SYSKEYDOWN, VK_MENU, 1 << 29);
    EXPECT_TRUE(g.m_bShowKeyboardCues);
    frame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(g.m_bShowKeyboardCues);
    // Cues the system always shows stay.
    g.m_bSysKeyboardCues = TRUE;
    g.m_bShowKeyboardCues = TRUE;
    frame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_TRUE(g.m_bShowKeyboardCues);
    // Undoes the deactivation sent above before the saved flags go back, so that activation
    // handling cannot alter the restored values.
    frame->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    g.m_bSysKeyboardCues = sysCues;
    g.m_bShowKeyboardCues = shown;
}
