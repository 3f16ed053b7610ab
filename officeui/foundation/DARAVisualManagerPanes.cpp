// The base look's drawing of tab windows, highlighted items, mini frames,
// the Outlook bar, list boxes, the tasks pane, sliders, expand boxes,
// splitters, the dialog look's check boxes, radio buttons and borders,
// auto-hide buttons, property-sheet lists, browse and spin buttons, bar
// containers and the tool box.
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAToolBox.h"

#include "officeui/controls/DARAButton.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAPopupWindowParts.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>
#include <vector>

using namespace DARADraw;

namespace {

// Both colours passed to Draw3dRect are the same, so this gives a flat one-pixel outline just
// inside rect and leaves the interior alone. Callers nest rings by deflating their rect between
// calls.
void VisualManagerPanesFrame(CDC* pDC, const CRect& rect, COLORREF clr) { pDC->Draw3dRect(&rect, clr, clr); }

// LineTo leaves out its end pixel, so a chain of these calls must start each piece where the last
// one ended, or the corner pixel stays unpainted. The previous pen is put back, so pen may be a
// local of the caller that dies soon after.
void VisualManagerPanesLine(CDC* pDC, CPen* pen, int x1, int y1, int x2, int y2)
{
    CPen* old = pDC->SelectObject(pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(old);
}

// The checkerboard brush of a mixed check box.
void FillMixed(CDC* pDC, const CRect& rect)
{
    // CreateBitmap wants each row padded to 16 bits, hence one WORD per row although a row is 8
    // pixels wide. 0xAA is 10101010 and 0x55 is 01010101, so neighbouring rows are shifted by one
    // pixel.
    const WORD pattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    CBitmap bitmap;
    bitmap.CreateBitmap(8, 8, 1, 1, pattern);
    CBrush brush;
    brush.CreatePatternBrush(&bitmap);
    // A monochrome pattern brush takes its two colours from the DC: 0 bits show the text colour
    // and 1 bits the background colour. What the caller last set there decides how the
    // checkerboard looks.
    pDC->FillRect(&rect, &brush);
}

}  // namespace

// ---- tabs ----

void CDARAVisualManager::OnEraseTabsArea(CDC* pDC, CRect rect, const CDARABaseTabWnd*)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brBarFace);
}

