// Colours the look tests share: the canvas background, the fills of the
// test skins' frames (tools/make_look_skins.py), and colour arithmetic.
#pragma once

#include "officeui/foundation/DARADCPainter.h"

#include <windows.h>

const COLORREF kBack = RGB(10, 200, 10);

inline COLORREF Eight(int frame) { return RGB(30 * frame, 240 - 30 * frame, 128); }
inline COLORREF Twelve(int frame) { return RGB(20 * frame, 60, 250 - 20 * frame); }
inline COLORREF Tall(int frame) { return RGB(10 * frame, 100, 200 - 10 * frame); }
inline COLORREF Four(int frame) { return RGB(250, 20 + 50 * frame, 20); }
inline COLORREF Icon(int frame) { return RGB(10, 10, 80 + 80 * frame); }

inline int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

inline COLORREF Scale(COLORREF c, int p) { return CDARADCPainter::ScaleColor(c, p); }
