// gwclosebykeys PROGRAM...: starts each demo program in turn, waits for its
// main window (its largest shown window without owner, once the program
// waits for input), presses Alt+F4 through SendInput as a person would and
// waits for the program to end. Exit code 0 when every one ended; a line per
// program that did not.
#include <windows.h>

#include <cstdio>
#include <string>

#include "StartedProgram.h"

namespace {

struct Search {
    DWORD pid;
    HWND found;
    LONG area;
};

BOOL CALLBACK TakeLargest(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    RECT rect;
    ::GetWindowRect(hwnd, &rect);
    const LONG area = (rect.right - rect.left) * (rect.bottom - rect.top);
    if (pid == search->pid && ::IsWindowVisible(hwnd) && !::GetWindow(hwnd, GW_OWNER) && area > search->area) {
        search->found = hwnd;
        search->area = area;
    }
    return TRUE;
}

HWND MainWindowOf(const PROCESS_INFORMATION& process)
{
    Search search{process.dwProcessId, nullptr, 0};
    for (int tries = 0; tries < 300 && !search.found; ++tries) {
        if (::WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            return nullptr;
        ::EnumWindows(TakeLargest, reinterpret_cast<LPARAM>(&search));
    }
    // The program has made all its windows once it waits for input.
    ::WaitForInputIdle(process.hProcess, 15000);
    search = Search{process.dwProcessId, nullptr, 0};
    ::EnumWindows(TakeLargest, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void PressAltF4()
{
    INPUT keys[4] = {};
    const WORD codes[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = codes[i];
        keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    ::SendInput(4, keys, sizeof(INPUT));
}

// True when the program ended on Alt+F4.
bool EndsOnAltF4(const std::wstring& program)
{
    PROCESS_INFORMATION process{};
    if (!StartProgram(program, process)) {
        std::printf("%ls: does not start\n", program.c_str());
        return false;
    }
    bool ended = false;
    if (HWND main = MainWindowOf(process)) {
        ::SetForegroundWindow(main);
        PressAltF4();
        ended = ::WaitForSingleObject(process.hProcess, 15000) == WAIT_OBJECT_0;
        if (!ended)
            std::printf("%ls: still running after Alt+F4 (its window %s)\n", program.c_str(),
                        ::IsWindow(main) ? "open" : "gone");
    } else {
        std::printf("%ls: shows no window\n", program.c_str());
    }
    if (!ended)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return ended;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Each program's line shows at once, so a run cut short still tells how far it came.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const bool ended = EndsOnAltF4(WindowsPath(argv[i]));
        failures += ended ? 0 : 1;
        if (ended)
            std::printf("%ls: ended on Alt+F4\n", argv[i]);
    }
    std::printf("%d of %d programs ended on Alt+F4\n", argc - 1 - failures, argc - 1);
    return failures == 0 ? 0 : 1;
}
