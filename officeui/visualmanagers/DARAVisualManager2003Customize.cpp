// The 2003 look's toolbar customize button: a gradient strip with a
// notched leading edge, its marks drawn in white with a black shadow-free
// copy on top.
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"

namespace {

// Customize arrow and hidden-buttons chevron, horizontal and vertical.
constexpr int kGlyphCustomizeHorz = 29;
constexpr int kGlyphCustomizeVert = 30;
constexpr int kGlyphHiddenHorz = 31;
constexpr int kGlyphHiddenVert = 32;

void DrawEmbossedGlyph(CDC* pDC, int nGlyph, CRect box, const CSize& size)
{
    box.OffsetRect(1, 1);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, nGlyph, box, CDARAMenuGlyphs::kWhite, size);
    box.OffsetRect(-1, -1);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, nGlyph, box, CDARAMenuGlyphs::kNormal, size);
}

// The customize button of a toolbar (not one listed in a menu, nor in a
// rebar), which takes the look's own shape.
CDARACustomizeButton* ShapedCustomizeButton(CDARAToolbarButton* pButton)
{
    auto* button = DYNAMIC_DOWNCAST(CDARACustomizeButton, pButton);
    if (!button)
        return nullptr;
    CWnd* parent = button->m_pWndParent;
    if (DYNAMIC_DOWNCAST(CDARAPopupMenuBar, parent))
        return nullptr;
    if (parent && parent->GetSafeHwnd() && DARADraw::IsRebarWindow(::GetParent(parent->GetSafeHwnd())))
        return nullptr;
    return button;
}

}  // namespace

void CDARAVisualManager2003::OnDrawCustomizeButtonGlyphs(CDC* pDC, CRect rect, BOOL bHorz, int nHighlighted,
                                                         BOOL bCustomize, BOOL bHidden)
{
    const COLORREF dark = nHighlighted ? m_clrHighlightGradientDark : m_clrCustomizeButtonGradientDark;
    const COLORREF light = nHighlighted ? m_clrHighlightGradientLight : m_clrCustomizeButtonGradientLight;
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    POINT horz[] = {{l, t}, {l + 2, t + 1}, {l + 3, b - 3}, {l, b}, {r, b}, {r, t}};
    POINT vert[] = {{l, t}, {l + 3, t + 2}, {r - 3, t + 3}, {r, t}, {r, b}, {l, b}};
    CRgn region;
    region.CreatePolygonRgn(bHorz ? horz : vert, 6, WINDING);
    const int saved = pDC->SaveDC();
    ::ExtSelectClipRgn(pDC->GetSafeHdc(), static_cast<HRGN>(region.GetSafeHandle()), RGN_AND);
    // Horizontal bars: top light, bottom dark; vertical bars: left dark,
    // right light.
    CDARADCPainter(*pDC).FillLinearGradient(rect, dark, light, bHorz);

    if (bHorz) {
        rect.DeflateRect(0, 2);
        rect.left += 2;
    } else {
        rect.DeflateRect(2, 0);
        rect.top += 2;
    }
    const int margin = 2 * GetToolbarCustomizeButtonOffset();
    const CSize glyph = CDARACustomizeButton::GetGlyphSize();
    if (bCustomize) {
        CRect box = rect;
        if (bHorz) {
            box.top = box.bottom - margin - glyph.cy;
        } else {
            box.top++;
            box.left = box.right - margin - glyph.cx;
        }
        DrawEmbossedGlyph(pDC, bHorz ? kGlyphCustomizeHorz : kGlyphCustomizeVert, box, glyph);
    }
    if (bHidden) {
        CRect box = rect;
        if (bHorz) {
            box.bottom = box.top + margin + glyph.cy;
        } else {
            box.right = box.left + margin + glyph.cx;
            box.top++;
        }
        DrawEmbossedGlyph(pDC, bHorz ? kGlyphHiddenHorz : kGlyphHiddenVert, box, glyph);
    }
    pDC->RestoreDC(saved);
}

void CDARAVisualManager2003::OnFillButtonInterior(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
{
    CDARACustomizeButton* button = IsClassic() ? nullptr : ShapedCustomizeButton(pButton);
    if (!button) {
        CDARAVisualManagerXP::OnFillButtonInterior(pDC, pButton, rect, state);
        return;
    }
    // The button draws its own marks over the strip.
    OnDrawCustomizeButtonGlyphs(pDC, rect, button->IsHorizontal(), state, FALSE, FALSE);
}

void CDARAVisualManager2003::OnDrawButtonBorder(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
{
    if (!IsClassic() && ShapedCustomizeButton(pButton))
        return;
    CDARAVisualManagerXP::OnDrawButtonBorder(pDC, pButton, rect, state);
}
