// A panel showing a gallery's popup: menu items above, the icons in rows
// under their group captions, menu items below, each area drawn apart.
#include "officeui/ribbon/DARARibbonPanel.h"

#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonGallery.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/ribbon/DARARibbonUndoButton.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>

namespace {

bool IsPaletteArea(CDARABaseRibbonElement* pElement)
{
    return pElement->IsPaletteIcon() || DYNAMIC_DOWNCAST(CDARARibbonLabel, pElement);
}

// A menu item of the popup at its largest, text to the right of the image.
CSize PrepareMenuItem(CDC* pDC, CDARABaseRibbonElement* pElement)
{
    pElement->m_bMenuMode = TRUE;
    pElement->OnCalcTextSize(pDC);
    pElement->ChangeSizeStep(TRUE);
    if (pElement->GetImageSize(CDARABaseRibbonElement::ImageLarge) == CSize(0, 0))
        pElement->ChangeSizeStep(FALSE);
    pElement->SetTextAlwaysOnRight(TRUE);
    return pElement->GetSize(pDC);
}

}  // namespace

void CDARARibbonPanel::RepositionPalette(CDC* pDC, const CRect& rect)
{
    if (rect == CRect(0, 0, 0, 0) || !m_pPaletteButton)
        return;
    m_nScrollOffset = 0;
    m_nXMargin = m_nYMargin = 0;
    const BOOL isUndo = DYNAMIC_DOWNCAST(CDARARibbonUndoButton, m_pPaletteButton) != nullptr;
    int b = rect.bottom;
    const BOOL autoHeight = b <= 0;
    if (autoHeight)
        b = rect.top + 32676;
    m_rect = CRect(rect.left, rect.top, rect.right, b);
    int right = rect.right;
    // A gallery with a column count keeps it however wide its items are.
    const CSize icon = m_pPaletteButton->GetIconSize();
    if (m_pPaletteButton->m_nIconsInMenuRow > 0 && icon.cx > 0) {
        const int cell = m_pPaletteButton->m_bSmallIcons ? icon.cx : icon.cx + 8;
        right = std::min(right, (int)rect.left + m_pPaletteButton->m_nIconsInMenuRow * cell);
    }

    CDARARibbonElementArray upper, lower;
    int itemHeight = 0, textOffset = 0, itemWidth = 0;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        if (IsPaletteArea(element))
            continue;
        const CSize size = PrepareMenuItem(pDC, element);
        itemHeight = std::max(itemHeight, (int)size.cy);
        itemWidth = std::max(itemWidth, (int)size.cx);
        textOffset = std::max(textOffset, (int)element->GetImageSize(CDARABaseRibbonElement::ImageSmall).cx);
        (element->m_bIsOnPaletteTop ? upper : lower).Add(element);
    }
    if (textOffset == 0 && !isUndo)
        textOffset = m_pParent ? m_pParent->GetImageSize(FALSE).cx
                               : CDARAToolBar::GetMenuImageSize().cx +
                                     2 * CDARAVisualManager::GetInstance()->GetMenuImageMargin();
    // Measuring: the popup is as wide as its widest item needs.
    if (autoHeight && itemWidth > 0)
        m_rect.right = std::max((int)m_rect.right, (int)rect.left + itemWidth + textOffset + 12);
    // Menu items stacked full width from y, each as high as the tallest.
    auto stack = [&](CDARARibbonElementArray& items, int y) {
        for (INT_PTR i = 0; i < items.GetSize(); ++i) {
            CDARABaseRibbonElement* element = items[i];
            if (element->GetSize(pDC) == CSize(0, 0)) {
                element->m_rect.SetRectEmpty();
                continue;
            }
            element->m_nTextOffset = textOffset;
            element->m_rect = CRect(rect.left, y, rect.left + m_rect.Width(), y + itemHeight);
            y += itemHeight;
        }
        return y;
    };
    int yIcons = stack(upper, rect.top);
    m_rectMenuAreaTop = CRect(m_rect.left, m_rect.top, m_rect.right, yIcons);

    // The icon area: rows that wrap at the right limit, captions between groups.
    int x = rect.left, y = yIcons, lastBottom = yIcons;
    BOOL first = TRUE;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        if (!IsPaletteArea(element))
            continue;
        if (auto* label = DYNAMIC_DOWNCAST(CDARARibbonLabel, element)) {
            if (x > rect.left)
                y = lastBottom;
            if (!first)
                y += 1;
            if (label->m_strText.IsEmpty()) {
                label->m_rect.SetRectEmpty();
                if (!first)
                    y += m_pPaletteButton->GetGroupOffset();
            } else {
                label->m_bMenuMode = TRUE;
                label->OnCalcTextSize(pDC);
                const CSize size = label->GetSize(pDC);
                label->m_rect = CRect(rect.left, y, std::max(right, (int)m_rect.right), y + size.cy);
                y += size.cy + m_pPaletteButton->GetGroupOffset();
                first = FALSE;
            }
            x = rect.left;
            lastBottom = y;
            continue;
        }
        first = FALSE;
        element->ChangeSizeStep(FALSE);
        const CSize size = element->GetSize(pDC);
        if (x + size.cx > right && x != rect.left) {
            x = rect.left;
            y += size.cy;
        }
        element->m_rect = CRect(x, y, x + size.cx, y + size.cy);
        x += size.cx;
        lastBottom = element->m_rect.bottom;
    }
    m_rect.bottom = std::min(lastBottom, b);
    m_nUsedWidth = m_rect.Width();
    if (lower.GetSize() > 0) {
        m_rectMenuAreaBottom = CRect(m_rect.left, m_rect.bottom + 4, m_rect.right, m_rect.bottom + 4);
        m_rect.bottom = m_rectMenuAreaBottom.bottom = stack(lower, m_rectMenuAreaBottom.top);
    } else {
        m_rectMenuAreaBottom.SetRectEmpty();
    }
    if (upper.GetSize() == 0)
        m_rectMenuAreaTop.SetRectEmpty();

    // Which edges of each box touch another box.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        auto* box = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, m_arElements[i]);
        if (!box || box->m_rect.IsRectEmpty())
            continue;
        const CRect& r = box->m_rect;
        const CPoint mid = r.CenterPoint();
        auto noIconAt = [this](CPoint pt) {
            CDARABaseRibbonElement* hit = HitTest(pt);
            return !hit || !hit->IsPaletteIcon();
        };
        box->m_bIsFirstInRow = noIconAt(CPoint(r.left - 2, mid.y));
        box->m_bIsLastInRow = noIconAt(CPoint(r.right + 2, mid.y));
        box->m_bIsFirstInColumn = noIconAt(CPoint(mid.x, r.top - 2));
        box->m_bIsLastInColumn = noIconAt(CPoint(mid.x, r.bottom + 2));
    }
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->OnAfterChangeRect(pDC);
}

