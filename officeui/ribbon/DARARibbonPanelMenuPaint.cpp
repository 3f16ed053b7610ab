// The ribbon popup's frame, with what the panel it shows draws over it (the
// main panel puts the application button there).
#include "officeui/ribbon/DARARibbonPanelMenu.h"

void CDARARibbonPanelMenu::DrawMenu(CDC* pDC)
{
    CDARAPopupMenu::DrawMenu(pDC);
    if (CDARARibbonPanel* panel = m_wndRibbonBar.GetPanel())
        panel->OnDrawMenuBorder(pDC, &m_wndRibbonBar);
}
