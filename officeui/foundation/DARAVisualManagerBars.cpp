// The base look's drawing of bars, menus, toolbar buttons, docking
// captions, the status bar, combo and edit borders, the caption bar and the
// tasks pane's frame.
#include "officeui/foundation/DARAVisualManager.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <commctrl.h>

using namespace DARADraw;

// Paints the stock 3D look of bars, menus, buttons and panes straight onto the caller's device
// context, taking most colours and brushes from the shared globals object. Fill methods lay down
// the background, border methods draw over it, and several return or write out the text colour the
// caller should use next. Menu and image variants mostly forward to the general button methods, so
// a change there reaches them too. Where the painter's glass flag is set, some methods draw
// through the pixel painter instead of GDI. A colour of -1 stands for "not set" and selects a
// default.
void CDARAVisualManager::OnFillBarBackground(CDC* pDC, CDARABaseControlBar* pBar, CRect rectClient, CRect rectClip,
                                             BOOL /*bNCArea*/)
{
    CDARAGlobals& g = DARAGlobals();
    // Black is the colour that glass composition shows as transparent, so this test comes before
    // the tests on the bar's type and ignores the clip rectangle.
    if (pBar && pBar->m_bOnGlass) {
        pDC->FillSolidRect(&rectClient, RGB(0, 0, 0));
        return;
    }
    // A bar counts as hosted by a rebar when either it or its direct parent is a rebar window; the
    // rebar then decides how the pane is filled.
    if (pBar && (IsRebarWindow(pBar->GetSafeHwnd()) || IsRebarWindow(::GetParent(pBar->GetSafeHwnd())))) {
        FillRebarPane(pDC, pBar, rectClient);
        return;
    }
    if (auto* pane = DYNAMIC_DOWNCAST(CDARAOutlookBarPane, pBar)) {
        pane->FillBackground(pDC, rectClient);
        return;
    }
    if (auto* caption = DYNAMIC_DOWNCAST(CDARACaptionBar, pBar)) {
        if (caption->m_bIsMessageBarMode) {
            pDC->FillRect(&rectClip, &g.m_brBarFace);
        } else {
            // Without a colour of its own the caption bar takes the bar shadow colour, which is
            // darker than the face used in message bar mode. GetCaptionBarTextColor makes the same
            // distinction, so the two must change together.
            const COLORREF clr = caption->m_clrBarBackground == (COLORREF)-1 ? g.m_clrBarShadow
                                                                              : caption->m_clrBarBackground;
            CBrush brush(clr);
            pDC->FillRect(&rectClip, &brush);
        }
        return;
    }
    // A popup menu that is not in palette mode falls through to the common fill below.
    if (auto* menuBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, pBar)) {
        if (menuBar->m_bPaletteMode) {
            pDC->FillRect(&rectClip, &g.m_brWindow);
            return;
        }
    }
    // An empty clip rectangle means the whole client area is painted, not nothing. The caption and
    // palette branches above do not make this substitution.
    CBrush* brush = UsesButtonColors(pBar) ? &g.m_brFace : &g.m_brBarFace;
    pDC->FillRect(rectClip.IsRectEmpty() ? &rectClient : &rectClip, brush);
}

// Lets a child window show its parent bar's background as if it were transparent. It returns FALSE
// when the parent is not a bar known to MFC, or is a dialog bar painting its own background, and
// the caller must then fill for itself. On success the clip region is left cleared, not put back
// to what it was, so a caller needing its own clip must select it again.
BOOL CDARAVisualManager::OnFillParentBarBackground(CWnd* pWnd, CDC* pDC, LPRECT rectClip)
{
    if (!pWnd || !pWnd->GetSafeHwnd())
        return FALSE;
    auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, CWnd::FromHandlePermanent(::GetParent(pWnd->GetSafeHwnd())));
    if (!bar)
        return FALSE;
    if (auto* dialogBar = DYNAMIC_DOWNCAST(CDARADialogBar, bar))
        if (dialogBar->m_bOwnBackground)
            return FALSE;
    if (rectClip) {
        CRgn rgn;
        rgn.CreateRectRgnIndirect(rectClip);
        // The DC keeps its own copy of the region, so the local one may be destroyed at the end of
        // this block. Clip regions are in device units and are not moved by the viewport shift
        // below.
        pDC->SelectClipRgn(&rgn);
    }
    // Finds where the child's top left corner lies in the bar. For a child at (10, 4) the viewport
    // moves by (-10, -4), so the bar's point (10, 4) lands on the child's (0, 0) and a pattern or
    // gradient lines up with the bar around it.
    POINT origin = {0, 0};
    ::MapWindowPoints(pWnd->GetSafeHwnd(), bar->GetSafeHwnd(), &origin, 1);
    const CPoint old = pDC->OffsetViewportOrg(-origin.x, -origin.y);
    CRect client;
    bar->GetClientRect(&client);
    // The bar's full client rectangle is passed, not the child's part of it, so that a fill
    // depending on the bar's size comes out the same as when the bar paints itself.
    OnFillBarBackground(pDC, bar, client, client, FALSE);
    pDC->SetViewportOrg(old.x, old.y);
    ::SelectClipRgn(pDC->GetSafeHdc(), nullptr);
    return TRUE;
}

