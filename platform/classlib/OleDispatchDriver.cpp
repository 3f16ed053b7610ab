/*
 * Turns C variable arguments into an automation Invoke call and brings the result back as a C
 * type. InvokeHelper and SetProperty both end in InvokeHelperV, which reads the arguments into
 * owned VARIANTs, reverses them for DISPPARAMS, calls Invoke, and hands the result to StoreResult
 * for conversion. GetProperty goes the same way with no arguments. The driver needs an interface
 * from CreateDispatch or AttachDispatch first; without one, calls raise E_POINTER. Temporaries are
 * released on the error paths too, since failures travel as exceptions.
 */
#include "classlib/OleDispatchDriver.h"

#include <cstring>
#include <vector>

namespace {

// Arguments of one call, converted from C arguments into VARIANTs; the
// VARIANTs own what they hold.
class Arguments {
public:
    // Runs also when Read throws halfway, so arguments already converted are released.
    // By-reference entries only carry the caller's pointer, and VariantClear leaves what that
    // points to alone.
    ~Arguments()
    {
        for (auto& v : m_values)
            ::VariantClear(&v);
    }

    // Reads the C arguments the VTS string describes.
    void Read(const BYTE* info, va_list& args)
    {
        // A null info means no arguments, as GetProperty passes it; otherwise a zero byte ends the
        // list.
        for (const BYTE* p = info; p && *p; ++p) {
            VARIANT v;
            ::VariantInit(&v);
            BYTE kind = *p;
            if (kind & 0x40) {
                // By reference: the pointer travels as it is.
                v.vt = static_cast<VARTYPE>(VT_BYREF | (kind & ~0x40));
                v.byref = va_arg(args, void*);
                if ((kind & ~0x40) == VT_VARIANT)
                    v.pvarVal = static_cast<VARIANT*>(v.byref);
            } else {
                ReadValue(kind, v, args);
            }
            m_values.push_back(v);
        }
    }

