// The circular expand buttons: where the shell's bitmaps are looked for,
// the tinted fallback icons made from the toolkit's bitmaps, and both kinds
// drawn over a group caption, probed by pixel.
#include "../common/FakeSystem.h"

#include "classlib/ThemeSeam.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/res/TkCommonRes.h"
#include "cmdbars/taskpanel/TaskPanel.h"

#include "HostFrame.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using uitest::ColorNear;
using uitest::DibCanvas;
using uitest::DescribeColor;

// Checks the round expand button of a group caption in stages: first the painter's static helpers
// on plain values, then icons and bitmaps made through GDI, then whole panels drawn into a
// DibCanvas. The two panel tests take the two sources of the picture in turn. Without a theme the
// tinted icons are made and no shell bitmaps are loaded; with a Luna theme file the bitmaps are
// loaded and the normal icon stays null. ButtonOrigin tells both where to probe, and LunaFolder
// puts on disk the folder layout that the path helper's results describe.
TEST(TaskPanelExpandButton, ShellStyleFileFollowsTheThemeFileAndScheme)
{
    // The theme file may be null or empty; the Windows directory is then used instead. The theme
    // number picks the scheme folder: 2 gives Homestead, 3 Metallic, and both 1 and 7 give
    // NormalColor.
    struct Case {
        const wchar_t* themeFile;
        const wchar_t* windows;
        int theme;
        const wchar_t* expected;
    };
    // In the first row the file name is cut off, the rest is lower-cased and
    // shell\NormalColor\shellstyle.dll is added. The name matches in any case, as LUNA.MSSTYLES
    // shows. A path built from the Windows directory keeps its case.
    const Case cases[] = {
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"C:\\X", 1,
         L"c:\\windows\\resources\\themes\\luna\\shell\\NormalColor\\shellstyle.dll"},
        {L"D:\\Themes\\LUNA.MSSTYLES", L"C:\\X", 2, L"d:\\themes\\shell\\Homestead\\shellstyle.dll"},
        {L"D:\\Themes\\luna.msstyles", L"C:\\X", 3, L"d:\\themes\\shell\\Metallic\\shellstyle.dll"},
        {L"D:\\Themes\\luna.msstyles", L"C:\\X", 7, L"d:\\themes\\shell\\NormalColor\\shellstyle.dll"},
        // Another style file: the Windows directory's Luna folder.
        {L"C:\\Themes\\Royale.msstyles", L"C:\\WINDOWS", 2,
         L"C:\\WINDOWS\\Resources\\Themes\\Luna\\shell\\Homestead\\shellstyle.dll"},
        {nullptr, L"C:\\WINDOWS", 1, L"C:\\WINDOWS\\Resources\\Themes\\Luna\\shell\\NormalColor\\shellstyle.dll"},
        // No Windows directory either: the folder stays empty.
        {L"", L"", 1, L"shell\\NormalColor\\shellstyle.dll"},
    };
    for (const Case& c : cases) {
        // Both sides become std::wstring so that texts are compared and not pointers. The message
        // tests for null first, because wcslen must not be given a null pointer.
        EXPECT_EQ(std::wstring(CTKPTaskPanelPaintManager::ShellStyleFileName(c.themeFile, c.windows, c.theme)),
                  std::wstring(c.expected))
            << (c.themeFile ? std::string(c.themeFile, c.themeFile + wcslen(c.themeFile)) : "null");
    }
}

TEST(TaskPanelExpandButton, TintKeepsTheTargetHueAndScalesLightness)
{
    // The backdrop is a lightness from 0 to 1 that the pixel's own lightness is measured against.
    // At 0.5, grey 64 (about 0.25) is half the backdrop, so the target's blue 192 comes out as 96.
    struct Case {
        COLORREF pixel, target;
        double backdrop;
        COLORREF expected;
        const char* what;
    };
    const Case cases[] = {
        {RGB(128, 128, 128), RGB(0, 0, 192), 0.5, RGB(0, 0, 193), "mid grey takes the target"},
        {RGB(64, 64, 64), RGB(0, 0, 192), 0.5, RGB(0, 0, 96), "darker grey stays darker"},
        {RGB(255, 255, 255), RGB(0, 0, 192), 0.5, RGB(255, 255, 255), "highlights stay light"},
        {RGB(255, 255, 255), RGB(240, 240, 255), 0.5, RGB(255, 255, 255), "a light target: clamped to 1"},
        {RGB(128, 128, 128), RGB(0, 0, 0), 0.5, RGB(0, 0, 0), "a black target darkens everything not light"},
        {RGB(128, 128, 128), RGB(0, 0, 192), 0.0, RGB(255, 255, 255), "black backdrop: no division by zero"},
        {RGB(0, 0, 0), RGB(0, 0, 192), 0.0, RGB(255, 255, 255), "black on black is light, not NaN"},
    };
    for (const Case& c : cases) {
        // The tint goes through floating point and back to bytes, so a difference of 2 per channel
        // is accepted.
        const COLORREF got = CTKPTaskPanelPaintManager::TintPixel(c.pixel, c.target, c.backdrop);
        EXPECT_TRUE(ColorNear(got, c.expected, 2)) << c.what << ": " << DescribeColor(got);
    }
}

