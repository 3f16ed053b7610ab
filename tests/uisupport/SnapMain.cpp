// gwsnap OUT.png PROGRAM [ARGS...]: starts a Windows program, waits until its
// first visible top-level window has painted, copies that window from the
// screen into a PNG and closes the program again. tools/screenshot.sh runs it
// under Xvfb.
#include "UiHarness.h"

#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Search {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM param)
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

std::wstring Quote(const std::wstring& arg)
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

// Waits until the window's thread has handled everything sent before. A program
// still busy setting up its scene (a loaded machine can take many seconds to
// open a demo's menu before its message loop) is waited for, not taken for hung:
// a picture taken before would show the scene half made.
void Sync(HWND hwnd)
{
    DWORD_PTR ignored;
    ::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, uitest::ScaledWait(60000), &ignored);
}

bool CopyFromScreen(const RECT& r, uitest::DibCanvas& canvas)
{
    ::GdiFlush();
    HDC screen = ::GetDC(nullptr);
    BOOL copied = ::BitBlt(canvas.Dc(), 0, 0, canvas.Width(), canvas.Height(), screen, r.left, r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    ::GdiFlush();
    return copied != FALSE;
}

// Copies the window from the screen once two copies, a round trip to its thread apart, agree.
// The program paints into a surface of its own that reaches the screen when its thread next
// waits: a copy taken right after the painting has been answered can still show the picture
// before it, and on a busy machine that wait comes late.
bool CopySettledPicture(HWND hwnd, const RECT& r, uitest::DibCanvas& canvas)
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

}  // namespace

int main()
{
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv || argc < 3) {
        fwprintf(stderr, L"usage: gwsnap OUT.png PROGRAM [ARGS...]\n");
        return 2;
    }
    std::wstring commandLine;
    for (int i = 2; i < argc; ++i)
        commandLine += (i > 2 ? L" " : L"") + Quote(argv[i]);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        fwprintf(stderr, L"gwsnap: cannot start %ls (error %lu)\n", argv[2], ::GetLastError());
        return 3;
    }
    ::WaitForInputIdle(process.hProcess, uitest::ScaledWait(20000));

    Search search = { process.dwProcessId, nullptr };
    const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(20000);
    while (!search.found && ::GetTickCount64() < deadline) {
        ::EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
        if (!search.found && ::WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            break;
    }
    int status = 0;
    if (!search.found) {
        fwprintf(stderr, L"gwsnap: %ls showed no window\n", argv[2]);
        status = 4;
    } else {
        HWND hwnd = search.found;
        ::SetForegroundWindow(hwnd);
        Sync(hwnd);
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sync(hwnd);
        RECT r;
        ::GetWindowRect(hwnd, &r);
        uitest::DibCanvas canvas(r.right - r.left, r.bottom - r.top);
        BOOL copied = CopySettledPicture(hwnd, r, canvas);
        if (!copied ||
            !uitest::WritePng(argv[1], canvas.Width(), canvas.Height(), canvas.Bits(), canvas.Width() * 4)) {
            fwprintf(stderr, L"gwsnap: cannot capture or write %ls\n", argv[1]);
            status = 5;
        } else {
            wprintf(L"%ls: %dx%d\n", argv[1], canvas.Width(), canvas.Height());
        }
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    }
    if (::WaitForSingleObject(process.hProcess, uitest::ScaledWait(10000)) != WAIT_OBJECT_0)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ::LocalFree(argv);
    return status;
}
