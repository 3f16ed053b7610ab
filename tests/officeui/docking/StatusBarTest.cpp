// The status bar: the stretch pane behind index 255, the message pane's
// window text as Win32 answers it, tooltip texts and icon animation.
#include "officeui/docking/DARAStatusBar.h"

#include "DockingFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test builds a bar on the fixture's frame with MakeBar, drives it by direct calls or by
// messages sent straight to its window, and then reads the pane records the bar hands out.
// Messages are sent, not posted, so their effect can be checked on the next line. Tests that look
// at pane rectangles set widths, dock the bar and recalculate the frame's layout first, because
// the rectangles come from that layout.
class StatusBarTest : public docktest::DockingFrameTest {
protected:
    // A pane's index is its position in ids, and id 0 marks the stretch pane. The checks inside
    // are EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value; a
    // bar is returned even when one fails.
    CDARAStatusBar* MakeBar(const std::vector<UINT>& ids)
    {
        auto* bar = new CDARAStatusBar;
        bars.emplace_back(bar);
        EXPECT_TRUE(bar->Create(frame));
        EXPECT_TRUE(bar->SetIndicators(ids.data(), static_cast<int>(ids.size())));
        return bar;
    }
};

}  // namespace

TEST_F(StatusBarTest, Index255IsTheStretchPaneOnlyWhileThereAreFewerPanes)
{
    CDARAStatusBar* bar = MakeBar({7001, 0, 7002});
    // With three panes, 255 is past the end and stands for the pane with id 0, here pane 1. Index
    // 3 is just as far out of range but gets null.
    EXPECT_EQ(bar->GetPanePtr(1), bar->GetPanePtr(255));
    EXPECT_EQ(nullptr, bar->GetPanePtr(3));
    EXPECT_EQ(nullptr, bar->GetPanePtr(-1));
    EXPECT_EQ(1, bar->CommandToIndex(0));
    EXPECT_EQ(-1, bar->CommandToIndex(42));

    std::vector<UINT> many(300, 7000);
    // The stretch pane sits at 10, so a lookup that still treated 255 as special would return pane
    // 10 instead of the real pane 255.
    many[10] = 0;
    CDARAStatusBar* big = MakeBar(many);
    EXPECT_EQ(big->GetPanePtr(255), static_cast<CDARAStatusBarPane*>(big->m_pData) + 255);

    CDARAStatusBar* noStretch = MakeBar({7001, 7002});
    EXPECT_EQ(nullptr, noStretch->GetPanePtr(255));
}

TEST_F(StatusBarTest, WindowTextIsTheMessagePanesAsWin32Answers)
{
    CDARAStatusBar* bar = MakeBar({0, 7001});
    // Capacity counts the terminator, so 5 leaves room for four characters. "01234" is the edge
    // case: its length equals the capacity and it still loses its last character, while "0123"
    // just fits.
    const struct {
        const wchar_t* text;
        int capacity;
        LRESULT answer;
        const wchar_t* copied;
    } cases[] = {
        {L"0123456789", 5, 4, L"0123"},
        {L"01234", 5, 4, L"0123"},
        {L"0123", 5, 4, L"0123"},
        {L"ab", 10, 2, L"ab"},
        {L"", 10, 0, L""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(0, bar->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text))) << c.text;
        wchar_t buffer[16];
        // A copy that lacked its terminator would run on into the # marks and fail the comparison.
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        EXPECT_EQ(c.answer, bar->SendMessage(WM_GETTEXT, c.capacity, reinterpret_cast<LPARAM>(buffer))) << c.text;
        EXPECT_STREQ(c.copied, buffer) << c.text;
        // The length is that of the whole stored text, whatever was copied: the first row answers
        // 10 here after copying 4.
        EXPECT_EQ(static_cast<LRESULT>(wcslen(c.text)), bar->SendMessage(WM_GETTEXTLENGTH)) << c.text;
    }
    // With no capacity not even a terminator may be written, so the old contents must survive.
    wchar_t untouched[4] = L"xyz";
    EXPECT_EQ(0, bar->SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(untouched)));
    EXPECT_STREQ(L"xyz", untouched);
    // GetWindowText callers get the text and its length.
    bar->SetPaneText(0, L"Ready");
    wchar_t text[32] = {};
    EXPECT_EQ(5, ::GetWindowTextW(bar->GetSafeHwnd(), text, 32));
    EXPECT_STREQ(L"Ready", text);
}

TEST_F(StatusBarTest, WithoutAMessagePaneTheTextIsEmpty)
{
    CDARAStatusBar* bar = MakeBar({7001});
    EXPECT_EQ(-1, bar->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"lost")));
    // Filled beforehand, so the empty result proves that a terminator was written.
    wchar_t buffer[8] = L"xyz";
    EXPECT_EQ(0, bar->SendMessage(WM_GETTEXT, 8, reinterpret_cast<LPARAM>(buffer)));
    EXPECT_STREQ(L"", buffer);
    EXPECT_EQ(0, bar->SendMessage(WM_GETTEXTLENGTH));
}