// Draws the bar's edge and then narrows rect, which is passed by reference, so the caller goes on
// with the inside. Floating bars and bars without a border style leave rect as it was.
void CDARAVisualManager::OnDrawBarBorder(CDC* pDC, CDARABaseControlBar* pBar, CRect& rect)
{
    if (!pBar || pBar->IsFloatingInMiniFrame())
        return;
    const DWORD style = pBar->GetBarStyle();
    if (!(style & CBRS_BORDER_ANY))
        return;
    BarColors colors(pBar);
    COLORREF light = colors.light, dark = colors.dark;
    if (pBar->m_bOnGlass)
        light = dark = RGB(0, 0, 0);
    // FillSolidRect leaves its colour behind as the DC's background colour, so the old one is
    // saved here and restored at the end.
    const COLORREF oldBk = pDC->GetBkColor();
    // The edges are drawn from this copy because rect itself is shrunk before returning.
    const CRect r = rect;
    const int w = r.Width(), h = r.Height();
    // In bar-local coordinates with the origin at the rectangle's corner.
    pDC->FillSolidRect(r.left, r.top, 1, h - 1, light);
    pDC->FillSolidRect(r.left, r.top, w - 1, 1, light);
    // A negative width fills leftwards from r.right, giving the last column inside the rectangle.
    // It runs the full height, so the bottom right corner is dark, while the light lines stop one
    // pixel short.
    pDC->FillSolidRect(r.right, r.top, -1, h, dark);
    pDC->FillSolidRect(r.left, r.bottom, w - 1, -1, dark);
    // Replaces the light top edge by a dark row with a light one under it. It must follow the edge
    // drawing above, since it overwrites those pixels.
    if (pBar->GetSecondBorderQuery() == 0) {
        pDC->FillSolidRect(r.left, r.top, w, 1, dark);
        pDC->FillSolidRect(r.left, r.top + 1, w, 1, light);
    }
    ShrinkByBorders(rect, style);
    pDC->SetBkColor(oldBk);
}

// Two nested one-pixel frames make the raised edge, so menu content has to start at least two
// pixels in. The rectangle is a copy and the caller's stays unchanged.
void CDARAVisualManager::OnDrawMenuBorder(CDC* pDC, CWnd* /*pMenu*/, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->Draw3dRect(&rect, g.m_clrBarLight, g.m_clrBarDarkShadow);
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
}

BOOL CDARAVisualManager::OnDrawMenuShadow(CDC* pDC, const CRect& rectClient, const CRect& /*rectExclude*/,
                                          int nDepth, int iMinBrightness, int iMaxBrightness,
                                          CBitmap* pBmpSaveBottom, CBitmap* pBmpSaveRight, BOOL bRTL)
{
    CDARADCPainter painter(*pDC);
    return painter.DrawDropShadow(rectClient, nDepth, iMinBrightness, iMaxBrightness, pBmpSaveBottom, pBmpSaveRight,
                                  (COLORREF)-1, !bRTL);
}

