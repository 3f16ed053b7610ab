// The library button: the kind it takes from a subclassed style, click
// sequences of auto check boxes, 3-state boxes and radio groups, a press
// moved off, auto-repeat, sizing to content and the painted face; the link
// button that opens its link instead of telling its parent.
#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARAURLLinkButton.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include "ButtonDrawing.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Parent window for the fixture's buttons. Controls notify by WM_COMMAND, so counting these here
// shows what the owner of a button gets to know of a click.
class CommandCounter : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam is the control id. The notification code in the high word is not
        // looked at, so each notification a button sends adds to its count, not just BN_CLICKED.
        ++commands[LOWORD(wParam)];
        return CWnd::OnCommand(wParam, lParam);
    }
    // Reading with operator[] inserts 0 for an id not seen yet, so a check such as commands[7] ==
    // 0 needs no setup.
    std::map<int, int> commands;
};

// Each test gets its own fixture object, so the host window and the counts start fresh. Buttons
// are locals of the test body and go out of scope before TearDown destroys the host.
class ButtonFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A static setting that outlives the test; nothing here turns it back on. The link button
        // test does not use this fixture and has to make the same call itself.
        CDARAButton::EnableWinXPTheme(FALSE);
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test goes on to
        // create buttons under a missing parent.
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE,
                                      CRect(0, 0, 400, 300), nullptr, 0));
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    // A system button subclassed by a library button, as a dialog does.
    HWND MakeButton(CDARAButton& button, DWORD style, int id, int top = 10, LPCWSTR text = L"")
    {
        // For a child window the menu argument carries the control id, widened through INT_PTR to
        // pointer size. That id is the key under which CommandCounter files the button's commands.
        HWND hwnd = ::CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | style, 10, top, 100, 24,
                                      m_parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                                      nullptr);
        // ASSERT_TRUE returns without a value and so cannot be used in a function that returns a
        // handle; EXPECT_TRUE records the failure and carries on.
        EXPECT_TRUE(button.SubclassWindow(hwnd));
        return hwnd;
    }
    // The point is in the button's client coordinates; (50, 12) is the middle of the 100 x 24
    // window from MakeButton. SendMessage returns after the handlers have run, so callers can
    // check the result at once without pumping messages.
    static void Click(CWnd& button, CPoint at = CPoint(50, 12))
    {
        button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    CommandCounter m_parent;
};

}  // namespace

// Runs each system button type through SubclassWindow and checks both the kind flags derived from
// it and the type bits left in the window style.
TEST_F(ButtonFixture, KindAndDrawingModeComeFromTheStyle)
{
    struct Case {
        DWORD style;
        BOOL check, radio, threeState, autoCheck, defaultButton;
        // The expected type bits equal the original type OR-ed with BS_OWNERDRAW (0x0B).
        // BS_AUTOCHECKBOX: 3 | 0x0B = 0x0B, which is plain owner draw. BS_RADIOBUTTON: 4 | 0x0B =
        // 0x0F, and likewise 5 and 6 for the two 3-state types. After subclassing, the style
        // therefore no longer tells the kind; the flags do.
        DWORD typeAfter;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, FALSE, FALSE, FALSE, FALSE, FALSE, BS_OWNERDRAW},
        {BS_DEFPUSHBUTTON, FALSE, FALSE, FALSE, FALSE, TRUE, BS_OWNERDRAW},
        {BS_AUTOCHECKBOX, TRUE, FALSE, FALSE, TRUE, FALSE, BS_OWNERDRAW},
        {BS_CHECKBOX, TRUE, FALSE, FALSE, FALSE, FALSE, BS_OWNERDRAW},
        {BS_AUTORADIOBUTTON, FALSE, TRUE, FALSE, TRUE, FALSE, BS_OWNERDRAW},
        {BS_RADIOBUTTON, FALSE, TRUE, FALSE, FALSE, FALSE, 0x0F},
        {BS_3STATE, TRUE, FALSE, TRUE, FALSE, FALSE, 0x0F},
        {BS_AUTO3STATE, TRUE, FALSE, TRUE, TRUE, FALSE, 0x0F},
    };
    int id = 100;
    for (const Case& c : cases) {
        CDARAButton button;
        MakeButton(button, c.style, ++id);
        EXPECT_EQ(c.check, button.m_bCheckButton) << c.style;
        EXPECT_EQ(c.radio, button.m_bRadioButton) << c.style;
        EXPECT_EQ(c.threeState, button.m_b3State) << c.style;
        EXPECT_EQ(c.autoCheck, button.m_bAutoCheck) << c.style;
        EXPECT_EQ(c.defaultButton, button.m_bDefaultButton) << c.style;
        EXPECT_EQ(c.typeAfter, button.GetStyle() & BS_TYPEMASK) << c.style;
        // Ends this row's window before its C++ object goes out of scope, so the next row starts
        // with no sibling left from this one.
        button.DestroyWindow();
    }
}

