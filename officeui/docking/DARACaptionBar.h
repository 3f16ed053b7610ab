// The caption bar: a thin bar across the frame that shows one line of
// information (an image or icon, a text, an optional push button), or, in
// message-bar mode, an information strip with a close glyph at its end.
#pragma once

#include "officeui/docking/DARAControlBar.h"

#include <commctrl.h>

class CDARACaptionBar : public CDARAControlBar {
    DECLARE_DYNCREATE(CDARACaptionBar)
public:
    enum BarElementAlignment { ALIGN_INVALID = 0, ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_CENTER = 3 };

    CDARACaptionBar() = default;
    ~CDARACaptionBar() override;

    virtual BOOL Create(DWORD dwStyle, CWnd* pParentWnd, UINT uID, int nHeight = -1, BOOL bIsMessageBarMode = FALSE);

    // ---- contents ----
    void SetText(const CString& strText, BarElementAlignment align = ALIGN_LEFT);
    // Parts alternate between the regular and the bold font.
    void SetTextParts(const CStringArray& parts);
    void SetIcon(HICON hIcon, BarElementAlignment align = ALIGN_LEFT);
    void SetImageList(HIMAGELIST hImages, BarElementAlignment align = ALIGN_LEFT, BOOL bStretch = FALSE);
    void SetButton(LPCTSTR lpszLabel, UINT uiCmdUI, BarElementAlignment align = ALIGN_LEFT, BOOL bHasDropDown = TRUE);
    void EnableButton(BOOL bEnable = TRUE);
    void SetButtonToolTip(LPCTSTR lpszToolTip, LPCTSTR lpszDescription = nullptr);
    void SetImageToolTip(LPCTSTR lpszToolTip, LPCTSTR lpszDescription = nullptr);
    void SetFixedHeight(int nHeight);
    void SetMessageBarMode(BOOL bOn);
    // The text as the tooltip shows it (characters 8 removed).
    CString GetPlainText() const;

    // ---- layout ----
    void UpdatePositionRecord() override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void AdjustLayout() override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    BOOL OnShowControlBarMenu(CPoint) override { return FALSE; }
    BOOL IsOuterEdgeOrdered() const override { return FALSE; }
    BOOL IsDockingPane() const override { return FALSE; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // R gives way to E, which is to lie on R's right (bERight) or left.
    static void GiveWay(CRect& rectR, CRect rectE, BOOL bERight, int nGap);

    // ---- painting ----
    virtual void PaintBackground(CDC* pDC, CRect rect);
    virtual void PaintBorder(CDC* pDC, CRect rect);
    virtual void PaintText(CDC* pDC, CRect rect, const CString& strText);
    virtual void PaintImage(CDC* pDC, CRect rect);
    virtual void PaintButton(CDC* pDC, CRect rect, const CString& strButton, BOOL bEnabled);
    virtual CSize MeasureText(CDC* pDC, const CString& strText);

    COLORREF m_clrBarText = (COLORREF)-1;
    COLORREF m_clrBarBackground = (COLORREF)-1;
    COLORREF m_clrBarBorder = (COLORREF)-1;
    BOOL m_bIsMessageBarMode = FALSE;
    CToolTipCtrl* m_pToolTip = nullptr;
    HICON m_hIcon = nullptr;
    HIMAGELIST m_hImages = nullptr;  // owned by the caller
    BOOL m_bStretchImage = FALSE;
    BarElementAlignment m_iconAlignment = ALIGN_LEFT;
    CRect m_rectImage;
    CString m_strImageToolTip, m_strImageDescription;
    HFONT m_hFont = nullptr;
    CString m_strText;
    CStringArray m_arTextParts;
    BarElementAlignment m_textAlignment = ALIGN_LEFT;
    CRect m_rectText;
    CRect m_rectDrawText;
    BOOL m_bTextIsTruncated = FALSE;
    CString m_strBtnText;
    CString m_strButtonToolTip, m_strButtonDescription;
    UINT m_uiBtnID = 0;
    BarElementAlignment m_btnAlignnment = ALIGN_LEFT;
    CRect m_rectButton;
    BOOL m_bIsBtnPressed = FALSE;
    BOOL m_bIsBtnHighlighted = FALSE;
    BOOL m_bIsBtnForcePressed = FALSE;
    BOOL m_bTracked = FALSE;
    BOOL m_bBtnEnabled = TRUE;
    BOOL m_bBtnHasDropDownArrow = TRUE;
    int m_nBorderSize = 4;
    int m_nMargin = 4;
    int m_nHorzElementOffset = 4;
    int m_nDefaultHeight = -1;
    int m_nCurrentHeight = 0;
    // Passed to the border hook; while set the XP looks also draw the
    // bar's button and close glyph flat, as toolbar buttons.
    BOOL m_bFlatBorder = FALSE;
    BOOL m_bIsCloseBtnPressed = FALSE;
    BOOL m_bIsCloseBtnHighlighted = FALSE;
    CRect m_rectClose;

protected:
    CSize ImageSize() const;
    void Notify();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    // A right click shows the frame's bars menu (no system WM_CONTEXTMENU).
    void OnRButtonUp(UINT nFlags, CPoint point);
    // The colours are read from the look on every paint: nothing to refresh.
    void OnSysColorChange() {}
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    void OnDestroy();
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    BOOL OnNeedTipText(UINT nID, NMHDR* pNMH, LRESULT* pResult);
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    // Makes the tooltip control and its four tools.
    void CreateToolTip();
    // Background, button, text, image and close glyph, through a buffer.
    void PaintClient(CDC* pPaintDC, const CRect& client);
    DECLARE_MESSAGE_MAP()
};
