// The SDI frame: the view takes what the docked bars leave, View menu
// commands show and hide bars by id, a minimised frame keeps its layout and
// closing during a print preview closes only the preview.
#include "FrameBars.h"

#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using frametest::FrameBarsTest;
using frametest::SizedBar;

namespace {

// Catches the check state without a menu or control behind it. An empty list means that no handler
// set a check, which differs from a recorded 0.
class RecordingCmdUI : public CCmdUI {
public:
    void SetCheck(int check) override { m_checks.push_back(check); }
    std::vector<int> m_checks;
};

// A frame that records the commands it receives.
class CommandRecorder : public CFrameWnd {
public:
    // Returning TRUE marks the command as handled, so it goes no further and the preview frame
    // does not act on it. The low word of wParam is the command id.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> m_commands;
};

class FrameWndTest : public FrameBarsTest {
protected:
    // A plain child standing in for the view.
    CWnd* MakeView()
    {
        // The view goes to the fixture before its window is made. EXPECT is used because a fatal
        // assertion cannot stand in a function that returns a value.
        auto* view = new CWnd;
        bars.emplace_back(view);
        EXPECT_TRUE(view->Create(nullptr, L"view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                                 AFX_IDW_PANE_FIRST));
        return view;
    }
    std::vector<int> UpdateChecks(UINT id, BOOL& continued)
    {
        RecordingCmdUI ui;
        ui.m_nID = id;
        // Sends the query along the route a menu update takes. m_bContinueRouting comes back TRUE
        // if the handler passed on the command, and the caller gets that through continued.
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        continued = ui.m_bContinueRouting;
        return ui.m_checks;
    }
};

}  // namespace

TEST_F(FrameWndTest, ViewTakesWhatTheDockedBarsLeave)
{
    CWnd* view = MakeView();
    SizedBar* top = MakeBar(101, CSize(200, 26));
    SizedBar* left = MakeBar(102, CSize(30, 100));
    frame->DockControlBar(top, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(left, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    // The top bar is 26 high and the left bar 30 wide, so the view starts at (30,26) and runs to
    // the far edges of the frame.
    EXPECT_EQ(CRect(30, 26, kWidth, kHeight), InFrame(view));
    EXPECT_NE(0u, view->GetStyle() & WS_CLIPSIBLINGS);
    EXPECT_EQ(top, frame->GetControlBar(101));
}

TEST_F(FrameWndTest, ViewCommandsToggleTheBarWithThatId)
{
    CWnd* view = MakeView();
    SizedBar* toolbar = MakeBar(ID_VIEW_TOOLBAR, CSize(200, 26));
    frame->DockControlBar(toolbar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    BOOL continued = FALSE;
    // The comparison takes in the whole list, so the handler must set the check exactly once, and
    // to 1.
    EXPECT_EQ(std::vector<int>({1}), UpdateChecks(ID_VIEW_TOOLBAR, continued));
    EXPECT_FALSE(continued);

    const struct {
        const char* name;
        BOOL visible;
        // Hiding the bar frees its strip and the view moves up to 0. Showing it again pushes the
        // view back down by the bar's height of 26.
        int viewTop;
    } steps[] = {{"hidden", FALSE, 0}, {"shown again", TRUE, 26}};
    for (const auto& s : steps) {
        frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
        EXPECT_EQ(s.visible, (toolbar->GetStyle() & WS_VISIBLE) != 0) << s.name;
        EXPECT_EQ(s.viewTop, InFrame(view).top) << s.name;
        EXPECT_EQ(std::vector<int>({s.visible ? 1 : 0}), UpdateChecks(ID_VIEW_TOOLBAR, continued)) << s.name;
    }

    // Without a status bar the item is left to other command targets.
    EXPECT_TRUE(UpdateChecks(ID_VIEW_STATUS_BAR, continued).empty());
    EXPECT_TRUE(continued);
}

TEST_F(FrameWndTest, FloatingBarIsToggledToo)
{
    SizedBar* toolbar = MakeBar(ID_VIEW_TOOLBAR, CSize(200, 26));
    frame->DockControlBar(toolbar, AFX_IDW_DOCKBAR_TOP);
    // A floating bar is no longer in the frame's dock bars, so the command must find it by id
    // through its mini frame as well.
    ASSERT_TRUE(toolbar->FloatControlBar(CRect(Screen(100, 100), CSize(200, 26)), DM_SHOW));
    ASSERT_TRUE(toolbar->IsFloating());
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(toolbar->IsVisible());
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(toolbar->IsVisible());
}

TEST_F(FrameWndTest, MinimisedFrameKeepsItsDockedLayout)
{
    CWnd* view = MakeView();
    SizedBar* toolbar = MakeBar(101, CSize(200, 26));
    frame->DockControlBar(toolbar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    ASSERT_EQ(26, InFrame(view).top);
    // The size message is sent by hand, so the frame takes itself for minimised while its window
    // keeps its real size and the view can still be measured.
    frame->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
    // Hidden without a layout pass; the minimised frame then refuses one.
    toolbar->ShowControlBar(FALSE, TRUE, FALSE);
    frame->RecalcLayout();
    EXPECT_EQ(26, InFrame(view).top);
    // The restoring size message runs the layout that was refused before. The bar is hidden by
    // now, so the view moves from 26 to 0.
    frame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(kWidth, kHeight));
    EXPECT_EQ(0, InFrame(view).top);
}

TEST_F(FrameWndTest, ClosingDuringPrintPreviewClosesOnlyThePreview)
{
    // The frame deletes itself when its window goes.
    auto* preview = new CommandRecorder;
    ASSERT_TRUE(preview->Create(nullptr, L"preview", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100)));
    frame->SetPrintPreviewFrame(preview);
    frame->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    // The close is turned into one command to the preview frame. The recorder merely notes it and
    // stays open, which is why the test destroys that window itself.
    EXPECT_EQ(std::vector<UINT>({AFX_ID_PREVIEW_CLOSE}), preview->m_commands);
    EXPECT_FALSE(frame->IsClosing());
    preview->DestroyWindow();
    preview = nullptr;

    // The second close is a real one.
    frame->SendMessage(WM_CLOSE);
    // The frame has deleted itself together with its window, so the fixture must not be left with
    // the old pointer.
    frame = nullptr;
}

TEST_F(FrameWndTest, PrintPreviewHidesTheBarsAndBringsThemBack)
{
    MakeView();
    SizedBar* top = MakeBar(101, CSize(200, 26));
    frame->DockControlBar(top, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    ASSERT_TRUE(top->IsWindowVisible());

    CPrintPreviewState state;
    // A mark set beforehand: it must come through the switch unchanged, although the bars are
    // hidden by then.
    state.dwStates = 0x55;
    frame->OnSetPreviewMode(TRUE, &state);
    EXPECT_FALSE(top->IsWindowVisible());
    EXPECT_TRUE(frame->GetFrameImpl().IsPrintPreview());
    EXPECT_EQ(0x55u, state.dwStates) << "the base keeps its own record of bars";

    frame->OnSetPreviewMode(FALSE, &state);
    EXPECT_TRUE(top->IsWindowVisible());
    EXPECT_FALSE(frame->GetFrameImpl().IsPrintPreview());
    frame->SetPrintPreviewFrame(nullptr);
}

namespace {

// A frame of the application's own that answers the toolbar's hooks.
class TippingFrame : public CDARAFrameWnd {
public:
    // FALSE leaves the string alone and the button's own text becomes the tip. TRUE makes the
    // frame's text win.
    BOOL GetToolbarButtonToolTipText(CDARAToolbarButton* pButton, CString& strTTText) override
    {
        if (pButton->m_nID != m_uiTipFor)
            return FALSE;
        strTTText = L"The frame's own tip";
        return TRUE;
    }
    UINT m_uiTipFor = 0;
};

class FrameHooksTest : public FrameWndTest {
protected:
    // The fixture gets its frame from this function, which is what makes the cast to TippingFrame
    // in the test valid.
    CDARAFrameWnd* NewFrame() override { return new TippingFrame; }
};

}  // namespace

TEST_F(FrameHooksTest, TheFrameMayGiveAToolbarButtonsTooltip)
{
    auto toolbar = std::make_unique<CDARAToolBar>();
    const UINT ids[] = {0x8D00, 0x8D01};
    ASSERT_TRUE(toolbar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE830));
    ASSERT_TRUE(toolbar->SetButtons(ids, 2));
    toolbar->GetButton(0)->m_strText = L"First";
    toolbar->GetButton(1)->m_strText = L"Second";
    ASSERT_TRUE(Manager()->EnableDocking(CBRS_ALIGN_ANY));
    toolbar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(toolbar.get(), AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    static_cast<TippingFrame*>(frame)->m_uiTipFor = 0x8D01;
    CWnd* window = toolbar.get();
    const struct {
        int index;
        const wchar_t* tip;
    } cases[] = {{0, L"First"}, {1, L"The frame's own tip"}};
    for (const auto& c : cases) {
        TOOLINFOW info{};
        info.cbSize = sizeof(info);
        CRect item;
        toolbar->GetItemRect(c.index, &item);
        // A hit gives zero or more and a miss gives -1. The call goes through CWnd, but being
        // virtual it still reaches the toolbar.
        ASSERT_LE(0, window->OnToolHitTest(item.CenterPoint(), &info)) << c.index;
        EXPECT_STREQ(c.tip, info.lpszText);
        // The tip text is allocated for the caller, who has to free it once it is compared.
        free(info.lpszText);
    }
    bars.push_back(std::move(toolbar));
}

TEST_F(FrameWndTest, WithAMenuBarTheFrameKeepsNoWindowMenu)
{
    HMENU menu = ::CreateMenu();
    ::AppendMenuW(menu, MF_STRING, 0x8C00, L"&Help");
    HMENU other = ::CreateMenu();
    ::AppendMenuW(other, MF_STRING, 0x8C01, L"&Window");
    // Without a menu bar the frame shows the menu it is given.
    frame->m_hMenuDefault = menu;
    frame->OnUpdateFrameMenu(other);
    EXPECT_EQ(other, ::GetMenu(frame->GetSafeHwnd()));
    ::SetMenu(frame->GetSafeHwnd(), nullptr);

    auto menuBar = std::make_unique<CDARAMenuBar>();
    ASSERT_TRUE(menuBar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81A));
    bars.push_back(std::move(menuBar));
    ASSERT_EQ(nullptr, ::GetMenu(frame->GetSafeHwnd()));
    frame->OnUpdateFrameMenu(other);
    EXPECT_EQ(nullptr, ::GetMenu(frame->GetSafeHwnd())) << "a document's menu comes back over the menu bar";
    // The menu is merely noted here and applied in the idle pass, so the frame is checked both now
    // and after the idle message.
    frame->DelayUpdateFrameMenu(nullptr);
    EXPECT_EQ(nullptr, ::GetMenu(frame->GetSafeHwnd()));
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(nullptr, ::GetMenu(frame->GetSafeHwnd()));
    ::DestroyMenu(other);
}

TEST_F(FrameWndTest, TheFramesAcceleratorTableGoesWithItsWindow)
{
    ACCEL accel{FCONTROL | FVIRTKEY, 'S', 0x8C02};
    HACCEL table = ::CreateAcceleratorTableW(&accel, 1);
    ASSERT_NE(nullptr, table);
    frame->m_hAccelTable = table;
    // With no buffer the call returns the number of entries. One means a live table, and the 0
    // after the frame has gone means the handle is dead.
    ASSERT_EQ(1, ::CopyAcceleratorTableW(table, nullptr, 0));
    frame->DestroyWindow();
    frame = nullptr;  // the frame deleted itself
    EXPECT_EQ(0, ::CopyAcceleratorTableW(table, nullptr, 0)) << "the table leaked";
}

namespace {

// A frame that counts the title updates it runs.
template <class TFrame>
class TitleCounter : public TFrame {
public:
    void OnUpdateFrameTitle(BOOL bAddToTitle) override
    {
        ++m_titles;
        TFrame::OnUpdateFrameTitle(bAddToTitle);
    }
    int m_titles = 0;
};

// Returns the number of title updates run in one idle pass, or -1 if the frame could not be made,
// or -2 if the message was answered with something other than 0.
template <class TFrame>
int TitlesAfterIdlePass()
{
    auto* frame = new TitleCounter<TFrame>;  // deletes itself with its window
    if (!frame->Create(nullptr, L"idle", WS_OVERLAPPEDWINDOW, CRect(20, 20, 320, 220)))
        return -1;
    // Creating the window may already have set the title, so counting starts again here, just
    // before an update is left pending.
    frame->m_titles = 0;
    frame->DelayUpdateFrameTitle();
    const LRESULT answer = frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    const int titles = frame->m_titles;
    frame->DestroyWindow();
    return answer == 0 ? titles : -2;
}

}  // namespace

// The pending title update is the probe: the idle handling of CFrameWnd would run it and give 1,
// so 0 shows that the frame's own handler answered in its place.
TEST(FrameIdlePass, TheMainFramesAnswerTheIdlePassThemselves)
{
    EXPECT_EQ(0, TitlesAfterIdlePass<CDARAFrameWnd>());
    EXPECT_EQ(0, TitlesAfterIdlePass<CDARAMDIFrameWnd>());
}
