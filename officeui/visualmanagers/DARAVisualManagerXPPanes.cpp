// The XP look's window furniture around bars and menus: plain 3D tabs with
// separator lines and the flat tab area, tab window buttons, task pane
// parts, popup windows, task pane mini frames and the planner's and grid's
// highlighted parts.
#include "officeui/visualmanagers/DARAVisualManagerXP.h"
#include "officeui/visualmanagers/DARALookObjects.h"

#include "officeui/controls/DARAButton.h"
#include "officeui/docking/DARACaptionButton.h"
#include "officeui/docking/DARATaskPaneMiniFrameWnd.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARATasksPane.h"

#include <algorithm>

using DARALook::Frame;
using DARALook::Line;

namespace {

// The shaped styles a tab window may take; the XP look draws only plain
// 3D tabs itself.
bool HasShapedStyle(const CDARABaseTabWnd* pTabWnd)
{
    return pTabWnd->IsOneNoteStyle() || pTabWnd->IsVS2005Style() || pTabWnd->IsLeftRightRounded();
}

// Names the tab windows that OnDrawTab passes to the base class instead of drawing itself.
bool IsSpecialTabWnd(const CDARABaseTabWnd* pTabWnd)
{
    return pTabWnd->IsFlatTab() || HasShapedStyle(pTabWnd);
}

// The next visible tab after iTab, -1 when iTab is the last.
int NextVisibleTab(const CDARABaseTabWnd* pTabWnd, int iTab)
{
    // Hidden tabs are skipped, so -1 also comes back when nothing but hidden tabs follow. With
    // five tabs, iTab = 2 and tab 3 hidden, the result is 4.
    for (int i = iTab + 1; i < pTabWnd->GetTabCount(); ++i) {
        if (pTabWnd->IsTabVisible(i))
            return i;
    }
    return -1;
}

}  // namespace

// ---- docking captions ----

COLORREF CDARAVisualManagerXP::OnFillDockingBarCaption(CDC* pDC, CDARABaseControlBar*, BOOL bActive, CRect rectCaption,
                                                       CRect)
{
    CDARAGlobals& g = DARAGlobals();
    CPen pen(PS_SOLID, 1, bActive ? g.m_clrBarLight : g.m_clrBarShadow);
    // The old pen and brush are kept so that both can be put back before the local pen is
    // destroyed; GDI does not delete a pen that is still selected into a device context.
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(bActive ? &g.m_brActiveCaption : &g.m_brBarFace);
    CRect rect = rectCaption;
    // An active caption is painted one pixel past rectCaption on each side, so the caller's
    // clipping has to leave room for it.
    if (bActive)
        rect.InflateRect(1, 1);
    // One call does both jobs: the pen draws the outline and the brush fills the inside, with the
    // corners rounded by a 2 by 2 ellipse.
    pDC->RoundRect(&rect, CPoint(2, 2));
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    return bActive ? g.m_clrCaptionText : g.m_clrBarText;
}

void CDARAVisualManagerXP::OnDrawCaptionButton(CDC* pDC, CDARACaptionButton* pButton, BOOL bActive, BOOL bHorz,
                                               BOOL bMaximized, BOOL bDisabled, int nImageID)
{
    if (!pButton)
        return;
    // The order of painting is fill, glyph, frame, so that the glyph stands on the highlight and
    // the frame is not covered. The fill step also settles the filled flag, which the choice of
    // glyph colour needs later.
    const CRect rect = pButton->m_rect;
    const BOOL focused = pButton->m_bFocused || pButton->m_bHighlighted;
    const BOOL pushed = pButton->m_bPushed;
    const BOOL dropped = pButton->m_bDroppedDown;
    // Until a button state says otherwise, the glyph is chosen for the caption behind it, and an
    // active caption counts as filled.
    BOOL filled = bActive;
    // The deep highlight needs a pushed button that is also focused, highlighted or dropped down.
    // One of these states alone gets the plain highlight below. A disabled button gets no fill in
    // either case.
    if (pushed && (focused || dropped) && !bDisabled) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlightDn, nullptr);
        filled = TRUE;
    } else if (pushed || focused || dropped) {
        if (!bDisabled)
            OnFillHighlightedArea(pDC, rect, &m_brHighlight, nullptr);
        filled = FALSE;
    }
    // An image of -1 asks the button for its own icon. If the number is still negative the glyph
    // is left out, but the frame below is drawn all the same.
    const int image = nImageID == -1 ? pButton->GetIconID(bHorz, bMaximized) : nImageID;
    if (image >= 0) {
        const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
        const CPoint at(rect.left + CDARAMenuGlyphs::CentreOffset(rect.Width() - glyph.cx),
                        rect.top + CDARAMenuGlyphs::CentreOffset(rect.Height() - glyph.cy));
        OnDrawDockingCaptionButtonGlyph(pDC, pButton, image, filled, bDisabled, at);
    }
    if ((pushed || focused || dropped) && !bDisabled)
        Frame(pDC, rect, DARAGlobals().m_clrBarDarkShadow);
}