// Draws one tab in one of three shapes: a flat trapezoid, a tab sloped on both sides, or the
// rectangular family with the notebook style and style 5. Each branch paints its shape and narrows
// content to the room left inside it; the common tail then passes content to OnDrawTabContent. A
// null pTabWnd draws nothing. After a full pass the DC has no clip region selected, so a caller
// that relies on its own clipping must select it again.
void CDARAVisualManager::OnDrawTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive,
                                   const CDARABaseTabWnd* pTabWnd)
{
    if (!pTabWnd)
        return;
    CDARAGlobals& g = DARAGlobals();
    // (COLORREF)-1 stands for "no colour of its own" throughout this file. It cannot clash with an
    // RGB value, whose top byte is zero.
    const COLORREF tabColor = pTabWnd->GetTabBkColor(iTab);
    CRect clip;
    // The clip box is read before any clipping below, because SelectClipRgn(nullptr) drops the
    // caller's region along with the tab's. The box is what the content is clipped to at the end,
    // and its right edge is where an overlong tab gets cut.
    pDC->GetClipBox(&clip);
    const BOOL onTop = pTabWnd->IsTabsOnTop();
    CRect content = rectTab;

    if (pTabWnd->IsFlatTab()) {
        // Each slanted side spans half the tab height. With a tabs height of 20, h is 10, so a top
        // tab from x 0 to 80 has its short edge from 10 to 70 and its full width at the bottom,
        // next to the page.
        const int h = pTabWnd->GetTabsHeight() / 2;
        POINT pts[4];
        if (onTop) {
            pts[0] = {rectTab.left + h, rectTab.top + 1};
            pts[1] = {rectTab.left, rectTab.bottom};
            pts[2] = {rectTab.right, rectTab.bottom};
            pts[3] = {rectTab.right - h, rectTab.top + 1};
            content.top += 1;
            content.left += 2;
        } else {
            pts[0] = {rectTab.left, rectTab.top};
            pts[1] = {rectTab.left + h, rectTab.bottom - 1};
            pts[2] = {rectTab.right - h, rectTab.bottom - 1};
            pts[3] = {rectTab.right, rectTab.top};
            content.bottom -= 1;
        }
        // Only an inactive tab with its own colour gets a brush here. In the other case Polygon
        // fills with whatever brush the caller has selected, and both cases outline with the
        // caller's pen, so the DC must arrive with these set.
        if (!bIsActive && tabColor != (COLORREF)-1) {
            CBrush brush(tabColor);
            CBrush* old = pDC->SelectObject(&brush);
            pDC->Polygon(pts, 4);
            pDC->SelectObject(old);
        } else {
            pDC->Polygon(pts, 4);
        }
    } else if (pTabWnd->IsLeftRightRounded()) {
        // Sloped tabs: built for tabs below the body, mirrored for tabs on top.
        std::vector<POINT> pts;
        // The left side is walked downwards, one pixel inwards for every two down, and stops
        // stepping once y reaches bottom - 4. For top 0, bottom 20 and left 0, y goes from 2 to 16
        // in seven steps, so xl ends at 7 and the last two points are (7, 20) and (9, 20).
        const int top = rectTab.top, bottom = rectTab.bottom;
        int xl = rectTab.left, xr = rectTab.right;
        pts.push_back({xl, top});
        pts.push_back({xl, top + 2});
        int y = top + 2;
        while (y < bottom - 4) {
            y += 2;
            ++xl;
            pts.push_back({xl, y});
        }
        pts.push_back({xl, bottom});
        pts.push_back({xl + 2, bottom});
        // Remembers how many points belong to the left side. The last of them is its innermost
        // one, and content.left is taken from it after the right side has been appended.
        const int leftEnd = static_cast<int>(pts.size());
        std::vector<POINT> right;
        right.push_back({xr, top});
        right.push_back({xr, top + 2});
        y = top + 2;
        while (y < bottom - 4) {
            y += 2;
            --xr;
            right.push_back({xr, y});
        }
        right.push_back({xr, bottom});
        right.push_back({xr - 2, bottom});
        // The right side was built from top to bottom as well, so it is appended backwards. The
        // polygon then runs down the left, across, and up the right without crossing itself.
        for (auto it = right.rbegin(); it != right.rend(); ++it)
            pts.push_back(*it);
        // Reflects each y about the middle of the tab: with top 0 and bottom 20, a y of 2 becomes
        // 18, so the wide end lies at the bottom. The x values stay as they are, which keeps
        // leftEnd and xr valid for the content rectangle.
        if (onTop)
            for (auto& p : pts)
                p.y = top + bottom - p.y;
        CRgn region;
        region.CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), WINDING);
        // RGN_AND keeps the caller's clipping and adds the tab's shape, so OnFillTab can fill the
        // whole of rectTab and still colour just the inside of the slopes.
        pDC->SelectClipRgn(&region, RGN_AND);
        CBrush brush(tabColor == (COLORREF)-1 ? g.m_clrFace : tabColor);
        OnFillTab(pDC, rectTab, &brush, iTab, bIsActive, pTabWnd);
        pDC->SelectClipRgn(nullptr);
        CPen pen(PS_SOLID, 1, g.m_clrBarShadow);
        CPen* oldPen = pDC->SelectObject(&pen);
        for (size_t i = 0; i + 1 < pts.size(); i += 2) {
            pDC->MoveTo(pts[i]);
            pDC->LineTo(pts[i + 1]);
        }
        pDC->SelectObject(oldPen);
        // The text keeps clear of both slopes. In the example of seven steps, a tab from 0 to 100
        // gets content from 9 to 91: the right side has moved in to 93 and gives up two more
        // pixels.
        content.left = pts[leftEnd - 1].x;
        content.right = xr - 2;
    } else {
        CRect area;
        pTabWnd->GetTabsRect(area);
        // The notebook style (4) overlaps its neighbours; style 5 narrows
        // the active tab's content and strip.
        const bool notebook = DARADraw::IsTabStyle4(pTabWnd);
        const bool style5 = DARADraw::IsTabStyle5(pTabWnd);
        const int H = rectTab.Height();
        // An inactive notebook tab other than the first must show H more pixels than the others
        // before it is worth drawing, since its slope takes up the first H. With the tabs area
        // ending at 200, a tab starting at 175 and H of 20, the active tab passes (185) while an
        // inactive one is skipped (205).
        int extra = 0;
        if (notebook && !bIsActive && iTab != 0)
            extra = H;
        // Skips tabs that lie outside the tabs area or show less than about ten pixels in it. The
        // test comes before any clip region is selected, so the DC goes back as it came.
        if (area.right < rectTab.left + 10 + extra || area.left >= rectTab.right - 10)
            return;
        const bool fill = tabColor != (COLORREF)-1 || notebook || style5 || m_bFillPlainTabs;

        if (notebook || style5) {
            // For a tab 100 wide and 20 high at the origin the points are (0,20) twice, (2,20),
            // (20,2), (24,0), (98,0), (100,2) and (100,20): a 45-degree slope on the left and a
            // clipped corner on the right. The code below addresses these points by index, so
            // their order matters.
            POINT outline[8] = {{rectTab.left, rectTab.bottom},       {rectTab.left, rectTab.bottom},
                                {rectTab.left + 2, rectTab.bottom},   {rectTab.left + H, rectTab.top + 2},
                                {rectTab.left + H + 4, rectTab.top},  {rectTab.right - 2, rectTab.top},
                                {rectTab.right, rectTab.top + 2},     {rectTab.right, rectTab.bottom}};
            // Must come before the region, the polyline and the highlight lines, which all use the
            // outline. The result tells whether the right end has to be closed by a straight line
            // at clip.right and which pen the right edge gets.
            const bool cut =
                DARADraw::FitTabOutline(outline, 8, clip.right, !onTop, rectTab.bottom + rectTab.top - 1);
            CRgn region;
            region.CreatePolygonRgn(outline, 8, WINDING);
            pDC->SelectClipRgn(&region, RGN_AND);
            COLORREF fillColor = tabColor;
            // Choice of colour for a tab without its own: window colour for the active tab if the
            // tab window asks for it, face colour otherwise. In this look OnFillTab overrides the
            // choice for an active notebook tab outside high contrast, filling it with the window
            // brush.
            if (fillColor == (COLORREF)-1)
                fillColor = (bIsActive && pTabWnd->IsActiveTabWindowColor()) ? g.m_clrWindow : g.m_clrFace;
            CBrush brush(fillColor);
            OnFillTab(pDC, rectTab, &brush, iTab, bIsActive, pTabWnd);
            pDC->SelectClipRgn(nullptr);
            // Drawn with the caller's pen and after the clip region is dropped, because a polygon
            // region leaves out its right and bottom boundary pixels and would cut the outline
            // there. Polyline does not close the figure, so no line is drawn from the last point
            // back to the first.
            pDC->Polyline(outline, 8);
            if (cut) {
                pDC->MoveTo(clip.right, rectTab.top);
                pDC->LineTo(clip.right, rectTab.bottom);
            }
            // Tabs on top get a second line one pixel inside the outline: light along the slope
            // and the top edge, then down the right side in light or shadow.
            if (onTop) {
                CPen highlight(PS_SOLID, 1, g.m_clrBarHighlight);
                CPen shadow(PS_SOLID, 1, g.m_clrBarShadow);
                CPen* old = pDC->SelectObject(&highlight);
                pDC->MoveTo(outline[2].x + 1, outline[2].y);
                pDC->LineTo(outline[3].x + 1, outline[3].y + 1);
                pDC->LineTo(outline[4].x, outline[4].y + 1);
                pDC->LineTo(outline[5].x, outline[5].y + 1);
                // The right edge turns to shadow for an inactive, uncut tab in the 3D look. old
                // still holds the pen from before highlight, so restoring it below is right
                // whichever of the two local pens is selected last.
                if (!bIsActive && !cut && m_b3DTabs)
                    pDC->SelectObject(&shadow);
                pDC->MoveTo(outline[6].x - 1, outline[6].y);
                pDC->LineTo(outline[7].x - 1, outline[7].y);
                pDC->SelectObject(old);
            }
        } else {
            CRect clipTab = rectTab;
            // A plain tab that runs past the visible area is cut at clip.right, so neither its
            // fill nor its edges go beyond it.
            clipTab.right = std::min(clipTab.right, clip.right);
            CRgn region;
            region.CreateRectRgnIndirect(&clipTab);
            pDC->SelectClipRgn(&region, RGN_AND);
            // In this branch notebook and style5 are both false, so a plain tab is filled if it
            // has its own colour or m_bFillPlainTabs is set. Otherwise the background under it
            // shows through and just the edges are drawn.
            if (fill) {
                CBrush brush(tabColor == (COLORREF)-1 ? g.m_clrFace : tabColor);
                CRect inner = rectTab;
                OnFillTab(pDC, inner, &brush, iTab, bIsActive, pTabWnd);
            }
            CPen highlight(PS_SOLID, 1, g.m_clrBarHighlight);
            CPen shadow(PS_SOLID, 1, g.m_clrBarShadow);
            CPen dark(PS_SOLID, 1, g.m_clrBarDarkShadow);
            // R is the last pixel column inside the tab, but B is one row below its last row,
            // since a rectangle's bottom is exclusive. The clip region selected above hides
            // anything drawn on row B.
            const int L = rectTab.left, T = rectTab.top, R = rectTab.right - 1, B = rectTab.bottom;
            if (onTop) {
                // The right edge is drawn upwards from base, and LineTo includes its start. An
                // active tab therefore starts on row B and an inactive one a row higher.
                const int base = bIsActive ? B : B - 1;
                // In the 3D look a top tab is lit from the upper left: dark on the right,
                // highlight elsewhere. Without it both pens are the shadow pen and the tab has a
                // uniform thin outline.
                CPen* rightPen = m_b3DTabs ? &dark : &shadow;
                CPen* restPen = m_b3DTabs ? &highlight : &shadow;
                VisualManagerPanesLine(pDC, rightPen, R, base, R, T + 2);
                VisualManagerPanesLine(pDC, rightPen, R, T + 2, R - 2, T);
                VisualManagerPanesLine(pDC, restPen, R - 2, T, L + 2, T);
                VisualManagerPanesLine(pDC, restPen, L + 2, T, L, T + 2);
                VisualManagerPanesLine(pDC, restPen, L, T + 2, L, B);
                if (m_b3DTabs)
                    VisualManagerPanesLine(pDC, &shadow, R - 1, base, R - 1, T + 1);
            } else {
                // Tabs below the page keep the same light from the upper left, so just the left
                // edge is highlighted; the bottom and the right edge are dark. The path runs down
                // the left, along the bottom and up the right.
                CPen* leftPen = m_b3DTabs ? &highlight : &shadow;
                CPen* restPen = m_b3DTabs ? &dark : &shadow;
                VisualManagerPanesLine(pDC, leftPen, L, T, L, B - 2);
                VisualManagerPanesLine(pDC, restPen, L, B - 2, L + 2, B);
                VisualManagerPanesLine(pDC, restPen, L + 2, B, R - 2, B);
                VisualManagerPanesLine(pDC, restPen, R - 2, B, R, B - 2);
                // Aims at T - 1 because LineTo omits the last pixel; with T as the target the
                // topmost pixel of the right edge would stay unpainted.
                VisualManagerPanesLine(pDC, restPen, R, B - 2, R, T - 1);
                if (m_b3DTabs) {
                    CPen* old = pDC->SelectObject(&shadow);
                    pDC->MoveTo(L + 3, B - 1);
                    pDC->LineTo(R - 2, B - 1);
                    pDC->LineTo(R - 1, B - 2);
                    pDC->LineTo(R - 1, T - 1);
                    pDC->SelectObject(old);
                }
            }
            pDC->SelectClipRgn(nullptr);
        }

        // Paints a strip two pixels high just outside rectTab, on the side of the page, so that
        // the active tab and the page join without a line between them. The clip to the tab's
        // shape must be gone by now, as the strip lies outside it. For a top tab ending at 20 the
        // strip covers rows 20 and 21.
        if (bIsActive) {
            CRect strip = rectTab;
            if (onTop) {
                strip.top = rectTab.bottom;
                strip.bottom = strip.top + 2;
            } else {
                strip.top = rectTab.top - 2;
                strip.bottom = rectTab.top;
            }
            if (style5)
                strip.left += 3;
            else if (notebook)
                strip.left += 1;
            // The strip follows the tab's fill: its own colour first, then the window brush for
            // the notebook style and style 5, then the bar face for plain tabs.
            if (tabColor != (COLORREF)-1) {
                CBrush brush(tabColor);
                pDC->FillRect(&strip, &brush);
            } else if (notebook || style5) {
                pDC->FillRect(&strip, &g.m_brWindow);
            } else {
                pDC->FillRect(&strip, &g.m_brBarFace);
            }
        }
        // Keeps the label clear of the slope, which is about H wide. The active style 5 tab gives
        // up less room: with H 20 and a margin of 4 it loses 15 on the left and 3 on the right,
        // where other tabs lose 20 and 4. A close button moves its left edge in by one more
        // margin.
        if (notebook || style5) {
            const int margin = pTabWnd->GetImageMargin();
            if (style5 && bIsActive) {
                content.left += H * 3 / 4;
                content.right -= margin * 3 / 4;
                if (pTabWnd->IsTabCloseButton())
                    content.left += margin;
            } else {
                content.left += H;
                content.right -= margin;
            }
            CRect tabs;
            pTabWnd->GetTabsRect(tabs);
            // A tab that reaches past the tabs area still ends its label two pixels inside it, so
            // the ellipsis of a shortened label stays visible.
            content.right = std::min<LONG>(content.right, tabs.right - 2);
        }
    }

    const COLORREF textColor = pTabWnd->GetTabTextColour(iTab);
    COLORREF oldText = 0;
    // The tab's own text colour applies to inactive tabs. It shows on flat tabs, whose label is
    // drawn in the DC's current colour; for the other shapes OnDrawTabContent replaces it if
    // GetTabTextColor returns something other than -1.
    const bool setColor = !bIsActive && textColor != (COLORREF)-1;
    if (setColor)
        oldText = pDC->SetTextColor(textColor);
    // Brings back the visible area saved at the start, now as a plain rectangle, so the icon and
    // the label cannot run outside it.
    CRgn clipRgn;
    clipRgn.CreateRectRgnIndirect(&clip);
    pDC->SelectClipRgn(&clipRgn);
    OnDrawTabContent(pDC, content, iTab, bIsActive, pTabWnd, (COLORREF)-1);
    pDC->SelectClipRgn(nullptr);
    if (setColor)
        pDC->SetTextColor(oldText);
}

