// The looks of the smart-docking markers: which look applies, the sizes
// each look gives its markers and central group, hit tests by the opaque
// pixels of the images, and what the markers and the group paint, probed
// in memory DCs (and in the alpha look's 32-bit images), and the hint:
// tinted or inverted, plain or tab-shaped, below the markers.
#include "officeui/docking/DARASmartDocking.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/foundation/DARAGlobals.h"

#include "DockingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Green marks pixels that nothing painted: a probe that still reads this colour proves the drawing
// left that spot alone.
const COLORREF kBackdrop = RGB(0, 255, 0);
// The frame colour expected around a hot marker in the plain look.
const COLORREF kHighlight = RGB(65, 113, 202);

// A 24-bit memory DC filled with a colour no marker uses.
class Canvas {
public:
    // The bitmap starts out cleared, so the first drawing needs no Clear; every later drawing on
    // the same canvas does, or pixels of the previous one would be probed again.
    explicit Canvas(CSize size) : m_size(size)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = size.cx;
        // A negative height makes the rows run from the top down.
        info.bmiHeader.biHeight = -size.cy;
        info.bmiHeader.biPlanes = 1;
        // With 24 bits per pixel a colour is stored whole, with no palette or rounding, so probes
        // can compare for equality.
        info.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_dc.Attach(::CreateCompatibleDC(nullptr));
        // The DC's own bitmap is kept because it has to be selected back before ours can be
        // deleted.
        m_old = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap);
        Clear();
    }
    // The order matters: a bitmap cannot be deleted while a DC has it selected, so the old one
    // goes back first. Detach takes the handle away from m_dc, whose destructor would otherwise
    // delete the DC a second time.
    ~Canvas()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_old);
        ::DeleteDC(m_dc.Detach());
        ::DeleteObject(m_bitmap);
    }
    void Clear()
    {
        HBRUSH brush = ::CreateSolidBrush(kBackdrop);
        RECT all = {0, 0, m_size.cx, m_size.cy};
        ::FillRect(m_dc.GetSafeHdc(), &all, brush);
        ::DeleteObject(brush);
    }
    CDC* DC() { return &m_dc; }
    COLORREF At(int x, int y) { return ::GetPixel(m_dc.GetSafeHdc(), x, y); }
    // Whether a pixel of the square has the colour.
    bool AnyIn(const CRect& area, COLORREF colour)
    {
        // The right and bottom edges are exclusive, as usual for a CRect: (20, 20, 29, 29) covers
        // the pixels 20 to 28 both ways.
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (At(x, y) == colour)
                    return true;
        return false;
    }

private:
    CSize m_size;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    CDC m_dc;
};

// Reads the colour through a temporary DC. A bitmap can be selected into one DC at a time, so the
// image must not be selected elsewhere during the call. The alpha is not part of the result;
// AlphaAt reads that.
COLORREF PixelOfImage(const CDARASDMarkerImage& image, int x, int y)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, image.GetBitmap());
    const COLORREF colour = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return colour;
}

// The alpha of a pixel of a 32-bit top-down image.
BYTE AlphaAt(HBITMAP image, int x, int y)
{
    // Asking for a DIBSECTION yields a pointer to the pixel memory. An image without such memory
    // gives 0, the same answer as a fully transparent pixel, so an expected 0 alone does not prove
    // that the image was readable.
    DIBSECTION section = {};
    if (!::GetObjectW(image, sizeof(section), &section) || !section.dsBm.bmBits)
        return 0;
    ::GdiFlush();
    // GDI may still hold batched drawing, hence the flush before the memory is read directly. Rows
    // are bmWidthBytes apart, counted from the top.
    const auto* row = static_cast<const BYTE*>(section.dsBm.bmBits) + y * section.dsBm.bmWidthBytes;
    // Each pixel takes four bytes, blue, green, red and alpha: for x = 34 the alpha is byte 34 * 4
    // + 3 = 139 of the row.
    return row[x * 4 + 3];
}

// The docking mode and the smart-docking settings are static, so a change made by one test would
// reach the next. The fixture copies the settings when it is constructed, before the test body
// runs, and TearDown puts them back. Tests either call Start for the dock manager's own markers or
// create a manager of their own.
class SmartDockingLookTest : public docktest::DockingFrameTest {
protected:
    void TearDown() override
    {
        CDARADockManager::SetDockingMode(DT_STANDARD);
        CDARASmartDockingManager::s_settings = saved;
        docktest::DockingFrameTest::TearDown();
    }
    // The markers made in the look, started over the whole frame with the
    // group over its middle.
    CDARASmartDockingManager* Start(int look)
    {
        // The look is only a request here: when custom images are set, they win and the markers
        // come out in look 0.
        CDARADockManager::SetDockingMode(DT_SMART, look);
        CDARASmartDockingManager* sd = Manager()->GetSmartDockingManager();
        // A gtest ASSERT needs a function returning void, so a missing manager is passed on as
        // null and each caller asserts on the result.
        if (!sd)
            return nullptr;
        // The dock area is given in the frame's coordinates, while PlaceDiamond below takes the
        // same area in screen coordinates.
        sd->SetDockArea(CRect(0, 0, kWidth, kHeight));
        sd->Start(frame);
        area = CRect(Screen(0, 0), CSize(kWidth, kHeight));
        sd->PlaceDiamond(area, TRUE, CBRS_ALIGN_ANY);
        sd->ShowDiamond(TRUE, CBRS_ALIGN_ANY);
        return sd;
    }
    // Initialised with the fixture object, so it holds the settings as they were before the test
    // changed anything.
    CDARASmartDockingSettings saved = CDARASmartDockingManager::s_settings;
    CRect area;
};

}  // namespace

