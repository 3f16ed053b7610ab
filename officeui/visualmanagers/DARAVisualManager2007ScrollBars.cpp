// The 2007 look's owner-drawn scroll bars (channel, thumb and arrow buttons
// on the style's skins, by direction and variant), dialog push buttons on
// the push button skin, and slider thumbs by their pointing sides.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARAScrollBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"

namespace {

// From style type 20 the thumb and buttons stand one pixel in from the
// bar's long edges.
void DeflateAcross(CRect& rect, BOOL bHorz)
{
    // A horizontal bar's long edges are its top and bottom, so it gives up height; a vertical bar
    // gives up width.
    if (bHorz)
        rect.DeflateRect(0, 1);
    else
        rect.DeflateRect(1, 0);
}

}  // namespace

// The answer is the second index into the scroll bar skin arrays, after direction (0 horizontal, 1
// vertical). Only the alternate style gives 0; a null bar gives 1.
int CDARAVisualManager2007::GetScrollBarVariant(const CDARAScrollBar* pBar)
{
    return pBar && pBar->GetVisualStyle() == CDARAScrollBar::StyleVisualManagerAlternate ? 0 : 1;
}

void CDARAVisualManager2007::OnDrawScrollBarTrack(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz, BOOL,
                                                  BOOL bPressed, BOOL, BOOL)
{
    // Without a usable style the scroll bar parts draw nothing at all, whereas push buttons and
    // slider thumbs fall back to the 2003 drawing.
    if (!IsStyleUsable())
        return;
    m_ctrlScrollBarBack[bHorz ? 0 : 1][GetScrollBarVariant(pBar)].Draw(pDC, rect, bPressed ? 1 : 0);
}

void CDARAVisualManager2007::OnDrawScrollBarThumb(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz,
                                                  BOOL bHighlighted, BOOL bPressed, BOOL bDisabled)
{
    if (!IsStyleUsable())
        return;
    const int direction = bHorz ? 0 : 1;
    const int variant = GetScrollBarVariant(pBar);
    // The channel goes down first over the full rectangle. A disabled bar then shows bare channel
    // in place of the thumb, and the strips DeflateAcross leaves beside an enabled thumb are
    // already painted.
    m_ctrlScrollBarBack[direction][variant].Draw(pDC, rect, 0);
    if (bDisabled)
        return;
    if (m_nStyleType >= 20)
        DeflateAcross(rect, bHorz);
    const UINT frame = bPressed ? 2 : (bHighlighted ? 1 : 0);
    m_ctrlScrollBarThumbBack[direction][variant].Draw(pDC, rect, frame);
    CDARAControlRenderer& icon = m_ctrlScrollBarThumbIcon[direction][variant];
    const CRect& picture = icon.GetParams().m_rectImage;
    // The grip picture is drawn only when the thumb is more than four pixels larger both ways,
    // measured after any deflating. A picture 8 high needs a thumb at least 13 high: 8 < 13 - 4
    // holds, 8 < 12 - 4 does not.
    if (icon.IsValid() && picture.Width() < rect.Width() - 4 && picture.Height() < rect.Height() - 4) {
        rect.OffsetRect(1, 1);
        icon.DrawImage(pDC, rect, frame, 1, 1, 255);
    }
}

void CDARAVisualManager2007::OnDrawScrollBarArrow(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz,
                                                  BOOL bHighlighted, BOOL bPressed, BOOL bFirst, BOOL bDisabled)
{
    if (!IsStyleUsable())
        return;
    const int direction = bHorz ? 0 : 1;
    const int variant = GetScrollBarVariant(pBar);
    m_ctrlScrollBarBack[direction][variant].Draw(pDC, rect, 0);
    // True while any part of the bar is hot, so both arrow buttons can react to the mouse being
    // elsewhere on the bar.
    const bool overBar = pBar && pBar->GetHotPart() != CDARAScrollBar::PartNone;
    if (!bDisabled) {
        if (m_nStyleType >= 20)
            DeflateAcross(rect, bHorz);
        m_ctrlScrollBarItem[direction][variant].Draw(pDC, rect, GetScrollBarButtonFrame(bHighlighted, bPressed, overBar));
    }
    const int glyph = bHorz ? (bFirst ? 17 : 14) : (bFirst ? 24 : 13);
    int colour = bDisabled ? CDARAMenuGlyphs::kGray : CDARAMenuGlyphs::kBlack;
    // The lighter glyph is for one case only: an enabled arrow in the Black style's alternate
    // variant while no part of the bar is hot.
    if (!bDisabled && !overBar && s_nStyle == Black && variant == 0)
        colour = CDARAMenuGlyphs::kLtGray;
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyph, rect, colour, CSize(0, 0));
}

