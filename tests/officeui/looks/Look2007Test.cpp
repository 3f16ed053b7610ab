// The 2007 look: style selection and resource names, reading the test
// style (description and skins built with the tests), its fallback to the
// 2003 look, the bitmap cache, context colours, the caption title split and
// the frames' active-state map.
#include "officeui/controls/DARAToolTipParams.h"
#include "officeui/docking/DARAControlBar.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "Look2007WithStyle.h"
#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

#include <cstring>

using uitest::DibCanvas;

namespace {

// Each test starts with no style chosen and leaves none behind. The
// application's look is made first: reading a style tints the menu glyphs,
// which makes that look on first use, and making it reloads the system
// colours over the ones the style has just set.
struct Look2007 : ::testing::Test {
    // The order matters: the look is made, then the style resources are released, and the system
    // colours are loaded last, so no colour from an earlier style or from making the look is left
    // in the shared globals when a test body starts.
    void SetUp() override
    {
        CDARAVisualManager::GetInstance();
        CDARAVisualManager2007::CleanUpResources();
        DARAGlobals().UpdateSysColors();
    }
    // Runs after a failed ASSERT too, so a test that returns early still gives up its style and
    // reloads the system colours. Tests that write colours into DARAGlobals() rely on this instead
    // of putting each one back themselves.
    void TearDown() override
    {
        CDARAVisualManager2007::CleanUpResources();
        DARAGlobals().UpdateSysColors();
    }
};

// Styles 0 to 3 put a colour word in front of the common resource name. 7 and -1 lie above and
// below that range and get the common name alone, so an unknown style number still yields a usable
// name.
TEST_F(Look2007, StyleNamesAndPrefix)
{
    struct Case {
        int style;
        LPCWSTR name;
    } cases[] = {
        {0, L"BLUE_IDX_OFFICE2007_STYLE"},  {1, L"BLACK_IDX_OFFICE2007_STYLE"},
        {2, L"AQUA_IDX_OFFICE2007_STYLE"},  {3, L"SILVER_IDX_OFFICE2007_STYLE"},
        {7, L"IDX_OFFICE2007_STYLE"},       {-1, L"IDX_OFFICE2007_STYLE"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, CDARAVisualManager2007::GetStyleResourceName(c.style).GetString());
    // No style has been read since SetUp released the resources, so there is no prefix to add and
    // the name comes back unchanged. ReadsTheTestStyle shows the other half, where a prefix is put
    // in front.
    EXPECT_STREQ(L"IDB_X", CDARAVisualManager2007::MakeResourceName(L"IDB_X").GetString());
}

// Covers the three outcomes of SetStyle: a refused style, a first choice and a repeated choice.
// The refusal comes first because SetUp leaves no module chosen, which makes a module set by
// mistake visible.
TEST_F(Look2007, SetStyleNeedsADescription)
{
    // Only the Blue description ships with the tests.
    EXPECT_FALSE(CDARAVisualManager2007::SetStyle(CDARAVisualManager2007::Black));
    // A refused style must leave no trace: the module is still null, so callers can treat FALSE as
    // nothing changed and go on with the look they have.
    EXPECT_EQ(nullptr, CDARAVisualManager2007::GetResourceModule());
    EXPECT_TRUE(CDARAVisualManager2007::SetStyle(CDARAVisualManager2007::Blue));
    // The descriptions are resources of the test program, so a successful choice leaves the MFC
    // resource handle as the style module.
    EXPECT_EQ(AfxGetResourceHandle(), CDARAVisualManager2007::GetResourceModule());
    // Again with the module chosen: nothing to do.
    EXPECT_TRUE(CDARAVisualManager2007::SetStyle(CDARAVisualManager2007::Blue));
}

// SetResourceModule acts on the current look at once, without a RefreshColors call from the test.
// Two looks are loaded from the same module and only one of them is current, which separates the
// effect on the current look from an effect on every look.
TEST_F(Look2007, ANewStyleModuleIsAppliedToTheCurrentLookAtOnce)
{
    const LookRestorer restoreLook;
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2007));
    // DYNAMIC_DOWNCAST gives null when the current look is of another class, so the ASSERT that
    // follows must come before the first use of the pointer.
    auto* current = DYNAMIC_DOWNCAST(CDARAVisualManager2007, CDARAVisualManager::GetInstance());
    ASSERT_NE(nullptr, current);
    ASSERT_TRUE(current->m_bStyleLoaded);
    Look2007WithStyle other;
    ASSERT_TRUE(other.m_bStyleLoaded);
    // A module without a description: the current look drops its style,
    // a look that is not current keeps what it read.
    const HINSTANCE tests = CDARAVisualManager2007::GetResourceModule();
    // kernel32.dll is mapped into every Win32 process, so GetModuleHandleW returns a real handle
    // without loading anything. It takes no reference either, so there is nothing to free
    // afterwards.
    CDARAVisualManager2007::SetResourceModule(::GetModuleHandleW(L"kernel32.dll"));
    EXPECT_FALSE(current->m_bStyleLoaded);
    EXPECT_TRUE(other.m_bStyleLoaded);
    // Giving the tests' module back makes the current look read its description again at once. The
    // flag goes from TRUE to FALSE to TRUE with the same object throughout.
    CDARAVisualManager2007::SetResourceModule(tests);
    EXPECT_TRUE(current->m_bStyleLoaded);
    // Leave a plain current look behind, as the other tests find it, so that
    // none is made (and the system colours reloaded) in the middle of them.
    CDARAVisualManager::ChangeVisualManager(nullptr);
    CDARAVisualManager::GetInstance();
}

// Making a 2007 look and using it are separate steps. The first half makes one that never becomes
// current and finds it empty; the second makes one through ChangeVisualManager and finds it
// loaded.
TEST_F(Look2007, TheStyleIsReadWhenTheLookBecomesCurrentNotWhenItIsMade)
{
    const LookRestorer restoreLook;
    {
        // The inner scope destroys this look before the current look is changed, so the second
        // half cannot pick up anything from it.
        CDARAVisualManager2007 made(TRUE);
        EXPECT_FALSE(made.m_bStyleLoaded);
        EXPECT_FALSE(made.IsStyleUsable());
        EXPECT_EQ(nullptr, CDARAVisualManager2007::GetResourceModule());
        // A zero size marks caption buttons that have not been measured yet. The size is filled in
        // while the main window section of a description is read, which has not happened here.
        EXPECT_EQ(CSize(0, 0), made.GetNcBtnSize(FALSE));
    }
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2007));
    auto* current = DYNAMIC_DOWNCAST(CDARAVisualManager2007, CDARAVisualManager::GetInstance());
    ASSERT_NE(nullptr, current);
    EXPECT_TRUE(current->m_bStyleLoaded);
    // No test code called SetStyle: becoming current was enough to choose the module as well as to
    // read the style.
    EXPECT_EQ(AfxGetResourceHandle(), CDARAVisualManager2007::GetResourceModule());
    CDARAVisualManager::ChangeVisualManager(nullptr);
    CDARAVisualManager::GetInstance();
}

// Spot checks over the whole description, one or two per section: globals, menu, bars, tooltip,
// contexts and grid. The expected colours repeat the values in the test style, so changing that
// resource means changing them here and in the tests that reuse them.
TEST_F(Look2007, ReadsTheTestStyle)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    EXPECT_EQ(10, look.m_nStyleType);
    // The prefix read from the description is put in front of every image name: TEST_ and IDB_X
    // give TEST_IDB_X. The skin checks below depend on it, because a wrong prefix would find no
    // bitmaps.
    EXPECT_STREQ(L"TEST_IDB_X", CDARAVisualManager2007::MakeResourceName(L"IDB_X").GetString());
    const CDARAGlobals& g = DARAGlobals();
    EXPECT_EQ(RGB(20, 30, 40), g.m_clrBarText);
    EXPECT_EQ(RGB(220, 230, 245), g.m_clrBarFace);
    // The menu shadow base follows the bar face, so both have the value 220, 230, 245.
    EXPECT_EQ(RGB(220, 230, 245), look.m_clrMenuShadowBase);
    EXPECT_EQ(RGB(250, 200, 80), look.m_clrHighlightGradientDark);
    // Absent pressed gradient: the hot gradient reversed.
    EXPECT_EQ(RGB(255, 240, 180), look.m_clrHighlightDnGradientDark);
    // The hot gradient's dark end is 250, 200, 80. With no pressed gradient in the style that
    // colour becomes the pressed gradient's light end, and the hot light end 255, 240, 180 becomes
    // its dark end.
    EXPECT_EQ(RGB(250, 200, 80), look.m_clrHighlightDnGradientLight);
    EXPECT_EQ(RGB(200, 215, 235), look.m_clrDlgBackground);
    EXPECT_TRUE(look.m_bToolTipParams);
    EXPECT_TRUE(look.m_ToolTipParams.m_bRoundedCorners);
    EXPECT_EQ(RGB(250, 250, 250), look.m_clrMenuLight);
    EXPECT_EQ(RGB(255, 189, 105), look.m_clrMenuItemBorder);
    EXPECT_TRUE(look.m_ctrlMenuHighlighted[0].IsValid());
    // Index 0 is the skin for enabled menu items and index 1 the one for disabled items, which the
    // test style leaves out. MenuHighlightIsTheSkinAloneAndLeavesTheTextColour builds on that gap.
    EXPECT_FALSE(look.m_ctrlMenuHighlighted[1].IsValid());
    EXPECT_TRUE(look.m_ctrlToolBarBtn.IsValid());
    EXPECT_NE(nullptr, look.m_imgMenuItemMarkerC.GetImageWell());
    EXPECT_EQ(RGB(141, 141, 142), look.GetToolbarDisabledTextColor());
    EXPECT_EQ(RGB(160, 0, 0), look.m_ContextStyles[0].m_clrCaptionText);
    EXPECT_TRUE(look.m_ContextStyles[0].m_ctrlBack.IsValid());
    EXPECT_EQ(RGB(208, 215, 229), look.m_GridColors.m_clrHorzLine);
    EXPECT_EQ(RGB(255, 230, 160), look.m_GridColors.m_SelColors.m_clrBackground);
}

// At 8 bits per pixel the style is not used. The look is loaded at the normal depth first, so the
// test shows that a reload drops skins already held and not merely that none are read.
TEST_F(Look2007, LowColourFallsBackToThe2003Look)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    DARAGlobals().m_nBitsPerPixel = 8;
    // RefreshColors looks at the colour depth again. With 8 set it clears what was read and leaves
    // the style unloaded, so the look answers as its 2003 base does.
    look.RefreshColors();
    EXPECT_FALSE(look.m_bStyleLoaded);
    EXPECT_FALSE(look.m_ctrlMenuHighlighted[0].IsValid());
    EXPECT_FALSE(look.IsStyleUsable());
    // The test style's own disabled colour is 141, 141, 142. Getting the bar shadow here shows
    // that the answer comes from the older look once the style is gone.
    EXPECT_EQ(DARAGlobals().m_clrBarShadow, look.GetToolbarDisabledTextColor());
}

// Drawing the highlight paints the skin and nothing else, while the text colour is asked for
// separately through GetHighlightedMenuItemTextColor. An enabled and a disabled item are drawn to
// show both a present and an absent skin.
TEST_F(Look2007, MenuHighlightIsTheSkinAloneAndLeavesTheTextColour)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    CDARAToolbarMenuButton item;
    {
        // The canvas starts in a green that occurs in none of the expected results, so a pixel the
        // look did not touch can be told from one it painted.
        DibCanvas canvas(40, 20, RGB(10, 200, 10));
        CDC dc;
        dc.Attach(canvas.Dc());
        COLORREF text = RGB(0, 0, 0);
        look.OnHighlightMenuItem(&dc, &item, CRect(0, 0, 40, 20), text);
        // A CDC deletes the device context it holds when it is destroyed. Detaching hands the
        // context back to the canvas, which still needs it, so every Attach in these tests is
        // paired with a Detach before the scope ends.
        dc.Detach();
        // Frame 0 of the skin: red interior, dark one-pixel border.
        EXPECT_EQ(RGB(200, 40, 40), canvas.Pixel(20, 10));
        EXPECT_EQ(RGB(20, 20, 20), canvas.Pixel(0, 10));
        // 1, 2, 3 is the highlighted text colour of the test style. The check is repeated for the
        // disabled item below, because this answer does not depend on whether a skin exists.
        EXPECT_EQ(RGB(1, 2, 3), look.GetHighlightedMenuItemTextColor(&item));
    }
    // Disabled items have no skin in the test style: the row stays as it
    // was (no older highlight stands in).
    item.m_nStyle = DARA_TBBS_DISABLED;
    {
        DibCanvas canvas(40, 20, RGB(10, 200, 10));
        CDC dc;
        dc.Attach(canvas.Dc());
        COLORREF text = RGB(0, 0, 0);
        look.OnHighlightMenuItem(&dc, &item, CRect(0, 0, 40, 20), text);
        dc.Detach();
        // All 40 x 20 = 800 pixels are still the background green. Counting the whole area also
        // catches a stray border or a partly drawn gradient, which single pixels could miss.
        EXPECT_EQ(40 * 20, canvas.CountColor(CRect(0, 0, 40, 20), RGB(10, 200, 10)));
        EXPECT_EQ(RGB(0, 0, 0), text);
        EXPECT_EQ(RGB(1, 2, 3), look.GetHighlightedMenuItemTextColor(&item));
    }
}

