// Printing the cell grid over as many pages as it needs, with a header and
// a footer band, the fixed rows repeated at the top of every page and the
// fixed columns at the left. The host's print loop calls OnBeginPrinting,
// OnPrint for each page and OnEndPrinting.
//
// Every page holds at least one row (and one column): a row taller than a
// page is printed, cut at the page's end, instead of being counted but
// never printed.
#include "gridctrl/CellGridCtrl.h"

#include <ctime>
#include <string>

namespace {

// Prints the grid through the three calls of the print loop, which share the layout fields set at
// the start. OnBeginPrinting measures the font and paper, derives the logical page and its body
// area, and counts pages with NextPageRow and NextPageCol. OnPrint walks the same two functions
// again to find where its page starts, so breaks and page count agree only while row heights,
// column widths and m_nPageHeight and m_nPageWidth stay unchanged. It then moves the window origin
// from band to band, and each band's routine draws from its own zero point.
const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

void Line(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

}  // namespace

// A negative argument leaves that setting as it is, so a caller can change a single value. The
// header, footer and gap are counted in character heights, left and right in average letter
// widths: a header of 2 with letters 12 units high takes 24 units.
void CCellGridCtrl::SetPrintMargins(int header, int footer, int left, int right, int top, int bottom, int gap)
{
    if (header >= 0)
        m_nHeaderHeight = header;
    if (footer >= 0)
        m_nFooterHeight = footer;
    if (left >= 0)
        m_nLeftMargin = left;
    if (right >= 0)
        m_nRightMargin = right;
    if (top >= 0)
        m_nTopMargin = top;
    if (bottom >= 0)
        m_nBottomMargin = bottom;
    if (gap >= 0)
        m_nGap = gap;
}

void CCellGridCtrl::GetPrintMargins(int& header, int& footer, int& left, int& right, int& top, int& bottom,
                                    int& gap) const
{
    header = m_nHeaderHeight;
    footer = m_nFooterHeight;
    left = m_nLeftMargin;
    right = m_nRightMargin;
    top = m_nTopMargin;
    bottom = m_nBottomMargin;
    gap = m_nGap;
}

// Returns the first row that no longer fits on a page starting at the given row, or m_nRows when
// the rest fits. With a page height of 100 and rows of 40 each, starting at row 0 gives 2, because
// 80 + 40 exceeds 100. The starting row is exempt from the test, so the result is past it whenever
// it is a real row; the page loops rely on that to end.
int CCellGridCtrl::NextPageRow(int row) const
{
    int sum = 0, r = row;
    for (; r < m_nRows; r++) {
        const int height = GetRowHeight(r);
        if (r != row && sum + height > m_nPageHeight)
            break;
        sum += height;
    }
    return r;
}

// The same rule as NextPageRow, applied to column widths and m_nPageWidth.
int CCellGridCtrl::NextPageCol(int col) const
{
    int sum = 0, c = col;
    for (; c < m_nCols; c++) {
        const int width = GetColumnWidth(c);
        if (c != col && sum + width > m_nPageWidth)
            break;
        sum += width;
    }
    return c;
}

// Has to run before OnPrint, which takes the font, character size, page sizes and page multiplier
// from here.
void CCellGridCtrl::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    if (!dc || !info || !::IsWindow(m_hWnd))
        return;
    CClientDC screen(this);
    if (!screen.GetSafeHdc())
        return;
    const int printerX = dc->GetDeviceCaps(LOGPIXELSX), printerY = dc->GetDeviceCaps(LOGPIXELSY);
    const int screenX = screen.GetDeviceCaps(LOGPIXELSX), screenY = screen.GetDeviceCaps(LOGPIXELSY);

