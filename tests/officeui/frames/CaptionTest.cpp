// The frame's caption when the visual manager draws it: buttons by style,
// hit codes answered to WM_NCHITTEST, the press-and-release command, and
// the border and region switched back with a manager that does not.
#include "FrameBars.h"

#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives a real frame window with caption messages and checks what the frame and its caption look
// make of them. Most tests start from Make, which installs a manager by runtime class and then
// creates a frame, so the frame meets that manager from its creation on. Button rectangles come
// from the caption look, are turned into screen points and go back in as hit tests, mouse moves
// and clicks. Results are read from the frame's recorded commands, its style bits and capture, and
// the manager's statics. The statics outlive a test, so a test clears them just before the step it
// measures.
class CaptionManager : public CDARAVisualManager {
    DECLARE_DYNCREATE(CaptionManager)
public:
    BOOL IsOwnerDrawCaption() override { return TRUE; }
    BOOL OnSetWindowRegion(CWnd*, CSize size) override
    {
        s_regions.push_back(size);
        return TRUE;
    }
    BOOL OnNcPaint(CWnd* pWnd, const CObList& buttons, CRect) override
    {
        s_painted = pWnd;
        s_buttons = static_cast<int>(buttons.GetCount());
        return TRUE;
    }
    // Static because the tests hand over a runtime class and hold no manager object to ask; they
    // can also be read after the manager has been changed.
    static CWnd* s_painted;
    static int s_buttons;
    static std::vector<CSize> s_regions;
};
IMPLEMENT_DYNCREATE(CaptionManager, CDARAVisualManager)
CWnd* CaptionManager::s_painted = nullptr;
int CaptionManager::s_buttons = 0;
std::vector<CSize> CaptionManager::s_regions;

// A frame that records the system commands posted to it, and how often
// the system's default processing saw the mouse move over its caption.
class CommandFrame : public CDARAFrameWnd {
public:
    // Swallows the command, so a click on minimise leaves the frame as it is for the checks. The
    // system uses the low four bits of wParam itself, hence the mask: 0xF022 is recorded as
    // 0xF020, SC_MINIMIZE.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND) {
            m_commands.push_back(static_cast<UINT>(wParam & 0xFFF0));
            return 0;
        }
        return CDARAFrameWnd::WindowProc(message, wParam, lParam);
    }
    // A message that the frame handles without passing it on does not get here, so the counter
    // tells a swallowed mouse move from a forwarded one.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCMOUSEMOVE)
            ++m_defaultNcMoves;
        return CDARAFrameWnd::DefWindowProc(message, wParam, lParam);
    }
    std::vector<UINT> m_commands;
    int m_defaultNcMoves = 0;
};

class FrameCaption : public ::testing::Test {
protected:
    void Make(DWORD style)
    {
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CaptionManager));
        frame = new CommandFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, L"caption", style, CRect(60, 60, 460, 360)));
        frame->ShowWindow(SW_SHOWNOACTIVATE);
    }
    void TearDown() override
    {
        // Null when a test has already destroyed its frame. The frame goes first, while its
        // manager is still installed; then the default is put back for the next test.
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        CDARAVisualManager::ChangeVisualManager(nullptr);
    }
    std::vector<int> Hits()
    {
        std::vector<int> hits;
        const CObList& buttons = frame->GetCaptionLook().GetCaptionButtons();
        for (POSITION pos = buttons.GetHeadPosition(); pos;)
            hits.push_back(static_cast<CDARADialogCaptionButton*>(buttons.GetNext(pos))->m_nHitCode);
        return hits;
    }
    // The screen point at the centre of a caption button.
    CPoint Over(int hit)
    {
        CDARADialogCaptionButton* button = frame->GetCaptionLook().FindCaptionButton(hit);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. The far-off point returned afterwards makes the caller's own check fail as
        // well.
        EXPECT_NE(nullptr, button) << hit;
        if (!button)
            return CPoint(-10000, -10000);
        CPoint point = button->m_rect.CenterPoint();
        // Button rectangles count from the window's outer corner, but ClientToScreen counts from
        // the client area, which starts below the border and caption. With a border of 4 and a
        // caption of 20, the centre (380, 14) becomes (376, -10), which is above the client area.
        point.Offset(-::GetSystemMetrics(SM_CXFRAME),
                     -(::GetSystemMetrics(SM_CYFRAME) + frame->GetCaptionLook().GetCaptionHeight()));
        frame->ClientToScreen(&point);
        return point;
    }
    LRESULT HitTest(CPoint screen)
    {
        return frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    }

    // Not owned: destroying the window deletes the object. A test that destroys the frame itself
    // must set this to null, or TearDown would use a deleted object.
    CommandFrame* frame = nullptr;
};

}  // namespace