// The rows show the order of precedence. A custom image gives look 0 even though style 2 is asked
// for; without one, style 1 or 2 is taken as it is; style 0 leaves the choice to the visual
// manager, which gives 1 here.
TEST_F(SmartDockingLookTest, CustomImagesThenTheDockingModeThenTheVisualManagerChooseTheLook)
{
    const struct {
        const char* name;
        UINT customImage;
        int style;
        int look;
    } cases[] = {
        {"the visual manager's", 0, 0, 1},
        {"asked for shaded", 0, 2, 2},
        {"asked for plain", 0, 1, 1},
        {"custom images", 17035, 2, 0},
    };
    // The look changes from each row to the next (1, 2, 1, 0), so markers left over from the row
    // before would fail the check of the created theme.
    for (const auto& c : cases) {
        CDARASmartDockingManager::s_settings.m_uiMarkerBmpResID[0] = c.customImage;
        CDARADockManager::SetDockingMode(DT_SMART, c.style);
        EXPECT_EQ(c.look, CDARASmartDockingManager::GetTheme()) << c.name;
        // The markers the dock manager hands out are made in that look.
        CDARASmartDockingManager* sd = Manager()->GetSmartDockingManager();
        ASSERT_NE(nullptr, sd) << c.name;
        EXPECT_EQ(c.look, sd->GetCreatedTheme()) << c.name;
    }
    // The custom image has to go first, since it would override the looks asked for below. In look
    // 1 the alpha switch decides; look 2 is an alpha look even with the switch off.
    CDARASmartDockingManager::s_settings.m_uiMarkerBmpResID[0] = 0;
    CDARASmartDockingManager::s_settings.m_bIsAlphaMarkers = FALSE;
    CDARADockManager::SetDockingMode(DT_SMART, 1);
    EXPECT_FALSE(CDARASmartDockingManager::IsAlphaLook());
    CDARASmartDockingManager::s_settings.m_bIsAlphaMarkers = TRUE;
    EXPECT_TRUE(CDARASmartDockingManager::IsAlphaLook());
    // Switched off again, so that the TRUE below can come only from look 2.
    CDARASmartDockingManager::s_settings.m_bIsAlphaMarkers = FALSE;
    CDARADockManager::SetDockingMode(DT_SMART, 2);
    EXPECT_TRUE(CDARASmartDockingManager::IsAlphaLook());
}

TEST_F(SmartDockingLookTest, AHighlightedImageGivenForASideStaysBesideThePlainLooksOwnImages)
{
    CDARASmartDockingSettings& settings = CDARASmartDockingManager::s_settings;
    // A highlighted image for the left side only; the normal images are
    // the plain look's own.
    settings.m_uiMarkerLightBmpResID[0] = 17132;
    CDARADockManager::SetDockingMode(DT_SMART, 1);
    ASSERT_EQ(1, CDARASmartDockingManager::GetTheme());
    // A manager of the test's own, created after the setting is in place.
    CDARASmartDockingManager sd;
    const BOOL created = sd.Create(frame);
    // Cleared before the markers are examined: the image they report must be one they took during
    // Create, not one looked up in the settings now.
    settings.m_uiMarkerLightBmpResID[0] = 0;
    ASSERT_TRUE(created);
    // A second copy of the same resource, loaded directly, supplies the expected size.
    CDARASDMarkerImage given;
    ASSERT_TRUE(given.Load(17132));
    // Entry 0 of the settings serves both left markers, the one at the frame's side and the one in
    // the central group.
    for (int marker : {sdLEFT, sdCLEFT}) {
        CDARASmartDockingMarker* m = sd.GetMarker(marker);
        ASSERT_NE(nullptr, m) << marker;
        EXPECT_TRUE(m->IsBuiltIn()) << marker;
        EXPECT_FALSE(m->GetHotImage().IsEmpty()) << marker;
        EXPECT_EQ(given.GetSize(), m->GetHotImage().GetSize()) << marker;
    }
    // The other sides have none.
    EXPECT_TRUE(sd.GetMarker(sdRIGHT)->GetHotImage().IsEmpty());
}