// The ribbon's context colours are small numbers, not RGB values: colour n uses entry n - 1, so 1
// gives entry 0 and 7 gives entry 6. Zero, negatives, 8 and a real colour value such as 0x00FF00
// must give null and not index outside the array.
TEST_F(Look2007, ContextColoursOnlyOneToSeven)
{
    Look2007WithStyle look;
    struct Case {
        int colour;
        int index;  // -1: none
    } cases[] = {{0, -1}, {1, 0}, {7, 6}, {8, -1}, {-1, -1}, {0x00FF00, -1}};
    for (const Case& c : cases) {
        CDARARibbonContextStyle* style = look.GetContextStyle(c.colour);
        // The addresses are compared, not the contents. The look must return its own entry, so
        // that a caller sees later changes to the style data.
        const CDARARibbonContextStyle* expected = c.index < 0 ? nullptr : &look.m_ContextStyles[c.index];
        EXPECT_EQ(expected, style) << c.colour;
    }
}

// The document name is what remains after the title and the three characters of " - " are taken
// off the end. For "Report.doc - Writer" that is 19 - 6 - 3 = 10 characters. For "Writer" alone
// the same sum gives -3 and for "W" it gives -8, and neither may be used as a length.
TEST(Look2007Caption, DocumentNameNeverTakesANegativeCount)
{
    struct Case {
        LPCWSTR window, title, document;
    } cases[] = {
        {L"Report.doc - Writer", L"Writer", L"Report.doc"},
        {L"Writer", L"Writer", L""},
        {L"W", L"Writer", L""},
        {L"x - Writer", L"Writer", L"x"},
        {L"", L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.document, CDARAVisualManager2007::GetCaptionDocumentName(c.window, c.title).GetString())
            << c.window;
}

// The map holds entries only for frames whose state was set, and a handle without an entry counts
// as active. Windows can reuse a handle value, so an entry left behind would make a new frame
// start as inactive.
TEST_F(Look2007, ActiveStateIsForgottenWithItsWindow)
{
    Look2007WithStyle look;
    // A plain popup that is never shown serves as the frame: the map needs a window handle and no
    // frame window class.
    HWND first = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, first);
    look.SetFrameActive(first, FALSE);
    EXPECT_FALSE(look.IsFrameActive(first));
    EXPECT_EQ(1, look.GetFrameActiveCount());
    // The entry goes when the look is told, so this call stands in for the notice a frame gives as
    // it is destroyed. The handle is used again below only as a key, after its window is gone.
    look.OnFrameDestroyed(first);
    ::DestroyWindow(first);
    EXPECT_EQ(0, look.GetFrameActiveCount());
    // A window reusing the handle starts active.
    EXPECT_TRUE(look.IsFrameActive(first));
    // No window at all is not.
    EXPECT_FALSE(look.IsFrameActive(nullptr));
}

// Follows one skin through the cache: its frames are counted, two sizes are stored, entries are
// looked up by size and by index, one frame is drawn, and the cache is emptied.
TEST(Look2007Cache, FramesOfATallStripAndSizesCachedOnce)
{
    CDARAControlRenderer renderer;
    ASSERT_TRUE(renderer.Create(
        CDARAControlRendererParams(L"TEST_SKIN_TALL", CRect(0, 0, 8, 20), CRect(0, 0, 0, 0), CRect(0, 0, 0, 0),
                                   CRect(0, 0, 0, 0)),
        FALSE));
    ASSERT_TRUE(renderer.IsValid());
    // The image rectangle gives one frame of 8 x 20, and the bitmap holds five of them. The frame
    // count is found from the bitmap and the frame height and is not stated in the parameters.
    EXPECT_EQ(5, CDARABitmapCacheItem::FrameCount(renderer));

    CDARABitmapCache cache;
    // Cache returns the index of the entry it adds. The second call with the same size adds
    // nothing and returns -1, so -1 here means already present and a caller has to use FindIndex
    // to get the existing entry.
    EXPECT_EQ(0, cache.Cache(CSize(8, 20), renderer));
    EXPECT_EQ(-1, cache.Cache(CSize(8, 20), renderer));
    // CacheY takes only a height and uses the skin's own width of 8, so the new entry is found as
    // 8 x 30. A height of 31 is not matched to its nearest neighbour: sizes must agree exactly.
    EXPECT_EQ(1, cache.CacheY(30, renderer));
    EXPECT_EQ(1, cache.FindIndex(CSize(8, 30)));
    EXPECT_EQ(-1, cache.FindIndex(CSize(8, 31)));
    // Two entries exist, at 0 and 1. The first index past the end and a negative one both give
    // null, so an unchecked -1 from Cache or FindIndex does not reach the array.
    EXPECT_EQ(nullptr, cache.Get(2));
    EXPECT_EQ(nullptr, cache.Get(-1));
    CDARABitmapCacheItem* item = cache.Get(0);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(5, item->GetCount());

    // The third frame, drawn from the cache at its own size.
    DibCanvas canvas(20, 30, RGB(255, 255, 255));
    CDC dc;
    dc.Attach(canvas.Dc());
    // Frame 2 is drawn unstretched with its corner at 4, 5, so it covers x 4 to 11 and y 5 to 24.
    // The point 8, 15 lies inside and has the colour of frame 2, 20, 100, 180, while 15, 15 lies
    // to its right and stays white.
    item->Draw(&dc, 4, 5, 2);
    dc.Detach();
    // Cached frames go through a 32-bit copy: allow a step of rounding.
    EXPECT_TRUE(uitest::ColorNear(RGB(20, 100, 180), canvas.Pixel(8, 15), 2))
        << uitest::DescribeColor(canvas.Pixel(8, 15));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(15, 15));

    cache.Clear();
    EXPECT_EQ(0, cache.GetCount());
}

// Checks the three-part horizontal stretch in both directions. Each column of the source has its
// own colour, so every sampled pixel tells which column it came from.
TEST(Look2007Cache, StretchedSlicesTakeTheirEndsFromTheMirroredSides)
{
    // A 4 x 2 picture of four coloured columns, opaque.
    const COLORREF columns[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 200)};
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 4;
    // A positive height means a bottom-up bitmap. Both rows have the same content, so the row
    // order has no effect on the expected pixels.
    bmi.bmiHeader.biHeight = 2;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // With DIB_RGB_COLORS no device context is needed. The section gives direct access to its
    // memory through bits, and the test keeps ownership of the bitmap and deletes it after both
    // cases.
    HBITMAP picture = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(nullptr, picture);
    // A 32-bit bitmap pixel is 0xAARRGGBB while a COLORREF keeps red in its lowest byte, so the
    // channels have to be rearranged: RGB(200, 0, 0) is stored as 0xFFC80000. The top byte is set
    // to opaque. Rows of four-byte pixels need no padding, hence y * 4 + x.
    auto* pixel = static_cast<DWORD*>(bits);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            pixel[y * 4 + x] = 0xFF000000u | (GetRValue(columns[x]) << 16) | (GetGValue(columns[x]) << 8) |
                               GetBValue(columns[x]);
    const struct {
        const char* name;
        BOOL mirror;
        COLORREF left, right;
    } cases[] = {
        {"as drawn", FALSE, columns[0], columns[3]},
        // A mirrored skin's ends swap sides; the middle stays.
        {"mirrored", TRUE, columns[3], columns[0]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARABitmapCacheItem item;
        // The image size is set before the picture is added, so that the 4 x 2 bitmap is taken as
        // one image. The ASSERT on a count of 1 guards this, since frame 0 is drawn below.
        item.m_Images.SetImageSize(CSize(4, 2));
        item.AddImage(picture);
        ASSERT_EQ(1, item.GetCount());
        item.m_bMirror = c.mirror;
        DibCanvas canvas(20, 4, RGB(255, 255, 255));
        // The ends are one pixel wide each, so the two middle columns are stretched over x 1 to
        // 18, about nine pixels each. The samples at 2 and 17 stay well away from the join between
        // them.
        DrawOn(canvas, [&](CDC* dc) { item.DrawStretchedHorz(dc, CRect(0, 0, 20, 4), 1, 1, 0); });
        EXPECT_EQ(c.left, canvas.Pixel(0, 0));
        EXPECT_EQ(c.right, canvas.Pixel(19, 0));
        EXPECT_EQ(columns[1], canvas.Pixel(2, 1));
        EXPECT_EQ(columns[2], canvas.Pixel(17, 1));
        // Only the image's height is drawn.
        EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(10, 2));
    }
    ::DeleteObject(picture);
}

// The frame count is found by dividing by the frame height, so a height of 0 must be caught first.
// Both a skin with a zero height and one that was never created count as having no frames.
TEST(Look2007Cache, ZeroHeightFramesCacheNothing)
{
    CDARAControlRenderer renderer;
    renderer.Create(
        CDARAControlRendererParams(L"TEST_SKIN_TALL", CRect(0, 0, 8, 0), CRect(0, 0, 0, 0), CRect(0, 0, 0, 0),
                                   CRect(0, 0, 0, 0)),
        FALSE);
    EXPECT_EQ(0, CDARABitmapCacheItem::FrameCount(renderer));
    CDARABitmapCacheItem item;
    // The wanted size 8 x 20 is valid here; it is the skin that has no frames. Nothing is added to
    // the entry, so drawing code that checks the count has nothing to draw.
    item.Create(CSize(8, 20), renderer);
    EXPECT_EQ(0, item.GetCount());
    CDARAControlRenderer empty;
    EXPECT_EQ(0, CDARABitmapCacheItem::FrameCount(empty));
}

}  // namespace

namespace {

// The expected numbers fit length / tile - 1 tiles, centred. For a length of 20 and a tile of 6
// that is 3 - 1 = 2 tiles with (20 - 12) / 2 = 4 pixels in front. One tile's length is left over
// for the ends, so 11 holds none. Zero or negative input gives 0 tiles.
TEST(Look2007Gripper, TilesNeverDivideByZero)
{
    struct Case {
        int length, tile, count, offset;
    } cases[] = {{20, 6, 2, 4}, {12, 6, 1, 3}, {11, 6, 0, 0}, {30, 6, 4, 3}, {10, 0, 0, 0}, {0, 6, 0, 0},
                 {-5, 6, 0, 0}, {10, -2, 0, 0}};
    for (const Case& c : cases) {
        // Starts at -1 so that the cases without tiles also show that the offset is written, as 0,
        // and not left as the caller had it.
        int offset = -1;
        EXPECT_EQ(c.count, CDARAVisualManager2007::GripperTiles(c.length, c.tile, offset)) << c.length << "/" << c.tile;
        EXPECT_EQ(c.offset, offset) << c.length << "/" << c.tile;
    }
}

// Draws the gripper once from the style's image and once without it. The image size is asserted
// first because all the sampled positions follow from a 6 x 6 tile.
TEST_F(Look2007, GripperTilesTheStyleImageOrFallsBack)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    ASSERT_EQ(CSize(6, 6), look.m_imgToolBarGripper.GetImageSize());
    {
        DibCanvas canvas(12, 32, RGB(10, 200, 10));
        CDC dc;
        dc.Attach(canvas.Dc());
        // For a height of 30 the tiles number 30 / 6 - 1 = 4 and start (30 - 24) / 2 = 3 pixels
        // down, so they cover rows 3 to 26 and columns 4 to 9. Rows 2 and 27 and column 3 are the
        // nearest untouched neighbours, which is why they are sampled.
        look.OnDrawBarGripper(&dc, CRect(0, 0, 10, 30), TRUE, nullptr);
        dc.Detach();
        // Four tiles at y 3, 9, 15, 21 in the right 6 pixels.
        EXPECT_EQ(RGB(90, 0, 90), canvas.Pixel(4, 3));
        EXPECT_EQ(RGB(250, 240, 10), canvas.Pixel(6, 5));
        EXPECT_EQ(RGB(250, 240, 10), canvas.Pixel(6, 23));
        EXPECT_EQ(RGB(10, 200, 10), canvas.Pixel(6, 2));
        EXPECT_EQ(RGB(10, 200, 10), canvas.Pixel(6, 27));
        EXPECT_EQ(RGB(10, 200, 10), canvas.Pixel(3, 10));
    }
    // Without a gripper image the 2003 dots are drawn instead.
    look.m_imgToolBarGripper.Clear();
    {
        DibCanvas canvas(12, 32, RGB(10, 200, 10));
        CDC dc;
        dc.Attach(canvas.Dc());
        look.OnDrawBarGripper(&dc, CRect(0, 0, 10, 20), TRUE, nullptr);
        dc.Detach();
        // The dots are counted and not located, so this checks the colour and the amount drawn for
        // a height of 20 without fixing their positions.
        EXPECT_EQ(16, canvas.CountColor(CRect(0, 0, 12, 32), look.m_clrGripperDots));
    }
}

// The 2007 look with an extra margin round toolbar buttons.
class WideButtonsLook : public Look2007WithStyle {
public:
    // Adds 6 to the height only. The gripper's inset has to take this into account, and an
    // override is the one way a derived look changes it.
    void GetButtonExtraSize(CSize* pSize) const override { *pSize = CSize(0, 6); }
};

