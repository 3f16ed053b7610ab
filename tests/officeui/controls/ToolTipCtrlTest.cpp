// The owner-painted tooltip: placement on the work area (flip above the
// cursor near the bottom, move left near the right edge), the rounded
// border's octagon, tabs in texts, the size with and without a
// description, and the fill, border and gradient seen through pixel probes.
#include "officeui/controls/DARAToolTipCtrl.h"
#include "officeui/toolbars/DARAToolBar.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

TEST(ToolTipPlacement, FlipsAboveTheCursorAndMovesLeftAtTheEdges)
{
    const CRect work(0, 0, 1000, 700);
    const CSize size(200, 60);
    struct Case {
        CPoint pos, cursor;
        BOOL fixed;
        CPoint expected;
        BOOL own;
    };
    const Case cases[] = {
        {{100, 120}, {100, 100}, FALSE, {100, 120}, FALSE},  // room everywhere: left alone
        {{100, 660}, {100, 640}, FALSE, {100, 579}, TRUE},   // near the bottom: above the cursor
        {{900, 120}, {900, 100}, FALSE, {799, 120}, TRUE},   // near the right: against the edge
        {{900, 660}, {900, 640}, FALSE, {699, 579}, TRUE},   // both: left of the cursor
        {{900, 120}, {900, 100}, TRUE, {699, 120}, TRUE},    // a fixed position moves left of the cursor
    };
    for (const Case& c : cases) {
        BOOL own = c.fixed;
        const CPoint placed = CDARAToolTipCtrl::PlaceOnWorkArea(c.pos, size, work, c.cursor, 20, own);
        EXPECT_EQ(c.expected, placed) << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(c.own, own) << c.pos.x << "," << c.pos.y;
    }
}

TEST(ToolTipShape, OctagonCutsTwoPixelCorners)
{
    POINT points[9];
    CDARAToolTipCtrl::GetOctagon(CRect(0, 0, 20, 10), points);
    const POINT expected[9] = {{2, 0}, {17, 0}, {19, 2}, {19, 7}, {17, 9}, {2, 9}, {0, 7}, {0, 2}, {2, 0}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(expected[i].x, points[i].x) << i;
        EXPECT_EQ(expected[i].y, points[i].y) << i;
    }
    EXPECT_EQ(L"a    b", std::wstring(CDARAToolTipCtrl::ExpandTabs(L"a\tb")));
}

namespace {

class ToolTipFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    }
    void TearDown() override
    {
        if (m_tip.GetSafeHwnd())
            m_tip.DestroyWindow();
        m_owner.DestroyWindow();
    }
    void Make(CDARAToolTipParams& params, LPCWSTR label)
    {
        m_tip.SetParams(&params);
        ASSERT_TRUE(m_tip.Create(&m_owner));
        m_tip.SetWindowText(label);
    }
    CWnd m_owner;
    CDARAToolTipCtrl m_tip;
};

}  // namespace

TEST_F(ToolTipFixture, DescriptionMakesItTallerAndKeepsTabsAsBlanks)
{
    CDARAToolTipParams params;
    Make(params, L"Label");
    const CSize labelOnly = m_tip.CalcSize();
    m_tip.SetDescription(L"A longer description\tthat wraps over the maximum width of the tooltip");
    EXPECT_EQ(-1, m_tip.GetDescription().Find(L'\t'));
    const CSize withDescription = m_tip.CalcSize();
    EXPECT_GT(withDescription.cy, labelOnly.cy);
    EXPECT_GE(withDescription.cx, labelOnly.cx);
    // The description wraps at the maximum width plus the margins.
    EXPECT_LE(withDescription.cx, params.m_nMaxDescrWidth + 2 * 4);

    // With the description switched off the size is the label's again.
    params.m_bDrawDescription = FALSE;
    m_tip.SetParams(&params);
    EXPECT_EQ(labelOnly, m_tip.CalcSize());
}

