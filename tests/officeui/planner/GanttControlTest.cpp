// The Gantt control with its grid, splitter and chart, made in the test
// process: rows built from the storage as a tree, grid edits read back into
// tasks, storage changes written into rows, expanding and collapsing groups,
// rows and scrolling in step, the splitter dragged, notifications passed to
// the parent, the pane factories, and the state in the registry.
#include "officeui/planner/DARAGanttControl.h"
#include "GanttTestSupport.h"
#include "PlannerTestSupport.h"

#include "classlib/WinApp.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/grid/DARAGridItem.h"
#include "tests/officeui/LookRestorer.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

// The control's parent: counts the Gantt messages and answers as told.
class ControlHost : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= 0xC000) {
            ++counts[message];
            auto reply = replies.find(message);
            return reply == replies.end() ? 0 : reply->second(wParam, lParam);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::map<UINT, int> counts;
    std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> replies;
};

enum { kName, kStart, kFinish, kProgress };

struct TaskSpec {
    LPCWSTR name;
    int level;
    BOOL group;
};

class GanttControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, 900, 300), nullptr, 0));
    }
    void Make()
    {
        ASSERT_TRUE(m_control.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 300), &m_host, 5));
        m_grid = m_control.GetGrid();
        m_chart = m_control.GetChart();
        ASSERT_TRUE(m_grid && m_grid->GetSafeHwnd());
        ASSERT_TRUE(m_chart && m_chart->GetSafeHwnd());
        m_grid->InsertColumn(kName, L"Task", 120);
        m_grid->InsertColumn(kStart, L"Start", 60);
        m_grid->InsertColumn(kFinish, L"Finish", 60);
        m_grid->InsertColumn(kProgress, L"Done", 40);
        m_control.m_nGridNameColumn = kName;
        m_control.m_nGridStartColumn = kStart;
        m_control.m_nGridFinishColumn = kFinish;
        m_control.m_nGridProgressColumn = kProgress;
        m_chart->SetLeftMostTime(D(2024, 3, 3));
        m_storage = m_chart->GetStorage();
    }
    void TearDown() override
    {
        if (m_control.GetSafeHwnd())
            m_control.DestroyWindow();
        if (m_host.GetSafeHwnd())
            m_host.DestroyWindow();
    }
    void AddTasks(const std::vector<TaskSpec>& specs)
    {
        int day = 4;
        for (const TaskSpec& spec : specs) {
            CDARAGanttItem* item = AddGanttTask(m_storage, D(2024, 3, day), D(2024, 3, day + 2));
            item->m_strName = spec.name;
            item->m_nLevel = spec.level;
            item->m_bGroup = spec.group;
            day = day % 20 + 1;
        }
        m_control.UpdateGrid();
    }
    // A control with count top-level tasks, laid out.
    void MakeFlatPlan(int count)
    {
        Make();
        AddTasks(std::vector<TaskSpec>(static_cast<size_t>(count), TaskSpec{L"Task", 0, FALSE}));
        Settle();
    }
    // Lays both panes out as their next paint would.
    void Settle()
    {
        m_chart->SendMessage(WM_PAINT);
        m_grid->SendMessage(WM_PAINT);
        m_chart->SendMessage(WM_PAINT);
    }
    // The line under a row is on the same screen line in both panes: the
    // grid's row rectangle includes the line above it, the chart's the line
    // at its bottom.
    static int ScreenY(CWnd* wnd, int y)
    {
        CPoint p(0, y);
        wnd->ClientToScreen(&p);
        return p.y;
    }
    // The task's line in the grid is its line in the chart.
    void ExpectLinedUp(int index) const
    {
        EXPECT_EQ(ScreenY(m_grid, Row(index)->GetRect().bottom),
                  ScreenY(m_chart, m_chart->GetItemRowRect(m_storage->GetItem(index)).bottom - 1))
            << "task " << index;
    }
    CDARAGridRow* Row(int index) const { return m_grid->m_allRows[static_cast<size_t>(index)]; }
    CString Cell(int row, int column) const
    {
        const COleVariant& value = Row(row)->GetItem(column)->GetValue();
        return value.vt == VT_BSTR ? CString(value.bstrVal) : CString();
    }
    std::vector<bool> Visible() const
    {
        std::vector<bool> visible;
        for (int i = 0; i < m_storage->GetCount(); ++i)
            visible.push_back(m_storage->GetItem(i)->m_bVisible != FALSE);
        return visible;
    }

    ControlHost m_host;
    CDARAGanttControl m_control;
    CDARAGanttGrid* m_grid = nullptr;
    CDARAGanttChart* m_chart = nullptr;
    CDARAGanttItemStorageBase* m_storage = nullptr;
};

const std::vector<TaskSpec> kPlan = {
    {L"Migration", 0, TRUE}, {L"Export", 1, FALSE}, {L"Convert", 1, TRUE},
    {L"Mail", 2, FALSE},     {L"Check", 1, FALSE},  {L"Cut-over", 0, FALSE},
};

}  // namespace

