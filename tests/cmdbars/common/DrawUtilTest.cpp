// Drawing helpers on memory DCs over 32-bit DIB sections, with pixel probes.
#include "FakeSystem.h"

#include "UiHarness.h"
#include "cmdbars/common/ColorValue.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/SplitterTracker.h"
#include "cmdbars/common/TransparentBitmap.h"

#include <gtest/gtest.h>

namespace {

using uitest::DibCanvas;

// Forces the toolkit's own bands instead of msimg32 for the test's scope.
class BandedGradients {
public:
    // EnableSystemGradient() returns the previous setting, which the destructor puts back. The
    // switch outlives the object, so without this a test would leave later ones on the bands, even
    // when an ASSERT ends it early.
    BandedGradients() : m_old(CTKPDrawUtil::EnableSystemGradient(FALSE)) {}
    ~BandedGradients() { CTKPDrawUtil::EnableSystemGradient(m_old); }

private:
    BOOL m_old;
};

COLORREF Grey(int level)
{
    return RGB(level, level, level);
}

TEST(DrawUtil, BlendColorsWeightsTheFirstColour)
{
    EXPECT_EQ(CTKPDrawUtil::BlendColors(RGB(10, 20, 30), RGB(200, 100, 0), 1.0f), RGB(10, 20, 30));
    EXPECT_EQ(CTKPDrawUtil::BlendColors(RGB(10, 20, 30), RGB(200, 100, 0), 0.0f), RGB(200, 100, 0));
    // Half of 255 is 127.5 and gives 127 here, whereas CTKPColorTable::BlendColors rounds the same
    // half up to 128. The two functions are not interchangeable.
    EXPECT_EQ(CTKPDrawUtil::BlendColors(0, 0xFFFFFF, 0.5f), Grey(127));  // truncated
    EXPECT_EQ(CTKPDrawUtil::BlendColors(0xFFFFFF, 0xFFFFFF, 1.5f), Grey(255));  // limited
}

TEST(DrawUtil, StripMnemonics)
{
    // A pair of ampersands becomes one, and a single one is dropped with the next character kept.
    // In "&&&x" the first two form a pair and the third marks the x, which leaves "&x". A lone
    // ampersand at the end disappears.
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"&File", L"File"},       {L"Save &As...", L"Save As..."}, {L"Fish && Chips", L"Fish & Chips"},
        {L"End&", L"End"},         {L"&&&x", L"&x"},               {L"", L""},
        {L"no mnemonic", L"no mnemonic"},
    };
    for (const Case& c : cases) {
        CString text = c.text;
        CTKPDrawUtil::StripMnemonics(text);
        // The text is printed as an address, because a narrow stream does not print wide strings
        // as characters.
        EXPECT_STREQ(static_cast<LPCWSTR>(text), c.expected) << static_cast<const void*>(c.text);
    }
}

TEST(DrawUtil, GradientWithEqualColoursOrOnLowColourDisplaysIsSolid)
{
    FakeSystem system;
    DibCanvas canvas(60, 20);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    const CRect rect(10, 5, 50, 15);
    CTKPDrawUtil::GradientFill(dc, &rect, RGB(200, 0, 0), RGB(200, 0, 0), TRUE);
    // Every pixel is counted, so a gap between bands or a missed edge would show.
    EXPECT_EQ(canvas.CountColor(rect, RGB(200, 0, 0)), rect.Width() * rect.Height());

    // At 8 bits the first colour alone fills the rectangle; the white second colour must not
    // appear. The pixel at x = 9 is just outside the left edge and keeps the canvas's white.
    system.m_bits = 8;
    CTKPDrawUtil::GradientFill(dc, &rect, RGB(0, 0, 200), RGB(255, 255, 255), FALSE);
    EXPECT_EQ(canvas.CountColor(rect, RGB(0, 0, 200)), rect.Width() * rect.Height());
    EXPECT_EQ(canvas.Pixel(9, 5), RGB(255, 255, 255));
}

