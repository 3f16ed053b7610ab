// The tab row that shows one tab per MDI child: the library's tab window,
// hosted in a window of its own that the client area places and talks to.
// The MDI tabs have one, a child of the frame; each MDI tab group is one, a
// child of the client area. The tab window paints the tabs, activates one at
// a click, closes the active child with its close button and reorders the
// tabs by drag; in a group it also drags a tab to another group and moves
// the splitter after the group. The strip passes all of that on to the
// client area, naming itself as the tab window concerned.
#pragma once

#include "officeui/controls/DARATabWnd.h"

#include <map>
#include <memory>

// The settings both tab modes apply to their tab windows.
struct CDARAMDITabParams {
    CDARAMDITabParams();

    int m_tabLocation = 1;  // 1 top, 0 bottom
    int m_style = 3;
    BOOL m_bTabIcons = FALSE;
    BOOL m_bTabCloseButton = TRUE;
    BOOL m_bTabCustomTooltips = FALSE;
    BOOL m_bAutoColor = FALSE;
    BOOL m_bDocumentMenu = FALSE;  // the strip's button option
    BOOL m_bEnableTabSwap = TRUE;
    int m_nTabBorderSize;  // the look's MDI tab border size; -1: the tab window's own
    BOOL m_bFlatFrame = TRUE;
    BOOL m_bActiveTabCloseButton = FALSE;
};

class CDARAMDITabStrip : public CWnd {
    DECLARE_DYNAMIC(CDARAMDITabStrip)
public:
    CDARAMDITabStrip();
    ~CDARAMDITabStrip() override;

    // Sent ("VUZU_ONCHANGE_ACTIVE_TAB") to the notify window when the user
    // chose a tab; wParam is the tab index, lParam the strip.
    static UINT GetActivateMessage();

    virtual BOOL CreateStrip(CWnd* pParent, CWnd* pNotify, const CDARAMDITabParams& params);
    virtual void ApplyParams(const CDARAMDITabParams& params);

    virtual int GetTabsNum() const;
    virtual int FindTab(HWND hwnd) const;
    virtual HWND GetTabWnd(int iTab) const;
    virtual void AddTab(HWND hwnd, LPCTSTR lpszLabel, HICON hIcon);
    virtual BOOL RemoveTab(int iTab);
    virtual BOOL SetTabLabel(int iTab, LPCTSTR lpszLabel);
    virtual CString GetTabLabel(int iTab) const;
    virtual BOOL SetTabIcon(int iTab, HICON hIcon);
    virtual HICON GetTabIcon(int iTab) const;
    // The tab's image in the tab window's image list, -1 for none.
    virtual BOOL SetTabImage(int iTab, int iImage);
    virtual int GetTabImage(int iTab) const;
    virtual COLORREF GetTabBkColor(int iTab) const;
    virtual BOOL SetTabBkColor(int iTab, COLORREF color);
    virtual int GetActiveTab() const;
    virtual BOOL SetActiveTab(int iTab);
    // The tab under a point in the strip's client coordinates, or -1.
    virtual int TabFromPoint(CPoint point) const;
    // Where the MDI client (or the group's children) go, in the strip's
    // client coordinates.
    virtual CRect GetContentRect() const;
    virtual int GetTabRowHeight() const;
    // The row of tabs, in the strip's client coordinates.
    virtual CRect GetTabRowRect() const;
    virtual CRect GetTabRect(int iTab) const;

    CDARATabWnd& GetTabWindow() { return m_wndTabs; }
    const CDARATabWnd& GetTabWindow() const { return m_wndTabs; }
    // A group: the strip lies in the MDI client area.
    BOOL IsGroup() const;
    // The group's tab window holds the mouse (a tab or the splitter is dragged).
    BOOL HasMouseCapture() const;
    void SetActiveGroup(BOOL bActive);
    // The splitter the group draws after its content: 0 none, 1 at its
    // right, 2 at its bottom.
    void SetSplitterSide(int nSide);

    // The group state the client area keeps in each strip (read only: the
    // setters above keep the tab window in step).
    BOOL m_bActiveGroup = FALSE;
    int m_nSplitterSide = 0;
    CDARAMDITabParams m_params;

protected:
    // The tab window knows it serves an MDI tab group through its parent.
    class CStripTabWnd : public CDARATabWnd {
    public:
        explicit CStripTabWnd(CDARAMDITabStrip& strip) : m_strip(strip) {}
        BOOL IsInMDIClientArea() const override { return m_strip.IsGroup(); }
        BOOL IsMDIDocumentTabs() const override { return TRUE; }

    private:
        CDARAMDITabStrip& m_strip;
    };

    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnCancelMode();
    LRESULT OnTabActivated(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabWindowActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnGroupDragBounds(WPARAM wParam, LPARAM lParam);
    LRESULT OnGroupDragComplete(WPARAM wParam, LPARAM lParam);
    LRESULT OnGroupTabMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnGroupMoveTabComplete(WPARAM wParam, LPARAM lParam);
    LRESULT OnGroupCancelTabMove(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The client area's own changes do not come back to it as clicks.
    struct Quiet {
        explicit Quiet(int& n) : m_n(n) { ++m_n; }
        ~Quiet() { --m_n; }
        int& m_n;
    };
    CWnd* WindowObjectFor(HWND hwnd);
    void NotifyChosen(int iTab);
    // Passes a group message of the tab window on to the client area, with
    // the strip as the tab window concerned.
    LRESULT ForwardToNotify(UINT message, WPARAM wParam, LPARAM lParam);

    CStripTabWnd m_wndTabs;
    CWnd* m_pNotify = nullptr;
    int m_nQuiet = 0;
    // The icons as given (the tab window keeps copies of its own).
    std::map<HWND, HICON> m_icons;
    // Objects for tabbed windows that have none of their own.
    std::map<HWND, std::unique_ptr<CWnd>> m_foreign;
};
