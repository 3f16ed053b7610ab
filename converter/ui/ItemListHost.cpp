#include "ItemListHost.h"

#include "StepInputFilter.h"
#include "UpdatePace.h"

#include <string>

#include "cmdbars/common/GlobalData.h"

namespace {
struct ColumnSpec {
  const wchar_t* header;
  int width;
};
// The item id travels in the hidden column, so that sorting moves it with its row.
const ColumnSpec kItemListColumns[] = {
    {L"From", 130}, {L"Subject", 130}, {L"Date", 130}, {L"Size in Bytes", 0}, {L"Attachment", 130}};
const int kColumnCount = 5;
const int kHeaderHeight = 20;
const int kTallRowHeight = 50;
const int kContactColumnWidth = 500;
// Rows that arrive one by one from the engine are shown together, at most this often (less
// often where drawing the list is slow, see PacedInterval).
const UINT_PTR kRedrawTimer = 1;
const UINT kRedrawMs = 100;
const UINT kSlowestRedrawMs = 1000;
// Posted on a mouse release over the grid: by the time it is handled a header click has sorted
// and the click has named its row, so the rows waiting for the next repaint may come in.
const UINT kMsgCheckSort = WM_APP + 0x31;

LOGFONTW LogFontOf(CFont& font) {
  LOGFONTW lf{};
  if (font.GetSafeHandle()) font.GetLogFont(&lf);
  else ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  return lf;
}

// A record's text field up to its first NUL, never past the field.
CString FieldText(const wchar_t* field, size_t capacity) {
  size_t n = 0;
  while (n < capacity && field[n]) ++n;
  return CString(field, static_cast<int>(n));
}

// The grid forgets its sort column when a cell of that column is written; rows that the engine
// adds do not undo the operator's sort: the column is kept, and the list sorts the new rows in
// when it next shows them.
class CSortColumnKept {
 public:
  explicit CSortColumnKept(CCellGridCtrl& grid)
      : m_grid(grid), m_column(grid.GetSortColumn()), m_ascending(grid.GetSortAscending()) {}
  ~CSortColumnKept() {
    if (m_column < 0 || m_grid.GetSortColumn() == m_column) return;
    m_grid.SetSortColumn(m_column);
    m_grid.SetSortAscending(m_ascending);
  }

 private:
  CCellGridCtrl& m_grid;
  int m_column;
  BOOL m_ascending;
};

}  // namespace

int ItemKindOfClass(const CString& messageClass) {
  CString upper = messageClass;
  upper.MakeUpper();
  if (upper == L"GW.MESSAGE.APPOINTMENT") return ITEM_KIND_APPOINTMENT;
  if (upper.Find(L"GW.MESSAGE.TASK") >= 0) return ITEM_KIND_TASK;
  if (upper == L"GW.MESSAGE.DOCUMENTREFERENCE") return ITEM_KIND_DOCUMENT;
  return ITEM_KIND_MESSAGE;
}

BEGIN_MESSAGE_MAP(CItemListHost, CStatic)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_MESSAGE(kMsgCheckSort, OnSortChecked)
  ON_NOTIFY(NM_CLICK, CItemListHost::kGridId, OnGridRowNotify)
  ON_NOTIFY(NM_RCLICK, CItemListHost::kGridId, OnGridRowNotify)
  ON_NOTIFY(CGN_KEYUP, CItemListHost::kGridId, OnGridRowNotify)
END_MESSAGE_MAP()

int CItemListHost::OnCreate(LPCREATESTRUCTW create) {
  if (CStatic::OnCreate(create) == -1) return -1;
  CRect client(0, 0, create->cx, create->cy);
  if (!m_grid.Create(client, this, kGridId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP)) return -1;
  SetupGrid();
  return 0;
}

void CItemListHost::OnSize(UINT type, int cx, int cy) {
  CStatic::OnSize(type, cx, cy);
  if (m_grid.GetSafeHwnd()) m_grid.MoveWindow(0, 0, cx, cy);
}

