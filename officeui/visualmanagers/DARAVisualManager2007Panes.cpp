// The 2007 look's docking bar and mini frame captions (system caption
// colours inside a bar-face edge), the caption bar's information area,
// floating borders, the Outlook bar splitter (the style's tear image between
// two lines), separator tasks, the style's tooltip record and calendar
// colours.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/controls/DARAToolTipParams.h"
#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARACaptionBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAStatusBar.h"
#include "officeui/docking/DARATaskPaneMiniFrameWnd.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <cstring>

// Captions, floating borders, Outlook bar parts, status bar panes and separator tasks are painted
// here with the style's colours and images, and tooltip and calendar settings are handed out. A
// method tests IsStyleUsable and otherwise leaves the work to the 2003 look. Where a fill method
// returns a COLORREF, it is the text colour that goes with the background just painted, so the two
// have to be chosen from the same state. A few methods let the 2003 look work first and then
// replace only some of its colours.
COLORREF CDARAVisualManager2007::OnFillDockingBarCaption(CDC* pDC, CDARABaseControlBar* pBar, BOOL bActive,
                                                         CRect rectCaption, CRect rectButtons)
{
    // A null bar, or one for which UsesButtonColors holds, also gets the older caption, so pBar
    // can be relied on only after this test.
    if (!IsStyleUsable() || !pBar || DARADraw::UsesButtonColors(pBar))
        return CDARAVisualManager2003::OnFillDockingBarCaption(pDC, pBar, bActive, rectCaption, rectButtons);
    CDARAGlobals& g = DARAGlobals();
    const int L = rectCaption.left, T = rectCaption.top, R = rectCaption.right, B = rectCaption.bottom;
    CPen pen(PS_SOLID, 1, g.m_clrBarFace);
    CPen* oldPen = pDC->SelectObject(&pen);
    // LineTo leaves out its end point, so the three strokes meet without painting the two top
    // corners. The bottom stays open, and the sides run past the caption's bottom edge.
    pDC->MoveTo(L, B + 2);
    pDC->LineTo(L, T);
    pDC->MoveTo(L + 1, T);
    pDC->LineTo(R - 1, T);
    pDC->MoveTo(R - 1, T + 1);
    pDC->LineTo(R - 1, B + 2);
    // The old pen goes back before the local one is destroyed at the end of the method, as a pen
    // must not be deleted while selected.
    pDC->SelectObject(oldPen);
    // For a caption of (0,0)-(100,18) this is (1,1)-(99,20), the area between the side lines at
    // columns 0 and 99.
    const CRect inside(L + 1, T + 1, R - 1, B + 2);
    pDC->FillRect(&inside, bActive ? &g.m_brActiveCaption : &g.m_brInactiveCaption);
    return bActive ? g.m_clrCaptionText : g.m_clrInactiveCaptionText;
}

COLORREF CDARAVisualManager2007::GetCaptionBarTextColor(CDARACaptionBar* pBar)
{
    return IsStyleUsable() ? m_clrCaptionBarText : CDARAVisualManager2003::GetCaptionBarTextColor(pBar);
}

COLORREF CDARAVisualManager2007::OnFillCaptionBarButton(CDC* pDC, CDARACaptionBar* pBar, CRect rect, BOOL bIsPressed,
                                                        BOOL bIsHighlighted, BOOL bIsDisabled, BOOL bHasDropDownArrow,
                                                        BOOL bIsSysButton)
{
    // The older look paints the button in every case. Only the text colour it returns may be
    // replaced below.
    const COLORREF text = CDARAVisualManager2003::OnFillCaptionBarButton(pDC, pBar, rect, bIsPressed, bIsHighlighted,
                                                                        bIsDisabled, bHasDropDownArrow, bIsSysButton);
    // The menu bar colour applies just to system buttons of a bar in message bar mode. A
    // highlighted one keeps the older look's text, which suits the highlight that look has
    // painted.
    if (IsStyleUsable() && pBar && pBar->m_bIsMessageBarMode && bIsSysButton && !bIsHighlighted)
        return m_clrMenuBarBtnText;
    return text;
}

