// CDARACalendar as the navigator of a planner: appointments dragged over a
// day cell are framed there and dropped on that day, keys go to the planner.
#include "officeui/controls/DARACalendar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/toolbars/DARAPopupMenu.h"

CDARACalendar::~CDARACalendar()
{
    // The planner must not keep a navigator that is gone.
    if (m_pPlanner)
        m_pPlanner->ForgetCalendar(this);
}

DROPEFFECT CDARACalendar::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // Drops a frame left from an earlier drag before the first position is judged.
    SetDropCell(CRect());
    return OnDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CDARACalendar::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CRect cell;
    int outside = 0;
    const COleDateTime day = HitTestDate(point, &outside, &cell);
    // Days of a neighbouring month shown at the edges are refused as well, so a frame appears only
    // on a day of a month proper.
    if (!m_pPlanner || m_pPlanner->m_bReadOnly || !CDARAPlannerManagerCtrl::IsAppointmentDataAvailable(pDataObject) ||
        day.m_dt == 0.0 || outside != 0) {
        SetDropCell(CRect());
        return DROPEFFECT_NONE;
    }
    SetDropCell(cell);
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CDARACalendar::OnDragLeave()
{
    SetDropCell(CRect());
}

BOOL CDARACalendar::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    // The frame goes first, so that it is gone on each way out, a refused drop included.
    SetDropCell(CRect());
    if (!m_pPlanner || !(dropEffect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)))
        return FALSE;
    const COleDateTime day = HitTestDateInMonth(point);
    if (day.m_dt == 0.0)
        return FALSE;
    return m_pPlanner->DropAppointmentsAtDate(pDataObject, dropEffect, day);
}

// An empty rectangle means no frame. An unchanged cell returns at once, which spares a repaint for
// each small mouse move within one day.
void CDARACalendar::SetDropCell(const CRect& cell)
{
    if (cell == m_rectDragFeedback)
        return;
    if (GetSafeHwnd()) {
        CRect old = m_rectDragFeedback;
        // The frame reaches one pixel outside the cell, so the repainted area must be larger than
        // the cell or traces stay behind.
        old.InflateRect(2, 2);
        InvalidateRect(&old, FALSE);
        CRect now = cell;
        now.InflateRect(2, 2);
        InvalidateRect(&now, FALSE);
    }
    m_rectDragFeedback = cell;
}

void CDARACalendar::DrawDropFeedback(CDC* pDC) const
{
    if (m_rectDragFeedback.IsRectEmpty())
        return;
    // Two pixels around the cell, clear of the cell's own text.
    const COLORREF colour = DARAGlobals().m_clrWindowText;
    // A cell of (10, 10, 30, 26) gets its first ring at (9, 9, 31, 27) and its second on the
    // cell's own edge. A thicker frame needs a wider margin in SetDropCell.
    CRect frame = m_rectDragFeedback;
    frame.InflateRect(1, 1);
    for (int i = 0; i < 2; ++i) {
        pDC->FillSolidRect(frame.left, frame.top, frame.Width(), 1, colour);
        pDC->FillSolidRect(frame.left, frame.bottom - 1, frame.Width(), 1, colour);
        pDC->FillSolidRect(frame.left, frame.top, 1, frame.Height(), colour);
        pDC->FillSolidRect(frame.right - 1, frame.top, 1, frame.Height(), colour);
        frame.DeflateRect(1, 1);
    }
}

BOOL CDARACalendar::ForwardKeyToPlanner(const MSG* pMsg)
{
    // While a popup menu is tracked the key is left alone. A TRUE return makes PreTranslateMessage
    // swallow it.
    if (!m_pPlanner || !m_pPlanner->GetSafeHwnd() || CDARAPopupMenu::GetActiveTrackedPopup())
        return FALSE;
    m_pPlanner->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
    return TRUE;
}
