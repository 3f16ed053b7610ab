// CDARAWnd's accessibility server: the answers of the window itself and the
// hook that lets a derived window describe the element under a point.
#include "officeui/controls/DARAWnd.h"

namespace {

// Empty text answers S_FALSE and leaves *result alone, so "nothing to say" stays distinct from
// E_OUTOFMEMORY. On S_OK the caller owns the BSTR. The pointer is not checked here; the query
// methods do that first.
HRESULT StringAnswer(const CString& text, BSTR* result)
{
    if (text.IsEmpty())
        return S_FALSE;
    *result = ::SysAllocString(text);
    return *result ? S_OK : E_OUTOFMEMORY;
}

// VariantInit, not VariantClear: the target is an out parameter that may hold garbage, and
// clearing it could free a pointer that was never one.
void SetI4(VARIANT* target, long value)
{
    ::VariantInit(target);
    target->vt = VT_I4;
    target->lVal = value;
}

}  // namespace

// Zero is the window itself, and a positive id is a packed screen point: (50, 100) arrives as 100
// * 65536 + 50 = 6553650 and gives Child. Negative ids give Other. A variant of another type never
// gives Self or Child, so an empty variant holding zero is Other and not the window.
CDARAWnd::AccTarget CDARAWnd::ClassifyChild(const VARIANT& varChild, bool otherWhenForeign)
{
    if (varChild.vt != VT_I4) {
        if (varChild.lVal != 0 && !otherWhenForeign)
            return AccTarget::Invalid;
        return AccTarget::Other;
    }
    if (varChild.lVal == 0)
        return AccTarget::Self;
    return varChild.lVal > 0 ? AccTarget::Child : AccTarget::Other;
}

// m_AccData holds one element at a time and is shared by all queries, so the hook runs again
// before each read of a field. Its return value is not looked at: what the field holds afterwards
// decides between text and S_FALSE.
HRESULT CDARAWnd::HookString(const VARIANT& varChild, CString CDARAAccessibilityData::*field, BSTR* result)
{
    OnSetAccData(varChild.lVal);
    return StringAnswer(m_AccData.*field, result);
}

HRESULT CDARAWnd::get_accParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_INVALIDARG;
    *ppdispParent = nullptr;
    // A window that does not exist yet and one without a parent get the same answer, E_INVALIDARG,
    // with the out pointer already set to null.
    HWND parent = GetSafeHwnd() ? ::GetParent(m_hWnd) : nullptr;
    if (!parent)
        return E_INVALIDARG;
    // The call's own result is not read: a pointer still null afterwards selects S_FALSE. A
    // returned object already carries a reference, which passes to the caller, so no AddRef is
    // made here.
    IAccessible* accessible = nullptr;
    ::AccessibleObjectFromWindow(parent, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&accessible));
    *ppdispParent = accessible;
    return accessible ? S_OK : S_FALSE;
}

HRESULT CDARAWnd::get_accChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_INVALIDARG;
    // Elements are reached by hit testing only.
    *pcountChildren = 0;
    return S_OK;
}

HRESULT CDARAWnd::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_INVALIDARG;
    // The window is not its own child, so id 0 is refused like an invalid variant. Any other id
    // gets the window's standard object, since elements have no objects of their own.
    const AccTarget target = ClassifyChild(varChild, false);
    if (target == AccTarget::Self || target == AccTarget::Invalid)
        return E_INVALIDARG;
    *ppdispChild = m_pStdObject;
    if (!m_pStdObject)
        return S_FALSE;
    // The caller releases what it receives, so the copy handed out needs a reference of its own.
    m_pStdObject->AddRef();
    return S_OK;
}

// Shared by name and description. Foreign variants are classified as Other here, so they end in
// S_FALSE where the stricter queries answer E_INVALIDARG.
HRESULT CDARAWnd::SelfTextOrHook(const VARIANT& varChild, CString CDARAAccessibilityData::*field, BSTR* result)
{
    if (!result)
        return E_INVALIDARG;
    switch (ClassifyChild(varChild, true)) {
    case AccTarget::Self: {
        CString text;
        // Without a window the text stays empty, and the answer is still S_OK with an empty BSTR.
        // An element with empty text gets S_FALSE instead, through StringAnswer.
        if (GetSafeHwnd())
            GetWindowText(text);
        *result = ::SysAllocString(text);
        return S_OK;
    }
    case AccTarget::Child:
        return HookString(varChild, field, result);
    default:
        return S_FALSE;
    }
}

