// The library's push button, check box and radio button in one class: it
// makes a standard button owner-drawn and paints face, border (four flat
// styles), the check or radio mark through the visual manager, an image from
// six strips or a standard glyph, the text and the focus rectangle. It keeps
// its own check state, emulates auto check boxes, 3-state boxes and radio
// groups, can repeat its command while held down, and follows the dialog's
// visual-manager and glass modes.
#pragma once

#include "classlib/Afx.h"
#include "officeui/foundation/DARAImageStrip.h"

class CDARAButton : public CButton {
    DECLARE_DYNCREATE(CDARAButton)
public:
    enum FlatStyle { ButtonStyle3D = 0, ButtonStyleFlat = 1, ButtonStyleSemiFlat = 2, ButtonStyleNoBorders = 3 };
    enum AlignStyle { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    CDARAButton() = default;
    ~CDARAButton() override;

    // Settings: the owner sets them before the button shows.
    int m_nFlatStyle = ButtonStyle3D;
    int m_nAlignStyle = AlignCenter;
    BOOL m_bRightImage = FALSE;
    BOOL m_bTopImage = FALSE;
    BOOL m_bTransparent = FALSE;
    BOOL m_bDrawFocus = TRUE;
    BOOL m_bHighlightChecked = TRUE;
    BOOL m_bGrayDisabled = TRUE;
    BOOL m_bResponseOnButtonDown = FALSE;
    BOOL m_bDontUseWinXPTheme = FALSE;
    BOOL m_bVisualManagerStyle = FALSE;
    BOOL m_bOnGlass = FALSE;

    // State.
    BOOL m_bWasDblClk = FALSE;
    BOOL m_bPushed = FALSE;
    BOOL m_bClickiedInside = FALSE;
    BOOL m_bHighlighted = FALSE;
    BOOL m_bCaptured = FALSE;
    BOOL m_bHover = FALSE;
    BOOL m_bChecked = FALSE;
    BOOL m_bIndeterminate = FALSE;
    BOOL m_bCheckButton = FALSE;
    BOOL m_b3State = FALSE;
    BOOL m_bRadioButton = FALSE;
    BOOL m_bAutoCheck = FALSE;
    BOOL m_bDefaultButton = FALSE;
    BOOL m_bIsLeftText = FALSE;

    CSize m_sizeImage{0, 0};
    CDARAImageStrip m_Image;
    CDARAImageStrip m_ImageHot;
    CDARAImageStrip m_ImageDisabled;
    CDARAImageStrip m_ImageChecked;
    CDARAImageStrip m_ImageCheckedHot;
    CDARAImageStrip m_ImageCheckedDisabled;
    BOOL m_bAutomaticTooltip = FALSE;
    BOOL m_bCheckTooltip = FALSE;
    int m_nStdImageId = -1;
    int m_nStdImageDisabledId = -1;
    int m_nStdImageState = 0;
    CToolTipCtrl* m_pToolTip = nullptr;
    HCURSOR m_hCursor = nullptr;
    CSize m_sizePushOffset{2, 2};
    COLORREF m_clrRegular = (COLORREF)-1;
    COLORREF m_clrHover = (COLORREF)-1;
    COLORREF m_clrFace = (COLORREF)-1;
    COLORREF m_clrText = (COLORREF)-1;
    HFONT m_hFont = nullptr;
    int m_nAutoRepeatTimeDelay = 0;

