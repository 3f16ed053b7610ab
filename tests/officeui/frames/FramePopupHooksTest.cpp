// Popup menus open and close through their frame: a click on a bar's menu
// button asks the frame (which may refuse), the frame records the open
// popup, fills a control-bars entry with the bars, moves the focus to the
// bar and tells accessibility clients; closing tells the frame again. A
// floating bar's popups ask the frame that owns its mini frame, and an
// active in-place frame stands for the top-level frame.
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARASmartDocking.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "MDIFixture.h"
#include "PoisonedObject.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// kBarsEntry goes into m_uiControlbarsMenuEntryID and so marks the menu item that is replaced by
// the list of bars. kItem and kSecond are ordinary commands of the default menu.
constexpr UINT kItem = 0x8C00;
constexpr UINT kSecond = 0x8C01;
constexpr UINT kBarsEntry = 0x8C10;
// In the list of bars the command id of an item is the id of its bar, which is why the tests look
// these up with CommandToIndex. They must differ from each other and from the item ids above.
constexpr UINT kHooksStandardId = 0xE830, kHooksFormatId = 0xE831, kHooksPaneId = 0xE832;

// Every hook call, in order: which hook and for which popup.
enum Hook { kShow, kClose };
using Calls = std::vector<std::pair<Hook, CWnd*>>;

// Each hook call is written down before the base class runs, so the order in m_calls is the order
// in which the popup code called the frame.
class RecordingFrame : public CDARAFrameWnd {
public:
    // A refused popup leaves its entry too, because recording comes before the answer. pPopup is
    // null when the frame is told that no popup shows any more, and that call is recorded as
    // {kShow, nullptr}.
    BOOL OnShowPopupMenu(CWnd* pPopup) override
    {
        m_calls.push_back({kShow, pPopup});
        // With m_bAccept FALSE the && stops here and the base class never sees the popup, so the
        // refusal comes from the derived frame alone.
        return m_bAccept && CDARAFrameWnd::OnShowPopupMenu(pPopup);
    }
    void OnClosePopupMenu(CWnd* pPopup) override
    {
        m_calls.push_back({kClose, pPopup});
        CDARAFrameWnd::OnClosePopupMenu(pPopup);
    }
    Calls m_calls;
    BOOL m_bAccept = TRUE;
};

// Stands in for the in-place frame once it is set as the top-level override. It accepts popups
// without asking its base class, but closing still goes through the base.
class RecordingInPlaceFrame : public CDARAOleIPFrameWnd {
public:
    BOOL OnShowPopupMenu(CWnd* pPopup) override
    {
        m_calls.push_back({kShow, pPopup});
        return TRUE;
    }
    void OnClosePopupMenu(CWnd* pPopup) override
    {
        m_calls.push_back({kClose, pPopup});
        CDARAOleIPFrameWnd::OnClosePopupMenu(pPopup);
    }
    // Nothing is painted here. Only the popup and the rectangle handed over are kept, for
    // comparison after the redraw.
    void OnDrawMenuLogo(CDC* /*pDC*/, CWnd* pPopup, const CRect& rectLogo) override
    {
        m_logoPopup = pPopup;
        m_logo = rectLogo;
    }
    CWnd* m_logoPopup = nullptr;
    CRect m_logo;
    BOOL OnTearOffMenu(CWnd* /*pPopup*/, CWnd* pBar) override
    {
        // The handle is kept rather than the pointer, because a refused bar is gone by the time
        // the test looks. ::IsWindow can still be asked about a dead handle.
        m_tornOff.push_back(pBar->GetSafeHwnd());
        return m_bAcceptTearOff;
    }
    Calls m_calls;
    std::vector<HWND> m_tornOff;
    BOOL m_bAcceptTearOff = TRUE;
};

// The notification callback is a plain function with no context argument, so its events have to
// land in a global. RecordAccessibility empties it before use.
std::vector<std::pair<DWORD, HWND>> g_hookEvents;

// Takes the place of NotifyWinEvent in the globals. The object and child ids are dropped, since
// the tests compare just the event and the window.
void WINAPI RecordWinEvent(DWORD event, HWND hwnd, LONG, LONG)
{
    g_hookEvents.push_back({event, hwnd});
}

class FramePopupHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The animation type is a static of the popup class and outlives the test, so the old
        // value is kept here and put back in TearDown.
        m_savedAnimation = CDARAPopupMenu::GetAnimationType();
        CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
        frame = new RecordingFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, L"popups", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        // Docking has to be enabled before MakeToolbar runs, as that docks its toolbar at the top
        // dock bar straight away.
        ASSERT_TRUE(frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY));
        standard = MakeToolbar(kHooksStandardId, L"Standard");
        ASSERT_NE(nullptr, standard);
        frame->SetFocus();
    }
    // The order matters: shared statics are reset first, then an open popup goes, then the frame,
    // then the queue is drained, and the bar objects are freed last. This also runs after a failed
    // ASSERT, so a test may stop halfway with a menu open or customizing switched on.
    void TearDown() override
    {
        CDARAPopupMenu::s_bMenuTakesFocus = TRUE;
        CDARAToolBar::s_bCustomizing = FALSE;
        CDARAFrameImpl::SetTopLevelFrameOverride(nullptr);
        DARAGlobals().m_bAccessibilitySupport = FALSE;
        DARAGlobals().m_pfnNotifyWinEvent = m_savedNotify;
        if (CWnd* popup = CDARAFrameImpl::GetActivePopupMenu())
            popup->DestroyWindow();
        if (frame->GetSafeHwnd())
            frame->DestroyWindow();
        // Messages still queued are handled while the C++ bar objects exist. Clearing bars before
        // this would let a late message find a freed object.
        uitest::PumpPending();
        bars.clear();
        CDARAPopupMenu::SetAnimationType(m_savedAnimation);
    }
    // A docked toolbar with one menu button (Item, Second) or the menu given.
    CDARAToolBar* MakeToolbar(UINT id, LPCWSTR name, HMENU menu = nullptr)
    {
        auto toolbar = std::make_unique<CDARAToolBar>();
        if (!toolbar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id))
            return nullptr;
        toolbar->SetOwner(frame);
        toolbar->SetWindowText(name);
        // The user may close it, so the bars menu lists it.
        toolbar->SetControlBarStyle(toolbar->GetControlBarStyle() | DARA_CBRS_CLOSE);
        if (!menu) {
            menu = ::CreatePopupMenu();
            ::AppendMenuW(menu, MF_STRING, kItem, L"Item");
            ::AppendMenuW(menu, MF_STRING, kSecond, L"Second");
        }
        // The menu handle, passed in or made above, is destroyed right after the button is
        // inserted. A caller that passes a menu gives it up and must not use the handle again.
        toolbar->InsertButton(CDARAToolbarMenuButton(0, menu, -1, L"Menu"));
        ::DestroyMenu(menu);
        toolbar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(toolbar.get(), AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
        // The button rectangles must be laid out now, because ClickMenu aims at the centre of
        // m_rect and gives up when it is empty.
        toolbar->AdjustLocations();
        // The fixture owns the bar from here on. The raw pointer returned below stays good when
        // the vector grows, since only the unique_ptr moves and not the toolbar.
        bars.push_back(std::move(toolbar));
        return static_cast<CDARAToolBar*>(bars.back().get());
    }
    // Gives null when the first button is missing or of another class, a case ClickMenu checks
    // before it uses the result.
    static CDARAToolbarMenuButton* MenuButton(CDARAToolBar& toolbar)
    {
        return DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, toolbar.GetButton(0));
    }
    // A press and release on the bar's menu button, as the mouse makes them.
    static CDARAPopupMenu* ClickMenu(CDARAToolBar& toolbar)
    {
        CDARAToolbarMenuButton* button = MenuButton(toolbar);
        if (!button || button->m_rect.IsRectEmpty())
            return nullptr;
        // m_rect is in the bar's client coordinates, which is what mouse messages carry, so no
        // conversion is needed. A button at (2,2)-(42,24) is pressed at (22,13).
        const CPoint at = button->m_rect.CenterPoint();
        toolbar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        toolbar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        // Work that the click posted instead of doing at once is finished here, before the popup
        // is read from the button.
        uitest::PumpPending();
        // Null means that no menu is open under the button. The tests of refused menus rely on
        // this result.
        return button->GetPopupMenu();
    }
    // Escape as the message loop delivers it to the focused window.
    void Escape()
    {
        // The focus is on the bar or on the frame depending on s_bMenuTakesFocus, so the key
        // starts from wherever it is. The frame receives it when this thread has no focus window.
        HWND focus = ::GetFocus();
        MSG msg{focus ? focus : frame->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
        // Each window from the focus up to the frame may take the key before it is dispatched.
        // Dispatching without this walk would bypass the PreTranslateMessage handlers.
        if (!CWnd::WalkPreTranslateTree(frame->GetSafeHwnd(), &msg))
            ::DispatchMessageW(&msg);
        uitest::PumpPending();
    }
    void RecordAccessibility()
    {
        m_savedNotify = DARAGlobals().m_pfnNotifyWinEvent;
        // The callback is put in place before support is switched on, so no event can reach the
        // former one in between. TearDown undoes both settings.
        DARAGlobals().m_pfnNotifyWinEvent = RecordWinEvent;
        DARAGlobals().m_bAccessibilitySupport = TRUE;
        g_hookEvents.clear();
    }
    // Reads the items as built in the popup, with a separator given as "-", so a whole menu can be
    // compared with one list.
    static std::vector<CString> Texts(CDARAPopupMenu& popup)
    {
        std::vector<CString> texts;
        for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
            CDARAToolbarButton* item = popup.GetMenuBar()->GetButton(i);
            texts.push_back(item->IsSeparator() ? CString(L"-") : item->m_strText);
        }
        return texts;
    }

    RecordingFrame* frame = nullptr;
    CDARAToolBar* standard = nullptr;
    // Held as CWnd because toolbars and docking panes share the list; the virtual destructor of
    // CWnd lets each be deleted correctly.
    std::vector<std::unique_ptr<CWnd>> bars;
    int m_savedAnimation = 0;
    // Read when the fixture is constructed, so TearDown restores the right function even in tests
    // that never call RecordAccessibility.
    CDARAGlobals::PFN_NotifyWinEvent m_savedNotify = DARAGlobals().m_pfnNotifyWinEvent;
};

}  // namespace

