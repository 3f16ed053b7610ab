// How a node of a docked group changes shape without a new layout: one
// part's inner edge moved, the whole node stretched at one edge, the node
// moved to a new origin. Rectangles are in the dock site's client
// coordinates; a horizontal stretch changes widths, a vertical one heights.
#include "officeui/docking/DARABarContainer.h"

#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARASlider.h"

#include <algorithm>

namespace {

// The edge of a rectangle that a stretch moves.
LONG& StretchedEdge(CRect& rect, BOOL bHorizontal, BOOL bFarEdge)
{
    if (bHorizontal)
        return bFarEdge ? rect.right : rect.left;
    return bFarEdge ? rect.bottom : rect.top;
}

// Limits an edge's move so that the extent (width or height) it changes
// stays at least the minimum: the move keeps its sign and shrinks to what
// is left above the minimum (nothing when the extent is at it already).
int WithinMinimum(int nMove, int nExtent, int nMinimum, BOOL bFarEdge)
{
    const int after = bFarEdge ? nExtent + nMove : nExtent - nMove;
    if (after >= nMinimum)
        return nMove;
    const int room = std::max(0, nExtent - nMinimum);
    return nMove < 0 ? -room : room;
}

void MoveOrigin(CDARABaseControlBar* pWnd, CPoint at, HDWP& hdwp)
{
    if (pWnd && pWnd->GetSafeHwnd())
        hdwp = pWnd->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
}

}  // namespace

void CDARABarContainer::MovePart(int nOffset, BOOL bLeft, HDWP& hdwp)
{
    if (!m_pSlider || nOffset == 0)
        return;
    CDARADockingControlBar* bar = bLeft ? m_pBarLeft : m_pBarRight;
    CDARABarContainer* child = bLeft ? m_pLeftChild : m_pRightChild;
    if (!bar && !child)
        return;
    const BOOL stacked = QueryBarValue();
    CRect part;
    PartRect(bar, child, part);
    CSize minimum;
    if (bLeft)
        MinimumSizeLeft(minimum);
    else
        MinimumSizeRight(minimum);
    // The left part's far edge or the right part's near edge: the one
    // beside the slider.
    const int extent = stacked ? part.Height() : part.Width();
    const int move = WithinMinimum(nOffset, extent, stacked ? minimum.cy : minimum.cx, bLeft);
    StretchedEdge(part, !stacked, bLeft) += move;
    PlacePart(bar, child, part, hdwp);
}

void CDARABarContainer::AvailableOffset(CSize& out, int dx, int dy, BOOL bFarEdge) const
{
    CRect node;
    BoundingRect(node);
    CSize minimum;
    MinimumSize(minimum);
    out.cx = WithinMinimum(dx, node.Width(), minimum.cx, bFarEdge);
    out.cy = WithinMinimum(dy, node.Height(), minimum.cy, bFarEdge);
}

int CDARABarContainer::AvailableFor(int nOffset, CDARADockingControlBar* pBar, CDARABarContainer* pChild,
                                    BOOL bFarEdge) const
{
    const BOOL stacked = QueryBarValue();
    if (pBar && pBar->GetSafeHwnd()) {
        CRect rect;
        WindowRectInParent(pBar, rect);
        StretchedEdge(rect, !stacked, bFarEdge) += nOffset;
        const CSize change = pBar->CalcSizeChange(rect);
        // A size change, told as the move of the edge that makes it: a
        // near edge moves against the change.
        const int grown = stacked ? change.cy : change.cx;
        return bFarEdge ? grown : -grown;
    }
    if (pChild) {
        CSize out;
        pChild->AvailableOffset(out, stacked ? 0 : nOffset, stacked ? nOffset : 0, bFarEdge);
        return stacked ? out.cy : out.cx;
    }
    return nOffset;
}

void CDARABarContainer::StretchPart(int nOffset, CDARADockingControlBar* pBar, CDARABarContainer* pChild,
                                    BOOL bHorizontal, BOOL bFarEdge, HDWP& hdwp)
{
    if (nOffset == 0)
        return;
    if (pBar && pBar->GetSafeHwnd()) {
        CRect rect;
        WindowRectInParent(pBar, rect);
        StretchedEdge(rect, bHorizontal, bFarEdge) += nOffset;
        hdwp = pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
    } else if (pChild) {
        pChild->StretchUnmirrored(nOffset, bHorizontal, bFarEdge, TRUE, hdwp);
    }
}

int CDARABarContainer::Stretch(int nOffset, BOOL bHorizontal, BOOL bFarEdge, BOOL bMoveSlider, HDWP& hdwp)
{
    // A frame laid out right to left moves its edges the other way.
    CWnd* main = AfxGetMainWnd();
    if (bHorizontal && main && main->GetSafeHwnd() && (main->GetExStyle() & WS_EX_LAYOUTRTL))
        nOffset = -nOffset;
    return StretchUnmirrored(nOffset, bHorizontal, bFarEdge, bMoveSlider, hdwp);
}

