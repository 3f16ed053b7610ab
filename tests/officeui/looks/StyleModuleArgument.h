// What the demos and tests that show the 2007 look's style module share:
// the module named on the command line and the selection of one of its
// styles, made with the module as the resource module, as a program does.
#pragma once

#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include <shellapi.h>

#include <cwchar>

// Selects a style of the style module; FALSE when the module lacks it.
inline BOOL SelectStyleFromModule(HINSTANCE hModule, int nStyle)
{
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(hModule);
    const BOOL chosen = CDARAVisualManager2007::SetStyle(nStyle);
    AfxSetResourceHandle(previous);
    return chosen;
}

// "--styles MODULE [--style N]": the module, loaded (null without the
// argument), and N in *pStyle when given.
inline HINSTANCE StyleModuleFromCommandLine(int* pStyle = nullptr)
{
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    HINSTANCE module = nullptr;
    for (int i = 1; argv && i + 1 < argc; ++i) {
        if (::lstrcmpW(argv[i], L"--styles") == 0)
            module = ::LoadLibraryW(argv[i + 1]);
        else if (pStyle && ::lstrcmpW(argv[i], L"--style") == 0)
            *pStyle = (int)std::wcstol(argv[i + 1], nullptr, 10);
    }
    if (argv)
        ::LocalFree(argv);
    return module;
}
