// The Excel import on a large sheet: rows per second read through ADO, then the time from the
// rows to the report on screen (checks, the import list filled, the coloured report shown),
// then the transfer of the rows to the batch list on OK.
//   import_bench WORKBOOK.xls
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ExcelBatchReader.h"
#include "ExcelImportDialog.h"
#include "ImportValidation.h"
#include "RecordRows.h"

namespace {
class CBenchApp : public CWinApp {
 public:
  CBenchApp() : CWinApp(L"gwbatch import parts bench") {}
};
CBenchApp theApp;

// The process's working set now, in megabytes.
size_t Megabytes() {
  PROCESS_MEMORY_COUNTERS counters{sizeof counters};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.WorkingSetSize >> 20;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    fwprintf(stderr, L"usage: import_bench WORKBOOK.xls\n");
    return 2;
  }
  AfxWinInit(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOWNORMAL);
  theApp.InitApplication();
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  LoadLibraryW(L"riched32.dll");

  LARGE_INTEGER t0, t1, t2, tList, tCheck;
  QueryPerformanceCounter(&t0);
  CExcelBatchReader reader;
  reader.SetPath(argv[1]);
  std::vector<CBatchRow> rows;
  if (!reader.Load(rows)) {
    fwprintf(stderr, L"import failed: %ls\n", reader.GetLastMessage().c_str());
    return 1;
  }
  QueryPerformanceCounter(&t1);
  const size_t afterRead = Megabytes();

  // What the dialog does when it opens: the list, the statuses, the report.
  CWnd host;
  host.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0);
  CRecordListCtrl list;
  list.Create(WS_CHILD, CRect(0, 0, 780, 300), &host, 1);
  RecordRows::AddColumns(list);
  HWND edit = CreateWindowExW(0, L"RICHEDIT", L"", WS_CHILD | ES_MULTILINE | ES_READONLY, 0, 300, 780, 140,
                              host.GetSafeHwnd(), nullptr, nullptr, nullptr);
  RecordRows::InsertAll(list, 0, rows);
  QueryPerformanceCounter(&tList);
  const size_t afterList = Megabytes();
  CImportReport report = ValidateImportRows(rows, reader.GetSkippedRows());
  QueryPerformanceCounter(&tCheck);
  CExcelImportDialog::ShowReport(*CWnd::FromHandle(edit), report);
  QueryPerformanceCounter(&t2);
  const size_t afterReport = Megabytes();

  double read = Seconds(t0, t1), shown = Seconds(t1, t2);
  wprintf(L"rows %zu, skipped %zu, errors %d, warnings %d\n", rows.size(), reader.GetSkippedRows().size(), report.errors,
          report.warnings);
  wprintf(L"read through ADO: %.3f s, %.0f rows/s\n", read, rows.size() / (read > 0 ? read : 1e-9));
  wprintf(L"report shown: %.3f s (list %.3f s, checks %.3f s, report text %.3f s; %zu characters, %zu coloured runs)\n",
          shown, Seconds(t1, tList), Seconds(tList, tCheck), Seconds(tCheck, t2), report.text.size(),
          report.runs.size() + report.headings.size());
  wprintf(L"memory: %zu MB after reading, %zu MB with the list, %zu MB with the report\n", afterRead, afterList,
          afterReport);
  // OK: the rows on top of a batch list that shows, in one pass with its drawing held (as the
  // dialog does), and for comparison one row at a time at the top of a drawing list.
  CWnd frame;
  frame.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
  CRecordListCtrl target;
  target.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 780, 580), &frame, 2);
  RecordRows::AddColumns(target);
  std::vector<CBatchRow> taken;
  for (size_t i = 0; i < rows.size(); ++i)
    if (report.rows[i].errors == 0) taken.push_back(ToBatchListRow(rows[i]));
  std::vector<CBatchRow> onTop(taken.rbegin(), taken.rend());
  LARGE_INTEGER t3, t4, t5;
  const size_t beforeTransfer = Megabytes();
  QueryPerformanceCounter(&t3);
  RecordRows::InsertAll(target, 0, onTop);
  QueryPerformanceCounter(&t4);
  const size_t afterTransfer = Megabytes();
  const size_t kSample = taken.size() < 1000 ? taken.size() : 1000;
  RecordRows::Clear(target);
  for (size_t i = 0; i < kSample; ++i) RecordRows::Insert(target, 0, taken[i]);
  QueryPerformanceCounter(&t5);
  double transfer = Seconds(t3, t4), oneByOne = Seconds(t4, t5);
  wprintf(L"transfer on OK: %.3f s for %zu rows, %.0f rows/s\n", transfer, onTop.size(),
          onTop.size() / (transfer > 0 ? transfer : 1e-9));
  wprintf(L"memory: %zu MB before the transfer, %zu MB after it\n", beforeTransfer, afterTransfer);
  wprintf(L"row by row at the top of a drawing list: %.3f s for %zu rows (%.2f ms a row)\n", oneByOne, kSample,
          kSample ? oneByOne * 1000 / kSample : 0.0);
  RecordRows::Clear(target);
  frame.DestroyWindow();
  RecordRows::Clear(list);
  host.DestroyWindow();
  return 0;
}
