/*
 * Routes theme questions through one replaceable object. By default that is a static object which
 * looks up the system functions on each call and answers "not themed" or "not composited" when
 * they cannot be found. A caller may install another object, such as the fixed-answer one
 * implemented at the end.
 */
#include "classlib/ThemeSeam.h"

namespace {

// uxtheme and dwmapi are bound at run time: either may be missing.
template <class Fn>
Fn Bind(LPCWSTR dll, const char* name)
{
    // A module already loaded is reused; one loaded here is never freed, so the returned function
    // pointer stays valid.
    HMODULE module = ::GetModuleHandleW(dll);
    if (!module)
        module = ::LoadLibraryW(dll);
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

void Copy(LPWSTR to, int chars, LPCWSTR from)
{
    if (to && chars > 0)
        lstrcpynW(to, from, chars);
}

class SystemTheme : public GwThemeSeam {
public:
    BOOL IsAppThemed() override
    {
        auto fn = Bind<BOOL(WINAPI*)()>(L"uxtheme.dll", "IsAppThemed");
        return fn ? fn() : FALSE;
    }
    BOOL IsThemeActive() override
    {
        auto fn = Bind<BOOL(WINAPI*)()>(L"uxtheme.dll", "IsThemeActive");
        return fn ? fn() : FALSE;
    }
    HRESULT GetCurrentThemeName(LPWSTR file, int fileChars, LPWSTR color, int colorChars, LPWSTR size,
                                int sizeChars) override
    {
        using Fn = HRESULT(WINAPI*)(LPWSTR, int, LPWSTR, int, LPWSTR, int);
        auto fn = Bind<Fn>(L"uxtheme.dll", "GetCurrentThemeName");
        return fn ? fn(file, fileChars, color, colorChars, size, sizeChars) : E_FAIL;
    }
    BOOL IsCompositionEnabled() override
    {
        auto fn = Bind<HRESULT(WINAPI*)(BOOL*)>(L"dwmapi.dll", "DwmIsCompositionEnabled");
        BOOL enabled = FALSE;
        // A missing function or a failed call both count as composition being off.
        return fn && SUCCEEDED(fn(&enabled)) && enabled;
    }
};

SystemTheme g_system;
GwThemeSeam* themeSeamG_seam = nullptr;

}  // namespace

GwThemeSeam* GwGetThemeSeam()
{
    return themeSeamG_seam ? themeSeamG_seam : &g_system;
}

GwThemeSeam* GwSetThemeSeam(GwThemeSeam* seam)
{
    // The seam is not owned and must outlive its use. Passing the returned value back restores the
    // former state, null included.
    GwThemeSeam* old = themeSeamG_seam;
    themeSeamG_seam = seam;
    return old;
}

GwFixedTheme::GwFixedTheme(bool themed, LPCWSTR file, LPCWSTR color, LPCWSTR size, bool composition)
    : m_themed(themed), m_composition(composition)
{
    // Longer names are cut to fit, terminator included.
    lstrcpynW(m_file, file ? file : L"", MAX_PATH);
    lstrcpynW(m_color, color ? color : L"", 64);
    lstrcpynW(m_size, size ? size : L"", 64);
}

HRESULT GwFixedTheme::GetCurrentThemeName(LPWSTR file, int fileChars, LPWSTR color, int colorChars, LPWSTR size,
                                          int sizeChars)
{
    // The caller's buffers stay untouched in this case.
    if (!m_themed)
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);  // what uxtheme answers when unthemed
    Copy(file, fileChars, m_file);
    Copy(color, colorChars, m_color);
    Copy(size, sizeChars, m_size);
    return S_OK;
}
