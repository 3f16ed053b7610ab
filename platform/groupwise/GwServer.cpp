// In-process server entry points: class factory and self-registration.
#include <windows.h>
#include <objbase.h>

#include <string>

#include "GwInterfaceIds.h"
#include "GwObjects.h"

// Set at process attach; DllRegisterServer needs it to find the path of this DLL.
HMODULE g_gwModule = nullptr;

namespace {

const wchar_t kProgId[] = L"NovellGroupWareSession";
// Must name the same class as CLSID_GWSession, the one id DllGetClassObject accepts.
const wchar_t kClsidText[] = L"{761C9540-BAFD-11CE-B6F9-00608C84E1C4}";

// One static factory serves all callers, so the reference counts are fixed numbers and nothing
// deletes it; QueryInterface can therefore skip AddRef.
class SessionFactory : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // static object
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    GwObject* session = NewSession();
    HRESULT hr = session->QueryInterface(iid, out);
    // Gives back the creator's reference. After a successful QueryInterface the count goes from 2
    // to 1 and the client owns the session; after a failed one it drops to 0 and the session is
    // deleted.
    session->Release();
    return hr;
  }
  // No lock count is needed because DllCanUnloadNow refuses every unload.
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

SessionFactory g_factory;

// Machine-wide registration needs an administrator; without one the
// registration goes to the user's own classes, which COM reads as well.
HKEY g_classesRoot = HKEY_CLASSES_ROOT;
std::wstring g_classesPrefix;

// Relies on DllRegisterServer having chosen root and prefix. A null name sets the key's default
// value. The size passed includes the terminating null: "Apartment" takes (9 + 1) * 2 = 20 bytes.
bool SetKey(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
  HKEY key;
  if (RegCreateKeyExW(g_classesRoot, (g_classesPrefix + path).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  LONG rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           (DWORD)((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_gwModule = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid != CLSID_GWSession) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(iid, out);
}

// The store and the login-failure counter live in this module for the life of
// the process, so it is never unloaded early.
STDAPI DllCanUnloadNow() { return S_FALSE; }

STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(g_gwModule, path, MAX_PATH);
  std::wstring clsidKey = std::wstring(L"CLSID\\") + kClsidText;
  g_classesRoot = HKEY_CLASSES_ROOT;
  g_classesPrefix.clear();
  HKEY probe;
  // Creating the CLSID key doubles as the test for write access. Its outcome decides the root for
  // all the keys below, so one run does not split them between the two hives.
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, clsidKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &probe, nullptr) ==
      ERROR_SUCCESS) {
    RegCloseKey(probe);
  } else {
    g_classesRoot = HKEY_CURRENT_USER;
    g_classesPrefix = L"Software\\Classes\\";
  }
  // The first failed write ends the chain; keys already written stay.
  bool ok = SetKey(clsidKey, nullptr, L"GroupWise Object API session (stand-in)") &&
            SetKey(clsidKey + L"\\InprocServer32", nullptr, path) &&
            SetKey(clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
            SetKey(clsidKey + L"\\ProgID", nullptr, kProgId) &&
            SetKey(kProgId, nullptr, L"GroupWise Object API session (stand-in)") &&
            SetKey(std::wstring(kProgId) + L"\\CLSID", nullptr, kClsidText);
  return ok ? S_OK : E_FAIL;
}

STDAPI DllUnregisterServer() {
  const std::wstring clsidKey = std::wstring(L"CLSID\\") + kClsidText;
  // Registration may have gone to either hive, so both are cleared. Results are ignored, since a
  // missing key is a normal case.
  RegDeleteTreeW(HKEY_CLASSES_ROOT, clsidKey.c_str());
  RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
  RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + clsidKey).c_str());
  RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Classes\\") + kProgId).c_str());
  return S_OK;
}
