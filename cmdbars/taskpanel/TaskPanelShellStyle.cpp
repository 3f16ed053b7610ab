// The circular expand buttons of the XP-imitating themes: the shell's own
// bitmaps from the Luna scheme's shellstyle.dll when the system has them,
// else the toolkit's two button bitmaps tinted to the caption colours.
#include "cmdbars/taskpanel/TaskPanel.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/ResourceLoader.h"
#include "cmdbars/common/VisualStyles.h"
#include "cmdbars/common/res/TkCommonRes.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// The bitmap's pixels as 32-bit top-down BGRA; empty when they cannot be read.
std::vector<DWORD> ReadPixels(HBITMAP bitmap, BITMAPINFO& info)
{
    std::vector<DWORD> pixels;
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (!dc)
        return pixels;
    BITMAP bm{};
    if (::GetObjectW(bitmap, sizeof(bm), &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
        info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = bm.bmWidth;
        // A negative height asks for top-down rows, so element 0 is the top left pixel, which
        // CreateTintedIcon takes as the backdrop. Rows of 32-bit pixels need no padding.
        info.bmiHeader.biHeight = -bm.bmHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // Without the memory the bitmap is left as it is; nothing is reported.
        try {
            pixels.resize(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
        } catch (const std::bad_alloc&) {
            pixels.clear();
        }
        // A failed read empties the vector, so callers have a single failure to test for.
        if (!pixels.empty() && !::GetDIBits(dc, bitmap, 0, bm.bmHeight, pixels.data(), &info, DIB_RGB_COLORS))
            pixels.clear();
    }
    ::DeleteDC(dc);
    return pixels;
}

// A DIB pixel has blue in its low byte and a COLORREF has red there, so the two ends swap:
// 0x00FF8040 becomes 0x004080FF. The top byte is dropped.
COLORREF FromBgra(DWORD p)
{
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

DWORD ToBgra(COLORREF c)
{
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace

// Only builds the path and does not look whether the file exists. With
// "C:\Themes\Luna\luna.msstyles" and the olive theme it gives
// "c:\themes\luna\shell\Homestead\shellstyle.dll". Null arguments are accepted; if neither yields
// a folder, the path is relative.
CString CTKPTaskPanelPaintManager::ShellStyleFileName(LPCWSTR themeFile, LPCWSTR windowsDirectory, int themeCode)
{
    CString folder;
    CString lower = themeFile ? themeFile : L"";
    lower.MakeLower();
    if (lower.Find(L"luna.msstyles") >= 0) {
        // The + 1 keeps the trailing backslash, and turns the -1 for a name without one into an
        // empty folder.
        folder = lower.Left(lower.ReverseFind(L'\\') + 1);
    } else if (windowsDirectory && *windowsDirectory) {
        folder = windowsDirectory;
        folder += L"\\Resources\\Themes\\Luna\\";
    }
    const wchar_t* colour = themeCode == TKPTHEME_OLIVE ? L"Homestead"
                            : themeCode == TKPTHEME_SILVER ? L"Metallic"
                                                           : L"NormalColor";
    return folder + L"shell\\" + colour + L"\\shellstyle.dll";
}

// The slots are set to null so that the loader and the destructor can both call this.
void CTKPTaskPanelPaintManager::DeleteShellStyleBitmaps()
{
    for (HBITMAP& bitmap : m_hShellStyleBitmaps) {
        if (bitmap)
            ::DeleteObject(bitmap);
        bitmap = nullptr;
    }
}

// Must run after the caption colours are set, because the fallback tints its icons with their
// second colour. The themes that use it call it last.
void CTKPTaskPanelPaintManager::LoadShellStyleBitmaps()
{
    m_bShellStyleLoaded = FALSE;
    const int theme = CTKPColorTable::Get().GetSystemTheme();
    if (theme != 0) {
        wchar_t themeFile[MAX_PATH] = {};
        if (FAILED(CTKPVisualStyles::GetCurrentThemeName(themeFile, MAX_PATH, nullptr, 0, nullptr, 0)))
            themeFile[0] = 0;
        // The Windows directory at whatever length it has; empty when it cannot be read.
        std::vector<wchar_t> windows(static_cast<size_t>(::GetWindowsDirectoryW(nullptr, 0)) + 1, L'\0');
        const UINT length = ::GetWindowsDirectoryW(windows.data(), static_cast<UINT>(windows.size()));
        // A length at or above the buffer size means the path did not fit. The extra element in
        // the vector makes index 0 valid even when the size query returned 0.
        if (length == 0 || length >= windows.size())
            windows[0] = 0;
        const CString file = ShellStyleFileName(themeFile, windows.data(), theme);
        // Loaded as data, the library only serves its resources and none of its code runs.
        HMODULE library = ::LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (library) {
            // The old bitmaps are dropped only once the new library is open. If it does not open,
            // they stay allocated but the cleared flag keeps them from being drawn.
            DeleteShellStyleBitmaps();
            m_bShellStyleLoaded = TRUE;
            // Resources 100 to 107 fill slots 0 to 7, the numbering ShellStyleSlot must follow in
            // DrawCircularButton.
            for (int i = 0; i < 8; ++i) {
                m_hShellStyleBitmaps[i] = static_cast<HBITMAP>(
                    ::LoadImageW(library, MAKEINTRESOURCEW(100 + i), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
                // One missing bitmap rejects the whole set: the flag stays FALSE for the rest of
                // the loop and the tinted icons are made instead.
                if (!m_hShellStyleBitmaps[i])
                    m_bShellStyleLoaded = FALSE;
                else if (m_bShellStyleLoaded)
                    PremultiplyAlpha(m_hShellStyleBitmaps[i]);
            }
            ::FreeLibrary(library);
        }
    }
    if (!m_bShellStyleLoaded) {
        CreateTintedIcon(m_hExpandIconSpecial, IDB_TK_EXPAND_BUTTON_SPECIAL,
                         m_groupSpecial.grcCaption.m_clrSecond.GetEffective());
        CreateTintedIcon(m_hExpandIcon, IDB_TK_EXPAND_BUTTON, m_groupNormal.grcCaption.m_clrSecond.GetEffective());
    }
}

// AlphaBlend with AC_SRC_ALPHA expects colours already multiplied by their alpha. Pixel 0x80FF8040
// becomes 0x80804020. Run it once per bitmap, since a second pass would darken translucent pixels
// again. Bitmaps that are not 32-bit are left alone.
void CTKPTaskPanelPaintManager::PremultiplyAlpha(HBITMAP bitmap)
{
    if (!bitmap)
        return;
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (!dc)
        return;
    // The header as GetDIBits gives it, with room for the three colour masks
    // it adds to a 32-bit header that it describes as bit fields.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    info.header.biSize = sizeof(info.header);
    BITMAPINFO* header = reinterpret_cast<BITMAPINFO*>(&info);
    // With a zero bit count and no buffer, GetDIBits only fills in the header. That same header
    // then serves for reading and writing, so both use one layout.
    if (::GetDIBits(dc, bitmap, 0, 0, nullptr, header, DIB_RGB_COLORS) && info.header.biBitCount == 32 &&
        info.header.biWidth > 0 && info.header.biHeight != 0) {
        const UINT rows = static_cast<UINT>(info.header.biHeight < 0 ? -info.header.biHeight : info.header.biHeight);
        std::vector<DWORD> pixels;
        // Without the memory the bitmap is left as it is; nothing is reported.
        try {
            pixels.resize(static_cast<size_t>(info.header.biWidth) * rows);
        } catch (const std::bad_alloc&) {
            pixels.clear();
        }
        if (!pixels.empty() && ::GetDIBits(dc, bitmap, 0, rows, pixels.data(), header, DIB_RGB_COLORS)) {
            for (DWORD& p : pixels) {
                const DWORD a = p >> 24;
                const DWORD b = (p & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255,
                            r = ((p >> 16) & 0xFF) * a / 255;
                p = (a << 24) | (r << 16) | (g << 8) | b;
            }
            ::SetDIBits(dc, bitmap, 0, rows, pixels.data(), header, DIB_RGB_COLORS);
        }
    }
    ::DeleteDC(dc);
}

// Takes hue and saturation from the target and scales the pixel's lightness by target over
// backdrop: 0.4 with target 0.6 and backdrop 0.5 gives 0.48. Highlights above 0.9 keep their
// lightness unless the target is that light too.
COLORREF CTKPTaskPanelPaintManager::TintPixel(COLORREF pixel, COLORREF target, double backdropLightness)
{
    double ht, st, lt, hp, sp, lp;
    RGBtoHSL(target, ht, st, lt);
    RGBtoHSL(pixel, hp, sp, lp);
    double l = lp;
    if (!(lp > 0.9 && lt <= 0.9)) {
        // A black backdrop would divide by zero: every such pixel goes light.
        l = backdropLightness > 0 ? lp * lt / backdropLightness : 1.0;
        // The scaling can pass white, as 0.8 * 0.7 / 0.5 = 1.12 does.
        l = (std::min)(l, 1.0);
    }
    return HSLtoRGB(ht, st, l);
}

// Replaces the icon in place, and the manager owns the result. On failure the icon is null, which
// DrawCircularButton accepts by drawing the chevron alone.
void CTKPTaskPanelPaintManager::CreateTintedIcon(HICON& icon, UINT resource, COLORREF color)
{
    if (icon)
        ::DestroyIcon(icon);
    // Cleared before the early returns, so a destroyed handle is never left in the member.
    icon = nullptr;
    CBitmap source;
    if (!CTKPResourceLoader::Get()->LoadBitmap(source, resource))
        return;
    BITMAPINFO info{};
    std::vector<DWORD> pixels = ReadPixels(static_cast<HBITMAP>(source.GetSafeHandle()), info);
    if (pixels.empty())
        return;
    // ReadPixels stored the height as negative, so it is turned back here.
    const int width = info.bmiHeader.biWidth, height = -info.bmiHeader.biHeight;
    const COLORREF backdrop = FromBgra(pixels[0]);
    double h, s, lc;
    RGBtoHSL(backdrop, h, s, lc);
    // Backdrop pixels become the image list's green key, every other pixel is tinted.
    const COLORREF key = RGB(0, 0xFF, 0);
    for (DWORD& p : pixels) {
        const COLORREF c = FromBgra(p);
        p = ToBgra(c == backdrop ? key : TintPixel(c, color, lc));
    }
    HWND desktop = ::GetDesktopWindow();
    HDC screen = ::GetDC(desktop);
    if (!screen)
        return;
    CBitmap tinted;
    if (tinted.Attach(::CreateCompatibleBitmap(screen, width, height)))
        ::SetDIBits(screen, static_cast<HBITMAP>(tinted.GetSafeHandle()), 0, height, pixels.data(), &info,
                    DIB_RGB_COLORS);
    ::ReleaseDC(desktop, screen);
    CImageList images;
    // Adding with the key colour makes the mask, so backdrop pixels become transparent. The
    // extracted icon is independent of the list, which goes away on return.
    if (tinted.GetSafeHandle() && images.Create(width, height, ILC_COLOR24 | ILC_MASK, 1, 0) &&
        images.Add(&tinted, key) >= 0)
        icon = images.ExtractIcon(0);
}

// The shell bitmaps are picked by group kind, expansion and hot state and are drawn without a
// separate chevron. The tinted icons depend on the group kind alone, so a chevron is added on top.
void CTKPTaskPanelPaintManager::DrawCircularButton(CDC* dc, CTKPTaskPanelGroup* group, CRect r, COLORREF chevron)
{
    // Centres the button but never above the caption: top 100 and bottom 125 give 102, while top
    // 100 and bottom 110 would give 95 and are held at 100.
    const int y = (std::max)(static_cast<int>(r.top), static_cast<int>((r.top + r.bottom) / 2 - 10));
    const int x = r.right - 23;
    if (m_bShellStyleLoaded) {
        HBITMAP bitmap = m_hShellStyleBitmaps[ShellStyleSlot(group->IsSpecialGroup(), !group->IsExpanded(),
                                                             group->IsHot())];
        BITMAP bm{};
        if (!m_pfnAlphaBlend || !bitmap || !::GetObjectW(bitmap, sizeof(bm), &bm))
            return;
        HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
        if (!memory)
            return;
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        // The constant alpha of 255 leaves the transparency entirely to the bitmap's own alpha.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        m_pfnAlphaBlend(dc->GetSafeHdc(), x, y, bm.bmWidth, bm.bmHeight, memory, 0, 0, bm.bmWidth, bm.bmHeight,
                        blend);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        return;
    }
    HICON icon = group->IsSpecialGroup() ? m_hExpandIconSpecial : m_hExpandIcon;
    if (icon)
        ::DrawStateW(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, 19, 19,
                     DST_ICON | DSS_NORMAL);
    // This point is x + 9, y + 10, the middle of the 19 pixel icon.
    DrawChevron(dc, CPoint(r.right - 14, y + 10), chevron, group->IsExpanded());
}
