// The panel's layouts: column stacking and row flow, the shrink steps, the
// collapse into the default button, and the list of widths a panel can take.
#include "officeui/ribbon/DARARibbonPanel.h"

#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>

namespace {

// Each shrink step makes an element smaller or gives up, so a layout ends
// after at most a few passes per element; the bound only guards against an
// element whose size steps never make progress.
const int kMaxShrinkPasses = 1000;

// Stands for no limit: as a bottom edge it makes RepositionRows take the height from its rows, and
// RecalcWidths uses it as the first trial width. The test is on m_rect.bottom, not on the height,
// so the rectangle has to start at top 0.
const int kFitHeight = 32767;

}  // namespace

// An empty name is measured as a space, so that an unnamed panel keeps a caption one line high. A
// launch button with an ID adds room for a square of that height: text of 40 by 13 with a vertical
// margin of 2 gives a height of 16 and a width of 40 + 17 = 57.
CSize CDARARibbonPanel::GetCaptionSize(CDC* pDC) const
{
    if (m_bFloatyMode)
        return CSize(0, 0);
    const CSize text = pDC->GetTextExtent(m_strName.IsEmpty() ? CString(L" ") : m_strName);
    const int height = text.cy + m_nYMargin + 1;
    int width = text.cx;
    if (m_btnLaunch.GetID() != 0)
        width += height + 1;
    return CSize(width, height);
}

int CDARARibbonPanel::GetDefaultButtonWidth(CDC* pDC)
{
    m_btnDefault.OnCalcTextSize(pDC);
    return m_btnDefault.GetRegularSize(pDC).cx;
}

// Collapses the panel. The elements are hidden by emptying their rectangles, and the height comes
// from m_rect, which the caller must have set. m_bForceCollapse works once: the next Reposition
// tries the full layout unless it is set again.
void CDARARibbonPanel::ShowDefaultButton(CDC* pDC)
{
    const int cx = GetDefaultButtonWidth(pDC);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->m_rect.SetRectEmpty();
    m_rect.right = m_rect.left + cx;
    m_btnDefault.m_rect = m_rect;
    m_nRows = 0;
    m_bShowCaption = FALSE;
    m_bForceCollapse = FALSE;
}

