// Colour arithmetic as tables of cases.
#include "officeui/foundation/DARADCPainter.h"

#include <gtest/gtest.h>

#include <cmath>

using P = CDARADCPainter;

// The percentage is applied channel by channel, dropping fractions and capping at 255: 200 at 150%
// would be 300 and becomes 255, while 5 at 33% is 1.65 and becomes 1. The last row sets the top
// byte, which must not reach the result.
TEST(ColorMath, ScaleColor)
{
    struct {
        COLORREF in;
        int pct;
        COLORREF out;
    } cases[] = {{RGB(200, 100, 0), 150, RGB(255, 150, 0)},
                 {RGB(10, 20, 30), 50, RGB(5, 10, 15)},
                 {RGB(255, 255, 255), 100, RGB(255, 255, 255)},
                 {RGB(3, 5, 7), 33, RGB(0, 1, 2)},
                 {0xFF102030, 100, RGB(0x30, 0x20, 0x10)}};
    for (const auto& c : cases)
        EXPECT_EQ(c.out, P::ScaleColor(c.in, c.pct)) << std::hex << c.in << " " << std::dec << c.pct;
}

TEST(ColorMath, ScaleColorChannels)
{
    struct {
        COLORREF in;
        double r, g, b;
        COLORREF out;
    } cases[] = {{RGB(0, 0, 0), 1.2, 1.2, 1.2, RGB(51, 51, 51)},
                 {RGB(0, 0, 0), 0.8, 0.8, 0.8, RGB(0, 0, 0)},
                 {RGB(100, 100, 100), 1.5, 0.5, 3.0, RGB(150, 50, 255)},
                 {RGB(1, 0, 3), 0.5, 2.0, 0.5, RGB(1, 255, 2)}};
    for (const auto& c : cases)
        EXPECT_EQ(c.out, P::ScaleColorChannels(c.in, c.r, c.g, c.b));
}

TEST(ColorMath, MixAndInterpolate)
{
    // The percentage is the weight of the first colour: red gets 255 * 25 / 100 = 63 and blue 255
    // * 75 / 100 = 191, fractions dropped.
    EXPECT_EQ(RGB(63, 0, 191), P::MixColors(RGB(255, 0, 0), RGB(0, 0, 255), 25));
    EXPECT_EQ(RGB(255, 0, 0), P::MixColors(RGB(255, 0, 0), RGB(0, 0, 255), 100));
    EXPECT_EQ(RGB(0, 0, 255), P::MixColors(RGB(255, 0, 0), RGB(0, 0, 255), 0));
    // Here the fraction runs the other way from MixColors: 1.0 gives the second colour.
    EXPECT_EQ(RGB(50, 100, 125), P::InterpolateColor(RGB(0, 0, 0), RGB(100, 200, 250), 0.5));
    EXPECT_EQ(RGB(100, 100, 100), P::InterpolateColor(RGB(200, 0, 100), RGB(0, 200, 100), 0.5));
    EXPECT_EQ(RGB(0, 200, 100), P::InterpolateColor(RGB(200, 0, 100), RGB(0, 200, 100), 1.0));
}

TEST(ColorMath, HlsRoundTripsAndFixedPoints)
{
    // Hue is a fraction of a full turn. With saturation 0 the hue has no effect: lightness 0.3
    // gives 76 for both grey rows.
    struct {
        double h, l, s;
        COLORREF out;
    } cases[] = {{0, 0.5, 1, RGB(255, 0, 0)},
                 {0.123, 0.3, 0, RGB(76, 76, 76)},
                 {0.9, 0.3, 0, RGB(76, 76, 76)},
                 {1.0 / 3.0, 0.5, 1, RGB(0, 255, 0)},
                 {2.0 / 3.0, 0.5, 1, RGB(0, 0, 255)}};
    for (const auto& c : cases)
        EXPECT_EQ(c.out, P::HlsToRgb(c.h, c.l, c.s)) << c.h << " " << c.l << " " << c.s;

    // The tolerance of 1 allows for rounding when the doubles become whole channels again.
    for (COLORREF clr : {RGB(255, 0, 0), RGB(12, 200, 99), RGB(128, 128, 128), RGB(250, 250, 10)}) {
        double h, s, l;
        P::RgbToHls(clr, &h, &s, &l);
        const COLORREF back = P::HlsToRgb(h, l, s);
        EXPECT_NEAR(GetRValue(clr), GetRValue(back), 1);
        EXPECT_NEAR(GetGValue(clr), GetGValue(back), 1);
        EXPECT_NEAR(GetBValue(clr), GetBValue(back), 1);
    }
    EXPECT_EQ(RGB(255, 0, 0), P::HlsToRgbDegrees(0, 0.5, 1));
    EXPECT_EQ(RGB(0, 0, 255), P::HlsToRgbDegrees(240, 0.5, 1));
}

TEST(ColorMath, Hsv)
{
    double h, s, v;
    P::RgbToHsv(RGB(128, 128, 128), &h, &s, &v);
    // A grey has no real hue, so the values are conventions to keep: 60 for a grey, -1 for black.
    EXPECT_DOUBLE_EQ(60, h);
    EXPECT_DOUBLE_EQ(0, s);
    EXPECT_NEAR(0.50196, v, 1e-5);
    P::RgbToHsv(RGB(0, 0, 0), &h, &s, &v);
    EXPECT_DOUBLE_EQ(-1, h);
    EXPECT_DOUBLE_EQ(0, s);
    EXPECT_DOUBLE_EQ(0, v);

    // Hue 360 is expected to give magenta, unlike hue 0. The grey row rounds 127.5 up to 128.
    struct {
        double h, s, v;
        COLORREF out;
    } cases[] = {{360, 1, 1, RGB(255, 0, 255)}, {0, 1, 1, RGB(255, 0, 0)},   {120, 1, 1, RGB(0, 255, 0)},
                 {240, 1, 1, RGB(0, 0, 255)},   {30, 0, 0.5, RGB(128, 128, 128)}, {60, 1, 1, RGB(255, 255, 0)}};
    for (const auto& c : cases)
        EXPECT_EQ(c.out, P::HsvToRgb(c.h, c.s, c.v)) << c.h;

    EXPECT_EQ(0u, P::MixColorsHsv(RGB(10, 20, 30), RGB(40, 50, 60), 1.0, 0, 0));
    // The value comes from the second colour.
    const COLORREF mixed = P::MixColorsHsv(RGB(255, 0, 0), RGB(0, 0, 128), 1.0, 1, 1);
    double mh, ms, mv;
    P::RgbToHsv(mixed, &mh, &ms, &mv);
    EXPECT_NEAR(128 / 255.0, mv, 0.01);
}
