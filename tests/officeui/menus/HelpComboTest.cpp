// The menu bar's help question box: made with each menu the bar builds,
// standing at the right end before a maximised child's caption buttons,
// kept last when buttons are dropped, showing its prompt while empty and
// kept with its prompt in the bar's saved state.
#include "MenuFixture.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAHelpComboBoxButton.h"
#include "officeui/toolbars/DARAMenuStateStore.h"
#include "officeui/toolbars/DARAMenuSystemButtons.h"
#include "tests/uisupport/UiHarness.h"

#include <gtest/gtest.h>

using namespace menutest;

namespace {

constexpr UINT kHelpId = ID_FIRST + 0x40;
constexpr int kHelpWidth = 120;
constexpr LPCWSTR kPrompt = L"Type a question";

// The menu bar of the menu tests, given a help box and built again.
class HelpComboTest : public MenuBarTest {
protected:
    void SetUp() override
    {
        MenuBarTest::SetUp();
        bar->SetHelpCombo(kHelpId, kHelpWidth, kPrompt);
        bar->BuildFromMenu(main, TRUE, TRUE);
        bar->AdjustLocations();
    }
    CRect Client() const
    {
        CRect client;
        bar->GetClientRect(&client);
        return client;
    }
};

TEST_F(HelpComboTest, EveryBuiltMenuEndsWithTheBoxAtTheRightEnd)
{
    CDARAHelpComboBoxButton* help = bar->FindHelpComboButton();
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(bar->GetCount(), 5);
    EXPECT_EQ(bar->GetButton(4), help);
    EXPECT_EQ(help->m_nID, kHelpId);
    EXPECT_EQ(help->GetPrompt(), kPrompt);
    EXPECT_EQ(help->m_rect.right, Client().right);
    EXPECT_EQ(help->m_rect.Width(), kHelpWidth);
    EXPECT_GT(help->m_rect.left, bar->GetButton(3)->m_rect.right);
    // A bar docked on a side has no room for it.
    const DWORD style = bar->GetBarStyle();
    bar->SetBarStyle((style & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_LEFT);
    bar->AdjustLocations();
    EXPECT_TRUE(help->m_rect.IsRectEmpty());
    bar->SetBarStyle(style);
    bar->AdjustLocations();
    EXPECT_EQ(help->m_rect.right, Client().right);

    // Another menu gets its own box; a menu that has the command itself gets none.
    HMENU other = MakeMenu({{L"&View", kSub}, {L"&Zoom", ID_FIRST + 4}, {nullptr, kEnd}}, FALSE);
    bar->BuildFromMenu(other);
    ASSERT_EQ(bar->GetCount(), 2);
    EXPECT_NE(DYNAMIC_DOWNCAST(CDARAHelpComboBoxButton, bar->GetButton(1)), nullptr);
    HMENU withHelp = MakeMenu({{L"&Ask", kHelpId}}, FALSE);
    bar->BuildFromMenu(withHelp);
    EXPECT_EQ(bar->GetCount(), 1);
    EXPECT_EQ(bar->FindHelpComboButton(), nullptr);
    bar->BuildFromMenu(main);
    ASSERT_EQ(bar->GetCount(), 5);  // the first menu's buttons come back
    EXPECT_EQ(bar->GetButton(4), bar->FindHelpComboButton());
    ::DestroyMenu(other);
    ::DestroyMenu(withHelp);

    // No help command: no box.
    bar->SetHelpCombo(0, 0, nullptr);
    bar->BuildFromMenu(main, TRUE, TRUE);
    EXPECT_EQ(bar->FindHelpComboButton(), nullptr);
    EXPECT_EQ(bar->GetCount(), 4);
}

TEST_F(HelpComboTest, BoxStandsBeforeAMaximisedChildsCaptionButtons)
{
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, L"Static", L"child", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                               CRect(0, 0, 100, 80), nullptr, 0));
    bar->SetMaximizeMode(TRUE, &child);
    bar->AdjustLocations();
    // system menu, File, separator, Edit, Help, the box, three caption buttons.
    ASSERT_EQ(bar->GetCount(), 9);
    CDARAHelpComboBoxButton* help = bar->FindHelpComboButton();
    ASSERT_EQ(bar->ButtonToIndex(help), 5);
    auto* minimize = DYNAMIC_DOWNCAST(CDARAToolbarMenuButtonsButton, bar->GetButton(6));
    ASSERT_NE(minimize, nullptr);
    EXPECT_EQ(help->m_rect.right, minimize->m_rect.left);
    EXPECT_EQ(help->m_rect.Width(), kHelpWidth);
    // The caption buttons end where the bar's borders begin.
    CRect inside = Client();
    bar->CalcInsideRect(inside, TRUE);
    EXPECT_EQ(bar->GetButton(8)->m_rect.right, inside.right);
    bar->SetMaximizeMode(FALSE);
    bar->AdjustLocations();
    EXPECT_EQ(help->m_rect.right, Client().right);
    child.DestroyWindow();
}

