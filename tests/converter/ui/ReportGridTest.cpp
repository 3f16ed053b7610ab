// The batch list on the Office-style grid: one group per mailbox in file order, folder rows
// keyed by record number, opening a mailbox by its group, the columns' arrangement kept in the
// registry and a damaged arrangement refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <list>
#include <string>
#include <vector>

#include "BatchRecord.h"
#include "ReportGrid.h"
#include "UiHarness.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridItemKinds.h"
#include "officeui/grid/DARAGridRow.h"

namespace {

// A company key of this process's own: copies of the program running at the same time share
// HKEY_CURRENT_USER.
const std::wstring g_appKey = uitest::ProcessKey(L"GwmboxReportGridTests");
const wchar_t* const kAppKey = g_appKey.c_str();
const std::wstring g_stateKey = L"Software\\" + g_appKey + L"\\gwmbox\\Workspace\\DARAGrids\\ReportGridDARAGrid-0";
const wchar_t* const kStateKey = g_stateKey.c_str();

// The application's registry key and its workspace, fresh for each test.
class ReportGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static CWinApp app(L"gwmbox");
    app.SetRegistryKey(kAppKey);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, CString(L"Software\\") + kAppKey);
    // gwmbox makes no workspace; the grid keeps its arrangement only under one.
    auto* state = new CDARAWorkspaceState;
    state->m_strRegSection = L"Workspace";
    DARASetWorkspaceState(state, TRUE);
  }
  void TearDown() override {
    DARASetWorkspaceState(nullptr, FALSE);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, CString(L"Software\\") + kAppKey);
  }

  // A grid in a shown top-level window, with 'count' online mailboxes loaded.
  CReportGrid& MakeGrid(int count = 0, int width = 600) {
    m_grid.reset(new CReportGrid);
    EXPECT_TRUE(::IsWindow(m_host)) << "the host window was not made";
    const BOOL made = m_grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 400), CWnd::FromHandle(m_host), 2);
    const DWORD error = ::GetLastError();
    EXPECT_TRUE(made) << "the grid's window was not made, error " << error;
    m_grid->m_onOpenMailbox = [this](int number) { m_opened.push_back(number); };
    for (int i = 1; i <= count; ++i) {
      const int number = m_grid->NextRowNumber();
      EXPECT_EQ(number, i);
      m_grid->AddBatchRecordRow(number, Record(i), L"Enumerating Folders...", CReportGrid::kMailboxImage);
    }
    m_grid->FinishLoading();
    m_grid->UpdateWindow();
    return *m_grid;
  }
  // The grid as it paints itself, into the canvas.
  void DrawGrid(uitest::DibCanvas& canvas) {
    CDC dc;
    dc.Attach(canvas.Dc());
    m_grid->OnDraw(&dc);
    dc.Detach();
  }
  void DestroyGrid() {
    if (m_grid && m_grid->GetSafeHwnd()) m_grid->DestroyWindow();
    m_grid.reset();
  }

  static CBatchRecord Record(int i) {
    CBatchRecord r;
    r.SetMode(L"Online");
    r.SetUserId(L"user" + std::to_wstring(i));
    r.SetPassword(L"secret");
    r.SetAddress(L"10.0.0.1");
    r.SetPort(L"1677");
    r.SetRemotePassword(L"share-secret");
    r.SetDestinationPath(L"C:\\out");
    return r;
  }

  // A folder as the engine reports it.
  static CFolderRecord Folder(const wchar_t* path, const wchar_t* key, int kind) {
    CFolderRecord record{};
    wcsncpy(record.path, path, 999);
    wcsncpy(record.folderKey, key, ENG_FOLDER_KEY_CHARS - 1);
    record.kind = kind;
    return record;
  }
  // The paths the list copies for a mailbox's summary.
  std::vector<std::wstring> CopiedPaths(const std::wstring& summary, std::list<CFolderRecord>* records = nullptr) {
    std::list<CFolderRecord> copied;
    std::vector<std::wstring> paths;
    m_grid->CopySelectionToFolderRecords(summary, copied, paths);
    EXPECT_EQ(copied.size(), paths.size());
    if (records) *records = copied;
    return paths;
  }
  // Clears a ticked folder row's box (or ticks a cleared one) as a click does.
  static void ToggleBox(CDARAGridRow* row) {
    auto* check = dynamic_cast<CDARAGridCheckItem*>(row->GetItem(CReportGrid::kCheckColumn));
    ASSERT_NE(check, nullptr);
    check->Toggle();
  }

  // The path column of a mailbox's rows as shown, top to bottom under its group's caption.
  std::vector<std::wstring> ShownPaths(int number) const {
    std::vector<std::wstring> out;
    CDARAGridRow* group = m_grid->GroupRowOf(number);
    bool inGroup = false;
    for (int i = 0; i < m_grid->GetShownRowCount(FALSE); ++i) {
      CDARAGridRow* row = m_grid->GetShownRow(i);
      if (row && row->IsAutoGroup()) {
        inGroup = row == group;
        continue;
      }
      if (inGroup && row) out.push_back(std::wstring(row->GetItem(CReportGrid::kPathColumn)->GetFormattedText()));
    }
    return out;
  }

  // The captions of the group rows as shown, top to bottom.
  std::vector<std::wstring> GroupCaptions() const {
    std::vector<std::wstring> out;
    for (int i = 0; i < m_grid->GetShownRowCount(FALSE); ++i) {
      CDARAGridRow* row = m_grid->GetShownRow(i);
      if (row && row->IsAutoGroup()) out.push_back(std::wstring(row->GetName().GetString()));
    }
    return out;
  }

  // Clicks the middle of a row's caption, or of a cell, with real window messages.
  void ClickAt(CPoint point, UINT message = WM_LBUTTONDOWN) {
    LPARAM at = MAKELPARAM(point.x, point.y);
    m_grid->SendMessage(message, MK_LBUTTON, at);
    m_grid->SendMessage(WM_LBUTTONUP, 0, at);
    uitest::PumpPending();
  }

  uitest::ScopedWindow m_host{RECT{60, 60, 700, 520}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN};
  std::unique_ptr<CReportGrid> m_grid;
  std::vector<int> m_opened;
};

