// The 2003 look's colours for each Windows colour scheme, with the theme
// library replaced by fakes that answer injected theme names and colours
// (Wine's own theme offers none of the XP schemes), and the classic
// fallback with the theme switched off.
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/planner/DARAGanttColors.h"
#include "officeui/controls/DARATabWnd.h"
#include "officeui/controls/DARAToolTipParams.h"
#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/frames/DARAToolBox.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "UiHarness.h"
#include "LookSkinColours.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// What the fake theme library answers.
struct FakeTheme {
    // A key missing from one of the maps has a meaning of its own: a missing system colour falls
    // back to the real one, and a missing theme colour makes the call fail. A test can therefore
    // take away a single entry to reach the look's fallback.
    std::wstring file, scheme;
    std::map<int, COLORREF> sysColors;             // GetThemeSysColor by index
    std::map<long long, COLORREF> colors;          // GetThemeColor by (theme, part, state, prop)
    // Packs the four numbers into one map key: theme from bit 48, part from bit 32, state from bit
    // 16 and prop in the low 16 bits. Key(3, 1, 5, 3823) is 3 << 48 | 1 << 32 | 5 << 16 | 3823.
    // The fields must stay small and non-negative: prop above 65535 would run into state, and a
    // state from 32768 up does not fit the int shift.
    static long long Key(int theme, int part, int state, int prop)
    {
        return (static_cast<long long>(theme) << 48) | (static_cast<long long>(part) << 32) | (state << 16) | prop;
    }
};
// The fake functions have no parameter for context, so they find their answers through this
// pointer. It is set while a Themed2003 exists, and FakeColor, FakeSysColor and FakeName use it
// without a null check. Only one Themed2003 may live at a time, because the destructor of either
// would clear it for both.
FakeTheme* g_theme = nullptr;

// Handles are the class's position in this list, plus one.
const wchar_t* const kClasses[] = {L"WINDOW", L"TOOLBAR",   L"BUTTON",      L"STATUS",  L"REBAR",
                                   L"COMBOBOX", L"PROGRESS", L"HEADER", L"SCROLLBAR", L"EXPLORERBAR", L"TREEVIEW"};
// These numbers must follow the order of kClasses: BUTTON is at index 2, so kButton is 3. A class
// inserted in the middle of the list shifts the ones behind it, while one added at the end is
// harmless.
constexpr int kWindow = 1, kButton = 3, kStatus = 4, kComboBox = 6, kHeader = 8, kScrollBar = 9, kExplorerBar = 10,
              kTreeView = 11;

// The plus one keeps the first class from getting a null handle, which would read as a failure.
// The comparison ignores case, as the names may be spelled either way. A class not in the list
// gives null, which is also how the real function reports that it has no theme data.
HTHEME WINAPI FakeOpen(HWND, LPCWSTR name)
{
    for (int i = 0; i < static_cast<int>(sizeof(kClasses) / sizeof(kClasses[0])); ++i)
        if (lstrcmpiW(name, kClasses[i]) == 0)
            return reinterpret_cast<HTHEME>(static_cast<INT_PTR>(i + 1));
    return nullptr;
}
// The handles are just small numbers, so there is nothing to release.
HRESULT WINAPI FakeClose(HTHEME) { return S_OK; }
// Every themed drawing call, in order.
struct ThemeDrawCall {
    int theme, part, state;
    RECT rect;
};
// Nothing empties this list automatically, neither the look's constructor nor its destructor. A
// test that counts calls has to clear it right before drawing, or it would also see what earlier
// cases drew.
std::vector<ThemeDrawCall> g_themeDraws;
HRESULT WINAPI FakeDraw(HTHEME theme, HDC, int part, int state, const RECT* rect, const RECT*)
{
    // Turns the handle back into the class number, so that tests can compare it with kButton and
    // the others directly.
    const int handle = static_cast<int>(reinterpret_cast<INT_PTR>(theme));
    g_themeDraws.push_back({handle, part, state, *rect});
    return S_OK;
}
HRESULT WINAPI FakeColor(HTHEME theme, int part, int state, int prop, COLORREF* out)
{
    // On a missing key the output is left as the caller had it and an error is returned, so the
    // look must check the result rather than the colour.
    auto it = g_theme->colors.find(FakeTheme::Key(static_cast<int>(reinterpret_cast<INT_PTR>(theme)), part, state, prop));
    if (it == g_theme->colors.end())
        return E_FAIL;
    *out = it->second;
    return S_OK;
}
COLORREF WINAPI FakeSysColor(HTHEME, int index)
{
    auto it = g_theme->sysColors.find(index);
    // The theme handle is ignored, as the fake keeps a single set of system colours. Indices a
    // test did not set take the machine's own colour, so expected values should be built from
    // indices that are in the map.
    return it == g_theme->sysColors.end() ? ::GetSysColor(index) : it->second;
}
HRESULT WINAPI FakeName(LPWSTR file, int cFile, LPWSTR scheme, int cScheme, LPWSTR, int)
{
    // lstrcpyn takes the size including the terminator and cuts longer text, so the answer is a
    // proper string however small the look's buffers are. The third name, the size, is not filled
    // in.
    lstrcpynW(file, g_theme->file.c_str(), cFile);
    lstrcpynW(scheme, g_theme->scheme.c_str(), cScheme);
    return S_OK;
}

// The 2003 look bound to the fake theme library; gives the real binding back
// before the base tears it down.
class Themed2003 : public CDARAVisualManager2003 {
public:
    // CloseThemes comes first, while the real close function is still bound, so that real handles
    // go back to the real library. After that the binding is saved and replaced. No theme is open
    // when the constructor ends and the colours are still those of the base constructor; a test
    // must call RefreshColors to load the fake theme. The FakeTheme is kept by pointer and has to
    // outlive the look.
    explicit Themed2003(FakeTheme& theme) : CDARAVisualManager2003(TRUE)
    {
        g_theme = &theme;
        CloseThemes();
        m_saved = {m_hUxTheme, m_pfnOpenThemeData, m_pfnCloseThemeData, m_pfnDrawThemeBackground,
                   m_pfnGetThemeColor, m_pfnGetThemeSysColor, m_pfnGetCurrentThemeName};
        // Any non-null module tells the look that the theme library is loaded. GetModuleHandle
        // adds no reference, so this handle must not stay for the base to release; the destructor
        // puts the saved one back.
        m_hUxTheme = ::GetModuleHandleW(nullptr);
        m_pfnOpenThemeData = FakeOpen;
        m_pfnCloseThemeData = FakeClose;
        m_pfnDrawThemeBackground = FakeDraw;
        m_pfnGetThemeColor = FakeColor;
        m_pfnGetThemeSysColor = FakeSysColor;
        m_pfnGetCurrentThemeName = FakeName;
    }
    // The reverse of the constructor: the fake handles are closed while FakeClose is still bound,
    // and only then does the real binding return. In the other order the small numbers would be
    // passed to the real library.
    ~Themed2003() override
    {
        CloseThemes();
        m_hUxTheme = m_saved.module;
        m_pfnOpenThemeData = m_saved.open;
        m_pfnCloseThemeData = m_saved.close;
        m_pfnDrawThemeBackground = m_saved.draw;
        m_pfnGetThemeColor = m_saved.color;
        m_pfnGetThemeSysColor = m_saved.sysColor;
        m_pfnGetCurrentThemeName = m_saved.name;
        g_theme = nullptr;
    }

private:
    // The constructor fills this from a braced list by position, so the order here has to match
    // the order there.
    struct {
        HMODULE module;
        PFN_OpenThemeData open;
        PFN_CloseThemeData close;
        PFN_DrawThemeBackground draw;
        PFN_GetThemeColor color;
        PFN_GetThemeSysColor sysColor;
        PFN_GetCurrentThemeName name;
    } m_saved;
};

// Declare this as the first local of a test. It is then destroyed last, after the look, and it
// also runs when an ASSERT leaves the test early, so the global colours a test or a look changed
// are reloaded for the next one.
struct RestoreSysColours {
    ~RestoreSysColours() { DARAGlobals().UpdateSysColors(); }
};

// A full-colour display without high contrast: the 2003 drawing applies.
CDARAGlobals& FullColour()
{
    // A look built at the top of a test loads colours in its constructor, so tests call this
    // afterwards, and before RefreshColors, which takes a different branch at 8 bits or fewer.
    // This call sets the conditions only; it recomputes no colours.
    CDARAGlobals& g = DARAGlobals();
    g.m_nBitsPerPixel = 32;
    g.m_bIsBlackHighContrast = g.m_bIsWhiteHighContrast = FALSE;
    return g;
}

COLORREF Mix(COLORREF a, COLORREF b, double f, int w1, int w2)
{
    return CDARADCPainter::MixColorsHsv(a, b, f, w1, w2);
}

// Theme colours shared by the XP schemes in these tests (distinct values so
// that a colour taken from the wrong source shows).
FakeTheme XPTheme(const wchar_t* file, const wchar_t* scheme)
{
    // The theme is returned by value, so each test owns its copy and can change single entries.
    // Colours with no entry, such as those of the combo box class, make FakeColor fail until a
    // test adds them.
    FakeTheme t;
    t.file = file;
    t.scheme = scheme;
    t.sysColors = {{COLOR_WINDOW, RGB(255, 255, 255)}, {29, RGB(158, 190, 245)}, {COLOR_BTNFACE, RGB(236, 233, 216)},
                   {COLOR_3DLIGHT, RGB(241, 239, 226)}, {COLOR_BTNHIGHLIGHT, RGB(255, 255, 254)}};
    t.colors = {{FakeTheme::Key(kButton, 1, 0, 3823), RGB(255, 200, 60)},
                {FakeTheme::Key(kButton, 2, 0, 3823), RGB(250, 180, 70)},
                {FakeTheme::Key(kWindow, 18, 0, 3821), RGB(230, 90, 60)},
                {FakeTheme::Key(kButton, 2, 0, 3822), RGB(30, 60, 140)},
                {FakeTheme::Key(kButton, 1, 5, 3823), RGB(60, 120, 220)},
                {FakeTheme::Key(kExplorerBar, 0, 0, 3810), RGB(120, 150, 220)},
                {FakeTheme::Key(kExplorerBar, 0, 0, 3811), RGB(100, 130, 200)},
                {FakeTheme::Key(kExplorerBar, 5, 0, 3802), RGB(214, 223, 247)},
                {FakeTheme::Key(kExplorerBar, 12, 0, 3802), RGB(33, 93, 198)},
                {FakeTheme::Key(kExplorerBar, 9, 0, 3821), RGB(240, 241, 250)},
                {FakeTheme::Key(kExplorerBar, 5, 0, 3801), RGB(255, 255, 250)}};
    return t;
}

// The scheme name alone is not enough: Metallic counts as 3 under the Luna folder but as 0 under
// Royale, even though the file there is also called Luna.msstyles. NormalColor under Aero is
// treated like the blue scheme. Any scheme from 1 up also sets the standard-theme flag.
TEST(Look2003Scheme, DetectedFromThemeFileAndColourName)
{
    RestoreSysColours restore;
    struct Case {
        const wchar_t* file;
        const wchar_t* scheme;
        int expected;
    } cases[] = {
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor", 1},
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"HomeStead", 2},
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"Metallic", 3},
        {L"C:\\WINDOWS\\Resources\\Themes\\Royale\\Luna.msstyles", L"Metallic", 0},
        {L"C:\\WINDOWS\\Resources\\Themes\\Aero\\Aero.msstyles", L"NormalColor", 1},
        {L"C:\\Windows\\Resources\\Themes\\light\\light.msstyles", L"Blue", 0},
    };
    for (const Case& c : cases) {
        FakeTheme theme = XPTheme(c.file, c.scheme);
        Themed2003 look(theme);
        // This has to come before RefreshColors. With a palette display the refresh would set the
        // classic colours instead of looking at the theme.
        FullColour();
        look.RefreshColors();
        EXPECT_EQ(c.expected, look.m_nWinXPColorScheme) << c.scheme;
        EXPECT_EQ(c.expected >= 1, look.m_bIsStandardWinXPTheme) << c.scheme;
    }
}

