// The commands of the customization menu, posted to a real toolbar in
// customization mode with a button selected, as choosing the item does.
#include "CustomizingBarFixture.h"
#include "ControlsTestSupport.h"
#include "customize_sheet_res.h"

#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/toolbars/DARAButtonAppearanceDlg.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

#include "UiHarness.h"

#include <functional>
#include <vector>

namespace colortest {
namespace {

// The tests add small offsets to it for neighbouring buttons. The image map is shared between
// buttons of the same command, so a test that depends on a command having no image takes an offset
// of its own, such as 0x40.
constexpr UINT kCmd = 0x8700;  // commands without a string

// Whether a dialog opened while the command ran; it is answered as soon as
// it shows, and the last timer cancels one still open (closing first any
// message box it raised) should the answer not have closed it.
HWND g_dialogOwner = nullptr;
bool g_dialogSeen = false;
// Timer callbacks get no context pointer, so the answer reaches them through these globals, for
// one command at a time. AnswerDialog calls this unchecked, so it must be set before the timer
// starts.
std::function<void(HWND)> g_answer;

// Polls on a repeating timer: ticks that come before the dialog exists find nothing and leave the
// timer running. The first tick that finds it kills the timer before answering, so messages
// handled during the answer cannot bring a second one.
void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    if (HWND dialog = controls_test::OwnedDialog(g_dialogOwner)) {
        ::KillTimer(nullptr, id);
        g_dialogSeen = true;
        g_answer(dialog);
    }
}

// Fires once, whether or not a dialog is still open. The cancel is posted, not sent, so the dialog
// ends from its own loop after this callback has returned.
void CALLBACK CloseLeftDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    if (HWND dialog = controls_test::OwnedDialog(g_dialogOwner)) {
        // Each pass destroys one box, so the loop ends when the dialog owns none.
        while (HWND box = controls_test::OwnedDialog(dialog))
            ::DestroyWindow(box);
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

// Posted so that the answer returns before the dialog starts to close.
void Cancel(HWND dialog)
{
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Runs a command that may open a dialog without the test getting stuck in it. Two thread timers
// are started before the fixture's Choose; a dialog's message loop dispatches them, which is how
// the answer gets in. The timers are killed right after Choose, so the command, dialog included,
// must be finished when Choose returns.
class ButtonCommandsTest : public CustomizingBarTest {
protected:
    // Chooses the item, answering the appearance dialog should it open.
    bool ChooseAnswering(int index, UINT command, std::function<void(HWND)> answer, CDARAToolBar* target = nullptr)
    {
        // The dialog is looked for among the windows owned by sink, so a bar passed as target
        // needs sink as its owner.
        g_dialogOwner = sink.GetSafeHwnd();
        g_dialogSeen = false;
        g_answer = std::move(answer);
        // Without a window the id passed in is ignored and the system picks one, so the returned
        // value has to be kept for KillTimer.
        const UINT_PTR reader = ::SetTimer(nullptr, 0, 10, &AnswerDialog);
        const UINT_PTR safety = ::SetTimer(nullptr, 0, uitest::ScaledWait(3000), &CloseLeftDialog);
        // Either timer may have killed itself by the time this returns; killing it again merely
        // fails.
        Choose(index, command, target);
        ::KillTimer(nullptr, reader);
        ::KillTimer(nullptr, safety);
        // Answers capture locals of the test by reference, so none may stay behind here once the
        // command is done.
        g_answer = nullptr;
        return g_dialogSeen;
    }
    // Returns true if the dialog opened, so EXPECT_FALSE on it states that the command asked
    // nothing.
    bool ChooseCancellingDialog(int index, UINT command) { return ChooseAnswering(index, command, &Cancel); }
    // The bar's buttons by command (separators as 0).
    std::vector<UINT> Ids() const
    {
        std::vector<UINT> ids;
        for (int i = 0; i < bar.GetCount(); ++i)
            ids.push_back(bar.GetButton(i)->IsSeparator() ? 0 : bar.GetButton(i)->m_nID);
        return ids;
    }
};

TEST_F(ButtonCommandsTest, DeleteRemovesTheSelectionAndClosesTheGap)
{
    Add(kCmd);
    Add(kCmd + 1);
    bar.InsertSeparator();
    Add(kCmd + 2);
    Layout();
    // Left edge of index 1, first held by kCmd + 1. Deleting that button moves the separator to
    // index 1, where it must start at the same place.
    const int firstGap = bar.GetButton(1)->m_rect.left;

    Choose(1, CDARAToolBar::kMenuDeleteButton);
    EXPECT_EQ(Ids(), (std::vector<UINT>{ kCmd, 0, kCmd + 2 }));
    EXPECT_EQ(bar.GetHotIndex(), -1);
    EXPECT_EQ(bar.GetButton(1)->m_rect.left, firstGap);  // laid out again

    // The last button goes with the separator that would trail.
    Choose(2, CDARAToolBar::kMenuDeleteButton);
    EXPECT_EQ(Ids(), (std::vector<UINT>{ kCmd }));
}

TEST_F(ButtonCommandsTest, WithoutASelectionNothingHappens)
{
    Add(kCmd);
    Add(kCmd + 1);
    Layout();
    // Walks the numeric range between the two commands, so a command with a value outside it is
    // not covered. The index -1 stands for no selection.
    for (UINT command = CDARAToolBar::kMenuResetImage; command <= CDARAToolBar::kMenuNewMenu; ++command) {
        Choose(-1, command);
        EXPECT_EQ(Ids(), (std::vector<UINT>{ kCmd, kCmd + 1 })) << command;
    }
}

// A command that arrives once the customization dialog has closed (late, or
// sent by someone else) leaves the bar as it is.
TEST_F(ButtonCommandsTest, OnceCustomizingHasEndedNothingHappens)
{
    // No image, text shown, image hidden: for such a button an image style would normally open the
    // dialog and change both flags, so a command that still ran would be noticed below.
    Add(kCmd, -1, TRUE, FALSE);
    Add(kCmd + 1);
    Layout();
    CDARAToolBar::s_bCustomizing = FALSE;
    for (UINT command = CDARAToolBar::kMenuResetImage; command <= CDARAToolBar::kMenuNewMenu; ++command) {
        if (command == CDARAToolBar::kMenuCopyImage)
            continue;  // changes nothing on the bar either way
        EXPECT_FALSE(ChooseCancellingDialog(0, command)) << command;
        EXPECT_EQ(Ids(), (std::vector<UINT>{ kCmd, kCmd + 1 })) << command;
        EXPECT_FALSE(bar.GetButton(0)->m_bImage) << command;
        EXPECT_TRUE(bar.GetButton(0)->m_bText) << command;
    }
}

// Each row builds the bar, runs the command once and compares ids, selection and the selected
// button's position.
TEST_F(ButtonCommandsTest, BeginAGroupTogglesTheSeparatorBeforeTheSelection)
{
    struct Case {
        const char* what;
        bool separatorBefore, hidden;
        int selected;
        std::vector<UINT> after;
        int selectionAfter;
    };
    // In "group ended" the bar starts as kCmd, 0, kCmd + 1, kCmd + 2 with index 2 selected; the
    // separator at 1 goes, so the same button ends up selected at index 1. In "new group" it moves
    // from 1 to 2 instead. A hidden separator is neither removed nor shown, and the first button
    // gets none, having nothing before it.
    const Case cases[] = {
        { "new group", false, false, 1, { kCmd, 0, kCmd + 1, kCmd + 2 }, 2 },
        { "group ended", true, false, 2, { kCmd, kCmd + 1, kCmd + 2 }, 1 },
        { "hidden separator kept", true, true, 2, { kCmd, 0, kCmd + 1, kCmd + 2 }, 2 },
        { "first button", false, false, 0, { kCmd, kCmd + 1, kCmd + 2 }, 0 },
    };
    for (const Case& c : cases) {
        bar.RemoveAllButtons();
        Add(kCmd);
        // Hidden before Layout, so the left edge measured below already leaves the separator out.
        if (c.separatorBefore)
            bar.GetButton(bar.InsertSeparator())->m_bVisible = !c.hidden;
        Add(kCmd + 1);
        Add(kCmd + 2);
        Layout();
        const int left = bar.GetButton(c.selected)->m_rect.left;

        Choose(c.selected, CDARAToolBar::kMenuBeginGroup);
        EXPECT_EQ(Ids(), c.after) << c.what;
        // Stops the test on a mismatch, as the index is used to fetch a button next.
        ASSERT_EQ(bar.GetHotIndex(), c.selectionAfter) << c.what;
        const int now = bar.GetButton(c.selectionAfter)->m_rect.left;
        // The expected shift follows from the row: right when a separator was added, left when one
        // was removed, none when the bar stays as it was.
        if (c.after.size() > 3 && !c.separatorBefore)
            EXPECT_GT(now, left) << c.what;  // moved to make room for the separator
        else if (c.after.size() == 3 && c.separatorBefore)
            EXPECT_LT(now, left) << c.what;
        else
            EXPECT_EQ(now, left) << c.what;
    }
}

TEST_F(ButtonCommandsTest, StylesSetWhatTheButtonShows)
{
    struct Case {
        const char* what;
        UINT id;
        int image;
        const wchar_t* text;
        BOOL showImage, showText;
        UINT command;
        BOOL imageAfter, textAfter;
        const wchar_t* textAfterCommand;
    };
    // Text is taken from the command only when the button has none: ID_SHEET_OPEN supplies "Open",
    // kCmd supplies nothing. With no text at all, a style that asks for text falls back to image
    // only, so the button never ends up blank.
    const Case cases[] = {
        { "image only", kCmd, 0, L"Label", TRUE, TRUE, CDARAToolBar::kMenuImageOnly, TRUE, FALSE, L"Label" },
        { "text only", kCmd, 0, L"Label", TRUE, FALSE, CDARAToolBar::kMenuTextOnly, FALSE, TRUE, L"Label" },
        { "both", kCmd, 0, L"Label", FALSE, TRUE, CDARAToolBar::kMenuImageAndText, TRUE, TRUE, L"Label" },
        { "text only takes the command text", ID_SHEET_OPEN, 0, L"", TRUE, FALSE, CDARAToolBar::kMenuTextOnly,
          FALSE, TRUE, L"Open" },
        { "both takes the command text", ID_SHEET_OPEN, 0, L"", TRUE, FALSE, CDARAToolBar::kMenuImageAndText,
          TRUE, TRUE, L"Open" },
        { "no text to take: image only", kCmd, 0, L"", TRUE, FALSE, CDARAToolBar::kMenuTextOnly, TRUE, FALSE, L"" },
        { "no text for both: image only", kCmd, 0, L"", FALSE, FALSE, CDARAToolBar::kMenuImageAndText, TRUE, FALSE,
          L"" },
    };
    for (const Case& c : cases) {
        bar.RemoveAllButtons();
        Add(kCmd + 5);
        // Add takes the text flag before the image flag, the reverse of their order in Case.
        CDARAToolbarButton* button = Add(c.id, c.image, c.showText, c.showImage);
        button->m_strText = c.text;
        Add(kCmd + 6);
        Layout();
        const int width = button->m_rect.Width();

        // Every row has image 0, so no style here has a reason to ask for an image.
        EXPECT_FALSE(ChooseCancellingDialog(1, c.command)) << c.what;
        ASSERT_EQ(bar.GetButton(1), button) << c.what;
        EXPECT_EQ(button->m_bImage, c.imageAfter) << c.what;
        EXPECT_EQ(button->m_bText, c.textAfter) << c.what;
        EXPECT_EQ(CString(button->m_strText), CString(c.textAfterCommand)) << c.what;
        // Laid out again: the next button follows the new width.
        EXPECT_EQ(bar.GetButton(2)->m_rect.left - button->m_rect.right, bar.GetButton(1)->m_rect.left -
                                                                                 bar.GetButton(0)->m_rect.right)
            << c.what;
        // A label that appears or goes must change the width. Rows where only the image flag
        // changes, such as "both", are not held to this.
        if (c.showText != c.textAfter) {
            EXPECT_NE(button->m_rect.Width(), width) << c.what;
        }
    }
}

TEST_F(ButtonCommandsTest, AnImageStyleForAButtonWithoutImageAsksForOne)
{
    for (UINT command : { CDARAToolBar::kMenuImageOnly, CDARAToolBar::kMenuImageAndText }) {
        bar.RemoveAllButtons();
        Add(kCmd);
        // A command no other button gave an image (the image map is shared).
        CDARAToolbarButton* button = Add(kCmd + 0x40, -1, TRUE, FALSE);
        // Were the map to hold an image for this command, the dialog would not open and the checks
        // below would fail for the wrong reason.
        ASSERT_LT(button->GetImage(), 0);
        Layout();

        // Cancelled: the button is as it was.
        EXPECT_TRUE(ChooseCancellingDialog(1, command)) << command;
        EXPECT_FALSE(button->m_bImage) << command;
        EXPECT_TRUE(button->m_bText) << command;
    }
    // A button with an image is not asked about.
    CDARAToolbarButton* button = Add(kCmd + 2, 0, TRUE, FALSE);
    Layout();
    EXPECT_FALSE(ChooseCancellingDialog(bar.ButtonToIndex(button), CDARAToolBar::kMenuImageOnly));
    EXPECT_TRUE(button->m_bImage);
}

// A bar that counts its layouts.
class CountingBar : public CDARAToolBar {
public:
    // Counts before calling the base, so a call made on a closed bar is noticed whatever the base
    // does with it.
    void AdjustLayout() override
    {
        ++m_nLayouts;
        CDARAToolBar::AdjustLayout();
    }
    int m_nLayouts = 0;
};

// The appearance dialog's loop may close the bar: what the command would do
// after the dialog is not done to a bar that is gone.
TEST_F(ButtonCommandsTest, ABarClosedWhileTheDialogIsOpenIsLeftAlone)
{
    // The object lives on the stack and outlasts its window, so its counter can still be read
    // after DestroyWindow.
    CountingBar own;
    ASSERT_TRUE(own.Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9303));
    own.SetOwner(&sink);
    own.InsertButton(CDARAToolbarButton(kCmd + 0x42, -1, L"Label"));
    own.MoveWindow(CRect(0, 0, 360, 60));
    own.AdjustLayout();
    const int layouts = own.m_nLayouts;

    EXPECT_TRUE(ChooseAnswering(
        0, CDARAToolBar::kMenuAppearance,
        [&](HWND dialog) {
            // The window is gone before the posted OK is handled. OK rather than cancel makes the
            // command go on to what follows an accepted dialog.
            own.DestroyWindow();
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        },
        &own));
    EXPECT_FALSE(::IsWindow(own.GetSafeHwnd()));
    EXPECT_EQ(own.m_nLayouts, layouts) << "a closed bar is not laid out again";
}

TEST_F(ButtonCommandsTest, ResetImageBringsBackTheCommandsImageAndText)
{
    constexpr UINT kNoImage = kCmd + 0x41;
    // Standard image 3 differs from the drawn image 1 used below, so the result tells which one
    // the button has.
    CDARAToolBar::s_commandImages[ID_SHEET_OPEN] = 3;
    struct Case {
        const char* what;
        UINT id;
        BOOL isMenu;
        int imageAfter;
        BOOL showImageAfter, showTextAfter;
        const wchar_t* textAfter;
    };
    // For ID_SHEET_OPEN, image 1 and "Drawn" give way to image 3 and "Open"; the text is shown
    // only in a menu. kNoImage has nothing to go back to, so its image becomes -1 and it keeps
    // "Drawn", now shown.
    const Case cases[] = {
        { "standard image", ID_SHEET_OPEN, FALSE, 3, TRUE, FALSE, L"Open" },
        { "in a menu the text shows", ID_SHEET_OPEN, TRUE, 3, TRUE, TRUE, L"Open" },
        { "no image: text", kNoImage, FALSE, -1, FALSE, TRUE, L"Drawn" },
    };
    for (const Case& c : cases) {
        bar.RemoveAllButtons();
        // The image map is shared: a command with a standard image there
        // takes no drawn one, so each case starts from an empty map.
        GetCommandImageMap().RemoveAll();
        bar.m_bIsMenu = c.isMenu;
        Add(kCmd);
        const int at = bar.InsertButton(CDARAToolbarButton(c.id, 1, L"Drawn", TRUE));
        CDARAToolbarButton* button = bar.GetButton(at);
        // Hidden beforehand, so text that shows afterwards was turned on by the command.
        button->m_bText = FALSE;
        Layout();
        ASSERT_EQ(GetCommandImage(c.id, TRUE), 1) << c.what;

        Choose(at, CDARAToolBar::kMenuResetImage);
        EXPECT_FALSE(button->m_bUserButton) << c.what;
        EXPECT_EQ(button->GetImage(), c.imageAfter) << c.what;
        EXPECT_EQ(button->m_bImage, c.showImageAfter) << c.what;
        EXPECT_EQ(button->m_bText, c.showTextAfter) << c.what;
        EXPECT_EQ(CString(button->m_strText), CString(c.textAfter)) << c.what;
        EXPECT_EQ(GetCommandImage(c.id, TRUE), -1) << c.what;  // the drawn image is forgotten
    }
    // The bar flag and the static image table are put back, as the table would otherwise carry
    // over into other tests.
    bar.m_bIsMenu = FALSE;
    CDARAToolBar::s_commandImages.erase(ID_SHEET_OPEN);
}

// What the appearance dialog showed when it opened.
struct DialogView {
    CString text;
    bool userImageEnabled = false, textOnlyChecked = false;
};

// Works only while the dialog is open, and must run before an answer changes any control. Text
// beyond 127 characters is cut off.
DialogView ReadDialog(HWND dialog)
{
    DialogView view;
    wchar_t text[128] = {};
    ::GetDlgItemTextW(dialog, CButtonAppearanceDlg::IDC_BUTTON_TEXT, text, 128);
    view.text = text;
    view.userImageEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, CButtonAppearanceDlg::IDC_USER_IMAGE)) != 0;
    view.textOnlyChecked = ::IsDlgButtonChecked(dialog, CButtonAppearanceDlg::IDC_TEXT) == BST_CHECKED;
    return view;
}

