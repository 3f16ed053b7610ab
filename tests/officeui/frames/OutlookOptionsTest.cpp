// The Outlook bar's options dialog, driven by messages while it runs
// modally: the pages listed in order with their visibility, moving them,
// switching them off, reset to the first order, OK and Cancel; and the page
// toolbar's customize menu that opens it.
#include "DockingFixture.h"

#include "officeui/frames/DARAOutlookOptionsDlg.h"
#include "officeui/frames/DARAOutlookWnd.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs a script on the options dialog the first time its modal loop goes
// idle; should the dialog still be open after many idle turns (the script
// did not end it), it is cancelled, so that no test hangs in the loop.
class DialogScript {
public:
    // The hook covers this thread only, so its procedure runs on the test's own thread and can
    // call the script directly. A hook procedure gets no user pointer, hence the static pointer to
    // the current script; it has room for one DialogScript at a time.
    explicit DialogScript(std::function<void(HWND)> script) : m_script(std::move(script))
    {
        s_current = this;
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId());
    }
    // The hook goes first and the static pointer after it, so the procedure does not run for a
    // script that is being destroyed.
    ~DialogScript()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_current = nullptr;
    }
    // Becomes 1 when the script starts and stays there. The tests read it to tell a dialog that
    // opened from one that did not.
    int m_nRuns = 0;
    // Idle messages counted after the one that started the script. Turns 1 to 50 are let through;
    // from the 51st on, IDCANCEL is posted to the dialog. It is posted, not sent, so that the hook
    // returns before the dialog acts on it.
    int m_nIdleTurns = 0;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        auto* call = reinterpret_cast<CWPSTRUCT*>(lParam);
        // A modal dialog's loop sends WM_ENTERIDLE to the owner when its queue runs empty, with
        // the dialog's handle in lParam. That gives the script the dialog's window without
        // searching for it. The hook code is tested first, because lParam is to be read as a
        // CWPSTRUCT only for HC_ACTION.
        if (code == HC_ACTION && s_current && call->message == WM_ENTERIDLE && call->wParam == MSGF_DIALOGBOX) {
            DialogScript& self = *s_current;
            const HWND dialog = reinterpret_cast<HWND>(call->lParam);
            if (self.m_nRuns == 0) {
                // Raised before the script is called: an idle message that arrives while the
                // script is still working then counts as a turn and does not start the script a
                // second time.
                ++self.m_nRuns;
                self.m_script(dialog);
            } else if (++self.m_nIdleTurns > 50) {
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        }
        // The message is passed on in every case, so other hooks on the thread and the owner
        // window still get it.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    std::function<void(HWND)> m_script;
    HHOOK m_hook = nullptr;
    static DialogScript* s_current;
};
DialogScript* DialogScript::s_current = nullptr;

// What the dialog's list shows: label and check, in order.
struct Row {
    std::wstring label;
    // The list's check state in Rows(), or 1 and 0 for a shown and a hidden page in Pages(). As
    // both use the same type, the dialog's list and the window's pages can be compared with ==.
    int check;
    bool operator==(const Row& other) const { return label == other.label && check == other.check; }
};

// Reads the rows from the check list box in the order they are displayed. If the control is not
// found the result is empty, so a comparison with expected rows fails instead of the test crashing
// inside the hook.
std::vector<Row> Rows(HWND dialog)
{
    std::vector<Row> rows;
    // FromHandlePermanent finds only a control that already has a lasting MFC object, and
    // DYNAMIC_DOWNCAST gives null for a null pointer or another class. Both failures end in the
    // null test below.
    auto* list = DYNAMIC_DOWNCAST(CCheckListBox, CWnd::FromHandlePermanent(::GetDlgItem(dialog, 16923)));
    if (!list)
        return rows;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        rows.push_back({static_cast<LPCWSTR>(text), list->GetCheck(i)});
    }
    return rows;
}