TEST(Look2003Scheme, ColoursDeriveFromTheSchemeAndItsThemeColours)
{
    RestoreSysColours restore;
    const COLORREF b = RGB(158, 190, 245);  // COLOR_MENUBAR of the fake theme
    const COLORREF window = RGB(255, 255, 255), btnFace = RGB(236, 233, 216);
    // The expected values are built from the fake theme's system colours with the library's own
    // mixing functions, so rounding is the same on both sides. What the table pins down is which
    // sources, factors and weights belong to which scheme. The last column is false for the silver
    // scheme, whose bar shadow is a darkened face instead of an accent mixture.
    struct Case {
        const wchar_t* scheme;
        int id;
        COLORREF face, tbDark, barDark, tbLight, barLight, bottomLine;
        bool barShadowFromAccent;
    } cases[] = {
        {L"NormalColor", 1, Mix(b, window, 1, 1, 1), Mix(b, btnFace, 0.93, 2, 1),
         Mix(b, RGB(241, 239, 226), 0.99, 2, 1), Mix(b, window, 1.03, 1, 1), Mix(b, window, 1.03, 1, 1),
         Scale(Mix(b, btnFace, 0.93, 2, 1), 50), true},
        {L"HomeStead", 2, Mix(Scale(b, 120), Mix(b, window, 1, 2, 1), 1, 2, 1), Scale(b, 120),
         Mix(b, btnFace, 0.87, 1, 3), Mix(b, window, 1, 2, 1), Mix(b, window, 1.03, 1, 1), Scale(Scale(b, 120), 50),
         true},
        {L"Metallic", 3,
         Scale(Mix(Mix(b, btnFace, 0.75, 2, 1), Mix(b, window, 1.03, 1, 1), 1, 1, 1), 95),
         Mix(b, btnFace, 0.75, 2, 1), Scale(b, 120), Mix(b, RGB(255, 255, 254), 0.98, 1, 1),
         Mix(b, window, 1.03, 1, 1), Scale(Mix(b, btnFace, 0.75, 2, 1), 80), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FakeTheme theme = XPTheme(L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", c.scheme);
        Themed2003 look(theme);
        CDARAGlobals& g = FullColour();
        // On Vista or later the accents are fixed colours and no longer read from the theme.
        // Clearing the flag makes sure that the button and window colours of the fake theme are
        // used on whatever system the test runs.
        g.m_bIsVistaOrLater = FALSE;
        g.m_clrActiveCaption = RGB(0, 84, 227);
        look.RefreshColors();
        // If the scheme were detected wrongly, every comparison below would fail for the same
        // reason, so the case stops here.
        ASSERT_EQ(c.id, look.m_nWinXPColorScheme);
        EXPECT_EQ(c.face, g.m_clrBarFace);
        EXPECT_EQ(Scale(c.face, 130), g.m_clrBarHighlight);
        EXPECT_EQ(c.tbDark, look.m_clrToolBarGradientDark);
        EXPECT_EQ(c.barDark, look.m_clrBarGradientDark);
        EXPECT_EQ(c.tbLight, look.m_clrToolBarGradientLight);
        EXPECT_EQ(c.barLight, look.m_clrBarGradientLight);
        EXPECT_EQ(Scale(c.tbDark, 98), look.m_clrToolBarGradientVertDark);
        EXPECT_EQ(c.bottomLine, look.m_clrToolBarBottomLine);
        // The two sources are the fake theme's colours for parts 1 and 2 of the button class,
        // (255, 200, 60) and (250, 180, 70). The light gradient colour below pairs the first of
        // them with (230, 90, 60) from the window class.
        EXPECT_EQ(Mix(RGB(255, 200, 60), RGB(250, 180, 70), 1.3, 1, 1), look.m_clrHighlightMenuItem);
        EXPECT_EQ(Mix(RGB(255, 200, 60), RGB(230, 90, 60), 1.55, 2, 1), look.m_clrHighlightGradientLight);
        // The hot and the pressed gradient share their dark end in these schemes, so the pressed
        // state differs only by its light end.
        EXPECT_EQ(look.m_clrHighlightGradientDark, look.m_clrHighlightDnGradientDark);
        EXPECT_EQ(Scale(look.m_clrToolBarGradientVertDark, 40), look.m_clrGripperDots);
        EXPECT_EQ(look.m_clrGripperDots, look.m_clrMenuItemBorder);
        EXPECT_EQ(Scale(b, 80), look.m_clrMenuBorder);
        // The global dark shadow follows the customize button; the shadow
        // too, except in the silver scheme.
        EXPECT_EQ(look.m_clrCustomizeButtonGradientDark, g.m_clrBarDarkShadow);
        // (60, 120, 220) is the fake theme's colour for button part 1 in state 5. The silver
        // scheme does not use it for the shadow and takes 70 percent of the bar face.
        const COLORREF accentShadow = Mix(RGB(60, 120, 220), b, 1.4, 1, 3);
        EXPECT_EQ(c.barShadowFromAccent ? accentShadow : Scale(c.face, 70), g.m_clrBarShadow);
        EXPECT_EQ(CDARADCPainter::ScaleColorChannels(window, 0.96, 0.96, 0.96), look.m_clrMenuLight);
        // The task pane comes from the explorer bar's theme colours.
        EXPECT_EQ(RGB(120, 150, 220), look.m_clrTaskPaneGradientLight);
        // This and the neighbouring values are copied unchanged from the explorer bar entries:
        // (33, 93, 198) is the one for part 12. The Vista test uses the same entries and expects
        // them to be ignored.
        EXPECT_EQ(RGB(33, 93, 198), look.m_clrTaskPaneGroupCaptionSpecDark);
        EXPECT_EQ(RGB(255, 255, 250), look.m_clrTaskPaneGroupCaptionLight);
        EXPECT_EQ(RGB(249, 203, 95), look.m_clrPlannerTodayFill);
    }
}

TEST(Look2003Scheme, VistaBlueTakesFixedAccentsAndBarGradientTaskPane)
{
    RestoreSysColours restore;
    FakeTheme theme = XPTheme(L"C:\\Windows\\Resources\\Themes\\Aero\\Aero.msstyles", L"NormalColor");
    Themed2003 look(theme);
    CDARAGlobals& g = FullColour();
    // The flag describes the running system and is global, so it is put back right after the
    // refresh, before any check. What follows must therefore not depend on it.
    const BOOL vista = g.m_bIsVistaOrLater;
    g.m_bIsVistaOrLater = TRUE;
    look.RefreshColors();
    g.m_bIsVistaOrLater = vista;
    // Mixing the colour with itself is not a no-op here, as the factor of 1.3 still applies. The
    // fake theme offers (255, 200, 60) for the same role, so a look that read the theme would give
    // a different result.
    EXPECT_EQ(Mix(RGB(250, 196, 88), RGB(250, 196, 88), 1.3, 1, 1), look.m_clrHighlightMenuItem);
    EXPECT_EQ(Mix(RGB(250, 196, 88), RGB(228, 93, 61), 1.55, 2, 1), look.m_clrHighlightGradientLight);
    EXPECT_EQ(RGB(7, 57, 142), look.m_clrCustomizeButtonGradientDark);
    // The fake theme does have explorer bar colours, but they must lose against the bar gradient
    // here.
    EXPECT_EQ(look.m_clrBarGradientDark, look.m_clrTaskPaneGradientDark);
    EXPECT_EQ(look.m_clrToolBarGradientDark, look.m_clrTaskPaneGroupCaptionSpecDark);
}

TEST(Look2003Scheme, OtherThemesDeriveFromSystemColours)
{
    RestoreSysColours restore;
    FakeTheme theme = XPTheme(L"C:\\Windows\\Resources\\Themes\\light\\light.msstyles", L"Blue");
    // The face is changed from the value the XP schemes use, so that a result derived from the
    // wrong base shows up at once.
    theme.sysColors[COLOR_BTNFACE] = RGB(212, 208, 200);
    Themed2003 look(theme);
    CDARAGlobals& g = FullColour();
    look.RefreshColors();
    ASSERT_EQ(0, look.m_nWinXPColorScheme);
    const COLORREF face = RGB(212, 208, 200);
    EXPECT_EQ(face, g.m_clrBarFace);
    // -1 marks the colour as unset. Code that draws a highlight must test for it and use
    // m_clrHighlight instead, as the tests for the highlights and the calendar show.
    EXPECT_EQ((COLORREF)-1, look.m_clrHighlightMenuItem);
    EXPECT_EQ(look.m_clrHighlight, look.m_clrHighlightGradientLight);
    EXPECT_EQ(Scale(look.m_clrHighlight, 120), look.m_clrHighlightDnGradientLight);
    EXPECT_EQ(Mix(face, RGB(255, 255, 255), 1, 1, 4), look.m_clrToolBarGradientLight);
    EXPECT_EQ(Scale(look.m_clrToolBarGradientDark, 75), look.m_clrToolBarBottomLine);
    EXPECT_EQ(g.m_clrBarShadow, look.m_clrGripperDots);
    // No explorer-bar colours outside the XP schemes: the bar gradient.
    EXPECT_EQ(look.m_clrBarGradientDark, look.m_clrTaskPaneGradientDark);
    EXPECT_EQ(look.m_clrToolBarGradientLight, look.m_clrTaskPaneGroupBorder);
}

TEST(Look2003Classic, ThemeOffAndLowColourFallBack)
{
    RestoreSysColours restore;
    // Theme switched off: no uxtheme entry points bound.
    {
        CDARAVisualManager2003 look(TRUE);
        // Handles are closed while the function for it is still bound; the two entry points are
        // cleared afterwards. Without a way to ask for the theme name the scheme is -1, which is
        // different from 0, a theme that is on but not one of the known ones.
        look.CloseThemes();
        look.m_pfnGetCurrentThemeName = nullptr;
        look.m_pfnOpenThemeData = nullptr;
        FullColour();
        look.RefreshColors();
        EXPECT_EQ(-1, look.m_nWinXPColorScheme);
        EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), DARAGlobals().m_clrBarFace);
        EXPECT_EQ((COLORREF)-1, look.m_clrHighlightMenuItem);
    }
    // 256 colours: only the classic colours are set.
    {
        CDARAVisualManager2003 look(TRUE);
        CDARAGlobals& g = DARAGlobals();
        g.m_nBitsPerPixel = 8;
        // A value that is not a usual window colour, so that the task pane check below proves the
        // colour is copied from the global member and not asked from the system.
        g.m_clrWindow = RGB(250, 250, 250);
        look.RefreshColors();
        // The check is static: it reads the global display state, not anything in this look.
        // Changing the depth therefore switches the drawing of an existing look at once, while its
        // stored colours wait for RefreshColors.
        EXPECT_TRUE(CDARAVisualManager2003::IsClassic());
        EXPECT_EQ(RGB(250, 250, 250), look.m_clrTaskPaneGradientDark);
        EXPECT_EQ(g.m_clrBarLight, look.m_clrToolBarGradientLight);
        EXPECT_EQ(g.m_clrHighlight, look.m_clrImageShadow);
        // The XP palette's low-colour branch applies.
        EXPECT_EQ(g.m_clrFace, look.m_clrBarBkgnd);
    }
}

}  // namespace

namespace {

TEST(Look2003Drawing, GripperDotsAlongTheStrip)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    look.m_clrGripperDots = RGB(1, 2, 3);
    g.m_clrHighlight = RGB(254, 254, 254);
    // From length 8 up, the table fits (length - 4) / 4 dots with the first at (length - 4 * dots)
    // / 2. For 20 that is 4 dots starting at (20 - 16) / 2 = 2, and for 11 it is 1 dot at (11 - 4)
    // / 2 = 3. A strip of 7 or less has no dot.
    struct Case {
        int length, dots, firstOffset;
    } cases[] = {{20, 4, 2}, {11, 1, 3}, {8, 1, 2}, {7, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        uitest::DibCanvas canvas(12, 30, RGB(10, 200, 10));
        CDC dc;
        dc.Attach(canvas.Dc());
        look.OnDrawBarGripper(&dc, CRect(0, 0, 10, c.length), TRUE, nullptr);
        dc.Detach();
        // Each dot is 2 by 2, so 4 dark pixels. All four remain visible although the light twin
        // overlaps one of them, which means the dark square is painted over the light one.
        EXPECT_EQ(4 * c.dots, canvas.CountColor(CRect(0, 0, 12, 30), RGB(1, 2, 3)));
        if (c.dots > 0) {
            // The strip is the right 4 pixels; each dot has its light twin
            // one pixel down and right.
            EXPECT_EQ(RGB(1, 2, 3), canvas.Pixel(6, c.firstOffset));
            EXPECT_EQ(RGB(254, 254, 254), canvas.Pixel(8, c.firstOffset + 2));
            // The row above the first dot keeps the background, which pins the offset exactly.
            EXPECT_EQ(RGB(10, 200, 10), canvas.Pixel(6, c.firstOffset - 1));
        }
    }
}

}  // namespace

