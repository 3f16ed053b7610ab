// How the tab window paints: the frame, lines and separators are its own;
// tabs, the strip's background, the buttons and the resize bar are the
// visual manager's.
#include "officeui/controls/DARATabWnd.h"

#include "officeui/docking/DARADockingMessages.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

// Connects the window's messages to their handlers and paints the tab window from back to front.
// OnPaint hands a drawing context to PaintTabs, which takes colours and brushes from the visual
// manager, draws background, frame and edge lines, then the inactive tabs, the active tab over
// them, and last the splitter and resize bar. DrawTab and DrawFlatTab read m_iDrawingTab and
// DrawTab also reads m_rectCurrClip, so PaintTabs has to set these first. The strip's buttons
// paint through the same visual manager, with their parent tab window passed along.
BEGIN_MESSAGE_MAP(CDARATabWnd, CDARABaseTabWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
    ON_WM_SETFOCUS()
    ON_WM_HSCROLL()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
    ON_REGISTERED_MESSAGE(DARAMessages().m_uiUpdateToolTips, OnUpdateToolTips)
END_MESSAGE_MAP()

void CDARATabButton::OnFillBackground(CDC* pDC, const CRect& rectClient)
{
    // The cast gives null under another kind of parent; the glyph style is then left as it was.
    auto* tabs = DYNAMIC_DOWNCAST(CDARATabWnd, GetParent());
    CDARAVisualManager::GetInstance()->OnEraseTabsButton(pDC, rectClient, this, tabs);
    if (tabs)
        m_nStdImageState = tabs->GetButtonGlyphStyle(this);
}

void CDARATabButton::OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState)
{
    CDARAVisualManager::GetInstance()->OnDrawTabsButtonBorder(pDC, rectClient, this, uiState,
                                                              DYNAMIC_DOWNCAST(CDARATabWnd, GetParent()));
}

BOOL CDARATabWnd::OnEraseBkgnd(CDC* pDC)
{
    // With visible tabs the background is left to OnPaint, which avoids flicker. TRUE tells
    // Windows in both cases that no erasing is left to do.
    if (!m_bSkipErase && GetVisibleTabCount() == 0) {
        CRect client;
        GetClientRect(&client);
        pDC->FillRect(&client, &DARAGlobals().m_brFace);
    }
    return TRUE;
}

