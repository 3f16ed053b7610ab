// The customization sheet's keyboard page: assigns and removes shortcut
// keys of catalogued commands in the accelerator table of a document type
// or the frame's default table.
#pragma once

#include "officeui/controls/DARAKeyAssignEdit.h"
#include "officeui/controls/DARAPropertyPage.h"

#include <vector>

class CDARAToolbarButton;
class CDocTemplate;

class CDARAKeyboardPage : public CDARAPropertyPage {
public:
    enum {
        kTemplate = 16136,
        kDescription = 16514,
        kViewIcon = 16526,
        kAssignedTo = 16527,
        kAssignedToLabel = 16528,
        kCategories = 16601,
        kCommands = 16641,
        kViewType = 16642,
        kCurrentKeys = 16643,
        kNewKey = 16644,
        kAssign = 16645,
        kRemove = 16646,
        kResetAll = 16647,
    };
    enum { kUnassigned = 16009, kDefaultView = 16114, kConfirmResetAll = 16115 };

    CDARAKeyboardPage(CFrameWnd* pParentFrame = nullptr, BOOL bAutoSet = FALSE);
    void SetAllCategory(LPCTSTR lpszCategory) { m_strAllCategory = lpszCategory; }
    const std::vector<ACCEL>& GetWorkingTable() const { return m_table; }
    CDARAKeyAssignEdit& GetNewKeyBox() { return m_wndNewKey; }
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelchangeViewType();
    void OnSelchangeCategory();
    void OnSelchangeCommands();
    void OnSelchangeCurrentKeys();
    void OnUpdateNewKey();
    void OnAssign();
    void OnRemove();
    void OnResetAll();
    DECLARE_MESSAGE_MAP()

    // The working table into the live table of the chosen view type.
    void InstallTable();
    UINT SelectedCommand() const;

    CStatic m_wndAssignedToLabel;
    CDARAKeyAssignEdit m_wndNewKey;
    CComboBox m_wndViewType;
    CStatic m_wndViewIcon;
    CButton m_btnRemove;
    CListBox m_wndCurrentKeys;
    CListBox m_wndCommands;
    CComboBox m_wndCategories;
    CButton m_btnAssign;
    CString m_strDescription;
    CString m_strAssignedTo;
    // The table being edited; list items of the current keys hold indexes into it.
    std::vector<ACCEL> m_table;
    // The chosen document type; null for the frame's default table.
    CDocTemplate* m_pSelTemplate = nullptr;
    CDARAToolbarButton* m_pSelButton = nullptr;
    int m_nSelEntry = -1;
    CFrameWnd* m_pParentFrame = nullptr;
    BOOL m_bAutoSet = FALSE;
    CString m_strAllCategory;
};
