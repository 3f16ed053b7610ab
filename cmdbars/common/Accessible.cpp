/*
 * Exposes toolkit objects to accessibility clients by answering IAccessible calls with virtual
 * operations of the owning object. A client calls the embedded XAccessible, which reaches its
 * owner through m_pOuter and returns whatever HRESULT the owner's operation gives. Reference
 * counting and interface lookup go to the command target that AccGetTarget supplies, or to simple
 * built-in answers when it supplies none. The static helpers call system functions found at run
 * time and have a fallback when these are absent.
 */
#include "cmdbars/common/Accessible.h"

namespace {

using NotifyWinEventFn = void(WINAPI*)(DWORD, HWND, LONG, LONG);
using AccessibleObjectFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);

// Both globals are shared by the whole toolkit and filled by the first CTKPAccessible constructed.
// Until then NotifyWinEvent does nothing.
NotifyWinEventFn g_notifyWinEvent = nullptr;
bool g_notifyBound = false;

// Looks an oleacc entry point up on each call until it has been found once.
template <class Fn>
Fn OleaccEntry(Fn& cached, const char* name)
{
    if (!cached) {
        // Each Fn type instantiates its own copy of this static, so each kind of entry point loads
        // the library once for itself. A failed load leaves it null and the next call tries again.
        static HMODULE module = nullptr;
        if (!module)
            module = ::LoadLibraryW(L"oleacc.dll");  // stays loaded for the process
        if (module)
            cached = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    }
    // Null when either the library or the entry point is missing, so callers must test the result
    // before calling through it.
    return cached;
}

}  // namespace

CTKPAccessible::CTKPAccessible()
{
    // Every forwarded call dereferences m_pOuter without a test, so it has to be set before the
    // interface can reach a client.
    m_xAccessible.m_pOuter = this;
    // The flag is set before the lookup, so a failed lookup is not repeated, unlike in
    // OleaccEntry. USER32 is only looked up among the loaded modules, which takes no reference
    // that would need freeing.
    if (!g_notifyBound) {
        g_notifyBound = true;
        if (HMODULE user = ::GetModuleHandleW(L"USER32"))
            g_notifyWinEvent =
                reinterpret_cast<NotifyWinEventFn>(reinterpret_cast<void*>(::GetProcAddress(user, "NotifyWinEvent")));
    }
}