TEST_F(ButtonFixture, SubclassingKeepsTheCheckAndReadsAlignment)
{
    // Here the system button exists and is checked before the library button takes it over, unlike
    // in MakeButton, where subclassing follows creation directly.
    HWND hwnd = ::CreateWindowExW(0, L"BUTTON", L"x", WS_CHILD | BS_AUTOCHECKBOX | BS_RIGHT | BS_LEFTTEXT, 0, 0, 80,
                                  20, m_parent.m_hWnd, nullptr, nullptr, nullptr);
    ::SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
    CDARAButton button;
    ASSERT_TRUE(button.SubclassWindow(hwnd));
    EXPECT_TRUE(button.m_bChecked);
    // The type bits now say owner draw, so this shows that the message is still answered from the
    // state taken over, and not just that the field was set.
    EXPECT_EQ(BST_CHECKED, button.SendMessage(BM_GETCHECK));
    // BS_RIGHT (0x200) and BS_LEFTTEXT (0x20) lie outside BS_TYPEMASK (0x0F), so they can be read
    // independently of the button's type.
    EXPECT_EQ(CDARAButton::AlignRight, button.m_nAlignStyle);
    EXPECT_TRUE(button.m_bIsLeftText);
    button.DestroyWindow();
}

TEST_F(ButtonFixture, AutoThreeStateCyclesAndCheckBoxToggles)
{
    CDARAButton box;
    MakeButton(box, BS_AUTO3STATE, 1);
    // Starting from unchecked, three clicks go through the whole cycle; the fourth proves that it
    // wraps round to checked.
    const int expected[] = {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED};
    for (int state : expected) {
        Click(box);
        EXPECT_EQ(state, box.SendMessage(BM_GETCHECK));
    }
    CDARAButton check;
    // Placed at 40 because the first box still exists and covers 10 to 34.
    MakeButton(check, BS_AUTOCHECKBOX, 2, 40);
    Click(check);
    EXPECT_EQ(BST_CHECKED, check.SendMessage(BM_GETCHECK));
    Click(check);
    EXPECT_EQ(BST_UNCHECKED, check.SendMessage(BM_GETCHECK));
    // A plain check box leaves its state to the owner.
    CDARAButton manual;
    MakeButton(manual, BS_CHECKBOX, 3, 70);
    Click(manual);
    EXPECT_EQ(BST_UNCHECKED, manual.SendMessage(BM_GETCHECK));
    manual.SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(BST_CHECKED, manual.SendMessage(BM_GETCHECK));
    // A push button has no check.
    CDARAButton push;
    MakeButton(push, BS_PUSHBUTTON, 4, 100);
    push.SendMessage(BM_SETCHECK, BST_CHECKED);
    // The check message is ignored rather than stored: the query gives 0 even though BST_CHECKED
    // was just sent.
    EXPECT_EQ(0, push.SendMessage(BM_GETCHECK));
}

TEST_F(ButtonFixture, PressMovedOffAndReleasedDoesNothing)
{
    CDARAButton check;
    MakeButton(check, BS_AUTOCHECKBOX, 7);
    // Drops whatever was counted while the button was being set up, so that the count below
    // belongs to this press alone.
    m_parent.commands.clear();
    check.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 12));
    EXPECT_TRUE(check.IsPressed());
    // (300, 200) is outside the 100 x 24 client area, and MK_LBUTTON says the mouse button is
    // still held. This is what a captured window receives during a drag off it.
    check.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 200));
    EXPECT_FALSE(check.m_bPushed);
    check.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 200));
    EXPECT_EQ(BST_UNCHECKED, check.SendMessage(BM_GETCHECK));
    EXPECT_EQ(0, m_parent.commands[7]);
    // The capture must be given up even when the press comes to nothing; otherwise later mouse
    // input would keep going to this button.
    EXPECT_NE(check.m_hWnd, ::GetCapture());
}