void CItemListHost::SetupGrid() {
  CTKGlobalData& global = CTKGlobalData::Get();
  m_grid.SetEditable(FALSE);
  m_grid.EnableDragAndDrop(FALSE);
  m_grid.SetHeaderSort(TRUE);
  m_grid.EnableToolTips(TRUE);
  m_grid.SetColumnCount(kColumnCount);
  m_grid.SetFixedRowCount(1);
  m_grid.SetFixedColumnCount(0);
  m_grid.SetOuterBkColor(kOuterColour);
  // Data cells take the regular font from their default cell; unread rows set the bold one.
  LOGFONTW regular = LogFontOf(global.font);
  LOGFONTW bold = LogFontOf(global.fontBold);
  if (CCellGridDefaultCell* cell = m_grid.GetDefaultCell(FALSE, FALSE)) cell->SetFont(&regular);
  if (CCellGridDefaultCell* cell = m_grid.GetDefaultCell(TRUE, FALSE)) cell->SetFont(&bold);
  m_grid.SetRowHeight(0, kHeaderHeight);
  for (int column = 0; column < kColumnCount; ++column) {
    CG_ITEM item;
    item.row = 0;
    item.col = column;
    item.mask = CGM_TEXT | CGM_FORMAT;
    item.strText = kItemListColumns[column].header;
    item.nFormat = DT_WORDBREAK;
    m_grid.SetItem(&item);
    m_grid.SetItemFont(0, column, &bold);
    m_grid.SetItemBkColour(0, column, kHeaderColour);
    m_grid.SetColumnWidth(column, kItemListColumns[column].width);
  }
}

void CItemListHost::DeferRedraw() {
  if (m_bRedrawDeferred || !GetSafeHwnd()) return;
  // Each row would otherwise lay out the scroll bars and repaint the grid again.
  m_bRedrawDeferred = true;
  m_grid.SetRedraw(FALSE);
  SetTimer(kRedrawTimer, m_redrawEveryMs, nullptr);
}

void CItemListHost::FlushRows() {
  if (!m_bRedrawDeferred) return;
  m_bRedrawDeferred = false;
  if (GetSafeHwnd()) KillTimer(kRedrawTimer);
  // A sorted list stays sorted as rows come in.
  if (m_grid.GetSortColumn() >= 0) ResortAndKeepCurrentItem();
  LARGE_INTEGER start, end;
  ::QueryPerformanceCounter(&start);
  m_grid.SetRedraw(TRUE);
  // The rows came in while drawing was off: lay out the scroll bars and draw
  // them now, so that the next pace counts the drawing too.
  if (m_grid.GetSafeHwnd()) {
    m_grid.ResetScrollBars();
    m_grid.Invalidate();
    m_grid.UpdateWindow();
  }
  ::QueryPerformanceCounter(&end);
  m_redrawEveryMs = PacedInterval(ElapsedMs(start, end), kRedrawMs, kSlowestRedrawMs);
}

void CItemListHost::OnTimer(UINT_PTR id) {
  if (id == kRedrawTimer) {
    // Not while the left button is held on a row: the click names the row it went down on.
    if (::GetCapture() != m_grid.GetSafeHwnd()) FlushRows();
    return;
  }
  CStatic::OnTimer(id);
}

void CItemListHost::ResortAndKeepCurrentItem() {
  m_grid.SortTextItems(m_grid.GetSortColumn(), m_grid.GetSortAscending(), 0);
  m_nSeenSortColumn = -2;  // selected again below whatever the sort was
  KeepCurrentItemAfterSort();
}

