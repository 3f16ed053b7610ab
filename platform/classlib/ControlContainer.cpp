/*
 * Hosts OLE controls inside ordinary windows. CWnd::CreateControl makes a COleControlSite, which
 * creates the object, gives it a site, loads its state, activates it in place and connects its
 * events; the CWnd then subclasses the control's window. Calls and properties go out through the
 * site's dispatch driver, while events come in through XEventSink::Invoke and FireEvent to the
 * event sink maps of the container window. GwReleaseControlSite ends the connection, and
 * DestroyControl has to run before the site is given up, because the control holds references to
 * it.
 */
#include "classlib/ControlContainer.h"

#include "classlib/EventSinkMap.h"
#include "classlib/File.h"

#include <cstring>

// One nested object can answer for several interfaces, as IOleWindow shares the in-place site.
// IDispatch here means the ambient properties; the event sink also answers to IDispatch, so it is
// left out of this map and has its own QueryInterface.
BEGIN_INTERFACE_MAP(COleControlSite, CCmdTarget)
    INTERFACE_PART(COleControlSite, IID_IOleClientSite, OleClientSite)
    INTERFACE_PART(COleControlSite, IID_IOleInPlaceSite, OleIPSite)
    INTERFACE_PART(COleControlSite, IID_IOleWindow, OleIPSite)
    INTERFACE_PART(COleControlSite, IID_IOleInPlaceFrame, OleIPFrame)
    INTERFACE_PART(COleControlSite, IID_IOleInPlaceUIWindow, OleIPFrame)
    INTERFACE_PART(COleControlSite, IID_IOleControlSite, OleControlSite)
    INTERFACE_PART(COleControlSite, IID_IDispatch, AmbientProps)
END_INTERFACE_MAP()

namespace {

template <class Interface>
void ReleaseAndClear(Interface*& pointer)
{
    // Clearing the pointer lets DestroyControl run more than once without releasing twice.
    if (pointer) {
        pointer->Release();
        pointer = nullptr;
    }
}

// The IID of a control's default event interface, from its class
// information; IID_NULL when it has none.
IID DefaultEventInterface(LPUNKNOWN control)
{
    // Asks the control directly through IProvideClassInfo2 first. If that fails, the type
    // information of its class is searched for the interface marked as default source.
    IID iid = IID_NULL;
    IProvideClassInfo2* info2 = nullptr;
    if (SUCCEEDED(control->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info2)))) {
        HRESULT hr = info2->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &iid);
        info2->Release();
        if (SUCCEEDED(hr))
            return iid;
    }
    IProvideClassInfo* info = nullptr;
    if (FAILED(control->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&info))))
        return IID_NULL;
    ITypeInfo* classInfo = nullptr;
    if (SUCCEEDED(info->GetClassInfo(&classInfo))) {
        TYPEATTR* attributes = nullptr;
        if (SUCCEEDED(classInfo->GetTypeAttr(&attributes))) {
            for (UINT i = 0; i < attributes->cImplTypes; ++i) {
                INT flags = 0;
                // Both flags are needed: the default interface the control implements has only
                // FDEFAULT, and extra event interfaces have only FSOURCE.
                if (FAILED(classInfo->GetImplTypeFlags(i, &flags)) ||
                    (flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) !=
                        (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE))
                    continue;
                HREFTYPE reference;
                ITypeInfo* events = nullptr;
                if (SUCCEEDED(classInfo->GetRefTypeOfImplType(i, &reference)) &&
                    SUCCEEDED(classInfo->GetRefTypeInfo(reference, &events))) {
                    TYPEATTR* eventAttributes = nullptr;
                    if (SUCCEEDED(events->GetTypeAttr(&eventAttributes))) {
                        iid = eventAttributes->guid;
                        // The attributes belong to the type information they came from and must go
                        // back to it before it is released.
                        events->ReleaseTypeAttr(eventAttributes);
                    }
                    events->Release();
                }
                // The default source has been found, so the search ends here even when its
                // description could not be read.
                break;
            }
            classInfo->ReleaseTypeAttr(attributes);
        }
        classInfo->Release();
    }
    info->Release();
    return iid;
}

}  // namespace

