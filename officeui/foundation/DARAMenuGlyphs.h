// The library's standard small glyphs (arrows, check marks, caption-button
// marks) from one built-in strip of 9 x 9 images, in six colour variants,
// scaled with the display's DPI.
#pragma once

#include "classlib/Afx.h"

class CDARAImageStrip;

// Bitmap resources of the glyph strip: low colour and 32-bit.
constexpr UINT DARA_IDB_MENU_GLYPHS = 16129;
constexpr UINT DARA_IDB_MENU_GLYPHS32 = 17080;

class CDARAMenuGlyphs {
public:
    enum Variant { kNormal = 0, kGray = 1, kLtGray = 2, kWhite = 3, kDkGray = 4, kBlack = 5 };
    static constexpr int kArrowDown = 13;  // index in the strip

    static BOOL EnsureLoaded();
    static CSize& GetGlyphSize(CSize& size);
    static CSize GetGlyphSize()
    {
        CSize size;
        return GetGlyphSize(size);
    }
    static BOOL DrawGlyphAt(CDC* pDC, int nGlyph, const CPoint& pt, int nVariant, const CSize& size);
    static BOOL DrawGlyphCentred(CDC* pDC, int nGlyph, const CRect& rect, int nVariant, const CSize& size);
    // Empties all six strips after a change of system colours; the next
    // glyph drawn rebuilds them.
    static void ResetStrips();
    static void Load(int nVariant, COLORREF clr);
    // A copy of the main strip whose black pixels take the colour.
    static void MakeVariant(CDARAImageStrip& variant, COLORREF clr);

    // Offset that centres a glyph: half the difference, an odd difference
    // rounded away from zero.
    static int CentreOffset(int difference);

    static CDARAImageStrip& Strip(int nVariant);
    static BOOL IsLoading() { return s_bLoading; }

private:
    static UINT ResourceId();
    static BOOL s_bLoading;
};