// Checks sizes first and then positions. All positions follow from the side of a marker's square,
// the side of the group and the 600 by 400 area, so a new size in the table moves the expected
// rectangles with it.
TEST_F(SmartDockingLookTest, EachLookSizesItsMarkersAndItsGroup)
{
    const struct {
        int look;
        int image;   // the side of a marker's square
        int group;   // the central group's side
        int margin;  // the diamond's inset
    } cases[] = {
        {1, 29, 88, 9},
        {2, 36, 110, 5},
    };
    for (const auto& c : cases) {
        CDARASmartDockingManager* sd = Start(c.look);
        ASSERT_NE(nullptr, sd) << c.look;
        EXPECT_EQ(CSize(c.group, c.group), CDARASmartDockingManager::s_settings.m_sizeTotal) << c.look;
        EXPECT_EQ(c.margin, CDARASmartDockingManager::s_settings.m_nCentralGroupOffset) << c.look;
        // The loop counts through the marker numbers, so it relies on the side markers and the
        // group's arms being numbered consecutively from sdLEFT to sdCMIDDLE.
        for (int n = sdLEFT; n <= sdCMIDDLE; ++n) {
            EXPECT_EQ(CSize(c.image, c.image), sd->GetMarker(n)->GetImageSize()) << c.look << " " << n;
            EXPECT_TRUE(sd->GetMarker(n)->IsBuiltIn()) << c.look << " " << n;
        }
        // A side marker sits 16 pixels inside the area, centred across it.
        EXPECT_EQ(CRect(Screen(16, 200 - c.image / 2), CSize(c.image, c.image)), sd->GetMarker(sdLEFT)->GetScreenRect())
            << c.look;
        // For look 1 that is x = 300 - 14 = 286 and y = 400 - 29 - 16 = 355; for look 2 it is 282
        // and 348.
        EXPECT_EQ(CRect(Screen(300 - c.image / 2, 400 - c.image - 16), CSize(c.image, c.image)),
                  sd->GetMarker(sdBOTTOM)->GetScreenRect())
            << c.look;
        // The arms sit at the middles of the group's sides, the centre in it.
        CDARASDCentralGroup* group = sd->GetCentralGroup();
        EXPECT_EQ(CSize(c.group, c.group), group->GetSize()) << c.look;
        // The farthest offset at which an arm still fits, and the offset that centres it. Look 1
        // gives 88 - 29 = 59 and 29, look 2 gives 110 - 36 = 74 and 37.
        const int end = c.group - c.image, half = end / 2;
        // Left, right, top, bottom, middle: the order must match the numbering from sdCLEFT on,
        // because the loop below pairs them by index.
        const CPoint offsets[5] = {CPoint(0, half), CPoint(end, half), CPoint(half, 0), CPoint(half, end),
                                   CPoint(half, half)};
        for (int i = 0; i < 5; ++i) {
            auto* arm = static_cast<CDARASDGroupArm*>(group->MarkerOf(sdCLEFT + i));
            EXPECT_EQ(offsets[i], arm->GetOffset()) << c.look << " arm " << i;
            // An arm's offset is relative to the group, so its screen rectangle is the group's
            // corner plus the offset.
            EXPECT_EQ(CRect(group->GetScreenRect().TopLeft() + offsets[i], CSize(c.image, c.image)),
                      arm->GetScreenRect())
                << c.look << " arm " << i;
        }
        sd->Stop();
    }
}

// A corner lies inside the marker's rectangle and still must not hit, which a test against the
// rectangle alone would get wrong.
TEST_F(SmartDockingLookTest, OnlyTheOpaquePixelsOfAShadedMarkerAreHit)
{
    CDARASmartDockingManager* sd = Start(2);
    ASSERT_NE(nullptr, sd);
    const CRect left = sd->GetMarker(sdLEFT)->GetScreenRect();
    const CRect centre = sd->GetCentralGroup()->MarkerOf(sdCMIDDLE)->GetScreenRect();
    // The far corner is BottomRight less one, because a rectangle's right and bottom edges lie
    // just outside it.
    const struct {
        const char* name;
        CPoint point;
        int marker;
    } cases[] = {
        {"side marker's middle", left.CenterPoint(), sdLEFT},
        {"side marker's first column", CPoint(left.left, left.CenterPoint().y), sdLEFT},
        // The rounded corners are transparent.
        {"side marker's corner", left.TopLeft(), sdNONE},
        {"side marker's far corner", left.BottomRight() - CSize(1, 1), sdNONE},
        {"centre's middle", centre.CenterPoint(), sdCMIDDLE},
        {"centre's corner", centre.TopLeft(), sdNONE},
    };
    // All points go to the same running manager, so the rows expecting sdNONE after a hit also
    // show that the earlier highlight is dropped.
    for (const auto& c : cases) {
        sd->TrackPoint(c.point);
        EXPECT_EQ(c.marker, sd->GetHighlightedMarker()) << c.name;
    }
    sd->Stop();
}

