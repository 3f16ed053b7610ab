// Painting of the grid: background, group-by box, header, row headers and
// the rows with their cells; drawing goes to any DC through OnDraw.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

#include <algorithm>

namespace {

// Paints the grid from back to front: background, then the rows under a clip, then the bands,
// group-by box, corner and header without it. OnPaint sets m_rectPaintClip and lets OnDraw work on
// a buffer; OnDraw also serves a caller's DC and then measures the clip itself. DrawRows walks the
// rows and DrawRow draws one in clipped steps, ending the walk below the painted part.
// m_rectPaintClip and m_rowsClipRgn hold for one drawing and must be empty after it. The group-by
// box has its geometry in both the drawing and the hit-testing code, and the two must agree.
CDARAVisualManager* GridPaintLook() { return CDARAVisualManager::GetInstance(); }

// The prompt of an empty group-by box, a string of the library.
const UINT kGroupByBoxPromptId = 17064;

}  // namespace

void CDARAGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    BeginPaintClip(&dc);
    // The square between the two scroll bars, outside the buffer.
    const CRect barsCorner(m_rectRows.right, m_rectRows.bottom, client.right, client.bottom);
    // Empty as soon as the rows area reaches the client's right or bottom edge. It is filled on
    // the paint DC itself, because the buffer covers content alone.
    if (!barsCorner.IsRectEmpty())
        dc.FillRect(barsCorner, m_notInDialog ? &DARAGlobals().m_brBarFace : &DARAGlobals().m_brFace);
    const CRect content(client.left, client.top, m_rectRows.right, m_rectRows.bottom + m_bottomBandHeight);
    if (content.IsRectEmpty()) {
        // OnDraw takes a box that is not empty as the one for the current drawing, so this early
        // way out has to empty it too.
        m_rectPaintClip.SetRectEmpty();
        return;
    }
    {
        CDARABufferedDC buffer(&dc, content);
        // A value that cannot be shown must not escape the paint message.
        try {
            OnDraw(buffer.GetDrawDC());
        } catch (CException* e) {
            // An MFC exception caught by pointer belongs to the catcher and has to be deleted
            // here.
            e->Delete();
        }
    }
    // OnDraw clears the box and the region when it runs to its end. An exception skips that, and a
    // stale box would then limit the next drawing into a caller's DC.
    m_rectPaintClip.SetRectEmpty();
    m_rowsClipRgn.DeleteObject();
    if (m_chooserVisible && !m_pColumnChooser)
        ShowColumnsChooser(TRUE);
}

void CDARAGridCtrl::BeginPaintClip(CDC* pDC)
{
    // Only rows inside the box being painted are visited; a paint from
    // above the rows starts at their top, one wholly above them takes the
    // whole rows area.
    pDC->GetClipBox(m_rectPaintClip);
    // With the rows starting at 40, a box from 10 to 100 is cut to 40 to 100. A box from 0 to 40
    // touches no row, as its bottom is exclusive, and is replaced by the whole rows area.
    if (m_rectPaintClip.IsRectEmpty() || m_rectPaintClip.bottom <= m_rectRows.top)
        m_rectPaintClip = m_rectRows;
    if (m_rectPaintClip.top < m_rectRows.top)
        m_rectPaintClip.top = m_rectRows.top;
}

