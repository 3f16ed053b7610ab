// The progress bar and the slider: sizes, the chunk and the thumb at fixed
// sizes, points to values, the mouse, auto-repeat and keys, and two sliders
// of one command that keep one value with one command sent.
#include "RibbonFixtures.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonDescBuilder.h"
#include "officeui/ribbon/DARARibbonSlider.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

namespace slidertest {

using ribbontest::MeasureDC;

// Sets the global display scale for one scope and puts back the value it found, also when an
// ASSERT leaves the test early. Without that, later tests would measure at the changed scale.
// Guards can nest, since the inner one restores the outer one's scale.
class ScaleGuard {
public:
    // The initialiser list saves the old scale before the body overwrites it.
    explicit ScaleGuard(double scale) : m_old(DARAGlobals().m_dblScale) { DARAGlobals().m_dblScale = scale; }
    ~ScaleGuard() { DARAGlobals().m_dblScale = m_old; }

private:
    double m_old;
};

TEST(RibbonProgressBar, PositionChunkAndSize)
{
    CDARARibbonProgressBar bar(5, 100, 22);
    // Positions outside the range are clamped, not refused: 150 becomes 100 and -3 becomes 0 in
    // the initial range of 0 to 100.
    bar.SetPos(150, FALSE);
    EXPECT_EQ(bar.GetPos(), 100);
    bar.SetPos(-3, FALSE);
    EXPECT_EQ(bar.GetPos(), 0);

    struct Case {
        int pos;
        // The filled part is measured on the full bar and then shrunk by 1 on each side. At 50 the
        // right edge is 5 + 100 * 50 / 100 = 55, less 1 gives 54. At 0 the shrinking turns the
        // rectangle inside out, with left 6 and right 4, and the comparison expects exactly that.
        CRect chunk;
    } cases[] = {{0, CRect(6, 6, 4, 16)}, {50, CRect(6, 6, 54, 16)}, {100, CRect(6, 6, 104, 16)}};
    // The element is larger than the bar by 5 on each side, so 110 x 22 leaves a bar from (5, 5)
    // to (105, 17).
    bar.m_rect = CRect(0, 0, 110, 22);
    for (const Case& c : cases) {
        bar.SetPos(c.pos, FALSE);
        CRect rectBar, chunk;
        ASSERT_TRUE(bar.GetBarRects(rectBar, chunk));
        EXPECT_EQ(rectBar, CRect(5, 5, 105, 17));
        EXPECT_EQ(chunk, c.chunk) << c.pos;
    }
    // A range without span has no fraction to show, so GetBarRects returns FALSE. The minimum of
    // 10 set here is also what the copy is checked for at the end.
    bar.SetRange(10, 10);
    CRect rectBar, chunk;
    EXPECT_FALSE(bar.GetBarRects(rectBar, chunk));

    MeasureDC dc;
    EXPECT_EQ(bar.GetRegularSize(dc.Get()), CSize(100, 22));
    {
        ScaleGuard scale(1.5);  // 22 -> 33 on the display; the bar takes half: 28
        // Only the height follows the scale; the width stays at 100. Half of the increase of 11 is
        // 5.5, and 27.5 is rounded up to 28.
        EXPECT_EQ(bar.GetRegularSize(dc.Get()), CSize(100, 28));
    }
    CDARARibbonProgressBar copy;
    bar.SetInfiniteMode(TRUE);
    // The copy starts as a default bar, so the range, the mode and the width checked below can
    // only have come from CopyFrom.
    copy.CopyFrom(bar);
    EXPECT_TRUE(copy.IsInfiniteMode());
    EXPECT_EQ(copy.GetRangeMin(), 10);
    EXPECT_EQ(copy.m_nWidth, 100);
}

// Records what the look is asked to draw of a progress bar.
class BarLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(BarLook)
public:
    // The state has to be read during this call: the bar changes it just for the drawing of a
    // sample, and afterwards the old values are back.
    void OnDrawProgressBar(CDC*, CObject* pProgress, CRect, CRect rectChunk, BOOL bInfiniteMode) override
    {
        // The cast is unchecked, so this look may only be asked to draw a CDARARibbonProgressBar.
        auto* bar = static_cast<CDARARibbonProgressBar*>(pProgress);
        s_pos = bar->GetPos();
        s_disabled = bar->IsDisabled();
        s_chunk = rectChunk;
        s_infinite = bInfiniteMode;
    }
    // The results are static because the test names the look by its runtime class and holds no
    // object to ask.
    static int s_pos;
    static BOOL s_disabled, s_infinite;
    static CRect s_chunk;
};
IMPLEMENT_DYNCREATE(BarLook, CDARAVisualManager)
int BarLook::s_pos = -1;
// These start values differ from what the test expects, so a drawing call that never comes makes
// it fail instead of passing on defaults.
BOOL BarLook::s_disabled = TRUE, BarLook::s_infinite = TRUE;
CRect BarLook::s_chunk;

