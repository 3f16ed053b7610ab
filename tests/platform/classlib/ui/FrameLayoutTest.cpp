// Frame layout: control bars of fixed size on every side take their strips
// in creation order, the main pane gets the rest; hiding a bar, border space
// and the standard status bar and toolbar.
#include "UiTestApp.h"
#include "UiTestIds.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A bar of a fixed thickness that stretches along its edge.
class CFixedBar : public CControlBar {
public:
    // Without side borders, the bar's size in the layout is exactly its thickness, which keeps the
    // expected rectangles simple.
    explicit CFixedBar(int thickness) : m_thickness(thickness) { m_cxLeftBorder = m_cxRightBorder = 0; }
    BOOL Create(CFrameWnd* frame, DWORD align, UINT id)
    {
        // The window class must be registered before the window is created from it.
        AfxDeferRegisterClass(AFX_WNDCONTROLBAR_REG);
        // The alignment is kept in the bar's own style member for the layout to read; the window
        // itself gets only the plain child styles.
        m_dwStyle = align;
        return CWnd::Create(AFX_WNDCONTROLBAR, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, id);
    }
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override
    {
        // 32767 asks for as much length as there is, and the frame cuts it to the free space. A
        // thickness of 20 gives (32767, 20) for a horizontal bar, which ends up 400 x 20.
        if (horizontal)
            return CSize(stretch ? 32767 : 10, m_thickness);
        return CSize(m_thickness, stretch ? 32767 : 10);
    }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    int m_thickness;
};

CRect ChildRect(CWnd* parent, CWnd* child)
{
    // GetWindowRect answers in screen coordinates, so the result is converted to the parent's
    // client area, where the expected values are given.
    CRect r;
    child->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return r;
}

// Rectangles are compared as text so that a failed check prints all four edges.
std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// A frame with a client area of exactly 400 x 300.
CFrameWnd* MakeFrame()
{
    auto* frame = new CFrameWnd;
    CRect rect(0, 0, 400, 300);
    ::AdjustWindowRectEx(&rect, WS_POPUP | WS_CLIPCHILDREN, FALSE, WS_EX_CLIENTEDGE);
    // The adjusted rectangle starts at negative coordinates, so it is moved to the origin with its
    // size unchanged.
    rect.OffsetRect(-rect.left, -rect.top);
    if (!frame->Create(nullptr, L"layout", WS_POPUP | WS_CLIPCHILDREN, rect))
        return nullptr;
    // Whatever the frame drew, its client must be the size the test expects.
    CRect client;
    frame->GetClientRect(&client);
    // The window is corrected by whatever the client area missed: a client 396 wide would add 4 to
    // the right edge, while an exact fit adds nothing.
    rect.right += 400 - client.Width();
    rect.bottom += 300 - client.Height();
    frame->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return frame;
}

struct BarCase {
    const char* name;
    DWORD align;
    int thickness;
};

}  // namespace

class FrameLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        CUiTestApp::EnsureStarted();
        m_frame = MakeFrame();
        ASSERT_NE(nullptr, m_frame);
        CRect client;
        m_frame->GetClientRect(&client);
        ASSERT_EQ(CRect(0, 0, 400, 300), client);
        // The layout finds the pane by the id AFX_IDW_PANE_FIRST and gives it the remaining space,
        // so the 1 x 1 starting size does not matter.
        m_pane = new CWnd;
        ASSERT_TRUE(m_pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), m_frame,
                                   AFX_IDW_PANE_FIRST));
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->DestroyWindow();  // deletes itself
        // The pane's window went with the frame, but a plain CWnd does not delete itself, so the
        // object is freed here. It is null if SetUp stopped early, which delete accepts.
        delete m_pane;
    }
    CFrameWnd* m_frame = nullptr;
    CWnd* m_pane = nullptr;
};

