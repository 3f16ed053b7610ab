// The thin splitter between docked panes. A default slider sits at the
// inner edge of the group of panes docked to one side of a frame and owns
// the group's container tree; dragging it resizes the whole group. A plain
// slider divides two parts of that tree; dragging it moves the split.
#pragma once

#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARABaseBar.h"

#include <vector>

class CDARABarContainerManager;
class CDARADockingControlBar;

// Slider style bits: a horizontal strip (dragged up and down) or a
// vertical one (dragged left and right).
constexpr DWORD DARA_SS_HORZ = 0x1;
constexpr DWORD DARA_SS_VERT = 0x2;

class CDARASlider : public CDARABaseControlBar {
    DECLARE_DYNCREATE(CDARASlider)
public:
    explicit CDARASlider(BOOL bDefault = FALSE, CWnd* pParent = nullptr);
    ~CDARASlider() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = nullptr);
    using CDARABaseControlBar::CreateEx;
    // Stores the id and style, takes the thickness from the rectangle; a
    // default slider makes its container manager first.
    virtual BOOL CreateEx(DWORD dwStyleEx, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                          CCreateContext* pContext = nullptr);

    BOOL IsHorizontal() const override { return (m_dwSliderStyle & DARA_SS_HORZ) != 0; }
    // The group goes before the other bars at the outer edge when one of
    // its bars would (true without a group).
    BOOL IsOuterEdgeOrdered() const override;
    BOOL IsAutoHideMode() const override { return m_bAutoHideMode; }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    BOOL IsDockingPane() const override { return FALSE; }

    // ---- the group ----
    virtual BOOL AddBar(CDARADockingControlBar* pBar);
    // Puts the bar back into the container its recent dock information
    // names (or the one its tab group was in), at its recorded place and
    // share, in the group's order as it left it. Returns the bar, or the
    // tab group it joined there; null without such a container.
    virtual CDARADockingControlBar* AddBarAtRecentPlace(CDARADockingControlBar* pBar);
    // Places the bar beside the target on the given side; the new bar and
    // the target share the target's part of the side.
    virtual BOOL InsertBar(CDARADockingControlBar* pBar, CDARADockingControlBar* pTarget, DWORD dwAlignment,
                           LPCRECT lpRect = nullptr);
    virtual BOOL ReplaceBar(CDARADockingControlBar* pBarOld, CDARADockingControlBar* pBarNew);
    // Another group's bars join this one: beside the bar on the side (the
    // visible ones, in a copy of their tree; hidden ones stay in the other
    // group), or (this group being empty) whole, before the other bars at
    // the outer edge when asked.
    virtual BOOL MergeManagerBeside(CDARADockingControlBar* pBar, CDARABarContainerManager* pOther, DWORD dwSide);
    virtual BOOL MergeManager(CDARABarContainerManager* pOther, BOOL bOuterEdge);
    // Where a window dropped at the point would go in this group.
    virtual void CalcDockPreviewRect(CWnd* pWnd, CPoint point, CRect& rect, BOOL& bDrawTab,
                                     CDARADockingControlBar*& pTargetBar);
    // The bar leaves the group and the dock manager; the slider stays
    // (hidden when nothing shows) while the group holds bars, a pane's
    // recent dock information still records one of its containers, or the
    // bar records this slider; otherwise it goes.
    virtual void RemoveBar(CDARADockingControlBar* pBar);
    virtual void ShowBarInGroup(CDARADockingControlBar* pBar, BOOL bShow);
    virtual BOOL UpdateVisibility();
    // After a load: a slider left without bars or recorded places goes.
    virtual void UpdateVisibilityAfterLoad();
    virtual BOOL HasFloatingStyleBar() const;
    // The group's container holding the bar (bLeft: as its first part).
    CDARABarContainer* ContainerOfBar(const CDARADockingControlBar* pBar, BOOL& bLeft) const;
    // A bar leaving the group keeps its container for its return.
    void OnBarReleased(CDARADockingControlBar* pBar);
    // Places the slider and its bars in the rectangle (screen) of the group.
    // With the docking bars' minimum-size switch on and the bars' part
    // smaller than the group's minimum size, the bars are clipped to the
    // part and the group's sliders go below them; else no bar is clipped.
    virtual void PlaceWithBars(CRect rect, HDWP& hdwp);
    virtual void MoveBy(int nOffset, BOOL bUnused = FALSE);
    virtual void EndTracking(BOOL bApply);

    CDARADockingControlBar* FirstBar() const;
    // The bar of the group's tree with the id (a tab group for an id its
    // recorded tabs include), or null.
    CDARADockingControlBar* FindBarWithId(UINT nID) const;
    void CollectBars(CObList& list) const;
    int GetBarCount() const;
    CDARABarContainerManager* GetContainerManager() const { return m_pContainerManager; }
    // The bounding rectangle of the group's tree (its dock site's client
    // coordinates); empty without a group.
    CRect GroupRect() const;
    // The part of the rectangle given to PlaceWithBars the bars take (screen).
    CRect PlacedBarsRect() const { return m_rectGroup; }
    void RecordBarPlace(CDARADockingControlBar* pDockingBar, CDARADockingControlBar* pBar);
    // The group's thickness across the side (the bars' width on the left
    // and right sides, their height on the top and bottom ones).
    int GetGroupThickness() const { return m_nGroupThickness; }
    void SetGroupThickness(int nThickness) { m_nGroupThickness = nThickness; }
    BOOL IsDefault() const { return m_bDefaultSlider; }
    BOOL IsTracking() const { return m_bTracking; }
    CRect GetDragRect() const { return m_rectDrag; }
    CRect GetLimitRect() const { return m_rectLimit; }

    void Serialize(CArchive& ar) override;
    // What a slider's archive holds, read without making the slider.
    struct LoadedGroup {
        DWORD alignment = 0;
        int thickness = 0;
        BOOL visible = TRUE;
        std::vector<int> ids;
        std::vector<int> percents;
        // How the panes divide the group.
        std::vector<CDARABarContainer::LoadedNode> tree;
        // The tab groups the tree names by placeholder.
        std::vector<CDARABarContainer::LoadedTabSet> tabSets;
    };
    // The fields every slider's archive begins with.
    struct LoadedFields {
        DWORD alignment = 0;
        int id = -1;
        CRect rect;
        BOOL visible = FALSE;
        DWORD style = 0;
        int thickness = 0;
        BOOL isDefault = FALSE;
        int step = -1;
        int lower = 0, upper = 0;
    };
    static void ReadFields(CArchive& ar, LoadedFields& fields);
    // A new slider (a default one, with its group, when asked) made in the
    // parent from its archive; throws CArchiveException as Serialize does,
    // having deleted a slider left without a window.
    static CDARASlider* ReadNew(CArchive& ar, BOOL bDefault, CWnd* pParent);
    // The slider's own fields, after the base's.
    static void ReadSliderFields(CArchive& ar, LoadedFields& fields);
    // Reads one default slider's archive, with its group; throws
    // CArchiveException on values out of their bounds. bLegacy reads the
    // form earlier builds wrote (thickness, panes with their shares, tree
    // with extents); the group's thickness and the tree's extents are then
    // known, else they are left 0 for the caller to take from the panes.
    static void ReadArchive(CArchive& ar, LoadedGroup& group, BOOL bLegacy = FALSE);

    static int s_nDefaultThickness;  // 4
    // The container manager class a default slider makes its group of, and
    // the slider class every slider is made of (the library's own unless an
    // application substitutes classes derived from them).
    static CRuntimeClass* s_pContainerManagerRTC;
    static CRuntimeClass* s_pSliderRTC;
    // A new slider object of the slider class, not yet created.
    static CDARASlider* NewSlider(BOOL bDefault, CWnd* pParent);
    // The split cursors (horizontal slider, vertical slider), loaded once.
    static HCURSOR s_hCursorHorzSlider;
    static HCURSOR s_hCursorVertSlider;
    // The smallest part of the side a bar keeps while the group is resized.
    static int s_nMinBarThickness;

    int m_nSliderID = -1;
    DWORD m_dwSliderStyle = 0;
    int m_nThickness = 0;
    BOOL m_bTracking = FALSE;
    BOOL m_bDefaultSlider = FALSE;
    BOOL m_bAutoHideMode = FALSE;
    // Limits (pixels from the slider's place) and resize step taken when a
    // drag starts; kept in the slider's archive.
    int m_nLowerOffset = 0;
    int m_nUpperOffset = 0;
    int m_nStep = -1;
    CRect m_rectDrag;
    CRect m_rectLimit;
    CWnd* m_pParentForCreation = nullptr;
    // Owned by a default slider; the group a plain slider belongs to.
    CDARABarContainerManager* m_pContainerManager = nullptr;

protected:
    void DrawOutline(const CRect& rectNew, const CRect& rectOld);
    // Clips every bar of the group to the part (client coordinates) and
    // puts the group's sliders below them; null takes the clipping away.
    void ClipBarsTo(const CRect* pPart);
    void PostNcDestroy() override { delete this; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCancelMode();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int m_nGroupThickness = 0;
    CRect m_rectGroup;
};
