// How a popup menu paints its frame (shadow, border, logo strip, tear-off
// bar, scroll buttons, resize bar) and comes onto the screen: unfolding,
// sliding or fading, one step per elapsed 15 ms period.
#include "officeui/toolbars/DARAPopupMenu.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/toolbars/DARAShadowWnd.h"

#include <algorithm>

namespace {

// OnTimer tells the two timers apart by these ids and passes others on to the base class, so the
// values must differ.
constexpr UINT_PTR kAnimationTimer = 1;
constexpr UINT_PTR kPopupMenuPaintScrollTimer = 2;

// A top-down 32-bit DIB section of the size; null on failure.
HBITMAP PopupMenuPaintCreateDib(CSize size, COLORREF** ppBits)
{
    // With a negative height the rows run top-down, and 32-bit pixels need no row padding. Pixel
    // (x, y) is therefore at index y * cx + x, and DrawAnimation can walk three images of one size
    // with a single index.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap: ppBits stays usable only until the returned handle,
    // which the caller owns, is deleted.
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    *ppBits = bitmap ? static_cast<COLORREF*>(bits) : nullptr;
    return bitmap;
}

}  // namespace

// Copies the screen pixels at the given rectangle, or at the popup's own place when null, into
// m_bmpUnder, which DrawMenu lays down before the shadow. The old copy goes first, so without a
// shadow or after a failure there is none, and DrawMenu skips that step.
void CDARAPopupMenu::CaptureScreenUnder(LPCRECT lprectScreen)
{
    m_bmpUnder.DeleteObject();
    if (m_iShadowSize <= 0 || !GetSafeHwnd())
        return;
    CRect window;
    if (lprectScreen)
        window = *lprectScreen;
    else
        GetWindowRect(&window);
    CClientDC screen(nullptr);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    if (!m_bmpUnder.CreateCompatibleBitmap(&screen, window.Width(), window.Height()))
        return;
    CBitmap* old = memory.SelectObject(&m_bmpUnder);
    memory.BitBlt(0, 0, window.Width(), window.Height(), &screen, window.left, window.top, SRCCOPY);
    // A bitmap can be selected into only one memory DC at a time, and DrawMenu selects this one
    // into its own.
    memory.SelectObject(old);
}

BOOL CDARAPopupMenu::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased, so Windows does not fill it before OnPaint. DrawAnimation
    // also relies on this: its first call reads from the popup's DC the pixels already there.
    return TRUE;
}

void CDARAPopupMenu::OnPaint()
{
    // Constructed on both paths, since it validates the update region; otherwise WM_PAINT would
    // keep coming.
    CPaintDC dc(this);
    if (m_bAnimationIsDone || CDARAToolBar::s_bCustomizing)
        DrawMenu(&dc);
    else
        DrawAnimation(&dc);
}

