// The ribbon's context menu on a right click: its items for an element, the
// quick access toolbar and the minimised state, and what each choice does.
// A context menu manager of the test records the menu and chooses.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/ribbon/DARARibbonMessages.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include <vector>

using ribbontest::ChoosingManager;
using ribbontest::RibbonFrameTest;

namespace {

// The fixture puts Paste and Copy in one panel, with Copy also on the quick access toolbar, so one
// element gets the offer to add and another the offer to remove. A test sets manager.m_choice,
// sends a context menu message, and then reads both what the manager recorded and what the ribbon
// did with the answer.
class ContextMenuTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
        CDARARibbonPanel* panel = home->AddPanel(L"Clipboard");
        paste = new CDARARibbonButton(8001, L"Paste");
        copy = new CDARARibbonButton(8002, L"Copy");
        panel->Add(paste);
        panel->Add(copy);
        CList<UINT, UINT> qat;
        // Only 8002 starts on the toolbar. 8001 must stay off it, because the tests that add it
        // look for its absence or its arrival.
        qat.AddTail(8002u);
        bar->SetQuickAccessCommands(qat, FALSE);
        bar->SetQuickAccessToolbarOnTop(FALSE);
        frame->ShowWindow(SW_SHOWNA);
        // The layout comes last, once the buttons and the toolbar are in place: the tests aim at
        // the centre of m_rect, which is only useful after a layout.
        frame->RecalcLayout();
    }
    // Takes a point in the bar's client coordinates and converts it, since WM_CONTEXTMENU carries
    // screen coordinates. SendMessage returns after the message is handled, so a test can check
    // the manager's record on the next line.
    void RightClick(CPoint client)
    {
        CPoint screen = client;
        bar->ClientToScreen(&screen);
        bar->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar->GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
    }
    // One command ID can belong to the ribbon's own element and to its toolbar copy. The lookup
    // returns both kinds, and m_bQuickAccessMode picks the copy; null means the command is not on
    // the toolbar.
    CDARABaseRibbonElement* OnToolbar(UINT nID)
    {
        CDARARibbonElementArray found;
        bar->GetElementsByID(nID, found);
        for (INT_PTR i = 0; i < found.GetSize(); ++i)
            if (found[i]->m_bQuickAccessMode)
                return found[i];
        return nullptr;
    }
    // No test hands this object to the ribbon: its construction is enough to put it in place, and
    // a manager constructed later displaces it.
    ChoosingManager manager;
    CDARARibbonButton* paste = nullptr;
    CDARARibbonButton* copy = nullptr;
};

}  // namespace

TEST_F(ContextMenuTest, ARightClickOnAnElementOffersToAddItAndAddsIt)
{
    // -105 is the item that adds the clicked element to the toolbar. It must be set before the
    // click, because the manager answers while the message is being handled.
    manager.m_choice = -105;
    RightClick(paste->m_rect.CenterPoint());
    ASSERT_EQ(1, manager.m_calls);
    EXPECT_EQ(bar, manager.m_owner);
    EXPECT_FALSE(manager.m_keptOpen);
    // The vectors are compared whole, so the order of the items counts as well as their presence.
    const std::vector<int> expected{-105, -102, -104, -107};
    EXPECT_EQ(expected, manager.Values());
    EXPECT_FALSE(manager.Find(-105)->grayed);
    EXPECT_FALSE(manager.Find(-107)->checked);
    ASSERT_NE(nullptr, OnToolbar(8001));
    EXPECT_FALSE(paste->IsHighlighted());
    // The addition is checked twice, as an element on the toolbar and as an ID in the command list
    // the bar reports.
    CList<UINT, UINT> commands;
    bar->GetQuickAccessCommands(commands);
    EXPECT_NE(nullptr, commands.Find(8001u));

    // On the toolbar already: the offer is grayed.
    manager.m_choice = 0;
    // The click goes to the ribbon's own Copy button, not to its toolbar copy, so the menu still
    // holds the add item -105. It is grayed because 8002 already has a copy on the toolbar.
    RightClick(copy->m_rect.CenterPoint());
    ASSERT_NE(nullptr, manager.Find(-105));
    EXPECT_TRUE(manager.Find(-105)->grayed);
}

