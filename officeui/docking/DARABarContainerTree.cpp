// The structure of a container tree: finding nodes, hanging new ones in,
// taking panes out and releasing the nodes nothing needs any more.
#include "officeui/docking/DARABarContainer.h"

#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARASlider.h"

#include <vector>

namespace {

// Nodes released while a walk was inside their tree, freed when it ends;
// what is still here at exit is freed then.
struct ReleasedContainers {
    std::vector<CDARABarContainer*> nodes;
    int walkDepth = 0;
    ~ReleasedContainers()
    {
        std::vector<CDARABarContainer*> left;
        left.swap(nodes);
        for (CDARABarContainer* node : left)
            delete node;
    }
};

ReleasedContainers& Released()
{
    static ReleasedContainers released;
    return released;
}

BOOL TreeBarVisible(const CDARADockingControlBar* pBar)
{
    return pBar && pBar->GetSafeHwnd() && (pBar->GetStyle() & WS_VISIBLE) != 0;
}

}  // namespace

CDARABarContainer::ReleaseAfterWalk::ReleaseAfterWalk()
{
    ++Released().walkDepth;
}

CDARABarContainer::ReleaseAfterWalk::~ReleaseAfterWalk()
{
    if (--Released().walkDepth == 0)
        FreeReleasedContainers();
}

void CDARABarContainer::FreeReleasedContainers()
{
    std::vector<CDARABarContainer*> nodes;
    nodes.swap(Released().nodes);
    for (CDARABarContainer* node : nodes)
        delete node;
}

int CDARABarContainer::ReleasedCount()
{
    return static_cast<int>(Released().nodes.size());
}

DWORD CDARABarContainer::Release()
{
    if (m_dwRefCount == 0)
        return 0;  // not counted: its tree frees it
    if (--m_dwRefCount > 0)
        return m_dwRefCount;
    ReleaseAfterWalk walk;
    if (!m_pManager && !m_pParent && !m_bBeingDestroyed) {
        // Its tree is gone; the last record held it.
        m_bBeingDestroyed = TRUE;
        Released().nodes.push_back(this);
        return 0;
    }
    ReleaseEmptyContainer();
    return 0;
}

CDARABarContainer* CDARABarContainer::FindSubContainer(const CObject* pObject, int nKind)
{
    if (!pObject)
        return nullptr;
    const BOOL here = (nKind == FIND_LEFT_BAR && pObject == m_pBarLeft) ||
                      (nKind == FIND_RIGHT_BAR && pObject == m_pBarRight) ||
                      (nKind == FIND_SLIDER && pObject == m_pSlider) || (nKind == FIND_CONTAINER && pObject == this);
    if (here)
        return this;
    for (CDARABarContainer* child : {m_pLeftChild, m_pRightChild})
        if (CDARABarContainer* found = child ? child->FindSubContainer(pObject, nKind) : nullptr)
            return found;
    return nullptr;
}

BOOL CDARABarContainer::AddSubContainer(CDARABarContainer* pContainer, BOOL bTargetLeft)
{
    if (!pContainer)
        return FALSE;
    CDARADockingControlBar* target = bTargetLeft ? pContainer->m_pBarLeft : pContainer->m_pBarRight;
    CDARABarContainer* holder = FindSubContainer(target, FIND_LEFT_BAR);
    if (!holder)
        holder = FindSubContainer(target, FIND_RIGHT_BAR);
    if (!holder)
        return FALSE;
    holder->SetSubContainer(pContainer);
    return TRUE;
}

void CDARABarContainer::SetSubContainer(CDARABarContainer* pContainer)
{
    // The part whose bar is one of the container's: the container takes it.
    const BOOL left =
        m_pBarLeft && (m_pBarLeft == pContainer->m_pBarLeft || m_pBarLeft == pContainer->m_pBarRight);
    (left ? m_pBarLeft : m_pBarRight) = nullptr;
    SetChild(pContainer, left);
}

