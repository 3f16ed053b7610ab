// The button appearance dialog run modally by scripted steps: the caption's
// accelerator part survives, a missing text or image keeps the dialog open
// with its message, locked buttons cannot take user images, menu mode
// stores the menu image mode, and new and edited user images reach the
// user strip through the image editor.
#include "officeui/toolbars/DARAButtonAppearanceDlg.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarButton.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

using controls_test::CloseMessageBox;
using controls_test::ModalStep;
using controls_test::RecordingHost;
using controls_test::RunModal;
using Dlg = CButtonAppearanceDlg;

namespace {

// The command of the fixture's button, and the key under which the command image map is asked for
// its menu settings.
constexpr UINT kCommand = 0x8123;

// The user images as the toolbar keeps them, read from a file: `count`
// 16 x 15 images of 24 bits, image i a square of colour i of the list on
// the standard grey.
const COLORREF kColours[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(250, 220, 0)};
// Builds a bitmap file in memory, writes it to the temporary folder and loads it into the strip.
// The square leaves two pixels free on each side, so it looks the same in either row order, and
// the probe point (8, 7) used further down lies inside it.
void FillStrip(CDARAImageStrip& strip, int count)
{
    // Bitmap rows are padded to a multiple of 4 bytes. Three images give 48 pixels, or 144 bytes,
    // which needs no padding.
    const int width = 16 * count, height = 15, stride = (width * 3 + 3) & ~3;
    std::vector<BYTE> bits(static_cast<size_t>(stride * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // cx is the column within one image and x / 16 is the image's number. For example, x =
            // 20 is column 4 of image 1, which is green for y from 2 to 12.
            const int cx = x % 16;
            const bool inside = cx >= 2 && cx < 14 && y >= 2 && y < 13;
            const COLORREF c = inside ? kColours[(x / 16) % 4] : RGB(192, 192, 192);
            BYTE* p = &bits[static_cast<size_t>(y * stride + x * 3)];
            // A 24-bit bitmap stores blue first, the reverse of the byte order in a COLORREF.
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;  // bottom-up, as bitmap files are written
    info.biPlanes = 1;
    info.biBitCount = 24;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // The pixels follow the two headers directly: 14 + 40 = 54 bytes. With three images the file
    // is 54 + 144 * 15 = 2214 bytes long.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(bits.size());
    wchar_t folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, L"gwi", 0, path);
    wcscat(path, L".bmp");
    if (FILE* out = _wfopen(path, L"wb")) {
        fwrite(&file, sizeof(file), 1, out);
        fwrite(&info, sizeof(info), 1, out);
        fwrite(bits.data(), 1, bits.size(), out);
        fclose(out);
    }
    // The image size is set before loading, so that the strip can count the 48-pixel bitmap as
    // three images of 16 pixels.
    strip.SetImageSize(CSize(16, 15));
    strip.LoadFromFile(path);
    ::DeleteFileW(path);
}

CString LibraryString(UINT id)
{
    // The scope object has to live until the string is loaded, because AfxGetResourceHandle is
    // read while it is in effect. An unknown id leaves the zeroed buffer, and so gives an empty
    // string.
    CDARAResourceScope scope;
    wchar_t text[256] = {};
    ::LoadStringW(AfxGetResourceHandle(), id, text, 255);
    return text;
}

// Steps that read like the user's actions.
ModalStep ClickButton(int id)
{
    return [id](CDialog& dlg) {
        dlg.GetDlgItem(id)->SendMessage(BM_CLICK);
        return true;
    };
}
ModalStep Type(CString text)
{
    // The text is captured by value because the step runs later, inside the dialog's modal loop,
    // when the caller's temporary may be gone.
    return [text](CDialog& dlg) {
        dlg.SetDlgItemText(Dlg::IDC_BUTTON_TEXT, text);
        return true;
    };
}
ModalStep Post(UINT command)
{
    // Posted rather than sent: OK may open a message box, and a sent command would not return to
    // this step until that box was closed.
    return [command](CDialog& dlg) {
        dlg.PostMessage(WM_COMMAND, command);
        return true;
    };
}
// Waits for the dialog's message box, keeps its text and closes it.
ModalStep AnswerMessage(CString& text)
{
    // The step reports false as long as there is no text to return. The string is captured by
    // reference, so it has to outlive the RunModal call.
    return [&text](CDialog& dlg) {
        text = CloseMessageBox(dlg.GetSafeHwnd());
        return !text.IsEmpty();
    };
}
// Runs f while the dialog is still open. Control states have to be copied out this way, since the
// controls no longer exist once RunModal has returned.
ModalStep Check(std::function<void(CDialog&)> f)
{
    return [f](CDialog& dlg) {
        f(dlg);
        return true;
    };
}

class ButtonAppearance : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The command image map is shared by the whole program. It is cleared here and again in
        // TearDown, so the menu modes stored by one test do not reach the next.
        GetCommandImageMap().RemoveAll();
        FillStrip(m_userImages, 3);
        m_button.m_nID = kCommand;
        m_button.m_strText = L"&Open\tCtrl+O";
        // The button is marked as a user button before it gets its image, so that index 1 is given
        // to a button that already uses the user images.
        m_button.m_bUserButton = TRUE;
        m_button.SetImage(1);
        m_button.m_bText = TRUE;
    }
    void TearDown() override
    {
        GetCommandImageMap().RemoveAll();
        Dlg::s_pfnEditImage = m_savedEditor;
    }
    static BOOL Enabled(CDialog& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowEnabled(); }

