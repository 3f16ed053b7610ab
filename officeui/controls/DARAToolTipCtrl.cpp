/*
 * Sizes, places and paints a tooltip whose icon comes either from a ribbon element or from the
 * button under the cursor on the owner toolbar. OnShow starts the work: it refreshes the look,
 * finds the hot button, measures through CalcSize and sets position and corner shape. Painting
 * then relies on the image size, image choice and margins that measuring left in the members. The
 * label and description methods serve both passes, told apart by bCalcOnly, so measured and drawn
 * layout must change together. OnPop clears what belonged to one show, and a balloon keeps the
 * standard placing and painting.
 */
#include "officeui/controls/DARAToolTipCtrl.h"

#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBaseElement.h"
#include "officeui/ribbon/DARARibbonButton.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARAToolTipCtrl, CToolTipCtrl)

BEGIN_MESSAGE_MAP(CDARAToolTipCtrl, CToolTipCtrl)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_NOTIFY_REFLECT_EX(TTN_SHOW, OnShow)
    ON_NOTIFY_REFLECT_EX(TTN_POP, OnPop)
END_MESSAGE_MAP()

CDARAToolTipCtrl::CDARAToolTipCtrl(CDARAToolTipParams* pParams)
{
    SetParams(pParams);
}

void CDARAToolTipCtrl::SetParams(CDARAToolTipParams* pParams)
{
    // The record is copied, so later changes to the caller's own have no effect here; null gives
    // the defaults.
    m_Params = pParams ? *pParams : CDARAToolTipParams();
    m_nHorzMargin = m_Params.m_bRoundedCorners ? 6 : 4;
    m_nVertMargin = m_Params.m_bRoundedCorners ? 4 : 2;
}

CString CDARAToolTipCtrl::ExpandTabs(const CString& text)
{
    CString result = text;
    result.Replace(L"\t", L"    ");
    return result;
}

void CDARAToolTipCtrl::SetDescription(const CString strDescription)
{
    RefreshHotButton();
    m_strDescription = ExpandTabs(strDescription);
}

void CDARAToolTipCtrl::RefreshHotButton()
{
    m_pHotButton = nullptr;
    m_pHotImages = nullptr;
    // A ribbon element takes precedence over the toolbar: both hot members then stay null and the
    // icon comes from the element.
    if (m_pRibbonElement || !m_pToolBar || !m_pToolBar->GetSafeHwnd())
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    m_pToolBar->ScreenToClient(&cursor);
    CDARAToolbarButton* button = m_pToolBar->GetButton(m_pToolBar->HitTest(cursor));
    if (!button)
        return;
    m_pHotButton = button;
    CDARAImageStrip& own = m_pToolBar->GetLockedImages();
    CDARAImageStrip& ownLarge = m_pToolBar->GetLockedLargeImages();
    // The bar's own images come first, large before normal. Only a bar with neither falls back on
    // the shared strips, and the user strip serves just the buttons marked m_bUserButton.
    if (ownLarge.GetCount() > 0)
        m_pHotImages = &ownLarge;
    else if (own.GetCount() > 0)
        m_pHotImages = &own;
    else if (button->m_bUserButton)
        m_pHotImages = CDARAToolBar::s_pUserImages;
    else if (CDARAToolBar::s_images.GetCount() > 0)
        m_pHotImages = &CDARAToolBar::s_images;
    else
        m_pHotImages = &CDARAToolBar::s_menuImages;
}

CDARAToolbarButton* CDARAToolTipCtrl::HotButton() const
{
    // Only pointers are compared here; nothing is read through m_pHotButton before a match, since
    // the button may already be deleted.
    if (!m_pHotButton || !m_pToolBar || !m_pToolBar->GetSafeHwnd())
        return nullptr;
    // The bar may have rebuilt its buttons since the tooltip noted one.
    for (int i = 0; i < m_pToolBar->GetCount(); ++i)
        if (m_pToolBar->GetButton(i) == m_pHotButton)
            return m_pHotButton;
    return nullptr;
}

CString CDARAToolTipCtrl::GetLabel()
{
    CString label;
    if (GetSafeHwnd())
        GetWindowText(label);
    return label;
}