int CDARABarContainer::StretchUnmirrored(int nOffset, BOOL bHorizontal, BOOL bFarEdge, BOOL bMoveSlider, HDWP& hdwp)
{
    CSize available;
    AvailableOffset(available, bHorizontal ? nOffset : 0, bHorizontal ? 0 : nOffset, bFarEdge);
    nOffset = bHorizontal ? available.cx : available.cy;
    if (nOffset == 0)
        return 0;
    const BOOL leftShown = PartVisible(m_pBarLeft, m_pLeftChild);
    const BOOL rightShown = PartVisible(m_pBarRight, m_pRightChild);
    if (!leftShown || !rightShown) {
        // One part makes up the node: it is the node's edge.
        if (leftShown)
            StretchPart(nOffset, m_pBarLeft, m_pLeftChild, bHorizontal, bFarEdge, hdwp);
        else if (rightShown)
            StretchPart(nOffset, m_pBarRight, m_pRightChild, bHorizontal, bFarEdge, hdwp);
        return nOffset;
    }
    if (QueryBarValue() != bHorizontal) {
        // The parts follow one another along the stretch: the part at the
        // edge takes what it can; what its minimum size refuses moves the
        // slider and the other part's edge beside it, so that slider and
        // parts stay touching.
        CDARADockingControlBar* edgeBar = bFarEdge ? m_pBarRight : m_pBarLeft;
        CDARABarContainer* edgeChild = bFarEdge ? m_pRightChild : m_pLeftChild;
        CDARADockingControlBar* otherBar = bFarEdge ? m_pBarLeft : m_pBarRight;
        CDARABarContainer* otherChild = bFarEdge ? m_pLeftChild : m_pRightChild;
        const int taken = AvailableFor(nOffset, edgeBar, edgeChild, bFarEdge);
        if (taken == nOffset) {
            StretchPart(nOffset, edgeBar, edgeChild, bHorizontal, bFarEdge, hdwp);
            return nOffset;
        }
        // Without moving the slider the node goes no further than the
        // edge part does.
        if (!bMoveSlider || !m_pSlider || !m_pSlider->GetSafeHwnd()) {
            StretchPart(taken, edgeBar, edgeChild, bHorizontal, bFarEdge, hdwp);
            return taken;
        }
        const int rest = nOffset - taken;
        CRect edgeRect;
        PartRect(edgeBar, edgeChild, edgeRect);
        StretchedEdge(edgeRect, bHorizontal, bFarEdge) += nOffset;
        StretchedEdge(edgeRect, bHorizontal, !bFarEdge) += rest;
        PlacePart(edgeBar, edgeChild, edgeRect, hdwp);
        StretchPart(rest, otherBar, otherChild, bHorizontal, bFarEdge, hdwp);
        CRect slider;
        WindowRectInParent(m_pSlider, slider);
        slider.OffsetRect(bHorizontal ? rest : 0, bHorizontal ? 0 : rest);
        hdwp = m_pSlider->SetWindowPos(nullptr, slider.left, slider.top, slider.Width(), slider.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
        return nOffset;
    }
    // The parts lie side by side across the stretch: both stretch at that
    // edge, and the slider between them with them.
    StretchPart(nOffset, m_pBarLeft, m_pLeftChild, bHorizontal, bFarEdge, hdwp);
    StretchPart(nOffset, m_pBarRight, m_pRightChild, bHorizontal, bFarEdge, hdwp);
    if (bMoveSlider && m_pSlider && m_pSlider->GetSafeHwnd()) {
        CRect slider;
        WindowRectInParent(m_pSlider, slider);
        StretchedEdge(slider, bHorizontal, bFarEdge) += nOffset;
        hdwp = m_pSlider->SetWindowPos(nullptr, slider.left, slider.top, slider.Width(), slider.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE,
                                       hdwp);
    }
    return nOffset;
}

void CDARABarContainer::MoveTo(int x, int y)
{
    // Each part keeps its size; the slider follows the first part and the
    // second part the slider.
    HDWP hdwp = nullptr;
    CPoint at(x, y);
    const BOOL stacked = QueryBarValue();
    CRect left;
    PartRect(m_pBarLeft, m_pLeftChild, left);
    if (m_pBarLeft)
        MoveOrigin(m_pBarLeft, at, hdwp);
    else if (m_pLeftChild)
        m_pLeftChild->MoveTo(x, y);
    if (m_pBarLeft || m_pLeftChild)
        at += stacked ? CPoint(0, left.Height()) : CPoint(left.Width(), 0);
    if (m_pSlider && m_pSlider->GetSafeHwnd()) {
        CRect slider;
        WindowRectInParent(m_pSlider, slider);
        MoveOrigin(m_pSlider, at, hdwp);
        at += stacked ? CPoint(0, slider.Height()) : CPoint(slider.Width(), 0);
    }
    if (m_pBarRight)
        MoveOrigin(m_pBarRight, at, hdwp);
    else if (m_pRightChild)
        m_pRightChild->MoveTo(at.x, at.y);
}
