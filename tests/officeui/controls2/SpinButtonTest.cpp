// The themed spin button: which half is hot or pressed, the state bits the
// look receives, and the border it shares with its buddy edit.
#include "officeui/controls/DARAWnd.h"
#include "officeui/controls/DARASpinButtonCtrl.h"

#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

using controls_test::CRecordingLook;
using controls_test::LookScope;
using controls_test::RecordingHost;

namespace {

// A spin of 18 x 40 pixels: its upper half is rows 0..19.
class SpinButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The call log is reached through a static accessor and outlives a single test, so it is
        // emptied before the control can paint.
        CRecordingLook::Calls().clear();
        ASSERT_TRUE(m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, CRect(50, 50, 68, 90), m_host.Wnd(), 9));
        // Starting at 50 in 0..100 leaves room to step either way; the drag test counts on one
        // step up giving 51.
        m_spin.SetRange32(0, 100);
        m_spin.SetPos(50);
    }
    // Coordinates are relative to the control's client area. SendMessage returns after the message
    // is handled, so callers can read the state straight away.
    void Send(UINT msg, UINT flags, int x, int y) { m_spin.SendMessage(msg, flags, MAKELPARAM(x, y)); }
    // Forces a synchronous repaint and returns the state the look was given, emptying the call log
    // on the way. The result is -1 when no spin was drawn, and the expectation has then already
    // failed.
    int PaintedState()
    {
        CRecordingLook::Calls().clear();
        m_spin.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const auto calls = CRecordingLook::CallsOf("spin");
        EXPECT_EQ(1u, calls.size());
        return calls.empty() ? -1 : calls.back().state;
    }

    // Members are destroyed in reverse order, so the look scope, declared first, outlasts the host
    // and the spin.
    LookScope m_look{RUNTIME_CLASS(CRecordingLook)};
    RecordingHost m_host;
    CDARASpinButtonCtrl m_spin;
};

TEST_F(SpinButton, HotHalfFollowsTheMouseAndTheMiddleRowIsLower)
{
    // With 40 rows the halves meet between 19 and 20; the other two cases are the outermost rows.
    struct Case {
        int y;
        int state;
    } const cases[] = {{0, CDARASpinButtonCtrl::StateHotUp},
                       {19, CDARASpinButtonCtrl::StateHotUp},
                       {20, CDARASpinButtonCtrl::StateHotDown},
                       {39, CDARASpinButtonCtrl::StateHotDown}};
    for (const Case& c : cases) {
        Send(WM_MOUSEMOVE, 0, 5, c.y);
        EXPECT_EQ(c.state, m_spin.GetState()) << c.y;
        EXPECT_EQ(c.state, PaintedState()) << c.y;
    }
}

TEST_F(SpinButton, PressedHalfFollowsTheDragAndClearsOnRelease)
{
    // This move makes the upper half hot first, so the press below is expected to add its flag to
    // the hot one.
    Send(WM_MOUSEMOVE, 0, 5, 5);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
    EXPECT_EQ(CDARASpinButtonCtrl::StatePressedUp | CDARASpinButtonCtrl::StateHotUp, m_spin.GetState());
    EXPECT_EQ(51, m_spin.GetPos());  // the standard control still moves the value
    // Row 30 is in the lower half: with the button still held, both the pressed and the hot flag
    // change sides.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 5, 30);
    EXPECT_EQ(CDARASpinButtonCtrl::StatePressedDown | CDARASpinButtonCtrl::StateHotDown, m_spin.GetState());
    // Leaving clears the hot flags only.
    m_spin.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(CDARASpinButtonCtrl::StatePressedDown, m_spin.GetState());
    Send(WM_LBUTTONUP, 0, 5, 30);
    EXPECT_EQ(0, m_spin.GetState());

    Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 30);
    // No mouse move precedes this press, so the pressed bit is masked out and the hot bit is left
    // open.
    EXPECT_EQ(CDARASpinButtonCtrl::StatePressedDown, m_spin.GetState() & CDARASpinButtonCtrl::StatePressedDown);
    // Cancel mode ends a press without any button-up message, and must leave no flag behind.
    m_spin.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(0, m_spin.GetState());
}

TEST_F(SpinButton, DisabledControlPassesBit16)
{
    m_spin.EnableWindow(FALSE);
    EXPECT_EQ(CDARASpinButtonCtrl::StateDisabled, PaintedState());
}

TEST_F(SpinButton, LookModeWithABuddyDrawsTheBorderAndButtonsInside)
{
    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 80, 30), m_host.Wnd(), 10));
    CDARASpinButtonCtrl attached;
    ASSERT_TRUE(attached.Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT, CRect(80, 10, 98, 30), m_host.Wnd(), 11));
    attached.SetBuddy(&buddy);
    CRect client;
    // Attaching a right-aligned spin to a buddy repositions it, so the client area is measured
    // only afterwards.
    attached.GetClientRect(&client);

    // The registered messages set the flags and repaint nothing themselves.
    CRecordingLook::Calls().clear();
    // Flushes any paint still pending from creation; otherwise it could be mistaken for one caused
    // by the message.
    attached.UpdateWindow();
    CRecordingLook::Calls().clear();
    EXPECT_EQ(0, attached.SendMessage(VUZU_ONSETCONTROLVMMODE, TRUE));
    EXPECT_TRUE(attached.m_bControlVMMode);
    EXPECT_TRUE(CRecordingLook::Calls().empty());

    attached.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const auto borders = CRecordingLook::CallsOf("border");
    const auto spins = CRecordingLook::CallsOf("spin");
    ASSERT_EQ(1u, borders.size());
    ASSERT_EQ(1u, spins.size());
    EXPECT_EQ(client, borders[0].rect);
    EXPECT_FALSE(borders[0].flag1);  // not on glass
    // The border takes one pixel per side: a client of 18 x 20 would leave 16 x 18 for the
    // buttons.
    CRect inner = client;
    inner.DeflateRect(1, 1);
    EXPECT_EQ(inner, spins[0].rect);

    // On glass the look draws with the painter's glass switch on.
    attached.SendMessage(VUZU_ONSETCONTROLAERO, TRUE);
    CRecordingLook::Calls().clear();
    attached.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(1u, CRecordingLook::CallsOf("spin").size());
    // The recorder keeps the glass switch in flag2 for a spin but in flag1 for a border.
    EXPECT_TRUE(CRecordingLook::CallsOf("spin")[0].flag2);
    EXPECT_TRUE(CRecordingLook::CallsOf("border")[0].flag1);

    // Without the look's mode the buttons fill the whole control.
    CRecordingLook::Calls().clear();
    // The mode is turned on for this spin as well; having no buddy is what keeps the border away.
    m_spin.SendMessage(VUZU_ONSETCONTROLVMMODE, TRUE);
    m_spin.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(CRecordingLook::CallsOf("border").empty());  // no buddy
}

}  // namespace