TEST(TaskPanelExpandButton, SlotEncodesSpecialCollapsedAndHot)
{
    // The flags add 4, 2 and 1 in argument order. The cases pin each weight: 7 - 3 leaves 4 for
    // the first, 7 - 5 leaves 2 for the second, and 3 - 2 leaves 1 for the third.
    EXPECT_EQ(CTKPTaskPanelPaintManager::ShellStyleSlot(FALSE, FALSE, FALSE), 0);
    EXPECT_EQ(CTKPTaskPanelPaintManager::ShellStyleSlot(FALSE, TRUE, TRUE), 3);
    EXPECT_EQ(CTKPTaskPanelPaintManager::ShellStyleSlot(TRUE, FALSE, TRUE), 5);
    EXPECT_EQ(CTKPTaskPanelPaintManager::ShellStyleSlot(TRUE, TRUE, TRUE), 7);
}

TEST(TaskPanelExpandButton, TintedIconRecoloursTheRingAndKeepsTheCornersClear)
{
    HICON icon = nullptr;
    // The handle is passed by reference and replaced by the call. Grey 72 has a lightness of about
    // 0.282, so against a 0.5 backdrop blue 192 becomes 192 x 0.565, about 108, the ring colour
    // expected below.
    CTKPTaskPanelPaintManager::CreateTintedIcon(icon, IDB_TK_EXPAND_BUTTON, RGB(0, 0, 192));
    ASSERT_NE(icon, nullptr);
    // Yellow cannot come from a tint towards blue, so a yellow pixel proves that the icon drew
    // nothing there.
    DibCanvas canvas(19, 19, RGB(255, 255, 0));
    ASSERT_TRUE(::DrawIconEx(canvas.Dc(), 0, 0, icon, 19, 19, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(255, 255, 0)) << "the backdrop is transparent";
    EXPECT_EQ(canvas.Pixel(18, 18), RGB(255, 255, 0));
    // The ring, dark grey, in a darker shade of the target.
    EXPECT_TRUE(ColorNear(canvas.Pixel(9, 1), RGB(0, 0, 108), 3)) << DescribeColor(canvas.Pixel(9, 1));
    EXPECT_EQ(canvas.Pixel(9, 9), RGB(255, 255, 255)) << "the disc stays light";

    // A bitmap that cannot be loaded leaves the slot empty, the old icon gone.
    CTKPTaskPanelPaintManager::CreateTintedIcon(icon, 4711, RGB(0, 0, 192));
    EXPECT_EQ(icon, nullptr);
}

TEST(TaskPanelExpandButton, PremultiplyScalesColourByAlphaOnlyInDeepBitmaps)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 2;
    // A negative height makes the DIB top-down, so px[0] is the left pixel of the first row.
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP deep = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(deep, nullptr);
    auto* px = static_cast<DWORD*>(bits);
    px[0] = 0x80C86432;  // a=128, r=200, g=100, b=50
    px[1] = 0xFF102030;
    CTKPTaskPanelPaintManager::PremultiplyAlpha(deep);
    ::GdiFlush();
    // Each colour is scaled by 128/255: 200 becomes 100 (0x64), 100 becomes 50 (0x32) and 50
    // becomes 25 (0x19), while the alpha byte stays 0x80. With alpha 255 the second pixel keeps
    // its value.
    EXPECT_EQ(px[0], 0x80643219u);
    EXPECT_EQ(px[1], 0xFF102030u);
    ::DeleteObject(deep);

    info.bmiHeader.biBitCount = 24;
    HBITMAP shallow = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(shallow, nullptr);
    auto* bytes = static_cast<BYTE*>(bits);
    // A 24-bit pixel is stored as blue, green, red and has no alpha byte to scale by, so the red
    // 200 has to survive the call.
    bytes[0] = 50, bytes[1] = 100, bytes[2] = 200;
    CTKPTaskPanelPaintManager::PremultiplyAlpha(shallow);
    ::GdiFlush();
    EXPECT_EQ(bytes[2], 200);
    ::DeleteObject(shallow);
}

