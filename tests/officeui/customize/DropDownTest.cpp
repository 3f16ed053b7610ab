// The drop-down toolbar button and its palette: a short click runs the
// current command, a long press drops the palette, a picked command becomes
// the button's; the palette's placement near the work area's edges; the
// delay timer never outlives its button.
#include "ColorFixture.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARADropDownToolBar.h"

#include "UiHarness.h"
#include "customize_sheet_res.h"
#include "../LookRestorer.h"

#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include <algorithm>
#include <vector>

#include <memory>

namespace colortest {
namespace {

// Drives a drop-down button on a toolbar by sending mouse messages, then checks the button's
// state, the commands the sink collected and the pixels painted. Most tests that need an open
// palette send WM_LBUTTONDOWN, which starts the delay, and then call OnClick directly in place of
// the expired timer, so they do not wait for real time. The dropped bar shows the same button
// objects as the palette, so a change made through one is seen through the other. Static settings
// such as s_bCustomizing outlive a test and have to be put back by whoever sets them.
constexpr UINT kFirst = 0x8400;

// Indexes matter here: on the holder, 0 is the plain button and 1 the drop-down button, which is
// why tests call RemoveButton(1). In the palette, 0, 1 and 3 are commands and 2 is the separator.
class DropDownTest : public ColorBarTest {
protected:
    void SetUp() override
    {
        ColorBarTest::SetUp();
        // The override is static, so the old value is kept for TearDown. A fixed 800 by 600 area
        // makes the placement tests independent of the monitor they run on.
        savedWork = CDARAPopupMenu::s_rectWorkAreaOverride;
        CDARAPopupMenu::s_rectWorkAreaOverride = CRect(0, 0, 800, 600);
        ASSERT_TRUE(palette.Create(&sink, WS_CHILD | CBRS_TOP, 0x9100));
        // A saved button finds its palette again by this id; the serialization test changes it to
        // make that lookup fail.
        palette.m_nResourceId = 4242;
        palette.SetOwner(&sink);
        palette.InsertButton(CDARAToolbarButton(kFirst, 0, L"One"));
        palette.InsertButton(CDARAToolbarButton(kFirst + 1, 1, L"Two"));
        // The separator takes index 2 in the bar but does not count as a command: "Three" is
        // button 3, yet command position 2.
        palette.InsertSeparator();
        palette.InsertButton(CDARAToolbarButton(kFirst + 2, 2, L"Three"));
        ASSERT_TRUE(holder.Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9101));
        holder.SetOwner(&sink);
        // The sink handles no command routing: nothing is disabled for that.
        sink.m_bAutoMenuEnable = FALSE;
        holder.InsertButton(CDARAToolbarButton(kFirst + 10, 0, L"Plain"));
        // The bar takes the button over on insertion. Nothing in the tests deletes it, and after
        // RemoveButton(1) the pointer must not be used again.
        button = new CDARADropDownToolbarButton(L"Shapes", &palette);
        ASSERT_EQ(holder.InsertButton(button), 1);
        holder.MoveWindow(CRect(0, 0, 300, 30));
        holder.AdjustLayout();
        holder.MoveWindow(CRect(0, 0, 300, 30));
        // Centre() reads the button's rectangle, so the bar needs its size and its layout before a
        // test sends a mouse message.
        holder.AdjustLocations();
    }
    void TearDown() override
    {
        // The bar goes first because its button still points to the palette. Both windows go
        // before the base teardown, since the sink is their parent.
        holder.DestroyWindow();
        palette.DestroyWindow();
        CDARAPopupMenu::s_rectWorkAreaOverride = savedWork;
        ColorBarTest::TearDown();
    }
    // Packs the middle of the button in the bar's client coordinates, the form mouse messages
    // carry in lParam. It is worked out on each call, so it follows a new layout.
    LPARAM Centre() const
    {
        const CPoint c = button->m_rect.CenterPoint();
        return MAKELPARAM(c.x, c.y);
    }
    CDARADropDownToolBar palette;
    CDARAToolBar holder;
    CDARADropDownToolbarButton* button = nullptr;
    CRect savedWork;
};

TEST_F(DropDownTest, ShortClickRunsTheCurrentCommandAndOpensNothing)
{
    EXPECT_EQ(button->m_nID, kFirst) << "the first palette command until another is picked";
    holder.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    EXPECT_TRUE(button->IsTimerRunning());
    // The running delay is tied to one button through this static pointer, which must be cleared
    // whenever the delay ends.
    EXPECT_EQ(CDARADropDownToolbarButton::s_pTimerButton, button);
    holder.SendMessage(WM_LBUTTONUP, 0, Centre());
    EXPECT_FALSE(button->IsTimerRunning());
    EXPECT_FALSE(button->IsDropDownOpen());
    ASSERT_EQ(sink.m_commands.size(), 1u);
    EXPECT_EQ(sink.m_commands[0], kFirst);
    // KillTimer fails when the window has no timer of that id, so FALSE here proves that the
    // release already removed it.
    EXPECT_FALSE(::KillTimer(holder.GetSafeHwnd(), 1)) << "no delay timer left on the bar";
}

TEST_F(DropDownTest, LongPressOpensThePaletteAndThePickBecomesTheButtonsCommand)
{
    holder.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    // The delay has passed: the timer procedure calls the button again.
    button->OnClick(&holder, FALSE);
    // An assertion that ends the test, because the next lines follow m_pPopupFrame.
    ASSERT_TRUE(button->IsDropDownOpen());
    CDARADropDownFrame* frame = button->m_pPopupFrame;
    CDARADropDownToolBar& shown = frame->GetToolBar();
    ASSERT_EQ(shown.GetCount(), 4);
    // Compares pointers, not contents: the dropped bar holds the very same objects as the palette.
    EXPECT_EQ(shown.GetButton(3), palette.GetButton(3)) << "the palette's buttons are shared";
    // Under a horizontal bar the palette is a column, left-aligned below the button.
    CRect placed;
    frame->GetWindowRect(&placed);
    // m_rect is in the bar's client coordinates while GetWindowRect gives screen coordinates, so
    // it is converted before the two are compared.
    CRect buttonOnScreen = button->m_rect;
    holder.ClientToScreen(&buttonOnScreen);
    EXPECT_EQ(placed.TopLeft(), CPoint(buttonOnScreen.left - 1, buttonOnScreen.bottom));
    EXPECT_GT(placed.Height(), placed.Width());
    // Picking the third command.
    const CPoint third = shown.GetButton(3)->m_rect.CenterPoint();
    // The pointer is moved onto the button first, as a real mouse would do, and then pressed and
    // released there.
    shown.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(third.x, third.y));
    shown.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(third.x, third.y));
    shown.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(third.x, third.y));
    // The close and the command may arrive after SendMessage has returned, so messages are pumped
    // until both have happened, for at most three seconds.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !button->IsDropDownOpen() && !sink.m_commands.empty(); }, 3000));
    EXPECT_EQ(button->m_nID, kFirst + 2);
    // Image 2 although the button has index 3, since the separator before it is not counted.
    EXPECT_EQ(button->m_iSelectedImage, 2) << "its position among the palette's commands";
    ASSERT_EQ(sink.m_commands.size(), 1u);
    EXPECT_EQ(sink.m_commands[0], kFirst + 2);
    // The palette keeps its buttons.
    ASSERT_EQ(palette.GetCount(), 4);
    EXPECT_EQ(palette.GetButton(3)->m_strText, L"Three");
}

