/*
 * Implements a COM control that can be created directly or through a class factory, and whose
 * calls, events and lifetime can be observed from outside. Automation calls arrive at Invoke, pass
 * the optional spy and then reach the text, flag, add or refuse member; a text put stores the
 * value and then fires the change event at the connected sinks. DoVerb asks the site for its
 * window and creates a child window there, which InPlaceDeactivate destroys. Global counters
 * follow live objects and connected sinks, so a caller can tell whether all references were given
 * back.
 */
#include "TestControl.h"

#include <string>
#include <vector>

namespace {

LONG g_objects = 0;
LONG g_sinks = 0;
// Shared by all controls; null means calls go straight to the switch in Invoke.
GwTestControlSpy g_spy = nullptr;

// Inherits IUnknown once through each interface, with a single set of reference counting methods
// overriding them all. The destructor is private, so code outside the class cannot delete an
// object or put one on the stack; it must call Release.
class TestControl : public IDispatch,
                    public IOleObject,
                    public IOleInPlaceObject,
                    public IConnectionPointContainer,
                    public IProvideClassInfo2 {
public:
    TestControl()
    {
        // The connection point forwards its reference counting to the owner, so this must be set
        // before the point is handed out.
        m_point.m_owner = this;
        InterlockedIncrement(&g_objects);
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // The casts pick one base each, since the bases lie at different addresses. IUnknown is
        // answered with the IDispatch base every time, because COM compares IUnknown pointers to
        // decide whether two interfaces belong to one object.
        if (iid == IID_IUnknown || iid == IID_IDispatch)
            *object = static_cast<IDispatch*>(this);
        else if (iid == IID_IOleObject)
            *object = static_cast<IOleObject*>(this);
        else if (iid == IID_IOleInPlaceObject || iid == IID_IOleWindow)
            *object = static_cast<IOleInPlaceObject*>(this);
        else if (iid == IID_IConnectionPointContainer)
            *object = static_cast<IConnectionPointContainer*>(this);
        else if (iid == IID_IProvideClassInfo2 || iid == IID_IProvideClassInfo)
            *object = static_cast<IProvideClassInfo2*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The new count is kept in a local because m_refs must not be read after the delete.
        LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return static_cast<ULONG>(refs);
    }

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    // Tests for a property put first; calls to a property with other flags are treated as a get.
    // The interface id, locale and argument error index are ignored.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                        UINT*) override
    {
        if (g_spy) {
            HRESULT spied = g_spy(id, flags, params);
            // E_NOTIMPL means the spy only looked on and the call goes ahead. With another result,
            // success included, the control does nothing and result stays as the spy left it.
            if (spied != E_NOTIMPL)
                return spied;
        }
        switch (id) {
        case DISPID_TEST_TEXT:
            if (flags & DISPATCH_PROPERTYPUT) {
                // By automation convention a put passes the new value as one argument that is
                // named DISPID_PROPERTYPUT. A caller that leaves out the name is refused here.
                if (params->cArgs != 1 || params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
                    return DISP_E_PARAMNOTOPTIONAL;
                VARIANT text;
                VariantInit(&text);
                // Converts into a variant of its own, so the caller's argument stays unchanged and
                // other types are accepted: a VT_I4 of 42 is stored as "42".
                if (FAILED(VariantChangeType(&text, &params->rgvarg[0], 0, VT_BSTR)))
                    return DISP_E_TYPEMISMATCH;
                // The BSTR's own length is used, so embedded nulls survive.
                m_text.assign(text.bstrVal, SysStringLen(text.bstrVal));
                VariantClear(&text);
                // Comes after the assignment because the event sends m_text. It also fires when
                // the new text equals the old one.
                FireTextChanged();
                return S_OK;
            }
            // A caller that does not want the value may pass null and still gets S_OK. The new
            // BSTR belongs to the caller.
            if (result) {
                result->vt = VT_BSTR;
                result->bstrVal = SysAllocStringLen(m_text.data(), static_cast<UINT>(m_text.size()));
            }
            return S_OK;
        case DISPID_TEST_FLAG:
            if (flags & DISPATCH_PROPERTYPUT) {
                // Unlike the text, the flag is not converted: a VT_I4 of 1 is a type mismatch, so
                // a caller has to pass a true VT_BOOL.
                if (params->cArgs != 1 || params->rgvarg[0].vt != VT_BOOL)
                    return DISP_E_TYPEMISMATCH;
                m_flag = params->rgvarg[0].boolVal;
                return S_OK;
            }
            if (result) {
                result->vt = VT_BOOL;
                result->boolVal = m_flag;
            }
            return S_OK;
        case DISPID_TEST_ADD: {
            // Arguments arrive last first: rgvarg[1] is a, rgvarg[0] is b.
            if (params->cArgs != 2 || params->rgvarg[1].vt != VT_I4 || params->rgvarg[0].vt != VT_I2)
                return DISP_E_TYPEMISMATCH;
            // The weights tell the arguments apart: a = 4 and b = 2 give 42, while swapped values
            // would give 24. A plain sum would hide a wrong order. The required types differ too,
            // VT_I4 for a and VT_I2 for b.
            if (result) {
                result->vt = VT_I4;
                result->lVal = params->rgvarg[1].lVal * 10 + params->rgvarg[0].iVal;
            }
            return S_OK;
        }
        case DISPID_TEST_REFUSE:
            // DISP_E_EXCEPTION tells the caller to look in the EXCEPINFO, whose two strings the
            // caller must free. The structure is cleared first so that unused fields, such as the
            // deferred fill-in function, are null.
            if (exception) {
                ZeroMemory(exception, sizeof(*exception));
                exception->wCode = 1001;
                exception->bstrSource = SysAllocString(L"GwTestControl");
                exception->bstrDescription = SysAllocString(L"The control refuses.");
                exception->scode = E_FAIL;
            }
            return DISP_E_EXCEPTION;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override
    {
        if (m_site)
            m_site->Release();
        // The control keeps one reference to its site until another call replaces it or the
        // destructor runs; null just detaches.
        m_site = site;
        if (m_site)
            m_site->AddRef();
        return S_OK;
    }
    STDMETHODIMP GetClientSite(IOleClientSite** site) override
    {
        *site = m_site;
        // The caller gets a reference of its own, or null when no site is set.
        if (m_site)
            m_site->AddRef();
        return S_OK;
    }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD) override
    {
        // The save option is ignored; closing only removes the window and leaves text, site and
        // sinks in place.
        InPlaceDeactivate();
        return S_OK;
    }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT rect) override
    {
        // The verb number is not looked at: each verb activates in place, and a control that
        // already has its window reports success without doing more.
        if (m_hwnd)
            return S_OK;
        IOleInPlaceSite* inPlace = nullptr;
        // Uses the site passed to the call, not the stored one. It must also offer
        // IOleInPlaceSite, or there is no container to ask.
        if (!site || FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace))))
            return E_NOINTERFACE;
        HWND container = nullptr;
        inPlace->GetWindow(&container);
        if (inPlace->CanInPlaceActivate() == S_OK)
            inPlace->OnInPlaceActivate();
        // Released before the window check so that the early return below keeps no reference to
        // the site.
        inPlace->Release();
        if (container != parent)
            return E_UNEXPECTED;  // the site must name the window it was given
        // The rectangle is in the parent's client coordinates and becomes a position and size:
        // left 10 and right 110 give a width of 100.
        m_hwnd = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, rect->left, rect->top,
                                 rect->right - rect->left, rect->bottom - rect->top, parent, nullptr, nullptr, nullptr);
        return m_hwnd ? S_OK : E_FAIL;
    }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* clsid) override
    {
        *clsid = CLSID_GwTestControl;
        return S_OK;
    }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return S_OK; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override
    {
        *status = 0;
        return S_OK;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* hwnd) override
    {
        *hwnd = m_hwnd;
        // Fails until DoVerb has made a window, and again after deactivation.
        return m_hwnd ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override
    {
        // Destroying the container window destroys its children as well, so the stored handle may
        // already be dead. Clearing it lets a later DoVerb create a new window, and makes a second
        // deactivation harmless.
        if (m_hwnd && IsWindow(m_hwnd))
            DestroyWindow(m_hwnd);
        m_hwnd = nullptr;
        return S_OK;
    }
    STDMETHODIMP UIDeactivate() override { return S_OK; }
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT) override
    {
        // Without a window the new position is dropped, since DoVerb brings its own rectangle. The
        // clipping rectangle is not used.
        if (m_hwnd)
            MoveWindow(m_hwnd, position->left, position->top, position->right - position->left,
                       position->bottom - position->top, FALSE);
        return S_OK;
    }
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override
    {
        if (iid != DIID_GwTestControlEvents) {
            *point = nullptr;
            return CONNECT_E_NOCONNECTION;
        }
        *point = &m_point;
        // The point has no count of its own, so the reference is taken on the control.
        AddRef();
        return S_OK;
    }

    // The event connection point.
    struct EventPoint : IConnectionPoint {
        // A plain pointer without a reference: the point is a member of its owner and cannot
        // outlive it, and a counted pointer would keep the control alive for good.
        TestControl* m_owner = nullptr;
        STDMETHODIMP QueryInterface(REFIID iid, void** object) override
        {
            // The point is a COM object of its own, so it does not hand out the control's
            // interfaces; those are reached through GetConnectionPointContainer.
            if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
                *object = this;
                AddRef();
                return S_OK;
            }
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // Whoever holds only the connection point keeps the whole control alive this way.
        STDMETHODIMP_(ULONG) AddRef() override { return m_owner->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_owner->Release(); }
        STDMETHODIMP GetConnectionInterface(IID* iid) override
        {
            *iid = DIID_GwTestControlEvents;
            return S_OK;
        }
        STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override
        {
            *container = m_owner;
            m_owner->AddRef();
            return S_OK;
        }
        STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override { return m_owner->AdviseSink(sink, cookie); }
        STDMETHODIMP Unadvise(DWORD cookie) override { return m_owner->UnadviseSink(cookie); }
        STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }
    };

    HRESULT AdviseSink(IUnknown* sink, DWORD* cookie)
    {
        // Asking for the event interface itself rejects sinks made for other events. A
        // dispinterface has the IDispatch layout, so the pointer can be stored as one.
        IDispatch* events = nullptr;
        if (FAILED(sink->QueryInterface(DIID_GwTestControlEvents, reinterpret_cast<void**>(&events))))
            return CONNECT_E_CANNOTCONNECT;
        // The reference from QueryInterface is kept until the sink is disconnected or the control
        // dies. The cookie is the index plus one, so the first sink gets 1 and 0 is never a valid
        // cookie.
        m_sinks.push_back(events);
        InterlockedIncrement(&g_sinks);
        *cookie = static_cast<DWORD>(m_sinks.size());
        return S_OK;
    }
    HRESULT UnadviseSink(DWORD cookie)
    {
        // Rejects cookies never given out and those already used to disconnect.
        if (cookie == 0 || cookie > m_sinks.size() || !m_sinks[cookie - 1])
            return CONNECT_E_NOCONNECTION;
        m_sinks[cookie - 1]->Release();
        // The slot is emptied but not erased, because erasing would shift later sinks away from
        // their cookies. With sinks 1, 2 and 3, dropping 2 leaves 3 valid, and the next sink gets
        // 4.
        m_sinks[cookie - 1] = nullptr;
        InterlockedDecrement(&g_sinks);
        return S_OK;
    }

    // IProvideClassInfo2
    STDMETHODIMP GetClassInfo(ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override
    {
        // Names the event interface for callers that want the default source; other kinds are
        // refused.
        if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID)
            return E_INVALIDARG;
        *guid = DIID_GwTestControlEvents;
        return S_OK;
    }