// Fills rectFill with the window brush for the active tab of a flat, notebook or sloped tab
// window, provided the tab has no colour of its own and no high contrast theme is on. In other
// cases it uses pbrFill, and a null pbrFill then leaves the area untouched. Style 5 is not among
// the special shapes, so its active tab takes the brush it is given. The shape comes from the clip
// region the caller has selected.
void CDARAVisualManager::OnFillTab(CDC* pDC, CRect rectFill, CBrush* pbrFill, int iTab, BOOL bIsActive,
                                   const CDARABaseTabWnd* pTabWnd)
{
    CDARAGlobals& g = DARAGlobals();
    const bool special = pTabWnd && (pTabWnd->IsFlatTab() || DARADraw::IsTabStyle4(pTabWnd) ||
                                     pTabWnd->IsLeftRightRounded());
    if (bIsActive && !g.m_bIsBlackHighContrast && !g.m_bIsWhiteHighContrast && special &&
        pTabWnd->GetTabBkColor(iTab) == (COLORREF)-1)
        pDC->FillRect(&rectFill, &g.m_brWindow);
    else if (pbrFill)
        pDC->FillRect(&rectFill, pbrFill);
}

// Draws the close button of the active tab, then the icon, then the label in what is left of
// rectTab. clrText of -1 asks GetTabTextColor for the colour; if that gives -1 too, the DC's
// current text colour stays. Flat tabs get a centred label with no icon and ignore clrText.
void CDARAVisualManager::OnDrawTabContent(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive,
                                          const CDARABaseTabWnd* pTabWnd, COLORREF clrText)
{
    if (!pTabWnd)
        return;
    if (pTabWnd->IsTabCloseButton() && bIsActive)
        OnDrawTabCloseButton(pDC, pTabWnd->GetTabCloseButton(), pTabWnd, pTabWnd->IsTabCloseButtonHighlighted(),
                             pTabWnd->IsTabCloseButtonPressed(), FALSE);
    CString label;
    pTabWnd->GetTabLabel(iTab, label);
    // With mnemonics shown, DrawText turns an & into an underline under the next letter.
    // DT_NOPREFIX switches that off, and an & in the label is then printed as it is.
    const UINT prefix = pTabWnd->IsMnemonicsShown() ? 0 : DT_NOPREFIX;
    if (pTabWnd->IsFlatTab()) {
        pDC->DrawText(label, &rectTab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | prefix);
        return;
    }
    const CSize image = pTabWnd->GetImageSize();
    const int margin = pTabWnd->GetImageMargin();
    CRect text = rectTab;
    // The image is left out if the tab cannot hold it with a margin on both sides: a 16-pixel
    // image with a margin of 4 needs a width of 24. The label then starts at the left edge of
    // rectTab.
    if (rectTab.Width() >= image.cx + 2 * margin) {
        const int top = rectTab.top + (rectTab.Height() - image.cy) / 2;
        // An icon handle takes precedence over the image list. The zero sizes passed to
        // DrawIconEx, without DI_DEFAULTSIZE, draw the icon at its own size.
        if (HICON icon = pTabWnd->GetTabHicon(iTab)) {
            ::DrawIconEx(pDC->GetSafeHdc(), rectTab.left + 4, top, icon, 0, 0, 0, nullptr, DI_NORMAL);
        } else if (CImageList* list = pTabWnd->GetImageList()) {
            const int index = pTabWnd->GetTabImage(iTab);
            if (index >= 0)
                ImageList_Draw(list->GetSafeHandle(), index, pDC->GetSafeHdc(), rectTab.left + 4, top,
                               ILD_TRANSPARENT);
        }
        // The room for the image is reserved even if the tab has neither an icon nor a valid
        // index, so labels in one tab window line up. A 16-pixel image puts the text 26 pixels
        // from the left edge.
        text.left = rectTab.left + 4 + image.cx + 6;
        if (text.Width() < 2 * image.cx && !pTabWnd->IsLeftRightRounded())
            text.right -= 3;
    }
    COLORREF color = clrText;
    if (color == (COLORREF)-1)
        color = GetTabTextColor(pTabWnd, iTab, bIsActive);
    COLORREF old = 0;
    if (color != (COLORREF)-1)
        old = pDC->SetTextColor(color);
    UINT format = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | prefix;
    if (DARADraw::IsTabStyle4(pTabWnd) || DARADraw::IsTabStyle5(pTabWnd))
        format |= DT_CENTER;
    pDC->DrawText(label, &text, format);
    if (color != (COLORREF)-1)
        pDC->SetTextColor(old);
}

// The face fill and the edge appear while the button is highlighted; pressed without highlighted
// looks like the resting state. The glyph is drawn after the fill, which would otherwise cover it.
void CDARAVisualManager::OnDrawTabCloseButton(CDC* pDC, CRect rect, const CDARABaseTabWnd*, BOOL bIsHighlighted,
                                              BOOL bIsPressed, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    if (bIsHighlighted)
        pDC->FillRect(&rect, &g.m_brBarFace);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 5, rect, 0, CSize(0, 0));
    if (bIsHighlighted) {
        if (bIsPressed)
            pDC->Draw3dRect(&rect, g.m_clrBarDarkShadow, g.m_clrBarHighlight);
        else
            pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarDarkShadow);
    }
}

void CDARAVisualManager::OnEraseTabsButton(CDC* pDC, CRect rect, CWnd*, const CDARABaseTabWnd*)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brBarFace);
}

// Draws the button's edge and hands back in rect the area left for its content. A 20 by 20 button
// at the origin yields (2,2)-(18,18) when raised and (4,4)-(18,18) when pushed, so centred content
// moves one pixel down and right on a press.
void CDARAVisualManager::OnDrawTabsButtonBorder(CDC* pDC, CRect& rect, CDARAButton* pButton, UINT uiState,
                                                const CDARABaseTabWnd*)
{
    CDARAGlobals& g = DARAGlobals();
    // A button object counts as pushed just while it is highlighted too. Bit 1 of uiState forces
    // the pushed look without regard to the button, which may be null.
    const bool pushed = (pButton && pButton->m_bPushed && pButton->m_bHighlighted) || (uiState & 1);
    if (pushed) {
        pDC->Draw3dRect(&rect, g.m_clrBarDarkShadow, g.m_clrBarHighlight);
        rect.left += 2;
        rect.top += 2;
    } else {
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarDarkShadow);
    }
    rect.DeflateRect(2, 2);
}

// Brush and pen are independent and either may be null: the brush fills the strip and the pen
// draws its leading edge. The line comes second so that the fill does not cover it.
void CDARAVisualManager::OnDrawTabsAreaEdge(CDC* pDC, const CDARABaseTabWnd*, BOOL bVert, CRect rect, CBrush* pBrush,
                                            CPen* pPen)
{
    if (pBrush)
        pDC->FillRect(&rect, pBrush);
    if (pPen)
        DARADraw::LeadingEdgeLine(pDC, rect, pPen, bVert);
}

// Fills in the set of colours a tab window draws its frame with. A dialog control that is not in
// visual manager style takes the system's button colours, all others the bar colours, and a null
// pTabWnd counts as the latter. The two brushes returned are members of the shared globals, so the
// caller must not delete them.
void CDARAVisualManager::GetTabFrameColors(const CDARABaseTabWnd* pTabWnd, COLORREF& clrDark, COLORREF& clrBlack,
                                           COLORREF& clrHighlight, COLORREF& clrFace, COLORREF& clrDarkShadow,
                                           COLORREF& clrLight, CBrush*& pbrFace, CBrush*& pbrBlack)
{
    CDARAGlobals& g = DARAGlobals();
    const bool inDialog = pTabWnd && pTabWnd->IsDialogControl();
    const bool buttonColors = inDialog && !pTabWnd->m_bVisualManagerStyle;
    const bool style5 = DARADraw::IsTabStyle5(pTabWnd);
    const COLORREF active = pTabWnd ? pTabWnd->GetTabBkColor(pTabWnd->GetActiveTab()) : (COLORREF)-1;
    // A notebook tab window takes on the colour of its active tab, so that the frame matches the
    // tab. Without such a colour the face depends on whether the window is a dialog control.
    if (DARADraw::IsTabStyle4(pTabWnd) && active != (COLORREF)-1)
        clrFace = active;
    else
        clrFace = inDialog ? g.m_clrFace : g.m_clrBarFace;
    if (buttonColors) {
        clrDark = g.m_clrShadow;
        clrBlack = g.m_clrButtonText;
        // For style 5 the highlight equals the shadow colour, which turns the raised frame into a
        // flat one. The bar colours below do the same.
        clrHighlight = style5 ? g.m_clrShadow : g.m_clrHighlight;
        clrDarkShadow = g.m_clrDarkShadow;
        clrLight = g.m_clrLight;
        pbrFace = &g.m_brFace;
    } else {
        clrDark = g.m_clrBarShadow;
        clrBlack = g.m_clrBarText;
        clrHighlight = style5 ? g.m_clrBarShadow : g.m_clrBarHighlight;
        clrDarkShadow = g.m_clrBarDarkShadow;
        clrLight = g.m_clrBarLight;
        pbrFace = &g.m_brBarFace;
    }
    pbrBlack = &g.m_brDarkShadow;
}

BOOL CDARAVisualManager::OnEraseTabsFrame(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd)
{
    // The pages' frame of the base look is the active tab's own colour, as its tab area.
    return CDARAVisualManager::OnFillActiveTabArea(pDC, rect, pTabWnd);
}

