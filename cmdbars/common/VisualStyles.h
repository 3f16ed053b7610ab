// One visual-styles theme handle, with the visual-styles library reached
// through entry points looked up by name: where the library is missing every
// request fails softly and callers draw their classic look.
#pragma once

#include "classlib/Afx.h"

#include <uxtheme.h>

class CTKPVisualStyles {
public:
    CTKPVisualStyles() = default;
    virtual ~CTKPVisualStyles();
    CTKPVisualStyles(const CTKPVisualStyles&) = delete;
    CTKPVisualStyles& operator=(const CTKPVisualStyles&) = delete;

    // Closes the handle held, then opens the class list's data (null when
    // that fails or the library is missing).
    void OpenThemeData(HWND hwnd, LPCWSTR classList);
    void CloseThemeData();
    HTHEME GetHandle() const { return m_hTheme; }

    HRESULT DrawThemeBackground(HDC hdc, int part, int state, const RECT* rect, const RECT* clip);
    HRESULT GetThemeColor(int part, int state, int property, COLORREF* color);
    // Answered through the class library's theme seam, so tests can pose as
    // any style and scheme.
    static HRESULT GetCurrentThemeName(LPWSTR file, int fileChars, LPWSTR color, int colorChars, LPWSTR size,
                                       int sizeChars);
    // False without a handle.
    BOOL IsAppThemed() const;
    static BOOL IsThemeActive();
    // Themed drawing needs the library, an active theme and comctl32 6.
    static BOOL IsThemingActive();
    static BOOL IsThemingActive(BOOL themeActive, DWORD comctlVersion);
    // major * 65536 + minor from the module's DllGetVersion; 0 when missing.
    static DWORD GetDllVersion(HMODULE module);
    static DWORD GetComCtlVersion();

private:
    HTHEME m_hTheme = nullptr;
};
