// Popup (alert) windows in the base, XP and 2003 looks: frame, caption (the
// 2003 look's gripper when the window is dragged by its caption) and the
// caption buttons in their states, read through small fakes of the window
// and its buttons. A button in no state shows its slice of the window's
// background, which may be a gradient over the whole window.
#include "officeui/foundation/DARAPopupWindowParts.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "XPLookFixture.h"

using namespace xplook;

namespace {

// Stands in for the popup window in the caption tests. Only the gripper answer can be varied;
// everything else keeps the answer of the base class.
struct FakePopupWindow : CDARAPopupWindowInfo {
    BOOL gripper = FALSE;
    BOOL HasCaptionGripper() const override { return gripper; }
};

// The states are public fields read afresh at each call, so a test can light the same button
// between two drawings. The three flags are independent: pushed without hot is a button held down
// while the pointer has left it.
struct FakeCaptionButton : CDARAPopupWindowButtonInfo {
    BOOL hot, pushed, checked;
    CRect area;
    explicit FakeCaptionButton(BOOL bHot = FALSE, BOOL bPushed = FALSE, BOOL bChecked = FALSE)
        : hot(bHot), pushed(bPushed), checked(bChecked)
    {
    }
    BOOL IsHighlighted() const override { return hot; }
    BOOL IsPushed() const override { return pushed; }
    BOOL IsChecked() const override { return checked; }
    // The window's rectangle in the coordinates the button is drawn in, so its origin is negative
    // when the button lies inside the window: (-60, -3, 40, 97) is a 100 by 100 window that starts
    // 60 pixels left of the drawing's origin and 3 above it.
    CRect GetWindowAreaInButton() const override { return area; }
};

// An XP look that notes where it is asked to lay the window's background.
class BackgroundRecordingXP : public CDARAVisualManagerXP {
public:
    BackgroundRecordingXP() : CDARAVisualManagerXP(TRUE) {}
    void OnFillPopupWindowBackground(CDC* pDC, CRect rect) override
    {
        // The rectangle is noted before the base class paints, and the painting still happens, so
        // the recorder changes nothing in the picture.
        backgrounds.push_back(rect);
        CDARAVisualManagerXP::OnFillPopupWindowBackground(pDC, rect);
    }
    std::vector<CRect> backgrounds;
};

struct PopupWindowLooks : XPDrawing {};

TEST_F(PopupWindowLooks, XPFramesTheWindowAsAMenuUnderAHighlightedCaption)
{
    Canvas canvas(40, 40);
    look.OnDrawPopupWindowBorder(&canvas.dc, CRect(0, 0, 40, 40));
    // Two rings are expected. On a 40 pixel canvas the outer one lies at 0 and 39, the inner one
    // at 1 and 38, and the middle stays unpainted.
    EXPECT_EQ(look.m_clrMenuBorder, canvas.At(0, 20));
    EXPECT_EQ(look.m_clrMenuBorder, canvas.At(39, 39));
    EXPECT_EQ(look.m_clrMenuLight, canvas.At(1, 20));
    EXPECT_EQ(look.m_clrMenuLight, canvas.At(38, 38));
    EXPECT_EQ(kBack, canvas.At(20, 20));

    FakePopupWindow window;
    for (BOOL gripper : {FALSE, TRUE}) {
        window.gripper = gripper;
        Canvas caption(40, 12);
        // The call both fills the caption and returns the colour for its text, so the return value
        // and the pixels are checked from one drawing.
        EXPECT_EQ(injected.g.m_clrBarText, look.OnDrawPopupWindowCaption(&caption.dc, CRect(0, 0, 40, 12), &window));
        // The XP caption has no gripper.
        for (int x = 0; x < 40; x += 3)
            EXPECT_EQ(look.m_clrHighlight, caption.At(x, 5)) << x;
    }
}

TEST_F(PopupWindowLooks, XPCaptionButtonsAreLitAsToolbarButtons)
{
    const COLORREF none = kBack;
    struct Case {
        const char* name;
        BOOL hot, pushed, checked;
        COLORREF fill, frame;
    } cases[] = {
        {"idle", FALSE, FALSE, FALSE, look.m_clrMenuLight, look.m_clrMenuLight},
        {"checked", FALSE, FALSE, TRUE, look.m_clrMenuLight, look.m_clrMenuItemBorder},
        {"hot", TRUE, FALSE, FALSE, look.m_clrHighlight, look.m_clrMenuItemBorder},
        {"pushed, pointer gone", FALSE, TRUE, FALSE, look.m_clrHighlight, look.m_clrMenuItemBorder},
        {"pushed", TRUE, TRUE, FALSE, look.m_clrHighlightDn, look.m_clrMenuItemBorder},
    };
    // Pushed counts as pressed only together with hot; alone it takes the hot fill. Checked
    // changes the frame but not the fill, and the idle row expects the same colour for both
    // because no frame is drawn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCaptionButton button(c.hot, c.pushed, c.checked);
        // An 80 by 80 window that covers the whole 24 by 20 canvas. An idle fill that was not
        // clipped to the button would therefore reach the two probes outside it.
        button.area = CRect(-30, -4, 50, 76);
        Canvas canvas(24, 20);
        const CRect rect(2, 2, 22, 18);
        look.OnFillPopupWindowCaptionButton(&canvas.dc, rect, &button);
        // The border comes after the fill, which covers the button up to its edges and would
        // otherwise paint over the frame.
        look.OnDrawPopupWindowCaptionButtonBorder(&canvas.dc, rect, &button);
        EXPECT_EQ(c.fill, canvas.At(12, 10));
        EXPECT_EQ(c.frame, canvas.At(2, 10));
        // The right and bottom of a rectangle are exclusive, so (21, 17) is the last pixel inside
        // (2, 2, 22, 18).
        EXPECT_EQ(c.frame, canvas.At(21, 17));
        // Nothing outside the button, however large the window's area.
        EXPECT_EQ(none, canvas.At(1, 10));
        EXPECT_EQ(none, canvas.At(12, 19));
    }
}

