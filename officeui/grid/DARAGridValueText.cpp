/*
 * Turns a VARIANT cell value into text, parses edited text back into a value, and orders two
 * values of one type. All three entry points switch on the type word and return FALSE for a type
 * they do not handle, which lets a caller fall back, as CompareItems does with formatted text.
 * Parsing takes its target type from the value passed in, so vt must be set beforehand. Where a
 * parse can fail, it converts into a local first and stores only on success. Currency and decimal
 * values can be formatted and parsed but are not ordered here.
 */
#include "officeui/grid/DARAGridValueText.h"

#include "officeui/docking/DARAGlobalUtils.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cwchar>

namespace {

// Compares instead of subtracting, so extreme or unsigned operands cannot overflow: INT_MIN
// against 1 gives -1.
template <class T>
int Order(T a, T b)
{
    return a < b ? -1 : (a == b ? 0 : 1);
}

// The leading decimal integer (blanks, sign, digits; 0 when there are
// none), or FALSE when it does not fit into [lo, hi].
BOOL LeadingInteger(const CString& strText, long long lo, long long hi, long long& nValue)
{
    // wcstoll sets errno on overflow but does not clear it otherwise, so an old ERANGE would
    // refuse a good number. Text after the digits is ignored: "42abc" gives 42 and "abc" gives 0,
    // while "70000" is refused for VT_I2.
    errno = 0;
    const long long n = std::wcstoll(strText, nullptr, 10);
    if (errno == ERANGE || n < lo || n > hi)
        return FALSE;
    nValue = n;
    return TRUE;
}

// Blank text counts as 0, but text that does not start with a number fails, unlike in
// LeadingInteger. "1.5kg" still reads as 1.5, since scanning stops after the number.
BOOL ScanReal(const CString& strText, double& dValue)
{
    CString trimmed = strText;
    trimmed.Trim();
    if (trimmed.IsEmpty()) {
        dValue = 0;
        return TRUE;
    }
    return std::swscanf(trimmed, L"%lf", &dValue) == 1;
}

}  // namespace

BOOL DARAGridFormatValue(const VARIANT& value, const CString& strTrue, const CString& strFalse, CString& strText)
{
    strText.Empty();
    switch (value.vt) {
    case VT_I2: strText.Format(L"%d", value.iVal); return TRUE;
    case VT_I4: strText.Format(L"%ld", value.lVal); return TRUE;
    case VT_INT: strText.Format(L"%ld", static_cast<long>(value.intVal)); return TRUE;
    case VT_UI1: strText.Format(L"%u", static_cast<unsigned>(value.bVal)); return TRUE;
    case VT_UI2: strText.Format(L"%u", static_cast<unsigned>(value.uiVal)); return TRUE;
    case VT_UI4: strText.Format(L"%u", static_cast<unsigned>(value.ulVal)); return TRUE;
    case VT_UINT: strText.Format(L"%u", value.uintVal); return TRUE;
    // %f prints six decimals, so 1.5 is shown as "1.500000".
    case VT_R4: strText.Format(L"%f", static_cast<double>(value.fltVal)); return TRUE;
    case VT_R8: strText.Format(L"%lf", value.dblVal); return TRUE;
    case VT_CY: return VariantCurrencyToText(value.cyVal, strText);
    case VT_DECIMAL: return VariantDecimalToText(value.decVal, strText);
    case VT_DATE: {
        // VarBstrFromDate allocates the string, so it is copied and then freed here.
        BSTR text = nullptr;
        if (FAILED(::VarBstrFromDate(value.date, LOCALE_USER_DEFAULT, 0, &text)))
            return FALSE;
        strText = text;
        ::SysFreeString(text);
        return TRUE;
    }
    // A null BSTR is a valid empty string.
    case VT_BSTR: strText = value.bstrVal ? value.bstrVal : L""; return TRUE;
    case VT_BOOL: strText = value.boolVal ? strTrue : strFalse; return TRUE;
    default: return FALSE;
    }
}