TEST_F(FramePopupHooksTest, AClickedMenuOpensThroughTheFrameAndEscapeClosesItThroughTheFrame)
{
    const struct {
        const char* name;
        BOOL takesFocus;
    } cases[] = {{"the menu takes the focus", TRUE}, {"the focus stays", FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAPopupMenu::s_bMenuTakesFocus = c.takesFocus;
        frame->SetFocus();
        // Each case compares the complete list of calls, so the calls of the case before must not
        // remain in it.
        frame->m_calls.clear();
        CDARAPopupMenu* popup = ClickMenu(*standard);
        ASSERT_NE(nullptr, popup);
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into several macro arguments.
        EXPECT_EQ((Calls{{kShow, popup}}), frame->m_calls);
        EXPECT_EQ(popup, CDARAFrameImpl::GetActivePopupMenu());
        EXPECT_EQ(popup, CDARAPopupMenu::s_pActivePopup);
        // With takesFocus the bar that owns the button gets the focus, not the popup window.
        // Otherwise the focus stays on the frame, where SetFocus put it above.
        EXPECT_EQ(c.takesFocus ? standard->GetSafeHwnd() : frame->GetSafeHwnd(), ::GetFocus());

        Escape();
        // After Escape the popup pointer serves as an address to compare and must not be
        // dereferenced, because the popup object goes with its window.
        EXPECT_EQ(nullptr, MenuButton(*standard)->GetPopupMenu());
        // Closing tells the frame first that no popup shows now.
        EXPECT_EQ((Calls{{kShow, popup}, {kShow, nullptr}, {kClose, popup}}), frame->m_calls);
        EXPECT_EQ(nullptr, CDARAPopupMenu::s_pActivePopup);
    }
}

// A refusal has to leave nothing behind: no active popup, no open state in the button, and a
// button that still works afterwards.
TEST_F(FramePopupHooksTest, AMenuTheFrameRefusesDoesNotOpen)
{
    frame->m_bAccept = FALSE;
    EXPECT_EQ(nullptr, ClickMenu(*standard));
    ASSERT_EQ(2u, frame->m_calls.size()) << "asked, then told the refused popup went";
    EXPECT_EQ(kShow, frame->m_calls[0].first);
    // ClickMenu returned null, so the address of the refused popup is known only from the first
    // recorded call. The close call must name that same popup.
    EXPECT_EQ((std::pair<Hook, CWnd*>{kClose, frame->m_calls[0].second}), frame->m_calls[1]);
    EXPECT_EQ(nullptr, CDARAPopupMenu::s_pActivePopup);
    EXPECT_FALSE(MenuButton(*standard)->IsPopupOpen());

    // Accepted again, the same button opens.
    frame->m_bAccept = TRUE;
    EXPECT_NE(nullptr, ClickMenu(*standard));
}

TEST_F(FramePopupHooksTest, NoMenuOpensWhileSmartDockingShowsItsMarkers)
{
    CDARASmartDockingManager* markers = frame->GetDockManager()->GetSmartDockingManager();
    ASSERT_NE(nullptr, markers);
    markers->Start(frame);
    markers->Show(TRUE);
    // Without this check a menu that failed to open for another reason would pass as refused
    // because of the markers.
    ASSERT_TRUE(markers->IsStarted() && markers->IsShown());
    EXPECT_EQ(nullptr, ClickMenu(*standard));
    // A close call for the discarded popup is allowed, but a show call must not come first,
    // because the refusal is made before the overridable hook is reached.
    EXPECT_TRUE(frame->m_calls.empty() || frame->m_calls[0].first != kShow) << "the frame's own hook is not asked";
    markers->Stop();
    EXPECT_NE(nullptr, ClickMenu(*standard));
}

// Opens a menu whose one item has the bars-entry id and follows the list that replaces it: its
// contents, its checks, a choice made from it and its refusal while customizing.
TEST_F(FramePopupHooksTest, TheControlBarsEntryBecomesTheListOfBars)
{
    CDARAToolBar* format = MakeToolbar(kHooksFormatId, L"Formatting");
    ASSERT_NE(nullptr, format);
    auto* pane = new CDARADockingControlBar;
    // The pane is handed to the fixture before Create, so a failing ASSERT on the next line does
    // not leak it.
    bars.emplace_back(pane);
    ASSERT_TRUE(pane->Create(L"Pane", frame, CRect(0, 0, 120, 100), TRUE, kHooksPaneId, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                             0x20, DARA_CBRS_FULL));
    pane->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(pane);
    frame->RecalcLayout();
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, kBarsEntry, L"Toolbars");
    // The bar gets the id 0xE831 + 10 = 0xE83B, clear of the three bars already there. It carries
    // the menu with the bars entry and is itself listed as a bar.
    CDARAToolBar* view = MakeToolbar(kHooksFormatId + 10, L"View", menu);
    ASSERT_NE(nullptr, view);
    CDARAFrameImpl& impl = frame->GetFrameImpl();
    // Both settings are needed for the list: the id that names the entry to replace, and the bars
    // menu enabled in the dock manager.
    impl.m_uiControlbarsMenuEntryID = kBarsEntry;
    CDARADockManager* manager = frame->GetDockManager();
    manager->EnableBarsMenu(TRUE);

    // Toolbars come first and docking panes follow after a separator, so the single entry grows to
    // five items. With toolbars only, the separator goes along with the pane and three items
    // remain.
    const struct {
        const char* name;
        BOOL toolbarsOnly;
        std::vector<CString> texts;
    } cases[] = {
        {"every bar", FALSE, {L"Standard", L"Formatting", L"View", L"-", L"Pane"}},
        {"toolbars only", TRUE, {L"Standard", L"Formatting", L"View"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        impl.m_bViewMenuShowsToolbarsOnly = c.toolbarsOnly;
        CDARAPopupMenu* popup = ClickMenu(*view);
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(c.texts, Texts(*popup));
        EXPECT_TRUE(manager->IsBarsMenuShown());
        // The item can be found by the id of the bar, which shows that choosing it sends that id
        // as the command.
        EXPECT_GE(popup->GetMenuBar()->CommandToIndex(kHooksStandardId), 0);
        Escape();
        EXPECT_FALSE(manager->IsBarsMenuShown());
    }

    // At idle the items are enabled and checked for the bars shown; a
    // chosen item hides its bar.
    impl.m_bViewMenuShowsToolbarsOnly = FALSE;
    // With the pane hidden, exactly one of the three items checked below must come out unchecked.
    // This tells a real state from a check mark set on all of them.
    pane->ShowControlBar(FALSE, FALSE, FALSE);
    CDARAPopupMenu* popup = ClickMenu(*view);
    ASSERT_NE(nullptr, popup);
    CDARAPopupMenuBar* items = popup->GetMenuBar();
    // The idle message is sent by hand, as the test has no idle loop. With TRUE an item without a
    // handler would be disabled, so an enabled item also shows that its command is handled.
    items->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    for (UINT id : {kHooksStandardId, kHooksFormatId, kHooksPaneId}) {
        SCOPED_TRACE(id);
        const int index = items->CommandToIndex(id);
        ASSERT_GE(index, 0);
        const UINT style = items->GetButton(index)->m_nStyle;
        EXPECT_FALSE(style & DARA_TBBS_DISABLED);
        // The expected value is false just for the pane: its id makes the comparison false, and
        // its item must be unchecked.
        EXPECT_EQ(id != kHooksPaneId, (style & DARA_TBBS_CHECKED) != 0);
    }
    CDARAToolbarButton* formatItem = items->GetButton(items->CommandToIndex(kHooksFormatId));
    const CPoint at = formatItem->m_rect.CenterPoint();
    items->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    items->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    items->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // The chosen command takes effect while messages are pumped, so the test waits for the bar to
    // hide, for 3000 ms at most, instead of looking at once.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !format->IsVisible(); }, 3000));
    EXPECT_TRUE(standard->IsVisible());
    EXPECT_EQ(nullptr, MenuButton(*view)->GetPopupMenu()) << "the choice closed the list";
    EXPECT_FALSE(manager->IsBarsMenuShown());

    // While the toolbars are customized the entry stays an item and the
    // list is refused. (A click on the bar would drag its button away, so
    // the popup is opened for the frame directly.)
    CDARAToolBar::s_bCustomizing = TRUE;
    HMENU entry = ::CreatePopupMenu();
    ::AppendMenuW(entry, MF_STRING, kBarsEntry, L"Toolbars");
    frame->m_calls.clear();
    auto* refused = new CDARAPopupMenu;  // goes with its window
    EXPECT_FALSE(refused->Create(frame, 100, 100, entry, FALSE, TRUE));
    uitest::PumpPending();
    // The handle may already have gone with the popup, so it is destroyed here only if it is still
    // a menu.
    if (::IsMenu(entry))
        ::DestroyMenu(entry);
    EXPECT_FALSE(manager->IsBarsMenuShown());
    EXPECT_EQ(nullptr, CDARAFrameImpl::GetActivePopupMenu());
    // A menu refused by the frame itself records two calls, show and close. Here the list is
    // refused earlier, so the close call stands alone.
    ASSERT_EQ(1u, frame->m_calls.size()) << "the frame's own hook is not asked";
    EXPECT_EQ(kClose, frame->m_calls[0].first);
}

TEST_F(FramePopupHooksTest, ABarDeletedAfterTheListShowedIsNotUsedByItsCommand)
{
    constexpr UINT kGoneId = 0xE840;
    // This bar is kept out of the fixture's list because the test deletes it itself; the list
    // would delete it a second time.
    auto* gone = new uitest::Poisoned<CDARAToolBar>;  // poisoned when deleted
    ASSERT_TRUE(gone->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kGoneId));
    gone->SetWindowText(L"Gone");
    gone->SetControlBarStyle(gone->GetControlBarStyle() | DARA_CBRS_CLOSE);
    gone->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(gone, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, kBarsEntry, L"Toolbars");
    CDARAToolBar* view = MakeToolbar(kHooksFormatId + 10, L"View", menu);
    ASSERT_NE(nullptr, view);
    frame->GetFrameImpl().m_uiControlbarsMenuEntryID = kBarsEntry;
    frame->GetDockManager()->EnableBarsMenu(TRUE);

    // The list shows the bar and closes with no choice made.
    CDARAPopupMenu* popup = ClickMenu(*view);
    ASSERT_NE(nullptr, popup);
    // The list has to have held the bar once, or the later command would not exercise a bar that
    // was remembered and then lost.
    ASSERT_GE(popup->GetMenuBar()->CommandToIndex(kGoneId), 0);
    Escape();
    ASSERT_EQ(nullptr, MenuButton(*view)->GetPopupMenu());

    // The bar goes; a command with its id later finds no bar to show.
    gone->DestroyWindow();
    // The window is destroyed before the object, and the layout is run again afterwards so that
    // the frame is arranged without the bar.
    delete gone;
    frame->RecalcLayout();
    // The id once stood for the deleted bar. Looking it up must start from the bars that exist
    // now, not from a pointer kept since the list was shown.
    frame->SendMessage(WM_COMMAND, kGoneId, 0);
    EXPECT_TRUE(standard->IsVisible()) << "the other bars are left as they were";
    EXPECT_TRUE(view->IsVisible());
}

TEST_F(FramePopupHooksTest, AccessibilityClientsHearTheMenuStartAndEnd)
{
    RecordAccessibility();
    const struct {
        const char* name;
        BOOL endOfMenu;
        DWORD end;
    } cases[] = {
        // A menu dropped from a bar ends the menu as a whole ...
        {"plain", FALSE, EVENT_SYSTEM_MENUEND},
        // ... unless the popup says it ends a popup.
        {"flagged", TRUE, EVENT_SYSTEM_MENUPOPUPEND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_hookEvents.clear();
        CDARAPopupMenu* popup = ClickMenu(*standard);
        ASSERT_NE(nullptr, popup);
        // Taken while the popup lives, because the end event is compared with this handle after
        // Escape has closed the menu.
        const HWND hwnd = popup->GetSafeHwnd();
        ASSERT_FALSE(g_hookEvents.empty());
        // Only the first event is compared, so further events may follow it without failing the
        // test.
        EXPECT_EQ((std::pair<DWORD, HWND>{EVENT_SYSTEM_MENUPOPUPSTART, hwnd}), g_hookEvents.front());
        popup->m_bEndOfMenu = c.endOfMenu;
        // Emptied again so that the front entry is the first event of the closing and not one left
        // from the opening.
        g_hookEvents.clear();
        Escape();
        ASSERT_FALSE(g_hookEvents.empty());
        EXPECT_EQ((std::pair<DWORD, HWND>{c.end, hwnd}), g_hookEvents.front());
        ASSERT_EQ(nullptr, MenuButton(*standard)->GetPopupMenu());
        frame->SetFocus();
    }
}

// A press on a menu's shadow closes the menu and gives the frame the
// keyboard, wherever the focus was before.
TEST_F(FramePopupHooksTest, APressOnAMenusShadowClosesItAndFocusesTheFrame)
{
    // The edit is a local object with a child window of the frame, so its window is destroyed at
    // the end of the test, before the object leaves scope.
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 200, 200, 230), frame, 0x8C20));
    // The focus must stay in the edit while the menu is open. Then its arrival at the frame can
    // come only from the press.
    CDARAPopupMenu::s_bMenuTakesFocus = FALSE;
    const struct {
        const char* name;
        int hit;
        // Gives a point in the middle of the strip, clear of the corners. For a window
        // (100,100)-(200,180) and a depth of 4, the right strip gives (197,108) and the bottom
        // strip (108,177).
        CPoint (*at)(const CRect& window, int depth);
    } cases[] = {
        {"right strip", DARA_POPUP_HIT_SHADOW_RIGHT,
         [](const CRect& w, int d) { return CPoint(w.right - d / 2 - 1, w.top + 2 * d); }},
        {"bottom strip", DARA_POPUP_HIT_SHADOW_BOTTOM,
         [](const CRect& w, int d) { return CPoint(w.left + 2 * d, w.bottom - d / 2 - 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetFocus();
        CDARAPopupMenu* popup = ClickMenu(*standard);
        ASSERT_NE(nullptr, popup);
        ASSERT_EQ(edit.GetSafeHwnd(), ::GetFocus()) << "the menu left the focus where it was";
        const int depth = popup->GetShadowDepth();
        ASSERT_GT(depth, 0) << "menus cast shadows here";
        CRect window;
        popup->GetWindowRect(&window);
        const CPoint at = c.at(window, depth);
        // Makes sure that the point lies on the intended strip, so that the press is not taken for
        // one on an item or outside the menu.
        ASSERT_EQ(c.hit, popup->HitTest(at));
        // As the message loop hands a press to the frame (a screen point).
        MSG msg{nullptr, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y), 0, {at.x, at.y}};
        EXPECT_TRUE(frame->PreTranslateMessage(&msg)) << "the press is used up";
        uitest::PumpPending();
        EXPECT_EQ(nullptr, MenuButton(*standard)->GetPopupMenu());
        EXPECT_EQ(frame->GetSafeHwnd(), ::GetFocus());
    }
    edit.DestroyWindow();
}

TEST_F(FramePopupHooksTest, AFloatingBarsMenuAsksTheFrameThatOwnsItsMiniFrame)
{
    ASSERT_TRUE(standard->FloatControlBar(CRect(100, 100, 300, 150)));
    CDARAMiniFrameWnd* mini = standard->GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);
    // Floating gives the bar a new size, so its button rectangles are worked out again before
    // ClickMenu uses them.
    standard->AdjustLocations();
    // Floating hands the focus to the bar through its mini frame; opening
    // the bar's menu moves it nowhere else.
    const HWND focus = ::GetFocus();
    CDARAPopupMenu* popup = ClickMenu(*standard);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ((Calls{{kShow, popup}}), frame->m_calls);
    EXPECT_EQ(popup, CDARAPopupMenu::s_pActivePopup);
    EXPECT_EQ(focus, ::GetFocus()) << "a floating bar's menu leaves the focus where it was";
    popup->SendMessage(WM_CLOSE);
    uitest::PumpPending();
    // Closing by WM_CLOSE gives just the close call here, without the {kShow, nullptr} that comes
    // first in the Escape test.
    EXPECT_EQ((Calls{{kShow, popup}, {kClose, popup}}), frame->m_calls);
    EXPECT_EQ(nullptr, CDARAPopupMenu::s_pActivePopup);
}