CSize CDARAToolTipCtrl::GetIconSize()
{
    if (m_pRibbonElement) {
        // Check boxes, radio buttons and links show no image in their tooltip.
        const auto* button = DYNAMIC_DOWNCAST(CDARARibbonButton, m_pRibbonElement);
        if (button && !button->ShowsToolTipImage())
            return CSize(0, 0);
        const CSize large = m_pRibbonElement->GetImageSize(CDARABaseRibbonElement::ImageLarge);
        const CSize small = m_pRibbonElement->GetImageSize(CDARABaseRibbonElement::ImageSmall);
        const BOOL hasLarge = large.cx > 0 && large.cy > 0, hasSmall = small.cx > 0 && small.cy > 0;
        if (!hasLarge && !hasSmall)
            return CSize(0, 0);
        // The choice is kept in m_bDrawLargeImage for OnDrawIcon, so this must run before
        // painting. A large element uses its large image; otherwise the small one is preferred and
        // the large one is the fallback.
        if (hasLarge && m_pRibbonElement->IsLarge()) {
            m_bDrawLargeImage = TRUE;
            return large;
        }
        m_bDrawLargeImage = !hasSmall;
        return hasSmall ? small : large;
    }
    CDARAToolbarButton* button = HotButton();
    if (button && m_pHotImages && m_pHotImages->GetCount() > 0 && button->GetImage() >= 0)
        return m_pHotImages->GetImageSize();
    return CSize(0, 0);
}

int CDARAToolTipCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CToolTipCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The window the tooltip was made for: a popup's own parent is the
    // top-level window above it, not the toolbar.
    CWnd* parent = CWnd::FromHandlePermanent(lpCreateStruct->hwndParent);
    // Only a window with a permanent CWnd object can match; with another parent m_pToolBar stays
    // null and no toolbar icon is looked up.
    if (parent && parent->IsKindOf(RUNTIME_CLASS(CDARAToolBar)) && !parent->IsKindOf(RUNTIME_CLASS(CDARAOutlookBarPane)))
        m_pToolBar = static_cast<CDARAToolBar*>(parent);
    ModifyStyle(WS_BORDER, m_Params.m_bBalloonTooltip ? TTS_BALLOON : 0);
    return 0;
}

CSize CDARAToolTipCtrl::CalcSize()
{
    // Set first, because OnDrawDescription and GetFixedWidth read the image size to find the width
    // of the text.
    m_sizeImage = m_Params.m_bDrawIcon ? GetIconSize() : CSize(0, 0);
    m_nHorzMargin = m_Params.m_bRoundedCorners ? 6 : 4;
    m_nVertMargin = m_Params.m_bRoundedCorners ? 4 : 2;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    CSize size = OnDrawLabel(&dc, client, TRUE);
    if (m_Params.m_bDrawDescription && !m_strDescription.IsEmpty()) {
        const CSize description = OnDrawDescription(&dc, client, TRUE);
        size.cy += description.cy + 2 * m_nVertMargin;
        size.cx = std::max<int>(size.cx, description.cx);
    }
    size.cy = std::max<int>(size.cy, m_sizeImage.cy);
    if (m_sizeImage.cx > 0)
        size.cx += m_sizeImage.cx + m_nHorzMargin;
    // With margins 4 and 2, no icon, a label of 80 x 16 and a description of 150 x 32, the text
    // block is 150 x 52 and the tooltip becomes 158 x 56, if no fixed width applies.
    size.cx += 2 * m_nHorzMargin;
    const int fixed = GetFixedWidth();
    // A fixed width only widens the tooltip: larger content keeps its own width, and a label
    // without a description is not stretched.
    if (fixed > 0 && fixed >= size.cx && m_Params.m_bDrawDescription && !m_strDescription.IsEmpty())
        size.cx = fixed;
    size.cy += 2 * m_nVertMargin;
    return size;
}

int CDARAToolTipCtrl::GetFixedWidth() const
{
    const CDARAGlobals& g = DARAGlobals();
    const double scale = g.m_bScaleImages ? g.m_dblScale : 1.0;
    // The limit grows with the image scale: at 1.5 it is 48, so a 48-pixel image still gets the
    // regular width.
    return m_sizeImage.cx > static_cast<int>(32 * scale) ? m_nFixedWidthWithImage : m_nFixedWidthRegular;
}

