// The 2007 look's common controls probed in memory DCs: the check box and
// radio button pictures by check state and mouse state, their placement,
// list items on the button skin, slider channels, and the fallback when
// the style cannot be used.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

#include <functional>

using uitest::DibCanvas;

namespace {

// The fills of the test skins' frames (tools/make_look_skins.py): the check
// box has twelve 10-pixel frames, the radio button eight 12-pixel ones.

using Controls2007 = FullColourStyle;

// The centre pixel of a control picture drawn in a 30 x 30 box, or
// CLR_INVALID when the look answered that it did not draw.
template <class Paint>
COLORREF CentreOfPicture(Paint paint)
{
    DibCanvas canvas(30, 30, kBack);
    BOOL drawn = FALSE;
    DrawOn(canvas, [&](CDC* dc) { drawn = paint(dc, CRect(0, 0, 30, 30)); });
    return drawn ? canvas.Pixel(15, 15) : CLR_INVALID;
}

TEST_F(Controls2007, CheckAndRadioFrameByCheckAndMouseState)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_ctrlRibbonBtnCheck.IsValid());
    ASSERT_TRUE(look.m_ctrlRibbonBtnRadio.IsValid());
    enum Kind { kCheck, kRadio };
    const struct {
        const char* name;
        Kind kind;
        int state;  // check box: 0 unchecked, 1 checked, 2 indeterminate; radio: checked or not
        BOOL hot, enabled, pressed;
        COLORREF picture;
    } cases[] = {
        {"unchecked", kCheck, 0, FALSE, TRUE, FALSE, Twelve(0)},
        {"unchecked hot", kCheck, 0, TRUE, TRUE, FALSE, Twelve(1)},
        {"unchecked hot pressed", kCheck, 0, TRUE, TRUE, TRUE, Twelve(2)},
        {"pressed but not hot", kCheck, 0, FALSE, TRUE, TRUE, Twelve(0)},
        {"unchecked disabled", kCheck, 0, TRUE, FALSE, TRUE, Twelve(3)},
        {"checked", kCheck, 1, FALSE, TRUE, FALSE, Twelve(4)},
        {"checked hot", kCheck, 1, TRUE, TRUE, FALSE, Twelve(5)},
        {"checked disabled", kCheck, 1, FALSE, FALSE, FALSE, Twelve(7)},
        {"indeterminate", kCheck, 2, FALSE, TRUE, FALSE, Twelve(8)},
        {"indeterminate hot pressed", kCheck, 2, TRUE, TRUE, TRUE, Twelve(10)},
        {"indeterminate disabled", kCheck, 2, FALSE, FALSE, FALSE, Twelve(11)},
        // A state the control does not know shows unchecked, not a frame
        // beyond the picture.
        {"unknown state", kCheck, 7, TRUE, TRUE, FALSE, Twelve(1)},
        {"negative state", kCheck, -1, FALSE, TRUE, FALSE, Twelve(0)},
        {"radio off", kRadio, FALSE, FALSE, TRUE, FALSE, Eight(0)},
        {"radio off hot", kRadio, FALSE, TRUE, TRUE, FALSE, Eight(1)},
        {"radio off pressed", kRadio, FALSE, TRUE, TRUE, TRUE, Eight(2)},
        {"radio off disabled", kRadio, FALSE, TRUE, FALSE, FALSE, Eight(3)},
        {"radio on", kRadio, TRUE, FALSE, TRUE, FALSE, Eight(4)},
        {"radio on hot pressed", kRadio, TRUE, TRUE, TRUE, TRUE, Eight(6)},
        {"radio on disabled", kRadio, TRUE, FALSE, FALSE, TRUE, Eight(7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.picture, CentreOfPicture([&](CDC* dc, const CRect& rect) {
                      return c.kind == kCheck
                                 ? look.DrawCheckBox(dc, rect, c.hot, c.state, c.enabled, c.pressed)
                                 : look.DrawRadioButton(dc, rect, c.hot, c.state, c.enabled, c.pressed);
                  }));
    }
}

TEST_F(Controls2007, CheckBoxPictureIsCentredAtItsSize)
{
    Look2007WithStyle look;
    DibCanvas canvas(40, 30, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.DrawCheckBox(dc, CRect(4, 2, 34, 28), FALSE, 1, TRUE, FALSE); });
    // A 10 x 10 picture in a 30 x 26 rectangle: from (14, 10) to (24, 20).
    EXPECT_EQ(kBack, canvas.Pixel(13, 15));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(14, 15));
    EXPECT_EQ(Twelve(4), canvas.Pixel(15, 11));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(23, 19));
    EXPECT_EQ(kBack, canvas.Pixel(24, 15));
    EXPECT_EQ(kBack, canvas.Pixel(18, 20));
}