TEST_F(ButtonFixture, RadioGroupKeepsOneChecked)
{
    // A group runs from a control with WS_GROUP up to the next one that has it, in creation order.
    // So first, second and third form one group, and outside starts another.
    CDARAButton first, second, third, outside;
    MakeButton(first, BS_AUTORADIOBUTTON | WS_GROUP, 11, 10);
    MakeButton(second, BS_AUTORADIOBUTTON, 12, 40);
    MakeButton(third, BS_AUTORADIOBUTTON, 13, 70);
    MakeButton(outside, BS_AUTORADIOBUTTON | WS_GROUP, 14, 100);
    // Checked before the clicks below, so that the last check on it can fail if a change of state
    // leaks across the group border.
    outside.SendMessage(BM_SETCHECK, BST_CHECKED);

    Click(first);
    EXPECT_TRUE(first.m_bChecked);
    Click(third);
    EXPECT_FALSE(first.m_bChecked);
    EXPECT_TRUE(third.m_bChecked);
    // Checking by message unchecks the others too.
    second.SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_FALSE(third.m_bChecked);
    EXPECT_TRUE(second.m_bChecked);
    // Another group is left alone.
    EXPECT_TRUE(outside.m_bChecked);
    // Dialog code asks for this flag to recognise a radio button, which the owner-draw type bits
    // no longer reveal.
    EXPECT_TRUE(second.SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON);
}

TEST_F(ButtonFixture, CheckingADisabledRadioButtonUnchecksTheRestOfItsGroup)
{
    CDARAButton first, second, third;
    MakeButton(first, BS_AUTORADIOBUTTON | WS_GROUP, 15, 10);
    MakeButton(second, BS_AUTORADIOBUTTON, 16, 40);
    MakeButton(third, BS_AUTORADIOBUTTON, 17, 70);
    first.SendMessage(BM_SETCHECK, BST_CHECKED);
    // Disabling a window blocks mouse and keyboard input but not sent messages, so the BM_SETCHECK
    // below still arrives and must update the whole group.
    third.EnableWindow(FALSE);
    third.SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(BST_CHECKED, third.SendMessage(BM_GETCHECK));
    EXPECT_EQ(BST_UNCHECKED, first.SendMessage(BM_GETCHECK));
    EXPECT_EQ(BST_UNCHECKED, second.SendMessage(BM_GETCHECK));
}

// The rows run in order on the same three buttons, so each one starts from the state the row
// before it left. A FALSE result hands the key back to the caller's normal dialog handling.
TEST_F(ButtonFixture, ArrowKeysAreLeftToTheDialogWhenTheCheckCannotMove)
{
    CDARAButton first, second, alone;
    MakeButton(first, BS_AUTORADIOBUTTON | WS_GROUP, 18, 10);
    MakeButton(second, BS_AUTORADIOBUTTON, 19, 40);
    MakeButton(alone, BS_AUTORADIOBUTTON | WS_GROUP, 20, 70);
    first.SendMessage(BM_SETCHECK, BST_CHECKED);
    m_parent.commands.clear();

    struct Case {
        CDARAButton* from;
        UINT key;
        BOOL consumed;
        // A running total, not a count per row: the third row raises it to 1, and the fourth still
        // expects 1 because it adds nothing.
        int commandsTo19;
        int checkedFirst;
        int checkedSecond;
    };
    // Moves wrap round inside the group. Down from second leads to first, which is checked, so
    // nothing happens. Down from first moves the check to second with one command. Up from first
    // then wraps to second, which has it by now.
    const Case cases[] = {
        {&second, VK_DOWN, FALSE, 0, BST_CHECKED, BST_UNCHECKED},   // the next one is already checked
        {&alone, VK_RIGHT, FALSE, 0, BST_CHECKED, BST_UNCHECKED},   // only one in its group
        {&first, VK_DOWN, TRUE, 1, BST_UNCHECKED, BST_CHECKED},     // moves the check
        {&first, VK_UP, FALSE, 1, BST_UNCHECKED, BST_CHECKED},      // the other one holds it already
    };
    for (const Case& c : cases) {
        // The message goes straight to PreTranslateMessage and is not dispatched, so the outcome
        // depends on that method alone.
        MSG key = {c.from->m_hWnd, WM_KEYDOWN, c.key, 0};
        EXPECT_EQ(c.consumed, c.from->PreTranslateMessage(&key)) << c.from->GetDlgCtrlID() << " key " << c.key;
        EXPECT_EQ(c.commandsTo19, m_parent.commands[19]) << c.from->GetDlgCtrlID() << " key " << c.key;
        EXPECT_EQ(c.checkedFirst, first.SendMessage(BM_GETCHECK)) << c.from->GetDlgCtrlID() << " key " << c.key;
        EXPECT_EQ(c.checkedSecond, second.SendMessage(BM_GETCHECK)) << c.from->GetDlgCtrlID() << " key " << c.key;
    }
    // The button that loses the check sends no command, and neither does the one that is alone in
    // its group.
    EXPECT_EQ(0, m_parent.commands[18]);
    EXPECT_EQ(0, m_parent.commands[20]);
}

