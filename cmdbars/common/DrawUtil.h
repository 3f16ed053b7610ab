// Static drawing functions shared by every painter of the toolkit and the
// programs' own windows: gradients (through msimg32 when it is there, banded
// otherwise), colour blending, mnemonic stripping, font lookup, triangles,
// colour depth and monitor work areas.
#pragma once

#include "classlib/Afx.h"

class CTKPGradientColor;

// One pixel to smooth: (x, y) becomes the average of itself and (x+dx, y+dy).
struct TKPAVERAGEPIXEL {
    int x, y, dx, dy;
};
static_assert(sizeof(TKPAVERAGEPIXEL) == 4 * sizeof(int), "an entry is four ints");

class CTKPDrawUtil {
public:
    static void GradientFill(CDC* dc, const RECT* rect, COLORREF from, COLORREF to, BOOL horizontal);
    // The part of the whole rectangle's gradient that lies inside clip.
    static void GradientFillClipped(CDC* dc, const RECT* rect, COLORREF from, COLORREF to, BOOL horizontal,
                                    const RECT* clip);
    // From a gradient record; a split factor other than 0.5 draws two halves
    // meeting at the blend of the ends by the factor.
    static void GradientFillColorSet(CDC* dc, const RECT* rect, const CTKPGradientColor& gradient, BOOL horizontal,
                                     const RECT* clip);
    // Per channel trunc((1 - x) * b + x * a), at most 255.
    static COLORREF BlendColors(COLORREF a, COLORREF b, float x);
    // "&x" loses its ampersand, "&&" becomes "&".
    static void StripMnemonics(CString& text);
    // Smooths (count + 1) / 2 pixels of the list.
    static void AveragePixels(HDC hdc, const TKPAVERAGEPIXEL* pixels, int count);
    // The same, under the name other parts of the system use: entries of
    // four ints (x, y, dx, dy).
    static void SmoothPixels(CDC* dc, const int* entries, int count)
    {
        AveragePixels(dc ? dc->GetSafeHdc() : nullptr, reinterpret_cast<const TKPAVERAGEPIXEL*>(entries), count);
    }
    static BOOL FontExists(LPCWSTR faceName);
    static CString GetDefaultFontName(BOOL preferTahoma);
    // Left and right swap places in windows laid out right to left.
    static void MirrorArrowKey(CWnd* wnd, UINT& vk);
    static void FillTriangle(CDC* dc, POINT a, POINT b, POINT c, COLORREF color);
    // 1 to 8 bits per pixel; a null DC asks about the desktop.
    static BOOL IsLowColorDepth(HDC hdc);
    static int GetSystemTheme();
    static CRect GetWorkAreaOfRect(const RECT& rect);
    static CRect GetWorkAreaAtPoint(POINT point);
    static CRect GetWorkAreaOfWindow(CWnd* wnd);
    static BOOL IsTopParentActive(HWND hwnd);

    // Whether msimg32's GradientFill is used when present (on by default);
    // returns the previous setting. Off draws the toolkit's own bands.
    static BOOL EnableSystemGradient(BOOL enable);
};
