// The base control bar: registry keys and state, deferred moves, fixed
// layout and the visibility read while a layout is restored.
#include "DockingFixture.h"

#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAAppBarWnd.h"
#include "officeui/frames/DARADockingCBWrapper.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

// A key of this process's own: copies of the program running at the same time
// share HKEY_CURRENT_USER.
const std::wstring g_barRoot = uitest::ProcessKey(L"Software\\gwmigrate-tests\\docking");

// The trailing backslash matters because key names are appended directly. This string must stay
// below g_barRoot, since objects in one file are initialised in order of definition.
const std::wstring kStatePathKey = g_barRoot + L"\\";
// Points into the buffer of kStatePathKey, so that string must never be changed.
const wchar_t* const kStatePath = kStatePathKey.c_str();

// Gives each test a visible bar with id 1234, a child of the frame at (10, 10, 110, 40). The
// registry tree is deleted before and after each test, so a run that broke off cannot leave state
// for LoadState to find.
class BaseBarTest : public docktest::DockingFrameTest {
protected:
    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, g_barRoot.c_str());
        bar = new CDARABaseControlBar;
        // Entered in bars before the assertion, so the fixture already knows the bar if creation
        // fails.
        bars.emplace_back(bar);
        ASSERT_TRUE(bar->CreateEx(0, DARAGlobals().RegisterWindowClass(L"DARAControlBar"), nullptr,
                                  WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), frame, 1234, DARA_CBRS_FULL));
    }
    void TearDown() override
    {
        // The base teardown runs before the key is deleted, so anything saved during it would be
        // removed too.
        docktest::DockingFrameTest::TearDown();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, g_barRoot.c_str());
    }
    CDARABaseControlBar* bar = nullptr;
};

// Reads one DWORD value; a missing value or one of another type clears found. A stored 0 and an
// absent value can look alike in the result, so callers must check found as well.
DWORD ReadDword(const CString& key, LPCWSTR name, bool* found)
{
    DWORD value = 0, size = sizeof(value);
    *found = ::RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS;
    return value;
}

}  // namespace

TEST(BaseControlBarKeys, IndexThenHexIdWithNothingBetween)
{
    // An id of (UINT)-1 means no id and adds nothing, while 0 is a real id and adds a digit: index
    // -5 with id 0 gives the dash, then -5, then 0, hence "--50". The index is decimal and the id
    // lower-case hex, so 1234 and 0x1F give "12341f".
    const struct {
        const DARAStateKeyFormats& keys;
        int index;
        UINT id;
        const wchar_t* expected;
    } cases[] = {
        {kDARABaseControlBarKeys, 1234, (UINT)-1, L"P\\DARABaseControlBar-1234"},
        {kDARABaseControlBarKeys, 1234, 0x1F, L"P\\DARABaseControlBar-12341f"},
        {kDARABaseControlBarKeys, -5, 0, L"P\\DARABaseControlBar--50"},
        {kDARAControlBarKeys, 1234, (UINT)-1, L"P\\DARAControlBar-1234"},
        {kDARAControlBarKeys, 77, 0xAB, L"P\\DARAControlBar-77ab"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, CDARABaseControlBar::FormatStateKey(L"P\\", c.keys, c.index, c.id));
}

TEST_F(BaseBarTest, CreationTakesTheFrameAsDockSiteAndTheStyles)
{
    // The dock site was never set explicitly; it follows from the frame being the parent passed to
    // CreateEx.
    EXPECT_EQ(frame, bar->GetDockSite());
    EXPECT_EQ(DARA_CBRS_FULL, bar->GetControlBarStyle());
    EXPECT_FALSE(bar->IsDialogControl());
    EXPECT_TRUE(bar->CanFloat());
    EXPECT_TRUE(bar->CanBeClosed());
    // This replaces the whole style instead of adding to it, so the right to float disappears and
    // only resizing remains.
    bar->SetControlBarStyle(DARA_CBRS_RESIZE);
    EXPECT_FALSE(bar->CanFloat());
    EXPECT_TRUE(bar->CanBeResized());
    bar->SetCurrentAlignment(CBRS_ALIGN_BOTTOM);
    EXPECT_TRUE(bar->IsHorizontal());
    bar->SetCurrentAlignment(CBRS_ALIGN_LEFT);
    EXPECT_FALSE(bar->IsHorizontal());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), bar->GetCurrentAlignment());
}