// Lays the panel out in rect and leaves the width it really takes in m_rect. Palette and menu
// modes have layouts of their own; otherwise the elements go into columns or rows, and if they
// cannot be placed the default button takes over the whole panel.
void CDARARibbonPanel::Reposition(CDC* pDC, const CRect& rect)
{
    m_rectCaption.SetRectEmpty();
    m_rectMenuAreaTop.SetRectEmpty();
    m_rectMenuAreaBottom.SetRectEmpty();
    // Set again at every layout, since a default button filled by its CopyFrom points to the panel
    // of its source.
    m_btnDefault.SetParentCategory(m_pParent);
    m_btnDefault.m_pPanel = this;
    m_btnLaunch.SetParentCategory(m_pParent);
    m_btnLaunch.m_pParentPanel = this;
    if (m_pPaletteButton || m_bMenuMode) {
        m_btnDefault.m_rect.SetRectEmpty();
        m_btnLaunch.m_rect.SetRectEmpty();
        if (m_pPaletteButton)
            RepositionPalette(pDC, rect);
        else
            RepositionMenu(pDC, rect);
        return;
    }
    const int cxDefault = GetDefaultButtonWidth(pDC);
    m_rect = rect;
    m_btnLaunch.m_rect.SetRectEmpty();
    if (m_bForceCollapse) {
        ShowDefaultButton(pDC);
        return;
    }
    m_btnDefault.m_rect.SetRectEmpty();
    m_nUsedWidth = 0;
    m_nRows = 0;
    m_bShowCaption = TRUE;
    const CSize caption = GetCaptionSize(pDC);
    m_rect.right = m_rect.left + std::max((int)caption.cx, rect.Width());
    const int availWidth = rect.Width() - m_nXMargin;
    int availHeight = rect.Height() - caption.cy - m_nYMargin;
    // Outside a floaty each layout starts again from the initial mode, so that the shrink steps of
    // an earlier, narrower layout do not pile up. Row -1 tells RepositionRows that an element is
    // not placed yet.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        element->OnCalcTextSize(pDC);
        if (m_bFloatyMode)
            element->ChangeSizeStep(TRUE);
        else
            element->SetInitialMode(FALSE);
        element->m_nRow = -1;
        element->m_bFloatyMode = m_bFloatyMode;
    }
    const bool columns = m_bAlignByColumn && !m_bFloatyMode;
    const BOOL placed = columns ? RepositionColumns(pDC, rect, availWidth, availHeight)
                                : RepositionRows(pDC, rect, availWidth, availHeight, caption.cy);
    if (!placed) {
        ShowDefaultButton(pDC);
        return;
    }
    if (m_bFloatyMode)
        return;
    int g;
    if (columns) {
        if (m_bCenterColumnVert || m_bJustifyColumns)
            FinishColumns(caption.cy);
        int right = 0;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
            if (!m_arElements[i]->m_rect.IsRectEmpty())
                right = std::max(right, (int)m_arElements[i]->m_rect.right);
        g = std::max(0, (int)(right - m_nXMargin / 2 - m_rect.left - 1));
    } else {
        g = m_nUsedWidth - 1;
    }
    // Content narrower than the caption is centred under its width: with a caption of 80 and g =
    // 50 the elements move right by 15, and g becomes 80.
    if (g < caption.cx) {
        const int dx = (caption.cx - g) / 2;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
            if (!m_arElements[i]->m_rect.IsRectEmpty())
                m_arElements[i]->m_rect.OffsetRect(dx, 0);
        g = caption.cx;
    }
    if (m_arElements.GetSize() == 0)
        m_nUsedWidth = cxDefault + m_nXMargin;
    // The panel stays at least as wide as its collapsed button. With cxDefault 40 and a horizontal
    // margin of 4, g = 30 gives a width of 44 and g = 80 gives 88.
    m_rect.right = g < cxDefault ? m_rect.left + cxDefault + m_nXMargin : m_rect.left + g + 2 * m_nXMargin;
    // The rectangle was emptied above, so a launch button without an ID, or with a barred command,
    // stays hidden.
    if (m_btnLaunch.GetID() != 0 && !CDARAToolBar::IsCommandBarred(m_btnLaunch.GetID())) {
        CRect r = m_rect;
        r.DeflateRect(1, 1);
        m_btnLaunch.m_rect = CRect(r.right - caption.cy, r.bottom - caption.cy + 1, r.right - 1, r.bottom - 1);
    }
    if (m_bShowCaption)
        m_rectCaption = CRect(m_rect.left, m_rect.bottom - caption.cy - 1, m_rect.right, m_rect.bottom);
}

// Stacks elements downwards and opens a new column when one is full. If the result is too wide, it
// takes one shrink step and places everything anew, because a smaller element can shift the ones
// after it. FALSE makes Reposition collapse the panel.
BOOL CDARARibbonPanel::RepositionColumns(CDC* pDC, const CRect& rect, int availWidth, int availHeight)
{
    for (int pass = 0; pass < kMaxShrinkPasses; ++pass) {
        int x = 0, y = 0, colWidth = 0;
        CMap<int, int, int, int> columns;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CDARABaseRibbonElement* element = m_arElements[i];
            CSize size = element->GetSize(pDC);
            if (size == CSize(0, 0)) {
                element->m_rect.SetRectEmpty();
                continue;
            }
            // A separator spans the full height and ends the column. With x = 0, a column of 40, a
            // margin of 2 and a separator 3 wide, it starts at 42 and x becomes 45.
            if (element->IsSeparator()) {
                const int left = rect.left + x + colWidth + m_nXMargin;
                element->m_rect = CRect(left, rect.top + m_nYMargin, left + size.cx, rect.top + m_nYMargin + availHeight);
                x = x + colWidth + size.cx + m_nXMargin;
                y = 0;
                colWidth = 0;
                continue;
            }
            if (element->IsWholeRowHeight())
                size.cy = availHeight;
            // A new column cannot help an element that overflows an empty one, so the layout fails
            // without trying to shrink.
            if (y + size.cy > availHeight) {
                if (y == 0)
                    return FALSE;  // taller than the panel
                x += colWidth;
                y = 0;
                colWidth = 0;
            }
            const int left = rect.left + x + m_nXMargin, top = rect.top + y + m_nYMargin;
            element->m_rect = CRect(left, top, left + size.cx, top + size.cy);
            // Counts the elements in each column, keyed by its left edge; step 4 of ShrinkOneStep
            // uses it to find a free row.
            int count = 0;
            columns.Lookup(left, count);
            columns[left] = count + 1;
            colWidth = std::max(colWidth, (int)size.cx);
            y += size.cy;
        }
        if (x + colWidth <= availWidth) {
            m_nUsedWidth = x + colWidth;
            return TRUE;
        }
        if (colWidth == 0)
            return FALSE;
        if (!ShrinkOneStep(pDC, columns))
            return FALSE;
    }
    return FALSE;
}

