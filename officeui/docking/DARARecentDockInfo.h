// Where a control bar was last docked and where it last floated, so that a
// double click, a re-show or a restored layout can put it back.
#pragma once

#include "classlib/Afx.h"

class CDARABarContainer;
class CDARAControlBar;
class CDARADockingControlBar;
class CDARADockBar;
class CDARADockBarRow;
class CDARASlider;

// One remembered place (docked or floating).
class CDARARecentContainerInfo : public CObject {
public:
    CDARARecentContainerInfo();
    ~CDARARecentContainerInfo() override;
    CDARARecentContainerInfo(const CDARARecentContainerInfo&) = delete;

    // Takes a reference on the container and drops the ones held before.
    virtual void RecordPlace(CDARABarContainer* pContainer, CDARADockingControlBar* pBar,
                             CDARADockingControlBar* pTabbedBar);
    // Copies the other's place, counting references; keeps the own side.
    virtual void Assign(const CDARARecentContainerInfo& other);
    // Copies everything without counting references.
    CDARARecentContainerInfo& operator=(const CDARARecentContainerInfo& other);

    // Drops both container references.
    void ReleaseContainers();

    CDARABarContainer* m_pRecentBarContainer = nullptr;
    CRect m_rectRecentDockedRect = CRect(0, 0, 30, 30);
    int m_nRecentPercent = 50;
    BOOL m_bIsRecentLeftBar = TRUE;
    CList<DWORD_PTR, DWORD_PTR> m_lstRecentListOfBars;
    CDARABarContainer* m_pRecentContainerOfTabWnd = nullptr;
};

class CDARARecentDockInfo : public CObject {
public:
    explicit CDARARecentDockInfo(CDARAControlBar* pBar);
    ~CDARARecentDockInfo() override = default;
    CDARARecentDockInfo(const CDARARecentDockInfo&) = delete;

    virtual void RecordPlace(CDARABarContainer* pContainer, CDARADockingControlBar* pTabbedBar);
    virtual void Assign(BOOL bDocked, const CDARARecentDockInfo& other);
    CDARARecentDockInfo& operator=(const CDARARecentDockInfo& other);

    CDARABarContainer* RecentContainer(BOOL bDocked) const { return Record(bDocked).m_pRecentBarContainer; }
    CDARABarContainer* RecentTabContainer(BOOL bDocked) const { return Record(bDocked).m_pRecentContainerOfTabWnd; }
    CRect& RecentRect(BOOL bDocked) { return Record(bDocked).m_rectRecentDockedRect; }
    int RecentPercent(BOOL bDocked) const { return Record(bDocked).m_nRecentPercent; }
    BOOL RecentSide(BOOL bDocked) const { return Record(bDocked).m_bIsRecentLeftBar; }
    CList<DWORD_PTR, DWORD_PTR>& RecentSiblings(BOOL bDocked) { return Record(bDocked).m_lstRecentListOfBars; }
    void SetRecentSiblings(BOOL bDocked, const CList<DWORD_PTR, DWORD_PTR>& list);
    CDARASlider* RecentSlider() const;

    CRect m_rectRecentFloatingRect = CRect(10, 10, 110, 110);
    DWORD m_dwRecentAlignmentToFrame = CBRS_ALIGN_LEFT;
    int m_nRecentRowIndex = 0;
    CDARADockBar* m_pRecentDockBar = nullptr;
    CDARADockBarRow* m_pRecentDockBarRow = nullptr;
    int m_nSpare = -1;
    HWND m_hRecentDefaultSlider = nullptr;
    HWND m_hRecentMiniFrame = nullptr;
    CDARARecentContainerInfo m_recentSliderInfo;    // docked
    CDARARecentContainerInfo m_recentMiniFrameInfo;  // floating
    CDARAControlBar* m_pBar = nullptr;

private:
    CDARARecentContainerInfo& Record(BOOL bDocked) { return bDocked ? m_recentSliderInfo : m_recentMiniFrameInfo; }
    const CDARARecentContainerInfo& Record(BOOL bDocked) const
    {
        return bDocked ? m_recentSliderInfo : m_recentMiniFrameInfo;
    }
};
