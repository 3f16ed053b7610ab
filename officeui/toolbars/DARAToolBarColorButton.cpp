/*
 * Paints a colour bar element and supplies its tooltip. OnChangeParentWnd stores the colour bar
 * that OnDraw later asks for a palette, so a button without such a parent draws with the palette
 * already in the device context. OnDraw branches on the role flags: a colour box is a filled
 * rectangle, the other roles draw text, and the automatic button can add a colour sample.
 * GetTipText uses the same role test and feeds OnToolHitTest.
 */
#include "officeui/toolbars/DARAToolBarColorButton.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAColorBar.h"

IMPLEMENT_SERIAL(CDARAToolBarColorButton, CDARAToolbarButton, 1)

namespace {

COLORREF PaletteRelative(COLORREF color)
{
    // A high byte of 2 makes GDI match the colour against the logical palette, as PALETTERGB does:
    // 0x000000FF becomes 0x020000FF.
    return 0x02000000 | (color & 0x00FFFFFF);
}

}  // namespace

CDARAToolBarColorButton::CDARAToolBarColorButton()
{
    m_bLocked = TRUE;
}

void CDARAToolBarColorButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CDARAToolbarButton::OnChangeParentWnd(pWndParent);
    // Null when the new parent is not a colour bar; OnDraw tests for that.
    m_pParentBar = DYNAMIC_DOWNCAST(CDARAColorBar, pWndParent);
}

CString CDARAToolBarColorButton::GetTipText() const
{
    CString text = m_strText;
    // For a box, the caption is replaced: RGB(255, 128, 0) without a registered name gives
    // "Hex={FF,80,00}".
    if (IsColorBox() && !CDARAColorBar::GetColorName(m_Color, text))
        text.Format(L"Hex={%02X,%02X,%02X}", GetRValue(m_Color), GetGValue(m_Color), GetBValue(m_Color));
    return text;
}

INT_PTR CDARAToolBarColorButton::OnToolHitTest(const CWnd* /*pWnd*/, TOOLINFOW* pTI)
{
    if ((m_nStyle & DARA_TBBS_DISABLED) || !CDARAToolBar::s_bShowTooltips || !pTI)
        return FALSE;
    const CString text = GetTipText();
    const size_t chars = static_cast<size_t>(text.GetLength()) + 1;
    // calloc zeroes the buffer, so the copy below can leave out the terminator: "Red" allocates
    // four characters and copies three.
    pTI->lpszText = static_cast<LPWSTR>(calloc(chars, sizeof(wchar_t)));  // the tooltip machinery frees it
    if (!pTI->lpszText)
        return FALSE;
    memcpy(pTI->lpszText, static_cast<LPCWSTR>(text), (chars - 1) * sizeof(wchar_t));
    return TRUE;
}

void CDARAToolBarColorButton::DrawEtchedFrame(CDC* pDC, const CRect& rect)
{
    const CDARAGlobals& g = DARAGlobals();
    pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
    // The second frame has its colours swapped and lies one pixel down and right, so it reaches
    // one pixel beyond rect at the right and bottom.
    CRect moved = rect;
    moved.OffsetRect(1, 1);
    pDC->Draw3dRect(&moved, g.m_clrBarShadow, g.m_clrBarHighlight);
}

void CDARAToolBarColorButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* /*pImages*/, BOOL bHorz,
                                     BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                     BOOL /*bGrayDisabledButtons*/)
{
    CPalette* oldPalette = m_pParentBar ? m_pParentBar->SelectPalette(pDC) : nullptr;
    const UINT savedStyle = m_nStyle;
    // The checked bit is set for this paint only; the saved style is put back at the end, so a
    // return added in between must restore it too.
    if (m_bChecked)
        m_nStyle |= DARA_TBBS_CHECKED;
    const BOOL disabled = (savedStyle & DARA_TBBS_DISABLED) != 0;
    const CDARAGlobals& g = DARAGlobals();

    FillInterior(pDC, rect, bHighlight && !m_bIsDocCaption);

    if (!disabled && !m_bIsDocCaption && bDrawBorder && !bCustomizeMode && DrawsHotBorder()) {
        CDARAVisualManager* look = CDARAVisualManager::GetInstance();
        if (m_nStyle & DARA_TBBS_CHECKED_OR_PRESSED)
            look->OnDrawButtonBorder(pDC, this, rect, 1);
        else if (bHighlight && !(m_nStyle & DARA_TBBS_INDETERMINATE))
            look->OnDrawButtonBorder(pDC, this, rect, 2);
    }

    CRect inner = rect;
    inner.DeflateRect(2, 2);

    if (IsColorBox()) {
        inner.right--;
        inner.bottom--;
        if (!disabled) {
            CBrush brush(PaletteRelative(m_Color));
            CPen pen(PS_SOLID, 1, g.m_clrBarShadow);
            CBrush* oldBrush = pDC->SelectObject(&brush);
            CPen* oldPen = pDC->SelectObject(&pen);
            pDC->Rectangle(&inner);
            // Both objects must leave the device context before their destructors run, as GDI does
            // not delete a selected pen or brush.
            pDC->SelectObject(oldPen);
            pDC->SelectObject(oldBrush);
        }
    } else {
        CRect textRect = rect;
        // A colour of -1 means there is no sample to show, and the text then keeps the full width.
        if (m_bIsAutomatic && m_Color != (COLORREF)-1) {
            CRect sample = inner;
            sample.DeflateRect(3, 3);
            // The sample is square: a 100 by 22 button at the origin gives a sample from 5 to 17
            // across, and the text starts at 19.
            sample.right = sample.left + sample.Height();
            if (!disabled) {
                CBrush brush(PaletteRelative(m_Color));
                CPen pen(PS_SOLID, 1, g.m_clrBarShadow);
                CBrush* oldBrush = pDC->SelectObject(&brush);
                CPen* oldPen = pDC->SelectObject(&pen);
                pDC->Rectangle(&sample);
                pDC->SelectObject(oldPen);
                pDC->SelectObject(oldBrush);
            } else {
                DrawEtchedFrame(pDC, sample);
            }
            textRect.left = sample.right + 2;
        }
        pDC->SetTextColor(disabled && !m_bIsDocCaption ? g.m_clrGrayText : g.m_clrBarText);
        pDC->SetBkMode(TRANSPARENT);
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        if (!m_bIsDocCaption)
            format |= DT_CENTER;
        CFont* oldFont = nullptr;
        // oldFont stays null on a horizontal bar, so the font is restored only where it was
        // changed.
        if (!bHorz)
            oldFont = pDC->SelectObject(&const_cast<CDARAGlobals&>(g).m_fontVert);
        pDC->DrawText(m_strText, &textRect, format);
        if (oldFont)
            pDC->SelectObject(oldFont);
    }

    // The other-colours button and the document caption get no frame here.
    if (IsColorBox() || m_bIsAutomatic) {
        if (!disabled)
            pDC->Draw3dRect(&inner, g.m_clrBarShadow, g.m_clrBarShadow);
        else
            DrawEtchedFrame(pDC, inner);
    }

    m_nStyle = savedStyle;
    if (oldPalette)
        pDC->SelectPalette(oldPalette, FALSE);
}