TEST_F(ButtonFixture, AutoRepeatSendsOnlyWhileHeldOverTheButton)
{
    CDARAButton button;
    MakeButton(button, BS_PUSHBUTTON, 21);
    button.SetAutoRepeatMode(300);
    m_parent.commands.clear();
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 12));
    // Timer ticks are sent by hand. Windows produces real WM_TIMER messages when a queue is read,
    // which this test does not do, so the 300 set above adds no ticks of its own and the counts
    // are exact.
    button.SendMessage(WM_TIMER, 1, 0);
    button.SendMessage(WM_TIMER, 1, 0);
    // One command for each of the two ticks; the press itself has sent none.
    EXPECT_EQ(2, m_parent.commands[21]);
    // Leaving the button pauses the commands without ending the press: the tick after this adds
    // nothing, and moving back inside is enough to resume, with no new WM_LBUTTONDOWN.
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 200));
    button.SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(2, m_parent.commands[21]);
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 12));
    button.SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(3, m_parent.commands[21]);
    // Cancelling ends the press for good. The pointer was last over the button, yet the next tick
    // leaves the count at 3.
    button.SendMessage(WM_CANCELMODE);
    button.SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(3, m_parent.commands[21]);
}

TEST_F(ButtonFixture, SizeToContentOfAnImageButton)
{
    struct Case {
        BOOL topImage;
        CSize image;
        // The image size plus 10 on each axis: 32 x 20 gives 42 x 30, and an empty image still
        // leaves 10 x 10. With no text, placing the image on top changes nothing.
        CSize expected;
    };
    const Case cases[] = {{FALSE, CSize(16, 16), CSize(26, 26)},
                          {TRUE, CSize(16, 16), CSize(26, 26)},
                          {FALSE, CSize(32, 20), CSize(42, 30)},
                          {FALSE, CSize(0, 0), CSize(10, 10)}};
    for (const Case& c : cases) {
        CDARAButton button;
        MakeButton(button, BS_PUSHBUTTON, 31);
        button.m_bTopImage = c.topImage;
        button.m_sizeImage = c.image;
        EXPECT_EQ(c.expected, button.SizeToContent(TRUE));
        // Both arguments must return the same size. The window rectangle is read after this second
        // call, so it shows the size once both have run.
        EXPECT_EQ(c.expected, button.SizeToContent(FALSE));
        CRect window;
        button.GetWindowRect(&window);
        EXPECT_EQ(c.expected, window.Size());
        button.DestroyWindow();
    }
}

namespace {

// Records the content rectangle a paint hands to the text and image drawing.
class ContentRecorder : public CDARAButton {
public:
    // Stores the rectangle, then lets the base class draw as usual. A later paint overwrites the
    // stored value, so a test should read it right after its own draw.
    void OnDrawText(CDC* pDC, const CRect& rect, UINT uiState) override
    {
        content = rect;
        CDARAButton::OnDrawText(pDC, rect, uiState);
    }
    CRect content;
};

}  // namespace

TEST_F(ButtonFixture, TextBesideTheMarkStartsPastTheBoxOrEndsAtIt)
{
    // The mark is as tall as the text plus 2, but at most the button height less 2. A text height
    // of 15 gives 17, so content runs from 18 to 100, or from 1 to 83 with the text on the left. A
    // text height of 30 is cut to 22.
    const int box = std::min(24 - 2, DARAGlobals().m_nTextHeight + 2);
    struct Case {
        DWORD style;
        CRect content;
    } cases[] = {{BS_AUTOCHECKBOX, CRect(box + 1, 0, 100, 24)},
                 {BS_AUTOCHECKBOX | BS_LEFTTEXT, CRect(1, 0, 100 - box, 24)},
                 {BS_AUTORADIOBUTTON | BS_LEFTTEXT, CRect(1, 0, 100 - box, 24)}};
    int id = 60;
    for (const Case& c : cases) {
        ContentRecorder button;
        MakeButton(button, c.style, ++id, 10, L"mark");
        // The canvas has the same size as the button because DrawButtonInto passes the canvas size
        // as the item rectangle.
        uitest::DibCanvas canvas(100, 24, RGB(255, 255, 255));
        DrawButtonInto(button, canvas);
        EXPECT_EQ(c.content, button.content) << std::hex << c.style;
        button.DestroyWindow();
    }
}

