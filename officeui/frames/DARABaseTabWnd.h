// The abstract tab window: a row of tabs, each bound to one child window. It
// keeps the tab records, the active tab, images, colours, tooltips, in-place
// renaming, dragging a tab along the row, tearing a tab off into a floating
// bar and archiving of the tab set, and tells its owner what happened through
// registered messages. Derived windows lay the row out and paint it.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDragDrop.h"
#include "officeui/controls/DARAWnd.h"

class CDARABaseTabWnd;
class CDARADockingControlBar;

// The registered notifications of the tab windows, registered by name once
// per process. All are sent; see CDARABaseTabWnd for who receives them.
struct CDARATabMessages {
    CDARATabMessages();
    UINT m_uiChangeActiveTab;    // "VUZU_ONCHANGE_ACTIVE_TAB": wParam new index, lParam the tab window
    UINT m_uiChangingActiveTab;  // "VUZU_ON_CHANGING_ACTIVE_TAB": nonzero answer vetoes
    UINT m_uiMoveTab;            // "VUZU_ON_MOVE_TAB": wParam old index, lParam new index
    UINT m_uiRenameTab;          // "VUZU_ON_RENAME_TAB": wParam index, lParam the new label; nonzero refuses
    UINT m_uiGetTabToolTip;      // "VUZU_ON_GET_TAB_TOOLTIP": lParam a CDARATabToolTipInfo to fill
};
const CDARATabMessages& DARATabMessages();

// A string of the program's resources, else the given text.
CString DARALoadTabString(UINT nID, LPCTSTR lpszDefault = L"");

// What "VUZU_ON_GET_TAB_TOOLTIP" asks the owner to fill.
struct CDARATabToolTipInfo {
    CString m_strText;
    CDARABaseTabWnd* m_pTabWnd = nullptr;
    int m_nTabIndex = -1;
};

// One tab.
class CDARATabInfo : public CObject {
public:
    CDARATabInfo(const CString& strText, UINT uiIcon, CWnd* pWnd, int iTabID, BOOL bDetachable);
    ~CDARATabInfo() override;
    CDARATabInfo(const CDARATabInfo&) = delete;
    CDARATabInfo& operator=(const CDARATabInfo&) = delete;

    CString m_strText;
    UINT m_uiIcon;  // image index, (UINT)-1 for none
    HICON m_hIcon = nullptr;  // owned copy
    CRect m_rect;
    BOOL m_bVisible = TRUE;
    CWnd* m_pWnd;
    BOOL m_bIsListView;
    BOOL m_bFlag = FALSE;
    int m_iTabID;
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrBack = (COLORREF)-1;
    BOOL m_bIconOnly = FALSE;
    BOOL m_bAlwaysShowToolTip = FALSE;
    BOOL m_bDetachable;
    int m_nFullWidth = 0;  // set by the derived layout
};

// A tab as read from an archive, applied later by ApplySavedTabState.
class CDARATabSavedInfo : public CObject {
public:
    CString m_strText;
    BOOL m_bVisible = TRUE;
    int m_nControlID = 0;
    BOOL m_bDetachable = FALSE;
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrBack = (COLORREF)-1;
};

// Drags over the tab row: a drag hovering over another tab activates it.
class CDARATabDropTarget : public COleDropTarget {
public:
    CDARABaseTabWnd* m_pOwner = nullptr;
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
};

class CDARABaseTabWnd : public CDARAWnd {
    DECLARE_DYNAMIC(CDARABaseTabWnd)
public:
    CDARABaseTabWnd();
    ~CDARABaseTabWnd() override;

    // Archived tab sets hold at most this many tabs; a larger count is corrupt.
    static constexpr int kMaxArchivedTabs = 4096;

    // ---- row geometry (derived windows) ----
    virtual BOOL IsInTabRow(int x, int y) const = 0;
    virtual void GetTabRowRects(CRect& rectTop, CRect& rectBottom) const = 0;
    virtual void RecalcLayout() = 0;
    virtual BOOL SetActiveTab(int iTab) = 0;
    virtual void EnableLabelEdit(BOOL bEnable) = 0;
    virtual void AdjustEditRect(CRect& rectEdit) = 0;
    // Null when a double click hit a tab, else the window to pass it to.
    virtual CWnd* FindDblClkTarget(CPoint point) = 0;

    // ---- images ----
    virtual BOOL SetImageList(HIMAGELIST hImageList);
    virtual BOOL SetImageList(UINT uiID, int cx = 15, COLORREF clrTransp = RGB(255, 0, 255));
    virtual void ClearImageList();
    virtual void RecalcTabRowHeight();
    virtual int GetTabRowHeight() const { return m_nTabsHeight; }

