// The image editor's pixel area on small DIBs: cell geometry, what each tool
// writes into the bitmap, the colour picker, the display of system colours,
// and the guards against sizes that leave no cells.
#include "officeui/controls/DARAImageEditArea.h"

#include "ControlsTestSupport.h"
#include "ImageEditorColours.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

using controls_test::RecordingHost;

namespace {

// A 32-bit DIB section of the given size filled with the paper colour.
struct SmallDib {
    CBitmap bitmap;
    explicit SmallDib(int w, int h)
    {
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = w;
        bmi.bmiHeader.biHeight = -h;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap.Attach(::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
        for (int i = 0; i < w * h; ++i)
            static_cast<DWORD*>(bits)[i] = (GetRValue(kPaper) << 16) | (GetGValue(kPaper) << 8) |
                                           GetBValue(kPaper);
    }
    COLORREF At(int x, int y)
    {
        ::GdiFlush();
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, bitmap.GetSafeHandle());
        const COLORREF c = ::GetPixel(dc, x, y);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        return c;
    }
    void Set(int x, int y, COLORREF c)
    {
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, bitmap.GetSafeHandle());
        ::SetPixel(dc, x, y, c);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
    }
};

// A 16 x 16 bitmap in an area with a 162 x 162 client: cells of 10.
class ImageEditArea : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_area.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 162, 162), m_host.Wnd(), 51));
        m_area.SetBitmap(&m_dib.bitmap);
        m_area.SetPenColor(kInk);
    }
    // The client point at the centre of a pixel's cell.
    static CPoint Cell(int x, int y) { return CPoint(1 + x * 10 + 5, 1 + y * 10 + 5); }
    void Press(CPoint p) { m_area.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
    void Move(CPoint p) { m_area.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
    void Release(CPoint p) { m_area.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y)); }
    // The inked pixels of the bitmap, as "x,y" strings in row order.
    std::vector<std::pair<int, int>> Inked()
    {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (m_dib.At(x, y) == kInk)
                    out.emplace_back(x, y);
        return out;
    }
    RecordingHost m_host;
    SmallDib m_dib{16, 16};
    CDARAImageEditArea m_area{nullptr};
};

TEST_F(ImageEditArea, CellsOfTenPixelsAndTheirPlaces)
{
    EXPECT_EQ(CSize(10, 10), m_area.GetCellSize());
    struct Case {
        CPoint client, pixel;
    } const cases[] = {{{1, 1}, {0, 0}},   {{10, 10}, {0, 0}},  {{11, 10}, {1, 0}},
                       {{160, 160}, {15, 15}}, {{500, -20}, {15, 0}}, {{0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        CPoint p = c.client;
        m_area.ClientToPixel(p);
        EXPECT_EQ(c.pixel, p) << c.client.x << "," << c.client.y;
    }
    CRect r(2, 2, 5, 4);
    m_area.PixelRectToClient(r);
    EXPECT_EQ(CRect(26, 26, 56, 46), r);

    // Pixel (0, 0) is drawn from 2 to 9 in its cell of 1..10.
    m_dib.Set(0, 0, RGB(10, 20, 30));
    uitest::DibCanvas canvas(162, 162, RGB(1, 2, 3));
    controls_test::DrawItemInto(m_area, canvas.Dc(), CRect(0, 0, 162, 162));
    EXPECT_EQ(RGB(10, 20, 30), canvas.Pixel(2, 2));
    EXPECT_EQ(RGB(10, 20, 30), canvas.Pixel(9, 9));
    EXPECT_NE(RGB(10, 20, 30), canvas.Pixel(10, 5));
    EXPECT_NE(RGB(10, 20, 30), canvas.Pixel(1, 5));
    EXPECT_EQ(kPaper, canvas.Pixel(15, 15));
}

TEST_F(ImageEditArea, SystemColoursAreShownAsTheStandardOnes)
{
    m_dib.Set(3, 3, ::GetSysColor(COLOR_BTNFACE));
    m_dib.Set(4, 3, ::GetSysColor(COLOR_BTNSHADOW));
    uitest::DibCanvas canvas(162, 162, RGB(1, 2, 3));
    controls_test::DrawItemInto(m_area, canvas.Dc(), CRect(0, 0, 162, 162));
    EXPECT_EQ(RGB(192, 192, 192), canvas.Pixel(Cell(3, 3).x, Cell(3, 3).y));
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(Cell(4, 3).x, Cell(4, 3).y));
}

TEST_F(ImageEditArea, PenAndLineOfOnePixel)
{
    Press(Cell(1, 1));
    Move(Cell(2, 1));
    Release(Cell(2, 1));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}), Inked());

    m_area.m_nTool = CDARAImageEditArea::ToolLine;
    Press(Cell(7, 7));
    Release(Cell(7, 7));
    EXPECT_EQ(kInk, m_dib.At(7, 7));
    EXPECT_EQ(3u, Inked().size());
}