TEST_F(GanttControlTest, RowsAreTheStorageAsATree)
{
    Make();
    AddTasks(kPlan);
    ASSERT_EQ(m_grid->GetRowCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(Cell(i, kName), kPlan[static_cast<size_t>(i)].name) << i;
    EXPECT_EQ(Row(0)->GetSubItemsCount(), 3);  // Export, Convert, Check
    EXPECT_EQ(Row(2)->GetSubItemsCount(), 1);  // Mail
    EXPECT_EQ(Row(5)->GetParent(), nullptr);
    EXPECT_EQ(Row(4)->GetParent(), Row(0));
    EXPECT_EQ(Row(1)->GetItem(kStart)->GetValue().vt, VT_DATE);
    EXPECT_EQ(m_host.counts[VUZU_GANTT_CTRL_WRITEITEMTOGRID], 6);
    EXPECT_EQ(m_control.GetItemByRow(3), m_storage->GetItem(3));
    EXPECT_EQ(m_control.GetItemByRow(-1), nullptr);
    EXPECT_EQ(m_control.GetItemByRow(6), nullptr);
}

TEST_F(GanttControlTest, CollapsingHidesEveryTaskBelowExpandingShowsOpenOnes)
{
    Make();
    AddTasks(kPlan);
    Row(2)->Expand(FALSE);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, false, true, true}));
    Settle();
    // Check, the row after the collapsed group, still lines up.
    ExpectLinedUp(4);
    Row(0)->Expand(FALSE);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false, false, false, true}));
    Settle();
    EXPECT_EQ(m_chart->GetRowCount(), 2);
    ExpectLinedUp(5);
    Row(0)->Expand(TRUE);  // Convert stays collapsed: Mail stays hidden
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, false, true, true}));
    Row(2)->Expand(TRUE);
    EXPECT_EQ(Visible(), (std::vector<bool>(6, true)));
    EXPECT_EQ(m_control.m_nUpdateSource, 0);
}

TEST_F(GanttControlTest, GridEditsChangeTasksAndChangesComeBack)
{
    Make();
    AddTasks(kPlan);
    CDARAGanttItem* task = m_storage->GetItem(1);
    CDARAGridItem* start = Row(1)->GetItem(kStart);
    ASSERT_TRUE(start->SetValue(COleVariant(D(2024, 3, 4, 12)), FALSE));
    m_grid->OnItemChanged(start, 1, kStart);
    EXPECT_EQ(task->m_dtStart, D(2024, 3, 4, 12));
    EXPECT_EQ(task->m_dtFinish, D(2024, 3, 7));
    EXPECT_EQ(m_host.counts[VUZU_GANTT_CTRL_READITEMFROMGRID], 1);

    CDARAGridItem* progress = Row(1)->GetItem(kProgress);
    ASSERT_TRUE(progress->SetValue(COleVariant(1.7), FALSE));
    m_grid->OnItemChanged(progress, 1, kProgress);
    EXPECT_DOUBLE_EQ(task->m_dProgress, 1.0);  // clamped
    EXPECT_DOUBLE_EQ(progress->GetValue().dblVal, 1.0);  // and written back

    // A change made in the chart reaches the row; a selection alone does not.
    const int writes = m_host.counts[VUZU_GANTT_CTRL_WRITEITEMTOGRID];
    task->SetSelected(TRUE);
    EXPECT_EQ(m_host.counts[VUZU_GANTT_CTRL_WRITEITEMTOGRID], writes);
    task->SetName(L"Export all");
    EXPECT_EQ(m_host.counts[VUZU_GANTT_CTRL_WRITEITEMTOGRID], writes + 1);
    EXPECT_STREQ(Cell(1, kName), L"Export all");
    EXPECT_EQ(m_control.m_nUpdateSource, 0);
}

TEST_F(GanttControlTest, AddedAndRemovedTasksKeepRowsInStep)
{
    Make();
    AddTasks(kPlan);
    auto* added = new CDARAGanttItem;
    added->m_strName = L"Archive";
    added->m_nLevel = 1;
    added->m_dtStart = D(2024, 3, 5);
    added->m_dtFinish = D(2024, 3, 6);
    added->m_pStorage = m_storage;
    m_storage->InsertItem(2, added);
    m_storage->NotifyItem(DARA_GANTT_ITEM_ADDED, added, 2, DARA_GANTT_CHANGED_ALL);
    ASSERT_EQ(m_grid->GetRowCount(), 7);
    EXPECT_STREQ(Cell(2, kName), L"Archive");
    EXPECT_EQ(Row(2)->GetParent(), Row(0));

    // The group goes: the grid takes its sub-rows along, but their tasks
    // stay, so the rows are built again.
    m_storage->RemoveItems(0, 0);
    ASSERT_EQ(m_grid->GetRowCount(), m_storage->GetCount());
    for (int i = 0; i < m_storage->GetCount(); ++i)
        EXPECT_STREQ(Cell(i, kName), m_storage->GetItem(i)->m_strName) << i;

    m_storage->RemoveItems(1, 3);
    ASSERT_EQ(m_grid->GetRowCount(), m_storage->GetCount());
    EXPECT_STREQ(Cell(1, kName), m_storage->GetItem(1)->m_strName);
}