    RecordingHost m_host;
    CDARAImageStrip m_userImages;
    CDARAToolbarButton m_button;
    // Read when the fixture is built, before a test can put FakeEditor in its place. TearDown
    // writes it back.
    BOOL (*m_savedEditor)(CWnd*, CBitmap*, int) = Dlg::s_pfnEditImage;
};

TEST_F(ButtonAppearance, TheAcceleratorPartOfTheCaptionSurvivesAnEdit)
{
    Dlg dialog(&m_button, &m_userImages, m_host.Wnd(), 0, FALSE);
    CString shown;
    const INT_PTR result = RunModal(dialog, {Check([&](CDialog& dlg) { dlg.GetDlgItemText(Dlg::IDC_BUTTON_TEXT, shown); }),
                                             Type(L"&Load"), Post(IDOK)});
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(CString(L"&Open"), shown) << "only the part before the tab is edited";
    // The typed text replaces only what stood before the tab: "&Open" becomes "&Load", and the tab
    // with "Ctrl+O" is joined on again.
    EXPECT_EQ(CString(L"&Load\tCtrl+O"), m_button.m_strText);
    EXPECT_EQ(1, m_button.GetImage()) << "the user image stays";
    EXPECT_TRUE(m_button.m_bUserButton);
}

// A frame that lives in the test.
class DescriptionFrame : public CFrameWnd {
public:
    // CFrameWnd deletes itself at this point. The frame here is a local variable, so the override
    // has to do nothing.
    void PostNcDestroy() override {}
};

TEST_F(ButtonAppearance, TheDescriptionIsThePromptOfTheDialogsFrame)
{
    // A command whose string the library has: its first line is the prompt.
    m_button.m_nID = Dlg::IDS_NO_IMAGE;
    DescriptionFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, L"main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    std::unique_ptr<CWinApp> app;
    // A program object is made only if the test runner has none. The unique_ptr keeps it until the
    // end of the test.
    if (!AfxGetApp())
        app = std::make_unique<CWinApp>(L"appearance");
    CWinApp* const program = AfxGetApp();
    ASSERT_NE(program, nullptr);
    CWnd* const savedMain = program->m_pMainWnd;
    // The frame is the program's main window in both rows, so a description in the first row could
    // only come from falling back to it.
    program->m_pMainWnd = &frame;
    const struct {
        CWnd* parent;
        bool described;
        const char* what;
    } cases[] = {
        {m_host.Wnd(), false, "a parent in no frame: no description, though the program has a main frame"},
        {&frame, true, "over a frame: its prompt for the command"},
    };
    for (const auto& c : cases) {
        Dlg dialog(&m_button, &m_userImages, c.parent, 0, FALSE);
        CString description;
        RunModal(dialog, {Check([&](CDialog& dlg) { dlg.GetDlgItemText(Dlg::IDC_DESCRIPTION, description); }),
                          Post(IDCANCEL)});
        EXPECT_EQ(c.described, !description.IsEmpty()) << c.what;
    }
    // The old main window is put back before the frame is destroyed, so the program does not keep
    // a pointer to a local object.
    program->m_pMainWnd = savedMain;
    frame.DestroyWindow();
}

