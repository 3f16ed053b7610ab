// The calculator popup of an edit in calculator mode, driven by messages:
// it opens below the edit on the edit's number (above it, kept on the work
// area, when there is no room below), keys and button clicks
// compute, "=" writes the result into the edit (with its notifications) and
// closes the popup, errors keep it open, Escape or a press outside leaves
// the text alone, extra commands reach the edit, and a torn-off calculator
// keeps number and memory.
#include "officeui/controls/DARACalculatorPopup.h"
#include "officeui/controls/DARAEdit.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

using controls_test::RecordingHost;

namespace {

constexpr UINT kEditId = 31;

// Records the extra commands the calculator hands to its edit.
class CalculatorEdit : public CDARAEdit {
public:
    void OnCalculatorCommand(CDARACalculator* pCalculator, UINT nCommand) override
    {
        m_commands.push_back(nCommand);
        m_lastCalculator = pCalculator;
    }
    std::vector<UINT> m_commands;
    CDARACalculator* m_lastCalculator = nullptr;
};

// Dispatches queued messages the way the program's loop does (the windows
// pre-translate first) until done() holds; false after three seconds (times the load scale).
bool PumpUntil(const std::function<bool()>& done)
{
    const DWORD start = ::GetTickCount(), limit = uitest::ScaledWait(3000);
    MSG msg;
    while (!done()) {
        if (::GetTickCount() - start > limit)
            return false;
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            continue;
        }
        if (msg.hwnd && CWnd::WalkPreTranslateTree(::GetAncestor(msg.hwnd, GA_ROOT), &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return true;
}

class CalculatorPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::setlocale(LC_ALL, "C");
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 210, 34),
                                  m_host.Wnd(), kEditId));
    }
    void TearDown() override
    {
        if (CWnd* popup = m_edit.GetCalculatorPopup(); popup && ::IsWindow(popup->GetSafeHwnd()))
            popup->DestroyWindow();
    }
    // The edit's popup on the text; null when none opened.
    CDARACalculatorPopup* Open(LPCWSTR text, const CStringList* extra = nullptr)
    {
        m_edit.ShowCalculatorButton(extra);
        m_edit.SetWindowText(text);
        m_edit.DoBrowse();
        m_popup = DYNAMIC_DOWNCAST(CDARACalculatorPopup, m_edit.GetCalculatorPopup());
        m_popupWnd = m_popup ? m_popup->GetSafeHwnd() : nullptr;
        return m_popup;
    }
    CDARACalculator& Calc() { return m_popup->GetCalculator(); }
    bool Closed()
    {
        return PumpUntil([&] { return !::IsWindow(m_popupWnd); }) && m_edit.GetCalculatorPopup() == nullptr;
    }
    void Char(CDARACalculator& calc, wchar_t ch) { calc.PostMessage(WM_CHAR, ch, 1); }
    void Key(CDARACalculator& calc, UINT vk) { calc.PostMessage(WM_KEYDOWN, vk, 1); }
    // Clicks the button with the label, as the mouse would.
    void Click(CDARACalculator& calc, LPCWSTR label)
    {
        for (int i = 1; i < calc.GetCount(); ++i) {
            auto* button = DYNAMIC_DOWNCAST(CDARACalculatorButton, calc.GetButton(i));
            if (button && button->m_strText == label) {
                const CPoint p = button->m_rect.CenterPoint();
                calc.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
                calc.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
                return;
            }
        }
        ADD_FAILURE() << "no button with label of " << wcslen(label) << " characters";
    }
    std::vector<WORD> EditNotifications()
    {
        std::vector<WORD> codes;
        for (const auto& m : m_host.Of(WM_COMMAND))
            if (LOWORD(m.wParam) == kEditId && (HIWORD(m.wParam) == EN_CHANGE || HIWORD(m.wParam) == EN_UPDATE))
                codes.push_back(HIWORD(m.wParam));
        return codes;
    }
    CString EditText()
    {
        CString text;
        m_edit.GetWindowText(text);
        return text;
    }

    RecordingHost m_host;
    CalculatorEdit m_edit;
    CDARACalculatorPopup* m_popup = nullptr;  // deletes itself with its window
    HWND m_popupWnd = nullptr;
};

}  // namespace

