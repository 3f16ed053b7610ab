// The 2007 look's scroll bars, push buttons and slider thumbs probed in
// memory DCs: the skins by direction, variant and state, the thumb and
// buttons standing in from the bar's edges from style type 20, the thumb's
// icon, the push button's frames and text colours, the slider thumb chosen
// by its pointing sides, and nothing drawn where the style does not apply.
#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARAScrollBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

using uitest::DibCanvas;

namespace {

const COLORREF kBorder = RGB(0, 0, 0);

// The fills of the test skins' frames (tools/make_look_skins.py).
const COLORREF kMenuSkin = RGB(250, 240, 10);
const COLORREF kButtonSkin[] = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200)};

// A scroll bar with a chosen style, no window (the mouse is over none of it).
class Bar : public CDARAScrollBar {
public:
    explicit Bar(VisualStyle style = StyleVisualManager) { SetVisualStyle(style); }
};

using ScrollBars2007 = FullColourStyle;

TEST_F(ScrollBars2007, ChannelByDirectionVariantAndPress)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.DrawsScrollBars());
    const struct {
        const char* name;
        CDARAScrollBar::VisualStyle style;
        BOOL horz, pressed;
        COLORREF centre, edge;
    } cases[] = {
        {"horizontal", CDARAScrollBar::StyleVisualManager, TRUE, FALSE, Eight(0), kBorder},
        {"horizontal pressed", CDARAScrollBar::StyleVisualManager, TRUE, TRUE, Eight(1), kBorder},
        {"horizontal alternate", CDARAScrollBar::StyleVisualManagerAlternate, TRUE, FALSE, kMenuSkin,
         RGB(90, 0, 90)},
        {"vertical", CDARAScrollBar::StyleVisualManager, FALSE, FALSE, Tall(0), kBorder},
        {"vertical pressed", CDARAScrollBar::StyleVisualManager, FALSE, TRUE, Tall(1), kBorder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bar bar(c.style);
        DibCanvas canvas(40, 40, kBack);
        DrawOn(canvas, [&](CDC* dc) {
            look.OnDrawScrollBarTrack(dc, &bar, CRect(0, 0, 40, 40), c.horz, FALSE, c.pressed, TRUE, FALSE);
        });
        EXPECT_EQ(c.centre, canvas.Pixel(20, 20));
        EXPECT_EQ(c.edge, canvas.Pixel(20, 0));
    }
}

