// The 32-bit working surface most painter effects use: a memory DC with a
// bottom-up DIB section over an area of the target. Pixels are 0xAARRGGBB;
// Row(y) counts rows from the top of the area.
#pragma once

#include "classlib/Afx.h"

class CDARAPainterLayer {
public:
    // copyIn: start from the target's pixels, else from zero (transparent).
    CDARAPainterLayer(CDC& target, const CRect& area, bool copyIn);
    ~CDARAPainterLayer();
    CDARAPainterLayer(const CDARAPainterLayer&) = delete;
    CDARAPainterLayer& operator=(const CDARAPainterLayer&) = delete;

    bool IsValid() const { return m_bits != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    DWORD* Bits() const { return m_bits; }
    DWORD* Row(int y) const { return m_bits + static_cast<size_t>(m_height - 1 - y) * m_width; }
    DWORD& At(int x, int y) const { return Row(y)[x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    CDC& Dc() { return m_dc; }

    void CopyBack();
    void BlendBack(BYTE opacity = 255);

private:
    CDC& m_target;
    CRect m_area;
    int m_width = 0, m_height = 0;
    CDC m_dc;
    HBITMAP m_layer = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    DWORD* m_bits = nullptr;
};
