// The ribbon customize sheet, shown modeless and driven by messages: the
// category box, adding, removing and moving quick access commands, Reset
// answered OK or Cancel, and what OK gives the ribbon.
#include "RibbonFixtures.h"

#include "officeui/ribbon/DARARibbonCustomize.h"
#include "officeui/ribbon/DARARibbonMainPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace customizetest {

using ribbontest::s_boxes;

class RibbonCustomizeTest : public ribbontest::RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        bar->AddMainCategory(L"File", 0, 0)->Add(new CDARARibbonMainPanelButton(10, L"New"));
        for (LPCWSTR name : {L"Home", L"Insert", L"View"}) {
            CDARARibbonPanel* panel = bar->AddCategory(name, 0, 0)->AddPanel(L"Panel");
            const UINT base = 100 * (bar->GetCategoryCount());
            panel->Add(new CDARARibbonButton(base + 1, L"One"));
            panel->Add(new CDARARibbonButton(base + 2, L"Two"));
        }
        bar->AddContextCategory(L"Design", L"Table Tools", 7, 4, 0, 0)->AddPanel(L"P")->Add(
            new CDARARibbonButton(701, L"Shade"));
        bar->AddContextCategory(L"Layout", L"Table Tools", 7, 4, 0, 0)->AddPanel(L"P")->Add(
            new CDARARibbonButton(702, L"Merge"));
        CDARARibbonQATDefaultState defaults;
        defaults.AddCommand(101);
        defaults.AddCommand(201);
        bar->SetQuickAccessDefaultState(defaults);
        CList<UINT, UINT> current;
        current.AddTail(102u);
        bar->SetQuickAccessCommands(current, FALSE);
        sheet = std::make_unique<CDARARibbonCustomize>(frame, bar);
        CList<UINT, UINT> mine;
        mine.AddTail(301u);
        mine.AddTail(0u);
        sheet->GetCustomizePage()->AddCustomCategory(L"Favourites", mine);
        ASSERT_TRUE(sheet->Create(frame, WS_POPUP | WS_CAPTION | DS_MODALFRAME));
        page = sheet->GetCustomizePage();
        ribbontest::s_boxExcept = sheet->GetSafeHwnd();
        ASSERT_TRUE(::IsWindow(page->GetSafeHwnd()));
    }
    void TearDown() override
    {
        if (sheet && sheet->GetSafeHwnd())
            sheet->DestroyWindow();
        sheet.reset();
        RibbonFrameTest::TearDown();
    }
    std::vector<CString> Categories()
    {
        std::vector<CString> names;
        for (int i = 0; i < page->m_wndCategoryCombo.GetCount(); ++i) {
            CString text;
            page->m_wndCategoryCombo.GetLBText(i, text);
            names.push_back(text);
        }
        return names;
    }
    std::vector<UINT> QatIDs()
    {
        std::vector<UINT> ids;
        for (int i = 0; i < page->m_wndQATList.GetCount(); ++i)
            ids.push_back(page->m_wndQATList.GetCommand(i)->IsSeparator() ? 0 : page->m_wndQATList.GetCommand(i)->m_nID);
        return ids;
    }
    void Command(UINT id, UINT code)
    {
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)page->GetDlgItem(id)->GetSafeHwnd());
    }
    BOOL Enabled(UINT id) { return page->GetDlgItem(id)->IsWindowEnabled(); }

    std::unique_ptr<CDARARibbonCustomize> sheet;
    CDARARibbonCustomizePage* page = nullptr;
};

TEST_F(RibbonCustomizeTest, CategoryBoxOrder)
{
    const std::vector<CString> expected = {L"Favourites", L"----------", L"File", L"----------", L"Home",
                                           L"Insert", L"View", L"----------", L"Table Tools | Design",
                                           L"Table Tools | Layout"};
    EXPECT_EQ(Categories(), expected);
    // The first entry is chosen: the custom category's commands.
    EXPECT_EQ(page->m_wndCommandsList.GetCount(), 2);
    EXPECT_EQ(page->m_wndCommandsList.GetCommand(0)->m_nID, 301u);
    // Choosing a separator entry moves on to the next entry.
    page->m_wndCategoryCombo.SetCurSel(3);
    Command(16601, CBN_SELENDOK);
    EXPECT_EQ(page->m_wndCategoryCombo.GetCurSel(), 4);
    EXPECT_EQ(page->m_wndCommandsList.GetCommand(0)->m_nID, 101u);
    // Without a keyboard manager the keyboard button stays hidden.
    EXPECT_FALSE(page->GetDlgItem(17079)->IsWindowVisible());
}