TEST_F(PopupWindowLooks, AnIdleButtonLaysTheBackgroundOverTheWholeWindow)
{
    BackgroundRecordingXP recording;
    recording.RefreshColors();
    FakeCaptionButton button;
    button.area = CRect(-60, -3, 40, 97);
    Canvas canvas(24, 20);
    recording.OnFillPopupWindowCaptionButton(&canvas.dc, CRect(2, 2, 22, 18), &button);
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_EQ(1u, recording.backgrounds.size());
    // The look must be handed the whole window, not the button's rectangle: a gradient laid over
    // the button alone would run through all its colours within 16 pixels.
    EXPECT_EQ(button.area, recording.backgrounds[0]);

    // Lit buttons are filled plainly.
    button.hot = TRUE;
    recording.OnFillPopupWindowCaptionButton(&canvas.dc, CRect(2, 2, 22, 18), &button);
    EXPECT_EQ(1u, recording.backgrounds.size());
}

// Puts the shared colours back from a destructor, so it also happens when an assertion leaves the
// test early.
struct RestoreColors {
    ~RestoreColors() { DARAGlobals().UpdateSysColors(); }
};

struct Popup2003 : ::testing::Test {
    // Declared before the look and therefore destroyed after it, so the look is gone when the
    // globals are read again.
    RestoreColors restore;
    CDARAVisualManager2003 look{TRUE};
    void SetUp() override
    {
        // The look already exists when SetUp runs. The globals are set first and RefreshColors is
        // called last, so that the look takes its colours under full colour without high contrast,
        // whatever the machine's display is set to.
        CDARAGlobals& g = DARAGlobals();
        g.m_nBitsPerPixel = 32;
        g.m_bIsBlackHighContrast = g.m_bIsWhiteHighContrast = FALSE;
        look.RefreshColors();
    }
};

TEST_F(Popup2003, TheCaptionShowsAGripperOnlyWhenTheWindowAsksForOne)
{
    Canvas frame(40, 40);
    look.OnDrawPopupWindowBorder(&frame.dc, CRect(0, 0, 40, 40));
    // Unlike the XP frame this one is a single pixel wide: column 0 has the border colour and
    // column 1 is already bare.
    EXPECT_EQ(look.m_clrMenuItemBorder, frame.At(0, 20));
    EXPECT_EQ(look.m_clrMenuItemBorder, frame.At(39, 20));
    EXPECT_EQ(kBack, frame.At(1, 20));

    FakePopupWindow window;
    const CRect caption(0, 0, 80, 16);
    // For this caption the centre is (40, 8), so the gripper's band runs from x = 20 to 60 and the
    // dot probed below is at (22, 6).
    const CPoint centre = caption.CenterPoint();
    // The gripper's first dot: 2 pixels into a band 40 wide around the centre.
    const CPoint dot(centre.x - 18, centre.y - 2);
    for (BOOL gripper : {FALSE, TRUE}) {
        SCOPED_TRACE(gripper ? "gripper" : "no gripper");
        window.gripper = gripper;
        // The second canvas is drawn with no window at all and serves as the reference, so the
        // test needs no knowledge of the caption's own background colours.
        Canvas withWindow(80, 16), alone(80, 16);
        EXPECT_EQ(DARAGlobals().m_clrBarHighlight, look.OnDrawPopupWindowCaption(&withWindow.dc, caption, &window));
        look.OnDrawPopupWindowCaption(&alone.dc, caption, nullptr);
        EXPECT_EQ(gripper ? look.m_clrGripperDots : alone.At(dot.x, dot.y), withWindow.At(dot.x, dot.y));
        // Both probes lie in the dot's row but outside the band, at x = 3 and x = 16, and must
        // match the reference with or without the gripper.
        EXPECT_EQ(alone.At(3, centre.y - 2), withWindow.At(3, centre.y - 2));
        EXPECT_EQ(alone.At(centre.x - 24, centre.y - 2), withWindow.At(centre.x - 24, centre.y - 2));
    }
}

