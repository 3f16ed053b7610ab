// The platform property page with the library's dialog look; inside a
// CDARAPropertySheet it leaves room for the sheet's page header, draws it
// through the sheet and tells the sheet when it becomes active.
#pragma once

#include "officeui/controls/DARADialogLook.h"

class CDARAPropSheetCategory;

class CDARAPropertyPage : public CPropertyPage {
    DECLARE_DYNCREATE(CDARAPropertyPage)
public:
    CDARAPropertyPage();
    CDARAPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

    void EnableVisualManagerStyle(BOOL bEnable = TRUE, const CList<UINT, UINT>* plstNonSubclassedItems = nullptr);
    BOOL IsVisualManagerStyle() const { return m_Impl.m_bVisualManagerStyle; }
    void SetActiveMenu(CDARAPopupMenu* pMenu) { m_Impl.SetActiveMenu(pMenu); }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CDARADialogLook m_Impl;
    CDARAPropSheetCategory* m_pCategory = nullptr;
    int m_nIcon = -1;
    int m_nSelIconNum = -1;
    HTREEITEM m_hTreeNode = nullptr;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    BOOL OnNcActivate(BOOL bActive);
    BOOL OnEraseBkgnd(CDC* pDC);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnDestroy();
    void OnNcPaint();
    DECLARE_MESSAGE_MAP()
};
