// Tabs of a docked tab group becoming MDI tabbed documents: the active tab
// alone or every visible one, the group hidden once nothing is left in it,
// and a document turned back into a pane going back into its group.
#include "MDIFixture.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/toolbars/DARAContextMenuManager.h"

#include <memory>
#include <vector>

using mditest::MDIFrameFixture;

namespace {

// The tests start from one arrangement: Folders, Tasks and Notes, with ids 0x7201 to 0x7203, are
// the tabs of one group docked at the left of an MDI frame whose MDI tabs are on. The fixture owns
// the pane objects; group is borrowed and belongs to the docking code.
class TabbedDocuments : public MDIFrameFixture {
protected:
    void SetUp() override
    {
        MDIFrameFixture::SetUp();
        frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        frame->EnableMDITabs(TRUE);
        for (UINT i = 0; i < 3; ++i) {
            auto* pane = new CDARADockingControlBar;
            const wchar_t* titles[] = {L"Folders", L"Tasks", L"Notes"};
            ASSERT_TRUE(pane->Create(titles[i], frame, CRect(0, 0, 150, 200), TRUE, 0x7201 + i,
                                     WS_CHILD | CBRS_LEFT, 0x20, DARA_CBRS_FULL));
            pane->EnableDocking(CBRS_ALIGN_ANY);
            panes[i].reset(pane);
        }
        // The first pane alone is docked. The two others join it by attaching, so tab positions
        // follow the array: Folders 0, Tasks 1, Notes 2.
        frame->DockControlBar(panes[0].get(), AFX_IDW_DOCKBAR_LEFT);
        panes[0]->ShowControlBar(TRUE, FALSE, FALSE);
        for (int i = 1; i < 3; ++i) {
            panes[i]->ShowWindow(SW_SHOWNOACTIVATE);
            ASSERT_EQ(panes[i].get(), panes[i]->AttachToTabWnd(panes[0].get(), DM_STANDARD, TRUE));
        }
        // The attaching made the tabbed bar, so it can be asked for from here on and not before.
        group = panes[0]->GetParentTabbedBar();
        ASSERT_NE(nullptr, group);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        // The base tears down first, while the pane objects still exist; they are released
        // afterwards.
        MDIFrameFixture::TearDown();
        for (auto& pane : panes)
            pane.reset();
    }
    // Finds a document by its being the pane's direct parent. The result is null while the pane
    // sits in a dock bar, a tab group or a plain frame.
    CDARAMDIChildWnd* DocumentOf(CDARADockingControlBar* pane)
    {
        return DYNAMIC_DOWNCAST(CDARAMDIChildWnd, pane->GetParent());
    }
    std::unique_ptr<CDARADockingControlBar> panes[3];
    CDARABaseTabbedBar* group = nullptr;
};

}  // namespace

TEST_F(TabbedDocuments, TheActiveTabBecomesADocumentAndGoesBackIntoItsGroup)
{
    // The pane attached last is the active tab, so Notes is the one that converts although Folders
    // is asked below.
    ASSERT_EQ(2, group->TabWindow()->GetActiveTab());
    CDARADockingControlBar* notes = panes[2].get();
    // Asked through any tab, the group converts its active tab.
    panes[0]->ConvertToTabbedDocument(TRUE);
    CDARAMDIChildWnd* child = DocumentOf(notes);
    ASSERT_NE(nullptr, child);
    EXPECT_TRUE(notes->IsMDITabbed());
    EXPECT_EQ(nullptr, notes->GetParentTabbedBar());
    EXPECT_EQ(2, group->TabCount());
    EXPECT_TRUE(group->IsWindowVisible());
    EXPECT_EQ(nullptr, DocumentOf(panes[0].get()));

    // The way back leads into the same group object, not a new one: its count goes from 2 to 3.
    ASSERT_TRUE(frame->TabbedDocumentToControlBar(child));
    EXPECT_FALSE(notes->IsMDITabbed());
    EXPECT_EQ(group, notes->GetParentTabbedBar());
    EXPECT_EQ(3, group->TabCount());
}

TEST_F(TabbedDocuments, EveryVisibleTabBecomesADocumentAndTheEmptiedGroupHides)
{
    // FALSE takes all visible tabs, where TRUE in the test above took the active one.
    group->ConvertToTabbedDocument(FALSE);
    for (auto& pane : panes) {
        EXPECT_NE(nullptr, DocumentOf(pane.get()));
        EXPECT_TRUE(pane->IsMDITabbed());
    }
    EXPECT_EQ(0, group->TabCount());
    EXPECT_FALSE(group->IsWindowVisible());
    // A document is converted no further.
    panes[1]->ConvertToTabbedDocument(TRUE);
    EXPECT_NE(nullptr, DocumentOf(panes[1].get()));
}

