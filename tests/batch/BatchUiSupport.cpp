/*
 * Builds one main frame per process through the document template, lets tests reach its list and
 * details pane, and replaces prompts with queued answers. Code that enters a modal loop goes
 * through RunModal, which fills a shared step queue and starts a timer; the modal loop's own
 * message pump then delivers the ticks that run the steps. Queue, deadline and timeout flag are
 * globals, so one RunModal must end before another begins.
 */
#include "BatchUiSupport.h"

#include <cstdlib>

#include "BatchDocument.h"
#include "BatchIds.h"
#include "UiHarness.h"
#include "classlib/DocTemplate.h"
#include "classlib/WinApp.h"

namespace {

class CBatchTestApp : public CWinApp {
 public:
  CBatchTestApp() : CWinApp(L"GwBatchTests") {}
};
CBatchTestApp theApp;

std::deque<std::function<bool()>> g_steps;
bool g_timedOut = false;
DWORD g_deadline = 0;

// Runs at most one step a tick. A step returning false stays in front and is tried again on the
// next tick, so waiting for a window is just a step that fails until it exists. The step is
// removed only after it returns, so one that pumps messages itself can be entered again.
void CALLBACK DriveStep(HWND, UINT, UINT_PTR, DWORD) {
  if (g_steps.empty()) return;
  if (GetTickCount() > g_deadline) {
    g_timedOut = true;
    g_steps.clear();
    if (HWND dialog = FindModalDialog()) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  if (g_steps.front()()) g_steps.pop_front();
}

}  // namespace

// Masking drops the icon bits: MB_YESNO | MB_ICONQUESTION is 0x24, and 0x24 & 0xF gives 4,
// MB_YESNO. An OK box takes nothing from the queue, so `answers` lists replies to questions only.
int CScriptedPrompts::Ask(CWnd* owner, const std::wstring& text, UINT type) {
  asked.push_back(text);
  if (realYesNo && (type & MB_TYPEMASK) == MB_YESNO) return CBatchPrompts::Ask(owner, text, type);
  if ((type & MB_TYPEMASK) == MB_OK) return IDOK;
  if (answers.empty()) return IDNO;
  int answer = answers.front();
  answers.pop_front();
  return answer;
}

bool CScriptedPrompts::ChooseFile(CWnd*, bool, const wchar_t*, const wchar_t*, const wchar_t*, std::wstring& path) {
  ++dialogs;
  if (files.empty()) return false;
  path = files.front();
  files.pop_front();
  return !path.empty();
}

namespace {
const std::wstring& SettingsKey() {
  static const std::wstring key = uitest::ProcessKey(L"GwBatchTests");
  return key;
}
}  // namespace

void ForgetSavedSettings() { RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\" + SettingsKey()).c_str()); }

CMainFrame& BatchFrame() {
  static CMainFrame* frame = nullptr;
  if (!frame) {
    AfxWinInit(GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOWNORMAL);
    theApp.InitApplication();
    // The frames keep their bars' layout under the application's key: a key of this process's
    // own, so that copies of the tests running at once never restore each other's layout.
    theApp.SetRegistryKey(SettingsKey().c_str());
    // Registered after SettingsKey() has built its static string; exit runs in reverse order, so
    // the string still exists when the key is deleted.
    std::atexit(ForgetSavedSettings);
    // Loading the DLL registers the rich edit window class, which must exist before a dialog
    // holding such a control is created.
    LoadLibraryW(L"riched32.dll");
    auto* docTemplate = new CSingleDocTemplate(IDR_BATCH_MAIN, RUNTIME_CLASS(CMorvaExchangeProfileExplorerDoc),
                                               RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CMorvaExchangeProfileExplorerView));
    theApp.AddDocTemplate(docTemplate);
    CDocument* doc = docTemplate->OpenDocumentFile(nullptr, TRUE);
    POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
    CView* view = pos ? doc->GetNextView(pos) : nullptr;
    frame = view ? dynamic_cast<CMainFrame*>(view->GetParentFrame()) : nullptr;
    theApp.m_pMainWnd = frame;
    frame->MoveWindow(0, 0, 1000, 640);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
  }
  return *frame;
}

CMainFrame* MakeAnotherFrame() {
  BatchFrame();
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CMorvaExchangeProfileExplorerView);
  auto* frame = new CMainFrame;
  // A frame that fails to load has deleted itself.
  if (!frame->LoadFrame(IDR_BATCH_MAIN, WS_OVERLAPPEDWINDOW, nullptr, &context)) return nullptr;
  frame->MoveWindow(0, 0, 1000, 640);
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
  return frame;
}

CMorvaExchangeProfileExplorerView& ListView() {
  return *dynamic_cast<CMorvaExchangeProfileExplorerView*>(BatchFrame().GetListView());
}
CMorvaFileReport& DetailsPane() { return *dynamic_cast<CMorvaFileReport*>(BatchFrame().GetDetailsPane()); }

void ResetFrame() {
  CMainFrame& frame = BatchFrame();
  ListView().SendMessage(UWM_CLEAR_RECORDS, 0, 0);
  frame.ShowRecord(-1);
  frame.m_bModified = 0;
  frame.m_strFilePath.Empty();
}

HWND FindModalDialog() {
  struct Search {
    HWND found = nullptr;
    HWND frame;
  } search{nullptr, BatchFrame().GetSafeHwnd()};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        wchar_t name[32] = {};
        GetClassNameW(hwnd, name, 32);
        // "#32770" is the system's dialog class, message boxes included. A dialog that has opened
        // another modal one is disabled, so the inner one is found.
        if (hwnd != s->frame && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && std::wstring(name) == L"#32770") {
          s->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool RunModal(const std::function<void()>& start, std::vector<std::function<bool()>> steps, DWORD timeoutMs) {
  g_steps.assign(steps.begin(), steps.end());
  g_timedOut = false;
  // One deadline covers all the steps together.
  g_deadline = GetTickCount() + static_cast<DWORD>(uitest::ScaledWait(timeoutMs));
  UINT_PTR timer = SetTimer(nullptr, 0, 15, DriveStep);
  start();
  KillTimer(nullptr, timer);
  // A timeout empties the queue too, so an empty queue alone does not prove success.
  bool finished = g_steps.empty() && !g_timedOut;
  g_steps.clear();
  return finished;
}

std::wstring TempPath(const wchar_t* name) {
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  // GetTempPathW ends the folder with a backslash, so an empty name yields the folder itself.
  return std::wstring(dir) + name;
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}