COleControlSite::COleControlSite(HWND container, UINT id, const RECT& rect)
    : m_hWndContainer(container), m_nID(id), m_rect(rect)
{
}

COleControlSite::~COleControlSite()
{
    // Does nothing more when the control was already destroyed, since the pointers are null by
    // then.
    DestroyControl();
}

HRESULT COleControlSite::CreateControl(CWnd* wnd, REFCLSID clsid, LPCWSTR windowName, DWORD style, CFile* persist,
                                       BOOL, BSTR licenseKey)
{
    // This is the local reference. It is released on each path out once the object exists; what
    // the site keeps are the references in m_pObject, m_pInPlaceObject, the dispatch driver and
    // the event connection.
    LPUNKNOWN control = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = ::CoGetClassObject(clsid, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                                    reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    IClassFactory2* licensed = nullptr;
    // A licence key is used only when the factory supports licensing; otherwise the key is ignored
    // and the object is created the plain way.
    if (licenseKey && SUCCEEDED(factory->QueryInterface(IID_IClassFactory2, reinterpret_cast<void**>(&licensed)))) {
        hr = licensed->CreateInstanceLic(nullptr, nullptr, IID_IUnknown, licenseKey, reinterpret_cast<void**>(&control));
        licensed->Release();
    } else {
        hr = factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&control));
    }
    factory->Release();
    if (FAILED(hr))
        return hr;

    hr = control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&m_pObject));
    if (FAILED(hr)) {
        // Nothing is stored in the site yet, so dropping the local reference is enough. Later
        // failures need DestroyControl as well.
        control->Release();
        return hr;
    }
    // The site is set before the state is loaded, so the control can already read ambient
    // properties while it initializes.
    m_pObject->SetClientSite(&m_xOleClientSite);

    // Fresh state, or the state saved in the file.
    IPersistStreamInit* persistStream = nullptr;
    // A control without this interface is used just as it was created.
    if (SUCCEEDED(control->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persistStream)))) {
        IStream* stream = nullptr;
        // TRUE ties the memory to the stream, so releasing the stream frees it. The file is read
        // from its start to its end, 4096 bytes at a time.
        if (persist && SUCCEEDED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream))) {
            BYTE piece[4096];
            UINT got;
            persist->SeekToBegin();
            while ((got = persist->Read(piece, sizeof(piece))) > 0)
                stream->Write(piece, got, nullptr);
            // Writing left the position at the end; without going back to the start, Load would
            // find nothing to read.
            LARGE_INTEGER zero{};
            stream->Seek(zero, STREAM_SEEK_SET, nullptr);
            hr = persistStream->Load(stream);
            stream->Release();
        } else {
            hr = persistStream->InitNew();
        }
        persistStream->Release();
        // E_NOTIMPL is accepted: it says that the control has nothing to do at this step, not that
        // it is broken.
        if (FAILED(hr) && hr != E_NOTIMPL) {
            control->Release();
            DestroyControl();
            return hr;
        }
    }

    // A copy is passed, so m_rect stays the site's own record of the position.
    RECT rect = m_rect;
    hr = m_pObject->DoVerb((style & WS_VISIBLE) ? OLEIVERB_SHOW : OLEIVERB_INPLACEACTIVATE, nullptr,
                           &m_xOleClientSite, 0, m_hWndContainer, &rect);
    // Each step runs only if the one before succeeded, so hr still holds the first failure when it
    // is tested below.
    if (SUCCEEDED(hr))
        hr = control->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_pInPlaceObject));
    if (SUCCEEDED(hr))
        hr = m_pInPlaceObject->GetWindow(&m_hWnd);
    if (SUCCEEDED(hr) && !m_hWnd)
        hr = E_FAIL;  // windowless controls are not hosted
    if (FAILED(hr)) {
        control->Release();
        DestroyControl();
        return hr;
    }

    LPDISPATCH dispatch = nullptr;
    // TRUE hands the reference over to the driver, which releases it in ReleaseDispatch. A control
    // without IDispatch is still hosted, but calls through InvokeHelperV then throw.
    if (SUCCEEDED(control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        m_dispDriver.AttachDispatch(dispatch, TRUE);
    // Events are connected only after loading and activation, so what the control fires during
    // those steps reaches no handler.
    ConnectEvents(control);
    control->Release();

    ::SetWindowLongPtrW(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(m_nID));
    if (windowName && *windowName)
        ::SetWindowTextW(m_hWnd, windowName);
    // m_rect may have changed since the start, because the control can ask for another position
    // through OnPosRectChange while it is being activated.
    m_pInPlaceObject->SetObjectRects(&m_rect, &m_rect);
    m_pWndCtrl = wnd;
    return S_OK;
}

void COleControlSite::ConnectEvents(LPUNKNOWN control)
{
    // Stored before Advise, because the control then asks the sink for this very interface and
    // XEventSink::QueryInterface compares against it. Failing to connect is not an error: the
    // control simply works without events.
    m_iidEvents = DefaultEventInterface(control);
    if (IsEqualIID(m_iidEvents, IID_NULL))
        return;
    IConnectionPointContainer* points = nullptr;
    if (FAILED(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points))))
        return;
    if (SUCCEEDED(points->FindConnectionPoint(m_iidEvents, &m_pEventPoint)) &&
        FAILED(m_pEventPoint->Advise(&m_xEventSink, &m_dwEventCookie))) {
        // The point is dropped when Advise fails, so DisconnectEvents does not call Unadvise with
        // a cookie that was never given out.
        ReleaseAndClear(m_pEventPoint);
        m_dwEventCookie = 0;
    }
    points->Release();
}

