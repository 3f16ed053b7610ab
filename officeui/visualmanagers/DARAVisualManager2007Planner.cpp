// The 2007 look's planner, grid and Gantt chart: planner colours derived
// from the view's base colour in HSV, day captions with the style's today
// gradients, the non-client planner parts in the style's colours, the grid's
// header items and select-all corner in the header gradients, and the Gantt
// chart's colour set.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/planner/DARAGanttChart.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/visualmanagers/DARALookObjects.h"

#include <algorithm>

namespace {

// The high byte is set, so no colour built with RGB() equals this value. GetGanttColors takes it,
// like -1, to mean that no base colour was given.
constexpr COLORREF kVisualManager2007PlannerNoPlannerColor = 0xFF000000;

// The colour with its saturation and value scaled (value capped at 1).
COLORREF ScaleHsv(COLORREF clr, double s, double v)
{
    // Only saturation and value are scaled, so a shade keeps the hue of the view's colour and
    // stays recognisably related to it.
    double H = 0, S = 0, V = 0;
    CDARADCPainter::RgbToHsv(clr, &H, &S, &V);
    // Both results are capped because callers pass factors above 1. A saturation of 0.6 scaled by
    // 1.88 would be 1.128 and becomes 1, and a value of 0.95 scaled by 1.14 would be 1.083 and
    // also becomes 1.
    return CDARADCPainter::HsvToRgb(H, std::min(1.0, S * s), std::min(1.0, V * v));
}

// Supplies the background that GetPlannerBackColor wants to callers that were not given one. A
// free function can make this call only because the 2003 member is static.
COLORREF ViewBackground(CDARAPlannerView* pView) { return CDARAVisualManager2003::GetPlannerWindowColor(pView); }

// A null view counts as no day view, so callers need no check of their own. IsKindOf also accepts
// classes derived from CDARAPlannerViewDay.
bool IsDayView(CDARAPlannerView* pView) { return pView && pView->IsKindOf(RUNTIME_CLASS(CDARAPlannerViewDay)); }

bool IsMonthView(CDARAPlannerView* pView)
{
    // As with the day test, null gives false and derived month views count too.
    return pView && pView->IsKindOf(RUNTIME_CLASS(CDARAPlannerViewMonth));
}

void VisualManager2007PlannerLine(CDC* pDC, COLORREF clr, int x1, int y1, int x2, int y2)
{
    // LineTo leaves out the end point, so callers pass a coordinate one past the last pixel they
    // want. A line from left to right covers columns left to right - 1.
    CPen pen(PS_SOLID, 1, clr);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    // The pen has to leave the device context before its destructor runs, since GDI does not
    // delete a pen that is still selected.
    pDC->SelectObject(old);
}

}  // namespace

// ---- colours ----

COLORREF CDARAVisualManager2007::MakePlannerLightColor(COLORREF clr, BOOL bLight, BOOL bLighter)
{
    // bLighter is tested first, so bLight has no effect when both are set. In spite of the name it
    // keeps the most colour: for a base with saturation 0.5 and value 0.8 it gives 0.385 and
    // 0.824, bLight alone gives 0.1 and 0.912, and neither flag gives 0.17 and 0.896.
    if (bLighter)
        return ScaleHsv(clr, 0.77, 1.03);
    return bLight ? ScaleHsv(clr, 0.2, 1.14) : ScaleHsv(clr, 0.34, 1.12);
}

// The argument is ignored, so working time is white whatever colour the view has.
COLORREF CDARAVisualManager2007::MakePlannerWhiteColor(COLORREF) { return RGB(255, 255, 255); }

COLORREF CDARAVisualManager2007::MakePlannerNonWorkColor(COLORREF clr, BOOL bDayView)
{
    // A day view gets the pale shade (saturation times 0.2), other views the fuller one (times
    // 0.77). GetGanttColors passes TRUE here to get the pale shade for its chart.
    return bDayView ? MakePlannerLightColor(clr, TRUE, FALSE) : MakePlannerLightColor(clr, FALSE, TRUE);
}

COLORREF CDARAVisualManager2007::MakePlannerSelectionColor(COLORREF clr)
{
    double H = 0, S = 0, V = 0;
    CDARADCPainter::RgbToHsv(clr, &H, &S, &V);
    // Only the saturation needs a cap, because a factor below 1 cannot push the value out of
    // range. A base of 0.5 and 0.8 becomes 0.94 and 0.448, a deep shade of the same hue.
    return CDARADCPainter::HsvToRgb(H, std::min(1.0, S * 1.88), V * 0.56);
}

COLORREF CDARAVisualManager2007::MakePlannerSelectionTextColor(COLORREF clr)
{
    double H = 0, S = 0, V = 0;
    CDARADCPainter::RgbToHsv(clr, &H, &S, &V);
    // The same hue as the selection fill but brighter, which sets the two apart: a base of 0.5 and
    // 0.8 gives 0.8 and 0.68 here, against 0.94 and 0.448 for the fill.
    return CDARADCPainter::HsvToRgb(H, std::min(1.0, S * 1.6), V * 0.85);
}

COLORREF CDARAVisualManager2007::GetPlannerWorkingColor(CDARAPlannerView* pView, COLORREF clrViewBackground) const
{
    // Without a usable style the 2003 look answers with the arguments unchanged. The same guard
    // recurs in the overrides below, so a change to a style field has no effect while the style is
    // unusable.
    if (!IsStyleUsable())
        return CDARAVisualManager2003::GetPlannerWorkingColor(pView, clrViewBackground);
    return MakePlannerWhiteColor(GetPlannerBackColor(pView, clrViewBackground));
}

