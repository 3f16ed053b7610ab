// The toolbar customization sheet: its catalogue of commands built from
// prototypes and menus, customize mode while its window exists, and its
// commands, toolbars and options pages driven by messages, with their
// confirmation and name dialogs answered from a timer.
#include "RecordingFrame.h"
#include "customize_sheet_res.h"

#include "officeui/controls/DARAButtonImageEditor.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/toolbars/DARAButtonAppearanceDlg.h"
#include "officeui/toolbars/DARATearOffMenuManager.h"
#include "officeui/toolbars/DARAUserTools.h"
#include "officeui/toolbars/DARAUserToolsPage.h"
#include "officeui/toolbars/DARACustomizePage.h"
#include "officeui/toolbars/DARAKeyHelper.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAKeyboardPage.h"
#include "officeui/toolbars/DARAMouseManager.h"
#include "officeui/toolbars/DARAMousePage.h"
#include "officeui/toolbars/DARAOptionsPage.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"
#include "officeui/toolbars/DARAToolbarsPage.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "ControlsTestSupport.h"
#include "tests/officeui/LookRestorer.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first three ids serve as catalogue commands. kUserFirst starts the range of user toolbar
// ids; SetUp gives the frame two of them, so a third user toolbar must be refused.
constexpr UINT kCmdA = 0x8610;
constexpr UINT kCmdB = 0x8611;
constexpr UINT kCmdC = 0x8612;
constexpr UINT kUserFirst = 0xE900;

// A toolbar whose closing the test decides.
class TestToolBar : public CDARAToolBar {
public:
    // SetUp turns this off for the standard bar, which gives the toolbars page one bar it may hide
    // and one it may not.
    BOOL m_bClosable = TRUE;
    BOOL CanBeClosed() const override { return m_bClosable; }
};

// Answers the next dialog the owner shows, from a 10 ms thread timer; a
// dialog still open after five seconds is closed with Cancel.
struct DialogAnswer {
    // The window whose owned dialog is looked for; dialogs of other owners are left alone.
    HWND owner;
    std::function<void(HWND)> answer;
    bool answered = false;
    int ticks = 0;
};
// A timer callback gets no pointer of the caller's, so the script reaches it through this global.
// It points at a local of RunAnswering and is null outside that call, so calls must not be nested.
DialogAnswer* g_answer = nullptr;

VOID CALLBACK AnswerTimer(HWND, UINT, UINT_PTR, DWORD)
{
    // The timer goes on ticking until the action returns. Once one dialog has been answered, later
    // ticks do nothing, so a second dialog opened by the same action gets no answer.
    if (!g_answer || g_answer->answered)
        return;
    // No dialog yet means waiting for the next tick; the action may still be on its way to opening
    // it.
    HWND box = controls_test::OwnedDialog(g_answer->owner);
    if (!box)
        return;
    if (++g_answer->ticks > 500) {
        ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        g_answer->answered = true;
        return;
    }
    // Set before the answer runs: should the answer pump messages, another tick could enter this
    // function and would otherwise answer the same dialog twice.
    g_answer->answered = true;
    g_answer->answer(box);
}

// Runs the action while the timer answers the dialog it opens; whether a
// dialog was answered.
bool RunAnswering(const std::function<void()>& action, HWND owner, std::function<void(HWND)> answer)
{
    DialogAnswer script{owner, std::move(answer)};
    g_answer = &script;
    // A timer without a window posts to the thread's queue, and the modal loop of the dialog
    // dispatches it. That is how the answer runs while the action below is still blocked.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, AnswerTimer);
    action();
    ::KillTimer(nullptr, timer);
    // The script is a local of this function, so the global must stop pointing at it before the
    // return.
    g_answer = nullptr;
    return script.answered;
}

// Sends the page a click on one of its buttons while the timer answers
// the dialog it opens; whether a dialog was answered.
bool ClickAnswering(CWnd& page, int id, HWND owner, std::function<void(HWND)> answer)
{
    return RunAnswering(
        [&] {
            // SendMessage returns only after the page's handler has finished, modal dialog
            // included. The result of the click can thus be checked as soon as this function
            // returns.
            page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(page.GetDlgItem(id)->GetSafeHwnd()));
        },
        owner, std::move(answer));
}

// The frame's notice hook is a plain function pointer, so the lambda put there cannot capture
// anything. It leaves the text in this static instead, and the test clears it before use.
std::wstring& g_refusedNotice()
{
    static std::wstring notice;
    return notice;
}

// The answer is posted, not sent, so the timer callback has returned before the box handles it and
// closes.
void AnswerYes(HWND box) { ::PostMessageW(box, WM_COMMAND, IDYES, 0); }
void AnswerNo(HWND box) { ::PostMessageW(box, WM_COMMAND, IDNO, 0); }
std::function<void(HWND)> TypeName(const wchar_t* name)
{
    // The lambda keeps the pointer and not the text, so the name must outlive the dialog; the
    // tests pass string literals.
    return [name](HWND box) {
        ::SetDlgItemTextW(box, 16516, name);
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    };
}

// Texts come in row order, so comparing the result with a vector checks the order and the number
// of rows as well as the wording.
std::vector<std::wstring> ListTexts(CListBox& list)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        texts.emplace_back(static_cast<LPCWSTR>(text));
    }
    return texts;
}

// Gives each test a frame with two toolbars: one named, loaded from a resource and not closable,
// the other unnamed, with one button and closable. The sheet exists from the start but has no
// window until Show or Create is called. Tests that need other flags delete it and put their own
// in its place, and those that close it set the pointer to null.
class CustomizeSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new RecordingFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"customize", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 640, 440)));
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_TRUE(frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY));
        // Two ids, kUserFirst and the next, are enough to test both making user toolbars and
        // running out of them.
        ASSERT_TRUE(frame->GetFrameImpl().SetUserToolbarRange(kUserFirst, kUserFirst + 1));
        ASSERT_TRUE(standard.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE810));
        ASSERT_TRUE(standard.LoadToolBar(IDR_SHEET_TOOLBAR));
        standard.SetWindowText(L"Standard");
        standard.m_bClosable = FALSE;
        ASSERT_TRUE(untitled.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE811));
        untitled.InsertButton(CDARAToolbarButton(kCmdA, -1, L"Alpha"));
        untitled.MoveWindow(CRect(0, 40, 300, 70));
        // Laid out by hand because the drop test needs the button's rectangle.
        untitled.AdjustLayout();
        // The text-labels flag brings the box that the toolbars page test looks for and clicks.
        sheet = new CDARAToolbarCustomize(frame, FALSE, CDARAToolbarCustomize::kTextLabels);
    }
    void TearDown() override
    {
        // Once it has a window, the sheet must go through DestroyWindow, as a delete on top of
        // that would free it twice. Without a window nothing else frees it. A test that already
        // closed it leaves null, on which delete does nothing. It goes before the bars and the
        // frame it works on.
        if (sheet && sheet->GetSafeHwnd())
            sheet->DestroyWindow();  // the sheet deletes itself
        else
            delete sheet;
        sheet = nullptr;
        standard.DestroyWindow();
        untitled.DestroyWindow();
        if (frame->GetSafeHwnd())
            frame->DestroyWindow();
        // The flag is static and would outlive a test that failed while the sheet was open,
        // leaving later tests in customize mode.
        CDARAToolBar::s_bCustomizing = FALSE;
    }
    // Creates the sheet and brings a page up; null when it did not come.
    template <class Page>
    Page* Show(Page* page)
    {
        // The window is created on the first call only, so a test can go from page to page with
        // the same sheet.
        if (!sheet->GetSafeHwnd() && !sheet->Create())
            return nullptr;
        sheet->SetActivePage(page);
        return page->GetSafeHwnd() ? page : nullptr;
    }
    RecordingFrame* frame = nullptr;
    TestToolBar standard;
    TestToolBar untitled;
    CDARAToolbarCustomize* sheet = nullptr;
};

TEST_F(CustomizeSheetTest, CatalogueKeepsOneCopyPerCategoryAndEveryCommandOnce)
{
    // The catalogue keeps plain text: the ampersand goes, and so does everything from the tab on,
    // which leaves \"Copy\". The blanks around \"Paste\" below are trimmed in the same way.
    sheet->AddButton(L"Edit", CDARAToolbarButton(kCmdA, -1, L"&Copy\tCtrl+C"));
    sheet->AddButton(L"Edit", CDARAToolbarButton(kCmdB, -1, L"  Paste  "));
    sheet->AddButton(L"Tools", CDARAToolbarButton(kCmdA, -1, L"Copy"));
    // The same id again adds nothing.
    sheet->AddButton(L"Edit", CDARAToolbarButton(kCmdA, -1, L"Other"));
    // Inserted at a position, before what held it.
    sheet->AddButton(L"Edit", CDARAToolbarButton(kCmdC, -1, L"Cut"), 0);
    // Texts from the command's string: after the line feed, or nothing.
    sheet->AddButton(L"File", CDARAToolbarButton(ID_SHEET_OPEN, -1));
    // This command's string has no part after a line feed and the button brings no text, so the
    // catalogue has no name for it, as checked below.
    sheet->AddButton(L"File", CDARAToolbarButton(ID_SHEET_PROMPT_ONLY, -1));

    const CObList* edit = sheet->GetCategory(L"Edit");
    ASSERT_NE(nullptr, edit);
    std::vector<std::wstring> texts;
    for (POSITION pos = edit->GetHeadPosition(); pos;)
        texts.emplace_back(static_cast<LPCWSTR>(static_cast<CDARAToolbarButton*>(edit->GetNext(pos))->m_strText));
    // Cut was added last but at position 0, so it leads. \"Other\" is missing because its id was
    // already in the category.
    EXPECT_EQ((std::vector<std::wstring>{L"Cut", L"Copy", L"Paste"}), texts);

    const CObList* all = sheet->GetCategory(sheet->GetAllCommandsName());
    ASSERT_NE(nullptr, all);
    // kCmdA sits in both Edit and Tools. Counting it in the list of all commands shows whether the
    // second category added it there again.
    int copies = 0;
    for (POSITION pos = all->GetHeadPosition(); pos;)
        copies += static_cast<CDARAToolbarButton*>(all->GetNext(pos))->m_nID == kCmdA;
    EXPECT_EQ(1, copies) << "a command in two categories is listed once among all commands";
    ASSERT_NE(nullptr, sheet->GetCommandName(ID_SHEET_OPEN));
    EXPECT_STREQ(L"Open", sheet->GetCommandName(ID_SHEET_OPEN));
    EXPECT_EQ(nullptr, sheet->GetCommandName(ID_SHEET_PROMPT_ONLY)) << "no tooltip part, no text";
    EXPECT_EQ(nullptr, sheet->GetCommandName(0x8FFF));

    // The categories in the order first used, all commands last; the new-menu
    // category made at construction comes first.
    CListBox list;
    // Created without the sort style, so the rows keep the order in which the sheet adds them, and
    // that order is what is compared.
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 100, 100), frame, 0x9300));
    sheet->FillCategoriesListBox(list, TRUE);
    EXPECT_EQ((std::vector<std::wstring>{L"New Menu", L"Edit", L"Tools", L"File", L"All Commands"}), ListTexts(list));
    list.ResetContent();
    sheet->FillCategoriesListBox(list, FALSE);
    EXPECT_EQ((std::vector<std::wstring>{L"Edit", L"Tools", L"File", L"All Commands"}), ListTexts(list))
        << "the new-menu item has id 0 and is not a command";
    // Row 3 is \"All Commands\" here. Each row's data leads to the category's list, and this one
    // must be the very list GetCategory returned, not a copy.
    EXPECT_EQ(list.GetItemDataPtr(3), all);
    list.DestroyWindow();
}

