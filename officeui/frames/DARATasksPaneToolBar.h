// The tasks pane's navigation toolbar: back, forward and home, the pages
// button that names the active page and drops down the list of pages, and
// close. Back and forward may drop down the pages of the history.
#pragma once

#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

class CDARATasksPane;

// Back, forward, home or close: a plain command button with the toolbar's own image.
class CDARATasksPaneNavigateButton : public CDARAToolbarButton {
    DECLARE_SERIAL(CDARATasksPaneNavigateButton)
public:
    CDARATasksPaneNavigateButton() : CDARAToolbarButton(0, -1, nullptr, FALSE, TRUE) {}
    CDARATasksPaneNavigateButton(UINT uiID, int iImage, LPCTSTR lpszText)
        : CDARAToolbarButton(uiID, iImage, lpszText, FALSE, TRUE)
    {
    }
};

// Back or forward with a drop-down of the pages that far in the history.
class CDARATasksPaneHistoryButton : public CDARAToolbarMenuButton {
    DECLARE_SERIAL(CDARATasksPaneHistoryButton)
public:
    CDARATasksPaneHistoryButton();
    CDARATasksPaneHistoryButton(UINT uiID, int iImage, LPCTSTR lpszText);

    void OnChangeParentWnd(CWnd* pWndParent) override;
    CDARAPopupMenu* CreatePopupMenu() override;
    // Fills the drop-down from the pane's history on this button's side.
    void Refresh();
    const CStringList& GetHistoryNames() const { return m_lstHistory; }
    // How far choosing the drop-down's item goes: back (negative) or forward.
    int GetHistorySteps(int iItem) const;

    CDARATasksPane* m_pPane = nullptr;
    CStringList m_lstHistory;
};

// The pages button: text only, the active page's name, dropping down the pages.
class CDARATasksPaneMenuButton : public CDARAToolbarMenuButton {
    DECLARE_SERIAL(CDARATasksPaneMenuButton)
public:
    CDARATasksPaneMenuButton();
    explicit CDARATasksPaneMenuButton(HMENU hMenu);

    void OnChangeParentWnd(CWnd* pWndParent) override;
    CDARAPopupMenu* CreatePopupMenu() override;

    CDARATasksPane* m_pPane = nullptr;
};

class CDARATasksPaneToolBar : public CDARAToolBar {
    DECLARE_SERIAL(CDARATasksPaneToolBar)
public:
    CDARATasksPaneToolBar() = default;

    void AdjustLocations() override;
    void AdjustLayout() override;
    // The history buttons follow the pane's history.
    void RefreshHistory();
    // Every pages button shows the text (the active page's name).
    void SetPagesText(const CString& strText);
    CDARATasksPaneMenuButton* GetPagesButton() const;

    CDARATasksPaneHistoryButton* m_pBackButton = nullptr;
    CDARATasksPaneHistoryButton* m_pForwardButton = nullptr;

protected:
    BOOL GetOwnButtonTip(const CDARAToolbarButton* pButton, CString& strText) const override;
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