COLORREF CDARAVisualManager2007::GetPlannerNonWorkingColor(CDARAPlannerView* pView, COLORREF clrViewBackground) const
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::GetPlannerNonWorkingColor(pView, clrViewBackground);
    // The view is needed twice: for its base colour, and for its kind, which picks the pale or the
    // fuller shade.
    return MakePlannerNonWorkColor(GetPlannerBackColor(pView, clrViewBackground), IsDayView(pView));
}

COLORREF CDARAVisualManager2007::GetPlannerSelectionColor(CDARAPlannerView* pView)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::GetPlannerSelectionColor(pView);
    // No background is passed in here, so the view's window colour from the 2003 look stands in
    // for it. The text colour below starts from the same base, which keeps fill and text in one
    // hue.
    return MakePlannerSelectionColor(GetPlannerBackColor(pView, ViewBackground(pView)));
}

COLORREF CDARAVisualManager2007::GetPlannerSelectionTextColor(CDARAPlannerView* pView)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::GetPlannerSelectionTextColor(pView);
    return MakePlannerSelectionTextColor(GetPlannerBackColor(pView, ViewBackground(pView)));
}

COLORREF CDARAVisualManager2007::GetGridGroupByBoxTitleColor() const
{
    // This has to suit the bar face brush with which OnFillGridGroupByArea fills the box, and it
    // is the same text colour that method returns.
    return IsStyleUsable() ? DARAGlobals().m_clrBarText : CDARAVisualManager2003::GetGridGroupByBoxTitleColor();
}

COLORREF CDARAVisualManager2007::GetGridLeftOffsetColor(CDARAGridCtrl* pCtrl) const
{
    return IsStyleUsable() ? m_clrGridLeftOffset : CDARAVisualManager2003::GetGridLeftOffsetColor(pCtrl);
}

// ---- planner ----

COLORREF CDARAVisualManager2007::OnFillPlannerCaption(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bIsToday,
                                                      BOOL bIsSelected, BOOL bNoBorder, BOOL bVertical)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::OnFillPlannerCaption(pDC, pView, rect, bIsToday, bIsSelected, bNoBorder,
                                                            bVertical);
    const bool month = IsMonthView(pView), day = IsDayView(pView);
    // Leaves before any painting, for today's caption as well, so whatever is already behind the
    // caption stays visible and only the text colour is reported.
    if (month && m_bPlannerMonthCaptionPlain)
        return m_clrPlannerNcText;
    CDARADCPainter painter(*pDC);
    // -1 stands for no frame. It survives to the end only for a day view's caption that is not
    // today's.
    COLORREF border = (COLORREF)-1;
    if (bIsToday) {
        border = m_clrPlannerTodayBorder;
        if (bVertical) {
            // The caption is painted as two halves that share this edge, so there is neither gap
            // nor overlap. With integer division a caption 21 high starting at 0 splits at 10,
            // into halves of 10 and 11.
            const int middle = rect.top + rect.Height() / 2;
            painter.FillSplitGradient(CRect(rect.left, rect.top, rect.right, middle), m_clrPlannerTodayCaption1Start,
                                      m_clrPlannerTodayCaption1Finish, m_clrPlannerTodayCaption1Finish,
                                      m_clrPlannerTodayCaption1Start, FALSE, 50);
            painter.FillSplitGradient(CRect(rect.left, middle, rect.right, rect.bottom),
                                      m_clrPlannerTodayCaption2Start, m_clrPlannerTodayCaption2Finish,
                                      m_clrPlannerTodayCaption2Finish, m_clrPlannerTodayCaption2Start, FALSE, 50);
        } else {
            // The same two halves laid side by side. Start and finish swap places in both calls
            // compared with the vertical case, together with the direction flag, so the two must
            // be changed as a pair.
            const int middle = rect.left + rect.Width() / 2;
            painter.FillSplitGradient(CRect(rect.left, rect.top, middle, rect.bottom), m_clrPlannerTodayCaption1Finish,
                                      m_clrPlannerTodayCaption1Start, m_clrPlannerTodayCaption1Start,
                                      m_clrPlannerTodayCaption1Finish, TRUE, 50);
            painter.FillSplitGradient(CRect(middle, rect.top, rect.right, rect.bottom),
                                      m_clrPlannerTodayCaption2Finish, m_clrPlannerTodayCaption2Start,
                                      m_clrPlannerTodayCaption2Start, m_clrPlannerTodayCaption2Finish, TRUE, 50);
        }
    } else {
        // The fill is trimmed according to the view: a month caption leaves its bottom row free, a
        // day caption leaves one pixel on each side. Today's caption is not trimmed.
        if (month)
            rect.bottom--;
        else if (day)
            rect.DeflateRect(1, 1);
        // The four shades of this one colour differ mainly in saturation (0.2 to 0.48 of the
        // base), while the value rises by 8 to 12 percent up to the cap. On a white base, whose
        // saturation is 0, they all come out white.
        const COLORREF c = GetPlannerBackColor(pView, ViewBackground(pView));
        if (bVertical)
            painter.FillSplitGradient(rect, ScaleHsv(c, 0.4, 1.09), ScaleHsv(c, 0.2, 1.12), ScaleHsv(c, 0.37, 1.1),
                                      ScaleHsv(c, 0.48, 1.08), TRUE, 50);
        else
            painter.FillSplitGradient(rect, ScaleHsv(c, 0.2, 1.12), ScaleHsv(c, 0.4, 1.09), ScaleHsv(c, 0.48, 1.08),
                                      ScaleHsv(c, 0.37, 1.1), FALSE, 50);
        // Captions outside a day view are framed in the base colour itself, which is stronger than
        // the shades of the fill.
        if (!day)
            border = c;
    }
    // bNoBorder suppresses today's frame as well. Outside a day view the frame is one pixel wider
    // than the fill on the left and on the right.
    if (border != (COLORREF)-1 && !bNoBorder) {
        if (!day)
            rect.InflateRect(1, 0);
        pDC->Draw3dRect(&rect, border, border);
    }
    // The text is black on both kinds of gradient; only the plain month caption above reports a
    // colour of the style.
    return RGB(0, 0, 0);
}

