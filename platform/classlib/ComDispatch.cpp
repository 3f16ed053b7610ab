/*
 * Wraps late-bound COM automation so that callers can read properties, set them and call methods
 * by name. Reads, writes and calls go through InvokeByName, which resolves the name to a DISPID,
 * invokes it and records error text for the calling thread. The typed getters build on
 * GetProperty: they fetch a VARIANT, convert it, then clear it. Object getters return a new
 * reference that the caller must release, or null on failure.
 */
#include "ComDispatch.h"

#include <vector>

namespace {

// The last error of each thread, in a fiber-local slot that frees it when
// the thread ends (a thread_local std::wstring's destructor is not safe at
// thread end with this toolchain).
void WINAPI DeleteErrorText(void* text) { delete static_cast<std::wstring*>(text); }

std::wstring& LastErrorText() {
  // The slot index is allocated once and shared, while the string behind it is created on a
  // thread's first use.
  static DWORD slot = FlsAlloc(&DeleteErrorText);
  auto* text = static_cast<std::wstring*>(FlsGetValue(slot));
  if (!text) {
    text = new std::wstring;
    FlsSetValue(slot, text);
  }
  return *text;
}

HRESULT InvokeByName(IDispatch* obj, const wchar_t* name, WORD flags, VARIANT* result, const VARIANT* args,
                     UINT argCount, bool isPut) {
  // Initialized before the argument checks, so the caller holds a valid VARIANT even when
  // E_POINTER is returned. That early return leaves the thread's error text as it was.
  if (result) VariantInit(result);
  if (!obj || !name) return E_POINTER;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = obj->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) {
    LastErrorText() = std::wstring(L"No member ") + name;
    return hr;
  }
  // DISPPARAMS list positional arguments last-first.
  std::vector<VARIANT> reversed(argCount);
  // With three arguments, args[0] lands in reversed[2] and args[2] in reversed[0]. These are
  // shallow copies, so they are not cleared here and the caller still owns the contents.
  for (UINT i = 0; i < argCount; ++i) reversed[argCount - 1 - i] = args[i];
  DISPID putId = DISPID_PROPERTYPUT;
  // A property put must pass its new value as a named argument with the id DISPID_PROPERTYPUT;
  // other calls have no named arguments.
  DISPPARAMS params = {argCount ? reversed.data() : nullptr, isPut ? &putId : nullptr, argCount,
                       isPut ? 1u : 0u};
  EXCEPINFO excep;
  ZeroMemory(&excep, sizeof excep);
  UINT argErr = 0;
  VARIANT local;
  VariantInit(&local);
  // Without a result pointer, any returned value goes into local and is released right after.
  hr = obj->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result ? result : &local, &excep, &argErr);
  VariantClear(&local);
  if (hr == DISP_E_EXCEPTION) {
    // A server may postpone filling in the exception details, so this must run before the
    // description and scode are read.
    if (excep.pfnDeferredFillIn) excep.pfnDeferredFillIn(&excep);
    LastErrorText() = std::wstring(name) + L": " + (excep.bstrDescription ? excep.bstrDescription : L"exception");
    // scode can be a success value when the server reports through wCode instead; E_FAIL then
    // keeps the call a failure.
    if (FAILED(excep.scode)) hr = excep.scode;
    else hr = E_FAIL;
  } else if (FAILED(hr)) {
    LastErrorText() = std::wstring(name) + L": call failed";
  }
  // The caller of Invoke owns these strings. Zeroing excep earlier makes this valid when none were
  // set, since SysFreeString accepts null.
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  // A failed call leaves result empty, which lets the getters return early without clearing it.
  if (FAILED(hr) && result) VariantClear(result);
  return hr;
}

bool ConvertTo(const VARIANT& in, VARTYPE type, VARIANT& out) {
  VariantInit(&out);
  return SUCCEEDED(VariantChangeType(&out, const_cast<VARIANT*>(&in), 0, type));
}

}  // namespace

HRESULT CComDispatch::GetProperty(IDispatch* obj, const wchar_t* name, VARIANT* result, const VARIANT* args,
                                  UINT argCount) {
  return InvokeByName(obj, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, result, args, argCount, false);
}

HRESULT CComDispatch::PutProperty(IDispatch* obj, const wchar_t* name, const VARIANT& value) {
  return InvokeByName(obj, name, DISPATCH_PROPERTYPUT, nullptr, &value, 1, true);
}

HRESULT CComDispatch::CallMethod(IDispatch* obj, const wchar_t* name, VARIANT* result, const VARIANT* args,
                                 UINT argCount) {
  return InvokeByName(obj, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, result, args, argCount, false);
}

