#include "officeui/planner/DARAGanttColors.h"

#include "officeui/foundation/DARADCPainter.h"

#include <algorithm>

void DARADeriveGanttColors(CDARAGanttColors* pColors, COLORREF clrBase)
{
    if (!pColors)
        return;
    double h, s, l;
    CDARADCPainter::RgbToHls(clrBase, &h, &s, &l);
    l = std::max(l, 0.85);
    const COLORREF variant = CDARADCPainter::HlsToRgb(h, l, s);
    pColors->clr[1] = variant;
    pColors->clr[2] = CDARADCPainter::HlsToRgb(h, l - 0.05, s);
    pColors->clr[3] = CDARADCPainter::HlsToRgb(h, l - 0.5, s);
    pColors->clr[5] = CDARADCPainter::HlsToRgb(h, l - 0.2, s);
    pColors->clr[6] = CDARADCPainter::InterpolateColor(variant, RGB(0, 0, 0), 0.85);
    pColors->clr[7] = CDARADCPainter::InterpolateColor(variant, RGB(0xC0, 0xC0, 0xC0), 0.75);
    pColors->clr[8] = CDARADCPainter::InterpolateColor(variant, RGB(0x40, 0x40, 0x40), 0.75);
    pColors->clr[9] = CDARADCPainter::InterpolateColor(variant, RGB(0x20, 0x20, 0x20), 0.8);
}
