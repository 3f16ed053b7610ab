// The toolbar's image sets and sizes: a private bar's own images and button
// size (image + 6, scaled with the screen's DPI through the globals' scale),
// the strip each button is painted from (cold, hot, disabled, large) probed
// by pixel, the customization selection frame and insertion mark, and the
// stretch limit.
#include "ToolbarFixtures.h"
#include "toolbar_tests_res.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARACommandImageMap.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using uitest::DibCanvas;

// Loads test toolbar resources into bars under a frame window, then checks their layout rectangles
// and single pixels of an off-screen paint. The image strips, command images and large-icon sizes
// are static and shared by the bars, so the fixture clears them before and after each test. A test
// loads first, then lays the bar out, and only then reads item rectangles, because those
// rectangles supply the points it probes. Mouse moves are sent straight to the bar to make a
// button hot, so no real cursor is needed.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kColdNew = RGB(40, 80, 40);
const COLORREF kLargeNew = RGB(0, 200, 200);
const COLORREF kDisabledSave = RGB(132, 132, 152);
const COLORREF kColdSave = RGB(100, 60, 60);

// The bar painted into a memory DC of its client size.
std::unique_ptr<DibCanvas> Paint(CDARAToolBar& bar)
{
    CRect client;
    bar.GetClientRect(&client);
    // The canvas starts in a colour that none of the constants above use, so a pixel the bar never
    // painted cannot pass for an image colour.
    auto canvas = std::make_unique<DibCanvas>(client.Width(), client.Height(), RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas->Dc());
    bar.DoPaint(&dc);
    // The canvas goes on using its DC after this. Left attached, the DC would be deleted by the
    // CDC destructor.
    dc.Detach();
    return canvas;
}

// Holds one bar under a test frame, and puts back every static switch the tests change. The bar is
// created empty, and each test loads the images it needs.
class ToolBarImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The strips are static and may still hold images of an earlier test, which would upset
        // the image counts checked below.
        Reset();
        // The look is a shared object, so its fade switch is kept here and put back in TearDown.
        m_fade = CDARAVisualManager::GetInstance()->m_bFadeInactiveImages;
        CDARAVisualManager::GetInstance()->m_bFadeInactiveImages = FALSE;
        ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
    }
    // This also runs after a failed ASSERT has cut a test short, so it resets the switches whether
    // or not the test did so itself.
    void TearDown() override
    {
        CDARAToolBar::SwitchLargeIcons(FALSE);
        CDARAToolBar::s_bCustomizing = FALSE;
        CDARAToolBar::s_pCustomizeSelBar = nullptr;
        CDARAVisualManager::GetInstance()->m_bFadeInactiveImages = m_fade;
        // The scaling test can stop early at 1.5, and that scale would then carry over into the
        // next test.
        DARAGlobals().m_dblScale = 1.0;
        bar.DestroyWindow();
        Reset();
    }
    // Empties the eight shared strips together with the command tables that go with them, so that
    // images and commands start from nothing together.
    static void Reset()
    {
        for (CDARAImageStrip* strip :
             {&CDARAToolBar::s_images, &CDARAToolBar::s_coldImages, &CDARAToolBar::s_disabledImages,
              &CDARAToolBar::s_largeImages, &CDARAToolBar::s_largeColdImages, &CDARAToolBar::s_largeDisabledImages,
              &CDARAToolBar::s_menuImages, &CDARAToolBar::s_disabledMenuImages})
            strip->Clear();
        CDARAToolBar::s_commandImages.clear();
        GetCommandImageMap().RemoveAll();
    }
    // Lays the bar out in one row at the given inner width, with the border added on top. The
    // height comes from the bar's own layout, so call this again after a load or a change of icon
    // size; item rectangles read before it are out of date.
    void Place(int width)
    {
        const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
        bar.SetWindowPos(nullptr, 0, 0, width + bar.BorderSize(TRUE).cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        bar.AdjustLocations();
    }
    // The shared sets: hot (red, green, blue, yellow), cold, disabled, large.
    void LoadAllSets()
    {
        // The hot images come with the toolbar resource itself. Only the other three sets need ids
        // here.
        CDARAToolBarImageIds ids;
        ids.m_uiColdResID = IDB_TEST_COLD;
        ids.m_uiDisabledResID = IDB_TEST_DISABLED;
        ids.m_uiLargeHotResID = IDB_TEST_LARGE;
        ASSERT_TRUE(bar.LoadToolBarFromIds(IDR_TEST_TOOLBAR, ids));
        Place(300);
    }

    // The frame is declared before the bar, so the bar is destroyed first and its parent outlives
    // it.
    CTestFrame frame;
    CDARAToolBar bar;
    BOOL m_fade = FALSE;
};