TEST_F(ReportGridTest, MailboxesAreGroupedInFileOrderWithoutPasswordsOnScreen) {
  CReportGrid& grid = MakeGrid(11);
  std::vector<std::wstring> captions = GroupCaptions();
  ASSERT_EQ(captions.size(), 11u);
  // File order, not text order: "10. " comes after "9. ", not after "1. ".
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(captions[i].rfind(std::to_wstring(i + 1) + L". ", 0), 0u) << i;
  for (const auto& caption : captions) EXPECT_EQ(caption.find(L"secret"), std::wstring::npos);
  // Hidden columns can be shown by the operator: their cells carry no password either.
  for (CDARAGridRow* row : grid.m_allRows) {
    for (int column = 0; column < CReportGrid::kColumnCount; ++column) {
      if (CDARAGridItem* item = row->GetItem(column)) {
        EXPECT_EQ(std::wstring(item->GetFormattedText().GetString()).find(L"secret"), std::wstring::npos) << column;
      }
    }
  }
  EXPECT_EQ(grid.MailboxStatus(3), L"Enumerating Folders...");
  EXPECT_EQ(grid.MailboxStatus(12), L"");
  // Only the check box, the image and the path are shown.
  for (int column = 0; column < CReportGrid::kColumnCount; ++column)
    EXPECT_EQ(grid.GetColumnsInfo().IsColumnVisible(column) != FALSE,
              column == 0 || column == 2 || column == 3)
        << column;
}

