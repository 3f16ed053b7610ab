/*
 * Keeps a bar's last docked place and last floating place apart, in two records of the same type
 * plus frame, slider and side details. Recording picks the record from where the bar is now:
 * inside a mini frame the floating one is written, on a slider the docked one. Containers in a
 * record are reference counted when they come in through RecordPlace or Assign, while operator=
 * copies the bare pointers. Rectangles are taken in screen coordinates and then turned into client
 * coordinates of the mini frame or dock site.
 */
#include "officeui/docking/DARARecentDockInfo.h"

#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARAMiniFrameWnd.h"

namespace {

// Empties the target before reading the source, so the two must be different lists.
void CopyList(CList<DWORD_PTR, DWORD_PTR>& to, const CList<DWORD_PTR, DWORD_PTR>& from)
{
    to.RemoveAll();
    for (POSITION pos = from.GetHeadPosition(); pos;)
        to.AddTail(from.GetNext(pos));
}

// Takes the pointer by reference and nulls it, so releasing the same slot twice drops one
// reference.
void Release(CDARABarContainer*& container)
{
    if (container)
        container->Release();
    container = nullptr;
}

}  // namespace

CDARARecentContainerInfo::CDARARecentContainerInfo() = default;

CDARARecentContainerInfo::~CDARARecentContainerInfo()
{
    m_lstRecentListOfBars.RemoveAll();
}

void CDARARecentContainerInfo::ReleaseContainers()
{
    Release(m_pRecentBarContainer);
    Release(m_pRecentContainerOfTabWnd);
}

// A plain pane fills m_pRecentBarContainer; with pTabbedBar the container goes to the tab slot,
// and side and percent come from the tabbed bar.
void CDARARecentContainerInfo::RecordPlace(CDARABarContainer* pContainer, CDARADockingControlBar* pBar,
                                           CDARADockingControlBar* pTabbedBar)
{
    // The new reference is taken before the old ones are dropped: if the same container is
    // recorded again, its count never touches zero in between. Without a container the recorded
    // side stays as it was.
    if (pContainer) {
        pContainer->AddRef();
        m_bIsRecentLeftBar = pContainer->IsLeftBar(pTabbedBar ? pTabbedBar : pBar);
    }
    // Empties both slots, so after a record at most one of them is set.
    ReleaseContainers();
    if (pBar && pBar->GetSafeHwnd())
        pBar->GetWindowRect(&m_rectRecentDockedRect);
    if (pTabbedBar) {
        m_pRecentContainerOfTabWnd = pContainer;
        m_nRecentPercent = pTabbedBar->m_nLastPercent;
    } else {
        m_pRecentBarContainer = pContainer;
        if (pBar)
            m_nRecentPercent = pBar->m_nLastPercent;
    }
}

void CDARARecentContainerInfo::Assign(const CDARARecentContainerInfo& other)
{
    // References are added first for the same reason as in RecordPlace: both records may hold the
    // same container.
    if (other.m_pRecentBarContainer)
        other.m_pRecentBarContainer->AddRef();
    if (other.m_pRecentContainerOfTabWnd)
        other.m_pRecentContainerOfTabWnd->AddRef();
    ReleaseContainers();
    m_pRecentBarContainer = other.m_pRecentBarContainer;
    m_rectRecentDockedRect = other.m_rectRecentDockedRect;
    m_nRecentPercent = other.m_nRecentPercent;
    m_pRecentContainerOfTabWnd = other.m_pRecentContainerOfTabWnd;
    CopyList(m_lstRecentListOfBars, other.m_lstRecentListOfBars);
}

CDARARecentContainerInfo& CDARARecentContainerInfo::operator=(const CDARARecentContainerInfo& other)
{
    if (this == &other)
        return *this;
    m_pRecentBarContainer = other.m_pRecentBarContainer;
    m_rectRecentDockedRect = other.m_rectRecentDockedRect;
    m_nRecentPercent = other.m_nRecentPercent;
    m_bIsRecentLeftBar = other.m_bIsRecentLeftBar;
    m_pRecentContainerOfTabWnd = other.m_pRecentContainerOfTabWnd;
    CopyList(m_lstRecentListOfBars, other.m_lstRecentListOfBars);
    return *this;
}

CDARARecentDockInfo::CDARARecentDockInfo(CDARAControlBar* pBar) : m_pBar(pBar) {}