namespace {

// A 20 by 40 canvas with an MFC device context on it. The canvas owns the HDC and the CDC just
// borrows it: without the Detach, the destructor of CDC would delete a handle that is not its own.
// The canvas is declared first so that its HDC exists before the attach and is destroyed after the
// detach.
struct Probe {
    uitest::DibCanvas canvas{20, 40, RGB(10, 200, 10)};
    CDC dc;
    Probe() { dc.Attach(canvas.Dc()); }
    ~Probe() { dc.Detach(); }
};

TEST(Look2003Drawing, HighlightsAreSolidOrGradientBySchemeAndItem)
{
    RestoreSysColours restore;
    CDARAPopupMenuBar menuBar;
    CDARAToolbarMenuButton menuItem;
    // The parent is what makes this button an item of a popup menu to the look. The dropped button
    // below has no such parent and so counts as a button on a bar.
    menuItem.m_pWndParent = &menuBar;
    CDARAToolbarButton toolButton;
    CDARAToolbarMenuButton droppedButton;
    droppedButton.m_bDroppedDown = TRUE;

    // Both rounds use the Luna file, but the second has a scheme name the look does not know, so
    // the standard-theme flag stays off. The flag then selects the expected values below.
    for (const wchar_t* scheme : {L"NormalColor", L"Other"}) {
        SCOPED_TRACE(scheme == std::wstring(L"Other") ? "scheme 0" : "scheme 1");
        FakeTheme theme = XPTheme(L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", scheme);
        Themed2003 look(theme);
        FullColour();
        look.RefreshColors();
        const bool standard = look.m_bIsStandardWinXPTheme != FALSE;

        Probe item;
        COLORREF text = RGB(0, 0, 0);
        look.OnHighlightMenuItem(&item.dc, &menuItem, CRect(0, 0, 20, 40), text);
        // Inside the item frame: the solid menu colour in a standard scheme,
        // else the XP highlight.
        const COLORREF itemFill = standard ? look.m_clrHighlightMenuItem : look.m_clrHighlight;
        // Rows 2 and 37 lie near the two ends of the item. Equal colours there show a solid fill,
        // since a gradient would differ most between them.
        EXPECT_EQ(itemFill, item.canvas.Pixel(10, 2));
        EXPECT_EQ(itemFill, item.canvas.Pixel(10, 37));

        Probe button;
        look.OnFillCheckedButton(&button.dc, &toolButton, CRect(0, 0, 20, 40), 2);
        if (standard) {
            // The checked button fills the whole canvas, so rows 1 and 38 are the first and last
            // inside a one-pixel frame. They are close to the ends of the gradient but not exactly
            // on them, hence the small tolerance.
            EXPECT_TRUE(uitest::ColorNear(look.m_clrHighlightGradientLight, button.canvas.Pixel(10, 1), 4))
                << uitest::DescribeColor(button.canvas.Pixel(10, 1));
            EXPECT_TRUE(uitest::ColorNear(look.m_clrHighlightGradientDark, button.canvas.Pixel(10, 38), 4))
                << uitest::DescribeColor(button.canvas.Pixel(10, 38));
        } else {
            EXPECT_EQ(look.m_clrHighlight, button.canvas.Pixel(10, 1));
            EXPECT_EQ(look.m_clrHighlight, button.canvas.Pixel(10, 38));
        }

        // A dropped bar menu button fills from the toolbar gradient.
        COLORREF dark = 0, light = 0;
        // The method answers through dark and light and returns TRUE only if it has a gradient to
        // offer. For the plain tool button it returns FALSE, and the caller must fill in another
        // way.
        ASSERT_TRUE(look.GetHighlightGradient(&look.m_brBarBkgnd, &droppedButton, dark, light));
        // The dark end is scaled by 101 percent in a standard scheme and by 120 otherwise; the
        // light end is 110 percent in both.
        EXPECT_EQ(Scale(look.m_clrToolBarGradientDark, standard ? 101 : 120), dark);
        EXPECT_EQ(Scale(look.m_clrToolBarGradientLight, 110), light);
        EXPECT_FALSE(look.GetHighlightGradient(&look.m_brBarBkgnd, &toolButton, dark, light));
    }
}

TEST(Look2003Drawing, DroppedMenuButtonIsSolidAndFramed)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    DARAGlobals().m_bIsBlackHighContrast = DARAGlobals().m_bIsWhiteHighContrast = FALSE;
    Probe probe;
    look.OnFillDroppedMenuButton(&probe.dc, nullptr, CRect(2, 2, 18, 30));
    // Unlike an ordinary highlight this is one flat colour, the light end of the toolbar gradient.
    // The border lies on the rectangle's own edge at x = 2, and x = 1 is already outside.
    EXPECT_EQ(look.m_clrToolBarGradientLight, probe.canvas.Pixel(10, 15));
    EXPECT_EQ(look.m_clrMenuBorder, probe.canvas.Pixel(2, 15));
    EXPECT_EQ(RGB(10, 200, 10), probe.canvas.Pixel(1, 15));
}

}  // namespace

namespace {

TEST(Look2003Drawing, ToolbarGradientStartsWithAFlatQuarter)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    FullColour();
    // The horizontal and the vertical pair get the same two colours, so that both toolbars below
    // can be checked against the same numbers.
    look.m_clrToolBarGradientLight = look.m_clrToolBarGradientVertLight = RGB(250, 250, 250);
    look.m_clrToolBarGradientDark = look.m_clrToolBarGradientVertDark = RGB(50, 50, 50);

    CDARAToolBar docked;
    docked.m_dwStyle = CBRS_ALIGN_TOP;
    Probe top;
    // The bar is 40 rows high and a quarter of that, 10 rows, stays flat. Row 12 is already inside
    // the gradient, and row 39 is its last step.
    look.OnFillBarBackground(&top.dc, &docked, CRect(0, 0, 20, 40), CRect(), FALSE);
    // Rows 0..9 flat light, then darker towards the bottom.
    EXPECT_EQ(RGB(250, 250, 250), top.canvas.Pixel(10, 0));
    EXPECT_EQ(RGB(250, 250, 250), top.canvas.Pixel(10, 9));
    EXPECT_NE(RGB(250, 250, 250), top.canvas.Pixel(10, 12));
    EXPECT_TRUE(uitest::ColorNear(RGB(50, 50, 50), top.canvas.Pixel(10, 39), 8))
        << uitest::DescribeColor(top.canvas.Pixel(10, 39));

    CDARAToolBar vertical;
    vertical.m_dwStyle = CBRS_ALIGN_LEFT;
    uitest::DibCanvas side(40, 20, RGB(10, 200, 10));
    CDC dc;
    dc.Attach(side.Dc());
    // For a bar docked at the left the gradient runs across instead of down. It is 40 pixels wide,
    // so columns 0 to 9 are flat, and column 12 has begun to darken.
    look.OnFillBarBackground(&dc, &vertical, CRect(0, 0, 40, 20), CRect(), FALSE);
    dc.Detach();
    EXPECT_EQ(RGB(250, 250, 250), side.Pixel(9, 10));
    EXPECT_NE(RGB(250, 250, 250), side.Pixel(12, 10));

    // The 2003 look draws no bar border lines.
    Probe border;
    CRect rect(0, 0, 20, 40);
    // The border flags are set to prove that the look ignores them. All 20 * 40 = 800 pixels must
    // keep the background, and the rectangle, which is passed as a variable the method could
    // shrink, must come back unchanged.
    docked.m_dwStyle = CBRS_ALIGN_TOP | CBRS_BORDER_ANY;
    look.OnDrawBarBorder(&border.dc, &docked, rect);
    EXPECT_EQ(800, border.canvas.CountColor(CRect(0, 0, 20, 40), RGB(10, 200, 10)));
    EXPECT_EQ(CRect(0, 0, 20, 40), rect);
}

}  // namespace

namespace {

TEST(Look2003Planner, NonWorkingColoursAndBackgrounds)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    // White maps to the button face, so the face is pinned to a known value first.
    DARAGlobals().m_clrFace = RGB(212, 208, 200);
    struct Case {
        COLORREF in, out;
    } cases[] = {
        {RGB(255, 255, 255), RGB(212, 208, 200)},  // white: the button face
        {RGB(200, 200, 200), RGB(168, 168, 168)},  // grey: lightness x 0.84
        {RGB(255, 0, 0), RGB(242, 0, 0)},          // saturated: lightness x 0.95, hue x 0.84 (red stays red)
        {RGB(0, 255, 0), RGB(77, 242, 0)},         // saturated green turns towards yellow
    };
    // The colours follow from hue, lightness and saturation. Pure red has lightness 0.5; times
    // 0.95 that is 0.475, and the red channel becomes 2 * 0.475 * 255 = 242. Green's hue of 120
    // degrees times 0.84 is 100.8, which lies 19.2 / 60 = 0.32 of the way towards yellow, so red
    // becomes 0.32 * 242 = 77. The grey simply becomes 200 * 0.84 = 168.
    for (const Case& c : cases)
        EXPECT_TRUE(uitest::ColorNear(c.out, look.GetPlannerNonWorkColorFrom(c.in), 2))
            << uitest::DescribeColor(c.in) << " -> " << uitest::DescribeColor(look.GetPlannerNonWorkColorFrom(c.in));

    // 0xFF000000 and -1 both say that the caller has no colour of its own, and the look answers
    // with its light yellow. A real colour comes back unchanged, as the third check shows. The
    // non-working colour is derived from the same yellow.
    EXPECT_EQ(RGB(255, 255, 213), look.GetPlannerBackColor(nullptr, 0xFF000000));
    EXPECT_EQ(RGB(255, 255, 213), look.GetPlannerWorkingColor(nullptr, (COLORREF)-1));
    EXPECT_EQ(RGB(10, 20, 30), look.GetPlannerWorkingColor(nullptr, RGB(10, 20, 30)));
    EXPECT_EQ(look.GetPlannerNonWorkColorFrom(RGB(255, 255, 213)), look.GetPlannerNonWorkingColor(nullptr, 0xFF000000));
}

TEST(Look2003Planner, GanttColoursAfterTheBaseSet)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    CDARAGanttColors colors;
    look.GetGanttColors(nullptr, &colors, RGB(100, 150, 200));
    // Entries 6 and 7 are compared with entry 2 of the same result, so the test does not need to
    // know what the base class put there. It also shows the order: the base set has to be complete
    // before these two are derived.
    EXPECT_EQ(Scale(colors.clr[2], 85), colors.clr[6]);
    EXPECT_EQ(Scale(colors.clr[2], 95), colors.clr[7]);
    EXPECT_EQ(g.m_clrWindowFrame, colors.clr[8]);
    // The selection colour, not the white of the 3-D highlight.
    ASSERT_NE(g.m_clrSelection, g.m_clrHighlight);
    EXPECT_EQ(g.m_clrSelection, colors.clr[10]);
    EXPECT_EQ(g.m_clrSelection, colors.clr[11]);

    g.m_nBitsPerPixel = 8;
    CDARAGanttColors classic;
    // A new record is filled for the low-colour branch. Entry 6 is then the bar shadow instead of
    // a scaled colour, while the selection colour in entry 10 is the same at both depths.
    look.GetGanttColors(nullptr, &classic, RGB(100, 150, 200));
    EXPECT_EQ(g.m_clrBarShadow, classic.clr[6]);
    EXPECT_EQ(g.m_clrSelection, classic.clr[10]);
}

// The XP look shifts an image when its button is pressed. This look derives from the same family
// but must answer FALSE, so both answers are checked side by side.
TEST(Look2003Answers, PressedImagesStayInPlace)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAVisualManagerXP xp(TRUE);
    EXPECT_FALSE(look.OffsetsPressedImage());
    EXPECT_TRUE(xp.OffsetsPressedImage());
}

TEST(Look2003Answers, CustomizeButtonKeepsOnePixelRoundItsGlyph)
{
    RestoreSysColours restore;
    // A toolbar's customize button is one glyph across plus the look's
    // offset on each side: 1 pixel in this look, 2 in the XP look.
    const int glyph = CDARACustomizeButton::GetGlyphSize().cx;
    struct Case {
        CRuntimeClass* look;
        int across;
    } cases[] = {{RUNTIME_CLASS(CDARAVisualManager2003), glyph + 2},
                 {RUNTIME_CLASS(CDARAVisualManagerXP), glyph + 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look->m_lpszClassName);
        // The button asks the current look for its offset, not one passed to it, so the look under
        // test has to be made current. The guard puts the previous one back at the end of each
        // round.
        LookRestorer restoreLook(c.look);
        CDARACustomizeButton button(0x9742, L"Customize");
        // On a horizontal bar the narrow side is the width and the height is taken from the
        // default size, 24. On a vertical bar the two swap, and the default width of 23 is kept.
        EXPECT_EQ(CSize(c.across, 24), button.CalculateSize(nullptr, CSize(23, 24), TRUE));
        EXPECT_EQ(CSize(23, c.across), button.CalculateSize(nullptr, CSize(23, 24), FALSE));
    }
}

TEST(Look2003Planner, GridSelectionIsTwoFrames)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    look.m_clrHighlightGradientDark = RGB(5, 6, 7);
    Probe probe;
    // The selection is drawn as two nested one-pixel frames, at distance 0 and 1 from the edge.
    // Column 2 is untouched, so there is no third frame and no fill, and (18, 38) is the lower
    // right corner of the inner frame.
    look.OnDrawGridSelectionBorder(nullptr, &probe.dc, CRect(0, 0, 20, 40), TRUE);
    EXPECT_EQ(RGB(5, 6, 7), probe.canvas.Pixel(0, 10));
    EXPECT_EQ(RGB(5, 6, 7), probe.canvas.Pixel(1, 10));
    EXPECT_EQ(RGB(10, 200, 10), probe.canvas.Pixel(2, 10));
    EXPECT_EQ(RGB(5, 6, 7), probe.canvas.Pixel(18, 38));
}

}  // namespace