TEST(DrawUtil, BandedGradientsRunFromFirstToSecondColour)
{
    FakeSystem system;
    BandedGradients banded;
    DibCanvas canvas(120, 120);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    // The gradient is 100 pixels wide and starts at x = 10, so the pixel at x shows (x - 10) / 100
    // of the way, truncated. At 60 that is 127.5, giving 127, and at 109 it is 0.99 * 255 =
    // 252.45, giving 252. The last band thus stops just short of the second colour.
    const CRect across(10, 0, 110, 10);
    CTKPDrawUtil::GradientFill(dc, &across, 0, 0xFFFFFF, TRUE);
    EXPECT_EQ(canvas.Pixel(10, 5), Grey(0));
    EXPECT_EQ(canvas.Pixel(60, 5), Grey(127));
    EXPECT_EQ(canvas.Pixel(109, 9), Grey(252));
    EXPECT_EQ(canvas.Pixel(110, 5), Grey(255)) << "drawn past the right edge";
    EXPECT_EQ(canvas.Pixel(60, 10), Grey(255)) << "drawn past the bottom";

    const CRect down(0, 20, 10, 120);
    CTKPDrawUtil::GradientFill(dc, &down, RGB(0, 0, 255), RGB(255, 0, 0), FALSE);
    EXPECT_EQ(canvas.Pixel(5, 20), RGB(0, 0, 255));
    // Halfway down, red has risen to 127.5 and blue has fallen to 127.5, and both are truncated.
    EXPECT_EQ(canvas.Pixel(5, 70), RGB(127, 0, 127));
    // Nothing for an empty rectangle.
    const CRect empty(30, 30, 30, 60);
    // Black on a white canvas, so a rectangle of zero width that still drew a column would be
    // seen.
    CTKPDrawUtil::GradientFill(dc, &empty, 0, 0, TRUE);
    EXPECT_EQ(canvas.Pixel(30, 40), Grey(255));
}

TEST(DrawUtil, BandsStayInsideTheClipBox)
{
    FakeSystem system;
    BandedGradients banded;
    DibCanvas canvas(100, 20);
    // SelectClipRgn() works on a copy of the region, so the handle can be deleted while the
    // clipping is still in force.
    HRGN clip = ::CreateRectRgn(0, 0, 50, 20);
    ::SelectClipRgn(canvas.Dc(), clip);
    ::DeleteObject(clip);
    const CRect rect(0, 0, 100, 20);
    CTKPDrawUtil::GradientFill(CDC::FromHandle(canvas.Dc()), &rect, 0, 0xFFFFFF, TRUE);
    ::SelectClipRgn(canvas.Dc(), nullptr);
    // The colour follows the whole rectangle and not the visible half: 25 / 100 of 255 is 63.75,
    // giving 63. Bands spread over the clip box alone would show 127 here.
    EXPECT_EQ(canvas.Pixel(25, 10), Grey(63));
    EXPECT_EQ(canvas.Pixel(75, 10), Grey(255));
}

TEST(DrawUtil, SystemGradientMatchesTheBandsWithinRounding)
{
    // There is no BandedGradients object here, so the default drawing path runs. It rounds
    // differently from the bands, which end at 252 rather than 255, and the tolerances of 3 to 5
    // allow for that.
    FakeSystem system;
    DibCanvas canvas(100, 10);
    const CRect rect(0, 0, 100, 10);
    CTKPDrawUtil::GradientFill(CDC::FromHandle(canvas.Dc()), &rect, 0, 0xFFFFFF, TRUE);
    EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(0, 5), Grey(0), 3)) << uitest::DescribeColor(canvas.Pixel(0, 5));
    EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(50, 5), Grey(127), 4)) << uitest::DescribeColor(canvas.Pixel(50, 5));
    EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(99, 5), Grey(255), 5)) << uitest::DescribeColor(canvas.Pixel(99, 5));
}

