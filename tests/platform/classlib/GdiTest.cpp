// Drawing through the DC family into memory canvases, probed pixel by pixel;
// the GDI objects' handle maps; the print and theme seams.
#include "UiHarness.h"
#include "classlib/Gdi.h"
#include "classlib/HandleMap.h"
#include "classlib/ThemeSeam.h"
#include "classlib/Wnd.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using uitest::DescribeColor;
using uitest::DibCanvas;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(220, 0, 0);
const COLORREF kBlue = RGB(0, 0, 200);
const COLORREF kGreen = RGB(0, 160, 0);

struct Probe {
    int x, y;
    COLORREF expected;
};

// Compares the DescribeColor forms instead of raw COLORREFs, so a mismatch prints them readably.
// EXPECT_EQ doesn't end the function, so one run reports all wrong probes.
void ExpectPixels(const DibCanvas& canvas, const std::vector<Probe>& probes, const char* what)
{
    for (const Probe& p : probes)
        EXPECT_EQ(DescribeColor(p.expected), DescribeColor(canvas.Pixel(p.x, p.y)))
            << what << " at (" << p.x << "," << p.y << ")";
}

// A CDC attached to the canvas's memory DC for the test's length.
struct CanvasDc {
    explicit CanvasDc(DibCanvas& canvas) { dc.Attach(canvas.Dc()); }
    // The body runs before the member's destructor, so dc holds no handle by then and the DC stays
    // with the canvas. Declare the CanvasDc after its canvas, as the tests do, so that it is
    // destroyed first.
    ~CanvasDc() { dc.Detach(); }
    CDC dc;
};

}  // namespace

TEST(CDC, FillsFramesAndShapesLandOnTheirPixels)
{
    DibCanvas canvas(64, 48);
    CanvasDc c(canvas);
    c.dc.FillSolidRect(CRect(4, 4, 20, 12), kRed);
    // The two colours meet at the corners: the top row is blue for x 30 to 38, while (39,4)
    // already belongs to the green right edge and (30,13) to the green bottom edge.
    c.dc.Draw3dRect(CRect(30, 4, 40, 14), kBlue, kGreen);
    CPen pen(PS_SOLID, 1, kBlue);
    CBrush brush(kGreen);
    // The previous pen and brush are kept because pen and brush are destroyed before c at the end
    // of the test, and GDI objects must not be deleted while selected into a DC.
    CPen* oldPen = c.dc.SelectObject(&pen);
    CBrush* oldBrush = c.dc.SelectObject(&brush);
    c.dc.Rectangle(4, 20, 20, 36);
    c.dc.Ellipse(30, 20, 50, 40);
    c.dc.SelectObject(oldPen);
    c.dc.SelectObject(oldBrush);
    canvas.SavePng(L"gdi-shapes");

    ExpectPixels(canvas,
                 {
                     { 4, 4, kRed }, { 19, 11, kRed }, { 20, 11, kWhite }, { 3, 4, kWhite },   // solid fill, end exclusive
                     { 30, 4, kBlue }, { 38, 4, kBlue }, { 30, 12, kBlue },                     // top and left edges
                     { 39, 4, kGreen }, { 39, 13, kGreen }, { 30, 13, kGreen },                 // right and bottom edges
                     { 35, 9, kWhite },                                                          // inside untouched
                     { 4, 20, kBlue }, { 19, 35, kBlue }, { 12, 28, kGreen }, { 20, 28, kWhite }, // pen frame, brush inside
                     { 40, 30, kGreen }, { 30, 20, kWhite },                                     // ellipse centre, corner
                 },
                 "shapes");
}

TEST(CDC, DragRectDrawnTwiceRestoresTheCanvas)
{
    DibCanvas canvas(60, 60, kRed);
    CanvasDc c(canvas);
    CRect r(10, 10, 40, 40);
    // The halftone brush inverts every other pixel of the frame.
    const int strip = 30 * 3;
    // No previous rectangle, so this draws the frame alone. The top strip is 30 by 3, or 90
    // pixels, of which the pattern leaves 45 red.
    c.dc.DrawDragRect(r, CSize(3, 3), nullptr, CSize(0, 0));
    EXPECT_EQ(strip / 2, canvas.CountColor(CRect(10, 10, 40, 13), kRed));
    EXPECT_EQ(kRed, canvas.Pixel(20, 20)) << "inside of the frame is untouched";
    EXPECT_EQ(kRed, canvas.Pixel(9, 9));
    // Moving it erases the old frame and draws the new one.
    CRect moved(15, 15, 45, 45);
    // Inverting the same pixels a second time brings back their colour, so the old top strip
    // counts 90 red again. The strip checked for the new frame, y 42 to 44, lies below the old
    // frame, which ended at y 39.
    c.dc.DrawDragRect(moved, CSize(3, 3), r, CSize(3, 3));
    EXPECT_EQ(strip, canvas.CountColor(CRect(10, 10, 40, 13), kRed));
    EXPECT_EQ(strip / 2, canvas.CountColor(CRect(15, 42, 45, 45), kRed));
    // An empty new rectangle leaves just the erasing half of the call, so all 3600 pixels are red
    // again.
    c.dc.DrawDragRect(CRect(0, 0, 0, 0), CSize(0, 0), moved, CSize(3, 3));
    EXPECT_EQ(60 * 60, canvas.CountColor(CRect(0, 0, 60, 60), kRed));
}

