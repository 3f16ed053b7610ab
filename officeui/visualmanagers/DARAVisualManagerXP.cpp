/*
 * Blends a few system colours into one flat palette and answers the drawing code's colour
 * questions from it. RefreshColors drives the work: after the base refresh it passes
 * GetLightBaseColor to CDARAXPPalette::Compute, which only calculates, and hands the result to
 * ApplyPalette, which stores the colours and rebuilds the brushes and pens made from them. Queries
 * that use the stored colours are current only after such a refresh, while others, such as the
 * toolbar face, read the globals on each call. The global system colours must therefore be up to
 * date before RefreshColors runs.
 */
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/ribbon/DARATagParser.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARALookObjects.h"

// Creation through the runtime class needs a constructor that can be called without arguments, so
// bTemporary must keep a default value.
IMPLEMENT_DYNCREATE(CDARAVisualManagerXP, CDARAVisualManager)

using DARALook::Recreate;

namespace {

// Per channel (a * wa + b * wb) / 255, as the palette blends its colours.
COLORREF Blend(COLORREF a, int wa, COLORREF b, int wb)
{
    // The weights used in this code add up to 255 (219 + 36, 215 + 40, 77 + 178), so no channel
    // can overflow and two equal colours blend to themselves. The division drops the fraction: 255
    // at 219 with 240 at 36 gives 64485 / 255 = 252.
    return RGB((GetRValue(a) * wa + GetRValue(b) * wb) / 255, (GetGValue(a) * wa + GetGValue(b) * wb) / 255,
               (GetBValue(a) * wa + GetBValue(b) * wb) / 255);
}

COLORREF VisualManagerXPScale(COLORREF clr, int percent)
{
    return CDARADCPainter::ScaleColor(clr, percent);
}

COLORREF Tint(COLORREF clr, double factor)
{
    return CDARADCPainter::ScaleColorChannels(clr, factor, factor, factor);
}

// The face lightened halfway to white, its saturation raised, for the area
// behind tabs.
COLORREF TabBackground(COLORREF face)
{
    double h = 0, s = 0, l = 0;
    CDARADCPainter::RgbToHls(face, &h, &s, &l);
    l = (l + 1.0) / 2.0;
    if (l > 1.0)
        l = 1.0;
    // A pure grey face stays grey. A weak saturation gains 0.1, so 0.05 becomes 0.15, and stronger
    // ones double up to the limit: 0.3 becomes 0.6, while 0.6 would become 1.2 and is cut to 1.0.
    if (s < 0.1)
        s = s == 0.0 ? 0.0 : s + 0.1;
    else
        s = s * 2.0;
    if (s > 1.0)
        s = 1.0;
    // Lightness comes before saturation here, the reverse of the RgbToHls call above.
    return CDARADCPainter::HlsToRgb(h, l, s);
}

}  // namespace