// The tests run from strongest to weakest: disabled, focused or highlighted, pushed, the button's
// own foreground colour, and last the fill flag from the caller. Moving one changes which state
// wins when several hold. A null button is allowed and falls through to the flag.
int CDARAVisualManagerXP::GetDockingCaptionGlyphVariant(CDARACaptionButton* pButton, BOOL bFilled, BOOL bDisabled) const
{
    auto lightOrDark = [](COLORREF fill) {
        // A fill no channel of which is light takes the white glyph.
        const bool dark = GetRValue(fill) <= 192 && GetGValue(fill) <= 192 && GetBValue(fill) <= 192;
        return dark ? CDARAMenuGlyphs::kWhite : CDARAMenuGlyphs::kNormal;
    };
    if (bDisabled)
        return CDARAMenuGlyphs::kGray;
    const BOOL focused = pButton && (pButton->m_bFocused || pButton->m_bHighlighted);
    if (focused)
        return lightOrDark(pButton->m_bPushed ? m_clrHighlightDn : m_clrHighlight);
    if (pButton && pButton->m_bPushed)
        return lightOrDark(m_clrHighlightDn);
    if (pButton && pButton->m_clrForeground != (COLORREF)-1) {
        const COLORREF own = pButton->m_clrForeground;
        // Here the colour is that of the glyph and not of the fill, so all three channels must be
        // above 192 to choose white. RGB(255, 255, 0) therefore gives the normal glyph.
        const bool light = GetRValue(own) > 192 && GetGValue(own) > 192 && GetBValue(own) > 192;
        return light ? CDARAMenuGlyphs::kWhite : CDARAMenuGlyphs::kNormal;
    }
    return bFilled ? CDARAMenuGlyphs::kWhite : CDARAMenuGlyphs::kNormal;
}

void CDARAVisualManagerXP::OnDrawDockingCaptionButtonGlyph(CDC* pDC, CDARACaptionButton* pButton, int nImage,
                                                           BOOL bFilled, BOOL bDisabled, CPoint ptImage)
{
    CDARAMenuGlyphs::DrawGlyphAt(pDC, nImage, ptImage, GetDockingCaptionGlyphVariant(pButton, bFilled, bDisabled),
                                 CSize(0, 0));
}

// ---- tabs ----

void CDARAVisualManagerXP::OnEraseTabsArea(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd)
{
    // The null test must stay in front, since the lines below use the pointer freely. Flat tabs
    // take the same way out to the base class.
    if (!pTabWnd || pTabWnd->IsFlatTab()) {
        CDARAVisualManager::OnEraseTabsArea(pDC, rect, pTabWnd);
        return;
    }
    // Tabs inside a dialog blend with the dialog: through OnFillDialog when the tab window follows
    // the visual manager, otherwise with the plain face brush. Other tab windows get the look's
    // own tab background.
    if (pTabWnd->IsDialogControl()) {
        if (pTabWnd->m_bVisualManagerStyle)
            OnFillDialog(pDC, pTabWnd->GetParent(), rect);
        else
            pDC->FillRect(&rect, &DARAGlobals().m_brFace);
        return;
    }
    pDC->FillRect(&rect, &m_brTabBack);
}

