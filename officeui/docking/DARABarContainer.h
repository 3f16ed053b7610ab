// A node of the tree that divides a frame side among docking panes: up to
// two panes side by side, counted by the records that remember it. A
// container is freed as soon as its last reference goes.
#pragma once

#include "classlib/Afx.h"

class CDARADockingControlBar;

class CDARABarContainer : public CObject {
public:
    CDARABarContainer() = default;
    ~CDARABarContainer() override = default;

    void AddRef() { ++m_dwRefCount; }
    // Drops a reference; the container deletes itself at zero. Returns the
    // references left.
    DWORD Release();
    DWORD GetRefCount() const { return m_dwRefCount; }

    // Whether the bar is the first (left or top) one here.
    BOOL IsLeftBar(const CDARADockingControlBar* pBar) const { return pBar && pBar == m_pBarLeft; }
    void SetBars(CDARADockingControlBar* pLeft, CDARADockingControlBar* pRight)
    {
        m_pBarLeft = pLeft;
        m_pBarRight = pRight;
    }
    CDARADockingControlBar* GetLeftBar() const { return m_pBarLeft; }
    CDARADockingControlBar* GetRightBar() const { return m_pBarRight; }

    // Counts containers alive, so that tests can see nothing is kept.
    static int s_nAlive;

private:
    DWORD m_dwRefCount = 0;
    CDARADockingControlBar* m_pBarLeft = nullptr;
    CDARADockingControlBar* m_pBarRight = nullptr;
    struct AliveCounter {
        AliveCounter() { ++s_nAlive; }
        ~AliveCounter() { --s_nAlive; }
    } m_alive;
};
