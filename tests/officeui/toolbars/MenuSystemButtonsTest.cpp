// The menu bar's system buttons and the show-all row: sizes from the system
// metrics and the look, drawing probed by pixel, none of them stored.
#include "ToolbarFixtures.h"
#include "toolbar_tests_res.h"

#include "officeui/foundation/DARAMenuGlyphs.h"
#include "classlib/MdiFrameWnd.h"
#include "officeui/toolbars/DARAKeyHelper.h"
#include "officeui/toolbars/DARAMenuSystemButtons.h"

#include "UiHarness.h"

#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include <gtest/gtest.h>

namespace {

using uitest::DibCanvas;

// Pixels of the canvas that are not its ground colour.
int Painted(const DibCanvas& canvas, int width, int height, COLORREF ground)
{
    // Each comparison adds 0 or 1, so the result is a pixel count; 0 means the drawing left the
    // canvas untouched.
    int painted = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            painted += canvas.Pixel(x, y) != ground;
    return painted;
}

TEST(MenuSystemButtons, SizesComeFromTheSystemAndTheLook)
{
    DibCanvas canvas(8, 8);
    CDC dc;
    // The DC belongs to the canvas and is only lent to the CDC. It must be detached before the CDC
    // goes out of scope, since the destructor deletes a DC that is still attached.
    dc.Attach(canvas.Dc());
    const CSize menu(::GetSystemMetrics(SM_CXMENUSIZE), ::GetSystemMetrics(SM_CYMENUSIZE));
    CDARAToolbarMenuButtonsButton close(SC_CLOSE);
    EXPECT_EQ(close.CalculateSize(&dc, CSize(23, 22), TRUE), menu);
    EXPECT_EQ(close.CalculateSize(&dc, CSize(23, 22), FALSE), menu) << "whatever the orientation";
    CDARAToolbarSystemMenuButton system(nullptr, nullptr);
    // Only the width comes from the system's menu size; the height is that of the default size
    // passed in, here 22.
    EXPECT_EQ(system.CalculateSize(&dc, CSize(23, 22), TRUE), CSize(menu.cx, 22));
    CDARAShowAllButton showAll;
    showAll.m_strText = L"a long text that does not count";
    // The width is a fixed 50 and the height is the menu glyph's plus 6. The text and the default
    // size of 23 by 22 have no influence.
    EXPECT_EQ(showAll.CalculateSize(&dc, CSize(23, 22), TRUE),
              CSize(50, CDARAMenuGlyphs::GetGlyphSize().cy + 6));
    EXPECT_FALSE(showAll.OnClick(nullptr, FALSE)) << "not on a popup menu's bar";
    dc.Detach();
}

TEST(MenuSystemButtons, CaptionButtonsDrawAndGreyWhenDisabled)
{
    const COLORREF ground = RGB(1, 2, 3);
    // Two canvases with the same ground take the enabled and the disabled drawing, so that they
    // can be compared pixel by pixel.
    DibCanvas enabled(20, 20, ground), disabled(20, 20, ground);
    CDARAToolbarMenuButtonsButton close(SC_CLOSE);
    CDC dc;
    dc.Attach(enabled.Dc());
    close.OnDraw(&dc, CRect(0, 0, 20, 20), nullptr);
    dc.Detach();
    // The same button is drawn again with only its style changed, so a difference between the
    // canvases comes from the disabled state.
    close.m_nStyle = DARA_TBBS_DISABLED;
    dc.Attach(disabled.Dc());
    close.OnDraw(&dc, CRect(0, 0, 20, 20), nullptr);
    dc.Detach();
    // The canvas has 20 * 20 = 400 pixels; more than half of them must have been painted.
    EXPECT_GT(Painted(enabled, 20, 20, ground), 200) << "a caption button fills its rectangle";
    // Both loops stop at the first differing pixel, as one is enough.
    bool differs = false;
    for (int y = 0; y < 20 && !differs; ++y)
        for (int x = 0; x < 20 && !differs; ++x)
            differs = enabled.Pixel(x, y) != disabled.Pixel(x, y);
    EXPECT_TRUE(differs) << "the disabled form is drawn inactive";
    // An unknown command draws nothing.
    DibCanvas none(20, 20, ground);
    CDARAToolbarMenuButtonsButton other(0x1234);
    dc.Attach(none.Dc());
    other.OnDraw(&dc, CRect(0, 0, 20, 20), nullptr);
    dc.Detach();
    EXPECT_EQ(Painted(none, 20, 20, ground), 0);
}

TEST(MenuSystemButtons, SystemButtonShowsTheChildsIconAtItsLeft)
{
    const COLORREF ground = RGB(1, 2, 3);
    // A predefined system icon is shared, so the test does not destroy it.
    HICON icon = ::LoadIconW(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    // The canvas is 20 pixels wider than the menu size, which leaves empty space to the right of
    // the icon for the check at the end.
    const int width = ::GetSystemMetrics(SM_CXMENUSIZE) + 20;
    DibCanvas canvas(width, 24, ground);
    CDC dc;
    dc.Attach(canvas.Dc());
    // Drawing without an icon leaves the canvas untouched, so the same canvas can serve for the
    // button with an icon afterwards.
    CDARAToolbarSystemMenuButton noIcon(nullptr, nullptr);
    noIcon.OnDraw(&dc, CRect(0, 0, width, 24), nullptr);
    EXPECT_EQ(Painted(canvas, width, 24, ground), 0) << "nothing without an icon";
    CDARAToolbarSystemMenuButton system(nullptr, icon);
    system.OnDraw(&dc, CRect(0, 0, width, 24), nullptr);
    dc.Detach();
    EXPECT_GT(Painted(canvas, width, 24, ground), 0);
    // The icon is no wider than a small icon and no wider than the button. The parentheses around
    // std::min keep a Windows macro of that name from being expanded.
    const int iconWidth = (std::min)(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CXMENUSIZE));
    // One column two pixels past the icon is probed over the full height.
    for (int y = 0; y < 24; ++y)
        EXPECT_EQ(canvas.Pixel(iconWidth + 2, y), ground) << "nothing right of the icon";
}

TEST(MenuSystemButtons, NoneOfThemIsSavedWithTheBar)
{
    CTestFrame frame;
    CDARAToolBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
    bar.InsertButton(new CDARAToolbarSystemMenuButton(nullptr, nullptr));
    bar.InsertButton(CDARAToolbarButton(ID_TEST_NEW, -1, L"New"));
    bar.InsertButton(new CDARAToolbarMenuButtonsButton(SC_CLOSE));
    CDARAToolBar loaded;
    EXPECT_EQ(RoundTripWithMarker(bar, loaded), 0xC0FFEEu);
    // Three buttons went in and one comes back: the two system buttons are skipped when the bar is
    // written, and the ordinary one between them survives.
    ASSERT_EQ(loaded.GetCount(), 1);
    EXPECT_EQ(loaded.GetButton(0)->m_nID, static_cast<UINT>(ID_TEST_NEW));
}

}  // namespace

