// The customization sheet's commands page: the catalogue by category; the
// user drags a command from its list onto a toolbar or a menu.
#pragma once

#include "officeui/controls/DARACommandDragList.h"
#include "officeui/controls/DARAPropertyPage.h"

class CDARAToolbarButton;

class CDARACustomizePage : public CDARAPropertyPage {
public:
    enum { kTemplate = 16104, kCategories = 16601, kCommands = 16602, kDescription = 16603 };

    CDARACustomizePage();
    void SetAllCategory(LPCTSTR lpszCategory) { m_strAllCategory = lpszCategory; }
    CListBox& GetCategoriesList() { return m_wndCategory; }
    CDARACommandDragList& GetCommandsList() { return m_wndTools; }
    CDARAToolbarButton* GetSelectedButton() const { return m_pSelButton; }
    const CString& GetDescription() const { return m_strButtonDescription; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelchangeCategory();
    void OnSelchangeCommands();
    DECLARE_MESSAGE_MAP()

    CListBox m_wndCategory;
    CDARACommandDragList m_wndTools;
    CString m_strButtonDescription;
    CDARAToolbarButton* m_pSelButton = nullptr;
    CString m_strAllCategory;
};