TEST_F(FrameCaption, ButtonsFollowTheFrameStyle)
{
    // The hit codes are compared as a vector, so the order in the button list counts too: close
    // (19), maximise (26), minimise (27).
    const struct {
        const char* name;
        DWORD style;
        std::vector<int> hits;
    } cases[] = {
        {"overlapped window", WS_OVERLAPPEDWINDOW, {19, 26, 27}},
        {"no minimise or maximise box", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, {19}},
        // The dialogs' context-help bit is another style on a frame: no help button.
        {"frame style bit 0x2000", WS_OVERLAPPEDWINDOW | 0x2000, {19, 26, 27}},
    };
    for (const auto& c : cases) {
        Make(c.style);
        EXPECT_EQ(c.hits, Hits()) << c.name;
        // WS_CAPTION includes WS_BORDER, so each of these styles asks for the bit; its absence
        // shows that the frame took the caption away from the system.
        EXPECT_FALSE(frame->GetStyle() & WS_BORDER) << c.name;
        for (int hit : c.hits)
            EXPECT_EQ(hit, HitTest(Over(hit))) << c.name << " " << hit;
        frame->DestroyWindow();
        frame = nullptr;
    }
}

TEST_F(FrameCaption, CaptionAndIconAreasAnswerTheirHitCodes)
{
    Make(WS_OVERLAPPEDWINDOW);
    const CRect caption = frame->GetCaptionLook().GetCaptionRect();
    CPoint middle(caption.CenterPoint());
    // Two pixels in from the left edge at mid height, which falls on the icon; both points then
    // get the same shift as in Over.
    CPoint icon(caption.left + 2, caption.CenterPoint().y);
    for (CPoint* p : {&middle, &icon}) {
        p->Offset(-::GetSystemMetrics(SM_CXFRAME),
                  -(::GetSystemMetrics(SM_CYFRAME) + frame->GetCaptionLook().GetCaptionHeight()));
        frame->ClientToScreen(p);
    }
    EXPECT_EQ(HTCAPTION, HitTest(middle));
    EXPECT_EQ(HTSYSMENU, HitTest(icon));
}

TEST_F(FrameCaption, ReleaseOnThePressedButtonSendsItsCommand)
{
    Make(WS_OVERLAPPEDWINDOW);
    auto track = [&](CPoint screen) {
        frame->SendMessage(WM_NCMOUSEMOVE, HitTest(screen), MAKELPARAM(screen.x, screen.y));
    };
    // Pressed on close, released over maximise: nothing.
    track(Over(19));
    // The press carries no position, so the button meant is the one the last mouse move went over.
    // It is a client message because a lit button holds the capture, and captured mouse input
    // arrives as client input.
    frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    track(Over(26));
    frame->SendMessage(WM_LBUTTONUP, 0, 0);
    // Commands are posted, so the queue must be emptied before an empty list proves anything.
    uitest::PumpPending();
    EXPECT_TRUE(frame->m_commands.empty());

    // Pressed and released on minimise.
    track(Over(27));
    frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    frame->SendMessage(WM_LBUTTONUP, 0, 0);
    uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000);
    // Comparing the whole vector also rules out a second command and one left over from the press
    // on close.
    EXPECT_EQ(std::vector<UINT>({SC_MINIMIZE}), frame->m_commands);
    EXPECT_NE(frame->GetSafeHwnd(), ::GetCapture());
}