// Selects a row as a user would. LB_SETCURSEL does not notify the parent, so LBN_SELCHANGE is sent
// by hand; without it the dialog would not learn of the new selection and could not update its
// move buttons.
void Select(HWND dialog, int item)
{
    const HWND list = ::GetDlgItem(dialog, CDARAOutlookOptionsDlg::kListId);
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(CDARAOutlookOptionsDlg::kListId, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
}

// The first click of a real double click selects the row, so the selection is made before
// LBN_DBLCLK is sent. The tests use this to turn a page's check on or off.
void DoubleClick(HWND dialog, int item)
{
    Select(dialog, item);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(CDARAOutlookOptionsDlg::kListId, LBN_DBLCLK),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CDARAOutlookOptionsDlg::kListId)));
}

// BM_CLICK makes the button notify its parent as a mouse click does. It is sent, so the dialog has
// handled the command by the time this returns, and the script can read the result in its next
// line.
void Press(HWND dialog, int id)
{
    ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// A missing control also reads as disabled, since IsWindowEnabled returns zero for a handle that
// is no window.
bool Enabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

class OutlookOptionsTest : public docktest::DockingFrameTest {
protected:
    // A bar with the pages "Mail", "Calendar", "Contacts" and "Tasks".
    CDARAOutlookBar* MakeBar()
    {
        auto* bar = new CDARAOutlookBar;
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function
        // returning a pointer does not allow.
        EXPECT_TRUE(bar->Create(L"Shortcuts", frame, CRect(0, 0, 200, 300), 700, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                                DARA_CBRS_RESIZE));
        bars.emplace_back(bar);
        const wchar_t* names[] = {L"Mail", L"Calendar", L"Contacts", L"Tasks"};
        // The pages get control ids 900 to 903, and only the first is inserted as the active one.
        for (int i = 0; i < 4; ++i)
            bar->InsertBarAsTab(MakePane(900 + i, CSize(100, 100), DARA_CBRS_FULL, names[i]), TRUE, i == 0, FALSE);
        window = bar->OutlookWindow();
        // The window is sized by hand and laid out at once, so the page rectangles are ready when
        // a test reads them.
        window->SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        window->RecalcLayout();
        return bar;
    }
    // A bar in the 2003 look, 200 wide, with pages "Page 0", "Page 1" ...
    // (control ids from firstPageId on), the first one active.
    bool Make2003Bar(UINT id, UINT firstPageId, int pages, int height)
    {
        auto* bar = new CDARAOutlookBar;
        // The look is chosen before Create, so the bar is already in it when its windows are made.
        bar->SetMode2003(TRUE);
        if (!bar->Create(L"Shortcuts", frame, CRect(0, 0, 200, height), id, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                         DARA_CBRS_RESIZE)) {
            // A bar that could not be created has not been put in bars, so it is deleted here.
            delete bar;
            return false;
        }
        bars.emplace_back(bar);
        for (int i = 0; i < pages; ++i) {
            CString name;
            name.Format(L"Page %d", i);
            bar->InsertBarAsTab(MakePane(firstPageId + i, CSize(100, 100), DARA_CBRS_FULL, name), TRUE, i == 0,
                                FALSE);
        }
        window = bar->OutlookWindow();
        window->SetWindowPos(nullptr, 0, 0, 200, height, SWP_NOZORDER | SWP_NOACTIVATE);
        window->RecalcLayout();
        return true;
    }
    // The window's own state in the same form as Rows(): labels in tab order, with hidden pages
    // kept in the list and marked 0.
    std::vector<Row> Pages()
    {
        std::vector<Row> pages;
        for (int i = 0; i < window->GetTabCount(); ++i) {
            CString label;
            window->GetTabLabel(i, label);
            pages.push_back({static_cast<LPCWSTR>(label), window->IsTabVisible(i) ? 1 : 0});
        }
        return pages;
    }
    // The window of the bar made last; null until MakeBar or Make2003Bar has run, so Pages() needs
    // one of them first.
    CDARAOutlookWnd* window = nullptr;
};

}  // namespace

