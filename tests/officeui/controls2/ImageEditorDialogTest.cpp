// The button image editor dialog run modally on a small bitmap: drawing
// reaches the caller's bitmap only on OK, the colour picker hands its colour
// to the palette and returns to the pen, the tool buttons and the palette
// set the area's tool and colour.
#include "officeui/controls/DARAButtonImageEditor.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/controls/DARAColorPickerDialog.h"
#include "officeui/foundation/DARAResourceScope.h"

#include "ControlsTestSupport.h"
#include "ImageEditorColours.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <functional>

using controls_test::RecordingHost;

namespace {

// A 16 x 16 device-dependent bitmap, as the toolbar's user images are made.
struct Picture {
    CBitmap bitmap;
    Picture()
    {
        HDC screen = ::GetDC(nullptr);
        bitmap.Attach(::CreateCompatibleBitmap(screen, 16, 16));
        ::ReleaseDC(nullptr, screen);
        Each([](CDC& dc) { dc.FillSolidRect(0, 0, 16, 16, kPaper); });
    }
    void Each(const std::function<void(CDC&)>& f)
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        f(dc);
        dc.SelectObject(old);
    }
    COLORREF At(int x, int y)
    {
        COLORREF c = CLR_INVALID;
        Each([&](CDC& dc) { c = dc.GetPixel(x, y); });
        return c;
    }
};

// Runs the dialog modally with one scripted step (a watchdog ends it).
INT_PTR RunWith(CDialog& dialog, std::function<void(CDialog&)> script)
{
    return controls_test::RunModal(dialog, {[&](CDialog& dlg) {
                                       script(dlg);
                                       return true;
                                   }});
}

// The client point at the centre of a pixel's cell of the editor's area.
CPoint CellCentre(CDARAButtonImageEditor& editor, int x, int y)
{
    const CSize cell = editor.GetArea().GetCellSize();
    return CPoint(1 + x * cell.cx + cell.cx / 2, 1 + y * cell.cy + cell.cy / 2);
}

void Click(CWnd& wnd, CPoint p)
{
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

TEST(ButtonImageEditor, ColourDepthAndSizeComeFromTheBitmapUnlessGiven)
{
    Picture picture;
    RecordingHost host;
    CDARAButtonImageEditor own(&picture.bitmap, host.Wnd());
    EXPECT_EQ(CSize(16, 16), own.GetImageSize());
    BITMAP bm{};
    picture.bitmap.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, own.GetBitsPerPixel());
    CDARAButtonImageEditor four(&picture.bitmap, host.Wnd(), 4);
    EXPECT_EQ(4, four.GetBitsPerPixel());
    CDARAButtonImageEditor none(nullptr, host.Wnd());
    EXPECT_EQ(CSize(0, 0), none.GetImageSize());
}

TEST(ButtonImageEditor, TakesTheLookOnlyWhenTheApplicationAsks)
{
    Picture picture;
    RecordingHost host;
    for (BOOL asked : {FALSE, TRUE}) {
        DARAGlobals().m_bDialogsUseVisualManager = asked;
        CDARAButtonImageEditor editor(&picture.bitmap, host.Wnd());
        DARAGlobals().m_bDialogsUseVisualManager = FALSE;
        EXPECT_EQ(asked, editor.IsVisualManagerStyle());
    }
}

TEST(ButtonImageEditor, DrawingReachesTheBitmapOnlyOnOk)
{
    struct Case {
        UINT closeWith;
        COLORREF expected;
    } const cases[] = {{IDOK, kInk}, {IDCANCEL, kPaper}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeWith);
        Picture picture;
        RecordingHost host;
        CDARAButtonImageEditor editor(&picture.bitmap, host.Wnd());
        CSize cells;
        const INT_PTR result = RunWith(editor, [&](CDialog&) {
            cells = editor.GetArea().GetCellSize();
            editor.OnPickColor(kInk);
            Click(editor.GetArea(), CellCentre(editor, 3, 4));
            editor.PostMessage(WM_COMMAND, c.closeWith);
        });
        EXPECT_EQ(static_cast<INT_PTR>(c.closeWith), result);
        EXPECT_GE(cells.cx, 8) << "the area has room for the bitmap's cells";
        EXPECT_GE(cells.cy, 8);
        EXPECT_EQ(c.expected, picture.At(3, 4));
        EXPECT_EQ(kPaper, picture.At(4, 4));
    }
}