    // ---- tabs ----
    virtual void AddTab(CWnd* pTabWnd, UINT uiResTabLabel, UINT uiImageId = (UINT)-1, BOOL bDetachable = TRUE);
    virtual void AddTab(CWnd* pTabWnd, LPCTSTR lpszTabLabel, UINT uiImageId = (UINT)-1, BOOL bDetachable = TRUE);
    virtual void InsertTab(CWnd* pTabWnd, UINT uiResTabLabel, int nInsertAt, UINT uiImageId = (UINT)-1,
                           BOOL bDetachable = TRUE);
    virtual void InsertTab(CWnd* pTabWnd, LPCTSTR lpszTabLabel, int nInsertAt, UINT uiImageId = (UINT)-1,
                           BOOL bDetachable = TRUE);
    virtual BOOL RemoveTab(int iTab, BOOL bRecalcLayout = TRUE);
    virtual void RemoveAllTabs();
    virtual BOOL DetachTab(int nDockMethod, int nTabNum = -1, BOOL bHide = FALSE);
    virtual int GetVisibleTabCount() const;
    virtual BOOL ShowTab(int iTab, BOOL bShow = TRUE, BOOL bRecalcLayout = TRUE, BOOL bActivate = FALSE);
    virtual int GetTabCount() const { return m_iTabsNum; }
    virtual CWnd* GetTabWnd(int iTab) const;
    virtual CWnd* GetUnwrappedTabWnd(int iTab) const;
    virtual BOOL GetTabRect(int iTab, CRect& rect) const;
    virtual BOOL SetTabLabel(int iTab, const CString& strLabel);
    virtual UINT GetTabImage(int iTab) const;
    virtual BOOL SetTabImage(int iTab, UINT uiImage);
    virtual BOOL IsTabImageOnly(int iTab) const;
    virtual BOOL SetTabImageOnly(int iTab, BOOL bIconOnly = TRUE, BOOL bAlwaysShowToolTip = FALSE);
    virtual BOOL SetTabIconHandle(int iTab, HICON hIcon);
    virtual HICON GetTabIconHandle(int iTab) const;
    virtual COLORREF GetTabBackColour(int iTab) const;
    virtual BOOL SetTabBackColour(int iTab, COLORREF color = (COLORREF)-1);
    virtual COLORREF GetTabTextColour(int iTab) const;
    virtual BOOL SetTabTextColour(int iTab, COLORREF color = (COLORREF)-1);
    virtual BOOL IsTabDetachable(int iTab) const;
    virtual BOOL SetTabDetachable(int iTab, BOOL bEnable = TRUE);
    virtual BOOL BeginLabelEdit(int iTab);
    virtual BOOL EndLabelEdit();
    virtual BOOL OnLabelEdited(int /*iTab*/, const CString& /*strNewLabel*/) { return TRUE; }
    virtual CWnd* GetActiveWnd() const;
    virtual int TabFromPoint(const CPoint& pt) const;
    virtual int TabFromWindow(HWND hWnd) const;
    virtual int TabFromId(int nTabID) const;
    virtual void SetActiveTabBackColour(COLORREF clr = (COLORREF)-1);
    virtual void SetActiveTabTextColour(COLORREF clr = (COLORREF)-1);
    virtual COLORREF GetActiveTabBackColour() const;
    virtual COLORREF GetActiveTabTextColour() const;
    virtual BOOL TabHasImage(int iTab) const;
    virtual void SetTabFrameSize(int nTabBorderSize, BOOL bRepaint = TRUE);
    virtual int GetTabFrameSize() const;
    virtual void ApplySavedTabState(BOOL bKeepSavedOrder = TRUE);
    virtual CWnd* GetFirstVisibleTab(int iStartFrom, int& iTabNum) const;
    virtual CWnd* GetFirstVisibleTab(int& iTabNum) const { return GetFirstVisibleTab(0, iTabNum); }
    virtual CWnd* GetLastVisibleTab(int& iTabNum) const;
    virtual void SwapTabs(int nFisrtTabID, int nSecondTabID);
    virtual void MoveTab(int nSource, int nDest);
    virtual CSize GetLargestWindowSize() const;
    virtual void OnTabsChanged() {}
    virtual void NotifyActiveTabChanged(int iTab);
    // Activates the tab; the owner is told of the change once, by the
    // activation itself or afterwards.
    BOOL ActivateAndNotify(int iTab);
    // TRUE when the owner allows the tab to become active.
    virtual BOOL QueryActiveTabChanging(int iTab);
    virtual void CloseTabWindow(CWnd* pWnd);
    virtual void SetTabLocation(int nLocation);
    virtual BOOL IsTabVisible(int iTab) const;
    // Feature queries of derived windows: highlight tracking in every mouse
    // move, and keeping the highlight on release (which also repaints the row).
    virtual BOOL IsTrackingHighlight() const { return FALSE; }
    virtual BOOL KeepsHighlightOnRelease() const { return FALSE; }
    virtual BOOL IsLabelEditEnabled() const { return m_bIsInPlaceEdit; }
    virtual BOOL IsHideSingleTab() const { return m_bHideSingleTab; }
    virtual void SetHideSingleTab(BOOL bHide = TRUE);
    virtual BOOL HasColouredTabs() const;
    virtual DROPEFFECT OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return DROPEFFECT_NONE; }
    virtual DROPEFFECT OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
    virtual void OnDragLeave() {}
    virtual DROPEFFECT OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
    virtual void ReleaseTabs();
    virtual int ResolveTabToDetach(int nTabNum) const { return nTabNum == -1 ? m_iActiveTab : nTabNum; }
    virtual CWnd* CreateDetachableWrapper(CWnd* pWnd, LPCTSTR lpszTabLabel, BOOL bDetachable);
    virtual void BuildAutoColors();
    virtual BOOL IsActivateOnRelease() const { return m_bActivateOnRelease; }

    // ---- what the visual manager's tab drawing asks ----
    virtual COLORREF GetTabBkColor(int iTab) const { return GetTabBackColour(iTab); }
    virtual BOOL IsFlatTab() const { return FALSE; }
    virtual BOOL IsOneNoteStyle() const { return FALSE; }
    virtual BOOL IsVS2005Style() const { return FALSE; }
    virtual BOOL IsLeftRightRounded() const { return FALSE; }
    virtual BOOL IsTabsOnTop() const { return m_nTabLocation == 1; }
    virtual int GetTabsHeight() const { return m_nTabsHeight; }
    virtual int GetImageMargin() const { return kImageMargin; }
    virtual BOOL IsTabCloseButton() const { return FALSE; }
    virtual CRect GetTabCloseButton() const { return m_rectCloseButton; }
    virtual BOOL IsTabCloseButtonHighlighted() const { return m_bCloseBtnHighlighted; }
    virtual BOOL IsTabCloseButtonPressed() const { return m_bCloseBtnPressed; }
    virtual BOOL GetTabLabel(int iTab, CString& strLabel) const;
    virtual CSize GetImageSize() const { return m_sizeImage; }
    virtual HICON GetTabHicon(int iTab) const { return GetTabIconHandle(iTab); }
    virtual CImageList* GetImageList() const;
    virtual int GetActiveTab() const { return m_iActiveTab; }
    virtual void GetTabsRect(CRect& rect) const { rect.SetRectEmpty(); }
    virtual BOOL IsMnemonicsShown() const { return TRUE; }
    virtual BOOL IsActiveTabWindowColor() const { return FALSE; }
    virtual BOOL IsDialogControl() const { return FALSE; }

    // ---- non-virtual ----
    BOOL SetTabsOrder(const CArray<int, int>& arOrder);
    void EnableAutoColor(BOOL bEnable = TRUE);
    void SetAutoColors(const CArray<COLORREF, COLORREF>& arColors);
    const CArray<COLORREF, COLORREF>& GetAutoColors() const { return m_arAutoColors; }
    // TRUE while the auto colours are the library's own palette.
    BOOL HasDefaultAutoColors() const { return m_bIsDefaultAutoColor; }
    void SetOwnerTooltips(BOOL bEnable = TRUE) { m_bCustomToolTips = bEnable; }
    void SetFrameFlag(BOOL bFlag, BOOL bRepaint = TRUE);
    BOOL GetFrameFlag() const { return m_bFrameFlag; }
    void ClearImageListAndIconCache();
    void InvalidateTab(int iTab);
    void BeginDrag();
    BOOL FindTabByCtrlID(int nCtrlID, CDARATabInfo*& pInfo) const;
    void Serialize(CArchive& ar) override;
    // One tab's record of the archive, as Serialize writes it for each tab.
    static void WriteTabRecord(CArchive& ar, const CString& strText, BOOL bVisible, int nControlID, BOOL bDetachable,
                               COLORREF clrText = (COLORREF)-1, COLORREF clrBack = (COLORREF)-1);
    int GetTabLocation() const { return m_nTabLocation; }
    int GetLastActiveTab() const { return m_iLastActiveTab; }
    int GetHighlightedTab() const { return m_iHighlighted; }
    BOOL IsEditingLabel() const { return m_pInPlaceEdit != nullptr; }
    CEdit* GetInPlaceEdit() const { return m_pInPlaceEdit; }
    const CObList& GetSavedTabs() const { return m_lstSavedTabs; }
    CDARATabInfo* GetTabInfo(int iTab) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    static constexpr int kTextMargin = 4;
    static constexpr int kImageMargin = 4;

    // Settings.
    BOOL m_bWrapDetachable = FALSE;
    BOOL m_bActivateLastVisible = FALSE;
    BOOL m_bHighLightTabs = FALSE;
    BOOL m_bActivateOnRightClick = FALSE;
    BOOL m_bAutoDestroyWindow = FALSE;
    BOOL m_bHideInactiveWnd = TRUE;
    BOOL m_bActivateOnRelease = FALSE;
    BOOL m_bReorderByDrag = TRUE;
    BOOL m_bFocusOnly = FALSE;
    BOOL m_bActivateLastActive = FALSE;
    // After a tab switch under a redraw lock, the parent is redrawn only
    // where the tab window is.
    BOOL m_bPartialRedraw = FALSE;
    CRuntimeClass* m_pWrapperRTC = nullptr;