TEST_F(SmartDockingLookTest, APlainMarkerDrawsItsFrameAndShadeAndTheHighlightFrame)
{
    CDARASmartDockingManager* sd = Start(1);
    ASSERT_NE(nullptr, sd);
    // Larger than the 29-pixel marker, which leaves room to check that nothing is drawn past its
    // edge.
    Canvas canvas(CSize(40, 40));
    const struct {
        int marker;
        CPoint shade;  // first shade line: under the top edge, or beside the left one
        CPoint shade2;
    } cases[] = {
        {sdLEFT, CPoint(14, 1), CPoint(14, 2)},
        {sdRIGHT, CPoint(14, 1), CPoint(14, 2)},
        {sdTOP, CPoint(1, 14), CPoint(2, 14)},
        {sdBOTTOM, CPoint(1, 14), CPoint(2, 14)},
    };
    for (const auto& c : cases) {
        // Each marker is drawn twice, first normal and then hot. From the second row on, the
        // previous marker is still highlighted during the first drawing, so the normal frame also
        // shows that a highlight stays with its own marker.
        CDARASmartDockingMarker* marker = sd->GetMarker(c.marker);
        CDARASDMarkerWindow* wnd = marker->GetMarkerWindow();
        ASSERT_NE(nullptr, wnd) << c.marker;
        canvas.Clear();
        wnd->Draw(canvas.DC());
        // With a side of 29 the last pixel is 28, so these two probes are opposite corners of the
        // frame.
        EXPECT_EQ(wnd->m_clrFrame, canvas.At(0, 0)) << c.marker;
        EXPECT_EQ(wnd->m_clrFrame, canvas.At(28, 28)) << c.marker;
        EXPECT_EQ(RGB(198, 198, 198), canvas.At(c.shade.x, c.shade.y)) << c.marker;
        EXPECT_EQ(RGB(206, 206, 206), canvas.At(c.shade2.x, c.shade2.y)) << c.marker;
        // Nothing beyond the image.
        EXPECT_EQ(kBackdrop, canvas.At(29, 29)) << c.marker;

        sd->TrackPoint(marker->GetScreenRect().CenterPoint());
        ASSERT_EQ(c.marker, sd->GetHighlightedMarker());
        canvas.Clear();
        wnd->Draw(canvas.DC());
        EXPECT_EQ(kHighlight, canvas.At(0, 0)) << c.marker;
        // The middle of the right edge, so the highlight is seen along the frame and not just at a
        // corner.
        EXPECT_EQ(kHighlight, canvas.At(28, 14)) << c.marker;
    }
    sd->Stop();
}

// The marker is drawn before, during and after being hot, and the same pixel of its face is
// compared with the matching image each time.
TEST_F(SmartDockingLookTest, AShadedMarkerShowsItsHighlightedImageWhenHot)
{
    CDARASmartDockingManager* sd = Start(2);
    ASSERT_NE(nullptr, sd);
    CDARASmartDockingMarker* marker = sd->GetMarker(sdRIGHT);
    CDARASDMarkerWindow* wnd = marker->GetMarkerWindow();
    ASSERT_NE(nullptr, wnd);
    ASSERT_FALSE(marker->GetHotImage().IsEmpty());
    Canvas canvas(CSize(40, 40));
    // A point of the tile's face, away from the arrow.
    const CPoint face(3, 18);
    const COLORREF normal = PixelOfImage(marker->GetNormalImage(), face.x, face.y);
    const COLORREF hot = PixelOfImage(marker->GetHotImage(), face.x, face.y);
    // Without a difference at this pixel the comparisons below could not tell which image was
    // drawn.
    ASSERT_NE(normal, hot);

    wnd->Draw(canvas.DC());
    EXPECT_EQ(normal, canvas.At(face.x, face.y));
    // Its transparent corner leaves what was below; no frame is drawn.
    EXPECT_EQ(kBackdrop, canvas.At(0, 0));

    sd->TrackPoint(marker->GetScreenRect().CenterPoint());
    ASSERT_EQ(sdRIGHT, sd->GetHighlightedMarker());
    canvas.Clear();
    wnd->Draw(canvas.DC());
    EXPECT_EQ(hot, canvas.At(face.x, face.y));
    EXPECT_EQ(kBackdrop, canvas.At(0, 0));

    // A point away from every marker: the side markers hug the edges and the group covers only x
    // 245 to 354 and y 145 to 254.
    sd->TrackPoint(Screen(100, 100));
    canvas.Clear();
    wnd->Draw(canvas.DC());
    EXPECT_EQ(normal, canvas.At(face.x, face.y));
    sd->Stop();
}

