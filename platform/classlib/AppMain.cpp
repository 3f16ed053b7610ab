// Entry point of programs built on the class library: runs the one
// application object.
#include "classlib/WinApp.h"

namespace {

// The command line after the program's name, as WinMain's would be.
LPWSTR ArgumentsOf(LPWSTR commandLine)
{
    LPWSTR p = commandLine;
    if (*p == L'"') {
        for (++p; *p && *p != L'"'; ++p) {}
        if (*p)
            ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t')
            ++p;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int showCommand)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    AfxWinInit(instance, previous, ArgumentsOf(::GetCommandLineW()), showCommand);
    if (!app->InitApplication() || !app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}
