// The 2003 look's toolbar gripper: a column of raised 2x2 dots.
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"

void CDARAVisualManager2003::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CDARABaseControlBar* pBar)
{
    if (IsClassic() || DARADraw::UsesButtonColors(pBar)) {
        CDARAVisualManagerXP::OnDrawBarGripper(pDC, rectGripper, bHorz, pBar);
        return;
    }
    CRect strip = rectGripper;
    if (bHorz)
        strip.left = strip.right - 4;
    else
        strip.top = strip.bottom - 4;
    const int length = bHorz ? strip.Height() : strip.Width();
    const int dots = (length - 4) / 4;
    if (dots < 1)
        return;
    const COLORREF light = DARAGlobals().m_clrHighlight;
    int offset = ((length - 4) % 4 + 4) / 2;
    for (int i = 0; i < dots; ++i, offset += 4) {
        const int x = bHorz ? strip.left : strip.left + offset;
        const int y = bHorz ? strip.top + offset : strip.top;
        pDC->FillSolidRect(x + 1, y + 1, 2, 2, light);
        pDC->FillSolidRect(x, y, 2, 2, m_clrGripperDots);
    }
}
