/*
 * Shows folder name pairs in a three-column grid and keeps an edited copy of them in m_shown.
 * ShowRows replaces the copy and stores each row's index in the grid row. OnItemChanged uses that
 * index to find the entry, lets m_onCellEdited refuse the new text, and only then stores it.
 * Column 0 is read-only; columns 1 and 2 can be edited.
 */
#include "FolderMapGrid.h"

#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

namespace {

const COLORREF kReadOnlyGrey = RGB(199, 199, 199);

// Any column other than 0 and 1 yields mboxFolder, so callers check the range first.
std::wstring& Field(CFolderNamePair& entry, int column) {
  return column == 0 ? entry.description : column == 1 ? entry.groupWiseFolder : entry.mboxFolder;
}

}  // namespace

BOOL CFolderMapGrid::CreateGrid(CWnd* parent, const CRect& rect, UINT id) {
  if (!Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, parent, id)) return FALSE;
  InsertColumn(0, L"GroupWise Folders Description", 170);
  InsertColumn(1, L"GroupWise Folders", 150);
  InsertColumn(2, L"MBOX", 150);
  RecalcLayout();
  return TRUE;
}

void CFolderMapGrid::ShowRows(const CFolderNamePairs& rows) {
  // An open edit is dropped, not kept, because its row is about to be removed.
  EndEditItem(FALSE);
  RemoveAll();
  m_shown = rows;
  for (size_t i = 0; i < rows.size(); ++i) {
    CDARAGridRow* row = CreateRow(3);
    // Ties the grid row to its entry in m_shown; SelectedRow and OnItemChanged read it back.
    row->SetData(i);
    for (int column = 0; column < 3; ++column) {
      CDARAGridItem* item = row->GetItem(column);
      item->SetValue(COleVariant(Field(m_shown[i], column).c_str()), FALSE);
      if (column == 0) {
        item->AllowEdit(FALSE);
        item->SetBackgroundColor(kReadOnlyGrey, FALSE);
      }
    }
    AddRow(row, FALSE);
  }
  if (GetSafeHwnd()) {
    RecalcLayout();
    Invalidate();
  }
}

bool CFolderMapGrid::BeginEdit(int row, int column) {
  if (column < 1 || column > 2 || row < 0 || row >= GetRowCount()) return false;
  // Text still being typed in another cell is kept before the selection moves.
  EndEditItem(TRUE);
  if (!SetCurSel(row, column)) return false;
  return EditItem(GetRow(row)) && CellEdit() != nullptr;
}

CEdit* CFolderMapGrid::CellEdit() const {
  CDARAGridRow* row = FindEditingRow();
  if (!row) return nullptr;
  for (int column = 0; column < row->GetItemCount(); ++column) {
    CDARAGridItem* item = row->GetItem(column);
    if (item && item->IsEditing()) return dynamic_cast<CEdit*>(item->GetInPlaceWnd());
  }
  return nullptr;
}

void CFolderMapGrid::EndEdit(bool keep) { EndEditItem(keep ? TRUE : FALSE); }

int CFolderMapGrid::SelectedRow() const {
  CDARAGridRow* row = GetCurSel();
  return row ? static_cast<int>(row->GetData()) : -1;
}

bool CFolderMapGrid::SelectRow(int row) {
  return row >= 0 && row < GetRowCount() && SetCurSel(row, -1) != FALSE;
}

std::wstring CFolderMapGrid::CellText(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(m_shown.size()) || column < 0 || column > 2) return std::wstring();
  // The cast only lets the shared helper be used; the entry is read, not changed.
  return Field(const_cast<CFolderNamePair&>(m_shown[static_cast<size_t>(row)]), column);
}

void CFolderMapGrid::OnItemChanged(CDARAGridItem* item, int, int column) {
  CDARAGridRow* owner = item ? item->GetOwnerRow() : nullptr;
  if (!owner || column < 1 || column > 2) return;
  const size_t index = static_cast<size_t>(owner->GetData());
  if (index >= m_shown.size()) return;
  const VARIANT& value = item->GetValue();
  const std::wstring text = value.vt == VT_BSTR && value.bstrVal ? value.bstrVal : L"";
  std::wstring& kept = Field(m_shown[index], column);
  if (m_onCellEdited && !m_onCellEdited(static_cast<int>(index), column, text)) {
    // Refused: the cell shows its earlier text again.
    item->SetValue(COleVariant(kept.c_str()), TRUE);
    return;
  }
  // Reached only when the callback is absent or has accepted the text, so a refusal above still
  // finds the earlier text in 'kept'.
  kept = text;
  CDARAGridCtrl::OnItemChanged(item, static_cast<int>(index), column);
}
