// The customization sheet's mouse page: which command a double click runs
// in each kind of view, kept by the mouse manager.
#pragma once

#include "officeui/controls/DARAPropertyPage.h"

class CDARAMousePage : public CDARAPropertyPage {
public:
    enum { kTemplate = 16135, kDescription = 16514, kViews = 16631, kNoCommand = 16632, kRunCommand = 16633,
           kCommands = 16634 };

    CDARAMousePage();
    int GetCurrentView() const { return m_iCurrViewId; }
    CListCtrl& GetViewsList() { return m_wndViewsList; }
    CListBox& GetCommandsList() { return m_wndListOfCommands; }
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnItemChangedViews(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelchangeCommands();
    void OnNoCommand();
    void OnRunCommand();
    void EnableCommandControls(BOOL bEnable);
    void ShowDescription(UINT uiCmd);
    DECLARE_MESSAGE_MAP()

    int m_iCurrViewId = -1;
    CImageList m_ViewsImages;
    CListCtrl m_wndViewsList;
    CListBox m_wndListOfCommands;
    CString m_strCommandDescription;
};
