// The customize (chevron) button at the end of a docked toolbar: a narrow
// strip with a double chevron when buttons are hidden behind it and a small
// arrow when it offers its command.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

IMPLEMENT_SERIAL(CDARACustomizeButton, CDARAToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kCollapsedWidth = 6;
constexpr UINT kCustomizeButtonTipText = 17017;
constexpr int kBaseGlyph = 9;  // the standard glyphs' side at 96 dpi

// Standard glyphs: the customize arrow and the chevron, per orientation.
constexpr int kGlyphCustomizeHorz = 0;
constexpr int kGlyphCustomizeVert = 9;
constexpr int kGlyphChevronHorz = 11;
constexpr int kGlyphChevronVert = 8;

}  // namespace

CDARACustomizeButton::CDARACustomizeButton(UINT uiCustomizeCmdId, const CString& strCustomizeText)
    : m_uiCustomizeCmdId(uiCustomizeCmdId), m_strCustomizeText(strCustomizeText)
{
    m_bLocked = TRUE;
    m_bImage = FALSE;
}

void CDARACustomizeButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarMenuButton::CopyFrom(src);
    if (const auto* other = DYNAMIC_DOWNCAST(CDARACustomizeButton, const_cast<CDARAToolbarButton*>(&src))) {
        m_uiCustomizeCmdId = other->m_uiCustomizeCmdId;
        m_strCustomizeText = other->m_strCustomizeText;
        m_bCollapsed = other->m_bCollapsed;
        m_bCustomizeArea = other->m_bCustomizeArea;
        m_bAlignRight = other->m_bAlignRight;
        m_bNoRoom = other->m_bNoRoom;
    }
}

void CDARACustomizeButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CDARAToolbarMenuButton::OnChangeParentWnd(pWndParent);
    m_bText = FALSE;
    m_bNoRoom = FALSE;
    HWND bar = pWndParent ? pWndParent->GetSafeHwnd() : nullptr;
    m_bOnRebar = bar && DARADraw::IsRebarWindow(::GetParent(bar));
}

CSize CDARACustomizeButton::CalculateSize(CDC* /*pDC*/, const CSize& sizeDefault, BOOL bHorz)
{
    if (m_bNoRoom)
        return CSize(0, 0);
    // Its text is its tip.
    if (m_strText.IsEmpty())
        m_strText = CDARAToolbarCustomize::LoadLibraryString(kCustomizeButtonTipText);
    if (auto* toolbar = DYNAMIC_DOWNCAST(CDARAToolBar, m_pWndParent); toolbar && !toolbar->ShowsCustomizeButton())
        return CSize(0, 0);
    if (m_bCollapsed)
        return bHorz ? CSize(kCollapsedWidth, sizeDefault.cy) : CSize(sizeDefault.cx, kCollapsedWidth);
    // One glyph and its margins across the bar: the marks' bands fit.
    const CSize glyph = GetGlyphSize();
    const int margins = 2 * CDARAVisualManager::GetInstance()->GetCustomizeButtonMargin();
    return bHorz ? CSize(glyph.cx + margins, sizeDefault.cy) : CSize(sizeDefault.cx, glyph.cy + margins);
}

CSize CDARACustomizeButton::GetGlyphSize()
{
    // Large icons double the glyphs unless the display already enlarged them.
    CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    if (CDARAToolBar::s_bLargeIcons && glyph.cx <= kBaseGlyph)
        glyph = CSize(glyph.cx * 2, glyph.cy * 2);
    return glyph;
}

CRect CDARACustomizeButton::GetMarkRect(const CRect& rect, BOOL bHorz, BOOL bChevron)
{
    const CSize glyph = GetGlyphSize();
    const int margins = 2 * CDARAVisualManager::GetInstance()->GetCustomizeButtonMargin();
    CRect band = rect;
    // Horizontal: the chevron in a band at the top, the arrow at the bottom;
    // vertical: the chevron at the right, the arrow at the left.
    if (bHorz) {
        if (bChevron)
            band.bottom = band.top + margins + glyph.cy;
        else
            band.top = band.bottom - margins - glyph.cy;
    } else {
        if (bChevron)
            band.left = band.right - margins - glyph.cx;
        else
            band.right = band.left + margins + glyph.cx;
    }
    return band;
}

void CDARACustomizeButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* /*pImages*/, BOOL bHorz,
                                  BOOL /*bCustomizeMode*/, BOOL bHighlight, BOOL /*bDrawBorder*/, BOOL /*bGray*/)
{
    if (DYNAMIC_DOWNCAST(CDARAPopupMenuBar, m_pWndParent))
        return;  // a menu shows its hidden buttons, never the button itself
    const BOOL menuOpen = m_pPopupMenu != nullptr;
    m_bHorz = bHorz;
    m_bDrawMarks = TRUE;
    FillInterior(pDC, rect, bHighlight || menuOpen);
    const CSize glyph = GetGlyphSize();
    if (m_bDrawMarks && m_uiCustomizeCmdId != 0)
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, bHorz ? kGlyphCustomizeHorz : kGlyphCustomizeVert,
                                          GetMarkRect(rect, bHorz, FALSE), CDARAMenuGlyphs::kNormal, glyph);
    if (m_bDrawMarks && !m_hidden.empty())
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, bHorz ? kGlyphChevronHorz : kGlyphChevronVert,
                                          GetMarkRect(rect, bHorz, TRUE), CDARAMenuGlyphs::kNormal, glyph);
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    if ((m_nStyle & DARA_TBBS_CHECKED_OR_PRESSED) || menuOpen)
        look->OnDrawButtonBorder(pDC, this, rect, 1);
    else if (bHighlight && !(m_nStyle & (DARA_TBBS_CHECKED | DARA_TBBS_DISABLED | DARA_TBBS_INDETERMINATE)))
        look->OnDrawButtonBorder(pDC, this, rect, 2);
}
