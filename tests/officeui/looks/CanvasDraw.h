// Drawing on a test canvas through a class-library DC.
#pragma once

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <initializer_list>

template <class Paint>
void DrawOn(uitest::DibCanvas& canvas, Paint paint)
{
    CDC dc;
    dc.Attach(canvas.Dc());
    paint(&dc);
    dc.Detach();
}

// Two drawings of the same operation (the look's own and the one it falls
// back to) must agree at the probes.
template <class PaintA, class PaintB>
void ExpectSamePixels(int cx, int cy, COLORREF back, PaintA paintA, PaintB paintB,
                      std::initializer_list<CPoint> probes)
{
    uitest::DibCanvas a(cx, cy, back), b(cx, cy, back);
    DrawOn(a, paintA);
    DrawOn(b, paintB);
    for (const CPoint& p : probes)
        EXPECT_EQ(b.Pixel(p.x, p.y), a.Pixel(p.x, p.y)) << p.x << "," << p.y;
}
