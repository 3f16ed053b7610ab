// Painting of the header: the header bar and its cells (face, image, header
// button or sort arrow, caption), the row headers with their numbers and the
// select-all corner. The column list draws one cell; the group-by box and the
// caption that follows a column drag reuse that drawing.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/grid/DARAGridRow.h"

#include <algorithm>

namespace {

// Draws the header strip, the row headers and the corner. DrawHeader clips each column and hands
// it to DrawColumn, which calls back to DrawHeaderItem for the face and then fits image, button or
// arrow, and caption into what is left of the rectangle. Row headers and the corner go through
// FillHeaderPartBackground and then DrawHeaderPart. Faces of these kinds meet in DrawHeaderPart,
// which tries the application's colours before the visual manager. The look's answer travels back
// in m_columns.m_drawPressed, which DrawColumn sets before the face is drawn and reads last.
CDARAVisualManager* Look() { return CDARAVisualManager::GetInstance(); }

}  // namespace

void CDARAGridCtrl::DrawHeader(CDC* pDC)
{
    if (m_rectHeader.IsRectEmpty())
        return;
    FillHeaderBackground(pDC, m_rectHeader);
    CRgn clip;
    clip.CreateRectRgnIndirect(m_rectHeader);
    pDC->SelectClipRgn(&clip);
    // The x where scrolled columns may begin to show: with the rows starting at 20 and 100 of
    // frozen width, 120.
    const LONG frozenEdge = m_rectRows.left + m_columns.m_frozenWidth;
    const int count = m_columns.GetColumnCount();
    for (int column = 0; column < count; ++column) {
        CRect rect;
        if (!m_columns.IsColumnVisible(column) || !m_columns.GetColumnRect(column, rect) || rect.IsRectEmpty())
            continue;
        // Scrolled cells never draw over the frozen ones.
        CRect cellClip = rect;
        // The inner min keeps the left edge from passing the right one, so a covered cell turns
        // out empty. With the header starting at 20 and the frozen edge at 120, a scrolled cell
        // from -30 to 70 ends as 70 to 70 and is skipped.
        if (m_hScrollPos > 0) {
            cellClip.left = std::max(cellClip.left, std::min(m_rectHeader.left, cellClip.right));
            if (m_columns.m_frozenCount > 0 && !m_columns.IsColumnFrozen(column))
                cellClip.left = std::max(cellClip.left, std::min(frozenEdge, cellClip.right));
        }
        cellClip.IntersectRect(cellClip, m_rectHeader);
        if (cellClip.IsRectEmpty())
            continue;
        // Only the output is cut to the visible part. DrawColumn still gets the full rectangle, so
        // caption and arrow keep their places while the cell scrolls under an edge. GDI copies a
        // selected region, so this one may go at the end of the pass.
        CRgn cell;
        cell.CreateRectRgnIndirect(cellClip);
        pDC->SelectClipRgn(&cell);
        m_columns.DrawColumn(pDC, column, rect, 5, 5, FALSE, FALSE, FALSE);
        pDC->SelectClipRgn(&clip);
    }
    // The area right of the last column gets a face of its own.
    CRect rest;
    // The index one past the last column is meant: DrawColumn draws a face for it and returns
    // before it looks up an image or a caption.
    if (m_columns.GetColumnRect(count, rest) && rest.IntersectRect(rest, m_rectHeader))
        m_columns.DrawColumn(pDC, count, rest, 5, 5, FALSE, FALSE, FALSE);
    // Takes the clip region off altogether; a caller that had one of its own selected must select
    // it again.
    pDC->SelectClipRgn(nullptr);
}

void CDARAGridCtrl::FillHeaderBackground(CDC* pDC, CRect rect)
{
    if (!GetShownColors().header.Draw(pDC, rect) && Look())
        Look()->OnFillGridHeaderBackground(this, pDC, rect);
}

void CDARAGridCtrl::DrawHeaderItem(CDC* pDC, CRect rect, int nColumn)
{
    GridHeaderPart part;
    part.kind = 1;
    GetHeaderPartMargins(part.innerMargins, part.outerMargins, part);
    part.rect = rect;
    part.column = nColumn;
    part.selected = IsColumnSelected(nColumn);
    // The dragged state is tested before the hot one and wins. It applies only to a drag begun in
    // the header; a column taken from the group-by box or the chooser leaves its header cell as it
    // was.
    if (nColumn == m_dragColumn && !m_dragFromGroupBox && !m_dragFromChooser)
        part.state = 3;
    else if (m_columns.m_hotColumn != -1 && nColumn == m_columns.m_hotColumn)
        part.state = 2;
    DrawHeaderPart(pDC, part);
}

