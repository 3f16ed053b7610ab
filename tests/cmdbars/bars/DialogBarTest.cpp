// The dialog bar: sizes for its client sizes, the edges that resize it,
// refused resizes and the child window's place.
#include "FixedBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/DialogBar.h"

#include <gtest/gtest.h>

namespace {

// A dialog bar docked at the top of the host, in the default theme with a
// caption 22 high.
CTKPDialogBar* DockedDialogBar(CBarsHost& host)
{
    auto* bar = new CTKPDialogBar;
    bar->m_pCommandBars = host.bars;
    bar->SetFlags(0x3F);
    if (!host.bars->DockBar(bar, host.bars->dockBars[0], nullptr)) {
        bar->InternalRelease();
        return nullptr;
    }
    host.bars->bars.push_back(bar);
    CTKPBarPaintManager* manager = CTKPBarPaintManager::CreateTheme(0);
    manager->RefreshMetrics();
    bar->SetPaintManager(manager);
    manager->InternalRelease();
    manager->m_nTextHeight = 16;
    return bar;
}

TEST(DialogBar, EdgeHitTesting)
{
    const CRect window(100, 100, 300, 250);  // shrunk by 3: (103, 103, 297, 247)
    struct Case {
        int position;
        BOOL stretched;
        CPoint point;
        LRESULT hit;
    } cases[] = {
        {TKPBAR_FLOATING, FALSE, {101, 101}, HTTOPLEFT},   {TKPBAR_FLOATING, FALSE, {298, 101}, HTTOPRIGHT},
        {TKPBAR_FLOATING, FALSE, {101, 248}, HTBOTTOMLEFT}, {TKPBAR_FLOATING, FALSE, {298, 249}, HTBOTTOMRIGHT},
        {TKPBAR_FLOATING, FALSE, {200, 101}, HTTOP},       {TKPBAR_FLOATING, FALSE, {200, 248}, HTBOTTOM},
        {TKPBAR_FLOATING, FALSE, {101, 200}, HTLEFT},      {TKPBAR_FLOATING, FALSE, {298, 200}, HTRIGHT},
        {TKPBAR_FLOATING, FALSE, {200, 200}, HTNOWHERE},   {TKPBAR_BOTTOM, FALSE, {200, 103}, HTTOP},
        {TKPBAR_BOTTOM, FALSE, {297, 200}, HTRIGHT},       {TKPBAR_BOTTOM, TRUE, {297, 200}, HTNOWHERE},
        {TKPBAR_TOP, FALSE, {200, 247}, HTBOTTOM},         {TKPBAR_TOP, TRUE, {297, 200}, HTNOWHERE},
        {TKPBAR_LEFT, FALSE, {200, 247}, HTBOTTOM},        {TKPBAR_LEFT, TRUE, {200, 247}, HTNOWHERE},
        {TKPBAR_LEFT, TRUE, {297, 200}, HTRIGHT},          {TKPBAR_POPUP, FALSE, {297, 200}, HTRIGHT},
        {TKPBAR_RIGHT, FALSE, {103, 200}, HTLEFT},         {TKPBAR_RIGHT, TRUE, {200, 248}, HTNOWHERE},
        {TKPBAR_RIGHT, FALSE, {200, 200}, HTNOWHERE},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(CTKPDialogBar::HitTestEdges(window, c.point, c.position, c.stretched), c.hit) << "case " << i;
    }
}

TEST(DialogBar, SizesFollowTheClientSizesAndTheCaption)
{
    CBarsHost host;
    CTKPDialogBar* bar = DockedDialogBar(host);
    ASSERT_NE(bar, nullptr);
    CSize size = bar->CalcSize(500, TKPLM_HORZ | TKPLM_HORZDOCK, 200, 200);
    EXPECT_EQ(size, CSize(206, 228));
    EXPECT_EQ(bar->captionBottom, 25);
    EXPECT_EQ(bar->CalcSize(150, TKPLM_HORZ | TKPLM_HORZDOCK, 200, 200).cx, 150);  // at most the length
    EXPECT_EQ(bar->CalcSize(500, TKPLM_STRETCH | TKPLM_HORZDOCK, 200, 200).cx, 500);
    bar->captionVisible = FALSE;
    EXPECT_EQ(bar->CalcSize(150, TKPLM_HORZ, 200, 200), CSize(206, 206));
    bar->captionVisible = TRUE;

    // Resizes below the minimum are refused; docked edges set one client size.
    bar->CalcSize(500, TKPLM_HORZ, 200, 200);
    bar->OnResize(CRect(0, 0, 49, 300), HTRIGHT);
    EXPECT_EQ(bar->dockedClientSize, CSize(200, 200));
    bar->OnResize(CRect(0, 0, 150, 300), HTRIGHT);
    EXPECT_EQ(bar->dockedClientSize, CSize(144, 200));
    bar->OnResize(CRect(0, 0, 150, 128), HTBOTTOM);
    EXPECT_EQ(bar->dockedClientSize, CSize(144, 100));
    host.bars->FloatBar(bar);
    bar->OnResize(CRect(10, 10, 90, 140), HTBOTTOMRIGHT);
    EXPECT_EQ(bar->floatingClientSize, CSize(74, 102));
    EXPECT_EQ(bar->dockedClientSize, CSize(144, 100));
}

TEST(DialogBar, ChildFillsTheClientAreaBelowTheCaption)
{
    CBarsHost host;
    auto* bar = new CTKPDialogBar;
    bar->m_pCommandBars = host.bars;
    bar->SetFlags(0x3F);
    ASSERT_TRUE(host.bars->DockBar(bar, host.bars->dockBars[0], nullptr));
    host.bars->bars.push_back(bar);
    host.Layout();
    HWND child = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, bar->GetSafeHwnd(), nullptr,
                                   nullptr, nullptr);
    bar->SetChildWindow(child);
    CRect client, placed;
    bar->GetClientRect(&client);
    ::GetWindowRect(child, &placed);
    bar->ScreenToClient(&placed);
    EXPECT_EQ(placed.left, 3);
    EXPECT_EQ(placed.top, 3 + bar->GetCaptionHeight());
    EXPECT_EQ(placed.right, client.right - 3);
    EXPECT_EQ(placed.bottom, client.bottom - 3);
    CRect window;
    bar->GetWindowRect(&window);
    EXPECT_EQ(bar->IsPointInBar(CPoint(window.left + 5, window.top + 5)), 1);
    EXPECT_EQ(bar->IsPointInBar(CPoint(window.left + 5, window.bottom - 2)), -2);
}

}  // namespace