// Draws one raised strip in the plain look and two otherwise; n is both the last loop index and
// the adjustment to the position. Each strip is three pixels thick and the second starts four
// pixels on, leaving a gap of one.
void CDARAVisualManager::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CDARABaseControlBar* pBar)
{
    BarColors colors(pBar);
    const int n = m_bPlainLook ? 0 : 1;
    CRect r = rectGripper;
    if (bHorz) {
        r.DeflateRect(0, 3 - n);
        // For a gripper from 0 to 10 across, the plain look gives one strip at 4 to 7; otherwise n
        // is 1 and the strips lie at 3 to 6 and 7 to 10.
        r.left = (r.left + r.right) / 2 - n - 1;
        r.right = r.left + 3;
        for (int i = 0; i <= n; ++i) {
            pDC->Draw3dRect(&r, colors.light, colors.dark);
            // Draw3dRect gives the bottom left corner the dark colour with its bottom line.
            // Repainting it light makes the light edge run the full length of the strip.
            if (n == 1)
                pDC->SetPixel(r.left, r.bottom - 1, colors.light);
            r.OffsetRect(4, 0);
        }
    } else {
        r.top += n;
        r.DeflateRect(3 - n, 0);
        r.top = (r.top + r.bottom) / 2 - n - 1;
        r.bottom = r.top + 3;
        for (int i = 0; i <= n; ++i) {
            pDC->Draw3dRect(&r, colors.light, colors.dark);
            // The same correction for strips lying flat, where the corner in question is the top
            // right one.
            if (n == 1)
                pDC->SetPixel(r.right - 1, r.top, colors.light);
            r.OffsetRect(0, 4);
        }
    }
}

// bIsHoriz describes the bar, not the line: a horizontal bar gets an upright separator. The line
// is two pixels wide about the middle, so a rectangle from 0 to 6 gives 2 to 4.
void CDARAVisualManager::OnDrawSeparator(CDC* pDC, CDARABaseControlBar* pBar, CRect rect, BOOL bIsHoriz)
{
    BarColors colors(pBar);
    CRect line = rect;
    if (bIsHoriz) {
        line.left = (rect.left + rect.right) / 2 - 1;
        line.right = line.left + 2;
    } else {
        line.top = (rect.top + rect.bottom) / 2 - 1;
        line.bottom = line.top + 2;
    }
    // On glass a single dark line replaces the dark and light pair.
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        CDARADCPainter painter(*pDC);
        if (bIsHoriz)
            painter.DrawPixelLine(line.left, line.top, line.left, line.bottom - 1, colors.dark);
        else
            painter.DrawPixelLine(line.left, line.top, line.right - 1, line.top, colors.dark);
        return;
    }
    pDC->Draw3dRect(&line, colors.dark, colors.light);
}

// Fills the label and etches a line into its last two rows, then returns the colour for the text,
// which the caller draws.
COLORREF CDARAVisualManager::OnDrawMenuLabel(CDC* pDC, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brFace);
    CRect line(rect.left, rect.bottom - 2, rect.right, rect.bottom);
    pDC->Draw3dRect(&line, g.m_clrShadow, g.m_clrHighlight);
    return g.m_clrButtonText;
}

// The fill and the returned text colour come from the same active or inactive pair of caption
// colours, which keeps the title readable on it.
COLORREF CDARAVisualManager::OnFillDockingBarCaption(CDC* pDC, CDARABaseControlBar*, BOOL bActive, CRect rectCaption,
                                                     CRect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillSolidRect(&rectCaption, bActive ? g.m_clrActiveCaption : g.m_clrInactiveCaption);
    return bActive ? g.m_clrCaptionText : g.m_clrInactiveCaptionText;
}

// Draws the glyph first and the border around it afterwards. A disabled button gets a gray glyph
// and no border at all. An image ID of -1 asks the button for its own icon.
void CDARAVisualManager::OnDrawCaptionButton(CDC* pDC, CDARACaptionButton* pButton, BOOL bActive, BOOL bHorz,
                                             BOOL bMaximized, BOOL bDisabled, int nImageID)
{
    if (!pButton)
        return;
    CDARAGlobals& g = DARAGlobals();
    CRect rect = pButton->m_rect;
    const int glyph = nImageID == -1 ? pButton->GetIconID(bHorz, bMaximized) : nImageID;
    // A press shows as sunken only while the button is also highlighted or focused; the flag
    // m_bPushed alone does not move the glyph.
    const BOOL pushed = pButton->m_bPushed && (pButton->m_bHighlighted || pButton->m_bFocused);
    CRect glyphRect = rect;
    if (pushed)
        glyphRect.OffsetRect(1, 1);
    int state;
    if (bDisabled)
        state = CDARAMenuGlyphs::kGray;
    else if (pButton->m_clrForeground != (COLORREF)-1) {
        // A custom foreground is not used as such, but picks the nearer of two glyph sets. White
        // needs all three channels at 193 or more: (200, 200, 200) gives white, while (255, 255,
        // 0) gives the normal glyph because its blue is 0.
        const COLORREF c = pButton->m_clrForeground;
        state = (GetRValue(c) >= 193 && GetGValue(c) >= 193 && GetBValue(c) >= 193) ? CDARAMenuGlyphs::kWhite
                                                                                    : CDARAMenuGlyphs::kNormal;
    } else {
        state = bActive ? CDARAMenuGlyphs::kWhite : CDARAMenuGlyphs::kNormal;
    }
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyph, glyphRect, state, CSize(0, 0));
    if (bDisabled)
        return;
    if (pushed) {
        pDC->Draw3dRect(&rect, g.m_clrBarDarkShadow, g.m_clrBarLight);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(&rect, g.m_clrBarDarkShadow, g.m_clrBarHighlight);
        return;
    }
    // The standard look draws a double raised border at all times. The plain look draws a single
    // one, and only while the button is highlighted, pushed or focused.
    if (!m_bPlainLook) {
        pDC->Draw3dRect(&rect, g.m_clrBarLight, g.m_clrBarDarkShadow);
        rect.DeflateRect(1, 1);
    } else if (!(pButton->m_bHighlighted || pButton->m_bPushed || pButton->m_bFocused)) {
        return;
    }
    pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
}