void CDARAVisualManager2007::OnDrawPlannerCaptionText(CDC* pDC, CDARAPlannerView* pView, CRect rect,
                                                      const CString& strText, COLORREF clrText, int nAlign,
                                                      BOOL bHighlight)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawPlannerCaptionText(pDC, pView, rect, strText, clrText, nAlign, bHighlight);
        return;
    }
    // Keeps left and right aligned text two pixels off the caption's edges.
    rect.DeflateRect(2, 0);
    // 1 is centred and 2 is right; any other value falls back to left. DT_VCENTER below takes
    // effect only together with DT_SINGLELINE.
    const UINT align = nAlign == 1 ? DT_CENTER : (nAlign == 2 ? DT_RIGHT : DT_LEFT);
    const COLORREF old = pDC->SetTextColor(clrText);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(strText, &rect, align | DT_VCENTER | DT_SINGLELINE);
    // Mode and text colour are put back because the device context belongs to the caller and is
    // used for further drawing.
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(old);
}

COLORREF CDARAVisualManager2007::OnFillPlannerHeader(CDC* pDC, CDARAPlannerView* pView, CRect rect,
                                                     COLORREF* pClrLine)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::OnFillPlannerHeader(pDC, pView, rect, pClrLine);
    // The line colour goes out through pClrLine, which may be null when the caller draws no lines,
    // and the text colour is the return value.
    pDC->FillSolidRect(&rect, m_clrPlannerNcArea);
    if (pClrLine)
        *pClrLine = m_clrPlannerNcLine;
    return m_clrPlannerNcText;
}

COLORREF CDARAVisualManager2007::OnFillPlannerTimeBar(CDC* pDC, CDARAPlannerView* pView, CRect rect,
                                                      COLORREF* pClrLine)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::OnFillPlannerTimeBar(pDC, pView, rect, pClrLine);
    // A month view's bar is drawn like the header, in the style's fixed colours. The other views
    // derive theirs from the view's own colour, so the bar follows a change of that colour.
    if (IsMonthView(pView)) {
        pDC->FillSolidRect(&rect, m_clrPlannerNcArea);
        if (pClrLine)
            *pClrLine = m_clrPlannerNcLine;
        return m_clrPlannerNcText;
    }
    // The hours on the view's colour, ruled and labelled in its dark shade.
    const COLORREF back = GetPlannerBackColor(pView, ViewBackground(pView));
    pDC->FillSolidRect(&rect, back);
    // The factors are those of GetPlannerSeparatorColor, so the bar's rules match the separators
    // in the view. White has saturation 0 and value 1, which gives a grey of value 0.5.
    const COLORREF dark = ScaleHsv(back, 1.88, 0.5);
    if (pClrLine)
        *pClrLine = dark;
    // On a white or pale view the dark shade is a mid grey: the labels take
    // it darker until they read.
    return DARALook::DarkenToRead(dark, back);
}

void CDARAVisualManager2007::OnFillPlannerHeaderAllDay(CDC* pDC, CDARAPlannerView* pView, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnFillPlannerHeaderAllDay(pDC, pView, rect);
        return;
    }
    pDC->FillSolidRect(&rect, m_clrPlannerNcArea);
}

void CDARAVisualManager2007::OnFillPlannerWeekBar(CDC* pDC, CDARAPlannerView* pView, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnFillPlannerWeekBar(pDC, pView, rect);
        return;
    }
    // The last argument arrives as bLighter in MakePlannerLightColor, so the bar gets the fuller
    // shade, the one used for non-working time outside a day view.
    pDC->FillSolidRect(&rect, GetPlannerViewBackgroundColor(pView, FALSE, TRUE));
}

COLORREF CDARAVisualManager2007::GetPlannerViewBackgroundColor(CDARAPlannerView* pView, BOOL bNonWorking,
                                                               BOOL bDark) const
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::GetPlannerViewBackgroundColor(pView, bNonWorking, bDark);
    // bNonWorking is passed as bLight and bDark as bLighter. With bDark set, bNonWorking therefore
    // makes no difference.
    return MakePlannerLightColor(GetPlannerBackColor(pView, ViewBackground(pView)), bNonWorking, bDark);
}

DWORD CDARAVisualManager2007::GetPlannerDrawFlags() const { return IsStyleUsable() ? 0xF1F : 0; }

// ---- grid ----

void CDARAVisualManager2007::OnFillGridHeaderBackground(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnFillGridHeaderBackground(pCtrl, pDC, rect);
        return;
    }
    pDC->FillRect(&rect, &DARAGlobals().m_brBarFace);
}

