// The accessibility view of the task panel and its items: one IAccessible
// object per panel or item, answering from a provider. An object outlives
// what it describes when a client still holds it; it then answers that the
// object is gone.
#pragma once

#include "classlib/Afx.h"

#include <oleacc.h>

// What an accessible object asks of the panel or item behind it.
class CTKPAccessibleProvider {
public:
    virtual ~CTKPAccessibleProvider() = default;
    virtual HRESULT AccessibleParent(IDispatch** parent) = 0;
    // Objects without children (the items) do not answer these two.
    virtual HRESULT AccessibleChildCount(long* count)
    {
        *count = 0;
        return E_NOTIMPL;
    }
    virtual HRESULT AccessibleChild(long childId, IDispatch** child)
    {
        (void)childId;
        *child = nullptr;
        return E_NOTIMPL;
    }
    virtual HRESULT AccessibleName(long childId, BSTR* name) = 0;
    virtual HRESULT AccessibleDescription(long childId, BSTR* description)
    {
        (void)childId;
        *description = nullptr;
        return E_NOTIMPL;
    }
    virtual HRESULT AccessibleRole(long childId, long* role) = 0;
    virtual HRESULT AccessibleState(long childId, long* state) = 0;
    virtual HRESULT AccessibleDefaultAction(long childId, BSTR* action)
    {
        (void)childId;
        *action = nullptr;
        return E_NOTIMPL;
    }
    virtual HRESULT AccessibleSelect(long flags, long childId) = 0;
    virtual HRESULT AccessibleLocation(long* left, long* top, long* width, long* height, long childId) = 0;
    // Self (child 0, S_OK or S_FALSE), another object (VT_DISPATCH) or outside (S_FALSE, VT_EMPTY).
    virtual HRESULT AccessibleHitTest(long x, long y, VARIANT* child) = 0;
    virtual HRESULT AccessibleDoDefaultAction(long childId)
    {
        (void)childId;
        return E_NOTIMPL;
    }
};

class CTKPAccessibleObject final : public IAccessible {
public:
    explicit CTKPAccessibleObject(CTKPAccessibleProvider* provider) : m_pProvider(provider) {}
    // The provider is going away: further calls answer that the object is gone.
    void Disconnect() { m_pProvider = nullptr; }
    static long GetChildId(const VARIANT& child);

    // IUnknown
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(InterlockedIncrement(&m_nRef)); }
    STDMETHOD_(ULONG, Release)() override;
    // IDispatch: names are not offered; clients use the IAccessible methods.
    STDMETHOD(GetTypeInfoCount)(UINT* count) override;
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo** info) override;
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
    // IAccessible
    STDMETHOD(get_accParent)(IDispatch** parent) override;
    STDMETHOD(get_accChildCount)(long* count) override;
    STDMETHOD(get_accChild)(VARIANT child, IDispatch** object) override;
    STDMETHOD(get_accName)(VARIANT child, BSTR* name) override;
    STDMETHOD(get_accValue)(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHOD(get_accDescription)(VARIANT child, BSTR* description) override;
    STDMETHOD(get_accRole)(VARIANT child, VARIANT* role) override;
    STDMETHOD(get_accState)(VARIANT child, VARIANT* state) override;
    STDMETHOD(get_accHelp)(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHOD(get_accHelpTopic)(BSTR*, VARIANT, long*) override { return E_NOTIMPL; }
    STDMETHOD(get_accKeyboardShortcut)(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHOD(get_accFocus)(VARIANT* child) override;
    STDMETHOD(get_accSelection)(VARIANT* children) override;
    STDMETHOD(get_accDefaultAction)(VARIANT child, BSTR* action) override;
    STDMETHOD(accSelect)(long flags, VARIANT child) override;
    STDMETHOD(accLocation)(long* left, long* top, long* width, long* height, VARIANT child) override;
    STDMETHOD(accNavigate)(long, VARIANT, VARIANT*) override { return E_NOTIMPL; }
    STDMETHOD(accHitTest)(long x, long y, VARIANT* child) override;
    STDMETHOD(accDoDefaultAction)(VARIANT child) override;
    STDMETHOD(put_accName)(VARIANT, BSTR) override { return E_NOTIMPL; }
    STDMETHOD(put_accValue)(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~CTKPAccessibleObject() = default;
    LONG m_nRef = 1;
    CTKPAccessibleProvider* m_pProvider;
};
