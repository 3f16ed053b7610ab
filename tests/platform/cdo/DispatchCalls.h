// Late-bound calls for the tests, as a script client would make them.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <string>

namespace cdotest {

// Looks the member up by name and calls it, with args in source order. At most 8 arguments fit.
// The reversed array holds shallow copies, so the caller still owns and clears the originals.
inline HRESULT Invoke(IDispatch* obj, const wchar_t* name, WORD flags, VARIANT* args, UINT count, VARIANT* result) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = obj->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  // Arguments go in reverse order.
  VARIANT reversed[8];
  for (UINT i = 0; i < count; ++i) reversed[i] = args[count - 1 - i];
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params = {reversed, nullptr, count, 0};
  // A property put must pass the new value as the named argument DISPID_PROPERTYPUT.
  if (flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  EXCEPINFO excep = {};
  if (result) VariantInit(result);
  hr = obj->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &excep, nullptr);
  // The caller of Invoke owns these strings; excep starts zeroed and SysFreeString accepts null.
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  return hr;
}

// Allocates a string that the caller must free with VariantClear.
inline VARIANT Text(const std::wstring& s) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
  return v;
}

inline VARIANT Long(long n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

// Borrows d without AddRef, so VariantClear on the result would drop the caller's reference.
inline VARIANT Object(IDispatch* d) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = d;
  return v;
}

inline HRESULT PutText(IDispatch* obj, const wchar_t* name, const std::wstring& value) {
  VARIANT v = Text(value);
  HRESULT hr = Invoke(obj, name, DISPATCH_PROPERTYPUT, &v, 1, nullptr);
  VariantClear(&v);
  return hr;
}

inline std::wstring GetText(IDispatch* obj, const wchar_t* name, HRESULT* status = nullptr) {
  VARIANT r;
  // Both flags together let the member be either a property or a method.
  HRESULT hr = Invoke(obj, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, 0, &r);
  if (status) *status = hr;
  std::wstring out;
  if (SUCCEEDED(hr) && r.vt == VT_BSTR && r.bstrVal) out.assign(r.bstrVal, SysStringLen(r.bstrVal));
  VariantClear(&r);
  return out;
}

// Null covers an unregistered ProgID and a failed creation; otherwise the caller owns the
// reference.
inline IDispatch* Create(const wchar_t* progId) {
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(progId, &clsid))) return nullptr;
  IDispatch* obj = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(&obj))))
    return nullptr;
  return obj;
}

}  // namespace cdotest
