/*
 * Keeps six strips of the same small glyphs, a main one and five recoloured copies, and draws
 * single glyphs from them. The strips are filled lazily: drawing goes through EnsureLoaded, which
 * loads the main strip, derives the other five from it and scales all six. An empty main strip is
 * the sign that this work is due, so ResetStrips only has to clear the strips. s_bLoading is
 * shared by these steps and keeps a build from being started or emptied while it runs.
 */
#include "officeui/foundation/DARAMenuGlyphs.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/foundation/DARAVisualManager.h"

BOOL CDARAMenuGlyphs::s_bLoading = FALSE;

namespace {

// Indexed by variant number. The build loop in EnsureLoaded skips entry 0, and Load takes the same
// -1 to mean that the colours stay as they are.
const COLORREF kVariantColors[6] = {(COLORREF)-1, RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255),
                                    RGB(72, 72, 72), RGB(0, 0, 0)};

struct GlyphStrips {
    CDARAImageStrip strips[6];
};

// Made on first use. The global data empties the strips while it is being
// built itself, before any strip can exist, so emptying never makes them.
GlyphStrips* g_pStrips = nullptr;

GlyphStrips& Strips()
{
    static GlyphStrips glyphs;
    g_pStrips = &glyphs;
    return glyphs;
}

// Numbers outside 0 to 4 fall back to the black variant, which keeps the strip index in range: 7
// and -1 both give 5.
int VariantIndex(int nVariant) { return (nVariant >= 0 && nVariant <= 4) ? nVariant : 5; }

double ScaleFactor()
{
    CDARAGlobals& globals = DARAGlobals();
    return globals.m_bScaleImages ? globals.m_dblScale : 1.0;
}

}  // namespace

CDARAImageStrip& CDARAMenuGlyphs::Strip(int nVariant) { return Strips().strips[VariantIndex(nVariant)]; }

UINT CDARAMenuGlyphs::ResourceId()
{
    CDARAGlobals& globals = DARAGlobals();
    const bool deep = globals.m_bUse32BitImages && globals.m_nBitsPerPixel >= 16 && !globals.m_bIsBlackHighContrast &&
                      !globals.m_bIsWhiteHighContrast;
    return deep ? DARA_IDB_MENU_GLYPHS32 : DARA_IDB_MENU_GLYPHS;
}

int CDARAMenuGlyphs::CentreOffset(int difference)
{
    // Integer division drops the half, so an odd difference is moved one further from zero: 11
    // gives 5, then 6; -3 gives -1, then -2.
    const int half = difference / 2;
    if (difference % 2 == 0)
        return half;
    return difference > 0 ? half + 1 : half - 1;
}

BOOL CDARAMenuGlyphs::EnsureLoaded()
{
    if (s_bLoading)
        return FALSE;
    // Making the visual manager refreshes the system colours, which empties
    // the strips: make it first, or the first drawing after a change of look
    // would empty the strips it has just filled.
    CDARAVisualManager::GetInstance();
    CDARAImageStrip& main = Strip(0);
    if (main.GetCount() > 0)
        return TRUE;
    s_bLoading = TRUE;
    CDARAResourceScope scope;
    main.SetImageSize(CSize(9, 9));
    if (!main.Load(ResourceId(), nullptr, FALSE)) {
        s_bLoading = FALSE;
        return FALSE;
    }
    if (CDARAImageStrip::IsRTL())
        main.Mirror();
    if (main.GetTransparentColor() != RGB(255, 0, 255)) {
        main.SetTransparentColor(RGB(255, 0, 255));
        main.CreateDerivedImage(0);
        main.CreateDerivedImage(1);
    }
    // The copies are taken while the main strip is still unscaled; the loop below then scales each
    // of the six once.
    for (int variant : {1, 4, 2, 3, 5})
        MakeVariant(Strip(variant), kVariantColors[variant]);
    const double factor = ScaleFactor();
    if (main.GetCount() > 0 && factor != 1.0)
        for (int variant = 0; variant < 6; ++variant)
            Strip(variant).ResizeImages(factor);
    s_bLoading = FALSE;
    return TRUE;
}