HRESULT CDARAWnd::get_accName(VARIANT varChild, BSTR* pszName)
{
    return SelfTextOrHook(varChild, &CDARAAccessibilityData::m_strAccName, pszName);
}

HRESULT CDARAWnd::get_accValue(VARIANT varChild, BSTR* pszValue)
{
    if (!pszValue)
        return E_INVALIDARG;
    // Only elements have a value; the window itself and all other ids answer S_FALSE.
    if (ClassifyChild(varChild, true) == AccTarget::Child)
        return HookString(varChild, &CDARAAccessibilityData::m_strAccValue, pszValue);
    return S_FALSE;
}

HRESULT CDARAWnd::get_accDescription(VARIANT varChild, BSTR* pszDescription)
{
    return SelfTextOrHook(varChild, &CDARAAccessibilityData::m_strDescription, pszDescription);
}

HRESULT CDARAWnd::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (!pvarRole)
        return E_INVALIDARG;
    switch (ClassifyChild(varChild, false)) {
    case AccTarget::Invalid:
        return E_INVALIDARG;
    case AccTarget::Self:
        SetI4(pvarRole, ROLE_SYSTEM_TOOLBAR);
        return S_OK;
    case AccTarget::Child:
        // The hook must run before the role is read, or the record would still describe the
        // element asked about before.
        OnSetAccData(varChild.lVal);
        SetI4(pvarRole, m_AccData.m_nAccRole);
        return S_OK;
    // An id that is neither the window nor a point is still given a role, a push button, without
    // asking the hook.
    default:
        SetI4(pvarRole, ROLE_SYSTEM_PUSHBUTTON);
        return S_OK;
    }
}

HRESULT CDARAWnd::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    if (!pvarState)
        return E_INVALIDARG;
    switch (ClassifyChild(varChild, false)) {
    case AccTarget::Self:
        SetI4(pvarState, STATE_SYSTEM_DEFAULT);
        return S_OK;
    case AccTarget::Child:
        OnSetAccData(varChild.lVal);
        SetI4(pvarState, static_cast<long>(m_AccData.m_bAccState));
        return S_OK;
    // Stricter than get_accRole: Other is refused here together with Invalid.
    default:
        return E_INVALIDARG;
    }
}

// Shared by help, keyboard shortcut and default action, which differ in two choices: the window's
// own answer, and whether an id classified as Other goes to the hook or gets S_FALSE.
HRESULT CDARAWnd::StringQuery(const VARIANT& varChild, LPCWSTR lpszSelf, bool bOtherAsksHook,
                              CString CDARAAccessibilityData::*field, BSTR* result)
{
    if (!result)
        return E_INVALIDARG;
    switch (ClassifyChild(varChild, false)) {
    case AccTarget::Invalid:
        return E_INVALIDARG;
    case AccTarget::Self:
        // Null and L"" differ: null (default action) gives S_FALSE, while L"" (keyboard shortcut)
        // gives S_OK with an empty string.
        if (!lpszSelf)
            return S_FALSE;
        *result = ::SysAllocString(lpszSelf);
        return S_OK;
    case AccTarget::Child:
        return HookString(varChild, field, result);
    default:
        return bOtherAsksHook ? HookString(varChild, field, result) : S_FALSE;
    }
}

HRESULT CDARAWnd::get_accHelp(VARIANT varChild, BSTR* pszHelp)
{
    return StringQuery(varChild, L"ControlPane", true, &CDARAAccessibilityData::m_strAccHelp, pszHelp);
}

HRESULT CDARAWnd::get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic)
{
    if (!pszHelpFile || !pidTopic)
        return E_INVALIDARG;
    // The arguments are checked although no topic exists, so a bad variant still gets
    // E_INVALIDARG. The out parameters are left as they were.
    if (ClassifyChild(varChild, false) == AccTarget::Invalid)
        return E_INVALIDARG;
    return S_FALSE;
}

