// What the Tessmor tests share: paths of the built DLLs, late-bound calls
// through IDispatch, the error object of the last failed call, and a reader
// of the profile store in the registry that does not go through MAPI.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <string>
#include <vector>

namespace tessmor_test {

// A Unix path of the build as a Windows path under Wine's Z: drive.
std::wstring WindowsPath(const char* unixPath);

// The description and source of the calling thread's error object (cleared by the read).
struct ErrorText {
  std::wstring description;
  std::wstring source;
  GUID guid = GUID_NULL;
};
ErrorText TakeErrorInfo();

// A late-bound call: arguments in the caller's order; `flags` DISPATCH_METHOD,
// DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT (the last argument is the value put).
struct CallResult {
  HRESULT hr = S_OK;
  VARIANT value;
  EXCEPINFO excep;
  CallResult();
  ~CallResult();
  CallResult(const CallResult&) = delete;
  CallResult& operator=(const CallResult&) = delete;
  std::wstring Text() const;
  IDispatch* Object() const;  // not AddRef'ed
};
void Call(CallResult& result, IDispatch* object, const wchar_t* name, WORD flags,
          std::vector<VARIANT> args = {});

VARIANT Str(const wchar_t* text);  // the caller's VARIANT owns a new BSTR
VARIANT Long(long value);
VARIANT Bool(bool value);
VARIANT Obj(IDispatch* object);  // AddRef'ed

// The profile store as MAPI keeps it, read straight from the registry.
std::string ProfilesKey();
bool ProfileKeyExists(const std::string& name);
std::string DefaultProfileValue();
// The keys (sections) of a profile.
std::vector<std::string> SectionKeys(const std::string& profile);
// The raw REG_BINARY data of a property ("001e3001") in a section key; false when absent.
bool SectionValue(const std::string& profile, const std::string& section, const std::string& valueName,
                  std::string& data);
// Removes profiles whose names start with a prefix (tests leave no trace).
void RemoveProfiles(const std::string& prefix);
// A profile key by its wide name, as a Unicode client makes it: made when `create`, else
// looked for; true when it exists afterwards.
bool WideProfileKey(const std::wstring& name, bool create);

}  // namespace tessmor_test
