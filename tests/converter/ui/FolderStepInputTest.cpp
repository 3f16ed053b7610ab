// The folder step's controls worked by the real mouse and keyboard under Xvfb: a click on a
// folder's check box spreads its new state to the sub-folders, the right button opens the
// folder menu whose command unticks them, Space spreads a tick only, and a click on a column
// header sorts the item list with every item id kept on its row.
#include "FolderStepStage.h"

using folderstep::Stage;
using folderstep::Summary;

namespace {

HTREEITEM Child(CFolderTreeCtrl& tree, HTREEITEM parent, const wchar_t* label) {
  for (HTREEITEM c = tree.GetChildItem(parent); c; c = tree.GetNextSiblingItem(c))
    if (tree.GetItemText(c) == label) return c;
  return nullptr;
}

void CALLBACK ChooseFirstMenuItem(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  uitest::SendKeyPress(VK_DOWN);
  uitest::SendKeyPress(VK_RETURN);
}

struct RealStage : Stage {
  RealStage() {
    step.SetForegroundWindow();
    uitest::PumpUntil([&] { return ::GetActiveWindow() == step.GetSafeHwnd(); }, 2000);
    for (const wchar_t* path : {L"Mailbox\\", L"Mailbox\\Inbox\\", L"Mailbox\\Inbox\\Projects\\", L"Mailbox\\Sent\\"})
      tree.InsertFolderPath(path, 1, 2);
    mailbox = Child(tree, tree.GetRootItem(), L"Mailbox");
    inbox = Child(tree, mailbox, L"Inbox");
    projects = Child(tree, inbox, L"Projects");
    sent = Child(tree, mailbox, L"Sent");
    tree.Expand(mailbox, TVE_EXPAND);
    tree.Expand(inbox, TVE_EXPAND);
    tree.UpdateWindow();
  }
  // The middle of an item's check box, on the screen: left of its image, left of its label.
  CPoint CheckBox(HTREEITEM item) {
    CRect label;
    tree.GetItemRect(item, &label, TRUE);
    CPoint at(label.left - 16 - 8, label.CenterPoint().y);
    for (int x = label.left - 1; x >= 0; --x) {
      UINT flags = 0;
      if (tree.HitTest(CPoint(x, at.y), &flags) == item && (flags & TVHT_ONITEMSTATEICON)) {
        at.x = x - 3;
        break;
      }
    }
    tree.ClientToScreen(&at);
    return at;
  }
  CPoint Label(HTREEITEM item) {
    CRect label;
    tree.GetItemRect(item, &label, TRUE);
    CPoint at = label.CenterPoint();
    tree.ClientToScreen(&at);
    return at;
  }
  HTREEITEM mailbox, inbox, projects, sent;
};

// Beta, Gamma and Alpha (an appointment) in the item list, drawn, in the order listed.
struct ThreeItemsStage : Stage {
  ThreeItemsStage() {
    step.SetForegroundWindow();
    list.Clear();
    list.AddItemSummary(*Summary(L"GW.MESSAGE.MAIL", L"Cy", L"Beta", L"3", L"ID-B", false));
    list.AddItemSummary(*Summary(L"GW.MESSAGE.MAIL", L"Ann", L"Gamma", L"1", L"ID-G", true));
    list.AddItemSummary(*Summary(L"GW.MESSAGE.APPOINTMENT", L"Bob", L"Alpha", L"2", L"ID-A", false));
    list.FlushRows();
    list.m_grid.UpdateWindow();
  }
  CPoint Screen(int row, int col) { return folderstep::CellCentre(list, row, col, true); }
  // Sorted by subject through a real click on its header.
  bool SortBySubject() {
    uitest::SendMouseClick(Screen(0, 1));
    return folderstep::PumpAsTheProgram([&] { return list.GetCellText(1, 1) == L"Alpha"; });
  }
};

}  // namespace

TEST(FolderTreeInput, ACheckBoxClickSpreadsItsNewStateToTheSubFolders) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  RealStage s;
  CFolderTreeCtrl& t = s.tree;
  uitest::SendMouseClick(s.CheckBox(s.inbox));
  ASSERT_TRUE(folderstep::PumpAsTheProgram([&] { return !t.GetCheck(s.inbox); }));
  EXPECT_FALSE(t.GetCheck(s.projects));
  EXPECT_TRUE(t.GetCheck(s.mailbox));
  EXPECT_TRUE(t.GetCheck(s.sent));
  uitest::SendMouseClick(s.CheckBox(s.mailbox));
  ASSERT_TRUE(folderstep::PumpAsTheProgram([&] { return !t.GetCheck(s.mailbox); }));
  for (HTREEITEM item : {s.inbox, s.projects, s.sent}) EXPECT_FALSE(t.GetCheck(item));
  // Clicked again at once: the tree gets a double click, which toggles the box as well.
  uitest::SendMouseClick(s.CheckBox(s.mailbox));
  ASSERT_TRUE(folderstep::PumpAsTheProgram([&] { return t.GetCheck(s.mailbox) != FALSE; }));
  for (HTREEITEM item : {s.inbox, s.projects, s.sent}) EXPECT_TRUE(t.GetCheck(item));
  // A click on the box selects nothing and names nothing to the step.
  EXPECT_EQ(s.Last(WM_FOLDER_SELECTED), nullptr);
}