TEST_F(DropDownTest, ReleaseOutsideThePaletteChoosesNothing)
{
    holder.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    button->OnClick(&holder, FALSE);
    ASSERT_TRUE(button->IsDropDownOpen());
    CDARADropDownToolBar& shown = button->m_pPopupFrame->GetToolBar();
    // A point above and left of the client area, so the release hits no palette button.
    shown.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-50, -50));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !button->IsDropDownOpen(); }, 3000));
    // The palette is already closed; pumping once more lets a late command arrive, so that the
    // empty list below means something.
    uitest::PumpPending();
    EXPECT_TRUE(sink.m_commands.empty());
    EXPECT_EQ(button->m_nID, kFirst);
    EXPECT_EQ(palette.GetCount(), 4);
}

TEST_F(DropDownTest, PaletteStaysInsideTheWorkArea)
{
    struct Case {
        CPoint at;
        const char* what;
    };
    // Both points leave 10 pixels to the edge, 800 - 790 and 600 - 590, which is too little for
    // the palette, so it has to be moved.
    for (const Case& c : {Case{CPoint(790, 10), "right edge"}, Case{CPoint(100, 590), "bottom edge"}}) {
        auto* frame = new CDARADropDownFrame;
        // The frame is created here directly and not by the button, so the link that the button
        // would supply is set by hand. Placement above the button depends on it.
        frame->m_pParentBtn = button;
        ASSERT_TRUE(frame->Create(&holder, c.at.x, c.at.y, &palette)) << c.what;
        CRect placed;
        frame->GetWindowRect(&placed);
        if (c.at.x == 790) {
            // The work area ends at 800, so the palette's right edge is pulled back to 799 while
            // its top stays at the requested 10.
            EXPECT_EQ(placed.right, 799) << "one pixel inside the work area";
            EXPECT_EQ(placed.top, 10);
        } else {
            CRect buttonOnScreen = button->m_rect;
            holder.ClientToScreen(&buttonOnScreen);
            // At the bottom the palette is placed relative to the button and not to the requested
            // point: it ends 4 pixels above the button's top.
            EXPECT_EQ(placed.bottom, buttonOnScreen.top - 4) << "above its button";
        }
        // The button did not open this frame, so the link is cut before the frame is destroyed and
        // its end does not reach the button.
        frame->m_pParentBtn = nullptr;
        frame->DestroyWindow();
    }
    // Two frames have shown the shared buttons and gone; the palette must still have all four.
    EXPECT_EQ(palette.GetCount(), 4);
}

