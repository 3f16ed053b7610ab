// Advance Options' folder-name grid: a report list with three columns whose GroupWise and
// MBOX cells are edited in place (double-click, Enter takes the text, Escape drops it).
// Column 0 is read-only. It stands where the Office-style grid will.
#pragma once
#include "classlib/Afx.h"

#include <functional>
#include <string>

#include "ConverterSettings.h"

class CFolderMapGrid : public CListCtrl {
 public:
  BOOL CreateGrid(CWnd* parent, const CRect& rect, UINT id);
  void ShowRows(const CFolderMapList& rows);
  // Starts editing a cell of column 1 or 2; false for column 0 or a cell that does not exist.
  bool BeginEdit(int row, int column);
  // The edit window while a cell is edited (null otherwise).
  CEdit* CellEdit() { return m_edit.GetSafeHwnd() ? &m_edit : nullptr; }
  // Ends the edit: the text goes to the handler, which keeps it (true) or refuses it.
  void EndEdit(bool keep);
  int SelectedRow() const { return GetNextItem(-1, LVNI_SELECTED); }
  // Asked with (row, column, new text) when an edit ends with a change.
  std::function<bool(int, int, const std::wstring&)> m_onCellEdited;

 protected:
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  class CCellEdit : public CEdit {
   public:
    CFolderMapGrid* m_grid = nullptr;

   protected:
    UINT OnGetDlgCode();
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()
  };
  CCellEdit m_edit;
  int m_editRow = -1, m_editColumn = -1;
  bool m_ending = false;
};
