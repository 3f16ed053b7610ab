/*
 * Wraps OLE error codes, CURRENCY and VARIANT in classes that report failure in two ways:
 * COleCurrency marks a bad result with its invalid status, while COleVariant throws when an OLE
 * call or an allocation fails. A variant owns what its VARIANT points to, so assignments free the
 * old value, and moves, Attach and Detach pass ownership on by copying the raw bytes and emptying
 * the giver. A currency or date that is not valid becomes VT_NULL or VT_ERROR when stored in a
 * variant. In the other direction, Process turns a caught exception back into an SCODE for a COM
 * caller.
 */
#include "classlib/OleVariant.h"

#include "classlib/AfxColl.h"
#include "classlib/Archive.h"

#include <cstring>

IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

// --- Exceptions -------------------------------------------------------------------

BOOL COleException::GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext) const
{
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the cast pointer, so LocalFree must release it. FORMAT_MESSAGE_IGNORE_INSERTS is
    // needed because system texts can hold placeholders such as %1 and no arguments are passed.
    LPWSTR system = nullptr;
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                        FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, static_cast<DWORD>(m_sc), 0, reinterpret_cast<LPWSTR>(&system), 0, nullptr);
    CString message;
    if (length && system) {
        message = system;
        message.TrimRight(L"\r\n ");
    } else {
        message.Format(L"OLE error 0x%08lX.", static_cast<unsigned long>(m_sc));
    }
    if (system)
        ::LocalFree(system);
    return GwCopyErrorText(message, text, maxChars, helpContext);
}

// A null pointer counts as success; exception types with no matching code end as E_UNEXPECTED.
SCODE COleException::Process(const CException* e)
{
    if (!e)
        return S_OK;
    if (auto* ole = dynamic_cast<const COleException*>(e))
        return ole->m_sc;
    if (dynamic_cast<const CMemoryException*>(e))
        return E_OUTOFMEMORY;
    if (dynamic_cast<const CNotSupportedException*>(e))
        return E_NOTIMPL;
    return E_UNEXPECTED;
}

COleDispatchException::COleDispatchException(LPCWSTR description, UINT helpId, WORD code)
    : m_wCode(code), m_strDescription(description), m_dwHelpContext(helpId)
{
}

BOOL COleDispatchException::GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext) const
{
    if (m_strDescription.IsEmpty()) {
        COleException fallback(m_scError ? m_scError : DISP_E_EXCEPTION);
        return fallback.GetErrorMessage(text, maxChars, helpContext);
    }
    BOOL copied = GwCopyErrorText(m_strDescription, text, maxChars, helpContext);
    if (helpContext)
        *helpContext = m_dwHelpContext;
    return copied;
}

void AfxThrowOleException(SCODE sc)
{
    throw new COleException(sc);
}

void AfxThrowOleDispatchException(WORD code, LPCWSTR description, UINT helpId)
{
    throw new COleDispatchException(description, helpId, code);
}

// Returns only on success. For DISP_E_EXCEPTION with an EXCEPINFO, the details become a
// COleDispatchException and the three strings are freed and nulled here, so the caller has none
// left to free; for other failures the EXCEPINFO is not touched.
void AfxCheckDispatchResult(HRESULT hr, EXCEPINFO* exception)
{
    if (SUCCEEDED(hr))
        return;
    if (hr != DISP_E_EXCEPTION || !exception)
        AfxThrowOleException(hr);
    // Deferred fill-in first, then take the texts over.
    if (exception->pfnDeferredFillIn)
        exception->pfnDeferredFillIn(exception);
    auto* e = new COleDispatchException(exception->bstrDescription, exception->dwHelpContext, exception->wCode);
    e->m_scError = exception->scode ? exception->scode : DISP_E_EXCEPTION;
    e->m_strSource = exception->bstrSource;
    e->m_strHelpFile = exception->bstrHelpFile;
    ::SysFreeString(exception->bstrSource);
    ::SysFreeString(exception->bstrDescription);
    ::SysFreeString(exception->bstrHelpFile);
    exception->bstrSource = exception->bstrDescription = exception->bstrHelpFile = nullptr;
    throw e;
}

