// A node of the tree that divides a docked group among panes: two parts,
// each one pane or one sub-tree, with a slider between them. "Left" is the
// first part (the top one when the slider is a horizontal strip).
// Rectangles are in the dock site's client coordinates.
#pragma once

#include "classlib/Afx.h"

#include <memory>
#include <vector>

class CDARABarContainerManager;
class CDARABaseTabbedBar;
class CDARADockingControlBar;
class CDARASlider;

class CDARABarContainer : public CObject {
    DECLARE_DYNAMIC(CDARABarContainer)
public:
    CDARABarContainer() = default;
    CDARABarContainer(CDARABarContainerManager* pManager, CDARADockingControlBar* pLeft,
                      CDARADockingControlBar* pRight, CDARASlider* pSlider);
    // Deletes both sub-trees and destroys the node's own slider.
    ~CDARABarContainer() override;

    // References held by recent dock information. A node nobody refers to
    // any more that lost one of its parts leaves the tree, and is freed as
    // soon as no walk is inside the tree.
    void AddRef() { ++m_dwRefCount; }
    DWORD Release();
    DWORD GetRefCount() const { return m_dwRefCount; }

    BOOL IsLeftBar(const CDARADockingControlBar* pBar) const { return pBar && pBar == m_pBarLeft; }
    void SetBars(CDARADockingControlBar* pLeft, CDARADockingControlBar* pRight)
    {
        m_pBarLeft = pLeft;
        m_pBarRight = pRight;
    }
    void SetBar(CDARADockingControlBar* pBar, BOOL bLeft) { (bLeft ? m_pBarLeft : m_pBarRight) = pBar; }
    void SetChild(CDARABarContainer* pChild, BOOL bLeft);
    void SetSlider(CDARASlider* pSlider) { m_pSlider = pSlider; }
    void SetContainerManager(CDARABarContainerManager* pManager, BOOL bRecursive);
    CDARADockingControlBar* GetLeftBar() const { return m_pBarLeft; }
    CDARADockingControlBar* GetRightBar() const { return m_pBarRight; }
    CDARABarContainer* GetLeftChild() const { return m_pLeftChild; }
    CDARABarContainer* GetRightChild() const { return m_pRightChild; }
    CDARABarContainer* GetParentContainer() const { return m_pParent; }
    CDARASlider* GetSlider() const { return m_pSlider; }
    int GetPercent() const { return m_nPercent; }
    void SetPercent(int nPercent) { m_nPercent = nPercent; }

    BOOL IsEmpty() const;
    BOOL HasVisibleBar() const;
    int NodeCount() const;
    int TotalUseCount() const;
    void CollectBars(CList<CDARADockingControlBar*, CDARADockingControlBar*>& list) const;

    // The union of the parts' rectangles (visible parts only unless asked).
    virtual void BoundingRect(CRect& rect, BOOL bIncludeHidden = FALSE) const;
    virtual void MinimumSize(CSize& size) const;
    virtual void MinimumSizeLeft(CSize& size) const;
    virtual void MinimumSizeRight(CSize& size) const;
    // Shows the sliders whose two parts both hold a visible pane.
    void CheckSliderVisibility();
    // The step the parts resize by: the larger of the bars' steps, a left
    // child's replacing it and a right child's winning when not smaller
    // (-1: any).
    virtual int ResizeStep() const;
    // The bar's recent dock information records this node, unless the bar
    // is docked in an auto-hide group.
    virtual void RecordIntoBar(CDARADockingControlBar* pBar);

    // Lays the visible parts out in the rectangle: growing, the smaller
    // part gains the more; shrinking, the larger part gives the more.
    virtual void LayOutIn(const CRect& rect, HDWP& hdwp);
    // Moves the split between the parts by the offset, neither part going
    // below its minimum size. Returns the offset applied.
    virtual int MoveSplit(int nOffset, HDWP& hdwp);

