/*
 * Works out the colours, pens and brushes of this look from the Windows theme and the library-wide
 * globals. RefreshColors drives it: it reopens the themes, finds the colour scheme, sets the bar
 * colours, runs the XP refresh and then derives the gradients. Later steps read what earlier ones
 * stored, so the order counts: the gradients feed RefreshStandardHighlights, and both feed
 * RefreshTaskPane. Low-colour and high-contrast displays branch off early to RefreshClassic.
 */
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARALookObjects.h"

IMPLEMENT_DYNCREATE(CDARAVisualManager2003, CDARAVisualManagerXP)

using DARALook::Recreate;

namespace {

// Theme colour properties and parts read here.
constexpr int kPropBorderColor = 3801;
constexpr int kPropFillColor = 3802;
constexpr int kPropGradient1 = 3810;
constexpr int kPropGradient2 = 3811;
constexpr int kPropFillColorHint = 3821;
constexpr int kPropBorderColorHint = 3822;
constexpr int kPropAccentColorHint = 3823;
constexpr int kPartPushButton = 1;
constexpr int kPartRadioButton = 2;
constexpr int kStateDefaulted = 5;
constexpr int kPartCloseButton = 18;
constexpr int kPartNormalGroupBackground = 5;
constexpr int kPartSpecialGroupBackground = 9;
constexpr int kPartSpecialGroupHead = 12;
constexpr int kColorMenuBar = 29;

COLORREF Scale(COLORREF clr, int percent)
{
    return CDARADCPainter::ScaleColor(clr, percent);
}

// The lightness argument runs from 0.63 to 1.61 in the calls below; w1 and w2 are passed as small
// whole numbers such as 2 and 1.
COLORREF Mix(COLORREF a, COLORREF b, double lightness, int w1, int w2)
{
    return CDARADCPainter::MixColorsHsv(a, b, lightness, w1, w2);
}

}  // namespace

CDARAVisualManager2003::CDARAVisualManager2003(BOOL bTemporary) : CDARAVisualManagerXP(bTemporary)
{
    m_nMenuShadowDepth = 3;
    m_bShadowHotImages = FALSE;
    m_bFadeInactiveImages = FALSE;
    m_nTasksPaneVertMargin = 8;
    m_nTasksPaneHorzMargin = 8;
    m_nGroupVertGap = 8;
    m_nGroupCaptionHeight = 18;
    m_nGroupCaptionHorzOffset = 3;
    m_nGroupCaptionVertOffset = 3;
    m_nTasksHorzOffset = 8;
    m_nTaskIconGap = 5;
    m_nTasksVertGap = 4;
    // While this constructor runs, virtual calls, OnUpdateBarColors among them, stop at this
    // class. The overrides of a derived look take part only in a refresh made after it.
    CDARAVisualManager2003::RefreshColors();
}

CDARAVisualManager2003::~CDARAVisualManager2003() = default;

BOOL CDARAVisualManager2003::IsClassic()
{
    const CDARAGlobals& g = DARAGlobals();
    // Eight bits per pixel allow at most 256 colours. Any one of the three conditions is enough.
    return g.m_nBitsPerPixel <= 8 || g.m_bIsBlackHighContrast || g.m_bIsWhiteHighContrast;
}

COLORREF CDARAVisualManager2003::ThemeSysColor(HTHEME hTheme, int nIndex) const
{
    // The function pointer is tested as well as the handle, so the plain system colour answers
    // when either is missing.
    if (hTheme && m_pfnGetThemeSysColor)
        return m_pfnGetThemeSysColor(hTheme, nIndex);
    return ::GetSysColor(nIndex);
}

void CDARAVisualManager2003::ThemeColor(HTHEME hTheme, int nPart, int nState, int nProp, COLORREF& clr) const
{
    // The query writes to a local so that nothing from a failed call reaches clr. Callers
    // therefore have to give clr a usable value beforehand.
    COLORREF value = 0;
    if (hTheme && m_pfnGetThemeColor && m_pfnGetThemeColor(hTheme, nPart, nState, nProp, &value) == S_OK)
        clr = value;
}

COLORREF CDARAVisualManager2003::GetLightBaseColor() const
{
    return ThemeSysColor(m_hThemeWindow, COLOR_WINDOW);
}

COLORREF CDARAVisualManager2003::GetBaseThemeColor()
{
    // Outside the three standard schemes, or without an open WINDOW theme, the answer is the
    // global bar face. RefreshColors therefore asks for it only after OnUpdateBarColors has set
    // that colour.
    if (m_bIsStandardWinXPTheme && m_hThemeWindow)
        return ThemeSysColor(m_hThemeWindow, kColorMenuBar);
    return DARAGlobals().m_clrBarFace;
}

