// The grid as an HTML table in a string: a header row of captions and one
// row per shown row of a range.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

#include <algorithm>

namespace {

// Builds the table by walking a range with callbacks. ExportRangeToHTML writes the captions
// through ForEachRangeColumn, then lets ForEachRangeItem call AppendCell for the cells and
// CloseRow after each row. Both share one HtmlRowState, which gathers a row's cells until CloseRow
// moves them to the output. ExportRowToHTML calls the same two functions directly. Text is
// appended to the caller's string, which is not cleared first.
const wchar_t kLineEnd[] = L"\r\n";

// The cell lines of the row being written, and the table they go to.
struct HtmlRowState {
    // Held back until the row ends, because only then is it known whether the row needs a block at
    // all.
    CString cells;
    // The caller's string, not owned; it must outlive the walk.
    CString* out;
};

void AppendCell(CDARAGridCtrl* grid, CDARAGridRow*, CDARAGridItem* item, LPVOID data)
{
    auto* state = static_cast<HtmlRowState*>(data);
    const CString text = item->FormatItem();
    state->cells += L"  <TD>";
    // The filler for an empty cell goes in unescaped; EscapeHTML would turn its ampersand into
    // text.
    state->cells += text.IsEmpty() ? CString(L"&nbsp;") : grid->EscapeHTML(text);
    state->cells += L"</TD>";
    state->cells += kLineEnd;
}

// One "<TR>" block of the cells gathered; nothing for a row without any.
void CloseRow(CDARAGridCtrl*, CDARAGridRow*, LPVOID data)
{
    auto* state = static_cast<HtmlRowState*>(data);
    if (state->cells.IsEmpty())
        return;
    *state->out += L" <TR>";
    *state->out += kLineEnd;
    *state->out += state->cells;
    *state->out += L" </TR>";
    *state->out += kLineEnd;
    // Without this the next row would repeat these cells.
    state->cells.Empty();
}

void AppendCaption(CDARAGridCtrl* grid, int column, LPVOID data)
{
    // The data here is the output string itself, not an HtmlRowState; the cast from LPVOID would
    // not reveal a mix-up.
    auto* out = static_cast<CString*>(data);
    *out += L"  <TH>";
    *out += grid->EscapeHTML(grid->GetColumnsInfo().GetColumnName(column));
    *out += L"</TH>";
    *out += kLineEnd;
}

}  // namespace

CString CDARAGridCtrl::EscapeHTML(const CString& strText)
{
    CString text = strText;
    // The ampersand must go first. Replaced later, it would hit the entities just written and turn
    // "&lt;" into "&amp;lt;".
    text.Replace(L"&", L"&amp;");
    text.Replace(L"<", L"&lt;");
    text.Replace(L">", L"&gt;");
    text.Replace(L"\"", L"&quot;");
    text.Replace(L"'", L"&#39;");
    return text;
}

void CDARAGridCtrl::ForEachRangeColumn(const CDARAGridRange& range, RangeColumnCallback pColumn, LPVOID pData)
{
    if (!pColumn)
        return;
    for (int column : ColumnsBetween(range.m_nLeft, range.m_nRight))
        pColumn(this, column, pData);
}

void CDARAGridCtrl::ForEachRangeItem(const CDARAGridRange& range, RangeRowCallback pBeforeRow, LPVOID pBeforeData,
                                     RangeItemCallback pItem, LPVOID pItemData, RangeRowCallback pAfterRow,
                                     LPVOID pAfterData)
{
    const std::vector<int> columns = ColumnsBetween(range.m_nLeft, range.m_nRight);
    // The corners may come in either order: rows 7 to 3 are walked as 3 to 7.
    const int top = std::min(range.m_nTop, range.m_nBottom), bottom = std::max(range.m_nTop, range.m_nBottom);
    auto visit = [&](CDARAGridRow* row) {
        if (pBeforeRow)
            pBeforeRow(this, row, pBeforeData);
        if (pItem)
            for (int column : columns)
                if (CDARAGridItem* item = row->GetItem(column))
                    pItem(this, row, item, pItemData);
        if (pAfterRow)
            pAfterRow(this, row, pAfterData);
    };
    if (m_virtualMode) {
        // Only what the cache holds: asking the owner for every row of a
        // large range would build them all.
        for (const auto* block : m_rowCache.Blocks())
            for (int i = 0; i < block->Count(); ++i) {
                CDARAGridRow* row = block->m_rows[static_cast<size_t>(i)];
                // Blocks know their first row: entry 5 of a block starting at 100 is row 105.
                const int index = block->m_nFirst + i;
                if (row && index >= top && index <= bottom && !row->IsFilteredOut())
                    visit(row);
            }
        return;
    }
    // ExportToHTML describes a grid without rows as 0 to -1, which min and max turn into -1 to 0.
    // The negative top ends the walk, and the table holds only its captions.
    if (top < 0)
        return;
    const auto& rows = ShownList();
    for (int r = top; r <= bottom && r < static_cast<int>(rows.size()); ++r)
        if (IsRowShown(rows[static_cast<size_t>(r)]))
            visit(rows[static_cast<size_t>(r)]);
}

void CDARAGridCtrl::ExportRangeToHTML(CString& strHTML, const CDARAGridRange& range)
{
    strHTML += L"<TABLE BORDER=1>";
    strHTML += kLineEnd;
    strHTML += L" <TR>";
    strHTML += kLineEnd;
    ForEachRangeColumn(range, AppendCaption, &strHTML);
    strHTML += L" </TR>";
    strHTML += kLineEnd;
    HtmlRowState state{CString(), &strHTML};
    ForEachRangeItem(range, nullptr, nullptr, AppendCell, &state, CloseRow, &state);
    strHTML += L"</TABLE>";
    strHTML += kLineEnd;
}

void CDARAGridCtrl::ExportToHTML(CString& strHTML)
{
    ExportRangeToHTML(strHTML, CDARAGridRange(m_columns.GetFirstVisibleColumn(), 0, m_columns.GetLastVisibleColumn(),
                                              GetShownRowCount(FALSE) - 1));
}

// Appends only the row's block, without the table around it. It goes by item index and does not
// test whether a column is visible.
void CDARAGridCtrl::ExportRowToHTML(CDARAGridRow* pRow, CString& strHTML)
{
    if (!pRow)
        return;
    HtmlRowState state{CString(), &strHTML};
    for (int i = 0; i < pRow->GetItemCount(); ++i)
        if (CDARAGridItem* item = pRow->GetItem(i))
            AppendCell(this, pRow, item, &state);
    CloseRow(this, pRow, &state);
}
