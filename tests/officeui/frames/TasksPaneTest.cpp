// The tasks pane: pages and the navigation history, the layout of groups and
// tasks, clicks on tasks and captions, scrolling by rows, and the settings it
// keeps, damaged or foreign ones included.
#include "ArchiveBytes.h"
#include "DockingFixture.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/docking/DARATaskPaneMiniFrameWnd.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/frames/DARAToolBox.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/docking/DARACaptionButton.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAUserTools.h"

#include "classlib/RecentFileList.h"

#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"

#include "AccVariant.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A key of this process's own: copies of the program running at the same time
// share HKEY_CURRENT_USER.
const std::wstring g_tasksRoot = uitest::ProcessKey(L"Software\\gwmigrate-tests\\taskspane");

// The pane's owner: records the commands posted to it.
class CommandOwner : public CWnd {
public:
    // Notes the command id, the low word, and then passes the message on, so default handling is
    // unchanged. The pane posts its commands, so a test has to pump messages before it reads the
    // list.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> commands;
};

// Makes a workspace state of a given version current for the length of a scope. Saving and loading
// compare versions, so a test picks the version it writes or reads under. Afterwards there is no
// current state at all: the previous one is not put back.
struct WorkspaceScope {
    explicit WorkspaceScope(int major, int minor)
    {
        state.m_nVerMajor = major;
        state.m_nVerMinor = minor;
        DARASetWorkspaceState(&state, FALSE);
    }
    ~WorkspaceScope() { DARASetWorkspaceState(nullptr, FALSE); }
    // Registered by address, so it has to live in the scope object until the destructor withdraws
    // it.
    CDARAWorkspaceState state;
};

// Gives each test a tasks pane of 200 by 300 pixels in a docking frame, with a separate popup
// window as its owner. Input is sent straight to the pane, and what it tells the outside is read
// from the owner's list of commands.
class TasksPaneTest : public docktest::DockingFrameTest {
protected:
    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        pane = new CDARATasksPane;
        ASSERT_TRUE(pane->Create(L"Tasks", frame, CRect(0, 0, 200, 300), TRUE, 950,
                                 WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        // From here on the fixture's list holds the pane; the member pointer is just a shortcut to
        // it.
        bars.emplace_back(pane);
        pane->SetOwner(&owner);
        // The size is fixed because tests count on it: a few tasks fit into 300 pixels of height,
        // forty do not.
        pane->SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void TearDown() override
    {
        // The owner's window outlasts the base's teardown, so the pane has a valid owner up to the
        // end.
        docktest::DockingFrameTest::TearDown();
        owner.DestroyWindow();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, g_tasksRoot.c_str());
    }
    // The count includes page 0, which a new pane already has: Pages(3) appends Page 1 and Page 2,
    // and each number equals the page's index. A second call would append further pages, not fill
    // up to the count.
    void Pages(int count)
    {
        for (int i = 1; i < count; ++i) {
            CString name;
            name.Format(L"Page %d", i);
            pane->AppendPage(name);
        }
    }
    // Takes client coordinates. The move comes first so that the pane knows what is under the
    // mouse when the button goes down. The three messages are sent and handled before the return,
    // but a command they cause is posted and waits for the next pump.
    void Click(CPoint point)
    {
        pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    std::vector<int> History() const { return pane->GetHistory(); }

    // A tool box of the kind, 200 pixels wide at a client x of the frame,
    // owned by the recording owner; null when it cannot be made. It lies in
    // front of the fixture's tasks pane: a page takes only the clicks on
    // the screen where it can be seen.
    template <class Box>
    Box* PlaceToolBox(Box* box, UINT id, int x = 0, int height = 300)
    {
        // A box that could not be created is not in the fixture's list yet, so it is deleted here;
        // afterwards the list holds it.
        if (!box->Create(L"Toolbox", frame, CRect(x, 0, x + 200, height), TRUE, id,
                         WS_CHILD | WS_VISIBLE | CBRS_LEFT)) {
            delete box;
            return nullptr;
        }
        bars.emplace_back(box);
        box->SetOwner(&owner);
        box->SetWindowPos(&CWnd::wndTop, x, 0, 200, height, SWP_NOACTIVATE);
        return box;
    }
    CommandOwner owner;
    CDARATasksPane* pane = nullptr;
};

}  // namespace

TEST_F(TasksPaneTest, BackTwiceThenANewPageDropsTheForwardEntries)
{
    // Five pages, 0 to 4. The history starts with page 0 in it, so three activations give four
    // entries and position 3.
    Pages(5);
    for (int page : {1, 2, 3})
        pane->ActivatePage(page);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), History());
    // Two steps back lead from position 3 to position 1. Pages 2 and 3 stay in the history as the
    // way forward, nearest first.
    pane->NavigateBack();
    pane->NavigateBack();
    EXPECT_EQ(1, pane->GetActivePage());
    CStringList forward;
    pane->GetForwardHistoryNames(forward);
    ASSERT_EQ(2, forward.GetCount());
    EXPECT_STREQ(L"Page 2", forward.GetHead());
    // Going to a new page from the middle cuts off what lay ahead: {0, 1, 2, 3} at position 1
    // becomes {0, 1, 4} at position 2.
    pane->ActivatePage(4);
    EXPECT_EQ((std::vector<int>{0, 1, 4}), History());
    EXPECT_EQ(2, pane->GetHistoryPos());
    CStringList back;
    pane->GetBackHistoryNames(back);
    ASSERT_EQ(2, back.GetCount());
    EXPECT_STREQ(L"Page 1", back.GetHead());  // nearest first
    // Page 0 was given no name of its own, so it is listed under the pane's caption.
    EXPECT_STREQ(L"Tasks", back.GetTail());
    pane->NavigateForward();  // nothing ahead
    EXPECT_EQ(4, pane->GetActivePage());
    pane->NavigateHome();
    EXPECT_EQ(0, pane->GetActivePage());
}

namespace {

// A pane whose page handler closes it for good on one page, and that counts
// the layouts asked of it once its window is gone.
class ClosingPane : public CDARATasksPane {
public:
    // The flag is set after DestroyWindow, so layouts during the destruction itself do not count,
    // just those asked for later. The handle check keeps a second activation from destroying the
    // window twice.
    void OnPageActivated(int nPage) override
    {
        if (nPage == m_nClosingPage && GetSafeHwnd()) {
            DestroyWindow();
            m_bGone = TRUE;
        }
    }
    // Counts the call and still runs the real layout, so the pane behaves as it would without the
    // counter.
    int LayoutTasks(BOOL bHeightOnly) override
    {
        if (m_bGone)
            ++m_nLayoutsWhenGone;
        return CDARATasksPane::LayoutTasks(bHeightOnly);
    }
    // No page has the index -1, so the pane can be set up and navigated freely until a test names
    // the closing page.
    int m_nClosingPage = -1;
    BOOL m_bGone = FALSE;
    int m_nLayoutsWhenGone = 0;
};

}  // namespace

