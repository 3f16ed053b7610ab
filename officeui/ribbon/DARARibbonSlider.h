// Two ribbon elements that show a value in a range: a read-only progress bar
// (or an endless animation drawn by the look) and a slider with a thumb,
// optional zoom buttons and keyboard control, which sends its command
// whenever the user changes its value.
#pragma once

#include "officeui/ribbon/DARARibbonBaseElement.h"

#include <algorithm>

// The value and range that a progress bar and a slider share.
class CDARARibbonValueRange {
public:
    void SetRange(int nMin, int nMax)
    {
        m_nMin = nMin;
        m_nMax = nMax;
    }
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    int GetPos() const { return m_nPos; }
    // First raised to the minimum, then lowered to the maximum.
    int Clamp(long long nPos) const { return (int)std::min<long long>(std::max<long long>(nPos, m_nMin), m_nMax); }

    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
};

class CDARARibbonProgressBar : public CDARABaseRibbonElement, public CDARARibbonValueRange {
    DECLARE_DYNCREATE(CDARARibbonProgressBar)
public:
    CDARARibbonProgressBar() = default;
    CDARARibbonProgressBar(UINT nID, int nWidth, int nHeight = 22);

    CSize GetRegularSize(CDC* pDC) override;
    BOOL IsTabStop() const override { return FALSE; }
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    BOOL CanBeStretched() override { return FALSE; }
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override;

    // Clamped to the range.
    void SetPos(int nPos, BOOL bRedraw = TRUE);
    void SetInfiniteMode(BOOL bSet = TRUE) { m_bInfiniteMode = bSet; }
    BOOL IsInfiniteMode() const { return m_bInfiniteMode; }
    // The bar and the chunk as OnDraw hands them to the look; FALSE when
    // nothing is drawn.
    BOOL GetBarRects(CRect& rectBar, CRect& rectChunk) const;

    int m_nWidth = 100;
    int m_nHeight = 22;
    BOOL m_bInfiniteMode = FALSE;
};

class CDARARibbonSlider : public CDARABaseRibbonElement, public CDARARibbonValueRange {
    DECLARE_DYNCREATE(CDARARibbonSlider)
public:
    enum Part { PartNone = -1, PartThumb = 0, PartChannel = 1, PartZoomIn = 2, PartZoomOut = 3 };

    CDARARibbonSlider() = default;
    CDARARibbonSlider(UINT nID, int nWidth = 100, DWORD dwStyle = 0);

    CSize GetRegularSize(CDC* pDC) override;
    void OnAfterChangeRect(CDC* pDC) override;
    BOOL IsWholeRowHeight() const override { return IsVert(); }
    BOOL IsAutoRepeatMode(int& nDelay) const override;
    BOOL OnAutoRepeat() override;
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    void OnLButtonDown(CPoint point) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point) override;
    BOOL OnProcessKey(UINT nChar) override;
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override;

    // Clamps, places the thumb and gives the value to the other sliders of
    // the same command in the ribbon; sends no command.
    void SetPos(int nPos, BOOL bRedraw = TRUE);
    void SetZoomButtons(BOOL bSet = TRUE) { m_bZoomButtons = bSet; }
    // Vertical by its style, but never on the quick access toolbar.
    BOOL IsVert() const { return (m_dwStyle & TBS_VERT) && !m_bQuickAccessMode; }
    int HitTestPart(CPoint point) const;
    int GetPosFromPoint(CPoint point) const;
    int GetHighlightedPart() const { return m_nHighlighted; }
    int GetPressedPart() const { return m_nPressed; }
    // Sends the command to the ribbon's parent after a change by the user.
    // Unlike the element's command it leaves the pressed and highlighted
    // state alone: a thumb being dragged stays pressed.
    BOOL NotifyCommand();

    int m_nPageSize = 10;
    BOOL m_bZoomButtons = FALSE;
    int m_nWidth = 100;
    DWORD m_dwStyle = 0;
    CRect m_rectZoomOut;
    CRect m_rectZoomIn;
    CRect m_rectChannel;
    CRect m_rectThumb;
    CRect m_rectLabel;

protected:
    void SetThumbRect();
    void ChangeByUser(int nPos);
    // Half of the display scale's increase, 1.0 when not scaled up.
    static double HalfScale();
    static int ThumbLength();

    int m_nHighlighted = PartNone;
    int m_nPressed = PartNone;
    BOOL m_bMirroring = FALSE;
};
