/*
 * Divides a docking area by a binary tree: a node has two parts, and a part holds a bar, a child
 * node or nothing. LayOutIn reads the parts' present places, works out the new split and recurses
 * through PlacePart, while MoveSplit shifts an existing split; both leave the shares in the bars
 * and child nodes for a later layout. Two saved forms share the LoadedNode list: WriteTree and
 * ReadTree keep extents, WriteArchive and ReadArchive keep sliders and tab groups, and
 * ExtentsFromSliders turns slider rectangles into extents. The readers fill plain structures and
 * leave the node tree untouched.
 */
#include "officeui/docking/DARABarContainer.h"

#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/controls/DARATabWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARABarContainer, CObject)

int CDARABarContainer::s_nAlive = 0;
// When set, LayOutIn gives the left part its own share of a change in size, so the proportions
// hold; otherwise the smaller part is favoured.
BOOL CDARABarContainer::s_bKeepPercentages = FALSE;
// When set, LayOutIn ends the left part where the slider's window stands instead of computing the
// split from the shares.
BOOL CDARABarContainer::s_bKeepSlider = FALSE;

namespace {

// The extent of a rectangle along the axis the parts follow.
int Extent(const CRect& r, BOOL bStacked)
{
    return bStacked ? r.Height() : r.Width();
}

// Reads a size along the same axis as Extent: the height for stacked parts, the width for parts
// side by side.
int Across(const CSize& s, BOOL bStacked)
{
    return bStacked ? s.cy : s.cx;
}

// A stored share that says nothing (none, all or out of range) is half.
int UsableShare(int nPercent)
{
    // 1 to 99 pass unchanged; 0, 100 and -5 all give 50, so a part is not laid out with no room
    // because of a share that was never set.
    return nPercent <= 0 || nPercent >= 100 ? 50 : nPercent;
}

// Tests the bar's own style bit, not IsWindowVisible, so a bar still counts as visible while the
// frame around it is hidden.
BOOL BarVisible(CDARADockingControlBar* pBar)
{
    return pBar && pBar->GetSafeHwnd() && (pBar->GetStyle() & WS_VISIBLE) != 0;
}

}  // namespace

// Gives the rectangle in the parent's client coordinates, which is what SetWindowPos expects for a
// child window. Without a parent it stays in screen coordinates. The window must exist; the
// callers here test its handle first.
void CDARABarContainer::WindowRectInParent(CWnd* pWnd, CRect& rect)
{
    pWnd->GetWindowRect(&rect);
    if (CWnd* parent = pWnd->GetParent())
        parent->ScreenToClient(&rect);
}

CDARABarContainer::CDARABarContainer(CDARABarContainerManager* pManager, CDARADockingControlBar* pLeft,
                                     CDARADockingControlBar* pRight, CDARASlider* pSlider)
    : m_pManager(pManager), m_pBarLeft(pLeft), m_pBarRight(pRight), m_pSlider(pSlider)
{
    // A horizontal slider lies between parts stacked one above the other, so its direction is
    // noted as the node's.
    if (pSlider)
        m_bSavedStacked = pSlider->IsHorizontal();
}

// Deletes the whole subtree below the node, but not the bars, which the node only points to.
// Orphan beforehand keeps children and slider out of this.
CDARABarContainer::~CDARABarContainer()
{
    m_bBeingDestroyed = TRUE;
    delete m_pLeftChild;
    delete m_pRightChild;
    // A default slider is left alone. Any other is forgotten by this node and dropped from the
    // manager before its window goes, so neither still points to it while it is being destroyed.
    if (m_pSlider && !m_pSlider->IsDefault()) {
        CDARASlider* slider = m_pSlider;
        m_pSlider = nullptr;
        if (m_pManager)
            m_pManager->DropSlider(slider);
        if (slider->GetSafeHwnd())
            slider->DestroyWindow();
    }
}

// The child set here is deleted with this node. The one it replaces is neither deleted nor
// unlinked, so the caller has to keep hold of it. Null just clears the part.
void CDARABarContainer::SetChild(CDARABarContainer* pChild, BOOL bLeft)
{
    (bLeft ? m_pLeftChild : m_pRightChild) = pChild;
    if (pChild)
        pChild->m_pParent = this;
}

// Without bRecursive the children keep their former manager, so a subtree moved to another manager
// needs TRUE.
void CDARABarContainer::SetContainerManager(CDARABarContainerManager* pManager, BOOL bRecursive)
{
    m_pManager = pManager;
    if (!bRecursive)
        return;
    if (m_pLeftChild)
        m_pLeftChild->SetContainerManager(pManager, TRUE);
    if (m_pRightChild)
        m_pRightChild->SetContainerManager(pManager, TRUE);
}

// A hidden bar still makes the node non-empty; HasVisibleBar is the test that looks at what is
// shown.
BOOL CDARABarContainer::IsEmpty() const
{
    return !m_pBarLeft && !m_pBarRight && (!m_pLeftChild || m_pLeftChild->IsEmpty()) &&
           (!m_pRightChild || m_pRightChild->IsEmpty());
}

BOOL CDARABarContainer::HasVisibleBar() const
{
    return BarVisible(m_pBarLeft) || BarVisible(m_pBarRight) || (m_pLeftChild && m_pLeftChild->HasVisibleBar()) ||
           (m_pRightChild && m_pRightChild->HasVisibleBar());
}

int CDARABarContainer::NodeCount() const
{
    return 1 + (m_pLeftChild ? m_pLeftChild->NodeCount() : 0) + (m_pRightChild ? m_pRightChild->NodeCount() : 0);
}

// Adds up the reference counts of the whole subtree, so a node without references of its own still
// answers non-zero while one below it is in use.
int CDARABarContainer::TotalUseCount() const
{
    return static_cast<int>(m_dwRefCount) + (m_pLeftChild ? m_pLeftChild->TotalUseCount() : 0) +
           (m_pRightChild ? m_pRightChild->TotalUseCount() : 0);
}

// Appends in layout order, the left part's bars before the right part's, and does not clear the
// list first.
void CDARABarContainer::CollectBars(CList<CDARADockingControlBar*, CDARADockingControlBar*>& list) const
{
    if (m_pBarLeft)
        list.AddTail(m_pBarLeft);
    if (m_pLeftChild)
        m_pLeftChild->CollectBars(list);
    if (m_pBarRight)
        list.AddTail(m_pBarRight);
    if (m_pRightChild)
        m_pRightChild->CollectBars(list);
}