TEST_F(CalculatorPopup, OpensBelowTheEditOnItsNumberAroundTheCalculator)
{
    CDARACalculatorPopup* popup = Open(L"2,5");
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(::IsWindow(popup->GetSafeHwnd()));
    CDARACalculator& calc = popup->GetCalculator();
    EXPECT_EQ(&calc, popup->GetMenuBar());
    ASSERT_TRUE(calc.GetSafeHwnd());
    EXPECT_TRUE(calc.IsWindowVisible());
    EXPECT_EQ(popup, calc.GetParent());
    EXPECT_DOUBLE_EQ(2.5, calc.GetValue());
    EXPECT_EQ(L"2.5", std::wstring(calc.GetDisplayText()));

    CRect edit, window, bar;
    m_edit.GetWindowRect(&edit);
    popup->GetWindowRect(&window);
    calc.GetWindowRect(&bar);
    EXPECT_EQ(edit.left, window.left);
    EXPECT_EQ(edit.bottom, window.top);
    // The calculator fills the popup inside its border, at the size it asks for.
    const int b = popup->GetBorderSize();
    const CSize wanted = calc.CalcSize();
    EXPECT_EQ(wanted, bar.Size());
    EXPECT_EQ(window.left + b, bar.left);
    EXPECT_EQ(window.top + b, bar.top);
    EXPECT_GE(window.right, bar.right + b);
    EXPECT_FALSE(calc.GetDisplayRect().IsRectEmpty());
}

TEST_F(CalculatorPopup, StaysOnTheWorkAreaAboveTheEditWhenBelowIsTooLow)
{
    CRect edit;
    m_edit.GetWindowRect(&edit);
    const CRect saved = CDARAPopupMenu::s_rectWorkAreaOverride;
    // Too little room below the edit and at its right.
    const CRect work(0, edit.top - 400, edit.left + 100, edit.bottom + 40);
    CDARAPopupMenu::s_rectWorkAreaOverride = work;
    CDARACalculatorPopup* popup = Open(L"1");
    CDARAPopupMenu::s_rectWorkAreaOverride = saved;
    ASSERT_NE(nullptr, popup);
    CRect window;
    popup->GetWindowRect(&window);
    const int shadow = popup->GetShadowDepth();
    EXPECT_EQ(edit.top, window.bottom - shadow);
    EXPECT_EQ(work.right, window.right - shadow);
    EXPECT_EQ(DARA_POPUP_ABOVE, popup->GetDirection());
}

TEST_F(CalculatorPopup, TypedSumReachesTheEditAndClosesThePopup)
{
    ASSERT_NE(nullptr, Open(L"12"));
    CDARACalculator& calc = Calc();
    m_host.Log().clear();
    Char(calc, L'+');
    Char(calc, L'3');
    ASSERT_TRUE(PumpUntil([&] { return calc.GetDisplayText() == L"3"; }));
    Key(calc, VK_RETURN);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(L"15", std::wstring(EditText()));
    // After the edit's own, the library's change and update notifications.
    const std::vector<WORD> codes = EditNotifications();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ((std::vector<WORD>{EN_CHANGE, EN_UPDATE}), std::vector<WORD>(codes.end() - 2, codes.end()));
    EXPECT_EQ(m_edit.GetSafeHwnd(), ::GetFocus());
}

