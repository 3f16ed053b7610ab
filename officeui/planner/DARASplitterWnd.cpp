/*
 * Hands all splitter painting to the visual manager: borders and boxes have calls of their own,
 * and any other part is just a background fill. Without a DC nothing is drawn; the rectangle is
 * invalidated and painted later.
 */
#include "officeui/planner/DARASplitterWnd.h"

#include "classlib/Dc.h"
#include "officeui/foundation/DARAVisualManager.h"

IMPLEMENT_DYNAMIC(CDARASplitterWnd, CSplitterWnd)

void CDARASplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect)
{
    if (!pDC) {
        RedrawWindow(rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    CDARAVisualManager* manager = CDARAVisualManager::GetInstance();
    switch (nType) {
    case splitBorder:
        manager->OnDrawSplitterBorder(pDC, this, rect);
        break;
    case splitBox: {
        CRect rectBox = rect;
        manager->OnDrawSplitterBox(pDC, this, rectBox);
        manager->OnFillSplitterBackground(pDC, this, rectBox);
        break;
    }
    default:
        manager->OnFillSplitterBackground(pDC, this, rect);
        break;
    }
}
