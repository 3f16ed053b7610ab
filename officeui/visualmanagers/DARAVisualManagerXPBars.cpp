// The XP look's bars and popup menus: dotted grippers, single-line
// separators, the flat menu frame and the framed highlight of menu items.
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/toolbars/DARAToolBar.h"

namespace {

void FrameSolid(CDC* pDC, const CRect& rect, COLORREF clr)
{
    pDC->Draw3dRect(&rect, clr, clr);
}

}  // namespace

void CDARAVisualManagerXP::OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CDARAToolbarButton*)
{
    if (!pBrush || !pBrush->GetSafeHandle() || rect.IsRectEmpty())
        return;
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        LOGBRUSH info = {};
        ::GetObject(pBrush->GetSafeHandle(), sizeof(info), &info);
        CDARADCPainter(*pDC).DrawPixelRect(rect, info.lbColor, (COLORREF)-1);
        return;
    }
    pDC->FillRect(&rect, pBrush);
}

void CDARAVisualManagerXP::OnFillBarBackground(CDC* pDC, CDARABaseControlBar* pBar, CRect rectClient,
                                               CRect rectClip, BOOL bNCArea)
{
    if (pBar && pBar->m_bOnGlass) {
        pDC->FillSolidRect(&rectClient, RGB(0, 0, 0));
        return;
    }
    if (rectClip.IsRectEmpty())
        rectClip = rectClient;
    const bool dialogMode = DARADraw::UsesButtonColors(pBar);
    auto* pane = DYNAMIC_DOWNCAST(CDARAOutlookBarPane, pBar);
    if (!pBar || dialogMode || pane || DARADraw::IsRebarWindow(pBar->GetSafeHwnd()) ||
        DARADraw::IsRebarWindow(::GetParent(pBar->GetSafeHwnd()))) {
        CDARAVisualManager::OnFillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
        return;
    }
    if (pBar->IsKindOf(RUNTIME_CLASS(CDARAPopupMenuBar))) {
        pDC->FillRect(&rectClip, &m_brMenuLight);
        return;
    }
    if (pBar->IsKindOf(RUNTIME_CLASS(CDARAToolBar))) {
        pDC->FillRect(&rectClip, &m_brBarBkgnd);
        return;
    }
    CDARAVisualManager::OnFillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
}

void CDARAVisualManagerXP::OnDrawBarBorder(CDC* pDC, CDARABaseControlBar* pBar, CRect& rect)
{
    if (!pBar || DARADraw::UsesButtonColors(pBar)) {
        CDARAVisualManager::OnDrawBarBorder(pDC, pBar, rect);
        return;
    }
    const DWORD style = pBar->GetBarStyle();
    if (!(style & CBRS_BORDER_ANY))
        return;
    const COLORREF clr = pBar->m_bOnGlass ? RGB(0, 0, 0) : DARAGlobals().m_clrBarFace;
    const COLORREF oldBk = pDC->GetBkColor();
    const int w = rect.Width(), h = rect.Height();
    if (style & CBRS_BORDER_LEFT)
        pDC->FillSolidRect(rect.left, rect.top, 1, h - 1, clr);
    if (style & CBRS_BORDER_TOP)
        pDC->FillSolidRect(rect.left, rect.top, w - 1, 1, clr);
    if (style & CBRS_BORDER_RIGHT)
        pDC->FillSolidRect(rect.right, rect.top, -1, h, clr);
    if (style & CBRS_BORDER_BOTTOM)
        pDC->FillSolidRect(rect.left, rect.bottom, w - 1, -1, clr);
    DARADraw::ShrinkByBorders(rect, style);
    pDC->SetBkColor(oldBk);
}

void CDARAVisualManagerXP::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CDARABaseControlBar* pBar)
{
    if (DARADraw::UsesButtonColors(pBar)) {
        CDARAVisualManager::OnDrawBarGripper(pDC, rectGripper, bHorz, pBar);
        return;
    }
    if (!m_brGripperHorz.GetSafeHandle())
        CreateGripperBrushes();

    CRect band = rectGripper;
    CBrush* pattern = nullptr;
    if (bHorz) {
        const int centre = (band.left + band.right) / 2;
        band.left = centre - 1;
        band.right = centre + 2;
        band.DeflateRect(0, 5);
        pattern = &m_brGripperHorz;
    } else {
        const int middle = (band.top + band.bottom) / 2;
        band.top = middle - 1;
        band.bottom = middle + 2;
        band.DeflateRect(5, 0);
        pattern = &m_brGripperVert;
    }
    if (band.IsRectEmpty())
        return;
    const COLORREF oldText = pDC->SetTextColor(m_clrGripper);
    const COLORREF oldBack = pDC->SetBkColor(m_clrBarBkgnd);
    pDC->FillRect(&band, pattern);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
}

