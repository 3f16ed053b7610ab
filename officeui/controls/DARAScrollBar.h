// A scroll bar that paints and tracks the mouse itself while the current look
// draws scroll bars (else it is the standard control): the look or, in the
// owner-draw style, the owner window draws its arrows, thumb and track.
// Towards its parent it sends the standard WM_HSCROLL / WM_VSCROLL codes.
#pragma once

#include "classlib/Afx.h"

class CDARAScrollBar;

// Sent to the owner in the owner-draw style, LPARAM pointing at this record.
struct CDARAScrollBarDrawInfo {
    CDC* pDC;
    CDARAScrollBar* pBar;
    int nKind;  // 0 track, 1 arrow, 2 thumb
    RECT rect;
    BOOL bFirst;
    BOOL bHorz;
    BOOL bHighlighted;
    BOOL bPressed;
    BOOL bDisabled;
};

// The registered message "VUZU_ON_DRAW_SCROLLBAR".
UINT DARAGetDrawScrollBarMessage();

class CDARAScrollBar : public CScrollBar {
    DECLARE_DYNAMIC(CDARAScrollBar)
public:
    enum VisualStyle { StyleStandard = 0, StyleVisualManager = 1, StyleVisualManagerAlternate = 2, StyleOwnerDraw = 3 };
    enum Part { PartNone = 0, PartFirstArrow, PartSecondArrow, PartThumb, PartPageBefore, PartPageAfter, PartTrack };
    static constexpr UINT_PTR kFirstDelayTimer = 1111;
    static constexpr UINT_PTR kRepeatTimer = 2222;

    CDARAScrollBar() = default;
    ~CDARAScrollBar() override;

    VisualStyle GetVisualStyle() const { return static_cast<VisualStyle>(m_VisualStyle); }
    void SetVisualStyle(VisualStyle style) { m_VisualStyle = style; }
    BOOL IsAutoDelete() const { return m_bAutoDelete; }
    void SetAutoDelete(BOOL bAutoDelete) { m_bAutoDelete = bAutoDelete; }
    int GetHotPart() const { return m_HotPart; }
    int GetPressedPart() const { return m_PressedPart; }
    // Whether the bar draws and tracks itself now.
    BOOL IsCustom() const;

    virtual int HitTest(const CPoint& ptScreen) const;
    virtual void DoPaint(CDC* pDC);
    virtual void DrawThumb(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed, BOOL bDisabled);
    virtual void DrawArrow(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed, BOOL bFirst,
                           BOOL bDisabled);
    virtual void DrawTrack(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed, BOOL bFirst,
                           BOOL bDisabled);
    virtual void ScrollStep();

    // Disables arrows through the control's own message, which the bar
    // watches (the platform's EnableScrollBar need not send it).
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH)
    {
        return static_cast<BOOL>(SendMessage(SBM_ENABLE_ARROWS, nArrowFlags));
    }
    UINT GetDisabledArrows() const { return m_DisabledArrows; }

    CRect GetThumbRect(CRect rect, BOOL bHorz) const;
    int PosFromThumb(int nOffset, int nTravelLow, int nTravelHigh) const;

    // The arithmetic behind the two above, on given scroll information and
    // arrow size: an empty rectangle when no thumb fits.
    static CRect CalcThumbRect(CRect rect, BOOL bHorz, int nArrow, const SCROLLINFO& si);
    static int CalcPosFromThumb(int nOffset, int nTravelLow, int nTravelHigh, const SCROLLINFO& si);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override { CScrollBar::PreSubclassWindow(); }
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnCancelMode();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    BOOL IsHorz() const;
    int ArrowSize() const;
    BOOL ReadInfo(SCROLLINFO& si) const;
    // Arrows, track and thumb of the rectangle (client or screen coordinates).
    void Layout(const CRect& rect, CRect& first, CRect& second, CRect& track, CRect& thumb) const;
    void SendScroll(UINT code, int pos = 0) const;
    void Redraw(BOOL bErase = TRUE);
    void HandleMove(UINT nFlags, CPoint point);
    void StopTracking();

    BOOL m_bAutoDelete = FALSE;
    int m_VisualStyle = StyleVisualManager;
    BOOL m_bTrackingLeave = FALSE;
    int m_HotPart = PartNone;
    int m_PressedPart = PartNone;
    CWnd* m_pPrevCapture = nullptr;
    UINT m_DisabledArrows = 0;
    UINT_PTR m_FirstDelayTimer = 0;
    UINT_PTR m_RepeatTimer = 0;
    CPoint m_ptDragStart{0, 0};
    CRect m_rectDragThumb;
    CRect m_rectDragThumbStart;
    int m_nDragPos = 0;
};