// Each row loads a private bar at one scale. The button is (image + 6) times the scale, rounded:
// 16 x 15 gives 22 x 21 at 1.0, and at 1.5 it gives 33 x 31.5, which becomes 33 x 32. The image
// size itself is kept unscaled.
TEST_F(ToolBarImages, LoadedButtonsAreTheImagePlusSixScaledWithTheScreen)
{
    struct Case {
        double scale;
        UINT resource;
        UINT bitmap;
        CSize button;
        CSize image;
    };
    const Case cases[] = {
        {1.0, IDR_TEST_TOOLBAR, 0, CSize(22, 21), CSize(16, 15)},
        {1.5, IDR_TEST_TOOLBAR, 0, CSize(33, 32), CSize(16, 15)},
        {1.0, IDR_TEST_WIDE_TOOLBAR, IDB_TEST_LARGE, CSize(38, 36), CSize(32, 30)},
        {1.5, IDR_TEST_WIDE_TOOLBAR, IDB_TEST_LARGE, CSize(57, 54), CSize(32, 30)},
    };
    for (const Case& c : cases) {
        // The scale is set before the bar is created and loaded, because the own button size is
        // checked directly after the load.
        DARAGlobals().m_dblScale = c.scale;
        CDARAToolBar own;
        ASSERT_TRUE(own.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 102));
        // The fourth argument makes the bar private, so the sizes land in its own members. A
        // bitmap of 0 leaves the images to the toolbar resource.
        ASSERT_TRUE(own.LoadToolBar(c.resource, 0, 0, TRUE, 0, 0, c.bitmap)) << c.scale;
        EXPECT_EQ(own.m_sizeOwnButton, c.button) << c.scale << " " << c.resource;
        EXPECT_EQ(own.m_sizeOwnImage, c.image) << c.scale << " " << c.resource;
        // A private bar answers with its own button size, not with the shared one.
        EXPECT_EQ(own.GetButtonSize(), c.button);
        // Laid out at that size.
        own.SetWindowPos(nullptr, 0, 0, 400, own.CalcFixedLayout(FALSE, TRUE).cy, SWP_NOZORDER | SWP_NOACTIVATE);
        own.AdjustLocations();
        EXPECT_EQ(ItemRect(own, 0).Width(), c.button.cx) << c.scale;
        EXPECT_GE(ItemRect(own, 0).Height(), c.button.cy) << "at least the text height";
        // Loading never changes the shared sizes.
        EXPECT_EQ(CDARAToolBar::s_sizeButton, CSize(23, 22));
        // The shared sizes are static, so a change made by one row would also show up in the rows
        // after it.
        EXPECT_EQ(CDARAToolBar::s_sizeImage, CSize(16, 15));
    }
    DARAGlobals().m_dblScale = 1.5;
    // 16 x 1.5 is 24, and 15 x 1.5 is 22.5, which rounds up to 23. No bar is loaded between the
    // two checks, so the size follows the scale at the time of the call.
    EXPECT_EQ(CDARAToolBar::GetMenuImageSize(), CSize(24, 23)) << "16 x 15 scaled, rounded";
    DARAGlobals().m_dblScale = 1.0;
    EXPECT_EQ(CDARAToolBar::GetMenuImageSize(), CSize(16, 15));
}

TEST_F(ToolBarImages, PrivateBarKeepsItsImagesAndCommandsToItself)
{
    ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR, IDB_TEST_COLD, 0, TRUE));
    EXPECT_TRUE(bar.m_bPrivate);
    // The toolbar has five entries, but one is a separator without an image, which leaves four
    // images.
    EXPECT_EQ(bar.m_ownImages.GetCount(), 4);
    EXPECT_EQ(bar.m_ownColdImages.GetCount(), 4);
    EXPECT_EQ(CDARAToolBar::s_images.GetCount(), 0) << "the shared strip stays empty";
    EXPECT_TRUE(CDARAToolBar::s_commandImages.empty()) << "no shared command images";
    ASSERT_EQ(bar.GetCount(), 5);
    EXPECT_TRUE(bar.GetButton(0)->IsLocked());
    // Painted from its own sets: cold until hot.
    Place(300);
    const CPoint p = ItemRect(bar, 0).CenterPoint();
    // This must be painted before the mouse move below, since that move makes the button hot and
    // changes the strip it is drawn from.
    EXPECT_EQ(Paint(bar)->Pixel(p.x, p.y), kColdNew);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(Paint(bar)->Pixel(p.x, p.y), kRed);
    // A private bar takes no part in customizing: no drop.
    CDARAToolBar::s_bCustomizing = TRUE;
    DataObject data;
    // Customizing is switched on first so that the refusal comes from the bar being private. An
    // ordinary bar answers the same kind of drag with DROPEFFECT_MOVE, as the insertion mark test
    // shows.
    EXPECT_EQ(bar.OnDragOver(&data.object, 0, ItemRect(bar, 1).CenterPoint()), DROPEFFECT_NONE);
}

