// The tasks pane's floating frame and its navigation caption buttons.
#include "officeui/docking/DARATaskPaneMiniFrameWnd.h"

#include "officeui/docking/DARACaptionButton.h"
#include "officeui/frames/DARATasksPane.h"

IMPLEMENT_SERIAL(CDARATaskPaneMiniFrameWnd, CDARAMiniFrameWnd, VERSIONABLE_SCHEMA | 2)

CDARATasksPane* CDARATaskPaneMiniFrameWnd::GetTasksPane() const
{
    return DYNAMIC_DOWNCAST(CDARATasksPane, GetFirstControlBar());
}

void CDARATaskPaneMiniFrameWnd::SetCaptionButtons(DWORD dwButtons)
{
    CDARAMiniFrameWnd::SetCaptionButtons(dwButtons);
    m_lstCaptionButtons.AddHead(new CDARACaptionButton(kBackHit, TRUE));
    m_lstCaptionButtons.AddHead(new CDARACaptionButton(kForwardHit, TRUE));
    m_lstCaptionButtons.AddHead(new CDARADropCaptionButton(kPagesMenuHit, FALSE));
    if (auto* back = FindButton(kBackHit))
        back->m_nGlyph = 21;
    if (auto* forward = FindButton(kForwardHit))
        forward->m_nGlyph = 20;
    m_dwCaptionButtons = dwButtons | 0x70;
    UpdateNavigationButtons();
    ArrangeCaptionButtons();
    RedrawCaption();
}

void CDARATaskPaneMiniFrameWnd::UpdateNavigationButtons()
{
    CDARATasksPane* pane = GetTasksPane();
    const BOOL hide = !pane || pane->GetPageCount() < 2 || pane->m_bNavToolbar;
    const int pos = pane ? pane->GetHistoryPos() : 0;
    const int length = pane ? static_cast<int>(pane->GetHistory().size()) : 0;
    for (UINT hit : {static_cast<UINT>(kBackHit), static_cast<UINT>(kForwardHit), static_cast<UINT>(kPagesMenuHit)})
        if (CDARACaptionButton* button = FindButton(hit))
            button->m_bHidden = hide;
    if (CDARACaptionButton* back = FindButton(kBackHit))
        back->m_bEnabled = pane && pos > 0;
    if (CDARACaptionButton* forward = FindButton(kForwardHit))
        forward->m_bEnabled = pane && pos < length - 1;
}

void CDARATaskPaneMiniFrameWnd::OnPressButton(UINT nHit)
{
    CDARATasksPane* pane = GetTasksPane();
    if (pane) {
        if (nHit == kBackHit) {
            pane->NavigateBack();
        } else if (nHit == kForwardHit) {
            pane->NavigateForward();
        } else if (nHit == kPagesMenuHit) {
            if (auto* button = dynamic_cast<CDARADropCaptionButton*>(FindButton(kPagesMenuHit))) {
                m_bMenuShowing = TRUE;
                pane->ShowPagesMenu(button, this);
                m_bMenuShowing = FALSE;
            }
        }
    }
    CDARAMiniFrameWnd::OnPressButton(nHit);
    UpdateNavigationButtons();
    RedrawCaption();
}

CString CDARATaskPaneMiniFrameWnd::NavigationTip(UINT nHit)
{
    switch (nHit) {
    case kBackHit:
        return L"Back";
    case kForwardHit:
        return L"Forward";
    case kPagesMenuHit:
        return L"Other Tasks Pane";
    default:
        return CString();
    }
}

LRESULT CDARATaskPaneMiniFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCPAINT) {
        UpdateNavigationButtons();
        ArrangeCaptionButtons();
    }
    // No hot tracking of the caption buttons while the pages menu is open.
    if (m_bMenuShowing && (message == WM_NCMOUSEMOVE || message == WM_MOUSEMOVE))
        return 0;
    return CDARAMiniFrameWnd::WindowProc(message, wParam, lParam);
}
