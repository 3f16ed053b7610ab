// The 2003 look's toolbar customize button: a gradient strip with a
// notched leading edge, its marks drawn in white with a black shadow-free
// copy on top.
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"

#include <algorithm>

namespace {

// Customize arrow and hidden-buttons chevron, horizontal and vertical.
constexpr int kVisualManager2003CustomizeGlyphCustomizeHorz = 29;
constexpr int kVisualManager2003CustomizeGlyphCustomizeVert = 30;
constexpr int kGlyphHiddenHorz = 31;
constexpr int kGlyphHiddenVert = 32;

void DrawEmbossedGlyph(CDC* pDC, int nGlyph, CRect box, const CSize& size)
{
    box.OffsetRect(1, 1);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, nGlyph, box, CDARAMenuGlyphs::kWhite, size);
    box.OffsetRect(-1, -1);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, nGlyph, box, CDARAMenuGlyphs::kNormal, size);
}

// The customize area in the button's client coordinates: from the button
// to the toolbar's end (its window edge, past the border), and as far as
// the border pass found the area to reach.
CRect CustomizeAreaRect(const CDARACustomizeButton& button, CRect rect, BOOL bHorz)
{
    LONG end = bHorz ? rect.right + button.m_sizeExtra.cx : rect.bottom + button.m_sizeExtra.cy;
    if (CWnd* bar = button.m_pWndParent; bar && bar->GetSafeHwnd()) {
        CRect window;
        bar->GetWindowRect(&window);
        bar->ScreenToClient(&window);
        end = (std::max)(end, bHorz ? window.right : window.bottom);
    }
    (bHorz ? rect.right : rect.bottom) = end;
    return rect;
}

}  // namespace

CDARACustomizeButton* CDARAVisualManager2003::GetCustomizeArea(CDARAToolbarButton* pButton)
{
    auto* button = DYNAMIC_DOWNCAST(CDARACustomizeButton, pButton);
    if (!button || !button->m_bCustomizeArea)
        return nullptr;
    CWnd* parent = button->m_pWndParent;
    if (DYNAMIC_DOWNCAST(CDARAPopupMenuBar, parent))
        return nullptr;
    if (button->m_bOnRebar ||
        (parent && parent->GetSafeHwnd() && DARADraw::IsRebarWindow(::GetParent(parent->GetSafeHwnd()))))
        return nullptr;
    return button;
}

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
    const int margin = 2 * GetCustomizeButtonMargin();
    const CSize glyph = CDARACustomizeButton::GetGlyphSize();
    if (bCustomize) {
        CRect box = rect;
        if (bHorz) {
            box.top = box.bottom - margin - glyph.cy;
        } else {
            box.top++;
            box.left = box.right - margin - glyph.cx;
        }
        DrawEmbossedGlyph(pDC, bHorz ? kVisualManager2003CustomizeGlyphCustomizeHorz : kVisualManager2003CustomizeGlyphCustomizeVert, box, glyph);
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
    CDARACustomizeButton* button = IsClassic() ? nullptr : GetCustomizeArea(pButton);
    if (!button) {
        CDARAVisualManagerXP::OnFillButtonInterior(pDC, pButton, rect, state);
        return;
    }
    // The same area as the border pass draws, so that the gradient and the
    // marks run on unbroken into the border.
    const BOOL horz = button->IsHorizontal();
    OnDrawCustomizeButtonGlyphs(pDC, CustomizeAreaRect(*button, rect, horz), horz, state,
                                static_cast<int>(button->m_uiCustomizeCmdId) > 0, !button->GetHiddenButtons().empty());
    button->m_bDrawMarks = FALSE;
}

void CDARAVisualManager2003::OnDrawButtonBorder(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
{
    if (!IsClassic() && GetCustomizeArea(pButton))
        return;
    CDARAVisualManagerXP::OnDrawButtonBorder(pDC, pButton, rect, state);
}
