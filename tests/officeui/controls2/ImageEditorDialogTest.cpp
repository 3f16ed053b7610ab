// The button image editor dialog run modally on a small bitmap: drawing
// reaches the caller's bitmap only on OK, the colour picker hands its colour
// to the colour bar and returns to the pen, the tool palette and the colour
// bar set the area's tool and colour.
#include "officeui/controls/DARAButtonImageEditor.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/controls/DARAColorPickerDialog.h"
#include "officeui/toolbars/DARAToolBarColorButton.h"
#include "officeui/foundation/DARAResourceScope.h"

#include "ControlsTestSupport.h"
#include "ImageEditorColours.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using controls_test::RecordingHost;

namespace {

// A 16 x 16 device-dependent bitmap, as the toolbar's user images are made.
struct Picture {
    CBitmap bitmap;
    Picture()
    {
        HDC screen = ::GetDC(nullptr);
        // The bitmap is made from the screen's DC because a new memory DC holds a monochrome
        // bitmap, and one compatible with it would have no colours.
        bitmap.Attach(::CreateCompatibleBitmap(screen, 16, 16));
        ::ReleaseDC(nullptr, screen);
        Each([](CDC& dc) { dc.FillSolidRect(0, 0, 16, 16, kPaper); });
    }
    // Lends the bitmap to a function through a temporary memory DC. GDI allows a bitmap in only
    // one DC at a time, so the old one is selected back before returning and calls must not be
    // nested.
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
        // GetPixel also returns CLR_INVALID for a point outside the bitmap, so a wrong coordinate
        // can't pass as a colour.
        COLORREF c = CLR_INVALID;
        Each([&](CDC& dc) { c = dc.GetPixel(x, y); });
        return c;
    }
};

// Runs the dialog modally with one scripted step (a watchdog ends it).
INT_PTR RunWith(CDialog& dialog, std::function<void(CDialog&)> script)
{
    // The single step reports itself done after one run, so the script has to post the command
    // that closes the dialog.
    return controls_test::RunModal(dialog, {[&](CDialog& dlg) {
                                       script(dlg);
                                       return true;
                                   }});
}

// The client point at the centre of a pixel's cell of the editor's area.
CPoint CellCentre(CDARAButtonImageEditor& editor, int x, int y)
{
    // The cell size comes from the laid-out area, so this is used while the dialog is running.
    // With cells of 10, pixel (3, 4) gives 1 + 30 + 5 = 36 across and 1 + 40 + 5 = 46 down; the
    // leading 1 skips the area's border.
    const CSize cell = editor.GetArea().GetCellSize();
    return CPoint(1 + x * cell.cx + cell.cx / 2, 1 + y * cell.cy + cell.cy / 2);
}

void Click(CWnd& wnd, CPoint p)
{
    // Sent, not posted, so the window has handled both messages when the function returns.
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
    // The picture has the screen's depth, which differs between machines, so the expected value is
    // read from the bitmap.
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
        // The flag goes back before the check, which shows that the editor took it over in its
        // constructor, and later tests find it unset.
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
            // Sets the pen colour just as a choice in the colour bar would. No tool is set, so the
            // click below draws with the pen the dialog starts with.
            editor.OnPickColor(kInk);
            Click(editor.GetArea(), CellCentre(editor, 3, 4));
            // Posted so that the script finishes before the dialog starts to close.
            editor.PostMessage(WM_COMMAND, c.closeWith);
        });
        EXPECT_EQ(static_cast<INT_PTR>(c.closeWith), result);
        EXPECT_GE(cells.cx, 8) << "the area has room for the bitmap's cells";
        EXPECT_GE(cells.cy, 8);
        // The same click leads to two results: ink at (3, 4) after OK and paper after Cancel, so
        // the editor must work on a copy until OK.
        EXPECT_EQ(c.expected, picture.At(3, 4));
        EXPECT_EQ(kPaper, picture.At(4, 4));
    }
}