void CDARAVisualManager2007::OnDrawCaptionBarInfoArea(CDC* pDC, CDARACaptionBar* pBar, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawCaptionBarInfoArea(pDC, pBar, rect);
        return;
    }
    CDARAGlobals& g = DARAGlobals();
    // The gradient covers the whole rectangle, so the one pixel frame has to be drawn after it to
    // stay visible.
    CDARADCPainter(*pDC).FillLinearGradient(rect, g.m_clrBarFace, RGB(255, 255, 255), TRUE);
    pDC->Draw3dRect(&rect, g.m_clrBarDarkShadow, g.m_clrBarDarkShadow);
}

COLORREF CDARAVisualManager2007::OnFillMiniFrameCaption(CDC* pDC, CRect rect, CDARAMiniFrameWnd* pFrameWnd,
                                                        BOOL bActive)
{
    if (!IsStyleUsable())
        return CDARAVisualManager2003::OnFillMiniFrameCaption(pDC, rect, pFrameWnd, bActive);
    // A floating toolbar's caption never shows as active.
    if (pFrameWnd && DYNAMIC_DOWNCAST(CDARABaseToolBar, pFrameWnd->GetControlBar()))
        bActive = FALSE;
    CDARAGlobals& g = DARAGlobals();
    // Brush and text colour both follow bActive as adjusted above, so a floating toolbar gets the
    // inactive pair even when the caller passes TRUE.
    pDC->FillRect(&rect, bActive ? &g.m_brActiveCaption : &g.m_brInactiveCaption);
    return bActive ? g.m_clrCaptionText : g.m_clrInactiveCaptionText;
}

void CDARAVisualManager2007::OnDrawMiniFrameBorder(CDC* pDC, CDARAMiniFrameWnd* pFrameWnd, CRect rectBorder,
                                                   CRect rectBorderSize)
{
    // Only task pane mini frames take the style's bands. Other mini frames, and a null one, keep
    // the older border.
    if (!IsStyleUsable() || !pFrameWnd || !pFrameWnd->IsKindOf(RUNTIME_CLASS(CDARATaskPaneMiniFrameWnd))) {
        CDARAVisualManager2003::OnDrawMiniFrameBorder(pDC, pFrameWnd, rectBorder, rectBorderSize);
        return;
    }
    DrawFloatingBorderBands(pDC, rectBorder, rectBorderSize, TRUE);
}

void CDARAVisualManager2007::OnDrawFloatingToolbarBorder(CDC* pDC, CDARABaseToolBar* pToolBar, CRect rectBorder,
                                                         CRect rectBorderSize)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawFloatingToolbarBorder(pDC, pToolBar, rectBorder, rectBorderSize);
        return;
    }
    // Floating toolbars share the band drawing with task pane mini frames, so a change to
    // DrawFloatingBorderBands shows in both.
    DrawFloatingBorderBands(pDC, rectBorder, rectBorderSize, TRUE);
}

void CDARAVisualManager2007::OnDrawOutlookBarSplitter(CWnd* pBar, CDC* pDC, CRect* pRect, BOOL bFlag)
{
    // A null rectangle is passed on to the older look, since the lines below dereference pRect.
    if (!IsStyleUsable() || !pRect) {
        CDARAVisualManager2003::OnDrawOutlookBarSplitter(pBar, pDC, pRect, bFlag);
        return;
    }
    const CRect rect = *pRect;
    CDARADCPainter(*pDC).FillLinearGradient(rect, m_clrCaptionBarGradientDark, m_clrCaptionBarGradientLight, TRUE);
    // The tear image is optional: with an empty strip the splitter is just the gradient and its
    // two lines. The image sits one pixel lower than the rectangle, and the lines are drawn last
    // so that they stay on top.
    if (m_imgToolBarTear.GetCount() > 0) {
        CRect tear = rect;
        tear.OffsetRect(0, 1);
        m_imgToolBarTear.DrawImageAligned(pDC, tear, 0, 1, 1, CRect(0, 0, 0, 0), 255);
    }
    CPen* oldPen = pDC->SelectObject(&m_penBottomLine);
    pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rect.right, rect.top);
    // The bottom of a rectangle lies just outside it, hence the 1: a splitter from 0 to 7 has its
    // lines on rows 0 and 6.
    pDC->MoveTo(rect.left, rect.bottom - 1);
    pDC->LineTo(rect.right, rect.bottom - 1);
    pDC->SelectObject(oldPen);
}

