// Painting of the grid: background, group-by box, header, row headers and
// the rows with their cells; drawing goes to any DC through OnDraw.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

#include <algorithm>

namespace {

CDARAVisualManager* GridPaintLook() { return CDARAVisualManager::GetInstance(); }

// The prompt of an empty group-by box, a string of the library.
const UINT kGroupByBoxPromptId = 17064;

}  // namespace

void CDARAGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    if (client.IsRectEmpty())
        return;
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* oldBitmap = memDC.SelectObject(&bitmap);
    // A value that cannot be shown must not escape the paint message.
    try {
        OnDraw(&memDC);
    } catch (CException* e) {
        e->Delete();
    }
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(oldBitmap);
    if (m_chooserVisible && !m_pColumnChooser)
        ShowColumnsChooser(TRUE);
}

void CDARAGridCtrl::OnDraw(CDC* pDC)
{
    // A look changed since the last paint brings its own grid colours.
    if (TakeLookColors())
        UpdateColors();
    CRect client;
    GetClientRect(client);
    m_rectPaintClip = client;
    HGDIOBJ oldFont = ::SelectObject(pDC->GetSafeHdc(), GetGridFont());
    pDC->SetBkMode(TRANSPARENT);
    FillBackground(pDC, client);
    FillBackgroundArea(pDC, m_rectRowHeader);
    if (m_showGroupBox)
        DrawGroupBox(pDC, CRect(client.left, client.top, client.right, client.top + m_groupBoxHeight));
    if (!m_rectHeader.IsRectEmpty())
        DrawHeader(pDC);
    DrawCorner(pDC);
    m_rowsClipRgn.DeleteObject();
    m_rowsClipRgn.CreateRectRgnIndirect(m_rectRows);
    pDC->SelectClipRgn(&m_rowsClipRgn);
    DrawRows(pDC, m_rectRows);
    DrawSelectionBorder(pDC);
    pDC->SelectClipRgn(nullptr);
    FillTopBand(pDC);
    FillBottomBand(pDC);
    if (!m_rectRowHeader.IsRectEmpty()) {
        CRgn clip;
        clip.CreateRectRgnIndirect(m_rectRowHeader);
        pDC->SelectClipRgn(&clip);
        if (GridPaintLook())
            GridPaintLook()->OnFillGridRowHeaderBackground(this, pDC, m_rectRowHeader);
        for (CDARAGridRow* row : ShownList())
            if (!row->m_rect.IsRectEmpty() && row->m_rect.bottom >= m_rectRows.top && row->m_rect.top <= m_rectRows.bottom)
                DrawRowHeaderItem(pDC, CRect(m_rectRowHeader.left, row->m_rect.top, m_rectRowHeader.right,
                                             row->m_rect.bottom), row);
        pDC->SelectClipRgn(nullptr);
    }
    ::SelectObject(pDC->GetSafeHdc(), oldFont);
}

void CDARAGridCtrl::FillBackground(CDC* pDC, CRect rect)
{
    if (m_brBackground.GetSafeHandle()) {
        pDC->FillRect(rect, &m_brBackground);
        return;
    }
    pDC->FillRect(rect, &DARAGlobals().m_brWindow);
    // Where no row reaches, the rows' area shows the look's fill.
    CRect rows;
    if (GridPaintLook() && rows.IntersectRect(rect, m_rectRows))
        GridPaintLook()->OnFillGridRowArea(this, pDC, rows);
}

void CDARAGridCtrl::FillBackgroundArea(CDC* pDC, CRect rect)
{
    if (!rect.IsRectEmpty())
        FillBackground(pDC, rect);
}

