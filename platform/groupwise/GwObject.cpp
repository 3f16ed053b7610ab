/*
 * Implements late-bound automation objects: a client asks for a member by name, gets an id from
 * the table that Members returns, and calls it through Invoke. Invoke wraps the raw parameters in
 * GwArgs, gives the steering hook a chance to throw, and hands over to the subclass's Call, which
 * answers through the Ret helpers or Fail. GwCollection adds access by index, by key and by
 * enumeration, with GwEnum owning the members it lists. An object starts with one reference that
 * belongs to its creator, and RetObject passes it on to the client.
 */
#include "GwObject.h"

#include "GwSteering.h"

LONG g_gwObjectCount = 0;

namespace {

// A variant can refer to another variant, so the chain is followed to its end. References to plain
// types, such as VT_BSTR | VT_BYREF, are returned as they are.
const VARIANT* Deref(const VARIANT* v) {
  while (v && V_VT(v) == (VT_VARIANT | VT_BYREF)) v = V_VARIANTREF(v);
  return v;
}

// Automation clients pass an omitted optional argument as VT_ERROR with DISP_E_PARAMNOTFOUND, so
// that counts as missing just like an empty variant.
bool IsMissing(const VARIANT* v) {
  return !v || V_VT(v) == VT_EMPTY || (V_VT(v) == VT_ERROR && V_ERROR(v) == DISP_E_PARAMNOTFOUND);
}

// An enumerator over a snapshot of a collection's members.
class GwEnum : public IEnumVARIANT {
 public:
  // Takes over one reference per item, which the destructor gives back.
  explicit GwEnum(std::vector<IDispatch*> items) : m_items(std::move(items)) {}
  virtual ~GwEnum() {
    for (auto* d : m_items) d->Release();
  }
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IEnumVARIANT) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_refs); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG r = InterlockedDecrement(&m_refs);
    if (!r) delete this;
    return r;
  }
  // Each variant handed out carries its own reference. Asking for 5 with 3 left fills 3, sets
  // fetched to 3 and returns S_FALSE.
  STDMETHODIMP Next(ULONG n, VARIANT* out, ULONG* fetched) override {
    ULONG got = 0;
    while (got < n && m_pos < m_items.size()) {
      VariantInit(&out[got]);
      V_VT(&out[got]) = VT_DISPATCH;
      V_DISPATCH(&out[got]) = m_items[m_pos++];
      V_DISPATCH(&out[got])->AddRef();
      ++got;
    }
    if (fetched) *fetched = got;
    return got == n ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG n) override {
    m_pos += n;
    return m_pos <= m_items.size() ? S_OK : S_FALSE;
  }
  STDMETHODIMP Reset() override {
    m_pos = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnumVARIANT** out) override {
    // Both enumerators release every item when they go, so the copy needs references of its own.
    for (auto* d : m_items) d->AddRef();
    auto* e = new GwEnum(m_items);
    e->m_pos = m_pos;
    *out = e;
    return S_OK;
  }

 private:
  LONG m_refs = 1;
  std::vector<IDispatch*> m_items;
  size_t m_pos = 0;
};

}  // namespace

// Named arguments sit at the front of rgvarg and are left out of the count: with cArgs 3 and
// cNamedArgs 1, At(0) reads rgvarg[2], At(1) reads rgvarg[1] and At(2) is null.
GwArgs::GwArgs(DISPPARAMS* params) : m_params(params), m_count(params ? params->cArgs - params->cNamedArgs : 0) {}

const VARIANT* GwArgs::At(UINT i) const {
  if (i >= m_count) return nullptr;
  // DISPPARAMS hold positional arguments last-first.
  const VARIANT* v = Deref(&m_params->rgvarg[m_params->cArgs - 1 - i]);
  return IsMissing(v) ? nullptr : v;
}

