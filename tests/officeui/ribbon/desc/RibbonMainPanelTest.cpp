// The application menu's main panel: the recent files list filled from a
// recent file list, its numbering and keys; the layout of commands, right
// element and wrapping bottom row at fixed sizes; copies; building it from
// a description.
#include "RibbonFixtures.h"

#include "UiHarness.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonDescBuilder.h"
#include "officeui/ribbon/DARARibbonMainPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace mainpaneltest {

using ribbontest::MeasureDC;

// Twelve files; the display name of the indexes in m_failing cannot be made.
class FakeRecentFiles : public CRecentFileList {
public:
    explicit FakeRecentFiles(int count) : CRecentFileList(0, L"Recent", L"File%d", count)
    {
        for (int i = 0; i < count; ++i)
            m_arrNames[i].Format(L"C:\\Data\\file%d.txt", i);
    }
    BOOL GetDisplayName(CString& name, int index, LPCWSTR, int, BOOL) const override
    {
        if (m_failing.count(index))
            return FALSE;
        name.Format(L"file%d.txt", index);
        return TRUE;
    }
    std::set<int> m_failing;
};

TEST(RibbonRecentFiles, NumbersTheShownEntries)
{
    FakeRecentFiles files(12);
    CDARARibbonRecentFilesList list(L"Recent Documents");
    list.FillList(&files);
    ASSERT_EQ(list.GetCount(), 13);
    EXPECT_NE(dynamic_cast<CDARARibbonLabel*>(list.GetButton(0)), nullptr);
    EXPECT_EQ(list.GetButton(0)->m_strText, CString(L"Recent Documents"));
    EXPECT_EQ(list.GetButton(1)->m_strText, CString(L"&1 file0.txt"));
    EXPECT_EQ(list.GetButton(9)->m_strText, CString(L"&9 file8.txt"));
    EXPECT_EQ(list.GetButton(10)->m_strText, CString(L"1&0 file9.txt"));
    EXPECT_EQ(list.GetButton(11)->m_strText, CString(L"file10.txt"));
    EXPECT_EQ(list.GetButton(12)->m_strText, CString(L"file11.txt"));
    EXPECT_EQ(list.GetButton(12)->m_nID, 57616u + 11);
    EXPECT_EQ(list.GetButton(1)->m_strToolTip, CString(L"C:\\Data\\file0.txt"));

    // A name that cannot be made leaves no gap in the numbers, but the
    // commands keep their places in the recent file list.
    files.m_failing = {3};
    list.FillList(&files);
    ASSERT_EQ(list.GetCount(), 12);
    EXPECT_EQ(list.GetButton(4)->m_strText, CString(L"&4 file4.txt"));
    EXPECT_EQ(list.GetButton(4)->m_nID, 57616u + 4);
    EXPECT_EQ(list.GetButton(3)->m_nID, 57616u + 2);

    CDARARibbonRecentFilesList none(L"Recent");
    none.FillList(nullptr);
    EXPECT_EQ(none.GetCount(), 1);
}

TEST(RibbonRecentFiles, MenuKeysFindTheEntries)
{
    FakeRecentFiles files(12);
    CDARARibbonRecentFilesList list(L"Recent");
    list.FillList(&files);
    // Entries 1 to 9 disabled: only the tenth can answer.
    for (int i = 1; i <= 9; ++i)
        list.GetButton(i)->m_bIsDisabled = TRUE;
    EXPECT_FALSE(list.OnMenuKey('1'));
    EXPECT_TRUE(list.OnMenuKey('0'));
    EXPECT_FALSE(list.OnMenuKey('F'));
    list.GetButton(2)->m_bIsDisabled = FALSE;
    EXPECT_TRUE(list.OnMenuKey('2'));
}