TEST_F(SmartDockingLookTest, ThePlainGroupFillsItsDiamondAndOutlinesItInTheHighlightWhenTheCentreIsHot)
{
    CDARASmartDockingManager* sd = Start(1);
    ASSERT_NE(nullptr, sd);
    CDARASDCentralGroup* group = sd->GetCentralGroup();
    Canvas canvas(group->GetSize());
    // Between the left and top arms, inside the diamond.
    const CRect corner(20, 20, 29, 29);

    group->Draw(canvas.DC());
    EXPECT_EQ(group->m_clrFill, canvas.At(28, 28));
    // The outline crosses the square, and searching the whole square avoids depending on the exact
    // pixels it passes through.
    EXPECT_TRUE(canvas.AnyIn(corner, group->m_clrBorder));
    EXPECT_FALSE(canvas.AnyIn(corner, kHighlight));
    // Outside the diamond: the transparent colour.
    EXPECT_EQ(RGB(255, 0, 255), canvas.At(2, 2));
    // The left arm's frame, open toward the centre.
    auto* left = static_cast<CDARASDGroupArm*>(group->MarkerOf(sdCLEFT));
    // The arm covers x 0 to 28 and y 29 to 57. At y = 40 the first probe is on its outer edge and
    // the next one on its last column, facing the centre, where no frame is drawn.
    EXPECT_EQ(left->m_clrFrame, canvas.At(0, 40));
    EXPECT_NE(left->m_clrFrame, canvas.At(28, 40));

    sd->TrackPoint(group->MarkerOf(sdCMIDDLE)->GetScreenRect().CenterPoint());
    ASSERT_EQ(sdCMIDDLE, sd->GetHighlightedMarker());
    canvas.Clear();
    group->Draw(canvas.DC());
    // The centre marker has no separate frame to light up: its highlight is the outline of the
    // whole diamond, which replaces the border colour.
    EXPECT_TRUE(canvas.AnyIn(corner, kHighlight));
    EXPECT_FALSE(canvas.AnyIn(corner, group->m_clrBorder));

    sd->TrackPoint(left->GetScreenRect().CenterPoint());
    ASSERT_EQ(sdCLEFT, sd->GetHighlightedMarker());
    canvas.Clear();
    group->Draw(canvas.DC());
    // With a side arm hot, only that arm's frame takes the highlight, and the diamond's outline
    // loses it again.
    EXPECT_EQ(kHighlight, canvas.At(0, 40));
    EXPECT_FALSE(canvas.AnyIn(corner, kHighlight));

    // Without the centre marker its place is the diamond's fill.
    sd->PlaceDiamond(area, FALSE, CBRS_ALIGN_ANY);
    canvas.Clear();
    group->Draw(canvas.DC());
    // The middle of the 88-pixel group, which the centre marker covered until it was left out.
    EXPECT_EQ(group->m_clrFill, canvas.At(44, 44));
    sd->Stop();
}

// Two outputs are checked: Draw, which fills the surroundings with the transparent colour, and
// CreateAlphaImage, where those same surroundings have alpha 0.
TEST_F(SmartDockingLookTest, TheShadedGroupDrawsItsBackgroundAndItsArmsWithAlpha)
{
    CDARASmartDockingManager* sd = Start(2);
    ASSERT_NE(nullptr, sd);
    CDARASDCentralGroup* group = sd->GetCentralGroup();
    Canvas canvas(group->GetSize());
    group->Draw(canvas.DC());
    // Between the arms the background shows; outside it the transparent colour.
    EXPECT_NE(RGB(255, 0, 255), canvas.At(34, 34));
    // Arms start at offset 37 in this look, so (34, 34) is on the background between the left and
    // top arms.
    EXPECT_NE(kBackdrop, canvas.At(34, 34));
    EXPECT_EQ(RGB(255, 0, 255), canvas.At(2, 2));

    auto* left = static_cast<CDARASDGroupArm*>(group->MarkerOf(sdCLEFT));
    // The left arm's offset is (0, 37), so the face point (3, 18) of its image lies at (3, 55) in
    // the group.
    const CPoint inLeft = left->GetOffset() + CPoint(3, 18);
    // The bitmap belongs to the caller, so each image is deleted once it has been probed.
    HBITMAP image = group->CreateAlphaImage();
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(0, AlphaAt(image, 2, 2));
    // At rest the background and the arm share one partial alpha, 192 of 255.
    EXPECT_EQ(192, AlphaAt(image, 34, 34));
    EXPECT_EQ(192, AlphaAt(image, inLeft.x, inLeft.y));
    ::DeleteObject(image);

    // A hot arm is drawn opaque.
    sd->TrackPoint(left->GetScreenRect().CenterPoint());
    ASSERT_EQ(sdCLEFT, sd->GetHighlightedMarker());
    // The first image was a picture of the earlier state, so the highlight shows only in a new
    // one.
    image = group->CreateAlphaImage();
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(255, AlphaAt(image, inLeft.x, inLeft.y));
    // The background keeps its 192: only the hot arm turns opaque.
    EXPECT_EQ(192, AlphaAt(image, 34, 34));
    ::DeleteObject(image);

    // A side marker's image: clear at its rounded corner, opaque inside.
    HBITMAP side = sd->GetMarker(sdTOP)->GetMarkerWindow()->CreateAlphaImage();
    ASSERT_NE(nullptr, side);
    EXPECT_EQ(0, AlphaAt(side, 0, 0));
    EXPECT_EQ(255, AlphaAt(side, 18, 18));
    ::DeleteObject(side);
    sd->Stop();
}