void CDARAVisualManager2003::OnUpdateBarColors()
{
    CDARAGlobals& g = DARAGlobals();
    // Here the five bar colours are taken one by one from the system colours; in the other branch
    // only the face is mixed and the remaining four are scaled from it.
    if (IsClassic() || !m_bIsStandardWinXPTheme) {
        g.m_clrBarFace = ThemeSysColor(m_hThemeButton, COLOR_BTNFACE);
        g.m_clrBarShadow = ThemeSysColor(m_hThemeButton, COLOR_BTNSHADOW);
        g.m_clrBarHighlight = ThemeSysColor(m_hThemeButton, COLOR_BTNHIGHLIGHT);
        g.m_clrBarDarkShadow = ThemeSysColor(m_hThemeButton, COLOR_3DDKSHADOW);
        g.m_clrBarLight = ThemeSysColor(m_hThemeButton, COLOR_3DLIGHT);
    } else {
        const COLORREF window = ThemeSysColor(m_hThemeWindow, COLOR_WINDOW);
        COLORREF face = 0;
        if (m_nWinXPColorScheme == 1) {
            face = Mix(ThemeSysColor(m_hThemeWindow, kColorMenuBar), window, 1, 1, 1);
        } else {
            const COLORREF b = GetBaseThemeColor();
            if (m_nWinXPColorScheme == 2)
                face = Mix(Scale(b, 120), Mix(b, window, 1, 2, 1), 1, 2, 1);
            else
                face = Scale(Mix(Mix(b, ThemeSysColor(m_hThemeWindow, COLOR_BTNFACE), 0.75, 2, 1),
                                 Mix(b, window, 1.03, 1, 1), 1, 1, 1),
                             95);
        }
        // The face must be final at this point: shadow, highlight, dark shadow and light are its
        // 70, 130, 50 and 110 percent shades.
        g.m_clrBarFace = face;
        g.m_clrBarShadow = Scale(face, 70);
        g.m_clrBarHighlight = Scale(face, 130);
        g.m_clrBarDarkShadow = Scale(face, 50);
        g.m_clrBarLight = Scale(face, 110);
    }
    // A GDI brush keeps the colour it was created with, so it is rebuilt whenever the face may
    // have changed.
    Recreate(g.m_brBarFace, g.m_clrBarFace);
}

void CDARAVisualManager2003::RefreshClassic()
{
    const CDARAGlobals& g = DARAGlobals();
    // Both ends of the task pane colour pairs get the same value, so a gradient between them comes
    // out flat.
    m_clrTaskPaneGradientDark = m_clrTaskPaneGradientLight = g.m_clrWindow;
    m_clrTaskPaneGroupCaptionDark = m_clrTaskPaneGroupCaptionLight = g.m_clrBarFace;
    m_clrTaskPaneGroupCaptionSpecDark = m_clrTaskPaneGroupCaptionSpecLight = g.m_clrBarFace;
    m_clrTaskPaneGroupAreaLight = m_clrTaskPaneGroupAreaDark = g.m_clrWindow;
    m_clrTaskPaneGroupAreaSpecLight = m_clrTaskPaneGroupAreaSpecDark = g.m_clrWindow;
    m_clrTaskPaneGroupBorder = g.m_clrShadow;
    // Built here because RefreshColors returns straight after this method and does not reach its
    // own pen code.
    Recreate(m_penTaskPaneGroupBorder, m_clrTaskPaneGroupBorder);
    m_clrToolBarGradientLight = m_clrBarGradientLight = g.m_clrBarLight;
    Recreate(m_penGridExpandBoxLight, g.m_clrLight);
    Recreate(m_penGridExpandBoxDark, g.m_clrShadow);
    m_clrImageShadow = g.m_clrHighlight;
}