TEST_F(FrameCaption, ButtonsDoNotLightUpUnderAnOpenPopupMenu)
{
    Make(WS_OVERLAPPEDWINDOW);
    CFrameWnd* popup = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(popup->Create(nullptr, L"popup", WS_POPUP, CRect(0, 0, 40, 40)));
    CDARADialogCaptionButton* close = frame->GetCaptionLook().FindCaptionButton(19);
    ASSERT_NE(nullptr, close);
    const CPoint over = Over(19);
    // The unlit case runs first, because nothing in the loop resets the highlight or the capture
    // that the lit case leaves behind.
    const struct {
        const char* name;
        CWnd* open;
        BOOL lit;
    } cases[] = {
        {"a popup menu is open", popup, FALSE},
        {"no popup menu", nullptr, TRUE},
    };
    for (const auto& c : cases) {
        CDARAFrameImpl::SetActivePopupMenu(c.open);
        frame->SendMessage(WM_NCMOUSEMOVE, HTCLOSE, MAKELPARAM(over.x, over.y));
        EXPECT_EQ(c.lit, close->m_bHighlighted) << c.name;
        EXPECT_EQ(c.lit, ::GetCapture() == frame->GetSafeHwnd()) << c.name;
    }
    // The active menu is cleared before the popup is destroyed, as its object is deleted with its
    // window.
    CDARAFrameImpl::SetActivePopupMenu(nullptr);
    ::ReleaseCapture();
    popup->DestroyWindow();
}

TEST_F(FrameCaption, ASizeMessageGivesTheWindowItsRegionForItsSize)
{
    Make(WS_OVERLAPPEDWINDOW);
    CRect window;
    frame->GetWindowRect(&window);
    CaptionManager::s_regions.clear();
    // The message claims 200 by 100 while the window keeps its real size, created as 400 by 300.
    // The region must follow the window, not the message.
    frame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100));
    EXPECT_EQ(std::vector<CSize>({window.Size()}), CaptionManager::s_regions);
}

TEST_F(FrameCaption, TheSystemDoesNotTrackTheMouseOverAMaximisedFramesCaption)
{
    const struct {
        const char* name;
        bool maximised;
        int defaultMoves;
    } cases[] = {
        {"maximised", true, 0},
        {"normal", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(WS_OVERLAPPEDWINDOW);
        if (c.maximised)
            frame->ShowWindow(SW_MAXIMIZE);
        // Taken after maximising, which changes the caption's rectangle; the hit test below
        // confirms that the point still lies on the caption.
        CPoint at = frame->GetCaptionLook().GetCaptionRect().CenterPoint();
        at.Offset(-::GetSystemMetrics(SM_CXFRAME),
                  -(::GetSystemMetrics(SM_CYFRAME) + frame->GetCaptionLook().GetCaptionHeight()));
        frame->ClientToScreen(&at);
        ASSERT_EQ(HTCAPTION, HitTest(at));
        // Moves counted while the frame was created and shown must not be added to the one sent
        // next.
        frame->m_defaultNcMoves = 0;
        frame->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(at.x, at.y));
        EXPECT_EQ(c.defaultMoves, frame->m_defaultNcMoves);
        frame->DestroyWindow();
        frame = nullptr;
    }
}

namespace {

// A look that only says it draws the frames' captions.
class DrawnCaptionManager : public CDARAVisualManager {
    DECLARE_DYNCREATE(DrawnCaptionManager)
public:
    // IsOwnerDrawCaption is left as the base class has it, so the test shows what this answer does
    // by itself.
    BOOL DrawsFrameCaption() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(DrawnCaptionManager, CDARAVisualManager)

}  // namespace

TEST_F(FrameCaption, ALookThatDrawsTheCaptionTakesItFromTheSystem)
{
    // Make would install CaptionManager, so the same steps are repeated here with the other
    // manager; TearDown still cleans up.
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(DrawnCaptionManager));
    frame = new CommandFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"caption", WS_OVERLAPPEDWINDOW, CRect(60, 60, 460, 360)));
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    EXPECT_EQ(std::vector<int>({19, 26, 27}), Hits());
    EXPECT_FALSE(frame->GetStyle() & WS_BORDER);
    EXPECT_EQ(19, HitTest(Over(19)));
}

TEST_F(FrameCaption, SystemCaptionComesBackWithAPlainManager)
{
    Make(WS_OVERLAPPEDWINDOW);
    CaptionManager::s_painted = nullptr;
    // A wParam of 1 in place of a region handle asks for the whole window frame to be painted.
    frame->SendMessage(WM_NCPAINT, 1, 0);
    EXPECT_EQ(frame, CaptionManager::s_painted);
    EXPECT_EQ(3, CaptionManager::s_buttons);
    // Border off and region set are preconditions: without them the opposite checks further down
    // would not show a change.
    ASSERT_FALSE(frame->GetStyle() & WS_BORDER);
    ASSERT_TRUE(frame->GetCaptionLook().m_bIsWindowRgn);
    CDARAVisualManager::ChangeVisualManager(nullptr);
    // Makes the existing frame look again at the manager now installed, giving up its region and
    // taking the border back.
    frame->UpdateFrameRegion();
    EXPECT_TRUE(frame->GetStyle() & WS_BORDER);
    EXPECT_FALSE(frame->GetCaptionLook().m_bIsWindowRgn);
    CaptionManager::s_painted = nullptr;
    frame->SendMessage(WM_NCPAINT, 1, 0);
    EXPECT_EQ(nullptr, CaptionManager::s_painted);
    // The system answers for its own caption again.
    EXPECT_NE(19, HitTest(Over(19)));
}