TEST_F(BaseBarTest, StateSavesVisibilityUnderTheBarsKey)
{
    // SetUp emptied the tree, so there is nothing to load, and a failed load must not mark the bar
    // as restored.
    EXPECT_FALSE(bar->LoadState(kStatePath));
    EXPECT_FALSE(bar->IsRestoredFromRegistry());

    EXPECT_TRUE(bar->SaveState(kStatePath));
    bool found = false;
    EXPECT_EQ(1u, ReadDword(CString(kStatePath) + L"DARABaseControlBar-1234", L"IsVisible", &found));
    EXPECT_TRUE(found);

    bar->ShowWindow(SW_HIDE);
    // Index -1 stands for the bar's own id, 1234. The id 0x1F then makes a second key ending in
    // "12341f", so the value 1 saved under the first key is not overwritten.
    EXPECT_TRUE(bar->SaveState(kStatePath, -1, 0x1F));
    EXPECT_EQ(0u, ReadDword(CString(kStatePath) + L"DARABaseControlBar-12341f", L"IsVisible", &found));
    EXPECT_TRUE(found);

    // Cleared so that TRUE after loading can only come from the registry. The load uses the key
    // without an id, which holds 1, although the window is hidden by now and the other key holds
    // 0.
    bar->m_bRecentVisibleState = FALSE;
    ASSERT_TRUE(bar->LoadState(kStatePath));
    EXPECT_TRUE(bar->GetRecentVisibleState());
    EXPECT_TRUE(bar->IsRestoredFromRegistry());
}

TEST_F(BaseBarTest, WhileRestoringALayoutVisibilityIsTheSavedOne)
{
    bar->ShowWindow(SW_HIDE);
    // The window and the remembered state now disagree, so each IsVisible call shows which of the
    // two it reads.
    bar->m_bRecentVisibleState = TRUE;
    EXPECT_FALSE(bar->IsVisible());
    CDARADockManager::s_bRestoringDockState = TRUE;
    EXPECT_TRUE(bar->IsVisible());
    // The flag is static and shared by every test in the process, so it has to be cleared again
    // here.
    CDARADockManager::s_bRestoringDockState = FALSE;
}

TEST_F(BaseBarTest, MovesDeferOnlyWhenGivenADeferral)
{
    // A move to the rectangle the bar already has returns the batch unchanged, and the next move
    // can go on using it.
    CRect same = InFrame(bar);
    HDWP hdwp = ::BeginDeferWindowPos(2);
    ASSERT_NE(nullptr, hdwp);
    EXPECT_EQ(hdwp, bar->MoveWindow(same, TRUE, hdwp));

    CRect moved(20, 30, 80, 60);
    // DeferWindowPos may return a different handle, so only the returned one may be used from here
    // on. The bar stays at its old place until EndDeferWindowPos carries out the batch.
    HDWP next = bar->MoveWindow(moved, TRUE, hdwp);
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(CRect(10, 10, 110, 40), InFrame(bar));
    ::EndDeferWindowPos(next);
    EXPECT_EQ(moved, InFrame(bar));

    CRect now(0, 0, 50, 50);
    // Without a batch the move happens at once, and there is no handle to pass on.
    EXPECT_EQ(nullptr, bar->MoveWindow(now, TRUE, nullptr));
    EXPECT_EQ(now, InFrame(bar));
}

// DeferWindowPos frees the batch when it fails, so a bar handed a dead batch
// must still move, and must not hand the dead handle on.
TEST_F(BaseBarTest, AFailedDeferralMovesAtOnceAndEndsTheBatch)
{
    HDWP dead = ::BeginDeferWindowPos(1);
    ASSERT_NE(nullptr, dead);
    // Ending the batch frees it, which leaves a handle that DeferWindowPos will reject.
    ASSERT_TRUE(::EndDeferWindowPos(dead));

    CRect moved(20, 30, 80, 60);
    EXPECT_EQ(nullptr, bar->MoveWindow(moved, TRUE, dead));
    EXPECT_EQ(moved, InFrame(bar));

    // This call takes a position and a size, not a rectangle: 5 + 40 and 6 + 20 give the right and
    // bottom edges 45 and 26.
    EXPECT_EQ(nullptr, bar->SetWindowPos(nullptr, 5, 6, 40, 20, SWP_NOZORDER | SWP_NOACTIVATE, dead));
    EXPECT_EQ(CRect(5, 6, 45, 26), InFrame(bar));
}

