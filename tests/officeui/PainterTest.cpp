// The DC painter's effects and shapes, probed in a memory DC over a 32-bit DIB.
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

using uitest::DibCanvas;

namespace {

// Runs before the body of each TEST_F below, so the blending binding is in place before a painter
// draws. The strip object dies when SetUp returns; the tests rely on what its construction leaves
// behind, not on the object.
struct PainterTest : ::testing::Test {
    void SetUp() override { CDARAImageStrip bind;  /* binds AlphaBlend for the painter */ }
};

// Lends the canvas's device context to an MFC CDC and returns that CDC, so a painter can be built
// in one expression. The handle stays the canvas's: CDC's destructor deletes a handle that is
// still attached, which is why the tests end with Detach().
CDC& Wrap(CDC& dc, DibCanvas& canvas)
{
    dc.Attach(canvas.Dc());
    return dc;
}

}  // namespace

TEST_F(PainterTest, LinearGradientBands)
{
    DibCanvas canvas(64, 64);
    CDC dc;
    CDARADCPainter painter(Wrap(dc, canvas));
    painter.FillLinearGradient(CRect(0, 0, 64, 64), RGB(0, 0, 0), RGB(255, 255, 255), FALSE);
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(0, 10));
    // Column i of n gets first + (last - first) * i / n, so the end colour itself is not reached:
    // 255 * 63 / 64 = 251 in the last of 64 columns.
    EXPECT_EQ(RGB(251, 251, 251), canvas.Pixel(63, 10));
    // The second fill covers the whole canvas, so nothing of the horizontal one is left to satisfy
    // the next checks. With TRUE the gradient starts at the bottom row and runs upwards.
    painter.FillLinearGradient(CRect(0, 0, 64, 64), RGB(0, 0, 0), RGB(255, 255, 255), TRUE);
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(10, 63));  // black band at the bottom
    EXPECT_EQ(RGB(251, 251, 251), canvas.Pixel(10, 0));
    canvas.SavePng(L"officeui-gradient");
    dc.Detach();
}

TEST_F(PainterTest, GradientFlatZones)
{
    DibCanvas canvas(100, 10);
    CDC dc;
    CDARADCPainter painter(Wrap(dc, canvas));
    // The last two arguments are percentages taken in turn. 60% of 100 px gives columns 0..59 to
    // red; 50% of the 40 left gives 20 px, columns 80..99, to blue.
    painter.FillGradientBands(CRect(0, 0, 100, 10), RGB(255, 0, 0), RGB(0, 0, 255), FALSE, 60, 50);
    // Both flat zones, no gradient: 60 px of the first colour, then the
    // second over half of the remaining 40.
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(59, 5));
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(80, 5));
    // Columns 60..79 belong to neither zone and keep the canvas's white, which shows that the
    // middle is skipped rather than blended.
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(70, 5));
    dc.Detach();
}

// Two separate paths must agree: the gradient by angle, at 90 degrees, and the vertical linear
// one. The colours differ in all three channels, so a swapped channel or a reversed direction
// would show.
TEST_F(PainterTest, GradientExAtRightAnglesMatchesLinear)
{
    DibCanvas a(40, 40), b(40, 40);
    CDC da, db;
    // The painter is a temporary that ends with the statement, while the CDC stays attached until
    // Detach() below.
    CDARADCPainter(Wrap(da, a)).FillGradientEx(CRect(0, 0, 40, 40), RGB(10, 20, 30), RGB(200, 100, 50), 90);
    CDARADCPainter(Wrap(db, b)).FillLinearGradient(CRect(0, 0, 40, 40), RGB(10, 20, 30), RGB(200, 100, 50), TRUE);
    for (int y = 0; y < 40; y += 3)
        EXPECT_EQ(b.Pixel(20, y), a.Pixel(20, y)) << y;
    da.Detach();
    db.Detach();
}