BOOL CDARAVisualManager::OnFillActiveTabArea(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd)
{
    const COLORREF clr = pTabWnd ? pTabWnd->GetTabBkColor(pTabWnd->GetActiveTab()) : (COLORREF)-1;
    // FALSE means nothing was painted: the active tab has no colour of its own, or there is no tab
    // window.
    if (clr == (COLORREF)-1)
        return FALSE;
    CBrush brush(clr);
    pDC->FillRect(&rect, &brush);
    return TRUE;
}

// Fills an item's background and returns the text colour that goes with it, so the caller should
// draw its text in that colour to keep it readable.
COLORREF CDARAVisualManager::OnFillHighlightedItem(CDC* pDC, CRect rect, BOOL bHighlighted)
{
    CDARAGlobals& g = DARAGlobals();
    if (!bHighlighted) {
        pDC->FillRect(&rect, &g.m_brBarFace);
        return g.m_clrBarText;
    }
    pDC->FillRect(&rect, &g.m_brSelection);
    rect.DeflateRect(1, 1);
    // Draws a one-pixel frame, set in by one pixel, by XORing the DC's current brush with the
    // selection fill. The fill has to come first, and the frame's colour depends on the brush the
    // caller left selected. The four corner pixels are covered by two strips each, and XORing
    // twice restores them.
    pDC->PatBlt(rect.left, rect.top, 1, rect.Height(), PATINVERT);
    pDC->PatBlt(rect.left, rect.top, rect.Width(), 1, PATINVERT);
    pDC->PatBlt(rect.right - 1, rect.top, 1, rect.Height(), PATINVERT);
    pDC->PatBlt(rect.left, rect.bottom - 1, rect.Width(), 1, PATINVERT);
    return g.m_clrSelectionText;
}

void CDARAVisualManager::OnDrawMenuButtonArrowArea(CDC* pDC, CRect rect, BOOL bHighlighted)
{
    CDARAGlobals& g = DARAGlobals();
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    CRect area(rect.right - glyph.cx, rect.top, rect.right, rect.bottom);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 14, area, bHighlighted ? CDARAMenuGlyphs::kWhite : CDARAMenuGlyphs::kNormal,
                                      CSize(0, 0));
    // The rectangle is two pixels wide, so Draw3dRect leaves a dark column beside a light one: an
    // etched line between the button's text and its arrow, two pixels short of the top and bottom.
    CRect line(area.left - 3, rect.top + 2, area.left - 1, rect.bottom - 2);
    pDC->Draw3dRect(&line, g.m_clrShadow, g.m_clrHighlight);
}

// ---- mini frames, Outlook bar, list boxes ----

COLORREF CDARAVisualManager::OnFillMiniFrameCaption(CDC* pDC, CRect rect, CDARAMiniFrameWnd* pFrameWnd, BOOL bActive)
{
    CDARAGlobals& g = DARAGlobals();
    // A mini frame that holds a tool bar is shown with the active caption whatever bActive says.
    // Fill and text colour both follow this one flag, so they cannot drift apart.
    const bool active = bActive || (pFrameWnd && pFrameWnd->HoldsToolBar());
    pDC->FillSolidRect(&rect, active ? g.m_clrActiveCaption : g.m_clrInactiveCaption);
    return active ? g.m_clrCaptionText : g.m_clrInactiveCaptionText;
}

// Draws the border as rings from the outside in. Docking states 1 and 2 tint it dark red or dark
// blue: the top and left of the first ring and the bottom and right of the second. Other states,
// or a null frame, use the usual bar colours.
void CDARAVisualManager::OnDrawMiniFrameBorder(CDC* pDC, CDARAMiniFrameWnd* pFrameWnd, CRect rectBorder,
                                               CRect rectBorderSize)
{
    CDARAGlobals& g = DARAGlobals();
    const int state = pFrameWnd ? pFrameWnd->GetDockingState() : 0;
    const COLORREF outer = state == 1 ? RGB(127, 0, 0) : state == 2 ? RGB(0, 0, 127) : g.m_clrBarFace;
    CRect r = rectBorder;
    pDC->Draw3dRect(&r, outer, g.m_clrBarDarkShadow);
    r.DeflateRect(1, 1);
    pDC->Draw3dRect(&r, g.m_clrBarHighlight, (state == 1 || state == 2) ? outer : g.m_clrBarShadow);
    // The last two rings are placed by the border's thickness. With a border of 4 the rect is
    // already one pixel in and moves two more, so the rings fall on pixels 3 and 2 and, with the
    // first two, fill the border. Sides are taken from right and top, which assumes left equals
    // right and bottom equals top.
    r.DeflateRect(rectBorderSize.right - 2, rectBorderSize.top - 2);
    VisualManagerPanesFrame(pDC, r, g.m_clrBarFace);
    r.InflateRect(1, 1);
    VisualManagerPanesFrame(pDC, r, g.m_clrBarFace);
}

// Three fixed rings of one pixel each: outer edge, inner edge and a face-coloured one. The border
// size passed in is not used, so a thicker border needs more than this method paints.
void CDARAVisualManager::OnDrawFloatingToolbarBorder(CDC* pDC, CDARABaseToolBar*, CRect rectBorder, CRect)
{
    CDARAGlobals& g = DARAGlobals();
    CRect r = rectBorder;
    pDC->Draw3dRect(&r, g.m_clrBarFace, g.m_clrBarDarkShadow);
    r.DeflateRect(1, 1);
    pDC->Draw3dRect(&r, g.m_clrBarHighlight, g.m_clrBarShadow);
    r.DeflateRect(1, 1);
    VisualManagerPanesFrame(pDC, r, g.m_clrBarFace);
}

void CDARAVisualManager::OnFillOutlookPageButton(CWnd*, CDC* pDC, CRect rect, BOOL bClassicColors, BOOL, BOOL,
                                                 COLORREF* pClrText)
{
    // Reports that this look has no text colour of its own for page buttons. The pointer is
    // optional.
    if (pClrText)
        *pClrText = (COLORREF)-1;
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, bClassicColors ? &g.m_brFace : &g.m_brBarFace);
}

// A pushed button gets a flat shadow frame and its rect starts one pixel further right and down,
// which moves the content the caller draws next. The raised states leave rect as it was.
void CDARAVisualManager::OnDrawOutlookPageButtonBorder(CWnd*, CDC* pDC, CRect& rectBtn, BOOL bIsPushed,
                                                       BOOL bClassicColors)
{
    CDARAGlobals& g = DARAGlobals();
    if (bIsPushed) {
        VisualManagerPanesFrame(pDC, rectBtn, bClassicColors ? g.m_clrShadow : g.m_clrBarShadow);
        rectBtn.left++;
        rectBtn.top++;
    } else if (bClassicColors) {
        pDC->Draw3dRect(&rectBtn, g.m_clrHighlight, g.m_clrShadow);
    } else {
        pDC->Draw3dRect(&rectBtn, g.m_clrBarHighlight, g.m_clrBarShadow);
    }
}

void CDARAVisualManager::OnDrawOutlookBarSplitter(CWnd*, CDC* pDC, CRect* pRect, BOOL bFlag)
{
    if (pRect)
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, bFlag ? 24 : 13, *pRect, 0, CSize(0, 0));
}

// Returns the text colour for a selected item, or -1 for any other, whose background is left as
// the caller painted it.
COLORREF CDARAVisualManager::OnFillListBoxItem(CDC* pDC, int, int, CRect rect, BOOL bIsFocused, BOOL bIsSelected)
{
    CDARAGlobals& g = DARAGlobals();
    COLORREF text = (COLORREF)-1;
    if (bIsSelected) {
        pDC->FillRect(&rect, &g.m_brSelection);
        text = g.m_clrSelectionText;
    }
    // DrawFocusRect XORs its dotted frame onto the pixels below, so it must follow the selection
    // fill; the other way round the fill would erase it.
    if (bIsFocused)
        pDC->DrawFocusRect(&rect);
    return text;
}

COLORREF CDARAVisualManager::OnFillListBoxRow(CDC* pDC, CDARAListBox*, int nRow, CRect rect, BOOL bHighlighted,
                                              BOOL bSelected)
{
    // The highlighted flag goes in as the focus flag, so a highlighted row shows a focus
    // rectangle, while selection decides the fill. Changes made in an override of
    // OnFillListBoxItem reach rows through this call.
    return OnFillListBoxItem(pDC, 0, nRow, rect, bHighlighted, bSelected);
}

// ---- tasks pane ----

void CDARAVisualManager::OnFillTasksPaneArea(CDC* pDC, CRect rect)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brWindow);
}