BOOL CDARABarContainer::RemoveBar(CDARADockingControlBar* pBar)
{
    CDARABarContainer* holder = FindSubContainer(pBar, FIND_LEFT_BAR);
    const BOOL left = holder != nullptr;
    if (!holder)
        holder = FindSubContainer(pBar, FIND_RIGHT_BAR);
    if (!holder)
        return FALSE;
    holder->DetachBar(pBar, left ? 0 : 1);
    return TRUE;
}

void CDARABarContainer::DetachBar(CDARADockingControlBar* pBar, int nSide)
{
    CDARADockingControlBar*& slot = nSide == 0 ? m_pBarLeft : m_pBarRight;
    if (!pBar || slot != pBar)
        return;
    ReleaseAfterWalk walk;
    CRect node, leaving;
    BoundingRect(node, TRUE);
    if (TreeBarVisible(pBar))
        WindowRectInParent(pBar, leaving);
    slot = nullptr;
    CDARADockingControlBar* otherBar = nSide == 0 ? m_pBarRight : m_pBarLeft;
    CDARABarContainer* otherChild = nSide == 0 ? m_pRightChild : m_pLeftChild;
    HDWP hdwp = ::BeginDeferWindowPos(10);
    if (!(nSide == 0 ? IsRightPartEmpty(FALSE) : IsLeftPartEmpty(FALSE))) {
        if (!node.IsRectEmpty())
            PlacePart(otherBar, otherChild, node, hdwp);
    } else if (!leaving.IsRectEmpty()) {
        // Nothing is left here: the nearest ancestor still holding panes
        // takes back the space, its other part growing over it.
        CDARABarContainer* ancestor = m_pParent;
        while (ancestor && ancestor->IsEmpty())
            ancestor = ancestor->m_pParent;
        if (ancestor && ancestor->m_pSlider) {
            CRect whole;
            ancestor->BoundingRect(whole, TRUE);
            whole.UnionRect(&whole, &leaving);
            ancestor->LayOutIn(whole, hdwp);
        }
    }
    if (hdwp)
        ::EndDeferWindowPos(hdwp);
    CheckSliderVisibility();
    ReleaseEmptyContainer();
}

BOOL CDARABarContainer::ReleaseEmptyContainer()
{
    if (m_bBeingDestroyed || PartCount() > 1 || m_dwRefCount > 0)
        return FALSE;
    // The root, and a node holding a default slider, stay with their group.
    if (!m_pParent || (m_pSlider && m_pSlider->IsDefault()) || (m_pManager && m_pManager->GetRoot() == this))
        return FALSE;
    ReleaseAfterWalk walk;
    CDARABarContainer* parent = m_pParent;
    CRect space;
    parent->BoundingRect(space, TRUE);
    const BOOL onLeft = parent->m_pLeftChild == this;
    (onLeft ? parent->m_pLeftChild : parent->m_pRightChild) = nullptr;
    if (m_pBarLeft || m_pBarRight)
        parent->SetBar(m_pBarLeft ? m_pBarLeft : m_pBarRight, onLeft);
    else if (m_pLeftChild || m_pRightChild)
        parent->SetChild(m_pLeftChild ? m_pLeftChild : m_pRightChild, onLeft);
    m_pBarLeft = m_pBarRight = nullptr;
    m_pLeftChild = m_pRightChild = nullptr;
    m_pParent = nullptr;
    if (CDARASlider* slider = m_pSlider) {
        m_pSlider = nullptr;
        if (m_pManager)
            m_pManager->DropSlider(slider);
        if (slider->GetSafeHwnd())
            slider->DestroyWindow();
    }
    // Freed once the walk that released it has left the tree.
    m_bBeingDestroyed = TRUE;
    Released().nodes.push_back(this);
    // A parent left with one part gives it the whole parent and goes the
    // same way.
    if (parent->PartCount() < 2) {
        parent->FillWithRemainingPart(space);
        parent->CheckSliderVisibility();
        parent->ReleaseEmptyContainer();
    }
    return TRUE;
}

void CDARABarContainer::ReleaseEmptyContainers()
{
    ReleaseAfterWalk walk;
    if (m_pLeftChild)
        m_pLeftChild->ReleaseEmptyContainers();
    if (m_pRightChild)
        m_pRightChild->ReleaseEmptyContainers();
    // The root's own children stay.
    if (!m_pParent || m_pParent->m_pParent)
        ReleaseEmptyContainer();
}

