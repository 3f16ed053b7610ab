// The "Button Editor" dialog: its controls and ids, the palette, the colour
// picker tool and the icon it hands back.
#include "BarHost.h"
#include "UiHarness.h"
#include "cmdbars/bars/ImageEditorDlg.h"
#include "cmdbars/bars/res/TkBarsRes.h"
#include "cmdbars/common/ImageIcon.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// Owns one modeless dialog per test. The helpers send messages to its windows and the tests then
// read the dialog's members. Messages are sent, not posted, so the effect is there when a helper
// returns. The helpers use window pointers unchecked, so a test must assert `created` before
// calling them.
struct EditorHost {
    explicit EditorHost(CSize size = CSize(16, 16))
    {
        // The size is handed over before the window is created; StartsEmptyAtTheSizeAsked relies
        // on the picture taking it up during creation.
        BarsApp();
        dialog.SetPictureSize(size);
        created = dialog.CreateModeless(nullptr);
    }
    ~EditorHost()
    {
        // The handle is null when creation failed or the window is already gone. The window is
        // destroyed here, while the dialog object still exists.
        if (dialog.GetSafeHwnd())
            dialog.DestroyWindow();
    }
    // The press goes straight to the control at its client point (0, 0). The id must belong to an
    // existing child, as the result of GetDlgItem is dereferenced at once.
    void Click(UINT id) { ::SendMessageW(dialog.GetDlgItem(id)->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0); }
    // A zero high word and a zero lParam make this look like a menu command, so no control needs
    // to exist for the id.
    void Command(UINT id) { dialog.SendMessage(WM_COMMAND, id, 0); }
    void ClickPixel(int x, int y)
    {
        // The centre of the cell is used so that rounding at cell borders cannot pick a neighbour.
        // With cells of 10 x 10, pixel (3, 3) becomes client point (35, 35). The release at the
        // same point ends the stroke.
        CSize cell = dialog.m_picture.m_szCell;
        LPARAM at = MAKELPARAM(x * cell.cx + cell.cx / 2, y * cell.cy + cell.cy / 2);
        dialog.m_picture.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        dialog.m_picture.SendMessage(WM_LBUTTONUP, 0, at);
    }
    CTKPImageEditorDlg dialog;
    BOOL created = FALSE;
};

BOOL CALLBACK CollectIds(HWND hwnd, LPARAM ids)
{
    // A multiset keeps duplicates, so two windows sharing an id give a count of 2 instead of
    // hiding the clash.
    reinterpret_cast<std::multiset<int>*>(ids)->insert(::GetDlgCtrlID(hwnd));
    // Returning FALSE would end the enumeration after this window.
    return TRUE;
}

}  // namespace

TEST(ImageEditor, MoveArrowsAndPlaceholdersHaveIdsOfTheirOwn)
{
    EditorHost host;
    ASSERT_TRUE(host.created);
    std::multiset<int> ids;
    ::EnumChildWindows(host.dialog.GetSafeHwnd(), CollectIds, reinterpret_cast<LPARAM>(&ids));
    // The loop needs the four arrow commands to have consecutive ids, with left the lowest and
    // right the highest.
    for (int command = ID_TKP_EDITOR_MOVE_LEFT; command <= ID_TKP_EDITOR_MOVE_RIGHT; ++command)
        EXPECT_EQ(ids.count(command), 0u) << command;
    // Exactly one is wanted: 0 would mean a missing cell, 2 an id used twice.
    for (const auto& entry : CTKPImageEditorDlg::s_palette)
        EXPECT_EQ(ids.count(static_cast<int>(entry.id)), 1u) << entry.id;
    CWnd* move = host.dialog.GetDlgItem(IDC_TKP_EDITOR_MOVE_AREA);
    ASSERT_NE(move, nullptr);
    EXPECT_FALSE(move->IsWindowVisible());
    // The right arrow moves the picture; the placeholders stay as they are.
    host.ClickPixel(0, 0);
    // The click drew black at (0, 0), the drawing colour while no cell is selected. Moving by one
    // column takes it to (1, 0) and fills the vacated column with the key colour.
    host.Command(ID_TKP_EDITOR_MOVE_RIGHT);
    EXPECT_EQ(host.dialog.m_picture.GetPixelColor(CPoint(1, 0)), RGB(0, 0, 0));
    EXPECT_EQ(host.dialog.m_picture.GetPixelColor(CPoint(0, 0)), TKP_EDITOR_KEY_COLOR);
    EXPECT_FALSE(host.dialog.GetDlgItem(IDC_TKP_EDITOR_COLORS_AREA)->IsWindowVisible());
}