CSize& CDARAMenuGlyphs::GetGlyphSize(CSize& size)
{
    if (!s_bLoading) {
        EnsureLoaded();
        size = Strip(0).GetImageSize();
        return size;
    }
    // During a build the main strip may not have its final size yet, so the size is computed: a
    // factor of 1.5 gives 13.5, cut to 13.
    const double factor = ScaleFactor();
    const int side = factor != 1.0 ? static_cast<int>(9 * factor) : 9;
    size = CSize(side, side);
    return size;
}

BOOL CDARAMenuGlyphs::DrawGlyphAt(CDC* pDC, int nGlyph, const CPoint& pt, int nVariant, const CSize& size)
{
    if (!EnsureLoaded())
        return FALSE;
    CDARAImageStrip& strip = Strip(nVariant);
    CDARAImageDrawInfo info;
    if (!strip.PrepareDrawing(info, size, FALSE))
        return FALSE;
    const BOOL drawn = strip.DrawImage(pDC, pt.x, pt.y, nGlyph, FALSE, FALSE, FALSE, FALSE, FALSE);
    strip.EndDrawing(info);
    return drawn;
}

BOOL CDARAMenuGlyphs::DrawGlyphCentred(CDC* pDC, int nGlyph, const CRect& rect, int nVariant, const CSize& size)
{
    // A size of 0 x 0 is replaced by the strip's own glyph size for the centring only; DrawGlyphAt
    // still gets the caller's zero size.
    const CSize glyph = (size.cx == 0 && size.cy == 0) ? GetGlyphSize() : size;
    const CPoint pt(rect.left + CentreOffset(rect.Width() - glyph.cx), rect.top + CentreOffset(rect.Height() - glyph.cy));
    return DrawGlyphAt(pDC, nGlyph, pt, nVariant, size);
}

void CDARAMenuGlyphs::ResetStrips()
{
    // Nothing to empty before the strips exist, while they are being built,
    // or when the main strip holds no images.
    if (!g_pStrips || s_bLoading || Strip(0).GetCount() == 0)
        return;
    for (int variant = 0; variant < 6; ++variant)
        Strip(variant).Clear();
}

void CDARAMenuGlyphs::MakeVariant(CDARAImageStrip& variant, COLORREF clr)
{
    CDARAImageStrip& main = Strip(0);
    if (!main.GetImageWell())
        return;
    main.CopyTo(variant);
    variant.MapTo3dColors(FALSE, RGB(0, 0, 0), clr);
}

void CDARAMenuGlyphs::Load(int nVariant, COLORREF clr)
{
    // The strips must be filled first: with an empty main strip, the next drawing would rebuild
    // all six and overwrite the one replaced here. After ResetStrips the replacement is lost and
    // the table's colour returns.
    EnsureLoaded();
    CDARAResourceScope scope;
    CDARAImageStrip fresh;
    fresh.SetImageSize(CSize(9, 9));
    if (!fresh.Load(ResourceId(), nullptr, FALSE))
        return;
    if (fresh.GetTransparentColor() != RGB(255, 0, 255)) {
        fresh.SetTransparentColor(RGB(255, 0, 255));
        fresh.CreateDerivedImage(0);
        fresh.CreateDerivedImage(1);
    }
    if (CDARAImageStrip::IsRTL())
        fresh.Mirror();
    if (clr != (COLORREF)-1)
        fresh.MapTo3dColors(FALSE, RGB(0, 0, 0), clr);
    if (!s_bLoading)
        fresh.ResizeImages(ScaleFactor());
    // The old strip is given up only here, so a resource that fails to load leaves it as it was.
    CDARAImageStrip& target = Strip(nVariant);
    target.Clear();
    fresh.CopyTo(target);
}