TEST_F(ContextMenuTest, AnElementOnTheToolbarOffersToRemoveItAndRemovesIt)
{
    // The click must land on the toolbar's copy: the ribbon's own button 8002 would get the grayed
    // -105 instead of -106.
    CDARABaseRibbonElement* onToolbar = OnToolbar(8002);
    ASSERT_NE(nullptr, onToolbar);
    manager.m_choice = -106;
    RightClick(onToolbar->m_rect.CenterPoint());
    // The list matches the one for a ribbon element except that -106, which removes, stands in the
    // place of -105.
    EXPECT_EQ((std::vector<int>{-106, -102, -104, -107}), manager.Values());
    EXPECT_EQ(nullptr, OnToolbar(8002));
    EXPECT_NE(nullptr, bar->FindByID(8002, FALSE, TRUE));  // the ribbon's own stays
}

TEST_F(ContextMenuTest, TheToolbarMovesAboveAndTheRibbonMinimisesAndComesBack)
{
    manager.m_choice = -104;
    // This point is at the left edge of the ribbon, two pixels above the bottom of the active
    // category, rather than at the centre of a button. SetUp placed the toolbar below, so -104 has
    // a move to make.
    RightClick(CPoint(bar->m_rectCaption.left + 1, bar->GetActiveCategory()->m_rect.bottom - 2));
    EXPECT_TRUE(bar->m_bQuickAccessToolbarOnTop);

    manager.m_choice = -107;
    RightClick(paste->m_rect.CenterPoint());
    EXPECT_TRUE(bar->IsMinimized());
    manager.m_choice = -108;
    // A minimised ribbon shows its tabs but not its panels, so the second click aims at the tab
    // instead of at Paste.
    CRect tab = bar->GetActiveCategory()->m_Tab.m_rect;
    RightClick(tab.CenterPoint());
    ASSERT_NE(nullptr, manager.Find(-108));
    // Minimised, the ribbon offers -108 with a check mark where it offered -107 without one;
    // choosing it brings the panels back.
    EXPECT_TRUE(manager.Find(-108)->checked);
    EXPECT_FALSE(bar->IsMinimized());
}

TEST_F(ContextMenuTest, TheKeyboardOpensTheMenuOfTheFocusedElementAtItsCorner)
{
    // The keyboard has no pointer position to find an element by, so the focus mark decides whose
    // menu opens. The test sets the mark directly.
    paste->m_bIsFocused = TRUE;
    manager.m_choice = 0;
    // Windows sends the position (-1, -1) when the menu is asked for from the keyboard.
    bar->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar->GetSafeHwnd()), MAKELPARAM(-1, -1));
    ASSERT_EQ(1, manager.m_calls);
    CPoint corner = paste->m_rect.TopLeft();
    // The manager records screen coordinates, so the corner is converted before it is compared.
    bar->ClientToScreen(&corner);
    EXPECT_EQ(corner, manager.m_at);
    EXPECT_NE(nullptr, manager.Find(-105));
    paste->m_bIsFocused = FALSE;
}

TEST_F(ContextMenuTest, AnItemOfAButtonMenuHasTheMenuToo)
{
    auto* more = new CDARARibbonButton(0, L"More");
    // The parent button has ID 0 and the item has 8101, so finding 8101 on the toolbar later shows
    // that the item was added and not its parent.
    more->AddSubItem(new CDARARibbonButton(8101, L"Special"));
    bar->GetCategory(0)->GetPanel(0)->Add(more);
    frame->RecalcLayout();
    more->OnShowPopupMenu();
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CPoint at = menuBar.GetPanel()->GetElement(0)->m_rect.CenterPoint();
    // The item's rectangle is relative to the popup's own bar, so that window does the conversion
    // and receives the message, not the ribbon.
    menuBar.ClientToScreen(&at);
    manager.m_choice = -105;
    menuBar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(menuBar.GetSafeHwnd()), MAKELPARAM(at.x, at.y));
    EXPECT_EQ(&menuBar, manager.m_owner);
    // The popup stayed open while the menu was shown, and may close after.
    EXPECT_TRUE(manager.m_keptOpen);
    EXPECT_FALSE(manager.m_bDontCloseActiveMenu);
    // The choice was made in the popup, yet the new element is on the ribbon's toolbar.
    EXPECT_NE(nullptr, OnToolbar(8101));
    // A command of the menu closes the popup it came from.
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
}

TEST_F(ContextMenuTest, WithoutAManagerThereIsNoMenu)
{
    ChoosingManager* saved = &manager;
    {
        // A second manager replaces the first; when it goes there is none.
        ChoosingManager other;
    }
    RightClick(paste->m_rect.CenterPoint());
    // The fixture's manager still exists but is no longer in use: the end of the second manager
    // does not bring the first one back.
    EXPECT_EQ(0, saved->m_calls);
    EXPECT_EQ(nullptr, OnToolbar(8001));
}

