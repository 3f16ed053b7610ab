// The ribbon's keyboard dialog: for the chosen accelerator table it shows
// the keys of every ribbon command and lets the user assign new keys, remove
// keys and reset every table. Each change reaches the keyboard manager at
// once; closing the dialog undoes nothing.
#pragma once

#include "officeui/controls/DARADialog.h"
#include "officeui/controls/DARAKeyAssignEdit.h"
#include "officeui/ribbon/DARARibbonCommandsListBox.h"

#include <algorithm>
#include <vector>

class CDARARibbonBar;
class CMultiDocTemplate;

class CDARARibbonKeyboardCustomizeDialog : public CDARADialog {
public:
    enum { IDD = 17076 };
    CDARARibbonKeyboardCustomizeDialog(CDARARibbonBar* pRibbonBar, CWnd* pParent = nullptr);
    ~CDARARibbonKeyboardCustomizeDialog() override = default;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnAssign();
    void OnSelchangeCategory();
    void OnSelchangeCommandsList();
    void OnSelchangeCurrentKeys();
    void OnRemove();
    void OnResetAll();
    void OnSelchangeAccelTable();
    void OnUpdateNewShortcutKey();

    // The entries of the chosen table as the dialog holds them.
    const std::vector<ACCEL>& GetEntries() const { return m_entries; }

    CStatic m_wndAssignedToTitle;
    CDARAKeyAssignEdit m_wndNewKey;
    CComboBox m_wndViewTypeList;
    CStatic m_wndViewIcon;
    CButton m_wndRemoveButton;
    CListBox m_wndCurrentKeysList;
    CDARARibbonCommandsListBox m_wndCommandsList;
    CListBox m_wndCategoryList;
    CButton m_wndAssignButton;
    CString m_strDesrcription;
    CString m_strAssignedTo;

protected:
    // Lists the key; the entry's data points into m_entries.
    void AddKeyToList(LPACCEL pEntry);
    // Points every listed key at the same entry of a moved array.
    void RepointKeys(const ACCEL* pOld, ACCEL* pNew, int nRemoved = -1);
    // The name of the command that owns the ID, for the assigned-to text.
    CString CommandName(UINT nID);
    void ApplyTable();

    std::vector<ACCEL> m_entries;
    CMultiDocTemplate* m_pSelTemplate = nullptr;
    CDARABaseRibbonElement* m_pSelButton = nullptr;
    LPACCEL m_pSelEntry = nullptr;
    CFrameWnd* m_pParentFrame;
    // The tables of document templates are offered too (off, as on the
    // toolbar keyboard page by default).
    BOOL m_bListTemplates = FALSE;
    CDARARibbonBar* m_pRibbonBar;

    DECLARE_MESSAGE_MAP()
};
