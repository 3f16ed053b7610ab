// User tools: command ids from the manager's range, the icon following the
// command, the list's order, the archive form, and tools on toolbars
// (removed with their tool, run instead of sending a command).
#include "ToolbarFixtures.h"
#include "toolbar_tests_res.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAUserTools.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A tool that counts its icon loads and records its runs.
class CCountingTool : public CDARAUserTool {
    // The manager creates its tools from a runtime class, so the class needs dynamic creation to
    // be usable in InstalledTools.
    DECLARE_DYNCREATE(CCountingTool)
public:
    // Counts each request and answers with the default icon, so the counts do not depend on which
    // programs the machine has.
    HICON LoadToolIcon() override
    {
        ++m_nLoads;
        return GetDefaultIcon();
    }
    // Reports success without starting a program.
    BOOL Invoke() override
    {
        ++m_nRuns;
        return TRUE;
    }
    int m_nLoads = 0;
    int m_nRuns = 0;
};
IMPLEMENT_DYNCREATE(CCountingTool, CDARAUserTool)

std::vector<UINT> ToolIds(const CDARAUserToolsManager& manager)
{
    std::vector<UINT> ids;
    for (POSITION pos = manager.GetUserTools().GetHeadPosition(); pos;)
        ids.push_back(static_cast<CDARAUserTool*>(manager.GetUserTools().GetNext(pos))->m_uiCmdId);
    return ids;
}

TEST(UserTools, NewToolsTakeTheLowestFreeCommandOfTheRange)
{
    // The range includes both ends: 100 to 102 has room for three tools. The first argument, 99,
    // lies outside it and is never given to a tool.
    CDARAUserToolsManager manager(99, 100, 102);
    CDARAUserTool* first = manager.CreateNewTool();
    CDARAUserTool* second = manager.CreateNewTool();
    CDARAUserTool* third = manager.CreateNewTool();
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(ToolIds(manager), (std::vector<UINT>{100, 101, 102}));
    EXPECT_EQ(manager.CreateNewTool(), nullptr) << "the range is full";
    ASSERT_TRUE(manager.RemoveTool(second));
    CDARAUserTool* again = manager.CreateNewTool();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_uiCmdId, 101u) << "the gap is filled";
    // Ids out of order in the list: still the lowest free one.
    manager.RemoveTool(first);
    third->m_uiCmdId = 100;
    again->m_uiCmdId = 102;
    // With 100 and 102 taken, 101 is the lowest free id; counting the tools or adding one to the
    // highest id would give a wrong one.
    EXPECT_EQ(manager.CreateNewTool()->m_uiCmdId, 101u);
    EXPECT_FALSE(manager.RemoveTool(nullptr));
}

TEST(UserTools, FindToolOnlyWithinTheRange)
{
    CDARAUserToolsManager manager(99, 100, 102);
    CDARAUserTool* tool = manager.CreateNewTool();
    EXPECT_EQ(manager.FindTool(100), tool);
    EXPECT_EQ(manager.FindTool(101), nullptr);
    // The tool is still in the list, so the lookup fails because of the range check and not
    // because nothing has the id.
    tool->m_uiCmdId = 103;  // carried outside the range somehow
    EXPECT_EQ(manager.FindTool(103), nullptr);
    EXPECT_FALSE(manager.InvokeTool(103));
}

TEST(UserTools, ListOrderMovesOneStepAtATime)
{
    CDARAUserToolsManager manager(99, 100, 103);
    CDARAUserTool* a = manager.CreateNewTool();
    CDARAUserTool* b = manager.CreateNewTool();
    CDARAUserTool* c = manager.CreateNewTool();
    EXPECT_FALSE(manager.MoveToolUp(a)) << "already first";
    EXPECT_FALSE(manager.MoveToolDown(c)) << "already last";
    // Changes places with the tool before it: 100, 101, 102 becomes 100, 102, 101.
    EXPECT_TRUE(manager.MoveToolUp(c));
    EXPECT_EQ(ToolIds(manager), (std::vector<UINT>{100, 102, 101}));
    // Changes places with the tool after it, which is now 102, giving 102, 100, 101.
    EXPECT_TRUE(manager.MoveToolDown(a));
    EXPECT_EQ(ToolIds(manager), (std::vector<UINT>{102, 100, 101}));
    (void)b;
}

