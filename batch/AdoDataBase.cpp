/*
 * Opens a database through ADO's COM objects and hands its field values back as text. CADODataBase
 * owns the connection; CADORecordset takes a reference of its own to it, opens a query, table or
 * stored procedure there, and reads fields of the current row. COM results pass through Check,
 * which turns a failure into a _com_error; where a member catches it, RecordComError stores the
 * code and a report for the caller. The CADODataBase constructor also initializes COM for its
 * thread and the destructor undoes that, so a recordset should be destroyed before its database.
 */
#include "AdoDataBase.h"

#include <charconv>
#include <cmath>
#include <cwctype>

#include "classlib/OleDateTime.h"

namespace {

// The objects are made by ProgID, so that whichever ADO the machine registers is used.
template <class T>
T* CreateAdoObject(const wchar_t* progId, REFIID iid) {
  // Every failure here gives null, not an exception. The constructors store that null, and it
  // surfaces later as E_POINTER when CheckPointer meets it. On success the caller owns one
  // reference.
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(progId, &clsid))) return nullptr;
  IUnknown* unknown = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                              IID_IUnknown, reinterpret_cast<void**>(&unknown))))
    return nullptr;
  T* object = nullptr;
  // OleRun brings a served object into its running state before it is asked for the interface. If
  // QueryInterface fails, object stays null.
  if (SUCCEEDED(OleRun(unknown))) unknown->QueryInterface(iid, reinterpret_cast<void**>(&object));
  // Only the IUnknown reference goes; the one from QueryInterface keeps the object alive.
  unknown->Release();
  return object;
}

// Success codes other than S_OK, such as S_FALSE, pass. The object and iid let the exception pick
// up ADO's own source and description; with a null object it carries the code alone.
void Check(HRESULT hr, IUnknown* object, REFIID iid) {
  if (FAILED(hr)) _com_issue_errorex(hr, object, iid);
}

void CheckPointer(const void* p) {
  if (!p) _com_issue_error(E_POINTER);
}

// Nulling the pointer makes a second call harmless and lets a new object be stored in its place.
template <class T>
void ReleaseInto(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

std::wstring ErrorReport(const wchar_t* className, const _com_error& e) {
  wchar_t code[16];
  // Eight hex digits: E_POINTER prints as 80004003.
  swprintf(code, 16, L"%08lx", static_cast<unsigned long>(e.Error()));
  const wchar_t* meaning = e.ErrorMessage();
  _bstr_t source = e.Source(), description = e.Description();
  std::wstring text = std::wstring(className) + L" Error\n\tCode = " + code + L"\n\tCode meaning = " +
                      (meaning ? meaning : L"") + L"\n\tSource = " +
                      (source.length() ? static_cast<const wchar_t*>(source) : L"") + L"\n\tDescription = " +
                      (description.length() ? static_cast<const wchar_t*>(description) : L"") + L"\n";
  return text;
}

std::wstring Widen(const char* begin, const char* end) { return std::wstring(begin, end); }

// Locale-independent: the point stays a point whatever the user's settings. A whole value reads
// as its digits while they fit the type's significant digits (20 for an 8-byte real).
template <class Real>
std::wstring RealText(Real value) {
  // Ample for both forms: a whole value takes at most a sign and 20 digits, and the shortest form
  // is brief, so the result's error code is not consulted.
  char buffer[400];
  std::to_chars_result r;
  const Real whole = sizeof(Real) >= sizeof(double) ? static_cast<Real>(1e20) : static_cast<Real>(1e18);
  // Fixed form is forced because the shortest form would give 100000 as "1e+05". Fractions such as
  // 0.5 take the other branch, and so do infinities and NaN, which fail these comparisons.
  if (value < whole && value > -whole && value == std::trunc(value))
    r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  else
    r = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating null; r.ptr is the only mark of where the text ends.
  return Widen(buffer, r.ptr);
}

template <class Int>
std::wstring IntText(Int value) {
  char buffer[32];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Widen(buffer, r.ptr);
}

}  // namespace

// ----------------------------------------------------------------------------------------------

