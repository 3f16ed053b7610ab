// Popup shadows (geometry, transparency to the mouse, following the owner,
// the layered image) and the popup animations.
#include "BarTestKit.h"
#include "../common/FakeSystem.h"

#include "BarsTestApp.h"
#include "UiHarness.h"
#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/Shadow.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/bars/ThemeFlat.h"
#include "classlib/WndClasses.h"
#include "cmdbars/common/ColorTable.h"

#include <gtest/gtest.h>

namespace {

// The manager's shadow at the index, in creation order.
CTKPShadowWnd* ShadowAt(const CTKPShadowManager& manager, INT_PTR index)
{
    // FindIndex gives null for an index past the end, and the caller then gets null instead of a
    // shadow.
    POSITION position = manager.shadows.FindIndex(index);
    return position ? static_cast<CTKPShadowWnd*>(manager.shadows.GetAt(position)) : nullptr;
}

// A popup bar window at a screen rectangle, drawn by its own theme.
struct Popup {
    // Takes a screen rectangle. The position and the theme are set before the window exists, so it
    // is already a popup in that theme when first shown.
    Popup(CTKPBarPaintManager* theme, CRect rect)
    {
        BarsApp();
        bar = new CTKPCommandBar;
        bar->Position = TKPBAR_POPUP;
        bar->SetPaintManager(theme);
        LPCWSTR className = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
        // Shown without activation: other test programs keep their active windows.
        bar->CreateEx(WS_EX_TOOLWINDOW, className, L"", WS_POPUP, rect, nullptr, 0);
        bar->ShowWindow(SW_SHOWNA);
    }
    // The manager is shared by the tests and outlives the bar, so the bar's shadows are taken off
    // its list before the reference is given up. This also holds when a test has already destroyed
    // the window and no shadows are left.
    ~Popup()
    {
        CTKPShadowManager::Get().RemoveShadows(bar);
        bar->InternalRelease();
    }
    // Created with one reference, which the destructor gives back; tests must not release it
    // themselves.
    CTKPCommandBar* bar;
};

// Gives screen coordinates, the same ones CreatePopupShadows and CreateShadow work in, so results
// compare directly with the popup's rectangle.
CRect WindowRect(CWnd* wnd)
{
    CRect rect;
    wnd->GetWindowRect(&rect);
    return rect;
}

TEST(Shadows, FlatPopupCastsBottomAndRightShadowsThatFollowIt)
{
    FakeSystem system;
    CTKPShadowManager& manager = CTKPShadowManager::Get();
    // The four-pixel strips expected below belong to layered windows; without them the flat look
    // gets two-pixel ones.
    ASSERT_TRUE(manager.IsLayeredAvailable());
    CTKPBarPaintManager* theme = MakeTheme<CTKPBarThemeFlat>();
    {
        // The inner block ends the popup before the theme is released at the end of the test.
        Popup popup(theme, CRect(100, 100, 300, 400));
        // An empty rectangle cuts nothing out of the shadows.
        manager.CreatePopupShadows(popup.bar, CRect(0, 0, 0, 0));
        ASSERT_EQ(static_cast<size_t>(manager.shadows.GetCount()), 2u);
        // The bottom shadow is made before the right one, and the indexes rely on that order.
        CTKPShadowWnd* bottom = ShadowAt(manager, 0);
        CTKPShadowWnd* right = ShadowAt(manager, 1);
        // For a popup at 100..300 by 100..400 the bottom strip is shifted 4 to the right and is 4
        // high: 104..304 by 400..404. The right strip stops at y = 400, so the corner belongs to
        // the bottom one alone and is not shaded twice.
        EXPECT_EQ(WindowRect(bottom), CRect(104, 400, 304, 404));
        EXPECT_EQ(WindowRect(right), CRect(300, 104, 304, 400));
        EXPECT_TRUE(bottom->GetExStyle() & WS_EX_LAYERED);
        EXPECT_TRUE(bottom->GetExStyle() & WS_EX_TOPMOST);
        EXPECT_TRUE(bottom->m_bFlat);
        // The point (150, 402) lies inside the bottom strip. HTTRANSPARENT passes the mouse on to
        // the window of the same thread underneath.
        EXPECT_EQ(bottom->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(150, 402)), HTTRANSPARENT);
        EXPECT_TRUE(bottom->GetStyle() & WS_VISIBLE);

        // Only the owner is hidden and shown here; the shadows must follow without a call to the
        // manager.
        popup.bar->ShowWindow(SW_HIDE);
        EXPECT_FALSE(bottom->GetStyle() & WS_VISIBLE);
        EXPECT_FALSE(right->GetStyle() & WS_VISIBLE);
        popup.bar->ShowWindow(SW_SHOWNA);
        EXPECT_TRUE(right->GetStyle() & WS_VISIBLE);

        // The shadows go with their owner's window.
        popup.bar->DestroyWindow();
        EXPECT_TRUE(manager.shadows.IsEmpty());
    }
    theme->InternalRelease();
}

