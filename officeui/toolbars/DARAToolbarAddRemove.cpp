// What a toolbar offers its add-or-remove-buttons menu: the sibling bar it
// shares a dock row with (or lies above), switching the two between one
// row and two, and resetting itself when asked to by a posted message.
#include "officeui/toolbars/DARAToolBar.h"

#include "officeui/frames/DARADockBar.h"
#include "officeui/frames/DARADockBarRow.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

const UINT VIVOVADODE_RESETRPROMPT = ::RegisterWindowMessageW(L"VIVOVADODE_RESETRPROMPT");

namespace {

// The library's question (its "%1" the bar's name) and the name of a bar
// that has none.
constexpr UINT kResetPromptText = 16111;
constexpr UINT kUnnamedToolbarText = 16104;

}  // namespace

void CDARAToolBar::SetSiblingToolBar(CDARAToolBar* pSibling)
{
    if (CDARAToolBar* old = GetSiblingToolBar(); old && old != pSibling && old->GetSiblingToolBar() == this) {
        old->m_hwndSibling = nullptr;
        old->m_bPaired = old->m_bPairFirst = FALSE;
        old->m_pPairBar = nullptr;
    }
    m_hwndSibling = pSibling ? pSibling->GetSafeHwnd() : nullptr;
    m_bPaired = pSibling != nullptr;
    m_bPairFirst = m_bPaired;
    m_pPairBar = pSibling;
    if (pSibling) {
        pSibling->m_hwndSibling = GetSafeHwnd();
        pSibling->m_bPaired = TRUE;
        pSibling->m_bPairFirst = FALSE;
        pSibling->m_pPairBar = this;
    }
}

CDARAToolBar* CDARAToolBar::GetSiblingToolBar() const
{
    // By window: a sibling that is gone is no sibling.
    if (!m_hwndSibling || !::IsWindow(m_hwndSibling))
        return nullptr;
    return DYNAMIC_DOWNCAST(CDARAToolBar, CWnd::FromHandlePermanent(m_hwndSibling));
}

namespace {

// Docks the bar at a screen rectangle: the dock bar takes the row under
// the rectangle's corner and places the bar at its recent docked
// rectangle, both in the dock bar's client coordinates.
void DockAtRect(CDARADockBar* dock, CDARAToolBar* moving, CRect target)
{
    dock->ScreenToClient(&target);
    moving->GetRecentDockInfo().RecentRect(TRUE) = target;
    dock->DockBar(moving, DM_RECT, &target);
}

// The second bar goes into the first one's row, right after it (below it
// on a vertical dock bar).
void JoinRowOf(CDARAToolBar* moving, CDARAToolBar* anchor)
{
    CDARADockBar* dock = anchor->GetParentDockBar();
    if (!dock)
        return;
    CRect window;
    anchor->GetWindowRect(&window);
    CRect movingWindow;
    moving->GetWindowRect(&movingWindow);
    const CPoint start =
        anchor->IsHorizontal() ? CPoint(window.right, window.top) : CPoint(window.left, window.bottom);
    CRect target(start, movingWindow.Size());
    if (CDARADockBar* old = moving->GetParentDockBar())
        old->UndockBar(moving);
    DockAtRect(dock, moving, target);
    // In the row it starts where the first bar ends, whatever room the
    // row's placing left between them.
    CDARADockBarRow* row = moving->GetDockBarRow();
    if (row && row == anchor->GetDockBarRow()) {
        CRect rowRect;
        row->GetScreenRect(rowRect);
        anchor->GetWindowRect(&window);
        row->MoveBarToOffset(moving, anchor->IsHorizontal() ? window.right - rowRect.left : window.bottom - rowRect.top);
    }
}

// The bar leaves the row it shares for the row just past it (a new one at
// the end).
void LeaveForNextRow(CDARAToolBar* moving)
{
    CDARADockBar* dock = moving->GetParentDockBar();
    if (!dock || !moving->GetDockBarRow())
        return;
    CRect row;
    moving->GetDockBarRow()->GetScreenRect(row);
    CRect movingWindow;
    moving->GetWindowRect(&movingWindow);
    const CPoint start = moving->IsHorizontal() ? CPoint(row.left, row.bottom) : CPoint(row.right, row.top);
    CRect target(start, movingWindow.Size());
    dock->UndockBar(moving);
    DockAtRect(dock, moving, target);
}

}  // namespace

BOOL CDARAToolBar::IsPairOnOneRow() const
{
    CDARAToolBar* pair = GetSiblingToolBar();
    return pair && GetDockBarRow() && GetDockBarRow() == pair->GetDockBarRow();
}

BOOL CDARAToolBar::IsPairDockedTogether() const
{
    CDARAToolBar* pair = GetSiblingToolBar();
    return m_bPaired && pair && GetParentDockBar() && GetParentDockBar() == pair->GetParentDockBar();
}

void CDARAToolBar::MoveToPairedRow()
{
    CDARAToolBar* pair = GetSiblingToolBar();
    if (!m_bPaired || !pair || IsPairOnOneRow())
        return;
    CDARAToolBar* first = m_bPairFirst ? this : pair;
    JoinRowOf(first == this ? pair : this, first);
}

void CDARAToolBar::SplitPairRow()
{
    CDARAToolBar* pair = GetSiblingToolBar();
    if (!m_bPaired || !pair || !IsPairOnOneRow())
        return;
    LeaveForNextRow(m_bPairFirst ? this : pair);
}

BOOL CDARAToolBar::ConfirmReset()
{
    CString name;
    if (GetSafeHwnd())
        GetWindowText(name);
    name.Trim();
    if (name.IsEmpty())
        name = CDARAToolbarCustomize::LoadLibraryString(kUnnamedToolbarText);
    CString text = CDARAToolbarCustomize::LoadLibraryString(kResetPromptText);
    text.Replace(L"%1", name);
    return AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

LRESULT CDARAToolBar::OnResetPrompt(WPARAM, LPARAM)
{
    if (ConfirmReset())
        ResetToResource();
    return 0;
}