TEST_F(DropDownTest, DelayTimerDiesWithItsButton)
{
    holder.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    ASSERT_TRUE(button->IsTimerRunning());
    // Ends the press on the bar, so that the button is not removed in the middle of a mouse
    // action.
    holder.SendMessage(WM_CANCELMODE);
    // Removed from its bar while the delay runs.
    ASSERT_TRUE(holder.RemoveButton(1));
    EXPECT_EQ(CDARADropDownToolbarButton::s_pTimerButton, nullptr);
    EXPECT_FALSE(::KillTimer(holder.GetSafeHwnd(), 1));
    // Deleted outright while the delay runs.
    auto* loose = new CDARADropDownToolbarButton(L"Loose", &palette);
    // The button is not inserted into a bar, so it is told its parent window here; the delay timer
    // runs on that window.
    loose->OnChangeParentWnd(&holder);
    loose->OnClick(&holder, FALSE);
    ASSERT_EQ(CDARADropDownToolbarButton::s_pTimerButton, loose);
    // The destructor has to stop the timer and clear s_pTimerButton, or a later tick would reach a
    // deleted button.
    delete loose;
    EXPECT_EQ(CDARADropDownToolbarButton::s_pTimerButton, nullptr);
    EXPECT_FALSE(::KillTimer(holder.GetSafeHwnd(), 1));
}

TEST_F(DropDownTest, OpenPaletteClosesWhenItsButtonGoes)
{
    holder.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    button->OnClick(&holder, FALSE);
    ASSERT_TRUE(button->IsDropDownOpen());
    // Keeps the plain window handle, because the button, and with it the path to the frame, is
    // gone once it is removed. IsWindow can still be asked about the handle.
    const HWND frame = button->m_pPopupFrame->GetSafeHwnd();
    holder.SendMessage(WM_CANCELMODE);
    ASSERT_TRUE(holder.RemoveButton(1));
    EXPECT_FALSE(::IsWindow(frame));
    EXPECT_EQ(palette.GetCount(), 4);
}

TEST_F(DropDownTest, ExportedIntoAMenuItBecomesASubMenu)
{
    CDARAToolbarMenuButton item;
    ASSERT_TRUE(button->ExportToMenuItem(item));
    // The item opens a submenu and is no command of its own, hence id 0 although the button has a
    // current command.
    EXPECT_EQ(item.m_nID, 0u);
    EXPECT_EQ(item.m_strText, L"Shapes");
    const CObList& items = item.GetCommands();
    ASSERT_EQ(items.GetCount(), 4);
    // The submenu keeps the palette's order and its separator, so position 3 is "Three", as in the
    // palette. CObList stores CObject pointers, hence the cast.
    auto* third = static_cast<CDARAToolbarMenuButton*>(items.GetAt(items.FindIndex(3)));
    EXPECT_EQ(third->m_nID, kFirst + 2);
    EXPECT_EQ(third->m_strText, L"Three");
    // A separator item of a menu button carries no command.
    EXPECT_EQ(static_cast<CDARAToolbarButton*>(items.GetAt(items.FindIndex(2)))->m_nID, 0u);
}