TEST_F(ImageEditArea, LineRectangleAndEllipseDrawIntoTheBitmap)
{
    m_area.m_nTool = CDARAImageEditArea::ToolRectangle;
    Press(Cell(2, 2));
    Move(Cell(5, 4));
    Release(Cell(5, 4));
    // The outline through pixels 2..5 across and 2..4 down.
    std::vector<std::pair<int, int>> outline;
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 5; ++x)
            if (y == 2 || y == 4 || x == 2 || x == 5)
                outline.emplace_back(x, y);
    EXPECT_EQ(outline, Inked());

    m_area.SetPenColor(RGB(0, 0, 200));
    m_area.m_nTool = CDARAImageEditArea::ToolLine;
    Press(Cell(0, 10));
    Move(Cell(6, 10));
    Release(Cell(6, 10));
    for (int x = 0; x <= 6; ++x)
        EXPECT_EQ(RGB(0, 0, 200), m_dib.At(x, 10)) << x;
    EXPECT_EQ(kPaper, m_dib.At(7, 10));

    m_area.m_nTool = CDARAImageEditArea::ToolEllipse;
    Press(Cell(8, 8));
    Move(Cell(14, 14));
    Release(Cell(14, 14));
    EXPECT_EQ(RGB(0, 0, 200), m_dib.At(11, 8));   // top of the ellipse
    EXPECT_EQ(kPaper, m_dib.At(11, 11));          // no fill
    EXPECT_EQ(kPaper, m_dib.At(8, 8));            // the corner stays outside
}

TEST_F(ImageEditArea, DraggingOutsideKeepsTheEndOnTheBorder)
{
    m_area.m_nTool = CDARAImageEditArea::ToolRectangle;
    Press(Cell(10, 10));
    Move(CPoint(900, 900));
    Release(CPoint(900, 900));
    EXPECT_EQ(kInk, m_dib.At(15, 15));
    EXPECT_EQ(kInk, m_dib.At(15, 10));
    EXPECT_EQ(kPaper, m_dib.At(12, 12));
}

TEST_F(ImageEditArea, FloodFillReplacesTheConnectedArea)
{
    for (int y = 0; y < 16; ++y)
        m_dib.Set(8, y, RGB(0, 0, 0));  // a wall down the middle
    m_area.m_nTool = CDARAImageEditArea::ToolFill;
    Press(Cell(2, 2));
    Release(Cell(2, 2));
    EXPECT_EQ(kInk, m_dib.At(0, 0));
    EXPECT_EQ(kInk, m_dib.At(7, 15));
    EXPECT_EQ(RGB(0, 0, 0), m_dib.At(8, 3));
    EXPECT_EQ(kPaper, m_dib.At(9, 3));
}

// A move with the button held but no press inside the cells draws no band
// (it would start at pixel 0, 0); the release still acts where it happens:
// with the rectangle tool and no drag that is the pixel under it.
TEST_F(ImageEditArea, MovesWithoutAPressStartNoBandAndTheReleaseActsWhereItIs)
{
    using Pixels = std::vector<std::pair<int, int>>;
    m_area.m_nTool = CDARAImageEditArea::ToolRectangle;
    Move(Cell(5, 5));
    Release(Cell(5, 5));
    EXPECT_EQ((Pixels{{5, 5}}), Inked());
    // A press outside the cells is ignored; so is the move after it.
    Press(CPoint(0, 0));
    Move(Cell(7, 7));
    Release(Cell(7, 7));
    EXPECT_EQ((Pixels{{5, 5}, {7, 7}}), Inked());
    // The pen, too, sets the pixel under a release.
    m_area.m_nTool = CDARAImageEditArea::ToolPen;
    Release(Cell(2, 9));
    EXPECT_EQ((Pixels{{5, 5}, {7, 7}, {2, 9}}), Inked());
}

TEST(ImageEditAreaGuards, BitmapsThatLeaveNoCellsTakeNoInput)
{
    RecordingHost host;
    CDARAImageEditArea area(nullptr);
    ASSERT_TRUE(area.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 22, 22), host.Wnd(), 52));
    struct Case {
        const char* name;
        int w, h;
    } const cases[] = {{"wider than the area", 32, 8}, {"taller than the area", 8, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallDib dib(c.w, c.h);
        area.SetBitmap(&dib.bitmap);
        EXPECT_EQ(0, std::min(area.GetCellSize().cx, area.GetCellSize().cy));
        for (int tool = 0; tool < 6; ++tool) {
            area.m_nTool = tool;
            area.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            area.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(9, 9));
            area.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(9, 9));
        }
        CPoint p(7, 7);
        area.ClientToPixel(p);
        EXPECT_EQ(CPoint(0, 0), p);
        EXPECT_EQ(kPaper, dib.At(0, 0));
        area.UpdateWindow();
    }
    area.SetBitmap(nullptr);
    area.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    area.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(CSize(0, 0), area.GetCellSize());
}

}  // namespace
