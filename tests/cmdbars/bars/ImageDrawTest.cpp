// Icons in the themes' control states and in status panes.
#include "BarTestKit.h"
#include "../common/FakeSystem.h"

#include "BarsTestApp.h"
#include "TestWindows.h"
#include "UiHarness.h"
#include "cmdbars/bars/StatusBar.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/bars/ThemeFlat.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/ImageIcon.h"
#include "cmdbars/common/ImageManager.h"

#include <gtest/gtest.h>

namespace {
// Differs from the icon's red in each channel, so a pixel that still has this value was not
// painted.
constexpr COLORREF kBack = RGB(1, 2, 3);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A 16 x 16 icon of one colour, destroyed with the object.
struct SolidIcon {
    explicit SolidIcon(COLORREF color)
    {
        HDC screen = ::GetDC(nullptr);
        // Made from the screen's context, because a new memory context holds a one-pixel
        // monochrome bitmap and a bitmap compatible with it would have no colours.
        HBITMAP image = ::CreateCompatibleBitmap(screen, 16, 16);
        HDC memory = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(memory, image);
        RECT all{0, 0, 16, 16};
        HBRUSH brush = ::CreateSolidBrush(color);
        ::FillRect(memory, &all, brush);
        ::DeleteObject(brush);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
        // One bit for each pixel, 32 bytes in all. A zero bit makes the pixel opaque, so the whole
        // square shows the colour.
        std::vector<BYTE> zeros(16 * 16 / 8, 0);
        HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, zeros.data());
        ICONINFO info{TRUE, 0, 0, mask, image};
        // The system copies both bitmaps into the icon, so they can be deleted right after; only
        // the icon itself is left for the destructor.
        handle = ::CreateIconIndirect(&info);
        ::DeleteObject(mask);
        ::DeleteObject(image);
    }
    ~SolidIcon() { ::DestroyIcon(handle); }
    HICON handle;
};

struct Drawn {
    // The icon covers 10 to 25 when drawn in place, 11 to 26 when moved down and right, and 9 to
    // 24 when lifted. So at00, at11 and atMinus tell the three apart, and end is the last pixel of
    // the unmoved icon.
    COLORREF at00, at11, atMinus, end;
};

Drawn DrawIcon(CTKPBarPaintManager* theme, CTKPImageIcon& icon, int selected, int pressed, BOOL enabled, BOOL checked)
{
    uitest::DibCanvas canvas(40, 40, kBack);
    theme->DrawImage(CDC::FromHandle(canvas.Dc()), CPoint(10, 10), CSize(16, 16), &icon, selected, pressed, enabled,
                     checked, FALSE, TRUE);
    // (10, 10) is the first pixel of an icon drawn in place, (26, 26) the
    // last of one moved down and right, (9, 9) the first of one moved up.
    return {canvas.Pixel(10, 10), canvas.Pixel(26, 26), canvas.Pixel(9, 9), canvas.Pixel(25, 25)};
}

