// A docking pane whose client area is a dialog built from a dialog
// template: the application lays out the controls in a dialog resource and
// the bar docks, floats, auto-hides and tabs like any other pane.
#pragma once

#include "officeui/docking/DARADockingControlBar.h"

#include <memory>

// The dialog look's header includes the bars' own, so the bar holds it by
// pointer.
class CDARADialogLook;

class CDARADialogBar : public CDARADockingControlBar {
    DECLARE_SERIAL(CDARADialogBar)
public:
    CDARADialogBar();
    ~CDARADialogBar() override;

    // Creates the bar's window from the dialog template.
    BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, BOOL bHasGripper, UINT nIDTemplate, UINT nStyle, UINT nID,
                DWORD dwTabbedStyle = 0x20, DWORD dwControlBarStyle = DARA_CBRS_FULL);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // The template's OLE controls, kept until WM_INITDIALOG hosts them.
    BOOL SetOccDialogInfo(GwTemplateControlScope* pInfo) override;
    void OnEraseNCBackground(CDC* pDC, CRect rectBar) override;

    // The dialog look: with its visual-manager style on, the background and
    // the controls' colours come from the visual manager.
    std::unique_ptr<CDARADialogLook> m_dialogLook;
    // The template's OLE control data, handed over by the dialog creation
    // while the bar's window is made from the template; null otherwise.
    GwTemplateControlScope* m_pOleControlInfo = nullptr;
    // The dialog bar paints its own background (its controls do not take
    // the bar's).
    BOOL m_bOwnBackground = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The bar's minimum size across its side, unless it may be resized.
    void ClampToMinimum(WINDOWPOS* pPos) const;
};
