// The 2007 look's common controls: check boxes and radio buttons drawn from
// the style's pictures, four frames per check state; list items on the
// ribbon button skin; group box frames from the group skin; slider
// channels as separators.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/controls/DARAGroup.h"
#include "officeui/foundation/DARAGlobals.h"

namespace {

// A directed picture is mirrored for a right-to-left layout and put back
// afterwards, so that the renderer's own state is left as it was. A picture
// the style lacks leaves the control without a face (the older look's does
// not stand in).
void DrawDirectedPicture(CDARAControlRenderer& renderer, CDC* pDC, const CRect& rect, int nFrame)
{
    const BOOL wasMirrored = renderer.IsMirror();
    const bool flip = DARAGlobals().m_bIsRTL && (renderer.Mirror(), renderer.IsMirror() != wasMirrored);
    renderer.DrawImage(pDC, rect, static_cast<UINT>(nFrame), 1, 1, 255);
    if (flip)
        renderer.Mirror();
}

}  // namespace

int CDARAVisualManager2007::GetCheckStateOffset(BOOL bHighlighted, BOOL bEnabled, BOOL bPressed)
{
    if (!bEnabled)
        return 3;
    if (bHighlighted)
        return bPressed ? 2 : 1;
    return 0;
}

BOOL CDARAVisualManager2007::DrawCheckBox(CDC* pDC, CRect rect, BOOL bHighlighted, int nState, BOOL bEnabled,
                                          BOOL bPressed)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::DrawCheckBox(pDC, rect, bHighlighted, nState, bEnabled, bPressed);
    // Unchecked, checked, indeterminate; an unknown state shows unchecked
    // rather than reading past the picture's frames.
    const int state = (nState >= 0 && nState <= 2) ? nState : 0;
    DrawDirectedPicture(m_ctrlRibbonBtnCheck, pDC, rect,
                        state * 4 + GetCheckStateOffset(bHighlighted, bEnabled, bPressed));
    return TRUE;
}

BOOL CDARAVisualManager2007::DrawRadioButton(CDC* pDC, CRect rect, BOOL bHighlighted, BOOL bChecked, BOOL bEnabled,
                                             BOOL bPressed)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::DrawRadioButton(pDC, rect, bHighlighted, bChecked, bEnabled, bPressed);
    DrawDirectedPicture(m_ctrlRibbonBtnRadio, pDC, rect,
                        (bChecked ? 4 : 0) + GetCheckStateOffset(bHighlighted, bEnabled, bPressed));
    return TRUE;
}

COLORREF CDARAVisualManager2007::OnFillListBoxItem(CDC* pDC, int nItem, int nCount, CRect rect, BOOL bIsHighlighted,
                                                   BOOL bIsSelected)
{
    CDARAControlRenderer& renderer = m_ctrlRibbonBtn[0];
    if (!IsStyleUsable() || !renderer.IsValid())
        return CDARAVisualManager2003::OnFillListBoxItem(pDC, nItem, nCount, rect, bIsHighlighted, bIsSelected);
    int frame = 0;
    if (bIsSelected)
        frame = bIsHighlighted ? 1 : 2;
    rect.DeflateRect(2, 1);
    renderer.Draw(pDC, rect, static_cast<UINT>(frame));
    return m_clrToolBarBtnTextHighlighted;
}

void CDARAVisualManager2007::OnDrawSliderChannel(CDC* pDC, CWnd* pSlider, BOOL bVert, CRect rect, BOOL bDrawOnGlass)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawSliderChannel(pDC, pSlider, bVert, rect, bDrawOnGlass);
        return;
    }
    DrawSeparator(pDC, rect, m_penBottomLineLight, m_penSeparator2, !bVert);
}

void CDARAVisualManager2007::OnDrawGroupBox(CDC* pDC, CDARAGroup* pGroup, CRect rect, const CString& strName)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawGroupBox(pDC, pGroup, rect, strName);
        return;
    }
    // Without a caption the frame still starts half a line of "A" down.
    const CSize extent = pDC->GetTextExtent(strName.IsEmpty() ? CString(L"A") : strName);
    const int w = strName.IsEmpty() ? 0 : extent.cx;
    const int h = extent.cy;
    CRect frame = rect;
    frame.top += h / 2;
    CRect caption(rect.left + h / 2, rect.top, rect.left + w + h, rect.top + h);
    if (!strName.IsEmpty())
        pDC->ExcludeClipRect(&caption);
    if (m_ctrlRibbonBtnGroup.IsValid())
        m_ctrlRibbonBtnGroup.DrawFrame(pDC, frame, 0, 255);
    ::SelectClipRgn(pDC->GetSafeHdc(), nullptr);
    if (strName.IsEmpty())
        return;
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
    if (pGroup && pGroup->m_bOnGlass) {
        DrawTextOnGlass(pDC, strName, caption, format, 10, DARAGlobals().m_clrBarText);
    } else {
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(strName, &caption, format);
        pDC->SetBkMode(oldMode);
    }
}