TEST_F(OutlookOptionsTest, MovedAndHiddenPagesTakeEffectOnOK)
{
    MakeBar();
    std::vector<Row> shown;
    // Both start as true while false is expected, so a script that never ran cannot pass the
    // checks.
    bool upAtTop = true, downAtBottom = true;
    DialogScript script([&](HWND dialog) {
        shown = Rows(dialog);
        upAtTop = Enabled(dialog, CDARAOutlookOptionsDlg::kMoveUpId);
        // The second press works on Tasks only if the selection moves along with it: Mail,
        // Calendar, Contacts, Tasks becomes Mail, Calendar, Tasks, Contacts and then Mail, Tasks,
        // Calendar, Contacts. Row 3 is Contacts by then, which is why the double click below names
        // 3.
        Select(dialog, 3);
        downAtBottom = Enabled(dialog, CDARAOutlookOptionsDlg::kMoveDownId);
        Press(dialog, CDARAOutlookOptionsDlg::kMoveUpId);  // Tasks before Contacts
        Press(dialog, CDARAOutlookOptionsDlg::kMoveUpId);  // and before Calendar
        DoubleClick(dialog, 3);                            // Contacts off
        Press(dialog, IDOK);
    });
    // The options come as the window's command, as its customize menu sends it.
    window->SendMessage(WM_COMMAND, CDARAOutlookWnd::kOptionsId);
    // The command returns only when the modal loop has ended, so everything the script stored can
    // be checked now.
    EXPECT_EQ(1, script.m_nRuns);
    EXPECT_EQ((std::vector<Row>{{L"Mail", 1}, {L"Calendar", 1}, {L"Contacts", 1}, {L"Tasks", 1}}), shown);
    EXPECT_FALSE(upAtTop) << "nothing above the first page";
    EXPECT_FALSE(downAtBottom) << "nothing below the last page";
    EXPECT_EQ((std::vector<Row>{{L"Mail", 1}, {L"Tasks", 1}, {L"Calendar", 1}, {L"Contacts", 0}}), Pages());
    CRect contacts = window->GetTabInfo(3)->m_rect;
    EXPECT_TRUE(contacts.IsRectEmpty()) << "a page switched off has no button";
}