private:
    virtual ~TestControl()
    {
        for (IDispatch* sink : m_sinks) {
            // Sinks still connected at the end are released and taken off the global count here;
            // empty slots were already counted down by UnadviseSink.
            if (sink) {
                sink->Release();
                InterlockedDecrement(&g_sinks);
            }
        }
        if (m_site)
            m_site->Release();
        InterlockedDecrement(&g_objects);
    }

    void FireTextChanged()
    {
        for (IDispatch* sink : m_sinks) {
            if (!sink)
                continue;
            // Arguments go last first. For the text "abc", args[1] holds the string and args[0]
            // the length 3. Each sink gets a newly allocated string, which stays the control's and
            // is freed after the call; the sink's result is ignored.
            VARIANT args[2];
            args[1].vt = VT_BSTR;  // text (first argument, last in the array)
            args[1].bstrVal = SysAllocStringLen(m_text.data(), static_cast<UINT>(m_text.size()));
            args[0].vt = VT_I4;  // length
            args[0].lVal = static_cast<LONG>(m_text.size());
            DISPPARAMS params = { args, nullptr, 2, 0 };
            sink->Invoke(DISPID_TEST_CHANGED, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
            SysFreeString(args[1].bstrVal);
        }
    }

    // Starts at 1 for the creator, who must give that reference back with Release.
    LONG m_refs = 1;
    std::wstring m_text;
    VARIANT_BOOL m_flag = VARIANT_FALSE;
    IOleClientSite* m_site = nullptr;
    HWND m_hwnd = nullptr;
    // Slot i belongs to cookie i + 1; null marks a disconnected sink.
    std::vector<IDispatch*> m_sinks;
    EventPoint m_point;
};