TEST_F(FramePopupHooksTest, AnActiveInPlaceFrameDrawsAMenusLogo)
{
    auto* inPlace = new RecordingInPlaceFrame;  // deletes itself with its window
    ASSERT_TRUE(inPlace->Create(nullptr, L"in place", WS_POPUP, CRect(10, 10, 210, 110)));
    CDARAFrameImpl::SetTopLevelFrameOverride(inPlace);
    auto* popup = new CDARAPopupMenu;
    // The logo width is set before Create, and the strip expected further down is built from this
    // 20.
    popup->m_iLogoWidth = 20;
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 100, L"Item");
    ASSERT_TRUE(popup->Create(frame, 100, 100, menu, FALSE, TRUE));
    // RDW_UPDATENOW paints before the call returns, so the logo hook has run by the next line and
    // no messages need pumping.
    popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(inPlace->m_logoPopup, popup);
    CRect client;
    popup->GetClientRect(&client);
    // The strip down the left side (the shadow, if any, below it).
    EXPECT_EQ(inPlace->m_logo, CRect(client.left, client.top, client.left + 20 + popup->GetBorderSize(),
                                     client.bottom - popup->GetShadowDepth()));
    popup->DestroyWindow();
    // The override is a static pointer, so it is cleared before the in-place frame is destroyed
    // and deletes itself.
    CDARAFrameImpl::SetTopLevelFrameOverride(nullptr);
    inPlace->DestroyWindow();
}