TEST_F(OutlookOptionsTest, CancelChangesNothing)
{
    MakeBar();
    const std::vector<Row> before = Pages();
    DialogScript script([&](HWND dialog) {
        // Contacts is moved and Mail is switched, so both kinds of change are pending when the
        // dialog is cancelled.
        Select(dialog, 2);
        Press(dialog, CDARAOutlookOptionsDlg::kMoveDownId);
        DoubleClick(dialog, 0);
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, window->ShowOptions());
    EXPECT_EQ(before, Pages());
}

TEST_F(OutlookOptionsTest, ResetBringsBackTheFirstOrderWithEveryPageShown)
{
    MakeBar();
    CArray<int, int> order;
    // Each entry is an old page index, listed in the new order: 3, 1, 0, 2 gives Tasks, Calendar,
    // Mail, Contacts. The ShowTab call below counts in the new order, where Calendar is at 1.
    for (int page : {3, 1, 0, 2})
        order.Add(page);
    ASSERT_TRUE(window->SetTabsOrder(order));
    window->ShowTab(1, FALSE, TRUE, FALSE);  // Calendar, now second, off
    ASSERT_EQ((std::vector<Row>{{L"Tasks", 1}, {L"Calendar", 0}, {L"Mail", 1}, {L"Contacts", 1}}), Pages());

    std::vector<Row> afterReset;
    bool resetShown = false;
    DialogScript script([&](HWND dialog) {
        // IsWindowVisible is true only if the parents are visible too, so this also needs the
        // dialog itself to be on screen when the script runs.
        resetShown = ::IsWindowVisible(::GetDlgItem(dialog, CDARAOutlookOptionsDlg::kResetId)) != FALSE;
        Press(dialog, CDARAOutlookOptionsDlg::kResetId);
        // Read while the dialog is still open, to show that reset refills the list itself; the
        // same rows are then compared with the window after OK.
        afterReset = Rows(dialog);
        Press(dialog, IDOK);
    });
    EXPECT_EQ(IDOK, window->ShowOptions());
    EXPECT_TRUE(resetShown) << "the bar's own window offers reset";
    EXPECT_EQ((std::vector<Row>{{L"Mail", 1}, {L"Calendar", 1}, {L"Contacts", 1}, {L"Tasks", 1}}), afterReset);
    EXPECT_EQ(afterReset, Pages());
}

TEST_F(OutlookOptionsTest, TheCustomizeMenuOffersMoreFewerAndTheOptions)
{
    ASSERT_TRUE(Make2003Bar(701, 910, 4, 300));
    CDARAOutlookBarToolBar& pageBar = window->GetPageToolbar();
    auto* customize = DYNAMIC_DOWNCAST(CDARAOutlookCustomizeButton, pageBar.GetCustomizeButton());
    ASSERT_NE(nullptr, customize);

    // Its menu ends with the window's three commands.
    CObList items;
    // The list receives button objects that the caller must delete; a CObList holds bare pointers
    // and frees none of them.
    customize->BuildHiddenMenu(items);
    std::vector<UINT> ids;
    for (POSITION pos = items.GetHeadPosition(); pos;)
        ids.push_back(static_cast<CDARAToolbarButton*>(items.GetNext(pos))->m_nID);
    // Stops the test on a short menu, since ends of the range counted back by three would
    // otherwise lie before the vector's start.
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ((std::vector<UINT>{CDARAOutlookWnd::kShowMoreId, CDARAOutlookWnd::kShowFewerId,
                                 CDARAOutlookWnd::kOptionsId}),
              std::vector<UINT>(ids.end() - 3, ids.end()));
    EXPECT_STREQ(L"Navigation Pane &Options...", static_cast<CDARAToolbarButton*>(items.GetTail())->m_strText);
    while (!items.IsEmpty())
        delete items.RemoveHead();

    // Clicked on the toolbar, the menu opens; its options item opens the dialog.
    CRect rect = customize->m_rect;
    ASSERT_FALSE(rect.IsRectEmpty()) << "shown even when every page fits";
    // The button's rectangle is in the toolbar's client coordinates, the ones mouse messages
    // carry, so its centre needs no conversion.
    pageBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
    pageBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
    ASSERT_NE(nullptr, customize->GetMenuButton());
    CDARAPopupMenu* popup = customize->GetMenuButton()->GetPopupMenu();
    ASSERT_NE(nullptr, popup) << "the menu opened";
    CDARAPopupMenuBar* menuBar = popup->GetMenuBar();
    const int options = menuBar->CommandToIndex(CDARAOutlookWnd::kOptionsId);
    ASSERT_GE(options, 0);
    CRect item;
    menuBar->GetItemRect(options, &item);
    // In place before the click, so the dialog is caught whether it opens during the messages
    // below or later, while the queue is pumped. It presses OK at once, which lets the modal loop
    // end and the wait finish.
    DialogScript script([&](HWND dialog) { Press(dialog, IDOK); });
    menuBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
    menuBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
    menuBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
    EXPECT_TRUE(uitest::PumpUntil([&] { return script.m_nRuns == 1; }, 5000)) << "the options dialog ran";
}

namespace {

// Looks an item up by command id and tells whether its disabled style is set. A missing item
// records a failure of its own, so the false returned then is not taken for an enabled item.
bool Greyed(const CObList& items, UINT id)
{
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        auto* item = static_cast<CDARAToolbarButton*>(items.GetNext(pos));
        if (item->m_nID == id)
            return (item->m_nStyle & DARA_TBBS_DISABLED) != 0;
    }
    ADD_FAILURE() << "no item " << id;
    return false;
}

}  // namespace

