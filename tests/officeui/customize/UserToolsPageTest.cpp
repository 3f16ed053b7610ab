// The customization sheet's user-tools page driven by messages: tools made,
// renamed, edited, moved and deleted in the user-tools manager's list, the
// sheet's hooks around the selection, a full command range, and the sheet
// that an application's check of the tools keeps open on the page. Also
// the catalogue's buttons for user tools.
#include "customize_sheet_res.h"

#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/toolbars/DARACustomizePage.h"
#include "officeui/toolbars/DARAToolbarButton.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"
#include "officeui/toolbars/DARAUserTools.h"
#include "officeui/toolbars/DARAUserToolsPage.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the user-tools page through window messages and list calls, then reads the result back
// from the page's boxes, its list and the manager. The fixture registers a manager holding two
// tools, and a frame and a sheet are built around it for each test. An edit travels from a box or
// list entry on the page to the tool in the manager, while the sheet's hooks log the changes of
// selection. The manager has to be registered before a sheet is made, because the sheet then
// decides whether it gets the page. A sheet with a window goes away with that window, one without
// is deleted by hand.
constexpr UINT kPlaceholder = 0x8700;
// Commands are handed out from the low end: SetUp's Notepad gets 0x8701 and Calculator 0x8702,
// which leaves 0x8703 for one more tool.
constexpr UINT kToolFirst = 0x8701;
constexpr UINT kToolLast = 0x8703;  // room for three tools

// The notice hook is a plain function pointer, so its lambda can capture nothing and the text has
// to be kept outside the fixture. It outlives a test, which is why SetUp clears it.
std::wstring& g_notice()
{
    static std::wstring notice;
    return notice;
}

// A sheet that records its user-tools hooks and whose check of the tools
// the test decides.
class ToolsSheet : public CDARAToolbarCustomize {
public:
    explicit ToolsSheet(CFrameWnd* frame) : CDARAToolbarCustomize(frame, FALSE, 0) {}
    void OnInitToolsPage() override { m_log.push_back(L"init"); }
    void OnBeforeChangeTool(CDARAUserTool* tool) override { m_log.push_back(L"before " + Label(tool)); }
    void OnAfterChangeTool(CDARAUserTool* tool) override { m_log.push_back(L"after " + Label(tool)); }
    // The answer is whatever m_bValid holds at that moment, so a test can refuse and later accept
    // the same tools. The counters show that the sheet asked at all and how many tools it passed.
    BOOL CheckToolsValidity(const CObList& tools) override
    {
        ++m_checks;
        m_checkedCount = static_cast<int>(tools.GetCount());
        return m_bValid;
    }
    // A null tool gives "-", so a hook called without a selection still leaves a readable log
    // entry.
    static std::wstring Label(CDARAUserTool* tool) { return tool ? static_cast<LPCWSTR>(tool->m_strLabel) : L"-"; }
    std::vector<std::wstring> m_log;
    BOOL m_bValid = TRUE;
    // The count starts at -1 so that a check that never ran differs from a check of an empty list.
    int m_checks = 0;
    int m_checkedCount = -1;
};

class UserToolsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sheet made further down needs the manager registered already, or its tools page
        // would not be added.
        manager = std::make_unique<CDARAUserToolsManager>(kPlaceholder, kToolFirst, kToolLast);
        DARASetUserToolsManager(manager.get());
        for (LPCWSTR label : {L"Notepad", L"Calculator"}) {
            CDARAUserTool* tool = manager->CreateNewTool();
            ASSERT_NE(nullptr, tool);
            tool->m_strLabel = label;
            tool->SetCommand(std::wstring(label).append(L".exe").c_str());
            tool->m_strArguments = L"$(File)";
        }
        frame = new CDARAFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, L"tools", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 440)));
        sheet = new ToolsSheet(frame);
        // The earlier hook is kept for TearDown, since the pointer is static and would otherwise
        // carry over into other tests.
        previousNotice = CDARAFrameImpl::s_pfnNotifyUser;
        CDARAFrameImpl::s_pfnNotifyUser = [](CWnd*, LPCTSTR text) { g_notice() = text; };
        g_notice().clear();
    }
    // The order matters: the sheet goes before its frame, and the manager is unregistered before
    // it is freed, so that no registered pointer is left dangling.
    void TearDown() override
    {
        CDARAFrameImpl::s_pfnNotifyUser = previousNotice;
        if (sheet && sheet->GetSafeHwnd()) {
            // A test may stop while it is still refusing the tools, so the sheet is told to accept
            // them before its window is destroyed.
            sheet->m_bValid = TRUE;
            sheet->DestroyWindow();
        } else {
            delete sheet;
        }
        frame->DestroyWindow();
        DARASetUserToolsManager(nullptr);
        manager.reset();
    }
    // Creates the sheet on the first call only, then activates the page, which gives it its
    // window. Settings that the page takes from the manager must therefore be made before this
    // call. Returns null if any step fails.
    CDARAUserToolsPage* ShowPage()
    {
        if (!sheet->GetSafeHwnd() && !sheet->Create())
            return nullptr;
        CDARAUserToolsPage* page = sheet->GetUserToolsPage();
        if (!page)
            return nullptr;
        sheet->SetActivePage(page);
        return page->GetSafeHwnd() ? page : nullptr;
    }
    std::vector<std::wstring> ManagerLabels() const
    {
        std::vector<std::wstring> labels;
        const CObList& tools = manager->GetUserTools();
        for (POSITION pos = tools.GetHeadPosition(); pos;)
            labels.emplace_back(static_cast<LPCWSTR>(static_cast<CDARAUserTool*>(tools.GetNext(pos))->m_strLabel));
        return labels;
    }
    std::vector<std::wstring> ListLabels(CDARAUserToolsPage* page) const
    {
        std::vector<std::wstring> labels;
        CDARAUserToolsList& list = page->GetToolsList();
        for (int i = 0; i < list.GetEntryCount(); ++i) {
            labels.emplace_back(static_cast<LPCWSTR>(list.GetEntryText(i)));
            // Each entry's text is compared with the label of the tool behind it, so a move that
            // shifted the texts but not the tools would show here.
            EXPECT_EQ(labels.back(), ToolsSheet::Label(list.GetTool(i))) << "the entry carries its tool";
        }
        return labels;
    }
    static CString Text(CWnd* page, int id)
    {
        CString text;
        page->GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    // The user types a name for a new entry and presses Enter.
    static void NameNewEntry(CDARAUserToolsPage* page, const wchar_t* name)
    {
        CDARAUserToolsList& list = page->GetToolsList();
        // The list has an edit control only while a label is being edited, so the caller first has
        // to press the new button or F2. The helper serves renames as well. A failed assertion
        // here leaves only the helper, not the test that called it.
        HWND editor = reinterpret_cast<HWND>(list.GetList()->SendMessage(LVM_GETEDITCONTROL));
        ASSERT_NE(nullptr, editor);
        ::SetWindowTextW(editor, name);
        ::SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 1);
        // Handles whatever the Enter key left in the message queue before the caller looks at the
        // result.
        uitest::PumpPending();
    }
    std::unique_ptr<CDARAUserToolsManager> manager;
    CFrameWnd* frame = nullptr;
    ToolsSheet* sheet = nullptr;
    void (*previousNotice)(CWnd*, LPCTSTR) = nullptr;
};

