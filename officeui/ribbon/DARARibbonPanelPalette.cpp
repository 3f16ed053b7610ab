// A panel showing a gallery's popup: menu items above, the icons in rows
// under their group captions, menu items below, each area drawn apart.
#include "officeui/ribbon/DARARibbonPanel.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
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
    // A popup the user may resize has a scroll bar beside the icons: a
    // measured popup grows by its width, a laid-out one gives it room.
    const int sbw = m_pPaletteButton->m_bMenuResize || m_bSizeIsLocked ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    m_rect = CRect(rect.left, rect.top, rect.right, b);
    int right = rect.right;
    if (autoHeight)
        m_rect.right += sbw;
    else
        right -= sbw;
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
    const int yIcons = stack(upper, rect.top);
    m_rectMenuAreaTop = CRect(m_rect.left, m_rect.top, m_rect.right, yIcons);
    // A popup of a size the user chose keeps its lower items at its bottom;
    // the icons take what is left between.
    if (m_bSizeIsLocked) {
        int lowerHeight = 0;
        for (INT_PTR i = 0; i < lower.GetSize(); ++i)
            if (lower[i]->GetSize(pDC) != CSize(0, 0))
                lowerHeight += itemHeight;
        const int yLow = std::max(yIcons, b - lowerHeight);
        m_rectMenuAreaBottom = CRect(m_rect.left, yLow, m_rect.right, b);
        stack(lower, yLow);
    }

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
                label->m_rect = CRect(rect.left, y, std::max(right, (int)m_rect.right - sbw), y + size.cy);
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
    if (!m_bSizeIsLocked) {
        m_rect.bottom = std::min(lastBottom, b);
        if (lower.GetSize() > 0) {
            m_rectMenuAreaBottom = CRect(m_rect.left, m_rect.bottom + 4, m_rect.right, m_rect.bottom + 4);
            m_rect.bottom = m_rectMenuAreaBottom.bottom = stack(lower, m_rectMenuAreaBottom.top);
        }
    }
    m_nUsedWidth = m_rect.Width();
    if (lower.GetSize() == 0)
        m_rectMenuAreaBottom.SetRectEmpty();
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
    if (!autoHeight)
        PlacePaletteScrollBar(sbw, lastBottom - yIcons);
}

void CDARARibbonPanel::PlacePaletteScrollBar(int nWidth, int nContent)
{
    const HWND scrollBar = m_pScrollBar ? m_pScrollBar->GetSafeHwnd() : nullptr;
    if (!scrollBar)
        return;
    if (nWidth <= 0) {
        ::ShowWindow(scrollBar, SW_HIDE);
        return;
    }
    const CRect area = GetPaletteRect();
    ::SetWindowPos(scrollBar, nullptr, m_rect.right - nWidth, area.top, nWidth, area.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    // Positions run from 0 to content - page: the last pixel row at the bottom.
    info.nMin = 0;
    info.nMax = std::max(0, nContent - 1);
    info.nPage = (UINT)std::max(0, (int)area.Height());
    info.nPos = 0;
    ::SetScrollInfo(scrollBar, SB_CTL, &info, TRUE);
    const BOOL scrolls = nContent > area.Height();
    ::SendMessageW(scrollBar, SBM_ENABLE_ARROWS, scrolls ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH, 0);
    ::EnableWindow(scrollBar, scrolls);
}

CSize CDARARibbonPanel::GetPaletteMenuSize()
{
    if (!m_pPaletteButton)
        return CSize(-1, -1);
    CDARARibbonBar* ribbon = m_pPaletteButton->GetTopLevelRibbonBar();
    CWnd* host = ribbon && ribbon->GetSafeHwnd() ? static_cast<CWnd*>(ribbon) : CWnd::GetDesktopWindow();
    CClientDC dc(host);
    CFont* old = dc.SelectObject(ribbon ? ribbon->GetRibbonFont() : &DARAGlobals().m_fontRegular);
    const BOOL isUndo = DYNAMIC_DOWNCAST(CDARARibbonUndoButton, m_pPaletteButton) != nullptr;
    const int itemExtra = isUndo ? 0
                                 : CDARAToolBar::GetMenuImageSize().cx +
                                       2 * CDARAVisualManager::GetInstance()->GetMenuImageMargin() + 12;
    int labelWidth = 0, labelHeight = 0, itemWidth = 0, itemsHeight = 0;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        if (element->IsPaletteIcon())
            continue;
        element->SetInitialMode(FALSE);
        element->OnCalcTextSize(&dc);
        const CSize size = element->GetSize(&dc);
        if (DYNAMIC_DOWNCAST(CDARARibbonLabel, element)) {
            labelWidth = std::max(labelWidth, (int)size.cx);
            labelHeight = std::max(labelHeight, m_pPaletteButton->GetGroupOffset() + (int)size.cy);
        } else {
            itemWidth = std::max(itemWidth, (int)size.cx + itemExtra);
            itemsHeight += size.cy;
        }
    }
    dc.SelectObject(old);
    // At least one whole icon shows.
    const CSize icon = m_pPaletteButton->GetIconSize();
    const int margin = m_pPaletteButton->m_bSmallIcons ? 0 : 8;
    const CSize cell(icon.cx + margin, icon.cy + margin);
    return CSize(std::max(itemWidth, std::max(labelWidth, (int)cell.cx) + ::GetSystemMetrics(SM_CXVSCROLL)),
                 labelHeight + itemsHeight + cell.cy);
}