TEST_F(CalculatorPopup, ClickedButtonsComputeAndAnErrorKeepsThePopupOpen)
{
    ASSERT_NE(nullptr, Open(L""));
    CDARACalculator& calc = Calc();
    for (LPCWSTR label : {L"9", L"/", L"0", L"="})
        Click(calc, label);
    EXPECT_EQ(L"Error", std::wstring(calc.GetDisplayText()));
    uitest::PumpPending();
    EXPECT_TRUE(::IsWindow(m_popupWnd));
    EXPECT_EQ(L"", std::wstring(EditText()));
    // Only clearing leaves the error; then memory works as on a desk.
    Click(calc, L"5");
    EXPECT_EQ(L"Error", std::wstring(calc.GetDisplayText()));
    for (LPCWSTR label : {L"C", L"7", L"M+", L"C", L"2", L"*", L"MR", L"="})
        Click(calc, label);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(L"14", std::wstring(EditText()));
}

TEST_F(CalculatorPopup, EscapeClosesAndLeavesTheText)
{
    ASSERT_NE(nullptr, Open(L"42"));
    CDARACalculator& calc = Calc();
    m_host.Log().clear();
    Char(calc, L'7');
    Key(calc, VK_ESCAPE);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(L"42", std::wstring(EditText()));
    EXPECT_TRUE(EditNotifications().empty());
    EXPECT_EQ(m_edit.GetSafeHwnd(), ::GetFocus());
}

TEST_F(CalculatorPopup, PressOutsideClosesAndPressInsideComputes)
{
    ASSERT_NE(nullptr, Open(L"6"));
    CDARACalculator& calc = Calc();
    CRect window;
    calc.GetWindowRect(&window);
    // A press on a key, with the mouse over the calculator, is a key press.
    CDARAToolbarButton* two = calc.FindCommand(CDARACalculator::idCommandNone, 2);
    ASSERT_NE(nullptr, two);
    CPoint key = two->m_rect.CenterPoint();
    CPoint screen = key;
    calc.ClientToScreen(&screen);
    ASSERT_TRUE(::SetCursorPos(screen.x, screen.y));
    calc.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(key.x, key.y));
    calc.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(key.x, key.y));
    ASSERT_TRUE(PumpUntil([&] { return calc.GetDisplayText() == L"2"; }));
    EXPECT_TRUE(::IsWindow(m_popupWnd));
    // A press anywhere else closes the popup and leaves the edit alone.
    ASSERT_TRUE(::SetCursorPos(window.right + 40, window.bottom + 40));
    calc.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(window.Width() + 40, window.Height() + 40));
    ASSERT_TRUE(Closed());
    EXPECT_EQ(L"6", std::wstring(EditText()));
}

// A press is judged where it happened, not where the pointer is by the time
// it is read; a click on a key leaves the mouse with the popup.
TEST_F(CalculatorPopup, APressCountsWhereItHappenedAndAClickKeepsTheMouse)
{
    ASSERT_NE(nullptr, Open(L"6"));
    CDARACalculator& calc = Calc();
    CRect window;
    calc.GetWindowRect(&window);
    Click(calc, L"5");
    EXPECT_EQ(L"5", std::wstring(calc.GetDisplayText()));
    EXPECT_EQ(calc.GetSafeHwnd(), ::GetCapture());
    // A press on "2" while the pointer is already away from the popup.
    CDARAToolbarButton* two = calc.FindCommand(CDARACalculator::idCommandNone, 2);
    ASSERT_NE(nullptr, two);
    const CPoint key = two->m_rect.CenterPoint();
    ASSERT_TRUE(::SetCursorPos(window.right + 40, window.bottom + 40));
    calc.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(key.x, key.y));
    calc.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(key.x, key.y));
    ASSERT_TRUE(PumpUntil([&] { return calc.GetDisplayText() == L"52"; }));
    EXPECT_TRUE(::IsWindow(m_popupWnd));
    // A press outside while the pointer is back over the popup.
    ASSERT_TRUE(::SetCursorPos(window.CenterPoint().x, window.CenterPoint().y));
    calc.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(window.Width() + 40, window.Height() + 40));
    ASSERT_TRUE(Closed());
    EXPECT_EQ(L"6", std::wstring(EditText()));
}

