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

// Lays out, scrolls and paints a gallery popup as a scrolling icon area between two optional
// blocks of fixed menu items. The test here makes that split: icons and captions scroll, other
// elements stay put. RepositionPalette sets the element rectangles, the two menu areas and the
// scroll bar, and the other methods work from them. An empty menu area means that the block is
// absent. m_nScrollOffset is in pixels here, and the rectangles of icons and captions already
// include it, so both must change together.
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
    // Only the all-zero rectangle is turned away. One with a bottom of zero or less but a real
    // width goes on, as it asks for the natural height.
    if (rect == CRect(0, 0, 0, 0) || !m_pPaletteButton)
        return;
    // The rectangles are rebuilt unscrolled below, so the offset has to start again from zero with
    // them.
    m_nScrollOffset = 0;
    m_nXMargin = m_nYMargin = 0;
    const BOOL isUndo = DYNAMIC_DOWNCAST(CDARARibbonUndoButton, m_pPaletteButton) != nullptr;
    int b = rect.bottom;
    const BOOL autoHeight = b <= 0;
    // The far bottom leaves the content room to take its natural height; the limit applied after
    // the icons would otherwise cut it off.
    if (autoHeight)
        b = rect.top + 32676;
    // The scroll bar beside the icons; a popup measured for its natural
    // height has none unless the user may resize it.
    const int sbw = autoHeight && !m_pPaletteButton->m_bMenuResize ? 0 : ::GetSystemMetrics(SM_CXVSCROLL);
    m_rect = CRect(rect.left, rect.top, rect.right, b);
    // A locked size pays for the scroll bar out of the given width, otherwise the bar is added
    // outside it. With a width of 200 and a bar of 17, icons wrap at 183 in a popup of 200, or at
    // 200 in a popup of 217.
    int right = rect.right;
    if (m_bSizeIsLocked)
        right -= sbw;
    else
        m_rect.right += sbw;

    CDARARibbonElementArray upper, lower;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (!IsPaletteArea(m_arElements[i]))
            (m_arElements[i]->m_bIsOnPaletteTop ? upper : lower).Add(m_arElements[i]);
    int yIcons = rect.top;
    int itemHeight = 0, textOffset = 0;
    // At a locked size the icons end 4 pixels above the lower items.
    int iconsEndLocked = b;
    if (m_bSizeIsLocked) {
        // The lower items keep to the bottom; the icons take what is left.
        int bottomTotal = 0;
        // The heights are summed first because the block is placed from the bottom up. With b at
        // 400 and two items of 24, the block starts at 352 and the icons end at 348.
        for (INT_PTR i = 0; i < lower.GetSize(); ++i)
            bottomTotal += PrepareMenuItem(pDC, lower[i]).cy;
        int yLow = b - bottomTotal;
        iconsEndLocked = yLow - 4;
        // Both areas start as the whole panel and are then narrowed. One without items is emptied
        // near the end of the method.
        m_rectMenuAreaTop = m_rectMenuAreaBottom = m_rect;
        m_rectMenuAreaBottom.top = yLow;
        int yTop = rect.top;
        for (INT_PTR i = 0; i < upper.GetSize(); ++i) {
            const CSize size = PrepareMenuItem(pDC, upper[i]);
            upper[i]->m_rect = CRect(rect.left, yTop, rect.left + m_rect.Width(), yTop + size.cy);
            yTop += size.cy;
            m_rectMenuAreaTop.bottom = yTop;
            yIcons = yTop + 4;
        }
        for (INT_PTR i = 0; i < lower.GetSize(); ++i) {
            const CSize size = PrepareMenuItem(pDC, lower[i]);
            lower[i]->m_rect = CRect(rect.left, yLow, rect.left + m_rect.Width(), yLow + size.cy);
            yLow += size.cy;
        }
    } else {
        m_rectMenuAreaTop = m_rect;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CDARABaseRibbonElement* element = m_arElements[i];
            if (IsPaletteArea(element))
                continue;
            // The rows share the height of the tallest item, so this pass must finish before any
            // of them is stacked. Items of 22 and 38 both get 38.
            itemHeight = std::max(itemHeight, (int)PrepareMenuItem(pDC, element).cy);
            textOffset = std::max(textOffset, (int)element->GetImageSize(CDARABaseRibbonElement::ImageSmall).cx);
        }
        // When no item has a small image, the texts still keep clear of an image column, except in
        // an undo list.
        if (textOffset == 0 && !isUndo)
            textOffset = m_pParent ? m_pParent->GetImageSize(FALSE).cx
                                   : CDARAToolBar::GetMenuImageSize().cx +
                                         2 * CDARAVisualManager::GetInstance()->GetMenuImageMargin();
        yIcons = StackPaletteItems(pDC, upper, rect.top, itemHeight, textOffset);
        m_rectMenuAreaTop.bottom = yIcons;
        m_rect.bottom = yIcons;
    }

    // The icon area: rows that wrap at the right limit, captions between groups.
    int x = rect.left, y = yIcons, lastBottom = yIcons;
    // Stays TRUE until a caption with text or an icon has been placed, so the first one gets no
    // extra gap above it.
    BOOL first = TRUE;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        if (!IsPaletteArea(element))
            continue;
        if (auto* label = DYNAMIC_DOWNCAST(CDARARibbonLabel, element)) {
            // x beyond the left edge means a row is still open. y is only the top of that row, so
            // the caption must move below its bottom.
            if (x > rect.left)
                y = lastBottom;
            if (!first)
                y += 1;
            // A caption without text still ends the row and starts a new group, but leaves only
            // the group gap and no rectangle.
            if (label->m_strText.IsEmpty()) {
                label->m_rect.SetRectEmpty();
                if (!first)
                    y += m_pPaletteButton->GetGroupOffset();
            } else {
                label->m_bMenuMode = TRUE;
                label->OnCalcTextSize(pDC);
                const CSize size = label->GetSize(pDC);
                label->m_rect = CRect(rect.left, y, right, y + size.cy);
                y += size.cy + m_pPaletteButton->GetGroupOffset();
                first = FALSE;
                if (!m_bSizeIsLocked)
                    m_rect.bottom = label->m_rect.bottom;
            }
            x = rect.left;
            lastBottom = label->m_rect.IsRectEmpty() ? y : label->m_rect.bottom;
            continue;
        }
        first = FALSE;
        element->ChangeSizeStep(FALSE);
        const CSize size = element->GetSize(pDC);
        // The second test keeps an icon wider than the area in the row it starts, instead of
        // leaving an empty row above it. With a right limit of 100 and icons of 32, three end at
        // 96 and the fourth wraps, since it would end at 128.
        if (x + size.cx > right && x != rect.left) {
            x = rect.left;
            y += size.cy;
        }
        element->m_rect = CRect(x, y, x + size.cx, y + size.cy);
        x += size.cx;
        lastBottom = element->m_rect.bottom;
        if (!m_bSizeIsLocked)
            m_rect.bottom = element->m_rect.bottom;
    }
    if (!m_bSizeIsLocked) {
        // Applied before the lower items are stacked, since they begin 4 pixels below this edge.
        m_rect.bottom = std::min((int)m_rect.bottom, b);
        if (lower.GetSize() > 0) {
            m_rectMenuAreaBottom = m_rect;
            m_rectMenuAreaBottom.top = m_rect.bottom + 4;
            m_rect.bottom = m_rectMenuAreaBottom.bottom =
                StackPaletteItems(pDC, lower, m_rectMenuAreaBottom.top, itemHeight, textOffset);
        }
    }
    m_nUsedWidth = m_rect.Width();
    // GetPaletteRect, PlacePaletteScrollBar and DrawPaletteMode read an empty rectangle as a
    // missing block, so a leftover area must not survive here.
    if (lower.GetSize() == 0)
        m_rectMenuAreaBottom.SetRectEmpty();
    if (upper.GetSize() == 0)
        m_rectMenuAreaTop.SetRectEmpty();

    // Which edges of each box touch another box.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        auto* box = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, m_arElements[i]);
        if (!box || box->m_rect.IsRectEmpty())
            continue;
        // Neighbours are found by hit tests 2 pixels outside each edge, which works only once all
        // the boxes are placed; hence the separate loop. A box from 32 to 64 is probed at 30 and
        // 66.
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
    if (autoHeight && !m_pPaletteButton->m_bMenuResize)
        return;
    // What the icons need against what shows of them.
    const int topHeight = m_rectMenuAreaTop.IsRectEmpty() ? 0 : m_rectMenuAreaTop.Height();
    // Both values count icon area only. With rect.top at 0, an upper block of 48 and the last icon
    // ending at 348, the content is 300.
    const int content = lastBottom - rect.top - topHeight;
    const int iconsEnd = m_bSizeIsLocked ? iconsEndLocked : b;
    PlacePaletteScrollBar(sbw, content, iconsEnd - yIcons, autoHeight);
}