CRect CDARARibbonPanel::GetPaletteRect() const
{
    CRect area = m_rect;
    if (!m_rectMenuAreaTop.IsRectEmpty())
        area.top = m_rectMenuAreaTop.bottom;
    if (!m_rectMenuAreaBottom.IsRectEmpty())
        area.bottom = m_rectMenuAreaBottom.top;
    return area;
}

void CDARARibbonPanel::ScrollPalette(int nOffset, BOOL bRelative)
{
    const int dy = bRelative ? nOffset : m_nScrollOffset - nOffset;
    if (dy == 0)
        return;
    m_nScrollOffset = bRelative ? m_nScrollOffset - dy : nOffset;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (IsPaletteArea(m_arElements[i]) && !m_arElements[i]->m_rect.IsRectEmpty())
            m_arElements[i]->m_rect.OffsetRect(0, dy);
}

void CDARARibbonPanel::MakePaletteItemVisible(CDARABaseRibbonElement* pElem)
{
    if (!pElem || !pElem->IsPaletteIcon() || pElem->m_rect.IsRectEmpty())
        return;
    const CRect area = GetPaletteRect();
    int dy = 0;
    if (pElem->m_rect.top < area.top)
        dy = area.top - pElem->m_rect.top;
    else if (pElem->m_rect.bottom > area.bottom)
        dy = area.bottom - pElem->m_rect.bottom;
    ShowPaletteScrolled(dy);
}

void CDARARibbonPanel::ShowPaletteScrolled(int dy)
{
    if (dy == 0)
        return;
    ScrollPalette(dy, TRUE);
    const CRect area = GetPaletteRect();
    if (CWnd* host = GetParentWnd(); host && host->GetSafeHwnd())
        host->RedrawWindow(&area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (m_pScrollBar && m_pScrollBar->GetSafeHwnd())
        ::SetScrollPos(m_pScrollBar->GetSafeHwnd(), SB_CTL, m_nScrollOffset, TRUE);
}

void CDARARibbonPanel::ScrollPaletteForKey(BOOL bDown)
{
    const HWND scrollBar = m_pScrollBar ? m_pScrollBar->GetSafeHwnd() : nullptr;
    if (!scrollBar || !m_pHighlighted || !m_pHighlighted->IsPaletteIcon())
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ::GetScrollInfo(scrollBar, SB_CTL, &info);
    const int limit = info.nMax - static_cast<int>(info.nPage) + 1;
    const CRect area = GetPaletteRect();
    const CRect& icon = m_pHighlighted->m_rect;
    // At the edge of the area the next row is brought in first, so that the
    // arrow finds it.
    if (bDown && icon.bottom >= area.bottom && m_nScrollOffset < limit)
        ShowPaletteScrolled(-std::min((int)icon.Height(), limit - m_nScrollOffset));
    else if (!bDown && icon.top <= area.top && m_nScrollOffset > 0)
        ShowPaletteScrolled(std::min((int)icon.Height(), m_nScrollOffset));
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
