// The platform dialog with the library's look: skinned controls, glass
// margins, a background brush or bitmap, and cooperation with a library
// popup menu opened from one of its controls. The look lives in the
// companion CDARADialogLook, to which the dialog forwards its messages.
#pragma once

#include "officeui/controls/DARADialogLook.h"

class CDARAResourceScope;

class CDARADialog : public CDialog {
    DECLARE_DYNAMIC(CDARADialog)
public:
    CDARADialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDARADialog() override;

    void EnableVisualManagerStyle(BOOL bEnable = TRUE, BOOL bNCArea = FALSE,
                                  const CList<UINT, UINT>* plstNonSubclassedItems = nullptr);
    BOOL IsVisualManagerStyle() const { return m_Impl.m_bVisualManagerStyle; }
    BOOL EnableAero(MARGINS& margins) { return m_Impl.EnableAero(margins); }
    void SetActiveMenu(CDARAPopupMenu* pMenu) { m_Impl.SetActiveMenu(pMenu); }

    // Background: a brush, or a bitmap tiled (0), at the top left (other
    // values), top right (2), bottom left (3) or bottom right (4).
    enum BackgroundLocation { BACKGR_TILE = 0, BACKGR_TOPLEFT = 1, BACKGR_TOPRIGHT = 2, BACKGR_BOTTOMLEFT = 3, BACKGR_BOTTOMRIGHT = 4 };

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void PreInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    HBITMAP m_hBkgrBitmap = nullptr;
    CSize m_sizeBkgrBitmap{0, 0};
    CBrush m_brBkgr;
    int m_nBkgrLocation = -1;
    BOOL m_bAutoDestroyBmp = FALSE;
    BOOL m_bIsMinimized = FALSE;
    CDARADialogLook m_Impl;
    BOOL m_bIsLocal = FALSE;
    CDARAResourceScope* m_pLocaRes = nullptr;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    BOOL OnNcActivate(BOOL bActive);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnDestroy();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnSysColorChange();
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    LRESULT OnDWMCompositionChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    // The caption drawn by the visual manager (CDARADialogLook) takes these
    // first; what it leaves goes on to the dialog's own handling.
    void OnNcPaint();
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    DECLARE_MESSAGE_MAP()

private:
    void DrawBackgroundBitmap(CDC* pDC, const CRect& client);
    // The look's answer to the message being handled; FALSE when the
    // dialog's own handling is to run.
    BOOL CaptionAnswers(LRESULT& result);
};