// Paints from back to front: captured screen, shadow, border, logo, then the tear-off, scroll and
// resize parts that apply. It also serves DrawAnimation, which passes a memory DC, so everything
// must go to pDC and not to the window.
void CDARAPopupMenu::DrawMenu(CDC* pDC)
{
    CRect area;
    GetClientRect(&area);
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    const BOOL shadow = m_iShadowSize > 0 && !CDARAToolBar::s_bCustomizing;
    // The window includes the shadow strips, so the frame gets what is left. A client area of 200
    // x 300 with depth 4 gives 196 x 296.
    if (shadow) {
        if (m_bRTL)
            area.left += m_iShadowSize;
        else
            area.right -= m_iShadowSize;
        area.bottom -= m_iShadowSize;
        CRect exclude;
        if (m_pParentBtn && !GetParentPopupMenu() && m_pParentBtn->GetParentWnd() &&
            m_pParentBtn->GetParentWnd()->GetSafeHwnd()) {
            // The button's rectangle is in its parent window's coordinates and must be mapped to
            // the popup's before the shadow code can use it.
            exclude = m_pParentBtn->m_rect;
            exclude.right--;
            exclude.bottom--;
            m_pParentBtn->GetParentWnd()->MapWindowPoints(this, &exclude);
        } else if (m_nDirection == DARA_POPUP_LEFT && IsAttachedToParentItem()) {
            // The shadow leaves the join to the parent item open.
            exclude = m_pParentBtn->m_rect;
            exclude.bottom += 2;
            m_pParentBtn->GetParentWnd()->MapWindowPoints(this, &exclude);
        }
        // The shadow darkens what lay under the popup.
        if (m_bmpUnder.GetSafeHandle()) {
            CDC memory;
            memory.CreateCompatibleDC(pDC);
            CBitmap* old = memory.SelectObject(&m_bmpUnder);
            CRect client;
            GetClientRect(&client);
            pDC->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
            memory.SelectObject(old);
        }
        CRect whole = area;
        look->OnDrawMenuShadow(pDC, whole, exclude, m_iShadowSize, 100, 65, &m_bmpShadowBottom, &m_bmpShadowRight,
                               m_bRTL);
        // The mirrored frame lies where the bar was placed.
        if (m_bRTL)
            area.OffsetRect(-m_iShadowSize, 0);
    }
    look->OnDrawMenuBorder(pDC, this, area);
    // From here on area is the inside of the border; GetLogoRect gets the border width too, as it
    // adds the border back.
    const int b = GetBorderSize();
    area.DeflateRect(b, b);
    if (m_iLogoWidth > 0) {
        // The logo strip along its side, border included, is the frame's
        // to draw: where the popup's point classes put the logo.
        const CRect logo = GetLogoRect(area, b);
        // The active in-place frame, else the top-level one.
        CFrameWnd* frame = GetOwnerFrame(this);
        if (auto* sdi = DYNAMIC_DOWNCAST(CDARAFrameWnd, frame))
            sdi->OnDrawMenuLogo(pDC, this, logo);
        else if (auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, frame))
            mdi->OnDrawMenuLogo(pDC, this, logo);
        else if (auto* inPlace = DYNAMIC_DOWNCAST(CDARAOleIPFrameWnd, frame))
            inPlace->OnDrawMenuLogo(pDC, this, logo);
        else if (auto* docInPlace = DYNAMIC_DOWNCAST(CDARAOleDocIPFrameWnd, frame))
            docInPlace->OnDrawMenuLogo(pDC, this, logo);
    }
    // An empty rectangle means the popup has no tear-off bar; the resize bar below follows the
    // same rule.
    if (!m_rectTearOffCaption.IsRectEmpty())
        look->OnDrawTearOffCaption(pDC, m_rectTearOffCaption, m_bIsTearOffCaptionActive);
    if (m_bScrollable && !m_bListMode) {
        // The sign of m_iScrollMode tells which button is marked: negative for up, positive for
        // down. A button is drawn only while there is something to scroll to on its side.
        if (CanScrollUp())
            look->OnDrawMenuScrollButton(pDC, m_rectScrollUp, FALSE, m_iScrollMode < 0, FALSE, FALSE);
        if (CanScrollDown()) {
            // The b + 1 rows just above the lower button are filled with bar background first.
            // With a border of 2 and the button's top at 280, that is 277 to 280.
            CRect gap(area.left, m_rectScrollDn.top - b - 1, area.right, m_rectScrollDn.top);
            look->OnFillBarBackground(pDC, &m_wndMenuBar, gap, gap, FALSE);
            look->OnDrawMenuScrollButton(pDC, m_rectScrollDn, TRUE, m_iScrollMode > 0, FALSE, FALSE);
        }
    }
    if (!m_rectResize.IsRectEmpty()) {
        // Bit 1 says that a minimum width is set, bit 2 that the bar lies on top; both together
        // give 3.
        const int flags = (m_sizeMinResize.cx > 0 ? 1 : 0) | (m_bIsResizeBarOnTop ? 2 : 0);
        look->OnDrawMenuResizeBar(pDC, m_rectResize, flags);
    }
    m_bShown = TRUE;
}

