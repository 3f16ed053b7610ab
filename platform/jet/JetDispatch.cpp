/*
 * Unpacks the arguments of late-bound calls and packs results and failures into the form that
 * IDispatch::Invoke uses. FindDispatchName turns a member name into an id; CallMember in the ADO
 * objects then reads its arguments through DispArgs and hands its value to one of the Return
 * functions. ExceptionFromErrorInfo turns a failed HRESULT into an exception record, using the
 * error object of the calling thread.
 */
#include "JetDispatch.h"

namespace jet {

const VARIANT* DispArgs::At(size_t i) const {
  if (!m_params) return nullptr;
  size_t positional = m_params->cArgs - m_params->cNamedArgs;
  if (i >= positional) return nullptr;
  // rgvarg holds the arguments last to first, with named ones at the front. With cArgs 3 and one
  // named, argument 0 is rgvarg[2], argument 1 is rgvarg[1], and argument 2 counts as absent.
  const VARIANT* v = &m_params->rgvarg[m_params->cArgs - 1 - i];
  while (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
  // Automation marks a skipped optional argument with this error value.
  if (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND) return nullptr;
  return v;
}

const VARIANT* DispArgs::PutValue() const {
  if (!m_params) return nullptr;
  for (UINT i = 0; i < m_params->cNamedArgs; ++i) {
    if (m_params->rgdispidNamedArgs[i] == DISPID_PROPERTYPUT) {
      const VARIANT* v = &m_params->rgvarg[i];
      while (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
      return v;
    }
  }
  return m_params->cArgs > 0 ? &m_params->rgvarg[0] : nullptr;
}

HRESULT DispArgs::Long(size_t i, long fallback, long& out) const {
  const VARIANT* v = At(i);
  if (!v) {
    out = fallback;
    return S_OK;
  }
  Variant converted;
  HRESULT hr = VariantChangeType(&converted, const_cast<VARIANT*>(v), 0, VT_I4);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  out = converted.get().lVal;
  return S_OK;
}

HRESULT DispArgs::String(size_t i, Variant& holder) const {
  const VARIANT* v = At(i);
  if (!v) {
    // The fields are set without clearing, so holder must be freshly initialised.
    holder.get().vt = VT_BSTR;
    holder.get().bstrVal = SysAllocString(L"");
    return holder.get().bstrVal ? S_OK : E_OUTOFMEMORY;
  }
  return SUCCEEDED(VariantChangeType(&holder, const_cast<VARIANT*>(v), 0, VT_BSTR)) ? S_OK : DISP_E_TYPEMISMATCH;
}

HRESULT DispArgs::Copy(const VARIANT* value, Variant& holder) const {
  if (!value) {
    holder.get().vt = VT_ERROR;
    holder.get().scode = DISP_E_PARAMNOTFOUND;
    return S_OK;
  }
  return VariantCopy(&holder, const_cast<VARIANT*>(value));
}

DISPID FindDispatchName(const DispatchName* names, const wchar_t* name) {
  if (!name) return DISPID_UNKNOWN;
  for (const DispatchName* n = names; n->name; ++n) {
    if (CompareStringOrdinal(n->name, -1, name, -1, TRUE) == CSTR_EQUAL) return n->id;
  }
  return DISPID_UNKNOWN;
}

HRESULT ReturnLong(VARIANT* result, long value) {
  if (result) {
    // The old content is freed first, so result must be an initialised variant.
    VariantClear(result);
    result->vt = VT_I4;
    result->lVal = value;
  }
  return S_OK;
}

HRESULT ReturnBool(VARIANT* result, bool value) {
  if (result) {
    VariantClear(result);
    result->vt = VT_BOOL;
    result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
  return S_OK;
}

HRESULT ReturnBstr(VARIANT* result, BSTR value) {
  // Ownership came with the call, so an unwanted string is freed here.
  if (!result) {
    SysFreeString(value);
    return S_OK;
  }
  VariantClear(result);
  result->vt = VT_BSTR;
  result->bstrVal = value;
  return S_OK;
}

HRESULT ReturnDispatch(VARIANT* result, IDispatch* value) {
  if (!result) {
    if (value) value->Release();
    return S_OK;
  }
  VariantClear(result);
  result->vt = VT_DISPATCH;
  result->pdispVal = value;
  return S_OK;
}

HRESULT ExceptionFromErrorInfo(HRESULT hr, EXCEPINFO* info) {
  // Argument problems are Invoke's own answers, not exceptions.
  if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_BADPARAMCOUNT || hr == DISP_E_TYPEMISMATCH ||
      hr == DISP_E_PARAMNOTOPTIONAL || hr == DISP_E_UNKNOWNNAME)
    return hr;
  if (!info) return hr;
  ZeroMemory(info, sizeof *info);
  info->scode = hr;
  IErrorInfo* error = nullptr;
  // GetErrorInfo also removes the object from the thread, so the texts can be fetched once per
  // failure. Without an object both strings stay null from the zeroing above.
  if (GetErrorInfo(0, &error) == S_OK && error) {
    error->GetSource(&info->bstrSource);
    error->GetDescription(&info->bstrDescription);
    error->Release();
  }
  return DISP_E_EXCEPTION;
}

bool IsGet(WORD flags) { return (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) != 0; }
bool IsPut(WORD flags) { return (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }
bool IsMethod(WORD flags) { return (flags & DISPATCH_METHOD) != 0; }

}  // namespace jet
