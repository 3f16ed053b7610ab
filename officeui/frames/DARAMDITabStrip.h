// The tab row that shows one tab per MDI child. The MDI client area talks to
// it only through this class: the MDI tabs are the library's tab window
// behind it (CDARAMDITabWndStrip), the tab groups this class's own small
// strip, a row of tabs along the top with the content area below it.
#pragma once

#include "classlib/Afx.h"

#include <vector>

// The settings both tab modes apply to their tab windows.
struct CDARAMDITabParams {
    int m_tabLocation = 1;  // 1 top, 0 bottom
    int m_style = 3;
    BOOL m_bTabIcons = FALSE;
    BOOL m_bTabCloseButton = TRUE;
    BOOL m_bTabCustomTooltips = FALSE;
    BOOL m_bAutoColor = FALSE;
    BOOL m_bDocumentMenu = FALSE;  // the strip's button option
    BOOL m_bEnableTabSwap = TRUE;
    int m_nTabBorderSize = 2;
    BOOL m_bFlatFrame = TRUE;
    BOOL m_bActiveTabCloseButton = FALSE;
};

class CDARAMDITabStrip : public CWnd {
    DECLARE_DYNAMIC(CDARAMDITabStrip)
public:
    CDARAMDITabStrip() = default;

    // Tabs send this registered message ("VUZU_ONCHANGE_ACTIVE_TAB") to the
    // notify window when a click activates one; wParam is the tab index.
    static UINT GetActivateMessage();

    virtual BOOL CreateStrip(CWnd* pParent, CWnd* pNotify, const CDARAMDITabParams& params);
    virtual void ApplyParams(const CDARAMDITabParams& params);

    virtual int GetTabsNum() const { return static_cast<int>(m_tabs.size()); }
    virtual int FindTab(HWND hwnd) const;
    virtual HWND GetTabWnd(int iTab) const;
    virtual void AddTab(HWND hwnd, LPCTSTR lpszLabel, HICON hIcon);
    virtual BOOL RemoveTab(int iTab);
    virtual BOOL SetTabLabel(int iTab, LPCTSTR lpszLabel);
    virtual CString GetTabLabel(int iTab) const;
    virtual BOOL SetTabIcon(int iTab, HICON hIcon);
    virtual HICON GetTabIcon(int iTab) const;
    virtual COLORREF GetTabBkColor(int iTab) const;
    virtual BOOL SetTabBkColor(int iTab, COLORREF color);
    virtual int GetActiveTab() const { return m_iActiveTab; }
    virtual BOOL SetActiveTab(int iTab);
    // The tab under a point in the strip's client coordinates, or -1.
    virtual int TabFromPoint(CPoint point) const;
    // Where the MDI client goes, in the strip's client coordinates.
    virtual CRect GetContentRect() const;
    virtual int GetTabRowHeight() const { return m_nRowHeight; }
    virtual CRect GetTabRect(int iTab) const;

    // The group state the client area keeps in each strip.
    BOOL m_bActiveGroup = FALSE;
    int m_nSplitterSide = 0;  // 0 none, 1 at its right, 2 at its bottom
    CDARAMDITabParams m_params;

protected:
    struct Tab {
        HWND m_hwnd = nullptr;
        CString m_strLabel;
        HICON m_hIcon = nullptr;
        COLORREF m_clrBack = static_cast<COLORREF>(-1);
    };
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCancelMode();
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    void RecalcTabs();

    std::vector<Tab> m_tabs;
    std::vector<CRect> m_rects;
    int m_iActiveTab = -1;
    int m_nRowHeight = 24;
    CWnd* m_pNotify = nullptr;
    // A tab pressed and perhaps dragged towards another group.
    int m_iDragTab = -1;
    CPoint m_ptDragStart;
    BOOL m_bTabDragging = FALSE;
};
