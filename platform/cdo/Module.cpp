// The server's entry points: class factories and registration.
#include <windows.h>
#include <olectl.h>

#include <new>
#include <string>

#include "AdoStreamSupplement.h"
#include "CdoMessage.h"

namespace cdo {
namespace {

HMODULE g_module = nullptr;

typedef IUnknown* (*CreateFn)();

IUnknown* CreateMessage() { return static_cast<IDispatch*>(new (std::nothrow) CdoMessage()); }
IUnknown* CreateStream() { return CreateStreamSupplement(); }

class ClassFactory : public IClassFactory {
 public:
  explicit ClassFactory(CreateFn create) : m_create(create) { ModuleAddRef(); }
  virtual ~ClassFactory() { ModuleRelease(); }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) return E_NOINTERFACE;
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refCount); }
  ULONG STDMETHODCALLTYPE Release() override {
    long left = InterlockedDecrement(&m_refCount);
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* object = m_create();
    if (!object) return E_OUTOFMEMORY;
    HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) ModuleAddRef(); else ModuleRelease();
    return S_OK;
  }

 private:
  long m_refCount = 1;
  CreateFn m_create;
};

std::wstring GuidText(REFGUID guid) {
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

bool SetKeyValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS)
    return false;
  LONG rc = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  return rc == ERROR_SUCCESS;
}


std::wstring ModulePath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(g_module, path, MAX_PATH);
  return path;
}

// True when the registered ADO stream has no LoadFromFile of its own (Wine's msado15).
bool InstalledStreamLacksFileAccess() {
  IAdoStream* stream = CreateAdoStream();
  if (!stream) return false;
  VARIANT none;
  VariantInit(&none);
  none.vt = VT_ERROR;
  none.scode = DISP_E_PARAMNOTFOUND;
  HRESULT hr = stream->Open(none, kAdoModeUnknown, kAdoOpenStreamUnspecified, nullptr, nullptr);
  BSTR probe = SysAllocString(L"C:\\nonexistent-folder-of-cdo-probe\\probe.eml");
  if (SUCCEEDED(hr)) hr = stream->LoadFromFile(probe);
  SysFreeString(probe);
  stream->Release();
  return hr == E_NOTIMPL;
}

}  // namespace
}  // namespace cdo

using namespace cdo;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  CreateFn create = nullptr;
  if (IsEqualCLSID(clsid, CLSID_CdoMessage)) create = CreateMessage;
  if (IsEqualCLSID(clsid, CLSID_AdoStream)) create = CreateStream;
  if (!create) return CLASS_E_CLASSNOTAVAILABLE;
  ClassFactory* factory = new (std::nothrow) ClassFactory(create);
  if (!factory) return E_OUTOFMEMORY;
  HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return ModuleCount() == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
  std::wstring path = ModulePath();
  std::wstring message = L"CLSID\\" + GuidText(CLSID_CdoMessage);
  bool ok = SetKeyValue(message, nullptr, L"CDO Message") &&
            SetKeyValue(message + L"\\InprocServer32", nullptr, path) &&
            SetKeyValue(message + L"\\InprocServer32", L"ThreadingModel", L"Both") &&
            SetKeyValue(message + L"\\ProgID", nullptr, L"CDO.Message") &&
            SetKeyValue(L"CDO.Message", nullptr, L"CDO Message") &&
            SetKeyValue(L"CDO.Message\\CLSID", nullptr, GuidText(CLSID_CdoMessage));
  if (!ok) return SELFREG_E_CLASS;

  // Take over the ADO stream class only where the installed one cannot load or save files.
  HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  bool supplement = InstalledStreamLacksFileAccess();
  if (SUCCEEDED(init)) CoUninitialize();
  if (supplement) {
    // Remember the system's own server: the supplement wraps its stream and unregistering restores it.
    std::wstring stream = L"CLSID\\" + GuidText(CLSID_AdoStream) + L"\\InprocServer32";
    std::wstring system = GetKeyValue(stream);
    if (!system.empty() && CompareStringOrdinal(system.c_str(), -1, path.c_str(), -1, TRUE) != CSTR_EQUAL &&
        !SetKeyValue(SystemStreamServerKey(), nullptr, system))
      return SELFREG_E_CLASS;
    if (!SetKeyValue(stream, nullptr, path) || !SetKeyValue(stream, L"ThreadingModel", L"Both"))
      return SELFREG_E_CLASS;
  }
  return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
  std::wstring message = L"CLSID\\" + GuidText(CLSID_CdoMessage);
  RegDeleteTreeW(HKEY_CLASSES_ROOT, message.c_str());
  RegDeleteTreeW(HKEY_CLASSES_ROOT, L"CDO.Message");
  // Give the stream class back to the system's own server.
  std::wstring stream = L"CLSID\\" + GuidText(CLSID_AdoStream) + L"\\InprocServer32";
  std::wstring system = GetKeyValue(SystemStreamServerKey());
  if (!system.empty() &&
      CompareStringOrdinal(GetKeyValue(stream).c_str(), -1, ModulePath().c_str(), -1, TRUE) == CSTR_EQUAL)
    SetKeyValue(stream, nullptr, system);
  return S_OK;
}