// The one factory is a global object, so its reference counting returns fixed numbers and deletes
// nothing. That is also why QueryInterface can skip AddRef.
class Factory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        // Aggregation would need the control to pass its IUnknown calls to an outer object, which
        // it does not do.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* control = new TestControl;
        HRESULT hr = control->QueryInterface(iid, object);
        // Gives back the creation reference. After a successful query the caller's reference
        // remains, from 1 to 2 and back to 1; after a failed one the count drops to 0 and the
        // control deletes itself.
        control->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

IDispatch* GwCreateTestDispatch()
{
    // The cast selects which of the control's bases is returned. The object's first reference
    // passes to the caller.
    return static_cast<IDispatch*>(new TestControl);
}

DWORD GwRegisterTestControl()
{
    DWORD cookie = 0;
    // Multiple use keeps the factory registered after the first creation, until the cookie is
    // revoked.
    CoRegisterClassObject(CLSID_GwTestControl, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    return cookie;
}

DWORD GwRegisterTestControlAs(REFCLSID clsid)
{
    DWORD cookie = 0;
    // The same factory serves this CLSID, so these controls share the spy and the global counters
    // with the others.
    CoRegisterClassObject(clsid, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    return cookie;
}

void GwSetTestControlSpy(GwTestControlSpy spy)
{
    // There is one spy at a time: a new one replaces the last, and null removes it.
    g_spy = spy;
}

LONG GwTestControlObjects()
{
    return g_objects;
}

LONG GwTestControlSinks()
{
    return g_sinks;
}