HRESULT CDARAWnd::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut)
{
    return StringQuery(varChild, L"", false, &CDARAAccessibilityData::m_strAccKeys, pszKeyboardShortcut);
}

HRESULT CDARAWnd::get_accFocus(VARIANT* pvarChild)
{
    // Focus is not tracked for elements. The pointer check comes first, so a null pointer gives
    // E_INVALIDARG and not the "member not found" code.
    if (!pvarChild)
        return E_INVALIDARG;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CDARAWnd::get_accSelection(VARIANT* pvarChildren)
{
    if (!pvarChildren)
        return E_INVALIDARG;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CDARAWnd::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    return StringQuery(varChild, nullptr, true, &CDARAAccessibilityData::m_strAccDefAction, pszDefaultAction);
}

HRESULT CDARAWnd::accSelect(long flagsSelect, VARIANT varChild)
{
    if (!m_pStdObject)
        return E_INVALIDARG;
    // The object handed out is our own interface: passing the call on to it
    // would only come back here.
    if (m_pStdObject == reinterpret_cast<IAccessible*>(GetInterface(&__uuidof(IAccessible))))
        return S_FALSE;
    // Reached only when m_pStdObject is some other object than this window's own interface.
    return m_pStdObject->accSelect(flagsSelect, varChild);
}

HRESULT CDARAWnd::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild)
{
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
        return E_INVALIDARG;
    CRect rect;
    switch (ClassifyChild(varChild, true)) {
    case AccTarget::Self:
        if (GetSafeHwnd())
            GetWindowRect(&rect);
        break;
    case AccTarget::Child:
        OnSetAccData(varChild.lVal);
        // The record keeps edges in screen coordinates while the caller wants a corner and a size:
        // (100, 40, 180, 64) goes out as 100, 40, 80, 24.
        rect = m_AccData.m_rectAccLocation;
        break;
    default:
        return S_OK;
    }
    *pxLeft = rect.left;
    *pyTop = rect.top;
    *pcxWidth = rect.Width();
    *pcyHeight = rect.Height();
    return S_OK;
}

HRESULT CDARAWnd::accNavigate(long, VARIANT, VARIANT* pvarEndUpAt)
{
    if (!pvarEndUpAt)
        return E_INVALIDARG;
    return S_FALSE;
}

HRESULT CDARAWnd::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_INVALIDARG;
    // The id handed out is the tested point itself: (300, 20) becomes 20 * 65536 + 300 = 1311020.
    // Two points on one button therefore give two ids, and the hook has to resolve both to that
    // button.
    const long packed = PackAccChild(xLeft, yTop);
    OnSetAccData(packed);
    // The hook tells through m_nAccHit whether an element lies under the point; zero names the
    // window itself.
    SetI4(pvarChild, m_AccData.m_nAccHit ? packed : CHILDID_SELF);
    return S_OK;
}

HRESULT CDARAWnd::accDoDefaultAction(VARIANT)
{
    return S_FALSE;
}

HRESULT CDARAWnd::put_accName(VARIANT, BSTR)
{
    return S_FALSE;
}

HRESULT CDARAWnd::put_accValue(VARIANT, BSTR)
{
    return S_FALSE;
}

// The nested interface: IUnknown to the object's counting and map,
// IDispatch to its automation part, the rest to the virtuals above.
GW_DELEGATE_IUNKNOWN(CDARAWnd, Accessible)

STDMETHODIMP CDARAWnd::XAccessible::GetTypeInfoCount(UINT* pctinfo)
{
    // METHOD_PROLOGUE finds the outer window, pThis, from the nested object's offset.
    // GetIDispatch(FALSE) adds no reference, so none is released, and it gives null when the
    // window has no automation part, which ends in E_NOTIMPL.
    METHOD_PROLOGUE(CDARAWnd, Accessible)
    LPDISPATCH dispatch = pThis->GetIDispatch(FALSE);
    return dispatch ? dispatch->GetTypeInfoCount(pctinfo) : E_NOTIMPL;
}

