// The in-place tooltip: placement over the item, the repeat rule, fitting
// into the work area, the look's colours, and mouse input passed on to the
// parent.
#include "officeui/controls/DARAInplaceToolTipCtrl.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

using controls_test::RecordingHost;

namespace {

// A look that colours tooltips: a solid fill and a border.
class CTipColourLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(CTipColourLook)
public:
    // Stands in for a real look by copying a fixed block of 13 values into the caller's array, so
    // p must have room for 13 DWORDs. Returning TRUE tells the caller that the values are to be
    // used.
    BOOL GetToolTipParams(DWORD* p, UINT) override
    {
        // The tests below rely on three of these: the seventh value is the fill, the eighth the
        // gradient colour and the eleventh the border. With -1 in the gradient slot the fill stays
        // solid.
        const DWORD values[13] = {0, 1, 1, 200, 0, 1, RGB(200, 220, 90), s_gradient, (DWORD)-1, (DWORD)-1,
                                  RGB(150, 0, 0), 0, 0};
        memcpy(p, values, sizeof(values));
        return TRUE;
    }
    // Static because the look is created from its runtime class and the test holds no pointer to
    // the instance. A test can change it between two paints, and must set it back to -1
    // afterwards.
    static DWORD s_gradient;
};
IMPLEMENT_DYNCREATE(CTipColourLook, CDARAVisualManager)
DWORD CTipColourLook::s_gradient = (DWORD)-1;

// Gives the work area, in screen coordinates, of the monitor nearest to pt, so a point that lies
// on no monitor still yields a usable rectangle.
CRect WorkArea(const CPoint& pt)
{
    MONITORINFO mi{};
    // GetMonitorInfo needs the size filled in beforehand; without it the call fails and the
    // rectangle stays empty.
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoW(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &mi);
    return CRect(mi.rcWork);
}

// The result is in screen coordinates, the same system as the item rectangles handed to Track, so
// the two can be compared directly.
CRect WindowRect(CWnd& wnd)
{
    CRect r;
    wnd.GetWindowRect(&r);
    return r;
}

// Measures the text independently of the tooltip, on a screen DC with the stock GUI font. The
// width checks hold as long as the tooltip draws with a font of the same metrics.
int TextWidth(const CString& text)
{
    HDC dc = ::GetDC(nullptr);
    // The previous font is kept so that it can be selected back before the shared screen DC is
    // released.
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text, text.GetLength(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return size.cx;
}

class InplaceToolTip : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can take the tooltip's
    // window for granted.
    void SetUp() override { ASSERT_TRUE(m_tip.Create(m_host.Wnd())); }
    // Declared before the tooltip and therefore destroyed after it: the owner window is still
    // there when the popup goes away.
    RecordingHost m_host;
    CDARAInplaceToolTipCtrl m_tip;
};

TEST_F(InplaceToolTip, CreatedHiddenAsAnOwnedPopup)
{
    EXPECT_FALSE(m_tip.IsWindowVisible());
    // A popup has an owner rather than a parent, hence GW_OWNER.
    EXPECT_EQ(m_host.Get(), ::GetWindow(m_tip.GetSafeHwnd(), GW_OWNER));
    EXPECT_TRUE((m_tip.GetStyle() & WS_POPUP) != 0);
}

TEST_F(InplaceToolTip, SingleLineTextLiesOverTheItemWithItsHeight)
{
    // 60 pixels wide and 18 high; the text is meant to be wider than this, as with a clipped cell.
    const CRect item(200, 200, 260, 218);
    m_tip.Track(item, L"A clipped cell text");
    EXPECT_TRUE(m_tip.IsWindowVisible());
    const CRect r = WindowRect(m_tip);
    EXPECT_EQ(item.left, r.left);
    EXPECT_EQ(item.top, r.top);
    EXPECT_EQ(item.Height(), r.Height());
    // The width comes from the text plus a margin on both sides, not from the item.
    EXPECT_EQ(TextWidth(L"A clipped cell text") + 2 * m_tip.GetTextMargin(), r.Width());
    // The tooltip never takes the activation.
    EXPECT_NE(m_tip.GetSafeHwnd(), ::GetActiveWindow());
}

TEST_F(InplaceToolTip, MultiLineTextShorterThanTheItemTakesTheItemsHeight)
{
    // The item is 300 pixels high, far more than two lines of text need, so the item's height wins
    // over the text's.
    const CRect item(150, 150, 200, 450);
    m_tip.Track(item, L"one\ntwo");
    const CRect r = WindowRect(m_tip);
    EXPECT_EQ(item.top, r.top);
    EXPECT_EQ(item.bottom, r.bottom);
}

