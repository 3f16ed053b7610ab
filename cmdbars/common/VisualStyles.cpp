/*
 * Reaches the visual-styles library through entry points found by name, so a missing library or
 * function becomes a failure result instead of a load error. An instance holds one theme handle,
 * which OpenThemeData replaces and the destructor closes; drawing and colour requests give E_FAIL
 * while it is null. Questions about the current theme go to the class library's theme seam, but
 * only where the theme library has loaded. The module handle, the entry table and the comctl32
 * version are shared by all instances.
 */
#include "cmdbars/common/VisualStyles.h"

#include "classlib/ThemeSeam.h"

#include <shlwapi.h>

namespace {

// The library stays loaded for the process; null where it does not exist.
HMODULE ThemeLibrary()
{
    static HMODULE module = ::LoadLibraryW(L"UxTheme.dll");
    return module;
}

// Entry points looked up by name on first use; an entry stays empty while
// the library or the entry point is missing.
enum ThemeEntryId { ENTRY_OPEN, ENTRY_CLOSE, ENTRY_DRAW_BACKGROUND, ENTRY_GET_COLOR, ENTRY_COUNT };
// The order must match ThemeEntryId, whose values index both this table and g_entries.
const char* const kEntryNames[ENTRY_COUNT] = {"OpenThemeData", "CloseThemeData", "DrawThemeBackground",
                                              "GetThemeColor"};
FARPROC g_entries[ENTRY_COUNT] = {};

template <class Fn>
Fn ThemeEntry(ThemeEntryId id)
{
    // A found address is kept, but a failed lookup is not remembered and is tried again at the
    // next call.
    if (!g_entries[id] && ThemeLibrary())
        g_entries[id] = ::GetProcAddress(ThemeLibrary(), kEntryNames[id]);
    // The cast checks nothing, so Fn must have the exact signature and calling convention of the
    // entry that id names.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(g_entries[id]));
}

// Whatever goes wrong inside the lookup or the library's call stays here:
// the caller gets the failure answer and draws its classic look.
template <class Result, class Call>
Result Guarded(Result failure, Call call)
{
    try {
        return call();
    } catch (...) {
        return failure;
    }
}

}  // namespace

CTKPVisualStyles::~CTKPVisualStyles()
{
    CloseThemeData();
}

void CTKPVisualStyles::OpenThemeData(HWND hwnd, LPCWSTR classList)
{
    // The old handle goes first, so a failed open leaves null and not the data of the previous
    // class list.
    CloseThemeData();
    m_hTheme = Guarded<HTHEME>(nullptr, [&]() -> HTHEME {
        auto open = ThemeEntry<HTHEME(WINAPI*)(HWND, LPCWSTR)>(ENTRY_OPEN);
        return open ? open(hwnd, classList) : nullptr;
    });
}

void CTKPVisualStyles::CloseThemeData()
{
    if (m_hTheme) {
        Guarded<HRESULT>(E_FAIL, [&]() -> HRESULT {
            auto close = ThemeEntry<HRESULT(WINAPI*)(HTHEME)>(ENTRY_CLOSE);
            return close ? close(m_hTheme) : E_FAIL;
        });
    }
    // Cleared even when the close fails or has no entry point, so a second call, such as the
    // destructor's, does nothing.
    m_hTheme = nullptr;
}

HRESULT CTKPVisualStyles::DrawThemeBackground(HDC hdc, int part, int state, const RECT* rect, const RECT* clip)
{
    return Guarded<HRESULT>(E_FAIL, [&]() -> HRESULT {
        auto draw = ThemeEntry<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*)>(
            ENTRY_DRAW_BACKGROUND);
        return draw && m_hTheme ? draw(m_hTheme, hdc, part, state, rect, clip) : E_FAIL;
    });
}

HRESULT CTKPVisualStyles::GetThemeColor(int part, int state, int property, COLORREF* color)
{
    return Guarded<HRESULT>(E_FAIL, [&]() -> HRESULT {
        auto get = ThemeEntry<HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*)>(ENTRY_GET_COLOR);
        return get && m_hTheme ? get(m_hTheme, part, state, property, color) : E_FAIL;
    });
}

HRESULT CTKPVisualStyles::GetCurrentThemeName(LPWSTR file, int fileChars, LPWSTR color, int colorChars, LPWSTR size,
                                              int sizeChars)
{
    if (!ThemeLibrary())
        return E_FAIL;
    return Guarded<HRESULT>(E_FAIL, [&]() {
        return GwGetThemeSeam()->GetCurrentThemeName(file, fileChars, color, colorChars, size, sizeChars);
    });
}

BOOL CTKPVisualStyles::IsAppThemed() const
{
    if (!m_hTheme || !ThemeLibrary())
        return FALSE;
    return Guarded<BOOL>(FALSE, [] { return GwGetThemeSeam()->IsAppThemed(); });
}

BOOL CTKPVisualStyles::IsThemeActive()
{
    if (!ThemeLibrary())
        return FALSE;
    return Guarded<BOOL>(FALSE, [] { return GwGetThemeSeam()->IsThemeActive(); });
}

BOOL CTKPVisualStyles::IsThemingActive(BOOL themeActive, DWORD comctlVersion)
{
    // The major version sits in the high word: 6.0 arrives as 0x60000 and passes, 5.82 as 0x50052
    // and does not.
    return themeActive && HIWORD(comctlVersion) >= 6;
}

BOOL CTKPVisualStyles::IsThemingActive()
{
    return ThemeLibrary() && IsThemingActive(IsThemeActive(), GetComCtlVersion());
}

DWORD CTKPVisualStyles::GetDllVersion(HMODULE module)
{
    auto get = module ? reinterpret_cast<DLLGETVERSIONPROC>(
                            reinterpret_cast<void*>(::GetProcAddress(module, "DllGetVersion")))
                      : nullptr;
    if (!get)
        return 0;
    DLLVERSIONINFO info = {};
    // DllGetVersion reads cbSize to learn which structure it was given, so it must be set before
    // the call.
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
        // Gives back only the reference taken above, so a comctl32 that the process already uses
        // stays loaded.
        if (module)
            ::FreeLibrary(module);
        return v;
    }();
    return version;
}

namespace {

// The theme library and comctl32's version are facts of the start-up.
[[maybe_unused]] const HMODULE s_themeLibraryLoaded = ThemeLibrary();
// Running the call here fills its function-local static, so later callers only get the stored
// number.
[[maybe_unused]] const DWORD s_comctlVersionRead = CTKPVisualStyles::GetComCtlVersion();

}  // namespace
