// The base look's drawing of the Outlook bar background, push-button
// borders, the planner, the grid and the Gantt chart.
#include "officeui/foundation/DARAVisualManager.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/planner/DARAGanttChart.h"
#include "officeui/planner/DARAPlannerView.h"

COLORREF DARAGlobals_Selection() { return DARAGlobals().m_clrSelection; }

namespace {

// Marks "no colour given". RGB leaves the top byte zero, so no colour built with it can equal this
// value. It is not the same as (COLORREF)-1, which other code here uses for "unset", so some
// places have to test for both.
const COLORREF kNoColor = 0xFF000000;

bool HighContrast()
{
    CDARAGlobals& g = DARAGlobals();
    return g.m_bIsBlackHighContrast || g.m_bIsWhiteHighContrast;
}

// A shade darker than the face a grid stands on (the bar face or the button
// face); with a palette the matching shadow, as a scaled colour would be
// dithered.
COLORREF GridFaceShade(bool barFace)
{
    CDARAGlobals& g = DARAGlobals();
    if (g.m_nBitsPerPixel > 8)
        return CDARADCPainter::ScaleColor(barFace ? g.m_clrBarFace : g.m_clrFace, 94);
    return barFace ? g.m_clrBarShadow : g.m_clrShadow;
}

}  // namespace

void CDARAVisualManager::OnFillOutlookBarBackground(CDC* pDC, CRect rect, CWnd* pBar, BOOL bFlatMode)
{
    // Flat mode, a missing window or a bar without a parent gets the plain button face, limited to
    // rect.
    if (bFlatMode || !pBar || !pBar->GetSafeHwnd() || !pBar->GetParent()) {
        pDC->FillRect(&rect, &DARAGlobals().m_brFace);
        return;
    }
    CRect parent;
    pBar->GetParent()->GetClientRect(&parent);
    // Expresses the parent's client area in the bar's own coordinates, so the background is laid
    // out over the whole parent and the bar shows its part of it. For a bar at (10, 20) in a 300
    // by 200 parent the area becomes (-10, -20, 290, 180). The rect argument plays no part on this
    // path.
    pBar->GetParent()->MapWindowPoints(pBar, &parent);
    OnFillOutlookBarArea(pDC, parent);
}

// Builds the edge from two nested one-pixel frames. The pushed case puts the dark colours at the
// top and left, which makes the button look sunken; the other case swaps them to look raised.
void CDARAVisualManager::OnDrawPushButtonBorder(CDC* pDC, CRect rect, CWnd*, BOOL bPushedHighlighted)
{
    CDARAGlobals& g = DARAGlobals();
    if (bPushedHighlighted) {
        pDC->Draw3dRect(&rect, g.m_clrBarDarkShadow, g.m_clrBarLight);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
    } else {
        pDC->Draw3dRect(&rect, g.m_clrBarLight, g.m_clrBarDarkShadow);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
    }
}

// ---- planner ----

COLORREF CDARAVisualManager::OnFillPlannerCaption(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bIsToday,
                                                  BOOL bIsSelected, BOOL bNoBorder, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    COLORREF text = g.m_clrButtonText;
    // In a month view an ordinary day's caption is left unpainted, so whatever the caller has
    // already drawn there stays visible. Only today and selected days go on to the fills below.
    if (pView && pView->IsKindOf(RUNTIME_CLASS(CDARAPlannerViewMonth)) && !bIsToday && !bIsSelected)
        return text;
    rect.DeflateRect(1, 1);
    COLORREF line;
    // Today wins over selection: a selected today gets the dithered face and button text, not the
    // selection colours.
    if (bIsToday) {
        pDC->FillRect(&rect, &g.m_brFace);
        CDARAImageStrip::FillDitheredRect(pDC, rect);
        line = g.m_clrBarShadow;
    } else {
        if (bIsSelected) {
            pDC->FillRect(&rect, &g.m_brSelection);
            text = g.m_clrSelectionText;
        } else {
            pDC->FillRect(&rect, &g.m_brFace);
        }
        // Only captions other than today's can lose their line this way; today's is drawn whatever
        // bNoBorder says.
        if (bNoBorder)
            return text;
        line = g.m_clrShadow;
    }
    CPen pen(PS_SOLID, 1, line);
    CPen* old = pDC->SelectObject(&pen);
    // After the deflation rect.bottom is the last pixel row of the caller's rectangle. A caption
    // of (0, 0, 100, 20) shrinks to (1, 1, 99, 19) and its line runs along y = 19 from x = 1 to
    // 98.
    pDC->MoveTo(rect.left, rect.bottom);
    pDC->LineTo(rect.right, rect.bottom);
    pDC->SelectObject(old);
    return text;
}

