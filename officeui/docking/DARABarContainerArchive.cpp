// A node's archive read back into a live tree: the tab groups and sliders
// it names are made again as it is read; the panes it names by id are
// bound afterwards by the group (SetBarById), a tab group's tabs by the
// ids each part recorded.
#include "officeui/docking/DARABarContainer.h"

#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARATabbedBar.h"

#include <algorithm>
#include <memory>

namespace {

[[noreturn]] void Unreadable()
{
    AfxThrowArchiveException(CArchiveException::genericException);
}

// The control-bar style a tab group made from an archive gets.
const DWORD kLoadedTabGroupBarStyle = 15;

// One part: its id, and for a tab group (-1) the ids of its tabs and the
// tabbed bar made again in the dock site. Null for a part naming a pane
// by id (or nothing, 0), and for a tab group whose window could not be
// made: its tab ids are then dropped, its bytes read all the same.
CDARADockingControlBar* ReadArchivedPart(CArchive& ar, CWnd* pDockSite, int& nId, std::vector<int>& tabIds)
{
    tabIds.clear();
    ar >> nId;
    if (nId != -1) {
        if (nId < 0)
            Unreadable();
        return nullptr;
    }
    CDARABarContainer::ReadTabIdList(ar, tabIds);
    std::unique_ptr<CObject> object = DARAReadArchivedObject(ar, RUNTIME_CLASS(CDARABaseTabbedBar));
    auto* tabbed = static_cast<CDARABaseTabbedBar*>(object.get());
    DWORD style = 0;
    ar >> style;
    const CRect rect = tabbed->m_rectSavedDockedRect;
    // Making the window records its place as both recent places; the
    // archive's are the ones kept.
    const CRect floating = tabbed->m_recentDockInfo.m_rectRecentFloatingRect;
    const CRect docked = tabbed->m_recentDockInfo.RecentRect(TRUE);
    // So does its side: the window style read carries one of its own.
    const DWORD side = tabbed->GetCurrentAlignment();
    if (pDockSite && pDockSite->GetSafeHwnd() &&
        tabbed->Create(L"", pDockSite, rect, TRUE, static_cast<UINT>(-1), style, tabbed->GetControlBarStyle(),
                       kLoadedTabGroupBarStyle)) {
        // Its window owns it from here.
        object.release();
        tabbed->m_recentDockInfo.m_rectRecentFloatingRect = floating;
        tabbed->m_recentDockInfo.RecentRect(TRUE) = docked;
        if (side)
            tabbed->SetCurrentAlignment(side);
        tabbed->ArchiveTabWindow(ar);
        return tabbed;
    }
    tabIds.clear();
    CDARATabWnd unread;
    unread.Serialize(ar);
    return nullptr;
}

}  // namespace

void CDARABarContainer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteArchive(ar);
        return;
    }
    // Read into an empty node only: the parts of a live tree are not
    // dropped on the floor.
    if (m_pBarLeft || m_pBarRight || m_pLeftChild || m_pRightChild || m_pSlider)
        Unreadable();
    CWnd* site = m_pManager ? m_pManager->DockSite() : nullptr;
    m_pBarLeft = ReadArchivedPart(ar, site, m_nLeftBarId, m_lstLeftTabIds);
    m_pBarRight = ReadArchivedPart(ar, site, m_nRightBarId, m_lstRightTabIds);
    ar >> m_nSliderId;
    if (m_nSliderId != 0) {
        CDARASlider* slider = CDARASlider::ReadNew(ar, FALSE, site);
        m_pSlider = slider;
        m_bSavedStacked = slider->IsHorizontal();
        // Sliders made later take ids after the ones read back.
        if (slider->m_nSliderID >= CDARABarContainerManager::s_nNextSliderID)
            CDARABarContainerManager::s_nNextSliderID = slider->m_nSliderID + 1;
        if (m_pManager)
            m_pManager->AdoptSlider(slider);
    }
    for (BOOL left : {TRUE, FALSE}) {
        int present = 0;
        ar >> present;
        if (present != 0 && present != 1)
            Unreadable();
        if (!present)
            continue;
        CDARABarContainer* child = m_pManager ? m_pManager->NewContainer(nullptr, nullptr, nullptr)
                                              : new CDARABarContainer(m_pManager, nullptr, nullptr, nullptr);
        SetChild(child, left);
        child->Serialize(ar);
    }
}