void CDARAGridCtrl::OnDraw(CDC* pDC)
{
    // A look changed since the last paint brings its own grid colours.
    if (TakeLookColors())
        UpdateColors();
    CRect client;
    GetClientRect(client);
    // Drawn outside a paint (into a caller's bitmap): the DC's own box.
    if (m_rectPaintClip.IsRectEmpty())
        BeginPaintClip(pDC);
    // Kept in a member because FillRowIndent falls back on it for each row, so it has to be fresh
    // before DrawRows.
    m_clrBackgroundVM = GridPaintLook() ? GridPaintLook()->GetGridBackgroundColor(this) : DARAGlobals().m_clrFace;
    // Leaves out the row headers, the header and the group-by box: the row header area is filled
    // next, the others are drawn after the rows.
    FillBackground(pDC, CRect(client.left + m_rectRowHeader.Width(),
                              client.top + m_rectHeader.Height() + m_groupBoxHeight, client.right, client.bottom));
    FillBackgroundArea(pDC, m_rectRowHeader);
    CFont* oldFont = (SelectFont)(pDC);
    pDC->SetTextColor(m_colors.text != (COLORREF)-1 ? m_colors.text : ::GetSysColor(COLOR_WINDOWTEXT));
    pDC->SetBkMode(TRANSPARENT);
    // The rows with their headers, cut to the part being painted.
    m_rectPaintClip.IntersectRect(m_rectPaintClip,
                                  CRect(m_rectRowHeader.left, m_rectRows.top, m_rectRows.right, m_rectRows.bottom));
    // The region object is reused, and a Create call may attach a new handle only to an empty
    // object, so the old region goes first.
    m_rowsClipRgn.DeleteObject();
    m_rowsClipRgn.CreateRectRgnIndirect(m_rectPaintClip);
    pDC->SelectClipRgn(&m_rowsClipRgn);
    if (!m_rectPaintClip.IsRectEmpty()) {
        DrawRows(pDC);
        DrawSelectionBorder(pDC);
    }
    // The clip has to be lifted before the bands, the group-by box and the header are drawn, since
    // they lie outside the rows area it allows.
    pDC->SelectClipRgn(nullptr);
    // Emptied so that the next drawing measures its own DC instead of using this box.
    m_rectPaintClip.SetRectEmpty();
    m_rowsClipRgn.DeleteObject();
    FillTopBand(pDC);
    FillBottomBand(pDC);
    DrawGroupBox(pDC, CRect(client.left, client.top, client.right,
                            std::min<LONG>(client.top + m_groupBoxHeight, client.bottom)));
    DrawCorner(pDC);
    DrawHeader(pDC);
    if (oldFont)
        ::SelectObject(pDC->GetSafeHdc(), oldFont->GetSafeHandle());
}

void CDARAGridCtrl::FillBackground(CDC* pDC, CRect rect)
{
    // The grid's own brush wins over the look, and the look over the plain window brush.
    if (m_brBackground.GetSafeHandle())
        pDC->FillRect(rect, &m_brBackground);
    else if (GridPaintLook())
        GridPaintLook()->OnFillGridBackground(pDC, rect);
    else
        pDC->FillRect(rect, &DARAGlobals().m_brWindow);
}

void CDARAGridCtrl::FillBackgroundArea(CDC* pDC, CRect rect)
{
    FillBackground(pDC, rect);
}

// Fills the cell and returns the text colour that goes with the fill used, so that callers must
// not choose the text colour separately. The sources are tried in turn: the shown selection
// colours, the grid's selection brush, the look and at last the global selection brush.
COLORREF CDARAGridCtrl::FillSelectedCell(CDC* pDC, CRect rect, CDARAGridItem*)
{
    if (GetShownColors().selection.Draw(pDC, rect))
        return GetShownColors().selection.text;
    CDARAGlobals& g = DARAGlobals();
    if (m_brSelection.GetSafeHandle()) {
        pDC->FillRect(rect, &m_brSelection);
        // The brush is the same with and without focus; only the text colour tells the two apart.
        return m_hasFocus ? g.m_clrSelectionText : g.m_clrButtonText;
    }
    if (GridPaintLook())
        return GridPaintLook()->FillGridItemBackground(this, pDC, rect, TRUE, FALSE, FALSE);
    pDC->FillRect(rect, &g.m_brSelection);
    return g.m_clrSelectionText;
}

