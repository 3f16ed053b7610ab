// Toolbar button sizes (text, image, both, text below, separators) at the
// library's regular font, and its painting probed by pixel: where the image
// lands, the pressed offset and the borders of each state; the customize
// button's arrow and chevron.
#include "ToolbarFixtures.h"
#include "toolbar_tests_res.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARACommandImageMap.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

using uitest::DibCanvas;

// A memory DC with the library's regular font selected.
struct FontDC {
    // The handle is only borrowed from canvas, so dc attaches to it rather than creating a DC of
    // its own. The previous font is kept because the destructor has to select it back.
    FontDC() : canvas(8, 8)
    {
        dc.Attach(canvas.Dc());
        old = dc.SelectObject(&DARAGlobals().m_fontRegular);
    }
    // The font goes back while the handle is still attached. Detach must then run before dc is
    // destroyed, since CDC's destructor deletes whatever DC it still holds, and this one came from
    // canvas.
    ~FontDC()
    {
        dc.SelectObject(old);
        dc.Detach();
    }
    // The string is measured exactly as given, so an ampersand counts as a character. Callers pass
    // the text as it appears on screen, with mnemonic marks already taken out.
    CSize Extent(const wchar_t* text)
    {
        CSize size(0, 0);
        ::GetTextExtentPoint32W(dc.GetSafeHdc(), text, static_cast<int>(wcslen(text)), &size);
        return size;
    }
    DibCanvas canvas;
    CDC dc;
    CFont* old;
};

TEST(ToolbarButtonSize, SeparatorsAndInvisibleButtons)
{
    FontDC f;
    const CSize def(23, 22);
    struct Case {
        int width;
        BOOL horz;
        CSize expected;
    };
    // Zero and negative widths both fall back to 8, while 5 is taken as it stands. On the vertical
    // bar the 12 has no effect: the separator spans the default width of 23 and is 8 high.
    const Case cases[] = {{0, TRUE, CSize(8, 22)}, {-3, TRUE, CSize(8, 22)}, {5, TRUE, CSize(5, 22)},
                          {12, FALSE, CSize(23, 8)}};
    for (const Case& c : cases) {
        CDARAToolbarButton separator;
        separator.m_nStyle = DARA_TBBS_SEPARATOR;
        // A separator receives its width through the image index, so the numbers passed here are
        // pixels and not positions in a strip.
        separator.SetImage(c.width);
        EXPECT_EQ(separator.CalculateSize(&f.dc, def, c.horz), c.expected) << c.width << " " << c.horz;
    }
    CDARAToolbarButton hidden(0, 0, L"Hidden");
    hidden.SetVisible(FALSE);
    EXPECT_EQ(hidden.CalculateSize(&f.dc, def, TRUE), CSize(0, 0));
}

TEST(ToolbarButtonSize, TextImageAndBoth)
{
    // The command image map is shared by the whole process. Emptying it keeps entries added
    // earlier from influencing the sizes.
    GetCommandImageMap().RemoveAll();
    FontDC f;
    const CSize def(23, 22);
    // Expected widths are measured with the font CalculateSize will use, so the cases hold
    // whatever font the system supplies.
    const int save = f.Extent(L"Save").cx;
    const int fishChips = f.Extent(L"Fish & Chips").cx;
    struct Case {
        const wchar_t* text;
        int image;
        BOOL showText;
        BOOL horz;
        CSize expected;
        const char* what;
    };
    // If "Save" measured 26 pixels, text alone would give 26 + 9 = 35 wide, and image with text 23
    // + 26 + 15 = 64 wide. On a vertical bar the same sum runs down the button, 22 + 26 + 15 = 63
    // high, and the width stays at 23.
    const Case cases[] = {
        {L"Save", 0, FALSE, TRUE, def, "image only: the default size"},
        {nullptr, -1, FALSE, TRUE, CSize(0, 22), "nothing to show: the look's extra width"},
        {nullptr, -1, FALSE, FALSE, CSize(23, 0), "the same on a vertical bar"},
        {L"&Save", -1, TRUE, TRUE, CSize(save + 9, 22), "text only, measured without the mark"},
        {L"Fish && Chips", -1, TRUE, TRUE, CSize(fishChips + 9, 22), "a doubled ampersand counts once"},
        {L"Save", 0, TRUE, TRUE, CSize(23 + save + 15, 22), "image and text"},
        {L"Save", 0, TRUE, FALSE, CSize(23, 22 + save + 15), "image and text, vertical"},
    };
    for (const Case& c : cases) {
        CDARAToolbarButton button(0, c.image, c.text);
        button.m_bText = c.showText;
        EXPECT_EQ(button.CalculateSize(&f.dc, def, c.horz), c.expected) << c.what;
    }
}

