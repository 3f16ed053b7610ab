// A single-line edit field on a toolbar: a toolbar button that owns a real
// child edit laid into its rectangle. The button keeps the field's text, so
// that it survives the field being made again on another bar, is stored with
// the bar's state and is shown alike by every edit-box button of the same
// command.
#pragma once

#include "officeui/controls/DARAEdit.h"
#include "officeui/toolbars/DARAToolBar.h"

class CDARAToolbarEditBoxButton;
class CDARAImageStrip;

// The field window of an edit-box button.
class CDARAEditBoxField : public CDARAEdit {
public:
    explicit CDARAEditBoxField(CDARAToolbarEditBoxButton* pButton) : m_pButtonEdit(pButton) {}
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CDARAToolbarEditBoxButton* m_pButtonEdit;  // the button that owns this field
    BOOL m_bTracked = FALSE;
};

class CDARAToolbarEditBoxButton : public CDARAToolbarButton {
    DECLARE_SERIAL(CDARAToolbarEditBoxButton)
public:
    CDARAToolbarEditBoxButton();
    ~CDARAToolbarEditBoxButton() override;

    virtual CEdit* CreateField(CWnd* pWndParent, const CRect& rect);
    virtual void SetFieldText(const CString& strText);
    virtual void GetFieldFrame(CRect& rect);
    virtual void OnFieldShown(BOOL /*bShown*/) {}
    void SetFieldHot(BOOL bHot);

    CEdit* GetField() const { return m_pWndEdit; }
    const CString& GetContents() const { return m_strContents; }
    int GetWidth() const { return m_iWidth; }
    BOOL IsHot() const { return m_bHot; }

    // ---- the toolbar button's operations ----
    void Serialize(CArchive& ar) override;
    virtual void CopyFrom(const CDARAToolbarButton& src);
    virtual HWND GetHwnd() { return m_pWndEdit ? m_pWndEdit->GetSafeHwnd() : nullptr; }
    virtual BOOL IsResizable() const { return TRUE; }
    virtual BOOL HasEditField() const { return TRUE; }
    virtual BOOL CanBeSaved() const { return TRUE; }
    virtual BOOL PrepareForDrag() { return TRUE; }
    virtual BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE);
    virtual BOOL DrawsHotBorder() const;
    virtual HBRUSH OnCtlColor(CDC* pDC, UINT nCtlColor);
    virtual void OnFontsChanged();
    virtual void OnAddToCustomizeList();
    virtual BOOL OnControlNotify(int code);
    virtual void OnChangeParentWnd(CWnd* pWndParent);
    virtual void OnMove();
    virtual void OnSize(int iSize);
    virtual void OnShow(BOOL bShow);
    virtual void SetStyle(UINT nStyle);
    virtual CRect GetRedrawRect() const;
    // The field itself is the tool, with the button's own tip when it has one.
    BOOL OnUpdateToolTip(CWnd* pWndParent, int iButtonIndex, CToolTipCtrl& tool, CString& text) override;
    BOOL FillAccessibilityData(CWnd* pParent, CDARAAccessibilityData& data) override;
    // The plain row with a miniature field at its right.
    int DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected) override;
    virtual CSize CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz);
    virtual void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE,
                        BOOL bCustomizeMode = FALSE, BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE,
                        BOOL bGrayDisabledButtons = TRUE);

    // The field is as tall as the text (else 4 pixels taller, framed always).
    static BOOL s_bFlatField;

    DWORD m_dwStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;

private:
    CEdit* m_pWndEdit = nullptr;
    CString m_strContents;
    BOOL m_bChangingText = FALSE;
    int m_iWidth = 150;
    BOOL m_bHorz = TRUE;
    BOOL m_bHot = FALSE;

public:
    UINT m_uiMenuResID = 0;
    BOOL m_bCalculatorMode = FALSE;
    // The size of the caption under the field (with text labels).
    CSize m_sizeCaption{0, 0};

private:
    void DestroyField();
    BOOL FieldVisible() const;
    // Whether the bar shows text labels under its buttons.
    BOOL TextLabelsShown() const;
};