void CDARAGridCtrl::FillRowIndent(CDC* pDC, CRect rect, CDARAGridRow* /*pRow*/, BOOL bBorder)
{
    const GridColorEntry& entry = GetShownColors().treeIndent;
    // Where the indent ends. DrawRow passes a rectangle reaching beyond it for a plain group row,
    // whose fill runs under the caption.
    const int edge = rect.left + GetGroupIndent() + GetExpandBoxWidth();
    // With the edge at 40 and a rectangle from 0 to 300, the gradient runs from 0 to 40 and the
    // part from 40 to 300 is filled with entry.gradient. Drawn over the full width, the gradient
    // would be stretched under the caption.
    if (entry.background != (COLORREF)-1 && entry.gradient != (COLORREF)-1 && entry.gradientAngle == 0) {
        // The gradient runs across the indent only; the rest takes its end colour.
        entry.Draw(pDC, CRect(rect.left, rect.top, edge, rect.bottom), TRUE);
        if (edge < rect.right)
            pDC->FillSolidRect(CRect(edge, rect.top, rect.right, rect.bottom), entry.gradient);
    } else if (!entry.Draw(pDC, rect, TRUE)) {
        pDC->FillSolidRect(rect, m_clrBackgroundVM);
    }
    // The border marks the end of the indent, so a rectangle running past the edge gets none.
    if (bBorder && edge >= rect.right && entry.border != (COLORREF)-1) {
        CPen pen(PS_SOLID, 1, entry.border);
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->MoveTo(rect.right - 1, rect.top);
        pDC->LineTo(rect.right - 1, rect.bottom);
        // The pen is a local object and has to leave the DC before it is destroyed.
        pDC->SelectObject(oldPen);
    }
}

void CDARAGridCtrl::SelectRowStepClip(CDC* pDC, CRgn& region, const CRect& rect)
{
    // One drawing step of a row, never beyond the part of the rows area
    // being painted nor, scrolled sideways, over the row headers.
    CRect step = rect;
    step.left = std::max(step.left, m_rectRows.left);
    // Callers reuse one region object for several steps, so whatever it still holds is released
    // before the next region is made in it.
    region.DeleteObject();
    region.CreateRectRgnIndirect(step);
    // CombineRgn may write to one of its sources. Without a rows region the step's own rectangle
    // is the whole clip.
    if (m_rowsClipRgn.GetSafeHandle())
        ::CombineRgn(static_cast<HRGN>(region.GetSafeHandle()), static_cast<HRGN>(region.GetSafeHandle()),
                     static_cast<HRGN>(m_rowsClipRgn.GetSafeHandle()), RGN_AND);
    pDC->SelectClipRgn(&region);
}

void CDARAGridCtrl::EndRowStepClip(CDC* pDC, CRgn& region)
{
    // Goes back to the rows clip rather than to none, or whatever DrawRow draws between its steps
    // could spill over the header and the bands. The DC works with a copy of the region, so the
    // step's own can be deleted.
    pDC->SelectClipRgn(m_rowsClipRgn.GetSafeHandle() ? &m_rowsClipRgn : nullptr);
    region.DeleteObject();
}