TEST_F(ButtonAppearance, TextOnlyWithoutACaptionKeepsTheDialogOpen)
{
    Dlg dialog(&m_button, &m_userImages, m_host.Wnd(), 0, FALSE);
    CString message;
    BOOL stillOpen = FALSE;
    const INT_PTR result =
        RunModal(dialog, {ClickButton(Dlg::IDC_TEXT), Type(L""), Post(IDOK), AnswerMessage(message),
                          Check([&](CDialog& dlg) { stillOpen = ::IsWindow(dlg.GetSafeHwnd()); }),
                          Post(IDCANCEL)});
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(LibraryString(Dlg::IDS_NO_TEXT), message);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(CString(L"&Open\tCtrl+O"), m_button.m_strText) << "Cancel changes nothing";
    EXPECT_TRUE(m_button.m_bImage);
}

TEST_F(ButtonAppearance, ACaptionOfBlanksIsACaption)
{
    Dlg dialog(&m_button, &m_userImages, m_host.Wnd(), 0, FALSE);
    const INT_PTR result = RunModal(dialog, {ClickButton(Dlg::IDC_TEXT), Type(L"  "), Post(IDOK)});
    EXPECT_EQ(IDOK, result);
    // Blanks are not trimmed: the two spaces are stored as typed, followed by the tab and the
    // accelerator.
    EXPECT_EQ(CString(L"  \tCtrl+O"), m_button.m_strText);
    EXPECT_TRUE(m_button.m_bText);
}

TEST_F(ButtonAppearance, AUserImageMustBeChosenBeforeOk)
{
    Dlg dialog(&m_button, &m_userImages, m_host.Wnd(), 0, FALSE);
    CString message;
    BOOL listHasFocus = FALSE;
    // The fixture's button comes with user image 1, yet choosing the user image option and
    // pressing OK without a pick in the list is refused. The focus then goes to the list, where
    // the pick has to be made.
    RunModal(dialog, {ClickButton(Dlg::IDC_USER_IMAGE), Post(IDOK), AnswerMessage(message),
                      Check([&](CDialog& dlg) {
                          listHasFocus = ::GetFocus() == dlg.GetDlgItem(Dlg::IDC_IMAGE_LIST)->GetSafeHwnd();
                      }),
                      Post(IDCANCEL)});
    EXPECT_EQ(LibraryString(Dlg::IDS_NO_IMAGE), message);
    EXPECT_TRUE(listHasFocus);
}

TEST_F(ButtonAppearance, PickingAUserImageInTheListSetsTheButtonsImage)
{
    Dlg dialog(&m_button, &m_userImages, m_host.Wnd(), 0, FALSE);
    BOOL editEnabled = FALSE;
    int selectedAtStart = -1;
    const INT_PTR result = RunModal(
        dialog, {Check([&](CDialog&) {
                     CDARAToolbarButton* sel = dialog.GetImageList().GetSelected();
                     // -1 stands for no selection, so a missing selection fails the comparison
                     // below instead of using a null pointer.
                     selectedAtStart = sel ? sel->GetImage() : -1;
                 }),
                 Check([&](CDialog& dlg) {
                     dialog.GetImageList().SelectButtonByImage(2);
                     editEnabled = Enabled(dlg, Dlg::IDC_EDIT_IMAGE);
                 }),
                 ClickButton(Dlg::IDC_IMAGE), Post(IDOK)});
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(1, selectedAtStart) << "the button's image is selected at the start";
    EXPECT_TRUE(editEnabled);
    EXPECT_EQ(2, m_button.GetImage());
    EXPECT_TRUE(m_button.m_bImage);
    EXPECT_FALSE(m_button.m_bText);
}

TEST_F(ButtonAppearance, ALockedButtonCannotSwitchToAUserImage)
{
    m_button.m_bLocked = TRUE;
    Dlg dialog(&m_button, &m_userImages, m_host.Wnd(), 0, FALSE);
    // Each variable starts as the opposite of what is expected, so the test fails if the step that
    // fills it never runs.
    BOOL list = TRUE, userImage = TRUE, defaultChecked = FALSE;
    RunModal(dialog, {Check([&](CDialog& dlg) {
                          list = Enabled(dlg, Dlg::IDC_IMAGE_LIST);
                          userImage = Enabled(dlg, Dlg::IDC_USER_IMAGE);
                          defaultChecked = dlg.IsDlgButtonChecked(Dlg::IDC_DEFAULT_IMAGE) == BST_CHECKED;
                      }),
                      Post(IDCANCEL)});
    EXPECT_FALSE(list);
    EXPECT_FALSE(userImage);
    // The default image is checked even though the fixture gave this button a user image.
    EXPECT_TRUE(defaultChecked);
}

