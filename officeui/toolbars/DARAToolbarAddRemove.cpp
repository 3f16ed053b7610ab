// What a toolbar offers its add-or-remove-buttons menu: the sibling bar it
// shares a dock row with (or lies above), switching the two between one
// row and two, and resetting itself when asked to by a posted message.
#include "officeui/toolbars/DARAToolBar.h"

#include "officeui/frames/DARADockBar.h"
#include "officeui/frames/DARADockBarRow.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

const UINT VIVOVADODE_RESETRPROMPT = ::RegisterWindowMessageW(L"VIVOVADODE_RESETRPROMPT");

namespace {

constexpr UINT kResetPromptText = 16301;

}  // namespace

void CDARAToolBar::SetSiblingToolBar(CDARAToolBar* pSibling)
{
    if (CDARAToolBar* old = GetSiblingToolBar(); old && old != pSibling && old->GetSiblingToolBar() == this)
        old->m_hwndSibling = nullptr;
    m_hwndSibling = pSibling ? pSibling->GetSafeHwnd() : nullptr;
    if (pSibling)
        pSibling->m_hwndSibling = GetSafeHwnd();
}

CDARAToolBar* CDARAToolBar::GetSiblingToolBar() const
{
    // By window: a sibling that is gone is no sibling.
    if (!m_hwndSibling || !::IsWindow(m_hwndSibling))
        return nullptr;
    return DYNAMIC_DOWNCAST(CDARAToolBar, CWnd::FromHandlePermanent(m_hwndSibling));
}

BOOL CDARAToolBar::IsOneRowWithSibling() const
{
    CDARAToolBar* sibling = GetSiblingToolBar();
    return sibling && GetDockBarRow() && GetDockBarRow() == sibling->GetDockBarRow();
}

void CDARAToolBar::SetOneRowWithSibling()
{
    CDARAToolBar* sibling = GetSiblingToolBar();
    CDARADockBar* dock = GetParentDockBar();
    if (!sibling || !dock || IsOneRowWithSibling())
        return;
    CRect window;
    GetWindowRect(&window);
    CRect siblingWindow;
    sibling->GetWindowRect(&siblingWindow);
    // Right after this bar (below it on a vertical dock bar).
    const CPoint start = IsHorizontal() ? CPoint(window.right, window.top) : CPoint(window.left, window.bottom);
    const CRect target(start, siblingWindow.Size());
    if (CDARADockBar* old = sibling->GetParentDockBar())
        old->RemoveControlBar(sibling, DM_RECT);
    dock->DockControlBarInRow(sibling, DM_RECT, &target);
}

void CDARAToolBar::SetTwoRowsWithSibling()
{
    CDARAToolBar* sibling = GetSiblingToolBar();
    CDARADockBar* dock = GetParentDockBar();
    if (!sibling || !dock || !IsOneRowWithSibling())
        return;
    CRect row;
    GetDockBarRow()->GetScreenRect(row);
    CRect siblingWindow;
    sibling->GetWindowRect(&siblingWindow);
    // Just past this bar's row: into the next row, or a new one at the end.
    const CPoint start = IsHorizontal() ? CPoint(row.left, row.bottom) : CPoint(row.right, row.top);
    const CRect target(start, siblingWindow.Size());
    dock->RemoveControlBar(sibling, DM_RECT);
    dock->DockControlBarInRow(sibling, DM_RECT, &target);
}

BOOL CDARAToolBar::ConfirmReset()
{
    CString name;
    GetWindowText(name);
    CString text = CDARAToolbarCustomize::LoadLibraryString(kResetPromptText);
    text.Replace(L"%1", name);
    return ::MessageBoxW(GetSafeHwnd(), text, L"", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

LRESULT CDARAToolBar::OnResetPrompt(WPARAM, LPARAM)
{
    if (HasResourceToReset() && ConfirmReset())
        ResetToResource();
    return 0;
}