TEST_F(CustomizeSheetTest, BarredAndUncustomizableCommandsAreNotCatalogued)
{
    // The list of barred commands is static, so the entry is taken out again right after the one
    // call that has to see it.
    CDARAToolBar::s_barredCommands.push_back(kCmdB);
    sheet->AddButton(L"Edit", CDARAToolbarButton(kCmdB, -1, L"Barred"));
    CDARAToolBar::s_barredCommands.pop_back();
    sheet->AddButton(L"Edit", CDARAToolbarButton(kCmdC, -1, L"   "));
    // Neither the barred command nor the one with a blank text was accepted, and a category with
    // nothing in it is not created.
    EXPECT_EQ(nullptr, sheet->GetCategory(L"Edit"));
    EXPECT_EQ(nullptr, sheet->GetCommandName(kCmdB));
}

TEST_F(CustomizeSheetTest, MenuCommandsTakeTheirMenuPathAsCustomText)
{
    CMenu top, file;
    ASSERT_TRUE(top.CreateMenu());
    ASSERT_TRUE(file.CreatePopupMenu());
    file.AppendMenu(MF_STRING, kCmdA, L"Save &as mailbox\tCtrl+S");
    file.AppendMenu(MF_SEPARATOR, 0, nullptr);
    file.AppendMenu(MF_STRING, kCmdB, L"&Close");
    // Detach hands the popup over to the top menu, whose DestroyMenu at the end destroys its
    // sub-menus too. If the CMenu object kept the handle, its destructor would destroy it a second
    // time.
    top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), L"&File");
    // A sheet on the stack is fine here because it never gets a window, and it is the closing of
    // the window that makes a sheet delete itself.
    CDARAToolbarCustomize fromMenus(frame, TRUE, 0);
    fromMenus.AddMenuCommands(&top, FALSE);
    const CObList* category = fromMenus.GetCategory(L"File");
    ASSERT_NE(nullptr, category);
    // Three items were appended; the separator is not catalogued.
    ASSERT_EQ(2, category->GetCount());
    const auto* saveAs = static_cast<CDARAToolbarButton*>(category->GetHead());
    EXPECT_EQ(CString(L"Save as mailbox"), saveAs->m_strText);
    // The menu name \"File\" is followed by the item \"Save as mailbox\", with each letter after a
    // space raised and the spaces dropped. The ampersand and the shortcut after the tab do not
    // take part.
    EXPECT_EQ(CString(L"FileSaveAsMailbox"), saveAs->m_strTextCustom);
    EXPECT_EQ(CString(L"Close"), static_cast<CDARAToolbarButton*>(category->GetTail())->m_strText);
    EXPECT_STREQ(L"Close", fromMenus.GetCommandName(kCmdB));
    top.DestroyMenu();
}

// The custom text is the menu path and the item run together: only a
// letter after a space is raised.
TEST_F(CustomizeSheetTest, AMenuPathRaisesOnlyTheLettersAfterSpaces)
{
    CMenu top, view, bars;
    ASSERT_TRUE(top.CreateMenu());
    ASSERT_TRUE(view.CreatePopupMenu());
    ASSERT_TRUE(bars.CreatePopupMenu());
    bars.AppendMenu(MF_STRING, kCmdA, L"status bar");
    view.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(bars.Detach()), L"tool bars");
    view.AppendMenu(MF_STRING, kCmdB, L"zoom in\tCtrl++");
    top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(view.Detach()), L"&view");
    CDARAToolbarCustomize fromMenus(frame, TRUE, 0);
    fromMenus.AddMenuCommands(&top, FALSE);
    // Commands of a nested menu go into the category of the top-level menu, so both the status bar
    // item and the zoom item are found under \"view\".
    const CObList* category = fromMenus.GetCategory(L"view");
    ASSERT_NE(nullptr, category);
    ASSERT_EQ(2, category->GetCount());
    // Built from \"view\", then \"tool bars\" as \"toolBars\", then \"status bar\" as
    // \"statusBar\". The first letter of each part stays small, since no space comes before it
    // where the parts meet.
    EXPECT_EQ(CString(L"viewtoolBarsstatusBar"), static_cast<CDARAToolbarButton*>(category->GetHead())->m_strTextCustom);
    EXPECT_EQ(CString(L"viewzoomIn"), static_cast<CDARAToolbarButton*>(category->GetTail())->m_strTextCustom);
    top.DestroyMenu();
}

TEST_F(CustomizeSheetTest, OpenSheetKeepsTheBarsInCustomizeModeUntilClosed)
{
    // A docked toolbar stays usable; another window of the frame waits.
    TestToolBar docked;
    ASSERT_TRUE(docked.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE812));
    docked.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&docked, AFX_IDW_DOCKBAR_TOP);
    // Docking moves the toolbar into a dock bar, which is then the child of the frame. The checks
    // below depend on that extra level between the two.
    ASSERT_NE(frame->GetSafeHwnd(), ::GetParent(docked.GetSafeHwnd())) << "docked in a dock bar";
    CWnd view;
    ASSERT_TRUE(view.CreateEx(0, L"Static", L"", WS_CHILD | WS_VISIBLE, CRect(0, 100, 50, 150), frame, 0x9400));
    ASSERT_TRUE(sheet->Create());
    // A disabled parent would keep input from its children, so the dock bar has to stay enabled
    // for the toolbar in it to be usable.
    EXPECT_TRUE(::IsWindowEnabled(::GetParent(docked.GetSafeHwnd())));
    EXPECT_TRUE(standard.IsWindowEnabled());
    // An ordinary child of the frame that is no toolbar is disabled for as long as the sheet is
    // open.
    EXPECT_FALSE(view.IsWindowEnabled());
    EXPECT_EQ(sheet, CDARAToolbarCustomize::GetCurrent());
    EXPECT_TRUE(CDARAToolBar::s_bCustomizing);
    // The frame is told once with TRUE when the mode begins; after the close, a single FALSE
    // follows it.
    EXPECT_EQ((std::vector<WPARAM>{TRUE}), frame->m_customize);
    CString caption;
    sheet->GetDlgItem(IDCANCEL)->GetWindowText(caption);
    EXPECT_EQ(CString(L"Close"), caption);
    sheet->GetWindowText(caption);
    EXPECT_EQ(CString(L"Customize"), caption);

    // Cancel closes the sheet, and everything checked below must hold as soon as this call
    // returns: no current sheet, the flag down, the frame told and the view enabled again.
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(nullptr, CDARAToolbarCustomize::GetCurrent());
    EXPECT_FALSE(CDARAToolBar::s_bCustomizing);
    EXPECT_EQ((std::vector<WPARAM>{TRUE, FALSE}), frame->m_customize);
    EXPECT_TRUE(view.IsWindowEnabled());
    sheet = nullptr;  // gone with its window
    view.DestroyWindow();
    docked.DestroyWindow();
}

