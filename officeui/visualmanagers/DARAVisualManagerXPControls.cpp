// The XP look's small controls: caption buttons of a maximised document,
// status bar panes, combo boxes, edit boxes, spin buttons and list items,
// all flat in the highlight colours with one-pixel frames.
#include "officeui/visualmanagers/DARAVisualManagerXP.h"
#include "officeui/visualmanagers/DARALookObjects.h"

#include "officeui/controls/DARAToolbarEditBoxButton.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/toolbars/DARAToolBar.h"

using DARALook::Frame;

namespace {

constexpr UINT kVisualManagerXPControlsStylePressed = 0x20000;
constexpr UINT kVisualManagerXPControlsPaneNoBorders = 0x100;
constexpr UINT kPanePopOut = 0x200;

}  // namespace

// Returns the glyph index for a caption command. The -1 for other commands makes
// OnDrawMenuSystemButton return before it draws anything.
int CDARAVisualManagerXP::GetSystemButtonGlyph(UINT uiSystemCommand)
{
    switch (uiSystemCommand) {
    case SC_MINIMIZE:
        return 3;
    case SC_CLOSE:
        return 5;
    case SC_RESTORE:
        return 4;
    default:
        return -1;
    }
}

void CDARAVisualManagerXP::OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT uiSystemCommand, UINT nStyle,
                                                  BOOL bHighlight)
{
    const int glyph = GetSystemButtonGlyph(uiSystemCommand);
    if (glyph < 0)
        return;
    // Disabled takes precedence over highlighting: such a button gets only the gray glyph, without
    // fill or frame. The pressed bit likewise shows only while the button is highlighted.
    const bool disabled = (nStyle & DARA_TBBS_DISABLED) != 0;
    int variant = CDARAMenuGlyphs::kNormal;
    if (disabled) {
        variant = CDARAMenuGlyphs::kGray;
    } else if (bHighlight) {
        OnFillHighlightedArea(pDC, rect, (nStyle & kVisualManagerXPControlsStylePressed) ? &m_brHighlightDn : &m_brHighlight, nullptr);
        Frame(pDC, rect, m_clrMenuItemBorder);
        variant = CDARAMenuGlyphs::kWhite;
    }
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyph, rect, variant, CSize(0, 0));
}

void CDARAVisualManagerXP::OnDrawStatusBarPaneBorder(CDC* pDC, CWnd*, CRect rectPane, UINT, UINT nStyle)
{
    // The no-borders bit is tested first, so a pane with both bits (0x300) is left untouched,
    // without the pop-out highlight.
    if (nStyle & kVisualManagerXPControlsPaneNoBorders)
        return;
    if (nStyle & kPanePopOut)
        CDARADCPainter(*pDC).HighlightArea(rectPane, -1, (COLORREF)-1, 0, (COLORREF)-1);
    Frame(pDC, rectPane, m_clrPaneBorder);
}

void CDARAVisualManagerXP::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                                 BOOL bIsHighlighted, CObject*)
{
    const COLORREF oldText = pDC->GetTextColor();
    // The disabled flag does not affect the background, only the glyph chosen below. An active
    // button gets a single line at its left edge instead of a full frame.
    if (bIsDropped || bIsHighlighted) {
        OnFillHighlightedArea(pDC, rect, bIsDropped ? &m_brHighlightDn : &m_brHighlight, nullptr);
        pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), m_clrMenuItemBorder);
    } else {
        pDC->FillRect(&rect, &DARAGlobals().m_brBarFace);
        Frame(pDC, rect, DARAGlobals().m_clrWindow);
    }
    int variant = CDARAMenuGlyphs::kNormal;
    if (bDisabled)
        variant = CDARAMenuGlyphs::kGray;
    else if (bIsDropped && bIsHighlighted)
        variant = CDARAMenuGlyphs::kWhite;
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 0, rect, variant, CSize(0, 0));
    pDC->SetTextColor(oldText);
}

void CDARAVisualManagerXP::OnDrawComboBorder(CDC* pDC, CRect rect, BOOL, BOOL bIsDropped, BOOL bIsHighlighted,
                                             CObject*)
{
    if (!bIsDropped && !bIsHighlighted)
        return;
    // The frame lies one pixel inside the given rectangle, and an idle combo box gets none.
    rect.DeflateRect(1, 1);
    Frame(pDC, rect, m_clrMenuItemBorder);
}

void CDARAVisualManagerXP::OnDrawEditBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsHighlighted,
                                            CObject* pButton)
{
    // Edit boxes not drawn flat keep the base's sunken field.
    if (!CDARAToolbarEditBoxButton::s_bFlatField) {
        CDARAVisualManager::OnDrawEditBorder(pDC, rect, bDisabled, bIsHighlighted, pButton);
        return;
    }
    if (bIsHighlighted)
        Frame(pDC, rect, m_clrMenuItemBorder);
}

// The halves meet without gap or overlap, and an odd pixel goes to the first: a width of 15 gives
// 8 and 7. bHorz places them side by side, otherwise one above the other.
void CDARAVisualManagerXP::SplitSpinRect(const CRect& rect, BOOL bHorz, CRect& first, CRect& second)
{
    first = second = rect;
    if (bHorz) {
        const int half = rect.Width() / 2;
        first.right = rect.right - half;
        second.left = first.right;
    } else {
        const int half = rect.Height() / 2;
        first.bottom = rect.bottom - half;
        second.top = first.bottom;
    }
}