TEST_F(ButtonAppearance, MenuModeStoresTheMenuImageModeAndNotTheButtonsFlag)
{
    CDARAToolBar bar;  // a bar that shows text under its images
    bar.m_bTextUnderImages = TRUE;
    // The dialog learns of the bar's text position through the button's parent pointer. The bar
    // needs no window for this, only its flag.
    m_button.m_pWndParent = &bar;
    Dlg dialog(&m_button, &m_userImages, m_host.Wnd(), 0, TRUE);
    BOOL imageOnly = TRUE;
    const INT_PTR result = RunModal(dialog, {Check([&](CDialog& dlg) { imageOnly = Enabled(dlg, Dlg::IDC_IMAGE); }),
                                             ClickButton(Dlg::IDC_TEXT), Post(IDOK)});
    // The button belongs to the fixture and outlives the local bar, so the pointer is cleared. As
    // a result the second dialog below runs without a bar.
    m_button.m_pWndParent = nullptr;
    EXPECT_EQ(IDOK, result);
    EXPECT_FALSE(imageOnly) << "menus under a text-below bar cannot show the image alone";
    EXPECT_TRUE(GetCommandImageMap().IsMenuTextOnly(kCommand));
    EXPECT_TRUE(m_button.m_bImage) << "the button's own flag is not the menu's";
    EXPECT_TRUE(m_button.m_bText);

    // Back to image and text: the menu shows the user image again.
    Dlg again(&m_button, &m_userImages, m_host.Wnd(), 0, TRUE);
    BOOL startsTextOnly = FALSE;
    RunModal(again, {Check([&](CDialog& dlg) { startsTextOnly = dlg.IsDlgButtonChecked(Dlg::IDC_TEXT) == BST_CHECKED; }),
                     ClickButton(Dlg::IDC_IMAGE_AND_TEXT), Post(IDOK)});
    EXPECT_TRUE(startsTextOnly);
    EXPECT_FALSE(GetCommandImageMap().IsMenuTextOnly(kCommand));
    // Going back to image and text also restores the image number: 1, as set on the button in
    // SetUp.
    EXPECT_EQ(1, GetCommandImageMap().GetMenuUserImage(kCommand));
}

TEST_F(ButtonAppearance, ImageOnlyIsOfferedOnlyToAToolbarButtonWithTextBeside)
{
    struct Case {
        BOOL menuMode, textBelow, imageOnlyOffered;
    } const cases[] = {
        {FALSE, FALSE, TRUE},
        {TRUE, FALSE, FALSE},
        {FALSE, TRUE, FALSE},
        {TRUE, TRUE, FALSE},
    };
    // Of the four combinations, only a toolbar button with its text beside the image is offered
    // the image alone. Either menu mode or text below is enough to rule it out.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "menu " << c.menuMode << ", text below " << c.textBelow);
        CDARAToolBar bar;
        bar.m_bTextUnderImages = c.textBelow;
        m_button.m_pWndParent = &bar;
        Dlg dialog(&m_button, &m_userImages, m_host.Wnd(), 0, c.menuMode);
        // Starts as the wrong answer, so a row whose check never ran cannot pass.
        BOOL imageOnly = !c.imageOnlyOffered;
        RunModal(dialog, {Check([&](CDialog& dlg) { imageOnly = Enabled(dlg, Dlg::IDC_IMAGE); }), Post(IDCANCEL)});
        m_button.m_pWndParent = nullptr;
        EXPECT_EQ(imageOnly, c.imageOnlyOffered);
    }
}

// The editor the tests put in place of the library's: it records the image
// it was given and paints the whole bitmap in its colour.
struct FakeEditor {
    // The results are static because the dialog calls the editor through a plain function pointer,
    // which cannot carry an object. They keep their values between tests, so each test sets
    // s_paint before it runs the dialog.
    static COLORREF s_paint;
    static COLORREF s_seen;
    static int s_depth;
    static BOOL Edit(CWnd*, CBitmap* bitmap, int depth)
    {
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        CBitmap* old = mem.SelectObject(bitmap);
        // The pixel is read before the fill below covers it. (8, 7) lies inside the coloured
        // square, so it tells which image the editor was given.
        s_seen = mem.GetPixel(8, 7);
        s_depth = depth;
        BITMAP bm{};
        bitmap->GetBitmap(&bm);
        mem.FillSolidRect(0, 0, bm.bmWidth, bm.bmHeight, s_paint);
        // The bitmap is taken out of the DC before returning, since a bitmap can be selected into
        // only one DC at a time and the caller goes on to use it.
        mem.SelectObject(old);
        return TRUE;
    }
};
COLORREF FakeEditor::s_paint = 0;
COLORREF FakeEditor::s_seen = 0;
int FakeEditor::s_depth = 0;