// A floating pane waits with the rest of the frame while the sheet is open;
// a floating toolbar takes the commands dragged onto it.
TEST_F(CustomizeSheetTest, FloatingPanesWaitWhileTheSheetIsOpenFloatingToolbarsDoNot)
{
    // The unique_ptr frees the pane object at the end of the test; the window is destroyed
    // separately in the last line.
    auto owned = std::make_unique<CDARADockingControlBar>();
    CDARADockingControlBar* pane = owned.get();
    ASSERT_TRUE(pane->Create(L"Pane", frame, CRect(0, 0, 150, 120), TRUE, 0x9401, WS_CHILD | CBRS_LEFT, 0x20,
                             DARA_CBRS_FULL));
    pane->EnableDocking(CBRS_ALIGN_ANY);
    pane->ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(pane->FloatControlBar(CRect(CPoint(200, 200), CSize(150, 120)), DM_UNKNOWN, true));
    // The pane and the toolbar each float in a mini frame of their own, and it is those frames
    // that the sheet enables or disables.
    CDARAMiniFrameWnd* paneFrame = pane->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, paneFrame);
    untitled.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(untitled.FloatControlBar(CRect(CPoint(400, 200), CSize(120, 40)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* barFrame = untitled.GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, barFrame);

    ASSERT_TRUE(sheet->Create());
    EXPECT_FALSE(paneFrame->IsWindowEnabled());
    EXPECT_TRUE(barFrame->IsWindowEnabled());
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
    sheet = nullptr;  // gone with its window
    // Closing the sheet must undo the disabling, or the floating pane would stay dead afterwards.
    EXPECT_TRUE(paneFrame->IsWindowEnabled());
    pane->DestroyWindow();
}

TEST_F(CustomizeSheetTest, CommandsPageListsCategoriesAndDescribesTheCommand)
{
    // Written in lower case on purpose: in a case-sensitive sort \"save\" comes after \"Zip\",
    // where a sort that ignores case would put it before \"Send\".
    sheet->AddButton(L"Mail", CDARAToolbarButton(ID_SHEET_SAVE, -1, L"save"));
    sheet->AddButton(L"Mail", CDARAToolbarButton(ID_SHEET_OPEN, -1, L"Open"));
    sheet->AddButton(L"Mail", CDARAToolbarButton(kCmdA, -1, L"Zip"));
    // Two buttons with one text show their custom texts.
    CDARAToolbarButton first(kCmdB, -1, L"Send");
    // Both buttons read \"Send\". These custom texts are what lets the list show two different
    // rows.
    first.m_strTextCustom = L"Send now";
    CDARAToolbarButton second(kCmdC, -1, L"Send");
    second.m_strTextCustom = L"Send later";
    sheet->AddButton(L"Outbox", first);
    sheet->AddButton(L"Outbox", second);

    CDARACustomizePage* page = Show(sheet->GetCommandsPage());
    ASSERT_NE(nullptr, page);
    CListBox& categories = page->GetCategoriesList();
    CListBox& commands = page->GetCommandsList();
    // Single categories keep the order in which commands were added; the list of all commands is
    // sorted and also holds the new-menu item.
    const struct {
        const wchar_t* category;
        std::vector<std::wstring> commands;
    } cases[] = {
        {L"Mail", {L"save", L"Open", L"Zip"}},  // catalogue order
        {L"Outbox", {L"Send now", L"Send later"}},
        // Sorted case-sensitively, custom texts shown.
        {L"All Commands", {L"New Menu", L"Open", L"Send later", L"Send now", L"Zip", L"save"}},
    };
    for (const auto& c : cases) {
        const int index = categories.FindStringExact(-1, c.category);
        ASSERT_GE(index, 0) << c.category;
        categories.SetCurSel(index);
        // Selecting a row from code sends no notification, so the message a user's click would
        // cause is sent by hand. The same goes for the list boxes and combo boxes in the tests
        // below.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARACustomizePage::kCategories, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(categories.GetSafeHwnd()));
        EXPECT_EQ(c.commands, ListTexts(commands)) << c.category;
    }
    // The selected command's description is the frame's prompt for it.
    const int open = commands.FindStringExact(-1, L"Open");
    // The loop ended on \"All Commands\", so the row is looked up in that sorted list and not at a
    // fixed index.
    ASSERT_GE(open, 0);
    commands.SetCurSel(open);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARACustomizePage::kCommands, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(commands.GetSafeHwnd()));
    ASSERT_NE(nullptr, page->GetSelectedButton());
    EXPECT_EQ(ID_SHEET_OPEN, page->GetSelectedButton()->m_nID);
    CString description;
    page->GetDlgItem(CDARACustomizePage::kDescription)->GetWindowText(description);
    EXPECT_EQ(CString(L"Open a mailbox"), description);
}

TEST_F(CustomizeSheetTest, CommandDraggedFromThePageLandsOnAToolbar)
{
    sheet->AddButton(L"Mail", CDARAToolbarButton(kCmdB, -1, L"Send"));
    CDARACustomizePage* page = Show(sheet->GetCommandsPage());
    ASSERT_NE(nullptr, page);
    CListBox& categories = page->GetCategoriesList();
    categories.SetCurSel(categories.FindStringExact(-1, L"Mail"));
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARACustomizePage::kCategories, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(categories.GetSafeHwnd()));
    CListBox& commands = page->GetCommandsList();
    ASSERT_EQ(1, commands.GetCount());
    // The row's data is the catalogue's own button, not a copy. The last check makes sure that
    // dropping it on a bar does not take it out of the list.
    auto* button = static_cast<CDARAToolbarButton*>(commands.GetItemDataPtr(0));

    // What the list's drag puts on the clipboard, dropped on the bar's left.
    COleDataSource* source = new COleDataSource;
    // Raised just for the export and lowered again at once, because this button stays in the
    // catalogue after the drag.
    button->m_bDragFromCollection = TRUE;
    ASSERT_TRUE(button->ExportToDataSource(*source));
    button->m_bDragFromCollection = FALSE;
    COleDataObject data;
    // Attached without automatic release, so the reference counting is left to the test: the data
    // object lets go first, then InternalRelease drops the source's own reference, which frees it.
    data.Attach(static_cast<LPDATAOBJECT>(source->GetInterface(&IID_IDataObject)), FALSE);
    untitled.AdjustLocations();
    const CRect alpha = untitled.GetButton(0)->m_rect;
    // One pixel inside the left edge of Alpha, so the drop goes in front of it: the new button
    // gets index 0 and Alpha moves to 1.
    const CPoint at(alpha.left + 1, alpha.CenterPoint().y);
    CDARAToolbarDropTarget& target = untitled.GetDropTarget();
    EXPECT_EQ(DROPEFFECT_MOVE, target.OnDragOver(&untitled, &data, 0, at)) << "the sheet put the bars in customize mode";
    EXPECT_EQ(DROPEFFECT_COPY, target.OnDropEx(&untitled, &data, DROPEFFECT_COPY, DROPEFFECT_COPY, at));
    data.Release();
    source->InternalRelease();
    ASSERT_EQ(2, untitled.GetCount());
    EXPECT_EQ(kCmdB, untitled.GetButton(0)->m_nID);
    EXPECT_EQ(kCmdA, untitled.GetButton(1)->m_nID);
    EXPECT_EQ(1, commands.GetCount()) << "the catalogue keeps its command";
}

TEST_F(CustomizeSheetTest, ToolbarsPageListsTheFramesBarsAndGuardsThoseThatCannotClose)
{
    CDARAToolbarsPage* page = Show(sheet->GetToolbarsPage());
    ASSERT_NE(nullptr, page);
    CDARAToggleListBox& list = page->GetToolbarList();
    EXPECT_EQ((std::vector<std::wstring>{L"Standard", L"Custom"}), ListTexts(list))
        << "a bar without a name is listed under the untitled name";
    // Row 0 is the bar that refuses to close, so its check box cannot be used; row 1 is the
    // unnamed bar and can.
    EXPECT_FALSE(list.IsCheckEnabled(0));
    EXPECT_TRUE(list.IsCheckEnabled(1));
    // The buttons for user toolbars stay hidden until the sheet has user-defined toolbars enabled,
    // which this test does not do.
    EXPECT_FALSE(page->GetDlgItem(CDARAToolbarsPage::kNew)->IsWindowVisible());
    EXPECT_TRUE(page->GetDlgItem(CDARAToolbarsPage::kTextLabels)->IsWindowVisible());
    EXPECT_TRUE(page->GetDlgItem(CDARAToolbarsPage::kReset)->IsWindowEnabled()) << "Standard has a resource";

    // A double click on a bar that cannot close leaves it shown.
    list.SetCurSel(0);
    // The double click toggles a bar that can be closed, as row 1 shows further down. Here both
    // the check and the window must stay as they were.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAToolbarsPage::kToolbarList, LBN_DBLCLK),
                      reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    EXPECT_EQ(1, list.GetCheck(0));
    EXPECT_TRUE(standard.IsWindowVisible());
    // Unchecking it by the check-box notification checks it again.
    list.SetCheck(0, 0);
    // The list reports a changed check box with this notification. The page answers by restoring
    // the check, since the bar itself stays visible.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAToolbarsPage::kToolbarList, CLBN_CHKCHANGE),
                      reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    EXPECT_EQ(1, list.GetCheck(0));

    // The other hides and shows.
    list.SetCurSel(1);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAToolbarsPage::kToolbarList, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    // The unnamed bar was filled by InsertButton and not from a resource, so there is no set of
    // buttons to return to.
    EXPECT_FALSE(page->GetDlgItem(CDARAToolbarsPage::kReset)->IsWindowEnabled()) << "nothing to reset from";
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAToolbarsPage::kToolbarList, LBN_DBLCLK),
                      reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    EXPECT_EQ(0, list.GetCheck(1));
    EXPECT_FALSE(untitled.IsWindowVisible());
    // Shown elsewhere, the check follows.
    untitled.ShowWindow(SW_SHOW);
    // Tells the sheet directly that the bar is shown, and the page must then have row 1 checked
    // again.
    sheet->ShowToolBar(&untitled, TRUE);
    EXPECT_EQ(1, list.GetCheck(1));

    // Text labels go to the selected bar.
    ::CheckDlgButton(page->GetSafeHwnd(), CDARAToolbarsPage::kTextLabels, BST_CHECKED);
    // Row 1 is still selected, so the setting must reach that bar and leave the standard one
    // alone.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAToolbarsPage::kTextLabels, BN_CLICKED), 0);
    EXPECT_TRUE(untitled.GetTextLabels());
    EXPECT_FALSE(standard.GetTextLabels());
}

// A bar hidden or shown by other means while the sheet is open: the
// toolbars page's check follows it.
TEST_F(CustomizeSheetTest, TheToolbarsPageFollowsABarShownOrHiddenElsewhere)
{
    CDARAToolbarsPage* page = Show(sheet->GetToolbarsPage());
    ASSERT_NE(nullptr, page);
    CDARAToggleListBox& list = page->GetToolbarList();
    ASSERT_EQ(1, list.GetCheck(1));
    // Just the window is shown or hidden and the sheet is not called, so the bar's own visibility
    // change has to reach the page.
    untitled.ShowWindow(SW_HIDE);
    EXPECT_EQ(0, list.GetCheck(1));
    untitled.ShowWindow(SW_SHOW);
    EXPECT_EQ(1, list.GetCheck(1));
}

// A bar with its own images and sizes takes no part in customization: the
// toolbars page does not offer it.
TEST_F(CustomizeSheetTest, TheToolbarsPageLeavesOutABarOfItsOwn)
{
    TestToolBar own;
    ASSERT_TRUE(own.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE812));
    // The last argument makes the bar one with its own images. Apart from that it loads the same
    // resource as the standard bar, so this alone must keep it off the list.
    ASSERT_TRUE(own.LoadToolBar(IDR_SHEET_TOOLBAR, 0, 0, TRUE));
    own.SetWindowText(L"Own");
    CDARAToolbarsPage* page = Show(sheet->GetToolbarsPage());
    ASSERT_NE(nullptr, page);
    EXPECT_EQ((std::vector<std::wstring>{L"Standard", L"Custom"}), ListTexts(page->GetToolbarList()));
    own.DestroyWindow();
}