CPoint CDARAToolTipCtrl::PlaceOnWorkArea(CPoint pos, CSize size, const CRect& work, CPoint cursor, int cursorHeight,
                                         BOOL& bOwnPosition)
{
    // The lower edge is tested both from the planned place and from below the cursor. With y 1000,
    // height 50, the cursor at 980 with height 32 and a work area ending at 1040, the larger value
    // is 1062, so the tooltip moves up to 929.
    const int bottom = std::max<int>(pos.y + size.cy + 2, cursor.y + cursorHeight + size.cy);
    if (bottom > work.bottom) {
        bOwnPosition = TRUE;
        pos.y = cursor.y - size.cy - 1;
    }
    if (pos.x + size.cx + 2 > work.right) {
        // If the position is already ours, from the caller or from the flip above, the tooltip
        // goes left of the cursor; otherwise it only slides in from the right edge.
        if (bOwnPosition) {
            pos.x = cursor.x - size.cx - 1;
        } else {
            bOwnPosition = TRUE;
            pos.x = work.right - size.cx - 1;
        }
    }
    return pos;
}

BOOL CDARAToolTipCtrl::OnShow(NMHDR*, LRESULT* pResult)
{
    *pResult = FALSE;
    if (m_Params.m_bFromVisualManager) {
        m_Params.LoadFromVisualManager();
        // The load overwrites the whole record, this flag included, so it is set again to make the
        // next show refresh as well.
        m_Params.m_bFromVisualManager = TRUE;
    }
    if (m_Params.m_bBalloonTooltip)
        return FALSE;
    RefreshHotButton();
    const CSize size = CalcSize();
    CRect window;
    GetWindowRect(&window);
    BOOL own = FALSE;
    CPoint pos = window.TopLeft();
    // (-1, -1) stands for no fixed place; the control's own position is then the starting point.
    if (m_ptLocation != CPoint(-1, -1)) {
        pos = m_ptLocation;
        own = TRUE;
    }
    CRect work;
    MONITORINFO info = {sizeof(info)};
    if (::GetMonitorInfoW(::MonitorFromPoint(pos, MONITOR_DEFAULTTONEAREST), &info))
        work = info.rcWork;
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Noted before PlaceOnWorkArea, which can set own by itself; afterwards a place given through
    // SetLocation could not be told from one chosen there.
    const BOOL fixed = own;
    const int cursorHeight = ::GetSystemMetrics(SM_CYCURSOR);
    const BOOL belowTheWorkArea = std::max<int>(pos.y + size.cy + 2, cursor.y + cursorHeight + size.cy) > work.bottom;
    pos = PlaceOnWorkArea(pos, size, work, cursor, cursorHeight, own);
    // A ribbon element at a fixed place goes above its window, not above the cursor.
    if (belowTheWorkArea && fixed && m_pRibbonElement)
        if (CWnd* parent = m_pRibbonElement->GetParentWnd(); parent && parent->GetSafeHwnd()) {
            CRect parentRect;
            parent->GetWindowRect(&parentRect);
            pos.y = parentRect.top - size.cy;
        }
    // Without a position of our own only the size is set and the control keeps its usual place;
    // the result stored below tells it which of the two holds.
    SetWindowPos(&CWnd::wndTop, pos.x, pos.y, size.cx, size.cy, SWP_NOACTIVATE | (own ? 0 : SWP_NOMOVE));
    if (m_Params.m_bRoundedCorners) {
        CRgn region;
        // A region leaves out its right and bottom edges, hence the extra pixel. The system owns
        // the region after SetWindowRgn, hence the Detach.
        region.CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, 4, 4);
        SetWindowRgn(static_cast<HRGN>(region.Detach()), FALSE);
    }
    *pResult = own;
    return TRUE;
}

BOOL CDARAToolTipCtrl::OnPop(NMHDR*, LRESULT*)
{
    // Nothing set for one show carries over: the element, description and location must be given
    // again before the next.
    m_pHotButton = nullptr;
    m_pHotImages = nullptr;
    m_strDescription.Empty();
    m_ptLocation = CPoint(-1, -1);
    m_pRibbonElement = nullptr;
    m_bDrawLargeImage = FALSE;
    m_sizeImage = CSize(0, 0);
    return FALSE;
}

