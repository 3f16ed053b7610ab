// The floating frame of docked bars. It keeps the frame window it belongs
// to, which the library follows instead of the mini frame's parent.
#pragma once

#include "classlib/Afx.h"

class CDARAMiniFrameWnd : public CMiniFrameWnd {
    DECLARE_DYNCREATE(CDARAMiniFrameWnd)
public:
    CDARAMiniFrameWnd() = default;

    HWND GetOwnerFrameHandle() const { return m_hParentWnd; }
    void SetOwnerFrameHandle(HWND hwnd) { m_hParentWnd = hwnd; }
    // 0 floating, 1 and 2 the two docking states the border shows.
    virtual int GetDockingState() const { return m_nDockingState; }
    // Whether the mini frame holds a toolbar.
    virtual BOOL HoldsToolBar() const { return FALSE; }

    int m_nDockingState = 0;

protected:
    HWND m_hParentWnd = nullptr;
};
