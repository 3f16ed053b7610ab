// An element with an optional image and label followed by a text box: a
// rich edit window it creates in its host the first time it is laid out,
// optionally with spin buttons. Enter, leaving the box and the spin buttons
// commit the text and post the command; every copy of the command shows it.
#pragma once

#include "officeui/controls/DARASpinButtonCtrl.h"
#include "officeui/ribbon/DARARibbonButton.h"

#include <climits>

class CDARARibbonEdit;

class CDARARibbonEditCtrl : public CRichEditCtrl {
    DECLARE_DYNAMIC(CDARARibbonEditCtrl)
public:
    explicit CDARARibbonEditCtrl(CDARARibbonEdit& edit) : m_pEdit(&edit) {}
    // The ribbon edit box that has the focus, null when none has.
    static CDARARibbonEditCtrl* GetFocusedEdit();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The keys the box handles itself; TRUE when taken.
    BOOL ProcessKey(UINT nChar);
    CDARARibbonEdit& GetOwnerEdit() { return *m_pEdit; }

    CDARARibbonEdit* m_pEdit;
    BOOL m_bTracked = FALSE;
    BOOL m_bHighlighted = FALSE;
    BOOL m_bIsContextMenu = FALSE;
    CString m_strSavedText;
    // The text colour last given to the control; -1 before the first paint.
    COLORREF m_clrText = (COLORREF)-1;
    // The selection colours the look named at the last paint; -1 keeps the
    // control's own.
    COLORREF m_clrSelBack = (COLORREF)-1;
    COLORREF m_clrSelText = (COLORREF)-1;
    // Draws the selected text over the control's painting in the look's
    // selection colours; FALSE when there is nothing to draw.
    BOOL DrawSelection(CDC* pDC, COLORREF clrBack, COLORREF clrText);
    // The top-left corner of a character in client coordinates.
    CPoint GetCharPos(LONG nChar) const;

protected:
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnChange();
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    void OnPaint();
    void ApplyTextColor(COLORREF clrText);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CDARARibbonSpinButtonCtrl : public CDARASpinButtonCtrl {
public:
    explicit CDARARibbonSpinButtonCtrl(CDARARibbonEdit& edit) : m_pEdit(&edit) {}
    BOOL IsRibbonSpin() const override { return TRUE; }
    void DoPaint(CDC* pDC) override;

    BOOL m_bQuickAccessMode = FALSE;
    CDARARibbonEdit* m_pEdit;

protected:
    void OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class CDARARibbonEdit : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonEdit)
public:
    CDARARibbonEdit();
    CDARARibbonEdit(UINT nID, int nWidth, LPCTSTR lpszLabel = nullptr, int nImage = -1);
    ~CDARARibbonEdit() override;

    BOOL IsHighlighted() const override { return m_bIsHighlighted || m_bHasFocus; }
    CSize GetCompactSize(CDC* pDC) override;
    CSize GetIntermediateSize(CDC* pDC) override;
    void OnAfterChangeRect(CDC* pDC) override;
    void OnShow(BOOL bShow) override;
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    // Its image and text, then a small box with a drop-down button or a
    // text cursor standing for the edit box.
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override;
    void Redraw() override;
    void DestroyCtrl() override;
    BOOL OnKey(BOOL bIsMenuKey) override;
    void OnHighlight(BOOL bHighlight) override;
    void OnSetFocus(BOOL bSet) override;
    void OnEnable(BOOL bEnable) override;
    BOOL HasFocus() const override { return m_bHasFocus; }
    void OnRTLChanged(BOOL bIsRTL) override;
    // A press on the box closes other popups and opens no menu.
    void OnLButtonDown(CPoint pt) override { CDARABaseRibbonElement::OnLButtonDown(pt); }
    BOOL SetACCData(CWnd* pParent, CDARAAccessibilityData& data) override;
    // The module the box's rich edit control comes from (null: "RICHED20.DLL");
    // without it the first version's control is made.
    static void SetRichEditLibraryName(const char* pszName);

    virtual BOOL ProcessClickOutside(CPoint pt);
    virtual BOOL HasSpinButtons() const { return m_bHasSpinButtons; }
    virtual void OnDrawLabelAndImage(CDC* pDC);
    virtual CDARARibbonEditCtrl* CreateEdit(CWnd* pWndParent, DWORD dwEditStyle);
    virtual void DropDownList() {}

    void SetEditText(CString strText);
    const CString& GetEditText() const { return m_strEdit; }
    void EnableSpinButtons(int nMin, int nMax);
    void SetWidth(int nWidth, BOOL bInFloatyMode = FALSE);
    void RepositionEdit();
    CDARARibbonEditCtrl* GetEditCtrl() const { return m_pWndEdit; }
    CDARARibbonSpinButtonCtrl* GetSpinCtrl() const { return m_pWndSpin; }
    // Commits the box's text and posts the command (Enter, leaving the box).
    void CommitText(const CString& strText);
    // The box, right of image and label; what the looks frame.
    virtual CRect GetEditRect() const { return m_rectEdit; }
    int GetBoxWidth() const;

    BOOL m_bHasFocus = FALSE;
    CString m_strEdit;
    CDARARibbonEditCtrl* m_pWndEdit = nullptr;
    CDARARibbonSpinButtonCtrl* m_pWndSpin = nullptr;
    int m_nWidth = 0;
    int m_nWidthFloaty = 0;
    BOOL m_bHasDropDownList = FALSE;
    BOOL m_bHasSpinButtons = FALSE;
    int m_nMin = INT_MAX;
    int m_nMax = INT_MAX;
    int m_nAlign = 0;
    int m_nLabelWidth = 0;
    BOOL m_bNotifyOnKillFocus = TRUE;
    CRect m_rectEdit;

protected:
    CSize CalcSize(CDC* pDC, bool withLabel);
    void CreateSpinButton(CDARARibbonEditCtrl* pWndEdit, CWnd* pWndParent);
};