void CDARATabWnd::OnSysColorChange()
{
    CDARABaseTabWnd::OnSysColorChange();
    // The brush is rebuilt while m_clrActiveTabFg holds -1. The old brush must be deleted first,
    // because an MFC object that still owns a handle cannot take a new one.
    if (m_bFlat && m_clrActiveTabFg == (COLORREF)-1) {
        m_brActiveTab.DeleteObject();
        m_brActiveTab.CreateSolidBrush(GetActiveTabBackColour());
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void CDARATabWnd::DrawTab(CDC* pDC, CDARATabInfo* pTab, BOOL bActive)
{
    if (!pTab->m_bVisible)
        return;
    // An overlapping tab that begins left of the tabs area is left out as a whole, not cut off.
    if (IsOverlappingStyle() && pTab->m_rect.left < m_rectTabsArea.left)
        return;
    CRect meet;
    // Tabs outside the area to be painted are skipped. An empty m_rectCurrClip sets no limit.
    if (!m_rectCurrClip.IsRectEmpty() && !meet.IntersectRect(&m_rectCurrClip, &pTab->m_rect))
        return;
    CDARAVisualManager::GetInstance()->OnDrawTab(pDC, pTab->m_rect, m_iDrawingTab, bActive, this);
}

void CDARATabWnd::DrawFlatTab(CDC* pDC, CDARATabInfo* pTab, BOOL bActive)
{
    if (!pTab->m_bVisible)
        return;
    // Goes by visibility alone, without the overlap and clip tests of DrawTab; the region set in
    // PaintTabs does the cutting.
    CDARAVisualManager::GetInstance()->OnDrawTab(pDC, pTab->m_rect, m_iDrawingTab, bActive, this);
}

void CDARATabWnd::DrawResizeDragRect(CRect& rectNew, CRect& rectOld)
{
    // Draws on the desktop, outside this window's own painting, so both rectangles are in screen
    // coordinates.
    CWindowDC dc(GetDesktopWindow());
    // Half the bar plus one makes the two sides of the outline meet, giving a solid bar: a width
    // of 6 gives 4, and twice 4 covers 6.
    const int thickness = (m_nResizeMode == RESIZE_VERT ? m_rectResizeDrag.Width() : m_rectResizeDrag.Height()) / 2 + 1;
    const CSize size(thickness, thickness);
    // DrawDragRect inverts pixels, so drawing the old rectangle again removes it. That works if it
    // is exactly the one drawn before.
    dc.DrawDragRect(&rectNew, size, rectOld.IsRectEmpty() ? nullptr : &rectOld, size);
}

void CDARATabWnd::OnPaint()
{
    CPaintDC paintDC(this);
    // Declared after paintDC and so destroyed before it, while paintDC is still valid and already
    // has the clip set below.
    CDARABufferedDC buffered(&paintDC, this);
    PaintTabs(*buffered.GetDrawDC());
    // The copy leaves the page windows' area as it is on the screen.
    if (buffered.GetDrawDC() != &paintDC)
        paintDC.ExcludeClipRect(&m_rectWndArea);
}

void CDARATabWnd::FillStripSideBand(CDC& dc, const CRect& frame, const CRect& strip, CBrush* pbrFace) const
{
    // Between the strip and the page windows, across the frame.
    CRect band(frame.left, 0, frame.right, 0);
    if (m_nTabLocation == LOCATION_TOP) {
        // With the strip ending at 24 and the page area starting at 30, rows 24 to 29 are filled.
        // If the two touch or overlap, the band is empty and nothing is drawn.
        band.top = (std::max)(frame.top, strip.bottom);
        band.bottom = m_rectWndArea.top;
    } else {
        band.top = m_rectWndArea.bottom;
        band.bottom = (std::min)(frame.bottom, strip.top);
    }
    if (!band.IsRectEmpty())
        dc.FillRect(&band, pbrFace);
}

void CDARATabWnd::DrawStripInnerLine(CDC& dc, const CRect& frame, const CRect& strip, int b, CPen& penBlack) const
{
    dc.SelectObject(&penBlack);
    // This is the strip's row nearest to the pages: with strip.bottom at 24 it is 23. The black
    // pen stays selected afterwards.
    const int y = m_nTabLocation == LOCATION_TOP ? strip.bottom - 1 : strip.top;
    dc.MoveTo(frame.left + b, y);
    dc.LineTo(frame.right - b, y);
}

void CDARATabWnd::PaintTabs(CDC& dc)
{
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    CDARAGlobals& g = DARAGlobals();
    // Kept for DrawTab, which compares each tab with it.
    dc.GetClipBox(&m_rectCurrClip);

    COLORREF clrDark, clrBlack, clrHighlight, clrFace, clrDarkShadow, clrLight;
    CBrush* pbrFace = nullptr;
    CBrush* pbrBlack = nullptr;
    vm->GetTabFrameColors(this, clrDark, clrBlack, clrHighlight, clrFace, clrDarkShadow, clrLight, pbrFace, pbrBlack);
    CPen penDark(PS_SOLID, 1, clrDark);
    CPen penBlack(PS_SOLID, 1, clrBlack);
    CPen penHighlight(PS_SOLID, 1, clrHighlight);

    CRect rect;
    GetClientRect(&rect);
    // The resize bar's room is taken off first, so that the frame ends beside the bar.
    if (m_nResizeMode == RESIZE_VERT)
        rect.right -= m_rectResize.Width();
    else if (m_nResizeMode == RESIZE_HORIZ)
        rect.bottom -= m_rectResize.Height();

    // The earlier objects are kept and selected again at the end, since the pens made here are
    // destroyed when the method returns.
    CBrush* oldBrush = dc.SelectObject(pbrFace);
    CPen* oldPen = dc.SelectObject(&penDark);
    // A hidden strip also loses the border, which leads to the single outline in the last branch
    // below.
    const int b = GetTabsHeight() < 1 ? 0 : m_nTabBorderSize;
    const BOOL top = m_nTabLocation == LOCATION_TOP;

    CRect strip = rect;
    if (top)
        strip.bottom = m_rectTabsArea.bottom;
    else
        strip.top = m_rectTabsArea.top;
    // The page windows paint their own area.
    dc.ExcludeClipRect(&m_rectWndArea);

    // The look may keep the MDI document tabs unframed.
    const BOOL drawFrame = m_bDrawFrame && (!IsMDIDocumentTabs() || vm->IsMDITabsFrameDrawn());
    const BOOL erased = vm->OnEraseTabsFrame(&dc, rect, this);
    // The full fill is needed when the look painted nothing and no frame follows. With a frame,
    // the branches below fill the bands around the pages themselves.
    if (!erased && !drawFrame)
        dc.FillRect(&rect, pbrFace);
    vm->OnEraseTabsArea(&dc, strip, this);

    const BOOL stripShown = GetTabsHeight() > 0;
    if (b > 0) {
        CRect frame = rect;
        // Three-dimensional tabs stand outside the frame, so it starts where the strip ends. With
        // flat tabs it goes around the strip too.
        if (!m_bFlat) {
            if (top)
                frame.top = strip.bottom;
            else
                frame.bottom = strip.top;
        }
        if (m_bFlatFrame) {
            CRect outer = frame;
            // The outer line shares one row with the strip: with strip.bottom at 24 it starts at
            // 23.
            if (m_bFlat) {
                if (top)
                    outer.top = strip.bottom - 1;
                else
                    outer.bottom = strip.top + 1;
            }
            // Moves inside the outer line, so that the fills do not lie under it.
            frame.DeflateRect(1, 1);
            if (drawFrame && !erased) {
                dc.FillRect(CRect(frame.left, frame.top, frame.left + b, frame.bottom), pbrFace);
                dc.FillRect(CRect(frame.right - b - 1, frame.top, frame.right, frame.bottom), pbrFace);
                dc.FillRect(CRect(frame.left, frame.top, frame.right, frame.top + b), pbrFace);
                dc.FillRect(CRect(frame.left, frame.bottom - b, frame.right, frame.bottom), pbrFace);
                FillStripSideBand(dc, frame, strip, pbrFace);
            }
            if (m_bFlat)
                DrawStripInnerLine(dc, frame, strip, b, penBlack);
            // Drawn in the face colour first, so that without a frame, or with a hidden strip, no
            // dark line shows.
            dc.Draw3dRect(&outer, clrFace, clrFace);
            if (stripShown) {
                if (drawFrame)
                    dc.Draw3dRect(&outer, clrDark, clrDark);
                if (!m_bIsStyle4) {
                    // LineTo leaves out its end point. With outer.right at 200 and b at 4, the
                    // line stops before 199 with a frame, which keeps the dark corner, and before
                    // 195 without one.
                    const int end = outer.right - (drawFrame ? 1 : b + 1);
                    if (top) {
                        dc.SelectObject(&penHighlight);
                        dc.MoveTo(outer.left, outer.top);
                        dc.LineTo(end, outer.top);
                    } else {
                        dc.SelectObject(&penBlack);
                        dc.MoveTo(outer.left, outer.bottom - 1);
                        dc.LineTo(end, outer.bottom - 1);
                    }
                }
            }
        } else if (drawFrame) {
            // Two nested one-pixel edges make the raised border and use up 2 pixels of its width.
            dc.Draw3dRect(&frame, clrHighlight, clrDarkShadow);
            frame.DeflateRect(1, 1);
            dc.Draw3dRect(&frame, clrLight, clrDark);
            frame.DeflateRect(1, 1);
            if (erased || frame.IsRectEmpty()) {
                frame.DeflateRect(2, 2);
            } else {
                dc.FillRect(CRect(frame.left, frame.top, frame.left + b, frame.bottom), pbrFace);
                dc.FillRect(CRect(frame.right - b, frame.top, frame.right, frame.bottom), pbrFace);
                dc.FillRect(CRect(frame.left, frame.top, frame.right, frame.top + b), pbrFace);
                dc.FillRect(CRect(frame.left, frame.bottom - b, frame.right, frame.bottom), pbrFace);
                FillStripSideBand(dc, frame, strip, pbrFace);
                if (m_bFlat)
                    DrawStripInnerLine(dc, frame, strip, b, penBlack);
                // Takes off what is left of the border: with b at 4, 2 more pixels before the
                // sunken inner edge.
                if (b > 2)
                    frame.DeflateRect(b - 2, b - 2);
                dc.Draw3dRect(&frame, clrDarkShadow, clrHighlight);
            }
        }
    } else {
        // Without a border, one outline runs from the strip's edge row to the far side of the
        // client area.
        CRect line = rect;
        if (top)
            line.top = m_rectTabsArea.bottom - 1;
        else
            line.bottom = m_rectTabsArea.top + 1;
        dc.FrameRect(&line, m_bFlat ? pbrBlack : pbrFace);
    }

    // An MDI tab bar leaves the line out when the look says so.
    if (m_bTopEdge && top && !(IsMDIDocumentTabs() && !vm->IsDrawTopLineOverMDITabs())) {
        dc.SelectObject(&penDark);
        // The line goes up the left side, across the top and down the right, and stays open
        // towards the pages. Each piece starts at the corner the one before left out.
        dc.MoveTo(rect.left, m_rectTabsArea.bottom);
        dc.LineTo(rect.left, rect.top);
        dc.LineTo(rect.right - 1, rect.top);
        dc.LineTo(rect.right - 1, m_rectTabsArea.bottom);
    }

    CFont* oldFont = dc.SelectObject(m_bFlat ? &m_fntTabs : &g.m_fontRegular);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(g.m_clrButtonText);

    // A tabs area of 5 pixels or less in either direction gets no tabs drawn.
    if (m_rectTabsArea.Width() > 5 && m_rectTabsArea.Height() > 5) {
        CRect clip = m_rectTabsArea;
        // One pixel of room at the sides and b above and below lets the tabs reach over the frame
        // line.
        clip.InflateRect(1, b, 1, b);
        CRgn region;
        region.CreateRectRgnIndirect(&clip);
        // Replaces the earlier clip, including the exclusion of the page area.
        dc.SelectClipRgn(&region);
        // Runs backwards so that, where tabs overlap, the one with the lower index lies on top.
        // The active tab is left for last and covers its neighbours.
        for (int i = m_iTabsNum - 1; i >= 0; --i) {
            if (i == m_iActiveTab || !m_arTabs[i]->m_bVisible)
                continue;
            m_iDrawingTab = i;
            if (m_bFlat) {
                dc.SelectObject(&penBlack);
                DrawFlatTab(&dc, m_arTabs[i], FALSE);
            } else {
                DrawTab(&dc, m_arTabs[i], FALSE);
            }
        }
        if (CDARATabInfo* active = GetTabInfo(m_iActiveTab)) {
            m_iDrawingTab = m_iActiveTab;
            dc.SetTextColor(g.m_clrWindowText);
            if (m_bFlat) {
                dc.SelectObject(&m_brActiveTab);
                dc.SelectObject(&m_fntTabsBold);
                dc.SetTextColor(GetActiveTabTextColour());
                dc.SelectObject(&penBlack);
                DrawFlatTab(&dc, active, TRUE);
                // A line in the tab's own colour covers the frame line at its open side, so that
                // tab and page look joined.
                CPen penActive(PS_SOLID, 1, GetActiveTabBackColour());
                dc.SelectObject(&penActive);
                const int y = top ? active->m_rect.bottom : active->m_rect.top;
                // A tab scrolled partly out must not draw left of the strip: with the tab at -12
                // and the tabs area at 20, the line starts at 21.
                dc.MoveTo((std::max)(active->m_rect.left + 1, m_rectTabsArea.left + 1), y);
                dc.LineTo(active->m_rect.right, y);
                // penActive ends with this block, and a pen must not be destroyed while it is
                // still selected.
                dc.SelectObject(&penDark);
            } else {
                // Within an MDI tab group the label is bold just when m_bBoldInGroup is set as
                // well.
                if (m_bIsActiveTabBold && (!IsInMDIClientArea() || m_bBoldInGroup))
                    dc.SelectObject(&g.m_fontBold);
                DrawTab(&dc, active, TRUE);
            }
        }
        // Outside the tab loop, -1 says that no tab is being drawn.
        m_iDrawingTab = -1;
        dc.SelectClipRgn(nullptr);
    }

    if (!m_rectTabSplitter.IsRectEmpty()) {
        CRect splitter = m_rectTabSplitter;
        dc.FillRect(&splitter, pbrFace);
        dc.Draw3dRect(&splitter, clrDarkShadow, clrDark);
        splitter.DeflateRect(1, 1);
        dc.Draw3dRect(&splitter, clrHighlight, clrDark);
    }

    // When the tabs are scrolled, a line at the strip's left end shows where they are cut off.
    if (m_bFlat && m_nTabsHorzOffset > 0) {
        dc.SelectObject(&penDark);
        const int x = m_rectTabsArea.left - 1;
        if (top) {
            dc.MoveTo(x, m_rectTabsArea.bottom);
            dc.LineTo(x, m_rectTabsArea.top + 2);
        } else {
            dc.MoveTo(x, m_rectTabsArea.top + 1);
            dc.LineTo(x, m_rectTabsArea.bottom - 2);
        }
    }

    if (!m_rectResize.IsRectEmpty())
        vm->OnDrawTabsAreaEdge(&dc, this, m_nResizeMode == RESIZE_VERT, m_rectResize, pbrFace, &penDark);

    // The original objects go back in before the local pens are destroyed.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}