int CDARARibbonPanel::StackPaletteItems(CDC* pDC, CDARARibbonElementArray& arItems, int y, int nItemHeight,
                                        int nTextOffset)
{
    // Items are expected to have been through PrepareMenuItem, as GetSize here depends on the size
    // chosen there. The result is the y below the last row; an empty list returns y unchanged, so
    // what follows moves up.
    for (INT_PTR i = 0; i < arItems.GetSize(); ++i) {
        CDARABaseRibbonElement* element = arItems[i];
        if (element->GetSize(pDC) == CSize(0, 0)) {
            element->m_rect.SetRectEmpty();
            continue;
        }
        element->m_nTextOffset = nTextOffset;
        element->m_rect = CRect(m_rect.left, y, m_rect.right, y + nItemHeight);
        y += nItemHeight;
    }
    return y;
}

void CDARARibbonPanel::PlacePaletteScrollBar(int nWidth, int nContent, int nVisible, BOOL bAutoHeight)
{
    const HWND scrollBar = m_pScrollBar ? m_pScrollBar->GetSafeHwnd() : nullptr;
    if (!scrollBar)
        return;
    if (nWidth <= 0) {
        ::ShowWindow(scrollBar, SW_HIDE);
        return;
    }
    // The bar spans only the icon area, leaving out the separator line that DrawPaletteMode draws
    // beside each menu block.
    const int top = m_rectMenuAreaTop.IsRectEmpty() ? GetPaletteRect().top : m_rectMenuAreaTop.bottom + 1;
    const int bottom = m_rectMenuAreaBottom.IsRectEmpty() ? m_rect.bottom : m_rectMenuAreaBottom.top - 1;
    ::SetWindowPos(scrollBar, nullptr, m_rect.right - nWidth, top, nWidth, bottom - top - 1,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (nContent > nVisible) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = nContent;
        // nPage is unsigned, so a negative visible height would turn into a huge page without this
        // lower limit.
        info.nPage = (UINT)std::max(0, nVisible);
        // Matches the scroll offset that RepositionPalette has just reset.
        info.nPos = 0;
        ::SetScrollInfo(scrollBar, SB_CTL, &info, TRUE);
        ::SendMessageW(scrollBar, SBM_ENABLE_ARROWS, ESB_ENABLE_BOTH, 0);
        ::EnableWindow(scrollBar, TRUE);
    } else if (!bAutoHeight) {
        ::SendMessageW(scrollBar, SBM_ENABLE_ARROWS, ESB_DISABLE_BOTH, 0);
    }
}