const VARIANT* GwArgs::PutValue() const {
  if (!m_params || m_params->cNamedArgs != 1 || m_params->cArgs < 1 ||
      m_params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
    return nullptr;
  return Deref(&m_params->rgvarg[0]);
}

bool GwArgs::IsString(UINT i) const {
  const VARIANT* v = At(i);
  return v && (V_VT(v) == VT_BSTR || V_VT(v) == (VT_BSTR | VT_BYREF));
}

// Converts into a copy, so numbers are accepted too and the caller's variant stays unchanged. On
// false, out keeps its old value.
bool GwArgs::String(UINT i, std::wstring& out) const {
  const VARIANT* v = At(i);
  if (!v) return false;
  VARIANT copy;
  VariantInit(&copy);
  if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(v), 0, VT_BSTR))) return false;
  out.assign(V_BSTR(&copy) ? V_BSTR(&copy) : L"", V_BSTR(&copy) ? SysStringLen(V_BSTR(&copy)) : 0);
  VariantClear(&copy);
  return true;
}

bool GwArgs::Long(UINT i, long& out) const {
  const VARIANT* v = At(i);
  if (!v) return false;
  VARIANT copy;
  VariantInit(&copy);
  if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(v), 0, VT_I4))) return false;
  out = V_I4(&copy);
  return true;
}

GwObject::GwObject(const wchar_t* kind, std::wstring key) : m_kind(kind), m_key(std::move(key)) {
  InterlockedIncrement(&g_gwObjectCount);
}

GwObject::~GwObject() { InterlockedDecrement(&g_gwObjectCount); }

STDMETHODIMP GwObject::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  bool own = HasInterface(iid);
  if (own && gwsteer::FailQueryInterface(m_kind, m_key)) return E_NOINTERFACE;
  if (iid == IID_IUnknown || iid == IID_IDispatch || own) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) GwObject::AddRef() { return InterlockedIncrement(&m_refs); }

STDMETHODIMP_(ULONG) GwObject::Release() {
  LONG r = InterlockedDecrement(&m_refs);
  if (!r) delete this;
  return r;
}

STDMETHODIMP GwObject::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

STDMETHODIMP GwObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP GwObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  size_t n = 0;
  const GwMember* members = Members(n);
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    if (i > 0) {  // parameter names are not offered
      hr = DISP_E_UNKNOWNNAME;
      continue;
    }
    for (size_t m = 0; m < n; ++m)
      if (lstrcmpiW(members[m].m_name, names[i]) == 0) {
        ids[i] = members[m].m_id;
        break;
      }
    // A hidden member is treated as if it were not in the table, so the client gets the same
    // answer and the log the same entry.
    if (ids[i] != DISPID_UNKNOWN && gwsteer::HideMember(m_kind, names[i])) ids[i] = DISPID_UNKNOWN;
    if (ids[i] == DISPID_UNKNOWN) {
      // What a client without the member answers; the log shows who asked for what.
      gwsteer::Log(std::wstring(L"UnknownName\t") + m_kind + L"." + names[i]);
      hr = DISP_E_UNKNOWNNAME;
    }
  }
  return hr;
}

STDMETHODIMP GwObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                              EXCEPINFO* excep, UINT* argErr) {
  if (argErr) *argErr = 0;
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && !Writable(id)) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS empty = {nullptr, nullptr, 0, 0};
  GwArgs args(params ? params : &empty);
  size_t count = 0;
  const GwMember* members = Members(count);
  for (size_t m = 0; m < count; ++m)
    if (members[m].m_id == id) {
      long index = 0;
      // The steering hook gets the first argument as an index; for a string, missing or
      // unconvertible argument it gets 0.
      if (args.At(0) && !args.IsString(0)) args.Long(0, index);
      gwsteer::ThrowIfAsked(m_kind, m_key, members[m].m_name, index);
      break;
    }
  VARIANT local;
  VariantInit(&local);
  // Call can write a result even if the client wants none: it then lands in local, and
  // VariantClear frees the string or releases the object.
  HRESULT hr = Call(id, flags, args, result ? result : &local, excep);
  VariantClear(&local);
  return hr;
}