BOOL DARAGridParseValue(VARIANT& value, const CString& strText, const CString& strTrue)
{
    long long n = 0;
    double d = 0;
    switch (value.vt) {
    case VT_I2:
        if (!LeadingInteger(strText, SHRT_MIN, SHRT_MAX, n))
            return FALSE;
        value.iVal = static_cast<SHORT>(n);
        return TRUE;
    // Both types are 32 bits wide and share one range check.
    case VT_I4:
    case VT_INT:
        if (!LeadingInteger(strText, INT_MIN, INT_MAX, n))
            return FALSE;
        value.vt = VT_I4;
        value.lVal = static_cast<LONG>(n);
        return TRUE;
    case VT_UI1:
        if (!LeadingInteger(strText, 0, UCHAR_MAX, n))
            return FALSE;
        value.bVal = static_cast<BYTE>(n);
        return TRUE;
    case VT_UI2:
        if (!LeadingInteger(strText, 0, USHRT_MAX, n))
            return FALSE;
        value.uiVal = static_cast<USHORT>(n);
        return TRUE;
    // ulVal and uintVal share the same 32 bits of the union, so this store serves VT_UINT as well.
    case VT_UI4:
    case VT_UINT:
        if (!LeadingInteger(strText, 0, UINT_MAX, n))
            return FALSE;
        value.ulVal = static_cast<ULONG>(n);
        return TRUE;
    case VT_R4:
        if (!ScanReal(strText, d))
            return FALSE;
        value.fltVal = static_cast<float>(d);
        return TRUE;
    case VT_R8:
        if (!ScanReal(strText, d))
            return FALSE;
        value.dblVal = d;
        return TRUE;
    case VT_CY: {
        CURRENCY cy;
        // Clearing the cell means zero: an empty text is converted as "0".
        if (!VariantTextToCurrency(strText.IsEmpty() ? L"0" : static_cast<LPCWSTR>(strText), cy))
            return FALSE;
        value.cyVal = cy;
        return TRUE;
    }
    case VT_DECIMAL: {
        DECIMAL dec;
        if (!VariantTextToDecimal(strText.IsEmpty() ? L"0" : static_cast<LPCWSTR>(strText), dec))
            return FALSE;
        value.decVal = dec;
        value.vt = VT_DECIMAL;  // the DECIMAL overlays the type word
        return TRUE;
    }
    case VT_DATE: {
        DATE date = 0;
        CString trimmed = strText;
        trimmed.Trim();
        // A date has no such default, so blank text is refused and the old date stays.
        if (trimmed.IsEmpty() || FAILED(::VarDateFromStr(trimmed.GetBuffer(), LOCALE_USER_DEFAULT, 0, &date)))
            return FALSE;
        value.date = date;
        return TRUE;
    }
    case VT_BSTR: {
        // The new string is allocated before the old one is freed, so a failed allocation leaves
        // the value intact.
        BSTR text = ::SysAllocStringLen(strText, static_cast<UINT>(strText.GetLength()));
        if (!text)
            return FALSE;
        ::SysFreeString(value.bstrVal);
        value.bstrVal = text;
        return TRUE;
    }
    // Only an exact, case-sensitive match with the true caption gives true; other text gives
    // false, and the parse does not fail.
    case VT_BOOL: value.boolVal = strText == strTrue ? VARIANT_TRUE : VARIANT_FALSE; return TRUE;
    default: return FALSE;
    }
}

// nResult is written only when TRUE is returned.
BOOL DARAGridCompareValues(const VARIANT& a, const VARIANT& b, int& nResult)
{
    if (a.vt != b.vt)
        return FALSE;
    switch (a.vt) {
    case VT_I2: nResult = Order(a.iVal, b.iVal); return TRUE;
    case VT_I4: nResult = Order(a.lVal, b.lVal); return TRUE;
    case VT_INT: nResult = Order(a.intVal, b.intVal); return TRUE;
    case VT_R4: nResult = Order(a.fltVal, b.fltVal); return TRUE;
    case VT_R8: nResult = Order(a.dblVal, b.dblVal); return TRUE;
    case VT_DATE: nResult = Order(a.date, b.date); return TRUE;
    // VARIANT_TRUE is -1, which would sort before false. As a byte it is 255, so false comes
    // first.
    case VT_BOOL: nResult = Order(static_cast<BYTE>(a.boolVal), static_cast<BYTE>(b.boolVal)); return TRUE;
    case VT_UI1: nResult = Order(a.bVal, b.bVal); return TRUE;
    case VT_UI2: nResult = Order(a.uiVal, b.uiVal); return TRUE;
    case VT_UI4: nResult = Order(a.ulVal, b.ulVal); return TRUE;
    case VT_UINT: nResult = Order(a.uintVal, b.uintVal); return TRUE;
    case VT_BSTR: {
        // VarBstrCmp answers with the codes VARCMP_LT, VARCMP_EQ and VARCMP_GT, not with a signed
        // result, so they are mapped to -1, 0 and 1.
        const HRESULT hr = ::VarBstrCmp(a.bstrVal, b.bstrVal, LOCALE_USER_DEFAULT, 0);
        nResult = hr == VARCMP_LT ? -1 : (hr == VARCMP_EQ ? 0 : 1);
        return TRUE;
    }
    default: return FALSE;
    }
}
