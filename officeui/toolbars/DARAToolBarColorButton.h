// One element of a colour bar: a colour box, the automatic button, the
// document caption, a document colour box, the other-colours button or the
// box that shows a selected colour found nowhere else. The bar decides what
// a click means from the role; the button draws itself and names its colour.
#pragma once

#include "officeui/toolbars/DARAToolbarButton.h"

class CDARAColorBar;

class CDARAToolBarColorButton : public CDARAToolbarButton {
    DECLARE_SERIAL(CDARAToolBarColorButton)
public:
    CDARAToolBarColorButton();

    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    // The record's text is a heap copy that the tooltip machinery frees;
    // FALSE (no tip) for a disabled button or while tips are off.
    INT_PTR OnToolHitTest(const CWnd* pWnd, TOOLINFOW* pTI) override;

    // The tip text: the registered name of a box's colour, else
    // "Hex={RR,GG,BB}"; the caption of a text button.
    CString GetTipText() const;
    BOOL IsColorBox() const { return !m_bIsAutomatic && !m_bIsOther && !m_bIsDocCaption; }

    COLORREF m_Color = 0;
    BOOL m_bChecked = FALSE;
    BOOL m_bIsAutomatic = FALSE;
    BOOL m_bIsOther = FALSE;
    BOOL m_bIsDocCaption = FALSE;
    BOOL m_bIsDocument = FALSE;
    BOOL m_bIsLastColor = FALSE;
    CDARAColorBar* m_pParentBar = nullptr;

private:
    static void DrawEtchedFrame(CDC* pDC, const CRect& rect);
};