TEST_F(ReportGridTest, FolderRowsBelongToTheirRecordNumberOnly) {
  CReportGrid& grid = MakeGrid(11);
  grid.AddFolderRow(11, 1, L"Mailbox\\", L"k1", 6, 0);
  grid.AddFolderRow(11, 2, L"Mailbox\\Sent Items\\", L"k2", 7, 0);
  // Mailbox 1's summary is a prefix of mailbox 11's: it still has no folders.
  EXPECT_EQ(grid.FolderRowCount(1), 0);
  EXPECT_FALSE(grid.IsFolderChecked(1, 1));
  EXPECT_EQ(grid.FolderRowCount(11), 2);
  EXPECT_TRUE(grid.IsFolderChecked(11, 1));
  EXPECT_TRUE(grid.IsFolderChecked(11, 2));
  // The folders sit in mailbox 11's group, each directly under the group's caption: the last
  // listed first, the mailbox's own row last.
  CDARAGridRow* group = grid.GroupRowOf(11);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->m_subRows.size(), 3u);
  EXPECT_EQ(grid.MailboxOfRow(group), 11);
  EXPECT_EQ(grid.MailboxOfRow(group->m_subRows[0]), 11);
  EXPECT_EQ(ShownPaths(11),
            (std::vector<std::wstring>{L"Mailbox\\Sent Items\\", L"Mailbox\\", L"Enumerating Folders..."}));
  CDARAGridRow* sent = group->m_subRows[0];
  EXPECT_EQ(std::wstring(sent->GetItem(CReportGrid::kFolderKindColumn)->GetFormattedText()), L"7");
  // A click on the check box clears it; another sets it again.
  grid.EnsureVisible(group->m_subRows.back());  // the group's rows all in sight
  grid.UpdateWindow();
  CRect box = sent->GetItem(CReportGrid::kCheckColumn)->GetRect();
  ASSERT_FALSE(box.IsRectEmpty());
  ClickAt(box.CenterPoint());
  EXPECT_FALSE(grid.IsFolderChecked(11, 2));
  EXPECT_TRUE(grid.IsFolderChecked(11, 1));
  ClickAt(box.CenterPoint());
  EXPECT_TRUE(grid.IsFolderChecked(11, 2));
  // Drawn: a tick in the ticked box only (dark pixels inside the inner square).
  auto darkInside = [&](const CRect& cell) {
    uitest::DibCanvas canvas(600, 400);
    DrawGrid(canvas);
    int dark = 0;
    CPoint c = cell.CenterPoint();
    for (int y = c.y - 3; y <= c.y + 3; ++y)
      for (int x = c.x - 3; x <= c.x + 3; ++x)
        if (GetRValue(canvas.Pixel(x, y)) < 96) ++dark;
    return dark;
  };
  ClickAt(box.CenterPoint());
  EXPECT_FALSE(grid.IsFolderChecked(11, 2));
  EXPECT_EQ(darkInside(box), 0);
  EXPECT_GT(darkInside(group->m_subRows[1]->GetItem(CReportGrid::kCheckColumn)->GetRect()), 3);
  ClickAt(box.CenterPoint());
  // A listing that starts again drops the earlier rows.
  grid.RemoveFolderRows(11);
  EXPECT_EQ(grid.FolderRowCount(11), 0);
  EXPECT_EQ(grid.MailboxStatus(11), L"Enumerating Folders...");
  grid.Clear();
  EXPECT_EQ(grid.GetRowCount(), 0);
  EXPECT_EQ(grid.NextRowNumber(), 1) << "numbering goes on after clearing";
  EXPECT_TRUE(GroupCaptions().empty());
}

// Past 4,096 mailboxes every row still names its own mailbox and folder: no number is packed
// into bits a 32-bit build runs out of (mailbox 4097's folders were mailbox 1's rows there).
TEST_F(ReportGridTest, RowsStayDistinctPast4096Mailboxes) {
  CReportGrid& grid = MakeGrid(4097);
  grid.AddFolderRow(4097, 1, L"Mailbox\\", L"k", 6, 0);
  grid.AddFolderRow(1, 1, L"Mailbox\\Inbox\\", L"k1", 6, 0);
  EXPECT_EQ(grid.FolderRowCount(4097), 1);
  EXPECT_EQ(grid.FolderRowCount(1), 1);
  EXPECT_EQ(grid.MailboxStatus(1), L"Enumerating Folders...");
  EXPECT_EQ(grid.MailboxStatus(4097), L"Enumerating Folders...");
  grid.RemoveFolderRows(4097);
  EXPECT_EQ(grid.FolderRowCount(4097), 0);
  EXPECT_EQ(grid.FolderRowCount(1), 1);
  EXPECT_TRUE(grid.IsFolderChecked(1, 1));
  EXPECT_FALSE(grid.IsFolderChecked(4097, 1));
}