TEST_F(CalculatorPopup, ExtraCommandsGoToTheEdit)
{
    CStringList extra;
    extra.AddTail(L"&Tax");
    extra.AddTail(L"Net");
    ASSERT_NE(nullptr, Open(L"100", &extra));
    CDARACalculator& calc = Calc();
    EXPECT_EQ(2, static_cast<int>(calc.GetAdditionalCommands().GetCount()));
    Click(calc, L"Net");
    Char(calc, L'T');
    ASSERT_TRUE(PumpUntil([&] { return m_edit.m_commands.size() == 2; }));
    EXPECT_EQ((std::vector<UINT>{101, 100}), m_edit.m_commands);
    EXPECT_EQ(&calc, m_edit.m_lastCalculator);
}

TEST_F(CalculatorPopup, SecondBrowseCloses)
{
    ASSERT_NE(nullptr, Open(L"1"));
    m_edit.DoBrowse();
    EXPECT_FALSE(::IsWindow(m_popupWnd));
    EXPECT_EQ(nullptr, m_edit.GetCalculatorPopup());
}

TEST_F(CalculatorPopup, TornOffCalculatorKeepsNumberAndMemory)
{
    ASSERT_NE(nullptr, Open(L"8"));
    CDARACalculator& calc = Calc();
    for (LPCWSTR label : {L"M+", L"+", L"1"})
        Click(calc, label);
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 300)));
    CDARAToolBar* bar = m_popup->CreateTearOffBar(&frame, 0xE900, L"Calculator");
    auto* torn = DYNAMIC_DOWNCAST(CDARACalculator, bar);
    ASSERT_NE(nullptr, torn);
    EXPECT_EQ(L"1", std::wstring(torn->GetDisplayText()));
    EXPECT_TRUE(torn->IsMemoryShown());
    EXPECT_DOUBLE_EQ(8.0, torn->m_dblMemValue);
    EXPECT_EQ(0xE900, torn->GetDlgCtrlID());
    CString title;
    torn->GetWindowText(title);
    EXPECT_EQ(L"Calculator", std::wstring(title));
    torn->DestroyWindow();
    delete torn;
    frame.DestroyWindow();
}

namespace {

// How often the toolbar list holds the bar, and how many child windows of
// its class the window has.
int Listed(CDARAToolBar* bar)
{
    int n = 0;
    for (POSITION pos = CDARAToolBar::GetAllToolbars().GetHeadPosition(); pos;)
        n += CDARAToolBar::GetAllToolbars().GetNext(pos) == bar;
    return n;
}

int ChildrenLike(CWnd& parent, CWnd& child)
{
    wchar_t className[64] = {};
    ::GetClassNameW(child.GetSafeHwnd(), className, 64);
    int n = 0;
    for (HWND h = ::GetWindow(parent.GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        wchar_t other[64] = {};
        ::GetClassNameW(h, other, 64);
        n += wcscmp(className, other) == 0;
    }
    return n;
}

}  // namespace

TEST_F(CalculatorPopup, AnimatedPopupShowsTheCalculatorWhenTheAnimationEndsAndMakesItOnce)
{
    const int saved = CDARAPopupMenu::GetAnimationType();
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_SLIDE);
    CDARACalculatorPopup* popup = Open(L"4");
    CDARAPopupMenu::SetAnimationType(saved);
    ASSERT_NE(nullptr, popup);
    CDARACalculator& calc = popup->GetCalculator();
    ASSERT_TRUE(calc.GetSafeHwnd());
    EXPECT_EQ(1, Listed(&calc));
    EXPECT_EQ(1, ChildrenLike(*popup, calc));
    EXPECT_EQ(1, calc.GetDlgCtrlID());
    EXPECT_FALSE(popup->IsAnimationDone());
    EXPECT_FALSE(calc.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(PumpUntil([&] { return popup->IsAnimationDone(); }));
    EXPECT_TRUE(calc.IsWindowVisible());
}