    // OnBeginPrinting may run again on the same object, so an earlier font is released before a
    // new one is attached.
    m_fontPrint.DeleteObject();
    m_fontPrint.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                           CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Arial");
    CFont* oldFont = dc->SelectObject(&m_fontPrint);
    CSize letters = dc->GetTextExtent(kLetters, 52);
    // The mean width of the 52 letters is the unit for the left and right margins; the text height
    // is the unit for the vertical bands.
    m_CharSize = CSize(letters.cx / 52, letters.cy);
    m_PaperSize = CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));

    const int margins = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
    if (m_bPrintScaled && printerX > 0 && printerY > 0) {
        // Converts printer pixels to screen pixels, then keeps three quarters, so everything
        // prints a third larger. Paper 4800 pixels wide at 600 dpi, with a 96 dpi screen, gives
        // 4800 * 96 / 600 = 768, and then 576 units.
        m_LogicalPageSize.cx = m_PaperSize.cx * screenX / printerX * 3 / 4;
        m_LogicalPageSize.cy = m_PaperSize.cy * screenY / printerY * 3 / 4;
    } else {
        // Without scaling, the page is made as wide as the grid plus margins and OnPrint shrinks
        // or stretches it to the paper. The height keeps the paper's proportions: a width of 1000
        // on 4800 by 6600 paper gives 1375.
        m_LogicalPageSize.cx = GetVirtualWidth() + margins;
        m_LogicalPageSize.cy = MulDiv(m_LogicalPageSize.cx, m_PaperSize.cy, m_PaperSize.cx);
    }
    // What remains for body rows. Two gaps are taken off, one below the header and one above the
    // footer, although OnPrint only steps over the first, since it places the footer from the
    // bottom of the page.
    m_nPageHeight = m_LogicalPageSize.cy - (m_nHeaderHeight + m_nFooterHeight + 2 * m_nGap) * m_CharSize.cy -
                    GetFixedRowHeight();
    m_nPageWidth = m_LogicalPageSize.cx - GetFixedColumnWidth() - margins;

    int rowPages = 1;
    // Counts page breaks from the first body row. With 11 rows, one of them fixed, and four to a
    // page, the pages start at rows 1, 5 and 9, which makes 3. A grid without body rows still
    // counts as one page.
    for (int row = m_nFixedRows;;) {
        int next = NextPageRow(row);
        if (next >= m_nRows)
            break;
        rowPages++;
        row = next;
    }
    // The number of pages placed side by side for each block of rows. It stays 1 without scaling,
    // where columns are not split over pages.
    m_nPageMultiplier = 1;
    if (m_bPrintScaled) {
        int colPages = 1;
        for (int col = m_nFixedCols;;) {
            int next = NextPageCol(col);
            if (next >= m_nCols)
                break;
            colPages++;
            col = next;
        }
        m_nPageMultiplier = colPages;
    }
    m_nPageCount = rowPages * m_nPageMultiplier;
    info->SetMaxPage(static_cast<UINT>(m_nPageCount));
    info->m_nCurPage = 1;
    dc->SelectObject(oldFont);
}

// Belongs after the last page: OnPrint selects this font, and the header and footer derive their
// bold fonts from it.
void CCellGridCtrl::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_fontPrint.DeleteObject();
}

// Draws the bottom and right line of a cell, plus a top or left line when a position other than
// kNoPrintLine is given. Lines start one unit early to meet the neighbouring cell's line, except
// in row 0 or column 0, where there is no neighbour. OnPrint passes row 0 for the first body row
// of a page for this reason. The far ends get + 1 because LineTo leaves out its end point.
void CCellGridCtrl::PrintGridLines(CDC* dc, const CRect& rect, int row, int col, int aboveY, int leftX)
{
    if (m_nLineMode == GridLinesBoth || m_nLineMode == GridLinesHorz) {
        Line(dc, col == 0 ? rect.left : rect.left - 1, rect.bottom, rect.right + 1, rect.bottom);
        if (aboveY != kNoPrintLine)
            Line(dc, col == 0 ? rect.left : rect.left - 1, aboveY, rect.right + 1, aboveY);
    }
    if (m_nLineMode == GridLinesBoth || m_nLineMode == GridLinesVert) {
        Line(dc, rect.right, row == 0 ? rect.top : rect.top - 1, rect.right, rect.bottom + 1);
        if (leftX != kNoPrintLine)
            Line(dc, leftX, row == 0 ? rect.top : rect.top - 1, leftX, rect.bottom + 1);
    }
}