void CDARAVisualManager2007::DrawHeaderSeparator(CDC* pDC, const CRect& rect)
{
    // The line stops a fifth short at both ends: in a header 20 high it covers rows 4 to 15. Below
    // a height of 5 the division gives 0 and the line runs the full height.
    const int h = rect.Height() / 5;
    // The pen is a shared member that ReadGridHeader recreates when a style names a separator
    // colour. It is lent to the device context and must be taken out again.
    CPen* old = pDC->SelectObject(&m_penGridSeparator);
    pDC->MoveTo(rect.right - 1, rect.top + h);
    pDC->LineTo(rect.right - 1, rect.bottom - h);
    pDC->SelectObject(old);
}

void CDARAVisualManager2007::GetGridHeaderColors(BOOL bPressed, COLORREF& clrStart, COLORREF& clrFinish,
                                                 COLORREF& clrBorder) const
{
    // Column and row headers both ask here, which keeps their pressed and idle looks in step.
    // ReadGridHeader is where the six colours are set.
    clrStart = bPressed ? m_clrGridHeaderPressedStart : m_clrGridHeaderNormalStart;
    clrFinish = bPressed ? m_clrGridHeaderPressedFinish : m_clrGridHeaderNormalFinish;
    clrBorder = bPressed ? m_clrGridHeaderPressedBorder : m_clrGridHeaderNormalBorder;
}

BOOL CDARAVisualManager2007::OnDrawGridHeaderItemBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::OnDrawGridHeaderItemBorder(pCtrl, pDC, rect, bPressed);
    COLORREF start = 0, finish = 0, border = 0;
    GetGridHeaderColors(bPressed, start, finish, border);
    // The gradient covers the whole item, so it has to come before the separator and the border
    // lines. Finish is passed before start here, the reverse of the row header's call, which also
    // passes the other direction flag.
    CDARADCPainter(*pDC).FillLinearGradient(rect, finish, start, TRUE);
    DrawHeaderSeparator(pDC, rect);
    // Only the top and bottom are ruled in the border colour. The right edge has the shorter
    // separator instead, and the left edge is left to the item before.
    VisualManager2007PlannerLine(pDC, border, rect.left, rect.top, rect.right, rect.top);
    VisualManager2007PlannerLine(pDC, border, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
    return FALSE;
}

void CDARAVisualManager2007::OnFillGridRowHeaderBackground(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnFillGridRowHeaderBackground(pCtrl, pDC, rect);
        return;
    }
    // Leaves the top row of pixels untouched, as the gradient in OnDrawGridRowHeaderItemBorder
    // does.
    rect.top++;
    pDC->FillRect(&rect, &DARAGlobals().m_brBarFace);
}

BOOL CDARAVisualManager2007::OnDrawGridRowHeaderItemBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::OnDrawGridRowHeaderItemBorder(pCtrl, pDC, rect, bPressed);
    COLORREF start = 0, finish = 0, border = 0;
    GetGridHeaderColors(bPressed, start, finish, border);
    CDARADCPainter(*pDC).FillLinearGradient(CRect(rect.left, rect.top + 1, rect.right, rect.bottom), start, finish,
                                            FALSE);
    CPen* old = pDC->SelectObject(&m_penGridSeparator);
    // The separator lies at rect.bottom, one row below the filled area.
    pDC->MoveTo(rect.left, rect.bottom);
    pDC->LineTo(rect.right, rect.bottom);
    pDC->SelectObject(old);
    // The side lines run to bottom + 1 so that they include the separator's row. They are drawn
    // after it and so cover its two ends.
    VisualManager2007PlannerLine(pDC, border, rect.left, rect.top, rect.left, rect.bottom + 1);
    VisualManager2007PlannerLine(pDC, border, rect.right - 1, rect.top, rect.right - 1, rect.bottom + 1);
    return FALSE;
}

void CDARAVisualManager2007::OnFillGridSelectAllArea(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnFillGridSelectAllArea(pCtrl, pDC, rect, bPressed);
        return;
    }
    CDARADCPainter painter(*pDC);
    painter.FillLinearGradient(rect, bPressed ? m_clrGridHeaderAllPressedBackFinish : m_clrGridHeaderAllNormalBackFinish,
                               bPressed ? m_clrGridHeaderAllPressedBackStart : m_clrGridHeaderAllNormalBackStart, TRUE);
    // The sign is placed in a copy, five pixels in from each edge, since the background has
    // already used the full rectangle.
    CRect sign = rect;
    sign.DeflateRect(5, 5);
    // The shorter side sets the size, so the sign keeps equal legs. A corner of 20 by 16 leaves 10
    // by 6 and a sign of 6; a corner 10 or less in either direction leaves nothing, and only the
    // background is drawn.
    const int n = std::min(sign.Width(), sign.Height());
    if (n <= 0)
        return;
    // The sign is a triangle in the bottom-right corner.
    const POINT corner[3] = {{sign.right, sign.bottom - n}, {sign.right, sign.bottom}, {sign.right - n, sign.bottom}};
    CRgn region;
    region.CreatePolygonRgn(corner, 3, WINDING);
    // The painter fills rectangles only, so clipping is what gives the gradient below its
    // triangular shape.
    pDC->SelectClipRgn(&region);
    painter.FillLinearGradient(CRect(sign.right - n, sign.bottom - n, sign.right, sign.bottom),
                               bPressed ? m_clrGridHeaderAllPressedSignFinish : m_clrGridHeaderAllNormalSignFinish,
                               bPressed ? m_clrGridHeaderAllPressedSignStart : m_clrGridHeaderAllNormalSignStart, TRUE);
    // Without this, everything drawn later in the same context would be cut to the triangle.
    pDC->SelectClipRgn(nullptr);
}

