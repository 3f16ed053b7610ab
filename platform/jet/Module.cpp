// The server's entry points: class factories for ADODB.Connection,
// ADODB.Recordset and ADODB.Command, and their registration in place of
// the system's ADO classes (the system's server is remembered and given
// back when this one is unregistered).
#include <windows.h>
#include <olectl.h>

#include <new>
#include <string>

#include "AdoObjects.h"

namespace jet {
namespace {

// Set once in DllMain on process attach; ModulePath needs it, since a null handle would give the
// path of the host program instead of this DLL.
HMODULE g_module = nullptr;
// Counts what must keep the DLL loaded, such as live class factories and LockServer locks. It is
// changed only through interlocked calls, as COM may use several threads.
long g_objects = 0;


typedef IUnknown* (*CreateFn)();
// A failed allocation gives null, which the cast keeps as null and ClassFactory::CreateInstance
// turns into E_OUTOFMEMORY.
IUnknown* CreateConnection() { return static_cast<_ADOConnection*>(new (std::nothrow) JetConnection()); }
IUnknown* CreateRecordset() { return static_cast<_ADORecordset*>(new (std::nothrow) JetRecordset()); }
IUnknown* CreateCommand() { return static_cast<_ADOCommand*>(new (std::nothrow) JetCommand()); }

struct ClassEntry {
  const CLSID* clsid;
  const wchar_t* progId;
  const wchar_t* title;
  CreateFn create;
};
// Class lookup, registration and unregistration all loop over this table, so a class added here is
// covered by all three.
const ClassEntry kClasses[] = {
    {&CLSID_Connection, L"ADODB.Connection", L"ADODB.Connection", CreateConnection},
    {&CLSID_Recordset, L"ADODB.Recordset", L"ADODB.Recordset", CreateRecordset},
    {&CLSID_Command, L"ADODB.Command", L"ADODB.Command", CreateCommand},
};

// One factory type serves every class, because the create function passed in decides what is
// built. A factory counts as a module reference for as long as it lives.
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
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refs); }
  ULONG STDMETHODCALLTYPE Release() override {
    long left = InterlockedDecrement(&m_refs);
    // No member may be touched after this, which is why the count is returned from the local copy.
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* object = m_create();
    if (!object) return E_OUTOFMEMORY;
    // QueryInterface takes the caller's reference and the Release below drops the creation
    // reference. If the interface is refused, that Release drops the only reference this function
    // holds.
    HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock)
      ModuleAddRef();
    else
      ModuleRelease();
    return S_OK;
  }

 private:
  long m_refs = 1;
  CreateFn m_create;
};

std::wstring GuidText(REFGUID guid) {
  // The braced form of a GUID takes 38 characters plus the terminator, so 40 is enough.
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

// Creates the key if it is absent, along with missing parents; a null name writes the key's
// default value.
bool SetKeyValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
    return false;
  // The size is in bytes and includes the terminator: "Apartment" is stored as (9 + 1) * 2 = 20
  // bytes.
  LONG rc = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  return rc == ERROR_SUCCESS;
}

// An absent key or value gives an empty string, which callers read as "no server registered".
std::wstring GetKeyValue(const std::wstring& key, const wchar_t* name = nullptr) {
  wchar_t value[MAX_PATH * 2] = {};
  DWORD size = sizeof(value) - sizeof(wchar_t);
  DWORD type = 0;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &type,
                   value, &size) != ERROR_SUCCESS)
    return std::wstring();
  return value;
}

std::wstring ModulePath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(g_module, path, MAX_PATH);
  return path;
}

// Compares ordinally and ignores case, so two spellings of a path that differ only in case count
// as the same module.
bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

void ModuleAddRef() { InterlockedIncrement(&g_objects); }
void ModuleRelease() { InterlockedDecrement(&g_objects); }
long ModuleCount() { return g_objects; }

}  // namespace jet

using namespace jet;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    // Only process attach is handled, so thread notifications would be wasted work.
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (const ClassEntry& entry : kClasses) {
    if (!IsEqualCLSID(clsid, *entry.clsid)) continue;
    // The factory starts with one reference, held here. It is released after QueryInterface, so a
    // refused interface destroys the factory and a granted one leaves the caller as sole owner.
    ClassFactory* factory = new (std::nothrow) ClassFactory(entry.create);
    if (!factory) return E_OUTOFMEMORY;
    HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

// S_FALSE keeps COM from unloading code that a factory or a lock still depends on.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return ModuleCount() == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
  const std::wstring path = ModulePath();
  for (const ClassEntry& entry : kClasses) {
    const std::wstring key = L"CLSID\\" + GuidText(*entry.clsid);
    const std::wstring server = key + L"\\InprocServer32";
    // Remember the system's own server once, to give the class back on unregistering.
    std::wstring system = GetKeyValue(server);
    // Must run before InprocServer32 is overwritten below. When this DLL is registered twice, the
    // path found is already its own, and SamePath keeps it from replacing the saved system path.
    if (!system.empty() && !SamePath(system, path) && !SetKeyValue(key + L"\\SystemInprocServer32", nullptr, system))
      return SELFREG_E_CLASS;
    // The && chain stops at the first write that fails, and the class is then reported as not
    // registered.
    bool ok = SetKeyValue(key, nullptr, entry.title) && SetKeyValue(server, nullptr, path) &&
              SetKeyValue(server, L"ThreadingModel", L"Apartment") && SetKeyValue(key + L"\\ProgID", nullptr, entry.progId) &&
              SetKeyValue(key + L"\\VersionIndependentProgID", nullptr, entry.progId) &&
              SetKeyValue(entry.progId, nullptr, entry.title) &&
              SetKeyValue(std::wstring(entry.progId) + L"\\CLSID", nullptr, GuidText(*entry.clsid));
    if (!ok) return SELFREG_E_CLASS;
  }
  return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
  const std::wstring path = ModulePath();
  for (const ClassEntry& entry : kClasses) {
    const std::wstring key = L"CLSID\\" + GuidText(*entry.clsid);
    const std::wstring server = key + L"\\InprocServer32";
    if (!SamePath(GetKeyValue(server), path)) continue;  // someone else's now
    std::wstring system = GetKeyValue(key + L"\\SystemInprocServer32");
    // With no saved path there is no earlier server to go back to, so the class's CLSID and ProgID
    // trees are removed whole.
    if (system.empty()) {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
      RegDeleteTreeW(HKEY_CLASSES_ROOT, entry.progId);
    } else {
      SetKeyValue(server, nullptr, system);
    }
  }
  return S_OK;
}