// The three pointers lead into the bitmaps' own memory, so they must be cleared with them. An
// empty m_bmpScreenDst is also what makes the next DrawAnimation build its images again.
void CDARAPopupMenu::DiscardAnimationBitmaps()
{
    m_bmpScreenSrc.DeleteObject();
    m_bmpScreenDst.DeleteObject();
    m_bmpScreenTmp.DeleteObject();
    m_cFadeSrcBits = m_cFadeDstBits = m_cFadeTmpBits = nullptr;
}

// The first call renders the whole menu once into m_bmpScreenDst; later calls only blend or copy
// from it. m_iFadePercent and m_AnimSize, advanced by OnAnimationTimer, decide how much shows.
void CDARAPopupMenu::DrawAnimation(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // The images cover the shadow as well: a final size of 200 x 300 with depth 4 makes them 204 x
    // 304.
    const CSize full(m_FinalSize.cx + m_iShadowSize, m_FinalSize.cy + m_iShadowSize);
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    const int type = GetEffectiveAnimationType();
    if (!m_bmpScreenDst.GetSafeHandle()) {
        const int bitsPerPixel = DARAGlobals().m_nBitsPerPixel;
        CBitmap* old = nullptr;
        // Fading always takes this branch, as it needs direct access to the pixels of all three
        // images.
        if (type == DARA_ANIMATION_FADE || bitsPerPixel > 8) {
            HBITMAP src = PopupMenuPaintCreateDib(full, &m_cFadeSrcBits);
            HBITMAP dst = PopupMenuPaintCreateDib(full, &m_cFadeDstBits);
            HBITMAP tmp = PopupMenuPaintCreateDib(full, &m_cFadeTmpBits);
            // All three or none: those that were made are deleted here, because no CBitmap owns
            // them yet.
            if (!src || !dst || !tmp) {
                for (HBITMAP bitmap : {src, dst, tmp})
                    if (bitmap)
                        ::DeleteObject(bitmap);
                m_cFadeSrcBits = m_cFadeDstBits = m_cFadeTmpBits = nullptr;
                return;  // the timer goes on until the animation ends
            }
            m_bmpScreenSrc.Attach(src);
            m_bmpScreenDst.Attach(dst);
            m_bmpScreenTmp.Attach(tmp);
            old = memory.SelectObject(&m_bmpScreenSrc);
            memory.BitBlt(0, 0, full.cx, full.cy, pDC, 0, 0, SRCCOPY);
            memory.SelectObject(&m_bmpScreenDst);
        } else {
            // A palette display unfolds or slides the menu image alone.
            if (!m_bmpScreenDst.CreateCompatibleBitmap(pDC, full.cx, full.cy))
                return;
            old = memory.SelectObject(&m_bmpScreenDst);
        }
        // The image starts as a copy of what is on the screen, so places DrawMenu leaves unpainted
        // keep showing it.
        memory.BitBlt(0, 0, full.cx, full.cy, pDC, 0, 0, SRCCOPY);
        DrawMenu(&memory);
        // The bar paints itself into the image at its place in the popup.
        CRect bar;
        GetMenuBar()->GetWindowRect(&bar);
        ScreenToClient(&bar);
        // With the origin moved to the bar's corner, the bar can paint from (0, 0) as in its own
        // window. The clip rectangle is set after the move because it is in the same shifted
        // coordinates, and both are undone before the bitmap is released.
        const CPoint origin = memory.SetViewportOrg(bar.left, bar.top);
        memory.IntersectClipRect(0, 0, bar.Width(), bar.Height());
        GetMenuBar()->DoPaint(&memory);
        memory.SetViewportOrg(origin);
        memory.SelectClipRgn(nullptr);
        memory.SelectObject(old);
        // DrawMenu set this flag, but so far it has painted only into memory.
        m_bShown = FALSE;
    }
    if (type == DARA_ANIMATION_FADE) {
        // The counter can pass 100 (it ends at 101 or 110), so it is capped to keep the weight
        // below from going negative. At 30 percent the weight passed on is 70.
        const int level = (std::min)(m_iFadePercent, 100);
        const int pixels = full.cx * full.cy;
        for (int i = 0; i < pixels; ++i)
            m_cFadeTmpBits[i] = CDARADCPainter::MixColors(m_cFadeSrcBits[i], m_cFadeDstBits[i], 100 - level);
        CBitmap* old = memory.SelectObject(&m_bmpScreenTmp);
        pDC->BitBlt(0, 0, full.cx, full.cy, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(old);
        return;
    }
    CBitmap* old = memory.SelectObject(&m_bmpScreenDst);
    // Shows a w x h piece, taken from the image's top left corner, against the edge the popup
    // grows from. Growing left and up with a full size of 204 x 304 and a step size of 60 x 100,
    // it lands at (144, 204).
    const int w = (std::min)(static_cast<int>(m_AnimSize.cx), static_cast<int>(full.cx));
    const int h = (std::min)(static_cast<int>(m_AnimSize.cy), static_cast<int>(full.cy));
    const int x = m_bIsAnimRight ? 0 : full.cx - w;
    const int y = m_bIsAnimDown ? 0 : full.cy - h;
    pDC->BitBlt(x, y, w, h, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

// Advances the animation by the time elapsed since the last call, then repaints at once. On the
// last step it also stops the timer, shows the real menu bar and lets OnPaint switch to DrawMenu.
void CDARAPopupMenu::OnAnimationTimer()
{
    // KillTimer does not remove a WM_TIMER already in the queue, so one may still arrive after the
    // end.
    if (m_bAnimationIsDone)
        return;
    const DWORD now = s_pfnClock();
    // At least 1, since it is a divisor below.
    const DWORD period = (std::max)(1u, s_nAnimTimerPeriod);
    // Rounds to the nearest whole period: at 15 ms, 7 ms give 0 steps, 8 ms give 1 and 40 ms give
    // 3. The unsigned subtraction stays right when the clock wraps around.
    const int steps = static_cast<int>((now - m_dwLastAnimTime + period / 2) / period);
    const int row = GetMenuBar()->GetRowHeight();
    const int column = GetMenuBar()->GetColumnWidth();
    const int type = GetEffectiveAnimationType();
    switch (type) {
    case DARA_ANIMATION_UNFOLD:
        m_AnimSize.cx += steps * column;
        m_AnimSize.cy += steps * row;
        break;
    case DARA_ANIMATION_SLIDE:
        m_AnimSize.cy += steps * row;
        break;
    case DARA_ANIMATION_FADE:
        // Fading moves 10 points per timer message, whatever the step count. Exactly 100 is not
        // yet finished, so the complete image is shown once before the next message ends the fade.
        m_iFadePercent += 10;
        if (m_iFadePercent > 100 + 10 * steps)
            m_iFadePercent = 101;
        break;
    default:
        // Without an animation the first message already counts as finished.
        m_iFadePercent = 101;
        break;
    }
    // Unfolding ends as soon as either direction has reached its final size, sliding by height
    // alone.
    const BOOL finished = type == DARA_ANIMATION_FADE || type == DARA_ANIMATION_NONE
                              ? m_iFadePercent > 100
                              : (m_AnimSize.cy - m_iShadowSize >= m_FinalSize.cy ||
                                 (type == DARA_ANIMATION_UNFOLD && m_AnimSize.cx - m_iShadowSize >= m_FinalSize.cx));
    if (finished) {
        // The last step may overshoot, so the size is set to the exact end value.
        m_AnimSize = CSize(m_FinalSize.cx + m_iShadowSize, m_FinalSize.cy + m_iShadowSize);
        KillTimer(kAnimationTimer);
        // The bar's window is shown without drawing and then validated; the RedrawWindow below
        // paints it together with the popup.
        GetMenuBar()->SetWindowPos(nullptr, 0, 0, 0, 0,
                                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW |
                                       SWP_NOREDRAW);
        GetMenuBar()->ValidateRect(nullptr);
        // Must be set before the redraw below, or OnPaint would draw another animation step
        // instead of the finished menu.
        m_bAnimationIsDone = TRUE;
        // Grown upwards, the popup took its shadow while its strips still
        // lay elsewhere: take it again where the popup ended up.
        if (m_iShadowSize > 0 && m_nDirection == DARA_POPUP_ABOVE &&
            (type == DARA_ANIMATION_SLIDE || type == DARA_ANIMATION_UNFOLD))
            RepaintShadow();
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // This is the time read before painting, so the time spent painting counts towards the next
    // step.
    m_dwLastAnimTime = now;
}

void CDARAPopupMenu::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kAnimationTimer) {
        OnAnimationTimer();
        return;
    }
    if (nIDEvent == kPopupMenuPaintScrollTimer) {
        OnScrollTimer();
        return;
    }
    CMiniFrameWnd::OnTimer(nIDEvent);
}

// Gives up the shadow when the popup, strips included, reaches beyond its top-level parent and
// shadows may not do so. With bKeepSize the window keeps its size, and fitting it is left to the
// caller.
void CDARAPopupMenu::FitShadowToParent(BOOL bKeepSize)
{
    if (m_iShadowSize <= 0 || s_bShadowsMayLeaveParent || !GetSafeHwnd())
        return;
    CWnd* top = GetParent() ? GetParent()->GetTopLevelParent() : nullptr;
    if (!top)
        return;
    CRect parentRect, rect;
    top->GetWindowRect(&parentRect);
    GetWindowRect(&rect);
    CRect inside;
    inside.IntersectRect(rect, parentRect);
    if (inside == rect) {
        // The popup fits and keeps its shadow; the parent's pending painting is done now.
        top->UpdateWindow();
        return;
    }
    // Every shadow routine here treats 0 as no shadow, so this alone turns it off.
    m_iShadowSize = 0;
    if (!bKeepSize)
        SetWindowPos(nullptr, 0, 0, m_FinalSize.cx, m_FinalSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shrinks the popup to its frame, has the parent repaint the uncovered strips, captures the screen
// and restores the old size. With a rectangle given, it does nothing unless that touches one of
// the strips.
void CDARAPopupMenu::RepaintShadow(LPCRECT lprectScreen)
{
    if (m_iShadowSize <= 0 || !GetSafeHwnd())
        return;
    CRect window;
    GetWindowRect(&window);
    const int depth = m_iShadowSize;
    // Each strip is one pixel wider than the shadow. For a window from (100, 100) to (300, 400)
    // with depth 4, the side strip is x 295 to 300 and the bottom strip y 395 to 400.
    const CRect side = m_bRTL ? CRect(window.left, window.top, window.left + depth + 1, window.bottom)
                              : CRect(window.right - depth - 1, window.top, window.right, window.bottom);
    const CRect bottom(window.left, window.bottom - depth - 1, window.right, window.bottom);
    if (lprectScreen) {
        CRect meetSide, meetBottom;
        if (!meetSide.IntersectRect(side, lprectScreen) && !meetBottom.IntersectRect(bottom, lprectScreen))
            return;
    }
    CWnd* top = GetParent() ? GetParent()->GetTopLevelParent() : nullptr;
    if (!s_bShadowsMayLeaveParent && top) {
        CRect parent, inside;
        top->GetWindowRect(&parent);
        inside.IntersectRect(window, parent);
        if (inside != window)
            return;
    }
    // Without its shadow strips for a moment, so that what lies under them
    // paints itself and can be captured again.
    m_iShadowSize = 0;
    // Both images are handed to OnDrawMenuShadow by address; dropping them keeps the old shadow
    // from being used over the new background.
    m_bmpShadowRight.DeleteObject();
    m_bmpShadowBottom.DeleteObject();
    // Keeps OnSize from placing the bar and repainting during the two size changes, which leave
    // the layout as it was.
    m_bLayoutLocked = TRUE;
    SetWindowPos(nullptr, m_bRTL ? window.left + depth : window.left, window.top, window.Width() - depth,
                 window.Height() - depth, SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (top) {
        // The strips are in screen coordinates, while RedrawWindow expects the parent's client
        // coordinates. RDW_UPDATENOW makes the painting happen before the capture below.
        for (const CRect& strip : {side, bottom}) {
            CRect client = strip;
            top->ScreenToClient(&client);
            top->RedrawWindow(&client, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        top->UpdateWindow();
    }
    // Has to come back before the capture, which does nothing at depth 0. The capture takes the
    // old full rectangle, because the window is still the smaller one.
    m_iShadowSize = depth;
    CaptureScreenUnder(&window);
    SetWindowPos(nullptr, window.left, window.top, window.Width(), window.Height(),
                 SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // Both size changes ran without redrawing, so the strips must be invalidated by hand.
    for (CRect strip : {side, bottom}) {
        ScreenToClient(&strip);
        InvalidateRect(&strip);
    }
    UpdateWindow();
    m_bLayoutLocked = FALSE;
}

void CDARAPopupMenu::UpdateAllShadows(LPCRECT lprectScreen)
{
    UpdateChainShadows(s_pActiveTrackedPopup, lprectScreen);
}

// Walks from the given popup up through its parent popups; those without a window are passed over
// but do not end the walk.
void CDARAPopupMenu::UpdateChainShadows(CDARAPopupMenu* pPopup, LPCRECT lprectScreen)
{
    for (CDARAPopupMenu* popup = pPopup; popup; popup = popup->GetParentPopupMenu()) {
        if (popup->GetSafeHwnd())
            popup->RepaintShadow(lprectScreen);
    }
}

// Expects the area inside the border and adds the border back, so the strip covers it on its outer
// sides. Inside (2, 2) to (198, 298) with border 2 and logo width 20, location 0 gives (0, 0) to
// (22, 300).
CRect CDARAPopupMenu::GetLogoRect(const CRect& rectInside, int nBorder) const
{
    CRect logo = rectInside;
    logo.InflateRect(nBorder, nBorder);
    switch (m_nLogoLocation) {
    case 0:
        logo.right = logo.left + m_iLogoWidth + nBorder;
        break;
    case 1:
        logo.left = logo.right - m_iLogoWidth - nBorder;
        break;
    // For a strip along the top or bottom, m_iLogoWidth is its height.
    case 2:
        logo.bottom = logo.top + m_iLogoWidth + nBorder;
        break;
    default:
        logo.top = logo.bottom - m_iLogoWidth - nBorder;
        break;
    }
    return logo;
}

void CDARAPopupMenu::OnSize(UINT nType, int cx, int cy)
{
    CMiniFrameWnd::OnSize(nType, cx, cy);
    // RepaintShadow is changing the size for a moment and will restore it.
    if (m_bLayoutLocked)
        return;
    PlaceMenuBar(TRUE);
    UpdateScrollBar();
    if (m_iLogoWidth > 0) {
        // The strip spans the new size: drawn again whole.
        CRect area(0, 0, cx, cy);
        // Always cut at the right, also when mirrored, since DrawMenu moves the mirrored frame
        // back to the left edge.
        if (m_iShadowSize > 0 && !CDARAToolBar::s_bCustomizing) {
            area.right -= m_iShadowSize;
            area.bottom -= m_iShadowSize;
        }
        const int b = GetBorderSize();
        area.DeflateRect(b, b);
        InvalidateRect(GetLogoRect(area, b), FALSE);
        UpdateWindow();
    }
}

// Keeps the separate shadow window in step with the popup, except during resize tracking. A change
// that neither moves, sizes, shows nor hides the popup leaves the shadow alone.
void CDARAPopupMenu::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CMiniFrameWnd::OnWindowPosChanged(lpwndpos);
    if (!m_pWndShadow || !m_pWndShadow->GetSafeHwnd() || m_bResizeTracking)
        return;
    if (lpwndpos->flags & SWP_HIDEWINDOW)
        m_pWndShadow->ShowWindow(SW_HIDE);
    else if (!(lpwndpos->flags & SWP_NOSIZE) || !(lpwndpos->flags & SWP_NOMOVE) || (lpwndpos->flags & SWP_SHOWWINDOW))
        m_pWndShadow->Reposition();
}

void CDARAPopupMenu::SetShadowTransparency(BYTE bAlpha)
{
    if (m_pWndShadow && m_pWndShadow->GetSafeHwnd())
        m_pWndShadow->SetTransparency(bAlpha);
}
