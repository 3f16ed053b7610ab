// MDI tabs drawn and driven by the library's tab window: this strip hosts a
// CDARATabWnd that fills it and gives the client area the strip's interface
// over it. The tab window paints the tabs, activates one at a click, closes
// the active child with its close button and reorders the tabs by drag; the
// strip tells the client area which child a click chose.
#pragma once

#include "officeui/controls/DARATabWnd.h"
#include "officeui/frames/DARAMDITabStrip.h"

#include <map>
#include <memory>

class CDARAMDITabWndStrip : public CDARAMDITabStrip {
    DECLARE_DYNAMIC(CDARAMDITabWndStrip)
public:
    CDARAMDITabWndStrip() = default;
    ~CDARAMDITabWndStrip() override;

    BOOL CreateStrip(CWnd* pParent, CWnd* pNotify, const CDARAMDITabParams& params) override;
    void ApplyParams(const CDARAMDITabParams& params) override;

    int GetTabsNum() const override;
    int FindTab(HWND hwnd) const override;
    HWND GetTabWnd(int iTab) const override;
    void AddTab(HWND hwnd, LPCTSTR lpszLabel, HICON hIcon) override;
    BOOL RemoveTab(int iTab) override;
    BOOL SetTabLabel(int iTab, LPCTSTR lpszLabel) override;
    CString GetTabLabel(int iTab) const override;
    BOOL SetTabIcon(int iTab, HICON hIcon) override;
    HICON GetTabIcon(int iTab) const override;
    COLORREF GetTabBkColor(int iTab) const override;
    BOOL SetTabBkColor(int iTab, COLORREF color) override;
    int GetActiveTab() const override;
    BOOL SetActiveTab(int iTab) override;
    int TabFromPoint(CPoint point) const override;
    CRect GetContentRect() const override;
    int GetTabRowHeight() const override;
    CRect GetTabRect(int iTab) const override;

    CDARATabWnd& GetTabWindow() { return m_wndTabs; }

protected:
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnTabActivated(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The client area's own changes do not come back to it as clicks.
    struct Quiet {
        explicit Quiet(int& n) : m_n(n) { ++m_n; }
        ~Quiet() { --m_n; }
        int& m_n;
    };
    CWnd* WindowObjectFor(HWND hwnd);

    CDARATabWnd m_wndTabs;
    int m_nQuiet = 0;
    // The icons as given (the tab window keeps copies of its own).
    std::map<HWND, HICON> m_icons;
    // Objects for tabbed windows that have none of their own.
    std::map<HWND, std::unique_ptr<CWnd>> m_foreign;
};
