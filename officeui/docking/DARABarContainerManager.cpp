/*
 * Keeps one docked or floating group of panes in two forms at once: a binary tree of nodes, each
 * with two parts and perhaps a slider between them, and flat lists of the panes and sliders.
 * Docking a pane splits the target's rectangle, makes a slider, hangs a new node in the tree and
 * then enters the pane in the list. Removal records the group's order in the pane before detaching
 * it, so that it can come back to its old place. Merging moves another group's tree, or a copy of
 * its visible part, along with windows, back pointers and list entries. Loading reads the tree
 * first and then binds live panes to it by id.
 */
#include "officeui/docking/DARABarContainerManager.h"

#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARASmartDocking.h"
#include "officeui/docking/DARATabbedBar.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(CDARABarContainerManager, CObject)

int CDARABarContainerManager::s_nNextSliderID = 1;

namespace {

// The rectangle is in the client coordinates of the window's parent. Z-order and activation stay
// as they are, so laying out a group does not bring a pane to the front.
void MoveTo(CWnd* pWnd, const CRect& rect)
{
    pWnd->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Turns the side asked for into the side of the parent's client rectangle to cut. In a
// right-to-left site CBRS_ALIGN_LEFT gives CBRS_ALIGN_RIGHT and the reverse; top, bottom, a null
// site and a site without a window give back the side unchanged.
DWORD CDARABarContainerManager::PlacementSide(const CWnd* pDockSite, DWORD dwSide)
{
    // Client coordinates run from the right in a right-to-left site: there
    // a bar docked at the right takes the leading part.
    if (!(dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) || !pDockSite || !pDockSite->GetSafeHwnd() ||
        !(pDockSite->GetExStyle() & WS_EX_LAYOUTRTL))
        return dwSide;
    // The mirrored side is returned alone: other bits of the mask do not survive this branch.
    return (dwSide & CBRS_ALIGN_LEFT) ? CBRS_ALIGN_RIGHT : CBRS_ALIGN_LEFT;
}

// Takes the tree down before the sliders. Disposing the nodes deals with the sliders they hold,
// and the loop then ends those still in the list.
CDARABarContainerManager::~CDARABarContainerManager()
{
    // A tree another group took whole is that group's now.
    if (m_bOwnsTree)
        Dispose(m_pRoot);
    // Cleared in both cases, so that nothing running during the slider teardown below can look up
    // a node in a tree that is gone.
    m_pRoot = nullptr;
    // Each pass takes the head out before its window is destroyed, so the loop ends even if the
    // destruction changes the list.
    while (!m_lstSliders.IsEmpty()) {
        CDARASlider* slider = m_lstSliders.RemoveHead();
        // The back pointer goes first: messages sent while the window is being destroyed must not
        // reach a group that is half torn down.
        slider->m_pContainerManager = nullptr;
        if (slider->GetSafeHwnd())
            slider->DestroyWindow();
    }
}

// Takes a subtree down from the leaves up. Each node is deleted when no pane's record refers to
// it; otherwise it is emptied and left for the last release. A null node ends the recursion.
void CDARABarContainerManager::Dispose(CDARABarContainer* pNode)
{
    if (!pNode)
        return;
    Dispose(pNode->GetLeftChild());
    Dispose(pNode->GetRightChild());
    // Both children have been deleted or orphaned by now, so the links are cut before this node is
    // looked at; a surviving node must not point at them.
    pNode->SetChild(nullptr, TRUE);
    pNode->SetChild(nullptr, FALSE);
    if (pNode->GetRefCount() == 0) {
        delete pNode;  // destroys its slider
        return;
    }
    // A pane's record still holds it: it lives on, empty, until released.
    CDARASlider* slider = pNode->GetSlider();
    // The slider was fetched before this call, so it can still be taken down whatever the emptied
    // node keeps.
    pNode->Orphan();
    // A default slider belongs to the group's edge and not to a split between two parts, so it is
    // left alone.
    if (slider && !slider->IsDefault()) {
        DropSlider(slider);
        slider->m_pContainerManager = nullptr;
        if (slider->GetSafeHwnd())
            slider->DestroyWindow();
    }
}

// Binds the group to its dock site and makes an empty root if there is none. A second call
// replaces the site, slider and class but keeps the existing tree.
BOOL CDARABarContainerManager::Create(CWnd* pDockSite, CDARASlider* pDefaultSlider, CRuntimeClass* pContainerRTC)
{
    m_pDockSite = pDockSite;
    m_pDefaultSlider = pDefaultSlider;
    // Set before the root is made, because NewContainer builds the node from this class.
    m_pContainerRTC = pContainerRTC;
    if (!m_pRoot) {
        m_pRoot = NewContainer(nullptr, nullptr, nullptr);
        m_bOwnsTree = TRUE;
    }
    return TRUE;
}

// Makes a node of the configured class, or a plain CDARABarContainer when no class is set, the
// class does not derive from it, or the object cannot be created. The node is not yet linked into
// a tree: the caller hangs it there or deletes it.
CDARABarContainer* CDARABarContainerManager::NewContainer(CDARADockingControlBar* pLeft,
                                                          CDARADockingControlBar* pRight, CDARASlider* pSlider)
{
    if (m_pContainerRTC && m_pContainerRTC->IsDerivedFrom(RUNTIME_CLASS(CDARABarContainer)))
        if (auto* node = static_cast<CDARABarContainer*>(m_pContainerRTC->CreateObject())) {
            // CreateObject takes no arguments, so what the plain constructor below receives is set
            // here step by step.
            node->SetContainerManager(this, FALSE);
            node->SetBars(pLeft, pRight);
            node->SetSlider(pSlider);
            return node;
        }
    return new CDARABarContainer(this, pLeft, pRight, pSlider);
}

// A group without a default slider, such as one that was given none in Create, does not count as
// auto-hide.
BOOL CDARABarContainerManager::IsAutoHideGroup() const
{
    return m_pDefaultSlider && m_pDefaultSlider->IsAutoHideMode();
}

// Finds a place for a pane by trying, in turn, the empty root, the part the pane left earlier, the
// side of the last pane in the list, and a free part of the root. Returns FALSE for a null pane, a
// missing tree, a pane already listed, or when no place is found.
BOOL CDARABarContainerManager::AddBar(CDARADockingControlBar* pBar)
{
    if (!pBar || !m_pRoot || m_lstBars.Find(pBar))
        return FALSE;
    if (m_pRoot->IsEmpty() && !m_pRoot->GetLeftChild() && !m_pRoot->GetRightChild()) {
        // The first pane takes the left part and fills the group; there is nothing to separate
        // yet, so no slider is made.
        m_pRoot->SetBars(pBar, nullptr);
        m_lstBars.AddTail(pBar);
        return TRUE;
    }
    // Back to the part it left, when that part is still free.
    CDARABarContainer* recent = pBar->m_recentDockInfo.RecentContainer(TRUE);
    // AddBarAtRecentPlace enters the pane in the list itself, so nothing is appended here. Any
    // result other than this pane falls through to the ordinary placement.
    if (IsPlaceFree(recent, pBar->m_recentDockInfo.RecentSide(TRUE)) && AddBarAtRecentPlace(pBar, recent) == pBar)
        return TRUE;
    const DWORD side = m_pDefaultSlider ? m_pDefaultSlider->GetCurrentAlignment() : CBRS_ALIGN_LEFT;
    // New panes line up along the edge the group is docked to: a group at the top or bottom grows
    // to the right, one at the left or right grows downwards.
    const DWORD along = (side & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) ? CBRS_ALIGN_RIGHT : CBRS_ALIGN_BOTTOM;
    if (CDARADockingControlBar* last = m_lstBars.IsEmpty() ? nullptr : m_lstBars.GetTail())
        return InsertBar(pBar, last, along);
    // Only records are left in the tree: the pane takes the root's free part.
    const BOOL left = !m_pRoot->GetLeftBar() && !m_pRoot->GetLeftChild();
    // The left part was tested first; with both parts taken there is no room and nothing has been
    // changed.
    if (!left && (m_pRoot->GetRightBar() || m_pRoot->GetRightChild()))
        return FALSE;
    m_pRoot->SetBar(pBar, left);
    m_lstBars.AddTail(pBar);
    return TRUE;
}

// A part is free when it holds neither a pane nor a child node. The node comes from a pane's
// record, so it must first be found in this group's tree; it may belong to another group by now.
BOOL CDARABarContainerManager::IsPlaceFree(const CDARABarContainer* pContainer, BOOL bLeft) const
{
    if (!pContainer || !Contains(pContainer))
        return FALSE;
    return !(bLeft ? pContainer->GetLeftBar() : pContainer->GetRightBar()) &&
           !(bLeft ? pContainer->GetLeftChild() : pContainer->GetRightChild());
}

// Puts a returning pane back into the node it left and into its old position in the list. The
// result is the pane itself on success; the list is left alone otherwise, and null means the
// preconditions failed.
CDARADockingControlBar* CDARABarContainerManager::AddBarAtRecentPlace(CDARADockingControlBar* pBar,
                                                                      CDARABarContainer* pContainer)
{
    if (!pBar || m_lstBars.Find(pBar) || !pContainer || !Contains(pContainer))
        return nullptr;
    if (m_pDockSite && pBar->GetSafeHwnd() && pBar->GetParent() != m_pDockSite)
        pBar->SetParent(m_pDockSite);
    // The part's node, or its ancestors when it was emptied, may have lost
    // their sliders when the rest of the group moved away: they come back
    // where they stood.
    if (!pContainer->IsEmpty())
        RestoreSlider(pContainer);
    else
        for (CDARABarContainer* node = pContainer->GetParentContainer(); node && node != m_pRoot;
             node = node->GetParentContainer())
            RestoreSlider(node);
    // Nodes released during the insertion are kept until this object goes out of scope, so the
    // walk does not step on a deleted node.
    CDARABarContainer::ReleaseAfterWalk walk;
    CDARADockingControlBar* placed = pContainer->InsertAtRecentPlace(pBar);
    if (placed == pBar) {
        // The sliders are checked once the pane is in the tree, since whether a slider shows
        // depends on both of its parts.
        m_pRoot->CheckSliderVisibility();
        InsertInRecordedOrder(pBar);
    }
    return placed;
}

// Touches the list and not the tree. A null pane or one already listed is ignored, so callers need
// not check for duplicates.
void CDARABarContainerManager::AppendBar(CDARADockingControlBar* pBar)
{
    if (pBar && !m_lstBars.Find(pBar))
        m_lstBars.AddTail(pBar);
}

// Makes a node's slider again from the rectangle and style the node saved. A node that still has a
// slider, or whose saved style is 0, is left as it is. The -1 asks CreateSlider for a fresh id.
void CDARABarContainerManager::RestoreSlider(CDARABarContainer* pNode)
{
    if (!pNode || pNode->GetSlider() || pNode->SavedSliderStyle() == 0)
        return;
    if (CDARASlider* slider = CreateSlider(pNode->SavedSliderRect(), pNode->SavedSliderStyle(), -1))
        pNode->SetSlider(slider);
}

// With a recorded order A B C D, a returning C and a list now holding A D, the last match before C
// is A, so the list becomes A C D. If D alone is left there is no match, and C goes to the head.
void CDARABarContainerManager::InsertInRecordedOrder(CDARADockingControlBar* pBar)
{
    // The group's order when the bar left it: the bar goes right after the
    // nearest bar before it that is still here (first when none is).
    const BOOL docked = !IsMiniFrameSite();
    // Docked and floating orders are recorded separately; RemoveBar stores them under the same
    // flag, so it has to be worked out the same way in both places.
    const CList<DWORD_PTR, DWORD_PTR>& order = pBar->m_recentDockInfo.RecentSiblings(docked);
    const DWORD_PTR self = reinterpret_cast<DWORD_PTR>(pBar->GetSafeHwnd());
    // Without a window, or with no entry of its own in the record, the pane has no known
    // neighbours and joins at the end.
    if (!self || !order.Find(self)) {
        m_lstBars.AddTail(pBar);
        return;
    }
    POSITION after = nullptr;
    for (POSITION pos = order.GetHeadPosition(); pos;) {
        const DWORD_PTR entry = order.GetNext(pos);
        if (entry == self)
            break;
        // Panes are compared by window handle, since that is what the record stores. The position
        // is overwritten with each later match, so the nearest predecessor wins.
        for (POSITION at = m_lstBars.GetHeadPosition(); at;) {
            const POSITION here = at;
            if (reinterpret_cast<DWORD_PTR>(m_lstBars.GetNext(at)->GetSafeHwnd()) == entry)
                after = here;
        }
    }
    if (after)
        m_lstBars.InsertAfter(after, pBar);
    else
        m_lstBars.AddHead(pBar);
}

// Adds the windows that show to the given vectors, in list order and without clearing them; either
// pointer may be null. The test is the window's own WS_VISIBLE bit, so panes in a hidden frame
// still count.
void CDARABarContainerManager::CollectBars(std::vector<CDARADockingControlBar*>* pBars,
                                           std::vector<CDARASlider*>* pSliders) const
{
    if (pBars)
        for (POSITION pos = m_lstBars.GetHeadPosition(); pos;) {
            CDARADockingControlBar* bar = m_lstBars.GetNext(pos);
            if (bar->GetSafeHwnd() && (bar->GetStyle() & WS_VISIBLE))
                pBars->push_back(bar);
        }
    if (pSliders)
        for (POSITION pos = m_lstSliders.GetHeadPosition(); pos;) {
            CDARASlider* slider = m_lstSliders.GetNext(pos);
            if (slider->GetSafeHwnd() && (slider->GetStyle() & WS_VISIBLE))
                pSliders->push_back(slider);
        }
}

int CDARABarContainerManager::VisibleBarCount() const
{
    std::vector<CDARADockingControlBar*> bars;
    CollectBars(&bars, nullptr);
    return static_cast<int>(bars.size());
}

// First in list order, which need not be the first in the tree. Null when no pane shows.
CDARADockingControlBar* CDARABarContainerManager::FirstVisibleBar() const
{
    std::vector<CDARADockingControlBar*> bars;
    CollectBars(&bars, nullptr);
    return bars.empty() ? nullptr : bars.front();
}

// Moves the visible panes of another group into this one, which must be empty and have a dock
// site, a dock manager and a default slider with a window. The refusals come before anything is
// changed. When nothing is hidden the other tree is taken over as it is; otherwise a copy is hung
// here and the hidden panes stay behind.
BOOL CDARABarContainerManager::MergeManager(CDARABarContainerManager& other, BOOL bOuterEdge)
{
    CDARADockManager* manager = CDARAGlobalUtils::GetDockManager(m_pDockSite);
    if (&other == this || !IsEmpty() || !other.m_pRoot || !m_pDockSite || !manager || !m_pDefaultSlider ||
        !m_pDefaultSlider->GetSafeHwnd())
        return FALSE;
    // Only what shows comes over; hidden panes stay in the other group, in
    // their places, for their return there.
    std::vector<CDARADockingControlBar*> bars;
    std::vector<CDARASlider*> sliders;
    other.CollectBars(&bars, &sliders);
    if (bars.empty())
        return FALSE;
    // With nothing hidden the tree itself comes over, with the places its
    // panes recorded in it; the other group is left with nothing to keep.
    const BOOL whole = static_cast<INT_PTR>(bars.size()) == other.m_lstBars.GetCount();
    // Whether the group moves whole was decided from the list's count just before, because this
    // call shortens that list.
    other.RemoveVisibleFromLists();
    CDARABarContainer::ReleaseAfterWalk walk;
    if (m_bOwnsTree)
        Dispose(m_pRoot);
    m_lstBars.RemoveAll();
    // The incoming tree does not become the root but hangs as the left child of a new one.
    m_pRoot = NewContainer(nullptr, nullptr, nullptr);
    m_bOwnsTree = TRUE;
    CDARABarContainer* clone = nullptr;
    if (whole) {
        clone = other.m_pRoot;
        // The other group gets a fresh empty root, so it can still take panes afterwards.
        other.m_pRoot = other.NewContainer(nullptr, nullptr, nullptr);
        other.m_bOwnsTree = TRUE;
        // Hidden sliders of nodes kept for records come with their nodes.
        while (!other.m_lstSliders.IsEmpty()) {
            // The visible sliders have left this list already, so what it still holds is hidden.
            // The search keeps a slider from being entered twice.
            CDARASlider* slider = other.m_lstSliders.RemoveHead();
            if (std::find(sliders.begin(), sliders.end(), slider) == sliders.end())
                sliders.push_back(slider);
        }
    } else {
        clone = other.m_pRoot->Clone(m_pRoot);
    }
    m_pRoot->SetChild(clone, TRUE);
    clone->SetContainerManager(this, TRUE);
    for (CDARASlider* slider : sliders) {
        if (slider->GetParent() != m_pDockSite)
            slider->SetParent(m_pDockSite);
        // The back pointer and the list entry have to change together: the slider reports to the
        // group it points at, and that group must know it.
        slider->m_pContainerManager = this;
        m_lstSliders.AddTail(slider);
    }
    const DWORD side = m_pDefaultSlider->GetCurrentAlignment();
    for (CDARADockingControlBar* bar : bars) {
        if (bar->GetParent() != m_pDockSite)
            bar->SetParent(m_pDockSite);
        m_lstBars.AddTail(bar);
        // Each pane now belongs to the edge this default slider sizes, so it takes over the
        // slider's handle and side and gets its caption back.
        bar->m_hDefaultSlider = m_pDefaultSlider->GetSafeHwnd();
        bar->SetCurrentAlignment(side);
        bar->EnableGripper(TRUE);
        manager->AddControlBar(bar, TRUE, FALSE, bOuterEdge);
    }
    // Copies of parts that held only hidden panes hold nothing here.
    m_pRoot->ReleaseEmptyContainers();
    other.m_pRoot->ReleaseEmptyContainers();
    // The empty nodes go first, so that slider visibility and the shares of the parts are worked
    // out on what remains. The other group's sliders need the same check, since its panes have
    // left.
    m_pRoot->CheckSliderVisibility();
    m_pRoot->RecomputePercentages();
    other.CheckSliderVisibility();
    return TRUE;
}

// The target must be in this group's list; a null or foreign target gives FALSE. The position
// found is passed on, so the list is not searched again.
BOOL CDARABarContainerManager::InsertBar(CDARADockingControlBar* pBar, CDARADockingControlBar* pTarget, DWORD dwSide)
{
    POSITION at = pTarget ? m_lstBars.Find(pTarget) : nullptr;
    return at ? DockBesideBar(pTarget, pBar, at, dwSide) : FALSE;
}

// Splits the target's rectangle between the target and the new pane and replaces the target's
// place in the tree with a node holding both. The position must be the target's in the list. The
// failure paths return before any pane is moved or reparented.
BOOL CDARABarContainerManager::DockBesideBar(CDARADockingControlBar* pTarget, CDARADockingControlBar* pBar,
                                             POSITION at, DWORD dwSide)
{
    BOOL targetLeft = TRUE;
    CDARABarContainer* holder = FindContainer(pTarget, targetLeft);
    if (!pBar || pBar == pTarget || !at || !holder || m_lstBars.Find(pBar) || !m_pDockSite)
        return FALSE;
    const BOOL across = (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    const BOOL first = (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) != 0;
    if (!(dwSide & CBRS_ALIGN_ANY))
        return FALSE;
    // Two readings of the side are used from here: the mirrored one for rectangles and tree parts,
    // the one asked for when ordering the list. In a right-to-left site a pane docked at the left
    // takes the node's right part but comes before the target in the list.
    const DWORD placeSide = PlacementSide(m_pDockSite, dwSide);
    const BOOL leading = (placeSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) != 0;

    CRect target, added;
    CDARABarContainer::WindowRectInParent(pTarget, target);
    // This rectangle is in screen coordinates while the target's is in its parent's; only width
    // and height are used from it, so they need not match.
    pBar->GetWindowRect(&added);
    // The pane's size is raised to its minimum and then cut to half the target. In a target 400
    // wide, a pane of 120 with a minimum of 150 gets 150, and one of 300 gets 200. The half wins
    // even over a larger minimum.
    CSize minimum;
    pBar->GetMinSize(minimum);
    // The new pane takes at most half of the target's part.
    const int size = across ? std::min<int>(target.Width() / 2, std::max<int>(added.Width(), minimum.cx))
                            : std::min<int>(target.Height() / 2, std::max<int>(added.Height(), minimum.cy));
    CRect place, strip, rest;
    SplitForNewBar(target, size, placeSide, place, strip, rest);
    // Made before the windows move, so that a failure leaves the layout untouched. Panes side by
    // side need a vertical slider, panes above each other a horizontal one.
    CDARASlider* slider = CreateSlider(strip, across ? DARA_SS_VERT : DARA_SS_HORZ, -1);
    if (!slider)
        return FALSE;
    if (pBar->GetParent() != m_pDockSite)
        pBar->SetParent(m_pDockSite);
    MoveTo(pBar, place);
    MoveTo(pTarget, rest);
    // The leading pane, on the left or at the top, is the node's left part; layout relies on this
    // order.
    CDARABarContainer* node = NewContainer(leading ? pBar : pTarget, leading ? pTarget : pBar, slider);
    // The flag is TRUE when the target, which is already in the tree, is the left part of the new
    // node.
    m_pRoot->AddSubContainer(node, !leading);
    if (first)
        m_lstBars.InsertBefore(at, pBar);
    else
        m_lstBars.InsertAfter(at, pBar);
    node->CheckSliderVisibility();
    return TRUE;
}

// Cuts a rectangle into the new pane's place, the slider's strip and the rest. Docking at the
// right of 0 to 400 with an extent of 100 and a thickness of 4 gives a place from 300 to 400, a
// strip from 296 to 300 and a rest from 0 to 296. The extent is not clamped: callers must leave
// room for the strip. Returns TRUE for the left or top side.
BOOL CDARABarContainerManager::SplitForNewBar(const CRect& target, int nExtent, DWORD dwSide, CRect& place,
                                              CRect& strip, CRect& rest, int nThickness)
{
    const BOOL across = (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    const BOOL first = (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) != 0;
    // A thickness of 0 is taken as given; a negative one means the sliders' default.
    const int thickness = nThickness >= 0 ? nThickness : CDARASlider::s_nDefaultThickness;
    // All three begin as the whole target, so each branch sets only the edges along the split and
    // the other direction stays full.
    place = strip = rest = target;
    if (across && !first) {
        place.left = target.right - nExtent;
        strip.right = place.left;
        strip.left = strip.right - thickness;
        rest.right = strip.left;
    } else if (across) {
        place.right = target.left + nExtent;
        strip.left = place.right;
        strip.right = strip.left + thickness;
        rest.left = strip.right;
    } else if (!first) {
        place.top = target.bottom - nExtent;
        strip.bottom = place.top;
        strip.top = strip.bottom - thickness;
        rest.bottom = strip.top;
    } else {
        place.bottom = target.top + nExtent;
        strip.top = place.bottom;
        strip.bottom = strip.top + thickness;
        rest.top = strip.bottom;
    }
    return first;
}

// Docks a whole group beside one pane of this group. Without a copy all its panes come, hidden
// ones too. With a copy only visible panes come: in the original tree when nothing is hidden, else
// in a clone. Windows are reparented before the docking, which measures them, and if the docking
// fails the windows, back pointers and trees are handed back.
BOOL CDARABarContainerManager::MergeManagerBeside(CDARADockingControlBar* pBar, DWORD dwSide,
                                                  CDARABarContainerManager& other, BOOL bCloneTree)
{
    // The pane must be both listed and in the tree: the list position orders the incoming panes,
    // and the tree gives the place to split.
    POSITION at = pBar ? m_lstBars.Find(pBar) : nullptr;
    BOOL barLeft = TRUE;
    CDARABarContainer* holder = FindContainer(pBar, barLeft);
    if (!at || !holder || !other.m_pRoot || other.m_pRoot->IsEmpty() || &other == this || !m_pDockSite ||
        !(dwSide & CBRS_ALIGN_ANY))
        return FALSE;
    const BOOL first = (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) != 0;

    // What comes over: with a copy of the tree, what shows; else the whole
    // group, hidden panes too, as its tree carries them.
    std::vector<CDARADockingControlBar*> bars;
    std::vector<CDARASlider*> sliders;
    if (bCloneTree) {
        other.CollectBars(&bars, &sliders);
    } else {
        for (POSITION pos = other.m_lstBars.GetHeadPosition(); pos;)
            bars.push_back(other.m_lstBars.GetNext(pos));
        for (POSITION pos = other.m_lstSliders.GetHeadPosition(); pos;)
            sliders.push_back(other.m_lstSliders.GetNext(pos));
    }
    if (bars.empty())
        return FALSE;

    CDARABarContainer::ReleaseAfterWalk walk;
    CDARABarContainer* theirs = other.m_pRoot;
    // With nothing hidden the tree itself comes over, with the places its
    // panes recorded in it, and the other group is left with nothing.
    const BOOL whole = bCloneTree && static_cast<INT_PTR>(bars.size()) == other.m_lstBars.GetCount();
    // The other group's lists are left alone here; the loops at the end take out each entry as it
    // joins this group.
    if (whole) {
        for (POSITION pos = other.m_lstSliders.GetHeadPosition(); pos;) {
            CDARASlider* slider = other.m_lstSliders.GetNext(pos);
            if (std::find(sliders.begin(), sliders.end(), slider) == sliders.end())
                sliders.push_back(slider);
        }
        // The other group needs a root of its own while its tree is away; a failed docking deletes
        // this one and puts the old tree back.
        other.m_pRoot = other.NewContainer(nullptr, nullptr, nullptr);
        theirs->SetContainerManager(this, TRUE);
    } else if (bCloneTree) {
        // Visible panes and the sliders between them move to the copy;
        // hidden ones stay in the other tree, where they come back.
        theirs = other.m_pRoot->Clone(nullptr);
        theirs->SetContainerManager(this, TRUE);
        // The moved panes and sliders leave the other lists already here, so the failure path for
        // a copy has to add them again.
        other.RemoveVisibleFromLists();
    }
    // Whether theirs is no longer the other group's root.
    const BOOL taken = bCloneTree;
    // Their tree, or the one part its root holds, hangs beside the bar; a
    // lone pane comes in a node of its own for the docking, then takes the
    // part itself.
    CDARABarContainer* part = theirs;
    // At most one of the two is used: a pane standing alone in the root, or the subtree filling
    // one part of it. When both parts are filled the whole tree is hung.
    CDARADockingControlBar* lone = nullptr;
    if (!theirs->GetRightBar() && !theirs->GetRightChild()) {
        lone = theirs->GetLeftBar();
        part = theirs->GetLeftChild();
    } else if (!theirs->GetLeftBar() && !theirs->GetLeftChild()) {
        lone = theirs->GetRightBar();
        part = theirs->GetRightChild();
    }
    // The wrapper owns the temporary node on every way out of this method, so it has to be
    // unlinked from the tree before the return.
    std::unique_ptr<CDARABarContainer> wrap(lone ? NewContainer(lone, nullptr, nullptr) : nullptr);
    CDARABarContainer* hung = lone ? wrap.get() : part;

    // The windows come into this dock site where they stand relative to
    // it, so that the tree is measured as it was laid out.
    std::vector<std::pair<CWnd*, CWnd*>> moved;
    auto reparent = [&](CWnd* wnd) {
        if (!wnd->GetSafeHwnd() || wnd->GetParent() == m_pDockSite)
            return;
        // Remembers the former parent of each window that really changes, so a failed docking can
        // undo exactly those moves.
        moved.emplace_back(wnd, wnd->GetParent());
        wnd->SetParent(m_pDockSite);
    };
    for (CDARADockingControlBar* bar : bars)
        reparent(bar);
    for (CDARASlider* slider : sliders)
        reparent(slider);
    // The sliders must already answer to this group while the docking below works with the tree;
    // the failure path points them back.
    for (CDARASlider* slider : sliders)
        slider->m_pContainerManager = this;
    if (hung)
        hung->SetContainerManager(this, TRUE);

    if (!hung || !DockContainerBesideBar(pBar, hung, dwSide)) {
        // Back where they came from, nothing lost.
        for (const auto& entry : moved)
            entry.first->SetParent(entry.second);
        // Undoes the change of back pointers made before the docking.
        for (CDARASlider* slider : sliders)
            slider->m_pContainerManager = &other;
        if (whole) {
            // The temporary node goes before the tree returns to its group, so it no longer names
            // a pane that the tree holds as well.
            wrap.reset();
            theirs->SetContainerManager(&other, TRUE);
            delete other.m_pRoot;
            other.m_pRoot = theirs;
        } else if (bCloneTree) {
            wrap.reset();
            // The copy goes back into the other tree beside what stayed.
            theirs->SetContainerManager(&other, TRUE);
            // The clone and the remaining tree become the two parts of a new root, without a
            // slider, so that visible and hidden panes are in one tree again.
            CDARABarContainer* root = other.NewContainer(nullptr, nullptr, nullptr);
            root->SetChild(theirs, TRUE);
            root->SetChild(other.m_pRoot, FALSE);
            other.m_pRoot = root;
            // These panes and the sliders after them were taken out by RemoveVisibleFromLists;
            // they return at the tail.
            for (CDARADockingControlBar* bar : bars)
                other.m_lstBars.AddTail(bar);
            for (CDARASlider* slider : sliders)
                other.m_lstSliders.AddTail(slider);
        } else if (hung) {
            hung->SetContainerManager(&other, TRUE);
        }
        return FALSE;
    }
    if (lone) {
        // The part the group was hung into, as DockContainerBesideBar placed it.
        const BOOL leading = (PlacementSide(m_pDockSite, dwSide) & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) != 0;
        // After the docking, the node that holds the bar also holds what was hung, in the part on
        // the docking side.
        BOOL left = TRUE;
        CDARABarContainer* node = FindContainer(pBar, left);
        // The temporary node is unlinked first and the pane then takes its part directly;
        // otherwise the tree would keep a link to a node that is deleted on return.
        node->SetChild(nullptr, leading);
        node->SetBar(lone, leading);
    }
    if (part != theirs || lone) {
        // Only its part came over: the node that held it stays behind
        // empty, or goes when it was a copy.
        theirs->SetBars(nullptr, nullptr);
        // The parts now hang in this group's tree, so the old root must not name them too; below
        // it may be deleted or orphaned.
        theirs->SetChild(nullptr, TRUE);
        theirs->SetChild(nullptr, FALSE);
        if (taken) {
            // A copy keeps no slider without both its parts.
            if (CDARASlider* stray = theirs->GetSlider()) {
                // The slider is taken from the node, from the sliders about to join and from its
                // group before its window is destroyed, so no list keeps a pointer to it.
                theirs->SetSlider(nullptr);
                sliders.erase(std::remove(sliders.begin(), sliders.end(), stray), sliders.end());
                stray->m_pContainerManager = nullptr;
                stray->DestroyWindow();
            }
            // A node a pane's record still holds lives on, empty, until
            // released.
            if (theirs->GetRefCount() > 0)
                theirs->Orphan();
            else
                delete theirs;
        }
    } else if (!bCloneTree) {
        // Their tree is this group's now.
        other.m_bOwnsTree = FALSE;
        // The other group is left without a tree, which its methods allow for; giving up ownership
        // keeps its destructor away from nodes that live here.
        other.m_pRoot = nullptr;
    }

    // The panes join the list before or after the bar, in their order; the
    // sliders join this group.
    POSITION insertAt = at;
    // With a list X B Y and incoming P Q beside B, the leading sides give X P Q B Y, since each
    // goes right before B. The others give X B P Q Y, since the insertion point moves on with each
    // pane.
    for (CDARADockingControlBar* bar : bars) {
        if (POSITION theirsAt = other.m_lstBars.Find(bar))
            other.m_lstBars.RemoveAt(theirsAt);
        insertAt = first ? m_lstBars.InsertBefore(at, bar) : m_lstBars.InsertAfter(insertAt, bar);
    }
    // For a copied tree the visible sliders have already left the other list, so the search may
    // find nothing there.
    for (CDARASlider* slider : sliders) {
        if (POSITION theirsAt = other.m_lstSliders.Find(slider))
            other.m_lstSliders.RemoveAt(theirsAt);
        if (!m_lstSliders.Find(slider))
            m_lstSliders.AddTail(slider);
    }
    // Goes over the whole group and not just the newcomers: a pane that stood alone before may now
    // need its caption too.
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;) {
        CDARADockingControlBar* bar = m_lstBars.GetNext(pos);
        if (!bar->GetSafeHwnd())
            continue;
        bar->EnableGripper(TRUE);
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
    // Copies of parts that held only hidden panes hold nothing here; parts
    // whose panes all left hold nothing there.
    m_pRoot->ReleaseEmptyContainers();
    // Runs after the empty nodes are released, so that visibility and shares are worked out on the
    // final tree.
    m_pRoot->CheckSliderVisibility();
    m_pRoot->RecomputePercentages();
    if (other.m_pRoot) {
        other.m_pRoot->ReleaseEmptyContainers();
        other.CheckSliderVisibility();
    }
    return TRUE;
}

// Takes a pane out of the list and the tree. A pane that is in the list but not in the tree still
// leaves the list, though the result is FALSE.
BOOL CDARABarContainerManager::RemoveBar(CDARADockingControlBar* pBar)
{
    BOOL left = TRUE;
    CDARABarContainer* holder = FindContainer(pBar, left);
    POSITION at = pBar ? m_lstBars.Find(pBar) : nullptr;
    if (at) {
        // The group's order, by window, for the bar's return.
        CList<DWORD_PTR, DWORD_PTR> order;
        for (POSITION pos = m_lstBars.GetHeadPosition(); pos;)
            order.AddTail(reinterpret_cast<DWORD_PTR>(m_lstBars.GetNext(pos)->GetSafeHwnd()));
        // Recorded while the pane is still listed, because InsertInRecordedOrder looks for the
        // pane's own handle to know where its predecessors end.
        pBar->m_recentDockInfo.SetRecentSiblings(!IsMiniFrameSite(), order);
        m_lstBars.RemoveAt(at);
    }
    if (!holder)
        return FALSE;
    // Released nodes go once the detach has left the tree.
    CDARABarContainer::ReleaseAfterWalk walk;
    // Fetched before the detach, after which the node may no longer lead to it.
    CDARASlider* slider = holder->GetSlider();
    holder->DetachBar(pBar, left ? 0 : 1);
    CheckSliderVisibility();
    // The split has lost one of its parts, so its slider has nothing to separate. The list is
    // searched by pointer before the slider is touched, in case the detach has already dropped it.
    if (slider && m_lstSliders.Find(slider) && slider->GetSafeHwnd())
        slider->ShowWindow(SW_HIDE);
    return TRUE;
}

// Tells a floating group from a docked one, which decides which of a pane's two recorded orders is
// used. A null site counts as docked.
BOOL CDARABarContainerManager::IsMiniFrameSite() const
{
    return m_pDockSite && m_pDockSite->IsKindOf(RUNTIME_CLASS(CDARAMiniFrameWnd));
}

// Gives the new pane the old one's rectangle, tree part and list position, so the rest of the
// layout does not move. The old pane's window is neither hidden nor reparented here.
BOOL CDARABarContainerManager::ReplaceBar(CDARADockingControlBar* pBarOld, CDARADockingControlBar* pBarNew)
{
    BOOL left = TRUE;
    CDARABarContainer* holder = FindContainer(pBarOld, left);
    POSITION at = pBarOld ? m_lstBars.Find(pBarOld) : nullptr;
    if (!pBarNew)
        return FALSE;
    // Without the old bar in the group the new one joins its list.
    if (!at || !holder) {
        AppendBar(pBarNew);
        return TRUE;
    }
    // The window is placed when both panes have one; the tree and list are updated either way.
    CRect place;
    if (pBarOld->GetSafeHwnd() && pBarNew->GetSafeHwnd()) {
        CDARABarContainer::WindowRectInParent(pBarOld, place);
        if (pBarNew->GetParent() != m_pDockSite && m_pDockSite)
            pBarNew->SetParent(m_pDockSite);
        MoveTo(pBarNew, place);
    }
    holder->SetBar(pBarNew, left);
    m_lstBars.SetAt(at, pBarNew);
    return TRUE;
}

// The deferral handle is passed by reference because DeferWindowPos may return a different handle,
// which the caller must use from then on.
void CDARABarContainerManager::LayOutIn(const CRect& rect, HDWP& hdwp)
{
    if (m_pRoot)
        m_pRoot->LayOutIn(rect, hdwp);
}

// Gives how far a slider may move, as offsets from where it stands: nLower is at most 0 and nUpper
// at least 0. For a vertical slider at 200 to 204 in bounds 0 to 500, with minimum widths of 100
// and 80, they are -100 and 215. On FALSE both are 0 and the step is -1, unless the default
// slider's own method has set them.
BOOL CDARABarContainerManager::SliderLimits(CDARASlider* pSlider, int& nLower, int& nUpper, int& nStep) const
{
    nLower = nUpper = 0;
    nStep = -1;
    // The default slider sizes the group as a whole and is not between two nodes, so its limits do
    // not come from a tree lookup.
    if (pSlider && pSlider == m_pDefaultSlider)
        return DefaultSliderLimits(nLower, nUpper, nStep);
    CDARABarContainer* node = m_pRoot && pSlider ? m_pRoot->FindSubContainer(pSlider, CDARABarContainer::FIND_SLIDER) : nullptr;
    if (!node || !pSlider->GetSafeHwnd())
        return FALSE;
    CRect bounds, slider;
    node->BoundingRect(bounds);
    pSlider->GetWindowRect(&slider);
    // The node's rectangle is in the parent's client coordinates and the slider's in screen
    // coordinates; both must be in screen coordinates before they are subtracted.
    if (CWnd* parent = pSlider->GetParent())
        parent->ClientToScreen(&bounds);
    CSize left, right;
    node->MinimumSizeLeft(left);
    node->MinimumSizeRight(right);
    if (pSlider->IsHorizontal()) {
        nLower = left.cy + (bounds.top - slider.top) + 1;
        nUpper = bounds.bottom - right.cy - slider.bottom - 1;
    } else {
        nLower = left.cx + (bounds.left - slider.left);
        nUpper = bounds.right - right.cx - slider.right - 1;
    }
    // Parts already at their minimum leave no room that way.
    nLower = std::min(nLower, 0);
    nUpper = std::max(nUpper, 0);
    nStep = node->ResizeStep();
    return TRUE;
}

// One pane that can float is enough; an empty group gives FALSE.
BOOL CDARABarContainerManager::HasFloatingStyleBar() const
{
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;)
        if (m_lstBars.GetNext(pos)->CanFloat())
            return TRUE;
    return FALSE;
}

BOOL CDARABarContainerManager::IsOuterEdgeAnchor() const
{
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;)
        if (m_lstBars.GetNext(pos)->IsOuterEdgeOrdered())
            return TRUE;
    return FALSE;
}

// An empty group gives TRUE, since no pane objects.
BOOL CDARABarContainerManager::AllBarsAreDockingBars() const
{
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;)
        if (!m_lstBars.GetNext(pos)->CanBeAttached())
            return FALSE;
    return TRUE;
}

// Reaches each listed pane, hidden ones too. The caller has to call again with the opposite value
// to end the state.
void CDARABarContainerManager::AssignResizingFlag(BOOL bValue)
{
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;)
        m_lstBars.GetNext(pos)->SetKeepAutoHideVisible(bValue);
}

