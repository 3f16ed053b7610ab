#include "BarTestKit.h"
#include "DemoFrame.h"

namespace {

void RenderInto(HWND root, HWND hwnd, HDC dc)
{
    RECT rect;
    ::GetClientRect(hwnd, &rect);
    POINT origin{0, 0};
    ::MapWindowPoints(hwnd, root, &origin, 1);
    int saved = ::SaveDC(dc);
    ::SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    ::IntersectClipRect(dc, 0, 0, rect.right, rect.bottom);
    ::SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    ::RestoreDC(dc, saved);
    // Children bottom of the z-order first, so that the top ones end up on top.
    HWND child = ::GetWindow(hwnd, GW_CHILD);
    HWND last = child ? ::GetWindow(child, GW_HWNDLAST) : nullptr;
    for (HWND c = last; c; c = ::GetWindow(c, GW_HWNDPREV))
        if (::GetWindowLongPtrW(c, GWL_STYLE) & WS_VISIBLE)  // the frame itself need not show
            RenderInto(root, c, dc);
}

}  // namespace

void RenderWindowTree(HWND root, uitest::DibCanvas& canvas)
{
    RenderInto(root, root, canvas.Dc());
    ::GdiFlush();
}

CDemoFrame::CDemoFrame(CRect rect, bool owned) : m_owned(owned)
{
    Create(nullptr, L"Command bars", WS_OVERLAPPEDWINDOW, rect);
    // The status bar first, as both programs make it: the frame lays its bars
    // out in that order, so it is the bottom row across the whole width.
    statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR);
    statusBar.SetIndicators(kIndicators, 4);
    m_pCommandBars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBarsEx)->CreateObject());
    m_pCommandBars->SetSite(this);
    m_pCommandBars->CreateDockBars();
    menuBar = m_pCommandBars->SetMenu(L"Menu Bar", 128);
    m_pCommandBars->customizable = FALSE;
    toolBar = m_pCommandBars->AddToolBar(L"Standard", TKPBAR_TOP);
    if (toolBar)
        toolBar->BarID = 215;
    statusBar.SetPaneText(0, L"Ready");
    RecalcLayout();
}

CDemoFrame::~CDemoFrame()
{
    m_owned = false;
    if (m_hWnd)
        DestroyWindow();
}

void CDemoFrame::PostNcDestroy()
{
    if (m_owned)
        CTKPFrameWnd::PostNcDestroy();
}