TEST_F(FrameLayout, BarsOnEverySideTakeTheirStripsInCreationOrder)
{
    // Made in this order, each bar takes its strip from what the earlier
    // ones left; the pane gets the rest.
    const BarCase cases[] = {
        { "top", CBRS_ALIGN_TOP, 20 },
        { "bottom", CBRS_ALIGN_BOTTOM, 15 },
        { "left", CBRS_ALIGN_LEFT, 30 },
        { "right", CBRS_ALIGN_RIGHT, 25 },
    };
    // The top bar ends at 20 and the bottom bar starts at 300 - 15 = 285. The side bars get only
    // the height between them, and the right one starts at 400 - 25 = 375.
    const CRect expected[] = { CRect(0, 0, 400, 20), CRect(0, 285, 400, 300), CRect(0, 20, 30, 285),
                               CRect(375, 20, 400, 285) };
    CFixedBar* bars[4];
    for (int i = 0; i < 4; ++i) {
        bars[i] = new CFixedBar(cases[i].thickness);
        // The bars are made on the heap and delete themselves with their windows, so the test does
        // not free them.
        bars[i]->m_bAutoDelete = TRUE;
        ASSERT_TRUE(bars[i]->Create(m_frame, cases[i].align, AFX_IDW_CONTROLBAR_FIRST + 0x20 + i)) << cases[i].name;
    }
    m_frame->RecalcLayout();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Describe(expected[i]), Describe(ChildRect(m_frame, bars[i]))) << cases[i].name;
    EXPECT_EQ(Describe(CRect(30, 20, 375, 285)), Describe(ChildRect(m_frame, m_pane)));
    EXPECT_EQ(4u, m_frame->m_listControlBars.size());
    // The ids were given out from offset 0x20 in creation order, so 0x22 is the third bar, the
    // left one.
    EXPECT_EQ(bars[2], m_frame->GetControlBar(AFX_IDW_CONTROLBAR_FIRST + 0x22));

    // Resizing the frame lays the bars out again.
    CRect window;
    m_frame->GetWindowRect(&window);
    // The client grows to 500 x 350 and no RecalcLayout is called, so the size change itself must
    // lay out again. The right bar moves to 475 and the bottom strip starts at 335.
    m_frame->SetWindowPos(nullptr, 0, 0, window.Width() + 100, window.Height() + 50,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(Describe(CRect(475, 20, 500, 335)), Describe(ChildRect(m_frame, bars[3])));
    EXPECT_EQ(Describe(CRect(30, 20, 475, 335)), Describe(ChildRect(m_frame, m_pane)));

    // A bar hidden with a delay goes at the next idle update; its strip
    // returns to the pane.
    m_frame->ShowControlBar(bars[0], FALSE, TRUE);
    EXPECT_NE(0u, bars[0]->GetStyle() & WS_VISIBLE) << "not before idle time";
    // IsVisible already reports the pending state, although the window style still shows the bar.
    EXPECT_FALSE(bars[0]->IsVisible());
    // The test sends the idle update itself, as no message loop is running to do it.
    m_frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(0u, bars[0]->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(Describe(CRect(30, 0, 475, 335)), Describe(ChildRect(m_frame, m_pane)));
    // Without the delay the bar is back at once. It kept its place in the order, so it takes the
    // same top strip as before.
    m_frame->ShowControlBar(bars[0], TRUE, FALSE);
    EXPECT_EQ(Describe(CRect(30, 20, 475, 335)), Describe(ChildRect(m_frame, m_pane)));
}

TEST_F(FrameLayout, BorderSpaceIsNegotiatedWithinWhatTheBarsLeave)
{
    auto* top = new CFixedBar(40);
    top->m_bAutoDelete = TRUE;
    ASSERT_TRUE(top->Create(m_frame, CBRS_ALIGN_TOP, AFX_IDW_CONTROLBAR_FIRST + 0x30));
    m_frame->RecalcLayout();

    CRect available;
    ASSERT_TRUE(m_frame->NegotiateBorderSpace(BORDER_GET, &available));
    EXPECT_EQ(Describe(CRect(0, 40, 400, 300)), Describe(available));
    // The rectangle holds border widths and not coordinates. Left and right add up to 200 + 201 =
    // 401, one more than the 400 available.
    CRect tooWide(200, 0, 201, 0);
    EXPECT_FALSE(m_frame->NegotiateBorderSpace(BORDER_REQUEST, &tooWide));
    CRect border(10, 5, 20, 15);
    EXPECT_TRUE(m_frame->NegotiateBorderSpace(BORDER_REQUEST, &border));
    ASSERT_TRUE(m_frame->NegotiateBorderSpace(BORDER_SET, &border));
    // Each border is taken from the free area (0, 40)-(400, 300): 0 + 10, 40 + 5, 400 - 20 and 300
    // - 15.
    EXPECT_EQ(Describe(CRect(10, 45, 380, 285)), Describe(ChildRect(m_frame, m_pane)));
    // A null rectangle gives the border space up again, and the pane returns to the whole area
    // under the bar.
    m_frame->NegotiateBorderSpace(BORDER_SET, nullptr);
    EXPECT_EQ(Describe(CRect(0, 40, 400, 300)), Describe(ChildRect(m_frame, m_pane)));
}

TEST_F(FrameLayout, StatusBarAndToolBarStackAboveAndBelowThePane)
{
    // The leading separator is pane 0, which shows messages, so the Caps Lock indicator is at
    // index 1.
    static const UINT indicators[] = { ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM };
    auto* status = new CStatusBar;
    status->m_bAutoDelete = TRUE;
    ASSERT_TRUE(status->Create(m_frame));
    EXPECT_TRUE(status->SetIndicators(indicators, 3));
    auto* toolbar = new CToolBar;
    toolbar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(toolbar->Create(m_frame));
    static const UINT buttons[] = { ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_TEST_VIEW };
    ASSERT_TRUE(toolbar->SetButtons(buttons, 4));
    m_frame->RecalcLayout();

    CRect statusRect = ChildRect(m_frame, status), toolRect = ChildRect(m_frame, toolbar), pane = ChildRect(m_frame, m_pane);
    EXPECT_EQ(300, statusRect.bottom);
    EXPECT_GT(statusRect.Height(), 10);
    EXPECT_EQ(0, toolRect.top);
    EXPECT_EQ(400, toolRect.Width());
    CRect inside(0, 0, 0, 0);
    // Starting from an empty rectangle, taking off the borders leaves a negative height.
    // Subtracting it below therefore adds the borders to the height of a button.
    toolbar->CalcInsideRect(inside, TRUE);
    EXPECT_EQ(toolbar->m_sizeButton.cy - inside.Height(), toolRect.Height()) << "one row of buttons within the borders";
    EXPECT_EQ(toolRect.bottom, pane.top);
    EXPECT_EQ(statusRect.top, pane.bottom);

    // Indicators show their names; the first pane shows the prompts.
    EXPECT_EQ(CString(L"CAP"), status->GetPaneText(1));
    EXPECT_EQ(1, status->CommandToIndex(ID_INDICATOR_CAPS));
    m_frame->SetMessageText(ID_TEST_VIEW);
    EXPECT_EQ(CString(L"Handled by the view"), status->GetPaneText(0));
    m_frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(CString(L"Ready"), status->GetWindowText());
    // The menu's system commands prompt from the framework's strings.
    m_frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(SC_CLOSE, MF_SYSMENU), 0);
    EXPECT_EQ(CString(L"Close the active window and prompt to save the documents"), status->GetPaneText(0));
}

