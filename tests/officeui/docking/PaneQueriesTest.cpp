// What a docking pane and a dock bar answer for themselves: no accessible
// object of their own, and the state a pane copies from another.
#include "DockingFixture.h"

#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARADockBar.h"

#include <oleacc.h>

namespace {

using docktest::DockingFrameTest;

class PaneQueries : public DockingFrameTest {
protected:
    void SetUp() override
    {
        DockingFrameTest::SetUp();
        m_saved = DARAGlobals().m_bAccessibilitySupport;
        DARAGlobals().m_bAccessibilitySupport = TRUE;
    }
    void TearDown() override
    {
        DARAGlobals().m_bAccessibilitySupport = m_saved;
        DockingFrameTest::TearDown();
    }
    BOOL m_saved = FALSE;
};

// With accessibility on, the library's own windows answer WM_GETOBJECT;
// panes and dock bars leave it to the system (answer 0).
TEST_F(PaneQueries, PanesAndDockBarsServeNoAccessibleObject)
{
    CDARADockingControlBar* pane = MakePane(501, CSize(120, 90));
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(0, pane->SendMessage(WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)));
    CWnd* dockBar = frame->GetDlgItem(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, dockBar);
    ASSERT_TRUE(dockBar->IsKindOf(RUNTIME_CLASS(CDARADockBar)));
    EXPECT_EQ(0, dockBar->SendMessage(WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)));
}

TEST_F(PaneQueries, CopyStateTakesTheSlideMode)
{
    CDARADockingControlBar* source = MakePane(501, CSize(120, 90));
    CDARADockingControlBar* copy = MakePane(502, CSize(120, 90));
    ASSERT_NE(nullptr, source);
    ASSERT_NE(nullptr, copy);
    source->m_ahSlideMode = 2;
    source->m_nLastPercent = 40;
    copy->CopyState(source);
    EXPECT_EQ(2, copy->GetAutoHideSlideMode());
    EXPECT_EQ(40, copy->m_nLastPercent);
}

// A caption button with a tooltip text of its own shows that text; the
// others show the text of their kind.
TEST_F(PaneQueries, AButtonsOwnTooltipTextWins)
{
    CDARADockingControlBar* pane = MakePane(503, CSize(120, 90));
    ASSERT_NE(nullptr, pane);
    CToolTipCtrl* tip = pane->GetCaptionToolTip();
    ASSERT_NE(nullptr, tip);
    ASSERT_EQ(DARA_HTCLOSE, pane->GetCaptionButton(0)->m_nHit);
    pane->GetCaptionButton(0)->m_strToolTip = L"Put the pane away";
    const struct {
        UINT tool;
        CString expected;
    } cases[] = {
        {1, L"Put the pane away"},
        {2, CDARADockingControlBar::ButtonTipText(2, FALSE)},
    };
    for (const auto& c : cases) {
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = tip->GetSafeHwnd();
        info.hdr.idFrom = c.tool;
        info.hdr.code = TTN_NEEDTEXTW;
        pane->SendMessage(WM_NOTIFY, c.tool, reinterpret_cast<LPARAM>(&info));
        ASSERT_NE(nullptr, info.lpszText) << c.tool;
        EXPECT_STREQ(c.expected, info.lpszText) << c.tool;
    }
}

