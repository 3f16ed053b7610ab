/*
 * Calls COM objects by member name and turns the outcome into plain values that tests can compare.
 * A ProgID yields an object, its members are invoked through one shared routine, and a failure
 * comes back as an HRESULT with the exception's texts or is taken from the thread's error object.
 * COM must already be initialized on the calling thread, and the caller releases the object it
 * created.
 */
#include "JetTestSupport.h"

namespace jettest {

std::wstring Env(const wchar_t* name) {
  wchar_t buffer[2048] = {};
  DWORD n = GetEnvironmentVariableW(name, buffer, 2048);
  // When the value does not fit, n is the size needed instead of the length copied, so a value of
  // 2048 characters or more reads as empty, like a missing one.
  return n > 0 && n < 2048 ? std::wstring(buffer, n) : std::wstring();
}

std::wstring Fixture(const wchar_t* file) { return Env(L"JET_FIXTURES") + L"\\" + file; }

std::wstring JetConnectionString(const std::wstring& path, const std::wstring& extra) {
  return L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + L";Extended Properties=\"Excel 8.0" + extra + L"\"";
}

CallResult Call(IDispatch* object, const wchar_t* name, WORD flags, const std::vector<Var>& args) {
  CallResult result;
  // A null object, such as one from a failed Create, gives the default E_FAIL.
  if (!object) return result;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  result.hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(result.hr)) return result;
  std::vector<VARIANT> reversed(args.size());
  // IDispatch expects the last argument first: {a, b, c} is passed as {c, b, a}. These are shallow
  // copies that args still owns, so they are not cleared here.
  for (size_t i = 0; i < args.size(); ++i) reversed[args.size() - 1 - i] = args[i].v;
  DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(args.size()), 0};
  DISPID put = DISPID_PROPERTYPUT;
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    // A property put must name its new value DISPID_PROPERTYPUT, also when it is put by reference.
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  EXCEPINFO exception = {};
  UINT argError = 0;
  result.hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result.value.v, &exception, &argError);
  if (result.hr == DISP_E_EXCEPTION) {
    if (exception.bstrSource) result.source = exception.bstrSource;
    if (exception.bstrDescription) result.description = exception.bstrDescription;
  }
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return result;
}

CallResult Put(IDispatch* object, const wchar_t* name, const Var& value, bool byRef) {
  return Call(object, name, byRef ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, {value});
}

IDispatch* Create(const wchar_t* progId) {
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(progId, &clsid))) return nullptr;
  IDispatch* object = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object))))
    return nullptr;
  return object;
}

ErrorObject TakeErrorInfo() {
  ErrorObject error;
  IErrorInfo* info = nullptr;
  // GetErrorInfo also clears the thread's error object, so a second call finds nothing.
  if (GetErrorInfo(0, &info) == S_OK && info) {
    error.present = true;
    BSTR text = nullptr;
    if (SUCCEEDED(info->GetSource(&text)) && text) error.source = text;
    SysFreeString(text);
    text = nullptr;
    if (SUCCEEDED(info->GetDescription(&text)) && text) error.description = text;
    SysFreeString(text);
    info->Release();
  }
  return error;
}

std::string Narrow(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
  return out;
}

}  // namespace jettest
