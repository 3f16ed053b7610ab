// A toolbar or menu button whose drop-down is a ribbon gallery: the icons
// open in a ribbon popup under the button, and a pick runs the gallery's
// command through the frame's ribbon bar.
#pragma once

#include "officeui/ribbon/DARARibbonGallery.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

class CDARARibbonPaletteMenuButton : public CDARAToolbarMenuButton {
    DECLARE_SERIAL(CDARARibbonPaletteMenuButton)
public:
    CDARARibbonPaletteMenuButton();
    // The icons are the images of a strip resource, each nIconWidth wide.
    CDARARibbonPaletteMenuButton(UINT uiID, int iImage, LPCTSTR lpszText, UINT uiImagesPaletteResID, int nIconWidth);
    // nIconsNum owner-drawn icons of the given size (a subclass of the
    // gallery draws them: give it through the gallery's own copy).
    CDARARibbonPaletteMenuButton(UINT uiID, int iImage, LPCTSTR lpszText, CSize sizeIcon, int nIconsNum,
                                 BOOL bDefaultButtonStyle = TRUE);

    CDARAPopupMenu* CreatePopupMenu() override;
    // The gallery is the menu: there are no menu items to make.
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }
    void CopyFrom(const CDARAToolbarButton& src) override;

    CDARARibbonPaletteButton& GetPalette() { return m_paletteButton; }
    // The ribbon bar of the frame that receives the gallery's commands:
    // the frame commands go to, else the application's main frame.
    static CDARARibbonBar* FindFrameRibbonBar(CWnd* pWndInFrame);

    CDARARibbonPaletteButton m_paletteButton;

private:
    void InitPalette();
};
