// The customize (chevron) button at the end of a docked toolbar: a narrow
// strip with a double chevron when buttons are hidden behind it and a small
// arrow when it offers its command.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolBar.h"

IMPLEMENT_SERIAL(CDARACustomizeButton, CDARAToolbarButton, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kChevronWidth = 14;
constexpr int kCollapsedWidth = 6;

}  // namespace

CDARACustomizeButton::CDARACustomizeButton(UINT uiCustomizeCmdId, const CString& strCustomizeText)
    : m_uiCustomizeCmdId(uiCustomizeCmdId), m_strCustomizeText(strCustomizeText)
{
    m_bLocked = TRUE;
    m_bImage = FALSE;
}

void CDARACustomizeButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarButton::CopyFrom(src);
    if (const auto* other = DYNAMIC_DOWNCAST(CDARACustomizeButton, const_cast<CDARAToolbarButton*>(&src))) {
        m_uiCustomizeCmdId = other->m_uiCustomizeCmdId;
        m_strCustomizeText = other->m_strCustomizeText;
        m_bCollapsed = other->m_bCollapsed;
    }
}

CSize CDARACustomizeButton::CalculateSize(CDC* /*pDC*/, const CSize& sizeDefault, BOOL bHorz)
{
    const int thickness = m_bCollapsed ? kCollapsedWidth : kChevronWidth;
    return bHorz ? CSize(thickness, sizeDefault.cy) : CSize(sizeDefault.cx, thickness);
}

void CDARACustomizeButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* /*pImages*/, BOOL bHorz,
                                  BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL /*bGray*/)
{
    FillInterior(pDC, rect, bHighlight);
    const COLORREF color = DARAGlobals().m_clrButtonText;
    CPen pen(PS_SOLID, 1, color);
    CPen* old = pDC->SelectObject(&pen);
    const CPoint c = rect.CenterPoint();
    if (!m_hidden.empty()) {
        // ">>" (or "v v" turned on a vertical bar) near the start.
        for (int k = 0; k < 2; ++k) {
            for (int i = 0; i < 3; ++i) {
                if (bHorz) {
                    const int x = c.x - 3 + k * 4 + i, y = rect.top + 6;
                    pDC->MoveTo(x, y - 2 + i);
                    pDC->LineTo(x, y + 3 - i);
                } else {
                    const int y = c.y - 3 + k * 4 + i, x = rect.left + 6;
                    pDC->MoveTo(x - 2 + i, y);
                    pDC->LineTo(x + 3 - i, y);
                }
            }
        }
    }
    if (m_uiCustomizeCmdId != 0) {
        // A small down arrow near the end.
        const int y = bHorz ? rect.bottom - 7 : c.y;
        const int x = bHorz ? c.x : rect.right - 7;
        for (int i = 0; i < 3; ++i) {
            pDC->MoveTo(x - 2 + i, y + i);
            pDC->LineTo(x + 3 - i, y + i);
        }
    }
    pDC->SelectObject(old);
    if (!bCustomizeMode && bDrawBorder && bHighlight)
        CDARAVisualManager::GetInstance()->OnDrawButtonBorder(pDC, this, rect, 2);
}