// Gives the part of the group's rectangle not covered by panes or sliders. With a group of 300 by
// 200 whose windows cover the upper 150, the strip from 150 to 200 is left. The covered area is
// one bounding rectangle, so gaps between windows count as covered.
void CDARABarContainerManager::FreeArea(CRect& rect) const
{
    GroupRect(rect);
    CRect covered;
    auto add = [&covered](CWnd* wnd) {
        if (!wnd->GetSafeHwnd())
            return;
        CRect part;
        CDARABarContainer::WindowRectInParent(wnd, part);
        // UnionRect ignores an empty rectangle, so the first window simply becomes the covered
        // area.
        covered.UnionRect(&covered, &part);
    };
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;)
        add(m_lstBars.GetNext(pos));
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos;)
        add(m_lstSliders.GetNext(pos));
    CRect free;
    // SubtractRect cuts only when the covered area spans the group fully in one direction;
    // otherwise the rectangle stays whole. It returns FALSE for an empty result, which means
    // either full cover or an empty start, and the other branch tells the two apart.
    if (free.SubtractRect(&rect, &covered))
        rect = free;
    else if (!covered.IsRectEmpty() && !rect.IsRectEmpty())
        rect.SetRectEmpty();
}

// Neither argument is needed, since slider visibility is worked out again for the whole tree. The
// result says whether the group still shows any pane.
BOOL CDARABarContainerManager::OnBarShown(CDARADockingControlBar* /*pBar*/, BOOL /*bShow*/)
{
    CheckSliderVisibility();
    return IsRootVisible();
}

