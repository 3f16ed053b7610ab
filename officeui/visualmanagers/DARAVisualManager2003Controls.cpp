// The 2003 look's docking captions, caption and status bars, Outlook bar
// parts, check boxes, browse and calculator buttons, tool box buttons, smart
// docking markers and calendar colours. Themed parts go through the theme
// binding's handles and fall back to the plainer drawing when a class is
// not open.
#include "officeui/visualmanagers/DARAVisualManager2003.h"
#include "officeui/frames/DARAToolBox.h"

#include "officeui/controls/DARACalculator.h"
#include "officeui/controls/DARAToolTipParams.h"
#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARACaptionBar.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAPopupWindowParts.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/toolbars/DARAToolbarButton.h"

#include <commctrl.h>

#include <cstring>

namespace {

// A vertical gradient, top colour first.
void FillVertical(CDC* pDC, const CRect& rect, COLORREF clrTop, COLORREF clrBottom)
{
    // The painter takes the bottom colour first for a vertical gradient, so the two colours trade
    // places here and callers can keep passing the top one first.
    CDARADCPainter(*pDC).FillLinearGradient(rect, clrBottom, clrTop, TRUE);
}

// Hands the painter -1 in the place where OnDrawCalculatorDisplay gives a fill colour, so the
// frame colour is the one real colour passed. Callers therefore fill the area first and frame it
// afterwards.
void FrameIn(CDC* pDC, const CRect& rect, COLORREF clr)
{
    CDARADCPainter(*pDC).DrawPixelRect(rect, (COLORREF)-1, clr);
}

// Status pane style without a border.
constexpr UINT kPaneNoBorders = 0x100;

} // namespace

// Paints the caption background and returns the colour the caller should use for the caption text.
// rectButtons matters just to the XP drawing, which gets it in the classic case.
COLORREF CDARAVisualManager2003::OnFillDockingBarCaption(CDC* pDC, CDARABaseControlBar* pBar, BOOL bActive,
                                                         CRect rectCaption, CRect rectButtons)
{
    if (IsClassic())
        return CDARAVisualManagerXP::OnFillDockingBarCaption(pDC, pBar, bActive, rectCaption, rectButtons);
    // The active bar takes the highlight gradient and an inactive one the toolbar gradient, both
    // light at the top. The text colour returned below is the same for both.
    if (bActive)
        FillVertical(pDC, rectCaption, m_clrHighlightGradientLight, m_clrHighlightGradientDark);
    else
        FillVertical(pDC, rectCaption, m_clrToolBarGradientLight, m_clrToolBarGradientDark);
    return DARAGlobals().m_clrBarText;
}

void CDARAVisualManager2003::OnFillCaptionBar(CDC* pDC, CDARACaptionBar* pBar, CRect rect, COLORREF clr, BOOL bFlat)
{
    CDARAGlobals& g = DARAGlobals();
    // A colour of -1 means the caller has none of its own. The brush then depends on whether the
    // bar asks for button colours: the face brush if so, the bar face brush if not.
    if (clr == (COLORREF)-1) {
        pDC->FillRect(&rect, DARADraw::UsesButtonColors(pBar) ? &g.m_brFace : &g.m_brBarFace);
    } else {
        // The brush lives on the stack and frees its GDI object when this block ends, after the
        // fill has used it.
        CBrush brush(clr);
        pDC->FillRect(&rect, &brush);
    }
    // The edge goes on after the fill, which covers the whole rectangle and would otherwise paint
    // over it.
    if (!bFlat)
        pDC->Draw3dRect(&rect, m_clrBarGradientLight, m_clrToolBarBottomLine);
}

void CDARAVisualManager2003::OnDrawStatusBarPaneBorder(CDC* pDC, CWnd* pBar, CRect rectPane, UINT uiID, UINT nStyle)
{
    // The theme handle and the drawing function are tested separately, because either one missing
    // makes the themed call impossible. The same pair of tests guards the other themed parts drawn
    // through m_pfnDrawThemeBackground.
    if (!m_hThemeStatusBar || !m_pfnDrawThemeBackground) {
        CDARAVisualManagerXP::OnDrawStatusBarPaneBorder(pDC, pBar, rectPane, uiID, nStyle);
        return;
    }
    // With the no-borders style nothing is drawn at all. The pane does not fall back to the XP
    // border, since that path is taken just when the theme cannot be used.
    if (!(nStyle & kPaneNoBorders))
        m_pfnDrawThemeBackground(m_hThemeStatusBar, pDC->GetSafeHdc(), 1, 0, &rectPane, nullptr);
}

