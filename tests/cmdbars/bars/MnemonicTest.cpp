// Access letters: which control a key finds across the bars, ambiguous
// letters, first letters, and the modes that turn the search off.
#include "FixedBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeDrag.h"
#include "cmdbars/bars/MenuBar.h"
#include "cmdbars/bars/PopupBar.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

struct MenuHost {
    MenuHost()
    {
        menuBar = host.bars->SetMenu(L"Menu Bar", 0);
        // Captioned controls that execute when activated (a popup control
        // would open its popup instead).
        for (const wchar_t* caption : {L"&File", L"&Edit", L"&Save", L"&Select", L"End&", L"Options"}) {
            auto* control = new CTKPControl;
            control->Type = TKPCONTROL_POPUP;
            control->SetCaption(caption);
            menuBar->GetControls()->AddControl(control);
        }
    }
    CTKPControl* At(int index) { return menuBar->GetControls()->GetAt(index); }
    CBarsHost host;
    CTKPMenuBar* menuBar = nullptr;
};

TEST(Mnemonics, AccessLetterSelectsAndActivatesTheControl)
{
    MenuHost menu;
    ASSERT_NE(menu.menuBar, nullptr);
    CTKPCommandBars* bars = menu.host.bars;
    EXPECT_TRUE(bars->HandleMnemonicKey('E'));
    EXPECT_EQ(menu.menuBar->m_nTrackingMode, 0);  // the command ran and closed the menus
    EXPECT_EQ(menu.At(1)->GetPressed(), 2);       // activated
    // Once the command has run nothing stays drawn chosen (the pointer is not over the bar).
    EXPECT_EQ(menu.menuBar->m_nSelected, -1);
    EXPECT_EQ(menu.At(1)->GetSelected(), 0);
}

TEST(Mnemonics, TwoControlsWithOneLetterAreSelectedInTurnWithoutActivation)
{
    MenuHost menu;
    CTKPCommandBars* bars = menu.host.bars;
    EXPECT_TRUE(bars->HandleMnemonicKey('S'));
    EXPECT_EQ(menu.menuBar->m_nSelected, 2);
    EXPECT_EQ(menu.At(2)->GetPressed(), 0);
    EXPECT_TRUE(bars->HandleMnemonicKey('S'));
    EXPECT_EQ(menu.menuBar->m_nSelected, 3);
    EXPECT_EQ(menu.At(3)->GetPressed(), 0);
}

TEST(Mnemonics, FirstLettersCountWhenNoAccessLetterMatches)
{
    MenuHost menu;
    CTKPCommandBars* bars = menu.host.bars;
    BOOL ambiguous = TRUE;
    EXPECT_EQ(bars->FindMnemonicControl(menu.menuBar, 'O', ambiguous), menu.At(5));
    EXPECT_FALSE(ambiguous);
    // A caption that ends in '&' is matched by its first letter; an access
    // letter wins over it.
    EXPECT_EQ(bars->FindMnemonicControl(menu.menuBar, 'E', ambiguous), menu.At(1));
    menu.At(1)->m_bEnabled = FALSE;
    EXPECT_EQ(bars->FindMnemonicControl(menu.menuBar, 'E', ambiguous), menu.At(4));
    bars->options->keyboardCuesUse = 4;  // no first letters
    EXPECT_EQ(bars->FindMnemonicControl(menu.menuBar, 'O', ambiguous), nullptr);
}