TEST_F(PainterTest, HighlightAndGray)
{
    DibCanvas canvas(20, 20, RGB(100, 100, 100));
    CDC dc;
    CDARADCPainter painter(Wrap(dc, canvas));
    // 100 percent means unchanged: the call succeeds and the pixels stay as they were.
    EXPECT_TRUE(painter.HighlightArea(CRect(0, 0, 10, 10), 100, (COLORREF)-1, 0, (COLORREF)-1));
    EXPECT_EQ(RGB(100, 100, 100), canvas.Pixel(5, 5));
    // With a tint colour the percentage is a blend weight, and 120 is refused: the result is FALSE
    // and the area is left alone. Without a tint, as in the next call, values above 100 brighten:
    // 100 * 150 / 100 = 150.
    EXPECT_FALSE(painter.HighlightArea(CRect(0, 0, 10, 10), 120, (COLORREF)-1, 0, RGB(255, 0, 0)));
    EXPECT_EQ(RGB(100, 100, 100), canvas.Pixel(5, 5));
    EXPECT_TRUE(painter.HighlightArea(CRect(0, 0, 10, 10), 150, (COLORREF)-1, 0, (COLORREF)-1));
    EXPECT_EQ(RGB(150, 150, 150), canvas.Pixel(5, 5));
    EXPECT_EQ(RGB(100, 100, 100), canvas.Pixel(15, 15));
    // Blend towards a colour by a percentage.
    EXPECT_TRUE(painter.HighlightArea(CRect(10, 10, 20, 20), 50, (COLORREF)-1, 0, RGB(200, 0, 100)));
    // Halfway from (100, 100, 100) to (200, 0, 100), channel by channel: 150, 50 and 100. This
    // quadrant was still at 100 because the earlier calls were confined to the top left one.
    EXPECT_EQ(RGB(150, 50, 100), canvas.Pixel(15, 15));
    // The transparent colour stays.
    canvas.Fill(RGB(255, 0, 255));
    ::SetPixelV(canvas.Dc(), 3, 3, RGB(200, 10, 10));
    EXPECT_TRUE(painter.GrayRect(CRect(0, 0, 10, 10), 100, RGB(255, 0, 255), (COLORREF)-1));
    EXPECT_EQ(RGB(255, 0, 255), canvas.Pixel(1, 1));
    const COLORREF grey = canvas.Pixel(3, 3);
    // Equal channels are the test for grey; the exact level is left open, so the weighting of the
    // channels may change without breaking this.
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetGValue(grey), GetBValue(grey));
    dc.Detach();
}

TEST_F(PainterTest, MirrorRect)
{
    DibCanvas canvas(4, 2);
    // Four distinct reds, so each pixel's origin can be told after the flip: 1, 2, 3, 4 must read
    // 4, 3, 2, 1.
    const COLORREF cols[4] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)};
    for (int x = 0; x < 4; ++x)
        ::SetPixelV(canvas.Dc(), x, 0, cols[x]);
    CDC dc;
    CDARADCPainter(Wrap(dc, canvas)).MirrorRect(CRect(0, 0, 4, 2), TRUE);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(cols[3 - x], canvas.Pixel(x, 0));
    dc.Detach();
}

TEST_F(PainterTest, PixelLineRectAndEllipse)
{
    DibCanvas canvas(40, 40);
    CDC dc;
    CDARADCPainter painter(Wrap(dc, canvas));
    painter.DrawPixelLine(0, 0, 5, 2, RGB(255, 0, 0));
    // The longer axis decides the count: columns 0..5 take one pixel each, both end points
    // included. GDI's LineTo would leave out the last point.
    EXPECT_EQ(6, canvas.CountColor(CRect(0, 0, 10, 10), RGB(255, 0, 0)));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(0, 0));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(5, 2));

    painter.DrawPixelRect(CRect(10, 10, 20, 20), RGB(0, 255, 0), RGB(0, 0, 255));
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(10, 10));
    // The right and bottom edges are exclusive, as usual for a CRect: the border's last column is
    // 19, and (20, 20) stays white.
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(19, 15));
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(15, 15));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(20, 20));
    // Border only: the inside shows the background.
    painter.DrawPixelRect(CRect(22, 22, 30, 30), (COLORREF)-1, RGB(0, 0, 255));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(25, 25));
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(22, 25));

    painter.DrawEllipse(CRect(0, 20, 15, 35), RGB(255, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(7, 27));     // centre filled
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(0, 20));  // corner untouched
    canvas.SavePng(L"officeui-shapes");
    dc.Detach();
}