// The application menu opened from a ribbon's button, its recent files
// taken from the application's list.
class RecentFilesInTheMenu : public ribbontest::RibbonFrameTest {
protected:
    void SetUp() override
    {
        // The test program has no application of its own: one for the time
        // of the test.
        if (!AfxGetApp())
            ownApp = std::make_unique<CWinApp>(L"recent files");
        RibbonFrameTest::SetUp();
        // Room for the whole menu whatever the screen.
        savedWorkArea = CDARAPopupMenu::s_rectWorkAreaOverride;
        CDARAPopupMenu::s_rectWorkAreaOverride = CRect(0, 0, 1024, 768);
        app = AfxGetApp();
        ASSERT_NE(app, nullptr);
        saved = app->m_pRecentFileList;
        app->m_pRecentFileList = &files;
        button = ribbontest::AddApplicationButton(*bar);
        CDARARibbonMainPanel* main = bar->AddMainCategory(L"File", 0, 0);
        ASSERT_NE(main, nullptr);
        main->Add(new CDARARibbonMainPanelButton(7601, L"&New"));
        auto* saveAs = new CDARARibbonMainPanelButton(7602, L"Save &As");
        saveAs->AddSubItem(new CDARARibbonButton(7611, L"Mail file"));
        saveAs->AddSubItem(new CDARARibbonButton(7612, L"Archive"));
        main->Add(saveAs);
        main->AddRecentFilesList(L"Recent");
        bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(new CDARARibbonButton(7603, L"Undo"));
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        while (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
            open->CloseMenu();
        if (app)
            app->m_pRecentFileList = saved;
        CDARAPopupMenu::s_rectWorkAreaOverride = savedWorkArea;
        RibbonFrameTest::TearDown();
        ownApp.reset();
    }
    // Opens the menu, presses the key in it; the command the frame got, 0
    // for none.
    UINT Press(UINT key)
    {
        frame->m_commands.clear();
        if (!button->ShowMainMenu())
            return 0;
        CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
        if (!popup)
            return 0;
        popup->SendMessage(WM_KEYDOWN, key, 0);
        // A command is posted: it is in the queue once the key is handled.
        uitest::PumpPending();
        while (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
            open->CloseMenu();
        return frame->m_commands.empty() ? 0 : frame->m_commands.back();
    }

    FakeRecentFiles files{12};
    std::unique_ptr<CWinApp> ownApp;
    CWinApp* app = nullptr;
    CRecentFileList* saved = nullptr;
    CRect savedWorkArea;
    CDARARibbonMainButton* button = nullptr;
};

TEST_F(RecentFilesInTheMenu, TheNumberKeysOpenTheirFiles)
{
    struct Case {
        UINT key, command;
    } const cases[] = {
        {'1', 57616}, {'2', 57617}, {'9', 57624}, {'0', 57625},
        {'N', 7601},  // a command's own key still wins
        {'X', 0},     // no command, no file
    };
    for (const Case& c : cases)
        EXPECT_EQ(Press(c.key), c.command) << static_cast<char>(c.key);
}

TEST_F(RecentFilesInTheMenu, AClickOnAFileSendsItsCommandAndClosesTheMenu)
{
    ASSERT_TRUE(button->ShowMainMenu());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(popup, nullptr);
    const HWND hwnd = popup->GetSafeHwnd();
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    auto* panel = dynamic_cast<CDARARibbonMainPanel*>(menuBar.GetPanel());
    ASSERT_NE(panel, nullptr);
    auto* recent = dynamic_cast<CDARARibbonRecentFilesList*>(panel->GetRightElement());
    ASSERT_NE(recent, nullptr);
    ASSERT_GT(recent->GetCount(), 3);
    // The third file, filled by the popup's own copy of the list.
    const CRect entry = recent->GetButton(3)->m_rect;
    ASSERT_FALSE(entry.IsRectEmpty());
    const LPARAM at = MAKELPARAM(entry.CenterPoint().x, entry.CenterPoint().y);
    frame->m_commands.clear();
    menuBar.SendMessage(WM_MOUSEMOVE, 0, at);
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    menuBar.SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_FALSE(::IsWindow(hwnd));
    ASSERT_EQ(frame->m_commands.size(), 1u);
    EXPECT_EQ(frame->m_commands[0], 57618u);
}

TEST_F(RecentFilesInTheMenu, ACommandsSubMenuCoversTheRecentFiles)
{
    ASSERT_TRUE(button->ShowMainMenu());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(popup, nullptr);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    auto* panel = dynamic_cast<CDARARibbonMainPanel*>(menuBar.GetPanel());
    ASSERT_NE(panel, nullptr);
    CRect area;
    ASSERT_TRUE(panel->GetMenuRect(area));
    menuBar.ClientToScreen(&area);
    // Down to Save As, then right into its items.
    for (UINT key : {VK_DOWN, VK_DOWN, VK_RIGHT})
        popup->SendMessage(WM_KEYDOWN, key, 0);
    CDARARibbonPanelMenu* sub = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub, popup);
    CRect window, items;
    sub->GetWindowRect(&window);
    sub->GetRibbonMenuBar()->GetWindowRect(&items);
    // Its items stand over the recent files, as large as their area.
    EXPECT_EQ(window.TopLeft(), area.TopLeft());
    EXPECT_EQ(items.Size(), area.Size());
    CDARARibbonPanel* itemsPanel = sub->GetRibbonMenuBar()->GetPanel();
    ASSERT_NE(itemsPanel, nullptr);
    ASSERT_EQ(itemsPanel->GetCount(), 2);
    EXPECT_EQ(itemsPanel->GetElement(1)->m_nID, 7612u);
}

// Records which buttons the look fills as main panel buttons.
class MainPanelLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(MainPanelLook)
public:
    COLORREF OnFillRibbonMainPanelButton(CDC* pDC, CDARARibbonButton* pButton) override
    {
        s_filled.insert(pButton->GetID());
        return CDARAVisualManager::OnFillRibbonMainPanelButton(pDC, pButton);
    }
    static std::set<UINT> s_filled;
};
IMPLEMENT_DYNCREATE(MainPanelLook, CDARAVisualManager)
std::set<UINT> MainPanelLook::s_filled;