// A window beside the menu that counts the moves and closes it gets.
class MoveCounter : public CWnd {
public:
    int m_nMoves = 0;
    int m_nClosed = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSEMOVE)
            ++m_nMoves;
        // The close is counted and then swallowed, so the window survives and the test can tell an
        // attempt to close it from none. Moves are counted and passed on.
        if (message == WM_CLOSE) {
            ++m_nClosed;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A move as the message loop hands it on: the frame first, then the window
// unless the frame kept it. TRUE when the window got it.
static BOOL DeliverMove(CFrameWnd* frame, CWnd* target, CPoint screen)
{
    CPoint client = screen;
    target->ScreenToClient(&client);
    // Mouse messages carry client coordinates of their target, hence the conversion above. The pt
    // field stays zero, so the position is found only in lParam.
    MSG msg{target->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y), 0, {0, 0}};
    if (frame->PreTranslateMessage(&msg))
        return FALSE;
    ::DispatchMessageW(&msg);
    return TRUE;
}

TEST_F(FramePopupHooksTest, WhileAMenuIsOpenTheMouseMovesOnlyOverItsChainAndTheMiniToolbarBesideIt)
{
    // A menu opened from the toolbar: the toolbar keeps following the mouse,
    // the rest of the frame does not.
    CDARAPopupMenu* popup = ClickMenu(*standard);
    ASSERT_NE(nullptr, popup);
    CRect barRect, popupRect, frameClient;
    standard->GetWindowRect(&barRect);
    popup->GetWindowRect(&popupRect);
    frame->GetClientRect(&frameClient);
    frame->ClientToScreen(&frameClient);
    // Three pixels inside the right edge keeps the point on the bar but away from the menu dropped
    // from its button. The assertions below confirm that neither point lies under the popup.
    const CPoint onBar(barRect.right - 3, barRect.CenterPoint().y);
    const CPoint elsewhere(frameClient.right - 10, frameClient.bottom - 10);
    ASSERT_FALSE(popupRect.PtInRect(onBar));
    ASSERT_FALSE(popupRect.PtInRect(elsewhere));
    EXPECT_TRUE(DeliverMove(frame, standard, onBar));
    // FALSE means that the frame kept the message. The bar that opened the menu got its move,
    // while a move over the far corner of the frame did not arrive.
    EXPECT_FALSE(DeliverMove(frame, frame, elsewhere));
    popup->SendMessage(WM_CLOSE);
    uitest::PumpPending();

    // A context menu with the mini toolbar beside it.
    MoveCounter mini;
    ASSERT_TRUE(mini.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"mini", WS_POPUP | WS_VISIBLE,
                              CRect(400, 300, 480, 330), nullptr, 0));
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, kItem, L"Item");
    auto* context = new CDARAPopupMenu;  // deletes itself with its window
    context->m_bTrackMode = TRUE;
    // Connecting the window is what ties it to this menu; together with s_bMiniToolbarActive below
    // it lets the mouse through to a window outside the menu chain.
    context->SetConnectedWnd(mini.GetSafeHwnd());
    ASSERT_TRUE(context->Create(frame, 100, 100, menu, FALSE, TRUE));
    ::DestroyMenu(menu);
    CDARAPopupMenu::s_bMiniToolbarActive = TRUE;
    ASSERT_EQ(context, CDARAFrameImpl::GetActivePopupMenu());
    // The middle of the mini window: (400 + 480) / 2 = 440 and (300 + 330) / 2 = 315.
    const CPoint onMini(440, 315);
    const HWND contextHwnd = context->GetSafeHwnd();
    context->GetWindowRect(&popupRect);
    ASSERT_FALSE(popupRect.PtInRect(onMini));

    EXPECT_TRUE(DeliverMove(frame, &mini, onMini));
    EXPECT_EQ(1, mini.m_nMoves);
    EXPECT_FALSE(DeliverMove(frame, frame, elsewhere));

    // A press on the mini toolbar closes the menu; the mini toolbar stays
    // open and goes on taking the mouse.
    CPoint client = onMini;
    mini.ScreenToClient(&client);
    MSG press{mini.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y), 0, {0, 0}};
    // FALSE leaves the press to the mini toolbar, though the frame has seen it and closes the menu
    // because of it.
    EXPECT_FALSE(frame->PreTranslateMessage(&press));
    uitest::PumpPending();
    EXPECT_FALSE(::IsWindow(contextHwnd)) << "the menu closed";
    EXPECT_EQ(0, mini.m_nClosed);
    EXPECT_TRUE(mini.IsWindowVisible());
    // The mini toolbar takes the menu's place as the active popup, and the next move therefore
    // still reaches it.
    EXPECT_EQ(&mini, CDARAFrameImpl::GetActivePopupMenu());
    EXPECT_TRUE(DeliverMove(frame, &mini, onMini));
    EXPECT_EQ(2, mini.m_nMoves);

    // Both statics must be cleared before the function ends. The active popup is a local object,
    // and TearDown would otherwise call DestroyWindow through a dead pointer.
    CDARAPopupMenu::s_bMiniToolbarActive = FALSE;
    CDARAFrameImpl::SetActivePopupMenu(nullptr);
    mini.DestroyWindow();
}

