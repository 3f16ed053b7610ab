// The Office-style library's global data: system colours with the shared
// brushes and pens, the library fonts and text metrics, facts about the
// system and the display, the desktop work area, and the optional system
// entry points only newer systems offer. One object, built with the
// program's statics before the application's own start-up code runs (a
// static of another file that reads it earlier builds it through
// DARAGlobals()); every class of the library reads its fields directly.
#pragma once

#include "classlib/Afx.h"

#include <uxtheme.h>

// Raised whenever the library's colours change; the docking bars rebuild
// their cached drawing object when they see it and clear it.
extern BOOL g_bBarColorsChanged;
// Counts those changes: an image strip rebuilds its faded and shadow copies
// when the count moved since it made them.
extern int g_nBarColorsVersion;

// Id of the library's own hand cursor (used on old systems without IDC_HAND).
constexpr UINT DARA_IDC_HAND = 16919;

class CDARAGlobals {
public:
    CDARAGlobals();
    ~CDARAGlobals();
    CDARAGlobals(const CDARAGlobals&) = delete;
    CDARAGlobals& operator=(const CDARAGlobals&) = delete;

    BOOL m_bUseSystemFont = FALSE;

    HBRUSH m_hbrSysHighlight = nullptr;
    HBRUSH m_hbrSysShadow = nullptr;
    HBRUSH m_hbrSysWindow = nullptr;

    COLORREF m_clrFace = 0;
    COLORREF m_clrShadow = 0;
    COLORREF m_clrHighlight = 0;
    COLORREF m_clrButtonText = 0;
    COLORREF m_clrWindowFrame = 0;
    COLORREF m_clrDarkShadow = 0;
    COLORREF m_clrLight = 0;
    COLORREF m_clrGrayText = 0;
    COLORREF m_clrSelection = 0;
    COLORREF m_clrSelectionText = 0;
    COLORREF m_clrLinkText = 0;
    COLORREF m_clrLinkTextHot = 0;
    COLORREF m_clrBarWindow = 0;
    COLORREF m_clrBarFace = 0;
    COLORREF m_clrBarShadow = 0;
    COLORREF m_clrBarHighlight = 0;
    COLORREF m_clrBarDarkShadow = 0;
    COLORREF m_clrBarLight = 0;
    COLORREF m_clrBarText = 0;
    COLORREF m_clrWindow = 0;
    COLORREF m_clrWindowText = 0;
    COLORREF m_clrCaptionText = 0;
    COLORREF m_clrMenuText = 0;
    COLORREF m_clrActiveCaption = 0;
    COLORREF m_clrInactiveCaption = 0;
    COLORREF m_clrActiveCaptionGradient = 0;
    COLORREF m_clrInactiveCaptionGradient = 0;
    COLORREF m_clrInactiveCaptionText = 0;
    COLORREF m_clrActiveBorder = 0;
    COLORREF m_clrInactiveBorder = 0;

    CBrush m_brFace;
    CBrush m_brSelection;
    CBrush m_brLight;
    CBrush m_brDarkShadow;
    CBrush m_brActiveCaption;
    CBrush m_brInactiveCaption;
    CBrush m_brWindow;
    CBrush m_brBarFace;

    CPen m_penSelection;
    CPen m_penBarFace;
    CPen m_penBarShadow;

    // Cursor cache slots; the third is the hand cursor, the others belong
    // to the toolbar, grid, docking and control code that fills them.
    HCURSOR m_hcurStretch = nullptr;
    HCURSOR m_hcurStretchVert = nullptr;
    HCURSOR m_hcurHand = nullptr;
    HCURSOR m_hcurSizeAll = nullptr;
    HCURSOR m_hcurMoveTab = nullptr;
    HCURSOR m_hcurNoMoveTab = nullptr;
    HCURSOR m_hcurSelectRow = nullptr;
    HCURSOR m_hcurHelp = nullptr;
    HCURSOR m_hcurDrag = nullptr;
    HCURSOR m_hcurDragCopy = nullptr;

    CSize m_sizeSmallIcon;

