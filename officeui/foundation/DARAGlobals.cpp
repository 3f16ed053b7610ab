/*
 * Keeps the state that the library's controls share: system colours with their brushes and pens,
 * fonts and their measures, desktop settings, and functions looked up at run time in UxTheme,
 * User32 and DWM. A single instance, reached through DARAGlobals(), works out the Windows version
 * first, because the later set-up steps branch on it. The Update methods can run again after a
 * settings change; they replace the GDI objects, so handles copied earlier go stale. The wrappers
 * around the looked-up functions test the pointer and fall back or do nothing when it is null.
 */
#include "officeui/foundation/DARAGlobals.h"

#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <cmath>

BOOL g_bBarColorsChanged = FALSE;
// Goes up by one with each colour refresh, so code that caches colours can compare numbers to see
// whether its copy is old.
int g_nBarColorsVersion = 0;

namespace {

const wchar_t kFaceTahoma[] = L"Tahoma";
const wchar_t kFaceSegoe[] = L"Segoe UI";
const wchar_t kFaceSansSerif[] = L"MS Sans Serif";
const wchar_t kFaceArial[] = L"Arial";
const wchar_t kFaceMarlett[] = L"Marlett";

// A screen DC for the duration of a scope.
class ScreenDC {
public:
    // GetDC can fail and leave a null handle; the font and text code tests for that before
    // measuring.
    ScreenDC() : m_dc(::GetDC(nullptr)) {}
    ~ScreenDC()
    {
        if (m_dc)
            ::ReleaseDC(nullptr, m_dc);
    }
    operator HDC() const { return m_dc; }

private:
    HDC m_dc;
};

template <typename T> T Bind(HMODULE module, const char* name)
{
    // A missing library and a missing export both end as null, so callers have one thing to test.
    // The casts switch off type checking: T must match the export's real signature and calling
    // convention.
    return module ? reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

// EnumFontFamiliesEx returns the last value its callback gave, so a 0 from here reaches
// FontFamilyExists as the sign of a match. The comparison ignores case.
int CALLBACK FindFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param)
{
    auto* wanted = reinterpret_cast<LPCWSTR>(param);
    return lstrcmpiW(font->lfFaceName, wanted) == 0 ? 0 : 1;  // 0 stops: found
}

// Grows the rectangle behind param until it encloses the work area of each monitor. Work areas
// from 0 to 1920 and from 1920 to 3200 give 0 to 3200. The result may include space that no
// monitor shows.
BOOL CALLBACK WidenByMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoW(monitor, &info)) {
        auto* area = reinterpret_cast<CRect*>(param);
        // The all-zero rectangle marks the first monitor. Merging with it instead would force the
        // point (0,0) into the result.
        if (area->IsRectNull()) {
            *area = info.rcWork;
        } else {
            area->left = std::min(area->left, info.rcWork.left);
            area->top = std::min(area->top, info.rcWork.top);
            area->right = std::max(area->right, info.rcWork.right);
            area->bottom = std::max(area->bottom, info.rcWork.bottom);
        }
    }
    return TRUE;
}

}  // namespace

// The local static is built on the first call, whichever source file makes it. Code run by the
// constructor must not call this function, since re-entering the initialisation of a local static
// is undefined.
CDARAGlobals& DARAGlobals()
{
    static CDARAGlobals data;
    return data;
}

namespace {

// The one instance is built with the program's statics, before the
// application's own start-up code runs; a static of another file that reads
// it earlier still finds it built, through DARAGlobals().
[[maybe_unused]] CDARAGlobals& g_globalsAtStartUp = DARAGlobals();

}  // namespace

// The order matters: the version flags feed the colour, User32 and work area steps, and each
// library must be loaded before its functions are bound.
CDARAGlobals::CDARAGlobals()
{
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExW(&version);
#pragma GCC diagnostic pop
    // Windows may report a lower version to programs without a matching manifest. The tests ask
    // only whether the major version has reached 5 or 6, so a report of 6.2 on a later system
    // gives the same flags.
    const bool nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    m_bIsOldNT = nt && version.dwMajorVersion < 5;
    m_bIsWin9x = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    // Anything above 4.0 passes, such as 4.10; NT before version 5 is then ruled out. BindUser32
    // uses the result to decide whether to look up the layered window functions.
    m_bIsLayeredSupported =
        version.dwMajorVersion > 4 || (version.dwMajorVersion == 4 && version.dwMinorVersion > 0);
    if (m_bIsOldNT)
        m_bIsLayeredSupported = FALSE;
    m_bIsRemoteSession = (nt && version.dwMajorVersion >= 5) ? ::GetSystemMetrics(SM_REMOTESESSION) != 0 : FALSE;
    m_bIsVistaOrLater = version.dwMajorVersion >= 6;

    UpdateSysColors();

    BindUxTheme();
    // User32 is loaded already; this call adds a reference, which CleanUp gives back with
    // FreeLibrary.
    m_hUser32 = ::LoadLibraryW(L"USER32.DLL");
    BindUser32();
    m_hDwmApi = ::LoadLibraryW(L"dwmapi.dll");
    BindDwm();

    UpdateFonts();
    UpdateWorkAreaAndTaskbar();

    // The high-contrast flags take their real values at the next colour
    // refresh, which the first visual manager runs.
    m_bIsBlackHighContrast = FALSE;
    m_bIsWhiteHighContrast = FALSE;
    // Needs m_hUser32, so it cannot move above the loading of that library.
    EnableAccessibilitySupport(TRUE);
    // Marks the version as not yet asked for. UpdateFonts has already run the query above, so the
    // next caller asks again.
    m_nComCtlVersion = -1;
}