// Maps the system command to a standard caption button drawn by Windows. Any command other than
// the three listed draws nothing.
void CDARAVisualManager::OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT uiSystemCommand, UINT nStyle,
                                                BOOL /*bHighlight*/)
{
    UINT state;
    switch (uiSystemCommand) {
    case SC_MINIMIZE: state = DFCS_CAPTIONMIN; break;
    case SC_CLOSE: state = DFCS_CAPTIONCLOSE; break;
    case SC_RESTORE: state = DFCS_CAPTIONRESTORE; break;
    default: return;
    }
    if (nStyle & 0x20000)
        state |= DFCS_PUSHED;
    if (nStyle & 0x40000)
        state |= DFCS_INACTIVE;
    pDC->DrawFrameControl(&rect, DFC_CAPTION, state);
}

// Popped-out panes look raised and the rest sunken; the no-borders style wins over both.
void CDARAVisualManager::OnDrawStatusBarPaneBorder(CDC* pDC, CWnd*, CRect rectPane, UINT, UINT nStyle)
{
    CDARAGlobals& g = DARAGlobals();
    if (nStyle & SBPS_NOBORDERS)
        return;
    if (nStyle & SBPS_POPOUT)
        pDC->Draw3dRect(&rectPane, g.m_clrBarHighlight, g.m_clrBarShadow);
    else
        pDC->Draw3dRect(&rectPane, g.m_clrBarShadow, g.m_clrBarHighlight);
}

// The disabled state outranks the pane's own colour, so a coloured pane still turns gray when
// disabled.
COLORREF CDARAVisualManager::GetStatusBarPaneTextColor(CWnd*, CDARAStatusBarPaneInfo* pPane)
{
    CDARAGlobals& g = DARAGlobals();
    if (!pPane)
        return g.m_clrButtonText;
    if (pPane->nStyle & DARA_SBPS_DISABLED)
        return g.m_clrGrayText;
    return pPane->clrText == (COLORREF)-1 ? g.m_clrButtonText : pPane->clrText;
}

void CDARAVisualManager::OnDrawStatusBarProgress(CDC* pDC, CWnd*, CRect rectProgress, int nProgressTotal,
                                                 int nProgressCurr, COLORREF clrBar, COLORREF clrProgressBarDest,
                                                 COLORREF clrProgressText, BOOL bProgressText)
{
    // The total is the divisor of the progress, so zero must leave before the width and the
    // percentage are worked out.
    if (nProgressTotal == 0)
        return;
    CDARAGlobals& g = DARAGlobals();
    CRect done = rectProgress;
    done.right = ProgressDoneRight(rectProgress.left, rectProgress.Width(), nProgressCurr, nProgressTotal);
    if (clrProgressBarDest == (COLORREF)-1) {
        CBrush brush(clrBar);
        pDC->FillRect(&done, &brush);
    } else {
        CDARADCPainter(*pDC).FillLinearGradient(done, clrBar, clrProgressBarDest, FALSE);
    }
    if (!bProgressText)
        return;
    CString text;
    text.Format(L"%d%%", ProgressPercent(nProgressCurr, nProgressTotal));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldText = pDC->SetTextColor(g.m_clrBarText);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    // The text is drawn twice in the same place: first whole in the bar's text colour, then
    // clipped to the finished part in the selection or caller's colour. A digit crossed by the
    // progress edge is therefore split between two colours. Both passes need the same rectangle
    // and format or they would not coincide.
    pDC->DrawText(text, &rectProgress, format);
    CRgn rgn;
    rgn.CreateRectRgnIndirect(&done);
    // The region is read in device units although done is in logical ones, so the two agree when
    // the DC has no shifted origin or scaling.
    pDC->SelectClipRgn(&rgn);
    pDC->SetTextColor(clrProgressText == (COLORREF)-1 ? g.m_clrSelectionText : clrProgressText);
    pDC->DrawText(text, &rectProgress, format);
    ::SelectClipRgn(pDC->GetSafeHdc(), nullptr);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
}