TEST_F(CustomizeSheetTest, ResetAsksFirstThenRestoresTheResourceButtons)
{
    CDARAToolbarsPage* page = Show(sheet->GetToolbarsPage());
    ASSERT_NE(nullptr, page);
    // One button goes out and another comes in, so the count stays the same. The ids checked after
    // the Yes show that the buttons really came back.
    standard.RemoveButton(0);
    standard.InsertButton(CDARAToolbarButton(kCmdC, -1, L"Extra"));
    const int before = standard.GetCount();
    page->GetToolbarList().SetCurSel(0);
    ASSERT_TRUE(ClickAnswering(*page, CDARAToolbarsPage::kReset, sheet->GetSafeHwnd(), AnswerNo));
    EXPECT_EQ(before, standard.GetCount()) << "No keeps the bar";
    ASSERT_TRUE(ClickAnswering(*page, CDARAToolbarsPage::kReset, sheet->GetSafeHwnd(), AnswerYes));
    ASSERT_EQ(3, standard.GetCount());
    EXPECT_EQ(ID_SHEET_OPEN, standard.GetItemID(0));
    EXPECT_EQ(ID_SHEET_SAVE, standard.GetItemID(2));
    // Resetting also removes what the user had added, not just restores what was missing.
    EXPECT_EQ(-1, standard.CommandToIndex(kCmdC));
}

TEST_F(CustomizeSheetTest, UserToolbarsAreMadeRenamedAndDeletedThroughTheFrame)
{
    // Enabled before the page is shown, so that its New, Rename and Delete buttons come up with
    // it.
    sheet->EnableUserDefinedToolbars(TRUE);
    CDARAToolbarsPage* page = Show(sheet->GetToolbarsPage());
    ASSERT_NE(nullptr, page);
    CDARAToggleListBox& list = page->GetToolbarList();
    EXPECT_TRUE(page->GetDlgItem(CDARAToolbarsPage::kNew)->IsWindowVisible());
    EXPECT_FALSE(page->GetDlgItem(CDARAToolbarsPage::kDelete)->IsWindowEnabled()) << "Standard is not the user's";

    // Cancelled or blank: nothing made.
    ASSERT_TRUE(ClickAnswering(*page, CDARAToolbarsPage::kNew, sheet->GetSafeHwnd(),
                               [](HWND box) { ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0); }));
    // A name of blanks counts as no name: the dialog is confirmed with OK, yet no toolbar is made.
    ASSERT_TRUE(ClickAnswering(*page, CDARAToolbarsPage::kNew, sheet->GetSafeHwnd(), TypeName(L"   ")));
    EXPECT_EQ(2, list.GetCount());
    EXPECT_TRUE(frame->GetFrameImpl().GetUserToolbars().IsEmpty());

    // The frame gives the new bar the first free id of its range.
    ASSERT_TRUE(ClickAnswering(*page, CDARAToolbarsPage::kNew, sheet->GetSafeHwnd(), TypeName(L" Mine ")));
    ASSERT_EQ(3, list.GetCount());
    CDARAToolBar* mine = page->GetSelectedToolbar();
    ASSERT_NE(nullptr, mine);
    // The new bar becomes the selected one and has the first id of the range. The next one gets
    // the second id, which uses up the range.
    EXPECT_EQ(static_cast<int>(kUserFirst), mine->GetDlgCtrlID());
    EXPECT_EQ(2, list.GetCurSel());
    EXPECT_EQ(1, list.GetCheck(2));
    // The blanks around \" Mine \" are gone, and a new bar is added at the end of the list.
    EXPECT_EQ((std::vector<std::wstring>{L"Standard", L"Custom", L"Mine"}), ListTexts(list));
    EXPECT_TRUE(page->GetDlgItem(CDARAToolbarsPage::kRename)->IsWindowEnabled());
    ASSERT_TRUE(ClickAnswering(*page, CDARAToolbarsPage::kNew, sheet->GetSafeHwnd(), TypeName(L"Second")));
    ASSERT_EQ(4, list.GetCount());
    EXPECT_EQ(static_cast<int>(kUserFirst + 1), page->GetSelectedToolbar()->GetDlgCtrlID());
    // The range is full: the frame refuses and the list stays.
    g_refusedNotice().clear();
    // The frame's notice goes through a replaceable function. Here it records the text, and the
    // earlier function is put back right after the click.
    auto* previous = CDARAFrameImpl::s_pfnNotifyUser;
    CDARAFrameImpl::s_pfnNotifyUser = [](CWnd*, LPCTSTR text) { g_refusedNotice() = text; };
    ASSERT_TRUE(ClickAnswering(*page, CDARAToolbarsPage::kNew, sheet->GetSafeHwnd(), TypeName(L"Third")));
    CDARAFrameImpl::s_pfnNotifyUser = previous;
    EXPECT_EQ(4, list.GetCount());
    EXPECT_FALSE(g_refusedNotice().empty());

    // Rename the first user bar: its window and its list entry.
    list.SetCurSel(2);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAToolbarsPage::kToolbarList, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    ASSERT_TRUE(ClickAnswering(*page, CDARAToolbarsPage::kRename, sheet->GetSafeHwnd(), TypeName(L"Archive")));
    CString text;
    mine->GetWindowText(text);
    EXPECT_EQ(CString(L"Archive"), text);
    // Renaming moves the entry to the end: \"Archive\" is now row 3 and \"Second\" has moved up to
    // row 2. The selection goes along, so the next click on Delete still means the renamed bar.
    EXPECT_EQ((std::vector<std::wstring>{L"Standard", L"Custom", L"Second", L"Archive"}), ListTexts(list));
    EXPECT_EQ(mine, page->GetSelectedToolbar());

    // Delete asks, and No keeps it.
    ASSERT_TRUE(ClickAnswering(*page, CDARAToolbarsPage::kDelete, sheet->GetSafeHwnd(), AnswerNo));
    EXPECT_EQ(4, list.GetCount());
    ASSERT_TRUE(ClickAnswering(*page, CDARAToolbarsPage::kDelete, sheet->GetSafeHwnd(), AnswerYes));
    EXPECT_EQ((std::vector<std::wstring>{L"Standard", L"Custom", L"Second"}), ListTexts(list));
    // With the selected bar gone, the page falls back to the first row.
    EXPECT_EQ(0, list.GetCurSel());
    // The frame has dropped the deleted bar as well; just \"Second\" is left among its user
    // toolbars.
    EXPECT_EQ(1, frame->GetFrameImpl().GetUserToolbars().GetCount());
}

TEST_F(CustomizeSheetTest, OptionsPageWritesTheSettingsAtOnce)
{
    // The page writes straight to static settings, so they are saved here and put back once the
    // checks on them are done.
    const BOOL tooltips = CDARAToolBar::s_bShowTooltips;
    const BOOL keys = CDARAToolBar::s_bShowShortcutKeys;
    CDARAToolBar::s_bShowTooltips = TRUE;
    CDARAToolBar::s_bShowShortcutKeys = TRUE;
    // The sheet from SetUp never had a window, so it is deleted directly and replaced by one with
    // other flags.
    delete sheet;
    sheet = new CDARAToolbarCustomize(frame, FALSE, CDARAToolbarCustomize::kNoLargeIcons);
    CDARAOptionsPage* page = Show(sheet->GetOptionsPage());
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(page->GetDlgItem(CDARAOptionsPage::kLargeIcons)->IsWindowVisible());
    EXPECT_FALSE(page->GetDlgItem(CDARAOptionsPage::kUnused)->IsWindowVisible());
    EXPECT_FALSE(page->GetDlgItem(CDARAOptionsPage::kShowAllCommands)->IsWindowVisible()) << "the frame has no menu bar";
    EXPECT_TRUE(page->GetDlgItem(CDARAOptionsPage::kShowShortcutKeys)->IsWindowEnabled());

    ::CheckDlgButton(page->GetSafeHwnd(), CDARAOptionsPage::kShowTooltips, BST_UNCHECKED);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAOptionsPage::kShowTooltips, BN_CLICKED), 0);
    EXPECT_FALSE(CDARAToolBar::s_bShowTooltips);
    // Shortcut keys are shown within tooltips, so switching tooltips off disables their box. The
    // test then drives that box by message, which works on a disabled control too.
    EXPECT_FALSE(page->GetDlgItem(CDARAOptionsPage::kShowShortcutKeys)->IsWindowEnabled());
    ::CheckDlgButton(page->GetSafeHwnd(), CDARAOptionsPage::kShowShortcutKeys, BST_UNCHECKED);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAOptionsPage::kShowShortcutKeys, BN_CLICKED), 0);
    EXPECT_FALSE(CDARAToolBar::s_bShowShortcutKeys);
    CDARAToolBar::s_bShowTooltips = tooltips;
    CDARAToolBar::s_bShowShortcutKeys = keys;

    // The menu-look box carries its value to the look's plain look.
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    // The starting value depends on the current look, so the test flips whatever it finds instead
    // of assuming one state.
    const BOOL flat = look->m_bPlainLook;
    EXPECT_EQ(flat ? BST_CHECKED : BST_UNCHECKED, ::IsDlgButtonChecked(page->GetSafeHwnd(), CDARAOptionsPage::kMenuLook));
    ::CheckDlgButton(page->GetSafeHwnd(), CDARAOptionsPage::kMenuLook, flat ? BST_UNCHECKED : BST_CHECKED);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAOptionsPage::kMenuLook, BN_CLICKED), 0);
    EXPECT_EQ(!flat, !!look->m_bPlainLook);
    // The look is shared by the whole program, so its menu setting is put back for the tests that
    // follow.
    look->SetMenuLook(flat);
}

// The menu-look box shows when the sheet asks for it and the look lets the
// user choose; the other looks keep their own menus.
TEST_F(CustomizeSheetTest, TheMenuLookBoxShowsOnlyWhereTheLookOffersIt)
{
    const struct {
        const char* name;
        CRuntimeClass* look;
        UINT flags;
        bool shown;
    } cases[] = {
        {"classic look, asked for", RUNTIME_CLASS(CDARAVisualManager), CDARAToolbarCustomize::kMenuLook, true},
        {"classic look, not asked for", RUNTIME_CLASS(CDARAVisualManager), 0, false},
        {"XP look, asked for", RUNTIME_CLASS(CDARAVisualManagerXP), CDARAToolbarCustomize::kMenuLook, false},
    };
    for (const auto& c : cases) {
        // The look is set before the sheet is built, because the page decides on the box when it
        // comes up. It is restored at the end of each round, after the sheet is gone.
        const LookRestorer restoreLook(c.look);
        // In the first round this frees the sheet from SetUp. Later rounds find null, on which
        // delete does nothing.
        delete sheet;
        sheet = new CDARAToolbarCustomize(frame, FALSE, c.flags);
        CDARAOptionsPage* page = Show(sheet->GetOptionsPage());
        ASSERT_NE(nullptr, page) << c.name;
        // Reads the control's own style bit. IsWindowVisible would also answer no whenever a
        // parent window is hidden.
        EXPECT_EQ(c.shown, (page->GetDlgItem(CDARAOptionsPage::kMenuLook)->GetStyle() & WS_VISIBLE) != 0) << c.name;
        sheet->DestroyWindow();  // the sheet deletes itself
        sheet = nullptr;
    }
}

