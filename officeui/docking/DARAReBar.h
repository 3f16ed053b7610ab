// The library's rebar: a control bar over the common control's rebar
// window, whose bands hold other bars (toolbars, menu bars) or any child
// window. It docks in a frame like the other bars; the control itself moves
// its bands, so the mouse goes to the control and not to the bar's own drag
// code.
#pragma once

#include "officeui/docking/DARAControlBar.h"

#include <vector>

class CReBarCtrl;

class CDARAReBar : public CDARAControlBar {
    DECLARE_DYNAMIC(CDARAReBar)
public:
    CDARAReBar();

    // dwControlBarStyle: the docking abilities (DARA_CBRS_*); a rebar stays
    // docked unless asked otherwise.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                        UINT nID = AFX_IDW_REBAR, DWORD dwControlBarStyle = 0);

    // Appends a band holding the window (made a child of the rebar), as
    // tall as the window needs: a control bar's fixed size, else its window
    // size. FALSE when the rebar or the window does not exist or the control
    // refuses the band.
    BOOL AddBar(CWnd* pBar, LPCTSTR pszText = nullptr, CBitmap* pbmp = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);

    CReBarCtrl& GetReBarCtrl() const;

    // The bar among the rebar's child windows with the control id; null when
    // there is none or that window is no library control bar.
    CDARAControlBar* FindChildBar(UINT nID) const;
    // The windows the bands hold, one per band in band order (null for a
    // band without one).
    std::vector<HWND> GetBandChildren() const;

    // The index of the band of a rebar control holding the child; -1 when
    // none does.
    static int FindBandOfChild(HWND hwndReBar, HWND hwndChild);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    BOOL IsShownInBarsMenu() const override { return FALSE; }

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    BOOL OnHeightChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