void CDARAVisualManagerXP::OnDrawSpinButtons(CDC* pDC, CRect rectSpin, int nState, BOOL bOrientation, CWnd* pSpin)
{
    CRect halves[2];
    SplitSpinRect(rectSpin, bOrientation, halves[0], halves[1]);
    // The low two bits hold the pressed half counted from one: 1 gives index 0, 2 gives index 1,
    // and 0 gives -1, which matches neither.
    const int pressed = (nState & 3) - 1;
    const bool disabled = (nState & 0x10) != 0;
    const bool hot[2] = {(nState & 0x4) != 0, (nState & 0x8) != 0};
    const int glyphs[2] = {bOrientation ? 9 : 7, bOrientation ? 1 : 0};
    for (int i = 0; i < 2; ++i) {
        if (pressed == i)
            OnFillHighlightedArea(pDC, halves[i], &m_brHighlightDn, nullptr);
        else if (hot[i])
            OnFillHighlightedArea(pDC, halves[i], &m_brHighlight, nullptr);
        else
            OnFillSpinButton(pDC, pSpin, halves[i], disabled);
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyphs[i], halves[i],
                                          disabled ? CDARAMenuGlyphs::kGray : CDARAMenuGlyphs::kNormal, CSize(0, 0));
    }
    // Frames follow the hot bits alone, after both halves are filled. A half that is pressed but
    // not hot has the pressed fill and no hot frame.
    for (int i = 0; i < 2; ++i)
        if (hot[i])
            Frame(pDC, halves[i], m_clrMenuItemBorder);
}

void CDARAVisualManagerXP::OnFillSpinButton(CDC* pDC, CWnd*, CRect rect, BOOL bDisabled)
{
    const CDARAGlobals& g = DARAGlobals();
    // The colour depends on the state, so a brush is made for each call and freed on return.
    CBrush face(bDisabled ? g.m_clrFace : g.m_clrBarFace);
    pDC->FillRect(&rect, &face);
    Frame(pDC, rect, g.m_clrBarHighlight);
}

COLORREF CDARAVisualManagerXP::OnFillListBoxItem(CDC* pDC, int, int, CRect rect, BOOL bIsHighlighted,
                                                 BOOL bIsSelected)
{
    // A null brush means neither selected nor highlighted, and the item's background is then left
    // as it was. Selection is tested first, so an item with both flags gets the darker-state brush
    // m_brHighlightDn.
    CBrush* brush = nullptr;
    if (bIsSelected)
        brush = bIsHighlighted ? &m_brHighlightDn : &m_brHighlightChecked;
    else if (bIsHighlighted)
        brush = &m_brHighlight;
    if (brush) {
        OnFillHighlightedArea(pDC, rect, brush, nullptr);
        Frame(pDC, rect, m_clrMenuItemBorder);
    }
    return DARAGlobals().m_clrButtonText;
}

BOOL CDARAVisualManagerXP::OnDrawCalculatorButton(CDC* pDC, CRect rect, CDARACalculatorButton*, int nState, int)
{
    if (nState == 1) {
        pDC->FillRect(&rect, &m_brHighlightDn);
        // The text colour is left set in the device context on return, so it stays in force for
        // whatever the caller draws next. Other states leave it unchanged.
        pDC->SetTextColor(DARAGlobals().m_clrWindow);
    } else if (nState == 2) {
        pDC->FillRect(&rect, &m_brHighlight);
    }
    Frame(pDC, rect, m_clrMenuItemBorder);
    return TRUE;
}

BOOL CDARAVisualManagerXP::OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString&, BOOL)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brWindow);
    Frame(pDC, rect, m_clrMenuItemBorder);
    return TRUE;
}

BOOL CDARAVisualManagerXP::OnDrawBrowseButton(CDC* pDC, CRect rect, CWnd*, int state, int)
{
    CDARAGlobals& g = DARAGlobals();
    if (state != 1 && state != 2) {
        pDC->FillRect(&rect, &g.m_brFace);
        Frame(pDC, rect, g.m_clrBarHighlight);
        return TRUE;
    }
    // The edit's own frame stays at the top, right and bottom.
    CRect inner = rect;
    // The fill covers the whole rectangle, but the frame is inset on three sides: for (0, 0, 20,
    // 22) it runs round (0, 1, 19, 21), with its left side flush.
    inner.top++;
    inner.right--;
    inner.bottom--;
    pDC->FillRect(&rect, state == 1 ? &m_brHighlightDn : &m_brHighlight);
    Frame(pDC, inner, m_clrMenuItemBorder);
    if (state == 1)
        pDC->SetTextColor(g.m_clrWindow);
    return TRUE;
}

COLORREF CDARAVisualManagerXP::OnDrawCommandListRow(CDC* pDC, CRect rect, BOOL bSelected)
{
    // A selected row is filled from x = 0 when button interiors are filled, whatever left edge was
    // passed in. The image column is not painted for it, so the highlight runs unbroken.
    if (bSelected) {
        if (m_bFillButtonInterior)
            rect.left = 0;
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, nullptr);
        Frame(pDC, rect, m_clrMenuItemBorder);
        return GetTextOnHighlight();
    }
    pDC->FillRect(&rect, &m_brMenuLight);
    // The image column is painted over the light fill, so the order matters. With a margin of 4
    // and images 16 wide, it takes the first 22 pixels.
    const CRect column(rect.left, rect.top, rect.left + GetMenuImageMargin() + GetMenuImageWidth() + 2, rect.bottom);
    pDC->FillRect(&column, &m_brBarBkgnd);
    return DARAGlobals().m_clrBarText;
}

void CDARAVisualManagerXP::GetCalendarColors(const CDARACalendar* pCalendar, CDARACalendarColors& colors)
{
    // The base class fills in the whole set first; calling it later could overwrite the selection
    // colour set here.
    CDARAVisualManager::GetCalendarColors(pCalendar, colors);
    colors.clrSelected = m_clrHighlight;
}
