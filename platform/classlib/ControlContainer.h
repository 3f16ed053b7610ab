// Hosting OLE controls in windows: the site through which a control talks
// to its container (client site, in-place site and frame, control site,
// ambient properties, event sink). CWnd::CreateControl makes a site, and
// the control's window is attached to the CWnd; the control's events go to
// the event-sink map of the window that hosts it.
#pragma once

#include "classlib/OleDispatchDriver.h"
#include "classlib/Wnd.h"

#include <ocidl.h>
#include <olectl.h>

class COleControlSite : public CCmdTarget {
public:
    COleControlSite(HWND container, UINT id, const RECT& rect);
    ~COleControlSite() override;

    // Creates the control, activates it in place and connects its events.
    HRESULT CreateControl(CWnd* wnd, REFCLSID clsid, LPCWSTR windowName, DWORD style, CFile* persist,
                          BOOL storage, BSTR licenseKey);
    // Deactivates and closes the control (which destroys its window) and
    // lets go of it. With windowGone, the window is already being destroyed:
    // the control is only let go of.
    void DestroyControl(bool windowGone = false);

    void InvokeHelperV(DISPID id, WORD flags, VARTYPE returnType, void* result, const BYTE* paramInfo,
                       va_list args);

    HWND m_hWndContainer;
    HWND m_hWnd = nullptr;  // the control's window
    UINT m_nID;
    CRect m_rect;
    CWnd* m_pWndCtrl = nullptr;
    LPOLEOBJECT m_pObject = nullptr;
    LPOLEINPLACEOBJECT m_pInPlaceObject = nullptr;
    COleDispatchDriver m_dispDriver;
    IID m_iidEvents = IID_NULL;

protected:
    BEGIN_INTERFACE_PART(OleClientSite, IOleClientSite)
        STDMETHOD(SaveObject)() override;
        STDMETHOD(GetMoniker)(DWORD, DWORD, LPMONIKER*) override;
        STDMETHOD(GetContainer)(LPOLECONTAINER*) override;
        STDMETHOD(ShowObject)() override;
        STDMETHOD(OnShowWindow)(BOOL) override;
        STDMETHOD(RequestNewObjectLayout)() override;
    END_INTERFACE_PART(OleClientSite)

    BEGIN_INTERFACE_PART(OleIPSite, IOleInPlaceSite)
        STDMETHOD(GetWindow)(HWND*) override;
        STDMETHOD(ContextSensitiveHelp)(BOOL) override;
        STDMETHOD(CanInPlaceActivate)() override;
        STDMETHOD(OnInPlaceActivate)() override;
        STDMETHOD(OnUIActivate)() override;
        STDMETHOD(GetWindowContext)(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*, LPRECT, LPRECT,
                                    LPOLEINPLACEFRAMEINFO) override;
        STDMETHOD(Scroll)(SIZE) override;
        STDMETHOD(OnUIDeactivate)(BOOL) override;
        STDMETHOD(OnInPlaceDeactivate)() override;
        STDMETHOD(DiscardUndoState)() override;
        STDMETHOD(DeactivateAndUndo)() override;
        STDMETHOD(OnPosRectChange)(LPCRECT) override;
    END_INTERFACE_PART(OleIPSite)

    BEGIN_INTERFACE_PART(OleIPFrame, IOleInPlaceFrame)
        STDMETHOD(GetWindow)(HWND*) override;
        STDMETHOD(ContextSensitiveHelp)(BOOL) override;
        STDMETHOD(GetBorder)(LPRECT) override;
        STDMETHOD(RequestBorderSpace)(LPCBORDERWIDTHS) override;
        STDMETHOD(SetBorderSpace)(LPCBORDERWIDTHS) override;
        STDMETHOD(SetActiveObject)(LPOLEINPLACEACTIVEOBJECT, LPCOLESTR) override;
        STDMETHOD(InsertMenus)(HMENU, LPOLEMENUGROUPWIDTHS) override;
        STDMETHOD(SetMenu)(HMENU, HOLEMENU, HWND) override;
        STDMETHOD(RemoveMenus)(HMENU) override;
        STDMETHOD(SetStatusText)(LPCOLESTR) override;
        STDMETHOD(EnableModeless)(BOOL) override;
        STDMETHOD(TranslateAccelerator)(LPMSG, WORD) override;
    END_INTERFACE_PART(OleIPFrame)

    BEGIN_INTERFACE_PART(OleControlSite, IOleControlSite)
        STDMETHOD(OnControlInfoChanged)() override;
        STDMETHOD(LockInPlaceActive)(BOOL) override;
        STDMETHOD(GetExtendedControl)(LPDISPATCH*) override;
        STDMETHOD(TransformCoords)(POINTL*, POINTF*, DWORD) override;
        STDMETHOD(TranslateAccelerator)(LPMSG, DWORD) override;
        STDMETHOD(OnFocus)(BOOL) override;
        STDMETHOD(ShowPropertyFrame)() override;
    END_INTERFACE_PART(OleControlSite)

    // Ambient properties.
    BEGIN_INTERFACE_PART(AmbientProps, IDispatch)
        STDMETHOD(GetTypeInfoCount)(UINT*) override;
        STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override;
        STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
        STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
    END_INTERFACE_PART(AmbientProps)

    // The control's events arrive here (answers the control's event IID).
    BEGIN_INTERFACE_PART(EventSink, IDispatch)
        STDMETHOD(GetTypeInfoCount)(UINT*) override;
        STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override;
        STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
        STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
    END_INTERFACE_PART(EventSink)

    DECLARE_INTERFACE_MAP()

private:
    void ConnectEvents(LPUNKNOWN control);
    void DisconnectEvents();
    BOOL FireEvent(DISPID id, DISPPARAMS* params);

    LPCONNECTIONPOINT m_pEventPoint = nullptr;
    DWORD m_dwEventCookie = 0;
};
