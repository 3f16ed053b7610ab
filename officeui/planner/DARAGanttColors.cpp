// The chart's colour derivation, which the looks start from.
#include "officeui/planner/DARAGanttChart.h"

#include "officeui/foundation/DARADCPainter.h"

#include <algorithm>

// Fills eight entries with shades of one base colour and leaves 0, 4, 10 and 11 as they were.
// Lightness is first raised to at least 0.85, so that the largest step down, 0.5, still ends at
// 0.35 or above.
void CDARAGanttChart::PrepareColorScheme(COLORREF clrBase, CDARAGanttColors& colors)
{
    COLORREF* c = colors.clr;
    double h, s, l;
    CDARADCPainter::RgbToHls(clrBase, &h, &s, &l);
    l = std::max(l, 0.85);
    const COLORREF variant = CDARADCPainter::HlsToRgb(h, l, s);
    c[1] = variant;
    c[2] = CDARADCPainter::HlsToRgb(h, l - 0.05, s);
    c[3] = CDARADCPainter::HlsToRgb(h, l - 0.5, s);
    c[5] = CDARADCPainter::HlsToRgb(h, l - 0.2, s);
    c[8] = CDARADCPainter::InterpolateColor(variant, RGB(0, 0, 0), 0.85);
    c[6] = CDARADCPainter::InterpolateColor(variant, RGB(0xC0, 0xC0, 0xC0), 0.75);
    c[7] = CDARADCPainter::InterpolateColor(variant, RGB(0x40, 0x40, 0x40), 0.75);
    c[9] = CDARADCPainter::InterpolateColor(variant, RGB(0x20, 0x20, 0x20), 0.8);
}
