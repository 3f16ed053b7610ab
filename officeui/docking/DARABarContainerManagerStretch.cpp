// A group's geometry as a whole: the group stretched at its far edge,
// another group's tree docked beside one of its panes, and the caption of a
// one-pane group frame that stands for the pane's own caption.
#include "officeui/docking/DARABarContainerManager.h"

#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARASlider.h"

#include <algorithm>

int CDARABarContainerManager::StretchBy(int nKind, BOOL bGrow, int nOffset, HDWP& hdwp)
{
    if (!m_pRoot)
        return 0;
    const BOOL horizontal = nKind == 1 || nKind == 2;
    return m_pRoot->Stretch(bGrow ? nOffset : -nOffset, horizontal, TRUE, TRUE, hdwp);
}

BOOL CDARABarContainerManager::DockContainerBesideBar(CDARADockingControlBar* pBar, CDARABarContainer* pContainer,
                                                      DWORD dwSide)
{
    BOOL barLeft = TRUE;
    CDARABarContainer* holder = FindContainer(pBar, barLeft);
    if (!holder || !pContainer || !m_pDockSite || !pBar->GetSafeHwnd() || !(dwSide & CBRS_ALIGN_ANY))
        return FALSE;
    const BOOL across = (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    CRect target, group;
    CDARABarContainer::WindowRectInParent(pBar, target);
    pContainer->BoundingRect(group, TRUE);
    CSize minimum;
    pContainer->MinimumSize(minimum);
    // The group takes at most half of the bar's part, and at least its
    // minimum size.
    const int size = across ? std::min<int>(target.Width() / 2, std::max<int>(group.Width(), minimum.cx))
                            : std::min<int>(target.Height() / 2, std::max<int>(group.Height(), minimum.cy));
    CRect place, strip, rest;
    const BOOL first = SplitForNewBar(target, size, dwSide, place, strip, rest);
    CDARASlider* slider = CreateSlider(strip, across ? DARA_SS_VERT : DARA_SS_HORZ, -1);
    if (!slider)
        return FALSE;
    pBar->SetWindowPos(nullptr, rest.left, rest.top, rest.Width(), rest.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    HDWP now = nullptr;
    pContainer->LayOutIn(place, now);
    pContainer->MoveTo(place.left, place.top);
    auto* node = new CDARABarContainer(this, first ? nullptr : pBar, first ? pBar : nullptr, slider);
    node->SetChild(pContainer, first);
    // Over the panes it now divides.
    slider->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    holder->ReplaceBarByChild(pBar, node);
    return TRUE;
}

BOOL CDARABarContainerManager::IsOverAttachArea(CPoint point, CDARADockingControlBar*& pBar) const
{
    pBar = nullptr;
    auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, m_pDockSite);
    if (!group || !group->GetSafeHwnd() || group->GetVisibleBarCount() > 1)
        return FALSE;
    // The frame's window coordinates: its client origin lies below the
    // caption, inside the border.
    CRect border;
    group->CalcBorderSize(border);
    group->ScreenToClient(&point);
    point.Offset(border.left, group->GetCaptionHeight() + border.top);
    CRect caption;
    group->GetCaptionRect(caption);
    if (caption.PtInRect(point))
        pBar = DYNAMIC_DOWNCAST(CDARADockingControlBar, group->GetFirstVisibleBar());
    return pBar != nullptr;
}