TEST_F(FrameLayout, WrappedToolbarGrowsARowPerWrap)
{
    auto* toolbar = new CToolBar;
    toolbar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(toolbar->Create(m_frame));
    static const UINT buttons[] = { ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_TEST_VIEW, ID_TEST_FRAME };
    ASSERT_TRUE(toolbar->SetButtons(buttons, 5));
    CRect inside(0, 0, 0, 0);
    toolbar->CalcInsideRect(inside, TRUE);
    // The rectangle started empty, so its negated size is the total width and height of the
    // borders.
    const int bordersX = -inside.Width(), bordersY = -inside.Height();
    CSize one = toolbar->CalcFixedLayout(FALSE, TRUE);
    // Five entries make four buttons and one separator, which is 6 pixels wide here.
    EXPECT_EQ(4 * toolbar->m_sizeButton.cx + 6 + bordersX, one.cx);
    EXPECT_EQ(toolbar->m_sizeButton.cy + bordersY, one.cy);
    // A wrap after the separator: two rows, the second as wide as two buttons.
    toolbar->SetButtonStyle(2, toolbar->GetButtonStyle(2) | TBBS_WRAPPED);
    CSize two = toolbar->CalcFixedLayout(FALSE, TRUE);
    // The wrapped separator becomes a gap between the rows of 6 * 2 / 3 = 4 pixels, so the height
    // is two buttons, that gap and the borders.
    EXPECT_EQ(2 * toolbar->m_sizeButton.cy + 6 * 2 / 3 + bordersY, two.cy);
    // The first row sets the width: two buttons and the separator that ends it.
    EXPECT_EQ(2 * toolbar->m_sizeButton.cx + 6 + bordersX, two.cx);
}

