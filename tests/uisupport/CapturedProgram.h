// What the capture helpers share: starting a program with arguments, finding
// its first top-level window, waiting for its thread, and copying the screen
// once what it painted has settled.
#pragma once

#include "UiHarness.h"

#include <algorithm>
#include <string>
#include <vector>

namespace capture {

inline std::wstring Quote(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    for (wchar_t c : arg) {
        if (c == L'"')
            out += L'\\';
        out += c;
    }
    return out + L"\"";
}

// Starts argv[first..] as a program with its arguments.
inline bool Start(LPWSTR* argv, int argc, int first, PROCESS_INFORMATION& process)
{
    std::wstring commandLine;
    for (int i = first; i < argc; ++i)
        commandLine += (i > first ? L" " : L"") + Quote(argv[i]);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    process = PROCESS_INFORMATION{};
    return ::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process) != FALSE;
}

struct Search {
    DWORD pid;
    HWND found;
};

inline BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    RECT r;
    if (pid == search->pid && ::IsWindowVisible(hwnd) && !::GetWindow(hwnd, GW_OWNER) && ::GetWindowRect(hwnd, &r) &&
        r.right > r.left && r.bottom > r.top) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The program's first visible top-level window without an owner, once it
// shows one; null when it shows none in time or ends.
inline HWND WaitForMainWindow(const PROCESS_INFORMATION& process)
{
    ::WaitForInputIdle(process.hProcess, uitest::ScaledWait(20000));
    Search search = { process.dwProcessId, nullptr };
    const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(20000);
    while (!search.found && ::GetTickCount64() < deadline) {
        ::EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
        if (!search.found && ::WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            break;
    }
    return search.found;
}

// Closes the program's window and waits for it to end (ends it otherwise).
inline void Finish(PROCESS_INFORMATION& process, HWND hwnd)
{
    if (hwnd)
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process.hProcess, uitest::ScaledWait(10000)) != WAIT_OBJECT_0)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

// Waits until the window's thread has handled everything sent before. A program
// still busy setting up its scene (a loaded machine can take many seconds to
// open a demo's menu before its message loop) is waited for, not taken for hung:
// a picture taken before would show the scene half made.
inline void Sync(HWND hwnd)
{
    DWORD_PTR ignored;
    ::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, uitest::ScaledWait(60000), &ignored);
}

inline bool CopyFromScreen(const RECT& r, uitest::DibCanvas& canvas)
{
    ::GdiFlush();
    HDC screen = ::GetDC(nullptr);
    BOOL copied = ::BitBlt(canvas.Dc(), 0, 0, canvas.Width(), canvas.Height(), screen, r.left, r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    ::GdiFlush();
    return copied != FALSE;
}

// Copies the screen rectangle once two copies, a round trip to the window's thread apart,
// agree. The program paints into a surface of its own that reaches the screen when its thread
// next waits: a copy taken right after the painting has been answered can still show the
// picture before it, and on a busy machine that wait comes late.
inline bool CopySettledPicture(HWND hwnd, const RECT& r, uitest::DibCanvas& canvas)
{
    if (!CopyFromScreen(r, canvas))
        return false;
    const size_t pixels = static_cast<size_t>(canvas.Width()) * canvas.Height();
    std::vector<uint32_t> previous(canvas.Bits(), canvas.Bits() + pixels);
    for (int attempt = 0; attempt < 40; ++attempt) {
        Sync(hwnd);
        ::Sleep(100);
        if (!CopyFromScreen(r, canvas))
            return false;
        if (std::equal(previous.begin(), previous.end(), canvas.Bits()))
            return true;
        previous.assign(canvas.Bits(), canvas.Bits() + pixels);
    }
    return true;  // still changing (an animation): the last copy
}

}  // namespace capture
