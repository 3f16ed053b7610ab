// Tessmor's self-registration and its in-process server exports, called as
// regsvr32 and COM call them.
#include <gtest/gtest.h>

#include <string>

#include "TessmorTestSupport.h"

namespace {

using tessmor_test::WindowsPath;

// Each row pairs a class name with its CLSID text. The name also gives the ProgID, as in
// "Tessmor." plus "Profiles". Row 0 must stay the Profiles class, because the other tests take its
// CLSID by index and expect Tessmor.Profiles and "Profiles Object" with it.
const wchar_t* const kClasses[][2] = {
    {L"Profiles", L"{EBC7A7B5-C614-47B3-A579-27A2C2C98A13}"},  {L"Profile", L"{9DE9D1DC-EA18-4257-8728-D786A597DFE7}"},
    {L"Services", L"{39074BC4-98C8-490C-A72A-DD05138C0213}"},  {L"Service", L"{C97150AD-016B-407A-9021-A8270FBAD856}"},
    {L"PropertyBag", L"{FC583D50-A2F5-4656-8B1D-360488B183D3}"}, {L"Providers", L"{6D780758-67E3-46F3-938D-5FB28E2A4763}"},
    {L"Provider", L"{D36C50AC-2C60-4ADF-9F9A-EEBA562679D5}"},  {L"ProfSect", L"{A8520871-889D-468D-9ABF-6B9D66B7BDA1}"},
};
// Compared character for character with what the server wrote, so the braces and the upper-case
// digits matter here and in the class table.
const wchar_t kLibId[] = L"{A53ADCA6-5BD6-475F-9C8A-5C084E3A09E3}";
const wchar_t kMapiApps[] = L"Software\\Microsoft\\Windows Messaging Subsystem\\MSMapiApps";

std::wstring ReadText(HKEY root, const std::wstring& key, const wchar_t* name) {
  wchar_t text[1024] = {};
  // The size is in bytes and leaves the last wchar_t out, so the zeroed buffer keeps a terminator
  // whatever is read: 2048 - 2 = 2046 bytes.
  DWORD size = sizeof(text) - sizeof(wchar_t);
  if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) return L"<none>";
  return text;
}

// False means the key could not be opened for reading, whatever the reason, so absence is the
// usual cause but not the only one.
bool KeyExists(HKEY root, const std::wstring& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

// Holds one load of the DLL for the length of a test, so exported functions fetched through it
// stay callable until the object goes out of scope. The constructor reports nothing itself. Tests
// must check m_module before they use an export.
class Server {
 public:
  Server() { m_module = LoadLibraryW(WindowsPath(TESSMOR_DLL).c_str()); }
  ~Server() {
    if (m_module) FreeLibrary(m_module);
  }
  // F must be the exact function pointer type, calling convention included, because the cast
  // checks nothing. An export that is not found comes back as null.
  template <class F>
  F Export(const char* name) {
    return reinterpret_cast<F>(GetProcAddress(m_module, name));
  }
  HRESULT Register() { return Export<HRESULT(WINAPI*)()>("DllRegisterServer")(); }
  HRESULT Unregister() { return Export<HRESULT(WINAPI*)()>("DllUnregisterServer")(); }
  HMODULE m_module = nullptr;
};

// Nothing here calls Register, so the DLL must already be registered when this test runs. It
// follows the links both ways: from the CLSID to the ProgID, and from the ProgID back to the same
// CLSID.
TEST(TessmorRegistration, EveryClassIsRegisteredWithProgIdVersionAndTypeLibrary) {
  std::wstring dll = WindowsPath(TESSMOR_DLL);
  for (const auto& c : kClasses) {
    SCOPED_TRACE(c[0]);
    std::wstring key = std::wstring(L"CLSID\\") + c[1];
    std::wstring progId = std::wstring(L"Tessmor.") + c[0];
    // Compared without case because Windows paths ignore it, so a server that spells its own path
    // in another case still passes.
    EXPECT_EQ(0, lstrcmpiW(dll.c_str(), ReadText(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", nullptr).c_str()));
    EXPECT_EQ(L"Apartment", ReadText(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", L"ThreadingModel"));
    EXPECT_EQ(progId, ReadText(HKEY_CLASSES_ROOT, key + L"\\ProgID", nullptr));
    EXPECT_EQ(L"1.0", ReadText(HKEY_CLASSES_ROOT, key + L"\\Version", nullptr));
    EXPECT_EQ(kLibId, ReadText(HKEY_CLASSES_ROOT, key + L"\\TypeLib", nullptr));
    EXPECT_EQ(c[1], ReadText(HKEY_CLASSES_ROOT, progId + L"\\Clsid", nullptr));
  }
  EXPECT_EQ(L"Profiles Object", ReadText(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kClasses[0][1], nullptr));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(L"TypeLib\\") + kLibId + L"\\1.0"));
}

TEST(TessmorRegistration, UnknownClassIsRefusedWithANullPointer) {
  Server server;
  ASSERT_NE(nullptr, server.m_module);
  auto getClassObject = server.Export<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>("DllGetClassObject");
  ASSERT_NE(nullptr, getClassObject);
  CLSID unknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  // Starts at a non-null value so that the check below proves the server wrote null itself, rather
  // than left the variable untouched.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, getClassObject(unknown, IID_IClassFactory, &out));
  EXPECT_EQ(nullptr, out);
}

TEST(TessmorRegistration, MapiApplicationEntryOnlyWhereTheListExists) {
  Server server;
  ASSERT_NE(nullptr, server.m_module);
  // Clears the list first, so that its absence after Register is the server's doing and not a
  // matter of what ran before. A failure is ignored because the key may well not exist.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMapiApps);
  EXPECT_EQ(S_OK, server.Register());
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMapiApps)) << "the list is never created";

  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, kMapiApps, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                           &key, nullptr));
  // Only the existence of the key counts for the second half, so the handle is closed at once.
  // Register runs again and should now add its entry, a value named after the DLL file.
  RegCloseKey(key);
  EXPECT_EQ(S_OK, server.Register());
  EXPECT_EQ(L"Microsoft Outlook", ReadText(HKEY_LOCAL_MACHINE, kMapiApps, L"Tessmor.dll"));
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMapiApps);
}

