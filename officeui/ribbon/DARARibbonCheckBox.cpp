/*
 * Lays out and draws a marker with a label to its right, on the ribbon and as a row of a commands
 * list. Measuring stores the margins that GetMarkerRect later deflates by, and OnDraw places the
 * label from that marker square. The radio button inherits all of this and overrides just the two
 * marker hooks, which call other visual manager methods.
 */
#include "officeui/ribbon/DARARibbonCheckBox.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARARibbonCheckBox, CDARARibbonButton)
IMPLEMENT_DYNCREATE(CDARARibbonRadioButton, CDARARibbonCheckBox)

CDARARibbonCheckBox::CDARARibbonCheckBox(UINT nID, LPCTSTR lpszText) : CDARARibbonButton(nID, lpszText, -1, -1, FALSE)
{
}

int CDARARibbonCheckBox::BoxSize()
{
    const CDARAGlobals& g = DARAGlobals();
    // There are two sizes and no steps between: with image scaling on, factors of 1.25 and 2.0
    // both give 20.
    return g.m_bScaleImages && g.m_dblScale != 1.0 ? 20 : 16;
}

CSize CDARARibbonCheckBox::GetIntermediateSize(CDC*)
{
    m_szMargin = CSize(2, 3);
    const int box = BoxSize();
    // A label of 50 by 13 with a 16-pixel box measures 50 + 2 + 16 + 10 = 78 wide and 16 + 2 * 3 =
    // 22 high.
    return CSize(m_sizeTextRight.cx + 2 + box + 10, std::max((int)m_sizeTextRight.cy, box) + 2 * m_szMargin.cy);
}

CRect CDARARibbonCheckBox::GetMarkerRect() const
{
    CRect rect = m_rect;
    rect.DeflateRect(m_szMargin);
    const int box = BoxSize();
    const int top = (rect.top + rect.bottom) / 2 - box / 2;
    return CRect(rect.left + 1, top, rect.left + 1 + box, top + box);
}

void CDARARibbonCheckBox::GetMarkerState(BOOL& bChecked, BOOL& bHighlighted, BOOL& bPressed, BOOL& bEnabled) const
{
    bHighlighted = (IsHighlighted() || IsFocused()) && !IsDisabled();
    // bHighlighted already excludes a disabled element, so a disabled one never reports pressed,
    // nor checked because of a press.
    bPressed = IsPressed() && bHighlighted;
    bChecked = IsChecked() || bPressed;
    bEnabled = !IsDisabled();
}

void CDARARibbonCheckBox::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    const CRect box = GetMarkerRect();
    OnDrawMarker(pDC, box);
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const COLORREF old = pDC->GetTextColor();
    if (IsDisabled())
        pDC->SetTextColor(m_bQuickAccessMode ? vm->GetRibbonQATTextColor(TRUE) : vm->GetToolbarDisabledTextColor());
    // The label starts box + 7 from the left edge (margin 2, inset 1, gap 4), which leaves 5
    // pixels after the text in the measured width.
    CRect label(box.right + 4, m_rect.top, m_rect.right, m_rect.bottom);
    DrawRibbonText(pDC, m_strText, label, DT_SINGLELINE | DT_VCENTER);
    pDC->SetTextColor(old);
    if (IsFocused()) {
        CRect focus = label;
        focus.OffsetRect(-2, 0);
        focus.DeflateRect(0, 2);
        pDC->DrawFocusRect(focus);
    }
}

void CDARARibbonCheckBox::OnDrawMarker(CDC* pDC, CRect rect)
{
    BOOL checked, highlighted, pressed, enabled;
    GetMarkerState(checked, highlighted, pressed, enabled);
    CDARAVisualManager::GetInstance()->OnDrawCheckBoxEx(pDC, rect, checked ? 1 : 0, highlighted, pressed, enabled);
}

void CDARARibbonRadioButton::OnDrawMarker(CDC* pDC, CRect rect)
{
    BOOL checked, highlighted, pressed, enabled;
    GetMarkerState(checked, highlighted, pressed, enabled);
    CDARAVisualManager::GetInstance()->OnDrawRadioButtonEx(pDC, rect, checked, highlighted, pressed, enabled);
}

void CDARARibbonCheckBox::OnDrawMarkerOnList(CDC* pDC, CRect rect, BOOL bIsSelected, BOOL bHighlighted)
{
    CDARAVisualManager::GetInstance()->OnDrawRibbonCheckBoxOnList(pDC, this, rect, bIsSelected, bHighlighted);
}

void CDARARibbonRadioButton::OnDrawMarkerOnList(CDC* pDC, CRect rect, BOOL bIsSelected, BOOL bHighlighted)
{
    CDARAVisualManager::GetInstance()->OnDrawRibbonRadioButtonOnList(pDC, this, rect, bIsSelected, bHighlighted);
}

void CDARARibbonCheckBox::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                                       BOOL bHighlighted)
{
    // The row is drawn as enabled whatever the command's state; the flag must be put back on the
    // way out.
    const BOOL disabled = m_bIsDisabled;
    m_bIsDisabled = FALSE;
    CRect marker;
    // The marker is the largest square that fits the text offset and the row height, centred along
    // the longer side. Offset 20 in a row of 30 gives side 20, 5 down; in a row of 16, side 16, 2
    // in.
    if (rect.Height() >= nTextOffset) {
        const int top = rect.top + (rect.Height() - nTextOffset) / 2;
        marker = CRect(rect.left, top, rect.left + nTextOffset, top + nTextOffset);
    } else {
        const int left = rect.left + (nTextOffset - rect.Height()) / 2;
        marker = CRect(left, rect.top, left + rect.Height(), rect.bottom);
    }
    OnDrawMarkerOnList(pDC, marker, bIsSelected, bHighlighted);
    DrawListRowText(pDC, strText, nTextOffset, rect);
    m_bIsDisabled = disabled;
}