// Copy, paste and clear are the dialog's buttons: Paste is offered only
// while the clipboard holds a bitmap; a cleared image shows the button face
// and a paste brings the copied picture back.
TEST(ButtonImageEditor, CopyPasteAndClearAreOfferedAndActOnTheImage)
{
    const uitest::ClipboardTurn turn;
    const struct {
        const char* name;
        bool paste;
        COLORREF expected;
    } cases[] = {{"cleared", false, ::GetSysColor(COLOR_BTNFACE)}, {"cleared and pasted", true, kInk}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        picture.Each([](CDC& dc) { dc.SetPixel(2, 3, kInk); });
        RecordingHost host;
        CDARAButtonImageEditor editor(&picture.bitmap, host.Wnd());
        BOOL offeredWithout = TRUE, offeredWith = FALSE;
        const INT_PTR result = RunWith(editor, [&](CDialog& dlg) {
            if (::OpenClipboard(dlg.GetSafeHwnd())) {
                ::EmptyClipboard();
                ::CloseClipboard();
            }
            CWnd* paste = dlg.GetDlgItem(CDARAButtonImageEditor::ID_PASTE_IMAGE);
            dlg.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
            offeredWithout = paste->IsWindowEnabled();
            dlg.GetDlgItem(CDARAButtonImageEditor::ID_COPY_IMAGE)->SendMessage(BM_CLICK);
            dlg.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
            offeredWith = paste->IsWindowEnabled();
            dlg.GetDlgItem(CDARAButtonImageEditor::ID_CLEAR_IMAGE)->SendMessage(BM_CLICK);
            if (c.paste)
                paste->SendMessage(BM_CLICK);
            dlg.PostMessage(WM_COMMAND, IDOK);
        });
        EXPECT_EQ(IDOK, result);
        EXPECT_FALSE(offeredWithout);
        EXPECT_TRUE(offeredWith);
        EXPECT_EQ(c.expected, picture.At(2, 3));
    }
}

// Other colours are offered only for an image of more than 256 colours.
TEST(ButtonImageEditor, OtherColoursAreOfferedOnlyBeyond256Colours)
{
    const struct {
        int bitsPerPixel;
        bool offered;
    } cases[] = {{4, false}, {8, false}, {24, true}, {32, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        Picture picture;
        RecordingHost host;
        CDARAButtonImageEditor editor(&picture.bitmap, host.Wnd(), c.bitsPerPixel);
        bool shown = !c.offered, enabled = !c.offered;
        RunWith(editor, [&](CDialog& dlg) {
            CWnd* other = dlg.GetDlgItem(CDARAButtonImageEditor::IDC_OTHER_COLORS);
            shown = other && (other->GetStyle() & WS_VISIBLE);
            enabled = other && other->IsWindowEnabled();
            dlg.PostMessage(WM_COMMAND, IDCANCEL);
        });
        EXPECT_EQ(c.offered, shown);
        EXPECT_EQ(c.offered, enabled);
    }
}

// The image is previewed at its real size, raised on a face-coloured plate
// four pixels wider on every side.
TEST(ButtonImageEditor, ThePreviewSitsRaisedOnAFacePlate)
{
    Picture picture;
    RecordingHost host;
    CDARAButtonImageEditor editor(&picture.bitmap, host.Wnd());
    CRect plate;
    COLORREF topLeft = CLR_INVALID, bottomRight = CLR_INVALID, inside = CLR_INVALID, image = CLR_INVALID;
    RunWith(editor, [&](CDialog& dlg) {
        plate = editor.GetPreviewRect();
        plate.InflateRect(4, 4);
        CRect client;
        dlg.GetClientRect(&client);
        CDC dc;
        CBitmap canvas;
        CClientDC screen(&dlg);
        dc.CreateCompatibleDC(&screen);
        canvas.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
        CBitmap* old = dc.SelectObject(&canvas);
        dc.FillSolidRect(&client, RGB(1, 2, 3));
        dlg.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT | PRF_ERASEBKGND);
        topLeft = dc.GetPixel(plate.left, plate.top);
        bottomRight = dc.GetPixel(plate.right - 1, plate.bottom - 1);
        inside = dc.GetPixel(plate.left + 2, plate.top + 2);
        image = dc.GetPixel(plate.left + 4, plate.top + 4);
        dc.SelectObject(old);
        dlg.PostMessage(WM_COMMAND, IDCANCEL);
    });
    const CDARAGlobals& g = DARAGlobals();
    const BOOL look = editor.IsVisualManagerStyle();
    EXPECT_EQ(look ? g.m_clrBarHighlight : g.m_clrHighlight, topLeft);
    EXPECT_EQ(look ? g.m_clrBarShadow : g.m_clrShadow, bottomRight);
    EXPECT_EQ(look ? g.m_clrBarFace : g.m_clrFace, inside);
    EXPECT_EQ(kPaper, image);
}