void CDARAToolTipCtrl::OnFillBackground(CDC* pDC, CRect rect, COLORREF& clrText, COLORREF& clrLine)
{
    // With no fill colour set, the visual manager fills the background and can replace both
    // colours, so a caller must use them only after this call.
    if (m_Params.m_clrFill == (COLORREF)-1) {
        CDARAVisualManager::GetInstance()->OnFillToolTip(pDC, this, rect, clrText, clrLine);
    } else if (m_Params.m_clrFillGradient == (COLORREF)-1) {
        pDC->FillSolidRect(&rect, m_Params.m_clrFill);
    } else {
        CDARADCPainter(*pDC).FillGradientEx(rect, m_Params.m_clrFillGradient, m_Params.m_clrFill,
                                             m_Params.GetGradientAngle());
    }
}

void CDARAToolTipCtrl::GetOctagon(const CRect& rect, POINT points[9])
{
    // The right and bottom edges lie outside the rectangle, hence the extra 1. A 100 x 50
    // rectangle at the origin gives (2,0), (97,0), (99,2), (99,47), (97,49), (2,49), (0,47), (0,2)
    // and (2,0) again.
    const POINT outline[9] = {{rect.left + 2, rect.top},         {rect.right - 3, rect.top},
                              {rect.right - 1, rect.top + 2},    {rect.right - 1, rect.bottom - 3},
                              {rect.right - 3, rect.bottom - 1}, {rect.left + 2, rect.bottom - 1},
                              {rect.left, rect.bottom - 3},      {rect.left, rect.top + 2},
                              {rect.left + 2, rect.top}};
    std::copy(outline, outline + 9, points);
}

void CDARAToolTipCtrl::OnDrawBorder(CDC* pDC, CRect rect, COLORREF clrLine)
{
    if (!m_Params.m_bRoundedCorners) {
        pDC->Draw3dRect(&rect, clrLine, clrLine);
        return;
    }
    POINT points[9];
    GetOctagon(rect, points);
    pDC->Polyline(points, 9);
}

BOOL CDARAToolTipCtrl::OnDrawIcon(CDC* pDC, CRect rectImage)
{
    if (m_pRibbonElement) {
        // The element is usually highlighted while its tooltip shows; the flag is lifted for this
        // one drawing so that the icon looks plain.
        const BOOL highlighted = m_pRibbonElement->m_bIsHighlighted;
        m_pRibbonElement->m_bIsHighlighted = FALSE;
        m_pRibbonElement->DrawImage(pDC, m_bDrawLargeImage ? CDARABaseRibbonElement::ImageLarge
                                                           : CDARABaseRibbonElement::ImageSmall,
                                    rectImage);
        m_pRibbonElement->m_bIsHighlighted = highlighted;
        return TRUE;
    }
    CDARAToolbarButton* button = HotButton();
    if (!button || !m_pHotImages || m_pHotImages->GetCount() == 0)
        return FALSE;
    CDARAImageDrawInfo info;
    if (!m_pHotImages->PrepareDrawing(info, CSize(0, 0), FALSE))
        return FALSE;
    // Drawn as a plain image: no state, no text, small icons.
    const UINT style = button->m_nStyle;
    const BOOL text = button->m_bText, image = button->m_bImage, large = CDARAToolBar::s_bLargeIcons;
    button->m_nStyle = 0;
    button->m_bText = FALSE;
    button->m_bImage = TRUE;
    CDARAToolBar::s_bLargeIcons = FALSE;
    button->OnDraw(pDC, rectImage, m_pHotImages, TRUE, FALSE, FALSE, FALSE, FALSE);
    // The size setting is shared by the toolbars and the button is the bar's own, so each borrowed
    // value must go back before either is drawn again.
    CDARAToolBar::s_bLargeIcons = large;
    button->m_nStyle = style;
    button->m_bText = text;
    button->m_bImage = image;
    m_pHotImages->EndDrawing(info);
    return TRUE;
}

CSize CDARAToolTipCtrl::OnDrawLabel(CDC* pDC, CRect rect, BOOL bCalcOnly)
{
    CDARAGlobals& g = DARAGlobals();
    const BOOL withDescription = m_Params.m_bDrawDescription && !m_strDescription.IsEmpty();
    CFont* oldFont = pDC->SelectObject(m_Params.m_bBoldLabel && withDescription ? &g.m_fontBold : &g.m_fontTooltip);
    const CString label = ExpandTabs(GetLabel());
    CSize size;
    // GetTextExtent measures a single line, so a label with line breaks goes through DrawText,
    // whose calculating pass sets rect to the width needed.
    if (label.Find(L'\n') >= 0) {
        const int height = pDC->DrawText(label, &rect, DT_NOPREFIX | (bCalcOnly ? DT_CALCRECT : 0));
        size = CSize(rect.Width(), height);
    } else {
        size = pDC->GetTextExtent(label);
        if (!bCalcOnly) {
            UINT format = DT_SINGLELINE | DT_NOCLIP;
            if (!withDescription)
                format |= DT_VCENTER;
            if (m_pRibbonElement)
                format |= DT_NOPREFIX;
            pDC->DrawText(label, &rect, format);
        }
    }
    pDC->SelectObject(oldFont);
    return size;
}