TEST_F(UserToolsPageTest, PageListsTheToolsAndEditsTheSelectedOne)
{
    CDARAUserToolsPage* page = ShowPage();
    ASSERT_NE(nullptr, page) << "a user-tools manager brings the page";
    EXPECT_EQ((std::vector<std::wstring>{L"Notepad", L"Calculator"}), ListLabels(page));
    ASSERT_NE(nullptr, page->GetSelectedTool());
    EXPECT_EQ(CString(L"Notepad"), page->GetSelectedTool()->m_strLabel);
    EXPECT_EQ(CString(L"Notepad.exe"), Text(page, CDARAUserToolsPage::kCommand));
    EXPECT_EQ(CString(L"$(File)"), Text(page, CDARAUserToolsPage::kArguments));
    EXPECT_TRUE(page->GetDlgItem(CDARAUserToolsPage::kCommand)->IsWindowEnabled());
    EXPECT_FALSE(page->GetDlgItem(CDARAUserToolsPage::kArgumentsMenu)->IsWindowVisible()) << "no macro menu named";
    ASSERT_FALSE(sheet->m_log.empty());
    EXPECT_EQ(L"init", sheet->m_log.front());
    EXPECT_EQ(L"after Notepad", sheet->m_log.back());

    // Typing into the boxes changes the selected tool at once.
    page->SetDlgItemText(CDARAUserToolsPage::kCommand, L"edit.exe");
    page->SetDlgItemText(CDARAUserToolsPage::kInitialDirectory, L"C:\\mail");
    // Looked up by command and not by position, so the check reads the manager's own tool and not
    // the page's copy of a text.
    CDARAUserTool* notepad = manager->FindTool(kToolFirst);
    ASSERT_NE(nullptr, notepad);
    EXPECT_EQ(CString(L"edit.exe"), notepad->GetCommand());
    EXPECT_EQ(CString(L"C:\\mail"), notepad->m_strInitialDirectory);
    EXPECT_EQ(CString(L"$(File)"), notepad->m_strArguments);

    // Another tool shows its own texts and leaves the first one as it was.
    sheet->m_log.clear();
    page->GetToolsList().SetCurrentEntry(1);
    EXPECT_EQ(CString(L"Calculator.exe"), Text(page, CDARAUserToolsPage::kCommand));
    // Calculator never had a directory, so the box must be emptied and not keep Notepad's C:\mail.
    EXPECT_EQ(CString(L""), Text(page, CDARAUserToolsPage::kInitialDirectory));
    // Filling the boxes for Calculator changes their text too, and that must not be written back
    // into Notepad.
    EXPECT_EQ(CString(L"edit.exe"), notepad->GetCommand());
    EXPECT_EQ(CString(L"C:\\mail"), notepad->m_strInitialDirectory);
    // The log was cleared just before the change, so its first and last entries belong to it.
    // Other hook calls in between are allowed.
    ASSERT_GE(sheet->m_log.size(), 2u);
    EXPECT_EQ(L"before Notepad", sheet->m_log.front());
    EXPECT_EQ(L"after Calculator", sheet->m_log.back());
}

TEST_F(UserToolsPageTest, NewMovedAndDeletedToolsChangeTheManagersList)
{
    CDARAUserToolsPage* page = ShowPage();
    ASSERT_NE(nullptr, page);
    // The list's buttons are addressed by index: 0 new, 1 delete, 2 up, 3 down.
    CDARAUserToolsList& list = page->GetToolsList();

    // New: the named entry gets the next free command of the range.
    list.OnButtonClicked(0);
    NameNewEntry(page, L"Archive");
    EXPECT_EQ((std::vector<std::wstring>{L"Notepad", L"Calculator", L"Archive"}), ManagerLabels());
    EXPECT_EQ((std::vector<std::wstring>{L"Notepad", L"Calculator", L"Archive"}), ListLabels(page));
    // 0x8701 and 0x8702 are taken, so the third tool must have 0x8703, the last command.
    CDARAUserTool* archive = manager->FindTool(kToolLast);
    ASSERT_NE(nullptr, archive);
    EXPECT_EQ(CString(L"Archive"), archive->m_strLabel);
    EXPECT_EQ(archive, page->GetSelectedTool());
    page->SetDlgItemText(CDARAUserToolsPage::kCommand, L"zip.exe");
    EXPECT_EQ(CString(L"zip.exe"), archive->GetCommand());

    // The range is full: the user is told and the list is as it was.
    list.OnButtonClicked(0);
    NameNewEntry(page, L"One too many");
    // The notice has to contain the digit 3, the number of tools that fit into 0x8701 to 0x8703.
    EXPECT_NE(std::wstring::npos, g_notice().find(L"3")) << g_notice();
    EXPECT_EQ((std::vector<std::wstring>{L"Notepad", L"Calculator", L"Archive"}), ListLabels(page));
    EXPECT_EQ(3, static_cast<int>(manager->GetUserTools().GetCount()));

    // Up and down move the tool in the manager too.
    list.SetCurrentEntry(2);
    list.OnButtonClicked(2);  // up
    EXPECT_EQ((std::vector<std::wstring>{L"Notepad", L"Archive", L"Calculator"}), ManagerLabels());
    list.SetCurrentEntry(0);
    list.OnButtonClicked(3);  // down
    // Archive went from index 2 to 1, then Notepad from 0 to 1, which pushed Archive to the top.
    EXPECT_EQ((std::vector<std::wstring>{L"Archive", L"Notepad", L"Calculator"}), ManagerLabels());
    EXPECT_EQ((std::vector<std::wstring>{L"Archive", L"Notepad", L"Calculator"}), ListLabels(page));

    // A rename is the tool's new label.
    list.SetCurrentEntry(2);
    list.GetList()->SendMessage(WM_KEYDOWN, VK_F2, 1);
    NameNewEntry(page, L"Calc");
    // Calculator is still found under 0x8702, as neither the moves nor the rename change a tool's
    // command.
    EXPECT_EQ(CString(L"Calc"), manager->FindTool(kToolFirst + 1)->m_strLabel);

    // Delete removes the tool from the manager; its command is free again.
    list.SetCurrentEntry(1);
    list.OnButtonClicked(1);
    EXPECT_EQ((std::vector<std::wstring>{L"Archive", L"Calc"}), ManagerLabels());
    EXPECT_EQ((std::vector<std::wstring>{L"Archive", L"Calc"}), ListLabels(page));
    // Index 1 was Notepad, the holder of 0x8701, so that command no longer finds a tool.
    EXPECT_EQ(nullptr, manager->FindTool(kToolFirst));
    EXPECT_NE(nullptr, page->GetSelectedTool()) << "the next entry is selected";
    EXPECT_NE(CString(L"Notepad"), page->GetSelectedTool()->m_strLabel);
}