// Each folder kind has its picture in the cells' strip; the "Image" column is headed by icon 139.
// The first folder of a listed mailbox takes over the mailbox's own row (ticked, with the folder's
// picture, path, name and kind); the next folders get rows of their own. A reset gives the row back.
TEST_F(ReportGridTest, TheFirstFolderTakesOverTheMailboxRow) {
  CReportGrid& grid = MakeGrid(3);
  grid.SetCurrentMailbox(2);
  grid.OnFolderRecord(L"Mailbox\\", L"root-key", 12);
  grid.OnFolderRecord(L"Mailbox\\Trash\\", L"trash-key", 100);
  grid.OnFolderRecord(L"Mailbox\\Calendar\\", L"cal-key", 6);
  CDARAGridRow* group = grid.GroupRowOf(2);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->m_subRows.size(), 3u);  // the mailbox's row and two more
  // Each later folder goes directly under the group's caption, above the folders before it.
  EXPECT_EQ(ShownPaths(2), (std::vector<std::wstring>{L"Mailbox\\Calendar\\", L"Mailbox\\Trash\\", L"Mailbox\\"}));
  EXPECT_EQ(ShownPaths(1), std::vector<std::wstring>{L"Enumerating Folders..."});
  EXPECT_EQ(ShownPaths(3), std::vector<std::wstring>{L"Enumerating Folders..."});
  CDARAGridRow* own = group->m_subRows.back();
  EXPECT_EQ(std::wstring(own->GetItem(CReportGrid::kPathColumn)->GetFormattedText().GetString()), L"Mailbox\\");
  EXPECT_EQ(std::wstring(own->GetItem(CReportGrid::kFolderNameColumn)->GetFormattedText().GetString()), L"root-key");
  EXPECT_EQ(std::wstring(own->GetItem(CReportGrid::kFolderKindColumn)->GetFormattedText().GetString()), L"12");
  EXPECT_EQ(own->GetItem(CReportGrid::kImageColumn)->GetImage(), CReportGrid::ImageOfFolderKind(12));
  EXPECT_EQ(grid.FolderRowCount(2), 3);
  EXPECT_TRUE(grid.IsFolderChecked(2, 1));
  EXPECT_TRUE(grid.IsFolderChecked(2, 2));
  EXPECT_TRUE(grid.IsFolderChecked(2, 3));
  EXPECT_EQ(grid.FolderRowCount(1) + grid.FolderRowCount(3), 0);
  // Kind -1 and no box: a failed login's text keeps the picture and adds no box.
  grid.SetCurrentMailbox(3);
  grid.UpdateMailboxRow(L"Fail to login Groupwise.", L"", -1, false);
  EXPECT_EQ(grid.MailboxStatus(3), L"Fail to login Groupwise.");
  CDARAGridRow* group3 = grid.GroupRowOf(3);
  ASSERT_NE(group3, nullptr);
  ASSERT_EQ(group3->m_subRows.size(), 1u);
  EXPECT_EQ(group3->m_subRows[0]->GetItem(CReportGrid::kImageColumn)->GetImage(), -1);  // a mailbox row has none
  EXPECT_EQ(grid.FolderRowCount(3), 0);
  // Listing mailbox 2 again starts from its plain row.
  grid.RemoveFolderRows(2);
  grid.ResetMailboxRow(2, L"Enumerating Folders...");
  EXPECT_EQ(grid.FolderRowCount(2), 0);
  EXPECT_FALSE(grid.IsFolderChecked(2, 1));
  EXPECT_EQ(grid.MailboxStatus(2), L"Enumerating Folders...");
  group = grid.GroupRowOf(2);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->m_subRows.size(), 1u);
  EXPECT_EQ(group->m_subRows[0]->GetItem(CReportGrid::kImageColumn)->GetImage(), -1);
  // Listed again, its first folder takes the row once more.
  grid.SetCurrentMailbox(2);
  grid.OnFolderRecord(L"Mailbox\\Calendar\\", L"cal-key", 6);
  EXPECT_EQ(grid.MailboxStatus(2), L"Mailbox\\Calendar\\");
  EXPECT_EQ(grid.FolderRowCount(2), 1);
  group = grid.GroupRowOf(2);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->m_subRows.size(), 1u);
}

