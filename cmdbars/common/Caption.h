// A title bar above a pane: a text on a coloured background with an
// optional frame and icon, and one caption button at its right. In
// close-button mode the button shows a cross and reports a command to the
// owner; in popup mode it carries the caption text and lifts the pane's
// child into a floating popup with a push pin that docks it again.
#pragma once

#include "cmdbars/common/Button.h"

class CTKCaption;

// Messages between the popup and its caption (passed on to the caption's
// notify window).
constexpr UINT XTWM_CAPTION_PUSHPIN = 10046;       // the pin was clicked: the child goes back
constexpr UINT XTWM_CAPTION_CANCEL = 10047; // the popup lost the focus
constexpr UINT TKCAPTION_BUTTON_ID = 9115;

// Caption style bits.
enum TKCaptionStyle : DWORD {
    TKCS_ETCHED = 1,
    TKCS_RAISED = 2,
    TKCS_CLOSE_BUTTON = 4,
};

class CTKCaptionTheme : public CTKThemeStyle {
public:
    void RefreshMetrics() override;
    virtual void DrawCaptionBack(CDC* dc, CTKCaption* caption, CRect rect);
    virtual void DrawCaptionText(CDC* dc, CTKCaption* caption);
    virtual void DrawCaptionIcon(CDC* dc, CTKCaption* caption, CRect rect);

    CTKPColorValue m_clrShadow;
    CTKPColorValue m_clrHighlight;
};

class CTKCaptionButtonTheme : public CTKButtonTheme {
public:
    CTKCaptionButtonTheme() { m_bShiftText = FALSE; }
    COLORREF GetTextColor(UINT state, CTKButton* button) override;
    void DrawButtonText(CDC* dc, UINT state, const CRect& rect, CTKButton* button) override;
    BOOL DrawButtonBackground(LPDRAWITEMSTRUCT draw, CTKButton* button) override;
};

class CTKCaptionThemeFactory : public CTKThemeManagerStyleFactory {
    DECLARE_DYNCREATE(CTKCaptionThemeFactory)
public:
    CTKThemeStyle* CreateTheme() override { return new CTKCaptionTheme; }
};

class CTKCaptionButtonThemeFactory : public CTKThemeManagerStyleFactory {
    DECLARE_DYNCREATE(CTKCaptionButtonThemeFactory)
public:
    CTKThemeStyle* CreateTheme() override { return new CTKCaptionButtonTheme; }
};

class CTKCaptionButton : public CTKButton {
public:
    CTKCaptionButton() : CTKButton(RUNTIME_CLASS(CTKCaptionButtonThemeFactory)) {}
    // Keeps the style; takes the colours and font of the caption it sits on.
    DWORD SetXButtonStyle(DWORD style, BOOL redraw = TRUE) override;

    CTKCaption* m_pOwnerCaption = nullptr;
};

class CTKCaptionPopupWnd : public CWnd {
public:
    // Registers the popup's window class the first time; a class that cannot
    // be registered raises the class library's resource error.
    CTKCaptionPopupWnd();
    ~CTKCaptionPopupWnd() override;

    virtual BOOL Create(const RECT& rect, CTKCaption* ownerCaption, CWnd* child);
    // Own caption on top, the child below it, the pin at the caption's right.
    virtual void RecalcLayout();
    // Gives the child back to the window it came from (the popup closing, whichever way).
    virtual void RestoreChild();
    // The focus timer's check of the window that has the focus now.
    virtual void CheckFocus();
    // Tells the caption, once, that the popup lost the focus when the focus
    // window is neither the popup nor inside it; true when it did.
    BOOL CheckFocus(HWND focus);
    CTKCaption* GetOwnCaption() { return m_pCaption; }
    CTKCaptionButton& GetPinButton() { return m_btnPin; }

    static constexpr UINT_PTR TIMER_FOCUS = 1;

protected:
    void OnTimer(UINT_PTR id);
    void OnPaint();
    void OnDestroy();
    void OnPin();
    DECLARE_MESSAGE_MAP()

private:
    CTKCaption* m_pOwnerCaption = nullptr;
    CWnd* m_pChild = nullptr;
    HWND m_hwndFormerParent = nullptr;
    CTKCaption* m_pCaption = nullptr;
    CTKCaptionButton m_btnPin;
    HICON m_hIconHot = nullptr;
    HICON m_hIconNormal = nullptr;
};

class CTKCaption : public CStatic, public CTKThemeStyleHost {
public:
    CTKCaption();
    ~CTKCaption() override;

    virtual void SetCaptionColors(COLORREF border, COLORREF background, COLORREF text);
    virtual void ModifyCaptionStyle(int border, CFont* font = nullptr, LPCWSTR text = nullptr, HICON icon = nullptr);
    virtual void SetChildWindow(CWnd* child, CWnd* notify);
    virtual void KillPopup();
    virtual BOOL ShowPopup();
    virtual void UpdateCaption(LPCWSTR text, HICON icon);
    // TRUE when made; FALSE when the window or its button could not be made.
    virtual BOOL Create(CWnd* parent, LPCWSTR text, DWORD style = 0, DWORD windowStyle = WS_CHILD | WS_VISIBLE,
                        const RECT& rect = CRect(0, 0, 0, 0), UINT id = 0xFFFF);
    virtual CRect GetTextRect();
    virtual void DrawCaptionBack(CDC* dc, CRect rect);
    virtual void DrawCaptionText(CDC* dc);
    virtual void DrawCaptionIcon(CDC* dc, CRect rect);
    virtual void UpdateCaptionText(CDC* dc);
    virtual CRect GetButtonRect();

    CTKCaptionTheme* GetCaptionTheme() const { return dynamic_cast<CTKCaptionTheme*>(GetTheme()); }
    CTKCaptionPopupWnd* GetPopup() const { return m_pPopupWnd; }
    CTKCaptionButton& GetCaptionButton() { return m_btnCaption; }
    // The names the batch creator's panes know these two by.
    void KillChildWindow() { KillPopup(); }
    BOOL ShowPopupWindow() { return ShowPopup(); }

    int m_nBorder = 0;
    COLORREF m_clrBorder;
    COLORREF m_clrBackground;
    COLORREF m_clrText;
    int m_nOffset = 0;
    BYTE m_bUserColors = 0;
    BYTE m_bTextButton = 0;
    CWnd* m_pChild = nullptr;
    CWnd* m_pParentView = nullptr;
    CWnd* m_pSplitterView = nullptr;
    CSize m_sizeIcon;
    CRect m_rcChild;
    CRect m_rcParent;
    CRect m_rcSplitter;
    DWORD m_dwCaptionStyle = 0;
    HICON m_hIcon = nullptr;
    CString m_strWindowText;
    CImageList m_ilButton;
    CTKCaptionButton m_btnCaption;
    CTKCaptionPopupWnd* m_pPopupWnd = nullptr;

protected:
    // The caption's notifications go to its owner, or to its parent without one.
    HWND GetNotifyWindow() const;
    void ApplyColorsToButton();
    void DestroyPopup();

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnWindowPosChanged(WINDOWPOS* pos);
    void OnSysColorChange();
    void OnSettingChange(UINT flags, LPCWSTR section);
    void OnCaptionButton();
    LRESULT OnPinned(WPARAM wParam, LPARAM lParam);
    LRESULT OnPopupClosed(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