// --- COleCurrency -------------------------------------------------------------------

namespace {

// CURRENCY stores ten-thousandths in an int64, so 1.2345 is held as 12345.
const LONGLONG kScale = 10000;

// The sum, difference or product of two int64 values, or false when it
// overflows.
bool Add64(LONGLONG a, LONGLONG b, LONGLONG& out)
{
    return !__builtin_add_overflow(a, b, &out);
}

bool Mul64(LONGLONG a, LONGLONG b, LONGLONG& out)
{
    return !__builtin_mul_overflow(a, b, &out);
}

COleCurrency Invalid()
{
    COleCurrency c;
    c.SetStatus(COleCurrency::invalid);
    return c;
}

}  // namespace

COleCurrency& COleCurrency::operator=(CURRENCY cur)
{
    m_cur = cur;
    m_status = valid;
    return *this;
}

COleCurrency& COleCurrency::operator=(const VARIANT& source)
{
    if (source.vt == VT_CY) {
        m_cur = source.cyVal;
        m_status = valid;
        return *this;
    }
    VARIANT converted;
    ::VariantInit(&converted);
    if (SUCCEEDED(::VariantChangeType(&converted, const_cast<VARIANT*>(&source), 0, VT_CY))) {
        m_cur = converted.cyVal;
        m_status = valid;
    } else {
        m_cur.int64 = 0;
        m_status = invalid;
    }
    ::VariantClear(&converted);
    return *this;
}

// Computes units * 10000 + fractionalUnits, so (12, 3400) gives 123400, or 12.34. Both parts need
// the same sign for a negative amount: (-1, -5000) is -1.5, while (-1, 5000) is -0.5. A fraction
// beyond 9999 carries into the units.
void COleCurrency::SetCurrency(long units, long fractionalUnits)
{
    LONGLONG scaled;
    LONGLONG total;
    if (Mul64(units, kScale, scaled) && Add64(scaled, fractionalUnits, total)) {
        m_cur.int64 = total;
        m_status = valid;
    } else {
        *this = Invalid();
    }
}

COleCurrency COleCurrency::operator+(const COleCurrency& other) const
{
    if (m_status != valid || other.m_status != valid)
        return Invalid();
    CURRENCY sum;
    return Add64(m_cur.int64, other.m_cur.int64, sum.int64) ? COleCurrency(sum) : Invalid();
}

COleCurrency COleCurrency::operator-(const COleCurrency& other) const
{
    return *this + (-other);
}

COleCurrency COleCurrency::operator-() const
{
    // INT64_MIN has no positive counterpart in 64 bits. Subtraction passes its right operand
    // through this test as well.
    if (m_status != valid || m_cur.int64 == INT64_MIN)
        return Invalid();
    CURRENCY negated;
    negated.int64 = -m_cur.int64;
    return COleCurrency(negated);
}

COleCurrency COleCurrency::operator*(long factor) const
{
    if (m_status != valid)
        return Invalid();
    // The factor is a plain number, so no rescaling is needed: 1.5 times 3 is 15000 * 3 = 45000,
    // or 4.5.
    CURRENCY product;
    return Mul64(m_cur.int64, factor, product.int64) ? COleCurrency(product) : Invalid();
}

COleCurrency COleCurrency::operator/(long divisor) const
{
    if (m_status != valid || divisor == 0 || (divisor == -1 && m_cur.int64 == INT64_MIN))
        return Invalid();
    CURRENCY quotient;
    // Integer division drops what is below a ten-thousandth, toward zero: 1 divided by 3 is 10000
    // / 3 = 3333, or 0.3333, and -1 divided by 3 is -0.3333.
    quotient.int64 = m_cur.int64 / divisor;
    return COleCurrency(quotient);
}