CDARAGlobals::~CDARAGlobals()
{
    CleanUp();
}

// The library is loaded once and its handle kept, so a second call only repeats the lookups.
// Functions that the installed version does not export stay null.
void CDARAGlobals::BindUxTheme()
{
    if (!m_hUxTheme)
        m_hUxTheme = ::LoadLibraryW(L"UxTheme.dll");
    m_pfnDrawThemeParentBackground = Bind<PFN_DrawThemeParentBackground>(m_hUxTheme, "DrawThemeParentBackground");
    m_pfnDrawThemeTextEx = Bind<PFN_DrawThemeTextEx>(m_hUxTheme, "DrawThemeTextEx");
    m_pfnDrawThemeIcon = Bind<PFN_DrawThemeIcon>(m_hUxTheme, "DrawThemeIcon");
    m_pfnBeginBufferedPaint = Bind<PFN_BeginBufferedPaint>(m_hUxTheme, "BeginBufferedPaint");
    m_pfnBufferedPaintSetAlpha = Bind<PFN_BufferedPaintSetAlpha>(m_hUxTheme, "BufferedPaintSetAlpha");
    m_pfnEndBufferedPaint = Bind<PFN_EndBufferedPaint>(m_hUxTheme, "EndBufferedPaint");
}

// Without layered window support both pointers are null, which makes SetLayeredAttributes return
// FALSE and UpdateLayered do nothing.
void CDARAGlobals::BindUser32()
{
    if (m_bIsLayeredSupported) {
        m_pfnSetLayeredWindowAttributes =
            Bind<PFN_SetLayeredWindowAttributes>(m_hUser32, "SetLayeredWindowAttributes");
        m_pfnUpdateLayeredWindow = Bind<PFN_UpdateLayeredWindow>(m_hUser32, "UpdateLayeredWindow");
    } else {
        m_pfnSetLayeredWindowAttributes = nullptr;
        m_pfnUpdateLayeredWindow = nullptr;
    }
}

void CDARAGlobals::BindDwm()
{
    m_pfnDwmExtendFrameIntoClientArea =
        Bind<PFN_DwmExtendFrameIntoClientArea>(m_hDwmApi, "DwmExtendFrameIntoClientArea");
    m_pfnDwmDefWindowProc = Bind<PFN_DwmDefWindowProc>(m_hDwmApi, "DwmDefWindowProc");
    m_pfnDwmIsCompositionEnabled = Bind<PFN_DwmIsCompositionEnabled>(m_hDwmApi, "DwmIsCompositionEnabled");
}