namespace {

TEST(Look2003Drawing, RarelyUsedColumnIsAGradient)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    FullColour();
    look.m_clrMenuRarelyUsed = RGB(240, 240, 240);
    look.m_clrToolBarGradientDark = RGB(40, 40, 40);
    Probe probe;
    // The rectangle starts at x = 1, yet column 0 is painted too: the look widens the column
    // before filling it. Anything to the right of x = 19 is cut off by the canvas.
    look.OnHighlightRareMenuItems(&probe.dc, CRect(1, 0, 20, 40));
    // Column x 0..23 (the canvas is 20 wide): light at the left, darker rightwards.
    // Narrow columns start a few gradient bands in.
    EXPECT_TRUE(uitest::ColorNear(RGB(240, 240, 240), probe.canvas.Pixel(0, 10), 12))
        << uitest::DescribeColor(probe.canvas.Pixel(0, 10));
    // Only the direction of the gradient is checked, not its exact shades, because the number of
    // bands depends on the width.
    EXPECT_LT(GetRValue(probe.canvas.Pixel(19, 10)), GetRValue(probe.canvas.Pixel(5, 10)));
}

}  // namespace

namespace {

TEST(Look2003Drawing, ComboButtonAndBorderByState)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    look.m_clrToolBarGradientLight = RGB(250, 250, 250);
    look.m_clrToolBarGradientDark = RGB(50, 50, 50);

    Probe idle;
    // The three flags are disabled, dropped and hot, in this order. With none set the button has
    // an outer line in the window colour, which separates it from the edit field, and the toolbar
    // gradient inside.
    look.OnDrawComboDropButton(&idle.dc, CRect(0, 0, 20, 40), FALSE, FALSE, FALSE, nullptr);
    EXPECT_EQ(g.m_clrWindow, idle.canvas.Pixel(0, 20));
    EXPECT_GT(GetRValue(idle.canvas.Pixel(2, 2)), GetRValue(idle.canvas.Pixel(2, 37)));  // light top, dark bottom

    Probe hot;
    look.OnDrawComboDropButton(&hot.dc, CRect(0, 0, 20, 40), FALSE, FALSE, TRUE, nullptr);
    EXPECT_EQ(look.m_clrMenuItemBorder, hot.canvas.Pixel(0, 20));

    Probe disabled;
    look.OnDrawComboDropButton(&disabled.dc, CRect(0, 0, 20, 40), TRUE, FALSE, FALSE, nullptr);
    // A disabled button has no fill of its own, so the background near its corner shows through.
    EXPECT_EQ(RGB(10, 200, 10), disabled.canvas.Pixel(1, 1));

    // The frame lies one pixel inside the rectangle, so column 0 keeps the background in each case
    // and column 1 tells the state. An idle box has no frame at all, which is why its expected
    // value is the background colour.
    struct Case {
        BOOL disabled, dropped, hot;
        COLORREF frame;
    } cases[] = {{FALSE, FALSE, FALSE, RGB(10, 200, 10)},
                 {TRUE, FALSE, FALSE, g.m_clrShadow},
                 {FALSE, TRUE, FALSE, look.m_clrMenuItemBorder},
                 {FALSE, FALSE, TRUE, look.m_clrMenuItemBorder}};
    for (const Case& c : cases) {
        Probe border;
        look.OnDrawComboBorder(&border.dc, CRect(0, 0, 20, 40), c.disabled, c.dropped, c.hot, nullptr);
        EXPECT_EQ(RGB(10, 200, 10), border.canvas.Pixel(0, 20));
        EXPECT_EQ(c.frame, border.canvas.Pixel(1, 20));
    }
}

}  // namespace

namespace {

TEST(Look2003Drawing, ToolbarSeparatorIsADarkAndALightLine)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    FullColour();
    look.m_clrSeparator = RGB(100, 100, 100);
    // The two lines are drawn with pens and not with m_clrSeparator, so the pens have to be made
    // again as well. Each is deleted first because CreatePen needs an empty object.
    look.m_penSeparator.DeleteObject();
    look.m_penSeparator.CreatePen(PS_SOLID, 1, RGB(100, 100, 100));
    look.m_penSeparatorLight.DeleteObject();
    look.m_penSeparatorLight.CreatePen(PS_SOLID, 1, RGB(250, 250, 250));
    CDARAToolBar toolbar;
    // Images as large as their buttons: the line runs the whole rectangle.
    toolbar.SetLockedSizes(CSize(16, 16), CSize(16, 16));
    Probe probe;
    look.OnDrawSeparator(&probe.dc, &toolbar, CRect(4, 0, 12, 30), TRUE);
    // c = 8: dark at x 7 (rows 0..28), light at x 8 (rows 1..29).
    EXPECT_EQ(RGB(100, 100, 100), probe.canvas.Pixel(7, 0));
    // Pen lines leave out their end point: the dark line goes from row 0 to 28 and leaves row 29
    // free. The light one is shifted by one in both directions and covers rows 1 to 29.
    EXPECT_EQ(RGB(10, 200, 10), probe.canvas.Pixel(7, 29));
    EXPECT_EQ(RGB(250, 250, 250), probe.canvas.Pixel(8, 29));
    EXPECT_EQ(RGB(10, 200, 10), probe.canvas.Pixel(8, 0));

    // Not a toolbar: the XP line.
    CDARAControlBar other;
    Probe xp;
    look.OnDrawSeparator(&xp.dc, &other, CRect(4, 0, 12, 30), TRUE);
    // The XP separator is a single line at (4 + 12) / 2 = 8. The 2003 pair would have its dark
    // line at x = 7, which must stay empty here, and its light line where this dark one is.
    EXPECT_EQ(RGB(100, 100, 100), xp.canvas.Pixel(8, 5));
    EXPECT_EQ(RGB(10, 200, 10), xp.canvas.Pixel(7, 5));
}

}  // namespace

namespace {

using uitest::ColorNear;
using uitest::DescribeColor;

const wchar_t kLuna[] = L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";

// A full-colour 2003 look with distinct colours on the members the captions,
// Outlook bar and buttons draw with.
void PinDrawingColours(CDARAVisualManager2003& look)
{
    // Gives each member its own value so that a mix-up shows. It changes colour members only: pens
    // and brushes made from them keep their colours, and a later RefreshColors would overwrite the
    // members, so call it last.
    look.m_clrHighlightGradientLight = RGB(255, 240, 200);
    look.m_clrHighlightGradientDark = RGB(200, 120, 20);
    look.m_clrHighlightDnGradientLight = RGB(250, 150, 90);
    look.m_clrHighlightDnGradientDark = RGB(220, 80, 10);
    look.m_clrToolBarGradientLight = RGB(230, 240, 255);
    look.m_clrToolBarGradientDark = RGB(60, 90, 160);
    look.m_clrBarGradientLight = RGB(240, 248, 255);
    look.m_clrBarGradientDark = RGB(120, 150, 210);
    look.m_clrCaptionBarGradientLight = RGB(180, 200, 240);
    look.m_clrCaptionBarGradientDark = RGB(20, 40, 120);
    look.m_clrGripperDots = RGB(30, 30, 90);
    look.m_clrToolBarBottomLine = RGB(40, 20, 80);
    look.m_clrMenuItemBorder = RGB(0, 0, 128);
}

// For each part the look must make exactly one themed call, with the right class, part and state
// and with the rectangle passed on unchanged. The expected numbers of the undrawn pane are just
// zeros and are not looked at.
TEST(Look2003Controls, ThemedPartsUseTheirClassesOrFallBack)
{
    RestoreSysColours restore;
    FakeTheme theme = XPTheme(kLuna, L"NormalColor");
    Themed2003 look(theme);
    FullColour();
    // The constructor of Themed2003 has closed all themes, so it is this call that opens them
    // again, now through FakeOpen. That also explains the check on the handle below: without it
    // the parts would silently take their fallback.
    look.RefreshColors();
    ASSERT_NE(nullptr, look.m_hThemeTreeView);
    struct Case {
        const char* name;
        std::function<void(CDC*)> draw;
        bool drawn;
        int theme, part, state;
    } cases[] = {
        {"pane", [&](CDC* dc) { look.OnDrawStatusBarPaneBorder(dc, nullptr, CRect(1, 2, 15, 30), 0, 0); }, true,
         kStatus, 1, 0},
        {"pane without border",
         [&](CDC* dc) { look.OnDrawStatusBarPaneBorder(dc, nullptr, CRect(1, 2, 15, 30), 0, 0x100); }, false, 0, 0, 0},
        {"size box", [&](CDC* dc) { look.OnDrawStatusBarSizeBox(dc, nullptr, CRect(1, 2, 15, 30)); }, true,
         kScrollBar, 10, 1},
        {"open box", [&](CDC* dc) { look.OnDrawExpandBox(dc, CRect(1, 2, 15, 30), TRUE, RGB(0, 0, 0)); }, true,
         kTreeView, 2, 2},
        {"closed box", [&](CDC* dc) { look.OnDrawExpandBox(dc, CRect(1, 2, 15, 30), FALSE, RGB(0, 0, 0)); }, true,
         kTreeView, 2, 1},
        {"header item", [&](CDC* dc) { CRect r(1, 2, 15, 30); look.OnDrawHeaderCtrlBorder(nullptr, dc, r, FALSE, FALSE); },
         true, kHeader, 1, 1},
        {"hot header item",
         [&](CDC* dc) { CRect r(1, 2, 15, 30); look.OnDrawHeaderCtrlBorder(nullptr, dc, r, FALSE, TRUE); }, true,
         kHeader, 1, 2},
        {"pressed header item",
         [&](CDC* dc) { CRect r(1, 2, 15, 30); look.OnDrawHeaderCtrlBorder(nullptr, dc, r, TRUE, TRUE); }, true,
         kHeader, 1, 3},
    };
    // The pressed header item is also passed as hot, and state 3 shows that pressed wins. A pane
    // whose style is 0x100 makes no themed call at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_themeDraws.clear();
        Probe probe;
        c.draw(&probe.dc);
        if (!c.drawn) {
            EXPECT_TRUE(g_themeDraws.empty());
            continue;
        }
        ASSERT_EQ(1u, g_themeDraws.size());
        EXPECT_EQ(c.theme, g_themeDraws[0].theme);
        EXPECT_EQ(c.part, g_themeDraws[0].part);
        EXPECT_EQ(c.state, g_themeDraws[0].state);
        EXPECT_EQ(CRect(1, 2, 15, 30), CRect(g_themeDraws[0].rect));
    }
}

TEST(Look2003Controls, DialogControlsTakeTheThemedButtonsAndBorder)
{
    RestoreSysColours restore;
    FakeTheme theme = XPTheme(kLuna, L"NormalColor");
    Themed2003 look(theme);
    FullColour();
    look.RefreshColors();
    ASSERT_NE(nullptr, look.m_hThemeComboBox);
    // These methods answer TRUE when they have done the drawing, which tells the caller not to
    // draw the control itself. The disabled drop button is passed as hot too and still gets state
    // 4, so disabled comes first.
    struct Case {
        const char* name;
        std::function<BOOL(CDC*)> draw;
        int theme, part, state;
    } cases[] = {
        {"push button", [&](CDC* dc) { return look.OnDrawPushButtonHook(dc, CRect(1, 2, 15, 30), nullptr, 0); },
         kButton, 1, 1},
        {"dropped drop button",
         [&](CDC* dc) { return look.OnDrawComboDropButtonHook(dc, CRect(1, 2, 15, 30), FALSE, TRUE, FALSE, 0, 0, 0); },
         kComboBox, 1, 3},
        {"disabled drop button",
         [&](CDC* dc) { return look.OnDrawComboDropButtonHook(dc, CRect(1, 2, 15, 30), TRUE, FALSE, TRUE, 0, 0, 0); },
         kComboBox, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_themeDraws.clear();
        Probe probe;
        EXPECT_TRUE(c.draw(&probe.dc));
        ASSERT_EQ(1u, g_themeDraws.size());
        EXPECT_EQ(c.theme, g_themeDraws[0].theme);
        EXPECT_EQ(c.part, g_themeDraws[0].part);
        EXPECT_EQ(c.state, g_themeDraws[0].state);
        EXPECT_EQ(CRect(1, 2, 15, 30), CRect(g_themeDraws[0].rect));
    }
    // The border: a frame in the highlight colour one pixel in, when highlighted only.
    Probe plain, hot;
    // The answer is TRUE although nothing is painted for an idle box. The caller must read it as
    // handled, not as drawn.
    EXPECT_TRUE(look.OnDrawComboBorderHook(&plain.dc, CRect(1, 2, 15, 30), FALSE, FALSE, FALSE, 0, 0, 0));
    EXPECT_EQ(RGB(10, 200, 10), plain.canvas.Pixel(2, 10));
    EXPECT_TRUE(look.OnDrawComboBorderHook(&hot.dc, CRect(1, 2, 15, 30), FALSE, FALSE, TRUE, 0, 0, 0));
    // The frame takes the system's highlight colour, not one of the look's members. It is one
    // pixel inside the rectangle, at 1 + 1 = 2.
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), hot.canvas.Pixel(2, 10));
    EXPECT_EQ(RGB(10, 200, 10), hot.canvas.Pixel(1, 10));
}