// The frame's live table as entries.
std::vector<ACCEL> LiveTable(CFrameWnd* frame)
{
    std::vector<ACCEL> table;
    // A frame may have no table at all, as after its last key was removed; that counts as an empty
    // list.
    if (!frame->m_hAccelTable)
        return table;
    // Called without a buffer, the function returns the number of entries, which sizes the vector
    // for the second call.
    table.resize(::CopyAcceleratorTableW(frame->m_hAccelTable, nullptr, 0));
    ::CopyAcceleratorTableW(frame->m_hAccelTable, table.data(), static_cast<int>(table.size()));
    return table;
}

bool HasKey(const std::vector<ACCEL>& table, BYTE fVirt, WORD key, WORD cmd)
{
    for (const ACCEL& entry : table) {
        // Bit 0x80 of the flags is left out of the comparison, so an entry that carries it still
        // matches. The remaining flags must be equal: Ctrl+O does not match Ctrl+Shift+O.
        if ((entry.fVirt & ~0x80) == fVirt && entry.key == key && entry.cmd == cmd)
            return true;
    }
    return false;
}

// The expected text comes from the library's own formatter, so the comparisons hold whatever names
// the keys have on the system. The command plays no part and is 0.
CString KeyText(BYTE fVirt, WORD key)
{
    const ACCEL accel{fVirt, key, 0};
    CString text;
    CDARAKeyHelper(&accel).Format(text);
    return text;
}

// The sheet edits a button image in the library's image editor, modal over
// the parent it is given: TRUE when the user confirms, FALSE on Cancel.
TEST_F(CustomizeSheetTest, SheetEditsAButtonImageInTheLibrarysEditor)
{
    ASSERT_TRUE(sheet->Create());
    struct Case {
        UINT answer;
        BOOL result;
    } const cases[] = {{IDOK, TRUE}, {IDCANCEL, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CClientDC screen(nullptr);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 16, 15));
        // Neither TRUE nor FALSE, so a call that never sets the result fails in both cases.
        BOOL result = -1;
        bool editor = false;
        ASSERT_TRUE(RunAnswering([&] { result = sheet->OnEditToolbarMenuImage(sheet, bitmap, 32); },
                                 sheet->GetSafeHwnd(), [&](HWND box) {
                                     // FromHandlePermanent returns just the object already
                                     // attached to the window. FromHandle could make a temporary
                                     // plain CWnd, and the cast would then fail even for the right
                                     // dialog.
                                     editor = dynamic_cast<CDARAButtonImageEditor*>(CWnd::FromHandlePermanent(box)) != nullptr;
                                     ::PostMessageW(box, WM_COMMAND, c.answer, 0);
                                 }))
            << "no dialog came up";
        EXPECT_TRUE(editor) << "the dialog is not the image editor";
        EXPECT_EQ(c.result, result);
    }
}

// A sheet whose application edits images in its own way.
class ImageEditingSheet : public CDARAToolbarCustomize {
public:
    explicit ImageEditingSheet(CFrameWnd* frame) : CDARAToolbarCustomize(frame, FALSE, 0) {}
    BOOL OnEditToolbarMenuImage(CWnd* pWndParent, CBitmap&, int nBitsPerPixel) override
    {
        ++m_edits;
        // The parent's type is tested during the call and kept as a flag, because the dialog no
        // longer exists when the test looks at it.
        m_fromDialog = dynamic_cast<CButtonAppearanceDlg*>(pWndParent) != nullptr;
        m_depth = nBitsPerPixel;
        return TRUE;
    }
    int m_edits = 0;
    bool m_fromDialog = false;
    int m_depth = 0;
};

// A global counter, since the editor below is installed as a plain function pointer and has no
// object to count in.
int g_plainEdits = 0;
BOOL PlainEditor(CWnd*, CBitmap*, int)
{
    ++g_plainEdits;
    // Answers as a cancelled edit does, so the caller gets no confirmed image.
    return FALSE;
}

// Runs the appearance dialog and asks it for a new image, as its add-image
// button does, then cancels it.
void AddImageInAppearanceDialog(CDARAToolbarButton& button, CDARAImageStrip& images, CWnd* parent)
{
    CButtonAppearanceDlg dialog(&button, &images, parent, 0, FALSE);
    // The steps run in order inside the dialog's modal loop. The first one sends the click and so
    // waits until the edit is over; the second posts Cancel, which ends the dialog.
    controls_test::RunModal(dialog, {[](CDialog& dlg) {
                                         CWnd* add = dlg.GetDlgItem(CButtonAppearanceDlg::IDC_ADD_IMAGE);
                                         dlg.SendMessage(WM_COMMAND,
                                                         MAKEWPARAM(CButtonAppearanceDlg::IDC_ADD_IMAGE, BN_CLICKED),
                                                         reinterpret_cast<LPARAM>(add ? add->GetSafeHwnd() : nullptr));
                                         return true;
                                     },
                                     [](CDialog& dlg) {
                                         dlg.PostMessage(WM_COMMAND, IDCANCEL);
                                         return true;
                                     }});
}

// The button-appearance dialog edits images through the open sheet, so
// that an application's own editor serves there; with no sheet open, the
// dialog's own editor does.
TEST_F(CustomizeSheetTest, TheAppearanceDialogEditsImagesThroughTheOpenSheet)
{
    delete sheet;
    // The typed pointer serves to read the counters, while the fixture's pointer lets TearDown
    // destroy the sheet.
    auto* editing = new ImageEditingSheet(frame);
    sheet = editing;
    CDARAToolbarButton button(kCmdA, -1, L"Alpha");
    button.m_bUserButton = TRUE;
    CDARAImageStrip images;
    images.SetImageSize(CSize(16, 15));
    auto* saved = CButtonAppearanceDlg::s_pfnEditImage;
    // Stands in for the dialog's own editor during both runs, so no real editor opens and each use
    // is counted.
    CButtonAppearanceDlg::s_pfnEditImage = PlainEditor;
    g_plainEdits = 0;

    // The sheet object exists already but has no window, so it does not count as open and must not
    // be asked.
    AddImageInAppearanceDialog(button, images, frame);
    EXPECT_EQ(1, g_plainEdits) << "no sheet open: the dialog's own editor";
    ASSERT_TRUE(sheet->Create());
    AddImageInAppearanceDialog(button, images, frame);
    CButtonAppearanceDlg::s_pfnEditImage = saved;
    // Still one: the second request went to the sheet and did not reach the dialog's own editor as
    // well.
    EXPECT_EQ(1, g_plainEdits);
    ASSERT_EQ(1, editing->m_edits) << "the open sheet was not asked";
    EXPECT_TRUE(editing->m_fromDialog) << "the editor's parent is the dialog";
    EXPECT_EQ(images.GetBitsPerPixel(), editing->m_depth);
}

// A sheet whose application refuses every key.
class VetoingSheet : public CDARAToolbarCustomize {
public:
    explicit VetoingSheet(CFrameWnd* frame) : CDARAToolbarCustomize(frame, FALSE, 0) {}
    BOOL OnAssignKey(ACCEL* pAccel) override
    {
        // Stores a copy of the entry, because the pointer is the caller's and need not stay valid
        // after the call.
        m_asked.push_back(*pAccel);
        return FALSE;
    }
    std::vector<ACCEL> m_asked;
};

// Adds a frame key table and a keyboard manager, which the keyboard page needs in order to appear.
// Derived fixtures change the kind of sheet through MakeSheet.
class KeyboardPageTest : public CustomizeSheetTest {
protected:
    void SetUp() override
    {
        CustomizeSheetTest::SetUp();
        // Ctrl+O belongs to a command that the catalogue gets below. F5 belongs to one it never
        // hears of, which gives the page a key that is taken by an unknown command.
        ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'O', ID_SHEET_OPEN}, {FVIRTKEY, VK_F5, 0x8FF0}};
        frame->m_hAccelTable = ::CreateAcceleratorTableW(keys, 2);
        manager = std::make_unique<CDARAKeyboardManager>();
        delete sheet;
        // Made after the table and the manager, so the sheet finds both. The call is virtual and
        // reaches the derived fixture because SetUp runs after construction has finished.
        sheet = MakeSheet();
        sheet->AddButton(L"Mail", CDARAToolbarButton(ID_SHEET_OPEN, -1, L"Open"));
        sheet->AddButton(L"Mail", CDARAToolbarButton(ID_SHEET_SAVE, -1, L"Save"));
        page = Show(sheet->GetKeyboardPage());
    }
    void TearDown() override
    {
        // The sheet goes first, while the manager its keyboard page works with still exists.
        CustomizeSheetTest::TearDown();
        manager.reset();
    }
    virtual CDARAToolbarCustomize* MakeSheet() { return new CDARAToolbarCustomize(frame, FALSE, 0); }
    // The user pressing the key in the new-key box.
    void PressKey(BYTE fVirt, WORD key)
    {
        CDARAKeyAssignEdit& box = page->GetNewKeyBox();
        // The key and its completed flag are set before the text. Setting the text makes the edit
        // box notify the page, which then looks up the key it finds here.
        box.m_keyAccel = ACCEL{fVirt, key, 0};
        box.m_bKeyComplete = TRUE;
        box.SetWindowText(KeyText(fVirt, key));
    }
    void Click(int id) { page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    CString Item(int id)
    {
        CString text;
        page->GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    std::unique_ptr<CDARAKeyboardManager> manager;
    CDARAKeyboardPage* page = nullptr;
};

TEST_F(KeyboardPageTest, AssignsAndRemovesKeysInTheFramesTable)
{
    ASSERT_NE(nullptr, page) << "a keyboard manager and a frame table bring the page";
    auto* commands = static_cast<CListBox*>(page->GetDlgItem(CDARAKeyboardPage::kCommands));
    auto* keys = static_cast<CListBox*>(page->GetDlgItem(CDARAKeyboardPage::kCurrentKeys));
    EXPECT_EQ((std::vector<std::wstring>{L"Open", L"Save"}), ListTexts(*commands));
    ASSERT_EQ(0, commands->GetCurSel());
    EXPECT_EQ((std::vector<std::wstring>{static_cast<LPCWSTR>(KeyText(FVIRTKEY | FCONTROL, 'O'))}), ListTexts(*keys));
    EXPECT_EQ(CString(L"Open a mailbox"), Item(CDARAKeyboardPage::kDescription));

    // A key of a command the catalogue does not know cannot be taken.
    PressKey(FVIRTKEY, VK_F5);
    // The page shows this placeholder where it finds the key in the table but no name for its
    // command in the catalogue.
    EXPECT_EQ(CString(L"????"), Item(CDARAKeyboardPage::kAssignedTo));
    EXPECT_FALSE(page->GetDlgItem(CDARAKeyboardPage::kAssign)->IsWindowEnabled());
    // Nor one of a catalogued command; a free one can.
    PressKey(FVIRTKEY | FCONTROL, 'O');
    EXPECT_EQ(CString(L"Open"), Item(CDARAKeyboardPage::kAssignedTo));
    PressKey(FVIRTKEY | FCONTROL | FSHIFT, 'O');
    // Shift makes this a different key from the Ctrl+O in the table, so it is free although the
    // letter is the same.
    EXPECT_EQ(CString(L"[Unassigned]"), Item(CDARAKeyboardPage::kAssignedTo));
    ASSERT_TRUE(page->GetDlgItem(CDARAKeyboardPage::kAssign)->IsWindowEnabled());
    Click(CDARAKeyboardPage::kAssign);
    std::vector<ACCEL> live = LiveTable(frame);
    // The table began with two keys and the new one is added to them; nothing is replaced.
    EXPECT_EQ(3u, live.size());
    EXPECT_TRUE(HasKey(live, FVIRTKEY | FCONTROL | FSHIFT, 'O', ID_SHEET_OPEN));
    EXPECT_EQ(2, keys->GetCount());

    // Removing the first key leaves the others live.
    keys->SetCurSel(0);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAKeyboardPage::kCurrentKeys, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(keys->GetSafeHwnd()));
    ASSERT_TRUE(page->GetDlgItem(CDARAKeyboardPage::kRemove)->IsWindowEnabled());
    Click(CDARAKeyboardPage::kRemove);
    // Read again from the frame, since the copy taken above does not follow the change.
    live = LiveTable(frame);
    EXPECT_FALSE(HasKey(live, FVIRTKEY | FCONTROL, 'O', ID_SHEET_OPEN));
    EXPECT_TRUE(HasKey(live, FVIRTKEY | FCONTROL | FSHIFT, 'O', ID_SHEET_OPEN));
    EXPECT_TRUE(HasKey(live, FVIRTKEY, VK_F5, 0x8FF0));
    EXPECT_EQ(1, keys->GetCount());
}