TEST(DrawUtil, ClippedGradientLooksLikeThatPartOfTheWhole)
{
    FakeSystem system;
    BandedGradients banded;
    // The green background cannot occur in a black to white gradient, so untouched pixels are told
    // apart from both ends of it.
    DibCanvas canvas(120, 120, RGB(0, 255, 0));
    CDC* dc = CDC::FromHandle(canvas.Dc());
    const CRect rect(0, 0, 100, 10);
    const CRect clip(50, 2, 100, 8);
    CTKPDrawUtil::GradientFillClipped(dc, &rect, 0, 0xFFFFFF, TRUE, &clip);
    EXPECT_EQ(canvas.Pixel(49, 5), RGB(0, 255, 0));
    EXPECT_EQ(canvas.Pixel(50, 1), RGB(0, 255, 0));
    // The left edge of the clip lies halfway through the full rectangle, so it must show the
    // halfway colour and not the first one.
    EXPECT_EQ(canvas.Pixel(50, 5), Grey(127));
    EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(99, 5), Grey(255), 5));

    // Clipped on both sides, vertically.
    const CRect tall(0, 20, 10, 120);
    // The clip runs from 25 % to 75 % of the height, that is from grey 63 to grey 191. Its last
    // row, y = 94, is 49 / 50 of the way between them: 63 + 0.98 * 128 = 188.
    const CRect middle(0, 45, 10, 95);
    CTKPDrawUtil::GradientFillClipped(dc, &tall, 0, 0xFFFFFF, FALSE, &middle);
    EXPECT_EQ(canvas.Pixel(5, 44), RGB(0, 255, 0));
    EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(5, 45), Grey(63), 1)) << uitest::DescribeColor(canvas.Pixel(5, 45));
    EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(5, 94), Grey(188), 2)) << uitest::DescribeColor(canvas.Pixel(5, 94));
    EXPECT_EQ(canvas.Pixel(5, 95), RGB(0, 255, 0));

    // A clip rectangle beside the gradient draws nothing.
    const CRect beside(110, 0, 120, 10);
    CTKPDrawUtil::GradientFillClipped(dc, &rect, 0, 0, TRUE, &beside);
    // The region is 20 by 10 pixels and covers the strip beside the gradient as well as the clip
    // rectangle, so all 200 pixels must still be green.
    EXPECT_EQ(canvas.CountColor(CRect(100, 0, 120, 10), RGB(0, 255, 0)), 200);
}

TEST(DrawUtil, GradientRecordWithASplitFactorDrawsTwoHalves)
{
    FakeSystem system;
    BandedGradients banded;
    DibCanvas canvas(100, 10);
    CTKPGradientColor gradient;
    // The split lies in the middle of the rectangle; the factor chooses the colour found there. At
    // 0.25 that colour keeps a quarter of the first one, 63, so the left half runs from 255 to 63
    // and the right half from 63 towards 0.
    gradient.SetStandardValue(0xFFFFFF, 0, 0.25f);
    const CRect rect(0, 0, 100, 10);
    CTKPDrawUtil::GradientFillColorSet(CDC::FromHandle(canvas.Dc()), &rect, gradient, TRUE, nullptr);
    const COLORREF middle = CTKPDrawUtil::BlendColors(0xFFFFFF, 0, 0.25f);  // a quarter of the way back
    EXPECT_EQ(middle, Grey(63));
    EXPECT_EQ(canvas.Pixel(0, 5), Grey(255));
    EXPECT_EQ(canvas.Pixel(50, 5), middle);
    // The last pixel is 49 / 50 of the way through the right half: 63 * 0.02 = 1.26, truncated to
    // 1.
    EXPECT_EQ(canvas.Pixel(99, 5), Grey(1));

    // The override of an end wins over its standard value.
    gradient.m_clrFirst.m_clrOverride = RGB(255, 0, 0);
    gradient.m_fFactor = 0.5f;
    CTKPDrawUtil::GradientFillColorSet(CDC::FromHandle(canvas.Dc()), &rect, gradient, TRUE, nullptr);
    EXPECT_EQ(canvas.Pixel(0, 5), RGB(255, 0, 0));
}