// Has the node write the pane's place into the pane's own record, which AddBar later reads to
// bring it back. A pane outside the tree is ignored.
void CDARABarContainerManager::OnBarReleased(CDARADockingControlBar* pBar)
{
    BOOL left = TRUE;
    if (CDARABarContainer* holder = FindContainer(pBar, left))
        holder->RecordIntoBar(pBar);
}

void CDARABarContainerManager::UpdateDefaultSlider()
{
    if (m_pDefaultSlider && m_pDefaultSlider->GetSafeHwnd())
        m_pDefaultSlider->UpdateVisibilityAfterLoad();
}

// Uses the same visibility test as CollectBars, so the entries that leave are the ones that method
// collected, provided nothing is shown or hidden in between.
void CDARABarContainerManager::RemoveVisibleFromLists()
{
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;) {
        // The position is saved before GetNext moves on; removing that entry leaves the walk's
        // next position valid.
        const POSITION at = pos;
        CDARADockingControlBar* bar = m_lstBars.GetNext(pos);
        if (bar->GetSafeHwnd() && (bar->GetStyle() & WS_VISIBLE))
            m_lstBars.RemoveAt(at);
    }
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CDARASlider* slider = m_lstSliders.GetNext(pos);
        if (slider->GetSafeHwnd() && (slider->GetStyle() & WS_VISIBLE))
            m_lstSliders.RemoveAt(at);
    }
}