    // ---- changing shape without a new layout ----
    // Moves the inner edge of the left part (its far edge) or of the right
    // part (its near edge) by the offset, the part keeping its minimum
    // size; only in a node with a slider.
    virtual void MovePart(int nOffset, BOOL bLeft, HDWP& hdwp);
    // Moves the node's far (right or bottom) or near edge by the offset
    // along the axis, within the node's minimum size. Parts following one
    // another along the axis: the part at that edge changes, and what its
    // minimum refuses moves the slider (with bMoveSlider) and the other
    // part's inner edge; parts lying across it: both stretch, and the
    // slider with them when asked. Returns the offset applied.
    virtual int Stretch(int nOffset, BOOL bHorizontal, BOOL bFarEdge, BOOL bMoveSlider, HDWP& hdwp);
    // Stretches one part at that edge: a bar's window, or a sub-tree.
    virtual void StretchPart(int nOffset, CDARADockingControlBar* pBar, CDARABarContainer* pChild, BOOL bHorizontal,
                     BOOL bFarEdge, HDWP& hdwp);
    // How far one part's edge along the parts' axis can really move by the
    // offset (its minimum size allowing); the offset itself for no part.
    virtual int AvailableFor(int nOffset, CDARADockingControlBar* pBar, CDARABarContainer* pChild, BOOL bFarEdge) const;
    // (dx, dy) limited so that the node's visible rectangle, moved at its
    // far or near edges, keeps the node's minimum size; signs are kept.
    virtual void AvailableOffset(CSize& out, int dx, int dy, BOOL bFarEdge) const;
    // Moves the node to the origin, each part keeping its size: the slider
    // right after the left part, the right part right after the slider.
    virtual void MoveTo(int x, int y);

private:
    // Stretch with the offset as given (a sub-tree's stretch is not
    // mirrored again).
    int StretchUnmirrored(int nOffset, BOOL bHorizontal, BOOL bFarEdge, BOOL bMoveSlider, HDWP& hdwp);

public:

    // The node's whole rectangle goes to the part that does not hold the
    // bar (which is being hidden).
    virtual void GiveSpaceToOtherPart(CDARADockingControlBar* pBar);
    // Takes the bar out of the node holding it (this one or below) as
    // DetachBar does. Returns whether the bar was in the sub-tree.
    virtual BOOL RemoveBar(CDARADockingControlBar* pBar);
    // Forgets manager, parent and parts, so that the node can outlive its
    // tree while records still refer to it.
    void Orphan();

    // ---- the tree's structure ----
    // What FindSubContainer looks for.
    enum { FIND_LEFT_BAR = 0, FIND_RIGHT_BAR = 1, FIND_SLIDER = 2, FIND_CONTAINER = 3 };
    // This node or a descendant holding the object in the given role; this
    // node first, then the left sub-tree, then the right one.
    CDARABarContainer* FindSubContainer(const CObject* pObject, int nKind);
    // Hangs the container (whose left or right bar is already in the tree)
    // into the tree in place of that bar. FALSE when no node holds it.
    BOOL AddSubContainer(CDARABarContainer* pContainer, BOOL bTargetLeft);
    // This node takes the container in place of the part holding one of
    // the container's bars (the left part when its bar is one of them).
    void SetSubContainer(CDARABarContainer* pContainer);
    // Puts the pane back at the place its recent dock information records
    // for this node: its part (down into a sub-tree there), its share of
    // the node, the other part and the slider making room; a part holding
    // a pane takes it as a tab. An emptied node takes its space from the
    // nearest ancestor still holding panes. Returns the pane, or the tab
    // group it joined; null when it could join none.
    CDARADockingControlBar* InsertAtRecentPlace(CDARADockingControlBar* pBar);
    // Takes the bar (side 0: the left bar, 1: the right one) out of this
    // node; the other part takes the node's rectangle, or, when nothing is
    // left here, the nearest ancestor that still holds panes takes the
    // space back. The node stays for records that refer to it; otherwise
    // it leaves the tree after the walk.
    virtual void DetachBar(CDARADockingControlBar* pBar, int nSide);
    // Leaves the tree when at most one part is left and no record refers
    // to the node: the remaining part moves up into the parent, the slider
    // goes, and the node is freed once no walk is inside the tree. Returns
    // whether the node left the tree.
    BOOL ReleaseEmptyContainer();
    // Releases the empty nodes of the sub-tree, bottom-up; the root's own
    // children stay.
    void ReleaseEmptyContainers();
    BOOL IsLeftPartEmpty(BOOL bVisibleOnly) const;
    BOOL IsRightPartEmpty(BOOL bVisibleOnly) const;
    // Whether the parts are stacked, from the slider or, without one, from
    // the orientation it left behind.
    BOOL QueryBarValue() const;
    BOOL IsBeingDestroyed() const { return m_bBeingDestroyed; }
    // A copy of the sub-tree's visible part under the parent: visible
    // panes and sliders between visible parts move to the copy, hidden
    // panes stay in this sub-tree (with where its sliders stood).
    virtual CDARABarContainer* Clone(CDARABarContainer* pParent);
    // Where the slider stood (client coordinates) and its style when it
    // left the node; style 0 when it never did.
    const CRect& SavedSliderRect() const { return m_rectSavedSlider; }
    DWORD SavedSliderStyle() const { return m_dwSavedSliderStyle; }
    // Each part's stored percentage from its share of the node now.
    void RecomputePercentages();
    // Layout switches, both off: a node's left part gains or loses its own
    // share of every change of size (keep percentages), or ends where the
    // node's slider stands (keep slider).
    static BOOL s_bKeepPercentages;
    static BOOL s_bKeepSlider;
    // Frees the nodes released while a walk was inside the tree.
    static void FreeReleasedContainers();
    static int ReleasedCount();
    // Held while a walk is inside a tree: nodes released meanwhile are
    // freed when the outermost walk ends.
    class ReleaseAfterWalk {
    public:
        ReleaseAfterWalk();
        ~ReleaseAfterWalk();
        ReleaseAfterWalk(const ReleaseAfterWalk&) = delete;
        ReleaseAfterWalk& operator=(const ReleaseAfterWalk&) = delete;
    };