TEST(ButtonImageEditor, ThePickerHandsItsColourToThePaletteAndReturnsToThePen)
{
    Picture picture;
    const COLORREF green = RGB(0, 128, 0);
    picture.Each([&](CDC& dc) { dc.SetPixel(5, 6, green); });
    RecordingHost host;
    CDARAButtonImageEditor editor(&picture.bitmap, host.Wnd());
    COLORREF pen = 0, palette = 0;
    int toolAfterButton = -1, toolAfterPick = -1;
    BOOL penChecked = FALSE, pickerChecked = TRUE;
    const INT_PTR result = RunWith(editor, [&](CDialog& dlg) {
        // The tool buttons set the area's tool.
        dlg.GetDlgItem(CDARAButtonImageEditor::IDC_TOOL_PICKER)->SendMessage(BM_CLICK);
        toolAfterButton = editor.GetArea().m_nTool;
        Click(editor.GetArea(), CellCentre(editor, 5, 6));
        toolAfterPick = editor.GetArea().m_nTool;
        pen = editor.GetArea().GetPenColor();
        palette = editor.GetPalette().GetColor();
        penChecked = dlg.IsDlgButtonChecked(CDARAButtonImageEditor::IDC_TOOL_PEN) == BST_CHECKED;
        pickerChecked = dlg.IsDlgButtonChecked(CDARAButtonImageEditor::IDC_TOOL_PICKER) == BST_CHECKED;
        dlg.PostMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(CDARAImageEditArea::ToolPicker, toolAfterButton);
    EXPECT_EQ(CDARAImageEditArea::ToolPen, toolAfterPick);
    EXPECT_EQ(green, pen);
    EXPECT_EQ(green, palette);
    EXPECT_TRUE(penChecked);
    EXPECT_FALSE(pickerChecked);
}

TEST(ButtonImageEditor, APaletteCellBecomesThePenColour)
{
    Picture picture;
    RecordingHost host;
    CDARAButtonImageEditor editor(&picture.bitmap, host.Wnd());
    COLORREF pen = 0;
    int between = 0;
    RunWith(editor, [&](CDialog& dlg) {
        CDARAImageEditPalette& palette = editor.GetPalette();
        const int red = 10;
        ASSERT_EQ(RGB(255, 0, 0), CDARAImageEditPalette::s_colors[red]);
        Click(palette, palette.CellRect(red).CenterPoint());
        pen = editor.GetArea().GetPenColor();
        // Between two cells nothing changes.
        const CRect a = palette.CellRect(0), b = palette.CellRect(1);
        between = palette.HitTest(CPoint((a.right + b.left) / 2, a.CenterPoint().y));
        dlg.PostMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(RGB(255, 0, 0), pen);
    EXPECT_EQ(-1, between);
}

TEST(ButtonImageEditor, PaletteMarksTheSelectedColour)
{
    RecordingHost host;
    CDARAImageEditPalette palette;
    ASSERT_TRUE(palette.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 160, 40), host.Wnd(), 5));
    palette.SetColor(RGB(0, 0, 255));
    uitest::DibCanvas canvas(160, 40, RGB(1, 2, 3));
    controls_test::DrawItemInto(palette, canvas.Dc(), CRect(0, 0, 160, 40));
    const int blue = 14;
    const CRect cell = palette.CellRect(blue);
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(cell.CenterPoint().x, cell.CenterPoint().y));
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    EXPECT_EQ(text, canvas.Pixel(cell.left - 2, cell.CenterPoint().y)) << "the selection frame";
    const CRect other = palette.CellRect(0);
    EXPECT_NE(text, canvas.Pixel(other.right + 1, other.CenterPoint().y));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(other.CenterPoint().x, other.CenterPoint().y));
}

}  // namespace

