// OLE values: COleVariant (a VARIANT that owns its contents), COleCurrency
// (a CURRENCY with a status), and the exceptions OLE calls raise.
#pragma once

#include "classlib/OleDateTime.h"
#include "classlib/String.h"

#include <oleauto.h>

class CArchive;
class CByteArray;

// A VT_BSTR that holds 8-bit (ANSI) text, for COleVariant(text, VT_BSTRT).
#ifndef VT_BSTRT
#define VT_BSTRT 0xFFF
#endif

class COleException : public CException {
    DECLARE_DYNAMIC(COleException)
public:
    explicit COleException(SCODE sc = S_OK) : m_sc(sc) {}
    BOOL GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext = nullptr) const override;
    // The status code an exception stands for (E_OUTOFMEMORY for memory,
    // E_UNEXPECTED for others).
    static SCODE Process(const CException* e);
    SCODE m_sc;
};

// A failure reported by an automation object (DISP_E_EXCEPTION).
class COleDispatchException : public CException {
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(LPCWSTR description, UINT helpId, WORD code);
    BOOL GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext = nullptr) const override;

    WORD m_wCode;
    SCODE m_scError = S_OK;
    CString m_strSource;
    CString m_strDescription;
    CString m_strHelpFile;
    DWORD m_dwHelpContext;
};

[[noreturn]] void AfxThrowOleException(SCODE sc);
[[noreturn]] void AfxThrowOleDispatchException(WORD code, LPCWSTR description, UINT helpId = 0);
// Raises COleDispatchException for DISP_E_EXCEPTION (from the EXCEPINFO),
// COleException for other failures; returns for success.
void AfxCheckDispatchResult(HRESULT hr, EXCEPINFO* exception);

class COleCurrency {
public:
    enum CurrencyStatus { valid = 0, invalid = 1, null = 2 };

    COleCurrency() { m_cur.int64 = 0; }
    COleCurrency(CURRENCY cur) : m_cur(cur) {}
    explicit COleCurrency(const VARIANT& source) { *this = source; }
    COleCurrency(long units, long fractionalUnits) { SetCurrency(units, fractionalUnits); }

    COleCurrency& operator=(CURRENCY cur);
    COleCurrency& operator=(const VARIANT& source);

    CurrencyStatus GetStatus() const { return m_status; }
    void SetStatus(CurrencyStatus status) { m_status = status; }
    // units + fractionalUnits / 10000; invalid when it does not fit.
    void SetCurrency(long units, long fractionalUnits);

    // Arithmetic and comparison; a result that overflows is invalid.
    COleCurrency operator+(const COleCurrency& other) const;
    COleCurrency operator-(const COleCurrency& other) const;
    COleCurrency operator*(long factor) const;
    COleCurrency operator/(long divisor) const;
    COleCurrency operator-() const;
    COleCurrency& operator+=(const COleCurrency& other) { return *this = *this + other; }
    COleCurrency& operator-=(const COleCurrency& other) { return *this = *this - other; }
    bool operator==(const COleCurrency& other) const { return m_status == other.m_status && m_cur.int64 == other.m_cur.int64; }
    bool operator!=(const COleCurrency& other) const { return !(*this == other); }
    bool operator<(const COleCurrency& other) const { return m_cur.int64 < other.m_cur.int64; }
    bool operator>(const COleCurrency& other) const { return m_cur.int64 > other.m_cur.int64; }
    operator CURRENCY() const { return m_cur; }

    // The amount as text (locale rules of lcid), and back; a text that is
    // not an amount makes the currency invalid and returns FALSE.
    CString Format(DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT) const;
    BOOL ParseCurrency(LPCWSTR text, DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT);

    CURRENCY m_cur;
    CurrencyStatus m_status = valid;
};

class COleVariant : public tagVARIANT {
public:
    COleVariant() { ::VariantInit(this); }
    COleVariant(const VARIANT& source);
    COleVariant(const COleVariant& source) : COleVariant(static_cast<const VARIANT&>(source)) {}
    COleVariant(COleVariant&& source) noexcept;
    COleVariant(LPCWSTR text, VARTYPE type = VT_BSTR);
    COleVariant(const CString& text);
    COleVariant(BYTE value);
    COleVariant(short value, VARTYPE type = VT_I2);  // VT_I2 or VT_BOOL
    COleVariant(long value, VARTYPE type = VT_I4);   // VT_I4, VT_ERROR or VT_BOOL
    COleVariant(LONGLONG value);
    COleVariant(ULONGLONG value);
    COleVariant(float value);
    COleVariant(double value);
    COleVariant(const COleCurrency& value);
    COleVariant(const COleDateTime& value);
    COleVariant(const CByteArray& bytes);  // a SAFEARRAY of VT_UI1
    ~COleVariant() { ::VariantClear(this); }

    COleVariant& operator=(const VARIANT& source);
    COleVariant& operator=(const COleVariant& source) { return *this = static_cast<const VARIANT&>(source); }
    COleVariant& operator=(COleVariant&& source) noexcept;
    COleVariant& operator=(LPCWSTR text);
    COleVariant& operator=(long value);
    COleVariant& operator=(double value);
    COleVariant& operator=(const COleDateTime& value);
    COleVariant& operator=(const COleCurrency& value);

    // Same type and same value.
    bool operator==(const VARIANT& other) const;
    bool operator!=(const VARIANT& other) const { return !(*this == other); }

    void Clear() { ::VariantClear(this); }
    // Converts in place (or from source); raises COleException on failure.
    void ChangeType(VARTYPE type, LPVARIANT source = nullptr);
    void Attach(VARIANT& source);  // takes its contents, leaving it empty
    VARIANT Detach();
    void SetString(LPCWSTR text, VARTYPE type);
    // The bytes of a VT_UI1 array.
    void GetByteArrayFromVariantArray(CByteArray& bytes) const;

    operator LPVARIANT() { return this; }

private:
    void SetIntegral(long value, VARTYPE type);  // VT_BOOL, VT_ERROR, VT_I2 or VT_I4

public:
    operator const VARIANT*() const { return this; }
};

// Archive forms: a variant is its WORD type and its value (strings as a
// DWORD byte count and the bytes); a date is its LONG status and its DATE;
// a currency its LONG status and the high and low halves.
CArchive& operator<<(CArchive& ar, const COleVariant& value);
CArchive& operator>>(CArchive& ar, COleVariant& value);
CArchive& operator<<(CArchive& ar, const COleDateTime& value);
CArchive& operator>>(CArchive& ar, COleDateTime& value);
CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& value);
CArchive& operator>>(CArchive& ar, COleDateTimeSpan& value);
CArchive& operator<<(CArchive& ar, const COleCurrency& value);
CArchive& operator>>(CArchive& ar, COleCurrency& value);
