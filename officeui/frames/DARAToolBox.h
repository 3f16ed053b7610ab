// The tool box: pages of tools shown as a list (image and label) or a grid
// (images only), one tool of a page selected at a time. Pages live in the
// task groups of a tasks pane in tool-box mode (CDARAToolBoxEx), or in the
// pages of an Outlook bar inside a docking bar (CDARAToolBox).
#pragma once

#include "officeui/docking/DARAControlBar.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/frames/DARAOutlookWnd.h"

class CDARAToolBox;
class CDARAToolBoxEx;

class CDARAToolBoxPage;

// One tool of a page: it draws itself through the visual manager's hooks.
class CDARAToolBoxButton : public CObject {
    DECLARE_DYNCREATE(CDARAToolBoxButton)
public:
    CDARAToolBoxButton() = default;

    virtual void OnFillBackground(CDC* pDC, const CRect& rect);
    virtual void OnDrawBorder(CDC* pDC, CRect& rect, UINT nFlags);
    virtual void OnDraw(CDC* pDC);

    CString m_strLabel;
    int m_iImage = -1;
    BOOL m_bIsHighlighted = FALSE;
    BOOL m_bIsChecked = FALSE;
    CRect m_rect;
    CDARAImageStrip* m_pImages = nullptr;
    CDARAToolBoxPage* m_pPage = nullptr;
    int m_nID = -1;
};

class CDARAToolBoxPage : public CDARAControlBar {
    DECLARE_DYNCREATE(CDARAToolBoxPage)
public:
    enum Mode { ToolBoxPageMode_Default = 0, ToolBoxPageMode_Images = 1 };

    CDARAToolBoxPage() = default;
    ~CDARAToolBoxPage() override;

    // The tool images: a bitmap resource of images cxImage wide (reloaded
    // when the system colours change); FALSE when it cannot be loaded.
    BOOL SetImages(UINT uiBmpResID, int cxImage, COLORREF clrTransparent = RGB(192, 192, 192));
    CSize GetImageSize() const { return m_sizeImage; }
    CDARAImageStrip& GetImages() { return m_images; }
    int AddTool(LPCTSTR lpszLabel, int iImage = -1);
    void SetMode(int nMode);
    int GetMode() const { return m_nMode; }
    int GetToolCount() const { return static_cast<int>(m_arButtons.GetSize()); }
    CDARAToolBoxButton* GetTool(int nIndex) const;
    // The tool with the identifier, or null.
    CDARAToolBoxButton* FindTool(int nID) const;
    // Repaints one tool at once.
    void RedrawTool(int nTool);
    int HitTest(CPoint point) const;
    void SetHotTool(int nTool);
    BOOL SelectTool(int nTool);
    int GetSelected() const { return m_nCheckedButton; }
    int GetRequiredHeight() const;
    void SetScrollPixels(int nPixels);
    // Rows scrolled away at the top, and rows hidden below, with a tool box host.
    int GetScrollRows() const { return m_nScrollOffset; }
    int GetHiddenRows() const { return m_nHiddenRows; }
    // One row further down (while rows are hidden below) or up (while rows
    // are scrolled away); FALSE when there is nowhere to go.
    BOOL ScrollRow(BOOL bDown);
    void RecalcTools();
    CSize GetToolSize() const;

    void AdjustLayout() override;
    void DoPaint(CDC* pDC) override;
    CSize CalcFixedLayout(BOOL, BOOL) override;
    BOOL IsShownInBarsMenu() const override { return FALSE; }
    // A page offers no menu of its own as a bar.
    BOOL OnShowControlBarMenu(CPoint) override { return FALSE; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The tooltip of the page's tools: one tool per tool, with its rectangle
    // in grid mode only (list mode shows the labels).
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }

    CDARAToolBox* m_pToolBox = nullptr;
    CDARAToolBoxEx* m_pToolBoxEx = nullptr;

protected:
    // Pages are made by their hosts and go with their windows.
    void PostNcDestroy() override { delete this; }
    // With a tool box host: its Outlook window's scroll buttons, for the
    // active page.
    void UpdateHostScrollButtons();
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT, CPoint) {}
    void OnLButtonUp(UINT nFlags, CPoint point);
    // The images are loaded again for the new colours.
    void OnSysColorChange();
    void OnMouseMove(UINT nFlags, CPoint point);
    // The tool under the mouse is selected and the host offered its menu.
    void OnContextMenu(CWnd* pWnd, CPoint point);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    BOOL OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    void MakeToolTip();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    CArray<CDARAToolBoxButton*, CDARAToolBoxButton*> m_arButtons;
    CSize m_sizeImage{0, 0};
    int m_nCheckedButton = -1;
    int m_nHighlightedButton = -1;
    int m_nScrollOffset = 0;
    int m_nScrollPixels = 0;
    int m_nHiddenRows = 0;
    int m_nMode = ToolBoxPageMode_Default;
    CDARAImageStrip m_images;
    UINT m_uiBmpResID = 0;
    COLORREF m_clrTransparent = RGB(192, 192, 192);
    // The face colour the images were last drawn for.
    COLORREF m_clrImagesFace = static_cast<COLORREF>(-1);
    CToolTipCtrl* m_pToolTip = nullptr;
};

// The Outlook bar inside a tool box: its scroll buttons scroll the active
// page and activating a page tells the tool box.
class CDARAToolBoxBar : public CDARAOutlookBar {
public:
    explicit CDARAToolBoxBar(CDARAToolBox& box) : m_box(box) {}
    void OnScroll(BOOL bDown) override;
    void OnTabActivated(int iTab) override;

protected:
    // A click off the pages: the tool box may show a menu of its own.
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CDARAToolBoxBar(const CDARAToolBoxBar&) = delete;
    CDARAToolBoxBar& operator=(const CDARAToolBoxBar&) = delete;
    CDARAToolBox& m_box;
};

// The tool box: a docking bar holding an Outlook bar whose pages are pages
// of tools; the Outlook window's scroll buttons scroll the active page.
class CDARAToolBox : public CDARADockingControlBar {
    DECLARE_DYNCREATE(CDARAToolBox)
public:
    CDARAToolBox();

    // A new page of tools under its own page button; null when it cannot be made.
    CDARAToolBoxPage* AddToolsPage(LPCTSTR lpszPageName, UINT uiBmpResID, int cxImage, int nMode = 0);
    // A tool was clicked: the owner (or the parent) gets the bar's command.
    virtual void OnClickTool(int nPage, int nTool);
    // The scroll buttons, enabled for what the page can scroll.
    virtual void OnActivatePage(int nPage);
    virtual BOOL OnShowToolContextMenu(CPoint /*point*/, CDARAToolBoxPage* /*pPage*/, int /*nTool*/)
    {
        return FALSE;
    }
    // The active page one row down or up.
    virtual void ScrollPage(BOOL bDown);

    int GetActivePage() const;
    CDARAToolBoxPage* GetPage(int nPage) const;
    int GetPageIndex(CDARAToolBoxPage* pPage) const;
    CDARAOutlookWnd* GetTabWindow() const { return m_wndOutlook.OutlookWindow(); }
    CDARAOutlookBar& GetOutlookBar() { return m_wndOutlook; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CDARAToolBoxBar m_wndOutlook;
};