TEST_F(TasksPaneTest, APaneClosedByItsPageHandlerIsLeftAlone)
{
    const struct {
        const char* what;
        std::function<void(ClosingPane&)> navigate;
    } cases[] = {
        {"a page activated", [](ClosingPane& p) { p.ActivatePage(1); }},
        {"back in the history", [](ClosingPane& p) { p.NavigateBack(); }},
    };
    UINT id = 960;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own pane, since the first one's window is gone for good. The object
        // stays alive in the fixture's list, because its flags are read after the window has been
        // destroyed.
        auto* closing = new ClosingPane;
        bars.emplace_back(closing);
        ASSERT_TRUE(closing->Create(L"Closing", frame, CRect(0, 0, 200, 300), TRUE, id++,
                                    WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        closing->AppendPage(L"Page 1");
        closing->AppendPage(L"Page 2");
        closing->ActivatePage(1);
        closing->ActivatePage(2);  // page 1 is both a page and the entry back
        // Armed after the setup, which itself activates page 1 and would otherwise close the pane
        // too early.
        closing->m_nClosingPage = 1;
        c.navigate(*closing);
        EXPECT_TRUE(closing->m_bGone);
        EXPECT_EQ(nullptr, closing->GetSafeHwnd());
        EXPECT_EQ(0, closing->m_nLayoutsWhenGone) << "the closed pane is not laid out again";
    }
}

TEST_F(TasksPaneTest, HistoryKeepsTheLastTen)
{
    Pages(3);
    // Activates 1, 2, 1, 2 and so on, ending on 2. With the starting page that would make 13
    // entries; the oldest three are dropped, which leaves ten with the position on the last, 9.
    for (int i = 0; i < 12; ++i)
        pane->ActivatePage(1 + i % 2);
    EXPECT_EQ(10u, History().size());
    EXPECT_EQ(9, pane->GetHistoryPos());
    EXPECT_EQ(2, pane->GetActivePage());
    pane->ActivatePage(2);  // already there: no entry
    EXPECT_EQ(10u, History().size());
    pane->ActivatePage(7);  // no such page
    EXPECT_EQ(2, pane->GetActivePage());
}

TEST_F(TasksPaneTest, PagesMenuChecksTheActivePageAndCommandsNavigate)
{
    Pages(3);
    pane->ActivatePage(2);
    // The menu has one item for each page in page order, so positions are page indexes. It belongs
    // to the caller, who destroys it.
    HMENU menu = pane->BuildPagesMenu();
    ASSERT_EQ(3, ::GetMenuItemCount(menu));
    EXPECT_TRUE(::GetMenuState(menu, 2, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(menu, 0, MF_BYPOSITION) & MF_CHECKED);
    ::DestroyMenu(menu);
    // The history is {0, 2} with the position at its end: back gives page 0, forward page 2 again,
    // and home page 0.
    pane->SendMessage(WM_COMMAND, CDARATasksPane::kBackId);
    EXPECT_EQ(0, pane->GetActivePage());
    pane->SendMessage(WM_COMMAND, CDARATasksPane::kForwardId);
    EXPECT_EQ(2, pane->GetActivePage());
    pane->SendMessage(WM_COMMAND, CDARATasksPane::kHomeId);
    EXPECT_EQ(0, pane->GetActivePage());
}

TEST_F(TasksPaneTest, SinglePagePaneShowsThePageNameWhenAlone)
{
    // With a single page the window text follows the page's name, while the pane keeps its own
    // caption beside it. That stored caption is what comes back below once there is a second page.
    pane->SetPageName(0, L"Getting started");
    CString text;
    pane->GetWindowText(text);
    EXPECT_STREQ(L"Getting started", text);
    EXPECT_STREQ(L"Tasks", pane->GetPaneCaption());
    pane->AppendPage(L"Other");
    pane->UpdatePaneCaption();
    pane->GetWindowText(text);
    EXPECT_STREQ(L"Tasks", text);
}

TEST_F(TasksPaneTest, GroupsAndTasksAreLaidOutDownThePage)
{
    // The expected distances are read from the current look, so the test holds for looks with
    // other margins.
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const int group = pane->AddGroup(0, L"Files");
    // Tasks, separators and labels share one numbering inside their group: here 0, 1 and 2.
    const int open = pane->AddTask(group, L"Open", -1, 501);
    const int sep = pane->AddSeparator(group);
    const int label = pane->AddLabel(group, L"Recent");
    // The tasks are placed inside the tasks rectangle, so the pane's own layout comes first. FALSE
    // asks for the full placing and not for the height alone.
    pane->RecalcPaneLayout();
    pane->LayoutTasks(FALSE);
    const CRect tasks = pane->GetTasksRect();
    CDARATaskGroupItem* g = pane->GetGroup(group);
    EXPECT_EQ(tasks.left + vm->m_nTasksPaneHorzMargin, g->m_rect.left);
    EXPECT_EQ(tasks.top + vm->m_nTasksPaneVertMargin, g->m_rect.top);
    // A lower bound and no exact value: a caption may be higher than the look's minimum.
    EXPECT_GE(g->m_rect.Height(), vm->m_nGroupCaptionHeight);
    CDARATaskItem* t0 = pane->GetTask(group, open);
    CDARATaskItem* t1 = pane->GetTask(group, sep);
    CDARATaskItem* t2 = pane->GetTask(group, label);
    // Tasks are indented from the group's caption and stacked from its lower edge, each one gap
    // below the one before.
    EXPECT_EQ(g->m_rect.left + vm->m_nTasksHorzOffset, t0->m_rect.left);
    EXPECT_EQ(g->m_rect.bottom + vm->m_nTasksVertGap, t0->m_rect.top);
    EXPECT_EQ(t0->m_rect.bottom + vm->m_nTasksVertGap, t1->m_rect.top);
    EXPECT_GE(t1->m_rect.Height(), 10);
    EXPECT_EQ(t1->m_rect.bottom + vm->m_nTasksVertGap, t2->m_rect.top);
    // Invisible tasks take no room; bad indexes change nothing.
    EXPECT_TRUE(pane->ShowTask(group, sep, FALSE));
    // ShowTask lays the page out again by itself. The hidden separator's rectangle becomes empty,
    // and the label moves up to one gap below Open.
    EXPECT_TRUE(t1->m_rect.IsRectEmpty());
    EXPECT_EQ(t0->m_rect.bottom + vm->m_nTasksVertGap, t2->m_rect.top);
    EXPECT_FALSE(pane->ShowTask(group, 9, FALSE));
    // Group 7 and page 3 do not exist. The answer is -1, and nothing is added.
    EXPECT_EQ(-1, pane->AddTask(7, L"nowhere"));
    EXPECT_EQ(-1, pane->AddGroup(3, L"no page"));
}

TEST_F(TasksPaneTest, OnlyTheActivePagesGroupsAreLaidOut)
{
    pane->AppendPage(L"Second");
    // Group indexes run through the whole pane and do not start again on each page, so they serve
    // GetTask whichever page is active.
    const int first = pane->AddGroup(0, L"First page");
    const int second = pane->AddGroup(1, L"Second page");
    pane->AddTask(first, L"A", -1, 601);
    pane->AddTask(second, L"B", -1, 602);
    pane->ActivatePage(1);
    CDARATaskItem* b = pane->GetTask(second, 0);
    ASSERT_FALSE(b->m_rect.IsRectEmpty());
    // Both groups come first on their page and start at the same place. The hit test therefore has
    // to go by the active page and not by rectangles alone.
    EXPECT_EQ(b, pane->HitTestTask(b->m_rect.CenterPoint()));
    // The first page's group keeps its old place but is not hit.
    pane->ActivatePage(0);
    CDARATaskItem* a = pane->GetTask(first, 0);
    EXPECT_EQ(a, pane->HitTestTask(a->m_rect.CenterPoint()));
}

TEST_F(TasksPaneTest, ClickingATaskPostsItsCommandToTheOwner)
{
    const int group = pane->AddGroup(0, L"Files");
    pane->AddTask(group, L"Open", -1, 501);
    pane->AddTask(group, L"Save", -1, 502);
    pane->AddLabel(group, L"Just text");
    // A task has no usable rectangle until it has been laid out, so this comes before a click on
    // its centre.
    pane->RelayoutAndRedraw(FALSE);
    Click(pane->GetTask(group, 1)->m_rect.CenterPoint());
    // The command was posted to the owner and arrives with this pump.
    uitest::PumpPending();
    EXPECT_EQ(std::vector<UINT>{502}, owner.commands);
    // Pressed on one task, released on another: nothing.
    owner.commands.clear();
    const CPoint open = pane->GetTask(group, 0)->m_rect.CenterPoint();
    const CPoint save = pane->GetTask(group, 1)->m_rect.CenterPoint();
    // The press captures the mouse for Open, so the release over Save still reaches the pane; it
    // counts for neither task.
    pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(open.x, open.y));
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(open.x, open.y));
    pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(save.x, save.y));
    pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(save.x, save.y));
    // A label is no command.
    Click(pane->GetTask(group, 2)->m_rect.CenterPoint());
    uitest::PumpPending();
    EXPECT_TRUE(owner.commands.empty());
    // The unfinished click has to give the capture back too, or later mouse input would go to the
    // pane.
    EXPECT_EQ(nullptr, CWnd::GetCapture());
}

TEST_F(TasksPaneTest, ClickingACaptionCollapsesTheGroupUnlessCollapsingIsOff)
{
    pane->m_bAnimate = FALSE;  // at once, without the steps
    const int first = pane->AddGroup(0, L"Files");
    pane->AddTask(first, L"Open", -1, 501);
    const int second = pane->AddGroup(0, L"Other");
    pane->AddTask(second, L"Help", -1, 502);
    pane->RelayoutAndRedraw(FALSE);
    CDARATaskGroupItem* g = pane->GetGroup(first);
    // Kept to show that the second group moves up while the first is closed and returns to exactly
    // this place.
    const int secondTop = pane->GetGroup(second)->m_rect.top;
    Click(g->m_rect.CenterPoint());
    EXPECT_TRUE(g->m_bIsCollapsed);
    // The tasks of a collapsed group have empty rectangles, so no click can hit them.
    EXPECT_TRUE(pane->GetTask(first, 0)->m_rect.IsRectEmpty());
    EXPECT_LT(pane->GetGroup(second)->m_rect.top, secondTop);
    Click(g->m_rect.CenterPoint());
    EXPECT_FALSE(g->m_bIsCollapsed);
    EXPECT_EQ(secondTop, pane->GetGroup(second)->m_rect.top);

    pane->m_bCanCollapse = FALSE;
    // With collapsing off, the hit test finds no caption at all, which is why the click that
    // follows changes nothing.
    EXPECT_EQ(nullptr, pane->HitTestGroupCaption(g->m_rect.CenterPoint()));
    Click(g->m_rect.CenterPoint());
    EXPECT_FALSE(g->m_bIsCollapsed);
}

TEST_F(TasksPaneTest, ScrollButtonsAndTheWheelMoveByRows)
{
    // Forty tasks are far more than 300 pixels can show, so the page has to scroll.
    const int group = pane->AddGroup(0, L"Many");
    for (int i = 0; i < 40; ++i)
        pane->AddTask(group, L"Task", -1, 700 + i);
    pane->RelayoutAndRedraw(FALSE);
    ASSERT_GT(pane->GetScrollMax(), 0);
    // At the top only the down button shows.
    EXPECT_TRUE(pane->GetScrollUpRect().IsRectEmpty());
    EXPECT_FALSE(pane->GetScrollDownRect().IsRectEmpty());
    // The position counts rows, not pixels: one line down is position 1, and now there is
    // something above to scroll back to.
    pane->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(1, pane->GetScrollPos());
    EXPECT_FALSE(pane->GetScrollUpRect().IsRectEmpty());
    // A wheel delta of 240 is two lines down, of 60 one line back up.
    pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
    EXPECT_EQ(3, pane->GetScrollPos());
    // Half a notch still moves a whole row, from 3 back to 2.
    pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);
    EXPECT_EQ(2, pane->GetScrollPos());
    pane->SendMessage(WM_VSCROLL, SB_BOTTOM);
    // The last position by the rule of Windows scroll bars: with a maximum of 40 and a page of 12
    // it would be 29, where the last row is just in view.
    EXPECT_EQ(pane->GetScrollMax() - pane->GetScrollPage() + 1, pane->GetScrollPos());
    pane->SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(0, pane->GetScrollPos());
    pane->SendMessage(WM_VSCROLL, 99);  // unknown codes are ignored
    EXPECT_EQ(0, pane->GetScrollPos());
}

namespace {
// The string has to be defined before the pointer below, which points into it, and after the root
// key it is built from. Within one source file globals are initialised in the order of their
// definitions.
const std::wstring kTasksProfileKey = g_tasksRoot + L"\\";
const wchar_t* const kTasksProfile = kTasksProfileKey.c_str();
}

TEST_F(TasksPaneTest, SettingsComeBackAndBadOnesAreIgnored)
{
    // Saving and loading both run under version 9.1, so the stored state is accepted.
    WorkspaceScope workspace(9, 1);
    Pages(3);
    pane->ActivatePage(2);
    pane->SetPageName(1, L"Renamed");
    pane->m_nTasksHorzOffset = 21;
    pane->SetPaneCaption(L"My tasks");
    ASSERT_TRUE(pane->SaveState(kTasksProfile, -1, (UINT)-1));

    // All four values are changed after the save, so what is found after the load can only have
    // come from the registry.
    pane->ActivatePage(0);
    pane->SetPageName(1, L"Other");
    pane->m_nTasksHorzOffset = -1;
    pane->SetPaneCaption(L"Changed");
    pane->LoadState(kTasksProfile, -1, (UINT)-1);
    EXPECT_EQ(2, pane->GetActivePage());
    EXPECT_STREQ(L"Renamed", pane->GetPageName(1));
    EXPECT_EQ(21, pane->m_nTasksHorzOffset);
    EXPECT_STREQ(L"My tasks", pane->GetPaneCaption());
}

// The stored state comes from another pane and is read into the fixture's. Each stored value has
// to be judged against the pane that reads it.
TEST_F(TasksPaneTest, StoredPageOutOfRangeOrNameCountMismatchOrForeignVersion)
{
    Pages(3);
    CDARATasksPane other;  // the writer: one page more, page 3 active
    std::vector<BYTE> bytes;
    {
        // The version is written with the bytes, so this scope fixes them as 9.1 before the loads
        // below choose theirs.
        WorkspaceScope workspace(9, 1);
        ASSERT_TRUE(other.Create(L"Other", frame, CRect(0, 0, 200, 300), TRUE, 951, WS_CHILD | CBRS_LEFT));
        // Three pages more than the first make four, one more than the reader has.
        for (int i = 1; i < 4; ++i)
            other.AppendPage(L"Theirs");
        other.ActivatePage(3);
        bytes = docktest::ArchiveBytes([&](CArchive& ar) { other.Serialize(ar); });
    }
    other.DestroyWindow();
    // Reads the same bytes under a chosen version. The scope ends with the call, so no version is
    // left behind between two loads.
    auto load = [&](int major, int minor) {
        WorkspaceScope workspace(major, minor);
        docktest::ReadArchiveBytes(bytes, [&](CArchive& ar) {
            pane->Serialize(ar);
            return TRUE;
        });
    };
    // Page 1 is activated first, so that page 0 after the load shows a fallback and not a pane
    // left as it was.
    pane->ActivatePage(1);
    load(9, 1);
    EXPECT_EQ(0, pane->GetActivePage());  // page 3 does not exist here
    EXPECT_STREQ(L"Page 1", pane->GetPageName(1));  // four names for three pages: kept
    pane->ActivatePage(1);
    pane->SetPaneCaption(L"Mine");
    // The bytes are the ones accepted above; the version they are read under is the one
    // difference.
    load(7, 0);  // a foreign version: nothing of the pane's own state
    EXPECT_EQ(1, pane->GetActivePage());
    EXPECT_STREQ(L"Mine", pane->GetPaneCaption());
}

