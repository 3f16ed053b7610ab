// Auto-hide: a pane pinned away is shown as a button on a thin strip along
// its frame side. The strip is an auto-hide toolbar in the side's auto-hide
// dock bar; hovering the button slides the pane out over the frame.
#pragma once

#include "officeui/docking/DARAControlBar.h"
#include "officeui/frames/DARADockBar.h"

#include <vector>

class CDARADockingControlBar;
class CDARAAutoHideToolBar;

class CDARAAutoHideButton : public CObject {
    DECLARE_DYNCREATE(CDARAAutoHideButton)
public:
    CDARAAutoHideButton() = default;
    ~CDARAAutoHideButton() override = default;

    virtual BOOL Create(CDARAAutoHideToolBar* pParentBar, CDARADockingControlBar* pAutoHideWnd, DWORD dwAlignment);
    virtual void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
    virtual BOOL IsVisible() const { return m_bVisible; }
    virtual void SetHot(BOOL bHot) { m_bHighlighted = bHot; }
    virtual BOOL IsHot() const { return m_bHighlighted; }
    virtual void Paint(CDC* pDC);
    virtual void PaintFace(CDC* pDC, const CRect& rect);
    virtual void PaintEdge(CDC* pDC, const CRect& rect, const CRect& rectBorders);
    virtual void UndoAutoHide(CDARADockingControlBar* pFirstBarInGroup);
    // The title's extent; none along the strip while another strip of the
    // group is the one on top and grouped buttons overlap.
    virtual CSize TextSize() const;
    // The button's size for its bar's icon and title, as thick as the
    // thickest strip of its row.
    CSize Size() const;
    // Grouped buttons overlap and only the one on top shows its title.
    static BOOL IsOverlappedStyle();
    BOOL IsHorizontal() const { return (m_dwAlignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }
    // Shows or hides the bar by sliding it; its strip becomes, or stops
    // being, the one on top of its group.
    void ShowBarWindow(BOOL bShow);
    CDARADockingControlBar* GetAutoHideWindow() const { return m_pAutoHideWindow; }
    CDARAAutoHideToolBar* GetParentToolBar() const { return m_pParentBar; }

    static int s_nBorderSize;   // 1
    static int s_nMarginSize;   // 2
    static int s_nTextMargin;   // 2
    // Added to the margin before the text of a button with neither icon nor
    // overlapping.
    static int s_nExtraGap;  // 0
    static int s_nOverlappedTextMargin;  // 10
    static BOOL s_bOverlappingTabs;      // TRUE

    CRect m_rect;
    BOOL m_bTop = FALSE;  // in front where buttons overlap
    DWORD m_dwAlignment = 0;
    BOOL m_bVisible = FALSE;
    BOOL m_bHighlighted = FALSE;
    CDARAAutoHideToolBar* m_pParentBar = nullptr;
    CDARADockingControlBar* m_pAutoHideWindow = nullptr;
};

class CDARAAutoHideToolBar : public CDARAControlBar {
    DECLARE_DYNCREATE(CDARAAutoHideToolBar)
public:
    CDARAAutoHideToolBar();
    ~CDARAAutoHideToolBar() override;

    CDARAAutoHideButton* AddButtonFor(CDARADockingControlBar* pAutoHideWnd, DWORD dwAlignment);
    // Removes the bar's button; the strip is taken out of its dock bar and
    // destroyed only when no button is left.
    BOOL RemoveButtonOf(CDARADockingControlBar* pAutoHideWnd);
    BOOL ShowButtonOf(CDARADockingControlBar* pAutoHideWnd, BOOL bShow);
    void RefreshStripVisibility();
    CDARADockingControlBar* GetFirstBar() const;
    void UnSetAutoHideMode(CDARADockingControlBar* pFirstBarInGroup);
    void RemoveAllButtons();
    CDARAAutoHideButton* ButtonFromPoint(CPoint pt) const;
    CDARAAutoHideButton* FindButtonOf(const CDARADockingControlBar* pBar) const;
    int GetButtonCount() const { return static_cast<int>(m_buttons.GetCount()); }
    // Sizes the window to its buttons.
    CSize UpdateSize();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // The strip layout sizes the window to its buttons.
    CSize CalcStripSize(int nLength, BOOL bVertRow) override;
    // Marks the strip whose bar is on top of its group; the group's other
    // strips lose the mark and the strips are laid out again.
    void SetLastStripFlag(BOOL bSet) override;
    // The first strip of this strip's group is this one.
    BOOL IsFirstOfGroup() const { return m_bBarFlag1; }
    BOOL IsOnTopOfGroup() const { return m_bBarFlag3; }
    void DoPaint(CDC* pDC) override;
    BOOL IsShownInBarsMenu() const override { return FALSE; }
    BOOL OnShowControlBarMenu(CPoint) override { return FALSE; }
    BOOL IsDockingPane() const override { return FALSE; }

    static int s_nHoverDelay;  // 400 ms
    static CRuntimeClass* s_pButtonClass;

    CObList m_buttons;
    CDARAAutoHideButton* m_pHotButton = nullptr;
    BOOL m_bHoverPending = FALSE;
    UINT_PTR m_nHoverTimerID = 0;
    BOOL m_bMouseTracked = FALSE;

protected:
    // A strip leaving its group hands the group's first, last and on-top
    // marks to its neighbours in the group.
    void HandOnGroupMarks();
    void PostNcDestroy() override { delete this; }
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnNcDestroy();
    DECLARE_MESSAGE_MAP()
};

class CDARAAutoHideDockBar : public CDARADockBar {
    DECLARE_DYNCREATE(CDARAAutoHideDockBar)
public:
    CDARAAutoHideDockBar() = default;

    BOOL CanAcceptBar(const CDARABaseControlBar* pBar) const override;
    // Every strip goes into the one row, after the strips already there;
    // the strip's place in the dock bar's list.
    POSITION DockBar(CDARAAutoHideToolBar* pToolBar, DARA_DOCK_METHOD dockMethod, LPCRECT lpRect);
    void DockBar(CDARAControlBar* pBar, DARA_DOCK_METHOD dockMethod, LPCRECT lpRect) override;
    // Lays the strips out from the corner offset, 14 pixels apart; the
    // rectangle does not matter.
    void RelayoutAfterResize(const CRect& rectNew) override;
    // Takes the strip's group out of auto-hide mode, the first strip's bar
    // docking back first and the others joining it as tabs; with null,
    // every group of the dock bar.
    void UnSetAutoHideMode(CDARAAutoHideToolBar* pAutoHideToolbar);
    void ArrangeStrips() { RelayoutAfterResize(CRect()); }

    static int s_nRowMargin;     // 2

    int m_nCornerStart = 0;
    int m_nCornerEnd = 0;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