// FALSE means that the row starts at or below the end of the painted part, and DrawRows stops
// there, which relies on rows coming from top to bottom. TRUE also covers rows that are skipped.
// For a clip from 100 to 200, a row from 60 to 80 is passed over and one starting at 200 ends the
// walk.
BOOL CDARAGridCtrl::DrawRow(CDC* pDC, CDARAGridRow* row)
{
    const CRect rect = row->m_rect;
    if (rect.IsRectEmpty())
        return TRUE;
    if (rect.top >= m_rectPaintClip.bottom)
        return FALSE;
    // A row ending exactly at the top of the clip is still drawn, because its bottom line lies on
    // rect.bottom, the first line inside the clip.
    if (rect.bottom < m_rectPaintClip.top)
        return TRUE;
    CDARAVisualManager* look = GridPaintLook();
    const BOOL tree = row->IsTreeDisplay();
    // One row height for each level: at a row height of 18, a row on level 2 is indented by 36.
    const int indent = tree ? row->GetHierarchyLevel() * m_rowHeight : 0;
    const BOOL autoGroup = row->IsGroup() && row->IsAutoGroup();
    const BOOL captionStyle = !m_plainGroupRows && !row->HasValueField();
    // Frozen columns do not scroll, so the indent and the marker of a row with cells are moved
    // right by the scroll distance to stay beside them.
    const BOOL frozenShift = !row->IsGroup() && m_hScrollPos > 0 && m_columns.m_frozenCount > 0;
    const int shift = frozenShift ? m_hScrollPos : 0;
    const int expandWidth = GetExpandBoxWidth();
    CRgn stepClip;

    // The indent left of the first cell (or, for a plain group row, under
    // its caption), never beyond the first column.
    CRect r(rect.left, rect.top + 1, rect.right, rect.bottom + 1);
    r.OffsetRect(shift, 0);
    // With an indent of 36 and an expand box width of 18 the strip is 54 wide. A plain group row
    // keeps the full width, since it gets no caption band below and this fill is its background.
    if (!(m_plainGroupRows && row->IsGroup()))
        r.right = r.left + expandWidth + indent;
    CRect clip = r;
    clip.left = std::max<LONG>(clip.left, m_rectRows.left);
    clip.bottom = std::min<LONG>(clip.bottom, std::min<LONG>(rect.bottom + 2, m_rectRows.bottom));
    // The first visible column with its tree indent is the limit; a sum of zero sets none.
    const int reach = m_columns.GetColumnWidth(m_columns.GetFirstVisibleColumn()) + GetGroupIndent() + expandWidth;
    if (reach > 0)
        clip.right = std::min<LONG>(clip.right, rect.left + shift + reach);
    if (!clip.IsRectEmpty()) {
        SelectRowStepClip(pDC, stepClip, clip);
        FillRowIndent(pDC, r, row, row->HasValueField() && !autoGroup);
        EndRowStepClip(pDC, stepClip);
    }

    // A disabled row shows grey text.
    const BOOL disabled = !row->IsEnabled();
    // Set after the early returns above, so that the old colour is put back at the end whenever it
    // was changed.
    const COLORREF oldText = disabled ? pDC->SetTextColor(::GetSysColor(COLOR_GRAYTEXT)) : 0;

    // The caption band of a row without cells.
    if (!row->HasValueField() || autoGroup) {
        // In caption style the band also lies under the expand box; otherwise it starts to the
        // right of it.
        CRect c(rect.left + indent, rect.top + 1, rect.right, rect.bottom);
        if (!captionStyle)
            c.left += expandWidth;
        if (!m_plainGroupRows) {
            // The shown group colours come first, then the group brush, the background brush and
            // the look. When none of them applies, the background already drawn stays.
            if (!GetShownColors().groupRows.Draw(pDC, c)) {
                if (m_brGroup.GetSafeHandle())
                    pDC->FillRect(c, &m_brGroup);
                else if (m_brBackground.GetSafeHandle())
                    pDC->FillRect(c, &m_brBackground);
                else if (look)
                    look->OnFillGridRowArea(this, pDC, c);
            }
            // Two pixels high, one inside the band and one below it.
            if (captionStyle && row->IsGroup() && look)
                look->OnFillGridSeparator(this, pDC, CRect(c.left, c.bottom - 1, c.right, c.bottom + 1));
        }
    }

    // The expand box of a group with rows under it; the caption follows it.
    int captionLeft = rect.left;
    // Follows the band, which can cover the same place and would otherwise paint over the box. At
    // indent 36 and row height 18 the box takes 36 to 54 and the caption starts at 54; without a
    // box it starts at the row's left edge.
    if (row->IsGroup() && row->GetSubItemsCount() > 0 && tree) {
        const CRect box(rect.left + indent, rect.top, rect.left + indent + m_rowHeight, rect.bottom);
        SelectRowStepClip(pDC, stepClip,
                          CRect(box.left, box.top, box.right, std::min<LONG>(box.bottom, m_rectRows.bottom)));
        row->OnDrawExpandBox(pDC, box);
        EndRowStepClip(pDC, stepClip);
        captionLeft = box.right;
    }

    // Without row headers to carry it (or with numbered ones), the current
    // row's marker stands in the indent left of its first cell.
    if (m_showRowMarker && (!m_showRowHeader || m_showRowNumbers) && row == GetCurSel() && !row->IsGroup() &&
        expandWidth > 0) {
        // Takes the last expandWidth pixels of the indent strip: of a strip from 0 to 54, with a
        // width of 18, the part from 36 to 54. A narrower strip is used whole.
        const CRect marker(std::max<LONG>(r.left, r.right - expandWidth), r.top, r.right, r.bottom);
        CRect markerClip = marker;
        markerClip.left = std::max<LONG>(markerClip.left, m_rectRows.left);
        markerClip.bottom = std::min<LONG>(markerClip.bottom, m_rectRows.bottom);
        if (!markerClip.IsRectEmpty()) {
            SelectRowStepClip(pDC, stepClip, markerClip);
            row->OnDrawRowMarker(pDC, marker);
            EndRowStepClip(pDC, stepClip);
        }
    }

    // The caption, in bold for a group.
    const CRect caption(captionLeft, rect.top, rect.right, rect.bottom);
    if (!caption.IsRectEmpty()) {
        SelectRowStepClip(pDC, stepClip,
                          CRect(caption.left, caption.top, caption.right,
                                std::min<LONG>(caption.bottom, m_rectRows.bottom)));
        // Without a bold font the caption keeps the font OnDraw selected, and there is nothing to
        // restore.
        const BOOL bold = row->IsGroup() && m_boldFont.GetSafeHandle();
        HGDIOBJ oldFont = bold ? ::SelectObject(pDC->GetSafeHdc(), m_boldFont.GetSafeHandle()) : nullptr;
        row->OnDrawName(pDC, caption);
        if (bold)
            ::SelectObject(pDC->GetSafeHdc(), oldFont);
        EndRowStepClip(pDC, stepClip);
    }

    // The cells, cut to the row; without the cells' own lines a line under
    // the row from the end of its indent.
    const int lineLeft = m_rectRows.left + indent - m_hScrollPos + expandWidth;
    if (row->HasValueField() && !autoGroup) {
        // The extra pixel lets through the line on rect.bottom, which a region ending there would
        // cut off; the rows clip still holds it back at the end of the area. The region stays in a
        // member while the cells are drawn.
        SelectRowStepClip(pDC, m_paintClipRgn,
                          CRect(rect.left, rect.top, rect.right,
                                std::min<LONG>(rect.bottom, m_rectRows.bottom) + 1));
        row->OnDrawItems(pDC, rect);
        if (!m_cellGridLines) {
            // Uses the horizontal line pen DrawRows selected, so a drawing step that changes the
            // pen has to put it back.
            pDC->MoveTo(lineLeft, rect.bottom);
            pDC->LineTo(m_rectRows.right, rect.bottom);
        }
        EndRowStepClip(pDC, m_paintClipRgn);
    } else if (autoGroup && row->HasValueField() && !m_plainGroupRows) {
        // A group row of this kind has a band instead of cells, and so gets its bottom line here.
        pDC->MoveTo(lineLeft, rect.bottom);
        pDC->LineTo(m_rectRows.right, rect.bottom);
    }

    // The focused current row of a whole-row grid can be outlined.
    if (m_focusRowOutline && m_wholeRowSel && m_hasFocus && row == GetCurSel())
        pDC->DrawFocusRect(CRect(rect.left + indent, rect.top + 1, rect.right, rect.bottom));
    if (disabled)
        pDC->SetTextColor(oldText);
    return TRUE;
}

