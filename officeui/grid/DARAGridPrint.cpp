// Printing: the rows laid out again in printer units, split into pages
// (vertically by rows, horizontally by the page width), each printed with
// its header and grid lines in fixed print colours.
#include "officeui/grid/DARAGridCtrl.h"

#include "classlib/View.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

#include <algorithm>

namespace {

int ScreenLogPixels(int index)
{
    HDC screen = ::GetDC(nullptr);
    const int value = screen ? ::GetDeviceCaps(screen, index) : 96;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
}

}  // namespace

IMPLEMENT_DYNCREATE(CDARAReportCtrl, CDARAGridCtrl)

void CDARAGridCtrl::PreparePrintInfo(CPrintInfo* pInfo, int nFirstRow, int nLastRow)
{
    m_printPages.clear();
    m_printRowCache.RemoveAll();
    m_printRowHeight = m_printGroupRowHeight = 0;
    m_rectPrintArea.SetRectEmpty();
    m_printInfo = pInfo;
    m_printState = CDARAGridPrintState();
    m_printState.m_nFirstRow = std::min(nFirstRow, nLastRow);
    m_printState.m_nLastRow = std::max(nFirstRow, nLastRow);
    m_printState.m_nVisibleColumns = static_cast<int>(m_columns.VisibleInOrder().size());
    // The job's state travels with its print info, where the view finds it.
    if (pInfo)
        pInfo->m_lpUserData = &m_printState;
}

void CDARAGridCtrl::PreparePrintPage(CDC* pDC, CPrintInfo* pInfo)
{
    const int page = static_cast<int>(pInfo ? pInfo->m_nCurPage : m_printState.m_nCurPage);
    if (page < 1 || page > static_cast<int>(m_printPages.size()))
        return;
    CDARAGridPrintState& state = m_printState;
    state.m_nCurPage = page;
    // The rows printed before this page: the shown ones before the job's
    // first row, then those of the earlier pages of rows (each once: the
    // pages across repeat its rows, and a page across shares its rows with
    // the page it continues, which is no page before it).
    int rowsBefore = 0, groupsBefore = 0;
    if (!m_virtualMode) {
        const auto& list = ShownList();
        for (int r = 0; r < state.m_nFirstRow && r < static_cast<int>(list.size()); ++r) {
            CDARAGridRow* row = list[static_cast<size_t>(r)];
            if (!IsRowShown(row))
                continue;
            ++(row->IsGroup() ? groupsBefore : rowsBefore);
        }
    } else {
        rowsBefore = std::max(0, state.m_nFirstRow);
    }
    for (int i = 0; i < page - 1; ++i) {
        const CDARAGridPage& earlier = m_printPages[static_cast<size_t>(i)];
        if (earlier.m_nOffsetX == 0 && earlier.m_nFirstRow < m_printPages[static_cast<size_t>(page - 1)].m_nFirstRow) {
            rowsBefore += earlier.m_nRows;
            groupsBefore += earlier.m_nGroupRows;
        }
    }
    const CDARAGridPage& current = m_printPages[static_cast<size_t>(page - 1)];
    state.m_nRowsBefore = rowsBefore;
    state.m_nGroupRowsBefore = groupsBefore;
    state.m_nPageFirstRow = current.m_nFirstRow;
    state.m_nPageRows = current.m_nRows;
    state.m_nPageGroupRows = current.m_nGroupRows;
    state.m_nPageTotalRows = current.m_nTotalRows;
    state.m_nOffsetX = current.m_nOffsetX;
    m_printPageOffsetX = current.m_nOffsetX;
    if (pDC && pDC->GetSafeHdc()) {
        state.m_nScaleX = std::max(1, ::MulDiv(1, pDC->GetDeviceCaps(LOGPIXELSX), ScreenLogPixels(LOGPIXELSX)));
        state.m_nScaleY = std::max(1, ::MulDiv(1, pDC->GetDeviceCaps(LOGPIXELSY), ScreenLogPixels(LOGPIXELSY)));
    }
    state.m_nOffsetY = groupsBefore * m_printGroupRowHeight + rowsBefore * m_printRowHeight;
    if (m_virtualMode)
        return;
    // The page's rows, from the top of the rows area; the layout stops at
    // the first row that starts below it (it prints nothing), so a page of
    // a long grid costs its own rows only.
    const auto& list = ShownList();
    const int last = std::min(state.m_nLastRow, static_cast<int>(list.size()) - 1);
    // As on the screen, the first row's top line lies on the header's
    // bottom line.
    int y = m_rectPrintArea.top - 1;
    state.m_nRowCounter = current.m_nFirstRow;
    for (int r = current.m_nFirstRow; r <= last; ++r) {
        CDARAGridRow* row = list[static_cast<size_t>(r)];
        if (!IsRowShown(row))
            continue;
        m_layoutRowNumber = r;
        row->Repos(y);
        if (y > m_rectPrintArea.bottom)
            break;
    }
}

void CDARAGridCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo*)
{
    m_printDC = pDC;
    m_printLogPixelsX = pDC->GetDeviceCaps(LOGPIXELSX);
    m_printLogPixelsY = pDC->GetDeviceCaps(LOGPIXELSY);
    m_screenLogPixelsX = ScreenLogPixels(LOGPIXELSX);
    m_screenLogPixelsY = ScreenLogPixels(LOGPIXELSY);
    m_printScaleX = static_cast<double>(m_printLogPixelsX) / m_screenLogPixelsX;
    m_printScaleY = static_cast<double>(m_printLogPixelsY) / m_screenLogPixelsY;
    m_printFont.DeleteObject();
    m_printFontBold.DeleteObject();
    LOGFONTW lf{};
    LOGFONTW system{};
    ::GetObjectW(::GetStockObject(SYSTEM_FONT), sizeof(system), &system);
    // A grid in the system font prints in the printer's own font.
    if (::GetObjectW(GetGridFont(), sizeof(lf), &lf) && _wcsicmp(lf.lfFaceName, system.lfFaceName) != 0) {
        lf.lfHeight = ::MulDiv(lf.lfHeight, pDC->GetDeviceCaps(LOGPIXELSY), ScreenLogPixels(LOGPIXELSY));
        lf.lfWidth = ::MulDiv(lf.lfWidth, pDC->GetDeviceCaps(LOGPIXELSX), ScreenLogPixels(LOGPIXELSX));
        m_printFont.CreateFontIndirect(&lf);
        lf.lfWeight = FW_BOLD;
        m_printFontBold.CreateFontIndirect(&lf);
    }
    UpdatePrintRowHeights();
    InitPrintColors();
    m_printRowCache.RemoveAll();
}

void CDARAGridCtrl::UpdatePrintRowHeights()
{
    // The row heights the grid (or a grid derived from it) gives while printing.
    const BOOL printing = m_printing;
    m_printing = TRUE;
    UpdateRowHeights();
    m_printing = printing;
}

void CDARAGridCtrl::InitPrintColors()
{
    // Paper gets fixed greys whatever the screen's look.
    m_clrPrintText = RGB(0, 0, 0);
    m_clrPrintLine = RGB(128, 128, 128);
    m_clrPrintHeader = RGB(255, 255, 255);
    m_clrPrintGroup = RGB(128, 128, 128);
    m_clrPrintTreeIndent = RGB(192, 192, 192);
    m_clrPrintCaption = RGB(255, 255, 255);
    m_clrPrintGridLine = RGB(192, 192, 192);
}

void CDARAGridCtrl::AdjustPrintTop(CDC* pDC, CRect& rectDraw)
{
    rectDraw.top = std::min(rectDraw.bottom, rectDraw.top + std::max(0, GetPrintPageHeaderHeight(pDC)));
}

void CDARAGridCtrl::AdjustPrintBottom(CDC* pDC, CRect& rectDraw)
{
    rectDraw.bottom = std::max(rectDraw.top, rectDraw.bottom - std::max(0, GetPrintPageFooterHeight(pDC)));
}

int CDARAGridCtrl::CalcPrintPages(CDC* pDC, const CRect& rectDraw)
{
    if (!m_printDC)
        OnBeginPrinting(pDC, nullptr);
    UpdatePrintRowHeights();
    CRect rectPage = rectDraw;
    AdjustPrintTop(pDC, rectPage);
    AdjustPrintBottom(pDC, rectPage);
    return Paginate(pDC, rectPage);
}

