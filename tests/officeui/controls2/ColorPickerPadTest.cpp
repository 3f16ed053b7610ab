// The colour picker pad: honeycomb geometry and colours, picking by mouse
// and keys at fixed sizes, the spectrum's Ctrl and Shift locks, and the
// cells following a resize.
#include "officeui/controls/DARAColorPickerPad.h"
#include "officeui/foundation/DARADCPainter.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

using controls_test::RecordingHost;

namespace {

void SetKey(int vk, bool down)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[vk] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

TEST(ColorPickerCells, SnappingTable)
{
    struct Case {
        int c, t, out;
    } const cases[] = {{10, 0, 10},    {10, 16, 0},    {240, 16, 255}, {239, 16, 239}, {140, 16, 128},
                       {144, 16, 144}, {180, 16, 192}, {195, 7, 192},  {200, 7, 200},  {6, 7, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.out, CDARAColorPickerPad::SnapComponent(c.c, c.t)) << c.c << "/" << c.t;
}

TEST(ColorPickerCells, ColourHoneycombOf140Pixels)
{
    const auto cells = CDARAColorPickerPad::BuildColorCells(CRect(0, 0, 140, 140));
    ASSERT_EQ(127u, cells.size());
    EXPECT_EQ(11, cells[0].m_size);
    EXPECT_EQ(RGB(255, 255, 255), cells[0].m_color);
    EXPECT_EQ(CPoint(70, 70), CPoint(cells[0].m_x, cells[0].m_y));
    // Ring 1 starts to the right of the centre, at hue 0 (red), light.
    EXPECT_EQ(CPoint(81, 70), CPoint(cells[1].m_x, cells[1].m_y));
    EXPECT_EQ(255, GetRValue(cells[1].m_color));
    EXPECT_GT(GetRValue(cells[1].m_color), GetBValue(cells[1].m_color));
    // The outer ring is darker than the inner one.
    const auto sum = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    EXPECT_LT(sum(cells[126].m_color), sum(cells[1].m_color));
    // A cell's hexagon: vertical sides, points at top and bottom.
    EXPECT_EQ(CPoint(65, 67), CPoint(cells[0].m_pts[0]));
    EXPECT_EQ(CPoint(70, 65), CPoint(cells[0].m_pts[1]));
    EXPECT_TRUE(cells[0].HitTest(CPoint(70, 70)));
    EXPECT_FALSE(cells[0].HitTest(CPoint(70, 62)));
    // A wide rectangle is made square first.
    EXPECT_EQ(11, CDARAColorPickerPad::BuildColorCells(CRect(0, 0, 300, 140))[0].m_size);
    EXPECT_EQ(150, CDARAColorPickerPad::BuildColorCells(CRect(0, 0, 300, 140))[0].m_x);
}

TEST(ColorPickerCells, GreyHoneycombRunsFromWhiteToBlack)
{
    const auto cells = CDARAColorPickerPad::BuildGreyCells(CRect(0, 0, 260, 40));
    ASSERT_EQ(17u, cells.size());
    EXPECT_EQ(RGB(255, 255, 255), cells[0].m_color);
    EXPECT_EQ(RGB(0, 0, 0), cells[16].m_color);
    EXPECT_EQ(2 * cells[1].m_size, cells[0].m_size);
    EXPECT_EQ(RGB(240, 240, 240), cells[1].m_color);
    EXPECT_EQ(RGB(192, 192, 192), cells[4].m_color);  // 195 snaps to 192
    EXPECT_EQ(RGB(30, 30, 30), cells[15].m_color);
    // Alternating rows.
    EXPECT_LT(cells[1].m_y, cells[2].m_y);
    EXPECT_EQ(cells[1].m_y, cells[3].m_y);
    // Centred: the gaps left and right are about equal.
    const int left = cells[0].m_x - cells[0].m_size / 2;
    const int right = 260 - (cells[16].m_x + cells[16].m_size / 2);
    EXPECT_LE(std::abs(left - right), cells[1].m_size);
}

class PickerPad : public ::testing::Test {
protected:
    void Make(int type, const CRect& rect)
    {
        m_pad.SetType(type);
        ASSERT_TRUE(m_pad.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rect, m_host.Wnd(), 41));
        m_pad.UpdateWindow();
        m_host.Log().clear();
    }
    int Clicks(WORD code = BN_CLICKED)
    {
        int n = 0;
        for (const auto& m : m_host.Of(WM_COMMAND))
            n += LOWORD(m.wParam) == 41 && HIWORD(m.wParam) == code;
        return n;
    }
    void Click(int x, int y)
    {
        m_pad.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        m_pad.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    RecordingHost m_host;
    CDARAColorPickerPad m_pad;
};

TEST_F(PickerPad, IsAnOwnerDrawnButtonThatWantsArrows)
{
    Make(CDARAColorPickerPad::TypeSpectrum, CRect(10, 10, 110, 110));
    EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), m_pad.GetStyle() & BS_TYPEMASK);
    EXPECT_EQ(DLGC_WANTARROWS, static_cast<UINT>(m_pad.SendMessage(WM_GETDLGCODE)));
}

