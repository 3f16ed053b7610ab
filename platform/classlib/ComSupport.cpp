/*
 * Turns failed HRESULTs into ComError exceptions and gives BSTRs and VARIANTs an owner that frees
 * them. Constructors that allocate, copy assignment and ChangeType raise on failure, while
 * ToString, ToLong, ToDate and ToDispatch answer with a fallback or a null pointer. Ownership
 * moves by copying the raw pointer or VARIANT bits and then resetting the source, or by swapping,
 * so that one object frees the resource.
 */
#include "classlib/ComSupport.h"

CString ComError::ErrorMessage() const
{
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text, so it has to go back
    // through LocalFree. Inserts are ignored because no arguments are passed to fill placeholders
    // such as %1.
    wchar_t* text = nullptr;
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                        FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, static_cast<DWORD>(m_hr), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    CString message;
    if (length && text) {
        message = CString(text, static_cast<int>(length));
        // System messages end with a line break, which would show up in a message box or log line.
        message.TrimRight();
    } else {
        message.Format(L"Unknown error 0x%08lX", static_cast<unsigned long>(m_hr));
    }
    if (text)
        ::LocalFree(text);
    return message;
}

void ThrowComError(HRESULT hr)
{
    throw ComError(hr);
}

ComBstr::ComBstr(LPCWSTR text)
{
    if (text) {
        m_b = ::SysAllocString(text);
        if (!m_b)
            ThrowComError(E_OUTOFMEMORY);
    }
}

ComBstr::ComBstr(const CString& text)
{
    // An empty CString gives an allocated BSTR of length 0, whereas a null LPCWSTR leaves m_b
    // null.
    m_b = ::SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
    if (!m_b)
        ThrowComError(E_OUTOFMEMORY);
}

ComBstr::ComBstr(const ComBstr& o)
{
    if (o.m_b) {
        // Copying by length instead of up to the first NUL keeps embedded NULs.
        m_b = ::SysAllocStringLen(o.m_b, o.Length());
        if (!m_b)
            ThrowComError(E_OUTOFMEMORY);
    }
}

ComBstr& ComBstr::operator=(const ComBstr& o)
{
    if (this != &o) {
        // The copy is made before m_b is touched, so a failed allocation leaves the old string in
        // place. After the swap, copy's destructor frees the old string.
        ComBstr copy(o);
        std::swap(m_b, copy.m_b);
    }
    return *this;
}

ComBstr& ComBstr::operator=(ComBstr&& o) noexcept
{
    // The old string passes to o and is freed with it, not at once.
    std::swap(m_b, o.m_b);
    return *this;
}

void ComBstr::Attach(BSTR b)
{
    ::SysFreeString(m_b);
    m_b = b;
}

// The caller must free the result with SysFreeString; the destructor then finds null, which
// SysFreeString accepts.
BSTR ComBstr::Detach()
{
    BSTR b = m_b;
    m_b = nullptr;
    return b;
}

BSTR* ComBstr::ReleaseAndGetAddressOf()
{
    ::SysFreeString(m_b);
    m_b = nullptr;
    return &m_b;
}

ComVariant::ComVariant(const VARIANT& v)
{
    ::VariantInit(this);
    // VariantCopy clears its destination first, so the VARIANT must already be initialised or it
    // would free garbage.
    ThrowIfFailed(::VariantCopy(this, const_cast<VARIANT*>(&v)));
}

ComVariant::ComVariant(ComVariant&& v) noexcept
{
    static_cast<VARIANT&>(*this) = static_cast<VARIANT&>(v);
    ::VariantInit(&v);
}

ComVariant::ComVariant(LPCWSTR text)
{
    ::VariantInit(this);
    vt = VT_BSTR;
    // Null text becomes an empty VT_BSTR, not VT_EMPTY, so IsEmpty is false for it.
    bstrVal = ::SysAllocString(text ? text : L"");
    if (!bstrVal) {
        vt = VT_EMPTY;
        ThrowComError(E_OUTOFMEMORY);
    }
}

ComVariant::ComVariant(const CString& text)
{
    ::VariantInit(this);
    vt = VT_BSTR;
    bstrVal = ::SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
    if (!bstrVal) {
        vt = VT_EMPTY;
        ThrowComError(E_OUTOFMEMORY);
    }
}

