// The base tab window's rules: which tab becomes active when tabs are
// inserted, removed and hidden, the notifications the owner gets (and its
// veto), clicks, dragging a tab along the row, renaming in place, tab order
// and the archived tab set, damaged archives included, with the bars of a
// saved group coming back into it, a tab pulled off its group, and the
// tooltips the owner writes.
#include "officeui/controls/DARATabWnd.h"

#include "ArchiveBytes.h"
#include "DockingFixture.h"
#include "UiHarness.h"

#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARATabbedBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The owner: records the notifications and answers the questions.
class RecordingOwner : public CWnd {
public:
    // The message numbers are read from DARATabMessages() at run time, so they are compared one
    // after another instead of in a switch. Anything else goes to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const CDARATabMessages& m = DARATabMessages();
        if (message == m.m_uiChangeActiveTab) {
            changed.push_back(static_cast<int>(wParam));
            return 0;
        }
        // Asked before the change: a nonzero answer forbids it. The index is recorded even when
        // the owner vetoes, so the tests can tell asking from changing.
        if (message == m.m_uiChangingActiveTab) {
            changing.push_back(static_cast<int>(wParam));
            return static_cast<int>(wParam) == vetoTab;
        }
        if (message == m.m_uiMoveTab) {
            moves.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        }
        // lParam points to the proposed label, which is copied into a CString here. A nonzero
        // answer refuses the new name.
        if (message == m.m_uiRenameTab) {
            renamed = reinterpret_cast<LPCTSTR>(lParam);
            return refuseRename;
        }
        if (message == m.m_uiGetTabToolTip) {
            auto* info = reinterpret_cast<CDARATabToolTipInfo*>(lParam);
            tipsAskedFor.push_back(info->m_nTabIndex);
            // For the silent tab the text is left as it came, but the question has already been
            // recorded.
            if (info->m_nTabIndex != silentTab)
                info->m_strText.Format(L"Tip %d", info->m_nTabIndex);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<int> changed, changing;
    std::vector<std::pair<int, int>> moves;
    std::vector<int> tipsAskedFor;
    // -2 matches no tab. -1 would not do as the neutral value, since the tab window uses it for
    // "no tab".
    int silentTab = -2;  // the tab whose tooltip the owner leaves empty
    int vetoTab = -2;
    BOOL refuseRename = FALSE;
    CString renamed;
};

// A popup owner, one tab window and its pages, without any docking. Tests call Make themselves,
// because they need different styles and numbers of tabs.
class BaseTabWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                     CRect(0, 0, 400, 200), nullptr, 0));
    }
    // The order matters: the tab window goes first and takes its child page windows with it while
    // their CWnd objects still exist. Then the pages are freed, and the owner goes last. The
    // handle is tested because a test may not have created the tab window or may have destroyed
    // it.
    void TearDown() override
    {
        if (m_tabs.GetSafeHwnd())
            m_tabs.DestroyWindow();
        m_pages.clear();
        m_owner.DestroyWindow();
    }
    // Adding tabs can itself notify the owner, so both activation lists are emptied at the end and
    // a test starts with a clean record. The first tab added is the active one.
    void Make(int style = CDARATabWnd::STYLE_3D, int count = 0)
    {
        ASSERT_TRUE(m_tabs.Create(style, CRect(0, 0, 400, 200), &m_owner, 100, CDARATabWnd::LOCATION_TOP));
        for (int i = 0; i < count; ++i)
            Add();
        m_owner.changed.clear();
        m_owner.changing.clear();
    }
    // Adds a hidden page at the end, or at index "at". Id and label count the pages made so far,
    // not the position: with three pages present, Add(1) puts "Tab 3" at index 1. The page is
    // created without WS_VISIBLE, so its visibility later shows what the tab window did.
    CWnd* Add(int at = -1)
    {
        auto page = std::make_unique<CWnd>();
        const int id = 300 + static_cast<int>(m_pages.size());
        EXPECT_TRUE(page->Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &m_tabs, id));
        CString label;
        label.Format(L"Tab %d", id - 300);
        if (at < 0)
            m_tabs.AddTab(page.get(), label, (UINT)-1, FALSE);
        else
            m_tabs.InsertTab(page.get(), label, at, (UINT)-1, FALSE);
        m_pages.push_back(std::move(page));
        return m_pages.back().get();
    }
    // Meaningful for a shown tab. A hidden one has an empty rectangle, whose centre would be the
    // corner of the window.
    CPoint TabCentre(int i)
    {
        CRect rect;
        m_tabs.GetTabRect(i, rect);
        return rect.CenterPoint();
    }
    // Sends a mouse message with client coordinates; the handler has finished when this returns,
    // so the state can be checked at once.
    void Send(UINT message, CPoint point, WPARAM flags = 0)
    {
        m_tabs.SendMessage(message, flags, MAKELPARAM(point.x, point.y));
    }

    RecordingOwner m_owner;
    CDARATabWnd m_tabs;
    std::vector<std::unique_ptr<CWnd>> m_pages;
};

}  // namespace

// With tabs 0, 1, 2 and tab 1 active, the new page takes index 1 and the old one slides to 2,
// which becomes the last active tab. The active index is still 1, so the owner hears nothing
// although another page is shown.
TEST_F(BaseTabWndTest, InsertingAtTheActiveIndexTakesItsPlaceSilently)
{
    Make(CDARATabWnd::STYLE_3D, 3);
    ASSERT_TRUE(m_tabs.SetActiveTab(1));
    m_owner.changed.clear();
    CWnd* inserted = Add(1);
    EXPECT_EQ(1, m_tabs.GetActiveTab());
    EXPECT_EQ(inserted, m_tabs.GetActiveWnd());
    EXPECT_EQ(2, m_tabs.GetLastActiveTab());
    EXPECT_TRUE(m_owner.changed.empty());
    EXPECT_TRUE(inserted->IsWindowVisible());
    EXPECT_FALSE(m_pages[1]->IsWindowVisible());
    // Elsewhere the active record keeps being the active one.
    Add(0);
    // An insertion before the active tab shifts it from index 1 to 2; the window, not the index,
    // stays active.
    EXPECT_EQ(inserted, m_tabs.GetActiveWnd());
}