TEST_F(BaseBarTest, FixedLayoutStretchesOnlyAlongTheAskedAxis)
{
    // The first argument asks for stretching and the second picks the axis, TRUE for horizontal.
    // 32767 serves as "as long as possible"; the other axis stays 0, and without stretching both
    // do.
    EXPECT_EQ(CSize(32767, 0), bar->CalcFixedLayout(TRUE, TRUE));
    EXPECT_EQ(CSize(0, 32767), bar->CalcFixedLayout(TRUE, FALSE));
    EXPECT_EQ(CSize(0, 0), bar->CalcFixedLayout(FALSE, TRUE));
    EXPECT_EQ(CSize(0, 0), bar->CalcFixedLayout(FALSE, FALSE));
}

TEST_F(BaseBarTest, ArchiveKeepsAlignmentAndVisibility)
{
    bar->SetCurrentAlignment(CBRS_ALIGN_RIGHT);
    CMemFile file;
    {
        // The inner scope destroys the archive, which flushes its buffer into the file. Measured
        // earlier, the length could be too small.
        CArchive ar(&file, CArchive::store);
        bar->Serialize(ar);
    }
    // Eight bytes leave room for exactly two four-byte values, so a further field in Serialize
    // would change the stored format and fail here.
    EXPECT_EQ(8, static_cast<int>(file.GetLength()));
    file.SeekToBegin();
    // This bar never gets a window, so loading must work on the object alone.
    CDARABaseControlBar other;
    {
        CArchive ar(&file, CArchive::load);
        other.Serialize(ar);
    }
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_RIGHT), other.GetCurrentAlignment());
    EXPECT_TRUE(other.GetRecentVisibleState());
}

TEST_F(BaseBarTest, ABarOnAnApplicationBarAnswersAsABarOfADialog)
{
    // A reference into the shared instance, so the assignment below acts on the whole process
    // until the saved value is put back. With the flag off, the dialog-like answer can only come
    // from the bar's parent.
    BOOL& dialogApp = CDARAGlobalUtils::Instance().m_bDialogApp;
    const BOOL saved = dialogApp;
    dialogApp = FALSE;
    CDARAAppBarWnd appBar;
    ASSERT_TRUE(appBar.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"appbar", WS_POPUP, CRect(0, 0, 200, 40),
                                nullptr, 0));
    CDARABaseControlBar onAppBar;
    ASSERT_TRUE(onAppBar.CreateEx(0, DARAGlobals().RegisterWindowClass(L"DARAControlBar"), nullptr,
                                  WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 30), &appBar, 77, DARA_CBRS_FULL));
    // The parent is an application bar and not a frame, so the bar finds no dock site.
    EXPECT_EQ(nullptr, onAppBar.GetDockSite());
    // Without a frame the bar's requests answer as in a dialog: every point is near.
    DWORD alignment = 0;
    BOOL outer = FALSE;
    EXPECT_TRUE(onAppBar.IsPointNearDockSite(CPoint(500, 500), alignment, outer));
    // The child window is destroyed before its parent, while both objects on the stack are still
    // alive.
    onAppBar.DestroyWindow();
    appBar.DestroyWindow();
    dialogApp = saved;
}

TEST_F(BaseBarTest, TabMovesTheFocusBetweenTheBarsControls)
{
    CWnd first, second;
    // WS_TABSTOP makes both edits stops for the Tab key, and their order of creation sets the
    // order in which it visits them.
    ASSERT_TRUE(first.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 40, 20), bar, 1));
    ASSERT_TRUE(second.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(50, 0, 90, 20), bar, 2));
    // Dialog navigation passes over controls that are not visible, so the frame has to be on
    // screen before the key is tried.
    frame->ShowWindow(SW_SHOW);
    first.SetFocus();
    ASSERT_EQ(first.GetSafeHwnd(), ::GetFocus());
    // The message is built by hand and passed straight to the bar, so no message loop is needed.
    // TRUE means the bar consumed it.
    MSG msg = {first.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0};
    EXPECT_TRUE(bar->PreTranslateMessage(&msg));
    EXPECT_EQ(second.GetSafeHwnd(), ::GetFocus());
    // Anything but input is left to the window.
    MSG paint = {bar->GetSafeHwnd(), WM_PAINT, 0, 0};
    EXPECT_FALSE(bar->PreTranslateMessage(&paint));
    // Both edits are stack objects, while the bar lives until teardown, so their windows are
    // destroyed before the objects go.
    first.DestroyWindow();
    second.DestroyWindow();
}