// An empty string stands both for a null value and for a failed conversion; an invalid value gives
// a fixed English text whatever the locale.
CString COleCurrency::Format(DWORD flags, LCID lcid) const
{
    if (m_status == null)
        return CString();
    if (m_status != valid)
        return CString(L"Invalid currency");
    BSTR text = nullptr;
    if (FAILED(::VarBstrFromCy(m_cur, lcid, flags, &text)))
        return CString();
    CString result(text);
    ::SysFreeString(text);
    return result;
}

BOOL COleCurrency::ParseCurrency(LPCWSTR text, DWORD flags, LCID lcid)
{
    CURRENCY parsed;
    if (!text || FAILED(::VarCyFromStr(const_cast<LPOLESTR>(text), lcid, flags, &parsed))) {
        *this = Invalid();
        return FALSE;
    }
    *this = parsed;
    return TRUE;
}

// --- COleVariant --------------------------------------------------------------------

COleVariant::COleVariant(const VARIANT& source)
{
    ::VariantInit(this);
    // VariantCopy clears its destination before writing, so the VariantInit above is required:
    // with a random vt it would try to free garbage. Strings are duplicated and interfaces get a
    // further reference.
    HRESULT hr = ::VariantCopy(this, const_cast<VARIANT*>(&source));
    if (FAILED(hr))
        AfxThrowOleException(hr);
}

COleVariant::COleVariant(COleVariant&& source) noexcept
{
    // The raw bytes take over any string, array or interface without copying it. The source is
    // then emptied, or both variants would own the same resource.
    std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&source), sizeof(VARIANT));
    ::VariantInit(&source);
}

COleVariant::COleVariant(LPCWSTR text, VARTYPE type)
{
    ::VariantInit(this);
    SetString(text, type);
}

COleVariant::COleVariant(const CString& text) : COleVariant(text.GetString(), VT_BSTR) {}

COleVariant::COleVariant(BYTE value)
{
    ::VariantInit(this);
    vt = VT_UI1;
    bVal = value;
}

COleVariant::COleVariant(short value, VARTYPE type)
{
    ::VariantInit(this);
    SetIntegral(value, type == VT_BOOL ? VT_BOOL : VT_I2);
}

COleVariant::COleVariant(long value, VARTYPE type)
{
    ::VariantInit(this);
    // VT_BOOL and VT_ERROR are honoured; any other requested type is stored as VT_I4.
    SetIntegral(value, type == VT_BOOL || type == VT_ERROR ? type : VT_I4);
}

// Overwrites the fields without freeing anything, so callers must have initialised or cleared the
// variant. For VT_BOOL a nonzero value such as 5 becomes VARIANT_TRUE, which is -1, not 1.
void COleVariant::SetIntegral(long value, VARTYPE type)
{
    vt = type;
    switch (type) {
    case VT_BOOL:
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_ERROR:
        scode = value;
        break;
    case VT_I2:
        iVal = static_cast<SHORT>(value);
        break;
    default:
        vt = VT_I4;
        lVal = value;
        break;
    }
}

COleVariant::COleVariant(LONGLONG value)
{
    ::VariantInit(this);
    vt = VT_I8;
    llVal = value;
}

COleVariant::COleVariant(ULONGLONG value)
{
    ::VariantInit(this);
    vt = VT_UI8;
    ullVal = value;
}

COleVariant::COleVariant(float value)
{
    ::VariantInit(this);
    vt = VT_R4;
    fltVal = value;
}

COleVariant::COleVariant(double value)
{
    ::VariantInit(this);
    vt = VT_R8;
    dblVal = value;
}

COleVariant::COleVariant(const COleCurrency& value)
{
    ::VariantInit(this);
    *this = value;
}