// Every row stands at its task's index under the row of the task's group,
// so an edit in a row reaches the task it shows.
static void ExpectRowsMatchTasks(CDARAGanttControl& control, const CString& what, bool parentsToo = true)
{
    CDARAGanttGrid* grid = control.GetGrid();
    CDARAGanttItemStorageBase* storage = control.GetChart()->GetStorage();
    ASSERT_EQ(grid->GetRowCount(), storage->GetCount()) << static_cast<LPCWSTR>(what);
    for (int i = 0; i < storage->GetCount(); ++i) {
        CDARAGridRow* row = grid->m_allRows[static_cast<size_t>(i)];
        const COleVariant& name = row->GetItem(kName)->GetValue();
        ASSERT_EQ(name.vt, VT_BSTR);
        EXPECT_STREQ(CString(name.bstrVal), storage->GetItem(i)->m_strName) << static_cast<LPCWSTR>(what) << " row " << i;
        if (!parentsToo)
            continue;
        CDARAGanttItem* group = storage->FindParentGroup(storage->GetItem(i));
        CDARAGridRow* parentRow = group ? grid->m_allRows[static_cast<size_t>(storage->IndexOf(group))] : nullptr;
        EXPECT_EQ(row->GetParent(), parentRow) << static_cast<LPCWSTR>(what) << " row " << i;
    }
}

// A task added beside groups that have sub-groups: its row goes where its
// index says, not after the sub-groups' rows.
TEST_F(GanttControlTest, AddedTaskRowStandsAtItsIndex)
{
    Make();
    struct Case {
        int index;
        int level;
        bool outline;  // a proper outline, where the storage's parent lookup agrees
    };
    const Case cases[] = {{4, 1, true}, {4, 2, true}, {5, 1, true}, {2, 1, true},
                          {3, 2, true}, {6, 0, true}, {1, 1, true}, {2, 0, false}};
    // Each row's parent, by index (-1 at the top).
    auto parents = [this] {
        std::vector<int> result;
        for (CDARAGridRow* row : m_grid->m_allRows)
            result.push_back(row->GetParent() ? m_grid->IndexOfRow(row->GetParent()) : -1);
        return result;
    };
    for (const Case& c : cases) {
        m_storage->RemoveAll();
        AddTasks(kPlan);
        auto* added = new CDARAGanttItem;
        added->m_strName = L"Added";
        added->m_nLevel = c.level;
        added->m_pStorage = m_storage;
        m_storage->InsertItem(c.index, added);
        m_storage->NotifyItem(DARA_GANTT_ITEM_ADDED, added, c.index, DARA_GANTT_CHANGED_ALL);
        CString what;
        what.Format(L"added at %d, level %d", c.index, c.level);
        if (c.outline)
            ExpectRowsMatchTasks(m_control, what);
        // The rows are those that building them all again makes.
        const std::vector<int> inserted = parents();
        m_control.UpdateGrid();
        EXPECT_EQ(inserted, parents()) << static_cast<LPCWSTR>(what);
        ExpectRowsMatchTasks(m_control, what + L", rebuilt", c.outline);
    }
    EXPECT_EQ(m_control.m_nUpdateSource, 0);
}

// Outline levels that skip below a group and come back part of the way
// stay under the group that is still shallower, as the storage finds it.
TEST_F(GanttControlTest, SkippedLevelsStayUnderTheShallowerGroup)
{
    Make();
    AddTasks({{L"A", 0, TRUE}, {L"B", 2, TRUE}, {L"C", 3, FALSE}, {L"D", 1, TRUE}, {L"E", 2, FALSE},
              {L"F", 0, FALSE}});
    ExpectRowsMatchTasks(m_control, L"skipped levels");
    EXPECT_EQ(Row(3)->GetParent(), Row(0));
    EXPECT_EQ(Row(4)->GetParent(), Row(3));
    EXPECT_EQ(Row(5)->GetParent(), nullptr);
}

// A task moved to another group (its place and level changed, then
// Refresh) gets its row under that group; its links and every task stay.
TEST_F(GanttControlTest, TaskMovedToAnotherGroupKeepsItsLinks)
{
    Make();
    AddTasks(kPlan);
    CDARAGanttItem* exportTask = m_storage->GetItem(1);
    CDARAGanttItem* check = m_storage->GetItem(4);
    ASSERT_NE(m_storage->AddLink(exportTask, check), nullptr);

    // Export goes under Convert, after Mail.
    m_storage->DetachItem(exportTask);
    m_storage->InsertItem(3, exportTask);
    exportTask->m_nLevel = 2;
    exportTask->Refresh();
    ExpectRowsMatchTasks(m_control, L"moved under Convert");
    EXPECT_EQ(Row(3)->GetParent(), Row(1));
    // Check leaves its group for the top level.
    check->m_nLevel = 0;
    check->Refresh();
    ExpectRowsMatchTasks(m_control, L"moved to the top");
    EXPECT_EQ(Row(4)->GetParent(), nullptr);

    ASSERT_EQ(m_storage->GetCount(), 6);
    CDARAGanttLink* link = m_storage->FindLink(exportTask, check);
    ASSERT_NE(link, nullptr);
    Settle();
    EXPECT_FALSE(link->points.IsEmpty());  // routed between the tasks' new rows
    const CRect source = m_chart->GetItemBarRect(exportTask);
    EXPECT_EQ(source.top, m_chart->GetItemRowRect(m_storage->GetItem(3)).top + (23 - 12) / 2);
    EXPECT_EQ(m_control.m_nUpdateSource, 0);
}

