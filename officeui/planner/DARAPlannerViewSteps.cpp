// Steps of the planner views that a view of the application's own may do
// its way: the drop effect, the wheel, the header strip, the day caption's
// picture, activation, scrolling for a drag, and the view's fonts.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include "classlib/Dc.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAPopupMenu.h"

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
    // A held edge keeps the rows under it; an open library menu has the
    // wheel to itself.
    if (m_pCapturedAppointment || CDARAPopupMenu::GetActiveTrackedPopup() || CDARAPopupMenu::s_pActivePopup)
        return FALSE;
    if (m_nScrollTotal <= 0)
        return TRUE;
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

void CDARAPlannerView::OnActivate()
{
    StopEditing();
    if (m_pPlanner)
        m_pPlanner->UpdateAppointments();
}

BOOL CDARAPlannerView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    if (!bDoScroll)
        return m_nScrollTotal != 0;
    OnVScroll(HIBYTE(nScrollCode), nPos);
    return TRUE;
}

DROPEFFECT CDARAPlannerView::OnDragScroll(DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

HFONT CDARAPlannerView::SetFont(HFONT hFont)
{
    // The font stays the caller's (WM_SETFONT hands no ownership over):
    // the view only keeps its handle, and owns the forms it makes of it.
    const HFONT previous = static_cast<HFONT>(m_Font.Detach());
    if (hFont)
        m_Font.Attach(hFont);
    LOGFONT lf = {};
    if (hFont && ::GetObjectW(hFont, sizeof(lf), &lf)) {
        DARAMakeFontForms(lf, m_FontBold, m_FontVert);
    } else {
        // No font (the system's again): the forms of the one given back go
        // with it.
        m_FontBold.DeleteObject();
        m_FontVert.DeleteObject();
    }
    if (hFont != previous && m_bActive && m_pPlanner && m_pPlanner->GetSafeHwnd())
        m_pPlanner->AdjustLayout(TRUE);
    return previous;
}

CFont* CDARAPlannerView::GetFont(BOOL bBold)
{
    CDARAGlobals& g = DARAGlobals();
    if (bBold && m_pPlanner && (m_pPlanner->GetDrawFlags() & 0x400))
        return m_FontBold.GetSafeHandle() ? &m_FontBold : &g.m_fontBold;
    return m_Font.GetSafeHandle() ? &m_Font : &g.m_fontRegular;
}

CFont* CDARAPlannerView::SelectFont(CDC* pDC, BOOL bBold)
{
    return pDC ? pDC->SelectObject(GetFont(bBold)) : nullptr;
}

CFont* CDARAPlannerView::GetVerticalFont()
{
    return m_FontVert.GetSafeHandle() ? &m_FontVert : &DARAGlobals().m_fontVert;
}
