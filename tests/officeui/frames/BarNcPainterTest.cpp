// The bar non-client painter: the client area inside the borders and the
// gripper, the gripper strip's side, and what WM_NCPAINT asks the look to
// draw (border, background, gripper) and within which clip; and real
// toolbars, docked and not, framed by it.
#include "FrameBars.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARABarNcPainter.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <gtest/gtest.h>

#include <vector>

using frametest::FrameBarsTest;

namespace nctest {

// Records the hooks the painter calls and the clip box each one sees.
class RecordingLook : public CDARAVisualManager {
    // The fixture hands ChangeVisualManager a runtime class rather than an object, so the look
    // must be creatable by name of its class alone.
    DECLARE_DYNCREATE(RecordingLook)
public:
    // One recorded hook call: 'B' for border, 'F' for background fill, 'G' for gripper. The
    // horizontal flag carries information for 'G'; the other two hooks store FALSE.
    struct Call {
        char hook;
        CRect rect;
        CRect clip;
        BOOL horizontal;
    };
    // Nothing is drawn and the rectangle, though passed by reference, is left as it came, so the
    // later hooks see what the painter itself computed.
    void OnDrawBarBorder(CDC* pDC, CDARABaseControlBar*, CRect& rect) override { Record('B', pDC, rect, FALSE); }
    void OnFillBarBackground(CDC* pDC, CDARABaseControlBar*, CRect rectClient, CRect, BOOL) override
    {
        Record('F', pDC, rectClient, FALSE);
    }
    void OnDrawBarGripper(CDC* pDC, CRect rect, BOOL bHorz, CDARABaseControlBar*) override
    {
        Record('G', pDC, rect, bHorz);
    }
    // GetClipBox answers in the logical coordinates of the device context the painter passes, so
    // the clip can be compared directly with the rectangle handed to the hook.
    void Record(char hook, CDC* pDC, const CRect& rect, BOOL horizontal)
    {
        CRect clip;
        ::GetClipBox(pDC->GetSafeHdc(), &clip);
        s_calls.push_back({hook, rect, clip, horizontal});
    }
    // Static because the tests hold no pointer to the look created from the runtime class. It
    // outlives a single test, hence the clearing in SetUp and before each measured paint.
    static std::vector<Call> s_calls;
};
IMPLEMENT_DYNCREATE(RecordingLook, CDARAVisualManager)
std::vector<RecordingLook::Call> RecordingLook::s_calls;

// A toolbar-like bar whose non-client area the painter owns.
class PaintedBar : public docktest::SizedBar {
public:
    PaintedBar() : SizedBar(CSize(200, 30)), m_painter(this) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // With wParam FALSE lParam points to a RECT, with TRUE to an NCCALCSIZE_PARAMS whose first
        // member is the proposed window rectangle, so the one cast serves both forms. The painter
        // shrinks that rectangle in place to the client area.
        if (message == WM_NCCALCSIZE) {
            m_painter.CalcNcSize(*reinterpret_cast<RECT*>(lParam));
            return 0;
        }
        // wParam is a region handle or the value 1 for the whole frame, and goes to the painter
        // unchanged. Returning here keeps the base class from painting a frame over it.
        if (message == WM_NCPAINT) {
            m_painter.DoNcPaint(reinterpret_cast<HRGN>(wParam));
            return 0;
        }
        return SizedBar::WindowProc(message, wParam, lParam);
    }
    CDARABarNcPainter m_painter;
};

}  // namespace nctest

using nctest::PaintedBar;
using nctest::RecordingLook;

namespace {

// Installs the recording look for the length of one test. It goes in after the base fixture is set
// up and is taken out before that is torn down, so the base teardown does not run with it.
class BarNcPainterTest : public FrameBarsTest {
protected:
    void SetUp() override
    {
        FrameBarsTest::SetUp();
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(RecordingLook));
        RecordingLook::s_calls.clear();
    }
    void TearDown() override
    {
        CDARAVisualManager::ChangeVisualManager(nullptr);
        FrameBarsTest::TearDown();
    }
    PaintedBar* MakePainted(DWORD exStyle = 0)
    {
        auto* bar = new PaintedBar;
        bars.emplace_back(bar);
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // cannot stand in a function that returns the bar.
        EXPECT_TRUE(bar->CreateEx(exStyle, nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER,
                                  CRect(0, 0, 200, 30), frame, 0x7401, DARA_CBRS_FULL));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        return bar;
    }
    // The client rectangle inside the window, in window coordinates.
    static CRect ClientInWindow(CWnd* wnd)
    {
        // Both rectangles are brought to screen coordinates and the window's corner is subtracted.
        // For a mirrored window MFC swaps left and right during the conversion, so the result
        // still runs from the physical left, which is how the right-to-left case is written.
        CRect window, client;
        wnd->GetWindowRect(&window);
        wnd->GetClientRect(&client);
        wnd->ClientToScreen(&client);
        client.OffsetRect(-window.left, -window.top);
        return client;
    }
};

}  // namespace