// Top-left of the 19 x 19 circular button over the group's caption.
CPoint ButtonOrigin(const CTKPTaskPanelGroup* group)
{
    // The 19-pixel button starts 23 pixels before the caption's right edge, which leaves 4 free.
    // It is centred vertically but never starts above the caption: with top 0 and bottom 18, 9 -
    // 10 would give -1, and 0 is used.
    const CRect r = group->GetCaptionRect();
    // The parentheses around std::max keep the Windows max macro from expanding here.
    return CPoint(r.right - 23, (std::max)(static_cast<int>(r.top), static_cast<int>((r.top + r.bottom) / 2 - 10)));
}

using taskpaneltest::ThemedPanel;

TEST(TaskPanelExpandButton, WithoutShellBitmapsTheTintedIconSitsUnderTheChevron)
{
    FakeSystem system;  // classic colours, no theme: the shell is not searched
    // The table is refreshed after the fake system is in place and before the panel is made, so
    // that the painter picks up the fake's colours.
    CTKPColorTable::Get().Refresh();
    ThemedPanel explorer(2);
    CTKPTaskPanelPaintManager* pm = explorer.panel.GetPaintManager();
    ASSERT_EQ(pm->m_nExpandButtonStyle, 1);
    EXPECT_FALSE(pm->m_bShellStyleLoaded);
    ASSERT_NE(pm->m_hExpandIcon, nullptr);
    ASSERT_NE(pm->m_hExpandIconSpecial, nullptr);

    DibCanvas canvas(240, 260);
    explorer.Draw(canvas);
    const CPoint o = ButtonOrigin(explorer.group);
    // The expected ring is computed from the caption's second colour rather than written down, so
    // the check follows whatever colours the painter has chosen.
    const COLORREF ring = CTKPTaskPanelPaintManager::TintPixel(
        RGB(72, 72, 72), pm->m_groupNormal.grcCaption.m_clrSecond.GetEffective(), 0.5);
    EXPECT_TRUE(ColorNear(canvas.Pixel(o.x + 9, o.y + 1), ring, 3)) << DescribeColor(canvas.Pixel(o.x + 9, o.y + 1));
    EXPECT_NE(canvas.Pixel(o.x, o.y), RGB(0, 255, 0)) << "the icon's mask colour never shows";
    // The plain icon can be probed at its centre (9, 9), but here the chevron covers the middle,
    // so the probe sits lower.
    EXPECT_EQ(canvas.Pixel(o.x + 9, o.y + 15), RGB(255, 255, 255)) << "inside the disc, below the chevron";
    CTKPColorTable::Get().Refresh();
}

// A Luna theme file in a folder of the test's own, with the stand-in
// shellstyle.dll in its shell\NormalColor subfolder.
struct LunaFolder {
    LunaFolder()
    {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        // GetTempPathW ends its path with a backslash, so the name can follow directly. The
        // process id keeps test processes that run side by side out of each other's folder.
        root = std::wstring(temp) + L"gwshellstyle" + std::to_wstring(::GetCurrentProcessId());
        // CreateDirectoryW makes one level per call, so the folders below are created from the
        // outermost inwards.
        const std::wstring dll = root + L"\\shell\\NormalColor\\shellstyle.dll";
        ::CreateDirectoryW(root.c_str(), nullptr);
        ::CreateDirectoryW((root + L"\\shell").c_str(), nullptr);
        ::CreateDirectoryW((root + L"\\shell\\NormalColor").c_str(), nullptr);
        wchar_t exe[MAX_PATH];
        ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring fixture = exe;
        // The fixture lies beside the test program: everything after the last separator of the
        // program's path is replaced by the DLL's name.
        fixture = fixture.substr(0, fixture.find_last_of(L"\\/") + 1) + L"shellstyle_fixture.dll";
        // FALSE lets the copy overwrite a file left by an earlier run. The result is kept for the
        // test to assert on, since a constructor cannot use ASSERT macros.
        copied = ::CopyFileW(fixture.c_str(), dll.c_str(), FALSE) != 0;
        // This is a path only; no such file is created, as the name alone leads the painter to the
        // folder.
        themeFile = root + L"\\Luna.msstyles";
    }
    // RemoveDirectoryW removes only empty folders, so the file goes first and then the folders
    // from the innermost outwards.
    ~LunaFolder()
    {
        ::DeleteFileW((root + L"\\shell\\NormalColor\\shellstyle.dll").c_str());
        ::RemoveDirectoryW((root + L"\\shell\\NormalColor").c_str());
        ::RemoveDirectoryW((root + L"\\shell").c_str());
        ::RemoveDirectoryW(root.c_str());
    }
    std::wstring root, themeFile;
    bool copied = false;
};