// Clicks a radio button of the dialog, types the text when given, and OK.
std::function<void(HWND)> Answer(DialogView& seen, int style, const wchar_t* text = nullptr)
{
    // The view is captured by reference and must outlive the dialog. The click is sent, so the
    // dialog has handled it before the text is set; OK is posted and comes last.
    return [&seen, style, text](HWND dialog) {
        seen = ReadDialog(dialog);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(style, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, style)));
        if (text)
            ::SetDlgItemTextW(dialog, CButtonAppearanceDlg::IDC_BUTTON_TEXT, text);
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    };
}

TEST_F(ButtonCommandsTest, AppearanceOffersTheCommandTextAndLaysTheBarOutOnOk)
{
    CDARAImageStrip userImages;
    userImages.SetImageSize(CSize(16, 16));
    // Points at a local, so it is reset to null as soon as the dialog is done.
    CDARAToolBar::s_pUserImages = &userImages;
    Add(kCmd);
    CDARAToolbarButton* button = Add(ID_SHEET_OPEN);
    // With no text of its own, the button leaves the dialog only the command's text to offer.
    button->m_strText.Empty();
    Add(kCmd + 1);
    Layout();
    const int width = button->m_rect.Width();

    DialogView seen;
    EXPECT_TRUE(ChooseAnswering(1, CDARAToolBar::kMenuAppearance,
                                Answer(seen, CButtonAppearanceDlg::IDC_IMAGE_AND_TEXT)));
    CDARAToolBar::s_pUserImages = nullptr;
    EXPECT_EQ(seen.text, CString(L"Open"));  // the command's text, offered
    EXPECT_TRUE(seen.userImageEnabled);      // the bar's user images
    EXPECT_TRUE(button->m_bImage);
    EXPECT_TRUE(button->m_bText);
    EXPECT_EQ(CString(button->m_strText), CString(L"Open"));
    EXPECT_GT(button->m_rect.Width(), width);
    EXPECT_EQ(bar.GetButton(2)->m_rect.left - button->m_rect.right,
              button->m_rect.left - bar.GetButton(0)->m_rect.right);
}