TEST(CDC, ClippingAndMappingModes)
{
    DibCanvas canvas(50, 50);
    CanvasDc c(canvas);
    int saved = c.dc.SaveDC();
    c.dc.IntersectClipRect(10, 10, 30, 30);
    c.dc.ExcludeClipRect(15, 15, 20, 20);
    CRect box;
    EXPECT_EQ(COMPLEXREGION, c.dc.GetClipBox(&box));
    EXPECT_EQ(CRect(10, 10, 30, 30), box);
    c.dc.FillSolidRect(CRect(0, 0, 50, 50), kBlue);
    c.dc.RestoreDC(saved);
    EXPECT_EQ(CRect(10, 10, 30, 30), canvas.BoundsOfColor(kBlue));
    EXPECT_EQ(kWhite, canvas.Pixel(16, 16));

    // Window origin moves drawing; LPtoDP agrees with where pixels land.
    c.dc.SetWindowOrg(-5, -7);
    CPoint p(1, 1);
    c.dc.LPtoDP(&p);
    EXPECT_EQ(CPoint(6, 8), p);
    c.dc.SetPixel(1, 1, kRed);
    EXPECT_EQ(kRed, canvas.Pixel(6, 8));
    c.dc.SetWindowOrg(0, 0);

    // Anisotropic scale doubles sizes but not through origins.
    c.dc.SetMapMode(MM_ANISOTROPIC);
    c.dc.SetWindowExt(1, 1);
    c.dc.SetViewportExt(2, 2);
    CSize s(10, 4);
    c.dc.LPtoDP(&s);
    EXPECT_EQ(CSize(20, 8), s);
    c.dc.DPtoLP(&s);
    EXPECT_EQ(CSize(10, 4), s);
    c.dc.SetMapMode(MM_TEXT);
}

TEST(CDC, GradientAndAlphaBlendEnds)
{
    DibCanvas canvas(100, 10);
    CanvasDc c(canvas);
    // Colour channels are 16 bits wide, so 0xFF00 is full intensity. The right vertex sits at x
    // 100, one past the last pixel, so pixel 99 is slightly short of pure blue and the check
    // allows a difference of 8.
    TRIVERTEX v[2] = { { 0, 0, 0xFF00, 0, 0, 0 }, { 100, 10, 0, 0, 0xFF00, 0 } };
    GRADIENT_RECT g = { 0, 1 };
    ASSERT_TRUE(c.dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_H));
    EXPECT_TRUE(uitest::ColorNear(RGB(255, 0, 0), canvas.Pixel(0, 5), 8)) << DescribeColor(canvas.Pixel(0, 5));
    EXPECT_TRUE(uitest::ColorNear(RGB(0, 0, 255), canvas.Pixel(99, 5), 8)) << DescribeColor(canvas.Pixel(99, 5));

    DibCanvas source(10, 10, kBlue);
    CDC src;
    src.Attach(source.Dc());
    // A constant alpha of 128 with no per-pixel alpha: red and green become 255 * 127 / 255 = 127,
    // blue about 200 * 128 / 255 + 127 = 227.
    BLENDFUNCTION half = { AC_SRC_OVER, 0, 128, 0 };
    DibCanvas target(10, 10, kWhite);
    CanvasDc t(target);
    ASSERT_TRUE(t.dc.AlphaBlend(0, 0, 10, 10, &src, 0, 0, 10, 10, half));
    EXPECT_TRUE(uitest::ColorNear(RGB(127, 127, 227), target.Pixel(5, 5), 3)) << DescribeColor(target.Pixel(5, 5));
    src.Detach();
}

