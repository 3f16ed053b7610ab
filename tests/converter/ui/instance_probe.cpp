// Starts gwmbox twice as an operator would: the first instance opens its main window and
// registers .gwbat with the batch file creator beside it; the second shows its message box,
// whose text this probe reads from the real window, and ends without a window of its own.
#include <windows.h>

#include <cstdio>
#include <string>

#include "../../TestEnvironment.h"

namespace {
const wchar_t kCaption[] = L"gwmbox - ver 12.10.01";
int g_failures = 0;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAIL: %s\n", what);
    ++g_failures;
  }
}

PROCESS_INFORMATION Start(const std::wstring& program) {
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + program + L"\"";
  if (!CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    std::printf("cannot start %ls (error %lu)\n", program.c_str(), GetLastError());
  return process;
}

struct Search {
  DWORD pid;
  const wchar_t* className;
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK FindTopLevel(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != s->pid) return TRUE;
  wchar_t text[256] = {};
  if (s->className) {
    GetClassNameW(window, text, 256);
    if (std::wstring(text) != s->className) return TRUE;
  }
  if (s->title) {
    GetWindowTextW(window, text, 256);
    if (std::wstring(text) != s->title) return TRUE;
  }
  s->found = window;
  return FALSE;
}

BOOL CALLBACK FindVisibleBox(HWND window, LPARAM param) {
  return IsWindowVisible(window) ? FindTopLevel(window, param) : TRUE;
}

// Waits at most timeoutMs, times the suite's load scale.
HWND WaitForWindow(DWORD pid, const wchar_t* className, const wchar_t* title, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + ScaledWaitMs(timeoutMs);
  for (;;) {
    Search s{pid, className, title, nullptr};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    if (GetTickCount64() >= deadline) return nullptr;
    Sleep(100);
  }
}

BOOL CALLBACK FindText(HWND child, LPARAM param) {
  wchar_t className[64] = {}, text[512] = {};
  GetClassNameW(child, className, 64);
  GetWindowTextW(child, text, 512);
  if (_wcsicmp(className, L"Static") == 0 && text[0]) {
    *reinterpret_cast<std::wstring*>(param) = text;
    return FALSE;
  }
  return TRUE;
}

struct ButtonSearch {
  const wchar_t* text;
  HWND found;
};

BOOL CALLBACK FindVisibleButton(HWND child, LPARAM param) {
  auto* s = reinterpret_cast<ButtonSearch*>(param);
  wchar_t className[64] = {}, text[256] = {};
  GetClassNameW(child, className, 64);
  GetWindowTextW(child, text, 256);
  if (_wcsicmp(className, L"Button") == 0 && std::wstring(text) == s->text && IsWindowVisible(child)) {
    s->found = child;
    return FALSE;
  }
  return TRUE;
}

// A visible button of the frame's steps with this text, waited for at most timeoutMs (scaled).
HWND WaitForButton(HWND frame, const wchar_t* text, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + ScaledWaitMs(timeoutMs);
  for (;;) {
    ButtonSearch s{text, nullptr};
    EnumChildWindows(frame, FindVisibleButton, reinterpret_cast<LPARAM>(&s));
    if (s.found || GetTickCount64() >= deadline) return s.found;
    Sleep(100);
  }
}

LRESULT SendTo(HWND window, UINT message, WPARAM wParam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, wParam, 0, SMTO_NORMAL, ScaledWaitMs(20000), &result);
  return static_cast<LRESULT>(result);
}

// Whether the buttons reach the check states wanted within timeoutMs (scaled).
bool WaitForChecks(HWND checked, HWND clear, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + ScaledWaitMs(timeoutMs);
  for (;;) {
    if (SendTo(checked, BM_GETCHECK, 0) == BST_CHECKED && SendTo(clear, BM_GETCHECK, 0) == BST_UNCHECKED) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(100);
  }
}