void CDARAVisualManager::OnDrawPlannerCaptionText(CDC* pDC, CDARAPlannerView*, CRect rect, const CString& strText,
                                                  COLORREF clrText, int nAlign, BOOL bHighlight)
{
    CDARAGlobals& g = DARAGlobals();
    COLORREF color = clrText;
    if (bHighlight) {
        // Measured with the font now selected in the DC, so the caller must select the caption
        // font first.
        const CSize extent = pDC->GetTextExtent(strText);
        CRect mark = rect;
        mark.DeflateRect(1, 1);
        // The mark is the text width plus 4, cut to the space available. In a rectangle 100 wide,
        // text 40 wide gives a mark of 44 within 1 to 99: it spans 1 to 45 at the left, 28 to 72
        // centred and 55 to 99 at the right.
        const int width = std::min<LONG>(extent.cx + 4, mark.Width());
        if (nAlign == 1)
            mark.left += (mark.Width() - width) / 2;
        else if (nAlign == 2)
            mark.left = mark.right - width;
        mark.right = mark.left + width;
        pDC->FillRect(&mark, &g.m_brSelection);
        color = g.m_clrSelectionText;
    }
    rect.DeflateRect(2, 0);
    const COLORREF old = pDC->SetTextColor(color);
    // Alignment 1 centres and 2 goes right; other values go left, matching the placement of the
    // mark above.
    const UINT align = nAlign == 1 ? DT_CENTER : nAlign == 2 ? DT_RIGHT : DT_LEFT;
    pDC->DrawText(strText, &rect, align | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(old);
}

void CDARAVisualManager::OnFillPlannerStatusBar(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bSelected)
{
    CDARAGlobals& g = DARAGlobals();
    // The brush is made on the first call and kept in the member for later ones. The local bitmap
    // may go out of scope afterwards, since a pattern brush does not need its bitmap once created.
    if (!m_brPlannerPattern.GetSafeHandle()) {
        const WORD pattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        CBitmap bitmap;
        bitmap.CreateBitmap(8, 8, 1, 1, pattern);
        m_brPlannerPattern.CreatePatternBrush(&bitmap);
    }
    COLORREF clr = kNoColor;
    bool isDefault = false;
    // In high contrast the colour stays kNoColor, so the view's own status colour is ignored and
    // the system-based colours below are used.
    if (!HighContrast()) {
        clr = pView ? pView->GetStatusBarColor() : (COLORREF)-1;
        // Either "unset" value, or a missing view, falls back to the planner's default colour. The
        // flag is kept because the solid styles further down treat the default differently from a
        // colour the view chose.
        if (clr == (COLORREF)-1 || clr == kNoColor) {
            clr = m_clrPlannerDefault;
            isDefault = true;
        }
    }
    const int style = pView ? pView->GetStatusBarStyle() : 0;
    if (style == 0 || style == 1) {
        // A monochrome pattern brush takes its two colours from the DC's text and background
        // colours, so both must be set before the fill and restored after it. Selection changes
        // only the background half, from grey to white.
        const COLORREF oldText = pDC->SetTextColor(clr == kNoColor ? g.m_clrWindowText : clr);
        const COLORREF oldBk = pDC->SetBkColor(bSelected ? RGB(255, 255, 255) : RGB(128, 128, 128));
        pDC->FillRect(&rect, &m_brPlannerPattern);
        pDC->SetTextColor(oldText);
        pDC->SetBkColor(oldBk);
        return;
    }
    // The remaining styles use a solid fill. Unselected bars take the button face in each case;
    // the status colour shows only when the bar is selected and the view supplied a colour of its
    // own.
    if (isDefault || clr == kNoColor) {
        pDC->FillRect(&rect, bSelected ? &g.m_brWindow : &g.m_brFace);
    } else if (bSelected) {
        CBrush brush(clr);
        pDC->FillRect(&rect, &brush);
    } else {
        pDC->FillRect(&rect, &g.m_brFace);
    }
}

// The colour references are read as well as written. On entry kNoColor in clrBack1 or clrText asks
// for a choice to be made here, while another value is kept unless the selected look replaces it.
// Both frame colours are overwritten. For example, an unselected day-view appointment with both
// set to kNoColor and flag 1 clear gets window backgrounds, window text, system window frames and
// the result 0.
COLORREF CDARAVisualManager::GetPlannerAppointmentColors(CDARAPlannerView* pView, BOOL bSelected, BOOL bPlain,
                                                         DWORD dwDrawFlags, COLORREF& clrBack1, COLORREF& clrBack2,
                                                         COLORREF& clrFrame1, COLORREF& clrFrame2, COLORREF& clrText)
{
    CDARAGlobals& g = DARAGlobals();
    // Mixed colours need flag 1, more than 8 bits per pixel and no high contrast; otherwise the
    // plain system colours are used.
    const bool colourful = (dwDrawFlags & 1) && g.m_nBitsPerPixel >= 9 && !HighContrast();
    // Flag 4 turns off the selected fill and text even though the appointment is selected.
    const bool selectedLook = bSelected && !(dwDrawFlags & 4);
    const bool dayView = pView && pView->IsKindOf(RUNTIME_CLASS(CDARAPlannerViewDay));
    if (selectedLook) {
        // A plain selected appointment in a day view matches neither branch and keeps the caller's
        // colours.
        if (!dayView) {
            clrBack1 = g.m_clrSelection;
            clrText = g.m_clrSelectionText;
        } else if (!bPlain) {
            clrBack1 = g.m_clrFace;
            clrText = g.m_clrButtonText;
        }
    }
    bool tookDefault = false;
    if (clrBack1 == kNoColor) {
        if (colourful) {
            clrBack1 = pView ? pView->GetStatusBarColor() : kNoColor;
            if (clrBack1 == kNoColor || clrBack1 == (COLORREF)-1) {
                clrBack1 = m_clrPlannerDefault;
                tookDefault = true;
            }
        } else if (dayView || !bPlain) {
            // A plain appointment outside the day view is left at kNoColor, so both backgrounds
            // come back as "none".
            clrBack1 = g.m_clrWindow;
        }
    }
    clrBack2 = clrBack1;
    if (clrText == kNoColor)
        clrText = g.m_clrWindowText;
    clrFrame1 = clrFrame2 = ::GetSysColor(COLOR_WINDOWFRAME);
    // Nothing can be mixed from a missing background, so the frames stay in the system frame
    // colour.
    if (!colourful || clrBack1 == kNoColor)
        return colourful ? kNoColor : 0;
    // Two different backgrounds are given only without the selected look; with it both stay equal.
    // The default colour is paired with pure white, and other colours with a mix of themselves and
    // white.
    if (!selectedLook)
        clrBack2 = tookDefault ? RGB(255, 255, 255) : CDARADCPainter::MixColors(clrBack1, RGB(255, 255, 255), 25);
    clrFrame1 = CDARADCPainter::MixColors(clrBack1, RGB(0, 0, 0), 75);
    // This tests bSelected and not selectedLook, so a selected appointment keeps the system colour
    // in its second frame even when flag 4 removed the selected fill.
    if (!bSelected)
        clrFrame2 = clrFrame1;
    return clrFrame1;
}

// The return value is the text colour. The line colour is optional, and callers that don't need it
// can pass null.
COLORREF CDARAVisualManager::OnFillPlannerHeader(CDC* pDC, CDARAPlannerView*, CRect rect, COLORREF* pClrLine)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brFace);
    if (pClrLine)
        *pClrLine = g.m_clrShadow;
    return g.m_clrButtonText;
}

