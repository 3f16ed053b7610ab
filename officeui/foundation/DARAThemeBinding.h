// The visual-styles binding under every look: uxtheme bound by name, one
// theme handle for each of twenty window classes, and the themed drawing of
// standard controls. Every drawing operation answers whether it drew, so
// that the caller can fall back to its classic drawing.
#pragma once

#include "classlib/Afx.h"

#include <uxtheme.h>

class CDARAThemeBinding : public CObject {
public:
    CDARAThemeBinding();
    ~CDARAThemeBinding() override;

    virtual BOOL DrawPushButton(CDC* pDC, CRect rect, CWnd* pButton, UINT uiState);
    virtual BOOL DrawStatusBarProgress(CDC* pDC, CWnd* pStatusBar, CRect rectProgress, int nProgressTotal,
                                       int nProgressCurr, COLORREF clrBar, COLORREF clrProgressBarDest,
                                       COLORREF clrProgressText, BOOL bProgressText);
    virtual BOOL DrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted);
    virtual BOOL DrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted);
    virtual BOOL FillRebarPane(CDC* pDC, CWnd* pBar, CRect rectClient);
    virtual BOOL DrawCheckBox(CDC* pDC, CRect rect, BOOL bHighlighted, int nState, BOOL bEnabled, BOOL bPressed);
    virtual BOOL DrawRadioButton(CDC* pDC, CRect rect, BOOL bHighlighted, BOOL bChecked, BOOL bEnabled,
                                 BOOL bPressed);
    // -1 no theme information, 0 another scheme, 1 "normalcolor", 2
    // "homestead", 3 "metallic".
    virtual int GetSystemColorScheme();

    void ReopenThemes();
    void CloseThemes();

    HTHEME m_hThemeWindow = nullptr;
    HTHEME m_hThemeToolBar = nullptr;
    HTHEME m_hThemeRebar = nullptr;
    HTHEME m_hThemeButton = nullptr;
    HTHEME m_hThemeStatusBar = nullptr;
    HTHEME m_hThemeComboBox = nullptr;
    HTHEME m_hThemeProgress = nullptr;
    HTHEME m_hThemeHeader = nullptr;
    HTHEME m_hThemeScrollBar = nullptr;
    HTHEME m_hThemeExplorerBar = nullptr;
    HTHEME m_hThemeTreeView = nullptr;
    HTHEME m_hThemeStartPanel = nullptr;
    HTHEME m_hThemeTaskBand = nullptr;
    HTHEME m_hThemeTaskBar = nullptr;
    HTHEME m_hThemeSpin = nullptr;
    HTHEME m_hThemeTab = nullptr;
    HTHEME m_hThemeToolTip = nullptr;
    HTHEME m_hThemeTrackBar = nullptr;
    HTHEME m_hThemeMenu = nullptr;
    HTHEME m_hThemeNavigation = nullptr;

    HMODULE m_hUxTheme = nullptr;

    typedef HTHEME(WINAPI* PFN_OpenThemeData)(HWND, LPCWSTR);
    typedef HRESULT(WINAPI* PFN_CloseThemeData)(HTHEME);
    typedef HRESULT(WINAPI* PFN_DrawThemeBackground)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    typedef HRESULT(WINAPI* PFN_GetThemeColor)(HTHEME, int, int, int, COLORREF*);
    typedef COLORREF(WINAPI* PFN_GetThemeSysColor)(HTHEME, int);
    typedef HRESULT(WINAPI* PFN_GetCurrentThemeName)(LPWSTR, int, LPWSTR, int, LPWSTR, int);
    typedef HTHEME(WINAPI* PFN_GetWindowTheme)(HWND);

    PFN_OpenThemeData m_pfnOpenThemeData = nullptr;
    PFN_CloseThemeData m_pfnCloseThemeData = nullptr;
    PFN_DrawThemeBackground m_pfnDrawThemeBackground = nullptr;
    PFN_GetThemeColor m_pfnGetThemeColor = nullptr;
    PFN_GetThemeSysColor m_pfnGetThemeSysColor = nullptr;
    PFN_GetCurrentThemeName m_pfnGetCurrentThemeName = nullptr;
    PFN_GetWindowTheme m_pfnGetWindowTheme = nullptr;

protected:
    // The part of a progress bar that is done: clamped to the range and
    // scaled without overflow.
    static int ProgressDoneRight(int left, int width, int position, int range);
    // The progress text's percentage, truncated as the bar's own text is:
    // 2 of 3 is 66.
    static int ProgressPercent(int position, int range);
};
