// ADODB.Recordset: one worksheet of an open workbook as a static table.
#include "AdoObjects.h"
#include "ConnectionString.h"
#include "SourceText.h"

namespace jet {

namespace {

// Fields is the default member, which lets late-bound callers write rs("Name"); CallMember handles
// the index in that case.
enum : DISPID {
  kRecordsetFields = DISPID_VALUE,
  kRecordsetOpen = 1,
  kRecordsetClose,
  kRecordsetState,
  kRecordsetEof,
  kRecordsetBof,
  kRecordsetMoveNext,
  kRecordsetMovePrevious,
  kRecordsetMoveFirst,
  kRecordsetMoveLast,
  kRecordsetMove,
  kRecordsetRecordCount,
  kRecordsetCursorType,
  kRecordsetLockType,
  kRecordsetCursorLocation,
  kRecordsetSort,
  kRecordsetCancelUpdate,
  kRecordsetActiveConnection,
  kRecordsetSource,
  kRecordsetAbsolutePosition,
  kRecordsetCollect,
  kRecordsetCacheSize,
  kRecordsetMaxRecords,
  kRecordsetEditMode,
  kRecordsetStatus,
  kRecordsetSupports,
  kRecordsetCancel,
};

// Maps the late-bound names to the IDs above. The search has no count to go by, so the null entry
// must stay last.
const DispatchName kRecordsetNames[] = {
    {L"Fields", kRecordsetFields},
    {L"Open", kRecordsetOpen},
    {L"Close", kRecordsetClose},
    {L"State", kRecordsetState},
    {L"EOF", kRecordsetEof},
    {L"BOF", kRecordsetBof},
    {L"MoveNext", kRecordsetMoveNext},
    {L"MovePrevious", kRecordsetMovePrevious},
    {L"MoveFirst", kRecordsetMoveFirst},
    {L"MoveLast", kRecordsetMoveLast},
    {L"Move", kRecordsetMove},
    {L"RecordCount", kRecordsetRecordCount},
    {L"CursorType", kRecordsetCursorType},
    {L"LockType", kRecordsetLockType},
    {L"CursorLocation", kRecordsetCursorLocation},
    {L"Sort", kRecordsetSort},
    {L"CancelUpdate", kRecordsetCancelUpdate},
    {L"ActiveConnection", kRecordsetActiveConnection},
    {L"Source", kRecordsetSource},
    {L"AbsolutePosition", kRecordsetAbsolutePosition},
    {L"Collect", kRecordsetCollect},
    {L"CacheSize", kRecordsetCacheSize},
    {L"MaxRecords", kRecordsetMaxRecords},
    {L"EditMode", kRecordsetEditMode},
    {L"Status", kRecordsetStatus},
    {L"Supports", kRecordsetSupports},
    {L"Cancel", kRecordsetCancel},
    {nullptr, 0}};

}  // namespace

// Fields and Field objects share m_state and can outlive the recordset. Marking it closed and
// raising the generation makes them report a closed recordset from now on.
JetRecordset::~JetRecordset() {
  if (m_fields) m_fields->Release();
  m_state->open = false;
  ++m_state->generation;
  SetConnection(nullptr);
}

bool JetRecordset::Answers(REFIID iid) const {
  return IsEqualIID(iid, IID__Recordset) || IsEqualIID(iid, IID_Recordset21) || IsEqualIID(iid, IID_Recordset20) ||
         IsEqualIID(iid, IID_Recordset15) || IsEqualIID(iid, IID__ADO);
}

const DispatchName* JetRecordset::Names() const { return kRecordsetNames; }

HRESULT JetRecordset::Fail(HRESULT hr, const std::wstring& description) {
  return ReportError(hr, kSourceRecordset, IID__Recordset, description);
}

// The new connection gets its reference before the old one loses its own. If both are the same
// object and this was its last reference, the opposite order would destroy it before it is stored.
void JetRecordset::SetConnection(JetConnection* connection) {
  if (connection) connection->AddRef();
  if (m_connection) m_connection->Release();
  m_connection = connection;
}

// Besides the result it sets the thread's error object, so callers just pass the HRESULT on.
HRESULT JetRecordset::RequireOpen() {
  return m_state->open ? S_OK : Fail(kErrObjectClosed, L"The operation is not allowed when the recordset is closed.");
}

// Also serves the move methods as the source of their error: they call it where they already know
// that there is no current row.
HRESULT JetRecordset::RequireCurrentRow() {
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  return m_state->HasCurrentRow()
             ? S_OK
             : Fail(kErrNoCurrentRecord, L"There is no current row: the recordset is before its first or after its last row.");
}

// Finds and loads the sheet into local objects first and changes the recordset only at the end. A
// failure on the way therefore leaves the recordset closed, with its earlier connection and
// source.
HRESULT JetRecordset::OpenSource(JetConnection* connection, const std::wstring& source, long options) {
  if (m_state->open) return Fail(kErrObjectOpen, L"The recordset is already open.");
  if (!connection || !connection->Workbook())
    return Fail(kErrInvalidConnection, L"The recordset has no open connection to read from.");
  // The shared pointer keeps the workbook alive through the load, whatever happens to the
  // connection meanwhile.
  std::shared_ptr<WorkbookData> workbook = connection->Workbook();
  std::wstring sheetName;
  // The parser judges the text together with the options and fills sheetName. Errors about the
  // source name the provider as their source, not the recordset.
  switch (SheetOfSource(source, options, sheetName)) {
    case SourceProblem::None:
      break;
    case SourceProblem::StoredProcedure:
      return ReportError(kErrTableNotFound, kSourceProvider, IID__Recordset,
                         L"A workbook holds no stored procedures: '" + source + L"' cannot be run.");
    case SourceProblem::UnsupportedKind:
      return NotSupported();
    case SourceProblem::UnsupportedStatement:
      return ReportError(kErrProvider, kSourceProvider, IID__Recordset,
                         L"The statement '" + source + L"' cannot be run: a workbook is read with SELECT * FROM [Sheet$].");
    case SourceProblem::NotASheet:
      return ReportError(kErrTableNotFound, kSourceProvider, IID__Recordset,
                         L"The workbook has no table named '" + source +
                             L"'; a worksheet is named with a $ after its name, as in [Sheet1$].");
  }
  const std::vector<SheetEntry>& sheets = workbook->biff.Sheets();
  // Starting at the number of sheets means "not found" unless the loop sets a real position.
  size_t index = sheets.size();
  for (size_t i = 0; i < sheets.size(); ++i) {
    // Sheet names are compared without regard to case, so a source naming sheet1 finds Sheet1.
    if (EqualsIgnoreCase(WideOf(sheets[i].name), sheetName)) {
      index = i;
      break;
    }
  }
  if (index == sheets.size())
    return ReportError(kErrTableNotFound, kSourceProvider, IID__Recordset,
                       L"The workbook has no sheet named '" + sheetName + L"'.");
  SheetCells cells;
  if (!workbook->biff.LoadSheet(index, cells))
    return ReportError(kErrProvider, kSourceProvider, IID__Recordset,
                       L"The sheet '" + sheetName + L"' cannot be read: " + Widen(workbook->biff.ErrorText()) + L".");
  auto table = std::make_shared<SheetTable>();
  // Build takes over the cells, so they must not be used afterwards. Whether the first row holds
  // the column names is a setting of the workbook, not of this recordset.
  table->Build(std::move(cells), workbook->firstRowHasNames);

  // Nothing from here on reports a failure, so connection, source, table and position change
  // together.
  SetConnection(connection);
  m_source = source;
  m_state->table = std::move(table);
  // The first row is current right after opening. With no rows, position 0 equals the row count,
  // so BOF and EOF are both true.
  m_state->position = 0;
  // The generation is not raised here but on close. A Fields collection taken while the recordset
  // was closed thus becomes live with this open.
  m_state->open = true;
  return S_OK;
}

// Settles source and connection, then leaves the reading to OpenSource. A connection argument
// comes before the connection of a command source, and that one before the recordset's own;
// without a source argument the stored source is used.
HRESULT JetRecordset::Open(VARIANT source, VARIANT connection, CursorTypeEnum cursorType, LockTypeEnum lockType,
                           LONG options) {
  // OpenSource tests this too, but here it comes before a connection string could open a workbook
  // in vain.
  if (m_state->open) return Fail(kErrObjectOpen, L"The recordset is already open.");
  // Callers may pass a variable by reference, even nested, so the loop walks down to the VARIANT
  // that holds the value. The same is done for the connection.
  VARIANT* src = &source;
  while (src->vt == (VT_BYREF | VT_VARIANT) && src->pvarVal) src = src->pvarVal;
  VARIANT* con = &connection;
  while (con->vt == (VT_BYREF | VT_VARIANT) && con->pvarVal) con = con->pvarVal;

  // The recordset's own settings are the starting point; the arguments below replace them where
  // given.
  std::wstring text = m_source;
  JetConnection* use = m_connection;
  if (src->vt == VT_BSTR) {
    text = src->bstrVal ? src->bstrVal : L"";
  } else if (src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) {
    // IDispatch derives from IUnknown and both pointers share the union, so punkVal serves for
    // either type.
    JetCommand* command = JetCommand::FromUnknown(src->punkVal);
    if (!command) return Fail(kErrInvalidArgument, L"The source is neither a text nor a command of this provider.");
    text = command->Text();
    if (command->Connection()) use = command->Connection();
    // The command's options count only if the caller gave none.
    if (options == adCmdUnspecified) options = command->Options();
  } else if (!(src->vt == VT_ERROR || src->vt == VT_EMPTY)) {
    // An omitted argument arrives as VT_ERROR or VT_EMPTY and keeps the stored source; other
    // types, such as a number, end here.
    return Fail(kErrInvalidArgument, L"The source must be a text or a command.");
  }

  JetConnection* opened = nullptr;  // a connection made here from a connection string
  if (con->vt == VT_DISPATCH || con->vt == VT_UNKNOWN) {
    use = JetConnection::FromUnknown(con->punkVal);
    if (!use) return Fail(kErrInvalidConnection, L"The connection does not belong to this provider.");
  } else if (con->vt == VT_BSTR) {
    // This reference belongs to the method, so each exit below has to release it. The stored
    // connection is not touched until the sheet has been loaded.
    opened = new (std::nothrow) JetConnection();
    if (!opened) return E_OUTOFMEMORY;
    HRESULT hr = opened->Open(con->bstrVal, nullptr, nullptr, adOptionUnspecified);
    if (FAILED(hr)) {
      opened->Release();
      return hr;
    }
    use = opened;
  } else if (!(con->vt == VT_ERROR || con->vt == VT_EMPTY)) {
    return Fail(kErrInvalidConnection, L"The connection must be a Connection object or a connection string.");
  }
  // Catches a missing connection as well as one that exists but has no workbook open.
  if (!use || !use->Workbook()) {
    if (opened) opened->Release();
    return Fail(kErrInvalidConnection, L"The connection is closed or missing: the recordset cannot be opened.");
  }
  // Happens if neither the argument nor the Source property gave a text.
  if (text.empty()) {
    if (opened) opened->Release();
    return Fail(kErrInvalidArgument, L"The recordset has no source to open.");
  }
  HRESULT hr = OpenSource(use, text, options);
  // On success SetConnection has added the recordset's reference, so the new connection lives on
  // with one owner. On failure this was the last one and the connection goes away.
  if (opened) opened->Release();
  if (FAILED(hr)) return hr;
  // Stored only after success and written directly, as put_CursorType and put_LockType refuse
  // while the recordset is open. An unspecified value keeps the earlier setting.
  if (cursorType != adOpenUnspecified) m_cursorType = cursorType;
  if (lockType != adLockUnspecified) m_lockType = lockType;
  return S_OK;
}

// Connection and source are kept, so a later Open without arguments reads the same sheet again.
// Closing twice is an error.
HRESULT JetRecordset::Close() {
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  m_state->open = false;
  m_state->table.reset();
  m_state->position = 0;
  // Invalidates Fields and Field objects handed out so far, even after the next Open, and makes
  // get_Fields build a new collection.
  ++m_state->generation;
  return S_OK;
}

// Answers on a closed recordset too, so callers can test the state before using members that need
// an open one.
HRESULT JetRecordset::get_State(LONG* out) {
  if (!out) return E_POINTER;
  *out = m_state->open ? adStateOpen : adStateClosed;
  return S_OK;
}

HRESULT JetRecordset::get_Properties(ADOProperties** out) {
  if (out) *out = nullptr;
  return NotSupported();
}

// Positions are counted from 1 for the caller and from 0 inside: the first row has
// m_state->position 0 and is reported as 1.
HRESULT JetRecordset::get_AbsolutePosition(PositionEnum_Param* out) {
  if (!out) return E_POINTER;
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  // The empty table must be tested first: its position 0 is not below its 0 rows, so the next
  // branch would report EOF.
  if (m_state->Rows() == 0 || m_state->position < 0)
    *out = adPosBOF;
  else if (m_state->position >= m_state->Rows())
    *out = adPosEOF;
  else
    *out = static_cast<PositionEnum_Param>(m_state->position + 1);
  return S_OK;
}

// Accepts 1 up to the row count; with 10 rows, 10 sets the inner position 9. The negative
// constants for BOF and EOF are refused, and on an empty table each value is.
HRESULT JetRecordset::put_AbsolutePosition(PositionEnum_Param value) {
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  if (value < 1 || value > m_state->Rows()) return Fail(kErrInvalidArgument, L"The position is outside the recordset.");
  m_state->position = value - 1;
  return S_OK;
}

HRESULT JetRecordset::putref_ActiveConnection(IDispatch* connection) {
  // Null is handled before the open test, so the connection can be detached from an open
  // recordset; table and position stay as they are.
  if (!connection) {
    SetConnection(nullptr);
    return S_OK;
  }
  if (m_state->open) return Fail(kErrObjectOpen, L"The connection cannot change while the recordset is open.");
  JetConnection* ours = JetConnection::FromUnknown(connection);
  if (!ours) return Fail(kErrInvalidConnection, L"The connection does not belong to this provider.");
  // The pointer from FromUnknown is not released here; SetConnection adds the reference that the
  // recordset keeps.
  SetConnection(ours);
  return S_OK;
}

// Takes an object, a connection string, or Empty or Null to detach. A string opens a new
// connection at once, not at the next Open.
HRESULT JetRecordset::put_ActiveConnection(VARIANT connection) {
  VARIANT* con = &connection;
  while (con->vt == (VT_BYREF | VT_VARIANT) && con->pvarVal) con = con->pvarVal;
  if (con->vt == VT_DISPATCH || con->vt == VT_UNKNOWN) return putref_ActiveConnection(con->pdispVal);
  if (con->vt == VT_EMPTY || con->vt == VT_NULL) return putref_ActiveConnection(nullptr);
  if (con->vt != VT_BSTR) return Fail(kErrInvalidConnection, L"The connection must be a Connection object or a connection string.");
  if (m_state->open) return Fail(kErrObjectOpen, L"The connection cannot change while the recordset is open.");
  JetConnection* opened = new (std::nothrow) JetConnection();
  if (!opened) return E_OUTOFMEMORY;
  HRESULT hr = opened->Open(con->bstrVal, nullptr, nullptr, adOptionUnspecified);
  // On success the count goes from 1 to 2 and the release below brings it back to 1, held by the
  // recordset. On failure the release destroys the new connection and the former one stays in
  // place.
  if (SUCCEEDED(hr)) SetConnection(opened);
  opened->Release();
  return hr;
}

// Without a connection the result is a VT_DISPATCH with a null pointer, not VT_EMPTY. Otherwise
// the caller gets a reference of its own.
HRESULT JetRecordset::get_ActiveConnection(VARIANT* out) {
  if (!out) return E_POINTER;
  VariantInit(out);
  out->vt = VT_DISPATCH;
  out->pdispVal = m_connection;
  if (m_connection) m_connection->AddRef();
  return S_OK;
}

// True before the first row, which is position -1, and also for a table without rows.
HRESULT JetRecordset::get_BOF(VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  *out = m_state->Rows() == 0 || m_state->position < 0 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// Position equal to the row count means after the last row: with 3 rows the rows are 0 to 2 and 3
// is EOF.
HRESULT JetRecordset::get_EOF(VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  *out = m_state->position >= m_state->Rows() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT JetRecordset::get_CacheSize(long* out) {
  if (!out) return E_POINTER;
  *out = m_cacheSize;
  return S_OK;
}

// The value has no influence on reading, as OpenSource loads the whole sheet at once; it is kept
// so that callers get back what they set.
HRESULT JetRecordset::put_CacheSize(long value) {
  if (value < 1) return Fail(kErrInvalidArgument, L"The cache size must be at least 1.");
  m_cacheSize = value;
  return S_OK;
}

HRESULT JetRecordset::get_CursorType(CursorTypeEnum* out) {
  if (!out) return E_POINTER;
  // A client-side cursor is always static.
  *out = m_cursorLocation == adUseClient ? adOpenStatic : m_cursorType;
  return S_OK;
}

HRESULT JetRecordset::put_CursorType(CursorTypeEnum value) {
  if (m_state->open) return Fail(kErrObjectOpen, L"The cursor type cannot change while the recordset is open.");
  // The ADO cursor types run without gaps from forward-only to static, so two comparisons are
  // enough. The unspecified value, -1, is refused as well.
  if (value < adOpenForwardOnly || value > adOpenStatic) return Fail(kErrInvalidArgument, L"The cursor type is not one that ADO knows.");
  m_cursorType = value;
  return S_OK;
}

// Works on a closed recordset too; the collection then counts 0 fields.
HRESULT JetRecordset::get_Fields(ADOFields** out) {
  if (!out) return E_POINTER;
  // The same collection each time, as long as the same table is open.
  if (!m_fields || m_fieldsGeneration != m_state->generation) {
    // The new collection is made before the old one is released, so running out of memory leaves
    // the cached one untouched.
    JetFields* fields = new (std::nothrow) JetFields(m_state);
    if (!fields) return E_OUTOFMEMORY;
    if (m_fields) m_fields->Release();
    m_fields = fields;
    m_fieldsGeneration = m_state->generation;
  }
  // The cache and the caller hold separate references, so the caller may release its own at any
  // time.
  m_fields->AddRef();
  *out = m_fields;
  return S_OK;
}

HRESULT JetRecordset::get_LockType(LockTypeEnum* out) {
  if (!out) return E_POINTER;
  *out = m_lockType;
  return S_OK;
}

HRESULT JetRecordset::put_LockType(LockTypeEnum value) {
  if (m_state->open) return Fail(kErrObjectOpen, L"The lock type cannot change while the recordset is open.");
  // The lock types also run without gaps, from read-only to batch optimistic. The value is a
  // setting only and does not make the rows editable.
  if (value < adLockReadOnly || value > adLockBatchOptimistic) return Fail(kErrInvalidArgument, L"The lock type is not one that ADO knows.");
  m_lockType = value;
  return S_OK;
}

HRESULT JetRecordset::get_MaxRecords(ADO_LONGPTR* out) {
  if (!out) return E_POINTER;
  *out = m_maxRecords;
  return S_OK;
}

HRESULT JetRecordset::put_MaxRecords(ADO_LONGPTR value) {
  // Zero means no limit and is the one value accepted.
  if (value != 0) return NotSupported();  // every row of the sheet is read
  m_maxRecords = value;
  return S_OK;
}

// The exact count is known from the start, since the sheet is fully loaded on opening; the -1 that
// ADO uses for an unknown count does not occur.
HRESULT JetRecordset::get_RecordCount(ADO_LONGPTR* out) {
  if (!out) return E_POINTER;
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  *out = m_state->Rows();
  return S_OK;
}

// Copies the command's text as it is now, so later changes to the command do not reach the
// recordset. The command's connection is taken over only if it has one.
HRESULT JetRecordset::putref_Source(IDispatch* command) {
  if (m_state->open) return Fail(kErrObjectOpen, L"The source cannot change while the recordset is open.");
  JetCommand* ours = JetCommand::FromUnknown(command);
  if (!ours) return Fail(kErrInvalidArgument, L"The source is not a command of this provider.");
  m_source = ours->Text();
  if (ours->Connection()) SetConnection(ours->Connection());
  return S_OK;
}

HRESULT JetRecordset::put_Source(BSTR value) {
  if (m_state->open) return Fail(kErrObjectOpen, L"The source cannot change while the recordset is open.");
  // A null BSTR stands for an empty text by COM convention, but a wstring cannot be assigned from
  // a null pointer.
  m_source = value ? value : L"";
  return S_OK;
}

HRESULT JetRecordset::get_Source(VARIANT* out) {
  if (!out) return E_POINTER;
  VariantInit(out);
  out->vt = VT_BSTR;
  return CopyBstr(m_source, &out->bstrVal);
}

HRESULT JetRecordset::CancelUpdate() {
  // Rows are never edited, so there is never an edit to cancel.
  return RequireOpen();
}

// Moves by count rows from the current row or from a bookmark constant and limits the result to
// the range from BOF to EOF. With 10 rows and position 8, a move by 5 gives 13 and ends at 10,
// which is EOF; a move by -20 ends at -1, which is BOF.
HRESULT JetRecordset::Move(ADO_LONGPTR count, VARIANT start) {
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  VARIANT* s = &start;
  while (s->vt == (VT_BYREF | VT_VARIANT) && s->pvarVal) s = s->pvarVal;
  long base = m_state->position;
  // An omitted start arrives as VT_ERROR or VT_EMPTY and means the current position. Bookmarks of
  // single rows are not supported, only the three constants.
  if (!(s->vt == VT_ERROR || s->vt == VT_EMPTY)) {
    Variant number;
    if (FAILED(VariantChangeType(&number, s, 0, VT_I4))) return Fail(kErrInvalidArgument, L"The start of a move must be a bookmark constant.");
    switch (number.get().lVal) {
      case adBookmarkCurrent: break;
      case adBookmarkFirst: base = 0; break;
      case adBookmarkLast: base = m_state->Rows() - 1; break;
      default: return Fail(kErrInvalidArgument, L"The start of a move must be a bookmark constant.");
    }
  } else if (count != 0 && !m_state->HasCurrentRow()) {
    // From BOF or EOF a relative move without a start fails, and this call supplies the error. A
    // count of 0 is let through and changes nothing.
    return RequireCurrentRow();
  }
  // A long has 32 bits on Windows, so 8 + 2147483647 would overflow in it; the wider sum can be
  // limited first and narrowed afterwards.
  long long target = static_cast<long long>(base) + count;
  if (target < 0) target = -1;
  if (target > m_state->Rows()) target = m_state->Rows();
  m_state->position = static_cast<long>(target);
  return S_OK;
}

// Stepping from the last row to EOF succeeds, which is what ends a loop that runs until EOF; only
// a further step fails. With 3 rows, 2 becomes 3, and the next call is an error.
HRESULT JetRecordset::MoveNext() {
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  // There is no current row at EOF, so RequireCurrentRow returns the failure and sets the error
  // object.
  if (m_state->position >= m_state->Rows()) return RequireCurrentRow();
  ++m_state->position;
  return S_OK;
}

// The mirror of MoveNext: from row 0 it goes to -1, which is BOF, and a further call fails.
HRESULT JetRecordset::MovePrevious() {
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  if (m_state->position < 0) return RequireCurrentRow();
  --m_state->position;
  return S_OK;
}

// Succeeds on an empty table too, where position 0 is EOF; MoveLast fails there.
HRESULT JetRecordset::MoveFirst() {
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  m_state->position = 0;
  return S_OK;
}

HRESULT JetRecordset::MoveLast() {
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  // Without this test an empty table would get position -1.
  if (m_state->Rows() == 0) return RequireCurrentRow();
  m_state->position = m_state->Rows() - 1;
  return S_OK;
}

HRESULT JetRecordset::get_EditMode(EditModeEnum* out) {
  if (!out) return E_POINTER;
  *out = adEditNone;
  return S_OK;
}

HRESULT JetRecordset::get_Sort(BSTR* out) { return CopyBstr(m_sort, out); }

HRESULT JetRecordset::put_Sort(BSTR value) {
  // An empty or null text asks for no sorting and is accepted; since any other text is refused,
  // m_sort stays empty through this method.
  if (value && *value) return NotSupported();  // rows come in the order of the sheet
  m_sort.clear();
  return S_OK;
}

// The status describes a row, so it fails at BOF and EOF as well as on a closed recordset.
HRESULT JetRecordset::get_Status(long* out) {
  if (!out) return E_POINTER;
  HRESULT hr = RequireCurrentRow();
  if (FAILED(hr)) return hr;
  *out = adRecUnmodified;
  return S_OK;
}

HRESULT JetRecordset::get_CursorLocation(CursorLocationEnum* out) {
  if (!out) return E_POINTER;
  *out = m_cursorLocation;
  return S_OK;
}

HRESULT JetRecordset::put_CursorLocation(CursorLocationEnum value) {
  if (m_state->open) return Fail(kErrObjectOpen, L"The cursor location cannot change while the recordset is open.");
  if (value != adUseServer && value != adUseClient && value != adUseNone)
    return Fail(kErrInvalidArgument, L"The cursor location is not one that ADO knows.");
  // Choosing the client side also changes what get_CursorType reports: static, whatever type was
  // set. The set type is kept and shows again when the location changes back.
  m_cursorLocation = value;
  return S_OK;
}

// Answers true only if all requested options are supported: any bit left after masking makes it
// false. Asking for adMovePrevious is true, for adMovePrevious together with adAddNew false, and
// for no option at all true.
HRESULT JetRecordset::Supports(CursorOptionEnum options, VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  const long supported = adHoldRecords | adMovePrevious | adApproxPosition;
  *out = (static_cast<long>(options) & ~supported) == 0 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// Short form of Fields.Item(index).Value, so a wrong index or a missing current row gives the same
// errors as that longer way.
HRESULT JetRecordset::get_Collect(VARIANT index, VARIANT* out) {
  if (!out) return E_POINTER;
  ADOFields* fields = nullptr;
  HRESULT hr = get_Fields(&fields);
  if (FAILED(hr)) return hr;
  ADOField* field = nullptr;
  hr = fields->get_Item(index, &field);
  // Released before the result is tested, so that both paths give the reference back. The field
  // does not need the collection, as it holds the shared state itself.
  fields->Release();
  if (FAILED(hr)) return hr;
  hr = field->get_Value(out);
  field->Release();
  return hr;
}

// Late-bound entry: unpacks the arguments, calls the same methods that early-bound callers use and
// packs the result. Limits and open tests are left to those methods. For properties that can be
// set, the flags tell a put from a get.
HRESULT JetRecordset::CallMember(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) {
  HRESULT hr;
  long number = 0;
  VARIANT_BOOL flag = VARIANT_FALSE;
  // Converts the assigned value, so a script may give the text "3" for 3. A missing or unsuitable
  // value is a type mismatch, and the target is left unchanged.
  auto putLong = [&](long& value) -> HRESULT {
    Variant v;
    if (!args.PutValue() || FAILED(VariantChangeType(&v, const_cast<VARIANT*>(args.PutValue()), 0, VT_I4)))
      return DISP_E_TYPEMISMATCH;
    value = v.get().lVal;
    return S_OK;
  };
  switch (id) {
    case kRecordsetFields: {
      ADOFields* fields = nullptr;
      if (FAILED(hr = get_Fields(&fields))) return hr;
      if (const VARIANT* index = args.At(0)) {  // rs("name"): the field itself
        ADOField* field = nullptr;
        hr = fields->get_Item(*index, &field);
        // The collection was only needed for the lookup and is released whether or not the field
        // was found.
        fields->Release();
        if (FAILED(hr)) return hr;
        return ReturnDispatch(result, field);
      }
      return ReturnDispatch(result, fields);
    }
    case kRecordsetOpen: {
      Variant source, connection;
      // The starting values mean "not given": Open then keeps the stored cursor and lock types and
      // lets a command supply its own options.
      long cursor = adOpenUnspecified, lock = adLockUnspecified, options = adCmdUnspecified;
      if (FAILED(hr = args.Copy(args.At(0), source)) || FAILED(hr = args.Copy(args.At(1), connection)) ||
          FAILED(hr = args.Long(2, adOpenUnspecified, cursor)) || FAILED(hr = args.Long(3, adLockUnspecified, lock)) ||
          FAILED(hr = args.Long(4, adCmdUnspecified, options)))
        return hr;
      return Open(source.get(), connection.get(), static_cast<CursorTypeEnum>(cursor), static_cast<LockTypeEnum>(lock),
                  options);
    }
    case kRecordsetClose: return Close();
    case kRecordsetCancel: return Cancel();
    case kRecordsetCancelUpdate: return CancelUpdate();
    case kRecordsetMoveNext: return MoveNext();
    case kRecordsetMovePrevious: return MovePrevious();
    case kRecordsetMoveFirst: return MoveFirst();
    case kRecordsetMoveLast: return MoveLast();
    case kRecordsetMove: {
      Variant start;
      // A missing count becomes 0, which leaves the position where the start puts it.
      if (FAILED(hr = args.Long(0, 0, number)) || FAILED(hr = args.Copy(args.At(1), start))) return hr;
      return Move(number, start.get());
    }
    case kRecordsetState:
      if (FAILED(hr = get_State(&number))) return hr;
      return ReturnLong(result, number);
    case kRecordsetEof:
    case kRecordsetBof:
      if (FAILED(hr = id == kRecordsetEof ? get_EOF(&flag) : get_BOF(&flag))) return hr;
      return ReturnBool(result, flag != VARIANT_FALSE);
    case kRecordsetRecordCount: {
      ADO_LONGPTR count = 0;
      if (FAILED(hr = get_RecordCount(&count))) return hr;
      return ReturnLong(result, static_cast<long>(count));
    }
    case kRecordsetCursorType: {
      // The cast may produce a value outside the enum; put_CursorType checks the range before
      // storing it. The lock type and cursor location below work in the same way.
      if (IsPut(flags)) return FAILED(hr = putLong(number)) ? hr : put_CursorType(static_cast<CursorTypeEnum>(number));
      CursorTypeEnum v;
      if (FAILED(hr = get_CursorType(&v))) return hr;
      return ReturnLong(result, v);
    }
    case kRecordsetLockType: {
      if (IsPut(flags)) return FAILED(hr = putLong(number)) ? hr : put_LockType(static_cast<LockTypeEnum>(number));
      LockTypeEnum v;
      if (FAILED(hr = get_LockType(&v))) return hr;
      return ReturnLong(result, v);
    }
    case kRecordsetCursorLocation: {
      if (IsPut(flags)) return FAILED(hr = putLong(number)) ? hr : put_CursorLocation(static_cast<CursorLocationEnum>(number));
      CursorLocationEnum v;
      if (FAILED(hr = get_CursorLocation(&v))) return hr;
      return ReturnLong(result, v);
    }
    case kRecordsetCacheSize:
      if (IsPut(flags)) return FAILED(hr = putLong(number)) ? hr : put_CacheSize(number);
      if (FAILED(hr = get_CacheSize(&number))) return hr;
      return ReturnLong(result, number);
    case kRecordsetMaxRecords: {
      if (IsPut(flags)) return FAILED(hr = putLong(number)) ? hr : put_MaxRecords(number);
      ADO_LONGPTR most = 0;
      if (FAILED(hr = get_MaxRecords(&most))) return hr;
      return ReturnLong(result, static_cast<long>(most));
    }
    case kRecordsetAbsolutePosition: {
      if (IsPut(flags)) return FAILED(hr = putLong(number)) ? hr : put_AbsolutePosition(static_cast<PositionEnum_Param>(number));
      PositionEnum_Param v;
      if (FAILED(hr = get_AbsolutePosition(&v))) return hr;
      return ReturnLong(result, static_cast<long>(v));
    }
    case kRecordsetSort: {
      if (IsPut(flags)) {
        Variant v;
        if (!args.PutValue() || FAILED(VariantChangeType(&v, const_cast<VARIANT*>(args.PutValue()), 0, VT_BSTR)))
          return DISP_E_TYPEMISMATCH;
        // The converted text belongs to the local Variant, which must live until put_Sort returns.
        return put_Sort(v.get().bstrVal);
      }
      BSTR text = nullptr;
      if (FAILED(hr = get_Sort(&text))) return hr;
      return ReturnBstr(result, text);
    }
    case kRecordsetSource: {
      if (IsPut(flags)) {
        const VARIANT* v = args.PutValue();
        // Objects are sorted out before the conversion to text, because VariantChangeType would
        // otherwise ask the object for its default value instead of treating it as a command.
        if (v && (v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN)) return putref_Source(v->pdispVal);
        Variant text;
        if (!v || FAILED(VariantChangeType(&text, const_cast<VARIANT*>(v), 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
        return put_Source(text.get().bstrVal);
      }
      Variant value;
      if (FAILED(hr = get_Source(&value))) return hr;
      if (result) {
        VariantClear(result);
        *result = value.get();
        // The caller now owns the text; the local is emptied so that its cleanup does not free it.
        value.get().vt = VT_EMPTY;
      }
      return S_OK;
    }
    case kRecordsetActiveConnection: {
      if (IsPut(flags)) {
        Variant v;
        if (FAILED(hr = args.Copy(args.PutValue(), v))) return hr;
        // No test of the type is needed here, since put_ActiveConnection tells objects, texts and
        // empty values apart itself.
        return put_ActiveConnection(v.get());
      }
      Variant value;
      if (FAILED(hr = get_ActiveConnection(&value))) return hr;
      if (result) {
        VariantClear(result);
        *result = value.get();
        // What passes to the caller here is the reference added by get_ActiveConnection; clearing
        // the local without emptying it would release that reference too early.
        value.get().vt = VT_EMPTY;
      }
      return S_OK;
    }
    case kRecordsetCollect: {
      const VARIANT* index = args.At(0);
      // Collect has no meaning without an index, unlike Fields, which then returns the whole
      // collection.
      if (!index) return DISP_E_PARAMNOTOPTIONAL;
      Variant value;
      if (FAILED(hr = get_Collect(*index, &value))) return hr;
      if (result) {
        VariantClear(result);
        *result = value.get();
        value.get().vt = VT_EMPTY;
      }
      return S_OK;
    }
    case kRecordsetEditMode: {
      EditModeEnum v;
      if (FAILED(hr = get_EditMode(&v))) return hr;
      return ReturnLong(result, v);
    }
    case kRecordsetStatus:
      if (FAILED(hr = get_Status(&number))) return hr;
      return ReturnLong(result, number);
    case kRecordsetSupports:
      // A call without an argument asks for option 0 and so gets true.
      if (FAILED(hr = args.Long(0, 0, number)) || FAILED(hr = Supports(static_cast<CursorOptionEnum>(number), &flag)))
        return hr;
      return ReturnBool(result, flag != VARIANT_FALSE);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace jet