TEST_F(PickerPad, HoneycombPicksTheCellUnderTheMouseAndFramesIt)
{
    Make(CDARAColorPickerPad::TypeHoneycomb, CRect(10, 10, 150, 150));
    ASSERT_EQ(127u, m_pad.GetCells().size());
    const CDARAColorCell red = m_pad.GetCells()[1];
    Click(red.m_x, red.m_y);
    EXPECT_EQ(red.m_color, m_pad.GetColor());
    EXPECT_EQ(1, Clicks());
    // A corner lies between cells: nothing changes, nothing is sent.
    Click(1, 1);
    EXPECT_EQ(red.m_color, m_pad.GetColor());
    EXPECT_EQ(1, Clicks());
    // Double click on a honeycomb is reported.
    m_pad.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(red.m_x, red.m_y));
    EXPECT_EQ(1, Clicks(BN_DOUBLECLICKED));

    // White selects the centre cell, which gets the black frame one pixel
    // outside its left side (where the neighbour's outline lies otherwise).
    uitest::DibCanvas canvas(140, 140, RGB(1, 2, 3));
    controls_test::DrawItemInto(m_pad, canvas.Dc(), CRect(0, 0, 140, 140));
    const COLORREF unframed = canvas.Pixel(64, 70);
    m_pad.SetColor(RGB(255, 255, 255));
    controls_test::DrawItemInto(m_pad, canvas.Dc(), CRect(0, 0, 140, 140));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(64, 70));
    EXPECT_NE(RGB(0, 0, 0), unframed);
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(70, 70));
}