void CDARAVisualManager::OnFillPlannerTodayCaption(CDC* pDC, CDARAPlannerView*, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brActiveCaption);
    CPen* old = pDC->SelectObject(&g.m_penBarShadow);
    // The rectangle is not deflated here, so bottom - 1 is its last pixel row.
    pDC->MoveTo(rect.left, rect.bottom - 1);
    pDC->LineTo(rect.right, rect.bottom - 1);
    pDC->SelectObject(old);
}

void CDARAVisualManager::OnFillPlannerWeekBar(CDC* pDC, CDARAPlannerView*, CRect rect)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brFace);
}

// Light at the top and left makes the button look raised; OnDrawPlannerHeaderPaneBorder swaps the
// two colours for a sunken edge.
void CDARAVisualManager::OnDrawPlannerHeaderButton(CDC* pDC, CDARAPlannerView*, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brFace);
    pDC->Draw3dRect(&rect, g.m_clrHighlight, g.m_clrShadow);
}

void CDARAVisualManager::OnDrawPlannerHeaderPaneBorder(CDC* pDC, CDARAPlannerView*, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->Draw3dRect(&rect, g.m_clrShadow, g.m_clrHighlight);
}

COLORREF CDARAVisualManager::OnFillPlannerTimeBar(CDC* pDC, CDARAPlannerView*, CRect rect, COLORREF* pClrLine)
{
    CDARAGlobals& g = DARAGlobals();
    CBrush brush(g.m_clrShadow);
    pDC->FillRect(&rect, &brush);
    if (pClrLine)
        *pClrLine = g.m_clrWindow;
    return g.m_clrWindow;
}

