/*
 * Creates automation objects for COM clients, describes and registers their classes, and turns
 * failures into COM error objects. A factory adds itself to its server on construction and reads
 * its coclass's type information on first need; names, ProgID, interface id and dispatch
 * information all come from that one load, so registration and error reporting depend on it.
 * Objects and factories keep the module loaded through the server's counters. Late-bound calls go
 * through InvokeThroughTypeInfo, which fills in omitted optional arguments, and then
 * DispatchResult, which repacks a method's failure for the caller.
 */
#include "ComObj.h"

#include <oleauto.h>

#include <vector>

#include "ComServ.h"

namespace vcl {

namespace {

// The braced text form takes 38 characters and a terminator, so 64 is ample; if the conversion
// failed, the zeroed buffer would give an empty string.
std::wstring GuidText(const GUID& guid) {
  wchar_t text[64] = {};
  StringFromGUID2(guid, text, 64);
  return text;
}

// Creates the key, with any missing parents, and writes one string value; a null name writes the
// key's default value.
bool SetKeyValue(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY h = nullptr;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The size is in bytes and includes the terminator: "1.0" is stored as (3 + 1) * 2 = 8 bytes.
  LONG rc = RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(h);
  return rc == ERROR_SUCCESS;
}

}  // namespace

// ---- factory

TAutoObjectFactory::TAutoObjectFactory(TComServer& server, TAutoObjectCreator creator, const CLSID& classId,
                                       TClassInstancing instancing, TThreadingModel threading)
    : m_server(server), m_creator(creator), m_classId(classId), m_instancing(instancing), m_threading(threading) {
  // The server keeps this bare pointer, so the factory has to outlive every lookup made through
  // the server.
  server.AddFactory(this);
}

HRESULT TAutoObjectFactory::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

// There is no count per factory: the number returned covers all factories of the server, and
// Release never deletes the factory.
ULONG TAutoObjectFactory::AddRef() { return static_cast<ULONG>(m_server.CountFactory(true)); }

ULONG TAutoObjectFactory::Release() { return static_cast<ULONG>(m_server.CountFactory(false)); }

HRESULT TAutoObjectFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  TAutoObjectBase* object = nullptr;
  std::wstring failure;
  // Exceptions must not cross the COM boundary, so those caught here become a message for the
  // error object. bad_alloc has to come before std::exception, its base class, or its handler
  // would never run.
  try {
    object = m_creator(*this);
  } catch (const EOleError& e) {
    failure = e.Message();
  } catch (const std::bad_alloc&) {
    failure = L"Out of memory";
  } catch (const std::exception& e) {
    failure = AnsiToWide(e.what());
  }
  // A creator that returns null without raising is treated as a failure too, with a general
  // message.
  if (!object) {
    if (failure.empty()) failure = L"The object could not be created";
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
      create->SetDescription(const_cast<wchar_t*>(failure.c_str()));
      std::wstring progId = ProgID();
      create->SetSource(const_cast<wchar_t*>(progId.c_str()));
      create->SetGUID(IID_IClassFactory);
      IErrorInfo* info = nullptr;
      if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
        // SetErrorInfo takes its own reference for the thread, so both local references are
        // released afterwards.
        SetErrorInfo(0, info);
        info->Release();
      }
      create->Release();
    }
    if (ShowErrors) MessageBoxW(nullptr, failure.c_str(), L"VUV Error", MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
    return E_UNEXPECTED;
  }
  // The object arrives with one reference. A successful query raises it to 2 and the Release
  // brings it back to 1, now the client's; if the interface is not supported, the Release takes it
  // to 0, which destroys the object.
  IUnknown* unknown = object->ControllingUnknown();
  HRESULT hr = unknown->QueryInterface(iid, out);
  unknown->Release();
  return hr;
}

// Locks share the live object counter, so each lock needs its matching unlock before the module
// can report itself unloadable.
HRESULT TAutoObjectFactory::LockServer(BOOL lock) {
  m_server.CountObject(lock != FALSE);
  return S_OK;
}

