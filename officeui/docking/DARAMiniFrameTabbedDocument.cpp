// Floating panes becoming MDI tabbed documents: by the frame's own call, or
// by a drop on the central marker over the view of an MDI frame with tabs.
#include "officeui/docking/DARAMiniFrameWnd.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARASmartDocking.h"
#include "officeui/frames/DARAMDIFrameWnd.h"

void CDARAMiniFrameWnd::ConvertToTabbedDocument()
{
    auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, GetFirstVisibleBar());
    if (!pane)
        return;
    pane->ConvertToTabbedDocument(FALSE);
    PostMessage(DARAMessages().m_uiCheckEmptyMiniFrame, 0, 0);
}

void CDARAMultiMiniFrameWnd::ConvertToTabbedDocument()
{
    std::vector<CDARADockingControlBar*> panes;
    CollectBars(panes, TRUE);
    for (CDARADockingControlBar* pane : panes)
        pane->ConvertToTabbedDocument(FALSE);
    PostMessage(DARAMessages().m_uiCheckEmptyMiniFrame, 0, 0);
}

CDARAMDIFrameWnd* CDARAMiniFrameWnd::TabbedDocumentSite() const
{
    CDARADockManager* manager = GetDockManager();
    auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, manager ? manager->GetDockSite() : nullptr);
    return mdi && (mdi->AreMDITabs() || mdi->IsMDITabbedGroup()) ? mdi : nullptr;
}

BOOL CDARAMiniFrameWnd::OffersTabbedDocument(const CDARABaseControlBar* pBar) const
{
    CDARAMDIFrameWnd* mdi = TabbedDocumentSite();
    return mdi && mdi->AreTabbedDocumentsOn() && pBar && pBar->CanBeTabbedDocument();
}

BOOL CDARAMiniFrameWnd::DropAsTabbedDocument(CPoint cursor)
{
    CDARADockManager* manager = GetDockManager();
    CDARASmartDockingManager* sd = manager ? manager->GetActiveSmartDocking() : nullptr;
    if (!sd || sd->GetHighlightedMarker() != sdCMIDDLE || ::GetKeyState(VK_CONTROL) < 0 || !TabbedDocumentSite())
        return FALSE;
    // Over another frame or a pane the marker means joining it, not this.
    if (manager->MiniFrameAtPoint(cursor, this) ||
        manager->BarFromPoint(cursor, CDARADockManager::s_nDockSensitivity, true,
                              RUNTIME_CLASS(CDARADockingControlBar), TRUE, GetFirstControlBar()))
        return FALSE;
    m_dragFrameImpl.Reset();
    sd->Stop();
    ConvertToTabbedDocument();
    return TRUE;
}