TEST_F(SmartDockingLookTest, TheHintIsTintedOverATranslucentLayerAndAnInvertedPatternWithoutOne)
{
    // Colour depth and layering support are kept here because they are not among the settings that
    // the fixture restores.
    CDARAGlobals& g = DARAGlobals();
    const int bits = g.m_nBitsPerPixel;
    const BOOL layered = g.m_bIsLayeredSupported;
    // Three different channel values, so that a result with its channels mixed up cannot match.
    const COLORREF under = RGB(10, 20, 30);
    // The hint colour is RGB(47, 103, 190). Tinted, 47 * 105 / 100 gives 49, 103 gives 108 and 190
    // gives 199, each rounded down. The pattern is half the inverse: (255 - 47) / 2 = 104, (255 -
    // 103) / 2 = 76 and (255 - 190) / 2 = 32. Exclusive-or with the colour underneath then yields
    // RGB(98, 88, 62).
    struct Case {
        const char* name;
        int bitsPerPixel;
        COLORREF expected;
    } cases[] = {
        // 105 % of the hint colour, channel by channel.
        {"32 bits", 32, RGB(49, 108, 199)},
        // What was there, inverted by half the hint colour's inverse.
        {"8 bits", 8, RGB(10 ^ 104, 20 ^ 76, 30 ^ 32)},
    };
    for (const Case& c : cases) {
        g.m_nBitsPerPixel = c.bitsPerPixel;
        // Layering is reported as supported in both rows, so the colour depth alone makes the
        // difference.
        g.m_bIsLayeredSupported = TRUE;
        CDARADockManager::SetDockingMode(DT_SMART, 1);
        // A new manager for each row, so that its hint is made under that row's colour depth.
        CDARASmartDockingManager sd;
        ASSERT_TRUE(sd.Create(frame)) << c.name;
        sd.SetDockArea(CRect(0, 0, kWidth, kHeight));
        sd.Start(frame);
        sd.TrackPoint(sd.GetMarker(sdLEFT)->GetScreenRect().CenterPoint());
        ASSERT_EQ(sdLEFT, sd.GetHighlightedMarker()) << c.name;
        sd.PreviewRect(CRect(Screen(0, 0), CSize(60, 40)));
        const CDARASmartDockingHintWnd& hint = sd.GetHint();
        ASSERT_TRUE(hint.IsShown()) << c.name;
        Canvas canvas(CSize(60, 40));
        HBRUSH brush = ::CreateSolidBrush(under);
        RECT all = {0, 0, 60, 40};
        ::FillRect(canvas.DC()->GetSafeHdc(), &all, brush);
        ::DeleteObject(brush);
        // WM_PRINTCLIENT has the window paint into the given DC, which allows probing without
        // reading the screen. GetHint returns a const reference and SendMessage is not const,
        // hence the cast.
        const_cast<CDARASmartDockingHintWnd&>(hint).SendMessage(WM_PRINTCLIENT,
                                                                 reinterpret_cast<WPARAM>(canvas.DC()->GetSafeHdc()),
                                                                 PRF_CLIENT);
        EXPECT_EQ(c.expected, canvas.At(30, 20)) << c.name;
        EXPECT_EQ(c.bitsPerPixel > 8, (hint.GetExStyle() & WS_EX_LAYERED) != 0) << c.name;
        // Not topmost: the markers stay over it.
        EXPECT_EQ(0u, hint.GetExStyle() & WS_EX_TOPMOST) << c.name;
        sd.Stop();
    }
    g.m_nBitsPerPixel = bits;
    g.m_bIsLayeredSupported = layered;
}

// The switch is flipped between Create and the preview, and the hint must still paint in the
// colour that applied at Create.
TEST_F(SmartDockingLookTest, TheHintKeepsTheCaptionColourChoiceItWasMadeWith)
{
    CDARAGlobals& g = DARAGlobals();
    const int bits = g.m_nBitsPerPixel;
    const BOOL layered = g.m_bIsLayeredSupported;
    CDARASmartDockingSettings& settings = CDARASmartDockingManager::s_settings;
    const BOOL useCaption = settings.m_bUseCaptionColor;
    // 105 % of a colour, channel by channel, at most 255.
    auto tinted = [](COLORREF c) {
        // Integer division rounds down, so 190 becomes 199; a channel of 250 would reach 262 and
        // is cut to 255. The parentheses around std::min keep a min macro from the Windows headers
        // from expanding.
        auto channel = [](int v) { return (std::min)(255, v * 105 / 100); };
        return RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
    };
    const COLORREF caption = tinted(::GetSysColor(COLOR_ACTIVECAPTION));
    const COLORREF plain = tinted(RGB(47, 103, 190));
    // If the system's caption colour gave the same tint, neither row could show which choice was
    // used.
    ASSERT_NE(plain, caption);
    struct Case {
        const char* name;
        BOOL madeWith;
        BOOL changedTo;
        COLORREF expected;
    } cases[] = {
        {"made plain, switch turned on later", FALSE, TRUE, plain},
        {"made in the caption colour, switch turned off later", TRUE, FALSE, caption},
    };
    g.m_nBitsPerPixel = 32;
    g.m_bIsLayeredSupported = TRUE;
    CDARADockManager::SetDockingMode(DT_SMART, 1);
    for (const Case& c : cases) {
        settings.m_bUseCaptionColor = c.madeWith;
        CDARASmartDockingManager sd;
        ASSERT_TRUE(sd.Create(frame)) << c.name;
        // Changed after Create but before anything is shown, which is the moment at which a late
        // lookup would pick up the wrong value.
        settings.m_bUseCaptionColor = c.changedTo;
        sd.SetDockArea(CRect(0, 0, kWidth, kHeight));
        sd.Start(frame);
        sd.TrackPoint(sd.GetMarker(sdLEFT)->GetScreenRect().CenterPoint());
        ASSERT_EQ(sdLEFT, sd.GetHighlightedMarker()) << c.name;
        sd.PreviewRect(CRect(Screen(0, 0), CSize(60, 40)));
        const CDARASmartDockingHintWnd& hint = sd.GetHint();
        ASSERT_TRUE(hint.IsShown()) << c.name;
        Canvas canvas(CSize(60, 40));
        const_cast<CDARASmartDockingHintWnd&>(hint).SendMessage(WM_PRINTCLIENT,
                                                                 reinterpret_cast<WPARAM>(canvas.DC()->GetSafeHdc()),
                                                                 PRF_CLIENT);
        EXPECT_EQ(c.expected, canvas.At(30, 20)) << c.name;
        sd.Stop();
    }
    settings.m_bUseCaptionColor = useCaption;
    g.m_nBitsPerPixel = bits;
    g.m_bIsLayeredSupported = layered;
}