TEST_F(TasksPaneTest, DoubleClickInTheTasksAreaIsConsumed)
{
    // The message goes straight to PreTranslateMessage, whose TRUE says that it goes no further.
    // The point lies inside the tasks area, not on the caption.
    MSG msg = {pane->GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(50, 100)};
    EXPECT_TRUE(pane->PreTranslateMessage(&msg));
    EXPECT_FALSE(pane->IsFloating());
}

TEST_F(TasksPaneTest, FloatingFrameCarriesTheNavigationButtons)
{
    // The manager has to know the pane before it can float.
    Manager()->AddControlBar(pane);
    ASSERT_TRUE(pane->FloatControlBar(CRect(100, 100, 320, 420), DM_SHOW));
    auto* mini = DYNAMIC_DOWNCAST(CDARATaskPaneMiniFrameWnd, pane->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, mini);
    CRect border;
    mini->CalcBorderSize(border);
    // The rectangle is used as four widths: three pixels of border on each side.
    EXPECT_EQ(CRect(3, 3, 3, 3), border);
    const UINT hits[] = {CDARATaskPaneMiniFrameWnd::kBackHit, CDARATaskPaneMiniFrameWnd::kForwardHit,
                         CDARATaskPaneMiniFrameWnd::kPagesMenuHit};
    // The states are worked out from the page count and the history when this is called, so the
    // test calls it after changing either.
    mini->UpdateNavigationButtons();
    for (UINT hit : hits) {
        ASSERT_NE(nullptr, mini->FindButton(hit)) << hit;
        EXPECT_TRUE(mini->FindButton(hit)->m_bHidden) << "one page: no navigation";
    }
    // Hiding and disabling are two separate answers: more than one page shows the buttons, and the
    // position in the history enables them.
    Pages(3);
    mini->UpdateNavigationButtons();
    EXPECT_FALSE(mini->FindButton(hits[0])->m_bHidden);
    EXPECT_FALSE(mini->FindButton(hits[0])->m_bEnabled);  // at the start of the history
    pane->ActivatePage(2);
    mini->UpdateNavigationButtons();
    EXPECT_TRUE(mini->FindButton(hits[0])->m_bEnabled);
    EXPECT_FALSE(mini->FindButton(hits[1])->m_bEnabled);  // at its end
    // A press navigates and also refreshes the buttons: forward is enabled right after it, without
    // another update call.
    mini->OnPressButton(hits[0]);
    EXPECT_EQ(0, pane->GetActivePage());
    EXPECT_TRUE(mini->FindButton(hits[1])->m_bEnabled);
    mini->OnPressButton(hits[1]);
    EXPECT_EQ(2, pane->GetActivePage());
    EXPECT_STREQ(L"Other Tasks Pane", CDARATaskPaneMiniFrameWnd::NavigationTip(hits[2]));
}

namespace {
// The library's three 16 x 16 browse pictures, as a page's tool images.
constexpr UINT kToolImages = 17032;
constexpr int kToolImageWidth = 16;
}  // namespace

