// Pages of large buttons dragged by their page buttons from one Outlook bar
// to another: where they land, and that a refused drop loses nothing.
#include "DockingFixture.h"

#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/frames/DARAOutlookWnd.h"

#include <gtest/gtest.h>

namespace {

// The tests place bars at x 0, 200 and 400, so a width of 180 leaves gaps of 20 and no two bars
// overlap. Changing either size also affects the drop points the tests use.
constexpr int kBarWidth = 180;
constexpr int kBarHeight = 300;

class OutlookPaneDragTest : public docktest::DockingFrameTest {
protected:
    // A bar that cannot float at a client x of the frame, with pages of
    // buttons "<name> 0", "<name> 1", ...
    CDARAOutlookBar* MakeBar(UINT id, int x, int pages, LPCWSTR name, BOOL mode2003 = FALSE)
    {
        auto* bar = new CDARAOutlookBar;
        // Set before Create, so the bar comes up in the chosen look.
        bar->SetMode2003(mode2003);
        if (!bar->Create(name, frame, CRect(x, 0, x + kBarWidth, kBarHeight), id, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                         0)) {
            // Not yet in bars, so it is deleted here. The caller gets null and must check it
            // before using the bar.
            delete bar;
            return nullptr;
        }
        bars.emplace_back(bar);
        bar->SetWindowPos(nullptr, x, 0, kBarWidth, kBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        for (int i = 0; i < pages; ++i) {
            auto* pane = new CDARAOutlookBarPane;
            // Page ids come from the bar's id: bar 70 has pages 700 and 701, bar 71 starts at 710.
            // Up to ten pages fit before the ids of neighbouring bars would meet.
            if (!pane->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id * 10 + i, 0)) {
                delete pane;
                return nullptr;
            }
            bars.emplace_back(pane);
            CString title;
            title.Format(L"%s %d", name, i);
            // The title is set before the pane is inserted, so the page has its label from the
            // start; Label() reads it back to follow a page between bars.
            pane->SetWindowText(title);
            bar->InsertBarAsTab(pane, TRUE, i == 0, FALSE);
        }
        CDARAOutlookWnd* window = bar->OutlookWindow();
        window->SetWindowPos(nullptr, 0, 0, kBarWidth, kBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        window->RecalcLayout();
        return bar;
    }
    // The middle of a bar's page area, in screen coordinates.
    static CPoint PageCentre(CDARAOutlookBar* bar)
    {
        // The page area is in the Outlook window's client coordinates; it is converted to the
        // screen so that a drag starting in another window can use the point.
        CPoint point = bar->OutlookWindow()->GetPageArea().CenterPoint();
        bar->OutlookWindow()->ClientToScreen(&point);
        return point;
    }
    // Presses a page button of the bar, drags to a screen point and, unless
    // cancelled on the way, releases there; the messages a real drag sends.
    static void DragPage(CDARAOutlookBar* from, int page, CPoint screen, BOOL cancel = FALSE)
    {
        CDARAOutlookWnd* window = from->OutlookWindow();
        // The page must have a visible button, as the press goes to the middle of its rectangle.
        const CPoint press = window->GetTabInfo(page)->m_rect.CenterPoint();
        window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        CPoint to = screen;
        // The messages go to the source window for the whole drag, even when the pointer is over
        // another bar, so the target is expressed in the source's client coordinates. It may lie
        // outside that window or be negative.
        window->ScreenToClient(&to);
        window->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        if (cancel)
            window->SendMessage(WM_CANCELMODE);
        // Sent after a cancel as well: by then there must be no drag left for the release to
        // complete.
        window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }
    static CString Label(CDARAOutlookBar* bar, int page)
    {
        CString label;
        bar->OutlookWindow()->GetTabLabel(page, label);
        return label;
    }
    // Gives a window's rectangle in another window's client coordinates, so it can be compared
    // directly with GetPageArea().
    static CRect InClient(CWnd* wnd, CWnd* of)
    {
        CRect rect;
        wnd->GetWindowRect(&rect);
        of->ScreenToClient(&rect);
        return rect;
    }
};

}  // namespace

TEST_F(OutlookPaneDragTest, APageDraggedToAnotherBarBecomesItsActivePageAndComesBack)
{
    CDARAOutlookBar* a = MakeBar(70, 0, 2, L"Mail");
    CDARAOutlookBar* b = MakeBar(71, 200, 1, L"Notes");
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    CDARAOutlookWnd* wa = a->OutlookWindow();
    CDARAOutlookWnd* wb = b->OutlookWindow();
    // The page is followed by its window pointer, because its index means something else in each
    // bar.
    CWnd* moved = wa->GetTabWnd(1);

    DragPage(a, 1, PageCentre(b));
    EXPECT_EQ(1, wa->GetTabCount());
    EXPECT_EQ(-1, wa->TabFromWindow(moved->GetSafeHwnd()));
    ASSERT_EQ(2, wb->GetTabCount());
    EXPECT_EQ(moved, wb->GetTabWnd(1));
    // The page lands behind the existing one, at index 1, and becomes active although it was not
    // the active page in its old bar.
    EXPECT_EQ(1, wb->GetActiveTab());
    EXPECT_EQ(CString(L"Mail 1"), Label(b, 1));
    // The page's window went along: shown in the new bar's page area.
    EXPECT_EQ(wb, moved->GetParent());
    EXPECT_TRUE(moved->IsWindowVisible());
    EXPECT_EQ(wb->GetPageArea(), InClient(moved, wb));
    // The pane's own page width must match the new bar as well, not only the window's rectangle.
    EXPECT_EQ(wb->GetPageArea().Width(), static_cast<CDARAOutlookBarPane*>(moved)->m_nPageWidth);
    EXPECT_FALSE(wb->GetTabWnd(0)->IsWindowVisible());
    EXPECT_TRUE(wa->GetTabWnd(0)->IsWindowVisible());

    // And back, by its button in the new bar.
    DragPage(b, 1, PageCentre(a));
    EXPECT_EQ(1, wb->GetTabCount());
    ASSERT_EQ(2, wa->GetTabCount());
    EXPECT_EQ(moved, wa->GetTabWnd(1));
    EXPECT_EQ(1, wa->GetActiveTab());
    EXPECT_EQ(wa, moved->GetParent());
    EXPECT_EQ(wa->GetPageArea(), InClient(moved, wa));
}

TEST_F(OutlookPaneDragTest, ARefusedDropLeavesThePageWhereItWas)
{
    CDARAOutlookBar* a = MakeBar(70, 0, 2, L"Mail");
    CDARAOutlookBar* b = MakeBar(71, 200, 1, L"Notes");
    CDARAOutlookBar* look2003 = MakeBar(72, 400, 1, L"Tasks", TRUE);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    ASSERT_NE(nullptr, look2003);
    // Within the width of the second bar, 200 to 380, but 50 below the bars' bottom edge at 300,
    // so the point is in the frame's coordinates yet over no bar.
    CPoint empty(300, 350);
    frame->ClientToScreen(&empty);

    struct Case {
        const char* name;
        CDARAOutlookBar** from;
        int pages;  // of the source
        CPoint to;
        BOOL cancel;
    };
    // All drop points are worked out before the first drag. They remain right through the loop
    // because a refused drop moves nothing.
    const Case cases[] = {
        {"over no bar", &a, 2, empty, FALSE},
        {"over a bar in the 2003 look", &a, 2, PageCentre(look2003), FALSE},
        {"back over its own bar", &a, 2, PageCentre(a), FALSE},
        {"cancelled on the way", &a, 2, PageCentre(b), TRUE},
        {"the last page of its bar", &look2003, 1, PageCentre(b), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAOutlookWnd* source = (*c.from)->OutlookWindow();
        // The last page of the source is dragged: index 1 of the two-page bar, index 0 of the bar
        // with a single page.
        const int page = c.pages - 1;
        CWnd* pane = source->GetTabWnd(page);
        DragPage(*c.from, page, c.to, c.cancel);
        EXPECT_EQ(c.pages, source->GetTabCount());
        EXPECT_EQ(pane, source->GetTabWnd(page));
        EXPECT_EQ(source, pane->GetParent());
        // Checked in every case, so a page that went to a bar other than the intended target would
        // be noticed too.
        EXPECT_EQ(1, b->OutlookWindow()->GetTabCount());
        EXPECT_EQ(1, look2003->OutlookWindow()->GetTabCount());
        // The source must have let go of the mouse, after a cancel as after a plain release.
        EXPECT_NE(source, CWnd::GetCapture());
    }
}

TEST_F(OutlookPaneDragTest, ThePaneDocksOnlyIntoAnotherOutlookBar)
{
    CDARAOutlookBar* a = MakeBar(70, 0, 2, L"Mail");
    CDARAOutlookBar* b = MakeBar(71, 200, 1, L"Notes");
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    auto* pane = static_cast<CDARAOutlookBarPane*>(a->OutlookWindow()->GetTabWnd(0));

    // Dragged, it reports a change of state over another Outlook bar only.
    CDARABaseControlBar* target = nullptr;
    const CPoint overB = PageCentre(b);
    // The pane gets no point as an argument, so the real cursor is put over the bar before each
    // question.
    docktest::SetCursor(overB.x, overB.y);
    EXPECT_TRUE(pane->IsChangeState(4, &target));
    EXPECT_EQ(b, target);
    const CPoint overA = PageCentre(a);
    docktest::SetCursor(overA.x, overA.y);
    EXPECT_FALSE(pane->IsChangeState(4, &target));
    // The variable still held the second bar from the call before, so this shows that a refusal
    // clears it.
    EXPECT_EQ(nullptr, target);

    // By mouse onto another bar, or its own: only the other takes it.
    EXPECT_FALSE(pane->DockControlBar(a, nullptr, DM_MOUSE));
    EXPECT_FALSE(pane->DockControlBar(nullptr, nullptr, DM_DBL_CLICK)) << "no window remembered";
    // The two refused calls above have left both pages in the first bar.
    EXPECT_EQ(2, a->OutlookWindow()->GetTabCount());
    EXPECT_TRUE(pane->DockControlBar(b, nullptr, DM_MOUSE));
    EXPECT_EQ(1, a->OutlookWindow()->GetTabCount());
    EXPECT_EQ(pane, b->OutlookWindow()->GetActiveWnd());
    EXPECT_EQ(CString(L"Mail 0"), Label(b, 1));
}

TEST_F(OutlookPaneDragTest, ALargeButtonDraggedOverAPageButtonOpensThatPage)
{
    CDARAOutlookBar* a = MakeBar(70, 0, 3, L"Mail");
    ASSERT_NE(nullptr, a);
    CDARAOutlookWnd* window = a->OutlookWindow();
    const CPoint third = window->GetTabInfo(2)->m_rect.CenterPoint();
    const CPoint page = window->GetPageArea().CenterPoint();

    struct Case {
        const char* name;
        CDARAToolbarButton* button;
        CPoint at;
        DWORD keys;
        DROPEFFECT effect;
        int active;
    };
    CDARAOutlookButton large;
    large.m_nID = 40001;
    large.m_strText = L"Inbox";
    CDARAToolbarButton plain(40002, -1, L"Bold");
    const Case cases[] = {
        {"a large button over the third page's button", &large, third, 0, DROPEFFECT_MOVE, 2},
        {"with Ctrl held", &large, third, MK_CONTROL, DROPEFFECT_COPY, 2},
        {"a large button off the page buttons", &large, page, 0, DROPEFFECT_NONE, 0},
        {"another kind of button", &plain, third, 0, DROPEFFECT_NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from page 0, so an active page of 2 can only come from the drag, and 0
        // means nothing was opened.
        window->SetActiveTab(0);
        // A data source is reference counted and starts with one reference. It must be on the heap
        // and is given up with InternalRelease, not delete.
        COleDataSource* source = new COleDataSource;
        COleDataObject data;
        // GetInterface adds no reference, so the data object is attached with auto-release off;
        // otherwise the source would be released twice.
        data.Attach(static_cast<LPDATAOBJECT>(source->GetInterface(&IID_IDataObject)), FALSE);
        ASSERT_TRUE(c.button->ExportToDataSource(*source));
        // Entering is enough to open the page, no drop follows. Ctrl changes only the effect, from
        // move to copy.
        EXPECT_EQ(c.effect, window->OnDragEnter(&data, c.keys, c.at));
        EXPECT_EQ(c.active, window->GetActiveTab());
        data.Release();
        source->InternalRelease();
    }
}
