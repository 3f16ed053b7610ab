// gwdragsnap OUT_PREFIX FROMX,FROMY TOX,TOY PROGRAM [ARGS...]: starts a Windows
// program, waits until its first top-level window has painted, drags the real
// mouse (SendInput, from this other process) between two points given
// relative to that window's top-left corner, and copies the whole screen
// twice: as the drop left it (OUT_PREFIX-dropped.png) and once every window of
// the program has been repainted (OUT_PREFIX-repainted.png). Where the two
// differ, the drop left the screen unpainted or painted wrong.
#include "UiHarness.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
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

BOOL CALLBACK RepaintOne(HWND hwnd, LPARAM param)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid == static_cast<DWORD>(param) && ::IsWindowVisible(hwnd))
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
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

void Sync(HWND hwnd)
{
    DWORD_PTR ignored;
    ::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, uitest::ScaledWait(60000), &ignored);
}

bool ParsePoint(const wchar_t* text, POINT& point)
{
    return swscanf(text, L"%ld,%ld", &point.x, &point.y) == 2;
}

void SendMouse(DWORD flags, POINT at = POINT())
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
        input.mi.dx = ::MulDiv(at.x, 65535, w - 1);
        input.mi.dy = ::MulDiv(at.y, 65535, h - 1);
    }
    ::SendInput(1, &input, sizeof(input));
}

// Each step waits until the system has taken it and the program has handled
// what it caused.
bool MoveTo(HWND hwnd, POINT to)
{
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, to);
    const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(3000);
    POINT now{};
    while (::GetCursorPos(&now) && (now.x != to.x || now.y != to.y) && ::GetTickCount64() < deadline)
        ::Sleep(10);
    Sync(hwnd);
    return now.x == to.x && now.y == to.y;
}

bool Button(HWND hwnd, bool down)
{
    SendMouse(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(3000);
    bool taken = false;
    while (!(taken = (((::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) == down)) && ::GetTickCount64() < deadline)
        ::Sleep(10);
    Sync(hwnd);
    return taken;
}

bool CopyScreen(uitest::DibCanvas& canvas)
{
    ::GdiFlush();
    HDC screen = ::GetDC(nullptr);
    BOOL copied = ::BitBlt(canvas.Dc(), 0, 0, canvas.Width(), canvas.Height(), screen, 0, 0, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    ::GdiFlush();
    return copied != FALSE;
}

// The screen once two copies, a round trip to the program apart, agree: what
// the program painted reaches the screen when its thread next waits.
bool CopySettledScreen(HWND hwnd, uitest::DibCanvas& canvas)
{
    if (!CopyScreen(canvas))
        return false;
    const size_t pixels = static_cast<size_t>(canvas.Width()) * canvas.Height();
    std::vector<uint32_t> previous(canvas.Bits(), canvas.Bits() + pixels);
    for (int attempt = 0; attempt < 40; ++attempt) {
        Sync(hwnd);
        ::Sleep(100);
        if (!CopyScreen(canvas))
            return false;
        if (std::equal(previous.begin(), previous.end(), canvas.Bits()))
            return true;
        previous.assign(canvas.Bits(), canvas.Bits() + pixels);
    }
    return true;
}

int Drive(HWND hwnd, DWORD pid, POINT from, POINT to, const std::wstring& prefix)
{
    ::SetForegroundWindow(hwnd);
    Sync(hwnd);
    RECT r;
    ::GetWindowRect(hwnd, &r);
    from.x += r.left, from.y += r.top, to.x += r.left, to.y += r.top;
    const int steps = 10;
    bool moved = MoveTo(hwnd, from) && Button(hwnd, true);
    for (int i = 1; moved && i <= steps; ++i)
        moved = MoveTo(hwnd, POINT{ from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps });
    moved = Button(hwnd, false) && moved;
    if (!moved) {
        fwprintf(stderr, L"gwdragsnap: the mouse did not follow\n");
        return 6;
    }
    uitest::DibCanvas dropped(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    uitest::DibCanvas repainted(dropped.Width(), dropped.Height());
    if (!CopySettledScreen(hwnd, dropped))
        return 5;
    ::EnumWindows(RepaintOne, static_cast<LPARAM>(pid));
    if (!CopySettledScreen(hwnd, repainted))
        return 5;
    for (auto* shot : { &dropped, &repainted }) {
        const std::wstring path = prefix + (shot == &dropped ? L"-dropped.png" : L"-repainted.png");
        if (!uitest::WritePng(path, shot->Width(), shot->Height(), shot->Bits(), shot->Width() * 4)) {
            fwprintf(stderr, L"gwdragsnap: cannot write %ls\n", path.c_str());
            return 5;
        }
        wprintf(L"%ls: %dx%d\n", path.c_str(), shot->Width(), shot->Height());
    }
    return 0;
}

}  // namespace

int main()
{
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    POINT from{}, to{};
    if (!argv || argc < 5 || !ParsePoint(argv[2], from) || !ParsePoint(argv[3], to)) {
        fwprintf(stderr, L"usage: gwdragsnap OUT_PREFIX FROMX,FROMY TOX,TOY PROGRAM [ARGS...]\n");
        return 2;
    }
    std::wstring commandLine;
    for (int i = 4; i < argc; ++i)
        commandLine += (i > 4 ? L" " : L"") + Quote(argv[i]);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        fwprintf(stderr, L"gwdragsnap: cannot start %ls (error %lu)\n", argv[4], ::GetLastError());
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
    int status = 4;
    if (!search.found) {
        fwprintf(stderr, L"gwdragsnap: %ls showed no window\n", argv[4]);
    } else {
        status = Drive(search.found, process.dwProcessId, from, to, argv[1]);
        ::PostMessageW(search.found, WM_CLOSE, 0, 0);
    }
    if (::WaitForSingleObject(process.hProcess, uitest::ScaledWait(10000)) != WAIT_OBJECT_0)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ::LocalFree(argv);
    return status;
}