TEST(TaskPanelExpandButton, ShellBitmapsArePremultipliedAndBlendedOverTheCaption)
{
    // Declared first, so it is destroyed last: the folder is removed after the panel and the fakes
    // are gone.
    LunaFolder luna;
    ASSERT_TRUE(luna.copied);
    GwFixedTheme theme(true, luna.themeFile.c_str(), L"NormalColor", L"NormalSize", false);
    GwThemeSeam* previous = GwSetThemeSeam(&theme);
    {
        // The inner block ends the panel and the fake system before the theme seam is put back and
        // the colour table read again.
        FakeSystem system(kLunaPalette);
        system.SetTheme(luna.themeFile.c_str(), L"NormalColor");
        CTKPColorTable::Get().Refresh();
        ASSERT_EQ(CTKPColorTable::Get().GetSystemTheme(), 1);
        ThemedPanel explorer(2);
        CTKPTaskPanelPaintManager* pm = explorer.panel.GetPaintManager();
        ASSERT_TRUE(pm->m_bShellStyleLoaded);
        for (HBITMAP bitmap : pm->m_hShellStyleBitmaps)
            ASSERT_NE(bitmap, nullptr);

        // The ring (alpha 128, RGB(200, 100, 50)) is stored premultiplied.
        DIBSECTION dib{};
        // GetObjectW returns the size of a DIBSECTION only for a DIB section; for other bitmaps it
        // fills in just a BITMAP. The equality therefore shows that bmBits can be read below.
        ASSERT_EQ(::GetObjectW(pm->m_hShellStyleBitmaps[0], sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
        ASSERT_EQ(dib.dsBm.bmBitsPixel, 32);
        const BYTE* row = static_cast<const BYTE*>(dib.dsBm.bmBits);
        // Bottom-up: the row at y = 1 from the top is stored at 17.
        const BYTE* ring = row + 17 * dib.dsBm.bmWidthBytes + 9 * 4;
        // The bytes lie as blue, green, red, alpha. At alpha 128 the colour (200, 100, 50) is
        // halved to (100, 50, 25).
        EXPECT_EQ(ring[3], 128);
        EXPECT_EQ(ring[2], 100);
        EXPECT_EQ(ring[1], 50);
        EXPECT_EQ(ring[0], 25);

        // The caption where the button goes, drawn without a button first.
        const CPoint o = ButtonOrigin(explorer.group);
        explorer.group->SetExpandable(FALSE);
        DibCanvas plain(240, 260);
        explorer.Draw(plain);
        // The caption's colour at this point depends on the theme's fill, so it is read from a
        // drawing without the button instead of being written down.
        const COLORREF before = plain.Pixel(o.x, o.y);
        explorer.group->SetExpandable(TRUE);
        DibCanvas canvas(240, 260);
        explorer.Draw(canvas);
        EXPECT_EQ(canvas.Pixel(o.x + 9, o.y + 9), RGB(0, 0, 200)) << "the opaque disc";
        EXPECT_EQ(canvas.Pixel(o.x, o.y), before) << "transparent corners leave the caption";
        // No tinted icon was needed.
        EXPECT_EQ(pm->m_hExpandIcon, nullptr);
    }
    // The previous seam goes back before the refresh, so that the shared table no longer holds the
    // fake theme's values when later tests run.
    GwSetThemeSeam(previous);
    CTKPColorTable::Get().Refresh();
}

}  // namespace
