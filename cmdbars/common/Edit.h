// The toolkit's edit control, with the editing commands on a context menu
// and flicker-free painting, and the browse edit: an edit with a small
// button at its right that opens a folder picker, a file dialog or a
// drop-down menu and writes the chosen path into the edit.
#pragma once

#include "cmdbars/common/Button.h"

#include <shlobj.h>

// Shows a popup menu: the command bars' own popup bar once they install
// their tracker, else the system's popup menu. Returns what the tracking
// returns (the command with TPM_RETURNCMD).
UINT TrackToolkitPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner, UINT imageId = 0);
using TKPPopupMenuTracker = UINT (*)(CMenu* menu, UINT flags, int x, int y, CWnd* owner, UINT imageId);
// Installs the tracker of the command bars (null: the system's menu again);
// returns the previous one.
TKPPopupMenuTracker TKPSetPopupMenuTracker(TKPPopupMenuTracker tracker);

// Browse kinds (the low three bits of a browse style).
enum TKBrowseStyle : DWORD {
    TKBES_FOLDER = 1,
    TKBES_FILE = 2,
    TKBES_MENU = 4,
};

constexpr UINT TKBROWSE_BUTTON_ID = 9124;

class CTKEdit : public CEdit {
public:
    CTKEdit() = default;
    ~CTKEdit() override = default;

    virtual BOOL CanPaste() const;
    virtual BOOL HasSelection() const;
    virtual BOOL Initialize(CWnd* parent);

    CWnd* m_pParentWnd = nullptr;

protected:
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnPaint();
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    void OnEditUndo();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditClear();
    void OnEditSelectAll();
    void OnUpdateEditUndo(CCmdUI* ui);
    void OnUpdateNeedSelection(CCmdUI* ui);
    void OnUpdateEditPaste(CCmdUI* ui);
    void OnUpdateEditSelectAll(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()
};

class CTKBrowseEdit;

class CTKBrowseButton : public CTKButton {
public:
    CTKBrowseButton();
    ~CTKBrowseButton() override;

    virtual BOOL Create(CTKBrowseEdit* edit, DWORD browseStyle, UINT id, UINT menuId = 0, UINT subMenu = 0);
    using CTKButton::Create;
    virtual void OnBrowse();
    BOOL PreTranslateMessage(MSG* msg) override;

    // Shared by every browse edit: the width of a scroll-bar thumb and two edges.
    static int GetButtonWidth();

    DWORD m_dwBrowseStyle = TKBES_FOLDER;
    UINT m_nMenuId = 0;
    UINT m_nSubMenu = 0;
    CTKBrowseEdit* m_pEdit = nullptr;
    HICON m_hIcon = nullptr;

protected:
    void OnEnable(BOOL enable);
    BOOL OnClicked();
    DECLARE_MESSAGE_MAP()
};

class CTKFolderPicker {
public:
    explicit CTKFolderPicker(CWnd* owner = nullptr);
    void SetInitialPath(LPCWSTR path);
    // IDOK with the chosen folder in GetPath, else IDCANCEL.
    INT_PTR DoModal();
    LPCWSTR GetPath() const { return m_szPath; }

    BROWSEINFOW m_bi = {};
    WCHAR m_szPath[MAX_PATH] = {};
    CString m_strTitle;

private:
    static int CALLBACK Callback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);
};

class CTKBrowseEdit : public CTKEdit {
public:
    CTKBrowseEdit();
    ~CTKBrowseEdit() override = default;

    virtual BOOL Initialize(CWnd* parent, DWORD browseStyle, UINT menuId = 0, UINT subMenu = 0);
    using CTKEdit::Initialize;
    virtual void Browse();
    virtual void ChooseFolder();
    virtual void ChooseFile();
    virtual void ShowBrowseMenu();
    virtual void PositionBrowseButton();
    // The window that owns the dialogs: the one given to Initialize or
    // AttachOwner, else the edit's parent.
    CWnd* GetDialogOwner() const;

    // Settings of the dialogs the button opens.
    void SetOpenMode(BOOL open) { m_bOpenFileDialog = open; }
    void SetCustomFileDialog(CFileDialog* dialog) { m_pFileDialog = dialog; }
    void SetDefaultExtension(LPCWSTR extension) { m_strDefExt = extension; }
    void SetInitialFileName(LPCWSTR fileName) { m_strFileName = fileName; }
    void SetFileFilter(LPCWSTR filter) { m_strFilter = filter; }
    void SetFolderPromptTitle(LPCWSTR title) { m_strTitle = title; }
    // The standard font, and the window that owns the dialogs; FALSE (and
    // nothing changed) unless both windows exist.
    BOOL AttachOwner(CWnd* owner) { return CTKEdit::Initialize(owner); }

    CTKBrowseButton& GetBrowseButton() { return m_btnBrowse; }
    BOOL IsBusy() const { return m_bBusy; }

    int m_nGap;
    BYTE m_bBusy = 0;
    BOOL m_bOpenFileDialog = TRUE;
    int m_nMenu = 0;
    int m_nSubMenuIndx = 0;
    DWORD m_dwFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    DWORD m_dwBStyle = TKBES_FOLDER;
    CString m_strDefExt;
    CString m_strFileName;
    CString m_strFilter;
    CString m_strTitle;
    CFileDialog* m_pFileDialog = nullptr;
    CTKBrowseButton m_btnBrowse;

    // The dialogs and the picker, replaceable so tests can answer for the
    // user: each returns IDOK with the chosen path, or IDCANCEL.
    static INT_PTR(*s_pfnRunFileDialog)(CFileDialog& dialog);
    static INT_PTR(*s_pfnRunFolderPicker)(CTKFolderPicker& picker);

protected:
    void OnEnable(BOOL enable);
    void OnShowWindow(BOOL show, UINT status);
    void OnWindowPosChanged(WINDOWPOS* pos);
    DECLARE_MESSAGE_MAP()
};
