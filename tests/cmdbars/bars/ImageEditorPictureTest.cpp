// The button image editor's picture driven by mouse messages on small
// pictures: the tools, the history, moving, pasting and the magnified
// drawing.
#include "BarHost.h"
#include "UiHarness.h"
#include "cmdbars/bars/ImageEditorPicture.h"
#include "cmdbars/common/ColorTable.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kKey = TKP_EDITOR_KEY_COLOR;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class CFakeEditor : public CTKPImageEditorHost {
public:
    int GetTool() const override { return tool; }
    COLORREF GetDrawColor() const override { return color; }
    CSize GetPictureSize() const override { return CSize(8, 8); }
    void OnColorPicked(COLORREF picked) override { this->picked = picked; }
    int tool = TKPTOOL_PENCIL;
    COLORREF color = kRed;
    COLORREF picked = CLR_INVALID;
};

// An 8 x 8 picture in cells of 10 x 10 pixels.
struct PictureHost {
    PictureHost()
    {
        BarsApp();
        parent.CreateEx(0, AfxRegisterWndClass(0), L"editor", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0);
        ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, 0, 80, 80, parent.GetSafeHwnd(),
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(100)), nullptr, nullptr);
        picture.Attach(&editor, 100, &parent);
    }
    ~PictureHost()
    {
        picture.UnsubclassWindow();
        parent.DestroyWindow();
    }
    // A press, moves and release at pixel centres.
    void Stroke(std::initializer_list<CPoint> pixels)
    {
        bool first = true;
        CPoint last;
        for (CPoint pixel : pixels) {
            last = CPoint(pixel.x * 10 + 5, pixel.y * 10 + 5);
            picture.SendMessage(first ? WM_LBUTTONDOWN : WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(last.x, last.y));
            first = false;
        }
        picture.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(last.x, last.y));
    }
    COLORREF At(int x, int y) const { return picture.GetPixelColor(CPoint(x, y)); }
    int Count(COLORREF color) const
    {
        int count = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                count += At(x, y) == color;
        return count;
    }
    CFakeEditor editor;
    CWnd parent;
    CTKPImageEditorPicture picture;
};

}  // namespace

TEST(EditorPicture, CellsFollowTheWindowAndThePicture)
{
    PictureHost host;
    EXPECT_EQ(host.picture.m_szCell, CSize(10, 10));
    CRect rect;
    host.picture.GetClientRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(81, 81));
    EXPECT_EQ(host.picture.PointToPixel(CPoint(79, 35)), CPoint(7, 3));
}

TEST(EditorPicture, PencilDrawsAndErasesWhereItsColourAlreadyIs)
{
    PictureHost host;
    host.Stroke({{1, 1}, {2, 1}, {3, 1}});
    EXPECT_EQ(host.At(1, 1), kRed);
    EXPECT_EQ(host.At(3, 1), kRed);
    EXPECT_EQ(host.Count(kRed), 3);
    // Starting on red, the stroke erases.
    host.Stroke({{2, 1}});
    EXPECT_EQ(host.At(2, 1), kKey);
    EXPECT_EQ(host.Count(kRed), 2);
    EXPECT_EQ(host.picture.GetUndoCount(), 2u);
}

TEST(EditorPicture, ShapesFromTheAnchorToTheLastPoint)
{
    struct Case {
        const char* name;
        int tool;
        std::vector<CPoint> red;
        std::vector<CPoint> notRed;
    };
    const Case cases[] = {
        {"line, end pixel left out", TKPTOOL_LINE, {{1, 2}, {2, 2}, {3, 2}}, {{4, 2}}},
        {"rectangle framed", TKPTOOL_RECTANGLE, {{1, 2}, {4, 2}, {1, 5}, {4, 5}, {2, 5}}, {{2, 3}, {3, 4}}},
    };
    for (const Case& test : cases) {
        PictureHost host;
        host.editor.tool = test.tool;
        // Moves in between leave no trace: each step starts from the image
        // before the press.
        host.Stroke({{1, 2}, {6, 6}, {4, test.tool == TKPTOOL_LINE ? 2 : 5}});
        for (CPoint pixel : test.red)
            EXPECT_EQ(host.At(pixel.x, pixel.y), kRed) << test.name << " " << pixel.x << "," << pixel.y;
        for (CPoint pixel : test.notRed)
            EXPECT_EQ(host.At(pixel.x, pixel.y), kKey) << test.name << " " << pixel.x << "," << pixel.y;
        EXPECT_EQ(host.At(6, 6), kKey) << test.name;
        EXPECT_EQ(host.picture.GetUndoCount(), 1u) << test.name;
    }
}