TEST_F(ToolBarImages, EachButtonIsPaintedFromTheStripOfItsState)
{
    LoadAllSets();
    const CPoint newCentre = ItemRect(bar, 0).CenterPoint();
    // Index 2 is the separator, so Save is the button at index 3.
    const CPoint saveCentre = ItemRect(bar, 3).CenterPoint();
    {
        auto canvas = Paint(bar);
        EXPECT_EQ(canvas->Pixel(newCentre.x, newCentre.y), kColdNew) << "not hot: cold";
    }
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(newCentre.x, newCentre.y));
    ASSERT_EQ(bar.GetHotIndex(), 0);
    EXPECT_EQ(Paint(bar)->Pixel(newCentre.x, newCentre.y), kRed) << "hot: the default set";
    // The disabled bit is added to the present style, so the button keeps its other style bits.
    bar.SetButtonStyle(3, bar.GetButtonStyle(3) | DARA_TBBS_DISABLED);
    EXPECT_EQ(Paint(bar)->Pixel(saveCentre.x, saveCentre.y), kDisabledSave) << "disabled: its own set, not greyed";
    // Customizing draws no button disabled: it comes from the cold set
    // like every button that is not hot.
    CDARAToolBar::s_bCustomizing = TRUE;
    {
        auto canvas = Paint(bar);
        // The disabled bit is still set on Save here. Only the customizing switch has changed
        // since the paint before.
        EXPECT_EQ(canvas->Pixel(saveCentre.x, saveCentre.y), kColdSave);
    }
    CDARAToolBar::s_bCustomizing = FALSE;

    // Large icons: buttons of the scaled size and images of their own set.
    CDARAToolBar::SwitchLargeIcons(TRUE);
    // The large sizes are twice the shared ones: 23 x 22 becomes 46 x 44, and 16 x 15 becomes 32 x
    // 30.
    EXPECT_EQ(CDARAToolBar::s_sizeButtonNow, CSize(46, 44));
    EXPECT_EQ(CDARAToolBar::s_sizeImageNow, CSize(32, 30));
    // The switch changes the size of the buttons, so the bar is laid out again before any
    // rectangle is read.
    Place(400);
    const CRect large = ItemRect(bar, 0);
    EXPECT_EQ(large.Size(), CSize(46, 44));
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(large.CenterPoint().x, large.CenterPoint().y));
    auto canvas = Paint(bar);
    const CPoint c = large.CenterPoint();
    EXPECT_EQ(canvas->Pixel(c.x, c.y), kLargeNew);
    // A 32 x 30 image reaches 16 and 15 pixels from the centre, so an offset of 14 and 13 is still
    // inside it. A 16 x 15 image would end about 8 pixels out.
    EXPECT_EQ(canvas->Pixel(c.x - 14, c.y - 13), kLargeNew) << "32 x 30, not a small image";
    EXPECT_EQ(canvas->Pixel(c.x + 14, c.y + 13), kLargeNew);
    // Red is the colour of New in the small hot set, so one red pixel would mean that the small
    // image was drawn as well.
    EXPECT_EQ(canvas->CountColor(large, kRed), 0) << "no small image drawn";
}

TEST_F(ToolBarImages, BarThatIgnoresLargeIconsKeepsItsSmallButtons)
{
    ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR));
    // With this option off the bar keeps the small size even while large icons are on for the
    // other bars.
    bar.SetBooleanOption(FALSE);
    CDARAToolBar::SwitchLargeIcons(TRUE);
    Place(300);
    EXPECT_EQ(ItemRect(bar, 0).Size(), CSize(23, 22));
    // The option is changed while large icons are off, and they are then switched on again, so the
    // second half starts from the same state as the first.
    CDARAToolBar::SwitchLargeIcons(FALSE);
    bar.SetBooleanOption(TRUE);
    CDARAToolBar::SwitchLargeIcons(TRUE);
    Place(300);
    EXPECT_EQ(ItemRect(bar, 0).Size(), CSize(46, 44));
}

