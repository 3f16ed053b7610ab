// The per-frame owner of everything that docks to a frame window: the dock
// bars of the four sides, the docked panes with their default sliders and
// the floating mini frames. It lays them out, answers where a dragged bar
// would dock, docks bars by program and shows or hides them.
#pragma once

#include "classlib/Afx.h"
#include "officeui/docking/DARAAutoHideBarRecord.h"
#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARABaseControlBar.h"

#include <functional>
#include <memory>
#include <vector>

class CDARAMiniFrameWnd;
class CDARADockBar;
class CDARAControlBar;
class CDARASlider;
class CDARAAutoHideToolBar;
class CDARAAutoHideDockBar;
class CDARASmartDockingManager;
class CDARABaseTabbedBar;

class CDARADockManager : public CObject {
public:
    CDARADockManager();
    ~CDARADockManager() override;
    CDARADockManager(const CDARADockManager&) = delete;
    CDARADockManager& operator=(const CDARADockManager&) = delete;

    // The tabs of a tab group that are pinned away to the strips while the
    // group waits hidden for them, in strip order.
    std::vector<CDARADockingControlBar*> PinnedTabsOf(const CDARABaseTabbedBar* pGroup) const;
    // The pane a saved layout names a tab group by: its first tab, or its
    // first pinned tab while all of them are pinned away; null for none.
    CWnd* FirstSavedTabOf(const CDARABaseTabbedBar* pGroup) const;

    BOOL Create(CFrameWnd* pFrame);
    CFrameWnd* GetDockSite() const { return m_pParentWnd; }

    // ---- registration ----
    BOOL AddControlBar(CDARABaseControlBar* pWnd, BOOL bTail = TRUE, BOOL bAutoHide = FALSE,
                       BOOL bInsertForOuterEdge = FALSE);
    BOOL InsertControlBar(CDARABaseControlBar* pControlBar, CDARABaseControlBar* pTarget, BOOL bAfter = TRUE);
    void RemoveControlBar(CDARABaseControlBar* pWnd, BOOL bDestroy = FALSE, BOOL bAdjustLayout = FALSE,
                          BOOL bAutoHide = FALSE, CDARABaseControlBar* pBarReplacement = nullptr);
    virtual BOOL RegisterMiniFrame(CDARAMiniFrameWnd* pWnd);
    virtual BOOL UnregisterMiniFrame(CDARAMiniFrameWnd* pWnd);
    virtual CDARABaseControlBar* FindBarWithId(UINT uBarID, BOOL bSearchMiniFrames = FALSE);
    virtual CDARADockBar* DockBarOfSide(DWORD dwSide, BOOL bFromHead = TRUE) const;
    virtual CDARADockBar* DockBarHoldingBar(CDARABaseControlBar* pBar) const;
    void CollectBars(CObList& lstBars, BOOL bIncludeAutohide = FALSE, CRuntimeClass* pRTCFilter = nullptr,
                     BOOL bExpandTabbedBars = FALSE) const;
    const CObList& GetBarList() const { return m_lstControlBars; }
    const CObList& GetMiniFrames() const { return m_lstMiniFrames; }
    BOOL IsRegistered(const CDARABaseControlBar* pBar) const;

