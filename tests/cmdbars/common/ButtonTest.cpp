// The themed button: frames and faces of the default and Office XP themes
// by state (pixel probes of DrawItem in a memory DC), the image and text
// placement rules, the visual-style states, style switching, images and
// hot tracking.
#include "cmdbars/common/Button.h"
#include "cmdbars/common/ColorTable.h"

#include "ControlHost.h"
#include "SolidIcon.h"
#include "UiHarness.h"

#include "classlib/ThemeSeam.h"

#include <gtest/gtest.h>

namespace {

// Checks the button mostly by drawing it off screen: a test sets style bits and flags such as
// m_bHot directly, calls Draw with an item state, and reads single pixels back from the canvas.
// Expected colours come from the colour table through this function, so the comparisons follow
// whatever system colours are in force. Placement rules are checked without drawing, by asking the
// theme for its image and text points. The last tests send real window messages, to show that
// mouse input and painting reach the same code.
COLORREF Table(UINT index)
{
    return CTKPColorTable::Get().GetColor(index);
}

// A 60 x 30 button on a host, drawn through its theme into a canvas.
struct ButtonFixture : ::testing::Test {
    void SetUp() override
    {
        // The rectangle is 60 x 30, the size of the canvas and of rcItem in Draw, so pixel (59,
        // 29) is the button's last corner. The text is empty, which keeps the centre pixel free
        // for checking the face.
        ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_VCENTER, CRect(10, 10, 70, 40), &host, 100));
    }
    uitest::DibCanvas& Draw(UINT state)
    {
        // Wipes the previous state with a colour of its own, so a pixel the theme leaves unpainted
        // cannot pass by showing an earlier result.
        canvas.Fill(RGB(1, 2, 3));
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_BUTTON;
        draw.hwndItem = button.GetSafeHwnd();
        draw.hDC = canvas.Dc();
        draw.rcItem = {0, 0, 60, 30};
        draw.itemState = state;
        button.DrawItem(&draw);
        return canvas;
    }
    // Declared before the button: members are destroyed in reverse order, so the button goes while
    // its parent still exists.
    ControlHost host;
    CTKButton button;
    uitest::DibCanvas canvas{60, 30};
};

TEST_F(ButtonFixture, AFlatButtonShowsAFrameOnlyWhenHotOrPressed)
{
    EXPECT_EQ(button.GetXButtonStyle(), static_cast<DWORD>(TKBS_FLAT));
    // The low four bits hold the button type. Create was not given BS_OWNERDRAW, so the control
    // must have added it itself.
    EXPECT_EQ(button.GetStyle() & 0xF, static_cast<DWORD>(BS_OWNERDRAW));
    const COLORREF face = Table(COLOR_3DFACE), highlight = Table(COLOR_3DHILIGHT), shadow = Table(COLOR_3DSHADOW);
    // Raised means highlight at the top left and shadow at the bottom right; pressed swaps them.
    // The last two rows show that a pressed button gets its frame whether or not it is hot.
    struct Case {
        BOOL hot;
        UINT state;
        COLORREF topLeft, bottomRight;
    } cases[] = {
        {FALSE, 0, face, face},
        {TRUE, 0, highlight, shadow},
        {TRUE, ODS_SELECTED, shadow, highlight},
        {FALSE, ODS_SELECTED, shadow, highlight},
    };
    for (const Case& c : cases) {
        button.m_bHot = c.hot;
        Draw(c.state);
        EXPECT_EQ(canvas.Pixel(0, 0), c.topLeft) << c.hot << " " << c.state;
        EXPECT_EQ(canvas.Pixel(59, 29), c.bottomRight) << c.hot << " " << c.state;
        EXPECT_EQ(canvas.Pixel(30, 15), face);
    }
}

