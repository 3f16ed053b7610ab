/*
 * Gives a COM object its lifetime and its late-bound member calls; a subclass supplies the member
 * table and InvokeMember. A script host turns a name into an id through GetIDsOfNames, then passes
 * the id to Invoke, which checks it against the same table before handing over to the subclass.
 * The static helpers unpack DISPPARAMS for the subclass, and Fail leaves a code and a text in the
 * object that Invoke turns into an exception.
 */
#include "DispatchObject.h"

namespace cdo {

static volatile long g_moduleCount = 0;
void ModuleAddRef() { InterlockedIncrement(&g_moduleCount); }
void ModuleRelease() { InterlockedDecrement(&g_moduleCount); }
long ModuleCount() { return g_moduleCount; }

DispatchObject::DispatchObject(const DispatchMember* members, size_t memberCount)
    : m_members(members), m_memberCount(memberCount) {
  // The destructor does the matching decrement, so the count covers the object's whole life.
  ModuleAddRef();
}

DispatchObject::~DispatchObject() { ModuleRelease(); }

HRESULT STDMETHODCALLTYPE DispatchObject::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
    *out = static_cast<IDispatch*>(this);
  } else {
    *out = QueryExtraInterface(iid);
  }
  if (!*out) return E_NOINTERFACE;
  // This one AddRef serves both branches, so a QueryExtraInterface override must return its
  // pointer uncounted.
  AddRef();
  return S_OK;
}

ULONG STDMETHODCALLTYPE DispatchObject::AddRef() { return InterlockedIncrement(&m_refCount); }

ULONG STDMETHODCALLTYPE DispatchObject::Release() {
  long left = InterlockedDecrement(&m_refCount);
  if (left == 0) delete this;
  // The object may be deleted by now, so the result comes from the local copy and not from
  // m_refCount.
  return left;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    // Only the member name itself is looked up; named parameters are not supported.
    if (i == 0 && names[0]) ids[0] = FindMember(m_members, m_memberCount, names[0]);
    // With count above 1 the call reports DISP_E_UNKNOWNNAME even when ids[0] received a valid id.
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT STDMETHODCALLTYPE DispatchObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                                 VARIANT* result, EXCEPINFO* excep, UINT* argErr) {
  if (argErr) *argErr = 0;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  if (!params) params = &none;
  bool known = false;
  for (size_t m = 0; m < m_memberCount; ++m) known = known || m_members[m].id == id;
  if (!known) return DISP_E_MEMBERNOTFOUND;
  if (result) VariantInit(result);
  // The failure is kept in the object, so a code left from an earlier call would turn this one
  // into an exception.
  m_failCode = S_OK;
  m_failText.clear();
  HRESULT hr = InvokeMember(id, flags, params, result);
  // A recorded failure outranks whatever InvokeMember returned. Without excep the caller sees only
  // DISP_E_EXCEPTION and the text is dropped.
  if (m_failCode != S_OK) {
    if (excep) {
      // Zeroing also clears pfnDeferredFillIn, a callback the caller would otherwise try to run.
      // The two strings become the caller's to free.
      ZeroMemory(excep, sizeof(*excep));
      excep->scode = m_failCode;
      excep->bstrSource = SysAllocString(L"CDO.Message");
      excep->bstrDescription = SysAllocString(m_failText.c_str());
    }
    return DISP_E_EXCEPTION;
  }
  return hr;
}

DISPID DispatchObject::FindMember(const DispatchMember* members, size_t count, const wchar_t* name) {
  // An ordinal comparison does not depend on the user's language settings; the first match wins.
  for (size_t m = 0; m < count; ++m)
    if (CompareStringOrdinal(name, -1, members[m].name, -1, TRUE) == CSTR_EQUAL) return members[m].id;
  return DISPID_UNKNOWN;
}

VARIANT* DispatchObject::Argument(DISPPARAMS* params, UINT index) {
  UINT positional = params->cArgs - params->cNamedArgs;
  // Named arguments (DISPID_PROPERTYPUT) come first in rgvarg; positional ones follow, last one first.
  if (index >= positional) return nullptr;
  // For f(a, b) rgvarg holds b at 0 and a at 1, so index 0 gives 2 - 1 - 0 = 1, which is a. The
  // pointer leads into the caller's data and must not be cleared.
  VARIANT* v = &params->rgvarg[params->cArgs - 1 - index];
  while (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal) v = v->pvarVal;
  // Automation passes an omitted optional argument in this form, so it counts as not given.
  if (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND) return nullptr;
  return v;
}

VARIANT* DispatchObject::PutValue(DISPPARAMS* params) {
  if (params->cArgs == 0) return nullptr;
  for (UINT i = 0; i < params->cNamedArgs; ++i)
    if (params->rgdispidNamedArgs && params->rgdispidNamedArgs[i] == DISPID_PROPERTYPUT) return &params->rgvarg[i];
  return &params->rgvarg[0];  // callers that pass the value unnamed
}

// Converts into a fresh VARIANT and leaves the caller's value alone; a null v fails. After success
// with VT_BSTR the string must be released with VariantClear.
static bool ConvertTo(VARIANT* v, VARTYPE type, VARIANT& converted) {
  VariantInit(&converted);
  while (v && v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal) v = v->pvarVal;
  return v && SUCCEEDED(VariantChangeType(&converted, v, 0, type));
}

bool DispatchObject::PutValueText(DISPPARAMS* params, std::wstring& text) {
  VARIANT converted;
  if (!ConvertTo(PutValue(params), VT_BSTR, converted)) return false;
  // SysStringLen keeps embedded null characters, and a null BSTR reads as empty text.
  text.assign(converted.bstrVal ? converted.bstrVal : L"", converted.bstrVal ? SysStringLen(converted.bstrVal) : 0);
  VariantClear(&converted);
  return true;
}

bool DispatchObject::PutValueLong(DISPPARAMS* params, long& value) {
  VARIANT converted;
  if (!ConvertTo(PutValue(params), VT_I4, converted)) return false;
  // A VT_I4 owns no memory, so no VariantClear is needed here.
  value = converted.lVal;
  return true;
}

bool DispatchObject::ArgumentText(DISPPARAMS* params, UINT index, std::wstring& text) {
  VARIANT* v = Argument(params, index);
  if (!v) return false;
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, v, 0, VT_BSTR))) return false;
  text.assign(converted.bstrVal ? converted.bstrVal : L"", converted.bstrVal ? SysStringLen(converted.bstrVal) : 0);
  VariantClear(&converted);
  return true;
}

bool DispatchObject::ArgumentLong(DISPPARAMS* params, UINT index, long& value) {
  VARIANT* v = Argument(params, index);
  if (!v) return false;
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, v, 0, VT_I4))) return false;
  value = converted.lVal;
  return true;
}

HRESULT DispatchObject::ReturnText(VARIANT* result, const std::wstring& text) {
  // A caller that ignores the result passes null, which is not an error.
  if (!result) return S_OK;
  result->vt = VT_BSTR;
  result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return result->bstrVal ? S_OK : E_OUTOFMEMORY;
}

// The code must differ from S_OK, because Invoke takes S_OK to mean that nothing failed.
HRESULT DispatchObject::Fail(HRESULT code, const std::wstring& description) {
  m_failCode = code;
  m_failText = description;
  return code;
}

}  // namespace cdo