void CDARAVisualManagerXP::OnDrawTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive,
                                     const CDARABaseTabWnd* pTabWnd)
{
    // From here on the tab window is known to be non-null and of the plain 3D kind. The steps
    // below paint the separator, then the body and edges of an active tab, then the content on
    // top.
    if (!pTabWnd || IsSpecialTabWnd(pTabWnd)) {
        CDARAVisualManager::OnDrawTab(pDC, rectTab, iTab, bIsActive, pTabWnd);
        return;
    }
    COLORREF dark = 0, black = 0, highlight = 0, face = 0, darkShadow = 0, light = 0;
    CBrush* faceBrush = nullptr;
    CBrush* blackBrush = nullptr;
    // The colours and brushes are passed by reference and set by this call; the zeros and nulls
    // above are just starting values.
    GetTabFrameColors(pTabWnd, dark, black, highlight, face, darkShadow, light, faceBrush, blackBrush);

    // The separator after a tab is left out where the active tab follows,
    // whose own edge stands there.
    const int next = NextVisibleTab(pTabWnd, iTab);
    // After the last visible tab the line depends on m_bLastTabSeparator instead. With tabs 0 to 3
    // visible and tab 2 active, tab 0 gets a line, tab 1 gets none, tab 2 gets one, and tab 3
    // follows the flag.
    if ((next >= 0 && next != pTabWnd->GetActiveTab()) || (next < 0 && m_bLastTabSeparator))
        Line(pDC, dark, rectTab.right, rectTab.top + 3, rectTab.right, rectTab.bottom - 3);

    if (bIsActive) {
        CPen penBlack(PS_SOLID, 1, black);
        CPen penHighlight(PS_SOLID, 1, highlight);
        // Only this first selection needs its result kept: it is the caller's pen, which must be
        // back in place before the two local pens are destroyed.
        CPen* old = pDC->SelectObject(&penBlack);
        if (pTabWnd->IsTabsOnTop()) {
            // The fill reaches one row past rectTab, on the side where no edge is drawn, so the
            // tab is open towards its page. With rectTab.bottom at 20, row 20 is filled as well,
            // because FillRect leaves out the bottom row of its rectangle.
            OnFillTab(pDC, CRect(rectTab.left + 1, rectTab.top, rectTab.right, rectTab.bottom + 1), faceBrush, iTab,
                      bIsActive, pTabWnd);
            // The edges are one continuous path: right side up in black, then top and left in the
            // highlight colour. Changing the pen does not move the current position, and LineTo
            // leaves out its end point, so each stroke starts on the corner the last one left
            // open.
            pDC->MoveTo(rectTab.right, rectTab.bottom);
            pDC->LineTo(rectTab.right, rectTab.top);
            pDC->SelectObject(&penHighlight);
            pDC->LineTo(rectTab.left, rectTab.top);
            pDC->LineTo(rectTab.left, rectTab.bottom);
        } else {
            // For tabs at the bottom the open side is the top, so the extra row is at rectTab.top
            // - 1.
            OnFillTab(pDC, CRect(rectTab.left, rectTab.top - 1, rectTab.right, rectTab.bottom), faceBrush, iTab,
                      bIsActive, pTabWnd);
            pDC->MoveTo(rectTab.right, rectTab.top);
            pDC->LineTo(rectTab.right, rectTab.bottom);
            pDC->LineTo(rectTab.left, rectTab.bottom);
            pDC->SelectObject(&penHighlight);
            // The end point is not drawn, so aiming at top - 2 makes top - 1 the last pixel, level
            // with the extra row of the fill.
            pDC->LineTo(rectTab.left, rectTab.top - 2);
        }
        pDC->SelectObject(old);
    }

    CDARAGlobals& g = DARAGlobals();
    // In a dialog the text colour is the same for active and inactive tabs; elsewhere the active
    // tab stands out.
    const COLORREF text =
        pTabWnd->IsDialogControl() ? g.m_clrButtonText : (bIsActive ? g.m_clrBarText : m_clrInactiveTabText);
    OnDrawTabContent(pDC, rectTab, iTab, bIsActive, pTabWnd, text);
}

void CDARAVisualManagerXP::OnFillTab(CDC* pDC, CRect rectFill, CBrush* pbrFill, int iTab, BOOL bIsActive,
                                     const CDARABaseTabWnd* pTabWnd)
{
    const COLORREF own = pTabWnd ? pTabWnd->GetTabBkColor(iTab) : (COLORREF)-1;
    // A tab's own colour, where -1 means none, applies just while the tab is inactive. An active
    // tab goes on to the brush it was given. This comes before the style test, so shaped tabs with
    // a colour of their own are filled here too.
    if (own != (COLORREF)-1 && !bIsActive) {
        CBrush brush(own);
        pDC->FillRect(&rectFill, &brush);
        return;
    }
    if (!pTabWnd || HasShapedStyle(pTabWnd)) {
        CDARAVisualManager::OnFillTab(pDC, rectFill, pbrFill, iTab, bIsActive, pTabWnd);
        return;
    }
    // An inactive plain tab shows the tab area behind it.
    if (bIsActive && pbrFill)
        pDC->FillRect(&rectFill, pbrFill);
}