TEST_F(ButtonFixture, ClassicAndSemiFlatFramesAndTheDitheredFace)
{
    const COLORREF face = Table(COLOR_3DFACE), highlight = Table(COLOR_3DHILIGHT), shadow = Table(COLOR_3DSHADOW),
                   dark = Table(COLOR_3DDKSHADOW);
    // The classic frame is two pixels wide, so both the outer corners and the pixels one step
    // inside them are probed.
    button.SetXButtonStyle(0, FALSE);  // neither flat nor semi-flat: the classic push button
    Draw(0);
    EXPECT_EQ(canvas.Pixel(0, 0), highlight);
    EXPECT_EQ(canvas.Pixel(59, 29), dark);
    EXPECT_EQ(canvas.Pixel(1, 1), face);  // the light colour is the face colour
    EXPECT_EQ(canvas.Pixel(58, 28), shadow);
    Draw(ODS_SELECTED);
    EXPECT_EQ(canvas.Pixel(0, 0), dark);
    EXPECT_EQ(canvas.Pixel(58, 28), face);

    button.SetXButtonStyle(TKBS_SEMIFLAT, FALSE);
    Draw(0);
    EXPECT_EQ(canvas.Pixel(0, 0), highlight);
    EXPECT_EQ(canvas.Pixel(59, 29), shadow);
    // The semi-flat frame is one pixel wide: the face already starts at (1, 1).
    EXPECT_EQ(canvas.Pixel(1, 1), face);

    button.SetXButtonStyle(TKBS_SEMIFLAT | TKBS_DITHER_PRESSED, FALSE);
    Draw(ODS_SELECTED);
    // Neighbouring pixels alternate between the two dither colours.
    const COLORREF a = canvas.Pixel(10, 10), b = canvas.Pixel(11, 10), c = canvas.Pixel(10, 11);
    EXPECT_NE(a, b);
    EXPECT_EQ(b, c);
    // Either phase of the checkerboard is accepted; which colour falls on (10, 10) is left open.
    EXPECT_TRUE((a == face && b == highlight) || (a == highlight && b == face));
}

TEST_F(ButtonFixture, OfficeXpFacesByState)
{
    button.SetXButtonStyle(TKBS_OFFICEXP, FALSE);
    auto* theme = dynamic_cast<CTKButtonThemeOfficeXP*>(button.GetButtonTheme());
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(button.HasOwnTheme());
    EXPECT_TRUE(theme->NeedsHotTracking(&button));
    const COLORREF border = Table(TKPCOLOR_HIGHLIGHT_BORDER);
    // Pressed wins over hot: the first two rows share the pushed colour. An idle button has no
    // visible border, since its edge equals its face.
    struct Case {
        BOOL hot;
        UINT state;
        COLORREF inside;
        COLORREF edge;
    } cases[] = {
        {TRUE, ODS_SELECTED, Table(TKPCOLOR_PUSHED), border},
        {FALSE, ODS_SELECTED, Table(TKPCOLOR_PUSHED), border},
        {TRUE, 0, Table(TKPCOLOR_HIGHLIGHT), border},
        {FALSE, 0, Table(COLOR_3DFACE), Table(COLOR_3DFACE)},
    };
    for (const Case& c : cases) {
        button.m_bHot = c.hot;
        Draw(c.state);
        EXPECT_EQ(canvas.Pixel(30, 15), c.inside) << c.hot << " " << c.state;
        EXPECT_EQ(canvas.Pixel(0, 15), c.edge) << c.hot << " " << c.state;
    }
    // With the toolbar look, the idle button is no longer plain 3D face: it takes the base colour
    // and a shadow edge.
    theme->SetToolbarLook(TRUE);
    button.m_bHot = FALSE;
    Draw(0);
    EXPECT_EQ(canvas.Pixel(30, 15), Table(TKPCOLOR_BASE));
    EXPECT_EQ(canvas.Pixel(0, 15), Table(COLOR_3DSHADOW));
    // Overrides survive a refresh.
    theme->SetHotBackColor(RGB(9, 8, 7));
    // The refresh comes after the override on purpose: RGB(9, 8, 7) must still win over the
    // TKPCOLOR_HIGHLIGHT that the same hot state drew above.
    theme->RefreshMetrics();
    button.m_bHot = TRUE;
    Draw(0);
    EXPECT_EQ(canvas.Pixel(30, 15), RGB(9, 8, 7));
}

TEST_F(ButtonFixture, StyleBitsChooseTheTheme)
{
    // A second button that keeps its default style serves as the reference for the shared theme.
    // It must stay on that theme while the first one changes.
    CTKButton other;
    ASSERT_TRUE(other.Create(L"", WS_CHILD, CRect(0, 0, 10, 10), &host, 101));
    CTKThemeStyle* shared = other.GetTheme();
    EXPECT_EQ(button.GetTheme(), shared);
    button.SetXButtonStyle(TKBS_OFFICEXP, FALSE);
    EXPECT_NE(button.GetTheme(), shared);
    EXPECT_EQ(other.GetTheme(), shared);
    // SetXButtonStyle returns the style it replaces, here the Office XP bit set just before.
    EXPECT_EQ(button.SetXButtonStyle(TKBS_VISUAL_STYLE, FALSE), static_cast<DWORD>(TKBS_OFFICEXP));
    EXPECT_EQ(button.GetTheme(), shared);
    EXPECT_FALSE(button.HasOwnTheme());
    // Setting TKBS_FLAT explicitly creates a theme for this button, although a new button also
    // reports TKBS_FLAT and uses the shared one.
    button.SetXButtonStyle(TKBS_FLAT, FALSE);
    EXPECT_TRUE(button.HasOwnTheme());
    EXPECT_EQ(dynamic_cast<CTKButtonThemeOfficeXP*>(button.GetTheme()), nullptr);
}