    // ---- saved layouts ----
    // A node as a saved layout keeps it: how the parts follow one another,
    // their extents, and each part (none, a pane by id, or a node by index).
    enum { PART_NONE = 0, PART_BAR = 1, PART_NODE = 2 };
    enum { ORIENT_NONE = 0, ORIENT_STACKED = 1, ORIENT_SIDE_BY_SIDE = 2 };
    struct LoadedNode {
        int orientation = ORIENT_NONE;
        int leftExtent = 0, rightExtent = 0;
        int leftKind = PART_NONE, leftValue = 0;
        int rightKind = PART_NONE, rightValue = 0;
        // Where the node's slider stood, in its dock site's client
        // coordinates, as its archive keeps it.
        CRect sliderRect;
    };
    // Writes the sub-tree; nodes left with one part are written as that part.
    void WriteTree(CArchive& ar) const;
    // Reads a sub-tree into nodes (its root first); throws CArchiveException
    // on a value out of its bounds, a tree too deep or too large.
    static void ReadTree(CArchive& ar, std::vector<LoadedNode>& nodes, int nMaxNodes);
    // The node's own archive: each part's pane id (0 for none; a tab
    // group: -1, its tabs' ids, the bar as an archived object, its style
    // and its tab window's archive), the slider (its id then its archive,
    // or 0), then each child behind a present flag. The extents are not in
    // it: the panes keep their own rectangles, and the sliders theirs, from
    // which the reader's caller sizes the parts.
    void WriteArchive(CArchive& ar) const;
    // Stores the node as WriteArchive does; loading makes the sub-tree the
    // archive describes in this (empty) node: each part's pane id is kept
    // until the pane is bound (SetBarById), a tab group's part makes the
    // tabbed bar again from its archive (as a child of the manager's dock
    // site) and keeps the ids of its tabs, the slider is made again where
    // it stood and joins the manager, and each child is read into a new
    // node. Throws CArchiveException on bytes it cannot read.
    void Serialize(CArchive& ar) override;
    // The tab ids recorded for the part the bar holds in this node (its
    // left or right bar); null when the bar is neither.
    const std::vector<int>* TabIdsOf(const CDARADockingControlBar* pBar) const;
    // The tabbed bar of the part whose recorded tabs include the id: this
    // node's left part, its right part, then the left and right sub-trees.
    CDARADockingControlBar* FindBarByTabId(int nId) const;
    // The bar of the sub-tree with the control id, or the tabbed bar whose
    // recorded tabs include it: this node's parts, then the left and right
    // sub-trees.
    CDARADockingControlBar* FindBarWithId(int nId) const;
    // Binds a pane to the part that recorded its id (this node, the left
    // sub-tree, then the right one). FALSE when no part did.
    BOOL SetBarById(int nId, CDARADockingControlBar* pBar);
    // Puts the parts of the sub-tree read back where its sliders stand
    // within the region (client coordinates): each part takes what lies
    // before or after its node's slider, and keeps it at the next layout.
    void PlaceBySliders(const CRect& region);
    // A tab group a part held, as its archive keeps it: its tabs' ids in
    // tab order, those hidden, and the active tab.
    struct LoadedTabSet {
        std::vector<int> tabIds;
        std::vector<int> hiddenTabIds;
        int active = 0;
        // The tab group's docked place, as its own archive keeps it.
        CRect dockedRect;
        // The id the group had when saved, as its first tab's own key
        // keeps it (the layout names a tab group by its tabs alone); -1
        // when unknown.
        int savedGroupId = -1;
    };
    // A part that held a tab group names it, until the group is made
    // again, by this id plus the set's index in the reader's list; no
    // control id comes near it.
    static constexpr int s_nLoadedTabSetId = 0x7E000000;
    // A tab group with its tabs as a part keeps it after its -1: its tabs'
    // ids, the bar as an archived object, its style and its tab window's
    // archive. ReadTabSet throws CArchiveException on values out of bounds.
    static void WriteTabSet(CArchive& ar, CDARABaseTabbedBar* pTabbed);
    static LoadedTabSet ReadTabSet(CArchive& ar);
    // The tab ids a tab group's part lists after its -1 (a count, then the
    // ids); throws CArchiveException on a count out of bounds.
    static void ReadTabIdList(CArchive& ar, std::vector<int>& tabIds);
    static BOOL IsLoadedTabSetId(int nId) { return nId >= s_nLoadedTabSetId; }
    // Reads such an archive into nodes (its root first); a part holding a
    // tab group (-1, its tab ids, the tabbed bar's own archive, its style
    // and its tab window's archive) is appended to tabSets and named by
    // its placeholder id. Throws CArchiveException on values out of
    // bounds or a tree too large.
    static void ReadArchive(CArchive& ar, std::vector<LoadedNode>& nodes, int nMaxNodes,
                            std::vector<LoadedTabSet>& tabSets);
    // Names the parts' tab groups by their index in a longer list: every
    // placeholder id in the tree and the ids moves up by nOffset.
    static void OffsetTabSets(std::vector<LoadedNode>& nodes, std::vector<int>& ids, int nOffset);
    // Sizes the parts of a loaded tree that fills the region by where its
    // sliders stood.
    static void ExtentsFromSliders(std::vector<LoadedNode>& nodes, int nIndex, const CRect& region, int nDepth = 0);
    // Puts the id a made-again tab group took in place of its placeholder.
    static void NameTabSet(std::vector<LoadedNode>& nodes, int nPlaceholder, int nId);
    // The id of the first pane of a loaded node's part, or -1.
    static int FirstLoadedId(const std::vector<LoadedNode>& nodes, int nKind, int nValue);
    // Whether a loaded tree names each of the ids once, and nothing else.
    static BOOL NamesExactly(const std::vector<LoadedNode>& nodes, std::vector<int> ids);

