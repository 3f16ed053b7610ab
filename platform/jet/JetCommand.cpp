// ADODB.Command: a source text run on a connection.
#include "AdoObjects.h"

namespace jet {

// {8F3B6C12-47D9-4A6E-B0C5-2D91E7A35B48}
const IID IID_JetCommandObject = {0x8f3b6c12, 0x47d9, 0x4a6e, {0xb0, 0xc5, 0x2d, 0x91, 0xe7, 0xa3, 0x5b, 0x48}};

namespace {

// DISPID_VALUE is 0, which makes CommandText the default member; the rest count up from 1, so
// kCommandType is 2 and kCancel is 8.
enum : DISPID {
  kCommandText = DISPID_VALUE,
  kActiveConnection = 1,
  kCommandType,
  kCommandTimeout,
  kPrepared,
  kExecute,
  kName,
  kState,
  kCancel,
};
const DispatchName kNames[] = {{L"CommandText", kCommandText}, {L"ActiveConnection", kActiveConnection},
                               {L"CommandType", kCommandType}, {L"CommandTimeout", kCommandTimeout},
                               {L"Prepared", kPrepared},       {L"Execute", kExecute},
                               {L"Name", kName},               {L"State", kState},
                               {L"Cancel", kCancel},           {nullptr, 0}};
}  // namespace

// Tells whether an arbitrary COM object is a JetCommand by asking for the private interface id
// that JetCommand::QueryInterface answers. The reference gained by the query is given back at
// once, so the result is borrowed: it relies on the caller's own reference, and a caller that
// keeps it must call AddRef. Null or a foreign object gives null.
JetCommand* JetCommand::FromUnknown(IUnknown* unknown) {
  if (!unknown) return nullptr;
  void* object = nullptr;
  if (FAILED(unknown->QueryInterface(IID_JetCommandObject, &object)) || !object) return nullptr;
  // QueryInterface stored an _ADOCommand pointer, so the void pointer must go back through that
  // same type before the downcast.
  JetCommand* command = static_cast<JetCommand*>(static_cast<_ADOCommand*>(object));
  command->Release();
  return command;
}

JetCommand::~JetCommand() {
  if (m_connection) m_connection->Release();
}

HRESULT JetCommand::QueryInterface(REFIID iid, void** out) {
  // The private id has to be handled here, because Answers, which lists the public ones, does not
  // include it.
  if (out && IsEqualIID(iid, IID_JetCommandObject)) {
    *out = static_cast<_ADOCommand*>(this);
    AddRef();
    return S_OK;
  }
  return JetObject<_ADOCommand>::QueryInterface(iid, out);
}

bool JetCommand::Answers(REFIID iid) const {
  return IsEqualIID(iid, IID__Command) || IsEqualIID(iid, IID_Command25) || IsEqualIID(iid, IID_Command15) || IsEqualIID(iid, IID__ADO);
}

const DispatchName* JetCommand::Names() const { return kNames; }

HRESULT JetCommand::Fail(HRESULT hr, const std::wstring& description) {
  return ReportError(hr, kSourceCommand, IID__Command, description);
}

HRESULT JetCommand::get_Properties(ADOProperties** out) {
  if (out) *out = nullptr;
  return NotSupported();
}

HRESULT JetCommand::get_ActiveConnection(_ADOConnection** out) {
  if (!out) return E_POINTER;
  *out = m_connection;
  // The caller receives its own reference and must release it; with no connection set, the result
  // is null and still S_OK.
  if (m_connection) m_connection->AddRef();
  return S_OK;
}

// Null detaches the command. A foreign connection is refused before anything changes, so the old
// one stays in place. The new reference is taken before the old one is dropped: assigning the same
// connection again could otherwise destroy it in between.
HRESULT JetCommand::putref_ActiveConnection(_ADOConnection* connection) {
  JetConnection* ours = nullptr;
  if (connection) {
    ours = JetConnection::FromUnknown(connection);
    if (!ours) return Fail(kErrInvalidConnection, L"The connection does not belong to this provider.");
    ours->AddRef();
  }
  if (m_connection) m_connection->Release();
  m_connection = ours;
  return S_OK;
}

// Accepts a Connection object, a connection string, or Empty or Null to detach. A string opens a
// new connection that this command alone holds until someone fetches it through
// get_ActiveConnection; if it fails to open, the previous connection stays in place.
HRESULT JetCommand::put_ActiveConnection(VARIANT connection) {
  // A caller may pass a variant that refers to another variant, so the chain is followed to the
  // real value first.
  VARIANT* con = &connection;
  while (con->vt == (VT_BYREF | VT_VARIANT) && con->pvarVal) con = con->pvarVal;
  if (con->vt == VT_EMPTY || con->vt == VT_NULL) return putref_ActiveConnection(nullptr);
  if (con->vt == VT_DISPATCH || con->vt == VT_UNKNOWN) {
    JetConnection* ours = JetConnection::FromUnknown(con->punkVal);
    if (!ours) return Fail(kErrInvalidConnection, L"The connection does not belong to this provider.");
    return putref_ActiveConnection(ours);
  }
  if (con->vt != VT_BSTR) return Fail(kErrInvalidConnection, L"The connection must be a Connection object or a connection string.");
  JetConnection* opened = new (std::nothrow) JetConnection();
  if (!opened) return E_OUTOFMEMORY;
  HRESULT hr = opened->Open(con->bstrVal, nullptr, nullptr, adOptionUnspecified);
  if (SUCCEEDED(hr)) hr = putref_ActiveConnection(opened);
  // putref_ActiveConnection took its own reference, so this drops the creating one; if Open
  // failed, the command holds nothing of the new object.
  opened->Release();
  return hr;
}

HRESULT JetCommand::get_CommandText(BSTR* out) { return CopyBstr(m_text, out); }

HRESULT JetCommand::put_CommandText(BSTR value) {
  m_text = value ? value : L"";
  return S_OK;
}

HRESULT JetCommand::get_CommandTimeout(LONG* out) {
  if (!out) return E_POINTER;
  *out = m_timeout;
  return S_OK;
}

HRESULT JetCommand::put_CommandTimeout(LONG value) {
  if (value < 0) return Fail(kErrInvalidArgument, L"A time-out cannot be negative.");
  m_timeout = value;
  return S_OK;
}

HRESULT JetCommand::get_Prepared(VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  *out = m_prepared ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT JetCommand::put_Prepared(VARIANT_BOOL value) {
  m_prepared = value != VARIANT_FALSE;
  return S_OK;
}

HRESULT JetCommand::Execute(VARIANT* affected, VARIANT*, long options, _ADORecordset** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!m_connection || !m_connection->Workbook())
    return Fail(kErrInvalidConnection, L"The command has no open connection to run on.");
  if (m_text.empty()) return Fail(kErrInvalidArgument, L"The command has no text to run.");
  // The command type says how the text reads; Execute's options add only the way of running it.
  long kind = m_type;
  // A command type set earlier wins over options. adCmdUnspecified is -1, with every bit set, so
  // masking it would yield all five kinds at once; hence the test. With an unknown type and
  // options 0x12 (adAsyncExecute with adCmdTable), the mask leaves 2 and kind becomes adCmdTable.
  if (kind == adCmdUnknown && options != adCmdUnspecified) {
    long given = options & (adCmdText | adCmdTable | adCmdStoredProc | adCmdFile | adCmdTableDirect);
    if (given) kind = given;
  }
  JetRecordset* recordset = new (std::nothrow) JetRecordset();
  if (!recordset) return E_OUTOFMEMORY;
  // On failure the recordset is released here and affected stays untouched; on success the
  // creating reference passes to the caller through out.
  HRESULT hr = recordset->OpenSource(m_connection, m_text, kind);
  if (FAILED(hr)) {
    recordset->Release();
    return hr;
  }
  if (affected) {
    VariantClear(affected);
    affected->vt = VT_I4;
    affected->lVal = 0;
  }
  *out = recordset;
  return S_OK;
}

HRESULT JetCommand::put_CommandType(CommandTypeEnum value) {
  switch (value) {
    case adCmdUnspecified:
    case adCmdText:
    case adCmdTable:
    case adCmdStoredProc:
    case adCmdUnknown:
    case adCmdFile:
    case adCmdTableDirect:
      // Unspecified is stored as adCmdUnknown, the one value for which Execute looks at its
      // options, so reading the property back gives adCmdUnknown.
      m_type = value == adCmdUnspecified ? adCmdUnknown : value;
      return S_OK;
    default:
      return Fail(kErrInvalidArgument, L"The command type is not one that ADO knows.");
  }
}

HRESULT JetCommand::get_CommandType(CommandTypeEnum* out) {
  if (!out) return E_POINTER;
  *out = m_type;
  return S_OK;
}

HRESULT JetCommand::get_Name(BSTR* out) { return CopyBstr(m_name, out); }

HRESULT JetCommand::put_Name(BSTR value) {
  m_name = value ? value : L"";
  return S_OK;
}

HRESULT JetCommand::get_State(LONG* out) {
  if (!out) return E_POINTER;
  *out = adStateClosed;  // commands run to their end at once
  return S_OK;
}

// Runs one late-bound call by passing it to the matching interface method, so late-bound and
// direct callers meet the same checks. For the writable properties the put flags are tested first,
// and anything else is treated as a read.
HRESULT JetCommand::CallMember(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) {
  HRESULT hr;
  switch (id) {
    case kCommandText:
    case kName: {
      if (IsPut(flags)) {
        Variant v;
        if (!args.PutValue() || FAILED(VariantChangeType(&v, const_cast<VARIANT*>(args.PutValue()), 0, VT_BSTR)))
          return DISP_E_TYPEMISMATCH;
        return id == kCommandText ? put_CommandText(v.get().bstrVal) : put_Name(v.get().bstrVal);
      }
      BSTR text = nullptr;
      if (FAILED(hr = id == kCommandText ? get_CommandText(&text) : get_Name(&text))) return hr;
      return ReturnBstr(result, text);
    }
    case kActiveConnection: {
      if (IsPut(flags)) {
        Variant v;
        // A missing value arrives as VT_ERROR, which put_ActiveConnection turns down with
        // kErrInvalidConnection.
        if (FAILED(hr = args.Copy(args.PutValue(), v))) return hr;
        return put_ActiveConnection(v.get());
      }
      _ADOConnection* connection = nullptr;
      if (FAILED(hr = get_ActiveConnection(&connection))) return hr;
      return ReturnDispatch(result, connection);
    }
    case kCommandType:
    case kCommandTimeout: {
      if (IsPut(flags)) {
        Variant v;
        if (!args.PutValue() || FAILED(VariantChangeType(&v, const_cast<VARIANT*>(args.PutValue()), 0, VT_I4)))
          return DISP_E_TYPEMISMATCH;
        return id == kCommandType ? put_CommandType(static_cast<CommandTypeEnum>(v.get().lVal)) : put_CommandTimeout(v.get().lVal);
      }
      if (id == kCommandType) {
        CommandTypeEnum type;
        if (FAILED(hr = get_CommandType(&type))) return hr;
        return ReturnLong(result, type);
      }
      LONG timeout = 0;
      if (FAILED(hr = get_CommandTimeout(&timeout))) return hr;
      return ReturnLong(result, timeout);
    }
    case kPrepared: {
      if (IsPut(flags)) {
        Variant v;
        if (!args.PutValue() || FAILED(VariantChangeType(&v, const_cast<VARIANT*>(args.PutValue()), 0, VT_BOOL)))
          return DISP_E_TYPEMISMATCH;
        return put_Prepared(v.get().boolVal);
      }
      VARIANT_BOOL prepared;
      if (FAILED(hr = get_Prepared(&prepared))) return hr;
      return ReturnBool(result, prepared != VARIANT_FALSE);
    }
    case kExecute: {
      long options = adCmdUnspecified;
      // Options is the third argument of the call, at index 2; when omitted it is
      // adCmdUnspecified, which leaves the command type in charge.
      if (FAILED(hr = args.Long(2, adCmdUnspecified, options))) return hr;
      _ADORecordset* recordset = nullptr;
      if (FAILED(hr = Execute(nullptr, nullptr, options, &recordset))) return hr;
      return ReturnDispatch(result, recordset);
    }
    case kState: {
      LONG state = 0;
      if (FAILED(hr = get_State(&state))) return hr;
      return ReturnLong(result, state);
    }
    case kCancel:
      return Cancel();
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace jet
