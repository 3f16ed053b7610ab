// The base look of ribbon status-bar panes: the bar's own background shows
// through, and only a pane that is hot or pressed gets the button fill.
#include "officeui/foundation/DARAVisualManager.h"

#include "officeui/ribbon/DARARibbonButton.h"

COLORREF CDARAVisualManager::OnFillRibbonStatusBarPane(CDC* pDC, CDARARibbonStatusBar*, CDARARibbonButton* pPane)
{
    if (pPane && (pPane->IsHighlighted() || pPane->IsPressed()))
        return OnFillRibbonButton(pDC, pPane);
    return (COLORREF)-1;
}