CDARAXPPalette CDARAXPPalette::Compute(COLORREF clrLightBase)
{
    const CDARAGlobals& g = DARAGlobals();
    CDARAXPPalette p;
    const COLORREF face = g.m_clrBarFace;
    const COLORREF shadow = g.m_clrBarShadow;
    const COLORREF highlight = g.m_clrSelection;

    // With few colours or high contrast, blended shades could not be shown faithfully or would
    // spoil the contrast. This branch uses system colours unmixed and returns before any blending.
    if (g.m_nBitsPerPixel <= 8 || g.m_bIsWhiteHighContrast || g.m_bIsBlackHighContrast) {
        p.m_clrBarBkgnd = g.m_clrFace;
        p.m_clrMenuLight = g.m_clrWindow;
        p.m_clrInactiveTabText = g.m_clrDarkShadow;
        p.m_clrTabBack = g.m_clrFace;
        if (g.m_bIsBlackHighContrast) {
            p.m_clrMenuRarelyUsed = g.m_clrFace;
            p.m_clrHighlight = p.m_clrHighlightDn = p.m_clrHighlightChecked = highlight;
        } else {
            p.m_clrMenuRarelyUsed = g.m_clrBarLight;
            p.m_clrHighlight = p.m_clrHighlightDn = g.m_clrFace;
            p.m_clrHighlightChecked = g.m_clrWindow;
        }
        p.m_clrGripper = p.m_clrSeparator = p.m_clrPaneBorder = g.m_clrShadow;
        p.m_clrFloatingToolbarBorder = g.m_clrShadow;
        p.m_clrMenuBorder = g.m_clrDarkShadow;
        // Only a display with few colours but no high contrast gets the selection colour as its
        // item border.
        p.m_clrMenuItemBorder =
            (g.m_bIsWhiteHighContrast || g.m_bIsBlackHighContrast) ? g.m_clrDarkShadow : highlight;
        return p;
    }

    // Order matters from here on: the rarely used shade is scaled from the bar background, and the
    // highlight and checked colours are mixed from the light menu colour, so those two must be set
    // first.
    p.m_clrMenuLight = Blend(clrLightBase, 219, face, 36);
    p.m_clrTabBack = TabBackground(face);
    p.m_clrBarBkgnd = Blend(face, 215, clrLightBase, 40);
    p.m_clrMenuRarelyUsed = VisualManagerXPScale(p.m_clrBarBkgnd, 94);
    p.m_clrInactiveTabText = VisualManagerXPScale(face, 55);

    double h = 0, s = 0, l = 0;
    CDARADCPainter::RgbToHls(highlight, &h, &s, &l);
    const COLORREF mix = Blend(highlight, 77, p.m_clrMenuLight, 178);
    // A very light selection colour is darkened so that it still stands out from the menu, with
    // the pressed shade at 98 percent the lighter of the two. Otherwise the highlight is raised
    // slightly, and the pressed shade is 87 percent of that finished highlight, so it is the
    // darker one.
    if (l > 0.8) {
        p.m_clrHighlight = VisualManagerXPScale(mix, 91);
        p.m_clrHighlightDn = VisualManagerXPScale(mix, 98);
        p.m_clrMenuItemBorder = VisualManagerXPScale(highlight, 84);
    } else {
        p.m_clrHighlight = VisualManagerXPScale(mix, 102);
        p.m_clrHighlightDn = VisualManagerXPScale(p.m_clrHighlight, 87);
        p.m_clrMenuItemBorder = highlight;
    }
    // One part selection to five parts light menu colour, rounded down: channels of 49 and 250
    // give (49 + 1250) / 6 = 216.
    const COLORREF checked =
        RGB((GetRValue(highlight) + 5 * GetRValue(p.m_clrMenuLight)) / 6,
            (GetGValue(highlight) + 5 * GetGValue(p.m_clrMenuLight)) / 6,
            (GetBValue(highlight) + 5 * GetBValue(p.m_clrMenuLight)) / 6);
    p.m_clrHighlightChecked = VisualManagerXPScale(checked, 100);
    p.m_clrSeparator = Tint(face, 0.86);
    p.m_clrPaneBorder = shadow;
    p.m_clrMenuBorder = VisualManagerXPScale(face, 55);
    p.m_clrFloatingToolbarBorder = Tint(shadow, 0.85);
    p.m_clrGripper = VisualManagerXPScale(shadow, 110);
    return p;
}

CDARAVisualManagerXP::CDARAVisualManagerXP(BOOL bTemporary) : CDARAVisualManager(bTemporary)
{
    m_nTasksPaneVertMargin = 4;
    m_nTasksPaneHorzMargin = 4;
    m_nGroupVertGap = 4;
    m_nGroupCaptionHeight = 0;
    m_nGroupCaptionHorzOffset = 0;
    m_nGroupCaptionVertOffset = 0;
    m_nTasksHorzOffset = 12;
    m_nTaskIconGap = 5;
    m_nTasksVertGap = 4;
    m_bTasksPaneSwitch = FALSE;
    m_nMenuShadowDepth = 4;
    m_bShadowHotImages = TRUE;
    m_bEmbossDisabled = FALSE;
    m_bFadeInactiveImages = TRUE;
    m_bFlatFrames = TRUE;
    m_nMenuImageMargin = 3;
    // Compute reads the global colours, so they are updated before the first refresh. While this
    // constructor runs, virtual calls stop at this class, so a derived class's overrides take
    // effect only when it refreshes again itself.
    DARAGlobals().UpdateSysColors();
    CDARAVisualManagerXP::RefreshColors();
}