// Rows built again (here because a removed task took links along) keep a
// collapsed group collapsed: the grid and the chart still agree.
TEST_F(GanttControlTest, RowsBuiltAgainKeepGroupsCollapsed)
{
    Make();
    AddTasks(kPlan);
    ASSERT_NE(m_storage->AddLink(m_storage->GetItem(5), m_storage->GetItem(1)), nullptr);
    Row(2)->Expand(FALSE);
    ASSERT_FALSE(m_storage->GetItem(3)->m_bVisible);
    m_storage->RemoveItems(5, 5);  // Cut-over, linked to Export
    ExpectRowsMatchTasks(m_control, L"after the removal");
    EXPECT_FALSE(Row(2)->IsExpanded());
    EXPECT_TRUE(Row(0)->IsExpanded());
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, false, true}));
    m_storage->OnAllItemsChanged(DARA_GANTT_CHANGED_ALL);  // as after loading a plan
    EXPECT_FALSE(Row(2)->IsExpanded());
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, false, true}));
    Row(2)->Expand(TRUE);
    EXPECT_EQ(Visible(), (std::vector<bool>(5, true)));
    EXPECT_EQ(m_control.m_nUpdateSource, 0);
}

// A collapsed group removed: the tasks it hid get rows of their own in the
// grid and are shown again in the chart, so both panes keep one task per
// line; tasks below a collapsed sub-group stay hidden with it.
TEST_F(GanttControlTest, TasksOfARemovedCollapsedGroupAreShownAgain)
{
    Make();
    AddTasks(kPlan);
    Row(2)->Expand(FALSE);
    Row(0)->Expand(FALSE);
    ASSERT_EQ(Visible(), (std::vector<bool>{true, false, false, false, false, true}));
    m_storage->RemoveItems(0, 0);
    ExpectRowsMatchTasks(m_control, L"group removed");
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, false, true, true}));
    EXPECT_FALSE(Row(1)->IsExpanded());  // Convert, which still hides Mail
    Settle();
    EXPECT_EQ(m_chart->GetRowCount(), 4);
    ExpectLinedUp(4);
    EXPECT_EQ(m_control.m_nUpdateSource, 0);
}

// The chart's row height, changed by the application, reaches the grid.
TEST_F(GanttControlTest, ChartRowHeightReachesTheGrid)
{
    Make();
    AddTasks(kPlan);
    Settle();
    m_chart->SetRowHeight(31);
    Settle();
    int header = 0, row = 0;
    m_grid->GetHeaderAndRowHeight(&header, &row);
    EXPECT_EQ(row, 31);
    ExpectLinedUp(5);
}

TEST_F(GanttControlTest, RowsLineUpAndScrollTogether)
{
    MakeFlatPlan(30);
    int header = 0, rowHeight = 0;
    m_grid->GetHeaderAndRowHeight(&header, &rowHeight);
    EXPECT_EQ(header, rowHeight);  // no band below the column header: one row
    EXPECT_EQ(rowHeight, m_chart->GetRowHeight());

    // The line under a task's row is on the same screen line in both panes.
    ExpectLinedUp(5);

    m_chart->SetVerticalScrollPosition(46);
    EXPECT_EQ(m_grid->GetVertScrollPos(), 46);
    m_grid->ScrollTo(69);
    EXPECT_EQ(m_chart->GetVerticalScrollPosition(), 69);
    Settle();
    ExpectLinedUp(9);
    EXPECT_EQ(m_control.m_nUpdateSource, 0);
}

// Tasks removed while scrolled down: both panes come back within the
// shorter plan, at the same position, and their rows still line up.
TEST_F(GanttControlTest, RemovingTasksPullsBothPanesBackTogether)
{
    MakeFlatPlan(30);
    const int page = m_chart->GetChartRect().Height();
    // Past the end: both stop where the last row meets the bottom.
    m_chart->SetVerticalScrollPosition(800);
    EXPECT_EQ(m_chart->GetVerticalScrollPosition(), 30 * 23 - page);
    EXPECT_EQ(m_grid->GetVertScrollPos(), m_chart->GetVerticalScrollPosition());
    m_grid->ScrollTo(800);
    EXPECT_EQ(m_chart->GetVerticalScrollPosition(), 30 * 23 - page);
    EXPECT_EQ(m_grid->GetVertScrollPos(), m_chart->GetVerticalScrollPosition());
    m_chart->SetVerticalScrollPosition(400);
    Settle();
    ASSERT_EQ(m_grid->GetVertScrollPos(), 400);

    m_storage->RemoveItems(20, 29);  // 20 rows of 23 left
    Settle();
    // Back within the rows (the grid may settle a little above the very
    // end), the two panes at one position, the rows filling the area.
    EXPECT_LE(m_chart->GetVerticalScrollPosition(), 20 * 23 - page);
    EXPECT_GT(m_chart->GetVerticalScrollPosition(), 0);
    EXPECT_EQ(m_grid->GetVertScrollPos(), m_chart->GetVerticalScrollPosition());
    EXPECT_GE(m_chart->GetItemRowRect(m_storage->GetItem(19)).bottom, m_chart->GetChartRect().bottom);
    ExpectLinedUp(15);

    m_storage->RemoveItems(3, 19);  // all fit
    Settle();
    EXPECT_EQ(m_chart->GetVerticalScrollPosition(), 0);
    EXPECT_EQ(m_grid->GetVertScrollPos(), 0);
    EXPECT_EQ(m_chart->GetItemRowRect(m_storage->GetItem(0)).top, m_chart->GetChartRect().top);
    ExpectLinedUp(2);
    EXPECT_EQ(m_control.m_nUpdateSource, 0);
}