// Each row starts from four tabs. The surprising one is the first: removing tab 0 while tab 2 is
// active does not keep tab 2, but activates the former tab 1, now at index 0.
TEST_F(BaseTabWndTest, WhichTabRemovalActivates)
{
    struct Case {
        int active;
        int removed;
        int expectedActive;  // index after removal
        const char* what;
    };
    const Case cases[] = {
        {2, 0, 0, "before the active one: the tab that slid into the removed place"},
        {1, 1, 1, "the active one: its right neighbour"},
        {3, 3, 2, "the active last one: its left neighbour"},
        {0, 2, 0, "after the active one: the same tab again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(CDARATabWnd::STYLE_3D, 4);
        ASSERT_TRUE(m_tabs.SetActiveTab(c.active));
        // Turns the index after removal into the one before it, since the window must be fetched
        // while the row is still whole. Places from the removed one on were one higher: removing 0
        // and expecting 0 means the former tab 1, while removing 3 and expecting 2 stays 2.
        CWnd* expectedWnd = m_tabs.GetTabWnd(c.expectedActive < c.removed ? c.expectedActive : c.expectedActive + 1);
        m_owner.changed.clear();
        ASSERT_TRUE(m_tabs.RemoveTab(c.removed));
        EXPECT_EQ(c.expectedActive, m_tabs.GetActiveTab());
        EXPECT_EQ(expectedWnd, m_tabs.GetActiveWnd());
        ASSERT_FALSE(m_owner.changed.empty());
        // The last notification is what counts; how many come before it is left open.
        EXPECT_EQ(c.expectedActive, m_owner.changed.back());
        // The next case creates the same tab window object again, so its window must be gone, and
        // emptying the pages restarts their ids at 300.
        m_tabs.DestroyWindow();
        m_pages.clear();
    }
}

// After the removal, indices 2 and 3 hold the two hidden tabs. A right neighbour exists in the row
// but cannot be activated, so the choice falls on index 1.
TEST_F(BaseTabWndTest, RemovingTheActiveLastShownTabBeforeHiddenOnesActivatesItsLeftNeighbour)
{
    Make(CDARATabWnd::STYLE_3D, 5);
    m_tabs.ShowTab(3, FALSE);
    m_tabs.ShowTab(4, FALSE);
    ASSERT_TRUE(m_tabs.SetActiveTab(2));
    // Taken before the removal so that the window can be compared, not just the index.
    CWnd* left = m_tabs.GetTabWnd(1);
    m_owner.changed.clear();
    ASSERT_TRUE(m_tabs.RemoveTab(2));
    // As when no hidden tabs follow: not back to the first tab of the row.
    EXPECT_EQ(1, m_tabs.GetActiveTab());
    EXPECT_EQ(left, m_tabs.GetActiveWnd());
    ASSERT_FALSE(m_owner.changed.empty());
    EXPECT_EQ(1, m_owner.changed.back());
}

TEST_F(BaseTabWndTest, RemovingTheOnlyTabClearsEverything)
{
    Make(CDARATabWnd::STYLE_3D, 1);
    // An index past the end is refused and leaves the tab in place for the real removal that
    // follows.
    EXPECT_FALSE(m_tabs.RemoveTab(5));
    ASSERT_TRUE(m_tabs.RemoveTab(0));
    EXPECT_EQ(0, m_tabs.GetTabCount());
    EXPECT_EQ(-1, m_tabs.GetActiveTab());
    ASSERT_FALSE(m_owner.changed.empty());
    // The owner is told of the empty row as well, with -1 as the active index.
    EXPECT_EQ(-1, m_owner.changed.back());
    Add();
    EXPECT_EQ(0, m_tabs.TabFromId(1));  // identifiers start again at 1
}

TEST_F(BaseTabWndTest, HidingTheActiveTabActivatesTheNextVisibleOne)
{
    Make(CDARATabWnd::STYLE_3D, 4);
    ASSERT_TRUE(m_tabs.SetActiveTab(1));
    // Tab 2 is hidden first while it is not active, so that hiding tab 1 has to step over it.
    m_tabs.ShowTab(2, FALSE);
    m_tabs.ShowTab(1, FALSE);
    EXPECT_EQ(3, m_tabs.GetActiveTab());  // to the right, skipping the hidden one
    m_tabs.ShowTab(3, FALSE);
    EXPECT_EQ(0, m_tabs.GetActiveTab());  // none to the right: to the left
    EXPECT_EQ(1, m_tabs.GetVisibleTabCount());
    CRect rect;
    // For a hidden tab the call fails and also empties the rectangle, so a caller that ignores the
    // result does not work with stale coordinates.
    EXPECT_FALSE(m_tabs.GetTabRect(3, rect));
    EXPECT_TRUE(rect.IsRectEmpty());
}

TEST_F(BaseTabWndTest, ClickActivatesOnceAndTheOwnerCanVeto)
{
    Make(CDARATabWnd::STYLE_3D, 3);
    // The point is taken before the press, so both messages go to the same place even if
    // activation alters the row.
    const CPoint second = TabCentre(1);
    Send(WM_LBUTTONDOWN, second, MK_LBUTTON);
    Send(WM_LBUTTONUP, second);
    EXPECT_EQ(1, m_tabs.GetActiveTab());
    EXPECT_EQ(std::vector<int>{1}, m_owner.changed);
    // One question and one notification for the whole click: press and release together must not
    // activate twice.
    EXPECT_EQ(std::vector<int>{1}, m_owner.changing);

    m_owner.vetoTab = 2;
    m_owner.changed.clear();
    const CPoint third = TabCentre(2);
    Send(WM_LBUTTONDOWN, third, MK_LBUTTON);
    Send(WM_LBUTTONUP, third);
    EXPECT_EQ(1, m_tabs.GetActiveTab());
    EXPECT_TRUE(m_owner.changed.empty());
    // A vetoed click must not leave the mouse captured either, or later input would still go to
    // the tab window.
    EXPECT_EQ(nullptr, CWnd::GetCapture());
}

// The same click is sent twice with the flag off and then on. The single entry at the end shows
// that the first one told the owner nothing.
TEST_F(BaseTabWndTest, RightClickActivatesOnlyWhenAsked)
{
    Make(CDARATabWnd::STYLE_3D, 2);
    Send(WM_RBUTTONDOWN, TabCentre(1), MK_RBUTTON);
    EXPECT_EQ(0, m_tabs.GetActiveTab());
    m_tabs.m_bActivateOnRightClick = TRUE;
    Send(WM_RBUTTONDOWN, TabCentre(1), MK_RBUTTON);
    EXPECT_EQ(1, m_tabs.GetActiveTab());
    EXPECT_EQ(std::vector<int>{1}, m_owner.changed);
}

TEST_F(BaseTabWndTest, ActivateOnReleaseNeedsTheSameTabUnderTheMouse)
{
    Make(CDARATabWnd::STYLE_3D, 3);
    // With this flag the press merely remembers the tab. Releasing over another tab activates
    // neither of the two; a second press and release over tab 1 does activate it.
    m_tabs.m_bActivateOnRelease = TRUE;
    Send(WM_LBUTTONDOWN, TabCentre(1), MK_LBUTTON);
    EXPECT_EQ(0, m_tabs.GetActiveTab());
    Send(WM_LBUTTONUP, TabCentre(2));
    EXPECT_EQ(0, m_tabs.GetActiveTab());
    Send(WM_LBUTTONDOWN, TabCentre(1), MK_LBUTTON);
    Send(WM_LBUTTONUP, TabCentre(1));
    EXPECT_EQ(1, m_tabs.GetActiveTab());
    EXPECT_EQ(std::vector<int>{1}, m_owner.changed);
}

// The press captures the mouse, and a single move from tab 0 to tab 2 carries the page over the
// whole distance. The active index follows it to 2.
TEST_F(BaseTabWndTest, DraggingTheActiveTabAlongTheRowReordersAndReports)
{
    Make(CDARATabWnd::STYLE_3D, 3);
    CWnd* first = m_tabs.GetTabWnd(0);
    Send(WM_LBUTTONDOWN, TabCentre(0), MK_LBUTTON);
    ASSERT_EQ(&m_tabs, CWnd::GetCapture());
    Send(WM_MOUSEMOVE, TabCentre(2), MK_LBUTTON);
    EXPECT_EQ(first, m_tabs.GetTabWnd(2));
    EXPECT_EQ(2, m_tabs.GetActiveTab());
    Send(WM_LBUTTONUP, TabCentre(2));
    ASSERT_EQ(1u, m_owner.moves.size());
    // One report with the starting and final index, however the row changed in between.
    EXPECT_EQ(std::make_pair(0, 2), m_owner.moves[0]);
    EXPECT_EQ(nullptr, CWnd::GetCapture());

    // Without reordering the row stays as it is.
    m_tabs.m_bReorderByDrag = FALSE;
    m_owner.moves.clear();
    CWnd* active = m_tabs.GetActiveWnd();
    // The dragged page now sits at index 2, so it is dragged the other way, back to index 0, to
    // show that it stays put.
    Send(WM_LBUTTONDOWN, TabCentre(2), MK_LBUTTON);
    Send(WM_MOUSEMOVE, TabCentre(0), MK_LBUTTON);
    Send(WM_LBUTTONUP, TabCentre(0));
    EXPECT_EQ(active, m_tabs.GetTabWnd(2));
    EXPECT_TRUE(m_owner.moves.empty());
}

TEST_F(BaseTabWndTest, CancelModeEndsADrag)
{
    Make(CDARATabWnd::STYLE_3D, 2);
    Send(WM_LBUTTONDOWN, TabCentre(0), MK_LBUTTON);
    ASSERT_EQ(&m_tabs, CWnd::GetCapture());
    m_tabs.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    // Had the drag still been running, this move would have carried the active tab to index 1.
    Send(WM_MOUSEMOVE, TabCentre(1));
    EXPECT_EQ(0, m_tabs.GetActiveTab());
}

TEST_F(BaseTabWndTest, RenamingInPlace)
{
    Make(CDARATabWnd::STYLE_FLAT, 2);
    m_tabs.EnableLabelEdit(TRUE);
    // Calls PreTranslateMessage directly with a key aimed at the editor; TRUE means the tab window
    // consumed the key. The editor is looked up at each call, because it closes and opens again
    // during the test.
    auto key = [&](UINT vk) {
        MSG msg = {m_tabs.GetInPlaceEdit()->GetSafeHwnd(), WM_KEYDOWN, vk, 0};
        return m_tabs.PreTranslateMessage(&msg);
    };
    Send(WM_LBUTTONDBLCLK, TabCentre(0), MK_LBUTTON);
    ASSERT_TRUE(m_tabs.IsEditingLabel());

    // Empty text: refused, the editor stays.
    m_tabs.GetInPlaceEdit()->SetWindowText(L"");
    // The key is consumed even though the text is refused, so Return does not go on to the edit
    // control.
    EXPECT_TRUE(key(VK_RETURN));
    EXPECT_TRUE(m_tabs.IsEditingLabel());
    // The owner refuses: the editor stays, the label is unchanged.
    m_owner.refuseRename = TRUE;
    m_tabs.GetInPlaceEdit()->SetWindowText(L"Refused");
    EXPECT_TRUE(key(VK_RETURN));
    EXPECT_TRUE(m_tabs.IsEditingLabel());
    // The owner sees the proposed text before the label changes, which is why a refusal leaves
    // "Tab 0" standing.
    EXPECT_STREQ(L"Refused", m_owner.renamed);
    CString label;
    m_tabs.GetTabLabel(0, label);
    EXPECT_STREQ(L"Tab 0", label);
    // Escape closes without a change.
    EXPECT_TRUE(key(VK_ESCAPE));
    EXPECT_FALSE(m_tabs.IsEditingLabel());
    m_tabs.GetTabLabel(0, label);
    EXPECT_STREQ(L"Tab 0", label);

    // Accepted: the label and the page's text follow.
    m_owner.refuseRename = FALSE;
    // This time the editor is opened by a call instead of a double click, and on a tab whose
    // earlier edit was cancelled.
    ASSERT_TRUE(m_tabs.BeginLabelEdit(0));
    m_tabs.GetInPlaceEdit()->SetWindowText(L"Renamed");
    EXPECT_TRUE(key(VK_RETURN));
    EXPECT_FALSE(m_tabs.IsEditingLabel());
    m_tabs.GetTabLabel(0, label);
    EXPECT_STREQ(L"Renamed", label);
    CString pageText;
    m_tabs.GetTabWnd(0)->GetWindowText(pageText);
    EXPECT_STREQ(L"Renamed", pageText);
    EXPECT_EQ(nullptr, CWnd::GetCapture());

    // A click outside the editor cancels it.
    ASSERT_TRUE(m_tabs.BeginLabelEdit(0));
    // The point (390, 190) lies near the lower right corner of the 400 x 200 window, away from the
    // editor. The press is consumed together with the cancelling.
    MSG click = {m_tabs.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(390, 190)};
    EXPECT_TRUE(m_tabs.PreTranslateMessage(&click));
    EXPECT_FALSE(m_tabs.IsEditingLabel());
    // An empty label is refused.
    EXPECT_FALSE(m_tabs.SetTabLabel(1, L""));
}

namespace {
// Posts a key press as the keyboard would, scan code included.
void PostKeyPress(HWND hwnd, UINT vk)
{
    // In a key message bits 16 to 23 of lParam hold the scan code and the low word the repeat
    // count, here 1. The release also sets bits 30 and 31, the previous state and the transition,
    // which gives 0xC0000001.
    const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    ::PostMessageW(hwnd, WM_KEYDOWN, vk, scan | 1);
    ::PostMessageW(hwnd, WM_KEYUP, vk, scan | 0xC0000001);
}

// Dispatches what is queued the way the application's message loop does:
// the windows' PreTranslateMessage first, then translation into characters.
void PumpThroughPreTranslate()
{
    // PeekMessage does not wait, so the loop ends once the queue is empty. A message consumed by
    // AfxPreTranslateMessage is neither translated nor dispatched, so a Return taken by the tab
    // window produces no character.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}
}  // namespace

// Goes through the real queue instead of calling PreTranslateMessage directly, to show that
// ordinary keys still get through to the editor while Return is caught.
TEST_F(BaseTabWndTest, KeysTypedIntoTheEditorThroughTheMessageLoopRenameTheTab)
{
    Make(CDARATabWnd::STYLE_FLAT, 2);
    m_tabs.EnableLabelEdit(TRUE);
    ASSERT_TRUE(m_tabs.BeginLabelEdit(1));
    HWND edit = m_tabs.GetInPlaceEdit()->GetSafeHwnd();
    // The label starts selected: typing replaces it; backspace takes one back.
    for (UINT vk : {UINT('N'), UINT('E'), UINT('W'), UINT(VK_BACK)})
        PostKeyPress(edit, vk);
    PumpThroughPreTranslate();
    ASSERT_TRUE(m_tabs.IsEditingLabel());
    CString typed;
    m_tabs.GetInPlaceEdit()->GetWindowText(typed);
    // Lower case, because the posted keys come without Shift: "new" is typed and the backspace
    // leaves "ne".
    EXPECT_STREQ(L"ne", typed);

    PostKeyPress(edit, VK_RETURN);
    PumpThroughPreTranslate();
    EXPECT_FALSE(m_tabs.IsEditingLabel());
    CString label;
    m_tabs.GetTabLabel(1, label);
    EXPECT_STREQ(L"ne", label);
    EXPECT_STREQ(L"ne", m_owner.renamed);
}

// The first order, {2, 2, 0}, repeats 2 and leaves out 1; it is refused as a whole and the row is
// unchanged. Corrected to {2, 1, 0} it reverses the row, and the active page goes from index 0 to
// 2.
TEST_F(BaseTabWndTest, TabOrderMustBeAPermutation)
{
    Make(CDARATabWnd::STYLE_3D, 3);
    ASSERT_TRUE(m_tabs.SetActiveTab(0));
    CWnd* a = m_tabs.GetTabWnd(0);
    CWnd* c = m_tabs.GetTabWnd(2);
    CArray<int, int> order;
    order.Add(2);
    order.Add(2);
    order.Add(0);
    EXPECT_FALSE(m_tabs.SetTabsOrder(order));  // a repeated index would lose a tab
    EXPECT_EQ(a, m_tabs.GetTabWnd(0));
    order[1] = 1;
    ASSERT_TRUE(m_tabs.SetTabsOrder(order));
    EXPECT_EQ(c, m_tabs.GetTabWnd(0));
    EXPECT_EQ(a, m_tabs.GetTabWnd(2));
    EXPECT_EQ(2, m_tabs.GetActiveTab());  // the active record is followed
    // Leaves {1, 0}: valid numbers, but two entries for three tabs, so the length is checked as
    // well.
    order.RemoveAt(0);
    EXPECT_FALSE(m_tabs.SetTabsOrder(order));
}

// Tab 0 goes past the active tab, whose index drops from 1 to 0. The owner is told because the
// index changed, although the same window stays active.
TEST_F(BaseTabWndTest, MovingATabKeepsTheActiveRecordActive)
{
    Make(CDARATabWnd::STYLE_3D, 4);
    ASSERT_TRUE(m_tabs.SetActiveTab(1));
    CWnd* active = m_tabs.GetActiveWnd();
    m_owner.changed.clear();
    m_tabs.MoveTab(0, -1);
    EXPECT_EQ(active, m_tabs.GetActiveWnd());
    EXPECT_EQ(0, m_tabs.GetActiveTab());
    EXPECT_EQ(std::vector<int>{0}, m_owner.changed);
}

namespace {
// Serialize works in both directions and takes its direction from the archive, so storing here and
// loading below make the same call.
std::vector<BYTE> StoreTabs(CDARABaseTabWnd& tabs)
{
    return docktest::ArchiveBytes([&](CArchive& ar) { tabs.Serialize(ar); });
}

// The lambda reports TRUE once Serialize gets to its end, so a FALSE from here means that the
// reading broke off. The bytes are taken by value because they are moved on into the reader.
BOOL LoadTabs(CDARABaseTabWnd& tabs, std::vector<BYTE> bytes)
{
    return docktest::ReadArchiveBytes(std::move(bytes), [&](CArchive& ar) {
        tabs.Serialize(ar);
        return TRUE;
    });
}
}  // namespace

TEST_F(BaseTabWndTest, ArchivedTabSetComesBackInItsOrderWithItsLabels)
{
    Make(CDARATabWnd::STYLE_3D, 3);
    m_tabs.SetTabLabel(2, L"Third");
    m_tabs.SetTabTextColour(1, RGB(1, 2, 3));
    m_tabs.ShowTab(0, FALSE);
    ASSERT_TRUE(m_tabs.SetActiveTab(2));
    const std::vector<BYTE> bytes = StoreTabs(m_tabs);
    // Count, three records, active index, location.
    ASSERT_GE(bytes.size(), 4u);
    // The archive starts with the number of records as an int. The damaged-archive test relies on
    // that when it overwrites the first four bytes.
    EXPECT_EQ(3, *reinterpret_cast<const int*>(bytes.data()));

    // A fresh set of the same pages in another order takes the saved one.
    m_tabs.SwapTabs(0, 2);
    m_tabs.SetTabLabel(0, L"Changed");
    m_tabs.ShowTab(0, TRUE);
    // Loading fills the list of saved tabs; ApplySavedTabState then brings the row into line with
    // it. Between the two the saved count can be read, as the next line does.
    ASSERT_TRUE(LoadTabs(m_tabs, bytes));
    EXPECT_EQ(3, m_tabs.GetSavedTabs().GetCount());
    m_tabs.ApplySavedTabState(TRUE);
    // Position, label, colour, visibility and active tab are each checked, since the row was given
    // another order and another label after saving.
    EXPECT_EQ(m_pages[0].get(), m_tabs.GetTabWnd(0));
    EXPECT_EQ(m_pages[2].get(), m_tabs.GetTabWnd(2));
    CString label;
    m_tabs.GetTabLabel(2, label);
    EXPECT_STREQ(L"Third", label);
    EXPECT_EQ(RGB(1, 2, 3), m_tabs.GetTabTextColour(1));
    EXPECT_FALSE(m_tabs.IsTabVisible(0));
    EXPECT_EQ(2, m_tabs.GetActiveTab());
}

TEST_F(BaseTabWndTest, DamagedArchivesAreRefusedAndChangeNothing)
{
    Make(CDARATabWnd::STYLE_3D, 2);
    const std::vector<BYTE> good = StoreTabs(m_tabs);
    // A good load comes first so that two saved tabs exist. Each damaged archive has to fail and
    // still leave those two, not an empty or half-read list.
    ASSERT_TRUE(LoadTabs(m_tabs, good));
    ASSERT_EQ(2, m_tabs.GetSavedTabs().GetCount());

    // Copies the good archive and changes its leading count, so the records themselves stay valid
    // and the count is the one thing wrong.
    auto withCount = [&](int count) {
        std::vector<BYTE> bytes = good;
        *reinterpret_cast<int*>(bytes.data()) = count;
        return bytes;
    };
    struct Case {
        std::vector<BYTE> bytes;
        const char* what;
    };
    std::vector<Case> cases = {
        {withCount(-1), "negative count"},
        {withCount(0x7FFFFFFF), "huge count"},
        {withCount(3), "more records than the data holds"},
        {std::vector<BYTE>(good.begin(), good.end() - 3), "cut short"},
        {std::vector<BYTE>(), "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(LoadTabs(m_tabs, c.bytes));
        EXPECT_EQ(2, m_tabs.GetSavedTabs().GetCount());
    }
}

namespace {
// A group of three docked panes in a frame with a dock manager.
class DockedTabGroupTest : public docktest::DockingFrameTest {
protected:
    // The first pane is docked and laid out, then the other two are attached to it. That gives the
    // tabs first, second, third at indices 0, 1, 2, an order the tests rely on.
    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        first = MakePane(701, CSize(150, 120), DARA_CBRS_FULL, L"First");
        Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
        frame->RecalcLayout();
        for (UINT id : {702u, 703u}) {
            CDARADockingControlBar* pane = MakePane(id, CSize(140, 110), DARA_CBRS_FULL, L"Tab");
            pane->ShowWindow(SW_SHOWNOACTIVATE);
            // The call returns the bar that ended up in the group; here that must be the pane
            // itself.
            ASSERT_EQ(pane, pane->AttachToTabWnd(first, DM_STANDARD, TRUE));
            (id == 702u ? second : third) = pane;
        }
        // Read after the panes have been attached, when the first one sits inside the tabbed bar
        // that holds all three.
        group = first->GetParentTabbedBar();
        ASSERT_NE(nullptr, group);
        ASSERT_EQ(3, group->TabCount());
    }
    CDARADockingControlBar* first = nullptr;
    CDARADockingControlBar* second = nullptr;
    CDARADockingControlBar* third = nullptr;
    CDARABaseTabbedBar* group = nullptr;
};
}  // namespace

TEST_F(DockedTabGroupTest, ASavedTabThatFloatsSinceComesBackIntoItsGroup)
{
    CDARABaseTabWnd* tabs = group->TabWindow();
    // Saved while the group is whole. Tearing off the second pane afterwards makes the archive
    // name a tab the row no longer has.
    const std::vector<BYTE> bytes = StoreTabs(*tabs);

    ASSERT_TRUE(group->TearOffTab(second));
    ASSERT_NE(nullptr, second->GetParentMiniFrame(TRUE));
    // The handle is kept, not the frame's pointer, because the frame is expected to be gone when
    // it is checked.
    const HWND floatingFrame = second->GetParentMiniFrame(TRUE)->GetSafeHwnd();
    ASSERT_EQ(2, group->TabCount());

    ASSERT_TRUE(LoadTabs(*tabs, bytes));
    tabs->ApplySavedTabState(TRUE);
    // The floating frame may go by way of queued messages, so they are run before looking at the
    // handle.
    uitest::PumpPending();
    EXPECT_FALSE(::IsWindow(floatingFrame)) << "the emptied floating frame goes";
    EXPECT_EQ(3, group->TabCount());
    EXPECT_EQ(group, second->GetParentTabbedBar());
    EXPECT_EQ(nullptr, second->GetParentMiniFrame(TRUE));
    EXPECT_FALSE(second->IsFloating());
    // In its saved place, between the other two.
    EXPECT_EQ(first, tabs->GetTabWnd(0));
    EXPECT_EQ(second, tabs->GetTabWnd(1));
    EXPECT_EQ(third, tabs->GetTabWnd(2));
}

namespace {
// The windows "VUZU_ON_MOVE_TAB" is sent to while it lives, seen by a hook
// on the sent messages of this thread.
class MoveTabRecipients {
public:
    // Starts recording. A hook procedure gets no pointer of its own, so the list is reached
    // through a static one, and one recorder may exist at a time. WH_CALLWNDPROC shows sent
    // messages, not posted ones, and the hook is limited to this thread.
    MoveTabRecipients()
    {
        s_recipients = &m_recipients;
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~MoveTabRecipients()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_recipients = nullptr;
    }
    // A copy would unhook the same handle a second time, and the static pointer would still refer
    // to the first object's list.
    MoveTabRecipients(const MoveTabRecipients&) = delete;
    MoveTabRecipients& operator=(const MoveTabRecipients&) = delete;
    BOOL Hooked() const { return m_hook != nullptr; }
    // Counts occurrences instead of testing for presence, so a message sent twice to one window is
    // noticed.
    int CountFor(CWnd* wnd) const
    {
        return static_cast<int>(std::count(m_recipients.begin(), m_recipients.end(), wnd->GetSafeHwnd()));
    }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        // The cast by itself reads nothing; the structure is looked at after the code has been
        // found to be HC_ACTION.
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && s_recipients && sent->message == DARATabMessages().m_uiMoveTab)
            s_recipients->push_back(sent->hwnd);
        // The call is passed on whatever was recorded, so other hooks keep working. The first
        // argument is ignored by Windows and may be null.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static std::vector<HWND>* s_recipients;
    std::vector<HWND> m_recipients;
    HHOOK m_hook = nullptr;
};
std::vector<HWND>* MoveTabRecipients::s_recipients = nullptr;

// Adds n plain pages, ids from firstId, to a tab window as tabs "Page".
void AddPlainPages(CDARABaseTabWnd& tabs, std::vector<std::unique_ptr<CWnd>>& pages, int n, UINT firstId)
{
    // A failed ASSERT in this helper returns from the helper alone; the calling test goes on and
    // then fails at its own checks.
    for (int i = 0; i < n; ++i) {
        pages.push_back(std::make_unique<CWnd>());
        ASSERT_TRUE(pages.back()->Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &tabs,
                                         firstId + static_cast<UINT>(i)));
        tabs.AddTab(pages.back().get(), L"Page", (UINT)-1, FALSE);
    }
}

// Drags the active first tab onto the second along the row.
void DragFirstTabOntoSecond(CDARABaseTabWnd& tabs)
{
    // The dragged tab must be the active one, so it is activated first. Both points are taken
    // before the press, since the row changes under the move.
    ASSERT_TRUE(tabs.SetActiveTab(0));
    CRect first, second;
    ASSERT_TRUE(tabs.GetTabRect(0, first));
    ASSERT_TRUE(tabs.GetTabRect(1, second));
    const CPoint from = first.CenterPoint();
    const CPoint to = second.CenterPoint();
    tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    tabs.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}
}  // namespace