TEST_F(DropDownTest, SavedButtonFindsItsPaletteOrKeepsItsNameWithout)
{
    // Picks the second command, so that the loaded id and image 1 cannot be mistaken for the
    // first-command default.
    button->SetDefaultCommand(kFirst + 1);
    // The order counts: the FALSE pass changes the palette's id and does not put it back, so the
    // pass with a living palette must run first.
    for (BOOL paletteAlive : {TRUE, FALSE}) {
        CMemFile file;
        {
            // The inner block ends the archive, which flushes its buffer into the file before the
            // file is rewound and read.
            CArchive ar(&file, CArchive::store);
            button->Serialize(ar);
        }
        // Done after saving, so the file still holds id 4242 while the palette now answers to 1.
        if (!paletteAlive)
            palette.m_nResourceId = 1;  // no palette has the saved id any more
        file.SeekToBegin();
        CDARADropDownToolbarButton loaded;
        {
            CArchive ar(&file, CArchive::load);
            loaded.Serialize(ar);
        }
        EXPECT_EQ(loaded.m_strName, L"Shapes");
        EXPECT_EQ(loaded.m_iSelectedImage, 1);
        // Name, image and command must come from the archive alone, since on the second pass there
        // is no palette to ask.
        EXPECT_EQ(loaded.m_nID, kFirst + 1);
        EXPECT_EQ(loaded.m_pToolBar, paletteAlive ? &palette : nullptr);
    }
}

