/*
 * Builds a frame with a command bar collection, docks bars of given sizes in it and reports their
 * rectangles. The constructor makes the dock bars that Add, DockRect and ScreenAt index by side.
 * Add lays the frame out before it returns, so rectangles read after it already include the new
 * bar.
 */
#include "FixedBar.h"

IMPLEMENT_DYNCREATE(CFixedBar, CTKPToolBar)

CBarsHost::CBarsHost() : frame(WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480))
{
    bars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBars)->CreateObject());
    bars->SetSite(&frame);
    bars->CreateDockBars();
}

CBarsHost::~CBarsHost()
{
    frame.DestroyWindow();
    bars->InternalRelease();
}

CFixedBar* CBarsHost::Add(int side, int width, int height, int id, LPCRECT rect, DWORD flags, int minWidth)
{
    auto* bar = new CFixedBar(width, height, minWidth);
    bar->m_pCommandBars = bars;
    bar->SetFlags(flags);
    bar->BarID = id;
    bar->Position = side;
    if (!bars->DockBar(bar, bars->dockBars[side], rect)) {
        // A bar that could not be docked is never listed, so its reference is given up here.
        bar->InternalRelease();
        return nullptr;
    }
    bars->bars.push_back(bar);
    frame.RecalcLayout();
    return bar;
}

CRect CBarsHost::BarRect(CTKPToolBar* bar) const
{
    CRect rect;
    bar->GetWindowRect(&rect);
    if (bar->m_pDockBar)
        bar->m_pDockBar->ScreenToClient(&rect);
    return rect;
}

CRect CBarsHost::DockRect(int side) const
{
    CRect rect;
    bars->dockBars[side]->GetWindowRect(&rect);
    const_cast<CTestFrame&>(frame).ScreenToClient(&rect);
    return rect;
}

CRect CBarsHost::ScreenAt(int side, CRect client) const
{
    bars->dockBars[side]->ClientToScreen(&client);
    return client;
}