int CDARAGridCtrl::AddPrintPage(const CDARAGridPage& page, const CRect& rectPage)
{
    // The page, then its continuations to the right until the columns end.
    const int width = static_cast<int>(m_columns.m_totalWidth * m_printScaleX);
    const int pageWidth = std::max(1, rectPage.Width());
    int added = 0;
    CDARAGridPage across = page;
    across.m_nOffsetX = 0;
    do {
        m_printPages.push_back(across);
        ++added;
        across.m_nOffsetX += pageWidth;
    } while (across.m_nOffsetX < width);
    return added;
}

int CDARAGridCtrl::Paginate(CDC*, const CRect& rectPage)
{
    m_printPages.clear();
    const int headerHeight = GetPrintHeaderHeight() + GetPrintGroupBoxHeight();
    const int areaHeight = std::max(1, rectPage.Height() - headerHeight);
    // The rows printed: the shown ones of the job's range.
    std::vector<int> rows;
    const int total = GetShownRowCount(FALSE);
    const int last = m_printState.m_nLastRow < 0 ? total - 1 : std::min(m_printState.m_nLastRow, total - 1);
    for (int r = std::max(0, m_printState.m_nFirstRow); r <= last; ++r)
        if (m_virtualMode || IsRowShown(ShownList()[static_cast<size_t>(r)]))
            rows.push_back(r);
    auto addPage = [&](int first, int ordinary, int groups) {
        CDARAGridPage page;
        page.m_nFirstRow = first;
        page.m_nRows = ordinary;
        page.m_nGroupRows = groups;
        page.m_nTotalRows = ordinary + groups;
        AddPrintPage(page, rectPage);
    };
    // Pages are filled by the rows' own heights (group rows may differ from
    // the others); a row that does not fit starts the next page, and a row
    // taller than a whole page gets a page of its own.
    int first = rows.empty() ? 0 : rows.front(), ordinary = 0, groups = 0, used = 0;
    for (int r : rows) {
        CDARAGridRow* row = m_virtualMode ? nullptr : ShownList()[static_cast<size_t>(r)];
        const int height = row && row->IsGroup() ? m_printGroupRowHeight : m_printRowHeight;
        if (ordinary + groups > 0 && used + height > areaHeight) {
            addPage(first, ordinary, groups);
            first = r;
            ordinary = groups = used = 0;
        }
        used += height;
        if (row && row->IsGroup())
            ++groups;
        else
            ++ordinary;
    }
    addPage(first, ordinary, groups);
    return static_cast<int>(m_printPages.size());
}

CRect CDARAGridCtrl::GetPrintMargins(CDC* pDC)
{
    if (!pDC || !pDC->GetSafeHdc())
        return CRect(0, 0, 0, 0);
    const int x = static_cast<int>(pDC->GetDeviceCaps(LOGPIXELSX) * 0.5);
    const int y = static_cast<int>(pDC->GetDeviceCaps(LOGPIXELSY) * 0.5);
    return CRect(x, y, x, y);
}

void CDARAGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pInfo)
        return;
    PrintPage(pDC, static_cast<int>(pInfo->m_nCurPage) - 1, pInfo->m_rectDraw);
}