// Paints the caption in layers: background, icon, name, and finally the collapse button. A tool
// box and an ordinary tasks pane part ways at the background, the text colour and the place of the
// button: an expand box on the left for the former, a glyph on the right for the latter.
void CDARAVisualManager::OnDrawTasksGroupCaption(CDC* pDC, CDARATaskGroupItem* pGroup, BOOL bIsHighlighted, BOOL,
                                                 BOOL bCanCollapse)
{
    if (!pGroup)
        return;
    CDARAGlobals& g = DARAGlobals();
    CDARATasksPane* pane = pGroup->m_pPane;
    const bool toolBox = pane && pane->IsKindOf(RUNTIME_CLASS(CDARAToolBoxEx));
    const CRect caption = pGroup->m_rect;
    // A tool box's caption is a dark band with its expand box at the left;
    // its icon and text then go where any group's do, the text right of
    // the box.
    int toolBoxTextLeft = -1;
    if (toolBox) {
        CRect band = caption;
        // The four values are left, top, right and bottom: the band keeps its top edge and gives
        // up a pixel on the other sides, where the background shows.
        band.DeflateRect(1, 0, 1, 1);
        pDC->FillSolidRect(&band, g.m_clrBarShadow);
        if (bCanCollapse) {
            int box = 9;
            // Adding 0.5 before the cast rounds to the nearest pixel: at a scale of 1.5 the
            // 9-pixel box becomes 14.
            if (g.m_bScaleImages && g.m_dblScale != 1.0)
                box = static_cast<int>(box * g.m_dblScale + 0.5);
            const int top = band.top + (band.Height() - box) / 2;
            const CRect expand(band.left + 6, top, band.left + 6 + box, top + box);
            pDC->FillRect(&expand, &g.m_brBarFace);
            OnDrawExpandBox(pDC, expand, !pGroup->m_bIsCollapsed, g.m_clrBarText);
            toolBoxTextLeft = expand.right + 6;
        }
    } else {
        pDC->FillSolidRect(&caption, pGroup->m_bIsSpecial ? g.m_clrSelection : g.m_clrBarFace);
    }
    // Has to follow the background fill, because it draws the group's icon at once as well as
    // working out where the name goes.
    CRect text = DrawTasksGroupIconAndPlaceText(pDC, pGroup, bIsHighlighted, FALSE, bCanCollapse);
    if (toolBoxTextLeft >= 0) {
        text.left = toolBoxTextLeft;
        // Moving the left edge can carry it past the right one in a narrow caption. This turns the
        // result into an empty rectangle instead of an inverted one.
        text.right = std::max(text.right, text.left);
    }
    CFont* oldFont = pDC->SelectObject(&g.m_fontBold);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF color;
    if (toolBox)
        color = g.m_clrWindow;
    else {
        // The hot colour applies if the group can be collapsed, since otherwise a click on the
        // caption has nothing to promise. An unset colour falls back to window colour on the
        // selection fill of a special group and to window text on the bar face.
        color = (bIsHighlighted && bCanCollapse) ? pGroup->m_clrTextHot : pGroup->m_clrText;
        if (color == (COLORREF)-1)
            color = pGroup->m_bIsSpecial ? g.m_clrWindow : g.m_clrWindowText;
    }
    const COLORREF oldColor = pDC->SetTextColor(color);
    pDC->DrawText(pGroup->m_strName, &text, DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);

    if (!toolBox && bCanCollapse && !pGroup->m_strName.IsEmpty()) {
        const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
        // The button sits in a square as wide as the caption is high, at its right end;
        // DrawTasksGroupIconAndPlaceText keeps the name out of that square. In a 200 by 24 caption
        // the square starts at 176, and a 10-pixel glyph is centred at 183, 7 down.
        CRect square(caption.right - caption.Height(), caption.top, caption.right, caption.bottom);
        // In a caption narrower than it is high the square would start left of the caption, so it
        // is cut there.
        square.left = std::max(square.left, caption.left);
        CRect button(square.left + (square.Width() - glyph.cx) / 2, square.top + (square.Height() - glyph.cy) / 2, 0, 0);
        button.right = button.left + glyph.cx;
        button.bottom = button.top + glyph.cy;
        if (bIsHighlighted) {
            CRect frame = button;
            frame.InflateRect(1, 1);
            pDC->Draw3dRect(&frame, g.m_clrWindow, g.m_clrBarShadow);
        }
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, pGroup->m_bIsCollapsed ? 0 : 7, button, 0, CSize(0, 0));
    }
}

// Draws the group's icon, if there is room for it, and returns the rectangle for the name. pGroup
// must not be null here, as it is read without a check. The pane's own offsets win over the look's
// defaults; -1 in the pane means not set.
CRect CDARAVisualManager::DrawTasksGroupIconAndPlaceText(CDC* pDC, CDARATaskGroupItem* pGroup, BOOL bIsHighlighted,
                                                         BOOL bIsSelected, BOOL bCanCollapse)
{
    const CRect& caption = pGroup->m_rect;
    CDARATasksPane* pane = pGroup->m_pPane;
    const int horzOffset = (pane && pane->m_nGroupCaptionHorzOffset != -1) ? pane->m_nGroupCaptionHorzOffset
                                                                         : m_nGroupCaptionHorzOffset;
    const int vertOffset = (pane && pane->m_nGroupCaptionVertOffset != -1) ? pane->m_nGroupCaptionVertOffset
                                                                         : m_nGroupCaptionVertOffset;
    CRect text = caption;
    // The icon must be narrower than the caption less the square for the collapse button: in a 200
    // by 24 caption, narrower than 176. Otherwise it is dropped and the name starts at the
    // horizontal offset.
    if (pGroup->m_hIcon && pGroup->m_sizeIcon.cx < caption.Width() - caption.Height()) {
        OnDrawTasksGroupIcon(pDC, pGroup, 5, bIsHighlighted, bIsSelected, bCanCollapse);
        text.left = caption.left + pGroup->m_sizeIcon.cx + 5;
    } else {
        text.left = caption.left + horzOffset;
    }
    text.top = caption.top + vertOffset;
    // A caption that can collapse reserves the square at its right end, others just the offset.
    // Never going below text.left keeps the width from turning negative.
    text.right = std::max(text.left, bCanCollapse ? caption.right - caption.Height() : caption.right - horzOffset);
    return text;
}