// Reads the system colours and rebuilds what is made from them. The high-contrast flags and the
// colour depth come first, because the link colours and the light brush depend on them.
void CDARAGlobals::UpdateSysColors()
{
    // High contrast is recognised by its colours: white light edges on a black face here, black
    // dark shadows on a white face below.
    m_bIsBlackHighContrast =
        ::GetSysColor(COLOR_3DLIGHT) == RGB(255, 255, 255) && ::GetSysColor(COLOR_3DFACE) == RGB(0, 0, 0);
    m_bIsWhiteHighContrast =
        ::GetSysColor(COLOR_3DDKSHADOW) == RGB(0, 0, 0) && ::GetSysColor(COLOR_3DFACE) == RGB(255, 255, 255);
    {
        ScreenDC screen;
        m_nBitsPerPixel = ::GetDeviceCaps(screen, BITSPIXEL);
    }

    // The bar colours start as copies of the system ones. A refresh overwrites whatever values
    // they held before.
    m_clrFace = m_clrBarFace = ::GetSysColor(COLOR_3DFACE);
    m_clrShadow = m_clrBarShadow = ::GetSysColor(COLOR_3DSHADOW);
    m_clrDarkShadow = m_clrBarDarkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
    m_clrLight = m_clrBarLight = ::GetSysColor(COLOR_3DLIGHT);
    m_clrHighlight = m_clrBarHighlight = ::GetSysColor(COLOR_3DHIGHLIGHT);
    m_clrButtonText = m_clrBarText = ::GetSysColor(COLOR_BTNTEXT);
    m_clrWindow = m_clrBarWindow = ::GetSysColor(COLOR_WINDOW);
    m_clrWindowFrame = ::GetSysColor(COLOR_WINDOWFRAME);
    m_clrGrayText = ::GetSysColor(COLOR_GRAYTEXT);
    m_clrSelection = ::GetSysColor(COLOR_HIGHLIGHT);
    m_clrSelectionText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_clrWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_clrCaptionText = ::GetSysColor(COLOR_CAPTIONTEXT);
    m_clrMenuText = ::GetSysColor(COLOR_MENUTEXT);
    m_clrActiveCaption = ::GetSysColor(COLOR_ACTIVECAPTION);
    m_clrInactiveCaption = ::GetSysColor(COLOR_INACTIVECAPTION);
    m_clrInactiveCaptionText = ::GetSysColor(COLOR_INACTIVECAPTIONTEXT);
    m_clrActiveBorder = ::GetSysColor(COLOR_ACTIVEBORDER);
    m_clrInactiveBorder = ::GetSysColor(COLOR_INACTIVEBORDER);

    if (m_bIsBlackHighContrast) {
        m_clrLinkText = m_clrLinkTextHot = m_clrWindowText;
    } else {
        OSVERSIONINFOW version = {};
        version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        ::GetVersionExW(&version);
#pragma GCC diagnostic pop
        if (version.dwMajorVersion < 5) {
            m_clrLinkText = RGB(0, 0, 255);
            m_clrLinkTextHot = RGB(255, 0, 255);
        } else {
            m_clrLinkText = ::GetSysColor(COLOR_HOTLIGHT);
            m_clrLinkTextHot = RGB(0, 0, 255);
        }
    }
    // Systems without caption gradients use the plain caption colour for both ends, so a gradient
    // drawn with them comes out flat.
    if (m_bIsOldNT || m_bIsWin9x) {
        m_clrActiveCaptionGradient = m_clrActiveCaption;
        m_clrInactiveCaptionGradient = m_clrInactiveCaption;
    } else {
        m_clrActiveCaptionGradient = ::GetSysColor(COLOR_GRADIENTACTIVECAPTION);
        m_clrInactiveCaptionGradient = ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION);
    }

    // These three brushes belong to the system and must not be deleted, unlike the CBrush members
    // below.
    m_hbrSysShadow = ::GetSysColorBrush(COLOR_3DSHADOW);
    m_hbrSysHighlight = ::GetSysColorBrush(COLOR_3DHIGHLIGHT);
    m_hbrSysWindow = ::GetSysColorBrush(COLOR_WINDOW);

    // The old object is deleted first, because a CBrush that still holds a handle cannot take a
    // new one. Raw handles taken from it earlier are dead afterwards.
    auto remakeBrush = [](CBrush& brush, COLORREF clr) {
        brush.DeleteObject();
        brush.CreateSolidBrush(clr);
    };
    auto remakePen = [](CPen& pen, COLORREF clr) {
        pen.DeleteObject();
        pen.CreatePen(PS_SOLID, 1, clr);
    };
    remakeBrush(m_brFace, m_clrFace);
    remakeBrush(m_brSelection, m_clrSelection);
    remakeBrush(m_brDarkShadow, m_clrDarkShadow);
    remakeBrush(m_brActiveCaption, m_clrActiveCaption);
    remakeBrush(m_brInactiveCaption, m_clrInactiveCaption);
    remakeBrush(m_brWindow, m_clrWindow);
    remakeBrush(m_brBarFace, m_clrBarFace);
    remakePen(m_penSelection, m_clrSelection);
    remakePen(m_penBarFace, m_clrBarFace);
    remakePen(m_penBarShadow, m_clrBarShadow);

    m_brLight.DeleteObject();
    if (m_nBitsPerPixel > 8) {
        // Halfway between face and highlight: 192 and 255 give 223. Screens with 8 bits per pixel
        // or less get a dither of the two colours instead.
        auto mid = [](int face, int high) { return face + (high - face) / 2; };
        m_brLight.CreateSolidBrush(RGB(mid(GetRValue(m_clrFace), GetRValue(m_clrHighlight)),
                                       mid(GetGValue(m_clrFace), GetGValue(m_clrHighlight)),
                                       mid(GetBValue(m_clrFace), GetBValue(m_clrHighlight))));
    } else {
        ScreenDC screen;
        HBITMAP dither = CreateDitherBitmap(screen);
        if (dither) {
            // The pattern brush keeps its own copy of the bitmap, so the bitmap can be deleted at
            // once. The CBrush now owns the brush.
            m_brLight.Attach(::CreatePatternBrush(dither));
            ::DeleteObject(dither);
        }
    }

    // Comes after the colours are in place, so glyph strips made from now on find the new ones.
    CDARAMenuGlyphs::ResetStrips();
    g_bBarColorsChanged = TRUE;
    ++g_nBarColorsVersion;
}

// Makes an 8 by 8 pattern that alternates face and highlight pixels, shifted by one in every other
// row. The caller deletes the bitmap.
HBITMAP CDARAGlobals::CreateDitherBitmap(HDC hdc) const
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 8;
    info.header.biHeight = 8;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    const COLORREF face = m_clrFace;
    const COLORREF high = ::GetSysColor(COLOR_3DHIGHLIGHT);
    // RGBQUAD stores blue first, the reverse of COLORREF, so the channels are listed in that
    // order.
    info.colors[0] = {GetBValue(face), GetGValue(face), GetRValue(face), 0};
    info.colors[1] = {GetBValue(high), GetGValue(high), GetRValue(high), 0};
    // Rows of a bitmap are padded to four bytes, so each DWORD is one row and only its first byte
    // holds pixels.
    DWORD pattern[8];
    for (int i = 0; i < 8; ++i)
        pattern[i] = (i % 2 == 0) ? 0x5555AAAA : 0xAAAA5555;
    return ::CreateDIBitmap(hdc, &info.header, CBM_INIT, pattern, reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_RGB_COLORS);
}

