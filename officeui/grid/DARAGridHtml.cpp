// The grid as an HTML table in a string: a header row of captions and one
// row per shown row of a range.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

#include <algorithm>

namespace {

const wchar_t kLineEnd[] = L"\r\n";

// One "<TR>" block of cells of the given columns; nothing when the row has
// no item in them.
void AppendRow(CDARAGridCtrl& grid, CDARAGridRow* row, const std::vector<int>& columns, CString& out)
{
    CString cells;
    for (int column : columns) {
        CDARAGridItem* item = row->GetItem(column);
        if (!item)
            continue;
        const CString text = item->FormatItem();
        cells += L"  <TD>";
        cells += text.IsEmpty() ? CString(L"&nbsp;") : grid.EscapeHTML(text);
        cells += L"</TD>";
        cells += kLineEnd;
    }
    if (cells.IsEmpty())
        return;
    out += L" <TR>";
    out += kLineEnd;
    out += cells;
    out += L" </TR>";
    out += kLineEnd;
}

}  // namespace

CString CDARAGridCtrl::EscapeHTML(const CString& strText)
{
    CString text = strText;
    text.Replace(L"&", L"&amp;");
    text.Replace(L"<", L"&lt;");
    text.Replace(L">", L"&gt;");
    text.Replace(L"\"", L"&quot;");
    text.Replace(L"'", L"&#39;");
    return text;
}

void CDARAGridCtrl::ExportRangeToHTML(CString& strHTML, const CDARAGridRange& range)
{
    strHTML += L"<TABLE BORDER=1>";
    strHTML += kLineEnd;
    const std::vector<int> columns = ColumnsBetween(range.m_nLeft, range.m_nRight);
    strHTML += L" <TR>";
    strHTML += kLineEnd;
    for (int column : columns) {
        strHTML += L"  <TH>";
        strHTML += EscapeHTML(m_columns.GetColumnName(column));
        strHTML += L"</TH>";
        strHTML += kLineEnd;
    }
    strHTML += L" </TR>";
    strHTML += kLineEnd;
    const int top = std::min(range.m_nTop, range.m_nBottom), bottom = std::max(range.m_nTop, range.m_nBottom);
    if (m_virtualMode) {
        for (const auto* block : m_rowCache.Blocks())
            for (int i = 0; i < block->Count(); ++i) {
                CDARAGridRow* row = block->m_rows[static_cast<size_t>(i)];
                const int index = block->m_nFirst + i;
                if (row && index >= top && index <= bottom && !row->IsFilteredOut())
                    AppendRow(*this, row, columns, strHTML);
            }
    } else if (top >= 0) {
        const auto& rows = ShownList();
        for (int r = top; r <= bottom && r < static_cast<int>(rows.size()); ++r)
            if (IsRowShown(rows[static_cast<size_t>(r)]))
                AppendRow(*this, rows[static_cast<size_t>(r)], columns, strHTML);
    }
    strHTML += L"</TABLE>";
    strHTML += kLineEnd;
}

void CDARAGridCtrl::ExportToHTML(CString& strHTML)
{
    ExportRangeToHTML(strHTML, CDARAGridRange(m_columns.GetFirstVisibleColumn(), 0, m_columns.GetLastVisibleColumn(),
                                              GetShownRowCount(FALSE) - 1));
}

void CDARAGridCtrl::ExportRowToHTML(CDARAGridRow* pRow, CString& strHTML)
{
    if (!pRow)
        return;
    std::vector<int> columns;
    for (int i = 0; i < pRow->GetItemCount(); ++i)
        columns.push_back(i);
    AppendRow(*this, pRow, columns, strHTML);
}
