// The library's status bar: a row of panes, each with a text, an optional
// icon or icon animation and an optional tooltip text, drawn by the bar and
// answering the window-text messages through its message pane (id 0).
#pragma once

#include "officeui/docking/DARAControlBar.h"
#include "officeui/frames/DARAFrameWnd.h"

// One pane. The bar keeps them in its element array (m_pData, m_nCount).
struct CDARAStatusBarPane : CDARAStatusBarPaneInfo {
    CRect rect;
    UINT nID = 0;
    int cxText = 0;  // width the text asks for
    int cxIcon = 0;
    int cyIcon = 0;
    LPWSTR lpszText = nullptr;     // owned (malloc)
    LPWSTR lpszToolTip = nullptr;  // owned (malloc)
    HIMAGELIST hImageList = nullptr;
    int nFrameCount = 0;
    int nCurrFrame = 0;
};

class CDARAStatusBar : public CDARAControlBar {
    DECLARE_DYNAMIC(CDARAStatusBar)
public:
    CDARAStatusBar();
    ~CDARAStatusBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; id 0 is the message pane, which stretches. Texts
    // come from the string resources of the ids.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    // Index 255 names the stretch pane while the bar has 1 to 254 panes and
    // one of them stretches; otherwise it is an ordinary index.
    CDARAStatusBarPane* GetPanePtr(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    CDARAStatusBarPane* HitTest(CPoint point) const;
    virtual BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    void SetPaneWidth(int nIndex, int cx);
    void SetPaneIcon(int nIndex, HICON hIcon, BOOL bUpdate = TRUE, BOOL bAlphaBlend = FALSE);
    void SetPaneAnimation(int nIndex, HIMAGELIST hImageList, UINT nFrameRate = 500, BOOL bUpdate = TRUE);
    void SetTipText(int nIndex, LPCTSTR pszTipText);
    CString GetTipText(int nIndex) const;
    void InvalidatePaneContent(int nIndex);
    HFONT GetFont() const;
    // Lays the panes out across the client area.
    void RecalcPanes();
    // The bar's layout pass: the panes are laid out again.
    void UpdatePositionRecord() override { RecalcPanes(); }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void DoPaint(CDC* pDC) override;
    BOOL IsDockingPane() const override { return FALSE; }

    // While the bar draws an extended area, the panes after the stretching
    // one form it: from that pane's right edge to the bar's right end, over
    // the bar's height (client coordinates). FALSE, and an empty rectangle,
    // when the bar draws none or no pane follows the stretching one.
    BOOL GetExtendedArea(CRect& rect) const;
    BOOL m_bDrawExtendedArea = FALSE;
    HFONT m_hFont = nullptr;
    int m_cxSizeBox = 0;
    BOOL m_bPaneDoubleClick = FALSE;

protected:
    void FreePanes();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT OnNcHitTest(CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
