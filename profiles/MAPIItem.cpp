/*
 * Holds a MAPI session library open for an object's lifetime and carries values between MAPI and
 * automation. Names go in through ExactAnsi and MapiText; property values come out through
 * PropValueToVariant, which builds on the hex, date and BSTR helpers. Table reads go through
 * QueryAllRows into a Rows object, whose cells TextColumn and BinaryColumn then pick out. Failures
 * are raised as the framework's exceptions, except that QueryAllRows returns MAPI's own result for
 * the caller to check.
 */
#include "MAPIItem.h"

#include <cmath>
#include <cstring>

namespace tessmor {

const MAPIUID kGlobalProfileSection = {
    {0x13, 0xDB, 0xB0, 0xC8, 0xAA, 0x05, 0x10, 0x1A, 0x9B, 0xB0, 0x00, 0xAA, 0x00, 0x2F, 0xC4, 0x5A}};

TMAPIItem::TMAPIItem(bool initialize) {
  // Without initialization the flag stays false, so the destructor leaves MAPI alone.
  if (initialize) InitMAPI();
}

TMAPIItem::~TMAPIItem() { DoneMAPI(); }

void TMAPIItem::InitMAPI() {
  if (!pMAPIInitialize) return;
  FMAPIInitialized = pMAPIInitialize(nullptr) == S_OK;
  if (!FMAPIInitialized) {
    // The second attempt asks for notifications on a separate thread, for a process where the
    // plain call fails.
    MAPIINIT_0 init = {0, kMapiMultithreadNotifications};
    FMAPIInitialized = pMAPIInitialize(&init) == S_OK;
  }
}

void TMAPIItem::DoneMAPI() {
  // Each successful MAPIInitialize needs one MAPIUninitialize. Clearing the flag makes a repeated
  // call harmless.
  if (FMAPIInitialized && pMAPIUninitialize) pMAPIUninitialize();
  FMAPIInitialized = false;
}

// ---- conversions

std::wstring BinToHexStr(const BYTE* bytes, ULONG count) {
  static const wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring text;
  text.reserve(count * 2);
  for (ULONG i = 0; i < count; ++i) {
    // High half first: the byte 0x1F becomes "1F".
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

namespace {

// The value 0 to 15 of a digit in either case, or -1, which HexStrToBin turns into its error.
int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

std::string HexStrToBin(const std::wstring& text) {
  std::string bytes;
  // Only whole pairs are read: "0AFF" gives the two bytes 0x0A and 0xFF, and a single digit left
  // at the end is not looked at.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) {
      throw vcl::EOleError(L"'" + text.substr(i, 2) + L"' is not a valid hexadecimal byte");
    }
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return bytes;
}

// The string serves as a byte container: the explicit length keeps zero bytes, and a null pointer
// gives an empty string.
std::string SBinaryToString(const SBinary& bin) {
  return bin.lpb ? std::string(reinterpret_cast<const char*>(bin.lpb), bin.cb) : std::string();
}

double FileTimeToDate(const FILETIME& ft) {
  // 100-ns ticks cut to whole milliseconds, as the system time holds them.
  unsigned long long ticks = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  unsigned long long ms = ticks / 10000ULL;
  const double kDaysFrom1601To1899 = 109205.0;  // 1601-01-01 to 1899-12-30
  // Whole days and time of day stay apart until the sign is known.
  double days = static_cast<double>(ms / 86400000ULL) - kDaysFrom1601To1899;
  double fraction = static_cast<double>(ms % 86400000ULL) / 86400000.0;
  // Automation dates before 1899-12-30 count the time of day away from zero.
  if (days < 0 && fraction > 0) return days - fraction;
  return days + fraction;
}

std::string ExactAnsi(const std::wstring& text, const wchar_t* what) {
  // MapiText passes a NUL-terminated pointer, so MAPI would take a name with an embedded null as
  // the shorter name before it.
  if (text.find(L'\0') != std::wstring::npos) {
    throw vcl::EOleException(std::wstring(L"The ") + what + L" holds a null character, which MAPI cannot take",
                             E_INVALIDARG);
  }
  std::string ansi = vcl::WideToAnsi(text);
  // Whatever a code page does with a character it lacks (a default character, a best fit),
  // the way back then gives other text.
  if (vcl::AnsiToWide(ansi) != text) {
    throw vcl::EOleException(std::wstring(L"The ") + what + L" \"" + text +
                                 L"\" has characters that the system's ANSI code page (" +
                                 std::to_wstring(GetACP()) + L") cannot hold; MAPI would take it as \"" +
                                 vcl::AnsiToWide(ansi) + L"\"",
                             E_INVALIDARG);
  }
  return ansi;
}

std::string ExactAnsi(BSTR text, const wchar_t* what) {
  // SysStringLen counts past embedded nulls, so the check in the other overload still sees them. A
  // null BSTR is empty text.
  return ExactAnsi(text ? std::wstring(text, SysStringLen(text)) : std::wstring(), what);
}

BSTR NewBstr(const std::string& ansi) { return NewBstr(vcl::AnsiToWide(ansi)); }

BSTR NewBstr(const std::wstring& text) {
  // The length is passed on, so embedded nulls survive. The caller frees the result or hands it to
  // a VARIANT that does.
  BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (!b) throw std::bad_alloc();
  return b;
}

namespace {

const wchar_t* VarTypeName(VARTYPE vt) {
  // The mask drops the array and by-reference flags: an array of strings is named "String".
  switch (vt & VT_TYPEMASK) {
    case VT_EMPTY: return L"Empty";
    case VT_NULL: return L"Null";
    case VT_I2: return L"Smallint";
    case VT_I4: return L"Integer";
    case VT_R4: return L"Single";
    case VT_R8: return L"Double";
    case VT_CY: return L"Currency";
    case VT_DATE: return L"Date";
    case VT_BSTR: return L"String";
    case VT_DISPATCH: return L"Dispatch";
    case VT_ERROR: return L"Error";
    case VT_BOOL: return L"Boolean";
    case VT_VARIANT: return L"Variant";
    case VT_UNKNOWN: return L"Unknown";
    case VT_I1: return L"ShortInt";
    case VT_UI1: return L"Byte";
    case VT_UI2: return L"Word";
    case VT_UI4: return L"LongWord";
    case VT_I8: return L"Int64";
    default: return L"Unknown";
  }
}

}  // namespace

void ChangeVariant(VARIANT& target, const VARIANT& source, VARTYPE type) {
  // Initializing does not free an old value, so the target must not own anything on entry.
  VariantInit(&target);
  HRESULT hr = VariantChangeType(&target, const_cast<VARIANT*>(&source), 0, type);
  if (FAILED(hr)) {
    // Follows references to the innermost variant, so that the message names the type of the
    // actual value.
    const VARIANT* v = &source;
    while (V_VT(v) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(v)) v = V_VARIANTREF(v);
    throw vcl::EOleError(std::wstring(L"Could not convert variant of type (") + VarTypeName(V_VT(v)) +
                         L") into type (" + VarTypeName(type) + L")");
  }
}

// Stricter than vcl::OleCheck: success codes other than S_OK, such as a MAPI warning, raise too,
// and the exception then reports E_UNEXPECTED as its ErrorCode.
void Check(HRESULT hr, const std::wstring& message) {
  if (hr != S_OK) throw vcl::EOleException(message, hr);
}

// Call this before using an entry point, which is null when the library or that export could not
// be found.
void NeedEntryPoint(const void* entryPoint) {
  if (!entryPoint) throw vcl::EOleException(L"The MAPI library is not available", E_UNEXPECTED);
}

// ---- property values

namespace {

SAFEARRAY* NewArray(ULONG count) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, count);
  if (!array) throw std::bad_alloc();
  return array;
}

// Fills element i of an array of VARIANT.
void PutElement(SAFEARRAY* array, LONG i, VARIANT& element) {
  // The array stores its own copy, so the element is cleared afterwards; otherwise its BSTR would
  // leak.
  SafeArrayPutElement(array, &i, &element);
  VariantClear(&element);
}

// Builds a zero-based array by calling fill(i, element) on an empty VARIANT for each index. A
// count of 0 gives an empty array, not VT_EMPTY.
template <class Fill>
void MultiValue(VARIANT& out, ULONG count, Fill fill) {
  SAFEARRAY* array = NewArray(count);
  for (ULONG i = 0; i < count; ++i) {
    VARIANT element;
    VariantInit(&element);
    fill(i, element);
    PutElement(array, static_cast<LONG>(i), element);
  }
  // Set only after the loop, so `out` never refers to a half-filled array.
  V_VT(&out) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&out) = array;
}

void SetBstr(VARIANT& v, const std::wstring& text) {
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = NewBstr(text);
}

}  // namespace