// The slider looked up is that of the tabbed bar when there is one, since the pane joins that
// bar's group. A mini frame is tested first and wins over a slider.
void CDARARecentDockInfo::RecordPlace(CDARABarContainer* pContainer, CDARADockingControlBar* pTabbedBar)
{
    auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, m_pBar);
    CDARADockingControlBar* sliderOwner = pTabbedBar ? pTabbedBar : pane;
    CDARASlider* slider = sliderOwner ? sliderOwner->GetDefaultSlider() : nullptr;
    CDARAMiniFrameWnd* mini = m_pBar ? m_pBar->GetParentMiniFrame(TRUE) : nullptr;

    if (mini) {
        m_recentMiniFrameInfo.RecordPlace(pContainer, pane, pTabbedBar);
        // RecordPlace stored the window rectangle in screen coordinates; this makes it relative to
        // the mini frame, whose own screen place is kept separately.
        mini->ScreenToClient(&m_recentMiniFrameInfo.m_rectRecentDockedRect);
        mini->GetWindowRect(&m_rectRecentFloatingRect);
        // The frame recorded before may now be empty.
        if (m_hRecentMiniFrame && ::IsWindow(m_hRecentMiniFrame))
            ::PostMessageW(m_hRecentMiniFrame, DARAMessages().m_uiCheckEmptyMiniFrame, 0, 0);
        m_hRecentMiniFrame = mini->GetSafeHwnd();
    } else if (slider) {
        m_recentSliderInfo.RecordPlace(pContainer, pane, pTabbedBar);
        if (CFrameWnd* site = m_pBar->GetDockSite())
            site->ScreenToClient(&m_recentSliderInfo.m_rectRecentDockedRect);
        m_hRecentDefaultSlider = slider->GetSafeHwnd();
        m_dwRecentAlignmentToFrame = slider->GetCurrentAlignment();
    } else {
        // Neither floating nor on a slider: passing a null container releases the floating
        // record's containers, while its rectangle and percent still follow the pane.
        m_hRecentMiniFrame = nullptr;
        m_recentMiniFrameInfo.RecordPlace(nullptr, pane, pTabbedBar);
    }
}

// Copies one half and leaves the other alone: with bDocked TRUE the floating rectangle, mini frame
// and floating record keep their values.
void CDARARecentDockInfo::Assign(BOOL bDocked, const CDARARecentDockInfo& other)
{
    if (bDocked) {
        m_dwRecentAlignmentToFrame = other.m_dwRecentAlignmentToFrame;
        m_hRecentDefaultSlider = other.m_hRecentDefaultSlider;
        m_recentSliderInfo.Assign(other.m_recentSliderInfo);
    } else {
        m_rectRecentFloatingRect = other.m_rectRecentFloatingRect;
        m_hRecentMiniFrame = other.m_hRecentMiniFrame;
        m_recentMiniFrameInfo.Assign(other.m_recentMiniFrameInfo);
    }
}

// Copies both halves, but not m_pBar, so the record stays tied to its own bar.
CDARARecentDockInfo& CDARARecentDockInfo::operator=(const CDARARecentDockInfo& other)
{
    if (this == &other)
        return *this;
    m_rectRecentFloatingRect = other.m_rectRecentFloatingRect;
    m_dwRecentAlignmentToFrame = other.m_dwRecentAlignmentToFrame;
    m_nRecentRowIndex = other.m_nRecentRowIndex;
    m_pRecentDockBar = other.m_pRecentDockBar;
    m_pRecentDockBarRow = other.m_pRecentDockBarRow;
    m_nSpare = other.m_nSpare;
    m_hRecentDefaultSlider = other.m_hRecentDefaultSlider;
    m_hRecentMiniFrame = other.m_hRecentMiniFrame;
    m_recentSliderInfo = other.m_recentSliderInfo;
    m_recentMiniFrameInfo = other.m_recentMiniFrameInfo;
    return *this;
}

void CDARARecentDockInfo::SetRecentSiblings(BOOL bDocked, const CList<DWORD_PTR, DWORD_PTR>& list)
{
    CopyList(Record(bDocked).m_lstRecentListOfBars, list);
}

CDARASlider* CDARARecentDockInfo::RecentSlider() const
{
    // The handle is looked up in the permanent map, so a slider whose window is gone gives null
    // instead of a stale pointer.
    return DYNAMIC_DOWNCAST(CDARASlider, CWnd::FromHandlePermanent(m_hRecentDefaultSlider));
}
