// The ribbon popup's frame, with what the panel it shows draws over it (the
// main panel puts the application button there).
#include "officeui/ribbon/DARARibbonPanelMenu.h"

void CDARARibbonPanelMenu::DrawMenu(CDC* pDC)
{
    CDARAPopupMenu::DrawMenu(pDC);
    m_wndRibbonBar.OnDrawMenuBorder(pDC);
}

void CDARARibbonPanelMenuBar::OnDrawMenuBorder(CDC* pDC)
{
    if (m_pCategory)
        m_pCategory->OnDrawMenuBorder(pDC, this);
    else if (m_pPanel)
        m_pPanel->OnDrawMenuBorder(pDC, this);
}