TEST(ToolbarButtonSize, TextBelowTheImageWidensAndHeightens)
{
    FontDC f;
    const CSize def(23, 22);
    CDARAToolbarButton button(0, 0, L"Open");
    button.m_bTextBelow = TRUE;
    // Three default widths, 69 pixels, are the limit at which the caption would wrap. DT_CALCRECT
    // draws nothing and changes the rectangle to the size the text needs.
    CRect measured(0, 0, def.cx * 3, def.cy);
    f.dc.DrawText(L"Open", &measured, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
    const CSize size = button.CalculateSize(&f.dc, def, TRUE);
    // For a caption 28 wide and 13 high this is max(28 + 6, 23) + 12 = 46 wide, and 22 + 13 + 1 =
    // 36 high. A very short caption would still get the default 23 before the 12 is added.
    EXPECT_EQ(size.cx, (std::max)(measured.Width() + 6, 23) + 12);
    EXPECT_EQ(size.cy, 22 + measured.Height() + 1);
    // CalculateSize also leaves the caption's size on the button: the 6 pixels of padding are part
    // of that width, but neither the 12 nor the extra pixel of height is. It is read here before
    // the same button is measured again.
    EXPECT_EQ(button.m_sizeText, CSize(measured.Width() + 6, measured.Height()));
    // On a vertical bar the caption goes beside the image as usual.
    EXPECT_EQ(button.CalculateSize(&f.dc, def, FALSE), def);
}

// One image button drawn into a canvas with a prepared strip of red,
// green, blue and yellow images.
struct DrawnButton {
    // The grey ground differs from all four strip colours, so a pixel probe can tell image from
    // background.
    DrawnButton() : canvas(23, 22, RGB(200, 200, 200))
    {
        FillTestStrip(strip);
        dc.Attach(canvas.Dc());
    }
    ~DrawnButton() { dc.Detach(); }
    // The helper takes highlight before customize, but OnDraw expects them the other way round. It
    // returns void because ASSERT_TRUE needs that, and a failed assertion leaves only this helper,
    // not the calling test.
    void Draw(CDARAToolbarButton& button, BOOL highlight, BOOL customize = FALSE)
    {
        CDARAImageDrawInfo info;
        // OnDraw has to run between PrepareDrawing and EndDrawing, with the same info passed to
        // both. The 16 by 15 size given here is what the probe offsets 15 and 14 in the tests rely
        // on.
        ASSERT_TRUE(strip.PrepareDrawing(info, CSize(16, 15), FALSE));
        button.OnDraw(&dc, CRect(0, 0, 23, 22), &strip, TRUE, customize, highlight, TRUE, TRUE);
        strip.EndDrawing(info);
    }
    DibCanvas canvas;
    CDARAImageStrip strip;
    CDC dc;
};

TEST(ToolbarButtonDraw, ImagePlacementAndBorderFollowTheState)
{
    GetCommandImageMap().RemoveAll();
    CDARAGlobals& g = DARAGlobals();
    const COLORREF ground = RGB(200, 200, 200);
    struct Case {
        UINT style;
        BOOL highlight;
        BOOL customize;
        CPoint imageTopLeft;
        COLORREF topLeftBorder;
        const char* what;
    };
    // Centring a 16 by 15 image in 23 by 22 gives (23 - 16) / 2 = 3 and (22 - 15) / 2 = 3 in whole
    // pixels, hence (3, 3). The pressed state adds one to both coordinates.
    const Case cases[] = {
        {0, FALSE, FALSE, CPoint(3, 3), ground, "normal: centred, no border"},
        {0, TRUE, FALSE, CPoint(3, 3), g.m_clrBarHighlight, "hot: raised border"},
        {DARA_TBBS_PRESSED, TRUE, FALSE, CPoint(4, 4), g.m_clrBarShadow, "pressed: one pixel down, sunken"},
        {DARA_TBBS_PRESSED, TRUE, TRUE, CPoint(3, 3), ground, "customizing: neither moved nor bordered"},
    };
    for (const Case& c : cases) {
        DrawnButton drawn;
        CDARAToolbarButton button(0, 0);
        button.m_nStyle = c.style;
        drawn.Draw(button, c.highlight, c.customize);
        const CPoint p = c.imageTopLeft;
        // Two opposite corners of the image must be red, and the pixels just left and right of it
        // must not. For the pressed case that means red at (4, 4) and (19, 18), and no red at
        // columns 3 and 20.
        EXPECT_EQ(drawn.canvas.Pixel(p.x, p.y), RGB(255, 0, 0)) << c.what;
        EXPECT_EQ(drawn.canvas.Pixel(p.x + 15, p.y + 14), RGB(255, 0, 0)) << c.what;
        EXPECT_NE(drawn.canvas.Pixel(p.x - 1, p.y + 7), RGB(255, 0, 0)) << c.what;
        EXPECT_NE(drawn.canvas.Pixel(p.x + 16, p.y + 7), RGB(255, 0, 0)) << c.what;
        // The corner pixel alone tells the states apart: highlight colour for a raised border,
        // shadow colour for a sunken one, untouched ground for none.
        EXPECT_EQ(drawn.canvas.Pixel(0, 0), c.topLeftBorder) << c.what;
    }
}

TEST(ToolbarButtonDraw, ImageIndexPicksItsCellOfTheStrip)
{
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    for (int image = 0; image < 4; ++image) {
        DrawnButton drawn;
        CDARAToolbarButton button(0, image);
        drawn.Draw(button, FALSE);
        // The image covers columns 3 to 18 and rows 3 to 17, so (10, 10) lies well inside it.
        EXPECT_EQ(drawn.canvas.Pixel(10, 10), colours[image]) << image;
    }
}

TEST(ToolbarButtonDraw, DisabledImageIsNotDrawnInItsOwnColour)
{
    DrawnButton drawn;
    CDARAToolbarButton button(0, 0);
    button.m_nStyle = DARA_TBBS_DISABLED;
    drawn.Draw(button, FALSE);
    EXPECT_NE(drawn.canvas.Pixel(10, 10), RGB(255, 0, 0)) << "greyed in the second pass";
}

TEST(ToolbarButtonDraw, CommandListRowWidthWithAndWithoutText)
{
    FontDC f;
    // Every row starts with the image column, even when the button has no image, so this is the
    // smallest width the cases below expect.
    const int column = CDARAToolBar::GetMenuImageSize().cx + 6;
    CDARAToolbarButton bare;
    bare.m_bText = TRUE;
    EXPECT_EQ(bare.DrawInCommandList(&f.dc, CRect(0, 0, 200, 22), FALSE), column);
    EXPECT_TRUE(bare.m_bText) << "the show-text flag is given back";
    CDARAToolbarButton named;
    named.m_strText = L"Save";
    EXPECT_EQ(named.DrawInCommandList(&f.dc, CRect(0, 0, 200, 22), TRUE), column + f.Extent(L"Save").cx);
    // A narrow row cuts the text's share to what fits.
    const int narrow = CDARAToolBar::GetMenuImageSize().cx + 10 + 5;
    EXPECT_EQ(named.DrawInCommandList(&f.dc, CRect(0, 0, narrow, 22), FALSE), column + 5);
}

TEST(ToolbarButtonDraw, CommandListRowDrawsTheCommandsImage)
{
    GetCommandImageMap().RemoveAll();
    // DrawInCommandList is given no strip, so the images come from the static one shared by the
    // toolbars. It is cleared again at the end so that later tests do not find these colours in
    // it.
    FillTestStrip(CDARAToolBar::s_images);
    DibCanvas canvas(200, 22, RGB(200, 200, 200));
    CDC dc;
    dc.Attach(canvas.Dc());
    CDARAToolbarButton blue(0, 2);
    blue.DrawInCommandList(&dc, CRect(0, 0, 200, 22), FALSE);
    // The standard strip's third image, at (3, 3) in the image column.
    EXPECT_EQ(canvas.Pixel(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(3 + 15, 3 + 14), RGB(0, 0, 255));
    dc.Detach();
    CDARAToolBar::s_images.Clear();
}

TEST(ToolbarButtonDraw, VerticalCaptionUnderlinesTheMnemonicAfterALiteralAmpersand)
{
    CDARAGlobals& g = DARAGlobals();
    // The cue setting is global, so it is saved here and put back at the end. Only EXPECT checks
    // stand in between, and those do not return early, so the restore is always reached.
    const BOOL cues = g.m_bShowKeyboardCues;
    g.m_bShowKeyboardCues = TRUE;
    DibCanvas canvas(23, 120, RGB(200, 200, 200));
    CDC dc;
    dc.Attach(canvas.Dc());
    CFont* old = dc.SelectObject(&g.m_fontRegular);
    // The doubled ampersand shows as one literal character and the single one marks the C, so the
    // caption reads "A&BC", the string measured below.
    CDARAToolbarButton button(0, -1, L"A&&B&C");
    button.m_bText = TRUE;
    const COLORREF ink = CDARAVisualManager::GetInstance()->GetToolbarButtonTextColor(&button, 0);
    button.OnDraw(&dc, CRect(0, 0, 23, 120), nullptr, FALSE, FALSE, FALSE, TRUE, TRUE);
    CSize extent(0, 0);
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), L"A&BC", 4, &extent);
    // The line runs down the column half a text height left of the centre,
    // where no glyph of the (unrotated) caption reaches.
    const int x = 23 / 2 - extent.cy / 2;
    EXPECT_GE(canvas.CountColor(CRect(x, 0, x + 1, 120), ink), 3) << "the C is underlined";
    dc.SelectObject(old);
    dc.Detach();
    g.m_bShowKeyboardCues = cues;
}

}  // namespace