void CCellGridCtrl::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (!dc || !info)
        return;
    CFont* oldFont = dc->SelectObject(&m_fontPrint);
    // The mapping mode comes first, since window and viewport extents are ignored in modes with a
    // fixed scale. From here on the logical page fills the paper.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(m_LogicalPageSize.cx, m_LogicalPageSize.cy);
    dc->SetViewportExt(m_PaperSize.cx, m_PaperSize.cy);
    // A negative origin moves drawing right and down, so logical x = 0 falls at the left margin.
    dc->SetWindowOrg(-m_nLeftMargin * m_CharSize.cx, 0);

    const int margins = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
    info->m_rectDraw.SetRect(0, 0, m_LogicalPageSize.cx - margins, m_nHeaderHeight * m_CharSize.cy);
    PrintHeader(dc, info);
    dc->OffsetWindowOrg(0, -m_nHeaderHeight * m_CharSize.cy);
    dc->OffsetWindowOrg(0, -m_nGap * m_CharSize.cy);
    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    // Skips the space of the fixed rows, because the row headings are drawn first and start level
    // with the body.
    dc->OffsetWindowOrg(0, -fixedHeight);

    const int page = static_cast<int>(info->m_nCurPage);
    // Pages run across the columns before going down the rows. With a multiplier of 3, page 5
    // gives rowPage (5 + 2) / 3 = 2 and colPage 4 % 3 = 1: the second block of rows and the second
    // block of columns.
    const int rowPage = (page + m_nPageMultiplier - 1) / m_nPageMultiplier;
    const int colPage = (page - 1) % m_nPageMultiplier;
    // Repeats the page breaks from the first body row, so a page does not depend on the one before
    // it having been printed.
    m_nCurrPrintRow = m_nFixedRows;
    for (int i = 1; i < rowPage && m_nCurrPrintRow < m_nRows; i++)
        m_nCurrPrintRow = NextPageRow(m_nCurrPrintRow);
    m_nPrintColumn = m_nFixedCols;
    for (int i = 0; i < colPage && m_nPrintColumn < m_nCols; i++)
        m_nPrintColumn = NextPageCol(m_nPrintColumn);

    PrintRowHeadings(dc, info);

    info->m_rectDraw.bottom = fixedHeight;
    dc->OffsetWindowOrg(0, fixedHeight);
    // The column headings measure x from the left edge of the fixed columns, while m_nPageWidth
    // covers only the body. The width is enlarged for this one call and must be put back before
    // NextPageCol is used for the body.
    m_nPageWidth += fixedWidth;
    const int firstColumn = m_nPrintColumn;
    // On the first block of columns the headings run from column 0 in one pass, fixed columns
    // included. The true first column is restored afterwards for the body.
    if (m_nPrintColumn == m_nFixedCols)
        m_nPrintColumn = 0;
    PrintColumnHeadings(dc, info);
    m_nPageWidth -= fixedWidth;
    m_nPrintColumn = firstColumn;
    dc->OffsetWindowOrg(-fixedWidth, -fixedHeight);

    if (m_nCurrPrintRow >= m_nRows) {
        // The printer font must not stay selected: OnEndPrinting deletes it.
        dc->SelectObject(oldFont);
        return;
    }

    const int endRow = NextPageRow(m_nCurrPrintRow);
    const int endCol = NextPageCol(m_nPrintColumn);
    CRect rect;
    // Rectangles hold the first and last unit of a cell, so starting at -1 puts the first cell at
    // 0. Rows 20 high cover 0 to 19, then 20 to 39.
    rect.bottom = -1;
    for (int row = m_nCurrPrintRow; row < endRow; row++) {
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + GetRowHeight(row) - 1;
        rect.right = -1;
        for (int col = m_nPrintColumn; col < endCol; col++) {
            rect.left = rect.right + 1;
            rect.right = rect.left + GetColumnWidth(col) - 1;
            if (CCellGridCellBase* cell = GetCell(row, col))
                cell->PrintCell(dc, row, col, rect);
            // Grid row 0 also along its top edge, grid column 0 along its left edge.
            PrintGridLines(dc, rect, row == m_nCurrPrintRow ? 0 : row, col, row == 0 ? rect.top : kNoPrintLine,
                           col == 0 ? rect.left : kNoPrintLine);
        }
    }

    info->m_rectDraw.bottom = m_nFooterHeight * m_CharSize.cy;
    // Sets the origin from the page's bottom edge, so y = 0 is the top of the footer band however
    // much of the page the rows filled.
    dc->SetWindowOrg(-m_nLeftMargin * m_CharSize.cx, m_nFooterHeight * m_CharSize.cy - m_LogicalPageSize.cy);
    PrintFooter(dc, info);
    dc->SetWindowOrg(0, 0);
    dc->SelectObject(oldFont);
}