// These defaults leave their output parameters untouched, so an override that reports success must
// fill them itself.
HRESULT CTKPAccessible::AccGetParent(IDispatch**) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccGetChildCount(long*) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccGetChild(VARIANT, IDispatch**) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccGetName(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccGetValue(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccGetDescription(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccGetRole(VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccGetState(VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccGetHelp(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccGetHelpTopic(BSTR*, VARIANT, long*) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccGetKeyboardShortcut(VARIANT, BSTR*) { return E_NOTIMPL; }
// S_FALSE is a success code, unlike the E_NOTIMPL of the other defaults: it reports that there is
// no focused child, and likewise no selection below, rather than an unsupported call.
HRESULT CTKPAccessible::AccGetFocus(VARIANT*) { return S_FALSE; }
HRESULT CTKPAccessible::AccGetSelection(VARIANT*) { return S_FALSE; }
HRESULT CTKPAccessible::AccGetDefaultAction(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccSelect(long, VARIANT) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccLocation(long*, long*, long*, long*, VARIANT) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccNavigate(long, VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccHitTest(long, long, VARIANT*) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccDoDefaultAction(VARIANT) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccPutName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT CTKPAccessible::AccPutValue(VARIANT, BSTR) { return E_NOTIMPL; }

void CTKPAccessible::NotifyWinEvent(DWORD event, HWND hwnd, LONG objectId, LONG childId)
{
    if (g_notifyWinEvent)
        g_notifyWinEvent(event, hwnd, objectId, childId);
}

HRESULT CTKPAccessible::AccessibleObjectFromWindow(HWND hwnd, DWORD objectId, REFIID iid, void** object)
{
    // The static keeps the entry point between calls, so after the first success OleaccEntry
    // returns it without another lookup.
    static AccessibleObjectFromWindowFn fn = nullptr;
    if (!OleaccEntry(fn, "AccessibleObjectFromWindow"))
        return E_FAIL;
    return fn(hwnd, objectId, iid, object);
}

LRESULT CTKPAccessible::LresultFromObject(REFIID iid, WPARAM wParam, LPUNKNOWN object)
{
    static LresultFromObjectFn fn = nullptr;
    // E_FAIL is negative as an LRESULT, so a window procedure can tell it from a usable
    // WM_GETOBJECT answer.
    if (!OleaccEntry(fn, "LresultFromObject"))
        return E_FAIL;
    return fn(iid, wParam, object);
}

// Follows references by moving a pointer, so no VARIANT is copied or needs clearing. For example,
// a VT_BYREF | VT_VARIANT that points at a VT_I2 holding 3 takes one extra round of the loop and
// returns 3.
int CTKPAccessible::GetChildId(const VARIANT& child)
{
    const VARIANT* v = &child;
    for (;;) {
        switch (v->vt) {
        case VT_I4:
            return v->lVal;
        case VT_I2:
            return v->iVal;
        case VT_BYREF | VT_I4:
            return v->plVal ? *v->plVal : -1;
        case VT_BYREF | VT_I2:
            return v->piVal ? *v->piVal : -1;
        case VT_BYREF | VT_VARIANT:
            if (!v->pvarVal)
                return -1;
            v = v->pvarVal;
            break;
        default:
            // An empty VARIANT ends here too. The result is -1 and not 0, because 0 is
            // CHILDID_SELF, the object itself.
            return -1;
        }
    }
}

// Returns the pointer without adding a reference; a caller that hands it on must do that, as
// QueryInterface does below.
LPUNKNOWN CTKPAccessible::GetAccessibleInterface(const void* iid)
{
    const IID& wanted = *static_cast<const IID*>(iid);
    if (IsEqualIID(wanted, IID_IUnknown) || IsEqualIID(wanted, IID_IDispatch) || IsEqualIID(wanted, IID_IAccessible))
        return &m_xAccessible;
    return nullptr;
}

STDMETHODIMP CTKPAccessible::XAccessible::QueryInterface(REFIID iid, void** object)
{
    // COM requires the output to be null on failure, so it is cleared before either lookup starts.
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The command target's interface lookup gives the object its identity.
    if (CCmdTarget* target = Outer()->AccGetTarget())
        return static_cast<HRESULT>(target->ExternalQueryInterface(&iid, object));
    // An object that hands out no target answers for its own interface.
    if (LPUNKNOWN own = Outer()->GetAccessibleInterface(&iid)) {
        *object = own;
        // Balances the Release the client will make. On this path there is no target, so the call
        // just returns 1.
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

// With no target the fixed 1 means nothing is counted: clients cannot keep the object alive, and
// its owner alone decides how long it lives. Release mirrors this and never destroys anything
// itself.
STDMETHODIMP_(ULONG) CTKPAccessible::XAccessible::AddRef()
{
    CCmdTarget* target = Outer()->AccGetTarget();
    return target ? target->ExternalAddRef() : 1;
}

STDMETHODIMP_(ULONG) CTKPAccessible::XAccessible::Release()
{
    CCmdTarget* target = Outer()->AccGetTarget();
    return target ? target->ExternalRelease() : 1;
}

// The four IDispatch methods refuse although QueryInterface hands out IDispatch, so late-bound
// calls by name or DISPID fail and clients have to use the IAccessible methods directly.
STDMETHODIMP CTKPAccessible::XAccessible::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
STDMETHODIMP CTKPAccessible::XAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
STDMETHODIMP CTKPAccessible::XAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
STDMETHODIMP CTKPAccessible::XAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// From here on the methods only forward. Arguments pass through unchecked, so an override has to
// test output pointers itself before writing through them.
STDMETHODIMP CTKPAccessible::XAccessible::get_accParent(IDispatch** p) { return Outer()->AccGetParent(p); }
STDMETHODIMP CTKPAccessible::XAccessible::get_accChildCount(long* n) { return Outer()->AccGetChildCount(n); }
STDMETHODIMP CTKPAccessible::XAccessible::get_accChild(VARIANT c, IDispatch** d) { return Outer()->AccGetChild(c, d); }
STDMETHODIMP CTKPAccessible::XAccessible::get_accName(VARIANT c, BSTR* s) { return Outer()->AccGetName(c, s); }
STDMETHODIMP CTKPAccessible::XAccessible::get_accValue(VARIANT c, BSTR* s) { return Outer()->AccGetValue(c, s); }
STDMETHODIMP CTKPAccessible::XAccessible::get_accDescription(VARIANT c, BSTR* s)
{
    return Outer()->AccGetDescription(c, s);
}
STDMETHODIMP CTKPAccessible::XAccessible::get_accRole(VARIANT c, VARIANT* r) { return Outer()->AccGetRole(c, r); }
STDMETHODIMP CTKPAccessible::XAccessible::get_accState(VARIANT c, VARIANT* s) { return Outer()->AccGetState(c, s); }
STDMETHODIMP CTKPAccessible::XAccessible::get_accHelp(VARIANT c, BSTR* s) { return Outer()->AccGetHelp(c, s); }
STDMETHODIMP CTKPAccessible::XAccessible::get_accHelpTopic(BSTR* f, VARIANT c, long* t)
{
    return Outer()->AccGetHelpTopic(f, c, t);
}
STDMETHODIMP CTKPAccessible::XAccessible::get_accKeyboardShortcut(VARIANT c, BSTR* s)
{
    return Outer()->AccGetKeyboardShortcut(c, s);
}
STDMETHODIMP CTKPAccessible::XAccessible::get_accFocus(VARIANT* c) { return Outer()->AccGetFocus(c); }
STDMETHODIMP CTKPAccessible::XAccessible::get_accSelection(VARIANT* c) { return Outer()->AccGetSelection(c); }
STDMETHODIMP CTKPAccessible::XAccessible::get_accDefaultAction(VARIANT c, BSTR* s)
{
    return Outer()->AccGetDefaultAction(c, s);
}
STDMETHODIMP CTKPAccessible::XAccessible::accSelect(long f, VARIANT c) { return Outer()->AccSelect(f, c); }
STDMETHODIMP CTKPAccessible::XAccessible::accLocation(long* l, long* t, long* w, long* h, VARIANT c)
{
    return Outer()->AccLocation(l, t, w, h, c);
}
STDMETHODIMP CTKPAccessible::XAccessible::accNavigate(long d, VARIANT s, VARIANT* e)
{
    return Outer()->AccNavigate(d, s, e);
}
STDMETHODIMP CTKPAccessible::XAccessible::accHitTest(long x, long y, VARIANT* c) { return Outer()->AccHitTest(x, y, c); }
STDMETHODIMP CTKPAccessible::XAccessible::accDoDefaultAction(VARIANT c) { return Outer()->AccDoDefaultAction(c); }
STDMETHODIMP CTKPAccessible::XAccessible::put_accName(VARIANT c, BSTR s) { return Outer()->AccPutName(c, s); }
STDMETHODIMP CTKPAccessible::XAccessible::put_accValue(VARIANT c, BSTR s) { return Outer()->AccPutValue(c, s); }
