#include "FolderMapGrid.h"

BEGIN_MESSAGE_MAP(CFolderMapGrid, CListCtrl)
  ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CFolderMapGrid::CCellEdit, CEdit)
  ON_WM_GETDLGCODE()
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CFolderMapGrid::CreateGrid(CWnd* parent, const CRect& rect, UINT id) {
  if (!Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, rect,
              parent, id))
    return FALSE;
  SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  InsertColumn(0, L"GroupWise Folders Description", LVCFMT_LEFT, 170);
  InsertColumn(1, L"GroupWise Folders", LVCFMT_LEFT, 150);
  InsertColumn(2, L"MBOX", LVCFMT_LEFT, 150);
  return TRUE;
}

void CFolderMapGrid::ShowRows(const CFolderMapList& rows) {
  if (CellEdit()) EndEdit(false);
  DeleteAllItems();
  for (size_t i = 0; i < rows.size(); ++i) {
    int row = InsertItem(static_cast<int>(i), rows[i].description.c_str());
    SetItemText(row, 1, rows[i].groupWiseFolder.c_str());
    SetItemText(row, 2, rows[i].mboxFolder.c_str());
  }
}

bool CFolderMapGrid::BeginEdit(int row, int column) {
  if (column < 1 || column > 2 || row < 0 || row >= GetItemCount()) return false;
  if (CellEdit()) EndEdit(true);
  CRect cell;
  GetSubItemRect(row, column, LVIR_LABEL, cell);
  m_editRow = row;
  m_editColumn = column;
  m_edit.m_grid = this;
  // No length limit here: a text that is too long is refused, with a message, when it is taken.
  if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell, this, 1))
    return false;
  m_edit.SetFont(GetFont());
  m_edit.SetWindowText(GetItemText(row, column));
  m_edit.SetSel(0, -1);
  m_edit.SetFocus();
  return true;
}

void CFolderMapGrid::EndEdit(bool keep) {
  if (m_ending || !m_edit.GetSafeHwnd()) return;
  m_ending = true;
  CString text;
  m_edit.GetWindowText(text);
  int row = m_editRow, column = m_editColumn;
  m_edit.DestroyWindow();
  m_editRow = m_editColumn = -1;
  std::wstring value = text.GetString();
  if (keep && value != GetItemText(row, column).GetString() && (!m_onCellEdited || m_onCellEdited(row, column, value)))
    SetItemText(row, column, value.c_str());
  m_ending = false;
}

void CFolderMapGrid::OnDoubleClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* activate = reinterpret_cast<NMITEMACTIVATE*>(header);
  LVHITTESTINFO hit{};
  hit.pt = activate->ptAction;
  SubItemHitTest(&hit);
  if (hit.iItem >= 0) BeginEdit(hit.iItem, hit.iSubItem);
}

UINT CFolderMapGrid::CCellEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS | DLGC_HASSETSEL; }

void CFolderMapGrid::CCellEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_RETURN || key == VK_ESCAPE) {
    m_grid->EndEdit(key == VK_RETURN);
    return;
  }
  CEdit::OnKeyDown(key, repeat, flags);
}

void CFolderMapGrid::CCellEdit::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  m_grid->EndEdit(true);
}
