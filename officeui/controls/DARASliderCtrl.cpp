/*
 * Draws a trackbar through the visual manager while the base class keeps its behaviour. The mouse
 * handlers keep a hot and a pressed flag for the thumb and repaint on a change; DoPaint turns
 * these flags, the focus and the window style into calls to the look. Two registered messages
 * switch the custom drawing and the glass mode.
 */
#include "officeui/controls/DARASliderCtrl.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <utility>

IMPLEMENT_DYNAMIC(CDARASliderCtrl, CSliderCtrl)

BEGIN_MESSAGE_MAP(CDARASliderCtrl, CSliderCtrl)
    ON_WM_ERASEBKGND()
    ON_WM_CANCELMODE()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSELEAVE()
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLVMMODE, OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLAERO, OnSetControlAero)
END_MESSAGE_MAP()

BOOL CDARASliderCtrl::PointOnThumb(CPoint point) const
{
    CRect thumb;
    GetThumbRect(&thumb);
    return thumb.PtInRect(point);
}

BOOL CDARASliderCtrl::OnEraseBkgnd(CDC* pDC)
{
    // DoPaint fills the background in its buffer, so erasing first would only add flicker.
    if (m_bVisualManagerStyle)
        return TRUE;
    return CSliderCtrl::OnEraseBkgnd(pDC);
}

void CDARASliderCtrl::OnCancelMode()
{
    CSliderCtrl::OnCancelMode();
    m_bIsThumbHighligted = FALSE;
    m_bIsThumPressed = FALSE;
    RedrawWindow();
}

void CDARASliderCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    const BOOL wasHot = m_bIsThumbHighligted;
    m_bIsThumbHighligted = PointOnThumb(point);
    CSliderCtrl::OnMouseMove(nFlags, point);
    // Redrawn after the base class has handled the move, so a dragged thumb is painted at its new
    // place.
    if (wasHot != m_bIsThumbHighligted)
        RedrawWindow();
    // A leave request is used up by one WM_MOUSELEAVE; OnMouseLeave clears the flag so that the
    // next move asks again.
    if (!m_bTracked) {
        m_bTracked = TRUE;
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&track);
    }
}

void CDARASliderCtrl::OnMouseLeave()
{
    m_bTracked = FALSE;
    if (m_bIsThumbHighligted) {
        m_bIsThumbHighligted = FALSE;
        RedrawWindow();
    }
}

void CDARASliderCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press on the channel leaves the flag FALSE, so the thumb is shown pressed only when it was
    // hit itself.
    m_bIsThumPressed = PointOnThumb(point);
    if (m_bIsThumPressed)
        RedrawWindow();
    CSliderCtrl::OnLButtonDown(nFlags, point);
}

void CDARASliderCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bIsThumPressed) {
        m_bIsThumPressed = FALSE;
        RedrawWindow();
    }
    CSliderCtrl::OnLButtonUp(nFlags, point);
}

void CDARASliderCtrl::OnPaint()
{
    if (!m_bVisualManagerStyle) {
        // This must come before a CPaintDC is made: that would validate the update region and
        // leave the trackbar nothing to paint.
        Default();
        return;
    }
    CPaintDC paintDC(this);
    DoPaint(&paintDC);
}


void CDARASliderCtrl::DoPaint(CDC* pTargetDC)
{
    CDARABufferedDC buffered(pTargetDC, this);
    CDC* pDC = buffered.GetDrawDC();
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    if (!vm->OnFillParentBarBackground(this, pDC, nullptr))
        DARAGlobals().PaintParentBackground(this, pDC);

    const DWORD style = GetStyle();
    const BOOL vert = (style & TBS_VERT) != 0;
    // TBS_TOP has the same value as TBS_LEFT, so the test serves horizontal bars too. With neither
    // bit only rightBottom is set; TBS_BOTH sets both.
    const BOOL leftTop = (style & TBS_BOTH) || (style & TBS_LEFT);
    const BOOL rightBottom = (style & TBS_BOTH) || !(style & TBS_LEFT);

    CRect channel;
    GetChannelRect(&channel);
    if (vert && channel.Width() > channel.Height()) {
        // The system trackbar reports a vertical channel as if it lay
        // horizontally; stand it up (Wine's already stands).
        std::swap(channel.left, channel.top);
        // For example (8, 5, 108, 9) becomes (5, 8, 9, 108).
        std::swap(channel.right, channel.bottom);
    }
    vm->OnDrawSliderChannel(pDC, this, vert, channel, m_bOnGlass);

    CRect thumb;
    GetThumbRect(&thumb);
    const BOOL focused = ::GetFocus() == m_hWnd;
    // Keyboard focus shows the thumb as hot even when the mouse is elsewhere.
    vm->OnDrawSliderThumb(pDC, this, thumb, m_bIsThumbHighligted || focused, m_bIsThumPressed, !IsWindowEnabled(),
                          vert, leftTop, rightBottom, m_bOnGlass);

    if (focused && m_bDrawFocus) {
        CRect client;
        GetClientRect(&client);
        pDC->DrawFocusRect(&client);
    }
}

LRESULT CDARASliderCtrl::OnSetControlVMMode(WPARAM wParam, LPARAM)
{
    m_bVisualManagerStyle = static_cast<BOOL>(wParam);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

LRESULT CDARASliderCtrl::OnSetControlAero(WPARAM wParam, LPARAM)
{
    m_bOnGlass = static_cast<BOOL>(wParam);
    return 0;
}