    CFont m_fontRegular;
    CFont m_fontStatus;
    CFont m_fontBold;
    CFont m_fontDefaultGUIBold;
    CFont m_fontUnderline;
    CFont m_fontDefaultGUIUnderline;
    CFont m_fontVert;
    CFont m_fontVertCaption;
    CFont m_fontSmall;
    CFont m_fontMarlett;

    BOOL m_bIsOldNT = FALSE;
    BOOL m_bIsWin9x = FALSE;
    BOOL m_bIsVistaOrLater = FALSE;
    BOOL m_bDisableDwm = FALSE;
    int m_nBitsPerPixel = 0;
    BOOL m_bIsRemoteSession = FALSE;
    BOOL m_bIsLayeredSupported = FALSE;

    // Layout constants read by the docking and tab code.
    int m_nDragFrameThicknessFloat = 4;
    int m_nDragFrameThicknessDock = 3;
    int m_nBarSpacing = 14;  // between bars of a row and between auto-hide strips
    int m_nAutoHideStripStart = 4;  // first auto-hide strip past the corner
    int m_nCoveredMainWndClientAreaPercent = 50;
    int m_nMaxToolTipWidth = -1;

    BOOL m_bIsBlackHighContrast = FALSE;
    BOOL m_bIsWhiteHighContrast = FALSE;
    BOOL m_bUse32BitImages = TRUE;
    // The library's own dialogs (colours, image editor) take the visual
    // manager's look; off unless the application turns it on.
    BOOL m_bDialogsUseVisualManager = FALSE;
    CRect m_rectWorkArea;
    BOOL m_bMenuAnimation = FALSE;
    BOOL m_bMenuFade = FALSE;
    int m_nAutoHideTaskbarEdges = 0;  // 0x1 left, 0x2 right, 0x4 top, 0x8 bottom
    BOOL m_bIsRTL = FALSE;
    BOOL m_bAccessibilitySupport = FALSE;
    BOOL m_bInSettingsUpdate = FALSE;
    BOOL m_bShowKeyboardCues = FALSE;
    BOOL m_bSysKeyboardCues = FALSE;
    int m_nTextHeight = 0;
    int m_nTextHeightVert = 0;
    int m_nTextMargin = 0;
    int m_nTextMarginVert = 0;
    int m_nTextWidth = 0;
    int m_nTextWidthVert = 0;
    double m_dblScale = 1.0;
    BOOL m_bScaleImages = TRUE;

    HMODULE m_hUxTheme = nullptr;
    HMODULE m_hUser32 = nullptr;
    HMODULE m_hDwmApi = nullptr;

