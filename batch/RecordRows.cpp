/*
 * Keeps the record vector and the virtual list control in step, and produces the text of a cell
 * when the control asks for it. An insert or delete edits the vector first and then calls
 * RowsMoved, which reads the new count from the vector and so must run after the edit. To paint,
 * the control sends LVN_GETDISPINFO, which is reflected here, and AnswerDispInfo looks up the
 * record by row and column. An inserted record takes the next value of one shared counter as its
 * identity, so callers can find it after rows shift.
 */
#include "RecordRows.h"

#include <algorithm>
#include <iterator>

const wchar_t* const kRecordColumnCaptions[kBatchFieldCount] = {
    L"Mode",          L"User Id",           L"Password",         L"Address",        L"Port",
    L"Caching Mailbox Path", L"Remote Mailbox Path", L"Command Line", L"User Name", L"User Password",
    L"Computer Name / IP", L"Destination Path", L"Save Archive", L"Archive Path"};

namespace {
// Zero-based columns, matching Password and User Password in the captions above; reordering the
// columns means changing these too.
const int kPasswordColumns[] = {2, 9};
// Starts at 1 because 0 means no record in RecordIdAt and FindRecord.
unsigned long long g_nextId = 1;
}  // namespace

BEGIN_MESSAGE_MAP(CRecordListCtrl, CListCtrl)
  ON_NOTIFY_REFLECT(LVN_GETDISPINFOW, OnGetDispInfo)
END_MESSAGE_MAP()

void CRecordListCtrl::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  RecordRows::AnswerDispInfo(*this, reinterpret_cast<NMLVDISPINFOW*>(header));
  *result = 0;
}

BOOL CRecordListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CListCtrl::Create(style | LVS_REPORT | LVS_OWNERDATA, rect, parent, id);
}

