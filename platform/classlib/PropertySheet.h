// Property sheets and wizards: a sheet of pages (each a dialog from a
// template, in resources or in memory) run modally by the framework's modal
// loop, or modeless. Pages hear of activation, validation, apply, cancel and
// the wizard's Back, Next and Finish through virtual functions.
#pragma once

#include "classlib/Dialog.h"

#include <commctrl.h>
#include <prsht.h>

#include <vector>

class CPropertySheet;
class CTabCtrl;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    explicit CPropertyPage(LPCWSTR templateName, UINT captionId = 0);
    // A page from a template in memory (the caller keeps it alive).
    void SetTemplateIndirect(LPCDLGTEMPLATEW dialogTemplate);

    // TRUE lets the page show (FALSE skips it).
    virtual BOOL OnSetActive();
    // TRUE lets the page be left; the default validates (UpdateData).
    virtual BOOL OnKillActive();
    // OK or Apply: TRUE when the changes are taken.
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    // 0: the next or previous page; -1: stay; else the template id to go to.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    // TRUE lets the wizard finish.
    virtual BOOL OnWizardFinish();
    void OnOK() override;
    void OnCancel() override;

    void SetModified(BOOL changed = TRUE);
    void CancelToClose();
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
    CPropertySheet* GetSheet() const { return m_pSheet; }

    PROPSHEETPAGEW m_psp{};
    CString m_strCaption;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void CommonConstruct(LPCWSTR templateName, UINT captionId);
    BOOL m_bFirstSetActive = TRUE;
    CPropertySheet* m_pSheet = nullptr;
    friend class CPropertySheet;
    friend INT_PTR CALLBACK GwPropertyPageProc(HWND, UINT, WPARAM, LPARAM);
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCWSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    void SetTitle(LPCWSTR title, UINT style = 0);
    CTabCtrl* GetTabControl() const;
    void EnableStackedTabs(BOOL stacked) { m_bStacked = stacked; }

    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    BOOL IsWizard() const { return (m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0; }
    // PSWIZB_ flags; posted, as the sheet may be changing pages.
    void SetWizardButtons(DWORD flags);
    void SetFinishText(LPCWSTR text);
    BOOL PressButton(int button);
    void EndDialog(int result);

    // Modal: ID_WIZFINISH / IDOK / IDCANCEL, or -1 when not created.
    virtual INT_PTR DoModal();
    // Modeless; style (DWORD)-1 is the sheet's default.
    virtual BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
    virtual BOOL OnInitDialog();
    BOOL ContinueModal() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    PROPSHEETHEADERW m_psh{};
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bStacked = TRUE;
    BOOL m_bModeless = FALSE;

protected:
    void CommonConstruct(CWnd* parent, UINT selectPage);
    // Builds the header's page array and makes the window.
    HWND BuildAndCreate(HWND owner);
    // Runs the made sheet modally; its result (as DoModal answers).
    int RunSheetLoop();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::vector<CPropertyPage*> m_pages;
    std::vector<PROPSHEETPAGEW> m_pageRecords;
    CString m_strCaption;
    CString m_strFinishText;
    DWORD m_dwCreateStyle = static_cast<DWORD>(-1);
    DWORD m_dwCreateExStyle = 0;
    BOOL m_bEndedByCall = FALSE;
    friend int CALLBACK GwPropertySheetCallback(HWND, UINT, LPARAM);
};
