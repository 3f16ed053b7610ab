// The frame of an editable list of named entries: a caption band with small
// flat buttons at its right end (New, Delete, Move Up, Move Down and the
// owner's own), and a list window under it. The panel turns button clicks
// and shortcut keys into list operations and calls hooks before and after
// every change; the list itself is reached only through the pure operations,
// which a derived class implements.
#pragma once

#include "classlib/Afx.h"

#include <vector>

class CDARAButton;

class CDARAItemListPanel : public CStatic {
public:
    // Standard buttons (bits) and their commands.
    enum { BUTTON_NEW = 1, BUTTON_DELETE = 2, BUTTON_UP = 4, BUTTON_DOWN = 8 };
    enum { CMD_NEW = -11, CMD_DELETE = -12, CMD_UP = -13, CMD_DOWN = -14 };

    CDARAItemListPanel();
    ~CDARAItemListPanel() override;

    BOOL AddStandardButtons(UINT uiBtns = BUTTON_NEW | BUTTON_DELETE | BUTTON_UP | BUTTON_DOWN);
    BOOL AddToolButton(UINT uiImageResId, LPCTSTR lpszTooltip, WORD wKeyAccelerator = 0, BYTE fVirt = 0,
                       int iButtonCommand = 0);
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    CDARAButton* GetButton(int i) const { return m_buttons[i]; }
    // Shortcut of button i: virtual key in the low word, FSHIFT/FCONTROL/FALT
    // in bits 16 to 23.
    DWORD GetButtonKey(int i) const { return m_keys[i]; }
    const CRect& GetCaptionRect() const { return m_rectCaption; }
    UINT GetStandardButtons() const { return m_uiStandardButtons; }

    // ---- the list (implemented by the derived class) ----
    virtual int InsertEntry(const CString& strText, DWORD_PTR dwData = 0, int iIndex = -1) = 0;
    virtual BOOL DeleteEntry(int iIndex) = 0;
    virtual int GetEntryCount() const = 0;
    virtual int GetCurrentEntry() const = 0;
    virtual BOOL SetCurrentEntry(int iIndex) = 0;
    virtual CString GetEntryText(int iIndex) const = 0;
    virtual void SetEntryText(int iIndex, const CString& strText) = 0;
    virtual DWORD_PTR GetEntryData(int iIndex) const = 0;
    virtual void SetEntryData(int iIndex, DWORD_PTR dwData) = 0;
    virtual BOOL BeginEntryEdit(int iIndex) = 0;

    // ---- operations and hooks ----
    virtual void OnButtonClicked(int iButton);
    virtual UINT OnListKey(UINT uiVirtKey, UINT uiFlags);
    virtual void OnEntryEditEnd(LPCTSTR lpszText);
    virtual int GetEntryImage(LVITEM* /*pItem*/) const { return -1; }
    virtual void OnCurrentEntryChanged() {}
    virtual BOOL CanDeleteEntry(int /*iIndex*/) { return TRUE; }
    virtual void OnEntryAdded(int /*iIndex*/) {}
    virtual void OnEntryRenamed(int /*iIndex*/) {}
    virtual void OnEntryMovedUp(int /*iIndex*/) {}
    virtual void OnEntryMovedDown(int /*iIndex*/) {}
    virtual void OnBrowseEntry() {}
    virtual BOOL AddNewEntry();
    virtual HWND GetListWindow() const = 0;
    virtual CWnd* CreateListWindow() = 0;
    virtual void FitListColumns() = 0;

protected:
    void PreSubclassWindow() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSetFocus(CWnd* pOldWnd);
    void OnEnable(BOOL bEnable);
    UINT OnGetDlgCode();
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void InitPanel();
    void ArrangeParts();
    HFONT GetPanelFont() const;

    std::vector<CDARAButton*> m_buttons;
    std::vector<DWORD> m_keys;
    CMap<int, int, int, int> m_buttonCommands;
    CSize m_sizeButton{0, 0};
    CRect m_rectCaption;
    UINT m_uiStandardButtons = 0;
    BOOL m_bNewItem = FALSE;
    CFont m_font;

public:
    // Set by the owner: the in-place editor's browse button, and greyed
    // pictures on disabled buttons while the panel is enabled.
    BOOL m_bBrowseButton = FALSE;
    BOOL m_bGrayDisabledButtons = FALSE;

protected:
    CString m_strCaption;
    BOOL m_bDefaultCaption = TRUE;

public:
    BOOL m_bControlVMMode = FALSE;

protected:
};