TEST(Mnemonics, KeysAndModesThatNeverActivate)
{
    MenuHost menu;
    CTKPCommandBars* bars = menu.host.bars;
    EXPECT_FALSE(bars->HandleMnemonicKey(VK_NUMPAD5));
    EXPECT_FALSE(bars->HandleMnemonicKey(VK_SHIFT));
    bars->options->keyboardCuesUse = 2;
    EXPECT_FALSE(bars->HandleMnemonicKey('F'));
    EXPECT_EQ(menu.menuBar->m_nTrackingMode, 0);
    // With the menu bar hidden only a tracking bar (or mode bit 0) starts
    // the search.
    bars->options->keyboardCuesUse = 0;
    menu.menuBar->SetVisible(FALSE);
    EXPECT_FALSE(bars->HandleMnemonicKey('F'));
    bars->options->keyboardCuesUse = 1;
    CFixedBar* tool = menu.host.Add(0, 100, 24, 7);
    auto* button = new CTKPControl;
    button->Type = TKPCONTROL_BUTTON;
    button->Style = TKPSTYLE_CAPTION;
    button->SetCaption(L"&Run");
    tool->GetControls()->AddControl(button);
    EXPECT_TRUE(bars->HandleMnemonicKey('R'));
    EXPECT_EQ(button->GetPressed(), 2);  // activated, and not left chosen afterwards
    EXPECT_EQ(tool->m_nSelected, -1);
    // A bar that tracks while hidden is no start for the search: with no
    // bar visible nothing is found.
    button->m_nPressed = 0;
    tool->SetVisible(FALSE);
    tool->m_nTrackingMode = 1;
    EXPECT_FALSE(bars->HandleMnemonicKey('R'));
    EXPECT_EQ(button->GetPressed(), 0);
    tool->m_nTrackingMode = 0;
}

// Cues hidden until Alt: an open menu keeps them shown when a key comes up or
// a bar stops tracking, and its own keys are not taken for the bars' access
// letters.
TEST(Mnemonics, AnOpenMenuKeepsTheCuesAndItsKeys)
{
    MenuHost menu;
    CTKPCommandBars* bars = menu.host.bars;
    menu.host.frame.ShowWindow(SW_SHOW);
    menu.host.frame.SetForegroundWindow();
    if (::GetForegroundWindow() != menu.host.frame.GetSafeHwnd())
        GTEST_SKIP() << "the frame cannot come to the front here";
    bars->cuesOnAltOnly = TRUE;
    bars->cuesShown = FALSE;
    MSG altE{menu.host.frame.GetSafeHwnd(), WM_SYSKEYDOWN, 'E', 1 << 29};
    // Without a menu open Alt+E selects Edit on the menu bar.
    EXPECT_TRUE(bars->PreTranslateFrameMessage(&altE));
    EXPECT_EQ(menu.menuBar->m_nTrackingMode, 0);
    bars->CloseTracking();

    CTKPPopupBar* popup = CTKPPopupBar::CreatePopupBar(bars);
    popup->GetControls()->Add(TKPCONTROL_BUTTON, 4711)->SetCaption(L"&Edit all");
    ASSERT_TRUE(popup->PopupAt(100, 100));
    bars->ShowKeyboardCues(TRUE);
    ASSERT_TRUE(bars->cuesShown);
    MSG keyUp{menu.host.frame.GetSafeHwnd(), WM_KEYUP, VK_MENU, 0};
    bars->PreTranslateFrameMessage(&keyUp);
    EXPECT_TRUE(bars->cuesShown);
    bars->OnTrackingModeChanged(menu.menuBar, 0);
    EXPECT_TRUE(bars->cuesShown);
    menu.At(1)->m_nPressed = 0;
    EXPECT_FALSE(bars->PreTranslateFrameMessage(&altE));
    EXPECT_EQ(menu.At(1)->GetPressed(), 0);
    EXPECT_EQ(menu.menuBar->m_nSelected, -1);

    bars->CloseTracking();
    popup->InternalRelease();
    bars->PreTranslateFrameMessage(&keyUp);
    EXPECT_FALSE(bars->cuesShown);
}