TEST_F(ButtonFixture, AnImageWiderThanTheButtonIsCentredAcrossIt)
{
    // 32 x 8, 24-bit: the left half red, the right half blue.
    BITMAPINFO info = {};
    // A positive height means the rows are stored bottom up; this does not matter here, as all
    // eight rows are the same.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, 8, 1, 24, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(nullptr, bitmap);
    auto* bytes = static_cast<BYTE*>(bits);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) {
            // A row takes 32 x 3 = 96 bytes, already a multiple of 4, so the DIB has no padding at
            // the row ends. Another width may need the stride rounded up.
            BYTE* pixel = bytes + y * 96 + x * 3;
            pixel[0] = x < 16 ? 0 : 200;  // blue
            pixel[1] = 0;
            pixel[2] = x < 16 ? 200 : 0;  // red
        }
    CDARAButton button;
    MakeButton(button, BS_PUSHBUTTON, 71);
    // Without borders and focus rectangle, nothing is painted over the pixels that are compared.
    button.m_nFlatStyle = CDARAButton::ButtonStyleNoBorders;
    button.m_bDrawFocus = FALSE;
    button.SetImage(bitmap, TRUE, nullptr, FALSE);
    // The content is 16 wide (2 to 18): the middle of the image shows, its
    // halves meeting at the content's centre.
    uitest::DibCanvas canvas(20, 24, RGB(255, 255, 255));
    DrawButtonInto(button, canvas);
    // The content's centre is 10, so the 32 wide image starts at 10 - 16 = -6. Canvas x 5 shows
    // image column 11, in the red half, and x 13 shows column 19, in the blue half. An image
    // aligned to the left at 2 would put column 11 at x 13 and fail the second check.
    EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(5, 12)) << uitest::DescribeColor(canvas.Pixel(5, 12));
    EXPECT_EQ(RGB(0, 0, 200), canvas.Pixel(13, 12)) << uitest::DescribeColor(canvas.Pixel(13, 12));
}

TEST_F(ButtonFixture, FaceColourAndCheckedHighlight)
{
    CDARAButton button;
    MakeButton(button, BS_PUSHBUTTON, 41);
    button.m_clrFace = RGB(10, 200, 10);
    struct Case {
        BOOL checked, pushedHot;
        bool plainFace;
    };
    // Checked alone changes the face, while checked, pushed and highlighted together brings the
    // plain face colour back.
    const Case cases[] = {{FALSE, FALSE, true}, {TRUE, FALSE, false}, {TRUE, TRUE, true}};
    for (const Case& c : cases) {
        button.m_bChecked = c.checked;
        // The state is set in the fields directly, so the painting is tested without going through
        // mouse handling.
        button.m_bPushed = button.m_bHighlighted = c.pushedHot;
        uitest::DibCanvas canvas(100, 24, RGB(255, 255, 255));
        DrawButtonInto(button, canvas);
        const COLORREF centre = canvas.Pixel(60, 12);
        EXPECT_EQ(c.plainFace, centre == RGB(10, 200, 10)) << uitest::DescribeColor(centre);
        // The 3D border's outer edge.
        EXPECT_NE(RGB(10, 200, 10), canvas.Pixel(0, 12));
    }
}

// The same rule as for a subclassed button, but by way of Create. The type bits follow the same OR
// with BS_OWNERDRAW: BS_AUTO3STATE gives 6 | 0x0B = 0x0F.
TEST_F(ButtonFixture, CreatedButtonKeepsTheKindItWasAskedFor)
{
    struct Case {
        DWORD style;
        BOOL check, radio, threeState;
        DWORD typeAfter;
    };
    const Case cases[] = {{BS_AUTOCHECKBOX, TRUE, FALSE, FALSE, BS_OWNERDRAW},
                          {BS_AUTORADIOBUTTON, FALSE, TRUE, FALSE, BS_OWNERDRAW},
                          {BS_AUTO3STATE, TRUE, FALSE, TRUE, 0x0F},
                          {BS_DEFPUSHBUTTON, FALSE, FALSE, FALSE, BS_OWNERDRAW}};
    int id = 300;
    for (const Case& c : cases) {
        CDARAButton button;
        ASSERT_TRUE(button.Create(L"made", WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 110, 34), &m_parent, ++id));
        EXPECT_EQ(c.check, button.m_bCheckButton) << c.style;
        EXPECT_EQ(c.radio, button.m_bRadioButton) << c.style;
        EXPECT_EQ(c.threeState, button.m_b3State) << c.style;
        EXPECT_EQ(c.typeAfter, button.GetStyle() & BS_TYPEMASK) << c.style;
        EXPECT_TRUE(button.IsMarkButton() == (c.check || c.radio)) << c.style;
        button.DestroyWindow();
    }
    // Goes beyond the flags: a box made by Create must also toggle when clicked.
    CDARAButton check;
    ASSERT_TRUE(check.Create(L"made", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 110, 34), &m_parent, 399));
    Click(check);
    EXPECT_EQ(BST_CHECKED, check.SendMessage(BM_GETCHECK));
}