TEST_F(FramePopupHooksTest, AnActiveInPlaceFrameTakesATornOffMenu)
{
    auto* inPlace = new RecordingInPlaceFrame;  // deletes itself with its window
    ASSERT_TRUE(inPlace->Create(nullptr, L"in place", WS_POPUP, CRect(10, 10, 210, 110)));
    ASSERT_TRUE(inPlace->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY));
    CDARAFrameImpl::SetTopLevelFrameOverride(inPlace);
    MenuButton(*standard)->SetTearOffId(0xE900);
    // This is a reference to the live list of the in-place frame, so the count is read afresh in
    // each pass. The name hides the fixture's own bars.
    const CObList& bars = inPlace->GetFrameImpl().GetTearOffToolbars();
    // The refusal comes first, while the list is still empty. The expected count is therefore 0 in
    // the first pass and 1 in the second.
    for (const BOOL accept : {FALSE, TRUE}) {
        SCOPED_TRACE(accept);
        inPlace->m_bAcceptTearOff = accept;
        inPlace->m_tornOff.clear();
        CDARAPopupMenu* popup = ClickMenu(*standard);
        ASSERT_NE(nullptr, popup);
        // The new bar follows the mouse until the button comes up.
        inPlace->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 40));
        inPlace->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 40));
        const BOOL tornOff = popup->TearOff(CPoint(20, 5));
        if (!accept) {
            EXPECT_FALSE(tornOff);
        }
        uitest::PumpPending();
        ASSERT_EQ(inPlace->m_tornOff.size(), 1u) << "the in-place frame decides";
        // The hook recorded the bar's handle in both cases. The window must outlive the call if it
        // was accepted and be gone if it was refused.
        EXPECT_EQ(accept, ::IsWindow(inPlace->m_tornOff[0]));
        ASSERT_EQ(bars.GetCount(), accept ? 1 : 0);
        if (accept) {
            EXPECT_EQ(static_cast<CWnd*>(bars.GetHead())->GetSafeHwnd(), inPlace->m_tornOff[0]);
        }
        if (CWnd* open = CDARAFrameImpl::GetActivePopupMenu())
            open->DestroyWindow();
    }
    // The menu was opened from a bar of the top-level frame, yet the torn-off bar must not be
    // registered there.
    EXPECT_TRUE(frame->GetFrameImpl().GetTearOffToolbars().IsEmpty());
    CDARAFrameImpl::SetTopLevelFrameOverride(nullptr);
    inPlace->DestroyWindow();
}