// Draws the face of one part: kind 1 is a column cell, 2 a row header, 3 the corner. A row header
// without a row draws nothing.
void CDARAGridCtrl::DrawHeaderPart(CDC* pDC, GridHeaderPart& part)
{
    if (part.kind == 2 && !part.row)
        return;
    // Selected parts use the selected colours only if a background was set for them; (COLORREF)-1
    // means none, and the plain header colours serve instead.
    const BOOL selected = part.selected && GetShownColors().selectedHeader.background != (COLORREF)-1;
    const GridColorEntry& entry = selected ? GetShownColors().selectedHeader : GetShownColors().header;
    const BOOL filled = entry.Draw(pDC, part.rect);
    // A row header keeps the look's frame over a colour of the application's.
    // The look's frame is told whether it frames the corner; a pressed cell
    // is shown by inverting it afterwards (DrawColumn).
    if ((!filled || part.kind == 2) && Look()) {
        const BOOL corner = part.kind == 3;
        if (part.kind == 1) {
            // The look answers whether the cell is still to be inverted when pressed. If the
            // application's colour filled the cell, the look is not asked and the TRUE set by
            // DrawColumn stands.
            m_columns.m_drawPressed = Look()->OnDrawGridHeaderItemBorder(this, pDC, part.rect, corner);
        } else if (part.kind == 2) {
            m_columns.m_drawPressed = Look()->OnDrawGridRowHeaderItemBorder(this, pDC, part.rect, corner);
        } else if (part.kind == 3) {
            m_columns.m_drawPressed = Look()->OnDrawGridSelectAllAreaBorder(this, pDC, part.rect, corner);
        }
    }
    // The number comes after fill and frame, which would otherwise cover it.
    if (part.kind == 2 && m_showRowNumbers)
        DrawRowNumber(pDC, part.row, part.rect, part.selected, FALSE);
}

// Fills behind a row header or the corner. A column cell is turned away because DrawHeader has
// filled the whole strip already.
void CDARAGridCtrl::FillHeaderPartBackground(CDC* pDC, GridHeaderPart& part)
{
    if (!(part.kind == 2 && part.row) && part.kind != 3)
        return;
    if (GetShownColors().header.Draw(pDC, part.rect) || !Look())
        return;
    if (part.kind == 2)
        Look()->OnFillGridRowHeaderBackground(this, pDC, part.rect);
    else
        Look()->OnFillGridSelectAllArea(this, pDC, part.rect, TRUE);
}

void CDARAGridCtrl::GetHeaderPartMargins(CRect& rectInner, CRect& rectOuter, GridHeaderPart& part)
{
    rectInner.SetRectEmpty();
    rectOuter.SetRectEmpty();
    if (part.kind >= 1 && part.kind <= 3) {
        rectInner.SetRect(1, 1, 1, 0);
        rectOuter.SetRect(0, 0, 0, 1);
    }
}

void CDARAGridCtrl::DrawRowHeaderItem(CDC* pDC, CDARAGridRow* pRow)
{
    if (m_rectRowHeader.IsRectEmpty() || !pRow)
        return;
    GridHeaderPart part;
    part.kind = 2;
    GetHeaderPartMargins(part.innerMargins, part.outerMargins, part);
    part.rect = CRect(m_rectRowHeader.left, pRow->m_rect.top, m_rectRowHeader.right, pRow->m_rect.bottom);
    part.row = pRow;
    part.selected = IsRowSelected(pRow->GetRowId());
    CRect clip = part.rect;
    // The outer margin adds one pixel below the row, and the result only decides whether to draw.
    // With the strip starting at 0, a row from -20 to 0 gives -20 to 1, which still meets the
    // strip, so the row header is drawn.
    clip.InflateRect(part.outerMargins.left, part.outerMargins.top, part.outerMargins.right, part.outerMargins.bottom);
    clip.IntersectRect(clip, m_rectRowHeader);
    if (clip.IsRectEmpty())
        return;
    FillHeaderPartBackground(pDC, part);
    DrawHeaderPart(pDC, part);
    // The marker of the current row gives way to row numbers, which are drawn in the same
    // rectangle.
    if (m_showRowMarker && m_showRowHeader && !m_showRowNumbers && pRow == GetCurSel())
        pRow->OnDrawRowMarker(pDC, part.rect);
}

