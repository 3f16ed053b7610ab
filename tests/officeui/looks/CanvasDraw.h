// Drawing on a test canvas through a class-library DC.
#pragma once

#include "UiHarness.h"

template <class Paint>
void DrawOn(uitest::DibCanvas& canvas, Paint paint)
{
    CDC dc;
    dc.Attach(canvas.Dc());
    paint(&dc);
    dc.Detach();
}
