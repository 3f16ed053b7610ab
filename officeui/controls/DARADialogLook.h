// The look companion of the library's dialogs, property pages and sheets:
// skins the plain child controls in the visual manager's style (by window
// class), extends the frame into the client area as glass, answers the
// static and button colours, and cooperates with a library popup menu that
// was opened from one of the dialog's controls.
#pragma once

#include "classlib/Afx.h"

#include <uxtheme.h>

class CDARADialogLook {
public:
    explicit CDARADialogLook(CWnd& owner);
    virtual ~CDARADialogLook();
    CDARADialogLook(const CDARADialogLook&) = delete;
    CDARADialogLook& operator=(const CDARADialogLook&) = delete;

    // Sets both flags and, with a window, wraps the plain children (once
    // each) and tells every child which style to draw in.
    void EnableVisualManagerLook(BOOL bEnable, BOOL bNCArea = FALSE, const CList<UINT, UINT>* plstNonSubclassedItems = nullptr);
    BOOL EnableAero(MARGINS& margins);
    BOOL HasAeroMargins() const;
    void ClearAeroAreas(CDC* pDC);
    void OnDWMCompositionChanged();

    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    BOOL PreTranslateMessage(MSG* pMsg);
    // The library popup menu opened from a control of this window (null
    // when it closes); a thread mouse hook closes it on clicks elsewhere.
    void SetActiveMenu(CWnd* pMenu);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    void OnActivate(UINT nState, CWnd* pWndOther);
    void OnNcActivate(BOOL& bActive);
    void OnDestroy();
    void OnChangeVisualManager();

    // Closes the active popup menu when the screen point lies outside it;
    // TRUE when the click was consumed.
    BOOL ProcessMouseClick(POINT pt);
    BOOL ProcessMouseMove(POINT pt);

    static CWnd* GetActiveMenu() { return s_pActiveMenu; }

    CWnd& m_Dlg;
    BOOL m_bVisualManagerStyle = FALSE;
    BOOL m_bVisualManagerNCArea = FALSE;
    CArray<CWnd*, CWnd*> m_arSubclassedCtrls;
    MARGINS m_AeroMargins = {0, 0, 0, 0};
    BOOL m_bTransparentStaticCtrls = TRUE;
    int m_nHotSysButton = 0;
    int m_nHitSysButton = 0;
    CRect m_rectRedraw;
    BOOL m_bWindowPosChanging = FALSE;
    BOOL m_bHasBorder = FALSE;
    BOOL m_bIsWindowRgn = FALSE;

    // The wrapper class for a child window class, null when the child keeps
    // its platform look. Classes of other parts of the library are found by
    // name, so a program without them simply keeps those children plain.
    static CWnd* CreateWrapperFor(LPCTSTR lpszClassName, DWORD dwStyle);

private:
    void RedrawOwner();
    // The client strips that the glass margins cover.
    void GetAeroStrips(CRect strips[4]) const;

    static LRESULT CALLBACK MouseHook(int nCode, WPARAM wParam, LPARAM lParam);
    static CWnd* s_pActiveMenu;
    static HHOOK s_hookMouse;
    static CDARADialogLook* s_pHookedLook;
};
