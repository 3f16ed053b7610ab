// Buffered and alpha-layer DCs: with and without buffered paint.
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

using uitest::DibCanvas;

namespace {

// One small scene is painted directly and through a buffered DC, and the two canvases must match
// pixel for pixel, both with the system's buffered paint and with the bitmap fallback. Further
// tests check a buffer sized from a scrolled window and a layer blended at a given opacity. Each
// buffer or layer lives in its own block, because the target is checked only after its destructor
// has run.
void PaintScene(CDC* dc)
{
    CBrush red(RGB(255, 0, 0));
    dc->FillRect(CRect(2, 2, 20, 12), &red);
    dc->MoveTo(0, 15);
    dc->LineTo(30, 15);
}

void ExpectSame(const DibCanvas& a, const DibCanvas& b)
{
    // The bounds come from a, so b must be at least as large.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
}

}  // namespace

TEST(BufferedDC, PaintsWhatDirectPaintPaints)
{
    DibCanvas direct(32, 20), buffered(32, 20), fallback(32, 20);
    CDC dd;
    dd.Attach(direct.Dc());
    PaintScene(&dd);
    // A CDC deletes the DC it still holds when it is destroyed; detaching leaves the canvas its
    // own.
    dd.Detach();

    CDC bd;
    bd.Attach(buffered.Dc());
    {
        CDARABufferedDC mem(&bd, CRect(0, 0, 32, 20));
        // A different DC proves that drawing is really buffered; otherwise the comparison would
        // pass trivially.
        EXPECT_NE(&bd, mem.GetDrawDC());
        // The scene covers only part of the area, so the rest needs the same white background as
        // the direct canvas.
        mem.GetDrawDC()->FillRect(CRect(0, 0, 32, 20), CBrush::FromHandle((HBRUSH)::GetStockObject(WHITE_BRUSH)));
        PaintScene(mem.GetDrawDC());
    }
    bd.Detach();
    ExpectSame(direct, buffered);

    // Without buffered painting the compatible bitmap stands in.
    CDARAGlobals& g = DARAGlobals();
    // The globals outlive this test, so the pointer is put back at the end. A fatal failure in
    // ExpectSame leaves only that helper, so the restore is still reached.
    auto begin = g.m_pfnBeginBufferedPaint;
    g.m_pfnBeginBufferedPaint = nullptr;
    CDC fd;
    fd.Attach(fallback.Dc());
    {
        CDARABufferedDC mem(&fd, CRect(0, 0, 32, 20));
        EXPECT_NE(&fd, mem.GetDrawDC());
        mem.GetDrawDC()->FillRect(CRect(0, 0, 32, 20), CBrush::FromHandle((HBRUSH)::GetStockObject(WHITE_BRUSH)));
        PaintScene(mem.GetDrawDC());
    }
    ExpectSame(direct, fallback);

    // Nothing is copied back when the target's clip region is empty.
    fallback.Fill(RGB(0, 0, 255));
    HRGN empty = ::CreateRectRgn(0, 0, 0, 0);
    ::SelectClipRgn(fd, empty);
    {
        CDARABufferedDC mem(&fd, CRect(0, 0, 32, 20));
        PaintScene(mem.GetDrawDC());
    }
    ::SelectClipRgn(fd, nullptr);
    ::DeleteObject(empty);
    // All 640 pixels must still be blue, though the scene was drawn into the buffer.
    EXPECT_EQ(32 * 20, fallback.CountColor(CRect(0, 0, 32, 20), RGB(0, 0, 255)));

    // Neither buffered paint nor the bitmap: drawing goes straight to the target.
    CDARABufferedDC::m_bUseMemoryBitmap = FALSE;
    {
        CDARABufferedDC mem(&fd, CRect(0, 0, 32, 20));
        EXPECT_EQ(&fd, mem.GetDrawDC());
    }
    CDARABufferedDC::m_bUseMemoryBitmap = TRUE;
    g.m_pfnBeginBufferedPaint = begin;
    fd.Detach();
}

TEST(BufferedDC, WindowBufferCoversTheScrolledArea)
{
    uitest::ScopedWindow host(CRect(0, 0, 200, 150), WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL);
    CWnd wnd;
    wnd.Attach(host);
    // Only range and position are set: 30 across here, then 40 down.
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_POS, 0, 100, 0, 30, 0};
    ::SetScrollInfo(host, SB_HORZ, &si, FALSE);
    si.nPos = 40;
    ::SetScrollInfo(host, SB_VERT, &si, FALSE);
    CRect client;
    ::GetClientRect(host, &client);
    DibCanvas canvas(400, 400, RGB(0, 0, 255));
    CDC dc;
    dc.Attach(canvas.Dc());
    // What is drawn at the far corner of the scrolled area reaches the target.
    const CPoint corner(client.Width() + 29, client.Height() + 39);
    // The corner is the last pixel of client size plus scroll position: with position 30, x is
    // width + 30 - 1. It must lie on the canvas for the pixel check to mean anything.
    ASSERT_LT(corner.x, 400);
    ASSERT_LT(corner.y, 400);
    {
        CDARABufferedDC mem(&dc, &wnd);
        CBrush red(RGB(255, 0, 0));
        mem.GetDrawDC()->FillRect(CRect(corner, CSize(1, 1)), &red);
    }
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(corner.x, corner.y));
    dc.Detach();
    // Without this the CWnd destructor would destroy the window that host owns.
    wnd.Detach();
}

TEST(AlphaLayerDC, BlendsOnlyWhatWasDrawn)
{
    CDARAImageStrip bind;  // binds AlphaBlend
    DibCanvas canvas(40, 20, RGB(0, 0, 255));
    CDC dc;
    dc.Attach(canvas.Dc());
    {
        CDARAAlphaLayerDC layer(dc, CRect(0, 0, 40, 20), 0.5);
        CBrush red(RGB(255, 0, 0));
        layer.FillRect(CRect(0, 0, 10, 10), &red);
    }
    // Half of red over blue gives about 127 and 128; the tolerance of 2 allows for rounding.
    EXPECT_TRUE(uitest::ColorNear(RGB(127, 0, 128), canvas.Pixel(5, 5), 2)) << uitest::DescribeColor(canvas.Pixel(5, 5));
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(20, 15));
    {
        // At opacity 0 even the drawn area must leave the target unchanged.
        CDARAAlphaLayerDC layer(dc, CRect(0, 0, 40, 20), 0.0);
        CBrush red(RGB(255, 0, 0));
        layer.FillRect(CRect(20, 10, 40, 20), &red);
    }
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(30, 15));
    canvas.SavePng(L"officeui-alphalayer");
    dc.Detach();
}
