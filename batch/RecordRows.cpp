#include "RecordRows.h"

const wchar_t* const kRecordColumnCaptions[kBatchFieldCount] = {
    L"Mode",          L"User Id",           L"Password",         L"Address",        L"Port",
    L"Caching Mailbox Path", L"Remote Mailbox Path", L"Command Line", L"User Name", L"User Password",
    L"Computer Name / IP", L"Destination Path", L"Save Archive", L"Archive Path"};

namespace RecordRows {
namespace {
const int kPasswordColumns[] = {2, 9};

// What a row's item data points to.
struct CRecordSlot {
  CBatchRow record;
  unsigned long long id;
};
unsigned long long g_nextId = 1;

CRecordSlot* Slot(const CListCtrl& list, int row) { return reinterpret_cast<CRecordSlot*>(list.GetItemData(row)); }

CBatchRow* Record(const CListCtrl& list, int row) {
  CRecordSlot* slot = Slot(list, row);
  return slot ? &slot->record : nullptr;
}

// The columns show what the record holds, asked for when shown.
void ShowTexts(CListCtrl& list, int row) {
  for (int c = 1; c < kBatchFieldCount; ++c) list.SetItemText(row, c, LPSTR_TEXTCALLBACKW);
}
}  // namespace

void AddColumns(CListCtrl& list, const wchar_t* const* captions) {
  for (int c = 0; c < kBatchFieldCount; ++c) list.InsertColumn(c, captions[c], LVCFMT_LEFT, 100);
}

int Count(const CListCtrl& list) { return list.GetItemCount(); }

CBatchRow Get(const CListCtrl& list, int row) {
  const CBatchRow* record = Record(list, row);
  return record ? *record : CBatchRow();
}

std::vector<CBatchRow> All(const CListCtrl& list) {
  std::vector<CBatchRow> rows;
  for (int r = 0; r < list.GetItemCount(); ++r) rows.push_back(Get(list, r));
  return rows;
}

void Insert(CListCtrl& list, int at, CBatchRow record) {
  int row = list.InsertItem(at, LPSTR_TEXTCALLBACKW);
  if (row < 0) return;
  list.SetItemData(row, reinterpret_cast<DWORD_PTR>(new CRecordSlot{std::move(record), g_nextId++}));
  ShowTexts(list, row);
}

void InsertAll(CListCtrl& list, int at, std::vector<CBatchRow> records,
               const std::function<void(size_t)>& progress) {
  const size_t kProgressStep = 250;
  list.SetRedraw(FALSE);
  list.SetItemCount(list.GetItemCount() + static_cast<int>(records.size()));
  for (size_t i = 0; i < records.size(); ++i) {
    Insert(list, at++, std::move(records[i]));
    if (progress && (i + 1) % kProgressStep == 0) progress(i + 1);
  }
  if (progress) progress(records.size());
  list.SetRedraw(TRUE);
  list.Invalidate();
}

void Set(CListCtrl& list, int row, const CBatchRow& record) {
  CBatchRow* stored = Record(list, row);
  if (!stored) return;
  *stored = record;
  list.RedrawItems(row, row);
}

void Delete(CListCtrl& list, int row) {
  delete Slot(list, row);
  list.SetItemData(row, 0);
  list.DeleteItem(row);
}

void Clear(CListCtrl& list) {
  for (int r = 0; r < list.GetItemCount(); ++r) {
    delete Slot(list, r);
    list.SetItemData(r, 0);
  }
  list.DeleteAllItems();
}

unsigned long long RecordIdAt(const CListCtrl& list, int row) {
  CRecordSlot* slot = row >= 0 && row < list.GetItemCount() ? Slot(list, row) : nullptr;
  return slot ? slot->id : 0;
}

int FindRecord(const CListCtrl& list, unsigned long long id) {
  if (!id) return -1;
  for (int r = 0; r < list.GetItemCount(); ++r)
    if (CRecordSlot* slot = Slot(list, r); slot && slot->id == id) return r;
  return -1;
}

std::vector<int> Selected(const CListCtrl& list) {
  std::vector<int> rows;
  for (int r = list.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = list.GetNextItem(r, LVNI_SELECTED)) rows.push_back(r);
  return rows;
}

bool AnswerDispInfo(const CListCtrl& list, NMLVDISPINFOW* info) {
  LVITEMW& item = info->item;
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return false;
  if (item.iSubItem < 0 || item.iSubItem >= kBatchFieldCount) return false;
  const CRecordSlot* slot = reinterpret_cast<const CRecordSlot*>(item.lParam);
  if (!slot && item.iItem >= 0 && item.iItem < list.GetItemCount()) slot = Slot(list, item.iItem);
  if (!slot) return false;
  lstrcpynW(item.pszText, DisplayText(item.iSubItem, slot->record[static_cast<size_t>(item.iSubItem)]).c_str(),
            item.cchTextMax);
  return true;
}

std::wstring DisplayText(int column, const std::wstring& value) {
  for (int c : kPasswordColumns)
    if (c == column && !value.empty() && value != BatchMigrationFile::kEmptyMarker) return L"********";
  return value;
}

}  // namespace RecordRows