void TAutoObjectFactory::LoadTypeInfo() {
  if (m_typeLoaded) return;
  // Set before the work, so there is a single attempt: after a failure the names stay empty and
  // the type information pointers stay null.
  m_typeLoaded = true;
  ITypeLib* lib = m_server.TypeLib();
  if (!lib) return;
  ITypeInfo* coclass = nullptr;
  if (FAILED(lib->GetTypeInfoOfGuid(m_classId, &coclass))) return;
  BSTR name = nullptr, doc = nullptr;
  if (SUCCEEDED(coclass->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, nullptr))) {
    if (name) m_className = name;
    if (doc) m_description = doc;
  }
  SysFreeString(name);
  SysFreeString(doc);
  // The default interface is the implemented type marked default (or the first).
  TYPEATTR* attr = nullptr;
  if (SUCCEEDED(coclass->GetTypeAttr(&attr))) {
    UINT count = attr->cImplTypes;
    coclass->ReleaseTypeAttr(attr);
    // Falls back to the first implemented type, or -1 when there is none. A default that is also a
    // source is an outgoing event interface, which the object calls instead of implementing, so it
    // is passed over: with type 0 as default source and type 1 as plain default, 1 is chosen.
    int chosen = count > 0 ? 0 : -1;
    for (UINT i = 0; i < count; ++i) {
      INT flags = 0;
      if (SUCCEEDED(coclass->GetImplTypeFlags(i, &flags)) && (flags & IMPLTYPEFLAG_FDEFAULT) &&
          !(flags & IMPLTYPEFLAG_FSOURCE)) {
        chosen = static_cast<int>(i);
        break;
      }
    }
    HREFTYPE ref = 0;
    ITypeInfo* intf = nullptr;
    if (chosen >= 0 && SUCCEEDED(coclass->GetRefTypeOfImplType(static_cast<UINT>(chosen), &ref)) &&
        SUCCEEDED(coclass->GetRefTypeInfo(ref, &intf))) {
      TYPEATTR* ia = nullptr;
      if (SUCCEEDED(intf->GetTypeAttr(&ia))) {
        m_dispIid = ia->guid;
        bool isDual = ia->typekind == TKIND_DISPATCH && (ia->wTypeFlags & TYPEFLAG_FDUAL);
        intf->ReleaseTypeAttr(ia);
        // For a dual interface, Invoke goes through the vtable side.
        HREFTYPE vtRef = 0;
        ITypeInfo* vt = nullptr;
        // Index -1 is the type library convention for reaching the other half of a dual interface,
        // here from the dispatch side to the vtable side.
        if (isDual && SUCCEEDED(intf->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtRef)) &&
            SUCCEEDED(intf->GetRefTypeInfo(vtRef, &vt))) {
          m_invokeTypeInfo = vt;
        }
      }
      m_dispTypeInfo = intf;
      // Without a vtable side both members point to the same type information, and the extra
      // AddRef gives each its own reference.
      if (!m_invokeTypeInfo) {
        intf->AddRef();
        m_invokeTypeInfo = intf;
      }
    }
  }
  coclass->Release();
}

std::wstring TAutoObjectFactory::ClassName() {
  LoadTypeInfo();
  return m_className;
}

std::wstring TAutoObjectFactory::Description() {
  LoadTypeInfo();
  return m_description;
}

// Joins library and class name, so library Lib and class Doc give Lib.Doc. It is empty when either
// name is missing, and the registry code then skips the ProgID keys.
std::wstring TAutoObjectFactory::ProgID() {
  std::wstring server = m_server.ServerName();
  std::wstring name = ClassName();
  if (server.empty() || name.empty()) return std::wstring();
  return server + L"." + name;
}

IID TAutoObjectFactory::DispIntfIID() {
  LoadTypeInfo();
  return m_dispIid;
}

ITypeInfo* TAutoObjectFactory::DispTypeInfo() {
  LoadTypeInfo();
  return m_dispTypeInfo;
}

ITypeInfo* TAutoObjectFactory::InvokeTypeInfo() {
  LoadTypeInfo();
  return m_invokeTypeInfo;
}

