// The Excel import on a large sheet: rows per second read through ADO, then the time from the
// rows to the report on screen (checks, the import list filled, the coloured report shown).
//   import_bench WORKBOOK.xls
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ExcelBatchReader.h"
#include "ExcelImportDialog.h"
#include "ImportValidation.h"
#include "RecordRows.h"

namespace {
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

  // What the dialog does when it opens: the list, the statuses, the report.
  HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  CListCtrl list;
  list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 780, 300), CWnd::FromHandle(host), 1);
  RecordRows::AddColumns(list);
  HWND edit = CreateWindowExW(0, L"RICHEDIT", L"", WS_CHILD | ES_MULTILINE | ES_READONLY, 0, 300, 780, 140, host,
                              nullptr, nullptr, nullptr);
  RecordRows::InsertAll(list, 0, rows);
  QueryPerformanceCounter(&tList);
  CImportReport report = ValidateImportRows(rows, reader.GetSkippedRows(), reader.GetSheetRows());
  QueryPerformanceCounter(&tCheck);
  CExcelImportDialog::ShowReport(*CWnd::FromHandle(edit), report);
  QueryPerformanceCounter(&t2);

  double read = Seconds(t0, t1), shown = Seconds(t1, t2);
  wprintf(L"rows %zu, skipped %zu, errors %d, warnings %d\n", rows.size(), reader.GetSkippedRows().size(), report.errors,
          report.warnings);
  wprintf(L"read through ADO: %.3f s, %.0f rows/s\n", read, rows.size() / (read > 0 ? read : 1e-9));
  wprintf(L"report shown: %.3f s (list %.3f s, checks %.3f s, report text %.3f s; %zu characters, %zu coloured runs)\n",
          shown, Seconds(t1, tList), Seconds(tList, tCheck), Seconds(tCheck, t2), report.text.size(),
          report.runs.size() + report.headings.size());
  RecordRows::Clear(list);
  DestroyWindow(host);
  return 0;
}