TEST_F(InplaceToolTip, SameTrackIsANoOpUntilDeactivated)
{
    const CRect item(200, 200, 260, 218);
    m_tip.Track(item, L"text");
    // Moves the window away as a marker: if a later Track places it again, it leaves (10, 10).
    m_tip.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Hide takes the window off the screen but keeps the remembered text and rectangle, so the
    // identical Track that follows counts as a repeat and neither moves nor shows it.
    m_tip.Hide();
    m_tip.Track(item, L"text");
    EXPECT_EQ(CPoint(10, 10), WindowRect(m_tip).TopLeft());
    EXPECT_FALSE(m_tip.IsWindowVisible());
    // Another text is shown.
    m_tip.Track(item, L"other");
    EXPECT_EQ(item.TopLeft(), WindowRect(m_tip).TopLeft());

    m_tip.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Deactivate hides as well, but also forgets the text and rectangle. The same Track then
    // counts as new and puts the window back over the item.
    m_tip.Deactivate();
    EXPECT_FALSE(m_tip.IsWindowVisible());
    EXPECT_TRUE(m_tip.GetText().IsEmpty());
    EXPECT_TRUE(m_tip.GetLastRect().IsRectEmpty());
    m_tip.Track(item, L"other");
    EXPECT_TRUE(m_tip.IsWindowVisible());
    EXPECT_EQ(item.TopLeft(), WindowRect(m_tip).TopLeft());
}

TEST_F(InplaceToolTip, FitsIntoTheWorkArea)
{
    const CRect work = WorkArea(CPoint(200, 200));
    struct Case {
        const char* name;
        CRect item;
        // Held as a CString because the first case builds its text of 600 characters at run time.
        CString text;
    } const cases[] = {
        {"wider than the work area", CRect(work.left + 5, 200, work.left + 50, 218), CString(L'W', 600)},
        {"beyond the right edge", CRect(work.right - 20, 200, work.right - 2, 218), L"some longer text"},
        {"beyond the bottom", CRect(200, work.bottom - 5, 260, work.bottom + 13), L"text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left behind, so that each case is placed from scratch.
        m_tip.Deactivate();
        m_tip.Track(c.item, c.text);
        const CRect r = WindowRect(m_tip);
        EXPECT_GE(r.left, work.left);
        EXPECT_LE(r.right, work.right);
        EXPECT_LE(r.bottom, work.bottom);
        EXPECT_GE(r.top, work.top);
    }
    // The wide one takes exactly the work area's width.
    m_tip.Deactivate();
    m_tip.Track(cases[0].item, cases[0].text);
    EXPECT_EQ(work.Width(), WindowRect(m_tip).Width());
    // The one beyond the right edge ends at it and keeps its width.
    m_tip.Deactivate();
    m_tip.Track(cases[1].item, cases[1].text);
    // The item starts 20 pixels before the edge, too little for the text, so the window has to be
    // shifted left rather than cut.
    EXPECT_EQ(work.right, WindowRect(m_tip).right);
    EXPECT_EQ(TextWidth(L"some longer text") + 2 * m_tip.GetTextMargin(), WindowRect(m_tip).Width());
}

TEST(InplaceToolTipLayout, RightToLeftParentGrowsLeftFromTheItemsRightEdge)
{
    // The fixture's host has the default layout, so this test creates its own host with the
    // mirrored style.
    RecordingHost host(WS_EX_LAYOUTRTL);
    CDARAInplaceToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(host.Wnd()));
    const CRect item(300, 200, 340, 218);
    tip.Track(item, L"right to left text");
    const CRect r = WindowRect(tip);
    // The right edge stays at 340 and the text spreads to the left, past the item's left edge at
    // 300, because it needs more than the item's 40 pixels.
    EXPECT_EQ(item.right, r.right);
    EXPECT_LT(r.left, item.left);
}