TEST(ButtonTheme, VisualStyleStatesAndAmpersands)
{
    // The rows fix the precedence: disabled beats pressed, pressed beats hot, hot beats focus, and
    // only then comes the normal state.
    struct Case {
        UINT state;
        BOOL hot;
        int expected;
    } states[] = {
        {ODS_DISABLED | ODS_SELECTED, TRUE, 4}, {ODS_SELECTED, TRUE, 3}, {0, TRUE, 2},
        {ODS_FOCUS, TRUE, 2},                   {ODS_FOCUS, FALSE, 5},   {0, FALSE, 1},
    };
    for (const Case& c : states)
        EXPECT_EQ(CTKButtonTheme::GetVisualStyleState(c.state, c.hot), c.expected) << c.state << " " << c.hot;
    // A pair is kept whole and a single ampersand is dropped, reading from the left: in "&&&x" the
    // first two form a pair and the third goes, giving "&&x". A final ampersand has nothing after
    // it and stays.
    struct Text {
        const wchar_t* in;
        const wchar_t* out;
    } texts[] = {{L"&Open", L"Open"}, {L"A&&B", L"A&&B"}, {L"End&", L"End&"}, {L"&&&x", L"&&x"}, {L"", L""}};
    for (const Text& t : texts)
        EXPECT_STREQ(static_cast<LPCWSTR>(CTKButtonTheme::StripSingleAmpersands(t.in)), t.out);
}

TEST_F(ButtonFixture, VisualStylesAreUsedOnlyWhenThemingIsActive)
{
    button.SetXButtonStyle(TKBS_VISUAL_STYLE, FALSE);
    CTKButtonTheme* theme = button.GetButtonTheme();
    GwFixedTheme off(false, L"", L"", L"", false);
    // The replacement seam lives on the stack, so the previous one must be put back before the
    // test ends. The checks in between are EXPECT, which do not leave the function on failure.
    GwThemeSeam* previous = GwSetThemeSeam(&off);
    EXPECT_FALSE(theme->UseVisualStyles(&button));
    EXPECT_FALSE(theme->NeedsHotTracking(&button));
    Draw(0);
    EXPECT_EQ(canvas.Pixel(0, 0), Table(COLOR_3DHILIGHT));  // the classic frame instead
    GwSetThemeSeam(previous);
}

// Image and text points: gaps 4 and 8, button 60 x 30.
TEST_F(ButtonFixture, ImageAboveTextAndAlignedTextPoints)
{
    CTKButtonTheme* theme = button.GetButtonTheme();
    // Only the size is set, with no image loaded: the placement rules are tested on the size
    // alone.
    button.m_sizeImage = CSize(16, 16);
    const CRect rect(0, 0, 60, 30);
    CPoint text;
    // Centred text of 20 x 10: y is 12 below its own centred position.
    button.m_dwxStyle = TKBS_FLAT | TKBS_IMAGE_ABOVE_TEXT;
    theme->CalcTextPoint(text, 0, rect, CSize(20, 10), &button);
    EXPECT_EQ(text.y, (30 - 10) / 2 + 12);
    // With these numbers x is 4 + 32 / 2 = 20 and y is 10 + 12 = 22.
    EXPECT_EQ(text.x, 4 + (60 - 4 - 20 - 4) / 2);
    button.m_dwxStyle = TKBS_FLAT;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so it has to be removed before one side can be
    // set alone.
    button.ModifyStyle(BS_CENTER, BS_RIGHT);
    theme->CalcTextPoint(text, 0, rect, CSize(20, 10), &button);
    EXPECT_EQ(text.x + 20, 60 - 4);
    button.ModifyStyle(BS_RIGHT, BS_LEFT);
    theme->CalcTextPoint(text, 0, rect, CSize(20, 10), &button);
    // Margin 4, image width 16 and gap 8 put left-aligned text at 28.
    EXPECT_EQ(text.x, 4 + 16 + 8);

    // The image above a text moves up by gap / 2 + text height / 2.
    button.ModifyStyle(BS_LEFT, BS_CENTER);
    button.SetWindowText(L"Go");
    button.m_dwxStyle = TKBS_FLAT | TKBS_IMAGE_ABOVE_TEXT;
    CClientDC dc(&button);
    // The expected height must be measured in the font the theme uses, since it differs between
    // systems.
    HGDIOBJ old = dc.SelectObject(theme->GetThemeFont(&button));
    SIZE go = {};
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), L"Go", 2, &go);
    if (old)
        dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(old)));
    CPoint image;
    theme->CalcImagePoint(image, &dc, 0, rect, TRUE, &button);
    // The result may be negative: a text 16 high would give 7 - (4 + 8) = -5.
    EXPECT_EQ(image.y, (30 - 16) / 2 - (4 + go.cy / 2));
    EXPECT_EQ(image.x, (60 - 16) / 2);

    // No text: BS_CENTER | BS_VCENTER centre the image.
    button.SetWindowText(L"");
    button.m_dwxStyle = TKBS_FLAT;
    button.m_sizeImage = CSize(10, 8);
    theme->CalcImagePoint(image, &dc, 0, rect, TRUE, &button);
    // (60 - 10) / 2 = 25 and (30 - 8) / 2 = 11.
    EXPECT_EQ(image, CPoint(25, 11));
    // Fixed points win, read as (0, 0) while images are off.
    button.SetImageAndTextPoints(CPoint(3, 4), CPoint(5, 6), FALSE);
    theme->CalcImagePoint(image, &dc, 0, rect, TRUE, &button);
    EXPECT_EQ(image, CPoint(3, 4));
    button.ToggleDrawImages();
    theme->CalcTextPoint(text, 0, rect, CSize(20, 10), &button);
    // The fixed text point is still (5, 6); it reads as (0, 0) because the toggle has switched
    // images off.
    EXPECT_EQ(text, CPoint(0, 0));
    button.ToggleDrawImages();
}