void CDARAVisualManager2003::OnDrawStatusBarProgress(CDC* pDC, CWnd* pStatusBar, CRect rectProgress,
                                                     int nProgressTotal, int nProgressCurr, COLORREF clrBar,
                                                     COLORREF clrProgressBarDest, COLORREF clrProgressText,
                                                     BOOL bProgressText)
{
    // DrawStatusBarProgress reports whether it drew the bar. On FALSE the same arguments go to the
    // CDARAVisualManager drawing, bypassing the XP class's version.
    if (DrawStatusBarProgress(pDC, pStatusBar, rectProgress, nProgressTotal, nProgressCurr, clrBar,
                              clrProgressBarDest, clrProgressText, bProgressText))
        return;
    CDARAVisualManager::OnDrawStatusBarProgress(pDC, pStatusBar, rectProgress, nProgressTotal, nProgressCurr,
                                                clrBar, clrProgressBarDest, clrProgressText, bProgressText);
}

void CDARAVisualManager2003::OnDrawStatusBarSizeBox(CDC* pDC, CWnd* pStatBar, CRect rectSizeBox)
{
    // Without the scroll bar theme the size box falls back to CDARAVisualManager directly, not to
    // the XP class as the pane border does.
    if (!m_hThemeScrollBar || !m_pfnDrawThemeBackground) {
        CDARAVisualManager::OnDrawStatusBarSizeBox(pDC, pStatBar, rectSizeBox);
        return;
    }
    m_pfnDrawThemeBackground(m_hThemeScrollBar, pDC->GetSafeHdc(), 10, 1, &rectSizeBox, nullptr);
}

void CDARAVisualManager2003::OnDrawExpandBox(CDC* pDC, CRect rect, BOOL bIsOpened, COLORREF colorBox)
{
    if (!m_hThemeTreeView || !m_pfnDrawThemeBackground) {
        CDARAVisualManager::OnDrawExpandBox(pDC, rect, bIsOpened, colorBox);
        return;
    }
    // An opened box uses state 2 and a closed one state 1 of the tree view part. colorBox has no
    // effect here; it reaches just the fallback drawing.
    m_pfnDrawThemeBackground(m_hThemeTreeView, pDC->GetSafeHdc(), 2, bIsOpened ? 2 : 1, &rect, nullptr);
}

void CDARAVisualManager2003::OnDrawCheckBoxEx(CDC* pDC, CRect rect, int nState, BOOL bHighlighted, BOOL bPressed,
                                              BOOL bEnabled)
{
    // The helper takes its arguments in another order than this method: highlighted, state,
    // enabled, pressed. They are all plain integers, so the compiler would not notice a mix-up. A
    // FALSE result passes the work to the XP drawing.
    if (!DrawCheckBox(pDC, rect, bHighlighted, nState, bEnabled, bPressed))
        CDARAVisualManagerXP::OnDrawCheckBoxEx(pDC, rect, nState, bHighlighted, bPressed, bEnabled);
}

void CDARAVisualManager2003::OnDrawRadioButtonEx(CDC* pDC, CRect rect, BOOL bOn, BOOL bHighlighted, BOOL bPressed,
                                                 BOOL bEnabled)
{
    // As with the check box, the helper wants highlighted before on and enabled before pressed, so
    // the order must not be copied from the signature.
    if (!DrawRadioButton(pDC, rect, bHighlighted, bOn, bEnabled, bPressed))
        CDARAVisualManagerXP::OnDrawRadioButtonEx(pDC, rect, bOn, bHighlighted, bPressed, bEnabled);
}

// ---- Outlook bar ----

