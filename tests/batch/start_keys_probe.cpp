// gwbatch_start_keys GWBATCH.EXE: starts the batch file creator as an operator does and,
// once its window waits for input, presses Ctrl+O on the real keyboard (SendInput) without
// touching the window first: the Open dialog must come. Exit code 0 when it came.
#include <windows.h>

#include <cstdio>
#include <string>

#include "StartedProgram.h"

namespace {

struct Search {
  DWORD pid;
  HWND found;
  LONG area;
  const wchar_t* dialogClass;  // null: the largest shown window without owner
};

BOOL CALLBACK Find(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  if (pid != search->pid || !::IsWindowVisible(hwnd)) return TRUE;
  if (search->dialogClass) {
    wchar_t name[32] = {};
    ::GetClassNameW(hwnd, name, 32);
    if (std::wstring(name) == search->dialogClass) search->found = hwnd;
    return search->found ? FALSE : TRUE;
  }
  RECT rect;
  ::GetWindowRect(hwnd, &rect);
  const LONG area = (rect.right - rect.left) * (rect.bottom - rect.top);
  if (!::GetWindow(hwnd, GW_OWNER) && area > search->area) {
    search->found = hwnd;
    search->area = area;
  }
  return TRUE;
}

HWND FindWindowOf(DWORD pid, const wchar_t* dialogClass) {
  Search search{pid, nullptr, 0, dialogClass};
  ::EnumWindows(Find, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void PressCtrlO() {
  INPUT keys[4] = {};
  const WORD codes[4] = {VK_CONTROL, 'O', 'O', VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = codes[i];
    keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  ::SendInput(4, keys, sizeof(INPUT));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 2) {
    std::printf("usage: gwbatch_start_keys GWBATCH.EXE\n");
    return 2;
  }
  const std::wstring program = WindowsPath(argv[1]);
  PROCESS_INFORMATION process{};
  if (!StartProgram(program, process)) {
    std::printf("FAIL: %ls does not start\n", program.c_str());
    return 1;
  }
  int result = 1;
  HWND main = nullptr;
  for (int tries = 0; tries < 600 && !main; ++tries) {
    if (::WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) break;
    main = FindWindowOf(process.dwProcessId, nullptr);
  }
  // The program has made all its windows and shown its first screen once it waits for input.
  ::WaitForInputIdle(process.hProcess, 30000);
  if (!main) {
    std::printf("FAIL: gwbatch shows no window\n");
  } else if (::GetForegroundWindow() != main) {
    std::printf("FAIL: gwbatch's window is not in front after its start\n");
  } else {
    PressCtrlO();
    HWND dialog = nullptr;
    for (int tries = 0; tries < 300 && !dialog; ++tries) {
      ::Sleep(50);
      dialog = FindWindowOf(process.dwProcessId, L"#32770");
    }
    if (dialog) {
      wchar_t title[64] = {};
      ::GetWindowTextW(dialog, title, 64);
      std::printf("PASS: Ctrl+O right after the start opened \"%ls\"\n", title);
      result = 0;
    } else {
      std::printf("FAIL: Ctrl+O right after the start opened nothing\n");
    }
  }
  ::TerminateProcess(process.hProcess, 0);
  ::WaitForSingleObject(process.hProcess, 10000);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return result;
}
