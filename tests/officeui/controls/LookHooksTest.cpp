// What the controls hand the look: the calculator's keys with their states
// and its display, the calendar's colours, and a look that draws push
// buttons itself.
#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARACalculator.h"
#include "officeui/controls/DARACalendar.h"
#include "officeui/foundation/DARAVisualManager.h"

#include "ButtonDrawing.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A replacement look records what controls pass to its drawing hooks and paints areas in fixed
// colours that can be counted. The fixture installs it before it creates the host window, and each
// test then makes a control on that host, has it painted into a canvas, and checks the recorded
// values or the pixels. The calculator hook still calls the base to draw, while the display and
// push-button hooks fill the area themselves. TearDown destroys the host first and removes the
// look after it.
class HookedLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(HookedLook)
public:
    BOOL OnDrawCalculatorButton(CDC* pDC, CRect rect, CDARACalculatorButton* pButton, int nState, int nCommand) override
    {
        // Keyed by button, so a later painting overwrites the state from an earlier one.
        states[pButton] = nState;
        (void)nCommand;
        return CDARAVisualManager::OnDrawCalculatorButton(pDC, rect, pButton, nState, nCommand);
    }
    BOOL OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString& text, BOOL mem) override
    {
        displayText = text;
        displayMem = mem;
        pDC->FillSolidRect(&rect, RGB(10, 20, 30));
        return FALSE;  // nothing more drawn over it
    }
    // Sets five of the colours; other members keep whatever the caller put there.
    void GetCalendarColors(const CDARACalendar*, CDARACalendarColors& colors) override
    {
        colors.clrCaption = RGB(0, 128, 0);
        colors.clrCaptionText = RGB(255, 255, 255);
        colors.clrSelected = RGB(255, 200, 0);
        colors.clrSelectedText = RGB(0, 0, 0);
        colors.clrTodayBorder = RGB(255, 0, 0);
    }
    // Returning TRUE tells the button that its face has been drawn, and the caption colour goes
    // back through the reference.
    BOOL OnDrawPushButton(CDC* pDC, CRect rect, CDARAButton*, COLORREF& text) override
    {
        pDC->FillSolidRect(&rect, RGB(0, 90, 160));
        text = RGB(255, 255, 255);
        return TRUE;
    }
    std::map<CDARACalculatorButton*, int> states;
    CString displayText;
    BOOL displayMem = FALSE;
};
// Supplies the runtime class through which ChangeVisualManager can create the look by itself.
IMPLEMENT_DYNCREATE(HookedLook, CDARAVisualManager)

class LookHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(HookedLook));
        // The cast holds because the line above has just made HookedLook the current look.
        m_look = static_cast<HookedLook*>(CDARAVisualManager::GetInstance());
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400),
                                    nullptr, 0));
    }
    void TearDown() override
    {
        // The window goes while the look still exists, so messages sent during its destruction can
        // still use it.
        m_host.DestroyWindow();
        CDARAVisualManager::ChangeVisualManager(nullptr);
    }
    CWnd m_host;
    HookedLook* m_look = nullptr;
};

}  // namespace

TEST_F(LookHooks, CalculatorKeysCarryTheirStates)
{
    CDARACalculator calc(42.0, 1, nullptr);
    ASSERT_TRUE(calc.CreateControl(&m_host, CRect(0, 0, 200, 220), 1));
    const CPoint seven = calc.GetButton(7)->m_rect.CenterPoint();
    const CPoint eight = calc.GetButton(8)->m_rect.CenterPoint();
    // The pointer is put over eight first, and the press on seven comes without a move to it. That
    // gives one painting with a pressed key (1), a highlighted key (2) and a normal one (0).
    calc.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(eight.x, eight.y));
    calc.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(seven.x, seven.y));
    uitest::DibCanvas canvas(200, 220);
    ASSERT_TRUE(uitest::CapturePaintedClient(calc.GetSafeHwnd(), canvas));
    auto* keySeven = static_cast<CDARACalculatorButton*>(calc.GetButton(7));
    auto* keyEight = static_cast<CDARACalculatorButton*>(calc.GetButton(8));
    auto* keyNine = static_cast<CDARACalculatorButton*>(calc.GetButton(9));
    EXPECT_EQ(1, m_look->states[keySeven]);
    EXPECT_EQ(2, m_look->states[keyEight]);
    EXPECT_EQ(0, m_look->states[keyNine]);
    EXPECT_EQ(L"42", std::wstring(m_look->displayText));
    // The look answered FALSE: the display shows its fill only, no text over it.
    const CRect display = calc.GetDisplayRect();
    // The number of pixels in the fill colour has to equal the whole area, so a single pixel of
    // text drawn over it would fail the test.
    EXPECT_EQ(display.Width() * display.Height(), canvas.CountColor(display, RGB(10, 20, 30)));
    // While toolbars are customized every key shows the normal state.
    CDARAToolBar::s_bCustomizing = TRUE;
    // Clears the states of the first painting, so the values read below come from the second.
    m_look->states.clear();
    ASSERT_TRUE(uitest::CapturePaintedClient(calc.GetSafeHwnd(), canvas));
    // The flag is static and would otherwise carry over into later tests.
    CDARAToolBar::s_bCustomizing = FALSE;
    // Indexing the map adds a 0 for a missing key, which would look like the normal state.
    // Counting first proves that the key was painted again.
    ASSERT_EQ(1u, m_look->states.count(keySeven));
    EXPECT_EQ(0, m_look->states[keySeven]);
    EXPECT_EQ(0, m_look->states[keyEight]);
    // Ends the press begun above before the window is destroyed.
    calc.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(seven.x, seven.y));
    calc.DestroyWindow();
}

TEST_F(LookHooks, CalendarTakesTheLooksColours)
{
    CDARACalendar calendar;
    ASSERT_TRUE(calendar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 220, 200), &m_host, 2));
    calendar.SetFirstMonth(2024, 3);
    calendar.SelectDate(COleDateTime(2024, 3, 14, 0, 0, 0), FALSE, FALSE, FALSE);
    uitest::DibCanvas canvas(220, 200);
    ASSERT_TRUE(uitest::CapturePaintedClient(calendar.m_hWnd, canvas));
    CRect month;
    ASSERT_TRUE(calendar.GetMonthRect(0, &month));
    // Three pixels inside the month's corner lies in the caption, clear of its centred text.
    EXPECT_EQ(RGB(0, 128, 0), canvas.Pixel(month.left + 3, month.top + 3));
    CRect cell;
    ASSERT_TRUE(calendar.GetDayCellRect(2024, 3, 14, &cell));
    // One pixel inside the cell's corner hits the selection fill and not the digits of the day.
    EXPECT_EQ(RGB(255, 200, 0), canvas.Pixel(cell.left + 1, cell.top + 1));
    calendar.DestroyWindow();
}

TEST_F(LookHooks, LookThatDrawsPushButtons)
{
    CDARAButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 24), &m_host, 3));
    button.m_bVisualManagerStyle = TRUE;
    // A focus rectangle would change some pixels of the fill. The caption is empty for the same
    // reason, so all 80 * 24 = 1920 pixels can be expected in one colour.
    button.m_bDrawFocus = FALSE;
    uitest::DibCanvas canvas(80, 24);
    DrawButtonInto(button, canvas);
    EXPECT_EQ(80 * 24, canvas.CountColor(CRect(0, 0, 80, 24), RGB(0, 90, 160)));
    button.DestroyWindow();
}