TEST_F(InplaceToolTip, AClickHidesItAndReachesTheParentAtTheMappedPoint)
{
    m_tip.Track(CRect(200, 200, 260, 218), L"text");
    ASSERT_TRUE(m_tip.IsWindowVisible());
    // The position is in the tooltip's client coordinates. The tooltip sits at (200, 200), so (4,
    // 3) is the screen point (204, 203).
    MSG move{m_tip.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(4, 3)};
    // TRUE means the message was consumed: the tooltip passes it to the parent itself instead of
    // letting it be dispatched to its own window.
    EXPECT_TRUE(m_tip.PreTranslateMessage(&move));
    EXPECT_TRUE(m_tip.IsWindowVisible());  // a move does not hide it
    MSG click{m_tip.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6)};
    EXPECT_TRUE(m_tip.PreTranslateMessage(&click));
    EXPECT_FALSE(m_tip.IsWindowVisible());

    // The host's client origin on the screen. If it were (100, 120), the click at (5, 6) would
    // arrive at 205 - 100 = 105 and 206 - 120 = 86.
    CPoint origin(0, 0);
    ::ClientToScreen(m_host.Get(), &origin);
    const auto clicks = m_host.Of(WM_LBUTTONDOWN);
    // Must be fatal, since the next lines index the first entry.
    ASSERT_EQ(1u, clicks.size());
    EXPECT_EQ(MK_LBUTTON, clicks[0].wParam);
    // The cast to short keeps the sign, as the mapped point is negative when it lies left of or
    // above the host's client area.
    EXPECT_EQ(200 + 5 - origin.x, (short)LOWORD(clicks[0].lParam));
    EXPECT_EQ(200 + 6 - origin.y, (short)HIWORD(clicks[0].lParam));
    // The host may record other mouse moves too, so it is enough that one of them carries the
    // mapped point.
    bool moveSeen = false;
    for (const auto& m : m_host.Of(WM_MOUSEMOVE))
        moveSeen |= m.lParam == MAKELPARAM(200 + 4 - origin.x, 200 + 3 - origin.y);
    EXPECT_TRUE(moveSeen);
    // Other messages are not taken.
    MSG key{m_tip.GetSafeHwnd(), WM_KEYDOWN, VK_SPACE, 0};
    EXPECT_FALSE(m_tip.PreTranslateMessage(&key));
}

TEST_F(InplaceToolTip, PaintsTheLooksFillAndBorder)
{
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CTipColourLook));
    // With no text the window is just the two margins wide, and it takes the item's height of 30.
    m_tip.Track(CRect(200, 200, 260, 230), L"");
    // The canvas starts in a colour that the look does not use, so an unpainted pixel cannot pass
    // for fill or border.
    uitest::DibCanvas canvas(60, 30, RGB(1, 2, 3));
    ASSERT_TRUE(uitest::CapturePaintedClient(m_tip.GetSafeHwnd(), canvas));
    EXPECT_EQ(RGB(150, 0, 0), canvas.Pixel(0, 0));
    // The bottom right corner: the last column of a window two margins wide, and the last of its
    // 30 rows.
    EXPECT_EQ(RGB(150, 0, 0), canvas.Pixel(m_tip.GetTextMargin() * 2 - 1, 29));
    EXPECT_EQ(RGB(200, 220, 90), canvas.Pixel(5, 15));

    // With a gradient colour the fill runs from it (top) to the fill colour.
    CTipColourLook::s_gradient = RGB(0, 0, 250);
    canvas.Fill(RGB(1, 2, 3));
    ASSERT_TRUE(uitest::CapturePaintedClient(m_tip.GetSafeHwnd(), canvas));
    // Rows 1 and 28 lie just inside the border rows 0 and 29, so both probes hit the fill.
    const COLORREF top = canvas.Pixel(5, 1), bottom = canvas.Pixel(5, 28);
    // The colour and the look are shared by the whole process, so both are put back for the tests
    // that follow.
    CTipColourLook::s_gradient = (DWORD)-1;
    CDARAVisualManager::ChangeVisualManager(nullptr);
    EXPECT_NE(top, bottom);
    // Either end may carry the gradient colour. The tolerance of 40 allows for the blending
    // already begun one row in from the edge.
    EXPECT_TRUE(uitest::ColorNear(top, RGB(0, 0, 250), 40) || uitest::ColorNear(bottom, RGB(0, 0, 250), 40))
        << uitest::DescribeColor(top) << " " << uitest::DescribeColor(bottom);
}

TEST(InplaceToolTipLifetime, WithoutAWindowTrackAndHideDoNothing)
{
    // Create is not called, so Track has no window to place and must not remember the text either.
    CDARAInplaceToolTipCtrl tip;
    tip.Track(CRect(0, 0, 10, 10), L"x");
    tip.Hide();
    EXPECT_TRUE(tip.GetText().IsEmpty());
}

}  // namespace