    // DISPPARAMS want the last argument first.
    void Fill(DISPPARAMS& params)
    {
        // These are bitwise copies that share strings and interfaces with m_values. Only m_values
        // is cleared; clearing both would free everything twice. The data pointer handed to params
        // stays good only while this object lives and Fill is not run again.
        m_reversed.assign(m_values.rbegin(), m_values.rend());
        params.rgvarg = m_reversed.empty() ? nullptr : m_reversed.data();
        params.cArgs = static_cast<UINT>(m_reversed.size());
    }

private:
    // The type named in each va_arg must be what the caller's argument became after C promotion:
    // small integers arrive as int and float as double. A mismatch would also misread the
    // arguments after it.
    static void ReadValue(BYTE kind, VARIANT& v, va_list& args)
    {
        v.vt = kind;
        switch (kind) {
        case VT_I2:
            v.iVal = static_cast<SHORT>(va_arg(args, int));
            break;
        case VT_I4:
            v.lVal = va_arg(args, long);
            break;
        case VT_R4:
            v.fltVal = static_cast<float>(va_arg(args, double));
            break;
        case VT_R8:
        case VT_DATE:
            v.dblVal = va_arg(args, double);
            break;
        case VT_CY:
            v.cyVal = va_arg(args, CY);
            break;
        case VT_BSTR: {
            LPCWSTR text = va_arg(args, LPCWSTR);
            // A null text is sent as an empty string, so a null result here can only mean that
            // memory ran out.
            v.bstrVal = ::SysAllocString(text ? text : L"");
            if (!v.bstrVal)
                AfxThrowMemoryException();
            break;
        }
        case VT_DISPATCH:
            v.pdispVal = va_arg(args, LPDISPATCH);
            // The destructor's VariantClear releases one reference, so one is added here and the
            // caller keeps its own.
            if (v.pdispVal)
                v.pdispVal->AddRef();
            break;
        case VT_UNKNOWN:
            v.punkVal = va_arg(args, LPUNKNOWN);
            if (v.punkVal)
                v.punkVal->AddRef();
            break;
        case VT_ERROR:
            v.scode = va_arg(args, SCODE);
            break;
        case VT_BOOL:
            // Any nonzero BOOL becomes VARIANT_TRUE, which is -1 and not 1.
            v.boolVal = va_arg(args, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_VARIANT: {
            const VARIANT* source = va_arg(args, const VARIANT*);
            // The caller's VARIANT is passed by pointer and copied. VariantCopy clears its
            // destination first, so the type must be a valid empty one before the call.
            v.vt = VT_EMPTY;
            if (source)
                ::VariantCopy(&v, const_cast<VARIANT*>(source));
            break;
        }
        case VT_I1:
        case VT_UI1:
            v.bVal = static_cast<BYTE>(va_arg(args, int));
            break;
        case VT_UI2:
            v.uiVal = static_cast<USHORT>(va_arg(args, int));
            break;
        case VT_UI4:
            v.ulVal = va_arg(args, ULONG);
            break;
        case VT_I8:
            v.llVal = va_arg(args, LONGLONG);
            break;
        case VT_UI8:
            v.ullVal = va_arg(args, ULONGLONG);
            break;
        default:
            // The type goes back to empty because no value was read for it.
            v.vt = VT_EMPTY;
            AfxThrowNotSupportedException();
        }
    }

    std::vector<VARIANT> m_values;
    std::vector<VARIANT> m_reversed;
};

// Stores a call's result where the caller wants it, in the caller's type.
void StoreResult(VARIANT& value, VARTYPE type, void* result)
{
    // The caller's VARIANT must be initialized beforehand, as its old content is cleared. The new
    // content moves over, and marking the source empty keeps InvokeHelperV from freeing it again.
    if (type == VT_VARIANT) {
        auto* out = static_cast<VARIANT*>(result);
        ::VariantClear(out);
        *out = value;
        value.vt = VT_EMPTY;
        return;
    }
    // Converts in place when the object answered in another type: a VT_I4 of 7 asked for as VT_R8
    // is stored as the double 7.0.
    if (value.vt != type) {
        HRESULT hr = ::VariantChangeType(&value, &value, 0, type);
        if (FAILED(hr))
            AfxThrowOleException(hr);
    }
    switch (type) {
    case VT_UI1:
        *static_cast<BYTE*>(result) = value.bVal;
        break;
    case VT_I2:
        *static_cast<short*>(result) = value.iVal;
        break;
    case VT_I4:
        *static_cast<long*>(result) = value.lVal;
        break;
    case VT_R4:
        *static_cast<float*>(result) = value.fltVal;
        break;
    case VT_R8:
    case VT_DATE:
        *static_cast<double*>(result) = value.dblVal;
        break;
    case VT_CY:
        *static_cast<CY*>(result) = value.cyVal;
        break;
    // The length comes from the BSTR, so embedded null characters survive. The CString holds its
    // own text, and the BSTR is freed later by InvokeHelperV.
    case VT_BSTR:
        *static_cast<CString*>(result) = CString(value.bstrVal, static_cast<int>(::SysStringLen(value.bstrVal)));
        break;
    case VT_DISPATCH:
        *static_cast<LPDISPATCH*>(result) = value.pdispVal;
        value.vt = VT_EMPTY;  // the caller takes the reference
        break;
    case VT_UNKNOWN:
        *static_cast<LPUNKNOWN*>(result) = value.punkVal;
        value.vt = VT_EMPTY;
        break;
    case VT_ERROR:
        *static_cast<SCODE*>(result) = value.scode;
        break;
    case VT_BOOL:
        *static_cast<BOOL*>(result) = value.boolVal != VARIANT_FALSE;
        break;
    case VT_I8:
    case VT_UI8:
        *static_cast<LONGLONG*>(result) = value.llVal;
        break;
    // A type with no case above, such as VT_UI4, raises here, after the call itself has already
    // run in the object.
    default:
        AfxThrowNotSupportedException();
    }
}

}  // namespace

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* error)
{
    // The old object goes first, so a failed creation leaves the driver empty.
    ReleaseDispatch();
    LPDISPATCH dispatch = nullptr;
    HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    if (FAILED(hr)) {
        if (error)
            error->m_sc = hr;
        return FALSE;
    }
    // CoCreateInstance returned a counted reference, which the driver now owns.
    AttachDispatch(dispatch, TRUE);
    return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCWSTR progId, COleException* error)
{
    CLSID clsid;
    HRESULT hr = ::CLSIDFromProgID(progId, &clsid);
    // An unknown ProgID returns before anything is released, so the driver still holds its earlier
    // object, unlike a failure in the CLSID overload.
    if (FAILED(hr)) {
        if (error)
            error->m_sc = hr;
        return FALSE;
    }
    return CreateDispatch(clsid, error);
}

