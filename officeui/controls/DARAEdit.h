// The library's edit control: an optional browse button drawn in the
// non-client area at the right end (a calculator, a file-open dialog, a
// folder browser or a derived class's own action), and a border drawn by the
// look or for a glass background.
#pragma once

#include "classlib/Afx.h"

class CDARACalculator;
class CDARACalculatorPopup;

// Whether the library's high-colour pictures may be shown: at least 16 bits
// per pixel and no high-contrast scheme.
BOOL DARAAllowsHighColorImages();

class CDARAEdit : public CEdit {
    DECLARE_DYNAMIC(CDARAEdit)
public:
    enum BrowseMode { BrowseNone = 0, BrowseCustom = 1, BrowseCalculator = 2, BrowseFile = 3, BrowseFolder = 4 };

    CDARAEdit() = default;
    ~CDARAEdit() override = default;

    void ShowBrowseButton(BOOL bEnable, LPCTSTR lpszLabel);
    void ShowCalculatorButton(const CStringList* pAdditionalCommands = nullptr);
    int GetBrowseMode() const { return m_nBrowseMode; }
    int GetBrowseWidth() const { return m_nBrowseWidth; }
    const CRect& GetBrowseRect() const { return m_rectBrowseButton; }
    BOOL IsBrowsePressed() const { return m_bBrowsePressed; }
    BOOL IsBrowseHot() const { return m_bBrowseHot; }
    CDARACalculatorPopup* GetCalculatorPopup() const { return m_pCalculatorPopup; }

    virtual void DoBrowse();
    virtual void DrawBrowseButton(CDC* pDC, CRect rect, BOOL bPressed, BOOL bHighlighted);
    virtual void RecalcBrowseLayout();
    virtual void NotifyTextChanged();
    virtual BOOL AcceptsCalculatorChar(UINT nChar) const;
    virtual void OnCalculatorCommand(CDARACalculator* /*pCalculator*/, UINT /*nCommand*/) {}
    virtual BOOL OnBadFileName(CString& strFileName);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Called by the calculator popup when it is destroyed.
    void OnCalculatorClosed() { m_pCalculatorPopup = nullptr; }

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCancelMode();
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    LRESULT OnNcHitTest(CPoint point);
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    void OnPaint();
    BOOL OnChange();
    LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void SetTextAndNotify(const CString& strText);
    // The library's calculator popup below the edit; null when it could not
    // be made.
    CDARACalculatorPopup* OpenCalculatorPopup(double dblValue);
    void RedrawBrowseButton();

public:
    BOOL m_bControlVMMode = FALSE;
    BOOL m_bControlAero = FALSE;

protected:
    CRect m_rectBrowseButton;
    BOOL m_bBrowsePressed = FALSE;
    BOOL m_bBrowseHot = FALSE;
    BOOL m_bBrowseCapture = FALSE;
    int m_nBrowseMode = BrowseNone;
    CImageList m_BrowseImages;
    BOOL m_bLibraryImages = TRUE;
    CSize m_sizeBrowseImage{0, 0};
    CString m_strBrowseCaption;

public:
    // The file-open dialog's default extension and filter (file mode).
    CString m_strDefaultExt;
    CString m_strFilter;

protected:
    int m_nBrowseWidth = 20;
    CDARACalculatorPopup* m_pCalculatorPopup = nullptr;
    CStringList m_lstExtraCommands{10};
};