// The inset at each end is half of what the button height exceeds the image height by, including
// the look's extra size: (30 - 16) / 2 = 7, or (30 + 6 - 16) / 2 = 10 for the wide look. 10 - 16
// is negative and counts as 0. The remaining length, 26, 20 or 40, is then tiled as GripperTiles
// does.
TEST_F(Look2007, GripperTakesTheLooksExtraButtonMarginAndNoNegativeInset)
{
    Look2007WithStyle look;
    WideButtonsLook wide;
    ASSERT_TRUE(look.m_bStyleLoaded);
    const COLORREF back = RGB(10, 200, 10), edge = RGB(90, 0, 90);
    const struct {
        const char* name;
        CDARAVisualManager2007* look;
        CSize button, image;
        int firstTile;
    } cases[] = {
        // Inset 7: 26 pixels, three tiles from 4 pixels in.
        {"inset by half the margin", &look, CSize(30, 30), CSize(16, 16), 11},
        // The extra margin makes the inset 10: 20 pixels, two tiles.
        {"with the look's extra margin", &wide, CSize(30, 30), CSize(16, 16), 14},
        // Images larger than the buttons: the whole 40 pixels, five tiles.
        {"no inset", &look, CSize(10, 10), CSize(16, 16), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAToolBar toolbar;
        // Locked sizes are given to the toolbar itself, so the result does not depend on the
        // button sizes that toolbars share.
        toolbar.SetLockedSizes(c.button, c.image);
        DibCanvas canvas(12, 44, back);
        DrawOn(canvas, [&](CDC* dc) { c.look->OnDrawBarGripper(dc, CRect(0, 0, 10, 40), TRUE, &toolbar); });
        // firstTile is the inset plus the tiling offset: 7 + 4 = 11, 10 + 4 = 14 and 0 + 5 = 5.
        // The row above must still be background, which pins the start to one exact row.
        EXPECT_EQ(edge, canvas.Pixel(4, c.firstTile));
        EXPECT_EQ(back, canvas.Pixel(4, c.firstTile - 1));
    }
}

}  // namespace

namespace {

// The frames run: 0 disabled and checked, 1 state 2, 2 pressed, 3 checked in state 1, 4 checked in
// state 2. A result of -1 means that no skin frame is drawn. The order of the decisions matters:
// disabled is looked at before pressed, so a disabled pressed button gets -1 and not 2.
TEST(Look2007Buttons, FrameByStyleAndState)
{
    const UINT pressed = 0x20000;
    struct Case {
        UINT style;
        int state, frame;
    } cases[] = {
        {0, 0, -1},
        {0, 1, -1},
        {0, 2, 1},
        {pressed, 0, 2},
        {pressed, 2, 2},
        {DARA_TBBS_CHECKED, 0, -1},
        {DARA_TBBS_CHECKED, 1, 3},
        {DARA_TBBS_CHECKED, 2, 4},
        {DARA_TBBS_DISABLED, 2, -1},
        {DARA_TBBS_DISABLED | DARA_TBBS_CHECKED, 0, 0},
        {DARA_TBBS_DISABLED | pressed, 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frame, CDARAVisualManager2007::GetToolbarButtonFrame(c.style, c.state))
            << std::hex << c.style << " state " << c.state;
}

// Carries the frame table through to pixels: the fill and border calls are made one after the
// other, as for a real button, and together must leave exactly one frame of the skin. The four
// cases are a subset of the table tested in FrameByStyleAndState.
TEST_F(Look2007, ToolbarButtonsDrawTheirSkinFrame)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    // The cases use frames up to 4, so the strip has to hold five. Stopping here gives a clearer
    // message than wrong pixels later.
    ASSERT_EQ(5, CDARABitmapCacheItem::FrameCount(look.m_ctrlToolBarBtn));
    struct Case {
        UINT style;
        int state, frame;
    } cases[] = {{0, 2, 1}, {DARA_TBBS_CHECKED, 2, 4}, {DARA_TBBS_CHECKED, 1, 3}, {0, 0, -1}};
    for (const Case& c : cases) {
        DibCanvas canvas(20, 30, RGB(255, 255, 255));
        CDC dc;
        dc.Attach(canvas.Dc());
        CDARAToolbarButton button;
        button.m_nStyle = c.style;
        look.OnFillCheckedButton(&dc, &button, CRect(0, 0, 20, 30), c.state);
        // Made even where no frame is expected. For state 0 of an unchecked button neither call
        // may paint, so both the centre and the left edge stay white.
        look.OnDrawButtonBorder(&dc, &button, CRect(0, 0, 20, 30), c.state);
        dc.Detach();
        // Frame i of the tall skin is RGB(10 i, 100, 200 - 10 i) inside a black border.
        const COLORREF inside = c.frame < 0 ? RGB(255, 255, 255) : RGB(10 * c.frame, 100, 200 - 10 * c.frame);
        // The centre shows which frame was chosen, for example 40, 100, 160 for frame 4, and the
        // left edge shows that its border was drawn too.
        EXPECT_EQ(inside, canvas.Pixel(10, 15)) << c.frame;
        EXPECT_EQ(c.frame < 0 ? RGB(255, 255, 255) : RGB(0, 0, 0), canvas.Pixel(0, 15)) << c.frame;
    }
    CDARAToolbarButton disabled;
    disabled.m_nStyle = DARA_TBBS_DISABLED;
    EXPECT_EQ(RGB(141, 141, 142), look.GetToolbarButtonTextColor(&disabled, 2));
    // Without the style's colour, the older look's.
    look.m_clrToolBarBtnTextDisabled = (COLORREF)-1;
    // The qualified call skips the override and asks the 2003 look directly, so the two sides are
    // the older answer and the 2007 look's fallback to it.
    EXPECT_EQ(look.CDARAVisualManager2003::GetToolbarButtonTextColor(&disabled, 2),
              look.GetToolbarButtonTextColor(&disabled, 2));
    EXPECT_NE((COLORREF)-1, look.GetToolbarButtonTextColor(&disabled, 2));
}

// The state is hidden only when all three hold: customizing is on, no Alt-drag is going on and the
// button is not locked. Each of the last three rows changes one of these, so each condition is
// shown to count.
TEST_F(Look2007, CustomizingHidesTheStateOfUnlockedButtonsOnly)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    const struct {
        const char* name;
        BOOL customizing, altDragging, locked;
        bool drawn;
    } cases[] = {
        {"not customizing", FALSE, FALSE, FALSE, true},
        {"customizing an unlocked button", TRUE, FALSE, FALSE, false},
        {"customizing a locked button", TRUE, FALSE, TRUE, true},
        {"an Alt-drag of an unlocked button", TRUE, TRUE, FALSE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(20, 30, RGB(255, 255, 255));
        CDARAToolbarButton button;
        button.m_bLocked = c.locked;
        CDARAToolBar::s_bCustomizing = c.customizing;
        CDARAToolBar::s_bAltDragging = c.altDragging;
        DrawOn(canvas, [&](CDC* dc) { look.OnFillCheckedButton(dc, &button, CRect(0, 0, 20, 30), 2); });
        // Both flags are static and shared by every toolbar. They are put back before the check,
        // so the next case and later tests start without customizing.
        CDARAToolBar::s_bCustomizing = CDARAToolBar::s_bAltDragging = FALSE;
        // The hot frame of the tall skin, or nothing.
        EXPECT_EQ(c.drawn ? RGB(10, 100, 190) : RGB(255, 255, 255), canvas.Pixel(10, 15));
    }
}

}  // namespace

namespace {

// Reads single sections of a description, as the style loader does.
class SectionReader : public Look2007WithStyle {
public:
    // The text has to contain the section's own element, here MENU, because the reader looks for
    // it. Nothing is cleaned up first, so members keep what earlier calls gave them; several tests
    // use this to set the values that a section takes its defaults from.
    void Menu(LPCWSTR text)
    {
        CDARATagParser parser(text);
        ReadMenu(parser);
    }
    void Bars(LPCWSTR text)
    {
        CDARATagParser parser(text);
        ReadBars(parser);
    }
    void Combo(LPCWSTR text)
    {
        CDARATagParser parser(text);
        ReadCombo(parser);
    }
    void Edit(LPCWSTR text)
    {
        CDARATagParser parser(text);
        ReadEdit(parser);
    }
    void Globals(LPCWSTR text)
    {
        CDARATagParser parser(text);
        ReadGlobals(parser);
    }
    void MainWnd(LPCWSTR text)
    {
        CDARATagParser parser(text);
        ReadMainWnd(parser);
    }
    // A whole description, after the clean-up, as the loader reads it.
    void Style(LPCWSTR text)
    {
        // The clean-up comes before the reading, as otherwise it would wipe the values just read.
        // Colours that it does not name are carried over from one description to the next.
        CleanUpStyle();
        CDARATagParser parser(text);
        ReadStyle(parser);
    }
    // The description's inner text, read at its own level as the loader does.
    void Version(LPCWSTR text)
    {
        CDARATagParser parser(text);
        // Limits the search to elements at the top level of the text. Without it a VERSION inside
        // some other section would be taken for the description's own.
        parser.SetOwnLevelOnly(TRUE);
        ReadVersion(parser);
    }
    // The prefix is static, so a value set here also applies to every other look until a
    // description or another call replaces it.
    static void SetPrefix(LPCWSTR prefix) { s_strStylePrefix = prefix; }
};

// State colours and a skin are alternatives. What counts is whether the skin really loads: a
// described image whose bitmap cannot be found is treated like no image at all, and the colours in
// the same element are then used.
TEST_F(Look2007, ComboStateColoursStandInForAMissingSkin)
{
    SectionReader look;
    const LPCWSTR withImage = L"<COMBO><BUTTON><IMAGE><SIZE>8,20</SIZE></IMAGE>"
                              L"<GradientStartHighlighted>1,2,3</GradientStartHighlighted></BUTTON></COMBO>";
    struct Case {
        const char* name;
        LPCWSTR prefix;
        LPCWSTR text;
        BOOL skin;
        COLORREF startHighlighted;
    } cases[] = {
        // The skin loads: the state colours keep their defaults.
        {"skin", L"TEST_", withImage, TRUE, RGB(250, 200, 80)},
        // No bitmap under the skin's name: the described colours apply.
        {"missing bitmap", L"NONE_", withImage, FALSE, RGB(1, 2, 3)},
        {"no image", L"TEST_",
         L"<COMBO><BUTTON><GradientStartHighlighted>4,5,6</GradientStartHighlighted>"
         L"<BtnBorderHighlighted>7,8,9</BtnBorderHighlighted></BUTTON></COMBO>",
         FALSE, RGB(4, 5, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The default for the highlighted start colour comes from this gradient colour, so a known
        // value here makes the default recognisable. It is 250, 200, 80 in the first case, where
        // the described 1, 2, 3 must be ignored.
        look.m_clrHighlightGradientDark = RGB(250, 200, 80);
        look.SetPrefix(c.prefix);
        look.Combo(c.text);
        EXPECT_EQ(c.skin, look.m_ctrlComboBoxBtn.IsValid());
        EXPECT_EQ(c.startHighlighted, look.m_clrComboBtnStartHighlighted);
    }
    // These look at what the last case left in the look, so that case has to stay last in the
    // table.
    EXPECT_EQ(RGB(7, 8, 9), look.m_clrComboBtnBorderHighlighted);
    // The pressed border defaults to the highlighted one.
    EXPECT_EQ(RGB(7, 8, 9), look.m_clrComboBtnBorderPressed);
}

// The two readers work together: Menu notes whether the style gave a colour for rarely used items,
// and Bars, which runs later, fills it in from the bar background if not. Calling them the other
// way round would take the default from an older background.
TEST_F(Look2007, RarelyUsedItemsDefaultToTheBarBackground)
{
    SectionReader look;
    look.Menu(L"<MENU><Light>250,250,250</Light></MENU>");
    look.Bars(L"<BARS><DEFAULT><Bkgnd>1,2,3</Bkgnd></DEFAULT></BARS>");
    EXPECT_EQ(RGB(1, 2, 3), look.m_clrBarBkgnd);
    EXPECT_EQ(RGB(1, 2, 3), look.m_clrMenuRarelyUsed);

    // The same bars again, but now the menu section gives 9, 9, 9. Bars must leave that alone,
    // although it still reads its own 1, 2, 3.
    look.Menu(L"<MENU><Rarely>9,9,9</Rarely></MENU>");
    look.Bars(L"<BARS><DEFAULT><Bkgnd>1,2,3</Bkgnd></DEFAULT></BARS>");
    EXPECT_EQ(RGB(9, 9, 9), look.m_clrMenuRarelyUsed);
    // The brush that fills the items follows the colour the style gave.
    LOGBRUSH brush = {};
    ASSERT_TRUE(look.m_brMenuRarelyUsed.GetSafeHandle());
    ASSERT_TRUE(::GetObject(look.m_brMenuRarelyUsed.GetSafeHandle(), sizeof(brush), &brush));
    EXPECT_EQ(RGB(9, 9, 9), brush.lbColor);
}

// One border colour is given and the rest are left out, so each missing value must come from its
// own source: the window colour, the menu item border or the selection colour.
TEST_F(Look2007, EditDefaultsAndValues)
{
    SectionReader look;
    // Set before the section is read, because the highlighted edit border copies it at that time.
    // A later change would not reach the edit colours.
    look.m_clrMenuItemBorder = RGB(11, 12, 13);
    look.Edit(L"<EDIT><BorderDisabled>1,1,1</BorderDisabled></EDIT>");
    EXPECT_EQ(DARAGlobals().m_clrWindow, look.m_clrEditBorder);
    EXPECT_EQ(RGB(11, 12, 13), look.m_clrEditBorderHighlighted);
    EXPECT_EQ(RGB(1, 1, 1), look.m_clrEditBorderDisabled);
    EXPECT_EQ(DARAGlobals().m_clrSelection, look.m_clrEditSelection);
}

}  // namespace

namespace {

// When several states hold at once, disabled wins over dropped and dropped wins over hot. The
// second row sets all three and expects the disabled colour; the third expects the pressed colour
// although the combo is hot too.
TEST_F(Look2007, ComboAndEditBordersTakeTheStyleColours)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    look.m_clrComboBorder = RGB(1, 1, 1);
    look.m_clrComboBorderDisabled = RGB(2, 2, 2);
    look.m_clrComboBorderPressed = RGB(3, 3, 3);
    look.m_clrComboBorderHighlighted = RGB(4, 4, 4);
    struct Case {
        BOOL disabled, dropped, hot;
        COLORREF frame;
    } cases[] = {{FALSE, FALSE, FALSE, RGB(1, 1, 1)},
                 {TRUE, TRUE, TRUE, RGB(2, 2, 2)},
                 {FALSE, TRUE, TRUE, RGB(3, 3, 3)},
                 {FALSE, FALSE, TRUE, RGB(4, 4, 4)}};
    for (const Case& c : cases) {
        DibCanvas canvas(20, 20, RGB(10, 200, 10));
        CDC dc;
        dc.Attach(canvas.Dc());
        // The frame is drawn one pixel inside the rectangle, so column 0 keeps the background and
        // column 1 has the frame colour.
        look.OnDrawComboBorder(&dc, CRect(0, 0, 20, 20), c.disabled, c.dropped, c.hot, nullptr);
        dc.Detach();
        EXPECT_EQ(RGB(10, 200, 10), canvas.Pixel(0, 10));
        EXPECT_EQ(c.frame, canvas.Pixel(1, 10));
    }
    // The test style has no EDIT section: the edit colours are the defaults.
    DibCanvas canvas(20, 20, RGB(10, 200, 10));
    CDC dc;
    dc.Attach(canvas.Dc());
    // Drawn highlighted and not disabled. The expected 255, 189, 105 is the menu item border that
    // ReadsTheTestStyle finds, which the highlighted edit border takes as its default.
    look.OnDrawEditBorder(&dc, CRect(0, 0, 20, 20), FALSE, TRUE, nullptr);
    dc.Detach();
    EXPECT_EQ(RGB(255, 189, 105), canvas.Pixel(1, 10));
}

}  // namespace

namespace {

// Elements such as EDIT and HEADER occur at several levels of a description. Each reader must find
// only the one at its own level, otherwise a ribbon or grid colour would leak into ordinary
// controls.
TEST_F(Look2007, NestedSectionsDoNotStandInForMissingOnes)
{
    // The test style has EDIT only inside the ribbon's panel, and a normal
    // header border only in the grid's HEADER: the look's own edit and
    // header colours keep their defaults, the grid reads its own header.
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    EXPECT_EQ(DARAGlobals().m_clrWindow, look.m_clrEditBorder);
    EXPECT_EQ(look.m_clrMenuItemBorder, look.m_clrEditBorderHighlighted);
    EXPECT_EQ(DARAGlobals().m_clrBarShadow, look.m_clrHeaderNormalBorder);
    EXPECT_EQ(RGB(77, 66, 55), look.m_clrGridHeaderNormalBorder);
    // The ribbon's own edit colours still come from its nested section.
    EXPECT_EQ(RGB(150, 160, 170), look.m_clrRibbonEditBorder);
}

// Values are planted first and checked after the clean-up, sorted into those that are kept, those
// that are emptied and those that return to a fixed or system colour. A new style member belongs
// in one of these groups.
TEST_F(Look2007, CleanUpResetsTheStyleData)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    // A made-up handle is enough, since the map is keyed by its value. It gives the clean-up one
    // entry to remove, checked below through the count of 0.
    look.SetFrameActive(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234)), FALSE);
    look.m_clrPlannerTodayBorder = RGB(1, 1, 1);
    // An MFC pen that already has a handle must drop it before CreatePen. The new pen is three
    // pixels wide in an odd colour, so the later check for width 1 and the bar shadow shows that
    // the clean-up replaced it.
    look.m_penGridSeparator.DeleteObject();
    look.m_penGridSeparator.CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
    // Values the clean-up does not name stay until a description sets them.
    const COLORREF kept = RGB(9, 8, 7);
    look.m_clrOutlookPageTextNormal = look.m_clrOutlookCaptionTextNormal = kept;
    look.m_clrMenuBarBtnText = look.m_clrMenuBarBtnTextDisabled = kept;
    look.m_clrPopupGradientLight = look.m_clrPopupGradientDark = kept;
    look.m_szNcBtnSize[0] = look.m_szNcBtnSize[1] = CSize(3, 4);
    look.CleanUpStyle();
    for (COLORREF clr : {look.m_clrOutlookPageTextNormal, look.m_clrOutlookCaptionTextNormal, look.m_clrMenuBarBtnText,
                         look.m_clrMenuBarBtnTextDisabled, look.m_clrPopupGradientLight, look.m_clrPopupGradientDark})
        EXPECT_EQ(kept, clr);
    EXPECT_EQ(CSize(3, 4), look.GetNcBtnSize(FALSE));
    EXPECT_EQ(CSize(3, 4), look.GetNcBtnSize(TRUE));
    EXPECT_FALSE(look.m_bStyleLoaded);
    EXPECT_FALSE(look.m_ctrlMenuHighlighted[0].IsValid());
    EXPECT_FALSE(look.m_ContextStyles[0].m_ctrlBack.IsValid());
    EXPECT_EQ(0, look.m_imgToolBarGripper.GetCount());
    EXPECT_FALSE(look.m_bToolTipParams);
    EXPECT_FALSE(look.m_ToolTipParams.m_bRoundedCorners);
    EXPECT_EQ((COLORREF)-1, look.m_GridColors.m_clrHorzLine);
    EXPECT_EQ((COLORREF)-1, look.m_clrComboBorder);
    EXPECT_EQ(0, look.GetFrameActiveCount());
    EXPECT_EQ(RGB(238, 147, 17), look.m_clrPlannerTodayBorder);
    EXPECT_EQ(RGB(247, 208, 112), look.m_clrPlannerTodayCaption1Start);
    EXPECT_EQ(DARAGlobals().m_clrFace, look.m_clrPlannerNcArea);
    // The style's GDI objects go, the grid separator is the bar shadow's.
    EXPECT_EQ(nullptr, look.m_penBottomLineLight.GetSafeHandle());
    EXPECT_EQ(nullptr, look.m_fntNcCaption.GetSafeHandle());
    EXPECT_EQ(nullptr, look.m_brDlgBackground.GetSafeHandle());
    LOGPEN separator = {};
    ASSERT_TRUE(look.m_penGridSeparator.GetSafeHandle());
    // GetObject returns the number of bytes written, so 0 means failure. Of lopnWidth only x holds
    // the pen's width.
    ASSERT_NE(0, ::GetObject(look.m_penGridSeparator.GetSafeHandle(), sizeof(separator), &separator));
    EXPECT_EQ(DARAGlobals().m_clrBarShadow, separator.lopnColor);
    EXPECT_EQ(1, separator.lopnWidth.x);
}

}  // namespace