// The box takes no place among the buttons: on a bar too narrow for the
// buttons and the box, the customize button hides none of them and not the
// box either, and the box keeps its field (and its prompt) shown.
TEST_F(HelpComboTest, TheBoxIsNoneOfTheButtonsACustomizeButtonHides)
{
    bar->ShowCustomizeButton(TRUE, ID_FIRST + 0x41, L"Customize");
    CDARACustomizeButton* chevron = bar->GetCustomizeButton();
    ASSERT_NE(chevron, nullptr);
    bar->AdjustLocations();
    const int buttonsEnd = bar->GetButton(3)->m_rect.right;
    CRect window;
    bar->GetWindowRect(&window);
    bar->GetParent()->ScreenToClient(&window);
    CRect client = Client();
    // Room for the buttons and the customize button, not for the box.
    const int width = buttonsEnd + chevron->m_rect.Width() + 10 + (window.Width() - client.Width());
    bar->MoveWindow(window.left, window.top, width, window.Height());
    bar->AdjustLocations();
    CDARAHelpComboBoxButton* help = bar->FindHelpComboButton();
    ASSERT_NE(help, nullptr);
    const auto& hidden = chevron->GetHiddenButtons();
    EXPECT_TRUE(hidden.empty()) << hidden.size();
    EXPECT_FALSE(help->m_rect.IsRectEmpty());
    CEdit* edit = help->GetEditCtrl();
    ASSERT_TRUE(edit && edit->GetSafeHwnd());
    EXPECT_TRUE(edit->IsWindowVisible());
    bar->ShowCustomizeButton(FALSE, 0, nullptr);
}

TEST_F(HelpComboTest, DropsStayBeforeTheBox)
{
    const CRect box = bar->FindHelpComboButton()->m_rect;
    const CRect mark(10, 0, 16, 20);
    const CRect atBox(box.left - 3, box.top, box.left + 3, box.bottom);
    struct Case {
        int index, expected;
        BOOL markMoves;
    } const cases[] = {{-1, -1, FALSE}, {0, 0, FALSE}, {2, 2, FALSE}, {4, 4, FALSE}, {5, 4, TRUE}, {9, 4, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CRect rect = mark;
        EXPECT_EQ(bar->AdjustDropIndex(c.index, rect), c.expected);
        EXPECT_EQ(rect, c.markMoves ? atBox : mark);
    }
    // With a maximised child an index among the caption buttons ends before the box too.
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, L"Static", L"child", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX,
                               CRect(0, 0, 100, 80), nullptr, 0));
    bar->SetMaximizeMode(TRUE, &child);
    bar->AdjustLocations();
    const int helpIndex = bar->ButtonToIndex(bar->FindHelpComboButton());
    ASSERT_EQ(helpIndex, 5);
    CRect rect = mark;
    EXPECT_EQ(bar->AdjustDropIndex(bar->GetCount(), rect), helpIndex);
    rect = mark;
    EXPECT_EQ(bar->AdjustDropIndex(0, rect), -1);
    bar->SetMaximizeMode(FALSE);
    child.DestroyWindow();
}

// The pixels the box's edit field draws into a memory DC in the grey of
// prompts and in the black of typed text.
struct Ink {
    int grey = 0, black = 0;
};
Ink FieldInk(CEdit& edit)
{
    CRect client;
    edit.GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(255, 0, 255));
    edit.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    ::GdiFlush();
    const COLORREF grey = DARAGlobals().m_clrGrayText;
    Ink ink;
    for (int y = 0; y < client.Height(); ++y) {
        for (int x = 0; x < client.Width(); ++x) {
            const COLORREF pixel = canvas.Pixel(x, y);
            ink.grey += uitest::ColorNear(pixel, grey, 8) ? 1 : 0;
            ink.black += uitest::ColorNear(pixel, RGB(0, 0, 0), 40) ? 1 : 0;
        }
    }
    return ink;
}

TEST_F(HelpComboTest, PromptShowsWhileTheBoxIsEmpty)
{
    CDARAHelpComboBoxButton* help = bar->FindHelpComboButton();
    CEdit* edit = help->GetEditCtrl();
    ASSERT_TRUE(edit && edit->GetSafeHwnd());
    frame->SetFocus();
    const Ink prompt = FieldInk(*edit);
    EXPECT_GT(prompt.grey, 20);
    EXPECT_EQ(prompt.black, 0);
    edit->SetWindowText(L"how");
    const Ink typed = FieldInk(*edit);
    EXPECT_GT(typed.black, 5);
    EXPECT_LT(typed.grey * 4, prompt.grey);
    edit->SetWindowText(L"");
    EXPECT_EQ(FieldInk(*edit).grey, prompt.grey);
}

TEST(HelpComboButton, CopyKeepsThePromptAndTheBoxIsNotCustomizable)
{
    CDARAHelpComboBoxButton source(kHelpId, -1, CBS_DROPDOWN, 90, L"Ask me");
    CDARAHelpComboBoxButton copy;
    EXPECT_EQ(copy.m_nID, 0u);
    EXPECT_TRUE(copy.GetPrompt().IsEmpty());
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetPrompt(), L"Ask me");
    EXPECT_EQ(copy.m_iWidth, 90);
    EXPECT_FALSE(copy.IsCustomizable());
    // A plain combo button has no prompt to give.
    CDARAToolbarComboBoxButton plain(kHelpId, -1, CBS_DROPDOWN, 90);
    copy.CopyFrom(plain);
    EXPECT_EQ(copy.GetPrompt(), L"Ask me");
    EXPECT_TRUE(plain.GetPrompt().IsEmpty());
}

TEST_F(HelpComboTest, SavedStateKeepsThePrompt)
{
    const std::wstring key = uitest::ProcessKey(L"SOFTWARE\\GwHelpComboTests");
    const std::wstring profile = key + L"\\";
    const LPCWSTR kProfile = profile.c_str();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    ASSERT_TRUE(bar->SaveState(kProfile, 1));
    bar->RemoveAllButtons();
    ASSERT_EQ(bar->FindHelpComboButton(), nullptr);
    ASSERT_TRUE(bar->LoadState(kProfile, 1));
    CDARAHelpComboBoxButton* help = bar->FindHelpComboButton();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetPrompt(), kPrompt);
    EXPECT_EQ(help->m_nID, kHelpId);
    EXPECT_EQ(bar->ButtonToIndex(help), bar->GetCount() - 1);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
}

}  // namespace
