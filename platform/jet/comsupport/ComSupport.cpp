// The run-time part of the compiler's COM support classes that MinGW's
// comdef.h and comutil.h declare but do not define: text conversion for
// _bstr_t and _variant_t, the "missing argument" variant, and raising a
// _com_error with the error object of the interface that failed.
// (_com_error, _bstr_t, _variant_t and _com_issue_error are MinGW's own.)
#include <comdef.h>

#include <cstring>

namespace _com_util {

BSTR WINAPI ConvertStringToBSTR(const char* text) {
  if (!text) return nullptr;
  int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (length <= 0) return nullptr;
  BSTR result = SysAllocStringLen(nullptr, static_cast<UINT>(length - 1));
  if (!result) return nullptr;
  MultiByteToWideChar(CP_ACP, 0, text, -1, result, length);
  return result;
}

char* WINAPI ConvertBSTRToString(BSTR text) {
  if (!text) return nullptr;
  int wide = static_cast<int>(SysStringLen(text));
  int length = WideCharToMultiByte(CP_ACP, 0, text, wide, nullptr, 0, nullptr, nullptr);
  char* result = new (std::nothrow) char[length + 1];
  if (!result) return nullptr;
  if (length > 0) WideCharToMultiByte(CP_ACP, 0, text, wide, result, length, nullptr, nullptr);
  result[length] = '\0';
  return result;
}

}  // namespace _com_util

// The value a caller passes for an optional argument it leaves out.
_variant_t vtMissing(DISP_E_PARAMNOTFOUND, VT_ERROR);

// Raises `hr` with the thread's error object when `object` says that the
// failing interface sets one.
void WINAPI _com_issue_errorex(HRESULT hr, IUnknown* object, REFIID iid) {
  IErrorInfo* info = nullptr;
  if (object) {
    ISupportErrorInfo* support = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support))) && support) {
      if (support->InterfaceSupportsErrorInfo(iid) == S_OK && GetErrorInfo(0, &info) != S_OK) info = nullptr;
      support->Release();
    }
  }
  __mingw_com_error_handler(hr, info);
}