void CDARAVisualManager::OnDrawStatusBarSizeBox(CDC* pDC, CWnd*, CRect rectSizeBox)
{
    CDARAGlobals& g = DARAGlobals();
    CFont* oldFont = pDC->SelectObject(&g.m_fontMarlett);
    // With right and bottom alignment the point given to ExtTextOut is the corner of the size box,
    // so the grip sits in that corner whatever the font's size. In Marlett the letter o is the
    // size grip.
    const UINT oldAlign = pDC->SetTextAlign(TA_RIGHT | TA_BOTTOM);
    const COLORREF oldColor = pDC->SetTextColor(g.m_clrBarShadow);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->ExtTextOut(rectSizeBox.right, rectSizeBox.bottom, ETO_CLIPPED, &rectSizeBox, L"o", 1, nullptr);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
    pDC->SetTextAlign(oldAlign);
    pDC->SelectObject(oldFont);
}

// The rectangle is moved by (1, 1) while the list is dropped, and the glyph is centred in the
// moved rectangle, so arrow and border shift together.
void CDARAVisualManager::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                               BOOL bIsHighlighted, CObject*)
{
    CDARAGlobals& g = DARAGlobals();
    const COLORREF oldText = pDC->GetTextColor();
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        CDARADCPainter painter(*pDC);
        painter.DrawPixelRect(rect, g.m_clrBarFace, g.m_clrBarHighlight);
        if (bIsDropped) {
            rect.OffsetRect(1, 1);
            painter.DrawPixelRect(rect, (COLORREF)-1, g.m_clrBarShadow);
        } else if (bIsHighlighted) {
            painter.DrawPixelRect(rect, (COLORREF)-1, g.m_clrBarShadow);
        }
    } else {
        // The background is filled before any shift, so a dropped button's border reaches one
        // pixel past the filled area at the right and bottom.
        pDC->FillRect(&rect, &g.m_brBarFace);
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarHighlight);
        if (bIsDropped) {
            rect.OffsetRect(1, 1);
            pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
        } else if (bIsHighlighted) {
            pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
        }
    }
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 0, rect, bDisabled ? CDARAMenuGlyphs::kGray : CDARAMenuGlyphs::kNormal,
                                      CSize(0, 0));
    pDC->SetTextColor(oldText);
}

// An idle combo box gets no border. Flat frames use one colour on all four sides, the others a
// sunken pair.
void CDARAVisualManager::OnDrawComboBorder(CDC* pDC, CRect rect, BOOL, BOOL bIsDropped, BOOL bIsHighlighted,
                                           CObject*)
{
    if (!bIsDropped && !bIsHighlighted)
        return;
    CDARAGlobals& g = DARAGlobals();
    // Flat frames stand one pixel in, on glass as well.
    if (m_bFlatFrames)
        rect.DeflateRect(1, 1);
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        CDARADCPainter(*pDC).DrawPixelRect(rect, (COLORREF)-1, g.m_clrBarDarkShadow);
        return;
    }
    if (m_bFlatFrames) {
        pDC->Draw3dRect(&rect, g.m_clrBarDarkShadow, g.m_clrBarDarkShadow);
    } else {
        pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
    }
}

void CDARAVisualManager::OnDrawEditBorder(CDC* pDC, CRect rect, BOOL, BOOL bIsHighlighted, CObject*)
{
    if (bIsHighlighted)
        pDC->DrawEdge(&rect, EDGE_SUNKEN, BF_RECT);
}

void CDARAVisualManager::OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brBarFace);
    // Leaves a margin of bar face, two pixels at the sides and one above and below, around the
    // caption colour.
    rect.DeflateRect(2, 1);
    pDC->FillSolidRect(&rect, bIsActive ? g.m_clrActiveCaption : g.m_clrInactiveCaption);
}

