// Base of the scriptable objects of this server: reference counting and an
// IDispatch whose members are found by name (case-insensitive) in a table.
#pragma once
#include <windows.h>
#include <oaidl.h>
#include <string>

namespace cdo {

struct DispatchMember {
  const wchar_t* name;
  DISPID id;
};

// Counts live objects and locks for DllCanUnloadNow.
void ModuleAddRef();
void ModuleRelease();
long ModuleCount();

class DispatchObject : public IDispatch {
 public:
  DispatchObject(const DispatchMember* members, size_t memberCount);
  virtual ~DispatchObject();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* excep, UINT* argErr) override;

 public:
  // Positional argument i in the caller's order (0 = first), or null when it was not given.
  static VARIANT* Argument(DISPPARAMS* params, UINT index);
  // Argument i as text; false when missing or not convertible.
  static bool ArgumentText(DISPPARAMS* params, UINT index, std::wstring& text);
  static bool ArgumentLong(DISPPARAMS* params, UINT index, long& value);
  // The value of a property put (the DISPID_PROPERTYPUT argument).
  static VARIANT* PutValue(DISPPARAMS* params);
  static bool PutValueText(DISPPARAMS* params, std::wstring& text);
  static bool PutValueLong(DISPPARAMS* params, long& value);
  static HRESULT ReturnText(VARIANT* result, const std::wstring& text);
  // The id of `name` in a member table, or DISPID_UNKNOWN.
  static DISPID FindMember(const DispatchMember* members, size_t count, const wchar_t* name);

 protected:
  // One member call; the arguments are read with the helpers above.
  virtual HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) = 0;
  // Extra interfaces a subclass answers besides IUnknown and IDispatch.
  virtual void* QueryExtraInterface(REFIID) { return nullptr; }

  // Records a failure that Invoke hands back as DISP_E_EXCEPTION with this description.
  HRESULT Fail(HRESULT code, const std::wstring& description);

 private:
  long m_refCount = 1;
  const DispatchMember* m_members;
  size_t m_memberCount;
  HRESULT m_failCode = S_OK;
  std::wstring m_failText;
};

}  // namespace cdo
