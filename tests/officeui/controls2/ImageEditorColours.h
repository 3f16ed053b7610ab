// The paper and ink of the image-editor tests: distinct from every system
// colour, so a pixel shows which one it came from.
#pragma once

#include <windows.h>

const COLORREF kPaper = RGB(250, 240, 230);
const COLORREF kInk = RGB(200, 0, 40);