int CDARABarContainerManager::TotalUseCount() const
{
    return m_pRoot ? m_pRoot->TotalUseCount() : 0;
}

// Moves a split and returns the offset the node reports as applied. The default slider resizes the
// whole group instead and gives 0, as does a slider that is not in the tree.
int CDARABarContainerManager::ApplySliderMove(CDARASlider* pSlider, int nOffset)
{
    if (pSlider && pSlider == m_pDefaultSlider) {
        ResizeGroup(nOffset);
        return 0;
    }
    CDARABarContainer* node = m_pRoot && pSlider ? m_pRoot->FindSubContainer(pSlider, CDARABarContainer::FIND_SLIDER) : nullptr;
    if (!node)
        return 0;
    // The 50 is a starting size, not a limit: the deferral structure grows when more windows are
    // added. The handle may turn null on the way, and it must not be ended then.
    HDWP hdwp = ::BeginDeferWindowPos(50);
    const int applied = node->MoveSplit(nOffset, hdwp);
    if (hdwp)
        ::EndDeferWindowPos(hdwp);
    return applied;
}

void CDARABarContainerManager::CheckSliderVisibility()
{
    if (m_pRoot)
        m_pRoot->CheckSliderVisibility();
}

// Makes a slider window and enters it in this group's list; hanging it in a node is left to the
// caller. Null without a dock site or when the window cannot be made.
CDARASlider* CDARABarContainerManager::CreateSlider(const CRect& rect, DWORD dwStyle, int nID)
{
    if (!m_pDockSite)
        return nullptr;
    // With the next id at 5, a request of -1 gets 5 and moves the counter to 6; a given id of 9
    // moves it to 10. A given id already used in this group is replaced by the next free number.
    int id = nID;
    if (id == -1)
        id = s_nNextSliderID++;
    else if (id >= s_nNextSliderID)
        s_nNextSliderID = id + 1;
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos;)
        if (m_lstSliders.GetNext(pos)->m_nSliderID == id)
            id = s_nNextSliderID++;
    CDARASlider* slider = CDARASlider::NewSlider(FALSE, m_pDockSite);
    if (!slider->Create(dwStyle, rect, m_pDockSite, static_cast<UINT>(id))) {
        delete slider;
        return nullptr;
    }
    slider->ShowWindow(SW_SHOWNOACTIVATE);
    slider->m_pContainerManager = this;
    m_lstSliders.AddTail(slider);
    return slider;
}

