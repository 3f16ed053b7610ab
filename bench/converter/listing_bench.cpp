// The item listing through the engine, as the wizard asks for it, with a receiver that only
// copies each record and reads its fields: what the engine and the message round trips cost
// per listed item (wizard_bench gives the wizard's own share on top). Logs in, takes the
// folder tree, lists the folder with the most items ROUNDS times and prints, per round, the
// items, the seconds, items per second, the first row's arrival and the receiver's share.
//   listing_bench gwengine.exe user password [ROUNDS]
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "EngineLink.h"
#include "EngineRecords.h"

using namespace pipeline;

namespace {
struct CListingReceiver {
  std::vector<CFolderRecord> folders;
  bool foldersDone = false;
  bool loginFailed = false;
  bool folderDone = false;
  int items = 0;
  size_t textUnits = 0;  // read from every record, so that the copy is not left unused
  double firstRow = 0;
  double handling = 0;
  std::unique_ptr<CItemSummaryRecord> copy{new CItemSummaryRecord()};
};

CListingReceiver g_receiver;

size_t FieldLength(const wchar_t* field, size_t capacity) {
  size_t n = 0;
  while (n < capacity && field[n]) ++n;
  return n;
}

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return DefWindowProcW(window, message, wParam, lParam);
  const double start = BenchSeconds();
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  CListingReceiver& r = g_receiver;
  switch (static_cast<unsigned>(data->dwData)) {
    case ENG_REP_LOGIN_FAILED: r.loginFailed = true; break;
    case ENG_REP_FOLDER:
      if (data->cbData == sizeof(CFolderRecord)) {
        r.folders.emplace_back();
        std::memcpy(&r.folders.back(), data->lpData, sizeof(CFolderRecord));
      }
      break;
    case ENG_REP_FOLDERS_DONE: r.foldersDone = true; break;
    case ENG_REP_ITEM_SUMMARY:
      if (data->cbData != sizeof(CItemSummaryRecord)) return 0;
      // The wizard keeps a copy of the record's texts: the same bytes are read here.
      std::memcpy(r.copy.get(), data->lpData, sizeof(CItemSummaryRecord));
      r.textUnits += FieldLength(r.copy->subject, 2000) + FieldLength(r.copy->sender, 4000) +
                     FieldLength(r.copy->attachmentNames, ENG_LONG_TEXT_CHARS);
      if (r.items++ == 0) r.firstRow = start;
      break;
    case ENG_REP_FOLDER_DONE: r.folderDone = true; break;
    default: break;
  }
  r.handling += BenchSeconds() - start;
  return 1;
}

template <class Done>
bool PumpUntil(Done done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
  return true;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::printf("usage: listing_bench gwengine.exe user password [rounds]\n");
    return 2;
  }
  const int rounds = argc > 4 ? _wtoi(argv[4]) : 2;
  WNDCLASSW wc{};
  wc.lpfnWndProc = ReceiverProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ListingBenchReceiver";
  RegisterClassW(&wc);
  HWND window = CreateWindowW(wc.lpszClassName, L"listing bench", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              wc.hInstance, nullptr);
  CGroupWiseEngineLink link;
  link.SetEngineProgram(argv[1]);
  link.SetReplyWindow(window);
  CEngineLoginParams params;
  params.mode = 2;
  params.userId = argv[2];
  params.password = argv[3];
  params.address = L"bench.example.test";
  params.port = L"1677";
  const double t0 = BenchSeconds();
  CListingReceiver& r = g_receiver;
  if (!link.ConnectAndListFolders(params) ||
      !PumpUntil([&] { return r.foldersDone || r.loginFailed || !link.EngineRunning(); }, 600000) ||
      !r.foldersDone) {
    std::printf("the folders were not listed: %ls\n", link.Error().c_str());
    link.ShutdownEngine();
    return 1;
  }
  std::printf("listing: folder tree of %zu folders in %.2f s\n", r.folders.size(), BenchSeconds() - t0);
  size_t largest = 0;
  for (size_t i = 0; i < r.folders.size(); ++i)
    if (r.folders[i].itemCount > r.folders[largest].itemCount) largest = i;
  const std::wstring key(r.folders[largest].folderKey);
  int status = 0;
  for (int round = 1; round <= rounds; ++round) {
    r.items = 0;
    r.handling = 0;
    r.folderDone = false;
    r.textUnits = 0;
    const double start = BenchSeconds();
    link.RequestFolderItems(key);
    if (!PumpUntil([&] { return r.folderDone || !link.EngineRunning(); }, 1800000) || !r.folderDone) {
      std::printf("the folder's list did not end\n");
      status = 1;
      break;
    }
    const double seconds = BenchSeconds() - start;
    std::printf("listing: round %d: %d items in %.2f s (%.0f items/s, %.2f ms per item), first row after %.3f s; "
                "receiver %.2f s (%zu text units read)\n",
                round, r.items, seconds, r.items / seconds, r.items ? seconds * 1000 / r.items : 0.0,
                r.items ? r.firstRow - start : 0.0, r.handling, r.textUnits);
  }
  link.ShutdownEngine();
  std::printf("listing: engine peak memory %.1f MB\n", link.EnginePeakBytes() / 1048576.0);
  DestroyWindow(window);
  return status;
}