COLORREF CDARAVisualManager2007::OnFillOutlookBarCaption(CDC* pDC, CRect rect, int nExtra)
{
    // Drawn as the 2003 look does; only the text takes the style's colour.
    const COLORREF text = CDARAVisualManager2003::OnFillOutlookBarCaption(pDC, rect, nExtra);
    // The call above has to run even when its colour is dropped, because it paints the background.
    return IsStyleUsable() ? m_clrOutlookCaptionTextNormal : text;
}

void CDARAVisualManager2007::OnFillOutlookPageButton(CWnd* pBar, CDC* pDC, CRect rect, BOOL bClassicColors,
                                                     BOOL bIsHighlighted, BOOL bIsPushed, COLORREF* pClrText)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnFillOutlookPageButton(pBar, pDC, rect, bClassicColors, bIsHighlighted, bIsPushed,
                                                        pClrText);
        return;
    }
    if (m_ctrlOutlookWndPageBtn.IsValid()) {
        // Pushed counts 2 and highlighted 1, so a button that is both shows frame 3 and an idle
        // one frame 0.
        const int frame = bIsPushed ? (bIsHighlighted ? 3 : 2) : (bIsHighlighted ? 1 : 0);
        DrawSkin(m_ctrlOutlookWndPageBtn, pDC, rect, frame);
    } else {
        // Without the skin the button is a gradient, and these idle colours stand unless a state
        // below replaces them. The combined state is tested first, since the pushed branch would
        // otherwise catch it. The pushed pair runs from light to dark, the reverse of the others.
        COLORREF first = m_clrBarGradientDark, second = m_clrBarGradientLight;
        if (bIsPushed && bIsHighlighted) {
            first = m_clrHighlightDnGradientDark;
            second = m_clrHighlightDnGradientLight;
        } else if (bIsPushed) {
            first = m_clrHighlightCheckedGradientLight;
            second = m_clrHighlightCheckedGradientDark;
        } else if (bIsHighlighted) {
            first = m_clrHighlightGradientDark;
            second = m_clrHighlightGradientLight;
        }
        CDARADCPainter(*pDC).FillLinearGradient(rect, first, second, TRUE);
    }
    // The caller may pass null if it needs no text colour. Pushed wins over highlighted here, so a
    // button that is both takes the pressed colour although its background has a look of its own.
    if (pClrText)
        *pClrText = bIsPushed ? m_clrOutlookPageTextPressed
                              : (bIsHighlighted ? m_clrOutlookPageTextHighlighted : m_clrOutlookPageTextNormal);
}

void CDARAVisualManager2007::OnDrawStatusBarPaneBorder(CDC* pDC, CWnd* pBar, CRect rectPane, UINT uiID,
                                                       UINT nStyle)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawStatusBarPaneBorder(pDC, pBar, rectPane, uiID, nStyle);
        return;
    }
    // The stretching pane of a bar with an extended area has no border.
    auto* statusBar = DYNAMIC_DOWNCAST(CDARAStatusBar, pBar);
    // Only a CDARAStatusBar can skip the border. For another kind of bar the cast gives null and
    // the pane is drawn as usual.
    if (statusBar && statusBar->m_bDrawExtendedArea && (nStyle & SBPS_STRETCH))
        return;
    rectPane.OffsetRect(1, 0);
    m_imgStatusBarPaneBorder.DrawImageAligned(pDC, rectPane, 0, 2, 3, CRect(0, 0, 0, 0), 255);
}

void CDARAVisualManager2007::OnDrawStatusBarSizeBox(CDC* pDC, CWnd* pStatBar, CRect rectSizeBox)
{
    // The test covers the image strip too, so a style without a size box picture still shows the
    // older look's grip.
    if (!IsStyleUsable() || m_imgStatusBarSizeBox.GetCount() == 0) {
        CDARAVisualManager2003::OnDrawStatusBarSizeBox(pDC, pStatBar, rectSizeBox);
        return;
    }
    m_imgStatusBarSizeBox.DrawImageAligned(pDC, rectSizeBox, 0, 2, 2, CRect(0, 0, 0, 0), 255);
}

