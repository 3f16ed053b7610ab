// The MDI frame's client window, subclassed: classic MDI, one tab per child
// (MDI tabs) or several groups of tabs side by side or stacked (MDI tab
// groups), and the saved tab layout.
#pragma once

#include "officeui/frames/DARAMDITabStrip.h"

#include <memory>
#include <vector>

class CDARAMDIChildWnd;
class CDARAMDIFrameWnd;

// What one saved tab or classic child holds.
struct CDARAMDISavedWindow {
    CString m_strDocument;
    // The document object saved with the window, if any; the frame's hooks
    // get it, and it goes with the record.
    std::shared_ptr<CObject> m_pDocument;
    CString m_strLabel;
    int m_nSplitterSide = 0;
    COLORREF m_clrBack = static_cast<COLORREF>(-1);
    int m_nBarID = -1;
    WINDOWPLACEMENT m_placement = {};
    BOOL m_bActive = FALSE;
};

// One saved tab window (the MDI tabs' strip or one group).
struct CDARAMDISavedStrip {
    int m_iActiveTab = 0;
    BOOL m_bActiveGroup = FALSE;
    std::vector<CDARAMDISavedWindow> m_tabs;
    BOOL m_bAutoColor = FALSE;
    std::vector<COLORREF> m_autoColors;
    BOOL m_bDocumentMenu = FALSE;
    BOOL m_bTabSwap = TRUE;
    int m_nBorderSize = 0;
    CRect m_rect;
};

// The whole saved layout, read completely before anything is changed.
struct CDARAMDISavedLayout {
    CDARAMDITabParams m_params;
    BOOL m_bSingleTabMode = FALSE;
    BOOL m_bGroupMode = FALSE;
    BOOL m_bTabsShown = FALSE;
    int m_nSplitOrientation = 0;
    int m_nMinGroupExtent = 40;
    int m_nNewGroupZone = 40;
    std::vector<CDARAMDISavedStrip> m_strips;
    std::vector<CDARAMDISavedWindow> m_classic;
};

// The registered messages the tab windows send while a splitter or a tab
// is dragged, each registered by name once per process.
struct CDARAMDITabDragMessages {
    CDARAMDITabDragMessages();
    UINT m_uiGetDragBounds;      // "VUZU_GETDRAGBOUNDS": wParam group, lParam RECT* (out, screen)
    UINT m_uiDragComplete;       // "VUZU_ON_DRAGCOMPLETE": wParam group, lParam RECT* (new, screen)
    UINT m_uiTabGroupMouseMove;  // "VUZU_ON_TABGROUPMOUSEMOVE": lParam the cursor in the tab window
    UINT m_uiMoveTabComplete;    // "VUZU_ON_MOVETABCOMPLETE": wParam the tab window, lParam the drop point
    UINT m_uiCancelTabMove;      // "VUZU_ON_CANCELTABMOVE"
};

const CDARAMDITabDragMessages& DARAMDITabDragMessages();

class CDARAMainClientAreaWnd : public CWnd {
    DECLARE_DYNAMIC(CDARAMainClientAreaWnd)
public:
    CDARAMainClientAreaWnd() = default;
    ~CDARAMainClientAreaWnd() override;

    // Makes the tab windows: the MDI tabs' one, or a group (bGroup).
    static CDARAMDITabStrip* (*s_pfnNewTabStrip)(BOOL bGroup);
    // The bounds a saved layout must keep; larger counts mean it is corrupt.
    static constexpr int kMaxSavedTabs = 1024;
    static constexpr int kMaxSavedGroups = 64;
    static constexpr int kMaxAutoColors = 64;
    // Lengths in pixels (the least extent of a group, the new-group zone).
    static constexpr int kMaxSavedExtent = 32767;
    // The workspace data version from which tabs carry a hosted bar's id.
    static constexpr int kBarIdVersion = 590335;

