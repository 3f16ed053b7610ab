// The customization sheet's toolbars page: the frame's toolbars with their
// check marks; shows, hides, creates, renames, deletes and resets them.
#pragma once

#include "officeui/controls/DARAPropertyPage.h"
#include "officeui/controls/DARAToggleListBox.h"

class CDARAToolBar;

class CDARAToolbarsPage : public CDARAPropertyPage {
public:
    enum {
        kTemplate = 16105,
        kToolbarList = 16611,
        kTextLabels = 16612,
        kReset = 16613,
        kResetAll = 16614,
        kNew = 16615,
        kRename = 16616,
        kDelete = 16617,
    };
    enum { kUntitled = 16104, kConfirmDelete = 16109, kConfirmReset = 16111, kConfirmResetAll = 16112 };

    explicit CDARAToolbarsPage(CFrameWnd* pParentFrame = nullptr);

    void ShowToolBar(CDARAToolBar* pToolBar, BOOL bShow);
    // Lets the user make, rename and delete toolbars of their own.
    void EnableUserDefinedToolbars(BOOL bEnable = TRUE) { m_bUserDefinedToolbars = bEnable; }
    CDARAToggleListBox& GetToolbarList() { return m_wndToolbarList; }
    CDARAToolBar* GetSelectedToolbar() const { return m_pSelectedToolbar; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelchangeToolbarList();
    void OnDblclkToolbarList();
    void OnCheckChange();
    void OnTextLabels();
    void OnResetToolbar();
    void OnResetAllToolbars();
    void OnNewToolbar();
    void OnRenameToolbar();
    void OnDeleteToolbar();
    DECLARE_MESSAGE_MAP()

    // Appends the bar under its name, checked when visible.
    int AddToolbarItem(CDARAToolBar* pToolBar, const CString& strName);
    CString ToolbarName(CDARAToolBar* pToolBar) const;
    int FindToolbar(CDARAToolBar* pToolBar) const;
    // Runs the toolbar-name dialog; FALSE when cancelled.
    BOOL AskToolbarName(CString& strName);
    BOOL Confirm(UINT uiFormat, const CString& strName);

    CButton m_wndTextLabels;
    CButton m_btnRename;
    CButton m_btnNew;
    CButton m_btnDelete;
    CButton m_btnReset;
    CDARAToggleListBox m_wndToolbarList;
    BOOL m_bTextLabels = FALSE;
    CDARAToolBar* m_pSelectedToolbar = nullptr;
    BOOL m_bUserDefinedToolbars = FALSE;
    CFrameWnd* m_pParentFrame = nullptr;
};