TEST_F(TasksPaneTest, ToolPagesLayOutGridsAndSelectOneToolAtATime)
{
    auto* box = PlaceToolBox(new CDARAToolBoxEx, 960, 0, 400);
    ASSERT_NE(nullptr, box);
    // The first page is a grid of pictures, the second a list with labels. The two modes need
    // different heights, so both are measured here.
    CDARAToolBoxPage* grid = box->AddToolsPage(L"Shapes", kToolImages, kToolImageWidth, CDARAToolBoxPage::ToolBoxPageMode_Images);
    CDARAToolBoxPage* list = box->AddToolsPage(L"Text", kToolImages, kToolImageWidth, CDARAToolBoxPage::ToolBoxPageMode_Default);
    ASSERT_NE(nullptr, grid);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(2, box->GetToolsPageCount());
    EXPECT_EQ(1, box->GetToolsPageIndex(list));
    for (int i = 0; i < 10; ++i)
        grid->AddTool(L"Tool", i);
    list->AddTool(L"Label", 0);
    list->AddTool(L"Button", 1);
    // Four 28-pixel columns fit a page 112 to 139 pixels wide: 10 tools make 3 rows.
    grid->SetWindowPos(nullptr, 0, 0, 120, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A cell is the 16-pixel picture plus 12, so 28. A width of 120 holds four, ten tools take
    // three rows, and 3 * 28 + 8 is 92.
    EXPECT_EQ((16 + 12) * 3 + 8, grid->GetRequiredHeight());
    grid->RecalcTools();
    // The grid starts 4 pixels down. Tool 4 opens the second row at 4 + 28 = 32; tool 9 is the
    // second in the third row, at 28 across and 4 + 56 = 60 down.
    EXPECT_EQ(CRect(0, 4, 28, 32), grid->GetTool(0)->m_rect);
    EXPECT_EQ(CRect(0, 32, 28, 60), grid->GetTool(4)->m_rect);
    EXPECT_EQ(CRect(28, 60, 56, 88), grid->GetTool(9)->m_rect);
    // A list row is as high as the picture or the text, whichever is larger, plus 4. The
    // parentheses around the name keep the max macro of the Windows headers from replacing it.
    const int rowHeight = (std::max)(16, DARAGlobals().m_nTextHeight) + 4;
    EXPECT_EQ(2 * rowHeight + 8, list->GetRequiredHeight());

    // The pane gives each page the height its tools need.
    box->RecalcToolBoxLayout();
    CRect pageRect;
    list->GetWindowRect(&pageRect);
    // The list's window was never sized by the test, so this height comes from the tool box's
    // layout.
    EXPECT_EQ(list->GetRequiredHeight(), pageRect.Height());

    // Ten tools have the indexes 0 to 9; 10 is refused.
    EXPECT_FALSE(grid->SelectTool(10));
    ASSERT_TRUE(grid->SelectTool(3));
    EXPECT_TRUE(grid->GetTool(3)->m_bIsChecked);
    // A click on the other page's tool takes the selection there and tells the owner.
    list->RecalcTools();
    const CPoint at = list->GetTool(1)->m_rect.CenterPoint();
    // The press alone selects; no release is needed.
    list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    uitest::PumpPending();
    EXPECT_EQ(1, list->GetSelected());
    // Selection is shared by the pages of one tool box: choosing on the list clears the grid, its
    // tool's check mark included.
    EXPECT_EQ(-1, grid->GetSelected());
    EXPECT_FALSE(grid->GetTool(3)->m_bIsChecked);
    // The owner gets the tool box's own id, not one of the tool. Which tool was chosen has to be
    // asked of the page.
    EXPECT_EQ(std::vector<UINT>{960}, owner.commands);
}

TEST_F(TasksPaneTest, DockedCaptionCarriesTheNavigationOnceThereAreTwoPages)
{
    const UINT back = CDARATasksPane::kBackHit, forward = CDARATasksPane::kForwardHit;
    ASSERT_NE(nullptr, pane->FindButtonByHit(back));
    pane->UpdateCaptionNavigation();
    EXPECT_TRUE(pane->FindButtonByHit(back)->m_bHidden);
    EXPECT_TRUE(pane->FindButtonByHit(CDARATasksPane::kPagesMenuHit)->m_bHidden);
    // Appending a page refreshes the caption by itself. Back is now shown but disabled, as the
    // history still stands at its start.
    Pages(2);
    EXPECT_FALSE(pane->FindButtonByHit(back)->m_bHidden);
    EXPECT_FALSE(pane->FindButtonByHit(back)->m_bEnabled);
    pane->ActivatePage(1);
    EXPECT_TRUE(pane->FindButtonByHit(back)->m_bEnabled);
    EXPECT_FALSE(pane->FindButtonByHit(forward)->m_bEnabled);
    // A press on a caption button navigates and updates both buttons, just as the floating frame
    // does.
    pane->OnPressButtons(back);
    EXPECT_EQ(0, pane->GetActivePage());
    EXPECT_TRUE(pane->FindButtonByHit(forward)->m_bEnabled);
    pane->OnPressButtons(forward);
    EXPECT_EQ(1, pane->GetActivePage());
    // With the navigation set to its own toolbar, the caption hides these buttons even though
    // there are two pages.
    pane->m_bNavToolbar = TRUE;
    pane->UpdateCaptionNavigation();
    EXPECT_TRUE(pane->FindButtonByHit(back)->m_bHidden);
}

namespace {
// Moved on by the tests and not reset between them. That does no harm, since the animation goes by
// differences of time.
DWORD g_ticks = 1000;
// Takes the place of the system's tick count, so the size of an animation step depends on what the
// test adds and not on how fast the machine is.
DWORD WINAPI FakeTicks()
{
    return g_ticks;
}
}  // namespace

TEST_F(TasksPaneTest, LargeGroupsCollapseInLargerSteps)
{
    // The hook is static and shared by the whole library, so the system's clock is put back at the
    // end.
    CDARADockManager::s_pfnTickCount = FakeTicks;
    pane->m_bAnimate = TRUE;
    // High enough for both groups, 25 tasks in all, so no scrolling mixes into the measured
    // heights.
    pane->SetWindowPos(nullptr, 0, 0, 200, 900, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int small = pane->AddGroup(0, L"Small");
    for (int i = 0; i < 5; ++i)
        pane->AddTask(small, L"Task", -1, 800 + i);
    const int large = pane->AddGroup(0, L"Large");
    for (int i = 0; i < 20; ++i)
        pane->AddTask(large, L"Task", -1, 900 + i);
    pane->RelayoutAndRedraw(FALSE);
    ASSERT_EQ(0, pane->GetScrollMax());

    // The height one tick of 30 ms takes off a group.
    auto firstStep = [&](int group) {
        // The click starts the collapse but takes nothing off yet; the height is read before the
        // first tick.
        Click(pane->GetGroup(group)->m_rect.CenterPoint());
        EXPECT_EQ(pane->GetGroup(group), pane->GetAnimatedGroup());
        const int before = pane->GetAnimationHeight();
        // The clock moves before the timer message is sent, so the step sees 30 ms gone by. The
        // message is sent by hand and does not wait for the real timer.
        g_ticks += 30;
        pane->SendMessage(WM_TIMER, CDARATasksPane::kAnimationTimer);
        return before - pane->GetAnimationHeight();
    };
    const int smallStep = firstStep(small);
    // Ends within a bounded number of ticks.
    for (int i = 0; i < 50 && pane->GetAnimatedGroup(); ++i) {
        g_ticks += 30;
        pane->SendMessage(WM_TIMER, CDARATasksPane::kAnimationTimer);
    }
    EXPECT_EQ(nullptr, pane->GetAnimatedGroup());
    EXPECT_TRUE(pane->GetGroup(small)->m_bIsCollapsed);
    EXPECT_TRUE(pane->GetTask(small, 0)->m_rect.IsRectEmpty());
    const int largeStep = firstStep(large);
    // Under the same 30 ms the group of five loses exactly one row and the group of twenty more
    // than that, so a large group does not take proportionally longer to close.
    EXPECT_EQ(pane->GetRowHeight(), smallStep);
    EXPECT_GT(largeStep, smallStep);
    CDARADockManager::s_pfnTickCount = ::GetTickCount;
}

TEST_F(TasksPaneTest, TasksWithoutAHandlerAreDisabledByTheCommandUpdate)
{
    // Nothing in the frame handles 501, which makes it the task that the update may disable.
    const int group = pane->AddGroup(0, L"Files");
    pane->AddTask(group, L"Open", -1, 501);
    pane->AddTask(group, L"Framework's own", -1, 0xF100);
    pane->AddLabel(group, L"Label");
    // The flag decides: with FALSE a missing handler is ignored, with TRUE it disables the task.
    pane->OnUpdateCmdUI(frame, FALSE);
    EXPECT_TRUE(pane->GetTask(group, 0)->m_bEnabled);
    pane->OnUpdateCmdUI(frame, TRUE);
    EXPECT_FALSE(pane->GetTask(group, 0)->m_bEnabled);
    // The two others stay enabled for different reasons: one has a framework id, and the label has
    // no command to find a handler for.
    EXPECT_TRUE(pane->GetTask(group, 1)->m_bEnabled);
    EXPECT_TRUE(pane->GetTask(group, 2)->m_bEnabled);
    // A disabled task is not clicked.
    pane->RelayoutAndRedraw(FALSE);
    Click(pane->GetTask(group, 0)->m_rect.CenterPoint());
    uitest::PumpPending();
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(TasksPaneTest, WithoutScrollButtonsAScrollBarScrollsThePane)
{
    // The pane then gives a real scroll bar a strip of its client area instead of drawing its two
    // buttons.
    pane->m_bScrollButtons = FALSE;
    const int group = pane->AddGroup(0, L"Many");
    for (int i = 0; i < 40; ++i)
        pane->AddTask(group, L"Task", -1, 700 + i);
    pane->RelayoutAndRedraw(FALSE);
    ASSERT_GT(pane->GetScrollMax(), 0);
    CScrollBar& bar = pane->GetVertScrollBar();
    ASSERT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(&bar, pane->GetScrollBarCtrl(SB_VERT));
    // The scroll bar control is reported for the vertical direction and for no other.
    EXPECT_EQ(nullptr, pane->GetScrollBarCtrl(SB_HORZ));
    CRect barRect, client;
    bar.GetWindowRect(&barRect);
    pane->ScreenToClient(&barRect);
    pane->GetClientRect(&client);
    // The bar stands at the right edge in the system's width, and the tasks end where it begins,
    // so no task lies underneath it.
    EXPECT_EQ(client.right, barRect.right);
    EXPECT_EQ(::GetSystemMetrics(SM_CXVSCROLL), barRect.Width());
    EXPECT_EQ(barRect.left, pane->GetTasksRect().right);
    EXPECT_TRUE(pane->GetScrollUpRect().IsRectEmpty());
    EXPECT_TRUE(pane->GetScrollDownRect().IsRectEmpty());
    // The bar's handle goes along, as it does when a scroll bar control sends this message itself.
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
    EXPECT_EQ(1, pane->GetScrollPos());
    // The pane's position and the bar's thumb have to agree, or the next drag would start from the
    // wrong row.
    EXPECT_EQ(1, bar.GetScrollPos());
    // Few tasks: no scroll bar.
    for (int i = 0; i < 40; ++i)
        pane->ShowTask(group, i, i < 2, FALSE);
    // The tasks were hidden with their layout held back, so this one layout serves all forty. The
    // two that are left fit.
    pane->RelayoutAndRedraw(FALSE);
    EXPECT_EQ(0, pane->GetScrollMax());
    EXPECT_FALSE(bar.IsWindowVisible());
}

// A hosted window below the tasks of a collapsing group is cut at the
// height the group still shows, as its tasks are.
TEST_F(TasksPaneTest, ACollapsingGroupCutsItsHostedWindowAtItsHeight)
{
    CDARADockManager::s_pfnTickCount = FakeTicks;
    pane->m_bAnimate = TRUE;
    const int group = pane->AddGroup(0, L"Files");
    for (int i = 0; i < 3; ++i)
        pane->AddTask(group, L"Task", -1, 501 + i);
    CWnd hosted;
    ASSERT_TRUE(hosted.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 60), pane, 78));
    // The window becomes the group's fourth item, index 3, below three ordinary tasks. As the last
    // it is the first to be cut when the group shrinks.
    pane->AddWindow(group, hosted.GetSafeHwnd(), 60);
    pane->RelayoutAndRedraw(FALSE);
    const CRect whole = pane->GetTask(group, 3)->m_rect;
    ASSERT_EQ(60, whole.Height());

    Click(pane->GetGroup(group)->m_rect.CenterPoint());
    ASSERT_EQ(pane->GetGroup(group), pane->GetAnimatedGroup());
    g_ticks += 30;
    pane->SendMessage(WM_TIMER, CDARATasksPane::kAnimationTimer);
    // The group must still be moving after one tick; once the collapse is over there would be no
    // cut rectangle to measure.
    ASSERT_EQ(pane->GetGroup(group), pane->GetAnimatedGroup());
    // One row gone: the window ends one pixel above the group's shown height.
    const int shownBottom = pane->GetGroup(group)->m_rect.bottom + pane->GetAnimationHeight();
    const CRect cut = pane->GetTask(group, 3)->m_rect;
    // The item is cut from below and does not move: its top stays where it was.
    EXPECT_EQ(whole.top, cut.top);
    EXPECT_EQ(shownBottom - 1, cut.bottom);
    CRect placed;
    hosted.GetWindowRect(&placed);
    pane->ScreenToClient(&placed);
    // The real window follows the item's rectangle, so it cannot stick out over what lies below
    // the group.
    EXPECT_EQ(cut, placed);
    // The animation is stopped half way, and the timer must not go on once the system's clock is
    // back.
    pane->KillTimer(CDARATasksPane::kAnimationTimer);
    hosted.DestroyWindow();
    CDARADockManager::s_pfnTickCount = ::GetTickCount;
}

TEST_F(TasksPaneTest, FontAndEnterGoWhereTheyBelong)
{
    EXPECT_EQ(::GetStockObject(DEFAULT_GUI_FONT), reinterpret_cast<HGDIOBJ>(pane->SendMessage(WM_GETFONT)));
    CFont big;
    // The size is in tenths of a point, so this is 20 points, well above the default font.
    big.CreatePointFont(200, L"Arial");
    const int group = pane->AddGroup(0, L"Files");
    pane->AddTask(group, L"Open", -1, 501);
    pane->RelayoutAndRedraw(FALSE);
    const int before = pane->GetRowHeight();
    pane->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(big.GetSafeHandle()));
    // The pane hands back the very handle it was given, and its rows have grown at once, without a
    // layout call from the test.
    EXPECT_EQ(big.GetSafeHandle(), reinterpret_cast<HFONT>(pane->SendMessage(WM_GETFONT)));
    EXPECT_GT(pane->GetRowHeight(), before);

    // Enter while a hosted window has the focus reaches that window.
    CommandOwner hosted;
    ASSERT_TRUE(hosted.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), pane, 77));
    pane->AddWindow(group, hosted.GetSafeHwnd(), 20);
    // The frame is activated first, so that the focus set next really goes to the hosted window.
    // The assertion makes sure, since the rest means nothing without it.
    frame->SetActiveWindow();
    hosted.SetFocus();
    ASSERT_EQ(hosted.GetSafeHwnd(), ::GetFocus());
    // Sent to the pane, as a dialog's default command would be. The pane hands it on to the window
    // with the focus, which records it.
    pane->SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(std::vector<UINT>{IDOK}, hosted.commands);
    hosted.DestroyWindow();
}

TEST_F(TasksPaneTest, ToolBoxPagesScrollByRowsWithTheOutlookWindowsButtons)
{
    auto* box = PlaceToolBox(new CDARAToolBox, 970);
    ASSERT_NE(nullptr, box);
    CDARAToolBoxPage* list = box->AddToolsPage(L"Controls", kToolImages, kToolImageWidth, CDARAToolBoxPage::ToolBoxPageMode_Default);
    CDARAToolBoxPage* grid = box->AddToolsPage(L"Shapes", kToolImages, kToolImageWidth, CDARAToolBoxPage::ToolBoxPageMode_Images);
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, grid);
    for (int i = 0; i < 40; ++i)
        list->AddTool(L"Tool", i % 2);
    grid->AddTool(L"Square", 0);
    EXPECT_EQ(0, box->GetActivePage());
    EXPECT_EQ(list, box->GetPage(0));
    EXPECT_EQ(1, box->GetPageIndex(grid));

    CDARAOutlookWnd* window = box->GetTabWindow();
    ASSERT_NE(nullptr, window);
    CDARAButton& up = window->GetScrollUpButton();
    CDARAButton& down = window->GetScrollDownButton();
    // Forty rows do not fit: only the down button can act.
    ASSERT_GT(list->GetHiddenRows(), 0);
    EXPECT_TRUE(down.IsWindowVisible());
    EXPECT_TRUE(down.IsWindowEnabled());
    EXPECT_FALSE(up.IsWindowEnabled());
    // The place of the first visible row, against which each scroll step is compared.
    const CRect first = list->GetTool(0)->m_rect;
    ASSERT_FALSE(first.IsRectEmpty());

    // The buttons' clicks scroll the active page by one row.
    auto click = [window](CDARAButton& button) {
        // Sends what a pressed button tells its parent, so the window's own command handling runs
        // without the mouse.
        window->SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED),
                            reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
    };
    click(down);
    EXPECT_EQ(1, list->GetScrollRows());
    // A tool scrolled out above gets an empty rectangle, and the next one takes over its exact
    // place.
    EXPECT_TRUE(list->GetTool(0)->m_rect.IsRectEmpty());
    EXPECT_EQ(first, list->GetTool(1)->m_rect);
    EXPECT_TRUE(up.IsWindowEnabled());
    click(up);
    EXPECT_EQ(0, list->GetScrollRows());
    EXPECT_EQ(first, list->GetTool(0)->m_rect);
    EXPECT_FALSE(up.IsWindowEnabled());
    click(up);  // nowhere to go
    EXPECT_EQ(0, list->GetScrollRows());
    // A page scrolled by rows is back at the top after the next layout.
    click(down);
    click(down);
    ASSERT_EQ(2, list->GetScrollRows());
    // The rows scrolled are not kept over a layout: 2 goes back to 0, and the up button is
    // disabled with it.
    list->AdjustLayout();
    EXPECT_EQ(0, list->GetScrollRows());
    EXPECT_FALSE(up.IsWindowEnabled());

    // Another page activated by its page button: nothing to scroll there.
    const CPoint button = window->GetTabInfo(1)->m_rect.CenterPoint();
    window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
    window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(button.x, button.y));
    ASSERT_EQ(1, box->GetActivePage());
    // This page has a single tool, so both buttons are disabled. Their state belongs to the active
    // page and not to the one left.
    EXPECT_FALSE(up.IsWindowEnabled());
    EXPECT_FALSE(down.IsWindowEnabled());

    // A click on a tool selects it and gives the owner the tool box's command.
    grid->RecalcTools();
    const CPoint at = grid->GetTool(0)->m_rect.CenterPoint();
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    uitest::PumpPending();
    EXPECT_EQ(0, grid->GetSelected());
    // The tool box sends its own id, 970, for a tool on any of its pages.
    EXPECT_EQ(std::vector<UINT>{970}, owner.commands);
}