// The prefix places the same key layout under either root. Writing stops at the first failure, and
// keys already written stay.
bool TAutoObjectFactory::WriteClassKeys(HKEY root, const std::wstring& prefix, const std::wstring& serverPath) {
  std::wstring clsid = GuidText(m_classId);
  std::wstring progId = ProgID();
  std::wstring desc = Description();
  std::wstring classKey = prefix + L"CLSID\\" + clsid;
  // Indexed by TThreadingModel, so the order must follow that enum: tmBoth is 3 and gives "Both".
  // The entry for tmSingle is not read, because that model is registered by leaving the value out.
  static const wchar_t* const kModels[] = {L"", L"Apartment", L"Free", L"Both"};
  wchar_t version[32] = L"1.0";
  std::wstring libId;
  if (ITypeLib* lib = m_server.TypeLib()) {
    TLIBATTR* attr = nullptr;
    if (SUCCEEDED(lib->GetLibAttr(&attr))) {
      wsprintfW(version, L"%d.%d", attr->wMajorVerNum, attr->wMinorVerNum);
      libId = GuidText(attr->guid);
      lib->ReleaseTLibAttr(attr);
    }
  }
  bool ok = SetKeyValue(root, classKey, nullptr, desc) &&
            SetKeyValue(root, classKey + L"\\InprocServer32", nullptr, serverPath);
  if (ok && m_threading != tmSingle) {
    ok = SetKeyValue(root, classKey + L"\\InprocServer32", L"ThreadingModel", kModels[m_threading]);
  }
  // ProgID and class id are linked in both directions, so either can be looked up from the other.
  if (ok && !progId.empty()) {
    ok = SetKeyValue(root, prefix + progId, nullptr, desc) &&
         SetKeyValue(root, prefix + progId + L"\\Clsid", nullptr, clsid) &&
         SetKeyValue(root, classKey + L"\\ProgID", nullptr, progId);
  }
  if (ok) ok = SetKeyValue(root, classKey + L"\\Version", nullptr, version);
  if (ok && !libId.empty()) ok = SetKeyValue(root, classKey + L"\\TypeLib", nullptr, libId);
  return ok;
}

void TAutoObjectFactory::DeleteClassKeys(HKEY root, const std::wstring& prefix) {
  std::wstring progId = ProgID();
  RegDeleteTreeW(root, (prefix + L"CLSID\\" + GuidText(m_classId)).c_str());
  // With an empty ProgID the user prefix alone would name the whole Software\Classes key, so this
  // check must stay.
  if (!progId.empty()) RegDeleteTreeW(root, (prefix + progId).c_str());
}

void TAutoObjectFactory::UpdateRegistry(bool doRegister) {
  static const wchar_t kUserClasses[] = L"Software\\Classes\\";
  // Registration may have landed under either root, so both are cleared; keys that do not exist
  // are ignored.
  if (!doRegister) {
    DeleteClassKeys(HKEY_CLASSES_ROOT, L"");
    DeleteClassKeys(HKEY_CURRENT_USER, kUserClasses);
    return;
  }
  std::wstring path = m_server.ModuleFileName();
  // A path with spaces is replaced by its short form when one can be obtained and fits the buffer;
  // otherwise the long path is kept.
  if (path.find(L' ') != std::wstring::npos) {
    wchar_t shortPath[MAX_PATH + 1] = {};
    DWORD n = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
    if (n > 0 && n < MAX_PATH) path = shortPath;
  }
  if (WriteClassKeys(HKEY_CLASSES_ROOT, L"", path)) return;
  if (!WriteClassKeys(HKEY_CURRENT_USER, kUserClasses, path)) {
    throw EOleError(L"Could not write the registry keys of class " + ClassName());
  }
}

// ---- objects

TAutoObjectBase::TAutoObjectBase(TAutoObjectFactory& factory, bool counted) : m_factory(factory), m_counted(counted) {
  // The flag is kept so that the destructor undoes exactly what was counted here; an uncounted
  // object does not hold the module in memory.
  if (m_counted) m_factory.Server().CountObject(true);
}

TAutoObjectBase::~TAutoObjectBase() {
  if (m_counted) m_factory.Server().CountObject(false);
}

HRESULT TAutoObjectBase::SafeCallException(const std::wstring& message, HRESULT code) {
  ICreateErrorInfo* create = nullptr;
  if (SUCCEEDED(CreateErrorInfo(&create))) {
    std::wstring source = m_factory.ProgID();
    create->SetDescription(const_cast<wchar_t*>(message.c_str()));
    create->SetSource(const_cast<wchar_t*>(source.c_str()));
    // Matches InterfaceSupportsErrorInfo, which answers S_OK for the default interface.
    create->SetGUID(m_factory.DispIntfIID());
    create->SetHelpContext(0);
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
      SetErrorInfo(0, info);
      info->Release();
    }
    create->Release();
  }
  // A success code here would make the failed call look successful, so S_OK becomes E_UNEXPECTED
  // while E_ACCESSDENIED passes through.
  return FAILED(code) ? code : E_UNEXPECTED;
}