// Global because a hook procedure gets no pointer of its own through which a test could hand it
// the handle.
HHOOK g_refuseWindows = nullptr;
// A nonzero result for HCBT_CREATEWND makes the system refuse the window, so its creation returns
// null. Other hook codes are passed on.
LRESULT CALLBACK RefuseWindows(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND)
        return 1;
    return ::CallNextHookEx(g_refuseWindows, code, wParam, lParam);
}

// A shadow whose window cannot be made stays listed without one, and goes with
// its owner like any other.
TEST(Shadows, AShadowWithoutItsWindowStaysUntilItsOwnerGoes)
{
    FakeSystem system;
    CTKPShadowManager& manager = CTKPShadowManager::Get();
    CTKPBarPaintManager* theme = MakeTheme<CTKPBarThemeFlat>();
    {
        Popup popup(theme, CRect(100, 100, 300, 400));
        // Set only after the popup has its window, since the hook would refuse that one too. It
        // covers this thread alone and is taken off right after the one call it is meant for.
        g_refuseWindows = ::SetWindowsHookExW(WH_CBT, RefuseWindows, nullptr, ::GetCurrentThreadId());
        ASSERT_NE(g_refuseWindows, nullptr);
        CTKPShadowWnd* shadow = manager.CreateShadow(CTKPShadowWnd::Bottom, CRect(100, 100, 300, 400),
                                                     CRect(0, 0, 0, 0), popup.bar);
        ::UnhookWindowsHookEx(g_refuseWindows);
        ASSERT_NE(shadow, nullptr);
        // A refused window still gives a shadow object, just without a handle, so callers cannot
        // take a non-null result to mean that a window exists.
        EXPECT_FALSE(::IsWindow(shadow->GetSafeHwnd()));
        ASSERT_EQ(static_cast<size_t>(manager.shadows.GetCount()), 1u);
        EXPECT_EQ(ShadowAt(manager, 0), shadow);
        // The shadow has no window of its own that could be destroyed, so it has to be found
        // through its owner.
        popup.bar->DestroyWindow();
        EXPECT_TRUE(manager.shadows.IsEmpty());
    }
    theme->InternalRelease();
}