TEST(UserTools, IconFollowsTheCommandCaseSensitively)
{
    CCountingTool tool;
    tool.SetCommand(L"");
    EXPECT_EQ(tool.m_nLoads, 0) << "the same (empty) command: no icon is loaded";
    EXPECT_EQ(tool.GetIcon(), nullptr);
    tool.SetCommand(L"notepad.exe");
    EXPECT_EQ(tool.m_nLoads, 1);
    tool.SetCommand(L"notepad.exe");
    EXPECT_EQ(tool.m_nLoads, 1) << "the same command keeps its icon";
    tool.SetCommand(L"Notepad.exe");
    EXPECT_EQ(tool.m_nLoads, 2) << "a change of case reloads";
    EXPECT_NE(tool.GetIcon(), nullptr);
}

TEST(UserTools, ProgramsFoundOnTheSearchPathShowTheirOwnIcon)
{
    CDARAUserTool found;
    found.SetCommand(L"notepad.exe");
    ASSERT_NE(found.GetIcon(), nullptr);
    // A tool that was not found would show the default icon, so a different handle shows that the
    // icon came from the program itself.
    EXPECT_NE(found.GetIcon(), found.GetDefaultIcon());
    // A path with a drive is used as it stands: missing, the default icon.
    CDARAUserTool missing;
    missing.SetCommand(L"C:\\no such folder\\tool.exe");
    EXPECT_EQ(missing.GetIcon(), missing.GetDefaultIcon());
    CDARAUserTool unknown;
    unknown.SetCommand(L"gw-no-such-program.exe");
    EXPECT_EQ(unknown.GetIcon(), unknown.GetDefaultIcon());
}

TEST(UserTools, TheDefaultIconIsTheLibrarysOwnToolIcon)
{
    // A tool whose program cannot be found shows the library's tool icon,
    // not some other picture in its place.
    const CSize size = DARAGlobals().m_sizeSmallIcon;
    // With LR_SHARED, loading the same resource at the same size gives the same handle again. That
    // is why the checks below can compare handles, and why the test does not destroy the icon.
    const HICON library = static_cast<HICON>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(16931), IMAGE_ICON, size.cx, size.cy, LR_SHARED));
    ASSERT_NE(library, nullptr);
    CDARAUserTool unknown;
    unknown.SetCommand(L"gw-no-such-program.exe");
    EXPECT_EQ(unknown.GetIcon(), library);
    EXPECT_EQ(unknown.GetDefaultIcon(), library);
}

TEST(UserTools, ArchiveFormReadsBack)
{
    CDARAUserTool tool;
    tool.m_strLabel = L"&Notes";
    tool.SetCommand(L"notepad.exe");
    tool.m_strArguments = L"readme.txt";
    tool.m_strInitialDirectory = L"C:\\";
    tool.m_uiCmdId = 101;
    CDARAUserTool loaded;
    // The marker follows the tool in the archive, so reading it back intact shows that loading
    // consumed exactly what storing wrote.
    EXPECT_EQ(RoundTripWithMarker(tool, loaded), 0xC0FFEEu);
    EXPECT_EQ(loaded.m_strLabel, L"&Notes");
    EXPECT_EQ(loaded.GetCommand(), L"notepad.exe");
    EXPECT_EQ(loaded.m_strArguments, L"readme.txt");
    EXPECT_EQ(loaded.m_strInitialDirectory, L"C:\\");
    EXPECT_EQ(loaded.m_uiCmdId, 101u);
    EXPECT_NE(loaded.GetIcon(), nullptr) << "loading sets the command, so the icon";
}

// The manager installed for the test, with two counting tools.
struct InstalledTools {
    // Ids are given from the low end, so the first tool has 63000 and the second 63001, numbers
    // the tests below use directly. The casts hold because the manager is told to create
    // CCountingTool objects.
    InstalledTools() : manager(ID_TEST_NOTEXT, 63000, 63009, RUNTIME_CLASS(CCountingTool))
    {
        DARASetUserToolsManager(&manager);
        first = static_cast<CCountingTool*>(manager.CreateNewTool());
        second = static_cast<CCountingTool*>(manager.CreateNewTool());
    }
    // Runs before the manager member is destroyed, so the library is not left with a pointer to a
    // manager that is gone.
    ~InstalledTools() { DARASetUserToolsManager(nullptr); }
    CDARAUserToolsManager manager;
    CCountingTool* first;
    CCountingTool* second;
};

