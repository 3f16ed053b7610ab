// A group's geometry as a whole: the group stretched at its far edge,
// another group's tree docked beside one of its panes, and the caption of a
// one-pane group frame that stands for the pane's own caption.
#include "officeui/docking/DARABarContainerManager.h"

#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAGlobalUtils.h"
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
    const BOOL first = SplitForNewBar(target, size, PlacementSide(m_pDockSite, dwSide), place, strip, rest);
    CDARASlider* slider = CreateSlider(strip, across ? DARA_SS_VERT : DARA_SS_HORZ, -1);
    if (!slider)
        return FALSE;
    pBar->SetWindowPos(nullptr, rest.left, rest.top, rest.Width(), rest.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    HDWP now = nullptr;
    pContainer->LayOutIn(place, now);
    pContainer->MoveTo(place.left, place.top);
    CDARABarContainer* node = NewContainer(first ? nullptr : pBar, first ? pBar : nullptr, slider);
    node->SetChild(pContainer, first);
    // Over the panes it now divides.
    slider->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_pRoot->AddSubContainer(node, !first);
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

BOOL CDARABarContainerManager::DefaultSliderLimits(int& nLower, int& nUpper, int& nStep) const
{
    nLower = nUpper = 0;
    nStep = m_pRoot ? m_pRoot->ResizeStep() : -1;
    CDARADockManager* manager = CDARAGlobalUtils::GetDockManager(m_pDefaultSlider->GetParent());
    if (!m_pRoot || !m_pDefaultSlider->GetSafeHwnd() || !manager)
        return FALSE;
    CRect slider, group, inner = manager->GetInnerRect();
    m_pDefaultSlider->GetWindowRect(&slider);
    m_pRoot->BoundingRect(group);
    if (CWnd* parent = m_pDefaultSlider->GetParent())
        parent->ClientToScreen(&group);
    if (CWnd* site = manager->GetDockSite())
        site->ClientToScreen(&inner);
    // What the group may shrink to (its minimum size and a pixel), and
    // what the view keeps.
    CSize minimum;
    m_pRoot->MinimumSize(minimum);
    group.InflateRect(-minimum.cx, -minimum.cy);
    inner.DeflateRect(4, 4);
    const DWORD side = m_pDefaultSlider->GetCurrentAlignment();
    if (!(side & CBRS_ALIGN_ANY))
        return FALSE;
    // Along the slider's travel: a group at the left or top edge shrinks
    // toward its start and grows into the view; one at the right or
    // bottom edge the other way round.
    const BOOL across = (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    const BOOL atStart = (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) != 0;
    auto start = [across](const CRect& r) { return across ? r.left : r.top; };
    auto end = [across](const CRect& r) { return across ? r.right : r.bottom; };
    nLower = start(atStart ? group : inner) - start(slider) + 1;
    nUpper = end(atStart ? inner : group) - end(slider) - 1;
    // A group or a view already smaller than that keeps where it is.
    nLower = std::min(nLower, 0);
    nUpper = std::max(nUpper, 0);
    return TRUE;
}

void CDARABarContainerManager::ResizeGroup(int nOffset)
{
    if (!m_pRoot || !m_pDefaultSlider)
        return;
    CRect group;
    m_pRoot->BoundingRect(group);
    const DWORD side = m_pDefaultSlider->GetCurrentAlignment();
    if (group.IsRectEmpty() || !(side & CBRS_ALIGN_ANY))
        return;
    // The slider stands at the group's far edge on the left and top sides
    // (its near edge when the frame lays out right to left), at its near
    // edge on the others; the edge moves no further than the group's
    // minimum size allows.
    const BOOL across = (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    const BOOL mirrored = m_pDockSite && m_pDockSite->GetSafeHwnd() && (m_pDockSite->GetExStyle() & WS_EX_LAYOUTRTL);
    BOOL farEdge = (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) != 0;
    if (across && mirrored)
        farEdge = !farEdge;
    CSize move;
    m_pRoot->AvailableOffset(move, across ? nOffset : 0, across ? 0 : nOffset, farEdge);
    if (across)
        (farEdge ? group.right : group.left) += move.cx;
    else
        (farEdge ? group.bottom : group.top) += move.cy;
    HDWP hdwp = ::BeginDeferWindowPos(50);
    m_pRoot->LayOutIn(group, hdwp);
    if (hdwp)
        ::EndDeferWindowPos(hdwp);
}