// With the version 6 common controls the tool and arrow images carry alpha
// (32-bit image lists); older ones get the masked 24-bit images.
TEST(ImageEditor, ToolImagesCarryAlphaWithTheVersion6CommonControls)
{
    for (BOOL alpha : {TRUE, FALSE}) {
        SCOPED_TRACE(alpha ? "version 6" : "older");
        BarsApp();
        CTKPImageEditorDlg dialog;
        // Set before CreateModeless, because the image lists examined below exist only once the
        // dialog is created. That is also why each pass has a dialog of its own.
        dialog.m_bAlphaToolImages = alpha;
        ASSERT_TRUE(dialog.CreateModeless(nullptr));
        struct List {
            HIMAGELIST images;
            int count;
        };
        for (const List& list : {List{dialog.m_hToolImages, 16}, List{dialog.m_hMoveImages, 4}}) {
            ASSERT_NE(list.images, nullptr);
            EXPECT_EQ(::ImageList_GetImageCount(list.images), list.count);
            IMAGEINFO info{};
            ASSERT_TRUE(::ImageList_GetImageInfo(list.images, 0, &info));
            BITMAP bitmap{};
            // The bitmap still belongs to the image list, so it is only inspected and not deleted.
            ASSERT_TRUE(::GetObjectW(info.hbmImage, sizeof(bitmap), &bitmap));
            // The count in the message tells which list failed: 16 for the tools, 4 for the
            // arrows.
            EXPECT_EQ(bitmap.bmBitsPixel, alpha ? 32 : 24) << list.count;
        }
        dialog.DestroyWindow();
    }
}

// The colour cells are known by their class, as the dialog's windows are.
TEST(ImageEditor, PickersHaveARuntimeClassOfTheirOwn)
{
    EditorHost host;
    ASSERT_TRUE(host.created);
    for (CTKPImageEditorPicker* picker : {&host.dialog.m_palette[0], &host.dialog.m_palette[16], &host.dialog.m_transparent})
        EXPECT_STREQ(picker->GetRuntimeClass()->m_lpszClassName, "CTKPImageEditorPicker");
}

TEST(ImageEditor, StartsEmptyAtTheSizeAsked)
{
    EditorHost host(CSize(24, 24));
    ASSERT_TRUE(host.created);
    EXPECT_EQ(host.dialog.m_picture.m_szPicture, CSize(24, 24));
    // There is no image until something is drawn, and without one GetIcon answers FALSE.
    EXPECT_EQ(host.dialog.m_picture.GetImage(), nullptr);
    CTKPIconHandle icon;
    EXPECT_FALSE(host.dialog.GetIcon(icon));
}

TEST(ImageEditor, PaletteCellsSelectTheDrawingColour)
{
    EditorHost host;
    ASSERT_TRUE(host.created);
    EXPECT_EQ(host.dialog.GetDrawColor(), RGB(0, 0, 0));  // none selected
    host.Click(9466);                                     // "Red"
    EXPECT_EQ(host.dialog.GetDrawColor(), RGB(255, 0, 0));
    host.Click(9463);  // "Blue"
    EXPECT_EQ(host.dialog.GetDrawColor(), RGB(0, 0, 255));
    // Two cells were clicked, so a total of 1 shows that choosing blue let go of red.
    int selected = 0;
    for (const CTKPImageEditorPicker& picker : host.dialog.m_palette)
        selected += picker.m_bSelected ? 1 : 0;
    EXPECT_EQ(selected, 1);
}

TEST(ImageEditor, ThePickerToolHandsBackToTheToolBeforeIt)
{
    EditorHost host;
    ASSERT_TRUE(host.created);
    host.Click(9466);
    host.ClickPixel(3, 3);  // a red pixel with the pencil
    // The line tool is chosen between the pencil and the picker, so going back to a fixed default
    // such as the pencil would be noticed.
    host.Command(ID_TKP_EDITOR_LINE);
    host.Command(ID_TKP_EDITOR_PICKER);
    EXPECT_EQ(host.dialog.GetTool(), TKPTOOL_PICKER);
    host.ClickPixel(3, 3);
    EXPECT_EQ(host.dialog.GetTool(), TKPTOOL_LINE);
    EXPECT_EQ(host.dialog.m_palette[16].m_clr, RGB(255, 0, 0));
    EXPECT_EQ(host.dialog.m_pSelected, &host.dialog.m_palette[16]);
}