// Answers from the values cached by UpdateSysColors, which may lag behind the system until the
// next refresh. Indexes that are not listed are asked of the system directly.
COLORREF CDARAGlobals::GetColor(int nIndex) const
{
    switch (nIndex) {
    case COLOR_ACTIVECAPTION: return m_clrActiveCaption;
    case COLOR_INACTIVECAPTION: return m_clrInactiveCaption;
    case COLOR_WINDOW: return m_clrWindow;
    case COLOR_WINDOWFRAME: return m_clrWindowFrame;
    case COLOR_MENUTEXT: return m_clrMenuText;
    case COLOR_WINDOWTEXT: return m_clrWindowText;
    case COLOR_CAPTIONTEXT: return m_clrCaptionText;
    case COLOR_ACTIVEBORDER: return m_clrActiveBorder;
    case COLOR_INACTIVEBORDER: return m_clrInactiveBorder;
    case COLOR_HIGHLIGHT: return m_clrSelection;
    case COLOR_HIGHLIGHTTEXT: return m_clrSelectionText;
    case COLOR_3DFACE: return m_clrFace;
    case COLOR_3DSHADOW: return m_clrShadow;
    case COLOR_GRAYTEXT: return m_clrGrayText;
    case COLOR_BTNTEXT: return m_clrButtonText;
    case COLOR_INACTIVECAPTIONTEXT: return m_clrInactiveCaptionText;
    case COLOR_3DHIGHLIGHT: return m_clrHighlight;
    case COLOR_3DDKSHADOW: return m_clrDarkShadow;
    case COLOR_3DLIGHT: return m_clrLight;
    default: return ::GetSysColor(nIndex);
    }
}

// 96 dots per inch is scale 1, so 120 gives 1.25. Values just above 1 are pulled back to it: 100
// would be about 1.04 and returns 1.0.
double DARAScaleFromLogPixels(int nLogPixels)
{
    const float scale = static_cast<float>(nLogPixels) * 0.010416667f;
    double d = scale;
    if (d > 1.0 && d < 1.1)
        d = 1.0;
    return d;
}

// Takes one off heights above 12 and returns 11 for the rest; the sign, which tells Windows how to
// read the height, is kept. So -16 becomes -15, while -12 and -9 both become -11.
LONG DARAUiFontHeight(LONG menuFontHeight)
{
    const LONG magnitude = menuFontHeight < 0 ? -menuFontHeight : menuFontHeight;
    const LONG h = magnitude > 12 ? magnitude - 1 : 11;
    return menuFontHeight < 0 ? -h : h;
}

// About two thirds of the height, with the sign kept: -15 becomes -10 and -11 becomes -8.
LONG DARASmallFontHeight(LONG height)
{
    const LONG magnitude = height < 0 ? -height : height;
    const LONG h = (magnitude + 1) * 2 / 3;
    return height < 0 ? -h : h;
}

// Reads the keys as they are at this moment, not as of the message being handled. The top bit
// means held down, and the result uses the flag values of accelerator tables.
BYTE DARAHeldModifierFlags()
{
    BYTE flags = 0;
    if (::GetAsyncKeyState(VK_CONTROL) & 0x8000)
        flags |= FCONTROL;
    if (::GetAsyncKeyState(VK_MENU) & 0x8000)
        flags |= FALT;
    if (::GetAsyncKeyState(VK_SHIFT) & 0x8000)
        flags |= FSHIFT;
    return flags;
}

BOOL CDARAGlobals::FontFamilyExists(LPCWSTR face) const
{
    ScreenDC screen;
    if (!screen)
        return FALSE;
    // The default character set makes the enumeration cover fonts of all character sets.
    LOGFONTW probe = {};
    probe.lfCharSet = DEFAULT_CHARSET;
    return ::EnumFontFamiliesExW(screen, &probe, FindFamily, reinterpret_cast<LPARAM>(face), 0) == 0;
}

