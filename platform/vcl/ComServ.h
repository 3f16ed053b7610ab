// The server object of an in-process COM server: counts live objects and
// factory references, holds the factories (the class manager) and the type
// library embedded as resource TYPELIB 1, and registers both.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <string>
#include <vector>

namespace vcl {

class TAutoObjectFactory;

class TComServer {
 public:
  TComServer() { InitializeSRWLock(&m_lock); }
  TComServer(const TComServer&) = delete;
  TComServer& operator=(const TComServer&) = delete;

  // The module whose type library and path the server uses (the DLL's instance).
  void SetModule(HINSTANCE module) { m_module = module; }
  HINSTANCE Module() const { return m_module; }
  std::wstring ModuleFileName() const;

  // Live objects made for clients, plus LockServer locks.
  long CountObject(bool created);
  long CountFactory(bool created);
  long ObjectCount() const { return m_objectCount; }
  long FactoryCount() const { return m_factoryCount; }

  // The type library of the module, loaded on first use; null when it has none.
  ITypeLib* TypeLib();
  std::wstring ServerName();

  void AddFactory(TAutoObjectFactory* factory);
  TAutoObjectFactory* FindFactory(const CLSID& classId);

  // The four exports of an in-process server.
  HRESULT GetClassObject(REFCLSID classId, REFIID iid, void** out);
  HRESULT CanUnloadNow();
  // Registers (or removes) the type library and every factory's keys; raises on failure.
  void UpdateRegistry(bool doRegister);
  HRESULT DllRegisterServer();
  HRESULT DllUnregisterServer();

 private:
  HINSTANCE m_module = nullptr;
  volatile long m_objectCount = 0;
  volatile long m_factoryCount = 0;
  SRWLOCK m_lock;
  std::vector<TAutoObjectFactory*> m_factories;
  ITypeLib* m_typeLib = nullptr;
  bool m_typeLibTried = false;
};

// The server object of this module.
TComServer& ComServer();

}  // namespace vcl