TEST(RibbonProgressBar, ListSampleIsAnEmptyEnabledBar)
{
    LookRestorer look(RUNTIME_CLASS(BarLook));
    CDARARibbonProgressBar bar(5, 100, 22);
    // The minimum is 20 and not 0, so that a sample drawn at the minimum can be told from one
    // drawn at zero. The position of 60 differs from both.
    bar.SetRange(20, 80);
    bar.SetPos(60, FALSE);
    bar.SetInfiniteMode(TRUE);
    bar.m_bIsDisabled = TRUE;
    MeasureDC dc;
    // The bar puts itself at its minimum, enabled and not infinite, for the length of this call,
    // and then restores its own state.
    bar.OnDrawOnList(dc.Get(), L"Progress", 20, CRect(0, 0, 200, 20), FALSE, FALSE);
    // A sample in the commands list: no chunk, never disabled or endless,
    // and the look sees the bar at its minimum.
    EXPECT_EQ(BarLook::s_pos, 20);
    EXPECT_FALSE(BarLook::s_disabled);
    EXPECT_FALSE(BarLook::s_infinite);
    EXPECT_EQ(BarLook::s_chunk.Width(), 0);
    // The bar itself is as it was.
    EXPECT_EQ(bar.GetPos(), 60);
    EXPECT_TRUE(bar.IsDisabled());
}

// A horizontal slider of width 100 laid out at (0, 0): the channel runs
// from 5 to 95.
void LayOut(CDARARibbonSlider& slider, CDC* pDC, CPoint origin = CPoint(0, 0))
{
    // The size depends on the style, the zoom buttons and the scale, so these must be set before
    // LayOut is called.
    const CSize size = slider.GetRegularSize(pDC);
    slider.m_rect = CRect(origin, size);
    // This works out the channel, the thumb and the zoom button rectangles from m_rect, which
    // therefore has to be set first.
    slider.OnAfterChangeRect(pDC);
}

TEST(RibbonSlider, SizesAndLayout)
{
    MeasureDC dc;
    CDARARibbonSlider slider(7, 100);
    EXPECT_EQ(slider.GetRegularSize(dc.Get()), CSize(100, 18));
    slider.SetZoomButtons();
    // The zoom buttons are added outside the given width: two squares of 18 make 100 + 36 = 136.
    EXPECT_EQ(slider.GetRegularSize(dc.Get()), CSize(136, 18));
    LayOut(slider, dc.Get());
    EXPECT_EQ(slider.m_rectZoomOut, CRect(0, 0, 18, 18));
    EXPECT_EQ(slider.m_rectZoomIn, CRect(118, 0, 136, 18));
    // The channel keeps 5 from the zoom buttons, as it does from the edges without them: 18 + 5 =
    // 23 on the left and 118 - 5 = 113 on the right.
    EXPECT_EQ(slider.m_rectChannel, CRect(23, 0, 113, 18));

    CDARARibbonSlider vertical(8, 80, TBS_VERT);
    EXPECT_TRUE(vertical.IsWholeRowHeight());
    // For a vertical slider the given number is the height. The width is the same number, but at
    // least 18: 80 gives 80 x 80, and 10 gives 18 x 10 below.
    EXPECT_EQ(vertical.GetRegularSize(dc.Get()), CSize(80, 80));
    CDARARibbonSlider narrow(8, 10, TBS_VERT);
    EXPECT_EQ(narrow.GetRegularSize(dc.Get()), CSize(18, 10));
    // On the quick access toolbar a vertical slider lies down, 50 wide.
    narrow.m_bQuickAccessMode = TRUE;
    // The style still says vertical, but quick access mode overrides it, and the given width of 10
    // is not used either.
    EXPECT_FALSE(narrow.IsVert());
    EXPECT_EQ(narrow.GetRegularSize(dc.Get()), CSize(50, 18));
    {
        ScaleGuard scale(2.0);  // half of the increase: 1.5
        // The height grows from 18 to 27, while the width of 100 is not scaled.
        EXPECT_EQ(CDARARibbonSlider(9, 100).GetRegularSize(dc.Get()), CSize(100, 27));
    }
}

