/*
 * Reads text and counts from late-bound objects through CComDispatch, turning a failed read into
 * an empty string or false so that callers handle no HRESULT.
 */
#include "engine/DispatchAccess.h"

#include "classlib/ComDispatch.h"

CString ToCString(const std::wstring& text)
{
    return CString(text.c_str(), static_cast<int>(text.size()));
}

CString GetText(IDispatch* object, LPCWSTR member)
{
    std::wstring text;
    CComDispatch::GetString(object, member, text);
    return ToCString(text);
}

bool GetBoundedCount(IDispatch* collection, long limit, long& count)
{
    count = 0;
    if (!collection || !CComDispatch::GetCount(collection, count))
        return false;
    if (count > limit)
        count = limit;
    return true;
}