void CDARAVisualManagerXP::OnDrawTabCloseButton(CDC* pDC, CRect rect, const CDARABaseTabWnd*, BOOL bIsHighlighted,
                                                BOOL bIsPressed, BOOL)
{
    // The pressed flag counts only together with the highlight: a button pressed while the pointer
    // is elsewhere looks idle. The frame comes after the glyph so that it stays whole.
    if (bIsHighlighted)
        OnFillHighlightedArea(pDC, rect, bIsPressed ? &m_brHighlightDn : &m_brHighlight, nullptr);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 5, rect, CDARAMenuGlyphs::kNormal, CSize(0, 0));
    if (bIsHighlighted)
        Frame(pDC, rect, m_clrMenuItemBorder);
}

void CDARAVisualManagerXP::OnEraseTabsButton(CDC* pDC, CRect rect, CWnd* pButton, const CDARABaseTabWnd* pTabWnd)
{
    // Buttons beside tabs that are not flat have no face of their own and show the tab area, so
    // this depends on OnEraseTabsArea accepting a null tab window.
    if (!pTabWnd || !pTabWnd->IsFlatTab()) {
        OnEraseTabsArea(pDC, rect, pTabWnd);
        return;
    }
    // The cast gives null for a window of another class, and the bar face then stays chosen.
    auto* button = DYNAMIC_DOWNCAST(CDARAButton, pButton);
    CBrush* brush = &DARAGlobals().m_brBarFace;
    if (button && button->m_bHighlighted)
        brush = button->m_bPushed ? &m_brHighlightDn : &m_brHighlight;
    pDC->FillRect(&rect, brush);
    OnFillHighlightedArea(pDC, rect, brush, nullptr);
}

void CDARAVisualManagerXP::OnDrawTabsButtonBorder(CDC* pDC, CRect& rect, CDARAButton* pButton, UINT,
                                                  const CDARABaseTabWnd* pTabWnd)
{
    if (!pButton)
        return;
    const COLORREF darkShadow = DARAGlobals().m_clrBarDarkShadow;
    // On flat tabs pushed and highlighted buttons share one dark frame, as the fill from
    // OnEraseTabsButton already tells them apart.
    if (pTabWnd && pTabWnd->IsFlatTab()) {
        if (pButton->m_bPushed || pButton->m_bHighlighted)
            Frame(pDC, rect, darkShadow);
        return;
    }
    // Draw3dRect takes the top-left colour first. Swapping the two colours turns the edge round
    // between a button that is both pushed and highlighted and one that is just one of the two.
    if (pButton->m_bPushed && pButton->m_bHighlighted)
        pDC->Draw3dRect(&rect, darkShadow, m_clrGripper);
    else if (pButton->m_bPushed || pButton->m_bHighlighted)
        pDC->Draw3dRect(&rect, m_clrGripper, darkShadow);
}

// ---- task panes ----