TEST_F(ReportGridTest, FolderKindsAndTheImageHeaderAreDrawn) {
  const struct {
    int kind;
    int image;
  } kinds[] = {{13, 5}, {12, 10}, {6, 3}, {14, 4}, {7, 5}, {100, 7}, {0, 1}, {1, 1}, {-1, 1}, {99, 1}};
  for (const auto& k : kinds) EXPECT_EQ(CReportGrid::ImageOfFolderKind(k.kind), k.image) << k.kind;

  CReportGrid& grid = MakeGrid(1);
  grid.AddFolderRow(1, 1, L"Mailbox\\Trash\\", L"t", 100, CReportGrid::ImageOfFolderKind(100));
  grid.AddFolderRow(1, 2, L"Mailbox\\Calendar\\", L"c", 6, CReportGrid::ImageOfFolderKind(6));
  grid.UpdateWindow();
  uitest::DibCanvas canvas(600, 400);
  DrawGrid(canvas);
  // The trash's grey can and the calendar's red top, each in its own row only.
  const COLORREF trashGrey = RGB(200, 200, 200), calendarRed = RGB(200, 40, 40);
  CDARAGridRow* group = grid.GroupRowOf(1);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->m_subRows.size(), 3u);
  // The later folder stands above the earlier one.
  CRect calendar = group->m_subRows[0]->GetItem(CReportGrid::kImageColumn)->GetRect();
  CRect trash = group->m_subRows[1]->GetItem(CReportGrid::kImageColumn)->GetRect();
  ASSERT_FALSE(trash.IsRectEmpty());
  EXPECT_GT(canvas.CountColor(trash, trashGrey), 10);
  EXPECT_EQ(canvas.CountColor(trash, calendarRed), 0);
  EXPECT_GT(canvas.CountColor(calendar, calendarRed), 10);
  EXPECT_EQ(canvas.CountColor(calendar, trashGrey), 0);
  // The header's picture: its sky above its green hills.
  CRect header(0, 0, 600, calendar.top);
  EXPECT_GT(canvas.CountColor(header, RGB(170, 210, 250)), 10);
}

// Folder paths in Chinese, Japanese and Korean are drawn with their own glyphs: two paths of
// different characters differ on screen (a face without them draws the same boxes for both).
TEST_F(ReportGridTest, CjkFolderPathsAreDrawnWithTheirGlyphs) {
  const wchar_t* const paths[] = {L"Mailbox\\\u6771\u4EAC\u90FD\\", L"Mailbox\\\u4EAC\u90FD\u5E9C\\",
                                  L"Mailbox\\\u30A2\u30FC\u30AB\u30A4\u30D6\\", L"Mailbox\\\u30B4\u30DF\u30D0\u30B3\u30C8\\",
                                  L"Mailbox\\\uBC1B\uC740\uD3B8\uC9C0\uD568\\", L"Mailbox\\\uBCF4\uB0B8\uD3B8\uC9C0\uD568\\"};
  CReportGrid& grid = MakeGrid(1);
  for (int i = 0; i < 6; ++i) grid.AddFolderRow(1, i + 1, paths[i], L"k" + std::to_wstring(i), 6, 3);
  grid.UpdateWindow();
  uitest::DibCanvas canvas(600, 400);
  DrawGrid(canvas);
  canvas.SavePng(L"report_grid_cjk");
  CDARAGridRow* group = grid.GroupRowOf(1);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->m_subRows.size(), 7u);
  auto dark = [](COLORREF c) { return GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110; };
  // Listed in the order of 'paths', shown the other way up: each pair of one script is side by side.
  for (size_t i = 0; i < 6; i += 2) {
    SCOPED_TRACE(i);
    const CRect a = group->m_subRows[i]->GetItem(CReportGrid::kPathColumn)->GetRect();
    const CRect b = group->m_subRows[i + 1]->GetItem(CReportGrid::kPathColumn)->GetRect();
    ASSERT_FALSE(a.IsRectEmpty());
    ASSERT_LE(b.bottom, 400);
    int ink = 0;
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) ink += dark(canvas.Pixel(x, y));
    EXPECT_GT(ink, 20) << "the path is not drawn";
    EXPECT_GT(uitest::DifferingInk(canvas, a, b, dark), 20) << "the paths draw as the same boxes";
  }
}

TEST_F(ReportGridTest, AMailboxIsOpenedFromItsExpandedGroupOnly) {
  CReportGrid& grid = MakeGrid(3);
  CDARAGridRow* group2 = grid.GroupRowOf(2);
  ASSERT_NE(group2, nullptr);
  // A click on the caption of the expanded group opens it.
  CRect rect = group2->GetRect();
  ClickAt(CPoint(rect.left + 200, rect.CenterPoint().y));
  ASSERT_EQ(m_opened, std::vector<int>({2}));
  // A click on the expand box collapses the group: nothing is opened.
  m_opened.clear();
  CDARAGridRow* group3 = grid.GroupRowOf(3);
  ASSERT_NE(group3, nullptr);
  CRect box = group3->GetRect();
  ClickAt(CPoint(box.left + grid.GetExpandBoxWidth() / 2, box.CenterPoint().y));
  EXPECT_FALSE(group3->IsExpanded());
  EXPECT_TRUE(m_opened.empty());
  // A double click on a mailbox's row opens nothing: only its group opens it.
  CDARAGridRow* group1 = grid.GroupRowOf(1);
  ASSERT_NE(group1, nullptr);
  ASSERT_FALSE(group1->m_subRows.empty());
  CDARAGridRow* row1 = group1->m_subRows[0];
  CRect r1 = row1->GetRect();
  ClickAt(CPoint(r1.left + 200, r1.CenterPoint().y), WM_LBUTTONDBLCLK);
  EXPECT_TRUE(m_opened.empty());
  // Moving onto an expanded group with the keys opens it.
  m_opened.clear();
  grid.SetCurSel(grid.IndexOfShownRow(row1), -1);
  grid.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  grid.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  uitest::PumpPending();
  EXPECT_EQ(m_opened, std::vector<int>({2}));
}

