// A pane coming back to the node it left: it takes the part and the share
// its recent dock information recorded, the other part and the slider make
// room, and a node it left empty takes its space back from the nearest
// ancestor still holding panes.
#include "officeui/docking/DARABarContainer.h"

#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARASlider.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A recorded share that says nothing (none or all) is half.
int RecordedShare(int nPercent)
{
    return nPercent <= 0 || nPercent >= 100 ? 50 : nPercent;
}

int SliderThicknessOf(const CDARASlider* pSlider)
{
    return pSlider && pSlider->m_nThickness > 0 ? pSlider->m_nThickness : CDARASlider::s_nDefaultThickness;
}

// The edges along the axis parts follow: top and bottom for stacked parts,
// left and right for parts side by side.
LONG& NearEdge(CRect& rect, BOOL bStacked)
{
    return bStacked ? rect.top : rect.left;
}

LONG& FarEdge(CRect& rect, BOOL bStacked)
{
    return bStacked ? rect.bottom : rect.right;
}

// A slider's strip right after the part (bAfter) or right before it.
CRect StripBeside(CRect part, BOOL bStacked, BOOL bAfter, int nThickness)
{
    CRect strip = part;
    if (bAfter) {
        NearEdge(strip, bStacked) = FarEdge(part, bStacked);
        FarEdge(strip, bStacked) = FarEdge(part, bStacked) + nThickness;
    } else {
        FarEdge(strip, bStacked) = NearEdge(part, bStacked);
        NearEdge(strip, bStacked) = NearEdge(part, bStacked) - nThickness;
    }
    return strip;
}

}  // namespace