BOOL CDARABarContainer::IsLeftPartEmpty(BOOL bVisibleOnly) const
{
    if (m_pBarLeft && (!bVisibleOnly || TreeBarVisible(m_pBarLeft)))
        return FALSE;
    return !m_pLeftChild || m_pLeftChild->IsEmpty() || (bVisibleOnly && !m_pLeftChild->HasVisibleBar());
}

BOOL CDARABarContainer::IsRightPartEmpty(BOOL bVisibleOnly) const
{
    if (m_pBarRight && (!bVisibleOnly || TreeBarVisible(m_pBarRight)))
        return FALSE;
    return !m_pRightChild || m_pRightChild->IsEmpty() || (bVisibleOnly && !m_pRightChild->HasVisibleBar());
}

BOOL CDARABarContainer::QueryBarValue() const
{
    return m_pSlider ? m_pSlider->IsHorizontal() : m_bSavedStacked;
}

CDARABarContainer* CDARABarContainer::Clone(CDARABarContainer* pParent)
{
    // The visible part goes to the copy; hidden panes stay where they are,
    // to come back to this node.
    CDARABarContainer* clone = m_pManager ? m_pManager->NewContainer(nullptr, nullptr, nullptr)
                                          : new CDARABarContainer(m_pManager, nullptr, nullptr, nullptr);
    clone->m_nPercent = m_nPercent;
    clone->m_bSavedStacked = QueryBarValue();
    if (TreeBarVisible(m_pBarLeft)) {
        clone->m_pBarLeft = m_pBarLeft;
        m_pBarLeft = nullptr;
    }
    if (TreeBarVisible(m_pBarRight)) {
        clone->m_pBarRight = m_pBarRight;
        m_pBarRight = nullptr;
    }
    clone->m_pParent = pParent;
    if (m_pLeftChild)
        clone->SetChild(m_pLeftChild->Clone(clone), TRUE);
    if (m_pRightChild)
        clone->SetChild(m_pRightChild->Clone(clone), FALSE);
    // Visible by its own style, as the group's lists count it.
    if (m_pSlider && !m_pSlider->IsDefault() && m_pSlider->GetSafeHwnd() && (m_pSlider->GetStyle() & WS_VISIBLE)) {
        // The slider moves with the visible parts; this node keeps where it
        // stood for a slider made again.
        m_dwSavedSliderStyle = m_pSlider->m_dwSliderStyle;
        WindowRectInParent(m_pSlider, m_rectSavedSlider);
        m_bSavedStacked = m_pSlider->IsHorizontal();
        clone->m_pSlider = m_pSlider;
        m_pSlider = nullptr;
    }
    return clone;
}

void CDARABarContainer::RecomputePercentages()
{
    if (m_pLeftChild)
        m_pLeftChild->RecomputePercentages();
    if (m_pRightChild)
        m_pRightChild->RecomputePercentages();
    const BOOL leftShown = PartVisible(m_pBarLeft, m_pLeftChild);
    const BOOL rightShown = PartVisible(m_pBarRight, m_pRightChild);
    if (!leftShown || !rightShown) {
        // A part alone has the whole node.
        if (leftShown)
            SetPartPercent(TRUE, 100);
        else if (rightShown)
            SetPartPercent(FALSE, 100);
        return;
    }
    const BOOL stacked = QueryBarValue();
    CRect leftRect, rightRect, node;
    PartRect(m_pBarLeft, m_pLeftChild, leftRect);
    PartRect(m_pBarRight, m_pRightChild, rightRect);
    BoundingRect(node);
    const int whole = stacked ? node.Height() : node.Width();
    const int left = stacked ? leftRect.Height() : leftRect.Width();
    int share = whole > 0 ? left * 100 / whole : 50;
    if (share <= 0 || share >= 100)
        share = 50;
    SetPartPercent(TRUE, share);
    SetPartPercent(FALSE, 100 - share);
}