// Mailboxes 1 and 11 with the same details: their summaries differ only in the number, and
// "1. ..." is a part of "11. ...". Opening mailbox 11 opens it alone, and only its ticked
// folders are copied for the run.
TEST_F(ReportGridTest, MailboxOneIsNeverTakenForMailboxEleven) {
  CReportGrid& grid = MakeGrid();
  for (int i = 1; i <= 11; ++i)
    grid.AddBatchRecordRow(grid.NextRowNumber(), Record(7), L"Enumerating Folders...", CReportGrid::kMailboxImage);
  grid.FinishLoading();
  const std::wstring one = Record(7).GetConnectionSummary(1), eleven = Record(7).GetConnectionSummary(11);
  ASSERT_NE(eleven.find(one), std::wstring::npos) << "the case at hand: one summary inside the other";
  grid.OpenMailbox(11);
  grid.OnFolderRecord(Folder(L"Mailbox\\", L"root-key", 12));
  grid.OnFolderRecord(Folder(L"Mailbox\\Inbox\\", L"inbox-key", 6));
  grid.OnFolderRecord(Folder(L"Mailbox\\Inbox\\", L"inbox-key", 6));  // reported twice: kept once
  EXPECT_TRUE(grid.IsMailboxOpened(11));
  EXPECT_TRUE(grid.IsMailboxOpened(eleven));
  std::wstring upper = eleven;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](wchar_t c) { return std::towupper(c); });
  EXPECT_TRUE(grid.IsMailboxOpened(upper)) << "a summary in any case";
  EXPECT_FALSE(grid.IsMailboxOpened(1));
  EXPECT_FALSE(grid.IsMailboxOpened(one));
  EXPECT_TRUE(CopiedPaths(one).empty()) << "mailbox 1 took mailbox 11's folders";
  std::list<CFolderRecord> records;
  EXPECT_EQ(CopiedPaths(eleven, &records), (std::vector<std::wstring>{L"Mailbox\\", L"Mailbox\\Inbox\\"}));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records.back().kind, 6);
  EXPECT_EQ(std::wstring(records.back().folderKey), L"inbox-key");
  // A cleared box leaves its folder out of the copy.
  CDARAGridRow* group = grid.GroupRowOf(11);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->m_subRows.size(), 2u);
  ToggleBox(group->m_subRows[0]);  // the inbox, shown above the mailbox's own row
  EXPECT_EQ(CopiedPaths(eleven), std::vector<std::wstring>{L"Mailbox\\"});
  EXPECT_TRUE(CopiedPaths(L"").empty());
}