TEST(DrawScopes, MemDcDrawsAtTheRectangleAndCopiesBack)
{
    FakeSystem system;
    DibCanvas canvas(150, 100);
    CDC* target = CDC::FromHandle(canvas.Dc());
    CTKPGradientColor background;
    background.SetStandardValue(RGB(0, 0, 160));
    {
        // The inner block matters: the drawing reaches the canvas when the object is destroyed.
        // Until then the canvas keeps its white, which the last check in the block confirms.
        CTKMemDC mem(target, CRect(10, 10, 110, 60), background);
        ASSERT_TRUE(mem.IsValid());
        BITMAP info = {};
        ::GetObjectW(::GetCurrentObject(mem.GetSafeHdc(), OBJ_BITMAP), sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, 100);
        EXPECT_EQ(info.bmHeight, 50);
        // Drawing coordinates start at 0 in the memory DC, so this square lands at (10, 10) to
        // (15, 15) on the canvas. Pixel (15, 15) is the first one beyond it and shows the
        // background.
        const CRect corner(0, 0, 5, 5);
        ::FillRect(mem.GetSafeHdc(), &corner, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        EXPECT_EQ(canvas.Pixel(10, 10), Grey(255)) << "drawn through before the copy";
    }
    EXPECT_EQ(canvas.Pixel(10, 10), Grey(0));
    EXPECT_EQ(canvas.Pixel(15, 15), RGB(0, 0, 160));
    EXPECT_EQ(canvas.Pixel(109, 59), RGB(0, 0, 160));
    EXPECT_EQ(canvas.Pixel(110, 59), Grey(255));
    EXPECT_EQ(canvas.Pixel(109, 60), Grey(255));
    EXPECT_EQ(canvas.Pixel(9, 9), Grey(255));
}

TEST(DrawScopes, OffscreenDcUsesTheTargetsCoordinates)
{
    DibCanvas canvas(100, 100);
    {
        CTKPOffscreenDC offscreen(canvas.Dc(), CRect(20, 20, 60, 60));
        // The fill is larger than the offscreen rectangle and uses the canvas's own coordinates,
        // unlike CTKMemDC, which starts at 0. Only the part from 20 to 60 may come back.
        const CRect all(0, 0, 100, 100);
        ::FillRect(offscreen.GetSafeHdc(), &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    EXPECT_EQ(canvas.CountColor(CRect(20, 20, 60, 60), Grey(0)), 40 * 40);
    // The same count over the whole canvas means that nothing black lies outside the rectangle.
    EXPECT_EQ(canvas.CountColor(CRect(0, 0, 100, 100), Grey(0)), 40 * 40);
}

TEST(DrawScopes, SelectorsPutTheOldObjectsBack)
{
    DibCanvas canvas(20, 20);
    HDC hdc = canvas.Dc();
    HGDIOBJ pen = ::GetCurrentObject(hdc, OBJ_PEN);
    HGDIOBJ brush = ::GetCurrentObject(hdc, OBJ_BRUSH);
    HGDIOBJ font = ::GetCurrentObject(hdc, OBJ_FONT);
    {
        CTKPPenSelector penSelector(hdc, RGB(1, 2, 3));
        EXPECT_EQ(penSelector.GetColor(), RGB(1, 2, 3));
        CTKPBrushSelector brushSelector(hdc, RGB(9, 9, 9));
        // A second colour replaces the selector's first brush. On leaving the block the original
        // brush must return, not the first coloured one.
        brushSelector.SetColor(RGB(40, 50, 60));
        ::PatBlt(hdc, 0, 0, 4, 4, PATCOPY);
        EXPECT_EQ(canvas.Pixel(1, 1), RGB(40, 50, 60));
        CFont stock;
        stock.Attach(::GetStockObject(SYSTEM_FIXED_FONT));
        CTKPFontSelector fontSelector(CDC::FromHandle(hdc), &stock);
        EXPECT_EQ(::GetCurrentObject(hdc, OBJ_FONT), ::GetStockObject(SYSTEM_FIXED_FONT));
        // The stock font does not belong to the CFont, so the handle is detached before the CFont
        // is destroyed. The selector still puts the old font back after this.
        stock.Detach();
    }
    EXPECT_EQ(::GetCurrentObject(hdc, OBJ_PEN), pen);
    EXPECT_EQ(::GetCurrentObject(hdc, OBJ_BRUSH), brush);
    EXPECT_EQ(::GetCurrentObject(hdc, OBJ_FONT), font);
}

TEST(DrawScopes, RectanglesOfMissingWindowsAreEmpty)
{
    EXPECT_TRUE(CTKPRectOfWindow(static_cast<HWND>(nullptr)).IsRectEmpty());
    // The value is a made-up handle, so asking for its rectangle fails. The object must then hold
    // an empty rectangle and not whatever was in memory.
    EXPECT_TRUE(CTKPRectOfWindow(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234))).IsRectEmpty());
    EXPECT_TRUE(CTKPRectOfClient(nullptr).IsRectEmpty());
    uitest::ScopedWindow window(CRect(30, 40, 230, 190));
    CTKPRectOfWindow rect(window.Get());
    EXPECT_EQ(rect.Width(), 200);
    EXPECT_EQ(rect.Height(), 150);
}

TEST(DrawUtil, AveragePixelsTakesHalfTheCountRoundedUp)
{
    DibCanvas canvas(10, 10, Grey(0));
    ::SetPixel(canvas.Dc(), 1, 0, Grey(200));
    ::SetPixel(canvas.Dc(), 3, 0, Grey(100));
    ::SetPixel(canvas.Dc(), 5, 0, Grey(50));
    // Each record names a pixel and the offset of its partner: {2, 0, 1, 0} averages (2, 0) with
    // (3, 0), (0 + 100) / 2 = 50, and stores the result in the first of the two. Only 2 of these 3
    // records are processed, so (4, 0) keeps its black although its partner is grey 50.
    const TKPAVERAGEPIXEL pixels[3] = {{0, 0, 1, 0}, {2, 0, 1, 0}, {4, 0, 1, 0}};
    ::SetPixel(canvas.Dc(), 0, 0, Grey(101));
    CTKPDrawUtil::AveragePixels(canvas.Dc(), pixels, 3);
    EXPECT_EQ(canvas.Pixel(0, 0), Grey(150));  // (101 + 200) / 2, rounded down
    EXPECT_EQ(canvas.Pixel(2, 0), Grey(50));
    EXPECT_EQ(canvas.Pixel(4, 0), Grey(0)) << "only (3 + 1) / 2 records";
}

TEST(DrawUtil, FillTriangleFillsInsideTheOutline)
{
    DibCanvas canvas(20, 20);
    CTKPDrawUtil::FillTriangle(CDC::FromHandle(canvas.Dc()), {2, 2}, {17, 2}, {9, 12}, RGB(0, 128, 0));
    EXPECT_EQ(canvas.Pixel(9, 5), RGB(0, 128, 0));
    // The corner itself is painted. The pixel at (2, 12) is inside the bounding box but outside
    // the triangle and must stay white.
    EXPECT_EQ(canvas.Pixel(2, 2), RGB(0, 128, 0));
    EXPECT_EQ(canvas.Pixel(2, 12), Grey(255));
}

TEST(DrawUtil, ArrowKeysSwapInRightToLeftWindows)
{
    uitest::ScopedWindow ltr(CRect(0, 0, 100, 100));
    CWnd left;
    left.Attach(ltr.Get());
    UINT vk = VK_LEFT;
    CTKPDrawUtil::MirrorArrowKey(&left, vk);
    EXPECT_EQ(vk, static_cast<UINT>(VK_LEFT));
    ::SetWindowLongW(ltr.Get(), GWL_EXSTYLE, ::GetWindowLongW(ltr.Get(), GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    // The key is changed in place, so a second call on the same variable swaps it back. Vertical
    // arrows are left alone, and so is every key when there is no window.
    CTKPDrawUtil::MirrorArrowKey(&left, vk);
    EXPECT_EQ(vk, static_cast<UINT>(VK_RIGHT));
    CTKPDrawUtil::MirrorArrowKey(&left, vk);
    EXPECT_EQ(vk, static_cast<UINT>(VK_LEFT));
    vk = VK_UP;
    CTKPDrawUtil::MirrorArrowKey(&left, vk);
    EXPECT_EQ(vk, static_cast<UINT>(VK_UP));
    // The window belongs to the ScopedWindow, so the wrapper lets go of it before either is
    // destroyed.
    left.Detach();
    vk = VK_LEFT;
    CTKPDrawUtil::MirrorArrowKey(nullptr, vk);
    EXPECT_EQ(vk, static_cast<UINT>(VK_LEFT));
}

TEST(DrawUtil, WorkAreasFallBackToThePrimaryScreen)
{
    CRect primary;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &primary, 0);
    // These places are meant to lie off every monitor. The result must be the primary work area,
    // not that of the nearest monitor, which can be a different one on a desk with several
    // screens.
    EXPECT_EQ(CTKPDrawUtil::GetWorkAreaAtPoint({-100000, -100000}), primary);
    EXPECT_EQ(CTKPDrawUtil::GetWorkAreaOfRect(CRect(-100000, -100000, -99990, -99990)), primary);
    EXPECT_EQ(CTKPDrawUtil::GetWorkAreaOfWindow(nullptr), primary);
    // A point on the primary monitor gets that monitor's work area.
    EXPECT_EQ(CTKPDrawUtil::GetWorkAreaAtPoint({primary.left + 1, primary.top + 1}), primary);
}

TEST(DrawUtil, FontLookupIgnoresCaseAndPicksTheDefaultFace)
{
    EXPECT_FALSE(CTKPDrawUtil::FontExists(L"No Such Face 9f3c"));
    EXPECT_FALSE(CTKPDrawUtil::FontExists(L""));
    LOGFONTW gui = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
    CString lower = gui.lfFaceName;
    lower.MakeLower();
    // Whether this face is installed depends on the machine, so the test only requires that both
    // spellings get the same answer.
    const bool guiInstalled = CTKPDrawUtil::FontExists(gui.lfFaceName);
    EXPECT_EQ(CTKPDrawUtil::FontExists(lower), guiInstalled);

    const CString plain = CTKPDrawUtil::GetDefaultFontName(FALSE);
    const CString preferred = CTKPDrawUtil::GetDefaultFontName(TRUE);
    // The character sets up to SYMBOL_CHARSET are 0 to 2. For these Arial is the plain choice and
    // Tahoma the preferred one, with Arial standing in if Tahoma is absent. Otherwise the face of
    // the GUI font is used.
    if (gui.lfCharSet <= SYMBOL_CHARSET && CTKPDrawUtil::FontExists(L"Arial")) {
        EXPECT_STREQ(static_cast<LPCWSTR>(plain), L"Arial");
        EXPECT_STREQ(static_cast<LPCWSTR>(preferred), CTKPDrawUtil::FontExists(L"Tahoma") ? L"Tahoma" : L"Arial");
    } else {
        EXPECT_STREQ(static_cast<LPCWSTR>(plain), gui.lfFaceName);
    }
}

TEST(DrawUtil, LowColourDepthComesFromTheDisplay)
{
    FakeSystem system;
    for (int bits : {1, 4, 8}) {
        system.m_bits = bits;
        EXPECT_TRUE(CTKPDrawUtil::IsLowColorDepth(nullptr)) << bits;
    }
    // A depth of 0 counts as full colour, so the test for a low depth cannot be a bare "8 or
    // less".
    for (int bits : {0, 15, 16, 24, 32}) {
        system.m_bits = bits;
        EXPECT_FALSE(CTKPDrawUtil::IsLowColorDepth(nullptr)) << bits;
    }
}

}  // namespace

namespace {

TEST(TransparentBitmap, TopLeftPixelIsTheMaskColour)
{
    // Without a bitmap there is no corner pixel to read, so the colour is CLR_INVALID and no icon
    // is made.
    CTKPTransparentBitmap empty;
    EXPECT_EQ(empty.GetTransparentColor(), CLR_INVALID);
    EXPECT_EQ(empty.CreateIcon(), nullptr);

    DibCanvas canvas(16, 16, RGB(255, 0, 255));
    const CRect inner(4, 4, 12, 12);
    ::FillRect(canvas.Dc(), &inner, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    // The bitmap must not stay selected in the canvas to be read elsewhere.
    HBITMAP copy = static_cast<HBITMAP>(::CopyImage(canvas.Bitmap(), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    CTKPTransparentBitmap bitmap;
    bitmap.Attach(copy);
    EXPECT_EQ(bitmap.GetTransparentColor(), RGB(255, 0, 255));
    HICON icon = bitmap.CreateIcon();
    ASSERT_NE(icon, nullptr);
    // The icon is drawn over green, a colour that is not in the bitmap, so green at a corner can
    // only be the target showing through.
    DibCanvas target(16, 16, RGB(0, 128, 0));
    ::DrawIconEx(target.Dc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(target.Pixel(1, 1), RGB(0, 128, 0)) << "the magenta corner is transparent";
    EXPECT_EQ(target.Pixel(8, 8), RGB(0, 0, 0));
    ::DestroyIcon(icon);
    ::DeleteObject(copy);
}

LPARAM ClientPoint(int x, int y)
{
    return MAKELPARAM(x, y);
}

TEST(SplitterTracker, FollowsTheMouseAlongOneAxisWithinBounds)
{
    uitest::ScopedWindow host(CRect(0, 0, 300, 200), WS_POPUP | WS_VISIBLE);
    CWnd wnd;
    wnd.Attach(host.Get());
    // Track() takes the bar, the bounds and the grip in screen coordinates, while the posted mouse
    // messages carry client coordinates. This origin converts between the two.
    POINT origin = {0, 0};
    ::ClientToScreen(host.Get(), &origin);

    struct Case {
        UINT endMessage;
        WPARAM endKey;
        BOOL accepted;
    } cases[] = {{WM_LBUTTONUP, 0, TRUE}, {WM_KEYDOWN, VK_ESCAPE, FALSE}};
    for (const Case& c : cases) {
        // Leftover messages are removed first. Track() runs its own loop, so the whole drag has to
        // be queued before the call, and a stray message in front could move the bar or end the
        // tracking.
        uitest::PumpPending();
        CRect bar(origin.x + 100, origin.y, origin.x + 104, origin.y + 200);
        const CRect bounds(origin.x + 20, origin.y, origin.x + 250, origin.y + 200);
        // The grip is 2 pixels right of the bar's left edge.
        ::PostMessageW(host.Get(), WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(142, 50));
        ::PostMessageW(host.Get(), WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(142, 150));  // vertical moves ignored
        ::PostMessageW(host.Get(), WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(290, 10));  // beyond the bounds
        ::PostMessageW(host.Get(), c.endMessage, c.endKey, ClientPoint(290, 10));
        CTKPSplitterTracker tracker;
        const BOOL result = tracker.Track(&wnd, bounds, bar, {origin.x + 102, origin.y + 10}, TRUE);
        EXPECT_EQ(result, c.accepted);
        // The grip offset of 2 turns the last move to 290 into a left edge of 288, which is
        // limited to 250. It is the left edge that is limited, so the bar itself reaches to 254.
        // After Escape the rectangle also holds the last tracked place, so a caller has to check
        // the result before using it.
        EXPECT_EQ(bar.left, origin.x + 250) << "limited to the bounds";
        EXPECT_EQ(bar.Width(), 4);
        EXPECT_EQ(bar.top, origin.y);
        // The capture must be released however the tracking ended.
        EXPECT_EQ(::GetCapture(), nullptr);
    }
    wnd.Detach();
}

}  // namespace
