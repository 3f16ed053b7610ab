/*
 * Serves a fixed in-memory list of property rows through IMAPITable, as a finished snapshot. One
 * cursor is shared by the seek methods, the position query and QueryRows, which copies rows into
 * newly allocated buffers and then moves the cursor past them. The current column list decides
 * which properties a copied row carries, so it has to be set before reading. The two row builders
 * at the end tie the memory behind a row's values to a holder that travels with the row.
 */
#include <cstring>

#include "MapiMemory.h"
#include "MapiObjects.h"

namespace mapi {

namespace {

class Table : public UnknownImpl<IMAPITable> {
 public:
  Table(std::vector<ULONG> columns, std::vector<TableRow> rows)
      : UnknownImpl(IID_IMAPITable), m_columns(std::move(columns)), m_rows(std::move(rows)) {}

  STDMETHODIMP Advise(ULONG, LPMAPIADVISESINK, ULONG*) override { return MAPI_E_NO_SUPPORT; }
  STDMETHODIMP Unadvise(ULONG) override { return MAPI_E_NO_SUPPORT; }
  STDMETHODIMP GetStatus(ULONG* status, ULONG* type) override {
    if (status) *status = TBLSTAT_COMPLETE;
    if (type) *type = TBLTYPE_SNAPSHOT;
    return S_OK;
  }
  // Column order, duplicates included, becomes the order of the properties in later rows; the
  // cursor stays where it is.
  STDMETHODIMP SetColumns(LPSPropTagArray tags, ULONG) override {
    if (!tags) return MAPI_E_INVALID_PARAMETER;
    m_columns.assign(tags->aulPropTag, tags->aulPropTag + tags->cValues);
    return S_OK;
  }
  STDMETHODIMP QueryColumns(ULONG, LPSPropTagArray* out) override {
    if (!out) return MAPI_E_INVALID_PARAMETER;
    void* block = nullptr;
    SCODE sc = AllocateBuffer(static_cast<ULONG>(CbNewSPropTagArray(m_columns.size())), &block);
    if (sc != S_OK) return sc;
    auto* tags = static_cast<LPSPropTagArray>(block);
    tags->cValues = static_cast<ULONG>(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i) tags->aulPropTag[i] = m_columns[i];
    *out = tags;
    return S_OK;
  }
  STDMETHODIMP GetRowCount(ULONG, ULONG* count) override {
    if (!count) return MAPI_E_INVALID_PARAMETER;
    *count = static_cast<ULONG>(m_rows.size());
    return S_OK;
  }
  // The move is clamped, so the cursor may rest just past the last row but no further. With 10
  // rows and the cursor at 8, a count of 5 gives target 13, cut to 10, and `sought` reports 2, the
  // distance really moved.
  STDMETHODIMP SeekRow(BOOKMARK origin, LONG count, LONG* sought) override {
    LONG base;
    if (origin == BOOKMARK_BEGINNING) base = 0;
    else if (origin == BOOKMARK_CURRENT) base = static_cast<LONG>(m_position);
    else if (origin == BOOKMARK_END) base = static_cast<LONG>(m_rows.size());
    else return MAPI_E_INVALID_BOOKMARK;
    LONG target = base + count;
    if (target < 0) target = 0;
    if (target > static_cast<LONG>(m_rows.size())) target = static_cast<LONG>(m_rows.size());
    if (sought) *sought = target - base;
    m_position = static_cast<size_t>(target);
    return S_OK;
  }
  STDMETHODIMP SeekRowApprox(ULONG num, ULONG den) override {
    if (den == 0) return MAPI_E_INVALID_PARAMETER;
    // Multiplying in 64 bits keeps the product from overflowing before the division: 10 rows at
    // 1/4 give 10 * 1 / 4 = 2. A fraction above one is cut to the row count below.
    m_position = static_cast<size_t>(static_cast<unsigned long long>(m_rows.size()) * num / den);
    if (m_position > m_rows.size()) m_position = m_rows.size();
    return S_OK;
  }
  STDMETHODIMP QueryPosition(ULONG* row, ULONG* num, ULONG* den) override {
    if (row) *row = static_cast<ULONG>(m_position);
    if (num) *num = static_cast<ULONG>(m_position);
    if (den) *den = static_cast<ULONG>(m_rows.size());
    return S_OK;
  }
  STDMETHODIMP FindRow(LPSRestriction, BOOKMARK, ULONG) override { return MAPI_E_NO_SUPPORT; }
  // Null asks for the unfiltered rows, which is what the table already shows.
  STDMETHODIMP Restrict(LPSRestriction restriction, ULONG) override {
    return restriction ? MAPI_E_NO_SUPPORT : S_OK;
  }
  STDMETHODIMP CreateBookmark(BOOKMARK*) override { return MAPI_E_NO_SUPPORT; }
  STDMETHODIMP FreeBookmark(BOOKMARK) override { return MAPI_E_NO_SUPPORT; }
  STDMETHODIMP SortTable(LPSSortOrderSet sort, ULONG) override {
    return (!sort || sort->cSorts == 0) ? S_OK : MAPI_E_NO_SUPPORT;
  }
  STDMETHODIMP QuerySortOrder(LPSSortOrderSet*) override { return MAPI_E_NO_SUPPORT; }
  STDMETHODIMP QueryRows(LONG count, ULONG, LPSRowSet* out) override {
    if (!out) return MAPI_E_INVALID_PARAMETER;
    *out = nullptr;
    if (count < 0) return MAPI_E_NO_SUPPORT;
    // The cursor never exceeds the row count, so this cannot wrap. With 10 rows, the cursor at 8
    // and a count of 5, n is 2.
    size_t n = m_rows.size() - m_position;
    if (static_cast<size_t>(count) < n) n = static_cast<size_t>(count);
    void* block = nullptr;
    // At the end of the table n is 0, and the caller still receives an allocated set with cRows 0
    // instead of null.
    SCODE sc = AllocateBuffer(static_cast<ULONG>(CbNewSRowSet(n ? n : 1)), &block);
    if (sc != S_OK) return sc;
    auto* rows = static_cast<LPSRowSet>(block);
    rows->cRows = 0;
    for (size_t i = 0; i < n; ++i) {
      SRow& row = rows->aRow[i];
      std::memset(&row, 0, sizeof(row));
      void* props = nullptr;
      sc = AllocateBuffer(static_cast<ULONG>(sizeof(SPropValue) * (m_columns.empty() ? 1 : m_columns.size())), &props);
      if (sc != S_OK) break;
      row.lpProps = static_cast<LPSPropValue>(props);
      row.cValues = static_cast<ULONG>(m_columns.size());
      // Counted once its property block exists, so the cleanup below frees exactly the blocks that
      // were allocated.
      rows->cRows = static_cast<ULONG>(i + 1);
      for (size_t c = 0; c < m_columns.size() && sc == S_OK; ++c) {
        sc = FillColumn(m_rows[m_position + i], m_columns[c], row.lpProps[c], props);
      }
    }
    if (sc != S_OK) {
      for (ULONG i = 0; i < rows->cRows; ++i) FreeBuffer(rows->aRow[i].lpProps);
      FreeBuffer(rows);
      return sc;
    }
    // Moved only past the error return, so a call that reports an error leaves the cursor on the
    // same row.
    m_position += n;
    *out = rows;
    return S_OK;
  }
  STDMETHODIMP Abort() override { return S_OK; }
  STDMETHODIMP ExpandRow(ULONG, LPBYTE, ULONG, ULONG, LPSRowSet*, ULONG*) override { return MAPI_E_NO_SUPPORT; }
  STDMETHODIMP CollapseRow(ULONG, LPBYTE, ULONG, ULONG*) override { return MAPI_E_NO_SUPPORT; }
  STDMETHODIMP WaitForCompletion(ULONG, ULONG, ULONG* status) override {
    if (status) *status = TBLSTAT_COMPLETE;
    return S_OK;
  }
  STDMETHODIMP GetCollapseState(ULONG, ULONG, LPBYTE, ULONG*, LPBYTE*) override { return MAPI_E_NO_SUPPORT; }
  STDMETHODIMP SetCollapseState(ULONG, ULONG, LPBYTE, BOOKMARK*) override { return MAPI_E_NO_SUPPORT; }

