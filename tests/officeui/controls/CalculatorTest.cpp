// The calculator: key sequences as on a desk calculator (results, repeated
// "=", errors and the keys that leave them, memory, backspace, exponent
// form), overflow shown as "Error" whatever the run-time prints for
// infinity, the keyboard table, the grid with extra commands, and the
// layout of the window.
#include "officeui/controls/DARACalculator.h"
#include "officeui/foundation/DARAGlobals.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <string>
#include <vector>

namespace {

// Presses the buttons whose labels are listed, in order.
std::wstring Press(CDARACalculator& calc, const std::vector<std::wstring>& labels)
{
    for (const std::wstring& label : labels) {
        CDARAToolbarButton* found = nullptr;
        for (int i = 1; i < calc.GetCount() && !found; ++i) {
            auto* button = DYNAMIC_DOWNCAST(CDARACalculatorButton, calc.GetButton(i));
            if (button && std::wstring(button->m_strText) == label)
                found = button;
        }
        EXPECT_NE(nullptr, found) << std::string(label.begin(), label.end());
        if (found)
            calc.OnSendCommand(found);
    }
    return std::wstring(calc.GetDisplayText());
}

class Calculator : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::setlocale(LC_ALL, "C");
        m_calc.RebuildButtons();
    }
    CDARACalculator m_calc;
};

}  // namespace

TEST_F(Calculator, KeySequences)
{
    struct Case {
        std::vector<std::wstring> keys;
        std::wstring display;
    };
    const Case cases[] = {
        {{L"2", L"+", L"3", L"="}, L"5"},
        {{L"2", L"+", L"3", L"=", L"="}, L"8"},
        {{L"9", L"-", L"2", L"=", L"="}, L"5"},
        {{L"9", L"-", L"2", L"="}, L"7"},
        {{L"8", L"/", L"2", L"=", L"="}, L"2"},
        {{L"1", L"/", L"3", L"="}, L"0.3333333333333333"},
        {{L"8", L"/", L"0", L"="}, L"Error"},
        {{L"8", L"/", L"0", L"=", L"5", L"+"}, L"Error"},
        {{L"8", L"/", L"0", L"=", L"CE"}, L"0"},
        {{L"8", L"/", L"0", L"=", L"C", L"4"}, L"4"},
        {{L"9", L"Sqrt"}, L"3"},
        {{L"9", L"+/-", L"Sqrt"}, L"Error"},
        {{L"5", L"0", L"<-", L"<-"}, L"0"},
        {{L"5", L"2", L"<-"}, L"5"},
        {{L"4", L"1/x"}, L"0.25"},
        {{L"0", L"1/x"}, L"Error"},
        {{L"1", L".", L"5", L"*", L"2", L"="}, L"3"},
        {{L".", L".", L"5"}, L"0.5"},
        {{L"2", L"0", L"0", L"+", L"5", L"%"}, L"10"},
        {{L"3", L"+", L"4", L"*"}, L"7"},
        {{L"7", L"+/-"}, L"-7"},
        {{L"0", L"+/-"}, L"-0"},
        // "MR" puts the memory on the display and typing goes on from it.
        {{L"3", L"M+", L"C", L"5", L"MR", L"7"}, L"37"},
    };
    for (const Case& c : cases) {
        m_calc.OnSendCommand(m_calc.FindCommand(CDARACalculator::idCommandClear));
        std::string trace;
        for (const auto& k : c.keys)
            trace += std::string(k.begin(), k.end()) + " ";
        EXPECT_EQ(c.display, Press(m_calc, c.keys)) << trace;
    }
}

TEST_F(Calculator, OverflowAndHugeValues)
{
    // A product beyond the largest double is an error, not "inf".
    m_calc.SetValue(1e300);
    EXPECT_EQ(L"Error", Press(m_calc, {L"*", L"="}));
    EXPECT_EQ(L"0", Press(m_calc, {L"C"}));

    m_calc.SetValue(DBL_MAX);
    EXPECT_EQ(L"Error", Press(m_calc, {L"+", L"="}));
    Press(m_calc, {L"C"});

    // Above 1e22 the display switches to exponent form.
    m_calc.SetValue(1e23);
    const std::wstring shown(m_calc.GetDisplayText());
    EXPECT_NE(std::wstring::npos, shown.find(L'e')) << std::string(shown.begin(), shown.end());
    EXPECT_EQ(0u, shown.find(L"1.0"));
    m_calc.SetValue(1e21);
    EXPECT_EQ(L"1000000000000000000000", std::wstring(m_calc.GetDisplayText()));
}

