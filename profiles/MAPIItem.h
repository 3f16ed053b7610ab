// The base of the server's automation classes: keeps MAPI initialised while
// the object lives, and the conversions of MAPI values the classes share.
#pragma once
#include <string>

#include "MAPIUtil.h"
#include "TessmorTypes.h"
#include "vcl/ComObj.h"

namespace tessmor {

class TMAPIItem {
 public:
  // `initialize`: false for an object a client made directly through the
  // factory of a class that only the library makes; it has no MAPI of its own.
  explicit TMAPIItem(bool initialize);
  virtual ~TMAPIItem();
  TMAPIItem(const TMAPIItem&) = delete;
  TMAPIItem& operator=(const TMAPIItem&) = delete;

  bool MAPIInitialized() const { return FMAPIInitialized; }

 protected:
  void InitMAPI();
  void DoneMAPI();

 private:
  bool FMAPIInitialized = false;
};

// A MAPI property value as an automation VARIANT (VT_EMPTY for types outside the table).
void PropValueToVariant(const SPropValue& value, VARIANT& out);
// The hex text of binary values and back; a pair that is not hex raises.
std::wstring BinToHexStr(const BYTE* bytes, ULONG count);
std::string HexStrToBin(const std::wstring& text);
std::string SBinaryToString(const SBinary& bin);
// A FILETIME (100 ns since 1601) as an automation date, milliseconds kept.
double FileTimeToDate(const FILETIME& ft);

// A BSTR of ANSI text; a BSTR the caller owns.
// The ANSI text of a name or text value on its way to MAPI, which takes them in the system
// code page. Text the code page cannot hold exactly would arrive as "???" and could stand for
// another profile's name: it is refused with an error that names `what` and says why.
std::string ExactAnsi(const std::wstring& text, const wchar_t* what);
std::string ExactAnsi(BSTR text, const wchar_t* what);
// MAPI keeps profile names of at most this many characters.
constexpr size_t kMaxProfileName = 64;
BSTR NewBstr(const std::string& ansi);
BSTR NewBstr(const std::wstring& text);

// A VARIANT converted to a type, raising with the conversion's message on failure.
void ChangeVariant(VARIANT& target, const VARIANT& source, VARTYPE type);

// Raises EOleException(message, hr) when hr is not S_OK.
void Check(HRESULT hr, const std::wstring& message);
// Raises when a MAPI entry point is missing (no MAPI library, or an incomplete one).
void NeedEntryPoint(const void* entryPoint);

// A counted interface reference.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  explicit ComRef(T* p, bool addRef = true) : m_p(p) {
    if (m_p && addRef) m_p->AddRef();
  }
  ComRef(const ComRef& o) : ComRef(o.m_p) {}
  ComRef& operator=(const ComRef& o) {
    if (o.m_p) o.m_p->AddRef();
    Reset();
    m_p = o.m_p;
    return *this;
  }
  ~ComRef() { Reset(); }
  void Reset() {
    if (m_p) m_p->Release();
    m_p = nullptr;
  }
  T** Out() {
    Reset();
    return &m_p;
  }
  T* Get() const { return m_p; }
  T* operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  T* m_p = nullptr;
};

// Rows of HrQueryAllRows, freed with FreeProws.
class Rows {
 public:
  Rows() = default;
  ~Rows();
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;
  LPSRowSet* Out() { return &m_rows; }
  ULONG Count() const { return m_rows ? m_rows->cRows : 0; }
  const SRow& operator[](ULONG i) const { return m_rows->aRow[i]; }

 private:
  LPSRowSet m_rows = nullptr;
};

// A MAPI buffer freed with MAPIFreeBuffer.
template <class T>
class MapiBuffer {
 public:
  MapiBuffer() = default;
  ~MapiBuffer();
  MapiBuffer(const MapiBuffer&) = delete;
  MapiBuffer& operator=(const MapiBuffer&) = delete;
  T** Out() { return &m_p; }
  T* Get() const { return m_p; }
  T* Release() {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }

 private:
  T* m_p = nullptr;
};

template <class T>
MapiBuffer<T>::~MapiBuffer() {
  if (m_p && pMAPIFreeBuffer) pMAPIFreeBuffer(m_p);
}

// A text argument to MAPI: names pass as ANSI text.
LPTSTR MapiText(const std::string& text);
// The 16 bytes of a UID held as a byte string.
MAPIUID ToMapiUid(const std::string& bytes);
// A text column of a row when its tag is the one expected; empty otherwise.
std::string TextColumn(const SRow& row, ULONG column, ULONG tag);
// The window a MAPI dialog belongs to: the given handle, else the foreground window.
HWND WindowOr(LONG handle);

// The body of an attribute getter: the value into the out-parameter, which is cleared first.
inline HRESULT TextResult(vcl::TAutoObjectBase& object, BSTR* out, const std::string& text) {
  if (out) *out = nullptr;
  return object.SafeCall([&] {
    if (out) *out = NewBstr(text);
  });
}
inline HRESULT LongResult(vcl::TAutoObjectBase& object, LONG* out, LONG value) {
  if (out) *out = 0;
  return object.SafeCall([&] {
    if (out) *out = value;
  });
}

// Queries all rows of a table with the given columns.
HRESULT QueryAllRows(IMAPITable* table, const ULONG* columns, ULONG count, Rows& rows);

// The bytes of a binary column when its tag is the one expected.
bool BinaryColumn(const SRow& row, ULONG column, ULONG tag, std::string& bytes);

}  // namespace tessmor