COleVariant::COleVariant(const COleDateTime& value)
{
    ::VariantInit(this);
    *this = value;
}

COleVariant::COleVariant(const CByteArray& bytes)
{
    ::VariantInit(this);
    // One dimension with lower bound 0; an empty byte array gives a SAFEARRAY with zero elements,
    // not VT_EMPTY.
    SAFEARRAYBOUND bound = { static_cast<ULONG>(bytes.GetSize()), 0 };
    SAFEARRAY* array = ::SafeArrayCreate(VT_UI1, 1, &bound);
    if (!array)
        AfxThrowMemoryException();
    void* data = nullptr;
    ::SafeArrayAccessData(array, &data);
    if (bytes.GetSize())
        std::memcpy(data, bytes.GetData(), static_cast<size_t>(bytes.GetSize()));
    ::SafeArrayUnaccessData(array);
    vt = VT_ARRAY | VT_UI1;
    parray = array;
}

COleVariant& COleVariant::operator=(const VARIANT& source)
{
    if (&source != this) {
        HRESULT hr = ::VariantCopy(this, const_cast<VARIANT*>(&source));
        if (FAILED(hr))
            AfxThrowOleException(hr);
    }
    return *this;
}

COleVariant& COleVariant::operator=(COleVariant&& source) noexcept
{
    // Without this test, moving a variant onto itself would free the content before copying it.
    if (&source != this) {
        ::VariantClear(this);
        std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&source), sizeof(VARIANT));
        ::VariantInit(&source);
    }
    return *this;
}

COleVariant& COleVariant::operator=(LPCWSTR text)
{
    SetString(text, VT_BSTR);
    return *this;
}

COleVariant& COleVariant::operator=(long value)
{
    Clear();
    SetIntegral(value, VT_I4);
    return *this;
}

COleVariant& COleVariant::operator=(double value)
{
    Clear();
    vt = VT_R8;
    dblVal = value;
    return *this;
}

COleVariant& COleVariant::operator=(const COleDateTime& value)
{
    Clear();
    if (value.GetStatus() == COleDateTime::null) {
        vt = VT_NULL;
    } else if (value.GetStatus() != COleDateTime::valid) {
        // An invalid date is kept as an error value instead of throwing; the currency assignment
        // below does the same.
        vt = VT_ERROR;
        scode = DISP_E_TYPEMISMATCH;
    } else {
        vt = VT_DATE;
        date = value.m_dt;
    }
    return *this;
}

COleVariant& COleVariant::operator=(const COleCurrency& value)
{
    Clear();
    if (value.GetStatus() == COleCurrency::null) {
        vt = VT_NULL;
    } else if (value.GetStatus() != COleCurrency::valid) {
        vt = VT_ERROR;
        scode = DISP_E_TYPEMISMATCH;
    } else {
        vt = VT_CY;
        cyVal = value.m_cur;
    }
    return *this;
}

// Compares without converting between types, so a VT_I2 5 and a VT_I4 5 differ.
bool COleVariant::operator==(const VARIANT& other) const
{
    if (vt != other.vt)
        return false;
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_BOOL:
        // Any nonzero value counts as true, so 1 equals VARIANT_TRUE.
        return (boolVal != 0) == (other.boolVal != 0);
    case VT_UI1:
    case VT_I1:
        return bVal == other.bVal;
    case VT_I2:
    case VT_UI2:
        return iVal == other.iVal;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
        return lVal == other.lVal;
    case VT_I8:
    case VT_UI8:
    case VT_CY:
        return llVal == other.llVal;
    case VT_R4:
        return fltVal == other.fltVal;
    case VT_R8:
    case VT_DATE:
        return dblVal == other.dblVal;
    case VT_BSTR:
        // Comparing by byte length handles embedded null characters and 8-bit strings of odd
        // length. A null BSTR has length 0 and so equals an empty one; the empty literal gives
        // memcmp a valid pointer in that case.
        return ::SysStringByteLen(bstrVal) == ::SysStringByteLen(other.bstrVal) &&
               std::memcmp(bstrVal ? static_cast<const void*>(bstrVal) : "", other.bstrVal ? static_cast<const void*>(other.bstrVal) : "",
                           ::SysStringByteLen(bstrVal)) == 0;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        // Pointer identity: two different interface pointers of the same object compare unequal.
        return punkVal == other.punkVal;
    default:
        return ::VarCmp(const_cast<VARIANT*>(static_cast<const VARIANT*>(this)), const_cast<VARIANT*>(&other),
                        LOCALE_USER_DEFAULT, 0) == static_cast<HRESULT>(VARCMP_EQ);
    }
}