void COleControlSite::DisconnectEvents()
{
    if (m_pEventPoint) {
        m_pEventPoint->Unadvise(m_dwEventCookie);
        ReleaseAndClear(m_pEventPoint);
    }
    m_dwEventCookie = 0;
}

void COleControlSite::DestroyControl(bool windowGone)
{
    // Events go first, so that a closing control can no longer call handlers in the container. The
    // in-place object goes before the object itself.
    DisconnectEvents();
    m_dispDriver.ReleaseDispatch();
    if (m_pInPlaceObject) {
        // When the window is already destroyed, deactivating and closing are skipped and only the
        // references are dropped.
        if (!windowGone)
            m_pInPlaceObject->InPlaceDeactivate();
        ReleaseAndClear(m_pInPlaceObject);
    }
    if (m_pObject) {
        if (!windowGone)
            m_pObject->Close(OLECLOSE_NOSAVE);
        // Done in both cases: it makes the control let go of its reference to the site, which
        // would otherwise keep the site alive.
        m_pObject->SetClientSite(nullptr);
        ReleaseAndClear(m_pObject);
    }
    m_hWnd = nullptr;
    m_pWndCtrl = nullptr;
}

void COleControlSite::InvokeHelperV(DISPID id, WORD flags, VARTYPE returnType, void* result, const BYTE* paramInfo,
                                    va_list args)
{
    // The driver is empty for a control without IDispatch and after DestroyControl; callers get an
    // exception instead of a call through a null pointer.
    if (!m_dispDriver.m_lpDispatch)
        AfxThrowNotSupportedException();
    m_dispDriver.InvokeHelperV(id, flags, returnType, result, paramInfo, args);
}

BOOL COleControlSite::FireEvent(DISPID id, DISPPARAMS* params)
{
    // The permanent map gives the container's real C++ object, the one whose class has the event
    // sink map. A window without such an object handles no events.
    CWnd* container = CWnd::FromHandlePermanent(m_hWndContainer);
    if (!container)
        return FALSE;
    // The search goes from the container's own class to its bases, so an entry in a derived class
    // is tried before one for the same event further up.
    for (const AFX_EVENTSINKMAP* map = container->GetEventSinkMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // An entry with control id 0 ends the table, so a control with id 0 cannot receive events.
        // When a thunk returns false, the search goes on with the next entry.
        for (const AFX_EVENTSINKMAP_ENTRY* e = map->lpEntries; e->nCtlID; ++e) {
            if (e->nCtlID == m_nID && e->dispid == id && e->pfnThunk(container, e->pfn, e->vtsParams, params))
                return TRUE;
        }
    }
    return FALSE;
}

// --- IOleClientSite ----------------------------------------------------------------------

