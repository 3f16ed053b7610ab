// Advance Options' folder-name grid on the Office-style grid: three columns whose GroupWise
// and MBOX cells are edited in place (Enter takes the text, Escape drops it). Column 0, the
// description, is read-only and grey.
#pragma once
#include "classlib/Afx.h"
#include "officeui/grid/DARAGridCtrl.h"

#include <functional>
#include <string>

#include "ConverterSettings.h"

class CFolderMapGrid : public CDARAGridCtrl {
 public:
  BOOL CreateGrid(CWnd* parent, const CRect& rect, UINT id);
  void ShowRows(const CFolderNamePairs& rows);
  // Starts editing a cell of column 1 or 2; false for column 0 or a cell that does not exist.
  bool BeginEdit(int row, int column);
  // The edit window while a cell is edited (null otherwise).
  CEdit* CellEdit() const;
  // Ends the edit: the text goes to the handler, which keeps it (true) or refuses it.
  void EndEdit(bool keep);
  // The selected row (-1: none), and selecting one.
  int SelectedRow() const;
  bool SelectRow(int row);
  std::wstring CellText(int row, int column) const;
  // Asked with (row, column, new text) when an edit ends with a change.
  std::function<bool(int, int, const std::wstring&)> m_onCellEdited;

  void OnItemChanged(CDARAGridItem* item, int row, int column) override;

 private:
  CFolderNamePairs m_shown;
};