void CDARAVisualManager::OnDrawTasksGroupIcon(CDC* pDC, CDARATaskGroupItem* pGroup, int nIconHOffset, BOOL, BOOL, BOOL)
{
    if (!pGroup || !pGroup->m_hIcon)
        return;
    const CRect& caption = pGroup->m_rect;
    CDARATasksPane* pane = pGroup->m_pPane;
    const int vertOffset = (pane && pane->m_nGroupCaptionVertOffset != -1) ? pane->m_nGroupCaptionVertOffset
                                                                         : m_nGroupCaptionVertOffset;
    const int h = pGroup->m_sizeIcon.cy;
    // Half the offset is used on the left of the icon. With the 5 passed for captions that is 2
    // pixels, so a 32-pixel icon ends at 34 and the text, placed at 37, is 3 pixels away.
    const int x = caption.left + std::max(nIconHOffset / 2, 0);
    // Centres the icon between the offset top and the bottom of the caption. For a caption from 0
    // to 24 with no offset, a 16-pixel icon lands at 4. One 32 high would give a negative margin,
    // which is raised to 0, so it stands on the bottom edge and sticks out 8 pixels above the
    // caption.
    const int y = caption.bottom - h - std::max<LONG>((caption.bottom - h - (caption.top + vertOffset)) / 2, 0);
    ::DrawIconEx(pDC->GetSafeHdc(), x, y, pGroup->m_hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}

void CDARAVisualManager::OnDrawTasksGroupAreaBorder(CDC* pDC, int left, int top, int right, int bottom,
                                                    BOOL bSpecial, BOOL bNoTitle)
{
    CDARAGlobals& g = DARAGlobals();
    // Special groups use the selection pen and others the bar face pen, the same colours as their
    // captions, so border and caption look like one piece.
    CPen* old = pDC->SelectObject(bSpecial ? &g.m_penSelection : &g.m_penBarFace);
    pDC->MoveTo(left, top);
    pDC->LineTo(left, bottom - 1);
    pDC->LineTo(right - 1, bottom - 1);
    pDC->LineTo(right - 1, top);
    // Without a title the border closes itself along the top. With one, the caption takes the
    // place of the top line, and the right side goes one pixel further up because LineTo leaves
    // out its end.
    if (bNoTitle)
        pDC->LineTo(left, top);
    else
        pDC->LineTo(right - 1, top - 1);
    pDC->SelectObject(old);
}

// Draws one entry of a group: a separator line, a command, or a label, which is told by a command
// ID of 0. The icon comes first and pushes the text to the right.
void CDARAVisualManager::OnDrawTask(CDC* pDC, CDARATaskItem* pTask, CImageList* pIcons, BOOL bIsHighlighted, BOOL)
{
    if (!pTask)
        return;
    CDARAGlobals& g = DARAGlobals();
    CRect rect = pTask->m_rect;
    if (pTask->m_bIsSeparator) {
        CPen* old = pDC->SelectObject(&g.m_penBarFace);
        const int y = (rect.top + rect.bottom) / 2;
        pDC->MoveTo(rect.left, y);
        pDC->LineTo(rect.right, y);
        pDC->SelectObject(old);
        return;
    }
    CDARATasksPane* pane = pTask->m_pGroup ? pTask->m_pGroup->m_pPane : nullptr;
    // The pane is reached through the task's group, and either may be missing. The look's own gap
    // is then used, as it is when the pane's value is -1.
    const int gap = (pane && pane->m_nTasksIconHorzOffset != -1) ? pane->m_nTasksIconHorzOffset : m_nTaskIconGap;
    // Without a list, an index or any images the text starts at the left edge of the task; no room
    // is kept for a missing icon.
    if (pIcons && pTask->m_nIcon >= 0 && pIcons->GetImageCount() > 0) {
        ImageList_Draw(pIcons->GetSafeHandle(), pTask->m_nIcon, pDC->GetSafeHdc(), rect.left, rect.top,
                       ILD_TRANSPARENT);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(pIcons->GetSafeHandle(), &cx, &cy);
        rect.left += cx + gap;
    }
    const bool label = pTask->m_uiCommandID == 0;
    CFont* font;
    COLORREF color;
    // Three cases set font and colour. A disabled command is grey and ignores the highlight, an
    // enabled one is underlined and takes its hot colour while highlighted, and a label can be
    // bold but reacts to neither state.
    if (!label && !pTask->m_bEnabled) {
        font = &g.m_fontRegular;
        color = g.m_clrGrayText;
    } else if (!label) {
        font = bIsHighlighted ? &g.m_fontUnderline : &g.m_fontRegular;
        color = bIsHighlighted ? pTask->m_clrTextHot : pTask->m_clrText;
        if (color == (COLORREF)-1)
            color = g.m_clrWindowText;
    } else {
        font = pTask->m_bIsBold ? &g.m_fontBold : &g.m_fontRegular;
        color = pTask->m_clrText == (COLORREF)-1 ? g.m_clrWindowText : pTask->m_clrText;
    }
    CFont* oldFont = pDC->SelectObject(font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(color);
    // Labels and commands have separate wrap settings in the pane. A task without a pane is drawn
    // on a single line.
    const bool wrap = pane && (label ? pane->m_bWrapLabels : pane->m_bWrapTasks);
    if (wrap) {
        pDC->DrawText(pTask->m_strName, &rect, DT_WORDBREAK);
    } else {
        // Works on a copy, so the task keeps its line breaks for when it is wrapped. The breaks
        // are removed without a space in their place: "a\r\nb" is drawn as "ab".
        CString single = pTask->m_strName;
        single.Remove(L'\n');
        single.Remove(L'\r');
        pDC->DrawText(single, &rect, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
    }
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

// The face fill starts nOffset pixels above the button to cover the strip over it, while edge and
// glyph stay within rect. The highlight is laid over that fill, and the glyph goes last so that it
// is not tinted.
void CDARAVisualManager::OnDrawTasksScrollButton(CDC* pDC, CRect& rect, int nOffset, int nGlyph, BOOL bHighlighted)
{
    CDARAGlobals& g = DARAGlobals();
    CRect fill = rect;
    fill.top -= nOffset;
    pDC->FillRect(&fill, &g.m_brBarFace);
    if (bHighlighted) {
        CDARADCPainter(*pDC).HighlightArea(rect, -1, (COLORREF)-1, 0, (COLORREF)-1);
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarDarkShadow);
    }
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, nGlyph, rect, 0, CSize(0, 0));
}

void CDARAVisualManager::OnEraseTasksPaneFrame(CDC* pDC, CRect& rect)
{
    VisualManagerPanesFrame(pDC, rect, DARAGlobals().m_clrBarFace);
}

// ---- sliders, expand boxes, controls ----

void CDARAVisualManager::OnDrawSlider(CDC* pDC, CDARASlider* pSlider, CRect rect, BOOL bAutoHideMode)
{
    // The auto-hide flag is passed on as the separator flag: a slider of an auto-hide pane gets
    // the edge line, others just the background.
    OnDrawDockingSlider(pDC, pSlider, rect, bAutoHideMode);
}

void CDARAVisualManager::OnDrawDockingSlider(CDC* pDC, CDARASlider* pSlider, CRect rect, BOOL bSeparator)
{
    CDARAGlobals& g = DARAGlobals();
    CRect fill = rect;
    // Stretches the area to fill to the left edge of the work area, in the slider's client
    // coordinates. For a slider at screen x 300 and a work area from 0, fill.left becomes -300.
    // The window must exist for ScreenToClient, hence the handle check; rect itself is passed on
    // unchanged beside the fill.
    if (pSlider && pSlider->GetSafeHwnd()) {
        CRect work = g.m_rectWorkArea;
        pSlider->ScreenToClient(&work);
        fill.left = std::min(fill.left, work.left);
    }
    OnFillBarBackground(pDC, pSlider, fill, rect, FALSE);
    if (!bSeparator || !pSlider)
        return;
    // The one-pixel line lies on the edge opposite the side the slider is aligned to: dark on the
    // right or bottom edge, light on the left or top one. Other alignments get no line.
    switch (pSlider->GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT: pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), g.m_clrBarDarkShadow); break;
    case CBRS_ALIGN_RIGHT: pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), g.m_clrBarHighlight); break;
    case CBRS_ALIGN_TOP: pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, g.m_clrBarDarkShadow); break;
    case CBRS_ALIGN_BOTTOM: pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, g.m_clrBarHighlight); break;
    default: break;
    }
}

// Draws a frame in colorBox with a minus inside if opened, and a plus if closed, by adding the
// upright bar. In a 9-pixel box at 0 the inset area runs from 2 to 7, so both bars are 5 long and
// cross at pixel 4, the exact centre; an even size puts them slightly off.
void CDARAVisualManager::OnDrawExpandBox(CDC* pDC, CRect rect, BOOL bIsOpened, COLORREF colorBox)
{
    CDARAGlobals& g = DARAGlobals();
    VisualManagerPanesFrame(pDC, rect, colorBox);
    rect.DeflateRect(2, 2);
    const int midY = rect.top + rect.Height() / 2, midX = rect.left + rect.Width() / 2;
    pDC->FillSolidRect(rect.left, midY, rect.Width(), 1, g.m_clrBarText);
    if (!bIsOpened)
        pDC->FillSolidRect(midX, rect.top, 1, rect.Height(), g.m_clrBarText);
}

namespace {

// A control drawn in the look's colours: in visual-manager style or on glass.
bool TakesBarColors(const CDARAWnd* pControl)
{
    // A null control counts as a plain dialog control, so the colour getters below can be called
    // without one.
    return pControl && (pControl->m_bVisualManagerStyle || pControl->m_bOnGlass);
}

}  // namespace

COLORREF CDARAVisualManager::GetControlFaceColor(CDARAWnd* pControl)
{
    CDARAGlobals& g = DARAGlobals();
    return TakesBarColors(pControl) ? g.m_clrBarFace : g.m_clrFace;
}

COLORREF CDARAVisualManager::GetControlDarkShadowColor(CDARAWnd* pControl)
{
    CDARAGlobals& g = DARAGlobals();
    return TakesBarColors(pControl) ? g.m_clrBarDarkShadow : g.m_clrDarkShadow;
}

COLORREF CDARAVisualManager::GetHotLinkColor(int) { return DARAGlobals().m_clrLinkTextHot; }

void CDARAVisualManager::OnDrawSplitterBorder(CDC* pDC, CWnd*, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
    rect.DeflateRect(1, 1);
    VisualManagerPanesFrame(pDC, rect, g.m_clrBarFace);
}

void CDARAVisualManager::OnDrawSplitterBox(CDC* pDC, CWnd*, CRect& rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->Draw3dRect(&rect, g.m_clrBarFace, g.m_clrBarShadow);
}

void CDARAVisualManager::OnFillSplitterBackground(CDC* pDC, CWnd*, CRect rect)
{
    pDC->FillSolidRect(&rect, DARAGlobals().m_clrBarFace);
}

COLORREF CDARAVisualManager::OnFillPaneCaption(CDC* pDC, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillSolidRect(&rect, g.m_clrInactiveCaption);
    VisualManagerPanesFrame(pDC, rect, g.m_clrInactiveBorder);
    return g.m_clrInactiveCaptionText;
}

// pColors must point to at least five entries, which are all written here. A null pointer is
// accepted and does nothing.
void CDARAVisualManager::GetCalendarColors(CWnd*, COLORREF* pColors)
{
    if (!pColors)
        return;
    CDARAGlobals& g = DARAGlobals();
    pColors[0] = g.m_clrFace;
    pColors[1] = g.m_clrButtonText;
    pColors[2] = g.m_clrFace;
    pColors[3] = g.m_clrButtonText;
    pColors[4] = RGB(187, 85, 3);
}

void CDARAVisualManager::OnDrawDateTimeCheckBox(CDC* pDC, CRect rect, BOOL bFocused, BOOL bChecked, BOOL bEnabled)
{
    // Goes through OnDrawCheckBoxEx, so a look that overrides that method changes the check boxes
    // of date controls too. The state is 0 or 1; the mixed state is not used here.
    OnDrawCheckBoxEx(pDC, rect, bChecked ? 1 : 0, bFocused, FALSE, bEnabled);
}

// nState 1 is checked, 2 is mixed, and anything else is empty. The box is built inwards by
// deflating: a 13-pixel rect has an 11-pixel sunken box, a 9-pixel inner ring around the check
// mark, and a 7-pixel field for the mixed pattern.
void CDARAVisualManager::OnDrawCheckBoxEx(CDC* pDC, CRect rect, int nState, BOOL bFocused, BOOL, BOOL bEnabled)
{
    CDARAGlobals& g = DARAGlobals();
    // The glass flag is static, shared by all drawing code, so it must be set around the call by
    // whoever paints on glass. This path goes through CDARADCPainter instead of the GDI fills and
    // leaves before the focus rectangle.
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        rect.DeflateRect(1, 1);
        CDARADCPainter(*pDC).DrawPixelRect(rect, bEnabled ? g.m_clrWindow : g.m_clrBarFace, g.m_clrBarShadow);
        if (nState == 1)
            CDARAMenuGlyphs::DrawGlyphCentred(pDC, 2, rect, 0, CSize(0, 0));
        return;
    }
    // Uses the full rect before it is deflated, so the dotted frame surrounds the box and is not
    // overpainted by the fill.
    if (bFocused)
        pDC->DrawFocusRect(&rect);
    rect.DeflateRect(1, 1);
    pDC->FillSolidRect(&rect, bEnabled ? g.m_clrWindow : g.m_clrBarFace);
    pDC->Draw3dRect(&rect, g.m_clrBarDarkShadow, g.m_clrBarHighlight);
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarLight);
    if (nState == 1) {
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, 2, rect, 0, CSize(0, 0));
    } else if (nState == 2) {
        rect.DeflateRect(1, 1);
        FillMixed(pDC, rect);
    }
}

