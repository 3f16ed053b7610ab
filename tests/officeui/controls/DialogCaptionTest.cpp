// The dialog caption drawn by the visual manager: buttons from the window
// styles, hit codes, a press moved off sends nothing, a release on the
// button sends its system command, a grayed close is not highlighted, the
// border and region come back with a look that does not draw captions, and
// the maximized size leaves an auto-hide taskbar reachable.
#include "DialogTemplates.h"
#include "UiHarness.h"

#include "officeui/controls/DARADialog.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A look that claims the caption and answers the region and paint requests with TRUE while only
// counting them. The tests can then tell that the dialog asked, and nothing is really drawn or
// cut.
class CaptionManager : public CDARAVisualManager {
    DECLARE_DYNCREATE(CaptionManager)
public:
    BOOL IsOwnerDrawCaption() override { return TRUE; }
    BOOL OnSetWindowRegion(CWnd*, CSize) override
    {
        ++regions;
        return TRUE;
    }
    BOOL OnNcPaint(CWnd*, const CObList&, CRect) override
    {
        ++paints;
        return TRUE;
    }
    // The manager object is made from its runtime class, so no test holds a pointer to it; static
    // counters are readable without one. They run on from test to test, so a check for an exact
    // number has to reset its counter first.
    static int regions;
    static int paints;
};
IMPLEMENT_DYNCREATE(CaptionManager, CDARAVisualManager)
int CaptionManager::regions = 0;
int CaptionManager::paints = 0;

class CommandDialog : public CDARADialog {
public:
    CommandDialog() : CDARADialog(0u) {}
    // System commands are recorded and go no further. A maximize command is therefore seen by the
    // test without the window changing size under it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND) {
            // Windows uses the low four bits of wParam for itself, so they are masked off before
            // the compare: 0xF032 is stored as 0xF030, which is SC_MAXIMIZE.
            commands.push_back(static_cast<UINT>(wParam & 0xFFF0));
            return 0;
        }
        return CDARADialog::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> commands;
};

class DialogCaption : public ::testing::Test {
protected:
    // Builds the dialog from a template in memory and only then gives it the library caption. The
    // manager is changed before the style is enabled, so that the dialog is switched on under a
    // manager that claims captions.
    void Make(DWORD style)
    {
        m_template = BuildTemplate(style, 200, 100, {{L"Button", BS_PUSHBUTTON, 10, 10, 50, 14, IDOK, L"OK"}}, L"Caption");
        ASSERT_TRUE(m_dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(m_template.data()), nullptr));
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CaptionManager));
        m_dialog.EnableVisualManagerStyle(TRUE, TRUE);
    }
    void TearDown() override
    {
        // The manager and the two global settings belong to the whole process, so they are put
        // back here for the tests that follow. The dialog goes first, while the manager it was
        // using is still set.
        m_dialog.DestroyWindow();
        CDARAVisualManager::ChangeVisualManager(nullptr);
        DARAGlobals().m_nAutoHideTaskbarEdges = 0;
        DARAGlobals().m_bSuspendNcPaint = FALSE;
    }
    // The screen point over a caption button.
    CPoint Over(int hit)
    {
        CDARADialogCaptionButton* button = m_dialog.m_Impl.FindCaptionButton(hit);
        EXPECT_NE(nullptr, button) << hit;
        // After a failed lookup the caller still needs a point, so it gets one far from the
        // dialog.
        if (!button)
            return CPoint(-10000, -10000);
        CPoint point = button->m_rect.CenterPoint();
        // Button rectangles are measured from the window's corner, but ClientToScreen starts from
        // the client corner, which lies a frame to the right and a frame plus the caption further
        // down. With a frame of 4 and a caption of 20, a centre at (180, 12) becomes client point
        // (176, -12).
        point.Offset(-::GetSystemMetrics(SM_CXFRAME),
                     -(::GetSystemMetrics(SM_CYFRAME) + m_dialog.m_Impl.GetCaptionHeight()));
        m_dialog.ClientToScreen(&point);
        return point;
    }
    std::vector<WORD> m_template;
    CommandDialog m_dialog;
};