TEST(RibbonSlider, ThumbAndPointsAlongTheChannel)
{
    MeasureDC dc;
    CDARARibbonSlider slider(7, 100);
    // An origin away from (0, 0) shows that the channel and the thumb are placed relative to
    // m_rect and not to the window.
    LayOut(slider, dc.Get(), CPoint(20, 4));
    ASSERT_EQ(slider.m_rectChannel, CRect(25, 4, 115, 22));
    struct Case {
        int pos;
        int thumbLeft;
    } thumbs[] = {{0, 20}, {50, 65}, {100, 110}, {33, 50}};
    // The thumb is 10 wide and centred on the position's point in the 90 wide channel. At 50 the
    // centre is 25 + 45 = 70, so left is 65. At 33 the offset is 29.7, rounded to 30, so the
    // centre is 55 and left is 50; cutting off the fraction would give 49.
    for (const Case& c : thumbs) {
        slider.SetPos(c.pos, FALSE);
        EXPECT_EQ(slider.m_rectThumb, CRect(c.thumbLeft, 4, c.thumbLeft + 10, 22)) << c.pos;
    }
    struct Point {
        int x;
        int value;
    } points[] = {{25, 0}, {70, 50}, {115, 100}, {24, -1}, {200, 194}, {0, -27}};
    // The value is (x - 25) * 100 / 90 with the fraction dropped toward zero: 200 gives 194.4 and
    // so 194, and 0 gives -27.8 and so -27. Points outside the channel are not clamped here.
    for (const Point& p : points)
        EXPECT_EQ(slider.GetPosFromPoint(CPoint(p.x, 10)), p.value) << p.x;
    // SetPos does the clamping that GetPosFromPoint leaves out, so 194 ends as 100.
    slider.SetPos(slider.GetPosFromPoint(CPoint(200, 10)), FALSE);
    EXPECT_EQ(slider.GetPos(), 100);

    // Vertical: the minimum at the bottom.
    CDARARibbonSlider vertical(8, 100, TBS_VERT);
    // The rectangle is set by hand because the slider's own size would be 100 wide; 40 shows the
    // thumb centred across, (40 - 18) / 2 = 11.
    vertical.m_rect = CRect(0, 0, 40, 100);
    vertical.OnAfterChangeRect(dc.Get());
    ASSERT_EQ(vertical.m_rectChannel, CRect(0, 5, 40, 95));
    vertical.SetPos(0, FALSE);
    // The minimum's point is the channel's bottom, 95, so the thumb of height 10 reaches from 90
    // to 100. The maximum's point is the top, 5.
    EXPECT_EQ(vertical.m_rectThumb, CRect(11, 90, 29, 100));
    vertical.SetPos(100, FALSE);
    EXPECT_EQ(vertical.m_rectThumb, CRect(11, 0, 29, 10));
    EXPECT_EQ(vertical.GetPosFromPoint(CPoint(20, 50)), 50);

    CDARARibbonSlider empty(9, 100);
    // With equal limits there is no span to divide by: the thumb is empty and a point gives the
    // minimum.
    empty.SetRange(5, 5);
    LayOut(empty, dc.Get());
    EXPECT_TRUE(empty.m_rectThumb.IsRectEmpty());
    EXPECT_EQ(empty.GetPosFromPoint(CPoint(50, 5)), 5);
}