// Copy, paste and clear are the dialog's buttons: Paste is offered only
// while the clipboard holds a bitmap; a cleared image shows the button face
// and a paste brings the copied picture back.
TEST(ButtonImageEditor, CopyPasteAndClearAreOfferedAndActOnTheImage)
{
    // The clipboard is shared with other programs, so this object is kept for the whole test.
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
        // Both start as the opposite of what is expected, so the test fails if the script never
        // runs.
        BOOL offeredWithout = TRUE, offeredWith = FALSE;
        const INT_PTR result = RunWith(editor, [&](CDialog& dlg) {
            // Empties the clipboard first, as a bitmap left there earlier would enable Paste at
            // once.
            if (::OpenClipboard(dlg.GetSafeHwnd())) {
                ::EmptyClipboard();
                ::CloseClipboard();
            }
            CWnd* paste = dlg.GetDlgItem(CDARAButtonImageEditor::ID_PASTE_IMAGE);
            // MFC's modal loop sends this message when idle, and the dialog updates its buttons on
            // it. The loop can't become idle while the script runs, so the script sends it itself
            // before reading a button's state.
            dlg.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
            offeredWithout = paste->IsWindowEnabled();
            dlg.GetDlgItem(CDARAButtonImageEditor::ID_COPY_IMAGE)->SendMessage(BM_CLICK);
            dlg.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
            offeredWith = paste->IsWindowEnabled();
            // Clearing after the copy makes sure that ink seen at the end came from the clipboard
            // and not from the untouched image.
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

// The colour bar of a low-colour image holds the 16 standard colours in 4
// columns; beyond 256 colours it holds the full set in 5 columns with an
// other-colours button.
TEST(ButtonImageEditor, TheColourBarFollowsTheImagesColourDepth)
{
    const struct {
        int bitsPerPixel;
        int boxes;
        int columns;
        bool other;
    } cases[] = {{4, 16, 4, false}, {8, 16, 4, false}, {24, 20, 5, true}, {32, 20, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        Picture picture;
        RecordingHost host;
        CDARAButtonImageEditor editor(&picture.bitmap, host.Wnd(), c.bitsPerPixel);
        int boxes = 0, columns = 0;
        // The flags start at values that fail the checks, so a script that didn't run can't pass;
        // the one for the other-colours button is set to false again before the search.
        bool other = !c.other, white = false, selectedBlack = false, inPlace = false;
        RunWith(editor, [&](CDialog& dlg) {
            CDARAColorBar& bar = editor.GetColorBar();
            inPlace = bar.GetSafeHwnd() && bar.GetDlgCtrlID() == CDARAButtonImageEditor::IDC_COLORS &&
                      bar.GetParent() == &dlg;
            other = false;
            for (int i = 0; i < bar.GetCount(); ++i) {
                // The cast gives null for buttons of another class, which are skipped.
                auto* box = DYNAMIC_DOWNCAST(CDARAToolBarColorButton, bar.GetButton(i));
                if (!box)
                    continue;
                other = other || box->m_bIsOther;
                // The box for the last colour is left out, because it would raise the count above
                // the 16 or 20 of the fixed set.
                if (box->IsColorBox() && !box->m_bIsLastColor) {
                    ++boxes;
                    white = white || box->m_Color == RGB(255, 255, 255);
                }
            }
            // The column count is the width of the returned size.
            columns = bar.GetColumnsAndRows(FALSE).cx;
            selectedBlack = bar.GetColor() == RGB(0, 0, 0);
            dlg.PostMessage(WM_COMMAND, IDCANCEL);
        });
        EXPECT_TRUE(inPlace) << "the bar is the dialog's control 16516";
        EXPECT_EQ(c.boxes, boxes);
        EXPECT_EQ(c.columns, columns);
        EXPECT_EQ(c.other, other);
        EXPECT_TRUE(white);
        EXPECT_TRUE(selectedBlack) << "black is chosen at first";
    }
}

// The tools are a palette of three buttons a row at the top of their
// placeholder; the image's preview is centred in its own.
TEST(ButtonImageEditor, ToolsAreAPaletteAndThePreviewIsCentred)
{
    Picture picture;
    RecordingHost host;
    CDARAButtonImageEditor editor(&picture.bitmap, host.Wnd());
    // The rectangles are copied out here because the windows no longer exist once the modal run
    // has returned.
    CRect tools, holder, preview, previewHolder;
    std::vector<UINT> commands;
    int rows = 0;
    RunWith(editor, [&](CDialog& dlg) {
        CDARAImageToolPalette& palette = editor.GetToolPalette();
        ASSERT_TRUE(palette.GetSafeHwnd());
        EXPECT_EQ(static_cast<int>(CDARAButtonImageEditor::kToolPaletteId), palette.GetDlgCtrlID());
        // Palette and placeholder are both brought from screen to dialog coordinates, so that
        // their corners can be compared.
        palette.GetWindowRect(&tools);
        dlg.ScreenToClient(&tools);
        dlg.GetDlgItem(CDARAButtonImageEditor::IDC_TOOLS)->GetWindowRect(&holder);
        dlg.ScreenToClient(&holder);
        std::vector<int> tops;
        for (int i = 0; i < palette.GetCount(); ++i) {
            commands.push_back(palette.GetItemID(i));
            CRect item;
            palette.GetItemRect(i, &item);
            // Buttons of one row share their top edge, so the number of different tops is the
            // number of rows: six buttons with three a row give two.
            if (std::find(tops.begin(), tops.end(), item.top) == tops.end())
                tops.push_back(item.top);
        }
        rows = static_cast<int>(tops.size());
        preview = editor.GetPreviewRect();
        CWnd* place = dlg.GetDlgItem(CDARAButtonImageEditor::IDC_PREVIEW);
        // Here the client area is taken, without the placeholder's frame, and mapped to the
        // dialog, because the preview is centred inside the frame.
        place->GetClientRect(&previewHolder);
        place->MapWindowPoints(&dlg, &previewHolder);
        dlg.PostMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ((std::vector<UINT>{CDARAButtonImageEditor::IDC_TOOL_PEN, CDARAButtonImageEditor::IDC_TOOL_FILL,
                                 CDARAButtonImageEditor::IDC_TOOL_PICKER, CDARAButtonImageEditor::IDC_TOOL_LINE,
                                 CDARAButtonImageEditor::IDC_TOOL_RECTANGLE, CDARAButtonImageEditor::IDC_TOOL_ELLIPSE}),
              commands);
    EXPECT_EQ(2, rows) << "three tools a row";
    // The holder was measured with its frame, so the offset of 2 is the way from its outer edge to
    // the client area.
    EXPECT_EQ(holder.left + 2, tools.left) << "inside the placeholder's client area, 2 pixels in";
    EXPECT_EQ(holder.top + 2, tools.top);
    EXPECT_EQ(CSize(16, 16), preview.Size());
    // Equals left + (width - 16) / 2, rounded down: a holder from 10 to 51 puts the image at (10 +
    // 51 - 16) / 2 = 22.
    EXPECT_EQ((previewHolder.left + previewHolder.right - 16) / 2, preview.left);
    EXPECT_EQ((previewHolder.top + previewHolder.bottom - 16) / 2, preview.top);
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
        // The 16 x 16 image becomes a plate of 24 x 24; only this copy of the rectangle grows.
        plate.InflateRect(4, 4);
        CRect client;
        dlg.GetClientRect(&client);
        CDC dc;
        CBitmap canvas;
        CClientDC screen(&dlg);
        dc.CreateCompatibleDC(&screen);
        canvas.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
        CBitmap* old = dc.SelectObject(&canvas);
        // A colour that the dialog is not expected to use, so a spot it leaves unpainted doesn't
        // match by chance.
        dc.FillSolidRect(&client, RGB(1, 2, 3));
        // Has the dialog paint into the memory DC, so windows lying over it on the screen don't
        // affect the pixels read.
        dlg.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT | PRF_ERASEBKGND);
        topLeft = dc.GetPixel(plate.left, plate.top);
        // The right and bottom edges of a rectangle lie just outside it, so the last pixel is one
        // less.
        bottomRight = dc.GetPixel(plate.right - 1, plate.bottom - 1);
        // Two pixels in is past the raised edge and still before the image, which begins at four.
        inside = dc.GetPixel(plate.left + 2, plate.top + 2);
        image = dc.GetPixel(plate.left + 4, plate.top + 4);
        dc.SelectObject(old);
        dlg.PostMessage(WM_COMMAND, IDCANCEL);
    });
    const CDARAGlobals& g = DARAGlobals();
    const BOOL look = editor.IsVisualManagerStyle();
    // The expected edge and face colours depend on whether the editor took the visual manager's
    // look.
    EXPECT_EQ(look ? g.m_clrBarHighlight : g.m_clrHighlight, topLeft);
    EXPECT_EQ(look ? g.m_clrBarShadow : g.m_clrShadow, bottomRight);
    EXPECT_EQ(look ? g.m_clrBarFace : g.m_clrFace, inside);
    EXPECT_EQ(kPaper, image);
}

// Whether the palette shows the tool's button checked.
bool ToolChecked(CDARAButtonImageEditor& editor, UINT command)
{
    CDARAImageToolPalette& palette = editor.GetToolPalette();
    const int index = palette.CommandToIndex(command);
    // A command that isn't in the palette counts as unchecked, and its negative index never
    // reaches GetButtonStyle.
    return index >= 0 && (palette.GetButtonStyle(index) & DARA_TBBS_CHECKED) != 0;
}

TEST(ButtonImageEditor, ThePickerHandsItsColourToTheColourBarAndReturnsToThePen)
{
    Picture picture;
    const COLORREF green = RGB(0, 128, 0);
    picture.Each([&](CDC& dc) { dc.SetPixel(5, 6, green); });
    RecordingHost host;
    CDARAButtonImageEditor editor(&picture.bitmap, host.Wnd());
    COLORREF pen = 0, bar = 0;
    int toolAfterButton = -1, toolAfterPick = -1;
    // The last flag starts as true because the button must be found unchecked at the end.
    bool pickerCheckedBefore = false, penChecked = false, pickerChecked = true;
    const INT_PTR result = RunWith(editor, [&](CDialog& dlg) {
        // The palette's buttons send the tools' commands.
        CDARAImageToolPalette& palette = editor.GetToolPalette();
        CRect picker;
        palette.GetItemRect(palette.CommandToIndex(CDARAButtonImageEditor::IDC_TOOL_PICKER), &picker);
        Click(palette, picker.CenterPoint());
        // Handles what the click left in the message queue, so the tool's command has reached the
        // dialog before the tool is read.
        uitest::PumpPending();
        toolAfterButton = editor.GetArea().m_nTool;
        // The checked state of the palette's buttons follows the tool only on an idle update, so
        // one is sent before each look at them.
        dlg.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
        pickerCheckedBefore = ToolChecked(editor, CDARAButtonImageEditor::IDC_TOOL_PICKER);
        // Pixel (5, 6) is the only green one, so green in the pen and in the bar can only come
        // from this click.
        Click(editor.GetArea(), CellCentre(editor, 5, 6));
        toolAfterPick = editor.GetArea().m_nTool;
        pen = editor.GetArea().GetPenColor();
        bar = editor.GetColorBar().GetColor();
        dlg.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
        penChecked = ToolChecked(editor, CDARAButtonImageEditor::IDC_TOOL_PEN);
        pickerChecked = ToolChecked(editor, CDARAButtonImageEditor::IDC_TOOL_PICKER);
        dlg.PostMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(CDARAImageEditArea::ToolPicker, toolAfterButton);
    EXPECT_TRUE(pickerCheckedBefore);
    EXPECT_EQ(CDARAImageEditArea::ToolPen, toolAfterPick);
    EXPECT_EQ(green, pen);
    EXPECT_EQ(green, bar);
    EXPECT_TRUE(penChecked);
    EXPECT_FALSE(pickerChecked);
}

// A box of the colour bar becomes the pen colour; light grey, the image's
// transparent background, paints in the button face.
TEST(ButtonImageEditor, AColourBarBoxBecomesThePenColour)
{
    const struct {
        COLORREF box;
        COLORREF pen;
    } cases[] = {{RGB(255, 0, 0), RGB(255, 0, 0)}, {RGB(192, 192, 192), ::GetSysColor(COLOR_BTNFACE)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Picture picture;
        RecordingHost host;
        // A depth of 24 is given so that the bar's set doesn't depend on the screen's depth.
        CDARAButtonImageEditor editor(&picture.bitmap, host.Wnd(), 24);
        COLORREF pen = 0;
        bool found = false;
        RunWith(editor, [&](CDialog& dlg) {
            CDARAColorBar& bar = editor.GetColorBar();
            for (int i = 0; i < bar.GetCount() && !found; ++i) {
                auto* box = DYNAMIC_DOWNCAST(CDARAToolBarColorButton, bar.GetButton(i));
                // The box for the last colour may show the same colour, so it is passed over and
                // the click lands on a box of the fixed set.
                if (box && box->IsColorBox() && !box->m_bIsLastColor && box->m_Color == c.box) {
                    found = true;
                    CRect rect;
                    bar.GetItemRect(i, &rect);
                    Click(bar, rect.CenterPoint());
                }
            }
            uitest::PumpPending();
            pen = editor.GetArea().GetPenColor();
            dlg.PostMessage(WM_COMMAND, IDCANCEL);
        });
        EXPECT_TRUE(found);
        // For the grey box the pen must differ from the box: its expected colour is the system's
        // button face, read at run time.
        EXPECT_EQ(c.pen, pen);
    }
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
    // Has to be alive before AfxGetResourceHandle is called below, as the cursors are looked up in
    // the module that handle names.
    CDARAResourceScope scope;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HCURSOR cursor = static_cast<HCURSOR>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(c.id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
        ASSERT_NE(nullptr, cursor);
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(cursor, &info));
        // GetIconInfo serves icons and cursors alike; FALSE here marks a cursor, for which the hot
        // spot comes from the resource.
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(c.hotX, info.xHotspot);
        EXPECT_EQ(c.hotY, info.yHotspot);
        // GetIconInfo creates new bitmaps that the caller must delete, or each row would leak
        // them. A monochrome cursor has no colour bitmap, hence the null checks.
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
        ::DestroyCursor(cursor);
    }
}

}  // namespace

namespace {

TEST(ButtonImageEditor, OtherColoursComeFromTheColourBarsDialog)
{
    Picture picture;
    RecordingHost host;
    // One editor is run modally twice, so each row sets pen and tool again and depends on nothing
    // from the row before.
    CDARAButtonImageEditor editor(&picture.bitmap, host.Wnd(), 24);
    const COLORREF chosen = RGB(12, 34, 56);
    struct Case {
        UINT closeWith;
        COLORREF pen;
    } const cases[] = {{IDCANCEL, kInk}, {IDOK, chosen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeWith);
        COLORREF pen = 0;
        int tool = -1;
        const INT_PTR result = controls_test::RunModal(
            editor, {[&](CDialog&) {
                         // The pen starts as ink so that the Cancel row can show it unchanged, and
                         // the tool is Fill, not the pen, so that a fall back to the pen would be
                         // noticed.
                         editor.OnPickColor(kInk);
                         editor.SetTool(CDARAImageEditArea::ToolFill);
                         CDARAColorBar& bar = editor.GetColorBar();
                         for (int i = 0; i < bar.GetCount(); ++i) {
                             auto* box = DYNAMIC_DOWNCAST(CDARAToolBarColorButton, bar.GetButton(i));
                             if (box && box->m_bIsOther) {
                                 CRect rect;
                                 bar.GetItemRect(i, &rect);
                                 // Posted because the click opens a modal dialog: a sent message
                                 // would return only after that closed, and the next step, which
                                 // closes it, would never get its turn.
                                 bar.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                                                 MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
                                 bar.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
                             }
                         }
                         return true;
                     },
                     [&](CDialog& dlg) {
                         // Waits for the colour dialog, picks a colour and closes it.
                         HWND colours = controls_test::OwnedDialog(dlg.GetSafeHwnd());
                         // Only a window that already has its MFC object is found here. While the
                         // colour dialog isn't up, the cast gives null and the step returns false
                         // to be tried again.
                         auto* picker = dynamic_cast<CDARAColorPickerDialog*>(CWnd::FromHandlePermanent(colours));
                         if (!picker)
                             return false;
                         picker->ShowNewColor(chosen);
                         // The colour is shown in both rows, but only OK may hand it on: Cancel
                         // must leave the ink as the pen colour.
                         picker->PostMessage(WM_COMMAND, c.closeWith);
                         return true;
                     },
                     [&](CDialog& dlg) {
                         // The pen is read only when the colour dialog is gone, since the editor
                         // gets the chosen colour after that dialog's modal call returns.
                         if (controls_test::OwnedDialog(dlg.GetSafeHwnd()))
                             return false;  // still closing
                         pen = editor.GetArea().GetPenColor();
                         tool = editor.GetArea().m_nTool;
                         dlg.PostMessage(WM_COMMAND, IDCANCEL);
                         return true;
                     }});
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_EQ(c.pen, pen);
        EXPECT_EQ(CDARAImageEditArea::ToolFill, tool) << "a chosen colour keeps the tool";
    }
}

}  // namespace