TEST(Shadows, WithoutLayeredWindowsOnlyFlatLooksGetTwoPixelStrips)
{
    FakeSystem system;
    CTKPShadowManager& manager = CTKPShadowManager::Get();
    // The setting lives in the shared manager and is put back at the end of the test; otherwise
    // later tests would get strips instead of layered shadows.
    manager.SetLayeredAvailable(FALSE);
    CTKPBarPaintManager* flat = MakeTheme<CTKPBarThemeFlat>();
    CTKPBarPaintManager* classic = MakeTheme<CTKPBarThemeDefault>();
    {
        Popup popup(flat, CRect(100, 100, 300, 400));
        manager.CreatePopupShadows(popup.bar, CRect(0, 0, 0, 0));
        ASSERT_EQ(static_cast<size_t>(manager.shadows.GetCount()), 2u);
        // The same layout as the layered shadows with 2 in place of 4: shifted to 102..302 and 2
        // high below y = 400.
        EXPECT_EQ(WindowRect(ShadowAt(manager, 0)), CRect(102, 400, 302, 402));
        EXPECT_FALSE(ShadowAt(manager, 0)->GetExStyle() & WS_EX_LAYERED);
        Popup other(classic, CRect(400, 100, 500, 200));
        manager.CreatePopupShadows(other.bar, CRect(0, 0, 0, 0));
        EXPECT_EQ(static_cast<size_t>(manager.shadows.GetCount()), 2u);  // the default look casts none here
        // Switched off in the paint manager: nothing at all.
        flat->m_bShadowsEnabled = FALSE;
        // Here the result is null and nothing is listed, unlike a shadow whose window was refused.
        EXPECT_EQ(manager.CreateShadow(CTKPShadowWnd::Bottom, CRect(0, 0, 10, 10), CRect(), popup.bar), nullptr);
        flat->m_bShadowsEnabled = TRUE;
        // Removal goes by owner. The classic popup added none, so the list is empty afterwards.
        manager.RemoveShadows(popup.bar);
        EXPECT_TRUE(manager.shadows.IsEmpty());
    }
    manager.SetLayeredAvailable(TRUE);
    flat->InternalRelease();
    classic->InternalRelease();
}

TEST(Shadows, ExcludedRectangleIsCutOutOfTheRegion)
{
    FakeSystem system;
    CTKPBarPaintManager* flat = MakeTheme<CTKPBarThemeFlat>();
    {
        Popup popup(flat, CRect(100, 100, 300, 400));
        CTKPShadowManager& manager = CTKPShadowManager::Get();
        // The cut-out reaches from 398 to 410 and so covers the strip's full height, 400..404.
        // That leaves two pieces, one on each side of it.
        CTKPShadowWnd* bottom =
            manager.CreateShadow(CTKPShadowWnd::Bottom, CRect(100, 100, 300, 400), CRect(150, 398, 200, 410), popup.bar);
        ASSERT_NE(bottom, nullptr);
        // GetWindowRgn copies into a region that must already exist, so an empty one is made
        // first; the copy belongs to the test, which deletes it.
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        // ERROR would mean that the window has no region at all, in which case nothing would have
        // been cut out.
        ASSERT_NE(::GetWindowRgn(bottom->GetSafeHwnd(), region), ERROR);
        EXPECT_TRUE(::PtInRegion(region, 10, 1));
        EXPECT_FALSE(::PtInRegion(region, 60, 1));  // 150..200 on screen is 46..96 in the window
        EXPECT_TRUE(::PtInRegion(region, 100, 1));
        ::DeleteObject(region);
    }
    flat->InternalRelease();
}