BOOL CDARAVisualManager2007::OnDrawGridSelectAllAreaBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::OnDrawGridSelectAllAreaBorder(pCtrl, pDC, rect, bPressed);
    // The outer frame uses the border colour of the ordinary header items, so the corner joins
    // them without a visible change. The highlight and shadow frame lies one pixel inside it.
    const COLORREF border = bPressed ? m_clrGridHeaderPressedBorder : m_clrGridHeaderNormalBorder;
    pDC->Draw3dRect(&rect, border, border);
    rect.DeflateRect(1, 1);
    if (bPressed)
        pDC->Draw3dRect(&rect, m_clrGridHeaderAllPressedBorderHighlighted, m_clrGridHeaderAllPressedBorderShadow);
    else
        pDC->Draw3dRect(&rect, m_clrGridHeaderAllNormalBorderHighlighted, m_clrGridHeaderAllNormalBorderShadow);
    return FALSE;
}

BOOL CDARAVisualManager2007::GetGridColors(CWnd* pGrid, CDARAGridColors& colors, COLORREF clrLeftOffset)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::GetGridColors(pGrid, colors, clrLeftOffset);
    // The style's colours are copied as a whole; grid and left offset colour passed in matter only
    // to the 2003 look.
    colors = m_GridColors;
    return TRUE;
}

COLORREF CDARAVisualManager2007::OnFillGridGroupRow(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bSelected)
{
    // The 2003 look does the painting in both cases. The code after it only chooses another text
    // colour, so the call must stay ahead of the style test.
    const COLORREF text = CDARAVisualManager2003::OnFillGridGroupRow(pCtrl, pDC, rect, bSelected);
    if (!IsStyleUsable())
        return text;
    const CDARAGlobals& g = DARAGlobals();
    // A missing control is treated as one that does not use the bar colours.
    if (!pCtrl || !pCtrl->IsBarColors())
        return g.m_clrWindowText;
    return pCtrl->m_notInDialog ? g.m_clrBarText : g.m_clrShadow;
}

// ---- Gantt chart ----

void CDARAVisualManager2007::GetGanttColors(CObject* pChart, CDARAGanttColors* pColors, COLORREF clrBase)
{
    if (!IsStyleUsable() || !pColors) {
        CDARAVisualManager2003::GetGanttColors(pChart, pColors, clrBase);
        return;
    }
    // Either marker means that the chart has no colour of its own. The planner's work colour then
    // serves as the base, and entry 7 takes the bar face instead of a derived shade.
    const bool isDefault = clrBase == kVisualManager2007PlannerNoPlannerColor || clrBase == (COLORREF)-1;
    const COLORREF base = isDefault ? m_clrPlannerWork : clrBase;
    // Must come first, since it prepares the whole set and the assignments below replace single
    // entries. Entry 4 is not assigned below and keeps what this call gives it.
    CDARAGanttChart::PrepareColorScheme(base, *pColors);
    const CDARAGlobals& g = DARAGlobals();
    COLORREF* c = pColors->clr;
    c[0] = g.m_clrWindow;
    c[9] = m_clrMenuShadowBase;
    c[1] = RGB(255, 255, 255);
    c[2] = MakePlannerNonWorkColor(base, TRUE);
    c[6] = MakePlannerSelectionTextColor(base);
    // With both flags TRUE bLighter decides, so this is the fuller shade (saturation times 0.77),
    // not the pale one.
    c[7] = isDefault ? g.m_clrBarFace : MakePlannerLightColor(base, TRUE, TRUE);
    c[8] = c[11] = MakePlannerSelectionColor(base);
    c[10] = c[6];
    for (int i : {3, 5}) {
        const COLORREF pure = i == 3 ? RGB(0, 0, 255) : RGB(0, 255, 0);
        double H = 0, S = 0, L = 0;
        // Pure blue and pure green both have a lightness of 0.5, so the maximum picks 0.85 and the
        // result is 0.55. Entries 3 and 5 are thus slightly paler than the pure colours and do not
        // depend on the base.
        CDARADCPainter::RgbToHls(pure, &H, &S, &L);
        c[i] = CDARADCPainter::HlsToRgb(H, std::max(L, 0.85) - 0.3, S);
    }
}

void CDARAVisualManager2007::OnDrawGanttHeaderCell(int nArg, CDC* pDC, CRect* pRect, int nHot,
                                                   const CDARAGanttHeaderCellInfo* pCell)
{
    if (!IsStyleUsable() || !pRect) {
        CDARAVisualManager2003::OnDrawGanttHeaderCell(nArg, pDC, pRect, nHot, pCell);
        return;
    }
    const CRect rect = *pRect;
    // The colours and the separator are those of an idle grid column header, so chart and grid
    // match. nHot is not used here: a hot cell differs only in its text, through
    // GetGanttHeaderTextColor.
    CDARADCPainter(*pDC).FillLinearGradient(rect, m_clrGridHeaderNormalFinish, m_clrGridHeaderNormalStart, TRUE);
    DrawHeaderSeparator(pDC, rect);
    // A header row above the tasks closes with the line at its bottom.
    const BOOL atBottom = pCell && pCell->pHeaderRow && pCell->pHeaderRow->bAtTop;
    // Without cell or row information the line goes to the top. For a cell from 0 to 20 it is
    // drawn at 19 or at 0.
    const int y = atBottom ? rect.bottom - 1 : rect.top;
    VisualManager2007PlannerLine(pDC, m_clrGridHeaderNormalBorder, rect.left, y, rect.right, y);
}