TEST_F(DropDownTest, MarkerIsTwiceAsLargeWithLargeIcons)
{
    const int small = CDARADropDownToolbarButton::GetMarkerSize();
    CDARAToolBar::s_bLargeIcons = TRUE;
    const int large = CDARADropDownToolbarButton::GetMarkerSize();
    // The flag is static and shared by all toolbars, so it is reset before anything is drawn.
    CDARAToolBar::s_bLargeIcons = FALSE;
    EXPECT_EQ(small, 4);
    EXPECT_EQ(large, 9);
    // The marker: a dark triangle in the bottom-right corner of the button.
    uitest::DibCanvas canvas(30, 30, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    button->OnDraw(&dc, CRect(0, 0, 30, 30), nullptr);
    // Detached so that the CDC's destructor does not delete a device context that belongs to the
    // canvas.
    dc.Detach();
    EXPECT_EQ(canvas.Pixel(26, 26), DARAGlobals().m_clrDarkShadow);
    // A point far from the corner shows that the dark colour belongs to the marker and does not
    // fill the whole button.
    EXPECT_NE(canvas.Pixel(20, 5), DARAGlobals().m_clrDarkShadow);
    // Highlighted in a look that fills a lit face, the face covers the
    // marker's strip as well as the image area.
    const LookRestorer restoreLook(RUNTIME_CLASS(CDARAVisualManagerXP));
    uitest::DibCanvas lit(30, 30, RGB(1, 2, 3));
    dc.Attach(lit.Dc());
    button->OnDraw(&dc, CRect(0, 0, 30, 30), nullptr, TRUE, FALSE, TRUE);
    dc.Detach();
    // RGB(1, 2, 3) is the canvas's starting colour, so a different value proves that the face was
    // painted here.
    EXPECT_NE(lit.Pixel(3, 15), RGB(1, 2, 3));
    // x = 28 lies in the marker's strip at the right, x = 3 at the left edge; equal colours mean
    // that one face covers both.
    EXPECT_EQ(lit.Pixel(28, 15), lit.Pixel(3, 15));
}


TEST_F(DropDownTest, LeavingTheApplicationClosesThePaletteUnlessCustomizing)
{
    for (BOOL customizing : {TRUE, FALSE}) {
        holder.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
        button->OnClick(&holder, FALSE);
        ASSERT_TRUE(button->IsDropDownOpen());
        CDARAToolBar::s_bCustomizing = customizing;
        // A wParam of FALSE says that the application is being deactivated.
        button->m_pPopupFrame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
        // Pending messages are handled while the customizing flag is still set, so that a delayed
        // close would see the same mode.
        uitest::PumpPending();
        CDARAToolBar::s_bCustomizing = FALSE;
        EXPECT_EQ(button->IsDropDownOpen(), customizing);
        // On the customizing pass the palette is still open and must be closed by hand before the
        // next pass presses the button again.
        if (customizing)
            button->CloseDropDown();
        EXPECT_FALSE(button->IsDropDownOpen());
    }
    EXPECT_TRUE(sink.m_commands.empty());
}

// No mouse button is held in this process. Outside customization a palette
// dropped now takes the mouse until the next click, which closes it. While
// customizing, where a release elsewhere keeps the palette open, it must
// leave the mouse to the customization sheet, and a release elsewhere must
// free the mouse.
TEST_F(DropDownTest, WhileCustomizingAPaletteLeavesTheMouseFree)
{
    // The high bit means that the key is down now. With the left button really held, the palette
    // may treat the mouse differently, so the test cannot go on.
    ASSERT_FALSE(::GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    ASSERT_TRUE(button->DropDownToolbar(&holder));
    EXPECT_EQ(button->m_pPopupFrame->GetToolBar().GetSafeHwnd(), ::GetCapture()) << "outside customization";
    button->CloseDropDown();
    uitest::PumpPending();

    CDARAToolBar::s_bCustomizing = TRUE;
    const BOOL dropped = button->DropDownToolbar(&holder);
    // The capture is recorded at once and the flag reset before any assertion, because a failing
    // ASSERT returns and would leave customizing on for later tests.
    const HWND captured = ::GetCapture();
    CDARAToolBar::s_bCustomizing = FALSE;
    ASSERT_TRUE(dropped);
    CDARADropDownToolBar& shown = button->m_pPopupFrame->GetToolBar();
    EXPECT_NE(shown.GetSafeHwnd(), captured) << "dropped while customizing with no button held";

    CDARAToolBar::s_bCustomizing = TRUE;
    shown.SetCapture();  // as after a long press
    shown.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-50, -50));
    uitest::PumpPending();
    // Both results are stored first for the same reason: the static flag is reset before they are
    // judged.
    const bool open = button->IsDropDownOpen();
    const HWND capture = ::GetCapture();
    CDARAToolBar::s_bCustomizing = FALSE;
    EXPECT_TRUE(open) << "while customizing the palette stays open";
    EXPECT_NE(shown.GetSafeHwnd(), capture) << "released elsewhere while customizing";
    button->CloseDropDown();
    EXPECT_FALSE(button->IsDropDownOpen());
}

TEST_F(DropDownTest, DisabledPaletteButtonIsNotPicked)
{
    holder.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    button->OnClick(&holder, FALSE);
    ASSERT_TRUE(button->IsDropDownOpen());
    CDARADropDownToolBar& shown = button->m_pPopupFrame->GetToolBar();
    CDARAToolbarButton* two = shown.GetButton(1);
    // Sets the style directly on the shared button object, which is why the bit is cleared again
    // below.
    two->m_nStyle |= DARA_TBBS_DISABLED;
    EXPECT_FALSE(shown.OnSendCommand(two));
    two->m_nStyle &= ~DARA_TBBS_DISABLED;
    // Gives a posted pick or close the chance to take effect before the palette is expected to be
    // open still.
    uitest::PumpPending();
    EXPECT_TRUE(button->IsDropDownOpen());
    EXPECT_EQ(button->m_nID, kFirst);
    button->CloseDropDown();
}

// One solid image per colour, in the bar's own images.
void GiveOwnImages(CDARAToolBar& bar, std::initializer_list<COLORREF> colours)
{
    CDARAImageStrip& images = bar.GetLockedImages();
    images.SetImageSize(CSize(16, 15));
    for (COLORREF colour : colours) {
        uitest::DibCanvas source(16, 15, colour);
        CBitmap bitmap;
        // CBitmap deletes the handle it holds, and the canvas owns its own bitmap, so a copy is
        // attached instead of the original.
        bitmap.Attach(::CopyImage(source.Bitmap(), IMAGE_BITMAP, 0, 0, 0));
        // A negative index means that the image was not added. ASSERT needs a function returning
        // void and leaves just this helper; the calling test continues.
        ASSERT_GE(images.AddImage(bitmap), 0);
    }
}