TEST(Shadows, LayeredImageRamps)
{
    // Three different channel values show a swap: the image holds red in bits 16 to 23, whereas a
    // COLORREF holds it in the lowest byte.
    const COLORREF color = RGB(100, 200, 40);
    // Bottom shadow, flat look: A = 3, M = 15; memory row 0 is the bottom line.
    std::vector<uint32_t> bottom = CTKPShadowManager::BuildImage(CTKPShadowWnd::Bottom, 20, 4, TRUE, color);
    ASSERT_EQ(bottom.size(), 80u);
    auto at = [](const std::vector<uint32_t>& image, int cx, int x, int row) { return image[row * cx + x]; };
    // In the left end the alpha is (x + 1)(row + 1) A: 1 * 1 * 3 = 3 in the corner and 4 * 4 * 3 =
    // 48 at x = 3, row 3. The right end mirrors it, so x = 19 gives 3 again.
    EXPECT_EQ(at(bottom, 20, 0, 0) >> 24, 3u);
    EXPECT_EQ(at(bottom, 20, 3, 3) >> 24, 48u);
    EXPECT_EQ(at(bottom, 20, 19, 0) >> 24, 3u);
    // Between the ends the alpha is (row + 1) M, 4 * 15 = 60 here and 15 in row 0. The colour
    // grows with the row as well: whole in row 3, a quarter in row 0, where 100 becomes 25.
    EXPECT_EQ(at(bottom, 20, 10, 3), (60u << 24) + (100u << 16) + (200u << 8) + 40u);
    EXPECT_EQ(at(bottom, 20, 10, 0), (15u << 24) + (25u << 16) + (50u << 8) + 10u);
    // Five pixels wide the two ends meet: the right end, written last, holds x = 3 (j = 1).
    std::vector<uint32_t> narrow = CTKPShadowManager::BuildImage(CTKPShadowWnd::Bottom, 5, 4, TRUE, color);
    // Counted from the right this is 2 * 1 * 3 = 6; the left end would have put 4 * 1 * 3 = 12
    // there.
    EXPECT_EQ(at(narrow, 5, 3, 0) >> 24, 6u);
    // Right shadow, default look: A = 6, M = 30; the top end counts rows from the top.
    std::vector<uint32_t> right = CTKPShadowManager::BuildImage(CTKPShadowWnd::Right, 4, 20, FALSE, color);
    EXPECT_EQ(at(right, 4, 0, 19) >> 24, 24u);  // (r + 1)(4 - x) A with r = 0, x = 0
    EXPECT_EQ(at(right, 4, 3, 16) >> 24, 24u);  // r = 3, x = 3
    // Below the top end the alpha is (4 - x) M, strongest next to the popup: 4 * 30 = 120 at x = 0
    // and 1 * 30 = 30 at x = 3. Row 15 is the first one past the four rows of the end.
    EXPECT_EQ(at(right, 4, 0, 0) >> 24, 120u);
    EXPECT_EQ(at(right, 4, 3, 15) >> 24, 30u);
    // A shadow without width gives an empty image, so callers must check before using its pixels.
    EXPECT_TRUE(CTKPShadowManager::BuildImage(CTKPShadowWnd::Right, 0, 5, FALSE, color).empty());
}

TEST(PopupAnimation, SlideAndUnfoldEndWithTheFinishedImageFadeLeavesTheLastFrame)
{
    FakeSystem system;
    CTKPBarPaintManager* theme = MakeTheme<CTKPBarThemeDefault>();
    theme->m_nAnimationSteps = 4;
    theme->m_nAnimationTime = 4;
    const COLORREF red = RGB(255, 0, 0);
    for (int kind : {2, 3}) {
        uitest::DibCanvas finished(30, 20, red), window(30, 20, RGB(255, 255, 255));
        theme->AnimatePopup(CDC::FromHandle(window.Dc()), CDC::FromHandle(finished.Dc()), CRect(0, 0, 30, 20), kind);
        // All 30 * 20 = 600 pixels must be red, so no strip of the old window may remain after the
        // last step.
        EXPECT_EQ(window.CountColor(CRect(0, 0, 30, 20), red), 600) << kind;
    }
    uitest::DibCanvas finished(30, 20, red), window(30, 20, RGB(255, 255, 255));
    theme->AnimatePopup(CDC::FromHandle(window.Dc()), CDC::FromHandle(finished.Dc()), CRect(0, 0, 30, 20), 4);
    // The last frame drawn is 3/4 of the way: a = 191.
    COLORREF last = window.Pixel(10, 10);
    // 255 * 3 / 4 rounds down to 191, which leaves a weight of 64 for the white window. The shift
    // by 8 divides by 256, so even red over red ends at 254, and green at 63.
    EXPECT_EQ(GetRValue(last), (255 * 191 + 255 * 64) >> 8);
    EXPECT_EQ(GetGValue(last), (255 * 64) >> 8);
    // No steps, no animation; an unknown kind draws nothing.
    theme->m_nAnimationSteps = 0;
    uitest::DibCanvas untouched(30, 20, RGB(255, 255, 255));
    // Kind 3 is known to draw from the loop above, so the zero steps alone keep the canvas white.
    theme->AnimatePopup(CDC::FromHandle(untouched.Dc()), CDC::FromHandle(finished.Dc()), CRect(0, 0, 30, 20), 3);
    EXPECT_EQ(untouched.CountColor(CRect(0, 0, 30, 20), red), 0);
    theme->m_nAnimationSteps = 4;
    // The steps are back at 4, so this time only the unknown kind can be the reason that nothing
    // is drawn.
    theme->AnimatePopup(CDC::FromHandle(untouched.Dc()), CDC::FromHandle(finished.Dc()), CRect(0, 0, 30, 20), 5);
    EXPECT_EQ(untouched.CountColor(CRect(0, 0, 30, 20), red), 0);
    theme->InternalRelease();
}

