// The run-time part of the compiler's COM support classes (<comdef.h>:
// _com_error, _bstr_t, _variant_t, the #import smart pointers). The
// classes themselves are inline in MinGW's headers; these are the functions
// they call that its libraries do not supply.
#include <comdef.h>

#include <new>

namespace _com_util {

// A BSTR of a narrow string in the ANSI code page; null for null. A string
// that does not convert raises the conversion's error.
BSTR WINAPI ConvertStringToBSTR(const char* source)
{
    if (!source)
        return nullptr;
    int chars = ::MultiByteToWideChar(CP_ACP, 0, source, -1, nullptr, 0);
    if (chars <= 0)
        _com_issue_error(HRESULT_FROM_WIN32(::GetLastError()));
    BSTR result = ::SysAllocStringLen(nullptr, static_cast<UINT>(chars - 1));
    if (!result)
        _com_issue_error(E_OUTOFMEMORY);
    ::MultiByteToWideChar(CP_ACP, 0, source, -1, result, chars);
    return result;
}

// A narrow copy (ANSI code page) of a BSTR, the caller's to delete[]; null
// for null. The BSTR's length counts, so embedded nulls survive.
char* WINAPI ConvertBSTRToString(BSTR source)
{
    if (!source)
        return nullptr;
    int length = static_cast<int>(::SysStringLen(source));
    int bytes = length ? ::WideCharToMultiByte(CP_ACP, 0, source, length, nullptr, 0, nullptr, nullptr) : 0;
    if (length && bytes <= 0)
        _com_issue_error(HRESULT_FROM_WIN32(::GetLastError()));
    char* result = new (std::nothrow) char[static_cast<size_t>(bytes) + 1];
    if (!result)
        _com_issue_error(E_OUTOFMEMORY);
    if (bytes)
        ::WideCharToMultiByte(CP_ACP, 0, source, length, result, bytes, nullptr, nullptr);
    result[bytes] = '\0';
    return result;
}

}  // namespace _com_util

// The value a caller passes for an optional argument it leaves out.
_variant_t vtMissing(DISP_E_PARAMNOTFOUND, VT_ERROR);

// Raises a failed call of an interface, with the error information the
// object left for it when the object says it supports error information on
// that interface.
void WINAPI _com_issue_errorex(HRESULT hr, IUnknown* object, REFIID iid)
{
    IErrorInfo* info = nullptr;
    ISupportErrorInfo* support = nullptr;
    if (object && SUCCEEDED(object->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)))) {
        if (support->InterfaceSupportsErrorInfo(iid) == S_OK && ::GetErrorInfo(0, &info) != S_OK)
            info = nullptr;
        support->Release();
    }
    // The handler (which throws _com_error) takes over the reference.
    __mingw_com_error_handler(hr, info);
}