// A mailbox whose login failed is forgotten: it counts as chosen no more, copies nothing and can
// be opened again, when its folders come as new. An opened mailbox with every box cleared is
// still chosen: the run then takes none of its folders.
TEST_F(ReportGridTest, AForgottenMailboxIsNotChosenAndOpensAgain) {
  CReportGrid& grid = MakeGrid(3);
  const std::wstring third = Record(3).GetConnectionSummary(3);
  EXPECT_FALSE(grid.HasChosenFolders());
  grid.OpenMailbox(3);
  EXPECT_TRUE(grid.HasChosenFolders()) << "an opened mailbox counts before its first folder";
  grid.UpdateMailboxRow(L"Fail to login Groupwise.", L"", -1, false);
  grid.ForgetCurrentMailbox();
  EXPECT_FALSE(grid.IsMailboxOpened(3));
  EXPECT_FALSE(grid.IsMailboxOpened(third));
  EXPECT_FALSE(grid.HasChosenFolders());
  EXPECT_EQ(grid.MailboxStatus(3), L"Fail to login Groupwise.");
  // Opened again, its folders arrive afresh.
  grid.OpenMailbox(3);
  EXPECT_EQ(grid.MailboxStatus(3), L"Enumerating Folders...");
  grid.OnFolderRecord(Folder(L"Mailbox\\", L"root-key", 12));
  grid.OnFolderRecord(Folder(L"Mailbox\\Sent Items\\", L"sent-key", 7));
  EXPECT_EQ(grid.FoldersOf(3).size(), 2u);
  EXPECT_EQ(grid.MailboxStatus(3), L"Mailbox\\");
  EXPECT_EQ(CopiedPaths(third).size(), 2u);
  CDARAGridRow* group = grid.GroupRowOf(3);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->m_subRows.size(), 2u);
  for (CDARAGridRow* row : group->m_subRows) ToggleBox(row);
  EXPECT_TRUE(grid.HasChosenFolders());
  EXPECT_TRUE(CopiedPaths(third).empty());
  // Forgotten with its rows still there: a ticked row is chosen, a cleared one is not.
  grid.ForgetCurrentMailbox();
  EXPECT_TRUE(grid.FoldersOf(3).empty());
  EXPECT_FALSE(grid.HasChosenFolders());
  group = grid.GroupRowOf(3);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->m_subRows.size(), 2u);
  ToggleBox(group->m_subRows[1]);
  EXPECT_TRUE(grid.HasChosenFolders());
  EXPECT_TRUE(CopiedPaths(third).empty()) << "a forgotten mailbox gives no folders";
}

// The list paints a changed row at once; with the redraw option off the change waits for the
// next paint, and switching it on again paints what waits.
TEST_F(ReportGridTest, ChangedRowsArePaintedAtOnceOrWithTheNextPaint) {
  CReportGrid& grid = MakeGrid(2);
  auto pending = [&] {
    RECT r{};
    return ::GetUpdateRect(grid.GetSafeHwnd(), &r, FALSE) != FALSE;
  };
  grid.UpdateWindow();
  ASSERT_FALSE(pending());
  grid.SetMailboxStatus(2, L"Folders listed");
  EXPECT_FALSE(pending()) << "the list paints its changes at once";
  grid.SetRedrawOption(FALSE, FALSE);
  grid.SetMailboxStatus(2, L"Listed again");
  EXPECT_TRUE(pending()) << "the change waits for the next paint";
  grid.SetRedrawOption(TRUE, TRUE);
  EXPECT_FALSE(pending());
}

// The columns the operator showed and the width given to one of them come back with the next
// list. (The check box, picture and path columns keep their widths: they cannot be resized.)
TEST_F(ReportGridTest, TheColumnsArrangementIsKeptAcrossRuns) {
  {
    CReportGrid& grid = MakeGrid(2, 1000);
    grid.SetColumnVisible(5, TRUE);  // "User Id"
    grid.SetColumnVisible(7, TRUE);  // "Address"
    EXPECT_FALSE(grid.SetColumnWidth(3, 420));
    EXPECT_TRUE(grid.SetColumnWidth(5, 90));
    DestroyGrid();
  }
  HKEY key = nullptr;
  ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, kStateKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  ::RegCloseKey(key);
  CReportGrid& grid = MakeGrid(2, 1000);
  EXPECT_TRUE(grid.GetColumnsInfo().IsColumnVisible(5));
  EXPECT_TRUE(grid.GetColumnsInfo().IsColumnVisible(7));
  EXPECT_FALSE(grid.GetColumnsInfo().IsColumnVisible(6));
  EXPECT_EQ(grid.GetColumnsInfo().GetStoredWidth(5), 90);
  EXPECT_EQ(grid.GetColumnsInfo().GetStoredWidth(3), 700);
  // Shown as left: "User Id" narrower than "Address", which fills the rest.
  EXPECT_LT(grid.GetColumnsInfo().GetColumnWidth(5), grid.GetColumnsInfo().GetColumnWidth(7));
  EXPECT_EQ(GroupCaptions().size(), 2u);
}

