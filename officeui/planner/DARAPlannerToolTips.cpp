// Tooltips of the planner window: one tool per appointment piece drawn cut
// (or per piece, when asked for all), and the areas the view adds; the text
// is asked for under the pointer when the tooltip shows.
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include "officeui/docking/DARATooltipManager.h"

#include <commctrl.h>

namespace {

const UINT kPlannerTooltipType = 0x100;
const int kMaxTipWidth = 150;

}  // namespace

void CDARAPlannerView::AddToolTipRect(const CRect& rect) const
{
    if (m_pPlanner)
        m_pPlanner->AddToolTipRect(rect);
}

void CDARAPlannerView::UpdateToolTipsIfNeeded()
{
    if (!m_bUpdateToolTipInfo || !m_pPlanner)
        return;
    m_bUpdateToolTipInfo = FALSE;
    m_pPlanner->UpdateToolTips();
}

void CDARAPlannerManagerCtrl::CreateToolTip()
{
    if (!CDARATooltipManager::CreateToolTip(m_pToolTip, this, kPlannerTooltipType)) {
        m_pToolTip = nullptr;
        return;
    }
    m_nToolTipCount = 0;
    m_pToolTip->Activate(TRUE);
    m_pToolTip->SetMaxTipWidth(kMaxTipWidth);
    m_pToolTip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CDARAPlannerManagerCtrl::OnDestroy()
{
    // What was typed into an open edit is kept, not lost with the window.
    if (m_pCurrentView)
        m_pCurrentView->StopEditing();
    CDARATooltipManager::DeleteToolTip(m_pToolTip);
    m_nToolTipCount = 0;
    // The window's appointments go with it (the parent hears of it).
    RemoveAllAppointments(FALSE);
    if (m_pCurrentView)
        m_pCurrentView->Detach();
    m_pCurrentView = nullptr;
    for (CDARAPlannerView*& view : m_pViews) {
        delete view;
        view = nullptr;
    }
    CWnd::OnDestroy();
}

void CDARAPlannerManagerCtrl::ClearToolTips()
{
    if (m_pToolTip && m_pToolTip->GetSafeHwnd())
        for (int id = 1; id <= m_nToolTipCount; ++id)
            m_pToolTip->DelTool(this, static_cast<UINT_PTR>(id));
    m_nToolTipCount = 0;
}

void CDARAPlannerManagerCtrl::AddToolTipRect(const CRect& rect)
{
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd() || rect.IsRectEmpty())
        return;
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKW, &rect, static_cast<UINT_PTR>(++m_nToolTipCount));
}

void CDARAPlannerManagerCtrl::AddToolTip(CDARAAppointment* pApp)
{
    if (!pApp)
        return;
    // The day-family views resize across the bar's length: the handles
    // there are no part of the tool.
    const BOOL timeScale = m_pCurrentView && m_pCurrentView->HasTimeScale();
    auto add = [&](CRect rect, int drawFlags) {
        if (!m_bToolTipsForAll && !(drawFlags & 1))
            return;
        if (timeScale)
            pApp->AdjustRectDraw(rect, TRUE);
        AddToolTipRect(rect);
    };
    const CDARAAppointmentPartListEx& parts = pApp->GetDrawParts();
    if (parts.IsEmpty()) {
        if (pApp->IsVisibleDraw())
            add(pApp->GetRectDraw(), pApp->GetDrawFlags());
        return;
    }
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        const auto* part = static_cast<const CDARAAppointmentDrawPartEx*>(parts.GetPart(i));
        if (part && part->m_bVisible)
            add(part->m_Rect, part->m_DrawFlags);
    }
}

void CDARAPlannerManagerCtrl::UpdateToolTips()
{
    ClearToolTips();
    if (!m_bShowToolTips || !m_pCurrentView)
        return;
    m_pCurrentView->ClearToolTips();
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i)
        AddToolTip(m_arQueryApps[i]);
}

BOOL CDARAPlannerManagerCtrl::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    // The tooltip reads the text after this returns.
    static CString s_text;
    if (!pNMHDR || !m_pToolTip || pNMHDR->hwndFrom != m_pToolTip->GetSafeHwnd() || !m_bShowToolTips ||
        !m_pCurrentView)
        return FALSE;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    s_text = m_pCurrentView->GetToolTipText(point);
    if (s_text.IsEmpty())
        return FALSE;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    info->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(s_text));
    m_pToolTip->SetFont(GetFont() ? GetFont() : CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))),
                        FALSE);
    if (pResult)
        *pResult = 0;
    return TRUE;
}

LRESULT CDARAPlannerManagerCtrl::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    if (!(wParam & kPlannerTooltipType))
        return 0;
    CreateToolTip();
    UpdateToolTips();
    return 0;
}

BOOL CDARAPlannerManagerCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (m_nToolTipCount > 0 && m_pToolTip && m_pToolTip->GetSafeHwnd())
        m_pToolTip->RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}