COLORREF CDARAGridCtrl::FillSelectedCell(CDC* pDC, CRect rect, CDARAGridItem*)
{
    if (GetShownColors().selection.Draw(pDC, rect))
        return GetShownColors().selection.text;
    CDARAGlobals& g = DARAGlobals();
    if (m_hasFocus) {
        pDC->FillSolidRect(rect, ::GetSysColor(COLOR_HIGHLIGHT));
        return ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    pDC->FillSolidRect(rect, g.m_clrFace);
    return g.m_clrButtonText;
}

void CDARAGridCtrl::DrawRows(CDC* pDC, const CRect& rectClip)
{
    CDARAGlobals& g = DARAGlobals();
    auto drawRow = [&](CDARAGridRow* row) {
        const CRect& rect = row->m_rect;
        if (rect.IsRectEmpty() || rect.bottom < rectClip.top || rect.top > rectClip.bottom)
            return;
        const BOOL tree = row->IsTreeDisplay();
        const int level = tree ? row->GetHierarchyLevel() : 0;
        const int indent = level * m_rowHeight;
        // The indent left of the cells.
        CRect rectIndent(rect.left, rect.top, rect.left + indent + (row->IsGroup() && tree ? m_rowHeight : 0), rect.bottom);
        // The indent is the grid's left offset: the look's colour for it
        // unless the application or the look's colour set gives one.
        if (!row->IsAutoGroup() && !GetShownColors().treeIndent.Draw(pDC, rectIndent, TRUE) && GridPaintLook())
            pDC->FillSolidRect(rectIndent, GridPaintLook()->GetGridLeftOffsetColor(this));
        if (row->IsAutoGroup() || (row->IsGroup() && row->GetItemCount() == 0)) {
            CRect bar(rect.left + indent, rect.top, std::max(rect.right, m_rectRows.right), rect.bottom);
            if (!GetShownColors().groupRows.Draw(pDC, bar)) {
                const COLORREF clr = GridPaintLook() ? GridPaintLook()->GetGridGroupColor(this) : g.m_clrFace;
                pDC->FillSolidRect(bar, clr);
            }
            pDC->FillSolidRect(bar.left, bar.bottom - 1, bar.Width(), 1, g.m_clrShadow);
            CRect box(rect.left + indent, rect.top, rect.left + indent + m_rowHeight, rect.bottom);
            if (tree)
                row->OnDrawExpandBox(pDC, box);
            CFont* bold = m_boldFont.GetSafeHandle() ? &m_boldFont : nullptr;
            HGDIOBJ oldFont = bold ? ::SelectObject(pDC->GetSafeHdc(), bold->GetSafeHandle()) : nullptr;
            row->OnDrawName(pDC, CRect(box.right, rect.top, bar.right, rect.bottom));
            if (oldFont)
                ::SelectObject(pDC->GetSafeHdc(), oldFont);
            return;
        }
        CPen* oldPen = pDC->SelectObject(&m_penHorzLine);
        row->OnDrawItems(pDC, rectClip);
        pDC->SelectObject(oldPen);
        if (row->IsGroup() && tree)
            row->OnDrawExpandBox(pDC, CRect(rect.left + indent, rect.top, rect.left + indent + m_rowHeight, rect.bottom));
        if (!m_cellGridLines)
            pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1,
                               GetShownColors().horzLine != (COLORREF)-1 ? GetShownColors().horzLine : g.m_clrShadow);
    };
    if (m_virtualMode) {
        if (m_rowHeight <= 0)
            return;
        const int first = std::max(0, (m_vScrollPos + 1) / m_rowHeight);
        const int last = std::min(m_virtualRowCount - 1, (m_vScrollPos + m_rectRows.Height()) / m_rowHeight + 1);
        for (int i = first; i <= last; ++i) {
            CDARAGridRow* row = GetVirtualRow(i);
            if (!row)
                continue;
            m_layoutRowNumber = i;
            int y = m_rectRows.top + i * m_rowHeight - m_vScrollPos - 1;
            row->Repos(y);
            drawRow(row);
        }
        return;
    }
    const auto& rows = ShownList();
    for (size_t i = static_cast<size_t>(std::max(0, m_firstVisibleRow)); i < rows.size(); ++i) {
        if (!rows[i]->m_rect.IsRectEmpty() && rows[i]->m_rect.top > rectClip.bottom)
            break;
        drawRow(rows[i]);
    }
    // Without the cells' own lines the grid draws one line between columns.
    if (!m_cellGridLines && !rows.empty()) {
        int bottom = m_rectRows.top;
        for (CDARAGridRow* row : rows)
            if (!row->m_rect.IsRectEmpty())
                bottom = std::max(bottom, static_cast<int>(row->m_rect.bottom));
        bottom = std::min(bottom, static_cast<int>(rectClip.bottom));
        const COLORREF clr = GetShownColors().vertLine != (COLORREF)-1 ? GetShownColors().vertLine : g.m_clrShadow;
        for (int column : m_columns.VisibleInOrder()) {
            CRect header;
            if (m_columns.GetColumnRect(column, header) && header.right - 1 >= m_rectRows.left)
                pDC->FillSolidRect(header.right - 1, m_rectRows.top, 1, bottom - m_rectRows.top, clr);
        }
    }
}