void CItemListHost::KeepCurrentItemAfterSort() {
  if (m_grid.GetSortColumn() == m_nSeenSortColumn && m_grid.GetSortAscending() == m_bSeenSortAscending) return;
  m_nSeenSortColumn = m_grid.GetSortColumn();
  m_bSeenSortAscending = m_grid.GetSortAscending();
  if (m_strCurrentItemId.empty()) return;
  const int rows = m_grid.GetRowCount();
  for (int row = 1; row < rows; ++row) {
    if (m_strCurrentItemId != m_grid.GetItemText(row, COL_ITEM_ID).GetString()) continue;
    m_nCurrentRow = row;
    m_grid.SetFocusCell(row, COL_SUBJECT);
    m_grid.SetSelectedRange(row, COL_SUBJECT, row, COL_SUBJECT, FALSE, TRUE);
    return;
  }
}

LRESULT CItemListHost::OnSortChecked(WPARAM, LPARAM) {
  FlushRows();
  KeepCurrentItemAfterSort();
  return 0;
}

void CItemListHost::Clear() {
  FlushRows();
  m_grid.DeleteAllItems();
  m_strCurrentItemId.clear();
  m_nSeenSortColumn = -1;
  m_bSeenSortAscending = TRUE;
  SetupGrid();
  m_grid.Invalidate();
}

COLORREF CItemListHost::RowColourOfKind(int kind) {
  switch (kind) {
    case ITEM_KIND_MESSAGE: return RGB(255, 255, 252);
    case ITEM_KIND_APPOINTMENT: return RGB(211, 255, 168);
    case ITEM_KIND_CONTACT: return RGB(223, 244, 255);
    case ITEM_KIND_TASK: return RGB(233, 210, 255);
    case ITEM_KIND_DOCUMENT: return RGB(255, 255, 255);
    default: return CLR_DEFAULT;
  }
}

void CItemListHost::SetCell(int row, int column, const CString& text, int image, BOOL regularFont) {
  CG_ITEM item;
  item.row = row;
  item.col = column;
  item.mask = CGM_TEXT | CGM_FORMAT | (image >= 0 ? CGM_IMAGE : 0);
  item.strText = text;
  item.iImage = image;
  item.nFormat = DT_WORDBREAK;
  m_grid.SetItem(&item);
  if (!regularFont) {
    LOGFONTW bold = LogFontOf(CTKGlobalData::Get().fontBold);
    m_grid.SetItemFont(row, column, &bold);
  }
}

void CItemListHost::AddRow(const CString& text, int kind, BOOL regularFont) {
  if (m_grid.GetColumnCount() == 0) SetupGrid();
  DeferRedraw();
  CSortColumnKept keep(m_grid);
  const int row = m_grid.GetRowCount();
  if (!m_grid.SetRowCount(row + 1)) return;
  SetCell(row, COL_FROM, text, kind, regularFont);
  for (int column = 1; column < kColumnCount; ++column) {
    if (CCellGridCellBase* cell = m_grid.GetCell(row, column)) cell->SetFormat(DT_WORDBREAK);
    if (!regularFont) {
      LOGFONTW bold = LogFontOf(CTKGlobalData::Get().fontBold);
      m_grid.SetItemFont(row, column, &bold);
    }
  }
  const COLORREF colour = RowColourOfKind(kind);
  if (colour != CLR_DEFAULT)
    for (int column = 0; column < kColumnCount; ++column) m_grid.SetItemBkColour(row, column, colour);
  if (kind == ITEM_KIND_APPOINTMENT || kind == ITEM_KIND_CONTACT || kind == ITEM_KIND_TASK ||
      kind == ITEM_KIND_DOCUMENT)
    m_grid.SetRowHeight(row, kTallRowHeight);
  // A contact's whole card stands in its first column.
  if (kind == ITEM_KIND_CONTACT && m_grid.GetColumnWidth(COL_FROM) != kContactColumnWidth)
    m_grid.SetColumnWidth(COL_FROM, kContactColumnWidth);
}

void CItemListHost::SetLastRowCell(int column, const CString& text, BOOL regularFont) {
  const int row = m_grid.GetRowCount() - 1;
  if (row < 1 || column < 0 || column >= m_grid.GetColumnCount()) return;
  DeferRedraw();
  CSortColumnKept keep(m_grid);
  SetCell(row, column, text, column == COL_ATTACHMENT && !text.IsEmpty() ? kAttachmentImage : -1, regularFont);
}

