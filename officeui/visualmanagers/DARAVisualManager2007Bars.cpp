// The 2007 look's toolbar gripper (the style's gripper image tiled along
// the bar's edge), its two-line separators and the menu label row.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"

int CDARAVisualManager2007::GripperTiles(int nLength, int nTile, int& nOffset)
{
    nOffset = 0;
    // One tile fewer than would fit; a tile of no length draws nothing.
    if (nTile <= 0 || nLength <= 0)
        return 0;
    const int count = (nLength - nTile) / nTile;
    if (count < 1)
        return 0;
    nOffset = (nLength - count * nTile) / 2;
    return count;
}

void CDARAVisualManager2007::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CDARABaseControlBar* pBar)
{
    if (!IsStyleUsable() || DARADraw::UsesButtonColors(pBar) || m_imgToolBarGripper.GetCount() == 0) {
        CDARAVisualManager2003::OnDrawBarGripper(pDC, rectGripper, bHorz, pBar);
        return;
    }
    const CSize image = m_imgToolBarGripper.GetImageSize();
    if (image.cx <= 0 && image.cy <= 0)
        return;
    CRect rect = rectGripper;
    if (bHorz)
        rect.left = rect.right - image.cx;
    else
        rect.top = rect.bottom - image.cy;
    const int length = bHorz ? rect.Height() : rect.Width();
    const int tile = bHorz ? image.cy : image.cx;
    int offset = 0;
    const int count = GripperTiles(length, tile, offset);
    for (int i = 0; i < count; ++i, offset += tile) {
        const CPoint at = bHorz ? CPoint(rect.left, rect.top + offset) : CPoint(rect.left + offset, rect.top);
        m_imgToolBarGripper.DrawImageAligned(pDC, CRect(at, image), 0, 0, 0, CRect(0, 0, 0, 0), 255);
    }
}

void CDARAVisualManager2007::DrawSeparator(CDC* pDC, const CRect& rect, CPen& pen1, CPen& pen2, BOOL bHorz)
{
    CPoint from1, to1, from2, to2;
    if (bHorz) {
        const int y = rect.top + rect.Height() / 2 - 1;
        from1 = CPoint(rect.left, y);
        to1 = CPoint(rect.right, y);
        from2 = CPoint(rect.left, y + 1);
        to2 = CPoint(rect.right, y + 1);
    } else {
        const int x = rect.left + rect.Width() / 2 - 1;
        from1 = CPoint(x, rect.top);
        to1 = CPoint(x, rect.bottom);
        from2 = CPoint(x + 1, rect.top);
        to2 = CPoint(x + 1, rect.bottom);
    }
    const struct {
        CPen* pen;
        CPoint from, to;
    } lines[] = {{&pen1, from1, to1}, {&pen2, from2, to2}};
    for (const auto& line : lines) {
        // A pen the style did not give draws nothing.
        if (!line.pen->GetSafeHandle())
            continue;
        if (CDARADCPainter::m_bIsDrawOnGlass) {
            LOGPEN info = {};
            ::GetObject(line.pen->GetSafeHandle(), sizeof(info), &info);
            CDARADCPainter(*pDC).DrawPixelLine(line.from.x, line.from.y, line.to.x, line.to.y, info.lopnColor);
            continue;
        }
        CPen* old = pDC->SelectObject(line.pen);
        pDC->MoveTo(line.from);
        pDC->LineTo(line.to);
        pDC->SelectObject(old);
    }
}

void CDARAVisualManager2007::DrawMenuSeparator(CDC* pDC, const CRect& rect, BOOL bHorz)
{
    DrawSeparator(pDC, rect, m_penSeparator, m_penSeparator2, bHorz);
}

COLORREF CDARAVisualManager2007::OnDrawMenuLabel(CDC* pDC, CRect rect)
{
    pDC->FillRect(&rect, m_brMenuGroupBack.GetSafeHandle() ? &m_brMenuGroupBack : &m_brBarBkgnd);
    CRect band = rect;
    band.top = band.bottom - 2;
    DrawMenuSeparator(pDC, band, TRUE);
    return m_clrMenuGroupText != (COLORREF)-1 ? m_clrMenuGroupText : m_clrMenuText;
}

void CDARAVisualManager2007::OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL bIsScrollDown, BOOL bIsHighlited,
                                                    BOOL bIsPressed, BOOL bIsDisabled)
{
    CDARAControlRenderer* renderer = &m_ctrlMenuScrollBtn[0];
    if (bIsScrollDown && m_ctrlMenuScrollBtn[1].IsValid())
        renderer = &m_ctrlMenuScrollBtn[1];
    if (!IsStyleUsable() || !renderer->IsValid()) {
        CDARAVisualManager2003::OnDrawMenuScrollButton(pDC, rect, bIsScrollDown, bIsHighlited, bIsPressed,
                                                       bIsDisabled);
        return;
    }
    rect.top--;
    renderer->Draw(pDC, rect, bIsHighlited ? 1 : 0, 255);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, bIsScrollDown ? 0 : 7, rect, CDARAMenuGlyphs::kNormal);
}

void CDARAVisualManager2007::OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive)
{
    if (!IsStyleUsable() || m_imgToolBarTear.GetCount() == 0) {
        CDARAVisualManager2003::OnDrawTearOffCaption(pDC, rect, bIsActive);
        return;
    }
    pDC->FillRect(&rect, &m_brBarBkgnd);
    if (bIsActive && m_ctrlMenuHighlighted[0].IsValid())
        m_ctrlMenuHighlighted[0].Draw(pDC, rect, 0, 255);
    m_imgToolBarTear.DrawImageAligned(pDC, rect, 0, 1, 1, CRect(0, 0, 0, 0), 255);
}