// The caller passes an initialized `out`: types outside the table, and a null GUID, leave it
// untouched.
void PropValueToVariant(const SPropValue& value, VARIANT& out) {
  const auto& pv = value.Value;
  switch (PROP_TYPE(value.ulPropTag)) {
    // A single 16-bit value widens to VT_I4, whereas the elements of PT_MV_I2 below stay VT_I2.
    // Scripts that test the type see the difference.
    case PT_I2: V_VT(&out) = VT_I4; V_I4(&out) = pv.i; break;
    case PT_LONG: V_VT(&out) = VT_I4; V_I4(&out) = pv.l; break;
    case PT_R4: V_VT(&out) = VT_R8; V_R8(&out) = pv.flt; break;
    case PT_DOUBLE: V_VT(&out) = VT_R8; V_R8(&out) = pv.dbl; break;
    case PT_CURRENCY: V_VT(&out) = VT_CY; V_CY(&out).int64 = pv.cur.int64; break;
    case PT_APPTIME: V_VT(&out) = VT_DATE; V_DATE(&out) = pv.at; break;
    case PT_ERROR: V_VT(&out) = VT_ERROR; V_ERROR(&out) = pv.err; break;
    // The whole 16-bit value decides: 0x0100 is as true as 1.
    case PT_BOOLEAN: V_VT(&out) = VT_BOOL; V_BOOL(&out) = pv.b ? VARIANT_TRUE : VARIANT_FALSE; break;
    case PT_I8: V_VT(&out) = VT_I8; V_I8(&out) = pv.li.QuadPart; break;
    // A null pointer becomes an empty string, so the result is still VT_BSTR.
    case PT_STRING8: SetBstr(out, vcl::AnsiToWide(pv.lpszA ? pv.lpszA : "")); break;
    case PT_UNICODE: SetBstr(out, pv.lpszW ? pv.lpszW : L""); break;
    case PT_SYSTIME: V_VT(&out) = VT_DATE; V_DATE(&out) = FileTimeToDate(pv.ft); break;
    case PT_CLSID: {
      if (!pv.lpguid) break;
      wchar_t text[64] = {};
      // The braced form takes 38 characters and a terminator, which fits the buffer.
      StringFromGUID2(*pv.lpguid, text, 64);
      CharUpperW(text);
      SetBstr(out, text);
      break;
    }
    case PT_BINARY: SetBstr(out, BinToHexStr(pv.bin.lpb, pv.bin.cb)); break;
    case PT_MV_I2:
      MultiValue(out, pv.MVi.cValues, [&](ULONG i, VARIANT& e) { V_VT(&e) = VT_I2; V_I2(&e) = pv.MVi.lpi[i]; });
      break;
    case PT_MV_LONG:
      MultiValue(out, pv.MVl.cValues, [&](ULONG i, VARIANT& e) { V_VT(&e) = VT_I4; V_I4(&e) = pv.MVl.lpl[i]; });
      break;
    case PT_MV_R4:
      MultiValue(out, pv.MVflt.cValues, [&](ULONG i, VARIANT& e) { V_VT(&e) = VT_R8; V_R8(&e) = pv.MVflt.lpflt[i]; });
      break;
    case PT_MV_DOUBLE:
      MultiValue(out, pv.MVdbl.cValues, [&](ULONG i, VARIANT& e) { V_VT(&e) = VT_R8; V_R8(&e) = pv.MVdbl.lpdbl[i]; });
      break;
    case PT_MV_CURRENCY:
      MultiValue(out, pv.MVcur.cValues,
                 [&](ULONG i, VARIANT& e) { V_VT(&e) = VT_CY; V_CY(&e).int64 = pv.MVcur.lpcur[i].int64; });
      break;
    case PT_MV_APPTIME:
      MultiValue(out, pv.MVat.cValues, [&](ULONG i, VARIANT& e) { V_VT(&e) = VT_DATE; V_DATE(&e) = pv.MVat.lpat[i]; });
      break;
    case PT_MV_STRING8:
      MultiValue(out, pv.MVszA.cValues, [&](ULONG i, VARIANT& e) {
        // A null entry becomes an empty string, which keeps the other entries at their index.
        SetBstr(e, vcl::AnsiToWide(pv.MVszA.lppszA[i] ? pv.MVszA.lppszA[i] : ""));
      });
      break;
    case PT_MV_UNICODE:
      MultiValue(out, pv.MVszW.cValues,
                 [&](ULONG i, VARIANT& e) { SetBstr(e, pv.MVszW.lppszW[i] ? pv.MVszW.lppszW[i] : L""); });
      break;
    case PT_MV_SYSTIME:
      MultiValue(out, pv.MVft.cValues,
                 [&](ULONG i, VARIANT& e) { V_VT(&e) = VT_DATE; V_DATE(&e) = FileTimeToDate(pv.MVft.lpft[i]); });
      break;
    case PT_MV_BINARY:
      MultiValue(out, pv.MVbin.cValues, [&](ULONG i, VARIANT& e) {
        SetBstr(e, BinToHexStr(pv.MVbin.lpbin[i].lpb, pv.MVbin.lpbin[i].cb));
      });
      break;
    default:
      break;  // stays VT_EMPTY
  }
}