TEST_F(UserToolsPageTest, RefusedToolsKeepTheSheetOpenOnThePage)
{
    CDARAUserToolsPage* page = ShowPage();
    ASSERT_NE(nullptr, page);
    // Leaving the page asks the application.
    sheet->m_bValid = FALSE;
    // The switch is refused, so the active page stays the same and the check has seen both of
    // SetUp's tools.
    sheet->SetActivePage(sheet->GetCommandsPage());
    EXPECT_EQ(page, sheet->GetActivePage()) << "a refused list keeps the user on the page";
    EXPECT_EQ(2, sheet->m_checkedCount);
    sheet->m_bValid = TRUE;
    sheet->SetActivePage(sheet->GetCommandsPage());
    ASSERT_EQ(static_cast<CPropertyPage*>(sheet->GetCommandsPage()), sheet->GetActivePage());

    // Cancel from another page: refused, the sheet stays and shows the tools.
    sheet->m_bValid = FALSE;
    // Leaving the page has already raised the counter, so only a rise above this value proves that
    // Cancel asked again.
    const int checks = sheet->m_checks;
    // Taken before Cancel because a sheet that closes deletes itself. The handle can still be
    // tested then, the pointer cannot.
    const HWND hwnd = sheet->GetSafeHwnd();
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
    if (!::IsWindow(hwnd))
        sheet = nullptr;  // closed after all, and deleted itself
    ASSERT_NE(nullptr, sheet) << "Cancel closed a sheet whose tools were refused";
    EXPECT_GT(sheet->m_checks, checks);
    EXPECT_EQ(page, sheet->GetActivePage());
    EXPECT_EQ(sheet, CDARAToolbarCustomize::GetCurrent());
    // Accepted, Cancel closes it.
    sheet->m_bValid = TRUE;
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // Asks the class for the open sheet, since the pointer must not be used once the sheet has
    // closed.
    EXPECT_EQ(nullptr, CDARAToolbarCustomize::GetCurrent());
    sheet = nullptr;  // gone with its window
}

TEST_F(UserToolsPageTest, NoManagerOrTheNoToolsFlagMeansNoPage)
{
    delete sheet;
    // With a null pointer TearDown has no sheet to destroy or delete.
    sheet = nullptr;
    // The manager is still registered here, so the flag alone keeps the page from being made.
    CDARAToolbarCustomize without(frame, FALSE, CDARAToolbarCustomize::kNoUserTools);
    EXPECT_EQ(nullptr, without.GetUserToolsPage());
    DARASetUserToolsManager(nullptr);
    CDARAToolbarCustomize unmanaged(frame, FALSE, 0);
    ASSERT_NE(nullptr, unmanaged.GetUserToolsPage());
    EXPECT_EQ(-1, unmanaged.GetPageIndex(unmanaged.GetUserToolsPage())) << "made but not added";
    // Registered again so that TearDown finds the state that SetUp left.
    DARASetUserToolsManager(manager.get());
}