TEST_F(OutlookOptionsTest, ShowMoreAndFewerAreGreyedWhenTheyCannotApply)
{
    struct Case {
        const char* name;
        int pages;
        int shown;  // page buttons in the stack; -1 all
        bool moreGreyed, fewerGreyed;
    };
    const Case cases[] = {
        {"every page shown", 4, -1, true, false},
        {"some pages hidden", 4, 2, false, false},
        {"one page left in the stack", 4, 1, false, false},
        {"no page left in the stack", 4, 0, false, true},
        {"a bar of one page", 1, -1, true, false},
    };
    // Each bar takes one id and its pages the next ones: the first bar is 920 with pages 921 to
    // 924, the second starts at 925. Earlier bars stay in the fixture during the loop, so ids must
    // not repeat.
    UINT nextId = 920;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Make2003Bar(nextId, nextId + 1, c.pages, 400));
        nextId += 1 + c.pages;
        window->SetVisiblePageButtons(c.shown);
        window->RecalcLayout();
        // Makes sure the height is not what limits the stack. Show more is then greyed only
        // because all pages are shown already, as with 4 of 4, and is enabled with 2 of 4.
        ASSERT_EQ(c.pages, window->GetMaxVisiblePageButtons()) << "every page fits the stack";
        auto* customize = DYNAMIC_DOWNCAST(CDARAOutlookCustomizeButton, window->GetPageToolbar().GetCustomizeButton());
        ASSERT_NE(nullptr, customize);
        CObList items;
        // The menu is built anew for each case, after the layout, because the greyed state is
        // fixed in the items as they are made.
        customize->BuildHiddenMenu(items);
        EXPECT_EQ(c.moreGreyed, Greyed(items, CDARAOutlookWnd::kShowMoreId));
        EXPECT_EQ(c.fewerGreyed, Greyed(items, CDARAOutlookWnd::kShowFewerId));
        EXPECT_FALSE(Greyed(items, CDARAOutlookWnd::kOptionsId));
        while (!items.IsEmpty())
            delete items.RemoveHead();
    }
}

TEST_F(OutlookOptionsTest, AGreyedShowMoreInTheOpenMenuDoesNothing)
{
    ASSERT_TRUE(Make2003Bar(703, 930, 3, 400));
    // Three shown out of at most three: the state in which show more has nothing to add.
    ASSERT_EQ(3, window->GetVisiblePageButtons());
    ASSERT_EQ(3, window->GetMaxVisiblePageButtons());

    CDARAOutlookBarToolBar& pageBar = window->GetPageToolbar();
    CDARACustomizeButton* customize = pageBar.GetCustomizeButton();
    ASSERT_NE(nullptr, customize);
    const CPoint centre = customize->m_rect.CenterPoint();
    pageBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    pageBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    ASSERT_NE(nullptr, customize->GetMenuButton());
    CDARAPopupMenu* popup = customize->GetMenuButton()->GetPopupMenu();
    ASSERT_NE(nullptr, popup) << "the menu opened";
    CDARAPopupMenuBar* menuBar = popup->GetMenuBar();
    const int more = menuBar->CommandToIndex(CDARAOutlookWnd::kShowMoreId);
    const int fewer = menuBar->CommandToIndex(CDARAOutlookWnd::kShowFewerId);
    ASSERT_GE(more, 0);
    ASSERT_GE(fewer, 0);
    EXPECT_TRUE(menuBar->GetButtonStyle(more) & DARA_TBBS_DISABLED);
    EXPECT_FALSE(menuBar->GetButtonStyle(fewer) & DARA_TBBS_DISABLED);
    CRect item;
    menuBar->GetItemRect(more, &item);
    menuBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
    menuBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
    menuBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
    // Handles whatever the click may have posted, so the unchanged count below is not just a
    // command still waiting in the queue.
    uitest::PumpPending();
    EXPECT_EQ(3, window->GetVisiblePageButtons());
    // Show fewer still applies.
    window->SendMessage(WM_COMMAND, CDARAOutlookWnd::kShowFewerId);
    // From 3 to 2: the window does obey such commands, so the count that stayed at 3 was due to
    // the greyed item.
    EXPECT_EQ(2, window->GetVisiblePageButtons());
    if (popup->GetSafeHwnd())
        popup->SendMessage(WM_CLOSE);
}
