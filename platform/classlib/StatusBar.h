// The status bar: a row of panes along the bottom of a frame. Pane 0 shows
// the frame's prompts (its window text); the other panes show indicators
// whose text and enabled state come from the frame's command-UI handlers
// at idle time.
#pragma once

#include "classlib/ControlBar.h"

#include <commctrl.h>

// Pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_OWNERDRAW SBT_OWNERDRAW
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

class CStatusBarCtrl;

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    BOOL CreateEx(CWnd* parent, DWORD controlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT id = AFX_IDW_STATUS_BAR);
    // One pane per id; ID_SEPARATOR makes an empty pane (the first one
    // stretches). A pane's text starts as the string of its id.
    BOOL SetIndicators(const UINT* ids, int count);

    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    void GetPaneText(int index, CString& text) const;
    CString GetPaneText(int index) const;
    BOOL SetPaneText(int index, LPCWSTR text, BOOL update = TRUE);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    CStatusBarCtrl& GetStatusBarCtrl() const;

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // Sends the panes' widths and texts to the control.
    void UpdateAllPanes(BOOL updateRects, BOOL updateText);

protected:
    struct Pane {
        UINT nID = 0;
        UINT nStyle = SBPS_NORMAL;
        int cxText = 0;
        CString strText;
    };
    std::vector<Pane> m_panes;
    void DoPaint(CDC*) override {}
    LRESULT OnSetTextMessage(WPARAM, LPARAM);
    LRESULT OnGetTextMessage(WPARAM, LPARAM);
    LRESULT OnGetTextLengthMessage(WPARAM, LPARAM);
    LRESULT OnPaintMessage(WPARAM, LPARAM);
    LRESULT OnEraseBkgndPassOn(WPARAM, LPARAM);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