void CDARAVisualManagerXP::OnDrawTasksGroupCaption(CDC* pDC, CDARATaskGroupItem* pGroup, BOOL bIsHighlighted,
                                                   BOOL bIsSelected, BOOL bCanCollapse)
{
    if (!pGroup)
        return;
    CDARAGlobals& g = DARAGlobals();
    const bool highContrast = g.m_bIsBlackHighContrast || g.m_bIsWhiteHighContrast;
    CDARATasksPane* pane = pGroup->m_pPane;
    // A group without a pane is treated as an ordinary one. Classes derived from the tool box also
    // pass this test.
    const bool toolBox = pane && pane->IsKindOf(RUNTIME_CLASS(CDARAToolBoxEx));
    const CRect caption = pGroup->m_rect;
    // A tool box's caption is a dark band with its expand box at the left;
    // its icon and text then go where any group's do, the text right of
    // the box.
    int toolBoxTextLeft = -1;
    if (toolBox) {
        CRect band = caption;
        // The band must be painted before the icon and text are placed, or it would cover them.
        band.DeflateRect(1, 0, 1, 1);
        pDC->FillSolidRect(&band, highContrast ? g.m_clrWindow : g.m_clrBarShadow);
        if (bCanCollapse) {
            int box = 9;
            // Adding 0.5 before the cast rounds to the nearest pixel: at a scale of 1.5 the box is
            // 9 * 1.5 = 13.5, which becomes 14.
            if (g.m_bScaleImages && g.m_dblScale != 1.0)
                box = static_cast<int>(box * g.m_dblScale + 0.5);
            // The box is centred in the band: a band 20 high with a box of 9 leaves (20 - 9) / 2 =
            // 5 above it. Unscaled, the text then starts at band.left + 6 + 9 + 6, which is 21
            // pixels in.
            const int top = band.top + (band.Height() - box) / 2;
            const CRect expand(band.left + 6, top, band.left + 6 + box, top + box);
            pDC->FillRect(&expand, &g.m_brBarFace);
            OnDrawExpandBox(pDC, expand, !pGroup->m_bIsCollapsed, g.m_clrBarText);
            toolBoxTextLeft = expand.right + 6;
        }
    }
    // The helper draws the icon and returns the room left for the name, so it is called for a tool
    // box too, even though the left edge may be replaced afterwards.
    CRect text = DrawTasksGroupIconAndPlaceText(pDC, pGroup, bIsHighlighted, bIsSelected, bCanCollapse);
    if (toolBoxTextLeft >= 0) {
        text.left = toolBoxTextLeft;
        // In a narrow caption the new left edge can pass the right one; this makes the rectangle
        // empty instead of inverted.
        text.right = std::max(text.right, text.left);
    }
    // Window-coloured text suits the dark band of a tool box. In high contrast the band itself has
    // the window colour, so the text must come from the group or the window text colour to be
    // seen.
    COLORREF color = g.m_clrWindow;
    if (!toolBox || highContrast) {
        // The hot colour is a sign that a click does something, so a group that cannot collapse
        // keeps its normal colour. A value of -1 means the group sets none.
        color = (bIsHighlighted && bCanCollapse) ? pGroup->m_clrTextHot : pGroup->m_clrText;
        if (color == (COLORREF)-1)
            color = g.m_clrWindowText;
    }
    CFont* oldFont = pDC->SelectObject(&g.m_fontBold);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(color);
    pDC->DrawText(pGroup->m_strName, &text, DT_SINGLELINE | DT_VCENTER);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);

    // The collapse button sits in the caption's bottom-right corner.
    if (toolBox || !bCanCollapse || pGroup->m_strName.IsEmpty())
        return;
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    const CRect button(caption.right - glyph.cx, caption.bottom - glyph.cy, caption.right, caption.bottom);
    // A caption smaller than the glyph gets no button, which would otherwise stick out over the
    // left or top edge.
    if (button.left < caption.left || button.top < caption.top)
        return;
    if (bIsHighlighted) {
        CPen* oldPen = pDC->SelectObject(&g.m_penSelection);
        CBrush* oldBrush = pDC->SelectObject(&m_brHighlight);
        pDC->Rectangle(&button);
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
    }
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, pGroup->m_bIsCollapsed ? 0 : 7, button, CDARAMenuGlyphs::kNormal,
                                      CSize(0, 0));
}

void CDARAVisualManagerXP::OnDrawTask(CDC* pDC, CDARATaskItem* pTask, CImageList* pIcons, BOOL bIsHighlighted,
                                      BOOL bIsSelected)
{
    if (!pTask)
        return;
    if (pTask->m_bIsSeparator) {
        const int y = (pTask->m_rect.top + pTask->m_rect.bottom) / 2;
        Line(pDC, DARAGlobals().m_clrBarShadow, pTask->m_rect.left, y, pTask->m_rect.right, y);
        return;
    }
    // A hot task without a colour of its own takes the pane's hot text.
    const COLORREF hot = pTask->m_clrTextHot;
    // The base class reads the colour from the task itself, so the look's colour is lent to the
    // task for this one call and the saved value is put back after it. Without that, -1 would be
    // lost and the task would keep this look's colour.
    if (hot == (COLORREF)-1)
        pTask->m_clrTextHot = m_clrTaskPaneHotText;
    CDARAVisualManager::OnDrawTask(pDC, pTask, pIcons, bIsHighlighted, bIsSelected);
    pTask->m_clrTextHot = hot;
}