// ---- the customize button's two marks ----

namespace {

// The black pixels of a band of the canvas, read as the shape of a mark.
struct Mark {
    // Points keep their canvas coordinates instead of being made relative to the band, so their
    // bounds can be compared directly with button rectangles.
    Mark(const DibCanvas& canvas, const CRect& band)
    {
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; ++x)
                if (canvas.Pixel(x, y) == RGB(0, 0, 0))
                    points.emplace_back(x, y);
    }
    bool Empty() const { return points.empty(); }
    // The seeds are reversed extremes, so the first point replaces all four sides. Right and
    // bottom are exclusive, which is why one is added. Without points the reversed seeds come
    // back, and the box means nothing.
    CRect Bounds() const
    {
        CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (const CPoint& p : points)
            box = CRect(std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x + 1),
                        std::max(box.bottom, p.y + 1));
        return box;
    }
    // Black pixels on one row (or column).
    int CountOn(bool row, int at) const
    {
        int n = 0;
        for (const CPoint& p : points)
            n += (row ? p.y : p.x) == at;
        return n;
    }
    // Separate runs of black along the row (or column) through the middle.
    int RunsAcrossMiddle(bool row) const
    {
        const CRect box = Bounds();
        // The box ends one past the last pixel, hence the minus one: rows 4 to 8 give top 4 and
        // bottom 9, and (4 + 9 - 1) / 2 = 6.
        const int at = row ? (box.top + box.bottom - 1) / 2 : (box.left + box.right - 1) / 2;
        std::vector<int> along;
        for (const CPoint& p : points)
            if ((row ? p.y : p.x) == at)
                along.push_back(row ? p.x : p.y);
        std::sort(along.begin(), along.end());
        int runs = 0;
        // A run starts at the first pixel and after every gap: 3, 4, 9, 10 counts as two. Testing
        // for index zero first also keeps the look at the previous entry inside the vector.
        for (size_t i = 0; i < along.size(); ++i)
            runs += i == 0 || along[i] != along[i - 1] + 1;
        return runs;
    }
    std::vector<CPoint> points;
};

