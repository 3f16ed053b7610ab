// What the looks' demo programs share: one column per look side by side,
// each look made afresh from the system colours (a look may change the bar
// colours): the base, XP and 2003 looks, and the 2007 look when asked.
#pragma once

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "Look2007WithStyle.h"

// paintColumn(dc, look, left) paints one look's column from x = left.
template <typename PaintColumn>
void PaintColumnPerLook(CDC* dc, int columnWidth, bool with2007, PaintColumn paintColumn)
{
    CDARAGlobals& g = DARAGlobals();
    g.UpdateSysColors();
    auto column = [&](CDARAVisualManager& look, int index) {
        paintColumn(dc, &look, index * columnWidth);
        g.UpdateSysColors();
    };
    {
        CDARAVisualManager base(TRUE);
        column(base, 0);
    }
    {
        CDARAVisualManagerXP xp(TRUE);
        column(xp, 1);
    }
    {
        CDARAVisualManager2003 look2003(TRUE);
        column(look2003, 2);
    }
    if (with2007) {
        Look2007WithStyle look2007;
        column(look2007, 3);
    }
}