CDARADockingControlBar* CDARABarContainer::InsertAtRecentPlace(CDARADockingControlBar* pBar)
{
    if (!pBar || !pBar->GetSafeHwnd() || !m_pManager)
        return nullptr;
    // 1. The docked half of the record, the floating one in a mini frame.
    CWnd* site = m_pManager->DockSite();
    const BOOL docked = !(site && site->IsKindOf(RUNTIME_CLASS(CDARAMiniFrameWnd)));
    CDARARecentDockInfo& recent = pBar->m_recentDockInfo;
    CRect rect = recent.RecentRect(docked);
    const int percent = RecordedShare(recent.RecentPercent(docked));
    const BOOL first = recent.RecentSide(docked);

    // 2. The node's rectangle, or the nearest non-empty ancestor's.
    const BOOL wasEmpty = IsEmpty();
    CRect node;
    BoundingRect(node);
    CDARABarContainer* ancestor = nullptr;
    CRect around;
    if (node.IsRectEmpty()) {
        for (ancestor = m_pParent; ancestor && ancestor->IsEmpty(); ancestor = ancestor->m_pParent) {
        }
        if (ancestor)
            ancestor->BoundingRect(around);
    }
    const CRect& origin = node.IsRectEmpty() ? around : node;
    CSize size(node.Width(), node.Height());
    if (size.cx < 1)
        size.cx = around.Width() > 0 ? around.Width() : rect.Width();
    if (size.cy < 1)
        size.cy = around.Height() > 0 ? around.Height() : rect.Height();
    // Into an emptied node the pane comes back with its recorded extent
    // along the ancestor's split, not the ancestor's whole extent: the
    // ancestor's other part gives up only that much (and keeps its
    // minimum).
    const BOOL ancestorStacked = ancestor && ancestor->m_pSlider ? ancestor->QueryBarValue() : FALSE;
    if (node.IsRectEmpty() && ancestor && ancestor->m_pSlider) {
        const BOOL inLeft = ancestor->m_pLeftChild && ancestor->m_pLeftChild->FindSubContainer(this, FIND_CONTAINER);
        CSize otherMin;
        if (inLeft)
            ancestor->MinimumSizeRight(otherMin);
        else
            ancestor->MinimumSizeLeft(otherMin);
        const int thickness = SliderThicknessOf(ancestor->m_pSlider);
        const int whole = ancestorStacked ? around.Height() : around.Width();
        const int room = std::max(1, whole - thickness - static_cast<int>(ancestorStacked ? otherMin.cy : otherMin.cx));
        const int wanted = ancestorStacked ? rect.Height() : rect.Width();
        (ancestorStacked ? size.cy : size.cx) = std::clamp(wanted > 0 ? wanted : whole / 2, 1, room);
    }
    CSize minimum;
    pBar->GetMinSize(minimum);
    size.cx = std::max<LONG>(size.cx, minimum.cx);
    size.cy = std::max<LONG>(size.cy, minimum.cy);
    rect = CRect(origin.TopLeft(), size);
    if (node.IsRectEmpty() && ancestor && ancestor->m_pSlider && ancestor->m_pRightChild &&
        ancestor->m_pRightChild->FindSubContainer(this, FIND_CONTAINER)) {
        // In the ancestor's second part the pane ends at its far edge.
        const int shift = FarEdge(around, ancestorStacked) - FarEdge(rect, ancestorStacked);
        rect.OffsetRect(ancestorStacked ? 0 : shift, ancestorStacked ? shift : 0);
    }

    // 3. Its recorded share of the node.
    const BOOL stacked = QueryBarValue();
    const int thickness = SliderThicknessOf(m_pSlider);
    if (!wasEmpty && m_pSlider && !node.IsRectEmpty()) {
        const int nodeNear = NearEdge(node, stacked), nodeFar = FarEdge(node, stacked);
        const int extent = nodeFar - nodeNear;
        if (first) {
            NearEdge(rect, stacked) = nodeNear;
            FarEdge(rect, stacked) = nodeNear + percent * extent / 100;
        } else {
            const int own = nodeFar - extent * (100 - percent) / 100 - thickness - nodeNear;
            FarEdge(rect, stacked) = nodeFar;
            NearEdge(rect, stacked) = nodeFar - own;
        }
    }

    // 4. The pane goes there.
    HDWP hdwp = ::BeginDeferWindowPos(10);
    hdwp = pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE, hdwp);

    // 5. Into its part: down into a sub-tree, as a tab of a pane there,
    // or as the part's pane.
    CDARADockingControlBar*& slot = first ? m_pBarLeft : m_pBarRight;
    CDARABarContainer* child = first ? m_pLeftChild : m_pRightChild;
    if (child) {
        if (hdwp)
            ::EndDeferWindowPos(hdwp);
        return child->InsertAtRecentPlace(pBar);
    }
    if (slot) {
        if (hdwp)
            ::EndDeferWindowPos(hdwp);
        CDARADockingControlBar* host = slot;
        CDARADockingControlBar* tabbed = nullptr;
        if (!pBar->AttachToTabWnd(host, DM_DBL_CLICK, TRUE, &tabbed) || !tabbed)
            return nullptr;
        if (slot == tabbed)
            return tabbed;
        if (slot)
            m_pManager->ReplaceBar(slot, tabbed);
        else
            m_pManager->AppendBar(tabbed);
        slot = tabbed;
        return tabbed;
    }
    slot = pBar;
    CDARADockingControlBar* otherBar = first ? m_pBarRight : m_pBarLeft;
    CDARABarContainer* otherChild = first ? m_pRightChild : m_pLeftChild;
    CRect other;
    PartRect(otherBar, otherChild, other);
    const BOOL hasOther = (otherBar && otherBar->GetSafeHwnd()) || otherChild;
    CRect strip = StripBeside(rect, stacked, first, thickness);
    if (hasOther && !other.IsRectEmpty()) {
        if (first)
            NearEdge(other, stacked) = FarEdge(strip, stacked);
        else
            FarEdge(other, stacked) = NearEdge(strip, stacked);
        PlacePart(otherBar, otherChild, other, hdwp);
    }

    // 6. The slider between them, or none to show.
    if (m_pSlider && m_pSlider->GetSafeHwnd() && !m_pSlider->IsDefault()) {
        if (hasOther)
            hdwp = m_pSlider->SetWindowPos(nullptr, strip.left, strip.top, strip.Width(), strip.Height(),
                                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW, hdwp);
        else
            m_pSlider->ShowWindow(SW_HIDE);
    }
    CRect placed = rect;
    if (hasOther && !other.IsRectEmpty())
        placed.UnionRect(&rect, &other);

    // 7. An emptied node takes its space back from the ancestor's other
    // part, the ancestor's slider moving beside it.
    if (wasEmpty && ancestor && ancestor->m_pSlider && ancestor->m_pSlider->GetSafeHwnd()) {
        const BOOL inLeft = ancestor->m_pLeftChild && ancestor->m_pLeftChild->FindSubContainer(this, FIND_CONTAINER);
        const int aThickness = SliderThicknessOf(ancestor->m_pSlider);
        const CRect aStrip = StripBeside(placed, ancestorStacked, inLeft, aThickness);
        const int extent = FarEdge(placed, ancestorStacked) - NearEdge(placed, ancestorStacked);
        if (!ancestor->m_pSlider->IsDefault())
            hdwp = ancestor->m_pSlider->SetWindowPos(nullptr, aStrip.left, aStrip.top, aStrip.Width(),
                                                     aStrip.Height(), SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
        const int give = extent + aThickness;
        ancestor->MovePart(inLeft ? give : -give, !inLeft, hdwp);
    }

    // 8. Done.
    if (hdwp)
        ::EndDeferWindowPos(hdwp);
    return pBar;
}