std::wstring ReadClassesRoot(const wchar_t* key) {
  wchar_t value[1024] = {};
  DWORD bytes = sizeof value;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key, L"", RRF_RT_REG_SZ, nullptr, value, &bytes) != ERROR_SUCCESS)
    return L"<none>";
  return value;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::printf("usage: instance_probe gwmbox.exe\n");
    return 2;
  }
  std::wstring program = argv[1];
  // gwmbox keeps no state of the Office-style controls: no workspace, so nothing under it.
  const wchar_t kWorkspaceKey[] = L"Software\\Local AppWizard-Generated Applications\\gwmbox\\Workspace";
  RegDeleteTreeW(HKEY_CURRENT_USER, kWorkspaceKey);
  PROCESS_INFORMATION first = Start(program);
  HWND frame = WaitForWindow(first.dwProcessId, nullptr, kCaption, 30000);
  Check(frame != nullptr, "the first instance opens its main window");

  PROCESS_INFORMATION second = Start(program);
  HWND box = WaitForWindow(second.dwProcessId, L"#32770", nullptr, 30000);
  Check(box != nullptr, "the second instance shows a message box");
  if (box) {
    // The box fills in its text as it is laid out.
    std::wstring text;
    const ULONGLONG textDeadline = GetTickCount64() + ScaledWaitMs(10000);
    while (text != L"Another Instance of gwmbox is running " && GetTickCount64() < textDeadline) {
      text.clear();
      EnumChildWindows(box, FindText, reinterpret_cast<LPARAM>(&text));
      if (text.empty()) Sleep(100);
      else break;
    }
    if (text != L"Another Instance of gwmbox is running ") std::printf("box text: %ls\n", text.c_str());
    Check(text == L"Another Instance of gwmbox is running ", "the message is \"Another Instance of gwmbox is running \"");
    Check(WaitForWindow(second.dwProcessId, nullptr, kCaption, 0) == nullptr, "the second instance has no main window");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  Check(WaitForSingleObject(second.hProcess, ScaledWaitMs(20000)) == WAIT_OBJECT_0, "the second instance ends after its message");
  Check(WaitForSingleObject(first.hProcess, 0) == WAIT_TIMEOUT, "the first instance runs on");

  // The association points at the batch creator beside the program, its folder in upper case.
  std::wstring folder = program.substr(0, program.rfind(L'\\') + 1);
  for (auto& c : folder)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  std::wstring creator = folder + L"gwbatch.exe";
  Check(ReadClassesRoot(L".gwbat") == L"gwbatch.Document", "HKCR\\.gwbat names gwbatch.Document");
  Check(ReadClassesRoot(L".gwbat\\shell\\open\\command") == creator + L" \"%1\"", "HKCR\\.gwbat open command");
  Check(ReadClassesRoot(L"gwbatch.Document\\shell\\open\\command") == creator + L" \"%1\"",
        "HKCR\\gwbatch.Document open command");
  Check(ReadClassesRoot(L"gwbatch.Document\\DefaultIcon") == creator + L",0", "HKCR\\gwbatch.Document icon");

  // New (Ctrl+N, command 57600) makes the empty document afresh and gives every step its first
  // update again: the connection step, left on "Online", is back on "Use Default".
  if (frame) {
    // File > Single Mailbox: the connection step's single layout. The command reaches a step only once
    // the first step has become current, which the window may not have done yet when it shows.
    HWND online = nullptr;
    const ULONGLONG modesDeadline = GetTickCount64() + ScaledWaitMs(30000);
    while (!online && GetTickCount64() < modesDeadline) {
      SendTo(frame, WM_COMMAND, 32773);
      online = WaitForButton(frame, L"Online", 2000);
    }
    HWND useDefault = WaitForButton(frame, L"Use Default", 5000);
    Check(online && useDefault, "the connection step shows its modes");

    if (online && useDefault) {
      // The click as the button reports it to its step; the step shows its single layout once more
      // after it first appears (which chooses "Use Default" again), so a lost click is repeated.
      bool chosen = false;
      const ULONGLONG clickDeadline = GetTickCount64() + ScaledWaitMs(20000);
      while (!chosen && GetTickCount64() < clickDeadline) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(GetParent(online), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(online), BN_CLICKED),
                            reinterpret_cast<LPARAM>(online), SMTO_NORMAL, ScaledWaitMs(20000), &ignored);
        chosen = WaitForChecks(online, useDefault, 2000);
      }
      Check(chosen, "\"Online\" is chosen");
      SendTo(frame, WM_COMMAND, 57600);
      Check(WaitForChecks(useDefault, online, 10000), "after New the connection step is on \"Use Default\" again");
    }
  }

  // Closing asks first; the operator answers Yes.
  if (frame) PostMessageW(frame, WM_CLOSE, 0, 0);
  // The frame keeps a hidden dialog of its own (the wait window): the question is the visible one.
  HWND question = nullptr;
  std::wstring text;
  const ULONGLONG questionDeadline = GetTickCount64() + ScaledWaitMs(20000);
  while (frame && !question && GetTickCount64() < questionDeadline) {
    Search s{first.dwProcessId, L"#32770", nullptr, nullptr};
    EnumWindows(FindVisibleBox, reinterpret_cast<LPARAM>(&s));
    if (s.found) {
      EnumChildWindows(s.found, FindText, reinterpret_cast<LPARAM>(&text));
      if (!text.empty()) question = s.found;
    }
    if (!question) Sleep(100);
  }
  Check(question != nullptr, "closing asks the operator");
  if (question) {
    if (text != L"Are you sure you want to close the software?") std::printf("question: %ls\n", text.c_str());
    Check(text == L"Are you sure you want to close the software?", "the close question's text");
    PostMessageW(question, WM_COMMAND, IDYES, 0);
  }
  Check(WaitForSingleObject(first.hProcess, ScaledWaitMs(20000)) == WAIT_OBJECT_0, "the first instance closes");
  HKEY workspace = nullptr;
  const bool kept = RegOpenKeyExW(HKEY_CURRENT_USER, kWorkspaceKey, 0, KEY_READ, &workspace) == ERROR_SUCCESS;
  if (kept) RegCloseKey(workspace);
  Check(!kept, "nothing is kept under a workspace key");
  TerminateProcess(first.hProcess, 1);
  TerminateProcess(second.hProcess, 1);
  std::printf(g_failures ? "%d failure(s)\n" : "PASS\n", g_failures);
  return g_failures ? 1 : 0;
}
