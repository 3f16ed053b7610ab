// The record list's rows as batch records. Each row owns its record through the item data,
// so the columns can show masked passwords while the record keeps what the file stores.
#pragma once
#include <functional>
#include <vector>

#include "classlib/Afx.h"
#include "BatchMigrationFile.h"

extern const wchar_t* const kRecordColumnCaptions[kBatchFieldCount];

namespace RecordRows {

void AddColumns(CListCtrl& list, const wchar_t* const* captions = kRecordColumnCaptions);
int Count(const CListCtrl& list);
CBatchRow Get(const CListCtrl& list, int row);
std::vector<CBatchRow> All(const CListCtrl& list);
void Insert(CListCtrl& list, int at, CBatchRow record);
// Many rows at once, in order from `at`, with drawing held until the last (a list that draws
// scrolls its window once per row inserted above the others). `progress`, when given, hears
// the number of rows inserted now and then, and at the end.
void InsertAll(CListCtrl& list, int at, std::vector<CBatchRow> records,
               const std::function<void(size_t)>& progress = nullptr);
void Set(CListCtrl& list, int row, const CBatchRow& record);
void Delete(CListCtrl& list, int row);
void Clear(CListCtrl& list);
// The identity of the record a row holds (0 for none), and the row that holds a record
// (-1 when it is gone): a record keeps its identity while rows are inserted above it or
// removed, and no later record takes it.
unsigned long long RecordIdAt(const CListCtrl& list, int row);
int FindRecord(const CListCtrl& list, unsigned long long id);
// Selected rows, top first.
std::vector<int> Selected(const CListCtrl& list);
// What a column shows: passwords masked, everything else as stored.
std::wstring DisplayText(int column, const std::wstring& value);
// A row's texts are not copied into the list (which takes seconds for a sheet of many rows):
// the list asks for them when it shows them (LVN_GETDISPINFO, to its parent), and the parent
// passes the request here. True when answered.
bool AnswerDispInfo(const CListCtrl& list, NMLVDISPINFOW* info);

}  // namespace RecordRows