namespace {

TEST(LibraryCursors, TheToolAndDragCursorsLoadWithTheirHotSpots)
{
    struct Case {
        UINT id;
        DWORD hotX, hotY;
    } const cases[] = {{16140, 7, 7}, {16141, 7, 7}, {16142, 7, 7}, {16143, 7, 7},
                       {16144, 7, 7}, {16145, 7, 7}, {16133, 0, 0}};
    CDARAResourceScope scope;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HCURSOR cursor = static_cast<HCURSOR>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(c.id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
        ASSERT_NE(nullptr, cursor);
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(cursor, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(c.hotX, info.xHotspot);
        EXPECT_EQ(c.hotY, info.yHotspot);
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
        ::DestroyCursor(cursor);
    }
}

}  // namespace

namespace {

TEST(ButtonImageEditor, OtherColoursComeFromTheMoreColoursDialog)
{
    Picture picture;
    RecordingHost host;
    CDARAButtonImageEditor editor(&picture.bitmap, host.Wnd());
    const COLORREF chosen = RGB(12, 34, 56);
    struct Case {
        UINT closeWith;
        COLORREF pen;
    } const cases[] = {{IDCANCEL, kInk}, {IDOK, chosen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeWith);
        COLORREF pen = 0, palette = 0;
        int tool = -1;
        const INT_PTR result = controls_test::RunModal(
            editor, {[&](CDialog& dlg) {
                         editor.OnPickColor(kInk);
                         editor.SetTool(CDARAImageEditArea::ToolFill);
                         dlg.PostMessage(WM_COMMAND, MAKEWPARAM(CDARAButtonImageEditor::IDC_OTHER_COLORS, BN_CLICKED),
                                         reinterpret_cast<LPARAM>(dlg.GetDlgItem(CDARAButtonImageEditor::IDC_OTHER_COLORS)->GetSafeHwnd()));
                         return true;
                     },
                     [&](CDialog& dlg) {
                         // Waits for the more-colours dialog, picks a colour and closes it.
                         HWND colours = controls_test::OwnedDialog(dlg.GetSafeHwnd());
                         auto* picker = dynamic_cast<CDARAColorPickerDialog*>(CWnd::FromHandlePermanent(colours));
                         if (!picker)
                             return false;
                         picker->ShowNewColor(chosen);
                         picker->PostMessage(WM_COMMAND, c.closeWith);
                         return true;
                     },
                     [&](CDialog& dlg) {
                         if (controls_test::OwnedDialog(dlg.GetSafeHwnd()))
                             return false;  // still closing
                         pen = editor.GetArea().GetPenColor();
                         palette = editor.GetPalette().GetColor();
                         tool = editor.GetArea().m_nTool;
                         dlg.PostMessage(WM_COMMAND, IDCANCEL);
                         return true;
                     }});
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_EQ(c.pen, pen);
        EXPECT_EQ(c.pen, palette);
        EXPECT_EQ(c.closeWith == IDOK ? CDARAImageEditArea::ToolPen : CDARAImageEditArea::ToolFill, tool);
    }
}

}  // namespace
