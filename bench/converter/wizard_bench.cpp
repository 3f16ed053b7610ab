// The wizard on a large mailbox: time to fill the folder tree, to fill the item list of the
// largest folder, and items per second through the saving step. run_wizard_bench.sh runs
// gwmbox-host on the same store for comparison. With a year after the destination only that
// year's items are saved (the Export Options' date range), so that a large store's run ends
// in minutes; the list and the tree still hold everything.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ConnectionStepView.h"
#include "DialogDriver.h"
#include "FilterDialogs.h"
#include "FolderTreeStepView.h"
#include "MainFrame.h"
#include "SavingStepView.h"
#include "SourceStepView.h"
#include "UiHarness.h"

namespace {
// Stands in for the message boxes during the run: the text goes to the console and the answer is
// IDOK at once, so no box waits for a click while the clock runs. A null text prints as an empty
// line.
struct CSilentBoxes : GwMessageBoxSeam {
  int Show(HWND, LPCWSTR text, LPCWSTR, UINT) override {
    std::printf("message: %ls\n", text ? text : L"");
    return IDOK;
  }
};

// An argument that was not given reads as an empty string, so a run without a year gets 0 from
// _wtoi below and sets no date range.
std::wstring Arg(int argc, wchar_t** argv, int i) { return i < argc ? argv[i] : L""; }

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return double(to.QuadPart - from.QuadPart) / double(f.QuadPart);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) {
    std::printf("usage: wizard_bench gwengine.exe user password destination [year]\n");
    return 2;
  }
  CSilentBoxes boxes;
  GwSetMessageBoxSeam(&boxes);
  auto* frame = new CMainFrame;
  if (!frame->CreateWizard()) return 1;
  frame->SetEngineProgram(Arg(argc, argv, 1));
  frame->ShowWindow(SW_SHOW);
  uitest::PumpPending();
  C1MorvaWelcomeView& connection = *frame->ConnectionStep();
  C2MorvaFolderTreeView& folders = *frame->FolderStep();
  C3MorvaSaveNsfToPst& saving = *frame->SavingStep();
  // SendMessage returns only after the click has been handled, so the choice is in place before
  // Next is pressed.
  frame->SourceStep()->m_optSingle.SendMessage(BM_CLICK);
  frame->SourceStep()->m_btnNext.SendMessage(BM_CLICK);
  uitest::PumpPending();
  connection.m_modes[1].SendMessage(BM_CLICK);
  connection.m_userId.SetWindowText(Arg(argc, argv, 2).c_str());
  connection.m_password.SetWindowText(Arg(argc, argv, 3).c_str());
  connection.m_address.SetWindowText(L"bench.example.test");
  connection.m_port.SetWindowText(L"1677");
  LARGE_INTEGER t0, t1, t2, t3, t4;
  QueryPerformanceCounter(&t0);
  connection.m_btnNext.SendMessage(BM_CLICK);
  // A failed login ends the wait too, instead of letting it run for the full ten minutes; the
  // second test then tells the two outcomes apart.
  if (!uitest::PumpUntil([&] { return folders.FoldersListed() || folders.LoginFailed(); }, 600000) ||
      !folders.FoldersListed()) {
    std::printf("the folders were not listed\n");
    return 1;
  }
  QueryPerformanceCounter(&t1);
  uitest::PumpPending();
  // The largest folder's items.
  const std::vector<CFolderRecord> records(folders.Folders().begin(), folders.Folders().end());
  // Only a strictly greater count replaces the choice, so among equal folders the first one wins:
  // counts 5, 9, 9 give index 1.
  size_t largest = 0;
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].itemCount > records[largest].itemCount) largest = i;
  CFolderTreeCtrl& tree = folders.m_folderTree;
  const std::wstring largestPath = records[largest].path;
  HTREEITEM target = nullptr;
  // The folder record has a path but the tree needs an item handle, so the whole tree is searched
  // for that path. The outer loop steps through the top-level items; the stack holds the
  // descendants still to visit, without recursion.
  for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
    std::vector<HTREEITEM> stack{item};
    while (!stack.empty()) {
      HTREEITEM at = stack.back();
      stack.pop_back();
      if (std::wstring(tree.GetItemPath(at).GetString()) == largestPath) target = at;
      for (HTREEITEM c = tree.GetChildItem(at); c; c = tree.GetNextSiblingItem(c)) stack.push_back(c);
    }
  }
  // Taken after the search, so that the walk through the tree counts neither as tree time (t0 to
  // t1) nor as list time (t2 to t3).
  QueryPerformanceCounter(&t2);
  // ReplySeconds is read before and after a phase and the difference is that phase's share: 1.5
  // before and 4.0 after make 2.5 s.
  double listHandling = frame->ReplySeconds();
  // Selected as a click on it does: the tree names the folder to its step.
  tree.SelectItem(target);
  folders.SendMessage(WM_FOLDER_SELECTED, reinterpret_cast<WPARAM>(largestPath.c_str()), 0);
  LARGE_INTEGER firstRows{};
  uitest::PumpUntil(
      [&] {
        // Zero means that no rows have been seen yet, so the time is taken once, at the first
        // check that finds items. For an empty folder it stays zero and the line about first rows
        // is not printed.
        if (firstRows.QuadPart == 0 && folders.ItemCount() > 0) QueryPerformanceCounter(&firstRows);
        return folders.ItemsListed() && !folders.Listing();
      },
      600000);
  QueryPerformanceCounter(&t3);
  listHandling = frame->ReplySeconds() - listHandling;
  double saveHandling = frame->ReplySeconds();
  double screen = saving.ScreenSeconds(), screenLog = saving.ScreenLogSeconds();
  int listed = folders.ItemCount();
  const std::wstring destination = Arg(argc, argv, 4);
  CreateDirectoryW(destination.c_str(), nullptr);
  const int year = _wtoi(Arg(argc, argv, 5).c_str());
  // Set up before Next is clicked further down. The time for the saving step starts at t3, so
  // filling in this dialog is part of it.
  CWhenDialogShows options(L"Export Options", [&](HWND dialog) {
    if (year > 0) {
      ChooseButton(dialog, IDC_FILTER_RANGE_MODE, BST_CHECKED);
      // Declared before the Add button is pressed, and it lives until the end of this block, past
      // that press.
      CWhenDialogShows range(L"Date Range Selection", [&](HWND window) {
        SYSTEMTIME from{}, to{};
        // Both ends share the year: 2012 gives 1 January to 31 December 2012.
        from.wYear = to.wYear = static_cast<WORD>(year);
        from.wMonth = from.wDay = 1;
        to.wMonth = 12, to.wDay = 31;
        SendDlgItemMessageW(window, IDC_RANGE_START, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&from));
        SendDlgItemMessageW(window, IDC_RANGE_END, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&to));
        PressButton(window, IDOK);
      });
      PressButton(dialog, IDC_FILTER_ADD);
    }
    SetDlgItemTextW(dialog, IDC_EXPORT_DESTINATION, destination.c_str());
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_EXPORT_BUTTON, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_EXPORT_BUTTON)));
  });
  folders.m_btnNext.SendMessage(BM_CLICK);
  uitest::PumpUntil([&] { return saving.RunFinished(); }, 3600000);
  QueryPerformanceCounter(&t4);
  saveHandling = frame->ReplySeconds() - saveHandling;
  screen = saving.ScreenSeconds() - screen;
  screenLog = saving.ScreenLogSeconds() - screenLog;
  const auto& d = frame->Driver();
  // Partial items count as well: 950 written and 50 partial in 20 s are reported as 1000 items, 50
  // a second.
  int items = d.m_nItemsWritten + d.m_nItemsPartial;
  double save = Seconds(t3, t4);
  std::printf("wizard: folder tree %zu folders in %.2f s; item list %d items in %.2f s (%.0f items/s)\n",
              folders.Folders().size(), Seconds(t0, t1), listed, Seconds(t2, t3), listed / Seconds(t2, t3));
  if (firstRows.QuadPart) std::printf("wizard: the item list's first rows after %.2f s\n", Seconds(t2, firstRows));
  std::printf("wizard: saving step %d items in %.2f s (%.1f items/s)\n", items, save, items / save);
  std::printf("wizard: of which handling the engine's replies: item list %.2f s, saving step %.2f s; "
              "the saving step's screen %.2f s (its log %.2f s)\n",
              listHandling, saveHandling, screen, screenLog);
  frame->DestroyWindow();
  return 0;
}