// Draws one image of the strip on a canvas and returns its middle pixel. The canvas starts in
// RGB(1, 2, 3), so an image that was not drawn shows up as that colour. PrepareDrawing and
// EndDrawing have to enclose the DrawImage call.
COLORREF StripPixel(CDARAImageStrip& strip, int image)
{
    uitest::DibCanvas canvas(16, 15, RGB(1, 2, 3));
    CDC* dc = CDC::FromHandle(canvas.Dc());
    CDARAImageDrawInfo info;
    if (!strip.PrepareDrawing(info, CSize(0, 0), FALSE))
        return CLR_INVALID;
    strip.DrawImage(dc, 0, 0, image, FALSE, FALSE, FALSE, FALSE, FALSE);
    strip.EndDrawing(info);
    return canvas.Pixel(8, 7);
}

TEST_F(ButtonAppearance, ANewImageIsAddedToTheUserImagesAndSelected)
{
    Dlg::s_pfnEditImage = FakeEditor::Edit;
    FakeEditor::s_paint = RGB(10, 200, 200);
    Dlg dialog(&m_button, &m_userImages, m_host.Wnd(), 0, FALSE);
    int count = 0;
    const INT_PTR result =
        RunModal(dialog, {ClickButton(Dlg::IDC_ADD_IMAGE), Check([&](CDialog&) { count = dialog.GetImageList().GetCount(); }),
                          Post(IDOK)});
    EXPECT_EQ(IDOK, result);
    // Three images from SetUp plus the new one make 4, so the new image has index 3. The assertion
    // stops the test before that index is drawn from a strip that lacks it.
    ASSERT_EQ(4, m_userImages.GetCount());
    EXPECT_EQ(4, count) << "the list shows the new image";
    EXPECT_EQ(DARAGlobals().m_clrFace, FakeEditor::s_seen) << "a new image starts on the face colour";
    EXPECT_EQ(m_userImages.GetBitsPerPixel(), FakeEditor::s_depth);
    EXPECT_EQ(3, m_button.GetImage()) << "the new image was selected";
    EXPECT_TRUE(uitest::ColorNear(RGB(10, 200, 200), StripPixel(m_userImages, 3), 4));
}

TEST_F(ButtonAppearance, EditingReplacesTheSelectedUserImage)
{
    Dlg::s_pfnEditImage = FakeEditor::Edit;
    FakeEditor::s_paint = RGB(200, 10, 200);
    Dlg dialog(&m_button, &m_userImages, m_host.Wnd(), 0, FALSE);
    // The dialog is cancelled on purpose: an edited image is in the user strip as soon as the
    // editor returns, and Cancel does not take it back.
    RunModal(dialog, {ClickButton(Dlg::IDC_EDIT_IMAGE), Post(IDCANCEL)});
    EXPECT_EQ(kColours[1], FakeEditor::s_seen) << "the editor starts from the selected image";
    EXPECT_EQ(3, m_userImages.GetCount());
    EXPECT_TRUE(uitest::ColorNear(RGB(200, 10, 200), StripPixel(m_userImages, 1), 4));
    // Image 0 must keep its red, which shows that only the selected image was replaced.
    EXPECT_TRUE(uitest::ColorNear(kColours[0], StripPixel(m_userImages, 0), 4));
}

TEST_F(ButtonAppearance, WithoutUserImagesTheListAndTheChoiceAreOff)
{
    // A button with image -1 and a dialog without a strip leave nothing to show, so both choices
    // that include an image are expected to be off along with the list.
    CDARAToolbarButton plain(kCommand + 1, -1, L"Plain");
    Dlg dialog(&plain, nullptr, m_host.Wnd(), 0, FALSE);
    BOOL list = TRUE, userImage = TRUE, imageOnly = TRUE, imageAndText = TRUE;
    RunModal(dialog, {Check([&](CDialog& dlg) {
                          list = Enabled(dlg, Dlg::IDC_IMAGE_LIST);
                          userImage = Enabled(dlg, Dlg::IDC_USER_IMAGE);
                          imageOnly = Enabled(dlg, Dlg::IDC_IMAGE);
                          imageAndText = Enabled(dlg, Dlg::IDC_IMAGE_AND_TEXT);
                      }),
                      Post(IDCANCEL)});
    EXPECT_FALSE(list);
    EXPECT_FALSE(userImage);
    EXPECT_FALSE(imageOnly) << "no image at all";
    EXPECT_FALSE(imageAndText);
}

}  // namespace
