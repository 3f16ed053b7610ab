/*
 * Puts a ribbon gallery behind a toolbar button. The gallery is a member of the button and sits in
 * no ribbon panel, so it is tied here to the ribbon bar of a frame. That happens at construction
 * if a frame can be found, and otherwise when the drop-down opens. CreatePopupMenu then brings the
 * gallery up to date and builds a ribbon popup around it.
 */
#include "officeui/ribbon/DARARibbonPaletteMenuButton.h"

#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

IMPLEMENT_SERIAL(CDARARibbonPaletteMenuButton, CDARAToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

CDARARibbonPaletteMenuButton::CDARARibbonPaletteMenuButton() { InitPalette(); }

CDARARibbonPaletteMenuButton::CDARARibbonPaletteMenuButton(UINT uiID, int iImage, LPCTSTR lpszText,
                                                           UINT uiImagesPaletteResID, int nIconWidth)
    : CDARAToolbarMenuButton(uiID, nullptr, iImage, lpszText),
      m_paletteButton(uiID, lpszText, -1, -1, uiImagesPaletteResID, nIconWidth)
{
    InitPalette();
}

CDARARibbonPaletteMenuButton::CDARARibbonPaletteMenuButton(UINT uiID, int iImage, LPCTSTR lpszText, CSize sizeIcon,
                                                           int nIconsNum, BOOL bDefaultButtonStyle)
    : CDARAToolbarMenuButton(uiID, nullptr, iImage, lpszText),
      m_paletteButton(uiID, lpszText, -1, -1, sizeIcon, nIconsNum, bDefaultButtonStyle)
{
    InitPalette();
}

// Runs from the constructors, before the button has a window, so there is none to pass. The bar
// found can be null, and CreatePopupMenu then looks again with the parent window.
void CDARARibbonPaletteMenuButton::InitPalette()
{
    // The whole button opens the gallery; the gallery never lays itself
    // out inline on a toolbar.
    m_bMenuOnly = TRUE;
    m_paletteButton.SetButtonMode(TRUE);
    m_paletteButton.SetParentRibbonBar(FindFrameRibbonBar(nullptr));
}

// Tries the override frame, the top-level frame of the given window and the main window, in that
// order. A frame without a window handle counts as none. The result is null when no candidate has
// a window.
CDARARibbonBar* CDARARibbonPaletteMenuButton::FindFrameRibbonBar(CWnd* pWndInFrame)
{
    CWnd* frame = CDARAFrameImpl::GetTopLevelFrameOverride();
    if ((!frame || !frame->GetSafeHwnd()) && pWndInFrame && pWndInFrame->GetSafeHwnd())
        frame = DARAGlobals().GetTopLevelFrame(pWndInFrame);
    if (!frame || !frame->GetSafeHwnd())
        frame = AfxGetMainWnd();
    return frame && frame->GetSafeHwnd() ? CDARAFrameImpl::GetFrameRibbonBar(frame) : nullptr;
}

CDARAPopupMenu* CDARARibbonPaletteMenuButton::CreatePopupMenu()
{
    CDARARibbonPaletteButton& palette = m_paletteButton;
    // A button made before its frame had a ribbon finds it now.
    if (!palette.GetTopLevelRibbonBar())
        palette.SetParentRibbonBar(FindFrameRibbonBar(m_pWndParent));
    // Copied at each opening, so a change of the button's m_nID reaches the gallery.
    palette.SetID(m_nID);
    // The qualified name runs the base class's version and not an override in the gallery.
    palette.CDARABaseRibbonElement::OnShowPopupMenu();
    // Leaves before the popup is allocated, so there is nothing to free.
    if (palette.m_nIcons <= 0)
        return nullptr;
    palette.UpdateSmallIcons();
    palette.CreateIcons();
    // Nothing chosen yet shows no icon as chosen, and says so in the map.
    palette.SelectItem(CDARARibbonPaletteButton::GetSelectedItem(palette.SelectionKey()));
    palette.SetParentRibbonBar(palette.GetTopLevelRibbonBar());
    // The popup gets the address of the member, not a copy, so the button must outlive the popup's
    // use of it.
    auto* popup = new CDARARibbonPanelMenu(&palette);
    CDARARibbonPanelMenuBar* bar = popup->GetRibbonMenuBar();
    bar->m_bHasContextMenu = FALSE;
    bar->SetPreferredSize(palette.GetMenuPreferredSize());
    return popup;
}

void CDARARibbonPaletteMenuButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarMenuButton::CopyFrom(src);
    // A source of another class leaves the gallery as it was.
    if (const auto* other = DYNAMIC_DOWNCAST(CDARARibbonPaletteMenuButton, const_cast<CDARAToolbarButton*>(&src)))
        m_paletteButton.CopyFrom(other->m_paletteButton);
}