// Pixels of the colour that the bar paints in the area.
int Painted(CDARAToolBar& bar, const CRect& area, COLORREF colour)
{
    CRect client;
    bar.GetClientRect(&client);
    // The canvas is at least 1 by 1, even for a bar with an empty client area. Its starting colour
    // differs from the colours the tests count.
    uitest::DibCanvas canvas((std::max)(1, client.Width()), (std::max)(1, client.Height()), RGB(1, 2, 3));
    // Paints straight into the canvas, so the bar need not be visible on the screen.
    bar.DoPaint(CDC::FromHandle(canvas.Dc()));
    return canvas.CountColor(area, colour);
}

TEST_F(DropDownTest, TheButtonAndTheDroppedPaletteShowThePalettesOwnImages)
{
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
    GiveOwnImages(palette, {red, green, blue});
    // The third command uses image 2, the blue one, so red on the button would mean that the first
    // image was still shown.
    button->SetDefaultCommand(kFirst + 2);
    holder.AdjustLocations();
    // A 16 by 15 image has 240 pixels; asking for more than 60, a quarter, leaves room for parts
    // that are covered or drawn over.
    EXPECT_GT(Painted(holder, button->m_rect, blue), 60) << "the picked command's image";
    EXPECT_EQ(Painted(holder, button->m_rect, red), 0);
    holder.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    button->OnClick(&holder, FALSE);
    ASSERT_TRUE(button->IsDropDownOpen());
    CDARADropDownToolBar& shown = button->m_pPopupFrame->GetToolBar();
    struct Case {
        int index;
        COLORREF colour;
    };
    // Index 2 is left out because it is the separator and has no image.
    for (const Case& c : {Case{0, red}, Case{1, green}, Case{3, blue}}) {
        SCOPED_TRACE(c.index);
        EXPECT_GT(Painted(shown, shown.GetButton(c.index)->m_rect, c.colour), 60);
    }
    button->CloseDropDown();
}

TEST_F(DropDownTest, LoadingKeepsThePaletteToItsOwnImages)
{
    CDARADropDownToolBar loaded;
    ASSERT_TRUE(loaded.Create(&sink, WS_CHILD | CBRS_TOP, 0x9102));
    // Asked for shared images, it keeps its own all the same.
    ASSERT_TRUE(loaded.LoadToolBar(IDR_SHEET_TOOLBAR, 0, 0, FALSE));
    // Tied to the toolbar resource: adding or removing a button there changes this count.
    EXPECT_EQ(loaded.GetCount(), 3);
    EXPECT_GT(loaded.GetLockedImages().GetCount(), 0);
    loaded.DestroyWindow();
}

// A frame whose command update disables one command.
class UpdatingFrame : public CFrameWnd {
public:
    // Answers the update request for the chosen id by disabling it and returns TRUE, which ends
    // the routing. Other messages and ids take the usual CFrameWnd route.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && nID == m_uiDisabled && pExtra) {
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
            return TRUE;
        }
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    UINT m_uiDisabled = 0;

protected:
    // CFrameWnd deletes itself here. This frame is a local variable of the test, so the override
    // must do nothing.
    void PostNcDestroy() override {}
};

TEST_F(DropDownTest, TheDroppedPaletteTakesItsButtonsStateFromItsOwner)
{
    UpdatingFrame owner;
    ASSERT_TRUE(owner.Create(nullptr, L"owner", WS_POPUP, CRect(0, 0, 60, 60)));
    owner.m_uiDisabled = kFirst + 1;
    // The owner is replaced before the palette drops, since the dropped bar is to take its state
    // from the palette's owner.
    palette.SetOwner(&owner);
    holder.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    button->OnClick(&holder, FALSE);
    ASSERT_TRUE(button->IsDropDownOpen());
    CDARADropDownFrame* frame = button->m_pPopupFrame;
    CDARADropDownToolBar& shown = frame->GetToolBar();
    // The frame that shows the palette asks; the owner answers.
    shown.OnUpdateCmdUI(frame, FALSE);
    EXPECT_TRUE(shown.GetButton(1)->m_nStyle & DARA_TBBS_DISABLED) << "disabled as its owner says";
    EXPECT_FALSE(shown.GetButton(0)->m_nStyle & DARA_TBBS_DISABLED);
    // The order matters: the palette is closed and given its old owner back before the local frame
    // is destroyed, so it does not keep a dead window as owner.
    button->CloseDropDown();
    palette.SetOwner(&sink);
    owner.DestroyWindow();
}