TEST(Look2003Controls, WithoutThemesTheClassicPartsAreDrawn)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    // With the theme handles gone the look must draw by itself even on a full-colour display.
    look.CloseThemes();
    CDARAGlobals& g = FullColour();
    // The XP pane border is a frame in the bar shadow, also without the
    // border style's meaning to the theme.
    Probe pane;
    look.OnDrawStatusBarPaneBorder(&pane.dc, nullptr, CRect(1, 2, 15, 30), 0, 0x100);
    Probe box;
    look.OnDrawExpandBox(&box.dc, CRect(2, 2, 13, 13), FALSE, RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), box.canvas.Pixel(2, 7));
    EXPECT_EQ(g.m_clrBarText, box.canvas.Pixel(7, 5));  // the plus sign's upright
    const RECT inside = {2, 3, 14, 29};
    // The pane (1, 2, 15, 30) without its one-pixel frame is 2 to 13 across and 3 to 28 down,
    // which makes 12 * 26 pixels. All of them keep the background, so the frame is not filled.
    EXPECT_EQ(12 * 26, pane.canvas.CountColor(inside, RGB(10, 200, 10)));
}

TEST(Look2003Controls, DockingCaptionAndCaptionBar)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    PinDrawingColours(look);
    struct Case {
        BOOL active;
        COLORREF top, bottom;
    } cases[] = {{TRUE, look.m_clrHighlightGradientLight, look.m_clrHighlightGradientDark},
                 {FALSE, look.m_clrToolBarGradientLight, look.m_clrToolBarGradientDark}};
    for (const Case& c : cases) {
        Probe probe;
        // The method returns the text colour for the caption, the bar text in both states, and
        // paints the gradient on the side. Neither state needs a bar object here, since active is
        // passed separately.
        EXPECT_EQ(g.m_clrBarText, look.OnFillDockingBarCaption(&probe.dc, nullptr, c.active, CRect(0, 0, 20, 40), CRect()));
        EXPECT_TRUE(ColorNear(c.top, probe.canvas.Pixel(5, 0), 8)) << DescribeColor(probe.canvas.Pixel(5, 0));
        EXPECT_TRUE(ColorNear(c.bottom, probe.canvas.Pixel(5, 39), 8)) << DescribeColor(probe.canvas.Pixel(5, 39));
    }

    // A caption bar without a colour takes the bar face; unless flat it is
    // framed light at the top left and in the bottom line's colour below.
    Probe raised;
    // -1 stands for no colour given. The last argument is the flat flag: FALSE here adds the
    // frame, while the second call below sets it and the given colour must reach even the corner
    // pixels.
    look.OnFillCaptionBar(&raised.dc, nullptr, CRect(0, 0, 20, 40), (COLORREF)-1, FALSE);
    EXPECT_EQ(g.m_clrBarFace, raised.canvas.Pixel(10, 20));
    EXPECT_EQ(look.m_clrBarGradientLight, raised.canvas.Pixel(0, 10));
    EXPECT_EQ(look.m_clrToolBarBottomLine, raised.canvas.Pixel(19, 10));
    EXPECT_EQ(look.m_clrToolBarBottomLine, raised.canvas.Pixel(10, 39));
    Probe flat;
    look.OnFillCaptionBar(&flat.dc, nullptr, CRect(0, 0, 20, 40), RGB(9, 99, 199), TRUE);
    EXPECT_EQ(RGB(9, 99, 199), flat.canvas.Pixel(0, 0));
    EXPECT_EQ(RGB(9, 99, 199), flat.canvas.Pixel(19, 39));
}

TEST(Look2003Controls, OutlookBarGradientsAndSplitterDots)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    PinDrawingColours(look);
    // The first colour belongs to the top of the button. A pushed button uses the pressed shades,
    // and these are turned round when the pointer is not over it, so a selected page still differs
    // from one being pointed at.
    struct Case {
        BOOL hot, pushed;
        COLORREF top, bottom;
    } cases[] = {
        {TRUE, TRUE, look.m_clrHighlightDnGradientLight, look.m_clrHighlightDnGradientDark},
        {FALSE, TRUE, look.m_clrHighlightDnGradientDark, look.m_clrHighlightDnGradientLight},
        {TRUE, FALSE, look.m_clrHighlightGradientLight, look.m_clrHighlightGradientDark},
        {FALSE, FALSE, look.m_clrBarGradientLight, look.m_clrBarGradientDark},
    };
    for (const Case& c : cases) {
        COLORREF top = 0, bottom = 0;
        ASSERT_TRUE(look.GetOutlookPageButtonGradient(c.hot, c.pushed, top, bottom));
        EXPECT_EQ(c.top, top);
        EXPECT_EQ(c.bottom, bottom);
    }

    // Splitter (0, 0, 200, 11): s = 8, dots of 4x4 from x0 = 100 - 40 = 60,
    // each dark at (x, 2) over a light one at (x + 1, 3).
    uitest::DibCanvas canvas(200, 11, RGB(10, 200, 10));
    CDC dc;
    dc.Attach(canvas.Dc());
    CRect splitter(0, 0, 200, 11);
    look.OnDrawOutlookBarSplitter(nullptr, &dc, &splitter, FALSE);
    dc.Detach();
    for (int i = 0; i < 10; ++i) {
        // Ten dots at a pitch of 8 take 80 pixels, centred on the splitter's middle at 100. A dark
        // dot covers x to x + 3 and rows 2 to 5; its light twin, shifted by one, can be seen at x
        // + 4 in row 6.
        const int x = 60 + 8 * i;
        EXPECT_EQ(look.m_clrGripperDots, canvas.Pixel(x, 2)) << i;
        EXPECT_EQ(look.m_clrGripperDots, canvas.Pixel(x + 3, 5)) << i;
        EXPECT_EQ(g.m_clrHighlight, canvas.Pixel(x + 4, 6)) << i;
    }
    EXPECT_NE(look.m_clrGripperDots, canvas.Pixel(59, 3));
    // 60 + 80 = 140 is where an eleventh dot would begin, and 59 is the column before the first
    // one.
    EXPECT_NE(look.m_clrGripperDots, canvas.Pixel(60 + 80, 3));
    EXPECT_TRUE(ColorNear(look.m_clrCaptionBarGradientLight, canvas.Pixel(10, 0), 30));

    // A splitter too thin for dots keeps its gradient.
    Probe thin;
    // Only 4 rows high, so a dot of 4 rows with its twin does not fit. Row 1 must still have been
    // painted, and row 10, below the splitter, must not.
    CRect thinRect(0, 0, 20, 4);
    look.OnDrawOutlookBarSplitter(nullptr, &thin.dc, &thinRect, FALSE);
    EXPECT_EQ(RGB(10, 200, 10), thin.canvas.Pixel(5, 10));
    EXPECT_NE(RGB(10, 200, 10), thin.canvas.Pixel(5, 1));

    Probe caption;
    // The return value is the colour for the caption's text. It is the bar highlight because the
    // caption's gradient ends dark.
    EXPECT_EQ(g.m_clrBarHighlight, look.OnFillOutlookBarCaption(&caption.dc, CRect(0, 0, 20, 40), 0));
    EXPECT_TRUE(ColorNear(look.m_clrCaptionBarGradientDark, caption.canvas.Pixel(3, 39), 8));

    Probe page;
    look.OnFillOutlookPageButton(nullptr, &page.dc, CRect(0, 0, 20, 40), FALSE, FALSE, FALSE, nullptr);
    EXPECT_TRUE(ColorNear(look.m_clrBarGradientLight, page.canvas.Pixel(3, 0), 8));
    EXPECT_TRUE(ColorNear(look.m_clrBarGradientDark, page.canvas.Pixel(3, 39), 8));

    Probe border;
    CRect button(0, 0, 20, 40);
    look.OnDrawOutlookPageButtonBorder(nullptr, &border.dc, button, FALSE, FALSE);
    // The page button has a raised edge: the light line at the left and the gripper colour on the
    // last column, 20 - 1 = 19.
    EXPECT_EQ(g.m_clrHighlight, border.canvas.Pixel(0, 5));
    EXPECT_EQ(look.m_clrGripperDots, border.canvas.Pixel(19, 5));
}

TEST(Look2003Controls, BrowseCalculatorAndToolBoxButtons)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    PinDrawingColours(look);

    // Pressed and hot browse buttons are framed one pixel outside at the
    // top, right and bottom; the left edge stays on the rectangle.
    Probe hot;
    look.OnDrawBrowseButton(&hot.dc, CRect(2, 5, 15, 30), nullptr, 2, 0);
    // For (2, 5, 15, 30) the frame lies at x = 2 on the left, but at x = 15, y = 4 and y = 30 on
    // the other sides. These are just outside the rectangle, so a caller must leave room for them
    // or they will be cut off.
    EXPECT_EQ(look.m_clrToolBarGradientDark, hot.canvas.Pixel(2, 10));
    EXPECT_EQ(look.m_clrToolBarGradientDark, hot.canvas.Pixel(15, 10));
    EXPECT_EQ(look.m_clrToolBarGradientDark, hot.canvas.Pixel(8, 4));
    EXPECT_EQ(look.m_clrToolBarGradientDark, hot.canvas.Pixel(8, 30));
    EXPECT_EQ(RGB(10, 200, 10), hot.canvas.Pixel(1, 10));
    Probe idle;
    look.OnDrawBrowseButton(&idle.dc, CRect(2, 5, 15, 30), nullptr, 0, 0);
    // State 0 is idle: a light left edge inside the rectangle and nothing outside it.
    EXPECT_EQ(g.m_clrBarHighlight, idle.canvas.Pixel(2, 10));
    EXPECT_EQ(RGB(10, 200, 10), idle.canvas.Pixel(15, 10));

    Probe display;
    look.OnDrawCalculatorDisplay(&display.dc, CRect(0, 0, 20, 40), L"0", FALSE);
    EXPECT_EQ(look.m_clrToolBarGradientDark, display.canvas.Pixel(0, 0));
    // The digit is drawn near the edge of the display, so the middle shows the plain window colour
    // behind it, and the corner shows the frame.
    EXPECT_EQ(g.m_clrWindow, display.canvas.Pixel(10, 20));

    Probe key;
    look.OnDrawCalculatorButton(&key.dc, CRect(0, 0, 20, 40), nullptr, 0, 0);
    EXPECT_EQ(look.m_clrToolBarGradientDark, key.canvas.Pixel(0, 20));
    EXPECT_TRUE(ColorNear(look.m_clrToolBarGradientLight, key.canvas.Pixel(10, 1), 12));

    // Tool box buttons: framed only when hot or checked.
    CDARAToolbarButton button;
    CRect rect(0, 0, 20, 40);
    Probe plain;
    look.OnDrawToolBoxButtonBorder(&plain.dc, rect, &button, 0);
    EXPECT_EQ(RGB(10, 200, 10), plain.canvas.Pixel(0, 20));
    // The style bit is set directly, as the button is on no toolbar. The last argument stays 0 as
    // in the call before, so being checked is the only difference between the two.
    button.m_nStyle |= DARA_TBBS_CHECKED;
    Probe checked;
    look.OnDrawToolBoxButtonBorder(&checked.dc, rect, &button, 0);
    EXPECT_EQ(look.m_clrMenuItemBorder, checked.canvas.Pixel(0, 20));
}

TEST(Look2003Controls, SmartDockingFollowsTheSchemeOnEachCall)
{
    RestoreSysColours restore;
    FakeTheme theme = XPTheme(kLuna, L"NormalColor");
    Themed2003 look(theme);
    FullColour();
    look.RefreshColors();
    struct Case {
        const wchar_t* scheme;
        COLORREF expected;
    } cases[] = {{L"NormalColor", RGB(61, 123, 241)},
                 {L"HomeStead", RGB(190, 146, 109)},
                 {L"Metallic", RGB(134, 130, 169)}};
    for (const Case& c : cases) {
        // The fake reads the scheme through g_theme when asked, so this change is visible at once.
        // The look's own scheme number is still that of the first refresh; the right colours show
        // that the method asks for the theme name each time.
        theme.scheme = c.scheme;  // no refresh in between
        EXPECT_EQ(c.expected, look.GetSmartDockingHighlightColor());
    }
    COLORREF fill = 0, border = 0;
    look.GetSmartDockingBaseMarkerColors(fill, border);
    // The marker's two greys are fixed. They are read while the silver scheme is set and do not
    // derive from it.
    EXPECT_EQ(RGB(228, 228, 228), fill);
    EXPECT_EQ(RGB(181, 181, 181), border);
}