const std::vector<int>* CDARABarContainer::TabIdsOf(const CDARADockingControlBar* pBar) const
{
    if (!pBar)
        return nullptr;
    if (pBar == m_pBarLeft)
        return &m_lstLeftTabIds;
    if (pBar == m_pBarRight)
        return &m_lstRightTabIds;
    return nullptr;
}

CDARADockingControlBar* CDARABarContainer::FindBarByTabId(int nId) const
{
    auto holds = [nId](const std::vector<int>& ids) { return std::find(ids.begin(), ids.end(), nId) != ids.end(); };
    if (m_pBarLeft && holds(m_lstLeftTabIds))
        return m_pBarLeft;
    if (m_pBarRight && holds(m_lstRightTabIds))
        return m_pBarRight;
    CDARADockingControlBar* found = m_pLeftChild ? m_pLeftChild->FindBarByTabId(nId) : nullptr;
    if (!found && m_pRightChild)
        found = m_pRightChild->FindBarByTabId(nId);
    return found;
}

CDARADockingControlBar* CDARABarContainer::FindBarWithId(int nId) const
{
    auto named = [nId](CDARADockingControlBar* pBar, const std::vector<int>& tabIds) {
        if (!pBar)
            return false;
        if (pBar->GetSafeHwnd() && pBar->GetDlgCtrlID() == nId)
            return true;
        return std::find(tabIds.begin(), tabIds.end(), nId) != tabIds.end();
    };
    if (named(m_pBarLeft, m_lstLeftTabIds))
        return m_pBarLeft;
    if (named(m_pBarRight, m_lstRightTabIds))
        return m_pBarRight;
    CDARADockingControlBar* found = m_pLeftChild ? m_pLeftChild->FindBarWithId(nId) : nullptr;
    if (!found && m_pRightChild)
        found = m_pRightChild->FindBarWithId(nId);
    return found;
}

BOOL CDARABarContainer::SetBarById(int nId, CDARADockingControlBar* pBar)
{
    if (nId > 0) {
        if (m_nLeftBarId == nId && !m_pBarLeft && !m_pLeftChild) {
            m_pBarLeft = pBar;
            return TRUE;
        }
        if (m_nRightBarId == nId && !m_pBarRight && !m_pRightChild) {
            m_pBarRight = pBar;
            return TRUE;
        }
    }
    return (m_pLeftChild && m_pLeftChild->SetBarById(nId, pBar)) ||
           (m_pRightChild && m_pRightChild->SetBarById(nId, pBar));
}

void CDARABarContainer::PlaceBySliders(const CRect& region)
{
    CRect first = region, second = region;
    const bool both = (m_pBarLeft || m_pLeftChild) && (m_pBarRight || m_pRightChild);
    if (both && m_pSlider && m_pSlider->GetSafeHwnd()) {
        CRect slider;
        WindowRectInParent(m_pSlider, slider);
        if (m_pSlider->IsHorizontal()) {
            first.bottom = std::clamp<LONG>(slider.top, region.top, region.bottom);
            second.top = std::clamp<LONG>(slider.bottom, first.bottom, region.bottom);
        } else {
            first.right = std::clamp<LONG>(slider.left, region.left, region.right);
            second.left = std::clamp<LONG>(slider.right, first.right, region.right);
        }
    }
    auto place = [](CDARADockingControlBar* pBar, CDARABarContainer* pChild, const CRect& rect) {
        if (pBar && pBar->GetSafeHwnd())
            pBar->CWnd::SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
        else if (pChild)
            pChild->PlaceBySliders(rect);
    };
    place(m_pBarLeft, m_pLeftChild, first);
    place(m_pBarRight, m_pRightChild, second);
}