CDARAVisualManagerXP::~CDARAVisualManagerXP() = default;

void CDARAVisualManagerXP::ApplyPalette(const CDARAXPPalette& p)
{
    m_clrBarBkgnd = p.m_clrBarBkgnd;
    m_clrMenuRarelyUsed = p.m_clrMenuRarelyUsed;
    m_clrMenuLight = p.m_clrMenuLight;
    m_clrInactiveTabText = p.m_clrInactiveTabText;
    m_clrHighlight = p.m_clrHighlight;
    m_clrHighlightDn = p.m_clrHighlightDn;
    m_clrHighlightChecked = p.m_clrHighlightChecked;
    m_clrGripper = p.m_clrGripper;
    m_clrSeparator = p.m_clrSeparator;
    m_clrPaneBorder = p.m_clrPaneBorder;
    m_clrMenuBorder = p.m_clrMenuBorder;
    m_clrMenuItemBorder = p.m_clrMenuItemBorder;

    // The colours are stored above first, because the brushes and pens are made from the members.
    // The tab background and the floating toolbar border have no colour member set here and live
    // on only in their brushes.
    Recreate(m_brBarBkgnd, m_clrBarBkgnd);
    Recreate(m_brMenuRarelyUsed, m_clrMenuRarelyUsed);
    Recreate(m_brMenuLight, m_clrMenuLight);
    Recreate(m_brHighlight, m_clrHighlight);
    Recreate(m_brHighlightDn, m_clrHighlightDn);
    Recreate(m_brHighlightChecked, m_clrHighlightChecked);
    Recreate(m_brTabBack, p.m_clrTabBack);
    Recreate(m_penSeparator, m_clrSeparator);
    Recreate(m_brFloatingToolbarBorder, p.m_clrFloatingToolbarBorder);
    Recreate(m_penMenuItemBorder, m_clrMenuItemBorder);
    // These two are set again on each refresh, so a derived class that wants other values has to
    // assign them after this call.
    m_clrPressedButtonBorder = (COLORREF)-1;
    m_clrTaskPaneHotText = DARAGlobals().m_clrLinkTextHot;
}

void CDARAVisualManagerXP::RefreshColors()
{
    CDARAVisualManager::RefreshColors();
    ApplyPalette(CDARAXPPalette::Compute(GetLightBaseColor()));
}

void CDARAVisualManagerXP::CreateGripperBrushes()
{
    // 1-bpp rows are padded to 16-bit words.
    static const WORD horz[8] = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};
    static const WORD vert[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    CBitmap bitmap;
    // The old brush is deleted only once the new bitmap exists, so a failed bitmap leaves the
    // earlier brush in use. The bitmaps can be locals because a pattern brush does not need its
    // bitmap after creation.
    if (bitmap.CreateBitmap(8, 8, 1, 1, horz)) {
        m_brGripperHorz.DeleteObject();
        m_brGripperHorz.CreatePatternBrush(&bitmap);
    }
    CBitmap bitmapVert;
    if (bitmapVert.CreateBitmap(8, 8, 1, 1, vert)) {
        m_brGripperVert.DeleteObject();
        m_brGripperVert.CreatePatternBrush(&bitmapVert);
    }
}

// The light colour that Compute mixes with the bar face for menus and the bar background.
COLORREF CDARAVisualManagerXP::GetLightBaseColor() const
{
    return DARAGlobals().m_clrWindow;
}