// With auto-set each document type that has keys of its own is listed
// before the frame's default table; its keys are edited in its own table.
class DocumentKeysPageTest : public KeyboardPageTest {
protected:
    void SetUp() override
    {
        app = std::make_unique<CWinApp>(L"document keys");
        // The application owns the document manager, which in turn owns the templates added to it.
        // Resetting the application in TearDown therefore frees them all.
        app->m_pDocManager = new CDocManager;
        // Two templates of the same resource, so that the test can check that the page lists a
        // document type once and not per template.
        for (int i = 0; i < 2; ++i) {
            auto* mail = new CMultiDocTemplate(IDR_SHEET_MAIL, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CFrameWnd),
                                               RUNTIME_CLASS(CView));
            app->m_pDocManager->AddDocTemplate(mail);
            templates.push_back(mail);
        }
        // Comes last because the base class builds and shows the sheet, and by then the
        // application and its templates must be in place.
        KeyboardPageTest::SetUp();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the sheet is closed before the application and the templates it
        // read are freed.
        KeyboardPageTest::TearDown();
        app.reset();
    }
    CDARAToolbarCustomize* MakeSheet() override { return new CDARAToolbarCustomize(frame, TRUE, 0); }
    std::vector<ACCEL> TemplateTable() const
    {
        // The first call yields the number of entries for the vector, the second fills it. Just
        // the first template's table is read.
        std::vector<ACCEL> table(::CopyAcceleratorTableW(templates[0]->m_hAccelTable, nullptr, 0));
        ::CopyAcceleratorTableW(templates[0]->m_hAccelTable, table.data(), static_cast<int>(table.size()));
        return table;
    }
    std::unique_ptr<CWinApp> app;
    std::vector<CMultiDocTemplate*> templates;
};

TEST_F(DocumentKeysPageTest, ADocumentTypesKeysAreEditedInItsOwnTable)
{
    ASSERT_NE(nullptr, page);
    ASSERT_NE(nullptr, templates[0]->m_hAccelTable);
    auto* views = static_cast<CComboBox*>(page->GetDlgItem(CDARAKeyboardPage::kViewType));
    // One row for the shared mail resource and one for the frame's default table.
    ASSERT_EQ(2, views->GetCount()) << "two templates of one resource are listed once";
    CString name;
    views->GetLBText(0, name);
    EXPECT_EQ(CString(L"Mail message"), name);
    EXPECT_EQ(1, views->GetCurSel()) << "the frame's default table is chosen first";

    views->SetCurSel(0);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAKeyboardPage::kViewType, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(views->GetSafeHwnd()));
    auto* commands = static_cast<CListBox*>(page->GetDlgItem(CDARAKeyboardPage::kCommands));
    auto* keys = static_cast<CListBox*>(page->GetDlgItem(CDARAKeyboardPage::kCurrentKeys));
    // Row 1 is Save. The page starts on the first command, so the choice has to be made explicitly
    // before its keys are listed.
    commands->SetCurSel(1);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAKeyboardPage::kCommands, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(commands->GetSafeHwnd()));
    EXPECT_EQ((std::vector<std::wstring>{static_cast<LPCWSTR>(KeyText(FVIRTKEY | FCONTROL, 'S'))}), ListTexts(*keys))
        << "Save's key in the mail table";

    PressKey(FVIRTKEY | FCONTROL | FSHIFT, 'S');
    Click(CDARAKeyboardPage::kAssign);
    const std::vector<ACCEL> mail = TemplateTable();
    EXPECT_EQ(2u, mail.size());
    EXPECT_TRUE(HasKey(mail, FVIRTKEY | FCONTROL | FSHIFT, 'S', ID_SHEET_SAVE));
    const std::vector<ACCEL> frameKeys = LiveTable(frame);
    // Still the two keys from SetUp: the new key went into the table chosen in the box and nowhere
    // else.
    EXPECT_EQ(2u, frameKeys.size()) << "the frame's table is untouched";
    EXPECT_FALSE(HasKey(frameKeys, FVIRTKEY | FCONTROL | FSHIFT, 'S', ID_SHEET_SAVE));
}

class VetoedKeyboardPageTest : public KeyboardPageTest {
protected:
    CDARAToolbarCustomize* MakeSheet() override { return new VetoingSheet(frame); }
};

TEST_F(VetoedKeyboardPageTest, RefusedKeyIsNotAssigned)
{
    ASSERT_NE(nullptr, page);
    PressKey(FVIRTKEY | FALT, 'M');
    Click(CDARAKeyboardPage::kAssign);
    // The cast holds because MakeSheet of this fixture creates exactly this type.
    const auto& asked = static_cast<VetoingSheet*>(sheet)->m_asked;
    ASSERT_EQ(1u, asked.size());
    // PressKey leaves the command at 0, so the id seen here was filled in by the page before it
    // asked the application.
    EXPECT_EQ(ID_SHEET_OPEN, asked[0].cmd) << "the application sees the key with its command";
    // The refused key must leave the table with the two entries from SetUp.
    EXPECT_EQ(2u, LiveTable(frame).size());
    EXPECT_FALSE(HasKey(LiveTable(frame), FVIRTKEY | FALT, 'M', ID_SHEET_OPEN));
}

TEST_F(KeyboardPageTest, RemovingTheLastKeyLeavesTheFrameWithoutTable)
{
    ASSERT_NE(nullptr, page);
    ACCEL only{FVIRTKEY | FCONTROL, 'O', ID_SHEET_OPEN};
    ::DestroyAcceleratorTable(frame->m_hAccelTable);
    // The page already read the earlier table when it came up. The selection message below makes
    // it load this one, which holds a single key.
    frame->m_hAccelTable = ::CreateAcceleratorTableW(&only, 1);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAKeyboardPage::kViewType, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(page->GetDlgItem(CDARAKeyboardPage::kViewType)->GetSafeHwnd()));
    auto* keys = static_cast<CListBox*>(page->GetDlgItem(CDARAKeyboardPage::kCurrentKeys));
    ASSERT_EQ(1, keys->GetCount());
    keys->SetCurSel(0);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAKeyboardPage::kCurrentKeys, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(keys->GetSafeHwnd()));
    Click(CDARAKeyboardPage::kRemove);
    // Taking out the last key leaves nothing to build a table from, so the frame's handle must
    // become null and not go on naming the old table.
    EXPECT_EQ(nullptr, frame->m_hAccelTable) << "the removed key must not stay live";
    EXPECT_EQ(0, keys->GetCount());
}

