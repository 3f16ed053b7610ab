// Late binding for the ADO objects: names to DISPIDs, and Invoke turned
// into calls of the objects' own interface methods. A failure reaches a
// late-binding caller as DISP_E_EXCEPTION with the error object's texts.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstddef>
#include <string>

namespace jet {

struct DispatchName {
  const wchar_t* name;
  DISPID id;
};

// A VARIANT that clears itself.
class Variant {
 public:
  Variant() { VariantInit(&m_value); }
  ~Variant() { VariantClear(&m_value); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT* operator&() { return &m_value; }
  VARIANT& get() { return m_value; }

 private:
  VARIANT m_value;
};

// The arguments of one Invoke, in the order of the call.
class DispArgs {
 public:
  explicit DispArgs(const DISPPARAMS* params) : m_params(params) {}
  // Positional argument `i`, through references; null when the caller left it out.
  const VARIANT* At(size_t i) const;
  // The value of a property assignment.
  const VARIANT* PutValue() const;
  // Argument `i` as a long, or `fallback` when absent.
  HRESULT Long(size_t i, long fallback, long& out) const;
  // Argument `i` converted to text into `holder` (absent gives an empty text).
  HRESULT String(size_t i, Variant& holder) const;
  // `i` or the value of a property assignment, as a VARIANT copy (absent gives VT_ERROR "not found").
  HRESULT Copy(const VARIANT* value, Variant& holder) const;

 private:
  const DISPPARAMS* m_params;
};

DISPID FindDispatchName(const DispatchName* names, const wchar_t* name);
// A result for Invoke; `result` may be null when the caller wants none.
HRESULT ReturnLong(VARIANT* result, long value);
HRESULT ReturnBool(VARIANT* result, bool value);
HRESULT ReturnBstr(VARIANT* result, BSTR value);  // takes ownership
HRESULT ReturnDispatch(VARIANT* result, IDispatch* value);  // takes ownership
// Fills EXCEPINFO from the thread's error object after a failed call.
HRESULT ExceptionFromErrorInfo(HRESULT hr, EXCEPINFO* info);

bool IsGet(WORD flags);
bool IsPut(WORD flags);
bool IsMethod(WORD flags);

// Workbook texts (single-byte error texts, UTF-16 names and cells) as wide strings.
inline std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }
inline std::wstring WideOf(const std::u16string& text) {
  return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

}  // namespace jet