TEST_F(StatusBarTest, TipTextsAreKeptOnceAndCleared)
{
    CDARAStatusBar* bar = MakeBar({0, 7001});
    bar->SetTipText(1, L"Caps Lock");
    const LPWSTR first = bar->GetPanePtr(1)->lpszToolTip;
    bar->SetTipText(1, L"Caps Lock");
    // This compares pointers, not text: setting an equal tip again must keep the existing string.
    EXPECT_EQ(first, bar->GetPanePtr(1)->lpszToolTip);
    EXPECT_TRUE(bar->GetBarStyle() & CBRS_TOOLTIPS);
    bar->SetTipText(1, L"");
    EXPECT_EQ(nullptr, bar->GetPanePtr(1)->lpszToolTip);
    // Index 9 does not exist on this two-pane bar; the call only has to return.
    bar->SetTipText(9, L"no such pane");
}

TEST_F(StatusBarTest, AnAnimationShowsItsFramesInTurn)
{
    CDARAStatusBar* bar = MakeBar({0, 7001});
    HIMAGELIST frames = ImageList_Create(16, 16, ILC_COLOR32, 4, 0);
    for (int i = 0; i < 4; ++i) {
        // A shared system icon is not the caller's to destroy. All four frames look alike, so the
        // test follows the frame number, not the picture.
        HICON icon = static_cast<HICON>(::LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, 16, 16, LR_SHARED));
        ImageList_AddIcon(frames, icon);
    }
    bar->SetPaneAnimation(1, frames, 60000, FALSE);
    ImageList_Destroy(frames);
    CDARAStatusBarPane* pane = bar->GetPanePtr(1);
    ASSERT_EQ(4, pane->nFrameCount);
    std::vector<int> seen;
    for (int tick = 0; tick < 5; ++tick) {
        // Ticks are sent by hand, with the pane's command id as the timer id, so no real time has
        // to pass. The first tick moves from frame 0 to 1, and the fourth wraps from 3 to 0.
        bar->SendMessage(WM_TIMER, 7001, 0);
        seen.push_back(pane->nCurrFrame);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 0, 1}), seen);
    bar->SetPaneAnimation(1, nullptr, 0, FALSE);
    EXPECT_EQ(0, pane->nFrameCount);
    EXPECT_EQ(nullptr, pane->hImageList);
}

// The pane copies the frames it is given into a list of its own with a
// mask, whatever kind of list the caller had.
TEST_F(StatusBarTest, AnAnimationKeepsMaskedCopiesOfItsFrames)
{
    CDARAStatusBar* bar = MakeBar({0, 7002});
    HIMAGELIST frames = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    HICON icon = static_cast<HICON>(::LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, 16, 16, LR_SHARED));
    ImageList_AddIcon(frames, icon);
    ImageList_AddIcon(frames, icon);
    IMAGEINFO given = {};
    ASSERT_TRUE(ImageList_GetImageInfo(frames, 0, &given));
    // A list created without ILC_MASK has no mask bitmap. Without this precondition, the mask
    // found later could have come from the caller's list.
    ASSERT_EQ(nullptr, given.hbmMask);
    bar->SetPaneAnimation(1, frames, 60000, FALSE);
    ImageList_Destroy(frames);
    CDARAStatusBarPane* pane = bar->GetPanePtr(1);
    ASSERT_EQ(2, pane->nFrameCount);
    ASSERT_EQ(2, ImageList_GetImageCount(pane->hImageList));
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(pane->hImageList, &cx, &cy));
    EXPECT_EQ(16, cx);
    EXPECT_EQ(16, cy);
    for (int i = 0; i < 2; ++i) {
        IMAGEINFO kept = {};
        ASSERT_TRUE(ImageList_GetImageInfo(pane->hImageList, i, &kept));
        EXPECT_NE(nullptr, kept.hbmMask) << i;
    }
    bar->SetPaneAnimation(1, nullptr, 0, FALSE);
}

TEST_F(StatusBarTest, ItDocksAlongTheBottomAndPanesShareItsWidth)
{
    CDARAStatusBar* bar = MakeBar({0, 7001});
    bar->EnableDocking(CBRS_ALIGN_BOTTOM);
    bar->SetPaneWidth(1, 80);
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();
    const CRect rect = InFrame(bar);
    EXPECT_EQ(kHeight, rect.bottom);
    EXPECT_EQ(0, rect.left);
    EXPECT_EQ(kWidth, rect.right);
    EXPECT_EQ(rect.top, Manager()->GetInnerRect().bottom);
    CDARAStatusBarPane* message = bar->GetPanePtr(0);
    CDARAStatusBarPane* fixed = bar->GetPanePtr(1);
    // The laid-out pane is 8 wider than the width set for it, so 80 becomes 88.
    EXPECT_EQ(80 + 8, fixed->rect.Width());
    EXPECT_GT(message->rect.Width(), 400);
    EXPECT_LT(message->rect.right, fixed->rect.left);
    EXPECT_EQ(fixed, bar->HitTest(fixed->rect.CenterPoint()));
}

