// Clock icons: which image a time takes, and pixel probes of the composed
// images drawn into a memory DC.
#include "officeui/planner/DARAPlannerClockIcons.h"

#include <gtest/gtest.h>

// Checks the clock icon of a time of day, first as numbers and then as pixels. The index test maps
// hours and minutes to an image, a face and a hand; the drawing test composes the icons, draws
// each listed time on a fresh magenta canvas and probes points where hand or face must show.
// Initialize comes before any drawing.
TEST(ClockIcons, IndexTable)
{
    // There are 12 images an hour, one per five minutes: 15:20 gives 15 * 12 + 4 = 184. Faces come
    // two an hour and have turned to the second by minute 25, but not at minute 20. Hands go by
    // the same five minutes, with 12 added in the 15 and 23 o'clock rows: 4 + 12 = 16.
    struct {
        int hour, minute, image, face, hand;
    } cases[] = {
        {8, 0, 96, 16, 0},   {8, 4, 96, 16, 0},   {8, 5, 97, 16, 1},   {8, 30, 102, 17, 6},
        {15, 20, 184, 30, 16}, {15, 25, 185, 31, 17}, {0, 0, 0, 0, 0},  {23, 59, 287, 47, 23},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.image, CDARAPlannerClockIcons::GetImageIndex(c.hour, c.minute)) << c.hour << ":" << c.minute;
        EXPECT_EQ(c.face, CDARAPlannerClockIcons::GetFaceIndex(c.hour, c.minute)) << c.hour << ":" << c.minute;
        EXPECT_EQ(c.hand, CDARAPlannerClockIcons::GetHandIndex(c.hour, c.minute)) << c.hour << ":" << c.minute;
    }
    const int outside[][2] = {{24, 0}, {-1, 0}, {8, -1}, {8, 60}};
    for (const auto& o : outside)
        EXPECT_EQ(-1, CDARAPlannerClockIcons::GetImageIndex(o[0], o[1]));
}

namespace {

const COLORREF kBack = RGB(255, 0, 255);

// A 16 x 16 memory DC filled with magenta, one icon drawn at its origin.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Canvas()
    {
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        dc.CreateCompatibleDC(&screen);
        // Made from the screen DC: a new memory DC is monochrome, and a bitmap compatible with it
        // would lose the colours.
        bitmap.CreateCompatibleBitmap(&screen, 16, 16);
        ::ReleaseDC(nullptr, screen.Detach());
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, 16, 16), kBack);
    }
    // The bitmap must leave the DC before it is destroyed, and it goes first, being declared after
    // the DC.
    ~Canvas() { dc.SelectObject(old); }
};

bool IsDark(COLORREF c) { return GetRValue(c) < 90 && GetGValue(c) < 90; }
bool IsLight(COLORREF c) { return GetRValue(c) > 120 && GetGValue(c) > 120 && c != kBack; }

}  // namespace

TEST(ClockIcons, ComposedImages)
{
    CDARAPlannerClockIcons icons;
    ASSERT_TRUE(icons.Initialize());
    EXPECT_EQ(CSize(16, 16), icons.GetIconSize());
    EXPECT_EQ(288, icons.GetImageList().GetImageCount());

    // Minute hand up at 3:00 (dark, ANDed over a light face), down at 3:30.
    struct {
        int hour, minute;
        CPoint probe;
        bool (*expect)(COLORREF);
        const char* what;
    } cases[] = {
        {3, 0, CPoint(8, 2), IsDark, "3:00 minute hand at the top"},
        {3, 30, CPoint(8, 2), IsLight, "3:30 face at the top"},
        {3, 30, CPoint(8, 13), IsDark, "3:30 minute hand at the bottom"},
        {15, 0, CPoint(8, 2), IsLight, "15:00 light hand ORed over a dark face"},
        {15, 30, CPoint(8, 2), IsDark, "15:30 dark face at the top"},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        icons.DrawIcon(&canvas.dc, CPoint(0, 0), c.hour, c.minute);
        const COLORREF pixel = canvas.dc.GetPixel(c.probe);
        EXPECT_TRUE(c.expect(pixel)) << c.what << ": " << std::hex << pixel;
        EXPECT_EQ(kBack, canvas.dc.GetPixel(0, 0)) << c.what << ": outside the dial is transparent";
    }

    // Times outside the day, and no DC, draw nothing.
    Canvas canvas;
    icons.DrawIcon(&canvas.dc, CPoint(0, 0), 24, 0);
    icons.DrawIcon(nullptr, CPoint(0, 0), 3, 0);
    EXPECT_EQ(kBack, canvas.dc.GetPixel(8, 8));
    icons.DrawTime(&canvas.dc, CPoint(0, 0), COleDateTime(2023, 5, 8, 3, 0, 0));
    EXPECT_TRUE(IsDark(canvas.dc.GetPixel(8, 2)));
}