namespace {

// The label and the separator share one pair of lines, a dark one followed by a light one one
// pixel further on. The label has it along its bottom edge and the separator in the middle of its
// rectangle.
TEST_F(Look2007, MenuLabelAndTwoLineSeparators)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    {
        DibCanvas canvas(30, 20, RGB(10, 200, 10));
        CDC dc;
        dc.Attach(canvas.Dc());
        // OnDrawMenuLabel does two things: it paints the label and returns the colour its text
        // should be drawn in. The caller draws the text, so both results are checked.
        EXPECT_EQ(RGB(0, 21, 110), look.OnDrawMenuLabel(&dc, CRect(0, 0, 30, 20)));
        dc.Detach();
        EXPECT_EQ(RGB(221, 231, 238), canvas.Pixel(15, 5));
        // The band is rows 18..19: its middle line is row 18, then row 19.
        EXPECT_EQ(RGB(197, 197, 197), canvas.Pixel(15, 18));
        EXPECT_EQ(RGB(245, 245, 245), canvas.Pixel(15, 19));
    }
    {
        DibCanvas canvas(10, 20, RGB(10, 200, 10));
        CDC dc;
        dc.Attach(canvas.Dc());
        look.DrawMenuSeparator(&dc, CRect(0, 0, 10, 20), FALSE);
        dc.Detach();
        // In a width of 10 the lines take columns 4 and 5. Columns 3 and 6 must stay green, which
        // shows that the separator is exactly two pixels thick.
        EXPECT_EQ(RGB(197, 197, 197), canvas.Pixel(4, 10));
        EXPECT_EQ(RGB(245, 245, 245), canvas.Pixel(5, 10));
        EXPECT_EQ(RGB(10, 200, 10), canvas.Pixel(6, 10));
        EXPECT_EQ(RGB(10, 200, 10), canvas.Pixel(3, 10));
    }
    // Without a style the label still draws the 2007 way, in the menu text colour.
    look.CleanUpStyle();
    DibCanvas canvas(30, 20, RGB(10, 200, 10));
    CDC dc;
    dc.Attach(canvas.Dc());
    EXPECT_EQ(look.m_clrMenuText, look.OnDrawMenuLabel(&dc, CRect(0, 0, 30, 20)));
    dc.Detach();
    EXPECT_EQ(look.m_clrBarBkgnd, canvas.Pixel(15, 5));
}

}  // namespace

namespace {

// The style gives a skin for the top button only, and the two ASSERTs confirm that before the
// drawing depends on it. A hot button takes the next frame of the same skin.
TEST_F(Look2007, MenuScrollButtonsAndTearOffFromTheStyle)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_ctrlMenuScrollBtn[0].IsValid());
    ASSERT_FALSE(look.m_ctrlMenuScrollBtn[1].IsValid());
    struct Case {
        BOOL down, hot;
        COLORREF fill;
    } cases[] = {{FALSE, FALSE, RGB(200, 40, 40)},
                 {FALSE, TRUE, RGB(40, 200, 40)},
                 // No bottom skin in the test style: the top one serves.
                 {TRUE, TRUE, RGB(40, 200, 40)}};
    for (const Case& c : cases) {
        DibCanvas canvas(30, 20, RGB(10, 200, 10));
        CDC dc;
        dc.Attach(canvas.Dc());
        // The rectangle starts at row 1, yet the skin's border appears at row 0, so the canvas
        // must begin above the rectangle for the moved edge to be visible. The fill is sampled
        // near the left side, away from the middle of the button.
        look.OnDrawMenuScrollButton(&dc, CRect(0, 1, 30, 20), c.down, c.hot, FALSE, FALSE);
        dc.Detach();
        EXPECT_EQ(RGB(20, 20, 20), canvas.Pixel(15, 0));  // the top moved up by one
        EXPECT_EQ(c.fill, canvas.Pixel(3, 10));
    }

    DibCanvas canvas(30, 12, RGB(10, 200, 10));
    CDC dc;
    dc.Attach(canvas.Dc());
    look.OnDrawTearOffCaption(&dc, CRect(0, 0, 30, 12), FALSE);
    dc.Detach();
    // This point lies far to the left of the tear image, so it shows the strip's background, which
    // is the bar background.
    EXPECT_EQ(look.m_clrBarBkgnd, canvas.Pixel(2, 6));
    // The tear image (6 x 6) centred: its border at (12, 3), its fill inside.
    EXPECT_EQ(RGB(90, 0, 90), canvas.Pixel(12, 3));
    EXPECT_EQ(RGB(250, 240, 10), canvas.Pixel(14, 5));
}

}  // namespace

namespace {

TEST_F(Look2007, DockingAndMiniFrameCaptionsUseTheSystemCaptionColours)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    CDARAGlobals& g = DARAGlobals();
    g.m_clrActiveCaption = RGB(0, 80, 200);
    g.m_clrInactiveCaption = RGB(120, 120, 140);
    // The colour and its brush are separate members and have to be changed together, or drawing by
    // brush and drawing by colour would disagree. The old brush is deleted first because the MFC
    // object can hold only one handle.
    g.m_brActiveCaption.DeleteObject();
    g.m_brActiveCaption.CreateSolidBrush(g.m_clrActiveCaption);
    g.m_brInactiveCaption.DeleteObject();
    g.m_brInactiveCaption.CreateSolidBrush(g.m_clrInactiveCaption);
    CDARAControlBar bar;
    for (BOOL active : {TRUE, FALSE}) {
        DibCanvas canvas(30, 24, RGB(10, 200, 10));
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = look.OnFillDockingBarCaption(dc, &bar, active, CRect(2, 2, 28, 18), CRect()); });
        EXPECT_EQ(active ? g.m_clrCaptionText : g.m_clrInactiveCaptionText, text);
        const COLORREF fill = active ? g.m_clrActiveCaption : g.m_clrInactiveCaption;
        // The caption is 2, 2, 28, 18. Its left, top and right edges keep a one-pixel rim of the
        // bar face, while the fill inside goes down to row 19. Column 28 is already outside, as
        // the right edge of a rectangle is not part of it.
        EXPECT_EQ(fill, canvas.Pixel(10, 10));
        EXPECT_EQ(fill, canvas.Pixel(10, 19));  // the fill runs two pixels below the caption
        EXPECT_EQ(g.m_clrBarFace, canvas.Pixel(2, 10));
        EXPECT_EQ(g.m_clrBarFace, canvas.Pixel(10, 2));
        EXPECT_EQ(g.m_clrBarFace, canvas.Pixel(27, 10));
        EXPECT_EQ(RGB(10, 200, 10), canvas.Pixel(28, 10));
    }
    // Without a bar the inherited gradient caption is drawn.
    DibCanvas plain(30, 24, RGB(10, 200, 10));
    // With no bar the look hands over to its base class. The missing rim at 2, 10 is what tells
    // the two ways of drawing apart.
    DrawOn(plain, [&](CDC* dc) { look.OnFillDockingBarCaption(dc, nullptr, TRUE, CRect(2, 2, 28, 18), CRect()); });
    EXPECT_NE(g.m_clrBarFace, plain.Pixel(2, 10));

    DibCanvas mini(30, 24, RGB(10, 200, 10));
    COLORREF text = 0;
    // A mini frame caption is filled from its very corner, without the rim that a docking bar's
    // caption has. The frame pointer may be null.
    DrawOn(mini, [&](CDC* dc) { text = look.OnFillMiniFrameCaption(dc, CRect(0, 0, 30, 24), nullptr, TRUE); });
    EXPECT_EQ(g.m_clrActiveCaption, mini.Pixel(0, 0));
    EXPECT_EQ(g.m_clrCaptionText, text);
}

