// ADODB.Connection: opens a workbook named by a Jet connection string.
#include "AdoObjects.h"
#include "ConnectionString.h"
#include "WorkbookFile.h"

namespace jet {

// {6A8D2F41-3C57-4E0B-9B1D-5E2C7A4F0D31}
const IID IID_JetConnectionObject = {0x6a8d2f41, 0x3c57, 0x4e0b, {0x9b, 0x1d, 0x5e, 0x2c, 0x7a, 0x4f, 0x0d, 0x31}};

namespace {
const wchar_t kConnectionJetProvider[] = L"Microsoft.Jet.OLEDB.4.0";

// ConnectionString sits at DISPID_VALUE, so a late-bound caller that names no member reaches it.
enum : DISPID {
  kConnectionString = DISPID_VALUE,
  kConnectionTimeout = 1,
  kConnectionCommandTimeout,
  kConnectionVersion,
  kConnectionClose,
  kConnectionExecute,
  kConnectionOpen,
  kConnectionCursorLocation,
  kConnectionMode,
  kConnectionProvider,
  kConnectionState,
  kConnectionAttributes,
  kConnectionCancel,
};

// FindDispatchName walks this table until it meets the null name, so that entry must stay last.
const DispatchName kConnectionNames[] = {
    {L"ConnectionString", kConnectionString}, {L"ConnectionTimeout", kConnectionTimeout},
    {L"CommandTimeout", kConnectionCommandTimeout},     {L"Version", kConnectionVersion},
    {L"Close", kConnectionClose},                       {L"Execute", kConnectionExecute},
    {L"Open", kConnectionOpen},                         {L"CursorLocation", kConnectionCursorLocation},
    {L"Mode", kConnectionMode},                         {L"Provider", kConnectionProvider},
    {L"State", kConnectionState},                       {L"Attributes", kConnectionAttributes},
    {L"Cancel", kConnectionCancel},                     {nullptr, 0}};


// "Excel 8.0;HDR=No;IMEX=1": the format first, then options.
bool ReadExtendedProperties(const std::wstring& text, bool& header) {
  // Field names in the first row are the default, and only HDR=No turns them off. For "Excel
  // 8.0;HDR=No;IMEX=1" the first part sets excel, the second clears header and the third matches
  // nothing. Without a recognised Excel format the result is false, whatever the other options
  // say.
  header = true;
  bool excel = false;
  size_t i = 0;
  // The bound includes text.size() so that empty text still gets one pass; end is then text.size()
  // and i moves one past it, which ends the loop.
  while (i <= text.size()) {
    size_t end = text.find(L';', i);
    if (end == std::wstring::npos) end = text.size();
    std::wstring part = Trim(text.substr(i, end - i));
    if (EqualsIgnoreCase(part, L"Excel 8.0") || EqualsIgnoreCase(part, L"Excel 97")) excel = true;
    size_t equals = part.find(L'=');
    if (equals != std::wstring::npos && EqualsIgnoreCase(Trim(part.substr(0, equals)), L"HDR"))
      header = !EqualsIgnoreCase(Trim(part.substr(equals + 1)), L"No");
    i = end + 1;
  }
  return excel;
}
}  // namespace

// Allocates by length, so embedded null characters survive and empty text yields an allocated BSTR
// of length zero. A null result can therefore be reported as lack of memory. The caller frees the
// string.
HRESULT CopyBstr(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Recognises this class through its private interface id and returns a borrowed pointer, since the
// reference from the query is released at once. JetCommand::putref_ActiveConnection adds its own
// before storing the result.
JetConnection* JetConnection::FromUnknown(IUnknown* unknown) {
  if (!unknown) return nullptr;
  void* object = nullptr;
  if (FAILED(unknown->QueryInterface(IID_JetConnectionObject, &object)) || !object) return nullptr;
  JetConnection* connection = static_cast<JetConnection*>(static_cast<_ADOConnection*>(object));
  connection->Release();
  return connection;
}

HRESULT JetConnection::QueryInterface(REFIID iid, void** out) {
  if (out && IsEqualIID(iid, IID_JetConnectionObject)) {
    *out = static_cast<_ADOConnection*>(this);
    AddRef();
    return S_OK;
  }
  return JetObject<_ADOConnection>::QueryInterface(iid, out);
}

bool JetConnection::Answers(REFIID iid) const {
  return IsEqualIID(iid, IID__Connection) || IsEqualIID(iid, IID_Connection15) || IsEqualIID(iid, IID__ADO);
}

const DispatchName* JetConnection::Names() const { return kConnectionNames; }

HRESULT JetConnection::Fail(HRESULT hr, const std::wstring& description) {
  return ReportError(hr, kSourceConnection, IID__Connection, description);
}

HRESULT JetConnection::get_Properties(ADOProperties** out) {
  if (out) *out = nullptr;
  return NotSupported();
}

HRESULT JetConnection::get_ConnectionString(BSTR* out) { return CopyBstr(m_connectionString, out); }

HRESULT JetConnection::put_ConnectionString(BSTR value) {
  // m_workbook doubles as the open flag throughout this class: while it is set, the connection
  // string, connection time-out, mode and provider are locked, whereas the command time-out,
  // cursor location and attributes may still change.
  if (m_workbook) return Fail(kErrObjectOpen, L"The connection string cannot change while the connection is open.");
  m_connectionString = value ? value : L"";
  return S_OK;
}

HRESULT JetConnection::get_CommandTimeout(LONG* out) {
  if (!out) return E_POINTER;
  *out = m_commandTimeout;
  return S_OK;
}

HRESULT JetConnection::put_CommandTimeout(LONG value) {
  if (value < 0) return Fail(kErrInvalidArgument, L"A time-out cannot be negative.");
  m_commandTimeout = value;
  return S_OK;
}

HRESULT JetConnection::get_ConnectionTimeout(LONG* out) {
  if (!out) return E_POINTER;
  *out = m_connectionTimeout;
  return S_OK;
}

HRESULT JetConnection::put_ConnectionTimeout(LONG value) {
  if (value < 0) return Fail(kErrInvalidArgument, L"A time-out cannot be negative.");
  if (m_workbook) return Fail(kErrObjectOpen, L"The time-out cannot change while the connection is open.");
  m_connectionTimeout = value;  // reading a local file does not wait on anything
  return S_OK;
}

HRESULT JetConnection::get_Version(BSTR* out) { return CopyBstr(L"2.8", out); }

HRESULT JetConnection::Close() {
  // Closing twice is an error, not a no-op. The workbook is shared, so the reset below drops just
  // this connection's hold on it; the connection string is kept, and Open can be called again
  // without one.
  if (!m_workbook) return Fail(kErrObjectClosed, L"The connection is already closed.");
  m_workbook.reset();  // open recordsets keep the tables they read
  return S_OK;
}

// Checks the provider, format and path before any file is read, then loads the workbook.
// m_workbook is set last, so a failure at any step leaves the connection closed, though a string
// passed in has by then replaced the stored one. The user, password and options arguments are not
// used.
HRESULT JetConnection::Open(BSTR connectionString, BSTR, BSTR, long) {
  if (m_workbook) return Fail(kErrObjectOpen, L"The connection is already open.");
  // A null or empty argument means the string set earlier through put_ConnectionString or by a
  // previous Open.
  if (connectionString && *connectionString) m_connectionString = connectionString;
  ConnectionString parsed(m_connectionString);
  std::wstring provider = parsed.Get(L"Provider");
  if (provider.empty())
    return Fail(kErrProviderNotFound, L"The connection string names no provider; Excel workbooks are read by Provider=" +
                                          std::wstring(kConnectionJetProvider) + L".");
  if (!EqualsIgnoreCase(provider, kConnectionJetProvider))
    return Fail(kErrProviderNotFound, L"The provider '" + provider + L"' is not installed.");
  bool header = true;
  // The quotes around the value matter: from Extended Properties="Excel 8.0;HDR=No" the parser
  // returns the whole inner text, and header becomes false. Without the quotes it returns just
  // "Excel 8.0", HDR becomes a separate key that is not read here, and header stays true.
  if (!ReadExtendedProperties(parsed.Get(L"Extended Properties"), header))
    return ReportError(kErrProvider, kSourceProvider, IID__Connection,
                       L"Only Excel 97-2003 workbooks can be opened: the connection string needs "
                       L"Extended Properties=Excel 8.0.");
  std::wstring path = parsed.Get(L"Data Source");
  if (path.empty())
    return ReportError(kErrProvider, kSourceProvider, IID__Connection, L"The connection string names no Data Source.");

  std::vector<uint8_t> stream;
  std::wstring message;
  if (!ReadWorkbookStream(path, stream, message)) return ReportError(kErrProvider, kSourceProvider, IID__Connection, message);
  // The workbook is filled through a local pointer, so one that fails to load is discarded with it
  // and m_workbook never refers to a half-read one.
  auto workbook = std::make_shared<WorkbookData>();
  workbook->path = path;
  workbook->firstRowHasNames = header;
  if (!workbook->biff.Load(stream.data(), stream.size()))
    return ReportError(kErrProvider, kSourceProvider, IID__Connection,
                       L"The workbook '" + path + L"' cannot be read: " + Widen(workbook->biff.ErrorText()) + L".");
  m_provider = provider;
  m_workbook = std::move(workbook);
  return S_OK;
}

// Runs the text through a new recordset. The result is cleared before the other checks, so it is
// null after a failure. The recordset's creating reference goes to the caller on success and is
// released here when OpenSource fails.
HRESULT JetConnection::Execute(BSTR text, VARIANT* affected, long options, _ADORecordset** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!m_workbook) return Fail(kErrObjectClosed, L"The operation is not allowed when the connection is closed.");
  JetRecordset* recordset = new (std::nothrow) JetRecordset();
  if (!recordset) return E_OUTOFMEMORY;
  HRESULT hr = recordset->OpenSource(this, text ? text : L"", options);
  if (FAILED(hr)) {
    recordset->Release();
    return hr;
  }
  // The count is optional. Whatever the variant held is freed first, so the caller must pass an
  // initialised one.
  if (affected) {
    VariantClear(affected);
    affected->vt = VT_I4;
    affected->lVal = 0;  // a query changes no rows
  }
  *out = recordset;
  return S_OK;
}

HRESULT JetConnection::get_Attributes(long* out) {
  if (!out) return E_POINTER;
  *out = m_attributes;
  return S_OK;
}

HRESULT JetConnection::put_Attributes(long value) {
  m_attributes = value;
  return S_OK;
}

HRESULT JetConnection::get_CursorLocation(CursorLocationEnum* out) {
  if (!out) return E_POINTER;
  *out = m_cursorLocation;
  return S_OK;
}

HRESULT JetConnection::put_CursorLocation(CursorLocationEnum value) {
  if (value != adUseServer && value != adUseClient && value != adUseNone)
    return Fail(kErrInvalidArgument, L"The cursor location is not one that ADO knows.");
  m_cursorLocation = value;
  return S_OK;
}

HRESULT JetConnection::get_Mode(ConnectModeEnum* out) {
  if (!out) return E_POINTER;
  *out = m_mode;
  return S_OK;
}

HRESULT JetConnection::put_Mode(ConnectModeEnum value) {
  if (m_workbook) return Fail(kErrObjectOpen, L"The mode cannot change while the connection is open.");
  m_mode = value;
  return S_OK;
}

HRESULT JetConnection::get_Provider(BSTR* out) { return CopyBstr(m_provider, out); }

HRESULT JetConnection::put_Provider(BSTR value) {
  if (m_workbook) return Fail(kErrObjectOpen, L"The provider cannot change while the connection is open.");
  m_provider = value ? value : L"";
  return S_OK;
}

// The state is derived from m_workbook and not stored, so it cannot drift from what Open and Close
// did.
HRESULT JetConnection::get_State(LONG* out) {
  if (!out) return E_POINTER;
  *out = m_workbook ? adStateOpen : adStateClosed;
  return S_OK;
}

// Maps a late-bound call onto the interface methods above. Properties are grouped by value type:
// the writable text ones share one conversion to BSTR, and the writable numeric ones share a
// conversion to VT_I4.
HRESULT JetConnection::CallMember(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) {
  HRESULT hr;
  long number = 0;
  switch (id) {
    case kConnectionString:
    case kConnectionProvider: {
      if (IsPut(flags)) {
        Variant value;
        if (!args.PutValue() || FAILED(VariantChangeType(&value, const_cast<VARIANT*>(args.PutValue()), 0, VT_BSTR)))
          return DISP_E_TYPEMISMATCH;
        return id == kConnectionString ? put_ConnectionString(value.get().bstrVal) : put_Provider(value.get().bstrVal);
      }
      BSTR text = nullptr;
      if (FAILED(hr = id == kConnectionString ? get_ConnectionString(&text) : get_Provider(&text))) return hr;
      return ReturnBstr(result, text);
    }
    case kConnectionTimeout:
    case kConnectionCommandTimeout:
    case kConnectionCursorLocation:
    case kConnectionMode:
    case kConnectionAttributes: {
      if (IsPut(flags)) {
        Variant value;
        if (!args.PutValue() || FAILED(VariantChangeType(&value, const_cast<VARIANT*>(args.PutValue()), 0, VT_I4)))
          return DISP_E_TYPEMISMATCH;
        long v = value.get().lVal;
        switch (id) {
          case kConnectionTimeout: return put_ConnectionTimeout(v);
          case kConnectionCommandTimeout: return put_CommandTimeout(v);
          case kConnectionCursorLocation: return put_CursorLocation(static_cast<CursorLocationEnum>(v));
          case kConnectionMode: return put_Mode(static_cast<ConnectModeEnum>(v));
          // The outer cases admit five ids and four are named here, so the default can only be
          // kConnectionAttributes; an id added to the outer list needs its own case here and in
          // the read switch below.
          default: return put_Attributes(v);
        }
      }
      switch (id) {
        case kConnectionTimeout: hr = get_ConnectionTimeout(&number); break;
        case kConnectionCommandTimeout: hr = get_CommandTimeout(&number); break;
        case kConnectionCursorLocation: {
          CursorLocationEnum v;
          hr = get_CursorLocation(&v);
          number = v;
          break;
        }
        case kConnectionMode: {
          ConnectModeEnum v;
          hr = get_Mode(&v);
          number = v;
          break;
        }
        default: hr = get_Attributes(&number); break;
      }
      return FAILED(hr) ? hr : ReturnLong(result, number);
    }
    case kConnectionState:
      if (FAILED(hr = get_State(&number))) return hr;
      return ReturnLong(result, number);
    case kConnectionVersion: {
      BSTR text = nullptr;
      if (FAILED(hr = get_Version(&text))) return hr;
      return ReturnBstr(result, text);
    }
    case kConnectionClose:
      return Close();
    case kConnectionCancel:
      return Cancel();
    case kConnectionOpen: {
      Variant text, user, password;
      // Omitted strings arrive empty, so a call with no arguments passes an empty connection
      // string and Open falls back on the stored one. The three holders own the strings and must
      // outlive the call to Open.
      if (FAILED(hr = args.String(0, text)) || FAILED(hr = args.String(1, user)) ||
          FAILED(hr = args.String(2, password)) || FAILED(hr = args.Long(3, adOptionUnspecified, number)))
        return hr;
      return Open(text.get().bstrVal, user.get().bstrVal, password.get().bstrVal, number);
    }
    case kConnectionExecute: {
      Variant text;
      // The text is argument 0 and the options are argument 2, as in the method's signature;
      // omitted options become adCmdUnspecified.
      if (FAILED(hr = args.String(0, text)) || FAILED(hr = args.Long(2, adCmdUnspecified, number))) return hr;
      _ADORecordset* recordset = nullptr;
      if (FAILED(hr = Execute(text.get().bstrVal, nullptr, number, &recordset))) return hr;
      return ReturnDispatch(result, recordset);
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace jet