namespace {

// A frame procedure that shows "its own" customize dialog: it answers the
// ribbon's question and counts it.
WNDPROC s_frameProc = nullptr;
int s_customizeAsked = 0;

// Stands in front of the frame's procedure. Answering 1 tells the ribbon that the frame showed a
// dialog; every other message goes on to s_frameProc, which must hold the earlier procedure.
LRESULT CALLBACK OwnDialogFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == DARARibbonMessages().m_uiCustomize) {
        ++s_customizeAsked;
        return 1;
    }
    return ::CallWindowProcW(s_frameProc, hwnd, message, wParam, lParam);
}

}  // namespace

TEST_F(ContextMenuTest, MoreCommandsOpensTheCustomizeSheetUnlessTheFrameShowsItsOwn)
{
    using namespace ribbontest;
    manager.m_choice = -102;
    // The timer's procedure gives this answer to the box it finds, and s_boxes is read afterwards
    // as the number of boxes that came.
    s_boxAnswer = IDCANCEL;
    s_boxes = 0;
    s_boxExcept = nullptr;
    CPoint at = bar->m_rectCaption.TopLeft();
    bar->ClientToScreen(&at);
    // The sheet opens modally; the test's timer cancels it.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 20, AnswerBoxTimer);
    // This call returns only after the modal sheet has closed, so the timer has to be running
    // before it.
    EXPECT_TRUE(bar->OnShowRibbonQATMenu(bar, at.x, at.y, nullptr));
    ::KillTimer(nullptr, timer);
    ASSERT_EQ(1, manager.m_calls);
    EXPECT_EQ(1, s_boxes);
    EXPECT_TRUE(::IsWindow(bar->GetSafeHwnd()));

    // A frame with its own dialog is asked, and no sheet comes.
    s_boxes = 0;
    s_customizeAsked = 0;
    // SetWindowLongPtr returns the procedure it replaces. It is kept both for forwarding messages
    // and for putting it back at the end.
    s_frameProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(frame->GetSafeHwnd(), GWLP_WNDPROC,
                                                                reinterpret_cast<LONG_PTR>(OwnDialogFrameProc)));
    // No sheet is expected now, but the timer runs again: if one did open, it would be cancelled
    // and counted instead of blocking the test.
    timer = ::SetTimer(nullptr, 0, 20, AnswerBoxTimer);
    EXPECT_TRUE(bar->OnShowRibbonQATMenu(bar, at.x, at.y, nullptr));
    uitest::PumpPending();
    ::KillTimer(nullptr, timer);
    ::SetWindowLongPtrW(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_frameProc));
    EXPECT_EQ(1, s_customizeAsked);
    EXPECT_EQ(0, s_boxes);
}

TEST_F(ContextMenuTest, TheCustomizeButtonOffersTheToolbarsMenuWhenNothingIsHidden)
{
    bar->SetQuickAccessToolbarOnTop(FALSE);
    frame->RecalcLayout();
    CDARARibbonQuickAccessCustomizeButton* customize = bar->GetQuickAccessToolbar().GetCustomizeButton();
    ASSERT_NE(nullptr, customize);
    // With an empty rectangle the button would not be laid out, and the click at its centre would
    // mean nothing.
    ASSERT_FALSE(customize->m_rect.IsRectEmpty());
    manager.m_choice = 0;  // the menu is dismissed
    customize->OnLButtonDown(customize->m_rect.CenterPoint());
    ASSERT_EQ(1, manager.m_calls);
    // The toolbar's customise menu, with its command checked.
    ASSERT_NE(nullptr, manager.Find(-8002));
    // The items of this menu carry the negated command ID, so -8002 is Copy; it is checked because
    // 8002 is on the toolbar.
    EXPECT_TRUE(manager.Find(-8002)->checked);
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
}