    void SetSingleTabMode(BOOL bEnable, const CDARAMDITabParams& params);
    void SetGroupMode(BOOL bEnable, const CDARAMDITabParams& params);
    BOOL IsSingleTabMode() const { return m_bSingleTabMode; }
    BOOL IsGroupMode() const { return m_bGroupMode; }
    BOOL AreTabsShown() const { return m_bTabsShown; }
    // The MDI tabs give way to a print preview and come back after it.
    void SetTabsShown(BOOL bShown) { m_bTabsShown = bShown; }
    const CDARAMDITabParams& GetTabParams() const { return m_tabSettings; }

    // Brings the tabs in line with the MDI children.
    void SyncTabs(BOOL bScrollToActive = FALSE);
    void SyncGroups(BOOL bScrollToActive = FALSE);
    // Makes the child's tab the active one (and its group the active group).
    void ActivateChildTab(HWND hwndChild);

    CDARAMDITabStrip* GetTabStrip() const { return m_tabStrip; }
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    CDARAMDITabStrip* GetGroup(int i) const;
    BOOL IsGroupWindow(CWnd* pWnd) const;
    CDARAMDITabStrip* FindTabStripOf(HWND hwndChild) const;
    CDARAMDITabStrip* GroupOfActiveChild() const;
    CDARAMDITabStrip* FindFlaggedGroup() const;
    CDARAMDITabStrip* NextGroup(CDARAMDITabStrip* pGroup) const;
    CDARAMDITabStrip* GroupFromPoint(CPoint ptScreen) const;
    int GetSplitOrientation() const { return m_nSplitOrientation; }
    int GetResizeRemainder() const { return m_nResizeRemainder; }

    // Groups: a new group after another, taking the rectangle (screen).
    CDARAMDITabStrip* AddGroupAfter(CDARAMDITabStrip* pAfter, const CRect& rectScreen, BOOL bSideBySide);
    BOOL MoveTabBetweenGroups(CDARAMDITabStrip* pSource, CDARAMDITabStrip* pTarget, int iTab = -1);
    void RetireGroup(CDARAMDITabStrip* pGroup);
    // Every group out of use at once (a saved layout brings its own).
    void RetireAllGroups();
    // What the tab context menu may offer: 1 new side-by-side group, 2 new
    // stacked group, 4 move to the previous group, 8 to the next, 0x10 make
    // the hosted bar a bar again.
    DWORD GetTabMenuPermissions() const;

    // Sends WM_CLOSE to the group's children (last tab first) or, with null,
    // to every MDI child; TRUE when all of them closed. While a layout loads
    // it stops at the first child that stays open.
    BOOL CloseChildren(CDARAMDITabStrip* pGroup);
    // TRUE while the children are closed for a layout being loaded.
    BOOL IsLoadingLayout() const { return m_bLoadingLayout; }

    // The splitter after a group: where it may go, and where it went.
    BOOL GetDragBounds(CDARAMDITabStrip* pGroup, CRect& rectBounds) const;
    BOOL OnDragComplete(CDARAMDITabStrip* pGroup, const CRect& rectNew);
    // A tab dragged by the group that holds the capture: the proposed drop
    // (empty: none) and the drop itself.
    BOOL OnTabGroupMouseMove(CPoint point);
    BOOL OnMoveTabComplete(CDARAMDITabStrip* pSource, CPoint point);
    const CRect& GetDropFeedback() const { return m_rectDropFeedback; }
    BOOL IsFeedbackSideBySide() const { return m_bFeedbackSideBySide; }

    // The layout in the registry ("%sMDIClientArea-%d", value "MDITabsState").
    BOOL SaveState(LPCTSTR lpszProfileName, int nIndex);
    BOOL LoadState(LPCTSTR lpszProfileName, int nIndex);
    void Serialize(CArchive& ar) override;
    // Reads a whole layout; FALSE (and nothing changed) when it is corrupt.
    static BOOL ReadLayout(CArchive& ar, int nDataVersion, CDARAMDISavedLayout& layout);
    // Puts a layout read by ReadLayout in place of the current one; FALSE
    // (and the open windows kept) when a child would not close.
    BOOL ApplyLayout(const CDARAMDISavedLayout& layout);