TEST_F(StatusBarTest, PanesAfterTheStretchPaneFormTheExtendedAreaWhileItIsDrawn)
{
    CDARAStatusBar* bar = MakeBar({7001, 0, 7002, 7003});
    bar->EnableDocking(CBRS_ALIGN_BOTTOM);
    bar->SetPaneWidth(2, 40);
    bar->SetPaneWidth(3, 50);
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();
    CRect client;
    bar->GetClientRect(&client);
    // Starts non-empty, so the check below shows that a refusal also clears the rectangle.
    CRect area(1, 2, 3, 4);
    EXPECT_FALSE(bar->GetExtendedArea(area));
    EXPECT_TRUE(area.IsRectEmpty());

    bar->m_bDrawExtendedArea = TRUE;
    ASSERT_TRUE(bar->GetExtendedArea(area));
    // The area runs from the stretch pane's right edge to the client's right edge at full client
    // height, so it takes in the gaps around panes 2 and 3 too.
    EXPECT_EQ(CRect(bar->GetPanePtr(1)->rect.right, client.top, client.right, client.bottom), area);
    EXPECT_LE(area.left, bar->GetPanePtr(2)->rect.left);
    EXPECT_GE(area.right, bar->GetPanePtr(3)->rect.right);

    // A stretch pane at the end, or none, leaves nothing to extend.
    for (const std::vector<UINT>& ids : {std::vector<UINT>{7001, 0}, std::vector<UINT>{7001, 7002}}) {
        CDARAStatusBar* other = MakeBar(ids);
        other->m_bDrawExtendedArea = TRUE;
        area.SetRect(1, 2, 3, 4);
        EXPECT_FALSE(other->GetExtendedArea(area)) << ids.size();
        EXPECT_TRUE(area.IsRectEmpty());
    }
}

TEST_F(StatusBarTest, TakingTheGripStyleMakesRoomForTheGrip)
{
    CDARAStatusBar* bar = MakeBar({0, 7001});
    bar->EnableDocking(CBRS_ALIGN_BOTTOM);
    bar->SetPaneWidth(1, 80);
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();
    const int right = bar->GetPanePtr(1)->rect.right;
    // Set by hand so the expected shift is exactly 20. No layout call follows, so the style change
    // itself has to move the panes.
    bar->m_cxSizeBox = 20;
    bar->ModifyStyle(0, SBARS_SIZEGRIP);
    EXPECT_EQ(right - 20, bar->GetPanePtr(1)->rect.right);
}

namespace {

// A frame that records the system commands it gets instead of acting on them.
class RecordingFrame : public CDARAFrameWnd {
public:
    std::vector<UINT> m_sysCommands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Swallowed here because the default handling of SC_SIZE enters a modal sizing loop, which
        // would hold up the test.
        if (message == WM_SYSCOMMAND) {
            m_sysCommands.push_back(static_cast<UINT>(wParam));
            return 0;
        }
        return CDARAFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class StatusBarGripTest : public StatusBarTest {
protected:
    // The cast to RecordingFrame in the test below relies on this override.
    CDARAFrameWnd* NewFrame() override { return new RecordingFrame; }
};

}  // namespace

TEST_F(StatusBarGripTest, TheGripSizesTheFrameAndABarWithoutOneHandsItTheSizeCommand)
{
    auto* recording = static_cast<RecordingFrame*>(frame);
    CDARAStatusBar* bar = MakeBar({0, 7001});
    bar->m_cxSizeBox = 16;
    bar->SendMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(5, 5));
    ASSERT_EQ(1u, recording->m_sysCommands.size());
    // The low bits of the command name the edge: SC_SIZE (0xF000) with WMSZ_BOTTOMRIGHT (8) gives
    // 0xF008.
    EXPECT_EQ(static_cast<UINT>(SC_SIZE | WMSZ_BOTTOMRIGHT), recording->m_sysCommands[0]);
    // With no grip width, the bar passes a size command it receives on to the frame with its edge
    // bits intact.
    bar->m_cxSizeBox = 0;
    bar->SendMessage(WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOM, 0);
    ASSERT_EQ(2u, recording->m_sysCommands.size());
    EXPECT_EQ(static_cast<UINT>(SC_SIZE | WMSZ_BOTTOM), recording->m_sysCommands[1]);
}