    // ---- docking by program ----
    void DockControlBar(CDARABaseControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    // Docks the bar just before a docked reference bar in the reference's
    // row (left of it, or above it on a vertical side); FALSE when the
    // reference is not docked in a dock bar.
    BOOL DockControlBarLeftOf(CDARAControlBar* pBar, CDARAControlBar* pLeftOf);
    // Makes dock bars for the sides (CBRS_ALIGN_*) that have none yet.
    BOOL EnableDocking(DWORD dwDockStyle);
    // The frame sides a dragged bar or frame may dock to.
    void SetEnabledSides(DWORD dwSides) { m_dwEnabledDockBars = dwSides & CBRS_ALIGN_ANY; }
    DWORD GetEnabledSides() const { return m_dwEnabledDockBars; }
    // The sides on which docking panes may go into auto-hide mode.
    void SetAutoHideSides(DWORD dwSides) { m_dwEnabledSlideBars = dwSides & CBRS_ALIGN_ANY; }
    DWORD GetAutoHideSides() const { return m_dwEnabledSlideBars; }

    // ---- layout ----
    virtual void RecalcAll(BOOL bNotify = TRUE);
    virtual void ArrangeDockedBars(HDWP hdwp = nullptr);
    virtual void RelayoutDockBars();
    virtual void RefreshFrames();
    // Keeps the rectangle's thickness across the side and takes the
    // reference's extent along it.
    static void FitToEdge(const CRect& rectReference, CRect& rect, DWORD dwAlignment, BOOL bHorizontal,
                          BOOL bResizable);
    void LockUpdate(BOOL bLock);
    BOOL IsUpdateLocked() const { return m_bLockUpdate; }
    CRect GetInnerRect() const { return m_rectInPlace; }
    CRect GetOuterRect() const { return m_rectOuterEdgeBounds; }
    void SetClientRectOverride(const CRect& rect) { m_rectClientAreaBounds = rect; }
    void EnableLayout(BOOL bEnable) { m_bEnableAdjustLayout = bEnable; }
    void FreezeRecalc(BOOL bFreeze) { m_bDisableRecalcLayout = bFreeze; }
    BOOL SendMessageToMiniFrames(UINT uMessage, WPARAM wParam = 0, LPARAM lParam = 0);
    // Puts the mini frames in the order they are stacked, the top one
    // first, so that a hit test finds the frame the user sees.
    void SortMiniFramesByZOrder();
    void RaiseBars(DWORD dwSide, BOOL bExcludeSliders);

    // ---- hit tests and targets while dragging ----
    virtual CDARABaseControlBar* BarFromPoint(CPoint point, int nSensitivity, bool bExactBar = false,
                                              CRuntimeClass* pRTCBarType = nullptr, BOOL bCheckVisibility = FALSE,
                                              const CDARABaseControlBar* pBarToIgnore = nullptr) const;
    // The first visible mini frame holding the point (group frames only
    // with bMultiOnly).
    virtual CDARAMiniFrameWnd* MiniFrameAtPoint(CPoint point, const CDARAMiniFrameWnd* pFrameToIgnore = nullptr,
                                                BOOL bMultiOnly = FALSE) const;
    BOOL IsPointNearDockSite(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const;
    // The bar exactly under the point (of the class, when one is given)
    // when the point is at one of its edges, and that side; else null.
    virtual CDARABaseControlBar* FindDockTargetBar(CPoint point, int nSensitivity, DWORD& dwSide,
                                                   CRuntimeClass* pRTCBarType = nullptr,
                                                   const CDARABaseControlBar* pBarToIgnore = nullptr) const;
    // The only pane of a group frame whose caption is at the point, other
    // than the dragged bar's own frame; null elsewhere.
    CDARADockingControlBar* LonePaneByCaption(CPoint point, const CDARABaseControlBar* pDragged) const;
    virtual DARA_DOCK_STATUS DetermineDockTarget(CPoint point, int nSensitivity, DWORD dwEnabledAlignment,
                                                 const CDARABaseControlBar* pBarToIgnore,
                                                 CDARABaseControlBar** ppTargetBar) const;
    void CalcDockPreviewRect(CWnd* pWnd, CPoint point, CRect& rectResult, BOOL& bDrawTab,
                             CDARABaseControlBar** ppTargetBar);
    virtual BOOL LimitToClientShare(CRect& rect, DWORD dwAlignment) const;
    // Docks a moving immediate-mode mini frame once it has hovered long
    // enough over a place: 1 while the frame keeps moving; another answer once it docked.
    virtual int TrackMiniFrameMove(CDARAMiniFrameWnd* pFrame, CPoint cursor);

    // ---- auto-hide ----
    // Makes the auto-hide dock bars of the sides and lets panes auto-hide there.
    BOOL EnableAutoHideBars(DWORD dwStyle);
    // Puts the pane's button on the strip of its side (a new strip when
    // none is given); returns the strip.
    CDARAAutoHideToolBar* AttachAutoHideBar(CDARADockingControlBar* pBar, CDARAAutoHideToolBar* pToolBar);
    // Slides back every shown auto-hidden pane but one.
    void RetractAutoHideBars(CDARADockingControlBar* pBarToKeep, BOOL bImmediately);
    // Places an auto-hidden pane and its slider along the side: out over
    // the frame (visible) or just behind the strip.
    void PlaceAutoHideBar(CDARASlider* pDefaultSlider, BOOL bVisible);
    const CObList& GetAutoHideList() const { return m_lstAutoHideBars; }
    // Where a perpendicular strip covers a corner of this one, the strip's
    // buttons start (or end) that far in.
    void UpdateCornerOffsets(CDARAAutoHideDockBar* pAutoHideDockBar);

    // ---- bar visibility ----
    // Hides the bars (and floating frames) while print preview runs and
    // shows them again after.
    void SetPrintPreviewMode(BOOL bPreview);
    BOOL IsPrintPreviewValid() const { return m_bIsPrintPreviewMode; }
    // Hides every bar that allows it (CBRS_HIDE_INPLACE), or shows them back.
    virtual int ShowAllBars(BOOL bShow);
    // Hides the floating frames of toolbars, or shows them back.
    virtual void ShowFloatingFrames(BOOL bShow);

    // ---- smart docking ----
    // The markers' manager, made for the dock site on first use.
    // The dock site is hooked for in-place OLE activation: its container
    // lays the side bars out.
    BOOL IsOleHooked() const;
    CDARASmartDockingManager* GetSmartDockingManager();
    // The manager when it exists and shows its markers, else null.
    CDARASmartDockingManager* GetActiveSmartDocking() const;
    // Where the marker under the cursor puts a dragged pane: the side in
    // dwSide, and whether it is a frame edge (markers 0-3) or the target
    // pane's (4-7). FALSE for no marker.
    BOOL SmartDockingTarget(DWORD& dwSide, BOOL& bFrameEdge) const;

    // ---- bars menu ----
    void EnableBarsMenu(BOOL bEnable) { m_bBarsMenuEnabled = bEnable; }
    // The item that closes the bars menu (none with id 0).
    void SetBarsMenuCustomizeCommand(UINT nID, LPCTSTR lpszText)
    {
        m_uiBarsMenuCustomizeCmd = nID;
        m_strBarsMenuCustomizeText = lpszText ? lpszText : L"";
    }
    // The bars the user may show or hide, toolbars first; only the
    // toolbars with bToolbarsOnly.
    void BuildBarsMenu(CMenu& menu, BOOL bToolbarsOnly = FALSE);
    // Set while a popup menu lists the bars (a frame's control-bars entry);
    // the frame clears it when that popup closes.
    void SetBarsMenuShown(BOOL bShown) { m_bBarsMenuShown = bShown; }
    // The bars popup has gone: command updates stop reaching its bars.
    void ResetBarsMenuFlag() { m_bBarsMenuShown = FALSE; }
    BOOL IsBarsMenuShown() const { return m_bBarsMenuShown; }
    // Opens the list as a library popup menu at the screen point.
    void ShowBarsMenu(CPoint point);
    BOOL ProcessBarsMenuCommand(UINT nID);
    // The same, routed from the frame's OnCmdMsg: while a popup lists the
    // bars its items are enabled and checked for the bars shown, and a
    // chosen item shows or hides its bar. TRUE for the commands of the list.
    BOOL ProcessBarsMenuCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    static void SetDockingMode(int nMode, int nSmartDockingStyle = 0);

    // ---- saved layout ----
    // Saves the docked and floating places under the profile's key.
    // The first pane of every auto-hide slider: the panes pinned to a strip.
    std::vector<CDARAControlBar*> PinnedBars() const;
    virtual BOOL SaveLayout(LPCTSTR lpszProfileName = nullptr, int nIndex = 0);
    // Reads a saved layout; a value that is missing or does not read
    // cleanly to its end leaves nothing to apply (the default layout stays).
    virtual BOOL LoadLayout(LPCTSTR lpszProfileName = nullptr, int nIndex = 0);
    virtual void ApplyLoadedLayout();
    // The layout's archive; loading throws CArchiveException on data that
    // is out of bounds or does not fit the bars of the frame.
    void Serialize(CArchive& ar) override;
    // While set, ApplyLoadedLayout does nothing.
    void SetRestoreDisabled(BOOL bDisabled) { m_bRestoreDisabled = bDisabled; }
    BOOL IsRestoreDisabled() const { return m_bRestoreDisabled; }
    BOOL HasLoadedLayout() const
    {
        return !m_loadedGroups.empty() || !m_loadedFloating.empty() || !m_loadedGroupFrames.empty() ||
               !m_loadedAutoHide.empty() || !m_loadedTabbedBars.empty() || !m_loadedTabGroups.empty() ||
               !m_loadedMiniFrames.empty() || !m_loadedTabSets.empty();
    }
    // A docking pane by its id, also where it is a tab of a tabbed bar.
    CDARADockingControlBar* FindPaneWithId(UINT uBarID);
    // An id no bar of the frame has, for a tab group made by the user; -1
    // when all are taken.
    UINT FreeTabGroupId();
    static constexpr UINT s_nFirstTabGroupId = 0xE500;
    static constexpr UINT s_nTabGroupIds = 256;
    void RememberHiddenBar(CDARABaseControlBar* pBar);
    void ForgetHiddenBar(CDARABaseControlBar* pBar);
    // Docks a pane beside the anchor on the side; the group that then holds
    // both, or null when it did not dock.
    using DockBeside = std::function<CDARABarContainerManager*(CDARADockingControlBar* pBar,
                                                               CDARADockingControlBar* pAnchor, DWORD dwSide)>;
    // Docks the panes of a loaded node beside the anchor, which holds the
    // node's place already (a group frame rebuilds its group through it).
    void RebuildNode(const std::vector<CDARABarContainer::LoadedNode>& tree, int nIndex,
                     CDARADockingControlBar* pAnchor, const DockBeside& dockBeside);
    // A pane a group's archive names leaves wherever it is (a tab group,
    // a strip, another group or frame) for the group being read: into its
    // dock site, at its saved docked place when the group is a side's,
    // with the side's default slider and alignment.
    void TakeIntoLoadedGroup(CDARABarContainerManager& group, CDARADockingControlBar* pPane);
    // A tab group made again from a group's archive takes the tabs its
    // part recorded, in order, from wherever they are, shows and activates
    // them as its tab window's archive says, and takes the id it was saved
    // under (else that of the group its first tab came from, else a free
    // one).
    void GatherLoadedTabGroup(CDARABarContainerManager& group, CDARADockingControlBar* pTabbed,
                              const std::vector<int>& tabIds);
    // The most bars, groups or frames a saved layout may name.
    static const int s_nMaxSavedItems = 512;

    static BOOL s_bRestoringDockState;
    static BOOL s_bLayoutSuspended;
    static int s_nDockSensitivity;   // 15
    static int s_nHoverDelayDockBar;  // 200 ms
    static int s_nHoverDelayBar;      // 220 ms
    // The class of the auto-hide toolbars AttachAutoHideBar makes.
    static CRuntimeClass* s_pAutoHideToolbarRTC;
    static int s_nSmartDockingStyle;
    static CString s_strRegSection;  // "DARADockManagers"
    // Milliseconds of a steady clock; tests drive hover delays through it.
    static DWORD(WINAPI* s_pfnTickCount)();

protected:
    // What a layout read holds until it is applied.
    struct LoadedBar {
        int id = -1;
        int percent = 100;
    };
    struct LoadedGroup {
        DWORD alignment = 0;
        int thickness = 0;
        BOOL visible = TRUE;
        std::vector<LoadedBar> bars;
        std::vector<CDARABarContainer::LoadedNode> tree;
        // Read without thickness, shares and extents: they are taken from
        // the panes' own saved rectangles once those are loaded.
        BOOL sizedByPanes = FALSE;
    };
    // Saved docked places of bars by id, as each bar keeps its own.
    using SavedPlaces = std::vector<std::pair<int, CRect>>;
    // Sizes a group read without its sizes from the saved places of its
    // panes and tab groups, read for the profile.
    void SizeGroupFromPanes(LoadedGroup& group, LPCTSTR lpszProfileName) const;
    // The union of the saved places of a loaded part's panes.
    static CRect LoadedPartRect(const std::vector<CDARABarContainer::LoadedNode>& tree, int nKind, int nValue,
                                const SavedPlaces& places, int nDepth = 0);
    // The forms a saved value may be in: the documented one, then the one
    // that kept floating frames as plain fields with floating groups and
    // tab groups after the documented sections, then the one before it
    // that kept each group's thickness and shares.
    enum { FORM_DOCUMENTED = 0, FORM_FRAME_FIELDS = 1, FORM_SLIDER_SHARES = 2 };
    // The form the value is being read in.
    int m_nReadingForm = FORM_DOCUMENTED;
    // The value read and found whole, read again when applied: the groups
    // are made from their own archives.
    std::vector<BYTE> m_loadedValue;
    // Reads the groups again from the value kept: each side's default
    // slider and each group frame from its archive with its tree and
    // panes; the sliders and the panes named take their places in the bar
    // list in their saved order, the frames set their state. FALSE when
    // the value could not be read again (what was made is destroyed).
    BOOL LoadGroupsFromValue();
    // The group frames it made, in their saved order among the frames.
    std::vector<HWND> m_loadedGroupFrameWnds;
    // Floating frames read from a value, without windows until applied.
    std::vector<CDARAMiniFrameWnd*> m_loadedMiniFrames;
    // Tab groups the groups and frames held, named in their trees by
    // placeholder ids until they are made again.
    std::vector<CDARABarContainer::LoadedTabSet> m_loadedTabSets;
    void ReadLoadedFrames(CArchive& ar, std::vector<std::unique_ptr<CDARAMiniFrameWnd>>& frames,
                          std::vector<CDARABarContainer::LoadedTabSet>& tabSets);
    void ApplyTabSets();
    // Forgets what a read left to apply (deleting frames read).
    void ClearLoadedLayout();
    // Calls visit with every pane id the read layout names (a tab group's
    // placeholder among them).
    void VisitLoadedIds(const std::function<void(int)>& visit) const;
    // Every pane the read layout places.
    std::vector<int> LoadedPaneIds() const;
    // Docks the panes of a loaded node beside the anchor, which holds the
    // node's place already.
    void RebuildNode(const std::vector<CDARABarContainer::LoadedNode>& tree, int nIndex,
                     CDARADockingControlBar* pAnchor);
    // A floating group of panes as a layout keeps it.
    struct LoadedGroupFrame {
        CRect rect;
        BOOL visible = TRUE;
        BOOL pinned = FALSE;
        std::vector<int> ids;
        std::vector<int> hiddenIds;
        std::vector<CDARABarContainer::LoadedNode> tree;
    };
    // The tab group a pinned pane went to the side with, while the group
    // waits hidden for its tabs; null for a pane pinned on its own.
    CDARABaseTabbedBar* PinnedTabGroupOf(const CDARADockingControlBar* pPane) const;
    BOOL HoldsPinnedTabs(const CDARABaseTabbedBar* pGroup) const;
    // Takes a tab out of its tabbed bar to be pinned on its own, the way
    // back into the bar recorded; a bar left without tabs waits hidden.
    // FALSE when the pane is no tab.
    static BOOL DetachTabForPinning(CDARADockingControlBar* pPane);
    // Pins the pane (docked first along the side at its saved size, when
    // bDock) to the side's strip, which takes the saved flags.
    BOOL PinAtSide(CDARADockingControlBar* pBar, const CDARAAutoHideBarRecord& loaded, BOOL bDock);
    void StoreAutoHideBars(CArchive& ar);
    void ReadAutoHideBars(CArchive& ar, std::vector<CDARAAutoHideBarRecord>& bars);
    void ApplyAutoHideBar(CDARAAutoHideBarRecord& loaded);
    void ApplyPinnedTabGroup(const CDARAAutoHideBarRecord& loaded);
    std::vector<CDARAAutoHideBarRecord> m_loadedAutoHide;
    // Pairs of a bar id and whether it shows, as frame groups and tab groups keep them.
    static void ReadShownIds(CArchive& ar, int nCount, std::vector<int>& ids, std::vector<int>& hiddenIds);
    void ReadGroupFrames(CArchive& ar, std::vector<LoadedGroupFrame>& frames);
    void ApplyGroupFrame(const LoadedGroupFrame& loaded);
    std::vector<LoadedGroupFrame> m_loadedGroupFrames;
    struct LoadedFloating {
        int id = -1;
        CRect rect;
        BOOL visible = TRUE;
    };
    void StoreLayout(CArchive& ar);
    void ReadLayout(CArchive& ar);
    std::vector<LoadedGroup> m_loadedGroups;
    std::vector<LoadedFloating> m_loadedFloating;
    std::vector<int> m_loadedHidden;
    // Tabbed bars that cannot float, with their tab sets (DARATabbedBarState.cpp).
    void StoreTabbedBars(CArchive& ar);
    void ReadTabbedBars(CArchive& ar, std::vector<HWND>& loaded);
    void ApplyLoadedTabbedBars();
    std::vector<HWND> m_loadedTabbedBars;
    // Tab groups the user made, by their ids, with their tabs.
    struct LoadedTabGroup {
        int id = -1;
        int active = 0;
        std::vector<int> tabIds;
        std::vector<int> hiddenTabIds;
        // Tabs pinned away: gathered with the others, then pinned again.
        std::vector<int> pinnedTabIds;
    };
    // Calls visit for every bar the manager keeps: the docked ones first,
    // then each floating frame's (all of a group frame's, else its first).
    void VisitBars(const std::function<void(CWnd* pBar, BOOL bFloating)>& visit) const;
    // The control bars that are not docking panes: those in the dock bars'
    // rows, those registered on their own and the floating ones.
    std::vector<CDARAControlBar*> CollectControlBars() const;
    // Puts every control bar whose saved state was loaded back in its saved
    // dock bar, row and place, row by row.
    void RestoreControlBars();
    void RestoreBarOutsideRows(CDARAControlBar* pBar);
    std::vector<CDARABaseTabbedBar*> CollectTabGroups();
    void ReadTabGroups(CArchive& ar, std::vector<LoadedTabGroup>& groups);
    void ApplyTabGroups();
    // The tabbed bar of that id (made at the first pane's place when the
    // frame has none) holding the panes of the ids as its tabs; null when
    // none of the panes is found.
    CDARABaseTabbedBar* GatherTabGroup(int nGroupId, const std::vector<int>& tabIds,
                                       const std::vector<int>& hiddenTabIds);
    std::vector<LoadedTabGroup> m_loadedTabGroups;
    // A tab group floating alone in a plain frame: the frame names it by
    // its own id, and its tabs are kept under that id's key.
    static BOOL IsTabGroupId(int nId);
    void SaveLoneTabGroups(LPCTSTR lpszProfileName);
    // Gives each plain frame read that names a tab group its tabs, as
    // groups to gather; a frame whose group's tabs are not kept is left out
    // unless the frame has that group now.
    void ReadLoneTabGroups(std::vector<std::unique_ptr<CDARAMiniFrameWnd>>& frames,
                           std::vector<LoadedTabGroup>& groups);
    // The profile a load reads, for the values kept beside the layout.
    CString m_strLoadingProfile;
    BOOL m_bStateLoadFailed = FALSE;
    // While set, a loaded layout is not applied: the frame keeps the one
    // it has.
    BOOL m_bRestoreDisabled = FALSE;
    CList<HWND, HWND> m_lstHiddenByState;

    CFrameWnd* m_pParentWnd = nullptr;
    CObList m_lstControlBars;
    CObList m_lstAutoHideBars;
    CObList m_lstMiniFrames;
    CRect m_rectInPlace;
    CRect m_rectOuterEdgeBounds;
    CRect m_rectClientAreaBounds;
    DWORD m_dwEnabledDockBars = 0;
    DWORD m_dwEnabledSlideBars = 0;
    BOOL m_bEnableAdjustLayout = TRUE;
    BOOL m_bLockUpdate = FALSE;
    BOOL m_bDisableRecalcLayout = FALSE;
    BOOL m_bAdjustingBarLayout = FALSE;
    BOOL m_bRecalcLayoutInProgress = FALSE;
    BOOL m_bBarsMenuEnabled = FALSE;
    BOOL m_bBarsMenuShown = FALSE;
    CMap<UINT, UINT, CDARABaseControlBar*, CDARABaseControlBar*> m_mapBarsMenu;
    // The windows of the listed bars: a bar may be gone when its item is chosen.
    CMap<UINT, UINT, HWND, HWND> m_mapBarsMenuWnds;
    // The listed bar of that item while its window lives, else null.
    CDARABaseControlBar* BarsMenuBar(UINT nID) const;
    UINT m_uiBarsMenuCustomizeCmd = 0;
    CString m_strBarsMenuCustomizeText;
    // Adds an item for the bar unless the menu has its id already (with
    // bReplace, always, the bar taking the id's entry).
    void AppendBarsMenuItem(CMenu& menu, CDARABaseControlBar* pBar, BOOL bReplace = FALSE);
    // The pane each document of an MDI frame shows, then the panes a loaded
    // layout hid: they are in no dock row, so the user finds them here.
    void AppendDocumentAndHiddenPanes(CMenu& menu);

    CDARASmartDockingManager* m_pSDManager = nullptr;
    BOOL m_bIsPrintPreviewMode = FALSE;
    CList<HWND, HWND> m_lstHiddenForPreview;
    CList<HWND, HWND> m_lstHiddenByShowAll;
    CList<HWND, HWND> m_lstHiddenMiniFrames;
    BOOL m_bBarsHidden = FALSE;

    // The hover of a moving mini frame.
    CDARABaseControlBar* m_pLastTargetBar = nullptr;
    DWORD m_dwHoverStart = 0;
    int m_nLastStatus = 0;
    BOOL m_bHovering = FALSE;
    // The group frame a moving group frame hovers over.
    HWND m_hPendingMultiFrame = nullptr;
    // Starts the hover when asked; TRUE once it has lasted longer than the
    // delay, else the frame's dock timer is set for the rest of it.
};