// Prints the fixed columns beside the rows of this page. It ends at the same NextPageRow result as
// the body, which keeps headings and rows level.
void CCellGridCtrl::PrintRowHeadings(CDC* dc, CPrintInfo*)
{
    CFont* oldFont = dc->SelectObject(&m_fontPrint);
    const int endRow = NextPageRow(m_nCurrPrintRow);
    BOOL first = TRUE;
    CRect rect;
    rect.right = -1;
    for (int col = 0; col < m_nFixedCols; col++) {
        rect.left = rect.right + 1;
        rect.right = rect.left + GetColumnWidth(col) - 1;
        rect.bottom = -1;
        for (int row = m_nCurrPrintRow; row < endRow; row++) {
            rect.top = rect.bottom + 1;
            rect.bottom = rect.top + GetRowHeight(row) - 1;
            if (CCellGridCellBase* cell = GetCell(row, col))
                cell->PrintCell(dc, row, col, rect);
            // The first cell also just above its top, column 0 along its left edge.
            PrintGridLines(dc, rect, row, col, first ? rect.top - 1 : kNoPrintLine,
                           col == 0 ? rect.left : kNoPrintLine);
            first = FALSE;
        }
    }
    dc->SelectObject(oldFont);
}

// Prints the fixed rows above the columns of this page, using the m_nPrintColumn and the enlarged
// m_nPageWidth that OnPrint sets up for it.
void CCellGridCtrl::PrintColumnHeadings(CDC* dc, CPrintInfo*)
{
    CFont* oldFont = dc->SelectObject(&m_fontPrint);
    CRect rect;
    rect.bottom = -1;
    BOOL firstCol = TRUE;
    for (int row = 0; row < m_nFixedRows; row++) {
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + GetRowHeight(row) - 1;
        rect.right = -1;
        // When the page does not start at column 0, the fixed columns are printed first and rect
        // carries their right edge into the next call. The flag is restored so that the page's own
        // first column gets a left line too.
        if (m_nPrintColumn >= m_nFixedCols) {
            BOOL saved = firstCol;
            PrintFixedRowCells(0, m_nFixedCols - 1, row, rect, dc, firstCol);
            firstCol = saved;
        }
        PrintFixedRowCells(m_nPrintColumn, m_nCols - 1, row, rect, dc, firstCol);
    }
    dc->SelectObject(oldFont);
}