CSize CDARAToolTipCtrl::OnDrawDescription(CDC* pDC, CRect rect, BOOL bCalcOnly)
{
    if (!m_Params.m_bDrawDescription)
        return CSize(0, 0);
    CFont* oldFont = pDC->SelectObject(&DARAGlobals().m_fontTooltip);
    const int fixed = GetFixedWidth();
    // The wrap width is worked out anew from rect.left in both passes, so the text breaks alike
    // when measured and drawn. With no fixed width, a maximum of 200, a 16-pixel icon and a margin
    // of 4, 180 pixels remain.
    rect.right = (fixed <= 0 || m_sizeImage.cx > 32) ? rect.left + m_Params.m_nMaxDescrWidth : rect.left + fixed;
    if (m_sizeImage.cx > 0)
        rect.right -= m_sizeImage.cx + m_nHorzMargin;
    const int height = pDC->DrawText(m_strDescription, &rect, DT_WORDBREAK | (bCalcOnly ? DT_CALCRECT : 0));
    pDC->SelectObject(oldFont);
    return CSize(rect.Width(), height);
}

void CDARAToolTipCtrl::OnDrawSeparator(CDC* pDC, int x1, int x2, int y)
{
    // Drawn with the pen DoPaint has selected, so the separator has the border's colour.
    pDC->MoveTo(x1, y);
    pDC->LineTo(x2, y);
}

BOOL CDARAToolTipCtrl::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    COLORREF text = m_Params.GetTextColor(), line = m_Params.GetBorderColor();
    OnFillBackground(pDC, client, text, line);
    return TRUE;
}

void CDARAToolTipCtrl::DoPaint(CDC* pTargetDC)
{
    CRect client;
    GetClientRect(&client);
    CDARABufferedDC buffered(pTargetDC, client);
    CDC* pDC = buffered.GetDrawDC();
    CRect content = client;
    RECT margins = {};
    SendMessage(TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&margins));
    content.DeflateRect(margins.left + m_nHorzMargin, margins.top + m_nVertMargin, margins.right + m_nHorzMargin,
                        margins.bottom + m_nVertMargin);
    COLORREF text = m_Params.GetTextColor(), line = m_Params.GetBorderColor();
    OnFillBackground(pDC, client, text, line);
    CPen pen(PS_SOLID, 1, line);
    CPen* oldPen = pDC->SelectObject(&pen);
    OnDrawBorder(pDC, client, line);
    if (m_sizeImage.cx > 0 && m_Params.m_bDrawIcon) {
        OnDrawIcon(pDC, CRect(content.TopLeft(), m_sizeImage));
        content.left += m_sizeImage.cx + m_nHorzMargin;
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(text);
    const CSize label = OnDrawLabel(pDC, content, FALSE);
    if (m_Params.m_bDrawDescription && !m_strDescription.IsEmpty()) {
        // With a content top of 2, a label 16 high and a margin of 2, the description starts at 21
        // and the separator runs at 20.
        const int y = content.top + label.cy + m_nVertMargin * 3 / 2;
        if (m_Params.m_bDrawSeparator)
            OnDrawSeparator(pDC, content.left, content.right, y - m_nVertMargin / 2);
        OnDrawDescription(pDC, CRect(content.left, y, content.right, content.bottom), FALSE);
    }
    // The pen has to leave the device context before its destructor deletes it.
    pDC->SelectObject(oldPen);
}

void CDARAToolTipCtrl::OnPaint()
{
    // Decided before a CPaintDC exists, because that would validate the window and leave the
    // default painting nothing to draw.
    if (m_Params.m_bBalloonTooltip) {
        Default();
        return;
    }
    CPaintDC dc(this);
    DoPaint(&dc);
}