// Deletes and recreates the shared fonts from the system's menu and status fonts, then measures
// them and tells the toolbars. One LOGFONT is reused from font to font, so a field changed for one
// has to be set back before the next.
void CDARAGlobals::UpdateFonts()
{
    BYTE charset = DEFAULT_CHARSET;
    {
        ScreenDC screen;
        if (screen) {
            // If no screen DC can be had, the scale keeps its former value and the default
            // character set is used.
            m_dblScale = DARAScaleFromLogPixels(::GetDeviceCaps(screen, LOGPIXELSX));
            charset = static_cast<BYTE>(::GetTextCharsetInfo(screen, nullptr, 0));
        }
    }

    // A CFont that still holds a handle cannot take a new one, so they are emptied first. Code
    // that kept a raw handle must fetch it again after this.
    for (CFont* font : {&m_fontRegular, &m_fontStatus, &m_fontBold, &m_fontDefaultGUIBold, &m_fontUnderline,
                        &m_fontDefaultGUIUnderline, &m_fontVert, &m_fontVertCaption, &m_fontSmall, &m_fontMarlett,
                        &m_fontTooltip})
        font->DeleteObject();

    NONCLIENTMETRICSW metrics;
    GetNonClientMetrics(metrics);
    const LOGFONTW& menu = metrics.lfMenuFont;

    LOGFONTW lf = {};
    lf.lfCharSet = charset;
    lf.lfItalic = menu.lfItalic;
    lf.lfWeight = menu.lfWeight;
    lf.lfQuality = menu.lfQuality;
    lstrcpynW(lf.lfFaceName, menu.lfFaceName, LF_FACESIZE);
    const LONG h = DARAUiFontHeight(menu.lfHeight);
    lf.lfHeight = h;

    // Only the ANSI, default and symbol character sets, 0 to 2, get a replacement face. Others,
    // such as Shift-JIS at 128, keep the menu font's face, which can show their characters. The
    // choice falls from Segoe UI to Tahoma to MS Sans Serif.
    if (!m_bUseSystemFont && menu.lfCharSet <= SYMBOL_CHARSET) {
        if (FontFamilyExists(kFaceSegoe)) {
            lstrcpynW(lf.lfFaceName, kFaceSegoe, LF_FACESIZE);
            lf.lfQuality = CLEARTYPE_QUALITY;
        } else {
            lstrcpynW(lf.lfFaceName, FontFamilyExists(kFaceTahoma) ? kFaceTahoma : kFaceSansSerif, LF_FACESIZE);
        }
    }
    m_fontRegular.CreateFontIndirect(&lf);

    lf.lfHeight = DARASmallFontHeight(h);
    m_fontSmall.CreateFontIndirect(&lf);

    NONCLIENTMETRICSW status;
    GetNonClientMetrics(status);
    // Puts back the normal height after the small font. Weight and slant now come from the status
    // font, while the tooltip font copies that font whole.
    lf.lfHeight = h;
    lf.lfWeight = status.lfStatusFont.lfWeight;
    lf.lfItalic = status.lfStatusFont.lfItalic;
    m_fontStatus.CreateFontIndirect(&lf);
    m_fontTooltip.CreateFontIndirect(&status.lfStatusFont);

    // Returns to the menu font's weight and slant, which the status font had replaced.
    lf.lfWeight = menu.lfWeight;
    lf.lfItalic = menu.lfItalic;
    lf.lfUnderline = TRUE;
    m_fontUnderline.CreateFontIndirect(&lf);

    lf.lfUnderline = FALSE;
    lf.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&lf);

    const BYTE savedCharset = lf.lfCharSet;
    lf.lfCharSet = SYMBOL_CHARSET;
    lf.lfWeight = 0;
    // Sized from the menu check mark, because this font supplies symbols and not text.
    lf.lfHeight = ::GetSystemMetrics(SM_CYMENUCHECK) - 1;
    lstrcpynW(lf.lfFaceName, kFaceMarlett, LF_FACESIZE);
    m_fontMarlett.CreateFontIndirect(&lf);
    lf.lfCharSet = savedCharset;

    LOGFONTW gui = {};
    // GetObject returns the number of bytes it copied, so a full record proves success. Otherwise
    // the two vertical and two default GUI fonts stay empty.
    if (::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui) == sizeof(gui)) {
        LOGFONTW vert = gui;
        vert.lfHeight = menu.lfHeight;
        vert.lfWeight = menu.lfWeight;
        vert.lfItalic = menu.lfItalic;
        lstrcpynW(vert.lfFaceName, kFaceArial, LF_FACESIZE);
        vert.lfOrientation = 900;
        // Angles are in tenths of a degree, counter-clockwise: 2700 makes the text run downwards,
        // and the 900 set below makes it run upwards.
        vert.lfEscapement = 2700;
        m_fontVert.CreateFontIndirect(&vert);
        vert.lfEscapement = 900;
        m_fontVertCaption.CreateFontIndirect(&vert);

        LOGFONTW under = gui;
        under.lfUnderline = TRUE;
        m_fontDefaultGUIUnderline.CreateFontIndirect(&under);
        under.lfUnderline = FALSE;
        under.lfWeight = FW_BOLD;
        m_fontDefaultGUIBold.CreateFontIndirect(&under);
    }

    // Has to follow the creation of the fonts, since it selects and measures them.
    UpdateTextMetrics();

    CObList& bars = CDARAToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        CObject* entry = bars.GetNext(pos);
        auto* bar = DYNAMIC_DOWNCAST(CDARAToolBar, entry);
        // Only toolbars whose window exists and is mapped to this very object are told; the others
        // have no window to update.
        if (bar && CWnd::FromHandlePermanent(bar->GetSafeHwnd()) == bar)
            bar->RefreshButtonFonts();
    }
}

// Stores line height, margin and widest character for the regular and the vertical font. With no
// screen DC the old numbers stay.
void CDARAGlobals::UpdateTextMetrics()
{
    ScreenDC screen;
    if (!screen)
        return;
    auto measure = [&](CFont& font, int& height, int& margin, int& width) {
        // An empty font cannot be selected. SelectObject then returns null, the DC's own font is
        // measured, and there is nothing to put back.
        HGDIOBJ old = ::SelectObject(screen, font.GetSafeHandle());
        TEXTMETRICW tm = {};
        ::GetTextMetricsW(screen, &tm);
        if (old)
            ::SelectObject(screen, old);
        // Small fonts get a margin of 2, others 5: a height of 13 becomes 15, and 16 becomes 21.
        margin = tm.tmHeight < 15 ? 2 : 5;
        height = tm.tmHeight + margin;
        width = tm.tmMaxCharWidth + margin;
    };
    measure(m_fontRegular, m_nTextHeight, m_nTextMargin, m_nTextWidth);
    measure(m_fontVert, m_nTextHeightVert, m_nTextMarginVert, m_nTextWidthVert);
}