 private:
  // The row's property of the column's tag (same id; same type unless the
  // column asks for PT_UNSPECIFIED), or a PT_ERROR value saying it is missing.
  static SCODE FillColumn(const TableRow& row, ULONG column, SPropValue& target, void* parent) {
    for (const SPropValue& v : row.values) {
      if (v.ulPropTag == column || (PROP_TYPE(column) == PT_UNSPECIFIED && PROP_ID(v.ulPropTag) == PROP_ID(column))) {
        return CopyPropValue(v, target, parent);
      }
    }
    // A missing property does not fail the row: S_OK lets the remaining columns be filled, and the
    // value itself carries the error. Column 0x3001001F, for example, comes back tagged
    // 0x3001000A.
    std::memset(&target, 0, sizeof(target));
    target.ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(column));
    target.Value.err = MAPI_E_NOT_FOUND;
    return S_OK;
  }

  std::vector<ULONG> m_columns;
  std::vector<TableRow> m_rows;
  size_t m_position = 0;
};

}  // namespace

IMAPITable* NewTable(std::vector<ULONG> columns, std::vector<TableRow> rows) {
  return new Table(std::move(columns), std::move(rows));
}

// Tags the section cannot deliver are left out, and FillColumn later reports them as not found. If
// the first allocation fails, the row comes back empty.
TableRow RowFromSection(const Section& section, const std::vector<ULONG>& tags) {
  TableRow row;
  void* block = nullptr;
  // The byte itself is not used; the block only serves as the parent passed along for the values'
  // memory.
  if (AllocateBuffer(1, &block) != S_OK) return row;
  // The block must be returned through FreeBuffer, hence the custom deleter, which runs when the
  // last copy of the holder goes.
  row.holder = std::shared_ptr<void>(block, [](void* p) { FreeBuffer(p); });
  for (ULONG tag : tags) {
    SPropValue v;
    if (section.Get(tag, v, block) == S_OK) row.values.push_back(v);
  }
  return row;
}

// Copies the values, in order, against a block of the row's own; a value that cannot be copied is
// skipped.
TableRow RowFromValues(const std::vector<SPropValue>& values) {
  TableRow row;
  void* block = nullptr;
  if (AllocateBuffer(1, &block) != S_OK) return row;
  row.holder = std::shared_ptr<void>(block, [](void* p) { FreeBuffer(p); });
  for (const SPropValue& source : values) {
    SPropValue v;
    if (CopyPropValue(source, v, block) == S_OK) row.values.push_back(v);
  }
  return row;
}

}  // namespace mapi