void CDARAGridCtrl::DrawCorner(CDC* pDC)
{
    if (m_rectCorner.IsRectEmpty())
        return;
    GridHeaderPart part;
    part.kind = 3;
    GetHeaderPartMargins(part.innerMargins, part.outerMargins, part);
    part.rect = m_rectCorner;
    part.selected = IsAllSelected();
    FillHeaderPartBackground(pDC, part);
    DrawHeaderPart(pDC, part);
}

void CDARAGridCtrl::DrawRowNumber(CDC* pDC, CDARAGridRow* pRow, CRect rect, BOOL, BOOL)
{
    if (!pRow)
        return;
    const COLORREF text = GetShownColors().header.text;
    // Without a colour of the application's the current one is set again, so the old colour is
    // returned in both cases and can be restored below.
    const COLORREF old = pDC->SetTextColor(text != (COLORREF)-1 ? text : pDC->GetTextColor());
    CString number;
    // Row ids count from 0 and the shown numbers from 1; a row with a negative id gets an empty
    // number.
    if (pRow->GetRowId() >= 0)
        number.Format(L"%d", pRow->GetRowId() + 1);
    rect.DeflateRect(3, 0);
    pDC->DrawText(number, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SetTextColor(old);
}

// A square at the right end of the cell, as wide as the cell is high but never wider than the
// cell. A cell from 100 to 160 that is 20 high gives 140 to 160; one from 100 to 110 is taken
// whole. Columns without a button get an empty rectangle.
CRect CDARAGridCtrl::GetHeaderButtonRect(CRect rect, int nColumn) const
{
    if (!HasHeaderButtons(nColumn))
        return CRect();
    return CRect(std::max(rect.left, rect.right - rect.Height()), rect.top, rect.right, rect.bottom);
}

void CDARAGridCtrl::DrawHeaderButton(CDC* pDC, CRect rect, int nColumn, BOOL bShowSortArrow)
{
    if (rect.IsRectEmpty())
        return;
    // Every button stands on the look's button frame, raised while hot.
    if (Look())
        Look()->OnDrawButtonBorder(pDC, nullptr, rect,
                                   nColumn == m_columns.m_hotButtonColumn ? DARADraw::kStateHighlighted
                                                                          : DARADraw::kStateNormal);
    const int image = GetHeaderButtonImage(nColumn);
    // An image takes the place of the sort arrow: the arrow is drawn only when there is no image
    // to show.
    if (image >= 0 && m_headerButtonImages && m_headerButtonImages->GetSafeHandle()) {
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(m_headerButtonImages->GetSafeHandle(), &cx, &cy);
        ::ImageList_Draw(m_headerButtonImages->GetSafeHandle(), image, pDC->GetSafeHdc(),
                         rect.left + (rect.Width() - cx) / 2, rect.top + (rect.Height() - cy) / 2, ILD_NORMAL);
        return;
    }
    const int sort = m_columns.GetSortState(nColumn);
    if (bShowSortArrow && sort != 0) {
        CRect arrow = rect;
        // A button 20 high leaves 10 for the arrow; at 10 or less nothing is left and no arrow is
        // drawn.
        arrow.DeflateRect(5, 5);
        if (!arrow.IsRectEmpty())
            DrawSortArrow(pDC, arrow, sort > 0);
    }
}

// Draws one column cell. The rectangle shrinks as parts are placed: the image takes from the left,
// the button or the arrow from the right, and the caption gets the rest.
void CDARAGridColumnList::DrawColumn(CDC* pDC, int nColumn, CRect rect, int nTextMargin, int nArrowMargin,
                                     BOOL bPrinting, BOOL bNoSortArrow, BOOL bBoxStyle)
{
    // Must be set before the face is drawn, since DrawHeaderPart overwrites it only when it asks
    // the look.
    m_drawPressed = TRUE;
    CDARAGridCtrl* owner = m_owner;
    if (!owner || !pDC)
        return;
    // Keeps the whole cell for the inversion at the end, because rect has lost the indent, image
    // and button by then.
    const CRect start = rect;
    const BOOL otherSource = owner->m_dragFromGroupBox || owner->m_dragFromChooser;
    if (bPrinting) {
        pDC->MoveTo(rect.left, rect.top);
        pDC->LineTo(rect.right, rect.top);
        pDC->LineTo(rect.right, rect.bottom);
        pDC->MoveTo(rect.left, rect.top);
        pDC->LineTo(rect.left, rect.bottom);
        pDC->LineTo(rect.right, rect.bottom);
    } else if (bBoxStyle) {
        if (Look())
            Look()->OnDrawGridGroupItemBorder(owner, pDC, rect);
    } else {
        owner->DrawHeaderItem(pDC, rect, nColumn);
    }
    if (nColumn < 0 || nColumn >= GetColumnCount())
        return;
    if (!bBoxStyle && !bPrinting && nColumn == GetFirstVisibleColumn())
        rect.left += Indent();
    // A dragged or box-style cell shows no header button and keeps no room for one.
    const BOOL pressedLook = nColumn == owner->m_dragColumn || bBoxStyle;
    const int sortState = GetSortState(nColumn);
    const BOOL arrows = sortState != 0 && !bNoSortArrow;
    const int image = GetColumnImage(nColumn);
    const int align = GetHeaderAlign(nColumn);
    HIMAGELIST images = owner->m_headerImages ? owner->m_headerImages->GetSafeHandle() : nullptr;
    if (image >= 0 && images && (!bBoxStyle || (m_drawingDragImage && !otherSource))) {
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(images, &cx, &cy);
        const int y = (rect.top + rect.bottom - cy) / 2;
        int freeSpace = 0;
        const CRect button = owner->GetHeaderButtonRect(rect, nColumn);
        if (button.Width() >= 1 && !pressedLook) {
            freeSpace = button.Width();
        } else if (arrows) {
            CRect a = rect;
            a.DeflateRect(nArrowMargin, nArrowMargin);
            // Room kept for the arrow: in a cell 100 wide and 20 high with a margin of 5, the
            // arrow is 10 high and 10 + 2 * 5 = 20 is set aside. An image 16 wide then needs 36
            // and fits.
            if (a.Width() >= a.Height() + cx)
                freeSpace = a.Height() + 2 * nArrowMargin;
        }
        if (freeSpace + cx < rect.Width()) {
            int x = rect.left + 1;
            if (!m_drawingDragImage) {
                // Bit 2 centres and is tested before bit 1, which aligns right. In a cell from 0
                // to 100 with 20 kept free, an image 16 wide lands at 33 centred and at 63 on the
                // right. The drag image keeps it on the left.
                if (align & 2)
                    x = rect.left + 1 + (rect.right - freeSpace - cx - rect.left) / 2;
                else if (align & 1)
                    x = rect.right - freeSpace - cx - 1;
            }
            rect.left = x;
            ::ImageList_Draw(images, image, pDC->GetSafeHdc(), x, y, ILD_NORMAL);
            rect.left += cx;
        }
    }
    if (owner->HasHeaderButtons(nColumn) && !pressedLook) {
        const CRect button = owner->GetHeaderButtonRect(rect, nColumn);
        owner->DrawHeaderButton(pDC, button, nColumn, !bNoSortArrow);
        rect.right = button.left - 1;
    } else if (arrows) {
        CRect a = rect;
        // Worked for a cell of 100 by 20 with a margin of 5: the inset leaves 90 by 10, the arrow
        // takes 85 to 95, and the caption ends at 84. The cut is 10 * 0.134, truncated to 1 above
        // and below, so the arrow is 10 wide and 8 high.
        a.DeflateRect(nArrowMargin, nArrowMargin);
        if (a.Width() >= a.Height() && a.Height() > 0) {
            a.left = a.right - a.Height();
            rect.right = a.left - 1;
            const int cut = static_cast<int>(a.Height() * 0.134);
            a.DeflateRect(0, cut);
            owner->DrawSortArrow(pDC, a, sortState > 0);
        }
    }
    // A column with an image shows it in place of its caption.
    if (image < 0 || bBoxStyle) {
        const COLORREF text = owner->GetShownColors().header.text;
        const COLORREF old = pDC->SetTextColor(text != (COLORREF)-1 && !bPrinting ? text : pDC->GetTextColor());
        CRect rectText = rect;
        rectText.DeflateRect(nTextMargin, 0);
        const UINT horz = bBoxStyle ? DT_LEFT : ((align & 2) ? DT_CENTER : ((align & 1) ? DT_RIGHT : DT_LEFT));
        pDC->DrawText(GetColumnName(nColumn), rectText,
                      horz | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        pDC->SetTextColor(old);
    }
    // The base look leaves a pressed cell to be shown inverted.
    if (m_drawPressed && nColumn == owner->m_dragColumn && !bBoxStyle && !otherSource)
        pDC->InvertRect(start);
}