TEST_F(CustomizeSheetTest, MousePageStoresTheDoubleClickCommandOfTheChosenView)
{
    // Created before the new sheet, which offers the mouse page only when such a manager exists.
    auto manager = std::make_unique<CDARAMouseManager>();
    manager->AddView(1, L"Mail");
    manager->AddView(2, L"Calendar");
    // Calendar starts with a command and Mail without one, so both states of the page can be seen
    // as the selection changes.
    manager->SetCommandForDblClk(2, ID_SHEET_OPEN);
    delete sheet;
    sheet = new CDARAToolbarCustomize(frame, FALSE, 0);
    sheet->AddButton(L"Mail", CDARAToolbarButton(ID_SHEET_OPEN, -1, L"Open"));
    sheet->AddButton(L"Mail", CDARAToolbarButton(ID_SHEET_SAVE, -1, L"Save"));
    CDARAMousePage* page = Show(sheet->GetMousePage());
    ASSERT_NE(nullptr, page) << "a mouse manager brings the page";
    CListCtrl& views = page->GetViewsList();
    CListBox& commands = page->GetCommandsList();
    ASSERT_EQ(2, views.GetItemCount());
    // Mail was added first, but sorting puts Calendar in row 0. Rows and view ids therefore run
    // opposite ways: row 0 is view 2, row 1 is view 1.
    EXPECT_EQ(CString(L"Calendar"), views.GetItemText(0, 0)) << "views sorted by name";
    // The first view is chosen: it runs Open.
    EXPECT_EQ(2, page->GetCurrentView());
    EXPECT_EQ(BST_CHECKED, page->IsDlgButtonChecked(CDARAMousePage::kRunCommand));
    ASSERT_GE(commands.GetCurSel(), 0);
    EXPECT_EQ(ID_SHEET_OPEN, commands.GetItemData(commands.GetCurSel()));
    CString description;
    page->GetDlgItem(CDARAMousePage::kDescription)->GetWindowText(description);
    EXPECT_EQ(CString(L"Open a mailbox"), description);

    // Mail has none; the user makes it run Save.
    views.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Unlike a list box, a list control reports a selection made from code by itself, so no
    // message is sent by hand here.
    EXPECT_EQ(1, page->GetCurrentView());
    EXPECT_EQ(BST_CHECKED, page->IsDlgButtonChecked(CDARAMousePage::kNoCommand));
    // With no command chosen for the view, the list cannot be used until \"run command\" is
    // clicked.
    EXPECT_FALSE(commands.IsWindowEnabled());
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAMousePage::kRunCommand, BN_CLICKED), 0);
    EXPECT_TRUE(commands.IsWindowEnabled());
    // The row of Save is found by the command id stored with it, so the test does not depend on
    // the order of the list.
    int save = -1;
    for (int i = 0; i < commands.GetCount(); ++i)
        save = commands.GetItemData(i) == ID_SHEET_SAVE ? i : save;
    ASSERT_GE(save, 0);
    commands.SetCurSel(save);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAMousePage::kCommands, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(commands.GetSafeHwnd()));
    // The choice is in the manager at once, without any OK or Apply, and the other view keeps its
    // own command.
    EXPECT_EQ(ID_SHEET_SAVE, manager->GetViewDblClickCommand(1));
    EXPECT_EQ(ID_SHEET_OPEN, manager->GetViewDblClickCommand(2));

    // Calendar set back to nothing; the saved state keeps both choices.
    views.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAMousePage::kNoCommand, BN_CLICKED), 0);
    EXPECT_EQ(0u, manager->GetViewDblClickCommand(2));
    CMemFile file;
    {
        // The archive has a scope of its own because it writes out its buffer when it is
        // destroyed. Rewinding the file before that could leave data missing.
        CArchive ar(&file, CArchive::store);
        manager->Serialize(ar);
    }
    file.SeekToBegin();
    sheet->DestroyWindow();
    sheet = nullptr;
    // The first manager is gone before the second is made, so what the second reports can only
    // come from the file.
    manager.reset();
    CDARAMouseManager loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(ID_SHEET_SAVE, loaded.GetViewDblClickCommand(1));
    EXPECT_EQ(0u, loaded.GetViewDblClickCommand(2));
}


// An application that records the help it is asked for.
class HelpRecordingApp : public CWinApp {
public:
    // Constructing a CWinApp makes it the current application, so help requests made through the
    // application arrive at this object.
    HelpRecordingApp() : CWinApp(L"customize help") {}
    // The base class is not called, so no help window opens during a test.
    void WinHelp(DWORD_PTR data, UINT command) override { m_calls.emplace_back(data, command); }
    std::vector<std::pair<DWORD_PTR, UINT>> m_calls;
};

// A workspace that records the context-help tables it is given.
class HelpRecordingWorkspace : public CDARAWorkspaceState {
public:
    BOOL OnWorkspaceContextHelp(CWnd* pWnd, const DWORD* pHelpIds) override
    {
        // Keeps the handle instead of the CWnd pointer, which may be a temporary object that does
        // not outlast the message.
        m_window = pWnd ? pWnd->GetSafeHwnd() : nullptr;
        // Keeps the address itself, which lets the test check that it was given the sheet's own
        // table.
        m_ids = pHelpIds;
        return TRUE;
    }
    HWND m_window = nullptr;
    const DWORD* m_ids = nullptr;
};

TEST_F(CustomizeSheetTest, HelpButtonIsAnImageButtonAtTheLeftThatAsksTheFrame)
{
    ASSERT_TRUE(sheet->Create());
    CDARAButton& help = sheet->GetHelpButton();
    // A handle here means that the button object is attached to a window; without the image button
    // it would be null.
    ASSERT_NE(nullptr, help.GetSafeHwnd()) << "the Help button is the library's image button";
    EXPECT_EQ(IDHELP, help.GetDlgCtrlID());
    EXPECT_TRUE(help.IsWindowVisible());
    EXPECT_TRUE(help.IsWindowEnabled());
    CString caption;
    help.GetWindowText(caption);
    EXPECT_TRUE(caption.IsEmpty());
    EXPECT_EQ(CSize(16, 16), help.m_sizeImage) << "its image is among the library's resources";
    CRect rectHelp, rectCancel;
    help.GetWindowRect(&rectHelp);
    sheet->ScreenToClient(&rectHelp);
    sheet->GetDlgItem(IDCANCEL)->GetWindowRect(&rectCancel);
    sheet->ScreenToClient(&rectCancel);
    EXPECT_EQ(8, rectHelp.left);
    // Both rectangles are in the sheet's client coordinates. The Help button starts 8 pixels from
    // the left edge and 4 pixels above the top of the Close button.
    EXPECT_EQ(rectCancel.top - 4, rectHelp.top);
    EXPECT_LT(rectHelp.right, rectCancel.left);

    // Pixels: the button shows its picture (no longer a plain face).
    CClientDC screen(&help);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CRect client;
    help.GetClientRect(&client);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&bitmap);
    // Painting into a memory bitmap makes the result independent of what covers the window on the
    // screen.
    help.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    int picture = 0;
    // Leaves out a margin of two pixels on each side, so a border alone cannot pass for a picture.
    // Every other pixel that differs from the face colour is counted.
    for (int y = 2; y < client.Height() - 2; ++y)
        for (int x = 2; x < client.Width() - 2; ++x)
            picture += dc.GetPixel(x, y) != face;
    // The bitmap is taken out of the device context before both are destroyed, since a selected
    // bitmap cannot be deleted.
    dc.SelectObject(old);
    EXPECT_GT(picture, 10);

    // It stays usable on every page.
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        sheet->SetActivePage(i);
        EXPECT_TRUE(help.IsWindowEnabled()) << "page " << i;
    }
}

namespace {
// A sheet of an application that looks for the open sheet while it sets itself up.
class SelfFindingSheet : public CDARAToolbarCustomize
{
public:
    SelfFindingSheet(CFrameWnd* frame, UINT flags) : CDARAToolbarCustomize(frame, FALSE, flags) {}
    BOOL OnInitDialog() override
    {
        // Recorded before the base class initializes anything, so it shows what was already in
        // place when the dialog began to set itself up.
        seenDuringSetUp = GetCurrent();
        contextHelpDuringSetUp = (GetExStyle() & WS_EX_CONTEXTHELP) != 0;
        return CDARAToolbarCustomize::OnInitDialog();
    }
    CDARAToolbarCustomize* seenDuringSetUp = nullptr;
    bool contextHelpDuringSetUp = false;
};
}  // namespace

TEST_F(CustomizeSheetTest, TheSheetIsTheCurrentOneWhileItSetsItselfUp)
{
    // Runs once without flags and once with context help, so the extended style is checked both
    // absent and present.
    for (UINT flags : {0u, static_cast<UINT>(CDARAToolbarCustomize::kContextHelp)}) {
        SCOPED_TRACE(flags);
        // In the first round the sheet from SetUp has no window and is deleted. In the second the
        // previous round's sheet has one and deletes itself when it is destroyed.
        if (sheet && sheet->GetSafeHwnd())
            sheet->DestroyWindow();
        else
            delete sheet;
        auto* own = new SelfFindingSheet(frame, flags);
        sheet = own;
        ASSERT_TRUE(sheet->Create());
        EXPECT_EQ(sheet, own->seenDuringSetUp);
        EXPECT_EQ(flags != 0, own->contextHelpDuringSetUp);
        EXPECT_EQ(flags != 0, (sheet->GetExStyle() & WS_EX_CONTEXTHELP) != 0);
        EXPECT_EQ(sheet, CDARAToolbarCustomize::GetCurrent());
    }
}

TEST_F(CustomizeSheetTest, NoHelpFlagHidesTheHelpButton)
{
    delete sheet;
    sheet = new CDARAToolbarCustomize(frame, FALSE, CDARAToolbarCustomize::kNoHelp);
    ASSERT_TRUE(sheet->Create());
    CWnd* help = sheet->GetDlgItem(IDHELP);
    // Either the control is missing altogether or it is there but hidden and disabled; the test
    // accepts both.
    if (help) {
        EXPECT_FALSE(help->IsWindowVisible());
        EXPECT_FALSE(help->IsWindowEnabled());
    }
    EXPECT_EQ(nullptr, sheet->GetHelpButton().GetSafeHwnd());
}

