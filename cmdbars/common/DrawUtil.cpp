/*
 * Paints the toolkit's gradients and answers small questions about fonts, colour depth, monitors
 * and activation. A colour record becomes one or two gradients; each is cut to the clip with its
 * end colours recomputed, and what remains is filled solid, by msimg32 or band by band. The
 * functions bound by name sit in function-local statics, so they are ready at first use, even
 * during static initialisation. The switch for the system gradient is one flag for the whole
 * process. The work area queries all end in one helper, which falls back to the primary monitor.
 */
#include "cmdbars/common/DrawUtil.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/OSVersionInfo.h"
#include "cmdbars/common/SystemSource.h"

#include <algorithm>

namespace {

using GradientFillFn = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

// msimg32 is bound by name and kept loaded; without it the bands are drawn here.
class SystemGradient {
public:
    SystemGradient()
    {
        m_module = ::LoadLibraryW(L"msimg32.dll");
        if (m_module)
            m_fill = reinterpret_cast<GradientFillFn>(reinterpret_cast<void*>(::GetProcAddress(m_module, "GradientFill")));
    }
    ~SystemGradient()
    {
        if (m_module)
            ::FreeLibrary(m_module);
    }
    // Null when the function was not found or has been switched off; GradientFill takes that as
    // the sign to draw its own bands.
    GradientFillFn Get() const { return m_enabled ? m_fill : nullptr; }

    BOOL m_enabled = TRUE;

private:
    HMODULE m_module = nullptr;
    GradientFillFn m_fill = nullptr;
};

// Pass this object around by reference: the destructor frees the module, so a copy would release
// it a second time.
SystemGradient& Gradient()
{
    static SystemGradient gradient;
    return gradient;
}

// Bound before the program's main code runs, freed when the process ends.
[[maybe_unused]] SystemGradient& s_gradientBound = Gradient();

// An opaque text call with no text paints just the background colour, so no brush has to be
// created and deleted for each one-pixel band. The DC's own background colour is put back
// afterwards.
void FillSolid(HDC hdc, const RECT& rect, COLORREF color)
{
    const COLORREF old = ::SetBkColor(hdc, color);
    ::ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(hdc, old);
}

void FillBands(HDC hdc, const RECT& rect, COLORREF from, COLORREF to, BOOL horizontal)
{
    // Restrict the loop to what can be seen, since each line costs its own GDI calls. When the
    // clip box is empty the whole rectangle is used instead.
    RECT band = {};
    RECT clipBox = {};
    if (::GetClipBox(hdc, &clipBox) == NULLREGION || ::IsRectEmpty(&clipBox))
        band = rect;
    else if (!::IntersectRect(&band, &clipBox, &rect))
        return;
    if (horizontal) {
        // The divisor is at least 1, so a degenerate rectangle cannot divide by zero.
        const float width = static_cast<float>(std::max<LONG>(rect.right - rect.left, 1));
        for (LONG x = band.left; x < band.right; ++x) {
            // The position is measured from the full rectangle, not from the visible band, so a
            // partial repaint gets the same colours as a full one. With left 0 and width 100, x =
            // 25 gives t = 0.25, and the blend takes 0.75 of the first colour.
            const float t = (x - rect.left) / width;
            FillSolid(hdc, {x, band.top, x + 1, band.bottom}, CTKPDrawUtil::BlendColors(from, to, 1.0f - t));
        }
    } else {
        const float height = static_cast<float>(std::max<LONG>(rect.bottom - rect.top, 1));
        for (LONG y = band.top; y < band.bottom; ++y) {
            const float t = (y - rect.top) / height;
            FillSolid(hdc, {band.left, y, band.right, y + 1}, CTKPDrawUtil::BlendColors(from, to, 1.0f - t));
        }
    }
}

TRIVERTEX Vertex(LONG x, LONG y, COLORREF color)
{
    TRIVERTEX v = {};
    v.x = x;
    v.y = y;
    // TRIVERTEX channels are 16 bits wide with the 8-bit value in the high byte: 0x80 becomes
    // 0x8000.
    v.Red = static_cast<COLOR16>(GetRValue(color) << 8);
    v.Green = static_cast<COLOR16>(GetGValue(color) << 8);
    v.Blue = static_cast<COLOR16>(GetBValue(color) << 8);
    return v;
}

// Monitor functions bound by name; all or none.
struct MonitorFunctions {
    decltype(&::MonitorFromWindow) fromWindow = nullptr;
    decltype(&::MonitorFromRect) fromRect = nullptr;
    decltype(&::MonitorFromPoint) fromPoint = nullptr;
    decltype(&::GetMonitorInfoW) info = nullptr;