TEST_F(FrameLayout, ReBarTakesTheHeightOfItsRowsOfBands)
{
    auto* rebar = new CReBar;
    rebar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(rebar->Create(m_frame));
    EXPECT_EQ(rebar, m_frame->GetControlBar(AFX_IDW_REBAR));
    auto* first = new CFixedBar(24);
    first->m_bAutoDelete = TRUE;
    // The bar is first created as a child of the frame; AddBar then moves its window into the
    // rebar, as the parent check shows.
    ASSERT_TRUE(first->Create(m_frame, CBRS_ALIGN_TOP, AFX_IDW_CONTROLBAR_FIRST + 0x50));
    ASSERT_TRUE(rebar->AddBar(first, nullptr, nullptr, RBBS_NOGRIPPER));
    EXPECT_EQ(rebar->m_hWnd, ::GetParent(first->m_hWnd)) << "the band holds the bar";
    m_frame->RecalcLayout();

    CRect bar = ChildRect(m_frame, rebar);
    EXPECT_EQ(0, bar.top);
    EXPECT_EQ(400, bar.Width());
    int oneRow = bar.Height();
    // Only a lower bound is checked, because the rebar may add space of its own around a band. The
    // bar inside must still be exactly 24 high.
    EXPECT_GE(oneRow, 24) << "as tall as the band's bar";
    EXPECT_EQ(oneRow, static_cast<int>(rebar->GetReBarCtrl().GetBarHeight()));
    EXPECT_EQ(Describe(CRect(0, oneRow, 400, 300)), Describe(ChildRect(m_frame, m_pane)));
    CRect inBand;
    first->GetWindowRect(&inBand);
    EXPECT_EQ(24, inBand.Height());

    // A band that starts a new row: the bar grows by the row, the pane
    // gives it up.
    auto* second = new CFixedBar(30);
    second->m_bAutoDelete = TRUE;
    ASSERT_TRUE(second->Create(m_frame, CBRS_ALIGN_TOP, AFX_IDW_CONTROLBAR_FIRST + 0x51));
    // RBBS_BREAK puts this band on a new row; without it the band could share the first row and
    // the height might not grow.
    ASSERT_TRUE(rebar->AddBar(second, nullptr, nullptr, RBBS_NOGRIPPER | RBBS_BREAK));
    EXPECT_EQ(2u, rebar->GetReBarCtrl().GetBandCount());
    m_frame->RecalcLayout();
    bar = ChildRect(m_frame, rebar);
    EXPECT_GE(bar.Height(), oneRow + 30);
    EXPECT_EQ(Describe(CRect(0, bar.Height(), 400, 300)), Describe(ChildRect(m_frame, m_pane)));
    EXPECT_FALSE(rebar->AddBar(nullptr));
}

TEST(FrameDocking, DockedBarsSitInTheDockBarOfTheirEdge)
{
    CUiTestApp::EnsureStarted();
    CFrameWnd* frame = MakeFrame();
    ASSERT_NE(nullptr, frame);
    CWnd pane;
    ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame, AFX_IDW_PANE_FIRST));
    // The frame must allow docking before a bar is docked, because this call makes the dock bars
    // that will hold it.
    frame->EnableDocking(CBRS_ALIGN_ANY);
    auto* bar = new CFixedBar(22);
    bar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar->Create(frame, CBRS_ALIGN_TOP, AFX_IDW_CONTROLBAR_FIRST + 0x40));
    // The bar was created with top alignment but may dock only on the left, so it must end up in
    // the left dock bar.
    bar->EnableDocking(CBRS_ALIGN_LEFT);
    frame->DockControlBar(bar);
    ASSERT_NE(nullptr, bar->m_pDockBar);
    EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, bar->m_pDockBar->GetDlgCtrlID());
    EXPECT_EQ(frame, bar->GetOwner()) << "commands still go to the frame";
    frame->RecalcLayout();
    // Docked on the left, the bar's thickness of 22 is its width, so the pane starts at x = 22 and
    // keeps the full height.
    EXPECT_EQ(Describe(CRect(22, 0, 400, 300)), Describe(ChildRect(frame, &pane)));
    // This destroys the pane's window while the local pane object still exists, and the frame and
    // bar objects delete themselves.
    frame->DestroyWindow();
}
