// The feedback of a bar or mini frame being dragged: the XOR outline of the
// place the window would take, floating or docked, and the tab-shaped
// outline over a docking pane it would join. Under smart docking the hint
// window shows these places instead of an outline.
#pragma once

#include "classlib/Afx.h"

class CDARADockManager;
class CDARABaseControlBar;
class CDARABaseTabbedBar;
class CDARADockingControlBar;
class CDARASmartDockingManager;

class CDARADragFrameImpl {
public:
    CDARADragFrameImpl() = default;
    // Destroys the placeholder bar.
    virtual ~CDARADragFrameImpl();
    CDARADragFrameImpl(const CDARADragFrameImpl&) = delete;
    CDARADragFrameImpl& operator=(const CDARADragFrameImpl&) = delete;

    void Init(CWnd* pDraggedWnd);
    void Reset();
    // One step of the drag at the cursor; bForce skips the start threshold.
    void MoveDragFrame(BOOL bForce = FALSE);
    // Erases the outline; with bClearInternalRects the target becomes the
    // final target and the rectangles are emptied.
    void EndDrawDragFrame(BOOL bClearInternalRects = TRUE);
    void OutlineTab(CDARABaseControlBar* pBar, BOOL bErase);
    void RemoveTabPreDocking(CDARABaseControlBar* pBar = nullptr) { RemoveTabPlaceholder(pBar); }
    // A tab labelled with the dragged window's title joins the tabbed bar
    // for as long as the window hovers there; the bar becomes the tab target.
    void InsertTabPlaceholder(CDARABaseTabbedBar* pTabbedBar, BOOL bFirstTime);
    // Takes the placeholder tab, or the tab outline, away again.
    void RemoveTabPlaceholder(CDARABaseControlBar* pBar = nullptr);
    // The bar the window would join as a tab: a tabbed bar showing its tab
    // row gets the placeholder tab, a plain pane the tab outline.
    void TargetForTab(CDARABaseControlBar* pBar);
    // Whether a placeholder tab or a tab outline is shown.
    BOOL ShowsTab() const { return m_nInsertedTabID >= 0 || m_bOutDockFrame; }
    // A tabbed bar whose tab row shows, so that a placeholder tab can join it.
    static BOOL ShowsTabRow(const CDARABaseTabbedBar* pTabbedBar);

    // The tab and body of the tab-shaped outline over a bar's rectangle.
    static void CalcTabOutline(const CRect& rectBar, int nTextHeight, BOOL bTabsOnTop, CRect& rectTab,
                               CRect& rectBody, CRect& rectJoint);

    // The cursor, read through a seam so that tests can drive a drag.
    static BOOL(WINAPI* s_pfnGetCursorPos)(LPPOINT);

    CPoint m_ptHot = CPoint(0, 0);
    CRect m_rectDrag;
    CRect m_rectExpectedDocked;
    CDARABaseControlBar* m_pFinalTargetBar = nullptr;
    // Whether the drag ended with a tab shown on the final target: the
    // window joins it as a tab.
    BOOL m_bFinalTabShown = FALSE;
    CDARABaseControlBar* m_pOldTargetBar = nullptr;
    BOOL m_bTabErased = FALSE;
    BOOL m_bDragStarted = FALSE;
    int m_nInsertedTabID = -1;
    int m_nOldThickness = 4;
    CDARADockManager* m_pDockManager = nullptr;
    CWnd* m_pDraggedWnd = nullptr;
    CDARABaseControlBar* m_pTargetBar = nullptr;
    BOOL m_bOutDockFrame = FALSE;
    // The tab a hovering window shows in a tabbed bar; made once, owned.
    CDARADockingControlBar* m_pPlaceholder = nullptr;
    // The dragged window was hidden while its placeholder tab shows.
    BOOL m_bDraggedHidden = FALSE;

private:
    // The smart-docking manager while a smart drag runs, else null.
    CDARASmartDockingManager* SmartDockingShown() const;
    void DrawFrame(const CRect& rectOld, const CRect& rectNew, BOOL bFirstTime, int nNewThickness,
                   int nOldThickness);
};
