// The folder step's controls on a large mailbox: the folder tree filled from engine folder
// records, and the item list filled with a generated folder of 20,000 item records (as the
// engine sends them: a fifth unread, a tenth with attachments, appointments and tasks among
// them), then sorted by a header. Beside it, the same rows in the list the step had before
// (the platform's report list view in owner-data mode), in the same run.
//   folder_controls_bench [ITEMS] [FOLDERS]
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../BenchClock.h"
#include "FolderTreeCtrl.h"
#include "ItemListHost.h"

namespace {
std::unique_ptr<CItemSummaryRecord> MakeItem(int i) {
  std::unique_ptr<CItemSummaryRecord> r(new CItemSummaryRecord());
  static const wchar_t* const kClasses[] = {L"GW.MESSAGE.MAIL", L"GW.MESSAGE.MAIL", L"GW.MESSAGE.MAIL",
                                            L"GW.MESSAGE.APPOINTMENT", L"GW.MESSAGE.TASK",
                                            L"GW.MESSAGE.DOCUMENTREFERENCE"};
  wcscpy(r->className, kClasses[i % 6]);
  swprintf(r->sender, 4000, L"Sender %d <sender%d@example.test>", i % 97, i % 97);
  swprintf(r->subject, 2000, L"Subject line number %d about the quarterly figures", i);
  swprintf(r->dateText, 200, L"%02d/%02d/2026 %02d:%02d", 1 + i % 12, 1 + i % 28, i % 24, i % 60);
  swprintf(r->itemId, 500, L"4F2A1B0C.DOM.PO.100.1234567.1.%d.1", i);
  if (i % 10 == 0) swprintf(r->attachmentNames, 200, L"report%d.pdf;figures%d.xls", i, i);
  r->unread = i % 5 == 0;
  r->percent = 0;
  return r;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int items = argc > 1 ? _wtoi(argv[1]) : 20000;
  const int folders = argc > 2 ? _wtoi(argv[2]) : 400;
  static CWinApp app(L"folder-controls-bench");
  CWnd host;
  host.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                CRect(0, 0, 1000, 700), nullptr, 0);

  // Folder records: 20 top folders, each with sub-folders, paths as the engine writes them.
  std::vector<std::wstring> paths;
  for (int i = 0; i < folders; ++i) {
    wchar_t path[200];
    if (i % 20 == 0) swprintf(path, 200, L"Mailbox\\Folder %d\\", i / 20);
    else swprintf(path, 200, L"Mailbox\\Folder %d\\Sub %d\\", i / 20, i);
    paths.push_back(path);
  }
  CFolderTreeCtrl tree;
  tree.Create(0x50010137, CRect(0, 0, 200, 700), &host, 0x1005);
  const double treeSeconds = BenchTime([&] {
    for (size_t i = 0; i < paths.size(); ++i) tree.InsertFolderPath(paths[i].c_str(), 1, static_cast<int>(i));
    tree.UpdateWindow();
  });
  CStringArray ticked;
  const double collectSeconds = BenchTime([&] { tree.CollectCheckedFolders(ticked); });

  std::vector<std::unique_ptr<CItemSummaryRecord>> records;
  for (int i = 0; i < items; ++i) records.push_back(MakeItem(i));

  CItemListHost list;
  list.Create(L"", 0x50010001, CRect(200, 0, 1000, 700), &host, 0xFFFF);
  list.Clear();
  const double listSeconds = BenchTime([&] {
    for (const auto& r : records) list.AddItemSummary(*r);
    list.FlushRows();
    list.m_grid.UpdateWindow();
  });
  const double sortSeconds = BenchTime([&] {
    list.m_grid.SortTextItems(1, TRUE, 0);
    list.m_grid.UpdateWindow();
  });
  const double clearSeconds = BenchTime([&] { list.Clear(); });

  // The list the step had before: the platform's report list view in owner-data mode, the
  // rows kept in memory and only their count handed over.
  CListCtrl plain;
  plain.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, CRect(200, 0, 1000, 700), &host, 7);
  for (int c = 0; c < 5; ++c) plain.InsertColumn(c, L"column", LVCFMT_LEFT, 130);
  struct Row {
    std::wstring columns[5];
  };
  std::vector<Row> rows;
  const double plainSeconds = BenchTime([&] {
    for (const auto& r : records) {
      Row row;
      row.columns[0] = r->sender;
      row.columns[1] = r->subject;
      row.columns[2] = r->dateText;
      row.columns[3] = r->itemId;
      row.columns[4] = r->attachmentNames;
      rows.push_back(std::move(row));
    }
    plain.SendMessage(LVM_SETITEMCOUNT, rows.size(), 0);
    plain.UpdateWindow();
  });

  std::printf("folder tree: %d folders in %.3f s (%.0f folders/s); %d ticked collected in %.4f s\n", folders,
              treeSeconds, folders / treeSeconds, static_cast<int>(ticked.GetSize()), collectSeconds);
  std::printf("item list (cell grid): %d items in %.3f s (%.0f items/s); sorted by subject in %.3f s; cleared in "
              "%.3f s\n",
              items, listSeconds, items / listSeconds, sortSeconds, clearSeconds);
  std::printf("owner-data report list view (the list before): %d items in %.3f s (%.0f items/s)\n", items, plainSeconds,
              items / plainSeconds);
  host.DestroyWindow();
  return 0;
}