BOOL CDARAVisualManager2003::GetOutlookPageButtonGradient(BOOL bHighlighted, BOOL bPushed, COLORREF& clrTop,
                                                          COLORREF& clrBottom) const
{
    // On FALSE neither colour is written, so a caller must test the result before using them.
    if (IsClassic())
        return FALSE;
    // Pushed is tested before highlighted, so a button that is both takes the pressed colours. In
    // that case the light shade is at the top; pushed without highlight turns the gradient round,
    // with the dark shade at the top.
    if (bPushed) {
        clrTop = bHighlighted ? m_clrHighlightDnGradientLight : m_clrHighlightDnGradientDark;
        clrBottom = bHighlighted ? m_clrHighlightDnGradientDark : m_clrHighlightDnGradientLight;
    } else if (bHighlighted) {
        clrTop = m_clrHighlightGradientLight;
        clrBottom = m_clrHighlightGradientDark;
    } else {
        clrTop = m_clrBarGradientLight;
        clrBottom = m_clrBarGradientDark;
    }
    return TRUE;
}

void CDARAVisualManager2003::OnFillOutlookPageButton(CWnd* pBar, CDC* pDC, CRect rect, BOOL bClassicColors,
                                                     BOOL bIsHighlighted, BOOL bIsPushed, COLORREF* pClrText)
{
    // Starting values are needed because GetOutlookPageButtonGradient leaves both colours alone
    // when it returns FALSE.
    COLORREF top = 0, bottom = 0;
    // Either the caller's request for classic colours or the classic look sends the button to the
    // XP drawing, which also becomes responsible for the text colour.
    if (bClassicColors || !GetOutlookPageButtonGradient(bIsHighlighted, bIsPushed, top, bottom)) {
        CDARAVisualManagerXP::OnFillOutlookPageButton(pBar, pDC, rect, bClassicColors, bIsHighlighted, bIsPushed,
                                                      pClrText);
        return;
    }
    // The text colour is an optional output, so a caller with no interest in it may pass null.
    if (pClrText)
        *pClrText = DARAGlobals().m_clrButtonText;
    FillVertical(pDC, rect, top, bottom);
}

void CDARAVisualManager2003::OnFillAutoHideButton(CDC* pDC, CRect rect, CDARAAutoHideButton* pButton)
{
    if (IsClassic() || !pButton) {
        CDARAVisualManagerXP::OnFillAutoHideButton(pDC, rect, pButton);
        return;
    }
    // Along the button's edge; highlight colours while the bar it stands
    // for is the active one.
    const CDARADockingControlBar* bar = pButton->GetAutoHideWindow();
    // A button may have no bar behind it; it is then painted as inactive.
    const bool active = bar && bar->m_bActive;
    const COLORREF first = active ? m_clrHighlightGradientLight : m_clrBarGradientLight;
    const COLORREF second = active ? m_clrHighlightGradientDark : m_clrBarGradientDark;
    CDARADCPainter painter(*pDC);
    // Buttons aligned to the top or bottom get a vertical gradient, the others a horizontal one.
    // The painter is called directly, so the first colour lands at the bottom or at the left,
    // whereas FillVertical would put it at the top.
    painter.FillLinearGradient(rect, first, second, (pButton->m_dwAlignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0);
}

void CDARAVisualManager2003::OnDrawOutlookPageButtonBorder(CWnd* pBar, CDC* pDC, CRect& rectBtn, BOOL bIsPushed,
                                                           BOOL bClassicColors)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::OnDrawOutlookPageButtonBorder(pBar, pDC, rectBtn, bIsPushed, bClassicColors);
        return;
    }
    // Highlight on the top and left, the gripper dot colour on the bottom and right. The edge is
    // the same for pushed and unpushed buttons, as bIsPushed is passed on just in the classic
    // case.
    pDC->Draw3dRect(&rectBtn, DARAGlobals().m_clrHighlight, m_clrGripperDots);
}

