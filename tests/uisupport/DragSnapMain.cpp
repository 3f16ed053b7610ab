// gwdragsnap OUT_PREFIX FROMX,FROMY TOX,TOY PROGRAM [ARGS...]: starts a Windows
// program, waits until its first top-level window has painted, drags the real
// mouse (SendInput, from this other process) between two points given
// relative to that window's top-left corner, and copies the whole screen
// twice: as the drop left it (OUT_PREFIX-dropped.png) and once every window of
// the program has been repainted (OUT_PREFIX-repainted.png). Where the two
// differ, the drop left the screen unpainted or painted wrong.
#include "CapturedProgram.h"

#include <shellapi.h>

#include <cstdio>

namespace {

BOOL CALLBACK RepaintOne(HWND hwnd, LPARAM param)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid == static_cast<DWORD>(param) && ::IsWindowVisible(hwnd))
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return TRUE;
}

bool ParsePoint(const wchar_t* text, POINT& point)
{
    return swscanf(text, L"%ld,%ld", &point.x, &point.y) == 2;
}

// Each step waits until the system has taken it and the program has handled
// what it caused.
bool MoveTo(HWND hwnd, POINT to)
{
    uitest::SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, to);
    const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(3000);
    POINT now{};
    while (::GetCursorPos(&now) && (now.x != to.x || now.y != to.y) && ::GetTickCount64() < deadline)
        ::Sleep(10);
    capture::Sync(hwnd);
    return now.x == to.x && now.y == to.y;
}

bool Button(HWND hwnd, bool down)
{
    uitest::SendMouseInput(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(3000);
    bool taken = false;
    while (!(taken = (((::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) == down)) && ::GetTickCount64() < deadline)
        ::Sleep(10);
    capture::Sync(hwnd);
    return taken;
}

int Drive(HWND hwnd, DWORD pid, POINT from, POINT to, const std::wstring& prefix)
{
    ::SetForegroundWindow(hwnd);
    capture::Sync(hwnd);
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
    const RECT screen = { 0, 0, dropped.Width(), dropped.Height() };
    if (!capture::CopySettledPicture(hwnd, screen, dropped))
        return 5;
    ::EnumWindows(RepaintOne, static_cast<LPARAM>(pid));
    if (!capture::CopySettledPicture(hwnd, screen, repainted))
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
    PROCESS_INFORMATION process{};
    if (!capture::Start(argv, argc, 4, process)) {
        fwprintf(stderr, L"gwdragsnap: cannot start %ls (error %lu)\n", argv[4], ::GetLastError());
        return 3;
    }
    HWND hwnd = capture::WaitForMainWindow(process);
    int status = 4;
    if (!hwnd)
        fwprintf(stderr, L"gwdragsnap: %ls showed no window\n", argv[4]);
    else
        status = Drive(hwnd, process.dwProcessId, from, to, argv[1]);
    capture::Finish(process, hwnd);
    ::LocalFree(argv);
    return status;
}