// Compares the 2007 and XP borders for the same 40 x 40 rectangle with 4-pixel sides. They agree
// except near the bottom, where 2, 37 is face colour in the 2007 look and still border colour in
// the XP look.
TEST_F(Look2007, FloatingBorderInnerSidesReachTheBottom)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    // The brush is replaced by a colour found nowhere else in the look, so border pixels cannot be
    // mistaken for the face colour.
    look.m_brFloatingToolbarBorder.DeleteObject();
    look.m_brFloatingToolbarBorder.CreateSolidBrush(RGB(90, 0, 90));
    const COLORREF face = DARAGlobals().m_clrBarFace;
    DibCanvas canvas(40, 40, RGB(10, 200, 10));
    DrawOn(canvas,
           [&](CDC* dc) { look.OnDrawFloatingToolbarBorder(dc, nullptr, CRect(0, 0, 40, 40), CRect(4, 4, 4, 4)); });
    for (POINT p : {POINT{0, 20}, POINT{20, 0}, POINT{39, 20}, POINT{20, 39}})
        EXPECT_EQ(RGB(90, 0, 90), canvas.Pixel(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(face, canvas.Pixel(5, 20));
    EXPECT_EQ(face, canvas.Pixel(2, 37));  // one pixel lower than in the XP look
    EXPECT_EQ(RGB(10, 200, 10), canvas.Pixel(20, 20));

    DibCanvas xp(40, 40, RGB(10, 200, 10));
    DrawOn(xp, [&](CDC* dc) {
        // The qualified name calls the XP version on the same object, so both drawings use the
        // same brush and the same face colour.
        look.CDARAVisualManagerXP::OnDrawFloatingToolbarBorder(dc, nullptr, CRect(0, 0, 40, 40), CRect(4, 4, 4, 4));
    });
    EXPECT_EQ(RGB(90, 0, 90), xp.Pixel(2, 37));
    EXPECT_EQ(face, xp.Pixel(5, 20));
}

// Three small parts of the look, each on its own canvas. Where a gradient is drawn the samples lie
// near its ends and not on them, so they are compared with a tolerance.
TEST_F(Look2007, InfoAreaSplitterAndSeparatorTasks)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    CDARAGlobals& g = DARAGlobals();
    g.m_clrBarDarkShadow = RGB(0, 0, 60);

    DibCanvas info(20, 40, RGB(10, 200, 10));
    DrawOn(info, [&](CDC* dc) { look.OnDrawCaptionBarInfoArea(dc, nullptr, CRect(0, 0, 20, 40)); });
    EXPECT_EQ(RGB(0, 0, 60), info.Pixel(0, 20));
    EXPECT_EQ(RGB(0, 0, 60), info.Pixel(19, 20));
    // The gradient runs from white at the top to the bar face at the bottom. Rows 1 and 38 of 40
    // are close to the ends, and 10 steps per channel cover the difference.
    EXPECT_TRUE(uitest::ColorNear(RGB(255, 255, 255), info.Pixel(10, 1), 10));
    EXPECT_TRUE(uitest::ColorNear(g.m_clrBarFace, info.Pixel(10, 38), 10));
    EXPECT_EQ(look.m_clrCaptionBarText, look.GetCaptionBarTextColor(nullptr));

    look.m_penBottomLine.DeleteObject();
    look.m_penBottomLine.CreatePen(PS_SOLID, 1, RGB(70, 0, 0));
    DibCanvas splitter(60, 12, RGB(10, 200, 10));
    CRect rect(0, 0, 60, 12);
    DrawOn(splitter, [&](CDC* dc) { look.OnDrawOutlookBarSplitter(nullptr, dc, &rect, FALSE); });
    // The splitter has a line in the bottom-line colour along its first and last rows, 0 and 11,
    // with a filled area between them.
    EXPECT_EQ(RGB(70, 0, 0), splitter.Pixel(5, 0));
    EXPECT_EQ(RGB(70, 0, 0), splitter.Pixel(5, 11));
    EXPECT_NE(RGB(10, 200, 10), splitter.Pixel(5, 5));

    look.m_clrTaskPaneGroupAreaLight = RGB(250, 250, 250);
    look.m_clrTaskPaneGroupBorder = RGB(0, 0, 200);
    CDARATaskItem separator;
    separator.m_bIsSeparator = TRUE;
    separator.m_rect = CRect(0, 0, 100, 9);
    DibCanvas task(100, 10, RGB(10, 200, 10));
    // The separator line fades from the light group colour at both ends to the border colour in
    // the middle, x 50 of 100. It sits at y 4, the middle of a height of 9, and row 3 just above
    // stays untouched.
    DrawOn(task, [&](CDC* dc) { look.OnDrawTask(dc, &separator, nullptr, FALSE, FALSE); });
    EXPECT_TRUE(uitest::ColorNear(RGB(250, 250, 250), task.Pixel(0, 4), 12)) << uitest::DescribeColor(task.Pixel(0, 4));
    EXPECT_TRUE(uitest::ColorNear(RGB(0, 0, 200), task.Pixel(50, 4), 12)) << uitest::DescribeColor(task.Pixel(50, 4));
    EXPECT_TRUE(uitest::ColorNear(RGB(250, 250, 250), task.Pixel(99, 4), 12));
    EXPECT_EQ(RGB(10, 200, 10), task.Pixel(50, 3));
}

// The tooltip settings travel through an array of DWORDs and not through the parameter class. The
// test copies its object into the array, lets the look fill that, and copies it back.
TEST_F(Look2007, TooltipRecordComesFromTheStyle)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    ASSERT_TRUE(look.m_bToolTipParams);
    CDARAToolTipParams params;
    // An unusual width planted beforehand: after the call it must have given way to the look's own
    // value, which shows that the record was overwritten and not just left as passed in.
    params.m_nMaxDescrWidth = 321;
    DWORD raw[13];
    // The array starts as a copy of a constructed object, so any part the look does not write
    // still holds valid content when the bytes go back. It covers 13 x 4 = 52 bytes.
    std::memcpy(raw, &params, sizeof(raw));
    ASSERT_TRUE(look.GetToolTipParams(raw, (UINT)-1));
    std::memcpy(static_cast<void*>(&params), raw, sizeof(raw));
    EXPECT_TRUE(params.m_bRoundedCorners);
    EXPECT_EQ(RGB(255, 255, 255), params.m_clrFill);
    EXPECT_EQ(look.m_ToolTipParams.m_nMaxDescrWidth, params.m_nMaxDescrWidth);

    // A style without a tooltip record: the 2003 answer.
    look.m_bToolTipParams = FALSE;
    std::memcpy(raw, &params, sizeof(raw));
    ASSERT_TRUE(look.GetToolTipParams(raw, (UINT)-1));
    std::memcpy(static_cast<void*>(&params), raw, sizeof(raw));
    EXPECT_EQ(DARAGlobals().m_clrBarHighlight, params.m_clrFill);
}

// The test style gives two of the Outlook text colours. The others take the caption bar's text, so
// a style can leave them out and stay readable on its own caption background.
TEST_F(Look2007, OutlookTextColoursFromTheStyleOrTheCaptionBar)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    EXPECT_EQ(RGB(11, 22, 33), look.m_clrOutlookCaptionTextNormal);
    EXPECT_EQ(RGB(44, 55, 66), look.m_clrOutlookPageTextHighlighted);
    EXPECT_EQ(look.m_clrCaptionBarText, look.m_clrOutlookPageTextNormal);
    EXPECT_EQ(look.m_clrCaptionBarText, look.m_clrOutlookPageTextPressed);

    // The caption draws as in the 2003 look; only its text colour differs.
    DibCanvas drawn(20, 40, RGB(10, 200, 10)), inherited(20, 40, RGB(10, 200, 10));
    COLORREF text = 0;
    DrawOn(drawn, [&](CDC* dc) { text = look.OnFillOutlookBarCaption(dc, CRect(0, 0, 20, 40), 0); });
    // The inherited caption is drawn on a second canvas of the same size and compared at the same
    // points near the top and bottom, so the test holds for any system colours.
    DrawOn(inherited, [&](CDC* dc) { look.CDARAVisualManager2003::OnFillOutlookBarCaption(dc, CRect(0, 0, 20, 40), 0); });
    EXPECT_EQ(RGB(11, 22, 33), text);
    EXPECT_EQ(inherited.Pixel(5, 3), drawn.Pixel(5, 3));
    EXPECT_EQ(inherited.Pixel(5, 36), drawn.Pixel(5, 36));
}

// The calendar has no section of its own here: its colours are put together from the caption bar
// and highlight colours already read. The today border is not touched and keeps the value of the
// 2003 look.
TEST_F(Look2007, CalendarColoursFromTheCaptionBarAndHighlight)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    CDARACalendarColors colors;
    look.GetCalendarColors(nullptr, colors);
    EXPECT_EQ(look.m_clrCaptionBarGradientDark, colors.clrCaption);
    EXPECT_EQ(look.m_clrCaptionBarText, colors.clrCaptionText);
    EXPECT_EQ(RGB(250, 200, 80), colors.clrSelected);  // the style's highlight gradient, dark end
    EXPECT_EQ(RGB(44, 55, 66), colors.clrSelectedText);
    EXPECT_EQ(RGB(187, 85, 3), colors.clrTodayBorder);  // kept from the 2003 answer
}