// A shape starting on a pixel of the drawing colour is drawn in that colour;
// only the pencil erases there.
TEST(EditorPicture, ShapesKeepTheDrawingColourWhereverTheyStart)
{
    PictureHost host;
    host.Stroke({{2, 2}});
    ASSERT_EQ(host.At(2, 2), kRed);
    host.editor.tool = TKPTOOL_LINE;
    host.Stroke({{2, 2}, {6, 2}});
    for (int x = 2; x < 6; ++x)
        EXPECT_EQ(host.At(x, 2), kRed) << x;
    host.editor.tool = TKPTOOL_RECTANGLE;
    host.Stroke({{2, 2}, {4, 5}});
    EXPECT_EQ(host.At(2, 2), kRed);
    EXPECT_EQ(host.At(4, 5), kRed);
}

TEST(EditorPicture, AnEllipseOverPixelsMakesItsInsideTransparent)
{
    PictureHost host;
    host.editor.tool = TKPTOOL_FILL;
    host.editor.color = kBlue;
    host.Stroke({{0, 0}});
    EXPECT_EQ(host.Count(kBlue), 64);
    host.editor.tool = TKPTOOL_ELLIPSE;
    host.Stroke({{0, 0}, {7, 7}});
    EXPECT_EQ(host.At(3, 3), kKey);
    EXPECT_EQ(host.At(4, 4), kKey);
    EXPECT_EQ(host.At(0, 0), kBlue);  // the corners stay
    EXPECT_GT(host.Count(kBlue), 0);
}

TEST(EditorPicture, FillStopsAtOtherColours)
{
    PictureHost host;
    host.Stroke({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}});
    host.editor.tool = TKPTOOL_FILL;
    host.editor.color = kBlue;
    host.Stroke({{2, 6}});
    EXPECT_EQ(host.Count(kBlue), 32);  // the four rows below the red line
    EXPECT_EQ(host.At(2, 1), kKey);
    EXPECT_EQ(host.Count(kRed), 8);
}

TEST(EditorPicture, ThePickerHandsTheColourToTheEditor)
{
    PictureHost host;
    host.Stroke({{5, 5}});
    host.editor.tool = TKPTOOL_PICKER;
    host.Stroke({{5, 5}});
    EXPECT_EQ(host.editor.picked, kRed);
    EXPECT_EQ(host.picture.GetUndoCount(), 1u);
}

TEST(EditorPicture, TheHistoryKeepsTheSixteenLatestSteps)
{
    PictureHost host;
    for (int i = 0; i < 17; ++i)
        host.Stroke({{i % 8, i / 8}});
    EXPECT_EQ(host.picture.GetUndoCount(), 16u);
    int undone = 0;
    while (host.picture.CanUndo()) {
        host.picture.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 16);
    // The first step is beyond the history: its pixel stays.
    EXPECT_EQ(host.Count(kRed), 1);
    EXPECT_EQ(host.At(0, 0), kRed);
    // Redo goes forward again, and an edit after an undo drops the redo list.
    host.picture.Redo();
    EXPECT_EQ(host.Count(kRed), 2);
    EXPECT_TRUE(host.picture.CanRedo());
    host.Stroke({{7, 7}});
    EXPECT_FALSE(host.picture.CanRedo());
}

TEST(EditorPicture, MovingRightLosesTheLastColumn)
{
    PictureHost host;
    host.Stroke({{7, 0}});
    host.Stroke({{0, 4}});
    host.picture.Move(1, 0);
    EXPECT_EQ(host.Count(kRed), 1);
    EXPECT_EQ(host.At(1, 4), kRed);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(host.At(0, y), kKey) << y;
    host.picture.Undo();
    EXPECT_EQ(host.At(7, 0), kRed);
    host.picture.Clear();
    EXPECT_EQ(host.picture.GetImage(), nullptr);
    host.picture.Undo();
    EXPECT_EQ(host.At(7, 0), kRed);
}