TEST(Look2003Controls, CalendarColoursByScheme)
{
    RestoreSysColours restore;
    struct Case {
        const wchar_t* file;
        const wchar_t* scheme;
        bool standard;
    } cases[] = {{kLuna, L"NormalColor", true},
                 {L"C:\\Windows\\Resources\\Themes\\light\\light.msstyles", L"Blue", false}};
    for (const Case& c : cases) {
        FakeTheme theme = XPTheme(c.file, c.scheme);
        Themed2003 look(theme);
        CDARAGlobals& g = FullColour();
        look.RefreshColors();
        CDARACalendarColors colors;
        look.GetCalendarColors(nullptr, colors);
        EXPECT_EQ(look.m_clrBarGradientDark, colors.clrCaption);
        EXPECT_EQ(g.m_clrBarText, colors.clrCaptionText);
        // Other schemes leave the menu highlight unset: the XP highlight stands in.
        const COLORREF other =
            look.m_clrHighlightMenuItem == (COLORREF)-1 ? look.m_clrHighlight : look.m_clrHighlightMenuItem;
        // A standard scheme has a fixed selection colour that does not depend on the theme's
        // accents. Elsewhere the menu highlight is used if it is set. The check below makes sure
        // that the unset mark of -1 is never handed out as a colour.
        EXPECT_EQ(c.standard ? RGB(251, 230, 148) : other, colors.clrSelected);
        EXPECT_NE((COLORREF)-1, colors.clrSelected);
        EXPECT_EQ(g.m_clrBarText, colors.clrSelectedText);
        EXPECT_EQ(RGB(187, 85, 3), colors.clrTodayBorder);
    }
}

}  // namespace

namespace {

// A tab window whose look queries the test sets.
class StyledTabs : public CDARATabWnd {
public:
    // The look learns about a tab window through these virtual queries only, so overriding them is
    // enough and no window has to be created. The defaults describe plain tabs on top without a
    // colour of their own, -1 meaning none. The area is 100 wide, and the notebook test uses it to
    // cut its tabs.
    COLORREF m_own = (COLORREF)-1;
    BOOL m_flat = FALSE, m_style4 = FALSE, m_style5 = FALSE, m_rounded = FALSE, m_top = TRUE, m_dialog = FALSE;
    COLORREF GetTabBkColor(int) const override { return m_own; }
    BOOL IsFlatTab() const override { return m_flat; }
    BOOL IsVS2005Style() const override { return m_style4; }
    BOOL IsOneNoteStyle() const override { return m_style5; }
    BOOL IsLeftRightRounded() const override { return m_rounded; }
    BOOL IsTabsOnTop() const override { return m_top; }
    BOOL IsDialogControl() const override { return m_dialog; }
    CRect m_area{0, 0, 100, 24};
    void GetTabsRect(CRect& rect) const override { rect = m_area; }
};

TEST(Look2003Tabs, FillByOwnColourStyleAndState)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    PinDrawingColours(look);
    const COLORREF untouched = RGB(10, 200, 10), window = g.m_clrWindow;
    // Tabs without a colour start from the bar gradient's dark end at 105 percent. The own colour
    // is far from any pinned one, so it cannot be confused with them.
    const COLORREF bar = Scale(look.m_clrBarGradientDark, 105), own = RGB(200, 60, 60);
    enum Expect { kNone, kWindow, kGradient };
    struct Case {
        const char* name;
        COLORREF own;
        BOOL style5, rounded, active, top;
        Expect expect;
        COLORREF base;
    } cases[] = {
        {"plain inactive", (COLORREF)-1, FALSE, FALSE, FALSE, TRUE, kNone, 0},
        {"plain active", (COLORREF)-1, FALSE, FALSE, TRUE, TRUE, kGradient, bar},
        {"own colour inactive", own, FALSE, FALSE, FALSE, TRUE, kGradient, own},
        {"own colour active, bottom", own, FALSE, FALSE, TRUE, FALSE, kGradient, own},
        {"window colour active", window, FALSE, FALSE, TRUE, TRUE, kWindow, 0},
        {"window colour inactive", window, FALSE, FALSE, FALSE, TRUE, kGradient, window},
        {"style 5 active", (COLORREF)-1, TRUE, FALSE, TRUE, TRUE, kWindow, 0},
        {"style 5 inactive", (COLORREF)-1, TRUE, FALSE, FALSE, TRUE, kGradient, bar},
        {"rounded active", (COLORREF)-1, FALSE, TRUE, TRUE, TRUE, kWindow, 0},
    };
    // The table gives the order of the rules. A tab with a colour of its own gets a gradient,
    // active or not, unless that colour is the window's and the tab is active; then it is plain.
    // Without a colour, style 5 and rounded tabs are window-coloured when active, and a plain
    // inactive tab is not filled at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyledTabs tabs;
        tabs.m_own = c.own;
        tabs.m_style5 = c.style5;
        tabs.m_rounded = c.rounded;
        tabs.m_top = c.top;
        Probe probe;
        look.OnFillTab(&probe.dc, CRect(0, 0, 20, 40), nullptr, 0, c.active, &tabs);
        switch (c.expect) {
        case kNone:
            EXPECT_EQ(untouched, probe.canvas.Pixel(10, 20));
            break;
        case kWindow:
            EXPECT_EQ(window, probe.canvas.Pixel(10, 0));
            // Both ends are checked because a gradient could still begin in the window colour;
            // equal ends mean a solid fill.
            EXPECT_EQ(window, probe.canvas.Pixel(10, 39));
            break;
        case kGradient: {
            // The light end is 120 percent of the base colour and lies on the side away from the
            // pages: at the top for tabs on top and at the bottom for tabs below.
            const COLORREF light = Scale(c.base, 120);
            const COLORREF top = c.top ? light : c.base, bottom = c.top ? c.base : light;
            EXPECT_TRUE(ColorNear(top, probe.canvas.Pixel(10, 0), 8)) << DescribeColor(probe.canvas.Pixel(10, 0));
            EXPECT_TRUE(ColorNear(bottom, probe.canvas.Pixel(10, 39), 8))
                << DescribeColor(probe.canvas.Pixel(10, 39));
            break;
        }
        }
    }
}

TEST(Look2003Tabs, AreaGradientLightTowardsThePages)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    PinDrawingColours(look);
    for (BOOL top : {TRUE, FALSE}) {
        StyledTabs tabs;
        tabs.m_top = top;
        Probe probe;
        look.OnEraseTabsArea(&probe.dc, CRect(0, 0, 20, 40), &tabs);
        // With tabs on top the pages are below, so the light colour is at the bottom of the strip.
        // With tabs below the two are exchanged.
        const COLORREF upper = top ? look.m_clrToolBarGradientDark : look.m_clrToolBarGradientLight;
        const COLORREF lower = top ? look.m_clrToolBarGradientLight : look.m_clrToolBarGradientDark;
        EXPECT_TRUE(ColorNear(upper, probe.canvas.Pixel(5, 0), 8)) << top;
        EXPECT_TRUE(ColorNear(lower, probe.canvas.Pixel(5, 39), 8)) << top;
    }
    // Flat tab windows and those in a dialog keep plain faces.
    StyledTabs flat;
    flat.m_flat = TRUE;
    Probe flatProbe;
    look.OnEraseTabsArea(&flatProbe.dc, CRect(0, 0, 20, 40), &flat);
    // The check is only that both ends are equal, which rules out the gradient without saying
    // which flat colour is used.
    EXPECT_EQ(flatProbe.canvas.Pixel(5, 0), flatProbe.canvas.Pixel(5, 39));
    StyledTabs dialog;
    dialog.m_dialog = TRUE;
    Probe dialogProbe;
    look.OnEraseTabsArea(&dialogProbe.dc, CRect(0, 0, 20, 40), &dialog);
    EXPECT_EQ(g.m_clrFace, dialogProbe.canvas.Pixel(5, 0));
    EXPECT_EQ(g.m_clrFace, dialogProbe.canvas.Pixel(5, 39));

    // The page frame: the window colour for notebook tabs without a colour,
    // else a diagonal gradient from the bar colour (or the active tab's).
    struct Case {
        BOOL style4;
        COLORREF own;
        COLORREF corner;
    } frames[] = {{TRUE, (COLORREF)-1, g.m_clrWindow},
                  {FALSE, (COLORREF)-1, look.m_clrBarGradientDark},
                  {TRUE, RGB(200, 60, 60), RGB(200, 60, 60)}};
    for (const Case& c : frames) {
        StyledTabs tabs;
        tabs.m_style4 = c.style4;
        tabs.m_own = c.own;
        Probe probe;
        // The pixel at (0, 0) is where the diagonal gradient begins, so it shows the start colour.
        // In the first case the whole frame has one colour. The method returns TRUE to say that it
        // has painted the frame.
        EXPECT_TRUE(look.OnEraseTabsFrame(&probe.dc, CRect(0, 0, 20, 40), &tabs));
        EXPECT_TRUE(ColorNear(c.corner, probe.canvas.Pixel(0, 0), 10)) << DescribeColor(probe.canvas.Pixel(0, 0));
    }
}

TEST(Look2003Tabs, FrameColoursInAStandardScheme)
{
    RestoreSysColours restore;
    FakeTheme theme = XPTheme(kLuna, L"NormalColor");
    Themed2003 look(theme);
    CDARAGlobals& g = FullColour();
    look.RefreshColors();
    ASSERT_TRUE(look.m_bIsStandardWinXPTheme);
    struct Case {
        BOOL style4, style5;
        bool changed;
        COLORREF highlight;
    } cases[] = {{FALSE, FALSE, true, g.m_clrBarLight}, {FALSE, TRUE, true, g.m_clrBarShadow}, {TRUE, FALSE, false, 0}};
    for (const Case& c : cases) {
        StyledTabs tabs;
        tabs.m_style4 = c.style4;
        tabs.m_style5 = c.style5;
        // The value 1 is not an expected answer for any of these, so an output the look forgot to
        // set would show.
        COLORREF dark = 1, black = 1, highlight = 1, face = 1, darkShadow = 1, light = 1;
        CBrush* faceBrush = nullptr;
        CBrush* blackBrush = nullptr;
        look.GetTabFrameColors(&tabs, dark, black, highlight, face, darkShadow, light, faceBrush, blackBrush);
        if (!c.changed) {
            // The notebook style keeps the base answers.
            COLORREF d2, b2, h2, f2, s2, l2;
            // The qualified name bypasses the virtual call and runs the XP version on the same
            // look and the same tabs. Its answers are then what the 2003 version must give for
            // this style.
            look.CDARAVisualManagerXP::GetTabFrameColors(&tabs, d2, b2, h2, f2, s2, l2, faceBrush, blackBrush);
            EXPECT_EQ(f2, face);
            EXPECT_EQ(h2, highlight);
            continue;
        }
        EXPECT_EQ(g.m_clrWindow, face);
        EXPECT_EQ(g.m_clrBarShadow, dark);
        EXPECT_EQ(g.m_clrBarDarkShadow, black);
        EXPECT_EQ(c.highlight, highlight);
        EXPECT_EQ(g.m_clrBarShadow, darkShadow);
        EXPECT_EQ(g.m_clrBarFace, light);
    }
}

