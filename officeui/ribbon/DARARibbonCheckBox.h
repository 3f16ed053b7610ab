// A check box and a radio button on the ribbon: a marker followed by the
// label. The checked state is the element's checked flag, which the
// application sets through its command-update handler; the radio button has
// no grouping of its own.
#pragma once

#include "officeui/ribbon/DARARibbonButton.h"

class CDARARibbonCheckBox : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonCheckBox)
public:
    CDARARibbonCheckBox() = default;
    CDARARibbonCheckBox(UINT nID, LPCTSTR lpszText);

    CSize GetRegularSize(CDC* pDC) override { return GetIntermediateSize(pDC); }
    CSize GetCompactSize(CDC* pDC) override { return GetIntermediateSize(pDC); }
    CSize GetIntermediateSize(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnDrawMenuImage(CDC*, CRect) override { return FALSE; }
    BOOL ShowsToolTipImage() const override { return FALSE; }
    // The element as a sample in a commands list: marker, then the text.
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override;

    virtual void OnDrawMarker(CDC* pDC, CRect rect);
    virtual void OnDrawMarkerOnList(CDC* pDC, CRect rect, BOOL bIsSelected, BOOL bHighlighted);

    // Side of the marker: 16 pixels, 20 when the display is scaled.
    static int BoxSize();
    // The marker's square within the element (after the margins).
    CRect GetMarkerRect() const;
    // The marker states as the looks receive them: a pressed, highlighted
    // box shows checked while the mouse button is down.
    void GetMarkerState(BOOL& bChecked, BOOL& bHighlighted, BOOL& bPressed, BOOL& bEnabled) const;
};

class CDARARibbonRadioButton : public CDARARibbonCheckBox {
    DECLARE_DYNCREATE(CDARARibbonRadioButton)
public:
    CDARARibbonRadioButton() = default;
    CDARARibbonRadioButton(UINT nID, LPCTSTR lpszText) : CDARARibbonCheckBox(nID, lpszText) {}

    void OnDrawMarker(CDC* pDC, CRect rect) override;
    void OnDrawMarkerOnList(CDC* pDC, CRect rect, BOOL bIsSelected, BOOL bHighlighted) override;
};
