// The ribbon worked by real keys and clicks (SendInput needs Xvfb): the edit
// box's Enter, Escape and spin buttons, and a popup locked open that a click
// elsewhere leaves open.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/ribbon/DARARibbonCaptionButtons.h"
#include "officeui/ribbon/DARARibbonMainPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/ribbon/DARARibbonKeyTip.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"

#include <functional>
#include <string>
#include <vector>

using ribbontest::PumpWithPreTranslate;
using ribbontest::Settle;
using ribbontest::RibbonFrameTest;

namespace {

// A frame that records each command with the edit box's text as it arrives.
class TextRecordingFrame : public ribbontest::RecordingFrame {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (m_pEdit && LOWORD(wParam) == m_pEdit->GetID())
            m_texts.push_back(std::wstring(m_pEdit->GetEditText()));
        return RecordingFrame::OnCommand(wParam, lParam);
    }
    CDARARibbonEdit* m_pEdit = nullptr;
    std::vector<std::wstring> m_texts;
};

class RibbonInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!uitest::RealInputAvailable())
            GTEST_SKIP() << "no display: real input needs Xvfb";
        frame = new TextRecordingFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"ribbon input", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  CRect(20, 20, 660, 420)));
        frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        bar = new CDARARibbonBar(FALSE);
        ASSERT_TRUE(bar->Create(frame));
        CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
        CDARARibbonPanel* panel = home->AddPanel(L"Font");
        edit = new CDARARibbonEdit(3001, 60, L"Size");
        edit->EnableSpinButtons(1, 72);
        edit->SetEditText(L"10");
        panel->Add(edit);
        menuButton = new CDARARibbonButton(3002, L"More");
        menuButton->m_bIsDefaultCommand = FALSE;  // a click anywhere opens its menu
        menuButton->AddSubItem(new CDARARibbonButton(3003, L"First"));
        menuButton->AddSubItem(new CDARARibbonButton(3004, L"Second"));
        panel->Add(menuButton);
        frame->m_pEdit = edit;
        frame->ShowWindow(SW_SHOW);
        frame->SetForegroundWindow();
        frame->RecalcLayout();
        ASSERT_TRUE(PumpWithPreTranslate([&] { return ::GetForegroundWindow() == frame->GetSafeHwnd(); }));
    }
    void TearDown() override
    {
        if (CWnd* popup = CDARAFrameImpl::GetActivePopupMenu())
            popup->DestroyWindow();
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        delete bar;
        Settle();
    }
    POINT ScreenCentre(CWnd* wnd)
    {
        CRect rect;
        wnd->GetWindowRect(&rect);
        return rect.CenterPoint();
    }
    // Clicks into the box and waits for it to take the focus.
    void ClickIntoTheBox()
    {
        uitest::SendMouseClick(ScreenCentre(edit->GetEditCtrl()));
        ASSERT_TRUE(PumpWithPreTranslate([&] { return edit->HasFocus() != FALSE; }));
    }
    // The keyboard goes to the frame (a click of the real pointer gives it
    // the display's focus).
    void ClickBelowTheRibbon()
    {
        CRect ribbon;
        bar->GetWindowRect(&ribbon);
        uitest::SendMouseClick(CPoint(ribbon.CenterPoint().x, ribbon.bottom + 60));
        Settle();
    }
    static void SendKeys(std::initializer_list<std::pair<WORD, bool>> keys)
    {
        std::vector<INPUT> inputs;
        for (const auto& [vk, up] : keys) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = vk;
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        }
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }
    void Type(const wchar_t* text)
    {
        edit->GetEditCtrl()->SetSel(0, -1);
        uitest::SendText(text);
        ASSERT_TRUE(PumpWithPreTranslate([&] {
            CString now;
            edit->GetEditCtrl()->GetWindowText(now);
            return now == text;
        }));
    }

    TextRecordingFrame* frame = nullptr;
    CDARARibbonBar* bar = nullptr;
    CDARARibbonEdit* edit = nullptr;
    CDARARibbonButton* menuButton = nullptr;
};

}  // namespace