CADODataBase::CADODataBase() {
  // S_FALSE, meaning COM was already initialized on this thread, counts as success and also needs
  // its CoUninitialize. A refusal, as when the thread has another threading model, must not be
  // balanced by one.
  m_bComInitialized = SUCCEEDED(CoInitialize(nullptr));
  m_pConnection = CreateAdoObject<_ADOConnection>(L"ADODB.Connection", IID__Connection);
}

CADODataBase::~CADODataBase() {
  // An exception leaving a destructor would end the program, so a failed close is dropped here.
  try {
    Disconnect();
  } catch (const _com_error&) {
  }
  // The connection must be released while COM is still initialized.
  ReleaseInto(m_pConnection);
  if (m_bComInitialized) CoUninitialize();
}

bool CADODataBase::Connect(const std::wstring& connectionString, const std::wstring& user,
                           const std::wstring& password) {
  try {
    CheckPointer(m_pConnection);
    // ADO refuses to open a connection that is already open, so a repeated Connect closes the old
    // one first.
    Disconnect();
    if (!connectionString.empty()) m_strConnection = connectionString;
    if (m_nConnectionTimeout != 0)
      Check(m_pConnection->put_ConnectionTimeout(m_nConnectionTimeout), m_pConnection, IID__Connection);
    _bstr_t text(m_strConnection.c_str()), userText(user.c_str()), passwordText(password.c_str());
    HRESULT hr = m_pConnection->Open(text, userText, passwordText, 0);
    Check(hr, m_pConnection, IID__Connection);
    return hr == S_OK;
  } catch (const _com_error& e) {
    RecordComError(e);
    return false;
  }
}

bool CADODataBase::IsConnected() const {
  if (!m_pConnection) return false;
  // The state is a set of flags, with closed as zero, so a connection that is still connecting
  // also counts as connected.
  LONG state = adStateClosed;
  Check(m_pConnection->get_State(&state), m_pConnection, IID__Connection);
  return state != adStateClosed;
}

void CADODataBase::Disconnect() {
  // Closing a closed connection is an error in ADO, hence the test first.
  if (IsConnected()) Check(m_pConnection->Close(), m_pConnection, IID__Connection);
}

void CADODataBase::RecordComError(const _com_error& e) {
  // A later success does not reset these fields, so they mean something only right after a call
  // has failed.
  m_hrLastError = e.Error();
  _bstr_t description = e.Description();
  m_strErrorDescription = description.length() ? static_cast<const wchar_t*>(description) : L"";
  m_strLastError = L"Connection String = " + m_strConnection + L"\n" + ErrorReport(L"CADODataBase", e);
}

// ----------------------------------------------------------------------------------------------

CADORecordset::CADORecordset(CADODataBase* database) {
  m_pRecordset = CreateAdoObject<_ADORecordset>(L"ADODB.Recordset", IID__Recordset);
  m_pCommand = CreateAdoObject<_ADOCommand>(L"ADODB.Command", IID__Command);
  m_pConnection = database ? database->GetConnection() : nullptr;
  // This reference is balanced in the destructor. Without a database the pointer stays null until
  // OpenSource is given a connection.
  if (m_pConnection) m_pConnection->AddRef();
}

CADORecordset::~CADORecordset() {
  try {
    // Closing comes before the releases, because IsActive asks both the connection and the
    // recordset for their state.
    CloseSource();
  } catch (const _com_error&) {
  }
  ReleaseInto(m_pRecordset);
  ReleaseInto(m_pCommand);
  ReleaseInto(m_pConnection);
}