TEST_F(ScrollBars2007, ThumbOnTheChannelWithItsIcon)
{
    Look2007WithStyle look;
    const struct {
        const char* name;
        int styleType;
        BOOL hot, pressed, disabled;
        COLORREF centre;    // the icon's place, one pixel right and down
        COLORREF inside;    // away from the icon
        COLORREF secondRow; // y 1: the thumb's edge once it stands in
    } cases[] = {
        {"idle", 20, FALSE, FALSE, FALSE, Icon(0), Four(0), kBorder},
        {"hot", 20, TRUE, FALSE, FALSE, Icon(1), Four(1), kBorder},
        {"pressed", 20, TRUE, TRUE, FALSE, Icon(2), Four(2), kBorder},
        {"older style type", 10, FALSE, FALSE, FALSE, Icon(0), Four(0), Four(0)},
        // A disabled thumb is only the channel.
        {"disabled", 20, TRUE, FALSE, TRUE, Eight(0), Eight(0), Eight(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.m_nStyleType = c.styleType;
        Bar bar;
        DibCanvas canvas(40, 20, kBack);
        DrawOn(canvas, [&](CDC* dc) {
            look.OnDrawScrollBarThumb(dc, &bar, CRect(0, 0, 40, 20), TRUE, c.hot, c.pressed, c.disabled);
        });
        EXPECT_EQ(c.centre, canvas.Pixel(21, 11));
        EXPECT_EQ(c.inside, canvas.Pixel(6, 10));
        EXPECT_EQ(c.secondRow, canvas.Pixel(6, 1));
        EXPECT_EQ(kBorder, canvas.Pixel(6, 0));
    }
    // An icon that does not fit with two pixels to spare is left out.
    look.m_nStyleType = 20;
    Bar bar;
    DibCanvas canvas(8, 20, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawScrollBarThumb(dc, &bar, CRect(0, 0, 8, 20), TRUE, FALSE, FALSE, FALSE); });
    EXPECT_EQ(Four(0), canvas.Pixel(4, 10));
}

TEST_F(ScrollBars2007, ArrowButtonFrameByMouseState)
{
    Look2007WithStyle look;
    // Frames: 3 pressed, 2 hot, 1 with the mouse elsewhere on the bar.
    EXPECT_EQ(3u, CDARAVisualManager2007::GetScrollBarButtonFrame(TRUE, TRUE, TRUE));
    EXPECT_EQ(2u, CDARAVisualManager2007::GetScrollBarButtonFrame(TRUE, FALSE, TRUE));
    EXPECT_EQ(1u, CDARAVisualManager2007::GetScrollBarButtonFrame(FALSE, FALSE, TRUE));
    EXPECT_EQ(0u, CDARAVisualManager2007::GetScrollBarButtonFrame(FALSE, FALSE, FALSE));
    const struct {
        const char* name;
        int styleType;
        BOOL hot, pressed, disabled;
        COLORREF inside, secondColumn;
    } cases[] = {
        // A vertical bar's buttons stand in from its left and right edges.
        {"mouse elsewhere", 20, FALSE, FALSE, FALSE, Twelve(0), kBorder},
        {"hot", 20, TRUE, FALSE, FALSE, Twelve(2), kBorder},
        {"pressed", 20, TRUE, TRUE, FALSE, Twelve(3), kBorder},
        {"older style type", 10, TRUE, FALSE, FALSE, Twelve(2), Twelve(2)},
        {"disabled", 20, TRUE, FALSE, TRUE, Tall(0), Tall(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.m_nStyleType = c.styleType;
        Bar bar;
        DibCanvas canvas(30, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) {
            look.OnDrawScrollBarArrow(dc, &bar, CRect(0, 0, 30, 30), FALSE, c.hot, c.pressed, TRUE, c.disabled);
        });
        EXPECT_EQ(c.inside, canvas.Pixel(3, 4));
        EXPECT_EQ(kBorder, canvas.Pixel(0, 4));
        EXPECT_EQ(c.secondColumn, canvas.Pixel(1, 4));
    }
}

TEST_F(ScrollBars2007, NothingIsDrawnWhereTheStyleDoesNotApply)
{
    Look2007WithStyle look;
    DARAGlobals().m_nBitsPerPixel = 8;
    EXPECT_FALSE(look.DrawsScrollBars());
    Bar bar;
    DibCanvas canvas(30, 30, kBack);
    DrawOn(canvas, [&](CDC* dc) {
        look.OnDrawScrollBarTrack(dc, &bar, CRect(0, 0, 30, 30), TRUE, FALSE, FALSE, TRUE, FALSE);
        look.OnDrawScrollBarThumb(dc, &bar, CRect(0, 0, 30, 30), TRUE, FALSE, FALSE, FALSE);
        look.OnDrawScrollBarArrow(dc, &bar, CRect(0, 0, 30, 30), TRUE, FALSE, FALSE, TRUE, FALSE);
    });
    EXPECT_EQ(900, canvas.CountColor(RECT{0, 0, 30, 30}, kBack));
}

TEST_F(ScrollBars2007, PushButtonFrames)
{
    const struct {
        BOOL enabled, idle, pushed, checked, isDefault;
        int frame;
    } cases[] = {
        {FALSE, TRUE, FALSE, TRUE, TRUE, 6},   {TRUE, TRUE, FALSE, FALSE, FALSE, 0},
        {TRUE, TRUE, FALSE, TRUE, TRUE, 3},    {TRUE, TRUE, FALSE, FALSE, TRUE, 5},
        {TRUE, FALSE, TRUE, TRUE, FALSE, 2},   {TRUE, FALSE, FALSE, TRUE, FALSE, 4},
        {TRUE, FALSE, FALSE, FALSE, TRUE, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.frame, CDARAVisualManager2007::GetPushButtonFrame(c.enabled, c.idle, c.pushed, c.checked,
                                                                      c.isDefault));
}

class PushButton2007 : public FullColourStyle {
protected:
    void SetUp() override
    {
        FullColourStyle::SetUp();
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100),
                                      nullptr, 0));
        ASSERT_TRUE(m_button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 70, 40), &m_parent, 100));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        FullColourStyle::TearDown();
    }
    // The skin frame drawn and the text colour answered for the button.
    std::pair<COLORREF, COLORREF> Draw(CDARAVisualManager2007& look)
    {
        DibCanvas canvas(60, 30, kBack);
        COLORREF text = RGB(1, 2, 3);
        BOOL drawn = FALSE;
        DrawOn(canvas, [&](CDC* dc) { drawn = look.OnDrawPushButton(dc, CRect(0, 0, 60, 30), &m_button, text); });
        EXPECT_TRUE(drawn);
        return {canvas.Pixel(30, 15), text};
    }
    CWnd m_parent;
    CDARAButton m_button;
};