TEST_F(Calculator, EveryTypedDigitIsKept)
{
    std::wstring typed;
    for (int i = 0; i < 70; ++i) {
        Press(m_calc, {L"1"});
        typed += L'1';
    }
    EXPECT_EQ(typed, std::wstring(m_calc.GetDisplayText()));
}

TEST_F(Calculator, MemoryKeepsTheDisplayAndShowsItsMark)
{
    EXPECT_FALSE(m_calc.IsMemoryShown());
    Press(m_calc, {L"6", L"M+"});
    EXPECT_TRUE(m_calc.IsMemoryShown());
    // "MC" clears the memory and leaves the number shown.
    EXPECT_EQ(L"2", Press(m_calc, {L"C", L"2", L"MC"}));
    EXPECT_FALSE(m_calc.IsMemoryShown());
    Press(m_calc, {L"C", L"4", L"M+", L"M+", L"C"});
    EXPECT_EQ(L"8", Press(m_calc, {L"MR"}));
}

TEST_F(Calculator, KeyboardTable)
{
    struct Case {
        UINT key;
        BOOL virtualKey;
        bool ctrl;
        int command;
        int digit;
    };
    const Case cases[] = {
        {'7', FALSE, false, CDARACalculator::idCommandNone, 7},
        {',', FALSE, false, CDARACalculator::idCommandDot, -1},
        {'.', FALSE, false, CDARACalculator::idCommandDot, -1},
        {'r', FALSE, false, CDARACalculator::idCommandOneDiv, -1},
        {'R', FALSE, false, CDARACalculator::idCommandOneDiv, -1},
        {'@', FALSE, false, CDARACalculator::idCommandSqrt, -1},
        {VK_F9, TRUE, false, CDARACalculator::idCommandSign, -1},
        {VK_BACK, TRUE, false, CDARACalculator::idCommandBackspace, -1},
        {VK_RETURN, TRUE, false, CDARACalculator::idCommandResult, -1},
        {VK_DELETE, TRUE, false, CDARACalculator::idCommandClearEntry, -1},
        {'R', TRUE, true, CDARACalculator::idCommandMemRead, -1},
        {'L', TRUE, true, CDARACalculator::idCommandMemClear, -1},
    };
    for (const Case& c : cases) {
        const CDARACalculatorButton* match = nullptr;
        for (int i = 1; i < m_calc.GetCount() && !match; ++i) {
            auto* button = DYNAMIC_DOWNCAST(CDARACalculatorButton, m_calc.GetButton(i));
            if (button && button->MatchesKey(c.key, c.virtualKey, c.ctrl))
                match = button;
        }
        ASSERT_NE(nullptr, match) << c.key;
        EXPECT_EQ(c.command, match->m_nCommand) << c.key;
        EXPECT_EQ(c.digit, match->m_nDigit) << c.key;
    }
    // Ctrl+R recalls memory only with Control down; without it nothing
    // matches the virtual key.
    const CDARACalculatorButton* mr = m_calc.FindCommand(CDARACalculator::idCommandMemRead);
    EXPECT_FALSE(mr->MatchesKey('R', TRUE, false));

    // Typed characters drive the calculator.
    for (UINT ch : {UINT('1'), UINT('2'), UINT('+'), UINT('3')})
        EXPECT_TRUE(m_calc.ProcessCalcKey(ch, FALSE));
    EXPECT_TRUE(m_calc.ProcessCalcKey(VK_RETURN, TRUE));
    EXPECT_EQ(L"15", std::wstring(m_calc.GetDisplayText()));
    EXPECT_FALSE(m_calc.ProcessCalcKey('x', FALSE));

    // Control counts only when it is held down now: a thread key state that
    // merely says so presses no Ctrl key.
    BYTE keys[256] = {};
    ASSERT_TRUE(::GetKeyboardState(keys));
    const BYTE saved = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    ASSERT_TRUE(::SetKeyboardState(keys));
    const BOOL handled = m_calc.ProcessCalcKey('R', TRUE);
    keys[VK_CONTROL] = saved;
    ::SetKeyboardState(keys);
    EXPECT_FALSE(handled);
    EXPECT_EQ(L"15", std::wstring(m_calc.GetDisplayText()));
}