// Without write access to the machine's keys (here: the machine's Software
// key cannot be opened), the server registers in the current user's classes
// and leaves HKEY_CLASSES_ROOT mapped as it found it.
TEST(TessmorRegistration, FallsBackToTheCurrentUserWithoutMachineRights) {
  Server server;
  ASSERT_NE(nullptr, server.m_module);
  const std::wstring userKey = std::wstring(L"Software\\Classes\\CLSID\\") + kClasses[0][1];
  // Removes what an earlier run left in the user's classes, so that keys found there later can
  // only come from the Register call in this test.
  RegDeleteTreeW(HKEY_CURRENT_USER, userKey.c_str());
  ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, userKey + L"\\InprocServer32"));
  // A user's profile has its classes key (the prefix here may not yet).
  HKEY userClasses = nullptr;
  // The fallback needs this key to exist, since the server opens it and does not make it.
  // UserClassesKeyIsNeverCreated covers the opposite case.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &userClasses, nullptr));
  RegCloseKey(userClasses);

  HKEY emptyMachine = nullptr;
  // An empty key to stand for the machine's hive. It has no Software subkey, so opening one under
  // it fails as it would without rights. Being volatile, it does not outlive the session even if
  // the test stops early.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\TessmorTestNoMachine", 0, nullptr,
                                           REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &emptyMachine, nullptr));
  // The override holds for the whole process, and so reaches the DLL because it is loaded
  // in-process. From here until it is undone, nothing may return early, so the result of Register
  // is kept in `hr` and checked only after the cleanup.
  ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_LOCAL_MACHINE, emptyMachine));
  HRESULT hr = server.Register();
  // A null key gives HKEY_LOCAL_MACHINE its normal meaning back. This comes before the handle is
  // closed, so the predefined key never refers to a closed one.
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  RegCloseKey(emptyMachine);
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\TessmorTestNoMachine");
  EXPECT_EQ(S_OK, hr);

  std::wstring dll = WindowsPath(TESSMOR_DLL);
  EXPECT_EQ(0, lstrcmpiW(dll.c_str(), ReadText(HKEY_CURRENT_USER, userKey + L"\\InprocServer32", nullptr).c_str()));
  EXPECT_EQ(L"Tessmor.Profiles", ReadText(HKEY_CURRENT_USER, userKey + L"\\ProgID", nullptr));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, std::wstring(L"Software\\Classes\\TypeLib\\") + kLibId));

  // HKEY_CLASSES_ROOT is the machine's view again: a key made there lands in the machine's classes.
  HKEY probe = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, L"TessmorMappingProbe", 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &probe, nullptr));
  RegCloseKey(probe);
  // Had Register left HKEY_CLASSES_ROOT mapped to the user's classes, the probe would have been
  // created at this path.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\Classes\\TessmorMappingProbe"));
  RegDeleteTreeW(HKEY_CLASSES_ROOT, L"TessmorMappingProbe");

  // Unregistering takes the keys away in both places; registering again restores the machine's.
  EXPECT_EQ(S_OK, server.Unregister());
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, userKey));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kClasses[0][1]));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"Tessmor.Profiles"));
  EXPECT_EQ(S_OK, server.Register());
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kClasses[0][1] + L"\\InprocServer32"));
  // With machine access back, the second Register must not write to the user's classes as well.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, userKey));
}

// The user's classes key is only opened for the mapping, never made: without
// it the server registers where HKEY_CLASSES_ROOT already points.
TEST(TessmorRegistration, UserClassesKeyIsNeverCreated) {
  Server server;
  ASSERT_NE(nullptr, server.m_module);
  HKEY emptyMachine = nullptr, emptyUser = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\TessmorTestNoMachine", 0, nullptr,
                                           REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &emptyMachine, nullptr));
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\TessmorTestNoUser", 0, nullptr,
                                           REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &emptyUser, nullptr));
  ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_LOCAL_MACHINE, emptyMachine));
  ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_CURRENT_USER, emptyUser));
  HRESULT hr = server.Register();
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  RegCloseKey(emptyMachine);
  RegCloseKey(emptyUser);
  const bool made = KeyExists(HKEY_CURRENT_USER, L"Software\\TessmorTestNoUser\\Software\\Classes");
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\TessmorTestNoMachine");
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\TessmorTestNoUser");
  EXPECT_EQ(S_OK, hr);
  EXPECT_FALSE(made);
  // Registered again where the other tests find it.
  EXPECT_EQ(S_OK, server.Register());
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kClasses[0][1] + L"\\InprocServer32"));
}

}  // namespace
