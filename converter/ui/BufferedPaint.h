// Painting through an off-screen bitmap of the area, copied to the target in one go.
#pragma once
#include "classlib/Afx.h"

template <typename Draw>
void PaintBuffered(CDC& target, const CRect& area, Draw draw) {
  CDC memory;
  memory.CreateCompatibleDC(&target);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&target, area.Width(), area.Height());
  CBitmap* old = memory.SelectObject(&bitmap);
  draw(memory, CRect(0, 0, area.Width(), area.Height()));
  target.BitBlt(area.left, area.top, area.Width(), area.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}
