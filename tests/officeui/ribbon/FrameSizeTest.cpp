// A frame too small for the ribbon's body keeps only the ribbon's caption
// strip and gives the room to what lies below it; grown again, the body comes
// back. Minimising the frame leaves the ribbon as it was.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/frames/DARAMDIFrameWnd.h"

#include <string>


namespace {

const DWORD kFrameStyle = WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU;

// A frame of one kind with a caption-replacing ribbon docked at its top and
// the window that takes the rest of its client area.
struct RibbonFrame {
    CFrameWnd* frame = nullptr;
    HWND below = nullptr;
};

// The frame's view; it goes with its window.
class View : public CWnd {
    void PostNcDestroy() override { delete this; }
};

RibbonFrame MakeSdiFrame(CDARARibbonBar& bar)
{
    auto* frame = new ribbontest::RecordingFrame;  // deletes itself with its window
    if (!frame->Create(nullptr, L"ribbon frame", kFrameStyle, CRect(0, 0, 600, 400)))
        return {};
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    auto* view = new View;
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST);
    if (!bar.Create(frame))
        return {};
    return {frame, view->GetSafeHwnd()};
}

RibbonFrame MakeMdiFrame(CDARARibbonBar& bar)
{
    auto* frame = new CDARAMDIFrameWnd;  // deletes itself with its window
    if (!frame->Create(nullptr, L"ribbon frame", kFrameStyle, CRect(0, 0, 600, 400)))
        return {};
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    if (!bar.Create(frame))
        return {};
    return {frame, frame->m_hWndMDIClient};
}

CRect InFrame(CWnd* frame, HWND window)
{
    CRect rect;
    ::GetWindowRect(window, &rect);
    frame->ScreenToClient(&rect);
    return rect;
}

class RibbonFrameSizeTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        bar = new CDARARibbonBar(TRUE);
        made = std::string(GetParam()) == "mdi" ? MakeMdiFrame(*bar) : MakeSdiFrame(*bar);
        ASSERT_NE(nullptr, made.frame);
        ASSERT_NE(nullptr, made.below);
        frame = made.frame;
        home = bar->AddCategory(L"Home", 0, 0);
        paste = new CDARARibbonButton(501, L"Paste");
        home->AddPanel(L"Clipboard")->Add(paste);
        appButton = ribbontest::AddApplicationButton(*bar);
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        delete bar;
    }
    // Resizes the frame as a user's drag does and lets the layout the ribbon
    // asks for arrive.
    void Resize(int cx, int cy)
    {
        frame->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ribbontest::Settle();
    }
    int BarHeight() const
    {
        CRect rect;
        bar->GetWindowRect(&rect);
        return rect.Height();
    }

    RibbonFrame made;
    CFrameWnd* frame = nullptr;
    CDARARibbonBar* bar = nullptr;
    CDARARibbonCategory* home = nullptr;
    CDARARibbonButton* paste = nullptr;
    CDARARibbonMainButton* appButton = nullptr;
};

TEST_P(RibbonFrameSizeTest, ASmallFrameShowsOnlyTheCaptionStripAndAGrownOneTheWholeRibbon)
{
    const int fullHeight = BarHeight();
    const int captionHeight = bar->GetCaptionHeight();
    ASSERT_GT(captionHeight, 0);
    ASSERT_GT(fullHeight, captionHeight + 20);
    ASSERT_FALSE(paste->m_rect.IsRectEmpty());
    const struct {
        const char* name;
        int cx, cy;
        bool folded;
    } cases[] = {
        {"narrow", 280, 400, true},   {"grown back", 600, 400, false}, {"low", 600, 240, true},
        {"both small", 200, 200, true}, {"at the limit", 300, 250, false}, {"large", 800, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Resize(c.cx, c.cy);
        const int height = BarHeight();
        EXPECT_EQ(c.folded ? captionHeight : fullHeight, height);
        // What lies below starts where the ribbon ends.
        EXPECT_EQ(height, InFrame(frame, made.below).top);
        // The category's area and the application button are there only
        // with the body.
        EXPECT_EQ(c.folded, home->m_rect.IsRectEmpty() != FALSE);
        EXPECT_EQ(c.folded, appButton->m_rect.IsRectEmpty() != FALSE);
    }
}

TEST_P(RibbonFrameSizeTest, AMinimisedFrameKeepsTheRibbonsBody)
{
    const int fullHeight = BarHeight();
    const CRect appRect = appButton->m_rect;
    const CRect pasteRect = paste->m_rect;
    ASSERT_FALSE(appRect.IsRectEmpty());
    frame->ShowWindow(SW_MINIMIZE);
    ribbontest::Settle();
    ASSERT_TRUE(frame->IsIconic());
    EXPECT_EQ(fullHeight, BarHeight());
    EXPECT_EQ(appRect, appButton->m_rect);
    frame->ShowWindow(SW_RESTORE);
    ribbontest::Settle();
    ASSERT_FALSE(frame->IsIconic());
    EXPECT_EQ(fullHeight, BarHeight());
    EXPECT_EQ(fullHeight, InFrame(frame, made.below).top);
    EXPECT_EQ(appRect, appButton->m_rect);
    EXPECT_EQ(pasteRect, paste->m_rect);
}

INSTANTIATE_TEST_SUITE_P(Frames, RibbonFrameSizeTest, ::testing::Values("sdi", "mdi"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
