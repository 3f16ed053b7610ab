// The library's owner-painted tooltip: a bold label, an optional icon and an
// optional word-wrapped description under a separator, in the colours,
// gradient and corner shape of its parameter record or of the visual
// manager. It places itself on the work area of the monitor under it.
#pragma once

#include "officeui/controls/DARAToolTipParams.h"

class CDARABaseRibbonElement;
class CDARAImageStrip;
class CDARAToolBar;
class CDARAToolbarButton;

class CDARAToolTipCtrl : public CToolTipCtrl {
    DECLARE_DYNCREATE(CDARAToolTipCtrl)
public:
    explicit CDARAToolTipCtrl(CDARAToolTipParams* pParams = nullptr);

    void SetParams(CDARAToolTipParams* pParams);
    const CDARAToolTipParams& GetParams() const { return m_Params; }
    void SetLocation(CPoint pt) { m_ptLocation = pt; }
    void SetLocation(int x, int y) { SetLocation(CPoint(x, y)); }
    void SetRibbonElement(CDARABaseRibbonElement* pElement) { m_pRibbonElement = pElement; }
    // The ribbon's looks name the element the hot ribbon button.
    void SetHotRibbonButton(CDARABaseRibbonElement* pElement) { SetRibbonElement(pElement); }
    const CString& GetDescription() const { return m_strDescription; }

    virtual void SetDescription(const CString strDescription);
    virtual CSize GetIconSize();
    virtual void OnFillBackground(CDC* pDC, CRect rect, COLORREF& clrText, COLORREF& clrLine);
    virtual CString GetLabel();
    virtual void OnDrawBorder(CDC* pDC, CRect rect, COLORREF clrLine);
    virtual BOOL OnDrawIcon(CDC* pDC, CRect rectImage);
    virtual CSize OnDrawLabel(CDC* pDC, CRect rect, BOOL bCalcOnly);
    virtual CSize OnDrawDescription(CDC* pDC, CRect rect, BOOL bCalcOnly);
    virtual void OnDrawSeparator(CDC* pDC, int x1, int x2, int y);

    // The size the tooltip needs for its label, icon and description.
    CSize CalcSize();
    // Where a tooltip of this size goes: its current or fixed top-left,
    // flipped above the cursor near the bottom of the work area and moved
    // left near its right edge. bOwnPosition says whether the position is
    // ours (else only the size is set).
    static CPoint PlaceOnWorkArea(CPoint pos, CSize size, const CRect& work, CPoint cursor, int cursorHeight,
                                  BOOL& bOwnPosition);
    // The outline of the rounded border: an octagon with 2-pixel cut corners.
    static void GetOctagon(const CRect& rect, POINT points[9]);
    // Tabs shown as four blanks.
    static CString ExpandTabs(const CString& text);

    int m_nFixedWidthRegular = 0;
    int m_nFixedWidthWithImage = 0;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    BOOL OnShow(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnPop(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void DoPaint(CDC* pDC);
    int GetFixedWidth() const;
    // The owner toolbar's button under the cursor and the strip its image
    // comes from (none with a ribbon element or without a toolbar).
    void RefreshHotButton();
    // The hot button while it still belongs to the owner toolbar.
    CDARAToolbarButton* HotButton() const;

    CDARAToolBar* m_pToolBar = nullptr;
    CDARAToolbarButton* m_pHotButton = nullptr;
    CDARAImageStrip* m_pHotImages = nullptr;
    CDARABaseRibbonElement* m_pRibbonElement = nullptr;
    BOOL m_bDrawLargeImage = FALSE;
    CString m_strDescription;
    CSize m_sizeImage{0, 0};
    int m_nHorzMargin = 4;
    int m_nVertMargin = 2;
    CPoint m_ptLocation{-1, -1};
    CDARAToolTipParams m_Params;
};