void CDARAVisualManager::OnDrawMenuResizeBar(CDC* pDC, CRect rect, int /*nResizeFlags*/)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brBarFace);
}

void CDARAVisualManager::OnFillMenuCaptionStrip(CDC* pDC, CRect rect, BOOL)
{
    pDC->FillSolidRect(&rect, DARAGlobals().m_clrInactiveCaption);
}

void CDARAVisualManager::OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL bIsScrollDown, BOOL bIsHighlited, BOOL,
                                                BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    CRect fill = rect;
    // The background starts two pixels above the button, while the glyph and highlight border keep
    // to the button itself.
    fill.top -= 2;
    pDC->FillRect(&fill, &g.m_brBarFace);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, bIsScrollDown ? 0 : 7, rect, 0, CSize(0, 0));
    if (bIsHighlited)
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
}

// Fills the background of checked and indeterminate buttons with a dither pattern. The tests run
// from special cases to the general one, and a button must pass them all to be dithered.
void CDARAVisualManager::OnFillCheckedButton(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
{
    if (!pButton)
        return;
    // The show-all button is handled first and leaves either way, so it is never dithered, even
    // when checked.
    if (pButton->IsKindOf(RUNTIME_CLASS(CDARAShowAllButton))) {
        if (state == kStateHighlighted)
            CDARADCPainter(*pDC).HighlightArea(rect, -1, (COLORREF)-1, 0, (COLORREF)-1);
        return;
    }
    // Unless dithering is turned on for all checked buttons, it is limited to menu buttons whose
    // parent is a popup menu bar.
    if (!m_bDitherAllChecked) {
        auto* menuButton = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, pButton);
        if (!menuButton || !DYNAMIC_DOWNCAST(CDARAPopupMenuBar, menuButton->GetParentWnd()))
            return;
    }
    // A highlighted button is left undithered, as are Outlook buttons and any button while
    // toolbars are being customized.
    if (pButton->IsKindOf(RUNTIME_CLASS(CDARAOutlookButton)) || CDARAToolBar::s_bCustomizing ||
        state == kStateHighlighted)
        return;
    if (!(pButton->m_nStyle & (DARA_TBBS_CHECKED | DARA_TBBS_INDETERMINATE)))
        return;
    // The pattern stays inside the toolbar's button margins, which leaves room for the border.
    rect.DeflateRect(CDARAToolBar::s_nButtonMarginHorz, CDARAToolBar::s_nButtonMarginVert);
    CDARAImageStrip::FillDitheredRect(pDC, rect);
}

void CDARAVisualManager::OnDrawButtonSeparator(CDC*, CDARAToolbarButton*, CRect, int, BOOL)
{
    // The 3D border around the whole button is separation enough.
}

// Pressed buttons look sunken and highlighted ones raised, by swapping the same two colours; other
// states get no border. Outlook buttons take a darker shadow. The menu button and menu image
// borders also come through here.
void CDARAVisualManager::OnDrawButtonBorder(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
{
    if (state != kStatePressed && state != kStateHighlighted)
        return;
    CDARAGlobals& g = DARAGlobals();
    const COLORREF shadow =
        (pButton && pButton->IsKindOf(RUNTIME_CLASS(CDARAOutlookButton))) ? g.m_clrBarDarkShadow : g.m_clrBarShadow;
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        CDARADCPainter(*pDC).DrawPixelRect(rect, (COLORREF)-1, shadow);
        return;
    }
    if (state == kStatePressed)
        pDC->Draw3dRect(&rect, shadow, g.m_clrBarHighlight);
    else
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, shadow);
}

void CDARAVisualManager::OnDrawMenuButtonBorder(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect, int state,
                                                int)
{
    // With flat frames a button whose menu is open gets no border of its own.
    if (m_bFlatFrames && pButton && pButton->IsDroppedDown())
        return;
    OnDrawButtonBorder(pDC, pButton, rect, state);
}

// Fills with the selection brush; GetHighlightedMenuItemTextColor supplies the matching text
// colour.
void CDARAVisualManager::OnHighlightMenuItem(CDC* pDC, CDARAToolbarMenuButton*, CRect rect, COLORREF&)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brSelection);
}

