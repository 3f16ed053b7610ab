// Base of every stand-in object: reference counting, QueryInterface for
// IUnknown, IDispatch and the object's own interface IDs, and IDispatch by
// member name from a small table of our own (no type library).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

extern LONG g_gwObjectCount;

struct GwMember {
  const wchar_t* m_name;
  DISPID m_id;
};

// The arguments of one Invoke call in natural order (first parameter first);
// by-reference variants are followed.
class GwArgs {
 public:
  explicit GwArgs(DISPPARAMS* params);
  UINT Count() const { return m_count; }
  const VARIANT* At(UINT i) const;  // null when not passed or missing
  bool String(UINT i, std::wstring& out) const;
  bool Long(UINT i, long& out) const;
  bool IsString(UINT i) const;
  // The value of a property put, or null.
  const VARIANT* PutValue() const;

 private:
  DISPPARAMS* m_params;
  UINT m_count;
};

class GwObject : public IDispatch {
 public:
  GwObject(const wchar_t* kind, std::wstring key);
  virtual ~GwObject();

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excep, UINT* argErr) override;

 protected:
  // The object's members and own interfaces.
  virtual const GwMember* Members(size_t& count) const = 0;
  virtual bool HasInterface(REFIID iid) const = 0;
  // Members that take a property put; every other put is refused.
  virtual bool Writable(DISPID) const { return false; }
  // One member call; flags tell get, put or method. Results go into result (may be null).
  virtual HRESULT Call(DISPID id, WORD flags, const GwArgs& args, VARIANT* result, EXCEPINFO* excep) = 0;

  // Start of a member table, with its length into count.
  template <size_t N>
  static const GwMember* MemberTable(const GwMember (&table)[N], size_t& count) {
    count = N;
    return table;
  }

  // Result helpers.
  static HRESULT RetString(VARIANT* r, const std::wstring& s);
  static HRESULT RetLong(VARIANT* r, long v);
  static HRESULT RetBool(VARIANT* r, bool v);
  static HRESULT RetDate(VARIANT* r, DATE v);
  // Takes over the new object's single reference.
  static HRESULT RetObject(VARIANT* r, GwObject* obj);
  static HRESULT Fail(EXCEPINFO* excep, const std::wstring& text);

  const wchar_t* m_kind;
  std::wstring m_key;

 private:
  LONG m_refs = 1;
};

// A one-based collection: Count, Item(index or key) as the default member, _NewEnum.
class GwCollection : public GwObject {
 public:
  GwCollection(const wchar_t* kind, std::wstring key) : GwObject(kind, std::move(key)) {}

 protected:
  virtual long Size() = 0;
  // Returns a new object (one reference) or null.
  virtual GwObject* At(long oneBased) = 0;
  virtual GwObject* ByKey(const std::wstring& key) { return nullptr; }

  const GwMember* Members(size_t& count) const override;
  HRESULT Call(DISPID id, WORD flags, const GwArgs& args, VARIANT* result, EXCEPINFO* excep) override;
};