// Removes the slider from the list and from its node. The window and the back pointer are left to
// the caller, as Dispose shows.
void CDARABarContainerManager::DropSlider(CDARASlider* pSlider)
{
    if (POSITION at = pSlider ? m_lstSliders.Find(pSlider) : nullptr)
        m_lstSliders.RemoveAt(at);
    if (CDARABarContainer* node = m_pRoot ? m_pRoot->FindSubContainer(pSlider, CDARABarContainer::FIND_SLIDER) : nullptr)
        node->SetSlider(nullptr);
}

// Finds the pane a dragged one would dock to; the point is in screen coordinates. The first pass
// looks inside the panes and the second, skipped for bExactBar, just outside them. For a pane from
// 100 to 300 with a sensitivity of 10, 105 hits in the first pass, 95 in the second, and 150 is
// too deep inside to hit.
CDARADockingControlBar* CDARABarContainerManager::BarAtPoint(CPoint point, int nSensitivity, BOOL bExactBar,
                                                             BOOL& bTabArea, BOOL& bCaption) const
{
    bTabArea = bCaption = FALSE;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;) {
        CDARADockingControlBar* bar = m_lstBars.GetNext(pos);
        if (!bar->GetSafeHwnd() || !bar->IsWindowVisible())
            continue;
        CRect tabs, bottom;
        bar->GetResizeRects(tabs, bottom);
        // The tab area is tested before the caption and the edges, so a point in it sets bTabArea
        // alone.
        if (tabs.PtInRect(point)) {
            bTabArea = TRUE;
            return bar;
        }
        if (bar->HitTest(point, TRUE) == HTCAPTION) {
            bCaption = TRUE;
            return bar;
        }
        CRect window;
        bar->GetWindowRect(&window);
        // Caption and bottom strip are cut off, so the edge band below is measured from the pane's
        // content.
        window.top += bar->GetCaptionHeight();
        window.bottom -= bottom.Height();
        if (!window.PtInRect(point))
            continue;
        // While the bar's frame shows its smart-docking markers they say
        // where a pane goes, so the bar answers anywhere inside it; its
        // centre marker asks for a tab.
        CDARADockManager* frameManager = bar->GetDockManager();
        if (CDARASmartDockingManager* sd = frameManager ? frameManager->GetActiveSmartDocking() : nullptr) {
            // A marker outside the centre group leaves bCaption FALSE, but the pane is still
            // returned.
            const int marker = sd->GetHighlightedMarker();
            if (marker >= sdCLEFT && marker <= sdCMIDDLE)
                bCaption = marker == sdCMIDDLE;
            return bar;
        }
        CRect inner = window;
        inner.DeflateRect(nSensitivity, nSensitivity);
        // A sensitivity of 0 accepts any point in the content; otherwise just the band along the
        // edges counts, and a point deeper inside passes on to the next pane.
        if (nSensitivity == 0 || !inner.PtInRect(point))
            return bar;
    }
    if (bExactBar)
        return nullptr;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;) {
        CDARADockingControlBar* bar = m_lstBars.GetNext(pos);
        if (!bar->GetSafeHwnd() || !bar->IsWindowVisible())
            continue;
        // The whole window is used here, caption included. Where the widened rectangles of two
        // neighbours overlap, the one earlier in the list wins.
        CRect window;
        bar->GetWindowRect(&window);
        window.InflateRect(nSensitivity, nSensitivity);
        if (window.PtInRect(point))
            return bar;
    }
    return nullptr;
}