void CDARAGridCtrl::DrawRows(CDC* pDC)
{
    // Without the cells' own lines the grid draws one line at each column's
    // right edge, down the rows area; the tree column is wider by the indent
    // as its cells are. Frozen columns stay where their cells stay.
    CPen* oldPen = pDC->SelectObject(&m_penVertLine);
    const int treeColumn = m_treeColumn >= 0 ? m_treeColumn : m_columns.GetFirstVisibleColumn();
    // Both edges advance by every width, but only x starts from the scroll position. With the rows
    // at 0, a scroll of 30 and columns of 100 and 80, a frozen first column has its line at 99 and
    // a scrolling second one at 149.
    int x = m_rectRows.left - m_hScrollPos;
    int frozenX = m_rectRows.left;
    for (int column : m_columns.VisibleInOrder()) {
        const int width =
            m_columns.GetColumnWidth(column) + (column == treeColumn ? GetGroupIndent() + GetExpandBoxWidth() : 0);
        x += width;
        frozenX += width;
        if (!m_cellGridLines) {
            const int lineX = m_columns.IsColumnFrozen(column) ? frozenX : x;
            pDC->MoveTo(lineX - 1, m_rectRows.top - 1);
            pDC->LineTo(lineX - 1, m_rectRows.bottom);
        }
    }
    // Selected before the walk because DrawRow draws the row lines with the current pen. The pen
    // to restore is the one saved at the first selection.
    pDC->SelectObject(&m_penHorzLine);
    if (m_virtualMode) {
        // Starts at the row under the top edge: scrolled by 45 at a row height of 18, that is row
        // 2. A row height of zero starts at the row count, which avoids the division and draws
        // nothing.
        for (int i = m_rowHeight > 0 ? m_vScrollPos / m_rowHeight : m_virtualRowCount; i < m_virtualRowCount; ++i) {
            CDARAGridRow* row = GetVirtualRow(i);
            if (!row)
                break;
            m_layoutRowNumber = i;
            // Virtual rows are placed anew at each drawing. In the example above row 2 gets top +
            // 36 - 45 - 1, ten pixels above the rows area.
            int y = m_rectRows.top + i * m_rowHeight - m_vScrollPos - 1;
            row->Repos(y);
            if (!DrawRow(pDC, row))
                break;
            DrawRowHeaderItem(pDC, row);
        }
    } else {
        const auto& rows = ShownList();
        // A negative first row has to become 0 before the cast, which would turn it into a huge
        // index and leave the grid empty.
        for (size_t i = static_cast<size_t>(std::max(0, m_firstVisibleRow)); i < rows.size(); ++i) {
            if (!DrawRow(pDC, rows[i]))
                break;
            DrawRowHeaderItem(pDC, rows[i]);
        }
    }
    pDC->SelectObject(oldPen);
}