TEST_F(PainterTest, ShadowBitmap)
{
    HBITMAP shadow = CDARADCPainter::CreateShadowBitmap(2, RGB(0, 0, 0), 0, 100);
    ASSERT_NE(nullptr, shadow);
    DIBSECTION dib = {};
    // GetObject fills a whole DIBSECTION just for a DIB section; for a plain bitmap it returns the
    // smaller size of BITMAP and there would be no bits to read. The size check therefore guards
    // the pixel reads below.
    ASSERT_EQ(static_cast<int>(sizeof(dib)), ::GetObjectW(shadow, sizeof(dib), &dib));
    EXPECT_EQ(7, dib.dsBm.bmWidth);
    EXPECT_EQ(7, dib.dsBm.bmHeight);
    const DWORD* px = static_cast<const DWORD*>(dib.dsBm.bmBits);
    // The 7 by 7 pixels lie in one run of 49: indexes 0, 6 and 48 are corners, fully transparent,
    // and 24 = 3 * 7 + 3 is the centre.
    EXPECT_EQ(0u, px[0]);
    EXPECT_EQ(0u, px[6]);
    EXPECT_EQ(0u, px[48]);
    EXPECT_EQ(255u, px[24] >> 24);  // the centre is fully opaque
    ::DeleteObject(shadow);
    // A depth of zero yields no bitmap, so callers must be ready for null.
    EXPECT_EQ(nullptr, CDARADCPainter::CreateShadowBitmap(0, 0, 0, 100));
}

TEST_F(PainterTest, PerPixelDropShadowStaysBesideTheRectangle)
{
    CDARAGlobals& globals = DARAGlobals();
    const BOOL layered = globals.m_bIsLayeredSupported;
    // The flag is shared by the whole process and steers the painter to its per-pixel shadow. It
    // is put back right after the draw, before the checks, so other tests see the former value.
    globals.m_bIsLayeredSupported = FALSE;
    DibCanvas canvas(30, 30, RGB(200, 200, 200));
    CDC dc;
    CDARADCPainter painter(Wrap(dc, canvas));
    EXPECT_TRUE(painter.DrawDropShadow(CRect(0, 0, 8, 6), 3, 100, 75, nullptr, nullptr, (COLORREF)-1, TRUE));
    globals.m_bIsLayeredSupported = layered;
    // The rectangle itself stays.
    EXPECT_EQ(48, canvas.CountColor(CRect(0, 0, 8, 6), RGB(200, 200, 200)));
    // Darkened beside (columns 8..10 from row 3) and below (rows 6..8 from column 3).
    EXPECT_NE(RGB(200, 200, 200), canvas.Pixel(8, 4));
    EXPECT_NE(RGB(200, 200, 200), canvas.Pixel(4, 6));
    // Nothing left of column 3 below, nor above row 3 beside, nor outside.
    EXPECT_EQ(RGB(200, 200, 200), canvas.Pixel(1, 7));
    EXPECT_EQ(RGB(200, 200, 200), canvas.Pixel(9, 1));
    EXPECT_EQ(RGB(200, 200, 200), canvas.Pixel(12, 12));
    dc.Detach();
}

TEST_F(PainterTest, DropShadowReusesSavedStrips)
{
    DibCanvas canvas(40, 40, RGB(200, 200, 200));
    CDC dc;
    CDARADCPainter painter(Wrap(dc, canvas));
    CBitmap bottom, side;
    // Empty bitmaps passed in are filled with the shadow strips; the caller owns them and can hand
    // them to later calls of the same shape.
    EXPECT_TRUE(painter.DrawDropShadow(CRect(5, 5, 20, 20), 4, 100, 75, &bottom, &side, (COLORREF)-1, TRUE));
    ASSERT_NE(nullptr, bottom.GetSafeHandle());
    ASSERT_NE(nullptr, side.GetSafeHandle());
    // The rectangle ends at column 20 and the shadow is 4 px deep, so column 21 lies in the side
    // strip. The canvas is then wiped, so the same shade can come just from the second call.
    const COLORREF shaded = canvas.Pixel(21, 12);
    EXPECT_NE(RGB(200, 200, 200), shaded);
    canvas.Fill(RGB(200, 200, 200));
    EXPECT_TRUE(painter.DrawDropShadow(CRect(5, 5, 20, 20), 4, 100, 75, &bottom, &side, (COLORREF)-1, TRUE));
    EXPECT_EQ(shaded, canvas.Pixel(21, 12));
    dc.Detach();
}

