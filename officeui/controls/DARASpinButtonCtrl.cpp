/*
 * Paints an up-down control through the current look and leaves value, range and buddy handling to
 * the platform by way of Default. The mouse handlers work out which half the pointer is in and
 * keep the hot and pressed flags. GetState packs these flags into bits, which DoPaint hands to the
 * look. Two registered messages set the marks that choose glass and border drawing.
 */
#include "officeui/controls/DARASpinButtonCtrl.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/controls/DARATrackMouseLeave.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

BEGIN_MESSAGE_MAP(CDARASpinButtonCtrl, CSpinButtonCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLAERO, OnSetControlAero)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLVMMODE, OnSetControlVMMode)
END_MESSAGE_MAP()

CDARASpinButtonCtrl::~CDARASpinButtonCtrl()
{
    // The window goes while the members its handlers use still exist.
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

LRESULT CDARASpinButtonCtrl::OnSetControlAero(WPARAM wParam, LPARAM)
{
    m_bControlAero = static_cast<BOOL>(wParam);
    return 0;
}

LRESULT CDARASpinButtonCtrl::OnSetControlVMMode(WPARAM wParam, LPARAM)
{
    // Nothing is redrawn here; the mark takes effect with the next paint.
    m_bControlVMMode = static_cast<BOOL>(wParam);
    return 0;
}

int CDARASpinButtonCtrl::GetState() const
{
    int state = 0;
    if (m_bPressedUp)
        state |= StatePressedUp;
    if (m_bPressedDown)
        state |= StatePressedDown;
    if (m_bHotUp)
        state |= StateHotUp;
    if (m_bHotDown)
        state |= StateHotDown;
    if (!IsWindowEnabled())
        state |= StateDisabled;
    return state;
}

void CDARASpinButtonCtrl::OnPaint()
{
    CPaintDC dc(this);
    CDARABufferedDC buffered(&dc, this);
    DoPaint(buffered.GetDrawDC());
}

BOOL CDARASpinButtonCtrl::OnEraseBkgnd(CDC*)
{
    // DoPaint fills the whole client area from a buffer, so there is nothing to erase.
    return TRUE;
}

void CDARASpinButtonCtrl::DoPaint(CDC* pDC)
{
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    CDARAGlobals& g = DARAGlobals();
    CRect rect;
    GetClientRect(&rect);
    const BOOL onGlass = CDARADCPainter::m_bIsDrawOnGlass || m_bControlAero;
    // A border needs a buddy, an alignment style and one of the two marks; the buttons then lie
    // one pixel inside it, so 18 by 22 leaves 16 by 20.
    if (::SendMessageW(m_hWnd, UDM_GETBUDDY, 0, 0) && (m_bControlAero || m_bControlVMMode) &&
        (GetStyle() & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
        vm->OnDrawControlBorder(pDC, rect, this, onGlass);
        rect.DeflateRect(1, 1);
    }
    if (onGlass)
        CDARADCPainter(*pDC).DrawPixelRect(rect, g.m_clrWindow, (COLORREF)-1);
    else
        pDC->FillRect(&rect, &g.m_brWindow);

    CDARAPainterSwitchScope scope(m_bControlAero);
    vm->OnDrawSpinButtons(pDC, rect, GetState(), FALSE, this);
}

BOOL CDARASpinButtonCtrl::InUpperHalf(const CPoint& point) const
{
    CRect rect;
    GetClientRect(&rect);
    // With a height of 21 the division gives 10: rows 0 to 9 are the upper half, 10 to 20 the
    // lower.
    return point.y < (rect.top + rect.bottom) / 2;
}

void CDARASpinButtonCtrl::OnLButtonDown(UINT, CPoint point)
{
    CRect rect;
    GetClientRect(&rect);
    const BOOL inside = rect.PtInRect(point);
    // The flags are set before Default, so a repaint made by the control while it handles the
    // click already shows the pressed half.
    m_bPressedUp = inside && InUpperHalf(point);
    m_bPressedDown = inside && !InUpperHalf(point);
    Default();
}

void CDARASpinButtonCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    const BOOL oldUp = m_bHotUp, oldDown = m_bHotDown;
    CRect rect;
    GetClientRect(&rect);
    const BOOL inside = rect.PtInRect(point);
    m_bHotUp = inside && InUpperHalf(point);
    m_bHotDown = inside && !InUpperHalf(point);
    // With the button held, the pressed half follows the pointer; outside the client area neither
    // half is pressed.
    if (nFlags & MK_LBUTTON) {
        m_bPressedUp = m_bHotUp;
        m_bPressedDown = m_bHotDown;
    }
    Default();
    if (oldUp != m_bHotUp || oldDown != m_bHotDown)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (!m_bTrackingLeave) {
        m_bTrackingLeave = TRUE;
        DARATrackMouseLeave(m_hWnd);
    }
}

void CDARASpinButtonCtrl::OnMouseLeave()
{
    m_bTrackingLeave = FALSE;
    if (m_bPressedUp || m_bPressedDown || m_bHotUp || m_bHotDown) {
        // Only the hot flags go here; the pressed ones are left to the button-up, cancel and move
        // handlers.
        m_bHotUp = m_bHotDown = FALSE;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CDARASpinButtonCtrl::ClearStates()
{
    m_bPressedUp = m_bPressedDown = m_bHotUp = m_bHotDown = FALSE;
}

void CDARASpinButtonCtrl::OnLButtonUp(UINT, CPoint)
{
    // Cleared before Default, so a repaint during the release shows both halves at rest; the next
    // mouse move makes a half hot again.
    ClearStates();
    Default();
}

void CDARASpinButtonCtrl::OnCancelMode()
{
    Default();
    ClearStates();
}