// A left-aligned caption button gives way only once its left edge reaches
// the buttons on the right.
TEST_F(PaneQueries, ALeftButtonGivesWayWhenItsLeftEdgeReachesTheRightGroup)
{
    struct WithLeftButton : CDARADockingControlBar {
        void SetCaptionButtons() override
        {
            CDARADockingControlBar::SetCaptionButtons();
            m_arrButtons.Add(new CDARACaptionButton(100, TRUE));
        }
    };
    auto* pane = new WithLeftButton;
    bars.emplace_back(pane);
    ASSERT_TRUE(pane->Create(L"pane", frame, CRect(0, 0, 200, 90), TRUE, 504, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20,
                             DARA_CBRS_CLOSE));
    CDARACaptionButton* left = pane->FindButtonByHit(100);
    CDARACaptionButton* close = pane->FindButtonByHit(DARA_HTCLOSE);
    ASSERT_NE(nullptr, left);
    ASSERT_NE(nullptr, close);
    ASSERT_FALSE(left->m_bHidden);
    ASSERT_FALSE(close->m_bHidden);
    const int width = close->m_rect.Width();
    const int leftEdge = left->m_rect.left;
    const int fromRight = 200 - close->m_rect.left;  // the close button's left edge, from the window's right
    const struct {
        int closeLeft;  // where the close button's left edge comes to lie
        BOOL hidden;
    } cases[] = {
        {leftEdge + width / 2, FALSE},  // overlapping, but the left edge is short of the group
        {leftEdge, TRUE},
        {leftEdge - 1, TRUE},
    };
    for (const auto& c : cases) {
        pane->SetWindowPos(nullptr, 0, 0, c.closeLeft + fromRight, 90,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        ASSERT_EQ(c.closeLeft, close->m_rect.left);
        EXPECT_EQ(c.hidden, left->m_bHidden) << c.closeLeft;
    }
}

// While a caption drag is armed in immediate mode the pane's wanted
// rectangle follows the cursor, also inside the drag threshold.
TEST_F(PaneQueries, AnArmedCaptionDragMovesTheWantedRectangleWithTheCursor)
{
    CDARADockingControlBar* pane = MakePane(505, CSize(150, 200));
    ASSERT_NE(nullptr, pane);
    ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
    frame->RecalcLayout();
    pane->SetDockingMode(DT_IMMEDIATE);
    CRect window;
    pane->GetWindowRect(&window);
    const CPoint press(window.left + 40, window.top + 60);
    docktest::SetCursor(press.x, press.y);
    CPoint client = press;
    pane->ScreenToClient(&client);
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    ASSERT_TRUE(pane->m_bPrepareToFloat);
    CRect before;
    pane->GetVirtualRect(before);

    docktest::SetCursor(press.x + 2, press.y + 1);
    pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x + 2, client.y + 1));
    CRect after;
    pane->GetVirtualRect(after);
    pane->SendMessage(WM_CANCELMODE);
    before.OffsetRect(2, 1);
    EXPECT_EQ(before, after);
    EXPECT_EQ(nullptr, pane->GetParentMiniFrame(TRUE));
}

}  // namespace

namespace {

using GroupTarget = docktest::WithFloatingGroup<DockingFrameTest>;

// A pane in a group frame floats, though not alone: only a window that can
// float with several bars may dock beside it there.
TEST_F(GroupTarget, OnlyMultiFloatingWindowsTargetAPaneOfAGroup)
{
    ASSERT_FALSE(first->IsFloating());
    CRect window;
    first->GetWindowRect(&window);
    const CPoint edge(window.right - 5, window.CenterPoint().y);
    CDARAGlobalUtils& utils = CDARAGlobalUtils::Instance();
    const struct {
        const char* name;
        DWORD style;
        bool found;
    } cases[] = {
        {"plain pane", 0, false},
        {"multi-floating pane", CBRS_FLOAT_MULTI, true},
    };
    UINT id = 700;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARADockingControlBar* dragged = MakePane(++id, CSize(120, 100));
        ASSERT_NE(nullptr, dragged);
        dragged->SetBarStyle(dragged->GetBarStyle() | c.style);
        CRect rect;
        BOOL attach = FALSE;
        CDARADockingControlBar* target = nullptr;
        utils.GetDockingTarget(&group->GetContainerManager(), dragged, edge, rect, attach, target);
        EXPECT_EQ(c.found ? first : nullptr, target);
        EXPECT_EQ(c.found, !rect.IsRectEmpty());
    }
}

}  // namespace