namespace {
// Tool boxes that record the menus their pages offer them.
struct MenuOffer {
    CDARAToolBoxPage* page = nullptr;
    // Neither a tool's index nor -1, which means no tool. A record that still holds -2 shows that
    // no menu was offered.
    int tool = -2;
    CPoint point;
};
// The two hosts are unrelated enough to need separate recorders, but they share the signature of
// the menu hook, so one template serves both.
template <class Host>
class Recording : public Host {
public:
    BOOL OnShowToolContextMenu(CPoint point, CDARAToolBoxPage* pPage, int nTool) override
    {
        // Returning TRUE reports the menu as shown, so nothing else happens and no real menu
        // opens.
        offer = {pPage, nTool, point};
        return TRUE;
    }
    MenuOffer offer;
};
using RecordingToolBox = Recording<CDARAToolBox>;
using RecordingToolBoxEx = Recording<CDARAToolBoxEx>;
}  // namespace

TEST_F(TasksPaneTest, ARightClickOnAToolSelectsItAndOffersTheHostItsMenu)
{
    // The boxes stand side by side, at 0 and 200 pixels, so neither covers the other's pages from
    // clicks.
    auto* box = PlaceToolBox(new RecordingToolBox, 970);
    auto* boxEx = PlaceToolBox(new RecordingToolBoxEx, 971, 200);
    ASSERT_NE(nullptr, box);
    ASSERT_NE(nullptr, boxEx);
    // One list of checks runs against both hosts. They differ in what lies around the pages: the
    // Outlook bar in one, the pane itself in the other.
    struct Case {
        const char* host;
        CDARAToolBoxPage* page;
        MenuOffer* offer;
        CWnd* around;  // what holds the pages
    };
    const Case cases[] = {
        {"tool box", box->AddToolsPage(L"Controls", kToolImages, kToolImageWidth), &box->offer, &box->GetOutlookBar()},
        {"tasks pane", boxEx->AddToolsPage(L"Controls", kToolImages, kToolImageWidth), &boxEx->offer, boxEx},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        ASSERT_NE(nullptr, c.page);
        for (int i = 0; i < 3; ++i)
            c.page->AddTool(L"Tool", 0);
        boxEx->RecalcToolBoxLayout();  // the tasks pane sizes its pages
        c.page->RecalcTools();
        CPoint at = c.page->GetTool(2)->m_rect.CenterPoint();
        // The context menu message carries screen coordinates, while the tools' rectangles are in
        // client coordinates of the page. The host gets the screen point unchanged.
        c.page->ClientToScreen(&at);
        c.page->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(c.page->GetSafeHwnd()), MAKELPARAM(at.x, at.y));
        EXPECT_EQ(c.page, c.offer->page);
        EXPECT_EQ(2, c.offer->tool);
        EXPECT_EQ(at, c.offer->point);
        // Nothing was selected before, so the right click itself selected the third tool.
        EXPECT_EQ(2, c.page->GetSelected());
        // Below the tools: no tool, the selection stays.
        CRect client;
        c.page->GetClientRect(&client);
        // Two pixels above the page's lower edge, below its three tools.
        CPoint below(client.left + 5, client.bottom - 2);
        c.page->ClientToScreen(&below);
        c.page->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(c.page->GetSafeHwnd()),
                            MAKELPARAM(below.x, below.y));
        EXPECT_EQ(-1, c.offer->tool);
        EXPECT_EQ(2, c.page->GetSelected());
        // Off the pages: no page, no tool.
        *c.offer = MenuOffer();
        // The record was reset just before, so page is null in any case; it is the -1 for the tool
        // that proves the host was asked again.
        CPoint corner(1, 1);
        c.around->ClientToScreen(&corner);
        c.around->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(c.around->GetSafeHwnd()),
                              MAKELPARAM(corner.x, corner.y));
        EXPECT_EQ(nullptr, c.offer->page);
        EXPECT_EQ(-1, c.offer->tool);
        EXPECT_EQ(corner, c.offer->point);
    }
}

TEST_F(TasksPaneTest, ToolTipsNameTheToolsOfAGridOnly)
{
    auto* box = PlaceToolBox(new CDARAToolBox, 970);
    ASSERT_NE(nullptr, box);
    CDARAToolBoxPage* page = box->AddToolsPage(L"Shapes", kToolImages, kToolImageWidth, CDARAToolBoxPage::ToolBoxPageMode_Images);
    ASSERT_NE(nullptr, page);
    const wchar_t* labels[3] = {L"Square", L"Circle", L"Arrow"};
    for (int i = 0; i < 3; ++i)
        page->AddTool(labels[i], i);
    page->RecalcTools();
    CToolTipCtrl* tip = page->GetToolTip();
    ASSERT_NE(nullptr, tip);
    // Each tool of the page is registered with the tooltip under its own id, with its rectangle as
    // the area.
    ASSERT_EQ(3, tip->GetToolCount());

    // What the tooltip asks its owner for a tool, and the rectangle it has.
    auto ask = [&](int tool) {
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = tip->GetSafeHwnd();
        info.hdr.idFrom = static_cast<UINT_PTR>(page->GetTool(tool)->m_nID);
        info.hdr.code = TTN_NEEDTEXTW;
        page->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        return CString(info.lpszText ? info.lpszText : L"");
    };
    // The tooltip finds an entry by window and id together; both have to match what the page
    // registered.
    auto rect = [&](int tool) {
        TOOLINFOW info = {};
        info.cbSize = sizeof(info);
        info.hwnd = page->GetSafeHwnd();
        info.uId = static_cast<UINT_PTR>(page->GetTool(tool)->m_nID);
        tip->SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info));
        return CRect(info.rect);
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(labels[i], ask(i)) << i;
        EXPECT_EQ(page->GetTool(i)->m_rect, rect(i)) << i;
    }
    // Nothing while a menu of the library is open.
    CWnd* const popup = CDARAPopupMenu::s_pActivePopup;
    // The page is put in as the active menu, so no menu has to be opened for this. The old value
    // goes back right after the question.
    CDARAPopupMenu::s_pActivePopup = page;
    EXPECT_STREQ(L"", ask(1));
    CDARAPopupMenu::s_pActivePopup = popup;
    // In list mode the labels show: no tooltips.
    page->SetMode(CDARAToolBoxPage::ToolBoxPageMode_Default);
    EXPECT_STREQ(L"", ask(1));
    EXPECT_TRUE(rect(1).IsRectEmpty());
}

namespace {

// A look that counts the tool hooks and gives the labels its own colour.
class ToolHooksLook : public CDARAVisualManager {
    // The library makes the look from its class record, so the test has no pointer to the object.
    // That is why the records are static and have to be cleared before each use.
    DECLARE_DYNCREATE(ToolHooksLook)
public:
    // Notes the tool and draws nothing. The tests compare which tools asked and in what order, not
    // the picture.
    void PaintToolBoxToolFace(CDC*, CRect, CDARAToolBoxButton* pTool) override { faces.push_back(pTool); }
    void PaintToolBoxToolEdge(CDC*, CRect, CDARAToolBoxButton* pTool, UINT) override { edges.push_back(pTool); }
    COLORREF GetToolBoxToolTextColour(CDARAToolBoxButton* pTool) override
    {
        texts.push_back(pTool);
        return RGB(0, 0, 255);
    }
    // Plain green over the whole rectangle, so one pixel is enough to tell that the background
    // came from this hook.
    void OnFillBarBackground(CDC* pDC, CDARABaseControlBar*, CRect rectClient, CRect, BOOL = FALSE) override
    {
        pDC->FillSolidRect(rectClient, RGB(0, 255, 0));
    }
    static std::vector<CDARAToolBoxButton*> faces, edges, texts;
};
IMPLEMENT_DYNCREATE(ToolHooksLook, CDARAVisualManager)
std::vector<CDARAToolBoxButton*> ToolHooksLook::faces, ToolHooksLook::edges, ToolHooksLook::texts;

}  // namespace

// Each shown tool draws itself through the look: face, edge, and in list
// mode its label's colour; the tool box's tasks area is a bar's background.
TEST_F(TasksPaneTest, ToolsDrawThemselvesThroughTheLook)
{
    auto* box = PlaceToolBox(new CDARAToolBoxEx, 960, 0, 400);
    ASSERT_NE(nullptr, box);
    CDARAToolBoxPage* list = box->AddToolsPage(L"Text", kToolImages, kToolImageWidth);
    ASSERT_NE(nullptr, list);
    list->AddTool(L"Label", 0);
    list->AddTool(L"Button", 1);
    box->RecalcToolBoxLayout();
    list->RecalcTools();
    // The layout is done before the look changes. The records are cleared after the change,
    // because changing may itself draw.
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(ToolHooksLook));
    ToolHooksLook::faces.clear();
    ToolHooksLook::edges.clear();
    ToolHooksLook::texts.clear();
    CBitmap bitmap;
    CClientDC screen(list);
    CRect client;
    list->GetClientRect(&client);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    // Made to match the window's DC: a fresh memory DC holds a one-bit bitmap, and one made to
    // match that would have no colours.
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&bitmap);
    // Painted straight into the memory DC, so exactly one painting is recorded, whatever the
    // screen shows.
    list->DoPaint(&dc);
    const std::vector<CDARAToolBoxButton*> both = {list->GetTool(0), list->GetTool(1)};
    // Whole lists are compared, so each hook must have been called once for each tool, in their
    // order.
    EXPECT_EQ(both, ToolHooksLook::faces);
    EXPECT_EQ(both, ToolHooksLook::edges);
    EXPECT_EQ(both, ToolHooksLook::texts);
    CDC paneDC;
    CBitmap paneBitmap;
    paneDC.CreateCompatibleDC(&screen);
    paneBitmap.CreateCompatibleBitmap(&screen, 4, 4);
    CBitmap* oldPane = paneDC.SelectObject(&paneBitmap);
    // The tasks area of a tool box is filled as a bar's background is, so the look's green has to
    // appear in it.
    box->FillTasksBackground(&paneDC, CRect(0, 0, 4, 4));
    EXPECT_EQ(RGB(0, 255, 0), paneDC.GetPixel(1, 1));
    // A bitmap cannot be deleted while a DC has it selected, and this one is destroyed before its
    // DC.
    paneDC.SelectObject(oldPane);
    dc.SelectObject(old);
    // Null takes the recording look away again, so later tests do not draw through it.
    CDARAVisualManager::ChangeVisualManager(nullptr);
}

