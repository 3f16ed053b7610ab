// Base of the library's custom-drawn windows (bars, tab windows, the
// calculator, the calendar): an accessibility server whose answers for the
// window's elements come from one virtual hook, and the two look marks that
// the registered messages "VUZU_ONSETCONTROLVMMODE" and "VUZU_ONSETCONTROLAERO"
// set.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleObjectFactory.h"

#include <oleacc.h>

// What an element says about itself; a derived window fills it for the child
// asked about last (OnSetAccData).
struct CDARAAccessibilityData {
    CString m_strAccName;
    CString m_strAccValue;
    int m_nAccHit = 0;
    CString m_strDescription;
    int m_nAccRole = 0;
    int m_bAccState = 0;
    CString m_strAccKeys;
    CString m_strAccHelp;
    CString m_strAccDefAction;
    CRect m_rectAccLocation;  // screen coordinates
    int m_nReserved1 = 0;
    int m_nReserved2 = 0;

    void Clear();
};

// Registered at start-up: a dialog tells its controls whether to draw in the
// visual manager's style and whether they lie on glass (wParam on or off).
extern const UINT VUZU_ONSETCONTROLVMMODE;
extern const UINT VUZU_ONSETCONTROLAERO;

class CDARAWnd : public CWnd {
    DECLARE_DYNCREATE(CDARAWnd)
    DECLARE_OLECREATE(CDARAWnd)
public:
    CDARAWnd();
    ~CDARAWnd() override;

    // Element identity is positional: a child id is a screen point, x in the
    // low and y in the high 16 bits (so coordinates are taken modulo 65536).
    static long PackAccChild(long x, long y)
    {
        return static_cast<long>((static_cast<ULONG>(x) & 0xFFFF) | ((static_cast<ULONG>(y) & 0xFFFF) << 16));
    }
    static CPoint UnpackAccChild(long childId)
    {
        return CPoint(static_cast<short>(LOWORD(childId)), static_cast<short>(HIWORD(childId)));
    }

    // Fills m_AccData for the element at the child id; the base fills nothing.
    virtual BOOL OnSetAccData(long lVal);
    virtual BOOL IsAccessibilityCompatible() { return TRUE; }
    // Raises an accessibility focus event for an element; nothing here.
    virtual void AccNotifyButton(int /*nIndex*/) {}

    virtual HRESULT get_accParent(IDispatch** ppdispParent);
    virtual HRESULT get_accChildCount(long* pcountChildren);
    virtual HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild);
    virtual HRESULT get_accName(VARIANT varChild, BSTR* pszName);
    virtual HRESULT get_accValue(VARIANT varChild, BSTR* pszValue);
    virtual HRESULT get_accDescription(VARIANT varChild, BSTR* pszDescription);
    virtual HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole);
    virtual HRESULT get_accState(VARIANT varChild, VARIANT* pvarState);
    virtual HRESULT get_accHelp(VARIANT varChild, BSTR* pszHelp);
    virtual HRESULT get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic);
    virtual HRESULT get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut);
    virtual HRESULT get_accFocus(VARIANT* pvarChild);
    virtual HRESULT get_accSelection(VARIANT* pvarChildren);
    virtual HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction);
    virtual HRESULT accSelect(long flagsSelect, VARIANT varChild);
    virtual HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild);
    virtual HRESULT accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt);
    virtual HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild);
    virtual HRESULT accDoDefaultAction(VARIANT varChild);
    virtual HRESULT put_accName(VARIANT varChild, BSTR szName);
    virtual HRESULT put_accValue(VARIANT varChild, BSTR szValue);

    // Copies the look of a library dialog or property page that hosts this
    // window; any other parent changes nothing.
    void SetControlVisualMode(CWnd* pParentWnd);

    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);

    IAccessible* m_pStdObject = nullptr;
    CDARAAccessibilityData m_AccData;
    BOOL m_bVisualManagerStyle = FALSE;
    BOOL m_bOnGlass = FALSE;

protected:
    // The last external reference gone: the window goes with it.
    void OnFinalRelease() override;

    BEGIN_INTERFACE_PART(Accessible, IAccessible)
        STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) override;
        STDMETHOD(GetTypeInfo)(UINT itinfo, LCID lcid, ITypeInfo** pptinfo) override;
        STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgdispid) override;
        STDMETHOD(Invoke)(DISPID dispidMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pdispparams,
                          VARIANT* pvarResult, EXCEPINFO* pexcepinfo, UINT* puArgErr) override;
        STDMETHOD(get_accParent)(IDispatch** ppdispParent) override;
        STDMETHOD(get_accChildCount)(long* pcountChildren) override;
        STDMETHOD(get_accChild)(VARIANT varChild, IDispatch** ppdispChild) override;
        STDMETHOD(get_accName)(VARIANT varChild, BSTR* pszName) override;
        STDMETHOD(get_accValue)(VARIANT varChild, BSTR* pszValue) override;
        STDMETHOD(get_accDescription)(VARIANT varChild, BSTR* pszDescription) override;
        STDMETHOD(get_accRole)(VARIANT varChild, VARIANT* pvarRole) override;
        STDMETHOD(get_accState)(VARIANT varChild, VARIANT* pvarState) override;
        STDMETHOD(get_accHelp)(VARIANT varChild, BSTR* pszHelp) override;
        STDMETHOD(get_accHelpTopic)(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override;
        STDMETHOD(get_accKeyboardShortcut)(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
        STDMETHOD(get_accFocus)(VARIANT* pvarChild) override;
        STDMETHOD(get_accSelection)(VARIANT* pvarChildren) override;
        STDMETHOD(get_accDefaultAction)(VARIANT varChild, BSTR* pszDefaultAction) override;
        STDMETHOD(accSelect)(long flagsSelect, VARIANT varChild) override;
        STDMETHOD(accLocation)(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                               VARIANT varChild) override;
        STDMETHOD(accNavigate)(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
        STDMETHOD(accHitTest)(long xLeft, long yTop, VARIANT* pvarChild) override;
        STDMETHOD(accDoDefaultAction)(VARIANT varChild) override;
        STDMETHOD(put_accName)(VARIANT varChild, BSTR szName) override;
        STDMETHOD(put_accValue)(VARIANT varChild, BSTR szValue) override;
    END_INTERFACE_PART(Accessible)

    DECLARE_INTERFACE_MAP()
    DECLARE_MESSAGE_MAP()

private:
    enum class AccTarget { Self, Child, Other, Invalid };
    // Which element a child variant names; a non-integer variant carrying a
    // non-zero value is invalid unless the query answers such as "other".
    static AccTarget ClassifyChild(const VARIANT& varChild, bool otherWhenForeign);
    // Asks the hook about the child and hands back one string of the record.
    HRESULT HookString(const VARIANT& varChild, CString CDARAAccessibilityData::*field, BSTR* result);
    // A string query: the fixed answer for the window itself (none: S_FALSE),
    // the hook's field for an element and, when asked, for other ids.
    HRESULT StringQuery(const VARIANT& varChild, LPCWSTR lpszSelf, bool bOtherAsksHook,
                        CString CDARAAccessibilityData::*field, BSTR* result);
    // The window text for the window itself, the hook's field for an element.
    HRESULT SelfTextOrHook(const VARIANT& varChild, CString CDARAAccessibilityData::*field, BSTR* result);
};
