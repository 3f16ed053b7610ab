// CDARAWnd::SetControlVisualMode: the look of a library dialog or property
// page that hosts the window.
#include "officeui/controls/DARADialog.h"
#include "officeui/controls/DARAPropertyPage.h"
#include "officeui/controls/DARAWnd.h"

void CDARAWnd::SetControlVisualMode(CWnd* pParentWnd)
{
    if (!pParentWnd || !pParentWnd->GetSafeHwnd())
        return;
    if (auto* dialog = DYNAMIC_DOWNCAST(CDARADialog, pParentWnd))
        m_bVisualManagerStyle = dialog->IsVisualManagerStyle();
    else if (auto* page = DYNAMIC_DOWNCAST(CDARAPropertyPage, pParentWnd))
        m_bVisualManagerStyle = page->IsVisualManagerStyle();
}