COLORREF CDARAVisualManager2007::GetGanttHeaderTextColor(BOOL bHot) const
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::GetGanttHeaderTextColor(bHot);
    const CDARAGlobals& g = DARAGlobals();
    return bHot ? g.m_clrLinkText : g.m_clrButtonText;
}

// ---- reading ----

namespace {

// Normal and pressed start, finish and border of a header, in that order.
void ReadHeaderColors(CDARATagParser& header, COLORREF* const (&colours)[6], bool pressedFromNormal)
{
    // The reading order matters: the normal colours must be final before the pressed ones are
    // derived from them.
    header.ReadColor(L"NormalStart", *colours[0]);
    header.ReadColor(L"NormalFinish", *colours[1]);
    header.ReadColor(L"NormalBorder", *colours[2]);
    if (pressedFromNormal) {
        *colours[3] = *colours[1];
        *colours[4] = *colours[0];
        *colours[5] = *colours[2];
    }
    // Read last so that a named pressed colour replaces the derived one. With only a normal start
    // A and finish B given, pressed runs from B to A in the normal border colour.
    header.ReadColor(L"PressedStart", *colours[3]);
    header.ReadColor(L"PressedFinish", *colours[4]);
    header.ReadColor(L"PressedBorder", *colours[5]);
}

}  // namespace

void CDARAVisualManager2007::ReadHeader(CDARATagParser& style)
{
    // Only a description gives the header colours: one that is silent keeps
    // what the last one gave. Until any gives them, a header takes the
    // toolbar's gradient, reversed when pressed, framed in the bar shadow,
    // and a hot item looks as an idle one.
    const COLORREF shadow = DARAGlobals().m_clrBarShadow;
    // The toolbar gradient members are copied into this table as they are now, so they must have
    // been set before this method runs.
    const struct {
        COLORREF* target;
        COLORREF fallback;
    } fallbacks[] = {{&m_clrHeaderNormalStart, m_clrToolBarGradientLight},
                     {&m_clrHeaderNormalFinish, m_clrToolBarGradientDark},
                     {&m_clrHeaderNormalBorder, shadow},
                     {&m_clrHeaderPressedStart, m_clrToolBarGradientDark},
                     {&m_clrHeaderPressedFinish, m_clrToolBarGradientLight},
                     {&m_clrHeaderPressedBorder, shadow}};
    // Only a colour still at -1 is filled in, which is what lets a value from an earlier
    // description survive.
    for (const auto& f : fallbacks)
        if (*f.target == (COLORREF)-1)
            *f.target = f.fallback;
    CDARATagParser header = Element(style, L"HEADER");
    // Pressed is not derived from normal here, because the table above has already given it a
    // value and deriving would overwrite a colour kept from before.
    ReadHeaderColors(header,
                     {&m_clrHeaderNormalStart, &m_clrHeaderNormalFinish, &m_clrHeaderNormalBorder,
                      &m_clrHeaderPressedStart, &m_clrHeaderPressedFinish, &m_clrHeaderPressedBorder},
                     false);
    // These defaults come after the normal colours are read, so a hot item starts from the colours
    // just given and not from the toolbar fallback.
    if (m_clrHeaderHighlightedStart == (COLORREF)-1)
        m_clrHeaderHighlightedStart = m_clrHeaderNormalStart;
    if (m_clrHeaderHighlightedFinish == (COLORREF)-1)
        m_clrHeaderHighlightedFinish = m_clrHeaderNormalFinish;
    if (m_clrHeaderHighlightedBorder == (COLORREF)-1)
        m_clrHeaderHighlightedBorder = m_clrHeaderNormalBorder;
    header.ReadColor(L"HighlightedStart", m_clrHeaderHighlightedStart);
    header.ReadColor(L"HighlightedFinish", m_clrHeaderHighlightedFinish);
    header.ReadColor(L"HighlightedBorder", m_clrHeaderHighlightedBorder);
}

void CDARAVisualManager2007::ApplySelectAllRule()
{
    // The whole rule works from the header colours, so it has to run again whenever those change;
    // ReadGridHeader calls it twice for that reason. Start and finish are equal, which makes the
    // corner's background flat.
    m_clrGridHeaderAllNormalBackStart = m_clrGridHeaderAllNormalBackFinish =
        CDARADCPainter::InterpolateColor(m_clrGridHeaderNormalStart, m_clrGridHeaderNormalBorder, 0.5);
    m_clrGridHeaderAllPressedBackStart = m_clrGridHeaderAllPressedBackFinish = m_clrHeaderPressedBorder;
    // The light edge and the start of the sign share the header's start colour, the shadow edge
    // and the sign's finish its finish colour, pressed or not.
    m_clrGridHeaderAllNormalBorderHighlighted = m_clrGridHeaderAllPressedBorderHighlighted =
        m_clrGridHeaderAllNormalSignStart = m_clrGridHeaderAllPressedSignStart = m_clrGridHeaderNormalStart;
    m_clrGridHeaderAllNormalBorderShadow = m_clrGridHeaderAllPressedBorderShadow = m_clrGridHeaderAllNormalSignFinish =
        m_clrGridHeaderAllPressedSignFinish = m_clrGridHeaderNormalFinish;
}