// Decides whether a part takes space. In an auto-hide group a hidden bar counts too, and so does a
// child that holds bars but shows none. Layout, minimum sizes and slider visibility go by this one
// test and so agree on when a node is split.
BOOL CDARABarContainer::PartVisible(CDARADockingControlBar* pBar, CDARABarContainer* pChild) const
{
    const BOOL all = m_pManager && m_pManager->IsAutoHideGroup();
    if (pBar)
        return all || BarVisible(pBar);
    return pChild && (all ? !pChild->IsEmpty() : pChild->HasVisibleBar());
}

// A hidden bar still reports the place of its window, whereas a child reports only what
// BoundingRect counts. A part with neither comes back empty.
void CDARABarContainer::PartRect(CDARADockingControlBar* pBar, CDARABarContainer* pChild, CRect& rect)
{
    rect.SetRectEmpty();
    if (pBar && pBar->GetSafeHwnd())
        WindowRectInParent(pBar, rect);
    else if (pChild)
        pChild->BoundingRect(rect);
}

// Does not look at visibility; MinimumSizeLeft and MinimumSizeRight test that first.
void CDARABarContainer::PartMinimum(CDARADockingControlBar* pBar, CDARABarContainer* pChild, CSize& size)
{
    size = CSize(0, 0);
    if (pBar)
        pBar->GetMinSize(size);
    else if (pChild)
        pChild->MinimumSize(size);
}

// The batch handle goes by reference and is replaced by each call's result, since a Win32
// deferred-move handle can change whenever a window is added to it. A child passes it on down its
// own layout.
void CDARABarContainer::PlacePart(CDARADockingControlBar* pBar, CDARABarContainer* pChild, const CRect& rect,
                                  HDWP& hdwp)
{
    if (pBar && pBar->GetSafeHwnd())
        hdwp = pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
    else if (pChild)
        pChild->LayOutIn(rect, hdwp);
}

// Joins the places of the parts that count; the slider is not added, but lies inside the union
// when both parts do. The result is empty when nothing counts. bIncludeHidden is handed down so
// that hidden bars deep in the tree keep their place in the union.
void CDARABarContainer::BoundingRect(CRect& rect, BOOL bIncludeHidden) const
{
    rect.SetRectEmpty();
    const BOOL all = bIncludeHidden || (m_pManager && m_pManager->IsAutoHideGroup());
    for (int left = 1; left >= 0; --left) {
        CDARADockingControlBar* bar = left ? m_pBarLeft : m_pBarRight;
        CDARABarContainer* child = left ? m_pLeftChild : m_pRightChild;
        CRect part;
        if (bar && bar->GetSafeHwnd() && (all || BarVisible(bar)))
            WindowRectInParent(bar, part);
        else if (child)
            child->BoundingRect(part, bIncludeHidden);
        if (part.IsRectEmpty())
            continue;
        if (rect.IsRectEmpty())
            rect = part;
        else
            rect.UnionRect(&rect, &part);
    }
}

// A part that takes no space asks for none: its minimum is 0 by 0, which lets MinimumSize take
// plain maxima when one part is hidden.
void CDARABarContainer::MinimumSizeLeft(CSize& size) const
{
    size = CSize(0, 0);
    if (PartVisible(m_pBarLeft, m_pLeftChild))
        PartMinimum(m_pBarLeft, m_pLeftChild, size);
}

void CDARABarContainer::MinimumSizeRight(CSize& size) const
{
    size = CSize(0, 0);
    if (PartVisible(m_pBarRight, m_pRightChild))
        PartMinimum(m_pBarRight, m_pRightChild, size);
}

// Minimums add up along the axis of the split, together with the slider, and the larger one counts
// across it. With 100 by 50 and 80 by 60 and a slider of 4, stacked parts need 100 by 114 and
// parts side by side 184 by 60.
void CDARABarContainer::MinimumSize(CSize& size) const
{
    CSize left, right;
    MinimumSizeLeft(left);
    MinimumSizeRight(right);
    const BOOL both = PartVisible(m_pBarLeft, m_pLeftChild) && PartVisible(m_pBarRight, m_pRightChild);
    if (!both) {
        size = CSize(std::max(left.cx, right.cx), std::max(left.cy, right.cy));
        return;
    }
    const int thickness = m_pSlider ? m_pSlider->m_nThickness : 0;
    // QueryBarValue answers TRUE when the parts are stacked and FALSE when they stand side by
    // side.
    if (QueryBarValue())
        size = CSize(std::max(left.cx, right.cx), left.cy + thickness + right.cy);
    else
        size = CSize(left.cx + thickness + right.cx, std::max(left.cy, right.cy));
}

