// Automation objects and their class factories, in the manner of the VCL's
// COM server support: an object answers IDispatch through the type
// information of its class's default interface, and every interface method
// runs inside a guard that turns a raised EOleError into an HRESULT plus an
// error object (description, source = ProgID, GUID = default interface).
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <new>
#include <string>

#include "SysUtils.h"

namespace vcl {

class TComServer;
class TAutoObjectFactory;
class TAutoObjectBase;

enum TClassInstancing { ciInternal, ciSingleInstance, ciMultiInstance };
enum TThreadingModel { tmSingle, tmApartment, tmFree, tmBoth };

// Makes one object of a factory's class for a client; raises on failure.
// The object starts with one reference, which the factory hands over.
using TAutoObjectCreator = TAutoObjectBase* (*)(TAutoObjectFactory& factory);

class TAutoObjectFactory : public IClassFactory {
 public:
  TAutoObjectFactory(TComServer& server, TAutoObjectCreator creator, const CLSID& classId,
                     TClassInstancing instancing, TThreadingModel threading);
  virtual ~TAutoObjectFactory() = default;

  // IUnknown: the factory lives as long as the server; references are counted for DllCanUnloadNow.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IClassFactory
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

  const CLSID& ClassID() const { return m_classId; }
  // Read from the coclass's type information on first use.
  std::wstring ClassName();
  std::wstring Description();
  std::wstring ProgID();
  IID DispIntfIID();
  // The type information of the default interface (not AddRef'ed; lives with the factory).
  ITypeInfo* DispTypeInfo();
  // The vtable side of a dual interface, through which calls are dispatched.
  ITypeInfo* InvokeTypeInfo();
  TComServer& Server() { return m_server; }

  // A failure while building an object for a client is reported in a
  // message box only when this is set; an in-process server must not stop
  // an unattended client, so the default is off.
  bool ShowErrors = false;

  // Writes (or removes) the class's keys: under HKEY_CLASSES_ROOT, or under
  // the current user's Software\Classes when the machine-wide keys cannot be written.
  void UpdateRegistry(bool doRegister);

 private:
  void LoadTypeInfo();
  bool WriteClassKeys(HKEY root, const std::wstring& prefix, const std::wstring& serverPath);
  void DeleteClassKeys(HKEY root, const std::wstring& prefix);

  TComServer& m_server;
  TAutoObjectCreator m_creator;
  CLSID m_classId;
  TClassInstancing m_instancing;
  TThreadingModel m_threading;
  bool m_typeLoaded = false;
  std::wstring m_className;
  std::wstring m_description;
  IID m_dispIid = IID_NULL;
  ITypeInfo* m_dispTypeInfo = nullptr;
  ITypeInfo* m_invokeTypeInfo = nullptr;
};

// What every automation object shares, whatever its interface: reference
// count, its factory (for error objects and type information), whether it
// counts as a live object of the server.
class TAutoObjectBase {
 public:
  TAutoObjectBase(TAutoObjectFactory& factory, bool counted);
  virtual ~TAutoObjectBase();
  TAutoObjectBase(const TAutoObjectBase&) = delete;
  TAutoObjectBase& operator=(const TAutoObjectBase&) = delete;

  TAutoObjectFactory& Factory() { return m_factory; }
  // The object's default interface, as IUnknown.
  virtual IUnknown* ControllingUnknown() = 0;

  // The guard around an interface method's body.
  template <class Body>
  HRESULT SafeCall(Body&& body) {
    try {
      body();
      return S_OK;
    } catch (const EOleError& e) {
      return SafeCallException(e.Message(), e.ErrorCode());
    } catch (const std::exception& e) {
      return SafeCallException(AnsiToWide(e.what()), E_UNEXPECTED);
    } catch (...) {
      return SafeCallException(std::wstring(), E_UNEXPECTED);
    }
  }

  // Sets the error object of the failing call and answers the HRESULT.
  HRESULT SafeCallException(const std::wstring& message, HRESULT code);

 protected:
  long m_refCount = 1;

 private:
  TAutoObjectFactory& m_factory;
  bool m_counted;
};

// A failing method reached through IDispatch comes back as DISP_E_EXCEPTION
// with the error object's text in EXCEPINFO, as script hosts expect.
HRESULT DispatchResult(HRESULT hr, EXCEPINFO* excep);

// ITypeInfo::Invoke on `object`, with an omitted optional parameter that has
// no default (and is not a VARIANT) passed as null or zero: the type
// library's dispatch would hand the method the missing-argument marker
// as if it were a value.
HRESULT InvokeThroughTypeInfo(ITypeInfo* info, void* object, DISPID id, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* excep, UINT* argErr);

// The automation object of one dual interface. Derived classes implement the
// interface's own methods, each as `return SafeCall([&] { ... });`.
template <class Intf, const IID& IntfId>
class TAutoObject : public Intf, public ISupportErrorInfo, public TAutoObjectBase {
 public:
  TAutoObject(TAutoObjectFactory& factory, bool counted) : TAutoObjectBase(factory, counted) {}

  IUnknown* ControllingUnknown() override { return static_cast<Intf*>(this); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IntfId)) {
      *out = static_cast<Intf*>(this);
    } else if (IsEqualIID(iid, IID_ISupportErrorInfo)) {
      *out = static_cast<ISupportErrorInfo*>(this);
    } else {
      *out = QueryExtraInterface(iid);
    }
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refCount)); }
  ULONG STDMETHODCALLTYPE Release() override {
    long count = InterlockedDecrement(&m_refCount);
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = Factory().DispTypeInfo() ? 1 : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    ITypeInfo* ti = Factory().DispTypeInfo();
    if (!ti) return E_UNEXPECTED;
    ti->AddRef();
    *info = ti;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    ITypeInfo* ti = Factory().DispTypeInfo();
    if (!ti) return E_UNEXPECTED;
    return DispGetIDsOfNames(ti, names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* excep, UINT* argErr) override {
    ITypeInfo* ti = Factory().InvokeTypeInfo();
    if (!ti) return E_UNEXPECTED;
    HRESULT hr = InvokeThroughTypeInfo(ti, static_cast<Intf*>(this), id, flags, params, result, excep, argErr);
    return DispatchResult(hr, excep);
  }

  // ISupportErrorInfo: error objects are set for the default interface.
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return IsEqualIID(iid, IntfId) ? S_OK : S_FALSE;
  }

 protected:
  // Interfaces beyond the default one (a private interface, for example).
  virtual void* QueryExtraInterface(REFIID) { return nullptr; }
};

// Makes a new object of class T for a client (counted).
template <class T>
TAutoObjectBase* CreateAutoObject(TAutoObjectFactory& factory) {
  return new T(factory, true);
}

}  // namespace vcl