TEST_F(Popup2003, LitCaptionButtonsTakeTheMenuHighlightsOrTheXPOnesWhenUnset)
{
    const COLORREF menuItem = RGB(250, 210, 140), pressedLight = RGB(240, 150, 60), unset = (COLORREF)-1;
    struct Case {
        const char* name;
        BOOL pushed;
        COLORREF menuItem, pressedLight, fill;
    } cases[] = {
        {"hot", FALSE, menuItem, pressedLight, menuItem},
        {"pushed", TRUE, menuItem, pressedLight, pressedLight},
        {"hot, no menu highlight", FALSE, unset, pressedLight, look.m_clrHighlight},
        {"pushed, no pressed gradient", TRUE, menuItem, unset, look.m_clrHighlightDn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The look is shared by the cases, so both colours are set in every round and nothing
        // carries over from the one before.
        look.m_clrHighlightMenuItem = c.menuItem;
        look.m_clrHighlightDnGradientLight = c.pressedLight;
        // The button is hot in every case, so pushed here means held down under the pointer.
        FakeCaptionButton button(TRUE, c.pushed);
        Canvas canvas(24, 20);
        look.OnFillPopupWindowCaptionButton(&canvas.dc, CRect(2, 2, 22, 18), &button);
        look.OnDrawPopupWindowCaptionButtonBorder(&canvas.dc, CRect(2, 2, 22, 18), &button);
        EXPECT_EQ(c.fill, canvas.At(12, 10));
        EXPECT_EQ(look.m_clrMenuItemBorder, canvas.At(2, 10));
    }
}

TEST_F(Popup2003, AnIdleButtonShowsItsSliceOfTheWindowsGradient)
{
    // The window 100 pixels tall; the button 20 pixels down it.
    const CRect windowArea(0, 0, 60, 100);
    Canvas window(60, 100);
    look.OnFillPopupWindowBackground(&window.dc, windowArea);
    // On a flat background the comparison below would pass for any offset, so a visible gradient
    // is a precondition.
    ASSERT_NE(window.At(30, 0), window.At(30, 99)) << "the background is a gradient";

    FakeCaptionButton button;
    button.area = windowArea;
    // Moving the window by (-10, -20) places the button at (10, 20) in it. Canvas pixel (10, y)
    // then corresponds to window pixel (20, y + 20), so rows 0, 15 and 39 are compared with rows
    // 20, 35 and 59.
    button.area.OffsetRect(-10, -20);
    Canvas canvas(40, 40);
    look.OnFillPopupWindowCaptionButton(&canvas.dc, CRect(0, 0, 40, 40), &button);
    for (int y : {0, 15, 39})
        EXPECT_EQ(window.At(20, y + 20), canvas.At(10, y)) << y;
}

TEST(PopupWindowBase, CaptionButtonsAreRaisedAndSinkWhilePressedOrChecked)
{
    RestoreColors restore;
    CDARAVisualManager look(TRUE);
    look.RefreshColors();
    const CDARAGlobals& g = DARAGlobals();
    Canvas frame(40, 40);
    look.OnDrawPopupWindowBorder(&frame.dc, CRect(0, 0, 40, 40));
    // A raised edge two pixels deep: face then highlight from the left, dark shadow then shadow
    // from the right.
    EXPECT_EQ(g.m_clrBarFace, frame.At(0, 20));
    EXPECT_EQ(g.m_clrBarDarkShadow, frame.At(39, 20));
    EXPECT_EQ(g.m_clrBarHighlight, frame.At(1, 20));
    EXPECT_EQ(g.m_clrBarShadow, frame.At(38, 20));

    struct Case {
        const char* name;
        BOOL hot, pushed, checked;
        bool sunk;
    } cases[] = {
        {"idle", FALSE, FALSE, FALSE, false},
        {"hot", TRUE, FALSE, FALSE, false},
        {"pushed, pointer gone", FALSE, TRUE, FALSE, false},
        {"pushed", TRUE, TRUE, FALSE, true},
        {"checked", FALSE, FALSE, TRUE, true},
    };
    // Pushed needs hot to sink the button, while checked sinks it by itself. Hot alone changes
    // nothing in this look.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCaptionButton button(c.hot, c.pushed, c.checked);
        Canvas canvas(24, 20);
        look.OnFillPopupWindowCaptionButton(&canvas.dc, CRect(2, 2, 22, 18), &button);
        look.OnDrawPopupWindowCaptionButtonBorder(&canvas.dc, CRect(2, 2, 22, 18), &button);
        // The fill is the same in every state; only the edges tell a sunk button, with shadow on
        // the left and highlight on the right, from a raised one.
        EXPECT_EQ(g.m_clrBarFace, canvas.At(12, 10));
        EXPECT_EQ(c.sunk ? g.m_clrBarShadow : g.m_clrBarHighlight, canvas.At(2, 10));
        EXPECT_EQ(c.sunk ? g.m_clrBarHighlight : g.m_clrBarDarkShadow, canvas.At(21, 10));
    }
}

}  // namespace
