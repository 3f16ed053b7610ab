// Image strips of solid squares for the ribbon's tests, demo and benchmark,
// so that what is drawn can be found by its colour.
#pragma once

#include "officeui/ribbon/DARARibbonElements.h"

#include <initializer_list>

namespace ribbontest {

// Fills the strip with one square of each colour, side x side.
void FillStrip(CDARAImageStrip& strip, int side, std::initializer_list<COLORREF> colours);
// A square icon of one colour, opaque (the caller destroys it).
HICON SolidIcon(int side, COLORREF colour);

}  // namespace ribbontest