namespace {

// What the system menu showed when it opened; it is then closed unchosen.
struct ShownSystemMenu {
    HWND frame = nullptr;
    bool shown = false;
    // This and restore hold MF_GRAYED when the item is greyed and 0 when it is enabled.
    UINT maximize = 0;
    UINT restore = 0;
    int ticks = 0;
};
// A timer procedure gets no pointer of the caller's, so the record reaches it through this global,
// set before the timer starts and cleared after it is killed.
ShownSystemMenu* g_shownMenu = nullptr;

// Runs from inside the menu's own message loop, which dispatches timer messages while the test is
// blocked there. At 20 ms a tick, the limit of 200 ticks is about four seconds.
void CALLBACK WatchSystemMenu(HWND, UINT, UINT_PTR, DWORD)
{
    ShownSystemMenu& seen = *g_shownMenu;
    const HWND popup = ::FindWindowW(L"#32768", nullptr);
    if (popup && ::IsWindowVisible(popup) && !seen.shown) {
        seen.shown = true;
        // FALSE asks for the window's present menu, with its item states; TRUE would reset it to
        // the default.
        HMENU menu = ::GetSystemMenu(seen.frame, FALSE);
        seen.maximize = ::GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED;
        seen.restore = ::GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED;
    }
    // Closed once seen, or after a while in any case, so that no test hangs.
    if (seen.shown || ++seen.ticks > 200)
        ::EndMenu();
}

}  // namespace

TEST_F(FrameCaption, RightClickOnTheCaptionShowsTheSystemMenu)
{
    const struct {
        const char* name;
        bool maximised;
        bool onCaption;
        bool shown;
        UINT maximizeGrayed;
        UINT restoreGrayed;
    } cases[] = {
        {"normal, on the caption", false, true, true, 0, MF_GRAYED},
        {"maximised, on the caption", true, true, true, MF_GRAYED, 0},
        {"in the client area", false, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(WS_OVERLAPPEDWINDOW);
        if (c.maximised)
            frame->ShowWindow(SW_MAXIMIZE);
        CPoint at;
        if (c.onCaption) {
            const CRect caption = frame->GetCaptionLook().GetCaptionRect();
            at = caption.CenterPoint();
            at.Offset(-::GetSystemMetrics(SM_CXFRAME),
                      -(::GetSystemMetrics(SM_CYFRAME) + frame->GetCaptionLook().GetCaptionHeight()));
            frame->ClientToScreen(&at);
            ASSERT_EQ(HTCAPTION, HitTest(at));
        } else {
            CRect client;
            frame->GetClientRect(&client);
            at = client.CenterPoint();
            frame->ClientToScreen(&at);
        }
        ShownSystemMenu seen;
        seen.frame = frame->GetSafeHwnd();
        g_shownMenu = &seen;
        // Must start before the click is handed over, since that call does not return until an
        // opened menu has closed.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, WatchSystemMenu);
        // Given straight to PreTranslateMessage, because a sent message goes to the window
        // procedure and bypasses it. In the client case the hit code is not a caption one, so the
        // message must come back unhandled.
        MSG msg = {frame->GetSafeHwnd(), WM_NCRBUTTONUP, static_cast<WPARAM>(HitTest(at)),
                   MAKELPARAM(at.x, at.y)};
        const BOOL handled = frame->PreTranslateMessage(&msg);
        ::KillTimer(nullptr, timer);
        g_shownMenu = nullptr;
        EXPECT_EQ(c.shown, handled != FALSE);
        EXPECT_EQ(c.shown, seen.shown);
        // Without a menu the two states were not read and still hold their initial zeros.
        if (c.shown) {
            EXPECT_EQ(c.maximizeGrayed, seen.maximize);
            EXPECT_EQ(c.restoreGrayed, seen.restore);
        }
        frame->DestroyWindow();
        frame = nullptr;
    }
}