    // Images; each form replaces the set it names (normal or checked).
    void SetImage(HBITMAP hbmp, BOOL bAutoDestroy = TRUE, HBITMAP hbmpHot = nullptr, BOOL bMap3dColors = TRUE,
                  BOOL bChecked = FALSE, HBITMAP hbmpDisabled = nullptr);
    void SetImage(HICON hIcon, BOOL bAutoDestroy = TRUE, HICON hIconHot = nullptr, BOOL bChecked = FALSE,
                  HICON hIconDisabled = nullptr, BOOL bAlphaBlend = FALSE);
    void SetImage(UINT uiBmpResId, UINT uiBmpHotResId = 0, BOOL bChecked = FALSE, UINT uiBmpDsblResID = 0);
    void SetCheckedImage(HBITMAP hbmp, BOOL bAutoDestroy = TRUE, HBITMAP hbmpHot = nullptr, BOOL bMap3dColors = TRUE,
                         HBITMAP hbmpDisabled = nullptr)
    {
        SetImage(hbmp, bAutoDestroy, hbmpHot, bMap3dColors, TRUE, hbmpDisabled);
    }
    void SetCheckedImage(HICON hIcon, BOOL bAutoDestroy = TRUE, HICON hIconHot = nullptr,
                         HICON hIconDisabled = nullptr, BOOL bAlphaBlend = FALSE)
    {
        SetImage(hIcon, bAutoDestroy, hIconHot, TRUE, hIconDisabled, bAlphaBlend);
    }
    void SetCheckedImage(UINT uiBmpResId, UINT uiBmpHotResId = 0, UINT uiBmpDsblResID = 0)
    {
        SetImage(uiBmpResId, uiBmpHotResId, TRUE, uiBmpDsblResID);
    }
    void SetStandardGlyph(int nGlyph, int nColorState = 0, int nDisabledGlyph = -1);
    void SetTooltip(LPCTSTR lpszToolTipText);
    // The text the tooltip shows; empty when it is off.
    CString GetTooltip() const;
    void SetAutoRepeatMode(int nTimeDelay = 500) { m_nAutoRepeatTimeDelay = nTimeDelay; }
    BOOL IsPressed() const { return m_bPushed && m_bHighlighted; }
    BOOL IsChecked() const { return m_bChecked; }
    BOOL IsHighlighted() const { return m_bHighlighted; }
    // Check and radio buttons that are not push-like draw a mark.
    BOOL IsMarkButton() const;

    // The system theme for every button; the first button switches it on.
    static void EnableWinXPTheme(BOOL bEnable = TRUE);
    static BOOL IsWinXPThemeEnabled() { return s_bWinXPTheme; }

    virtual void CleanUp();
    virtual CSize SizeToContent(BOOL bCalcOnly = FALSE);
    // Draws the parent's background under the button, so that a themed
    // button with transparent edges sits on it.
    virtual void OnDrawParentBackground(CDC* pDC, CRect rect);
    virtual void OnDraw(CDC* pDC, const CRect& rect, UINT uiState);
    virtual void OnFillBackground(CDC* pDC, const CRect& rectClient);
    virtual void OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState);
    virtual void OnDrawFocusRect(CDC* pDC, const CRect& rectClient);
    virtual void OnDrawText(CDC* pDC, const CRect& rect, UINT uiState);
    virtual void DoDrawText(CDC* pDC, const CString& strText, CRect& rect, UINT uiDTFlags, UINT uiState);
    virtual CFont* SelectFont(CDC* pDC);
    virtual int GetImageHorzMargin() const { return 10; }
    virtual int GetVertMargin() const { return 5; }

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The kind of button from its style bits.
    void InitStyle(DWORD dwStyle);
    // Applies a click of an auto button: cycles or toggles the check,
    // checks a radio button and clears the others of its group.
    void ApplyClick();
    void UncheckRadioButtonsInGroup();
    void NotifyParent();
    BOOL UsesSystemTheme() const;

    BOOL OnEraseBkgnd(CDC* pDC);
    void OnCancelMode();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnEnable(BOOL bEnable);
    void OnSize(UINT nType, int cx, int cy);
    void OnKillFocus(CWnd* pNewWnd);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    UINT OnGetDlgCode();
    void OnPaint();
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetImage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetImage(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    LRESULT OnReflectDrawItem(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    DWORD DrawingType() const;
    void ClearImages(BOOL bChecked);
    void AddBitmap(CDARAImageStrip& strip, HBITMAP hbmp, BOOL bMap3dColors);
    void StopTracking();

    BOOL m_bKindFromCreate = FALSE;
    BOOL m_bTooltipActive = FALSE;
    static BOOL s_bWinXPTheme;
    static BOOL s_bThemeDecided;
};