void CDARAVisualManagerXP::OnDrawSeparator(CDC* pDC, CDARABaseControlBar* pBar, CRect rect, BOOL bIsHoriz)
{
    if (DARADraw::UsesButtonColors(pBar)) {
        CDARAVisualManager::OnDrawSeparator(pDC, pBar, rect, bIsHoriz);
        return;
    }
    CPoint from, to;
    if (bIsHoriz) {
        const int x = (rect.left + rect.right) / 2;
        from = CPoint(x, rect.top);
        to = CPoint(x, rect.bottom - 1);
    } else {
        const int y = (rect.top + rect.bottom) / 2;
        from = CPoint(rect.left, y);
        to = CPoint(rect.right, y);
    }
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        CDARADCPainter(*pDC).DrawPixelLine(from.x, from.y, to.x, to.y, m_clrSeparator);
        return;
    }
    CPen* old = pDC->SelectObject(&m_penSeparator);
    pDC->MoveTo(from);
    pDC->LineTo(to);
    pDC->SelectObject(old);
}

void CDARAVisualManagerXP::OnDrawMenuBorder(CDC* pDC, CWnd*, CRect rect)
{
    FrameSolid(pDC, rect, m_clrMenuBorder);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    FrameSolid(pDC, inner, m_clrMenuLight);
    // The image column runs into the inner frame.
    const CRect column(1, 1, 2, rect.bottom - 1);
    if (!column.IsRectEmpty())
        pDC->FillRect(&column, &m_brBarBkgnd);
}

void CDARAVisualManagerXP::OnHighlightMenuItem(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect, int)
{
    rect.DeflateRect(1, 0);
    const bool disabled = pButton && (pButton->m_nStyle & DARA_TBBS_DISABLED);
    OnFillHighlightedArea(pDC, rect, disabled ? &m_brMenuLight : &m_brHighlight, pButton);
    FrameSolid(pDC, rect, m_clrMenuItemBorder);
}

COLORREF CDARAVisualManagerXP::GetHighlightedMenuItemTextColor(CDARAToolbarMenuButton* pButton)
{
    if (pButton && (pButton->m_nStyle & DARA_TBBS_DISABLED))
        return DARAGlobals().m_clrGrayText;
    return GetTextOnHighlight();
}

COLORREF CDARAVisualManagerXP::OnDrawMenuLabel(CDC* pDC, CRect rect)
{
    const CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &m_brBarBkgnd);
    CRect band = rect;
    band.top = band.bottom - 2;
    pDC->Draw3dRect(&band, g.m_clrBarShadow, g.m_clrBarHighlight);
    return g.m_clrBarText;
}

CRect CDARAVisualManagerXP::GetRareItemsColumn(CRect rect) const
{
    rect.left -= 1;
    rect.right = rect.left + kMenuImageWidth + 2 * GetMenuImageMargin() + 2;
    return rect;
}

void CDARAVisualManagerXP::OnHighlightRareMenuItems(CDC* pDC, CRect rect)
{
    const CRect column = GetRareItemsColumn(rect);
    pDC->FillRect(&column, &m_brMenuRarelyUsed);
}

void CDARAVisualManagerXP::OnDrawFloatingToolbarBorder(CDC* pDC, CDARABaseToolBar*, CRect rectBorder,
                                                       CRect rectBorderSize)
{
    DrawFloatingBorderBands(pDC, rectBorder, rectBorderSize, FALSE);
}

void CDARAVisualManagerXP::DrawFloatingBorderBands(CDC* pDC, CRect rectBorder, CRect rectBorderSize,
                                                   BOOL bInnerSidesToBottom, CBrush* pInner)
{
    auto bands = [pDC](const CRect& r, const CRect& w, CBrush* brush, int inset, int sideBottomInset) {
        const CRect left(r.left, r.top + inset, r.left + w.left, r.bottom - sideBottomInset);
        const CRect top(r.left + inset, r.top, r.right - inset, r.top + w.top);
        const CRect right(r.right - w.right, r.top + inset, r.right, r.bottom - sideBottomInset);
        const CRect bottom(r.left + inset, r.bottom - w.bottom, r.right - inset, r.bottom);
        for (const CRect* band : {&left, &top, &right, &bottom})
            if (!band->IsRectEmpty())
                pDC->FillRect(band, brush);
    };
    bands(rectBorder, rectBorderSize, &m_brFloatingToolbarBorder, 0, 0);
    // The widths shrink as a rectangle does: the left and top ones grow.
    rectBorder.DeflateRect(2, 2);
    rectBorderSize.DeflateRect(2, 2);
    bands(rectBorder, rectBorderSize, pInner ? pInner : &DARAGlobals().m_brBarFace, 1, bInnerSidesToBottom ? 0 : 1);
}

