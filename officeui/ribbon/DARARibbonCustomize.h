// The ribbon's customize sheet: one page that edits which commands stand on
// the quick access toolbar, in which order, and whether the toolbar stands
// below the ribbon. Nothing reaches the ribbon until the sheet's OK.
#pragma once

#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARAPropertyPage.h"
#include "officeui/controls/DARAPropertySheet.h"
#include "officeui/ribbon/DARARibbonCommandsListBox.h"

class CDARARibbonBar;

// A named list of command IDs offered before the ribbon's own categories;
// the ID 0 stands for a separator.
class CDARARibbonCustomCategory : public CObject {
public:
    CString m_strName;
    CList<UINT, UINT> m_lstIDs;
};

class CDARARibbonCustomizePage : public CDARAPropertyPage {
    DECLARE_DYNCREATE(CDARARibbonCustomizePage)
public:
    enum { IDD = 17074 };
    explicit CDARARibbonCustomizePage(CDARARibbonBar* pRibbonBar = nullptr);
    ~CDARARibbonCustomizePage() override;

    // The page owns the category; call before the page is shown.
    void AddCustomCategory(LPCTSTR lpszName, const CList<UINT, UINT>& lstIDs);
    void EnableKeyboard(BOOL bEnable = TRUE) { m_bIsCustomizeKeyboard = bEnable; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnSelendokCategory();
    void OnAdd();
    void OnSelchangeCommands();
    void OnRemove();
    void OnSelchangeQATCommands();
    void OnUp() { MoveItem(TRUE); }
    void OnDown() { MoveItem(FALSE); }
    // The Reset button (not the page's cancel notification).
    void OnResetToDefault();
    // Runs the keyboard dialog.
    void OnKeyboard();

    CButton m_wndKbdCustomize;
    CButton m_wndAdd;
    CButton m_wndRemove;
    CDARARibbonCommandsListBox m_wndCommandsList;
    CComboBox m_wndCategoryCombo;
    CDARARibbonCommandsListBox m_wndQATList;
    CDARAButton m_wndUp;
    CDARAButton m_wndDown;
    CArray<CDARARibbonCustomCategory*, CDARARibbonCustomCategory*> m_arCustomCategories;
    int m_nCategory = -1;
    BOOL m_bQAToolbarOnBottom = TRUE;
    CDARARibbonBar* m_pRibbonBar;
    BOOL m_bIsCustomizeKeyboard = TRUE;

protected:
    void MoveItem(BOOL bMoveUp);
    DECLARE_MESSAGE_MAP()
};

class CDARARibbonCustomize : public CDARAPropertySheet {
public:
    CDARARibbonCustomize(CWnd* pWndParent, CDARARibbonBar* pRibbon);
    ~CDARARibbonCustomize() override;
    CDARARibbonCustomizePage* GetCustomizePage() const { return m_pPage; }

protected:
    CDARARibbonCustomizePage* m_pPage;
};
