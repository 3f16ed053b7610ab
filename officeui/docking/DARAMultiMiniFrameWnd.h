// A floating frame that holds a group of docking panes, side by side or
// stacked with sliders between them, as a frame side holds them. Panes
// with the multi-bar floating style float in one; further panes dropped on
// it join the group, and the group moves, docks and floats as a whole.
#pragma once

#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARAMiniFrameWnd.h"

#include <vector>

class CDARADockingControlBar;

class CDARAMultiMiniFrameWnd : public CDARAMiniFrameWnd {
    DECLARE_SERIAL(CDARAMultiMiniFrameWnd)
public:
    CDARAMultiMiniFrameWnd();
    ~CDARAMultiMiniFrameWnd() override;

    // A group frame at the rectangle holding the pane alone (the one it is
    // alone in already, else a new one it moves to); null on failure.
    static CDARAMultiMiniFrameWnd* CreateForBar(CDARADockingControlBar* pBar, const CRect& rect);

    CDARABarContainerManager& GetContainerManager() { return m_barContainerManager; }
    const CDARABarContainerManager& GetContainerManager() const { return m_barContainerManager; }

    // ---- the group ----
    BOOL CanBeDockedToBar(const CDARADockingControlBar* pDockingBar) const override;
    BOOL CanBeAttached() const override;
    int GetControlBarCount() const override;
    int GetVisibleBarCount() const override;
    CWnd* GetFirstVisibleBar() const override;
    CWnd* GetControlBar() const override;
    // The title of the only visible pane; none while several show.
    void GetCaptionText(CString& strCaption) const override;
    // Takes the first pane of an empty frame; later panes join by DockBar.
    void AddControlBar(CDARABaseControlBar* pWnd) override;
    void RemoveControlBar(CDARABaseControlBar* pWnd, BOOL bDestroy = FALSE, BOOL bNoDelayedDestroy = FALSE) override;
    void ReplaceControlBar(CDARABaseControlBar* pBarOrg, CDARABaseControlBar* pBarReplaceWith) override;
    CDARABaseControlBar* ControlBarFromPoint(CPoint point, int nSensitivity, BOOL bCheckVisibility) const override;
    void CalcExpectedDockedRect(CWnd* pWnd, CPoint point, CRect& rect, BOOL& bDrawTab,
                                CDARADockingControlBar*& pTarget) override;
    void RecalcLayout() override;
    void AdjustLayout() override {}
    void SizeToContent() override;
    void CloseMiniFrame() override;
    void SaveRecentFloatingState() override;
    void CheckRollUpStyle() override;
    void OnShowControlBar(CDARABaseControlBar* pBar, BOOL bShow) override;
    void OnBarsVisibilityChanged() override;
    BOOL DockToRecentPos() override;
    int SetDockingTarget(int nAction, CDARABaseControlBar* pTarget) override;
    CDARABaseControlBar* DockBarStandard(BOOL& bWasDocked) override;
    // Every pane of the group saves (loads) its own state.
    BOOL SaveState(LPCTSTR lpszProfileName, int nIndex) override;
    BOOL LoadState(LPCTSTR lpszProfileName, int nIndex) override;
    void StoreRecentDockInfo(CDARADockingControlBar* pBar) override;
    void StoreRecentTabInfo(CDARADockingControlBar* pBar, CDARABaseTabbedBar* pTabbedBar) override;
    // The frame's bar handle names the first pane still in the group.
    void KeepRepresentativeBar();
    // Stops rolling up unless a visible pane still asks for it.
    void CheckRollUpStyleOff() override;
    // Drops panes whose windows are gone.
    void ValidateBar() override;
    void RefreshBarFrames() override;

    // ---- joining and leaving ----
    // Merges another multi frame's group here, beside the pane under the
    // cursor; 0 when it docked, 1 otherwise.
    virtual int DockFrame(CDARAMiniFrameWnd* pDockedFrame, DARA_DOCK_METHOD dockMethod);
    // Drops one pane beside the pane under the cursor, on the side whose
    // edge the cursor is at; 0 when it went in, 1 otherwise.
    virtual int DockBar(CDARADockingControlBar* pBar);
    // Puts the pane beside the target on the side (CBRS_ALIGN_*); 0 when it
    // went in, 1 otherwise.
    int InsertBarAt(CDARADockingControlBar* pBar, CDARADockingControlBar* pTarget, DWORD dwSide);
    // Puts a pane back at the place it last had in this frame.
    virtual BOOL AddRecentControlBar(CDARADockingControlBar* pBar);
    // The recorded tab group of the pane, when it is still in this frame,
    // takes the pane back as a tab; FALSE when there is none.
    BOOL ReturnToRecentTabGroup(CDARADockingControlBar* pBar);
    virtual void DockRecentControlBarToMainFrame(CDARADockingControlBar* pBar);
    virtual BOOL RegisterBar(CDARABaseControlBar* pBar);
    // The panes in the group's order, visible ones only when asked.
    // Every visible pane becomes an MDI tabbed document.
    void ConvertToTabbedDocument() override;
    void CollectBars(std::vector<CDARADockingControlBar*>& bars, BOOL bVisibleOnly) const;

    HWND m_hWndLastFocused = nullptr;

    // ---- saved layouts ----
    // The frame's own fields, then its group's archive (its tree and its
    // panes). Read, the group waits in the loaded tree until SetDockState
    // puts the panes in.
    void Serialize(CArchive& ar) override;
    void SetDockState(CDARADockManager* pManager) override;
    // SetDockState for a frame made with its group from the archive: its
    // tab groups take the tabs their parts recorded, those left without
    // any go, and the panes show and register as the frame's.
    void SetLoadedDockState(CDARADockManager* pManager);
    // Made with its group from the archive (not only read).
    BOOL m_bLoadedLive = FALSE;
    std::vector<CDARABarContainer::LoadedNode> m_loadedTree;
    std::vector<int> m_loadedIds;
    std::vector<CDARABarContainer::LoadedTabSet> m_loadedTabSets;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnSize(UINT nType, int cx, int cy);
    void OnSizing(UINT nSide, LPRECT lpRect);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnCheckEmptyMiniFrame(WPARAM, LPARAM);
    // Every visible pane of the group joins the target as a tab; 0 when
    // some did.
    int AttachGroupAsTabs(CDARADockingControlBar* pTarget);
    CDARABaseControlBar* JoinAsTabs(CDARADockingControlBar* pTarget) override;
    // Docks the whole group to the frame's side (at its outer edge with
    // bOuterEdge) under a new default slider.
    BOOL DockGroupToFrameEdge(CDARADockManager* pManager, DWORD dwSide, BOOL bOuterEdge);
    DECLARE_MESSAGE_MAP()

    CDARABarContainerManager m_barContainerManager;
};