void CDARAVisualManager::OnDrawPlannerTimeMarker(CDC* pDC, CDARAPlannerView*, CRect rect)
{
    pDC->FillSolidRect(&rect, RGB(247, 168, 0));
}

void CDARAVisualManager::OnFillPlannerHeaderAllDay(CDC* pDC, CDARAPlannerView*, CRect rect)
{
    pDC->FillSolidRect(&rect, DARAGlobals().m_clrShadow);
}

void CDARAVisualManager::OnFillPlannerTimeCell(CDC* pDC, CDARAPlannerView*, CRect rect, BOOL bWorkTime, int)
{
    // Cells outside working time are not painted, so the background already there has to serve for
    // them.
    if (bWorkTime)
        pDC->FillRect(&rect, &DARAGlobals().m_brWindow);
}

// ---- grid ----

void CDARAVisualManager::OnFillGridBackground(CDC* pDC, CRect rect)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brWindow);
}

void CDARAVisualManager::OnDrawGridExpandBox(CDC* pDC, CRect rect, BOOL bIsOpened, COLORREF colorBox)
{
    OnDrawExpandBox(pDC, rect, bIsOpened, colorBox);
}

void CDARAVisualManager::OnFillGridHeaderBackground(CDARAGridCtrl*, CDC* pDC, CRect rect)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brFace);
}

BOOL CDARAVisualManager::OnDrawGridHeaderItemBorder(CDARAGridCtrl*, CDC* pDC, CRect rect, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->Draw3dRect(&rect, g.m_clrHighlight, g.m_clrDarkShadow);
    return TRUE;
}

void CDARAVisualManager::OnFillGridRowHeaderBackground(CDARAGridCtrl*, CDC* pDC, CRect rect)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brFace);
}

BOOL CDARAVisualManager::OnDrawGridRowHeaderItemBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed)
{
    // Row headers share the column header border, so a change there shows in both. The "&& TRUE"
    // reduces the answer to exactly TRUE or FALSE.
    return OnDrawGridHeaderItemBorder(pCtrl, pDC, rect, bPressed) && TRUE;
}

void CDARAVisualManager::OnFillGridSelectAllArea(CDARAGridCtrl*, CDC* pDC, CRect rect, BOOL)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brFace);
}

BOOL CDARAVisualManager::OnDrawGridSelectAllAreaBorder(CDARAGridCtrl*, CDC* pDC, CRect rect, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->Draw3dRect(&rect, g.m_clrHighlight, g.m_clrDarkShadow);
    return TRUE;
}

void CDARAVisualManager::OnDrawGridSortArrow(CDARAGridCtrl*, CDC* pDC, CRect rect, BOOL bIsUp)
{
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, bIsUp ? 24 : 13, rect, 0, CSize(0, 0));
}