HRESULT DispatchResult(HRESULT hr, EXCEPINFO* excep) {
  // Errors of the dispatch facility, such as a wrong argument count, describe the call itself and
  // go back unchanged. E_FAIL from the method, by contrast, is moved to scode and answered as
  // DISP_E_EXCEPTION.
  if (SUCCEEDED(hr) || hr == DISP_E_EXCEPTION || HRESULT_FACILITY(hr) == FACILITY_DISPATCH || !excep) return hr;
  // The method itself failed: hand its error object to the late-bound caller.
  ZeroMemory(excep, sizeof(*excep));
  excep->scode = hr;
  IErrorInfo* info = nullptr;
  // Fetching the error object also clears it from the thread. If there is none, the strings stay
  // null from the zeroing above.
  if (GetErrorInfo(0, &info) == S_OK && info) {
    info->GetSource(&excep->bstrSource);
    info->GetDescription(&excep->bstrDescription);
    info->GetHelpFile(&excep->bstrHelpFile);
    info->GetHelpContext(&excep->dwHelpContext);
    info->Release();
  }
  return DISP_E_EXCEPTION;
}

HRESULT InvokeThroughTypeInfo(ITypeInfo* info, void* object, DISPID id, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* excep, UINT* argErr) {
  // Omitted trailing parameters can be told from the argument count only when all arguments are
  // positional, so named arguments and property-only calls go straight through.
  if (!params || params->cNamedArgs != 0 || !(flags & DISPATCH_METHOD)) {
    return info->Invoke(object, id, flags, params, result, excep, argErr);
  }
  TYPEATTR* attr = nullptr;
  if (FAILED(info->GetTypeAttr(&attr))) return info->Invoke(object, id, flags, params, result, excep, argErr);
  const UINT funcCount = attr->cFuncs;
  info->ReleaseTypeAttr(attr);
  std::vector<VARIANT> fillers;  // for the omitted trailing parameters, the last parameter first
  for (UINT i = 0; i < funcCount; ++i) {
    FUNCDESC* func = nullptr;
    if (FAILED(info->GetFuncDesc(i, &func))) continue;
    const bool match = func->memid == id && func->invkind == INVOKE_FUNC;
    if (match) {
      UINT count = static_cast<UINT>(func->cParams);
      // The return value parameter is not among the caller's arguments, so it must not count as
      // omitted.
      if (count > 0 && (func->lprgelemdescParam[count - 1].paramdesc.wParamFlags & PARAMFLAG_FRETVAL)) --count;
      // Walks back from the last parameter to the first omitted one. With three parameters and one
      // argument, p takes 2 and then 1; with nothing omitted the body does not run.
      for (UINT p = count; p-- > params->cArgs;) {
        const ELEMDESC& e = func->lprgelemdescParam[p];
        const USHORT pflags = e.paramdesc.wParamFlags;
        // A required parameter is missing, so the call is passed on as it came and Invoke judges
        // it.
        if (!(pflags & PARAMFLAG_FOPT)) {
          fillers.clear();
          break;
        }
        VARIANT v;
        VariantInit(&v);
        if ((pflags & PARAMFLAG_FHASDEFAULT) && e.paramdesc.pparamdescex) {
          // The default is copied because the original belongs to the function description, which
          // is released below.
          VariantCopy(&v, &e.paramdesc.pparamdescex->varDefaultValue);
        } else if (e.tdesc.vt == VT_VARIANT) {
          V_VT(&v) = VT_ERROR;
          V_ERROR(&v) = DISP_E_PARAMNOTFOUND;
        } else if (e.tdesc.vt == VT_PTR || e.tdesc.vt == VT_DISPATCH || e.tdesc.vt == VT_UNKNOWN) {
          V_VT(&v) = VT_DISPATCH;
          V_DISPATCH(&v) = nullptr;
        } else {
          V_VT(&v) = VT_I4;
          V_I4(&v) = 0;
        }
        fillers.push_back(v);
      }
    }
    info->ReleaseFuncDesc(func);
    if (match) break;
  }
  if (fillers.empty()) return info->Invoke(object, id, flags, params, result, excep, argErr);
  // Arguments run last to first: the fillers go ahead of the given ones.
  std::vector<VARIANT> args(fillers);
  // For f(a, b, c) called with a alone, the fillers are {c, b} and the list becomes {c, b, a}. The
  // caller's entries are copied bitwise and still belong to the caller, so only the fillers are
  // cleared after the call.
  args.insert(args.end(), params->rgvarg, params->rgvarg + params->cArgs);
  DISPPARAMS full = {args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  HRESULT hr = info->Invoke(object, id, flags, &full, result, excep, argErr);
  for (VARIANT& v : fillers) VariantClear(&v);
  return hr;
}

}  // namespace vcl