TEST_F(RecentFilesInTheMenu, TheCommandsKeepTheMainPanelLookInThePopup)
{
    const LookRestorer restoreLook;
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(MainPanelLook));
    MainPanelLook::s_filled.clear();
    ASSERT_TRUE(button->ShowMainMenu());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(popup, nullptr);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CRect client;
    menuBar.GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    menuBar.DoPaint(CDC::FromHandle(canvas.Dc()));
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager));
    EXPECT_EQ(MainPanelLook::s_filled, (std::set<UINT>{7601, 7602}));
}

TEST(RibbonRecentFiles, FillsFromTheApplicationWithoutAFixedBuffer)
{
    // The current folder is longer than the old 260-character buffer.
    wchar_t saved[MAX_PATH * 4] = {};
    ::GetCurrentDirectoryW(MAX_PATH * 4, saved);
    CString deep;
    deep.Format(L"\\\\?\\%s\\rfl", saved);
    ::CreateDirectoryW(deep, nullptr);
    CString path = deep;
    for (int i = 0; i < 6; ++i) {
        path += L"\\abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
        ::CreateDirectoryW(path, nullptr);
    }
    const BOOL entered = ::SetCurrentDirectoryW(path);
    CDARARibbonRecentFilesList list(L"Recent");
    list.FillList(nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    ::SetCurrentDirectoryW(saved);
    for (int i = 0; i < 6; ++i) {
        ::RemoveDirectoryW(path);
        path = path.Left(path.ReverseFind(L'\\'));
    }
    ::RemoveDirectoryW(deep);
    if (!entered)
        GTEST_SKIP() << "the file system refused a long current folder";
}

// Fixed sizes in every mode; counts its deletions.
class Fixed : public ribbontest::FixedElement {
public:
    explicit Fixed(CSize size) : FixedElement(size, size, size) {}
    ~Fixed() override { ++s_deleted; }
    CSize GetSize(CDC*) override { return m_large; }
    static int s_deleted;
};
int Fixed::s_deleted = 0;

class FixedBottom : public CDARARibbonMainPanelButton {
public:
    explicit FixedBottom(CSize size) : m_size(size) {}
    CSize GetSize(CDC*) override { return m_size; }
    CSize m_size;
};

TEST(RibbonMainPanel, LaysOutCommandsRightElementAndBottomRows)
{
    CDARARibbonMainPanel panel;
    auto* first = new Fixed(CSize(100, 30));
    auto* second = new Fixed(CSize(70, 30));
    panel.Add(first);
    panel.AddToBottom(new FixedBottom(CSize(80, 20)));
    auto* right = new Fixed(CSize(50, 40));
    panel.AddToRight(right, 120);
    panel.Add(second);  // still a command: inserted before the right element
    auto* middle = new FixedBottom(CSize(80, 20));
    auto* last = new FixedBottom(CSize(80, 20));
    panel.AddToBottom(middle);
    panel.AddToBottom(last);
    ASSERT_EQ(panel.GetCommandCount(), 2);
    EXPECT_EQ(panel.GetElement(1), second);
    EXPECT_EQ(panel.GetElement(2), right);

    MeasureDC dc;
    EXPECT_EQ(panel.RepositionMain(dc.Get(), CRect(0, 0, 32767, 32767)), 236);
    EXPECT_EQ(first->m_rect, CRect(4, 2, 112, 32));
    EXPECT_EQ(second->m_rect, CRect(4, 32, 112, 62));
    EXPECT_EQ(panel.GetCommandsFrame(), CRect(3, 1, 113, 63));
    EXPECT_EQ(right->m_rect, CRect(113, 2, 233, 62));
    // Right-aligned from the last added; the first wraps to a second row.
    EXPECT_EQ(last->m_rect, CRect(149, 65, 232, 85));
    EXPECT_EQ(middle->m_rect, CRect(62, 65, 145, 85));
    EXPECT_EQ(panel.GetElement(3)->m_rect, CRect(149, 85, 232, 105));
    EXPECT_EQ(panel.m_rect, CRect(0, 0, 240, 107));
    // Laid out lower, the panel's height still counts from the command
    // area's bottom, which leaves the given top out.
    panel.RepositionMain(dc.Get(), CRect(0, 10, 32767, 32767));
    EXPECT_EQ(panel.GetCommandsFrame().bottom, 63);
    EXPECT_EQ(last->m_rect, CRect(149, 65, 232, 85));
    EXPECT_EQ(panel.m_rect, CRect(0, 10, 240, 117));
    panel.RepositionMain(dc.Get(), CRect(0, 0, 32767, 32767));

    panel.RecalcWidths(dc.Get(), 0);
    ASSERT_EQ(panel.m_arWidths.GetSize(), 1);
    EXPECT_EQ(panel.m_arWidths[0], 236);

    CRect sub;
    ASSERT_TRUE(panel.GetMenuRect(sub));
    EXPECT_EQ(sub.left, 114);
    EXPECT_LE(sub.right, 229);

    // Sub-menus keep clear of the menu's shadow, which customizing hides.
    const BOOL shadows = CDARAMenuBar::IsMenuShadows();
    const int bits = DARAGlobals().m_nBitsPerPixel;
    CDARAMenuBar::EnableMenuShadows(TRUE);
    DARAGlobals().m_nBitsPerPixel = 32;
    ASSERT_TRUE(panel.GetMenuRect(sub));
    EXPECT_EQ(sub.right, 229 - CDARAVisualManager::GetInstance()->m_nMenuShadowDepth);
    CDARAToolBar::s_bCustomizing = TRUE;
    ASSERT_TRUE(panel.GetMenuRect(sub));
    CDARAToolBar::s_bCustomizing = FALSE;
    CDARAMenuBar::EnableMenuShadows(shadows);
    DARAGlobals().m_nBitsPerPixel = bits;
    EXPECT_EQ(sub.right, 229);
}

TEST(RibbonMainPanel, RightElementWidthAndReplacement)
{
    MeasureDC dc;
    const double scale = DARAGlobals().m_dblScale;
    CDARARibbonMainPanel panel;
    panel.Add(new Fixed(CSize(100, 30)));
    auto* right = new Fixed(CSize(50, 40));
    panel.AddToRight(right, 300);
    panel.RepositionMain(dc.Get(), CRect(0, 0, 32767, 32767));
    EXPECT_EQ(right->m_rect.Width(), 300);
    // The panel is a menu, for every element on it.
    for (int i = 0; i < panel.GetCount(); ++i)
        EXPECT_TRUE(panel.GetElement(i)->IsMenuMode()) << i;
    // The command area grows to the right element's height.
    EXPECT_EQ(panel.GetCommandsFrame().Height(), 40);
    // Without a bottom row the panel still holds the whole right element.
    EXPECT_GE(panel.m_rect.bottom, right->m_rect.bottom);
    right->m_large = CSize(50, 400);
    panel.RepositionMain(dc.Get(), CRect(0, 0, 32767, 32767));
    // Any right element but the recent files loses a pixel at top and bottom.
    EXPECT_EQ(right->m_rect.Height(), 398);
    EXPECT_EQ(panel.m_rect.bottom, right->m_rect.bottom + panel.m_nYMargin);
    DARAGlobals().m_dblScale = 1.5;
    panel.RepositionMain(dc.Get(), CRect(0, 0, 32767, 32767));
    DARAGlobals().m_dblScale = scale;
    EXPECT_EQ(right->m_rect.Width(), 450);

    Fixed::s_deleted = 0;
    auto* replacement = new Fixed(CSize(10, 10));
    panel.AddToRight(replacement, 20);
    EXPECT_EQ(Fixed::s_deleted, 1);
    EXPECT_EQ(panel.GetRightElement(), replacement);
    EXPECT_EQ(panel.GetCount(), 2);
    EXPECT_EQ(panel.GetCommandCount(), 1);

    CDARARibbonMainPanel bare;
    CRect sub;
    EXPECT_FALSE(bare.GetMenuRect(sub));
}

TEST(RibbonMainPanel, SeparatorsStartAfterTheImageColumn)
{
    CDARARibbonBar bar;
    CDARARibbonMainPanel* panel = bar.AddMainCategory(L"File", 0, 0, CSize(16, 16), CSize(32, 32));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(bar.GetMainPanel(), panel);
    EXPECT_EQ(panel->m_pParent, bar.GetMainCategory());
    panel->Add(new Fixed(CSize(100, 30)));
    auto* separator = new CDARARibbonSeparator(TRUE);
    panel->Add(separator);
    panel->Add(new Fixed(CSize(100, 30)));
    MeasureDC dc;
    panel->RepositionMain(dc.Get(), CRect(0, 0, 32767, 32767));
    if (separator->m_rect.IsRectEmpty())
        GTEST_SKIP() << "the separator takes no room in a menu";
    EXPECT_EQ(separator->m_rect.left, 4 + 16 + 4);
    EXPECT_EQ(separator->m_rect.right, 4 + 108);
    // A class that makes no category is refused.
    EXPECT_EQ(bar.AddMainCategory(L"x", 0, 0, CSize(16, 16), CSize(32, 32), RUNTIME_CLASS(CDARARibbonPanel)), nullptr);
}

TEST(RibbonMainPanel, CopiesRefillTheirRecentFiles)
{
    CDARARibbonMainPanel panel;
    panel.Add(new CDARARibbonMainPanelButton(1, L"New"));
    panel.AddRecentFilesList(L"Recent", 250);
    panel.AddToBottom(new CDARARibbonMainPanelButton(2, L"Exit"));
    FakeRecentFiles files(3);
    auto* list = dynamic_cast<CDARARibbonRecentFilesList*>(panel.GetRightElement());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_strText, CString(L"Recent"));
    list->FillList(&files);
    ASSERT_EQ(list->GetCount(), 4);

    CDARARibbonMainPanel copy;
    copy.CopyFrom(panel);
    EXPECT_EQ(copy.GetBottomCount(), 1);
    EXPECT_EQ(copy.m_nRightPaneWidth, 250);
    auto* copied = dynamic_cast<CDARARibbonRecentFilesList*>(copy.GetRightElement());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copy.GetElement(1), copied);
    EXPECT_EQ(copied->GetCount(), 0);
    // The first layout fills it again (from the application's list: none
    // here, so only the caption).
    MeasureDC dc;
    copy.RepositionMain(dc.Get(), CRect(0, 0, 32767, 32767));
    EXPECT_EQ(copied->GetCount(), 1);
}