// The palette's button under the pointer shows pressed (dark at its top
// left), and only that one.
TEST_F(DropDownTest, ThePalettesButtonUnderThePointerShowsPressed)
{
    holder.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    button->OnClick(&holder, FALSE);
    ASSERT_TRUE(button->IsDropDownOpen());
    CDARADropDownToolBar& shown = button->m_pPopupFrame->GetToolBar();
    const COLORREF shadow = DARAGlobals().m_clrBarShadow;
    // Repaints the whole bar onto a new canvas on each call, so the pixel shows the present state
    // and nothing left from an earlier one.
    auto topLeft = [&](int index) {
        CRect client;
        shown.GetClientRect(&client);
        uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
        shown.DoPaint(CDC::FromHandle(canvas.Dc()));
        const CRect rect = shown.GetButton(index)->m_rect;
        return canvas.Pixel(rect.left, rect.top);
    };
    auto moveTo = [&](int index) {
        const CPoint c = shown.GetButton(index)->m_rect.CenterPoint();
        shown.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
    };
    moveTo(1);
    EXPECT_EQ(topLeft(1), shadow);
    EXPECT_NE(topLeft(0), shadow);
    // Going back to the first button checks both halves: the new button gets the mark and the old
    // one loses it.
    moveTo(0);
    EXPECT_EQ(topLeft(0), shadow);
    EXPECT_NE(topLeft(1), shadow) << "the mark moved on";
    button->CloseDropDown();
    uitest::PumpPending();
}

// On a menu bar the button is hot while its palette is open: the look
// fills it with its highlight.
TEST_F(DropDownTest, OnAMenuBarTheButtonIsHotWhileItsPaletteIsOpen)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(CDARAVisualManagerXP));
    CDARAMenuBar menuBar;
    ASSERT_TRUE(menuBar.Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9103));
    auto* onMenu = new CDARADropDownToolbarButton(L"Shapes", &palette);
    ASSERT_GE(menuBar.InsertButton(onMenu), 0);
    // Placed below the holder, which takes up the rows from 0 to 30 of the same parent.
    menuBar.MoveWindow(CRect(0, 40, 300, 70));
    menuBar.AdjustLocations();
    // Paints the menu bar afresh and collects the button's pixels, leaving out a 2-pixel border,
    // so the comparisons are about the fill and not the frame around it.
    auto picture = [&] {
        CRect client;
        menuBar.GetClientRect(&client);
        uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
        menuBar.DoPaint(CDC::FromHandle(canvas.Dc()));
        std::vector<COLORREF> pixels;
        for (int y = onMenu->m_rect.top + 2; y < onMenu->m_rect.bottom - 2; ++y)
            for (int x = onMenu->m_rect.left + 2; x < onMenu->m_rect.right - 2; ++x)
                pixels.push_back(canvas.Pixel(x, y));
        return pixels;
    };
    const std::vector<COLORREF> idle = picture();
    onMenu->OnClick(&menuBar, FALSE);  // pressed: the delay runs
    onMenu->OnClick(&menuBar, FALSE);  // the delay has passed
    ASSERT_TRUE(onMenu->IsDropDownOpen());
    const std::vector<COLORREF> open = picture();
    // Without the highlight the open button looks otherwise.
    menuBar.DropHighlightedButton();
    // The palette is still open in both pictures, so the highlight alone accounts for the
    // difference.
    EXPECT_NE(picture(), open) << "the open button is shown hot";
    // The highlight is put back so that closing the palette, and not the call above, is what has
    // to remove it.
    menuBar.HighlightButton(onMenu);
    EXPECT_TRUE(onMenu->OnClickFinished());
    EXPECT_FALSE(onMenu->IsDropDownOpen());
    EXPECT_EQ(picture(), idle) << "closed, it is no longer hot";
    menuBar.DestroyWindow();
}

}  // namespace
}  // namespace colortest