namespace {

using BarFrameRequests = docktest::DockingFrameTest;

}  // namespace

// A bar has its frame lay out, not only the frame's dock manager: the room
// of a pane that hides goes to the frame's view.
TEST_F(BarFrameRequests, HidingADockedPaneGivesItsRoomToTheView)
{
    // The id AFX_IDW_PANE_FIRST makes this window the one that receives the frame's leftover
    // client area. It starts at 10 by 10, so a larger size can only come from a layout.
    auto* view = new CWnd;
    bars.emplace_back(view);
    ASSERT_TRUE(view->CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                               AFX_IDW_PANE_FIRST));
    CDARADockingControlBar* pane = MakePane(711, CSize(150, 300));
    ASSERT_NE(nullptr, pane);
    ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
    frame->RecalcLayout();
    ASSERT_GE(InFrame(view).left, 150);

    // No RecalcLayout follows on purpose: hiding the pane must itself make the frame lay out, or
    // the view's left edge would stay at 150 or more.
    pane->ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_EQ(0, InFrame(view).left);
    EXPECT_EQ(kWidth, InFrame(view).right);
}

// A library bar wrapped into a pane is a tab through its wrapper, and finds
// the tabbed bar that holds the wrapper.
TEST_F(BarFrameRequests, AWrappedBarFindsTheTabbedBarOfItsWrapper)
{
    auto* wrapper = new CDARADockingCBWrapper;
    bars.emplace_back(wrapper);
    ASSERT_TRUE(wrapper->Create(L"wrapped", frame, CRect(0, 0, 160, 220), TRUE, 721, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                                0x20, DARA_CBRS_FULL));
    auto* bar = new docktest::SizedBar(CSize(100, 26));
    bars.emplace_back(bar);
    ASSERT_TRUE(bar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 26), frame, 722, DARA_CBRS_FULL));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    // The bar was created as a child of the frame and is handed to the wrapper only now. This must
    // precede the attachment below, which moves the wrapper and never names the bar.
    ASSERT_TRUE(wrapper->SetWrappedWnd(bar));
    CDARADockingControlBar* pane = MakePane(723, CSize(160, 220));
    ASSERT_NE(nullptr, pane);
    ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
    CDARADockingControlBar* group = nullptr;
    ASSERT_NE(nullptr, wrapper->AttachToTabWnd(pane, DM_SHOW, TRUE, &group));
    ASSERT_NE(nullptr, group);
    ASSERT_TRUE(bar->IsTabbed());
    EXPECT_EQ(group, bar->GetParentTabbedBar());
}

// The creation context reaches the new window as its creation parameter.
TEST_F(BarFrameRequests, CreationHandsTheContextToTheWindow)
{
    // Notes the creation parameter as WM_CREATE passes through. That message arrives while
    // CreateEx is still running, so seen is filled in by the time it returns.
    struct Recording : CDARABaseControlBar {
        LPVOID seen = nullptr;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_CREATE)
                seen = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
            // The base class must still get the message, or its own handling of creation would be
            // skipped.
            return CDARABaseControlBar::WindowProc(message, wParam, lParam);
        }
    };
    auto* bar = new Recording;
    bars.emplace_back(bar);
    CCreateContext context;
    ASSERT_TRUE(bar->CreateEx(0, DARAGlobals().RegisterWindowClass(L"DARAControlBar"), nullptr, WS_CHILD,
                              CRect(0, 0, 50, 20), frame, 731, 0, &context));
    // Only the address is compared, as the context lives on this stack while the bar stays in bars
    // after the test body ends.
    EXPECT_EQ(&context, bar->seen);
}