protected:
    // A field of a tab's record, or the fallback for an index out of range.
    template <typename T>
    T TabField(int iTab, T CDARATabInfo::*field, T fallback) const
    {
        const CDARATabInfo* info = GetTabInfo(iTab);
        return info ? info->*field : fallback;
    }
    template <typename T>
    BOOL SetTabField(int iTab, T CDARATabInfo::*field, T value)
    {
        CDARATabInfo* info = GetTabInfo(iTab);
        if (!info)
            return FALSE;
        info->*field = value;
        return TRUE;
    }
    // Sends a notification to the parent, then to the top-level frame when
    // that is another window; answers the first non-zero result when
    // bStopOnNonZero, else the parent's.
    LRESULT NotifyOwner(UINT message, WPARAM wParam, LPARAM lParam, BOOL bStopOnNonZero) const;
    // "VUZU_ON_MOVE_TAB" to the parent, and to the frame for the tabs of a
    // docking group or of the MDI client area.
    void NotifyTabMoved(int iFrom, int iTo);
    void AddToolFor(const CDARATabInfo& info);
    void DeleteToolFor(const CDARATabInfo& info);
    // Moves the active record as records move, re-activating it when its index changed.
    void FollowActiveRecord(CDARATabInfo* pActive);
    void FinishDetach(int nDockMethod, CDARADockingControlBar* pBar);
    // Docking bars of the saved set that no tab holds now come back into
    // this window's tabbed bar from wherever the dock manager finds them.
    void ReattachSavedBars();
    void StopLabelEdit();

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCancelMode();
    void OnSysColorChange();
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    BOOL OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

