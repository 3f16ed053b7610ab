// The planner window's more-appointments arrows, taken from the library's
// bitmap that this test program carries, drawn into a memory DC.
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <gtest/gtest.h>

namespace {

// The icon drawn on white at the origin of a 16 x 16 DIB; pixel (x, y).
class IconCanvas {
public:
    explicit IconCanvas(HICON icon)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB};
        m_dc = ::CreateCompatibleDC(nullptr);
        m_bmp = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = ::SelectObject(m_dc, m_bmp);
        const RECT all = {0, 0, 16, 16};
        ::FillRect(m_dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::DrawIconEx(m_dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
        ::GdiFlush();
    }
    ~IconCanvas()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bmp);
        ::DeleteDC(m_dc);
    }
    COLORREF Pixel(int x, int y) const
    {
        const DWORD v = m_bits[y * 16 + x] & 0xFFFFFF;
        return RGB(GetBValue(v), GetGValue(v), GetRValue(v));
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bmp = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

TEST(PlannerUpDownIcons, TwoArrowsFromTheLibraryBitmap)
{
    ASSERT_NE(nullptr, ::FindResourceW(nullptr, MAKEINTRESOURCEW(17059), MAKEINTRESOURCEW(2)));
    CDARAPlannerManagerCtrl planner;
    ASSERT_EQ(2, planner.m_ImagesUpDown.GetImageCount());
    EXPECT_EQ(CSize(16, 16), planner.m_sizeUpDown);
    for (int wrong : {-1, 2})
        EXPECT_EQ(nullptr, planner.GetUpDownIcon(wrong)) << wrong;

    struct Probe {
        int image, x, y;
        bool black;
    } probes[] = {
        // Up: the tip at row 5, the base at row 10.
        {0, 8, 5, true}, {0, 7, 5, false}, {0, 3, 10, true}, {0, 13, 10, true}, {0, 2, 10, false}, {0, 8, 3, false},
        // Down: the base at row 6, the tip at row 11.
        {1, 8, 11, true}, {1, 9, 11, false}, {1, 3, 6, true}, {1, 13, 6, true}, {1, 14, 6, false}, {1, 8, 13, false},
    };
    for (int image = 0; image < 2; ++image) {
        HICON icon = planner.GetUpDownIcon(image);
        ASSERT_NE(nullptr, icon);
        IconCanvas canvas(icon);
        ::DestroyIcon(icon);
        for (const Probe& p : probes) {
            if (p.image != image)
                continue;
            // Masked: white shows through where the arrow is not.
            EXPECT_EQ(p.black ? RGB(0, 0, 0) : RGB(255, 255, 255), canvas.Pixel(p.x, p.y))
                << image << ": " << p.x << "," << p.y;
        }
    }
}

}  // namespace
