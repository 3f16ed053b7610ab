// The themed combo box: when it paints itself, the hot drop-down button
// holding and releasing the capture, the dropped-down mark from the
// reflected notifications, and its border and button drawn through the
// visual manager.
#include "officeui/controls/DARAComboBox.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh visible host window, so a combo made as its child can paint and receive
// notifications routed through a real parent.
class ComboFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                                      nullptr, 0));
    }
    void TearDown() override { m_parent.DestroyWindow(); }
    CWnd m_parent;
};

}  // namespace

TEST_F(ComboFixture, PaintsItselfOnlyInALibraryModeAndNeverWhenSimple)
{
    struct Case {
        DWORD style;
        WPARAM vmMode, glass;
        BOOL paints;
    };
    // Either mode alone is enough to turn painting on (1, 0 and 0, 1 both give TRUE), while
    // CBS_SIMPLE stays FALSE even with both modes set.
    const Case cases[] = {{CBS_DROPDOWNLIST, 0, 0, FALSE}, {CBS_DROPDOWNLIST, 1, 0, TRUE}, {CBS_DROPDOWN, 0, 1, TRUE},
                          {CBS_SIMPLE, 1, 1, FALSE}};
    for (const Case& c : cases) {
        // A new combo per row keeps the modes sent in one row from leaking into the next; it is
        // destroyed at the end because control ID 3 is reused.
        CDARAComboBox combo;
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 160, 120), &m_parent, 3));
        EXPECT_EQ(0, combo.SendMessage(VUZU_ONSETCONTROLVMMODE, c.vmMode));
        EXPECT_EQ(0, combo.SendMessage(VUZU_ONSETCONTROLAERO, c.glass));
        EXPECT_EQ(c.paints, combo.PaintsItself()) << c.style;
        // Glass a second time does not take the edit over again.
        CWnd* edit = combo.GetEdit();
        // The same value is sent again, so an unchanged edit pointer shows that the message can be
        // repeated without wrapping the edit anew.
        combo.SendMessage(VUZU_ONSETCONTROLAERO, c.glass);
        EXPECT_EQ(edit, combo.GetEdit());
        combo.DestroyWindow();
    }
}

TEST_F(ComboFixture, HotButtonHoldsTheCaptureUntilThePointerLeavesIt)
{
    CDARAComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 160, 120), &m_parent, 3));
    combo.SendMessage(VUZU_ONSETCONTROLVMMODE, 1);
    CRect client;
    combo.GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(255, 0, 255));
    ASSERT_TRUE(uitest::CapturePaintedClient(combo.GetSafeHwnd(), canvas));
    const CRect button = combo.GetButtonRect();
    ASSERT_FALSE(button.IsRectEmpty());
    // The button ends two pixels short of the client's right edge, which leaves room for the
    // border.
    EXPECT_EQ(client.right - 2, button.right);
    // The border in the shadow colour, the button in the bar face.
    EXPECT_EQ(DARAGlobals().m_clrShadow, canvas.Pixel(0, client.Height() / 2));
    EXPECT_EQ(DARAGlobals().m_clrBarFace, canvas.Pixel(button.left + 2, button.top + 2));

    const CPoint on = button.CenterPoint();
    combo.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    EXPECT_TRUE(combo.IsButtonHighlighted());
    EXPECT_EQ(combo.m_hWnd, ::GetCapture());
    // The point (2, 2) is still inside the client area but off the button, so it is leaving the
    // button, not the window, that must give the capture back.
    combo.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_FALSE(combo.IsButtonHighlighted());
    EXPECT_NE(combo.m_hWnd, ::GetCapture());

    // The button is made hot again first, so that the drop-down below has a highlight and a
    // capture to end.
    combo.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    // The notification goes to the parent, as a real combo box sends it, and MFC reflects it back
    // to the combo through the window handle in lParam. No list has to open for this.
    m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(3, CBN_DROPDOWN), reinterpret_cast<LPARAM>(combo.m_hWnd));
    EXPECT_TRUE(combo.IsDroppedDown());
    EXPECT_FALSE(combo.IsButtonHighlighted());
    EXPECT_NE(combo.m_hWnd, ::GetCapture());
    m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(3, CBN_CLOSEUP), reinterpret_cast<LPARAM>(combo.m_hWnd));
    EXPECT_FALSE(combo.IsDroppedDown());
    combo.DestroyWindow();
}