// Shows a node's slider only while both of its parts take space. It should run before LayOutIn,
// which does not move a slider that is still hidden.
void CDARABarContainer::CheckSliderVisibility()
{
    if (m_pLeftChild)
        m_pLeftChild->CheckSliderVisibility();
    if (m_pRightChild)
        m_pRightChild->CheckSliderVisibility();
    if (!m_pSlider || m_pSlider->IsDefault() || !m_pSlider->GetSafeHwnd())
        return;
    const BOOL both = PartVisible(m_pBarLeft, m_pLeftChild) && PartVisible(m_pBarRight, m_pRightChild);
    // Shown without activation, so the focus stays where it is.
    m_pSlider->ShowWindow(both ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// A bar keeps its share in m_nLastPercent and a child node in m_nPercent, so the share travels
// with whatever fills the part. An absent part counts as half.
int CDARABarContainer::StoredPercent(BOOL bLeft) const
{
    CDARADockingControlBar* bar = bLeft ? m_pBarLeft : m_pBarRight;
    CDARABarContainer* child = bLeft ? m_pLeftChild : m_pRightChild;
    if (bar)
        return UsableShare(bar->m_nLastPercent);
    return child ? UsableShare(child->m_nPercent) : 50;
}

void CDARABarContainer::SetPartPercent(BOOL bLeft, int nPercent)
{
    if (CDARADockingControlBar* bar = bLeft ? m_pBarLeft : m_pBarRight)
        bar->m_nLastPercent = nPercent;
    else if (CDARABarContainer* child = bLeft ? m_pLeftChild : m_pRightChild)
        child->m_nPercent = nPercent;
}

// Splits rect between the parts, starting from where their windows stand now rather than from
// stored shares, so the places must be read before a window is moved. The rectangle is in the
// coordinates of the bars' parent. Child nodes repeat the same steps in the part they are given.
void CDARABarContainer::LayOutIn(const CRect& rect, HDWP& hdwp)
{
    const BOOL leftShown = PartVisible(m_pBarLeft, m_pLeftChild);
    const BOOL rightShown = PartVisible(m_pBarRight, m_pRightChild);
    if (!leftShown || !rightShown) {
        // With one part shown it gets the whole rectangle and the stored shares stay as they are,
        // ready for the other part's return. With neither shown nothing is placed.
        CDARADockingControlBar* bar = leftShown ? m_pBarLeft : m_pBarRight;
        CRect whole = rect;
        // Under the minimum-size switch a lone pane keeps its minimum size,
        // past the rectangle when need be (its slider clips it).
        if (bar && CDARADockingControlBar::s_bMinSizeMode) {
            CSize minimum;
            bar->GetMinSize(minimum);
            whole.right = std::max<LONG>(whole.right, whole.left + minimum.cx);
            whole.bottom = std::max<LONG>(whole.bottom, whole.top + minimum.cy);
        }
        if (leftShown)
            PlacePart(m_pBarLeft, m_pLeftChild, whole, hdwp);
        else if (rightShown)
            PlacePart(m_pBarRight, m_pRightChild, whole, hdwp);
        return;
    }
    const BOOL stacked = QueryBarValue();
    // Without a slider the gap between the parts still has the default thickness.
    const int thickness = m_pSlider ? m_pSlider->m_nThickness : CDARASlider::s_nDefaultThickness;
    CRect leftRect, rightRect, node;
    PartRect(m_pBarLeft, m_pLeftChild, leftRect);
    PartRect(m_pBarRight, m_pRightChild, rightRect);
    BoundingRect(node);
    auto nearEdge = [stacked](const CRect& r) { return stacked ? r.top : r.left; };
    auto farEdge = [stacked](const CRect& r) { return stacked ? r.bottom : r.right; };

    // The left part's current place O..P, the node's extent E and the change S.
    const int origin = nearEdge(leftRect);
    int end = farEdge(leftRect);
    const int nodeExtent = Extent(node, stacked);
    const int change = Extent(rect, stacked) - nodeExtent;
    // A part that took the whole node (the other one just came back, or
    // none has a place yet) leaves the split to the stored percentages.
    const BOOL fill = !(nodeExtent >= Extent(leftRect, stacked) + Extent(rightRect, stacked) &&
                        !leftRect.IsRectEmpty() && !rightRect.IsRectEmpty());
    // Stays at 50 when the split has to be filled in but neither part spans the node.
    double preset = 50;
    if (fill) {
        // The part that was away gets its stored share back. If the left part covers 0 to 300 and
        // the right one has 40 stored, end becomes 300 - 120 = 180 and the left part's share 60.
        if (Extent(leftRect, stacked) == nodeExtent) {
            const int m = StoredPercent(FALSE);
            end = origin + nodeExtent - nodeExtent * m / 100;
            preset = 100 - m;
        } else if (Extent(rightRect, stacked) == nodeExtent) {
            const int q = StoredPercent(TRUE);
            end = origin + nodeExtent * q / 100;
            preset = q;
        }
    }
    // The share is taken of the node's whole extent, slider included: a left part of 98 in a node
    // of 200 has 49. An extent of 0 would divide by zero and gives 50.
    double share = nodeExtent > 0 ? 100.0 * (end - origin) / nodeExtent : 50;
    // A share at either end would leave one part without room, so it becomes an even split.
    if (share == 0 || share == 100)
        share = 50;
    // Takes the preset as it stands, without the rounding of the integer division that produced
    // end.
    if (fill)
        share = preset;

    // The smaller part takes the larger portion of a gain and the smaller
    // portion of a loss.
    int leftExtent = end - origin;
    // Take a left part of 100 in a node of 400, a share of 25. A gain of 40 adds 75 percent of it,
    // 30, and a loss of 40 takes 25 percent, 10. With s_bKeepPercentages both changes are 10.
    if (s_bKeepPercentages)
        leftExtent += static_cast<int>(share * change / 100);
    else if (change >= 1)
        leftExtent += static_cast<int>((100 - share) * change / 100);
    else if (change < 0)
        leftExtent -= static_cast<int>(share * -change / 100);

    const int start = nearEdge(rect);
    int leftEnd = start + leftExtent;
    // The slider must already be at its new place when the layout runs. The minimum sizes below
    // can still push the split away from it.
    if (s_bKeepSlider && m_pSlider && m_pSlider->GetSafeHwnd()) {
        // The left part ends where the slider stands (dragged or not).
        CRect standing;
        WindowRectInParent(m_pSlider, standing);
        leftEnd = nearEdge(standing);
    }
    int rightEnd = farEdge(rect);
    CSize minLeft, minRight;
    MinimumSizeLeft(minLeft);
    MinimumSizeRight(minRight);
    CRect across = rect;
    // The left minimum is met first, then the right one, and when both do not fit the right part
    // runs past the rectangle. In 0 to 100 with a slider of 4 and minimums 60 and 50, a split at
    // 40 moves to 60 and the right part becomes 64 to 114.
    if (CDARADockingControlBar::s_bMinSizeMode) {
        const int leftMinimum = Across(minLeft, stacked);
        const int rightMinimum = Across(minRight, stacked);
        if (leftEnd - start < leftMinimum) {
            leftEnd = start + leftMinimum;
            if (rightEnd - (leftEnd + thickness) < rightMinimum)
                rightEnd = leftEnd + thickness + rightMinimum;
        } else if (rightEnd - (leftEnd + thickness) < rightMinimum) {
            // Only the right part is short, so the split moves back by what is missing. In 0 to
            // 100 with a slider of 4 and a right minimum of 30, a split at 80 leaves 16 and moves
            // to 66. If that cuts into the left minimum, the left part wins and the right end is
            // pushed out.
            leftEnd -= rightMinimum - (rightEnd - (leftEnd + thickness));
            if (leftEnd - start < leftMinimum) {
                leftEnd = start + leftMinimum;
                rightEnd = leftEnd + thickness + rightMinimum;
            }
        }
        if (nodeExtent > 0)
            share = 100.0 * (leftEnd - start) / nodeExtent;
        // Across the axis a rectangle narrower than the left part's
        // minimum gives both parts that width from its near edge.
        const int acrossMinimum = stacked ? minLeft.cx : minLeft.cy;
        if ((stacked ? rect.Width() : rect.Height()) < acrossMinimum) {
            if (stacked)
                across.right = across.left + acrossMinimum;
            else
                across.bottom = across.top + acrossMinimum;
        }
    }

    // Works on a copy: the ends along the split axis are replaced and the other two sides stay
    // those of the rectangle passed in.
    auto along = [stacked](CRect r, int from, int to) {
        if (stacked) {
            r.top = from;
            r.bottom = to;
        } else {
            r.left = from;
            r.right = to;
        }
        return r;
    };
    const CRect first = along(across, start, leftEnd);
    // Cut from rect and not from across, so the slider keeps the given width even where the parts
    // are widened to their minimum.
    const CRect bar = along(rect, leftEnd, leftEnd + thickness);
    const CRect second = along(across, leftEnd + thickness, rightEnd);
    // The two shares are cut to whole numbers separately: 33.3 is stored as 33 on the left and 66
    // on the right.
    const int percent = static_cast<int>(share);
    PlacePart(m_pBarLeft, m_pLeftChild, first, hdwp);
    SetPartPercent(TRUE, percent);
    PlacePart(m_pBarRight, m_pRightChild, second, hdwp);
    SetPartPercent(FALSE, static_cast<int>(100 - share));
    if (m_pSlider && m_pSlider->GetSafeHwnd() && (m_pSlider->GetStyle() & WS_VISIBLE))
        hdwp = m_pSlider->SetWindowPos(nullptr, bar.left, bar.top, bar.Width(), bar.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
}

// Moves the split by up to nOffset along the axis, positive towards the right part, and returns
// the distance really used, which is 0 when a part is not shown or there is no room.
int CDARABarContainer::MoveSplit(int nOffset, HDWP& hdwp)
{
    if (!PartVisible(m_pBarLeft, m_pLeftChild) || !PartVisible(m_pBarRight, m_pRightChild))
        return 0;
    const BOOL stacked = QueryBarValue();
    CRect leftRect, rightRect;
    PartRect(m_pBarLeft, m_pLeftChild, leftRect);
    PartRect(m_pBarRight, m_pRightChild, rightRect);
    CSize minLeft, minRight;
    MinimumSizeLeft(minLeft);
    MinimumSizeRight(minRight);
    // The split stops where either part reaches its minimum.
    const int lowest = Across(minLeft, stacked) - Extent(leftRect, stacked);
    const int highest = Extent(rightRect, stacked) - Across(minRight, stacked);
    // With a left part of 100 and minimum 60, and a right part of 80 and minimum 50, the range is
    // -40 to 30: a request for 50 gives 30, one for -70 gives -40. A left part already below its
    // minimum makes lowest positive; it then counts as 0, so the part is not forced to grow.
    nOffset = std::max(std::min(nOffset, highest), std::min(lowest, 0));
    if (nOffset == 0)
        return 0;
    CRect node;
    BoundingRect(node);
    // These local rectangles serve the new share only; the windows follow through MovePart.
    if (stacked) {
        leftRect.bottom += nOffset;
        rightRect.top += nOffset;
    } else {
        leftRect.right += nOffset;
        rightRect.left += nOffset;
    }
    CRect whole = leftRect;
    whole.UnionRect(&leftRect, &rightRect);
    MovePart(nOffset, TRUE, hdwp);
    MovePart(nOffset, FALSE, hdwp);
    // The share is taken of the space without the slider: 204 less 4 is 200, and a left part of 50
    // has 25 percent. The lower bound of 1 keeps the division defined.
    const int space = std::max(1, Extent(whole, stacked) - (m_pSlider ? m_pSlider->m_nThickness : 0));
    // Held within 1 to 99 because StoredPercent reads 0 and 100 as half, which would make a nearly
    // closed part jump to the middle later.
    const int share = std::max(1, std::min(99, Extent(leftRect, stacked) * 100 / space));
    SetPartPercent(TRUE, share);
    SetPartPercent(FALSE, 100 - share);
    // The slider is shifted from where its window stands, so it must still be at the old split
    // when this is called, or it would move twice.
    if (m_pSlider && m_pSlider->GetSafeHwnd()) {
        CRect bar;
        WindowRectInParent(m_pSlider, bar);
        bar.OffsetRect(stacked ? 0 : nOffset, stacked ? nOffset : 0);
        hdwp = m_pSlider->SetWindowPos(nullptr, bar.left, bar.top, bar.Width(), bar.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
    }
    return nOffset;
}

// Gives rect to the part that is left after the other was taken out. The left part is tried first,
// and visibility is not considered.
void CDARABarContainer::FillWithRemainingPart(const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;
    HDWP hdwp = nullptr;
    if (m_pBarLeft || m_pLeftChild)
        PlacePart(m_pBarLeft, m_pLeftChild, rect, hdwp);
    else
        PlacePart(m_pBarRight, m_pRightChild, rect, hdwp);
}

// Lets the neighbour of a bar of this node cover both places; hiding the bar is up to the caller.
// Bars deeper in the tree are ignored, as they belong to another node.
void CDARABarContainer::GiveSpaceToOtherPart(CDARADockingControlBar* pBar)
{
    if (!pBar || (pBar != m_pBarLeft && pBar != m_pBarRight))
        return;
    CRect node;
    // Hidden bars are included, since pBar may be hidden by now and its place has to be part of
    // what is handed over. Parts at 0 to 100 and 104 to 200 give the other part 0 to 200.
    BoundingRect(node, TRUE);
    if (node.IsRectEmpty())
        return;
    HDWP hdwp = nullptr;
    if (pBar == m_pBarLeft)
        PlacePart(m_pBarRight, m_pRightChild, node, hdwp);
    else
        PlacePart(m_pBarLeft, m_pLeftChild, node, hdwp);
}

int CDARABarContainer::PartCount() const
{
    return (m_pBarLeft ? 1 : 0) + (m_pBarRight ? 1 : 0) + (m_pLeftChild ? 1 : 0) + (m_pRightChild ? 1 : 0);
}

// Cuts the links without deleting anything, so the destructor then finds no child and no slider.
// Whoever calls this takes over what the node held.
void CDARABarContainer::Orphan()
{
    m_pManager = nullptr;
    m_pParent = nullptr;
    m_pLeftChild = m_pRightChild = nullptr;
    m_pBarLeft = m_pBarRight = nullptr;
    m_pSlider = nullptr;
}

// ---- saved layouts ----

namespace {

// Declared ahead because WritePart and WriteCollapsed call each other on the way down the tree.
void WritePart(CArchive& ar, CDARADockingControlBar* pBar, const CDARABarContainer* pChild);

// A node with one part left stands for that part.
void WriteCollapsed(CArchive& ar, const CDARABarContainer* pNode)
{
    const BOOL left = pNode->GetLeftBar() || pNode->GetLeftChild();
    const BOOL right = pNode->GetRightBar() || pNode->GetRightChild();
    if (left && right) {
        ar << static_cast<int>(CDARABarContainer::PART_NODE);
        pNode->WriteTree(ar);
    } else if (left) {
        WritePart(ar, pNode->GetLeftBar(), pNode->GetLeftChild());
    } else {
        WritePart(ar, pNode->GetRightBar(), pNode->GetRightChild());
    }
}

// Writes a kind and then what belongs to it: the control id for a bar, a whole node for a child
// with two parts, nothing for an empty part. ReadPart expects just this order.
void WritePart(CArchive& ar, CDARADockingControlBar* pBar, const CDARABarContainer* pChild)
{
    if (pBar) {
        ar << static_cast<int>(CDARABarContainer::PART_BAR) << pBar->GetDlgCtrlID();
    } else if (pChild && !pChild->IsEmpty()) {
        WriteCollapsed(ar, pChild);
    } else {
        ar << static_cast<int>(CDARABarContainer::PART_NONE);
    }
}

}  // namespace

// A node's record is its orientation, the two extents, the left part and the right part, and
// ReadNode depends on that order. Unless both parts hold something there is no direction to keep,
// so the orientation is none and the extents are 0.
void CDARABarContainer::WriteTree(CArchive& ar) const
{
    const BOOL stacked = QueryBarValue();
    CRect leftRect, rightRect;
    PartRect(m_pBarLeft, m_pLeftChild, leftRect);
    PartRect(m_pBarRight, m_pRightChild, rightRect);
    const BOOL both = (m_pBarLeft || (m_pLeftChild && !m_pLeftChild->IsEmpty())) &&
                      (m_pBarRight || (m_pRightChild && !m_pRightChild->IsEmpty()));
    ar << static_cast<int>(!both ? ORIENT_NONE : stacked ? ORIENT_STACKED : ORIENT_SIDE_BY_SIDE);
    ar << (both ? std::max(0, Extent(leftRect, stacked)) : 0);
    ar << (both ? std::max(0, Extent(rightRect, stacked)) : 0);
    WritePart(ar, m_pBarLeft, m_pLeftChild);
    WritePart(ar, m_pBarRight, m_pRightChild);
}

namespace {

// Declared ahead because ReadPart and ReadNode call each other.
int ReadNode(CArchive& ar, std::vector<CDARABarContainer::LoadedNode>& nodes, int nMaxNodes, int nDepth);

// An unknown kind cannot be skipped, as its length is not known, so reading stops with an
// exception. For an empty part nValue is left as it was.
void ReadPart(CArchive& ar, std::vector<CDARABarContainer::LoadedNode>& nodes, int nMaxNodes, int nDepth,
              int& nKind, int& nValue)
{
    ar >> nKind;
    if (nKind == CDARABarContainer::PART_BAR)
        ar >> nValue;
    else if (nKind == CDARABarContainer::PART_NODE)
        nValue = ReadNode(ar, nodes, nMaxNodes, nDepth + 1);
    else if (nKind != CDARABarContainer::PART_NONE)
        AfxThrowArchiveException(CArchiveException::genericException);
}

// Takes the next slot for a node being read, within the bounds of depth
// and size.
int ReserveLoadedNode(std::vector<CDARABarContainer::LoadedNode>& nodes, int nMaxNodes, int nDepth)
{
    // Both limits are tested before anything is added, so damaged data cannot recurse or grow the
    // list beyond nMaxNodes.
    if (nDepth > nMaxNodes || static_cast<int>(nodes.size()) >= nMaxNodes)
        AfxThrowArchiveException(CArchiveException::genericException);
    nodes.emplace_back();
    return static_cast<int>(nodes.size()) - 1;
}

int ReadNode(CArchive& ar, std::vector<CDARABarContainer::LoadedNode>& nodes, int nMaxNodes, int nDepth)
{
    auto corrupt = [] { AfxThrowArchiveException(CArchiveException::genericException); };
    const int index = ReserveLoadedNode(nodes, nMaxNodes, nDepth);
    // Filled as a local and stored at the end: reading the parts appends to the vector, which may
    // move its elements and would leave a reference into it dangling.
    CDARABarContainer::LoadedNode node;
    ar >> node.orientation >> node.leftExtent >> node.rightExtent;
    // Checked before the parts are read; extents have to lie within 0 to 32767.
    if (node.orientation < CDARABarContainer::ORIENT_NONE || node.orientation > CDARABarContainer::ORIENT_SIDE_BY_SIDE ||
        node.leftExtent < 0 || node.leftExtent > 32767 || node.rightExtent < 0 || node.rightExtent > 32767)
        corrupt();
    ReadPart(ar, nodes, nMaxNodes, nDepth, node.leftKind, node.leftValue);
    ReadPart(ar, nodes, nMaxNodes, nDepth, node.rightKind, node.rightValue);
    const bool both = node.leftKind != CDARABarContainer::PART_NONE && node.rightKind != CDARABarContainer::PART_NONE;
    // Two parts need a direction to follow one another; a node below the
    // root never has fewer than two.
    if (both != (node.orientation != CDARABarContainer::ORIENT_NONE) || (nDepth > 0 && !both))
        corrupt();
    // The slot was taken before the children's, so a child's index is larger than its parent's and
    // the root is 0. FirstLoadedId and ExtentsFromSliders count on that.
    nodes[index] = node;
    return index;
}

}  // namespace

// When the data is refused the exception passes through and nodes is left partly filled, so it
// must not be used then.
void CDARABarContainer::ReadTree(CArchive& ar, std::vector<LoadedNode>& nodes, int nMaxNodes)
{
    nodes.clear();
    ReadNode(ar, nodes, nMaxNodes, 0);
}

// Compares sorted lists, so order does not matter but repetition does: nodes naming 1, 1 and 2 do
// not match the ids 1 and 2. ids comes by value because it is sorted here.
BOOL CDARABarContainer::NamesExactly(const std::vector<LoadedNode>& nodes, std::vector<int> ids)
{
    std::vector<int> named;
    for (const LoadedNode& node : nodes) {
        if (node.leftKind == PART_BAR)
            named.push_back(node.leftValue);
        if (node.rightKind == PART_BAR)
            named.push_back(node.rightValue);
    }
    std::sort(named.begin(), named.end());
    std::sort(ids.begin(), ids.end());
    return named == ids;
}

// Finds the id of the first bar in layout order below a part, or -1 when there is none. For a node
// with an empty left part and bar 7 on the right the answer is 7. The guard allows one step for
// each node and one for the final bar, so the walk ends even if indexes formed a loop.
int CDARABarContainer::FirstLoadedId(const std::vector<LoadedNode>& nodes, int nKind, int nValue)
{
    // Down the first parts; the reader made every index point forward.
    for (size_t guard = 0; guard <= nodes.size(); ++guard) {
        if (nKind == PART_BAR)
            return nValue;
        if (nKind != PART_NODE || nValue < 0 || nValue >= static_cast<int>(nodes.size()))
            return -1;
        const LoadedNode& node = nodes[static_cast<size_t>(nValue)];
        if (node.leftKind != PART_NONE) {
            nKind = node.leftKind;
            nValue = node.leftValue;
        } else {
            nKind = node.rightKind;
            nValue = node.rightValue;
        }
    }
    return -1;
}

int CDARABarContainer::ResizeStep() const
{
    int step = -1;
    if (m_pBarLeft)
        step = std::max(step, m_pBarLeft->GetResizeStep());
    if (m_pBarRight)
        step = std::max(step, m_pBarRight->GetResizeStep());
    if (m_pLeftChild)
        step = m_pLeftChild->ResizeStep();
    if (m_pRightChild) {
        const int right = m_pRightChild->ResizeStep();
        if (right >= step)
            step = right;
    }
    return step;
}

// A bar sitting in an auto-hide slider and not floating is skipped, which leaves the place
// recorded for it earlier as it was.
void CDARABarContainer::RecordIntoBar(CDARADockingControlBar* pBar)
{
    if (!pBar)
        return;
    CDARASlider* slider = pBar->GetDefaultSlider();
    if (slider && slider->IsAutoHideMode() && !pBar->IsFloating())
        return;
    pBar->m_recentDockInfo.RecordPlace(this, nullptr);
}

// ---- the group's own archive ----

namespace {

// A part begins with a number: -1 when a tab set follows, 0 for an empty part, otherwise the
// pane's control id.
void WriteArchivePart(CArchive& ar, CDARADockingControlBar* pBar)
{
    // A tab group is kept with its tabs, whatever its own id: the ids of
    // its tabs, the bar as an archived object, its style and its tab
    // window's archive.
    auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, pBar);
    if (tabbed && tabbed->TabCount() > 0) {
        ar << -1;
        CDARABarContainer::WriteTabSet(ar, tabbed);
        return;
    }
    if (tabbed) {
        // A tab group whose tabs are all pinned away is kept with them, as
        // the tabs it gets back when they are unpinned; without any it has
        // nothing to name and its place is kept empty.
        CDARADockManager* manager = CDARAGlobalUtils::GetDockManager(tabbed->GetDockSite());
        const std::vector<CDARADockingControlBar*> pinned =
            manager ? manager->PinnedTabsOf(tabbed) : std::vector<CDARADockingControlBar*>{};
        if (pinned.empty()) {
            ar << 0;
            return;
        }
        // From here the fields must match those of WriteTabSet one for one, as ReadTabSetPart
        // reads both: the tab ids, the bar object, its style and the tab window's archive.
        ar << -1;
        ar << static_cast<int>(pinned.size());
        for (CDARADockingControlBar* pane : pinned)
            ar << static_cast<int>(pane->GetDlgCtrlID());
        ar.WriteObject(tabbed);
        ar << static_cast<DWORD>(tabbed->GetStyle());
        // The tab window's archive as it reads when those tabs are in it.
        ar << static_cast<int>(pinned.size());
        for (CDARADockingControlBar* pane : pinned) {
            CString title;
            pane->GetWindowText(title);
            CDARABaseTabWnd::WriteTabRecord(ar, title, TRUE, static_cast<int>(pane->GetDlgCtrlID()), TRUE);
        }
        // The first tab active, the tabs where they stood.
        ar << 0 << (tabbed->TabWindow() ? tabbed->TabWindow()->GetTabLocation() : 0);
        return;
    }
    // Since 0 stands for an empty part, a pane needs a non-zero id to be found again;
    // ReadArchivePartId refuses negative ids and those in the placeholder range.
    ar << (pBar ? static_cast<int>(pBar->GetDlgCtrlID()) : 0);
}

// The most tabs a saved tab group may have.
const int kMaxLoadedTabs = 256;

// A tab group's part after its -1: read whole into a set; nothing is made.
CDARABarContainer::LoadedTabSet ReadTabSetPart(CArchive& ar)
{
    auto corrupt = [] { AfxThrowArchiveException(CArchiveException::genericException); };
    CDARABarContainer::LoadedTabSet set;
    CDARABarContainer::ReadTabIdList(ar, set.tabIds);
    const int count = static_cast<int>(set.tabIds.size());
    // The bar's own archive: of its fields the group takes its docked
    // place, which sizes the part it stands in.
    {
        // The bar lives only for this block, long enough to copy its docked rectangle. The cast
        // relies on DARAReadArchivedObject throwing for a class not derived from the one passed.
        std::unique_ptr<CObject> bar = DARAReadArchivedObject(ar, RUNTIME_CLASS(CDARABaseTabbedBar));
        set.dockedRect = static_cast<CDARABaseTabbedBar*>(bar.get())->m_rectSavedDockedRect;
    }
    // Read to get past it in the archive; the set does not keep it.
    DWORD style = 0;
    ar >> style;
    // The tab window's archive, read by a tab window that has no window.
    CDARATabWnd tabs;
    tabs.Serialize(ar);
    const CObList& saved = tabs.GetSavedTabs();
    if (saved.GetCount() != count)
        corrupt();
    int index = 0;
    for (POSITION pos = saved.GetHeadPosition(); pos; ++index) {
        const auto* info = static_cast<const CDARATabSavedInfo*>(saved.GetNext(pos));
        // Both lists name the same tabs in the same order.
        if (info->m_nControlID != set.tabIds[static_cast<size_t>(index)])
            corrupt();
        // Hidden tabs are listed separately and also stay in tabIds, so the order of the whole
        // group is kept.
        if (!info->m_bVisible)
            set.hiddenTabIds.push_back(info->m_nControlID);
    }
    set.active = tabs.m_nSavedActiveTab;
    // -1 is accepted as no active tab; a set of 3 tabs takes -1 to 2.
    if (set.active < -1 || set.active >= count)
        corrupt();
    return set;
}

}  // namespace

// The count is checked before the loop, so a damaged one cannot make it run on. An empty list is
// refused too, because the writers put down -1 only for a group with tabs to name. The ids
// themselves are not checked here.
void CDARABarContainer::ReadTabIdList(CArchive& ar, std::vector<int>& tabIds)
{
    tabIds.clear();
    int count = 0;
    ar >> count;
    if (count < 1 || count > kMaxLoadedTabs)
        AfxThrowArchiveException(CArchiveException::genericException);
    for (int i = 0; i < count; ++i) {
        int id = 0;
        ar >> id;
        tabIds.push_back(id);
    }
}

// Writes the set without the leading -1, which the part's writer puts in front, so ReadTabSet can
// read back directly what this wrote. The order of the four calls is the format.
void CDARABarContainer::WriteTabSet(CArchive& ar, CDARABaseTabbedBar* pTabbed)
{
    pTabbed->WriteTabBarIds(ar);
    ar.WriteObject(pTabbed);
    ar << static_cast<DWORD>(pTabbed->GetStyle());
    pTabbed->ArchiveTabWindow(ar);
}

CDARABarContainer::LoadedTabSet CDARABarContainer::ReadTabSet(CArchive& ar)
{
    return ReadTabSetPart(ar);
}

namespace {

// The flag of 1 or 0 tells ReadArchiveNode whether a node follows.
void WriteArchiveChild(CArchive& ar, const CDARABarContainer* pChild)
{
    ar << static_cast<int>(pChild ? 1 : 0);
    if (pChild)
        pChild->WriteArchive(ar);
}

// One part's id; a tab group's part reads its set and is named by its
// placeholder.
int ReadArchivePartId(CArchive& ar, std::vector<CDARABarContainer::LoadedTabSet>& tabSets)
{
    int id = 0;
    ar >> id;
    if (id == -1) {
        // Tested before the set is read, which limits the number of sets across the whole layout.
        if (static_cast<int>(tabSets.size()) >= CDARADockManager::s_nMaxSavedItems)
            AfxThrowArchiveException(CArchiveException::genericException);
        tabSets.push_back(ReadTabSetPart(ar));
        // The set's index is folded into the id: the third set read is named s_nLoadedTabSetId +
        // 2.
        return CDARABarContainer::s_nLoadedTabSetId + static_cast<int>(tabSets.size()) - 1;
    }
    // A stored id inside the placeholder range could not be told from a tab set later on, so it is
    // refused along with negative ones.
    if (id < 0 || CDARABarContainer::IsLoadedTabSetId(id))
        AfxThrowArchiveException(CArchiveException::genericException);
    return id;
}

// Reads in the order WriteArchive writes: both parts' ids, the slider, then the two children, each
// behind its flag. Extents are not in this form; the slider's rectangle is kept for
// ExtentsFromSliders.
int ReadArchiveNode(CArchive& ar, std::vector<CDARABarContainer::LoadedNode>& nodes, int nMaxNodes, int nDepth,
                    std::vector<CDARABarContainer::LoadedTabSet>& tabSets)
{
    auto corrupt = [] { AfxThrowArchiveException(CArchiveException::genericException); };
    const int index = ReserveLoadedNode(nodes, nMaxNodes, nDepth);
    CDARABarContainer::LoadedNode node;
    const int leftId = ReadArchivePartId(ar, tabSets);
    const int rightId = ReadArchivePartId(ar, tabSets);
    int sliderId = 0;
    ar >> sliderId;
    DWORD sliderStyle = 0;
    // The id stands in front of the slider and again among its fields, and the two must agree. A
    // default slider is refused because WriteArchive does not write one.
    if (sliderId != 0) {
        CDARASlider::LoadedFields slider;
        CDARASlider::ReadFields(ar, slider);
        if (slider.isDefault || slider.id != sliderId)
            corrupt();
        sliderStyle = slider.style;
        node.sliderRect = slider.rect;
    }
    int leftChild = 0, rightChild = 0;
    int leftIndex = -1, rightIndex = -1;
    ar >> leftChild;
    if (leftChild != 0 && leftChild != 1)
        corrupt();
    if (leftChild)
        leftIndex = ReadArchiveNode(ar, nodes, nMaxNodes, nDepth + 1, tabSets);
    ar >> rightChild;
    if (rightChild != 0 && rightChild != 1)
        corrupt();
    if (rightChild)
        rightIndex = ReadArchiveNode(ar, nodes, nMaxNodes, nDepth + 1, tabSets);
    // Each part holds a pane or a child, not both.
    if ((leftId && leftChild) || (rightId && rightChild))
        corrupt();
    // An id takes the part before a child does. With neither, kind and value keep what LoadedNode
    // starts with.
    auto part = [](int id, int child, int& kind, int& value) {
        if (id) {
            kind = CDARABarContainer::PART_BAR;
            value = id;
        } else if (child >= 0) {
            kind = CDARABarContainer::PART_NODE;
            value = child;
        }
    };
    part(leftId, leftIndex, node.leftKind, node.leftValue);
    part(rightId, rightIndex, node.rightKind, node.rightValue);
    // Unlike ReadNode there is no test of the depth, so a child node with a single part is
    // accepted here.
    const bool both = node.leftKind != CDARABarContainer::PART_NONE && node.rightKind != CDARABarContainer::PART_NONE;
    // Two parts are split by a slider, which says which way.
    if (both != (sliderId != 0))
        corrupt();
    // A horizontal slider separates stacked parts, the same reading of its direction as in the
    // constructor.
    if (both)
        node.orientation = (sliderStyle & DARA_SS_HORZ) ? CDARABarContainer::ORIENT_STACKED
                                                                 : CDARABarContainer::ORIENT_SIDE_BY_SIDE;
    nodes[static_cast<size_t>(index)] = node;
    return index;
}

}  // namespace

void CDARABarContainer::WriteArchive(CArchive& ar) const
{
    // Nodes kept only for panes' records hold nothing to restore: an empty
    // part is written as none, a node left with one part as that part.
    CDARADockingControlBar* leftBar = m_pBarLeft;
    CDARADockingControlBar* rightBar = m_pBarRight;
    const CDARABarContainer* leftChild = m_pLeftChild;
    const CDARABarContainer* rightChild = m_pRightChild;
    CollapsePart(leftBar, leftChild);
    CollapsePart(rightBar, rightChild);
    WriteArchivePart(ar, leftBar);
    WriteArchivePart(ar, rightBar);
    const bool both = (leftBar || leftChild) && (rightBar || rightChild);
    // The slider is written only while both parts remain after collapsing; ReadArchiveNode refuses
    // a slider beside a single part.
    if (m_pSlider && both && !m_pSlider->IsDefault()) {
        ar << m_pSlider->m_nSliderID;
        m_pSlider->Serialize(ar);
    } else {
        ar << 0;
    }
    WriteArchiveChild(ar, leftChild);
    WriteArchiveChild(ar, rightChild);
}

// Replaces a child by what is really in it, going down until it meets a bar, a node with two
// filled parts or nothing. A child whose only content is another node holding just bar 5 becomes
// bar 5 after two rounds; an empty child leaves both pointers null.
void CDARABarContainer::CollapsePart(CDARADockingControlBar*& pBar, const CDARABarContainer*& pChild)
{
    while (!pBar && pChild) {
        const CDARABarContainer* node = pChild;
        const BOOL left = !node->IsLeftPartEmpty(FALSE);
        const BOOL right = !node->IsRightPartEmpty(FALSE);
        if (left && right)
            return;
        pChild = nullptr;
        if (left) {
            pBar = node->m_pBarLeft;
            pChild = pBar ? nullptr : node->m_pLeftChild;
        } else if (right) {
            pBar = node->m_pBarRight;
            pChild = pBar ? nullptr : node->m_pRightChild;
        }
    }
}

// nodes starts afresh but tabSets is added to, so placeholders go on counting after sets read
// earlier into the same list.
void CDARABarContainer::ReadArchive(CArchive& ar, std::vector<LoadedNode>& nodes, int nMaxNodes,
                                    std::vector<LoadedTabSet>& tabSets)
{
    nodes.clear();
    ReadArchiveNode(ar, nodes, nMaxNodes, 0, tabSets);
}

// Renumbers the placeholders of a layout when its tab sets are put behind others: with an offset
// of 3 its first set is named s_nLoadedTabSetId + 3. Ordinary pane ids are left alone in both
// lists.
void CDARABarContainer::OffsetTabSets(std::vector<LoadedNode>& nodes, std::vector<int>& ids, int nOffset)
{
    for (LoadedNode& node : nodes) {
        if (node.leftKind == PART_BAR && IsLoadedTabSetId(node.leftValue))
            node.leftValue += nOffset;
        if (node.rightKind == PART_BAR && IsLoadedTabSetId(node.rightValue))
            node.rightValue += nOffset;
    }
    for (int& id : ids)
        if (IsLoadedTabSetId(id))
            id += nOffset;
}

// Works out the extents that ReadArchive leaves open. In a region 0 to 300 wide, a slider from 100
// to 104 gives 100 on the left and 196 on the right. The region must not be inverted, as
// std::clamp needs its lower bound not above the upper one.
void CDARABarContainer::ExtentsFromSliders(std::vector<LoadedNode>& nodes, int nIndex, const CRect& region, int nDepth)
{
    // Each node's parts are what lies before and after its slider within
    // the node's region; the reader made every index point forward.
    if (nIndex < 0 || nIndex >= static_cast<int>(nodes.size()) || nDepth > static_cast<int>(nodes.size()))
        return;
    LoadedNode& node = nodes[static_cast<size_t>(nIndex)];
    CRect first = region, second = region;
    if (node.orientation == ORIENT_STACKED) {
        // Clamping keeps a slider outside the region from giving negative extents: a top of -20 in
        // a region from 0 becomes 0. The second part's lower bound is the end of the first, so the
        // two do not overlap.
        first.bottom = std::clamp<LONG>(node.sliderRect.top, region.top, region.bottom);
        second.top = std::clamp<LONG>(node.sliderRect.bottom, first.bottom, region.bottom);
        node.leftExtent = first.Height();
        node.rightExtent = second.Height();
    } else if (node.orientation == ORIENT_SIDE_BY_SIDE) {
        first.right = std::clamp<LONG>(node.sliderRect.left, region.left, region.right);
        second.left = std::clamp<LONG>(node.sliderRect.right, first.right, region.right);
        node.leftExtent = first.Width();
        node.rightExtent = second.Width();
    }
    // A node without a split passes its whole region on to the one child it has.
    if (node.leftKind == PART_NODE)
        ExtentsFromSliders(nodes, node.leftValue, first, nDepth + 1);
    if (node.rightKind == PART_NODE)
        ExtentsFromSliders(nodes, node.rightValue, second, nDepth + 1);
}

// Puts a real id in place of a tab set's placeholder, so that afterwards the group is looked up
// like any other pane.
void CDARABarContainer::NameTabSet(std::vector<LoadedNode>& nodes, int nPlaceholder, int nId)
{
    for (LoadedNode& node : nodes) {
        if (node.leftKind == PART_BAR && node.leftValue == nPlaceholder)
            node.leftValue = nId;
        if (node.rightKind == PART_BAR && node.rightValue == nPlaceholder)
            node.rightValue = nId;
    }
}

// Reads one object written by WriteObject and hands its ownership to the caller.
std::unique_ptr<CObject> DARAReadArchivedObject(CArchive& ar, CRuntimeClass* pBaseClass)
{
    // The class tag first (refused when it names no class derived from
    // the base, or an object read before); then the object is counted in
    // the archive's map as the writer counted it, and reads its data.
    // (The base may be a class that is not serial itself.)
    CRuntimeClass* cls = ar.ReadClass(nullptr);
    if (!cls || !cls->IsDerivedFrom(pBaseClass))
        AfxThrowArchiveException(CArchiveException::badClass);
    // CreateObject gives null for a class that cannot be created dynamically, which is refused as
    // a bad class. Held by the pointer from here on, the object is deleted if Serialize throws.
    std::unique_ptr<CObject> object(cls->CreateObject());
    if (!object)
        AfxThrowArchiveException(CArchiveException::badClass);
    // Must come before Serialize, because WriteObject also counts an object ahead of its contents;
    // in the other order, references to classes and objects inside it would be off.
    ar.MapObject(object.get());
    object->Serialize(ar);
    return object;
}