COLORREF CDARAVisualManager::GetHighlightedMenuItemTextColor(CDARAToolbarMenuButton* pButton)
{
    CDARAGlobals& g = DARAGlobals();
    return (pButton && (pButton->m_nStyle & DARA_TBBS_DISABLED)) ? g.m_clrGrayText : g.m_clrSelectionText;
}

COLORREF CDARAVisualManager::GetMenuItemTextColor(CDARAToolbarMenuButton*, BOOL bHighlighted, BOOL bDisabled)
{
    CDARAGlobals& g = DARAGlobals();
    // A disabled item under the highlight uses the face colour instead of gray, whereas
    // GetHighlightedMenuItemTextColor answers gray for a disabled button.
    if (bHighlighted)
        return bDisabled ? g.m_clrFace : g.m_clrSelectionText;
    return bDisabled ? g.m_clrGrayText : g.m_clrWindowText;
}

void CDARAVisualManager::OnHighlightRareMenuItems(CDC* pDC, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    CDARADCPainter(*pDC).HighlightArea(rect, -1, (COLORREF)-1, 0, (COLORREF)-1);
    pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
}

void CDARAVisualManager::OnFillMenuImageChecked(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
{
    OnFillCheckedButton(pDC, pButton, rect, state);
}

void CDARAVisualManager::OnDrawMenuImageBorder(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
{
    OnDrawButtonBorder(pDC, pButton, rect, state);
}

void CDARAVisualManager::OnDrawMenuCheck(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect, BOOL,
                                         BOOL bIsRadio)
{
    const bool disabled = pButton && (pButton->m_nStyle & DARA_TBBS_DISABLED);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, bIsRadio ? 12 : 2, rect,
                                      disabled ? CDARAMenuGlyphs::kGray : CDARAMenuGlyphs::kNormal, CSize(0, 0));
}

void CDARAVisualManager::OnDrawMenuImageSeparator(CDC* pDC, CDARAToolbarMenuButton*, int x, int yTop, int,
                                                  int yBottom, BOOL bShort, int)
{
    CDARAGlobals& g = DARAGlobals();
    const int inset = bShort ? 1 : 4;
    // The line is two pixels wide and straddles x: for x = 20 it covers 19 to 21, dark on the left
    // and light on the right.
    CRect line(x - 1, yTop + inset, x + 1, yBottom - inset);
    pDC->Draw3dRect(&line, g.m_clrBarShadow, g.m_clrBarHighlight);
}

// Disabled outranks highlighted. A null button gets the plain bar text colour.
COLORREF CDARAVisualManager::GetToolbarButtonTextColor(CDARAToolbarButton* pButton, int state)
{
    CDARAGlobals& g = DARAGlobals();
    if (!pButton)
        return g.m_clrBarText;
    // During customization the command's enabled state does not count; a button looks disabled
    // when it cannot be edited.
    const BOOL disabled = CDARAToolBar::s_bCustomizing ? !pButton->IsEditable()
                                                          : (pButton->m_nStyle & DARA_TBBS_DISABLED) != 0;
    if (pButton->IsKindOf(RUNTIME_CLASS(CDARAOutlookButton))) {
        // Outlook buttons normally use the window colour as text, but in high contrast themes they
        // switch to the ordinary window text and gray text colours.
        if (g.m_bIsBlackHighContrast || g.m_bIsWhiteHighContrast)
            return disabled ? g.m_clrGrayText : g.m_clrWindowText;
        return disabled ? g.m_clrFace : g.m_clrWindow;
    }
    if (disabled)
        return g.m_clrGrayText;
    return state == kStateHighlighted ? CDARAToolBar::GetHotTextColor() : g.m_clrBarText;
}

// Checked and indeterminate buttons keep their image flat; a null button counts as raised.
BOOL CDARAVisualManager::IsButtonImageRaised(CDARAToolbarButton* pButton, int)
{
    return !(pButton && (pButton->m_nStyle & (DARA_TBBS_CHECKED | DARA_TBBS_INDETERMINATE)));
}

COLORREF CDARAVisualManager::GetToolbarFadeColor()
{
    return DARAGlobals().m_clrBarFace;
}

COLORREF CDARAVisualManager::GetToolbarDisabledTextColor()
{
    return DARAGlobals().m_clrGrayText;
}

// Forwards to the version without a window, so both give the same colour and the window has no
// influence here.
COLORREF CDARAVisualManager::GetToolbarDisabledTextColor(CWnd*)
{
    return GetToolbarDisabledTextColor();
}

COLORREF CDARAVisualManager::GetCaptionBarTextColor(CDARACaptionBar* pBar)
{
    return (pBar && pBar->m_bIsMessageBarMode) ? ::GetSysColor(COLOR_INFOTEXT) : DARAGlobals().m_clrWindow;
}

void CDARAVisualManager::OnDrawCaptionBarInfoArea(CDC* pDC, CDARACaptionBar*, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    ::FillRect(pDC->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_INFOBK));
    pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
}