void CDARAVisualManager2003::OnDrawOutlookBarSplitter(CWnd* pBar, CDC* pDC, CRect* pRect, BOOL bFlag)
{
    // The null test comes before the classic branch, so the XP drawing is not reached with a null
    // rectangle from here.
    if (!pRect)
        return;
    if (IsClassic()) {
        CDARAVisualManagerXP::OnDrawOutlookBarSplitter(pBar, pDC, pRect, bFlag);
        return;
    }
    // Works on a copy, so the caller's rectangle is left as it was.
    const CRect rect = *pRect;
    FillVertical(pDC, rect, m_clrCaptionBarGradientLight, m_clrCaptionBarGradientDark);
    // Ten dots centred along the splitter; too thin a splitter shows none.
    const int step = rect.Height() - 3;
    // The dot size and spacing follow from the height. A height of 7 gives a step of 4 and dots of
    // 2 pixels; a height of 4 gives a step of 1 and a size of 0, so the gradient stays plain.
    const int size = step / 2;
    if (size <= 0)
        return;
    const COLORREF light = DARAGlobals().m_clrHighlight;
    // Ten steps are laid out around the middle. With a step of 4 and a centre of 100 the first dot
    // starts at 80 and the last at 116.
    int x = (rect.left + rect.right) / 2 - step * 10 / 2;
    for (int i = 0; i < 10; ++i, x += step) {
        // The light square lies one pixel right and down and must go first: the dark dot then
        // covers most of it and leaves a light rim at its lower right.
        pDC->FillSolidRect(x + 1, rect.top + 3, size, size, light);
        pDC->FillSolidRect(x, rect.top + 2, size, size, m_clrGripperDots);
    }
}

// Fills the caption and returns the colour for its text, as OnFillDockingBarCaption does for
// docking bars.
COLORREF CDARAVisualManager2003::OnFillOutlookBarCaption(CDC* pDC, CRect rect, int nExtra)
{
    if (IsClassic())
        return CDARAVisualManagerXP::OnFillOutlookBarCaption(pDC, rect, nExtra);
    FillVertical(pDC, rect, m_clrCaptionBarGradientLight, m_clrCaptionBarGradientDark);
    return DARAGlobals().m_clrBarHighlight;
}

// ---- edit, calculator and tool box buttons ----

BOOL CDARAVisualManager2003::OnDrawBrowseButton(CDC* pDC, CRect rect, CWnd*, int state, int)
{
    // Pressed and highlighted share one path and differ in the brush alone. There is no classic
    // branch, and TRUE comes back in each case, which tells the caller that the button has been
    // drawn.
    if (state == DARADraw::kStatePressed || state == DARADraw::kStateHighlighted) {
        OnFillHighlightedArea(pDC, rect, state == DARADraw::kStatePressed ? &m_brHighlightDn : &m_brHighlight,
                              nullptr);
        CRect frame = rect;
        // The frame reaches one pixel past the fill at the top, right and bottom, while the left
        // edge stays in line with it. The fill above has already used the unchanged rect.
        frame.top--;
        frame.right++;
        frame.bottom++;
        FrameIn(pDC, frame, m_clrToolBarGradientDark);
        return TRUE;
    }
    CDARAGlobals& g = DARAGlobals();
    FillVertical(pDC, rect, g.m_clrHighlight, g.m_clrFace);
    FrameIn(pDC, rect, g.m_clrBarHighlight);
    return TRUE;
}

BOOL CDARAVisualManager2003::OnDrawCalculatorButton(CDC* pDC, CRect rect, CDARACalculatorButton* pButton, int nState,
                                                    int)
{
    // These two states are settled first, so the calculator's choice of button colours has an
    // effect just on a button at rest.
    if (nState == DARADraw::kStatePressed || nState == DARADraw::kStateHighlighted) {
        OnFillHighlightedArea(pDC, rect, nState == DARADraw::kStatePressed ? &m_brHighlightDn : &m_brHighlight,
                              pButton);
        FrameIn(pDC, rect, m_clrToolBarGradientDark);
        return TRUE;
    }
    CDARAGlobals& g = DARAGlobals();
    // A null button must not be asked for its calculator; it takes the toolbar gradient in the
    // other branch.
    if (pButton && DARADraw::UsesButtonColors(pButton->m_pCalculator)) {
        FillVertical(pDC, rect, g.m_clrHighlight, g.m_clrFace);
        FrameIn(pDC, rect, g.m_clrShadow);
    } else {
        FillVertical(pDC, rect, m_clrToolBarGradientLight, m_clrToolBarGradientDark);
        FrameIn(pDC, rect, m_clrToolBarGradientDark);
    }
    return TRUE;
}