TEST(EditorPicture, MagnifiedDrawingShowsTransparentPixelsAsACheckerboard)
{
    PictureHost host;
    host.Stroke({{2, 1}});
    uitest::DibCanvas canvas(81, 81, RGB(1, 2, 3));
    host.picture.DrawPicture(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 81, 81));
    // Pixel (2, 1) covers screen (20..29, 10..19) or so.
    EXPECT_EQ(canvas.Pixel(25, 15), kRed);
    // Squares of four: (5, 5) and (1, 1) differ by one square.
    COLORREF a = canvas.Pixel(1, 1), b = canvas.Pixel(5, 1);
    EXPECT_TRUE((a == RGB(255, 255, 255) && b == RGB(235, 235, 235)) ||
                (a == RGB(235, 235, 235) && b == RGB(255, 255, 255)));
    EXPECT_EQ(canvas.Pixel(0, 40), RGB(0, 0, 0));   // the frame
    EXPECT_EQ(canvas.Pixel(80, 40), RGB(0, 0, 0));
}

// A pasted bitmap of any size is drawn at the top left of the picture; what
// lies beyond the picture is cut off.
TEST(EditorPicture, PastedBitmapsFillThePictureFromTheTopLeft)
{
    PictureHost host;
    struct Case {
        const char* name;
        int width, height;
        bool taken;
    };
    const Case cases[] = {{"a button image", 8, 8, true}, {"a wide picture", 5000, 2, true}};
    const COLORREF face = CTKPColorTable::Get().GetColor(COLOR_BTNFACE);
    for (const Case& test : cases) {
        HDC screen = ::GetDC(nullptr);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, test.width, test.height);
        HDC memory = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        RECT all{0, 0, test.width, test.height};
        HBRUSH faceBrush = ::CreateSolidBrush(face);
        ::FillRect(memory, &all, faceBrush);
        ::DeleteObject(faceBrush);
        ::SetPixel(memory, 1, 1, kBlue);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
        ASSERT_TRUE(::OpenClipboard(host.parent.GetSafeHwnd()));
        ::EmptyClipboard();
        ::SetClipboardData(CF_BITMAP, bitmap);
        ::CloseClipboard();
        const size_t steps = host.picture.GetUndoCount();
        EXPECT_EQ(host.picture.Paste() != FALSE, test.taken) << test.name;
        EXPECT_EQ(host.picture.GetUndoCount(), steps + (test.taken ? 1 : 0)) << test.name;
        if (test.taken) {
            EXPECT_EQ(host.At(1, 1), kBlue);
            EXPECT_EQ(host.At(5, 5), kKey);  // the button face became transparent
        }
    }
}

namespace {

// The colour of the clipboard's bitmap at the pixel.
COLORREF ClipboardPixel(HWND owner, int x, int y)
{
    COLORREF color = CLR_INVALID;
    if (!::OpenClipboard(owner))
        return color;
    if (HBITMAP bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP))) {
        HDC memory = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        color = ::GetPixel(memory, x, y);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    }
    ::CloseClipboard();
    return color;
}

}  // namespace

// Copy puts the picture on the clipboard even when it is empty, as the
// button face; an ordinary image shows the face where it is transparent.
TEST(EditorPicture, CopyOfAnOrdinaryOrEmptyPictureShowsTheFace)
{
    PictureHost host;
    const COLORREF face = CTKPColorTable::Get().GetColor(COLOR_BTNFACE);
    const HWND owner = host.parent.GetSafeHwnd();
    ASSERT_TRUE(host.picture.Copy());
    EXPECT_EQ(ClipboardPixel(owner, 3, 3), face);

    host.Stroke({{2, 2}});
    ASSERT_TRUE(host.picture.Copy());
    EXPECT_FALSE(::IsClipboardFormatAvailable(::RegisterClipboardFormatW(L"Alpha Bitmap Image")));
    EXPECT_EQ(ClipboardPixel(owner, 2, 2), kRed);
    EXPECT_EQ(ClipboardPixel(owner, 5, 5), face);
}

// An alpha image goes with its pixels as they are (its clear ones are clear
// whatever their colour) and the mark that it has alpha.
TEST(EditorPicture, CopyOfAnAlphaImageKeepsItsPixels)
{
    PictureHost host;
    auto image = std::make_unique<CTKPEditorBitmap>();
    ASSERT_TRUE(image->CopyFromBitmap(nullptr, FALSE, 8, 8));
    image->m_bAlpha = TRUE;
    image->SetPixel(1, 1, kBlue);
    host.picture.SetImage(std::move(image));
    ASSERT_TRUE(host.picture.Copy());
    EXPECT_TRUE(::IsClipboardFormatAvailable(::RegisterClipboardFormatW(L"Alpha Bitmap Image")));
    const HWND owner = host.parent.GetSafeHwnd();
    EXPECT_EQ(ClipboardPixel(owner, 1, 1), kBlue);
    EXPECT_EQ(ClipboardPixel(owner, 5, 5), kKey);
}