TEST(FolderTreeInput, SpaceSpreadsATickButNotAnUntick) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  RealStage s;
  CFolderTreeCtrl& t = s.tree;
  t.SetFocus();
  t.SelectItem(s.inbox);
  uitest::SendKeyPress(VK_SPACE);
  ASSERT_TRUE(folderstep::PumpAsTheProgram([&] { return !t.GetCheck(s.inbox); }));
  EXPECT_TRUE(t.GetCheck(s.projects));
  t.SetCheck(s.projects, FALSE);
  uitest::SendKeyPress(VK_SPACE);
  ASSERT_TRUE(folderstep::PumpAsTheProgram([&] { return t.GetCheck(s.inbox) != FALSE; }));
  folderstep::PumpAsTheProgram([&] { return t.GetCheck(s.projects) != FALSE; }, 1000);
  EXPECT_TRUE(t.GetCheck(s.projects));
}

TEST(FolderTreeInput, RightClickMenuUnselectsTheChildFolders) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  RealStage s;
  CFolderTreeCtrl& t = s.tree;
  // The menu loop runs inside the click: the keys that choose the command come from a timer.
  ::SetTimer(nullptr, 0, 400, ChooseFirstMenuItem);
  ::SetTimer(nullptr, 0, uitest::ScaledWait(8000), uitest::EndMenuOnTimer);
  uitest::SendMouseClick(s.Label(s.inbox), true);
  ASSERT_TRUE(folderstep::PumpAsTheProgram([&] { return !t.GetCheck(s.projects); }, 10000));
  EXPECT_EQ(t.m_hContextItem, s.inbox);
  EXPECT_TRUE(t.GetCheck(s.inbox));
  EXPECT_TRUE(t.GetCheck(s.sent));
}

TEST(ItemListInput, HeaderClicksSortAndTheClickedRowNamesItsOwnItem) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  ThreeItemsStage s;
  CItemListHost& list = s.list;
  auto screen = [&](int row, int col) { return s.Screen(row, col); };

  ASSERT_TRUE(s.SortBySubject());
  EXPECT_EQ(list.GetCellText(2, 1), L"Beta");
  EXPECT_EQ(list.GetCellText(3, 1), L"Gamma");
  EXPECT_EQ(list.GetRowKind(1), 3);  // the kind travels with its row
  uitest::SendMouseClick(screen(0, 0));
  ASSERT_TRUE(folderstep::PumpAsTheProgram([&] { return list.GetCellText(1, 0) == L"Ann"; }));
  EXPECT_EQ(s.Last(WM_ITEM_SELECTED), nullptr);
  uitest::SendMouseClick(screen(3, 1));
  ASSERT_TRUE(folderstep::PumpAsTheProgram([&] { return s.Last(WM_ITEM_SELECTED) != nullptr; }));
  EXPECT_EQ(s.Last(WM_ITEM_SELECTED)->lParam, 3);
  EXPECT_EQ(s.Last(WM_ITEM_SELECTED)->text, list.GetCellText(3, 3).GetString());
  EXPECT_EQ(s.Last(WM_ITEM_SELECTED)->text, L"ID-B");
}

// Rows that come in while the list is sorted wait for the next repaint; a click meanwhile names
// the item drawn under the mouse, and the waiting row is sorted in after it, the clicked item
// staying selected on its new row.
TEST(ItemListInput, AClickWhileSortedRowsWaitNamesTheItemDrawnUnderTheMouse) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  ThreeItemsStage s;
  ASSERT_TRUE(s.SortBySubject());
  folderstep::PumpAsTheProgram([] { return false; }, 0);  // what the header click posted is handled
  // A row that sorts first arrives, and the operator clicks Beta's row as it is drawn.
  CItemListHost& list = s.list;
  list.AddItemSummary(*Summary(L"GW.MESSAGE.MAIL", L"Dee", L"Aardvark", L"4", L"ID-0", false));
  uitest::SendMouseClick(s.Screen(2, 1));
  ASSERT_TRUE(folderstep::PumpAsTheProgram([&] { return s.Last(WM_ITEM_SELECTED) != nullptr; }));
  EXPECT_EQ(s.Last(WM_ITEM_SELECTED)->text, L"ID-B") << "the click named another item than the one drawn";
  ASSERT_TRUE(folderstep::PumpAsTheProgram([&] { return list.GetCellText(1, 1) == L"Aardvark"; }));
  EXPECT_EQ(list.GetCellText(3, 1), L"Beta");
  EXPECT_EQ(list.m_nCurrentRow, 3);
  EXPECT_EQ(list.m_grid.GetFocusCell().row, 3);
}