CRect CDARAGridCtrl::GetTopBandRect() const
{
    // The bands belong to the window; a printed page has none.
    if (m_printing || !GetSafeHwnd())
        return CRect();
    CRect client;
    GetClientRect(client);
    const int top = client.top + m_groupBoxHeight + m_rectHeader.Height();
    return CRect(client.left, top, client.right, std::min<LONG>(top + m_topBandHeight, client.bottom));
}

CRect CDARAGridCtrl::GetBottomBandRect() const
{
    if (m_printing || !GetSafeHwnd())
        return CRect();
    CRect client;
    GetClientRect(client);
    LONG bottom = client.bottom;
    if (m_hScrollMax > 0)
        bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
    // Reaches down to the scroll bar, but is never less than the band height below the rows: with
    // the bar at 383, the rows ending at 370 and a band of 20, the bottom is 390.
    bottom = std::max<LONG>(bottom, m_rectRows.bottom + m_bottomBandHeight);
    return CRect(client.left, m_rectRows.bottom, client.right, bottom);
}

void CDARAGridCtrl::FillTopBand(CDC* pDC)
{
    const CRect band = GetTopBandRect();
    if (!band.IsRectEmpty())
        pDC->FillRect(band, &DARAGlobals().m_brFace);
}

void CDARAGridCtrl::FillBottomBand(CDC* pDC)
{
    const CRect band = GetBottomBandRect();
    if (!band.IsRectEmpty())
        pDC->FillRect(band, &DARAGlobals().m_brFace);
}

void CDARAGridCtrl::DrawSortArrow(CDC* pDC, CRect rect, BOOL bAscending)
{
    // Without a look no arrow is drawn.
    if (GridPaintLook())
        GridPaintLook()->OnDrawGridSortArrow(this, pDC, rect, bAscending);
}

