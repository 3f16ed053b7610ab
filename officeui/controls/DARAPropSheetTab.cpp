/*
 * Keeps the tab window and the sheet's active page in step. A choice of tab goes through
 * SetActiveTab, which asks the sheet first, while ShowPageTab takes the sheet's own change and
 * skips that question. Both then lay the page over the tab window's page area.
 */
#include "officeui/controls/DARAPropSheetTab.h"

IMPLEMENT_DYNAMIC(CDARAPropSheetTab, CDARATabWnd)

BOOL CDARAPropSheetTab::SetActiveTab(int iTab)
{
    if (!m_pParent || !m_pParent->GetSafeHwnd())
        return CDARATabWnd::SetActiveTab(iTab);
    HCURSOR cursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    BOOL activated = TRUE;
    if (iTab != m_pParent->GetActiveIndex() && !m_pParent->SetActivePage(iTab))
        activated = FALSE;
    if (activated)
        activated = CDARATabWnd::SetActiveTab(iTab);
    if (activated)
        PlaceActivePage();
    ::SetCursor(cursor);
    return activated;
}

void CDARAPropSheetTab::ShowPageTab(int iTab)
{
    CDARATabWnd::SetActiveTab(iTab);
    EnsureVisible(iTab);
    PlaceActivePage();
}

void CDARAPropSheetTab::PlaceActivePage()
{
    CPropertyPage* page = m_pParent ? m_pParent->GetActivePage() : nullptr;
    if (!page || !page->GetSafeHwnd() || !GetSafeHwnd())
        return;
    CRect area = GetWndArea();
    // SetWindowPos wants the sheet's coordinates, because the page is a child of the sheet.
    MapWindowPoints(m_pParent, &area);
    page->SetWindowPos(&CWnd::wndTop, area.left, area.top, area.Width(), area.Height(), SWP_NOACTIVATE);
}