void COleVariant::ChangeType(VARTYPE type, LPVARIANT source)
{
    if (!source)
        source = this;
    // The shortcut holds for the in-place case alone; with another source the value must still be
    // copied, even if the types match.
    if (source == this && vt == type)
        return;
    HRESULT hr = ::VariantChangeType(this, source, 0, type);
    if (FAILED(hr))
        AfxThrowOleException(hr);
}

void COleVariant::Attach(VARIANT& source)
{
    Clear();
    std::memcpy(static_cast<VARIANT*>(this), &source, sizeof(VARIANT));
    source.vt = VT_EMPTY;
}

// The caller becomes the owner and must clear the returned VARIANT; this object is left empty.
VARIANT COleVariant::Detach()
{
    VARIANT out;
    std::memcpy(&out, static_cast<VARIANT*>(this), sizeof(VARIANT));
    vt = VT_EMPTY;
    return out;
}

void COleVariant::SetString(LPCWSTR text, VARTYPE type)
{
    Clear();
    vt = VT_BSTR;
    if (type == VT_BSTRT) {
        // The text's ANSI bytes in a BSTR, as programs that store 8-bit text do.
        int bytes = ::WideCharToMultiByte(CP_ACP, 0, text ? text : L"", -1, nullptr, 0, nullptr, nullptr);
        // The count includes the terminator, so "abc" in a single-byte code page gives 4 and
        // allocates 3. SysAllocStringByteLen adds its own terminator, so the 4 bytes of the second
        // call still fit. A null text counts 1 and skips that call.
        bstrVal = ::SysAllocStringByteLen(nullptr, static_cast<UINT>(bytes > 0 ? bytes - 1 : 0));
        if (bstrVal && bytes > 1)
            ::WideCharToMultiByte(CP_ACP, 0, text, -1, reinterpret_cast<char*>(bstrVal), bytes, nullptr, nullptr);
    } else {
        bstrVal = ::SysAllocString(text ? text : L"");
    }
    if (!bstrVal) {
        // Set back before throwing, so that a failed allocation leaves an empty variant.
        vt = VT_EMPTY;
        AfxThrowMemoryException();
    }
}

void COleVariant::GetByteArrayFromVariantArray(CByteArray& bytes) const
{
    if (vt != (VT_ARRAY | VT_UI1) || !parray || ::SafeArrayGetDim(parray) != 1)
        AfxThrowOleException(DISP_E_TYPEMISMATCH);
    LONG lower = 0;
    LONG upper = -1;
    ::SafeArrayGetLBound(parray, 1, &lower);
    ::SafeArrayGetUBound(parray, 1, &upper);
    // Bounds are inclusive: 1 to 4 means 4 elements. An empty array has an upper bound one below
    // the lower, which gives 0.
    INT_PTR count = upper >= lower ? static_cast<INT_PTR>(upper - lower + 1) : 0;
    bytes.SetSize(count);
    void* data = nullptr;
    if (count && SUCCEEDED(::SafeArrayAccessData(parray, &data))) {
        std::memcpy(bytes.GetData(), data, static_cast<size_t>(count));
        ::SafeArrayUnaccessData(parray);
    }
}
