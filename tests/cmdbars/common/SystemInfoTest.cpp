// Global data, system-information records, the visual-styles wrapper and the
// resource loader.
#include "FakeSystem.h"
#include "tkcommon_tests_res.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/GlobalData.h"
#include "cmdbars/common/OSVersionInfo.h"
#include "cmdbars/common/ResourceLoader.h"
#include "cmdbars/common/VisualStyles.h"

#include "classlib/ThemeSeam.h"

#include <gtest/gtest.h>

namespace {

// Reads the font's description back from GDI, so the tests compare what was really created.
LOGFONTW LogFontOf(const CFont& font)
{
    LOGFONTW lf = {};
    font.GetLogFont(&lf);
    return lf;
}

TEST(GlobalData, FontsComeFromTheSystemMenuAndStatusFonts)
{
    // The face colour is the colour table's, refreshed when the record is made.
    FakeSystem system(kLunaPalette);
    system.m_tick = 50000000;
    // The fake system has to be in place before this call, because Get takes the face colour from
    // the colour table, and here that follows the fake palette.
    CTKGlobalData& data = CTKGlobalData::Get();
    EXPECT_EQ(data.clrFace, RGB(236, 233, 216));
    EXPECT_EQ(&data, &CTKGlobalData::Get());
    // The handle is kept to show that a second Get refreshes the record without making the fonts
    // again.
    const HGDIOBJ first = data.font.GetSafeHandle();
    CTKGlobalData::Get();
    EXPECT_EQ(data.font.GetSafeHandle(), first) << "fonts are made once";

    // Asks Windows for the same metrics the fonts were built from, so the test holds for whatever
    // fonts the user has set.
    CTKNonClientInfo info;
    const LOGFONTW normal = LogFontOf(data.font);
    const LOGFONTW bold = LogFontOf(data.fontBold);
    const LOGFONTW status = LogFontOf(data.fontStatus);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(normal.lfHeight, info.lfMenuFont.lfHeight);
    EXPECT_EQ(normal.lfWeight, info.lfMenuFont.lfWeight);
    EXPECT_EQ(normal.lfItalic, info.lfMenuFont.lfItalic);
    EXPECT_STREQ(normal.lfFaceName, info.lfMenuFont.lfFaceName);
    HDC screen = ::GetDC(nullptr);
    // The character set is checked apart from the other fields, as it comes from the screen's
    // device context and not from the menu font.
    EXPECT_EQ(normal.lfCharSet, ::GetTextCharsetInfo(screen, nullptr, 0));
    ::ReleaseDC(nullptr, screen);
    // The bold font is the normal one with only its weight changed, hence the comparison with
    // normal for height and face.
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    EXPECT_EQ(bold.lfHeight, normal.lfHeight);
    EXPECT_STREQ(bold.lfFaceName, normal.lfFaceName);
    EXPECT_EQ(status.lfHeight, info.lfStatusFont.lfHeight);
    EXPECT_STREQ(status.lfFaceName, info.lfStatusFont.lfFaceName);

    EXPECT_EQ(data.cxSmIcon, ::GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(data.cySmIcon, ::GetSystemMetrics(SM_CYSMICON));
    // The splitter cursors are the toolkit's own resources.
    EXPECT_NE(data.hcurSplitH, nullptr);
    EXPECT_NE(data.hcurSplitV, nullptr);
    // Two different handles rule out one cursor having been loaded for both directions.
    EXPECT_NE(data.hcurSplitH, data.hcurSplitV);
}

TEST(GlobalData, NonClientMetricsAreAskedForAtTheOlderRecordSize)
{
    CTKNonClientInfo info;
    // 500 bytes is the Unicode NONCLIENTMETRICS without its last member, iPaddedBorderWidth; with
    // that int it would be 504. Systems that predate the member refuse the larger size.
    EXPECT_EQ(info.cbSize, 500u);
    // A face name and a height that are filled in show that the system accepted the size and
    // answered.
    EXPECT_NE(info.lfMenuFont.lfFaceName[0], L'\0');
    EXPECT_NE(info.lfStatusFont.lfHeight, 0);
}

TEST(GlobalData, Windows2000OrLaterIsAnNtVersionFiveOrAbove)
{
    // Platform and major version must both fit: version 5 passes on the NT platform but not on the
    // other one.
    struct Case {
        DWORD platform, major;
        BOOL expected;
    } cases[] = {{VER_PLATFORM_WIN32_NT, 5, TRUE},       {VER_PLATFORM_WIN32_NT, 10, TRUE},
                 {VER_PLATFORM_WIN32_NT, 4, FALSE},      {VER_PLATFORM_WIN32_WINDOWS, 5, FALSE},
                 {VER_PLATFORM_WIN32_WINDOWS, 4, FALSE}};
    for (const Case& c : cases) {
        OSVERSIONINFOW info = {};
        info.dwPlatformId = c.platform;
        info.dwMajorVersion = c.major;
        EXPECT_EQ(CTKOSVersionInfo::IsWin2KOrGreater(info), c.expected) << c.platform << " " << c.major;
    }
    // The form without an argument asks the running system.
    EXPECT_TRUE(CTKOSVersionInfo::IsWin2KOrGreater());
}

TEST(VisualStyles, ThemingNeedsAnActiveThemeAndCommonControlsSix)
{
    // The version is packed with the major number in the high word, so MAKELONG(82, 5) is 5.82 and
    // too old, while MAKELONG(0, 6) is just enough. A new enough library does not help when no
    // theme is active.
    EXPECT_FALSE(CTKPVisualStyles::IsThemingActive(TRUE, MAKELONG(82, 5)));
    EXPECT_TRUE(CTKPVisualStyles::IsThemingActive(TRUE, MAKELONG(0, 6)));
    EXPECT_FALSE(CTKPVisualStyles::IsThemingActive(FALSE, MAKELONG(0, 6)));
    EXPECT_EQ(CTKPVisualStyles::GetDllVersion(nullptr), 0u);
    EXPECT_EQ(CTKPVisualStyles::GetDllVersion(::GetModuleHandleW(L"kernel32.dll")), 0u) << "no DllGetVersion";
    // The high word is the major version, in the same packing as above.
    EXPECT_GE(HIWORD(CTKPVisualStyles::GetComCtlVersion()), 5u);
}

TEST(VisualStyles, HandlesAreClosedOnReopenAndWithoutAHandleNothingIsThemed)
{
    CTKPVisualStyles styles;
    EXPECT_FALSE(styles.IsAppThemed());
    COLORREF color = 0;
    // Without an open theme handle the wrapper answers E_FAIL itself, so callers can take that as
    // the sign to draw unthemed.
    EXPECT_EQ(styles.GetThemeColor(0, 0, 3801, &color), E_FAIL);
    EXPECT_EQ(styles.DrawThemeBackground(nullptr, 1, 1, nullptr, nullptr), E_FAIL);
    styles.OpenThemeData(nullptr, L"NoSuchThemeClass");
    EXPECT_EQ(styles.GetHandle(), nullptr);
    styles.OpenThemeData(nullptr, L"BUTTON");
    HTHEME first = styles.GetHandle();
    styles.OpenThemeData(nullptr, L"BUTTON");
    // With visual styles switched off even BUTTON has no theme data, so the reopened handle is
    // checked only if the first open gave one.
    if (first) {
        EXPECT_NE(styles.GetHandle(), nullptr);
    }
    styles.CloseThemeData();
    EXPECT_EQ(styles.GetHandle(), nullptr);
}

TEST(VisualStyles, ThemeNamesGoThroughTheSeam)
{
    GwFixedTheme luna(true, L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"Metallic", L"NormalSize", false);
    // The seam is a global pointer to an object on this stack. The previous one is kept so that it
    // can be put back.
    GwThemeSeam* previous = GwSetThemeSeam(&luna);
    CTKPSystemSource system;  // the system's own source, reading through the seam
    std::wstring file, color;
    EXPECT_TRUE(system.GetThemeNames(file, color));
    // The theme is told from the file and the colour scheme together: Luna with Metallic is the
    // silver one.
    EXPECT_EQ(CTKPColorTable::DetectTheme(file.c_str(), color.c_str()), TKPTHEME_SILVER);

    GwFixedTheme classic(false, L"", L"", L"", false);
    GwSetThemeSeam(&classic);
    EXPECT_FALSE(system.GetThemeNames(file, color));
    // This has to run before luna and classic go out of scope, or the global pointer would refer
    // to dead objects.
    GwSetThemeSeam(previous);
}

TEST(ResourceLoader, LoadsFromTheApplicationsResources)
{
    CTKPResourceLoader* loader = CTKPResourceLoader::Get();
    EXPECT_EQ(loader, CTKPResourceLoader::Get());
    CString text;
    EXPECT_TRUE(loader->LoadString(text, IDS_TK_TEST));
    EXPECT_STREQ(static_cast<LPCWSTR>(text), L"Toolkit test string");
    // No resource has this id. The failed load also empties the text, so the string loaded just
    // before does not linger.
    EXPECT_FALSE(loader->LoadString(text, 4711));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_NE(loader->LoadDialogTemplate(IDD_TK_TEST), nullptr);
    EXPECT_EQ(loader->LoadDialogTemplate(4711), nullptr);
    EXPECT_EQ(loader->LoadCursor(4711), nullptr);
    CMenu menu;
    EXPECT_TRUE(loader->LoadMenu(menu, IDR_TK_TEST));
    EXPECT_EQ(::GetMenuItemCount(menu.GetSafeHmenu()), 2);
    CBitmap bitmap;
    EXPECT_FALSE(loader->LoadBitmap(bitmap, 4711));
}

// What the toolkit's resource script gives every program that includes it.
TEST(ResourceLoader, TheToolkitsOwnResourcesArePresent)
{
    CTKPResourceLoader* loader = CTKPResourceLoader::Get();
    // Each cursor is checked for its hot spot as well as its presence, since a wrong one would
    // shift where clicks land.
    for (UINT cursor : {9970u, 9971u, 9973u}) {
        HCURSOR handle = loader->LoadCursor(cursor);
        ASSERT_NE(handle, nullptr) << cursor;
        ICONINFO info = {};
        ASSERT_TRUE(::GetIconInfo(handle, &info));
        // ICONINFO keeps the hot spot unsigned; the casts allow comparison with plain int values.
        const POINT hotSpot = {static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
        if (cursor == 9973u) {
            EXPECT_EQ(hotSpot.x, 5);
            EXPECT_EQ(hotSpot.y, 0);
        } else {
            EXPECT_EQ(hotSpot.x, 16);
            EXPECT_EQ(hotSpot.y, 16);
        }
        // GetIconInfo creates bitmaps that the caller must delete. A monochrome cursor has no
        // colour bitmap, only a mask.
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
    }
    const struct {
        UINT id;
        const wchar_t* text;
    } strings[] = {
        {9030, L"Select Directory:"},
        {9032, L"..."},
        {9033, L"*.*"},
        {9034, L"All Files (*.*)|*.*||"},
        {9035, L"Directory name:"},
        {9036, L"Click push pin to keep open"},
        {9042, L"The .exe file is invalid (non-Win32\u00AE .exe or error in .exe image)."},
        {9048, L"There is no application associated with the given file name extension."},
        {9050, L"An unknown error number %d occured."},
    };
    for (const auto& s : strings) {
        CString text;
        EXPECT_TRUE(loader->LoadString(text, s.id)) << s.id;
        EXPECT_STREQ(static_cast<LPCWSTR>(text), s.text);
    }
    // Only the dimensions are compared; the pixels are not looked at.
    const struct {
        UINT id;
        LONG width, height;
    } bitmaps[] = {{9000, 88, 11}, {9002, 48, 15}, {9017, 96, 15}};
    for (const auto& b : bitmaps) {
        CBitmap bitmap;
        ASSERT_TRUE(loader->LoadBitmap(bitmap, b.id)) << b.id;
        BITMAP info = {};
        bitmap.GetBitmap(&info);
        EXPECT_EQ(info.bmWidth, b.width) << b.id;
        EXPECT_EQ(info.bmHeight, b.height) << b.id;
    }
    CMenu menu;
    ASSERT_TRUE(loader->LoadMenu(menu, 9014));
    // Submenus count from 0, so this is the second popup of the menu.
    HMENU edit = ::GetSubMenu(menu.GetSafeHmenu(), 1);
    ASSERT_NE(edit, nullptr);
    // GetMenuItemID returns 0 for a separator, so the two zeros fix where the separators stand.
    const UINT ids[] = {57643, 0, 57635, 57634, 57637, 57632, 0, 57642};
    ASSERT_EQ(::GetMenuItemCount(edit), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(::GetMenuItemID(edit, i), ids[i]) << i;
}

}  // namespace