GW_DELEGATE_IUNKNOWN(COleControlSite, OleClientSite)
GW_DELEGATE_IUNKNOWN(COleControlSite, OleIPSite)
GW_DELEGATE_IUNKNOWN(COleControlSite, OleIPFrame)
GW_DELEGATE_IUNKNOWN(COleControlSite, OleControlSite)
GW_DELEGATE_IUNKNOWN(COleControlSite, AmbientProps)

STDMETHODIMP COleControlSite::XOleClientSite::SaveObject() { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::XOleClientSite::GetMoniker(DWORD, DWORD, LPMONIKER* moniker)
{
    // The out pointer is cleared even though the call fails, so a caller that looks at it finds
    // null and not garbage.
    if (moniker)
        *moniker = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP COleControlSite::XOleClientSite::GetContainer(LPOLECONTAINER* container)
{
    if (container)
        *container = nullptr;
    // The site offers no container object, so a control cannot list its neighbours through it.
    return E_NOINTERFACE;
}
STDMETHODIMP COleControlSite::XOleClientSite::ShowObject() { return S_OK; }
STDMETHODIMP COleControlSite::XOleClientSite::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::XOleClientSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// --- IOleInPlaceSite ------------------------------------------------------------------------

STDMETHODIMP COleControlSite::XOleIPSite::GetWindow(HWND* hwnd)
{
    METHOD_PROLOGUE(COleControlSite, OleIPSite)
    if (!hwnd)
        return E_POINTER;
    *hwnd = pThis->m_hWndContainer;
    // The container's window is the one in which the control creates its own.
    return S_OK;
}
STDMETHODIMP COleControlSite::XOleIPSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::XOleIPSite::CanInPlaceActivate() { return S_OK; }
STDMETHODIMP COleControlSite::XOleIPSite::OnInPlaceActivate() { return S_OK; }
STDMETHODIMP COleControlSite::XOleIPSite::OnUIActivate() { return S_OK; }
STDMETHODIMP COleControlSite::XOleIPSite::GetWindowContext(LPOLEINPLACEFRAME* frame, LPOLEINPLACEUIWINDOW* document,
                                                           LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info)
{
    METHOD_PROLOGUE(COleControlSite, OleIPSite)
    if (frame) {
        *frame = &pThis->m_xOleIPFrame;
        // The caller gets its own reference to the frame object and will release it; the count is
        // that of the site as a whole.
        pThis->ExternalAddRef();
    }
    // Null says that there is no separate document window between the control and the frame.
    if (document)
        *document = nullptr;
    if (position)
        *position = pThis->m_rect;
    // Clip and position are the same rectangle, so the control may draw in its whole area.
    if (clip)
        *clip = pThis->m_rect;
    if (info) {
        // No accelerator table is given, so the control has no keys of the container to look out
        // for.
        info->fMDIApp = FALSE;
        info->hwndFrame = pThis->m_hWndContainer;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}
STDMETHODIMP COleControlSite::XOleIPSite::Scroll(SIZE) { return S_FALSE; }
STDMETHODIMP COleControlSite::XOleIPSite::OnUIDeactivate(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::XOleIPSite::OnInPlaceDeactivate() { return S_OK; }
STDMETHODIMP COleControlSite::XOleIPSite::DiscardUndoState() { return S_OK; }
STDMETHODIMP COleControlSite::XOleIPSite::DeactivateAndUndo() { return S_OK; }
STDMETHODIMP COleControlSite::XOleIPSite::OnPosRectChange(LPCRECT rect)
{
    METHOD_PROLOGUE(COleControlSite, OleIPSite)
    if (!rect)
        return E_POINTER;
    // The container accepts the position the control asks for. It is stored first, so that a
    // request made before m_pInPlaceObject is set still takes effect when CreateControl passes
    // m_rect on.
    pThis->m_rect = *rect;
    // A control may not resize itself on its own: its window moves only once the container answers
    // with SetObjectRects.
    if (pThis->m_pInPlaceObject)
        pThis->m_pInPlaceObject->SetObjectRects(rect, rect);
    return S_OK;
}

// --- IOleInPlaceFrame -----------------------------------------------------------------------

STDMETHODIMP COleControlSite::XOleIPFrame::GetWindow(HWND* hwnd)
{
    METHOD_PROLOGUE(COleControlSite, OleIPFrame)
    if (!hwnd)
        return E_POINTER;
    *hwnd = pThis->m_hWndContainer;
    return S_OK;
}
STDMETHODIMP COleControlSite::XOleIPFrame::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
// No room is given out along the frame's edges, so controls cannot place toolbars there.
STDMETHODIMP COleControlSite::XOleIPFrame::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP COleControlSite::XOleIPFrame::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP COleControlSite::XOleIPFrame::SetBorderSpace(LPCBORDERWIDTHS) { return S_OK; }
STDMETHODIMP COleControlSite::XOleIPFrame::SetActiveObject(LPOLEINPLACEACTIVEOBJECT, LPCOLESTR) { return S_OK; }
STDMETHODIMP COleControlSite::XOleIPFrame::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::XOleIPFrame::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
STDMETHODIMP COleControlSite::XOleIPFrame::RemoveMenus(HMENU) { return S_OK; }
STDMETHODIMP COleControlSite::XOleIPFrame::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP COleControlSite::XOleIPFrame::EnableModeless(BOOL) { return S_OK; }
// S_FALSE says that the key was not used here, so the control goes on handling it.
STDMETHODIMP COleControlSite::XOleIPFrame::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

// --- IOleControlSite ------------------------------------------------------------------------

STDMETHODIMP COleControlSite::XOleControlSite::OnControlInfoChanged() { return S_OK; }
STDMETHODIMP COleControlSite::XOleControlSite::LockInPlaceActive(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::XOleControlSite::GetExtendedControl(LPDISPATCH* dispatch)
{
    if (dispatch)
        *dispatch = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP COleControlSite::XOleControlSite::TransformCoords(POINTL*, POINTF*, DWORD) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::XOleControlSite::TranslateAccelerator(LPMSG, DWORD) { return S_FALSE; }
STDMETHODIMP COleControlSite::XOleControlSite::OnFocus(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::XOleControlSite::ShowPropertyFrame() { return E_NOTIMPL; }

// --- Ambient properties ---------------------------------------------------------------------

STDMETHODIMP COleControlSite::XAmbientProps::GetTypeInfoCount(UINT* count) { return GwNoTypeInfoCount(count); }
STDMETHODIMP COleControlSite::XAmbientProps::GetTypeInfo(UINT, LCID, ITypeInfo** info) { return GwNoTypeInfo(info); }
STDMETHODIMP COleControlSite::XAmbientProps::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids)
{
    // Names are not resolved; controls read ambient properties by their fixed DISPIDs.
    return GwNoNames(count, ids);
}
STDMETHODIMP COleControlSite::XAmbientProps::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*,
                                                    VARIANT* result, EXCEPINFO*, UINT*)
{
    // Ambient properties are read only, so a put or a call without room for a result is turned
    // down.
    if (!(flags & DISPATCH_PROPERTYGET) || !result)
        return DISP_E_MEMBERNOTFOUND;
    ::VariantInit(result);
    switch (id) {
    // True means that the control is running in a program and not being edited in a designer.
    case DISPID_AMBIENT_USERMODE:
        result->vt = VT_BOOL;
        result->boolVal = VARIANT_TRUE;
        return S_OK;
    // These answer false: no design-time handles or hatching, no default-button look, no help with
    // mnemonics or reflected messages, and a user interface that reacts to input.
    case DISPID_AMBIENT_UIDEAD:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_SHOWHATCHING:
    case DISPID_AMBIENT_DISPLAYASDEFAULT:
    case DISPID_AMBIENT_MESSAGEREFLECT:
    case DISPID_AMBIENT_SUPPORTSMNEMONICS:
        result->vt = VT_BOOL;
        result->boolVal = VARIANT_FALSE;
        return S_OK;
    case DISPID_AMBIENT_BACKCOLOR:
        result->vt = VT_I4;
        // The current system colour is sent as a plain number; this code does not tell the control
        // when the user later changes the colours.
        result->lVal = static_cast<LONG>(::GetSysColor(COLOR_WINDOW));
        return S_OK;
    case DISPID_AMBIENT_FORECOLOR:
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(::GetSysColor(COLOR_WINDOWTEXT));
        return S_OK;
    case DISPID_AMBIENT_LOCALEID:
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(::GetUserDefaultLCID());
        return S_OK;
    default:
        // A control that gets this error for an ambient property falls back on its own default.
        return DISP_E_MEMBERNOTFOUND;
    }
}

// --- Event sink -------------------------------------------------------------------------------

STDMETHODIMP_(ULONG) COleControlSite::XEventSink::AddRef()
{
    // The sink has no count of its own: each reference a control takes on it keeps the whole site
    // alive until DisconnectEvents makes the control drop it.
    METHOD_PROLOGUE(COleControlSite, EventSink)
    return pThis->ExternalAddRef();
}

STDMETHODIMP_(ULONG) COleControlSite::XEventSink::Release()
{
    METHOD_PROLOGUE(COleControlSite, EventSink)
    return pThis->ExternalRelease();
}

STDMETHODIMP COleControlSite::XEventSink::QueryInterface(REFIID iid, LPVOID* object)
{
    METHOD_PROLOGUE(COleControlSite, EventSink)
    if (!object)
        return E_POINTER;
    // The control's event interface is a dispatch interface, so the same object serves for it: its
    // events arrive through Invoke like those of IDispatch.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, pThis->m_iidEvents)) {
        *object = this;
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP COleControlSite::XEventSink::GetTypeInfoCount(UINT* count) { return GwNoTypeInfoCount(count); }
STDMETHODIMP COleControlSite::XEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) { return GwNoTypeInfo(info); }
STDMETHODIMP COleControlSite::XEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids)
{
    return GwNoNames(count, ids);
}
STDMETHODIMP COleControlSite::XEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                                 EXCEPINFO*, UINT*)
{
    METHOD_PROLOGUE(COleControlSite, EventSink)
    if (result)
        ::VariantInit(result);
    // A C++ exception must not travel through the control's COM code. A CException from a handler
    // ends here, is deleted and goes back to the control as an HRESULT.
    try {
        pThis->FireEvent(id, params);
    } catch (CException* e) {
        HRESULT hr = COleException::Process(e);
        e->Delete();
        return hr;
    }
    return S_OK;  // events nobody handles are not errors
}

// --- CWnd's control members -------------------------------------------------------------

BOOL CWnd::CreateControl(REFCLSID clsid, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                         CFile* persist, BOOL storage, BSTR licenseKey)
{
    // The parent needs a window, since the control is created inside it, and this object must not
    // have one yet, because it is about to take over the control's.
    if (!parent || !parent->m_hWnd || m_hWnd)
        return FALSE;
    auto* site = new COleControlSite(parent->m_hWnd, id, rect);
    // On failure the site has already let go of the control; what is left is the reference that
    // came with new.
    if (FAILED(site->CreateControl(this, clsid, windowName, style, persist, storage, licenseKey))) {
        site->InternalRelease();
        return FALSE;
    }
    m_pCtrlSite = site;
    // Subclassing sends the control's messages through this object first. If it fails, the control
    // already exists, so it is destroyed before the site is released.
    if (!SubclassWindow(site->m_hWnd)) {
        m_pCtrlSite = nullptr;
        site->DestroyControl();
        site->InternalRelease();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::CreateControl(LPCWSTR classOrProgId, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                         UINT id, CFile* persist, BOOL storage, BSTR licenseKey)
{
    CLSID clsid;
    if (!classOrProgId)
        return FALSE;
    // A leading brace marks a class id in text form, such as {...}; other text is looked up as a
    // ProgID in the registry.
    HRESULT hr = classOrProgId[0] == L'{' ? ::CLSIDFromString(classOrProgId, &clsid)
                                          : ::CLSIDFromProgID(classOrProgId, &clsid);
    if (FAILED(hr))
        return FALSE;
    return CreateControl(clsid, windowName, style, rect, parent, id, persist, storage, licenseKey);
}

void CWnd::InvokeHelper(DISPID id, WORD flags, VARTYPE returnType, void* result, const BYTE* paramInfo, ...)
{
    if (!m_pCtrlSite)
        AfxThrowNotSupportedException();
    va_list args;
    va_start(args, paramInfo);
    try {
        m_pCtrlSite->InvokeHelperV(id, flags, returnType, result, paramInfo, args);
    } catch (...) {
        // The argument list has to be ended on both ways out, and the exception then goes on to
        // the caller.
        va_end(args);
        throw;
    }
    va_end(args);
}

void CWnd::GetProperty(DISPID id, VARTYPE type, void* value) const
{
    if (!m_pCtrlSite)
        AfxThrowNotSupportedException();
    m_pCtrlSite->m_dispDriver.GetProperty(id, type, value);
}

void CWnd::SetProperty(DISPID id, VARTYPE type, ...)
{
    if (!m_pCtrlSite)
        AfxThrowNotSupportedException();
    // The parameter description is a list of type bytes ended by 0, so one VT_I4 value gives { 3,
    // 0 }.
    BYTE info[2] = { static_cast<BYTE>(type), 0 };
    // Object pointers are assigned by reference; a plain put could store the value of the object's
    // default property instead.
    WORD flags = (type == VT_DISPATCH || type == VT_UNKNOWN) ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    va_list args;
    va_start(args, type);
    try {
        m_pCtrlSite->InvokeHelperV(id, flags, VT_EMPTY, nullptr, info, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

LPUNKNOWN CWnd::GetControlUnknown()
{
    // No reference is added, so the caller must not release the pointer and has to call AddRef to
    // keep it beyond the life of the control.
    return m_pCtrlSite ? static_cast<LPUNKNOWN>(m_pCtrlSite->m_pObject) : nullptr;
}

const AFX_EVENTSINKMAP* CWnd::GetThisEventSinkMap()
{
    // The end of the chain: a table with only its closing entry and no base map, which makes the
    // search in FireEvent stop.
    static const AFX_EVENTSINKMAP_ENTRY entries[] = { { 0, 0, nullptr, nullptr, nullptr } };
    static const AFX_EVENTSINKMAP map = { nullptr, entries };
    return &map;
}

const AFX_EVENTSINKMAP* CWnd::GetEventSinkMap() const
{
    return GetThisEventSinkMap();
}

void GwReleaseControlSite(CWnd* wnd, bool windowGone)
{
    COleControlSite* site = wnd->m_pCtrlSite;
    if (!site)
        return;
    // Cleared before the control closes, because closing can send messages that lead back here;
    // the second call then finds no site and returns.
    wnd->m_pCtrlSite = nullptr;
    site->DestroyControl(windowGone);
    // Last, since this may delete the site.
    site->InternalRelease();
}

namespace {

BOOL CALLBACK CloseHostedControl(HWND child, LPARAM)
{
    // Only windows with a lasting CWnd can own a site; others are passed over. TRUE keeps the
    // enumeration going.
    CWnd* wnd = CWnd::FromHandlePermanent(child);
    if (wnd && wnd->m_pCtrlSite)
        GwReleaseControlSite(wnd, false);
    return TRUE;
}

}  // namespace

// Child windows at all depths are visited, so controls inside nested windows are closed as well.
void GwCloseHostedControls(HWND container)
{
    // Before the children go: each control closes and destroys its own window.
    ::EnumChildWindows(container, &CloseHostedControl, 0);
}

VARIANT* GwEvents::Converted(VARIANT* argument, VARTYPE wanted, VARIANT& scratch)
{
    // An argument may be a reference to another variant; one such level is followed before types
    // are compared.
    VARIANT* source = argument;
    if (argument->vt == (VT_BYREF | VT_VARIANT) && argument->pvarVal)
        source = argument->pvarVal;
    // No copy is made here: the result points into the caller's argument, so it is valid only as
    // long as that is.
    if (wanted == VT_VARIANT || source->vt == wanted)
        return source;
    // An event that sends VT_I2 5 to a handler wanting VT_I4 gets VT_I4 5 in scratch. The caller
    // must have initialized scratch, has to keep it while the result is used, and clears it
    // afterwards, since it may own a string or an object. A value that cannot be converted throws.
    HRESULT hr = ::VariantChangeType(&scratch, source, 0, wanted);
    if (FAILED(hr))
        AfxThrowOleException(hr);
    return &scratch;
}