TEST(UserTools, RemovingAToolTakesItsButtonsOffEveryBar)
{
    // Declared before the frame and the bars, so it is destroyed after them and the manager stays
    // installed while they exist.
    InstalledTools tools;
    CTestFrame frame;
    CDARAToolBar one, two;
    ASSERT_TRUE(one.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
    ASSERT_TRUE(two.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 101));
    for (CDARAToolBar* bar : {&one, &two}) {
        // The first tool is on each bar twice with another button between, so removal has to go on
        // after the first match. Of the four buttons, New stays at index 0 and the other tool
        // moves from 3 to 1.
        bar->InsertButton(CDARAToolbarButton(63000, -1, L"Tool"));
        bar->InsertButton(CDARAToolbarButton(ID_TEST_NEW, -1, L"New"));
        bar->InsertButton(CDARAToolbarButton(63000, -1, L"Tool again"));
        bar->InsertButton(CDARAToolbarButton(63001, -1, L"Other tool"));
    }
    ASSERT_TRUE(tools.manager.RemoveTool(tools.first));
    for (CDARAToolBar* bar : {&one, &two}) {
        EXPECT_EQ(bar->GetCount(), 2);
        EXPECT_EQ(bar->CommandToIndex(63000), -1);
        EXPECT_EQ(bar->CommandToIndex(63001), 1);
    }
}

TEST(UserTools, AToolsButtonRunsTheToolInsteadOfSendingItsCommand)
{
    InstalledTools tools;
    CTestFrame frame;
    CDARAToolBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
    bar.InsertButton(CDARAToolbarButton(63001, -1, L"Tool"));
    bar.InsertButton(CDARAToolbarButton(ID_TEST_NOTEXT, -1, L"Tools"));
    // The bar needs a size and a layout pass before the item rectangle used for the click means
    // anything.
    bar.SetWindowPos(nullptr, 0, 0, 300, 26, SWP_NOZORDER | SWP_NOACTIVATE);
    bar.AdjustLocations();
    // No handler for a tool's command, yet the button stays enabled.
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(bar.GetButtonStyle(0) & DARA_TBBS_DISABLED, 0u);
    CRect rect;
    bar.GetItemRect(0, &rect);
    const CPoint p = rect.CenterPoint();
    // Press and release go to the same point inside the button, which makes a complete click.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    // The button carries 63001, the id of the second tool, so that is the one whose run is
    // counted.
    EXPECT_EQ(tools.second->m_nRuns, 1);
    EXPECT_TRUE(frame.m_commands.empty());
    // The placeholder of the tool list is not customizable.
    EXPECT_FALSE(bar.GetButton(1)->IsCustomizable());
    EXPECT_TRUE(bar.GetButton(0)->IsCustomizable());
}

}  // namespace

namespace {

// Keeps the texts of the message boxes shown.
class MessageTexts : public GwMessageBoxSeam {
public:
    // Takes the place of the current message box handler and remembers it, so that the destructor
    // can put it back.
    MessageTexts() { m_old = GwSetMessageBoxSeam(this); }
    ~MessageTexts() override { GwSetMessageBoxSeam(m_old); }
    // Answers OK at once without showing a box, so the test does not wait for a user. A null text
    // is kept as an empty one.
    int Show(HWND, LPCWSTR text, LPCWSTR, UINT) override
    {
        m_texts.push_back(text ? text : L"");
        return IDOK;
    }
    std::vector<std::wstring> m_texts;
    GwMessageBoxSeam* m_old;
};

}  // namespace

TEST(UserTools, ACopyOfTheIconThatCannotReachTheClipboardSaysSo)
{
    CDARAUserTool tool;
    tool.SetCommand(L"notepad.exe");
    // Another window holds the clipboard open.
    uitest::ScopedWindow holder(CRect(0, 0, 10, 10), WS_POPUP);
    // Stays open across the first copy, so that the tool cannot open the clipboard itself.
    ASSERT_TRUE(::OpenClipboard(holder.Get()));
    MessageTexts shown;
    EXPECT_FALSE(tool.CopyIconToClipboard());
    ::CloseClipboard();
    ASSERT_EQ(1u, shown.m_texts.size());
    EXPECT_EQ(L"The image could not be copied to the clipboard.", shown.m_texts[0]);
    // With the clipboard free the bitmap goes there and nothing is said.
    EXPECT_TRUE(tool.CopyIconToClipboard());
    // The count is still the one from the failed copy, so success added no message.
    EXPECT_EQ(1u, shown.m_texts.size());
    ASSERT_TRUE(::OpenClipboard(holder.Get()));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
    ::CloseClipboard();
}