// The clicked bar belongs to the ordinary frame, but while the override is set the in-place frame
// gets both hook calls and the bar's own frame gets none.
TEST_F(FramePopupHooksTest, AnActiveInPlaceFrameTakesThePopupsOfTheTopLevelFrame)
{
    auto* inPlace = new RecordingInPlaceFrame;  // deletes itself with its window
    ASSERT_TRUE(inPlace->Create(nullptr, L"in place", WS_POPUP, CRect(10, 10, 210, 110)));
    CDARAFrameImpl::SetTopLevelFrameOverride(inPlace);
    CDARAPopupMenu* popup = ClickMenu(*standard);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ((Calls{{kShow, popup}}), inPlace->m_calls);
    EXPECT_TRUE(frame->m_calls.empty());
    EXPECT_EQ(popup, CDARAPopupMenu::s_pActivePopup);
    popup->SendMessage(WM_CLOSE);
    uitest::PumpPending();
    EXPECT_EQ((Calls{{kShow, popup}, {kClose, popup}}), inPlace->m_calls);
    EXPECT_EQ(nullptr, CDARAPopupMenu::s_pActivePopup);
    CDARAFrameImpl::SetTopLevelFrameOverride(nullptr);
    inPlace->DestroyWindow();
}

namespace {

class MDIWindowMenuTest : public mditest::MDIFrameFixture {
protected:
    void SetUp() override
    {
        MDIFrameFixture::SetUp();
        m_savedAnimation = CDARAPopupMenu::GetAnimationType();
        CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
        m_bar = ::CreateMenu();
        m_window = ::CreatePopupMenu();
        ::AppendMenuW(m_window, MF_STRING, ID_WINDOW_NEW, L"New Window");
        ::AppendMenuW(m_bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_window), L"Window");
        ::SetMenu(frame->GetSafeHwnd(), m_bar);
        frame->GetWindowMenuPopup(m_bar);
        // Tells the MDI client which submenu is the window menu. The children are made after this,
        // and the last one made, "two", is the active one that the test expects to be checked.
        Client().SendMessage(WM_MDISETMENU, reinterpret_cast<WPARAM>(m_bar), reinterpret_cast<LPARAM>(m_window));
        MakeChild(L"one");
        MakeChild(L"two");
        frame->m_uiWindowsDlgMenuId = kWindowsDialog;
        frame->m_strWindowsDlgMenuText = L"Windows...";
        // Makes the dialog entry appear even with just two children open.
        frame->m_bShowWindowsDlgAlways = TRUE;
    }
    // The menu is detached from the frame before it is destroyed, and destroying the bar takes the
    // Window submenu with it. The base TearDown comes last because the steps before it still need
    // the frame.
    void TearDown() override
    {
        if (CWnd* popup = CDARAFrameImpl::GetActivePopupMenu())
            popup->DestroyWindow();
        uitest::PumpPending();
        ::SetMenu(frame->GetSafeHwnd(), nullptr);
        ::DestroyMenu(m_bar);
        CDARAToolBar::SetBasicCommands({});
        CDARAPopupMenu::SetAnimationType(m_savedAnimation);
        MDIFrameFixture::TearDown();
    }
    // A popup of a copy of the menu, opened for the frame.
    CDARAPopupMenu* Open(std::initializer_list<std::pair<UINT, LPCWSTR>> items)
    {
        // This is a new handle, unlike m_window, so the frame can know the window menu only by the
        // items in it.
        HMENU menu = ::CreatePopupMenu();
        for (const auto& item : items)
            ::AppendMenuW(menu, MF_STRING, item.first, item.second);
        auto* popup = new CDARAPopupMenu;  // deletes itself with its window
        return popup->Create(frame, 100, 100, menu, FALSE, TRUE) ? popup : nullptr;
    }