// Called for schemes 1 to 3 only, after the toolbar gradients are set. The separator and
// today-line colours go back by reference because RefreshColors makes their pens at a point shared
// with the non-standard branch.
void CDARAVisualManager2003::RefreshStandardHighlights(COLORREF b, COLORREF& clrSeparator, COLORREF& clrTodayLine)
{
    CDARAGlobals& g = DARAGlobals();
    const int scheme = m_nWinXPColorScheme;
    COLORREF accentPush = 0, accentRadio = 0, closeFill = 0;
    // Scheme 1 on Vista or later uses fixed accents instead of asking the theme; otherwise a hint
    // the theme does not supply stays 0.
    if (scheme == 1 && g.m_bIsVistaOrLater) {
        accentPush = accentRadio = RGB(250, 196, 88);
        closeFill = RGB(228, 93, 61);
    } else {
        ThemeColor(m_hThemeButton, kPartPushButton, 0, kPropAccentColorHint, accentPush);
        ThemeColor(m_hThemeButton, kPartRadioButton, 0, kPropAccentColorHint, accentRadio);
        ThemeColor(m_hThemeWindow, kPartCloseButton, 0, kPropFillColorHint, closeFill);
    }
    m_clrHighlightMenuItem = Mix(accentPush, accentRadio, 1.3, 1, 1);
    m_clrHighlightGradientLight = Mix(accentPush, closeFill, 1.55, 2, 1);
    m_clrHighlightGradientDark = Mix(accentPush, accentRadio, 1.03, 2, 1);
    m_clrHighlightDnGradientLight = Mix(accentPush, closeFill, 1.03, 1, 2);

    COLORREF d = 0;
    // d is reused: first it holds the radio button's border hint, later the accent of the
    // defaulted push button.
    ThemeColor(m_hThemeButton, kPartRadioButton, 0, kPropBorderColorHint, d);
    Recreate(m_brFloatingToolbarBorder, Mix(d, b, 0.84, 1, 4));

    if (scheme == 1 || scheme == 3) {
        m_clrCustomizeButtonGradientDark =
            g.m_bIsVistaOrLater ? RGB(7, 57, 142) : Scale(g.m_clrActiveCaption, 60);
        m_clrCustomizeButtonGradientLight = Mix(m_clrCustomizeButtonGradientDark, b, scheme == 1 ? 1.61 : 1, 3, 1);
        ThemeColor(m_hThemeButton, kPartPushButton, kStateDefaulted, kPropAccentColorHint, d);
    } else {
        m_clrCustomizeButtonGradientDark = Mix(d, b, 0.63, 1, 3);
        // This query must stay between the two mixes: the dark end above needs the border hint in
        // d, the light end below needs the accent.
        ThemeColor(m_hThemeButton, kPartPushButton, kStateDefaulted, kPropAccentColorHint, d);
        m_clrCustomizeButtonGradientLight = Mix(d, b, 1.2, 1, 3);
    }
    // Replaces the value OnUpdateBarColors scaled from the face. The bar shadow is replaced too
    // for schemes 1 and 2, while scheme 3 leaves it alone.
    g.m_clrBarDarkShadow = m_clrCustomizeButtonGradientDark;
    if (scheme != 3)
        g.m_clrBarShadow = Mix(d, b, 1.4, 1, 3);

    m_clrToolBarBottomLine = Scale(m_clrToolBarGradientDark, scheme == 3 ? 80 : 50);
    m_clrGripperDots = Scale(m_clrToolBarGradientVertDark, 40);
    // Separator and gripper dots share one base, at 81 and 40 percent, so the two stay related in
    // every scheme handled here.
    clrSeparator = Scale(m_clrToolBarGradientVertDark, 81);
    m_clrMenuItemBorder = m_clrGripperDots;
    Recreate(m_penMenuItemBorder, m_clrMenuItemBorder);
    m_clrMenuBorder = Scale(b, 80);
    m_clrCaptionBarGradientDark = m_clrCustomizeButtonGradientDark;
    m_clrCaptionBarGradientLight = m_clrCustomizeButtonGradientLight;
    m_clrPlannerTodayFill = RGB(249, 203, 95);
    clrTodayLine = RGB(187, 85, 3);
    m_clrMenuLight = CDARADCPainter::ScaleColorChannels(g.m_clrWindow, 0.96, 0.96, 0.96);
    Recreate(m_brMenuLight, m_clrMenuLight);
}