COLORREF CDARAVisualManager::OnFillGridGroupByArea(CDC* pDC, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    CBrush brush(g.m_clrShadow);
    pDC->FillRect(&rect, &brush);
    return g.m_clrBarText;
}

COLORREF CDARAVisualManager::OnFillGridGroupItem(CDC* pDC, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brFace);
    return GetGridGroupByBoxTitleColor();
}

COLORREF CDARAVisualManager::GetGridGroupTextColor() const { return DARAGlobals().m_clrBarText; }

void CDARAVisualManager::OnDrawGridGroupItemBorder(CDARAGridCtrl*, CDC* pDC, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brFace);
    pDC->Draw3dRect(&rect, g.m_clrBarWindow, g.m_clrButtonText);
    // Pulling in only the right and bottom edges nests the second frame while both share the top
    // and left lines. For (0, 0, 50, 20) the text-coloured edges lie at x = 49 and y = 19, and the
    // shadow edges at x = 48 and y = 18.
    rect.right--;
    rect.bottom--;
    pDC->Draw3dRect(&rect, g.m_clrBarWindow, g.m_clrShadow);
}

COLORREF CDARAVisualManager::GetGridGroupColor(CDARAGridCtrl* pCtrl)
{
    // A null control counts as one without bar colours and takes the shade of the button face.
    return GridFaceShade(pCtrl && pCtrl->IsBarColors());
}

namespace {

// A grid colour (the window colour when unset) at 97 % on displays that can
// show the difference.
COLORREF ShadedGridColor(COLORREF clr)
{
    CDARAGlobals& g = DARAGlobals();
    // The unset value must be replaced before scaling, or it would be scaled as if it were a real
    // colour. A white window's channels then go from 255 to about 247.
    if (clr == (COLORREF)-1)
        clr = g.m_clrWindow;
    if (g.m_nBitsPerPixel > 8)
        clr = CDARADCPainter::ScaleColorChannels(clr, 0.97, 0.97, 0.97);
    return clr;
}

}  // namespace

COLORREF CDARAVisualManager::GetGridAlternateRowColor(CDARAGridCtrl* pCtrl)
{
    // Without a control the unset value is passed on, which ends up as the shaded window colour.
    return ShadedGridColor(pCtrl ? pCtrl->GetEvenRowColor() : (COLORREF)-1);
}

COLORREF CDARAVisualManager::GetGridLightBackgroundColor(CDARAGridCtrl* pCtrl)
{
    return ShadedGridColor(pCtrl ? pCtrl->GetShownColors().background : (COLORREF)-1);
}

void CDARAVisualManager::OnFillGridRowArea(CDARAGridCtrl*, CDC* pDC, CRect rect)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brWindow);
}

void CDARAVisualManager::OnFillGridSeparator(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    // FillSolidRect works through the DC's background colour, so the old one is put back for text
    // drawn later.
    const COLORREF old = pDC->GetBkColor();
    pDC->FillSolidRect(&rect, (pCtrl && pCtrl->IsBarColors()) ? g.m_clrBarShadow : g.m_clrShadow);
    pDC->SetBkColor(old);
}

COLORREF CDARAVisualManager::OnFillGridGroupRow(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bSelected)
{
    CDARAGlobals& g = DARAGlobals();
    const bool bar = pCtrl && pCtrl->IsBarColors();
    const bool focused = pCtrl && pCtrl->IsFocused();
    // The fill follows the control's focus alone; bSelected affects only the text colour chosen
    // below.
    if (focused)
        pDC->FillRect(&rect, &g.m_brSelection);
    else
        pDC->FillRect(&rect, bar ? &g.m_brBarFace : &g.m_brFace);
    // Grey groups are decided first, so their text stays in the shadow colour even when the row is
    // selected or the control has the focus.
    if (pCtrl && pCtrl->IsGrayGroups())
        return bar ? g.m_clrBarShadow : g.m_clrShadow;
    if (bSelected)
        return focused ? g.m_clrSelectionText : g.m_clrLinkText;
    return g.m_clrWindowText;
}