TEST_F(CustomizeSheetTest, ContextHelpAsksForTheControlsHelpIdAndGivesTheTable)
{
    HelpRecordingApp app;
    delete sheet;
    sheet = new CDARAToolbarCustomize(frame, FALSE, CDARAToolbarCustomize::kContextHelp);
    CDARAToolbarCustomize* withHelp = sheet;
    ASSERT_TRUE(withHelp->Create());
    EXPECT_NE(0u, withHelp->GetExStyle() & WS_EX_CONTEXTHELP);

    // Describes a help request for the control with id 16602, of the window kind. Further down the
    // same structure is turned into a menu request.
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, 16602, nullptr, 0, {0, 0}};
    withHelp->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_EQ(1u, app.m_calls.size());
    // A control's help id is 0x41000 plus its own id: 266240 + 16602 = 282842.
    EXPECT_EQ(static_cast<DWORD_PTR>(0x41000 + 16602), app.m_calls[0].first);
    EXPECT_EQ(static_cast<UINT>(HELP_CONTEXTPOPUP), app.m_calls[0].second);
    EXPECT_TRUE(frame->m_helpPages.empty());
    // Help on a menu is the frame's.
    info.iContextType = HELPINFO_MENUITEM;
    withHelp->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(1u, app.m_calls.size());
    // The recorded value is the active page, 0 at this point. The request no longer reached the
    // application, whose count stays at one.
    EXPECT_EQ((std::vector<WPARAM>{0}), frame->m_helpPages);
    // So is the Help button's, with the active page.
    withHelp->SetActivePage(1);
    withHelp->SendMessage(WM_COMMAND, IDHELP, 0);
    EXPECT_EQ((std::vector<WPARAM>{0, 1}), frame->m_helpPages);

    // A right click gives the workspace the control and the table.
    HelpRecordingWorkspace workspace;
    // The global pointer refers to a local, so it is set back to null right after the one message
    // that needs it.
    DARASetWorkspaceState(&workspace, FALSE);
    // Despite its name this is the Close button; any control of the sheet would do as the window
    // that was right-clicked.
    HWND tab = ::GetDlgItem(withHelp->GetSafeHwnd(), IDCANCEL);
    withHelp->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tab), MAKELPARAM(10, 10));
    DARASetWorkspaceState(nullptr, FALSE);
    EXPECT_EQ(tab, workspace.m_window);
    ASSERT_EQ(CDARAToolbarCustomize::s_helpIds, workspace.m_ids);
    int pairs = 0;
    // The table is a row of pairs, control id and help id, and ends with a pair of zeros. Each
    // help id must follow the sum used above.
    for (const DWORD* id = workspace.m_ids; id[0] != 0 || id[1] != 0; id += 2, ++pairs)
        EXPECT_EQ(0x41000 + id[0], id[1]) << id[0];
    EXPECT_EQ(35, pairs);
    EXPECT_EQ(16601u, workspace.m_ids[0]);
    // The last of the 35 pairs has index 34, so its control id is at position 68.
    EXPECT_EQ(16657u, workspace.m_ids[2 * 34]);

}


TEST_F(CustomizeSheetTest, WindowMenuBringsTheWindowsDialogAndTornOffMenusAreCataloguedWithoutTheirTag)
{
    CDARATearOffMenuManager tearOff(0xE700, 0xE70F);
    DARASetTearOffMenuManager(&tearOff);
    CDARAMDIFrameWnd mdi;  // no window needed: the sheet reads its settings
    mdi.m_uiWindowsDlgMenuId = 0x8680;
    mdi.m_strWindowsDlgMenuText = L"&Windows...";
    CMenu top, window, tools;
    ASSERT_TRUE(top.CreateMenu());
    ASSERT_TRUE(window.CreatePopupMenu());
    ASSERT_TRUE(tools.CreatePopupMenu());
    window.AppendMenu(MF_STRING, 0xE130, L"&New Window");
    tools.AppendMenu(MF_STRING, kCmdA, L"Spelling");
    CString toolsText = L"&Tools";
    // Writes the tear-off tag for id 0xE703 into the caption, which then no longer reads just
    // \"&Tools\". The category looked up below must have lost the tag again.
    CDARATearOffMenuManager::BuildTearOffText(0xE703, toolsText);
    top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(window.Detach()), L"&Window");
    top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(tools.Detach()), toolsText);

    const struct {
        BOOL always;
        bool listed;
    } cases[] = {{TRUE, true}, {FALSE, false}};
    for (const auto& c : cases) {
        // The only difference between the two rounds: the window list command is catalogued just
        // when the frame always shows it.
        mdi.m_bShowWindowsDlgAlways = c.always;
        // A new sheet for each round, so the second one does not find the commands catalogued by
        // the first.
        CDARAToolbarCustomize fromMenus(&mdi, TRUE, 0);
        fromMenus.AddMenuCommands(&top, TRUE);
        const CObList* windows = fromMenus.GetCategory(L"Window");
        ASSERT_NE(nullptr, windows);
        bool listed = false;
        for (POSITION pos = windows->GetHeadPosition(); pos;) {
            const auto* button = static_cast<CDARAToolbarButton*>(windows->GetNext(pos));
            if (button->m_nID == 0x8680) {
                listed = true;
                EXPECT_EQ(CString(L"Windows..."), button->m_strText);
            }
        }
        EXPECT_EQ(c.listed, listed) << "shown always: " << c.always;

        // The torn-off menu's commands are catalogued under its text
        // without the tag; the menu itself, a sub-menu (id -1), is not
        // customizable and is not catalogued.
        const CObList* category = fromMenus.GetCategory(L"Tools");
        ASSERT_NE(nullptr, category) << "the category name has no tear-off tag";
        const CDARAToolbarMenuButton* menuButton = nullptr;
        bool spelling = false;
        for (POSITION pos = category->GetHeadPosition(); pos;) {
            auto* button = static_cast<CDARAToolbarButton*>(category->GetNext(pos));
            if (auto* asMenu = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, button))
                menuButton = asMenu;
            spelling = spelling || button->m_nID == kCmdA;
        }
        EXPECT_EQ(nullptr, menuButton);
        EXPECT_TRUE(spelling);
    }
    // The manager is a local of this test, so the global pointer must not outlast it.
    DARASetTearOffMenuManager(nullptr);
    top.DestroyMenu();
}


TEST_F(CustomizeSheetTest, BrowseTakesTheChosenProgramAsTheToolsCommand)
{
    CDARAUserToolsManager manager(0x8700, 0x8701, 0x8703);
    manager.m_strDefExt = L"exe";
    manager.m_strFilter = L"Programs (*.exe)|*.exe|All files (*.*)|*.*||";
    // Registered before the sheet is built, so that the user tools page is there and lists the
    // tool created next.
    DARASetUserToolsManager(&manager);
    CDARAUserTool* tool = manager.CreateNewTool();
    ASSERT_NE(nullptr, tool);
    tool->m_strLabel = L"Viewer";
    delete sheet;
    sheet = new CDARAToolbarCustomize(frame, FALSE, 0);
    CDARAUserToolsPage* page = Show(sheet->GetUserToolsPage());
    ASSERT_NE(nullptr, page);
    // The one tool is selected from the start, so Browse applies to it without a click in the
    // list.
    ASSERT_EQ(tool, page->GetSelectedTool());

    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    // A name of this process's own: copies of the program running at the same time share the folder.
    const std::wstring path = std::wstring(folder) + uitest::ProcessKey(L"gw_customize_viewer") + L".exe";
    // An empty file is enough: it is never run, but the dialog is given the name of a file that
    // exists.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    ::CloseHandle(file);
    // The open-file dialog: the name typed into its name box, then Open.
    const bool answered = ClickAnswering(*page, CDARAUserToolsPage::kBrowse, sheet->GetSafeHwnd(), [&path](HWND box) {
        // The text goes to both ids. Where the dialog has no control with one of them, that call
        // fails and changes nothing.
        for (int id : {0x47C, 0x480})  // the name box of either dialog style
            ::SetDlgItemTextW(box, id, path.c_str());
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    ::DeleteFileW(path.c_str());
    EXPECT_TRUE(answered);
    // Compared in lower case, because Windows file names ignore case and the dialog may return the
    // path spelled differently.
    EXPECT_EQ(CString(path.c_str()).MakeLower(), CString(tool->GetCommand()).MakeLower());
    CString shown;
    page->GetDlgItem(CDARAUserToolsPage::kCommand)->GetWindowText(shown);
    EXPECT_EQ(tool->GetCommand(), shown);
    // The sheet is destroyed while the manager still exists, and after that the global pointer to
    // the local manager is cleared.
    sheet->DestroyWindow();
    sheet = nullptr;
    DARASetUserToolsManager(nullptr);
}

}  // namespace

TEST_F(CustomizeSheetTest, ResetTakesAnOutlookPaneBackToItsDefaultButtons)
{
    CDARAOutlookBarPane pane;
    ASSERT_TRUE(pane.Create(frame, WS_CHILD | WS_VISIBLE, 0xE812, 0));
    pane.SetWindowText(L"Shortcuts");
    pane.MoveWindow(CRect(0, 80, 120, 300));
    const HBITMAP image = ::CreateBitmap(16, 16, 1, 32, nullptr);
    ASSERT_TRUE(pane.AddButton(image, L"Inbox", kCmdA));
    ASSERT_TRUE(pane.AddButton(image, L"Calendar", kCmdB));
    CDARAToolbarsPage* page = Show(sheet->GetToolbarsPage());
    ASSERT_NE(nullptr, page);
    CDARAToggleListBox& list = page->GetToolbarList();
    const int entry = list.FindStringExact(-1, L"Shortcuts");
    ASSERT_GE(entry, 0);
    // Selecting the entry again makes the page work out anew whether Reset applies. That is why
    // the test calls this once before and once after the defaults are set.
    auto select = [&] {
        list.SetCurSel(entry);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAToolbarsPage::kToolbarList, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
        return page->GetDlgItem(CDARAToolbarsPage::kReset)->IsWindowEnabled();
    };
    EXPECT_FALSE(select()) << "a pane without a default set has nothing to go back to";

    // Takes the buttons present now, Inbox and Calendar, as the set to go back to; from here on
    // Reset is offered.
    pane.SetDefaultButtons();
    ASSERT_TRUE(select());
    // The user changes the pane: Inbox goes, Notes comes.
    ASSERT_TRUE(pane.RemoveButton(0));
    // The pane now holds Calendar and Notes, two buttons as before. The ids and texts are
    // therefore compared after the reset, not just the count.
    ASSERT_TRUE(pane.AddButton(image, L"Notes", kCmdC));
    ASSERT_TRUE(ClickAnswering(*page, CDARAToolbarsPage::kReset, sheet->GetSafeHwnd(), AnswerYes));
    ASSERT_EQ(2, pane.GetCount());
    const struct {
        UINT id;
        const wchar_t* text;
    } expected[] = {{kCmdA, L"Inbox"}, {kCmdB, L"Calendar"}};
    for (int i = 0; i < 2; ++i) {
        auto* button = DYNAMIC_DOWNCAST(CDARAOutlookButton, pane.GetButton(i));
        ASSERT_NE(nullptr, button) << i << ": a large button again";
        EXPECT_EQ(expected[i].id, button->m_nID);
        EXPECT_STREQ(expected[i].text, button->m_strText);
        EXPECT_EQ(&pane, button->m_pWndParentBar) << "the copy belongs to the pane";
        EXPECT_FALSE(button->m_rect.IsRectEmpty()) << "laid out";
    }
    // The defaults stay for the next time.
    ASSERT_TRUE(pane.RemoveButton(1));
    // One button was left after the removal, and this second reset brings back two. The stored
    // defaults are not used up by a reset.
    EXPECT_TRUE(pane.ResetToResource());
    EXPECT_EQ(2, pane.GetCount());
    pane.DestroyWindow();
    ::DeleteObject(image);
}