// Paints the background in the window colour with a toolbar-coloured frame in one call. The text
// argument is unused, so the digits are not drawn here.
BOOL CDARAVisualManager2003::OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString&, BOOL)
{
    CDARADCPainter(*pDC).DrawPixelRect(rect, DARAGlobals().m_clrWindow, m_clrToolBarGradientDark);
    return TRUE;
}

BOOL CDARAVisualManager2003::OnFillToolBoxButton(CDC* pDC, CRect rect, CDARAToolbarButton* pButton)
{
    // A null button still returns TRUE with nothing painted, the same answer as for a button that
    // is neither checked nor highlighted.
    if (!pButton)
        return TRUE;
    // Checked wins over highlighted, so a checked button keeps its checked fill while the mouse is
    // over it.
    if (pButton->m_nStyle & DARA_TBBS_CHECKED)
        OnFillHighlightedArea(pDC, rect, &m_brHighlightChecked, nullptr);
    else if (pButton->IsHighlighted())
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, nullptr);
    return TRUE;
}

BOOL CDARAVisualManager2003::OnDrawToolBoxButtonBorder(CDC* pDC, CRect& rect, CDARAToolbarButton* pButton, UINT)
{
    // Tests the same two states as OnFillToolBoxButton, so a button gets a frame exactly when it
    // gets a fill. Keep the two conditions in step.
    if (pButton && (pButton->IsHighlighted() || (pButton->m_nStyle & DARA_TBBS_CHECKED)))
        FrameIn(pDC, rect, m_clrMenuItemBorder);
    return TRUE;
}

// Does for a tool box tool what OnFillToolBoxButton does for a toolbar button, reading the state
// from the tool's own flags. A tool in neither state leaves the background untouched.
void CDARAVisualManager2003::PaintToolBoxToolFace(CDC* pDC, CRect rect, CDARAToolBoxButton* pTool)
{
    if (!pTool)
        return;
    if (pTool->m_bIsChecked)
        OnFillHighlightedArea(pDC, rect, &m_brHighlightChecked, nullptr);
    else if (pTool->m_bIsHighlighted)
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, nullptr);
}

void CDARAVisualManager2003::PaintToolBoxToolEdge(CDC* pDC, CRect rect, CDARAToolBoxButton* pTool, UINT)
{
    // Frames the tool in the same states in which PaintToolBoxToolFace fills it; the order of the
    // two flags makes no difference here, as the frame colour is shared.
    if (pTool && (pTool->m_bIsHighlighted || pTool->m_bIsChecked))
        FrameIn(pDC, rect, m_clrMenuItemBorder);
}

// ---- smart docking and the calendar ----

void CDARAVisualManager2003::GetSmartDockingBaseMarkerColors(COLORREF& clrBaseGroupBackground,
                                                             COLORREF& clrBaseGroupBorder)
{
    // The classic look follows the bar colours in the globals, while the other looks use fixed
    // greys that do not change with the scheme.
    if (IsClassic()) {
        clrBaseGroupBackground = DARAGlobals().m_clrBarFace;
        clrBaseGroupBorder = DARAGlobals().m_clrBarShadow;
        return;
    }
    clrBaseGroupBackground = RGB(228, 228, 228);
    clrBaseGroupBorder = RGB(181, 181, 181);
}

COLORREF CDARAVisualManager2003::GetSmartDockingHighlightColor()
{
    // Schemes 1 to 3 have a fixed colour each. A scheme outside that range leaves the switch and,
    // like the classic look, ends at the active caption colour below.
    if (!IsClassic()) {
        switch (GetSystemColorScheme()) {
        case 1:
            return RGB(61, 123, 241);
        case 2:
            return RGB(190, 146, 109);
        case 3:
            return RGB(134, 130, 169);
        default:
            break;
        }
    }
    return DARAGlobals().m_clrActiveCaption;
}