void CDARAVisualManagerXP::OnFillDroppedMenuButton(CDC* pDC, CDARAToolbarMenuButton*, CRect rect)
{
    pDC->FillRect(&rect, &m_brBarBkgnd);
    FrameSolid(pDC, rect, m_clrMenuBorder);
}

void CDARAVisualManagerXP::OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive)
{
    const CDARAGlobals& g = DARAGlobals();
    if (!m_brGripperHorz.GetSafeHandle())
        CreateGripperBrushes();
    pDC->FillRect(&rect, &m_brMenuLight);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    OnFillHighlightedArea(pDC, inner, bIsActive ? &m_brHighlight : &m_brBarBkgnd, nullptr);

    const int width = 2 * kMenuImageWidth > 20 ? 2 * kMenuImageWidth : 20;
    CRect band(inner.CenterPoint().x - width / 2, inner.top + 1, 0, inner.bottom - 1);
    band.right = band.left + width;
    if (bIsActive)
        band.DeflateRect(0, 1);
    if (!band.IsRectEmpty()) {
        const COLORREF oldText = pDC->SetTextColor(bIsActive ? g.m_clrBarDarkShadow : g.m_clrBarShadow);
        const COLORREF oldBack = pDC->SetBkColor(bIsActive ? m_clrHighlight : m_clrBarBkgnd);
        pDC->FillRect(&band, &m_brGripperHorz);
        pDC->SetTextColor(oldText);
        pDC->SetBkColor(oldBack);
    }
    if (bIsActive)
        FrameSolid(pDC, inner, g.m_clrBarDarkShadow);
}

void CDARAVisualManagerXP::OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL bIsScrollDown, BOOL bIsHighlited,
                                                  BOOL, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    rect.top--;
    pDC->FillRect(&rect, &g.m_brBarFace);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, bIsScrollDown ? 0 : 7, rect, CDARAMenuGlyphs::kNormal);
    if (bIsHighlited) {
        CRect frame = rect;
        frame.DeflateRect(1, 1);
        CPen pen(PS_SOLID, 1, g.m_clrBarShadow);
        CPen* oldPen = pDC->SelectObject(&pen);
        HGDIOBJ oldBrush = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        pDC->RoundRect(&frame, CPoint(2, 2));
        ::SelectObject(pDC->GetSafeHdc(), oldBrush);
        pDC->SelectObject(oldPen);
    }
}

BOOL CDARAVisualManagerXP::OnDrawMenuShadow(CDC* pDC, const CRect& rectClient, const CRect& rectExclude, int nDepth,
                                            int iMinBrightness, int iMaxBrightness, CBitmap* pBmpSaveBottom,
                                            CBitmap* pBmpSaveRight, BOOL bRTL)
{
    if (rectExclude.IsRectNull() || rectExclude.IsRectEmpty())
        return CDARADCPainter(*pDC).DrawDropShadow(rectClient, nDepth, iMinBrightness, iMaxBrightness,
                                                   pBmpSaveBottom, pBmpSaveRight, m_clrMenuShadow, !bRTL);
    // Paint the shadow off screen, then put the excluded rectangle (the
    // button the menu dropped from) back as it was.
    CRect area = rectClient;
    area.right += nDepth;
    area.bottom += nDepth;
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(pDC) || !bitmap.CreateCompatibleBitmap(pDC, area.Width(), area.Height()))
        return FALSE;
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.BitBlt(0, 0, area.Width(), area.Height(), pDC, area.left, area.top, SRCCOPY);
    CRect local = rectClient;
    local.OffsetRect(-area.left, -area.top);
    const BOOL drawn = CDARADCPainter(memory).DrawDropShadow(local, nDepth, iMinBrightness, iMaxBrightness, nullptr,
                                                             nullptr, m_clrMenuShadow, !bRTL);
    CRect keep = rectExclude;
    keep.OffsetRect(-area.left, -area.top);
    memory.BitBlt(keep.left, keep.top, keep.Width(), keep.Height(), pDC, rectExclude.left, rectExclude.top,
                  SRCCOPY);
    pDC->BitBlt(area.left, area.top, area.Width(), area.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    return drawn;
}