STDMETHODIMP CDARAWnd::XAccessible::GetTypeInfo(UINT itinfo, LCID lcid, ITypeInfo** pptinfo)
{
    METHOD_PROLOGUE(CDARAWnd, Accessible)
    LPDISPATCH dispatch = pThis->GetIDispatch(FALSE);
    return dispatch ? dispatch->GetTypeInfo(itinfo, lcid, pptinfo) : E_NOTIMPL;
}

STDMETHODIMP CDARAWnd::XAccessible::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                                  DISPID* rgdispid)
{
    METHOD_PROLOGUE(CDARAWnd, Accessible)
    LPDISPATCH dispatch = pThis->GetIDispatch(FALSE);
    return dispatch ? dispatch->GetIDsOfNames(riid, rgszNames, cNames, lcid, rgdispid) : E_NOTIMPL;
}

STDMETHODIMP CDARAWnd::XAccessible::Invoke(DISPID dispidMember, REFIID riid, LCID lcid, WORD wFlags,
                                           DISPPARAMS* pdispparams, VARIANT* pvarResult, EXCEPINFO* pexcepinfo,
                                           UINT* puArgErr)
{
    METHOD_PROLOGUE(CDARAWnd, Accessible)
    LPDISPATCH dispatch = pThis->GetIDispatch(FALSE);
    return dispatch ? dispatch->Invoke(dispidMember, riid, lcid, wFlags, pdispparams, pvarResult, pexcepinfo, puArgErr)
                    : E_NOTIMPL;
}

// Parameters and arguments come as parenthesised lists, so one macro serves every signature. The
// call goes through pThis to the virtual of the same name, so an override in a derived window
// answers outside callers too.
#define GW_ACC_FORWARD(method, params, args)     \
    STDMETHODIMP CDARAWnd::XAccessible::method params \
    {                                            \
        METHOD_PROLOGUE(CDARAWnd, Accessible)    \
        return pThis->method args;               \
    }

GW_ACC_FORWARD(get_accParent, (IDispatch * *p), (p))
GW_ACC_FORWARD(get_accChildCount, (long* p), (p))
GW_ACC_FORWARD(get_accChild, (VARIANT v, IDispatch** p), (v, p))
GW_ACC_FORWARD(get_accName, (VARIANT v, BSTR* p), (v, p))
GW_ACC_FORWARD(get_accValue, (VARIANT v, BSTR* p), (v, p))
GW_ACC_FORWARD(get_accDescription, (VARIANT v, BSTR* p), (v, p))
GW_ACC_FORWARD(get_accRole, (VARIANT v, VARIANT* p), (v, p))
GW_ACC_FORWARD(get_accState, (VARIANT v, VARIANT* p), (v, p))
GW_ACC_FORWARD(get_accHelp, (VARIANT v, BSTR* p), (v, p))
GW_ACC_FORWARD(get_accHelpTopic, (BSTR * f, VARIANT v, long* t), (f, v, t))
GW_ACC_FORWARD(get_accKeyboardShortcut, (VARIANT v, BSTR* p), (v, p))
GW_ACC_FORWARD(get_accFocus, (VARIANT * p), (p))
GW_ACC_FORWARD(get_accSelection, (VARIANT * p), (p))
GW_ACC_FORWARD(get_accDefaultAction, (VARIANT v, BSTR* p), (v, p))
GW_ACC_FORWARD(accSelect, (long f, VARIANT v), (f, v))
GW_ACC_FORWARD(accLocation, (long* x, long* y, long* w, long* h, VARIANT v), (x, y, w, h, v))
GW_ACC_FORWARD(accNavigate, (long d, VARIANT s, VARIANT* e), (d, s, e))
GW_ACC_FORWARD(accHitTest, (long x, long y, VARIANT* p), (x, y, p))
GW_ACC_FORWARD(accDoDefaultAction, (VARIANT v), (v))
GW_ACC_FORWARD(put_accName, (VARIANT v, BSTR s), (v, s))
GW_ACC_FORWARD(put_accValue, (VARIANT v, BSTR s), (v, s))

#undef GW_ACC_FORWARD