// Only version number 2007 is accepted. Then TYPE 1 becomes 10, other values such as 25 stay, and
// a missing TYPE counts as 20. A description that is refused still sets the type to 20, but must
// not touch the prefix.
TEST_F(Look2007, VersionDecidesWhetherTheStyleIsReadAndItsGeneration)
{
    SectionReader look;
    const struct {
        const char* name;
        LPCWSTR text;
        BOOL loaded;
        int type;
        LPCWSTR prefix;
    } cases[] = {
        // A read description without a prefix names its images without one.
        {"generation 1 is 10", L"<VERSION><NUMBER>2007</NUMBER><TYPE>1</TYPE></VERSION>", TRUE, 10, L""},
        {"generation 25 stays", L"<VERSION><NUMBER>2007</NUMBER><TYPE>25</TYPE></VERSION>", TRUE, 25, L""},
        {"no generation is 20", L"<VERSION><NUMBER>2007</NUMBER></VERSION>", TRUE, 20, L""},
        {"a prefix, trimmed", L"<VERSION><NUMBER>2007</NUMBER><ID_PREFIX> NEW_ </ID_PREFIX></VERSION>", TRUE, 20,
         L"NEW_"},
        {"another number", L"<VERSION><NUMBER>2006</NUMBER><TYPE>1</TYPE><ID_PREFIX>NEW_</ID_PREFIX></VERSION>",
         FALSE, 20, L"OLD_"},
        {"no number", L"<VERSION><TYPE>1</TYPE></VERSION>", FALSE, 20, L"OLD_"},
        {"no version", L"<NUMBER>2007</NUMBER>", FALSE, 20, L"OLD_"},
        // A version nested in a section is not the description's.
        {"a nested version", L"<GLOBALS><VERSION><NUMBER>2007</NUMBER></VERSION></GLOBALS>", FALSE, 20, L"OLD_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.m_bStyleLoaded = FALSE;
        // 7 is none of the expected types, so the check shows that the type is set in every case,
        // also when the description is refused. The flag and the prefix are planted in each round
        // for the same reason.
        look.m_nStyleType = 7;
        SectionReader::SetPrefix(L"OLD_");
        look.Version(c.text);
        EXPECT_EQ(c.loaded, look.m_bStyleLoaded);
        EXPECT_EQ(c.type, look.m_nStyleType);
        EXPECT_STREQ(c.prefix, CDARAVisualManager2007::MakeResourceName(L"").GetString());
    }
    // The prefix is static and would otherwise stay in force for looks made later.
    SectionReader::SetPrefix(L"");
}

// Three settings of a button set are independent: its size, its glyphs and its background skin.
// Glyphs need an IconSize, and a background needs a SIZE of its own. The normal and small sets do
// not affect each other.
TEST_F(Look2007, CaptionButtonsTakeGlyphsOnlyWithAnIconSize)
{
    SectionReader look;
    SectionReader::SetPrefix(L"TEST_");
    // Sizes the description does not give come from the system metrics, which vary with the
    // machine's settings, so they are read here and not written as numbers.
    const CSize systemNormal(::GetSystemMetrics(SM_CXSIZE), ::GetSystemMetrics(SM_CYSIZE));
    const CSize systemSmall(::GetSystemMetrics(SM_CXSMSIZE), ::GetSystemMetrics(SM_CYSMSIZE));
    const struct {
        const char* name;
        LPCWSTR buttons;
        CSize normal, small;
        bool normalGlyphs, smallClose, normalBack;
    } cases[] = {
        {"a size without glyphs", L"<NORMAL><ConstSize>30, 20</ConstSize></NORMAL>", CSize(30, 20), systemSmall,
         false, false, false},
        {"glyphs and a background",
         L"<NORMAL><IconSize>6, 6</IconSize><SIZE>8, 8</SIZE><CORNERS>1, 1, 1, 1</CORNERS></NORMAL>", systemNormal,
         systemSmall, true, false, true},
        // The small set's glyphs carry their own suffix.
        {"small glyphs", L"<SMALL><ConstSize>16, 14</ConstSize><IconSize>4, 4</IconSize></SMALL>", systemNormal,
         CSize(16, 14), false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the skins of the case before. The clean-up keeps button sizes, so the system
        // size expected in the second case, after 30 x 20 in the first, shows that the reader
        // itself starts from the system size.
        look.CleanUpStyle();
        CString text = L"<MAINWND><CAPTION><BUTTONS>";
        text += c.buttons;
        text += L"</BUTTONS></CAPTION></MAINWND>";
        look.MainWnd(text);
        EXPECT_EQ(c.normal, look.GetNcBtnSize(FALSE));
        EXPECT_EQ(c.small, look.GetNcBtnSize(TRUE));
        for (CDARAImageStrip* strip : {&look.m_imgSysBtnClose[0], &look.m_imgSysBtnRestore[0],
                                       &look.m_imgSysBtnMaximize[0], &look.m_imgSysBtnMinimize[0],
                                       &look.m_imgSysBtnHelp[0]})
            EXPECT_EQ(c.normalGlyphs, strip->GetImageWell() != nullptr);
        EXPECT_EQ(c.smallClose, look.m_imgSysBtnClose[1].GetImageWell() != nullptr);
        EXPECT_EQ(nullptr, look.m_imgSysBtnHelp[1].GetImageWell());
        // IsValid returns a BOOL; the comparison with FALSE turns it into a bool to match the
        // table's column.
        EXPECT_EQ(c.normalBack, look.m_ctrlSysBtnBack[0].IsValid() != FALSE);
        EXPECT_FALSE(look.m_ctrlSysBtnBack[1].IsValid());
    }
    SectionReader::SetPrefix(L"");
}

// The light pens are made while a TOOLBAR element is read. A BARS section with only a menu bar
// therefore leaves them without a handle, and code that selects them has to allow for that.
TEST_F(Look2007, OnlyAToolbarElementMakesTheSeparatorsLightPens)
{
    SectionReader look;
    // Gives -1 both for a pen without a handle and for one that cannot be queried. GetObject
    // returns 0 on failure, so info is used only when it was filled.
    auto colour = [](CPen& pen) {
        LOGPEN info = {};
        return pen.GetSafeHandle() && ::GetObject(pen.GetSafeHandle(), sizeof(info), &info) ? info.lopnColor
                                                                                             : (COLORREF)-1;
    };
    look.CleanUpStyle();
    look.Bars(L"<BARS><MENUBAR></MENUBAR></BARS>");
    EXPECT_EQ(nullptr, look.m_penBottomLineLight.GetSafeHandle());

    look.Bars(L"<BARS><TOOLBAR><BottomLineColor>100, 0, 0</BottomLineColor></TOOLBAR></BARS>");
    EXPECT_EQ(RGB(100, 0, 0), look.m_clrToolBarBottomLine);
    // The light line is mixed from the bottom line colour and white. The same MixColors call gives
    // the expected value, so the test fixes the inputs and the weight of 95 but not the rounding.
    EXPECT_EQ(CDARADCPainter::MixColors(RGB(100, 0, 0), RGB(255, 255, 255), 95), colour(look.m_penBottomLineLight));
    EXPECT_EQ(RGB(255, 255, 255), colour(look.m_penSeparatorLight));
}

// Shows what Style takes from a description: the STYLE element must be there, its own VERSION must
// say 2007, and sections next to STYLE are ignored. The bar text serves as the sign that a section
// was read.
TEST_F(Look2007, WholeDescriptionsAreReadInsideTheirStyleElementOnly)
{
    SectionReader look;
    const COLORREF text = DARAGlobals().m_clrBarText;
    const struct {
        const char* name;
        LPCWSTR description;
        BOOL loaded;
        COLORREF barText;
    } cases[] = {
        {"a version alone", L"<STYLE><VERSION><NUMBER>2007</NUMBER></VERSION></STYLE>", TRUE, text},
        {"no style element", L"<VERSION><NUMBER>2007</NUMBER></VERSION><GLOBALS><BarText>1,2,3</BarText></GLOBALS>",
         FALSE, text},
        {"sections outside the style element",
         L"<GLOBALS><BarText>1,2,3</BarText></GLOBALS><STYLE><VERSION><NUMBER>2007</NUMBER></VERSION></STYLE>", TRUE,
         text},
        {"another version number",
         L"<STYLE><VERSION><NUMBER>2003</NUMBER></VERSION><GLOBALS><BarText>1,2,3</BarText></GLOBALS></STYLE>", FALSE,
         text},
        {"a section read",
         L"<STYLE><VERSION><NUMBER>2007</NUMBER></VERSION><GLOBALS><BarText>1,2,3</BarText></GLOBALS></STYLE>", TRUE,
         RGB(1, 2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bar text is global and outlives a load, so the last known value is put back before
        // each case. Otherwise a case that reads nothing could inherit 1, 2, 3.
        DARAGlobals().m_clrBarText = text;
        look.Style(c.description);
        EXPECT_EQ(c.loaded, look.m_bStyleLoaded);
        EXPECT_EQ(c.barText, DARAGlobals().m_clrBarText);
    }
}

TEST_F(Look2007, LaterSectionsTakeTheirDefaultsFromEarlierOnes)
{
    SectionReader look;
    // Each source has its own number, so an expected colour names where it came from: 1 the bar
    // background, 2 the menu bar text, 3 the edit border and 4 the combo button. The ribbon and
    // status bar have no values here and must be read after these or take their defaults from
    // them.
    look.Style(L"<STYLE><VERSION><NUMBER>2007</NUMBER></VERSION>"
               L"<BARS><DEFAULT><Bkgnd>1,1,1</Bkgnd></DEFAULT><MENUBAR><TextNormal>2,2,2</TextNormal></MENUBAR></BARS>"
               L"<EDIT><BorderNormal>3,3,3</BorderNormal></EDIT>"
               L"<COMBO><BUTTON><GradientStartNormal>4,4,4</GradientStartNormal></BUTTON></COMBO></STYLE>");
    ASSERT_TRUE(look.m_bStyleLoaded);
    // The rarely used items' column, the ribbon's edit fields and combo
    // buttons, and its category text.
    EXPECT_EQ(RGB(1, 1, 1), look.m_clrMenuRarelyUsed);
    EXPECT_EQ(RGB(3, 3, 3), look.m_clrRibbonEditBorder);
    EXPECT_EQ(RGB(4, 4, 4), look.m_clrRibbonComboBtnStart);
    EXPECT_EQ(RGB(2, 2, 2), look.m_clrRibbonCategoryText);
    EXPECT_EQ(RGB(2, 2, 2), look.m_clrStatusBarText);
}

namespace {

COLORREF LoadedPenColour(CPen& pen)
{
    // The -1 for a missing pen cannot be confused with a real colour, as RGB leaves the top byte
    // zero.
    LOGPEN lp = {};
    return pen.GetSafeHandle() && ::GetObject(pen.GetSafeHandle(), sizeof(lp), &lp) ? lp.lopnColor : (COLORREF)-1;
}

}  // namespace

// The grid's values come from one of three places: its own section, the toolbar and bar colours,
// or nowhere, in which case they stay -1. The three cases cover these in turn with the same first
// part of the description.
TEST_F(Look2007, GridSectionGivesLinesPensAndColoursOrDerivesThem)
{
    // These must equal the TOOLBAR values in the description below. Derived rows are recognised by
    // them: even rows take the light end and odd rows the dark end.
    const COLORREF kLight = RGB(201, 202, 203), kDark = RGB(101, 102, 103), kText = RGB(11, 12, 13),
                   kBottom = RGB(31, 32, 33);
    const LPCWSTR head = L"<STYLE><VERSION><NUMBER>2007</NUMBER></VERSION>"
                         L"<GLOBALS><BarFace>7,7,7</BarFace><BarShadow>8,8,8</BarShadow></GLOBALS>"
                         L"<BARS><TOOLBAR><GradientLight>201,202,203</GradientLight>"
                         L"<GradientDark>101,102,103</GradientDark><TextNormal>11,12,13</TextNormal>"
                         L"<BottomLineColor>31,32,33</BottomLineColor></TOOLBAR></BARS>"
                         L"<HEADER><NormalBorder>50,51,52</NormalBorder></HEADER>";
    struct Case {
        const char* name;
        LPCWSTR grid;
        // Here -1 is a real expectation for the row and line colours, namely unset. For subLine it
        // means not checked, and expandLight uses -2 for not checked. In separator, -1 stands for
        // a colour known only at run time.
        COLORREF leftOffset, groupLine, subLine, evenBack, oddBack, vertLine, expandLight;
        COLORREF separator;  // -1: the bar shadow from before the load
    } cases[] = {
        // Without a GRID section the offset and the group line follow the
        // bars; the colour set stays unset.
        {"no grid", L"", RGB(7, 7, 7), RGB(8, 8, 8), (COLORREF)-1, (COLORREF)-1, (COLORREF)-1, (COLORREF)-1,
         (COLORREF)-2, (COLORREF)-1},
        // A GRID without COLORS derives the rows from the toolbar.
        {"grid without colours", L"<GRID><GroupLine>40,41,42</GroupLine></GRID>", RGB(7, 7, 7), RGB(40, 41, 42),
         RGB(40, 41, 42), kLight, kDark, kBottom, (COLORREF)-2, (COLORREF)-1},
        {"grid with its own values",
         L"<GRID><LeftOffset>1,2,3</LeftOffset><GroupSubLine>4,5,6</GroupSubLine>"
         L"<ExpandBoxLight>60,61,62</ExpandBoxLight><HEADER><Separator>90,91,92</Separator></HEADER>"
         L"<COLORS><EVEN_COLORS><COLOR_FILL>70,71,72</COLOR_FILL></EVEN_COLORS></COLORS></GRID>",
         RGB(1, 2, 3), RGB(8, 8, 8), RGB(4, 5, 6), RGB(70, 71, 72), (COLORREF)-1, (COLORREF)-1, RGB(60, 61, 62),
         RGB(90, 91, 92)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionReader look;
        CString text = head;
        text += c.grid;
        text += L"</STYLE>";
        // The separator pen is made at the start of the load.
        const COLORREF shadowBefore = DARAGlobals().m_clrBarShadow;
        // The description changes the bar shadow to 8, 8, 8, but the separator pen already exists
        // by then, so it has the shadow from before the load. That is why the shadow is saved
        // first, and anew in each case, since the load before may have changed it.
        look.Style(text);
        EXPECT_EQ(c.separator == (COLORREF)-1 ? shadowBefore : c.separator, LoadedPenColour(look.m_penGridSeparator));
        ASSERT_TRUE(look.IsStyleUsable());
        EXPECT_EQ(c.leftOffset, look.GetGridLeftOffsetColor(nullptr));
        // Without a GroupLine this is 8, 8, 8, the shadow just read, unlike the separator pen.
        // With GroupLine at 40, 41, 42 the sub line takes that value as well unless it has one of
        // its own.
        EXPECT_EQ(c.groupLine, look.m_clrGridGroupLine);
        if (c.subLine != (COLORREF)-1) {
            EXPECT_EQ(c.subLine, look.m_clrGridGroupSubLine);
        }
        CDARAGridColors colors;
        ASSERT_TRUE(look.GetGridColors(nullptr, colors, RGB(0, 0, 0)));
        EXPECT_EQ(c.evenBack, colors.m_EvenColors.m_clrBackground);
        EXPECT_EQ(c.oddBack, colors.m_OddColors.m_clrBackground);
        EXPECT_EQ(c.vertLine, colors.m_clrVertLine);
        // True only for the GRID without COLORS, where all the rows are derived: odd rows and
        // horizontal lines take the dark end, the group gradient the light end, and selected rows
        // a colour of the ribbon's combo button.
        if (c.oddBack == kDark) {
            EXPECT_EQ(kText, colors.m_EvenColors.m_clrText);
            EXPECT_EQ(kDark, colors.m_clrHorzLine);
            EXPECT_EQ(kLight, colors.m_GroupColors.m_clrGradient);
            EXPECT_EQ(look.m_clrRibbonComboBtnFinishHighlighted, colors.m_SelColors.m_clrBackground);
            // The header rows keep no colour of their own.
            EXPECT_EQ((COLORREF)-1, colors.m_HeaderColors.m_clrBackground);
            EXPECT_EQ(90, colors.m_HeaderColors.m_nGradientAngle);
        }
        if (c.expandLight != (COLORREF)-2) {
            EXPECT_EQ(c.expandLight, LoadedPenColour(look.m_penGridExpandBoxLight));
        }
    }
}

// The planner paints its working hours with a brush, so reading the colour must also make the
// brush, and both must have the same value.
TEST_F(Look2007, APlannerWorkColourMakesItsBrush)
{
    SectionReader look;
    look.Style(L"<STYLE><VERSION><NUMBER>2007</NUMBER></VERSION>"
               L"<PLANNER><WorkColor>21,22,23</WorkColor></PLANNER></STYLE>");
    ASSERT_TRUE(look.m_brPlannerWork.GetSafeHandle());
    LOGBRUSH lb = {};
    ASSERT_TRUE(::GetObject(look.m_brPlannerWork.GetSafeHandle(), sizeof(lb), &lb));
    EXPECT_EQ(RGB(21, 22, 23), lb.lbColor);
    EXPECT_EQ(RGB(21, 22, 23), look.m_clrPlannerWork);
}

// One look reads two descriptions. The second says nothing about these colours, and although Style
// cleans up first, they stay: the clean-up does not name them. Red values from 1 to 8 identify
// each colour through nested sections.
TEST_F(Look2007, ColoursOnlyADescriptionGivesOutliveALaterSilentOne)
{
    SectionReader look;
    look.Style(L"<STYLE><VERSION><NUMBER>2007</NUMBER></VERSION>"
               L"<HEADER><NormalStart>1,0,0</NormalStart><HighlightedStart>2,0,0</HighlightedStart></HEADER>"
               L"<TASK><GROUP><NORMAL><CAPTION><TextHighlighted>3,0,0</TextHighlighted></CAPTION></NORMAL>"
               L"<SPECIAL><CAPTION><DarkHighlighted>4,0,0</DarkHighlighted></CAPTION></SPECIAL></GROUP></TASK>"
               L"<MAINWND><MainClientArea>5,0,0</MainClientArea></MAINWND>"
               L"<RIBBON><CONTEXT><CATEGORY><TAB><TextNormal>6,0,0</TextNormal></TAB></CATEGORY>"
               L"<PANEL><TextNormal>7,0,0</TextNormal><CAPTION><TextHighlighted>8,0,0</TextHighlighted></CAPTION>"
               L"</PANEL></CONTEXT></RIBBON></STYLE>");
    // Still a valid 2007 description, so it is read to the end; the colours are kept by a
    // successful load, not because the load was refused.
    look.Style(L"<STYLE><VERSION><NUMBER>2007</NUMBER></VERSION></STYLE>");
    // Context colours and context panel texts too.
    for (const CDARARibbonContextStyle& context : look.m_ContextStyles)
        EXPECT_EQ(RGB(6, 0, 0), context.m_clrTabText);
    EXPECT_EQ(RGB(7, 0, 0), look.m_clrRibbonContextPanelText);
    EXPECT_EQ(RGB(8, 0, 0), look.m_clrRibbonContextPanelCaptionTextHighlighted);
    EXPECT_EQ(RGB(1, 0, 0), look.m_clrHeaderNormalStart);
    EXPECT_EQ(RGB(2, 0, 0), look.m_clrHeaderHighlightedStart);
    EXPECT_EQ(RGB(3, 0, 0), look.m_clrTaskPaneGroupCaptionTextHigh);
    EXPECT_EQ(RGB(4, 0, 0), look.m_clrTaskPaneGroupCaptionHighSpecDark);
    EXPECT_EQ(RGB(5, 0, 0), look.m_clrMainClientArea);
    // The grid's header takes the kept header colour.
    EXPECT_EQ(RGB(1, 0, 0), look.m_clrGridHeaderNormalStart);
}

// Three sources meet in every context colour: the tab text 200 from the CONTEXT category, the
// highlighted tab text 11 from the ordinary category as a default, and the caption text 10 from
// the ordinary category's normal text.
TEST_F(Look2007, EveryContextColourTakesTheOneCategoryDescription)
{
    // Elements named after a colour are no part of the description: every
    // colour takes the texts of the shared category element and its defaults.
    SectionReader look;
    look.Style(L"<STYLE><VERSION><NUMBER>2007</NUMBER></VERSION><RIBBON><CATEGORY><TAB>"
               L"<TextNormal>10,0,0</TextNormal><TextHighlighted>11,0,0</TextHighlighted></TAB></CATEGORY>"
               L"<CONTEXT><CATEGORY><TAB><TextNormal>200,0,0</TextNormal></TAB></CATEGORY>"
               L"<RED><TextCaption>1,2,3</TextCaption><TextTab>4,5,6</TextTab></RED></CONTEXT></RIBBON></STYLE>");
    // The array has one entry for each context colour, 1 to 7. Checking every one shows that RED,
    // although it is named in the description, does not give its colour anything different.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const CDARARibbonContextStyle& context = look.m_ContextStyles[i];
        EXPECT_EQ(RGB(200, 0, 0), context.m_clrTabText);
        EXPECT_EQ(RGB(11, 0, 0), context.m_clrTabTextHighlighted);
        EXPECT_EQ(RGB(10, 0, 0), context.m_clrCaptionText);
    }
}

TEST_F(Look2007, RibbonSkinsScaleWithTheScreenWithTheirMargins)
{
    CDARAGlobals& g = DARAGlobals();
    const BOOL scaleImages = g.m_bScaleImages;
    const double scale = g.m_dblScale;
    const struct {
        const char* name;
        double scale;
        BOOL scaled;
        CRect image, corners;
    } cases[] = {
        {"screen at 1.0", 1.0, FALSE, CRect(0, 0, 10, 10), CRect(2, 1, 3, 2)},
        {"screen at 1.5", 1.5, TRUE, CRect(0, 0, 15, 15), CRect(3, 2, 5, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.m_bScaleImages = TRUE;
        g.m_dblScale = c.scale;
        SectionReader look;
        look.Style(L"<STYLE><VERSION><NUMBER>2007</NUMBER><ID_PREFIX>TEST_</ID_PREFIX></VERSION>"
                   L"<RIBBON><PANEL><BUTTONS><BUTTON_CHECK><SIZE>10, 10</SIZE><CORNERS>2, 1, 3, 2</CORNERS>"
                   L"</BUTTON_CHECK></BUTTONS></PANEL></RIBBON>"
                   L"<SLIDER><THUMB_B><SIZE>8, 8</SIZE><CORNERS>2, 1, 3, 2</CORNERS></THUMB_B></SLIDER></STYLE>");
        // The scale matters only while the skins are read. It is put back before the first ASSERT,
        // because a failing ASSERT leaves the test at once and would carry the scale over to later
        // tests.
        g.m_bScaleImages = scaleImages;
        g.m_dblScale = scale;
        ASSERT_TRUE(look.m_ctrlRibbonBtnCheck.IsValid());
        EXPECT_EQ(c.scaled, look.m_ctrlRibbonBtnCheck.IsScaled());
        EXPECT_EQ(c.image, look.m_ctrlRibbonBtnCheck.GetParams().m_rectImage);
        EXPECT_EQ(c.corners, look.m_ctrlRibbonBtnCheck.GetParams().m_rectCorners);
        // Sliders outside the ribbon keep their size.
        ASSERT_TRUE(look.m_ctrlSliderThumb[0].IsValid());
        // The same corner numbers as the ribbon skin, so at 1.5 the two skins differ only because
        // of the section they belong to.
        EXPECT_FALSE(look.m_ctrlSliderThumb[0].IsScaled());
        EXPECT_EQ(CRect(2, 1, 3, 2), look.m_ctrlSliderThumb[0].GetParams().m_rectCorners);
    }
    CDARAVisualManager2007::CleanUpResources();
}

TEST_F(Look2007, CaptionColoursFollowTheSystemUntilADescriptionGivesThem)
{
    SectionReader look;
    CDARAGlobals& g = DARAGlobals();
    g.m_clrActiveCaption = RGB(1, 0, 0);
    g.m_clrInactiveCaption = RGB(2, 0, 0);
    g.m_clrCaptionText = RGB(3, 0, 0);
    g.m_clrInactiveCaptionText = RGB(4, 0, 0);
    // The order must match the expected arrays below, which are compared by position: active and
    // inactive start and finish, then the two texts, then the two title texts.
    COLORREF* colours[] = {&look.m_clrAppCaptionActiveStart,     &look.m_clrAppCaptionActiveFinish,
                           &look.m_clrAppCaptionInactiveStart,   &look.m_clrAppCaptionInactiveFinish,
                           &look.m_clrAppCaptionActiveText,      &look.m_clrAppCaptionInactiveText,
                           &look.m_clrAppCaptionActiveTitleText, &look.m_clrAppCaptionInactiveTitleText};
    // Marks every colour as never given. Only colours in this state are filled from the system
    // captions, which is why the value 9, 9, 9 from the second load survives the third.
    for (COLORREF* clr : colours)
        *clr = (COLORREF)-1;
    const struct {
        const char* name;
        LPCWSTR description;
        COLORREF expected[8];
    } loads[] = {
        {"none given", L"<MAINWND></MAINWND>",
         {RGB(1, 0, 0), RGB(1, 0, 0), RGB(2, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(3, 0, 0),
          RGB(4, 0, 0)}},
        {"one given",
         L"<MAINWND><CAPTION><ActiveTitleText>9,9,9</ActiveTitleText></CAPTION></MAINWND>",
         {RGB(1, 0, 0), RGB(1, 0, 0), RGB(2, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(9, 9, 9),
          RGB(4, 0, 0)}},
        // A later description that is silent keeps what the last one gave,
        // clean-up or not.
        {"silent again", L"<MAINWND></MAINWND>",
         {RGB(1, 0, 0), RGB(1, 0, 0), RGB(2, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(9, 9, 9),
          RGB(4, 0, 0)}},
    };
    for (const auto& load : loads) {
        SCOPED_TRACE(load.name);
        // The clean-up runs before every load to show that it does not take given caption colours
        // away. The loads build on one another, so their order is part of the test.
        look.CleanUpStyle();
        look.MainWnd(load.description);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(load.expected[i], *colours[i]) << i;
    }
}

// Each level takes what it lacks from the one before: bar dark from bar light, toolbar from bar,
// vertical toolbar from toolbar, menu bar from toolbar, and vertical menu bar from menu bar. In
// the last case the menu bar gives light 5 and takes dark 3 from the toolbar, so its vertical pair
// is 5 and 3.
TEST_F(Look2007, BarGradientsDeriveFromTheOnesTheStyleGives)
{
    SectionReader look;
    const COLORREF a1 = RGB(101, 0, 0), a2 = RGB(102, 0, 0), b1 = RGB(0, 101, 0), b2 = RGB(0, 102, 0),
                   c1 = RGB(0, 0, 101), c2 = RGB(0, 0, 102);
    const COLORREF one = RGB(1, 1, 1), two = RGB(2, 2, 2), three = RGB(3, 3, 3), four = RGB(4, 4, 4),
                   five = RGB(5, 5, 5);
    struct Case {
        const char* name;
        LPCWSTR text;
        // bar, toolbar, toolbar vertical, menu bar, menu bar vertical:
        // light and dark of each
        COLORREF expected[10];
    } cases[] = {
        // Without colours of its own the bars are flat in the older look's
        // light bar colour, every level taking the one before it.
        {"silent style", L"<BARS></BARS>", {a1, a1, a1, a1, a1, a1, a1, a1, a1, a1}},
        {"a light bar colour alone", L"<BARS><DEFAULT><GradientLight>1,1,1</GradientLight></DEFAULT></BARS>",
         {one, one, one, one, one, one, one, one, one, one}},
        {"each level given in part",
         L"<BARS><DEFAULT><GradientLight>1,1,1</GradientLight><GradientDark>2,2,2</GradientDark></DEFAULT>"
         L"<TOOLBAR><GradientDark>3,3,3</GradientDark><GradientVertLight>4,4,4</GradientVertLight></TOOLBAR>"
         L"<MENUBAR><GradientLight>5,5,5</GradientLight></MENUBAR></BARS>",
         {one, two, one, three, four, three, five, three, five, three}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Six different start values show which old ones survive. In the silent case only a1 does,
        // spread over all ten places; a2 and the old toolbar colours must not reappear.
        look.m_clrBarGradientLight = a1;
        look.m_clrBarGradientDark = a2;
        look.m_clrToolBarGradientLight = b1;
        look.m_clrToolBarGradientDark = b2;
        look.m_clrToolBarGradientVertLight = c1;
        look.m_clrToolBarGradientVertDark = c2;
        look.m_clrImageShadow = RGB(7, 7, 7);
        look.Bars(c.text);
        // Image shadows take the mix of the bar gradient, whatever the style gave.
        EXPECT_EQ(CDARADCPainter::MixColorsHsv(c.expected[1], c.expected[0], 1.0, 1, 1), look.m_clrImageShadow);
        const COLORREF actual[10] = {look.m_clrBarGradientLight,        look.m_clrBarGradientDark,
                                     look.m_clrToolBarGradientLight,    look.m_clrToolBarGradientDark,
                                     look.m_clrToolBarGradientVertLight, look.m_clrToolBarGradientVertDark,
                                     look.m_clrMenuBarGradientLight,    look.m_clrMenuBarGradientDark,
                                     look.m_clrMenuBarGradientVertLight, look.m_clrMenuBarGradientVertDark};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(c.expected[i], actual[i]) << i;
    }
}

// The toolbar gives text colours too, with other numbers, so the test tells the two possible
// sources apart: 7 and 8 can come only from the menu bar. The disabled colour also serves the
// extended status bar.
TEST_F(Look2007, StatusBarTextDefaultsToTheMenuBarText)
{
    SectionReader look;
    look.Bars(L"<BARS><TOOLBAR><TextNormal>1,1,1</TextNormal><TextDisabled>2,2,2</TextDisabled></TOOLBAR>"
              L"<MENUBAR><TextNormal>7,7,7</TextNormal><TextDisabled>8,8,8</TextDisabled></MENUBAR></BARS>");
    EXPECT_EQ(RGB(7, 7, 7), look.m_clrStatusBarText);
    EXPECT_EQ(RGB(8, 8, 8), look.m_clrStatusBarTextDisabled);
    EXPECT_EQ(RGB(8, 8, 8), look.m_clrExtStatusBarTextDisabled);
}

// A colour the CAPTIONBAR element leaves out keeps the value it had and takes no default from
// another bar. The start values are therefore planted before every case.
TEST_F(Look2007, CaptionBarColoursFromTheStyleOrKept)
{
    SectionReader look;
    const COLORREF light = RGB(101, 0, 0), dark = RGB(102, 0, 0), text = RGB(103, 0, 0);
    const struct {
        const char* name;
        LPCWSTR style;
        COLORREF light, dark, text;
    } cases[] = {
        {"silent", L"<BARS></BARS>", light, dark, text},
        {"all three",
         L"<BARS><CAPTIONBAR><GradientLight>1,1,1</GradientLight><GradientDark>2,2,2</GradientDark>"
         L"<TextNormal>3,3,3</TextNormal></CAPTIONBAR></BARS>",
         RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)},
        {"the text alone", L"<BARS><CAPTIONBAR><TextNormal>3,3,3</TextNormal></CAPTIONBAR></BARS>", light, dark,
         RGB(3, 3, 3)},
        // Another bar's keys are not the caption bar's.
        {"the status bar's text", L"<BARS><STATUSBAR><TextNormal>4,4,4</TextNormal></STATUSBAR></BARS>", light, dark,
         text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.m_clrCaptionBarGradientLight = light;
        look.m_clrCaptionBarGradientDark = dark;
        look.m_clrCaptionBarText = text;
        look.Bars(c.style);
        EXPECT_EQ(c.light, look.m_clrCaptionBarGradientLight);
        EXPECT_EQ(c.dark, look.m_clrCaptionBarGradientDark);
        EXPECT_EQ(c.text, look.m_clrCaptionBarText);
    }
}

// A selection background without its text colour could make selected text unreadable, so one of
// the two alone is ignored and the globals stay as they were. Both together are applied and the
// selection brush is made again to match.
TEST_F(Look2007, SelectionColoursChangeOnlyAsAPairCaptionsTogether)
{
    CDARAGlobals& g = DARAGlobals();
    SectionReader look;
    const COLORREF selection = g.m_clrSelection, selectionText = g.m_clrSelectionText;
    look.Globals(L"<GLOBALS><Highlight>1,2,3</Highlight></GLOBALS>");
    EXPECT_EQ(selection, g.m_clrSelection);
    look.Globals(L"<GLOBALS><HighlightText>4,5,6</HighlightText></GLOBALS>");
    EXPECT_EQ(selectionText, g.m_clrSelectionText);
    look.Globals(L"<GLOBALS><Highlight>1,2,3</Highlight><HighlightText>4,5,6</HighlightText></GLOBALS>");
    EXPECT_EQ(RGB(1, 2, 3), g.m_clrSelection);
    EXPECT_EQ(RGB(4, 5, 6), g.m_clrSelectionText);
    LOGBRUSH brush = {};
    ASSERT_TRUE(::GetObject(g.m_brSelection.GetSafeHandle(), sizeof(brush), &brush));
    EXPECT_EQ(RGB(1, 2, 3), brush.lbColor);

    // The active caption colours stand for the inactive ones too, unless
    // those are given.
    look.Globals(L"<GLOBALS><ActiveCaption>9,8,7</ActiveCaption><CaptionText>6,5,4</CaptionText></GLOBALS>");
    // Only the active pair was given, 9, 8, 7 and 6, 5, 4, and the inactive pair takes the same
    // values, brush included. In the last load the inactive pair has its own values, and these
    // win.
    EXPECT_EQ(RGB(9, 8, 7), g.m_clrActiveCaption);
    EXPECT_EQ(RGB(9, 8, 7), g.m_clrInactiveCaption);
    EXPECT_EQ(RGB(6, 5, 4), g.m_clrInactiveCaptionText);
    ASSERT_TRUE(::GetObject(g.m_brInactiveCaption.GetSafeHandle(), sizeof(brush), &brush));
    EXPECT_EQ(RGB(9, 8, 7), brush.lbColor);
    look.Globals(L"<GLOBALS><ActiveCaption>9,8,7</ActiveCaption><InactiveCaption>3,3,3</InactiveCaption>"
                 L"<InactiveCaptionText>2,2,2</InactiveCaptionText></GLOBALS>");
    EXPECT_EQ(RGB(3, 3, 3), g.m_clrInactiveCaption);
    EXPECT_EQ(RGB(2, 2, 2), g.m_clrInactiveCaptionText);
}

// A description names many skins that no other test draws, so it is enough here that each was
// found. The same list is checked again after a failed reload, when none may remain.
TEST_F(Look2007, ReadsTheMenuAndBarSkins)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    for (CDARAControlRenderer* skin : {&look.m_ctrlMenuItemShowAll, &look.m_ctrlMenuButtonBorder,
                                       &look.m_ctrlMenuBarBtn, &look.m_ctrlPopupBorder, &look.m_ctrlOutlookWndBar,
                                       &look.m_ctrlPopupResizeBar, &look.m_ctrlToolBarBorder})
        EXPECT_TRUE(skin->IsValid());
    EXPECT_NE(nullptr, look.m_imgMenuItemMarkerR.GetImageWell());
    // Of the resize grips the style names only one.
    EXPECT_NE(nullptr, look.m_imgPopupResizeBar_HVT.GetImageWell());
    EXPECT_EQ(nullptr, look.m_imgPopupResizeBar_HV.GetImageWell());
    EXPECT_EQ(nullptr, look.m_imgPopupResizeBar_V.GetImageWell());
    // A reload starts from nothing.
    DARAGlobals().m_nBitsPerPixel = 8;
    // Reloading at 8 bits clears the old skins before it finds that the style cannot be used, so
    // no skin of the former style is left for drawing code to pick up.
    look.RefreshColors();
    for (CDARAControlRenderer* skin : {&look.m_ctrlMenuItemShowAll, &look.m_ctrlMenuButtonBorder,
                                       &look.m_ctrlMenuBarBtn, &look.m_ctrlPopupBorder, &look.m_ctrlOutlookWndBar,
                                       &look.m_ctrlPopupResizeBar, &look.m_ctrlToolBarBorder})
        EXPECT_FALSE(skin->IsValid());
    EXPECT_EQ(nullptr, look.m_imgPopupResizeBar_HVT.GetImageWell());
}

// Pixels of a colour in a standard glyph drawn in a variant.
int GlyphPixels(int variant, COLORREF clr)
{
    // The background is a pure green that none of the glyph colours in the test equals. Only exact
    // matches are counted, so more than 0 means the glyph was drawn in that colour and 0 means it
    // was not.
    DibCanvas canvas(20, 20, RGB(0, 255, 0));
    DrawOn(canvas, [&](CDC* dc) { CDARAMenuGlyphs::DrawGlyphCentred(dc, 0, CRect(0, 0, 20, 20), variant,
                                                                    CSize(0, 0)); });
    return canvas.CountColor(CRect(0, 0, 20, 20), clr);
}

// The glyph images are shared by all looks, so a tint made while a style is read must be taken
// back when the look goes. The test covers setting tints, replacing them, and undoing them after
// both a good and a failed load.
TEST_F(Look2007, MenuGlyphTintsAndTheirUndoing)
{
    const COLORREF red = RGB(200, 0, 0), blue = RGB(0, 0, 200), green = RGB(0, 150, 0);
    ASSERT_GT(GlyphPixels(CDARAMenuGlyphs::kNormal, RGB(0, 0, 0)), 0);
    {
        SectionReader look;
        look.Menu(L"<MENU><TextNormal>0,0,0</TextNormal>"
                  L"<COLORS><Black>200,0,0</Black><Gray>0,0,200</Gray></COLORS></MENU>");
        EXPECT_GT(GlyphPixels(CDARAMenuGlyphs::kNormal, red), 0);
        EXPECT_EQ(0, GlyphPixels(CDARAMenuGlyphs::kNormal, RGB(0, 0, 0)));
        // The second black takes the first when absent.
        EXPECT_GT(GlyphPixels(CDARAMenuGlyphs::kBlack, red), 0);
        EXPECT_GT(GlyphPixels(CDARAMenuGlyphs::kGray, blue), 0);
        // Variants the style does not name keep their colour.
        EXPECT_GT(GlyphPixels(CDARAMenuGlyphs::kLtGray, RGB(192, 192, 192)), 0);

        // ImagesColor is one colour for both black variants and replaces the tints set by COLORS
        // just before, so the second call starts from glyphs that are already red.
        look.Menu(L"<MENU><ImagesColor>0,150,0</ImagesColor></MENU>");
        EXPECT_GT(GlyphPixels(CDARAMenuGlyphs::kNormal, green), 0);
        EXPECT_GT(GlyphPixels(CDARAMenuGlyphs::kBlack, green), 0);
    }
    // The look gone, no glyph keeps a tint.
    EXPECT_GT(GlyphPixels(CDARAMenuGlyphs::kNormal, RGB(0, 0, 0)), 0);
    // The inner scope has ended and destroyed the look, which is what takes the tints back. Gray
    // returns to 128, 128, 128, so each variant gets its own colour again and not a common one.
    EXPECT_EQ(0, GlyphPixels(CDARAMenuGlyphs::kBlack, green));
    EXPECT_EQ(0, GlyphPixels(CDARAMenuGlyphs::kGray, blue));
    EXPECT_GT(GlyphPixels(CDARAMenuGlyphs::kGray, RGB(128, 128, 128)), 0);

    // Also when a later load of the look failed (here at 256 colours).
    {
        SectionReader look;
        look.Menu(L"<MENU><TextNormal>0,0,0</TextNormal><COLORS><Black>200,0,0</Black></COLORS></MENU>");
        ASSERT_GT(GlyphPixels(CDARAMenuGlyphs::kNormal, red), 0);
        const int depth = DARAGlobals().m_nBitsPerPixel;
        DARAGlobals().m_nBitsPerPixel = 8;
        look.RefreshColors();
        // The depth is put back at once, so the glyph checks that follow run at the normal depth
        // and an early return cannot leave it at 8.
        DARAGlobals().m_nBitsPerPixel = depth;
        ASSERT_FALSE(look.m_bStyleLoaded);
        // The failed load leaves the glyphs red while the look is alive. That makes the following
        // checks meaningful: the tint goes only with the look, even though no style is loaded any
        // more.
        ASSERT_GT(GlyphPixels(CDARAMenuGlyphs::kNormal, red), 0);
    }
    EXPECT_EQ(0, GlyphPixels(CDARAMenuGlyphs::kNormal, red));
    EXPECT_GT(GlyphPixels(CDARAMenuGlyphs::kNormal, RGB(0, 0, 0)), 0);
}

// Reading the classic combo button also fills the ribbon's set, so a style without a ribbon edit
// button still has usable colours. The pressed border 3 arrives in two steps, from the highlighted
// border to the classic pressed one and from there to the ribbon.
TEST_F(Look2007, RibbonComboButtonsStartAsTheClassicOnes)
{
    SectionReader look;
    look.SetPrefix(L"TEST_");
    look.Combo(L"<COMBO><BUTTON><GradientStartNormal>1,1,1</GradientStartNormal>"
               L"<GradientStartHighlighted>2,2,2</GradientStartHighlighted>"
               L"<BtnBorderHighlighted>3,3,3</BtnBorderHighlighted></BUTTON></COMBO>");
    EXPECT_EQ(RGB(1, 1, 1), look.m_clrRibbonComboBtnStart);
    EXPECT_EQ(RGB(2, 2, 2), look.m_clrRibbonComboBtnStartHighlighted);
    EXPECT_EQ(RGB(3, 3, 3), look.m_clrRibbonComboBtnBorderPressed);
    EXPECT_EQ(look.m_clrComboBtnFinishDisabled, look.m_clrRibbonComboBtnFinishDisabled);
}

TEST_F(Look2007, RibbonEditButtonReadLikeTheComboButton)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    // The test style's ribbon edit button gives its skin, so its state
    // colours stay as the classic combo button's.
    EXPECT_TRUE(look.m_ctrlRibbonComboBoxBtn.IsValid());
    // The classic button has no skin in the test style, so a valid ribbon skin cannot have been
    // copied from it and must come from the ribbon's own section.
    EXPECT_FALSE(look.m_ctrlComboBoxBtn.IsValid());
    EXPECT_EQ(RGB(21, 22, 23), look.m_clrRibbonComboBtnStart);
    EXPECT_EQ(RGB(24, 25, 26), look.m_clrRibbonComboBtnBorder);
    EXPECT_EQ(look.m_clrComboBtnStartHighlighted, look.m_clrRibbonComboBtnStartHighlighted);
    // Ribbon tab text defaults to the menu bar's.
    EXPECT_EQ(look.m_clrMenuBarBtnTextDisabled, look.m_clrRibbonCategoryTextDisabled);
}

// The margin depends on the style's generation: none for type 10 and 13 pixels for 20. The type is
// changed on the loaded look, so only this value differs between the two answers.
TEST_F(Look2007, QuickAccessToolbarMarginAndText)
{
    Look2007WithStyle look;
    ASSERT_EQ(10, look.m_nStyleType);
    EXPECT_EQ(0, look.GetRibbonQATRightMargin());
    look.m_nStyleType = 20;
    EXPECT_EQ(13, look.GetRibbonQATRightMargin());
    EXPECT_EQ(RGB(10, 20, 30), look.GetRibbonQATTextColor(FALSE));
    EXPECT_EQ(look.m_clrRibbonCategoryTextDisabled, look.GetRibbonQATTextColor(TRUE));
    // In black high contrast the style's text colour gives way to the 2003 answer. The flag is
    // global, so it is cleared again as soon as the comparison is done.
    DARAGlobals().m_bIsBlackHighContrast = TRUE;
    EXPECT_EQ(look.CDARAVisualManager2003::GetRibbonQATTextColor(FALSE), look.GetRibbonQATTextColor(FALSE));
    DARAGlobals().m_bIsBlackHighContrast = FALSE;
}

}  // namespace
