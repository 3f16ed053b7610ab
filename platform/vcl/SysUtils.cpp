/*
 * Converts text between UTF-16 and the system code page, and turns failed HRESULTs into
 * exceptions. Both conversions call the API twice, first for the length and then for the text.
 * OleCheck returns on any success code, S_FALSE included.
 */
#include "SysUtils.h"

#include <oleauto.h>

namespace vcl {

std::wstring AnsiToWide(const std::string& text) {
  // The API rejects a length of 0, hence the early return. The explicit length below keeps
  // embedded NULs and adds no terminator.
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
  return out;
}

std::string WideToAnsi(const std::wstring& text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                              nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
  return out;
}

std::string WideToAnsi(const wchar_t* text) { return text ? WideToAnsi(std::wstring(text)) : std::string(); }

void OleCheck(HRESULT hr) {
  if (SUCCEEDED(hr)) return;
  std::wstring message;
  IErrorInfo* info = nullptr;
  // This hands over the thread's error object and clears it, so the reference is released here.
  if (GetErrorInfo(0, &info) == S_OK && info) {
    BSTR description = nullptr;
    if (SUCCEEDED(info->GetDescription(&description)) && description) message = description;
    SysFreeString(description);
    info->Release();
  }
  // Without a description the code is the message: E_FAIL gives "OLE error 80004005".
  if (message.empty()) {
    wchar_t text[32];
    wsprintfW(text, L"OLE error %08X", static_cast<unsigned>(hr));
    message = text;
  }
  throw EOleException(message, hr);
}

}  // namespace vcl