void CDARAVisualManager2003::RefreshTaskPane()
{
    const CDARAGlobals& g = DARAGlobals();
    // A standard scheme alone is not enough; without an open Explorer bar theme the pane colours
    // come from the bar and toolbar gradients further down.
    if (m_bIsStandardWinXPTheme && m_hThemeExplorerBar) {
        ThemeColor(m_hThemeExplorerBar, 0, 0, kPropGradient1, m_clrTaskPaneGradientLight);
        ThemeColor(m_hThemeExplorerBar, 0, 0, kPropGradient2, m_clrTaskPaneGradientDark);
        ThemeColor(m_hThemeExplorerBar, kPartNormalGroupBackground, 0, kPropFillColor, m_clrTaskPaneGroupCaptionDark);
        ThemeColor(m_hThemeExplorerBar, kPartSpecialGroupHead, 0, kPropFillColor, m_clrTaskPaneGroupCaptionSpecDark);
        m_clrTaskPaneGroupCaptionSpecLight = m_clrTaskPaneGroupCaptionDark;
        // Same part and property as the caption's dark end above, so the group area matches it.
        ThemeColor(m_hThemeExplorerBar, kPartNormalGroupBackground, 0, kPropFillColor, m_clrTaskPaneGroupAreaLight);
        m_clrTaskPaneGroupAreaDark = m_clrTaskPaneGroupAreaLight;
        ThemeColor(m_hThemeExplorerBar, kPartSpecialGroupBackground, 0, kPropFillColorHint,
                   m_clrTaskPaneGroupAreaSpecLight);
        m_clrTaskPaneGroupAreaSpecDark = m_clrTaskPaneGroupAreaSpecLight;
        ThemeColor(m_hThemeExplorerBar, kPartNormalGroupBackground, 0, kPropBorderColor, m_clrTaskPaneGroupBorder);
        // Has to follow the border query, since the caption's light end is the border colour.
        m_clrTaskPaneGroupCaptionLight = m_clrTaskPaneGroupBorder;
        // On Vista or later, scheme 1 drops four of the values just set in favour of the bar and
        // toolbar gradients.
        if (m_nWinXPColorScheme == 1 && g.m_bIsVistaOrLater) {
            m_clrTaskPaneGradientDark = m_clrBarGradientDark;
            m_clrTaskPaneGradientLight = m_clrBarGradientLight;
            m_clrTaskPaneGroupCaptionSpecDark = m_clrToolBarGradientDark;
            m_clrTaskPaneGroupCaptionSpecLight = m_clrToolBarGradientLight;
        }
        return;
    }
    m_clrTaskPaneGradientDark = m_clrTaskPaneGroupCaptionDark = m_clrBarGradientDark;
    m_clrTaskPaneGradientLight = m_clrTaskPaneGroupCaptionLight = m_clrToolBarGradientLight;
    // Reads the customize button gradient and the bar shadow, which is why this method runs after
    // the highlight step of RefreshColors.
    m_clrTaskPaneGroupCaptionSpecDark =
        Mix(m_clrCustomizeButtonGradientDark, Scale(g.m_clrBarShadow, 125), 1, 1, 1);
    m_clrTaskPaneGroupCaptionSpecLight = m_clrCustomizeButtonGradientLight;
    m_clrTaskPaneGroupAreaLight = m_clrTaskPaneGroupAreaDark = m_clrToolBarGradientLight;
    m_clrTaskPaneGroupAreaSpecLight = m_clrTaskPaneGroupAreaSpecDark = m_clrToolBarGradientLight;
    m_clrTaskPaneGroupBorder = m_clrToolBarGradientLight;
}