// The cases show what each side costs in a 200 x 30 window. The borders take 6 on the left and
// right, 2 on top and 3 below (30 - 27). The gripper adds 7 to its own side: 13 instead of 6 on
// the left, or 200 - 187 = 13 on the right when mirrored. None of these bars is put in a dock bar;
// the floating style is what removes the strip.
TEST_F(BarNcPainterTest, ClientAreaLeavesRoomForBordersAndTheGripperSide)
{
    const struct {
        const char* name;
        DWORD exStyle;
        BOOL floating;
        CRect client;  // in a 200 x 30 window
    } cases[] = {
        {"docked: gripper on the left", 0, FALSE, CRect(13, 2, 194, 27)},
        {"right to left: gripper on the right", WS_EX_LAYOUTRTL, FALSE, CRect(6, 2, 187, 27)},
        {"floating: no gripper", 0, TRUE, CRect(6, 2, 194, 27)},
    };
    for (const auto& c : cases) {
        PaintedBar* bar = MakePainted(c.exStyle);
        if (c.floating)
            bar->SetBarStyle(bar->GetBarStyle() | CBRS_FLOATING);
        // SWP_FRAMECHANGED forces a new WM_NCCALCSIZE. Without it the floating case could keep the
        // client area computed at creation, before its style was set.
        bar->SetWindowPos(nullptr, 0, 0, 200, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        EXPECT_EQ(c.client, ClientInWindow(bar)) << c.name;
    }
}

TEST_F(BarNcPainterTest, GripperStripIsBesideTheClientAreaOnlyWhenDocked)
{
    PaintedBar* bar = MakePainted();
    CRect gripper;
    // The bar has the gripper style here but no dock bar for a parent, and the painter answers
    // with an empty rectangle.
    bar->m_painter.GetGripperRect(gripper, FALSE);
    EXPECT_TRUE(gripper.IsRectEmpty()) << "not docked";

    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    // Layout may have given the bar another size, so it is put back to 200 x 30 after
    // RecalcLayout; the expected rectangles below rely on that height.
    bar->SetWindowPos(nullptr, 0, 0, 200, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Up to one pixel short of the client area, over the whole height.
    const CRect client = ClientInWindow(bar);
    // Makes sure there is room for a strip, so that the comparison below cannot pass with a
    // degenerate rectangle.
    ASSERT_GT(client.left, 7);
    bar->m_painter.GetGripperRect(gripper, FALSE);
    EXPECT_EQ(CRect(0, 0, client.left - 1, 30), gripper);
    bar->m_painter.GetGripperRect(gripper, TRUE);
    // The same strip moved by the client origin. With a client area starting at (13, 2), the
    // window strip (0, 0, 12, 30) becomes (-13, -2, -1, 28): negative, since it lies outside the
    // client area.
    EXPECT_EQ(CRect(-client.left, -client.top, -1, 30 - client.top), gripper) << "in client coordinates";
}

TEST_F(BarNcPainterTest, PaintAsksTheLookForBorderBackgroundAndGripperWithinTheUpdate)
{
    PaintedBar* bar = MakePainted();
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    bar->SetWindowPos(nullptr, 0, 0, 200, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

    // Docking and resizing may already have painted the frame; those calls must not be counted.
    RecordingLook::s_calls.clear();
    bar->SendMessage(WM_NCPAINT, 1);
    // ASSERT, since the lines below index the three calls. Their order matters too: the background
    // is filled before the gripper, which would otherwise be covered.
    ASSERT_EQ(3u, RecordingLook::s_calls.size());
    EXPECT_EQ('B', RecordingLook::s_calls[0].hook);
    EXPECT_EQ(CRect(0, 0, 200, 30), RecordingLook::s_calls[0].rect);
    EXPECT_EQ('F', RecordingLook::s_calls[1].hook);
    EXPECT_EQ(CRect(0, 0, 200, 30), RecordingLook::s_calls[1].clip) << "the whole frame";
    EXPECT_EQ('G', RecordingLook::s_calls[2].hook);
    EXPECT_EQ(CRect(0, 0, ClientInWindow(bar).left - 1, 30), RecordingLook::s_calls[2].rect);
    EXPECT_TRUE(RecordingLook::s_calls[2].horizontal);

    // A smaller update region limits the painting to it.
    CRect window;
    bar->GetWindowRect(&window);
    // WM_NCPAINT takes its region in screen coordinates, so the part is built from the window's
    // screen position. The clip recorded later is relative to the window, hence (0, 0, 10, 30) for
    // its leftmost 10 pixels.
    HRGN part = ::CreateRectRgn(window.left, window.top, window.left + 10, window.top + 30);
    RecordingLook::s_calls.clear();
    // SendMessage returns after the painting is done, so the test can delete its region straight
    // afterwards.
    bar->SendMessage(WM_NCPAINT, reinterpret_cast<WPARAM>(part));
    ::DeleteObject(part);
    ASSERT_EQ(3u, RecordingLook::s_calls.size());
    EXPECT_EQ(CRect(0, 0, 10, 30), RecordingLook::s_calls[1].clip);

    // A floating bar shows no gripper.
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_FLOATING);
    // The bar still sits in the dock bar; the floating style by itself drops the 'G' call and
    // leaves border and background.
    RecordingLook::s_calls.clear();
    bar->SendMessage(WM_NCPAINT, 1);
    EXPECT_EQ(2u, RecordingLook::s_calls.size());
}

// ---- real toolbars: the frame round their buttons ----

namespace {

// Derives from the painter's fixture so that real toolbars are also painted through the recording
// look.
class ToolBarFrameTest : public BarNcPainterTest {
protected:
    // A toolbar with three plain buttons, a child of the frame.
    CDARAToolBar* MakeToolBar(DWORD align)
    {
        auto* bar = new CDARAToolBar;
        bars.emplace_back(bar);
        EXPECT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | align, 0x7402));
        for (UINT id : {0x7501u, 0x7502u, 0x7503u})
            bar->InsertButton(new CDARAToolbarButton(id, -1, L"B"));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        return bar;
    }
    CDARAToolBar* DockedToolBar(UINT dockBar)
    {
        // The bar's own alignment has to agree with the dock bar it goes to. The left dock bar is
        // the one vertical case handled; any other dock bar gets a top-aligned bar.
        CDARAToolBar* bar = MakeToolBar(dockBar == AFX_IDW_DOCKBAR_LEFT ? CBRS_LEFT : CBRS_TOP);
        Manager()->DockControlBar(bar, dockBar);
        frame->RecalcLayout();
        return bar;
    }
    static CRect Gripper(CDARAToolBar* bar, BOOL clientCoords)
    {
        CRect gripper;
        bar->GetNcPainter().GetGripperRect(gripper, clientCoords);
        return gripper;
    }
};

}  // namespace