TEST(Look2003TaskPane, GroupAreasBordersSeparatorsAndScrollButtons)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    look.m_clrTaskPaneGroupAreaSpecLight = RGB(250, 250, 200);
    look.m_clrTaskPaneGroupAreaSpecDark = RGB(150, 150, 40);
    look.m_clrTaskPaneGroupAreaLight = RGB(200, 250, 250);
    look.m_clrTaskPaneGroupAreaDark = RGB(40, 150, 150);
    // The group border and the separator are drawn with pens, so setting a colour would have no
    // effect on them.
    look.m_penTaskPaneGroupBorder.DeleteObject();
    look.m_penTaskPaneGroupBorder.CreatePen(PS_SOLID, 1, RGB(90, 0, 90));
    look.m_penSeparator.DeleteObject();
    look.m_penSeparator.CreatePen(PS_SOLID, 1, RGB(0, 90, 90));
    look.m_clrMenuItemBorder = RGB(0, 0, 128);
    look.m_clrHighlightMenuItem = RGB(255, 220, 120);

    for (BOOL special : {TRUE, FALSE}) {
        Probe probe;
        look.OnFillTasksGroupInterior(&probe.dc, CRect(0, 0, 20, 40), special);
        EXPECT_TRUE(ColorNear(special ? look.m_clrTaskPaneGroupAreaSpecLight : look.m_clrTaskPaneGroupAreaLight,
                              probe.canvas.Pixel(5, 0), 8));
        EXPECT_TRUE(ColorNear(special ? look.m_clrTaskPaneGroupAreaSpecDark : look.m_clrTaskPaneGroupAreaDark,
                              probe.canvas.Pixel(5, 39), 8));
    }

    // The whole outline, top edge included, inside the rectangle.
    Probe border;
    // The four numbers are left, top, right and bottom. The lines stay inside: the right one is at
    // 18 - 1 = 17 and the bottom one at 30 - 1 = 29, and the pixels at 18 and 30 keep the
    // background.
    look.OnDrawTasksGroupAreaBorder(&border.dc, 2, 3, 18, 30, FALSE, FALSE);
    for (POINT p : {POINT{2, 3}, POINT{10, 3}, POINT{17, 10}, POINT{10, 29}, POINT{2, 20}})
        EXPECT_EQ(RGB(90, 0, 90), border.canvas.Pixel(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(RGB(10, 200, 10), border.canvas.Pixel(18, 10));
    EXPECT_EQ(RGB(10, 200, 10), border.canvas.Pixel(10, 30));

    CDARATaskItem separator;
    separator.m_bIsSeparator = TRUE;
    // An odd height of 11 gives one clear middle row: (10 + 21) / 2 = 15 in integer arithmetic.
    // Row 14 must stay empty, so the line is one pixel thick on that side.
    separator.m_rect = CRect(0, 10, 20, 21);
    Probe line;
    look.OnDrawTask(&line.dc, &separator, nullptr, FALSE, FALSE);
    EXPECT_EQ(RGB(0, 90, 90), line.canvas.Pixel(5, 15));
    EXPECT_EQ(RGB(10, 200, 10), line.canvas.Pixel(5, 14));

    // A scroll button fills its extra height above with the bar face.
    CRect button(0, 10, 20, 30);
    Probe hot;
    // The extra height is 6, so the face covers rows 10 - 6 = 4 to 9 above the button. Row 5 is
    // painted and row 3 is not. The button itself is framed and filled with the menu highlight
    // while hot.
    look.OnDrawTasksScrollButton(&hot.dc, button, 6, 0, TRUE);
    EXPECT_EQ(g.m_clrBarFace, hot.canvas.Pixel(5, 5));
    EXPECT_EQ(RGB(10, 200, 10), hot.canvas.Pixel(5, 3));
    EXPECT_EQ(RGB(0, 0, 128), hot.canvas.Pixel(0, 20));
    EXPECT_EQ(RGB(255, 220, 120), hot.canvas.Pixel(2, 12));
    Probe idle;
    // Without extra height and without the pointer the button has a shadow frame and the bar face
    // inside.
    look.OnDrawTasksScrollButton(&idle.dc, button, 0, 0, FALSE);
    EXPECT_EQ(g.m_clrBarShadow, idle.canvas.Pixel(0, 20));
    EXPECT_EQ(g.m_clrBarFace, idle.canvas.Pixel(2, 12));
}

TEST(Look2003TaskPane, GroupCaptionRoundedGradientAndCollapseBox)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    look.m_clrTaskPaneGroupCaptionSpecDark = RGB(20, 40, 160);
    look.m_clrTaskPaneGroupCaptionSpecLight = RGB(200, 220, 255);
    look.m_clrTaskPaneGroupCaptionLight = RGB(255, 255, 255);
    look.m_clrTaskPaneGroupCaptionDark = RGB(180, 200, 240);

    uitest::DibCanvas canvas(200, 25, RGB(10, 200, 10));
    CDC dc;
    dc.Attach(canvas.Dc());
    CDARATaskGroupItem group;
    group.m_strName = L"Group";
    group.m_rect = CRect(0, 0, 200, 25);
    // Special groups use their own pair of caption colours. Both pairs are pinned, so taking the
    // ordinary pair would give other colours at the two ends.
    group.m_bIsSpecial = TRUE;
    look.OnDrawTasksGroupCaption(&dc, &group, TRUE, FALSE, TRUE);
    dc.Detach();
    // The top-left corner is cut, the rest is a dark-to-light gradient.
    EXPECT_EQ(RGB(10, 200, 10), canvas.Pixel(0, 0));
    EXPECT_EQ(RGB(10, 200, 10), canvas.Pixel(1, 1));
    // The gradient runs from left to right. The left end is read at row 20 to stay clear of the
    // cut corner.
    EXPECT_TRUE(ColorNear(RGB(20, 40, 160), canvas.Pixel(0, 20), 8)) << DescribeColor(canvas.Pixel(0, 20));
    EXPECT_TRUE(ColorNear(RGB(200, 220, 255), canvas.Pixel(199, 1), 8)) << DescribeColor(canvas.Pixel(199, 1));
    // The hot collapse box: its frame's top-left in the window colour.
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    // The glyph is centred 13 pixels in from the right and bottom of the caption, which is half
    // its height of 25 rounded up. With a 9 by 9 glyph that gives left = 200 - 5 - 13 = 182 and
    // top = 25 - 5 - 13 = 7. A taller glyph could make the top negative, so it is held at 0 where
    // it is used.
    const int left = 200 - (glyph.cx + 1) / 2 - 13, top = 25 - (glyph.cy + 1) / 2 - 13;
    EXPECT_EQ(g.m_clrWindow, canvas.Pixel(left, std::max(top, 0) + 1));
    EXPECT_EQ(g.m_clrBarShadow, canvas.Pixel(left + glyph.cx - 1, std::max(top, 0) + 1));
}

TEST(Look2003TaskPane, ASpecialCaptionsTextTakesTheGroupBorderColour)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    FullColour();
    // A light grey caption; the group's own text colour unset, so the
    // special caption's text is in the group border colour.
    look.m_clrTaskPaneGroupCaptionSpecDark = RGB(200, 200, 200);
    look.m_clrTaskPaneGroupCaptionSpecLight = RGB(225, 225, 225);
    look.m_clrTaskPaneGroupBorder = RGB(250, 0, 250);
    uitest::DibCanvas canvas(200, 25, RGB(10, 200, 10));
    CDC dc;
    dc.Attach(canvas.Dc());
    CDARATaskGroupItem group;
    // Wide letters with many strokes leave enough solid pixels to count, whichever font is in use.
    group.m_strName = L"WWWW";
    group.m_rect = CRect(0, 0, 200, 25);
    group.m_bIsSpecial = TRUE;
    look.OnDrawTasksGroupCaption(&dc, &group, FALSE, FALSE, FALSE);
    dc.Detach();
    int border = 0, dark = 0;
    for (int y = 2; y < 23; ++y)
        for (int x = 2; x < 150; ++x) {
            const COLORREF p = canvas.Pixel(x, y);
            // The comparison adds 1 for each pixel near the border colour. The tolerance is small,
            // so blended pixels at the edge of a letter are mostly left out. The second count
            // takes pixels whose channels average below 60, which neither the grey caption nor the
            // expected text has; it catches text in a dark colour.
            border += uitest::ColorNear(RGB(250, 0, 250), p, 12);
            dark += GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 60;
        }
    EXPECT_GT(border, 10);
    EXPECT_EQ(0, dark);
}

TEST(Look2003TaskPane, ToolBoxCaptionShowsItsIconAndKeepsItsTextClearOfTheEnd)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    // The text gets a colour that appears nowhere else in the drawing, so the pixels of the long
    // name can be counted later.
    g.m_clrBarText = RGB(250, 0, 250);
    // A red 16 x 16 icon.
    const COLORREF red = RGB(255, 0, 0);
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmMask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    uitest::DibCanvas pixels(16, 16, red);
    // The bitmap is made to match the canvas's DC and not the new memory DC, because a memory DC
    // starts with a monochrome bitmap and would give a bitmap without colours. The bitmap is taken
    // out of the DC again before the icon is made from it.
    info.hbmColor = ::CreateCompatibleBitmap(pixels.Dc(), 16, 16);
    HDC memory = ::CreateCompatibleDC(pixels.Dc());
    HGDIOBJ oldBitmap = ::SelectObject(memory, info.hbmColor);
    HBRUSH brush = ::CreateSolidBrush(red);
    RECT all = {0, 0, 16, 16};
    ::FillRect(memory, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(memory, oldBitmap);
    ::DeleteDC(memory);
    // CreateIconIndirect copies both bitmaps, so they can be deleted directly afterwards. The icon
    // itself belongs to the test and is destroyed at its end.
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(info.hbmMask);
    ::DeleteObject(info.hbmColor);
    ASSERT_NE(nullptr, icon);

    CDARAToolBoxEx toolBox;
    CDARATaskGroupItem group;
    group.m_rect = CRect(0, 0, 200, 25);
    // The owner is what makes the group a tool box group with an icon in its caption. The tool box
    // is declared before the group, so the pointer stays good as long as the group exists.
    group.m_pPane = &toolBox;
    {
        SCOPED_TRACE("with an icon");
        // A single space instead of a name, so that no letters cover the icon.
        group.m_strName = L" ";
        group.m_hIcon = icon;
        group.m_sizeIcon = CSize(16, 16);
        uitest::DibCanvas canvas(200, 25, RGB(10, 200, 10));
        CDC dc;
        dc.Attach(canvas.Dc());
        look.OnDrawTasksGroupCaption(&dc, &group, FALSE, FALSE, FALSE);
        dc.Detach();
        // The icon has 16 * 16 = 256 red pixels. More than 100 are asked for, so it may be partly
        // cut off but not missing.
        EXPECT_GT(canvas.CountColor(CRect(0, 0, 200, 25), red), 100);
    }
    {
        // A collapsible group's text stops a caption height short of the
        // end, however long it is.
        SCOPED_TRACE("a long name");
        // The icon is taken out again so that the text starts at its normal place.
        group.m_hIcon = nullptr;
        group.m_strName = L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
        uitest::DibCanvas canvas(200, 25, RGB(10, 200, 10));
        CDC dc;
        dc.Attach(canvas.Dc());
        look.OnDrawTasksGroupCaption(&dc, &group, FALSE, FALSE, TRUE);
        dc.Detach();
        // The limit is 200 - 25 = 175, the width less one caption height. Text must be present
        // before it and absent behind it. The tolerance of 60 also counts blended pixels at the
        // edge of a letter, so a faint trace past the limit is noticed as well.
        int before = 0, past = 0;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 200; ++x)
                (x < 175 ? before : past) += uitest::ColorNear(RGB(250, 0, 250), canvas.Pixel(x, y), 60);
        EXPECT_GT(before, 20);
        EXPECT_EQ(0, past);
    }
    ::DestroyIcon(icon);
}

TEST(Look2003Tabs, NotebookTabSlantedFilledAndCutAtTheArea)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    PinDrawingColours(look);
    g.m_clrBarDarkShadow = RGB(0, 0, 0);
    g.m_clrBarHighlight = RGB(255, 255, 255);
    const COLORREF untouched = RGB(10, 200, 10), own = RGB(100, 50, 50);
    // 1.22 times (100, 50, 50) is (122, 61, 61). The upper part of the tab has this lighter shade
    // and the lower part the tab's own colour, which is why rows 3 and 15 are compared with
    // different values.
    const COLORREF light = CDARADCPainter::ScaleColorChannels(own, 1.22, 1.22, 1.22);
    StyledTabs tabs;
    tabs.m_style4 = TRUE;
    tabs.m_own = own;

    // The active first tab, wholly inside the area.
    {
        uitest::DibCanvas canvas(120, 24, untouched);
        CDC dc;
        dc.Attach(canvas.Dc());
        look.OnDrawTab(&dc, CRect(10, 0, 80, 20), 0, TRUE, &tabs);
        dc.Detach();
        EXPECT_EQ(light, canvas.Pixel(70, 3));
        EXPECT_EQ(own, canvas.Pixel(70, 15));
        // The right edge is drawn on x = 80 itself, the rectangle's right side, so the tab is one
        // pixel wider than its rectangle suggests.
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(80, 10));     // right edge
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(50, 0));      // top edge
        EXPECT_EQ(untouched, canvas.Pixel(13, 2));         // left of the slant
        EXPECT_EQ(untouched, canvas.Pixel(85, 10));        // right of the tab
        EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(50, 1));  // highlight under the top edge
        EXPECT_EQ(own, canvas.Pixel(40, 19));              // joined to its page
    }
    // A tab reaching beyond the area is cut there and closed by a line.
    {
        uitest::DibCanvas canvas(140, 24, untouched);
        CDC dc;
        dc.Attach(canvas.Dc());
        // The tab would end at 130, but the area of StyledTabs ends at 100. The closing line
        // stands there, and nothing is painted beyond it, not even on the bottom row.
        look.OnDrawTab(&dc, CRect(40, 0, 130, 20), 0, TRUE, &tabs);
        dc.Detach();
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(100, 10));
        EXPECT_EQ(untouched, canvas.Pixel(105, 10));
        EXPECT_EQ(untouched, canvas.Pixel(120, 19));
        EXPECT_EQ(own, canvas.Pixel(90, 15));
    }
    // Too little of the tab inside the area: nothing at all.
    {
        uitest::DibCanvas canvas(140, 24, untouched);
        CDC dc;
        dc.Attach(canvas.Dc());
        // Only 100 - 95 = 5 pixels of this tab are inside the area. The outline is black, so
        // counting no black pixel means that no part of it was drawn.
        look.OnDrawTab(&dc, CRect(95, 0, 135, 20), 2, FALSE, &tabs);
        dc.Detach();
        EXPECT_EQ(0, canvas.CountColor(RECT{0, 0, 140, 24}, RGB(0, 0, 0)));
    }
}