TEST(TabbedDocumentSite, APaneOfAFrameWithoutDocumentsStaysWhereItIs)
{
    // This frame is no MDI frame, so it has no client area to hold a document, and the conversion
    // has to leave the pane alone.
    auto* frame = new CDARAFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, L"sdi", WS_POPUP, CRect(40, 40, 440, 340)));
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    CDARADockingControlBar pane;
    ASSERT_TRUE(pane.Create(L"Folders", frame, CRect(0, 0, 150, 200), TRUE, 0x7301, WS_CHILD | CBRS_LEFT, 0x20,
                            DARA_CBRS_FULL));
    pane.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&pane, AFX_IDW_DOCKBAR_LEFT);
    pane.ConvertToTabbedDocument(TRUE);
    EXPECT_EQ(frame, pane.GetParent());
    EXPECT_FALSE(pane.IsMDITabbed());
    // The pane is a local object, so its window goes here, together with the frame's, before the
    // object does.
    frame->DestroyWindow();
}

TEST_F(TabbedDocuments, TheBarsMenuListsAPaneShownAsADocumentAndOneWhoseDocumentClosed)
{
    CDARADockManager* manager = frame->GetDockManager();
    manager->EnableBarsMenu(TRUE);
    CDARADockingControlBar* notes = panes[2].get();
    panes[0]->ConvertToTabbedDocument(TRUE);
    CDARAMDIChildWnd* child = DocumentOf(notes);
    ASSERT_NE(nullptr, child);
    // Collects the ids by position, so the comparisons below check the order of the menu and that
    // nothing else is in it.
    auto ids = [&](CMenu& menu) {
        std::vector<UINT> list;
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
            list.push_back(menu.GetMenuItemID(i));
        return list;
    };

    CMenu menu;
    menu.CreatePopupMenu();
    manager->BuildBarsMenu(menu);
    EXPECT_EQ((std::vector<UINT>{0x7201, 0x7202, 0x7203}), ids(menu));
    CString text;
    menu.GetMenuString(0x7203, text, MF_BYCOMMAND);
    EXPECT_EQ(CString(L"Notes"), text);
    menu.DestroyMenu();
    // Toolbars only: no pane, the document's neither.
    CMenu toolbars;
    toolbars.CreatePopupMenu();
    manager->BuildBarsMenu(toolbars, TRUE);
    EXPECT_EQ(0, toolbars.GetMenuItemCount());
    toolbars.DestroyMenu();

    // Its document closed, the pane is hidden and only the menu brings it back.
    child->DestroyWindow();
    ASSERT_FALSE(notes->IsVisible());
    CMenu after;
    after.CreatePopupMenu();
    manager->BuildBarsMenu(after);
    EXPECT_EQ((std::vector<UINT>{0x7201, 0x7202, 0x7203}), ids(after));
    // A missing item would return all bits set and fail here too, so this proves that the item is
    // present and unchecked.
    EXPECT_EQ(0u, after.GetMenuState(0x7203, MF_BYCOMMAND) & MF_CHECKED);
    after.DestroyMenu();
    EXPECT_TRUE(manager->ProcessBarsMenuCommand(0x7203));
    EXPECT_TRUE(notes->IsVisible());
}

namespace {

// A context-menu manager whose user picks the first item of any menu.
class FirstItemPicker : public CDARAContextMenuManager {
public:
    // No menu is opened, so no modal loop holds up the test. The first item's text and check mark
    // are noted, and its id is returned as if the user had chosen it.
    UINT TrackContextMenu(HMENU hMenu, int, int, CWnd*, BOOL) override
    {
        ++m_nTracked;
        wchar_t text[64] = {};
        ::GetMenuStringW(hMenu, 0, text, 63, MF_BYPOSITION);
        m_strText = text;
        // The mnemonic mark is removed, so the text compares the same wherever the mark stands.
        m_strText.Remove(L'&');
        m_bChecked = (::GetMenuState(hMenu, 0, MF_BYPOSITION) & MF_CHECKED) != 0;
        return ::GetMenuItemID(hMenu, 0);
    }
    int m_nTracked = 0;
    CString m_strText;
    BOOL m_bChecked = FALSE;
};

}  // namespace

TEST_F(TabbedDocuments, TheTabMenuTurnsTheDocumentBackIntoAPane)
{
    CDARADockingControlBar* notes = panes[2].get();
    panes[0]->ConvertToTabbedDocument(TRUE);
    CDARAMDIChildWnd* child = DocumentOf(notes);
    ASSERT_NE(nullptr, child);
    ASSERT_EQ(child, frame->MDIGetActive());
    FirstItemPicker menus;
    // Without the tabbed-document permission the frame offers nothing.
    EXPECT_FALSE(frame->CDARAMDIFrameWnd::OnShowMDITabContextMenu(CPoint(100, 100), 0, FALSE));
    EXPECT_EQ(0, menus.m_nTracked);
    EXPECT_TRUE(notes->IsMDITabbed());

    // With 0x10 among the permissions the menu is offered. Its first item is checked because the
    // pane is a document now; choosing it switches that off, and Notes returns to its old group.
    EXPECT_TRUE(frame->CDARAMDIFrameWnd::OnShowMDITabContextMenu(CPoint(100, 100), 0x10, FALSE));
    EXPECT_EQ(1, menus.m_nTracked);
    EXPECT_EQ(CString(L"Tabbed Document"), menus.m_strText);
    EXPECT_TRUE(menus.m_bChecked);
    EXPECT_FALSE(notes->IsMDITabbed());
    EXPECT_EQ(group, notes->GetParentTabbedBar());
}