// Each cell is painted in the colour it stands for, the snapped one (a cell
// picked must look like the colour it gives).
TEST_F(PickerPad, HoneycombCellsArePaintedInTheirSnappedColours)
{
    struct Case {
        int type;
        CRect rect;
    } const cases[] = {{CDARAColorPickerPad::TypeHoneycomb, CRect(0, 0, 140, 140)},
                       {CDARAColorPickerPad::TypeGreyHoneycomb, CRect(0, 0, 260, 40)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CDARAColorPickerPad pad;
        pad.SetType(c.type);
        ASSERT_TRUE(pad.Create(L"", WS_CHILD | WS_VISIBLE, c.rect, m_host.Wnd(), 42));
        uitest::DibCanvas canvas(c.rect.Width(), c.rect.Height(), RGB(1, 2, 3));
        controls_test::DrawItemInto(pad, canvas.Dc(), c.rect);
        ASSERT_FALSE(pad.GetCells().empty());
        for (const CDARAColorCell& cell : pad.GetCells())
            EXPECT_EQ(cell.m_color, canvas.Pixel(cell.m_x, cell.m_y)) << cell.m_x << "," << cell.m_y;
    }
}

TEST_F(PickerPad, CellsAreRebuiltForANewSize)
{
    Make(CDARAColorPickerPad::TypeHoneycomb, CRect(10, 10, 150, 150));
    ASSERT_EQ(11, m_pad.GetCells()[0].m_size);
    m_pad.MoveWindow(10, 10, 200, 200);
    m_pad.UpdateWindow();
    ASSERT_EQ(127u, m_pad.GetCells().size());
    EXPECT_EQ(16, m_pad.GetCells()[0].m_size);
    EXPECT_EQ(100, m_pad.GetCells()[0].m_x);
    // A click at the new centre picks white.
    Click(100, 100);
    EXPECT_EQ(RGB(255, 255, 255), m_pad.GetColor());
}

TEST_F(PickerPad, LuminanceKeysStopAtTheEnds)
{
    Make(CDARAColorPickerPad::TypeLuminance, CRect(10, 10, 50, 110));
    m_pad.SetHLS(0.0, 0.95, 1.0, FALSE);
    m_pad.SendMessage(WM_KEYDOWN, VK_UP);
    double h = 0, l = 0, s = 0;
    m_pad.GetHLS(&h, &l, &s);
    EXPECT_DOUBLE_EQ(1.0, l);
    EXPECT_EQ(RGB(255, 255, 255), m_pad.GetColor());
    EXPECT_EQ(1, Clicks());
    m_pad.SendMessage(WM_KEYDOWN, VK_UP);  // already at 1.0
    EXPECT_EQ(1, Clicks());
    m_pad.SendMessage(WM_KEYDOWN, VK_DOWN);
    m_pad.GetHLS(&h, &l, &s);
    EXPECT_NEAR(0.95, l, 1e-9);
    EXPECT_EQ(2, Clicks());
    m_pad.SendMessage(WM_KEYDOWN, VK_LEFT);  // not a luminance key
    EXPECT_EQ(2, Clicks());
}

TEST_F(PickerPad, LuminanceFollowsTheMouseRow)
{
    Make(CDARAColorPickerPad::TypeLuminance, CRect(10, 10, 50, 110));  // rows 5..95 carry the scale
    m_pad.SetHLS(0.0, 0.5, 1.0, FALSE);
    Click(10, 5);
    double h = 0, l = 0, s = 0;
    m_pad.GetHLS(&h, &l, &s);
    EXPECT_DOUBLE_EQ(1.0, l);
    Click(10, 50);
    m_pad.GetHLS(&h, &l, &s);
    EXPECT_DOUBLE_EQ(0.5, l);
    Click(10, 200);  // clamped to the bottom
    m_pad.GetHLS(&h, &l, &s);
    EXPECT_DOUBLE_EQ(0.0, l);
    EXPECT_EQ(RGB(0, 0, 0), m_pad.GetColor());
    EXPECT_EQ(3, Clicks());
}

TEST_F(PickerPad, TheParentsBackgroundShowsBesideTheStrip)
{
    const COLORREF parentColour = RGB(10, 200, 30);
    m_host.m_handler = [&](UINT msg, WPARAM wp, LPARAM, LRESULT* result) {
        if (msg != WM_ERASEBKGND)
            return FALSE;
        ::SetBkColor(reinterpret_cast<HDC>(wp), parentColour);
        const RECT all{-1000, -1000, 1000, 1000};
        ::ExtTextOutW(reinterpret_cast<HDC>(wp), 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
        *result = 1;
        return TRUE;
    };
    Make(CDARAColorPickerPad::TypeLuminance, CRect(10, 10, 110, 110));
    uitest::DibCanvas canvas(100, 100, RGB(1, 2, 3));
    controls_test::DrawItemInto(m_pad, canvas.Dc(), CRect(0, 0, 100, 100));
    m_host.m_handler = nullptr;
    EXPECT_EQ(parentColour, canvas.Pixel(90, 50)) << "right of the strip";
    EXPECT_NE(parentColour, canvas.Pixel(5, 50)) << "the strip itself";
    // The scale runs over the rows 5 to 94; the row 95 below it is the parent's.
    EXPECT_NE(parentColour, canvas.Pixel(5, 94)) << "the strip's last row";
    EXPECT_EQ(parentColour, canvas.Pixel(5, 95)) << "below the strip";
}

TEST_F(PickerPad, SpectrumKeysAndCtrlShiftLocks)
{
    Make(CDARAColorPickerPad::TypeSpectrum, CRect(10, 10, 110, 110));
    m_pad.SetHLS(0.5, 0.5, 0.5, FALSE);
    m_pad.SendMessage(WM_KEYDOWN, VK_RIGHT);
    m_pad.SendMessage(WM_KEYDOWN, VK_UP);
    double h = 0, l = 0, s = 0;
    m_pad.GetHLS(&h, &l, &s);
    EXPECT_NEAR(0.55, h, 1e-9);
    EXPECT_NEAR(0.55, s, 1e-9);
    EXPECT_EQ(2, Clicks());

    // Ctrl keeps the marker's x: only the saturation moves.
    SetKey(VK_CONTROL, true);
    Click(20, 80);
    SetKey(VK_CONTROL, false);
    m_pad.GetHLS(&h, &l, &s);
    EXPECT_NEAR(0.55, h, 1e-9);
    EXPECT_NEAR(0.2, s, 1e-9);
    // Shift keeps its y: only the hue moves.
    SetKey(VK_SHIFT, true);
    Click(30, 10);
    SetKey(VK_SHIFT, false);
    m_pad.GetHLS(&h, &l, &s);
    EXPECT_NEAR(0.3, h, 1e-9);
    EXPECT_NEAR(0.2, s, 1e-9);
    EXPECT_EQ(CDARADCPainter::HlsToRgb(h, l, s), m_pad.GetColor());
}

}  // namespace