// Drawing in the key colour changes no visible pixel but does create an image, so GetIcon succeeds
// here, unlike on an untouched picture.
TEST(ImageEditor, APictureDrawnOnlyInTheTransparentColourGivesATransparentIcon)
{
    EditorHost host;
    ASSERT_TRUE(host.created);
    host.Click(IDC_TKP_EDITOR_TRANSPARENT);
    EXPECT_EQ(host.dialog.GetDrawColor(), TKP_EDITOR_KEY_COLOR);
    host.ClickPixel(1, 1);
    host.ClickPixel(5, 9);
    CTKPIconHandle icon;
    ASSERT_TRUE(host.dialog.GetIcon(icon));
    uitest::DibCanvas canvas(16, 16, RGB(10, 200, 30));
    ::DrawIconEx(canvas.Dc(), 0, 0, icon.GetIcon(), 16, 16, 0, nullptr, DI_NORMAL);
    // All 16 x 16 = 256 pixels keep the background, so the icon painted nothing.
    EXPECT_EQ(canvas.CountColor(RECT{0, 0, 16, 16}, RGB(10, 200, 30)), 256);

    // A black pixel shows through the same way.
    host.Click(9450);
    host.ClickPixel(2, 2);
    CTKPIconHandle drawn;
    ASSERT_TRUE(host.dialog.GetIcon(drawn));
    uitest::DibCanvas second(16, 16, RGB(10, 200, 30));
    ::DrawIconEx(second.Dc(), 0, 0, drawn.GetIcon(), 16, 16, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(second.Pixel(2, 2), RGB(0, 0, 0));
    // Only the black pixel covers the background: 256 - 1 = 255.
    EXPECT_EQ(second.CountColor(RECT{0, 0, 16, 16}, RGB(10, 200, 30)), 255);
}

TEST(ImageEditor, PickersShowSelectionAndTransparency)
{
    struct Case {
        COLORREF color;
        BOOL selected;
        CPoint probe;
        COLORREF expected;
    };
    // On a selected cell the probes run inwards from the left edge: black at 0, white at 1, black
    // at 2. On the transparent cell (2, 2) and (8, 8) share a shade while (8, 2) has the other, as
    // on a checkerboard.
    const Case cases[] = {
        {RGB(255, 0, 0), FALSE, {5, 5}, RGB(255, 0, 0)},
        {RGB(255, 0, 0), TRUE, {0, 0}, RGB(0, 0, 0)},
        {RGB(255, 0, 0), TRUE, {1, 5}, RGB(255, 255, 255)},
        {RGB(255, 0, 0), TRUE, {2, 5}, RGB(0, 0, 0)},
        {TKP_EDITOR_KEY_COLOR, FALSE, {2, 2}, RGB(235, 235, 235)},
        {TKP_EDITOR_KEY_COLOR, FALSE, {8, 2}, RGB(255, 255, 255)},
        {TKP_EDITOR_KEY_COLOR, FALSE, {8, 8}, RGB(235, 235, 235)},
    };
    for (const Case& test : cases) {
        // The picker has no window here; DrawPicker is given the canvas and the rectangle and
        // takes colour and selection from the members.
        CTKPImageEditorPicker picker;
        picker.m_clr = test.color;
        picker.m_bSelected = test.selected;
        uitest::DibCanvas canvas(11, 11);
        picker.DrawPicker(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 11, 11));
        EXPECT_EQ(canvas.Pixel(test.probe.x, test.probe.y), test.expected) << test.probe.x << "," << test.probe.y;
    }
}

