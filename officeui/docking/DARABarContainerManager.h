// Owns one group of docked panes: the tree of containers that divides the
// group's rectangle, the group's panes in docking order and the plain
// sliders between them. A frame side's default slider owns one.
#pragma once

#include "classlib/Afx.h"
#include "officeui/docking/DARABarContainer.h"

#include <vector>

class CDARABarContainer;
class CDARADockingControlBar;
class CDARASlider;

class CDARABarContainerManager : public CObject {
    DECLARE_DYNCREATE(CDARABarContainerManager)
public:
    CDARABarContainerManager() = default;
    // Frees the tree when it owns it (containers still recorded by panes
    // outlive it, emptied) and destroys the plain sliders.
    ~CDARABarContainerManager() override;

    // The group lives in the dock site's client area; its containers are
    // made from the container class (a class derived from
    // CDARABarContainer), plain ones without it.
    virtual BOOL Create(CWnd* pDockSite, CDARASlider* pDefaultSlider, CRuntimeClass* pContainerRTC = nullptr);
    // A new container of this group, of the group's container class.
    CDARABarContainer* NewContainer(CDARADockingControlBar* pLeft, CDARADockingControlBar* pRight,
                                    CDARASlider* pSlider);
    CRuntimeClass* GetContainerClass() const { return m_pContainerRTC; }

    // Adds a pane to the group: into the part it left when that part is
    // still free, else after the group's last pane along the side.
    virtual BOOL AddBar(CDARADockingControlBar* pBar);
    // Docks the pane beside the target on the given side (CBRS_ALIGN_*):
    // the pair splits the target's part, with a slider between them.
    virtual BOOL InsertBar(CDARADockingControlBar* pBar, CDARADockingControlBar* pTarget, DWORD dwSide);
    // The same for a target at that position of the list: the new bar
    // takes at most half the target's part, a new slider the strip between.
    BOOL DockBesideBar(CDARADockingControlBar* pTarget, CDARADockingControlBar* pBar, POSITION at, DWORD dwSide);
    virtual BOOL RemoveBar(CDARADockingControlBar* pBar);
    // Whether the container is in this tree with its left (or right) part
    // free for a pane coming back to it.
    BOOL IsPlaceFree(const CDARABarContainer* pContainer, BOOL bLeft) const;
    // Puts the pane back into the recorded container (still in this tree)
    // at the place its recent dock information records, sliders the node
    // lost made again, and into the group's order as it left it. Returns
    // the pane, or the tab group it joined there; null otherwise.
    virtual CDARADockingControlBar* AddBarAtRecentPlace(CDARADockingControlBar* pBar, CDARABarContainer* pContainer);
    // A tab group made in the tree joins the list at its end.
    void AppendBar(CDARADockingControlBar* pBar);
    // Takes the visible part of the other group (its visible panes and the
    // sliders between them, in a copy of its tree) into the group of a
    // frame side's default slider: its panes take that slider and its side,
    // show their captions and are registered with the frame's dock manager
    // (before the other bars for the outer edge). Hidden panes stay in the
    // other group, in their places. FALSE while this group holds a pane,
    // when nothing of the other shows, or without a default slider or dock
    // manager.
    virtual BOOL MergeManager(CDARABarContainerManager& other, BOOL bOuterEdge);
    // The number of panes of the group whose window shows, and the first
    // of them (null when none shows).
    virtual int VisibleBarCount() const;
    virtual CDARADockingControlBar* FirstVisibleBar() const;
    // Appends the visible panes and the visible sliders of the group.
    void CollectBars(std::vector<CDARADockingControlBar*>* pBars, std::vector<CDARASlider*>* pSliders) const;
    // The new bar takes the old one's part, place and position in the list.
    virtual BOOL ReplaceBar(CDARADockingControlBar* pBarOld, CDARADockingControlBar* pBarNew);
    // The other group's visible panes and sliders come into this dock site
    // and hang beside the bar (a pane of this group): the pair splits the
    // bar's part. With bCloneTree only what shows comes over, in a copy of
    // the other tree; hidden panes stay in the other group, in their
    // places. Without it the other group's tree itself comes over and the
    // other manager no longer owns it. FALSE when the bar is not in this
    // group or nothing of the other shows.
    virtual BOOL MergeManagerBeside(CDARADockingControlBar* pBar, DWORD dwSide, CDARABarContainerManager& other,
                                    BOOL bCloneTree);
    // Every visible pane of the other group joins the bar (a pane in this
    // group) as a tab; the other group keeps what did not join.
    virtual BOOL MergeManagerAsTabs(CDARADockingControlBar* pBar, CDARABarContainerManager& other);
    // Each docking pane of the group shows (or hides) its own caption.
    virtual void ShowCaptions(BOOL bShow);
    // Hides every pane and slider of the group.
    virtual void HideAll();
    // A pane whose window is gone, or a tab group without tabs, leaves the
    // group: FALSE for such a pane.
    BOOL KeepIfAlive(CDARADockingControlBar* pBar);
    // Drops every pane of the tree that KeepIfAlive refuses.
    void ValidateBars();