TEST_F(DockedTabGroupTest, AFloatingGroupTakesBackASavedTabThatFloatsOnItsOwn)
{
    // The group itself is floated first. In contrast to the docked case, its own frame has to
    // survive while the torn-off pane's frame is emptied.
    ASSERT_TRUE(group->FloatControlBar(CRect(Screen(300, 100), CSize(180, 150)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* groupFrame = group->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, groupFrame);
    CDARABaseTabWnd* tabs = group->TabWindow();
    const std::vector<BYTE> bytes = StoreTabs(*tabs);
    ASSERT_TRUE(group->TearOffTab(third));
    // The torn-off pane must be in a frame of its own, or coming back would prove nothing.
    ASSERT_NE(groupFrame, third->GetParentMiniFrame(TRUE));

    ASSERT_TRUE(LoadTabs(*tabs, bytes));
    tabs->ApplySavedTabState(TRUE);
    uitest::PumpPending();
    EXPECT_EQ(3, group->TabCount());
    EXPECT_EQ(third, tabs->GetTabWnd(2));
    EXPECT_EQ(group, third->GetParentTabbedBar());
    EXPECT_EQ(groupFrame, group->GetParentMiniFrame(TRUE)) << "the group still floats in its frame";
    EXPECT_TRUE(::IsWindow(groupFrame->GetSafeHwnd()));
}

// A moved tab is reported to the tab window's parent in both cases. The frame hears of it just for
// the docking group, where the message is passed on.
TEST_F(DockedTabGroupTest, OnlyTheTabsOfADockingGroupTellTheFrameOfAMovedTab)
{
    struct Case {
        const char* what;
        BOOL inGroup;
    };
    for (const Case& c : {Case{"a docking group", TRUE}, Case{"a plain window of the frame", FALSE}}) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that each case has fresh windows. The windows are destroyed
        // explicitly at the end, inner one first, while the page objects are still alive.
        CWnd holder;
        CDARATabWnd plain;
        std::vector<std::unique_ptr<CWnd>> pages;
        CDARABaseTabWnd* tabs = group->TabWindow();
        if (!c.inGroup) {
            // An extra window between the frame and the plain tab window. Without it the parent
            // would be the frame itself and the two counts could not be told apart.
            ASSERT_TRUE(holder.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 150),
                                      frame, 900));
            ASSERT_TRUE(plain.Create(CDARATabWnd::STYLE_3D, CRect(0, 0, 300, 150), &holder, 901,
                                     CDARATabWnd::LOCATION_TOP));
            AddPlainPages(plain, pages, 2, 910);
            tabs = &plain;
        }
        // Installed after the windows are built, so that what is counted comes from the drag.
        MoveTabRecipients recipients;
        ASSERT_TRUE(recipients.Hooked());
        CWnd* parent = tabs->GetParent();
        CWnd* moved = tabs->GetTabWnd(0);
        DragFirstTabOntoSecond(*tabs);
        // Confirms that the drag did move the tab; otherwise a count of zero for the frame would
        // mean nothing.
        ASSERT_EQ(moved, tabs->GetTabWnd(1)) << "the tab was dragged";
        EXPECT_EQ(1, recipients.CountFor(parent));
        EXPECT_EQ(c.inGroup ? 1 : 0, recipients.CountFor(frame));
        if (plain.GetSafeHwnd())
            plain.DestroyWindow();
        if (holder.GetSafeHwnd())
            holder.DestroyWindow();
    }
}