// Rereads icon size, work area, menu effects, hidden taskbars and keyboard cues.
// m_bInSettingsUpdate is set for the whole run; a new early return would have to clear it too.
void CDARAGlobals::UpdateWorkAreaAndTaskbar()
{
    m_bInSettingsUpdate = TRUE;
    m_sizeSmallIcon = CSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));

    CRect area(0, 0, 0, 0);
    // If the monitors cannot be listed, the work area of the primary one is used.
    if (::EnumDisplayMonitors(nullptr, nullptr, WidenByMonitor, reinterpret_cast<LPARAM>(&area)))
        m_rectWorkArea = area;
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &m_rectWorkArea, 0);

    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExW(&version);
#pragma GCC diagnostic pop
    // Both start as off, so they stay off in a remote session, on old systems or when the query
    // fails. Fading is asked for only when menus are animated at all.
    m_bMenuAnimation = FALSE;
    m_bMenuFade = FALSE;
    if (!m_bIsRemoteSession && !m_bIsWin9x && version.dwMajorVersion > 4) {
        ::SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &m_bMenuAnimation, 0);
        if (m_bMenuAnimation)
            ::SystemParametersInfoW(SPI_GETMENUFADE, 0, &m_bMenuFade, 0);
    }

    // One bit per screen edge that has an auto-hide bar: left 1, right 2, top 4, bottom 8. Bars at
    // the bottom and the left give 9.
    m_nAutoHideTaskbarEdges = 0;
    if (!m_bIsWin9x && !m_bIsOldNT) {
        const struct {
            UINT edge;
            int bit;
        } edges[] = {{ABE_BOTTOM, 0x8}, {ABE_TOP, 0x4}, {ABE_LEFT, 0x1}, {ABE_RIGHT, 0x2}};
        for (const auto& e : edges) {
            APPBARDATA data = {};
            data.cbSize = sizeof(data);
            data.uEdge = e.edge;
            if (::SHAppBarMessage(ABM_GETAUTOHIDEBAR, &data))
                m_nAutoHideTaskbarEdges |= e.bit;
        }
    }

    if (m_bIsWin9x) {
        m_bSysKeyboardCues = TRUE;
    } else {
        BOOL cues = FALSE;
        ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0);
        m_bSysKeyboardCues = cues;
    }
    // Each refresh returns the cues to the system setting, whatever was chosen in between.
    m_bShowKeyboardCues = m_bSysKeyboardCues;
    m_bInSettingsUpdate = FALSE;
}

// Lets the theme paint the parent's background into the DC, and asks the parent itself when that
// is not possible. The clip region is removed at the end, so a caller with its own clip must
// select it again.
BOOL CDARAGlobals::PaintParentBackground(CWnd* pWnd, CDC* pDC, LPCRECT pRect)
{
    if (!pWnd || !pDC)
        return FALSE;
    if (pRect) {
        CRgn clip;
        clip.CreateRectRgnIndirect(pRect);
        pDC->SelectClipRgn(&clip);
    }
    BOOL result = FALSE;
    bool done = false;
    if (m_pfnDrawThemeParentBackground) {
        done = m_pfnDrawThemeParentBackground(pWnd->GetSafeHwnd(), pDC->GetSafeHdc(), pRect) == S_OK;
        result = done;
    }
    if (!done) {
        HWND parent = ::GetParent(pWnd->GetSafeHwnd());
        POINT origin = {0, 0};
        ::MapWindowPoints(pWnd->GetSafeHwnd(), parent, &origin, 1);
        // The parent draws in its own coordinates. For a child at (10,20) the origin moves by that
        // much, so that the parent's point (10,20) lands on the child's (0,0). The old origin is
        // put back afterwards.
        POINT old;
        ::OffsetWindowOrgEx(pDC->GetSafeHdc(), origin.x, origin.y, &old);
        result = ::SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), 0) != 0;
        ::SetWindowOrgEx(pDC->GetSafeHdc(), old.x, old.y, nullptr);
    }
    ::SelectClipRgn(pDC->GetSafeHdc(), nullptr);
    return result;
}

// Climbs from the window's parent to the nearest frame; the window itself is not considered.
// Returns null when there is no window or no frame above it.
CFrameWnd* CDARAGlobals::GetTopLevelFrame(CWnd* pWnd) const
{
    if (!pWnd || !pWnd->GetSafeHwnd())
        return nullptr;
    // A mini frame leads on to its owner frame instead of its window parent, so the search
    // continues from a floating bar into the frame it belongs to.
    auto up = [](CWnd* wnd) -> CWnd* {
        if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, wnd))
            return CWnd::FromHandlePermanent(mini->GetOwnerFrameHandle());
        return wnd->GetParent();
    };
    CWnd* current = up(pWnd);
    while (current && !current->IsFrameWnd())
        current = up(current);
    // IsFrameWnd returned true for this object, which is what allows the cast; null passes through
    // unchanged.
    return static_cast<CFrameWnd*>(current);
}

