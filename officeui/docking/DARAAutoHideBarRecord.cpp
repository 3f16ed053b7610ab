/*
 * Moves the state of one pinned pane between a live bar and an archive. RecordBar fills the fields
 * from the bar, and Serialize writes them or reads them back in the same fixed order, which must
 * change on both sides together.
 */
#include "officeui/docking/DARAAutoHideBarRecord.h"

#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADockingControlBar.h"

void CDARAAutoHideBarRecord::RecordBar(CDARADockingControlBar* pBar)
{
    m_pBar = pBar;
    m_nBarID = pBar->GetDlgCtrlID();
    m_dwAlignment = pBar->GetCurrentAlignment();
    m_bVisible = pBar->IsHideInAutoHideMode() ? pBar->IsWindowVisible() : TRUE;
    m_lstSiblingIds.clear();
    pBar->GetWindowRect(&m_rectBar);
    if (m_rectBar.IsRectEmpty())
        m_rectBar = pBar->m_rectRestored;
    // A bar without a strip is recorded as a group of one: first, last and on top.
    m_nToolbarFlags[0] = m_nToolbarFlags[1] = m_nToolbarFlags[2] = 1;
    if (const CDARAAutoHideToolBar* strip = pBar->m_pAutoHideBar) {
        m_nToolbarFlags[0] = strip->m_bBarFlag1 != FALSE;
        m_nToolbarFlags[1] = strip->m_bBarFlag2 != FALSE;
        m_nToolbarFlags[2] = strip->m_bBarFlag3 != FALSE;
    }
}

void CDARAAutoHideBarRecord::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nBarID << static_cast<int>(m_dwAlignment) << static_cast<int>(m_bVisible != FALSE);
        ar << static_cast<int>(m_lstSiblingIds.size());
        for (int id : m_lstSiblingIds)
            ar << id;
        ar << m_rectBar;
        for (int flag : m_nToolbarFlags)
            ar << flag;
        return;
    }
    auto corrupt = [] { AfxThrowArchiveException(CArchiveException::genericException); };
    int side = 0, visible = 0, count = 0;
    ar >> m_nBarID >> side >> visible >> count;
    // The count is checked before the loop, so a damaged archive cannot drive it on without bound.
    if (count < 0 || count > CDARADockManager::s_nMaxSavedItems)
        corrupt();
    m_lstSiblingIds.clear();
    for (int i = 0; i < count; ++i) {
        int id = -1;
        ar >> id;
        if (id != -1)
            m_lstSiblingIds.push_back(id);
    }
    ar >> m_rectBar >> m_nToolbarFlags[0] >> m_nToolbarFlags[1] >> m_nToolbarFlags[2];
    m_dwAlignment = static_cast<DWORD>(side);
    m_bVisible = visible != 0;
    // The side is judged last, when the fields are already overwritten, so a record whose reading
    // threw holds the rejected data.
    if (m_dwAlignment != CBRS_ALIGN_LEFT && m_dwAlignment != CBRS_ALIGN_RIGHT && m_dwAlignment != CBRS_ALIGN_TOP &&
        m_dwAlignment != CBRS_ALIGN_BOTTOM)
        corrupt();
}