    // Lays the group out in the rectangle (dock site client coordinates).
    virtual void LayOutIn(const CRect& rect, HDWP& hdwp);
    // How far (pixels, relative to its window) a plain slider may go, and
    // the step its parts resize by (-1: any).
    virtual BOOL SliderLimits(CDARASlider* pSlider, int& nLower, int& nUpper, int& nStep) const;
    // Whether a bar of the group can float / goes before the other bars at
    // the outer edge; whether every bar can take tabs.
    virtual BOOL HasFloatingStyleBar() const;
    virtual BOOL IsOuterEdgeAnchor() const;
    virtual BOOL AllBarsAreDockingBars() const;
    // Every bar keeps showing in auto-hide mode while the value is set
    // (while a slider of the group is dragged).
    virtual void AssignResizingFlag(BOOL bValue);
    // The part of the group's rectangle no bar or slider covers.
    virtual void FreeArea(CRect& rect) const;
    // The sliders follow a bar shown or hidden; whether anything shows.
    virtual BOOL OnBarShown(CDARADockingControlBar* pBar, BOOL bShow);
    // The bar's container is recorded in its recent dock information.
    virtual void OnBarReleased(CDARADockingControlBar* pBar);
    // The default slider goes when a load left the group nothing.
    void UpdateDefaultSlider();
    // Drops the visible bars and sliders from the lists (another group
    // took them).
    void RemoveVisibleFromLists();
    int TotalUseCount() const;
    // Moves a plain slider's split (returns the offset applied), or
    // resizes the group by its default slider (returns 0).
    virtual int ApplySliderMove(CDARASlider* pSlider, int nOffset);
    void CheckSliderVisibility();

    CDARASlider* CreateSlider(const CRect& rect, DWORD dwStyle, int nID);
    // Forgets a slider going away.
    virtual void DropSlider(CDARASlider* pSlider);

    // The pane of the group under a screen point: one whose tab area or
    // caption holds it (bTabArea or bCaption set), else one whose border
    // band nSensitivity wide holds it (anywhere in it with 0); without
    // bExactBar, also one whose rectangle grown by nSensitivity holds it.
    virtual CDARADockingControlBar* BarAtPoint(CPoint point, int nSensitivity, BOOL bExactBar, BOOL& bTabArea,
                                               BOOL& bCaption) const;

