/*
 * Holds the module's class factories, its lifetime counters and its type library, and answers the
 * entry points of an in-process server from them. Factories add themselves to the list; a class
 * request finds one by class id and queries it. Registration handles the type library first and
 * then passes to each factory. One lock guards the factory list and the first load of the type
 * library, while the counters rely on interlocked operations.
 */
#include "ComServ.h"

#include <oleauto.h>

#include "ComObj.h"
#include "SysUtils.h"

// Declared by newer SDK headers only; oleaut32 exports both.
extern "C" HRESULT WINAPI RegisterTypeLibForUser(ITypeLib*, OLECHAR*, OLECHAR*);
extern "C" HRESULT WINAPI UnRegisterTypeLibForUser(REFGUID, WORD, WORD, LCID, SYSKIND);

namespace vcl {

// Built on first call, so a factory constructed during static initialization finds a working
// server whatever the order of the files.
TComServer& ComServer() {
  static TComServer server;
  return server;
}

std::wstring TComServer::ModuleFileName() const {
  wchar_t path[MAX_PATH + 1] = {};
  // A null module means the executable of the process, so SetModule has to come before anything
  // that needs the path.
  DWORD n = GetModuleFileNameW(m_module, path, MAX_PATH);
  return std::wstring(path, n < MAX_PATH ? n : MAX_PATH);
}

long TComServer::CountObject(bool created) {
  return created ? InterlockedIncrement(&m_objectCount) : InterlockedDecrement(&m_objectCount);
}

long TComServer::CountFactory(bool created) {
  return created ? InterlockedIncrement(&m_factoryCount) : InterlockedDecrement(&m_factoryCount);
}

ITypeLib* TComServer::TypeLib() {
  AcquireSRWLockExclusive(&m_lock);
  // The flag tells "not tried yet" from "tried, none found", so a failed load is not repeated.
  // Callers receive the server's own pointer without an added reference and must not release it.
  if (!m_typeLibTried) {
    m_typeLibTried = true;
    // Loading by the module's path reads its TYPELIB resource 1 without registering it.
    if (FAILED(LoadTypeLibEx(ModuleFileName().c_str(), REGKIND_NONE, &m_typeLib))) m_typeLib = nullptr;
  }
  ITypeLib* lib = m_typeLib;
  ReleaseSRWLockExclusive(&m_lock);
  return lib;
}

std::wstring TComServer::ServerName() {
  std::wstring name;
  if (ITypeLib* lib = TypeLib()) {
    BSTR text = nullptr;
    // Index -1 asks for the documentation of the library itself.
    if (SUCCEEDED(lib->GetDocumentation(-1, &text, nullptr, nullptr, nullptr)) && text) name = text;
    SysFreeString(text);
  }
  return name;
}

void TComServer::AddFactory(TAutoObjectFactory* factory) {
  AcquireSRWLockExclusive(&m_lock);
  m_factories.push_back(factory);
  ReleaseSRWLockExclusive(&m_lock);
}

TAutoObjectFactory* TComServer::FindFactory(const CLSID& classId) {
  TAutoObjectFactory* found = nullptr;
  AcquireSRWLockShared(&m_lock);
  for (TAutoObjectFactory* f : m_factories) {
    if (IsEqualCLSID(f->ClassID(), classId)) {
      found = f;
      break;
    }
  }
  ReleaseSRWLockShared(&m_lock);
  return found;
}

HRESULT TComServer::GetClassObject(REFCLSID classId, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  TAutoObjectFactory* factory = FindFactory(classId);
  if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
  // A successful query raises the factory count, which keeps the module loaded until the client
  // releases the factory.
  return factory->QueryInterface(iid, out);
}

HRESULT TComServer::CanUnloadNow() { return (m_objectCount != 0 || m_factoryCount != 0) ? S_FALSE : S_OK; }

void TComServer::UpdateRegistry(bool doRegister) {
  ITypeLib* lib = TypeLib();
  if (!lib) throw EOleError(L"The module carries no type library");
  std::wstring path = ModuleFileName();
  if (doRegister) {
    HRESULT hr = RegisterTypeLib(lib, const_cast<wchar_t*>(path.c_str()), nullptr);
    // Without the machine-wide keys the library is registered for this user.
    if (FAILED(hr)) hr = RegisterTypeLibForUser(lib, const_cast<wchar_t*>(path.c_str()), nullptr);
    if (FAILED(hr)) throw EOleSysError(L"Could not register the type library", hr);
  } else {
    TLIBATTR* attr = nullptr;
    if (SUCCEEDED(lib->GetLibAttr(&attr))) {
      // Copied out because the attribute block is released before the values are used.
      GUID libId = attr->guid;
      WORD major = attr->wMajorVerNum, minor = attr->wMinorVerNum;
      LCID lcid = attr->lcid;
      SYSKIND kind = attr->syskind;
      lib->ReleaseTLibAttr(attr);
      // The library may be registered for the machine or for the user, so both removals are tried
      // and their results ignored.
      UnRegisterTypeLib(libId, major, minor, lcid, kind);
      UnRegisterTypeLibForUser(libId, major, minor, lcid, kind);
    }
  }
  AcquireSRWLockShared(&m_lock);
  // The factories run on a copy, outside the lock: building a ProgID calls back into TypeLib,
  // which takes the same lock exclusively, and an SRW lock is not recursive, so holding it here
  // would deadlock.
  std::vector<TAutoObjectFactory*> factories = m_factories;
  ReleaseSRWLockShared(&m_lock);
  // An exception from one factory ends the loop, leaving the later ones unprocessed.
  for (TAutoObjectFactory* f : factories) f->UpdateRegistry(doRegister);
}

// Exceptions must not reach the COM caller, so whatever was raised becomes a plain E_FAIL and its
// message is dropped.
HRESULT TComServer::DllRegisterServer() {
  try {
    UpdateRegistry(true);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

// A module without a type library ends in E_FAIL here too, before any key is removed.
HRESULT TComServer::DllUnregisterServer() {
  try {
    UpdateRegistry(false);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace vcl