TEST_F(ContextMenuTest, TheToolbarsMenuNamesEachCommandByItsLabelOrElseItsTooltip)
{
    CDARARibbonPanel* panel = bar->GetCategory(0)->GetPanel(0);
    panel->Add(new CDARARibbonButton(8003, L"Paste &Special"));
    // An empty label leaves the tooltip as the only name the menu can show for 8004.
    auto* painter = new CDARARibbonButton(8004, L"");
    painter->SetToolTipText(L"Format Painter");
    painter->m_bAutoLoadTooltip = FALSE;
    panel->Add(painter);
    // The default state supplies the commands that the toolbar's menu lists, whether or not they
    // are on the toolbar now: 8003 and 8004 are not.
    CDARARibbonQATDefaultState defaults;
    defaults.AddCommand(8002);
    defaults.AddCommand(8003);
    defaults.AddCommand(8004);
    bar->SetQuickAccessDefaultState(defaults);
    frame->RecalcLayout();
    manager.m_choice = 0;
    CPoint at = bar->m_rectCaption.TopLeft();
    bar->ClientToScreen(&at);
    bar->OnShowRibbonQATMenu(bar, at.x, at.y, nullptr);
    ASSERT_EQ(1, manager.m_calls);
    const struct {
        int value;
        LPCWSTR text;
    } cases[] = {{-8002, L"Copy"}, {-8003, L"Paste &Special"}, {-8004, L"Format Painter"}};
    // Each value is a negated ID. The ampersand in the label of 8003 has to arrive unchanged in
    // the item's text.
    for (const auto& c : cases) {
        const ribbontest::MenuItem* item = manager.Find(c.value);
        ASSERT_NE(nullptr, item) << c.value;
        EXPECT_STREQ(c.text, (LPCTSTR)item->text) << c.value;
    }
}

TEST_F(ContextMenuTest, AMinimisedRibbonsCategoryPopupHasTheMenuToo)
{
    bar->ToggleMinimizeState();
    frame->RecalcLayout();
    CDARARibbonTab& tab = bar->GetCategory(0)->GetTab();
    // A press on a tab of the minimised ribbon opens its category in a popup.
    tab.OnLButtonDown(tab.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    ASSERT_NE(nullptr, menuBar.GetCategory());
    // The popup shows its own element for the command, so it is looked up by ID; the rectangle of
    // the fixture's paste does not apply in this window.
    CDARABaseRibbonElement* pasteCopy = menuBar.GetCategory()->FindByID(paste->GetID());
    ASSERT_NE(nullptr, pasteCopy);
    ASSERT_FALSE(pasteCopy->m_rect.IsRectEmpty());
    CPoint at = pasteCopy->m_rect.CenterPoint();
    menuBar.ClientToScreen(&at);
    manager.m_choice = 0;  // nothing chosen
    menuBar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(menuBar.GetSafeHwnd()), MAKELPARAM(at.x, at.y));
    EXPECT_EQ(1, manager.m_calls);
    EXPECT_EQ(&menuBar, manager.m_owner);
    EXPECT_NE(nullptr, manager.Find(-105));  // offered for the element under the pointer
    // Nothing was chosen, so no command has closed the popup; it is closed here if it is still
    // active.
    if (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
        open->CloseMenu();
}

namespace {

// Records how the ribbon asks for its system menu and answers m_shown.
class SysMenuManager : public CDARAContextMenuManager {
public:
    CWnd* ShowContextMenu(HMENU hMenu, int, int, CWnd* pWndOwner, BOOL bOwnMessage, BOOL bAutoDestroy,
                          BOOL bRightAlign) override
    {
        // GetMenuState gives -1 for an item that does not exist. Finding SC_CLOSE therefore shows
        // that the menu handed over is a system menu.
        m_hasClose = ::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1);
        m_owner = pWndOwner;
        // The order is own message, automatic destruction, right alignment; the expected vector in
        // the test follows it.
        m_flags = {bOwnMessage, bAutoDestroy, bRightAlign};
        return m_shown;
    }
    CWnd* m_shown = nullptr;
    CWnd* m_owner = nullptr;
    bool m_hasClose = false;
    std::vector<BOOL> m_flags;
};

}  // namespace

// Uses the base fixture, so that SysMenuManager is the only manager and no ChoosingManager stands
// beside it.
TEST_F(RibbonFrameTest, TheSystemMenuGoesThroughTheManagerWhichSaysWhetherItShowed)
{
    // WS_SYSMENU is the style that gives a window a system menu.
    frame->ModifyStyle(0, WS_CAPTION | WS_SYSMENU);
    SysMenuManager manager;
    EXPECT_FALSE(bar->ShowSysMenu(CPoint(50, 60))) << "nothing shown";
    EXPECT_TRUE(manager.m_hasClose);
    EXPECT_EQ(manager.m_owner, frame);
    EXPECT_EQ(manager.m_flags, (std::vector<BOOL>{TRUE, TRUE, FALSE}));
    // The manager's returned window decides the result: null gave FALSE above, and a window gives
    // TRUE.
    manager.m_shown = frame;
    EXPECT_TRUE(bar->ShowSysMenu(CPoint(50, 60)));
}