// Takes the first of five steps that applies and returns TRUE, so the caller can check the width
// before more is given up. It reads the rectangles and column counts of the pass just made. FALSE
// means nothing is left to shrink.
BOOL CDARARibbonPanel::ShrinkOneStep(CDC*, const CMap<int, int, int, int>& columns)
{
    const int count = (int)m_arElements.GetSize();
    auto shown = [this](int i) { return !m_arElements[i]->m_rect.IsRectEmpty(); };
    // 1. A gallery gives up a column.
    for (int i = 0; i < count; ++i) {
        if (shown(i) && m_arElements[i]->CanReduceWidth()) {
            m_arElements[i]->ReduceWidth();
            return TRUE;
        }
    }
    // 2. From the end, a run of large elements becomes intermediate.
    const int n = std::min(m_nMaxRows, count);
    int run = 0;
    for (int i = count - 1; i >= 0 && n > 0; --i) {
        if (!shown(i))
            continue;  // a hidden element neither counts nor breaks the run
        CDARABaseRibbonElement* element = m_arElements[i];
        // With m_nMaxRows 3 and five large elements, run reaches 3 at index 2, and elements 2 to 4
        // shrink together so that they can share one column. In a panel of two elements n is 2.
        run = (element->IsLarge() && element->CanShrink()) ? run + 1 : 0;
        if (run == n) {
            for (int j = i; j < count && j < i + n; ++j)
                m_arElements[j]->ChangeSizeStep(TRUE);
            return TRUE;
        }
    }
    // 3. From the end, a full column of intermediate elements becomes compact.
    run = 0;
    int runLeft = 0;
    for (int i = count - 1; i >= 0; --i) {
        if (!shown(i))
            continue;
        CDARABaseRibbonElement* element = m_arElements[i];
        const bool qualifies = element->m_bIntermediateMode && element->HasCompactMode();
        if (!qualifies || (run > 0 && element->m_rect.left != runLeft)) {
            // Resets the run, and is not counted itself.
            run = 0;
        } else {
            if (run == 0)
                runLeft = element->m_rect.left;
            ++run;
        }
        if (run == m_nMaxRows) {
            for (int j = i; j < count && j < i + m_nMaxRows; ++j)
                m_arElements[j]->ChangeSizeStep(TRUE);
            return TRUE;
        }
    }
    // 4. A large element joins the intermediate column that follows it.
    const int start = count >= 3 ? 1 : 0;
    // With three or more elements, this step and the next leave the first one as it is.
    for (int i = start; i < count - 1; ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        if (!shown(i) || !element->IsLarge() || !element->CanShrink())
            continue;
        CDARABaseRibbonElement* next = m_arElements[i + 1];
        if (!next->m_bIntermediateMode)
            continue;
        int inColumn = 0;
        // The element joins only if the next column has a free row, say 2 of 3 taken. If that
        // column is full the search ends, and step 5 is tried.
        if (columns.Lookup(next->m_rect.left, inColumn) && inColumn < m_nMaxRows) {
            element->m_bIntermediateMode = TRUE;
            element->m_bCompactMode = FALSE;
            return TRUE;
        }
        break;
    }
    // 5. Every intermediate element that can goes compact.
    bool changed = false;
    for (int i = start; i < count; ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        if (shown(i) && element->m_bIntermediateMode && element->HasCompactMode()) {
            element->m_bIntermediateMode = FALSE;
            element->m_bCompactMode = TRUE;
            changed = true;
        }
    }
    return changed;
}