TEST_F(DockedTabGroupTest, ATabPulledOffTheRowFloatsOnlyOnceTheCursorPassesTheDragDistance)
{
    CDARABaseTabWnd* tabs = group->TabWindow();
    ASSERT_TRUE(tabs->SetActiveTab(1));
    CRect tab;
    ASSERT_TRUE(tabs->GetTabRect(1, tab));
    const CPoint press = tab.CenterPoint();
    CPoint pressScreen = press;
    tabs->ClientToScreen(&pressScreen);
    // The drag distance is measured with the real cursor, not with the point in the message, so
    // the cursor is put on the pressed tab first.
    docktest::SetCursor(pressScreen.x, pressScreen.y);
    tabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));

    // The message says the mouse left the row; the cursor has not moved far.
    CRect client;
    tabs->GetClientRect(&client);
    // Finds a point outside the row wherever the row lies: 3 pixels below the top edge, or 3 above
    // the bottom edge if the first one falls among the tabs.
    CPoint off(client.CenterPoint().x, client.top + 3);
    if (tabs->IsInTabRow(off.x, off.y))
        off.y = client.bottom - 3;
    ASSERT_FALSE(tabs->IsInTabRow(off.x, off.y));
    const int cx = ::GetSystemMetrics(SM_CXDRAG);
    const int cy = ::GetSystemMetrics(SM_CYDRAG);
    // One pixel less than the system's drag distance in both directions. With a distance of 4 the
    // cursor has moved by 3, so the group must still have all its tabs.
    docktest::SetCursor(pressScreen.x + cx - 1, pressScreen.y + cy - 1);
    tabs->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(off.x, off.y));
    EXPECT_EQ(3, group->TabCount());
    EXPECT_EQ(group, second->GetParentTabbedBar());

    // Past it in one direction, the active tab comes off and floats.
    docktest::SetCursor(pressScreen.x, pressScreen.y + cy + 30);
    // The same message as before; what differs is the cursor, now past the distance vertically and
    // unmoved horizontally. One direction is enough.
    tabs->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(off.x, off.y));
    EXPECT_EQ(2, group->TabCount());
    CDARAMiniFrameWnd* mini = second->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    EXPECT_EQ(-1, tabs->TabFromWindow(second->GetSafeHwnd()));
    // Ends a drag the floating frame may have taken over, so that it is not still running when the
    // fixture is torn down.
    mini->SendMessage(WM_CANCELMODE);
}