bool CADORecordset::OpenSource(_ADOConnection* connection, const std::wstring& source, int mode) {
  try {
    CloseSource();
    if (!source.empty()) m_strQuery = source;
    // A connection already held wins; the argument is used only when there is none.
    if (!m_pConnection && connection) {
      m_pConnection = connection;
      m_pConnection->AddRef();
    }
    size_t first = 0;
    while (first < m_strQuery.size() && std::iswspace(m_strQuery[first])) ++first;
    // Leading blanks are cut from the stored text itself, so GetQueryText and the error report
    // show the trimmed query.
    m_strQuery.erase(0, first);
    CheckPointer(m_pRecordset);
    CheckPointer(m_pConnection);
    // Cursor type and location can be set only on a closed recordset, which CloseSource has seen
    // to above.
    Check(m_pRecordset->put_CursorType(adOpenStatic), m_pRecordset, IID__Recordset);
    Check(m_pRecordset->put_CursorLocation(adUseClient), m_pRecordset, IID__Recordset);
    _variant_t query(m_strQuery.c_str());
    // A plain VARIANT, because a _variant_t would release the pointer on leaving the block. This
    // one is not cleared, so the reference count stays as it was.
    VARIANT active;
    VariantInit(&active);
    active.vt = VT_DISPATCH;
    active.pdispVal = m_pConnection;  // borrowed for the call
    switch (mode) {
      case openUnknown:
      case openQuery:
        Check(m_pRecordset->Open(query, active, adOpenStatic, adLockOptimistic, adCmdUnknown), m_pRecordset,
              IID__Recordset);
        break;
      case openTable:
        Check(m_pRecordset->Open(query, active, adOpenKeyset, adLockOptimistic, adCmdTable), m_pRecordset,
              IID__Recordset);
        break;
      case openStoredProc: {
        CheckPointer(m_pCommand);
        Check(m_pCommand->putref_ActiveConnection(m_pConnection), m_pCommand, IID__Command);
        Check(m_pCommand->put_CommandText(_bstr_t(m_strQuery.c_str())), m_pCommand, IID__Command);
        Check(m_pCommand->put_CommandType(adCmdStoredProc), m_pCommand, IID__Command);
        // Execute builds its recordset with the connection's cursor location, not with the one set
        // on m_pRecordset above.
        Check(m_pConnection->put_CursorLocation(adUseClient), m_pConnection, IID__Connection);
        _ADORecordset* result = nullptr;
        Check(m_pCommand->Execute(nullptr, nullptr, adCmdText, &result), m_pCommand, IID__Command);
        // The old recordset goes only once Execute has succeeded. A pointer taken earlier from
        // GetRecordset is stale after this.
        ReleaseInto(m_pRecordset);
        m_pRecordset = result;
        break;
      }
      default:
        // Thrown inside the try block, so an unknown mode is recorded and answered with false.
        _com_issue_error(E_INVALIDARG);
    }
    return m_pRecordset != nullptr;
  } catch (const _com_error& e) {
    RecordComError(e);
    return false;
  }
}

bool CADORecordset::IsActive() const {
  if (!m_pRecordset || !m_pConnection) return false;
  LONG state = adStateClosed;
  // The connection is asked first: once it is closed the recordset counts as inactive, and
  // CloseSource leaves it alone.
  Check(m_pConnection->get_State(&state), m_pConnection, IID__Connection);
  if (state == adStateClosed) return false;
  Check(m_pRecordset->get_State(&state), m_pRecordset, IID__Recordset);
  return state != adStateClosed;
}

void CADORecordset::CloseSource() {
  if (!IsActive()) return;
  if (m_nEditPending) CancelPendingEdit();
  Check(m_pRecordset->put_Sort(_bstr_t(L"")), m_pRecordset, IID__Recordset);
  Check(m_pRecordset->Close(), m_pRecordset, IID__Recordset);
}

void CADORecordset::CancelPendingEdit() {
  CheckPointer(m_pRecordset);
  Check(m_pRecordset->CancelUpdate(), m_pRecordset, IID__Recordset);
  m_nEditPending = 0;
}