TEST_F(TasksPaneTest, CaptionNavigationButtonsNameTheirTips)
{
    CToolTipCtrl* tip = pane->GetCaptionToolTip();
    ASSERT_NE(nullptr, tip);
    const struct {
        UINT hit;
        LPCWSTR text;
    } expected[] = {{CDARATasksPane::kBackHit, L"Back"},
                    {CDARATasksPane::kForwardHit, L"Forward"},
                    {CDARATasksPane::kPagesMenuHit, L"Other Task Panes"}};
    // Counts the expected buttons that were met. Without it a caption missing one of them would
    // pass, since the loop just skips what it does not find.
    int named = 0;
    for (int i = 0; i < pane->GetCaptionButtonCount(); ++i) {
        const UINT hit = pane->GetCaptionButton(i)->m_nHit;
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = tip->GetSafeHwnd();
        // Tooltip ids are the button's place in the caption counted from 1, so button 0 asks with
        // id 1.
        info.hdr.idFrom = static_cast<UINT_PTR>(i + 1);
        info.hdr.code = TTN_NEEDTEXTW;
        pane->SendMessage(WM_NOTIFY, static_cast<WPARAM>(i + 1), reinterpret_cast<LPARAM>(&info));
        for (const auto& e : expected) {
            if (e.hit != hit)
                continue;
            ASSERT_NE(nullptr, info.lpszText) << "button " << hit;
            EXPECT_STREQ(e.text, info.lpszText) << "button " << hit;
            ++named;
        }
        if (hit == 19) {  // the pane's own close button keeps its tip
            ASSERT_NE(nullptr, info.lpszText);
            EXPECT_STREQ(L"Close", info.lpszText);
        }
    }
    EXPECT_EQ(3, named) << "back, forward and the pages menu are all in the caption";
}

TEST_F(TasksPaneTest, RefreshPaneLaysOutTasksChangedFromOutside)
{
    const int group = pane->AddGroup(0, L"Files");
    pane->AddTask(group, L"Open", -1, 501);
    pane->AddTask(group, L"Save", -1, 502);
    pane->AddTask(group, L"Help", -1, 503);
    pane->RelayoutAndRedraw(FALSE);
    CDARATaskItem* save = pane->GetTask(group, 1);
    // The old place is kept, since Save's own rectangle is empty after the refresh.
    const CRect oldSave = save->m_rect;
    save->m_bVisible = FALSE;  // changed behind the pane's back
    pane->RefreshPane();
    EXPECT_TRUE(save->m_rect.IsRectEmpty());
    // Help moves up to exactly where Save began, so the old centre now lies on Help and the click
    // posts 503.
    EXPECT_EQ(oldSave.top, pane->GetTask(group, 2)->m_rect.top);
    // The click where Save was reaches the task that moved up into its place.
    Click(oldSave.CenterPoint());
    uitest::PumpPending();
    EXPECT_EQ(std::vector<UINT>{503}, owner.commands);
}

TEST_F(TasksPaneTest, RecentFileTitlesComeFromFilledEntriesOnly)
{
    // The list has room for four. The newest file goes to the front, so report.txt is entry 0 and
    // the name with the wildcard entry 1; 2 and 3 stay empty.
    CRecentFileList list(1, L"Recent", L"File%d", 4);
    list.Add(L"C:\\docs\\bad*name.txt");
    list.Add(L"C:\\docs\\report.txt");
    const struct {
        int index;
        BOOL ok;
        LPCWSTR title;
    } cases[] = {
        {0, TRUE, L"report.txt"},
        {1, FALSE, L"unchanged"},  // the system makes no title of a wildcard
        {2, FALSE, L"unchanged"},  // an empty entry
        {-1, FALSE, L"unchanged"},
        {4, FALSE, L"unchanged"},  // past the list
    };
    for (const auto& c : cases) {
        // Filled beforehand, so a call that fails but still writes to the string is noticed.
        CString name = L"unchanged";
        EXPECT_EQ(c.ok, pane->GetRecentFileTitle(list, c.index, name)) << "entry " << c.index;
        EXPECT_STREQ(c.title, name) << "entry " << c.index;
    }
}

namespace {
struct WinEvent {
    DWORD event;
    HWND hwnd;
    LONG object;
    LONG child;
};
std::vector<WinEvent> g_winEvents;
// Has the signature of the system's notification function, which leaves no room for a context; the
// events go into a global list.
void WINAPI RecordWinEvent(DWORD event, HWND hwnd, LONG object, LONG child)
{
    g_winEvents.push_back({event, hwnd, object, child});
}

// Accessibility switched on, its events recorded, for the scope's life.
struct AccessibilityScope {
    // The objects asked for are COM objects, so COM is started first. The recorder is in place
    // before the support is switched on, so no event reaches the system from here.
    AccessibilityScope()
    {
        ::CoInitialize(nullptr);
        saved = DARAGlobals().m_pfnNotifyWinEvent;
        DARAGlobals().m_pfnNotifyWinEvent = RecordWinEvent;
        DARAGlobals().m_bAccessibilitySupport = TRUE;
        g_winEvents.clear();
    }
    ~AccessibilityScope()
    {
        // In the reverse order: the support goes off before the old function is put back, and COM
        // is closed last.
        DARAGlobals().m_bAccessibilitySupport = FALSE;
        DARAGlobals().m_pfnNotifyWinEvent = saved;
        ::CoUninitialize();
    }
    CDARAGlobals::PFN_NotifyWinEvent saved;
};

// A shorter name for the helper that wraps a number in a VARIANT, which is how the accessibility
// calls take a child.
VARIANT (&Child)(long) = uitest::IntVariant;
}  // namespace

TEST_F(TasksPaneTest, AccessibilityNamesThePageCaptionsAndTasksUnderAPoint)
{
    AccessibilityScope scope;
    const int group = pane->AddGroup(0, L"Files");
    pane->AddTask(group, L"Open", -1, 501);
    pane->AddTask(group, L"Save", -1, 502);
    // One task of each kind: Open is enabled and Save is not, and their states have to differ
    // below.
    pane->GetTask(group, 1)->m_bEnabled = FALSE;
    pane->RelayoutAndRedraw(FALSE);
    IAccessible* accessible = nullptr;
    // Asks through the window, as a client would. The reference received is the test's own and is
    // released further down.
    ASSERT_EQ(S_OK, ::AccessibleObjectFromWindow(pane->GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                                 __uuidof(IAccessible), reinterpret_cast<void**>(&accessible)));
    ASSERT_NE(nullptr, accessible);

    CDARATaskGroupItem* g = pane->GetGroup(group);
    const CRect open = pane->GetTask(group, 0)->m_rect;
    // Twenty pixels below the last task. It must still lie inside the tasks area, which is checked
    // next, so that the page itself is what answers.
    const CPoint below(open.left + 2, pane->GetTask(group, 1)->m_rect.bottom + 20);
    ASSERT_TRUE(pane->GetTasksRect().PtInRect(below));
    // The state is checked in two parts: all bits of stateOn have to be set and all of stateOff
    // clear. Other bits are left open.
    struct Case {
        CPoint at;
        LPCWSTR name;
        long role;
        DWORD stateOn;
        DWORD stateOff;
        CRect location;  // client coordinates
    };
    // One question in full: name, role, state and place of whatever lies under a point. The text
    // passed along tells a failure in one phase from the same point in another.
    auto ask = [&](const Case& c, const char* what) {
        CPoint screen = c.at;
        pane->ClientToScreen(&screen);
        // A child id here is no running number but a screen point packed into one value. The pane
        // works out what lies there each time it is asked.
        const VARIANT child = Child(CDARAWnd::PackAccChild(screen.x, screen.y));
        BSTR name = nullptr;
        ASSERT_EQ(S_OK, accessible->get_accName(child, &name)) << what;
        EXPECT_STREQ(c.name, name) << what;
        ::SysFreeString(name);
        VARIANT role, state;
        ASSERT_EQ(S_OK, accessible->get_accRole(child, &role)) << what;
        EXPECT_EQ(c.role, role.lVal) << what;
        ASSERT_EQ(S_OK, accessible->get_accState(child, &state)) << what;
        EXPECT_EQ(c.stateOn, static_cast<DWORD>(state.lVal) & c.stateOn) << what;
        EXPECT_EQ(0u, static_cast<DWORD>(state.lVal) & c.stateOff) << what;
        long x = 0, y = 0, cx = 0, cy = 0;
        ASSERT_EQ(S_OK, accessible->accLocation(&x, &y, &cx, &cy, child)) << what;
        CRect expected = c.location;
        pane->ClientToScreen(&expected);
        // The answer comes as a corner and a size in screen coordinates, so the expected client
        // rectangle is converted before the comparison.
        EXPECT_EQ(expected, CRect(CPoint(x, y), CSize(cx, cy))) << what;
    };
    // The order matters: Save, which is disabled, is asked just before the empty point, so a state
    // left over from it would show there.
    const Case idle[] = {
        {g->m_rect.CenterPoint(), L"Files", ROLE_SYSTEM_OUTLINEBUTTON, STATE_SYSTEM_EXPANDED, STATE_SYSTEM_FOCUSED,
         g->m_rect},
        {open.CenterPoint(), L"Open", ROLE_SYSTEM_LINK, STATE_SYSTEM_FOCUSABLE,
         STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_FOCUSED, open},
        {pane->GetTask(group, 1)->m_rect.CenterPoint(), L"Save", ROLE_SYSTEM_LINK, STATE_SYSTEM_UNAVAILABLE, 0,
         pane->GetTask(group, 1)->m_rect},
        // Nothing there: the page, over the whole tasks area, with no task's state left over.
        {below, L"Tasks", ROLE_SYSTEM_PAGETAB, STATE_SYSTEM_DEFAULT, STATE_SYSTEM_UNAVAILABLE,
         pane->GetTasksRect()},
    };
    for (const Case& c : idle)
        ask(c, "idle");
    // Asking alone must not raise events; the list filled from here on belongs to the presses.
    EXPECT_TRUE(g_winEvents.empty());

    // A pressed task is focused, and clients hear of it by its corner.
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(open.CenterPoint().x, open.CenterPoint().y));
    ask({open.CenterPoint(), L"Open", ROLE_SYSTEM_LINK, STATE_SYSTEM_FOCUSED, 0, open}, "pressed task");
    ASSERT_EQ(1u, g_winEvents.size());
    CPoint corner = open.TopLeft();
    pane->ClientToScreen(&corner);
    EXPECT_EQ(static_cast<DWORD>(EVENT_OBJECT_FOCUS), g_winEvents[0].event);
    EXPECT_EQ(pane->GetSafeHwnd(), g_winEvents[0].hwnd);
    EXPECT_EQ(OBJID_CLIENT, g_winEvents[0].object);
    // The event names the task by its top left corner on the screen, packed like the ids above, so
    // a client can put it straight back as a question.
    EXPECT_EQ(CDARAWnd::PackAccChild(corner.x, corner.y), g_winEvents[0].child);
    // Drops the press without a click: no command is posted, and the next press starts from an
    // idle pane.
    pane->SendMessage(WM_CANCELMODE);
    // A pressed caption is selectable and focused; no event for it.
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(g->m_rect.CenterPoint().x, g->m_rect.CenterPoint().y));
    ask({g->m_rect.CenterPoint(), L"Files", ROLE_SYSTEM_OUTLINEBUTTON,
         STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSED, 0, g->m_rect},
        "pressed caption");
    pane->SendMessage(WM_CANCELMODE);
    EXPECT_EQ(1u, g_winEvents.size());
    accessible->Release();

    // A task that takes the focus otherwise is named by the pane itself.
    g_winEvents.clear();
    // One valid task and two that do not exist, the second with a missing group. One event comes
    // of the three calls, and it names the pane itself and not a point.
    pane->NotifyTaskFocus(group, 1);
    pane->NotifyTaskFocus(group, 5);
    pane->NotifyTaskFocus(9, 0);
    ASSERT_EQ(1u, g_winEvents.size());
    EXPECT_EQ(CHILDID_SELF, g_winEvents[0].child);
    EXPECT_EQ(OBJID_CLIENT, g_winEvents[0].object);
    // Switched off: nothing is told.
    DARAGlobals().m_bAccessibilitySupport = FALSE;
    pane->NotifyTaskFocus(group, 0);
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(open.CenterPoint().x, open.CenterPoint().y));
    pane->SendMessage(WM_CANCELMODE);
    // Still the one event from before: with the support off, neither the direct call nor a press
    // adds any.
    EXPECT_EQ(1u, g_winEvents.size());
}

