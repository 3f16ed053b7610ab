// The button image editor's image commands on small bitmaps: clearing to
// the button face, copying to the clipboard, pasting a picture centred with
// its light grey left transparent, and the light grey pen colour.
#include "officeui/controls/DARAButtonImageEditor.h"

#include "ClipboardBitmaps.h"
#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace testbitmaps;

// Runs the editor as a modal dialog on a small bitmap, sends it one command and then OK, and
// checks the pixels of the bitmap afterwards. RunCommand is the common path: it returns the
// failures reported meanwhile, so each test can judge both the message and the image. The
// clipboard tests first take a turn on the clipboard, which they share with the rest of the
// system, and then set its content themselves.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGrey = RGB(192, 192, 192);

// Collects the message ids passed to ReportFailure instead of letting the base class handle them,
// so that a failing command can be checked by a test.
class RecordingEditor : public CDARAButtonImageEditor {
public:
    using CDARAButtonImageEditor::CDARAButtonImageEditor;
    std::vector<UINT> m_failures;

protected:
    void ReportFailure(UINT uiMessage) override { m_failures.push_back(uiMessage); }
};

// Runs the editor on the bitmap with one command, then OK; the failures the
// command reported.
std::vector<UINT> RunCommand(CBitmap& bitmap, UINT uiCommand)
{
    CWnd* main = CWnd::FromHandle(::GetDesktopWindow());
    RecordingEditor editor(&bitmap, main);
    // The lambda runs while the dialog is open, and RunModal returns the dialog's result after OK
    // has ended it.
    const INT_PTR result = controls_test::RunModal(editor, {[&](CDialog&) {
                                                               // As the dialog's button sends it.
                                                               CWnd* button = editor.GetDlgItem(static_cast<int>(uiCommand));
                                                               editor.SendMessage(WM_COMMAND, MAKEWPARAM(uiCommand, BN_CLICKED),
                                                                                  reinterpret_cast<LPARAM>(button ? button->GetSafeHwnd() : nullptr));
                                                               // The bitmap receives the drawing on OK, so this is
                                                               // sent even after a command that failed.
                                                               editor.SendMessage(WM_COMMAND, IDOK);  // OK hands the drawing over
                                                               return true;
                                                           }});
    EXPECT_EQ(result, IDOK);
    return editor.m_failures;
}

TEST(ButtonImageEditorCommands, ClearPaintsTheButtonFace)
{
    CBitmap bitmap;
    bitmap.Attach(MakeBitmap(16, 16, kRed));
    EXPECT_TRUE(RunCommand(bitmap, CDARAButtonImageEditor::ID_CLEAR_IMAGE).empty());
    EXPECT_EQ(PixelOf(bitmap, 0, 0), ::GetSysColor(COLOR_BTNFACE));
    // Opposite corners are checked to show that the clearing reaches the whole image.
    EXPECT_EQ(PixelOf(bitmap, 15, 15), ::GetSysColor(COLOR_BTNFACE));
}

TEST(ButtonImageEditorCommands, CopyPutsTheImageOnTheClipboard)
{
    const uitest::ClipboardTurn turn;
    ASSERT_TRUE(turn.Held());
    CBitmap bitmap;
    bitmap.Attach(MakeBitmap(16, 16, kRed));
    // Right and bottom are exclusive, so this rectangle is the single pixel (5, 6). Its unequal
    // coordinates would expose swapped axes.
    SetPixels(bitmap, RECT{5, 6, 6, 7}, kBlue);
    // Starts without a picture on the clipboard, so what is found later must come from the copy
    // command.
    ASSERT_TRUE(PutOnClipboard(nullptr));
    const std::vector<UINT> failures = RunCommand(bitmap, CDARAButtonImageEditor::ID_COPY_IMAGE);
    EXPECT_TRUE(failures.empty());
    ASSERT_TRUE(::OpenClipboard(nullptr));
    // The clipboard owns this handle: it is read before CloseClipboard and not deleted here.
    auto* copied = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    ASSERT_TRUE(copied);
    BITMAP bm{};
    ::GetObjectW(copied, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    EXPECT_EQ(bm.bmHeight, 16);
    EXPECT_EQ(PixelOf(copied, 5, 6), kBlue);
    EXPECT_EQ(PixelOf(copied, 0, 0), kRed);
    ::CloseClipboard();
}

TEST(ButtonImageEditorCommands, PasteCentresASmallerPictureOverTheFace)
{
    const uitest::ClipboardTurn turn;
    ASSERT_TRUE(turn.Held());
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    struct Case {
        int size;
        CPoint blueAt;   // where the picture's blue pixel (3, 3) lands
        CPoint faceAt;   // a pixel the grey background leaves as the face
    };
    // An 8-pixel picture is shifted by (16 - 8) / 2 = 4, so its blue pixel lands at 3 + 4 = 7 and
    // its grey corner at (4, 4). The 20-pixel one is larger than the image and is not shifted:
    // blue stays at (3, 3) and the surplus is cut off.
    for (const Case& c : {Case{8, CPoint(7, 7), CPoint(4, 4)}, Case{20, CPoint(3, 3), CPoint(0, 0)}}) {
        HBITMAP picture = MakeBitmap(c.size, c.size, kGrey);
        SetPixels(picture, RECT{3, 3, 4, 4}, kBlue);
        ASSERT_TRUE(PutOnClipboard(picture));
        CBitmap bitmap;
        bitmap.Attach(MakeBitmap(16, 16, kRed));
        const std::vector<UINT> failures = RunCommand(bitmap, CDARAButtonImageEditor::ID_PASTE_IMAGE);
        EXPECT_TRUE(failures.empty()) << c.size;
        EXPECT_EQ(PixelOf(bitmap, c.blueAt.x, c.blueAt.y), kBlue) << c.size;
        EXPECT_EQ(PixelOf(bitmap, c.faceAt.x, c.faceAt.y), face) << c.size;
        // For size 8 this pixel lies outside the picture, which covers 4 to 11, so the old red
        // must have been cleared. For size 20 it is a grey pixel of the picture.
        EXPECT_EQ(PixelOf(bitmap, 15, 15), face) << c.size << ": the old image is gone";
    }
}

TEST(ButtonImageEditorCommands, PasteWithoutAPictureLeavesTheImage)
{
    const uitest::ClipboardTurn turn;
    ASSERT_TRUE(turn.Held());
    ASSERT_TRUE(PutOnClipboard(nullptr));
    CBitmap bitmap;
    bitmap.Attach(MakeBitmap(16, 16, kRed));
    const std::vector<UINT> failures = RunCommand(bitmap, CDARAButtonImageEditor::ID_PASTE_IMAGE);
    // Exactly one failure is expected, and the image must stay red although OK follows.
    EXPECT_EQ(failures, (std::vector<UINT>{CDARAButtonImageEditor::IDS_NO_PICTURE}));
    EXPECT_EQ(PixelOf(bitmap, 8, 8), kRed);
}

TEST(ButtonImageEditorCommands, LightGreyPaintsInTheButtonFace)
{
    // Light grey stands for the face colour, as in pasting; other colours such as red pass through
    // unchanged.
    EXPECT_EQ(CDARAButtonImageEditor::PenColorFor(kGrey), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(CDARAButtonImageEditor::PenColorFor(kRed), kRed);
}

}  // namespace