// Writes five of the calendar's colours when the look is not classic. Other fields in the record
// keep what the caller put there.
void CDARAVisualManager2003::GetCalendarColors(const CDARACalendar* pCalendar, CDARACalendarColors& colors)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::GetCalendarColors(pCalendar, colors);
        return;
    }
    const COLORREF text = DARAGlobals().m_clrBarText;
    colors.clrCaption = m_clrBarGradientDark;
    colors.clrCaptionText = text;
    // The standard theme uses a fixed selection colour. Otherwise the menu highlight is taken,
    // with -1 meaning that it is not set, and the general highlight then stands in for it.
    if (m_bIsStandardWinXPTheme)
        colors.clrSelected = RGB(251, 230, 148);
    else
        colors.clrSelected = m_clrHighlightMenuItem != (COLORREF)-1 ? m_clrHighlightMenuItem : m_clrHighlight;
    colors.clrSelectedText = text;
    colors.clrTodayBorder = RGB(187, 85, 3);
}

BOOL CDARAVisualManager2003::GetToolTipParams(DWORD* pParams, UINT nType)
{
    if (!pParams)
        return FALSE;
    if (IsClassic())
        return CDARAVisualManagerXP::GetToolTipParams(pParams, nType);
    // The record arrives as its 13 fields; the ones not set here keep the
    // caller's values.
    static_assert(sizeof(CDARAToolTipParams) == 13 * sizeof(DWORD), "tooltip record layout");
    // The caller's array is copied into a typed record, changed by field name and copied back.
    // This relies on the size check above: 13 fields of 4 bytes make 52, and a larger record would
    // read and write past the caller's array.
    CDARAToolTipParams params;
    std::memcpy(static_cast<void*>(&params), pParams, sizeof(params));
    CDARAGlobals& g = DARAGlobals();
    params.m_bDrawIcon = TRUE;
    params.m_bDrawDescription = TRUE;
    params.m_bRoundedCorners = TRUE;
    params.m_bBoldLabel = TRUE;
    params.m_bDrawSeparator = FALSE;
    params.m_clrFill = g.m_clrBarHighlight;
    params.m_clrFillGradient = g.m_clrBarFace;
    params.m_clrText = g.m_clrBarText;
    params.m_clrBorder = g.m_clrBarShadow;
    // Nothing reaches the caller until this copy, so a field set after it would be lost.
    std::memcpy(pParams, &params, sizeof(params));
    return TRUE;
}

void CDARAVisualManager2003::OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* pWndCtrl, BOOL bDrawOnGlass)
{
    constexpr int kBorderColor = 3801;  // TMT_BORDERCOLOR
    // Receives the theme's border colour, and is used just when the call below succeeds.
    COLORREF border = 0;
    // The tests run from left to right, so the function is not called without a handle and a
    // function pointer. A theme that cannot supply the colour ends in the XP border too.
    if (!m_hThemeComboBox || !m_pfnGetThemeColor ||
        FAILED(m_pfnGetThemeColor(m_hThemeComboBox, 5, 0, kBorderColor, &border))) {
        CDARAVisualManagerXP::OnDrawControlBorder(pDC, rect, pWndCtrl, bDrawOnGlass);
        return;
    }
    const COLORREF window = DARAGlobals().m_clrWindow;
    // The control's handle is checked before the comparison, because GetFocus returns null when no
    // window of this thread has the focus and a null handle would then match. Focus in a child
    // window of the control does not count.
    const bool highlighted = pWndCtrl && pWndCtrl->GetSafeHwnd() && ::GetFocus() == pWndCtrl->GetSafeHwnd();
    // The second frame lies one pixel inside the first and takes the window colour, giving a
    // border two pixels wide in all.
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    if (highlighted) {
        FrameIn(pDC, rect, border);
        FrameIn(pDC, inner, window);
    } else {
        pDC->Draw3dRect(&rect, border, border);
        pDC->Draw3dRect(&inner, window, window);
    }
}

void CDARAVisualManager2003::OnFillPopupWindowBackground(CDC* pDC, CRect rect)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::OnFillPopupWindowBackground(pDC, rect);
        return;
    }
    FillVertical(pDC, rect, m_clrBarGradientLight, m_clrBarGradientDark);
}

// Uses the menu border colour for all four sides in each look, the classic one included.
void CDARAVisualManager2003::OnDrawPopupWindowBorder(CDC* pDC, CRect rect)
{
    pDC->Draw3dRect(&rect, m_clrMenuItemBorder, m_clrMenuItemBorder);
}