TEST_F(ButtonFixture, ImagesByStateAndADedicatedDisabledImage)
{
    // 24-bit images: no alpha channel to take into account.
    auto solid = [](COLORREF color) {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, 8, 1, 24, BI_RGB};
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* bytes = static_cast<BYTE*>(bits);
        // A row of 8 pixels takes 24 bytes, a multiple of 4, so there is no padding and the 64
        // pixels can be filled as one run. The bytes are in blue, green, red order.
        for (int i = 0; i < 8 * 8; ++i) {
            bytes[i * 3] = GetBValue(color);
            bytes[i * 3 + 1] = GetGValue(color);
            bytes[i * 3 + 2] = GetRValue(color);
        }
        return bitmap;
    };
    CDARAButton button;
    MakeButton(button, BS_PUSHBUTTON, 51);
    button.m_clrFace = RGB(255, 255, 255);
    button.m_bDrawFocus = FALSE;
    struct Case {
        bool dedicatedDisabled;
        bool hot;
        UINT state;
        bool disabledImage;  // drawn in the dedicated disabled image's colour
    } cases[] = {{false, false, 0, false}, {true, true, 0, false}, {true, true, ODS_DISABLED, true},
                 // The images are taken in order up to the first missing one:
                 // without a hot image the disabled one is not taken.
                 {true, false, ODS_DISABLED, false}};
    for (const Case& c : cases) {
        // One button serves all rows, so each call must fully replace the images of the row
        // before. The hot image has the same red as the normal one, which leaves blue as the sign
        // of the dedicated disabled image.
        button.SetImage(solid(RGB(200, 0, 0)), TRUE, c.hot ? solid(RGB(200, 0, 0)) : nullptr, FALSE, FALSE,
                        c.dedicatedDisabled ? solid(RGB(0, 0, 200)) : nullptr);
        EXPECT_EQ(CSize(8, 8), button.m_sizeImage);
        uitest::DibCanvas canvas(100, 24, RGB(255, 255, 255));
        DrawButtonInto(button, canvas, c.state);
        // Without text the image sits in the middle of the content.
        const COLORREF pixel = canvas.Pixel(50, 12);
        SCOPED_TRACE(testing::Message() << c.dedicatedDisabled << c.hot << " " << c.state);
        if (c.disabledImage) {
            EXPECT_EQ(RGB(0, 0, 200), pixel);
        } else if (c.state == 0) {
            EXPECT_EQ(RGB(200, 0, 0), pixel);
        } else {
            // The disabled look has no fixed colour to compare with, so this checks merely that
            // the blue image was not used.
            EXPECT_NE(RGB(0, 0, 200), pixel);
        }
    }
    // Disabled without a dedicated image: drawn in the disabled look, not in its colour.
    button.SetImage(solid(RGB(200, 0, 0)), TRUE, nullptr, FALSE);
    uitest::DibCanvas canvas(100, 24, RGB(255, 255, 255));
    DrawButtonInto(button, canvas, ODS_DISABLED);
    EXPECT_NE(RGB(200, 0, 0), canvas.Pixel(50, 12));
    // The handle returned for the message must be the one the button's image holder has, not the
    // handle of an earlier image.
    EXPECT_EQ(reinterpret_cast<LRESULT>(button.m_Image.GetImageWell()), button.SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}