void CDARAGridCtrl::PrintRows(CDC* pDC)
{
    CDARAGridPrintState& state = m_printState;
    CPen pen(PS_SOLID, 1, m_clrPrintGridLine);
    CPen* oldPen = pDC->SelectObject(&pen);
    const int rowHeaderWidth = GetPrintRowHeaderWidth();
    const int rowsLeft = m_rectPrintArea.left;
    // The page's rows with their row headers; virtual rows come from the
    // job's own cache and are placed by their position on the page.
    int printed = 0, bottom = m_rectPrintArea.top - 1;
    const int total = GetShownRowCount(FALSE);
    for (int r = state.m_nPageFirstRow, i = 0; r < total && printed < state.m_nPageTotalRows; ++r) {
        CDARAGridRow* row = nullptr;
        if (m_virtualMode) {
            row = m_printRowCache.Lookup(r);
            if (!row && (row = CreateVirtualRow(r)) != nullptr)
                m_printRowCache.Store(r, row);
            if (!row)
                continue;
            m_layoutRowNumber = r;
            int y = m_rectPrintArea.top - 1 + i++ * m_printRowHeight;
            row->Repos(y);
        } else {
            row = ShownList()[static_cast<size_t>(r)];
            if (!IsRowShown(row))
                continue;
        }
        if (!PrintRow(pDC, row, m_rectPrintArea, state.m_nOffsetX))
            break;
        const CRect& rect = row->GetRect();
        if (rowHeaderWidth > 0)
            PrintRowHeader(pDC, row,
                           CRect(rowsLeft - rowHeaderWidth, rect.top, rowsLeft,
                                 std::min(rect.bottom, m_rectPrintArea.bottom)));
        bottom = std::max(bottom, static_cast<int>(rect.bottom));
        ++printed;
    }
    bottom = std::min(bottom, static_cast<int>(m_rectPrintArea.bottom));
    // Vertical grid lines at each column's right edge, down to the last
    // printed row; a report prints its rows without them.
    const std::vector<int> order = m_columns.VisibleInOrder();
    int x = rowsLeft - state.m_nOffsetX, first = x;
    for (size_t i = 0; i < order.size(); ++i) {
        x += static_cast<int>(
            (m_columns.GetColumnWidth(order[i]) + (i == 0 ? GetGroupIndent() + GetExpandBoxWidth() : 0)) *
            m_printScaleX);
        const int line = x - 1;
        if (printed == 0 || IsKindOf(RUNTIME_CLASS(CDARAReportCtrl)) || line < m_rectPrintArea.left ||
            line >= m_rectPrintArea.right)
            continue;
        pDC->MoveTo(line, m_rectPrintArea.top - 1);
        pDC->LineTo(line, bottom);
    }
    CRect occupied(first, m_rectPrintArea.top, x, bottom);
    state.m_rectRows.IntersectRect(occupied, m_rectPrintArea);
    pDC->SelectObject(oldPen);
}

void CDARAGridCtrl::PrintPage(CDC* pDC, int nPage, const CRect& rectDraw)
{
    if (nPage < 0 || nPage >= static_cast<int>(m_printPages.size()))
        return;
    CRect rectPage = rectDraw;
    AdjustPrintTop(pDC, rectPage);
    AdjustPrintBottom(pDC, rectPage);
    const CDARAGridPage& page = m_printPages[static_cast<size_t>(nPage)];
    m_printing = TRUE;
    m_printPageOffsetX = page.m_nOffsetX;
    CFont* oldFont = m_printFont.GetSafeHandle() ? (SelectFont)(pDC) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldPageText = pDC->SetTextColor(m_clrPrintText);
    // The group-by box above the header, the corner left of it and the
    // row-header strip left of the rows.
    CRect groupBox = GetGroupBoxRect(pDC, rectPage);
    if (!groupBox.IsRectEmpty()) {
        const COLORREF oldText = pDC->SetTextColor(m_clrPrintText);
        groupBox.bottom = std::min(groupBox.bottom, rectPage.bottom);
        DrawGroupBox(pDC, groupBox);
        pDC->SetTextColor(oldText);
    }
    const CRect header = GetHeaderRect(pDC, rectPage);
    const CRect corner = GetCornerRect(pDC, rectPage);
    if (!corner.IsRectEmpty())
        PrintCorner(pDC, corner);
    m_rectPrintArea = GetRowsRect(pDC, rectPage);
    CRgn pageClip;
    pageClip.CreateRectRgn(m_rectPrintArea.left, rectPage.top, rectPage.right, rectPage.bottom);
    // The header: each column's cell, scaled and shifted by the page.
    if (!header.IsRectEmpty()) {
        pDC->SelectClipRgn(&pageClip);
        PrintHeader(pDC, header, rectPage, page.m_nOffsetX);
        pDC->SelectClipRgn(nullptr);
    }
    m_printState.m_nCurPage = nPage + 1;
    PreparePrintPage(pDC, nullptr);
    PrintRows(pDC);
    if (oldFont)
        pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldPageText);
    m_printing = FALSE;
}

