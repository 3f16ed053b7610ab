// gwsnap OUT.png PROGRAM [ARGS...]: starts a Windows program, waits until its
// first visible top-level window has painted, copies that window from the
// screen into a PNG and closes the program again. tools/screenshot.sh runs it
// under Xvfb.
#include "CapturedProgram.h"

#include <shellapi.h>

int main()
{
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv || argc < 3) {
        fwprintf(stderr, L"usage: gwsnap OUT.png PROGRAM [ARGS...]\n");
        return 2;
    }
    PROCESS_INFORMATION process{};
    if (!capture::Start(argv, argc, 2, process)) {
        fwprintf(stderr, L"gwsnap: cannot start %ls (error %lu)\n", argv[2], ::GetLastError());
        return 3;
    }
    HWND hwnd = capture::WaitForMainWindow(process);
    int status = 0;
    if (!hwnd) {
        fwprintf(stderr, L"gwsnap: %ls showed no window\n", argv[2]);
        status = 4;
    } else {
        ::SetForegroundWindow(hwnd);
        capture::Sync(hwnd);
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        capture::Sync(hwnd);
        RECT r;
        ::GetWindowRect(hwnd, &r);
        uitest::DibCanvas canvas(r.right - r.left, r.bottom - r.top);
        BOOL copied = capture::CopySettledPicture(hwnd, r, canvas);
        if (!copied ||
            !uitest::WritePng(argv[1], canvas.Width(), canvas.Height(), canvas.Bits(), canvas.Width() * 4)) {
            fwprintf(stderr, L"gwsnap: cannot capture or write %ls\n", argv[1]);
            status = 5;
        } else {
            wprintf(L"%ls: %dx%d\n", argv[1], canvas.Width(), canvas.Height());
        }
    }
    capture::Finish(process, hwnd);
    ::LocalFree(argv);
    return status;
}