TEST_F(ButtonFixture, AutomaticTooltipShowsTextThatDoesNotFit)
{
    CDARAButton button;
    const wchar_t* text = L"A caption far too long for this small button";
    MakeButton(button, BS_PUSHBUTTON, 61, 10, text);
    button.m_bAutomaticTooltip = TRUE;
    // The width that fits comes between two that do not, so the tooltip must be both removed and
    // set again.
    struct Case {
        int width;
        bool tooltip;
    } cases[] = {{60, true}, {390, false}, {40, true}};
    for (const Case& c : cases) {
        // Each width differs from the one before, starting from 100, so Windows reports a size
        // change each time. That marks the tooltip for checking; the next paint measures the text,
        // sets or clears the tooltip and drops the mark.
        button.SetWindowPos(nullptr, 0, 0, c.width, 24, SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_TRUE(button.m_bCheckTooltip);
        uitest::DibCanvas canvas(c.width, 24);
        DrawButtonInto(button, canvas);
        EXPECT_FALSE(button.m_bCheckTooltip);
        EXPECT_EQ(c.tooltip ? std::wstring(text) : std::wstring(), std::wstring(button.GetTooltip())) << c.width;
    }
}

namespace {

// A tooltip class an application installs for buttons.
class ButtonTip : public CToolTipCtrl {
    // Run-time class information is what lets a tooltip be made from RUNTIME_CLASS alone, and what
    // the IsKindOf checks below rely on.
    DECLARE_DYNCREATE(ButtonTip)
};
IMPLEMENT_DYNCREATE(ButtonTip, CToolTipCtrl)

// A button tooltip that keeps the mouse messages relayed to it.
class RelayRecordingTip : public CToolTipCtrl {
    DECLARE_DYNCREATE(RelayRecordingTip)
public:
    // Static because the test does not create the tooltip object itself. The list is shared by all
    // instances, so a test has to clear it before it starts recording.
    static std::vector<UINT> s_relayed;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The lParam of TTM_RELAYEVENT points to the original MSG. The message inside it is
        // recorded, not the relay message, and a null pointer is passed over.
        if (message == TTM_RELAYEVENT && lParam)
            s_relayed.push_back(reinterpret_cast<const MSG*>(lParam)->message);
        return CToolTipCtrl::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(RelayRecordingTip, CToolTipCtrl)
std::vector<UINT> RelayRecordingTip::s_relayed;

}  // namespace

TEST_F(ButtonFixture, TooltipComesFromTheTooltipManagerAndIsRebuiltByIt)
{
    CDARATooltipManager manager;
    // The index is the bit number of the tooltip type: 1 << 6 = 0x40.
    manager.SetTooltipClass(6, RUNTIME_CLASS(ButtonTip), FALSE);  // type 0x40: buttons
    CDARATooltipManager::s_pInstalled = &manager;
    struct Restore {
        // Resets the pointer even when an ASSERT leaves the test early. Locals are destroyed in
        // reverse order: the button goes first, while the manager is still installed, then this
        // guard clears the pointer, and the manager goes last. Keep the declarations in this
        // order.
        ~Restore() { CDARATooltipManager::s_pInstalled = nullptr; }
    } restore;
    CDARAButton button;
    MakeButton(button, BS_PUSHBUTTON, 62, 10, L"Tip");
    button.SetTooltip(L"The whole story");
    ASSERT_NE(nullptr, button.m_pToolTip);
    EXPECT_TRUE(button.m_pToolTip->IsKindOf(RUNTIME_CLASS(ButtonTip)));
    EXPECT_EQ(std::wstring(L"The whole story"), std::wstring(button.GetTooltip()));

    // A rebuild makes it again, keeping its text.
    CToolTipCtrl* before = button.m_pToolTip;
    // The handle is kept because the old tooltip object may be gone after the rebuild; only the
    // handle is looked at afterwards.
    HWND beforeWnd = before->GetSafeHwnd();
    manager.RebuildAll();
    ASSERT_NE(nullptr, button.m_pToolTip);
    EXPECT_FALSE(::IsWindow(beforeWnd));
    EXPECT_TRUE(button.m_pToolTip->IsKindOf(RUNTIME_CLASS(ButtonTip)));
    EXPECT_EQ(std::wstring(L"The whole story"), std::wstring(button.GetTooltip()));
    button.DestroyWindow();
    EXPECT_EQ(nullptr, button.m_pToolTip);
}

TEST_F(ButtonFixture, MouseMovesAndLeftButtonMessagesReachTheTooltip)
{
    CDARATooltipManager manager;
    manager.SetTooltipClass(6, RUNTIME_CLASS(RelayRecordingTip), FALSE);  // type 0x40: buttons
    CDARATooltipManager::s_pInstalled = &manager;
    struct Restore {
        ~Restore() { CDARATooltipManager::s_pInstalled = nullptr; }
    } restore;
    CDARAButton button;
    MakeButton(button, BS_PUSHBUTTON, 64, 10, L"Tip");
    button.SetTooltip(L"Told");
    ASSERT_TRUE(button.m_pToolTip && button.m_pToolTip->IsKindOf(RUNTIME_CLASS(RelayRecordingTip)));
    // Setting up the tooltip may already have relayed something, so recording starts afresh here.
    RelayRecordingTip::s_relayed.clear();
    for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_KEYUP}) {
        MSG msg = {button.m_hWnd, message, 0, MAKELPARAM(5, 5)};
        button.PreTranslateMessage(&msg);
    }
    // The right button and the key release are not passed on, and the order of the others must be
    // kept.
    const std::vector<UINT> expected = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    EXPECT_EQ(expected, RelayRecordingTip::s_relayed);
    button.DestroyWindow();
}