TEST_F(PainterTest, BitmapConversion)
{
    DibCanvas canvas(4, 4, RGB(10, 20, 30));
    ::SetPixelV(canvas.Dc(), 0, 0, RGB(255, 0, 255));
    HBITMAP converted = CDARADCPainter::CreateBitmap32(canvas.Bitmap(), RGB(255, 0, 255));
    ASSERT_NE(nullptr, converted);
    DIBSECTION dib = {};
    ::GetObjectW(converted, sizeof(dib), &dib);
    const DWORD* px = static_cast<const DWORD*>(dib.dsBm.bmBits);
    // A 32-bit source is copied byte for byte, its alpha kept (the
    // transparent colour applies to other depths only).
    EXPECT_EQ(0xFF00FFu, px[0] & 0xFFFFFF);
    // DIB pixels read as 0xRRGGBB, the reverse of a COLORREF: RGB(10, 20, 30) is 0x0A141E here.
    // Magenta looks the same both ways, so this pixel is the one that proves the channel order.
    EXPECT_EQ(0x0A141Eu, px[1] & 0xFFFFFF);
    ::DeleteObject(converted);

    // A 24-bit source: the transparent colour becomes 0, the rest opaque.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    LPVOID bits = nullptr;
    HBITMAP b24 = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    BYTE* p = static_cast<BYTE*>(bits);
    p[0] = 255, p[1] = 0, p[2] = 255;  // magenta (BGR)
    p[3] = 30, p[4] = 20, p[5] = 10;
    // The result is a bitmap of its own, so the source can be deleted before the pixels are read.
    converted = CDARADCPainter::CreateBitmap32(b24, RGB(255, 0, 255));
    ::DeleteObject(b24);
    ASSERT_NE(nullptr, converted);
    ::GetObjectW(converted, sizeof(dib), &dib);
    px = static_cast<const DWORD*>(dib.dsBm.bmBits);
    EXPECT_EQ(0u, px[0]);
    EXPECT_EQ(0xFF0A141Eu, px[1]);
    ::DeleteObject(converted);
}

TEST_F(PainterTest, GradientRingAndFillAlpha)
{
    DibCanvas canvas(40, 40, RGB(255, 255, 255));
    CDC dc;
    CDARADCPainter painter(Wrap(dc, canvas));
    // A rectangle 4 px wide is too narrow for a ring: the call returns FALSE and, as the count of
    // all 1600 pixels shows, draws nothing.
    EXPECT_FALSE(painter.DrawGradientRing(CRect(0, 0, 4, 30), RGB(255, 0, 0), RGB(0, 0, 255), (COLORREF)-1, 0, 2,
                                          (COLORREF)-1));
    EXPECT_EQ(40 * 40, canvas.CountColor(CRect(0, 0, 40, 40), RGB(255, 255, 255)));
    ASSERT_TRUE(painter.DrawGradientRing(CRect(0, 0, 40, 40), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0), 0, 3,
                                         RGB(0, 255, 0)));
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(20, 20));  // the face inside the ring
    // The first ring runs in the border colour along the left edge.
    EXPECT_GE(canvas.CountColor(CRect(0, 17, 3, 24), RGB(0, 0, 0)), 3);
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(1, 1)); // the corner stays outside
    canvas.SavePng(L"officeui-ring");


    // A one-pixel border ring round a face: seen from the left and from the
    // top, the first thing drawn is the border, on the rectangle's edge.
    canvas.Fill(RGB(255, 255, 255));
    const CRect ring(5, 5, 25, 25);
    ASSERT_TRUE(painter.DrawGradientRing(ring, RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0), 0, 1, RGB(0, 255, 0)));
    struct Edge {
        const char* name;
        CPoint start, step;
    } edges[] = {{"from the left", CPoint(0, 15), CPoint(1, 0)}, {"from the top", CPoint(15, 0), CPoint(0, 1)}};
    // Walks inwards from the canvas edge along the ring's middle line until a pixel is no longer
    // white. With the ring at 5..25 both walks must stop at coordinate 5, on black.
    for (const Edge& edge : edges) {
        SCOPED_TRACE(edge.name);
        CPoint at = edge.start;
        while (canvas.Pixel(at.x, at.y) == RGB(255, 255, 255) && at.x < 40 && at.y < 40)
            at += edge.step;
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(at.x, at.y)) << "at " << at.x << "," << at.y;
        EXPECT_EQ(edge.step.x ? ring.left : ring.top, edge.step.x ? at.x : at.y);
    }

    canvas.Fill(RGB(10, 20, 30));
    painter.SetAlphaChannel(CRect(0, 0, 10, 10), 0x80);
    EXPECT_EQ(0x80u, canvas.RawPixel(5, 5) >> 24 & 0x80);
    // Setting the alpha must leave the three colour bytes as they were.
    EXPECT_EQ(0x0A141Eu, canvas.RawPixel(5, 5) & 0xFFFFFF);
    dc.Detach();
}