TEST_F(ToolBarImages, CustomizingDrawsTheSelectionFrameAndTheInsertionMark)
{
    ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR));
    Place(300);
    const COLORREF ink = DARAGlobals().m_clrButtonText;
    CDARAToolBar::s_bCustomizing = TRUE;
    CDARAToolBar::s_pCustomizeSelBar = &bar;
    // The frame needs all three settings: customizing on, this bar named as the holder of the
    // selection, and the index of the button.
    bar.m_nCustomizeSelIndex = 0;
    const CRect selected = ItemRect(bar, 0);
    {
        auto canvas = Paint(bar);
        const CPoint mid = selected.CenterPoint();
        EXPECT_EQ(canvas->Pixel(selected.left, mid.y), ink);
        EXPECT_EQ(canvas->Pixel(selected.left + 1, mid.y), ink) << "two pixels wide";
        EXPECT_EQ(canvas->Pixel(mid.x, selected.top + 1), ink);
        // The right and bottom edges of a rectangle lie just outside it, so right - 1 and right -
        // 2 are the two frame columns, and bottom - 1 is the last row.
        EXPECT_EQ(canvas->Pixel(selected.right - 2, mid.y), ink);
        EXPECT_EQ(canvas->Pixel(mid.x, selected.bottom - 1), ink);
        EXPECT_EQ(canvas->Pixel(mid.x, mid.y), kRed) << "the image inside";
        // Another bar holding the selection: no frame here.
        CDARAToolBar::s_pCustomizeSelBar = nullptr;
        // The index still points at button 0, so it is the missing bar alone that takes the frame
        // away.
        EXPECT_NE(Paint(bar)->Pixel(selected.left + 1, mid.y), ink);
    }
    // A drag over the left half of Open: the mark is an I-beam 6 pixels
    // wide centred on Open's left edge.
    bar.m_nCustomizeSelIndex = -1;
    DataObject data;
    const CRect open = ItemRect(bar, 1);
    // Three pixels in from the left edge of a 23 pixel button is well inside its left half, so the
    // drop position is before Open, index 1.
    EXPECT_EQ(bar.OnDragOver(&data.object, 0, CPoint(open.left + 3, open.CenterPoint().y)), DROPEFFECT_MOVE);
    EXPECT_EQ(bar.GetDragIndex(), 1);
    const CRect mark = bar.GetInsertMarkRect();
    EXPECT_EQ(mark, CRect(open.left - 3, open.top, open.left + 3, open.bottom));
    auto canvas = Paint(bar);
    const int midY = mark.CenterPoint().y;
    // The mark is 6 pixels wide and its beam fills columns 2 and 3, the two that meet at Open's
    // left edge. The serifs are two rows high and spread to the outer columns, which stay empty at
    // mid height.
    EXPECT_EQ(canvas->Pixel(mark.left + 2, midY), ink) << "the beam";
    EXPECT_EQ(canvas->Pixel(mark.left + 3, midY), ink);
    EXPECT_EQ(canvas->Pixel(mark.left, mark.top), ink) << "top serif";
    EXPECT_EQ(canvas->Pixel(mark.right - 2, mark.top + 1), ink);
    EXPECT_EQ(canvas->Pixel(mark.left + 1, mark.bottom - 2), ink) << "bottom serif";
    EXPECT_NE(canvas->Pixel(mark.left, midY), ink) << "not a filled block";
    EXPECT_NE(canvas->Pixel(mark.right - 1, midY), ink);
    bar.OnDragLeave();
    EXPECT_NE(Paint(bar)->Pixel(mark.left + 2, midY), ink) << "gone with the drag";
}

// The look's fade switch reaches the strips' preparation only: while the
// bar paints, its buttons see it off and draw their images unfaded, and the
// look gets its switch back afterwards.
TEST_F(ToolBarImages, ButtonsPaintUnfadedAndTheLookKeepsItsFadeSwitch)
{
    ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR));
    Place(300);
    CDARAToolBar::s_images.SetFadeDeepImages(TRUE);
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    look->m_bFadeInactiveImages = TRUE;
    const CPoint p = ItemRect(bar, 0).CenterPoint();
    // The button must not be hot, or the red below would prove nothing about fading.
    ASSERT_NE(bar.GetHotIndex(), 0);
    // No cold set is loaded here, so a button that is not hot is drawn from the default strip,
    // where New is red.
    EXPECT_EQ(Paint(bar)->Pixel(p.x, p.y), kRed) << "not hot, drawn unfaded";
    EXPECT_TRUE(look->m_bFadeInactiveImages) << "the switch is back after the paint";
    // The strip is shared, so its fade setting is put back for the tests that follow.
    CDARAToolBar::s_images.SetFadeDeepImages(FALSE);
}

TEST_F(ToolBarImages, StretchedBarEndsAtItsLimit)
{
    ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR));
    CRect client;
    frame.GetClientRect(&client);
    // The parent has to be wider than the first limit, or 150 would not be what holds the bar
    // back.
    ASSERT_GT(client.Width(), 200);
    // The width becomes the smaller of the parent's client width and the limit: 150 here, and the
    // full client width once the limit is 1000.
    bar.m_nStretchLimit = 150;
    bar.AdjustLayout();
    CRect window;
    bar.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 150);
    bar.m_nStretchLimit = 1000;
    // The bar is sized anew when its thickness is not its buttons'.
    bar.SetWindowPos(nullptr, 0, 0, window.Width(), 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    bar.AdjustLayout();
    bar.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), client.Width()) << "the parent's width below the limit";
}

}  // namespace