void CDARARibbonPanel::DrawPaletteMode(CDC* pDC)
{
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    CRect clip = m_rect;
    CArray<CRect, CRect> separators;
    if (!m_rectMenuAreaBottom.IsRectEmpty()) {
        if (m_pParentMenuBar)
            vm->OnFillBarBackground(pDC, m_pParentMenuBar, m_rectMenuAreaBottom, m_rectMenuAreaBottom, FALSE);
        separators.Add(CRect(m_rectMenuAreaBottom.left, m_rectMenuAreaBottom.top - 1, m_rectMenuAreaBottom.right,
                             m_rectMenuAreaBottom.top));
        clip.bottom = m_rectMenuAreaBottom.top - 1;
    }
    if (!m_rectMenuAreaTop.IsRectEmpty()) {
        if (m_pParentMenuBar)
            vm->OnFillBarBackground(pDC, m_pParentMenuBar, m_rectMenuAreaTop, m_rectMenuAreaTop, FALSE);
        separators.Add(CRect(m_rectMenuAreaTop.left, m_rectMenuAreaTop.bottom, m_rectMenuAreaTop.right,
                             m_rectMenuAreaTop.bottom + 1));
        clip.top = m_rectMenuAreaTop.bottom + 1;
    }
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&clip);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (IsPaletteArea(m_arElements[i]))
            m_arElements[i]->OnDraw(pDC);
    pDC->RestoreDC(saved);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        if (IsPaletteArea(element))
            continue;
        element->m_bIsDefaultMenuLook = TRUE;
        element->OnDraw(pDC);
    }
    for (INT_PTR i = 0; i < separators.GetSize(); ++i)
        vm->OnDrawSeparator(pDC, m_pParentMenuBar, separators[i], FALSE);
}
