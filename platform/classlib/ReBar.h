// The rebar: a control bar over the system's rebar control, whose bands
// hold other bars (toolbars, dialog bars) or any child window. The frame
// lays it out along its top edge like any bar; the bars in its bands keep
// their own command-UI updates.
#pragma once

#include "classlib/ControlBar.h"
#include "classlib/Controls.h"

class CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)
public:
    CReBar();
    BOOL Create(CWnd* parent, DWORD controlStyle = RBS_BANDBORDERS,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                UINT id = AFX_IDW_REBAR);
    // A band holding the window (made a child of the rebar), as tall as the
    // window needs: a control bar's fixed size, else its window size.
    BOOL AddBar(CWnd* bar, LPCWSTR text = nullptr, CBitmap* background = nullptr,
                DWORD bandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    BOOL AddBar(CWnd* bar, COLORREF foreground, COLORREF background, LPCWSTR text = nullptr,
                DWORD bandStyle = RBBS_GRIPPERALWAYS);
    // The control itself (the bar's window is the rebar control).
    CReBarCtrl& GetReBarCtrl() const;

    // What rebar bars of any kind share: the control's window style for a
    // bar style (the bar places the control, the control only tells how tall
    // its rows are), and the control laid out at a length with the size it
    // then needs (its rows' height; 32767 along a stretched bar).
    static DWORD ControlWindowStyle(DWORD controlStyle, DWORD style);
    static CSize FixedLayoutAt(CWnd& rebar, int length, BOOL stretch, BOOL horizontal);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    BOOL AddBand(CWnd* bar, REBARBANDINFOW& band);
    void DoPaint(CDC*) override {}
    LRESULT OnPaintMessage(WPARAM, LPARAM);
    LRESULT OnEraseBkgndPassOn(WPARAM, LPARAM);
    LRESULT OnSizeParentMessage(WPARAM, LPARAM);
    BOOL OnHeightChange(NMHDR*, LRESULT*);
    int m_layoutWidth = 0;  // of the frame's client area at the last layout
    DECLARE_MESSAGE_MAP()
};