TEST_F(DockedTabGroupTest, OwnerTooltipsNameTheTabUnderTheCursor)
{
    RecordingOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 150),
                               frame, 900));
    CDARATabWnd tabs;
    // Set before Create, after which both the tooltip object and its window are expected to exist.
    tabs.SetOwnerTooltips(TRUE);
    ASSERT_TRUE(tabs.Create(CDARATabWnd::STYLE_3D, CRect(0, 0, 300, 150), &owner, 901, CDARATabWnd::LOCATION_TOP));
    std::vector<std::unique_ptr<CWnd>> pages;
    AddPlainPages(tabs, pages, 3, 910);
    ASSERT_NE(nullptr, tabs.m_pToolTip);
    ASSERT_NE(nullptr, tabs.m_pToolTip->GetSafeHwnd());
    owner.silentTab = 2;

    // What the tooltip control is told to show with the cursor at a point.
    auto tipAt = [&](CToolTipCtrl* tip, CPoint client) {
        CPoint screen = client;
        tabs.ClientToScreen(&screen);
        // A request for tooltip text carries no position, so the tab has to be found from the real
        // cursor.
        docktest::SetCursor(screen.x, screen.y);
        NMTTDISPINFOW info = {};
        // The handle of the asking control is what tells the two tooltips apart; the lambda is
        // used for both.
        info.hdr.hwndFrom = tip->GetSafeHwnd();
        info.hdr.idFrom = 1;
        info.hdr.code = TTN_NEEDTEXTW;
        tabs.SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        // lpszText may be null or a resource number instead of a pointer; either is read as an
        // empty text. The result is copied into a CString before info goes out of scope.
        return CString(info.lpszText && !IS_INTRESOURCE(info.lpszText) ? info.lpszText : L"");
    };
    CRect second, third, client;
    ASSERT_TRUE(tabs.GetTabRect(1, second));
    ASSERT_TRUE(tabs.GetTabRect(2, third));
    tabs.GetClientRect(&client);

    EXPECT_STREQ(L"Tip 1", tipAt(tabs.m_pToolTip, second.CenterPoint()));
    EXPECT_STREQ(L"", tipAt(tabs.m_pToolTip, third.CenterPoint())) << "an empty text shows no tooltip";
    CPoint page(client.CenterPoint().x, client.bottom - 3);
    ASSERT_EQ(-1, tabs.TabFromPoint(page));
    EXPECT_STREQ(L"", tipAt(tabs.m_pToolTip, page));
    // Tab 2 is in the list although the owner wrote nothing for it, and the point on the page
    // added no entry.
    EXPECT_EQ((std::vector<int>{1, 2}), owner.tipsAskedFor) << "the owner is asked only over a tab";

    // The close button's own tooltip has a text of its own.
    ASSERT_NE(nullptr, tabs.m_pToolTipClose);
    EXPECT_FALSE(tipAt(tabs.m_pToolTipClose, second.CenterPoint()).IsEmpty());
    // Still two questions: the close button's text came without asking the owner, even though the
    // cursor was over tab 1.
    EXPECT_EQ(2u, owner.tipsAskedFor.size());
    // Done by hand because the pages were declared after the tab window and would be destroyed
    // before it.
    tabs.DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(DockedTabGroupTest, ARenamedActiveTabRenamesAGroupWhoseTitleFollowsIt)
{
    CDARABaseTabWnd* tabs = group->TabWindow();
    ASSERT_TRUE(tabs->SetActiveTab(1));
    // Set after the activation, so the title starts as "Group" whatever activating the tab did to
    // it.
    group->SetWindowText(L"Group");
    auto groupTitle = [&] {
        CString title;
        group->GetWindowText(title);
        return title;
    };
    struct Case {
        const char* what;
        BOOL follows;
        int tab;
        const wchar_t* title;
    };
    // The cases build on one another and their order matters. The first already labels tab 1
    // "Active" without touching the title; the last sets that same text again, and this time it
    // must reach the group.
    const Case cases[] = {
        {"the title does not follow", FALSE, 1, L"Group"},
        {"another tab than the active one", TRUE, 2, L"Group"},
        {"the active tab", TRUE, 1, L"Active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Turning the option on does not by itself change the title: the second case switches it
        // on and still finds "Group" after renaming another tab.
        group->SetTitleFollowsTab(c.follows);
        ASSERT_TRUE(tabs->SetTabLabel(c.tab, c.tab == 1 ? L"Active" : L"Other"));
        EXPECT_STREQ(c.title, groupTitle());
        CString pageText;
        tabs->GetTabWnd(c.tab)->GetWindowText(pageText);
        // The page's own text follows its label in all three cases, whether or not the group's
        // title does.
        EXPECT_STREQ(c.tab == 1 ? L"Active" : L"Other", pageText);
    }
}

namespace {
// A page that counts the requests to close it and stays.
class ClosingPage : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Not passed on, because the default handling of WM_CLOSE would destroy the page and a
        // second request could not be counted.
        if (message == WM_CLOSE) {
            ++closes;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int closes = 0;
};
}  // namespace

TEST_F(BaseTabWndTest, TheCloseButtonClosesTheActivePageOnlyWhenReleasedOverIt)
{
    Make(CDARATabWnd::STYLE_3D);
    m_tabs.m_bCloseOnActiveTab = TRUE;
    ClosingPage pages[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pages[i].Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &m_tabs, 400 + i));
        m_tabs.AddTab(&pages[i], L"Page", (UINT)-1, FALSE);
    }
    ASSERT_TRUE(m_tabs.SetActiveTab(1));
    // Paints the row at once, so that the button's rectangle read next belongs to the row as it is
    // drawn with tab 1 active.
    m_tabs.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const CRect close = m_tabs.GetTabCloseButton();
    ASSERT_FALSE(close.IsRectEmpty());
    m_owner.changed.clear();

    // Pressed, then released off it: nothing closes, the button is let go.
    Send(WM_LBUTTONDOWN, close.CenterPoint(), MK_LBUTTON);
    EXPECT_TRUE(m_tabs.IsTabCloseButtonPressed());
    // Released 20 pixels to the left of the button at the same height: the release point decides,
    // not the press.
    Send(WM_LBUTTONUP, CPoint(close.left - 20, close.CenterPoint().y));
    EXPECT_FALSE(m_tabs.IsTabCloseButtonPressed());
    EXPECT_EQ(0, pages[1].closes);

    // Pressed and released over it: the active page is asked to close, once.
    Send(WM_LBUTTONDOWN, close.CenterPoint(), MK_LBUTTON);
    Send(WM_LBUTTONUP, close.CenterPoint());
    EXPECT_EQ(1, pages[1].closes);
    EXPECT_EQ(0, pages[0].closes);
    EXPECT_FALSE(m_tabs.IsTabCloseButtonPressed());
    // A press on the close button is no click on the tab: no drag, no activation.
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    EXPECT_EQ(1, m_tabs.GetActiveTab());
    EXPECT_TRUE(m_owner.changed.empty());
    // The pages are locals and are gone before TearDown destroys the tab window, so they are taken
    // out of it here.
    m_tabs.RemoveAllTabs();
}