// ---- tables

Rows::~Rows() {
  if (m_rows && pFreeProws) pFreeProws(m_rows);
}

HRESULT QueryAllRows(IMAPITable* table, const ULONG* columns, ULONG count, Rows& rows) {
  // Both are checked before the query, because rows that were fetched could not be freed without
  // FreeProws.
  NeedEntryPoint(reinterpret_cast<const void*>(pHrQueryAllRows));
  NeedEntryPoint(reinterpret_cast<const void*>(pFreeProws));
  // SPropTagArray with room for the columns.
  std::string storage(sizeof(ULONG) * (count + 1), '\0');
  auto* tags = reinterpret_cast<LPSPropTagArray>(&storage[0]);
  tags->cValues = count;
  std::memcpy(tags->aulPropTag, columns, sizeof(ULONG) * count);
  // No restriction, no sort order and a maximum of 0, meaning no limit. `rows` should be unused:
  // Out() does not free rows it already holds.
  return pHrQueryAllRows(table, tags, nullptr, nullptr, 0, rows.Out());
}

// The pointer is into the string's own buffer, so it is valid only while `text` lives unchanged.
// The cast does not convert: the bytes stay ANSI whatever LPTSTR is.
LPTSTR MapiText(const std::string& text) { return reinterpret_cast<LPTSTR>(const_cast<char*>(text.c_str())); }

