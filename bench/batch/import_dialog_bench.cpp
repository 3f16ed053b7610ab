// The Excel import as the operator meets it: the time from Import until the dialog shows, with
// the rows and their report, and the transfer on OK;
// the process's peak memory. Run by hand (run_import_bench.sh BUILD_DIR [ROWS...]).
//   import_dialog_bench WORKBOOK.xls
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "BenchClock.h"
#include "ExcelImportDialog.h"
#include "RecordRows.h"

namespace {

class CBenchApp : public CWinApp {
 public:
  CBenchApp() : CWinApp(L"gwbatch import bench") {}
};
CBenchApp theApp;

PROCESS_MEMORY_COUNTERS Memory();
double g_start = 0, g_firstShown = 0, g_reportShown = 0;
size_t g_shownMegabytes = 0, g_shownPeakMegabytes = 0;
HWND g_dialog = nullptr;

// The import's window of this thread once it shows; its list holds rows once they are read.
BOOL CALLBACK FindShown(HWND hwnd, LPARAM) {
  wchar_t name[16] = {};
  ::GetClassNameW(hwnd, name, 16);
  if (::IsWindowVisible(hwnd) && std::wstring(name) == L"#32770" && ::GetDlgItem(hwnd, 1004)) {
    g_dialog = hwnd;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK Watch(HWND, UINT, UINT_PTR, DWORD) {
  g_dialog = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindShown, 0);
  if (!g_dialog) return;
  if (!g_firstShown) g_firstShown = BenchSeconds();
  HWND list = ::GetDlgItem(g_dialog, 1001), ok = ::GetDlgItem(g_dialog, IDOK);
  // Read and reported: the rows are listed and OK can be pressed.
  if (list && ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0 && ok && ::IsWindowVisible(ok) && ::IsWindowEnabled(ok)) {
    if (!g_reportShown) {
      g_reportShown = BenchSeconds();
      g_shownMegabytes = Memory().WorkingSetSize >> 20;
      g_shownPeakMegabytes = Memory().PeakWorkingSetSize >> 20;
    }
    ::PostMessageW(g_dialog, WM_COMMAND, IDOK, 0);
  }
}

PROCESS_MEMORY_COUNTERS Memory() {
  PROCESS_MEMORY_COUNTERS counters{sizeof counters};
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}
size_t PeakMegabytes() { return Memory().PeakWorkingSetSize >> 20; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    fwprintf(stderr, L"usage: import_dialog_bench WORKBOOK.xls\n");
    return 2;
  }
  AfxWinInit(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOWNORMAL);
  theApp.InitApplication();
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  LoadLibraryW(L"riched32.dll");
  // The batch list the rows go to on OK, as the main window holds it.
  CWnd frame;
  frame.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
  CRecordListCtrl target;
  target.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 780, 580), &frame, 2);
  RecordRows::AddColumns(target);
  const size_t before = PeakMegabytes();

  CExcelImportDialog dialog;
  dialog.SetWorkbookPath(argv[1]);
  dialog.SetTargetList(&target);
  UINT_PTR timer = ::SetTimer(nullptr, 0, 10, Watch);
  g_start = BenchSeconds();
  INT_PTR result = dialog.DoModal();
  const double end = BenchSeconds();
  ::KillTimer(nullptr, timer);
  if (result != IDOK || !g_reportShown) {
    fwprintf(stderr, L"the import did not end with OK (%d): %ls\n", static_cast<int>(result), dialog.GetFailure().c_str());
    return 1;
  }
  wprintf(L"rows listed %d, transferred %d\n", RecordRows::Count(target), dialog.GetTransferredRows());
  wprintf(L"first shown: %.2f s after Import; rows and report shown: %.2f s; OK done: %.2f s later\n",
          g_firstShown - g_start, g_reportShown - g_start, end - g_reportShown);
  wprintf(L"memory: %zu MB before the import; %zu MB with the rows and report shown (%zu MB at the peak so far); "
          L"%zu MB at the peak with the rows in the batch list after OK\n",
          before, g_shownMegabytes, g_shownPeakMegabytes, PeakMegabytes());
  RecordRows::Clear(target);
  frame.DestroyWindow();
  return 0;
}
