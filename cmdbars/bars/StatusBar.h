// The frame's status bar: a control bar over the system status-bar control
// whose panes are objects of their own (text, width, style, colours,
// alignment, tooltip, an optional child window). With a paint manager the
// bar paints itself in the command bars' theme; otherwise the control does.
#pragma once

#include "classlib/Afx.h"
#include "classlib/ControlBar.h"
#include "classlib/StatusBar.h"

#include <vector>

class CTKPStatusBar;
class CTKPCommandBars;
class CTKPBarPaintManager;
class CTKPImageIcon;
class CTKPToolTipController;

class CTKPStatusBarPane : public CCmdTarget {
    DECLARE_DYNAMIC(CTKPStatusBarPane)
public:
    CTKPStatusBarPane() = default;
    ~CTKPStatusBarPane() override;

    virtual CFont* GetTextFont();
    // The pane's icon at its default size (null without one).
    virtual CTKPImageIcon* GetImage();
    virtual void Draw(CDC* dc, CRect rect);

    UINT id = 0;
    int width = 0;
    UINT paneStyle = 0;
    UINT dirty = 0;
    CString text;
    BOOL visible = TRUE;
    COLORREF textColor = static_cast<COLORREF>(-1);
    COLORREF backColor = static_cast<COLORREF>(-1);
    CString toolTip;
    CWnd* childWindow = nullptr;
    BOOL ownsChild = FALSE;
    int alignment = 0;  // 0 left, 1 centre, 2 right
    CTKPStatusBar* statusBar = nullptr;
    int index = -1;
    int visibleIndex = -1;
    CFont* font = nullptr;
    int iconId = -1;
};

class CTKPStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CTKPStatusBar)
public:
    CTKPStatusBar();
    ~CTKPStatusBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT* ids, int count);

    int CommandToIndex(UINT id) const;
    CTKPStatusBarPane* GetPane(int index) const;
    int GetPaneCount() const { return static_cast<int>(panes.size()); }
    int GetVisiblePaneCount() const;
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    BOOL SetPaneText(int index, LPCWSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    CTKPStatusBarPane* HitTest(CPoint point, CRect* rect = nullptr) const;
    void RemoveAll();
    void UpdateAllPanes(BOOL updateRects, BOOL updateText);
    // The paint manager the bar draws with; null when the control paints.
    CTKPBarPaintManager* GetPaintManager() const;
    BOOL HasSizeGrip() const;

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;

    virtual void DrawPaneEntry(CDC* dc, int index, CRect rect);
    virtual void DrawSizeGrip(CDC* dc, CRect rect);

    std::vector<CTKPStatusBarPane*> panes;
    int minHeight = 0;
    CFont font;
    BOOL drawDisabledText = TRUE;
    CTKPCommandBars* commandBars = nullptr;
    BOOL themed = TRUE;
    CTKPToolTipController* toolTips;  // owned; sees every message of the bar first

protected:
    void CalcPaneWidth(CTKPStatusBarPane* pane);
    void PassText(CTKPStatusBarPane* pane);
    BOOL IsParentMaximised() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Draws the whole bar in the theme into the DC (client coordinates).
    void DrawThemed(CDC* dc);
    LRESULT OnSizeParentMessage(WPARAM wParam, LPARAM lParam);
    void OnBarStyleChange(DWORD oldStyle, DWORD newStyle) override;
    // The control-bar borders in the window's frame, over an erased
    // background.
    void PaintNonClient();
};

// A child window for a pane: paints the face colour through a memory DC and
// then its own content.
class CTKPStatusBarPaneWnd : public CWnd {
    DECLARE_DYNCREATE(CTKPStatusBarPaneWnd)
public:
    BOOL Create(LPCWSTR text, CWnd* parent, DWORD style, UINT id);
    virtual void DrawContent(CDC*, CRect) {}
    CString m_strText;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