BOOL CDARAGridCtrl::PrintRow(CDC* pDC, CDARAGridRow* pRow, const CRect& rectRows, int)
{
    const CRect rect = pRow->GetRect();
    if (rect.top >= rectRows.bottom)
        return FALSE;
    if (rect.IsRectEmpty() || rect.bottom < rectRows.top)
        return TRUE;
    const BOOL tree = pRow->IsTreeDisplay();
    const int indent = tree ? pRow->GetHierarchyLevel() * m_printRowHeight : 0;
    const int scaleY = std::max(1, m_printState.m_nScaleY);
    // The tree indent with the expand boxes' strip, as on screen, never
    // reaching past the first column.
    const std::vector<int> order = m_columns.VisibleInOrder();
    const int firstRight =
        order.empty() ? static_cast<int>(rect.right)
                      : static_cast<int>(rect.left) + static_cast<int>((m_columns.GetColumnWidth(order.front()) + GetGroupIndent() +
                                                      GetExpandBoxWidth()) *
                                                     m_printScaleX);
    const int indentEnd =
        std::min(firstRight, static_cast<int>(rect.left) + indent + static_cast<int>(GetExpandBoxWidth() * m_printScaleX));
    if (indentEnd > rect.left) {
        CRect strip(rect.left, rect.top + scaleY, indentEnd, rect.bottom + scaleY);
        CRect clip;
        if (clip.IntersectRect(strip, rectRows))
            pDC->FillSolidRect(clip, m_clrPrintTreeIndent);
    }
    const BOOL valueField = pRow->HasValueField() && !pRow->IsAutoGroup() && pRow->GetItemCount() > 0;
    CRect caption(indentEnd, rect.top, rect.right, rect.bottom);
    if (!valueField) {
        CRect clip;
        if (clip.IntersectRect(caption, rectRows))
            pDC->FillSolidRect(clip, m_clrPrintCaption);
        if (pRow->IsGroup()) {
            CRect bar(caption.left, caption.bottom - scaleY, caption.right, caption.bottom);
            if (clip.IntersectRect(bar, rectRows))
                pDC->FillSolidRect(clip, m_clrPrintGroup);
        }
    }
    if (pRow->IsGroup() && tree) {
        const CRect box(rect.left + indent, rect.top, rect.left + indent + m_printRowHeight,
                        rect.top + m_printRowHeight);
        // Rows start on the line above the rows area: a box counts as shown
        // when all but that line is.
        CRect visible, inner(box.left, box.top + 1, box.right, box.bottom);
        if (visible.IntersectRect(inner, rectRows) && visible == inner)
            pRow->OnDrawExpandBox(pDC, box);
    }
    if (caption.Width() > 0) {
        // Group captions in the bold print font.
        HGDIOBJ old = pRow->IsGroup() && m_printFontBold.GetSafeHandle()
                          ? ::SelectObject(pDC->GetSafeHdc(), m_printFontBold.GetSafeHandle())
                          : nullptr;
        pRow->OnPrintName(pDC, caption);
        if (old)
            ::SelectObject(pDC->GetSafeHdc(), old);
    }
    if (!valueField)
        return TRUE;
    pRow->OnPrintItems(pDC, rectRows);
    CRect line(indentEnd, rect.bottom - 1, rect.right, rect.bottom);
    CRect clip;
    if (clip.IntersectRect(line, rectRows))
        pDC->FillSolidRect(clip, m_clrPrintGridLine);
    return TRUE;
}

int CDARAGridCtrl::GetPrintGroupBoxHeight() const
{
    // An empty box prints nothing, so it takes no room on the page.
    const int groups = m_columns.GetGroupColumnCount();
    if (!m_showGroupBox || groups == 0)
        return 0;
    return m_printRowHeight + PrintY(3 + 10 * (groups - 1) + 2 * 7);
}

// The printed header is a row and 4 screen pixels high, as on the screen.
int CDARAGridCtrl::GetPrintHeaderHeight() const { return m_showHeader ? m_printRowHeight + PrintY(4) : 0; }

int CDARAGridCtrl::GetPrintRowHeaderWidth()
{
    if (!m_showRowHeader)
        return 0;
    // The strip's width as the grid gives it while printing (pages are also counted outside a page's printing).
    const BOOL printing = m_printing;
    m_printing = TRUE;
    const int width = GetRowHeaderWidth();
    m_printing = printing;
    return width;
}