TEST_F(ButtonFixture, EnterIsLeftToAnOpenLibraryMenu)
{
    CDARAButton button;
    MakeButton(button, BS_PUSHBUTTON, 63, 10, L"Go");
    MSG enter = {button.m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    // With no menu open, the button consumes Enter and sends its command once. The same message is
    // used again below, so the active popup is all that differs.
    EXPECT_TRUE(button.PreTranslateMessage(&enter));
    EXPECT_EQ(1, m_parent.commands[63]);

    CWnd menu;
    ASSERT_TRUE(menu.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"menu", WS_POPUP, CRect(0, 0, 10, 10),
                              nullptr, 0));
    CDARAPopupMenu::s_pActivePopup = &menu;
    EXPECT_FALSE(button.PreTranslateMessage(&enter));
    EXPECT_EQ(1, m_parent.commands[63]);
    // The pointer refers to a local window, so it has to be cleared before that window goes;
    // otherwise later tests would see a menu that no longer exists.
    CDARAPopupMenu::s_pActivePopup = nullptr;
    menu.DestroyWindow();
}

namespace {

// A parent that learns of the link button's clicks only when the button
// passes them on.
class LinkParent : public CWnd {
public:
    void OnLinkClicked() { ++clicks; }
    int clicks = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LinkParent, CWnd)
    ON_BN_CLICKED(77, OnLinkClicked)
END_MESSAGE_MAP()

std::vector<CString>& OpenedLinks()
{
    // The link opener is a plain function pointer, so its lambda cannot capture anything; this
    // static list is how it passes the links to the test.
    static std::vector<CString> links;
    return links;
}

}  // namespace

TEST(URLLinkButton, ClickOpensTheLinkInsteadOfTellingTheParent)
{
    CDARAButton::EnableWinXPTheme(FALSE);
    LinkParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                                nullptr, 0));
    auto* saved = CDARAURLLinkButton::s_pfnOpenLink;
    // Replaces the opener for the whole class, so that a click records the link instead of opening
    // it. The saved pointer is put back at the end of the test.
    CDARAURLLinkButton::s_pfnOpenLink = [](const CString& link) { OpenedLinks().push_back(link); };
    OpenedLinks().clear();
    CDARAURLLinkButton link;
    ASSERT_TRUE(link.Create(L"example.org/help", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 160, 34), &parent,
                            77));
    auto click = [&] {
        link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 12));
        link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 12));
    };
    // Without a URL the text is the link; the prefix comes first.
    link.SetURLPrefix(L"https://");
    click();
    // The URL takes the place of the button's text, but the prefix set before stays in front of
    // it.
    link.SetURL(L"example.org/mail");
    click();
    EXPECT_EQ((std::vector<CString>{L"https://example.org/help", L"https://example.org/mail"}), OpenedLinks());
    EXPECT_EQ(0, parent.clicks);
    EXPECT_FALSE(link.m_bHighlighted);

    // A disabled link opens nothing; one set to pass its clicks on tells the parent.
    link.EnableWindow(FALSE);
    // SendMessage would get a click past the disabled state, so the notification is sent to the
    // parent directly. MFC finds the button by the handle in lParam and lets it handle its own
    // command first; it must neither open the link nor let the parent's handler run.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(77, BN_CLICKED), reinterpret_cast<LPARAM>(link.m_hWnd));
    EXPECT_EQ(2u, OpenedLinks().size());
    EXPECT_EQ(0, parent.clicks);
    link.EnableWindow(TRUE);
    // With this flag a click goes the other way: the list stays at two links and the parent's
    // handler runs once.
    link.m_bDefaultClickProcess = TRUE;
    click();
    EXPECT_EQ(2u, OpenedLinks().size());
    EXPECT_EQ(1, parent.clicks);

    CDARAURLLinkButton::s_pfnOpenLink = saved;
    link.DestroyWindow();
    parent.DestroyWindow();
}