TEST_F(ReportGridTest, ADamagedOrForeignArrangementIsRefused) {
  struct Case {
    const char* name;
    std::vector<BYTE> columns;  // the "Columns" value written over a good state
  };
  const std::vector<Case> cases = {
      {"cut short", {25, 0, 1, 0}},
      {"three columns", {3, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
      {"empty", {}},
      {"count beyond the bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      CReportGrid& grid = MakeGrid(1);
      grid.SetColumnVisible(5, TRUE);
      DestroyGrid();
    }
    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, kStateKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    ::RegSetValueExW(key, L"Columns", 0, REG_BINARY, c.columns.data(), static_cast<DWORD>(c.columns.size()));
    ::RegCloseKey(key);
    CReportGrid& grid = MakeGrid(2);
    // The built-in arrangement, grouped by mailbox.
    EXPECT_FALSE(grid.GetColumnsInfo().IsColumnVisible(5));
    EXPECT_TRUE(grid.GetColumnsInfo().IsColumnVisible(3));
    EXPECT_EQ(GroupCaptions().size(), 2u);
    DestroyGrid();
  }
}

TEST_F(ReportGridTest, AnArrangementWithoutGroupingStillGroupsByMailbox) {
  {
    CReportGrid& grid = MakeGrid(1);
    grid.RemoveGroupColumn(CReportGrid::kSummaryColumn);
    DestroyGrid();
  }
  CReportGrid& grid = MakeGrid(3);
  EXPECT_EQ(GroupCaptions().size(), 3u);
  EXPECT_EQ(grid.GetColumnsInfo().GetGroupColumnCount(), 1);
}

TEST_F(ReportGridTest, WithoutAWorkspaceNothingIsKept) {
  DARASetWorkspaceState(nullptr, FALSE);
  MakeGrid(1).SetColumnWidth(3, 300);
  DestroyGrid();
  HKEY key = nullptr;
  EXPECT_NE(::RegOpenKeyExW(HKEY_CURRENT_USER, kStateKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(MakeGrid(1).GetColumnsInfo().GetStoredWidth(3), 700);
}

// While a mailbox's folders are listed the list is disabled: no click or key can open another
// mailbox. Ending the listing enables it again, also when the engine cannot be reached at all.
TEST_F(ReportGridTest, TheListIsDisabledWhileAMailboxIsListed) {
  CReportGrid& grid = MakeGrid(3);
  ASSERT_TRUE(grid.IsWindowEnabled());
  grid.OpenMailbox(2);
  EXPECT_FALSE(grid.IsWindowEnabled());
  grid.OnFolderRecord(Folder(L"Mailbox\\", L"root-key", 12));
  EXPECT_FALSE(grid.IsWindowEnabled()) << "a folder's arrival ends nothing";
  grid.SetEnumerating(false);
  EXPECT_TRUE(grid.IsWindowEnabled());
  // An engine that cannot be started: the mailbox says so and the list takes input again.
  grid.EngineLink().SetEngineProgram(L"Z:\\no\\such\\gwengine.exe");
  grid.OpenMailbox(3);
  EXPECT_FALSE(grid.IsWindowEnabled());
  pipeline::CEngineLoginParams params;
  params.mode = 2;
  EXPECT_FALSE(grid.StartEnumeration(params));
  EXPECT_TRUE(grid.IsWindowEnabled());
  EXPECT_FALSE(grid.IsEnumerating());
  EXPECT_EQ(grid.MailboxStatus(3), L"Cannot communicate with the service.");
  EXPECT_FALSE(grid.IsMailboxOpened(3));
}

// The columns share the list's width: a column the operator shows takes what the fixed ones
// leave, up to the list's right edge, with no horizontal scrolling.
TEST_F(ReportGridTest, ShownColumnsFillTheListsWidth) {
  CReportGrid& grid = MakeGrid(1, 1000);
  grid.SetColumnVisible(5, TRUE);  // "User Id"
  grid.RecalcLayout();
  grid.UpdateWindow();
  CDARAGridRow* group = grid.GroupRowOf(1);
  ASSERT_NE(group, nullptr);
  ASSERT_FALSE(group->m_subRows.empty());
  CDARAGridRow* row = group->m_subRows[0];
  CRect path = row->GetItem(CReportGrid::kPathColumn)->GetRect();
  CRect user = row->GetItem(5)->GetRect();
  CRect client;
  grid.GetClientRect(&client);
  EXPECT_EQ(grid.GetColumnsInfo().GetColumnWidth(CReportGrid::kPathColumn), 700) << "a fixed column keeps its width";
  EXPECT_GE(user.left, path.right);
  EXPECT_GT(user.Width(), 200) << "the shown column takes the rest";
  EXPECT_GE(user.right, client.right - ::GetSystemMetrics(SM_CXVSCROLL) - 1);
  EXPECT_LE(user.right, client.right);
}

}  // namespace