TEST(Mnemonics, NavigationSkipsHiddenAndKeyboardSkippedControls)
{
    CTKPControls controls;
    for (int i = 0; i < 3; ++i)
        controls.AddControl(new CTKPControl);
    EXPECT_EQ(controls.GetNext(-1, -1), 2);
    EXPECT_EQ(controls.GetNext(-1, 1), 0);
    EXPECT_EQ(controls.GetNext(2, 1), 0);
    controls.GetAt(0)->HideFlags = TKPHIDE_GENERIC;
    controls.GetAt(2)->HideFlags = TKPHIDE_GENERIC;
    EXPECT_EQ(controls.GetNext(1, 1), 1);
    controls.GetAt(0)->HideFlags = TKPHIDE_SCROLL;
    EXPECT_EQ(controls.GetNext(1, 1), 0);
    controls.GetAt(0)->HideFlags = TKPHIDE_MRU;
    EXPECT_EQ(controls.GetNext(1, 1, TRUE, FALSE, FALSE), 0);
    EXPECT_EQ(controls.GetNext(1, 1, TRUE, FALSE, TRUE), 1);
    controls.GetAt(0)->HideFlags = 0;
    controls.GetAt(0)->Flags = 0x2;
    EXPECT_EQ(controls.GetNext(1, 1, TRUE), 1);
    EXPECT_EQ(controls.GetNext(1, 1, FALSE), 0);
    CTKPControls empty;
    EXPECT_EQ(empty.GetNext(0, 1), -1);
}

TEST(Mnemonics, PopupWhoseCommandsAreAllHiddenIsHiddenToo)
{
    CBarsHost host;
    CTKPCommandBars* bars = host.bars;
    auto* popupBar = new CTKPCommandBar;
    popupBar->Type = TKPBARTYPE_POPUP;
    for (int id : {57607, 57609}) {
        auto* item = new CTKPControl;
        item->Id = id;
        popupBar->GetControls()->AddControl(item);
    }
    CTKPControlPopup popup;
    popup.SetCommandBar(popupBar);
    popupBar->InternalRelease();
    EXPECT_FALSE(bars->IsControlHidden(&popup));
    bars->HideCommand(57607);
    EXPECT_FALSE(bars->IsControlHidden(&popup));
    bars->HideCommand(57609);
    EXPECT_TRUE(bars->IsControlHidden(&popup));
    bars->options->autoHideUnusedPopups = FALSE;
    EXPECT_FALSE(bars->IsControlHidden(&popup));
    bars->options->autoHideUnusedPopups = TRUE;
    bars->SetCommandUsed(57609);
    EXPECT_FALSE(bars->IsControlHidden(&popup));
    // A popup bar without controls is not hidden.
    CTKPControlPopup empty;
    auto* emptyBar = new CTKPCommandBar;
    empty.SetCommandBar(emptyBar);
    emptyBar->InternalRelease();
    EXPECT_FALSE(bars->IsControlHidden(&empty));
}

}  // namespace

namespace {

// Counts the customization-selection messages a window receives.
class CSelectionListener : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == TKPM_CUSTOMIZE_SELCHANGED)
            ++heard;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int heard = 0;
};

TEST(Customization, DragControlIsHeldAndAnnounced)
{
    CBarsHost host;
    CTKPCommandBars* bars = host.bars;
    CFixedBar* bar = host.Add(0, 100, 24, 7);
    auto* control = new CTKPControl;
    control->m_rcControl = CRect(10, 2, 33, 22);
    bar->GetControls()->AddControl(control);
    CSelectionListener window;
    window.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    bars->GetCustomizeContext()->m_pCustomizeWindow = &window;
    bars->SetCustomizeMode(TRUE);
    bars->SetDragControl(control);
    EXPECT_EQ(bars->dragControl, control);
    EXPECT_EQ(control->m_dwRef, 2);
    EXPECT_EQ(window.heard, 1);
    bars->SetDragControl(control);  // unchanged, still announced
    EXPECT_EQ(window.heard, 2);
    // Drawn with a black frame two pixels thick.
    CRect client;
    bar->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    bar->DrawCommandBar(CDC::FromHandle(canvas.Dc()));
    EXPECT_EQ(canvas.Pixel(10, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(11, 3), RGB(0, 0, 0));
    bars->SetDragControl(nullptr);
    EXPECT_EQ(control->m_dwRef, 1);
    bars->GetCustomizeContext()->m_pCustomizeWindow = nullptr;
    window.DestroyWindow();
}

}  // namespace