TEST_F(BaseTabWndTest, HotTrackingHoldsTheMouseWhileATabIsHot)
{
    // A flat row leaves the highlight flag as the owner sets it.
    Make(CDARATabWnd::STYLE_FLAT, 3);
    CRect client;
    m_tabs.GetClientRect(&client);
    const CPoint off = client.CenterPoint();
    // Makes sure that the middle of the window is off the tabs, as the last step needs.
    ASSERT_EQ(-1, m_tabs.TabFromPoint(off));

    // Without the highlight flag nothing is hot.
    Send(WM_MOUSEMOVE, TabCentre(1));
    EXPECT_EQ(-1, m_tabs.GetHighlightedTab());
    EXPECT_EQ(nullptr, CWnd::GetCapture());

    m_tabs.m_bHighLightTabs = TRUE;
    Send(WM_MOUSEMOVE, TabCentre(1));
    EXPECT_EQ(1, m_tabs.GetHighlightedTab());
    // The capture lets the tab window see the mouse leave it; otherwise a highlight could stay
    // behind. Going from one tab to the next keeps it.
    EXPECT_EQ(&m_tabs, CWnd::GetCapture());
    Send(WM_MOUSEMOVE, TabCentre(2));
    EXPECT_EQ(2, m_tabs.GetHighlightedTab());
    EXPECT_EQ(&m_tabs, CWnd::GetCapture());
    // Off the tabs the highlight goes and the mouse is let go.
    Send(WM_MOUSEMOVE, off);
    EXPECT_EQ(-1, m_tabs.GetHighlightedTab());
    EXPECT_EQ(nullptr, CWnd::GetCapture());
}