TEST(RibbonMainPanel, BuiltFromADescription)
{
    CDARARibbonDescription description;
    ASSERT_TRUE(description.Read(
        L"<HEADER></HEADER><RIBBON_BAR><CATEGORY_MAIN><ELEMENT_NAME>Category_Main</ELEMENT_NAME><NAME>File</NAME>"
        L"<ELEMENTS>"
        L"<ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ID><VALUE>1</VALUE></ID><TEXT>New</TEXT></ELEMENT>"
        L"<ELEMENT><ELEMENT_NAME>Button_Main_Panel</ELEMENT_NAME><ID><VALUE>2</VALUE></ID><TEXT>Exit</TEXT>"
        L"</ELEMENT>"
        L"<ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ID><VALUE>3</VALUE></ID><TEXT>Open</TEXT></ELEMENT>"
        L"</ELEMENTS><RECENT_FILE_LIST><ENABLE>TRUE</ENABLE><LABEL>Recent &amp; pinned</LABEL><WIDTH>280</WIDTH>"
        L"</RECENT_FILE_LIST></CATEGORY_MAIN></RIBBON_BAR>"));
    CDARARibbonBar bar;
    CDARARibbonDescBuilder(description).BuildRibbonBar(bar);
    CDARARibbonMainPanel* panel = bar.GetMainPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(bar.GetCategoryCount(), 0);
    EXPECT_EQ(bar.GetMainCategory()->m_strName, CString(L"File"));
    ASSERT_EQ(panel->GetCommandCount(), 2);
    EXPECT_EQ(panel->GetElement(0)->m_nID, 1u);
    EXPECT_EQ(panel->GetElement(1)->m_nID, 3u);
    ASSERT_EQ(panel->GetBottomCount(), 1);
    EXPECT_EQ(panel->GetElement(panel->GetCount() - 1)->m_nID, 2u);
    auto* list = dynamic_cast<CDARARibbonRecentFilesList*>(panel->GetRightElement());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_strText, CString(L"Recent & pinned"));
    EXPECT_EQ(panel->m_nRightPaneWidth, 280);
}

}  // namespace mainpaneltest
