// In-process server entry points: class factory and self-registration.
#include <windows.h>
#include <objbase.h>

#include <string>

#include "GwInterfaceIds.h"
#include "GwObjects.h"

HMODULE g_gwModule = nullptr;

namespace {

const wchar_t kProgId[] = L"NovellGroupWareSession";
const wchar_t kClsidText[] = L"{761C9540-BAFD-11CE-B6F9-00608C84E1C4}";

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
    session->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

SessionFactory g_factory;

bool SetKey(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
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
  bool ok = SetKey(clsidKey, nullptr, L"GroupWise Object API session (stand-in)") &&
            SetKey(clsidKey + L"\\InprocServer32", nullptr, path) &&
            SetKey(clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
            SetKey(clsidKey + L"\\ProgID", nullptr, kProgId) &&
            SetKey(kProgId, nullptr, L"GroupWise Object API session (stand-in)") &&
            SetKey(std::wstring(kProgId) + L"\\CLSID", nullptr, kClsidText);
  return ok ? S_OK : E_FAIL;
}

STDAPI DllUnregisterServer() {
  RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kClsidText).c_str());
  RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
  return S_OK;
}