namespace {

TEST(ShowAllButton, TheTipNamesTheExpandKeyOnAHeapCopy)
{
    CDARAShowAllButton showAll;
    // Without a structure to fill in, the hit test reports no tip.
    EXPECT_FALSE(showAll.OnToolHitTest(nullptr, nullptr));
    TOOLINFOW info{};
    // A value other than 0 is put in first, so the check for 0 further down proves that the button
    // wrote the field.
    info.uId = 99;
    ASSERT_TRUE(showAll.OnToolHitTest(nullptr, &info));
    ASSERT_NE(nullptr, info.lpszText);
    const ACCEL expand = {FVIRTKEY | FCONTROL, VK_DOWN, 0};
    CString key;
    // The expected key text comes from the same helper the tip's key names are made with
    // elsewhere, so the test does not depend on the keyboard layout's language.
    CDARAKeyHelper(&expand).Format(key);
    ASSERT_FALSE(key.IsEmpty());
    // This copies the text, so it can be searched independently of the buffer released at the end.
    const CString text = info.lpszText;
    EXPECT_NE(-1, text.Find(key)) << "the key name is the insert";
    EXPECT_EQ(-1, text.Find(L"%1"));
    EXPECT_EQ(0u, info.uId);
    free(info.lpszText);  // as the tooltip machinery does
}

}  // namespace

namespace {

class CTestMdiFrame : public CMDIFrameWnd {
protected:
    // The base class deletes the frame object here once its window is gone, which must not happen
    // to an object that was not made with new.
    void PostNcDestroy() override {}  // lives on the test's stack
};

// An MDI frame with a maximised child and a window playing the menu bar.
struct MdiHost {
    MdiHost()
    {
        frame.Create(nullptr, L"mdi", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300));
        // Shows the frame without activating it.
        frame.ShowWindow(SW_SHOWNA);
        bar.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 22), &frame, 5);
        // Made with new because a child frame deletes itself when its window is destroyed; the
        // destructor below therefore only destroys the main frame.
        child = new CMDIChildWnd;
        child->Create(nullptr, L"doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, &frame);
        // The handle is kept beside the pointer: after the child is closed the pointer is no
        // longer valid, while the handle can still be passed to IsWindow.
        hChild = child->GetSafeHwnd();
    }
    ~MdiHost() { frame.DestroyWindow(); }
    CTestMdiFrame frame;
    CStatic bar;
    CMDIChildWnd* child;
    HWND hChild;
};