    typedef BOOL(WINAPI* PFN_SetLayeredWindowAttributes)(HWND, COLORREF, BYTE, DWORD);
    typedef BOOL(WINAPI* PFN_UpdateLayeredWindow)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*,
                                                  DWORD);
    typedef void(WINAPI* PFN_NotifyWinEvent)(DWORD, HWND, LONG, LONG);
    typedef HRESULT(WINAPI* PFN_DrawThemeParentBackground)(HWND, HDC, const RECT*);
    typedef HRESULT(WINAPI* PFN_DrawThemeTextEx)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, LPRECT,
                                                 const DTTOPTS*);
    typedef HRESULT(WINAPI* PFN_DrawThemeIcon)(HTHEME, HDC, int, int, const RECT*, HIMAGELIST, int);
    typedef HPAINTBUFFER(WINAPI* PFN_BeginBufferedPaint)(HDC, const RECT*, BP_BUFFERFORMAT, BP_PAINTPARAMS*, HDC*);
    typedef HRESULT(WINAPI* PFN_BufferedPaintSetAlpha)(HPAINTBUFFER, const RECT*, BYTE);
    typedef HRESULT(WINAPI* PFN_EndBufferedPaint)(HPAINTBUFFER, BOOL);
    typedef HRESULT(WINAPI* PFN_DwmExtendFrameIntoClientArea)(HWND, const MARGINS*);
    typedef BOOL(WINAPI* PFN_DwmDefWindowProc)(HWND, UINT, WPARAM, LPARAM, LRESULT*);
    typedef HRESULT(WINAPI* PFN_DwmIsCompositionEnabled)(BOOL*);

    PFN_SetLayeredWindowAttributes m_pfnSetLayeredWindowAttributes = nullptr;
    PFN_UpdateLayeredWindow m_pfnUpdateLayeredWindow = nullptr;
    PFN_NotifyWinEvent m_pfnNotifyWinEvent = nullptr;
    PFN_DrawThemeParentBackground m_pfnDrawThemeParentBackground = nullptr;
    PFN_DrawThemeTextEx m_pfnDrawThemeTextEx = nullptr;
    PFN_DrawThemeIcon m_pfnDrawThemeIcon = nullptr;
    PFN_BeginBufferedPaint m_pfnBeginBufferedPaint = nullptr;
    PFN_BufferedPaintSetAlpha m_pfnBufferedPaintSetAlpha = nullptr;
    PFN_EndBufferedPaint m_pfnEndBufferedPaint = nullptr;
    PFN_DwmExtendFrameIntoClientArea m_pfnDwmExtendFrameIntoClientArea = nullptr;
    PFN_DwmDefWindowProc m_pfnDwmDefWindowProc = nullptr;
    PFN_DwmIsCompositionEnabled m_pfnDwmIsCompositionEnabled = nullptr;

    int m_nComCtlVersion = -1;

    // The system's tooltip font (the status font of the non-client metrics).
    CFont m_fontTooltip;
    // Animations of the library (panes sliding out of their strips) are
    // off: each runs in one step.
    BOOL m_bNoAnimation = FALSE;
    // While on, the frames leave their non-client area to the system
    // instead of letting the visual manager paint it.
    BOOL m_bSuspendNcPaint = FALSE;

    void UpdateSysColors();
    void UpdateFonts();
    void UpdateTextMetrics();
    void UpdateWorkAreaAndTaskbar();
    COLORREF GetColor(int nIndex) const;
    HBITMAP CreateDitherBitmap(HDC hdc) const;
    BOOL PaintParentBackground(CWnd* pWnd, CDC* pDC, LPCRECT pRect = nullptr);
    CFrameWnd* GetTopLevelFrame(CWnd* pWnd) const;
    BOOL SetLayeredAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags);
    void UpdateLayered(HWND hwnd, HDC hdcDst, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc, COLORREF crKey,
                       BLENDFUNCTION* pblend, DWORD dwFlags);
    void EnableAccessibilitySupport(BOOL bEnable);
    void NotifyAccessibilityEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild);
    CString RegisterWindowClass(LPCTSTR lpszPrefix);
    BOOL ExtendFrameIntoClientArea(HWND hwnd, const MARGINS* pMargins);
    LRESULT DwmDefaultWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL IsDwmCompositionEnabled();
    BOOL DrawTextOnGlass(HTHEME hTheme, CDC* pDC, int iPartId, int iStateId, CString strText, CRect rect,
                         DWORD dwFlags, int nGlowSize = 0, COLORREF clrText = (COLORREF)-1);
    BOOL DrawIconOnGlass(HTHEME hTheme, CDC* pDC, HICON hIcon, CRect rect);
    HCURSOR GetHandCursor();
    int GetComCtlVersion();
    BOOL GetNonClientMetrics(NONCLIENTMETRICS& info);
    // Size of the rebar band record the toolbar and docking code hand to
    // the rebar control.
    int GetConstant80();
    void CleanUp();
    BOOL Resume();

private:
    void BindUxTheme();
    void BindUser32();
    void BindDwm();
    BOOL FontFamilyExists(LPCWSTR face) const;
};

// The one instance, built with the program's statics.
CDARAGlobals& DARAGlobals();

// The rules UpdateFonts builds the library fonts by: the DPI scale from the
// screen's LOGPIXELSX, the UI font height from the menu font height, and the
// small font height from the UI font height.
double DARAScaleFromLogPixels(int nLogPixels);
LONG DARAUiFontHeight(LONG menuFontHeight);
LONG DARASmallFontHeight(LONG height);

// Fills the global data's two cursor slots over stretchable edges (30980,
// 30981, the class library's resources) when they are still empty; the
// toolbars and grids that use them call it when they start.
void DARALoadStretchCursors();

// The accelerator flags (FCONTROL, FALT, FSHIFT) of the modifier keys held
// down right now.
BYTE DARAHeldModifierFlags();