TEST_F(RibbonCustomizeTest, AddRemoveAndMove)
{
    EXPECT_EQ(QatIDs(), std::vector<UINT>({102u}));
    page->m_wndCategoryCombo.SetCurSel(4);  // Home: 101, 102, the panel's button, separator
    Command(16601, CBN_SELENDOK);
    EXPECT_TRUE(Enabled(17075));  // 101 is not on the toolbar
    Command(17075, BN_CLICKED);
    EXPECT_EQ(QatIDs(), std::vector<UINT>({102u, 101u}));
    EXPECT_EQ(page->m_wndCommandsList.GetCurSel(), 1);  // moved on to 102
    EXPECT_FALSE(Enabled(17075));                       // listed already
    page->m_wndCommandsList.SetCurSel(3);               // the separator
    Command(16641, LBN_SELCHANGE);
    EXPECT_TRUE(Enabled(17075));
    Command(16641, LBN_DBLCLK);
    EXPECT_EQ(QatIDs(), std::vector<UINT>({102u, 101u, 0u}));

    // The last entry is selected: Down off, Up on.
    EXPECT_FALSE(Enabled(17026));
    EXPECT_TRUE(Enabled(17025));
    Command(17025, BN_CLICKED);
    EXPECT_EQ(QatIDs(), std::vector<UINT>({102u, 0u, 101u}));
    page->m_wndQATList.SetCurSel(0);
    Command(17077, LBN_SELCHANGE);
    EXPECT_FALSE(Enabled(17025));
    Command(17026, BN_CLICKED);
    EXPECT_EQ(QatIDs(), std::vector<UINT>({0u, 102u, 101u}));

    // Removing the last entry selects the new last one; the only one, none.
    page->m_wndQATList.SetCurSel(2);
    Command(16646, BN_CLICKED);
    EXPECT_EQ(page->m_wndQATList.GetCurSel(), 1);
    Command(16646, BN_CLICKED);
    Command(16646, BN_CLICKED);
    EXPECT_EQ(page->m_wndQATList.GetCount(), 0);
    EXPECT_FALSE(Enabled(16646));
    EXPECT_FALSE(Enabled(17025));
    EXPECT_FALSE(Enabled(17026));
    // A separator alone is not added.
    page->m_wndCommandsList.SetCurSel(3);
    Command(17075, BN_CLICKED);
    EXPECT_EQ(page->m_wndQATList.GetCount(), 0);
}

TEST_F(RibbonCustomizeTest, ResetAndOk)
{
    // Reset answered Cancel: nothing changes.
    ribbontest::s_boxAnswer = IDCANCEL;
    s_boxes = 0;
    ::SetTimer(nullptr, 0, 50, ribbontest::AnswerBoxTimer);
    Command(16613, BN_CLICKED);
    EXPECT_EQ(s_boxes, 1);
    EXPECT_EQ(QatIDs(), std::vector<UINT>({102u}));
    // Answered OK: the default commands, but only in the page.
    ribbontest::s_boxAnswer = IDOK;
    s_boxes = 0;
    ::SetTimer(nullptr, 0, 50, ribbontest::AnswerBoxTimer);
    Command(16613, BN_CLICKED);
    EXPECT_EQ(QatIDs(), std::vector<UINT>({101u, 201u}));
    CList<UINT, UINT> before;
    bar->GetQuickAccessCommands(before);
    ASSERT_EQ(before.GetCount(), 1);
    EXPECT_EQ(before.GetHead(), 102u);

    // OK gives the ribbon the list and the position.
    ::CheckDlgButton(page->GetSafeHwnd(), 17078, BST_UNCHECKED);
    sheet->PressButton(PSBTN_OK);
    CList<UINT, UINT> after;
    bar->GetQuickAccessCommands(after);
    std::vector<UINT> ids;
    for (POSITION pos = after.GetHeadPosition(); pos;)
        ids.push_back(after.GetNext(pos));
    EXPECT_EQ(ids, std::vector<UINT>({101u, 201u}));
    EXPECT_TRUE(bar->m_bQuickAccessToolbarOnTop);
}

}  // namespace customizetest