TEST(SystemMenuButton, ADoubleClickClosesTheChildUnlessItsCloseIsDisabled)
{
    for (bool closeDisabled : {true, false}) {
        SCOPED_TRACE(closeDisabled);
        // A new host for each pass, because a double click that succeeds destroys the child.
        MdiHost h;
        ASSERT_EQ(&h.frame, CDARAToolbarSystemMenuButton::GetMDIFrame(&h.bar));
        // With FALSE the window gets its own copy of the system menu, so greying Close affects
        // this child alone.
        HMENU system = ::GetSystemMenu(h.hChild, FALSE);
        ASSERT_NE(nullptr, system);
        if (closeDisabled)
            ::EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        CDARAToolbarSystemMenuButton button(system, nullptr);
        button.OnDoubleClick(&h.bar);
        // Pending messages are handled first, so that a close still in the queue has taken effect
        // before the child is looked for.
        uitest::PumpPending();
        EXPECT_EQ(closeDisabled, ::IsWindow(h.hChild) != FALSE);
    }
}

TEST(SystemMenuButton, ThePopupsCommandsGoToTheRoutingFramesActiveChild)
{
    // Two complete frames, each with its own child, so that the popup's target tells which frame
    // was chosen.
    MdiHost own, routing;
    CDARAToolBar bar;
    ASSERT_TRUE(bar.Create(&own.frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE810));
    HMENU system = ::GetSystemMenu(own.hChild, FALSE);
    ASSERT_NE(nullptr, system);
    auto* button = new CDARAToolbarSystemMenuButton(system, nullptr);
    bar.InsertButton(button);
    bar.AdjustLocations();
    // Without an override the commands go to the child of the frame the bar sits in; with one they
    // go to the other frame's child, although the bar and the system menu stay the same.
    struct Case {
        CFrameWnd* routingFrame;
        HWND expected;
    } const cases[] = {{nullptr, own.hChild}, {&routing.frame, routing.hChild}};
    for (const Case& c : cases) {
        CDARAFrameImpl::SetTopLevelFrameOverride(c.routingFrame);
        ASSERT_TRUE(button->OpenPopupMenu(&bar));
        CDARAPopupMenu* popup = button->GetPopupMenu();
        ASSERT_NE(nullptr, popup);
        ASSERT_NE(nullptr, popup->GetMessageWnd());
        EXPECT_EQ(c.expected, popup->GetMessageWnd()->GetSafeHwnd());
        // Closes the popup and lets its messages run out before the next case opens another one.
        button->OnCancelMode();
        uitest::PumpPending();
    }
    // The override is static and would otherwise still point to a local frame after this test.
    CDARAFrameImpl::SetTopLevelFrameOverride(nullptr);
    bar.DestroyWindow();
}

TEST(SystemMenuButton, TheMenuCopyTakesTheSystemMenusStates)
{
    HMENU system = ::CreatePopupMenu();
    ::AppendMenuW(system, MF_STRING, SC_RESTORE, L"Restore");
    ::AppendMenuW(system, MF_STRING | MF_GRAYED, SC_MOVE, L"Move");
    ::AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(system, MF_STRING | MF_CHECKED, SC_MAXIMIZE, L"Maximize");
    ::AppendMenuW(system, MF_STRING | MF_DISABLED, SC_CLOSE, L"Close");
    HMENU copy = ::CreatePopupMenu();
    // The copy starts with its items enabled and unchecked, so a state found later was put there
    // by ApplySystemMenuState.
    for (UINT id : {SC_RESTORE, SC_MOVE, SC_MAXIMIZE, SC_CLOSE})
        ::AppendMenuW(copy, MF_STRING, id, L"item");
    CDARAToolbarSystemMenuButton button(system, nullptr);
    button.ApplySystemMenuState(copy);
    struct Case {
        UINT id, state;
    } const cases[] = {{SC_RESTORE, 0}, {SC_MOVE, MF_GRAYED}, {SC_MAXIMIZE, MF_CHECKED}, {SC_CLOSE, MF_DISABLED}};
    // Items are matched by command id. The mask keeps greyed and disabled apart, so Move must come
    // out greyed without the disabled flag, and Close the other way round.
    for (const Case& c : cases)
        EXPECT_EQ(c.state, ::GetMenuState(copy, c.id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) << c.id;
    ::DestroyMenu(copy);
    ::DestroyMenu(system);
}

}  // namespace