// Continues to the right of rect.right, so the caller sets it to -1 at the start of a row. Both
// rect and firstColFlag are handed back updated for the next run of cells.
void CCellGridCtrl::PrintFixedRowCells(int firstCol, int endCol, int& row, CRect& rect, CDC* dc, BOOL& firstColFlag)
{
    // The page's first column prints even when it is wider than the page, as the body's does.
    const int pageFirst = (std::max)(m_nPrintColumn, m_nFixedCols);
    for (int col = firstCol; col <= endCol && col < m_nCols; col++) {
        const int left = rect.right + 1;
        const int right = left + GetColumnWidth(col) - 1;
        // The right edge is inclusive, so a column that exactly fills the width stays: left 80 and
        // width 20 end at 99, inside a width of 100. This matches the test in NextPageCol.
        if (right >= m_nPageWidth && col != firstCol && col != pageFirst)
            break;
        rect.left = left;
        rect.right = right;
        if (CCellGridCellBase* cell = GetCell(row, col))
            cell->PrintCell(dc, row, col, rect);
        // Row 0 also along its top edge (as in the body); the first cell one pixel left of its left edge.
        PrintGridLines(dc, rect, row, col, row == 0 ? rect.top : kNoPrintLine,
                       firstColFlag ? rect.left - 1 : kNoPrintLine);
        firstColFlag = FALSE;
    }
}

void CCellGridCtrl::PrintHeader(CDC* dc, CPrintInfo* info)
{
    CString title;
    // Takes the text of the nearest parent window that has one; the title stays empty if none
    // does.
    for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent()) {
        title = wnd->GetWindowText();
        if (!title.IsEmpty())
            break;
    }
    // Length 0 hands back the resource's own text, so no length limit applies.
    const wchar_t* resource = nullptr;
    const int length =
        ::LoadStringW(AfxGetResourceHandle(), AFX_IDS_APP_TITLE, reinterpret_cast<LPWSTR>(&resource), 0);
    // Text inside a string resource need not end in a null character, so it is copied by its
    // length.
    const CString appTitle = length > 0 && resource ? CString(resource, length) : CString();

    LOGFONTW lf{};
    m_fontPrint.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    CFont* oldFont = dc->SelectObject(&bold);
    dc->SetBkMode(TRANSPARENT);
    CRect rect = info->m_rectDraw;
    if (!title.IsEmpty())
        dc->DrawText(title, -1, rect, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    if (!appTitle.IsEmpty())
        dc->DrawText(appTitle, -1, rect, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    // The bold font must be out of the device context before the local object deletes it.
    dc->SelectObject(oldFont);
    dc->SelectStockObject(BLACK_PEN);
    Line(dc, rect.left, rect.bottom, rect.right, rect.bottom);
}

void CCellGridCtrl::PrintFooter(CDC* dc, CPrintInfo* info)
{
    CString page;
    // The total is the value OnBeginPrinting stored with SetMaxPage.
    page.Format(L"Page %d of %d", static_cast<int>(info->m_nCurPage), static_cast<int>(info->GetMaxPage()));
    std::wstring date;
    time_t now = time(nullptr);
    struct tm local {};
    if (localtime_s(&local, &now) == 0) {
        // The locale decides the length: grow until the whole text fits.
        for (size_t size = 128; size <= 128 * 1024 && date.empty(); size *= 2) {
            std::wstring buffer(size, L'\0');
            // wcsftime returns 0 when the buffer is too small, which sends the loop round with
            // twice the size, up to 128 * 1024 characters. If no size works, the footer has no
            // date.
            const size_t written = wcsftime(&buffer[0], size, L"%c", &local);
            if (written > 0)
                date.assign(buffer.c_str(), written);
        }
    }

    CRect rect = info->m_rectDraw;
    dc->SelectStockObject(BLACK_PEN);
    Line(dc, rect.left, rect.top, rect.right, rect.top);
    LOGFONTW lf{};
    m_fontPrint.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    CFont* oldFont = dc->SelectObject(&bold);
    // Cells may have left another text colour in the device context, so the footer sets its own.
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    if (!page.IsEmpty())
        dc->DrawText(page, -1, rect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    if (!date.empty())
        dc->DrawText(date.c_str(), -1, rect, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    dc->SelectObject(oldFont);
}