// Two ellipses: the ring with its fill, then for a chosen button a dot in the ring's colour. The
// ring darkens while highlighted, unless the button is disabled.
void CDARAVisualManager::OnDrawRadioButtonEx(CDC* pDC, CRect rect, BOOL bOn, BOOL bHighlighted, BOOL, BOOL bEnabled)
{
    CDARAGlobals& g = DARAGlobals();
    rect.DeflateRect(1, 1);
    const COLORREF border = (bHighlighted && bEnabled) ? g.m_clrBarDarkShadow : g.m_clrBarShadow;
    CDARADCPainter painter(*pDC);
    painter.DrawEllipse(rect, bEnabled ? g.m_clrBarHighlight : g.m_clrBarFace, border);
    if (bOn) {
        // The dot takes up the middle third or so. A 13-pixel rect is 11 wide after the inset, a
        // third is 3, and deflating by 3 on each side leaves a 5-pixel dot.
        const int third = rect.Width() / 3;
        rect.DeflateRect(third, third);
        painter.DrawEllipse(rect, border, (COLORREF)-1);
    }
}

// Two rings: an outer edge and an inner one in window colour that blends with the control's own
// background. Popup windows get a flat outer ring, other controls a sunken one.
void CDARAVisualManager::OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* pWndCtrl, BOOL bDrawOnGlass)
{
    CDARAGlobals& g = DARAGlobals();
    if (bDrawOnGlass) {
        CDARADCPainter painter(*pDC);
        painter.DrawPixelRect(rect, (COLORREF)-1, g.m_clrBarShadow);
        rect.DeflateRect(1, 1);
        painter.DrawPixelRect(rect, (COLORREF)-1, g.m_clrWindow);
        return;
    }
    if (pWndCtrl && pWndCtrl->GetSafeHwnd() && (pWndCtrl->GetStyle() & WS_POPUP))
        VisualManagerPanesFrame(pDC, rect, g.m_clrBarShadow);
    else
        pDC->Draw3dRect(&rect, g.m_clrBarDarkShadow, g.m_clrBarHighlight);
    rect.DeflateRect(1, 1);
    VisualManagerPanesFrame(pDC, rect, g.m_clrWindow);
}

void CDARAVisualManager::OnDrawWindowBorder(CWnd* pWndCtrl)
{
    if (!pWndCtrl || !pWndCtrl->GetSafeHwnd())
        return;
    // A window DC covers the whole window with its frame and has its origin at the window's top
    // left corner. The screen rectangle is therefore moved to (0,0), without which the border
    // would be drawn away from the window.
    CWindowDC dc(pWndCtrl);
    CRect rect;
    pWndCtrl->GetWindowRect(&rect);
    rect.OffsetRect(-rect.left, -rect.top);
    OnDrawControlBorder(&dc, rect, pWndCtrl, CDARADCPainter::m_bIsDrawOnGlass);
}

void CDARAVisualManager::OnFillAutoHideButton(CDC* pDC, CRect rect, CDARAAutoHideButton*)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brBarFace);
}

// The four numbers are thicknesses, and a side of zero or less is left out, so the caller can
// leave a side open. Each side is a solid strip inside rect, and the strips overlap in the
// corners, harmless as they share one colour.
void CDARAVisualManager::OnDrawAutoHideButtonBorder(CDC* pDC, CRect rect, int nLeft, int nTop, int nRight,
                                                    int nBottom, CDARAAutoHideButton*)
{
    CDARAGlobals& g = DARAGlobals();
    // FillSolidRect paints by way of the DC's background colour, so that colour is kept here and
    // put back at the end for text the caller draws later.
    const COLORREF old = pDC->GetBkColor();
    if (nLeft > 0)
        pDC->FillSolidRect(rect.left, rect.top, nLeft, rect.Height(), g.m_clrBarShadow);
    if (nTop > 0)
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), nTop, g.m_clrBarShadow);
    if (nRight > 0)
        pDC->FillSolidRect(rect.right - nRight, rect.top, nRight, rect.Height(), g.m_clrBarShadow);
    if (nBottom > 0)
        pDC->FillSolidRect(rect.left, rect.bottom - nBottom, rect.Width(), nBottom, g.m_clrBarShadow);
    pDC->SetBkColor(old);
}

COLORREF CDARAVisualManager::GetAutoHideButtonTextColor(CDARAAutoHideButton*) { return DARAGlobals().m_clrBarText; }

void CDARAVisualManager::PaintAutoHideDefaultIcon(CDC* pDC, CRect rect)
{
    // A small filled circle, 5 pixels around the centre.
    const CPoint centre = rect.CenterPoint();
    const COLORREF colour = DARAGlobals().m_clrBarText;
    HBRUSH brush = ::CreateSolidBrush(colour);
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    // The previous objects are kept so that they can be selected back before the brush and pen are
    // deleted, because GDI must not delete an object that is still selected into a DC.
    HGDIOBJ oldBrush = ::SelectObject(pDC->GetSafeHdc(), brush);
    HGDIOBJ oldPen = ::SelectObject(pDC->GetSafeHdc(), pen);
    ::Ellipse(pDC->GetSafeHdc(), centre.x - 2, centre.y - 2, centre.x + 3, centre.y + 3);
    ::SelectObject(pDC->GetSafeHdc(), oldPen);
    ::SelectObject(pDC->GetSafeHdc(), oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
}

// Pressed is filled and sunken, highlighted is filled and raised, and any other state is raised
// with the background left as it was.
BOOL CDARAVisualManager::OnDrawPropertySheetListButton(CDC* pDC, CRect rect, int, int state, int, int)
{
    CDARAGlobals& g = DARAGlobals();
    if (state == kStatePressed) {
        pDC->FillRect(&rect, &g.m_brLight);
        pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
    } else {
        if (state == kStateHighlighted)
            pDC->FillRect(&rect, &g.m_brLight);
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
    }
    return TRUE;
}

BOOL CDARAVisualManager::OnFillPropertySheetList(CDC* pDC, CRect rect, int)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brWindow);
    pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
    return TRUE;
}

BOOL CDARAVisualManager::OnDrawBrowseButton(CDC* pDC, CRect rect, CWnd*, int state, int)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brFace);
    // The dark frame reaches one pixel beyond rect at the top, right and bottom but not on the
    // left, and the edge inside it starts one pixel in on the left to make room. For a 20 by 20
    // rect at the origin the frame is (0,-1)-(21,21) and the edge (1,0)-(20,20). The DC's clipping
    // has to allow that extra pixel.
    CRect frame = rect;
    frame.top--;
    frame.right++;
    frame.bottom++;
    VisualManagerPanesFrame(pDC, frame, g.m_clrDarkShadow);
    CRect inner = rect;
    inner.left++;
    pDC->DrawEdge(&inner, state == kStatePressed ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
    return TRUE;
}

// Splits the area into two buttons, side by side if bOrientation is set and stacked otherwise,
// then draws edge and arrow for each. The low two bits of nState name the pressed one, 1 for the
// first and 2 for the second, and bit 0x10 selects grey arrows.
void CDARAVisualManager::OnDrawSpinButtons(CDC* pDC, CRect rectSpin, int nState, BOOL bOrientation, CWnd*)
{
    CDARAGlobals& g = DARAGlobals();
    const bool glass = CDARADCPainter::m_bIsDrawOnGlass != FALSE;
    rectSpin.DeflateRect(1, 1);
    CRect halves[2] = {rectSpin, rectSpin};
    if (bOrientation) {
        halves[0].right = rectSpin.left + rectSpin.Width() / 2;
        // One pixel is left between the halves, where the background shows as a divider. A width
        // of 17 shrinks to 15 by the inset and splits into 7, a gap of 1, and 7.
        halves[1].left = halves[0].right + 1;
    } else {
        halves[0].bottom = rectSpin.top + rectSpin.Height() / 2;
        halves[1].top = halves[0].bottom + 1;
    }
    if (glass) {
        CDARADCPainter(*pDC).DrawPixelRect(rectSpin, g.m_clrBarFace, g.m_clrBarHighlight);
    } else {
        pDC->FillRect(&rectSpin, &g.m_brBarFace);
        VisualManagerPanesFrame(pDC, rectSpin, g.m_clrBarHighlight);
    }
    const int pressed = nState & 3;
    const int variant = (nState & 0x10) ? CDARAMenuGlyphs::kGray : CDARAMenuGlyphs::kNormal;
    const int glyphs[2] = {bOrientation ? 9 : 7, bOrientation ? 1 : 0};
    for (int i = 0; i < 2; ++i) {
        // At most one half is down, since pressed is compared as a number: a value of 3 matches
        // neither.
        const bool down = pressed == i + 1;
        if (glass)
            CDARADCPainter(*pDC).DrawPixelRect(halves[i], (COLORREF)-1, down ? g.m_clrBarShadow : g.m_clrBarHighlight);
        else if (down)
            pDC->Draw3dRect(&halves[i], g.m_clrBarShadow, g.m_clrBarHighlight);
        else
            pDC->Draw3dRect(&halves[i], g.m_clrBarHighlight, g.m_clrBarShadow);
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyphs[i], halves[i], variant, CSize(0, 0));
    }
}

