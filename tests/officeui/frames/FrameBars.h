// Toolbar-like bars of a fixed size for the frame tests.
#pragma once

#include "DockingFixture.h"
#include "officeui/frames/DARADockBar.h"
#include "officeui/frames/DARADockBarRow.h"

#include <initializer_list>
#include <vector>

namespace frametest {

using docktest::SizedBar;

class FrameBarsTest : public docktest::DockingFrameTest {
protected:
    SizedBar* MakeBar(UINT id, CSize size, CSize minimum = CSize(0, 0))
    {
        return MakeBarOf<SizedBar>(id, size, minimum);
    }
    // The same for a bar class of the test's own, made from its size.
    template <class Bar>
    Bar* MakeBarOf(UINT id, CSize size, CSize minimum = CSize(0, 0))
    {
        auto* bar = new Bar(size);
        bars.emplace_back(bar);
        EXPECT_TRUE(bar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(CPoint(0, 0), size), frame, id,
                                DARA_CBRS_FULL));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        bar->SetMinSize(minimum);
        return bar;
    }
    CDARADockBar* Top() { return Manager()->DockBarOfSide(CBRS_ALIGN_TOP); }
    CDARADockBar* Left() { return Manager()->DockBarOfSide(CBRS_ALIGN_LEFT); }
    CDARADockBar* DockBarOfId(UINT nDockBarId)
    {
        for (DWORD side : {CBRS_ALIGN_TOP, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_BOTTOM})
            if (CDARADockBar* dock = Manager()->DockBarOfSide(side))
                if (static_cast<UINT>(dock->GetDlgCtrlID()) == nDockBarId)
                    return dock;
        return nullptr;
    }
    // Docks the bar to a side (the top by default) with its top-left corner
    // at a client point: as an application does, the rectangle is given in
    // the dock bar's client coordinates and is the bar's recent docked
    // rectangle first.
    void DockAt(SizedBar* bar, int x, int y, UINT nDockBarId = AFX_IDW_DOCKBAR_TOP)
    {
        frame->RecalcLayout();
        CRect rect(Screen(x, y), bar->m_size);
        if (CDARADockBar* dock = DockBarOfId(nDockBarId))
            dock->ScreenToClient(&rect);
        bar->GetRecentDockInfo().RecentRect(TRUE) = rect;
        Manager()->DockControlBar(bar, nDockBarId, &rect);
        frame->RecalcLayout();
    }
    // A drag with the mouse through the bar's own messages: pressed 10
    // pixels into the bar, moved by each step in turn, then let go.
    void PressOn(SizedBar* bar)
    {
        bar->SetDockingMode(DT_IMMEDIATE);
        CRect window;
        bar->GetWindowRect(&window);
        m_grab = window.TopLeft() + CSize(10, 10);
        docktest::SetCursor(m_grab.x, m_grab.y);
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    }
    void MoveMouseBy(SizedBar* bar, int dx, int dy)
    {
        m_grab.Offset(dx, dy);
        docktest::SetCursor(m_grab.x, m_grab.y);
        CPoint client = m_grab;
        bar->ScreenToClient(&client);
        bar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    }
    void Release(SizedBar* bar)
    {
        CPoint client = m_grab;
        bar->ScreenToClient(&client);
        bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    }
    CPoint m_grab;
    // Bars docked one after another into the first row of the top dock
    // bar, each at its left edge (the first at the row's start).
    struct RowBar {
        UINT id;
        CSize size;
        CSize minimum;
        int left;
    };
    std::vector<SizedBar*> DockRow(std::initializer_list<RowBar> specs)
    {
        std::vector<SizedBar*> made;
        for (const RowBar& spec : specs) {
            made.push_back(MakeBar(spec.id, spec.size, spec.minimum));
            if (made.size() == 1)
                Manager()->DockControlBar(made.back(), AFX_IDW_DOCKBAR_TOP);
            else
                DockAt(made.back(), spec.left, 0);
        }
        frame->RecalcLayout();
        return made;
    }
    // A 200 x 26 bar in the first row of the top dock bar, a 100 x 20 bar
    // in the second.
    void DockTwoRows(SizedBar*& first, SizedBar*& second)
    {
        first = MakeBar(101, CSize(200, 26));
        second = MakeBar(102, CSize(100, 20));
        Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
        Manager()->DockControlBar(second, AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
    }
    // Gives the frame's client area a new width, keeping its height.
    void SetClientWidth(int width)
    {
        CRect client, window;
        frame->GetClientRect(&client);
        frame->GetWindowRect(&window);
        frame->SetWindowPos(nullptr, 0, 0, window.Width() + width - client.Width(), window.Height(),
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

}  // namespace frametest