    MonitorFunctions()
    {
        HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
        auto bind = [user32](const char* name) {
            return user32 ? reinterpret_cast<void*>(::GetProcAddress(user32, name)) : nullptr;
        };
        fromWindow = reinterpret_cast<decltype(fromWindow)>(bind("MonitorFromWindow"));
        fromRect = reinterpret_cast<decltype(fromRect)>(bind("MonitorFromRect"));
        fromPoint = reinterpret_cast<decltype(fromPoint)>(bind("MonitorFromPoint"));
        // The ANSI form fills the same MONITORINFO on systems outside the NT line.
        const bool nt = CTKOSVersionInfo::Get().dwPlatformId == VER_PLATFORM_WIN32_NT;
        info = reinterpret_cast<decltype(info)>(bind(nt ? "GetMonitorInfoW" : "GetMonitorInfoA"));
        // One missing entry clears the whole set, so callers need to test just one pointer. The
        // nullptr constructor does no lookup, which keeps this reset from running the binding
        // again.
        if (!bind("GetSystemMetrics") || !fromWindow || !fromRect || !fromPoint || !info)
            *this = MonitorFunctions(nullptr);
    }
    explicit MonitorFunctions(std::nullptr_t) {}
    bool Available() const { return info != nullptr; }
};

const MonitorFunctions& Monitors()
{
    static MonitorFunctions functions;
    return functions;
}

// A null monitor means either that the functions are unavailable or that nothing matched, because
// callers ask with MONITOR_DEFAULTTONULL. Both cases, and a failed query, end in the primary
// monitor's work area.
CRect WorkAreaOf(HMONITOR monitor)
{
    MONITORINFO info = {};
    // GetMonitorInfo fails unless the size is filled in beforehand.
    info.cbSize = sizeof(info);
    if (monitor && Monitors().info(monitor, &info))
        return CRect(info.rcWork);
    CRect area;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Returning 0 stops the enumeration at the first match, and the enumerating call hands that 0 back
// to FontExists. The comparison ignores case.
int CALLBACK MatchFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param)
{
    return lstrcmpiW(font->lfFaceName, reinterpret_cast<LPCWSTR>(param)) == 0 ? 0 : 1;
}

}  // namespace