// Rows built again while scrolled down stay at the chart's position.
TEST_F(GanttControlTest, RowsBuiltAgainKeepTheScrollPosition)
{
    MakeFlatPlan(30);
    m_chart->SetVerticalScrollPosition(115);
    Settle();
    m_storage->GetItem(12)->Refresh();  // builds the rows again
    Settle();
    EXPECT_EQ(m_chart->GetVerticalScrollPosition(), 115);
    EXPECT_EQ(m_grid->GetVertScrollPos(), 115);
    ExpectLinedUp(12);
    m_control.UpdateGrid();
    Settle();
    EXPECT_EQ(m_grid->GetVertScrollPos(), 115);
    ExpectLinedUp(12);
    EXPECT_EQ(m_control.m_nUpdateSource, 0);
}

// A group collapsed while scrolled to the end: fewer rows pull both panes
// back to one position.
TEST_F(GanttControlTest, CollapsingAtTheEndKeepsThePanesTogether)
{
    Make();
    std::vector<TaskSpec> plan;
    for (int g = 0; g < 3; ++g) {
        plan.push_back({L"Group", 0, TRUE});
        for (int i = 0; i < 9; ++i)
            plan.push_back({L"Task", 1, FALSE});
    }
    AddTasks(plan);
    Settle();
    m_chart->SetVerticalScrollPosition(10000);
    Settle();
    ASSERT_GT(m_chart->GetVerticalScrollPosition(), 200);
    Row(20)->Expand(FALSE);
    Settle();
    EXPECT_EQ(m_grid->GetVertScrollPos(), m_chart->GetVerticalScrollPosition());
    EXPECT_EQ(m_chart->GetVerticalScrollPosition(), m_chart->GetMaxVerticalScrollPosition());
    ExpectLinedUp(15);
    ExpectLinedUp(20);
    EXPECT_EQ(m_control.m_nUpdateSource, 0);
}

TEST_F(GanttControlTest, GridHeaderSharedByTheChartRows)
{
    Make();
    const int text = CDARAGanttChart::GetTextHeight(nullptr);
    // The grid's header is the band below its column header and one row:
    // 18 and 23 make 41.
    m_grid->m_topBandHeight = 18;
    m_grid->SetHeaderAndRowHeight(60, 23);
    m_grid->SendMessage(WM_PAINT);
    m_control.OnSyncLayout(m_grid);
    int upper = 0, lower = 0;
    m_chart->GetHeaderHeights(&upper, &lower);
    EXPECT_EQ(upper, std::max(20, text));
    EXPECT_EQ(lower, std::max(21, text));

    m_chart->SetHeaderRowVisible(0, FALSE);
    m_grid->m_topBandHeight = 21;
    m_grid->SetHeaderAndRowHeight(60, 23);
    m_grid->SendMessage(WM_PAINT);
    m_control.OnSyncLayout(m_grid);
    m_chart->GetHeaderHeights(&upper, &lower);
    EXPECT_EQ(lower, std::max(44, text));
}

TEST_F(GanttControlTest, SplitterDragWidensTheGrid)
{
    Make();
    CRect grid, chart;
    m_grid->GetWindowRect(grid);
    m_chart->GetWindowRect(chart);
    EXPECT_EQ(grid.Width(), 300);  // a third of the control
    EXPECT_GT(chart.left, grid.right - 1);
    CSplitterWnd& splitter = m_control.GetSplitter();
    CPoint bar((grid.right + chart.left) / 2, 100);
    splitter.ScreenToClient(&bar);
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.x, bar.y));
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(bar.x + 100, bar.y));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(bar.x + 100, bar.y));
    CRect grid2, chart2;
    m_grid->GetWindowRect(grid2);
    m_chart->GetWindowRect(chart2);
    EXPECT_EQ(grid2.Width(), grid.Width() + 100);
    EXPECT_EQ(chart2.left, chart.left + 100);
    EXPECT_EQ(chart2.right, chart.right);
}

// A link added to a plan on screen is routed at once and its area is to
// be painted again, without anything else asking for it.
TEST_F(GanttControlTest, LinkAddedLaterIsRoutedAndPainted)
{
    Make();
    AddTasks(kPlan);
    Settle();
    ::ValidateRect(m_chart->GetSafeHwnd(), nullptr);
    CDARAGanttLink* link = m_storage->AddLink(m_storage->GetItem(1), m_storage->GetItem(4));
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->points.IsEmpty());
    EXPECT_TRUE(::GetUpdateRect(m_chart->GetSafeHwnd(), nullptr, FALSE));
}