TEST_F(ButtonFixture, ImagesTakeTheirSizeAndBitmapsTheirTopLeftColourAsTransparent)
{
    HICON icon = SolidIcon(16, 16, RGB(200, 0, 0));
    // A size of (0, 0) asks for the icon's own size. The next call shows that one zero is not
    // enough: (16, 0) is kept as given.
    ASSERT_TRUE(button.SetIcon(CSize(0, 0), icon, nullptr, FALSE));
    EXPECT_EQ(button.m_sizeImage, CSize(16, 16));
    ASSERT_TRUE(button.SetIcon(CSize(16, 0), icon, nullptr, FALSE));
    EXPECT_EQ(button.m_sizeImage, CSize(16, 0));
    ::DestroyIcon(icon);
    EXPECT_FALSE(button.SetIcon(CSize(16, 16), 4711u, 0u, FALSE));

    // The pins bitmap has a magenta ground.
    ASSERT_TRUE(button.SetBitmap(CSize(0, 0), 9002u, FALSE));
    ASSERT_NE(button.GetImage(), nullptr);
    Draw(0);
    EXPECT_EQ(canvas.CountColor(CRect(0, 0, 60, 30), RGB(255, 0, 255)), 0);
    // Guards the check above: a button that drew no image at all would also contain no magenta.
    EXPECT_GT(canvas.CountColor(CRect(0, 0, 60, 30), RGB(0, 0, 0)), 10);
    EXPECT_FALSE(button.SetBitmap(CSize(0, 0), 4711u, FALSE));
    // A failed load does not keep the old picture: the bitmap set before is gone.
    EXPECT_EQ(button.GetImage(), nullptr);
}

TEST_F(ButtonFixture, HotTrackingStopsWhileTheMouseIsDown)
{
    // Sets up a button already painted hot, then holds the mouse down, so one tracking step has
    // both flags to clear.
    button.m_bHot = TRUE;
    button.m_bPaintedHot = TRUE;
    button.m_bMouseDown = TRUE;
    EXPECT_TRUE(button.OnHotTrackStep());
    EXPECT_FALSE(button.IsHot());
    EXPECT_FALSE(button.m_bPaintedHot);
    // The real button messages set and clear the flag.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(button.m_bMouseDown);
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(button.m_bMouseDown);
}

// Counts the owner-draw requests that painting produces.
class CountingButton : public CTKButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT draw) override
    {
        // The DC type is noted during the call, while the DC is in use, and the base class then
        // draws as usual.
        ++m_draws;
        m_lastType = ::GetObjectType(draw->hDC);
        CTKButton::DrawItem(draw);
    }
    int m_draws = 0;
    DWORD m_lastType = 0;
};

TEST(Button, PaintingDrawsThroughTheThemeIntoAMemoryDC)
{
    ControlHost host;
    CountingButton button;
    ASSERT_TRUE(button.Create(L"Paint", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 40), &host, 100));
    button.Invalidate();
    // UpdateWindow sends WM_PAINT directly, so the draw has happened when it returns and no
    // message loop is needed.
    button.UpdateWindow();
    EXPECT_GE(button.m_draws, 1);
    EXPECT_EQ(button.m_lastType, static_cast<DWORD>(OBJ_MEMDC));
}

}  // namespace