    static constexpr UINT kWindowsDialog = 0x9200;
    HMENU m_bar = nullptr;
    HMENU m_window = nullptr;
    int m_savedAnimation = 0;
};

}  // namespace

TEST_F(MDIWindowMenuTest, TheWindowMenuOpensWithTheChildrenAndTheWindowsDialog)
{
    CDARAToolBar::SetBasicCommands({ID_WINDOW_NEW});
    CDARAPopupMenu* popup = Open({{ID_WINDOW_NEW, L"New Window"}});
    ASSERT_NE(nullptr, popup);
    // The one item given grows to five: New Window, a separator, the two children and the dialog
    // entry.
    ASSERT_EQ(5, popup->GetMenuItemCount());
    EXPECT_TRUE(popup->GetMenuBar()->GetButton(1)->IsSeparator());
    CDARAToolbarMenuButton* one = popup->GetMenuItem(2);
    CDARAToolbarMenuButton* two = popup->GetMenuItem(3);
    ASSERT_TRUE(one && two && popup->GetMenuItem(4));
    EXPECT_NE(-1, one->m_strText.Find(L"one"));
    EXPECT_FALSE(one->m_nStyle & DARA_TBBS_CHECKED);
    EXPECT_NE(-1, two->m_strText.Find(L"two"));
    EXPECT_TRUE(two->m_nStyle & DARA_TBBS_CHECKED) << "the active child";
    EXPECT_EQ(kWindowsDialog, popup->GetMenuItem(4)->m_nID);
    EXPECT_TRUE(CDARAToolBar::IsBasicCommand(kWindowsDialog)) << "personalised menus keep it";
    EXPECT_FALSE(two->m_rect.IsRectEmpty()) << "the entries are laid out";
    popup->DestroyWindow();

    // Any other menu opens as it is.
    popup = Open({{0x9300, L"Other"}});
    ASSERT_NE(nullptr, popup);
    // The menu has no window command in it, so neither the separator nor the children are added.
    EXPECT_EQ(1, popup->GetMenuItemCount());
    popup->DestroyWindow();
}