TEST_F(ToolBarFrameTest, DockedBarsKeepTheirButtonsClearOfBordersAndGripper)
{
    const struct {
        const char* name;
        UINT dockBar;
        BOOL horizontal;
    } cases[] = {{"top", AFX_IDW_DOCKBAR_TOP, TRUE}, {"left", AFX_IDW_DOCKBAR_LEFT, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAToolBar* bar = DockedToolBar(c.dockBar);
        ASSERT_NE(nullptr, bar->GetParentDockBar());
        ASSERT_EQ(c.horizontal, bar->IsHorizontal());
        CRect window;
        bar->GetWindowRect(&window);
        const CRect client = ClientInWindow(bar);
        // The window is the buttons plus what the frame takes, across the row.
        const CSize frameSize = bar->BorderSize(c.horizontal);
        // CalcSize is given the opposite flag to BorderSize: one is asked about a vertical layout,
        // the other about a horizontal one. Mixing them up would compare the wrong dimensions.
        const CSize buttons = bar->CalcSize(!c.horizontal);
        if (c.horizontal)
            EXPECT_EQ(buttons.cy + frameSize.cy, window.Height());
        else
            EXPECT_EQ(buttons.cx + frameSize.cx, window.Width());
        // Unlike the check above, this holds in both directions: whatever length the bar has along
        // the row, the client area is the window less the frame.
        EXPECT_EQ(window.Width() - frameSize.cx, client.Width());
        EXPECT_EQ(window.Height() - frameSize.cy, client.Height());
        // The gripper takes the strip before the buttons: left of them on a
        // horizontal bar, above them on a vertical one, 7 pixels and the border.
        const CRect gripper = Gripper(bar, FALSE);
        ASSERT_FALSE(gripper.IsRectEmpty());
        if (c.horizontal) {
            EXPECT_EQ(CRect(0, 0, client.left - 1, window.Height()), gripper);
            EXPECT_GE(client.left, 8);
        } else {
            EXPECT_EQ(CRect(0, 0, window.Width(), client.top - 1), gripper);
            EXPECT_GE(client.top, 8);
        }
        // Every button lies inside the client area, clear of the gripper.
        CRect clientRect;
        bar->GetClientRect(&clientRect);
        // Button rectangles are in client coordinates, so the gripper is fetched in the same ones
        // before the two are intersected.
        const CRect gripperInClient = Gripper(bar, TRUE);
        for (int i = 0; i < bar->GetCount(); ++i) {
            CRect rect;
            bar->GetItemRect(i, &rect);
            CRect meet;
            EXPECT_FALSE(rect.IsRectEmpty()) << i;
            // The intersection equals the button only when the button lies wholly inside. A button
            // from 0 to 23 in a client area 20 wide would give 0 to 20 and fail. The emptiness
            // check before it stops an empty button from passing as an empty intersection.
            EXPECT_EQ(rect, meet.IntersectRect(rect, clientRect) ? meet : CRect()) << i;
            EXPECT_FALSE(meet.IntersectRect(rect, gripperInClient)) << i;
        }
    }
}

TEST_F(ToolBarFrameTest, NcPaintHandsBorderBackgroundAndGripperToTheLook)
{
    CDARAToolBar* top = DockedToolBar(AFX_IDW_DOCKBAR_TOP);
    CDARAToolBar* left = DockedToolBar(AFX_IDW_DOCKBAR_LEFT);
    CDARAToolBar* loose = MakeToolBar(CBRS_TOP);
    // The loose bar has no dock bar to lay it out, so it is given a size here. The changed size
    // brings its own WM_NCCALCSIZE.
    loose->SetWindowPos(nullptr, 0, 0, 200, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const struct {
        const char* name;
        CDARAToolBar* bar;
        BOOL gripper;
        BOOL horizontal;
    } cases[] = {
        {"docked on top", top, TRUE, TRUE},
        {"docked on the left", left, TRUE, FALSE},
        // Not in a dock bar: no gripper, and no dots where it would be.
        {"outside a dock bar", loose, FALSE, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRect window;
        // Measured for each case, because the docked bars have the size their layout gave them.
        c.bar->GetWindowRect(&window);
        RecordingLook::s_calls.clear();
        c.bar->SendMessage(WM_NCPAINT, 1);
        ASSERT_EQ(c.gripper ? 3u : 2u, RecordingLook::s_calls.size());
        EXPECT_EQ('B', RecordingLook::s_calls[0].hook);
        EXPECT_EQ(CRect(0, 0, window.Width(), window.Height()), RecordingLook::s_calls[0].rect);
        EXPECT_EQ('F', RecordingLook::s_calls[1].hook);
        if (c.gripper) {
            EXPECT_EQ('G', RecordingLook::s_calls[2].hook);
            // Painting and geometry must agree: the strip given to the look is the one
            // GetGripperRect reports, on a vertical bar as well.
            EXPECT_EQ(Gripper(c.bar, FALSE), RecordingLook::s_calls[2].rect);
            EXPECT_EQ(c.horizontal, RecordingLook::s_calls[2].horizontal);
        }
    }
    // A floating bar: no gripper, and none of its room taken.
    top->SetBarStyle(top->GetBarStyle() | CBRS_FLOATING);
    // Neither moves nor resizes; the call is there for SWP_FRAMECHANGED, which has the client area
    // computed again under the floating style.
    top->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                                               SWP_FRAMECHANGED);
    // The strip alone is 7 pixels wide, so a client area starting before 7 cannot have kept room
    // for it.
    EXPECT_LT(ClientInWindow(top).left, 7);
    RecordingLook::s_calls.clear();
    top->SendMessage(WM_NCPAINT, 1);
    EXPECT_EQ(2u, RecordingLook::s_calls.size());
}

TEST_F(ToolBarFrameTest, TheGripperShowsTheMoveCursor)
{
    CDARAToolBar* bar = DockedToolBar(AFX_IDW_DOCKBAR_TOP);
    CRect gripper = Gripper(bar, TRUE), button;
    bar->GetItemRect(0, &button);
    // Mirrors a fallback: the shared handle when it is loaded, otherwise the system's four-way
    // arrow, so that the comparison below has a real cursor to look for.
    const HCURSOR sizeAll = DARAGlobals().m_hcurSizeAll ? DARAGlobals().m_hcurSizeAll
                                                        : ::LoadCursorW(nullptr, IDC_SIZEALL);
    const struct {
        const char* name;
        CPoint point;  // client coordinates
        BOOL moveCursor;
    } cases[] = {{"gripper", gripper.CenterPoint(), TRUE}, {"button", button.CenterPoint(), FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cursor is placed on the point and reset to the arrow for each case, so a move cursor
        // left by the gripper case cannot be mistaken for the button's.
        CPoint screen = c.point;
        bar->ClientToScreen(&screen);
        docktest::SetCursor(screen.x, screen.y);
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high
        // word. The code is asked of the bar itself, as Windows does, so its hit testing and its
        // cursor choice are tested together.
        bar->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(bar->GetSafeHwnd()),
                         MAKELPARAM(bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), WM_MOUSEMOVE));
        EXPECT_EQ(c.moveCursor, ::GetCursor() == sizeAll);
    }
}