// Returns a copy. Successful calls do not reset the text, so it is meaningful only after a failure
// that recorded one.
std::wstring CComDispatch::LastError() { return LastErrorText(); }

bool CComDispatch::VariantToString(const VARIANT& v, std::wstring& out) {
  if (V_VT(&v) == VT_EMPTY || V_VT(&v) == VT_NULL) return false;
  if (V_VT(&v) == VT_BSTR) {
    // A null BSTR counts as an empty string. Taking the length from SysStringLen keeps embedded
    // null characters.
    out.assign(V_BSTR(&v) ? V_BSTR(&v) : L"", V_BSTR(&v) ? SysStringLen(V_BSTR(&v)) : 0);
    return true;
  }
  VARIANT s;
  if (!ConvertTo(v, VT_BSTR, s)) return false;
  out.assign(V_BSTR(&s) ? V_BSTR(&s) : L"", V_BSTR(&s) ? SysStringLen(V_BSTR(&s)) : 0);
  VariantClear(&s);
  return true;
}

bool CComDispatch::GetString(IDispatch* obj, const wchar_t* name, std::wstring& out) {
  VARIANT v;
  if (FAILED(GetProperty(obj, name, &v))) return false;
  bool ok = VariantToString(v, out);
  VariantClear(&v);
  return ok;
}

bool CComDispatch::GetLong(IDispatch* obj, const wchar_t* name, long& out) {
  VARIANT v, c;
  if (FAILED(GetProperty(obj, name, &v))) return false;
  bool ok = ConvertTo(v, VT_I4, c);
  // A VT_I4 value owns no memory, so only v needs clearing. out is untouched on failure.
  if (ok) out = V_I4(&c);
  VariantClear(&v);
  return ok;
}

bool CComDispatch::GetBool(IDispatch* obj, const wchar_t* name, bool& out) {
  VARIANT v, c;
  if (FAILED(GetProperty(obj, name, &v))) return false;
  bool ok = ConvertTo(v, VT_BOOL, c);
  if (ok) out = V_BOOL(&c) != VARIANT_FALSE;
  VariantClear(&v);
  return ok;
}

bool CComDispatch::GetDate(IDispatch* obj, const wchar_t* name, DATE& out) {
  VARIANT v, c;
  if (FAILED(GetProperty(obj, name, &v))) return false;
  bool ok = ConvertTo(v, VT_DATE, c);
  if (ok) out = V_DATE(&c);
  VariantClear(&v);
  return ok;
}

// iid must name an interface derived from IDispatch, because the result is returned as that type.
IDispatch* CComDispatch::Query(IUnknown* obj, REFIID iid) {
  if (!obj) return nullptr;
  IDispatch* out = nullptr;
  if (FAILED(obj->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
  return out;
}

IDispatch* CComDispatch::GetObject(IDispatch* obj, const wchar_t* name, REFIID iid, const VARIANT* args,
                                   UINT argCount) {
  VARIANT v;
  if (FAILED(GetProperty(obj, name, &v, args, argCount))) return nullptr;
  IDispatch* out = nullptr;
  // IDispatch derives from IUnknown, so V_UNKNOWN reads either kind. Query takes its own
  // reference, which outlives the clearing of v.
  if (V_VT(&v) == VT_DISPATCH || V_VT(&v) == VT_UNKNOWN) out = Query(V_UNKNOWN(&v), iid);
  VariantClear(&v);
  return out;
}

IDispatch* CComDispatch::GetItem(IDispatch* collection, long oneBasedIndex, REFIID iid) {
  VARIANT index;
  VariantInit(&index);
  V_VT(&index) = VT_I4;
  V_I4(&index) = oneBasedIndex;
  return GetObject(collection, L"Item", iid, &index, 1);
}

IDispatch* CComDispatch::GetItemByKey(IDispatch* collection, const wchar_t* key, REFIID iid) {
  VARIANT k;
  VariantInit(&k);
  V_VT(&k) = VT_BSTR;
  V_BSTR(&k) = SysAllocString(key ? key : L"");
  IDispatch* out = GetObject(collection, L"Item", iid, &k, 1);
  // Frees the key string, which the invoked call only borrowed.
  VariantClear(&k);
  return out;
}

bool CComDispatch::GetCount(IDispatch* collection, long& out) {
  long n = 0;
  // A negative count is treated as failure, and out changes only on success.
  if (!GetLong(collection, L"Count", n) || n < 0) return false;
  out = n;
  return true;
}