COLORREF CDARAVisualManagerXP::TextOnFill(COLORREF clrFill)
{
    // All three channels must be above 128 for black text. RGB(200, 200, 100) gets white because
    // of its blue, and exactly 128 counts as dark.
    const bool light = GetRValue(clrFill) > 128 && GetGValue(clrFill) > 128 && GetBValue(clrFill) > 128;
    return light ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

COLORREF CDARAVisualManagerXP::GetTextOnHighlight() const { return TextOnFill(m_clrHighlight); }

BOOL CDARAVisualManagerXP::IsNormalButtonState(DWORD dwStyle, int state) const
{
    return !(dwStyle & (DARA_TBBS_CHECKED | DARA_TBBS_INDETERMINATE)) && state != 1 && state != 2;
}

BOOL CDARAVisualManagerXP::IsButtonImageRaised(CDARAToolbarButton* pButton, int state)
{
    // A null button counts as having no style flags, so the state alone decides.
    return IsNormalButtonState(pButton ? pButton->m_nStyle : 0, state);
}

COLORREF CDARAVisualManagerXP::GetAutoHideButtonTextColor(CDARAAutoHideButton*)
{
    return DARAGlobals().m_clrDarkShadow;
}

void CDARAVisualManagerXP::GetSmartDockingBaseMarkerColors(COLORREF& clrBaseGroupBackground,
                                                           COLORREF& clrBaseGroupBorder)
{
    clrBaseGroupBackground = m_clrBarBkgnd;
    clrBaseGroupBorder = m_clrMenuBorder;
}

COLORREF CDARAVisualManagerXP::GetToolbarFaceColor(CWnd* pWnd)
{
    const CDARAGlobals& g = DARAGlobals();
    const COLORREF face = DARADraw::UsesButtonColors(pWnd) ? g.m_clrFace : g.m_clrBarFace;
    // The same 94 percent that Compute uses for rarely used menu items, but taken from the plain
    // face colour. With 8 bits per pixel or fewer the face is left unscaled.
    return g.m_nBitsPerPixel <= 8 ? face : VisualManagerXPScale(face, 94);
}

COLORREF CDARAVisualManagerXP::GetToolbarDisabledTextColor(CWnd* pWnd)
{
    const CDARAGlobals& g = DARAGlobals();
    return DARADraw::UsesButtonColors(pWnd) ? g.m_clrShadow : g.m_clrBarShadow;
}

BOOL CDARAVisualManagerXP::GetGridColors(CWnd*, CDARAGridColors& colors, COLORREF clrLeftOffset)
{
    const COLORREF text = DARAGlobals().m_clrBarText;
    colors.m_EvenColors.m_clrBackground = m_clrBarBkgnd;
    colors.m_EvenColors.m_clrText = text;
    colors.m_OddColors.m_clrBackground = m_clrMenuLight;
    colors.m_OddColors.m_clrText = text;
    // The group rows take the caller's left offset colour, so they match that strip. Border
    // colours other than the selection's are left as the caller had them.
    colors.m_GroupColors.m_clrBackground = clrLeftOffset;
    colors.m_GroupColors.m_clrText = text;
    colors.m_SelColors.m_clrBackground = m_clrHighlight;
    colors.m_SelColors.m_clrBorder = m_clrMenuItemBorder;
    colors.m_SelColors.m_clrText = GetTextOnHighlight();
    return TRUE;
}

void CDARAVisualManagerXP::GetRibbonSliderColors(CObject*, BOOL bIsHighlighted, BOOL bIsPressed, BOOL bIsDisabled,
                                                 COLORREF& clrLine, COLORREF& clrFill)
{
    const CDARAGlobals& g = DARAGlobals();
    if (bIsDisabled)
        clrLine = g.m_clrBarShadow;
    else if (bIsPressed || bIsHighlighted)
        clrLine = m_clrMenuItemBorder;
    else
        clrLine = g.m_clrBarDarkShadow;
    // The pressed fill needs the highlight as well: a slider that is pressed but not highlighted
    // keeps the plain face fill, even though its line already has the item border colour.
    if (!bIsHighlighted)
        clrFill = g.m_clrBarFace;
    else
        clrFill = bIsPressed ? m_clrHighlightDn : m_clrHighlight;
}