// Looks for the pane among the left parts first, then the right ones. bLeft is FALSE both for a
// right part and for a pane not found, and is untouched without a tree, so callers must test the
// returned node first.
CDARABarContainer* CDARABarContainerManager::FindContainer(const CDARADockingControlBar* pBar, BOOL& bLeft) const
{
    if (!m_pRoot)
        return nullptr;
    CDARABarContainer* holder = m_pRoot->FindSubContainer(pBar, CDARABarContainer::FIND_LEFT_BAR);
    bLeft = holder != nullptr;
    return holder ? holder : m_pRoot->FindSubContainer(pBar, CDARABarContainer::FIND_RIGHT_BAR);
}

BOOL CDARABarContainerManager::Contains(const CDARABarContainer* pContainer) const
{
    return m_pRoot && m_pRoot->FindSubContainer(pContainer, CDARABarContainer::FIND_CONTAINER);
}

BOOL CDARABarContainerManager::IsRootVisible() const
{
    return m_pRoot && m_pRoot->HasVisibleBar();
}

// In the client coordinates of the panes' parent; empty when there is no tree.
void CDARABarContainerManager::GroupRect(CRect& rect) const
{
    rect.SetRectEmpty();
    if (m_pRoot)
        m_pRoot->BoundingRect(rect);
}