// rectSizes is not a position; its four members are the thicknesses of the sides. The
// face-coloured frame is laid down first and a lighter one is drawn over it, two pixels in from
// the outer edge.
void CDARAVisualManager::OnDrawBarContainerFrame(CDC* pDC, int, CRect rect, CRect rectSizes)
{
    CDARAGlobals& g = DARAGlobals();
    CBrush* old = pDC->SelectObject(&g.m_brFace);
    // PATCOPY paints with the brush selected at the time of the call, so the brush must be
    // selected before this runs. The strips share their corners, which does no harm with a single
    // brush.
    auto strips = [&](const CRect& r, const CRect& sizes) {
        pDC->PatBlt(r.left, r.top, sizes.left, r.Height(), PATCOPY);
        pDC->PatBlt(r.right - sizes.right, r.top, sizes.right, r.Height(), PATCOPY);
        pDC->PatBlt(r.left, r.top, r.Width(), sizes.top, PATCOPY);
        pDC->PatBlt(r.left, r.bottom - sizes.bottom, r.Width(), sizes.bottom, PATCOPY);
    };
    strips(rect, rectSizes);
    // The inner dither frame matches on all four sides: each strip is its
    // own size less the 2-pixel inset, with 1-pixel clear ends.
    rect.DeflateRect(2, 2);
    // A side of 4 leaves an inner strip of 2, and a side of 2 or less leaves none; the clamp stops
    // a thin side from giving a negative size. For a 100-pixel square with sides of 4, the left
    // inner strip covers x 2 to 4 and y 3 to 97.
    CRect inner(std::max(0L, rectSizes.left - 2), std::max(0L, rectSizes.top - 2), std::max(0L, rectSizes.right - 2),
                std::max(0L, rectSizes.bottom - 2));
    pDC->SelectObject(&g.m_brLight);
    if (inner.left > 0)
        pDC->PatBlt(rect.left, rect.top + 1, inner.left, rect.Height() - 2, PATCOPY);
    if (inner.right > 0)
        pDC->PatBlt(rect.right - inner.right, rect.top + 1, inner.right, rect.Height() - 2, PATCOPY);
    if (inner.top > 0)
        pDC->PatBlt(rect.left + 1, rect.top, rect.Width() - 2, inner.top, PATCOPY);
    if (inner.bottom > 0)
        pDC->PatBlt(rect.left + 1, rect.bottom - inner.bottom, rect.Width() - 2, inner.bottom, PATCOPY);
    // old comes from the first SelectObject, so this restores the caller's brush and not the face
    // brush that the second call replaced.
    pDC->SelectObject(old);
}

void CDARAVisualManager::OnDrawAppBarBorder(CDC* pDC, CDARAAppBarWnd*, CRect rectBorder, CRect rectBorderSize)
{
    // An application bar is framed as a bar container is.
    OnDrawBarContainerFrame(pDC, 0, rectBorder, rectBorderSize);
}

void CDARAVisualManager::OnDrawAppBarCaption(CDC* pDC, CDARAAppBarWnd*, CRect rectCaption, const CString& strCaption)
{
    CDARAGlobals& g = DARAGlobals();
    DrawAppBarCaption(pDC, rectCaption, strCaption, g.m_brActiveCaption, g.m_clrCaptionText);
}

// Fill and text colour come from the caller, while layout and font are fixed here. The fill covers
// the full rect before the 4-pixel side inset, which applies to the text alone. The stock font
// belongs to the system and must not be deleted.
void CDARAVisualManager::DrawAppBarCaption(CDC* pDC, CRect rect, const CString& strText, CBrush& brFill,
                                           COLORREF clrText)
{
    pDC->FillRect(&rect, &brFill);
    rect.DeflateRect(4, 0);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(clrText);
    HGDIOBJ oldFont = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(DEFAULT_GUI_FONT));
    pDC->DrawText(strText, &rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    ::SelectObject(pDC->GetSafeHdc(), oldFont);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
}

void CDARAVisualManager::OnDrawBarContainerCaption(CDC* pDC, int, CRect rect, const CString& strText)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brBarFace);
    CFont* oldFont = pDC->SelectObject(&g.m_fontBold);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(g.m_clrBarText);
    // Comes after the fill, so the background reaches both ends and just the text is set in.
    rect.DeflateRect(2, 0);
    pDC->DrawText(strText, &rect, DT_SINGLELINE | DT_VCENTER);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

// The inset leaves a one-pixel rim free for the edge that OnDrawToolBoxButtonBorder draws. An
// unchecked or null button is left unpainted, and the result is TRUE in either case.
BOOL CDARAVisualManager::OnFillToolBoxButton(CDC* pDC, CRect rect, CDARAToolbarButton* pButton)
{
    if (pButton && (pButton->m_nStyle & DARA_TBBS_CHECKED)) {
        rect.DeflateRect(1, 1);
        CDARAImageStrip::FillDitheredRect(pDC, rect);
    }
    return TRUE;
}

BOOL CDARAVisualManager::OnDrawToolBoxButtonBorder(CDC* pDC, CRect& rect, CDARAToolbarButton* pButton, UINT)
{
    CDARAGlobals& g = DARAGlobals();
    if (!pButton)
        return TRUE;
    // Checked is tested first, so a checked button stays sunken under the mouse. A button that is
    // neither checked nor highlighted has no edge.
    if (pButton->m_nStyle & DARA_TBBS_CHECKED)
        pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
    else if (pButton->IsHighlighted())
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
    return TRUE;
}

COLORREF CDARAVisualManager::GetToolBoxButtonTextColor(CDARAToolbarButton*) { return DARAGlobals().m_clrWindowText; }

void CDARAVisualManager::PaintToolBoxToolFace(CDC* pDC, CRect rect, CDARAToolBoxButton* pTool)
{
    // The selected tool on a dithered ground, as a checked button.
    if (pTool && pTool->m_bIsChecked) {
        // Leaves the outermost pixels for the edge drawn by PaintToolBoxToolEdge.
        rect.DeflateRect(1, 1);
        CDARAImageStrip::FillDitheredRect(pDC, rect);
    }
}

void CDARAVisualManager::PaintToolBoxToolEdge(CDC* pDC, CRect rect, CDARAToolBoxButton* pTool, UINT)
{
    CDARAGlobals& g = DARAGlobals();
    if (!pTool)
        return;
    // The same order as for tool box buttons: the checked state wins over the highlight, and a
    // tool in neither state gets no edge.
    if (pTool->m_bIsChecked)
        pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
    else if (pTool->m_bIsHighlighted)
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
}

COLORREF CDARAVisualManager::GetToolBoxToolTextColour(CDARAToolBoxButton*) { return DARAGlobals().m_clrWindowText; }

void CDARAVisualManager::GetOutlookBarSplitterColors(COLORREF& clrSplitterBorder, COLORREF& clrSplitterFill)
{
    CDARAGlobals& g = DARAGlobals();
    clrSplitterBorder = g.m_clrBarFace;
    clrSplitterFill = g.m_clrBarShadow;
}

COLORREF CDARAVisualManager::GetOutlookBarCaptionColor() const { return DARAGlobals().m_clrActiveCaption; }

void CDARAVisualManager::OnFillOutlookBarArea(CDC* pDC, CRect rect)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brBarFace);
}

void CDARAVisualManager::OnDrawOutlookBarBorder(CDC* pDC, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->Draw3dRect(&rect, g.m_clrBarLight, g.m_clrBarDarkShadow);
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
}

COLORREF CDARAVisualManager::OnFillOutlookBarCaption(CDC* pDC, CRect rect, int)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillSolidRect(&rect, g.m_clrActiveCaption);
    return g.m_clrCaptionText;
}

// A pressed header cell gets the shadow colour on all four sides, which makes it flat rather than
// sunken. rect is passed by reference but keeps its value.
void CDARAVisualManager::OnDrawHeaderCtrlBorder(CWnd*, CDC* pDC, CRect& rect, BOOL bIsPressed, BOOL)
{
    const CDARAGlobals& g = DARAGlobals();
    if (bIsPressed)
        pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarShadow);
    else
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
}

void CDARAVisualManager::OnFillPopupWindowBackground(CDC* pDC, CRect rect)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brBarFace);
}

COLORREF CDARAVisualManager::OnDrawPopupWindowCaption(CDC* pDC, CRect rectCaption, const CDARAPopupWindowInfo*)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rectCaption, &g.m_brActiveCaption);
    return g.m_clrCaptionText;
}

// A raised window edge.
void CDARAVisualManager::OnDrawPopupWindowBorder(CDC* pDC, CRect rect)
{
    const CDARAGlobals& g = DARAGlobals();
    pDC->Draw3dRect(&rect, g.m_clrBarFace, g.m_clrBarDarkShadow);
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
}

// Caption buttons are face-coloured push buttons: raised, sunken while
// pressed or checked.
void CDARAVisualManager::OnFillPopupWindowCaptionButton(CDC* pDC, CRect rect, const CDARAPopupWindowButtonInfo*)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brBarFace);
}

void CDARAVisualManager::OnDrawPopupWindowCaptionButtonBorder(CDC* pDC, CRect rect,
                                                              const CDARAPopupWindowButtonInfo* pButton)
{
    const CDARAGlobals& g = DARAGlobals();
    // Pushed counts while the button is highlighted as well, so a pushed button without the
    // highlight is drawn raised. A checked button is sunken in either case, and a null one is
    // raised.
    const bool sunk = pButton && ((pButton->IsPushed() && pButton->IsHighlighted()) || pButton->IsChecked());
    if (sunk)
        pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
    else
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarDarkShadow);
}