namespace {
// An open menu runs a message loop of its own, and the call that opened it does not return until
// it closes. What is to be checked meanwhile is put here and run by the timer below.
std::function<void()> g_inPagesMenu;
// Looks for a window of the class Windows gives its menus and waits for the next tick while none
// is visible. The timer is killed before the checks run, so they run once; ending the menu then
// lets the blocked call return.
void CALLBACK PagesMenuTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    if (!menu || !::IsWindowVisible(menu))
        return;
    ::KillTimer(nullptr, id);
    if (g_inPagesMenu)
        g_inPagesMenu();
    ::EndMenu();
}
}  // namespace

TEST_F(TasksPaneTest, CaptionButtonsStayAsTheyAreWhileThePagesMenuIsOpen)
{
    Pages(3);
    CDARACaptionButton* close = pane->FindButtonByHit(DARA_HTCLOSE);
    ASSERT_NE(nullptr, close);
    ASSERT_FALSE(close->m_rect.IsRectEmpty());
    CRect window;
    pane->GetWindowRect(&window);
    // The caption lies outside the client area, so the button's rectangle counts from the window's
    // corner and not from the client's.
    const CPoint overClose = window.TopLeft() + close->m_rect.CenterPoint();
    // At the same height but three pixels from the left edge: still on the caption, off its
    // buttons.
    const CPoint offButtons(window.left + 3, window.top + close->m_rect.CenterPoint().y);
    auto moveTo = [&](CPoint screen) {
        pane->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    };
    moveTo(overClose);
    // The button has to be highlighted before the menu opens; otherwise its staying so would prove
    // nothing.
    ASSERT_TRUE(close->m_bFocused);

    // The values are noted while the menu is open and checked after it has closed.
    BOOL shown = FALSE, focusedAfterMove = FALSE, focusedAfterCancel = FALSE;
    g_inPagesMenu = [&] {
        shown = pane->IsPagesMenuShown();
        moveTo(offButtons);
        focusedAfterMove = close->m_bFocused;
        pane->SendMessage(WM_CANCELMODE);
        focusedAfterCancel = close->m_bFocused;
    };
    // Killed here too: a menu that never showed must not leave the reader
    // running into the tests after this one.
    const UINT_PTR reader = ::SetTimer(nullptr, 0, 10, &PagesMenuTimer);
    // A second timer ends the menu in case the first does not get to it, so the call below cannot
    // block for ever.
    const UINT_PTR safety = ::SetTimer(nullptr, 0, uitest::ScaledWait(3000), &uitest::EndMenuOnTimer);
    // Returns after the menu has closed; both timers do their work inside this call.
    pane->OnPressButtons(CDARATasksPane::kPagesMenuHit);
    ::KillTimer(nullptr, reader);
    ::KillTimer(nullptr, safety);
    // The function refers to local variables of this test, so it must not stay behind after them.
    g_inPagesMenu = nullptr;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(focusedAfterMove) << "the mouse moved off the button under the open menu";
    EXPECT_TRUE(focusedAfterCancel) << "tracking stopped under the open menu";
    EXPECT_EQ(0, pane->GetActivePage());  // dismissed: no page chosen
    // Closed again: the buttons follow the mouse.
    EXPECT_FALSE(pane->IsPagesMenuShown());
    moveTo(offButtons);
    EXPECT_FALSE(close->m_bFocused);
    moveTo(overClose);
    EXPECT_TRUE(close->m_bFocused);
    pane->SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(close->m_bFocused);
}

TEST_F(TasksPaneTest, UserToolTasksAreNotDisabledForWantOfAHandler)
{
    // The manager is shared by the whole library. The old one is put back before the local one
    // goes out of scope.
    CDARAUserToolsManager* previous = DARAGetUserToolsManager();
    // The tools' commands run from 3001 to 3010, so 3001 is a tool and 3011 lies one past the
    // last.
    CDARAUserToolsManager tools(3000, 3001, 3010);
    DARASetUserToolsManager(&tools);
    const int group = pane->AddGroup(0, L"Tools");
    pane->AddTask(group, L"My tool", -1, 3001);
    pane->AddTask(group, L"Open", -1, 501);  // after the tool, still without a handler
    pane->AddTask(group, L"Past the tools", -1, 3011);
    // All three tasks lack a handler. The one in the tools' range is spared, and the one behind it
    // is still judged on its own.
    pane->OnUpdateCmdUI(frame, TRUE);
    EXPECT_TRUE(pane->GetTask(group, 0)->m_bEnabled);
    EXPECT_FALSE(pane->GetTask(group, 1)->m_bEnabled);
    EXPECT_FALSE(pane->GetTask(group, 2)->m_bEnabled);
    // Without a manager the same command is an ordinary one.
    DARASetUserToolsManager(nullptr);
    pane->OnUpdateCmdUI(frame, TRUE);
    EXPECT_FALSE(pane->GetTask(group, 0)->m_bEnabled);
    DARASetUserToolsManager(previous);
}

TEST_F(TasksPaneTest, EscapeGivesTheFocusToTheFrameInFront)
{
    const int group = pane->AddGroup(0, L"Files");
    CommandOwner hosted;
    ASSERT_TRUE(hosted.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), pane, 77));
    pane->AddWindow(group, hosted.GetSafeHwnd(), 20);
    // A frame in front of the pane's own, as an in-place frame is.
    auto* inFront = new CFrameWnd;  // deletes itself with its window
    // Owned by the test frame and visible, so it can take the focus when it is named as the frame
    // in front.
    ASSERT_TRUE(inFront->Create(nullptr, L"in front", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 80), frame));
    const struct {
        const char* name;
        CFrameWnd* override;
        HWND focused;
    } cases[] = {
        {"the pane's own frame", nullptr, frame->GetSafeHwnd()},
        {"the frame in front", inFront, inFront->GetSafeHwnd()},
    };
    for (const auto& c : cases) {
        // Null means no override, and the pane then uses its own frame. The first case shows that,
        // the second names another frame.
        CDARAFrameImpl::SetTopLevelFrameOverride(c.override);
        frame->SetActiveWindow();
        // Each round starts with the focus back in the hosted window, since the round before moved
        // it to a frame.
        hosted.SetFocus();
        ASSERT_EQ(hosted.GetSafeHwnd(), ::GetFocus()) << c.name;
        pane->SendMessage(WM_COMMAND, IDCANCEL);
        EXPECT_EQ(c.focused, ::GetFocus()) << c.name;
    }
    // The hosted window hears of the key in both rounds, so moving the focus does not take the
    // command from it.
    EXPECT_EQ((std::vector<UINT>{IDCANCEL, IDCANCEL}), hosted.commands);
    // Withdrawn before the window goes: the frame object deletes itself with it, and the library
    // would be left with a dead pointer.
    CDARAFrameImpl::SetTopLevelFrameOverride(nullptr);
    inFront->DestroyWindow();
    hosted.DestroyWindow();
}

namespace {
// A look that records how each caption button was asked to draw itself.
class RecordingButtonsLook : public CDARAVisualManager {
    // Notes whether each button is drawn as in an active caption and then lets the normal drawing
    // run. The list is static because the library creates the look itself.
    DECLARE_DYNCREATE(RecordingButtonsLook)
public:
    void OnDrawCaptionButton(CDC* pDC, CDARACaptionButton* pButton, BOOL bActive, BOOL bHorz, BOOL bState,
                             BOOL bDisabled, int nImageID) override
    {
        s_active.push_back(bActive);
        CDARAVisualManager::OnDrawCaptionButton(pDC, pButton, bActive, bHorz, bState, bDisabled, nImageID);
    }
    static std::vector<BOOL> s_active;
};
IMPLEMENT_DYNCREATE(RecordingButtonsLook, CDARAVisualManager)
std::vector<BOOL> RecordingButtonsLook::s_active;
}  // namespace

TEST_F(TasksPaneTest, TheFloatingCaptionsNavigationButtonsHaveTipsAndLookInactive)
{
    Manager()->AddControlBar(pane);
    Pages(3);
    ASSERT_TRUE(pane->FloatControlBar(CRect(100, 100, 320, 420), DM_SHOW));
    auto* mini = DYNAMIC_DOWNCAST(CDARATaskPaneMiniFrameWnd, pane->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, mini);
    CToolTipCtrl* tip = mini->GetToolTip();
    ASSERT_NE(nullptr, tip);
    // Each button of the caption is registered with the tooltip, the hidden ones included if there
    // are any.
    ASSERT_EQ(mini->GetCaptionButtonCount(), tip->GetToolCount());
    // The tooltip asks by tool id: the button's place in the caption's list, from 1.
    const struct {
        UINT hit;
        const wchar_t* text;
    } cases[] = {{CDARATaskPaneMiniFrameWnd::kBackHit, L"Back"},
                 {CDARATaskPaneMiniFrameWnd::kForwardHit, L"Forward"},
                 {CDARATaskPaneMiniFrameWnd::kPagesMenuHit, L"Other Tasks Pane"}};
    for (const auto& c : cases) {
        // Ids count from 1, so 0 can stand for a button that was not found. The index moves on for
        // each entry of the list, whether it matches or not.
        int id = 0;
        int index = 1;
        for (POSITION pos = mini->m_lstCaptionButtons.GetHeadPosition(); pos; ++index)
            if (static_cast<CDARACaptionButton*>(mini->m_lstCaptionButtons.GetNext(pos))->m_nHit == c.hit)
                id = index;
        ASSERT_NE(0, id) << c.text;
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = tip->GetSafeHwnd();
        info.hdr.idFrom = static_cast<UINT_PTR>(id);
        info.hdr.code = TTN_NEEDTEXTW;
        mini->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        ASSERT_NE(nullptr, info.lpszText) << c.text;
        EXPECT_STREQ(c.text, info.lpszText);
    }
    // Drawn as in an inactive caption.
    LookRestorer restore(RUNTIME_CLASS(RecordingButtonsLook));
    RecordingButtonsLook::s_active.clear();
    // The value 1 asks for the whole frame to be painted, so all shown caption buttons are drawn.
    mini->SendMessage(WM_NCPAINT, 1, 0);
    // An empty list would let the loop below pass without having checked a single button.
    ASSERT_FALSE(RecordingButtonsLook::s_active.empty());
    for (BOOL active : RecordingButtonsLook::s_active)
        EXPECT_FALSE(active);
}