CSize CDARARibbonPanel::GetPaletteMenuSize()
{
    // The negative size tells the caller that this panel shows no gallery and nothing was
    // measured.
    if (!m_pPaletteButton)
        return CSize(-1, -1);
    // Measured in the gallery's host window and its font.
    CWnd* host = m_pPaletteButton->GetParentWnd();
    if (!host || !host->GetSafeHwnd())
        host = CWnd::GetDesktopWindow();
    CClientDC dc(host);
    CFont* font = host->GetFont();
    CFont* old = dc.SelectObject(font ? font : &DARAGlobals().m_fontRegular);
    const BOOL isUndo = DYNAMIC_DOWNCAST(CDARARibbonUndoButton, m_pPaletteButton) != nullptr;
    // Leaves room beside the text for the image and its margins. With images of 16 and a margin of
    // 2 that is 16 + 4 + 12 = 32.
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
            // Captions count once, by the tallest, while the menu items below are summed: the size
            // has to hold one caption and one row of icons, as the rest can scroll.
            labelHeight = std::max(labelHeight, m_pPaletteButton->GetGroupOffset() + (int)size.cy);
        } else {
            itemWidth = std::max(itemWidth, (int)size.cx + itemExtra);
            itemsHeight += size.cy;
        }
    }
    // The font must be selected out before the device context is destroyed at the end of the
    // method.
    dc.SelectObject(old);
    // At least one icon shows.
    const CSize icon = m_pPaletteButton->GetIconSize();
    // The scroll bar widens only the icon and caption column. With captions of 90, icons of 32 and
    // a bar of 17 that column needs 107, so menu items of 140 decide the width.
    return CSize(std::max(itemWidth, std::max(labelWidth, (int)icon.cx) + ::GetSystemMetrics(SM_CXVSCROLL)),
                 labelHeight + itemsHeight + icon.cy);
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
    // A positive dy moves the icons down and lowers the offset. Going from 60 to an absolute 100
    // gives dy = -40, the same as a relative call with -40. No range is checked here, so callers
    // must keep the offset within the scroll bar's limits.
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
    // The top edge is tested first, so an icon taller than the area is aligned by its top if that
    // is hidden. In an area from 50 to 250, an icon from 260 to 292 gives dy = -42.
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
    // The rectangles move before the repaint, and the thumb is set afterwards from the new offset,
    // so that picture, offset and scroll bar agree.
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
    // This is the largest position a Windows scroll bar reaches with a page set. A maximum of 300
    // and a page of 200 give 101, so at offset 80 a 32-pixel icon scrolls only the remaining 21.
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
    const BOOL isUndo = DYNAMIC_DOWNCAST(CDARARibbonUndoButton, m_pPaletteButton) != nullptr;
    // Reads m_pPaletteButton without a test, so the method may be called only while the panel
    // shows a gallery.
    const BOOL fillAll = !isUndo && m_pPaletteButton->m_nReserved != 0;
    CRect clip = m_rect;
    CArray<CRect, CRect> separators;
    if (!m_rectMenuAreaBottom.IsRectEmpty()) {
        if (m_pParentMenuBar && !fillAll && !isUndo)
            vm->OnFillBarBackground(pDC, m_pParentMenuBar, m_rectMenuAreaBottom, m_rectMenuAreaBottom, FALSE);
        separators.Add(CRect(m_rectMenuAreaBottom.left, m_rectMenuAreaBottom.top - 1, m_rectMenuAreaBottom.right,
                             m_rectMenuAreaBottom.top));
        // The clip shrinks to the space between the menu blocks, as scrolled icons keep rectangles
        // that can reach into them.
        clip.bottom = m_rectMenuAreaBottom.top - 1;
    }
    if (!m_rectMenuAreaTop.IsRectEmpty()) {
        if (m_pParentMenuBar && !fillAll)
            vm->OnFillBarBackground(pDC, m_pParentMenuBar, m_rectMenuAreaTop, m_rectMenuAreaTop, FALSE);
        separators.Add(CRect(m_rectMenuAreaTop.left, m_rectMenuAreaTop.bottom, m_rectMenuAreaTop.right,
                             m_rectMenuAreaTop.bottom + 1));
        clip.top = m_rectMenuAreaTop.bottom + 1;
    }
    // The whole popup on the menu's background.
    if (m_pParentMenuBar && fillAll)
        vm->OnFillBarBackground(pDC, m_pParentMenuBar, m_rect, m_rect, FALSE);
    // The saved state confines the clip to the icons and captions. It is restored before the fixed
    // items are drawn, which would otherwise be cut away.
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
    // Drawn last, so that neither a background nor an element covers the lines.
    for (INT_PTR i = 0; i < separators.GetSize(); ++i)
        vm->OnDrawSeparator(pDC, m_pParentMenuBar, separators[i], FALSE);
}