    // ---- the group's geometry as a whole ----
    // Stretches the group at its far (right or bottom) edge by the offset
    // (less it unless bGrow), across the group for kinds 1 and 2 (a left
    // or right side), along it for any other, its sliders moving with its
    // parts. Returns the offset applied, within the minimum sizes.
    virtual int StretchBy(int nKind, BOOL bGrow, int nOffset, HDWP& hdwp);
    // Hangs another group's tree (already in this dock site and given
    // this manager) beside the bar: the pair splits the bar's part, the
    // tree taking at most half of it, with a new slider between them.
    BOOL DockContainerBesideBar(CDARADockingControlBar* pBar, CDARABarContainer* pContainer, DWORD dwSide);
    // Whether a screen point lies on the caption of a group frame showing
    // at most one pane, which stands for that pane's caption; pBar is that
    // pane.
    virtual BOOL IsOverAttachArea(CPoint point, CDARADockingControlBar*& pBar) const;
    // The side a bar or group docks at, in the dock site's client
    // coordinates: left and right exchanged in a right-to-left site.
    static DWORD PlacementSide(const CWnd* pDockSite, DWORD dwSide);
    // The default slider's limits: the group keeps its minimum size and a
    // pixel, the view 4 pixels and a pixel.
    BOOL DefaultSliderLimits(int& nLower, int& nUpper, int& nStep) const;
    // The default slider moved by the offset: the group's edge on its side
    // follows, the group keeping its minimum size, and the tree is laid
    // out in what the group then covers.
    void ResizeGroup(int nOffset);
    virtual CDARABarContainer* FindContainer(const CDARADockingControlBar* pBar, BOOL& bLeft) const;
    BOOL Contains(const CDARABarContainer* pContainer) const;
    CDARABarContainer* GetRoot() const { return m_pRoot; }
    CDARASlider* GetDefaultSlider() const { return m_pDefaultSlider; }
    virtual CWnd* DockSite() const { return m_pDockSite; }
    const CList<CDARADockingControlBar*, CDARADockingControlBar*>& Bars() const { return m_lstBars; }
    const CList<CDARASlider*, CDARASlider*>& Sliders() const { return m_lstSliders; }
    virtual CDARADockingControlBar* FirstBar() const { return m_lstBars.IsEmpty() ? nullptr : m_lstBars.GetHead(); }
    BOOL IsEmpty() const { return m_lstBars.IsEmpty(); }
    virtual BOOL IsRootVisible() const;
    BOOL IsAutoHideGroup() const;
    // The root's bounding rectangle (dock site client coordinates).
    virtual void GroupRect(CRect& rect) const;
    virtual void MinimumSize(CSize& size) const;
    int NodeCount() const;
    // The bar of the tree with the control id, or the tab group whose
    // recorded tabs include it; null when none.
    CDARADockingControlBar* FindBarWithId(int nId) const;
    // Whether the destructor deletes the tree (it does until another group
    // takes the tree whole).
    BOOL OwnsTree() const { return m_bOwnsTree; }

    // The group's archive: its tree, then the number of its panes and,
    // in order, each pane's id (a tab group: -1, then the id of its first
    // tab; one without tabs only when it has an id). Loading (into a group
    // without panes) releases the empty nodes, reads the tree into the
    // root (making its tab groups and sliders again), then binds each pane
    // named to the node that recorded it and each tab group to the tabs it
    // recorded, through the dock site's dock manager; without one it
    // throws CArchiveException.
    void Serialize(CArchive& ar) override;
    // A plain slider made for this group's tree joins its list.
    void AdoptSlider(CDARASlider* pSlider);
    // Reads a group's archive into the tree and the pane ids, its tab
    // groups appended to tabSets (a tab group is named by its placeholder
    // in the tree and the ids); throws CArchiveException when the list
    // does not name exactly the tree's panes, or on values out of bounds.
    static void ReadArchive(CArchive& ar, std::vector<CDARABarContainer::LoadedNode>& tree, std::vector<int>& ids,
                            std::vector<CDARABarContainer::LoadedTabSet>& tabSets);

    // The id the next slider made without one gets.
    static int s_nNextSliderID;

    // Carves the part for a newcomer of the given extent beside the target
    // rectangle: the newcomer's place, the slider's strip (nThickness, the
    // default slider thickness for -1) and what the target keeps. Returns
    // whether the newcomer goes first.
    static BOOL SplitForNewBar(const CRect& target, int nExtent, DWORD dwSide, CRect& place, CRect& strip,
                               CRect& rest, int nThickness = -1);

private:
    void LoadArchive(CArchive& ar);
    void Dispose(CDARABarContainer* pNode);
    // Whether the group floats in a mini frame (its bars then record their
    // floating places).
    BOOL IsMiniFrameSite() const;
    // Puts a returning bar into the list where the group's order recorded
    // when it left puts it.
    void InsertInRecordedOrder(CDARADockingControlBar* pBar);
    // Makes a node's slider again where it stood when it left the node.
    void RestoreSlider(CDARABarContainer* pNode);
    CList<CDARADockingControlBar*, CDARADockingControlBar*> m_lstBars;
    CList<CDARASlider*, CDARASlider*> m_lstSliders;
    CDARABarContainer* m_pRoot = nullptr;
    CRuntimeClass* m_pContainerRTC = nullptr;
    CDARASlider* m_pDefaultSlider = nullptr;
    BOOL m_bOwnsTree = TRUE;
    CWnd* m_pDockSite = nullptr;
};
