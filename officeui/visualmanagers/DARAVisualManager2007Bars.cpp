// The 2007 look's toolbar gripper: the style's gripper image tiled along
// the bar's edge.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/docking/DARABaseControlBar.h"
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