bool CADORecordset::ReadFieldDescription(long index, CADOFieldDescription& description) {
  ZeroMemory(&description, sizeof description);
  CheckPointer(m_pRecordset);
  ADOFields* fields = nullptr;
  Check(m_pRecordset->get_Fields(&fields), m_pRecordset, IID__Recordset);
  ADOField* field = nullptr;
  // A numeric key selects the field by position, from 0; ReadFieldText passes a string key to
  // select by name.
  _variant_t key(index);
  HRESULT hr = fields->get_Item(key, &field);
  // Released before the check, since Check may throw and would leak the collection.
  ReleaseInto(fields);
  Check(hr, nullptr, IID_NULL);
  bool fits = true;
  BSTR name = nullptr;
  ADO_LONGPTR defined = 0, actual = 0;
  DataTypeEnum type = adEmpty;
  long attributes = 0;
  VARIANT_BOOL atEnd = VARIANT_TRUE;
  // From here a failure is carried in hr instead of thrown, so that the field is released before
  // Check raises it.
  hr = field->get_Name(&name);
  if (SUCCEEDED(hr)) {
    size_t length = SysStringLen(name);
    // 30 characters less the terminator leave 29. A name of 40 is cut to its first 29, ended by
    // the zeroed block, and the answer is false.
    const size_t room = sizeof description.name / sizeof description.name[0] - 1;
    fits = length <= room;
    wcsncpy(description.name, name ? name : L"", fits ? length : room);
    SysFreeString(name);
    hr = field->get_DefinedSize(&defined);
  }
  if (SUCCEEDED(hr)) hr = field->get_Type(&type);
  if (SUCCEEDED(hr)) hr = field->get_Attributes(&attributes);
  if (SUCCEEDED(hr)) hr = m_pRecordset->get_EOF(&atEnd);
  // The actual size belongs to the current row's value; at the end there is no row and it stays 0.
  if (SUCCEEDED(hr) && atEnd == VARIANT_FALSE) hr = field->get_ActualSize(&actual);
  field->Release();
  Check(hr, nullptr, IID_NULL);
  description.definedSize = static_cast<long>(defined);
  description.type = type;
  description.attributes = attributes;
  description.actualSize = static_cast<long>(actual);
  return fits;
}

bool CADORecordset::ValueToText(const VARIANT& value, std::wstring& text, const std::wstring& dateFormat) {
  switch (value.vt) {
    // Null and empty values succeed with empty text, so a caller cannot tell them from an empty
    // string.
    case VT_EMPTY:
    case VT_NULL: text.clear(); return true;
    case VT_I2: text = IntText(value.iVal); return true;
    case VT_INT: text = IntText(value.intVal); return true;
    // A byte reads as its number: 65 gives "65", not "A".
    case VT_UI1: text = IntText(static_cast<unsigned>(value.bVal)); return true;
    case VT_I4: text = IntText(static_cast<long>(value.lVal)); return true;
    case VT_UI4: text = IntText(static_cast<unsigned long>(value.ulVal)); return true;
    case VT_R4: text = RealText(value.fltVal); return true;
    case VT_R8: text = RealText(value.dblVal); return true;
    // The decimal goes through a double, so digits beyond a double's precision are lost.
    case VT_DECIMAL: {
      double real = 0;
      DECIMAL copy = value.decVal;
      if (FAILED(VarR8FromDec(&copy, &real))) return false;
      text = RealText(real);
      return true;
    }
    case VT_DATE: {
      COleDateTime date(value.date);
      text = static_cast<const wchar_t*>(date.Format(dateFormat.empty() ? L"%Y-%m-%d %H:%M:%S" : dateFormat.c_str()));
      return true;
    }
    // The length comes from the BSTR, so embedded null characters are kept; a null BSTR has length
    // 0.
    case VT_BSTR: text.assign(value.bstrVal ? value.bstrVal : L"", SysStringLen(value.bstrVal)); return true;
    case VT_BOOL: text = value.boolVal ? L"T" : L"F"; return true;
    default: return false;
  }
}

bool CADORecordset::ReadFieldText(const std::wstring& name, std::wstring& text, const std::wstring& dateFormat) {
  try {
    CheckPointer(m_pRecordset);
    ADOFields* fields = nullptr;
    Check(m_pRecordset->get_Fields(&fields), m_pRecordset, IID__Recordset);
    ADOField* field = nullptr;
    _variant_t key(name.c_str());
    HRESULT hr = fields->get_Item(key, &field);
    if (FAILED(hr)) {
      fields->Release();
      _com_issue_errorex(hr, nullptr, IID_NULL);
    }
    // Frees what it holds on leaving the block; ValueToText has copied the text by then.
    _variant_t value;
    hr = field->get_Value(&value);
    field->Release();
    fields->Release();
    Check(hr, nullptr, IID_NULL);
    return ValueToText(value, text, dateFormat);
  } catch (const _com_error& e) {
    RecordComError(e);
    return false;
  }
}

void CADORecordset::RecordComError(const _com_error& e) {
  m_hrLastError = e.Error();
  m_strLastError = L"Query = " + m_strQuery + L"\n" + ErrorReport(L"CADORecordset", e);
}
