/*
 * Answers queries about colours, display and theme from Windows, through virtual methods that an
 * installed source can replace. Callers reach the source in force through Current, which falls
 * back on the built-in g_system. SetCurrent stores a bare pointer and takes no ownership, so a
 * source must live for as long as it is installed.
 */
#include "cmdbars/common/SystemSource.h"

#include "cmdbars/common/VisualStyles.h"

#include <vssym32.h>

namespace {

CTKPSystemSource g_system;
CTKPSystemSource* g_installed = nullptr;

}  // namespace

COLORREF CTKPSystemSource::GetSysColor(int index)
{
    return ::GetSysColor(index);
}

int CTKPSystemSource::GetBitsPerPixel(HDC dc)
{
    if (dc)
        return ::GetDeviceCaps(dc, BITSPIXEL);
    HWND desktop = ::GetDesktopWindow();
    HDC hdc = ::GetDC(desktop);
    if (!hdc)
        return 0;
    int bits = ::GetDeviceCaps(hdc, BITSPIXEL);
    ::ReleaseDC(desktop, hdc);
    return bits;
}

bool CTKPSystemSource::GetThemeNames(std::wstring& file, std::wstring& color)
{
    if (!CTKPVisualStyles::IsThemeActive())
        return false;
    WCHAR fileName[MAX_PATH] = {};
    WCHAR colorName[MAX_PATH] = {};
    if (CTKPVisualStyles::GetCurrentThemeName(fileName, MAX_PATH, colorName, MAX_PATH, nullptr, 0) != S_OK)
        return false;
    // Both names are set only after every check has passed, so a false result leaves the caller's
    // strings alone.
    file = fileName;
    color = colorName;
    return true;
}

bool CTKPSystemSource::GetTreeViewBorderColor(COLORREF& color)
{
    CTKPVisualStyles styles;
    styles.OpenThemeData(nullptr, L"TREEVIEW");
    return styles.IsAppThemed() && styles.GetThemeColor(0, 0, TMT_BORDERCOLOR, &color) == S_OK;
}

DWORD CTKPSystemSource::GetTickCount()
{
    return ::GetTickCount();
}

bool CTKPSystemSource::HasMainWindow()
{
    if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd)
        return true;
    return AfxGetMainWnd() != nullptr;
}

CTKPSystemSource* CTKPSystemSource::Current()
{
    return g_installed ? g_installed : &g_system;
}

CTKPSystemSource* CTKPSystemSource::SetCurrent(CTKPSystemSource* source)
{
    // The result is null when nothing was installed; passing it back to SetCurrent restores the
    // earlier state either way.
    CTKPSystemSource* old = g_installed;
    g_installed = source;
    return old;
}