    // A window's rectangle in its parent's client coordinates.
    static void WindowRectInParent(CWnd* pWnd, CRect& rect);

    // Counts containers alive, so that tests can see nothing is kept.
    static int s_nAlive;

private:
    // The part as an archive keeps it: through nodes left with one part,
    // to that part; an empty sub-tree is none.
    static void CollapsePart(CDARADockingControlBar*& pBar, const CDARABarContainer*& pChild);
    BOOL PartVisible(CDARADockingControlBar* pBar, CDARABarContainer* pChild) const;
    static void PartRect(CDARADockingControlBar* pBar, CDARABarContainer* pChild, CRect& rect);
    static void PartMinimum(CDARADockingControlBar* pBar, CDARABarContainer* pChild, CSize& size);
    static void PlacePart(CDARADockingControlBar* pBar, CDARABarContainer* pChild, const CRect& rect, HDWP& hdwp);
    void SetPartPercent(BOOL bLeft, int nPercent);
    int StoredPercent(BOOL bLeft) const;
    int PartCount() const;
    void FillWithRemainingPart(const CRect& rect);

    // Ids read from an archive: the parts' panes (bound later), the
    // slider's, and the tabs of a part that held a tab group.
    int m_nLeftBarId = -1;
    int m_nRightBarId = -1;
    int m_nSliderId = -1;
    std::vector<int> m_lstLeftTabIds;
    std::vector<int> m_lstRightTabIds;
    DWORD m_dwRefCount = 0;
    CDARABarContainerManager* m_pManager = nullptr;
    CDARADockingControlBar* m_pBarLeft = nullptr;
    CDARADockingControlBar* m_pBarRight = nullptr;
    CDARABarContainer* m_pLeftChild = nullptr;
    CDARABarContainer* m_pRightChild = nullptr;
    CDARABarContainer* m_pParent = nullptr;
    CDARASlider* m_pSlider = nullptr;
    int m_nPercent = 50;
    BOOL m_bSavedStacked = FALSE;
    BOOL m_bBeingDestroyed = FALSE;
    // Where the slider stood, and its style, when it left the node.
    CRect m_rectSavedSlider;
    DWORD m_dwSavedSliderStyle = 0;
    struct AliveCounter {
        AliveCounter() { ++s_nAlive; }
        ~AliveCounter() { --s_nAlive; }
    } m_alive;
};

// Reads an object the way an archive writes one (its class tag and schema,
// then its own data) into a new object of that class, which must derive
// from pBaseClass; no window is made. The caller owns the object. Throws
// CArchiveException on a class that is not one.
std::unique_ptr<CObject> DARAReadArchivedObject(CArchive& ar, CRuntimeClass* pBaseClass);
