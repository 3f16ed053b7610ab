// The tabbed bars' share of the dock manager's saved layout: tabbed bars that
// cannot float (they stay where the program put them) keep their tab sets;
// the frame's own tabbed bars without tabs are left out of the layout.
#include "officeui/docking/DARADockManager.h"

#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARATabbedBar.h"

#include <algorithm>

void CDARADockManager::StoreTabbedBars(CArchive& ar)
{
    // A tabbed bar without tabs has no form in the layout: it leaves its
    // side first, and is not named anywhere.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, m_lstControlBars.GetNext(pos));
        if (bar && bar->GetSafeHwnd() && bar->TabCount() == 0 && bar->CanFloat() && bar->IsDocked())
            bar->UndockControlBar(TRUE);
    }
    std::vector<CDARABaseTabbedBar*> fixed;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, m_lstControlBars.GetNext(pos));
        if (bar && bar->GetSafeHwnd() && !bar->CanFloat() && bar->TabCount() > 0 && bar->GetDlgCtrlID() != -1)
            fixed.push_back(bar);
    }
    ar << static_cast<int>(fixed.size());
    for (CDARABaseTabbedBar* bar : fixed) {
        ar << bar->GetDlgCtrlID();
        bar->ArchiveTabWindow(ar);
    }
}

void CDARADockManager::ReadTabbedBars(CArchive& ar, std::vector<HWND>& loaded)
{
    int count = 0;
    ar >> count;
    if (count < 0 || count > s_nMaxSavedItems)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (int i = 0; i < count; ++i) {
        int id = -1;
        ar >> id;
        // Its tab set follows with no length: a bar the frame no longer has
        // leaves the rest unreadable, so the whole layout is refused.
        auto* bar = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, FindBarWithId(static_cast<UINT>(id), TRUE));
        if (!bar || !bar->TabWindow() ||
            std::find(loaded.begin(), loaded.end(), bar->GetSafeHwnd()) != loaded.end())
            AfxThrowArchiveException(CArchiveException::badIndex);
        bar->ArchiveTabWindow(ar);
        loaded.push_back(bar->GetSafeHwnd());
    }
}

void CDARADockManager::ApplyLoadedTabbedBars()
{
    for (HWND hwnd : m_loadedTabbedBars)
        if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, CWnd::FromHandlePermanent(hwnd)))
            if (::IsWindow(hwnd))
                bar->ApplySavedTabs(TRUE);
    m_loadedTabbedBars.clear();
}