public:
    int m_nTabLocation = 0;
    CArray<CDARATabInfo*, CDARATabInfo*> m_arTabs;
    int m_iTabsNum = 0;
    int m_iActiveTab = -1;
    int m_iTabBeforeDrag = -1;
    CImageList m_Images;
    HIMAGELIST m_hImageList = nullptr;
    CSize m_sizeImage{0, 0};
    CMap<HICON, HICON, int, int> m_mapIconIndex;
    CToolTipCtrl* m_pToolTip = nullptr;
    CToolTipCtrl* m_pToolTipClose = nullptr;
    BOOL m_bCustomToolTips = FALSE;
    int m_nNextTabID = 1;
    int m_nTabBorderSize = 2;
    int m_nTabsHeight = 0;
    int m_iHighlighted = -1;
    int m_iPressed = -1;
    BOOL m_bHideSingleTab = FALSE;
    COLORREF m_clrActiveTabBk = (COLORREF)-1;
    COLORREF m_clrActiveTabFg = (COLORREF)-1;
    CBrush m_brActiveTab;
    CFont m_fntTabs;
    CFont m_fntTabsBold;
    BOOL m_bFrameFlag = FALSE;
    int m_iEditedTab = -1;
    CEdit* m_pInPlaceEdit = nullptr;
    BOOL m_bIsInPlaceEdit = FALSE;
    BOOL m_bReadyToDetach = FALSE;
    CPoint m_ptStartDrag{0, 0};
    int m_nOffsetFromTabLeft = 0;
    CObList m_lstSavedTabs;
    int m_nSavedActiveTab = 0;
    int m_nSavedLocation = 0;
    CDARATabDropTarget m_DropTarget;
    CArray<COLORREF, COLORREF> m_arAutoColors;
    BOOL m_bIsAutoColor = FALSE;
    BOOL m_bIsDefaultAutoColor = TRUE;
    int m_iLastActiveTab = -1;
    BOOL m_bActivateTabNotified = FALSE;
    BOOL m_bUserSelectedTab = FALSE;
    BOOL m_bWindowPosChanged = FALSE;
    BOOL m_bCloseBtnHighlighted = FALSE;
    BOOL m_bCloseBtnPressed = FALSE;
    CRect m_rectCloseButton;
    BOOL m_bMouseActivation = FALSE;
};
