// Makes, drops and fills the library's tooltip controls by tooltip type, so
// that an installed manager can choose each type's tooltip class and tell
// every owner to rebuild its tooltips ("VUZU_UPDATETOOLTIPS").
#pragma once

#include "classlib/Afx.h"
#include "officeui/controls/DARAToolTipParams.h"

#include <commctrl.h>

class CDARATooltipManager : public CObject {
public:
    static const int kTypeCount = 13;  // types 0x1 .. 0x1000

    CDARATooltipManager() = default;
    ~CDARATooltipManager() override = default;

    // A new tooltip control for the owner; an existing one is dropped
    // first. FALSE for a type that is not a single bit up to 0x1000.
    static BOOL MakeTip(CToolTipCtrl*& pToolTip, CWnd* pWndOwner, UINT nType);
    static void DropTip(CToolTipCtrl*& pToolTip);
    // Puts the text (or, for a type shown with a title, the description)
    // into the tool info. The text lives in a buffer kept for the tooltip
    // control until its next text or until it is dropped.
    static void SetTipText(TOOLINFOW* pTI, CToolTipCtrl* pToolTip, UINT nType, const CString& strText,
                           LPCTSTR lpszDescription = nullptr);
    // The names other parts of the library use for the same service.
    static BOOL CreateToolTip(CToolTipCtrl*& pToolTip, CWnd* pWndOwner, UINT nType)
    {
        return MakeTip(pToolTip, pWndOwner, nType);
    }
    static void DeleteToolTip(CToolTipCtrl*& pToolTip) { DropTip(pToolTip); }
    // Hands the tooltip the key-down and the three buttons' mouse messages
    // it needs to show and hide itself; others are left alone.
    static void RelayKeyAndMouse(CToolTipCtrl* pToolTip, MSG* pMsg);
    // The same, and the non-client button messages, for a window whose
    // tools lie in its caption.
    static void RelayCaptionKeyAndMouse(CToolTipCtrl* pToolTip, MSG* pMsg);

    // The index 0..12 of a single-bit type, -1 for any other value.
    static int TypeIndex(UINT nType);

    BOOL CreateToolTipObject(CToolTipCtrl*& pToolTip, UINT nTypeIndex);
    // Sends "VUZU_UPDATETOOLTIPS" (all types) to every owner still alive.
    void RebuildAll();
    void SetTooltipClass(UINT nTypeIndex, CRuntimeClass* pClass, BOOL bTextAsTitle);

    static CDARATooltipManager* s_pInstalled;  // null unless the application installs one
    // Tooltip controls with a text buffer held for them, for tests.
    static int HeldTextCount();

    CRuntimeClass* m_pClasses[kTypeCount] = {};
    // The look a library tooltip control of each type is made with.
    CDARAToolTipParams m_params[kTypeCount];
    BOOL m_bTextAsTitle[kTypeCount] = {};
    CList<HWND, HWND> m_lstOwners;
};