BOOL CDARAGlobals::SetLayeredAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags)
{
    return m_pfnSetLayeredWindowAttributes ? m_pfnSetLayeredWindowAttributes(hwnd, crKey, bAlpha, dwFlags) : FALSE;
}

void CDARAGlobals::UpdateLayered(HWND hwnd, HDC hdcDst, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc,
                                 COLORREF crKey, BLENDFUNCTION* pblend, DWORD dwFlags)
{
    if (m_pfnUpdateLayeredWindow)
        m_pfnUpdateLayeredWindow(hwnd, hdcDst, pptDst, psize, hdcSrc, pptSrc, crKey, pblend, dwFlags);
}

void CDARAGlobals::EnableAccessibilitySupport(BOOL bEnable)
{
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExW(&version);
#pragma GCC diagnostic pop
    // Does nothing outside the NT line or up to version 4; the flag and the pointer keep their
    // values there.
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT || version.dwMajorVersion <= 4)
        return;
    if (bEnable) {
        if (!m_hUser32)
            return;
        m_pfnNotifyWinEvent = Bind<PFN_NotifyWinEvent>(m_hUser32, "NotifyWinEvent");
        m_bAccessibilitySupport = TRUE;
    } else {
        m_bAccessibilitySupport = FALSE;
    }
}

void CDARAGlobals::NotifyAccessibilityEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild)
{
    if (m_pfnNotifyWinEvent)
        m_pfnNotifyWinEvent(event, hwnd, idObject, idChild);
}

// Registers a window class on first use and returns its name. The name is built from the prefix
// and the class settings, so the same request finds the same class and a different prefix gives
// another one.
CString CDARAGlobals::RegisterWindowClass(LPCTSTR lpszPrefix)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    const UINT style = CS_DBLCLKS;
    // Windows accepts a system colour as class background when it is passed as its index plus one.
    const int background = COLOR_BTNFACE + 1;
    CString name;
    name.Format(L"%s:%x:%x:%x:%x", lpszPrefix, static_cast<UINT>(reinterpret_cast<UINT_PTR>(instance)), style,
                static_cast<UINT>(reinterpret_cast<UINT_PTR>(arrow)), background);
    WNDCLASSW wc = {};
    // When the class is not found, the fields not set below remain zero from the initialisation.
    if (!::GetClassInfoW(instance, name, &wc)) {
        wc.style = style;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = instance;
        wc.hCursor = arrow;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background));
        wc.lpszClassName = name;
        // A failed registration throws, so a returned name stands for a class that exists.
        if (!::RegisterClassW(&wc))
            AfxThrowResourceException();
    }
    return name;
}

BOOL CDARAGlobals::ExtendFrameIntoClientArea(HWND hwnd, const MARGINS* pMargins)
{
    return m_pfnDwmExtendFrameIntoClientArea && m_pfnDwmExtendFrameIntoClientArea(hwnd, pMargins) == S_OK;
}

// Returns -1 when DWM offers no such function. Otherwise only the message result comes back, not
// whether DWM handled the message.
LRESULT CDARAGlobals::DwmDefaultWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_pfnDwmDefWindowProc)
        return -1;
    LRESULT result = 0;
    m_pfnDwmDefWindowProc(hwnd, message, wParam, lParam, &result);
    return result;
}

BOOL CDARAGlobals::IsDwmCompositionEnabled()
{
    // m_bDisableDwm switches composition off for the library even where the system has it on.
    if (!m_pfnDwmIsCompositionEnabled || m_bDisableDwm)
        return FALSE;
    // Preset so that a failed query counts as composition being off.
    BOOL enabled = FALSE;
    m_pfnDwmIsCompositionEnabled(&enabled);
    return enabled;
}

// Draws through the theme when a theme, the function and composition are all present and returns
// TRUE; otherwise it uses plain GDI text and returns FALSE.
BOOL CDARAGlobals::DrawTextOnGlass(HTHEME hTheme, CDC* pDC, int iPartId, int iStateId, CString strText, CRect rect,
                                   DWORD dwFlags, int nGlowSize, COLORREF clrText)
{
    if (hTheme && m_pfnDrawThemeTextEx && IsDwmCompositionEnabled()) {
        DTTOPTS options = {};
        options.dwSize = sizeof(options);
        // On glass the text must be drawn with correct alpha, which plain GDI text does not
        // provide; this flag asks for it. Glow size and colour count only when their own flags are
        // set.
        options.dwFlags = DTT_COMPOSITED;
        if (nGlowSize > 0) {
            options.dwFlags |= DTT_GLOWSIZE;
            options.iGlowSize = nGlowSize;
        }
        if (clrText != (COLORREF)-1) {
            options.dwFlags |= DTT_TEXTCOLOR;
            options.crText = clrText;
        }
        m_pfnDrawThemeTextEx(hTheme, pDC->GetSafeHdc(), iPartId, iStateId, strText, -1, dwFlags, &rect, &options);
        return TRUE;
    }
    pDC->DrawText(strText, &rect, dwFlags);
    return FALSE;
}