    // Places itself (and the tab windows) in the rectangle, in the frame's
    // client coordinates.
    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) override;
    void LayoutClient(LPRECT lpClientRect, UINT nAdjustType);
    // The tab settings, with the MDI preset, applied to a tab window.
    void ApplyTabSettings(CDARAMDITabStrip* pStrip);
    // The groups share the rectangle (client-area coordinates of the frame).
    void LayoutGroups(const CRect& rect);

    // Escape pressed in a child while a group's tab or splitter is dragged
    // ends the drag, changing nothing.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CDARAMDIFrameWnd* GetMDIFrame() const;
    // A new tab window (the MDI tabs' or a group's) under the parent, with
    // the tab settings applied; null when it cannot be made.
    virtual CDARAMDITabStrip* NewTabStrip(CWnd* pParent);
    void FitChildren();
    void HideScrollBars();
    void PositionGroupChildren(CDARAMDITabStrip* pGroup);
    // The icon a window shows on its tab (none with tab icons off), and a
    // tab brought in line with its window's text and icon (TRUE: changed).
    HICON TabIconFor(CWnd* pWnd) const;
    // The image list of a tab window's icons (the MDI tabs' m_imlTabIcons or
    // the group's own), and the cache of the image of each icon handle (the
    // client area's for the MDI tabs, the group tab window's own).
    CImageList* TabImagesOf(CDARAMDITabStrip* pStrip);
    CMap<HICON, HICON, int, int>& IconCacheOf(CDARAMDITabStrip* pStrip);
    // The image of the window's icon in the tab window's image list, added
    // and cached when new; -1 with tab icons off or without an icon.
    int TabImageFor(CDARAMDITabStrip* pStrip, CWnd* pWnd);
    // Tab icons off: the tab window loses its list and icon cache, the
    // client area's cache is emptied and the list loses every image.
    void DropTabImages(CDARAMDITabStrip* pStrip);
    // A group's image list goes with the group.
    void DeleteGroupImages(CDARAMDITabStrip* pGroup);
    BOOL RefreshTab(CDARAMDITabStrip* pStrip, int iTab, CWnd* pWnd);
    void ApplyStrip(CDARAMDITabStrip* pStrip, const CDARAMDISavedStrip& saved, BOOL bSetGroup);
    void WriteStrip(CArchive& ar, CDARAMDITabStrip* pStrip) const;
    void WriteClassic(CArchive& ar) const;
    HWND OpenSavedWindow(const CDARAMDISavedWindow& saved, BOOL bTabbed);
    LRESULT OnMDIDestroy(HWND hwndChild);
    void ForgetInKeptGroup(HWND hwndChild);
    LRESULT OnMDINext(HWND hwndChild, BOOL bPrevious);
    BOOL ClassicChildrenShown() const;
    void SetDropFeedback(const CRect& rect, BOOL bSideBySide);

    CDARAMDITabStrip* m_tabStrip = nullptr;
    BOOL m_bTabsShown = FALSE;
    BOOL m_bSingleTabMode = FALSE;
    // The MDI tabs' icons, one image per distinct icon, and the image of
    // each icon handle.
    CImageList m_imlTabIcons;
    CMap<HICON, HICON, int, int> m_iconIndexCache;
    BOOL m_bGroupMode = FALSE;
    CDARAMDITabParams m_tabSettings;
    std::vector<CDARAMDITabStrip*> m_groups;
    // One icon image list per group, owned.
    CMap<CDARAMDITabStrip*, CDARAMDITabStrip*, CImageList*, CImageList*> m_groupImageLists;
    std::vector<CDARAMDITabStrip*> m_retiredGroups;
    int m_nSplitOrientation = 0;
    int m_nMinGroupExtent = 40;
    int m_nNewGroupZone = 40;
    CRect m_rectDropFeedback = CRect(0, 0, 0, 0);
    BOOL m_bFeedbackSideBySide = FALSE;
    BOOL m_bLayoutSuspended = FALSE;
    BOOL m_bLoadingLayout = FALSE;
    int m_nResizeRemainder = 0;
    CStringList m_loadedDocuments;
};