TEST_F(DockedTabGroupTest, ADoubleClickedTabFloats)
{
    CDARABaseTabWnd* tabs = group->TabWindow();
    ASSERT_TRUE(tabs->SetActiveTab(1));
    CRect tab;
    ASSERT_TRUE(tabs->GetTabRect(1, tab));
    // The double click alone is enough: no press is sent before it, and neither the cursor nor a
    // drag distance is involved.
    tabs->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y));
    EXPECT_EQ(2, group->TabCount());
    EXPECT_NE(nullptr, second->GetParentMiniFrame(TRUE));
    EXPECT_TRUE(second->IsFloating());
}

TEST_F(DockedTabGroupTest, APlainWindowAddedAsADetachableTabIsWrappedAndFloatsWhenDoubleClicked)
{
    CDARABaseTabWnd* tabs = group->TabWindow();
    bars.push_back(std::make_unique<CWnd>());  // outlives the frame's windows
    CWnd& plain = *bars.back();
    // Unlike the fixture's panes this is a bare CWnd with no docking of its own. It is created as
    // a child of the tab window that will hold it.
    ASSERT_TRUE(plain.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), tabs, 704));
    // The last argument makes the tab detachable. For a plain window the tab then holds a wrapping
    // bar, which can float.
    tabs->AddTab(&plain, L"Plain", static_cast<UINT>(-1), TRUE);
    ASSERT_EQ(4, group->TabCount());
    const int index = tabs->TabFromWindow(plain.GetSafeHwnd());
    ASSERT_EQ(3, index);
    EXPECT_TRUE(tabs->IsTabDetachable(index));
    // The tab is found by the plain window's handle, and unwrapping it gives that same window
    // back, so callers need not know of the bar between.
    EXPECT_EQ(&plain, tabs->GetUnwrappedTabWnd(index));
    ASSERT_TRUE(tabs->SetActiveTab(index));
    CRect tab;
    ASSERT_TRUE(tabs->GetTabRect(index, tab));
    tabs->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y));
    EXPECT_EQ(3, group->TabCount());
    // The window floats in a frame of its own, shown.
    CWnd* floatingFrame = nullptr;
    // Goes up through all ancestors, because the wrapping bar stands between the plain window and
    // the floating frame. The loop stops at the first mini frame, or with null if there is none.
    for (CWnd* ancestor = plain.GetParent(); ancestor && !floatingFrame; ancestor = ancestor->GetParent())
        if (ancestor->IsKindOf(RUNTIME_CLASS(CDARAMiniFrameWnd)))
            floatingFrame = ancestor;
    ASSERT_NE(nullptr, floatingFrame);
    EXPECT_TRUE(plain.IsWindowVisible());
    CRect inFrame;
    // Being visible is not enough; an empty rectangle would mean that the frame gave the window no
    // room.
    plain.GetWindowRect(&inFrame);
    EXPECT_FALSE(inFrame.IsRectEmpty());
}