void CDARAVisualManager2003::RefreshColors()
{
    CDARAGlobals& g = DARAGlobals();
    // Comes first because the colour queries below go through the theme handles.
    ReopenThemes();
    m_nWinXPColorScheme = GetSystemColorScheme();
    // Only 1, 2 and 3 count as standard; a result of -1 or 4, for instance, leads to the
    // non-standard branches.
    m_bIsStandardWinXPTheme = m_nWinXPColorScheme >= 1 && m_nWinXPColorScheme <= 3;
    OnUpdateBarColors();
    // Runs after the bar colours and before the highlights, since the non-standard branch below
    // builds on the inherited m_clrHighlight and m_clrHighlightDn.
    CDARAVisualManagerXP::RefreshColors();

    if (IsClassic()) {
        RefreshClassic();
        return;
    }

    const COLORREF b = GetBaseThemeColor();
    const int scheme = m_nWinXPColorScheme;
    const COLORREF window = ThemeSysColor(m_hThemeWindow, COLOR_WINDOW);
    const COLORREF btnFace = ThemeSysColor(m_hThemeWindow, COLOR_BTNFACE);
    if (scheme == 2) {
        m_clrToolBarGradientDark = Scale(b, 120);
        m_clrBarGradientDark = Mix(b, btnFace, 0.87, 1, 3);
        m_clrToolBarGradientLight = Mix(b, window, 1, 2, 1);
        m_clrBarGradientLight = Mix(b, window, 1.03, 1, 1);
    } else if (scheme == 3) {
        m_clrToolBarGradientDark = Mix(b, btnFace, 0.75, 2, 1);
        m_clrBarGradientDark = Scale(b, 120);
        m_clrToolBarGradientLight = Mix(b, ThemeSysColor(m_hThemeWindow, COLOR_BTNHIGHLIGHT), 0.98, 1, 1);
        m_clrBarGradientLight = Mix(b, window, 1.03, 1, 1);
    } else {
        // Serves scheme 1 and the non-standard schemes alike; they differ only in how the light
        // end, shared by toolbars and bars, is mixed.
        m_clrToolBarGradientDark = Mix(b, btnFace, 0.93, 2, 1);
        m_clrBarGradientDark = Mix(b, ThemeSysColor(m_hThemeWindow, COLOR_3DLIGHT), 0.99, 2, 1);
        m_clrToolBarGradientLight = m_clrBarGradientLight =
            scheme == 1 ? Mix(b, window, 1.03, 1, 1) : Mix(b, window, 1, 1, 4);
    }
    m_clrToolBarGradientVertLight = m_clrToolBarGradientLight;
    m_clrToolBarGradientVertDark = Scale(m_clrToolBarGradientDark, 98);

    COLORREF separator = 0, todayLine = 0;
    if (m_bIsStandardWinXPTheme) {
        RefreshStandardHighlights(b, separator, todayLine);
    } else {
        // Not a colour RGB() can give. GetHighlightedMenuItemFillColor and GetGridBackgroundColor
        // pass it on unchanged, so their callers must be ready for it.
        m_clrHighlightMenuItem = (COLORREF)-1;
        m_clrHighlightGradientLight = m_clrHighlight;
        m_clrHighlightGradientDark = m_clrHighlightDn;
        m_clrHighlightDnGradientLight = Scale(m_clrHighlight, 120);
        m_clrCustomizeButtonGradientDark = g.m_clrBarShadow;
        m_clrCustomizeButtonGradientLight = Mix(g.m_clrBarShadow, g.m_clrBarFace, 1, 1, 1);
        m_clrToolBarBottomLine = Scale(m_clrToolBarGradientDark, 75);
        // Assigned from right to left, so the caption's light end, the separator and the gripper
        // dots all equal the bar shadow.
        m_clrGripperDots = separator = m_clrCaptionBarGradientLight = g.m_clrBarShadow;
        m_clrCaptionBarGradientDark = g.m_clrBarDarkShadow;
        m_clrPlannerTodayFill = m_clrHighlight;
        todayLine = m_clrMenuItemBorder;
    }

    // Placed after the branches because it derives from what either one stored. The pressed
    // gradient's dark end and the checked gradient's light end become the same colour.
    m_clrHighlightDnGradientDark = m_clrHighlightGradientDark;
    m_clrHighlightCheckedGradientLight = m_clrHighlightGradientDark;
    m_clrHighlightCheckedGradientDark = Scale(m_clrHighlightDnGradientLight, 120);
    Recreate(m_brTabBack, m_clrToolBarGradientLight);
    Recreate(m_penSeparatorLight, g.m_clrBarHighlight);
    Recreate(m_brTearOffCaption, g.m_clrBarFace);
    // The field and the pen are set from the same local, so code using either one draws the same
    // separator.
    m_clrSeparator = separator;
    Recreate(m_penSeparator, separator);
    m_clrMenuShadowBase = g.m_clrBarFace;
    // Menu shadows (and dropped buttons') are tinted after it.
    m_clrMenuShadow = m_clrMenuShadowBase;
    m_clrImageShadow = Mix(m_clrToolBarGradientDark, m_clrToolBarGradientLight, 0.92, 1, 1);
    Recreate(m_penBottomLine, m_clrToolBarBottomLine);

    RefreshTaskPane();
    // Must follow RefreshTaskPane, which settles the border colour in both of its paths.
    Recreate(m_penTaskPaneGroupBorder, m_clrTaskPaneGroupBorder);
    m_clrTaskPaneHotText = g.m_clrSelection;
    // Both expand box pens are shades of the toolbar's bottom line, at 210 and 75 percent, so that
    // colour has to be known by now.
    Recreate(m_penGridExpandBoxLight, Scale(m_clrToolBarBottomLine, 210));
    Recreate(m_penGridExpandBoxDark, Scale(m_clrToolBarBottomLine, 75));
    m_clrPlannerWork = RGB(255, 255, 213);
    Recreate(m_penPlannerTodayLine, todayLine);
}
