// The ribbon's colour chooser: a split button that shows the current colour
// as a bar under its image and opens a palette of colour boxes, with an
// optional automatic entry, an entry that opens the colour dialog and a
// group of document colours. Every copy of the button shows the same colour.
#pragma once

#include "officeui/ribbon/DARARibbonGallery.h"

class CDARARibbonColorButton;

// The automatic and the other-colours entries of the palette's popup.
class CDARARibbonColorMenuButton : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonColorMenuButton)
public:
    enum { TypeNone = 0, TypeAutomatic = 1, TypeOther = 2 };
    CDARARibbonColorMenuButton() = default;
    CDARARibbonColorMenuButton(LPCTSTR lpszLabel, BOOL bIsChecked, CDARARibbonColorButton* pOwner, int nType);

    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;

    CDARARibbonColorButton* m_pOwner = nullptr;
    int m_nButtonType = TypeNone;
};

class CDARARibbonColorButton : public CDARARibbonPaletteButton {
    DECLARE_DYNCREATE(CDARARibbonColorButton)
public:
    CDARARibbonColorButton();
    CDARARibbonColorButton(UINT nID, LPCTSTR lpszText, BOOL bSimpleButtonLook, int nSmallImageIndex,
                           int nLargeImageIndex, COLORREF color = (COLORREF)-1);
    ~CDARARibbonColorButton() override;

    void DrawImage(CDC* pDC, int nType, CRect rectImage) override;
    BOOL HasMenu() const override { return TRUE; }
    void OnShowPopupMenu() override;
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    int NotifyHighlightListItem(int nIndex) override;
    void OnClickPaletteIcon(CDARARibbonPaletteIcon* pIcon) override;
    CString GetIconToolTip(const CDARARibbonPaletteIcon* pIcon) const override;
    BOOL OnClickPaletteSubItem(CDARARibbonButton* pSubItem, CDARARibbonPanelMenuBar* pMenuBar) override;
    int GetGroupOffset() const override { return 2; }
    void OnDrawPaletteIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CDARARibbonPaletteIcon* pIcon,
                           COLORREF clrText) override;

    // Sets the colour of this button and of every copy; -1 is automatic.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_Color; }
    // The colour the bar shows: the automatic colour stands in for -1.
    COLORREF GetShownColor() const { return m_Color == (COLORREF)-1 ? m_ColorAutomatic : m_Color; }
    void SetColorBoxSize(int cx, int cy);
    // The palette's colours (the 20 of the stock default palette for null);
    // nothing changes while the owner set the colour groups.
    void SetPalette(CPalette* pPalette);
    // Main colours first, then the document colours; -1 outside both.
    COLORREF GetColorByIndex(int nIndex) const;
    // The automatic entry: label, tooltip and whether it stands on top.
    void EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable = TRUE,
                               LPCTSTR lpszToolTip = nullptr, BOOL bOnTop = TRUE, BOOL bDrawBorder = FALSE);
    void EnableOtherButton(LPCTSTR lpszLabel, LPCTSTR lpszToolTip = nullptr);
    void SetDocumentColors(LPCTSTR lpszLabel, const CArray<COLORREF, COLORREF>& arColors);
    // Draws one palette box (the automatic entry's with a null icon).
    void DrawPaletteBox(CDC* pDC, CRect rect, int nIconIndex, CDARARibbonPaletteIcon* pIcon);
    // The colour dialog of the other-colours entry; a test puts its own in.
    // Returns TRUE and the chosen colour when the user confirmed one.
    static BOOL (*s_pfnPickColor)(COLORREF colorInit, CWnd* pParent, COLORREF& colorChosen);

    COLORREF m_Color = (COLORREF)-1;
    COLORREF m_ColorHighlighted = (COLORREF)-1;
    COLORREF m_ColorAutomatic = 0;
    CArray<COLORREF, COLORREF> m_Colors;
    CArray<COLORREF, COLORREF> m_DocumentColors;
    BOOL m_bHasAutomaticButton = FALSE;
    BOOL m_bAutomaticButtonOnTop = TRUE;
    BOOL m_bAutomaticButtonBorder = FALSE;
    BOOL m_bHasOtherButton = FALSE;
    CString m_strAutomaticButtonLabel;
    CString m_strAutomaticButtonToolTip;
    CString m_strOtherButtonLabel;
    CString m_strOtherButtonToolTip;
    CString m_strDocumentColorsLabel;
    CDARARibbonColorMenuButton* m_pOtherButton = nullptr;
    CDARARibbonColorMenuButton* m_pAutomaticButton = nullptr;
    BOOL m_bHasColorGroups = FALSE;
    BOOL m_bSimpleButtonLook = FALSE;
    CSize m_sizeBox = CSize(22, 22);
    CArray<DWORD, DWORD> m_arColumnRanges;

protected:
    void CommonInit();
    // The icon size of the popup's boxes from the box size.
    void ApplyBoxSize();
};