namespace {

TEST(DialogBar, CaptionStripHoldsTheCloseButtonAndTheCaption)
{
    CBarsHost host;
    CTKPDialogBar* bar = DockedDialogBar(host);
    ASSERT_NE(bar, nullptr);
    bar->Title = L"Tasks";
    CTKPBarPaintManager* manager = bar->GetPaintManager();
    CClientDC dc(nullptr);
    const int gripper = manager->DrawDialogBarGripper(&dc, bar, FALSE).cx;

    bar->CalcSize(500, TKPLM_HORZ | TKPLM_HORZDOCK, 200, 200);  // 206 wide
    CTKPControl* close = bar->GetControls()->FindControl(TKP_ID_CLOSE_TOOLBAR);
    CTKPControl* caption = bar->GetControls()->FindControl(9399);
    ASSERT_NE(close, nullptr);
    ASSERT_NE(caption, nullptr);
    const int top = 3 + 22 / 2 - 8;
    EXPECT_EQ(close->GetRect(), CRect(206 - 3 - 16, top, 206 - 3, top + 16));
    EXPECT_EQ(close->HideFlags, 0u);
    EXPECT_EQ(caption->GetRect(), CRect(3 + gripper, top, 206 - 3 - 16, top + 16));
    EXPECT_EQ(caption->GetCaption(), CString(L"Tasks"));
    EXPECT_TRUE(close->m_bTemporary && caption->m_bTemporary);

    // A bar that cannot be closed has no visible close button; its caption
    // takes the room. A caption text of its own replaces the title.
    bar->Closeable = FALSE;
    bar->caption = L"Find";
    bar->CalcSize(500, TKPLM_HORZ | TKPLM_HORZDOCK, 200, 200);
    EXPECT_NE(close->HideFlags & TKPHIDE_GENERIC, 0u);
    EXPECT_EQ(caption->GetRect().right, 206 - 3);
    EXPECT_EQ(caption->GetCaption(), CString(L"Find"));

    // Without commands the caption opens nothing; the close button hides
    // the bar.
    caption->OnClick(FALSE, caption->GetRect().CenterPoint());
    EXPECT_FALSE(caption->IsPopupOpen());
    EXPECT_EQ(bar->GetCaptionPopupBar()->GetControls()->GetCount(), 0);
    bar->Closeable = TRUE;
    close->OnExecute();
    EXPECT_FALSE(bar->IsVisible());
}

}  // namespace