// Tests editing first, then selection, then focus. A result of (COLORREF)-1 means this function
// has no text colour to offer, which happens for edited and unselected rows.
COLORREF CDARAVisualManager::OnFillGridSelectedRow(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bSelected,
                                                   BOOL bEditing, BOOL bColor)
{
    CDARAGlobals& g = DARAGlobals();
    if (bEditing) {
        pDC->FillRect(&rect, &g.m_brWindow);
        return (COLORREF)-1;
    }
    if (!bSelected) {
        // Without bColor or without a control an unselected row is not painted at all.
        if (bColor && pCtrl) {
            CBrush brush(pCtrl->GetSelectionColor());
            pDC->FillRect(&rect, &brush);
        }
        return (COLORREF)-1;
    }
    if (pCtrl && pCtrl->IsFocused()) {
        pDC->FillRect(&rect, &g.m_brSelection);
        return g.m_clrSelectionText;
    }
    // Selected without the focus: the row takes the face of its surroundings instead of the strong
    // selection colour. A null control ends up here too and gets the button face.
    pDC->FillRect(&rect, (pCtrl && pCtrl->IsBarColors()) ? &g.m_brBarFace : &g.m_brFace);
    return g.m_clrButtonText;
}

void CDARAVisualManager::OnDrawGridSelectionBorder(CDARAGridCtrl*, CDC* pDC, CRect rect, BOOL bDraw)
{
    if (!bDraw)
        return;
    CDARAGlobals& g = DARAGlobals();
    // Works on the by-value copy, so the frame lies one pixel inside the row and the caller's
    // rectangle is unchanged.
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, g.m_clrHighlight, g.m_clrDarkShadow);
}

void CDARAVisualManager::OnDrawGridDragFrame(CDARAGridCtrl*, CDC* pDC, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->Draw3dRect(&rect, g.m_clrDarkShadow, g.m_clrDarkShadow);
    // The second frame just inside the first makes the drag outline two pixels thick.
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, g.m_clrDarkShadow, g.m_clrDarkShadow);
}

COLORREF CDARAVisualManager::GetLightColor() const { return DARAGlobals().m_clrLight; }

COLORREF CDARAVisualManager::FillGridItemBackground(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bSelected,
                                                    BOOL bFocused, BOOL bSortedColumn)
{
    CDARAGlobals& g = DARAGlobals();
    // bFocused describes the item, while IsFocused below asks about the whole control. A focused
    // item is shown in the window colour even when it is also selected.
    if (bFocused) {
        pDC->FillRect(&rect, &g.m_brWindow);
        return (COLORREF)-1;
    }
    if (bSelected) {
        if (pCtrl && pCtrl->IsFocused()) {
            pDC->FillRect(&rect, &g.m_brSelection);
            return g.m_clrSelectionText;
        }
        pDC->FillRect(&rect, (pCtrl && pCtrl->m_notInDialog) ? &g.m_brBarFace : &g.m_brFace);
        return g.m_clrButtonText;
    }
    // The sorted column is tinted only if the control has a light background set; otherwise the
    // item keeps the background already painted.
    if (bSortedColumn && pCtrl && pCtrl->m_clrLightBackground != (COLORREF)-1)
        pDC->FillSolidRect(&rect, pCtrl->m_clrLightBackground);
    return (COLORREF)-1;
}

COLORREF CDARAVisualManager::OnFillGridSelectedItem(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bSelected,
                                                    BOOL bColor)
{
    CDARAGlobals& g = DARAGlobals();
    // Unselected items are not filled; with bColor they still get a text colour, the same one a
    // selected item gets when the control lacks the focus.
    if (!bSelected)
        return bColor ? m_clrSelectionCopy : (COLORREF)-1;
    if (pCtrl && pCtrl->IsFocused()) {
        pDC->FillRect(&rect, &g.m_brSelection);
        return g.m_clrSelectionText;
    }
    pDC->FillRect(&rect, (pCtrl && pCtrl->IsBarColors()) ? &g.m_brBarFace : &g.m_brFace);
    return m_clrSelectionCopy;
}

// ---- Gantt chart ----