// A move made with the mouse in the chart is put to the control's parent,
// whose refusal stands; allowed, it reaches the grid.
TEST_F(GanttControlTest, ParentMayRefuseWhatTheMouseDoes)
{
    Make();
    AddTasks(kPlan);
    Settle();
    CDARAGanttItem* task = m_storage->GetItem(1);  // Export, 4 .. 6 March
    auto drag = [this](CPoint from, CPoint to) {
        const int stepX = to.x > from.x ? 3 : -3;
        m_chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        m_chart->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + stepX, from.y));
        m_chart->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        m_chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    };
    const CRect bar = m_chart->GetItemBarRect(task);
    const CPoint middle(bar.left + 20, bar.CenterPoint().y);
    m_host.replies[VUZU_GANTT_ITEM_MOVING] = [](WPARAM, LPARAM) -> LRESULT { return 1; };

    drag(middle, middle + CPoint(72, 0));
    EXPECT_EQ(m_host.counts[VUZU_GANTT_ITEM_MOVING], 1);
    EXPECT_EQ(task->m_dtStart, D(2024, 3, 5));

    m_host.replies.clear();
    drag(middle, middle + CPoint(72, 0));
    EXPECT_EQ(task->m_dtStart, D(2024, 3, 6));
    EXPECT_EQ(Row(1)->GetItem(kStart)->GetValue().date, static_cast<DATE>(D(2024, 3, 6)));
    EXPECT_EQ(m_control.m_nUpdateSource, 0);
}

TEST_F(GanttControlTest, ChartNotificationsReachTheParent)
{
    Make();
    AddTasks(kPlan);
    Settle();
    m_host.replies[VUZU_GANTT_ITEM_CLICK] = [](WPARAM, LPARAM) -> LRESULT { return 1; };
    const CRect bar = m_chart->GetItemBarRect(m_storage->GetItem(1));
    m_chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.left + 2, bar.top + 2));
    EXPECT_EQ(m_host.counts[VUZU_GANTT_ITEM_CLICK], 1);
    EXPECT_FALSE(m_storage->GetItem(1)->m_bSelected);  // the parent's answer came back
    m_storage->GetItem(1)->SetName(L"x");
    EXPECT_GE(m_host.counts[VUZU_NM_GANTT_STORAGECHANGED], 1);
    EXPECT_EQ(m_control.SendMessage(WM_GETFONT), m_chart->SendMessage(WM_GETFONT));
}

// A click on a grid row selects its task in the chart, a click on a bar
// selects the task's row in the grid; neither side echoes the other back.
// Rows clicked in the grid select their tasks; the tasks' selection made in
// the chart (or by the program) leaves the grid's rows as they were.
TEST_F(GanttControlTest, ClickedRowsSelectTasksAndTheChartLeavesTheGridAlone)
{
    Make();
    AddTasks(kPlan);
    Settle();
    auto selectedTasks = [this] {
        std::vector<int> rows;
        for (int i = 0; i < m_storage->GetCount(); ++i)
            if (m_storage->GetItem(i)->m_bSelected)
                rows.push_back(i);
        return rows;
    };
    auto selectedRows = [this] {
        std::vector<int> rows;
        for (int i = 0; i < m_grid->GetRowCount(); ++i)
            if (m_grid->IsRowSelected(m_grid->IndexOfShownRow(Row(i))))
                rows.push_back(i);
        return rows;
    };
    auto clickRow = [this](int index, WPARAM keys = 0) {
        const CRect rect = Row(index)->GetRect();
        const LPARAM at = MAKELPARAM(rect.right - 20, rect.CenterPoint().y);
        m_grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
        m_grid->SendMessage(WM_LBUTTONUP, keys, at);
    };
    auto clickBar = [this](int index) {
        const CRect bar = m_chart->GetItemBarRect(m_storage->GetItem(index));
        const LPARAM at = MAKELPARAM(bar.left + 3, bar.CenterPoint().y);
        m_chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        m_chart->SendMessage(WM_LBUTTONUP, 0, at);
    };

    clickRow(3);
    EXPECT_EQ(selectedTasks(), std::vector<int>{3});
    clickRow(4);
    EXPECT_EQ(selectedTasks(), std::vector<int>{4});  // the earlier one let go
    clickRow(1, MK_CONTROL);
    EXPECT_EQ(selectedTasks(), (std::vector<int>{1, 4}));
    EXPECT_EQ(m_control.m_nUpdateSource, 0);

    const std::vector<int> rows = selectedRows();
    EXPECT_EQ(rows, (std::vector<int>{1, 4}));
    clickBar(5);
    EXPECT_EQ(selectedTasks(), std::vector<int>{5});
    EXPECT_EQ(selectedRows(), rows);
    m_storage->GetItem(2)->SetSelected(TRUE);
    EXPECT_EQ(selectedTasks(), (std::vector<int>{2, 5}));
    EXPECT_EQ(selectedRows(), rows);
    m_storage->GetItem(2)->SetSelected(FALSE);
    m_storage->GetItem(5)->SetSelected(FALSE);
    EXPECT_EQ(selectedRows(), rows);
    EXPECT_EQ(m_control.m_nUpdateSource, 0);

    // Rows built again keep the tasks' selection; so does a grid that lays
    // its rows out anew or loses one.
    clickBar(4);
    m_control.UpdateGrid();
    EXPECT_EQ(selectedTasks(), std::vector<int>{4});
    m_grid->AddRow(m_grid->CreateRow(m_grid->GetColumnCount()), TRUE);
    m_grid->RemoveRow(m_grid->GetRowCount() - 1, TRUE);
    Settle();
    EXPECT_EQ(selectedTasks(), std::vector<int>{4});
    EXPECT_EQ(m_control.m_nUpdateSource, 0);
}