// Finds the nIndex-th entry of the group-by box by walking from the first and returns its column,
// or -1 with an empty rectangle past the last. Widths come from the font selected in pDC, so the
// caller must select the grid font first.
int CDARAGridCtrl::GetGroupByItemRect(int nIndex, RECT& rect, CDC* pDC)
{
    ::SetRectEmpty(&rect);
    CRect client;
    GetClientRect(client);
    CRect box(client.left, client.top, client.right, std::min(client.top + m_groupBoxHeight, client.bottom));
    box.left += 9;
    box.top += 7;
    const int itemHeight = m_rowHeight + 3;
    int index = 0;
    for (int level = 0; level < m_columns.GetGroupColumnCount(); ++level) {
        const int column = m_columns.GetGroupColumn(level);
        if (column >= 0 && column < m_columns.GetColumnCount()) {
            // The 52 equals the 49 plus a margin of 3 in DrawGroupBox; a change to one needs the
            // other, or clicks miss the drawn items. With a text of 40 and the client at 0, the
            // first entry spans 9 to 101 and the next starts at 105.
            const int width = pDC->GetTextExtent(m_columns.GetColumnName(column)).cx + 52;
            if (index == nIndex) {
                ::SetRect(&rect, box.left, box.top, std::min<LONG>(box.left + width, box.right),
                          std::min<LONG>(box.top + itemHeight, box.bottom));
                return column;
            }
            // Levels with an invalid column are not counted, though they still move the position
            // on, just as in DrawGroupBox.
            ++index;
            box.left += width;
        }
        // Each level stands 4 pixels right of and 10 pixels below the last.
        box.left += 4;
        box.top += 10;
    }
    return -1;
}

CRect CDARAGridCtrl::GetGroupByItemRect(int nIndex)
{
    CClientDC dc(this);
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), GetGridFont());
    CRect rect;
    GetGroupByItemRect(nIndex, rect, &dc);
    ::SelectObject(dc.GetSafeHdc(), oldFont);
    return rect;
}

void CDARAGridCtrl::DrawGroupBox(CDC* pDC, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    if (!m_showGroupBox)
        return;
    if (m_printing) {
        PrintGroupBox(pDC, rect);
        return;
    }
    // Saved because the text colour changes below; both ways out after this point restore it.
    const COLORREF entryText = pDC->GetTextColor();
    const COLORREF clrText = GridPaintLook() ? GridPaintLook()->OnFillGridGroupByArea(pDC, rect) : g.m_clrBarText;
    const int margin = 3;
    const int groups = m_columns.GetGroupColumnCount();
    if (groups == 0) {
        CString title;
        {
            CDARAResourceScope scope;
            wchar_t buffer[256] = {};
            // If the string cannot be loaded the title stays empty, and the box shrinks to its two
            // margins.
            if (::LoadStringW(AfxGetResourceHandle(), kGroupByBoxPromptId, buffer, 256) > 0)
                title = buffer;
        }
        CRect box = rect;
        box.DeflateRect(5, 5);
        box.right = std::min<LONG>(box.right, box.left + pDC->GetTextExtent(title).cx + 2 * margin);
        if (GridPaintLook()) {
            // The look fills the box and returns the text colour for it, so this comes before the
            // text.
            pDC->SetTextColor(GridPaintLook()->OnFillGridGroupItem(pDC, box));
        } else {
            pDC->FillRect(box, &g.m_brFace);
            pDC->SetTextColor(g.m_clrShadow);
        }
        CRect rectText = box;
        rectText.DeflateRect(margin, margin, margin, 0);
        pDC->DrawText(title, rectText, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        pDC->SetTextColor(entryText);
        return;
    }
    rect.left += 9;
    rect.top += 7;
    const int itemHeight = m_rowHeight + margin;
    CPen pen(PS_SOLID, 1, GridPaintLook() ? GridPaintLook()->GetGridGroupTextColor() : g.m_clrBarText);
    CPen* oldPen = pDC->SelectObject(&pen);
    for (int level = 0; level < groups; ++level) {
        const int column = m_columns.GetGroupColumn(level);
        if (column >= 0 && column < m_columns.GetColumnCount()) {
            const int width = pDC->GetTextExtent(m_columns.GetColumnName(column)).cx + 49 + margin;
            const CRect item(rect.left, rect.top, std::min<LONG>(rect.left + width, rect.right),
                             std::min<LONG>(rect.top + itemHeight, rect.bottom));
            pDC->SetTextColor(clrText);
            m_columns.DrawColumn(pDC, column, item, margin, 5, FALSE, FALSE, TRUE);
            if (level + 1 < groups) {
                // The connector down and on to the next, deeper entry.
                pDC->MoveTo(item.right - 5, item.bottom);
                // For an item ending at 101 the line drops at 96 and runs to 106. LineTo leaves
                // out its end point, so the last pixel is 105, the left edge of the next entry,
                // unless the item was cut at the right.
                pDC->LineTo(item.right - 5, item.bottom + 4);
                pDC->LineTo(item.right + 5, item.bottom + 4);
            }
            rect.left += width;
        }
        rect.left += 4;
        rect.top += 10;
    }
    pDC->SelectObject(oldPen);
    pDC->SetTextColor(entryText);
}

// Returns the column under the point, not its level, and writes rect only on a hit.
int CDARAGridCtrl::GroupBoxHitTest(CPoint pt, CRect& rect)
{
    if (!m_showGroupBox)
        return -1;
    CClientDC dc(this);
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), GetGridFont());
    int found = -1;
    CRect item;
    // Asks for entries one after another until -1 ends the list, all on one DC with the grid font
    // that the measuring needs.
    for (int i = 0, column; (column = GetGroupByItemRect(i, item, &dc)) >= 0; ++i) {
        if (item.PtInRect(pt)) {
            rect = item;
            found = column;
            break;
        }
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);
    return found;
}