// The arrow points down on a horizontal bar (its widest row on top) and
// left on a vertical one (its widest column at the right).
bool PointsAway(const Mark& arrow, bool horizontal)
{
    const CRect box = arrow.Bounds();
    return horizontal ? arrow.CountOn(true, box.top) > arrow.CountOn(true, box.bottom - 1)
                      : arrow.CountOn(false, box.right - 1) > arrow.CountOn(false, box.left);
}

}  // namespace

TEST(CustomizeButtonDraw, ArrowForTheCommandAndChevronForHiddenButtonsInTheirBands)
{
    // The customize buttons hold only a pointer to this button, so it is declared outside the loop
    // and outlives each of them.
    CDARAToolbarButton hiddenButton(ID_TEST_SAVE, -1, L"Save");
    // A band is one glyph with a margin on both sides. With a glyph of 9 and a margin of 2 it is
    // 13, so in a length of 40 the marks occupy 0 to 12 and 27 to 39, and 13 to 26 must stay
    // empty.
    const int band = 2 * CDARAVisualManager::GetInstance()->GetCustomizeButtonMargin() +
                     CDARAMenuGlyphs::GetGlyphSize().cy;
    const struct {
        const char* name;
        bool command, hidden, horizontal;
    } cases[] = {
        {"command, horizontal", true, false, true},  {"command, vertical", true, false, false},
        {"hidden, horizontal", false, true, true},   {"hidden, vertical", false, true, false},
        {"both, horizontal", true, true, true},      {"both, vertical", true, true, false},
        {"neither, horizontal", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CRect rect = c.horizontal ? CRect(0, 0, 16, 40) : CRect(0, 0, 40, 16);
        DibCanvas canvas(rect.Width(), rect.Height());
        CDC dc;
        dc.Attach(canvas.Dc());
        // Command 0 stands for a button without a command, which should show no arrow.
        CDARACustomizeButton button(c.command ? ID_TEST_NEW : 0, L"Customize");
        if (c.hidden)
            button.GetHiddenButtons().push_back(&hiddenButton);
        button.OnDraw(&dc, rect, nullptr, c.horizontal, FALSE, FALSE, FALSE);
        dc.Detach();
        // Horizontal: chevron band on top, arrow band at the bottom;
        // vertical: chevron band at the right, arrow band at the left.
        const CRect chevronBand = c.horizontal ? CRect(0, 0, 16, band) : CRect(40 - band, 0, 40, 16);
        const CRect arrowBand = c.horizontal ? CRect(0, 40 - band, 16, 40) : CRect(0, 0, band, 16);
        const Mark chevron(canvas, chevronBand), arrow(canvas, arrowBand);
        // Comparing with the flags checks absence as well as presence: a case without hidden
        // buttons fails if anything black appears in the chevron band.
        EXPECT_EQ(c.hidden, !chevron.Empty());
        EXPECT_EQ(c.command, !arrow.Empty());
        const CRect between = c.horizontal ? CRect(0, band, 16, 40 - band) : CRect(band, 0, 40 - band, 16);
        EXPECT_TRUE(Mark(canvas, between).Empty()) << "nothing outside the two bands";
        if (c.hidden) {
            // Two chevrons side by side: >> across a horizontal bar, stacked
            // down a vertical one.
            EXPECT_EQ(2, chevron.RunsAcrossMiddle(c.horizontal));
            EXPECT_EQ(1, chevron.RunsAcrossMiddle(!c.horizontal));
        }
        if (c.command) {
            EXPECT_TRUE(PointsAway(arrow, c.horizontal));
        }
    }
}

TEST(CustomizeButtonDraw, LargeIconsDoubleTheMarks)
{
    CDARAToolbarButton hiddenButton(ID_TEST_SAVE, -1, L"Save");
    CDARACustomizeButton button(ID_TEST_NEW, L"Customize");
    button.GetHiddenButtons().push_back(&hiddenButton);
    const CRect rect(0, 0, 30, 60);
    // The large icon flag is static, so it is changed only around the drawing and restored before
    // the height is returned. The same button and rectangle serve both calls, which leaves the
    // flag as the only difference.
    auto chevronHeight = [&](BOOL large) {
        const BOOL old = CDARAToolBar::s_bLargeIcons;
        CDARAToolBar::s_bLargeIcons = large;
        DibCanvas canvas(rect.Width(), rect.Height());
        CDC dc;
        dc.Attach(canvas.Dc());
        button.OnDraw(&dc, rect, nullptr, TRUE, FALSE, FALSE, FALSE);
        dc.Detach();
        CDARAToolBar::s_bLargeIcons = old;
        // Only the upper half is read. The button has a command too, and its arrow sits at the
        // bottom of the 60 rows, where it would otherwise stretch the bounds.
        return Mark(canvas, CRect(0, 0, 30, 30)).Bounds().Height();
    };
    const int small = chevronHeight(FALSE), large = chevronHeight(TRUE);
    ASSERT_GT(small, 0);
    // One pixel of slack is allowed for rounding: a mark 5 high must become at least 9 high.
    EXPECT_GE(large, 2 * small - 1);
}

TEST(CustomizeButtonDraw, TheButtonIsOneGlyphAndItsMarginsAcrossTheBarAndHoldsItsMarks)
{
    CDARAToolbarButton hiddenButton(ID_TEST_SAVE, -1, L"Save");
    const int glyph = CDARAMenuGlyphs::GetGlyphSize().cx;
    const int margins = 2 * CDARAVisualManager::GetInstance()->GetCustomizeButtonMargin();
    const struct {
        BOOL large, horizontal;
        // Large icons double the glyph but not the margins: a glyph of 9 with margins of 4 in
        // total gives 13, and 22 when large.
        int across;
    } cases[] = {{FALSE, TRUE, glyph + margins}, {FALSE, FALSE, glyph + margins},
                 {TRUE, TRUE, 2 * glyph + margins}, {TRUE, FALSE, 2 * glyph + margins}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "large " << c.large << " horizontal " << c.horizontal);
        const BOOL old = CDARAToolBar::s_bLargeIcons;
        CDARAToolBar::s_bLargeIcons = c.large;
        CDARACustomizeButton button(ID_TEST_NEW, L"Customize");
        button.GetHiddenButtons().push_back(&hiddenButton);
        // No DC is passed, as the size depends on the glyph and margins alone. The other dimension
        // is taken unchanged from the default, 60 high on a horizontal bar and 23 wide on a
        // vertical one.
        const CSize size = button.CalculateSize(nullptr, CSize(23, 60), c.horizontal);
        EXPECT_EQ(c.horizontal ? CSize(c.across, 60) : CSize(23, c.across), size);
        // Drawn at that size in the middle of a larger canvas: no mark
        // spills out of the button.
        const CRect rect(CPoint(10, 10), size);
        DibCanvas canvas(rect.right + 10, rect.bottom + 10);
        CDC dc;
        dc.Attach(canvas.Dc());
        button.OnDraw(&dc, rect, nullptr, c.horizontal, FALSE, FALSE, FALSE);
        dc.Detach();
        // The flag has to cover both the measuring and the drawing. It is restored before the
        // assertion below, which would leave the test at once and carry the changed flag into
        // later ones.
        CDARAToolBar::s_bLargeIcons = old;
        const Mark all(canvas, CRect(0, 0, canvas.Width(), canvas.Height()));
        ASSERT_FALSE(all.Empty());
        CRect meet;
        // The intersection equals the bounds exactly when the bounds lie wholly inside the button,
        // so one black pixel in the surrounding 10-pixel frame makes the comparison fail.
        meet.IntersectRect(all.Bounds(), rect);
        EXPECT_EQ(all.Bounds(), meet);
    }
}