TEST(CGdiObject, HandleMapsKeepOwnersAndWrapForeignHandlesPerThread)
{
    CPen pen(PS_SOLID, 2, kRed);
    ASSERT_NE(nullptr, pen.m_hObject);
    EXPECT_EQ(&pen, CGdiObject::FromHandle(pen.m_hObject));

    // A handle no object owns gets a temporary wrapper of the right class,
    // the same one until the thread's idle-time clean-up.
    HBRUSH foreign = CreateSolidBrush(kBlue);
    CGdiObject* wrapper = CGdiObject::FromHandle(foreign);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_NE(nullptr, dynamic_cast<CBrush*>(wrapper));
    EXPECT_EQ(wrapper, CBrush::FromHandle(foreign));
    LOGBRUSH lb{};
    EXPECT_EQ(static_cast<int>(sizeof lb), CBrush::FromHandle(foreign)->GetLogBrush(&lb));
    EXPECT_EQ(kBlue, lb.lbColor);
    // The wrapper pointer must not be used after this; the raw handle is still valid and remains
    // the test's to delete.
    GwDeleteTempMaps();
    EXPECT_EQ(OBJ_BRUSH, GetObjectType(foreign)) << "wrappers never delete the handle";
    DeleteObject(foreign);

    // Another thread sees the owner of a permanent handle.
    CGdiObject* seen = nullptr;
    std::thread([&] { seen = CGdiObject::FromHandle(pen.m_hObject); }).join();
    EXPECT_EQ(&pen, seen);

    // Detach hands the handle over; the object no longer deletes it.
    HGDIOBJ handle = pen.Detach();
    EXPECT_EQ(nullptr, pen.m_hObject);
    EXPECT_NE(&pen, CGdiObject::FromHandle(handle));
    GwDeleteTempMaps();
    EXPECT_TRUE(DeleteObject(handle));
}

TEST(CGdiObject, ObjectsDescribeThemselves)
{
    CFont font;
    // The size is in tenths of a point: 120 is 12 points, which at 96 dpi gives lfHeight -16. The
    // minus sign means character height rather than cell height.
    ASSERT_TRUE(font.CreatePointFont(120, L"Tahoma"));
    LOGFONTW lf{};
    ASSERT_TRUE(font.GetLogFont(&lf));
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(-MulDiv(12, GetDeviceCaps(screen, LOGPIXELSY), 72), lf.lfHeight);
    ReleaseDC(nullptr, screen);
    EXPECT_STREQ(L"Tahoma", lf.lfFaceName);

    CBitmap bitmap;
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateBitmap(7, 5, 1, 1, nullptr));
    BITMAP bm{};
    ASSERT_TRUE(bitmap.GetBitmap(&bm));
    EXPECT_EQ(7, bm.bmWidth);
    EXPECT_EQ(5, bm.bmHeight);

    CRgn a, b, both;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateEllipticRgn(5, 5, 25, 25);
    both.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(COMPLEXREGION, both.CombineRgn(&a, &b, RGN_OR));
    CRect box;
    both.GetRgnBox(&box);
    EXPECT_EQ(0, box.left);
    EXPECT_EQ(0, box.top);
    EXPECT_GE(box.right, 24);
    EXPECT_TRUE(both.PtInRegion(2, 2));
    // The point is inside the ellipse's bounding box but outside its curve: 9 right of and 9 above
    // the centre (15,15), farther than the radius of 10.
    EXPECT_FALSE(both.PtInRegion(24, 6));

    // LOGPALETTE ends in a one-entry array; more directly follows it in memory, so CreatePalette
    // reads three consecutive entries: red, green and blue.
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[2];
    } pal = { { 0x300, 3, { { 255, 0, 0, 0 } } }, { { 0, 255, 0, 0 }, { 0, 0, 255, 0 } } };
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&pal.head));
    EXPECT_EQ(3, palette.GetEntryCount());
    EXPECT_EQ(2u, palette.GetNearestPaletteIndex(RGB(10, 10, 240)));
}

TEST(CMetaFileDC, RecordsAndPlaysBack)
{
    // The picture frame, 20 pixels of the screen in HIMETRIC units.
    CDC screen;
    screen.Attach(GetDC(nullptr));
    CSize frame(20, 20);
    screen.DPtoHIMETRIC(&frame);
    ReleaseDC(nullptr, screen.Detach());
    CMetaFileDC meta;
    ASSERT_TRUE(meta.CreateEnhanced(nullptr, nullptr, CRect(0, 0, frame.cx, frame.cy), nullptr));
    EXPECT_GT(meta.GetDeviceCaps(LOGPIXELSX), 0) << "queries go to the reference device";
    meta.FillSolidRect(CRect(0, 0, 10, 10), kGreen);
    meta.FillSolidRect(CRect(10, 10, 20, 20), kBlue);
    HENHMETAFILE recorded = meta.CloseEnhanced();
    ASSERT_NE(nullptr, recorded);

    DibCanvas canvas(20, 20);
    CanvasDc c(canvas);
    // The frame equals 20 pixels, so playback into a 20 by 20 rectangle is close to one to one.
    // The probes stay well away from the boundary at 10, where rounding could show.
    ASSERT_TRUE(c.dc.PlayMetaFile(recorded, CRect(0, 0, 20, 20)));
    EXPECT_EQ(kGreen, canvas.Pixel(3, 3));
    EXPECT_EQ(kBlue, canvas.Pixel(16, 16));
    EXPECT_EQ(kWhite, canvas.Pixel(16, 3));
    DeleteEnhMetaFile(recorded);
}