// Works in two passes. Outside a floaty, large elements first go side by side at the left, each
// with a separator that follows it; the rest then flows in rows to their right. When fitting the
// height, it also sets m_rect.bottom and hands the height found back through availHeight.
BOOL CDARARibbonPanel::RepositionRows(CDC* pDC, const CRect& rect, int availWidth, int& availHeight, int cyCaption)
{
    const bool fitHeight = m_rect.bottom == kFitHeight;
    int limit = availWidth;
    // RecalcWidths maps a measured width plus one margin to the trial width that produced it. With
    // a margin of 2, a used width of 90 found at trial 100 is stored as 92 to 100; a later
    // rectangle 94 wide looks up 92 and lets rows run to 100. Balancing can make a panel narrower
    // than its flow needed, so the tighter limit could break it into more rows.
    if (!m_bIsCalcWidth) {
        int stored = 0;
        if (m_mapRowWidthLimits.Lookup(availWidth, stored))
            limit = stored;
    }
    int x = 0;
    if (!m_bFloatyMode) {
        CSize lastLarge(0, 0);
        bool afterLarge = false;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CDARABaseRibbonElement* element = m_arElements[i];
            CSize size;
            if (!element->IsSeparator() && element->HasLargeMode() && element->IsLarge()) {
                size = element->GetSize(pDC);
                lastLarge = size;
                afterLarge = true;
            } else if (element->IsSeparator() && afterLarge) {
                size = CSize(element->GetSize(pDC).cx, lastLarge.cy);
                afterLarge = false;
            } else {
                afterLarge = false;
                continue;
            }
            const int left = rect.left + x + m_nXMargin, top = rect.top + m_nYMargin;
            element->m_rect = CRect(left, top, left + size.cx, top + (fitHeight ? size.cy : availHeight));
            // A row number out of the range of real rows keeps the flow, the balancing and the
            // vertical spreading away from this element.
            element->m_nRow = 999;
            x += size.cx + m_nXMargin;
        }
    }
    const int rowStart = x;
    int y = 0, rowHeight = 0, lowest = rect.top;
    int row = 0;
    CArray<int, int> rowWidths;
    x = rowStart;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        if (element->m_nRow != -1)
            continue;
        const CSize size = element->GetSize(pDC);
        // Separators that did not follow a large element are hidden, as they have no place in a
        // row.
        if (size == CSize(0, 0) || element->IsSeparator()) {
            element->m_rect.SetRectEmpty();
            continue;
        }
        // With a limit of 100 and a margin of 2, an element 30 wide at x = 70 would need 101 and
        // so wraps.
        if (x + size.cx + m_nXMargin - 1 > limit) {
            if (x == rowStart)
                return FALSE;  // one element wider than the limit
            y += rowHeight + (m_bFloatyMode ? m_nYMargin : 0);
            rowWidths.Add(x);
            rowHeight = 0;
            x = rowStart;
            ++m_nRows;
            ++row;
        }
        if (y + size.cy > availHeight)
            return FALSE;
        const int left = rect.left + x + m_nXMargin, top = rect.top + y + m_nYMargin;
        element->m_rect = CRect(left, top, left + size.cx, top + size.cy);
        element->m_nRow = row;
        rowHeight = std::max(rowHeight, (int)size.cy);
        x += size.cx + m_nXMargin - 1;  // neighbours share a pixel
        m_nUsedWidth = std::max(m_nUsedWidth, x - 1);
        lowest = std::max(lowest, (int)element->m_rect.bottom);
    }
    rowWidths.Add(x);
    ++m_nRows;
    if (fitHeight) {
        m_rect.bottom = lowest + m_nYMargin + cyCaption;
        availHeight = lowest - m_rect.top;
    }
    if (!m_bIsQATPopup && m_nRows >= 2)
        BalanceRows(rowWidths);
    if (!fitHeight && !m_bFloatyMode && m_nRows >= 2) {
        // Shares the spare height among the gaps above, between and below the rows. For a height
        // of 66 and two rows of 24, s is 18 / 3 = 6: row 0 moves down by 6 and row 1 by 2 * 6 - 1
        // = 11.
        const int s = (availHeight - m_nRows * rowHeight) / (m_nRows + 1);
        if (s > 0)
            for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
                CDARABaseRibbonElement* element = m_arElements[i];
                if (!element->m_rect.IsRectEmpty() && element->m_nRow != 999)
                    element->m_rect.OffsetRect(0, (element->m_nRow + 1) * s - element->m_nRow);
            }
    }
    if (m_bIsQATPopup && rowHeight > 0 && m_arElements.GetSize() > 0) {
        CDARABaseRibbonElement* last = m_arElements[m_arElements.GetSize() - 1];
        last->m_rect.bottom = last->m_rect.top + rowHeight;
    }
    return TRUE;
}