std::vector<int> Hits(const CDARADialogLook& look)
{
    std::vector<int> hits;
    const CObList& buttons = look.GetCaptionButtons();
    // GetNext returns the current entry and moves pos on, so the loop header has no step of its
    // own.
    for (POSITION pos = buttons.GetHeadPosition(); pos;)
        hits.push_back(static_cast<CDARADialogCaptionButton*>(buttons.GetNext(pos))->m_nHitCode);
    return hits;
}

}  // namespace

TEST_F(DialogCaption, ButtonsFollowTheStyles)
{
    Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_CONTEXTHELP);
    EXPECT_TRUE(m_dialog.m_Impl.IsOwnerDrawCaption());
    // The whole list is compared in the order the look keeps it, so an extra, missing or reordered
    // button fails.
    EXPECT_EQ((std::vector<int>{19, 27, 28}), Hits(m_dialog.m_Impl));
    // Laid out right to left from the caption's right edge.
    const CRect caption = m_dialog.m_Impl.GetCaptionRect();
    EXPECT_EQ(caption.right, m_dialog.m_Impl.FindCaptionButton(19)->m_rect.right);
    EXPECT_EQ(m_dialog.m_Impl.FindCaptionButton(19)->m_rect.left, m_dialog.m_Impl.FindCaptionButton(27)->m_rect.right);
    // The standard border is gone and a region was asked for.
    EXPECT_FALSE(m_dialog.GetStyle() & WS_BORDER);
    EXPECT_GT(CaptionManager::regions, 0);

    EXPECT_EQ(19u, m_dialog.m_Impl.HitTest(Over(19)));
    EXPECT_EQ(27u, m_dialog.m_Impl.HitTest(Over(27)));

    // Back to a look that does not draw captions: border back, region gone.
    CDARAVisualManager::ChangeVisualManager(nullptr);
    // The look is told of the change by a direct call, so the checks below do not depend on how
    // the manager spreads the news.
    m_dialog.m_Impl.OnChangeVisualManager();
    EXPECT_TRUE(m_dialog.GetStyle() & WS_BORDER);
    EXPECT_FALSE(m_dialog.m_Impl.m_bIsWindowRgn);
    // Over expects to find the button, so the button is still listed after the change; it is the
    // hit test that stops answering for it.
    EXPECT_EQ(0u, m_dialog.m_Impl.HitTest(Over(19)));
}

TEST_F(DialogCaption, PressAndReleaseOnTheButtonOnly)
{
    Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX);
    EXPECT_EQ((std::vector<int>{19, 26}), Hits(m_dialog.m_Impl));
    CDARADialogLook& look = m_dialog.m_Impl;

    // Pressed, moved off, released: nothing.
    look.OnTrackCaptionButtons(Over(19));
    EXPECT_TRUE(look.FindCaptionButton(19)->m_bHighlighted);
    // The point given is not over the button: the press goes to whichever button the last
    // OnTrackCaptionButtons call highlighted. Tracking must therefore come before the press.
    EXPECT_TRUE(look.OnLButtonDown(CPoint(0, 0)));
    EXPECT_TRUE(look.FindCaptionButton(19)->m_bPushed);
    look.OnTrackCaptionButtons(CPoint(-5000, -5000));
    // The release is still reported as handled and the pushed mark is cleared, although no command
    // results.
    EXPECT_TRUE(look.OnLButtonUp(CPoint(0, 0)));
    EXPECT_FALSE(look.FindCaptionButton(19)->m_bPushed);
    // A command could still be waiting in the message queue, so the queue is emptied before the
    // list is expected to be empty.
    uitest::PumpPending();
    EXPECT_TRUE(m_dialog.commands.empty());

    // Released on the maximize button: maximize.
    look.OnTrackCaptionButtons(Over(26));
    look.OnLButtonDown(CPoint(0, 0));
    look.OnLButtonUp(CPoint(0, 0));
    uitest::PumpUntil([&] { return !m_dialog.commands.empty(); }, 2000);
    ASSERT_EQ(1u, m_dialog.commands.size());
    EXPECT_EQ(UINT(SC_MAXIMIZE), m_dialog.commands[0]);
    // The mouse capture must be given up once the press is over, or later mouse input would keep
    // going to the dialog.
    EXPECT_NE(m_dialog.m_hWnd, ::GetCapture());
}