TEST(RibbonSlider, Keys)
{
    // Each row gives the slider's style, the key and the start, then whether the key is taken and
    // the position after it. Arrows move by 1 and the page keys by 10. A key at the limit is still
    // taken, though nothing moves, while arrows across the slider's direction and Enter are left
    // to others.
    struct Case {
        DWORD style;
        UINT key;
        int from;
        BOOL handled;
        int to;
    } cases[] = {
        {0, VK_RIGHT, 50, TRUE, 51},   {0, VK_LEFT, 50, TRUE, 49},      {0, VK_UP, 50, FALSE, 50},
        {0, VK_DOWN, 50, FALSE, 50},   {0, VK_PRIOR, 50, TRUE, 40},     {0, VK_NEXT, 95, TRUE, 100},
        {0, VK_HOME, 50, TRUE, 0},     {0, VK_END, 50, TRUE, 100},      {0, VK_RIGHT, 100, TRUE, 100},
        {TBS_VERT, VK_LEFT, 50, FALSE, 50}, {TBS_VERT, VK_UP, 50, TRUE, 49}, {TBS_VERT, VK_DOWN, 50, TRUE, 51},
        {0, VK_RETURN, 50, FALSE, 50},
    };
    MeasureDC dc;
    for (const Case& c : cases) {
        // A new slider for each row keeps one key's result from being the next row's start.
        CDARARibbonSlider slider(7, 100, c.style);
        LayOut(slider, dc.Get());
        slider.SetPos(c.from, FALSE);
        EXPECT_EQ(slider.OnProcessKey(c.key), c.handled) << c.key << " style " << c.style;
        EXPECT_EQ(slider.GetPos(), c.to) << c.key << " style " << c.style;
    }
}

// Two sliders of command 300 in different panels and one of command 301, on the bar and frame of
// the base fixture. The panels get the elements; the members here are plain pointers for the tests
// and are not deleted by the fixture.
class RibbonSliderFrameTest : public ribbontest::RibbonFrameTest {
protected:
    void SetUp() override
    {
        // The base must go first, as it provides the bar and the frame used below.
        RibbonFrameTest::SetUp();
        CDARARibbonCategory* category = bar->AddCategory(L"View", 0, 0);
        CDARARibbonPanel* panel = category->AddPanel(L"Zoom");
        first = new CDARARibbonSlider(300, 100);
        // This comes before LayOut, which would otherwise leave no room for the zoom buttons.
        first->SetZoomButtons();
        panel->Add(first);
        second = new CDARARibbonSlider(300, 60);
        category->AddPanel(L"Again")->Add(second);
        other = new CDARARibbonSlider(301, 60);
        panel->Add(other);
        MeasureDC dc;
        LayOut(*first, dc.Get(), CPoint(10, 10));
        LayOut(*second, dc.Get(), CPoint(10, 40));
        // Commands sent while the ribbon was put together must not count in the tests.
        frame->m_commands.clear();
    }
    CDARARibbonSlider* first = nullptr;
    CDARARibbonSlider* second = nullptr;
    CDARARibbonSlider* other = nullptr;
};

TEST_F(RibbonSliderFrameTest, SameCommandSlidersMirrorWithOneCommand)
{
    first->SetPos(30, FALSE);
    EXPECT_EQ(second->GetPos(), 30);
    // The command ID decides which sliders follow: 301 stays at its start, although it shares a
    // panel with the first.
    EXPECT_EQ(other->GetPos(), 0);
    EXPECT_TRUE(frame->m_commands.empty());  // SetPos alone sends nothing

    // The key goes to the second slider, so the mirroring is seen to work in both directions.
    EXPECT_TRUE(second->OnProcessKey(VK_RIGHT));
    EXPECT_EQ(first->GetPos(), 31);
    // Two sliders changed, but only the one that took the key reports it.
    ASSERT_EQ(frame->m_commands.size(), 1u);
    EXPECT_EQ(frame->m_commands[0], 300u);
}