TEST_F(UserToolsPageTest, CatalogueShowsToolsByTheirLabels)
{
    // A tool's command takes the tool's label and the tool's icon; a tool
    // command without a tool is not catalogued.
    sheet->AddButton(L"Tools", CDARAToolbarButton(kToolFirst + 1, 5, L"ignored"));
    // SetUp made two tools, so 0x8703 lies in the range but belongs to no tool and the category
    // keeps one button.
    sheet->AddButton(L"Tools", CDARAToolbarButton(kToolLast, -1, L"No such tool"));
    const CObList* tools = sheet->GetCategory(L"Tools");
    ASSERT_NE(nullptr, tools);
    ASSERT_EQ(1, tools->GetCount());
    const auto* calc = static_cast<CDARAToolbarButton*>(tools->GetHead());
    EXPECT_EQ(CString(L"Calculator"), calc->m_strText);
    // The image passed in was 5, so 0 shows that it was replaced along with the text.
    EXPECT_EQ(0, calc->GetImage());
    EXPECT_EQ(nullptr, sheet->GetCommandName(kToolLast));

    // The menu item standing for the tools brings every tool, in order.
    CMenu top, menu;
    ASSERT_TRUE(top.CreateMenu());
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kPlaceholder, L"User tools");
    // Detach gives the popup to the menu bar. Otherwise the CMenu object would destroy it a second
    // time at the end of the test.
    top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(menu.Detach()), L"&Extras");
    CDARAToolbarCustomize fromMenus(frame, TRUE, 0);
    fromMenus.AddMenuCommands(&top, FALSE);
    const CObList* extras = fromMenus.GetCategory(L"Extras");
    ASSERT_NE(nullptr, extras);
    std::vector<UINT> ids;
    for (POSITION pos = extras->GetHeadPosition(); pos;)
        ids.push_back(static_cast<CDARAToolbarButton*>(extras->GetNext(pos))->m_nID);
    // The placeholder 0x8700 is replaced by 0x8701 and 0x8702. The unused 0x8703 does not appear.
    EXPECT_EQ((std::vector<UINT>{kToolFirst, kToolFirst + 1}), ids);
    EXPECT_EQ(nullptr, fromMenus.GetCommandName(kPlaceholder));
    top.DestroyMenu();
}


TEST_F(UserToolsPageTest, MacroMenuTypesItsTextIntoTheBoxAtTheCaret)
{
    // Set before the page is shown, since the page's button takes its menu from this id.
    manager->m_uiArgumentsMenuId = IDR_SHEET_MACROS;
    CDARAUserToolsPage* page = ShowPage();
    ASSERT_NE(nullptr, page);
    CDARAMenuButton& macros = page->GetArgumentsMenuButton();
    EXPECT_TRUE(macros.IsWindowVisible());
    ASSERT_NE(nullptr, macros.m_hDropMenu);
    EXPECT_EQ(static_cast<UINT>(ID_SHEET_MACRO_PATH), ::GetMenuItemID(macros.m_hDropMenu, 0));
    EXPECT_FALSE(page->GetInitialDirectoryMenuButton().IsWindowVisible()) << "no directory macros named";

    // The caret after "-o ": the macro goes in there, and into the tool.
    page->SetDlgItemText(CDARAUserToolsPage::kArguments, L"-o  -v");
    // The text has two spaces after "-o", and position 3 lies between them. An empty selection
    // there means that the macro is inserted and replaces nothing.
    page->GetDlgItem(CDARAUserToolsPage::kArguments)->SendMessage(EM_SETSEL, 3, 3);
    // The choice is set directly and the click sent as a notification, so no popup menu has to be
    // opened and answered.
    macros.m_nChosenCommand = ID_SHEET_MACRO_PATH;
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAUserToolsPage::kArgumentsMenu, BN_CLICKED),
                      reinterpret_cast<LPARAM>(macros.GetSafeHwnd()));
    EXPECT_EQ(CString(L"-o $(FilePath) -v"), Text(page, CDARAUserToolsPage::kArguments));
    // The inserted text has to reach the tool just as typed text does.
    EXPECT_EQ(CString(L"-o $(FilePath) -v"), manager->FindTool(kToolFirst)->m_strArguments);
}

}  // namespace