BOOL CDARAGlobals::DrawIconOnGlass(HTHEME hTheme, CDC* pDC, HICON hIcon, CRect rect)
{
    if (hTheme && m_pfnDrawThemeIcon && IsDwmCompositionEnabled()) {
        // DrawThemeIcon takes an image list, not an icon, so a list with one image is made for the
        // call and destroyed after it. If it cannot be made, the icon is drawn plainly.
        HIMAGELIST list = ImageList_Create(rect.Width(), rect.Height(), ILC_COLOR32 | ILC_MASK, 1, 1);
        if (list) {
            ImageList_AddIcon(list, hIcon);
            m_pfnDrawThemeIcon(hTheme, pDC->GetSafeHdc(), 0, 0, &rect, list, 0);
            ImageList_Destroy(list);
            return TRUE;
        }
    }
    ::DrawStateW(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, rect.left, rect.top,
                 rect.Width(), rect.Height(), DST_ICON);
    return FALSE;
}

void DARALoadStretchCursors()
{
    CDARAGlobals& globals = DARAGlobals();
    // Loads only what is still missing, so repeated calls cost little and a failed load is tried
    // again next time.
    if (!globals.m_hcurStretch)
        globals.m_hcurStretch = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(30980));
    if (!globals.m_hcurStretchVert)
        globals.m_hcurStretchVert = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(30981));
}

HCURSOR CDARAGlobals::GetHandCursor()
{
    if (!m_hcurHand) {
        // The older systems have no hand cursor of their own, so the library's resource is used;
        // the scope object lives only while it loads.
        if (m_bIsOldNT || m_bIsWin9x) {
            CDARAResourceScope scope;
            m_hcurHand = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(DARA_IDC_HAND));
        } else {
            m_hcurHand = ::LoadCursorW(nullptr, IDC_HAND);
        }
    }
    return m_hcurHand;
}

// Packs the version as major * 65536 + minor, so 5.82 becomes 0x50052. The answer is cached, and
// -1 means not asked yet.
int CDARAGlobals::GetComCtlVersion()
{
    if (m_nComCtlVersion != -1)
        return m_nComCtlVersion;
    // Stands as version 4.0 if the library is not loaded, has no DllGetVersion or reports an
    // error.
    m_nComCtlVersion = 0x40000;
    HMODULE comctl = ::GetModuleHandleW(L"COMCTL32");
    auto getVersion = Bind<HRESULT(CALLBACK*)(DLLVERSIONINFO*)>(comctl, "DllGetVersion");
    if (getVersion) {
        DLLVERSIONINFO info = {};
        info.cbSize = sizeof(info);
        if (SUCCEEDED(getVersion(&info)))
            m_nComCtlVersion = static_cast<int>((info.dwMajorVersion << 16) | (info.dwMinorVersion & 0xFFFF));
    }
    return m_nComCtlVersion;
}

BOOL CDARAGlobals::GetNonClientMetrics(NONCLIENTMETRICS& info)
{
    GetComCtlVersion();
    // After a failed query the record stays zero, apart from its size. UpdateFonts then still gets
    // a usable height, as DARAUiFontHeight turns 0 into 11.
    ZeroMemory(&info, sizeof(info));
    // The record as the oldest supported systems know it (no padded border).
    info.cbSize = CCSIZEOF_STRUCT(NONCLIENTMETRICSW, lfMessageFont);
    return ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, info.cbSize, &info, 0);
}

// Returns the same structure size whatever version of the common controls is found.
int CDARAGlobals::GetConstant80()
{
    GetComCtlVersion();
    return REBARBANDINFOW_V6_SIZE;
}

// Frees the light brush, the listed fonts and the libraries; the remaining GDI members are deleted
// by their own destructors.
void CDARAGlobals::CleanUp()
{
    m_brLight.DeleteObject();
    for (CFont* font : {&m_fontRegular, &m_fontBold, &m_fontUnderline, &m_fontVert, &m_fontVertCaption,
                        &m_fontStatus, &m_fontTooltip})
        font->DeleteObject();
    // Goes through pointers to the members so that each handle can be cleared in place. A second
    // call, such as the one from the destructor, then finds nothing to free twice.
    for (HMODULE* module : {&m_hUxTheme, &m_hUser32, &m_hDwmApi}) {
        if (*module)
            ::FreeLibrary(*module);
        *module = nullptr;
    }
    // Nothing may point into a freed library.
    m_pfnSetLayeredWindowAttributes = nullptr;
    m_pfnUpdateLayeredWindow = nullptr;
    m_pfnNotifyWinEvent = nullptr;
    m_pfnDrawThemeParentBackground = nullptr;
    m_pfnDrawThemeTextEx = nullptr;
    m_pfnDrawThemeIcon = nullptr;
    m_pfnBeginBufferedPaint = nullptr;
    m_pfnBufferedPaintSetAlpha = nullptr;
    m_pfnEndBufferedPaint = nullptr;
    m_pfnDwmExtendFrameIntoClientArea = nullptr;
    m_pfnDwmDefWindowProc = nullptr;
    m_pfnDwmIsCompositionEnabled = nullptr;
}
