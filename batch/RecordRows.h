// The record list: the batch list's rows are its records. The list is virtual (LVS_OWNERDATA):
// the records live here and each row's texts are drawn from its record when the list shows
// it, so a list of 50,000 mailboxes costs what its records cost, not a list item per cell.
// Passwords show masked while the record keeps what the file stores.
#pragma once
#include <vector>

#include "classlib/Afx.h"
#include "BatchMigrationFile.h"

extern const wchar_t* const kRecordColumnCaptions[kBatchFieldCount];

class CRecordListCtrl : public CListCtrl {
 public:
  // A report list that asks its parent for its texts (LVN_GETDISPINFO); `style` gets
  // LVS_OWNERDATA and LVS_REPORT.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  struct CRecordSlot {
    CBatchRow record;
    unsigned long long id = 0;  // the record's identity, kept while rows move; never reused
  };
  std::vector<CRecordSlot>& Records() { return m_records; }
  const std::vector<CRecordSlot>& Records() const { return m_records; }
  // The rows changed their number: the list takes the new count. Rows from `from` on moved by
  // `shift` (inserted above them when positive, removed when negative): their selection and
  // focus move with them, with no notification of a change (the records did not change).
  void RowsMoved(int from, int shift);
  // True while the list moves the selection with its rows: the selection did not change.
  bool MovingSelection() const { return m_bMovingSelection; }

 protected:
  // The list asks for what it shows; the records answer (reflected from the parent).
  void OnGetDispInfo(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<CRecordSlot> m_records;
  bool m_bMovingSelection = false;
};

namespace RecordRows {

void AddColumns(CListCtrl& list, const wchar_t* const* captions = kRecordColumnCaptions);
int Count(const CListCtrl& list);
CBatchRow Get(const CRecordListCtrl& list, int row);
std::vector<CBatchRow> All(const CRecordListCtrl& list);
void Insert(CRecordListCtrl& list, int at, CBatchRow record);
// Many rows at once, in order from `at`.
void InsertAll(CRecordListCtrl& list, int at, std::vector<CBatchRow> records);
void Set(CRecordListCtrl& list, int row, const CBatchRow& record);
void Delete(CRecordListCtrl& list, int row);
void Clear(CRecordListCtrl& list);
// The identity of the record a row holds (0 for none), and the row that holds a record
// (-1 when it is gone): a record keeps its identity while rows are inserted above it or
// removed, and no later record takes it.
unsigned long long RecordIdAt(const CRecordListCtrl& list, int row);
int FindRecord(const CRecordListCtrl& list, unsigned long long id);
// Selected rows, top first.
std::vector<int> Selected(const CListCtrl& list);
// What a column shows: passwords masked, everything else as stored.
std::wstring DisplayText(int column, const std::wstring& value);
// A row's text for the list (LVN_GETDISPINFO). True when answered.
bool AnswerDispInfo(const CRecordListCtrl& list, NMLVDISPINFOW* info);

}  // namespace RecordRows
