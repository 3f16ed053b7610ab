/*
 * Wraps late-bound calls and property reads so that an unknown member is reported once per name
 * and the caller still gets the failure. Both entry points pass their result through
 * NoteIfMissing.
 */
#include "engine/ClientMembers.h"

#include "classlib/ComDispatch.h"
#include "engine/EngineUtil.h"

#include <set>
#include <string>

namespace {

void NoteIfMissing(HRESULT hr, const wchar_t* member)
{
    if (hr != DISP_E_UNKNOWNNAME)
        return;
    // Kept for the life of the process; insert reports true only for a name not yet in the set.
    static std::set<std::wstring> s_noted;
    if (s_noted.insert(member).second)
        ReportDiagnostic((std::wstring(L"The GroupWise client has no member ") + member + L"; going on without it.")
                             .c_str());
}

}  // namespace

HRESULT CallClientMember(IDispatch* object, const wchar_t* member, VARIANT* result, const VARIANT* args,
                         unsigned count)
{
    HRESULT hr = CComDispatch::CallMethod(object, member, result, args, count);
    NoteIfMissing(hr, member);
    return hr;
}

IDispatch* GetClientObject(IDispatch* object, const wchar_t* member, REFIID iid, const VARIANT* args, unsigned count)
{
    VARIANT value;
    HRESULT hr = CComDispatch::GetProperty(object, member, &value, args, count);
    NoteIfMissing(hr, member);
    if (FAILED(hr))
        return nullptr;
    IDispatch* out = nullptr;
    if ((V_VT(&value) == VT_DISPATCH || V_VT(&value) == VT_UNKNOWN) && V_UNKNOWN(&value))
        out = CComDispatch::Query(V_UNKNOWN(&value), iid);
    // Must come after the query, since clearing releases the reference the value holds.
    VariantClear(&value);
    return out;
}