namespace {

// Notes the order of the print calls and answers 1, a success value, so the job goes on without a
// printer.
class RecordingPrinter : public GwPrintSeam {
public:
    std::vector<std::string> calls;
    int StartDoc(HDC, const DOCINFOW* info) override
    {
        calls.push_back(info && info->lpszDocName && info->lpszDocName == std::wstring(L"Report") ? "doc Report" : "doc ?");
        return 1;
    }
    int StartPage(HDC) override { calls.push_back("page"); return 1; }
    int EndPage(HDC) override { calls.push_back("end page"); return 1; }
    int EndDoc(HDC) override { calls.push_back("end doc"); return 1; }
    int AbortDoc(HDC) override { calls.push_back("abort"); return 1; }
};

}  // namespace

TEST(CDC, PrintJobsGoThroughTheSeam)
{
    RecordingPrinter printer;
    GwPrintSeam* old = GwSetPrintSeam(&printer);
    DibCanvas page(30, 30);
    CanvasDc c(page);
    c.dc.m_bPrinting = TRUE;
    EXPECT_TRUE(c.dc.IsPrinting());
    EXPECT_GT(c.dc.StartDoc(L"Report"), 0);
    for (int i = 0; i < 2; ++i) {
        c.dc.StartPage();
        c.dc.FillSolidRect(CRect(0, 0, 10, 10), kRed);
        c.dc.EndPage();
    }
    c.dc.EndDoc();
    GwSetPrintSeam(old);
    std::vector<std::string> expected = { "doc Report", "page", "end page", "page", "end page", "end doc" };
    EXPECT_EQ(expected, printer.calls);
    // The seam takes over the job calls but not drawing, which still lands on the attached DC.
    EXPECT_EQ(kRed, page.Pixel(5, 5));
}

TEST(CDC, PaintClientAndWindowDcsReachTheWindow)
{
    uitest::ScopedWindow host(CRect(0, 0, 80, 60), WS_POPUP);
    CWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(host));
    {
        CClientDC client(&wnd);
        EXPECT_NE(nullptr, client.m_hDC);
        EXPECT_EQ(&client, CDC::FromHandle(client.m_hDC));
        EXPECT_EQ(host.Get(), WindowFromDC(client.m_hDC));
    }
    {
        CWindowDC window(&wnd);
        EXPECT_EQ(host.Get(), WindowFromDC(window.m_hDC));
    }
    // wnd is destroyed before host, so it gives up the handle here and leaves the window to host.
    wnd.Detach();
}

TEST(ThemeSeam, TestsChooseTheAnswers)
{
    GwFixedTheme luna(true, L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"Metallic", L"NormalSize", true);
    GwThemeSeam* old = GwSetThemeSeam(&luna);
    WCHAR file[MAX_PATH], color[32];
    ASSERT_EQ(S_OK, GwGetThemeSeam()->GetCurrentThemeName(file, MAX_PATH, color, 32, nullptr, 0));
    EXPECT_STREQ(L"Metallic", color);
    EXPECT_TRUE(GwGetThemeSeam()->IsCompositionEnabled());

    GwFixedTheme classic(false, nullptr, nullptr, nullptr, false);
    GwSetThemeSeam(&classic);
    EXPECT_FALSE(GwGetThemeSeam()->IsAppThemed());
    EXPECT_TRUE(FAILED(GwGetThemeSeam()->GetCurrentThemeName(file, MAX_PATH, color, 32, nullptr, 0)));
    // The setter returns the seam it replaces, so this line confirms classic was in place and
    // restores the former one before luna and classic go out of scope.
    EXPECT_EQ(&classic, GwSetThemeSeam(old));
}

TEST(Harness, PngOfACanvasHasItsSizeAndPixels)
{
    DibCanvas canvas(3, 2, kBlue);
    canvas.Fill(kBlue);
    SetPixel(canvas.Dc(), 2, 1, kRed);
    ASSERT_TRUE(canvas.SavePng(L"harness-png"));
    FILE* f = _wfopen(uitest::OutputPath(L"harness-png").c_str(), L"rb");
    ASSERT_NE(nullptr, f);
    // Eight signature bytes, a four-byte chunk length and the four-byte type IHDR come first;
    // width then takes bytes 16 to 19 and height 20 to 23. Sizes below 256 show up in the last
    // byte alone.
    unsigned char head[24] = {};
    ASSERT_EQ(24u, fread(head, 1, 24, f));
    fclose(f);
    EXPECT_EQ(0, memcmp(head, "\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(3, head[19]);  // IHDR width, big-endian
    EXPECT_EQ(2, head[23]);  // IHDR height
}