COLORREF CTKPDrawUtil::BlendColors(COLORREF a, COLORREF b, float x)
{
    // x is the weight of the first colour: x = 1 gives a, x = 0 gives b. For channels 200 and 100
    // with x = 0.25 the result is 0.75 * 100 + 0.25 * 200 = 125. Only the upper end is capped, so
    // x is expected to lie between 0 and 1.
    auto mix = [x](int ca, int cb) { return std::min(static_cast<int>((1.0f - x) * cb + x * ca), 255); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

BOOL CTKPDrawUtil::EnableSystemGradient(BOOL enable)
{
    const BOOL old = Gradient().m_enabled;
    Gradient().m_enabled = enable;
    return old;
}

void CTKPDrawUtil::GradientFill(CDC* dc, const RECT* rect, COLORREF from, COLORREF to, BOOL horizontal)
{
    if (!dc || !rect || ::IsRectEmpty(rect))
        return;
    HDC hdc = dc->GetSafeHdc();
    // With 256 colours or fewer the gradient is replaced by a plain fill in the first colour.
    if (from == to || IsLowColorDepth(hdc)) {
        FillSolid(hdc, *rect, from);
        return;
    }
    if (GradientFillFn fill = Gradient().Get()) {
        // Two opposite corners describe the rectangle, and the joint names them by their index in
        // this array.
        TRIVERTEX vertices[2] = {Vertex(rect->left, rect->top, from), Vertex(rect->right, rect->bottom, to)};
        GRADIENT_RECT joint = {0, 1};
        fill(hdc, vertices, 2, &joint, 1, horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
        return;
    }
    FillBands(hdc, *rect, from, to, horizontal);
}

void CTKPDrawUtil::GradientFillClipped(CDC* dc, const RECT* rect, COLORREF from, COLORREF to, BOOL horizontal,
                                       const RECT* clip)
{
    if (!clip) {
        GradientFill(dc, rect, from, to, horizontal);
        return;
    }
    if (!rect || ::IsRectEmpty(rect))
        return;
    // Cutting across the gradient's direction leaves the colours alone; cutting along it moves the
    // end colours too. If nothing is left, the part is empty or inverted and GradientFill drops
    // it.
    RECT part = *rect;
    COLORREF start = from, end = to;
    // The colours at the cut edges are those of the unclipped gradient there.
    if (horizontal) {
        part.top = std::max(part.top, clip->top);
        part.bottom = std::min(part.bottom, clip->bottom);
        if (rect->left > clip->right || rect->right < clip->left)
            return;
        const float width = static_cast<float>(rect->right - rect->left);
        // For a rectangle from 0 to 100 and a clip starting at 25, the weight is (100 - 25) / 100
        // = 0.75, so the part starts with three quarters of the first colour.
        if (rect->left < clip->left) {
            part.left = clip->left;
            start = BlendColors(from, to, (rect->right - clip->left) / width);
        }
        if (clip->right < rect->right) {
            part.right = clip->right;
            end = BlendColors(from, to, (rect->right - clip->right) / width);
        }
    } else {
        part.left = std::max(part.left, clip->left);
        part.right = std::min(part.right, clip->right);
        if (rect->top > clip->bottom || rect->bottom < clip->top)
            return;
        const float height = static_cast<float>(rect->bottom - rect->top);
        if (rect->top < clip->top) {
            part.top = clip->top;
            start = BlendColors(from, to, (rect->bottom - clip->top) / height);
        }
        if (clip->bottom < rect->bottom) {
            part.bottom = clip->bottom;
            end = BlendColors(from, to, (rect->bottom - clip->bottom) / height);
        }
    }
    GradientFill(dc, &part, start, end, horizontal);
}

void CTKPDrawUtil::GradientFillColorSet(CDC* dc, const RECT* rect, const CTKPGradientColor& gradient, BOOL horizontal,
                                        const RECT* clip)
{
    if (!rect)
        return;
    const COLORREF start = gradient.m_clrFirst.GetEffective();
    const COLORREF end = gradient.m_clrSecond.GetEffective();
    // At 0.5 the middle colour lies halfway between the ends, so one pass gives the same ramp as
    // two halves.
    if (gradient.m_fFactor == 0.5f) {
        GradientFillClipped(dc, rect, start, end, horizontal, clip);
        return;
    }
    const COLORREF middle = BlendColors(start, end, gradient.m_fFactor);
    // The halves share their inner edge, so there is neither gap nor overlap. An odd pixel goes to
    // the first: a width of 101 splits into 51 and 50.
    RECT first = *rect, second = *rect;
    if (horizontal)
        first.right = second.left = rect->right - (rect->right - rect->left) / 2;
    else
        first.bottom = second.top = rect->bottom - (rect->bottom - rect->top) / 2;
    GradientFillClipped(dc, &first, start, middle, horizontal, clip);
    GradientFillClipped(dc, &second, middle, end, horizontal, clip);
}

void CTKPDrawUtil::StripMnemonics(CString& text)
{
    CString result;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        // A doubled ampersand is consumed as a pair and leaves one; a single one is dropped, even
        // at the end of the text. "&Save && Exit" becomes "Save & Exit".
        if (text[i] == L'&') {
            if (i + 1 < length && text[i + 1] == L'&') {
                result += L'&';
                ++i;
            }
            continue;
        }
        result += text[i];
    }
    text = result;
}

void CTKPDrawUtil::AveragePixels(HDC hdc, const TKPAVERAGEPIXEL* pixels, int count)
{
    if (!pixels)
        return;
    // Entries are applied in order straight to the DC, so one that reads a pixel changed earlier
    // in the list sees the averaged colour. A count of 5 handles 3 entries.
    for (int i = 0; i < (count + 1) / 2; ++i) {
        const TKPAVERAGEPIXEL& p = pixels[i];
        const COLORREF a = ::GetPixel(hdc, p.x, p.y);
        const COLORREF b = ::GetPixel(hdc, p.x + p.dx, p.y + p.dy);
        ::SetPixel(hdc, p.x, p.y,
                   RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
                       (GetBValue(a) + GetBValue(b)) / 2));
    }
}

BOOL CTKPDrawUtil::FontExists(LPCWSTR faceName)
{
    if (!faceName || !*faceName)
        return FALSE;
    HDC screen = ::GetDC(nullptr);
    LOGFONTW query = {};
    // DEFAULT_CHARSET with an empty face name enumerates the families of every character set,
    // leaving the name test to MatchFamily.
    query.lfCharSet = DEFAULT_CHARSET;
    const int last = ::EnumFontFamiliesExW(screen, &query, MatchFamily, reinterpret_cast<LPARAM>(faceName), 0);
    ::ReleaseDC(nullptr, screen);
    return last == 0;
}

CString CTKPDrawUtil::GetDefaultFontName(BOOL preferTahoma)
{
    LOGFONTW gui = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
    // Far-Eastern and other non-Western systems keep their own UI face.
    if (gui.lfCharSet > SYMBOL_CHARSET && CTKOSVersionInfo::IsWin2KOrGreater())
        return gui.lfFaceName;
    if (!FontExists(L"Arial"))
        return gui.lfFaceName;
    return preferTahoma && FontExists(L"Tahoma") ? CString(L"Tahoma") : CString(L"Arial");
}

void CTKPDrawUtil::MirrorArrowKey(CWnd* wnd, UINT& vk)
{
    if (!wnd || !wnd->GetSafeHwnd())
        return;
    // The style is read from this window itself, so pass the window whose layout decides the
    // direction of the keys.
    if (!(::GetWindowLongW(wnd->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL))
        return;
    if (vk == VK_LEFT)
        vk = VK_RIGHT;
    else if (vk == VK_RIGHT)
        vk = VK_LEFT;
}

void CTKPDrawUtil::FillTriangle(CDC* dc, POINT a, POINT b, POINT c, COLORREF color)
{
    HDC hdc = dc->GetSafeHdc();
    // The pen matches the brush because Polygon also draws an outline. Both selectors restore the
    // DC when they leave scope, after the polygon is drawn.
    CTKPPenSelector pen(hdc, color);
    CTKPBrushSelector brush(hdc, color);
    const POINT points[3] = {a, b, c};
    ::Polygon(hdc, points, 3);
}

BOOL CTKPDrawUtil::IsLowColorDepth(HDC hdc)
{
    const int bits = CTKPSystemSource::Current()->GetBitsPerPixel(hdc);
    // A depth of zero or less does not count as low, so the gradient is still drawn.
    return bits >= 1 && bits <= 8;
}

int CTKPDrawUtil::GetSystemTheme()
{
    return CTKPColorTable::Get().GetSystemTheme();
}

CRect CTKPDrawUtil::GetWorkAreaOfRect(const RECT& rect)
{
    return WorkAreaOf(Monitors().Available() ? Monitors().fromRect(&rect, MONITOR_DEFAULTTONULL) : nullptr);
}

CRect CTKPDrawUtil::GetWorkAreaAtPoint(POINT point)
{
    return WorkAreaOf(Monitors().Available() ? Monitors().fromPoint(point, MONITOR_DEFAULTTONULL) : nullptr);
}

CRect CTKPDrawUtil::GetWorkAreaOfWindow(CWnd* wnd)
{
    HWND hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    return WorkAreaOf(Monitors().Available() && hwnd ? Monitors().fromWindow(hwnd, MONITOR_DEFAULTTONULL) : nullptr);
}

BOOL CTKPDrawUtil::IsTopParentActive(HWND hwnd)
{
    if (!hwnd || !::IsWindow(hwnd))
        return FALSE;
    HWND top = hwnd;
    // GetParent returns the owner for a popup window, so the climb passes through owned dialogs up
    // to the main window.
    while (HWND up = ::GetParent(top))
        top = up;
    // Comparing with the last active popup lets the window count as active while a dialog owned by
    // its top window has the foreground.
    return ::GetForegroundWindow() == ::GetLastActivePopup(top);
}
