// Helpers of the ADO tests: fixture paths from the environment, late-bound
// calls by member name (as a script or a late-binding program makes them),
// and the error object a failed call leaves.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

namespace jettest {

std::wstring Env(const wchar_t* name);
std::wstring Fixture(const wchar_t* file);  // in JET_FIXTURES
std::wstring JetConnectionString(const std::wstring& path, const std::wstring& extra = L"");

class Var {
 public:
  Var() { VariantInit(&v); }
  Var(const wchar_t* text) : Var() {
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
  }
  Var(const std::wstring& text) : Var(text.c_str()) {}
  Var(long number) : Var() {
    v.vt = VT_I4;
    v.lVal = number;
  }
  Var(IDispatch* object) : Var() {
    v.vt = VT_DISPATCH;
    v.pdispVal = object;
    if (object) object->AddRef();
  }
  static Var Missing() {
    Var m;
    m.v.vt = VT_ERROR;
    m.v.scode = DISP_E_PARAMNOTFOUND;
    return m;
  }
  Var(const Var& o) : Var() { VariantCopy(&v, const_cast<VARIANT*>(&o.v)); }
  Var& operator=(const Var& o) {
    if (this != &o) VariantCopy(&v, const_cast<VARIANT*>(&o.v));
    return *this;
  }
  ~Var() { VariantClear(&v); }
  IDispatch* Dispatch() const { return v.vt == VT_DISPATCH ? v.pdispVal : nullptr; }
  std::wstring Text() const { return v.vt == VT_BSTR && v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : L""; }
  VARIANT v;
};

struct CallResult {
  HRESULT hr = E_FAIL;
  Var value;
  std::wstring source;       // from EXCEPINFO when the call raised
  std::wstring description;
};

// Invokes `name` with `args` given in the order of the call.
CallResult Call(IDispatch* object, const wchar_t* name, WORD flags, const std::vector<Var>& args = {});
inline CallResult Get(IDispatch* object, const wchar_t* name, const std::vector<Var>& args = {}) {
  return Call(object, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args);
}
CallResult Put(IDispatch* object, const wchar_t* name, const Var& value, bool byRef = false);
inline CallResult Method(IDispatch* object, const wchar_t* name, const std::vector<Var>& args = {}) {
  return Call(object, name, DISPATCH_METHOD, args);
}

// Creates an object by ProgID, as a late-binding program does.
IDispatch* Create(const wchar_t* progId);

// The thread's error object after a failed vtable call: source and description.
struct ErrorObject {
  bool present = false;
  std::wstring source;
  std::wstring description;
};
ErrorObject TakeErrorInfo();

std::string Narrow(const std::wstring& text);

}  // namespace jettest