// Evens out the rows by moving the narrowest element of the widest row to a later row, as long as
// that row stays narrower than the widest one was. Widths of 100 and 40 with an element of 20
// become 80 and 60; another 20 would make the second row 80, which is not less than 80, so it
// stops.
void CDARARibbonPanel::BalanceRows(CArray<int, int>& rowWidths)
{
    bool moved = false;
    // Every move makes the widest row narrower; the bound guards the rest.
    for (int guard = 0; guard < 100 * (int)(m_arElements.GetSize() + 1); ++guard) {
        int widest = -1;
        for (int r = 0; r < rowWidths.GetSize(); ++r)
            if (rowWidths[r] > 0 && (widest < 0 || rowWidths[r] > rowWidths[widest]))
                widest = r;
        if (widest < 0)
            break;
        CDARABaseRibbonElement* narrowest = nullptr;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CDARABaseRibbonElement* e = m_arElements[i];
            if (e->m_nRow == widest && !e->m_rect.IsRectEmpty() &&
                (!narrowest || e->m_rect.Width() < narrowest->m_rect.Width()))
                narrowest = e;
        }
        if (!narrowest)
            break;
        const int w = narrowest->m_rect.Width();
        int target = -1;
        // Only rows below the widest are candidates, so elements move down and never back up.
        for (int r = widest + 1; r < rowWidths.GetSize(); ++r)
            if (rowWidths[r] + w < rowWidths[widest]) {
                target = r;
                break;
            }
        if (target < 0)
            break;
        int newLeft = 0, newTop = narrowest->m_rect.top;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CDARABaseRibbonElement* e = m_arElements[i];
            if (e->m_nRow == target && !e->m_rect.IsRectEmpty()) {
                newLeft = std::max(newLeft, (int)e->m_rect.right + m_nXMargin);
                newTop = e->m_rect.top;
            }
        }
        const int oldLeft = narrowest->m_rect.left;
        narrowest->m_rect = CRect(CPoint(newLeft, newTop), narrowest->m_rect.Size());
        narrowest->m_nRow = target;
        // Closes the gap the element left. rowWidths changes by the bare element width, without
        // the margin, so the final used width is taken from the rectangles instead.
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CDARABaseRibbonElement* e = m_arElements[i];
            if (e->m_nRow == widest && e->m_rect.left > oldLeft)
                e->m_rect.OffsetRect(-(w + m_nXMargin), 0);
        }
        rowWidths[widest] -= w;
        rowWidths[target] += w;
        moved = true;
    }
    if (moved) {
        int right = 0;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
            right = std::max(right, (int)m_arElements[i]->m_rect.right);
        m_nUsedWidth = right - (m_rect.left + m_nXMargin);
    }
}

void CDARARibbonPanel::CenterColumn(int nFirst, int nLast, int cyCaption)
{
    // Moves the column down by half the space left below it: a limit of 80 and a last bottom of 60
    // give 10. An element of the full height can end below the limit, which is short by a margin,
    // and the clamp to 0 keeps it from moving up.
    const int dy = std::max(0, (int)((m_rect.bottom - m_nYMargin - cyCaption) - m_arElements[nLast]->m_rect.bottom) / 2);
    for (int i = nFirst; i <= nLast; ++i)
        m_arElements[i]->m_rect.OffsetRect(0, dy);
}

void CDARARibbonPanel::JustifyColumn(int nFirst, int nLast)
{
    int w = 0;
    for (int i = nFirst; i <= nLast; ++i)
        w = std::max(w, (int)m_arElements[i]->m_rect.Width());
    for (int i = nFirst; i <= nLast; ++i)
        m_arElements[i]->m_rect.right = m_arElements[i]->m_rect.left + w;
}

// Groups neighbouring shown elements with the same left edge into a column and finishes each group
// when the edge changes. The call after the loop handles the last column, and does nothing if no
// element is shown.
void CDARARibbonPanel::FinishColumns(int cyCaption)
{
    int first = -1;
    auto finish = [&](int last) {
        if (first < 0)
            return;
        if (m_bCenterColumnVert)
            CenterColumn(first, last, cyCaption);
        if (m_bJustifyColumns)
            JustifyColumn(first, last);
    };
    int last = -1;
    for (int i = 0; i < (int)m_arElements.GetSize(); ++i) {
        const CRect& r = m_arElements[i]->m_rect;
        if (r.IsRectEmpty())
            continue;
        if (first >= 0 && r.left != m_arElements[first]->m_rect.left) {
            finish(last);
            first = -1;
        }
        if (first < 0)
            first = i;
        last = i;
    }
    finish(last);
}

