// The library's colour picker push button: it shows its colour in a box on
// its face and opens a colour popup from the mouse or the keyboard. A ribbon
// colour gallery hosted in it hands it every colour chosen there.
#pragma once

#include "officeui/controls/DARAButton.h"

class CDARARibbonColorButton;

class CDARAColorButton : public CDARAButton {
    DECLARE_DYNCREATE(CDARAColorButton)
public:
    CDARAColorButton() = default;
    ~CDARAColorButton() override;

    // The colour shown; -1 is automatic (m_ColorAutomatic is shown).
    COLORREF GetColor() const { return m_Color; }
    void SetColor(COLORREF color);
    // The gallery whose popup the button opens; it is told that this button
    // hosts it. Not owned.
    void SetColorGallery(CDARARibbonColorButton* pGallery);
    CDARARibbonColorButton* GetColorGallery() const { return m_pGallery; }
    // A palette of the given one's entries, or of the system palette's 256.
    void RebuildPalette(CPalette* pPalette);
    CPalette* GetPalette() const { return m_pPalette; }

    COLORREF m_ColorAutomatic = 0;

    void OnDraw(CDC* pDC, const CRect& rect, UINT uiState) override;

protected:
    // Opens the colour popup: the hosted gallery's palette.
    virtual void OnShowColorPopup();

    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnSysColorChange();
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_Color = (COLORREF)-1;
    CDARARibbonColorButton* m_pGallery = nullptr;
    CPalette* m_pPalette = nullptr;
};