TEST_F(Controls2007, RightToLeftLeavesThePicturesUnmirrored)
{
    Look2007WithStyle look;
    CDARAGlobals& g = DARAGlobals();
    const BOOL wasRTL = g.m_bIsRTL;
    g.m_bIsRTL = TRUE;
    DibCanvas canvas(60, 30, kBack);
    DrawOn(canvas, [&](CDC* dc) {
        look.DrawCheckBox(dc, CRect(0, 0, 30, 30), FALSE, 1, TRUE, FALSE);
        look.DrawRadioButton(dc, CRect(30, 0, 60, 30), FALSE, TRUE, TRUE, FALSE);
    });
    g.m_bIsRTL = wasRTL;
    EXPECT_EQ(Twelve(4), canvas.Pixel(15, 15));
    EXPECT_EQ(Eight(4), canvas.Pixel(45, 15));
    // Mirrored for the drawing only: the next left-to-right drawing must
    // not find the pictures turned round.
    EXPECT_FALSE(look.m_ctrlRibbonBtnCheck.IsMirror());
    EXPECT_FALSE(look.m_ctrlRibbonBtnRadio.IsMirror());
}

TEST_F(Controls2007, LowColourDrawsTheOlderLooksCheckBox)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    DARAGlobals().m_nBitsPerPixel = 8;
    ASSERT_FALSE(look.IsStyleUsable());
    DibCanvas canvas(60, 30, kBack);
    DrawOn(canvas, [&](CDC* dc) {
        look.DrawCheckBox(dc, CRect(0, 0, 30, 30), FALSE, 1, TRUE, FALSE);
        look.DrawRadioButton(dc, CRect(30, 0, 60, 30), FALSE, TRUE, TRUE, FALSE);
    });
    const RECT all = {0, 0, 60, 30};
    for (int frame = 0; frame < 12; ++frame)
        EXPECT_EQ(0, canvas.CountColor(all, Twelve(frame))) << frame;
    for (int frame = 0; frame < 8; ++frame)
        EXPECT_EQ(0, canvas.CountColor(all, Eight(frame))) << frame;
}

TEST_F(Controls2007, ListItemFrameByStateInsetFromItsEdges)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_ctrlRibbonBtn[0].IsValid());
    const struct {
        const char* name;
        BOOL hot, selected;
        int frame;
    } cases[] = {
        {"hot", TRUE, FALSE, 0},
        {"selected and hot", TRUE, TRUE, 1},
        {"selected", FALSE, TRUE, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(40, 20, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = look.OnFillListBoxItem(dc, 0, 1, CRect(0, 0, 40, 20), c.hot, c.selected); });
        EXPECT_EQ(look.m_clrToolBarBtnTextHighlighted, text);
        EXPECT_EQ(Eight(c.frame), canvas.Pixel(20, 10));
        // Two pixels in at the sides, one at the top and bottom.
        EXPECT_EQ(kBack, canvas.Pixel(1, 10));
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(2, 10));
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(37, 10));
        EXPECT_EQ(kBack, canvas.Pixel(38, 10));
        EXPECT_EQ(kBack, canvas.Pixel(20, 0));
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(20, 1));
        EXPECT_EQ(kBack, canvas.Pixel(20, 19));
    }
}