TEST(ThemeImages, DefaultThemeStates)
{
    FakeSystem system;
    SolidIcon red(kRed);
    CTKPImageIcon icon(100, 16, 16);
    icon.SetIcon(CTKPIconHandle(red.handle));
    CTKPBarPaintManager* theme = MakeTheme<CTKPBarThemeDefault>();

    Drawn normal = DrawIcon(theme, icon, 0, 0, TRUE, FALSE);
    EXPECT_EQ(normal.at00, kRed);
    EXPECT_EQ(normal.end, kRed);
    EXPECT_EQ(normal.at11, kBack);
    Drawn pressed = DrawIcon(theme, icon, 1, 1, TRUE, FALSE);  // hot, moved down and right
    // Both checks are needed: the first pixel is bare and the one past the old end is red, so the
    // icon has moved by one pixel and was not drawn twice.
    EXPECT_EQ(pressed.at00, kBack);
    EXPECT_EQ(pressed.at11, kRed);
    Drawn pushedOnly = DrawIcon(theme, icon, 0, 2, TRUE, FALSE);
    EXPECT_EQ(pushedOnly.at11, kRed);
    Drawn hot = DrawIcon(theme, icon, 1, 0, TRUE, FALSE);
    EXPECT_EQ(hot.at00, kRed);
    EXPECT_EQ(hot.at11, kBack);
    Drawn nothing = DrawIcon(theme, icon, 0, 3, TRUE, FALSE);
    EXPECT_EQ(nothing.at00, kBack);
    // Disabled without disabled icons: two silhouettes, highlight below.
    Drawn disabled = DrawIcon(theme, icon, 0, 0, FALSE, FALSE);
    EXPECT_EQ(disabled.at00, theme->GetColor(16));
    // The highlight silhouette lies one pixel further down and right, so it shows at (26, 26),
    // where the upper one does not reach.
    EXPECT_EQ(disabled.at11, theme->GetColor(20));
    theme->InternalRelease();
}

TEST(ThemeImages, FlatThemeStates)
{
    FakeSystem system;
    SolidIcon red(kRed);
    CTKPImageIcon icon(101, 16, 16);
    icon.SetIcon(CTKPIconHandle(red.handle));
    CTKPBarPaintManager* theme = MakeTheme<CTKPBarThemeFlat>();
    // With this option off the theme draws a silhouette in one colour. The background at (26, 26)
    // shows there is only one, without the default theme's highlight.
    theme->GetIconOptions()->bUseDisabledIcons = FALSE;
    Drawn disabled = DrawIcon(theme, icon, 0, 0, FALSE, FALSE);
    EXPECT_EQ(disabled.at00, theme->GetColor(40));
    EXPECT_EQ(disabled.at11, kBack);
    Drawn pressed = DrawIcon(theme, icon, 1, 1, TRUE, FALSE);  // in place in the flat look
    EXPECT_EQ(pressed.at00, kRed);
    EXPECT_EQ(pressed.at11, kBack);
    // Hot with the shadow option: the picture lifts up and left.
    Drawn hot = DrawIcon(theme, icon, 1, 0, TRUE, FALSE);
    // Only an icon that starts at (9, 9) can colour this pixel.
    EXPECT_EQ(hot.atMinus, kRed);
    Drawn checked = DrawIcon(theme, icon, 0, 0, TRUE, TRUE);
    EXPECT_EQ(checked.at00, kRed);
    theme->InternalRelease();
}

TEST(ThemeImages, StatusPaneDrawsItsIconBeforeTheText)
{
    FakeSystem system;
    SolidIcon red(kRed);
    // Stored under the same id the pane is given below; the pane's GetImage finds the icon by that
    // id.
    CTKPImageManager::Get()->SetIcon(CTKPIconHandle(red.handle), 48111, 16, 16);
    CTestFrame frame;
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    const UINT ids[] = {0, ID_INDICATOR_CAPS};
    ASSERT_TRUE(bar.SetIndicators(ids, 2));
    CTKPStatusBarPane* pane = bar.GetPane(1);
    pane->iconId = 48111;
    ASSERT_NE(pane->GetImage(), nullptr);
    CTKPBarPaintManager* theme = MakeTheme<CTKPBarThemeDefault>();
    uitest::DibCanvas canvas(80, 24, kBack);
    theme->DrawStatusPane(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 80, 24), pane);
    // A 16-pixel icon inset by 2 covers columns 2 to 17, so 18 is the first that must still be
    // background. In a height of 24 it takes rows 4 to 19, and row 12 runs through its middle.
    EXPECT_EQ(canvas.Pixel(2, 12), kRed);  // inset by 2, centred vertically
    EXPECT_EQ(canvas.Pixel(17, 12), kRed);
    EXPECT_EQ(canvas.Pixel(18, 12), kBack);
    theme->InternalRelease();
}

}  // namespace
