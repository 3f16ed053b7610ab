// Static text on a panel (one line, or wrapped to a compact block), the
// group caption inside a gallery popup.
#pragma once

#include "officeui/ribbon/DARARibbonButton.h"

class CDARARibbonLabel : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonLabel)
public:
    explicit CDARARibbonLabel(LPCTSTR lpszText = nullptr, BOOL bIsMultiLine = FALSE);
    CSize GetRegularSize(CDC* pDC) override { return GetIntermediateSize(pDC); }
    CSize GetCompactSize(CDC* pDC) override { return GetIntermediateSize(pDC); }
    CSize GetIntermediateSize(CDC* pDC) override;
    void OnCalcTextSize(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    BOOL IsTabStop() const override { return FALSE; }
    BOOL CanBeAddedToQuickAccessToolBar() const override { return FALSE; }
    int AddToListBox(CListBox*, BOOL) override { return -1; }
    void OnLButtonUp(CPoint) override {}
    void OnClick(CPoint) override {}
    BOOL SetACCData(CWnd* pParent, CDARAAccessibilityData& data) override;
    BOOL IsMultiLine() const { return m_bIsAlwaysLarge; }
};
