// Accessibility for toolkit windows and items: every IAccessible method goes
// to a virtual operation of the same position, which answers "not
// implemented" until a class overrides it. The accessibility run-time
// functions are called by name, so the toolkit runs where they are missing.
#pragma once

#include "classlib/Afx.h"

#include <oleacc.h>

class CTKPAccessible {
public:
    CTKPAccessible();
    virtual ~CTKPAccessible() = default;
    CTKPAccessible(const CTKPAccessible&) = delete;
    CTKPAccessible& operator=(const CTKPAccessible&) = delete;

    virtual HRESULT AccGetParent(IDispatch** parent);
    virtual HRESULT AccGetChildCount(long* count);
    virtual HRESULT AccGetChild(VARIANT child, IDispatch** dispatch);
    virtual HRESULT AccGetName(VARIANT child, BSTR* name);
    virtual HRESULT AccGetValue(VARIANT child, BSTR* value);
    virtual HRESULT AccGetDescription(VARIANT child, BSTR* description);
    virtual HRESULT AccGetRole(VARIANT child, VARIANT* role);
    virtual HRESULT AccGetState(VARIANT child, VARIANT* state);
    virtual HRESULT AccGetHelp(VARIANT child, BSTR* help);
    virtual HRESULT AccGetHelpTopic(BSTR* helpFile, VARIANT child, long* topic);
    virtual HRESULT AccGetKeyboardShortcut(VARIANT child, BSTR* shortcut);
    virtual HRESULT AccGetFocus(VARIANT* child);
    virtual HRESULT AccGetSelection(VARIANT* children);
    virtual HRESULT AccGetDefaultAction(VARIANT child, BSTR* action);
    virtual HRESULT AccSelect(long flags, VARIANT child);
    virtual HRESULT AccLocation(long* left, long* top, long* width, long* height, VARIANT child);
    virtual HRESULT AccNavigate(long direction, VARIANT start, VARIANT* end);
    virtual HRESULT AccHitTest(long left, long top, VARIANT* child);
    virtual HRESULT AccDoDefaultAction(VARIANT child);
    virtual HRESULT AccPutName(VARIANT child, BSTR name);
    virtual HRESULT AccPutValue(VARIANT child, BSTR value);
    // The command target that gives the interface its reference count and
    // identity; classes that hand the interface out supply it.
    virtual CCmdTarget* AccGetTarget() { return nullptr; }

    IAccessible* GetAccessible() { return &m_xAccessible; }
    // The interfaces the command target's lookup finds for this object
    // (IUnknown, IDispatch and IAccessible all give the IAccessible
    // interface); null for any other. A target class answers its
    // GetInterfaceHook with it.
    LPUNKNOWN GetAccessibleInterface(const void* iid);

    static void NotifyWinEvent(DWORD event, HWND hwnd, LONG objectId, LONG childId);
    static HRESULT AccessibleObjectFromWindow(HWND hwnd, DWORD objectId, REFIID iid, void** object);
    static LRESULT LresultFromObject(REFIID iid, WPARAM wParam, LPUNKNOWN object);
    // VT_I4, VT_I2 and references to them, through VARIANT references as
    // deep as they go; -1 for anything else.
    static int GetChildId(const VARIANT& child);

private:
    struct XAccessible : IAccessible {
        CTKPAccessible* Outer() { return m_pOuter; }
        CTKPAccessible* m_pOuter = nullptr;
        STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
        STDMETHOD_(ULONG, AddRef)() override;
        STDMETHOD_(ULONG, Release)() override;
        STDMETHOD(GetTypeInfoCount)(UINT* count) override;
        STDMETHOD(GetTypeInfo)(UINT index, LCID lcid, ITypeInfo** info) override;
        STDMETHOD(GetIDsOfNames)(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
        STDMETHOD(Invoke)(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                          EXCEPINFO* exception, UINT* argError) override;
        STDMETHOD(get_accParent)(IDispatch** parent) override;
        STDMETHOD(get_accChildCount)(long* count) override;
        STDMETHOD(get_accChild)(VARIANT child, IDispatch** dispatch) override;
        STDMETHOD(get_accName)(VARIANT child, BSTR* name) override;
        STDMETHOD(get_accValue)(VARIANT child, BSTR* value) override;
        STDMETHOD(get_accDescription)(VARIANT child, BSTR* description) override;
        STDMETHOD(get_accRole)(VARIANT child, VARIANT* role) override;
        STDMETHOD(get_accState)(VARIANT child, VARIANT* state) override;
        STDMETHOD(get_accHelp)(VARIANT child, BSTR* help) override;
        STDMETHOD(get_accHelpTopic)(BSTR* helpFile, VARIANT child, long* topic) override;
        STDMETHOD(get_accKeyboardShortcut)(VARIANT child, BSTR* shortcut) override;
        STDMETHOD(get_accFocus)(VARIANT* child) override;
        STDMETHOD(get_accSelection)(VARIANT* children) override;
        STDMETHOD(get_accDefaultAction)(VARIANT child, BSTR* action) override;
        STDMETHOD(accSelect)(long flags, VARIANT child) override;
        STDMETHOD(accLocation)(long* left, long* top, long* width, long* height, VARIANT child) override;
        STDMETHOD(accNavigate)(long direction, VARIANT start, VARIANT* end) override;
        STDMETHOD(accHitTest)(long left, long top, VARIANT* child) override;
        STDMETHOD(accDoDefaultAction)(VARIANT child) override;
        STDMETHOD(put_accName)(VARIANT child, BSTR name) override;
        STDMETHOD(put_accValue)(VARIANT child, BSTR value) override;
    } m_xAccessible;
};