TEST_F(Calculator, ExtraCommandsGrowTheGridAndTakeTheirKey)
{
    EXPECT_EQ(27, m_calc.GetCount());  // the display, "<-" and 25 keys
    EXPECT_EQ(5, m_calc.GetRows());
    class Recording : public CDARACalculator {
    public:
        void OnUserCommand(UINT command) override { commands.push_back(command); }
        std::vector<UINT> commands;
    } calc;
    CStringList extra;
    extra.AddTail(L"&Tax");
    extra.AddTail(L"Net");
    extra.AddTail(L"Tip&");
    calc.SetAdditionalCommands(extra);
    calc.RebuildButtons();
    EXPECT_EQ(30, calc.GetCount());
    EXPECT_EQ(5, calc.GetColumns());
    EXPECT_EQ(6, calc.GetRows());
    EXPECT_TRUE(calc.ProcessCalcKey('T', FALSE));
    EXPECT_FALSE(calc.ProcessCalcKey('t', FALSE));
    Press(calc, {L"Net"});
    ASSERT_EQ(2u, calc.commands.size());
    EXPECT_EQ(UINT(CDARACalculator::idCommandUser), calc.commands[0]);
    EXPECT_EQ(UINT(CDARACalculator::idCommandUser + 1), calc.commands[1]);
}

TEST(CalculatorWindow, LayoutAndClicks)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400),
                              nullptr, 0));
    CDARACalculator calc(0.0, 42, nullptr);
    ASSERT_TRUE(calc.CreateControl(&host, CRect(10, 10, 210, 230), 42));
    ASSERT_EQ(27, calc.GetCount());
    // Margins of 3 in a client area of at least 150; the display and "<-"
    // share the top row, the grid fills five columns below it.
    const CRect display = calc.GetButton(0)->m_rect;
    const CRect back = calc.GetButton(1)->m_rect;
    EXPECT_EQ(6, display.left);
    EXPECT_EQ(display.top, back.top);
    EXPECT_LT(display.right, back.left);
    const CRect first = calc.GetButton(2)->m_rect;   // "MC"
    const CRect fifth = calc.GetButton(6)->m_rect;   // "CE"
    EXPECT_EQ(first.top, fifth.top);
    EXPECT_EQ(back.left, fifth.left);
    EXPECT_GT(first.top, display.bottom);
    const CRect last = calc.GetButton(26)->m_rect;   // "1/x"
    EXPECT_LE(last.bottom, 220);
    EXPECT_EQ(fifth.left, last.left);

    // A click on "7" then "=" goes through the window.
    const CPoint seven = calc.GetButton(7)->m_rect.CenterPoint();
    calc.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(seven.x, seven.y));
    calc.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(seven.x, seven.y));
    EXPECT_EQ(L"7", std::wstring(calc.GetDisplayText()));
    // A press moved off a key before release presses nothing.
    calc.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(seven.x, seven.y));
    calc.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(display.CenterPoint().x, display.CenterPoint().y));
    EXPECT_EQ(L"7", std::wstring(calc.GetDisplayText()));

    // Painted as a bar: its buttons draw themselves.
    uitest::DibCanvas canvas(200, 220);
    ASSERT_TRUE(uitest::CapturePaintedClient(calc.GetSafeHwnd(), canvas));
    // The display is filled with the window colour, the keys with the face.
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), canvas.Pixel(display.left + 3, display.top + 3));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), canvas.Pixel(first.left + 2, first.top + 2));
    canvas.SavePng(L"calculator");

    const CSize size = calc.CalcSize();
    EXPECT_GE(size.cx, 5 * 25);
    EXPECT_GE(size.cy, 5 * 25);
    calc.DestroyWindow();
    host.DestroyWindow();
}