void CDARAVisualManager2007::ReadGridHeader(CDARATagParser& grid)
{
    // The grid starts from the general header colours, so ReadHeader has to run before this method
    // for a new description to reach the grid.
    m_clrGridHeaderNormalStart = m_clrHeaderNormalStart;
    m_clrGridHeaderNormalFinish = m_clrHeaderNormalFinish;
    m_clrGridHeaderNormalBorder = m_clrHeaderNormalBorder;
    m_clrGridHeaderPressedStart = m_clrHeaderPressedStart;
    m_clrGridHeaderPressedFinish = m_clrHeaderPressedFinish;
    m_clrGridHeaderPressedBorder = m_clrHeaderPressedBorder;
    // Run before the element is looked up, so that a grid without a HEADER of its own still gets a
    // corner that fits the copied colours.
    ApplySelectAllRule();
    BOOL found = FALSE;
    CDARATagParser header = Element(grid, L"HEADER", &found);
    if (!found)
        return;
    // Unless given, pressed is the normal gradient reversed.
    ReadHeaderColors(header,
                     {&m_clrGridHeaderNormalStart, &m_clrGridHeaderNormalFinish, &m_clrGridHeaderNormalBorder,
                      &m_clrGridHeaderPressedStart, &m_clrGridHeaderPressedFinish, &m_clrGridHeaderPressedBorder},
                     true);
    // Repeated because the element may have changed the normal colours. It must stay ahead of the
    // ALL_AREA reads, or it would wipe out what they set.
    ApplySelectAllRule();
    CDARATagParser all = Element(header, L"ALL_AREA");
    all.ReadColor(L"NormalBackStart", m_clrGridHeaderAllNormalBackStart);
    // Each colour first takes over its predecessor and is then read itself. If only
    // NormalBackStart is given as A, the normal finish and both pressed colours become A too, and
    // the corner is flat in either state.
    m_clrGridHeaderAllNormalBackFinish = m_clrGridHeaderAllNormalBackStart;
    all.ReadColor(L"NormalBackFinish", m_clrGridHeaderAllNormalBackFinish);
    m_clrGridHeaderAllPressedBackStart = m_clrGridHeaderAllNormalBackStart;
    all.ReadColor(L"PressedBackStart", m_clrGridHeaderAllPressedBackStart);
    m_clrGridHeaderAllPressedBackFinish = m_clrGridHeaderAllPressedBackStart;
    all.ReadColor(L"PressedBackFinish", m_clrGridHeaderAllPressedBackFinish);
    all.ReadColor(L"NormalBorderHighlighted", m_clrGridHeaderAllNormalBorderHighlighted);
    // The shadow follows the highlight in the same way, so naming one normal border colour gives
    // an even frame in both states.
    m_clrGridHeaderAllNormalBorderShadow = m_clrGridHeaderAllNormalBorderHighlighted;
    all.ReadColor(L"NormalBorderShadow", m_clrGridHeaderAllNormalBorderShadow);
    m_clrGridHeaderAllPressedBorderHighlighted = m_clrGridHeaderAllNormalBorderHighlighted;
    all.ReadColor(L"PressedBorderHighlighted", m_clrGridHeaderAllPressedBorderHighlighted);
    m_clrGridHeaderAllPressedBorderShadow = m_clrGridHeaderAllPressedBorderHighlighted;
    all.ReadColor(L"PressedBorderShadow", m_clrGridHeaderAllPressedBorderShadow);
    // The sign differs from the background: the finish follows the start only if the start was
    // really read. Otherwise the gradient set by ApplySelectAllRule stays as it is.
    if (all.ReadColor(L"NormalSignStart", m_clrGridHeaderAllNormalSignStart))
        m_clrGridHeaderAllNormalSignFinish = m_clrGridHeaderAllNormalSignStart;
    all.ReadColor(L"NormalSignFinish", m_clrGridHeaderAllNormalSignFinish);
    // The pressed sign copies the normal pair only now, when both its ends are settled.
    m_clrGridHeaderAllPressedSignStart = m_clrGridHeaderAllNormalSignStart;
    m_clrGridHeaderAllPressedSignFinish = m_clrGridHeaderAllNormalSignFinish;
    if (all.ReadColor(L"PressedSignStart", m_clrGridHeaderAllPressedSignStart))
        m_clrGridHeaderAllPressedSignFinish = m_clrGridHeaderAllPressedSignStart;
    all.ReadColor(L"PressedSignFinish", m_clrGridHeaderAllPressedSignFinish);
    COLORREF separator = 0;
    // The pen is rebuilt only for a named colour; otherwise the one in use stays.
    if (header.ReadColor(L"Separator", separator))
        DARALook::Recreate(m_penGridSeparator, separator);
}

void CDARAVisualManager2007::ReadPlanner(CDARATagParser& style)
{
    CDARATagParser planner = Element(style, L"PLANNER");
    // Colour and brush change together, so fills made with the brush match colours derived from
    // m_clrPlannerWork.
    if (planner.ReadColor(L"WorkColor", m_clrPlannerWork))
        DARALook::Recreate(m_brPlannerWork, m_clrPlannerWork);
    planner.ReadColor(L"NcAreaColor", m_clrPlannerNcArea);
    planner.ReadColor(L"NcLineColor", m_clrPlannerNcLine);
    planner.ReadColor(L"NcTextColor", m_clrPlannerNcText);
    // TODAY is looked up inside PLANNER, and its colours are the ones OnFillPlannerCaption and the
    // cell frames below use.
    CDARATagParser today = Element(planner, L"TODAY");
    today.ReadColor(L"Caption1Start", m_clrPlannerTodayCaption1Start);
    today.ReadColor(L"Caption1Finish", m_clrPlannerTodayCaption1Finish);
    today.ReadColor(L"Caption2Start", m_clrPlannerTodayCaption2Start);
    today.ReadColor(L"Caption2Finish", m_clrPlannerTodayCaption2Finish);
    today.ReadColor(L"BorderColor", m_clrPlannerTodayBorder);
}

