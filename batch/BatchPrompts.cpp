/*
 * Shows the program's message boxes, file dialogs and help, and lets another object stand in for
 * them. For a Yes/No question, Ask sets a thread hook that catches the box as it is created and
 * puts YesNoBoxProc in front of its window procedure, where every way of cancelling is swallowed.
 * The hook, box and procedure are kept in globals, so one such box is handled at a time.
 */
#include "BatchPrompts.h"

#include <shellapi.h>

#include "classlib/CommonDialogs.h"

const wchar_t kBatchFileFilter[] = L"Halbor GroupWise Migration File (*.gwbat)|*.gwbat|All Files (*.*)|*.*||";
const wchar_t kExcelFileFilter[] = L"Microsoft Excel (*.xls)|*.xls|All Files (*.*)|*.*||";

namespace {
CBatchPrompts g_dialogs;
CBatchPrompts* g_prompts = &g_dialogs;

// A question with Yes and No only is answered by one of them: the box takes neither Escape
// nor its close button, as on Windows, so that an answer that loses work is always typed.
HHOOK g_yesNoHook = nullptr;
HWND g_yesNoBox = nullptr;
WNDPROC g_yesNoProc = nullptr;

LRESULT CALLBACK YesNoBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The box sets itself up first; then Close is taken from its system menu, which also disables
    // the close button.
    LRESULT result = CallWindowProcW(g_yesNoProc, hwnd, message, wParam, lParam);
    if (HMENU menu = GetSystemMenu(hwnd, FALSE)) DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND);
    return result;
  }
  // Escape, WM_CLOSE and the system menu's Close all arrive as IDCANCEL, which the box has no button for.
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) return 0;
  // Windows uses the low four bits itself: 0xF063 masked gives 0xF060, which is SC_CLOSE.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) return 0;
  return CallWindowProcW(g_yesNoProc, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK YesNoCreateHook(int code, WPARAM wParam, LPARAM lParam) {
  // Only the first top-level dialog created is taken; with g_yesNoBox set, later windows pass
  // untouched.
  if (code == HCBT_CREATEWND && !g_yesNoBox) {
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    if (lstrcmpW(name, L"#32770") == 0 && !(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) {
      g_yesNoBox = hwnd;
      g_yesNoProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(YesNoBoxProc)));
    }
  }
  return CallNextHookEx(g_yesNoHook, code, wParam, lParam);
}
}  // namespace

int CBatchPrompts::Ask(CWnd* owner, const std::wstring& text, UINT type) {
  HWND ownerWindow = owner ? owner->GetSafeHwnd() : nullptr;
  // The mask drops icon and default-button flags: MB_YESNO with MB_ICONQUESTION is 0x24, masked
  // 0x04. A question asked while another holds the hook gets a plain box.
  if ((type & MB_TYPEMASK) != MB_YESNO || g_yesNoHook)
    return ::MessageBoxW(ownerWindow, text.c_str(), L"gwbatch", type);
  g_yesNoBox = nullptr;
  g_yesNoHook = SetWindowsHookExW(WH_CBT, YesNoCreateHook, nullptr, GetCurrentThreadId());
  int answer = ::MessageBoxW(ownerWindow, text.c_str(), L"gwbatch", type);
  // If the hook could not be set, the box was still shown, only without the guard.
  if (g_yesNoHook) UnhookWindowsHookEx(g_yesNoHook);
  g_yesNoHook = nullptr;
  g_yesNoBox = nullptr;
  return answer;
}

bool IsAnswered(int answer) { return answer == IDYES || answer == IDNO; }

bool CBatchPrompts::ChooseFile(CWnd* owner, bool save, const wchar_t* defaultExtension, const wchar_t* defaultName,
                               const wchar_t* filter, std::wstring& path) {
  CFileDialog dialog(save ? FALSE : TRUE, defaultExtension, defaultName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     filter, owner);
  // On cancel, path keeps what the caller had in it.
  if (dialog.DoModal() != IDOK) return false;
  path = static_cast<const wchar_t*>(dialog.GetPathName());
  return true;
}

void CBatchPrompts::OpenHelp(CWnd* owner, const std::wstring& chmPath) {
  // The quotes keep a path with spaces as one argument.
  std::wstring parameter = L"\"" + chmPath + L"\"";
  ShellExecuteW(owner ? owner->GetSafeHwnd() : nullptr, L"open", L"hh.exe", parameter.c_str(), nullptr, SW_SHOWNORMAL);
}

CBatchPrompts& BatchPrompts() { return *g_prompts; }
// The pointer is borrowed: the object must live until another call replaces it.
void SetBatchPrompts(CBatchPrompts* prompts) { g_prompts = prompts ? prompts : &g_dialogs; }