TEST_F(ToolTipFixture, SolidFillSquareBorderAndGradient)
{
    CDARAToolTipParams params;
    params.m_clrFill = RGB(250, 240, 200);
    params.m_clrBorder = RGB(200, 0, 0);
    Make(params, L"");
    m_tip.SetWindowPos(nullptr, 0, 0, 60, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    CRect client;
    m_tip.GetClientRect(&client);
    {
        uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(0, 0, 0));
        ASSERT_TRUE(uitest::CapturePaintedClient(m_tip.GetSafeHwnd(), canvas));
        EXPECT_EQ(RGB(250, 240, 200), canvas.Pixel(client.Width() / 2, client.Height() / 2));
        EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(0, 0));
        EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(client.Width() - 1, client.Height() / 2));
    }
    // Rounded corners: the corner pixel keeps the fill, the edge is the border.
    params.m_bRoundedCorners = TRUE;
    m_tip.SetParams(&params);
    {
        uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(0, 0, 0));
        ASSERT_TRUE(uitest::CapturePaintedClient(m_tip.GetSafeHwnd(), canvas));
        EXPECT_EQ(RGB(250, 240, 200), canvas.Pixel(0, 0));
        EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(5, 0));
    }
    // A gradient from the gradient colour (top) to the fill (bottom) at 90 degrees.
    params.m_bRoundedCorners = FALSE;
    params.m_clrFillGradient = RGB(0, 0, 250);
    m_tip.SetParams(&params);
    {
        uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(0, 0, 0));
        ASSERT_TRUE(uitest::CapturePaintedClient(m_tip.GetSafeHwnd(), canvas));
        const COLORREF top = canvas.Pixel(client.Width() / 2, 2), bottom = canvas.Pixel(client.Width() / 2, client.Height() - 3);
        EXPECT_NE(top, bottom);
        EXPECT_TRUE(uitest::ColorNear(top, RGB(0, 0, 250), 40) || uitest::ColorNear(bottom, RGB(0, 0, 250), 40))
            << uitest::DescribeColor(top) << " " << uitest::DescribeColor(bottom);
    }
}

TEST(ToolTipIcon, ShowsTheImageOfTheToolbarButtonUnderTheMouse)
{
    auto* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(50, 50, 450, 250)));
    CDARAToolBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
    bar.SetWindowPos(nullptr, 0, 0, 300, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    // A red 16 x 16 image of the bar's own.
    CDARAImageStrip& images = bar.GetLockedImages();
    images.SetImageSize(CSize(16, 16));
    uitest::DibCanvas red(16, 16, RGB(220, 0, 0));
    HBITMAP bitmap = static_cast<HBITMAP>(::CopyImage(red.Bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_EQ(0, images.AddImage(bitmap));
    ::DeleteObject(bitmap);
    bar.InsertButton(CDARAToolbarButton(500, 0, L"Red"));
    bar.AdjustLocations();
    CRect button = bar.GetButton(0)->m_rect;
    ASSERT_FALSE(button.IsRectEmpty());

    CDARAToolTipParams params;
    params.m_clrFill = RGB(255, 255, 255);
    CDARAToolTipCtrl tip(&params);
    ASSERT_TRUE(tip.Create(&bar));

    // Away from the button: no icon.
    ::SetCursorPos(0, 0);
    tip.SetDescription(L"");
    EXPECT_EQ(CSize(0, 0), tip.GetIconSize());
    const CSize plain = tip.CalcSize();

    CPoint over = button.CenterPoint();
    bar.ClientToScreen(&over);
    ::SetCursorPos(over.x, over.y);
    tip.SetDescription(L"");
    EXPECT_EQ(CSize(16, 16), tip.GetIconSize());
    const CSize withIcon = tip.CalcSize();
    EXPECT_EQ(plain.cx + 16 + 4, withIcon.cx);
    EXPECT_GE(withIcon.cy, 16 + 2 * 2);
    tip.SetWindowPos(nullptr, 0, 0, withIcon.cx, withIcon.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    tip.GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(0, 0, 0));
    tip.ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(uitest::CapturePaintedClient(tip.GetSafeHwnd(), canvas));
    RECT margins = {};
    tip.SendMessage(TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&margins));
    const CPoint inIcon(margins.left + 4 + 8, margins.top + 2 + 8);
    EXPECT_TRUE(uitest::ColorNear(RGB(220, 0, 0), canvas.Pixel(inIcon.x, inIcon.y), 30))
        << uitest::DescribeColor(canvas.Pixel(inIcon.x, inIcon.y));
    tip.DestroyWindow();
    bar.DestroyWindow();
    frame->DestroyWindow();
}