TEST_F(ButtonCommandsTest, CancelledAppearanceLeavesTheButtonAsItWas)
{
    Add(kCmd);
    CDARAToolbarButton* button = Add(ID_SHEET_OPEN);
    button->m_strText.Empty();
    Layout();
    const CRect rect = button->m_rect;

    DialogView seen;
    // Types over the offered text before cancelling, so neither the offer nor the edit may reach
    // the button.
    EXPECT_TRUE(ChooseAnswering(1, CDARAToolBar::kMenuAppearance, [&seen](HWND dialog) {
        seen = ReadDialog(dialog);
        ::SetDlgItemTextW(dialog, CButtonAppearanceDlg::IDC_BUTTON_TEXT, L"Typed");
        Cancel(dialog);
    }));
    EXPECT_EQ(seen.text, CString(L"Open"));
    EXPECT_TRUE(CString(button->m_strText).IsEmpty());  // the offered text is not kept either
    EXPECT_TRUE(button->m_bImage);
    EXPECT_FALSE(button->m_bText);
    EXPECT_EQ(button->m_rect, rect);
}

TEST_F(ButtonCommandsTest, AppearanceOfAMenuItemSetsHowItsCommandShowsInMenus)
{
    struct Case {
        const char* what;
        BOOL isMenu;
        BOOL imageAfter, menuTextOnlyAfter;
    };
    // The same answer, text only, lands in different places: on a toolbar it clears the button's
    // own image flag, in a menu it leaves that flag alone and marks the command in the shared map.
    const Case cases[] = {
        {"toolbar: the button loses its image", FALSE, FALSE, FALSE},
        {"menu: the command shows text only in menus", TRUE, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        bar.RemoveAllButtons();
        // Drops a text-only mark or image left by an earlier case, which would otherwise decide
        // this one.
        GetCommandImageMap().RemoveAll();
        bar.m_bIsMenu = c.isMenu;
        CDARAToolbarButton* button = Add(kCmd + 0x20, 0, TRUE);
        Layout();

        DialogView seen;
        EXPECT_TRUE(ChooseAnswering(0, CDARAToolBar::kMenuAppearance,
                                    Answer(seen, CButtonAppearanceDlg::IDC_TEXT)))
            << c.what;
        EXPECT_EQ(button->m_bImage, c.imageAfter) << c.what;
        EXPECT_TRUE(button->m_bText) << c.what;
        EXPECT_EQ(GetCommandImageMap().IsMenuTextOnly(kCmd + 0x20), c.menuTextOnlyAfter) << c.what;
    }
    bar.m_bIsMenu = FALSE;
    GetCommandImageMap().RemoveAll();
}

TEST_F(ButtonCommandsTest, NewMenuGoesInAtTheSelectionAndOpens)
{
    Add(kCmd);
    Add(kCmd + 1);
    Add(kCmd + 2);
    Layout();

    DialogView seen;
    EXPECT_TRUE(ChooseAnswering(1, CDARAToolBar::kMenuNewMenu,
                                Answer(seen, CButtonAppearanceDlg::IDC_TEXT, L"Mailboxes")));
    EXPECT_TRUE(seen.textOnlyChecked);
    EXPECT_TRUE(seen.text.IsEmpty());
    // The 0 here is the new menu's entry, which Ids cannot tell from a separator; the downcast
    // below settles which it is.
    ASSERT_EQ(Ids(), (std::vector<UINT>{ kCmd, 0, kCmd + 1, kCmd + 2 }));
    auto* menu = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar.GetButton(1));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(CString(menu->m_strText), CString(L"Mailboxes"));
    EXPECT_TRUE(menu->m_bText);
    EXPECT_FALSE(menu->m_bImage);
    // The new menu is the selection, no longer the button it pushed along.
    EXPECT_EQ(bar.GetHotIndex(), 1);
    EXPECT_TRUE(menu->IsHighlighted());
    EXPECT_FALSE(bar.GetButton(2)->IsHighlighted());
    EXPECT_GT(menu->m_rect.Width(), 0);
    EXPECT_GE(bar.GetButton(2)->m_rect.left, menu->m_rect.right);  // laid out around it

    // Its menu is open and empty, ready for commands to be dropped in.
    ASSERT_TRUE(menu->IsPopupOpen());
    CDARAPopupMenu* popup = menu->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(::IsWindowVisible(popup->GetSafeHwnd()));
    EXPECT_EQ(popup->GetMenuItemCount(), 0);
    // Closes the popup, then lets pending messages run before the state is checked.
    menu->OnCancelMode();
    uitest::PumpPending();
    EXPECT_FALSE(menu->IsPopupOpen());
}

TEST_F(ButtonCommandsTest, CancelledNewMenuAddsNothing)
{
    Add(kCmd);
    Add(kCmd + 1);
    Layout();
    // A copy, so it still holds the old position when compared after the command.
    const CRect rect = bar.GetButton(1)->m_rect;

    EXPECT_TRUE(ChooseCancellingDialog(1, CDARAToolBar::kMenuNewMenu));
    EXPECT_EQ(Ids(), (std::vector<UINT>{ kCmd, kCmd + 1 }));
    EXPECT_EQ(bar.GetButton(1)->m_rect, rect);
    EXPECT_EQ(bar.GetHotIndex(), 1);
}

}  // namespace
}  // namespace colortest
