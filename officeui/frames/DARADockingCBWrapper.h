// A docking pane whose content is another window, made elsewhere and handed
// over: any child window becomes dockable, floatable and tabbable. The
// wrapper keeps its title in the registry next to the pane's own state.
#pragma once

#include "officeui/docking/DARADockingControlBar.h"

class CDARADockingCBWrapper : public CDARADockingControlBar {
    DECLARE_SERIAL(CDARADockingCBWrapper)
public:
    CDARADockingCBWrapper() = default;

    // Takes the window in (re-parented, never destroyed by the wrapper); a
    // library bar lends its docking sides and recent visibility.
    virtual BOOL SetWrappedWnd(CWnd* pWnd);
    CWnd* GetWrappedWnd() const { return m_pWrappedWnd; }

    BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;

    // Docking sides for a wrapped window that is not a library bar.
    DWORD m_dwDefaultDockingAlignment = CBRS_ALIGN_ANY;

    // The registry section of the wrappers' own state (their names).
    static CString s_strWrapperRegSection;

protected:
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CWnd* m_pWrappedWnd = nullptr;
};
