// The selection as plain text on the clipboard: the selected cells' shown
// texts, a tab between the cells of a row and a line end between rows, as
// spreadsheets and text editors take them.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/foundation/DARAClipboardText.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

#include <algorithm>
#include <set>

CString CDARAGridCtrl::GetSelectionText()
{
    // The rows and the columns that any range touches; a cell of those that
    // no range holds stays empty, so that the columns line up.
    std::set<int> rows;
    std::vector<int> columns;
    for (const CDARAGridRange& range : m_selRanges) {
        const int top = std::min(range.m_nTop, range.m_nBottom), bottom = std::max(range.m_nTop, range.m_nBottom);
        for (int r = std::max(0, top); r <= bottom; ++r)
            rows.insert(r);
        for (int column : ColumnsBetween(range.m_nLeft, range.m_nRight))
            if (std::find(columns.begin(), columns.end(), column) == columns.end())
                columns.push_back(column);
    }
    std::vector<int> ordered;
    for (int column : m_columns.VisibleInOrder())
        if (std::find(columns.begin(), columns.end(), column) != columns.end())
            ordered.push_back(column);
    CString text;
    for (int r : rows) {
        CDARAGridRow* row = RowOfId(r);
        if (!row || row->GetItemCount() == 0 || (!m_virtualMode && !IsRowShown(row)))
            continue;
        CString line;
        for (size_t i = 0; i < ordered.size(); ++i) {
            if (i > 0)
                line += L'\t';
            CDARAGridItem* item = row->GetItem(ordered[i]);
            if (item && IsItemSelected(r, ordered[i]))
                line += item->FormatItem();
        }
        text += line;
        text += L"\r\n";
    }
    // One cell copies as its bare text, as a spreadsheet's single cell does.
    if (rows.size() == 1 && ordered.size() == 1 && text.Right(2) == L"\r\n")
        text = text.Left(text.GetLength() - 2);
    return text;
}

BOOL CDARAGridCtrl::CopySelection()
{
    if (m_selRanges.empty() || !GetSafeHwnd())
        return FALSE;
    return DARASetClipboardText(m_hWnd, GetSelectionText());
}