int CItemListHost::GetItemCount() const {
  const int rows = m_grid.GetRowCount() - 1;
  return rows > 0 ? rows : 0;
}

CString CItemListHost::GetCellText(int row, int column) {
  if (!m_grid.IsValidCell(row, column)) return CString();
  return m_grid.GetItemText(row, column);
}

int CItemListHost::GetRowKind(int row) {
  if (m_grid.GetColumnCount() == 0 || row < 0 || row >= m_grid.GetRowCount()) return -1;
  CCellGridCellBase* cell = m_grid.GetCell(row, COL_FROM);
  return cell ? cell->GetImage() : -1;
}

void CItemListHost::AddItemSummary(const CItemSummaryRecord& record) {
  const BOOL regular = record.unread == 0;
  AddRow(FieldText(record.sender, 4000), ItemKindOfClass(FieldText(record.className, 500)), regular);
  SetLastRowCell(COL_SUBJECT, FieldText(record.subject, 2000), regular);
  SetLastRowCell(COL_DATE, FieldText(record.dateText, 200), regular);
  SetLastRowCell(COL_ITEM_ID, FieldText(record.itemId, 500), regular);
  SetLastRowCell(COL_ATTACHMENT, FieldText(record.attachmentNames, ENG_LONG_TEXT_CHARS), regular);
}

void CItemListHost::AddContactText(const CContactTextRecord& record) {
  AddRow(FieldText(record.text, ENG_LONG_TEXT_CHARS), ITEM_KIND_CONTACT, TRUE);
  // A card is as tall as its lines: none of them is cut off by the row below.
  const int row = m_grid.GetRowCount() - 1;
  if (row < 1) return;
  m_grid.AutoSizeRow(row, FALSE);
  if (m_grid.GetRowHeight(row) < kTallRowHeight) m_grid.SetRowHeight(row, kTallRowHeight);
}

CWnd* CItemListHost::GetPage() const {
  CWnd* page = const_cast<CItemListHost*>(this);
  for (int level = 0; level < 3; ++level) {
    CWnd* parent = page->GetParent();
    if (!parent) break;
    page = parent;
  }
  return page == this ? nullptr : page;
}

void CItemListHost::OnGridRowNotify(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* info = reinterpret_cast<const CG_NOTIFYINFO*>(header);
  if (info->iRow < 1 || info->iColumn < 0 || info->iRow >= m_grid.GetRowCount()) return;
  m_nCurrentRow = info->iRow;
  // The whole id, however long: the step reads it during the call.
  std::wstring id(m_grid.GetItemText(info->iRow, COL_ITEM_ID).GetString());
  m_strCurrentItemId = id;
  CWnd* page = GetPage();
  if (!page) return;
  page->SendMessage(WM_ITEM_SELECTED, reinterpret_cast<WPARAM>(id.c_str()), static_cast<LPARAM>(info->iRow));
}

BOOL CItemListHost::PreTranslateMessage(MSG* msg) {
  if (!m_bReady && IsInputWhileWaiting(*msg)) return TRUE;
  if (IsNavigationInput(*msg)) {
    // What the operator moves through is what the list shows: rows still waiting for the next
    // repaint are laid out and drawn first. A click on the grid is the exception: it names the
    // row drawn under the mouse, which sorting the waiting rows in first would move away; they
    // come in once the button is released.
    const bool onGrid = msg->hwnd == m_grid.GetSafeHwnd();
    const bool click = onGrid && msg->message >= WM_LBUTTONDOWN && msg->message <= WM_MBUTTONDBLCLK;
    if (!click) FlushRows();
    if (onGrid && (msg->message == WM_LBUTTONUP || msg->message == WM_RBUTTONUP)) PostMessage(kMsgCheckSort);
  }
  return CStatic::PreTranslateMessage(msg);
}
