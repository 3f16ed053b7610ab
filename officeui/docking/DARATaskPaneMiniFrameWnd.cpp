// The tasks pane's floating frame and its navigation caption buttons.
#include "officeui/docking/DARATaskPaneMiniFrameWnd.h"

#include "officeui/docking/DARACaptionButton.h"
#include "officeui/frames/DARATasksPane.h"

// Puts a tasks pane's page navigation into the caption of its floating frame. The pane holds the
// pages and the history; the frame only reads them to set its buttons and passes presses back to
// the pane. Button state is recomputed when the buttons are made, after a press and before each
// non-client paint. While the pages menu is open, m_bMenuShowing holds off caption tracking.
IMPLEMENT_SERIAL(CDARATaskPaneMiniFrameWnd, CDARAMiniFrameWnd, VERSIONABLE_SCHEMA | 2)

CDARATasksPane* CDARATaskPaneMiniFrameWnd::GetTasksPane() const
{
    // Null when the frame's first bar is not a tasks pane, or when it has none, so callers must
    // check.
    return DYNAMIC_DOWNCAST(CDARATasksPane, GetFirstControlBar());
}

void CDARATaskPaneMiniFrameWnd::SetCaptionButtons(DWORD dwButtons)
{
    MakeStandardCaptionButtons(dwButtons);
    // The navigation always: what the pane shows decides whether it is seen.
    AddButton(kBackHit);
    AddButton(kForwardHit);
    AddButton(kPagesMenuHit);
    m_dwCaptionButtons = dwButtons | 0x70;
    // Sets the hidden flags before the buttons are arranged, so that the arrangement works from
    // their current state.
    UpdateNavigationButtons();
    UpdateTooltips();
    ArrangeCaptionButtons();
    RedrawCaption();
}

CDARACaptionButton* CDARATaskPaneMiniFrameWnd::AddButton(UINT nHit)
{
    // Asking again for a button that is already there returns it, so no hit code gets a second
    // button here.
    if (CDARACaptionButton* existing = FindButton(nHit))
        return existing;
    CDARACaptionButton* button = nullptr;
    switch (nHit) {
    case kBackHit:
    case kForwardHit:
        button = new CDARACaptionButton(nHit, TRUE);
        button->m_nGlyph = nHit == kBackHit ? 21 : 20;
        break;
    case kPagesMenuHit: {
        auto* menu = new CDARADropCaptionButton(nHit, FALSE);
        menu->m_bDroppedDown = FALSE;
        button = menu;
        break;
    }
    default:
        return CDARAMiniFrameWnd::AddButton(nHit);
    }
    button->m_bHidden = FALSE;
    m_lstCaptionButtons.AddHead(button);
    return button;
}

void CDARATaskPaneMiniFrameWnd::DrawCaptionButtons(CDC* pDC)
{
    for (POSITION pos = m_lstCaptionButtons.GetTailPosition(); pos;) {
        auto* button = static_cast<CDARACaptionButton*>(m_lstCaptionButtons.GetPrev(pos));
        // FALSE only for the pin button of a pinned frame; the other buttons are painted with
        // TRUE.
        const BOOL pinnedGlyph = !(button->m_nHit == DARA_HTPIN && m_bPinned);
        button->Paint(pDC, FALSE, FALSE, pinnedGlyph, FALSE);
    }
}

void CDARATaskPaneMiniFrameWnd::OnTrackCaptionButtons(CPoint point)
{
    if (m_bMenuShowing)
        return;
    CDARAMiniFrameWnd::OnTrackCaptionButtons(point);
}

void CDARATaskPaneMiniFrameWnd::StopCaptionButtonsTracking()
{
    if (!m_bMenuShowing)
        CDARAMiniFrameWnd::StopCaptionButtonsTracking();
}

CString CDARATaskPaneMiniFrameWnd::CaptionButtonTipText(const CDARACaptionButton* pButton) const
{
    if (pButton) {
        // One string serves every request, as the tooltip copies it at once.
        static CString s_tip;
        s_tip = NavigationTip(pButton->m_nHit);
        // An empty text means the button is not a navigation button, and the base class names it.
        if (!s_tip.IsEmpty())
            return s_tip;
    }
    return CDARAMiniFrameWnd::CaptionButtonTipText(pButton);
}

void CDARATaskPaneMiniFrameWnd::UpdateNavigationButtons()
{
    CDARATasksPane* pane = GetTasksPane();
    const BOOL hide = !pane || pane->GetPageCount() < 2 || pane->m_bNavToolbar;
    const int pos = pane ? pane->GetHistoryPos() : 0;
    // The length is made signed so that an empty history gives -1 in the forward test below, not a
    // huge unsigned number. With three entries, position 1 enables both directions, position 2
    // only back; with no entries and position 0 both are disabled.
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
                // Set just for the duration of ShowPagesMenu, so that tracking calls arriving
                // during it leave the caption alone.
                m_bMenuShowing = TRUE;
                pane->ShowPagesMenu(button, this);
                m_bMenuShowing = FALSE;
            }
        }
    }
    CDARAMiniFrameWnd::OnPressButton(nHit);
    // The press may have moved the history position, which decides whether back and forward are
    // enabled.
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
        // The pane can change its pages or history without telling the frame, so the state is read
        // afresh here; arranging has to follow, and both must precede the base class's painting.
        UpdateNavigationButtons();
        ArrangeCaptionButtons();
    }
    return CDARAMiniFrameWnd::WindowProc(message, wParam, lParam);
}
