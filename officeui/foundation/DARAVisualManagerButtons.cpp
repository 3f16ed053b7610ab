// The base look's answers for toolbar buttons and the customization
// command list.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolBar.h"

// A null button counts as neither checked nor indeterminate, so the answer is then TRUE.
BOOL CDARAVisualManager::UsesWhiteGlassText(CDARAToolbarButton* pButton, int) const
{
    return !pButton || !(pButton->m_nStyle & (DARA_TBBS_CHECKED | DARA_TBBS_INDETERMINATE));
}

// Only the fill and focus frame are drawn here; the returned colour is the text colour that goes
// with the fill.
COLORREF CDARAVisualManager::OnDrawCommandListRow(CDC* pDC, CRect rect, BOOL bSelected)
{
    CDARAGlobals& g = DARAGlobals();
    if (!bSelected) {
        pDC->FillRect(&rect, &g.m_brBarFace);
        return g.m_clrBarText;
    }
    pDC->FillRect(&rect, &g.m_brSelection);
    CRect dotted = rect;
    // Keeps the focus frame one pixel inside the selection fill.
    dotted.DeflateRect(1, 1);
    pDC->DrawFocusRect(&dotted);
    return g.m_clrSelectionText;
}

int CDARAVisualManager::GetShowAllMenuItemsHeight(CDC*, const CSize&)
{
    // A glyph 9 pixels high gives a row of 15.
    return CDARAMenuGlyphs::GetGlyphSize().cy + 6;
}
