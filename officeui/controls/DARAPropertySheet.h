// The platform property sheet with the library's look and other ways to move
// between pages than the tab row: a navigation bar of page buttons, a tree
// of categories and pages, overlapping tabs, a list, or a wizard. It can reserve a header band above every page, which a derived
// class paints, and keeps its standard buttons at the bottom right.
#pragma once

#include "officeui/controls/DARADialogLook.h"
#include "officeui/controls/DARAListBox.h"
#include "officeui/controls/DARAPropSheetPane.h"
#include "officeui/controls/DARAPropSheetTab.h"
#include "officeui/frames/DARAOutlookWnd.h"

class CDARAPropertyPage;
class CDARAPropertySheet;

// A node of the tree look: sub-categories and pages.
class CDARAPropSheetCategory : public CObject {
    DECLARE_DYNAMIC(CDARAPropSheetCategory)
public:
    CDARAPropSheetCategory(LPCTSTR lpszName, int nIcon, int nSelectedIcon, CDARAPropSheetCategory* pParentCategory,
                           CDARAPropertySheet& propSheet);
    ~CDARAPropSheetCategory() override;

    const CString m_strName;
    const int m_nIcon;
    const int m_nSelectedIcon;
    CDARAPropSheetCategory* const m_pParentCategory;
    HTREEITEM m_hTreeItem = nullptr;
    CList<CDARAPropSheetCategory*, CDARAPropSheetCategory*> m_lstSubCategories;
    CList<CDARAPropertyPage*, CDARAPropertyPage*> m_lstPages;
    HTREEITEM m_hLastSelectedItem = nullptr;
    CDARAPropertySheet& m_propSheet;
};

class CDARAPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(CDARAPropertySheet)
public:
    enum PropSheetLook {
        LookTabs = 0,
        LookNavigationBar = 1,
        LookTree = 2,
        LookOverlappingTabs = 3,
        LookList = 4,
        LookWizard = 5,
    };
    enum { kTreeId = 101, kTabId = 102, kListId = 103, kNavigationBarId = 0xE800 };

    CDARAPropertySheet(LPCTSTR pszCaption = nullptr, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CDARAPropertySheet() override;

    void SetLook(int look, int nNavControlWidth = 100);
    int GetLook() const { return m_look; }
    void AddPage(CPropertyPage* pPage);
    void EnableVisualManagerStyle(BOOL bEnable = TRUE, BOOL bNCArea = FALSE);
    BOOL IsVisualManagerStyle() const { return m_Impl.m_bVisualManagerStyle; }

    // The band above every page; 0 for none.
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    CTreeCtrl& GetTree() { return m_wndTree; }
    CListBox& GetList() { return m_wndList; }
    CDARAPropSheetPane& GetNavigationPane() { return m_wndPane; }
    CDARAOutlookBar& GetNavigationBar() { return m_wndOutlookBar; }
    CDARAPropSheetTab& GetTab() { return m_wndTab; }
    int GetNavigationWidth() const { return m_nBarWidth; }

    virtual void OnActivatePage(CPropertyPage* pPage);
    virtual CWnd* InitNavigationControl();
    virtual BOOL OnRemoveTreePage(CPropertyPage* pPage);
    virtual void OnDrawPageHeader(CDC* pDC, int nPage, CRect rectHeader);

    // Posts the request that gives the standard buttons the library look
    // again (the wizard changes them behind our back).
    void RefreshOwnerDrawnButtons();
    // Moves OK, Cancel, Apply and Help to the bottom right, 5 pixels in.
    void ReposButtons();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The tree look without buttons and lines; selecting a page of another
    // category also collapses the category left.
    static BOOL s_bUseSimpleTree;

protected:
    void AddPageToNavigation(int index, CPropertyPage* pPage);
    void AddCategoryToTree(CDARAPropSheetCategory* pCategory);
    void OnSelectTreeItem(HTREEITEM item);
    CDARAPropertyPage* ActivePageOfLibrary();

    void OnSysColorChange();
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnAfterActivatePage(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshButtons(WPARAM wParam, LPARAM lParam);
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListSelChange();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    // Draws a tree item again (its image follows the active page).
    void RedrawTreeItem(HTREEITEM item);
    // The caption drawn by the visual manager (CDARADialogLook) takes these
    // first; what it leaves goes on to the sheet's own handling.
    void OnNcPaint();
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    // The look's answer to the message being handled; FALSE when the
    // sheet's own handling is to run.
    BOOL CaptionAnswers(LRESULT& result);
    DECLARE_MESSAGE_MAP()

    int m_look = LookTabs;
    CDARAOutlookBar m_wndOutlookBar;
    CDARAPropSheetPane m_wndPane{this};
    CDARAPropSheetTab m_wndTab{this};
    CTreeCtrl m_wndTree;
    CDARAListBox m_wndList;
    int m_nBarWidth = 100;
    int m_nActivePage = -1;
    CImageList m_Icons;
    BOOL m_bAlphaBlendIcons = FALSE;
    int m_nHeaderHeight = 0;
    BOOL m_bIsMinimized = FALSE;
    BOOL m_bIsTabsHidden = FALSE;
    CList<CDARAPropSheetCategory*, CDARAPropSheetCategory*> m_lstTreeCategories;
    BOOL m_bIsInSelectTree = FALSE;

public:
    CDARADialogLook m_Impl;
};