// The strongest state wins: pressed, then highlighted, then mouse elsewhere on the bar. That makes
// four frames, one more than the thumb uses.
UINT CDARAVisualManager2007::GetScrollBarButtonFrame(BOOL bHighlighted, BOOL bPressed, BOOL bMouseOverBar)
{
    if (bPressed)
        return 3;
    if (bHighlighted)
        return 2;
    return bMouseOverBar ? 1 : 0;
}

// Tests run from strongest to weakest, giving frames 0 to 6. Disabled hides everything else, and
// while idle the pushed flag is ignored and checked beats default. A checked button that has the
// focus but is not pushed gets 4; the default look, 5, shows only while idle.
int CDARAVisualManager2007::GetPushButtonFrame(BOOL bEnabled, BOOL bIdle, BOOL bPushed, BOOL bChecked,
                                               BOOL bDefault)
{
    if (!bEnabled)
        return 6;
    if (bIdle)
        return bChecked ? 3 : (bDefault ? 5 : 0);
    if (bPushed)
        return 2;
    return bChecked ? 4 : 1;
}

BOOL CDARAVisualManager2007::OnDrawPushButton(CDC* pDC, CRect rect, CDARAButton* pButton, COLORREF& clrText)
{
    if (!IsStyleUsable() || !pButton)
        return CDARAVisualManager2003::OnDrawPushButton(pDC, rect, pButton, clrText);
    // A button without a window counts as enabled and unfocused.
    const HWND hwnd = pButton->GetSafeHwnd();
    const BOOL enabled = !hwnd || ::IsWindowEnabled(hwnd);
    const BOOL focused = hwnd && ::GetFocus() == hwnd;
    // Keyboard focus alone ends the idle state, so a focused button takes the hot frame and text
    // colour without the mouse.
    const BOOL idle = !pButton->m_bHighlighted && !focused;
    DARAGlobals().PaintParentBackground(pButton, pDC, &rect);
    // A push counts only while the button is highlighted. If the highlight goes while m_bPushed is
    // still set, the button falls back to its focused or idle frame.
    const int frame = GetPushButtonFrame(enabled, idle, pButton->m_bPushed && pButton->m_bHighlighted,
                                         pButton->m_bChecked, pButton->m_bDefaultButton);
    DrawSkin(m_ctrlRibbonBtnPush, pDC, rect, frame);
    // An enabled idle button leaves clrText as the caller set it.
    if (!enabled)
        clrText = m_clrToolBarBtnTextDisabled;
    else if (!idle)
        clrText = m_clrToolBarBtnTextHighlighted;
    return TRUE;
}

void CDARAVisualManager2007::OnDrawSliderThumb(CDC* pDC, CWnd* pSlider, CRect rect, BOOL bIsHighlighted,
                                               BOOL bIsPressed, BOOL bIsDisabled, BOOL bVert, BOOL bLeftTop,
                                               BOOL bRightBottom, BOOL bDrawOnGlass)
{
    // Both sides give 1, left or top alone 2, anything else 0, and vertical sliders use the second
    // three skins. A vertical thumb with only bLeftTop set takes 2 + 3 = 5.
    int index = (bLeftTop && bRightBottom) ? 1 : (bLeftTop ? 2 : 0);
    if (bVert)
        index += 3;
    CDARAControlRenderer& skin = m_ctrlSliderThumb[index];
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawSliderThumb(pDC, pSlider, rect, bIsHighlighted, bIsPressed, bIsDisabled, bVert,
                                                  bLeftTop, bRightBottom, bDrawOnGlass);
        return;
    }
    UINT frame = 0;
    if (bIsDisabled)
        frame = 3;
    else if (bIsPressed)
        frame = 2;
    else if (bIsHighlighted)
        frame = 1;
    DrawSkin(skin, pDC, rect, static_cast<int>(frame));
}