void CDARAVisualManager::OnFillCaptionBar(CDC* pDC, CDARACaptionBar*, CRect rect, COLORREF clr, BOOL bFlat)
{
    CDARAGlobals& g = DARAGlobals();
    if (clr == (COLORREF)-1) {
        pDC->FillRect(&rect, &g.m_brBarFace);
    } else {
        CBrush brush(clr);
        pDC->FillRect(&rect, &brush);
    }
    if (!bFlat)
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
}

// Paints and gives a text colour only in message bar mode. The returned -1 tells the caller that
// nothing was filled and no colour chosen.
COLORREF CDARAVisualManager::OnFillCaptionBarButton(CDC* pDC, CDARACaptionBar* pBar, CRect rect, BOOL, BOOL,
                                                    BOOL bIsDisabled, BOOL, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    if (!pBar || !pBar->m_bIsMessageBarMode)
        return (COLORREF)-1;
    pDC->FillRect(&rect, &g.m_brBarFace);
    return bIsDisabled ? g.m_clrGrayText : g.m_clrBarText;
}

// In message bar mode a button keeps its raised border when idle; elsewhere it needs to be pressed
// or highlighted to get one.
void CDARAVisualManager::OnDrawCaptionBarButtonBorder(CDC* pDC, CDARACaptionBar* pBar, CRect rect, BOOL bIsPressed,
                                                      BOOL bIsHighlighted, BOOL, BOOL, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    if (bIsPressed)
        pDC->Draw3dRect(&rect, g.m_clrBarDarkShadow, g.m_clrBarHighlight);
    else if (bIsHighlighted || (pBar && pBar->m_bIsMessageBarMode))
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarDarkShadow);
}

// Both pointers are optional, so a caller can ask for the fill, the text colour or both.
void CDARAVisualManager::OnFillTasksPaneBackground(CDC* pDC, CRect* pRect, int, int, COLORREF* pClrText)
{
    CDARAGlobals& g = DARAGlobals();
    if (pRect)
        pDC->FillRect(pRect, &g.m_brBarFace);
    if (pClrText)
        *pClrText = g.m_clrBarText;
}

// Draws the frame and shrinks the caller's rectangle to the inside. With both flags set it is
// sunken, with exactly one a double raised frame, and with neither a single raised line.
void CDARAVisualManager::OnDrawTasksPaneFrame(CDC* pDC, CRect* pRect, BOOL bFirst, BOOL bSecond)
{
    if (!pRect)
        return;
    CDARAGlobals& g = DARAGlobals();
    CRect& r = *pRect;
    // The shrinkage depends on the branch: a rectangle of (0, 0, 100, 50) becomes (2, 2, 98, 48)
    // for the double frames and (1, 1, 99, 49) for the single one. Layout that follows must use
    // the updated rectangle.
    if (bFirst && bSecond) {
        pDC->Draw3dRect(&r, g.m_clrBarDarkShadow, g.m_clrBarFace);
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, g.m_clrBarShadow, g.m_clrBarHighlight);
        r.DeflateRect(1, 1);
    } else if (!bFirst && !bSecond) {
        pDC->Draw3dRect(&r, g.m_clrBarHighlight, g.m_clrBarShadow);
        r.DeflateRect(1, 1);
    } else {
        pDC->Draw3dRect(&r, g.m_clrBarFace, g.m_clrBarDarkShadow);
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, g.m_clrBarHighlight, g.m_clrBarShadow);
        r.DeflateRect(1, 1);
    }
}

void CDARAVisualManager::OnDrawTasksPaneToolBar(CDC* pDC, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brBarFace);
    pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
}

// The header is filled with the shadow colour, so the text colour handed back is the light
// highlight and not the bar text colour used for the pane's background.
void CDARAVisualManager::OnFillTasksPaneHeader(CDC* pDC, CRect rect, COLORREF* pClrText)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillSolidRect(&rect, g.m_clrBarShadow);
    if (pClrText)
        *pClrText = g.m_clrBarHighlight;
}