void CDARABarContainerManager::MinimumSize(CSize& size) const
{
    size = CSize(0, 0);
    if (m_pRoot)
        m_pRoot->MinimumSize(size);
}

// Searches the tree, not the list. A tab's recorded id also matches, in which case the tab group
// holding it is returned.
CDARADockingControlBar* CDARABarContainerManager::FindBarWithId(int nId) const
{
    return m_pRoot ? m_pRoot->FindBarWithId(nId) : nullptr;
}

int CDARABarContainerManager::NodeCount() const
{
    return m_pRoot ? m_pRoot->NodeCount() : 0;
}

// Adds the other group's visible panes as tabs to one pane of this group; hidden ones stay where
// they are. TRUE means the target was accepted, even when there was nothing to join.
BOOL CDARABarContainerManager::MergeManagerAsTabs(CDARADockingControlBar* pBar, CDARABarContainerManager& other)
{
    BOOL left = TRUE;
    if (&other == this || !pBar || !m_lstBars.Find(pBar) || !FindContainer(pBar, left))
        return FALSE;
    // Taken first: each attached pane leaves the other group's list.
    std::vector<CDARADockingControlBar*> joining;
    for (POSITION pos = other.m_lstBars.GetHeadPosition(); pos;) {
        CDARADockingControlBar* bar = other.m_lstBars.GetNext(pos);
        if (bar->GetSafeHwnd() && (bar->GetStyle() & WS_VISIBLE))
            joining.push_back(bar);
    }
    CDARADockingControlBar* target = pBar;
    for (CDARADockingControlBar* bar : joining) {
        // The first pane to join turns the target into a tab group, which
        // then takes the others.
        CDARADockingControlBar* group = nullptr;
        // The target changes as the loop runs: it becomes the group handed back, or failing that
        // the tab group the old target now sits in. Attaching to the original pane each time would
        // miss the new group.
        bar->AttachToTabWnd(target, DM_MOUSE, TRUE, &group);
        if (group)
            target = group;
        else if (CDARABaseTabbedBar* tabbed = target->GetParentTabbedBar())
            target = tabbed;
    }
    return TRUE;
}

void CDARABarContainerManager::ShowCaptions(BOOL bShow)
{
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;) {
        CDARADockingControlBar* bar = m_lstBars.GetNext(pos);
        if (bar->GetSafeHwnd())
            bar->EnableGripper(bShow);
    }
}

// Hides the windows but keeps the lists and the tree, so the layout is still there when the panes
// are shown again.
void CDARABarContainerManager::HideAll()
{
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;) {
        CDARADockingControlBar* bar = m_lstBars.GetNext(pos);
        if (bar->GetSafeHwnd())
            bar->ShowWindow(SW_HIDE);
    }
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos;) {
        CDARASlider* slider = m_lstSliders.GetNext(pos);
        if (slider->GetSafeHwnd())
            slider->ShowWindow(SW_HIDE);
    }
}

// A pane is alive when its window exists and it has a control id other than -1, or is a tab group
// with at least one tab. Tab groups are made with id -1, so their tabs have to be counted. A dead
// pane leaves the list, but its tree part is the caller's to clear.
BOOL CDARABarContainerManager::KeepIfAlive(CDARADockingControlBar* pBar)
{
    if (!pBar)
        return FALSE;
    // IsWindow is asked because a stored handle can outlast its window.
    if (::IsWindow(pBar->GetSafeHwnd())) {
        if (pBar->GetDlgCtrlID() != -1)
            return TRUE;
        auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, pBar);
        if (tabbed && tabbed->TabCount() > 0)
            return TRUE;
    }
    if (POSITION at = m_lstBars.Find(pBar))
        m_lstBars.RemoveAt(at);
    return FALSE;
}

// Clears dead panes out of the tree and the list, by the same rule as KeepIfAlive. They are
// gathered first, since removing them while walking the list would disturb the walk.
void CDARABarContainerManager::ValidateBars()
{
    std::vector<CDARADockingControlBar*> dead;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;) {
        CDARADockingControlBar* bar = m_lstBars.GetNext(pos);
        if (!::IsWindow(bar->GetSafeHwnd()) ||
            (bar->GetDlgCtrlID() == -1 && !(DYNAMIC_DOWNCAST(CDARABaseTabbedBar, bar) &&
                                            static_cast<CDARABaseTabbedBar*>(bar)->TabCount() > 0)))
            dead.push_back(bar);
    }
    CDARABarContainer::ReleaseAfterWalk walk;
    for (CDARADockingControlBar* bar : dead) {
        BOOL left = TRUE;
        // The node gives up the pane first, then KeepIfAlive drops the list entry, so neither
        // keeps a pointer to it.
        if (CDARABarContainer* holder = FindContainer(bar, left))
            holder->RemoveBar(bar);
        KeepIfAlive(bar);
    }
    if (!dead.empty())
        CheckSliderVisibility();
}

// ---- archive ----

