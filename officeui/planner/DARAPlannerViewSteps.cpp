// Steps of the planner views that a view of the application's own may do
// its way: the drop effect, the wheel, the header strip and the day
// caption's picture.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include "classlib/Dc.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <cstdlib>

DROPEFFECT CDARAPlannerView::GetDropEffect(DWORD keyState, CPoint point) const
{
    if (HitTestArea(point) == HT_Nothing || GetDateFromPoint(point).m_dt == 0.0)
        return DROPEFFECT_NONE;
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CDARAPlannerViewCells::GetDropEffect(DWORD keyState, CPoint point) const
{
    if (HitTestArea(point) == HT_Header)
        return DROPEFFECT_NONE;
    return CDARAPlannerView::GetDropEffect(keyState, point);
}

BOOL CDARAPlannerView::OnMouseWheel(UINT, short delta, CPoint)
{
    // A held edge keeps the rows under it.
    if (m_pCapturedAppointment)
        return FALSE;
    StopEditing();
    // Whole notches only: a turn of less than one scrolls nothing.
    const int lines = delta / WHEEL_DELTA;
    for (int i = 0; i < std::abs(lines) && m_bActive; ++i)
        OnVScroll(lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return TRUE;
}

void CDARAPlannerView::DrawHeaderBackground(CDC* pDC, CRect rect, int nStep)
{
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    vm->OnFillPlannerHeader(pDC, this, rect, nullptr);
    if (nStep <= 0)
        return;
    for (int x = rect.left + nStep - 1; x < rect.right - 4; x += nStep)
        vm->OnDrawPlannerTimeLine(pDC, this, CRect(x, rect.top + 2, x + 2, rect.bottom - 2));
}

void CDARAPlannerView::CheckCaptionFormat(CDC* pDC)
{
    CArray<CString, const CString&> pictures;
    GetCaptionFormatStrings(pictures);
    m_strCaptionFormat = ChooseCaptionFormat(pDC, pictures);
}

void CDARAPlannerView::DrawCaptionDate(CDC* pDC, CRect rect, const COleDateTime& date, COLORREF clrText, int nAlign,
                                       BOOL bHighlight)
{
    DrawCaptionText(pDC, rect, DARAFormatDate(date, m_strCaptionFormat), clrText, nAlign, bHighlight);
}