TEST_F(DialogCaption, GrayedCloseIsNotHighlighted)
{
    Make(WS_POPUP | WS_CAPTION | WS_SYSMENU);
    // FALSE asks for the window's own copy of the system menu, which can be changed; TRUE would
    // put the default menu back.
    CMenu* sysMenu = m_dialog.GetSystemMenu(FALSE);
    ASSERT_NE(nullptr, sysMenu);
    ::EnableMenuItem(sysMenu->GetSafeHmenu(), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // The button takes its enabled state from the menu item during this call, so it has to follow
    // the graying.
    m_dialog.m_Impl.UpdateCaptionButtonsState();
    EXPECT_FALSE(m_dialog.m_Impl.FindCaptionButton(19)->m_bEnabled);
    m_dialog.m_Impl.OnTrackCaptionButtons(Over(19));
    EXPECT_FALSE(m_dialog.m_Impl.FindCaptionButton(19)->m_bHighlighted);
    EXPECT_NE(m_dialog.m_hWnd, ::GetCapture());
}

TEST_F(DialogCaption, MaximizedSizeStopsShortOfAnAutoHideTaskbar)
{
    Make(WS_POPUP | WS_CAPTION | WS_SYSMENU);
    ASSERT_FALSE(m_dialog.GetStyle() & WS_BORDER);
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Each row holds an edge mask and the expected change from the result with no edges. For 0x4
    // the top moves down by 2 and the height shrinks by 2, so the bottom stays where it was; for
    // 0x8 only the height shrinks, so the bottom comes up by 2.
    struct Case {
        int edges;
        int dx, dy, dw, dh;
    } cases[] = {{0, 0, 0, 0, 0}, {0x8, 0, 0, 0, -2}, {0x4, 0, 2, 0, -2}, {0x1, 2, 0, -2, 0}};
    // This is the baseline with no edges set. Comparing against it keeps the table free of the
    // screen size of the machine.
    MINMAXINFO plain = {};
    DARAGlobals().m_nAutoHideTaskbarEdges = 0;
    m_dialog.m_Impl.OnGetMinMaxInfo(&plain);
    for (const Case& c : cases) {
        DARAGlobals().m_nAutoHideTaskbarEdges = c.edges;
        MINMAXINFO info = {};
        m_dialog.m_Impl.OnGetMinMaxInfo(&info);
        EXPECT_EQ(plain.ptMaxPosition.x + c.dx, info.ptMaxPosition.x) << c.edges;
        EXPECT_EQ(plain.ptMaxPosition.y + c.dy, info.ptMaxPosition.y) << c.edges;
        EXPECT_EQ(plain.ptMaxSize.x + c.dw, info.ptMaxSize.x) << c.edges;
        EXPECT_EQ(plain.ptMaxSize.y + c.dh, info.ptMaxSize.y) << c.edges;
    }
    EXPECT_EQ(work.Width(), plain.ptMaxSize.x);
}

TEST_F(DialogCaption, SuspendedNonClientPaintIsLeftToTheSystem)
{
    Make(WS_POPUP | WS_CAPTION | WS_SYSMENU);
    // Earlier tests, and Make itself, may already have caused paints.
    CaptionManager::paints = 0;
    EXPECT_TRUE(m_dialog.m_Impl.OnNcPaint());
    EXPECT_EQ(1, CaptionManager::paints);

    DARAGlobals().m_bSuspendNcPaint = TRUE;
    // FALSE means not handled, and the unchanged count shows that the manager was not even asked.
    EXPECT_FALSE(m_dialog.m_Impl.OnNcPaint());
    EXPECT_EQ(1, CaptionManager::paints);
}