TEST_F(GanttControlTest, PaneFactoriesAskTheParent)
{
    auto* offered = new CDARAGanttGrid;
    static CDARAGanttGrid notAChart;
    m_host.replies[VUZU_GANTT_CONTROL_CREATE_GRID] = [offered](WPARAM, LPARAM) -> LRESULT {
        return reinterpret_cast<LRESULT>(static_cast<CObject*>(offered));
    };
    m_host.replies[VUZU_GANTT_CONTROL_CREATE_CHART] = [](WPARAM, LPARAM) -> LRESULT {
        return reinterpret_cast<LRESULT>(static_cast<CObject*>(&notAChart));
    };
    Make();
    EXPECT_EQ(m_control.GetGrid(), offered);
    EXPECT_NE(static_cast<CObject*>(m_control.GetChart()), static_cast<CObject*>(&notAChart));
    EXPECT_TRUE(m_control.GetChart()->IsKindOf(RUNTIME_CLASS(CDARAGanttChart)));
}

// A parent that answers every message with TRUE gets the control's own panes.
TEST(GanttControlFactories, AnswerThatIsNoObject)
{
    ControlHost host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, CRect(0, 0, 600, 200), nullptr, 0));
    for (const UINT message : {VUZU_GANTT_CONTROL_CREATE_GRID, VUZU_GANTT_CONTROL_CREATE_CHART})
        host.replies[message] = [](WPARAM, LPARAM) -> LRESULT { return TRUE; };
    {
        CDARAGanttControl control;
        ASSERT_TRUE(control.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 200), &host, 5));
        EXPECT_EQ(host.counts[VUZU_GANTT_CONTROL_CREATE_GRID], 1);
        EXPECT_EQ(host.counts[VUZU_GANTT_CONTROL_CREATE_CHART], 1);
        ASSERT_NE(control.GetGrid(), nullptr);
        ASSERT_NE(control.GetChart(), nullptr);
        EXPECT_TRUE(control.GetChart()->GetSafeHwnd());
        EXPECT_TRUE(control.GetGrid()->GetSafeHwnd());
    }
    host.DestroyWindow();
}

TEST_F(GanttControlTest, StateInTheRegistry)
{
    Make();
    EXPECT_TRUE(m_control.GetStateKey(nullptr, 1).IsEmpty());
    EXPECT_FALSE(m_control.SaveState(nullptr, 1));  // nowhere to keep it

    // A company key of this process's own: copies of the program running at the same time share
    // HKEY_CURRENT_USER.
    static const std::wstring company = uitest::ProcessKey(L"GanttControlTests");
    const std::wstring companyKey = L"Software\\" + company;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, companyKey.c_str());
    static CWinApp app(L"ganttstate");
    app.SetRegistryKey(company.c_str());
    CDARAWorkspaceState workspace;
    workspace.m_strRegSection = L"Workspace";
    DARASetWorkspaceState(&workspace, FALSE);
    const CString key = m_control.GetStateKey(L"Plan", 1);
    EXPECT_STREQ(key.Right(33), L"DARAGanttControls\\PlanDARAGantt-1") << static_cast<LPCWSTR>(key);

    m_chart->SetTimeDelta(COleDateTimeSpan(0, 1, 0, 0), FALSE);
    m_chart->SetLeftMostTime(D(2024, 5, 1));
    m_chart->SetHeaderRowVisible(0, FALSE);
    m_chart->SetBaseColor(RGB(10, 20, 30));
    m_control.m_nGridProgressColumn = 2;
    EXPECT_TRUE(m_control.SaveState(L"Plan", 1));

    m_chart->SetTimeDelta(COleDateTimeSpan(0, 0, 20, 0), FALSE);
    m_chart->SetLeftMostTime(D(2020, 1, 1));
    m_chart->SetHeaderRowVisible(0, TRUE);
    m_chart->SetBaseColor(RGB(0, 0, 0));
    m_control.m_nGridProgressColumn = -1;
    EXPECT_TRUE(m_control.LoadState(L"Plan", 1));
    EXPECT_EQ(m_chart->GetTimeDelta(), COleDateTimeSpan(0, 1, 0, 0));
    EXPECT_EQ(m_chart->GetLeftMostTime(), D(2024, 5, 1));
    EXPECT_FALSE(m_chart->IsHeaderRowVisible(0));
    EXPECT_EQ(m_chart->GetBaseColor(), RGB(10, 20, 30));
    EXPECT_EQ(m_control.m_nGridProgressColumn, 2);
    EXPECT_EQ(m_control.m_nGridNameColumn, kName);

    // A damaged zoom is not taken.
    {
        CDARARegistryHolder regHolder;
        CDARARegistry& reg = *regHolder.Create(FALSE, FALSE);
        ASSERT_TRUE(reg.CreateKey(key));
        double zero = 0.0;
        reg.Write(L"ChartTimeDelta", reinterpret_cast<LPBYTE>(&zero), sizeof(zero));
    }
    EXPECT_TRUE(m_control.LoadState(L"Plan", 1));
    EXPECT_EQ(m_chart->GetTimeDelta(), COleDateTimeSpan(0, 1, 0, 0));
    EXPECT_FALSE(m_control.LoadState(L"Other", 1));
    DARASetWorkspaceState(nullptr, FALSE);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, companyKey.c_str());
}

