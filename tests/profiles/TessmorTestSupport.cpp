/*
 * Gives the tests two independent views of the same DLL: late-bound calls through IDispatch, and
 * direct registry reads that show what those calls left in the profile store. Argument builders
 * make VARIANTs that own their contents; Call consumes them and leaves the outcome in a
 * CallResult, which frees it when destroyed. The registry helpers share one root path under the
 * current user and keep no state between calls.
 */
#include "TessmorTestSupport.h"

namespace tessmor_test {

// "/build/a.dll" becomes "Z:\build\a.dll", while a relative "a/b" becomes "a\b" with no drive.
// Each byte is widened on its own, through unsigned char so that values above 127 do not turn
// negative. This is not a UTF-8 conversion.
std::wstring WindowsPath(const char* unixPath) {
  std::wstring path;
  for (const char* p = unixPath; *p; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*p));
  return unixPath[0] == '/' ? L"Z:" + path : path;
}

// With no error object set, the fields stay empty and the GUID stays GUID_NULL. Reading takes the
// object off the thread, so call this once after each failure.
ErrorText TakeErrorInfo() {
  ErrorText text;
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) == S_OK && info) {
    BSTR description = nullptr, source = nullptr;
    info->GetDescription(&description);
    info->GetSource(&source);
    info->GetGUID(&text.guid);
    if (description) text.description = description;
    if (source) text.source = source;
    SysFreeString(description);
    SysFreeString(source);
    info->Release();
  }
  return text;
}

// Puts both members in a state the destructor can free, even when Call stops at the name lookup
// and never fills them.
CallResult::CallResult() {
  VariantInit(&value);
  ZeroMemory(&excep, sizeof(excep));
}

CallResult::~CallResult() {
  VariantClear(&value);
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
}

// Takes the length from the BSTR, so embedded null characters survive. Any other type gives an
// empty string, with no conversion.
std::wstring CallResult::Text() const {
  if (V_VT(&value) != VT_BSTR || !V_BSTR(&value)) return std::wstring();
  return std::wstring(V_BSTR(&value), SysStringLen(V_BSTR(&value)));
}

IDispatch* CallResult::Object() const { return V_VT(&value) == VT_DISPATCH ? V_DISPATCH(&value) : nullptr; }

// Takes over what the arguments own and clears them on every path, including a failed name lookup,
// so callers must not clear them again. A name that is not found leaves its error in result.hr and
// Invoke is not called.
void Call(CallResult& result, IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> args) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  result.hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (SUCCEEDED(result.hr)) {
    // DISPPARAMS holds the arguments last to first.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    // A property put must name its value argument with this DISPID. Named arguments come first in
    // the array, and reversing puts the value there: {index, value} is passed as {value, index}.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params = {reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if (flags == DISPATCH_PROPERTYPUT) {
      params.rgdispidNamedArgs = &putId;
      params.cNamedArgs = 1;
    }
    UINT argErr = 0;
    result.hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                               flags == DISPATCH_PROPERTYPUT ? nullptr : &result.value, &result.excep, &argErr);
  }
  // `reversed` holds bitwise copies that share the same strings and objects, so only `args` is
  // cleared. Clearing both would free them twice.
  for (VARIANT& v : args) VariantClear(&v);
}

VARIANT Str(const wchar_t* text) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = SysAllocString(text);
  return v;
}

VARIANT Long(long value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return v;
}

VARIANT Bool(bool value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so a C++ bool cannot simply be assigned.
  V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

VARIANT Obj(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = object;
  // Balances the Release that VariantClear does in Call, so the caller keeps its own reference.
  if (object) object->AddRef();
  return v;
}

std::string ProfilesKey() {
  return "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles";
}

bool ProfileKeyExists(const std::string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, (ProfilesKey() + "\\" + name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

std::string DefaultProfileValue() {
  char text[512] = {};
  DWORD size = sizeof(text) - 1;
  if (RegGetValueA(HKEY_CURRENT_USER, ProfilesKey().c_str(), "DefaultProfile", RRF_RT_REG_SZ, nullptr, text, &size) !=
      ERROR_SUCCESS) {
    return std::string();
  }
  return text;
}

std::vector<std::string> SectionKeys(const std::string& profile) {
  std::vector<std::string> keys;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, (ProfilesKey() + "\\" + profile).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return keys;
  }
  char name[256];
  for (DWORD i = 0;; ++i) {
    // Reset on each pass, because the call replaces the buffer size with the length of the name it
    // found.
    DWORD n = sizeof(name);
    if (RegEnumKeyExA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    keys.emplace_back(name, n);
  }
  RegCloseKey(key);
  return keys;
}

// Asks for the size first, then reads into a string of that size. A value that exists with no data
// returns true and leaves `data` empty.
bool SectionValue(const std::string& profile, const std::string& section, const std::string& valueName,
                  std::string& data) {
  std::string path = ProfilesKey() + "\\" + profile + "\\" + section;
  DWORD size = 0;
  if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), valueName.c_str(), RRF_RT_REG_BINARY, nullptr, nullptr, &size) !=
      ERROR_SUCCESS) {
    return false;
  }
  data.assign(size, '\0');
  return RegGetValueA(HKEY_CURRENT_USER, path.c_str(), valueName.c_str(), RRF_RT_REG_BINARY, nullptr,
                      size ? &data[0] : nullptr, &size) == ERROR_SUCCESS;
}

void RemoveProfiles(const std::string& prefix) {
  // Wide names: a profile made by a Unicode client has a name the ANSI calls cannot spell.
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, ProfilesKey().c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  std::wstring widePrefix(prefix.begin(), prefix.end());
  // Names are collected first and deleted afterwards, since deleting a subkey during the
  // enumeration would shift the indexes and skip some.
  std::vector<std::wstring> doomed;
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    DWORD n = 256;
    if (RegEnumKeyExW(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // A name shorter than the prefix does not match, but an empty prefix matches every profile.
    if (std::wstring(name, n).compare(0, widePrefix.size(), widePrefix) == 0) doomed.emplace_back(name, n);
  }
  for (const std::wstring& d : doomed) RegDeleteTreeW(key, d.c_str());
  RegCloseKey(key);
}

// Creating a key that already exists just opens it, so true does not tell whether this call made
// it.
bool WideProfileKey(const std::wstring& name, bool create) {
  std::string root = ProfilesKey();
  std::wstring path = std::wstring(root.begin(), root.end()) + L"\\" + name;
  HKEY key = nullptr;
  LONG rc = create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                     nullptr)
                   : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
  if (rc != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

}  // namespace tessmor_test