TEST_F(RibbonSliderFrameTest, ZoomButtonRepeatsAndChannelClickJumps)
{
    first->SetPos(70, FALSE);
    const CPoint zoomIn = first->m_rectZoomIn.CenterPoint();
    // The handlers are called directly here, so the test itself sets the flags for a pressed and
    // highlighted element.
    first->m_bIsPressed = first->m_bIsHighlighted = TRUE;
    first->OnMouseMove(zoomIn);
    first->OnLButtonDown(zoomIn);
    int delay = 0;
    EXPECT_TRUE(first->IsAutoRepeatMode(delay));
    // Each repeat adds 10: two take 70 to 90, the third reaches 100 and the fourth stays there.
    // The fourth still returns TRUE.
    EXPECT_TRUE(first->OnAutoRepeat());
    EXPECT_TRUE(first->OnAutoRepeat());
    EXPECT_EQ(first->GetPos(), 90);
    EXPECT_TRUE(first->OnAutoRepeat());
    EXPECT_TRUE(first->OnAutoRepeat());
    EXPECT_EQ(first->GetPos(), 100);
    EXPECT_EQ(frame->m_commands.size(), 4u);
    first->OnLButtonUp(zoomIn);
    EXPECT_EQ(first->GetPos(), 100);

    // A click on the channel far from the thumb jumps there on release.
    frame->m_commands.clear();
    // A quarter along the channel is 22 of its 90, which gives 24 from 22 * 100 / 90, well away
    // from the thumb at 100.
    const CPoint onChannel(first->m_rectChannel.left + first->m_rectChannel.Width() / 4, first->m_rect.CenterPoint().y);
    first->OnMouseMove(onChannel);
    first->OnLButtonDown(onChannel);
    EXPECT_FALSE(first->IsAutoRepeatMode(delay));
    // The press alone does not move the thumb; the new position and its single command come with
    // the release.
    EXPECT_EQ(first->GetPos(), 100);
    first->OnLButtonUp(onChannel);
    EXPECT_EQ(first->GetPos(), first->GetPosFromPoint(onChannel));
    EXPECT_LT(first->GetPos(), 30);
    EXPECT_EQ(second->GetPos(), first->GetPos());
    EXPECT_EQ(frame->m_commands.size(), 1u);

    // Released somewhere else than pressed: nothing.
    const CPoint zoomOut = first->m_rectZoomOut.CenterPoint();
    first->OnMouseMove(zoomOut);
    first->OnLButtonDown(zoomOut);
    first->OnMouseMove(zoomIn);
    first->OnLButtonUp(zoomIn);
    // The one command is still that of the channel click, so this press and release added none.
    EXPECT_EQ(frame->m_commands.size(), 1u);

    // A disabled slider ignores the mouse and the repeat.
    first->m_bIsDisabled = TRUE;
    first->OnLButtonDown(zoomIn);
    // FALSE tells the caller that the repeat did nothing, unlike the repeat at the maximum, which
    // returns TRUE.
    EXPECT_FALSE(first->OnAutoRepeat());
}

TEST(RibbonSlider, BuiltFromDescriptions)
{
    CDARARibbonDescription description;
    // The style value 2 is TBS_VERT, and the position of 99 lies outside the range of 10 to 20 on
    // purpose.
    ASSERT_TRUE(description.Read(
        L"<HEADER></HEADER><RIBBON_BAR><CATEGORIES><CATEGORY><ELEMENT_NAME>Category</ELEMENT_NAME>"
        L"<PANELS><PANEL><ELEMENT_NAME>Panel</ELEMENT_NAME><ELEMENTS>"
        L"<ELEMENT><ELEMENT_NAME>Slider</ELEMENT_NAME><ID><VALUE>40</VALUE></ID><STYLE>2</STYLE><WIDTH>70</WIDTH>"
        L"<MIN>10</MIN><MAX>20</MAX><POS>99</POS><ZOOM_BUTTONS>TRUE</ZOOM_BUTTONS></ELEMENT>"
        L"<ELEMENT><ELEMENT_NAME>Progress</ELEMENT_NAME><ID><VALUE>41</VALUE></ID><WIDTH>120</WIDTH>"
        L"<HEIGHT>15</HEIGHT><POS>40</POS><INFINITE>TRUE</INFINITE></ELEMENT>"
        L"</ELEMENTS></PANEL></PANELS></CATEGORY></CATEGORIES></RIBBON_BAR>"));
    CDARARibbonBar bar;
    CDARARibbonDescBuilder(description).BuildRibbonBar(bar);
    CDARARibbonPanel* panel = bar.GetCategory(0)->GetPanel(0);
    ASSERT_EQ(panel->GetCount(), 2);
    // The cast checks that the element's name led to the right class; the ASSERT after it stops
    // the test before a null pointer is used.
    auto* slider = dynamic_cast<CDARARibbonSlider*>(panel->GetElement(0));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->m_nID, 40u);
    EXPECT_TRUE(slider->IsVert());
    EXPECT_EQ(slider->m_nWidth, 70);
    EXPECT_TRUE(slider->m_bZoomButtons);
    EXPECT_EQ(slider->GetRangeMin(), 10);
    // The position of 99 from the description is clamped to the maximum, 20.
    EXPECT_EQ(slider->GetPos(), 20);
    auto* progress = dynamic_cast<CDARARibbonProgressBar*>(panel->GetElement(1));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->m_nHeight, 15);
    EXPECT_EQ(progress->GetPos(), 40);
    EXPECT_TRUE(progress->IsInfiniteMode());
}

}  // namespace slidertest
