// The editable list panel completed with its list: a single-column,
// header-less report list view, each entry a row of text with a DWORD of
// data, renamed in place with F2, Space, a double click or a second click
// on the selected entry's label.
#pragma once

#include "officeui/controls/DARAEdit.h"
#include "officeui/controls/DARAItemListPanel.h"

// The in-place editor: the list view's own label edit, subclassed for the
// time of an edit so that it can show a browse button and keeps its size.
class CDARAItemNameEdit : public CDARAEdit {
public:
    CDARAItemNameEdit() = default;
    void Attach(CDARAItemListPanel* pOwner, BOOL bLocked)
    {
        m_pOwner = pOwner;
        m_bLocked = bLocked;
    }
    BOOL IsLocked() const { return m_bLocked; }
    void DoBrowse() override;

protected:
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    // The list view's own handling, not the browse edit's.
    void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bLocked = FALSE;
    CDARAItemListPanel* m_pOwner = nullptr;
};

class CDARAItemListView : public CDARAItemListPanel {
public:
    CDARAItemListView() = default;
    ~CDARAItemListView() override;

    int InsertEntry(const CString& strText, DWORD_PTR dwData = 0, int iIndex = -1) override;
    BOOL DeleteEntry(int iIndex) override;
    int GetEntryCount() const override;
    int GetCurrentEntry() const override;
    BOOL SetCurrentEntry(int iIndex) override;
    CString GetEntryText(int iIndex) const override;
    void SetEntryText(int iIndex, const CString& strText) override;
    DWORD_PTR GetEntryData(int iIndex) const override;
    void SetEntryData(int iIndex, DWORD_PTR dwData) override;
    BOOL BeginEntryEdit(int iIndex) override;
    HWND GetListWindow() const override;
    CWnd* CreateListWindow() override;
    void FitListColumns() override;

    CListCtrl* GetList() const { return m_pList; }
    CDARAItemNameEdit& GetEntryEditor() { return m_editor; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    BOOL HasList() const { return ::IsWindow(m_hWnd) && m_pList && ::IsWindow(m_pList->GetSafeHwnd()); }
    void EnableButtons(BOOL bEnable);

    CListCtrl* m_pList = nullptr;
    CPoint m_ptPress{-1, -1};
    CDARAItemNameEdit m_editor;
};
