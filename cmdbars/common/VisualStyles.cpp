#include "cmdbars/common/VisualStyles.h"

#include "classlib/ThemeSeam.h"

#include <shlwapi.h>

namespace {

// The library stays loaded for the process; entry points are looked up on
// first use.
HMODULE ThemeLibrary()
{
    static HMODULE module = ::LoadLibraryW(L"UxTheme.dll");
    return module;
}

template <class Fn>
Fn ThemeEntry(const char* name)
{
    HMODULE module = ThemeLibrary();
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

}  // namespace

CTKPVisualStyles::~CTKPVisualStyles()
{
    CloseThemeData();
}

void CTKPVisualStyles::OpenThemeData(HWND hwnd, LPCWSTR classList)
{
    CloseThemeData();
    static auto open = ThemeEntry<HTHEME(WINAPI*)(HWND, LPCWSTR)>("OpenThemeData");
    if (open)
        m_hTheme = open(hwnd, classList);
}

void CTKPVisualStyles::CloseThemeData()
{
    static auto close = ThemeEntry<HRESULT(WINAPI*)(HTHEME)>("CloseThemeData");
    if (m_hTheme && close)
        close(m_hTheme);
    m_hTheme = nullptr;
}

HRESULT CTKPVisualStyles::DrawThemeBackground(HDC hdc, int part, int state, const RECT* rect, const RECT* clip)
{
    static auto draw =
        ThemeEntry<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*)>("DrawThemeBackground");
    if (!draw || !m_hTheme)
        return E_FAIL;
    return draw(m_hTheme, hdc, part, state, rect, clip);
}

HRESULT CTKPVisualStyles::GetThemeColor(int part, int state, int property, COLORREF* color)
{
    static auto get = ThemeEntry<HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*)>("GetThemeColor");
    if (!get || !m_hTheme)
        return E_FAIL;
    return get(m_hTheme, part, state, property, color);
}

HRESULT CTKPVisualStyles::GetCurrentThemeName(LPWSTR file, int fileChars, LPWSTR color, int colorChars, LPWSTR size,
                                              int sizeChars)
{
    return GwGetThemeSeam()->GetCurrentThemeName(file, fileChars, color, colorChars, size, sizeChars);
}

BOOL CTKPVisualStyles::IsAppThemed() const
{
    return m_hTheme && GwGetThemeSeam()->IsAppThemed();
}

BOOL CTKPVisualStyles::IsThemeActive()
{
    return GwGetThemeSeam()->IsAppThemed();
}

BOOL CTKPVisualStyles::IsThemingActive(BOOL themeActive, DWORD comctlVersion)
{
    return themeActive && HIWORD(comctlVersion) >= 6;
}

BOOL CTKPVisualStyles::IsThemingActive()
{
    return IsThemingActive(IsThemeActive(), GetComCtlVersion());
}

DWORD CTKPVisualStyles::GetDllVersion(HMODULE module)
{
    auto get = module ? reinterpret_cast<DLLGETVERSIONPROC>(
                            reinterpret_cast<void*>(::GetProcAddress(module, "DllGetVersion")))
                      : nullptr;
    if (!get)
        return 0;
    DLLVERSIONINFO info = {};
    info.cbSize = sizeof(info);
    if (FAILED(get(&info)))
        return 0;
    return MAKELONG(info.dwMinorVersion, info.dwMajorVersion);
}

DWORD CTKPVisualStyles::GetComCtlVersion()
{
    static DWORD version = [] {
        HMODULE module = ::LoadLibraryW(L"comctl32.dll");
        DWORD v = GetDllVersion(module);
        if (module)
            ::FreeLibrary(module);
        return v;
    }();
    return version;
}