// ---- planner cells and lines, the grid's group-by box ----

COLORREF CDARAVisualManager2007::GetPlannerSeparatorColor(int bHour, int, int nFlags)
{
    // This form has no view to offer, so the base colour is worked out for a null one. The second
    // argument is not used.
    return GetPlannerSeparatorColor(nullptr, bHour, static_cast<DWORD>(nFlags));
}

COLORREF CDARAVisualManager2007::GetPlannerSeparatorColor(CDARAPlannerView* pView, BOOL bHour, DWORD dwFlags)
{
    // An hour line needs bit 0x10 to get the derived colour; other lines get it without. The class
    // name in front of the call is essential: an unqualified call would reach the overload above,
    // which comes straight back here.
    if (!IsStyleUsable() || (bHour && !(dwFlags & 0x10)))
        return CDARAVisualManager2003::GetPlannerSeparatorColor(bHour, 0, static_cast<int>(dwFlags));
    double H = 0, S = 0, V = 0;
    CDARADCPainter::RgbToHsv(GetPlannerBackColor(pView, ViewBackground(pView)), &H, &S, &V);
    return CDARADCPainter::HsvToRgb(H, std::min(1.0, S * 1.88), V * 0.5);
}

void CDARAVisualManager2007::OnFillPlannerBackItem(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bWorkTime)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnFillPlannerBackItem(pDC, pView, rect, bWorkTime);
        return;
    }
    // The two m_bPlannerBackItem flags act as extra arguments, so they must describe this cell
    // before the call. A selected cell gets the pale shade whether or not it is working time.
    if (m_bPlannerBackItemSelected)
        pDC->FillSolidRect(&rect, GetPlannerViewBackgroundColor(pView, TRUE, FALSE));
    else
        CDARAVisualManager2003::OnFillPlannerBackItem(pDC, pView, rect, bWorkTime);
    // Today's column is framed, except in a day view that shows one day.
    if (m_bPlannerBackItemToday && !IsDayView(pView)) {
        // Two frames, one pixel apart, make a border two pixels thick at the sides and bottom and
        // one at the top. For columns 10 to 50 the sides cover 9, 10, 48 and 49.
        pDC->Draw3dRect(CRect(rect.left, rect.top, rect.right - 1, rect.bottom), m_clrPlannerTodayBorder,
                        m_clrPlannerTodayBorder);
        pDC->Draw3dRect(CRect(rect.left - 1, rect.top, rect.right, rect.bottom + 1), m_clrPlannerTodayBorder,
                        m_clrPlannerTodayBorder);
    }
}

void CDARAVisualManager2007::OnDrawPlannerDayCell(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bIsToday,
                                                  BOOL bFill)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawPlannerDayCell(pDC, pView, rect, bIsToday, bFill);
        return;
    }
    // Keeps the fill off the cell's first column. The today frame below starts from the shifted
    // edge, so its outer line falls on that column.
    rect.left++;
    if (bFill)
        pDC->FillSolidRect(&rect, MakePlannerSelectionColor(GetPlannerBackColor(pView, ViewBackground(pView))));
    if (bIsToday) {
        // Drawn after the fill so that the selection cannot cover it. Both frames begin one row
        // above the cell, and the outer one ends one row below it.
        pDC->Draw3dRect(CRect(rect.left, rect.top - 1, rect.right - 1, rect.bottom), m_clrPlannerTodayBorder,
                        m_clrPlannerTodayBorder);
        pDC->Draw3dRect(CRect(rect.left - 1, rect.top - 1, rect.right, rect.bottom + 1), m_clrPlannerTodayBorder,
                        m_clrPlannerTodayBorder);
    }
}

void CDARAVisualManager2007::OnDrawPlannerTimeLine(CDC* pDC, CDARAPlannerView* pView, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawPlannerTimeLine(pDC, pView, rect);
        return;
    }
    // Only a month view's time bar has the line.
    if (IsMonthView(pView))
        pDC->Draw3dRect(rect.right - 1, rect.top - 2, 1, rect.Height() + 4, m_clrPlannerNcText, m_clrPlannerNcText);
}

COLORREF CDARAVisualManager2007::OnFillGridGroupByArea(CDC* pDC, CRect rect)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::OnFillGridGroupByArea(pDC, rect);
    CDARAGlobals& g = DARAGlobals();
    // Box and title must change together: this brush is the ground on which both the returned
    // colour and GetGridGroupByBoxTitleColor are read.
    pDC->FillRect(&rect, &g.m_brBarFace);
    return g.m_clrBarText;
}

void CDARAVisualManager2007::OnDrawGridGroupItemBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawGridGroupItemBorder(pCtrl, pDC, rect);
        return;
    }
    // An item in the group-by box looks like an idle column header, but it stands alone, so it is
    // framed on all four sides and has no separator.
    CDARADCPainter(*pDC).FillLinearGradient(rect, m_clrGridHeaderNormalFinish, m_clrGridHeaderNormalStart, TRUE);
    pDC->Draw3dRect(&rect, m_clrGridHeaderNormalBorder, m_clrGridHeaderNormalBorder);
}