COLORREF CDARAVisualManager2003::OnDrawPopupWindowCaption(CDC* pDC, CRect rectCaption,
                                                          const CDARAPopupWindowInfo* pPopupWnd)
{
    if (IsClassic())
        return CDARAVisualManagerXP::OnDrawPopupWindowCaption(pDC, rectCaption, pPopupWnd);
    FillVertical(pDC, rectCaption, m_clrCaptionBarGradientLight, m_clrCaptionBarGradientDark);
    // The gripper is optional and goes on after the gradient, which would otherwise cover it.
    if (pPopupWnd && pPopupWnd->HasCaptionGripper()) {
        const CPoint centre = rectCaption.CenterPoint();
        // The box is 40 pixels wide and 6 high. For a centre of (100, 10) it runs from 80 to 120
        // across and from 6 to 12 down, so it sits slightly above the middle.
        OnDrawBarGripper(pDC, CRect(centre.x - 20, centre.y - 4, centre.x + 20, centre.y + 2), FALSE, nullptr);
    }
    return DARAGlobals().m_clrBarHighlight;
}

void CDARAVisualManager2003::OnFillPopupWindowCaptionButton(CDC* pDC, CRect rect,
                                                            const CDARAPopupWindowButtonInfo* pButton)
{
    // A null button counts as neither hot nor pushed and therefore goes to the XP drawing.
    const BOOL hot = pButton && pButton->IsHighlighted();
    const BOOL pushed = pButton && pButton->IsPushed();
    if (IsClassic() || !(hot || pushed)) {
        // In no state the button shows the window's gradient, as in the XP look.
        CDARAVisualManagerXP::OnFillPopupWindowCaptionButton(pDC, rect, pButton);
        return;
    }
    // The pressed colour needs both states. A button that is pushed but no longer under the mouse,
    // or just hot, takes the menu highlight.
    COLORREF fill = hot && pushed ? m_clrHighlightDnGradientLight : m_clrHighlightMenuItem;
    // -1 marks a colour that is not set and must not reach FillSolidRect, so the general colour
    // for the same state replaces it.
    if (fill == (COLORREF)-1)
        fill = hot && pushed ? m_clrHighlightDn : m_clrHighlight;
    pDC->FillSolidRect(&rect, fill);
}

void CDARAVisualManager2003::OnDrawHeaderCtrlBorder(CWnd* pHeader, CDC* pDC, CRect& rect, BOOL bIsPressed,
                                                    BOOL bIsHighlighted)
{
    if (!m_hThemeHeader || !m_pfnDrawThemeBackground) {
        CDARAVisualManagerXP::OnDrawHeaderCtrlBorder(pHeader, pDC, rect, bIsPressed, bIsHighlighted);
        return;
    }
    // Pressed outranks highlighted: a header item that is both gets state 3, one that is just
    // highlighted state 2, and the rest state 1.
    const int state = bIsPressed ? 3 : bIsHighlighted ? 2 : 1;
    m_pfnDrawThemeBackground(m_hThemeHeader, pDC->GetSafeHdc(), 1, state, &rect, nullptr);
}

BOOL CDARAVisualManager2003::OnDrawPushButtonHook(CDC* pDC, CRect rect, CWnd* pButton, int nState)
{
    // The helper's result goes straight back, so the caller learns whether the button was drawn or
    // still needs drawing.
    return DrawPushButton(pDC, rect, pButton, (UINT)nState);
}

BOOL CDARAVisualManager2003::OnDrawComboDropButtonHook(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                                       BOOL bIsHighlighted, int, int, int)
{
    // The three trailing integers of the hook are not used; the helper works from the rectangle
    // and the three state flags, and its result is returned as it is.
    return DrawComboDropButton(pDC, rect, bDisabled, bIsDropped, bIsHighlighted);
}

BOOL CDARAVisualManager2003::OnDrawComboBorderHook(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                                   BOOL bIsHighlighted, int, int, int)
{
    return DrawComboBorder(pDC, rect, bDisabled, bIsDropped, bIsHighlighted);
}