TEST_F(Controls2007, GroupBoxFrameFromTheGroupSkinWithACaptionGap)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_ctrlRibbonBtnGroup.IsValid());
    const COLORREF border = RGB(0, 0, 0);
    for (const wchar_t* caption : {L"Options", L""}) {
        SCOPED_TRACE(caption[0] ? "with a caption" : "without a caption");
        DibCanvas canvas(120, 60, kBack);
        CSize extent;
        DrawOn(canvas, [&](CDC* dc) {
            extent = dc->GetTextExtent(CString(caption[0] ? caption : L"A"));
            look.OnDrawGroupBox(dc, nullptr, CRect(0, 0, 120, 60), CString(caption));
        });
        const int top = extent.cy / 2;
        // The skin's frame only: its edge and its second column, no interior.
        EXPECT_EQ(border, canvas.Pixel(0, 40));
        EXPECT_EQ(Eight(0), canvas.Pixel(1, 40));
        EXPECT_EQ(kBack, canvas.Pixel(60, 40));
        EXPECT_EQ(border, canvas.Pixel(119, 40));
        EXPECT_EQ(border, canvas.Pixel(60, 59));
        EXPECT_EQ(border, canvas.Pixel(110, top));
        EXPECT_EQ(kBack, canvas.Pixel(110, top - 1));
        // The top edge runs through the caption's place only without one.
        const int inGap = top + 1;
        if (caption[0]) {
            EXPECT_EQ(kBack, canvas.Pixel(inGap, top));
            EXPECT_EQ(border, canvas.Pixel(top + extent.cx + extent.cy + 2, top));
            // The gap ends one text height past the caption's width.
            EXPECT_EQ(kBack, canvas.Pixel(extent.cx + extent.cy - 1, top));
            EXPECT_EQ(border, canvas.Pixel(extent.cx + extent.cy + 1, top));
        } else {
            EXPECT_EQ(border, canvas.Pixel(inGap, top));
        }
    }
}

TEST_F(Controls2007, ControlsWithoutTheirPicturesAreLeftWithoutAFace)
{
    // A picture the style lacks draws nothing: the older look's control
    // does not stand in, and the look still answers that it drew.
    Look2007WithStyle look;
    look.m_ctrlRibbonBtnCheck.CleanUp();
    look.m_ctrlRibbonBtnRadio.CleanUp();
    look.m_ctrlRibbonBtnGroup.CleanUp();
    for (CDARAControlRenderer& thumb : look.m_ctrlSliderThumb)
        thumb.CleanUp();
    ASSERT_TRUE(look.IsStyleUsable());
    const struct {
        const char* name;
        std::function<BOOL(CDC*, const CRect&)> paint;
    } cases[] = {
        {"check box", [&](CDC* dc, const CRect& r) { return look.DrawCheckBox(dc, r, TRUE, 1, TRUE, FALSE); }},
        {"radio button", [&](CDC* dc, const CRect& r) { return look.DrawRadioButton(dc, r, TRUE, TRUE, TRUE, FALSE); }},
        {"group box", [&](CDC* dc, const CRect& r) {
             look.OnDrawGroupBox(dc, nullptr, r, CString());
             return TRUE;
         }},
        {"slider thumb", [&](CDC* dc, const CRect& r) {
             look.OnDrawSliderThumb(dc, nullptr, r, TRUE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE);
             return TRUE;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(30, 30, kBack);
        BOOL drawn = FALSE;
        DrawOn(canvas, [&](CDC* dc) { drawn = c.paint(dc, CRect(0, 0, 30, 30)); });
        EXPECT_TRUE(drawn);
        EXPECT_EQ(30 * 30, canvas.CountColor(RECT{0, 0, 30, 30}, kBack));
    }
}

COLORREF PenColour(CPen& pen)
{
    LOGPEN info = {};
    pen.GetLogPen(&info);
    return info.lopnColor;
}

TEST_F(Controls2007, SliderChannelIsTwoSeparatorLinesAlongIt)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_penBottomLineLight.GetSafeHandle());
    ASSERT_TRUE(look.m_penSeparator2.GetSafeHandle());
    const COLORREF first = PenColour(look.m_penBottomLineLight);
    const COLORREF second = PenColour(look.m_penSeparator2);
    ASSERT_NE(first, second);

    DibCanvas canvas(40, 40, kBack);
    // Horizontal across (0, 10)-(40, 20): lines at y 14 and 15.
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawSliderChannel(dc, nullptr, FALSE, CRect(0, 10, 40, 20), FALSE); });
    EXPECT_EQ(kBack, canvas.Pixel(20, 13));
    EXPECT_EQ(first, canvas.Pixel(20, 14));
    EXPECT_EQ(second, canvas.Pixel(20, 15));
    EXPECT_EQ(kBack, canvas.Pixel(20, 16));

    canvas.Fill(kBack);
    // Vertical down (10, 0)-(20, 40): lines at x 14 and 15.
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawSliderChannel(dc, nullptr, TRUE, CRect(10, 0, 20, 40), FALSE); });
    EXPECT_EQ(kBack, canvas.Pixel(13, 20));
    EXPECT_EQ(first, canvas.Pixel(14, 20));
    EXPECT_EQ(second, canvas.Pixel(15, 20));
    EXPECT_EQ(kBack, canvas.Pixel(16, 20));
    EXPECT_EQ(kBack, canvas.Pixel(20, 14));
}

}  // namespace
