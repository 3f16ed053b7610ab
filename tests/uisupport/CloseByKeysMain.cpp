// gwclosebykeys [--as-started] [--click TITLE] PROGRAM...: starts each demo
// program in turn, waits for its main window (its largest shown window
// without owner, once the program waits for input), presses Alt+F4 through
// SendInput as a person would and waits for the program to end. Exit code 0
// when every one ended; a line per program that did not.
// --as-started: the keys go to whatever window the program made active (it is
// not brought to the front first). --click TITLE: the middle of the program's
// shown window of that title (a floating toolbar, say) is clicked first.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "../TestEnvironment.h"
#include "StartedProgram.h"

namespace {

struct Search {
    DWORD pid;
    HWND found;
    LONG area;
};

struct Options {
    bool asStarted = false;
    std::wstring clickTitle;
};

struct TitleSearch {
    DWORD pid;
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK TakeTitled(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<TitleSearch*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    wchar_t text[128] = {};
    ::GetWindowTextW(hwnd, text, 128);
    if (pid == search->pid && ::IsWindowVisible(hwnd) && std::wcscmp(text, search->title) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// A left click at the middle of the window, through SendInput.
void ClickMiddleOf(HWND hwnd)
{
    RECT rect;
    ::GetWindowRect(hwnd, &rect);
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs)
        input.type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[0].mi.dx = ::MulDiv((rect.left + rect.right) / 2, 65535, w - 1);
    inputs[0].mi.dy = ::MulDiv((rect.top + rect.bottom) / 2, 65535, h - 1);
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(3, inputs, sizeof(INPUT));
    ::Sleep(0);
}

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
    const ULONGLONG deadline = ::GetTickCount64() + ScaledWaitMs(15000);
    while (!search.found && ::GetTickCount64() < deadline) {
        if (::WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            return nullptr;
        ::EnumWindows(TakeLargest, reinterpret_cast<LPARAM>(&search));
    }
    // The program has made all its windows once it waits for input.
    ::WaitForInputIdle(process.hProcess, ScaledWaitMs(15000));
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
bool EndsOnAltF4(const std::wstring& program, const Options& options)
{
    PROCESS_INFORMATION process{};
    if (!StartProgram(program, process)) {
        std::printf("%ls: does not start\n", program.c_str());
        return false;
    }
    bool ended = false;
    if (HWND main = MainWindowOf(process)) {
        if (!options.asStarted)
            ::SetForegroundWindow(main);
        if (!options.clickTitle.empty()) {
            TitleSearch search{process.dwProcessId, options.clickTitle.c_str(), nullptr};
            ::EnumWindows(TakeTitled, reinterpret_cast<LPARAM>(&search));
            if (!search.found) {
                std::printf("%ls: shows no window \"%ls\"\n", program.c_str(), options.clickTitle.c_str());
            } else {
                ClickMiddleOf(search.found);
                ::WaitForInputIdle(process.hProcess, ScaledWaitMs(15000));
            }
        }
        PressAltF4();
        ended = ::WaitForSingleObject(process.hProcess, ScaledWaitMs(15000)) == WAIT_OBJECT_0;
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
    int failures = 0, programs = 0;
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--as-started") == 0) {
            options.asStarted = true;
            continue;
        }
        if (std::wcscmp(argv[i], L"--click") == 0 && i + 1 < argc) {
            options.clickTitle = argv[++i];
            continue;
        }
        ++programs;
        const bool ended = EndsOnAltF4(WindowsPath(argv[i]), options);
        failures += ended ? 0 : 1;
        if (ended)
            std::printf("%ls: ended on Alt+F4\n", argv[i]);
    }
    std::printf("%d of %d programs ended on Alt+F4\n", programs - failures, programs);
    return failures == 0 ? 0 : 1;
}