namespace {

void FillAndFrame(CDC* pDC, const CRect& rect, COLORREF fill, COLORREF line)
{
    pDC->FillSolidRect(rect, fill);
    CBrush frame(line);
    pDC->FrameRect(rect, &frame);
}

}  // namespace

void CDARAGridCtrl::PrintCorner(CDC* pDC, const CRect& rect)
{
    FillAndFrame(pDC, rect, m_clrPrintHeader, m_clrPrintLine);
}

void CDARAGridCtrl::PrintRowHeader(CDC* pDC, CDARAGridRow* pRow, const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;
    FillAndFrame(pDC, rect, m_clrPrintHeader, m_clrPrintLine);
    if (m_showRowNumbers)
        PrintRowNumber(pDC, pRow, rect);
}

void CDARAGridCtrl::PrintRowNumber(CDC* pDC, CDARAGridRow* pRow, CRect rect)
{
    // The print layout numbers rows by their position in the shown list.
    if (!pRow || pRow->GetRowId() < 0)
        return;
    CString number;
    number.Format(L"%d", pRow->GetRowId() + 1);
    const int inset = 3 * std::max(1, m_printState.m_nScaleX);
    rect.DeflateRect(inset, 0);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int y = rect.top + (rect.bottom + tm.tmDescent - tm.tmHeight - rect.top) / 2;
    const COLORREF old = pDC->SetTextColor(m_clrPrintText);
    pDC->ExtTextOut(rect.left, y, ETO_CLIPPED, rect, number, static_cast<UINT>(number.GetLength()), nullptr);
    pDC->SetTextColor(old);
}

void CDARAGridCtrl::PrintHeader(CDC* pDC, const CRect& rectHeader, const CRect& rectPage, int nOffsetX)
{
    FillAndFrame(pDC, rectHeader, m_clrPrintHeader, m_clrPrintLine);
    int x = rectHeader.left - nOffsetX;
    const std::vector<int> order = m_columns.VisibleInOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        const int width = static_cast<int>(
            (m_columns.GetColumnWidth(order[i]) + (i == 0 ? GetGroupIndent() + GetExpandBoxWidth() : 0)) *
            m_printScaleX);
        CRect cell(x, rectHeader.top, x + width, rectHeader.bottom);
        x += width;
        CRect visible;
        if (width <= 0 || !visible.IntersectRect(cell, rectPage))
            continue;
        pDC->FillSolidRect(visible, m_clrPrintHeader);
        CBrush frame(m_clrPrintLine);
        pDC->FrameRect(cell, &frame);
        CRect text = cell;
        text.DeflateRect(PrintX(3), PrintY(3), PrintX(3), 0);
        // A sorted column shows its arrow in a square at the cell's right
        // end; the caption stops before it.
        const int sort = m_columns.GetSortState(order[i]);
        if (sort != 0) {
            CRect arrow = cell;
            arrow.DeflateRect(PrintX(5), PrintY(5));
            arrow.left = std::max(arrow.left, static_cast<LONG>(arrow.right - arrow.Height()));
            const int narrow = static_cast<int>(arrow.Width() * 0.134);
            arrow.DeflateRect(0, narrow);
            if (arrow.Width() > 0 && arrow.Height() > 0) {
                DrawSortArrow(pDC, arrow, sort > 0);
                text.right = std::min(text.right, arrow.left);
            }
        }
        const COLORREF old = pDC->SetTextColor(m_clrPrintText);
        CRect clip;
        if (clip.IntersectRect(text, rectPage))
        {
            const CString caption = m_columns.GetColumnName(order[i]);
            pDC->ExtTextOut(text.left, text.top, ETO_CLIPPED, clip, caption, static_cast<UINT>(caption.GetLength()),
                            nullptr);
        }
        pDC->SetTextColor(old);
    }
}

void CDARAGridCtrl::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_printFont.DeleteObject();
    m_printFontBold.DeleteObject();
    m_printDC = nullptr;
    m_printing = FALSE;
    m_printPageOffsetX = 0;
    m_printInfo = nullptr;
    m_printRowCache.RemoveAll();
    m_rebuildDisplay = FALSE;
    if (GetSafeHwnd())
        RecalcLayout();
}
