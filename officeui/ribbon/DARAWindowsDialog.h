// The windows dialog of an MDI frame: its child windows listed with their
// icons, and the selected ones activated, saved, closed, minimised,
// cascaded or tiled. Help goes to the application's main window as the
// registered message "WINDOW_HELP".
#pragma once

#include "officeui/controls/DARADialog.h"

#include <vector>

class CDARAMDIFrameWnd;

class CDARAWindowsDialog : public CDARADialog {
    DECLARE_DYNAMIC(CDARAWindowsDialog)
public:
    enum {
        IdActivate = 16920,
        IdSave = 16921,
        IdClose = 16922,
        IdList = 16923,
        IdTileHorz = 16924,
        IdMinimize = 16925,
        IdCascade = 16926,
        IdTileVert = 16928,
        IdHelp = 0xE146,
    };

    // The dialog for the frame's children; with bHelpButton it has a help
    // button. Its template is made here, so it needs no resource.
    explicit CDARAWindowsDialog(CDARAMDIFrameWnd* pMDIFrame, BOOL bHelpButton = FALSE);
    ~CDARAWindowsDialog() override;

    INT_PTR DoModal() override;
    // A modeless dialog (the caller destroys it).
    BOOL CreateModeless(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;

    // The registered message the help button and F1 send to the main window.
    static UINT GetHelpMessage();

    CListBox m_wndList;
    CDARAMDIFrameWnd* m_pMDIFrame;
    BOOL m_bMDIActions = TRUE;
    CList<HWND, HWND> m_lstCloseDisabled;
    CList<HWND, HWND> m_lstSaveDisabled;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    // F1 (WM_HELP): the same request as the help button; answers FALSE.
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    LRESULT OnHelpMessage(WPARAM, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void FillWindowList();
    void SelectActive();
    void UpdateButtons();
    void OnActivate();
    void OnSave();
    void OnCloseWindows();
    void OnMinimize();
    void OnTileHorz();
    void OnTileVert();
    void OnCascade();
    void OnHelp();
    void MDIMessage(UINT uMsg, WPARAM wParam);
    // Refills the list after windows changed, keeping the active one selected.
    void Refresh();
    HWND ItemWindow(int nIndex) const;
    HWND GetMDIClient() const;

    std::vector<WORD> m_template;
};