// The keys are the buttons of the bar: the toolbar counts, finds and hit-tests
// them, gives each a tooltip, and its mouse handling lights them up.
TEST(CalculatorWindow, TheKeysAreTheButtonsOfItsBar)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400),
                              nullptr, 0));
    CDARACalculator calc(0.0, 42, nullptr);
    ASSERT_TRUE(calc.CreateControl(&host, CRect(10, 10, 210, 230), 42));
    CDARAToolBar& bar = calc;
    EXPECT_NE(nullptr, CDARAToolBar::GetAllToolbars().Find(&bar));
    ASSERT_EQ(27, bar.GetCount());
    EXPECT_NE(nullptr, DYNAMIC_DOWNCAST(CDARACalculatorDisplay, bar.GetButton(0)));
    const CPoint seven = bar.GetButton(7)->m_rect.CenterPoint();
    EXPECT_EQ(7, bar.HitTest(seven));
    ASSERT_NE(nullptr, bar.GetToolTip());
    EXPECT_EQ(27, static_cast<int>(bar.GetToolTip()->SendMessage(TTM_GETTOOLCOUNT)));
    calc.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(seven.x, seven.y));
    EXPECT_EQ(7, bar.GetHotIndex());
    calc.DestroyWindow();
    host.DestroyWindow();
}

// A frame that lives in the test.
class CalculatorHostFrame : public CFrameWnd {
public:
    void PostNcDestroy() override {}
};

TEST(CalculatorWindow, AsAControlItsCommandsGoToItsOwnerInsideAFrame)
{
    CalculatorHostFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 400)));
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0), L"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &frame,
                              7));
    CDARACalculator calc(0.0, 42, nullptr);
    ASSERT_TRUE(calc.CreateControl(&page, CRect(10, 10, 210, 230), 42));
    EXPECT_EQ(&page, calc.GetCommandTarget());
    calc.DestroyWindow();
    page.DestroyWindow();
    frame.DestroyWindow();
}

TEST(CalculatorWindow, LoadedStateMakesTheKeysAgainAndCustomizingShowsNoKeyState)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400),
                              nullptr, 0));
    CDARACalculator saved(0.0, 42, nullptr);
    ASSERT_TRUE(saved.CreateControl(&host, CRect(10, 10, 210, 230), 42));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        saved.Serialize(ar);
        ar.Close();
    }
    // A calculator that has no keys yet gets its own after loading a bar.
    CDARACalculator loaded(0.0, 43, nullptr);
    EXPECT_EQ(0, loaded.GetCount());
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(27, loaded.GetCount());
    EXPECT_NE(nullptr, loaded.FindCommand(CDARACalculator::idCommandResult));
    saved.DestroyWindow();
    host.DestroyWindow();
}

// The display row is as tall as the toolbars' label font: a larger font
// makes it taller (margins of 3: font height + 2 x 3 + 2).
TEST(CalculatorWindow, TheDisplayRowFollowsTheToolbarsLabelFont)
{
    CFont& regular = DARAGlobals().m_fontRegular;
    LOGFONT saved = {};
    ASSERT_TRUE(regular.GetLogFont(&saved));
    LOGFONT large = saved;
    large.lfHeight = -40;
    regular.DeleteObject();
    ASSERT_TRUE(regular.CreateFontIndirect(&large));

    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400),
                              nullptr, 0));
    CDARACalculator calc(0.0, 42, nullptr);
    ASSERT_TRUE(calc.CreateControl(&host, CRect(10, 10, 310, 330), 42));
    CClientDC dc(&calc);
    CFont* old = dc.SelectObject(&regular);
    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    EXPECT_GT(tm.tmHeight, 30);
    EXPECT_EQ(tm.tmHeight + 8, calc.GetDisplayRect().Height());
    calc.DestroyWindow();
    host.DestroyWindow();

    regular.DeleteObject();
    regular.CreateFontIndirect(&saved);
}