// The expected rectangles come from a 200 by 150 bar with a tab 10 pixels in, 50 wide and 20 high.
// Below the bar, the window grows 20 downward and the tab spans y 150 to 170; on top, the window
// starts 20 higher and the tab spans y 0 to 20. The tab is in window coordinates, the window in
// screen coordinates.
TEST_F(SmartDockingLookTest, ATabShapedHintIsTheBarAndItsTabAndOutlastsHidingTheMarkers)
{
    CDARASmartDockingManager* sd = Start(1);
    ASSERT_NE(nullptr, sd);
    const BOOL onTop = CDARATabbedControlBar::s_bTabsOnTop;
    const CRect bar(Screen(100, 100), CSize(200, 150));
    struct Case {
        const char* name;
        BOOL tabsOnTop;
        CRect window;
        CRect tab;
    } cases[] = {
        {"tabs below", FALSE, CRect(bar.left, bar.top, bar.right, bar.bottom + 20), CRect(10, 150, 60, 170)},
        {"tabs on top", TRUE, CRect(bar.left, bar.top - 20, bar.right, bar.bottom), CRect(10, 0, 60, 20)},
    };
    for (const Case& c : cases) {
        CDARATabbedControlBar::s_bTabsOnTop = c.tabsOnTop;
        sd->PreviewTabbedRect(bar, 10, 50, 20);
        const CDARASmartDockingHintWnd& hint = sd->GetHint();
        ASSERT_TRUE(hint.IsShown()) << c.name;
        EXPECT_TRUE(hint.IsShaped()) << c.name;
        EXPECT_EQ(c.window, hint.GetRect()) << c.name;
        EXPECT_EQ(c.tab, hint.GetTabRect()) << c.name;
        // The window's region: the bar part and the tab, nothing beside
        // the tab.
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        // GetWindowRgn copies the region into the one passed in, so that one must exist
        // beforehand, and it stays the test's to delete. Its coordinates start at the window's
        // corner, like those of the tab.
        ASSERT_NE(ERROR, ::GetWindowRgn(hint.GetSafeHwnd(), region)) << c.name;
        EXPECT_TRUE(::PtInRegion(region, c.tab.left + 1, c.tab.top + 1)) << c.name;
        // Five pixels right of the tab, at the same height: inside the window's rectangle but cut
        // out of its region.
        EXPECT_FALSE(::PtInRegion(region, c.tab.right + 5, c.tab.top + 1)) << c.name;
        // With the tabs on top the bar part begins at y = 20, so the probe moves down to 25;
        // otherwise the bar part starts at the window's top.
        const int barY = c.tabsOnTop ? 25 : 5;
        EXPECT_TRUE(::PtInRegion(region, 150, barY)) << c.name;
        ::DeleteObject(region);
        // Hiding the markers (Ctrl) keeps the tab-shaped hint; a plain one goes.
        sd->Show(FALSE);
        EXPECT_TRUE(hint.IsShown()) << c.name;
        // Shown again so that the next row starts with visible markers.
        sd->Show(TRUE);
    }
    sd->TrackPoint(sd->GetMarker(sdLEFT)->GetScreenRect().CenterPoint());
    sd->PreviewRect(CRect(Screen(0, 0), CSize(60, 40)));
    // The same hint window loses its tab shape when a plain rectangle is previewed after a tabbed
    // one.
    EXPECT_FALSE(sd->GetHint().IsShaped());
    sd->Show(FALSE);
    EXPECT_FALSE(sd->GetHint().IsShown());
    // The tab position is a static of the tabbed bar, outside the settings that the fixture
    // restores.
    CDARATabbedControlBar::s_bTabsOnTop = onTop;
}