// The Ret helpers overwrite r without clearing it, so it must not own anything yet.
HRESULT GwObject::RetString(VARIANT* r, const std::wstring& s) {
  VariantInit(r);
  V_VT(r) = VT_BSTR;
  V_BSTR(r) = SysAllocStringLen(s.data(), (UINT)s.size());
  return V_BSTR(r) ? S_OK : E_OUTOFMEMORY;
}

HRESULT GwObject::RetLong(VARIANT* r, long v) {
  VariantInit(r);
  V_VT(r) = VT_I4;
  V_I4(r) = v;
  return S_OK;
}

HRESULT GwObject::RetBool(VARIANT* r, bool v) {
  VariantInit(r);
  V_VT(r) = VT_BOOL;
  V_BOOL(r) = v ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT GwObject::RetDate(VARIANT* r, DATE v) {
  VariantInit(r);
  V_VT(r) = VT_DATE;
  V_DATE(r) = v;
  return S_OK;
}

// No AddRef here, because the creator's reference becomes the client's. A null object gives a null
// dispatch pointer with S_OK, so callers that want an error must test for null first.
HRESULT GwObject::RetObject(VARIANT* r, GwObject* obj) {
  VariantInit(r);
  if (!obj) {
    V_VT(r) = VT_DISPATCH;
    V_DISPATCH(r) = nullptr;
    return S_OK;
  }
  V_VT(r) = VT_DISPATCH;
  V_DISPATCH(r) = obj;
  return S_OK;
}

HRESULT GwObject::Fail(EXCEPINFO* excep, const std::wstring& text) {
  if (excep) {
    ZeroMemory(excep, sizeof *excep);
    excep->bstrSource = SysAllocString(L"GroupWise stand-in");
    excep->bstrDescription = SysAllocString(text.c_str());
    excep->scode = E_FAIL;
  }
  return DISP_E_EXCEPTION;
}

const GwMember* GwCollection::Members(size_t& count) const {
  static const GwMember members[] = {
      {L"Item", DISPID_VALUE}, {L"Count", 1}, {L"_NewEnum", DISPID_NEWENUM}};
  return MemberTable(members, count);
}

HRESULT GwCollection::Call(DISPID id, WORD, const GwArgs& args, VARIANT* result, EXCEPINFO* excep) {
  if (id == 1) return RetLong(result, Size());
  if (id == DISPID_NEWENUM) {
    std::vector<IDispatch*> items;
    long n = Size();
    // All members are created up front. One that At cannot provide is skipped, so the enumeration
    // may be shorter than Count.
    for (long i = 1; i <= n; ++i)
      if (GwObject* o = At(i)) items.push_back(o);
    VariantInit(result);
    V_VT(result) = VT_UNKNOWN;
    V_UNKNOWN(result) = new GwEnum(std::move(items));
    return S_OK;
  }
  if (id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
  if (!args.At(0)) return DISP_E_PARAMNOTFOUND;
  // A string is looked up as a key and never as a number: "2" goes to ByKey, while the number 2
  // goes on to the index path.
  if (args.IsString(0)) {
    std::wstring key;
    args.String(0, key);
    GwObject* o = ByKey(key);
    if (!o) return Fail(excep, L"No item with the key " + key);
    return RetObject(result, o);
  }
  long index = 0;
  if (!args.Long(0, index)) return DISP_E_TYPEMISMATCH;
  if (index < 1 || index > Size()) return DISP_E_BADINDEX;
  if (gwsteer::FailItem(m_kind, m_key, index)) return Fail(excep, L"Injected failure of Item");
  GwObject* o = At(index);
  if (!o) return Fail(excep, L"The item cannot be read");
  return RetObject(result, o);
}