// The library's no-animation switch: a pane made while it is on does not
// animate, and a layout while it is on stops the animation.
TEST_F(TasksPaneTest, TheLibrarysNoAnimationSwitchStopsCollapsingAnimation)
{
    // A reference, so the assignments change the library's setting itself. The value found is put
    // back at the end.
    BOOL& noAnimation = DARAGlobals().m_bNoAnimation;
    const BOOL saved = noAnimation;
    noAnimation = TRUE;
    {
        // This pane needs no window: the setting is read while the object is constructed.
        CDARATasksPane made;
        EXPECT_FALSE(made.m_bAnimate);
    }
    pane->m_bAnimate = TRUE;
    // The fixture's pane was made before the switch went on, so it takes a layout to stop its
    // animation.
    pane->SendMessage(WM_SETTINGCHANGE, 0, 0);
    EXPECT_FALSE(pane->m_bAnimate) << "the setting change lays the tasks out";
    noAnimation = FALSE;
    // With the switch off a new pane animates again, so the first one really followed the setting
    // and not a fixed default.
    CDARATasksPane made;
    EXPECT_TRUE(made.m_bAnimate);
    noAnimation = saved;
}

namespace {

// A look that notes the tasks it draws and the tool-box border it frames.
class PaneHooksLook : public CDARAVisualManager {
    // Notes what it is asked to draw and draws nothing itself. One look serves two tests, and each
    // reads its own list.
    DECLARE_DYNCREATE(PaneHooksLook)
public:
    void OnDrawTask(CDC*, CDARATaskItem* pTask, CImageList*, BOOL, BOOL) override { tasks.push_back(pTask); }
    // The rectangle is copied, since the reference belongs to the caller and may change
    // afterwards.
    void OnEraseTasksPaneFrame(CDC*, CRect& rect) override { frames.push_back(rect); }
    static std::vector<CDARATaskItem*> tasks;
    static std::vector<CRect> frames;
};
IMPLEMENT_DYNCREATE(PaneHooksLook, CDARAVisualManager)
std::vector<CDARATaskItem*> PaneHooksLook::tasks;
std::vector<CRect> PaneHooksLook::frames;

// Paints the pane's tasks into a memory bitmap of its client size.
void DrawTasksOf(CDARATasksPane* pane)
{
    // Draws directly and not through a paint message, so a test gets one complete drawing at a
    // moment it chooses.
    CRect client;
    pane->GetClientRect(&client);
    CClientDC screen(pane);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&bitmap);
    pane->DrawTasks(&dc, client);
    // The bitmap is destroyed before the DC, so it has to be selected out first.
    dc.SelectObject(old);
}

}  // namespace

// While a clicked caption collapses its group step by step, the group's
// tasks are still drawn (cut to the shrinking height), not just its caption.
TEST_F(TasksPaneTest, ACollapsingGroupShowsItsTasksWhileItMoves)
{
    CDARADockManager::s_pfnTickCount = FakeTicks;
    pane->m_bAnimate = TRUE;
    const int group = pane->AddGroup(0, L"Files");
    pane->AddTask(group, L"Open", -1, 501);
    pane->AddTask(group, L"Save", -1, 502);
    pane->RelayoutAndRedraw(FALSE);
    Click(pane->GetGroup(group)->m_rect.CenterPoint());
    // No tick is sent, so the collapse has begun but the group still has its full height.
    ASSERT_EQ(pane->GetGroup(group), pane->GetAnimatedGroup());
    // The group counts as collapsed from the first moment of the movement. The drawing therefore
    // cannot go by this flag alone, or the tasks would vanish at once.
    ASSERT_TRUE(pane->GetGroup(group)->m_bIsCollapsed);
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(PaneHooksLook));
    PaneHooksLook::tasks.clear();
    DrawTasksOf(pane);
    const std::vector<CDARATaskItem*> both = {pane->GetTask(group, 0), pane->GetTask(group, 1)};
    // Both tasks are drawn once and in order, although the group is marked collapsed.
    EXPECT_EQ(both, PaneHooksLook::tasks);
    CDARAVisualManager::ChangeVisualManager(nullptr);
    // The movement never ends in this test, so its timer is stopped before the system's clock
    // returns.
    pane->KillTimer(CDARATasksPane::kAnimationTimer);
    CDARADockManager::s_pfnTickCount = ::GetTickCount;
}

// In tool-box mode the look frames the whole client area with its border.
TEST_F(TasksPaneTest, AToolBoxPaneIsFramedByTheLook)
{
    auto* box = PlaceToolBox(new CDARAToolBoxEx, 960, 0, 400);
    ASSERT_NE(nullptr, box);
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(PaneHooksLook));
    PaneHooksLook::frames.clear();
    // Larger than the box of 200 by 400, so the whole client area fits on it.
    uitest::DibCanvas canvas(400, 500);
    ASSERT_TRUE(uitest::CapturePaintedClient(box->GetSafeHwnd(), canvas));
    CRect client;
    box->GetClientRect(&client);
    // One painting asks for one border, and its rectangle is the full client area, not just the
    // part with the tasks.
    EXPECT_EQ(std::vector<CRect>{client}, PaneHooksLook::frames);
    PaneHooksLook::frames.clear();
    // The fixture's pane is the counterpart: the same look and the same painting, but no border is
    // asked for.
    ASSERT_TRUE(uitest::CapturePaintedClient(pane->GetSafeHwnd(), canvas));
    EXPECT_TRUE(PaneHooksLook::frames.empty()) << "a plain tasks pane has no such border";
    CDARAVisualManager::ChangeVisualManager(nullptr);
}

// Floating in its own tasks-pane frame, a pane of one page is captioned with
// the page's name; in a frame of another kind with its own caption.
TEST_F(TasksPaneTest, FloatingInItsOwnFrameThePaneTakesThePagesName)
{
    Manager()->AddControlBar(pane);
    ASSERT_TRUE(pane->FloatControlBar(CRect(100, 100, 320, 420), DM_SHOW));
    ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CDARATaskPaneMiniFrameWnd, pane->GetParentMiniFrame(TRUE)));
    // No update call follows: changing the name of the single page reaches the window text by
    // itself, in a floating pane as in a docked one.
    pane->SetPageName(0, L"Getting started");
    CString text;
    pane->GetWindowText(text);
    EXPECT_STREQ(L"Getting started", text);
}

// A tool page in a collapsed group of the tool box keeps the place it would
// have expanded: its rectangle follows the pane's width though it is hidden.
TEST_F(TasksPaneTest, ACollapsedToolPageKeepsItsPlaceInTheToolBox)
{
    auto* box = PlaceToolBox(new CDARAToolBoxEx, 960, 0, 400);
    ASSERT_NE(nullptr, box);
    CDARAToolBoxPage* first = box->AddToolsPage(L"First", kToolImages, kToolImageWidth);
    ASSERT_NE(nullptr, box->AddToolsPage(L"Second", kToolImages, kToolImageWidth));
    ASSERT_NE(nullptr, first);
    first->AddTool(L"Tool", 0);
    // Collapsed before the width changes, so the page has to follow the new width while it is
    // hidden.
    ASSERT_TRUE(box->CollapseGroup(0, TRUE));
    // From 200 to 260 pixels wide: a rectangle left from before the collapse would be too narrow
    // for the check below.
    box->SetWindowPos(nullptr, 0, 0, 260, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    box->RecalcToolBoxLayout();
    CDARATaskItem* task = box->GetTask(0, 0);
    ASSERT_NE(nullptr, task);
    EXPECT_EQ(box->GetTasksRect().Width(), task->m_rect.Width());
    EXPECT_FALSE(first->IsWindowVisible());
    CRect placed;
    first->GetWindowRect(&placed);
    box->ScreenToClient(&placed);
    // The hidden window was moved along with its item, so nothing has to be placed anew when the
    // group opens.
    EXPECT_EQ(task->m_rect, placed);
}

// The tool box's tasks pane is made at run time from its class record.
TEST_F(TasksPaneTest, AToolBoxPaneIsMadeFromItsClassRecord)
{
    // The object comes from the class record alone, without a constructor call here, and belongs
    // to the caller. It never gets a window, so it can simply be deleted.
    CObject* made = RUNTIME_CLASS(CDARAToolBoxEx)->CreateObject();
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CDARATasksPane)));
    delete made;
}

// The groups and their tasks go with the pane's window.
TEST_F(TasksPaneTest, DestroyingThePaneDropsItsGroups)
{
    const int group = pane->AddGroup(0, L"Files");
    pane->AddTask(group, L"Open", -1, 501);
    ASSERT_EQ(1, pane->GetGroupCount());
    // Just the window goes; the object stays in the fixture's list and can still be asked.
    pane->DestroyWindow();
    EXPECT_EQ(0, pane->GetGroupCount());
    // Index 0 was valid a moment ago; now it gives null and no pointer to a deleted group.
    EXPECT_EQ(nullptr, pane->GetGroup(0));
}

// A page takes a click only where it can be seen: a tool under another
// window is not the page's to select.
TEST_F(TasksPaneTest, AToolUnderAnotherWindowTakesNoClick)
{
    auto* box = PlaceToolBox(new CDARAToolBoxEx, 960, 0, 400);
    ASSERT_NE(nullptr, box);
    CDARAToolBoxPage* list = box->AddToolsPage(L"Text", kToolImages, kToolImageWidth);
    ASSERT_NE(nullptr, list);
    list->AddTool(L"Label", 0);
    list->AddTool(L"Button", 1);
    box->RecalcToolBoxLayout();
    list->RecalcTools();
    CEdit cover;
    // A child of the page laid exactly over its first tool; the second one stays in view.
    ASSERT_TRUE(cover.Create(WS_CHILD | WS_VISIBLE, list->GetTool(0)->m_rect, list, 0x9E0));
    const struct {
        const char* name;
        int tool;
        int selected;
        std::vector<UINT> commands;
    } cases[] = {
        {"covered", 0, -1, {}},
        {"in view", 1, 1, {960}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CPoint at = list->GetTool(c.tool)->m_rect.CenterPoint();
        // The message goes straight to the page, past the window on top, which would have received
        // a real click. The page has to find out for itself whether the point can be seen.
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        uitest::PumpPending();
        EXPECT_EQ(c.selected, list->GetSelected());
        // The list is not cleared between the cases: it is empty after the covered tool and holds
        // the one command, 960, after the visible one.
        EXPECT_EQ(c.commands, owner.commands);
    }
    cover.DestroyWindow();
}