TEST_F(GanttControlTest, SplitterDrawsThroughTheLook)
{
    Make();
    uitest::DibCanvas canvas(60, 60, RGB(1, 2, 3));
    CDC* dc = CDC::FromHandle(canvas.Dc());
    CDARASplitterWnd& splitter = m_control.GetSplitter();
    splitter.OnDrawSplitter(dc, CSplitterWnd::splitBar, CRect(10, 0, 17, 60));
    EXPECT_EQ(canvas.Pixel(13, 30), DARAGlobals().m_clrBarFace);
    EXPECT_EQ(canvas.Pixel(20, 30), RGB(1, 2, 3));
    splitter.OnDrawSplitter(dc, CSplitterWnd::splitBorder, CRect(30, 30, 50, 50));
    EXPECT_EQ(canvas.Pixel(30, 40), DARAGlobals().m_clrBarShadow);
    EXPECT_EQ(canvas.Pixel(40, 40), RGB(1, 2, 3));  // a border fills nothing
}

TEST_F(GanttControlTest, FontGoesToBothPanes)
{
    Make();
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(160, L"Tahoma"));
    const HFONT handle = static_cast<HFONT>(font.GetSafeHandle());
    m_control.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(handle), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(m_control.SendMessage(WM_GETFONT)), handle);
    EXPECT_EQ(reinterpret_cast<HFONT>(m_grid->SendMessage(WM_GETFONT)), handle);
    int upper = 0, lower = 0;
    m_chart->GetHeaderHeights(&upper, &lower);
    EXPECT_GE(lower, CDARAGanttChart::GetTextHeight(handle));
    m_control.SendMessage(WM_SETFONT, 0, FALSE);  // before the font goes
}

// A grid made outside any Gantt control: a plain grid with the Gantt row
// class and no vertical scroll bar, whose reports to a control are skipped.
TEST(GanttGrid, OutsideAControl)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    auto* grid = new CDARAGanttGrid;
    ASSERT_TRUE(grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
    EXPECT_EQ(grid->GetGanttControl(), nullptr);
    EXPECT_FALSE(grid->m_vertScrollAllowed);
    grid->InsertColumn(0, L"Task", 100);
    CDARAGridRow* group = grid->CreateRow(CString(L"Group"));
    EXPECT_TRUE(group->IsKindOf(RUNTIME_CLASS(CDARAGanttGridRow)));
    grid->AddRow(group, FALSE);
    CDARAGridRow* row = grid->CreateRow(1);
    EXPECT_TRUE(row->IsKindOf(RUNTIME_CLASS(CDARAGanttGridRow)));
    group->AllowSubItems(TRUE);
    group->AddSubItem(row);
    group->Expand(FALSE);  // reported to no one
    grid->OnItemChanged(row->GetItem(0), 1, 0);

    grid->SetHeaderAndRowHeight(42, 23);
    EXPECT_TRUE(grid->IsLayoutPending());
    grid->SendMessage(WM_PAINT);
    EXPECT_FALSE(grid->IsLayoutPending());
    EXPECT_EQ(grid->m_rectHeader.Height(), 42);
    EXPECT_EQ(grid->m_rowHeight, 23);
    CRect client(0, 0, 300, 200);
    grid->m_printing = TRUE;  // printed, the header is the grid's own
    EXPECT_EQ(grid->GetHeaderRect(nullptr, client).Height(), grid->m_rowHeight + 4);
    grid->m_printing = FALSE;
    EXPECT_EQ(grid->GetHeaderRect(nullptr, client).Height(), 42);
    grid->DestroyWindow();
    delete grid;
    host.DestroyWindow();
}

// A look with a grid background of its own.
class GanttGridBackgroundLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(GanttGridBackgroundLook)
public:
    static constexpr COLORREF kBackground = RGB(250, 120, 20);
    COLORREF GetGridBackgroundColor(CDARAGridCtrl*) override { return kBackground; }
};
IMPLEMENT_DYNCREATE(GanttGridBackgroundLook, CDARAVisualManager)

// The task grid's group rows take the current look's grid background at
// each paint, over the grid's own group colour.
TEST(GanttGrid, GroupRowsTakeTheLooksGridBackground)
{
    LookRestorer look(RUNTIME_CLASS(GanttGridBackgroundLook));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                              nullptr, 0));
    auto* grid = new CDARAGanttGrid;
    ASSERT_TRUE(grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
    grid->InsertColumn(0, L"Task", 100);
    grid->InsertColumn(1, L"Kind", 100);
    for (const wchar_t* kind : {L"a", L"a", L"b"}) {
        CDARAGridRow* row = grid->CreateRow(0);
        row->AddItem(new CDARAGridItem(COleVariant(L"")));
        row->AddItem(new CDARAGridItem(COleVariant(kind)));
        grid->AddRow(row, FALSE);
    }
    grid->InsertGroupColumn(0, 1);
    uitest::DibCanvas canvas(300, 200, RGB(1, 2, 3));
    ASSERT_TRUE(uitest::CapturePaintedClient(grid->GetSafeHwnd(), canvas));
    CDARAGridRow* group = grid->GetShownRow(0);
    ASSERT_TRUE(group && group->IsAutoGroup());
    const CRect rect = group->GetRect();
    EXPECT_EQ(GanttGridBackgroundLook::kBackground, canvas.Pixel(rect.right - 3, rect.CenterPoint().y))
        << uitest::DescribeColor(canvas.Pixel(rect.right - 3, rect.CenterPoint().y));
    grid->DestroyWindow();
    delete grid;
    host.DestroyWindow();
}