TEST_F(PushButton2007, StateFromTheWindowAndTheMouse)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_ctrlRibbonBtnPush.IsValid());
    const COLORREF hotText = look.m_clrToolBarBtnTextHighlighted;
    // Idle: the caller's text colour stays.
    EXPECT_EQ(std::make_pair(Eight(0), RGB(1, 2, 3)), Draw(look));
    m_button.m_bDefaultButton = TRUE;
    EXPECT_EQ(std::make_pair(Eight(5), RGB(1, 2, 3)), Draw(look));
    m_button.m_bDefaultButton = FALSE;
    m_button.m_bHighlighted = TRUE;
    EXPECT_EQ(std::make_pair(Eight(1), hotText), Draw(look));
    m_button.m_bPushed = TRUE;
    EXPECT_EQ(std::make_pair(Eight(2), hotText), Draw(look));
    m_button.m_bPushed = m_button.m_bHighlighted = FALSE;
    // The keyboard focus alone makes it highlighted.
    m_button.SetFocus();
    if (::GetFocus() == m_button.GetSafeHwnd()) {
        EXPECT_EQ(std::make_pair(Eight(1), hotText), Draw(look));
    }
    m_button.EnableWindow(FALSE);
    EXPECT_EQ(std::make_pair(Eight(6), look.m_clrToolBarBtnTextDisabled), Draw(look));
}

TEST_F(PushButton2007, WithoutItsPictureOnlyTheParentsBackgroundShows)
{
    // The button keeps the parent's background and the style's text
    // colours; the older look's face does not stand in for the picture.
    Look2007WithStyle look;
    look.m_ctrlRibbonBtnPush.CleanUp();
    DibCanvas parentOnly(60, 30, kBack);
    DrawOn(parentOnly, [&](CDC* dc) {
        CRect rect(0, 0, 60, 30);
        DARAGlobals().PaintParentBackground(&m_button, dc, &rect);
    });
    m_button.m_bHighlighted = TRUE;
    EXPECT_EQ(std::make_pair(parentOnly.Pixel(30, 15), look.m_clrToolBarBtnTextHighlighted), Draw(look));
    m_button.m_bHighlighted = FALSE;
    EXPECT_EQ(std::make_pair(parentOnly.Pixel(30, 15), RGB(1, 2, 3)), Draw(look));
}

TEST_F(ScrollBars2007, SliderThumbBySidesAndState)
{
    Look2007WithStyle look;
    const struct {
        const char* name;
        BOOL vert, leftTop, rightBottom, hot, pressed, disabled;
        COLORREF centre;
    } cases[] = {
        {"bottom", FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, Eight(0)},
        {"no side", FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, Eight(1)},
        {"both", FALSE, TRUE, TRUE, TRUE, TRUE, FALSE, Twelve(2)},
        {"top", FALSE, TRUE, FALSE, FALSE, FALSE, TRUE, Four(3)},
        {"right", TRUE, FALSE, TRUE, TRUE, FALSE, FALSE, Tall(1)},
        {"vertical both", TRUE, TRUE, TRUE, FALSE, TRUE, FALSE, kButtonSkin[2]},
        {"left", TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, kMenuSkin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(30, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) {
            look.OnDrawSliderThumb(dc, nullptr, CRect(0, 0, 30, 30), c.hot, c.pressed, c.disabled, c.vert, c.leftTop,
                                   c.rightBottom, FALSE);
        });
        EXPECT_EQ(c.centre, canvas.Pixel(15, 15));
    }
}

}  // namespace
