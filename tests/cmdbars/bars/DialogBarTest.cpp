// The dialog bar: sizes for its client sizes, the edges that resize it,
// refused resizes and the child window's place.
#include "FixedBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/DialogBar.h"
#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/common/ColorTable.h"
#include "UiHarness.h"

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

// The caption is drawn as one vertically centred line in the paint
// manager's font and colour 18, 2 pixels in from the left and the right: an
// access-key ampersand underlines its letter as menu captions do.
TEST(DialogBar, CaptionTextIsOneCentredLineWithItsAccessKey)
{
    CBarsHost host;
    CTKPDialogBar* bar = DockedDialogBar(host);
    ASSERT_NE(bar, nullptr);
    bar->caption = L"Fi&nd";
    bar->CalcSize(500, TKPLM_HORZ | TKPLM_HORZDOCK, 200, 200);
    CTKPControl* caption = bar->GetControls()->FindControl(9399);
    ASSERT_NE(caption, nullptr);
    const CRect rect = caption->GetRect();
    const CSize size(rect.right + 4, rect.bottom + 4);
    uitest::DibCanvas drawn(size.cx, size.cy), expected(size.cx, size.cy);
    caption->Draw(CDC::FromHandle(drawn.Dc()));

    HDC dc = expected.Dc();
    HGDIOBJ old = ::SelectObject(dc, bar->GetPaintManager()->GetRegularFont()->GetSafeHandle());
    ::SetTextColor(dc, CTKPColorTable::Get().GetColor(18));
    ::SetBkMode(dc, TRANSPARENT);
    CRect text = rect;
    text.DeflateRect(2, 0, 2, 0);
    ::DrawTextW(dc, L"Fi&nd", -1, text, DT_SINGLELINE | DT_VCENTER);
    ::SelectObject(dc, old);
    int differing = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            differing += drawn.Pixel(x, y) != expected.Pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    EXPECT_GT(expected.CountColor(CRect(0, 0, size.cx, size.cy), CTKPColorTable::Get().GetColor(18)), 0);
}

}  // namespace

namespace {

// Presses the left button on the bar's border at the screen point and lets the
// tracker take posted moves to each point in turn, then the release.
void DragBorder(CTKPDialogBar* bar, CPoint from, std::initializer_list<CPoint> to)
{
    const LRESULT hit = bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(from.x, from.y));
    for (CPoint point : to) {
        bar->ScreenToClient(&point);
        bar->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    }
    bar->PostMessage(WM_LBUTTONUP, 0, 0);
    bar->SendMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(from.x, from.y));
}

// The user drags a dialog bar's edges, docked and floating: the client size
// it keeps for that state follows, and a bar narrower than its minimum is refused.
TEST(DialogBar, DraggedEdgesSetTheClientSizes)
{
    CBarsHost host;
    CTKPDialogBar* bar = DockedDialogBar(host);
    ASSERT_NE(bar, nullptr);
    host.Layout();
    CRect window;
    bar->GetWindowRect(&window);
    const int height = window.Height();
    // Docked at the top, its bottom edge makes it taller.
    const CPoint bottom(window.CenterPoint().x, window.bottom - 1);
    ASSERT_EQ(bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(bottom.x, bottom.y)), HTBOTTOM);
    DragBorder(bar, bottom, {CPoint(bottom.x, bottom.y + 40)});
    EXPECT_EQ(bar->dockedClientSize, CSize(200, 240));
    host.Layout();
    bar->GetWindowRect(&window);
    EXPECT_EQ(window.Height(), height + 40);

    // Floating, its right edge: 49 pixels wide is refused, 150 taken.
    ASSERT_TRUE(host.bars->FloatBar(bar));
    bar->SetWindowPos(nullptr, 300, 200, 206, 228, SWP_NOZORDER | SWP_NOACTIVATE);
    bar->GetWindowRect(&window);
    const CPoint right(window.right - 1, window.CenterPoint().y);
    ASSERT_EQ(bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(right.x, right.y)), HTRIGHT);
    DragBorder(bar, right, {CPoint(window.left + 48, right.y)});
    EXPECT_EQ(bar->floatingClientSize, CSize(200, 200));
    CRect after;
    bar->GetWindowRect(&after);
    EXPECT_EQ(after.Width(), 206);
    DragBorder(bar, right, {CPoint(window.left + 149, right.y)});
    EXPECT_EQ(bar->floatingClientSize, CSize(144, 200));
    bar->GetWindowRect(&after);
    EXPECT_EQ(after.Width(), 150);
}

}  // namespace