COLORREF CDARAVisualManager2007::GetStatusBarPaneTextColor(CWnd* pStatusBar, CDARAStatusBarPaneInfo* pPane)
{
    if (!IsStyleUsable() || !pPane)
        return CDARAVisualManager2003::GetStatusBarPaneTextColor(pStatusBar, pPane);
    // The disabled state is tested first, so it overrides a colour set on the pane itself.
    if (pPane->nStyle & SBPS_DISABLED)
        return m_clrStatusBarTextDisabled;
    // A pane's clrText of -1 means it has no colour of its own and takes the style's.
    return pPane->clrText != (COLORREF)-1 ? pPane->clrText : m_clrStatusBarText;
}

void CDARAVisualManager2007::OnDrawOutlookPageButtonBorder(CWnd* pBar, CDC* pDC, CRect& rectBtn, BOOL bIsPushed,
                                                           BOOL bClassicColors)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawOutlookPageButtonBorder(pBar, pDC, rectBtn, bIsPushed, bClassicColors);
        return;
    }
    // The border is the same whether or not the button is pushed, as bIsPushed and bClassicColors
    // reach only the older look.
    pDC->Draw3dRect(&rectBtn, DARAGlobals().m_clrHighlight, m_clrToolBarBottomLine);
}

void CDARAVisualManager2007::OnDrawTask(CDC* pDC, CDARATaskItem* pTask, CImageList* pIcons, BOOL bIsHighlighted,
                                        BOOL bIsSelected)
{
    // Ordinary tasks, and a null one, are left to the older look. The style changes separators
    // alone.
    if (!IsStyleUsable() || !pTask || !pTask->m_bIsSeparator) {
        CDARAVisualManager2003::OnDrawTask(pDC, pTask, pIcons, bIsHighlighted, bIsSelected);
        return;
    }
    // Fades in from both ends towards the border colour in the middle.
    const CRect& rect = pTask->m_rect;
    // The line is one pixel high at the middle of the task: for a rectangle from 10 to 20 it fills
    // row 15.
    const int y = (rect.top + rect.bottom) / 2;
    CDARADCPainter(*pDC).FillSplitGradient(CRect(rect.left, y, rect.right, y + 1), m_clrTaskPaneGroupAreaLight,
                                           m_clrTaskPaneGroupBorder, m_clrTaskPaneGroupBorder,
                                           m_clrTaskPaneGroupAreaLight, FALSE, 50);
}

BOOL CDARAVisualManager2007::GetToolTipParams(DWORD* pParams, UINT)
{
    // A null buffer is refused before either look can write to it.
    if (!pParams)
        return FALSE;
    // The style's record is used only when m_bToolTipParams says there is one. The method's own
    // second argument is ignored, and the older look is always asked with -1.
    if (!IsStyleUsable() || !m_bToolTipParams)
        return CDARAVisualManager2003::GetToolTipParams(pParams, (UINT)-1);
    // The record is copied byte for byte, so despite its DWORD type pParams has to point to at
    // least sizeof(m_ToolTipParams) writable bytes. A change to that structure changes what
    // callers must provide.
    std::memcpy(pParams, &m_ToolTipParams, sizeof(m_ToolTipParams));
    return TRUE;
}

void CDARAVisualManager2007::GetCalendarColors(const CDARACalendar* pCalendar, CDARACalendarColors& colors)
{
    // The older look fills the structure first, so the colours not replaced below keep its values.
    // Called later, it could overwrite the style's.
    CDARAVisualManager2003::GetCalendarColors(pCalendar, colors);
    if (!IsStyleUsable())
        return;
    colors.clrCaption = m_clrCaptionBarGradientDark;
    colors.clrCaptionText = m_clrCaptionBarText;
    // The selected day uses the highlight's dark gradient colour with the highlighted Outlook page
    // text, and the two should be changed together to stay readable.
    colors.clrSelected = m_clrHighlightGradientDark;
    colors.clrSelectedText = m_clrOutlookPageTextHighlighted;
}