// A popup of three 10-pixel rows, the middle one rarely used, drawn as
// red, green and blue bands.
TEST(PopupAnimation, ExpandingEndsWithTheFinishedImageFromEitherEdge)
{
    FakeSystem system;
    CTKPBarPaintManager* theme = MakeTheme<CTKPBarThemeDefault>();
    // The step count is also what AnimateExpanding returns when it has run.
    theme->m_nAnimationSteps = 3;
    theme->m_nAnimationTime = 3;
    Popup popup(theme, CRect(100, 100, 130, 130));
    const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    uitest::DibCanvas finished(30, 30);
    for (int i = 0; i < 3; ++i) {
        CTKPControl* row = popup.bar->GetControls()->Add(TKPCONTROL_BUTTON, 100 + i);
        // No layout runs here, so the rows are placed by hand at the same rectangles as the bands
        // of the finished image.
        row->SetRect(CRect(0, i * 10, 30, i * 10 + 10));
        row->m_bRarelyUsed = i == 1;
        CRect band(0, i * 10, 30, i * 10 + 10);
        CDC::FromHandle(finished.Dc())->FillSolidRect(band, colors[i]);
    }
    // The edge may change the frames in between, but the window must end the same for both: 30 *
    // 10 = 300 pixels of each colour in its own band.
    for (BOOL top : {TRUE, FALSE}) {
        uitest::DibCanvas window(30, 30, RGB(255, 255, 255));
        EXPECT_EQ(theme->AnimateExpanding(popup.bar, CDC::FromHandle(window.Dc()), CDC::FromHandle(finished.Dc()), top),
                  3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(window.CountColor(CRect(0, i * 10, 30, i * 10 + 10), colors[i]), 300) << top << " row " << i;
    }
    theme->m_nAnimationSteps = 0;
    uitest::DibCanvas untouched(30, 30, RGB(255, 255, 255));
    // A result of 0 comes with an untouched window: all 900 pixels are still white, so the
    // finished image has not been drawn.
    EXPECT_EQ(theme->AnimateExpanding(popup.bar, CDC::FromHandle(untouched.Dc()), CDC::FromHandle(finished.Dc()), TRUE),
              0);
    EXPECT_EQ(untouched.CountColor(CRect(0, 0, 30, 30), RGB(255, 255, 255)), 900);
    theme->InternalRelease();
}

TEST(Shadows, TheControlThatOpenedAPopupCastsOneInFlatLooksOnly)
{
    FakeSystem system;
    CTKPShadowManager& manager = CTKPShadowManager::Get();
    for (bool flat : {true, false}) {
        CTKPBarPaintManager* theme = flat ? static_cast<CTKPBarPaintManager*>(MakeTheme<CTKPBarThemeFlat>())
                                          : MakeTheme<CTKPBarThemeDefault>();
        Popup bar(theme, CRect(100, 100, 300, 130));
        CTKPControl* control = bar.bar->GetControls()->Add(TKPCONTROL_POPUP, 0);
        control->SetRect(CRect(10, 2, 60, 22));
        // The control's shadows are listed under this popup and not under the toolbar, which is
        // why removing the popup's shadows below takes them away.
        CTKPCommandBar* popup = control->GetCommandBar();
        // Checks count from here, so shadows already in the shared list do not matter.
        const size_t before = static_cast<size_t>(manager.shadows.GetCount());
        manager.CreateControlShadows(control);
        EXPECT_EQ(static_cast<size_t>(manager.shadows.GetCount()), before + (flat ? 2u : 0u)) << flat;
        manager.RemoveShadows(popup);
        EXPECT_EQ(static_cast<size_t>(manager.shadows.GetCount()), before) << flat;
        theme->InternalRelease();
    }
}

TEST(Shadows, OnlyPopupControlsOfToolbarsWhosePopupCastsOneShadeThemselves)
{
    FakeSystem system;
    CTKPShadowManager& manager = CTKPShadowManager::Get();
    struct Case {
        const char* name;
        int barPosition;
        int type;
        BOOL popupShadow;
        size_t shadows;
    };
    // Shadows need all three: a popup control, a bar that is not itself a popup, and a popup that
    // casts a shadow. The last three rows each break one of these.
    const Case cases[] = {
        {"menu on a toolbar", TKPBAR_TOP, TKPCONTROL_POPUP, TRUE, 2},
        {"drop-down button on a toolbar", TKPBAR_TOP, TKPCONTROL_BUTTONPOPUP, TRUE, 2},
        {"split button on a side bar", TKPBAR_LEFT, TKPCONTROL_SPLITBUTTONPOPUP, TRUE, 2},
        {"popup without a shadow", TKPBAR_TOP, TKPCONTROL_POPUP, FALSE, 0},
        {"submenu item of a menu", TKPBAR_POPUP, TKPCONTROL_POPUP, TRUE, 0},
        {"combo box", TKPBAR_TOP, TKPCONTROL_COMBOBOX, TRUE, 0},
    };
    CTKPBarPaintManager* theme = MakeTheme<CTKPBarThemeFlat>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Popup bar(theme, CRect(100, 100, 300, 130));
        // Only the field changes; the window stays the plain popup it was created as.
        bar.bar->Position = c.barPosition;
        // This cast is unchecked, so a type added to the table must be one whose control derives
        // from CTKPControlPopup.
        auto* control = static_cast<CTKPControlPopup*>(bar.bar->GetControls()->Add(c.type, 0));
        ASSERT_NE(control, nullptr);
        control->SetRect(CRect(10, 2, 60, 22));
        auto* popup = DYNAMIC_DOWNCAST(CTKPPopupBar, control->GetCommandBar());
        ASSERT_NE(popup, nullptr);
        popup->ShowShadow = c.popupShadow;
        const size_t before = static_cast<size_t>(manager.shadows.GetCount());
        control->UpdateShadow();
        EXPECT_EQ(static_cast<size_t>(manager.shadows.GetCount()), before + c.shadows);
        manager.RemoveShadows(popup);
    }
    theme->InternalRelease();
}

