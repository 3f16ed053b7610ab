/*
 * Sizes and draws a ribbon button reduced to static text. The size methods all end in
 * GetIntermediateSize, which sets the margins, has OnCalcTextSize measure the text and adds the
 * margin on both sides. OnDraw relies on the stored margin and text size, so measuring has to come
 * before drawing. In a menu the label switches to the bold font and the visual manager's menu
 * look.
 */
#include "officeui/ribbon/DARARibbonLabel.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonCategory.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARARibbonLabel, CDARARibbonButton)

CDARARibbonLabel::CDARARibbonLabel(LPCTSTR lpszText, BOOL bIsMultiLine)
{
    SetText(lpszText);
    m_bIsAlwaysLarge = bIsMultiLine;
}

CSize CDARARibbonLabel::GetIntermediateSize(CDC* pDC)
{
    const BOOL menu = IsMenuMode();
    m_szMargin = CSize(menu ? 3 : 2, menu ? 3 : 4);
    OnCalcTextSize(pDC);
    return CSize(m_sizeTextRight.cx + 2 * m_szMargin.cx, m_sizeTextRight.cy + 2 * m_szMargin.cy);
}

void CDARARibbonLabel::OnCalcTextSize(CDC* pDC)
{
    if (IsMenuMode() || !IsMultiLine()) {
        // OnDraw uses bold in a menu, so the text is measured in bold too; elsewhere the font
        // already selected counts.
        CFont* old = IsMenuMode() ? pDC->SelectObject(&DARAGlobals().m_fontBold) : nullptr;
        CDARARibbonButton::OnCalcTextSize(pDC);
        if (old)
            pDC->SelectObject(old);
        return;
    }
    const CSize large = m_pParent ? m_pParent->GetImageSize(TRUE) : CSize(0, 0);
    if (large == CSize(0, 0))
        return;
    // The narrowest block no higher than two large images and not taller
    // than wide.
    CRect calc;
    // With images 32 high, a block of 120 by 60 is taken, while one of 50 by 60 is taller than
    // wide and goes on to the next width. If no width passes, the measurement at 190 stands.
    for (int width = 10; width <= 190; width += 10) {
        calc = CRect(0, 0, width, 10000);
        pDC->DrawText(m_strText, &calc, DT_CALCRECT | DT_WORDBREAK);
        if (calc.Height() <= 2 * large.cy && calc.Width() >= calc.Height())
            break;
    }
    m_sizeTextRight = calc.Size();
}

void CDARARibbonLabel::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    CRect rect = m_rect;
    rect.DeflateRect(m_szMargin.cx, 0);
    const BOOL menu = IsMenuMode();
    COLORREF old = pDC->GetTextColor();
    CFont* oldFont = nullptr;
    if (menu) {
        rect.bottom -= 2;
        const COLORREF text = vm->OnDrawMenuLabel(pDC, m_rect);
        if (text != (COLORREF)-1)
            pDC->SetTextColor(text);
        oldFont = pDC->SelectObject(&DARAGlobals().m_fontBold);
    } else {
        vm->OnDrawRibbonLabel(pDC, this, m_rect);
    }
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (!menu && IsMultiLine()) {
        format = DT_WORDBREAK | DT_NOPREFIX;
        // Centres the block vertically: 20 high in a rectangle of 60 leaves 20 above and below. A
        // block higher than the rectangle gets no inset and starts at its top.
        const int inset = std::max(0, (rect.Height() - (int)m_sizeTextRight.cy) / 2);
        rect.DeflateRect(0, inset);
    }
    DrawRibbonText(pDC, m_strText, rect, format);
    if (oldFont)
        pDC->SelectObject(oldFont);
    pDC->SetTextColor(old);
}

BOOL CDARARibbonLabel::SetACCData(CWnd* pParent, CDARAAccessibilityData& data)
{
    CDARABaseRibbonElement::SetACCData(pParent, data);
    data.m_nAccRole = ROLE_SYSTEM_GROUPING;
    data.m_bAccState = 0;
    return TRUE;
}