void CDARAVisualManager::GetGanttColors(CObject*, CDARAGanttColors* pColors, COLORREF clrBase)
{
    if (!pColors)
        return;
    CDARAGlobals& g = DARAGlobals();
    if (clrBase == kNoColor)
        clrBase = g.m_clrWindow;
    // Must run before the assignments below, so that the fixed entries replace what the scheme put
    // there. Entries not assigned here, such as 2, 4 and 8, stay as the scheme left them.
    CDARAGanttChart::PrepareColorScheme(clrBase, *pColors);
    pColors->clr[0] = g.m_clrWindow;
    pColors->clr[1] = g.m_clrWindow;
    pColors->clr[3] = RGB(0, 0, 255);
    pColors->clr[5] = RGB(0, 255, 0);
    pColors->clr[6] = g.m_clrBarShadow;
    pColors->clr[7] = g.m_clrBarLight;
    pColors->clr[9] = m_clrMenuShadow;
    pColors->clr[10] = g.m_clrSelection;
    pColors->clr[11] = g.m_clrSelection;
}

void CDARAVisualManager::OnFillGanttBackground(int, CDC* pDC, CRect* pRect, COLORREF clr)
{
    if (pRect)
        pDC->FillSolidRect(pRect, clr);
}

void CDARAVisualManager::OnFillGanttRow(int, CDC* pDC, int, CRect* pRect, const CDARAGanttColors* pColors,
                                        BOOL bAlternate)
{
    // GetGanttColors gives entries 0 and 1 the same window colour, so alternate rows differ only
    // if the colours are changed afterwards.
    if (pRect && pColors)
        pDC->FillSolidRect(pRect, bAlternate ? pColors->clr[1] : pColors->clr[0]);
}

void CDARAVisualManager::OnDrawGanttHeaderCell(int, CDC* pDC, CRect* pRect, int, const CDARAGanttHeaderCellInfo*)
{
    if (!pRect)
        return;
    CDARAGlobals& g = DARAGlobals();
    pDC->FillSolidRect(pRect, g.m_clrBarFace);
    pDC->Draw3dRect(pRect, g.m_clrHighlight, g.m_clrDarkShadow);
}

void CDARAVisualManager::OnDrawGanttHeaderText(int, CDC* pDC, const CRect& rectCell, const CRect& rectClip,
                                               const CString& strText, UINT nFormat, BOOL bHot)
{
    CRect rect = rectCell;
    rect.left += 1;
    rect.top += 2;
    rect.right -= 2;
    rect.bottom -= 2;
    CRect visible;
    // Text with no visible part is skipped before anything in the DC is changed. A cell of (0, 0,
    // 80, 20) leaves (1, 2, 78, 18) for the text after the margins.
    if (!visible.IntersectRect(&rect, &rectClip))
        return;
    CFont* oldFont = pDC->SelectObject(&DARAGlobals().m_fontRegular);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(GetGanttHeaderTextColor(bHot));
    // The text is laid out in the visible part, not in the whole cell, so centred text moves as
    // the cell is clipped. With clipping from x = 40 the 1 to 78 span becomes 40 to 78 and the
    // centre moves to 59. DT_VCENTER works only with DT_SINGLELINE, which the caller must include
    // in nFormat.
    pDC->DrawText(strText, &visible, nFormat | DT_NOPREFIX | DT_VCENTER);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

COLORREF CDARAVisualManager::GetGanttHeaderTextColor(BOOL bHot) const
{
    CDARAGlobals& g = DARAGlobals();
    return bHot ? g.m_clrLinkText : g.m_clrWindowText;
}

void CDARAVisualManager::OnFillGanttItemBar(int, CDC* pDC, CRect* pRect, COLORREF clr, int, int)
{
    if (pRect)
        pDC->FillSolidRect(pRect, clr);
}

// The double has no effect on the fill, so rect must already be just the part to be painted.
void CDARAVisualManager::OnDrawGanttItemProgress(CObject*, CDC* pDC, CRect rect, COLORREF clr, double)
{
    pDC->FillSolidRect(&rect, clr);
}

// Chooses by m_notInDialog, where GetGridGroupColor asks IsBarColors. A null control takes the
// button face shade.
COLORREF CDARAVisualManager::GetGridBackgroundColor(CDARAGridCtrl* pCtrl)
{
    // The face is the bar face outside a dialog.
    return GridFaceShade(pCtrl && pCtrl->m_notInDialog);
}