void CRecordListCtrl::RowsMoved(int from, int shift) {
  if (!GetSafeHwnd()) return;
  const int count = static_cast<int>(m_records.size());
  // The rows below `from` keep their states; those at or after it take them `shift` further.
  std::vector<int> selected;
  int focused = GetNextItem(-1, LVNI_FOCUSED), mark = GetSelectionMark();
  if (shift != 0)
    for (int r = GetNextItem(-1, LVNI_SELECTED); r >= 0; r = GetNextItem(r, LVNI_SELECTED)) selected.push_back(r);
  // With from 3 and shift -1, row 2 stays, row 3 gives -1 and row 4 becomes 3; with from 2 and
  // shift 3, row 2 becomes 5.
  auto moved = [&](int row) {
    if (row < from) return row;
    if (shift < 0 && row < from - shift) return -1;  // a removed row
    return row + shift;
  };
  // SetItemState sends its change notifications before it returns, so the flag must span all the
  // calls below.
  m_bMovingSelection = true;
  // States are cleared while the old count still holds, since the control keeps them by row number
  // and would leave them on the wrong records.
  if (shift != 0 && (!selected.empty() || focused >= 0)) SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  ::SendMessageW(m_hWnd, LVM_SETITEMCOUNT, count, LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
  if (shift != 0) {
    for (int r : selected)
      if (int to = moved(r); to >= 0 && to < count) SetItemState(to, LVIS_SELECTED, LVIS_SELECTED);
    if (int to = focused >= 0 ? moved(focused) : -1; to >= 0 && to < count) SetItemState(to, LVIS_FOCUSED, LVIS_FOCUSED);
    // A mark whose row was removed becomes -1, which clears it.
    if (int to = mark >= 0 ? moved(mark) : -1; to < count) SetSelectionMark(to);
  }
  m_bMovingSelection = false;
  // Needed because LVSICF_NOINVALIDATEALL held back the repaint when the count changed.
  Invalidate();
}

namespace RecordRows {

void AddColumns(CListCtrl& list, const wchar_t* const* captions) {
  for (int c = 0; c < kBatchFieldCount; ++c) list.InsertColumn(c, captions[c], LVCFMT_LEFT, 100);
}

int Count(const CListCtrl& list) { return list.GetItemCount(); }

CBatchRow Get(const CRecordListCtrl& list, int row) {
  const auto& records = list.Records();
  return row >= 0 && static_cast<size_t>(row) < records.size() ? records[row].record : CBatchRow();
}

std::vector<CBatchRow> All(const CRecordListCtrl& list) {
  std::vector<CBatchRow> rows;
  rows.reserve(list.Records().size());
  for (const auto& slot : list.Records()) rows.push_back(slot.record);
  return rows;
}

void Insert(CRecordListCtrl& list, int at, CBatchRow record) {
  std::vector<CBatchRow> one;
  one.push_back(std::move(record));
  InsertAll(list, at, std::move(one));
}

void InsertAll(CRecordListCtrl& list, int at, std::vector<CBatchRow> records) {
  auto& stored = list.Records();
  at = std::clamp(at, 0, static_cast<int>(stored.size()));
  std::vector<CRecordListCtrl::CRecordSlot> slots;
  slots.reserve(records.size());
  for (auto& record : records) slots.push_back({std::move(record), g_nextId++});
  // Frees the moved-from rows before the insert below, which may need a second, larger block for
  // the stored slots.
  std::vector<CBatchRow>().swap(records);
  stored.insert(stored.begin() + at, std::make_move_iterator(slots.begin()), std::make_move_iterator(slots.end()));
  list.RowsMoved(at, static_cast<int>(slots.size()));
}

void Set(CRecordListCtrl& list, int row, const CBatchRow& record) {
  auto& stored = list.Records();
  if (row < 0 || static_cast<size_t>(row) >= stored.size()) return;
  stored[row].record = record;
  if (list.GetSafeHwnd()) list.RedrawItems(row, row);
}

void Delete(CRecordListCtrl& list, int row) {
  auto& stored = list.Records();
  if (row < 0 || static_cast<size_t>(row) >= stored.size()) return;
  stored.erase(stored.begin() + row);
  list.RowsMoved(row, -1);
}

void Clear(CRecordListCtrl& list) {
  // Swapping with an empty vector releases the memory, which clear() need not do.
  std::vector<CRecordListCtrl::CRecordSlot>().swap(list.Records());
  if (list.GetSafeHwnd()) list.DeleteAllItems();
}

unsigned long long RecordIdAt(const CRecordListCtrl& list, int row) {
  const auto& stored = list.Records();
  return row >= 0 && static_cast<size_t>(row) < stored.size() ? stored[row].id : 0;
}

int FindRecord(const CRecordListCtrl& list, unsigned long long id) {
  if (!id) return -1;
  const auto& stored = list.Records();
  for (size_t r = 0; r < stored.size(); ++r)
    if (stored[r].id == id) return static_cast<int>(r);
  return -1;
}

std::vector<int> Selected(const CListCtrl& list) {
  std::vector<int> rows;
  for (int r = list.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = list.GetNextItem(r, LVNI_SELECTED)) rows.push_back(r);
  return rows;
}

bool AnswerDispInfo(const CRecordListCtrl& list, NMLVDISPINFOW* info) {
  LVITEMW& item = info->item;
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return false;
  if (item.iSubItem < 0 || item.iSubItem >= kBatchFieldCount) return false;
  const auto& stored = list.Records();
  if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= stored.size()) return false;
  const std::wstring& value = stored[item.iItem].record[static_cast<size_t>(item.iSubItem)];
  // Cuts a long text to cchTextMax - 1 characters and ends it with a null.
  lstrcpynW(item.pszText, DisplayText(item.iSubItem, value).c_str(), item.cchTextMax);
  return true;
}

std::wstring DisplayText(int column, const std::wstring& value) {
  // An empty value and the empty marker stay visible, so a missing password does not look like a
  // set one.
  for (int c : kPasswordColumns)
    if (c == column && !value.empty() && value != BatchMigrationFile::kEmptyMarker) return L"********";
  return value;
}

}  // namespace RecordRows
