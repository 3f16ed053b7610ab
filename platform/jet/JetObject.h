// The common part of the ADO objects: reference counting, the interfaces
// each answers to, error-object support and late binding by name.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <new>

#include "JetDispatch.h"
#include "JetErrors.h"

namespace jet {

// The constructor and destructor of JetObject call the first two as a pair, so each living object
// is in the count.
void ModuleAddRef();
void ModuleRelease();
long ModuleCount();

// Derived classes supply the accepted interfaces, the name table, the member calls and the error
// source; this base does the COM work around them. Interface must itself derive from IDispatch.
template <class Interface>
class JetObject : public Interface, public ISupportErrorInfo {
 public:
  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // IUnknown gives the same pointer on each call, as COM compares objects by it. The cast must
    // name one base, since both bases contain an IUnknown.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || Answers(iid)) {
      *out = static_cast<Interface*>(this);
    } else if (IsEqualIID(iid, IID_ISupportErrorInfo)) {
      *out = static_cast<ISupportErrorInfo*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refs); }
  ULONG STDMETHODCALLTYPE Release() override {
    long left = InterlockedDecrement(&m_refs);
    if (left == 0) delete this;
    // Returns the local copy, because m_refs is gone once the object has deleted itself.
    return left;
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // Zero says that there is no type information, so late-bound callers must go through
    // GetIDsOfNames.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    // The loop goes on after an unknown name, so each entry of ids is filled even when the call
    // fails.
    for (UINT i = 0; i < count; ++i) {
      ids[i] = i == 0 ? FindDispatchName(Names(), names[i]) : DISPID_UNKNOWN;  // no named arguments
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argError) override {
    if (argError) *argError = 0;
    SetErrorInfo(0, nullptr);  // an exception carries this call's error, not an older one
    DispArgs args(params);
    // CallMember leaves its details in the thread's error object; on failure they are turned into
    // the EXCEPINFO that late-bound callers read.
    HRESULT hr = CallMember(id, flags, args, result);
    return FAILED(hr) ? ExceptionFromErrorInfo(hr, exception) : hr;
  }

  // ISupportErrorInfo
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return IsEqualIID(iid, IID_IDispatch) || Answers(iid) ? S_OK : S_FALSE;
  }

 protected:
  JetObject() { ModuleAddRef(); }
  virtual ~JetObject() { ModuleRelease(); }

  virtual bool Answers(REFIID iid) const = 0;
  virtual const DispatchName* Names() const = 0;
  virtual HRESULT CallMember(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) = 0;
  // Reports a failure of this object through its error object.
  virtual HRESULT Fail(HRESULT hr, const std::wstring& description) = 0;

  HRESULT NotSupported() { return Fail(kErrFeatureNotAvailable, L"The workbook is read through a read-only table: this operation is not supported."); }

 private:
  // Starts at 1: whoever calls new owns that reference and must pass it on or release it.
  long m_refs = 1;
};

}  // namespace jet