CRect CDARAGridCtrl::GetTopBandRect() const
{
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
    if (GridPaintLook())
        GridPaintLook()->OnDrawGridSortArrow(this, pDC, rect, bAscending);
}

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
            const int width = pDC->GetTextExtent(m_columns.GetColumnName(column)).cx + 52;
            if (index == nIndex) {
                ::SetRect(&rect, box.left, box.top, std::min<LONG>(box.left + width, box.right),
                          std::min<LONG>(box.top + itemHeight, box.bottom));
                return column;
            }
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
    if (m_printing) {
        PrintGroupBox(pDC, rect);
        return;
    }
    const COLORREF entryText = pDC->GetTextColor();
    const COLORREF clrText = GridPaintLook() ? GridPaintLook()->OnFillGridGroupByArea(pDC, rect) : g.m_clrBarText;
    const int margin = 3;
    const int groups = m_columns.GetGroupColumnCount();
    if (groups == 0) {
        CString title;
        {
            CDARAResourceScope scope;
            wchar_t buffer[256] = {};
            if (::LoadStringW(AfxGetResourceHandle(), kGroupByBoxPromptId, buffer, 256) > 0)
                title = buffer;
        }
        CRect box = rect;
        box.DeflateRect(5, 5);
        box.right = std::min<LONG>(box.right, box.left + pDC->GetTextExtent(title).cx + 2 * margin);
        pDC->FillRect(box, &g.m_brFace);
        pDC->SetTextColor(GridPaintLook() ? GridPaintLook()->GetGridGroupByBoxTitleColor() : g.m_clrShadow);
        CRect rectText = box;
        rectText.DeflateRect(margin, margin, margin, 0);
        pDC->DrawText(title, rectText, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        pDC->SetTextColor(entryText);
        return;
    }
    rect.left += 9;
    rect.top += 7;
    const int itemHeight = m_rowHeight + margin;
    CPen pen(PS_SOLID, 1, g.m_clrBarText);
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

int CDARAGridCtrl::GroupBoxHitTest(CPoint pt, CRect& rect)
{
    if (!m_showGroupBox)
        return -1;
    CClientDC dc(this);
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), GetGridFont());
    int found = -1;
    CRect item;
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

int CDARAGridCtrl::GroupBoxDropPosition(CPoint pt, CPoint& ptMarker)
{
    CRect client;
    GetClientRect(client);
    CRect zone(client.left + 9, client.top + 7, client.right, client.top + m_groupBoxHeight);
    if (!m_showGroupBox || !zone.PtInRect(pt))
        return -1;
    const int groups = m_columns.GetGroupColumnCount();
    int passed = 0;
    ptMarker = CPoint(zone.left, zone.top + m_rowHeight / 2);
    for (int i = 0; i < groups; ++i) {
        const CRect item = GetGroupByItemRect(i);
        if (i == 0)
            ptMarker = CPoint(item.left, (item.top + item.bottom) / 2);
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
        const int width = pDC->GetTextExtent(m_columns.GetColumnName(column)).cx + PrintX(49) + PrintX(3);
        const CRect item(left, top, std::min(left + width, static_cast<int>(rect.right)),
                         std::min(top + itemHeight, static_cast<int>(rect.bottom)));
        pDC->FillSolidRect(item, m_clrPrintHeader);
        m_columns.DrawColumn(pDC, column, item, PrintX(3), PrintX(5), TRUE, FALSE, TRUE);
        if (i + 1 < groups) {
            pDC->MoveTo(item.right - PrintX(5), item.bottom);
            pDC->LineTo(item.right - PrintX(5), item.bottom + PrintY(4));
            pDC->LineTo(item.right + PrintX(5), item.bottom + PrintY(4));
        }
        left += width + PrintX(4);
        top += PrintY(10);
    }
    pDC->SelectObject(oldPen);
}