// Builds m_arWidths, the stages a panel can take from wide to narrow, by running real layouts at
// trial widths. This overwrites the element rectangles and m_rect, so a Reposition has to follow.
// m_bIsCalcWidth keeps RepositionRows from using limits stored by the trials themselves.
void CDARARibbonPanel::RecalcWidths(CDC* pDC, int nHeight)
{
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int cxDefault = GetDefaultButtonWidth(pDC);
    m_arWidths.RemoveAll();
    m_mapRowWidthLimits.RemoveAll();
    m_nCurrWidthIndex = 0;
    m_bIsCalcWidth = TRUE;
    bool finalStage = true;
    if (m_bAlignByColumn && !m_bFloatyMode) {
        int trial = kFitHeight;
        Reposition(pDC, CRect(0, 0, trial, nHeight));
        int prev = -1;
        while (!IsRectVisible()) {
            // A used width of 300 is recorded and the next trial is 284, which forces at least one
            // more shrink step or the collapse.
            if (prev == -1 || m_nUsedWidth < prev) {
                prev = m_nUsedWidth;
                // A stage no wider than the collapsed button gains nothing and is left out. A
                // panel with a single element stops earlier, at one and a half times that width:
                // 60 for a button of 40.
                if (prev <= cxDefault || (m_arElements.GetSize() == 1 && prev <= cxDefault * 3 / 2)) {
                    if (m_arWidths.GetSize() == 0) {
                        m_arWidths.Add(prev);  // such a panel never collapses
                        finalStage = false;
                    }
                    break;
                }
                m_arWidths.Add(prev);
                trial = prev - 16;
            } else {
                trial -= 16;
            }
            if (trial <= 2 * m_nXMargin)
                break;
            Reposition(pDC, CRect(0, 0, trial, nHeight));
        }
    } else if (m_bIsQATPopup) {
        Reposition(pDC, CRect(0, 0, work.Width() - 10, nHeight));
        m_arWidths.Add(m_nUsedWidth);
    } else {
        // For each row count, looks for the narrowest trial, in steps of 16, that gives exactly
        // that many rows. A result wider than the last recorded stage is dropped, so the list does
        // not grow again.
        for (int rows = 1; rows <= m_nMaxRows; ++rows) {
            int trial = cxDefault + 1;
            if (trial >= work.Width())
                continue;
            while (trial < work.Width()) {
                Reposition(pDC, CRect(0, 0, trial, nHeight));
                if (m_arWidths.GetSize() > 0 && m_nUsedWidth > m_arWidths[m_arWidths.GetSize() - 1])
                    break;
                if (m_nRows == rows && m_nUsedWidth > 0) {
                    // Outside a floaty the stages with fewer rows are discarded here: with
                    // m_nMaxRows 3, finding two rows removes the width for one row.
                    if (rows == m_nMaxRows - 1 && !m_bFloatyMode)
                        m_arWidths.RemoveAll();
                    m_arWidths.Add(m_nUsedWidth);
                    m_mapRowWidthLimits[m_nUsedWidth + m_nXMargin] = trial;
                    break;
                }
                trial += 16;
            }
        }
    }
    if (finalStage)
        m_arWidths.Add(cxDefault);
    m_bIsCalcWidth = FALSE;
}

// Gives the height without the caption, which CalcPanelSize adds itself. Text 13 high and small
// images of 16 make rows of 22, so three rows need 66, and with a vertical margin of 2 the result
// is 66 + 4 + 3 = 73. A taller default button or element raises it; without a parent category only
// those count.
int CDARARibbonPanel::GetHeight(CDC* pDC) const
{
    auto* self = const_cast<CDARARibbonPanel*>(this);
    self->m_btnDefault.OnCalcTextSize(pDC);
    int h = 0;
    if (m_pParent) {
        TEXTMETRIC tm{};
        pDC->GetTextMetrics(&tm);
        h = std::max((int)tm.tmHeight, (int)m_pParent->GetImageSize(FALSE).cy) + 6;
    }
    h *= m_nMaxRows;
    h = std::max(h, (int)self->m_btnDefault.GetRegularSize(pDC).cy);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        m_arElements[i]->OnCalcTextSize(pDC);
        h = std::max(h, (int)m_arElements[i]->GetRegularSize(pDC).cy);
    }
    return h + 2 * m_nYMargin + 3;
}