TEST_F(RibbonInputTest, EditBoxKeysAndSpinButtonsSendTheirTextOnce)
{
    const struct {
        const char* name;
        const wchar_t* typed;
        UINT key;                  // 0: the spin's up arrow is clicked instead
        const wchar_t* sent;       // the text the command arrives with
        const wchar_t* shownAfter; // the box's text afterwards
    } cases[] = {
        // Enter sends the typed text once, also when the box loses the focus.
        {"enter", L"14", VK_RETURN, L"14", L"14"},
        // Escape restores the text editing began with; leaving the box
        // then sends that text.
        {"escape", L"99", VK_ESCAPE, L"14", L"14"},
        // A spin step sends once; the stepped value reaches the box (and
        // the element) before the command is handled.
        {"spin", nullptr, 0, L"15", L"15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->m_commands.clear();
        frame->m_texts.clear();
        if (c.key) {
            ClickIntoTheBox();
            Type(c.typed);
            uitest::SendKeyPress(c.key);
            ASSERT_TRUE(PumpWithPreTranslate([&] { return !edit->HasFocus(); }));
        } else {
            CRect spin;
            edit->GetSpinCtrl()->GetWindowRect(&spin);
            uitest::SendMouseClick(CPoint(spin.CenterPoint().x, spin.top + spin.Height() / 4));
            ASSERT_TRUE(PumpWithPreTranslate([&] { return !frame->m_commands.empty(); }));
        }
        Settle();
        EXPECT_EQ(std::vector<UINT>{3001}, frame->m_commands);
        ASSERT_EQ(1u, frame->m_texts.size());
        EXPECT_EQ(std::wstring(c.sent), frame->m_texts[0]) << "at the command";
        CString shown;
        edit->GetEditCtrl()->GetWindowText(shown);
        EXPECT_STREQ(c.shownAfter, shown.GetString());
    }
}

TEST_F(RibbonInputTest, APopupLockedOpenStaysOpenOnAClickElsewhere)
{
    const POINT elsewhere = {frame->GetSafeHwnd() ? ScreenCentre(frame).x : 0, ScreenCentre(frame).y + 120};
    for (int lock : {1, 0}) {
        SCOPED_TRACE(lock ? "locked" : "not locked");
        CPoint at(menuButton->m_rect.CenterPoint());
        bar->ClientToScreen(&at);
        uitest::SendMouseClick(at);
        ASSERT_TRUE(PumpWithPreTranslate([&] { return menuButton->GetPopupMenu() != nullptr; }));
        CDARAPopupMenu* popup = menuButton->GetPopupMenu();
        const HWND popupWnd = popup->GetSafeHwnd();
        popup->GetMenuBar()->SetLockedOpen(lock);
        EXPECT_EQ(lock, popup->IsLockedOpen());
        uitest::SendMouseClick(elsewhere);
        Settle();
        if (lock) {
            ASSERT_TRUE(::IsWindow(popupWnd) && ::IsWindowVisible(popupWnd));
            // Asked by the element as well, it stays.
            menuButton->ClosePopupMenu();
            Settle();
            ASSERT_TRUE(::IsWindow(popupWnd));
            ASSERT_EQ(popup, menuButton->GetPopupMenu());
            popup->GetMenuBar()->SetLockedOpen(0);
            menuButton->ClosePopupMenu();
            ASSERT_TRUE(PumpWithPreTranslate([&] { return !::IsWindow(popupWnd); }));
        } else {
            ASSERT_TRUE(PumpWithPreTranslate([&] { return !::IsWindow(popupWnd); }));
        }
        EXPECT_EQ(nullptr, menuButton->GetPopupMenu());
    }
}

TEST_F(RibbonInputTest, ShiftF10AndTheAppsKeyInAPopupOpenTheContextMenuOfTheMarkedItem)
{
    ribbontest::ChoosingManager manager;
    CPoint at(menuButton->m_rect.CenterPoint());
    bar->ClientToScreen(&at);
    uitest::SendMouseClick(at);
    ASSERT_TRUE(PumpWithPreTranslate([&] { return menuButton->GetPopupMenu() != nullptr; }));
    auto* popup = DYNAMIC_DOWNCAST(CDARARibbonPanelMenu, menuButton->GetPopupMenu());
    ASSERT_TRUE(popup);
    CDARARibbonPanelMenuBar* menuBar = popup->GetRibbonMenuBar();
    CDARARibbonPanel* panel = menuBar->GetPanel();
    ASSERT_TRUE(panel);
    uitest::SendKeyPress(VK_DOWN);
    ASSERT_TRUE(PumpWithPreTranslate([&] { return panel->GetHighlighted() != nullptr; }));
    CDARABaseRibbonElement* marked = panel->GetFocused() ? panel->GetFocused() : panel->GetHighlighted();
    CPoint corner = marked->m_rect.TopLeft();
    menuBar->ClientToScreen(&corner);
    const struct {
        const char* name;
        UINT key;
        bool shift;
    } cases[] = {{"shift+F10", VK_F10, true}, {"apps", VK_APPS, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int calls = manager.m_calls;
        uitest::SendKeyPress(c.key, false, c.shift);
        ASSERT_TRUE(PumpWithPreTranslate([&] { return manager.m_calls > calls; }));
        EXPECT_EQ(corner, manager.m_at);
        EXPECT_EQ(menuBar, manager.m_owner);
        EXPECT_FALSE(manager.m_items.empty());
        Settle();
        EXPECT_EQ(popup, menuButton->GetPopupMenu());  // nothing chosen: the popup stays
    }
}

// The real pointer rests on an item of a popup until its tip shows, then moves on to the
// next item: the first item's tip goes, and never stands over the second.
TEST_F(RibbonInputTest, AnItemsTipGoesWhenThePointerMovesToTheNext)
{
    for (int i = 0; i < menuButton->GetSubItemCount(); ++i)
        menuButton->m_arSubItems[i]->SetToolTipText(i == 0 ? L"First tip" : L"Second tip");
    CPoint at(menuButton->m_rect.CenterPoint());
    bar->ClientToScreen(&at);
    uitest::SendMouseClick(at);
    ASSERT_TRUE(PumpWithPreTranslate([&] { return menuButton->GetPopupMenu() != nullptr; }));
    auto* popup = DYNAMIC_DOWNCAST(CDARARibbonPanelMenu, menuButton->GetPopupMenu());
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CDARABaseRibbonElement* first = menuBar.FindByOrigin(menuButton->m_arSubItems[0]);
    CDARABaseRibbonElement* second = menuBar.FindByOrigin(menuButton->m_arSubItems[1]);
    ASSERT_TRUE(first && second);
    CToolTipCtrl* tip = menuBar.GetToolTip();
    ASSERT_TRUE(tip && tip->GetSafeHwnd());
    auto pointAt = [&](CDARABaseRibbonElement* element, int dx = 0) {
        CPoint screen = element->m_rect.CenterPoint() + CPoint(dx, 0);
        menuBar.ClientToScreen(&screen);
        INPUT move = {};
        move.type = INPUT_MOUSE;
        move.mi.dx = screen.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
        move.mi.dy = screen.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &move, sizeof(move));
    };
    auto shown = [&] {
        if (!tip->IsWindowVisible())
            return CString();
        CString text;
        tip->GetWindowText(text);
        return text;
    };
    pointAt(first);
    ASSERT_TRUE(PumpWithPreTranslate([&] { return first->IsHighlighted() != FALSE; }));
    ASSERT_TRUE(PumpWithPreTranslate([&] { return !shown().IsEmpty(); })) << "no tip over the first item";
    EXPECT_STREQ(L"First tip", shown().GetString());
    pointAt(second);
    ASSERT_TRUE(PumpWithPreTranslate([&] { return second->IsHighlighted() != FALSE; }));
    EXPECT_STRNE(L"First tip", shown().GetString()) << "the first item's tip stands over the second";
    // Moving on over it, the second item's own tip shows.
    pointAt(second, 2);
    EXPECT_TRUE(PumpWithPreTranslate([&] { return shown() == L"Second tip"; })) << shown().GetString();
    popup->CloseMenu();
}

// Ctrl+F1 in the frame folds the ribbon down to its tabs, and again brings
// the panels back.
TEST_F(RibbonInputTest, CtrlF1FoldsTheRibbonAndBringsItBack)
{
    auto height = [&] {
        CRect rect;
        bar->GetWindowRect(&rect);
        return rect.Height();
    };
    const int open = height();
    ASSERT_GT(open, 0);
    ClickBelowTheRibbon();
    // Ctrl stays down until the frame has had the F1.
    auto ctrlF1 = [&](const std::function<bool()>& done) {
        SendKeys({{VK_CONTROL, false}, {VK_F1, false}, {VK_F1, true}});
        const bool seen = PumpWithPreTranslate(done);
        SendKeys({{VK_CONTROL, true}});
        Settle();
        return seen;
    };
    ASSERT_TRUE(ctrlF1([&] { return height() < open; })) << "still " << height();
    EXPECT_TRUE(bar->IsWindowVisible());
    ASSERT_TRUE(ctrlF1([&] { return height() == open; })) << "now " << height();
}

// A click outside the ribbon ends its keyboard navigation: the key tips go.
TEST_F(RibbonInputTest, AClickOutsideTheRibbonTakesItsKeyTipsAway)
{
    auto shownTips = [&] {
        int shown = 0;
        const CDARARibbonKeyTipArray& tips = bar->GetKeyTips();
        for (INT_PTR i = 0; i < tips.GetSize(); ++i)
            if (tips[i] && tips[i]->GetSafeHwnd() && tips[i]->IsWindowVisible())
                ++shown;
        return shown;
    };
    bar->GetCategory(0)->SetKeys(L"H");
    bar->ShowKeyTips();
    ASSERT_TRUE(PumpWithPreTranslate([&] { return shownTips() > 0; }));
    CRect ribbon;
    bar->GetWindowRect(&ribbon);
    uitest::SendMouseClick(CPoint(ribbon.CenterPoint().x, ribbon.bottom + 60));
    ASSERT_TRUE(PumpWithPreTranslate([&] { return shownTips() == 0; })) << shownTips() << " tips still shown";
}

namespace {

// Two presses and releases at one spot, close enough for the system to make
// the second one a double click.
void SendMouseDoubleClick(POINT screen)
{
    ::SetCursorPos(screen.x, screen.y);
    INPUT input[4] = {};
    for (int i = 0; i < 4; ++i) {
        input[i].type = INPUT_MOUSE;
        input[i].mi.dwFlags = i % 2 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
    }
    ::SendInput(4, input, sizeof(INPUT));
}

}  // namespace

// A double click on the active tab folds the ribbon down to its tabs; the
// same double click on the folded ribbon brings the panels back, though its
// first click has dropped the tab's popup down.
TEST_F(RibbonInputTest, ADoubleClickOnTheActiveTabFoldsTheRibbonAndBringsItBack)
{
    auto height = [&] {
        CRect rect;
        bar->GetWindowRect(&rect);
        return rect.Height();
    };
    CDARARibbonCategory* home = bar->GetCategory(0);
    const int open = height();
    ASSERT_GT(open, 0);
    // The click that made the tab active is no part of a double click.
    ASSERT_TRUE(PumpWithPreTranslate(
        [&] {
            return home->m_nActivationTime < 0 ||
                   (clock() - home->m_nActivationTime) * 1000 / CLOCKS_PER_SEC > (long)::GetDoubleClickTime() + 100;
        },
        10000));
    CPoint tab = home->GetTabRect().CenterPoint();
    bar->ClientToScreen(&tab);
    SendMouseDoubleClick(tab);
    ASSERT_TRUE(PumpWithPreTranslate([&] { return height() < open && bar->IsMinimized(); })) << "still " << height();
    // Away from the tab, so that the next presses are a double click of their own.
    ClickBelowTheRibbon();
    ASSERT_EQ(nullptr, CDARAFrameImpl::GetActivePopupMenu());
    SendMouseDoubleClick(tab);
    ASSERT_TRUE(PumpWithPreTranslate([&] { return height() == open && !bar->IsMinimized(); }))
        << "now " << height() << (bar->IsMinimized() ? ", minimised" : "");
    Settle();
    EXPECT_EQ(nullptr, CDARAFrameImpl::GetActivePopupMenu()) << "the tab's popup stays open";
    EXPECT_TRUE(home->IsActive());
}


// The application menu opens on the press and stays open after the release
// that ends the same click, wherever on the button it was clicked; a second
// click on the button closes it.
TEST_F(RibbonInputTest, AClickOnTheApplicationButtonOpensItsMenuAndASecondClickClosesIt)
{
    CDARARibbonMainButton* button = ribbontest::AddApplicationButton(*bar);
    CDARARibbonMainPanel* main = bar->AddMainCategory(L"File", 0, 0);
    ASSERT_NE(nullptr, main);
    main->Add(new CDARARibbonButton(3101, L"&New"));
    main->Add(new CDARARibbonButton(3102, L"&Open"));
    frame->RecalcLayout();
    bar->RedrawWindow();
    ASSERT_FALSE(button->m_rect.IsRectEmpty());
    const CRect rect = button->m_rect;
    const struct {
        const char* where;
        CPoint at;
    } spots[] = {{"upper half", CPoint(rect.CenterPoint().x, rect.top + rect.Height() / 4)},
                 {"lower half", CPoint(rect.CenterPoint().x, rect.bottom - rect.Height() / 4)}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.where);
        CPoint at = spot.at;
        bar->ClientToScreen(&at);
        uitest::SendMouseClick(at);
        ASSERT_TRUE(PumpWithPreTranslate([&] { return CDARARibbonPanelMenu::GetActive() != nullptr; }));
        const HWND menu = CDARARibbonPanelMenu::GetActive()->GetSafeHwnd();
        Settle();
        EXPECT_TRUE(::IsWindow(menu) && ::IsWindowVisible(menu)) << "the release closed the menu";
        EXPECT_TRUE(button->IsDroppedDown());
        if (!::IsWindow(menu))
            continue;
        uitest::SendMouseClick(at);
        ASSERT_TRUE(PumpWithPreTranslate([&] { return !::IsWindow(menu); })) << "a second click left it open";
        Settle();
        EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
        EXPECT_FALSE(button->IsDroppedDown());
    }
}