ComVariant::ComVariant(short value, VARTYPE type)
{
    ::VariantInit(this);
    if (type == VT_BOOL) {
        vt = VT_BOOL;
        // Automation's true is -1, so a value of 1 is stored as VARIANT_TRUE and not copied as it
        // is.
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I2;
        iVal = value;
    }
}

ComVariant::ComVariant(double value, VARTYPE type)
{
    ::VariantInit(this);
    if (type == VT_DATE) {
        vt = VT_DATE;
        date = value;
    } else {
        vt = VT_R8;
        dblVal = value;
    }
}

// With addRef false the caller's reference is adopted, and the destructor releases it.
ComVariant::ComVariant(IDispatch* object, bool addRef)
{
    ::VariantInit(this);
    vt = VT_DISPATCH;
    pdispVal = object;
    if (object && addRef)
        object->AddRef();
}

ComVariant& ComVariant::operator=(const ComVariant& v)
{
    if (this != &v)
        ThrowIfFailed(::VariantCopy(this, const_cast<ComVariant*>(&v)));
    return *this;
}

ComVariant& ComVariant::operator=(ComVariant&& v) noexcept
{
    // Moving onto itself would clear the value before it could be taken over.
    if (this != &v) {
        ::VariantClear(this);
        static_cast<VARIANT&>(*this) = static_cast<VARIANT&>(v);
        ::VariantInit(&v);
    }
    return *this;
}

ComVariant ComVariant::Missing()
{
    ComVariant v;
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

void ComVariant::ChangeType(VARTYPE type)
{
    if (vt == type)
        return;
    ThrowIfFailed(::VariantChangeType(this, this, 0, type));
}

void ComVariant::Attach(VARIANT& source)
{
    // What is held goes first; the source is emptied after the bit copy because both would
    // otherwise free the same string or object.
    Clear();
    static_cast<VARIANT&>(*this) = source;
    ::VariantInit(&source);
}

VARIANT ComVariant::Detach()
{
    VARIANT v = *this;
    ::VariantInit(this);
    return v;
}

// VT_EMPTY converts to an empty string, so the fallback is not used for it; VT_NULL does not
// convert and gives the fallback.
CString ComVariant::ToString(LPCWSTR fallback) const
{
    if (vt == VT_BSTR)
        return CString(bstrVal, static_cast<int>(::SysStringLen(bstrVal)));
    VARIANT converted;
    ::VariantInit(&converted);
    if (FAILED(::VariantChangeType(&converted, const_cast<ComVariant*>(this), 0, VT_BSTR)))
        return CString(fallback);
    CString result(converted.bstrVal, static_cast<int>(::SysStringLen(converted.bstrVal)));
    ::VariantClear(&converted);
    return result;
}

// Conversion rounds halves to the even number, so a VT_R8 of 2.5 gives 2 and 3.5 gives 4.
long ComVariant::ToLong(long fallback) const
{
    if (vt == VT_I4)
        return lVal;
    VARIANT converted;
    ::VariantInit(&converted);
    if (FAILED(::VariantChangeType(&converted, const_cast<ComVariant*>(this), 0, VT_I4)))
        return fallback;
    // A VT_I4 owns no memory, so converted needs no VariantClear, unlike the BSTR in ToString.
    return converted.lVal;
}

DATE ComVariant::ToDate(DATE fallback) const
{
    if (vt == VT_DATE)
        return date;
    VARIANT converted;
    ::VariantInit(&converted);
    if (FAILED(::VariantChangeType(&converted, const_cast<ComVariant*>(this), 0, VT_DATE)))
        return fallback;
    return converted.date;
}

// The result holds its own reference and may outlive the variant. An object without IDispatch
// gives null, since the failed query's HRESULT is not raised.
ComPtr<IDispatch> ComVariant::ToDispatch() const
{
    ComPtr<IDispatch> result;
    IUnknown* unknown = nullptr;
    if (vt == VT_DISPATCH)
        unknown = pdispVal;
    else if (vt == VT_UNKNOWN)
        unknown = punkVal;
    else if (vt == (VT_DISPATCH | VT_BYREF) && pdispVal)
        unknown = *ppdispVal;
    if (unknown)
        result.QueryFrom(unknown, IID_IDispatch);
    return result;
}