TEST(Shadows, ThePopupLeavesOutItsControlAsTheThemeDrawsIt)
{
    // The default theme draws a toolbar control one pixel wider at each
    // side, one pixel taller on a side bar and one narrower in a menu.
    struct Case {
        int barPosition;
        CRect excluded;
    };
    // From 10..60 by 2..22, a bar at the top or floating widens x to 9..61, a side bar stretches y
    // to 1..23, and a menu narrows x to 11..59.
    const Case cases[] = {
        {TKPBAR_TOP, CRect(9, 2, 61, 22)},
        {TKPBAR_FLOATING, CRect(9, 2, 61, 22)},
        {TKPBAR_LEFT, CRect(10, 1, 60, 23)},
        {TKPBAR_RIGHT, CRect(10, 1, 60, 23)},
        {TKPBAR_POPUP, CRect(11, 2, 59, 22)},
    };
    CTKPBarPaintManager* theme = MakeTheme<CTKPBarThemeDefault>();
    for (const Case& c : cases) {
        Popup bar(theme, CRect(100, 100, 300, 130));
        bar.bar->Position = c.barPosition;
        if (c.barPosition == TKPBAR_POPUP)
            bar.bar->Type = TKPBARTYPE_POPUP;
        auto* control = static_cast<CTKPControlPopup*>(bar.bar->GetControls()->Add(TKPCONTROL_POPUP, 0));
        CRect rect(10, 2, 60, 22);
        // Works on the rectangle passed in and changes it in place; the control itself has not
        // been given one.
        control->AdjustExcludeRect(rect);
        EXPECT_EQ(rect, c.excluded) << c.barPosition;
    }
    theme->InternalRelease();
}

}  // namespace