TEST(Look2003Controls, AutoHideButtonsShadeAlongTheirEdge)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    FullColour();
    PinDrawingColours(look);
    // The first colour is the one at the bottom for buttons along the top or bottom edge, and at
    // the left for buttons along the sides. The same order holds for both members of a pair, so
    // opposite edges do not mirror the gradient.
    struct Case {
        DWORD align;
        BOOL active;
        COLORREF first, second;  // bottom and top, or left and right
    } cases[] = {
        {CBRS_ALIGN_LEFT, FALSE, look.m_clrBarGradientLight, look.m_clrBarGradientDark},
        {CBRS_ALIGN_TOP, FALSE, look.m_clrBarGradientLight, look.m_clrBarGradientDark},
        {CBRS_ALIGN_BOTTOM, TRUE, look.m_clrHighlightGradientLight, look.m_clrHighlightGradientDark},
        {CBRS_ALIGN_RIGHT, TRUE, look.m_clrHighlightGradientLight, look.m_clrHighlightGradientDark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        // The button only points to the bar and reads its active state from it, so the bar is
        // declared first and is destroyed after the button.
        CDARADockingControlBar bar;
        bar.m_bActive = c.active;
        CDARAAutoHideButton button;
        button.m_dwAlignment = c.align;
        button.m_pAutoHideWindow = &bar;
        Probe probe;
        look.OnFillAutoHideButton(&probe.dc, CRect(0, 0, 20, 40), &button);
        // The alignment is a set of bits, so it is tested with a mask. The four probed points lie
        // in the middle of the edges, away from the corners.
        const bool vertical = (c.align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
        const COLORREF start = vertical ? probe.canvas.Pixel(10, 39) : probe.canvas.Pixel(0, 20);
        const COLORREF end = vertical ? probe.canvas.Pixel(10, 0) : probe.canvas.Pixel(19, 20);
        EXPECT_TRUE(ColorNear(c.first, start, 12)) << DescribeColor(start);
        EXPECT_TRUE(ColorNear(c.second, end, 12)) << DescribeColor(end);
    }
}

// An auto-hide button paints its face through the current look with itself
// as the button: the 2003 look lights the button of the active bar.
TEST(Look2003Controls, AnAutoHideButtonOfTheActiveBarPaintsHighlighted)
{
    RestoreSysColours restore;
    FullColour();
    const LookRestorer restoreLook(RUNTIME_CLASS(CDARAVisualManager2003));
    // The cast is valid because the line above has just made this class the current look. The
    // pinned colours go into that shared object, and the guard replaces it at the end of the test.
    auto* look = static_cast<CDARAVisualManager2003*>(CDARAVisualManager::GetInstance());
    // In the classic state the button would be painted the XP way and the colours below would say
    // nothing, so the test stops if the display was not taken as full colour.
    ASSERT_FALSE(look->IsClassic());
    PinDrawingColours(*look);
    for (BOOL active : {FALSE, TRUE}) {
        SCOPED_TRACE(active);
        CDARADockingControlBar bar;
        bar.m_bActive = active;
        CDARAAutoHideButton button;
        button.m_dwAlignment = CBRS_ALIGN_BOTTOM;
        button.m_pAutoHideWindow = &bar;
        Probe probe;
        button.Paint(&probe.dc);
        // The face runs from colour 1 at its bottom to colour 2 at its top;
        // a button along the bottom edge has its border on the other three
        // sides.
        const CSize size = button.Size();
        const COLORREF bottom = probe.canvas.Pixel(size.cx / 2, size.cy - 1);
        // Row 1 and not row 0, since the top row belongs to the border. The button has the size it
        // asks for itself, so the gradient may be short and its steps large; hence the wide
        // tolerance of 40.
        const COLORREF top = probe.canvas.Pixel(size.cx / 2, 1);
        EXPECT_TRUE(ColorNear(active ? look->m_clrHighlightGradientLight : look->m_clrBarGradientLight, bottom, 40))
            << DescribeColor(bottom);
        EXPECT_TRUE(ColorNear(active ? look->m_clrHighlightGradientDark : look->m_clrBarGradientDark, top, 40))
            << DescribeColor(top);
    }
}

TEST(Look2003Controls, TooltipRecordKeepsWhatTheLookDoesNotSet)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    CDARAToolTipParams params;
    params.m_bBalloonTooltip = TRUE;
    params.m_nMaxDescrWidth = 321;
    params.m_bDrawSeparator = TRUE;
    params.m_bRoundedCorners = FALSE;
    // The look takes the record as 13 DWORDs, so the structure is copied into an array and back.
    // The fields were set beforehand to values that show afterwards which of them the look wrote:
    // the balloon flag and the width survive, and the separator and corner flags are turned round.
    DWORD raw[13];
    std::memcpy(raw, &params, sizeof(raw));
    ASSERT_TRUE(look.GetToolTipParams(raw, (UINT)-1));
    std::memcpy(static_cast<void*>(&params), raw, sizeof(raw));
    EXPECT_TRUE(params.m_bBalloonTooltip);
    EXPECT_EQ(321, params.m_nMaxDescrWidth);
    EXPECT_FALSE(params.m_bDrawSeparator);
    EXPECT_TRUE(params.m_bRoundedCorners);
    EXPECT_EQ(g.m_clrBarHighlight, params.m_clrFill);
    EXPECT_EQ(g.m_clrBarFace, params.m_clrFillGradient);
    EXPECT_EQ(g.m_clrBarText, params.m_clrText);
    EXPECT_EQ(g.m_clrBarShadow, params.m_clrBorder);

    // Low colour: the plain defaults, whatever the caller had.
    g.m_nBitsPerPixel = 8;
    // The record now holds the results of the first call, among them the width of 321 and the
    // rounded corners. Both are gone afterwards, so this branch resets the whole record instead of
    // changing parts of it.
    std::memcpy(raw, &params, sizeof(raw));
    ASSERT_TRUE(look.GetToolTipParams(raw, (UINT)-1));
    std::memcpy(static_cast<void*>(&params), raw, sizeof(raw));
    EXPECT_EQ(200, params.m_nMaxDescrWidth);
    EXPECT_FALSE(params.m_bRoundedCorners);
    // Without a record there is nothing to fill, and the answer is FALSE at this depth.
    EXPECT_FALSE(look.GetToolTipParams(nullptr, (UINT)-1));
}

TEST(Look2003Controls, ControlBorderTakesTheComboBorderColour)
{
    RestoreSysColours restore;
    FakeTheme theme = XPTheme(kLuna, L"NormalColor");
    // The entry is added before the look is built. The shared fake theme leaves it out, so the
    // other tests draw this border without a theme colour.
    theme.colors[FakeTheme::Key(kComboBox, 5, 0, 3801)] = RGB(127, 157, 185);
    Themed2003 look(theme);
    CDARAGlobals& g = FullColour();
    look.RefreshColors();
    Probe themed;
    look.OnDrawControlBorder(&themed.dc, CRect(0, 0, 20, 40), nullptr, FALSE);
    // The border is two pixels thick: the theme's colour on the edge and the window colour inside
    // it. Column 2 is already the control's own area and stays untouched.
    EXPECT_EQ(RGB(127, 157, 185), themed.canvas.Pixel(0, 20));
    EXPECT_EQ(RGB(127, 157, 185), themed.canvas.Pixel(19, 39));
    EXPECT_EQ(g.m_clrWindow, themed.canvas.Pixel(1, 20));
    EXPECT_EQ(RGB(10, 200, 10), themed.canvas.Pixel(2, 20));

    // No colour from the theme: the plain border, not the combo colour.
    theme.colors.erase(FakeTheme::Key(kComboBox, 5, 0, 3801));
    Probe plain;
    look.OnDrawControlBorder(&plain.dc, CRect(0, 0, 20, 40), nullptr, FALSE);
    EXPECT_NE(RGB(127, 157, 185), plain.canvas.Pixel(0, 20));
    EXPECT_NE(RGB(10, 200, 10), plain.canvas.Pixel(0, 20));
}

}  // namespace

namespace {

TEST(Look2003Controls, PopupWindowsInTheBarAndCaptionGradients)
{
    RestoreSysColours restore;
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = FullColour();
    look.RefreshColors();
    Probe probe;
    // One canvas serves both parts: the background fills rows 0 to 19 and the caption rows 20 to
    // 39, so each gradient can be read at its own first and last row. The caption call also
    // returns the colour for its text.
    look.OnFillPopupWindowBackground(&probe.dc, CRect(0, 0, 20, 20));
    EXPECT_TRUE(ColorNear(look.m_clrBarGradientLight, probe.canvas.Pixel(10, 0), 8))
        << DescribeColor(probe.canvas.Pixel(10, 0));
    EXPECT_TRUE(ColorNear(look.m_clrBarGradientDark, probe.canvas.Pixel(10, 19), 8))
        << DescribeColor(probe.canvas.Pixel(10, 19));
    EXPECT_EQ(g.m_clrBarHighlight, look.OnDrawPopupWindowCaption(&probe.dc, CRect(0, 20, 20, 40), nullptr));
    EXPECT_TRUE(ColorNear(look.m_clrCaptionBarGradientLight, probe.canvas.Pixel(10, 20), 8))
        << DescribeColor(probe.canvas.Pixel(10, 20));
    EXPECT_TRUE(ColorNear(look.m_clrCaptionBarGradientDark, probe.canvas.Pixel(10, 39), 8))
        << DescribeColor(probe.canvas.Pixel(10, 39));

    // Classic: the XP look's menu background and highlighted caption.
    g.m_nBitsPerPixel = 8;
    // The refresh is needed after the change of depth, so that the look's stored colours are those
    // of the classic branch as well. The caption then gets the plain bar text instead of the light
    // one.
    look.RefreshColors();
    Probe classic;
    look.OnFillPopupWindowBackground(&classic.dc, CRect(0, 0, 20, 20));
    EXPECT_EQ(look.m_clrMenuLight, classic.canvas.Pixel(10, 10));
    EXPECT_EQ(g.m_clrBarText, look.OnDrawPopupWindowCaption(&classic.dc, CRect(0, 20, 20, 40), nullptr));
    EXPECT_EQ(look.m_clrHighlight, classic.canvas.Pixel(10, 30));
}

}  // namespace

TEST(Look2003Tabs, NotebookTabsLightUpUnderThePointer)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(CDARAVisualManager2003));
    CWnd host;
    // The tab window needs a real parent, so a bare popup is made as its host. It is never shown,
    // because the test sends its message directly.
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    CDARATabWnd tabs;
    ASSERT_TRUE(tabs.Create(CDARATabWnd::STYLE_3D_VS2005, CRect(0, 0, 300, 200), &host, 100));
    // Creation may already have set the flag, so it is cleared first. SendMessage returns after
    // the handler has run, and the flag can be checked at once.
    tabs.m_bHighLightTabs = FALSE;
    tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    EXPECT_TRUE(tabs.m_bHighLightTabs);
    // The tab window goes before its parent. Both are destroyed by hand so that no window is left
    // when the C++ objects go out of scope.
    tabs.DestroyWindow();
    host.DestroyWindow();
}

TEST(Look2003Answers, ShadowedImagesTakeTheLooksShadowColour)
{
    RestoreSysColours restore;
    FullColour();
    const LookRestorer restoreLook(RUNTIME_CLASS(CDARAVisualManager2003));
    auto* look = static_cast<CDARAVisualManager2003*>(CDARAVisualManager::GetInstance());
    look->m_bShadowHotImages = TRUE;
    const COLORREF shadow = look->GetImageShadowColor();
    // The strip could also compute a shadow of its own from the fade colour. If the two were equal
    // here, the final check would pass with either, so the test refuses to go on.
    ASSERT_NE(CDARADCPainter::ScaleColor(look->GetToolbarFadeColor(), 67), shadow)
        << "the strip's own shadow would not show the difference";

    // A 24-bit image: a red square on the transparent magenta.
    BITMAPINFO info = {};
    // The remaining header fields are zero, which means an uncompressed bitmap. The positive
    // height stores the rows from the bottom up, but the square is centred, so the order makes no
    // difference.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, 16, 1, 24};
    LPVOID bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(nullptr, bmp);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A row is 16 * 3 = 48 bytes, already a multiple of 4, so there is no padding between
            // rows. The bytes are in the order blue, green, red: 255, 0, 255 is magenta and 0, 0,
            // 255 is red.
            BYTE* p = static_cast<BYTE*>(bits) + y * 48 + x * 3;
            const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            p[0] = inside ? 0 : 255;
            p[1] = 0;
            p[2] = 255;
        }
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(16, 16));
    strip.SetMapTo3DColors(FALSE);
    strip.SetTransparentColor(RGB(255, 0, 255));
    // The first image must get index 0, which is the one drawn below. The bitmap is deleted right
    // after this, so the strip has to hold its own copy by then.
    ASSERT_EQ(0, strip.AddImage(bmp, TRUE));
    ::DeleteObject(bmp);

    uitest::DibCanvas canvas(20, 20, RGB(0, 255, 0));
    CDC dc;
    dc.Attach(canvas.Dc());
    CDARAImageDrawInfo drawInfo;
    // Drawing needs the preparation before it and EndDrawing with the same record after it. The
    // CDC is detached only when both are done.
    ASSERT_TRUE(strip.PrepareDrawing(drawInfo, CSize(0, 0), FALSE));
    EXPECT_TRUE(strip.DrawImage(&dc, 0, 0, 0, FALSE, FALSE, FALSE, TRUE, FALSE));
    strip.EndDrawing(drawInfo);
    dc.Detach();
    // (8, 8) lies inside the square, which covers 4 to 11 in both directions. Its red has been
    // replaced by the look's shadow colour, while (1, 1) is in the transparent margin and shows
    // the canvas.
    EXPECT_EQ(shadow, canvas.Pixel(8, 8)) << uitest::DescribeColor(canvas.Pixel(8, 8));
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(1, 1));
}