// Adds no reference: with autoRelease the driver takes over the caller's, without it the caller
// must keep the object alive.
void COleDispatchDriver::AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease)
{
    ReleaseDispatch();
    m_lpDispatch = dispatch;
    m_bAutoRelease = autoRelease;
}

// Releases nothing; the reference, if the driver owned one, passes to the caller.
LPDISPATCH COleDispatchDriver::DetachDispatch()
{
    LPDISPATCH dispatch = m_lpDispatch;
    m_lpDispatch = nullptr;
    return dispatch;
}

void COleDispatchDriver::ReleaseDispatch()
{
    // The member is null before Release runs, so code re-entered from there does not find the
    // dying pointer.
    LPDISPATCH dispatch = DetachDispatch();
    if (dispatch && m_bAutoRelease)
        dispatch->Release();
}

void COleDispatchDriver::InvokeHelper(DISPID id, WORD flags, VARTYPE returnType, void* result, const BYTE* paramInfo,
                                      ...)
{
    va_list args;
    va_start(args, paramInfo);
    try {
        InvokeHelperV(id, flags, returnType, result, paramInfo, args);
    } catch (...) {
        // Every va_start needs its va_end, so the exception is caught just to close the list and
        // is then passed on.
        va_end(args);
        throw;
    }
    va_end(args);
}

void COleDispatchDriver::InvokeHelperV(DISPID id, WORD flags, VARTYPE returnType, void* result,
                                       const BYTE* paramInfo, va_list args)
{
    if (!m_lpDispatch)
        AfxThrowOleException(E_POINTER);
    Arguments arguments;
    va_list copy;
    // Reading from a copy leaves the caller's list where it was, for the caller to end.
    va_copy(copy, args);
    try {
        arguments.Read(paramInfo, copy);
    } catch (...) {
        va_end(copy);
        throw;
    }
    va_end(copy);

    DISPPARAMS params{};
    arguments.Fill(params);
    DISPID named = DISPID_PROPERTYPUT;
    // A property put must name its new value with DISPID_PROPERTYPUT. Named arguments come first
    // in rgvarg, and the reversal puts the last C argument there: (index, value) becomes [value,
    // index], so the one name falls on value.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.cNamedArgs = 1;
        params.rgdispidNamedArgs = &named;
    }
    VARIANT value;
    ::VariantInit(&value);
    EXCEPINFO exception{};
    UINT argError = 0;
    HRESULT hr = m_lpDispatch->Invoke(id, IID_NULL, 0, flags, &params, returnType == VT_EMPTY ? nullptr : &value,
                                      &exception, &argError);
    if (FAILED(hr)) {
        ::VariantClear(&value);
        // The result was cleared just before, because an exception raised here would skip the
        // clearing at the end.
        AfxCheckDispatchResult(hr, &exception);
    }
    // With a null result pointer the returned value is simply dropped by the final VariantClear.
    if (returnType != VT_EMPTY && result) {
        try {
            StoreResult(value, returnType, result);
        } catch (...) {
            ::VariantClear(&value);
            throw;
        }
    }
    ::VariantClear(&value);
}

void COleDispatchDriver::GetProperty(DISPID id, VARTYPE type, void* value) const
{
    // The cast is needed because InvokeHelper is not const, though the call changes no member of
    // the driver.
    const_cast<COleDispatchDriver*>(this)->InvokeHelper(id, DISPATCH_PROPERTYGET, type, value, nullptr);
}

void COleDispatchDriver::SetProperty(DISPID id, VARTYPE type, ...)
{
    // Builds a one-argument description: VT_BSTR gives the bytes 8 and 0, so a single LPCWSTR is
    // read.
    BYTE info[2] = { static_cast<BYTE>(type), 0 };
    va_list args;
    va_start(args, type);
    // Interface pointers are assigned by reference, the other types by value.
    WORD flags = (type == VT_DISPATCH || type == VT_UNKNOWN) ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    try {
        InvokeHelperV(id, flags, VT_EMPTY, nullptr, info, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}