void CDARABarContainerManager::AdoptSlider(CDARASlider* pSlider)
{
    if (!pSlider)
        return;
    // Called for sliders the tree reads from an archive, which were not made by CreateSlider and
    // so are not listed yet.
    pSlider->m_pContainerManager = this;
    if (!m_lstSliders.Find(pSlider))
        m_lstSliders.AddTail(pSlider);
}

// Writes the tree, then a count, then one entry for each pane that can be named. LoadArchive and
// ReadArchive read in this order, so a change here must be made in both of them.
void CDARABarContainerManager::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        LoadArchive(ar);
        return;
    }
    // Empty nodes are released before writing, so they do not reach the archive. Without a tree
    // five zeros stand for an empty root: its two part ids, its slider id and the two flags for
    // its children.
    if (m_pRoot) {
        {
            CDARABarContainer::ReleaseAfterWalk walk;
            m_pRoot->ReleaseEmptyContainers();
        }
        m_pRoot->WriteArchive(ar);
    } else
        ar << 0 << 0 << 0 << 0 << 0;  // a root with no parts
    // An id of -1 marks a tab group, and firstTab is written for that case alone.
    struct Entry {
        int id;
        int firstTab;
    };
    std::vector<Entry> entries;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;) {
        CDARADockingControlBar* bar = m_lstBars.GetNext(pos);
        // A tab group is named by its first tab, as the tree keeps it with
        // its tabs; one without tabs by its id when it has one.
        auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, bar);
        // The dock manager is asked for the first tab, so that the name given here is one the
        // tree's own tab ids contain.
        CDARADockManager* manager = tabbed ? CDARAGlobalUtils::GetDockManager(tabbed->GetDockSite()) : nullptr;
        CWnd* first = tabbed && manager ? manager->FirstSavedTabOf(tabbed) : nullptr;
        if (first)
            entries.push_back({-1, first->GetDlgCtrlID()});
        else if (!tabbed && bar->GetDlgCtrlID() != -1)
            entries.push_back({bar->GetDlgCtrlID(), 0});
    }
    // Counts the entries gathered and not the panes in the list, since a pane that cannot be named
    // has no entry.
    ar << static_cast<int>(entries.size());
    for (const Entry& entry : entries) {
        ar << entry.id;
        if (entry.id == -1)
            ar << entry.firstTab;
    }
}

// Reads a saved layout into this live group, which must be empty. The dock manager and the state
// of the tree are checked before the first byte is read. An entry whose pane or tab group cannot
// be found is skipped rather than treated as an error.
void CDARABarContainerManager::LoadArchive(CArchive& ar)
{
    // Panes are bound through the frame's dock manager: a side's group
    // lives in the frame, a floating group's frame is owned by it.
    CWnd* site = m_pDefaultSlider ? m_pDefaultSlider->GetParent() : m_pDockSite;
    CDARADockManager* manager = site ? CDARAGlobalUtils::GetDockManager(site) : nullptr;
    // DYNAMIC_DOWNCAST gives null for a null site as well as for a site that is not a floating
    // frame.
    auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, site);
    if (!manager && mini && mini->GetOwnerFrameHandle())
        manager = CDARAGlobalUtils::GetDockManager(CWnd::FromHandle(mini->GetOwnerFrameHandle()));
    if (!manager || !IsEmpty())
        AfxThrowArchiveException(CArchiveException::genericException);
    if (m_pRoot) {
        CDARABarContainer::ReleaseAfterWalk walk;
        m_pRoot->ReleaseEmptyContainers();
    }
    // The root has to be one bare node, because CDARABarContainer::Serialize refuses to read into
    // a node that has parts or a slider.
    if (m_pRoot && (m_pRoot->NodeCount() > 1 || !m_pRoot->IsEmpty() || m_pRoot->GetSlider()))
        AfxThrowArchiveException(CArchiveException::genericException);
    if (!m_pRoot) {
        m_pRoot = NewContainer(nullptr, nullptr, nullptr);
        m_bOwnsTree = TRUE;
    }
    // The whole tree comes first: the entries after it name panes whose parts must already exist.
    m_pRoot->Serialize(ar);
    int count = 0;
    ar >> count;
    // The count comes from the archive, so it is bounded before it drives the loop.
    if (count < 0 || count > CDARADockManager::s_nMaxSavedItems)
        AfxThrowArchiveException(CArchiveException::genericException);
    for (int i = 0; i < count; ++i) {
        int id = 0;
        ar >> id;
        if (id == -1) {
            // A tab group, named by its first tab.
            int first = 0;
            // Read before the lookup, so that the archive stays in step even when no tab group
            // matches.
            ar >> first;
            if (CDARADockingControlBar* tabbed = m_pRoot->FindBarByTabId(first)) {
                AppendBar(tabbed);
                BOOL left = TRUE;
                CDARABarContainer* holder = FindContainer(tabbed, left);
                // A side's tab group takes its tabs now; a floating
                // group's take theirs as its frame sets its state.
                const std::vector<int>* tabs = holder ? holder->TabIdsOf(tabbed) : nullptr;
                if (tabs && m_pDefaultSlider)
                    manager->GatherLoadedTabGroup(*this, tabbed, *tabs);
            }
            continue;
        }
        CDARADockingControlBar* pane = manager->FindPaneWithId(static_cast<UINT>(id));
        // An id named twice, or one without a live pane, is passed over.
        if (!pane || m_lstBars.Find(pane))
            continue;
        manager->TakeIntoLoadedGroup(*this, pane);
        // A pane is listed only if a free part of the tree carries its id, which keeps the list
        // and the tree in agreement.
        if (m_pRoot->SetBarById(id, pane))
            AppendBar(pane);
    }
    // A part whose pane or tabs are not found is left empty, and its node
    // goes with the first walk.
    {
        CDARABarContainer::ReleaseAfterWalk walk;
        m_pRoot->ReleaseEmptyContainers();
    }
    CheckSliderVisibility();
}

// Reads the same bytes as LoadArchive into plain records, without binding panes or touching this
// group's tree. It is stricter: an entry that does not fit the tree makes the whole archive
// unreadable.
void CDARABarContainerManager::ReadArchive(CArchive& ar, std::vector<CDARABarContainer::LoadedNode>& tree,
                                           std::vector<int>& ids,
                                           std::vector<CDARABarContainer::LoadedTabSet>& tabSets)
{
    auto corrupt = [] { AfxThrowArchiveException(CArchiveException::genericException); };
    const int maxItems = CDARADockManager::s_nMaxSavedItems;
    // The vector may already hold tab sets from trees read earlier; entries of this tree may match
    // only the sets added after this point.
    const size_t firstSet = tabSets.size();
    CDARABarContainer::ReadArchive(ar, tree, 2 * maxItems + 1, tabSets);
    int count = 0;
    ar >> count;
    if (count < 0 || count > maxItems)
        corrupt();
    ids.clear();
    for (int i = 0; i < count; ++i) {
        int id = 0;
        ar >> id;
        // Accepts -1 and positive ids. Ids in the range kept for tab sets are refused, since one
        // read from the archive could not be told from those made below.
        if (id == 0 || (id < 0 && id != -1) || CDARABarContainer::IsLoadedTabSetId(id))
            corrupt();
        if (id == -1) {
            // A tab group, named by its first tab: one of this tree's sets.
            int first = 0;
            ar >> first;
            // The loop stops once an id is assigned. The number counts from the start of the
            // vector, not from this tree's first set, so the third set overall gets
            // s_nLoadedTabSetId plus 2 and ids stay distinct across trees.
            for (size_t set = firstSet; set < tabSets.size() && id == -1; ++set)
                if (tabSets[set].tabIds.front() == first)
                    id = CDARABarContainer::s_nLoadedTabSetId + static_cast<int>(set);
            if (id == -1)
                corrupt();
        }
        ids.push_back(id);
    }
    // Last check, once the tab groups have their made-up ids: the tree and the list must name the
    // same panes, or the archive is rejected.
    if (!CDARABarContainer::NamesExactly(tree, ids))
        corrupt();
}