// A pixel of the centre's own image is chosen first; the group is then drawn at rest, where that
// pixel must be painted in some other colour, and again with the centre hot, where it must show
// the image's colour.
TEST_F(SmartDockingLookTest, ACustomGroupMarkerWithoutAHighlightedImageLooksDisabledUntilHot)
{
    CDARASmartDockingSettings& settings = CDARASmartDockingManager::s_settings;
    const UINT images[5] = {17035, 17037, 17033, 17034, 17036};
    for (int i = 0; i < 5; ++i) {
        settings.m_uiMarkerBmpResID[i] = images[i];
        settings.m_uiMarkerLightBmpResID[i] = 0;
    }
    CDARASmartDockingManager* sd = Start(1);
    ASSERT_NE(nullptr, sd);
    // The custom images override the plain look that Start asked for.
    ASSERT_EQ(0, CDARASmartDockingManager::GetTheme());
    CDARASDCentralGroup* group = sd->GetCentralGroup();
    auto* centre = static_cast<CDARASDGroupArm*>(group->MarkerOf(sdCMIDDLE));
    ASSERT_FALSE(centre->IsBuiltIn());
    ASSERT_TRUE(centre->GetHotImage().IsEmpty());
    // A pixel of the centre's image that is neither transparent nor the fill.
    const CDARASDMarkerImage& image = centre->GetNormalImage();
    // A negative x means nothing found yet. Both loops test it, so the search ends at the first
    // suitable pixel, row by row.
    CPoint at(-1, -1);
    COLORREF own = 0;
    for (int y = 0; y < image.GetSize().cy && at.x < 0; ++y)
        for (int x = 0; x < image.GetSize().cx && at.x < 0; ++x) {
            const COLORREF c = PixelOfImage(image, x, y);
            // A transparent pixel would not be painted at all, and one in the fill colour could
            // not be told from the diamond behind it.
            if (c != settings.m_clrTransparent && c != group->m_clrFill)
                at = CPoint(x, y), own = c;
        }
    ASSERT_GE(at.x, 0);
    // From here on the point is in the group's coordinates, as the canvas probes need it.
    at += centre->GetOffset();
    Canvas canvas(group->GetSize());

    group->Draw(canvas.DC());
    EXPECT_NE(own, canvas.At(at.x, at.y));
    EXPECT_NE(kBackdrop, canvas.At(at.x, at.y));

    // The offset is taken off again to get the pixel's place within the arm. Pointing at this very
    // pixel makes sure that the cursor is on an opaque part of the image.
    sd->TrackPoint(centre->GetScreenRect().TopLeft() + (at - centre->GetOffset()));
    ASSERT_EQ(sdCMIDDLE, sd->GetHighlightedMarker());
    canvas.Clear();
    group->Draw(canvas.DC());
    EXPECT_EQ(own, canvas.At(at.x, at.y));
    sd->Stop();
}

// Custom side markers without highlighted images: one of 16 colours, which an
// image strip fades, shows its faded copy until hot and its own image when
// hot; one of 24 bits shows its own image throughout. The markers are made
// once: images set later reach a marker when it loads them again.
TEST_F(SmartDockingLookTest, ASixteenColourCustomMarkerShowsItsFadedCopyUntilHot)
{
    struct Case {
        UINT image;
        bool faded;
    } cases[] = {{31001, true}, {17035, false}};
    // Each image is drawn at rest, hot and at rest again; only the resting colour differs between
    // the two rows.
    for (const Case& c : cases) {
        CDARASmartDockingSettings& settings = CDARASmartDockingManager::s_settings;
        for (int i = 0; i < 5; ++i) {
            settings.m_uiMarkerBmpResID[i] = c.image;
            settings.m_uiMarkerLightBmpResID[i] = 0;
        }
        CDARASmartDockingManager* sd = Start(1);
        ASSERT_NE(nullptr, sd);
        CDARASmartDockingMarker* marker = sd->GetMarker(sdLEFT);
        CDARASDMarkerWindow* wnd = marker->GetMarkerWindow();
        ASSERT_NE(nullptr, wnd);
        marker->LoadImages(settings);
        ASSERT_FALSE(marker->IsBuiltIn());
        // A pixel inside the image's opaque part.
        const CPoint at(14, 14);
        const COLORREF own = PixelOfImage(marker->GetNormalImage(), at.x, at.y);
        // The same point is used later to make the marker hot, so it has to be an opaque one.
        ASSERT_NE(settings.m_clrTransparent, own);
        Canvas canvas(CSize(40, 40));

        wnd->Draw(canvas.DC());
        const COLORREF shown = canvas.At(at.x, at.y);
        // The comparison adds up the three channels and asks for more than 60 extra: an image
        // pixel adding up to 300 must be shown with a sum of at least 361.
        if (c.faded) {
            // Lighter in every channel than the image, as the strips fade.
            EXPECT_GT(GetRValue(shown) + GetGValue(shown) + GetBValue(shown),
                      GetRValue(own) + GetGValue(own) + GetBValue(own) + 60)
                << c.image;
        } else {
            EXPECT_EQ(own, shown) << c.image;
        }
        // Checked only for an image whose corner has the transparent colour, since an opaque
        // corner rightly covers the backdrop.
        if (PixelOfImage(marker->GetNormalImage(), 0, 0) == settings.m_clrTransparent) {
            EXPECT_EQ(kBackdrop, canvas.At(0, 0)) << c.image;
        }

        sd->TrackPoint(marker->GetScreenRect().TopLeft() + at);
        ASSERT_EQ(sdLEFT, sd->GetHighlightedMarker());
        canvas.Clear();
        wnd->Draw(canvas.DC());
        EXPECT_EQ(own, canvas.At(at.x, at.y)) << c.image;

        sd->TrackPoint(Screen(100, 100));
        canvas.Clear();
        wnd->Draw(canvas.DC());
        // Leaving the marker brings back exactly the colour shown before it was hot, faded or not.
        EXPECT_EQ(shown, canvas.At(at.x, at.y)) << c.image;
        sd->Stop();
    }
}