MAPIUID ToMapiUid(const std::string& bytes) {
  MAPIUID uid = {};
  // Shorter input leaves the remaining bytes zero; longer input is cut at 16.
  memcpy(uid.ab, bytes.data(), bytes.size() < sizeof(uid.ab) ? bytes.size() : sizeof(uid.ab));
  return uid;
}

std::string TextColumn(const SRow& row, ULONG column, ULONG tag) {
  // MAPI marks a column it could not supply with a PT_ERROR tag, so comparing the whole tag keeps
  // an error code from being read as a pointer. `tag` must be of type PT_STRING8, since lpszA is
  // read.
  if (row.cValues <= column || row.lpProps[column].ulPropTag != tag || !row.lpProps[column].Value.lpszA) return {};
  return row.lpProps[column].Value.lpszA;
}

HWND WindowOr(LONG handle) {
  // Widening through LONG_PTR makes the 32-bit handle pointer-sized in a 64-bit process.
  return handle ? reinterpret_cast<HWND>(static_cast<LONG_PTR>(handle)) : GetForegroundWindow();
}

bool BinaryColumn(const SRow& row, ULONG column, ULONG tag, std::string& bytes) {
  // On false `bytes` keeps its old content. A present but empty value returns true with empty
  // bytes, a distinction TextColumn does not make.
  if (row.cValues <= column || row.lpProps[column].ulPropTag != tag) return false;
  bytes = SBinaryToString(row.lpProps[column].Value.bin);
  return true;
}

}  // namespace tessmor