// Returns how many entries lie left of the point, which is the position to insert at, or -1
// outside the box. ptMarker is set only when the point is inside.
int CDARAGridCtrl::GroupBoxDropPosition(CPoint pt, CPoint& ptMarker)
{
    CRect client;
    GetClientRect(client);
    CRect zone(client.left + 9, client.top + 7, client.right, client.top + m_groupBoxHeight);
    if (!m_showGroupBox || !zone.PtInRect(pt))
        return -1;
    const int groups = m_columns.GetGroupColumnCount();
    int passed = 0;
    // For an empty box: the 7 added to the top cancels out, which leaves the middle of the full
    // box height.
    ptMarker = CPoint(zone.left, (zone.top + zone.bottom - 7) / 2);
    for (int i = 0; i < groups; ++i) {
        const CRect item = GetGroupByItemRect(i);
        if (i == 0)
            ptMarker = CPoint(item.left, (item.top + item.bottom) / 2);
        // An entry counts once the point is past its middle. With entries from 9 to 101 and 105 to
        // 197, a point at 120 is past 55 but not 151, so the result is 1 and the marker stands at
        // 101.
        if ((item.left + item.right) / 2 < pt.x) {
            ++passed;
            ptMarker = CPoint(item.right, (item.top + item.bottom) / 2);
        }
    }
    return passed;
}

void CDARAGridCtrl::PrintGroupBox(CDC* pDC, CRect rect)
{
    // The screen's staircase of items scaled to the printer, outlined in
    // the print line colour on the print fill.
    pDC->FillSolidRect(rect, m_clrPrintHeader);
    const int groups = m_columns.GetGroupColumnCount();
    if (groups == 0)
        return;
    CPen pen(PS_SOLID, 1, m_clrPrintLine);
    CPen* oldPen = pDC->SelectObject(&pen);
    int left = rect.left + PrintX(9), top = rect.top + PrintY(7);
    const int itemHeight = m_printRowHeight + PrintY(3);
    for (int i = 0; i < groups; ++i) {
        const int column = m_columns.GetGroupColumn(i);
        // The screen's 49 and 3 scaled to the printer, while the text is measured on the printer
        // DC and needs no scaling.
        const int width = pDC->GetTextExtent(m_columns.GetColumnName(column)).cx + PrintX(49) + PrintX(3);
        const CRect item(left, top, std::min(left + width, static_cast<int>(rect.right)),
                         std::min(top + itemHeight, static_cast<int>(rect.bottom)));
        pDC->FillSolidRect(item, m_clrPrintHeader);
        m_columns.DrawColumn(pDC, column, item, PrintX(3), PrintX(5), TRUE, FALSE, TRUE);
        if (i + 1 < groups) {
            // The screen's connector with its offsets of 5 and 4 scaled; the last entry has none.
            pDC->MoveTo(item.right - PrintX(5), item.bottom);
            pDC->LineTo(item.right - PrintX(5), item.bottom + PrintY(4));
            pDC->LineTo(item.right + PrintX(5), item.bottom + PrintY(4));
        }
        left += width + PrintX(4);
        top += PrintY(10);
    }
    pDC->SelectObject(oldPen);
}