namespace {

// The toolbar window of the dialog that has a button for the command.
CWnd* EditorToolBar(CTKPImageEditorDlg& dialog, UINT command)
{
    // Walks the direct children only. The dialog has more than one toolbar, so the class name is
    // not enough: TB_COMMANDTOINDEX answers -1 when a toolbar lacks the command.
    for (HWND child = ::GetWindow(dialog.GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        ::GetClassNameW(child, name, 64);
        if (lstrcmpiW(name, TOOLBARCLASSNAMEW) == 0 && ::SendMessageW(child, TB_COMMANDTOINDEX, command, 0) >= 0)
            return CWnd::FromHandle(child);
    }
    return nullptr;
}

}  // namespace

// The tool buttons follow the tool and the undo history when the dialog's
// loop is idle (WM_KICKIDLE), whatever they showed before.
TEST(ImageEditor, IdleTimeUpdatesCheckTheToolAndEnableTheHistory)
{
    EditorHost host;
    ASSERT_TRUE(host.created);
    CWnd* tools = EditorToolBar(host.dialog, ID_TKP_EDITOR_PENCIL);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetDlgCtrlID(), 0xE800);
    auto checked = [&](UINT id) { return tools->SendMessage(TB_ISBUTTONCHECKED, id) != 0; };
    auto enabled = [&](UINT id) { return tools->SendMessage(TB_ISBUTTONENABLED, id) != 0; };
    host.ClickPixel(2, 2);  // a step to undo
    host.Command(ID_TKP_EDITOR_LINE);
    // Stale states, as a toolbar has until the next idle update.
    tools->SendMessage(TB_CHECKBUTTON, ID_TKP_EDITOR_PENCIL, TRUE);
    tools->SendMessage(TB_CHECKBUTTON, ID_TKP_EDITOR_LINE, FALSE);
    tools->SendMessage(TB_ENABLEBUTTON, ID_TKP_EDITOR_UNDO, FALSE);
    tools->SendMessage(TB_ENABLEBUTTON, ID_TKP_EDITOR_REDO, TRUE);
    tools->SendMessage(TB_ENABLEBUTTON, ID_TKP_EDITOR_CLEAR, FALSE);
    // Each state set above is the reverse of what is expected below, so the checks pass only if
    // this update corrects all five buttons.
    host.dialog.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
    EXPECT_FALSE(checked(ID_TKP_EDITOR_PENCIL));
    EXPECT_TRUE(checked(ID_TKP_EDITOR_LINE));
    EXPECT_TRUE(enabled(ID_TKP_EDITOR_UNDO));
    EXPECT_FALSE(enabled(ID_TKP_EDITOR_REDO));
    EXPECT_TRUE(enabled(ID_TKP_EDITOR_CLEAR));  // a command of the editor
    CWnd* move = EditorToolBar(host.dialog, ID_TKP_EDITOR_MOVE_RIGHT);
    ASSERT_NE(move, nullptr);
    EXPECT_NE(move, tools);
    EXPECT_TRUE(move->SendMessage(TB_ISBUTTONENABLED, ID_TKP_EDITOR_MOVE_RIGHT) != 0);
    // After an undo the redo is offered instead.
    host.Command(ID_TKP_EDITOR_UNDO);
    // The single stroke was the only step, so undoing it empties the undo list and fills the redo
    // list. The buttons are read after another idle message because that is what refreshes them.
    host.dialog.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
    EXPECT_FALSE(enabled(ID_TKP_EDITOR_UNDO));
    EXPECT_TRUE(enabled(ID_TKP_EDITOR_REDO));
}

// Tool tips are the part of the command's string after "\n", in the wide and
// the narrow form of the request.
TEST(ImageEditor, ToolTipsAnswerBothFormsOfTheRequest)
{
    EditorHost host;
    ASSERT_TRUE(host.created);
    CWnd* tools = EditorToolBar(host.dialog, ID_TKP_EDITOR_PENCIL);
    ASSERT_NE(tools, nullptr);
    NMTTDISPINFOW wide{};
    // The id field holds the command, and the zeroed flags mean it is not a window handle. The
    // notification codes are negative, hence the cast to UINT.
    wide.hdr = {tools->GetSafeHwnd(), ID_TKP_EDITOR_PENCIL, static_cast<UINT>(TTN_NEEDTEXTW)};
    host.dialog.SendMessage(WM_NOTIFY, ID_TKP_EDITOR_PENCIL, reinterpret_cast<LPARAM>(&wide));
    EXPECT_STREQ(wide.szText, L"Pencil");
    NMTTDISPINFOA narrow{};
    // The narrow request asks for another command, so its text cannot be left over from the wide
    // one.
    narrow.hdr = {tools->GetSafeHwnd(), ID_TKP_EDITOR_UNDO, static_cast<UINT>(TTN_NEEDTEXTA)};
    host.dialog.SendMessage(WM_NOTIFY, ID_TKP_EDITOR_UNDO, reinterpret_cast<LPARAM>(&narrow));
    EXPECT_STREQ(narrow.szText, "Undo");
}