void CDARAVisualManagerXP::OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL)
{
    // The interior is not filled; a line along the top edge is all that sets it off from the
    // caption.
    Line(pDC, DARAGlobals().m_clrBarShadow, rect.left, rect.top, rect.right, rect.top);
}

// The empty body is deliberate in effect: it replaces the base class drawing, so the group area
// has no border.
void CDARAVisualManagerXP::OnDrawTasksGroupAreaBorder(CDC*, int, int, int, int, BOOL, BOOL) {}

void CDARAVisualManagerXP::OnDrawTasksScrollButton(CDC* pDC, CRect& rect, int nOffset, int nGlyph,
                                                   BOOL bHighlighted)
{
    CRect fill = rect;
    // Only the background grows upwards, while highlight, frame and glyph keep to rect. With
    // rect.top at 50 and an offset of 4, the window colour starts at 46.
    fill.top -= nOffset;
    pDC->FillRect(&fill, &DARAGlobals().m_brWindow);
    if (bHighlighted) {
        pDC->FillRect(&rect, &m_brHighlight);
        Frame(pDC, rect, m_clrMenuItemBorder);
    }
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, nGlyph, rect, CDARAMenuGlyphs::kNormal, CSize(0, 0));
}

// ---- mini frames, popup windows ----

void CDARAVisualManagerXP::OnDrawMiniFrameBorder(CDC* pDC, CDARAMiniFrameWnd* pFrameWnd, CRect rectBorder,
                                                 CRect rectBorderSize)
{
    // Null and other kinds of mini frame keep the base class border; the light bands below are for
    // floating task panes.
    if (!pFrameWnd || !pFrameWnd->IsKindOf(RUNTIME_CLASS(CDARATaskPaneMiniFrameWnd))) {
        CDARAVisualManager::OnDrawMiniFrameBorder(pDC, pFrameWnd, rectBorder, rectBorderSize);
        return;
    }
    DrawFloatingBorderBands(pDC, rectBorder, rectBorderSize, FALSE, &DARAGlobals().m_brLight);
}

void CDARAVisualManagerXP::OnDrawAppBarBorder(CDC* pDC, CDARAAppBarWnd*, CRect rectBorder, CRect rectBorderSize)
{
    DrawFloatingBorderBands(pDC, rectBorder, rectBorderSize, FALSE, &DARAGlobals().m_brLight);
}

void CDARAVisualManagerXP::OnDrawAppBarCaption(CDC* pDC, CDARAAppBarWnd*, CRect rectCaption,
                                               const CString& strCaption)
{
    // The caption joins the border's outer bands, as a floating toolbar's
    // caption does.
    DrawAppBarCaption(pDC, rectCaption, strCaption, m_brFloatingToolbarBorder, DARAGlobals().m_clrCaptionText);
}

// ---- planner and grid ----

COLORREF CDARAVisualManagerXP::OnFillPlannerCaption(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bIsToday,
                                                    BOOL bIsSelected, BOOL bNoBorder, BOOL bHorz)
{
    // Just today's caption differs in this look. For it the selection, border and direction flags
    // make no difference.
    if (!bIsToday)
        return CDARAVisualManager::OnFillPlannerCaption(pDC, pView, rect, bIsToday, bIsSelected, bNoBorder, bHorz);
    rect.DeflateRect(1, 1);
    pDC->FillRect(&rect, &m_brHighlight);
    // The line lies on the last filled row, since the fill ends before rect.bottom.
    Line(pDC, m_clrMenuItemBorder, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
    return DARAGlobals().m_clrButtonText;
}

void CDARAVisualManagerXP::OnFillPlannerTodayCaption(CDC* pDC, CDARAPlannerView*, CRect rect)
{
    // Unlike OnFillPlannerCaption, this fills the whole rectangle without an inset and underlines
    // it in the separator colour.
    pDC->FillRect(&rect, &m_brHighlight);
    Line(pDC, m_clrSeparator, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
}

COLORREF CDARAVisualManagerXP::OnFillGridSelectedItem(CDARAGridCtrl*, CDC* pDC, CRect rect, BOOL bSelected, BOOL)
{
    // For an item that is not selected nothing is painted, and -1 is returned in place of a text
    // colour.
    if (!bSelected)
        return (COLORREF)-1;
    rect.DeflateRect(1, 1);
    OnFillHighlightedArea(pDC, rect, &m_brHighlight, nullptr);
    Frame(pDC, rect, m_clrMenuItemBorder);
    return GetTextOnHighlight();
}
